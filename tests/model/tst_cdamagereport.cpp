/*
 * Checks what CDamageReport tells after an open about the controls it had to repair, by feeding it
 * problems directly and reading back text() for an archive name. Each test makes controls, often
 * on a CComposite panel so that lines name their panel, and records unread geometry with
 * addUnreadGeometry, moves with addMovedControl, or a short read with setReadIncompletely. The
 * text must name each control once, keep controls apart even when they share an id, and cut long
 * lists with a count of what was left out.
 */
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/CDamageReport.h"
#include "support/TestMain.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>
#include <vector>

// What an open tells about the controls it repaired: each control once, by
// the control itself, and no more lines than a box can show.
class TestCDamageReport : public QObject
{
    Q_OBJECT

private slots:
    void aRemovedControlsMarksDoNotPassToItsAddress();
    void sameIdControlsAreToldApart();
    void longListsEndWithHowManyMore();
    void aControlsLineEndsWithHowManyMore();
    void aFileReadShortIsTold();
};

// The repair takes a control without widgets off its panel, then makes
// panels; whatever the allocator puts where the control stood is a stranger.
void TestCDamageReport::aRemovedControlsMarksDoNotPassToItsAddress()
{
    CDamageReport damage;
    // The control has no panel, so the test deletes it itself; pAddress keeps only the number, so
    // it can be compared later without touching freed memory.
    auto *pRemoved = new CControl;
    pRemoved->setName(QStringLiteral("Gone"));
    damage.addUnreadGeometry(pRemoved, QStringLiteral("frame"), QStringLiteral("x"), QStringLiteral("nan"));
    damage.addMovedControl(pRemoved, QRectF());
    const void *pAddress = pRemoved;
    delete pRemoved;

    std::vector<std::unique_ptr<CControl>> made;
    CControl *pReused = nullptr;
    // Up to 64 controls are made and kept alive in made until one lands at the freed address;
    // keeping each alive stops it from freeing its slot for the next one to take.
    for (int i = 0; i < 64 && !pReused; ++i) {
        made.push_back(std::make_unique<CControl>());
        if (made.back().get() == pAddress)
            pReused = made.back().get();
    }
    // Whether an address is reused depends on the allocator, so a run where none matched is
    // skipped, not failed.
    if (!pReused)
        QSKIP("the allocator gave the removed control's address to nothing made after it");
    pReused->setName(QStringLiteral("Later"));

    // The newcomer must carry none of the removed control's marks, and after its own move it must
    // be told under its own name; marks kept by address would fail either check.
    QVERIFY(!damage.hasUnreadGeometry(pReused));
    damage.addMovedControl(pReused, QRectF());
    QVERIFY2(damage.text(QStringLiteral("show.cpz")).contains(QLatin1String("Later")),
             qPrintable(damage.text(QStringLiteral("show.cpz"))));
}

// A file may give every control one id (0 when it is no number).
void TestCDamageReport::sameIdControlsAreToldApart()
{
    CComposite panel;
    panel.setKind(QStringLiteral("Panel"));
    panel.setName(QStringLiteral("Stage"));
    auto *pFirst = new CControl;
    auto *pSecond = new CControl;
    for (CControl *pControl : {pFirst, pSecond}) {
        pControl->setName(QStringLiteral("Fader"));
        // Both controls share id 0 and a name, so a report that tells controls apart by id or name
        // would merge them or hand the first one's unread geometry to the second.
        pControl->setId(0);
        panel.addChild(pControl);
    }
    CDamageReport damage;
    damage.addUnreadGeometry(pFirst, QStringLiteral("frame"), QStringLiteral("x"), QStringLiteral("nan"));
    QVERIFY(damage.hasUnreadGeometry(pFirst));
    QVERIFY(!damage.hasUnreadGeometry(pSecond));
    // pFirst is moved twice; the count of two lines below shows that the repeat is merged into its
    // first entry.
    damage.addMovedControl(pFirst, QRectF());
    damage.addMovedControl(pSecond, QRectF());
    damage.addMovedControl(pFirst, QRectF());
    const QString told = damage.text(QStringLiteral("show.cpz"));
    // The leading newline and four spaces match the start of a listed line only, so this counts
    // entries and not every mention of the name.
    QCOMPARE(told.count(QLatin1String("\n    Fader on panel Stage")), 2);
    QVERIFY2(told.contains(QLatin1String("Fader on panel Stage: the frame's x \"nan\" is not a number")),
             qPrintable(told));
}

// Fourteen moved controls: the list shows the first twelve, and the last two are told only as a
// count (14 - 12 = 2).
void TestCDamageReport::longListsEndWithHowManyMore()
{
    CComposite panel;
    panel.setKind(QStringLiteral("Panel"));
    panel.setName(QStringLiteral("Stage"));
    CDamageReport damage;
    for (int i = 1; i <= 14; ++i) {
        auto *pControl = new CControl;
        pControl->setName(QStringLiteral("Knob%1").arg(i));
        panel.addChild(pControl);
        damage.addMovedControl(pControl, QRectF());
    }
    const QString told = damage.text(QStringLiteral("show.cpz"));
    // The tail must come straight after Knob12's line. The Knob1 check needs a comma or colon
    // after "Stage", so it matches Knob1's own line and not the lines of Knob10 to Knob12.
    QVERIFY2(told.contains(QRegularExpression(QStringLiteral("Knob12 on panel Stage[^\n]*\n    and 2 more"))),
             qPrintable(told));
    QVERIFY2(!told.contains(QLatin1String("Knob13")), qPrintable(told));
    QVERIFY2(told.contains(QRegularExpression(QStringLiteral("Knob1 on panel Stage[,:][^\n]*\n"))), qPrintable(told));
}

// A control of many widgets, each setting unreadable: one line, cut short.
void TestCDamageReport::aControlsLineEndsWithHowManyMore()
{
    CComposite panel;
    panel.setKind(QStringLiteral("Panel"));
    panel.setName(QStringLiteral("Stage"));
    auto *pControl = new CControl;
    pControl->setName(QStringLiteral("Fader"));
    pControl->setId(0);
    panel.addChild(pControl);
    CDamageReport damage;
    // Three widgets with x and y each unreadable make six problems for one control. In the order
    // they are added (frame x, frame y, slider x, slider y, label x, label y), the line tells the
    // first four and ends with "and 2 more".
    const QStringList widgets{QStringLiteral("frame"), QStringLiteral("slider"), QStringLiteral("label")};
    for (const QString &widget : widgets) {
        damage.addUnreadGeometry(pControl, widget, QStringLiteral("x"), QStringLiteral("nan"));
        damage.addUnreadGeometry(pControl, widget, QStringLiteral("y"), QStringLiteral("nan"));
    }
    damage.addMovedControl(pControl, QRectF());
    const QString told = damage.text(QStringLiteral("show.cpz"));
    // All six problems stay on the control's single line.
    QCOMPARE(told.count(QLatin1String("Fader on panel Stage")), 1);
    QCOMPARE(told.count(QLatin1String("is not a number")), 4);
    QVERIFY2(told.contains(QLatin1String("the slider's y \"nan\" is not a number and was read as 0, and 2 more\n")),
             qPrintable(told));
}

// Whatever came after the place the file stopped being read is missing.
void TestCDamageReport::aFileReadShortIsTold()
{
    // A new report is empty; a short read alone makes it non-empty and gives a sentence of its
    // own, with no control involved.
    CDamageReport damage;
    QVERIFY(damage.isEmpty());
    damage.setReadIncompletely();
    QVERIFY(!damage.isEmpty());
    const QString told = damage.text(QStringLiteral("show.cpz"));
    QVERIFY2(told.contains(QLatin1String("could not be read to its end")), qPrintable(told));
}

VVB_TEST_MAIN(TestCDamageReport)
#include "tst_cdamagereport.moc"
