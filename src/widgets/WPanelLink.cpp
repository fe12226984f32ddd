/*
 * A label that also holds the path of a control it jumps to when clicked, and that can show an
 * image and a button look in place of its text. processElement reads the link's own elements and
 * hands every other name to the label's shared reading. save writes the text, path, image, modes,
 * border, bounds flag, faces and scale, but not alignment, colour, rotation or switches. The text
 * goes to the item's "text" property, not the label's "caption". A bound transform's reply runs
 * updateFromTransform.
 */
#include "widgets/WPanelLink.h"

#include "model/CControl.h"
#include "model/MModel.h"
#include "transforms/TTransform.h"
#include "utility/UArchive.h"
#include "utility/UNumbers.h"
#include "xml/XmlWriter.h"

#include <QUrl>

WPanelLink::WPanelLink(QQuickItem *pParent)
    : WLabel(pParent)
    , m_nKeepImageInBounds(0)
{
    // One shot at JumpDelay, so each run of the timer ends in at most one jump.
    m_jumpTimer.setInterval(JumpDelay);
    m_jumpTimer.setSingleShot(true);
    connect(&m_jumpTimer, &QTimer::timeout, this, &WPanelLink::onJumpTimerTimeout);
}

WPanelLink::~WPanelLink() = default;

void WPanelLink::initWidget(QObject *)
{
}

void WPanelLink::destroy()
{
}

void WPanelLink::setCanvasItem(QQuickItem *)
{
}

void WPanelLink::updateFromTransform()
{
}

void WPanelLink::setTransform(TTransform *pTransform)
{
    WWidget::setTransform(pTransform);
    // UniqueConnection keeps one connection when the same transform is set again.
    if (pTransform)
        connect(pTransform, &TTransform::replyValueReady, this, &WPanelLink::updateFromTransform,
                Qt::UniqueConnection);
}

bool WPanelLink::hasTitle() const
{
    return true;
}

DPropDialog *WPanelLink::createPropertiesDialog(QWidget *pParent)
{
    return WWidget::createPropertiesDialog(pParent);
}

// ---------------------------------------------------------------- target and jump

void WPanelLink::setLinkTarget(CControl *pTarget)
{
    // A null target leaves the path and text as they were.
    if (!pTarget)
        return;
    // The path is taken from the target's root, and the target's name becomes the label text.
    m_sLinkPath = pTarget->root()->path(pTarget);
    setLabelText(pTarget->name());
}

// Clicks while the timer runs restart it, so a double tap jumps once.
void WPanelLink::selectPanel()
{
    m_jumpTimer.start();
}

void WPanelLink::onJumpTimerTimeout()
{
    // With no model the click does nothing; the path is followed as stored, even when empty.
    if (MModel *pModel = model())
        pModel->followLink(m_sLinkPath);
}

// The link's item draws its text through its own fitted Text.
void WPanelLink::showText(const QString &text)
{
    setWidgetProperty("text", text);
}

void WPanelLink::replaceLinkPrefix(const QString &oldPrefix, const QString &newPrefix)
{
    followRenamedPath(m_sLinkPath, oldPrefix, newPrefix);
}

// ---------------------------------------------------------------- image

// A file the open archive holds is shown from its extracted copy.
void WPanelLink::applyImage(const QString &path)
{
    // An empty path leaves the image shown before.
    if (!m_pWidget || path.isEmpty())
        return;
    QString url = path;
    UArchive::instance()->fileUrl(url);
    setWidgetProperty("imagePath", url);
}

QString WPanelLink::imageModeName() const
{
    return widgetProperty("imageValid").toBool() ? tr("Image") : tr("Text");
}

QString WPanelLink::buttonModeName() const
{
    return widgetProperty("buttonMode").toBool() ? tr("Button") : tr("Blank");
}

// ---------------------------------------------------------------- settings

bool WPanelLink::processElement(const QString &name, const QString &text)
{
    if (name == QLatin1String("keepImageInBounds")) {
        // The number is kept for save, which writes 1 for any nonzero value; the item property is
        // set true even when the number is 0.
        m_nKeepImageInBounds = UNumbers::toInt(text);
        setWidgetProperty("keepImageInBounds", true);
    } else if (name == QLatin1String("path")) {
        m_sLinkPath = text;
    } else if (name == QLatin1String("imagepath")) {
        applyImage(text);
    } else if (name == QLatin1String("imagevalid")) {
        // The mode names are compared as translated by tr, the way imageModeName and
        // buttonModeName write them, so any text other than the text-mode name means image.
        setWidgetProperty("imageValid", text != tr("Text"));
    } else if (name == QLatin1String("buttonmode")) {
        setWidgetProperty("buttonMode", text == tr("Button"));
    } else if (name == QLatin1String("hasBorder")) {
        // Any nonzero number turns the border on.
        setWidgetProperty("hasBorder", UNumbers::toInt(text) != 0);
    } else {
        return processLabelElement(name, text);
    }
    return true;
}

bool WPanelLink::save(XmlWriter *pWriter)
{
    if (!saveStart(pWriter))
        return false;
    pWriter->writeTextElement(QStringLiteral("text"), plainText());
    pWriter->writeTextElement(QStringLiteral("path"), m_sLinkPath);
    const QString imagePath = widgetProperty("imagePath").toString();
    // A non-empty local file behind the image path is passed to archiveFilePath under "image",
    // ahead of the path element.
    const QString imageFile = localImageFile(imagePath);
    if (!imageFile.isEmpty())
        pWriter->archiveFilePath(imageFile, QStringLiteral("image"));
    pWriter->writeTextElement(QStringLiteral("imagepath"), imagePath);
    pWriter->writeTextElement(QStringLiteral("imagevalid"), imageModeName());
    pWriter->writeTextElement(QStringLiteral("buttonmode"), buttonModeName());
    pWriter->writeIntElement(QStringLiteral("hasBorder"), widgetProperty("hasBorder").toBool() ? 1 : 0);
    if (m_nKeepImageInBounds != 0)
        pWriter->writeIntElement(QStringLiteral("keepImageInBounds"), 1);
    writeFaces(pWriter);
    writeScale(pWriter);
    pWriter->writeEndElement(m_sType);
    return true;
}

// ---------------------------------------------------------------- property ids

QVariant WPanelLink::propertyValue(WidgetPropertyId::Type id) const
{
    switch (id) {
    case WidgetPropertyId::ButtonMode:
        // The ButtonMode id reads the image or text mode, and LinkButtonMode the button or blank
        // mode; without an item both read empty.
        return m_pWidget ? imageModeName() : QString();
    case WidgetPropertyId::Image:
        return m_pWidget ? widgetProperty("imagePath").toString() : QString();
    case WidgetPropertyId::LinkButtonMode:
        return m_pWidget ? buttonModeName() : QString();
    case WidgetPropertyId::LinkPath:
        return m_sLinkPath;
    default:
        // The label's alignment and scale are not a link's.
        return WWidget::propertyValue(id);
    }
}

void WPanelLink::setPropertyValue(WidgetPropertyId::Type id, const QVariant &value)
{
    switch (id) {
    case WidgetPropertyId::ButtonMode:
        if (m_pWidget)
            setWidgetProperty("imageValid", value.toString() != tr("Text"));
        break;
    case WidgetPropertyId::Image:
        // An empty value leaves the image; any other value goes through localFileUrl before
        // applyImage.
        if (!value.toString().isEmpty())
            applyImage(localFileUrl(value.toString()));
        break;
    case WidgetPropertyId::LinkButtonMode:
        if (m_pWidget)
            setWidgetProperty("buttonMode", value.toString() == tr("Button"));
        break;
    case WidgetPropertyId::LinkPath:
        m_sLinkPath = value.toString();
        break;
    case WidgetPropertyId::Text:
        // setLabelText reaches this class's showText, so the text lands in the item's "text"
        // property.
        setLabelText(value.toString());
        break;
    default:
        WWidget::setPropertyValue(id, value);
        break;
    }
}
