#include "widgets/WSelectionOverlay.h"

#include "widgets/MQmlInterface.h"

#include <QCursor>
#include <QHoverEvent>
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

// The frames under the overlay, shown or spare, go first: their handles
// follow the overlay's, and would look for them after it had gone.
WSelectionOverlay::~WSelectionOverlay()
{
    const QList<QQuickItem *> frames = childItems();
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
    setAcceptHoverEvents(hasHandles());
    if (!hasHandles())
        unsetCursor();
    if (!framed())
        releaseDecoration();
    else if (!m_pDecoration && m_pBridge)
        m_pDecoration = m_pBridge->takeSelectionFrame(this);
}

void WSelectionOverlay::releaseDecoration()
{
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
    if (newGeometry.size() != oldGeometry.size())
        emit handlesChanged();
}

// The handles stand half outside the widget and take presses there too.
bool WSelectionOverlay::contains(const QPointF &point) const
{
    return QQuickItem::contains(point)
           || (hasHandles() && (rightHandle().contains(point) || bottomHandle().contains(point)));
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

// A press on a handle resizes; anywhere else it selects the control and,
// when the control may be edited, moves it.
void WSelectionOverlay::mousePressEvent(QMouseEvent *pEvent)
{
    pEvent->accept();
    const QPointF point = pEvent->position();
    Gesture gesture = Gesture::Move;
    if (hasHandles() && rightHandle().contains(point))
        gesture = Gesture::ResizeRight;
    else if (hasHandles() && bottomHandle().contains(point))
        gesture = Gesture::ResizeBottom;
    m_pressPoint = point - partOrigin(gesture);
    if (gesture == Gesture::Move) {
        forceActiveFocus(Qt::MouseFocusReason);
        emit select(int(pEvent->modifiers()));
        if (!m_bEnableEdit)
            gesture = Gesture::None;
    }
    m_gesture = gesture;
    tellTools(m_gesture, QPointF(), Qt::GestureStarted);
}

void WSelectionOverlay::mouseMoveEvent(QMouseEvent *pEvent)
{
    pEvent->accept();
    tellTools(m_gesture, pEvent->position() - partOrigin(m_gesture) - m_pressPoint, Qt::GestureUpdated);
}

void WSelectionOverlay::mouseReleaseEvent(QMouseEvent *pEvent)
{
    pEvent->accept();
    const Gesture gesture = std::exchange(m_gesture, Gesture::None);
    tellTools(gesture, pEvent->position() - partOrigin(gesture) - m_pressPoint, Qt::GestureFinished);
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

void WSelectionOverlay::hoverMoveEvent(QHoverEvent *pEvent)
{
    const QPointF point = pEvent->position();
    if (rightHandle().contains(point))
        setCursor(Qt::SizeHorCursor);
    else if (bottomHandle().contains(point))
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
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
    if (change != ItemVisibleHasChanged || value.boolValue)
        return;
    if (MQmlInterface *pInterface = m_pBridge)
        pInterface->cancelEdit();
}
