#pragma once

#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>

class MQmlInterface;
class QQuickWindow;

// Selection overlay of a control's widget, the root of
// "qrc:/qmlcontrol/QmlSelect.qml", filling the widget's item: it takes the
// edit-mode presses, drags and keys meant for its control, and on a selected
// widget that may be decorated it shows the drag frame with a right and a
// bottom resize handle, and takes the presses on those. Every widget of every
// control on a panel in edit mode has one, most never shown, so it is one
// plain native item; the frame and handles come from the bridge when they
// first show, made anew or left by a widget deselected. The frame is drawn
// on the canvas's selection layer, over every control, so that no neighbour
// hides a handle or takes its press; the overlay keeps it over the widget,
// says where the handles go, and runs the resize the frame's handles hand it.
// Gestures go to the canvas tools as offsets from the press point, taken
// from the overlay for a move and from the handle's edge for a resize: the
// overlay moves with the control and the edge with the resize, so each
// offset is the movement since the previous event, which is what the tools
// apply; a handle held whole on the canvas does not follow its edge there.
class WSelectionOverlay : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(bool vis READ vis WRITE setVis NOTIFY visChanged)
    Q_PROPERTY(bool enableedit READ enableEdit WRITE setEnableEdit NOTIFY enableEditChanged)
    // False over a widget that cannot be selected itself: no frame or
    // handles, only the presses and drags for its control.
    Q_PROPERTY(bool decorated READ decorated WRITE setDecorated NOTIFY decoratedChanged)
    Q_PROPERTY(QRectF rightHandle READ rightHandle NOTIFY handlesChanged)
    Q_PROPERTY(QRectF bottomHandle READ bottomHandle NOTIFY handlesChanged)
    Q_PROPERTY(QRectF outline READ outline NOTIFY outlineChanged)

public:
    // Stacked over every part of the widget's own file, whose parts stand at
    // small z. As the widget item's child it stays under the canvas's popups
    // and boxes, which stand over the widget items themselves.
    static constexpr qreal AboveWidgetParts = 1000;
    // The width of the frame's outline, drawn inside its rectangle.
    static constexpr qreal OutlineWidth = 2;

    explicit WSelectionOverlay(QQuickItem *pParent = nullptr);
    ~WSelectionOverlay() override;

    // The canvas bridge the gestures and keys go to, which also makes the
    // frames and says the handles' size; without one the overlay shows no
    // frame and tells nobody of a gesture.
    void setBridge(MQmlInterface *pBridge);

    bool vis() const { return m_bVis; }
    void setVis(bool vis);
    bool enableEdit() const { return m_bEnableEdit; }
    void setEnableEdit(bool enable);
    bool decorated() const { return m_bDecorated; }
    void setDecorated(bool decorated);
    // The frame shows, and with it the handles when the control may be edited.
    bool framed() const { return m_bVis && m_bDecorated; }
    bool hasHandles() const { return framed() && m_bEnableEdit; }
    // Which of the widget's edges are edges of its control: a handle shows
    // only there, as a resize moves the control's edge and the widget's only
    // with it when they are one.
    void setHandleEdges(bool right, bool bottom);
    // The items of the control's other widgets: their handles keep off the
    // texts those draw too, as off the widget's own.
    void setCompanions(const QList<QQuickItem *> &items);
    // The handles in the overlay's coordinates, empty where the widget has
    // none. Each stands across the middle of its edge where that keeps off
    // the widget's texts, else across the edge nearest the middle where that
    // does, else moved out past the texts, those drawn past the edge too;
    // on the canvas's layer it stays whole on the canvas, where held back
    // at its border it takes the place nearest the edge clear of them all.
    QRectF rightHandle() const { return m_rightHandle; }
    QRectF bottomHandle() const { return m_bottomHandle; }
    // Where the frame draws its outline, in the overlay's coordinates: the
    // widget's box, moved out past a text the widget draws beyond it, as a
    // turned fader's caption across its row, or under its line at a side.
    QRectF outline() const { return m_outline; }

    // A handle's press, moves and release as the frame hands them over, in
    // the overlay's coordinates; edge is Qt::RightEdge or Qt::BottomEdge.
    // A cancel ends the resize where it got to.
    Q_INVOKABLE void pressHandle(int edge, const QPointF &point);
    Q_INVOKABLE void moveHandle(const QPointF &point);
    Q_INVOKABLE void releaseHandle(const QPointF &point);
    Q_INVOKABLE void cancelHandle();

signals:
    // A press selects the control with these keyboard modifiers.
    void select(int keys);
    void visChanged();
    void enableEditChanged();
    void decoratedChanged();
    void handlesChanged();
    void outlineChanged();

protected:
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *pEvent) override;
    void mouseUngrabEvent() override;
    void keyPressEvent(QKeyEvent *pEvent) override;
    void keyReleaseEvent(QKeyEvent *pEvent) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private slots:
    void onTextLaidOut();
    void onTextsChanged();

private:
    enum class Gesture { None, Move, ResizeRight, ResizeBottom };

    void followWidgetSize();
    // Follows where the widget is drawn while the frame is on a layer of its
    // own: any item between the overlay and the layer moving moves it.
    void followPlace();
    void forgetPlace();
    void placeDecoration();
    void decorationChanged();
    void releaseDecoration();
    // Places the handles, and the outline with them: both keep off the texts.
    void placeHandles();
    // Places them before the window's next frame, once however many changes come first.
    void schedulePlacing();
    void forgetPlacing();
    void placeOutline(const QList<QRectF> &texts);
    // Sets the frame's parts where the handles and the outline go.
    void placeParts();
    void forgetParts();
    // Follows the texts the widget draws while its handles may show: a text
    // laid out anew may move a handle or the outline.
    void followTexts();
    void forgetTexts();
    bool isDrawn(const QQuickItem *pText) const;
    // The part of a text's lines (in the overlay's coordinates) its items' clips leave.
    QRectF drawnPart(const QQuickItem *pText, const QRectF &lines) const;
    // Where the pressed part is: the overlay for a move, the edge for a resize.
    QPointF partOrigin(Gesture gesture) const;
    void tellTools(Gesture gesture, const QPointF &offset, Qt::GestureState state);
    void startGesture(Gesture gesture, const QPointF &point);
    void moveGesture(const QPointF &point);
    void endGesture(const QPointF &point);
    bool isResizing() const;
    void tellKey(QKeyEvent *pEvent, Qt::GestureState state);

    QPointer<MQmlInterface> m_pBridge;
    QPointer<QQuickItem> m_pFollowed;
    QPointer<QQuickItem> m_pDecoration;
    // The frame's parts, found by their names when it is taken.
    QPointer<QQuickItem> m_pOutlinePart;
    QPointer<QQuickItem> m_pRightPart;
    QPointer<QQuickItem> m_pBottomPart;
    QPointer<QQuickItem> m_pRightGrip;
    QPointer<QQuickItem> m_pBottomGrip;
    QList<QMetaObject::Connection> m_placeConnections;
    QList<QPointer<QQuickItem>> m_companions;
    QList<QPointer<QQuickItem>> m_texts;
    QList<QMetaObject::Connection> m_textConnections;
    // The window whose next frame places the handles, while one will.
    QPointer<QQuickWindow> m_pPlacingWindow;
    QList<QMetaObject::Connection> m_placingConnections;
    QRectF m_rightHandle;
    QRectF m_bottomHandle;
    QRectF m_outline;
    QPointF m_pressPoint;
    Gesture m_gesture = Gesture::None;
    bool m_bVis = false;
    bool m_bEnableEdit = true;
    bool m_bDecorated = true;
    bool m_bRightHandle = true;
    bool m_bBottomHandle = true;
};
