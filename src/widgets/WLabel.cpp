/*
 * Keeps a label's typed text and hands it, with alignment, colour, faces, rotation, scale and
 * switches, to the QML item as widget properties. processLabelElement sends each element read to
 * an apply method, and optional settings also set a bit in m_nMarkers, which save checks before
 * writing them. Faces are HTML wrappers added around the stored text; plainText takes the recorded
 * ones off for saving and for following a renamed node. setNode connects the node's reload rename
 * to onLabelChangedByReload, and unbindNode drops that connection.
 */
#include "widgets/WLabel.h"

#include "hardware/HNode.h"
#include "model/CControl.h"
#include "utility/LogCategories.h"
#include "utility/UNumbers.h"
#include "widgets/WTextFit.h"
#include "xml/XmlWriter.h"

#include <QDebug>

namespace {

// The mark that replaceLabelMark swaps, at each occurrence, for a name taken from the control's
// node.
const char *const LabelMark = "*LABEL*";

struct Face
{
    quint32 marker;
    const char *name;
    const char *open;
    const char *close;
};

// Each entry links a marker bit, the name read and written in a face element, and the tags that
// wrap the text.
const Face Faces[] = {{WLabel::MarkBold, "bold", "<b>", "</b>"},
                      {WLabel::MarkItalic, "italic", "<i>", "</i>"},
                      {WLabel::MarkUnderline, "underline", "<u>", "</u>"}};

} // namespace

WLabel::WLabel(QQuickItem *pParent)
    : WWidget(pParent)
    , m_nMarkers(0)
{
}

WLabel::~WLabel() = default;

void WLabel::initWidget(QObject *)
{
}

void WLabel::destroy()
{
}

void WLabel::setCanvasItem(QQuickItem *)
{
}

void WLabel::properties()
{
}

void WLabel::redraw(QQuickItem *pParent)
{
    if (!pParent) {
        qCDebug(lcWidgets) << "No parent lebel for WLabel";
        return;
    }
    pParent->update();
}

DPropDialog *WLabel::createPropertiesDialog(QWidget *pParent)
{
    return WWidget::createPropertiesDialog(pParent);
}

// A text that holds no markup is drawn as plain text, which is elided where
// it does not fit; one that does, as rich text. The format goes first: a text
// set in the old format would be laid out in it once, and a Text laid out
// as plain text keeps its elided state when it turns rich.
void WLabel::setLabelText(const QString &text)
{
    m_sText = text;
    setWidgetProperty("textFormat", int(WTextFit::holdsMarkup(text) ? Qt::RichText : Qt::PlainText));
    showText(text);
}

// The label draws it itself, or gives it to the fitted Text of a fader's caption.
void WLabel::showText(const QString &text)
{
    setWidgetProperty("caption", text);
}

// ---------------------------------------------------------------- node

void WLabel::setNode(HNode *pNode)
{
    // The connection to the node held so far goes before the base class takes the new one;
    // UniqueConnection keeps a single connection when the same node is set again.
    unbindNode();
    WWidget::setNode(pNode);
    if (pNode)
        connect(pNode, &HNode::labelChangedByReload, this, &WLabel::onLabelChangedByReload, Qt::UniqueConnection);
}

void WLabel::unbindNode()
{
    if (m_pNode)
        disconnect(m_pNode, &HNode::labelChangedByReload, this, &WLabel::onLabelChangedByReload);
}

// A text that is the old label, or begins with it, follows the new one.
void WLabel::onLabelChangedByReload(const QString &oldLabel, const QString &newLabel)
{
    // Works on the text without faces. With old label "Gain" and new "Vol", a text "Gain L"
    // becomes "Vol L". The empty check matters because every text starts with an empty string.
    const QString plain = plainText();
    if (plain == oldLabel)
        setLabelText(newLabel);
    else if (!oldLabel.isEmpty() && plain.startsWith(oldLabel))
        setLabelText(newLabel + plain.mid(oldLabel.size()));
}

// ---------------------------------------------------------------- text and faces

// Takes off, outermost first, each wrapper of a recorded face once; any other
// markup, and every "<" or ">" of the text itself, stays.
QString WLabel::plainText() const
{
    QString plain = text();
    // Only face bits count; the other markers never strip anything.
    quint32 pending = m_nMarkers & (MarkBold | MarkItalic | MarkUnderline);
    bool stripped = true;
    // Passes repeat while one takes a wrapper off, so wrappers nested in any order come off.
    // "<u><b>x</b></u>" with bold and underline marked loses "<u>" in the first pass and "<b>" in
    // the second.
    while (pending && stripped) {
        stripped = false;
        for (const Face &face : Faces) {
            const QLatin1String open(face.open);
            const QLatin1String close(face.close);
            // The size check keeps an opening and a closing tag from overlapping on a short text.
            if (!(pending & face.marker) || plain.size() < open.size() + close.size()
                || !plain.startsWith(open) || !plain.endsWith(close))
                continue;
            plain = plain.mid(open.size(), plain.size() - open.size() - close.size());
            pending &= ~face.marker;
            stripped = true;
        }
    }
    return plain;
}

void WLabel::applyFace(const QString &face)
{
    // Without an item nothing is wrapped and no marker is set.
    if (!m_pWidget)
        return;
    for (const Face &entry : Faces) {
        if (face == QLatin1String(entry.name)) {
            // The new wrapper goes outermost, around whatever wrappers are already there.
            setLabelText(QLatin1String(entry.open) + text() + QLatin1String(entry.close));
            m_nMarkers |= entry.marker;
            return;
        }
    }
}

void WLabel::writeFaces(XmlWriter *pWriter) const
{
    if (isMarked(MarkBold))
        pWriter->writeTextElement(QStringLiteral("face"), QStringLiteral("bold"));
    else if (isMarked(MarkItalic))
        pWriter->writeTextElement(QStringLiteral("face"), QStringLiteral("italic"));
    if (isMarked(MarkUnderline))
        pWriter->writeTextElement(QStringLiteral("face"), QStringLiteral("underline"));
}

QString WLabel::replaceLabelMark(const QString &text) const
{
    // Without a control the mark is left in the text.
    if (!m_pControl) {
        qCDebug(lcWidgets) << "Null parent found when processing WLabel";
        return text;
    }
    QString replacement = m_pControl->nodeName();
    const QStringList parts = replacement.split(QLatin1Char('-'));
    // Only for a control named "Room Name" whose node name holds exactly one '-': node "A-B" gives
    // "[B".
    if (parts.size() == 2 && m_pControl->name() == QLatin1String("Room Name"))
        replacement = QLatin1Char('[') + parts.at(1);
    return QString(text).replace(QLatin1String(LabelMark), replacement);
}

// ---------------------------------------------------------------- alignment and scale

void WLabel::applyAlignment(const QString &text)
{
    if (!m_pWidget)
        return;
    // Any text but "center" or "right", in any case and including empty, gives left.
    int alignment = AlignLeft;
    if (text.compare(QLatin1String("center"), Qt::CaseInsensitive) == 0)
        alignment = AlignCenter;
    else if (text.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0)
        alignment = AlignRight;
    setWidgetProperty("horizontalAlignment", alignment);
}

QString WLabel::alignmentName() const
{
    // A missing property reads as 0 and so names left.
    const int alignment = widgetProperty("horizontalAlignment").toInt();
    if (alignment == AlignCenter)
        return QStringLiteral("center");
    if (alignment == AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}

void WLabel::applyScale(const QString &text)
{
    setWidgetProperty("textScale", UNumbers::finiteFloat(text));
}

// The shortest general form, always with a decimal point ("2.0", "1.25").
QString WLabel::scaleText() const
{
    if (!m_pWidget)
        return QString();
    QString text = QString::number(widgetProperty("textScale").toDouble(), 'g', 6);
    // 2 prints as "2" and gets ".0"; 1.25 is kept as it is; an exponent form such as "1e+07" is
    // left without a point.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QLatin1String(".0");
    return text;
}

void WLabel::writeScale(XmlWriter *pWriter) const
{
    if (isMarked(MarkScale))
        pWriter->writeTextElement(QStringLiteral("scale"), scaleText());
}

void WLabel::applySwitch(const QString &name, const QString &text)
{
    // Only the exact text "true" turns a switch on.
    const bool on = text == QLatin1String("true");
    if (name == QLatin1String("edit")) {
        setWidgetProperty("enableEdit", on);
        m_nMarkers |= MarkEdit;
    } else if (name == QLatin1String("select")) {
        setWidgetProperty("selEnable", on);
        m_nMarkers |= MarkSelect;
    } else {
        setWidgetProperty("autoSize", on);
        m_nMarkers |= MarkAutosize;
    }
}

// ---------------------------------------------------------------- settings

bool WLabel::processElement(const QString &name, const QString &text)
{
    return processLabelElement(name, text);
}

bool WLabel::processLabelElement(const QString &name, const QString &text)
{
    if (!m_pWidget)
        return false;
    // The shared rect and fract readers come first, and a name one of them takes is not looked at
    // below.
    if (processRect(name, text) || processFract(name, text))
        return true;
    if (name == QLatin1String("text")) {
        setLabelText(replaceLabelMark(text));
    } else if (name == QLatin1String("align")) {
        applyAlignment(text);
    } else if (name == QLatin1String("face")) {
        applyFace(text);
    } else if (name == QLatin1String("color")) {
        setColorProperty("textColor", text);
    } else if (name == QLatin1String("rotation")) {
        // The marker is set before the number is read, so a rotation element, once given, is
        // always written back.
        m_nMarkers |= MarkRotation;
        setWidgetProperty("rotation", UNumbers::finiteFloat(text));
    } else if (name == QLatin1String("scale")) {
        m_nMarkers |= MarkScale;
        applyScale(text);
    } else if (name == QLatin1String("edit") || name == QLatin1String("select")
               || name == QLatin1String("autosize")) {
        applySwitch(name, text);
    } else {
        // An unknown name is logged and refused, so the caller sees false.
        qCDebug(lcWidgets).noquote() << "Unexpected value for WLabel attribute name: " + name;
        return false;
    }
    return true;
}

bool WLabel::save(XmlWriter *pWriter)
{
    if (!saveStart(pWriter))
        return false;
    // The text is saved without faces, which go in their own elements and wrap it again when read.
    pWriter->writeTextElement(QStringLiteral("text"), plainText());
    pWriter->writeTextElement(QStringLiteral("align"), alignmentName());
    pWriter->writeTextElement(QStringLiteral("color"), colorPropertyName("textColor"));
    writeFaces(pWriter);
    if (isMarked(MarkRotation))
        pWriter->writeTextElement(QStringLiteral("rotation"),
                                  QString::number(widgetProperty("rotation").toDouble(), 'g', 6));
    writeScale(pWriter);
    if (isMarked(MarkEdit))
        pWriter->writeTextElement(QStringLiteral("edit"), widgetProperty("enableEdit").toBool() ? "true" : "false");
    if (isMarked(MarkSelect))
        pWriter->writeTextElement(QStringLiteral("select"), widgetProperty("selEnable").toBool() ? "true" : "false");
    if (isMarked(MarkAutosize))
        pWriter->writeTextElement(QStringLiteral("autosize"), widgetProperty("autoSize").toBool() ? "true" : "false");
    pWriter->writeEndElement(m_sType);
    return true;
}

// ---------------------------------------------------------------- property ids

QVariant WLabel::propertyValue(WidgetPropertyId::Type id) const
{
    switch (id) {
    case WidgetPropertyId::Align: {
        const QString name = alignmentName();
        // The page shows alignment with a capital letter; applyAlignment compares without case, so
        // setPropertyValue takes these names back.
        if (name == QLatin1String("center"))
            return QStringLiteral("Center");
        if (name == QLatin1String("right"))
            return QStringLiteral("Right");
        return QStringLiteral("Left");
    }
    case WidgetPropertyId::Scale:
        return scaleText();
    default:
        return WWidget::propertyValue(id);
    }
}

void WLabel::setPropertyValue(WidgetPropertyId::Type id, const QVariant &value)
{
    switch (id) {
    case WidgetPropertyId::Align:
        applyAlignment(value.toString());
        break;
    case WidgetPropertyId::Scale:
        // An edited scale is marked so that save writes it.
        m_nMarkers |= MarkScale;
        applyScale(value.toString());
        break;
    case WidgetPropertyId::Text:
        setLabelText(value.toString());
        break;
    default:
        WWidget::setPropertyValue(id, value);
        break;
    }
}
