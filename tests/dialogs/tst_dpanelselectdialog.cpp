/*
 * Tests the panel selection dialog on a model that init rebuilds before every test. Two
 * collections share the panel name Lobby, so paths must tell equal names apart. run installs a
 * modal responder that expands the tree, clicks or double clicks items found by indexOf, and
 * returns the row's answer. The tests then read selectedPanel, pathOf and status. cleanup clears
 * the responder, drops the model and sets the WDelegate factory back to null, so no state reaches
 * the next test.
 */
#include "dialogs/DPanelSelectDialog.h"
#include "model/CComposite.h"
#include "model/MModel.h"
#include "widgets/WDelegate.h"

#include <QTest>
#include <QTreeView>

#include "support/TestMain.h"

// The panel selection dialog over a document of two collections, both of
// which hold a panel named "Lobby", answered through the modal seam with
// real clicks on the tree.
class TestDPanelSelectDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void form();
    void preselects_data();
    void preselects();
    void clicks_data();
    void clicks();
    void cancelKeepsNothing();
    void noModelNoTree();

private:
    // Runs a dialog on the document; the actions are clicks ("c") or double
    // clicks ("d") on "collection/panel" items; answers with the answer
    // unless a double click closed it. Returns whether it was accepted.
    bool run(DPanelSelectDialog &dialog, const QStringList &actions, int answer);

    // Owned here; dialogs are given only the raw pointer, and the model is released in cleanup
    // after the responder is cleared.
    std::unique_ptr<MModel> m_pModel;
};

namespace {

// Builds one collection of kind Scene and type Panels, holding one Panel composite per name, and
// appends it under the model's scenes; the new composites are handed to addChild and not deleted
// here.
void addCollection(MModel *pModel, const QString &name, const QStringList &panels)
{
    auto *pCollection = new CComposite;
    pCollection->setKind(QStringLiteral("Scene"));
    pCollection->setType(QStringLiteral("Panels"));
    pCollection->setName(name);
    for (const QString &panelName : panels) {
        auto *pPanel = new CComposite;
        pPanel->setKind(QStringLiteral("Panel"));
        pPanel->setType(QStringLiteral("Controls"));
        pPanel->setName(panelName);
        pCollection->addChild(pPanel);
    }
    pModel->scenes()->addChild(pCollection);
}

// "Floor 1" alone is the collection; "Floor 1/Hall" its panel.
QModelIndex indexOf(const QAbstractItemModel *pModel, const QString &path)
{
    // For "Floor 1/Hall" the parts are Floor 1 and Hall. The search finds Hall at any depth, and
    // the loop keeps the hit whose parent shows Floor 1, which tells the two Lobby panels apart.
    const QStringList parts = path.split(QLatin1Char('/'));
    // A hit count of -1 asks match for every hit, not just the first.
    const QModelIndexList found = pModel->match(pModel->index(0, 0), Qt::DisplayRole, parts.last(), -1,
                                                Qt::MatchExactly | Qt::MatchRecursive);
    for (const QModelIndex &index : found) {
        // A one-part path takes the first hit in match order.
        if (parts.size() == 1 || index.parent().data().toString() == parts.first())
            return index;
    }
    // An invalid index makes run's responder return -1 at once, so an unknown path ends the run
    // without using the row's answer.
    return QModelIndex();
}

} // namespace

void TestDPanelSelectDialog::init()
{
    m_pModel = std::make_unique<MModel>();
    m_pModel->init();
    addCollection(m_pModel.get(), QStringLiteral("Floor 1"), {QStringLiteral("Lobby"), QStringLiteral("Hall")});
    addCollection(m_pModel.get(), QStringLiteral("Floor 2"), {QStringLiteral("Lobby")});
}

void TestDPanelSelectDialog::cleanup()
{
    DModalDialog::setResponder({});
    m_pModel.reset();
    // The factory is set through the shared WDelegate instance, so it would outlive the test
    // without this reset.
    WDelegate::instance()->setFactory(nullptr);
}

bool TestDPanelSelectDialog::run(DPanelSelectDialog &dialog, const QStringList &actions, int answer)
{
    // Captures dialog by reference; the responder is called only while runModal below runs, and
    // cleanup clears it.
    DModalDialog::setResponder([&](DModalDialog *) {
        QTreeView *pView = dialog.m_pTreeView;
        // Expanded first so that panel rows have a visual rectangle to click.
        pView->expandAll();
        for (const QString &action : actions) {
            // mid(2) drops the action letter and its space, so "d Floor 1/Lobby" becomes "Floor
            // 1/Lobby".
            const QModelIndex index = indexOf(pView->model(), action.mid(2));
            if (!index.isValid())
                return -1;
            const QPoint point = pView->visualRect(index).center();
            // A double click begins with a click.
            QTest::mouseClick(pView->viewport(), Qt::LeftButton, {}, point);
            if (action.startsWith(QLatin1Char('d')))
                QTest::mouseDClick(pView->viewport(), Qt::LeftButton, {}, point);
        }
        return answer;
    });
    // The int from runModal converts to bool: any nonzero value means accepted.
    return dialog.runModal();
}

void TestDPanelSelectDialog::form()
{
    DPanelSelectDialog dialog(nullptr);
    // Before setModel and a run, the dialog keeps its form's title and an undecided status; the
    // run below changes the title to Layout and passes the status.
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
    QCOMPARE(dialog.minimumSize(), QSize(100, 300));
    QCOMPARE(dialog.maximumSize(), QSize(330, 330));
    QVERIFY(dialog.m_pTreeView->isHeaderHidden());
    QVERIFY(!dialog.m_pTreeView->expandsOnDoubleClick());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.status(), int(DModalDialog::StatusUndecided));
    dialog.setModel(m_pModel.get());
    // Accepted with no click, so selectedPanel stays null.
    QVERIFY(run(dialog, {}, 1));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Layout"));
    QCOMPARE(dialog.status(), int(DModalDialog::StatusPassed));
    QVERIFY(!dialog.selectedPanel());
}

void TestDPanelSelectDialog::preselects_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("selected"); // path of the panel preselected, empty for none
    // Paths take the form ..\collection\panel. Only an exact, case-sensitive match of both parts
    // is preselected, as the no-backslash, missing-panel and wrong-case rows show.
    QTest::newRow("panel") << "..\\Floor 1\\Hall" << "..\\Floor 1\\Hall";
    QTest::newRow("same name, second collection") << "..\\Floor 2\\Lobby" << "..\\Floor 2\\Lobby";
    QTest::newRow("same name, first collection") << "..\\Floor 1\\Lobby" << "..\\Floor 1\\Lobby";
    QTest::newRow("no backslash") << "Hall" << "";
    QTest::newRow("backslash first") << "\\Hall" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("panel gone") << "..\\Floor 1\\Attic" << "";
    QTest::newRow("wrong case") << "..\\floor 1\\Hall" << "";
}

void TestDPanelSelectDialog::preselects()
{
    QFETCH(QString, initial);
    QFETCH(QString, selected);
    DPanelSelectDialog dialog(nullptr);
    dialog.setModel(m_pModel.get());
    dialog.setInitialPath(initial);
    dialog.setRefreshOnAccept(false);
    QString current;
    DModalDialog::setResponder([&](DModalDialog *) {
        // Read while the dialog runs, so the tree's current item is checked and not just the
        // stored result.
        current = dialog.m_pTreeView->currentIndex().data().toString();
        return 1;
    });
    QVERIFY(dialog.runModal());
    QCOMPARE(DPanelSelectDialog::pathOf(dialog.selectedPanel()), selected);
    // section(-1) takes the part after the last backslash, the panel name. An empty path gives an
    // empty string, as does the data of an invalid current index.
    QCOMPARE(current, selected.section(QLatin1Char('\\'), -1));
}

void TestDPanelSelectDialog::clicks_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("selected");
    QTest::newRow("panel, OK") << QStringList({"c Floor 2/Lobby"}) << 1 << true << "..\\Floor 2\\Lobby";
    // A later click on a collection does not replace a panel that was already chosen.
    QTest::newRow("panel then collection") << QStringList({"c Floor 1/Hall", "c Floor 2"}) << 1 << true
                                           << "..\\Floor 1\\Hall";
    // A collection alone can be accepted, and no panel results.
    QTest::newRow("collection only") << QStringList({"c Floor 1"}) << 1 << true << "";
    // An answer of 0 would cancel, so an accepted result proves that the double click on a panel
    // closed the dialog itself.
    QTest::newRow("double click on a panel accepts") << QStringList({"d Floor 1/Lobby"}) << 0 << true
                                                     << "..\\Floor 1\\Lobby";
    // On a collection, the double click does not accept, so the answer 0 rejects.
    QTest::newRow("double click on a collection") << QStringList({"d Floor 2"}) << 0 << false << "";
}

void TestDPanelSelectDialog::clicks()
{
    QFETCH(QStringList, actions);
    QFETCH(int, answer);
    QFETCH(bool, accepted);
    QFETCH(QString, selected);
    DPanelSelectDialog dialog(nullptr);
    dialog.setModel(m_pModel.get());
    QCOMPARE(run(dialog, actions, answer), accepted);
    QCOMPARE(DPanelSelectDialog::pathOf(dialog.selectedPanel()), selected);
    // Status follows the result: passed when accepted, failed when not.
    QCOMPARE(dialog.status(), accepted ? int(DModalDialog::StatusPassed) : int(DModalDialog::StatusFailed));
}

void TestDPanelSelectDialog::cancelKeepsNothing()
{
    DPanelSelectDialog dialog(nullptr);
    dialog.setModel(m_pModel.get());
    // Hall is clicked, then the answer 0 rejects the dialog.
    QVERIFY(!run(dialog, {QStringLiteral("c Floor 1/Hall")}, 0));
    QCOMPARE(dialog.status(), int(DModalDialog::StatusFailed));
}

void TestDPanelSelectDialog::noModelNoTree()
{
    DPanelSelectDialog dialog(nullptr);
    // Without a model the initial path matches nothing, yet run's responder still reaches
    // m_pTreeView, so the view must exist without a model.
    dialog.setInitialPath(QStringLiteral("..\\Floor 1\\Hall"));
    QVERIFY(run(dialog, {}, 1));
    QVERIFY(!dialog.selectedPanel());
    QVERIFY(!dialog.controlAt(QModelIndex()));
    // pathOf on null gives an empty string, the value the data rows use for no selection.
    QCOMPARE(DPanelSelectDialog::pathOf(nullptr), QString());
}

VVB_TEST_MAIN(TestDPanelSelectDialog)
#include "tst_dpanelselectdialog.moc"
