/*
 * Holds one control's binding attributes as read from a project or template file and writes them
 * back out. setAttribute receives the attributes one at a time and converts each text with a
 * fallback rather than failing. The element name passed with the first call decides whether
 * writeXml later writes a "list" or a "range" element. Channel label and card pin can be resolved
 * through the owning control's node, and the fraction digits and link through its transform and
 * document root, so these lookups give nothing until setOwner has been called.
 */
#include "model/CAttributes.h"

#include "hardware/HNode.h"
#include "model/CControl.h"
#include "transforms/TTransform.h"
#include "utility/UNumbers.h"
#include "xml/XmlWriter.h"

namespace {

// Parses in base 10; empty, non-numeric or out-of-range text such as "12abc" gives 0 rather than
// an error.
qint32 toInt32(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// Non-zero decimal that fits 32 bits unsigned.
bool toFlag(const QString &text)
{
    bool ok = false;
    const uint value = text.toUInt(&ok, 10);
    return ok && value != 0;
}

} // namespace

// A card pin of -1 and a minLimit of -40 are what gets written back for a record whose file never
// set them; editing starts enabled.
CAttributes::CAttributes()
    : m_nIndex1(0)
    , m_nIndex2(0)
    , m_uLink(0)
    , m_fMinimum(0.0f)
    , m_fMinLimit(-40.0f)
    , m_fMaximum(0.0f)
    , m_fMaxLimit(0.0f)
    , m_fStep(0.0f)
    , m_nFractionDigits(0)
    , m_uField(0)
    , m_uStruct(0)
    , m_nCardPin(-1)
    , m_bEnableEdit(true)
    , m_pOwner(nullptr)
    , m_bSetAction(false)
    , m_bResetAction(false)
    , m_bDoNotPoll(false)
    , m_bTemplateRange(false)
{
}

CAttributes::~CAttributes() = default;

// Only a lowercase "0x" prefix switches to base 16: "0x1F" and "31" both give 31, while "0X1F",
// "-1" or "" fail, give 0 and set *ok to false. ok may be null.
quint32 CAttributes::parseNumber(const QString &text, bool *ok)
{
    bool parsed = false;
    quint32 value = 0;
    if (text.startsWith(QLatin1String("0x")))
        value = text.mid(2).toUInt(&parsed, 16);
    else
        value = text.toUInt(&parsed, 10);
    if (ok)
        *ok = parsed;
    return parsed ? value : 0;
}

// Names are matched exactly, case included. Numbers go through parseNumber, toInt32 or
// UNumbers::finiteFloat, so a bad value never rejects the record. The element argument matters
// only on the first call.
bool CAttributes::setAttribute(const QString &element, const QString &name, const QString &value)
{
    // The first attribute decides whether the record is a list or a range.
    if (m_sAttributeType.isEmpty())
        m_sAttributeType = element;

    // channelLabel and cardPin read m_nIndex1 when they fall back to the node, so index1 must
    // already be stored for them to pick the intended channel.
    if (name == QLatin1String("index1"))
        m_nIndex1 = toInt32(value);
    else if (name == QLatin1String("index2"))
        m_nIndex2 = toInt32(value);
    else if (name == QLatin1String("link"))
        m_uLink = parseNumber(value);
    else if (name == QLatin1String("set"))
        m_sSet = value;
    else if (name == QLatin1String("format"))
        m_sFormat = value;
    else if (name == QLatin1String("units"))
        m_sUnits = value;
    else if (name == QLatin1String("minimum"))
        m_fMinimum = UNumbers::finiteFloat(value);
    else if (name == QLatin1String("maximum"))
        m_fMaximum = UNumbers::finiteFloat(value);
    else if (name == QLatin1String("step"))
        m_fStep = UNumbers::finiteFloat(value);
    else if (name == QLatin1String("transform"))
        m_sTransform = value;
    else if (name == QLatin1String("field"))
        m_uField = parseNumber(value);
    else if (name == QLatin1String("struct"))
        m_uStruct = parseNumber(value);
    else if (name == QLatin1String("minLimit"))
        m_fMinLimit = UNumbers::finiteFloat(value);
    else if (name == QLatin1String("maxLimit"))
        m_fMaxLimit = UNumbers::finiteFloat(value);
    else if (name == QLatin1String("enableEdit"))
        m_bEnableEdit = toFlag(value);
    else if (name == QLatin1String("channelLabel"))
        setChannelLabel(value);
    else if (name == QLatin1String("cardPin"))
        setCardPin(value);
    else if (name == QLatin1String("callType"))
        m_sCallType = value;
    else if (name == QLatin1String("action")) {
        // Neither flag is ever cleared.
        if (value == QLatin1String("SET"))
            m_bSetAction = true;
        else if (value == QLatin1String("RESET"))
            m_bResetAction = true;
    } else if (name == QLatin1String("doNotPoll"))
        m_bDoNotPoll = toFlag(value);
    return true;
}

void CAttributes::setChannelLabel(const QString &text)
{
    // Two or more characters are taken as they are. Otherwise, with index1 = 3, the node is asked
    // for channel 2; with no owner the label keeps its former value.
    if (text.size() > 1) {
        m_sChannelLabel = text;
        return;
    }
    if (HNode *node = ownerNode())
        m_sChannelLabel = node->channelLabel(m_nIndex1 - 1);
}

void CAttributes::setCardPin(const QString &text)
{
    // Unreadable text parses to 0, which counts as a real pin here and not as the negative
    // fallback. With a negative pin and no owner, the pin keeps its former value.
    const qint32 pin = toInt32(text);
    if (pin >= 0) {
        m_nCardPin = pin;
        return;
    }
    // A negative pin stands for the node's own pin of channel index1 - 1.
    if (HNode *node = ownerNode())
        m_nCardPin = node->channelNumber(m_nIndex1 - 1);
}

void CAttributes::updateFractionDigits()
{
    // Counts every character after the first '.': in "0.00" the point is at 1 in a size of 4,
    // giving 4 - 1 - 1 = 2. A format with no point gives 0.
    const int point = m_sFormat.indexOf(QLatin1Char('.'));
    m_nFractionDigits = point < 0 ? 0 : int(m_sFormat.size() - point - 1);
}

void CAttributes::setFractionDigits(int digits)
{
    // The owner's transform is reconfigured after the store. Without an owner or a transform, only
    // the field changes.
    m_nFractionDigits = digits;
    if (TTransform *transform = ownerTransform())
        configureTransform(transform);
}

int CAttributes::setIndex1IfUnset(int index)
{
    // A non-zero return tells the caller that an index was already there and was kept.
    const int former = m_nIndex1;
    if (m_nIndex1 == 0)
        m_nIndex1 = index;
    return former;
}

int CAttributes::setIndex2(int index)
{
    const int former = m_nIndex2;
    m_nIndex2 = index;
    return former;
}

bool CAttributes::writeXml(XmlWriter *writer) const
{
    if (!writer)
        return false;
    // The type is the element name carried by the first setAttribute call; a record that never
    // received one has an empty type and writes nothing.
    if (m_sAttributeType == QLatin1String("list"))
        writeList(writer);
    else if (m_sAttributeType == QLatin1String("range"))
        writeRange(writer);
    else
        return false;
    return true;
}

void CAttributes::writeIndexes(XmlWriter *writer) const
{
    // Zero or negative indexes and a zero struct are left out, while enableEdit is always written
    // as 1 or 0.
    if (m_nIndex1 > 0)
        writer->writeIntElement(QStringLiteral("index1"), m_nIndex1);
    if (m_nIndex2 > 0)
        writer->writeIntElement(QStringLiteral("index2"), m_nIndex2);
    if (m_uStruct != 0)
        writer->writeUIntElement(QStringLiteral("struct"), m_uStruct);
    writer->writeIntElement(QStringLiteral("enableEdit"), m_bEnableEdit ? 1 : 0);
}

void CAttributes::writeList(XmlWriter *writer) const
{
    const QString element = QStringLiteral("list");
    writer->writeStartElement(element);
    writeIndexes(writer);
    // set, format and transform are written even when empty. When both action flags are set the
    // action is SET, because SET is checked first.
    writer->writeTextElement(QStringLiteral("set"), m_sSet);
    writer->writeTextElement(QStringLiteral("format"), m_sFormat);
    writer->writeTextElement(QStringLiteral("transform"), m_sTransform);
    if (!m_sChannelLabel.isEmpty())
        writer->writeTextElement(QStringLiteral("channelLabel"), m_sChannelLabel);
    // cardPin is always written, -1 included, so a record read back keeps the same pin.
    writer->writeIntElement(QStringLiteral("cardPin"), m_nCardPin);
    if (m_bSetAction)
        writer->writeTextElement(QStringLiteral("action"), QStringLiteral("SET"));
    else if (m_bResetAction)
        writer->writeTextElement(QStringLiteral("action"), QStringLiteral("RESET"));
    if (m_bDoNotPoll)
        writer->writeIntElement(QStringLiteral("doNotPoll"), 1);
    writer->writeEndElement(element);
}

void CAttributes::writeRange(XmlWriter *writer) const
{
    const QString element = QStringLiteral("range");
    writer->writeStartElement(element);
    writeIndexes(writer);
    // A range writes all five limits unconditionally, the -40 minLimit default included, but set
    // and callType only when non-empty. Neither element writes link or field.
    writer->writeFloatElement(QStringLiteral("minimum"), m_fMinimum);
    writer->writeFloatElement(QStringLiteral("minLimit"), m_fMinLimit);
    writer->writeFloatElement(QStringLiteral("maximum"), m_fMaximum);
    writer->writeFloatElement(QStringLiteral("maxLimit"), m_fMaxLimit);
    writer->writeFloatElement(QStringLiteral("step"), m_fStep);
    writer->writeTextElement(QStringLiteral("units"), m_sUnits);
    writer->writeTextElement(QStringLiteral("format"), m_sFormat);
    writer->writeTextElement(QStringLiteral("transform"), m_sTransform);
    if (!m_sChannelLabel.isEmpty())
        writer->writeTextElement(QStringLiteral("channelLabel"), m_sChannelLabel);
    writer->writeIntElement(QStringLiteral("cardPin"), m_nCardPin);
    if (!m_sSet.isEmpty())
        writer->writeTextElement(QStringLiteral("set"), m_sSet);
    if (!m_sCallType.isEmpty())
        writer->writeTextElement(QStringLiteral("callType"), m_sCallType);
    writer->writeEndElement(element);
}

// ---- Lookups through the owning control.

HNode *CAttributes::ownerNode() const
{
    // Both lookups return null until setOwner has run.
    return m_pOwner ? m_pOwner->node() : nullptr;
}

TTransform *CAttributes::ownerTransform() const
{
    return m_pOwner ? m_pOwner->transform() : nullptr;
}

void CAttributes::configureTransform(TTransform *transform)
{
    transform->configure();
}

// The transform of the element, anywhere in the owner's document, whose id is "link".
TTransform *CAttributes::linkedTransform() const
{
    // A link of 0 means no link. Otherwise the search starts at the owner's root so that it covers
    // the whole document, and an id that matches nothing gives null.
    if (!m_pOwner || m_uLink == 0)
        return nullptr;
    CControl *linked = m_pOwner->root()->findById(qint32(m_uLink));
    return linked ? linked->transform() : nullptr;
}
