#include "widgets/WSelectionOverlay.h"

#include "widgets/MQmlInterface.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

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
        connect(pBridge, &MQmlInterface::selectionHandleSizeChanged, this, &WSelectionOverlay::handlesChanged);
    emit handlesChanged();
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
        followPlace();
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
    }
    placeDecoration();
}

// On a layer of its own the frame also hides with the widget.
void WSelectionOverlay::placeDecoration()
{
    QQuickItem *pDecoration = m_pDecoration;
    if (!pDecoration)
        return;
    QQuickItem *pLayer = pDecoration->parentItem();
    const bool apart = pLayer && pLayer != this;
    pDecoration->setPosition(apart ? pLayer->mapFromItem(this, QPointF()) : QPointF());
    pDecoration->setSize(size());
    if (apart)
        pDecoration->setVisible(isVisible());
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
    QQuickItem *pDecoration = std::exchange(m_pDecoration, nullptr);
    if (pDecoration && m_pBridge)
        m_pBridge->giveBackSelectionFrame(pDecoration);
    else if (pDecoration)
        pDecoration->setVisible(false);
}

qreal WSelectionOverlay::handleSize() const
{
    return m_pBridge ? m_pBridge->selectionHandleSize() : 0.0;
}

void WSelectionOverlay::setHandleEdges(bool right, bool bottom)
{
    if (m_bRightHandle == right && m_bBottomHandle == bottom)
        return;
    m_bRightHandle = right;
    m_bBottomHandle = bottom;
    emit handlesChanged();
}

QRectF WSelectionOverlay::rightHandle() const
{
    if (!m_bRightHandle)
        return QRectF();
    const qreal size = handleSize();
    return QRectF(width() - size / 2, height() / 2 - size / 2, size, size);
}

QRectF WSelectionOverlay::bottomHandle() const
{
    if (!m_bBottomHandle)
        return QRectF();
    const qreal size = handleSize();
    return QRectF(width() / 2 - size / 2, height() - size / 2, size, size);
}

void WSelectionOverlay::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        placeDecoration();
        emit handlesChanged();
    }
}

// ---------------------------------------------------------------- mouse

QPointF WSelectionOverlay::partOrigin(Gesture gesture) const
{
    switch (gesture) {
    case Gesture::ResizeRight:
        return rightHandle().topLeft();
    case Gesture::ResizeBottom:
        return bottomHandle().topLeft();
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
    if (change == ItemParentHasChanged)
        followWidgetSize();
    if (change == ItemVisibleHasChanged)
        placeDecoration();
    if (change != ItemVisibleHasChanged || value.boolValue)
        return;
    if (MQmlInterface *pInterface = m_pBridge)
        pInterface->cancelEdit();
}
