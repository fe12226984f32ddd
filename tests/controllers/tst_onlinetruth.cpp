#include "controllers/ActionId.h"
#include "commands/BCommandProcessor.h"
#include "controllers/KMainController.h"
#include "dialogs/DChooser.h"
#include "dialogs/DIPAddressChangeDialog.h"
#include "dialogs/DMessageBox.h"
#include "hardware/HChassis.h"
#include "hardware/HNode.h"
#include "hardware/HRoot.h"
#include "interfaces/IInterface.h"
#include "interfaces/ITcpClient.h"
#include "interfaces/ITcpDispatcher.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/DesignFixture.h"
#include "support/DialogDriver.h"
#include "support/EditorFixture.h"
#include "support/FakeProcessorServer.h"
#include "support/ReportedFailures.h"
#include "support/TestMain.h"
#include "support/TextAnswer.h"
#include "transforms/TTransform.h"
#include "widgets/MQmlInterface.h"
#include "widgets/WWidget.h"

#include <QAction>
#include <QColor>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The editor with a design whose two racks are fake processors on
// 127.0.0.1; every box is seen, and answered with its first button.
struct OnlineEditor
{
    OnlineEditor()
        : editor({{QStringLiteral("showVMPReloadWarning"), false}})
    {
        TextAnswer::answerBoxes([this](const QString &title, const QString &text) {
            boxes << title + QLatin1Char('\n') + text;
            return 0;
        });
    }
    ~OnlineEditor()
    {
        DChooser::setResponder({});
        DMessageBox::setBoxResponder({});
    }

    // The racks listen; the main rack's address and port as given (its own
    // fake's when empty), the annex rack always on its fake.
    bool listen(const QByteArray &mainAddress = QByteArray(), const QByteArray &mainPort = QByteArray())
    {
        if (!mainRack.listen() || !annexRack.listen())
            return false;
        const QByteArray address = mainAddress.isNull() ? QByteArrayLiteral("127.0.0.1") : mainAddress;
        const QByteArray port = mainPort.isNull() ? QByteArray::number(mainRack.port()) : mainPort;
        design.nodes[0]
            .replace("\"ipAddress\" value=\"10.0.0.5\"", "\"ipAddress\" value=\"" + address + '"')
            .replace("\"serialPortNumber\" value=\"10055\"", "\"serialPortNumber\" value=\"" + port + '"');
        const int annex = design.indexOf("Annex Rack");
        if (annex < 0)
            return false;
        design.nodes[annex].replace("\"10.0.0.6\"/>\r\n", "\"127.0.0.1\"/>\r\n"
                                                           + DesignFixture::property("serialPortNumber",
                                                                                     QByteArray::number(annexRack.port())));
        return editor.isReady();
    }

    CControl *drop(const QString &text, int x, int y) { return editor.dropFromDesign(text, x, y, design); }

    QAction *goOnlineAction() const { return editor.main()->action(ActionId::GoOnline); }
    // The tool bar's Go Online button, pressed as the user presses it.
    void toggleOnline() { goOnlineAction()->trigger(); }
    bool isOnline() const { return editor.model()->isConnectionEnabled(); }
    static QString indicator() { return MModel::indicatorImage().section(QLatin1Char('/'), -1); }

    // File › Open VMP File… with the design written afresh.
    bool reimport()
    {
        const QString path = design.write(dir.path(), QStringLiteral("again.vmp"));
        if (path.isEmpty())
            return false;
        DChooser::setResponder([path](const DChooser::Request &) { return path; });
        editor.main()->action(ActionId::OpenDesign)->trigger();
        DChooser::setResponder({});
        return editor.model()->designFilePath() == path;
    }

    // File › Save, the first time to a file in the fixture's folder.
    bool save()
    {
        const QString path = dir.filePath(QStringLiteral("online.cpz"));
        DChooser::setResponder([path](const DChooser::Request &) { return path; });
        editor.main()->action(ActionId::SaveProject)->trigger();
        DChooser::setResponder({});
        return QFileInfo::exists(path) && !editor.model()->isModified();
    }

    // Tools › Update IP Addresses…: the main rack's dialog given 127.0.0.1
    // octet by octet, every other one cancelled; the racks asked, in order.
    QStringList updateMainRackAddress()
    {
        QStringList asked;
        const ModalAnswer user([&asked](DModalDialog *pDialog) {
            auto *pAddress = qobject_cast<DIPAddressChangeDialog *>(pDialog);
            if (!pAddress)
                return 0;
            asked << pAddress->blockName();
            if (!pAddress->blockName().startsWith(QLatin1String("Main Rack")))
                return 0;
            const QList<int> octets{127, 0, 0, 1};
            for (int i = 0; i < octets.size(); ++i) {
                auto *pSpin = pAddress->findChild<QSpinBox *>(QStringLiteral("m_pIPAddressField%1SpinBox").arg(i + 1));
                if (!pSpin)
                    return 0;
                pSpin->setValue(octets.at(i));
            }
            return 1;
        });
        editor.main()->action(ActionId::UpdateIpAddresses)->trigger();
        return asked;
    }

    HChassis *processor(const QString &label) const
    {
        QList<HNode *> nodes;
        editor.model()->rootNode()->collectByCategory(QStringLiteral("Chassis"), &nodes);
        for (HNode *pNode : std::as_const(nodes)) {
            if (pNode->label() == label)
                return qobject_cast<HChassis *>(pNode);
        }
        return nullptr;
    }

    QList<QByteArray> commandsStarting(const FakeProcessorServer &rack, const QByteArray &prefix) const
    {
        QList<QByteArray> found;
        for (const QByteArray &command : rack.commands()) {
            if (command.startsWith(prefix))
                found << command;
        }
        return found;
    }

    // The middle of the fader's knob in the window.
    static QPoint knobPoint(const CControl *pFader)
    {
        const WWidget *pWidget = pFader->findWidget(QStringLiteral("slider"));
        auto *pSlider = pWidget ? qobject_cast<QQuickItem *>(pWidget->widget()) : nullptr;
        QQuickItem *pContent = pSlider ? pSlider->childItems().value(0) : nullptr;
        QVariant offset;
        if (!pContent
            || !QMetaObject::invokeMethod(pSlider, "offsetOf", Q_RETURN_ARG(QVariant, offset),
                                          Q_ARG(QVariant, pSlider->property("value"))))
            return QPoint();
        return pContent
            ->mapToScene(QPointF(pSlider->property("rWidth").toReal() / 2,
                                 offset.toReal() + pSlider->property("knobSize").toReal() / 2))
            .toPoint();
    }

    // A drag of the fader's knob, upwards (or down), with the real mouse.
    void dragFader(const CControl *pFader, bool down = false)
    {
        editor.drag(knobPoint(pFader), QPoint(0, down ? 40 : -40), 8);
    }

    EditorFixture editor;
    FakeProcessorServer mainRack;
    FakeProcessorServer annexRack;
    DesignFixture design;
    QTemporaryDir dir;
    QStringList boxes;
};

} // namespace

// What the indicator, the Go Online button and the boxes of going online say
// is what the editor does with the processors.
class TestOnlineTruth : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void reimportGoesOfflineFirst_data();
    void reimportGoesOfflineFirst();
    void reimportNamesTheControlsItRemoves_data();
    void reimportNamesTheControlsItRemoves();
    void unusableAddressIsToldOnce_data();
    void unusableAddressIsToldOnce();
    void faultsOfGoingOnlineShareOneBox();
    void meterOfALostProcessorGoesUnlit();
    void emptyCombinationDisplayTakesNoPress();
    void offlineClosesWhatLeftUse_data();
    void offlineClosesWhatLeftUse();
    void mendedAddressProbesOnce();
    void everyWayOfflineClosesInOrder_data();
    void everyWayOfflineClosesInOrder();
    void dragAfterADropSetsOnce_data();
    void dragAfterADropSetsOnce();
};

void TestOnlineTruth::cleanup()
{
    DChooser::setResponder({});
    DMessageBox::setBoxResponder({});
}

void TestOnlineTruth::reimportGoesOfflineFirst_data()
{
    QTest::addColumn<bool>("watcher"); // the reload question answered Yes, else File › Open VMP File…
    QTest::newRow("open design") << false;
    QTest::newRow("reload question") << true;
}

// Importing while online takes the processors offline first: nothing is sent
// afterwards, the indicator is red and Go Online no longer pressed.
void TestOnlineTruth::reimportGoesOfflineFirst()
{
    QFETCH(bool, watcher);
    OnlineEditor e;
    QVERIFY(e.listen());
    const QPointer<CControl> pFader = e.drop(QStringLiteral("Mic Inputs/Level"), 40, 40);
    QVERIFY(pFader);

    e.toggleOnline();
    QVERIFY(e.isOnline());
    QTRY_COMPARE_WITH_TIMEOUT(e.indicator(), QStringLiteral("indicator_grn.png"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!e.commandsStarting(e.mainRack, "GA").isEmpty(), 10000);
    // Online, the same drag sends.
    e.dragFader(pFader);
    QTRY_VERIFY_WITH_TIMEOUT(!e.commandsStarting(e.mainRack, "SA ").isEmpty(), 10000);

    if (watcher) {
        // Saved again by the design program: the watcher asks, Yes.
        const int before = int(e.boxes.size());
        e.design.extra += "<!-- saved again -->\r\n";
        QVERIFY(!e.design.write(QFileInfo(e.editor.model()->designFilePath()).path()).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(e.boxes.size(), before + 1, 10000);
        QVERIFY2(e.boxes.last().contains(QLatin1String("Do you wish to reload it?")), qPrintable(e.boxes.last()));
    } else {
        QVERIFY(e.reimport());
    }
    QVERIFY(!e.isOnline());
    QVERIFY(!e.goOnlineAction()->isChecked());
    QTRY_COMPARE_WITH_TIMEOUT(e.mainRack.connectedCount(), 0, 10000);
    QCOMPARE(e.indicator(), QStringLiteral("indicator_red.png"));

    QVERIFY(pFader);
    e.mainRack.clearCommands();
    const QString before = pFader->transform()->valueText();
    e.dragFader(pFader);
    // The drag's value settles, as it would go out, before Go Online is pressed.
    QTRY_VERIFY_WITH_TIMEOUT(pFader->transform()->valueText() != before, 10000);
    // Online again: whatever the drag had sent would come before the first poll.
    e.toggleOnline();
    QVERIFY(e.isOnline());
    QTRY_VERIFY_WITH_TIMEOUT(!e.commandsStarting(e.mainRack, "GA").isEmpty(), 10000);
    QCOMPARE(e.commandsStarting(e.mainRack, "SA "), QList<QByteArray>());
    QTRY_COMPARE_WITH_TIMEOUT(e.indicator(), QStringLiteral("indicator_grn.png"), 10000);
    QVERIFY(e.goOnlineAction()->isChecked());
    e.toggleOnline();
}

void TestOnlineTruth::reimportNamesTheControlsItRemoves_data()
{
    QTest::addColumn<QString>("next");  // "moved": the gain block under the annex rack, the input card gone;
                                        // "unrelated": another site; "same": the design saved again
    QTest::addColumn<bool>("watcher");  // the reload question answered Yes, else File › Open VMP File…
    QTest::addColumn<bool>("goOn");     // the question about the controls answered OK, else Cancel
    QTest::addColumn<QStringList>("named");
    const QStringList moved{QStringLiteral("Level of \"Lobby Gain\""), QStringLiteral("Mute of \"Lobby Gain\""),
                            QStringLiteral("Level of \"Mic Inputs\"")};
    QTest::newRow("next version, cancel") << "moved" << false << false << moved;
    QTest::newRow("next version, go on") << "moved" << false << true << moved;
    QTest::newRow("reload question, cancel") << "moved" << true << false << moved;
    QTest::newRow("reload question, go on") << "moved" << true << true << moved;
    QTest::newRow("unrelated design, cancel")
        << "unrelated" << false << false << (moved + QStringList{QStringLiteral("Meter 1 of \"Dante\"")});
    QTest::newRow("same design again") << "same" << false << true << QStringList();
}

// A design that no longer holds, under the same processor, what controls are
// bound to names them before anything changes. Cancel keeps the project, the
// tree, the design, the undo history, the modified mark and the connection;
// going on removes them and goes offline. A design that removes no control
// asks nothing.
void TestOnlineTruth::reimportNamesTheControlsItRemoves()
{
    QFETCH(QString, next);
    QFETCH(bool, watcher);
    QFETCH(bool, goOn);
    QFETCH(QStringList, named);
    OnlineEditor e;
    QVERIFY(e.listen());
    const QList<QPointer<CControl>> controls{e.drop(QStringLiteral("Lobby Gain/Level"), 20, 20),
                                             e.drop(QStringLiteral("Lobby Gain/Mute"), 120, 20),
                                             e.drop(QStringLiteral("Mic Inputs/Level"), 220, 20),
                                             e.drop(QStringLiteral("Dante/Meter 1"), 320, 20)};
    for (const QPointer<CControl> &pControl : controls)
        QVERIFY(pControl);
    const QPointer<HNode> pGain = controls.at(0)->node();
    QVERIFY(pGain);
    MModel *pModel = e.editor.model();
    const QString design = pModel->designFilePath();
    const int undoable = BCommandProcessor::instance()->undoCount();
    QVERIFY(undoable > 0);
    pModel->setModified(false);
    e.toggleOnline();
    QVERIFY(e.isOnline());
    QTRY_COMPARE_WITH_TIMEOUT(e.indicator(), QStringLiteral("indicator_grn.png"), 10000);

    DesignFixture nextDesign = e.design;
    if (next == QLatin1String("moved")) {
        const QByteArray gain = nextDesign.nodes.takeAt(nextDesign.indexOf("Lobby Gain"));
        nextDesign.nodes.insert(nextDesign.indexOf("Annex Rack") + 1, gain);
        nextDesign.nodes.removeAt(nextDesign.indexOf("Mic Inputs"));
    } else if (next == QLatin1String("unrelated")) {
        nextDesign.addTelephoneEndpoint();
        nextDesign.nodes = nextDesign.nodes.mid(nextDesign.indexOf("Phone Rack"));
        nextDesign.groups = nextDesign.rcGroups = nextDesign.parameterSets = nextDesign.lists =
            nextDesign.assignment = QByteArray();
    } else {
        nextDesign.extra += "<!-- saved again -->\r\n";
    }
    QStringList asked;
    TextAnswer::answerBoxes([&asked, goOn](const QString &title, const QString &text) {
        asked << title + QLatin1Char('\n') + text;
        if (text.contains(QLatin1String("Do you want to import it?")))
            return int(goOn ? QMessageBox::Ok : QMessageBox::Cancel);
        return 0;
    });
    QString nextPath;
    if (watcher) {
        // Saved again by the design program: the watcher asks, Yes.
        nextPath = nextDesign.write(QFileInfo(design).path(), QFileInfo(design).fileName());
        QVERIFY(!nextPath.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!asked.isEmpty() && asked.last().contains(QLatin1String("import it?")), 10000);
        QVERIFY2(asked.first().contains(QLatin1String("Do you wish to reload it?")), qPrintable(asked.first()));
    } else {
        nextPath = nextDesign.write(e.dir.path(), QStringLiteral("next.vmp"));
        DChooser::setResponder([nextPath](const DChooser::Request &) { return nextPath; });
        e.editor.main()->action(ActionId::OpenDesign)->trigger();
        DChooser::setResponder({});
    }

    const QString question = asked.isEmpty() ? QString() : asked.last();
    if (named.isEmpty()) {
        QVERIFY2(asked.isEmpty(), qPrintable(asked.join(QLatin1Char('\n'))));
    } else {
        QVERIFY2(question.startsWith(QLatin1String("Open VMP File\n")), qPrintable(question));
        for (const QString &control : std::as_const(named))
            QVERIFY2(question.contains(control + QLatin1String(" on panel ")), qPrintable(question));
        QCOMPARE(question.count(QLatin1String(" on panel ")), named.size());
    }
    const bool removed = !named.isEmpty() && goOn;
    if (!named.isEmpty() && !goOn) {
        for (const QPointer<CControl> &pControl : controls) {
            QVERIFY(pControl);
            QCOMPARE(pControl->parentComposite(), e.editor.panel());
        }
        QVERIFY(pGain);
        QCOMPARE(controls.at(0)->node(), pGain.data());
        QCOMPARE(pGain->parentNode()->label(), QStringLiteral("Main Rack"));
        QCOMPARE(pModel->designFilePath(), design);
        QCOMPARE(BCommandProcessor::instance()->undoCount(), undoable);
        QVERIFY(!pModel->isModified());
        QVERIFY(e.isOnline());
        QVERIFY(e.goOnlineAction()->isChecked());
        QCOMPARE(e.indicator(), QStringLiteral("indicator_grn.png"));
    } else {
        QCOMPARE(pModel->designFilePath(), nextPath);
        for (int i = 0; i < controls.size(); ++i) {
            const bool gone = removed && (i < 3 || next == QLatin1String("unrelated"));
            QCOMPARE(!controls.at(i) || !e.editor.panel()->contains(controls.at(i)), gone);
        }
        QVERIFY(!e.isOnline());
        QVERIFY(!e.goOnlineAction()->isChecked());
    }
    if (e.isOnline())
        e.toggleOnline();
}

void TestOnlineTruth::unusableAddressIsToldOnce_data()
{
    QTest::addColumn<QByteArray>("address"); // null: the fake's own
    QTest::addColumn<QByteArray>("port");
    QTest::addColumn<QString>("named");      // as the box names the fault
    QTest::newRow("port 0") << QByteArray() << QByteArray("0") << "Main Rack: port \"0\" is not valid";
    QTest::newRow("port 70000") << QByteArray() << QByteArray("70000") << "Main Rack: port \"70000\" is not valid";
    QTest::newRow("port -1") << QByteArray() << QByteArray("-1") << "Main Rack: port \"-1\" is not valid";
    QTest::newRow("port text") << QByteArray() << QByteArray("abc") << "Main Rack: port \"abc\" is not valid";
    QTest::newRow("octet past 255") << QByteArray("999.1.1.1") << QByteArray()
                                    << "Main Rack: IP address \"999.1.1.1\" is not valid";
    QTest::newRow("address text") << QByteArray("rack") << QByteArray()
                                   << "Main Rack: IP address \"rack\" is not valid";
    QTest::newRow("no address") << QByteArray("") << QByteArray() << "Main Rack: no IP address";
}

// Going online names, in one box, the processors in use that no connection
// can reach; they stay offline, the others go online, nothing more is said
// until the next Go Online.
void TestOnlineTruth::unusableAddressIsToldOnce()
{
    QFETCH(QByteArray, address);
    QFETCH(QByteArray, port);
    QFETCH(QString, named);
    OnlineEditor e;
    QVERIFY(e.listen(address, port));
    QVERIFY(e.drop(QStringLiteral("Mic Inputs/Level"), 20, 20));
    QVERIFY(e.drop(QStringLiteral("Dante/Meter 1"), 200, 20));
    e.boxes.clear();

    e.toggleOnline();
    QVERIFY(e.isOnline());
    QCOMPARE(e.boxes.size(), 1);
    QVERIFY2(e.boxes.first().startsWith(QLatin1String("Go Online\n")), qPrintable(e.boxes.first()));
    QVERIFY2(e.boxes.first().contains(named), qPrintable(e.boxes.first()));
    QVERIFY2(!e.boxes.first().contains(QLatin1String("Annex Rack")), qPrintable(e.boxes.first()));
    // The annex rack answers polls and the indicator settles: no second box.
    QTRY_VERIFY_WITH_TIMEOUT(e.commandsStarting(e.annexRack, "GL ").size() >= 3, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(e.indicator(), QStringLiteral("indicator_ylw.png"), 10000);
    QVERIFY(e.goOnlineAction()->isChecked());
    QCOMPARE(e.boxes.size(), 1);
    QCOMPARE(e.mainRack.acceptedCount(), 0);
    QVERIFY2(e.editor.model()->networkReport().contains(QLatin1String("Main Rack - Offline - Idle")),
             qPrintable(e.editor.model()->networkReport()));

    // Offline says nothing; each Go Online tells again.
    e.toggleOnline();
    QCOMPARE(e.boxes.size(), 1);
    e.toggleOnline();
    QCOMPARE(e.boxes.size(), 2);
    QCOMPARE(e.boxes.last(), e.boxes.first());
    e.toggleOnline();
}

// A block name the processors cannot read and a port no connection can use:
// one box tells both.
void TestOnlineTruth::faultsOfGoingOnlineShareOneBox()
{
    OnlineEditor e;
    const int lobby = e.design.indexOf("Lobby Gain");
    QVERIFY(lobby >= 0);
    e.design.nodes[lobby].replace("\"Lobby Gain\"", "\"Lobby &#x3A9; Gain\"");
    QVERIFY(e.listen(QByteArray(), "70000"));
    QVERIFY(e.drop(QStringLiteral("Lobby \u03a9 Gain/Level"), 20, 20));
    e.boxes.clear();
    e.toggleOnline();
    QCOMPARE(e.boxes.size(), 1);
    QVERIFY2(e.boxes.first().contains(QLatin1String("Main Rack: port \"70000\" is not valid")),
             qPrintable(e.boxes.first()));
    QVERIFY2(e.boxes.first().contains(QLatin1String("the name holds")), qPrintable(e.boxes.first()));
    e.toggleOnline();
}

namespace {

const QColor Unlit(QStringLiteral("#C3C3C3"));

QQuickItem *meterItem(const CControl *pMeter)
{
    const WWidget *pWidget = pMeter ? pMeter->findWidget(QStringLiteral("meter")) : nullptr;
    return pWidget ? qobject_cast<QQuickItem *>(pWidget->widget()) : nullptr;
}

// No band lit and no peak line.
bool isUnlit(const CControl *pMeter)
{
    QQuickItem *pItem = meterItem(pMeter);
    if (!pItem || pItem->property("isPeakEnabled").toBool())
        return false;
    for (const char *band : {"colorAtPoint1", "colorAtPoint2", "colorAtPoint3"}) {
        if (pItem->property(band).value<QColor>() != Unlit)
            return false;
    }
    return true;
}

bool isLit(const CControl *pMeter)
{
    QQuickItem *pItem = meterItem(pMeter);
    return pItem && pItem->property("isPeakEnabled").toBool()
           && pItem->property("colorAtPoint1").value<QColor>() != Unlit;
}

// Every meter request answered with eight levels of -10.
void answerMeters(FakeProcessorServer &rack)
{
    rack.setAnswerer([](const QByteArray &command) {
        return command.startsWith("GL ") ? command + " [-10,-10,-10,-10,-10,-10,-10,-10]" : QByteArray();
    });
}

} // namespace

// A processor that goes away leaves its meters unlit, without a peak line,
// until the next level comes; the meters of the others stay lit.
void TestOnlineTruth::meterOfALostProcessorGoesUnlit()
{
    OnlineEditor e;
    QVERIFY(e.listen());
    answerMeters(e.mainRack);
    answerMeters(e.annexRack);
    const QPointer<CControl> pMain = e.drop(QStringLiteral("Mic Inputs/Meter"), 20, 20);
    const QPointer<CControl> pAnnex = e.drop(QStringLiteral("Dante/Meter 1"), 200, 20);
    QVERIFY(pMain && pAnnex);
    QVERIFY(isUnlit(pMain) && isUnlit(pAnnex));

    e.toggleOnline();
    QTRY_VERIFY_WITH_TIMEOUT(isLit(pMain) && isLit(pAnnex), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(e.indicator(), QStringLiteral("indicator_grn.png"), 10000);

    // The main rack stops.
    const quint16 mainPort = e.mainRack.port();
    e.mainRack.stopListening();
    e.mainRack.dropConnections();
    QTRY_COMPARE_WITH_TIMEOUT(e.indicator(), QStringLiteral("indicator_ylw.png"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(isUnlit(pMain), 10000);
    // The annex rack goes on answering: its meter stays lit.
    const int polled = int(e.commandsStarting(e.annexRack, "GL ").size());
    QTRY_VERIFY_WITH_TIMEOUT(e.commandsStarting(e.annexRack, "GL ").size() >= polled + 3, 10000);
    QVERIFY(isLit(pAnnex));
    QVERIFY(isUnlit(pMain));

    // Both gone.
    e.annexRack.stopListening();
    e.annexRack.dropConnections();
    QTRY_COMPARE_WITH_TIMEOUT(e.indicator(), QStringLiteral("indicator_red.png"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(isUnlit(pAnnex), 10000);
    QVERIFY(isUnlit(pMain));

    // The main rack is back: the next level lights its meter again.
    QVERIFY(e.mainRack.listen(mainPort));
    QTRY_VERIFY_WITH_TIMEOUT(isLit(pMain), 15000);
    QVERIFY(isUnlit(pAnnex));
    e.toggleOnline();
}

// Online with no rooms combined the display draws nothing; a drag that
// starts inside its box moves the fader beneath as it does beside it.
void TestOnlineTruth::emptyCombinationDisplayTakesNoPress()
{
    OnlineEditor e;
    QVERIFY(e.listen());
    const QPointer<CControl> pFader = e.drop(QStringLiteral("Mic Inputs/Level"), 40, 40);
    QVERIFY(pFader);
    const QPoint knob = OnlineEditor::knobPoint(pFader);
    const QPointF onPanel = e.editor.model()->qmlRootItem()->mapFromScene(knob);
    const QPointer<CControl> pDisplay =
        e.drop(QStringLiteral("Ballroom/Active Combination"), 20, qRound(onPanel.y()) - 10);
    QVERIFY(pDisplay);
    const WWidget *pStrip = pDisplay->findWidget(QStringLiteral("activeroomcombo"));
    QVERIFY(pStrip);
    auto *pStripItem = qobject_cast<QQuickItem *>(pStrip->widget());

    e.toggleOnline();
    QTRY_VERIFY_WITH_TIMEOUT(!e.commandsStarting(e.mainRack, "GA").isEmpty(), 10000);
    QCOMPARE(pStrip->property("count").toInt(), 0);
    const QRectF strip = pStripItem->mapRectToScene(pStripItem->boundingRect());
    QVERIFY2(strip.contains(knob), qPrintable(QStringLiteral("strip %1,%2 %3x%4, knob %5,%6")
                                                  .arg(strip.x()).arg(strip.y()).arg(strip.width())
                                                  .arg(strip.height()).arg(knob.x()).arg(knob.y())));
    e.mainRack.clearCommands();
    e.dragFader(pFader);
    QTRY_VERIFY_WITH_TIMEOUT(!e.commandsStarting(e.mainRack, "SA ").isEmpty(), 10000);
    e.toggleOnline();
}

void TestOnlineTruth::offlineClosesWhatLeftUse_data()
{
    QTest::addColumn<bool>("reachable"); // the main rack's address its fake's, else none
    QTest::newRow("connected") << true;
    QTest::newRow("no address") << false;
}

// The main rack's last control taken off while online and the project saved:
// the rack is no longer in use, yet Go Offline closes its connection with
// the others, and an address given afterwards opens nothing while offline.
void TestOnlineTruth::offlineClosesWhatLeftUse()
{
    QFETCH(bool, reachable);
    OnlineEditor e;
    QVERIFY(e.listen(reachable ? QByteArray() : QByteArray("")));
    QVERIFY(e.drop(QStringLiteral("Dante/Meter 1"), 200, 20));
    const QPointer<CControl> pLevel = e.drop(QStringLiteral("Mic Inputs/Level"), 20, 20);
    QVERIFY(pLevel);
    e.toggleOnline();
    QVERIFY(e.isOnline());
    QTRY_COMPARE_WITH_TIMEOUT(e.annexRack.connectedCount(), 1, 10000);
    if (reachable)
        QTRY_COMPARE_WITH_TIMEOUT(e.mainRack.connectedCount(), 1, 10000);

    // Undo takes the level back off the panel while online.
    e.editor.main()->action(ActionId::Undo)->trigger();
    QVERIFY(!e.editor.panel()->contains(pLevel));
    QVERIFY(e.save());

    QSignalSpy mainClosed(&e.mainRack, &FakeProcessorServer::clientDisconnected);
    QSignalSpy annexClosed(&e.annexRack, &FakeProcessorServer::clientDisconnected);
    e.toggleOnline();
    QVERIFY(!e.isOnline());
    QVERIFY(annexClosed.count() == 1 || annexClosed.wait(10000));
    if (reachable)
        QVERIFY(mainClosed.count() == 1 || mainClosed.wait(10000));
    QCOMPARE(e.mainRack.connectedCount(), 0);
    QCOMPARE(e.annexRack.connectedCount(), 0);
    QCOMPARE(e.indicator(), QStringLiteral("indicator_red.png"));

    // Offline, a new address is taken and nothing connects.
    QCOMPARE(e.updateMainRackAddress(), (QStringList{QStringLiteral("Main Rack"), QStringLiteral("Annex Rack")}));
    HChassis *pMain = e.processor(QStringLiteral("Main Rack"));
    QVERIFY(pMain && pMain->transport());
    QCOMPARE(pMain->ipAddress(), QStringLiteral("127.0.0.1"));
    QCOMPARE(pMain->transport()->connectionState(), ConnectionState::Idle);
    // The rack takes connections in order: by the time it has taken one made
    // now, it would have taken one the update had made.
    const int accepted = e.mainRack.acceptedCount();
    QSignalSpy taken(&e.mainRack, &FakeProcessorServer::clientConnected);
    QTcpSocket later;
    later.connectToHost(e.mainRack.address(), e.mainRack.port());
    QVERIFY(taken.wait(10000));
    QCOMPARE(e.mainRack.acceptedCount(), accepted + 1);
    QCOMPARE(e.mainRack.connectedCount(), 1);
    QVERIFY(!e.isOnline());
}

// A processor in use that had no address goes online once it is given one,
// while another one in use cannot be reached: the new connection asks once
// whether the processor takes subscriptions, and keeps the answer.
void TestOnlineTruth::mendedAddressProbesOnce()
{
    OnlineEditor e;
    e.mainRack.setMode(FakeProcessorServer::Subscription);
    answerMeters(e.mainRack);
    QVERIFY(e.listen(QByteArray("")));
    e.annexRack.stopListening();
    QVERIFY(e.drop(QStringLiteral("Mic Inputs/Level"), 20, 20));
    QVERIFY(e.drop(QStringLiteral("Mic Inputs/Meter"), 120, 20));
    QVERIFY(e.drop(QStringLiteral("Dante/Meter 1"), 220, 20));
    e.toggleOnline();
    QVERIFY(e.isOnline());
    QCOMPARE(e.indicator(), QStringLiteral("indicator_red.png"));
    // A probe given up on a busy machine is written again, as the protocol allows.
    const auto mainClient = [&e]() {
        HChassis *pMain = e.processor(QStringLiteral("Main Rack"));
        return pMain ? qobject_cast<ITcpClient *>(pMain->transport()) : nullptr;
    };
    ReportedFailures failures;

    QCOMPARE(e.updateMainRackAddress(), (QStringList{QStringLiteral("Main Rack"), QStringLiteral("Annex Rack")}));
    // The client made for the new address.
    failures.watch(mainClient());
    QVERIFY(failures.isWatching(mainClient()));
    QTRY_COMPARE_WITH_TIMEOUT(e.indicator(), QStringLiteral("indicator_ylw.png"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!e.commandsStarting(e.mainRack, "SUB \"GA").isEmpty(), 10000);
    // Rounds of meter polls later, nothing has asked again.
    const int polled = int(e.commandsStarting(e.mainRack, "GL ").size());
    QTRY_VERIFY_WITH_TIMEOUT(e.commandsStarting(e.mainRack, "GL ").size() >= polled + 3, 10000);
    QCOMPARE(failures.requestedCount(e.mainRack.commands(), "SUB"), 1);
    QCOMPARE(e.commandsStarting(e.mainRack, "UNS "), QList<QByteArray>());
    QCOMPARE(e.mainRack.acceptedCount(), 1);
    e.toggleOnline();
}

void TestOnlineTruth::everyWayOfflineClosesInOrder_data()
{
    QTest::addColumn<QString>("way"); // "offline": Go Offline; "reimport": the same design again; "open": File › Open
    QTest::newRow("go offline") << "offline";
    QTest::newRow("re-import") << "reimport";
    QTest::newRow("open project") << "open";
}

// However the editor goes offline, each processor sees its connection closed
// in order, never reset.
void TestOnlineTruth::everyWayOfflineClosesInOrder()
{
    QFETCH(QString, way);
    OnlineEditor e;
    QVERIFY(e.listen());
    answerMeters(e.annexRack);
    QVERIFY(e.drop(QStringLiteral("Mic Inputs/Level"), 20, 20));
    QVERIFY(e.drop(QStringLiteral("Dante/Meter 1"), 200, 20));
    QVERIFY(e.save());
    const QString project = e.editor.model()->projectPath();

    e.toggleOnline();
    QTRY_COMPARE_WITH_TIMEOUT(e.indicator(), QStringLiteral("indicator_grn.png"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!e.commandsStarting(e.mainRack, "GA").isEmpty(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!e.commandsStarting(e.annexRack, "GL ").isEmpty(), 10000);

    // Both racks speak just before the editor goes offline: it is busy and
    // has not read them when it closes.
    e.mainRack.push("GA\"Mic Inputs\">1=-20");
    e.annexRack.push("GL 0 [-10,-10,-10,-10,-10,-10,-10,-10]");
    if (way == QLatin1String("offline")) {
        e.toggleOnline();
    } else if (way == QLatin1String("reimport")) {
        QVERIFY(e.reimport());
    } else {
        e.editor.openProject(project);
        QCOMPARE(e.editor.model()->projectPath(), project);
    }
    QVERIFY(!e.isOnline());
    for (FakeProcessorServer *pRack : {&e.mainRack, &e.annexRack}) {
        QTRY_COMPARE_WITH_TIMEOUT(pRack->orderlyCloseCount() + pRack->resetCloseCount(), 1, 10000);
        QCOMPARE(pRack->resetCloseCount(), 0);
    }
}

void TestOnlineTruth::dragAfterADropSetsOnce_data()
{
    QTest::addColumn<QString>("probe"); // "unanswered", or "answered late": once the drag's set waits behind it
    QTest::addColumn<bool>("slow");     // each answer comes in two writes some milliseconds apart
    QTest::newRow("probe unanswered") << "unanswered" << false;
    QTest::newRow("probe unanswered, slow answers") << "unanswered" << true;
    QTest::newRow("probe answered behind the set") << "answered late" << false;
}

// A subscribing rack drops the connection and takes the next one, whose
// probe it leaves unanswered, or answers only once the drag's first set is
// queued behind it: the fader's sets on the new connection each reach it
// once, and a slow answer is awaited, not asked for again.
void TestOnlineTruth::dragAfterADropSetsOnce()
{
    QFETCH(QString, probe);
    QFETCH(bool, slow);
    const bool late = probe == QLatin1String("answered late");
    OnlineEditor e;
    e.mainRack.setMode(FakeProcessorServer::Subscription);
    QVERIFY(e.listen());
    const QPointer<CControl> pFader = e.drop(QStringLiteral("Mic Inputs/Level"), 40, 40);
    QVERIFY(pFader);
    e.toggleOnline();
    QTRY_COMPARE_WITH_TIMEOUT(e.indicator(), QStringLiteral("indicator_grn.png"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!e.commandsStarting(e.mainRack, "SUB \"GA").isEmpty(), 10000);

    if (late)
        e.mainRack.holdAnswers("SUB");
    else
        e.mainRack.setUnanswered("SUB");
    // A slow rack's answers to the fader's polls take two writes.
    e.mainRack.setSplitReplies(slow);
    if (slow)
        e.mainRack.setAnswer("GA\"Mic Inputs\">1", "GA\"Mic Inputs\">1=-20.0");
    // The rack drops the connection and takes the next one.
    const auto reconnect = [&e](int accepted) {
        e.mainRack.clearCommands();
        e.mainRack.dropConnections();
        QTRY_COMPARE_WITH_TIMEOUT(e.indicator(), QStringLiteral("indicator_red.png"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(e.indicator(), QStringLiteral("indicator_grn.png"), 10000);
        // Green once the connection is made; the rack, on this thread, takes it
        // from its queue only when its own turn comes.
        QTRY_COMPARE_WITH_TIMEOUT(e.mainRack.acceptedCount(), accepted, 10000);
    };
    reconnect(2);
    if (QTest::currentTestFailed())
        return;
    if (late) {
        // The drag comes while the new connection's probe waits for its answer. A starved
        // editor may give the probe up before the drag has queued its set: the rack then
        // takes a new connection and the drag comes again, until a set waits behind a probe.
        HChassis *pMain = e.processor(QStringLiteral("Main Rack"));
        QVERIFY(pMain);
        const auto *pClient = qobject_cast<const ITcpClient *>(pMain->transport());
        QVERIFY(pClient);
        const ITcpDispatcher *pDispatcher = pClient->dispatcher();
        bool bBehind = false;
        for (int attempt = 0; attempt < 10 && !bBehind; ++attempt) {
            if (attempt > 0) {
                e.mainRack.holdAnswers("SUB");
                reconnect(attempt + 2);
                if (QTest::currentTestFailed())
                    return;
            }
            QTRY_VERIFY_WITH_TIMEOUT(e.mainRack.commandCount("SUB") > 0, 10000);
            const QString before = pFader->transform()->valueText();
            e.dragFader(pFader, attempt % 2 == 1);
            QTRY_VERIFY_WITH_TIMEOUT(pFader->transform()->valueText() != before, 10000);
            // The set went out after the probe; a probe still being asked holds it back.
            bBehind = pDispatcher->currentMessage().m_baReplyPrefix == "SUB"
                      && pDispatcher->dispatchState() != ITcpDispatcher::Idle;
        }
        QVERIFY2(bBehind, "the probe was given up before every drag");
        e.mainRack.releaseHeld();
        // The answer switched subscriptions on: the fader's value is
        // subscribed, after any resend of the sets queued before.
        QTRY_VERIFY_WITH_TIMEOUT(!e.commandsStarting(e.mainRack, "SUB \"GA").isEmpty(), 10000);
        QVERIFY(!e.commandsStarting(e.mainRack, "SA ").isEmpty());
    } else {
        e.mainRack.clearCommands();
        e.dragFader(pFader);
        QTRY_VERIFY_WITH_TIMEOUT(!e.commandsStarting(e.mainRack, "SA ").isEmpty(), 10000);
        // Polls taken after the drag's last set come after any resend of it.
        const int seen = int(e.mainRack.commands().size());
        QTRY_VERIFY_WITH_TIMEOUT(e.mainRack.commands().mid(seen).count("GA\"Mic Inputs\">1") >= 2, 10000);
    }
    const QList<QByteArray> sets = e.commandsStarting(e.mainRack, "SA ");
    for (const QByteArray &set : sets)
        QVERIFY2(sets.count(set) == 1, set.constData());
    QCOMPARE(e.mainRack.askedAgainWhileAnsweringCount(), 0);
    e.toggleOnline();
}

VVB_TEST_MAIN(TestOnlineTruth)
#include "tst_onlinetruth.moc"
