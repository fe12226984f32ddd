#include "support/TestMain.h"
#include "support/UndoExactFixture.h"

#include <QTest>

// Gestures on the canvas (drags, keys, handles, vertices) and the Edit menu:
// Undo and Redo give back the saved project exactly.
class TestUndoGestures : public UndoExactFixture
{
    Q_OBJECT

private slots:
    void undoAndRedoGiveBackTheProject_data();
};

void TestUndoGestures::undoAndRedoGiveBackTheProject_data()
{
    addColumns();
    const QString three = threeControls();
    const QString all = three + QStringLiteral("; select 0; also 1; also 2");
    // Gestures on the canvas, from a place with a fraction (a drop lands on
    // whole units, a drag moves by this canvas's grid of 6.43): adding and
    // taking back an offset would not give its last digits back.
    const QString mute = QStringLiteral("design Lobby Gain/Mute 82 40; drag 0 7 0; fraction 0 x");
    addRow("drag", mute, "drag 0 -19 34");
    addRow("arrow keys", mute + QStringLiteral("; select 0"), "key Left; key Left; key Down");
    addRow("resize by the right handle", mute + QStringLiteral("; select 0"), "right 0 23");
    addRow("resize a fader by the bottom handle", "design Lobby Gain/Level 40 40; select 0", "bottom 0 -40");
    const QString outline = QStringLiteral("graphic Region 60 80; drag 0 7 0; fraction 0 x; select 0");
    addRow("drag a vertex", outline, "vertex 0 -13 -9");
    addRow("insert a vertex", outline, "insert 0");
    addRow("delete a vertex", outline, "remove 0");
    // The Edit menu.
    addRow("cut", all, "menu Cu&t");
    addRow("delete", all, "menu &Delete");
    addRow("paste", all + QStringLiteral("; menu &Copy"), "menu &Paste");
}

VVB_TEST_MAIN(TestUndoGestures)
#include "tst_undogestures.moc"
