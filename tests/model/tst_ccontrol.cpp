/*
 * Tests CControl, the element a panel holds, using a PanelFixture that builds panels, fake nodes,
 * controls and widgets. The tests cover how controls share, hand on and release transforms, and
 * how a node's removal detaches its control. They also cover how widget links and ids resolve,
 * when state is polled through a node's protocol, how a control writes XML and saves or loads its
 * size in settings, and how canvas rules bring controls into view. Before each test, init runs
 * deferred deletes, requires the transform factory's list to be empty and clears the stored
 * layout, so a use leaked by one test fails the next.
 */
#include "model/PanelFixture.h"

#include "model/MModel.h"
#include "support/FakeNodes.h"
#include "support/RecordingProtocol.h"
#include "support/TestMain.h"
#include "transforms/TTransform.h"
#include "transforms/TTransformFactory.h"
#include "xml/XmlWriter.h"

#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <utility>

namespace {

QSettings layoutSettings()
{
    // Each call builds a fresh QSettings on the same organization and application names, so tests
    // read, check and clear the Layout/ keys that saveLayout writes and loadLayout reads.
    return QSettings(QStringLiteral("Harlo"), QStringLiteral("Velmora Viviza builder 3.0"));
}

// Names of the opening tags, in order.
QStringList elementNames(const QByteArray &xml)
{
    QStringList names;
    // Only letters may follow '<', so closing tags, an XML declaration and processing instructions
    // never match; for "<a><b/></a>" the list is a, b.
    const QRegularExpression tag(QStringLiteral("<([A-Za-z]+)"));
    auto it = tag.globalMatch(QString::fromUtf8(xml));
    while (it.hasNext())
        names.append(it.next().captured(1));
    return names;
}

QByteArray writeControl(CControl *pControl)
{
    // Serialises one control to UTF-8 bytes so tests can search the text; flush is called before
    // the bytes are returned.
    QByteArray bytes;
    XmlWriter writer;
    writer.setByteArray(&bytes);
    writer.setEncoding(XmlEncodingUtf8);
    pControl->writeXml(&writer);
    writer.flush();
    return bytes;
}

} // namespace

// QTest runs each private slot as a test function in declaration order; a slot with a _data twin
// runs once per row the twin adds, and init runs before every one.
class TestCControl : public QObject
{
    Q_OBJECT

private slots:
    void init();

    // transform sharing
    void sameNodeNameAndTypeShareOneTransform();
    void differentTypeOrNameGetsItsOwnTransform();
    void nodeWithOwnCountsGetsItsOwnTransform();
    void emptyTransformNameBindsNothing();
    void cutThenDestroyKeepsTheSharedTransform();
    void releaseRepointsAttributesToASurvivor();
    void everyUserStaysFindable();
    void lastUserGoneDeletesTheTransform();
    void removeAndAddRestoresTheUseCount();
    void aControlCountsOnce();
    void linkTransformFollowsTheLinkAttribute();

    // node removal and ownership
    void removingNodeForgetsTheNodeFirst();
    void nodeOutsideTheTreeIsOwned();

    // links between widgets
    void widgetLinks_data();
    void widgetLinks();
    void widgetIdNamesTheHeldControl();

    // polling
    void requestState_data();
    void requestState();
    void initializeBindsWidgets();

    // reading, writing and layout
    void createPrototypeWithoutFactoryFails();
    void writeXmlOrder();
    void nonFiniteGeometryReadsAsZero();
    void saveLayoutDividesByScale();
    void loadLayout_data();
    void loadLayout();
    void layoutLockStoresNothing();
    void fitToRectKeepsMinimumSize();

    // element rules
    void findByPathOnAControl();
    void centerHorizontally();
    void cornerInReach_data();
    void cornerInReach();
    void cornerInReachLeavesHeldAndCanvaslessControls();
    void aControlOnTheCanvasIsInReach();
    void canvasRulesSideBySide_data();
    void canvasRulesSideBySide();
    void modeSignals();
    void markProcessorInUse();
    void setKind();
    void titleComesFromTheNode();
};

void TestCControl::init()
{
    // Deferred deletions left by the previous test run first, so their transforms are gone before
    // the factory's list is required to be empty.
    PanelFixture::flushDeletes();
    QVERIFY(TTransformFactory().transforms().isEmpty());
    // Clearing the store keeps a size saved by one test from feeding loadLayout in another.
    layoutSettings().clear();
}

// ---------------------------------------------------------------- transform sharing

void TestCControl::sameNodeNameAndTypeShareOneTransform()
{
    // Two controls with the same name and type on one node get one transform after panel
    // initialize, with use count 2, and the panel counts both as bound.
    PanelFixture fx;
    FakeNode &node = *fx.node();
    CControl *pA = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"), &node);
    CControl *pB = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"), &node);
    fx.panel.initialize();
    QVERIFY(pA->transform());
    QCOMPARE(pB->transform(), pA->transform());
    QCOMPARE(pA->transform()->useCount(), 2);
    QCOMPARE(fx.panel.boundCount(), 2);
    // Unbound controls match each other too.
    CControl *pC = fx.control(QStringLiteral("Mute"), QStringLiteral("Button"));
    CControl *pD = fx.control(QStringLiteral("Mute"), QStringLiteral("Button"));
    // Controls without a node are initialized one at a time here; they still share a transform
    // with each other, but not with the node-bound pair above.
    pC->initialize();
    pD->initialize();
    QCOMPARE(pD->transform(), pC->transform());
    QVERIFY(pC->transform() != pA->transform());
}

void TestCControl::differentTypeOrNameGetsItsOwnTransform()
{
    // Matching is case sensitive ("gain" differs from "Gain"); a different type, or the same name
    // and type on another node, also yields its own transform, so pA's count stays at 1.
    PanelFixture fx;
    FakeNode &node = *fx.node();
    CControl *pA = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"), &node);
    CControl *pB = fx.control(QStringLiteral("Gain"), QStringLiteral("LevelButton"), &node);
    CControl *pC = fx.control(QStringLiteral("gain"), QStringLiteral("Slider"), &node);
    FakeNode &other = *fx.node();
    CControl *pD = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"), &other);
    fx.panel.initialize();
    QVERIFY(pA->transform() && pB->transform() && pC->transform() && pD->transform());
    QVERIFY(pB->transform() != pA->transform());
    QVERIFY(pC->transform() != pA->transform());
    QVERIFY(pD->transform() != pA->transform());
    QCOMPARE(pA->transform()->useCount(), 1);
}

void TestCControl::nodeWithOwnCountsGetsItsOwnTransform()
{
    PanelFixture fx;
    FakeNode &node = *fx.node();
    // With the node's hasCounts property set to 1, sharing stops: two controls with equal name and
    // type on that node get distinct transforms.
    node.setProperty(QStringLiteral("hasCounts"), QStringLiteral("1"));
    CControl *pA = fx.control(QStringLiteral("Channel"), QStringLiteral("Button"), &node);
    CControl *pB = fx.control(QStringLiteral("Channel"), QStringLiteral("Button"), &node);
    fx.panel.initialize();
    QVERIFY(pA->transform() && pB->transform());
    QVERIFY(pA->transform() != pB->transform());
}

void TestCControl::emptyTransformNameBindsNothing()
{
    PanelFixture fx;
    RecordingProtocol protocol;
    FakeNode &node = *fx.node();
    node.setProtocol(&protocol);
    // The fourth argument of fx.control is the transform name; an empty one and one the factory
    // does not know both leave the control with no transform.
    CControl *pLabel = fx.control(QStringLiteral("Title"), QStringLiteral("Label"), &node, QString());
    CControl *pUnknown = fx.control(QStringLiteral("X"), QStringLiteral("Slider"), &node,
                                    QStringLiteral("noSuchTransform"));
    fx.panel.initialize();
    QVERIFY(!pLabel->transform());
    QVERIFY(!pUnknown->transform());
    QCOMPARE(fx.panel.boundCount(), 0);
    // requestState still returns true without a transform, but nothing reaches the node's
    // protocol.
    QVERIFY(pLabel->requestState());
    QVERIFY(protocol.requestedValues().isEmpty());
}

// A cut releases the control's use; destroying it afterwards must not release
// it again and so free the transform that another control still uses.
void TestCControl::cutThenDestroyKeepsTheSharedTransform()
{
    PanelFixture fx;
    FakeNode &node = *fx.node();
    CControl *pA = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"), &node);
    CControl *pB = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"), &node);
    fx.panel.initialize();
    // QPointer becomes null when the transform is deleted, which is how the test observes whether
    // it survived.
    QPointer<TTransform> pShared = pA->transform();
    QCOMPARE(pShared->useCount(), 2);

    // removeChild with false takes the control off the panel without deleting it; this cut drops
    // the use count from 2 to 1 and clears holdsTransformUse.
    fx.panel.removeChild(pA, false);
    QCOMPARE(pShared->useCount(), 1);
    QVERIFY(!pA->holdsTransformUse());
    // After the deferred deletes, the shared transform must still exist at count 1 and stay live
    // for pB, since pA had already released its use.
    delete pA;
    PanelFixture::flushDeletes();
    QVERIFY(pShared);
    QCOMPARE(pShared->useCount(), 1);
    QCOMPARE(pB->transform(), pShared.data());
    QVERIFY(pShared->isLive());

    // With true, removeChild deletes pB; as pB is the last user, the transform goes once deferred
    // deletes run.
    fx.panel.removeChild(pB, true);
    PanelFixture::flushDeletes();
    QVERIFY(!pShared);
}

// The transform reads the attributes of the control that attached last; when
// that control goes, a surviving user takes its place.
void TestCControl::releaseRepointsAttributesToASurvivor()
{
    PanelFixture fx;
    FakeNode &node = *fx.node();
    CControl *pA = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"), &node);
    CControl *pB = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"), &node);
    fx.panel.initialize();
    TTransform *pShared = pA->transform();
    // After initialize, the transform reads pB's attributes because pB attached last.
    QCOMPARE(pShared->attributes(), &pB->attributes());

    // Deleting pB hands the attribute source back to pA, while the transform keeps its node.
    fx.panel.removeChild(pB, true);
    PanelFixture::flushDeletes();
    QCOMPARE(pShared->attributes(), &pA->attributes());
    QCOMPARE(pShared->node(), &node);

    // A control that is only taken off its panel hands the transform on too.
    CControl *pC = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"), &node);
    // Initializing pC on its own attaches it to the same transform and makes it the last attached,
    // so the transform reads pC's attributes.
    pC->initialize();
    QCOMPARE(pShared->attributes(), &pC->attributes());
    fx.panel.removeChild(pC, false);
    QCOMPARE(pShared->attributes(), &pA->attributes());
    // pC is off the panel and has released its use, so it is deleted directly.
    delete pC;
}

// The creator goes first; the remaining user is still found by a new control.
void TestCControl::everyUserStaysFindable()
{
    PanelFixture fx;
    FakeNode &node = *fx.node();
    CControl *pA = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"), &node);
    CControl *pB = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"), &node);
    fx.panel.initialize();
    QPointer<TTransform> pShared = pA->transform();
    // Deleting the creator pA leaves pB as the factory's only listed user; a new control with the
    // same name, type and node must still find the transform through pB, raising the count back to
    // 2.
    fx.panel.removeChild(pA, true);
    PanelFixture::flushDeletes();
    QVERIFY(pShared);
    QCOMPARE(TTransformFactory().transforms(), QList<CControl *>{pB});

    CControl *pC = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"), &node);
    pC->initialize();
    QCOMPARE(pC->transform(), pShared.data());
    QCOMPARE(pShared->useCount(), 2);
}

void TestCControl::lastUserGoneDeletesTheTransform()
{
    PanelFixture fx;
    CControl *pA = fx.control(QStringLiteral("Gain"));
    // A control with no node, initialized alone, still gets a transform of its own.
    pA->initialize();
    QPointer<TTransform> pTransform = pA->transform();
    QVERIFY(pTransform);
    fx.panel.removeChild(pA, true);
    QVERIFY(pTransform); // deferred
    PanelFixture::flushDeletes();
    QVERIFY(!pTransform);
    QVERIFY(TTransformFactory().transforms().isEmpty());

    // Cleared controls let go at once; the deletion is deferred.
    CControl *pB = fx.control(QStringLiteral("Gain"));
    pB->initialize();
    pTransform = pB->transform();
    // The factory list is checked right after clear and before flushDeletes, while the transform
    // object waits for the deferred delete.
    fx.panel.clear();
    QVERIFY(TTransformFactory().transforms().isEmpty());
    PanelFixture::flushDeletes();
    QVERIFY(!pTransform);
}

void TestCControl::removeAndAddRestoresTheUseCount()
{
    PanelFixture fx;
    FakeNode &node = *fx.node();
    CControl *pA = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"), &node);
    CControl *pB = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"), &node);
    fx.panel.initialize();
    TTransform *pShared = pA->transform();
    // Three rounds of cut and re-add show that each removal drops one use and each addChild
    // restores it, so the count cycles 2, 1, 2 without drift.
    for (int round = 0; round < 3; ++round) {
        fx.panel.removeChild(pA, false);
        QCOMPARE(pShared->useCount(), 1);
        fx.panel.addChild(pA);
        QCOMPARE(pShared->useCount(), 2);
    }
    // Both off the panel: the transform rests, the controls keep it.
    fx.panel.removeChild(pA, false);
    fx.panel.removeChild(pB, false);
    // At count 0 the transform is not live, yet it is not deleted, because both controls still
    // point at it.
    QCOMPARE(pShared->useCount(), 0);
    QVERIFY(!pShared->isLive());
    QCOMPARE(pA->transform(), pShared);
    // Re-adding pB makes the transform live again at count 1.
    fx.panel.addChild(pB);
    QCOMPARE(pShared->useCount(), 1);
    QVERIFY(pShared->isLive());
    // pA holds no use, so deleting it leaves pB's transform in place.
    delete pA;
    PanelFixture::flushDeletes();
    QCOMPARE(pB->transform(), pShared);
}

void TestCControl::aControlCountsOnce()
{
    PanelFixture fx;
    CControl *pA = fx.control(QStringLiteral("Gain"));
    pA->initialize();
    // initialize already took the control's use, so an explicit addTransformUse followed by
    // attachTransform keeps the count at 1: each control is counted at most once.
    pA->addTransformUse();
    pA->attachTransform();
    QCOMPARE(pA->transform()->useCount(), 1);
    // The second detach finds no use held and leaves the count at 0 instead of lowering it again.
    pA->detachTransform();
    pA->detachTransform();
    QCOMPARE(pA->transform()->useCount(), 0);
    // Two adds after the detach raise the count only to 1.
    pA->addTransformUse();
    pA->addTransformUse();
    QCOMPARE(pA->transform()->useCount(), 1);
}

// Phase 0 makes a transform follow the transform of the element named by its
// "link" attribute; phase 1 points that one at the head of the chain.
void TestCControl::linkTransformFollowsTheLinkAttribute()
{
    PanelFixture fx;
    CControl *pFader = fx.control(QStringLiteral("Level"), QStringLiteral("Slider"));
    CControl *pText = fx.control(QStringLiteral("Text"), QStringLiteral("TextEdit"), nullptr, QStringLiteral("text"));
    CControl *pPlain = fx.control(QStringLiteral("Plain"), QStringLiteral("Slider"), nullptr, QString());
    // The link attribute, in the list group, holds the text control's id as an unsigned decimal,
    // naming pText as the element whose transform pFader's should follow.
    pFader->setAttribute(QStringLiteral("list"), QStringLiteral("link"), QString::number(quint32(pText->id())));
    fx.panel.initialize();
    fx.panel.linkTransform(0);
    fx.panel.linkTransform(1);
    // After both phases, pFader's transform points on to pText's, pText's head is pFader's, and
    // the chain ends at pText.
    QCOMPARE(pFader->transform()->next(), pText->transform());
    QCOMPARE(pText->transform()->head(), pFader->transform());
    QVERIFY(!pText->transform()->next());
    pPlain->linkTransform(0); // no transform: nothing happens
}

// ---------------------------------------------------------------- node removal and ownership

// A purge emits removingNode and deletes the node right after: the control
// must have forgotten it before it is removed and destroyed.
void TestCControl::removingNodeForgetsTheNodeFirst()
{
    PanelFixture fx;
    FakeProcessor processor;
    auto *pNode = new FakeNode(QStringLiteral("Blocks"), QStringLiteral("Gain 1"));
    processor.addNode(pNode);
    QVERIFY(pNode->parentNode());
    CControl *pControl = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"), pNode);
    // The control is given a widget before initialize, so the purge removes a control that has
    // widgets.
    PanelFixture::widget(pControl, QStringLiteral("slider"), {{QStringLiteral("x"), QStringLiteral("1")}});
    pControl->initialize();
    QPointer<CControl> pWatched = pControl;
    TTransform *pTransform = pControl->transform();
    bool checked = false;
    // The slot runs while removingNode is emitted, before the node is deleted. At that moment the
    // control must still exist but hold no node, and its transform must hold no node either.
    connect(pNode, &HNode::removingNode, this, [&](HNode *) {
        checked = true;
        QVERIFY(pWatched);
        QVERIFY(!pWatched->node());
        QVERIFY(!pTransform->node());
    });
    // ignoreMessage makes the test fail unless the purge logs exactly this debug line.
    QTest::ignoreMessage(QtDebugMsg, "CControl: Removing control for node Gain");
    processor.purgeRemovable();
    QVERIFY(checked);
    // The purge empties the processor and the panel, but the control object itself goes only with
    // the deferred deletes.
    QCOMPARE(processor.childCount(), 0);
    QCOMPARE(fx.panel.childCount(), 0);
    PanelFixture::flushDeletes();
    QVERIFY(!pWatched);
}

void TestCControl::nodeOutsideTheTreeIsOwned()
{
    // A node with no parent in a processor tree is deleted along with a control that was set on
    // it, while a node added to the processor outlives its control; the QPointers show which
    // survived.
    QPointer<FakeNode> pLoose = new FakeNode;
    FakeProcessor processor;
    QPointer<FakeNode> pInTree = new FakeNode;
    processor.addNode(pInTree);
    {
        CControl loose;
        loose.setNode(pLoose);
        CControl inTree;
        inTree.setNode(pInTree);
    }
    QVERIFY(!pLoose);
    QVERIFY(pInTree);
}

// ---------------------------------------------------------------- links

void TestCControl::widgetLinks_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("expected"); // object name of the linked widget, empty for none

    // Each value is the link attribute of the widget with id 5, and a row expects the object name
    // of the widget it finds. The own widget has id 32767 in the same control; the sibling has id
    // 32769 in another control. Its own id 5, or 99 which no widget has, links nothing.
    QTest::newRow("0 links nothing") << QStringLiteral("0") << QString();
    QTest::newRow("0x7FFF looks in its own control") << QStringLiteral("32767") << QStringLiteral("own");
    QTest::newRow("0x8000 links nothing") << QStringLiteral("32768") << QString();
    QTest::newRow("0x8001 looks under the parent") << QStringLiteral("32769") << QStringLiteral("sibling");
    QTest::newRow("itself") << QStringLiteral("5") << QString();
    QTest::newRow("missing") << QStringLiteral("99") << QString();
}

void TestCControl::widgetLinks()
{
    QFETCH(QString, link);
    QFETCH(QString, expected);
    PanelFixture fx;
    CControl *pControl = fx.control(QStringLiteral("Fader"), QStringLiteral("Slider"), nullptr, QString());
    // A widget with id 0 comes first: link 0 must not find it.
    WWidget *pPlain = PanelFixture::widget(pControl, QStringLiteral("frame"), {{QStringLiteral("x"), QStringLiteral("0")}});
    pPlain->setObjectName(QStringLiteral("plain"));
    WWidget *pLinking = PanelFixture::widget(pControl, QStringLiteral("slider"),
                                             {{QStringLiteral("id"), QStringLiteral("5")},
                                              {QStringLiteral("link"), link}});
    WWidget *pOwn = PanelFixture::widget(pControl, QStringLiteral("textedit"), {{QStringLiteral("id"), QStringLiteral("32767")}});
    pOwn->setObjectName(QStringLiteral("own"));
    CControl *pOther = fx.control(QStringLiteral("Other"), QStringLiteral("Slider"), nullptr, QString());
    WWidget *pSibling = PanelFixture::widget(pOther, QStringLiteral("slider"), {{QStringLiteral("id"), QStringLiteral("32769")}});
    pSibling->setObjectName(QStringLiteral("sibling"));

    fx.panel.initialize();
    // Links are resolved during panel initialize; the frame, which has no link attribute, stays
    // unlinked.
    const WWidget *pLinked = pLinking->linkedWidget();
    QCOMPARE(pLinked ? pLinked->objectName() : QString(), expected);
    QVERIFY(!pPlain->linkedWidget());
}

void TestCControl::widgetIdNamesTheHeldControl()
{
    PanelFixture fx;
    CControl *pHeld = fx.control(QStringLiteral("Held"));
    CControl *pSite = fx.control(QStringLiteral("Site"), QStringLiteral("DropSite"), nullptr, QString());
    // The drop site's widget takes the held control's id as its id attribute, so its widgetId is
    // nonzero.
    WWidget *pWidget = PanelFixture::widget(pSite, QStringLiteral("dropsite"),
                                            {{QStringLiteral("id"), QString::number(quint32(pHeld->id()))}});
    QVERIFY(pWidget->widgetId() != 0);
    // The base widget ignores a child control; the lookup must simply not fail.
    fx.panel.initialize();
    // findById returns the control carrying that id, and id 0 finds none.
    QCOMPARE(fx.panel.findById(pHeld->id()), pHeld);
    QVERIFY(!fx.panel.findById(0));
}

// ---------------------------------------------------------------- polling

void TestCControl::requestState_data()
{
    QTest::addColumn<bool>("withProtocol");
    QTest::addColumn<QString>("transform");
    QTest::addColumn<QString>("doNotPoll");
    QTest::addColumn<int>("expected");

    // A row gives whether the node has a protocol, the transform name, the doNotPoll attribute and
    // the number of values the first requestState sends. Only a bound transform with a protocol
    // and doNotPoll 0 sends one.
    QTest::newRow("requested") << true << QStringLiteral("bin8") << QStringLiteral("0") << 1;
    QTest::newRow("doNotPoll") << true << QStringLiteral("bin8") << QStringLiteral("1") << 0;
    QTest::newRow("no transform") << true << QString() << QStringLiteral("0") << 0;
    QTest::newRow("no protocol") << false << QStringLiteral("bin8") << QStringLiteral("0") << 0;
}

void TestCControl::requestState()
{
    QFETCH(bool, withProtocol);
    QFETCH(QString, transform);
    QFETCH(QString, doNotPoll);
    QFETCH(int, expected);
    PanelFixture fx;
    RecordingProtocol protocol;
    FakeNode &node = *fx.node();
    if (withProtocol)
        node.setProtocol(&protocol);
    CControl *pControl = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"), &node, transform);
    pControl->setAttribute(QStringLiteral("list"), QStringLiteral("doNotPoll"), doNotPoll);
    // Only attachTransform is used, without panel initialize, so every request counted comes from
    // the explicit requestState calls.
    pControl->attachTransform();
    // requestState returns true in every row, including those that send nothing.
    QVERIFY(pControl->requestState());
    QCOMPARE(protocol.requestedValues().size(), expected);
    if (expected == 0)
        return;
    QCOMPARE(protocol.requestedValues().first(), pControl->transform());
    // The poll divider decides when the next request is due.
    pControl->transform()->setPollDivider(3);
    // With divider 3, six more calls add two requests, one every third call, so the total goes
    // from 1 to 3.
    for (int i = 0; i < 6; ++i)
        pControl->requestState();
    QCOMPARE(protocol.requestedValues().size(), 3);
}

void TestCControl::initializeBindsWidgets()
{
    PanelFixture fx;
    RecordingProtocol protocol;
    FakeNode &node = *fx.node();
    node.setProtocol(&protocol);
    CControl *pControl = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"), &node);
    WWidget *pWidget = PanelFixture::widget(pControl, QStringLiteral("slider"), {{QStringLiteral("x"), QStringLiteral("3")}});
    // Creating the widget already gives it the control's node, the control and the lowercase type
    // name. Transform and protocol arrive only with initialize, which also sends one state
    // request.
    QCOMPARE(pWidget->node(), &node);
    QCOMPARE(pWidget->control(), pControl);
    QCOMPARE(pWidget->typeName(), QStringLiteral("slider"));
    fx.panel.initialize();
    QCOMPARE(pWidget->transform(), pControl->transform());
    QCOMPARE(pWidget->protocol(), &protocol);
    QCOMPARE(protocol.requestedValues().size(), 1); // the first state request
}

// ---------------------------------------------------------------- reading, writing and layout

void TestCControl::createPrototypeWithoutFactoryFails()
{
    CControl control;
    // With no factory on the delegate, createPrototype fails and finishWidget adds no widget.
    WDelegate::instance()->setFactory(nullptr);
    QVERIFY(!control.createPrototype(QStringLiteral("frame"), QStringLiteral("x"), QStringLiteral("1")));
    control.finishWidget(QStringLiteral("frame"));
    QVERIFY(control.widgets().isEmpty());

    PanelFixture fx;
    // The fixture factory refuses "nothing", and an unknown attribute name also fails, while a
    // frame with x succeeds. finishWidget then leaves exactly one widget, and the factory reports
    // it created one.
    fx.factory.refuse(QStringLiteral("nothing"));
    QVERIFY(!control.createPrototype(QStringLiteral("nothing"), QStringLiteral("x"), QStringLiteral("1")));
    QVERIFY(control.createPrototype(QStringLiteral("frame"), QStringLiteral("x"), QStringLiteral("1")));
    QVERIFY(!control.createPrototype(QStringLiteral("frame"), QStringLiteral("unknown"), QStringLiteral("1")));
    control.finishWidget(QStringLiteral("frame"));
    QCOMPARE(control.widgets().size(), 1);
    QCOMPARE(fx.factory.created(), 1);
    control.clear();
}

void TestCControl::writeXmlOrder()
{
    PanelFixture fx;
    FakeProcessor processor(QStringLiteral("Rack"));
    auto *pNode = new FakeNode(QStringLiteral("Blocks"), QStringLiteral("Gain 1"));
    // Node id 7 and the processor name Rack appear in the output as nodeID and connection text.
    pNode->setNodeId(7);
    processor.addNode(pNode);
    CControl *pControl = fx.control(QStringLiteral("Volume"), QStringLiteral("Slider"), pNode);
    PanelFixture::widget(pControl, QStringLiteral("slider"), {{QStringLiteral("x"), QStringLiteral("3")}});

    const QByteArray xml = writeControl(pControl);
    // Only the opening tags are compared, in order: Control, then block, nodeID, nodeCategory,
    // connection, id and the first Property.
    const QStringList names = elementNames(xml);
    const QStringList expectedStart = {QStringLiteral("Control"), QStringLiteral("block"), QStringLiteral("nodeID"),
                                       QStringLiteral("nodeCategory"), QStringLiteral("connection"),
                                       QStringLiteral("id"), QStringLiteral("Property")};
    QCOMPARE(names.mid(0, expectedStart.size()), expectedStart);
    QVERIFY(xml.trimmed().endsWith("</Control>"));
    QVERIFY(xml.contains("<Control name=\"Volume\" type=\"Slider\">"));
    QVERIFY(xml.contains("<block>Gain 1</block>"));
    QVERIFY(xml.contains("<nodeID>7</nodeID>"));
    QVERIFY(xml.contains("<connection>Rack</connection>"));
    QVERIFY(xml.contains(QStringLiteral("<id>%1</id>").arg(quint32(pControl->id())).toUtf8()));
    // The widget property comes before the attributes property, which in turn comes before the
    // list element.
    QVERIFY(xml.indexOf("<Property name=\"widget\">") < xml.indexOf("<Property name=\"attributes\">"));
    QVERIFY(xml.indexOf("<Property name=\"attributes\">") < xml.indexOf("<list>"));

    // Without a node there is no node description; without a writer nothing.
    CControl *pLabel = fx.control(QStringLiteral("Title"), QStringLiteral("Label"), nullptr, QString());
    // A control with no node writes no block element, and writeXml with a null writer still
    // returns true.
    QVERIFY(!writeControl(pLabel).contains("<block>"));
    QVERIFY(pLabel->writeXml(nullptr));
}

// "nan" and "inf" in a file must not spread into geometry and fractions.
void TestCControl::nonFiniteGeometryReadsAsZero()
{
    PanelFixture fx;
    CControl *pControl = fx.control(QStringLiteral("Gain"));
    WWidget *pWidget = PanelFixture::widget(pControl, QStringLiteral("slider"),
                                            {{QStringLiteral("x"), QStringLiteral("nan")},
                                             {QStringLiteral("y"), QStringLiteral("inf")},
                                             {QStringLiteral("width"), QStringLiteral("-inf")},
                                             {QStringLiteral("height"), QStringLiteral("1e999")},
                                             {QStringLiteral("xfract"), QStringLiteral("nan")},
                                             {QStringLiteral("heightfract"), QStringLiteral("inf")}});
    // Each non-finite value reads as zero, 1e999 included, since it parses to infinity. A fraction
    // that is not given keeps its own value, as widthFract stays 1 here.
    QCOMPARE(pWidget->geometry(), QRectF(0, 0, 0, 0));
    QCOMPARE(pWidget->xFract(), 0.0);
    QCOMPARE(pWidget->widthFract(), 1.0);
    QCOMPARE(pWidget->heightFract(), 0.0);
}

void TestCControl::saveLayoutDividesByScale()
{
    PanelFixture fx;
    MModel model;
    // View scale 2 halves the stored size: 120 by 41 is saved as 60x20, with 41 / 2 = 20.5 stored
    // as 20.
    model.setViewScale(2.0f);
    CControl *pControl = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"));
    pControl->setContextObject(&model);
    PanelFixture::widget(pControl, QStringLiteral("slider"),
                         {{QStringLiteral("width"), QStringLiteral("120")}, {QStringLiteral("height"), QStringLiteral("41")}});
    pControl->saveLayout();
    QCOMPARE(layoutSettings().value(QStringLiteral("Layout/Slider")).toString(), QStringLiteral("60x20"));

    QRectF rect(5, 5, 1, 1);
    // Loading 60x20 back gives 120 by 40, so the stored size is multiplied by the scale, while the
    // rect's position stays at (5, 5).
    pControl->loadLayout(rect);
    QCOMPARE(rect, QRectF(5, 5, 120, 40));
}

void TestCControl::loadLayout_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QSizeF>("expected");

    // Stored text is width, x, height. Each side that is below 15, unreadable or non-finite
    // becomes 15. Text without an x, or no stored value, leaves the 50 by 60 rect as it was.
    QTest::newRow("small raised to the minimum") << QStringLiteral("5x5") << QSizeF(15, 15);
    QTest::newRow("plain") << QStringLiteral("80x30") << QSizeF(80, 30);
    QTest::newRow("not a number") << QStringLiteral("abcx30") << QSizeF(15, 30);
    QTest::newRow("non-finite") << QStringLiteral("nanx1e999") << QSizeF(15, 15);
    QTest::newRow("no x keeps the size") << QStringLiteral("80") << QSizeF(50, 60);
    QTest::newRow("nothing stored") << QString() << QSizeF(50, 60);
}

void TestCControl::loadLayout()
{
    QFETCH(QString, stored);
    QFETCH(QSizeF, expected);
    // Rows with a null value write no key at all.
    if (!stored.isNull())
        layoutSettings().setValue(QStringLiteral("Layout/Slider"), stored);
    CControl control;
    // The control's type names the key, here Layout/Slider.
    control.setType(QStringLiteral("Slider"));
    QRectF rect(0, 0, 50, 60);
    control.loadLayout(rect);
    QCOMPARE(rect.size(), expected);
}

void TestCControl::layoutLockStoresNothing()
{
    PanelFixture fx;
    CControl *pControl = fx.control(QStringLiteral("Gain"), QStringLiteral("Dialer"));
    PanelFixture::widget(pControl, QStringLiteral("dialer"), {{QStringLiteral("width"), QStringLiteral("100")}});
    // While the layout is locked, saveLayout writes nothing; after unlocking, the same call stores
    // the Dialer key.
    pControl->setLayoutLocked(true);
    pControl->saveLayout();
    QVERIFY(!layoutSettings().contains(QStringLiteral("Layout/Dialer")));
    pControl->setLayoutLocked(false);
    pControl->saveLayout();
    QVERIFY(layoutSettings().contains(QStringLiteral("Layout/Dialer")));
}

void TestCControl::fitToRectKeepsMinimumSize()
{
    PanelFixture fx;
    CControl *pControl = fx.control(QStringLiteral("Gain"));
    WWidget *pWidget = PanelFixture::widget(pControl, QStringLiteral("slider"),
                                            {{QStringLiteral("width"), QStringLiteral("100")},
                                             {QStringLiteral("height"), QStringLiteral("50")}});
    QRectF rect(10, 20, 4, 300);
    // Width 4 is below the minimum of 15, so fitToRect widens the rect to 15, keeps height 300,
    // and gives the widget the same geometry.
    pControl->fitToRect(rect);
    QCOMPARE(rect, QRectF(10, 20, 15, 300));
    QCOMPARE(pWidget->geometry(), QRectF(10, 20, 15, 300));
    // growMinimumSize keeps the larger of the current and given value on each side: width rises
    // from 15 to 40, and height stays 15 because 10 and 5 are below it.
    pControl->growMinimumSize(40, 10);
    pControl->growMinimumSize(20, 5); // never lowers
    QCOMPARE(pControl->minWidth(), 40);
    QCOMPARE(pControl->minHeight(), 15);
}

// ---------------------------------------------------------------- element rules

void TestCControl::findByPathOnAControl()
{
    PanelFixture fx;
    CControl loose;
    // On a control with no parent, ".." matches and consumes the whole path.
    QString path = QStringLiteral("..");
    QVERIFY(loose.findByPath(path));
    QVERIFY(path.isEmpty());

    CControl *pControl = fx.control(QStringLiteral("Gain"));
    // A first segment equal to the name, followed by a backslash, is consumed with its separator
    // and leaves the rest. A partial name such as Gai matches nothing and leaves the path
    // untouched.
    path = QStringLiteral("Gain\\rest");
    QVERIFY(pControl->findByPath(path));
    QCOMPARE(path, QStringLiteral("rest"));
    path = QStringLiteral("Gai\\rest");
    QVERIFY(!pControl->findByPath(path));
    QCOMPARE(path, QStringLiteral("Gai\\rest"));
    // Given the control itself, path returns its name; given an unrelated control, it returns an
    // empty string.
    QCOMPARE(pControl->path(pControl), QStringLiteral("Gain"));
    QCOMPARE(pControl->path(&loose), QString());
}

void TestCControl::centerHorizontally()
{
    PanelFixture fx;
    CControl *pControl = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"));
    WWidget *pWidget = PanelFixture::widget(pControl, QStringLiteral("slider"),
                                            {{QStringLiteral("x"), QStringLiteral("10")},
                                             {QStringLiteral("width"), QStringLiteral("100")},
                                             {QStringLiteral("height"), QStringLiteral("10")}});
    // Only a control of the given type moves. For Slider on width 400, the 100-wide widget goes to
    // x (400 - 100) / 2 = 150; the Button call returns false and leaves x at 10.
    QVERIFY(!pControl->centerHorizontally(QStringLiteral("Button"), 400));
    QCOMPARE(pWidget->geometry().x(), 10.0);
    QVERIFY(pControl->centerHorizontally(QStringLiteral("Slider"), 400));
    QCOMPARE(pWidget->geometry().x(), 150.0);
}

void TestCControl::cornerInReach_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QPointF>("expected");
    // The canvas is 300 x 400; a move keeps a control touching (15, 15) - (300, 400).
    QTest::newRow("inside") << QRectF(100, 100, 50, 40) << false << QPointF(100, 100);
    QTest::newRow("touching the right edge") << QRectF(299, 100, 50, 40) << false << QPointF(299, 100);
    // Left edge -34 plus width 50 gives a right edge of 16, past the 15 margin, so the control
    // still touches. -10 plus 25 reaches only 15 and is moved; likewise x 299 touches, but x 300
    // does not.
    QTest::newRow("touching past the left margin") << QRectF(-34, 100, 50, 40) << false << QPointF(-34, 100);
    // A moved control lands at x 300 - 50 = 250 from the right, y 400 - 40 = 360 from below, 0
    // from the left or above, and x 300 - 500 = -200 when wider than the canvas. One narrower than
    // the margin goes to x 15.
    QTest::newRow("right of the canvas") << QRectF(756, 100, 50, 40) << true << QPointF(250, 100);
    QTest::newRow("on the right edge") << QRectF(300, 100, 50, 40) << true << QPointF(250, 100);
    QTest::newRow("wider than the canvas") << QRectF(400, 100, 500, 40) << true << QPointF(-200, 100);
    QTest::newRow("left of the canvas") << QRectF(-200, 100, 50, 40) << true << QPointF(0, 100);
    QTest::newRow("only within the left margin") << QRectF(-10, 100, 25, 40) << true << QPointF(0, 100);
    QTest::newRow("too narrow for the margin") << QRectF(-100, 100, 10, 40) << true << QPointF(15, 100);
    QTest::newRow("below") << QRectF(100, 900, 50, 40) << true << QPointF(100, 360);
    QTest::newRow("above") << QRectF(100, -100, 50, 40) << true << QPointF(100, 0);
    QTest::newRow("off a corner") << QRectF(-100, 900, 50, 40) << true << QPointF(0, 360);
}

void TestCControl::cornerInReach()
{
    QFETCH(QRectF, rect);
    QFETCH(bool, moved);
    QFETCH(QPointF, expected);
    PanelFixture fx;
    CControl *pControl = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"));
    // widgetAt sets the geometry directly, and bounds reports that rect unchanged.
    PanelFixture::widgetAt(pControl, QStringLiteral("slider"), rect);
    QCOMPARE(pControl->bounds(), rect);
    QCOMPARE(pControl->liesOutOfReach(QSizeF(300, 400)), moved);
    // placeOnCanvas returns how many controls it moved; a nonzero count must match liesOutOfReach
    // in every row.
    QCOMPARE(CControl::placeOnCanvas({pControl}, QSizeF(300, 400), CControl::CanvasRule::CornerInReach) > 0, moved);
    QCOMPARE(pControl->bounds(), QRectF(expected, rect.size()));
    // Once inside, it stays where it is.
    QVERIFY(!pControl->liesOutOfReach(QSizeF(300, 400)));
    QVERIFY(CControl::placeOnCanvas({pControl}, QSizeF(300, 400), CControl::CanvasRule::CornerInReach) == 0);
}

void TestCControl::cornerInReachLeavesHeldAndCanvaslessControls()
{
    PanelFixture fx;
    CControl *pSite = fx.control(QStringLiteral("Site"), QStringLiteral("DropSite"));
    CControl *pControl = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"));
    PanelFixture::widget(pControl, QStringLiteral("slider"),
                         {{QStringLiteral("x"), QStringLiteral("900")},
                          {QStringLiteral("width"), QStringLiteral("50")},
                          {QStringLiteral("height"), QStringLiteral("40")}});
    // An empty canvas size, or a width of 10 below the 15 margin, moves nothing, even at x 900.
    QVERIFY(CControl::placeOnCanvas({pControl}, QSizeF(), CControl::CanvasRule::CornerInReach) == 0);
    QVERIFY(CControl::placeOnCanvas({pControl}, QSizeF(10, 400), CControl::CanvasRule::CornerInReach) == 0);
    // A held control moves with its site, not on its own, by any rule.
    pControl->setDropSite(pSite);
    QVERIFY(!pControl->liesOutOfReach(QSizeF(300, 400)));
    for (const auto rule : {CControl::CanvasRule::CornerInReach, CControl::CanvasRule::WholeControl,
                            CControl::CanvasRule::WholeThenInReach})
        QVERIFY(CControl::placeOnCanvas({pControl}, QSizeF(300, 400), rule) == 0);
    // x is still 900 after every rule has run.
    QCOMPARE(pControl->bounds().x(), 900.0);
}

// Fitted onto the canvas, a control may lie in the margin the corner rule
// keeps: it is seen and reached all the same, and not out of reach.
void TestCControl::aControlOnTheCanvasIsInReach()
{
    PanelFixture fx;
    CControl *pOn = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"));
    // The rect at (0, 0), 40 by 15, is on the canvas and so in reach, though its bottom edge only
    // reaches the 15 margin.
    PanelFixture::widgetAt(pOn, QStringLiteral("slider"), QRectF(0, 0, 40, 15));
    QVERIFY(!pOn->liesOutOfReach(QSizeF(300, 400)));
    CControl *pOff = fx.control(QStringLiteral("Trim"), QStringLiteral("Slider"));
    // The rect at (-20, 0), 20 wide, ends at x 0 and lies wholly left of the canvas.
    PanelFixture::widgetAt(pOff, QStringLiteral("slider"), QRectF(-20, 0, 20, 15));
    QVERIFY(pOff->liesOutOfReach(QSizeF(300, 400)));
}

void TestCControl::canvasRulesSideBySide_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QRectF>("whole");  // CanvasRule::WholeControl
    QTest::addColumn<QRectF>("corner"); // CanvasRule::CornerInReach
    QTest::addColumn<QRectF>("both");   // CanvasRule::WholeThenInReach
    // The canvas is 300 x 400.
    QTest::newRow("hanging below, in reach") << QRectF(100, 380, 50, 40) << QRectF(100, 360, 50, 40)
                                             << QRectF(100, 380, 50, 40) << QRectF(100, 360, 50, 40);
    QTest::newRow("taller than the canvas") << QRectF(100, 0, 50, 500) << QRectF(100, 0, 40, 400)
                                            << QRectF(100, 0, 50, 500) << QRectF(100, 0, 40, 400);
    QTest::newRow("wholly right of the canvas") << QRectF(756, 100, 50, 40) << QRectF(250, 100, 50, 40)
                                                << QRectF(250, 100, 50, 40) << QRectF(250, 100, 50, 40);
    QTest::newRow("wholly right, wider than the canvas") << QRectF(400, 100, 500, 40) << QRectF(0, 100, 300, 24)
                                                         << QRectF(-200, 100, 500, 40) << QRectF(0, 100, 300, 24);
    QTest::newRow("too narrow for the margin") << QRectF(-100, 100, 10, 40) << QRectF(0, 100, 10, 40)
                                               << QRectF(15, 100, 10, 40) << QRectF(15, 100, 10, 40);
    QTest::newRow("on the canvas") << QRectF(100, 100, 50, 40) << QRectF(100, 100, 50, 40)
                                   << QRectF(100, 100, 50, 40) << QRectF(100, 100, 50, 40);
}

// The same control under each rule: the whole-control fit brings it wholly
// onto the canvas, smaller when larger than it; the corner rule moves only a
// control wholly out of reach, and never resizes.
void TestCControl::canvasRulesSideBySide()
{
    QFETCH(QRectF, rect);
    QFETCH(QRectF, whole);
    QFETCH(QRectF, corner);
    QFETCH(QRectF, both);
    const QSizeF canvas(300, 400);
    for (const auto &[rule, expected] : {std::pair{CControl::CanvasRule::WholeControl, whole},
                                         std::pair{CControl::CanvasRule::CornerInReach, corner},
                                         std::pair{CControl::CanvasRule::WholeThenInReach, both}}) {
        PanelFixture fx;
        CControl *pControl = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"));
        PanelFixture::widgetAt(pControl, QStringLiteral("slider"), rect);
        // canvasPlaces only computes the moves, and takePlaces applies them, returning how many
        // resized. A row whose expected rect equals the start gets no place.
        const QList<CControl::CanvasPlace> places = CControl::canvasPlaces({pControl}, canvas, rule);
        QCOMPARE(places.size(), expected == rect ? 0 : 1);
        const bool resizes = expected.size() != rect.size();
        QVERIFY(places.isEmpty() || places.first().resized == resizes);
        QCOMPARE(CControl::takePlaces(places), resizes ? 1 : 0);
        QCOMPARE(pControl->bounds(), expected);
        // Where the rule put it, it stays.
        QVERIFY(CControl::canvasPlaces({pControl}, canvas, rule).isEmpty());
    }
}

void TestCControl::modeSignals()
{
    PanelFixture fx;
    MModel model;
    QSignalSpy selectSpy(&model, &MModel::selectState);
    QSignalSpy ccpSpy(&model, &MModel::ccpState);
    CControl *pControl = fx.control(QStringLiteral("Gain"));
    pControl->setContextObject(&model);
    // Selecting emits selectState true and, on an ordinary panel, ccpState true.
    pControl->setMode(CControl::ModeSelected);
    QCOMPARE(pControl->mode(), CControl::ModeSelected);
    QCOMPARE(selectSpy.takeLast().first().toBool(), true);
    QCOMPARE(ccpSpy.takeLast().first().toBool(), true);

    // Controls of a template panel cannot be cut, copied or pasted.
    fx.control(QStringLiteral("Site"), QStringLiteral("DropSite"), nullptr, QString());
    // With the drop site widget on the panel, setPanelType(QString()) leaves the panel type at
    // PanelTemplate, and ccpState then stays false.
    PanelFixture::widget(fx.panel.childAt(1), QStringLiteral("dropsite"), {{QStringLiteral("x"), QStringLiteral("0")}});
    fx.panel.setPanelType(QString());
    QCOMPARE(fx.panel.panelType(), CComposite::PanelTemplate);
    pControl->setMode(CControl::ModeSelected);
    QCOMPARE(selectSpy.takeLast().first().toBool(), true);
    QCOMPARE(ccpSpy.takeLast().first().toBool(), false);
    pControl->setMode(CControl::ModeNormal);
    QCOMPARE(selectSpy.takeLast().first().toBool(), false);
    QCOMPARE(ccpSpy.takeLast().first().toBool(), false);

    CComposite selection;
    // With setNotOwner, the selection holds the control while the control stays a child of the
    // panel, as the parentComposite check shows.
    selection.setNotOwner(true);
    // collectSelected returns false while nothing is selected, and true once the control is.
    QVERIFY(!fx.panel.collectSelected(&selection));
    pControl->setMode(CControl::ModeSelected);
    QVERIFY(fx.panel.collectSelected(&selection));
    QCOMPARE(selection.children(), QList<CControl *>{pControl});
    QCOMPARE(pControl->parentComposite(), &fx.panel);
}

void TestCControl::markProcessorInUse()
{
    FakeProcessor processor;
    auto *pNode = new FakeNode;
    processor.addNode(pNode);
    CControl control;
    // The first call, with no node, must not fail. After setNode, the flag lands on the processor
    // holding the node, not on the node itself.
    control.markProcessorInUse();
    control.setNode(pNode);
    control.markProcessorInUse();
    QVERIFY(processor.hasFlags(HNode::FlagInUse));
    QVERIFY(!pNode->hasFlags(HNode::FlagInUse));
}

void TestCControl::setKind()
{
    CControl control;
    control.setName(QStringLiteral("Volume"));
    // On a control, setKind keeps the name. On a composite it sets the name to the kind and the
    // type to Panels for Scene or Controls for Panel; a fresh composite's type is Composite.
    control.setKind(QStringLiteral("Control"));
    QCOMPARE(control.kind(), QStringLiteral("Control"));
    QCOMPARE(control.name(), QStringLiteral("Volume"));
    CComposite scene;
    scene.setKind(QStringLiteral("Scene"));
    QCOMPARE(scene.type(), QStringLiteral("Panels"));
    QCOMPARE(scene.name(), QStringLiteral("Scene"));
    CComposite panel;
    panel.setKind(QStringLiteral("Panel"));
    QCOMPARE(panel.type(), QStringLiteral("Controls"));
    QCOMPARE(CComposite().type(), QStringLiteral("Composite"));
    // Two new controls get different ids.
    QVERIFY(CControl().id() != CControl().id());
}

void TestCControl::titleComesFromTheNode()
{
    PanelFixture fx;
    FakeNode &node = *fx.node(QStringLiteral("Gain 1"));
    CControl *pControl = fx.control(QStringLiteral("Level"), QStringLiteral("Slider"), &node);
    // Without a widget the title is empty; once a widget exists, it is the node's name Gain 1, not
    // the control's name Level.
    QCOMPARE(pControl->title(), QString());
    PanelFixture::widget(pControl, QStringLiteral("slider"), {{QStringLiteral("x"), QStringLiteral("0")}});
    QCOMPARE(pControl->title(), QStringLiteral("Gain 1"));
    QCOMPARE(pControl->nodeName(), QStringLiteral("Gain 1"));
}

// The test class is declared in this source file, so its moc output is included right after the
// main macro.
VVB_TEST_MAIN(TestCControl)
#include "tst_ccontrol.moc"
