#include "widgets/WSlider.h"

#include "hardware/HNode.h"
#include "model/CAttributes.h"
#include "model/CControl.h"
#include "protocols/PProtocol.h"
#include "transforms/TTransform.h"
#include "utility/UNumbers.h"
#include "widgets/WLabel.h"
#include "xml/XmlWriter.h"

#include <QQuickItem>
#include <QRegularExpression>

#include <cmath>

namespace {

// Steps this small would make positions meaningless.
constexpr float SmallestStep = 0.02f;
constexpr float InitialLastValue = 1e-38f;

bool isLinkNode(const HNode *pNode)
{
    return pNode
           && (pNode->title().startsWith(QLatin1String("KRXLink"))
               || pNode->title().startsWith(QLatin1String("DivErov")));
}

// The channel index named by the second word of a control's name ("Level 3"
// gives 2); -1 when there is no such word or it is not a number.
int channelIndexOfName(const QString &name)
{
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool ok = false;
    const int number = words.size() >= 2 ? words.at(1).toInt(&ok, 10) : 0;
    return ok ? number - 1 : -1;
}

// The text a companion shows, without the faces a label wraps it in.
QString companionText(const WWidget *pWidget)
{
    if (const auto *pLabel = qobject_cast<const WLabel *>(pWidget))
        return pLabel->plainText();
    return pWidget ? pWidget->text() : QString();
}

struct NameKey
{
    const char *name;
    const char *key;
};

const NameKey ToneBands[] = {{"LOW", "low"}, {"MID", "mid"}, {"HIGH", "high"}};
const NameKey RouterLevels[] = {{"Program Level", "programLevel"},
                                {"Non-Mic Mix Level", "programMixLevel"},
                                {"Mic Mix Level", "micMixLevel"},
                                {"Master Volume", "masterVolume"},
                                {"Far End 1 Level", "teleconLevel1"}};
const NameKey CombinerLevels[] = {
    {"Input Level", "inputLevel"}, {"Background Music Level", "bgmLevel"}, {"Output Level", "level"}};

template <size_t N>
QString keyOf(const NameKey (&table)[N], const QString &name)
{
    for (const NameKey &entry : table) {
        if (name == QLatin1String(entry.name))
            return QLatin1String(entry.key);
    }
    return QString();
}

} // namespace

WSlider::WSlider(QQuickItem *pParent)
    : WWidget(pParent)
    , m_fStep(1.0f)
    , m_fLastValue(InitialLastValue)
    , m_fMinPosition(0.0f)
    , m_fMaxPosition(0.0f)
    , m_bPercent(false)
    , m_fRotation(0.0f)
    , m_fPendingValue(NothingPending)
    , m_nPendingPosition(0)
    , m_bSendNeeded(true)
    , m_bDizoZuControl(false)
    , m_bValueInitialized(false)
    , m_fUpperLimit(12.0f)
    , m_fLowerLimit(-60.5f)
{
    m_sendDelayTimer.setInterval(SendDelay);
    m_sendDelayTimer.setSingleShot(true);
    connect(&m_sendDelayTimer, &QTimer::timeout, this, &WSlider::onSendDelayTimerTimeout);
}

WSlider::~WSlider() = default;

void WSlider::initWidget(QObject *)
{
}

void WSlider::destroy()
{
}

void WSlider::setCanvasItem(QQuickItem *)
{
}

bool WSlider::hasAttributes() const
{
    return true;
}

void WSlider::storeAttributes(CAttributes *)
{
}

bool WSlider::hasTitle() const
{
    return true;
}

DPropDialog *WSlider::createPropertiesDialog(QWidget *pParent)
{
    return WWidget::createPropertiesDialog(pParent);
}

bool WSlider::isType(const QString &type) const
{
    return !m_sType.isEmpty() && type.contains(m_sType);
}

QString WSlider::chassisName() const
{
    return m_pNode ? m_pNode->chassisName() : QString();
}

CAttributes *WSlider::binding() const
{
    return m_pControl ? &m_pControl->attributes() : nullptr;
}

// ---------------------------------------------------------------- binding

void WSlider::setNode(HNode *pNode)
{
    WWidget::setNode(pNode);
    if (!pNode)
        return;
    m_bDizoZuControl = isToneBand();
    emit isDizoZuControlChanged();
}

void WSlider::setTransform(TTransform *pTransform)
{
    if (m_pTransform)
        disconnect(m_pTransform, &TTransform::replyValueReady, this, &WSlider::updateFromTransform);
    WWidget::setTransform(pTransform);
    if (pTransform)
        connect(pTransform, &TTransform::replyValueReady, this, &WSlider::updateFromTransform,
                Qt::UniqueConnection);
}

void WSlider::setupFromParameter(CAttributes *pAttributes)
{
    if (!m_pWidget || !pAttributes)
        return;
    const float step = pAttributes->step();
    m_fStep = (std::isfinite(step) && step >= SmallestStep) ? step : 1.0f;
    // The limits are the parameter's, settled once: a range edit never
    // narrows them, so a value undone or typed again is still accepted.
    if (!m_bValueInitialized)
        settleLimits(pAttributes);

    m_bOutputEnabled = false;
    m_fMinPosition = pAttributes->minimum() / m_fStep;
    m_fMaxPosition = pAttributes->maximum() / m_fStep;
    // The last value is in units, the range in positions.
    const float lastPosition = m_fLastValue / m_fStep;
    if (lastPosition < m_fMinPosition || lastPosition > m_fMaxPosition)
        m_fLastValue = m_fMaxPosition * m_fStep;
    if (!m_bValueInitialized) {
        setPosition(m_fLastValue / m_fStep);
        m_bValueInitialized = true;
    }
    m_bOutputEnabled = true;

    if (pAttributes->units() == QLatin1String("pct")) {
        m_bPercent = true;
        pAttributes->setFractionDigits(0);
    }
    setWidgetProperty("maximumValue", m_fMaxPosition);
    setWidgetProperty("minimumValue", m_fMinPosition);
    setWidgetProperty("bipolar", -m_fMaxPosition == m_fMinPosition);
}

// The node's limits when it gives them, and the binding then keeps them; the
// range is fitted into them, whether fresh from a control template, saved or
// pasted, so that nothing the control sends lies beyond them. A tone band
// fresh from its template spans its limits: the template's range is a level's,
// not the band's. Without limits from the node the binding's own stand, never
// narrower than the range it holds.
void WSlider::settleLimits(CAttributes *pAttributes)
{
    float upper = 0.0f;
    float lower = 0.0f;
    if (readNodeLimits(pAttributes, &upper, &lower)) {
        m_fUpperLimit = upper;
        m_fLowerLimit = lower;
        pAttributes->setMaxLimit(upper);
        pAttributes->setMinLimit(lower);
        if (pAttributes->isTemplateRange() && isToneBand()) {
            pAttributes->setMinimum(lower);
            pAttributes->setMaximum(upper);
        } else {
            fitRangeIntoLimits(pAttributes);
        }
    } else {
        m_fUpperLimit = qMax(pAttributes->maxLimit(), pAttributes->maximum());
        m_fLowerLimit = qMin(pAttributes->minLimit(), pAttributes->minimum());
    }
    pAttributes->setTemplateRange(false);
}

// A template range wholly outside the limits leaves nothing to clamp to: the
// fader then spans the limits.
void WSlider::fitRangeIntoLimits(CAttributes *pAttributes) const
{
    const float minimum = qBound(m_fLowerLimit, pAttributes->minimum(), m_fUpperLimit);
    const float maximum = qBound(m_fLowerLimit, pAttributes->maximum(), m_fUpperLimit);
    const bool empty = !(minimum < maximum);
    pAttributes->setMinimum(empty ? m_fLowerLimit : minimum);
    pAttributes->setMaximum(empty ? m_fUpperLimit : maximum);
}

// Some blocks give the range a level may be set to as "upper,lower" under a
// key that depends on the block and on the control. Only two different
// numbers are limits: a property the design leaves out gives none.
bool WSlider::readNodeLimits(const CAttributes *pAttributes, float *pUpper, float *pLower) const
{
    if (!m_pNode)
        return false;
    const QString title = m_pNode->title();
    QString upperText;
    QString lowerText;
    if (title == QLatin1String("Group")) {
        upperText = m_pNode->levelMaximum();
        lowerText = QStringLiteral("-60");
    } else if (title == QLatin1String("DivErov") || title == QLatin1String("KRXLink") || isToneBand()
               || title == QLatin1String("Conference Room Router")
               || title == QLatin1String("Standard Room Combiner")) {
        const QString key = nodeLimitKey(pAttributes);
        const QStringList parts = key.isEmpty() ? QStringList() : m_pNode->ranges().value(key).split(QLatin1Char(','));
        if (parts.size() < 2)
            return false;
        upperText = parts.at(0);
        lowerText = parts.at(1);
    } else {
        upperText = m_pNode->levelMaximum();
        lowerText = m_pNode->levelMinimum();
    }
    bool upperOk = false;
    bool lowerOk = false;
    const float upper = UNumbers::finiteFloat(upperText.trimmed(), &upperOk);
    const float lower = UNumbers::finiteFloat(lowerText.trimmed(), &lowerOk);
    if (!upperOk || !lowerOk || upper == lower)
        return false;
    *pUpper = qMax(upper, lower);
    *pLower = qMin(upper, lower);
    return true;
}

QString WSlider::nodeLimitKey(const CAttributes *pAttributes) const
{
    const QString title = m_pNode->title();
    if (title == QLatin1String("DivErov") || title == QLatin1String("KRXLink")) {
        const QString &label = pAttributes->channelLabel();
        const QRegularExpressionMatch digit = QRegularExpression(QStringLiteral("[0-9]")).match(label);
        if (digit.hasMatch())
            return QStringLiteral("level") + digit.captured();
        // A label without a digit is looked up among the node's channels.
        const int index = label.isEmpty() ? -1 : m_pNode->channelIndexOfLabel(label);
        return index < 0 ? QString() : QStringLiteral("level") + QString::number(index + 1);
    }
    if (!m_pControl)
        return QString();
    if (isToneBand()) {
        // Level buttons carry their caption themselves.
        const WWidget *pLabel = m_pControl->findWidget(QStringLiteral("label"));
        return keyOf(ToneBands, companionText(pLabel ? pLabel : this));
    }
    if (title == QLatin1String("Conference Room Router"))
        return keyOf(RouterLevels, m_pControl->name());
    return keyOf(CombinerLevels, m_pControl->name());
}

// The one place that tells a tone band by its node's title; the fader's
// isDizoZuControl keeps this answer for its QML.
bool WSlider::isToneBand() const
{
    return m_pNode && (m_pNode->title() == QLatin1String("Tone EQ") || m_pNode->title() == QLatin1String("DizoZU"));
}

bool WSlider::withinLimits(float value) const
{
    return m_fLowerLimit <= value && value <= m_fUpperLimit;
}

// ---------------------------------------------------------------- values out

void WSlider::setIsSendNeeded(bool state)
{
    m_bSendNeeded = state;
}

// Only the latest position of a burst goes out, once per delay period.
void WSlider::outputValue(int value)
{
    if (m_bUpdating)
        return;
    const float units = float(value) * m_fStep;
    if (units == m_fLastValue) {
        // Back where the device already is: a move still waiting is stale.
        m_fPendingValue = NothingPending;
        return;
    }
    m_fPendingValue = units;
    m_nPendingPosition = value;
    if (!m_sendDelayTimer.isActive())
        m_sendDelayTimer.start();
}

void WSlider::onSendDelayTimerTimeout()
{
    if (m_fPendingValue == NothingPending || m_bUpdating)
        return;
    m_fLastValue = m_fPendingValue;
    if (m_pTransform && m_pProtocol && m_bOutputEnabled) {
        m_pTransform->setValue(m_fLastValue);
        m_pTransform->setDisplayValue(displayValue(float(m_nPendingPosition)));
        if (m_bSendNeeded) {
            m_pProtocol->sendValue(m_pTransform);
            if (m_pLinkedWidget)
                m_pLinkedWidget->linkValue(this);
        }
    }
    m_fPendingValue = NothingPending;
}

float WSlider::displayValue(float position) const
{
    if (!m_bPercent)
        return position * m_fStep;
    const float range = m_fMaxPosition - m_fMinPosition;
    return range != 0.0f ? (position - m_fMinPosition) * 100.0f / range : 0.0f;
}

void WSlider::setPosition(float position)
{
    if (!std::isfinite(position))
        return;
    long rounded = std::lround(position);
    const float low = std::ceil(m_fMinPosition);
    const float high = std::floor(m_fMaxPosition);
    if (low <= high)
        rounded = long(qBound(low, float(rounded), high));
    setWidgetProperty("value", int(rounded));
}

// ---------------------------------------------------------------- values in

// Written with the output guard up, so the knob move does not go out again.
void WSlider::updateFromTransform()
{
    if (!m_pTransform)
        return;
    // A move of the user's waits for its send: what comes in now is older.
    // Placing it would have QML cancel the send and leave the knob behind.
    if (m_fPendingValue != NothingPending)
        return;
    float reply = 0.0f;
    m_pTransform->replyValue(reply);
    float position = reply / m_fStep;
    position = qMax(m_fMinPosition, qMin(position, m_fMaxPosition));
    m_pTransform->setDisplayValue(displayValue(position));
    m_bOutputEnabled = false;
    if (m_pProtocol && m_pProtocol->isSubscribed())
        m_bSendNeeded = false;
    m_bUpdating = true;
    setPosition(position);
    m_bUpdating = false;
    if (m_pLinkedWidget)
        m_pLinkedWidget->linkValue(this);
    m_bOutputEnabled = true;
}

void WSlider::linkValue(WWidget *pSource)
{
    if (pSource == this || !m_pTransform)
        return;
    float value = 0.0f;
    m_pTransform->value(value);
    if (value == m_fLastValue)
        return;
    if (m_pWidget) {
        m_bUpdating = true;
        setPosition(value / m_fStep);
        m_bUpdating = false;
        m_fLastValue = value;
    }
    if (m_pLinkedWidget)
        m_pLinkedWidget->linkValue(pSource);
}

void WSlider::refresh()
{
    if (m_pLinkedWidget && m_pTransform) {
        m_pTransform->setValue(m_fLastValue);
        m_pTransform->setDisplayValue(displayValue(m_fLastValue / m_fStep));
        m_pLinkedWidget->linkValue(this);
    }
    fillLabelPlaceholders();
    pairCaptionAndValue();
}

void WSlider::pairCaptionAndValue()
{
    QObject *pLayout = m_pWidget && m_pControl ? m_pWidget->property("layout").value<QObject *>() : nullptr;
    if (!pLayout)
        return;
    // The value last, as the one whose place is measured; and the layout is
    // whole before the texts it places bind to it: each change of it is
    // worked out anew by everything bound to it.
    const struct
    {
        const char *type;
        const char *role;
        bool laidOut; // the layout places it; the frame only bounds the others
    } companions[] = {{"frame", "frame", false}, {"label", "caption", true}, {"textedit", "value", true}};
    QList<QQuickItem *> laidOut;
    for (const auto &companion : companions) {
        const WWidget *pCompanion = m_pControl->findWidget(QLatin1String(companion.type));
        auto *pItem = pCompanion ? qobject_cast<QQuickItem *>(pCompanion->widget()) : nullptr;
        pLayout->setProperty(companion.role, QVariant::fromValue(pItem));
        if (pItem && companion.laidOut)
            laidOut << pItem;
    }
    for (QQuickItem *pItem : std::as_const(laidOut))
        pItem->setProperty("layout", QVariant::fromValue(pLayout));
}

bool WSlider::hasChannelNode() const
{
    return isLinkNode(m_pNode);
}

QString WSlider::channelLabelOfName() const
{
    if (!m_pNode || !m_pControl)
        return QString();
    return m_pNode->channelLabel(channelIndexOfName(m_pControl->name()));
}

void WSlider::fillLabelPlaceholders()
{
    WWidget *pLabel = m_pControl ? m_pControl->findWidget(QStringLiteral("label")) : nullptr;
    if (!pLabel)
        return;
    static const QString LabelMark = QStringLiteral("*LABEL*");
    const QString text = pLabel->text();
    if (text == LabelMark) {
        pLabel->setLabelText(m_pControl->nodeName());
    } else if (text.startsWith(LabelMark)) {
        pLabel->setLabelText(QString(text).replace(LabelMark, m_pControl->nodeName()));
    } else if (text == QLatin1String("*TITLE*")) {
        if (!m_pNode)
            pLabel->setLabelText(m_pControl->name());
        else if (isLinkNode(m_pNode))
            pLabel->setLabelText(m_pNode->channelLabel(channelIndexOfName(m_pControl->name())));
    }
}

// ---------------------------------------------------------------- settings

bool WSlider::save(XmlWriter *pWriter)
{
    if (!saveStart(pWriter))
        return false;
    pWriter->writeTextElement(QStringLiteral("orient"), QStringLiteral("vertical"));
    pWriter->writeTextElement(QStringLiteral("knobcolor"), colorPropertyName("knobColor"));
    if (m_fRotation != 0.0f)
        pWriter->writeTextElement(QStringLiteral("rotation"), QString::number(double(m_fRotation), 'g', 6));
    pWriter->writeEndElement(m_sType);
    return true;
}

bool WSlider::processElement(const QString &name, const QString &text)
{
    if (!m_pWidget)
        return false;
    if (processRect(name, text) || processIdLink(name, text) || processFract(name, text))
        return true;
    if (name == QLatin1String("orient"))
        return true;
    if (name == QLatin1String("knobcolor")) {
        setColorProperty("knobColor", text);
        return true;
    }
    if (name == QLatin1String("rotation")) {
        bool ok = false;
        const int angle = text.toInt(&ok, 10);
        m_fRotation = ok ? float(angle) : 0.0f;
        setWidgetProperty("rotation", m_fRotation);
        if (angle == 90 && m_pControl)
            m_pControl->setHorizontal(true);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- property ids

QVariant WSlider::propertyValue(WidgetPropertyId::Type id) const
{
    const CAttributes *pBinding = binding();
    switch (id) {
    case WidgetPropertyId::Minimum:
        return pBinding ? QString::number(double(pBinding->minimum()), 'g', 6) : QString();
    case WidgetPropertyId::Maximum:
        return pBinding ? QString::number(double(pBinding->maximum()), 'g', 6) : QString();
    case WidgetPropertyId::Units:
        return m_bPercent ? tr("Percent") : tr("dB");
    case WidgetPropertyId::KnobColor:
        return widgetProperty("knobColor");
    case WidgetPropertyId::Rotation:
        return widgetProperty("rotation");
    default:
        return WWidget::propertyValue(id);
    }
}

void WSlider::setPropertyValue(WidgetPropertyId::Type id, const QVariant &value)
{
    switch (id) {
    case WidgetPropertyId::Minimum:
        editMinimum(value);
        break;
    case WidgetPropertyId::Maximum:
        editMaximum(value);
        break;
    case WidgetPropertyId::Units:
        editUnits(value);
        break;
    case WidgetPropertyId::KnobColor:
        setWidgetProperty("knobColor", value);
        break;
    case WidgetPropertyId::Rotation:
        editRotation(value);
        break;
    default:
        WWidget::setPropertyValue(id, value);
        break;
    }
}

// A new minimum must be a number within the limits and below the maximum;
// anything else changes nothing, whichever way it comes. The range never lies
// beyond the limits (the first setup fits it), so an undo always puts back a
// value this accepts.
void WSlider::editMinimum(const QVariant &value)
{
    CAttributes *pBinding = binding();
    if (!pBinding || !m_pWidget)
        return;
    bool ok = false;
    const float minimum = UNumbers::finiteFloat(value.toString(), &ok);
    if (ok && withinLimits(minimum) && minimum < pBinding->maximum()) {
        m_fMinPosition = minimum / m_fStep;
        setWidgetProperty("minimumValue", m_fMinPosition);
        pBinding->setMinimum(minimum);
        m_bOutputEnabled = false;
        if (minimum > m_fLastValue) {
            m_fLastValue = m_fMaxPosition * m_fStep;
            setPosition(m_fMaxPosition);
        }
        m_bOutputEnabled = true;
    }
    refresh();
}

void WSlider::editMaximum(const QVariant &value)
{
    CAttributes *pBinding = binding();
    if (!pBinding || !m_pWidget)
        return;
    bool ok = false;
    const float maximum = UNumbers::finiteFloat(value.toString(), &ok);
    if (ok && withinLimits(maximum) && maximum > pBinding->minimum()) {
        m_fMaxPosition = maximum / m_fStep;
        setWidgetProperty("maximumValue", m_fMaxPosition);
        pBinding->setMaximum(maximum);
        m_bOutputEnabled = false;
        const float lastPosition = m_fLastValue / m_fStep;
        if (lastPosition < m_fMinPosition || lastPosition > m_fMaxPosition)
            m_fLastValue = m_fMaxPosition * m_fStep;
        setPosition(m_fLastValue / m_fStep);
        m_bOutputEnabled = true;
    }
    refresh();
}

void WSlider::editUnits(const QVariant &value)
{
    m_bPercent = value.toString() == tr("Percent");
    CAttributes *pBinding = binding();
    if (!pBinding)
        return;
    // The units first: the transform reads them when it takes the decimals.
    pBinding->setUnits(m_bPercent ? QStringLiteral("pct") : QString());
    pBinding->setFractionDigits(m_bPercent ? 0 : 1);
    refresh();
}

void WSlider::editRotation(const QVariant &value)
{
    m_fRotation = float(value.toInt());
    layoutCompanions();
    setWidgetProperty("rotation", m_fRotation);
}

// Turns the control about its frame's centre: the frame swaps its sides and
// the fader, value text and caption take their places for the orientation.
// They are placed by the fractions they are given, as every later resize
// places them, so that a fader sized before its turn is drawn as one sized
// after it, and as it is once saved and opened again.
void WSlider::layoutCompanions()
{
    if (!m_pControl)
        return;
    WWidget *pLabel = m_pControl->findWidget(QStringLiteral("label"));
    WWidget *pFader = m_pControl->findWidget(QStringLiteral("slider"));
    WWidget *pText = m_pControl->findWidget(QStringLiteral("textedit"));
    WWidget *pFrame = m_pControl->findWidget(QStringLiteral("frame"));
    if (!pLabel || !pFader || !pText || !pFrame)
        return;
    const QRectF frame = pFrame->widgetRect();
    const qreal nx = frame.x() + frame.width() / 2 - frame.height() / 2;
    const qreal ny = frame.y() + frame.height() / 2 - frame.width() / 2;
    const qreal sw = pFader->widgetRect().width();
    const qreal sh = pFader->widgetRect().height();
    const qreal tw = pText->widgetRect().width();
    const qreal th = pText->widgetRect().height();
    const qreal lw = pLabel->widgetRect().width();
    const qreal lh = pLabel->widgetRect().height();
    QRectF turned;
    if (m_fRotation != 0.0f) {
        turned = QRectF(nx, ny + lh - sw, tw + sh, 1.2 * (lh + sw));
        m_pControl->setHorizontal(true);
        pFader->setFractions(0, 0.5, 0.9, 0.5);
        pText->setFractions(0.9, 0.476, 0.1, 0.465);
        pLabel->setFractions(0.4, 0, 0.2, 0.5);
    } else {
        turned = QRectF(nx, ny, qMax(lw, qMax(tw, sh)), lh + th + 1.07 * sw);
        m_pControl->setHorizontal(false);
        pFader->setFractions(0.25, 0.16, 0.5, 0.8);
        pText->setFractions(0.1, 0.08, 0.8, 0.08);
        pLabel->setFractions(0, 0, 1, 0.08);
    }
    pFrame->setWidgetRect(turned);
    for (WWidget *pCompanion : {pFader, pText, pLabel})
        pCompanion->fitToRect(turned);
}
