#include "support/TestMain.h"
#include "support/UndoExactFixture.h"

#include <QTest>

// The Layout menu's order, alignment and distribution entries: Undo and Redo
// give back the saved project exactly.
class TestUndoLayoutMenu : public UndoExactFixture
{
    Q_OBJECT

private slots:
    void undoAndRedoGiveBackTheProject_data();
};

void TestUndoLayoutMenu::undoAndRedoGiveBackTheProject_data()
{
    addColumns();
    const QString three = threeControls();
    const QString all = three + QStringLiteral("; select 0; also 1; also 2");
    for (const char *entry : {"Bring To &Front", "Bring For&ward"})
        addRow(QLatin1String(entry), three + QStringLiteral("; select 0"), QStringLiteral("menu ") + QLatin1String(entry));
    for (const char *entry : {"Send To &Back", "Send Bac&kward"})
        addRow(QLatin1String(entry), three + QStringLiteral("; select 2"), QStringLiteral("menu ") + QLatin1String(entry));
    // With Shift the centring entries centre the controls on the canvas.
    for (const char *entry : {"Align &Left", "Align &Right", "Align &Top", "Align &Bottom", "Align &Horizontal Center",
                              "Align &Vertical Center", "Shift+Align &Horizontal Center", "Shift+Align &Vertical Center",
                              "Distribute H&orizontally", "Distribute V&ertically"})
        addRow(QLatin1String(entry), all, QStringLiteral("menu ") + QLatin1String(entry));
}

VVB_TEST_MAIN(TestUndoLayoutMenu)
#include "tst_undolayoutmenu.moc"
