/*
 * Keeps a free polygon's vertex list fitted so that its bounding box starts at (0, 0), moving the
 * QML item by whatever offset the fit removes, and mirrors the list into QML as a point model plus
 * a JSON copy. QML sends changes back through saveVertices; a flag set while the widget writes its
 * own list stops that echo from counting as an edit. Edit presses are mapped into vertex space,
 * and the press decides between drag, reshape, insert and delete. Each step then goes to the
 * model's select tool aimed at this control, and the tool's reshape calls are batched by a
 * single-shot timer. The list is saved and read as "x,y " text in the "polygon" element.
 */
#include "widgets/WPolygon.h"

#include "commands/BCommandFactory.h"
#include "commands/BCommandId.h"
#include "commands/BToolSelectCommand.h"
#include "commands/BToolVertexCommand.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "utility/LogCategories.h"
#include "utility/UNumbers.h"
#include "xml/XmlWriter.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRectF>
#include <QVariantList>

#include <cmath>

namespace {

// One tolerance serves sideOf and the edge tests in containsPoint.
constexpr float Eps = 1e-5f;

// -1 below the point, +1 above or level, 0 within eps of its height.
int sideOf(float dy)
{
    // For example, dy = 2e-5 gives 1 and dy = -1e-6 gives 0, so an endpoint within Eps of the
    // ray's height is on neither side.
    if (dy < -Eps)
        return -1;
    if (dy >= Eps)
        return 1;
    return 0;
}

// The vertices' extent; a line or a point gives a box without width or height.
QRectF boundingBox(const QList<QPointF> &vertices)
{
    // An empty list gives a null rectangle, (0, 0) with no size.
    if (vertices.isEmpty())
        return QRectF();
    qreal left = vertices.first().x();
    qreal right = left;
    qreal top = vertices.first().y();
    qreal bottom = top;
    for (const QPointF &vertex : vertices) {
        left = qMin(left, vertex.x());
        right = qMax(right, vertex.x());
        top = qMin(top, vertex.y());
        bottom = qMax(bottom, vertex.y());
    }
    // Built from two corners, so width and height are never negative: (2, 3) and (5, 1) give left
    // 2, top 1, width 3, height 2.
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QString numberText(qreal value)
{
    // Six significant digits, so saving can round: 123.4567 is written as "123.457".
    return QString::number(value, 'g', 6);
}

} // namespace

// An index of -1 means no vertex, and a gesture command of 0 means no gesture.
WPolygon::WPolygon(QQuickItem *pParent)
    : WWidget(pParent)
    , m_reshapeIndex(-1)
    , m_reshapeFinal(false)
    , m_reshapePending(false)
    , m_handlesShown(false)
    , m_grabbedVertex(-1)
    , m_gestureCommand(0)
    , m_bSyncing(false)
{
    // Single shot, and reshape starts it only when it is idle, so the first step's 100 ms deadline
    // holds while later steps overwrite the pending point.
    m_reshapeTimer.setSingleShot(true);
    m_reshapeTimer.setInterval(ReshapeDelay);
    connect(&m_reshapeTimer, &QTimer::timeout, this, &WPolygon::onReshapeTimerTimeout);
}

WPolygon::~WPolygon() = default;

// ---------------------------------------------------------------- hooks

void WPolygon::setSegmentColor(const QString &, int, bool)
{
}

void WPolygon::onGeometryChange(const QRectF &, const QRectF &)
{
    update();
}

void WPolygon::initWidget(QObject *)
{
    // Without this flag the item is not repainted by the update() calls below.
    setFlag(QQuickItem::ItemHasContents, true);
}

void WPolygon::destroy()
{
}

void WPolygon::setCanvasItem(QQuickItem *)
{
}

void WPolygon::fitToRect(const QRectF &)
{
}

DPropDialog *WPolygon::createPropertiesDialog(QWidget *pParent)
{
    return WWidget::createPropertiesDialog(pParent);
}

void WPolygon::dump() const
{
    WWidget::dump();
}

bool WPolygon::outputPressed(qreal, qreal)
{
    return false;
}

void WPolygon::setFieldColor(const QString &)
{
}

void WPolygon::setVis(bool vis)
{
    // The QML item's own handles are switched by method name; the native flag only triggers a
    // repaint when it really changes.
    if (m_pWidget)
        QMetaObject::invokeMethod(m_pWidget, vis ? "activateDragHandles" : "deactivateDragHandles");
    if (vis != m_handlesShown) {
        m_handlesShown = vis;
        update();
    }
}

// ---------------------------------------------------------------- text forms

QList<QPointF> WPolygon::parsePath(const QString &text)
{
    QList<QPointF> vertices;
    QString rest = text;
    while (!rest.isEmpty()) {
        QString token;
        // A token runs up to the next space. "1,2 3,4 " splits into "1,2" and "3,4", and the
        // trailing space leaves an empty rest that ends the loop.
        const int blank = rest.indexOf(QLatin1Char(' '));
        if (blank <= 0) {
            token = rest;
            rest.clear();
        } else {
            token = rest.left(blank);
            rest = rest.mid(blank + 1);
        }
        const int comma = token.indexOf(QLatin1Char(','));
        // A token with no comma, such as "5", or with the comma first, such as ",5", yields no
        // vertex.
        if (comma < 1)
            continue;
        vertices.append(QPointF(UNumbers::finiteFloat(token.left(comma)),
                                UNumbers::finiteFloat(token.mid(comma + 1))));
    }
    return vertices;
}

QString WPolygon::pathText(const QList<QPointF> &vertices)
{
    // Every vertex, including the last, is followed by a space: (1, 2), (3.5, 0) gives "1,2 3.5,0
    // ", which parsePath reads back.
    QString text;
    for (const QPointF &vertex : vertices)
        text += numberText(vertex.x()) + QLatin1Char(',') + numberText(vertex.y()) + QLatin1Char(' ');
    return text;
}

QString WPolygon::vertexJson(const QList<QPointF> &vertices)
{
    QJsonArray array;
    for (const QPointF &vertex : vertices)
        array.append(QJsonObject{{QStringLiteral("x"), vertex.x()}, {QStringLiteral("y"), vertex.y()}});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

QList<QPointF> WPolygon::parseVertexJson(const QString &text)
{
    QList<QPointF> vertices;
    // Text that is no JSON array gives an empty array. An element that is no object, or lacks x or
    // y, still yields a vertex with 0 in place of the missing value.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    const QJsonArray array = document.array();
    for (const QJsonValue &value : array) {
        const QJsonObject vertex = value.toObject();
        const double x = vertex.value(QStringLiteral("x")).toDouble();
        const double y = vertex.value(QStringLiteral("y")).toDouble();
        vertices.append(QPointF(std::isfinite(x) ? x : 0.0, std::isfinite(y) ? y : 0.0));
    }
    return vertices;
}

QString WPolygon::getVertexJson() const
{
    return vertexJson(m_polygon);
}

// The QML copy calls back with every change, also with the list the widget
// just wrote: only a real difference counts.
void WPolygon::saveVertices(const QString &vertexJsonList)
{
    // The equality test skips the echo of syncDrawing's own JSON. The flag also catches any other
    // list QML reports while the widget is writing.
    const QList<QPointF> vertices = parseVertexJson(vertexJsonList);
    if (vertices == m_polygon || m_bSyncing)
        return;
    // With a control and a select tool, the change goes through a command. Otherwise the list is
    // taken as given, without a refit or redraw.
    if (canFileEdits()) {
        fileVertexEdit(vertices);
        return;
    }
    m_polygon = vertices;
}

void WPolygon::syncDrawing()
{
    if (!m_pWidget)
        return;
    // The earlier flag is restored rather than cleared, so a nested call cannot end the outer
    // call's guard early.
    const bool wasSyncing = m_bSyncing;
    m_bSyncing = true;
    QVariantList model;
    for (const QPointF &vertex : std::as_const(m_polygon))
        model.append(vertex);
    // The point model and the JSON copy are both written while the flag is set.
    setWidgetProperty("model", model);
    setWidgetProperty("polygon", getVertexJson());
    m_bSyncing = wasSyncing;
}

// ---------------------------------------------------------------- vertices

QPointF WPolygon::vertexAt(int index) const
{
    return index >= 0 && index < m_polygon.size() ? m_polygon.at(index) : QPointF(0, 0);
}

void WPolygon::insertVertex(qreal x, qreal y, int position)
{
    // position equal to the count appends; anything outside 0 to count is ignored.
    if (position < 0 || position > m_polygon.size())
        return;
    m_polygon.insert(position, QPointF(x, y));
    // The refit can shift every vertex. Inserting (-3, 2) adds 3 to every x and moves the item 3
    // to the left, so the shape stays put on the canvas.
    fitToVertices();
    syncDrawing();
    update();
}

void WPolygon::removeVertex(int index)
{
    if (index < 0 || index >= m_polygon.size())
        return;
    m_polygon.removeAt(index);
    fitToVertices();
    syncDrawing();
    update();
}

WPolygon::Outline WPolygon::outline() const
{
    Outline result;
    result.vertices = m_polygon;
    // The position is the QML item's x and y, in its parent's coordinates.
    result.position = QPointF(widgetProperty("x").toReal(), widgetProperty("y").toReal());
    return result;
}

WPolygon::Outline WPolygon::fittedOutline(const QList<QPointF> &vertices) const
{
    Outline result;
    result.vertices = vertices;
    result.position = QPointF(widgetProperty("x").toReal(), widgetProperty("y").toReal());
    if (vertices.isEmpty())
        return result;
    // Vertices (2, 3) and (6, 5) at position (10, 10) become (0, 0) and (4, 2) at (12, 13). The
    // widget itself is not touched, which lets fileVertexEdit record an after-state without
    // applying it.
    const QPointF corner = boundingBox(vertices).topLeft();
    // A list whose box already starts at (0, 0) comes back unchanged.
    if (corner.isNull())
        return result;
    for (QPointF &vertex : result.vertices)
        vertex -= corner;
    result.position += corner;
    return result;
}

void WPolygon::setOutline(const Outline &outline)
{
    // A queued reshape step is dropped, so the timer cannot overwrite the restored outline
    // afterwards.
    m_reshapeTimer.stop();
    m_reshapePending = false;
    m_polygon = outline.vertices;
    if (m_pWidget) {
        // The position is set before the fit, so the fit's offset is added to the restored
        // position.
        setWidgetProperty("x", outline.position.x());
        setWidgetProperty("y", outline.position.y());
    }
    fitToVertices();
    syncDrawing();
    update();
}

WWidget::Placement WPolygon::placement() const
{
    Placement placement = WWidget::placement();
    placement.vertices = m_polygon;
    return placement;
}

// The box is set as it was, not fitted again to the vertices.
void WPolygon::setPlacement(const Placement &placement)
{
    // As in setOutline, a waiting reshape step is discarded.
    m_reshapeTimer.stop();
    m_reshapePending = false;
    m_polygon = placement.vertices;
    WWidget::setPlacement(placement);
    syncDrawing();
    update();
}

void WPolygon::fitToVertices()
{
    // Nothing is done without a QML item or with an empty list.
    if (!m_pWidget || m_polygon.isEmpty())
        return;
    const QRectF box = boundingBox(m_polygon);
    const QPointF corner = box.topLeft();
    if (!corner.isNull()) {
        for (QPointF &vertex : m_polygon)
            vertex -= corner;
    }
    // Vertices (-2, 1) and (4, 5) with the item at (10, 10) become (0, 0) and (6, 4), with the
    // item at (8, 11) and a size of 6 by 4.
    setWidgetProperty("x", widgetProperty("x").toFloat() + corner.x());
    setWidgetProperty("y", widgetProperty("y").toFloat() + corner.y());
    setWidgetProperty("width", box.width());
    setWidgetProperty("height", box.height());
}

// ---------------------------------------------------------------- hit tests

// Crossings of a ray to the right; a point on exactly one edge (a touching
// edge) is inside too.
bool WPolygon::containsPoint(float px, float py) const
{
    const int count = int(m_polygon.size());
    if (count == 0)
        return false;
    int crossings = 0;
    int touching = 0;
    for (int i = 0; i < count; ++i) {
        const QPointF &start = m_polygon.at(i);
        const QPointF &end = m_polygon.at((i + 1) % count);
        const float dxStart = float(start.x()) - px;
        const float dyStart = float(start.y()) - py;
        const float dxEnd = float(end.x()) - px;
        const float dyEnd = float(end.y()) - py;
        // Only an edge that crosses the horizontal line through the point can cross the ray.
        if (sideOf(dyStart) == sideOf(dyEnd))
            continue;
        // Both ends lie more than Eps to the right, so the edge crosses the ray at some x past the
        // point.
        if (dxStart > Eps && dxEnd > Eps) {
            ++crossings;
        } else if (dxStart > -Eps && dxEnd > -Eps) {
            ++touching;
        } else if (dxStart > 0 || dxEnd > 0) {
            const float slope = float((end.x() - start.x()) / (end.y() - start.y()));
            if (dxStart > dyStart * slope)
                ++crossings;
        }
    }
    return (crossings % 2) == 1 || touching == 1;
}

int WPolygon::vertexHitAt(float px, float py) const
{
    // The test area is a square of plus or minus 4 around each vertex. Where vertices overlap, the
    // earliest in the list wins.
    for (int i = 0; i < m_polygon.size(); ++i) {
        const QPointF &vertex = m_polygon.at(i);
        if (std::fabs(float(vertex.x()) - px) <= VertexGrabDistance
            && std::fabs(float(vertex.y()) - py) <= VertexGrabDistance)
            return i;
    }
    return -1;
}

qreal WPolygon::touchMargin() const
{
    return widgetProperty("touchMargin").toReal();
}

QPointF WPolygon::toVertexSpace(qreal x, qreal y) const
{
    const qreal margin = touchMargin();
    // The touch zone reaches margin past each side, so its origin is (-margin, -margin) in vertex
    // space: with a margin of 8, a press at (8, 8) is vertex (0, 0).
    return QPointF(x - margin, y - margin);
}

// ---------------------------------------------------------------- edit gestures

bool WPolygon::editWidget(qreal x, qreal y, int keys, int state)
{
    // The vertex handle under the pointer takes a press itself; a gesture
    // already under way goes on when the pointer crosses a handle.
    if (state == Qt::GestureStarted && widgetProperty("isHandleCtrl").toBool())
        return false;
    // All later tests use the mapped point, so hits match the drawn vertices.
    QPointF point = toVertexSpace(x, y);
    if (state == Qt::GestureStarted) {
        // Cleared first, so a press that is not taken leaves no gesture, and its moves and release
        // return false.
        m_gestureCommand = 0;
        // Only Control alone inserts, and the press ends here whatever insertGesture returns.
        if (keys == int(Qt::ControlModifier))
            return insertGesture(point);
        // Control+Shift away from a vertex falls through to an ordinary press.
        if (keys == int(Qt::ControlModifier | Qt::ShiftModifier) && deleteGesture(point))
            return true;
        // A vertex within grab distance but outside the shape still starts a reshape.
        m_grabbedVertex = vertexHitAt(float(point.x()), float(point.y()));
        const bool inside = containsPoint(point);
        if (!inside && m_grabbedVertex < 0)
            return false;
        setVis(true);
        select(keys);
        m_pressPointer = point;
        // A reshape starts from the vertex itself, not from the pointer.
        if (m_grabbedVertex >= 0)
            point = m_polygon.at(m_grabbedVertex);
        m_pressPoint = point;
        m_gestureCommand = m_grabbedVertex < 0 ? BCommandId::ToolDrag : BCommandId::ToolReshape;
    }
    // The press decided the gesture: the keys held later do not change it,
    // and a one-click edit is over with its press.
    const int command = m_gestureCommand;
    // The command was read before clearing, so the release step is still sent.
    if (state == Qt::GestureFinished)
        m_gestureCommand = 0;
    // Drag sends the offset from the press: a press at (10, 10) and a pointer at (15, 12) send (5,
    // 2). Reshape: vertex (20, 20) pressed at (22, 19), with the pointer now at (30, 25), sends
    // (28, 26).
    if (command == BCommandId::ToolDrag)
        sendToolStep(point - m_pressPoint, -1, BCommandId::ToolDrag, state);
    else if (command == BCommandId::ToolReshape)
        // Where the pointer holds the vertex, however far off it was pressed.
        sendToolStep(m_pressPoint + (point - m_pressPointer), m_grabbedVertex, BCommandId::ToolReshape, state);
    else
        return false;
    return true;
}

// Control+Shift on a drawn vertex deletes it, as on its handle when that
// is shown; elsewhere the press is an ordinary one.
bool WPolygon::deleteGesture(const QPointF &point)
{
    const int vertex = vertexHitAt(float(point.x()), float(point.y()));
    if (vertex < 0)
        return false;
    // Setting the command makes the rest of this press fall to the final else and return false.
    m_gestureCommand = BCommandId::ToolDeleteVertex;
    // One finished step at the vertex's own point carries the whole edit.
    sendToolStep(m_polygon.at(vertex), vertex, BCommandId::ToolDeleteVertex, Qt::GestureFinished);
    return true;
}

// The nearest projection of the click onto an edge it lies along.
bool WPolygon::insertGesture(const QPointF &point)
{
    const int count = int(m_polygon.size());
    int chosen = -1;
    QPointF best;
    // The first edge that passes always wins over this start value, because chosen is still -1.
    double bestDistance = 1000.0;
    for (int i = 0; i < count; ++i) {
        const QPointF a = m_polygon.at(i);
        const QPointF b = m_polygon.at((i + 1) % count);
        const QPointF ab = b - a;
        const double length = std::hypot(ab.x(), ab.y());
        // A zero-length edge, from repeated points, has no direction and is skipped. With fewer
        // than two distinct points nothing is found.
        if (length <= 0.0)
            continue;
        const QPointF unit = ab / length;
        const QPointF ap = point - a;
        // t is the click's distance along the edge from a.
        const double t = unit.x() * ap.x() + unit.y() * ap.y();
        const QPointF projected = a + t * unit;
        const double toA = std::hypot(projected.x() - a.x(), projected.y() - a.y());
        const double toB = std::hypot(projected.x() - b.x(), projected.y() - b.y());
        // Beyond an end, toA + toB exceeds length by twice the overshoot, so the projection may
        // lie up to 0.5 past an end. Edge (0, 0)-(10, 0): a click at (10.4, 2) gives 10.8, within
        // the tolerance; a click at (11, 0) gives 12 and is rejected. The distance across the edge
        // is not limited.
        if (std::fabs(float(toA + toB - length)) > InsertTolerance)
            continue;
        const double distance = std::hypot(projected.x() - point.x(), projected.y() - point.y());
        if (chosen < 0 || distance < bestDistance) {
            chosen = i;
            best = projected;
            bestDistance = distance;
        }
    }
    if (chosen < 0) {
        qCDebug(lcWidgets) << "No valid insert point found for clicked coordinates.";
        return false;
    }
    m_gestureCommand = BCommandId::ToolInsertVertex;
    // The vertex goes after the edge's start. On the closing edge, i = count - 1, this is index
    // count, which appends.
    sendToolStep(QPointF(float(best.x()), float(best.y())), chosen + 1, BCommandId::ToolInsertVertex,
                 Qt::GestureFinished);
    return true;
}

// The tool edits this control, whatever else is selected.
void WPolygon::sendToolStep(const QPointF &point, int index, int commandId, int state)
{
    MModel *pModel = model();
    BToolSelectCommand *pTool = pModel ? pModel->selectTool() : nullptr;
    if (!pTool || !m_pControl)
        return;
    // The tool is aimed at this control on every step, even when other controls are selected.
    pTool->setTarget(m_pControl);
    pTool->mouseEvent(point, index, commandId, state);
    update();
}

bool WPolygon::canFileEdits() const
{
    const MModel *pModel = model();
    return m_pControl && pModel && pModel->selectTool();
}

// A QML edit (a handle dragged or deleted) becomes the tool command of its
// kind, so that it is undoable and marks the project modified.
void WPolygon::fileVertexEdit(const QList<QPointF> &vertices)
{
    // The kind is guessed from the change in count; an equal count, or a difference of more than
    // one, counts as a reshape.
    int id = BCommandId::ToolReshape;
    if (vertices.size() == m_polygon.size() - 1)
        id = BCommandId::ToolDeleteVertex;
    else if (vertices.size() == m_polygon.size() + 1)
        id = BCommandId::ToolInsertVertex;
    BCommand *pCommand = BCommandFactory::instance()->createCommand(id);
    auto *pVertexCommand = dynamic_cast<BToolVertexCommand *>(pCommand);
    // If the factory gives no vertex command, the edit is dropped and m_polygon keeps its old
    // list.
    if (!pVertexCommand) {
        delete pCommand;
        return;
    }
    pVertexCommand->setModel(model());
    pVertexCommand->setTarget(m_pControl);
    pVertexCommand->prepare();
    // The current outline is recorded as the before-state and the fitted new list as the
    // after-state.
    pVertexCommand->recordEdit(outline(), fittedOutline(vertices));
    BCommand::submit(pVertexCommand);
}

// ---------------------------------------------------------------- reshape steps

void WPolygon::reshape(const QPointF &point, int index, int state)
{
    const bool inList = index >= 0 && index < m_polygon.size();
    if (!inList) {
        // The gesture ends: a move still waiting is applied, not replaced.
        if (m_reshapeTimer.isActive()) {
            m_reshapeTimer.stop();
            applyPendingReshape();
        }
        m_reshapePoint = point;
        m_reshapeIndex = index;
        m_reshapeFinal = state != 0;
        m_reshapePending = true;
        // Applied at once. With an index outside the list, applying means refitting and syncing,
        // not moving a vertex.
        applyPendingReshape();
        return;
    }
    m_reshapePoint = point;
    m_reshapeIndex = index;
    m_reshapeFinal = state != 0;
    m_reshapePending = true;
    // The timer is not restarted, so a steady drag applies at most one step per 100 ms. Steps at
    // 0, 30 and 60 ms apply only the 60 ms point.
    if (!m_reshapeTimer.isActive())
        m_reshapeTimer.start();
}

void WPolygon::onReshapeTimerTimeout()
{
    applyPendingReshape();
}

void WPolygon::applyPendingReshape()
{
    // Guards against a second application, such as the timer firing after reshape has flushed the
    // step.
    if (!m_reshapePending)
        return;
    m_reshapePending = false;
    if (m_reshapeIndex >= 0 && m_reshapeIndex < m_polygon.size()) {
        QPointF &vertex = m_polygon[m_reshapeIndex];
        // An unchanged vertex skips the QML sync.
        if (!(qFuzzyCompare(vertex.x(), m_reshapePoint.x()) && qFuzzyCompare(vertex.y(), m_reshapePoint.y()))) {
            vertex = m_reshapePoint;
            syncDrawing();
        }
    } else {
        // During the gesture a vertex may have left the (0, 0) box; the list is fitted once, at
        // the end.
        fitToVertices();
        syncDrawing();
    }
    // Any nonzero state marks the step final and repaints.
    if (m_reshapeFinal)
        update();
}

// ---------------------------------------------------------------- size

void WPolygon::setWidth(qreal width)
{
    // The fit sets the size to the vertices' box, and the base call then applies the requested
    // width.
    fitToVertices();
    WWidget::setWidth(width);
}

void WPolygon::setHeight(qreal height)
{
    fitToVertices();
    WWidget::setHeight(height);
}

// A polygon without width or height has nothing to scale from: it only moves.
void WPolygon::refitToRect(const QRectF &oldRect, const QRectF &newRect)
{
    if (!m_pWidget)
        return;
    // The move is done by the base, leaving the vertices unchanged.
    const QPointF shift = newRect.topLeft() - oldRect.topLeft();
    if (!shift.isNull())
        WWidget::moveBy(shift);
    // Old 10 by 20 and new 15 by 20 give xFactor 1.5 and yFactor 1. An old size below
    // MinScalableSize, or a non-finite new size, keeps a factor of 1.
    const qreal xFactor = oldRect.width() >= MinScalableSize && std::isfinite(newRect.width())
                              ? newRect.width() / oldRect.width()
                              : 1.0;
    const qreal yFactor = oldRect.height() >= MinScalableSize && std::isfinite(newRect.height())
                              ? newRect.height() / oldRect.height()
                              : 1.0;
    // No scaling, and so no refit or sync, when neither factor changes.
    if (xFactor == 1.0 && yFactor == 1.0)
        return;
    scaleVertices(xFactor, yFactor);
    fitToVertices();
    syncDrawing();
    update();
}

void WPolygon::scaleVertices(qreal xFactor, qreal yFactor)
{
    for (QPointF &vertex : m_polygon) {
        vertex.setX(vertex.x() * xFactor);
        vertex.setY(vertex.y() * yFactor);
    }
}

void WPolygon::scaleGeometry(qreal factor, bool both)
{
    WWidget::scaleGeometry(factor, both);
    // A factor that is not positive scales only the base geometry, not the vertices.
    if (!UNumbers::isPositive(float(factor)))
        return;
    // With both false, x is divided by the factor: a factor of 2 halves x and doubles y.
    scaleVertices(both ? factor : 1.0 / factor, factor);
}

// ---------------------------------------------------------------- links

void WPolygon::replacePathPrefix(const QString &oldPrefix, const QString &newPrefix)
{
    followRenamedPath(m_path, oldPrefix, newPrefix);
}

// ---------------------------------------------------------------- settings

bool WPolygon::save(XmlWriter *pWriter)
{
    if (!saveStart(pWriter))
        return false;
    // The colours, border width and vertex text come before the path, inside the element that
    // saveStart opened.
    savePolygonElements(pWriter, true);
    pWriter->writeTextElement(QStringLiteral("path"), m_path);
    pWriter->writeEndElement(m_sType);
    return true;
}

bool WPolygon::savePolygonElements(XmlWriter *pWriter, bool withFill)
{
    if (withFill)
        pWriter->writeTextElement(QStringLiteral("fieldcolor"), colorPropertyName("fieldColor"));
    pWriter->writeTextElement(QStringLiteral("bordercolor"), colorPropertyName("borderColor"));
    pWriter->writeFloatElement(QStringLiteral("borderwidth"), widgetProperty("borderWidth").toFloat());
    pWriter->writeTextElement(QStringLiteral("polygon"), pathText(m_polygon));
    return true;
}

bool WPolygon::processElement(const QString &name, const QString &text)
{
    // Nothing is read until the QML item exists, because the properties are set on it.
    if (!m_pWidget)
        return false;
    // Rectangle elements are tried first; the vertex refit that follows can change what they set.
    if (processRect(name, text))
        return true;
    if (name == QLatin1String("path")) {
        m_path = text;
        return true;
    }
    return processPolygonElement(name, text);
}

bool WPolygon::processPolygonElement(const QString &name, const QString &text)
{
    if (!m_pWidget)
        return false;
    if (name == QLatin1String("fieldcolor") || name == QLatin1String("bordercolor")) {
        setColorProperty(name == QLatin1String("fieldcolor") ? "fieldColor" : "borderColor", text);
    } else if (name == QLatin1String("borderwidth")) {
        setWidgetProperty("borderWidth", UNumbers::finiteFloat(text));
    } else if (name == QLatin1String("polygon")) {
        // Appended, so several "polygon" elements add up to one list.
        m_polygon.append(parsePath(text));
        // The item covers the outline, whatever size the file gave it.
        fitToVertices();
        syncDrawing();
    } else {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- property ids

QVariant WPolygon::propertyValue(WidgetPropertyId::Type id) const
{
    switch (id) {
    case WidgetPropertyId::LinkPath:
        // The link path is kept natively, not on the QML item.
        return m_path;
    case WidgetPropertyId::FieldColor:
        return widgetProperty("fieldColor");
    default:
        return WWidget::propertyValue(id);
    }
}

void WPolygon::setPropertyValue(WidgetPropertyId::Type id, const QVariant &value)
{
    switch (id) {
    case WidgetPropertyId::LinkPath:
        m_path = value.toString();
        break;
    case WidgetPropertyId::FieldColor:
        setWidgetProperty("fieldColor", value);
        break;
    default:
        WWidget::setPropertyValue(id, value);
        break;
    }
}
