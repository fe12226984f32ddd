/*
 * Gives every canvas widget the behaviour it shares: binding a QML item to its control, node,
 * transform and protocol, and reading and writing that item's properties by name. Most virtual
 * hooks here do nothing and are for the kinds to fill in. A widget's place is kept twice, as the
 * item's rectangle and as four fractions of its control's rectangle, which fitToRect and
 * refitToRect lay the item out from; written places are rounded as the project file keeps them. It
 * also makes the selection overlay over the item and reads and writes the XML elements every kind
 * has.
 */
#include "widgets/WWidget.h"

#include "commands/BToolSelectCommand.h"
#include "dialogs/DMessageBox.h"
#include "dialogs/DPropPageFactory.h"
#include "hardware/HNode.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "protocols/PProtocol.h"
#include "transforms/TTransform.h"
#include "utility/LogCategories.h"
#include "utility/UNumbers.h"
#include "widgets/WSelectionOverlay.h"
#include "xml/XmlWriter.h"

#include <QColor>
#include <QDebug>
#include <QQuickItem>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// Made in the model's QML engine with the widget's item as parent; setSelected needs its root
// object to be a WSelectionOverlay.
const char *const SelectionOverlayUrl = "qrc:/qmlcontrol/QmlSelect.qml";

} // namespace

// The fractions start as the whole control's rectangle, so fitToRect gives the item the control's
// box until they are set.
WWidget::WWidget(QQuickItem *pParent)
    : QQuickItem(pParent)
    , m_dXFract(0.0)
    , m_dYFract(0.0)
    , m_dWidthFract(1.0)
    , m_dHeightFract(1.0)
    , m_nId(0)
    , m_nLink(0)
    , m_bUpdating(false)
    , m_bOutputEnabled(true)
{
}

WWidget::~WWidget()
{
    // Schedules for deletion any overlay that setSelected made.
    clearSelection();
}

// ---------------------------------------------------------------- slots

void WWidget::outputValue(int value)
{
    // Outgoing values are only logged here.
    qCDebug(lcWidgets) << "" << value;
}

void WWidget::outputChecked(bool state)
{
    qCDebug(lcWidgets) << "" << (state ? "true" : "false");
}

void WWidget::outputCurrentIndex(int index)
{
    qCDebug(lcWidgets) << "" << index;
}

void WWidget::outputCurrentText(const QString &text)
{
    qCDebug(lcWidgets) << "" << text;
}

void WWidget::onTextChanged()
{
    qCDebug(lcWidgets) << "";
}

QString WWidget::getToolTip(bool hover)
{
    // Only a hover asks for a tip, and only a widget bound to a control has one: its control's
    // title.
    if (!hover || !m_pControl)
        return QString();
    return m_pControl->title();
}

void WWidget::onOnlineStateChanged(bool)
{
}

void WWidget::select(int keys)
{
    // Without a control and a model, the select tool has nothing to act on.
    if (m_pControl && model())
        runSelectTool(keys);
}

void WWidget::runSelectTool(int keys)
{
    // The model's select tool takes the modifier keys, then the control, then runs; a model
    // without one ignores the press.
    BToolSelectCommand *pTool = model()->selectTool();
    if (!pTool)
        return;
    pTool->setModifiers(keys);
    pTool->select(m_pControl);
    pTool->run(0);
}

// ---------------------------------------------------------------- hooks with empty defaults

void WWidget::initWidget(QObject *)
{
}

void WWidget::destroy()
{
}

void WWidget::setupFromParameter(CAttributes *)
{
}

void WWidget::refresh()
{
}

void WWidget::setCanvasItem(QQuickItem *)
{
}

void WWidget::reshape(const QPointF &, int, int)
{
}

void WWidget::updateFromTransform()
{
}

bool WWidget::canAcceptDrop(HNode *, const QString &)
{
    return false;
}

void WWidget::setLabelText(const QString &)
{
}

void WWidget::setChildControl(CControl *)
{
}

CControl *WWidget::childControl() const
{
    return nullptr;
}

void WWidget::setLinkTarget(CControl *)
{
}

void WWidget::executeCommand(const QString &)
{
}

bool WWidget::hasAttributes() const
{
    return false;
}

void WWidget::storeAttributes(CAttributes *)
{
    // The base kind has no attribute page, so a store shows a warning and saves nothing.
    DMessageBox::warning(nullptr, QObject::tr("Warning"), QObject::tr("No properties for this control."));
}

bool WWidget::hasTitle() const
{
    return true;
}

// Each kind's page is a row of the page table.
DPropDialog *WWidget::createPropertiesDialog(QWidget *pParent)
{
    return DPropPageFactory::createPage(this, pParent);
}

void WWidget::replaceLinkPrefix(const QString &, const QString &)
{
}

QString WWidget::localImageFile(const QString &path)
{
    // Gives a path that can be read as a local file: a file URL becomes its path; another scheme,
    // a resource path starting with ':', or one containing '../' gives an empty string; any other
    // path is returned as it is.
    const QUrl url(path);
    if (url.isLocalFile())
        return url.toLocalFile();
    if (!url.scheme().isEmpty() || path.startsWith(QLatin1Char(':')) || path.contains(QLatin1String("../")))
        return QString();
    return path;
}

bool WWidget::followRenamedPath(QString &path, const QString &oldPrefix, const QString &newPrefix)
{
    // Paths here are separated by backslashes.
    static const QChar Separator = QLatin1Char('\\');
    // An empty prefix would match every path.
    if (oldPrefix.isEmpty() || !path.startsWith(oldPrefix))
        return false;
    const QString rest = path.mid(oldPrefix.size());
    // The prefix must end at a separator or at the path's end: with prefix a\b, the path a\bc\x is
    // not followed, while a\b\x becomes the new prefix followed by \x.
    if (!rest.isEmpty() && !rest.startsWith(Separator) && !oldPrefix.endsWith(Separator))
        return false;
    // The path is rewritten in place, and true is returned only then.
    path = newPrefix + rest;
    return true;
}

void WWidget::reloadImages()
{
}

void WWidget::dump() const
{
    // Logs the kind and the bound item's address.
    qCDebug(lcWidgets) << "WWidget" << m_sType << m_pWidget.data();
}

void WWidget::attachModel(MModel *)
{
}

void WWidget::unbindNode()
{
}

void WWidget::linkValue(WWidget *pSource)
{
    qCDebug(lcWidgets) << "" << this << pSource;
}

// ---------------------------------------------------------------- bindings

void WWidget::setWidget(QObject *pItem)
{
    m_pWidget = pItem;
}

void WWidget::setControl(CControl *pControl)
{
    m_pControl = pControl;
}

void WWidget::setNode(HNode *pNode)
{
    m_pNode = pNode;
}

void WWidget::setTransform(TTransform *pTransform)
{
    m_pTransform = pTransform;
}

void WWidget::setLinkedWidget(WWidget *pWidget)
{
    // A widget is never linked to itself: that case stores null.
    m_pLinkedWidget = pWidget != this ? pWidget : nullptr;
}

void WWidget::setProtocol(PProtocol *pProtocol)
{
    // The old protocol is disconnected first, so that after a change onOnlineStateChanged is
    // called once for each state change.
    if (m_pProtocol)
        disconnect(m_pProtocol, &PProtocol::onlineStateChanged, this, &WWidget::onOnlineStateChanged);
    m_pProtocol = pProtocol;
    if (m_pProtocol)
        connect(m_pProtocol, &PProtocol::onlineStateChanged, this, &WWidget::onOnlineStateChanged);
}

PProtocol *WWidget::protocol() const
{
    return m_pProtocol;
}

TTransform *WWidget::transform() const
{
    return m_pTransform;
}

HNode *WWidget::node() const
{
    return m_pNode;
}

CControl *WWidget::control() const
{
    return m_pControl;
}

MModel *WWidget::model() const
{
    // The model is reached through the control; without a control there is none.
    return m_pControl ? m_pControl->model() : nullptr;
}

bool WWidget::isOutputAllowed() const
{
    // Output needs the widget not to be updating, a transform and a protocol both set, and output
    // enabled.
    return !m_bUpdating && m_pTransform && m_pProtocol && m_bOutputEnabled;
}

bool WWidget::isType(const QString &type) const
{
    return m_sType == type;
}

// ---------------------------------------------------------------- QML item access

QVariant WWidget::widgetProperty(const char *name) const
{
    // Without an item the value is an invalid QVariant.
    return m_pWidget ? m_pWidget->property(name) : QVariant();
}

// A value already shown is not written again: the write would notify its
// bindings and draw a frame for nothing, on every poll reply.
void WWidget::setWidgetProperty(const char *name, const QVariant &value)
{
    if (m_pWidget && m_pWidget->property(name) != value)
        m_pWidget->setProperty(name, value);
}

// A place or size laid out here is used as the project file keeps it, six significant
// digits, so that the canvas draws after a drop or a resize what it draws once the project
// is opened again: a text a ten-thousandth of a pixel off can be drawn at another glyph
// position. Moves stay exact, so that a selection moved as one keeps its spacing.
void WWidget::setGeometryProperty(const char *name, qreal value)
{
    // Written as a float, the width the project file keeps.
    setWidgetProperty(name, float(storedGeometry(value)));
}

qreal WWidget::storedGeometry(qreal value)
{
    // The value is narrowed to float, written as the XML writer writes it and read back, so what
    // is shown is what a save and reopen give; NaN or an infinity is returned as it is.
    const float single = float(value);
    return std::isfinite(single) ? UNumbers::finiteFloat(XmlWriter::floatText(single)) : single;
}

QRectF WWidget::storedGeometry(const QRectF &rect)
{
    return QRectF(storedGeometry(rect.x()), storedGeometry(rect.y()), storedGeometry(rect.width()),
                  storedGeometry(rect.height()));
}

void WWidget::setColorProperty(const char *name, const QString &text)
{
    // QColor::fromString gives an invalid color for text it cannot read, and that is what is
    // written then.
    setWidgetProperty(name, QColor::fromString(text));
}

QString WWidget::colorPropertyName(const char *name) const
{
    // Read back as #AARRGGBB text, alpha included.
    return widgetProperty(name).value<QColor>().name(QColor::HexArgb);
}

QString WWidget::localFileUrl(const QString &text)
{
    const QUrl url(text);
    // A file URL is cut to its path and anything else is taken as a path, then both are made into
    // a file URL, so either form gives the same text.
    const QString path = url.isLocalFile() ? url.toLocalFile() : text;
    return QUrl::fromLocalFile(path).toString();
}

void WWidget::setText(const QString &text)
{
    // Goes through setWidgetProperty, so an unchanged text is not written again.
    setWidgetProperty("text", text);
}

QString WWidget::text() const
{
    return widgetProperty("text").toString();
}

void WWidget::setWidgetVisible(bool visible)
{
    setWidgetProperty("visible", visible);
}

void WWidget::setWidgetParentItem(QQuickItem *pItem)
{
    // Only an item can be given a parent item; a bound object that is not one is left as it is.
    if (auto *pItemSelf = qobject_cast<QQuickItem *>(m_pWidget.data()))
        pItemSelf->setParentItem(pItem);
}

void WWidget::setWidgetRect(const QRectF &rect)
{
    setGeometryProperty("x", rect.x());
    setGeometryProperty("y", rect.y());
    setGeometryProperty("width", rect.width());
    setGeometryProperty("height", rect.height());
}

QRectF WWidget::widgetRect() const
{
    // Without an item the rectangle is empty, at the origin.
    if (!m_pWidget)
        return QRectF(0, 0, 0, 0);
    return QRectF(m_pWidget->property("x").toReal(), m_pWidget->property("y").toReal(),
                  m_pWidget->property("width").toReal(), m_pWidget->property("height").toReal());
}

QRectF WWidget::geometry() const
{
    return widgetRect();
}

QRectF WWidget::savedGeometry() const
{
    // What save writes: here the shown rectangle.
    return geometry();
}

// ---------------------------------------------------------------- selection overlay

void WWidget::setSelected(bool selected)
{
    // Any earlier overlay is removed first, so a widget has at most one, and deselecting is this
    // step alone.
    clearSelection();
    if (!selected || !m_pWidget || !m_pControl)
        return;
    // selEnable chooses the overlay: a decorated one kept as m_pSelection, or a bare press catcher
    // kept as m_pPressCatcher.
    const bool decorated = m_pWidget->property("selEnable").toBool();
    // A kind whose QML takes its own edit-mode presses (the polygons) gets no
    // catcher: it would take the presses meant for the outline and its
    // vertices, and those in the item's box that miss the outline.
    if (!decorated && m_pWidget->property("takesEditPresses").toBool())
        return;
    MModel *pModel = model();
    // The overlay is a child of the item; a made object that is not a WSelectionOverlay is
    // deleted, and the widget stays unselected.
    QObject *pMade = pModel ? pModel->createQmlObject(QUrl(QLatin1String(SelectionOverlayUrl)), m_pWidget) : nullptr;
    auto *pOverlay = qobject_cast<WSelectionOverlay *>(pMade);
    if (!pOverlay) {
        delete pMade;
        return;
    }
    (decorated ? m_pSelection : m_pPressCatcher) = pOverlay;
    // pModel is not null here: an overlay is made only where there is a model.
    pOverlay->setBridge(pModel->qmlInterface());
    pOverlay->setDecorated(decorated);
    pOverlay->setEnabled(true);
    // A control that is a drop site is selected without editing.
    pOverlay->setEnableEdit(!m_pControl->dropSite());
    // The handle edges follow the fractions, so they are set now and again at each setFractions.
    placeHandleEdges();
    if (decorated) {
        // A decorated overlay gets the items of the control's other widgets as its companions; a
        // widget already gone, or one whose bound object is not an item, is skipped.
        QList<QQuickItem *> companions;
        for (const QPointer<WWidget> &pOther : m_pControl->widgets()) {
            if (auto *pItem = pOther && pOther != this ? qobject_cast<QQuickItem *>(pOther->widget()) : nullptr)
                companions << pItem;
        }
        pOverlay->setCompanions(companions);
    }
    // Presses on the overlay go to select, which runs the model's select tool.
    connect(pOverlay, &WSelectionOverlay::select, this, &WWidget::select);
}

// A resize by hand lays the widget out from its fractions: its edge
// follows the control's, and the pointer, only where the two are one.
void WWidget::placeHandleEdges()
{
    // An edge is the control's when its fractions sum to 1 within this tolerance: x fraction 0.25
    // and width fraction 0.75 make the right edge the control's.
    constexpr double tolerance = 0.001;
    // Both overlays are walked and a null one is skipped, so this holds whichever kind setSelected
    // made.
    for (WSelectionOverlay *pOverlay : {m_pSelection.data(), m_pPressCatcher.data()}) {
        if (pOverlay)
            pOverlay->setHandleEdges(std::abs(m_dXFract + m_dWidthFract - 1.0) < tolerance,
                                     std::abs(m_dYFract + m_dHeightFract - 1.0) < tolerance);
    }
}

void WWidget::clearSelection()
{
    // Each pointer is cleared at once, so selection() and setVis see no overlay even before the
    // deferred delete runs.
    for (QPointer<WSelectionOverlay> *pOverlay : {&m_pSelection, &m_pPressCatcher}) {
        if (*pOverlay)
            (*pOverlay)->deleteLater();
        *pOverlay = nullptr;
    }
}

QObject *WWidget::selection() const
{
    return m_pSelection;
}

void WWidget::setVis(bool vis)
{
    // With a decorated overlay the visibility goes to it; otherwise to the item's vis property,
    // written only where it differs.
    if (m_pSelection)
        m_pSelection->setVis(vis);
    else if (m_pWidget && m_pWidget->property("vis").toBool() != vis)
        m_pWidget->setProperty("vis", vis);
}

// ---------------------------------------------------------------- geometry

void WWidget::setFractions(double x, double y, double width, double height)
{
    m_dXFract = x;
    m_dYFract = y;
    m_dWidthFract = width;
    m_dHeightFract = height;
    // Laid out anew while selected (a fader turned): its handles go where its edges now are.
    placeHandleEdges();
}

bool WWidget::Placement::operator==(const Placement &other) const
{
    return rect == other.rect && z == other.z && std::equal(fractions, fractions + 4, other.fractions)
           && vertices == other.vertices;
}

WWidget::Placement WWidget::placement() const
{
    Placement placement;
    // An item is read directly; any other object through its properties by name.
    if (const auto *pItem = qobject_cast<const QQuickItem *>(m_pWidget.data())) {
        placement.rect = QRectF(pItem->x(), pItem->y(), pItem->width(), pItem->height());
        placement.z = pItem->z();
    } else {
        placement.rect = widgetRect();
        placement.z = widgetProperty("z").toReal();
    }
    placement.fractions[0] = m_dXFract;
    placement.fractions[1] = m_dYFract;
    placement.fractions[2] = m_dWidthFract;
    placement.fractions[3] = m_dHeightFract;
    return placement;
}

void WWidget::setPlacement(const Placement &placement)
{
    setFractions(placement.fractions[0], placement.fractions[1], placement.fractions[2], placement.fractions[3]);
    // The fractions are put back even without an item, so a later layout uses them.
    if (!m_pWidget)
        return;
    // Put back as it was, not laid out anew.
    setWidgetProperty("x", placement.rect.x());
    setWidgetProperty("y", placement.rect.y());
    setWidgetProperty("width", placement.rect.width());
    setWidgetProperty("height", placement.rect.height());
    // The stacking order is put back with the rectangle.
    setWidgetProperty("z", placement.z);
}

void WWidget::fitToRect(const QRectF &rect)
{
    if (!m_pWidget)
        return;
    // Each edge is the rectangle scaled by a fraction: a rectangle at x 100 and 200 wide, with x
    // fraction 0.25 and width fraction 0.5, puts the item at x 150 and 100 wide.
    setGeometryProperty("x", float(rect.x() + m_dXFract * rect.width()));
    setGeometryProperty("y", float(rect.y() + m_dYFract * rect.height()));
    setGeometryProperty("width", float(m_dWidthFract * rect.width()));
    setGeometryProperty("height", float(m_dHeightFract * rect.height()));
}

void WWidget::refitToRect(const QRectF &oldRect, const QRectF &newRect)
{
    if (!m_pWidget)
        return;
    // Only an axis whose place or size changed is laid out again; a change of height alone leaves
    // x and width as they are.
    if (newRect.width() != oldRect.width() || newRect.x() != oldRect.x()) {
        setGeometryProperty("x", float(newRect.x() + m_dXFract * newRect.width()));
        setGeometryProperty("width", float(m_dWidthFract * newRect.width()));
    }
    if (newRect.height() != oldRect.height() || newRect.y() != oldRect.y()) {
        setGeometryProperty("y", float(newRect.y() + m_dYFract * newRect.height()));
        setGeometryProperty("height", float(m_dHeightFract * newRect.height()));
    }
}

void WWidget::moveBy(const QPointF &offset)
{
    if (!m_pWidget)
        return;
    // Adds the offset to the item's current place, read back from the item.
    setWidgetProperty("x", widgetProperty("x").toReal() + offset.x());
    setWidgetProperty("y", widgetProperty("y").toReal() + offset.y());
}

void WWidget::scaleGeometry(qreal factor, bool both)
{
    // A factor that is not positive would collapse the item or divide by zero.
    if (!m_pWidget || !m_pControl || !UNumbers::isPositive(float(factor)))
        return;
    const QRectF rect = widgetRect();
    // With both, every coordinate scales by factor; without, y and height scale by factor and x
    // and width by its inverse: factor 2 doubles the height and halves the width.
    const qreal horizontal = both ? factor : 1.0 / factor;
    setGeometryProperty("y", rect.y() * factor);
    setGeometryProperty("height", rect.height() * factor);
    setGeometryProperty("x", rect.x() * horizontal);
    setGeometryProperty("width", rect.width() * horizontal);
}

qreal WWidget::controlX() const
{
    // Without a control, places and sizes read as 0.
    return m_pControl ? m_pControl->bounds().x() : 0.0;
}

qreal WWidget::controlY() const
{
    return m_pControl ? m_pControl->bounds().y() : 0.0;
}

qreal WWidget::controlWidth() const
{
    return m_pControl ? m_pControl->bounds().width() : 0.0;
}

qreal WWidget::controlHeight() const
{
    return m_pControl ? m_pControl->bounds().height() : 0.0;
}

// A typed place moves the widgets as a drag does, keeping their sizes: laid
// out again from their fractions, those of a fader laid on its side, which
// tell a little from its places, would change its texts.
void WWidget::setX(qreal x)
{
    // A NaN or infinite value is ignored.
    if (!m_pControl || !std::isfinite(x))
        return;
    // The offset from the control's current left edge moves every widget of the control by the
    // same amount.
    m_pControl->moveWidgetsBy(QPointF(x - m_pControl->bounds().x(), 0));
}

void WWidget::setY(qreal y)
{
    if (!m_pControl || !std::isfinite(y))
        return;
    m_pControl->moveWidgetsBy(QPointF(0, y - m_pControl->bounds().y()));
}

void WWidget::setWidth(qreal width)
{
    if (!m_pControl || !std::isfinite(width))
        return;
    // The control keeps its place and takes the new width; resizeControl lays it out and saves it.
    QRectF rect = m_pControl->bounds();
    rect.setWidth(width);
    resizeControl(rect);
}

void WWidget::setHeight(qreal height)
{
    if (!m_pControl || !std::isfinite(height))
        return;
    QRectF rect = m_pControl->bounds();
    rect.setHeight(height);
    resizeControl(rect);
}

void WWidget::resizeControl(const QRectF &rect)
{
    QRectF fitted = rect;
    m_pControl->fitToRect(fitted);
    // The layout is saved after the control is refitted, so what is saved is the new one.
    m_pControl->saveLayout();
}

// ---------------------------------------------------------------- common XML

bool WWidget::save(XmlWriter *pWriter)
{
    if (!pWriter)
        return false;
    // Id and link are written only where set: a zero is left out and reads back as zero.
    if (m_nId != 0)
        pWriter->writeUIntElement(QStringLiteral("id"), m_nId);
    if (m_nLink != 0)
        pWriter->writeUIntElement(QStringLiteral("link"), m_nLink);
    const QRectF rect = savedGeometry();
    pWriter->writeFloatElement(QStringLiteral("x"), float(rect.x()));
    pWriter->writeFloatElement(QStringLiteral("y"), float(rect.y()));
    pWriter->writeFloatElement(QStringLiteral("width"), float(rect.width()));
    pWriter->writeFloatElement(QStringLiteral("height"), float(rect.height()));
    // z is written as an unsigned whole number: a negative z is saved as 0, and a fraction of it
    // is dropped.
    pWriter->writeUIntElement(QStringLiteral("z"), quint32(qMax(0.0, widgetProperty("z").toDouble())));
    pWriter->writeFloatElement(QStringLiteral("xfract"), float(m_dXFract));
    pWriter->writeFloatElement(QStringLiteral("yfract"), float(m_dYFract));
    pWriter->writeFloatElement(QStringLiteral("widthfract"), float(m_dWidthFract));
    pWriter->writeFloatElement(QStringLiteral("heightfract"), float(m_dHeightFract));
    return true;
}

bool WWidget::saveStart(XmlWriter *pWriter)
{
    if (!pWriter)
        return false;
    // The element is left open for what follows it.
    pWriter->writeStartElement(m_sType);
    // Called by its qualified name, so the common elements are written even where a kind overrides
    // save.
    return WWidget::save(pWriter);
}

bool WWidget::processElement(const QString &name, const QString &text)
{
    if (!m_pWidget)
        return false;
    // Each helper returns true where it took the element; any other name is tried as the title,
    // else it is not taken.
    if (processRect(name, text) || processIdLink(name, text) || processFract(name, text))
        return true;
    if (name == QLatin1String("title")) {
        setWidgetProperty("text", text);
        return true;
    }
    return false;
}

bool WWidget::processRect(const QString &name, const QString &text)
{
    if (!m_pWidget) {
        qCWarning(lcWidgets) << "m_pWidget is not defined";
        return false;
    }
    if (name == QLatin1String("x") || name == QLatin1String("y") || name == QLatin1String("width")
        || name == QLatin1String("height")) {
        // The element's name is the property's name.
        setWidgetProperty(name.toLatin1().constData(), UNumbers::finiteFloat(text));
        return true;
    }
    if (name == QLatin1String("z")) {
        setWidgetProperty("z", UNumbers::toInt(text));
        return true;
    }
    return false;
}

bool WWidget::processIdLink(const QString &name, const QString &text)
{
    if (name == QLatin1String("id")) {
        m_nId = UNumbers::toUInt(text);
        return true;
    }
    if (name == QLatin1String("link")) {
        m_nLink = UNumbers::toUInt(text);
        return true;
    }
    return false;
}

bool WWidget::processFract(const QString &name, const QString &text)
{
    // Runs for every element that gets this far, not only fractions, marking a slider's label each
    // time.
    markSliderLabel();
    const double value = UNumbers::finiteFloat(text);
    if (name == QLatin1String("xfract")) {
        // Moves the left edge and keeps the right one.
        m_dWidthFract -= value - m_dXFract;
        m_dXFract = value;
    } else if (name == QLatin1String("yfract")) {
        m_dHeightFract -= value - m_dYFract;
        m_dYFract = value;
    } else if (name == QLatin1String("widthfract")) {
        m_dWidthFract = value;
    } else if (name == QLatin1String("heightfract")) {
        m_dHeightFract = value;
    } else {
        return false;
    }
    return true;
}

void WWidget::markSliderLabel()
{
    // Only a widget of type label on a control of type Slider gets the sliderLabel property.
    if (m_sType == QLatin1String("label") && m_pControl && m_pControl->type() == QLatin1String("Slider"))
        setWidgetProperty("sliderLabel", true);
}

// ---------------------------------------------------------------- property ids

QVariant WWidget::propertyValue(WidgetPropertyId::Type id) const
{
    switch (id) {
    case WidgetPropertyId::XPos:
        // Places and sizes are the control's, narrowed to float and cut to an int: 12.9 reads as
        // 12.
        return int(float(controlX()));
    case WidgetPropertyId::YPos:
        return int(float(controlY()));
    case WidgetPropertyId::Width:
        return int(float(controlWidth()));
    case WidgetPropertyId::Height:
        return int(float(controlHeight()));
    case WidgetPropertyId::Text:
        return text();
    case WidgetPropertyId::HasBorder:
        return widgetProperty("hasBorder");
    case WidgetPropertyId::TextColor:
        return widgetProperty("textColor");
    case WidgetPropertyId::FieldColor:
        return widgetProperty("fieldColor");
    case WidgetPropertyId::BorderWidth:
        return widgetProperty("borderWidth");
    case WidgetPropertyId::BorderColor:
        return widgetProperty("borderColor");
    default:
        // An id without a case reads as an empty string.
        return QString();
    }
}

void WWidget::setPropertyValue(WidgetPropertyId::Type id, const QVariant &value)
{
    switch (id) {
    case WidgetPropertyId::XPos:
        // These ids move or resize the whole control through setX and the rest, not this widget
        // alone.
        setX(value.toFloat());
        break;
    case WidgetPropertyId::YPos:
        setY(value.toFloat());
        break;
    case WidgetPropertyId::Width:
        setWidth(value.toFloat());
        break;
    case WidgetPropertyId::Height:
        setHeight(value.toFloat());
        break;
    case WidgetPropertyId::Text:
        // Written only where it differs from the item's text.
        setWidgetProperty("text", value.toString());
        break;
    case WidgetPropertyId::HasBorder:
        setWidgetProperty("hasBorder", value);
        break;
    case WidgetPropertyId::TextColor:
        setWidgetProperty("textColor", value);
        break;
    case WidgetPropertyId::FieldColor:
        setWidgetProperty("fieldColor", value);
        break;
    case WidgetPropertyId::BorderWidth:
        setWidgetProperty("borderWidth", value);
        break;
    case WidgetPropertyId::BorderColor:
        setWidgetProperty("borderColor", value);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- title and diagnostics

QString WWidget::title() const
{
    // Without a node there is no title.
    if (!m_pNode)
        return QString();
    const QString label = m_pNode->label();
    // A widget without a control, or a label with neither of these prefixes, gives the label as it
    // is.
    if (!m_pControl
        || !(label.startsWith(QLatin1String("DizoZU")) || label.startsWith(QLatin1String("Zaro_RA"))))
        return label;
    static const char *const Bands[] = {"Low", "Mid", "High"};
    const QString &name = m_pControl->name();
    // For those, the control's name picks a band: a name starting Level 2 or Bypass 2 gives the
    // label followed by :Mid.
    for (int band = 0; band < 3; ++band) {
        const QString number = QString::number(band + 1);
        if (name.startsWith(QLatin1String("Level ") + number) || name.startsWith(QLatin1String("Bypass ") + number))
            return label + QLatin1Char(':') + QLatin1String(Bands[band]);
    }
    // A name with no band number keeps the plain label.
    return label;
}

void WWidget::dumpInfo() const
{
    qCDebug(lcWidgets) << "WWidget id" << m_nId << "link" << m_nLink << "linked" << m_pLinkedWidget.data() << "item"
             << m_pWidget.data();
}
