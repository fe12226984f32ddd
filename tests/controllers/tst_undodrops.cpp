#include "support/TestMain.h"
#include "support/UndoExactFixture.h"

#include <QTest>

// Drops from the tool box, the design's tree and its links, and on the
// places of a panel template: Undo and Redo give back the saved project exactly.
class TestUndoDrops : public UndoExactFixture
{
    Q_OBJECT

private slots:
    void undoAndRedoGiveBackTheProject_data();
};

void TestUndoDrops::undoAndRedoGiveBackTheProject_data()
{
    addColumns();
    const QString imported = importedDesign();
    addRow("drop from the tool box", "", "graphic Frame 40 60");
    addRow("drop from the design", imported, "design Lobby Gain/Level 40 40");
    addRow("drop a panel link beside a fader", "design Lobby Gain/Level 40 40", "link COLLECTION1/Home 160 300");
    // The refresh of the link's undo must not centre the group's fader.
    addRow("drop a link to Home beside a group's fader", "import; design All Level/Level 40 40",
           "link COLLECTION1/Home 160 300");
    addRow("drop a link to another collection's Home", "import; collection; design All Level/Level 40 40",
           "link COLLECTION1/Home 160 300");
    addRow("drop a panel", "design Lobby Gain/Level 40 40", "panel Lobby Gain");
    // Drops on the places of a panel template.
    const QString places = QStringLiteral("import; template Fader Places");
    const QString held = places + QStringLiteral("; site Fader 1: Lobby Gain/Level");
    addRow("drop a level on a fader place", places, "site Fader 1: Lobby Gain/Level");
    addRow("drop a mute on a mute place", places, "site Mute 2: Lobby Gain/Mute");
    addRow("drop a level on an occupied fader place", held, "site Fader 1: All Level/Level");
    // Control 5: the one placed in a place, after the template's five.
    addRow("delete a control a place holds", held + QStringLiteral("; select 5"), "menu &Delete");
    addRow("drop on a place whose control was deleted", held + QStringLiteral("; select 5; menu &Delete"),
           "site Fader 1: All Level/Level");
}

VVB_TEST_MAIN(TestUndoDrops)
#include "tst_undodrops.moc"
