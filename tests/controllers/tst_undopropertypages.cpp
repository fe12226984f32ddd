#include "support/TestMain.h"
#include "support/UndoExactFixture.h"

#include <QTest>

// Typing and ticking on the property pages, a user's sequence of gestures and
// a smaller canvas: Undo and Redo give back the saved project exactly.
class TestUndoPropertyPages : public UndoExactFixture
{
    Q_OBJECT

private slots:
    void undoAndRedoGiveBackTheProject_data();
};

void TestUndoPropertyPages::undoAndRedoGiveBackTheProject_data()
{
    addColumns();
    const QString imported = importedDesign();
    // Typing into the property pages; the value replaced has a fraction. A
    // region's outline has no handles: the frame's size comes from them.
    const QString region = QStringLiteral("graphic Region 60 80; drag 0 -19 27; select 0");
    const QString frame = QStringLiteral("graphic Frame 60 80; drag 0 -19 27; right 0 13; bottom 0 11; select 0");
    const struct
    {
        const char *field;
        const char *edge;
        const QString &setup;
    } geometry[] = {{"m_pXPosEdit", "x", region},
                    {"m_pYPosEdit", "y", region},
                    {"m_pWidthEdit", "width", frame},
                    {"m_pHeightEdit", "height", frame}};
    for (const auto &[field, edge, placed] : geometry) {
        const QString setup = placed + QStringLiteral("; fraction 0 ") + QLatin1String(edge);
        addRow(QStringLiteral("type a number in %1").arg(QLatin1String(field)), setup,
               QStringLiteral("type %1 97").arg(QLatin1String(field)));
        // Letters the field's mask refuses leave it empty.
        addRow(QStringLiteral("type letters in %1").arg(QLatin1String(field)), setup,
               QStringLiteral("type %1 abc").arg(QLatin1String(field)));
    }
    addRow("caption", "graphic Label 60 80; select 0", "type m_pLabelEdit Hall");
    const QString fader = QStringLiteral("design Lobby Gain/Level 40 40; select 0");
    addRow("fader horizontal", fader, "tick m_pHorizontalRadioButton");
    addRow("fader vertical again", fader + QStringLiteral("; tick m_pHorizontalRadioButton"),
           "tick m_pVerticalRadioButton");
    addRow("resize a horizontal fader", fader + QStringLiteral("; tick m_pHorizontalRadioButton"), "bottom 0 12");
    // The fader's range is -60 .. 12: the narrowed end may be typed back.
    addRow("narrow a fader's maximum", fader, "type m_pMaxEdit 0", "type m_pMaxEdit 12");
    addRow("narrow a fader's maximum below zero", fader, "type m_pMaxEdit -6", "type m_pMaxEdit 12");
    addRow("widen a narrowed maximum again", fader + QStringLiteral("; type m_pMaxEdit -6"), "type m_pMaxEdit 0");
    addRow("button channel", "design Lobby Gain/Mute 40 40; select 0", "spin m_pChannelSpinBox 2");
    addRow("use as background image", "graphic Image 60 82; drag 0 0 7; fraction 0 y; select 0",
           "tick m_pUseAsBackgroundCheckbox");
    // A user's sequence undone and redone as a whole.
    addRow("drop, drag, arrow keys and resize", imported,
           "design Lobby Gain/Mute 82 40; drag 1 -49 34; fraction 1 x; key Left; key Left; right 1 17");
    // A smaller canvas brings the controls it strands back in the same step.
    addRow("smaller canvas", "canvas 10 Landscape; graphic Frame 700 100; graphic Label 390 160", "canvas 6 Portrait");
}

VVB_TEST_MAIN(TestUndoPropertyPages)
#include "tst_undopropertypages.moc"
