/*
 * A phone dialer widget that sits between QML keys and a device reached through a transform and
 * protocol. QML emits key signals that the constructor connects to handlers; these edit the
 * locally typed digits or send commands, with sendCommand putting the command in the transform's
 * third index and its argument in the value text. Replies come back through replyValueReady into
 * updateFromTransform, which routes call-state texts to setDialerState and caller-ID texts to
 * processCallerIdReply. setDialerState drives four timers: call duration, a short dead time after
 * a call ends, a reply watchdog that reports a lost connection, and repeated caller-ID requests.
 * The geometry overrides turn aspect-ratio correction off while the position changes.
 */
#include "widgets/WDialer.h"

#include "model/CAttributes.h"
#include "model/CControl.h"
#include "protocols/PProtocol.h"
#include "protocols/PVMDProtocol.h"
#include "transforms/TTransform.h"
#include "utility/ULogger.h"
#include "utility/UNumbers.h"
#include "xml/XmlWriter.h"


namespace {

// Reply texts by state, in the order they are matched.
struct StateText
{
    const char *text;
    WDialer::DialerState state;
};

// Both "HANGUP" and "IDLE" map to State_HangUp; stateOfReply returns State_OTHER for any text not
// listed here.
const StateText StateTexts[] = {
    {"HANGUP", WDialer::State_HangUp},
    {"IDLE", WDialer::State_HangUp},
    {"ACTIVE", WDialer::State_Active},
    {"INCOMING", WDialer::State_Incoming},
    {"ACTIVE_INCOMING", WDialer::State_ActiveIncoming},
    {"OUTGOING", WDialer::State_Outgoing},
    {"RINGBACK", WDialer::State_RingBack},
    {"BUSY", WDialer::State_Busy},
    {"DIALING", WDialer::State_Dialing},
    {"DIALTONE", WDialer::State_DialTone},
    {"HOLD", WDialer::State_Hold},
};

// Shown as the status until the first state reply sets a real one.
const char *const StartupStatus = "---";

// m_sIdString is compared by equality with this text to tell whether the caller is still unknown,
// which keeps caller-ID requests and fast polling going.
QString unknownText()
{
    return WDialer::tr("UNKNOWN");
}

// Put in the saved id slot by onAddCallOrFlash; while it is the shown id, a flash no longer swaps
// calls.
QString conferenceText()
{
    return WDialer::tr("CONFERENCE");
}

// Removes every double quote, not only the outer ones, so "\"ACTIVE\"" becomes ACTIVE.
QString withoutQuotes(QString text)
{
    text.remove(QLatin1Char('"'));
    return text;
}

// The states that poll fast in pollDividerFor; Busy and Hold are not among them.
bool isSetUpOrRinging(WDialer::DialerState state)
{
    switch (state) {
    case WDialer::State_Incoming:
    case WDialer::State_ActiveIncoming:
    case WDialer::State_Outgoing:
    case WDialer::State_RingBack:
    case WDialer::State_Dialing:
    case WDialer::State_DialTone:
        return true;
    default:
        return false;
    }
}

} // namespace

// The state starts as Startup so the first HangUp reply is not taken as a call that ended. The
// three secondary channels start at 128 to match m_secondaryColor.
WDialer::WDialer(QQuickItem *pParent)
    : WWidget(pParent)
    , m_nDialerState(State_Startup)
    , m_bHoldActive(false)
    , m_sStatusText(QLatin1String(StartupStatus))
    , m_bAspectRatioCorrectionActive(true)
    , m_sPrimaryColor(QStringLiteral("black"))
    , m_secondaryColor(128, 128, 128)
    , m_bAlwaysShowCallAndEnd(false)
    , m_bLoggingActive(false)
    , m_nSecondaryRed(128)
    , m_nSecondaryGreen(128)
    , m_nSecondaryBlue(128)
    , m_bConferencePending(false)
    , m_nQueryToggleCount(0)
    , m_pLogger(ULogger::instance())
{
    // Each QML-facing signal is routed to its own handler, so QML only emits and never calls the
    // handlers.
    connect(this, &WDialer::accept, this, &WDialer::onAccept);
    connect(this, &WDialer::backspace, this, &WDialer::onBackspace);
    connect(this, &WDialer::backspaceHeld, this, &WDialer::onBackspaceHeld);
    connect(this, &WDialer::clear, this, &WDialer::onClear);
    connect(this, &WDialer::end, this, &WDialer::onEnd);
    connect(this, &WDialer::callOrEnd, this, &WDialer::onCallOrEnd);
    connect(this, &WDialer::digit, this, &WDialer::onDigit);
    connect(this, &WDialer::digitHeld, this, &WDialer::onDigitHeld);
    connect(this, &WDialer::digitHeldFiveSeconds, this, &WDialer::onDigitHeldFiveSeconds);
    connect(this, &WDialer::directory, this, &WDialer::onDirectory);
    connect(this, &WDialer::hold, this, &WDialer::onHold);
    connect(this, &WDialer::addCallOrFlash, this, &WDialer::onAddCallOrFlash);
    connect(this, &WDialer::endAndAccept, this, &WDialer::onEndAndAccept);
    connect(this, &WDialer::declineAndStayActive, this, &WDialer::onDeclineAndStayActive);
    connect(this, &WDialer::holdAndAccept, this, &WDialer::onHoldAndAccept);
    // QML resizes the whole control, not only its own item.
    connect(this, &WDialer::adjustHeight, this, [this](float h) { setHeight(h); });
    connect(this, &WDialer::adjustWidth, this, [this](float w) { setWidth(w); });

    // The duration timer repeats; the call-ended timer fires once; the status timer fires once and
    // is restarted by every reply, so it times out only when replies stop; the query toggle timer
    // repeats until it is stopped.
    m_callDurationTimer.setInterval(CallDurationMs);
    m_callEndedTimer.setInterval(CallEndedMs);
    m_callEndedTimer.setSingleShot(true);
    m_statusUpdateTimer.setInterval(StatusCheckMs);
    m_statusUpdateTimer.setSingleShot(true);
    m_queryTypeToggleTimer.setInterval(QueryToggleMs);
    connect(&m_callDurationTimer, &QTimer::timeout, this, &WDialer::onCallDurationTimerTimeOut);
    connect(&m_callEndedTimer, &QTimer::timeout, this, &WDialer::onCallEndedTimerTimeOut);
    connect(&m_statusUpdateTimer, &QTimer::timeout, this, &WDialer::onStatusUpdateTimeout);
    connect(&m_queryTypeToggleTimer, &QTimer::timeout, this, &WDialer::onQueryTypeToggleTimerTimeout);
    // Lets QML read the initial, empty display text.
    emit displayTextChanged();
}

WDialer::~WDialer()
{
    m_callDurationTimer.stop();
    m_callEndedTimer.stop();
    m_statusUpdateTimer.stop();
    m_queryTypeToggleTimer.stop();
}

// Made once on first use. Other code compares m_sStatusText with this text, so it must be set and
// tested through this function.
const QString &WDialer::noConnectionText()
{
    static const QString text = tr("No Connection");
    return text;
}

// Exact, case-sensitive match: "active" gives State_OTHER.
WDialer::DialerState WDialer::stateOfReply(const QString &text)
{
    for (const StateText &entry : StateTexts) {
        if (text == QLatin1String(entry.text))
            return entry.state;
    }
    return State_OTHER;
}

// Worked examples: "5551234" (7) gives "555-1234"; "5551234567" (10) becomes "555123-4567", then
// "555) 123-4567", then "(555) 123-4567"; "12345678" gives "(123) 456-78". Fewer than 4 or more
// than 10 characters, or anything that is not plain digits, comes back unchanged.
QString WDialer::formatNumber(const QString &digits)
{
    const qsizetype length = digits.size();
    bool number = false;
    // Only checks that the text parses; the value itself is thrown away.
    digits.toULongLong(&number, 10);
    // toULongLong accepts a leading "+" or blanks; a dialled number has neither.
    const bool plain = number && !digits.contains(QLatin1Char('+')) && digits.trimmed() == digits;
    if (!plain || length < 4 || length > 10)
        return digits;
    QString text = digits;
    if (length <= 7)
        return text.insert(3, QLatin1Char('-'));
    text.insert(6, QLatin1Char('-'));
    text.insert(3, QLatin1String(") "));
    return text.prepend(QLatin1Char('('));
}

// Hours appear only from 60 minutes and are not padded: 65 gives "01:05", 3725 gives "1:02:05".
QString WDialer::formatDuration(qint64 seconds)
{
    const qint64 minutes = seconds / 60;
    QString text;
    if (minutes > 59)
        text = QString::number(minutes / 60) + QLatin1Char(':');
    text += QStringLiteral("%1:%2").arg(minutes % 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return text;
}

// ---------------------------------------------------------------- hooks without work

void WDialer::initWidget(QObject *)
{
}

void WDialer::destroy()
{
}

void WDialer::setCanvasItem(QQuickItem *)
{
}

DPropDialog *WDialer::createPropertiesDialog(QWidget *pParent)
{
    return WWidget::createPropertiesDialog(pParent);
}

// ---------------------------------------------------------------- binding

void WDialer::setTransform(TTransform *pTransform)
{
    // The old transform is disconnected before the base class replaces m_pTransform.
    // UniqueConnection keeps a single connection, so each reply is handled once.
    if (m_pTransform)
        disconnect(m_pTransform, &TTransform::replyValueReady, this, &WDialer::updateFromTransform);
    WWidget::setTransform(pTransform);
    if (pTransform)
        connect(pTransform, &TTransform::replyValueReady, this, &WDialer::updateFromTransform,
                Qt::UniqueConnection);
}

// The call type is read only when a widget exists. The color is rebuilt from channels that
// processElement may have loaded without rebuilding it, and polling of the call state starts when
// a transform is bound.
void WDialer::setupFromParameter(CAttributes *pAttributes)
{
    if (m_pWidget && pAttributes)
        setCallType(pAttributes->callType());
    rebuildSecondaryColor();
    if (m_pTransform)
        queryCallState();
}

// The channels are stored apart from the color; any change to them needs this call before QML sees
// it.
void WDialer::rebuildSecondaryColor()
{
    m_secondaryColor = QColor(m_nSecondaryRed, m_nSecondaryGreen, m_nSecondaryBlue);
    emit secondaryColorChanged();
}

// ---------------------------------------------------------------- property setters

void WDialer::setIsHoldActive(bool active)
{
    if (m_bHoldActive == active)
        return;
    m_bHoldActive = active;
    emit holdStateChanged(active);
}

void WDialer::setCallType(const QString &type)
{
    if (m_sCallType == type)
        return;
    m_sCallType = type;
    emit callTypeChanged();
}

void WDialer::setIdString(const QString &text)
{
    if (m_sIdString == text)
        return;
    m_sIdString = text;
    emit idStringChanged();
}

void WDialer::setDisplayText(const QString &text)
{
    if (m_sDisplayText == text)
        return;
    m_sDisplayText = text;
    emit displayTextChanged();
}

void WDialer::setStatusText(const QString &text)
{
    if (m_sStatusText == text)
        return;
    m_sStatusText = text;
    emit statusTextChanged();
}

void WDialer::setPrimaryColor(const QString &name)
{
    // Unlike the guarded setters, this one and the next two emit even when the value is unchanged.
    m_sPrimaryColor = name;
    emit primaryColorChanged();
}

void WDialer::setAlwaysShowCallAndEnd(bool on)
{
    m_bAlwaysShowCallAndEnd = on;
    emit alwaysShowCallAndEndChanged();
}

void WDialer::setLoggingActive(bool on)
{
    m_bLoggingActive = on;
    emit isLoggingActiveChanged();
}

void WDialer::setAspectRatioCorrection(bool on)
{
    if (m_bAspectRatioCorrectionActive == on)
        return;
    m_bAspectRatioCorrectionActive = on;
    emit aspectRatioCorrectionActivationChanged();
}

// ---------------------------------------------------------------- keys

bool WDialer::isIdle() const
{
    // Startup and unknown reply texts count as idle, so a number can be typed before the first
    // reply.
    return m_nDialerState == State_HangUp || m_nDialerState == State_OTHER || m_nDialerState == State_Startup;
}

// Without a transform, protocol or attributes nothing is sent, but callers have already changed
// their local state.
void WDialer::sendCommand(int index, const QString &text)
{
    if (!m_pTransform || !m_pProtocol || !m_pTransform->attributes())
        return;
    m_pTransform->setThirdIndex(index);
    m_pTransform->setValueText(text);
    m_pProtocol->sendValue(m_pTransform);
}

// When idle, digits are only collected locally. While active or at dial tone, each digit is also
// sent as a key; in the other states it is ignored.
void WDialer::onDigit(const QString &digit)
{
    if (isIdle()) {
        m_sDigits += digit;
        updateDisplayText();
    } else if (m_nDialerState == State_Active || m_nDialerState == State_DialTone) {
        m_sDigits += digit;
        updateDisplayText();
        sendCommand(CommandKey, digit);
    }
}

void WDialer::onDigitHeld(const QString &digit)
{
    // Holding 9 while logging is on turns logging off instead of typing; any other held digit
    // types as a press.
    if (digit == QLatin1String("9") && m_bLoggingActive) {
        setLoggingActive(false);
        return;
    }
    onDigit(digit);
}

void WDialer::onDigitHeldFiveSeconds(const QString &digit)
{
    // Only 7 turns logging on.
    if (digit == QLatin1String("7"))
        setLoggingActive(true);
}

void WDialer::onBackspace()
{
    // Editing is only possible while idle; chop is guarded because the digits may be empty.
    if (!isIdle())
        return;
    if (!m_sDigits.isEmpty())
        m_sDigits.chop(1);
    updateDisplayText();
}

void WDialer::onBackspaceHeld()
{
    // Emitted as a signal so QML is told as well; onClear runs through the constructor's
    // connection.
    if (isIdle())
        emit clear();
}

void WDialer::onClear()
{
    m_sDigits.clear();
    updateDisplayText();
}

void WDialer::onCallOrEnd(bool doNotSendEnd)
{
    // The key is dead for a moment after a call, so a double press cannot redial.
    if (m_callEndedTimer.isActive())
        return;
    // Startup is not in this list, so before the first reply the key takes the End branch below.
    if (m_nDialerState == State_HangUp || m_nDialerState == State_DialTone || m_nDialerState == State_OTHER) {
        // An empty entry recalls the last dialled number without dialling; a second press then
        // dials it.
        if (m_sDigits.isEmpty()) {
            if (!m_sLastNumber.isEmpty()) {
                m_sDigits = m_sLastNumber;
                updateDisplayText();
            }
            return;
        }
        m_sLastNumber = m_sDigits;
        // The number is saved for recall before being sent in double quotes.
        sendCommand(CommandDial, QLatin1Char('"') + m_sDigits + QLatin1Char('"'));
        return;
    }
    if (!doNotSendEnd)
        sendCommand(CommandEnd, QString());
}

void WDialer::onEnd()
{
    sendCommand(CommandEnd, QString());
}

void WDialer::onDeclineAndStayActive()
{
    sendCommand(CommandEnd, QString());
}

void WDialer::onAccept()
{
    sendCommand(CommandAnswer, QString());
}

void WDialer::onEndAndAccept()
{
    sendCommand(CommandAnswer, QString());
}

void WDialer::onHoldAndAccept()
{
    // The current call is held before the answer is sent; the order of the two commands matters.
    sendCommand(CommandHold, QString());
    sendCommand(CommandAnswer, QString());
}

void WDialer::onHold()
{
    // Only an active call is put on hold.
    if (m_nDialerState == State_Active)
        sendCommand(CommandHold, QString());
}

void WDialer::onDirectory()
{
}

void WDialer::onAddCallOrFlash()
{
    // With a second call ringing, the flash is sent without swapping the shown calls.
    if (m_nDialerState == State_ActiveIncoming) {
        sendCommand(CommandKey, QStringLiteral("!"));
        return;
    }
    if (m_nDialerState != State_Active)
        return;
    // Example: A active, B arrives (A saved, conference pending), B answered. A flash shows A and
    // saves B; a further flash shows B again. Without a pending conference the saved slot becomes
    // CONFERENCE, so later flashes only send the key.
    if (m_sIdString != conferenceText()) {
        // The held call and the current one change places.
        const QString otherId = m_sSavedIdString;
        const QString otherNumber = m_sSavedDisplayText;
        if (m_bConferencePending) {
            m_sSavedIdString = m_sIdString;
            m_sSavedDisplayText = m_sDigits;
        } else {
            m_sSavedIdString = conferenceText();
            m_sSavedDisplayText.clear();
        }
        setIdString(otherId);
        m_sDigits = otherNumber;
        updateDisplayText();
    }
    sendCommand(CommandKey, QStringLiteral("!"));
}

// ---------------------------------------------------------------- display and status

void WDialer::updateDisplayText()
{
    setDisplayText(formatNumber(m_sDigits));
}

// HangUp, Startup and OTHER give an empty status. The hold flag follows the state in every case.
void WDialer::updateStatusText()
{
    QString text;
    switch (m_nDialerState) {
    case State_Active:
        text = tr("Active");
        break;
    case State_Incoming:
        text = tr("Incoming");
        break;
    case State_ActiveIncoming:
        text = tr("Active + Incoming");
        break;
    case State_Outgoing:
    case State_RingBack:
    case State_Dialing:
    case State_DialTone:
        // Clearing first makes the set below emit statusTextChanged even when "Dialing" was
        // already shown.
        setStatusText(QString());
        text = QObject::tr("Dialing");
        break;
    case State_Busy:
        text = tr("Busy");
        break;
    case State_Hold:
        text = tr("Hold");
        break;
    default:
        break;
    }
    setIsHoldActive(m_nDialerState == State_Hold);
    setStatusText(text);
}

void WDialer::onCallDurationTimerTimeOut()
{
    // Counts from m_callStartTime: 75 seconds shows "01:15".
    setStatusText(formatDuration(m_callStartTime.secsTo(QDateTime::currentDateTime())));
}

void WDialer::onCallEndedTimerTimeOut()
{
    // Runs once after "Call Ended" has been shown; the status then falls back to that of the
    // current state.
    m_sDigits.clear();
    updateDisplayText();
    // A connection lost during the call stays shown until a reply comes.
    if (m_sStatusText != noConnectionText())
        updateStatusText();
}

// ---------------------------------------------------------------- replies and the state machine

void WDialer::updateFromTransform()
{
    // Only replies with first index 0 are handled; the second index tells which query answered.
    if (!m_pTransform || m_pTransform->replyFirstIndex() != 0)
        return;
    const QString text = m_pTransform->replyText();
    switch (m_pTransform->replySecondIndex()) {
    case QueryCallState:
        processStateReply(text);
        break;
    case QueryCallerId:
        processCallerIdReply(text);
        // Once the caller ID is in, polling goes back to the call state.
        if (m_pTransform)
            queryCallState();
        break;
    default:
        break;
    }
}

void WDialer::processStateReply(const QString &reply)
{
    const QString text = withoutQuotes(reply);
    if (m_pLogger)
        m_pLogger->logTagged(QStringLiteral("dialer state = "), text);
    // An error leaves the state as it is and only restarts the watchdog; setDialerState restarts
    // it too for every other reply.
    if (text == QLatin1String("ERROR") || text == PVMDProtocol::syncErrorText()) {
        m_statusUpdateTimer.start();
        return;
    }
    setDialerState(stateOfReply(text));
}

// Fast while a call is set up or ringing, and while an active call's caller is still unknown; slow
// otherwise.
int WDialer::pollDividerFor(DialerState state) const
{
    if (isSetUpOrRinging(state))
        return FastPollDivider;
    if (state == State_Active)
        return m_sIdString == unknownText() ? FastPollDivider : SlowPollDivider;
    return SlowPollDivider;
}

// Dereferences m_pTransform, so callers check it first.
void WDialer::queryCallState()
{
    m_pTransform->setIndexes(0, QueryCallState, 0);
}

void WDialer::setDialerState(DialerState state)
{
    // Restarted by every reply, even one that repeats the state, and "No Connection" is replaced
    // before the equality test, so any reply clears it.
    m_statusUpdateTimer.start();
    if (m_sStatusText == noConnectionText())
        updateStatusText();
    if (state == m_nDialerState || !m_pTransform)
        return;
    m_pTransform->setPollDivider(pollDividerFor(state));
    const DialerState old = m_nDialerState;
    m_nDialerState = state;

    // Active returns early and keeps the saved call, which onAddCallOrFlash needs for swapping.
    // The immediate tick shows "00:00" at once.
    if (state == State_Active) {
        m_callStartTime = QDateTime::currentDateTime();
        onCallDurationTimerTimeOut();
        m_callDurationTimer.start();
        if (m_sIdString == unknownText())
            startCallerIdQuery();
        else
            m_queryTypeToggleTimer.stop();
        emit dialerStateChanged();
        return;
    }
    m_callDurationTimer.stop();
    // A HangUp straight from Startup is not a finished call and takes the else branch instead.
    if (state == State_HangUp && old != State_Startup) {
        setStatusText(tr("Call Ended"));
        m_callEndedTimer.start();
        setIdString(QString());
        setDisplayText(QString());
    } else {
        updateStatusText();
        // Incoming calls start as UNKNOWN and ask for caller ID; a call arriving during another
        // first saves the current id and number for a later flash.
        if (state == State_Incoming || state == State_ActiveIncoming) {
            if (state == State_ActiveIncoming) {
                m_sSavedIdString = m_sIdString;
                m_sSavedDisplayText = m_sDisplayText;
                m_bConferencePending = true;
            }
            setIdString(unknownText());
            startCallerIdQuery();
            emit dialerStateChanged();
            return;
        }
    }
    // Every other state drops the saved call and returns to polling the call state.
    m_queryTypeToggleTimer.stop();
    m_sSavedIdString.clear();
    m_sSavedDisplayText.clear();
    m_bConferencePending = false;
    if (m_pTransform)
        queryCallState();
    emit dialerStateChanged();
}

// The count is reset so each new call gets the full number of retries.
void WDialer::startCallerIdQuery()
{
    if (m_pTransform)
        m_pTransform->setIndexes(0, QueryCallerId, 0);
    m_queryTypeToggleTimer.start();
    m_nQueryToggleCount = 0;
}

void WDialer::onQueryTypeToggleTimerTimeout()
{
    // A caller-ID request still waits for its answer.
    if (m_pTransform && m_pTransform->secondIndex() != QueryCallState)
        return;
    if (!m_sIdString.isEmpty() && m_sIdString != unknownText())
        return;
    if (m_pTransform)
        m_pTransform->setIndexes(0, QueryCallerId, 0);
    ++m_nQueryToggleCount;
    // The request is repeated MaxQueryToggles + 1 times at most before the timer stops.
    if (m_nQueryToggleCount > MaxQueryToggles)
        m_queryTypeToggleTimer.stop();
}

void WDialer::processCallerIdReply(const QString &reply)
{
    const QString text = withoutQuotes(reply);
    if (m_sCallType != QLatin1String("VoIP")) {
        // tag&number&name, where the name may hold "&" itself.
        QStringList parts = text.split(QLatin1Char('&'), Qt::KeepEmptyParts);
        while (parts.size() > 3) {
            parts[2] += QLatin1Char('&') + parts.at(3);
            parts.removeAt(3);
        }
        if (parts.size() == 3 && !parts.at(2).isEmpty())
            setIdString(parts.at(2));
        if (parts.size() >= 2 && !parts.at(1).isEmpty())
            m_sDigits = parts.at(1);
    } else {
        // For VoIP the whole reply is the id and no number is shown.
        setIdString(text);
        m_sDigits.clear();
    }
    if (!m_sIdString.isEmpty() && m_sIdString != unknownText())
        m_queryTypeToggleTimer.stop();
    updateDisplayText();
}

void WDialer::onStatusUpdateTimeout()
{
    // Without a model the watchdog stops, since it is not restarted.
    if (!model())
        return;
    // A silent but online protocol is given another interval.
    if (m_pProtocol && m_pProtocol->isOnline()) {
        m_statusUpdateTimer.start();
        return;
    }
    // The hang-up may set "Call Ended" first; "No Connection" then replaces it.
    setDialerState(State_HangUp);
    setStatusText(noConnectionText());
}

// ---------------------------------------------------------------- geometry

void WDialer::placeItem(const QRectF &rect)
{
    // The position is set with correction off so a move cannot change the size; the size is set
    // with correction on.
    setAspectRatioCorrection(false);
    setGeometryProperty("x", float(rect.x()));
    setGeometryProperty("y", float(rect.y()));
    setAspectRatioCorrection(true);
    setGeometryProperty("width", float(rect.width()));
    setGeometryProperty("height", float(rect.height()));
}

void WDialer::scaleGeometry(qreal factor, bool both)
{
    if (!m_pWidget || !UNumbers::isPositive(float(factor)))
        return;
    const QRectF rect = widgetRect();
    // With both false only x is divided; factor 2 and x 100 gives 200 with both, else 50. y, width
    // and height are always multiplied.
    const qreal x = both ? rect.x() * factor : rect.x() / factor;
    placeItem(QRectF(x, rect.y() * factor, rect.width() * factor, rect.height() * factor));
}

void WDialer::moveBy(const QPointF &offset)
{
    setAspectRatioCorrection(false);
    WWidget::moveBy(offset);
    setAspectRatioCorrection(true);
}

// The stored size is put back as it was, not corrected to the aspect ratio.
void WDialer::setPlacement(const Placement &placement)
{
    setAspectRatioCorrection(false);
    WWidget::setPlacement(placement);
    setAspectRatioCorrection(true);
}

void WDialer::fitToRect(const QRectF &rect)
{
    if (!m_pWidget)
        return;
    // The fractions place the widget within rect: rect (0,0,800,600) with fractions 0.25, 0.5,
    // 0.5, 0.25 gives (200,300,400,150).
    placeItem(QRectF(rect.x() + m_dXFract * rect.width(), rect.y() + m_dYFract * rect.height(),
                     m_dWidthFract * rect.width(), m_dHeightFract * rect.height()));
}

void WDialer::refitToRect(const QRectF &oldRect, const QRectF &newRect)
{
    if (!m_pWidget)
        return;
    setAspectRatioCorrection(false);
    setGeometryProperty("x", newRect.x());
    setGeometryProperty("y", newRect.y());
    setAspectRatioCorrection(true);
    // Only a side that changed is set again, so an unchanged side is not corrected once more.
    if (newRect.width() != oldRect.width())
        setGeometryProperty("width", newRect.width());
    if (newRect.height() != oldRect.height())
        setGeometryProperty("height", newRect.height());
}

// ---------------------------------------------------------------- XML

bool WDialer::save(XmlWriter *pWriter)
{
    if (!saveStart(pWriter))
        return false;
    // processElement reads back these element names; the flag is written as 1 or 0.
    pWriter->writeTextElement(QStringLiteral("primaryColor"), m_sPrimaryColor);
    pWriter->writeUIntElement(QStringLiteral("secondaryColorRed"), m_nSecondaryRed);
    pWriter->writeUIntElement(QStringLiteral("secondaryColorGreen"), m_nSecondaryGreen);
    pWriter->writeUIntElement(QStringLiteral("secondaryColorBlue"), m_nSecondaryBlue);
    pWriter->writeIntElement(QStringLiteral("alwaysShowCallAndEnd"), m_bAlwaysShowCallAndEnd ? 1 : 0);
    pWriter->writeEndElement(m_sType);
    return true;
}

bool WDialer::processElement(const QString &name, const QString &text)
{
    if (!m_pWidget)
        return false;
    // QML answers a size with a size of its own; that is not a layout to remember.
    bool rect = false;
    if (m_pControl) {
        // The earlier lock state is put back afterwards, not simply cleared.
        const bool locked = m_pControl->isLayoutLocked();
        m_pControl->setLayoutLocked(true);
        rect = processRect(name, text);
        if (m_pControl)
            m_pControl->setLayoutLocked(locked);
    } else {
        rect = processRect(name, text);
    }
    if (rect || processFract(name, text) || processIdLink(name, text))
        return true;
    if (name == QLatin1String("primaryColor")) {
        setPrimaryColor(text);
    } else if (name == QLatin1String("secondaryColorRed")) {
        // Masked to 8 bits: "300" gives 44. The color is rebuilt later by setupFromParameter, not
        // here.
        m_nSecondaryRed = quint8(UNumbers::toUInt(text) & 0xFF);
    } else if (name == QLatin1String("secondaryColorGreen")) {
        m_nSecondaryGreen = quint8(UNumbers::toUInt(text) & 0xFF);
    } else if (name == QLatin1String("secondaryColorBlue")) {
        m_nSecondaryBlue = quint8(UNumbers::toUInt(text) & 0xFF);
    } else if (name == QLatin1String("alwaysShowCallAndEnd")) {
        setAlwaysShowCallAndEnd(UNumbers::toInt(text) != 0);
    } else {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- property ids

QVariant WDialer::propertyValue(WidgetPropertyId::Type id) const
{
    switch (id) {
    case WidgetPropertyId::DialerType:
        // The type comes from the control's node name when there is a control, else from the
        // stored call type.
        return m_pControl ? m_pControl->nodeName() : m_sCallType;
    case WidgetPropertyId::DialerPrimaryColor:
        return m_sPrimaryColor;
    case WidgetPropertyId::DialerRed:
        return int(m_nSecondaryRed);
    case WidgetPropertyId::DialerGreen:
        return int(m_nSecondaryGreen);
    case WidgetPropertyId::DialerBlue:
        return int(m_nSecondaryBlue);
    case WidgetPropertyId::AlwaysShowCallAndEnd:
        return m_bAlwaysShowCallAndEnd;
    default:
        return WWidget::propertyValue(id);
    }
}

void WDialer::setPropertyValue(WidgetPropertyId::Type id, const QVariant &value)
{
    // Without a transform no property is applied, not even the base class's.
    if (!m_pTransform)
        return;
    quint8 *pChannel = nullptr;
    switch (id) {
    case WidgetPropertyId::DialerPrimaryColor:
        setPrimaryColor(value.toString());
        return;
    case WidgetPropertyId::DialerRed:
        pChannel = &m_nSecondaryRed;
        break;
    case WidgetPropertyId::DialerGreen:
        pChannel = &m_nSecondaryGreen;
        break;
    case WidgetPropertyId::DialerBlue:
        pChannel = &m_nSecondaryBlue;
        break;
    case WidgetPropertyId::AlwaysShowCallAndEnd:
        setAlwaysShowCallAndEnd(value.toBool());
        return;
    default:
        WWidget::setPropertyValue(id, value);
        return;
    }
    *pChannel = quint8(value.toUInt() & 0xFF);
    rebuildSecondaryColor();
}
