/*
 * Exercises MQmlInterface, the object QML calls into, against a fresh MModel that init builds with
 * a recording select tool and a processor whose one block holds a Slider and a Button parameter.
 * Each test drives one entry point: the getters, postCommand, gestures and keys,
 * setObject/setContext/setModel, the menus, handle resolution for drag and drop, and the exit
 * request. It checks the effect through the shared m_log, signal spies, QML context properties or
 * the drop fields the interface keeps. Handles are decimal object addresses made by handleOf, so
 * tests can pass live, deleted or arbitrary values. cleanup destroys the interface, then the
 * model, then the VModeManager and BCommandProcessor instances, so each test starts from nothing.
 */
#include "commands/BCommandId.h"
#include "commands/BCommandProcessor.h"
#include "controllers/ControllerId.h"
#include "controllers/NotifyEventId.h"
#include "dialogs/DMessageBox.h"
#include "hardware/CParameter.h"
#include "hardware/HRoot.h"
#include "model/CComposite.h"
#include "model/MModel.h"
#include "model/MProject.h"
#include "support/CloseRecorder.h"
#include "support/FakeDropSite.h"
#include "support/FakeNodes.h"
#include "support/RecordingController.h"
#include "support/RecordingSelectTool.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "support/TextAnswer.h"
#include "views/VModeManager.h"
#include "widgets/MQmlInterface.h"
#include "widgets/MeterGaugeLocalization.h"

#include <QCloseEvent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

// Formats an object's address as the decimal string that drag data carries, e.g. an object at
// address 4096 gives "4096"; tests compare these strings against the live tree.
QString handleOf(const void *pObject)
{
    // Widening to quint64 makes QString::number take the unsigned 64-bit overload whatever the
    // width of quintptr is.
    return QString::number(quint64(reinterpret_cast<quintptr>(pObject)));
}

// Every message while it exists, debug lines included.
class DebugLines
{
public:
    // The static pointer is set before the handler is installed, so a message routed right away
    // already finds this object; the old handler is kept for the destructor to put back.
    DebugLines() { s_pActive = this, m_previous = qInstallMessageHandler(&DebugLines::handler); }
    // Restores the earlier handler before clearing the pointer; since s_pActive is a single
    // static, only one DebugLines may be alive at a time or the inner one's destructor leaves
    // nothing recording.
    ~DebugLines()
    {
        qInstallMessageHandler(m_previous);
        s_pActive = nullptr;
    }
    // Messages in arrival order, text only; type and source context are dropped.
    QStringList lines;

private:
    // Every message type lands here while installed, so debug lines that the default output might
    // hide are captured too.
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (s_pActive)
            s_pActive->lines.append(message);
    }
    // The handler that was installed before this object, restored on destruction.
    QtMessageHandler m_previous;
    static DebugLines *s_pActive;
};

DebugLines *DebugLines::s_pActive = nullptr;

} // namespace

// The bridge as QML calls it: questions, posted commands, gestures to the
// select tool, drops resolved against live objects only, the menus'
// context properties and the exit request.
class TestMQmlInterface : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void answersWithoutModel();
    void answersFromModel();
    void postCommand_data();
    void postCommand();
    void postCommandWithoutModelIsFalse();
    void doubleClickShowsProperties();
    void gesturesReachSelectTool();
    void keyEvent_data();
    void keyEvent();
    void gesturesWithoutModelOrToolDoNothing();
    void setObjectRegistersByName_data();
    void setObjectRegistersByName();
    void setModelBindsModel();
    void setContextPublishesOwnObjects();
    void loadSceneMenuListsScenes();
    void loadSceneMenuWithoutContext();
    void loadSetupMenu_data();
    void loadSetupMenu();
    void nodeHandles_data();
    void nodeHandles();
    void staleNodeHandleResolvesToNothing();
    void dropControlStoresFieldsAndFilesNothingUnknown();
    void dropsWithUnknownHandlesAreIgnored_data();
    void dropsWithUnknownHandlesAreIgnored();
    void dropLinkResolvesPanelDocument();
    void dropSiteKeepsSiteWeakly();
    void dragEvent_data();
    void dragEvent();
    void fillsDropSite_data();
    void fillsDropSite();
    void exitClosesMainWindow();
    void exitWithoutWindowQuits();

private:
    // Owns the whole hardware tree, so m_pProcessor and m_pNode stay valid only until it is reset
    // in cleanup.
    std::unique_ptr<MModel> m_pModel;
    std::unique_ptr<MQmlInterface> m_pInterface;
    // Shared sink for the answer-box lambda, the recording select tool and the recording
    // controller; cleared at the start of each test.
    QStringList m_log;
    FakeProcessor *m_pProcessor = nullptr;
    // Raw pointer into the model's tree; set to null in the one test that deletes the block by
    // hand.
    FakeNode *m_pNode = nullptr;
};

// Builds a fresh model and interface per test; the interface is deliberately not bound to the
// model, so tests can check the no-model answers before calling setModel.
void TestMQmlInterface::init()
{
    m_log.clear();
    // A link dropped with no panel shown warns; nobody is there to answer.
    TextAnswer::answerBoxes([this](const QString &, const QString &text) {
        m_log.append(QStringLiteral("box ") + text);
        return 0;
    });
    m_pModel = std::make_unique<MModel>();
    // The model is initialised before a select tool is set, so the recording tool replaces
    // whatever init installs.
    m_pModel->init();
    // The recording tool writes each call it receives into m_log as a line such as "mouse x,y
    // handle h id n phase p".
    m_pModel->setSelectTool(new RecordingSelectTool(&m_log));
    m_pInterface = std::make_unique<MQmlInterface>();

    // A processor with one block holding a Slider and a Button parameter.
    m_pProcessor = new FakeProcessor;
    m_pNode = new FakeNode;
    // The names and types set here matter: dragEvent accepts "Level" only on a "Slider" site, and
    // "Mute" is a Button.
    for (const auto &[text, type] : {std::pair<const char *, const char *>{"Level", "Slider"},
                                     std::pair<const char *, const char *>{"Mute", "Button"}}) {
        auto *pParameter = new CParameter;
        pParameter->setText(QLatin1String(text));
        pParameter->setType(QLatin1String(type));
        m_pNode->parameterList()->append(pParameter);
    }
    m_pProcessor->addNode(m_pNode);
    // Nodes are found by handle only through the model's root, so attaching the processor here is
    // what makes nodeFromHandle succeed once the model is bound.
    m_pModel->rootNode()->addNode(m_pProcessor);
}

void TestMQmlInterface::cleanup()
{
    // Removes the box responder so no answering function stays installed after the test.
    DMessageBox::setBoxResponder({});
    // The interface goes first, then the model that owns the node tree.
    m_pInterface.reset();
    m_pModel.reset();
    // Deleting the instances makes the next instance() call build new ones; the undo count of 0
    // checked in the ignored-drops test depends on this.
    delete VModeManager::instance();
    delete BCommandProcessor::instance();
    // The exit PIN is static project state and would otherwise leak from answersWithoutModel into
    // later tests.
    MProject::setExitPin(QString());
}

// Without setModel the getters fall back to fixed texts or empty strings, and the calls that need
// a canvas or panel do nothing.
void TestMQmlInterface::answersWithoutModel()
{
    MQmlInterface &intrf = *m_pInterface;
    QCOMPARE(intrf.getDesktopOrMobile(), QStringLiteral("desktop"));
    QCOMPARE(intrf.getAppFunction(), 1);
    QCOMPARE(intrf.getReceivePanelString(), QStringLiteral("Receive Control Panel..."));
    QVERIFY(intrf.getVersionText().startsWith(QStringLiteral("Version 3.0.6.0\n\n")));
    QCOMPARE(intrf.getFileVersionString(), QString());
    QCOMPARE(intrf.getProjectInfoString(), QString());
    QCOMPARE(intrf.getNetworkStatusString(), QString());
    QCOMPARE(intrf.getMobileIPAddressString(), QString());
    // The PIN comes from MProject's static state, not from a model, so it is answered even here.
    MProject::setExitPin(QStringLiteral("2468"));
    QCOMPARE(intrf.getExitPIN(), QStringLiteral("2468"));
    // Nothing to reach: no crash.
    intrf.canvasResize();
    intrf.panelSetup();
    intrf.headerText();
}

// Once bound, the project and network getters delegate to the model; the file version of a freshly
// initialised model reads "3.0".
void TestMQmlInterface::answersFromModel()
{
    m_pInterface->setModel(m_pModel.get());
    QCOMPARE(m_pInterface->getFileVersionString(), QStringLiteral("3.0"));
    QVERIFY(m_pModel->project());
    QCOMPARE(m_pInterface->getProjectInfoString(), m_pModel->project()->projectInfoString());
    QVERIFY(m_pInterface->getMobileIPAddressString().startsWith(QStringLiteral("Mobile IP Address:\n\n")));
    QCOMPARE(m_pInterface->getNetworkStatusString(), m_pModel->networkReport());
}

void TestMQmlInterface::postCommand_data()
{
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QString>("msg");
    QTest::addColumn<bool>("result");
    // Number of displayMessage signals expected, whose first argument must then equal msg.
    QTest::addColumn<int>("statusMessages");
    QTest::newRow("statusbar") << "statusbar" << "Ready" << true << 1;
    // The model answers false for these until it has scenes.
    QTest::newRow("scene unknown") << "scene" << "Nowhere" << false << 0;
    QTest::newRow("event") << "event" << "leftarrow" << false << 0;
    // The About box has no canvas to stand on here, so it is over at once.
    QTest::newRow("system") << "system" << "About" << true << 0;
    QTest::newRow("system unknown") << "system" << "Settings" << false << 0;
    QTest::newRow("other") << "popup" << "x" << false << 0;
    // Command names match case-sensitively: "StatusBar" is refused.
    QTest::newRow("case-sensitive") << "StatusBar" << "Ready" << false << 0;
    QTest::newRow("empty") << "" << "" << false << 0;
}

void TestMQmlInterface::postCommand()
{
    QFETCH(QString, cmd);
    QFETCH(QString, msg);
    QFETCH(bool, result);
    QFETCH(int, statusMessages);
    m_pInterface->setModel(m_pModel.get());
    // The spy is attached after setModel, so only emissions caused by postCommand are counted.
    QSignalSpy status(m_pModel.get(), &MModel::displayMessage);
    QCOMPARE(m_pInterface->postCommand(cmd, msg), result);
    QCOMPARE(status.count(), statusMessages);
    // For the "statusbar" row this checks that the single emission carries "Ready".
    if (statusMessages)
        QCOMPARE(status.first().first().toString(), msg);
}

void TestMQmlInterface::postCommandWithoutModelIsFalse()
{
    // Every known command name is refused while no model is bound.
    for (const char *cmd : {"event", "scene", "statusbar", "system"})
        QVERIFY(!m_pInterface->postCommand(QLatin1String(cmd), QStringLiteral("x")));
}

void TestMQmlInterface::doubleClickShowsProperties()
{
    // The controller writes to the member log, which outlives the model.
    auto *pController = new RecordingController(QStringLiteral("tabs"), ControllerId::Tabs, &m_log);
    m_pModel->addController(pController);
    m_pInterface->doubleClickControl(); // no model yet
    QVERIFY(m_log.filter(QStringLiteral("notify")).isEmpty());
    m_pInterface->setModel(m_pModel.get());
    // With the model bound, the double click notifies the Tabs controller exactly once.
    m_pInterface->doubleClickControl();
    QCOMPARE(m_log.filter(QStringLiteral("notify")), QStringList{QStringLiteral("notify tabs 0x2900")});
}

void TestMQmlInterface::gesturesReachSelectTool()
{
    // Moves reach the tool with handle -1 and id 2001; resizes carry the edge as handle and id
    // 2002; the phase is the Qt::GestureState value (Started 1, Updated 2, Finished 3).
    m_pInterface->setModel(m_pModel.get());
    m_pInterface->moveControl(0, 0, Qt::GestureStarted);
    m_pInterface->moveControl(12.5, -3, Qt::GestureUpdated);
    m_pInterface->resizeControl(20, 0, Qt::RightEdge, Qt::GestureFinished);
    m_pInterface->resizeControl(0, 7, Qt::BottomEdge, Qt::GestureUpdated);
    m_pInterface->cancelEdit();
    // The order of lines proves each call is forwarded at once and in sequence, with cancelEdit
    // last as "run 1".
    const QStringList expected{
        QStringLiteral("mouse 0,0 handle -1 id 2001 phase 1"),
        QStringLiteral("mouse 12.5,-3 handle -1 id 2001 phase 2"),
        QStringLiteral("mouse 20,0 handle %1 id 2002 phase 3").arg(int(Qt::RightEdge)),
        QStringLiteral("mouse 0,7 handle %1 id 2002 phase 2").arg(int(Qt::BottomEdge)),
        QStringLiteral("run 1"),
    };
    QCOMPARE(m_log, expected);
}

void TestMQmlInterface::keyEvent_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("passed");
    // Only the four arrow keys are passed on; Page Up follows Down and Home precedes Left in Qt's
    // key enum, so those rows test both borders.
    QTest::newRow("left") << int(Qt::Key_Left) << true;
    QTest::newRow("up") << int(Qt::Key_Up) << true;
    QTest::newRow("right") << int(Qt::Key_Right) << true;
    QTest::newRow("down") << int(Qt::Key_Down) << true;
    QTest::newRow("page up") << int(Qt::Key_PageUp) << false;
    QTest::newRow("home, just below") << int(Qt::Key_Home) << false;
    QTest::newRow("letter") << int(Qt::Key_A) << false;
}

void TestMQmlInterface::keyEvent()
{
    QFETCH(int, key);
    QFETCH(bool, passed);
    m_pInterface->setModel(m_pModel.get());
    m_pInterface->keyEvent(key, Qt::ShiftModifier, true, Qt::GestureStarted);
    // Key and modifiers are logged in hex: Qt::Key_Left gives "1000012" and Qt::ShiftModifier
    // "2000000"; "repeat 1" comes from the true auto-repeat argument.
    const QStringList expected =
        passed ? QStringList{QStringLiteral("key %1 mods %2 id 2006 repeat 1 phase 1")
                                 .arg(key, 0, 16)
                                 .arg(int(Qt::ShiftModifier), 0, 16)}
               : QStringList();
    QCOMPARE(m_log, expected);
}

// Two stages: first no model at all, then a model that has no select tool.
void TestMQmlInterface::gesturesWithoutModelOrToolDoNothing()
{
    m_pInterface->moveControl(1, 1, Qt::GestureStarted);
    m_pInterface->keyEvent(Qt::Key_Left, 0, false, Qt::GestureStarted);
    m_pInterface->cancelEdit();
    QVERIFY(m_log.isEmpty());

    // The tool is removed before binding, so the interface must check for a tool on each call
    // rather than once in setModel.
    m_pModel->setSelectTool(nullptr);
    m_pInterface->setModel(m_pModel.get());
    m_pInterface->moveControl(1, 1, Qt::GestureStarted);
    m_pInterface->resizeControl(1, 1, Qt::RightEdge, Qt::GestureStarted);
    m_pInterface->keyEvent(Qt::Key_Left, 0, false, Qt::GestureStarted);
    m_pInterface->cancelEdit();
    QVERIFY(m_log.isEmpty());
}

void TestMQmlInterface::setObjectRegistersByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("view");
    QTest::addColumn<bool>("canvas");
    QTest::addColumn<bool>("modal");
    // Exactly three names are recognised, each routed to its own holder: the interface, or the
    // mode manager's canvas root or modal object.
    QTest::newRow("QmlView") << "QmlView" << true << false << false;
    QTest::newRow("QmlCanvas") << "QmlCanvas" << false << true << false;
    QTest::newRow("ModalObject") << "ModalObject" << false << false << true;
    QTest::newRow("other name") << "Canvas" << false << false << false;
    QTest::newRow("case-sensitive") << "qmlcanvas" << false << false << false;
}

void TestMQmlInterface::setObjectRegistersByName()
{
    QFETCH(QString, name);
    QFETCH(bool, view);
    QFETCH(bool, canvas);
    QFETCH(bool, modal);
    // Owned here so reset can destroy it in the middle of the test.
    auto pObject = std::make_unique<QObject>();
    m_pInterface->setObject(name, pObject.get());
    VModeManager *pModes = VModeManager::instance();
    QCOMPARE(m_pInterface->qmlView() == pObject.get(), view);
    QCOMPARE(pModes->canvasRoot() == pObject.get(), canvas);
    QCOMPARE(pModes->modalObject() == pObject.get(), modal);

    // Held weakly: a destroyed QML object reads as null.
    pObject.reset();
    QCOMPARE(m_pInterface->qmlView(), nullptr);
    QCOMPARE(pModes->canvasRoot(), nullptr);
    QCOMPARE(pModes->modalObject(), nullptr);
}

void TestMQmlInterface::setModelBindsModel()
{
    // setContext runs before setModel so the model receives the context when it is bound.
    QQmlEngine engine;
    m_pInterface->setContext(engine.rootContext());
    // A null model is accepted and simply leaves model() null.
    m_pInterface->setModel(nullptr);
    QCOMPARE(m_pInterface->model(), nullptr);
    m_pInterface->setModel(m_pModel.get());
    QCOMPARE(m_pInterface->model(), m_pModel.get());
    QCOMPARE(m_pModel->qmlInterface(), m_pInterface.get());
    QCOMPARE(m_pModel->qmlContext(), engine.rootContext());

    // The model holds the interface weakly.
    m_pInterface.reset();
    QCOMPARE(m_pModel->qmlInterface(), nullptr);
}

void TestMQmlInterface::setContextPublishesOwnObjects()
{
    // setContext publishes the interface's own gauge and message-box objects and an empty scene
    // list under fixed property names QML binds to.
    QQmlEngine engine;
    QQmlContext *pContext = engine.rootContext();
    m_pInterface->setContext(pContext);
    QCOMPARE(m_pInterface->context(), pContext);
    QCOMPARE(pContext->contextProperty(QStringLiteral("MeterGaugeLocalValue")).value<QObject *>(),
             m_pInterface->meterGauge());
    QCOMPARE(pContext->contextProperty(QStringLiteral("MsgBoxController")).value<QObject *>(),
             m_pInterface->messageBox());
    QCOMPARE(pContext->contextProperty(QStringLiteral("sceneMenuData")).toStringList(), QStringList());

    const MeterGaugeLocalization *pGauge = m_pInterface->meterGauge();
    // Default gauge geometry handed to QML.
    QCOMPARE(pGauge->barWidth(), 15.0);
    QCOMPARE(pGauge->barHeightDif(), 10.0);
    QCOMPARE(pGauge->alignerWidth(), 66.0);
    QCOMPARE(pGauge->digitOffset(), -8.0);
}

void TestMQmlInterface::loadSceneMenuListsScenes()
{
    QQmlEngine engine;
    m_pInterface->setContext(engine.rootContext());
    CComposite *pScenes = m_pModel->scenes();
    // Menu entries follow the scenes' child order: Lobby before Hall A.
    for (const char *name : {"Lobby", "Hall A"}) {
        auto *pScene = new CComposite;
        pScene->setName(QLatin1String(name));
        pScenes->addChild(pScene);
    }
    m_pInterface->loadSceneMenu(pScenes);
    QCOMPARE(engine.rootContext()->contextProperty(QStringLiteral("sceneMenuData")).toStringList(),
             (QStringList{QStringLiteral("Lobby"), QStringLiteral("Hall A")}));
    // A null composite publishes an empty list rather than leaving the previous scenes in place.
    m_pInterface->loadSceneMenu(nullptr);
    QCOMPARE(engine.rootContext()->contextProperty(QStringLiteral("sceneMenuData")).toStringList(),
             QStringList());
}

void TestMQmlInterface::loadSceneMenuWithoutContext()
{
    // QTest fails the test if this debug line is never printed, so the missing context must be
    // reported.
    QTest::ignoreMessage(QtDebugMsg, "Context not set when loading scene menu.");
    m_pInterface->loadSceneMenu(m_pModel->scenes());
    m_pInterface->loadSetupMenu(QStringLiteral("a,b")); // nothing without a context
}

void TestMQmlInterface::loadSetupMenu_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");
    // Text is split on commas keeping empty parts: ",," yields three empty entries, "About," two,
    // while "" yields no entries at all.
    QTest::newRow("three entries") << "About Velmora Viviza...,Project Information...,Network Status..."
                                   << QStringList{QStringLiteral("About Velmora Viviza..."),
                                                  QStringLiteral("Project Information..."),
                                                  QStringLiteral("Network Status...")};
    QTest::newRow("two commas, empty ends") << ",," << QStringList{QString(), QString(), QString()};
    QTest::newRow("one entry") << "About" << QStringList{QStringLiteral("About")};
    QTest::newRow("trailing comma") << "About," << QStringList{QStringLiteral("About"), QString()};
    QTest::newRow("empty") << "" << QStringList();
}

void TestMQmlInterface::loadSetupMenu()
{
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    QQmlEngine engine;
    m_pInterface->setContext(engine.rootContext());
    m_pInterface->loadSetupMenu(text);
    QCOMPARE(engine.rootContext()->contextProperty(QStringLiteral("setupMenuData")).toStringList(), entries);
}

void TestMQmlInterface::nodeHandles_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("expected"); // 0 none, 1 the block, 2 the processor
    // Null placeholders; the test swaps in the block's or processor's address, which is known only
    // at run time.
    QTest::newRow("block") << QString() << 1;
    QTest::newRow("processor") << QString() << 2;
    QTest::newRow("graphics item") << "0" << 0;
    QTest::newRow("not a number") << "Level" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("negative") << "-1" << 0;
    QTest::newRow("another program's address") << "140737488355327" << 0;
    // Beyond the 64-bit range, so the text cannot parse to any handle.
    QTest::newRow("too large") << "99999999999999999999999" << 0;
}

void TestMQmlInterface::nodeHandles()
{
    QFETCH(QString, data);
    QFETCH(int, expected);
    if (QByteArray(QTest::currentDataTag()) == "block")
        data = handleOf(m_pNode);
    else if (QByteArray(QTest::currentDataTag()) == "processor")
        data = handleOf(m_pProcessor);
    HNode *pExpected = expected == 1 ? static_cast<HNode *>(m_pNode)
                       : expected == 2 ? static_cast<HNode *>(m_pProcessor)
                                       : nullptr;
    QCOMPARE(m_pInterface->nodeFromHandle(data), nullptr); // no model, no tree to look in
    m_pInterface->setModel(m_pModel.get());
    // A handle resolves only when it matches a node actually present in the bound model's tree;
    // "0", negatives and non-numbers give null.
    QCOMPARE(m_pInterface->nodeFromHandle(data), pExpected);
}

// A node taken out of the tree and destroyed after the drag began is not found
// (a re-import removes nodes while a drag may be under way).
void TestMQmlInterface::staleNodeHandleResolvesToNothing()
{
    m_pInterface->setModel(m_pModel.get());
    const QString data = handleOf(m_pNode);
    QCOMPARE(m_pInterface->nodeFromHandle(data), m_pNode);
    // Detached before deleting so the tree holds no pointer to freed memory; the handle string
    // then names an address found nowhere in the tree.
    m_pProcessor->removeChild(m_pNode);
    delete m_pNode;
    m_pNode = nullptr;
    QCOMPARE(m_pInterface->nodeFromHandle(data), nullptr);

    // A drop with the stale handle clears both node and text instead of keeping the deleted block.
    m_pInterface->dropControl(QStringLiteral("Level"), data, 10, 10);
    QCOMPARE(m_pInterface->dropNode(), nullptr);
    QCOMPARE(m_pInterface->dropText(), QString());
}

// The drop stores what the command reads; with no panel shown the commands
// build nothing, and nothing is filed.
void TestMQmlInterface::dropControlStoresFieldsAndFilesNothingUnknown()
{
    m_pInterface->setModel(m_pModel.get());
    // Recorded first so the check after the drops shows no command was filed.
    const int undoBefore = BCommandProcessor::instance()->undoCount();
    m_pInterface->dropControl(QStringLiteral("Level"), handleOf(m_pNode), 103, 47);
    QCOMPARE(m_pInterface->dropNode(), m_pNode);
    QCOMPARE(m_pInterface->dropText(), QStringLiteral("Level"));
    QCOMPARE(m_pInterface->dropPos(), QPointF(103, 47));
    QCOMPARE(BCommandProcessor::instance()->undoCount(), undoBefore);

    // A graphics item carries handle 0: no node, the text names the graphics.
    m_pInterface->dropControl(QStringLiteral("Label"), QStringLiteral("0"), 5, 6);
    QCOMPARE(m_pInterface->dropNode(), nullptr);
    QCOMPARE(m_pInterface->dropText(), QStringLiteral("Label"));
    QCOMPARE(m_pInterface->dropPos(), QPointF(5, 6));

    // A panel drop resolves the same handle the same way as a control drop.
    m_pInterface->dropPanel(QStringLiteral("Block"), handleOf(m_pNode));
    QCOMPARE(m_pInterface->dropNode(), m_pNode);
    QCOMPARE(BCommandProcessor::instance()->undoCount(), undoBefore);
}

void TestMQmlInterface::dropsWithUnknownHandlesAreIgnored_data()
{
    QTest::addColumn<QString>("data");
    QTest::newRow("not a number") << "Level";
    QTest::newRow("another program's address") << "140737488355327";
    QTest::newRow("empty") << "";
}

// Unknown drag data never reaches the factory: no "no command" line, and the
// fields of an earlier drop are cleared rather than left for a command.
void TestMQmlInterface::dropsWithUnknownHandlesAreIgnored()
{
    QFETCH(QString, data);
    m_pInterface->setModel(m_pModel.get());
    // A valid drop first, so the following checks prove the stored fields are cleared rather than
    // merely never set.
    m_pInterface->dropControl(QStringLiteral("Level"), handleOf(m_pNode), 1, 2);
    QCOMPARE(m_pInterface->dropNode(), m_pNode);

    // Captures every message from here to the end of the test.
    DebugLines lines;
    m_pInterface->dropControl(QStringLiteral("Level"), data, 3, 4);
    QCOMPARE(m_pInterface->dropNode(), nullptr);
    QCOMPARE(m_pInterface->dropPos(), QPointF());
    m_pInterface->dropPanel(QStringLiteral("Block"), data);
    QCOMPARE(m_pInterface->dropNode(), nullptr);
    m_pInterface->dropLink(QStringLiteral("Home"), data, 3, 4);
    QCOMPARE(m_pInterface->dropTarget(), nullptr);
    // Kept alive until the end so a null dropSiteWidget can only mean the site was not stored.
    auto pSite = std::make_unique<FakeDropSite>(QStringLiteral("Slider"));
    m_pInterface->dropSite(QStringLiteral("Level"), data, pSite.get());
    QCOMPARE(m_pInterface->dropSiteWidget(), nullptr);
    QCOMPARE(BCommandProcessor::instance()->undoCount(), 0);
    // On failure the captured lines are printed to show what reached the factory.
    QVERIFY2(lines.lines.filter(QStringLiteral("no command")).isEmpty(), qPrintable(lines.lines.join('\n')));
}

// controlFromHandle resolves only elements under the model's scenes, separately from
// nodeFromHandle's hardware tree.
void TestMQmlInterface::dropLinkResolvesPanelDocument()
{
    auto *pScene = new CComposite;
    pScene->setName(QStringLiteral("Lobby"));
    auto *pPanel = new CComposite;
    pPanel->setName(QStringLiteral("Home"));
    pScene->addChild(pPanel);
    m_pModel->scenes()->addChild(pScene);
    m_pInterface->setModel(m_pModel.get());

    QCOMPARE(m_pInterface->controlFromHandle(handleOf(pPanel)), pPanel);
    QCOMPARE(m_pInterface->controlFromHandle(handleOf(pScene)), pScene);
    // A hardware node's handle names no panel-document element.
    QCOMPARE(m_pInterface->controlFromHandle(handleOf(m_pNode)), nullptr);

    m_pInterface->dropLink(QStringLiteral("Home"), handleOf(pPanel), 40, 60);
    QCOMPARE(m_pInterface->dropTarget(), pPanel);
    QCOMPARE(m_pInterface->dropPos(), QPointF(40, 60));
    QCOMPARE(m_pInterface->dropText(), QStringLiteral("Home"));

    // Taken off the document and destroyed: the same handle names nothing.
    const QString data = handleOf(pPanel);
    // The panel stops resolving as soon as it leaves the document; the stored dropTarget, held
    // weakly, reads null only after posted deferred deletions run and destroy the panel.
    pScene->removeChild(pPanel, true);
    QCOMPARE(m_pInterface->controlFromHandle(data), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m_pInterface->dropTarget(), nullptr);
}

void TestMQmlInterface::dropSiteKeepsSiteWeakly()
{
    // The site widget is kept weakly, while node and text are stored as for any other drop.
    m_pInterface->setModel(m_pModel.get());
    auto pSite = std::make_unique<FakeDropSite>(QStringLiteral("Slider"));
    m_pInterface->dropSite(QStringLiteral("Level"), handleOf(m_pNode), pSite.get());
    QCOMPARE(m_pInterface->dropSiteWidget(), pSite.get());
    QCOMPARE(m_pInterface->dropNode(), m_pNode);
    QCOMPARE(m_pInterface->dropText(), QStringLiteral("Level"));
    pSite.reset();
    QCOMPARE(m_pInterface->dropSiteWidget(), nullptr);
}

void TestMQmlInterface::dragEvent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("data"); // "node" stands for the block's handle
    QTest::addColumn<QString>("siteType");
    QTest::addColumn<bool>("accepted");
    // Accepted only when the text names a parameter of the resolved node and its type equals the
    // site's type exactly, case included.
    QTest::newRow("matching type") << "Level" << "node" << "Slider" << true;
    QTest::newRow("other type") << "Mute" << "node" << "Slider" << false;
    QTest::newRow("type case differs") << "Level" << "node" << "slider" << false;
    QTest::newRow("no such parameter") << "Gain" << "node" << "Slider" << false;
    QTest::newRow("not a number") << "Level" << "Level" << "Slider" << false;
    QTest::newRow("graphics item") << "Level" << "0" << "Slider" << false;
    QTest::newRow("unknown handle") << "Level" << "140737488355327" << "Slider" << false;
}

void TestMQmlInterface::dragEvent()
{
    QFETCH(QString, text);
    QFETCH(QString, data);
    QFETCH(QString, siteType);
    QFETCH(bool, accepted);
    if (data == QLatin1String("node"))
        data = handleOf(m_pNode);
    m_pInterface->setModel(m_pModel.get());
    FakeDropSite site(siteType);
    QCOMPARE(m_pInterface->dragEvent(text, data, &site), accepted);
    // A null site is always refused, whatever the text and handle.
    QVERIFY(!m_pInterface->dragEvent(text, data, nullptr));
}

// A place takes what has a node behind it; a graphics item, or a handle that
// is no number, goes on to the panel beneath.
void TestMQmlInterface::fillsDropSite_data()
{
    QTest::addColumn<QString>("data"); // "node" stands for the block's handle
    QTest::addColumn<bool>("fills");
    QTest::newRow("parameter") << "node" << true;
    QTest::newRow("graphics item") << "0" << false;
    QTest::newRow("not a number") << "Level" << false;
    QTest::newRow("empty") << "" << false;
}

void TestMQmlInterface::fillsDropSite()
{
    QFETCH(QString, data);
    QFETCH(bool, fills);
    if (data == QLatin1String("node"))
        data = handleOf(m_pNode);
    m_pInterface->setModel(m_pModel.get());
    // Only a handle that resolves to a node in the tree fills the site.
    QCOMPARE(m_pInterface->fillsDropSite(data), fills);
}

// The exit goes through the main window's close, which asks about unsaved
// changes and may refuse; the application is not quit behind its back.
void TestMQmlInterface::exitClosesMainWindow()
{
    // The recording window counts close requests; showing it lets the test check it is still
    // visible afterwards.
    CloseRecorder window;
    window.show();
    m_pModel->setMainWindow(&window);
    m_pInterface->setModel(m_pModel.get());
    // Counts any quit, which must not happen while a window can decide.
    QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
    m_pInterface->exitApplication();
    QCOMPARE(window.m_nCloses, 0); // not before the 10 ms
    // QTRY_COMPARE spins the event loop until the deferred close arrives, exactly once.
    QTRY_COMPARE(window.m_nCloses, 1);
    // The window is still shown and nothing quit: the interface asked for a close and left the
    // outcome to the window.
    QVERIFY(window.isVisible());
    QCOMPARE(quitting.count(), 0);
}

void TestMQmlInterface::exitWithoutWindowQuits()
{
    m_pInterface->setModel(m_pModel.get());
    QTimer guard; // never hang
    guard.setSingleShot(true);
    // A hang ends the loop with 2, which fails the comparison with 0 instead of blocking the run.
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(2); });
    guard.start(5000);
    // Called before exec starts the loop; since QCoreApplication::exit does nothing while no loop
    // runs, a return of 0 shows the quit was delivered once the loop was running.
    m_pInterface->exitApplication();
    // The interface quits the application; the loop ends with code 0.
    QCOMPARE(qApp->exec(), 0);
}

VVB_TEST_MAIN(TestMQmlInterface)
#include "tst_mqmlinterface.moc"
