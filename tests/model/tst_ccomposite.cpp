/*
 * Tests for the composite tree of scenes, panels and controls. One group covers adding, removing,
 * moving and inserting children, ownership when a composite only borrows them, walking the tree,
 * selection and backslash paths, and name checks. Another covers the timed chain that asks each
 * polled control for its state, one per interval. The panel tests cover the inferred panel type,
 * bounds and scaling, horizontal centring, fitting controls onto a canvas, tree items and XML
 * output. Removals that delete a child take effect by the time PanelFixture::flushDeletes has run,
 * which is why tests call it before checking a QPointer.
 */
#include "model/PanelFixture.h"

#include "model/CCanvas.h"
#include "model/MModel.h"
#include "support/FakeNodes.h"
#include "support/RecordingProtocol.h"
#include "support/TestMain.h"
#include "transforms/TTransform.h"
#include "xml/XmlWriter.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// Root "Scenes" with two scenes of two panels each, every panel holding one control.
struct Document
{
    // The control names join the scene and panel names, such as "Hall Mics", so every control name
    // in the document is distinct and paths to them are unambiguous.
    Document()
    {
        root.setType(QStringLiteral("Scenes"));
        root.setName(QStringLiteral("Project"));
        for (const QString &sceneName : {QStringLiteral("Lobby"), QStringLiteral("Hall")}) {
            auto *pScene = new CComposite;
            pScene->setKind(QStringLiteral("Scene"));
            pScene->setName(sceneName);
            root.addChild(pScene);
            for (const QString &panelName : {QStringLiteral("Home"), QStringLiteral("Mics")}) {
                auto *pPanel = new CComposite;
                pPanel->setKind(QStringLiteral("Panel"));
                pPanel->setName(panelName);
                pScene->addChild(pPanel);
                auto *pControl = new CControl;
                pControl->setKind(QStringLiteral("Control"));
                pControl->setName(sceneName + QLatin1Char(' ') + panelName);
                pControl->setType(QStringLiteral("Button"));
                pPanel->addChild(pControl);
            }
        }
    }

    // The static_cast relies on the structure built in the constructor, where each child of the
    // root and of a scene is a CComposite.
    CComposite *scene(int i) const { return static_cast<CComposite *>(root.childAt(i)); }
    CComposite *panel(int scene, int i) const { return static_cast<CComposite *>(this->scene(scene)->childAt(i)); }

    // The root is held by value, and the scenes, panels and controls below it were handed to it
    // through addChild.
    CComposite root;
};

CControl *namedControl(const QString &name)
{
    // Created on the heap with no parent. The composite it is added to takes it over, and a test
    // that only removes it must delete it itself.
    auto *pControl = new CControl;
    pControl->setName(name);
    return pControl;
}

} // namespace

class TestCComposite : public QObject
{
    Q_OBJECT

private slots:
    // Runs deletions that an earlier test queued, so they cannot hit objects this test creates.
    void init() { PanelFixture::flushDeletes(); }

    // children
    void addAndRemove();
    void notOwnerBorrowsOnly();
    void moveChild_data();
    void moveChild();
    void insertChildren_data();
    void insertChildren();
    void stackingHelpers();
    void removingNodeEmptiesTheComposite();
    void forEachControlWalksPlacedControls();

    // current child and paths
    void selectAndCurrentChild();
    void findByPath_data();
    void findByPath();
    void pathOfAnElement();
    void isNameUnique();

    // state-request chain
    void stateChainAsksOneControlPerTick();
    void stateChainGoesOnFromWhereItStands();
    void stateChainStopsWhenPollingIsCleared();
    void stateChainEndsAtARemovedChild();

    // panels
    void setPanelType_data();
    void setPanelType();
    void boundsAndScale();
    void scaleSkipsEmptyAndZero();
    void centerHorizontally();
    void centringLeavesWiderContentInPlace_data();
    void centringLeavesWiderContentInPlace();
    void fitPlacesKeepTheArrangement_data();
    void fitPlacesKeepTheArrangement();
    void fitPlacesStartFromWhereControlsStood_data();
    void fitPlacesStartFromWhereControlsStood();
    void titleOfASingleChild();
    void treeItems();
    void writeXml();
};

// ---------------------------------------------------------------- children

void TestCComposite::addAndRemove()
{
    CComposite panel;
    // A null child is ignored and does not add an empty slot.
    panel.addChild(nullptr);
    QCOMPARE(panel.childCount(), 0);
    auto *pA = namedControl(QStringLiteral("A"));
    auto *pB = namedControl(QStringLiteral("B"));
    panel.addChild(pA);
    panel.addChild(pB);
    QCOMPARE(pA->parentComposite(), &panel);
    QCOMPARE(panel.childAt(1), pB);
    QVERIFY(!panel.childAt(2));
    // Indexes outside 0 to childCount() - 1 give null rather than failing.
    QVERIFY(!panel.childAt(-1));
    QVERIFY(panel.contains(pB));
    QVERIFY(!panel.contains(&panel));
    // -1 means nothing has been removed yet.
    QCOMPARE(panel.lastRemoved(), -1);

    CControl stranger;
    panel.removeChild(&stranger, true);
    panel.removeChild(nullptr, true);
    // Removing a control that is not a child, or null, changes nothing.
    QCOMPARE(panel.childCount(), 2);

    QVERIFY(panel.selectChild(QStringLiteral("Composite"), QStringLiteral("B")));
    QCOMPARE(panel.currentIndex(), 1);
    QPointer<CControl> pWatched = pB;
    panel.removeChild(pB, true);
    QCOMPARE(panel.lastRemoved(), 1);
    // Removing the current child at index 1 records index 1 as last removed and moves the current
    // index back to 0.
    QCOMPARE(panel.currentIndex(), 0);
    PanelFixture::flushDeletes();
    QVERIFY(!pWatched);

    pWatched = pA;
    // With false the control leaves the panel but is not deleted, so the test deletes it.
    panel.removeChild(pA, false);
    PanelFixture::flushDeletes();
    QVERIFY(pWatched);
    delete pA;
}

void TestCComposite::notOwnerBorrowsOnly()
{
    PanelFixture fx;
    CControl *pA = fx.control(QStringLiteral("A"));
    pA->initialize();
    QPointer<CControl> pWatched = pA;
    {
        // A composite that does not own its children only lists them. The control keeps the
        // fixture's panel as its parent and its transform's use count stays 1. clear() empties the
        // list without deleting anything, and destroying the selection leaves the control alive in
        // the panel.
        CComposite selection;
        selection.setNotOwner(true);
        selection.addChild(pA);
        QCOMPARE(pA->parentComposite(), &fx.panel);
        QCOMPARE(pA->transform()->useCount(), 1);
        selection.clear();
        QCOMPARE(selection.childCount(), 0);
        selection.addChild(pA);
    }
    PanelFixture::flushDeletes();
    QVERIFY(pWatched);
    QCOMPARE(fx.panel.childCount(), 1);
}

void TestCComposite::moveChild_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("current");

    QTest::newRow("first up") << 0 << -1 << false << QStringLiteral("ABC") << 0;
    QTest::newRow("second up") << 1 << -1 << true << QStringLiteral("BAC") << 0;
    QTest::newRow("first down") << 0 << 1 << true << QStringLiteral("BAC") << 1;
    QTest::newRow("last down") << 2 << 1 << false << QStringLiteral("ABC") << 0;
    QTest::newRow("two down") << 0 << 2 << true << QStringLiteral("CBA") << 2;
}

// moveChild exchanges the child with the one offset places away. Moving index 0 by two turns ABC
// into CBA, not BCA. The current index follows the moved child. A move that would leave the list,
// or a control that is not a child, returns false and changes nothing.
void TestCComposite::moveChild()
{
    QFETCH(int, index);
    QFETCH(int, offset);
    QFETCH(bool, moved);
    QFETCH(QString, order);
    QFETCH(int, current);
    CComposite scene;
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        scene.addChild(namedControl(name));
    QCOMPARE(scene.moveChild(scene.childAt(index), offset), moved);
    QString names;
    for (const CControl *pChild : scene.children())
        names += pChild->name();
    QCOMPARE(names, order);
    QCOMPARE(scene.currentIndex(), current);
    CControl stranger;
    QVERIFY(!scene.moveChild(&stranger, 1));
}

void TestCComposite::insertChildren_data()
{
    QTest::addColumn<QList<int>>("positions"); // ascending, for X, Y, Z in turn
    QTest::addColumn<QString>("order");

    QTest::newRow("front") << QList<int>{0} << QStringLiteral("XABC");
    QTest::newRow("between") << QList<int>{1, 3} << QStringLiteral("AXBYC");
    QTest::newRow("back") << QList<int>{3} << QStringLiteral("ABCX");
    QTest::newRow("past the end") << QList<int>{9} << QStringLiteral("ABCX");
    // X goes in at -1, which is outside the list, so it is appended: ABCX. Y then goes in at 0:
    // YABCX. Both positions are applied in turn, as insertChild would apply them.
    QTest::newRow("outside the list appends") << QList<int>{-1, 0} << QStringLiteral("YABCX");
}

// One pass puts each where insertChild, one after the other, would.
void TestCComposite::insertChildren()
{
    QFETCH(QList<int>, positions);
    QFETCH(QString, order);
    CComposite panel;
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        panel.addChild(namedControl(name));
    QList<std::pair<int, CControl *>> placed;
    const QString names = QStringLiteral("XYZ");
    for (int i = 0; i < positions.size(); ++i)
        placed.append({positions.at(i), namedControl(names.at(i))});
    panel.insertChildren(placed);
    QString shown;
    for (const CControl *pChild : panel.children())
        shown += pChild->name();
    QCOMPARE(shown, order);
    // Each inserted control must end up with this panel as its parent.
    for (const auto &[position, pControl] : std::as_const(placed))
        QCOMPARE(pControl->parentComposite(), &panel);
}

void TestCComposite::stackingHelpers()
{
    PanelFixture fx;
    QList<CControl *> controls;
    for (int i = 0; i < 4; ++i) {
        controls.append(fx.control(QString::number(i)));
        PanelFixture::widget(controls.last(), QStringLiteral("slider"),
                             {{QStringLiteral("x"), QString::number(10 * i)},
                              {QStringLiteral("width"), QStringLiteral("5")},
                              {QStringLiteral("height"), QStringLiteral("5")}});
    }
    CComposite selection;
    selection.setNotOwner(true);
    // The selection lists control 3 before control 1 and also holds a control that is not on the
    // panel.
    selection.addChild(controls.at(3));
    selection.addChild(controls.at(1));
    CControl stranger;
    selection.addChild(&stranger);

    QList<int> positions{42};
    // childPositions overwrites the list, dropping the 42, with each selection member's index in
    // the panel and -1 for one that is not in it.
    fx.panel.childPositions(&selection, positions);
    QCOMPARE(positions, (QList<int>{3, 1, -1}));

    // Moving the selection to 0 puts controls 1 and 3 in front, and the remaining controls keep
    // their order.
    fx.panel.moveChildrenTo(&selection, 0);
    QCOMPARE(fx.panel.children(), (QList<CControl *>{controls.at(1), controls.at(3), controls.at(0), controls.at(2)}));
    // The target index is clamped to the end, after which control 1 is last.
    fx.panel.moveChildrenTo(&selection, 99); // clamped to the end
    QCOMPARE(fx.panel.children().last(), controls.at(1));

    QList<QRectF> rects;
    // childBounds gives one rectangle per child in child order. Control 0 at x 0 now stands first.
    fx.panel.childBounds(rects);
    QCOMPARE(rects.size(), 4);
    QCOMPARE(rects.first(), QRectF(0, 0, 5, 5));
    // The selection still lists the local stranger; emptying it here means the selection drops it
    // before the locals are destroyed.
    selection.clear();
}

void TestCComposite::removingNodeEmptiesTheComposite()
{
    FakeProcessor processor;
    auto *pNode = new FakeNode;
    processor.addNode(pNode);
    FakeNode &node = *pNode;
    CComposite panel;
    panel.setNode(&node);
    QPointer<CControl> pA = namedControl(QStringLiteral("A"));
    panel.addChild(pA);
    panel.addChild(namedControl(QStringLiteral("B")));
    // When its node signals removal, the composite drops the node, removes all its children and
    // has them deleted.
    emit node.removingNode(&node);
    QCOMPARE(panel.childCount(), 0);
    QVERIFY(!panel.node());
    PanelFixture::flushDeletes();
    QVERIFY(!pA);
}

// Depth first in the order of the children; a visit may remove its control.
void TestCComposite::forEachControlWalksPlacedControls()
{
    Document document;
    QVERIFY(document.root.isContainer());
    QVERIFY(document.scene(1)->isContainer());
    QVERIFY(document.panel(1, 0)->isContainer());
    QVERIFY(!document.panel(1, 0)->childAt(0)->isContainer());

    QStringList visited;
    document.root.forEachControl([&visited](CControl *pControl) {
        visited << pControl->name();
        pControl->parentComposite()->removeChild(pControl, true);
    });
    QCOMPARE(visited, (QStringList{"Lobby Home", "Lobby Mics", "Hall Home", "Hall Mics"}));
    for (int scene = 0; scene < 2; ++scene) {
        for (int panel = 0; panel < 2; ++panel)
            QCOMPARE(document.panel(scene, panel)->childCount(), 0);
    }
}

// ---------------------------------------------------------------- current child and paths

void TestCComposite::selectAndCurrentChild()
{
    Document doc;
    QCOMPARE(doc.root.currentChildIn(QStringLiteral("Scenes")), doc.scene(0));
    QCOMPARE(doc.root.currentChildIn(QStringLiteral("Panels")), doc.panel(0, 0));
    QVERIFY(!doc.root.currentChildIn(QStringLiteral("Nothing")));

    QVERIFY(doc.root.selectChild(QStringLiteral("Scenes"), QStringLiteral("Hall")));
    QCOMPARE(doc.root.currentChildIn(QStringLiteral("Scenes")), doc.scene(1));
    QVERIFY(doc.root.selectChild(QStringLiteral("Panels"), QStringLiteral("Mics")));
    // selectChild for panels takes the first scene that has a "Mics" panel, which is Lobby, even
    // though Hall is the current scene. So Hall's current panel stays Home.
    QCOMPARE(doc.scene(0)->currentIndex(), 1); // the first scene that has one
    QCOMPARE(doc.root.currentChildIn(QStringLiteral("Panels")), doc.panel(1, 0));
    // An unknown name returns false.
    QVERIFY(!doc.root.selectChild(QStringLiteral("Scenes"), QStringLiteral("Garden")));

    CComposite empty;
    QVERIFY(!empty.currentChildIn(QStringLiteral("Composite")));
}

void TestCComposite::findByPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("scene");
    QTest::addColumn<int>("panel");

    QTest::newRow("root only") << QStringLiteral("..") << true << 0 << 0;
    QTest::newRow("panel") << QStringLiteral("..\\Hall\\Mics") << true << 1 << 1;
    QTest::newRow("control") << QStringLiteral("..\\Hall\\Mics\\Hall Mics") << true << 1 << 1;
    QTest::newRow("wrong first step") << QStringLiteral("Project\\Hall\\Mics") << false << 0 << 0;
    QTest::newRow("no such panel") << QStringLiteral("..\\Hall\\Stage") << false << 0 << 0;
    QTest::newRow("empty") << QString() << false << 0 << 0;
}

// A path starts with ".." for the root, followed by backslash-separated names. A match consumes
// the whole path and makes each step current. A failure leaves the path and all current indexes as
// they were, at 0. A path must not start with the root's own name, and an empty path fails.
void TestCComposite::findByPath()
{
    QFETCH(QString, path);
    QFETCH(bool, found);
    QFETCH(int, scene);
    QFETCH(int, panel);
    Document doc;
    QString rest = path;
    QCOMPARE(doc.root.findByPath(rest), found);
    QCOMPARE(rest, found ? QString() : path);
    QCOMPARE(doc.root.currentIndex(), scene);
    QCOMPARE(doc.scene(scene)->currentIndex(), panel);
}

void TestCComposite::pathOfAnElement()
{
    Document doc;
    CControl *pControl = doc.panel(1, 1)->childAt(0);
    // The path begins with ".." for the root and ends with the control's name. The root itself is
    // named by its own name, and a control outside the tree gets an empty path.
    const QString path = doc.root.path(pControl);
    QCOMPARE(path, QStringLiteral("..\\Hall\\Mics\\Hall Mics"));
    QCOMPARE(doc.root.path(&doc.root), QStringLiteral("Project"));
    CControl stranger;
    QCOMPARE(doc.root.path(&stranger), QString());
    QString rest = path;
    // The path that path() built leads back through findByPath to the same panel.
    QVERIFY(doc.root.findByPath(rest));
    QCOMPARE(doc.root.currentChildIn(QStringLiteral("Panels")), doc.panel(1, 1));
}

void TestCComposite::isNameUnique()
{
    Document doc;
    CComposite *pScene = doc.scene(0);
    CControl *pHome = pScene->childAt(0);
    // The composite compares the name with its children's names, skipping the excepted one: Home
    // may keep "Home", but "Mics" is taken.
    QVERIFY(pScene->isNameUnique(QStringLiteral("Home"), pHome));
    QVERIFY(!pScene->isNameUnique(QStringLiteral("Mics"), pHome));
    QVERIFY(pScene->isNameUnique(QStringLiteral("Stage"), pHome));
    // Without an exception an element asks its parent, excepting itself.
    QVERIFY(pHome->isNameUnique(QStringLiteral("Home"), nullptr));
    QVERIFY(!pHome->isNameUnique(QStringLiteral("Mics"), nullptr));
    // The root has no parent to ask, so it answers false for any name.
    QVERIFY(!doc.root.isNameUnique(QStringLiteral("Anything"), nullptr));
}

// ---------------------------------------------------------------- state-request chain

namespace {

// A panel of ten polled controls whose requests the protocol records.
struct PolledPanel
{
    // Builds ten slider controls on the fixture's node, each with a transform. The protocol set on
    // the node records each state request.
    PolledPanel()
    {
        node.setProtocol(&protocol);
        for (int i = 0; i < 10; ++i) {
            CControl *pControl = fx.control(QStringLiteral("Gain %1").arg(i), QStringLiteral("Slider"), &node);
            pControl->attachTransform();
            // A divider of 1 makes every control due on each pass, so a pass asks all ten.
            pControl->transform()->setPollDivider(1);
            transforms.append(pControl->transform());
        }
    }

    // Indexes of the requested controls, in request order.
    QList<int> order() const
    {
        QList<int> indexes;
        // A transform missing from the list would show up as -1.
        for (TTransform *pTransform : protocol.requestedValues())
            indexes.append(int(transforms.indexOf(pTransform)));
        return indexes;
    }

    // Lets the chain run in steps shorter than its interval until n requests went out.
    bool waitFor(int n) const
    {
        // Gives up after five seconds. Waiting 1 ms at a time stays shorter than the chain's
        // interval, so the loop notices each request soon after it goes out.
        QDeadlineTimer deadline(5000);
        while (protocol.requestedValues().size() < n && !deadline.hasExpired())
            QTest::qWait(1);
        return protocol.requestedValues().size() >= n;
    }

    // Returns once a request the chain had timed would have gone out: a
    // timer started now, longer than the chain's, fires after the chain's.
    static bool chainStepPassed()
    {
        QTimer later;
        later.setSingleShot(true);
        QSignalSpy done(&later, &QTimer::timeout);
        // Twice the interval: if the chain had timed another request, it would have gone out
        // before this timer fires.
        later.start(2 * CComposite::StateRequestInterval);
        // QSignalSpy::wait waits up to five seconds by default, so this returns false only if the
        // timer never fired.
        return done.wait();
    }

    static QList<int> range(int from, int to)
    {
        QList<int> values;
        for (int i = from; i < to; ++i)
            values.append(i);
        return values;
    }

    // Declared before node, whose initializer reads fx.node(). Members are built in declaration
    // order, so fx exists by then.
    PanelFixture fx;
    RecordingProtocol protocol;
    FakeNode &node = *fx.node();
    QList<TTransform *> transforms;
};

} // namespace

void TestCComposite::stateChainAsksOneControlPerTick()
{
    PolledPanel polled;
    // requestState asks the first control at once and times each following one, one per interval,
    // until pollIndex reaches 10.
    QVERIFY(polled.fx.panel.requestState());
    QCOMPARE(polled.order(), QList<int>{0}); // the first at once
    QTRY_COMPARE(polled.order().size(), 10);
    QCOMPARE(polled.order(), PolledPanel::range(0, 10));
    QCOMPARE(polled.fx.panel.pollIndex(), 10);

    // A finished pass starts again at the first control.
    polled.protocol.clear();
    // Once a pass has finished, the next call starts again at index 0.
    polled.fx.panel.requestState();
    QTRY_COMPARE(polled.order().size(), 10);
    QCOMPARE(polled.order(), PolledPanel::range(0, 10));
}

void TestCComposite::stateChainGoesOnFromWhereItStands()
{
    PolledPanel polled;
    polled.fx.panel.requestState();
    QVERIFY(polled.waitFor(3));
    QVERIFY(polled.order().size() < 10);
    // The next polling period finds the pass unfinished and goes on.
    polled.fx.panel.requestState();
    QTRY_COMPARE(polled.order().size(), 10);
    QCOMPARE(polled.order(), PolledPanel::range(0, 10));
}

void TestCComposite::stateChainStopsWhenPollingIsCleared()
{
    PolledPanel polled;
    polled.fx.panel.setPollActive(false);
    // With polling inactive the call still returns true but asks nothing.
    QVERIFY(polled.fx.panel.requestState());
    QVERIFY(polled.order().isEmpty());

    polled.fx.panel.setPollActive(true);
    polled.fx.panel.requestState();
    QVERIFY(polled.waitFor(2));
    // Clearing polling mid-pass stops the chain: no request that was already timed goes out
    // afterwards.
    polled.fx.panel.setPollActive(false);
    const int stopped = int(polled.order().size());
    QVERIFY(stopped < 10);
    QVERIFY(PolledPanel::chainStepPassed());
    QCOMPARE(polled.order(), PolledPanel::range(0, stopped));

    // Polling again goes on from where the pass stood.
    polled.fx.panel.setPollActive(true);
    // On resuming, the pass goes on at the next index, so the full list reads 0 to 9 with no
    // repeats.
    polled.fx.panel.requestState();
    QTRY_COMPARE(polled.order().size(), 10);
    QCOMPARE(polled.order(), PolledPanel::range(0, 10));
}

void TestCComposite::stateChainEndsAtARemovedChild()
{
    PolledPanel polled;
    polled.fx.panel.requestState();
    // Drop the tail while the pass runs: the pass ends, nothing is asked twice.
    while (polled.fx.panel.childCount() > 4)
        polled.fx.panel.removeChild(polled.fx.panel.childAt(polled.fx.panel.childCount() - 1), true);
    QTRY_COMPARE(polled.order().size(), 4);
    // The fourth was the last: no request is timed after it.
    QVERIFY(PolledPanel::chainStepPassed());
    QCOMPARE(polled.order(), PolledPanel::range(0, 4));
    polled.protocol.clear();
    polled.fx.panel.requestState();
    QTRY_COMPARE(polled.order().size(), 4);
    CComposite empty;
    // A composite with no children also returns true.
    QVERIFY(empty.requestState());
}

// ---------------------------------------------------------------- panels

void TestCComposite::setPanelType_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("children");
    QTest::addColumn<bool>("dropSite");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("drop site infers template") << "Panel" << 2 << true << QString() << 2;
    QTest::newRow("one child infers custom") << "Panel" << 1 << false << QString() << 3;
    QTest::newRow("two children infer complete") << "Panel" << 2 << false << QString() << 1;
    QTest::newRow("no child infers complete") << "Panel" << 0 << false << QString() << 1;
    QTest::newRow("named custom") << "Panel" << 2 << false << "custom" << 3;
    QTest::newRow("named template") << "Panel" << 0 << false << "template" << 2;
    QTest::newRow("unknown keeps") << "Panel" << 0 << false << "Custom" << 0;
    QTest::newRow("scene unchanged") << "Scene" << 1 << false << QString() << 0;
}

// Panel types are 0 (unset), 1 complete, 2 template and 3 custom. With no text, a panel infers its
// type. A drop-site widget in its first child makes it a template, exactly one child makes it
// custom, and otherwise, including no child, it is complete. Names are lower-case only: "Custom"
// leaves the type at 0. A scene's type is never changed.
void TestCComposite::setPanelType()
{
    QFETCH(QString, kind);
    QFETCH(int, children);
    QFETCH(bool, dropSite);
    QFETCH(QString, text);
    QFETCH(int, expected);
    PanelFixture fx;
    CComposite composite;
    composite.setKind(kind);
    for (int i = 0; i < children; ++i) {
        CControl *pControl = fx.control(QString::number(i), QStringLiteral("Button"), nullptr, QString(), false);
        if (dropSite && i == 0)
            PanelFixture::widget(pControl, QStringLiteral("dropsite"), {{QStringLiteral("x"), QStringLiteral("0")}});
        composite.addChild(pControl);
    }
    composite.setPanelType(text);
    QCOMPARE(composite.panelType(), expected);
    // panelTypeName for type n is names[n], and the unset type gives an empty name.
    const QStringList names = {QString(), QStringLiteral("complete"), QStringLiteral("template"), QStringLiteral("custom")};
    QCOMPARE(composite.panelTypeName(), names.at(expected));
    composite.clear();
}

void TestCComposite::boundsAndScale()
{
    PanelFixture fx;
    CControl *pA = fx.control(QStringLiteral("A"));
    WWidget *pWidget = PanelFixture::widget(pA, QStringLiteral("slider"),
                                            {{QStringLiteral("x"), QStringLiteral("10")},
                                             {QStringLiteral("y"), QStringLiteral("20")},
                                             {QStringLiteral("width"), QStringLiteral("100")},
                                             {QStringLiteral("height"), QStringLiteral("50")}});
    CControl *pB = fx.control(QStringLiteral("B"));
    PanelFixture::widget(pB, QStringLiteral("slider"),
                         {{QStringLiteral("x"), QStringLiteral("200")},
                          {QStringLiteral("y"), QStringLiteral("0")},
                          {QStringLiteral("width"), QStringLiteral("10")},
                          {QStringLiteral("height"), QStringLiteral("10")}});
    // Bounds are the union of the widgets: A spans x 10 to 110 and y 20 to 70, B spans x 200 to
    // 210 and y 0 to 10, giving (10, 0, 200, 70).
    QCOMPARE(fx.panel.bounds(), QRectF(10, 0, 200, 70));

    // Without a size of its own the panel keeps its controls as they were placed.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The fits below expect the length to be applied to the height, which holds only on a screen
    // less than twice as tall as it is wide.
    QVERIFY(double(screen.height()) / screen.width() < 2.0);
    fx.panel.setScale(1.0f, 140.0f, true);
    QCOMPARE(pWidget->geometry(), QRectF(10, 20, 100, 50));

    // A "bounds" widget gives the panel's bounds, which it fits to the length:
    // the height on a screen that is not tall.
    CControl *pC = fx.control(QStringLiteral("C"));
    PanelFixture::widget(pC, QStringLiteral("bounds"),
                         {{QStringLiteral("width"), QStringLiteral("300")}, {QStringLiteral("height"), QStringLiteral("70")}});
    // A bounds widget sets the panel's bounds outright, to 300 by 70 from the origin.
    QCOMPARE(fx.panel.bounds(), QRectF(0, 0, 300, 70));
    fx.panel.setScale(1.0f, 140.0f, true);
    // Fitting 70 to a length of 140 gives a factor of 2: A goes from (10, 20, 100, 50) to (20, 40,
    // 200, 100) and the bounds become 600 by 140.
    QCOMPARE(pWidget->geometry(), QRectF(20, 40, 200, 100));
    QCOMPARE(fx.panel.bounds(), QRectF(0, 0, 600, 140));
    fx.panel.setScale(1.0f, 70.0f, false); // factor 1/2; x and width divided by it
    // Length 70 against bounds of 140 gives 0.5. The vertical values are multiplied (y 40 → 20,
    // height 100 → 50) and the horizontal ones divided (x 20 → 40, width 200 → 400).
    QCOMPARE(pWidget->geometry(), QRectF(40, 20, 400, 50));
    // A composite with no widgets has an empty bounds rectangle.
    QCOMPARE(CComposite().bounds(), QRectF());
}

// An empty panel, a zero-sized content or a zero length must not divide by zero.
void TestCComposite::scaleSkipsEmptyAndZero()
{
    PanelFixture fx;
    // Scaling an empty panel must not fail.
    fx.panel.setScale(1.0f, 100.0f, true);
    CControl *pFlat = fx.control(QStringLiteral("Flat"));
    WWidget *pWidget = PanelFixture::widget(pFlat, QStringLiteral("bounds"),
                                            {{QStringLiteral("x"), QStringLiteral("10")},
                                             {QStringLiteral("width"), QStringLiteral("100")},
                                             {QStringLiteral("height"), QStringLiteral("0")}});
    fx.panel.setScale(1.0f, 100.0f, true);
    QCOMPARE(pWidget->geometry(), QRectF(10, 0, 100, 0));
    CControl *pTall = fx.control(QStringLiteral("Tall"));
    PanelFixture::widget(pTall, QStringLiteral("slider"), {{QStringLiteral("height"), QStringLiteral("10")}});
    // A zero or negative length, and a content that is zero tall, leave the geometry unchanged
    // instead of dividing by zero.
    fx.panel.setScale(1.0f, 0.0f, true);
    fx.panel.setScale(1.0f, -5.0f, false);
    QCOMPARE(pWidget->geometry(), QRectF(10, 0, 100, 0));
    pFlat->setScale(0.0f, 0.0f, false);
    QCOMPARE(pWidget->geometry(), QRectF(10, 0, 100, 0));
    // Scenes and the root pass the values on.
    CComposite scene;
    scene.setKind(QStringLiteral("Scene"));
    CControl *pLoose = fx.control(QStringLiteral("Loose"), QStringLiteral("Slider"), nullptr, QString(), false);
    WWidget *pLooseWidget = PanelFixture::widget(pLoose, QStringLiteral("slider"), {{QStringLiteral("height"), QStringLiteral("10")}});
    scene.addChild(pLoose);
    scene.setScale(2.0f, 1.0f, true);
    // A scene applies the factor of 2 to its child, so a height of 10 becomes 20.
    QCOMPARE(pLooseWidget->geometry().height(), 20.0);
}

// The canvas reaches the panel through the model set as its context object, so the canvas's
// horizontal-centring setting can decide what a custom panel does.
void TestCComposite::centerHorizontally()
{
    PanelFixture fx;
    MModel model;
    CCanvas canvas;
    model.setCanvas(&canvas);
    fx.panel.setContextObject(&model);
    CControl *pA = fx.control(QStringLiteral("A"), QStringLiteral("Slider"));
    WWidget *pWidget = PanelFixture::widget(pA, QStringLiteral("slider"),
                                            {{QStringLiteral("x"), QStringLiteral("10")},
                                             {QStringLiteral("width"), QStringLiteral("100")},
                                             {QStringLiteral("height"), QStringLiteral("20")}});
    // A panel of unset type moves nothing and returns false.
    QVERIFY(!fx.panel.centerHorizontally(QStringLiteral("Slider"), 0));
    QCOMPARE(pWidget->geometry().x(), 10.0);

    // A complete panel centres its controls of that type and answers false.
    fx.panel.setPanelType(QStringLiteral("complete"));
    QVERIFY(!fx.panel.centerHorizontally(QStringLiteral("Slider"), 400));
    // A complete panel centres its slider on a width of 400: (400 - 100) / 2 = 150.
    QCOMPARE(pWidget->geometry().x(), 150.0);

    // A custom panel centres its content only with the canvas's centring on.
    fx.panel.setPanelType(QStringLiteral("custom"));
    pWidget->setWidgetRect(QRectF(10, 0, 100, 20));
    canvas.setHorizCenter(false);
    // With the canvas's centring off, a custom panel returns true but moves nothing.
    QVERIFY(fx.panel.centerHorizontally(QStringLiteral("Other"), 400));
    QCOMPARE(pWidget->geometry().x(), 10.0);
    canvas.setHorizCenter(true);
    // A combination selector adds only its height; a bounds widget counts only for a dialer.
    CControl *pCombo = fx.control(QStringLiteral("Combo"), QStringLiteral("comboselector"));
    WWidget *pComboWidget = PanelFixture::widget(pCombo, QStringLiteral("comboselector"),
                                                 {{QStringLiteral("x"), QStringLiteral("0")},
                                                  {QStringLiteral("width"), QStringLiteral("400")},
                                                  {QStringLiteral("height"), QStringLiteral("40")}});
    CControl *pFramed = fx.control(QStringLiteral("Framed"), QStringLiteral("Meter"));
    PanelFixture::widget(pFramed, QStringLiteral("bounds"),
                         {{QStringLiteral("x"), QStringLiteral("390")}, {QStringLiteral("width"), QStringLiteral("5")},
                          {QStringLiteral("height"), QStringLiteral("5")}});
    // The content bounds are 10 to 110 wide and 40 tall. The combo selector adds its height but
    // not its full width, and the bounds widget is ignored because its control is a meter, not a
    // dialer.
    QCOMPARE(fx.panel.contentBounds(), QRectF(10, 0, 100, 40));
    QVERIFY(fx.panel.centerHorizontally(QStringLiteral("Other"), 400));
    QCOMPARE(pWidget->geometry().x(), 150.0);
    // The content is centred as one block: the slider moves from 10 to 150, a shift of 140, and
    // the same shift takes the combo from 0 to 140.
    QCOMPARE(pComboWidget->geometry().x(), 140.0);
}

void TestCComposite::centringLeavesWiderContentInPlace_data()
{
    QTest::addColumn<QString>("panelType");
    QTest::addColumn<float>("canvasWidth");
    QTest::addColumn<double>("left"); // where the left control stands after
    const QList<QPair<QByteArray, QString>> types{{"complete panel, moved as a block", QStringLiteral("complete")},
                                                  {"custom panel, its content", QStringLiteral("custom")}};
    for (const auto &[name, type] : types) {
        QTest::newRow(name + ", wider than the canvas") << type << 240.0f << 40.0;
        QTest::newRow(name + ", centred") << type << 400.0f << 50.0;
        // A few thousandths off centre is what centring leaves in the floats.
        QTest::newRow(name + ", within a hundredth of centred") << type << 380.008f << 40.0;
    }
}

// Content wider than the canvas cannot be centred without pushing part of it
// off the panel's left edge: it stays. Narrower, it is centred; within a
// hundredth of a pixel of centred, it stays.
void TestCComposite::centringLeavesWiderContentInPlace()
{
    QFETCH(QString, panelType);
    QFETCH(float, canvasWidth);
    QFETCH(double, left);
    PanelFixture fx;
    MModel model;
    CCanvas canvas;
    model.setCanvas(&canvas);
    fx.panel.setContextObject(&model);
    WWidget *pLeft = PanelFixture::widget(fx.control(QStringLiteral("A"), QStringLiteral("Slider")),
                                          QStringLiteral("slider"),
                                          {{QStringLiteral("x"), QStringLiteral("40")},
                                           {QStringLiteral("width"), QStringLiteral("100")},
                                           {QStringLiteral("height"), QStringLiteral("20")}});
    WWidget *pRight = PanelFixture::widget(fx.control(QStringLiteral("B"), QStringLiteral("Slider")),
                                           QStringLiteral("slider"),
                                           {{QStringLiteral("x"), QStringLiteral("240")},
                                            {QStringLiteral("width"), QStringLiteral("100")},
                                            {QStringLiteral("height"), QStringLiteral("20")}});
    fx.panel.setPanelType(panelType);

    fx.panel.centerHorizontally(fx.panel.type(), canvasWidth);
    QCOMPARE(pLeft->geometry().x(), left);
    QCOMPARE(pRight->geometry().x(), left + 200.0);
}

// In the minimum-size row, content 400 tall on a canvas of 100 gives a factor of 0.25. The widths
// of 20 would become 5 but stay at 15, and the lower control, now 15 tall at y 95, rises to 85 so
// it ends on the canvas.
void TestCComposite::fitPlacesKeepTheArrangement_data()
{
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QList<QRectF>>("placed");
    QTest::addColumn<QSizeF>("canvas");
    QTest::addColumn<QList<QRectF>>("fitted");
    QTest::addColumn<bool>("bounds"); // the first control's widget marks the panel's extent
    const QStringList two{QStringLiteral("Slider"), QStringLiteral("Button")};
    const QList<QRectF> inside{QRectF(10, 10, 50, 50), QRectF(100, 100, 50, 50)};
    // Both controls already lie within 200 by 200, so neither is touched.
    QTest::newRow("on the canvas, left") << two << inside << QSizeF(200, 200) << inside << false;
    // The content ends at y 300 on a canvas 280 tall, so both move up by 20: 250 → 230 and 200 →
    // 180.
    QTest::newRow("partly below, moved up together")
        << two << QList<QRectF>{QRectF(10, 250, 50, 50), QRectF(100, 200, 50, 50)} << QSizeF(400, 280)
        << QList<QRectF>{QRectF(10, 230, 50, 50), QRectF(100, 180, 50, 50)} << false;
    // The right edge at 650 is 250 past 400, so both move left by 250.
    QTest::newRow("wholly off the right, moved left together")
        << two << QList<QRectF>{QRectF(500, 10, 50, 50), QRectF(600, 10, 50, 50)} << QSizeF(400, 280)
        << QList<QRectF>{QRectF(250, 10, 50, 50), QRectF(350, 10, 50, 50)} << false;
    // The left edge at -30 moves to 0, taking the other control from 40 to 70.
    QTest::newRow("partly off the left, moved right together")
        << two << QList<QRectF>{QRectF(-30, 10, 50, 50), QRectF(40, 10, 50, 50)} << QSizeF(400, 280)
        << QList<QRectF>{QRectF(0, 10, 50, 50), QRectF(70, 10, 50, 50)} << false;
    // Content 400 tall on a canvas 200 tall is scaled by 0.5 about the top left: (120, 0, 40, 40)
    // becomes (60, 0, 20, 20).
    QTest::newRow("taller than the canvas, scaled down")
        << two << QList<QRectF>{QRectF(0, 0, 100, 400), QRectF(120, 0, 40, 40)} << QSizeF(300, 200)
        << QList<QRectF>{QRectF(0, 0, 50, 200), QRectF(60, 0, 20, 20)} << false;
    // The factor is 200 / 300. Edges are rounded to whole pixels: x 110 → 73.3 → 73, right edge
    // 160 → 106.7 → 107, so the width is 34. Height 50 → 33.3 → 33, and 100 → 66.7 → 67.
    QTest::newRow("scaled edges on whole pixels")
        << two << QList<QRectF>{QRectF(0, 0, 100, 300), QRectF(110, 0, 50, 50)} << QSizeF(400, 200)
        << QList<QRectF>{QRectF(0, 0, 67, 200), QRectF(73, 0, 34, 33)} << false;
    // A width of 600 on 300 gives 0.5 about the top left (20, 20): 300 by 50. Its right edge at
    // 320 then moves left by 20, to x 0.
    QTest::newRow("one control larger than the canvas")
        << QStringList{QStringLiteral("Frame")} << QList<QRectF>{QRectF(20, 20, 600, 100)} << QSizeF(300, 200)
        << QList<QRectF>{QRectF(0, 20, 300, 50)} << false;
    // The lower one cannot shrink below its minimum: it alone moves up to fit.
    QTest::newRow("minimum size kept")
        << two << QList<QRectF>{QRectF(0, 0, 20, 400), QRectF(40, 380, 20, 20)} << QSizeF(300, 100)
        << QList<QRectF>{QRectF(0, 0, 15, 100), QRectF(10, 85, 15, 15)} << false;
    // With a bounds widget marking the panel's extent, the fit leaves both controls where they
    // are.
    QTest::newRow("a panel drawn to its bounds, scaled by its own rule")
        << QStringList{QStringLiteral("Frame"), QStringLiteral("Button")}
        << QList<QRectF>{QRectF(0, 0, 300, 300), QRectF(10, 300, 50, 50)} << QSizeF(400, 280)
        << QList<QRectF>{QRectF(0, 0, 300, 300), QRectF(10, 300, 50, 50)} << true;
    // Its sides follow the panel; its place down it and its height go with the rest.
    QTest::newRow("room combination above, scaled down the panel with the rest")
        << QStringList{QStringLiteral("ComboSelector"), QStringLiteral("Button")}
        << QList<QRectF>{QRectF(0, 0, 600, 40), QRectF(10, 300, 50, 50)} << QSizeF(400, 280)
        << QList<QRectF>{QRectF(0, 0, 600, 32), QRectF(10, 240, 40, 40)} << false;
    // In the row above this one, content 350 tall on 280 is scaled by 0.8: the combo's height 40 →
    // 32, and the button's y 300 → 240 and size 50 → 40, while the combo keeps its panel-wide 600.
    // In this row the content ends at 340, so both move up by 60.
    QTest::newRow("room combination below, moved up with the rest")
        << QStringList{QStringLiteral("Button"), QStringLiteral("ComboSelector")}
        << QList<QRectF>{QRectF(10, 100, 50, 50), QRectF(0, 300, 600, 40)} << QSizeF(400, 280)
        << QList<QRectF>{QRectF(10, 40, 50, 50), QRectF(0, 240, 600, 40)} << false;
    // Alone and below the canvas, the combo moves up until its bottom reaches 280.
    QTest::newRow("room combination alone, below the canvas")
        << QStringList{QStringLiteral("ActiveRoomCombo")} << QList<QRectF>{QRectF(5, 400, 390, 40)} << QSizeF(400, 280)
        << QList<QRectF>{QRectF(5, 240, 390, 40)} << false;
}

// The panel's controls fitted onto a canvas as one arrangement: moved
// together by the least offset, or scaled down about their top left when
// they cannot fit otherwise; what lies on the canvas stays.
void TestCComposite::fitPlacesKeepTheArrangement()
{
    QFETCH(QStringList, types);
    QFETCH(QList<QRectF>, placed);
    QFETCH(QSizeF, canvas);
    QFETCH(QList<QRectF>, fitted);
    QFETCH(bool, bounds);
    PanelFixture fx;
    QList<CControl *> controls;
    for (int i = 0; i < placed.size(); ++i) {
        const QRectF &rect = placed.at(i);
        controls << fx.control(QString::number(i), types.at(i));
        PanelFixture::widgetAt(controls.last(), bounds && i == 0 ? QStringLiteral("bounds") : QStringLiteral("slider"),
                               rect);
        QCOMPARE(controls.last()->bounds(), rect);
    }
    // Only controls whose rectangle changes get a place, and those whose size changes count as
    // made smaller.
    int changing = 0;
    int resizing = 0;
    for (int i = 0; i < placed.size(); ++i) {
        changing += placed.at(i) != fitted.at(i) ? 1 : 0;
        resizing += placed.at(i).size() != fitted.at(i).size() ? 1 : 0;
    }

    const QList<CControl::CanvasPlace> places = fx.panel.fitPlaces(canvas);
    const auto resized = [&places] {
        return int(std::count_if(places.cbegin(), places.cend(),
                                 [](const CControl::CanvasPlace &place) { return place.resized; }));
    };
    QCOMPARE(int(places.size()), changing);
    QCOMPARE(resized(), resizing);
    // takePlaces moves the controls to their places and returns how many were made smaller.
    QCOMPARE(CControl::takePlaces(places), resizing);
    // Read once the controls stand there, the places still say which were made smaller.
    QCOMPARE(resized(), resizing);
    for (int i = 0; i < placed.size(); ++i)
        QCOMPARE(controls.at(i)->bounds(), fitted.at(i));
    // The fitted arrangement already lies on the canvas, so a second fit finds nothing to change.
    QVERIFY(fx.panel.fitPlaces(canvas).isEmpty());
}

void TestCComposite::fitPlacesStartFromWhereControlsStood_data()
{
    QTest::addColumn<QList<QRectF>>("stood"); // before the canvas changed
    QTest::addColumn<QList<QRectF>>("placed"); // now, the spanning one narrowed with its panel
    QTest::addColumn<int>("changed");
    QTest::addColumn<int>("resized");
    const QRectF button(10, 100, 50, 50);
    // Standing at y 300 with bottom 340 on 280, both move up by 60. The combo counts as made
    // smaller because it stood 600 wide before and is 400 now.
    QTest::newRow("narrowed, and moved up with the rest")
        << QList<QRectF>{button, QRectF(0, 300, 600, 40)} << QList<QRectF>{button, QRectF(0, 300, 400, 40)} << 2 << 1;
    // Everything now lies on the canvas, so no places come back, even though the combo was
    // narrowed.
    QTest::newRow("narrowed, the rest on the canvas")
        << QList<QRectF>{button, QRectF(0, 200, 600, 40)} << QList<QRectF>{button, QRectF(0, 200, 400, 40)} << 0 << 0;
    // The combo stood at 400 wide before, so moving it up does not count as making it smaller.
    QTest::newRow("as it stood, moved up with the rest")
        << QList<QRectF>{button, QRectF(0, 300, 400, 40)} << QList<QRectF>{button, QRectF(0, 300, 400, 40)} << 2 << 0;
}

// A canvas change narrows a control spanning the panel at once: the fit
// gives it a place, counted as made smaller, from where it stood before,
// when it fits the panel's controls onto the canvas at all.
void TestCComposite::fitPlacesStartFromWhereControlsStood()
{
    QFETCH(QList<QRectF>, stood);
    QFETCH(QList<QRectF>, placed);
    QFETCH(int, changed);
    QFETCH(int, resized);
    PanelFixture fx;
    const QStringList types{QStringLiteral("Button"), QStringLiteral("ComboSelector")};
    // Maps each control to the rectangle it had before the canvas changed. fitPlaces compares with
    // this rather than with where the control stands now.
    CControl::Arrangement before;
    for (int i = 0; i < placed.size(); ++i) {
        CControl *pControl = fx.control(QString::number(i), types.at(i));
        PanelFixture::widgetAt(pControl, QStringLiteral("slider"), placed.at(i));
        before.insert(pControl, stood.at(i));
    }

    const QList<CControl::CanvasPlace> places = fx.panel.fitPlaces(QSizeF(400, 280), before);

    QCOMPARE(int(places.size()), changed);
    QCOMPARE(int(std::count_if(places.cbegin(), places.cend(),
                               [](const CControl::CanvasPlace &place) { return place.resized; })),
             resized);
}

void TestCComposite::titleOfASingleChild()
{
    PanelFixture fx;
    FakeNode &node = *fx.node(QStringLiteral("Mixer 2"));
    CControl *pA = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"), &node);
    // A single child titles the panel with its type. Once the control has a widget, the node's
    // name follows after " : ".
    QCOMPARE(fx.panel.title(), QStringLiteral("Slider"));
    PanelFixture::widget(pA, QStringLiteral("slider"), {{QStringLiteral("x"), QStringLiteral("0")}});
    QCOMPARE(fx.panel.title(), QStringLiteral("Slider : Mixer 2"));
    fx.control(QStringLiteral("Mute"), QStringLiteral("Button"));
    // With two children there is no title.
    QCOMPARE(fx.panel.title(), QString());
    // A panel offers no properties dialog.
    QVERIFY(!fx.panel.createPropertiesDialog(nullptr));
    QCOMPARE(CComposite().title(), QString());
}

void TestCComposite::treeItems()
{
    Document doc;
    doc.panel(0, 0)->setPanelType(QStringLiteral("complete"));
    doc.panel(0, 1)->setPanelType(QStringLiteral("template"));
    doc.panel(1, 0)->setPanelType(QStringLiteral("custom"));
    QStandardItemModel items;
    doc.root.buildTreeItems(items.invisibleRootItem());
    QCOMPARE(items.rowCount(), 2);
    QStandardItem *pScene = items.item(0);
    QCOMPARE(pScene->text(), QStringLiteral("Lobby"));
    QCOMPARE(int(pScene->flags()), 0x31);
    // Each item keeps a pointer to its composite under Qt::UserRole + 1, stored as a 64-bit
    // number.
    QCOMPARE(pScene->data(Qt::UserRole + 1).value<quint64>(), quint64(quintptr(doc.scene(0))));
    QCOMPARE(pScene->rowCount(), 2);
    QStandardItem *pPanel = pScene->child(1);
    QCOMPARE(pPanel->text(), QStringLiteral("Mics"));
    // Panel items carry a different flag set from scene items.
    QCOMPARE(int(pPanel->flags()), 0x1035);
    QCOMPARE(pPanel->rowCount(), 0); // plain controls add nothing
    // treeIndex returns the model index of the item built for that composite.
    QCOMPARE(doc.panel(0, 1)->treeIndex(), pPanel->index());

    // Every tree icon is a built-in image.
    const QList<CComposite *> composites = {doc.scene(0), doc.panel(0, 0), doc.panel(0, 1), doc.panel(1, 0)};
    for (const CComposite *pComposite : composites) {
        QVERIFY(!pComposite->treeIcon().isEmpty());
        // The icon paths are files that QFile can open, such as the application's built-in
        // resources.
        QVERIFY2(QFile::exists(pComposite->treeIcon()), qPrintable(pComposite->treeIcon()));
    }
    // A panel with no type, and the root, have no icon.
    QCOMPARE(doc.panel(1, 1)->treeIcon(), QString());
    QCOMPARE(doc.root.treeIcon(), QString());
}

void TestCComposite::writeXml()
{
    Document doc;
    doc.panel(0, 0)->setPanelType(QStringLiteral("custom"));
    QByteArray bytes;
    XmlWriter writer;
    writer.setByteArray(&bytes);
    // UTF-8 is set so that the bytes can be decoded with QString::fromUtf8.
    writer.setEncoding(XmlEncodingUtf8);
    QVERIFY(doc.root.writeXml(&writer));
    writer.flush();
    const QString xml = QString::fromUtf8(bytes);
    QVERIFY2(xml.startsWith(QStringLiteral("<Scenes>\n\t<Scene name=\"Lobby\">\n\t\t<Panels>\n"
                                           "\t\t\t<Panel name=\"Home\" type=\"custom\">\n\t\t\t\t<Controls>\n"
                                           "\t\t\t\t\t<Control name=\"Lobby Home\" type=\"Button\">\n")),
             qPrintable(xml));
    // An untyped panel still writes its type attribute, empty.
    QVERIFY(xml.contains(QStringLiteral("<Panel name=\"Mics\" type=\"\">")));
    QVERIFY(xml.endsWith(QStringLiteral("\t</Scene>\n</Scenes>\n")));
    QCOMPARE(xml.count(QStringLiteral("<Control ")), 4);
    // Unlike the canvas, the composite reports success without a writer.
    QVERIFY(doc.root.writeXml(nullptr));
}

VVB_TEST_MAIN(TestCComposite)
#include "tst_ccomposite.moc"
