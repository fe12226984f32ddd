/*
 * Builds the processor's text command for each form, encodes it and writes it to the bound
 * interface, and routes requests through the subscription manager. A set goes out at once through
 * sendValue, and its reply type comes from the form and the interface's subscription mode. A
 * request first asks the manager whether to poll, subscribe or stay silent, and send then writes
 * what that answer calls for. The manager gets the interface only once both interface and model
 * are bound. Going offline drops every routing record without sending cancels.
 */
#include "protocols/PVMDProtocol.h"

#include "hardware/HNode.h"
#include "interfaces/IInterface.h"
#include "model/CAttributes.h"
#include "model/MModel.h"
#include "transforms/TTransform.h"
#include "utility/LogCategories.h"
#include "utility/ULogger.h"
#include "utility/UTextCodec.h"

#include <QDebug>

namespace {
// Every command text ends with this carriage return; withoutCr strips it again for logs and reply
// prefixes.
const QString Cr = QStringLiteral("\r");

QString dec(int n)
{
    return QString::number(n);
}

QString hex(int n)
{
    // Lowercase hex with no prefix: 31 gives "1f".
    return QString::number(n, 16);
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString withoutCr(const QString &command)
{
    // Removes at most one trailing CR: "GS \r" becomes "GS ".
    return command.endsWith(QLatin1Char('\r')) ? command.chopped(1) : command;
}

} // namespace

PVMDProtocol::PVMDProtocol(QObject *parent)
    : PProtocol(parent)
{
}

PVMDProtocol::~PVMDProtocol() = default;

QString PVMDProtocol::name() const
{
    return QStringLiteral("VMD");
}

TTransform *PVMDProtocol::latestRequest() const
{
    return m_pLatestRequest.data();
}

// ---------------------------------------------------------------- binding and state

void PVMDProtocol::setInterface(IInterface *pInterface)
{
    PProtocol::setInterface(pInterface);
    // Both setters bind, so the manager gets the client on whichever call comes second, in either
    // order.
    bindManager();
}

void PVMDProtocol::setModel(MModel *pModel)
{
    PProtocol::setModel(pModel);
    bindManager();
}

void PVMDProtocol::bindManager()
{
    // Until both are set the manager keeps its previous client; setClient also registers the probe
    // record and may send "SUB" at once.
    if (m_pModel && m_pInterface)
        m_subscriptionManager.setClient(m_pInterface);
}

void PVMDProtocol::onOnlineStateChanged(bool online)
{
    // Offline there is no link to send cancels on, so the records are dropped silently and
    // subscription is turned off; later requests for new keys are answered Poll.
    if (!online) {
        m_subscriptionManager.unsubscribeAll(false);
        m_subscriptionManager.setSubscriptionEnabled(false);
        m_bSubscribed = false;
    }
    emit onlineStateChanged(online);
}

void PVMDProtocol::reset()
{
    // Unlike going offline, a reset first sends an UNS for every subscription key.
    m_subscriptionManager.unsubscribeAll(true);
    m_subscriptionManager.setSubscriptionEnabled(false);
    m_bSubscribed = false;
}

void PVMDProtocol::onReplyTimeout(const QString &prefix)
{
    // A probe ("SUB") left unanswered while the connection is not running turns the interface's
    // subscription mode off, so later sets expect an acknowledgement again.
    if (prefix == SMSubscriptionManager::Sub && m_pInterface
        && m_pInterface->connectionState() != ConnectionState::Running) {
        m_pInterface->setSubscriptionMode(false);
    }
}

void PVMDProtocol::clearPollPending()
{
    if (m_pModel)
        m_pModel->setPollPending(false);
}

// ---------------------------------------------------------------- command texts

QString PVMDProtocol::setCommand(int type, TTransform *pTransform)
{
    const CAttributes *pAttributes = pTransform ? pTransform->attributes() : nullptr;
    const HNode *pNode = pTransform ? pTransform->node() : nullptr;
    // A missing transform, attributes or node gives an empty text, which write refuses to send.
    if (!pAttributes || !pNode)
        return QString();
    const QString name = quoted(pNode->label());
    const QString value = pTransform->valueText();
    const TTransform *pLinked = pTransform->next();
    // The linked value comes from the next transform; with none it is empty and gives e.g. SA
    // "x">>2=5.
    const QString linked = pLinked ? pLinked->valueText() : QString();
    unsigned int number = 0;
    switch (type) {
    case ElementForm:
    case ElementAltForm:
        // Label Gain, third index 3, value 7 gives SA "Gain">3=7 and a CR.
        return "SA " + name + '>' + dec(pTransform->thirdIndex()) + '=' + value + Cr;
    case TwoIndexForm:
        return "SA " + name + '>' + dec(pTransform->thirdIndex()) + '>'
               + dec(pTransform->fourthIndex()) + '=' + value + Cr;
    case LinkedForm:
        return "SA " + name + '>' + linked + '>' + dec(pAttributes->index2()) + '=' + value + Cr;
    case StatusForm:
        return "SS " + QString::number(pTransform->value(number), 16) + " \r";
    case GroupForm:
        // Index1 26 and value 1 give "SG 1a,1\r".
        return "SG " + hex(pAttributes->index1()) + ',' + value + Cr;
    case NumberForm:
        return "SN " + hex(pAttributes->index1()) + ',' + value + Cr;
    case ChannelLabelForm:
        return "SA" + quoted(pAttributes->channelLabel()) + '>' + dec(pAttributes->index2()) + '='
               + value + Cr;
    case MultiForm:
        // An empty value sends the address alone, without "=".
        if (value.isEmpty())
            return "MA " + name + '>' + dec(pTransform->thirdIndex()) + Cr;
        return "MA " + name + '>' + dec(pTransform->thirdIndex()) + '=' + value + Cr;
    case MeterForm:
        return meterCommand(pNode);
    default:
        return QString();
    }
}

QString PVMDProtocol::getCommand(int type, TTransform *pTransform)
{
    if (!pTransform)
        return QString();
    // The raw form is checked before attributes and node, so it needs neither and returns the
    // source text as it stands.
    if (type == RawForm)
        return pTransform->sourceText();
    const CAttributes *pAttributes = pTransform->attributes();
    const HNode *pNode = pTransform->node();
    if (!pAttributes || !pNode)
        return QString();
    const QString name = quoted(pNode->label());
    const TTransform *pLinked = pTransform->next();
    const QString linked = pLinked ? pLinked->valueText() : QString();
    switch (type) {
    case ElementForm:
    case ElementAltForm:
        // Gets use the first index where sets use the third: label Gain and first index 3 give
        // GA"Gain">3 and a CR, with no blank after GA.
        return "GA" + name + '>' + dec(pTransform->firstIndex()) + Cr;
    case TwoIndexForm:
        return "GA" + name + '>' + dec(pTransform->firstIndex()) + '>'
               + dec(pTransform->secondIndex()) + Cr;
    case LinkedForm:
        return "GA " + name + '>' + linked + '>' + dec(pTransform->secondIndex()) + Cr;
    case StatusForm:
        return QStringLiteral("GS \r");
    case GroupForm:
        return "GG " + hex(pTransform->firstIndex()) + Cr;
    case NumberForm:
        return "GN " + hex(pTransform->firstIndex()) + Cr;
    case ChannelLabelForm:
        return "GA" + quoted(pAttributes->channelLabel()) + '>' + dec(pTransform->secondIndex())
               + Cr;
    case MultiForm:
        // The multi form is read through GA with a fixed first index of 0.
        return "GA" + name + ">0>" + dec(pTransform->secondIndex()) + Cr;
    case MeterForm:
        return meterCommand(pNode);
    default:
        return QString();
    }
}

QString PVMDProtocol::meterCommand(const HNode *pNode)
{
    // The channel index is uppercase hex: 26 gives "GL 1A\r".
    return "GL " + QString::number(pNode->channelIndex(), 16).toUpper() + Cr;
}

// ---------------------------------------------------------------- sending

bool PVMDProtocol::hasBinding(const TTransform *pTransform) const
{
    return pTransform && pTransform->attributes() && pTransform->node() && m_pInterface;
}

bool PVMDProtocol::expectsNoReply(int form)
{
    return form == StatusForm || form == GroupForm || form == NumberForm;
}

TcpMessageType PVMDProtocol::setMessageType(int type) const
{
    // The no-reply forms win first, then the meter form, and only then does the interface's
    // subscription mode decide.
    if (expectsNoReply(type))
        return TcpMessageType::NoReply;
    if (type == MeterForm)
        return TcpMessageType::ReplyExpected;
    // A subscribed processor does not acknowledge sets.
    return m_pInterface && m_pInterface->subscriptionMode() ? TcpMessageType::NoReply
                                                            : TcpMessageType::AckExpected;
}

bool PVMDProtocol::write(const QString &command, TcpMessageType type, const QString &prefix)
{
    if (!m_pInterface || command.isEmpty())
        return false;
    QByteArray bytes;
    QByteArray prefixBytes;
    QString fault;
    // Never cut short: a text the processor cannot read is not sent at all.
    if (!UTextCodec::encodeCommand(command, &bytes, &fault)
        || !UTextCodec::encodeCommand(prefix, &prefixBytes, &fault)) {
        // The refusal goes both to the user log and to the debug category, with the CR removed.
        logger()->logInfo(QStringLiteral("Not sent, it holds %1: %2").arg(fault, withoutCr(command)));
        qCWarning(lcProtocols) << "not sent, it holds" << fault << withoutCr(command);
        return false;
    }
    // The encoded prefix is what the interface matches a reply against; it waits ReplyTimeoutMs
    // before calling onReplyTimeout.
    m_pInterface->send(bytes, int(bytes.size()), type, prefixBytes, ReplyTimeoutMs);
    return true;
}

ULogger *PVMDProtocol::logger()
{
    // Looked up once: every command and reply is logged.
    static ULogger *const s_pLogger = ULogger::instance();
    return s_pLogger;
}

void PVMDProtocol::logCommand(int type, const QString &command)
{
    // Group and number sets are not logged.
    if (type == GroupForm || type == NumberForm)
        return;
    // ElementForm and ElementAltForm share one tag, so both are logged as "sendStruct1:".
    const int tagNumber = type == ElementForm ? ElementAltForm : type;
    logger()->logTagged(QStringLiteral("sendStruct%1:").arg(tagNumber),
                                   withoutCr(command));
}

bool PVMDProtocol::sendValue(TTransform *pTransform)
{
    if (!pTransform || !isOnline() || !pTransform->attributes())
        return false;
    // The model's poll-pending flag is cleared for every set that passes the guards, before the
    // form is checked and whether or not the write succeeds.
    clearPollPending();
    const quint32 type = pTransform->attributes()->structType();
    // Any struct value above 10 names no form and is rejected.
    if (type > quint32(MeterForm))
        return false;
    if (type == quint32(RawForm))
        return sendRaw(pTransform);
    // A meter binding has no set, so its value is sent by issuing a meter request.
    if (type == quint32(MeterForm))
        return requestMeter(pTransform, MeterForm);
    return sendSet(int(type), pTransform);
}

bool PVMDProtocol::sendSet(int type, TTransform *pTransform)
{
    if (!hasBinding(pTransform))
        return false;
    const QString command = setCommand(type, pTransform);
    // A set waits for no reply text, so it is written with an empty prefix; it is logged only when
    // written.
    const bool sent = write(command, setMessageType(type), QString());
    if (sent)
        logCommand(type, command);
    return sent;
}

bool PVMDProtocol::sendRaw(TTransform *pTransform)
{
    if (!m_pInterface)
        return false;
    const QString text = pTransform->valueText();
    QStringList sent;
    // Several room commands travel joined by ";", each its own message.
    for (const QString &piece : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (write(piece, setMessageType(RawForm), QString()))
            sent << piece;
    }
    if (!sent.isEmpty())
        logCommand(RawForm, sent.join(QLatin1Char(';')));
    return !sent.isEmpty();
}

bool PVMDProtocol::requestValue(TTransform *pTransform)
{
    if (!pTransform || !isOnline())
        return false;
    // The request is remembered before the attributes are checked, so even a rejected request
    // becomes the latest.
    m_pLatestRequest = pTransform;
    if (!pTransform->attributes())
        return false;
    const quint32 type = pTransform->attributes()->structType();
    if (type > quint32(MeterForm))
        return false;
    if (type == quint32(RawForm))
        return requestRaw(pTransform);
    if (type == quint32(MeterForm))
        return requestMeter(pTransform, MeterForm);
    return requestGet(int(type), pTransform);
}

bool PVMDProtocol::requestGet(int type, TTransform *pTransform)
{
    if (!hasBinding(pTransform))
        return false;
    const QString command = getCommand(type, pTransform);
    const bool status = type == StatusForm;
    // Status requests share the key "S"; every other form is keyed by its command, which the
    // manager stores without the CR.
    QString mode = m_subscriptionManager.subscribe(status ? QStringLiteral("S") : command, type,
                                                   pTransform, QString());
    QString prefix = status ? QStringLiteral("S ") : withoutCr(command);
    QString subscriptionKey;
    // When subscribed and the manager answers Sub, a second record goes under the subscription
    // key, and that key is what gets written: GG 1f becomes SUB "GG 1f".
    if (m_bSubscribed && mode == SMSubscriptionManager::Sub) {
        subscriptionKey = status ? QStringLiteral("SUB \"GS\"") : "SUB " + quoted(prefix);
        mode = m_subscriptionManager.subscribe(subscriptionKey, type, pTransform, QString());
    }
    // Forms 4 to 6 are answered with a blank or a comma rather than "=", so only the other
    // prefixes get one: GA"Gain">3 becomes GA"Gain">3=.
    if (type != 4 && type != 5 && type != 6)
        prefix.append(QLatin1Char('='));
    if (send(mode, command, prefix, subscriptionKey))
        logCommand(type, command);
    return true;
}

bool PVMDProtocol::requestRaw(TTransform *pTransform)
{
    const QString command = pTransform->sourceText();
    if (!m_pInterface || command.isEmpty())
        return false;
    // The manager's answer is ignored here: a raw request is always polled, under a key ending in
    // "," as the manager stores it.
    m_subscriptionManager.subscribe(command, RawForm, pTransform, QString());
    // The reply ("GRC n,[...]") begins with the query itself, not with "=".
    if (send(SMSubscriptionManager::Poll, command, withoutCr(command), QString()))
        logCommand(RawForm, command);
    return true;
}

bool PVMDProtocol::requestMeter(TTransform *pTransform, int routingId)
{
    if (!pTransform) {
        qCDebug(lcProtocols) << "sendStruct10, no transform";
        return false;
    }
    if (!hasBinding(pTransform)) {
        qCDebug(lcProtocols) << "sendStruct10, interfaces are not defined";
        return false;
    }
    const QString command = meterCommand(pTransform->node());
    // The routing id comes from the caller; requestMeterStatus passes the binding's struct value.
    m_subscriptionManager.subscribe(command, routingId, pTransform, QString());
    // A meter request is written as a poll whatever the manager answered, and its reply must begin
    // with "GL" and the channel.
    const bool sent = write(command, TcpMessageType::ReplyExpected, withoutCr(command));
    if (sent)
        logCommand(MeterForm, command);
    qCDebug(lcProtocols).noquote() << QLatin1String("sendStruct10, msg = ") + withoutCr(command);
    return sent;
}

void PVMDProtocol::requestMeterStatus(TTransform *pTransform)
{
    if (!pTransform) {
        qCWarning(lcProtocols) << "TTransform is not provided for Meter Status";
        return;
    }
    if (!isOnline())
        return;
    if (!pTransform->attributes()) {
        qCWarning(lcProtocols) << "No attributes available.";
        return;
    }
    requestMeter(pTransform, int(pTransform->attributes()->structType()));
}

QString PVMDProtocol::unsendableReason(TTransform *pTransform) const
{
    const CAttributes *pAttributes = pTransform ? pTransform->attributes() : nullptr;
    // No attributes or a struct above 10 gives no reason, so nothing is reported.
    if (!pAttributes || pAttributes->structType() > quint32(MeterForm))
        return QString();
    QByteArray bytes;
    QString fault;
    // Only the get text is checked, since it carries every name the form uses.
    if (UTextCodec::encodeCommand(getCommand(int(pAttributes->structType()), pTransform), &bytes, &fault))
        return QString();
    return tr("the name holds %1").arg(fault);
}

// False when a command was due and not written (refused or no transport).
bool PVMDProtocol::send(const QString &mode, const QString &command, const QString &prefix,
                        const QString &subscriptionKey)
{
    // Poll writes the command itself and waits for the given prefix.
    if (mode == SMSubscriptionManager::Poll)
        return write(command, TcpMessageType::ReplyExpected, prefix);
    if (mode == SMSubscriptionManager::Sub) {
        // An empty key counts as done; otherwise SUB "GG 1f" is written and a reply beginning SUB
        // "GG 1f",yes is awaited.
        return subscriptionKey.isEmpty()
               || write(subscriptionKey + Cr, TcpMessageType::ReplyExpected, subscriptionKey + QLatin1String(",yes"));
    }
    // An empty mode writes nothing, since the reply is already on its way or subscribed.
    if (m_bSubscribed && m_pInterface) {
        // Nothing to send: make sure a silent processor is still checked.
        m_pInterface->startHostStatusTimer();
    }
    return true;
}
