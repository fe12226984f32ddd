#include "controllers/KQmlController.h"

#include "controllers/ControllerId.h"
#include "model/CCanvas.h"
#include "model/MModel.h"

#include "widgets/MQmlInterface.h"
#include "widgets/VQmlFrame.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQmlEngine>
#include <QQuickView>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QWheelEvent>

#include <algorithm>

KQmlController::KQmlController(QWidget *pParent, MModel *pModel)
    : KController(pParent, pModel)
{
    m_autoScroll.setInterval(AutoScrollMs);
    connect(&m_autoScroll, &QTimer::timeout, this, &KQmlController::onAutoScrollTimeout);
    createView(true);
}

KQmlController::~KQmlController()
{
    destroyView();
    delete m_pEngine.data();
}

int KQmlController::controllerId() const
{
    return ControllerId::Canvas;
}


QSplitter *KQmlController::splitter() const
{
    return m_pSplitter;
}

QScrollArea *KQmlController::scrollArea() const
{
    return m_pScrollArea;
}

QWidget *KQmlController::container() const
{
    return m_pContainer;
}

void KQmlController::initialize()
{
    if (m_pQmlFrame && m_pModel)
        bindFrame();
    publishShownArea();
}

void KQmlController::layout(const QRect &area)
{
    layout(area, m_pContainer ? m_pContainer->size() : area.size());
}

void KQmlController::layout(const QRect &area, const QSize &canvas)
{
    if (!m_pSplitter)
        return;
    m_pSplitter->move(area.topLeft());
    m_pSplitter->resize(area.width(), area.height());
    if (m_pContent)
        m_pContent->resize(canvas);
    if (m_pContainer)
        m_pContainer->resize(canvas);
    publishShownArea();
}

QSize KQmlController::shownSize(const QSize &canvas, const QSize &room) const
{
    const int barWidth = m_pScrollArea ? m_pScrollArea->verticalScrollBar()->sizeHint().width() : 0;
    const int barHeight = m_pScrollArea ? m_pScrollArea->horizontalScrollBar()->sizeHint().height() : 0;
    bool scrollsAcross = canvas.width() > room.width();
    bool scrollsDown = canvas.height() > room.height();
    // A scroll bar takes its room from the other side, which may then scroll too.
    for (int pass = 0; pass < 2; ++pass) {
        scrollsDown = scrollsDown || (scrollsAcross && canvas.height() + barHeight > room.height());
        scrollsAcross = scrollsAcross || (scrollsDown && canvas.width() + barWidth > room.width());
    }
    return QSize(std::min(canvas.width() + (scrollsDown ? barWidth : 0), std::max(room.width(), 0)),
                 std::min(canvas.height() + (scrollsAcross ? barHeight : 0), std::max(room.height(), 0)));
}

void KQmlController::notify(int)
{
}

void KQmlController::createView(bool first)
{
    if (!m_pModel)
        return;
    m_pQmlFrame = createFrame(first);
    QWidget *pParent = parentWidget();
    if (!pParent) {
        m_pSplitter = new QSplitter;
        return;
    }
    m_pSplitter = new QSplitter(pParent);
    m_pScrollArea = new QScrollArea(m_pSplitter);
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    // Keys belong to the canvas: arrows nudge controls there.
    m_pScrollArea->setFocusPolicy(Qt::NoFocus);
    m_pContent = new QWidget;
    m_pScrollArea->setWidget(m_pContent);
    // A scroll moves the content; a window of another size resizes the viewport.
    m_pViewport = m_pScrollArea->viewport();
    m_pViewport->installEventFilter(this);
    m_pContent->installEventFilter(this);
    QWidget *pContainer = m_pQmlFrame ? QWidget::createWindowContainer(m_pQmlFrame, m_pContent) : nullptr;
    if (!pContainer)
        return;
    // No least size of its own: a view larger than a small canvas would size
    // the canvas item to itself, and the margin would count as canvas.
    m_pContainer = pContainer;
    pContainer->setFocusPolicy(Qt::TabFocus);
    m_pQmlFrame->installEventFilter(this);
    m_pQmlFrame->registerQmlTypes(first);
    m_pQmlFrame->loadSetupMenu(MModel::setupMenuText());
    if (CCanvas *pCanvas = m_pModel->canvas())
        pCanvas->loadDesktop(m_pQmlFrame);
    m_pSplitter->addWidget(m_pScrollArea);
    publishShownArea();
}

void KQmlController::destroyView()
{
    releaseDrag();
    if (m_pQmlFrame) {
        m_pQmlFrame->hide();
        m_pQmlFrame->setParent(static_cast<QWindow *>(nullptr));
        m_pQmlFrame->destroy();
    }
    // The splitter takes the container, and the container its view; a view
    // that never had a container goes by itself.
    delete m_pSplitter;
    delete m_pQmlFrame;
    m_pSplitter = nullptr;
    m_pQmlFrame = nullptr;
}

bool KQmlController::eventFilter(QObject *pWatched, QEvent *pEvent)
{
    // The type first: the view's own teardown sends it events after it is no longer a VQmlFrame.
    if (pEvent->type() == QEvent::Wheel && !m_bOfferingWheel && pWatched == m_pQmlFrame)
        return scrollByWheel(pEvent);
    if ((pEvent->type() == QEvent::Move || pEvent->type() == QEvent::Resize)
        && (pWatched == m_pContent || pWatched == m_pViewport)) {
        publishShownArea();
        return KController::eventFilter(pWatched, pEvent);
    }
    switch (pEvent->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (pWatched == m_pQmlFrame && placeAnew(static_cast<QMouseEvent *>(pEvent)))
            return true;
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        if (pWatched != m_pQmlFrame)
            break;
        if (placeAnew(static_cast<QMouseEvent *>(pEvent)))
            return true;
        followDrag(pEvent);
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        if (pWatched == m_pQmlFrame)
            followDrag(pEvent);
        break;
    // A box over the window takes the mouse: no release comes here.
    case QEvent::WindowBlocked:
    case QEvent::Hide:
        if (pWatched == m_pQmlFrame)
            releaseDrag();
        break;
    default:
        break;
    }
    return KController::eventFilter(pWatched, pEvent);
}

// The window system places a pointer event in the view as the view stood
// when the event was made. The view moves when the canvas scrolls, and an
// event made before a scroll but handled after it would put what the pointer
// holds a scroll step away from the pointer, until the release puts it
// right. Where the pointer is on the screen holds.
bool KQmlController::placeAnew(QMouseEvent *pMouse)
{
    const QPointF at = m_pQmlFrame->mapFromGlobal(pMouse->globalPosition());
    const QPointF off = at - pMouse->position();
    // Within a pixel is the rounding of a scaled screen.
    if (qAbs(off.x()) < 1.0 && qAbs(off.y()) < 1.0)
        return false;
    QMouseEvent placed(pMouse->type(), at, at, pMouse->globalPosition(), pMouse->button(), pMouse->buttons(),
                       pMouse->modifiers(), pMouse->pointingDevice());
    placed.setTimestamp(pMouse->timestamp());
    QCoreApplication::sendEvent(m_pQmlFrame, &placed);
    pMouse->setAccepted(placed.isAccepted());
    return true;
}

void KQmlController::followDrag(QEvent *pEvent)
{
    switch (pEvent->type()) {
    case QEvent::MouseMove: {
        // Controls are dragged in edit mode only; elsewhere a held button moves a fader's knob.
        const auto *pMouse = static_cast<QMouseEvent *>(pEvent);
        const MQmlInterface *pBridge = m_pModel ? m_pModel->qmlInterface() : nullptr;
        if (pMouse->buttons() != Qt::NoButton && pBridge && pBridge->property("editModeEnable").toBool()) {
            m_heldButtons = pMouse->buttons();
            m_heldModifiers = pMouse->modifiers();
            m_pHeldDevice = pMouse->pointingDevice();
            holdDrag(pMouse->position(), true);
        } else {
            releaseDrag();
        }
        break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::DragLeave:
    case QEvent::Drop:
        releaseDrag();
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        holdDrag(static_cast<QDropEvent *>(pEvent)->position(), false);
        break;
    default:
        break;
    }
}

void KQmlController::holdDrag(const QPointF &inView, bool mouse)
{
    if (!m_pScrollArea || !m_pContainer)
        return;
    m_heldAt = m_pContainer->mapTo(m_pScrollArea->viewport(), inView.toPoint());
    m_bMouseHeld = mouse;
    if (autoScrollStep().isNull())
        m_autoScroll.stop();
    else if (!m_autoScroll.isActive())
        m_autoScroll.start();
}

void KQmlController::releaseDrag()
{
    m_autoScroll.stop();
    m_bMouseHeld = false;
}

// A release that never reached the view, made over a box that opened
// meanwhile or over another window, still lets go of the mouse.
bool KQmlController::isMouseHeld() const
{
    return m_bMouseHeld && (QGuiApplication::mouseButtons() & m_heldButtons);
}

QPoint KQmlController::autoScrollStep() const
{
    if (!m_pScrollArea)
        return QPoint();
    const QSize shown = m_pScrollArea->viewport()->size();
    // Faster the nearer the edge; a small part on show keeps most of itself free of it.
    const auto along = [](const QScrollBar *pBar, int at, int length) {
        const int margin = std::max(1, std::min(AutoScrollMarginPx, length / 4));
        int depth = 0;
        if (at < margin && pBar->value() > pBar->minimum())
            depth = at - margin;
        else if (at >= length - margin && pBar->value() < pBar->maximum())
            depth = at - (length - margin) + 1;
        if (depth == 0)
            return 0;
        const int step = std::min(AutoScrollStepPx, std::max(1, AutoScrollStepPx * std::abs(depth) / margin));
        return depth < 0 ? -step : step;
    };
    return QPoint(along(m_pScrollArea->horizontalScrollBar(), m_heldAt.x(), shown.width()),
                  along(m_pScrollArea->verticalScrollBar(), m_heldAt.y(), shown.height()));
}

// The pointer stays where it is while the canvas moves under it: the view is
// told of the move, so that what is dragged follows.
void KQmlController::onAutoScrollTimeout()
{
    if (m_bMouseHeld && !isMouseHeld()) {
        releaseDrag();
        return;
    }
    const QPoint step = autoScrollStep();
    if (step.isNull() || !m_pScrollArea || !m_pContainer) {
        m_autoScroll.stop();
        return;
    }
    QScrollBar *pAcross = m_pScrollArea->horizontalScrollBar();
    QScrollBar *pDown = m_pScrollArea->verticalScrollBar();
    pAcross->setValue(pAcross->value() + step.x());
    pDown->setValue(pDown->value() + step.y());
    moveHeldPointer();
}

void KQmlController::moveHeldPointer()
{
    if (!m_bMouseHeld || !m_pQmlFrame || !m_pScrollArea || !m_pContainer)
        return;
    const QWidget *pViewport = m_pScrollArea->viewport();
    const QPointF at = m_pContainer->mapFrom(pViewport, m_heldAt);
    QMouseEvent move(QEvent::MouseMove, at, at, pViewport->mapToGlobal(QPointF(m_heldAt)), Qt::NoButton,
                     m_heldButtons, m_heldModifiers,
                     m_pHeldDevice ? m_pHeldDevice : QPointingDevice::primaryPointingDevice());
    QCoreApplication::sendEvent(m_pQmlFrame, &move);
}

QRect KQmlController::shownArea() const
{
    if (!m_pViewport || !m_pContainer)
        return QRect();
    return QRect(m_pContainer->mapFrom(m_pViewport, QPoint(0, 0)), m_pViewport->size()) & m_pContainer->rect();
}

void KQmlController::publishShownArea()
{
    MQmlInterface *pBridge = m_pQmlFrame ? m_pQmlFrame->qmlInterface() : nullptr;
    if (!pBridge)
        return;
    const QRectF area(shownArea());
    if (pBridge->property("shownArea").toRectF() != area)
        pBridge->setProperty("shownArea", area);
}

// The view is a window of its own: a wheel turned over it never reaches the
// scroll area. What the canvas leaves, such as over an empty place, scrolls it.
bool KQmlController::scrollByWheel(QEvent *pEvent)
{
    m_bOfferingWheel = true;
    const bool taken = static_cast<QObject *>(m_pQmlFrame)->event(pEvent) && pEvent->isAccepted();
    m_bOfferingWheel = false;
    if (taken || !m_pScrollArea || !m_pContainer)
        return true;
    const auto *pWheel = static_cast<QWheelEvent *>(pEvent);
    QWidget *pViewport = m_pScrollArea->viewport();
    const QPointF at = pViewport->mapFromGlobal(pWheel->globalPosition());
    QWheelEvent scroll(at, pWheel->globalPosition(), pWheel->pixelDelta(), pWheel->angleDelta(), pWheel->buttons(),
                       pWheel->modifiers(), pWheel->phase(), pWheel->inverted(), pWheel->source());
    QCoreApplication::sendEvent(pViewport, &scroll);
    pEvent->setAccepted(scroll.isAccepted());
    // What the mouse holds stays under it as the canvas moves, as when the
    // canvas scrolls by itself.
    if (isMouseHeld()) {
        m_heldAt = at.toPoint();
        moveHeldPointer();
    }
    return true;
}

void KQmlController::rebuild()
{
    // The new view takes the old one's place at once: laid out only later,
    // it would draw its first frames at another size and then all again.
    const QRect area = m_pSplitter ? m_pSplitter->geometry() : QRect();
    const QSize canvas = m_pContainer ? m_pContainer->size() : area.size();
    destroyView();
    createView(false);
    if (area.isValid())
        layout(area, canvas);
    initialize();
    if (m_pModel)
        m_pModel->attachWidgetFactory();
    if (m_pSplitter)
        m_pSplitter->show();
}

QQuickView *KQmlController::view() const
{
    return m_pQmlFrame;
}

VQmlFrame *KQmlController::createFrame(bool)
{
    if (!m_pEngine)
        m_pEngine = new QQmlEngine(this);
    return new VQmlFrame(m_pEngine);
}

void KQmlController::bindFrame()
{
    m_pQmlFrame->setModel(m_pModel);
}
