/*
 * Qt Test cases for two polygon control kinds, "region" and "roomselector", on a shown canvas
 * driven by synthetic mouse events. They check which presses a polygon takes and which it leaves
 * to what lies below, and what edits those presses file. init gives every test function a fresh
 * PolygonCanvas, and cleanup drops it. A test adds a polygon at (200, 200) from a vertex string,
 * sets edit or run mode, then presses, moves, drags or clicks through the canvas window. It then
 * compares vertices, outline position, selection, missed presses and the command processor's undo
 * stack, often undoing and redoing to prove the outline comes back exactly.
 */
#include "support/PolygonCanvas.h"

#include "commands/BCommand.h"
#include "commands/BCommandProcessor.h"
#include "commands/BCommandId.h"
#include "commands/BToolSelectCommand.h"
#include "dialogs/DMessageBox.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/TextAnswer.h"
#include "widgets/WPolygon.h"

#include <QQuickItem>
#include <QTest>

#include <utility>

#include "support/TestMain.h"

namespace {

using Vertices = QList<QPointF>;

// Vertex strings are space-separated "x,y" pairs in the polygon's own coordinates, and the
// expected lists below rely on their order. In Square, 0 is top left, 1 top right, 2 bottom right
// and 3 bottom left. In LShape, 1 (100,0) is an outer corner and 3 (50,50) the inner corner of the
// cut-out.
const QString Square = QStringLiteral("0,0 100,0 100,100 0,100");
// The lower right quarter is cut out.
const QString LShape = QStringLiteral("0,0 100,0 100,50 50,50 50,100 0,100");

// Shorthand for the shared command processor. Several tests clear() it after their setup clicks so
// that undoCount() covers only the gesture under test.
BCommandProcessor *commands()
{
    return BCommandProcessor::instance();
}

} // namespace

// Both polygon kinds on a shown canvas, driven by mouse events on the window.
class TestPolygonCanvas : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void editPressGrabsDrawnVertex_data();
    void editPressGrabsDrawnVertex();
    void vertexPressReshapesHoweverThePointerCame_data();
    void vertexPressReshapesHoweverThePointerCame();
    void editPressAtEdge_data();
    void editPressAtEdge();
    void editPressReachesWhatLiesBelow_data();
    void editPressReachesWhatLiesBelow();
    void controlClickInsertsOnEdge_data();
    void controlClickInsertsOnEdge();
    void handleDragIsUndoable_data();
    void handleDragIsUndoable();
    void controlShiftOnHandleDeletesVertex_data();
    void controlShiftOnHandleDeletesVertex();
    void controlShiftOnVertexDeletesIt_data();
    void controlShiftOnVertexDeletesIt();
    void triangleKeepsItsVertices_data();
    void triangleKeepsItsVertices();
    void oneClickEditIgnoresTheRestOfTheGesture_data();
    void oneClickEditIgnoresTheRestOfTheGesture();
    void runPressOutsideReachesBelow_data();
    void runPressOutsideReachesBelow();
    void regionPressJumps_data();
    void regionPressJumps();

private:
    // Adds only the "type" column, for data functions whose rows carry nothing but the polygon
    // kind.
    void kinds();
    // Owned per test function: created in init, destroyed in cleanup.
    std::unique_ptr<PolygonCanvas> m_pCanvas;
};

void TestPolygonCanvas::init()
{
    // A run-mode press on a region without a target reports it in a box,
    // queued: answer it, or it would wait for a user in a later test.
    TextAnswer::answerBoxes([](const QString &, const QString &) { return 0; });
    m_pCanvas = std::make_unique<PolygonCanvas>();
    // A failing check here fails the test before any event is sent to a window that cannot take
    // it.
    QVERIFY(m_pCanvas->window().isReady());
}

void TestPolygonCanvas::cleanup()
{
    // The canvas goes first, so its teardown still runs with init's box responder in place; the
    // responder is removed after.
    m_pCanvas.reset();
    DMessageBox::setBoxResponder({});
}

void TestPolygonCanvas::kinds()
{
    QTest::addColumn<QString>("type");
}

// ---------------------------------------------------------------- edit mode

void TestPolygonCanvas::editPressGrabsDrawnVertex_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QPointF>("pressAt");
    QTest::addColumn<bool>("grabs");
    QTest::addColumn<QPointF>("moved");
    // Every row is repeated for both polygon kinds, so the two must behave the same.
    for (const char *type : {"region", "roomselector"}) {
        // Vertex 1 of Square. The drag of (21, 12) ends at about (121, 12) here and (123, 14) in
        // the next row, and both rows expect (120, 10). This shows the vertex lands on the grid
        // point under the pointer and the 2 px offset of the press is not carried into it.
        QTest::addRow("%s on the vertex", type) << type << QPointF(100, 0) << true << QPointF(120, 10);
        QTest::addRow("%s 2 px off", type) << type << QPointF(102, 2) << true << QPointF(120, 10);
        // 15 px out and above the top edge, so neither the vertex nor the shape is reached.
        QTest::addRow("%s 15 px away", type) << type << QPointF(115, -15) << false << QPointF();
    }
}

// The vertex is grabbed where it is drawn; a drag moves it to the grid
// point under the pointer.
void TestPolygonCanvas::editPressGrabsDrawnVertex()
{
    QFETCH(QString, type);
    QFETCH(QPointF, pressAt);
    QFETCH(bool, grabs);
    QFETCH(QPointF, moved);
    PolygonCanvas &c = *m_pCanvas;
    WPolygon *pPolygon = c.addPolygon(type, QStringLiteral("A"), QPointF(200, 200), Square);
    QVERIFY(pPolygon);
    c.setEditMode(true);
    const WPolygon::Outline before = pPolygon->outline();
    // Cleared so that the isModified() check below proves the reshape itself marked the model.
    c.model()->setModified(false);

    const QPoint from = PolygonCanvas::at(pPolygon, pressAt);
    c.window().drag(from, from + QPoint(21, 12));

    // A press not grabbed leaves the outline, the stack and the control's mode as they were, and
    // is counted as one missed press.
    if (!grabs) {
        QCOMPARE(pPolygon->outline(), before);
        QCOMPARE(commands()->undoCount(), 0);
        QCOMPARE(pPolygon->control()->mode(), CControl::ModeNormal);
        QCOMPARE(c.missedPresses(), 1);
        return;
    }
    QCOMPARE(c.missedPresses(), 0);
    QCOMPARE(commands()->undoCount(), 1);
    QCOMPARE(commands()->undoCommandAt(0)->id(), BCommandId::ToolReshape);
    QVERIFY(c.model()->isModified());
    // Only vertex 1 moves. Since it stays right of and below (0, 0), the item's position does not
    // change.
    const Vertices after({{0, 0}, moved, {100, 100}, {0, 100}});
    QCOMPARE(pPolygon->vertices(), after);
    QCOMPARE(pPolygon->outline().position, QPointF(200, 200));

    // Undo must restore the whole outline, position included, and redo the reshaped vertices.
    commands()->undo();
    QCOMPARE(pPolygon->outline(), before);
    commands()->redo();
    QCOMPARE(pPolygon->vertices(), after);
}

void TestPolygonCanvas::vertexPressReshapesHoweverThePointerCame_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("index");          // of the L shape's vertex pressed
    QTest::addColumn<bool>("selectedFirst"); // its vertex handles are shown
    QTest::addColumn<bool>("rests");         // the pointer rests on the vertex before the press
    for (const char *type : {"region", "roomselector"}) {
        // Index 1 is the L shape's outer corner (100,0), index 3 its inner corner (50,50).
        for (const auto &vertex : {std::make_pair("outer corner", 1), std::make_pair("inner corner", 3)}) {
            QTest::addRow("%s %s, pressed as the pointer arrives", type, vertex.first)
                << type << vertex.second << false << false;
            QTest::addRow("%s %s, pressed after resting", type, vertex.first) << type << vertex.second << false << true;
            QTest::addRow("%s %s selected, pressed as the pointer arrives", type, vertex.first)
                << type << vertex.second << true << false;
            QTest::addRow("%s %s selected, pressed after resting", type, vertex.first)
                << type << vertex.second << true << true;
        }
    }
}

// Switching edit mode on gives every control on the canvas what edit mode
// gives it; a press on a vertex still moves that vertex alone, never the
// whole shape, and one undo puts the outline back.
void TestPolygonCanvas::vertexPressReshapesHoweverThePointerCame()
{
    QFETCH(QString, type);
    QFETCH(int, index);
    QFETCH(bool, selectedFirst);
    QFETCH(bool, rests);
    PolygonCanvas &c = *m_pCanvas;
    WPolygon *pPolygon = c.addPolygon(type, QStringLiteral("A"), QPointF(200, 200), LShape);
    QVERIFY(pPolygon);
    c.setEditMode(true);
    if (selectedFirst) {
        // A click well inside the shape selects it and shows its vertex handles.
        c.window().click(PolygonCanvas::at(pPolygon, QPointF(20, 20)));
        QVERIFY(pPolygon->handlesShown());
    }
    // Parks the pointer inside the shape, away from any vertex, so the press below arrives from
    // elsewhere unless the row first rests on the vertex.
    c.window().move(PolygonCanvas::at(pPolygon, QPointF(25, 40)));
    // Drops anything the selecting click filed, so the one command counted is the drag's.
    commands()->clear();
    const WPolygon::Outline before = pPolygon->outline();

    // Read from the model, so the press lands exactly where the vertex is drawn.
    const QPointF vertex = pPolygon->vertexAt(index);
    const QPoint at = PolygonCanvas::at(pPolygon, vertex);
    if (rests) {
        c.window().move(at);
        // Lets the pointer settle on the vertex before the press; without it the press comes with
        // the pointer's arrival.
        QTest::qWait(20);
    }
    c.window().drag(at, at + QPoint(20, 10));

    QCOMPARE(commands()->undoCount(), 1);
    QCOMPARE(commands()->undoCommandAt(0)->id(), BCommandId::ToolReshape);
    // Vertices sit on multiples of 10 and the drag is (20, 10), so the moved vertex is exactly
    // vertex + (20, 10). All other vertices and the position stay as before.
    Vertices after = before.vertices;
    after[index] = vertex + QPointF(20, 10);
    QCOMPARE(pPolygon->vertices(), after);
    QCOMPARE(pPolygon->outline().position, QPointF(200, 200));
    commands()->undo();
    QCOMPARE(pPolygon->outline(), before);
    commands()->redo();
    QCOMPARE(pPolygon->vertices(), after);
}

void TestPolygonCanvas::editPressAtEdge_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QPointF>("pressAt");
    QTest::addColumn<bool>("taken");
    for (const char *type : {"region", "roomselector"}) {
        // Rows straddle an edge by 2 px each side. A press 2 px inside is taken and one 2 px
        // outside is not, so edit mode adds no margin of that size. (48,75) lies inside the lower
        // arm, just left of its inner edge at x = 50.
        QTest::addRow("%s just inside the top edge", type) << type << QPointF(30, 2) << true;
        QTest::addRow("%s just above the top edge", type) << type << QPointF(30, -2) << false;
        QTest::addRow("%s just inside the left edge", type) << type << QPointF(2, 70) << true;
        QTest::addRow("%s just left of the left edge", type) << type << QPointF(-2, 70) << false;
        QTest::addRow("%s in the cut-out corner", type) << type << QPointF(75, 75) << false;
        QTest::addRow("%s just inside the inner edge", type) << type << QPointF(48, 75) << true;
    }
}

// Inside the drawn outline a press selects and drags the control; just
// outside it the press is left to what lies below.
void TestPolygonCanvas::editPressAtEdge()
{
    QFETCH(QString, type);
    QFETCH(QPointF, pressAt);
    QFETCH(bool, taken);
    PolygonCanvas &c = *m_pCanvas;
    WPolygon *pPolygon = c.addPolygon(type, QStringLiteral("A"), QPointF(200, 200), LShape);
    QVERIFY(pPolygon);
    c.setEditMode(true);
    const Vertices vertices = pPolygon->vertices();

    const QPoint from = PolygonCanvas::at(pPolygon, pressAt);
    // Dragging the body by (30, 20) should move the whole control: (200, 200) becomes (230, 220)
    // with its vertices untouched.
    c.window().drag(from, from + QPoint(30, 20));

    QCOMPARE(c.missedPresses(), taken ? 0 : 1);
    QCOMPARE(pPolygon->control()->mode(), taken ? CControl::ModeSelected : CControl::ModeNormal);
    QCOMPARE(pPolygon->outline().position, taken ? QPointF(230, 220) : QPointF(200, 200));
    QCOMPARE(pPolygon->vertices(), vertices);
    // A taken drag files exactly one command; a missed press files none.
    QCOMPARE(commands()->undoCount(), taken ? 1 : 0);
}

void TestPolygonCanvas::editPressReachesWhatLiesBelow_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QPointF>("pressAt");
    QTest::addColumn<bool>("reachesPolygon");
    // (75,75) and (95,95) fall in the cut-out, where the frame is drawn but the polygon is not.
    for (const char *type : {"region", "roomselector"}) {
        QTest::addRow("%s inside", type) << type << QPointF(20, 20) << true;
        QTest::addRow("%s inside the lower arm", type) << type << QPointF(25, 90) << true;
        QTest::addRow("%s in the cut-out corner", type) << type << QPointF(75, 75) << false;
        QTest::addRow("%s in the cut-out, near the far corner", type) << type << QPointF(95, 95) << false;
    }
}

// A frame lies under an L-shaped polygon. With edit mode switched on, a
// press inside the outline selects the polygon; one in its cut-out corner
// selects the frame, as what is drawn there.
void TestPolygonCanvas::editPressReachesWhatLiesBelow()
{
    QFETCH(QString, type);
    QFETCH(QPointF, pressAt);
    QFETCH(bool, reachesPolygon);
    PolygonCanvas &c = *m_pCanvas;
    // Spans 180..320 on both axes, so every row's window point (220..295) falls on it.
    CControl *pFrame = c.addFrame(QStringLiteral("Below"), QRectF(180, 180, 140, 140));
    QVERIFY(pFrame);
    WPolygon *pPolygon = c.addPolygon(type, QStringLiteral("A"), QPointF(200, 200), LShape);
    QVERIFY(pPolygon);
    c.setEditMode(true);

    c.window().click(PolygonCanvas::at(pPolygon, pressAt));

    CControl *pExpected = reachesPolygon ? pPolygon->control() : pFrame;
    // The selection holds exactly one control, the one drawn under the press.
    QCOMPARE(c.model()->selectTool()->selection(), QList<CControl *>({pExpected}));
    QCOMPARE(pPolygon->handlesShown(), reachesPolygon);
    QCOMPARE(pPolygon->outline().position, QPointF(200, 200));
    // A press in the cut-out is taken by the frame, so no row counts a miss.
    QCOMPARE(c.missedPresses(), 0);
}

void TestPolygonCanvas::controlClickInsertsOnEdge_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QPointF>("clickAt");
    QTest::addColumn<int>("index");
    QTest::addColumn<QPointF>("inserted");
    for (const char *type : {"region", "roomselector"}) {
        // (100,40) lies on the edge from vertex 1 (100,0) to vertex 2 (100,100), so the new vertex
        // goes in at index 2. (60,99) is 1 px inside the edge from vertex 2 to vertex 3, and the
        // inserted point is put onto that edge at (60,100). An index of -1 means no insert is
        // expected.
        QTest::addRow("%s on the right edge", type) << type << QPointF(100, 40) << 2 << QPointF(100, 40);
        QTest::addRow("%s just inside the bottom edge", type) << type << QPointF(60, 99) << 3 << QPointF(60, 100);
        QTest::addRow("%s beyond every edge's span", type) << type << QPointF(-2, -2) << -1 << QPointF();
    }
}

void TestPolygonCanvas::controlClickInsertsOnEdge()
{
    QFETCH(QString, type);
    QFETCH(QPointF, clickAt);
    QFETCH(int, index);
    QFETCH(QPointF, inserted);
    PolygonCanvas &c = *m_pCanvas;
    WPolygon *pPolygon = c.addPolygon(type, QStringLiteral("A"), QPointF(200, 200), Square);
    QVERIFY(pPolygon);
    c.setEditMode(true);
    const WPolygon::Outline before = pPolygon->outline();
    if (index < 0)
        QTest::ignoreMessage(QtDebugMsg, "No valid insert point found for clicked coordinates.");

    // A Control click, not a plain one, asks for a vertex insert.
    c.window().click(PolygonCanvas::at(pPolygon, clickAt), Qt::ControlModifier);

    if (index < 0) {
        QCOMPARE(pPolygon->outline(), before);
        QCOMPARE(commands()->undoCount(), 0);
        return;
    }
    QCOMPARE(commands()->undoCount(), 1);
    QCOMPARE(commands()->undoCommandAt(0)->id(), BCommandId::ToolInsertVertex);
    Vertices expected = before.vertices;
    expected.insert(index, inserted);
    QCOMPARE(pPolygon->vertices(), expected);
    // The drawing follows: a handle for every vertex.
    QCOMPARE(PolygonCanvas::itemOf(pPolygon)->property("vertices").toList().size(), 5);
    commands()->undo();
    QCOMPARE(pPolygon->outline(), before);
    // Undo shrinks the drawn list back to the four vertices.
    QCOMPARE(PolygonCanvas::itemOf(pPolygon)->property("vertices").toList().size(), 4);
    commands()->redo();
    QCOMPARE(pPolygon->vertices(), expected);
}

// ---------------------------------------------------------------- handles

void TestPolygonCanvas::handleDragIsUndoable_data()
{
    // Adds the "type" column, then one row per kind.
    kinds();
    QTest::newRow("region") << "region";
    QTest::newRow("roomselector") << "roomselector";
}

// A handle dragged in QML is an undoable edit that marks the project modified.
void TestPolygonCanvas::handleDragIsUndoable()
{
    QFETCH(QString, type);
    PolygonCanvas &c = *m_pCanvas;
    WPolygon *pPolygon = c.addPolygon(type, QStringLiteral("A"), QPointF(200, 200), Square);
    QVERIFY(pPolygon);
    c.setEditMode(true);
    const WPolygon::Outline before = pPolygon->outline();
    // A click at the centre selects the square so its handles are shown and can be dragged.
    c.window().click(PolygonCanvas::at(pPolygon, QPointF(50, 50)));
    QVERIFY(pPolygon->handlesShown());
    commands()->clear();
    c.model()->setModified(false);

    // The top-left vertex goes left and up: the item moves, the vertices start at (0, 0) again.
    const QPoint from = PolygonCanvas::at(pPolygon, QPointF(0, 0));
    // The pointer first rests on the handle before the drag starts on it.
    c.window().move(from);
    c.window().drag(from, from + QPoint(-20, -10));

    QCOMPARE(commands()->undoCount(), 1);
    QVERIFY(c.model()->isModified());
    // Vertex 0 goes to (-20,-10), and the outline is shifted by (20, 10) so it starts at (0,0)
    // again. (100,0) becomes (120,10), (100,100) becomes (120,110) and (0,100) becomes (20,110).
    // The position takes the opposite shift, (200,200) to (180,190). The width is 120 - 0 = 120.
    QCOMPARE(pPolygon->vertices(), Vertices({{0, 0}, {120, 10}, {120, 110}, {20, 110}}));
    QCOMPARE(pPolygon->outline().position, QPointF(180, 190));
    QVERIFY(qAbs(PolygonCanvas::itemOf(pPolygon)->width() - 120.0) < 0.001);

    commands()->undo();
    QCOMPARE(pPolygon->outline(), before);
    // The drawn item follows undo back to x = 200.
    QCOMPARE(PolygonCanvas::itemOf(pPolygon)->x(), 200.0);
    commands()->redo();
    QCOMPARE(pPolygon->outline().position, QPointF(180, 190));
    QCOMPARE(pPolygon->vertices(), Vertices({{0, 0}, {120, 10}, {120, 110}, {20, 110}}));
}

void TestPolygonCanvas::controlShiftOnHandleDeletesVertex_data()
{
    kinds();
    QTest::newRow("region") << "region";
    QTest::newRow("roomselector") << "roomselector";
}

void TestPolygonCanvas::controlShiftOnHandleDeletesVertex()
{
    QFETCH(QString, type);
    PolygonCanvas &c = *m_pCanvas;
    WPolygon *pPolygon = c.addPolygon(type, QStringLiteral("A"), QPointF(200, 200), LShape);
    QVERIFY(pPolygon);
    c.setEditMode(true);
    const WPolygon::Outline before = pPolygon->outline();
    // Selects the shape so its handles are shown; the setup is then cleared from the stack and the
    // modified flag.
    c.window().click(PolygonCanvas::at(pPolygon, QPointF(20, 20)));
    commands()->clear();
    c.model()->setModified(false);

    const QPoint corner = PolygonCanvas::at(pPolygon, QPointF(50, 50));
    c.window().move(corner);
    // (50,50) is vertex 3, the inner corner. Control+Shift on its handle removes it.
    c.window().click(corner, Qt::ControlModifier | Qt::ShiftModifier);

    QCOMPARE(commands()->undoCount(), 1);
    QCOMPARE(commands()->undoCommandAt(0)->id(), BCommandId::ToolDeleteVertex);
    QVERIFY(c.model()->isModified());
    // Vertex 3 is gone. The others keep their coordinates because the remaining shape still starts
    // at (0,0).
    QCOMPARE(pPolygon->vertices(), Vertices({{0, 0}, {100, 0}, {100, 50}, {50, 100}, {0, 100}}));
    commands()->undo();
    QCOMPARE(pPolygon->outline(), before);
    commands()->redo();
    QCOMPARE(pPolygon->vertices().size(), 5);
}

void TestPolygonCanvas::controlShiftOnVertexDeletesIt_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("index");          // of the L shape's vertex pressed
    QTest::addColumn<bool>("selectedFirst"); // its vertex handles are shown
    for (const char *type : {"region", "roomselector"}) {
        // Both ends of the list (0 and 5) are covered, as well as an outer and an inner corner.
        for (const auto &vertex : {std::make_pair("first vertex", 0), std::make_pair("outer corner", 1),
                                   std::make_pair("inner corner", 3), std::make_pair("last vertex", 5)}) {
            QTest::addRow("%s %s", type, vertex.first) << type << vertex.second << false;
            QTest::addRow("%s %s, selected", type, vertex.first) << type << vertex.second << true;
        }
    }
}

// Control+Shift on a drawn vertex deletes that vertex alone, whether its
// handle is shown or not, and one undo puts it back where it was.
void TestPolygonCanvas::controlShiftOnVertexDeletesIt()
{
    QFETCH(QString, type);
    QFETCH(int, index);
    QFETCH(bool, selectedFirst);
    PolygonCanvas &c = *m_pCanvas;
    WPolygon *pPolygon = c.addPolygon(type, QStringLiteral("A"), QPointF(200, 200), LShape);
    QVERIFY(pPolygon);
    c.setEditMode(true);
    if (selectedFirst) {
        c.window().click(PolygonCanvas::at(pPolygon, QPointF(20, 20)));
        QVERIFY(pPolygon->handlesShown());
    }
    commands()->clear();
    c.model()->setModified(false);
    const WPolygon::Outline before = pPolygon->outline();

    c.window().click(PolygonCanvas::at(pPolygon, pPolygon->vertexAt(index)), Qt::ControlModifier | Qt::ShiftModifier);

    QCOMPARE(commands()->undoCount(), 1);
    QCOMPARE(commands()->undoCommandAt(0)->id(), BCommandId::ToolDeleteVertex);
    QVERIFY(c.model()->isModified());
    // fittedOutline computes the outline the model should hold for the shortened list, so the
    // check does not hard-code any shift the removal might cause. Only vertices are compared.
    const WPolygon::Outline after = pPolygon->fittedOutline([&] {
        Vertices vertices = before.vertices;
        vertices.removeAt(index);
        return vertices;
    }());
    QCOMPARE(pPolygon->outline().vertices, after.vertices);
    // Six drawn vertices become five; undo brings back six.
    QCOMPARE(PolygonCanvas::itemOf(pPolygon)->property("vertices").toList().size(), 5);
    commands()->undo();
    QCOMPARE(pPolygon->outline(), before);
    QCOMPARE(PolygonCanvas::itemOf(pPolygon)->property("vertices").toList().size(), 6);
    commands()->redo();
    QCOMPARE(pPolygon->outline().vertices, after.vertices);
}

void TestPolygonCanvas::triangleKeepsItsVertices_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("selectedFirst"); // its vertex handles are shown
    for (const char *type : {"region", "roomselector"}) {
        QTest::addRow("%s first vertex", type) << type << 0 << false;
        QTest::addRow("%s last vertex", type) << type << 2 << false;
        QTest::addRow("%s last vertex, selected", type) << type << 2 << true;
    }
}

// A polygon needs three vertices to be drawn and picked: deleting one of a
// triangle's does nothing and files nothing.
void TestPolygonCanvas::triangleKeepsItsVertices()
{
    QFETCH(QString, type);
    QFETCH(int, index);
    QFETCH(bool, selectedFirst);
    PolygonCanvas &c = *m_pCanvas;
    WPolygon *pPolygon = c.addPolygon(type, QStringLiteral("A"), QPointF(200, 200),
                                      QStringLiteral("0,0 100,0 0,100"));
    QVERIFY(pPolygon);
    c.setEditMode(true);
    if (selectedFirst) {
        c.window().click(PolygonCanvas::at(pPolygon, QPointF(20, 20)));
        QVERIFY(pPolygon->handlesShown());
    }
    commands()->clear();
    const WPolygon::Outline before = pPolygon->outline();

    c.window().click(PolygonCanvas::at(pPolygon, pPolygon->vertexAt(index)), Qt::ControlModifier | Qt::ShiftModifier);

    // The outline, the drawn vertices and the stack are all unchanged.
    QCOMPARE(pPolygon->outline(), before);
    QCOMPARE(PolygonCanvas::itemOf(pPolygon)->property("vertices").toList().size(), 3);
    QCOMPARE(commands()->undoCount(), 0);
}

void TestPolygonCanvas::oneClickEditIgnoresTheRestOfTheGesture_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QPointF>("pressAt");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("vertexCount");
    for (const char *type : {"region", "roomselector"}) {
        // (100,25) lies on the edge from vertex 1 to vertex 2, so an insert takes the L shape from
        // six vertices to seven. Deleting vertex 3 at (50,50) takes it to five. Modifiers and
        // command ids are stored as int columns.
        QTest::addRow("%s insert on an edge", type)
            << type << QPointF(100, 25) << int(Qt::ControlModifier) << BCommandId::ToolInsertVertex << 7;
        QTest::addRow("%s delete a vertex", type) << type << QPointF(50, 50)
                                                  << int(Qt::ControlModifier | Qt::ShiftModifier)
                                                  << BCommandId::ToolDeleteVertex << 5;
    }
}

// The press of a Control or Control+Shift click does the edit; the pointer
// moving on before the release, its keys let go, moves nothing.
void TestPolygonCanvas::oneClickEditIgnoresTheRestOfTheGesture()
{
    QFETCH(QString, type);
    QFETCH(QPointF, pressAt);
    QFETCH(int, modifiers);
    QFETCH(int, command);
    QFETCH(int, vertexCount);
    PolygonCanvas &c = *m_pCanvas;
    WPolygon *pPolygon = c.addPolygon(type, QStringLiteral("A"), QPointF(200, 200), LShape);
    QVERIFY(pPolygon);
    c.setEditMode(true);
    commands()->clear();

    const QPoint from = PolygonCanvas::at(pPolygon, pressAt);
    // The press carries the modifiers and does the edit. The moves cover the (30, 20) offset in
    // four steps, and the release carries no modifiers.
    c.window().press(from, Qt::KeyboardModifiers(modifiers));
    for (int step = 1; step <= 4; ++step)
        c.window().move(from + QPoint(30, 20) * step / 4);
    c.window().release(from + QPoint(30, 20));

    QCOMPARE(commands()->undoCount(), 1);
    QCOMPARE(commands()->undoCommandAt(0)->id(), command);
    QCOMPARE(pPolygon->vertices().size(), vertexCount);
    // One command only, and the position is unchanged, so the moves after the press dragged
    // nothing.
    QCOMPARE(pPolygon->outline().position, QPointF(200, 200));
}

// ---------------------------------------------------------------- run mode

void TestPolygonCanvas::runPressOutsideReachesBelow_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QPointF>("pressAt");
    QTest::addColumn<bool>("taken");
    for (const char *type : {"region", "roomselector"}) {
        // In run mode the left edge at x = 0 is still taken, while 2 px outside it and the cut-out
        // are not.
        QTest::addRow("%s inside", type) << type << QPointF(20, 20) << true;
        QTest::addRow("%s on the left edge", type) << type << QPointF(0, 70) << true;
        QTest::addRow("%s in the cut-out corner", type) << type << QPointF(75, 75) << false;
        QTest::addRow("%s in the touch margin", type) << type << QPointF(-2, 20) << false;
    }
}

void TestPolygonCanvas::runPressOutsideReachesBelow()
{
    QFETCH(QString, type);
    QFETCH(QPointF, pressAt);
    QFETCH(bool, taken);
    PolygonCanvas &c = *m_pCanvas;
    // Set before the polygon is added, so the polygon starts on a run-mode canvas.
    c.setEditMode(false);
    WPolygon *pPolygon = c.addPolygon(type, QStringLiteral("A"), QPointF(200, 200), LShape);
    QVERIFY(pPolygon);
    c.window().click(PolygonCanvas::at(pPolygon, pressAt));
    QCOMPARE(c.missedPresses(), taken ? 0 : 1);
}

void TestPolygonCanvas::regionPressJumps_data()
{
    QTest::addColumn<QPointF>("pressAt");
    QTest::addColumn<bool>("jumps");
    QTest::newRow("inside") << QPointF(20, 80) << true;
    QTest::newRow("on the inner vertical edge") << QPointF(50, 80) << true;
    QTest::newRow("in the cut-out corner") << QPointF(80, 80) << false;
}

void TestPolygonCanvas::regionPressJumps()
{
    QFETCH(QPointF, pressAt);
    QFETCH(bool, jumps);
    PolygonCanvas &c = *m_pCanvas;
    c.setEditMode(false);
    // A second panel, whose scene path becomes the region's link target.
    CComposite *pOther = c.online().addPanel(QStringLiteral("Other"));
    WPolygon *pRegion = c.addPolygon(QStringLiteral("region"), QStringLiteral("A"), QPointF(200, 200), LShape);
    QVERIFY(pRegion);
    pRegion->setPropertyValue(WidgetPropertyId::LinkPath, c.model()->scenes()->path(pOther));
    // The online panel must be current first, so a change to pOther can only come from the press.
    QCOMPARE(c.model()->currentPanel(), c.online().panel());

    c.window().click(PolygonCanvas::at(pRegion, pressAt));

    // Retries the comparison, since the jump may not have happened when the click returns.
    if (jumps)
        QTRY_COMPARE(c.model()->currentPanel(), pOther);
    else
        QTest::qWait(50);
    QCOMPARE(c.model()->currentPanel(), jumps ? pOther : c.online().panel());
}

// The moc include that follows provides the meta-object code that Q_OBJECT needs for a class
// declared in a .cpp file.
VVB_TEST_MAIN(TestPolygonCanvas)
#include "tst_polygoncanvas.moc"
