#include "widgets/WSelectionOverlay.h"

#include "widgets/MQmlInterface.h"

#include <QColor>
#include <QHash>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Between a handle or the outline and a text it keeps off.
constexpr qreal HandleClearance = 1;

// Whether a handle there keeps its clearance off every obstacle.
bool isClear(const QRectF &handle, const QList<QRectF> &obstacles)
{
    return std::none_of(obstacles.cbegin(), obstacles.cend(), [&handle](const QRectF &obstacle) {
        return obstacle.left() - HandleClearance < handle.right()
               && obstacle.right() + HandleClearance > handle.left()
               && obstacle.top() - HandleClearance < handle.bottom()
               && obstacle.bottom() + HandleClearance > handle.top();
    });
}

// A handle on the right edge of a box (the bottom edge works seen across):
// across the edge at its middle, else slid along the edge to the place
// nearest the middle that keeps clear of the obstacles, else moved out past
// them. Its left never goes beyond the limit.
QRectF handleOnEdge(const QSizeF &box, qreal size, qreal limit, const QList<QRectF> &obstacles)
{
    if (size <= 0)
        return QRectF(box.width(), box.height() / 2, 0, 0);
    const qreal left = qMin(box.width() - size / 2, limit);
    const qreal middle = box.height() / 2 - size / 2;
    // The tops a handle at that left may not take.
    QList<std::pair<qreal, qreal>> blocked;
    for (const QRectF &obstacle : obstacles) {
        if (obstacle.left() - HandleClearance < left + size && obstacle.right() + HandleClearance > left)
            blocked.append({obstacle.top() - HandleClearance - size, obstacle.bottom() + HandleClearance});
    }
    QList<qreal> tops{middle, 0, box.height() - size};
    for (const auto &range : std::as_const(blocked))
        tops << range.first << range.second;
    const qreal lowest = qMin(qreal(0), middle);
    const qreal highest = qMax(box.height() - size, middle);
    std::optional<qreal> best;
    for (const qreal top : std::as_const(tops)) {
        const bool free = std::none_of(blocked.cbegin(), blocked.cend(), [top](const std::pair<qreal, qreal> &range) {
            return top > range.first && top < range.second;
        });
        if (free && top >= lowest && top <= highest && (!best || qAbs(top - middle) < qAbs(*best - middle)))
            best = top;
    }
    if (best)
        return QRectF(left, *best, size, size);
    // A text may be drawn past the box, as a turned fader's caption across
    // its row: the handle goes past that too.
    qreal out = left;
    for (const QRectF &obstacle : obstacles) {
        if (obstacle.top() - HandleClearance < middle + size && obstacle.bottom() + HandleClearance > middle)
            out = qMax(out, obstacle.right() + HandleClearance);
    }
    const QRectF past(qMin(out, limit), middle, size, size);
    if (isClear(past, obstacles))
        return past;
    // Held back by the limit it would stand on a text there, maybe one
    // that is not across the middle: it goes to the place nearest the edge,
    // then nearest the middle, that keeps off every text, on the box.
    QList<qreal> lefts{past.left()};
    for (const QRectF &obstacle : obstacles) {
        lefts << obstacle.left() - HandleClearance - size << obstacle.right() + HandleClearance;
        tops << obstacle.top() - HandleClearance - size << obstacle.bottom() + HandleClearance;
    }
    std::optional<QRectF> nearest;
    const auto distance = [left, middle](const QRectF &handle) {
        return std::make_pair(qAbs(handle.left() - left), qAbs(handle.top() - middle));
    };
    for (const qreal x : std::as_const(lefts)) {
        if (x > limit || x < qMin(qreal(0), left))
            continue;
        for (const qreal top : std::as_const(tops)) {
            const QRectF handle(x, top, size, size);
            if (top >= lowest && top <= highest && isClear(handle, obstacles)
                && (!nearest || distance(handle) < distance(*nearest)))
                nearest = handle;
        }
    }
    // Where no place keeps off them all it stays past those across the middle.
    return nearest.value_or(past);
}

// The text type an item is of, of those the overlay keeps the handles off,
// found among its classes; null for an item of none.
const QMetaObject *textType(const QMetaObject *pMeta)
{
    static const char *const types[] = {"QQuickText", "QQuickTextInput", "QQuickTextEdit"};
    for (; pMeta; pMeta = pMeta->superClass()) {
        if (std::any_of(std::cbegin(types), std::cend(types),
                        [pMeta](const char *type) { return qstrcmp(pMeta->className(), type) == 0; }))
            return pMeta;
    }
    return nullptr;
}

// The signals a text tells a new layout by, looked up once for each text
// type: a paste follows the texts of every widget it adds. Read from the
// type's own meta-object, as one made by QML may be the item's alone.
const QList<QMetaMethod> &layoutSignals(const QMetaObject *pMeta)
{
    static QHash<const QMetaObject *, QList<QMetaMethod>> s_notifiers;
    auto found = s_notifiers.constFind(pMeta);
    if (found == s_notifiers.cend()) {
        QList<QMetaMethod> notifiers;
        for (const char *name : {"text", "contentWidth", "contentHeight", "width", "height", "visible"}) {
            const QMetaProperty property = pMeta->property(pMeta->indexOfProperty(name));
            if (property.hasNotifySignal())
                notifiers << property.notifySignal();
        }
        found = s_notifiers.insert(pMeta, notifiers);
    }
    return *found;
}

} // namespace

WSelectionOverlay::WSelectionOverlay(QQuickItem *pParent)
    : QQuickItem(pParent)
{
    setZ(AboveWidgetParts);
    setAcceptedMouseButtons(Qt::LeftButton);
    followWidgetSize();
}

// The frames the overlay owns, shown or spare, wherever drawn, go first:
// their handles follow the overlay's, and would look for them after it had gone.
WSelectionOverlay::~WSelectionOverlay()
{
    QList<QQuickItem *> frames = childItems();
    for (QQuickItem *pFrame : findChildren<QQuickItem *>(Qt::FindDirectChildrenOnly)) {
        if (!frames.contains(pFrame))
            frames.append(pFrame);
    }
    qDeleteAll(frames);
}

void WSelectionOverlay::setBridge(MQmlInterface *pBridge)
{
    if (m_pBridge == pBridge)
        return;
    if (m_pBridge)
        disconnect(m_pBridge, nullptr, this, nullptr);
    m_pBridge = pBridge;
    if (pBridge)
        connect(pBridge, &MQmlInterface::selectionHandleSizeChanged, this, &WSelectionOverlay::schedulePlacing);
    schedulePlacing();
    if (framed())
        decorationChanged();
}

// Fills the widget's item, whose child it is made.
void WSelectionOverlay::followWidgetSize()
{
    QQuickItem *pWidgetItem = parentItem();
    if (m_pFollowed != pWidgetItem) {
        if (m_pFollowed)
            disconnect(m_pFollowed, nullptr, this, nullptr);
        m_pFollowed = pWidgetItem;
        if (pWidgetItem) {
            connect(pWidgetItem, &QQuickItem::widthChanged, this, &WSelectionOverlay::followWidgetSize);
            connect(pWidgetItem, &QQuickItem::heightChanged, this, &WSelectionOverlay::followWidgetSize);
        }
    }
    if (pWidgetItem)
        setSize(pWidgetItem->size());
}

void WSelectionOverlay::setVis(bool vis)
{
    if (m_bVis == vis)
        return;
    m_bVis = vis;
    decorationChanged();
    emit visChanged();
}

void WSelectionOverlay::setEnableEdit(bool enable)
{
    if (m_bEnableEdit == enable)
        return;
    m_bEnableEdit = enable;
    decorationChanged();
    placeParts();
    emit enableEditChanged();
}

void WSelectionOverlay::setDecorated(bool decorated)
{
    if (m_bDecorated == decorated)
        return;
    m_bDecorated = decorated;
    decorationChanged();
    emit decoratedChanged();
}

void WSelectionOverlay::decorationChanged()
{
    if (!framed()) {
        releaseDecoration();
    } else if (!m_pDecoration && m_pBridge) {
        m_pDecoration = m_pBridge->takeSelectionFrame(this);
        if (QQuickItem *pFrame = m_pDecoration) {
            const auto part = [pFrame](const char *name) {
                return pFrame->findChild<QQuickItem *>(QLatin1String(name));
            };
            m_pOutlinePart = part("outline");
            m_pRightPart = part("rightHandle");
            m_pBottomPart = part("bottomHandle");
            m_pRightGrip = part("rightGrip");
            m_pBottomGrip = part("bottomGrip");
            if (QObject *pBorder = m_pOutlinePart ? m_pOutlinePart->property("border").value<QObject *>() : nullptr)
                pBorder->setProperty("width", OutlineWidth);
        }
        followTexts();
        followPlace();
        // The frame shows with its handles in place.
        placeHandles();
    }
}

void WSelectionOverlay::followPlace()
{
    forgetPlace();
    QQuickItem *pLayer = m_pDecoration ? m_pDecoration->parentItem() : nullptr;
    if (pLayer && pLayer != this) {
        for (QQuickItem *pItem = this; pItem && pItem != pLayer->parentItem(); pItem = pItem->parentItem())
            m_placeConnections << connect(pItem, &QQuickItem::parentChanged, this, &WSelectionOverlay::followPlace);
        for (QQuickItem *pItem = parentItem(); pItem && pItem != pLayer->parentItem(); pItem = pItem->parentItem()) {
            m_placeConnections << connect(pItem, &QQuickItem::xChanged, this, &WSelectionOverlay::placeDecoration)
                               << connect(pItem, &QQuickItem::yChanged, this, &WSelectionOverlay::placeDecoration);
        }
        m_placeConnections << connect(pLayer, &QQuickItem::xChanged, this, &WSelectionOverlay::placeDecoration)
                           << connect(pLayer, &QQuickItem::yChanged, this, &WSelectionOverlay::placeDecoration);
        if (QQuickItem *pCanvas = pLayer->parentItem()) {
            m_placeConnections << connect(pCanvas, &QQuickItem::widthChanged, this, &WSelectionOverlay::schedulePlacing)
                               << connect(pCanvas, &QQuickItem::heightChanged, this, &WSelectionOverlay::schedulePlacing);
        }
    }
    placeDecoration();
}

// On a layer of its own the frame also hides with the widget.
void WSelectionOverlay::placeDecoration()
{
    if (QQuickItem *pDecoration = m_pDecoration) {
        QQuickItem *pLayer = pDecoration->parentItem();
        const bool apart = pLayer && pLayer != this;
        pDecoration->setPosition(apart ? pLayer->mapFromItem(this, QPointF()) : QPointF());
        pDecoration->setSize(size());
        if (apart)
            pDecoration->setVisible(isVisible());
    }
    schedulePlacing();
}

void WSelectionOverlay::forgetPlace()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_placeConnections))
        disconnect(connection);
    m_placeConnections.clear();
}

void WSelectionOverlay::releaseDecoration()
{
    forgetPlace();
    forgetTexts();
    forgetParts();
    QQuickItem *pDecoration = std::exchange(m_pDecoration, nullptr);
    if (pDecoration && m_pBridge)
        m_pBridge->giveBackSelectionFrame(pDecoration);
    else if (pDecoration)
        pDecoration->setVisible(false);
}

void WSelectionOverlay::setHandleEdges(bool right, bool bottom)
{
    if (m_bRightHandle == right && m_bBottomHandle == bottom)
        return;
    m_bRightHandle = right;
    m_bBottomHandle = bottom;
    schedulePlacing();
}

// A text laying out, the widget or an item it stands in moving, each tells
// of itself, many of them in one change: the handles and the outline are
// placed once, before the window draws its next frame. That is after the
// window's polish, in which the captions are fitted to their boxes, so that
// a caption fitted there moves no handle a second time. A window that draws
// no frame, or none before it hides, has them placed at once.
void WSelectionOverlay::schedulePlacing()
{
    QQuickWindow *pWindow = window();
    if (!pWindow || !pWindow->isVisible()) {
        placeHandles();
        return;
    }
    if (m_pPlacingWindow == pWindow)
        return;
    forgetPlacing();
    m_pPlacingWindow = pWindow;
    m_placingConnections << connect(pWindow, &QQuickWindow::afterAnimating, this, &WSelectionOverlay::placeHandles)
                         << connect(pWindow, &QWindow::visibleChanged, this, &WSelectionOverlay::placeHandles);
    pWindow->update();
}

void WSelectionOverlay::forgetPlacing()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_placingConnections))
        disconnect(connection);
    m_placingConnections.clear();
    m_pPlacingWindow = nullptr;
}

// A handle across the edge covered the last letters of a caption that runs
// to the edge, as on a narrow fader or level buttons. On the canvas's own
// layer a handle stays whole on the canvas, so that one at its border is
// still there to take.
void WSelectionOverlay::placeHandles()
{
    forgetPlacing();
    // On a small widget the handles take at most half its shorter side:
    // across the middle of two edges, larger ones covered all of it, and
    // nothing was left to grab for a move.
    const qreal handle = qMin(m_pBridge ? m_pBridge->selectionHandleSize() : 0.0, qMin(width(), height()) / 2);
    QList<QRectF> texts;
    QList<QRectF> own;
    for (const QPointer<QQuickItem> &pText : std::as_const(m_texts)) {
        // A text's bounding rectangle is its lines as laid out.
        if (!pText || !isDrawn(pText))
            continue;
        const QRectF lines = mapRectFromItem(pText, pText->boundingRect());
        texts << lines;
        if (parentItem() && parentItem()->isAncestorOf(pText))
            own << drawnPart(pText, lines);
    }
    const QQuickItem *pLayer = m_pDecoration ? m_pDecoration->parentItem() : nullptr;
    const QQuickItem *pCanvas = pLayer && pLayer != this ? pLayer->parentItem() : nullptr;
    const QRectF canvas = pCanvas ? mapRectFromItem(pCanvas, pCanvas->boundingRect()) : QRectF();
    placeOutline(own);
    const auto across = [](const QRectF &rect) { return QRectF(rect.y(), rect.x(), rect.height(), rect.width()); };

    // The bottom edge is the right edge of the box seen across.
    QRectF bottom;
    if (m_bBottomHandle) {
        QList<QRectF> obstacles;
        for (const QRectF &text : std::as_const(texts))
            obstacles << across(text);
        const qreal limit = pCanvas ? canvas.bottom() - handle : qInf();
        bottom = across(handleOnEdge(QSizeF(height(), width()), handle, limit, obstacles));
    }
    QRectF right;
    if (m_bRightHandle) {
        QList<QRectF> obstacles = texts;
        if (!bottom.isEmpty())
            obstacles << bottom;
        right = handleOnEdge(size(), handle, pCanvas ? canvas.right() - handle : qInf(), obstacles);
    }
    for (QRectF *pHandle : {&right, &bottom}) {
        if (!pHandle->isEmpty() && pCanvas) {
            pHandle->moveLeft(qMax(canvas.left(), qMin(pHandle->left(), canvas.right() - handle)));
            pHandle->moveTop(qMax(canvas.top(), qMin(pHandle->top(), canvas.bottom() - handle)));
        }
    }
    const bool moved = right != m_rightHandle || bottom != m_bottomHandle;
    m_rightHandle = right;
    m_bottomHandle = bottom;
    // The grips across the edges' middles follow the widget's size too.
    placeParts();
    if (moved)
        emit handlesChanged();
}

// The frame's parts are set here rather than bound to the overlay in QML:
// a paste selects every widget it adds, and the bindings of their frames
// cost more than the rest of the selection.
void WSelectionOverlay::placeParts()
{
    const bool editable = m_bEnableEdit;
    if (QQuickItem *pOutline = m_pOutlinePart) {
        pOutline->setPosition(m_outline.topLeft());
        pOutline->setSize(m_outline.size());
    }
    for (const auto &[pPart, rect] : {std::pair{m_pRightPart.data(), m_rightHandle},
                                      std::pair{m_pBottomPart.data(), m_bottomHandle}}) {
        if (pPart) {
            pPart->setPosition(rect.topLeft());
            pPart->setSize(rect.size());
            pPart->setVisible(editable);
        }
    }
    if (QQuickItem *pGrip = m_pRightGrip) {
        pGrip->setSize(m_rightHandle.size());
        pGrip->setPosition(QPointF(width() - pGrip->width() / 2, height() / 2 - pGrip->height() / 2));
        pGrip->setVisible(editable);
    }
    if (QQuickItem *pGrip = m_pBottomGrip) {
        pGrip->setSize(m_bottomHandle.size());
        pGrip->setPosition(QPointF(width() / 2 - pGrip->width() / 2, height() - pGrip->height() / 2));
        pGrip->setVisible(editable);
    }
}

void WSelectionOverlay::forgetParts()
{
    m_pOutlinePart = nullptr;
    m_pRightPart = nullptr;
    m_pBottomPart = nullptr;
    m_pRightGrip = nullptr;
    m_pBottomGrip = nullptr;
}

// The outline drawn around the widget's box crossed the letters of a text
// drawn past it, as of one drawn up to its side. Across, a text's lines are
// as wide as their letters; up and down they also hold the room the font
// keeps over and under its letters, which fills a caption's row to its
// edges: there only a text drawn past the box moves the outline. Only the
// widget's own texts move it: the outline says which widget is selected, and
// its companions' texts are theirs. Past the canvas's border it is not seen,
// which leaves a caption there whole.
void WSelectionOverlay::placeOutline(const QList<QRectF> &texts)
{
    const QRectF box(QPointF(), size());
    // The line's inner edge keeps the clearance off a text.
    const qreal keep = OutlineWidth + HandleClearance;
    QRectF outline = box;
    for (const QRectF &text : texts) {
        if (text.isEmpty())
            continue;
        if (text.left() < box.left() + keep)
            outline.setLeft(qMin(outline.left(), text.left() - keep));
        if (text.right() > box.right() - keep)
            outline.setRight(qMax(outline.right(), text.right() + keep));
        if (text.top() < box.top())
            outline.setTop(qMin(outline.top(), text.top() - keep));
        if (text.bottom() > box.bottom())
            outline.setBottom(qMax(outline.bottom(), text.bottom() + keep));
    }
    if (outline == m_outline)
        return;
    m_outline = outline;
    emit outlineChanged();
}

QRectF WSelectionOverlay::drawnPart(const QQuickItem *pText, const QRectF &lines) const
{
    QRectF drawn = lines;
    for (const QQuickItem *pItem = pText; pItem && pItem != parentItem()->parentItem(); pItem = pItem->parentItem()) {
        if (pItem->clip())
            drawn = drawn.intersected(mapRectFromItem(pItem, QRectF(0, 0, pItem->width(), pItem->height())));
    }
    return drawn;
}

void WSelectionOverlay::setCompanions(const QList<QQuickItem *> &items)
{
    m_companions.clear();
    for (QQuickItem *pItem : items)
        m_companions.append(pItem);
    if (m_pDecoration)
        followTexts();
}

void WSelectionOverlay::onTextLaidOut()
{
    schedulePlacing();
}

void WSelectionOverlay::onTextsChanged()
{
    if (m_pDecoration)
        followTexts();
}

// Shows letters: seen, not wholly transparent, with a text.
bool WSelectionOverlay::isDrawn(const QQuickItem *pText) const
{
    if (!pText->isVisible() || pText->property("text").toString().isEmpty())
        return false;
    for (const QQuickItem *pItem = pText; pItem; pItem = pItem->parentItem()) {
        if (pItem->opacity() <= 0)
            return false;
        if (pItem == parentItem() || m_companions.contains(pItem))
            break;
    }
    return true;
}

// A text moves with the items it stands in, which its widget lays out
// after a resize, as it does with the text's own lines. An item made later
// (by a loader, say) may bring a text of its own.
void WSelectionOverlay::followTexts()
{
    forgetTexts();
    QQuickItem *pWidgetItem = parentItem();
    QList<QQuickItem *> items{pWidgetItem};
    QSet<QQuickItem *> roots{pWidgetItem};
    for (const QPointer<QQuickItem> &pCompanion : std::as_const(m_companions)) {
        if (pCompanion && pCompanion != pWidgetItem) {
            items << pCompanion;
            roots.insert(pCompanion);
        }
    }
    QSet<QQuickItem *> placing;
    static const QMetaMethod slot = staticMetaObject.method(staticMetaObject.indexOfSlot("onTextLaidOut()"));
    while (!items.isEmpty()) {
        QQuickItem *pItem = items.takeLast();
        if (!pItem || qobject_cast<WSelectionOverlay *>(pItem))
            continue;
        items << pItem->childItems();
        m_textConnections << connect(pItem, &QQuickItem::childrenChanged, this, &WSelectionOverlay::onTextsChanged,
                                     Qt::QueuedConnection);
        const QMetaObject *pType = textType(pItem->metaObject());
        if (!pType)
            continue;
        m_texts << pItem;
        for (const QMetaMethod &signal : layoutSignals(pType))
            m_textConnections << connect(pItem, signal, this, slot);
        // Up to its widget's item, which moves apart from this one's when it is another widget's.
        for (QQuickItem *pPlace = pItem; pPlace; pPlace = pPlace->parentItem()) {
            placing.insert(pPlace);
            if (roots.contains(pPlace))
                break;
        }
    }
    for (QQuickItem *pPlace : std::as_const(placing)) {
        m_textConnections << connect(pPlace, &QQuickItem::xChanged, this, &WSelectionOverlay::onTextLaidOut)
                          << connect(pPlace, &QQuickItem::yChanged, this, &WSelectionOverlay::onTextLaidOut)
                          << connect(pPlace, &QQuickItem::opacityChanged, this, &WSelectionOverlay::onTextLaidOut);
    }
    schedulePlacing();
}

void WSelectionOverlay::forgetTexts()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_textConnections))
        disconnect(connection);
    m_textConnections.clear();
    m_texts.clear();
}

void WSelectionOverlay::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        placeDecoration();
}

// ---------------------------------------------------------------- mouse

QPointF WSelectionOverlay::partOrigin(Gesture gesture) const
{
    switch (gesture) {
    case Gesture::ResizeRight:
        return QPointF(width(), 0);
    case Gesture::ResizeBottom:
        return QPointF(0, height());
    default:
        return QPointF();
    }
}

void WSelectionOverlay::tellTools(Gesture gesture, const QPointF &offset, Qt::GestureState state)
{
    MQmlInterface *pInterface = m_pBridge;
    if (!pInterface)
        return;
    switch (gesture) {
    case Gesture::Move:
        pInterface->moveControl(offset.x(), offset.y(), int(state));
        break;
    case Gesture::ResizeRight:
        pInterface->resizeControl(offset.x(), 0, Qt::RightEdge, int(state));
        break;
    case Gesture::ResizeBottom:
        pInterface->resizeControl(0, offset.y(), Qt::BottomEdge, int(state));
        break;
    case Gesture::None:
        break;
    }
}

void WSelectionOverlay::startGesture(Gesture gesture, const QPointF &point)
{
    m_pressPoint = point - partOrigin(gesture);
    m_gesture = gesture;
    tellTools(gesture, QPointF(), Qt::GestureStarted);
}

void WSelectionOverlay::moveGesture(const QPointF &point)
{
    tellTools(m_gesture, point - partOrigin(m_gesture) - m_pressPoint, Qt::GestureUpdated);
}

void WSelectionOverlay::endGesture(const QPointF &point)
{
    const Gesture gesture = std::exchange(m_gesture, Gesture::None);
    tellTools(gesture, point - partOrigin(gesture) - m_pressPoint, Qt::GestureFinished);
}

// A press selects the control and, when the control may be edited, moves
// it. The handles take their own presses, above every control.
void WSelectionOverlay::mousePressEvent(QMouseEvent *pEvent)
{
    pEvent->accept();
    forceActiveFocus(Qt::MouseFocusReason);
    emit select(int(pEvent->modifiers()));
    startGesture(m_bEnableEdit ? Gesture::Move : Gesture::None, pEvent->position());
}

void WSelectionOverlay::mouseMoveEvent(QMouseEvent *pEvent)
{
    pEvent->accept();
    moveGesture(pEvent->position());
}

void WSelectionOverlay::mouseReleaseEvent(QMouseEvent *pEvent)
{
    pEvent->accept();
    endGesture(pEvent->position());
}

void WSelectionOverlay::mouseDoubleClickEvent(QMouseEvent *pEvent)
{
    pEvent->accept();
    if (MQmlInterface *pInterface = m_pBridge)
        pInterface->doubleClickControl();
}

// The grab was taken away (the window lost activation, say): no release
// will come, so the gesture ends where it got to.
void WSelectionOverlay::mouseUngrabEvent()
{
    tellTools(std::exchange(m_gesture, Gesture::None), QPointF(), Qt::GestureFinished);
}

bool WSelectionOverlay::isResizing() const
{
    return m_gesture == Gesture::ResizeRight || m_gesture == Gesture::ResizeBottom;
}

void WSelectionOverlay::pressHandle(int edge, const QPointF &point)
{
    if (!hasHandles() || m_gesture != Gesture::None)
        return;
    if (edge == Qt::RightEdge)
        startGesture(Gesture::ResizeRight, point);
    else if (edge == Qt::BottomEdge)
        startGesture(Gesture::ResizeBottom, point);
}

void WSelectionOverlay::moveHandle(const QPointF &point)
{
    if (isResizing())
        moveGesture(point);
}

void WSelectionOverlay::releaseHandle(const QPointF &point)
{
    if (isResizing())
        endGesture(point);
}

void WSelectionOverlay::cancelHandle()
{
    if (isResizing())
        tellTools(std::exchange(m_gesture, Gesture::None), QPointF(), Qt::GestureFinished);
}

// ---------------------------------------------------------------- keys

// A press starts a key gesture and its release ends it.
void WSelectionOverlay::tellKey(QKeyEvent *pEvent, Qt::GestureState state)
{
    pEvent->accept();
    if (MQmlInterface *pInterface = m_pBridge)
        pInterface->keyEvent(pEvent->key(), int(pEvent->modifiers()), pEvent->isAutoRepeat(), int(state));
}

void WSelectionOverlay::keyPressEvent(QKeyEvent *pEvent)
{
    tellKey(pEvent, Qt::GestureStarted);
}

void WSelectionOverlay::keyReleaseEvent(QKeyEvent *pEvent)
{
    tellKey(pEvent, Qt::GestureFinished);
}

// A hidden overlay ends any edit its control was in.
void WSelectionOverlay::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemParentHasChanged) {
        followWidgetSize();
        if (m_pDecoration)
            followTexts();
    }
    if (change == ItemVisibleHasChanged)
        placeDecoration();
    if (change != ItemVisibleHasChanged || value.boolValue)
        return;
    if (MQmlInterface *pInterface = m_pBridge)
        pInterface->cancelEdit();
}
