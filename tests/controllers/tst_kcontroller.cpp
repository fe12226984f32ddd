/*
 * Unit tests of the controller tree made of KComposite and RecordingController, driven directly or
 * through MModel. Each test builds a small tree of recording controllers that append lines such as
 * "init X", "notify X <id>" or "delete X" to the shared m_log. It then compares that log, or the
 * labels of a composite's children, against the expected order. init() empties the log before each
 * test function and each data row, and several tests clear it again after building the tree so
 * that only the calls under test are compared. The last test expects destroying the model to
 * delete its whole tree, each controller once.
 */
#include "controllers/ControllerId.h"
#include "controllers/KComposite.h"
#include "controllers/NotifyEventId.h"
#include "model/MModel.h"
#include "support/RecordingController.h"
#include "support/TestMain.h"

#include <QTest>

#include <memory>

// The controller tree: attaching, lookup by id, broadcast order, removal,
// deletion by id and the deletion of the whole tree with the model.
class TestKController : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and before each data row, so no log lines carry over between
    // them.
    void init() { m_log.clear(); }
    void attachRunsInitializeBeforeAppending();
    void attachingNullOrTwiceChangesNothing();
    void findController_data();
    void findController();
    void lookupGoesThroughTheModel();
    void notifyReachesChildrenInListOrder();
    void notifySkipsAControllerDeletedMeanwhile();
    void removeTakesOnlyDirectChildrenAndKeepsThem();
    void deleteControllerById_data();
    void deleteControllerById();
    void deletedControllerLeavesItsComposite();
    void setModelReachesEveryController();
    void destroyingTheModelDeletesEachControllerOnce();

private:
    // Shared log that every RecordingController made by make() writes into; the tests compare its
    // lines.
    QStringList m_log;
    // Creates a heap controller that logs into m_log; the tests hand it to a composite or to the
    // model. pModel stays null for trees that have no model.
    RecordingController *make(const QString &label, int id, MModel *pModel = nullptr)
    {
        return new RecordingController(label, id, &m_log, pModel);
    }
    static QStringList labels(const KComposite &composite);
};

// Lists the labels of the composite's direct children in list order. A child that is not a
// RecordingController, such as a nested KComposite, shows as "?", so the expected lists can mark
// where a nested composite sits.
QStringList TestKController::labels(const KComposite &composite)
{
    QStringList result;
    for (int i = 0; i < composite.childCount(); ++i) {
        auto *pChild = qobject_cast<RecordingController *>(composite.childAt(i));
        result << (pChild ? pChild->label() : QStringLiteral("?"));
    }
    return result;
}

void TestKController::attachRunsInitializeBeforeAppending()
{
    // The start-up shape: the tab controller attaches the tree and properties
    // controllers while it initialises, so they end up before it.
    MModel model;
    RecordingController *pTab = make("tab", ControllerId::Tabs, &model);
    // Started false and true so that each check passes only if the lambda actually ran and set it.
    bool bParentSetBeforeInit = false;
    bool bListedDuringInit = true;
    // Runs while the model attaches pTab. It checks that the parent composite is already set but
    // that the model cannot yet find the tab by id. It then attaches two more controllers, which
    // therefore land ahead of the tab in the list.
    pTab->onInitialize = [&](RecordingController *pSelf) {
        bParentSetBeforeInit = pSelf->parentComposite() != nullptr;
        bListedDuringInit = model.findController(ControllerId::Tabs) != nullptr;
        model.addController(make("tree", ControllerId::ProjectTree, &model));
        model.addController(make("properties", ControllerId::Properties, &model));
    };
    // Calls go canvas, then tab (whose initialise adds tree and properties), then main, so the
    // expected list is canvas, tree, properties, tab, main.
    model.addController(make("canvas", ControllerId::Canvas, &model));
    model.addController(pTab);
    model.addController(make("main", ControllerId::Main, &model));

    QVERIFY(bParentSetBeforeInit);
    QVERIFY(!bListedDuringInit);
    // The model's root is reached through the tab's parent link, so that it can be inspected as a
    // KComposite.
    KComposite *pRoot = pTab->parentComposite();
    QVERIFY(pRoot);
    QCOMPARE(labels(*pRoot), QStringList({"canvas", "tree", "properties", "tab", "main"}));

    m_log.clear();
    // A broadcast through the model must reach all five controllers in list order, each once.
    model.notifyControllers(NotifyEventId::Initialised);
    QCOMPARE(m_log, QStringList({"notify canvas 0x2800", "notify tree 0x2800",
                                 "notify properties 0x2800", "notify tab 0x2800",
                                 "notify main 0x2800"}));
}

void TestKController::attachingNullOrTwiceChangesNothing()
{
    KComposite root;
    RecordingController *pChild = make("child", ControllerId::Canvas);
    // Null and the composite itself are both refused, so the count stays 0.
    root.addController(nullptr);
    root.addController(&root);
    QCOMPARE(root.childCount(), 0);

    // A second attach of the same child is ignored: one entry, and initialise logged once.
    root.addController(pChild);
    root.addController(pChild);
    QCOMPARE(root.childCount(), 1);
    QCOMPARE(m_log.count("init child"), 1);

    // Moving it under another composite takes it out of the first.
    KComposite *pOther = new KComposite;
    // pOther is attached to root first, so after pChild moves root still counts 1: it lost pChild
    // and holds pOther.
    root.addController(pOther);
    pOther->addController(pChild);
    QCOMPARE(root.childCount(), 1);
    QCOMPARE(pOther->childCount(), 1);
    QCOMPARE(pChild->parentComposite(), pOther);
}

void TestKController::findController_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("expected"); // label, "root", or empty for none

    QTest::newRow("direct child") << ControllerId::Canvas << "canvas";
    QTest::newRow("inside a nested composite") << ControllerId::Properties << "properties";
    // Two controllers carry ControllerId::Main. Depth-first order is canvas, pNested, properties,
    // main-nested, main, so the nested one is found first.
    QTest::newRow("first of two with one id, depth first") << ControllerId::Main << "main-nested";
    // The root's own id counts, so the root matches before pNested, which is also a composite.
    QTest::newRow("composite id is the root itself") << ControllerId::Base << "root";
    // Ids that no controller in this tree carries must give null.
    QTest::newRow("unused 0x1001") << 0x1001 << "";
    QTest::newRow("unknown") << 0x4242 << "";
}

void TestKController::findController()
{
    QFETCH(int, id);
    QFETCH(QString, expected);

    KComposite root;
    auto *pNested = new KComposite;
    root.addController(make("canvas", ControllerId::Canvas));
    pNested->addController(make("properties", ControllerId::Properties));
    pNested->addController(make("main-nested", ControllerId::Main));
    root.addController(pNested);
    root.addController(make("main", ControllerId::Main));

    // Searches the tree built above: canvas, then pNested with properties and main-nested, then
    // main.
    KController *pFound = root.findController(id);
    // An empty expected value means no match, "root" means the root composite itself, and anything
    // else is the label of the recording controller found.
    if (expected.isEmpty())
        QCOMPARE(pFound, nullptr);
    else if (expected == "root")
        QCOMPARE(pFound, &root);
    else {
        auto *pRecording = qobject_cast<RecordingController *>(pFound);
        QVERIFY(pRecording);
        QCOMPARE(pRecording->label(), expected);
    }
}

void TestKController::lookupGoesThroughTheModel()
{
    MModel model;
    RecordingController *pCanvas = make("canvas", ControllerId::Canvas, &model);
    RecordingController *pTab = make("tab", ControllerId::Tabs, &model);
    model.addController(pCanvas);
    model.addController(pTab);
    // The tab finds its sibling through the model; an id nothing carries gives null.
    QCOMPARE(pTab->lookupController(ControllerId::Canvas), pCanvas);
    QCOMPARE(pTab->lookupController(ControllerId::Main), nullptr);

    // The orphan has neither model nor parent, so its lookup finds nothing even though a canvas
    // exists.
    RecordingController orphan("orphan", ControllerId::Main, &m_log);
    QCOMPARE(orphan.lookupController(ControllerId::Canvas), nullptr);

    // Once removed, the canvas is no longer found. Removal leaves it alive, so the test deletes it
    // itself.
    model.removeController(pCanvas);
    QCOMPARE(pTab->lookupController(ControllerId::Canvas), nullptr);
    delete pCanvas;
}

void TestKController::notifyReachesChildrenInListOrder()
{
    KComposite root;
    auto *pNested = new KComposite;
    root.addController(make("a", ControllerId::Canvas));
    pNested->addController(make("b1", ControllerId::ProjectTree));
    pNested->addController(make("b2", ControllerId::Properties));
    root.addController(pNested);
    root.addController(make("c", ControllerId::Main));
    m_log.clear();

    // Depth-first in list order: the nested composite's children b1 and b2 are told between a and
    // c.
    root.notify(NotifyEventId::GeometryEdited);
    QCOMPARE(m_log, QStringList({"notify a 0x2802", "notify b1 0x2802", "notify b2 0x2802",
                                 "notify c 0x2802"}));
}

void TestKController::notifySkipsAControllerDeletedMeanwhile()
{
    KComposite root;
    RecordingController *pFirst = make("first", ControllerId::Canvas);
    RecordingController *pSecond = make("second", ControllerId::ProjectTree);
    root.addController(pFirst);
    root.addController(pSecond);
    root.addController(make("third", ControllerId::Main));
    // The first handler deletes the second controller during the broadcast. The broadcast must
    // skip it, still reach the third, and the deleted controller must leave root's list.
    pFirst->onNotify = [&](RecordingController *, int) { delete pSecond; };
    m_log.clear();

    root.notify(NotifyEventId::PanelsChanged);
    // "delete second" comes from the second controller's destructor, between the two
    // notifications.
    QCOMPARE(m_log, QStringList({"notify first 0x2801", "delete second", "notify third 0x2801"}));
    QCOMPARE(labels(root), QStringList({"first", "third"}));
}

void TestKController::removeTakesOnlyDirectChildrenAndKeepsThem()
{
    KComposite root;
    auto *pNested = new KComposite;
    RecordingController *pChild = make("child", ControllerId::Canvas);
    RecordingController *pGrandchild = make("grandchild", ControllerId::Tabs);
    root.addController(pChild);
    pNested->addController(pGrandchild);
    root.addController(pNested);

    // Removal looks only at direct children: the grandchild stays inside pNested, and null is
    // refused.
    QVERIFY(!root.removeController(pGrandchild));
    QVERIFY(!root.removeController(nullptr));
    QCOMPARE(pNested->childCount(), 1);

    // True the first time and false the second, since the child is no longer listed. Removal does
    // not delete: there is no "delete child" line, and the parent link is cleared.
    QVERIFY(root.removeController(pChild));
    QVERIFY(!root.removeController(pChild));
    QVERIFY(!m_log.contains("delete child"));
    QCOMPARE(pChild->parentComposite(), nullptr);
    QCOMPARE(root.findController(ControllerId::Canvas), nullptr);

    // Deleting it later does not reach back into the tree.
    delete pChild;
    // The one child left is pNested. The destructor did not touch root, because the parent link
    // was already cleared.
    QCOMPARE(root.childCount(), 1);
}

void TestKController::deleteControllerById_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QStringList>("rootAfter");
    QTest::addColumn<QStringList>("nestedAfter");

    // rootAfter shows pNested as "?"; deleting the direct child canvas leaves [pNested, main].
    QTest::newRow("direct child") << int(ControllerId::Canvas) << true
                                  << QStringList({"?", "main"}) << QStringList({"tree"});
    // Deleting the tree controller empties pNested, but pNested itself stays in root.
    QTest::newRow("inside a nested composite keeps the composite")
        << int(ControllerId::ProjectTree) << true << QStringList({"canvas", "?", "main"})
        << QStringList();
    // An unknown id deletes nothing, returns false and leaves both lists unchanged.
    QTest::newRow("unknown id") << 0x4242 << false << QStringList({"canvas", "?", "main"})
                                << QStringList({"tree"});
}

void TestKController::deleteControllerById()
{
    QFETCH(int, id);
    QFETCH(bool, deleted);
    QFETCH(QStringList, rootAfter);
    QFETCH(QStringList, nestedAfter);

    KComposite root;
    auto *pNested = new KComposite;
    // The QPointer turns null if pNested is destroyed, so the check below catches a composite
    // deleted along with its child.
    QPointer<KComposite> pNestedGuard(pNested);
    root.addController(make("canvas", ControllerId::Canvas));
    pNested->addController(make("tree", ControllerId::ProjectTree));
    root.addController(pNested);
    root.addController(make("main", ControllerId::Main));
    m_log.clear();

    QCOMPARE(root.deleteController(id), deleted);
    // Exactly one "delete" line when something was deleted: that controller only, not its
    // composite.
    QCOMPARE(m_log.size(), deleted ? 1 : 0);
    QVERIFY(pNestedGuard);
    QCOMPARE(labels(root), rootAfter);
    QCOMPARE(labels(*pNested), nestedAfter);
    // In every row, the unknown one included, the id is not found afterwards.
    QCOMPARE(root.findController(id), nullptr);
}

void TestKController::deletedControllerLeavesItsComposite()
{
    KComposite root;
    RecordingController *pChild = make("child", ControllerId::Canvas);
    root.addController(pChild);
    root.addController(make("other", ControllerId::Main));
    // Deleted directly rather than through root, it must still drop out of root's list, and a
    // later broadcast reaches only the other child.
    delete pChild;
    QCOMPARE(labels(root), QStringList({"other"}));
    m_log.clear();
    root.notify(NotifyEventId::SelectionChanged);
    QCOMPARE(m_log, QStringList({"notify other 0x2000"}));
}

void TestKController::setModelReachesEveryController()
{
    MModel model;
    KComposite root;
    auto *pNested = new KComposite;
    RecordingController *pChild = make("child", ControllerId::Canvas);
    RecordingController *pGrandchild = make("grandchild", ControllerId::Tabs);
    root.addController(pChild);
    pNested->addController(pGrandchild);
    root.addController(pNested);

    // setModel on the root must reach the child, the nested composite and the grandchild.
    root.setModel(&model);
    QCOMPARE(root.model(), &model);
    QCOMPARE(pChild->model(), &model);
    QCOMPARE(pNested->model(), &model);
    QCOMPARE(pGrandchild->model(), &model);
}

void TestKController::destroyingTheModelDeletesEachControllerOnce()
{
    auto pModel = std::make_unique<MModel>();
    // pNested gets the model at construction, like the leaf controllers. The composite logs
    // nothing, so the expected list holds only the four recording controllers, in depth-first
    // order.
    auto *pNested = new KComposite(nullptr, pModel.get());
    pModel->addController(make("canvas", ControllerId::Canvas, pModel.get()));
    pNested->addController(make("tree", ControllerId::ProjectTree, pModel.get()));
    pNested->addController(make("properties", ControllerId::Properties, pModel.get()));
    pModel->addController(pNested);
    pModel->addController(make("main", ControllerId::Main, pModel.get()));
    m_log.clear();

    // Resetting destroys the model, which must delete the tree: four delete lines, each once, in
    // tree order.
    pModel.reset();
    QCOMPARE(m_log, QStringList({"delete canvas", "delete tree", "delete properties",
                                 "delete main"}));
}

VVB_TEST_MAIN(TestKController)
#include "tst_kcontroller.moc"
