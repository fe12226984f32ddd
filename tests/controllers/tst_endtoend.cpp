#include "commands/BCommandProcessor.h"
#include "controllers/ActionId.h"
#include "controllers/ControllerId.h"
#include "controllers/KMainController.h"
#include "controllers/KQmlController.h"
#include "controllers/KTreeController.h"
#include "dialogs/DChooser.h"
#include "dialogs/DMessageBox.h"
#include "hardware/HRoot.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/DesignEditor.h"
#include "support/DesignFixture.h"
#include "support/EditorFixture.h"
#include "support/FakeProcessorServer.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "support/TextAnswer.h"
#include "views/MainWindow.h"
#include "views/VModel.h"
#include "widgets/MQmlInterface.h"
#include "widgets/WWidget.h"
#include "widgets/WidgetPropertyId.h"

#include <QAction>
#include <QCheckBox>
#include <QMimeData>
#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

// The whole way from a design file to a command on the wire: import through
// the menu, drag a parameter onto the panel, go online, move the fader and
// see its command reach the processor; then undo the drop. Groups, every open
// and the button actions take the same way.
class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void importDropGoOnlineAndSend();
    void everyOpenGoesOnlineToTheProjectsAddresses();
    void groupControlsAddressTheirOwnGroup();
    void savedGroupKeepsItsNameAndGroup();
    void buttonActionsOnline_data();
    void buttonActionsOnline();
};

void TestEndToEnd::cleanup()
{
    DChooser::setResponder({});
    DMessageBox::setBoxResponder({});
}

void TestEndToEnd::importDropGoOnlineAndSend()
{
    QSettings(QStringLiteral("Harlo"), QStringLiteral("Velmora Viviza builder 3.0")).clear();
    QStringList warnings;
    TextAnswer::answerBoxes([&](const QString &, const QString &text) {
        warnings << text;
        return 0;
    });
    FakeProcessorServer mainRack;
    FakeProcessorServer annexRack;
    QVERIFY(mainRack.listen());
    QVERIFY(annexRack.listen());

    QTemporaryDir dir;
    DesignFixture design;
    const QByteArray port = QByteArray::number(mainRack.port());
    design.nodes[0].replace("10.0.0.5", "127.0.0.1").replace("10055", port);
    const int annex = design.indexOf("Annex Rack");
    QVERIFY(annex >= 0);
    design.nodes[annex].replace(
        "\"10.0.0.6\"/>\r\n",
        "\"127.0.0.1\"/>\r\n" + DesignFixture::property("serialPortNumber", QByteArray::number(annexRack.port())));
    const QString designPath = design.write(dir.path());
    QVERIFY(!designPath.isEmpty());

    // The editor as main() builds it.
    auto pModel = std::make_unique<MModel>();
    auto *pMain = new KMainController;
    pMain->setModel(pModel.get());
    pMain->setApplication(qApp);
    pModel->addController(pMain);
    QVERIFY(QTest::qWaitForWindowExposed(pMain->mainWindow()));

    // Import through the menu's slot, the chooser answered.
    DChooser::setResponder([&](const DChooser::Request &) { return designPath; });
    pMain->action(ActionId::OpenDesign)->trigger();
    QCOMPARE(pModel->designFilePath(), designPath);

    // The project tree's drag data for the gain's level.
    auto *pTree = qobject_cast<KTreeController *>(pModel->findController(ControllerId::ProjectTree));
    QVERIFY(pTree && pTree->itemModel());
    VModel *pItems = pTree->itemModel();
    QStandardItem *pItem = EditorFixture::controlItem(pItems, pItems->invisibleRootItem(), QStringLiteral("Level"));
    QVERIFY(pItem);
    std::unique_ptr<QMimeData> pData(pItems->mimeData({pItem->index()}));
    const QString handle = QString::fromLatin1(pData->data(pItems->dragMimeType()));

    auto *pPanel = qobject_cast<CComposite *>(pModel->currentPanel());
    QVERIFY(pPanel);
    const int before = pPanel->childCount();
    MQmlInterface *pBridge = pModel->qmlInterface();
    QVERIFY(pBridge);
    pBridge->dropControl(pData->text(), handle, 40, 60);
    QCOMPARE(pPanel->childCount(), before + 1);
    const QPointer<CControl> pFader = pPanel->children().last();
    // A fader: its four widgets of one control.
    for (const char *key : {"label", "slider", "textedit", "frame"})
        QVERIFY2(pFader->findWidget(QString::fromLatin1(key)), key);
    WWidget *pSlider = pFader->findWidget(QStringLiteral("slider"));

    // Online: every processor in use connects.
    pMain->action(ActionId::GoOnline)->trigger();
    QVERIFY(pModel->isConnectionEnabled());
    QVERIFY(pMain->action(ActionId::GoOnline)->isChecked());
    QVERIFY(!pMain->action(ActionId::EditMode)->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(mainRack.connectedCount() > 0, 10000);

    // The level of the main rack's input card, moved to step 3 of its range.
    const QByteArray command = "SA \"Mic Inputs\">1=1.5";
    QSignalSpy received(&mainRack, &FakeProcessorServer::commandReceived);
    pSlider->outputValue(3);
    QTRY_COMPARE_WITH_TIMEOUT(mainRack.commandCount(command), 1, 10000);
    QVERIFY(received.contains(QVariantList{command}));
    QCOMPARE(annexRack.commandCount(command), 0);

    // Offline again, undo takes the fader off the panel; redo brings the same one back.
    pMain->action(ActionId::GoOnline)->trigger();
    QVERIFY(!pModel->isConnectionEnabled());
    pMain->undo();
    QCOMPARE(pPanel->childCount(), before);
    QVERIFY(pFader);
    QVERIFY(!pPanel->children().contains(pFader.data()));
    pMain->redo();
    QCOMPARE(pPanel->childCount(), before + 1);
    QCOMPARE(pPanel->children().last(), pFader.data());
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    pModel.reset();
}

// The project keeps the address the user gave a processor; the design packed
// with it still holds the old one. Opening the project, once or again in the
// same session, must go online to the project's address only.
void TestEndToEnd::everyOpenGoesOnlineToTheProjectsAddresses()
{
    QSettings(QStringLiteral("Harlo"), QStringLiteral("Velmora Viviza builder 3.0")).clear();
    // The save question answered No, every other box its first button.
    TextAnswer::answerBoxes([](const QString &, const QString &text) {
        return text.startsWith(QLatin1String("There are unsaved changes")) ? int(QMessageBox::No) : 0;
    });
    FakeProcessorServer designRack;
    FakeProcessorServer projectRack;
    QVERIFY(designRack.listen());
    QVERIFY(projectRack.listen());
    QTemporaryDir dir;
    DesignFixture design;
    design.nodes[0].replace("10.0.0.5", "127.0.0.1").replace("10055", QByteArray::number(designRack.port()));
    const QString designPath = design.write(dir.path());

    auto pModel = std::make_unique<MModel>();
    auto *pMain = new KMainController;
    pMain->setModel(pModel.get());
    pMain->setApplication(qApp);
    pModel->addController(pMain);
    DChooser::setResponder([&](const DChooser::Request &) { return designPath; });
    pMain->action(ActionId::OpenDesign)->trigger();
    auto *pTree = qobject_cast<KTreeController *>(pModel->findController(ControllerId::ProjectTree));
    VModel *pItems = pTree->itemModel();
    QStandardItem *pItem = EditorFixture::controlItem(pItems, pItems->invisibleRootItem(), QStringLiteral("Level"));
    QVERIFY(pItem);
    std::unique_ptr<QMimeData> pData(pItems->mimeData({pItem->index()}));
    pModel->qmlInterface()->dropControl(pData->text(), QString::fromLatin1(pData->data(pItems->dragMimeType())),
                                        40, 60);

    // The user moved the main rack: the project holds the new port.
    QList<HNode *> processors;
    pModel->rootNode()->collectByCategory(QStringLiteral("Chassis"), &processors);
    HNode *pMainRack = nullptr;
    for (HNode *pNode : std::as_const(processors)) {
        if (pNode->label() == QLatin1String("Main Rack"))
            pMainRack = pNode;
    }
    QVERIFY(pMainRack);
    pMainRack->setProperty(QStringLiteral("serialport"), QString::number(projectRack.port()));
    const QString projectPath = dir.filePath(QStringLiteral("moved.cpz"));
    QVERIFY(pModel->saveProject(projectPath));

    for (int open = 1; open <= 2; ++open) {
        DChooser::setResponder([&](const DChooser::Request &) { return projectPath; });
        pMain->openVC();
        QCOMPARE(pModel->projectPath(), projectPath);
        pMain->action(ActionId::GoOnline)->trigger();
        QVERIFY(pModel->isConnectionEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(projectRack.connectedCount() > 0, 10000);
        // Going online connects to every address at once: by the time the project's address
        // has been polled twice more, a connection to the design's would have been accepted.
        const qsizetype polled = projectRack.commands().size();
        QTRY_VERIFY_WITH_TIMEOUT(projectRack.commands().size() >= polled + 2, 10000);
        QVERIFY2(designRack.acceptedCount() == 0, qPrintable(QStringLiteral("open %1").arg(open)));
        pMain->action(ActionId::GoOnline)->trigger();
        QVERIFY(!pModel->isConnectionEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(projectRack.connectedCount(), 0, 10000);
    }
    pModel.reset();
}

// Each group of the design has its number, the "id" of its element; the
// group commands carry it in hex, so a control of one group never drives
// another.
void TestEndToEnd::groupControlsAddressTheirOwnGroup()
{
    DesignEditor editor;
    DesignFixture design;
    design.assignment += "\t<Group id=\"101\"><Assign targetID=\"10\"/></Group>\r\n";
    QVERIFY(editor.open(design));
    CControl *pAllLevel = editor.drop(QStringLiteral("All Level"), QStringLiteral("Level"), 20, 20);
    CControl *pLobbyMute = editor.drop(QStringLiteral("Lobby Level+Mute"), QStringLiteral("Mute"), 200, 20);
    CControl *pSource = editor.drop(QStringLiteral("Source Pick"), QStringLiteral("Selector"), 200, 200);
    QVERIFY(pAllLevel && pLobbyMute && pSource);
    WWidget *pFader = pAllLevel->findWidget(QStringLiteral("slider"));
    WWidget *pMute = pLobbyMute->findWidget(QStringLiteral("button"));
    QVERIFY(pFader && pMute);

    editor.goOnline(true);
    QTRY_VERIFY_WITH_TIMEOUT(editor.rack.connectedCount() > 0, 10000);
    // Polled: each asks for its own group.
    QTRY_VERIFY_WITH_TIMEOUT(editor.rack.commandCount("GG 64") > 0, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(editor.rack.commandCount("GN 65") > 0, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(editor.rack.commandCount("GG 66") > 0, 10000);

    // Set: the level of group 100, the mute of group 101.
    QMetaObject::invokeMethod(pFader, "outputValue", Q_ARG(int, 4));
    QTRY_COMPARE_WITH_TIMEOUT(editor.requestedStarting("SG ").size(), 1, 10000);
    QVERIFY2(editor.requestedStarting("SG ").first().startsWith("SG 64,"), editor.requestedStarting("SG ").first());
    editor.click(pMute);
    QTRY_COMPARE_WITH_TIMEOUT(editor.requestedStarting("SN ").size(), 1, 10000);
    QCOMPARE(editor.requestedStarting("SN ").first(), QByteArray("SN 65,O"));
    QVERIFY(editor.commandsStarting("GG 0").isEmpty());
    QVERIFY(editor.commandsStarting("GN 0").isEmpty());
    editor.goOnline(false);
}

// A selector group names a block as its target; the group itself is still
// the node its control is bound to, under the name the design gave it.
void TestEndToEnd::savedGroupKeepsItsNameAndGroup()
{
    DesignEditor editor;
    QVERIFY(editor.open());
    QVERIFY(editor.drop(QStringLiteral("Source Pick"), QStringLiteral("Selector"), 40, 40));
    const auto groupNames = [&editor] {
        QStringList names;
        const QList<QStandardItem *> sections =
            editor.tree()->findItems(QStringLiteral("Groups"), Qt::MatchExactly | Qt::MatchRecursive);
        for (int row = 0; !sections.isEmpty() && row < sections.first()->rowCount(); ++row)
            names << sections.first()->child(row)->text();
        return names;
    };
    const QStringList designNames{QStringLiteral("All Level"), QStringLiteral("Source Pick")};
    QCOMPARE(groupNames(), designNames);
    const QString projectPath = editor.dir.filePath(QStringLiteral("groups.cpz"));
    QVERIFY(editor.model->saveProject(projectPath));

    DChooser::setResponder([&](const DChooser::Request &) { return projectPath; });
    editor.pMain->openVC();
    DChooser::setResponder({});
    QCOMPARE(editor.model->projectPath(), projectPath);
    QCOMPARE(groupNames(), designNames);
    QCOMPARE(editor.panel()->childCount(), 1);
    CControl *pSelector = editor.panel()->children().first();
    QVERIFY(pSelector->node());
    QCOMPARE(pSelector->node()->label(), QStringLiteral("Source Pick"));
    QCOMPARE(pSelector->node()->category(), QStringLiteral("Groups"));

    editor.goOnline(true);
    QTRY_VERIFY_WITH_TIMEOUT(editor.rack.commandCount("GG 66") > 0, 10000);
    editor.goOnline(false);
}

void TestEndToEnd::buttonActionsOnline_data()
{
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<int>("momentaryBox"); // -1: left as the template has it; 0 or 1: set on the page
    QTest::addColumn<QList<QByteArray>>("first");
    QTest::addColumn<QList<QByteArray>>("second");
    QTest::addColumn<bool>("lateProbeAnswers"); // the probe's answers held until the first set comes
    using P = QList<QByteArray>;
    const auto p = &DesignFixture::property;
    const QByteArray logic = DesignFixture::node("className=\"Logic\" typeNumber=\"1\"",
                                                 P{p("title", "Logic"), p("label", "Wall Logic"), p("nodeID", "50"),
                                                   p("controlCount", "4"), p("scriptFile", "toggleff.js")});
    const QByteArray gpi = DesignFixture::node("className=\"VirtualGPI\" typeNumber=\"0\"",
                                               P{p("title", "Virtual GPI"), p("label", "Wall Panel"),
                                                 p("nodeID", "51"), p("controlCount", "4")});
    const QByteArray output = DesignFixture::node("className=\"LogicOutput\" typeNumber=\"0\"",
                                                  P{p("title", "Logic Output"), p("label", "Door Out"),
                                                    p("nodeID", "52"), p("actionCount", "4")});
    const QByteArray input = DesignFixture::node("className=\"LogicInput\" typeNumber=\"0\"",
                                                 P{p("title", "Logic Input"), p("label", "Door In"),
                                                   p("nodeID", "53"), p("controlCount", "4")});
    // Turn on or off: each click inverts and sends the new state.
    QTest::newRow("alternating") << output << "Door Out" << "Ch2" << -1 << P{"SA \"Door Out\">1>2=O"}
                                 << P{"SA \"Door Out\">1>2=F"} << false;
    // Momentary: on while pressed.
    QTest::newRow("sendOthenF") << gpi << "Wall Panel" << "Ch1" << -1
                                << P{"SA \"Wall Panel\">1>1=O", "SA \"Wall Panel\">1>1=F"}
                                << P{"SA \"Wall Panel\">1>1=O", "SA \"Wall Panel\">1>1=F"} << false;
    QTest::newRow("momentary taken off on the page") << gpi << "Wall Panel" << "Ch1" << 0
                                                     << P{"SA \"Wall Panel\">1>1=O"} << P{"SA \"Wall Panel\">1>1=F"}
                                                     << false;
    // The probe given up before its answers came: they come in just before the first set's
    // acknowledge, that set fails and is written again, and nothing else is.
    QTest::newRow("sendOthenF, the probe answered late")
        << gpi << "Wall Panel" << "Ch1" << -1 << P{"SA \"Wall Panel\">1>1=O", "SA \"Wall Panel\">1>1=F"}
        << P{"SA \"Wall Panel\">1>1=O", "SA \"Wall Panel\">1>1=F"} << true;
    // A channel of a logic block (channel 1) pressed while off stays on after the release.
    QTest::newRow("sendOthenF on a logic channel") << logic << "Wall Logic" << "Toggle Channel" << -1
                                                   << P{"SA \"Wall Logic\">1>1=O", "SA \"Wall Logic\">1>1=F"}
                                                   << P{"SA \"Wall Logic\">1>1=O", "SA \"Wall Logic\">1>1=F"} << false;
    // A pulse sequence: the new state on the press, its inverse on the release.
    QTest::newRow("sequence") << logic << "Wall Logic" << "Set All" << -1
                              << P{"SA \"Wall Logic\">1>5=O", "SA \"Wall Logic\">1>5=F"}
                              << P{"SA \"Wall Logic\">1>5=O", "SA \"Wall Logic\">1>5=F"} << false;
    QTest::newRow("none") << input << "Door In" << "Ch1" << -1 << P{} << P{} << false;
}

// Each action a design's buttons carry, from the project tree to the wire,
// clicked as the user clicks; the page's Momentary box switches a channel
// button between momentary and turn on or off.
void TestEndToEnd::buttonActionsOnline()
{
    QFETCH(QByteArray, node);
    QFETCH(QString, block);
    QFETCH(QString, parameter);
    QFETCH(int, momentaryBox);
    QFETCH(QList<QByteArray>, first);
    QFETCH(QList<QByteArray>, second);
    QFETCH(bool, lateProbeAnswers);
    DesignEditor editor;
    DesignFixture design;
    design.nodes.insert(1, node);
    QVERIFY(editor.open(design));
    CControl *pControl = editor.drop(block, parameter, 40, 40);
    QVERIFY(pControl);
    WWidget *pButton = pControl->findWidget(QStringLiteral("button"));
    QVERIFY(pButton);
    // A fader beside the button: a poll of it that arrives after the click's commands was
    // sent after them, on the same connection, so whatever else the click sent is in by then.
    QVERIFY(editor.drop(QStringLiteral("Lobby Gain"), QStringLiteral("Level"), 200, 40));
    const auto faderPolled = [&] {
        const qsizetype from = editor.commandsStarting("GA\"Lobby Gain\"").size();
        return QTest::qWaitFor([&] { return editor.commandsStarting("GA\"Lobby Gain\"").size() > from; },
                               10000);
    };
    if (momentaryBox >= 0) {
        // A double click selects it and brings the Properties tab with its page.
        auto *pItem = qobject_cast<QQuickItem *>(pButton->widget());
        QTest::mouseDClick(editor.view(), Qt::LeftButton, Qt::NoModifier,
                           pItem->mapToScene(QPointF(pItem->width() / 2, pItem->height() / 2)).toPoint());
        QCheckBox *pBox = nullptr;
        QTRY_VERIFY((pBox = editor.pMain->mainWindow()->findChild<QCheckBox *>(
                         QStringLiteral("m_pMomentaryCheckBox"))) && pBox->isVisibleTo(pBox->window()));
        if (pBox->isChecked() != bool(momentaryBox))
            QTest::mouseClick(pBox, Qt::LeftButton, Qt::NoModifier, QPoint(5, pBox->height() / 2));
        QTRY_COMPARE(pButton->propertyValue(WidgetPropertyId::ButtonAction).toInt(), momentaryBox ? 2 : 0);
    }

    if (lateProbeAnswers) {
        FakeProcessorServer &rack = editor.rack;
        rack.holdAnswers("SUB");
        rack.setAnswerer([&rack](const QByteArray &command) {
            if (command.startsWith("SA ") && rack.heldCount() > 0)
                rack.releaseHeld();
            return QByteArray();
        });
    }
    editor.goOnline(true);
    QTRY_VERIFY_WITH_TIMEOUT(editor.rack.connectedCount() > 0, 10000);
    editor.click(pButton);
    QTRY_COMPARE_WITH_TIMEOUT(editor.requestedStarting("SA "), first, 5000);
    QVERIFY(faderPolled());
    QCOMPARE(editor.requestedStarting("SA "), first);
    if (lateProbeAnswers)
        QVERIFY2(editor.failedCommands.contains(first.first()), "the late answers failed no set");
    editor.clearCommands();
    editor.click(pButton);
    QTRY_COMPARE_WITH_TIMEOUT(editor.requestedStarting("SA "), second, 5000);
    QVERIFY(faderPolled());
    QCOMPARE(editor.requestedStarting("SA "), second);
    editor.goOnline(false);
}

VVB_TEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
