#include "widgets/WSelectionOverlay.h"

#include "widgets/MQmlInterface.h"
#include "widgets/WWidgetFactory.h"

#include <QCursor>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QUrl>

#include <utility>

namespace {

const char *const DecorationUrl = "qrc:/qmlcontrol/QmlSelectFrame.qml";

// Frames a deselection hid, by engine, for the next selection to show: a
// paste of a copied block selects as many widgets as it deselects, and
// moving a frame costs far less than making one.
QHash<const QQmlEngine *, QList<QPointer<QQuickItem>>> &spareDecorations()
{
    static QHash<const QQmlEngine *, QList<QPointer<QQuickItem>>> s_spares;
    return s_spares;
}

} // namespace

WSelectionOverlay::WSelectionOverlay(QQuickItem *pParent)
    : QQuickItem(pParent)
{
    setZ(1000);
    setAcceptedMouseButtons(Qt::LeftButton);
    followWidgetSize();
}

MQmlInterface *WSelectionOverlay::bridge() const
{
    if (!m_pBridge) {
        const QQmlContext *pContext = qmlContext(this);
        m_pBridge = pContext ? qobject_cast<MQmlInterface *>(
                                   pContext->contextProperty(QStringLiteral("intrf")).value<QObject *>())
                             : nullptr;
    }
    return m_pBridge;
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
    if (!framed()) {
        releaseDecoration();
        return;
    }
    if (!m_pDecoration)
        m_pDecoration = takeDecoration();
    if (!m_pDecoration)
        return;
    m_pDecoration->setProperty("editable", m_bEnableEdit);
    m_pDecoration->setVisible(true);
}

QQuickItem *WSelectionOverlay::takeDecoration()
{
    QQmlContext *pContext = bridge() ? bridge()->context() : nullptr;
    const QQmlEngine *pEngine = pContext ? pContext->engine() : nullptr;
    if (!pEngine)
        return nullptr;
    const auto found = spareDecorations().find(pEngine);
    while (found != spareDecorations().end() && !found->isEmpty()) {
        const QPointer<QQuickItem> pSpare = found->takeLast();
        if (!pSpare || qmlEngine(pSpare) != pEngine)
            continue;
        pSpare->setParent(this);
        pSpare->setParentItem(this);
        return pSpare;
    }
    // Made in the canvas context, where the bridge is: a frame outlives the overlay that made it.
    return WWidgetFactory::createItem(pContext, QUrl(QLatin1String(DecorationUrl)), this);
}

// The hidden frame stays this overlay's child, and goes with it, until
// another selection takes it.
void WSelectionOverlay::releaseDecoration()
{
    QQuickItem *pDecoration = std::exchange(m_pDecoration, nullptr);
    if (!pDecoration)
        return;
    pDecoration->setVisible(false);
    const QQmlEngine *pEngine = qmlEngine(pDecoration);
    if (!pEngine)
        return;
    QList<QPointer<QQuickItem>> &spares = spareDecorations()[pEngine];
    // Spares that went with their overlays are dropped before the list grows.
    if (spares.size() == spares.capacity())
        spares.removeIf([](const QPointer<QQuickItem> &pSpare) { return pSpare.isNull(); });
    spares.append(pDecoration);
}

qreal WSelectionOverlay::handleSize() const
{
    const QObject *pInterface = bridge();
    bool ok = false;
    const qreal size = pInterface ? pInterface->property("selectionHandleSize").toReal(&ok) : 0.0;
    return ok && size > 0.0 ? size : 8.0;
}

QRectF WSelectionOverlay::rightHandle() const
{
    const qreal size = handleSize();
    return QRectF(width() - size / 2, height() / 2 - size / 2, size, size);
}

QRectF WSelectionOverlay::bottomHandle() const
{
    const qreal size = handleSize();
    return QRectF(width() / 2 - size / 2, height() - size / 2, size, size);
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
    MQmlInterface *pInterface = bridge();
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
    if (MQmlInterface *pInterface = bridge())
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
    if (MQmlInterface *pInterface = bridge())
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
    if (MQmlInterface *pInterface = bridge())
        pInterface->cancelEdit();
}
