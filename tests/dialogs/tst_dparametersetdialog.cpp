/*
 * Drives the parameter set dialog through its widgets and checks what it writes back into each
 * set's sort key. Each test builds three sets and gives their pointers to the dialog. A callback
 * then clicks rows, presses the move buttons and ticks rows while the dialog is modal, and finally
 * presses OK or Cancel. After an accepted run, each ticked set gets a key of 0, 1 or 2 by its
 * place among the ticked rows in the shown order, and each unticked set gets -1. In these tests a
 * cancelled run leaves the keys as they were.
 */
#include "dialogs/DParameterSetDialog.h"
#include "hardware/HParameterSet.h"
#include "support/DialogDriver.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Three parameter sets "Dawn", "Noon" and "Dusk" holding an old order, and a
// user who works the dialog through its widgets.
struct Sets
{
    Sets()
    {
        // Every set starts at key 7, which is unlike any key the dialog writes here (0 upward or
        // -1), so a test can tell untouched sets from written ones.
        for (const char *name : {"Dawn", "Noon", "Dusk"}) {
            nodes.append(std::make_shared<HParameterSet>());
            nodes.last()->setLabel(QLatin1String(name));
            nodes.last()->setSortKey(7);
            list.append(nodes.last().get());
        }
    }

    // Runs the dialog on the list; the steps say whether to press OK.
    bool run(const std::function<bool(DModalDialog *, QListWidget *)> &steps)
    {
        // The callback runs the steps on the live dialog and then presses OK or Cancel depending
        // on what the steps return. The run reports runModal's result, which is true here only
        // when the dialog was accepted.
        ModalAnswer user([&](DModalDialog *pDialog) {
            auto *pList = pDialog->findChild<QListWidget *>(QStringLiteral("m_pList"));
            const bool ok = steps(pDialog, pList);
            DialogDriver::press(pDialog, ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
            return -1;
        });
        DParameterSetDialog dialog;
        dialog.setNodeList(&list);
        return dialog.runModal();
    }

    // Keys come back in creation order (Dawn, Noon, Dusk), not in the dialog's row order, so {1,
    // 0, -1} means Noon was ranked first.
    QList<int> keys() const
    {
        QList<int> result;
        for (const auto &pNode : nodes)
            result.append(pNode->sortKey());
        return result;
    }

    // Sets the check state directly. The row counts in the current display order, after any moves.
    static void tick(QListWidget *pList, int row, bool on = true)
    {
        pList->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }

    // Reads the OK button of the button box named buttonBox.
    static bool okEnabled(DModalDialog *pDialog)
    {
        auto *pBox = pDialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        return pBox->button(QDialogButtonBox::Ok)->isEnabled();
    }

    // Owns the sets for the fixture's lifetime, since the dialog only gets raw pointers.
    QList<std::shared_ptr<HParameterSet>> nodes;
    // The order of this list is the order the dialog shows its rows.
    QList<HNode *> list;
};

} // namespace

class TestDParameterSetDialog : public QObject
{
    Q_OBJECT

private slots:
    void formAndRows();
    void okFollowsTheTicks();
    void moveButtons();
    void ordering_data();
    void ordering();
    void reopenedShowsTheCallersOrderUnticked();
    void cancelChangesNothing();
};

void TestDParameterSetDialog::formAndRows()
{
    Sets s;
    // A null entry goes between Dawn and Noon, yet only the three names appear as rows, so null
    // entries are skipped.
    s.list.insert(1, nullptr);
    QStringList rows;
    QString title;
    bool checkable = true;
    QVERIFY(!s.run([&](DModalDialog *pDialog, QListWidget *pList) {
        rows = DialogDriver::rows(pList);
        title = pDialog->windowTitle();
        for (int row = 0; row < pList->count(); ++row)
            checkable = checkable && (pList->item(row)->flags() & Qt::ItemIsUserCheckable)
                        && pList->item(row)->checkState() == Qt::Unchecked;
        return false;
    }));
    QCOMPARE(rows, (QStringList{"Dawn", "Noon", "Dusk"}));
    QCOMPARE(title, QStringLiteral("Parameter Set Configuration"));
    QVERIFY(checkable);

    DParameterSetDialog dialog;
    QCOMPARE(dialog.windowType(), Qt::Tool);
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.size(), QSize(300, 290));
    // Without a list the dialog still opens, empty.
    ModalAnswer user([](DModalDialog *) { return 0; });
    QVERIFY(!dialog.runModal());
}

void TestDParameterSetDialog::okFollowsTheTicks()
{
    Sets s;
    QList<bool> states;
    QVERIFY(s.run([&](DModalDialog *pDialog, QListWidget *pList) {
        auto *pAll = pDialog->findChild<QCheckBox *>(QStringLiteral("m_pSelectBox"));
        states << Sets::okEnabled(pDialog);
        Sets::tick(pList, 1);
        states << Sets::okEnabled(pDialog);
        Sets::tick(pList, 1, false);
        states << Sets::okEnabled(pDialog);
        // Clicks the select-all box near its left edge. The first click ticks every row and
        // enables OK; the second click unticks them all and disables it again.
        QTest::mouseClick(pAll, Qt::LeftButton, Qt::NoModifier, QPoint(5, pAll->height() / 2));
        states << Sets::okEnabled(pDialog) << (pList->item(2)->checkState() == Qt::Checked);
        QTest::mouseClick(pAll, Qt::LeftButton, Qt::NoModifier, QPoint(5, pAll->height() / 2));
        states << Sets::okEnabled(pDialog) << (pList->item(0)->checkState() == Qt::Checked);
        // Rows ticked one by one leave the box as it is.
        Sets::tick(pList, 0);
        states << pAll->isChecked();
        return true;
    }));
    // The sequence is: opening gives false, ticking Noon gives true, unticking gives false,
    // select-all gives true with Dusk ticked, clearing gives false with Dawn unticked, and the box
    // stays unchecked after Dawn is ticked by hand.
    QCOMPARE(states, (QList<bool>{false, true, false, true, true, false, false, false}));
    // Only Dawn ends up ticked, so it gets rank 0 and the other two get -1.
    QCOMPARE(s.keys(), (QList<int>{0, -1, -1}));
}

void TestDParameterSetDialog::moveButtons()
{
    Sets s;
    QStringList seen;
    QVERIFY(!s.run([&](DModalDialog *pDialog, QListWidget *pList) {
        const auto state = [&](const char *step) {
            seen << QStringLiteral("%1 up=%2 down=%3")
                        .arg(QLatin1String(step))
                        .arg(DialogDriver::isEnabled(pDialog, QStringLiteral("m_pMoveUp")))
                        .arg(DialogDriver::isEnabled(pDialog, QStringLiteral("m_pMoveDown")));
        };
        // With no row clicked, up is off and down is on.
        state("open");
        // Down without a clicked row does nothing.
        DialogDriver::click(pDialog, QStringLiteral("m_pMoveDown"));
        seen << DialogDriver::rows(pList).join(QLatin1Char(','));
        DialogDriver::clickIndex(pList, pList->model()->index(0, 0));
        state("first");
        DialogDriver::clickIndex(pList, pList->model()->index(2, 0));
        state("last");
        // Dusk, clicked last, rises twice to the top, where up turns off again.
        DialogDriver::click(pDialog, QStringLiteral("m_pMoveUp"));
        DialogDriver::click(pDialog, QStringLiteral("m_pMoveUp"));
        state("moved to the top");
        seen << DialogDriver::rows(pList).join(QLatin1Char(','));
        return false;
    }));
    QCOMPARE(seen, (QStringList{"open up=0 down=1", "Dawn,Noon,Dusk", "first up=0 down=1", "last up=1 down=0",
                                "moved to the top up=0 down=1", "Dusk,Dawn,Noon"}));
}

// Rows are clicked and moved, then the rows given (by their place after the
// moves) are ticked.
void TestDParameterSetDialog::ordering_data()
{
    // A clicked value of -1 means no row is clicked. The keys are listed in creation order.
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QList<int>>("keys");
    QTest::newRow("as listed, all") << -1 << QStringList{} << QList<int>{0, 1, 2} << QList<int>{0, 1, 2};
    QTest::newRow("third up, rows one and three")
        << 2 << QStringList{"m_pMoveUp"} << QList<int>{0, 2} << QList<int>{0, 1, -1};
    QTest::newRow("first to the end, first and last")
        << 0 << QStringList{"m_pMoveDown", "m_pMoveDown"} << QList<int>{0, 2} << QList<int>{1, 0, -1};
    QTest::newRow("one in the middle") << 1 << QStringList{"m_pMoveUp"} << QList<int>{1}
                                       << QList<int>{0, -1, -1};
}

void TestDParameterSetDialog::ordering()
{
    QFETCH(int, clicked);
    QFETCH(QStringList, moves);
    QFETCH(QList<int>, ticked);
    QFETCH(QList<int>, keys);
    Sets s;
    QVERIFY(s.run([&](DModalDialog *pDialog, QListWidget *pList) {
        if (clicked >= 0)
            DialogDriver::clickIndex(pList, pList->model()->index(clicked, 0));
        for (const QString &button : moves)
            DialogDriver::click(pDialog, button);
        for (int row : ticked)
            Sets::tick(pList, row);
        return true;
    }));
    QCOMPARE(s.keys(), keys);
}

void TestDParameterSetDialog::reopenedShowsTheCallersOrderUnticked()
{
    Sets s;
    // With keys 2, 7 and 0, sorting by key would put Dusk first. The dialog still shows the list's
    // order with nothing ticked.
    s.nodes.at(0)->setSortKey(2);
    s.nodes.at(2)->setSortKey(0);
    QStringList rows;
    int ticked = -1;
    QVERIFY(!s.run([&](DModalDialog *, QListWidget *pList) {
        rows = DialogDriver::rows(pList);
        ticked = 0;
        for (int row = 0; row < pList->count(); ++row)
            ticked += pList->item(row)->checkState() == Qt::Checked ? 1 : 0;
        return false;
    }));
    QCOMPARE(rows, (QStringList{"Dawn", "Noon", "Dusk"}));
    QCOMPARE(ticked, 0);
}

void TestDParameterSetDialog::cancelChangesNothing()
{
    Sets s;
    // Even after a move and a tick, pressing Cancel writes nothing back.
    QVERIFY(!s.run([&](DModalDialog *pDialog, QListWidget *pList) {
        DialogDriver::clickIndex(pList, pList->model()->index(2, 0));
        DialogDriver::click(pDialog, QStringLiteral("m_pMoveUp"));
        Sets::tick(pList, 0);
        return false;
    }));
    QCOMPARE(s.keys(), (QList<int>{7, 7, 7}));
    // An OK refused while nothing is ticked changes nothing either.
    QVERIFY(!s.run([](DModalDialog *, QListWidget *) { return true; }));
    QCOMPARE(s.keys(), (QList<int>{7, 7, 7}));
}

// The .moc include below supplies the meta-object code that Q_OBJECT needs for a class declared
// inside this .cpp file.
VVB_TEST_MAIN(TestDParameterSetDialog)
#include "tst_dparametersetdialog.moc"
