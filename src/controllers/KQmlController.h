#pragma once

#include "controllers/KController.h"

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QTimer>

class QMouseEvent;
class QPointingDevice;
class QQmlEngine;
class QQuickView;
class QScrollArea;
class QSplitter;
class VQmlFrame;

// Hosts the QML canvas view in a splitter beside the tab pane, lays it out
// and re-creates it when a project is reset. The view always has the
// canvas's pixel size, so canvas coordinates never depend on the window;
// where the splitter is smaller than the canvas, the canvas scrolls, and a
// drag held near an edge of the part on show scrolls towards that edge. The
// part on show is published to the canvas as "shownArea", so that the boxes
// drawn on it open where the user looks.
class KQmlController : public KController
{
    Q_OBJECT

public:
    // A drag held this close to an edge of the part on show, or past it,
    // scrolls towards that edge, by up to AutoScrollStepPx each AutoScrollMs.
    static constexpr int AutoScrollMarginPx = 32;
    static constexpr int AutoScrollStepPx = 16;
    static constexpr int AutoScrollMs = 30;

    KQmlController(QWidget *pParent, MModel *pModel);
    ~KQmlController() override;

    int controllerId() const override;
    void initialize() override;
    void rebuild() override;
    // The splitter takes the area, the canvas its size in pixels.
    void layout(const QRect &area, const QSize &canvasSize);
    // The splitter takes the area; the canvas keeps its size.
    void layout(const QRect &area) override;
    void notify(int event) override;
    // The size the splitter needs to show a canvas of that size within the
    // room: the canvas's own along a side that fits, with space for the
    // scroll bar when the other side scrolls; the room's along a side that
    // does not fit.
    QSize shownSize(const QSize &canvas, const QSize &room) const;

    void createView(bool first);
    void destroyView();

    QQuickView *view() const;
    QSplitter *splitter() const;
    QScrollArea *scrollArea() const;
    // The view's window container.
    QWidget *container() const;

protected:
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;

private:
    VQmlFrame *createFrame(bool first);
    void bindFrame();
    bool scrollByWheel(QEvent *pEvent);
    // Hands the view a mouse event placed where the pointer is on the screen
    // now, when the event was placed before the view last moved; false when
    // its place holds.
    bool placeAnew(QMouseEvent *pMouse);
    // The part of the canvas on show, in canvas coordinates.
    QRect shownArea() const;
    void publishShownArea();
    // Follows a drag over the view by the mouse or from the tree.
    void followDrag(QEvent *pEvent);
    // Notes where a held drag is, in the scroll area's viewport, and scrolls
    // while it stays near an edge.
    void holdDrag(const QPointF &inView, bool mouse);
    void releaseDrag();
    // Tells the view of the held pointer where it stands in the viewport,
    // after the canvas moved under it.
    void moveHeldPointer();
    bool isMouseHeld() const;
    // How far to scroll for a drag held there: towards the edges it is near.
    QPoint autoScrollStep() const;
    void onAutoScrollTimeout();

    // Shared by every view the controller makes: a rebuilt view reuses the
    // compiled QML instead of tearing down and rebuilding the whole engine.
    QPointer<QQmlEngine> m_pEngine;
    QPointer<VQmlFrame> m_pQmlFrame;
    QPointer<QSplitter> m_pSplitter;
    QPointer<QScrollArea> m_pScrollArea;
    // Of the canvas's size inside the scroll area, as the container is.
    QPointer<QWidget> m_pContent;
    QPointer<QWidget> m_pViewport;
    QPointer<QWidget> m_pContainer;
    // A wheel event is being handed to the view first.
    bool m_bOfferingWheel = false;
    // A drag held over the view: where, in the viewport, and whether by the
    // mouse (whose moves the view is told of as the canvas moves under it)
    // or by a drop from the tree.
    QTimer m_autoScroll;
    QPoint m_heldAt;
    bool m_bMouseHeld = false;
    Qt::MouseButtons m_heldButtons;
    Qt::KeyboardModifiers m_heldModifiers;
    // The device of the last move, which the moves made for it come from (a
    // device outlives the drags made with it).
    const QPointingDevice *m_pHeldDevice = nullptr;
};
