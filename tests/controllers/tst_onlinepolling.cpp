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
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <memory>

// What an editor online asks the processors for, from a design imported
// through the menu: parameter sets by link and list, and meters only while
// their panel is shown.
class TestOnlinePolling : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void parameterSetLinkAndListAgree_data();
    void parameterSetLinkAndListAgree();
    void meterOnAHiddenPanelStopsPolling();
    void aDropPollsNoOtherMeter();
};

void TestOnlinePolling::cleanup()
{
    DChooser::setResponder({});
    DMessageBox::setBoxResponder({});
}

void TestOnlinePolling::parameterSetLinkAndListAgree_data()
{
    QTest::addColumn<QByteArray>("dayId");
    QTest::addColumn<QByteArray>("nightId");
    QTest::addColumn<bool>("nightFirst");
    QTest::newRow("numbered from 1, in list order") << QByteArray("1") << QByteArray("2") << false;
    QTest::newRow("numbered from 1, listed the other way") << QByteArray("1") << QByteArray("2") << true;
    QTest::newRow("numbered after other elements") << QByteArray("11") << QByteArray("12") << false;
}

// A text link for one set and the list of a parameter-set list select the
// same set with the same number, and both show the set the processor
// reports. A set is in several lists at different places, so the number is
// the set's own, from the design, not its place in a list.
void TestOnlinePolling::parameterSetLinkAndListAgree()
{
    QFETCH(QByteArray, dayId);
    QFETCH(QByteArray, nightId);
    QFETCH(bool, nightFirst);
    DesignEditor editor;
    DesignFixture design;
    const auto p = &DesignFixture::property;
    design.parameterSets = "\t<ParameterSet id=\"" + dayId + "\">\r\n" + p("title", "Param Set.") + p("label", "Day")
                           + p("nodeID", "41") + "\t</ParameterSet>\r\n"
                           + "\t<ParameterSet id=\"" + nightId + "\">\r\n" + p("title", "Param Set.")
                           + p("label", "Night") + p("nodeID", "42") + "\t</ParameterSet>\r\n";
    design.assignment.replace("<ParameterSet id=\"300\"/>", "<ParameterSet id=\"" + dayId + "\"/>");
    design.assignment.replace("<ParameterSet id=\"301\"/>", "<ParameterSet id=\"" + nightId + "\"/>");
    const QByteArray day = "<Assign targetID=\"" + dayId + "\"/>";
    const QByteArray night = "<Assign targetID=\"" + nightId + "\"/>";
    design.assignment.replace("<Assign targetID=\"301\"/><Assign targetID=\"300\"/>",
                              nightFirst ? night + day : day + night);
    const int dayNumber = dayId.toInt();
    const int nightNumber = nightId.toInt();
    const QByteArray daySet = "SS " + QByteArray::number(dayNumber, 16) + ' ';
    const QByteArray nightSet = "SS " + QByteArray::number(nightNumber, 16) + ' ';
    editor.rack.setAnswer("GS ", "S " + QByteArray::number(nightNumber, 16));
    QVERIFY(editor.open(design));
    CControl *pDayLink = editor.drop(QStringLiteral("ParameterSets"), QStringLiteral("Day"), 20, 20);
    CControl *pNightLink = editor.drop(QStringLiteral("ParameterSets"), QStringLiteral("Night"), 20, 100);
    CControl *pList = editor.drop(QStringLiteral("ParameterSetLists"), QStringLiteral("Daily"), 200, 20);
    QVERIFY(pDayLink && pNightLink && pList);
    WWidget *pDay = pDayLink->findWidget(QStringLiteral("textlink"));
    WWidget *pNight = pNightLink->findWidget(QStringLiteral("textlink"));
    WWidget *pChoice = pList->findWidget(QStringLiteral("droplist"));
    QVERIFY(pDay && pNight && pChoice);

    editor.goOnline(true);
    QTRY_VERIFY_WITH_TIMEOUT(editor.rack.connectedCount() > 0, 10000);
    // The processor reports Night: Night is lit and the list shows Night.
    QTRY_COMPARE_WITH_TIMEOUT(pNight->widgetProperty("current").toInt(), nightNumber, 10000);
    QCOMPARE(pNight->widgetProperty("index").toInt(), nightNumber);
    QCOMPARE(pDay->widgetProperty("index").toInt(), dayNumber);
    QTRY_COMPARE_WITH_TIMEOUT(pChoice->widgetProperty("currentText").toString(), QStringLiteral("Night"), 10000);

    const int dayEntry = nightFirst ? 1 : 0;
    editor.click(pDay);
    QTRY_COMPARE_WITH_TIMEOUT(editor.requestedStarting("SS ").size(), 1, 10000);
    QVERIFY(editor.choose(pChoice, dayEntry));
    QTRY_COMPARE_WITH_TIMEOUT(editor.requestedStarting("SS ").size(), 2, 10000);
    QVERIFY(editor.choose(pChoice, 1 - dayEntry));
    QTRY_COMPARE_WITH_TIMEOUT(editor.requestedStarting("SS ").size(), 3, 10000);
    editor.click(pNight);
    QTRY_COMPARE_WITH_TIMEOUT(editor.requestedStarting("SS ").size(), 4, 10000);
    // Day by link, Day and Night by list, Night by link.
    QCOMPARE(editor.requestedStarting("SS "), (QList<QByteArray>{daySet, daySet, nightSet, nightSet}));
    editor.goOnline(false);
}

// Only the panel on show is polled; its meters poll on their own timers,
// which a switch to another panel stops and a switch back starts again.
void TestOnlinePolling::meterOnAHiddenPanelStopsPolling()
{
    DesignEditor editor;
    QVERIFY(editor.open());
    HNode *pInputs = editor.model->rootNode()->findByAttribute(QStringLiteral("label"), QStringLiteral("Mic Inputs"));
    QVERIFY(pInputs);
    // A fader on the first panel: its polls, one round after another while that panel is
    // shown, measure the time in which a meter that still ran would have polled.
    QVERIFY(editor.drop(QStringLiteral("Lobby Gain"), QStringLiteral("Level"), 20, 20));
    const auto shownPanelPolled = [&](int rounds) {
        const qsizetype from = editor.commandsStarting("GA\"Lobby Gain\"").size();
        return QTest::qWaitFor([&] { return editor.commandsStarting("GA\"Lobby Gain\"").size() >= from + rounds; },
                               10000);
    };
    // The inputs dragged in as a panel of their own, with their meter.
    editor.model->qmlInterface()->dropPanel(QStringLiteral("Mic Inputs"),
                                            QString::number(quint64(reinterpret_cast<quintptr>(pInputs))));
    CControl *pMeterPanel = editor.model->currentPanel();
    QVERIFY(pMeterPanel);
    QVERIFY(editor.model->gotoPage(1));
    QCOMPARE(editor.model->currentPanel(), pMeterPanel);
    // Its bound controls make going online worth it.
    QVERIFY(editor.pMain->action(ActionId::GoOnline)->isEnabled());

    editor.goOnline(true);
    QTRY_VERIFY_WITH_TIMEOUT(editor.rack.connectedCount() > 0, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(editor.commandsStarting("GL ").size() >= 2, 10000);

    QVERIFY(editor.model->gotoPage(0));
    // Once the first panel is polled the switch has taken effect: a meter's poll sent before
    // it has arrived by then, on the same connection.
    QVERIFY(shownPanelPolled(1));
    const int polled = editor.commandsStarting("GL ").size();
    QVERIFY(shownPanelPolled(4));
    QCOMPARE(editor.commandsStarting("GL ").size(), polled);

    QVERIFY(editor.model->gotoPage(1));
    QTRY_VERIFY_WITH_TIMEOUT(editor.commandsStarting("GL ").size() >= polled + 2, 10000);
    // A dropped connection comes back by itself; the hidden meter stays quiet.
    QVERIFY(editor.model->gotoPage(0));
    editor.rack.dropConnections();
    QTRY_VERIFY_WITH_TIMEOUT(editor.rack.acceptedCount() >= 2, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(editor.rack.connectedCount() > 0, 10000);
    QVERIFY(shownPanelPolled(1));
    const int reconnected = editor.commandsStarting("GL ").size();
    QVERIFY(shownPanelPolled(4));
    QCOMPARE(editor.commandsStarting("GL ").size(), reconnected);
    // Offline and online again while another panel is shown.
    editor.goOnline(false);
    editor.goOnline(true);
    QTRY_VERIFY_WITH_TIMEOUT(editor.rack.connectedCount() > 0, 10000);
    QVERIFY(shownPanelPolled(1));
    const int again = editor.commandsStarting("GL ").size();
    QVERIFY(shownPanelPolled(4));
    QCOMPARE(editor.commandsStarting("GL ").size(), again);
    editor.goOnline(false);
}

// A control placed beside meters online is the one control set up: the
// meters already shown poll on their own timers, not all at once with each
// placing, however many the panel holds. Edit mode goes offline, so a user
// never drops online: the drop is handed over as the canvas's drop area
// hands it, the state the drop benchmark times. The drop runs no event
// loop, so no timer's poll can fall within it.
void TestOnlinePolling::aDropPollsNoOtherMeter()
{
    DesignEditor editor;
    QVERIFY(editor.open());
    // Three meters side by side, room left below them.
    for (int x : {20, 100, 180})
        QVERIFY(editor.drop(QStringLiteral("Mic Inputs"), QStringLiteral("Meter"), x, 20));
    editor.goOnline(true);
    QTRY_VERIFY_WITH_TIMEOUT(editor.rack.connectedCount() > 0, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(editor.commandsStarting("GL ").size() >= 3, 10000);
    QStringList boxes;
    TextAnswer::answerBoxes([&boxes](const QString &, const QString &text) {
        boxes << text;
        return 0;
    });
    QWidget *pWindow = editor.pMain->mainWindow();
    const QSize minimum = pWindow->minimumSize();
    const QSize hint = pWindow->sizeHint();
    const QString logPath =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/vmrlog.txt");
    const qsizetype logBefore = TestSupport::readAll(logPath).size();

    QVERIFY(editor.drop(QStringLiteral("Lobby Gain"), QStringLiteral("Mute"), 20, 350));
    QStringList sent;
    for (const QByteArray &line : TestSupport::readAll(logPath).mid(logBefore).split('\n')) {
        if (line.startsWith("sendStruct"))
            sent << QString::fromUtf8(line);
    }
    const auto polled = [](const QString &line) { return line.contains(QLatin1String("GL ")); };
    QVERIFY2(std::none_of(sent.cbegin(), sent.cend(), polled), qPrintable(sent.join(QLatin1Char('\n'))));
    // Placed where it fits, the control neither asks nor tells anything, and
    // the window keeps its size hints.
    QVERIFY(TestSupport::waitForFrame(editor.view()));
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
    QCOMPARE(pWindow->minimumSize(), minimum);
    QCOMPARE(pWindow->sizeHint(), hint);
    editor.goOnline(false);
}

VVB_TEST_MAIN(TestOnlinePolling)
#include "tst_onlinepolling.moc"
