/*
 * Qt Test cases for WButton, the button widget: most slots build a button through a fixture, drive
 * it by gestures, mouse events, device replies or editor scripts, and check what it sends, shows,
 * resolves and saves. The Button fixture binds a button to a fake node and protocol, so rows can
 * compare sentBytes and feed replies. OnlineFixture instead runs buttons against a fake processor
 * server. Each data-driven slot pairs with a _data slot whose rows QTest feeds one at a time, and
 * init resets the shared editor before each. Tests that touch the archive singleton clear it
 * before and after.
 */
#include "hardware/HChassis.h"
#include "model/CAttributes.h"
#include "model/CCanvas.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/BoundWidgetFixture.h"
#include "support/CanvasWindow.h"
#include "support/DesignFixture.h"
#include "support/DrawnCaptions.h"
#include "support/EditorFixture.h"
#include "support/EditorSteps.h"
#include "support/OnlineFixture.h"
#include "support/RowEditor.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "support/WarningCollector.h"
#include "transforms/TTransform.h"
#include "utility/UArchive.h"
#include "utility/UArchiveHeader.h"
#include "xml/XmlWriter.h"
#include "widgets/WButton.h"

#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlAttributes>

namespace {

using Settings = WidgetFixture::Settings;
using Bytes = QList<int>;

// Builds the settings every Button starts from: an 80 by 30 box at (10, 20) and the given action,
// with more appended after them. A key repeated in more, such as action in
// badNumbersAreReadAsZero, therefore comes later in the list than the default.
// reopenRestoresEverySetting relies on this box when it compares widgetRect with QRectF(10, 20,
// 80, 30).
Settings withAction(const QString &action, const Settings &more = {})
{
    Settings settings{{"x", "10"}, {"y", "20"}, {"width", "80"}, {"height", "30"}, {"action", action}};
    settings.append(more);
    return settings;
}

// A mute-type button with texts, bound through "chrL" over the letters.
struct Button : BoundWidgetFixture
{
    // Forwards to BoundWidgetFixture with the widget kind button, the settings from withAction,
    // the letters of set and the attribute group list. The set defaults to F,O and the node to a
    // new FakeNode, so a test that needs labels or a channel count passes its own node.
    explicit Button(const QString &action, const QString &set = QStringLiteral("F,O"), const Settings &more = {},
                    FakeNode *pNode = new FakeNode)
        : BoundWidgetFixture(QStringLiteral("button"), withAction(action, more), letters(set), QStringLiteral("list"),
                             pNode)
    {
    }

    // Null when the fixture's widget is not a WButton, as qobject_cast gives; the tests call it
    // unchecked, relying on the button kind passed in the constructor.
    WButton *button() const { return qobject_cast<WButton *>(widget); }

    // Presses and releases as QML does: "P" a press, "R" a release.
    void play(const QString &gestures)
    {
        // Any character other than P counts as a release, so PRPR is two full clicks and R alone
        // is a lone release.
        for (QChar gesture : gestures) {
            if (gesture == QLatin1Char('P'))
                button()->outputPressed();
            else
                button()->outputReleased();
        }
    }

    // Reads the state from the widget's property rather than from WButton::isChecked, so tests can
    // check that the drawn state and the C++ state agree.
    bool shownChecked() const { return widget->widgetProperty("checked").toBool(); }
    QString property(const char *name) const { return widget->widgetProperty(name).toString(); }
};

// Builds a name/value attribute pair of the kind a design file property carries;
// QXmlAttributes::append takes the qualified name, namespace URI, local name and value, and the
// URI is left empty.
QXmlAttributes buttonDesignProperty(const QString &name, const QString &value)
{
    QXmlAttributes attributes;
    attributes.append(QStringLiteral("name"), QString(), QStringLiteral("name"), name);
    attributes.append(QStringLiteral("value"), QString(), QStringLiteral("value"), value);
    return attributes;
}

// A logic block of that many channels.
FakeNode *logicNode(int channels)
{
    // The node takes its channel count through parseAttributes, as if read from a design file, so
    // logicNode(16) yields a block whose ChannelCount the button reports as 16.
    auto *pNode = new FakeNode;
    pNode->setTitle(QStringLiteral("Logic"));
    pNode->parseAttributes(buttonDesignProperty(QStringLiteral("controlCount"), QString::number(channels)));
    return pNode;
}

// The built-in resource a path names when resolved against the button's QML file.
QString resourceOf(const QString &path)
{
    // QUrl resolution walks relative paths from the QML file's directory. For example,
    // ../images/ledOn.png against qrc:/qmlcontrol/QmlButton.qml gives qrc:/images/ledOn.png. With
    // the colon prefix added, that becomes the resource path :/images/ledOn.png, which QFile can
    // open.
    const QUrl resolved = QUrl(QStringLiteral("qrc:/qmlcontrol/QmlButton.qml")).resolved(QUrl(path));
    return QLatin1Char(':') + resolved.path();
}

// The design with the automatic mixer "Panel Mics", whose microphones' mutes
// show a speaker beside "Panel Left MUTE" and the like.
DesignFixture micMixerDesign()
{
    // Adds the level range and the stage blocks to a fresh design; EditorSteps runs each row's
    // script against this design.
    DesignFixture design;
    design.addLevelRange();
    design.addStageBlocks();
    return design;
}

// Where the image a button shows is missing, or smaller than half the side
// its height and image size ask for (never wider than the button).
QString imageFault(const CControl *pControl, const EditorFixture &editor)
{
    // An empty result means the image passes; otherwise the text names the first check that
    // failed, for use in the QVERIFY2 message.
    const QList<QQuickItem *> images = DrawnCaptions::shownImages(pControl);
    // Exactly one image must be drawn; none or two both fail here.
    if (images.size() != 1)
        return QStringLiteral("%1 images shown").arg(images.size());
    const WWidget *pButton = pControl->findWidget(QStringLiteral("button"));
    const qreal height = pControl->bounds().height();
    // The side asked for is the height times imageSize, times 0.8 where the button has a border,
    // capped by the width. A 40 by 60 button with imageSize 0.8 and a border asks 60 × 0.8 × 0.8 =
    // 38.4. A drawn image whose shorter side is under 38.4 / 2 − 0.5 = 18.7 then fails.
    const qreal asked = qMin(height * pButton->widgetProperty("imageSize").toReal()
                                 * (pButton->widgetProperty("hasBorder").toBool() ? 0.8 : 1.0),
                             pControl->bounds().width());
    const QRectF drawn = DrawnCaptions::boxOnCanvas(images.first(), editor);
    // Half a pixel of slack absorbs rounding of the drawn box.
    if (qMin(drawn.width(), drawn.height()) < asked / 2 - 0.5)
        return QStringLiteral("image %1 for a side of %2").arg(TestSupport::rectText(drawn)).arg(asked);
    // The bounds are widened by half a pixel on each side, for the same rounding, before checking
    // that the image lies inside.
    if (!pControl->bounds().adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn))
        return QStringLiteral("image %1 outside the button").arg(TestSupport::rectText(drawn));
    return QString();
}

void waitForHoldToEnd(WButton *pButton)
{
    // Polls until the hold ends, giving up after three hold times, so a hold that never ends fails
    // rather than hanging.
    QTRY_VERIFY_WITH_TIMEOUT(!pButton->isHolding(), 3 * WButton::HoldTime);
}

} // namespace

// Each private slot is a test function that QTest runs in declaration order; a _data slot's rows
// are fed one by one to the slot of the same name.
class TestWButton : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init before every test function and each of its data rows, so the shared editor
    // is reset before each.
    void init() { m_editor.init(); }
    // values out
    void gesturesSend_data();
    void gesturesSend();
    void momentaryLogicChannelKeepsItsState_data();
    void momentaryLogicChannelKeepsItsState();
    void pulseEndsInTheStateItBeganFrom_data();
    void pulseEndsInTheStateItBeganFrom();
    void nothingGoesOutUnbound_data();
    void nothingGoesOutUnbound();
    void mouseOnTheCanvas_data();
    void mouseOnTheCanvas();
    void setupButtonOpensTheSetupMenu();

    // values in
    void repliesInsideTheHoldAreIgnored_data();
    void repliesInsideTheHoldAreIgnored();

    // channels and texts
    void setAndResetTakeTheChannelAfterTheBlock_data();
    void setAndResetTakeTheChannelAfterTheBlock();
    void channelChangeRewritesTextsAndBinding_data();
    void channelChangeRewritesTextsAndBinding();
    void textSubstitutions_data();
    void textSubstitutions();
    void reloadRenamesTextsBeginningWithTheLabel();
    void badNumbersAreReadAsZero();

    // images
    void imageNamesResolveInTableOrder_data();
    void imageNamesResolveInTableOrder();
    void imageSetIsDerived_data();
    void imageSetIsDerived();
    void contentModeAppliesTheImageSet_data();
    void contentModeAppliesTheImageSet();
    void textAndImageSitSideBySide_data();
    void textAndImageSitSideBySide();
    void captionKeepsItsSizeWhenItSwitches_data();
    void captionKeepsItsSizeWhenItSwitches();
    void imageStaysBesideItsCaption_data();
    void imageStaysBesideItsCaption();
    void identicalMutesDrawOneSize();
    void reskinRewritesOnlySkinAndAccentPaths_data();
    void reskinRewritesOnlySkinAndAccentPaths();
    void userImagesGoIntoTheArchive_data();
    void userImagesGoIntoTheArchive();

    // online
    void liveRoundTrip_data();
    void liveRoundTrip();

    // connection indicator
    void indicatorFollowsTheConnections_data();
    void indicatorFollowsTheConnections();

    // settings
    void actionWords_data();
    void actionWords();
    void saveAndReopenGiveTheSameFile_data();
    void saveAndReopenGiveTheSameFile();
    void reopenRestoresEverySetting();
    void propertyIds_data();
    void propertyIds();

private:
    // One editor for the rows on the canvas, as a new one would be for each.
    RowEditor m_editor{{QStringLiteral("imageStaysBesideItsCaption"), QStringLiteral("identicalMutesDrawOneSize")}};
};

// ---------------------------------------------------------------- values out

void TestWButton::gesturesSend_data()
{
    // Each row gives the action word, the letters of the set, the gestures to play, the bytes
    // expected out in order, and the state left afterwards.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("gestures");
    QTest::addColumn<Bytes>("sent");
    QTest::addColumn<bool>("checked");

    // In these rows the byte matches the letter's position in the set: F is 0, O 1, T 2 and P 3.
    // An alternating click sends on the press and flips the state, so a second click sends 0 and
    // clears it. A release without a press sends nothing.
    QTest::newRow("alternating click") << "alternating" << "F,O" << "PR" << Bytes{1} << true;
    QTest::newRow("alternating two clicks") << "alternating" << "F,O" << "PRPR" << Bytes{1, 0} << false;
    QTest::newRow("alternating release alone") << "alternating" << "F,O" << "R" << Bytes{} << false;
    // The sequence and momentary buttons send 1 on the press and 0 on the release, so they are
    // checked only while held; a press alone leaves them checked.
    QTest::newRow("sequence click") << "sequence" << "F,O" << "PR" << Bytes{1, 0} << false;
    QTest::newRow("sequence press") << "sequence" << "F,O" << "P" << Bytes{1} << true;
    QTest::newRow("momentary click") << "sendOthenF" << "F,O" << "PR" << Bytes{1, 0} << false;
    QTest::newRow("momentary press") << "sendOthenF" << "F,O" << "P" << Bytes{1} << true;
    // A toggle sends the position of T. When the set has no T the row expects 255 instead, and the
    // button still shows checked.
    QTest::newRow("toggle") << "toggle" << "F,O,T" << "PR" << Bytes{2} << true;
    QTest::newRow("toggle without T") << "toggle" << "F,O" << "PR" << Bytes{255} << true;
    QTest::newRow("pulse") << "pulse" << "F,O,T,P" << "PR" << Bytes{3} << true;
    // None, the setup menu and the connection indicator send nothing and stay unchecked, even over
    // two clicks.
    QTest::newRow("none") << "none" << "F,O" << "PR" << Bytes{} << false;
    QTest::newRow("setup menu") << "showSetupMenu" << "F,O" << "PRPR" << Bytes{} << false;
    QTest::newRow("indicator") << "showConnectionStatus" << "F,O" << "PR" << Bytes{} << false;
}

// Releases send only for the sequence and the momentary button.
void TestWButton::gesturesSend()
{
    QFETCH(QString, action);
    QFETCH(QString, set);
    QFETCH(QString, gestures);
    QFETCH(Bytes, sent);
    QFETCH(bool, checked);
    // A fresh fixture per row, so bytes from one row never count in the next.
    Button f(action, set);
    f.play(gestures);
    QCOMPARE(f.protocol.sentBytes(), sent);
    // Every value sent must carry the fixture's own transform, not merely the right byte.
    for (TTransform *pTransform : f.protocol.sentValues())
        QCOMPARE(pTransform, f.transform());
    // Both the C++ state and the QML property are checked, so the two cannot drift apart
    // unnoticed.
    QCOMPARE(f.button()->isChecked(), checked);
    QCOMPARE(f.shownChecked(), checked);
}

void TestWButton::momentaryLogicChannelKeepsItsState_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");

    // For a logic channel the momentary button ends in the opposite of the state the device
    // reported before the press; a mute always ends off.
    QTest::newRow("logic channel off stays on") << "logicChannel" << false << true;
    QTest::newRow("logic channel on goes off") << "logicChannel" << true << false;
    QTest::newRow("mute off goes off") << "mute" << false << false;
    QTest::newRow("mute on goes off") << "mute" << true << false;
}

void TestWButton::momentaryLogicChannelKeepsItsState()
{
    QFETCH(QString, type);
    QFETCH(bool, before);
    QFETCH(bool, after);
    // Channel 1 is given so the logic channel binds to a channel; the rows vary only buttonType
    // and the starting state.
    Button f(QStringLiteral("sendOthenF"), QStringLiteral("F,O"), {{"buttonType", type}, {"channel", "1"}});
    // The reply sets the starting state: O shows checked and F unchecked, as the next line
    // confirms.
    f.reply(before ? QStringLiteral("O") : QStringLiteral("F"));
    QCOMPARE(f.shownChecked(), before);
    f.play(QStringLiteral("P"));
    // Whatever the start, the button shows checked while held.
    QVERIFY(f.shownChecked());
    f.play(QStringLiteral("R"));
    // The bytes are 1 then 0 in every row; only the state shown afterwards differs.
    QCOMPARE(f.protocol.sentBytes(), (Bytes{1, 0}));
    QCOMPARE(f.shownChecked(), after);
}

void TestWButton::pulseEndsInTheStateItBeganFrom_data()
{
    QTest::addColumn<bool>("before");
    QTest::addColumn<QString>("gestures");

    // Each row is a starting state and the clicks played inside one pulse.
    QTest::newRow("one press from off") << false << "PR";
    QTest::newRow("two presses from off") << false << "PRPR";
    QTest::newRow("three presses from off") << false << "PRPRPR";
    QTest::newRow("one press from on") << true << "PR";
    QTest::newRow("two presses from on") << true << "PRPR";
}

// A second press inside the pulse sends again but does not lengthen it.
void TestWButton::pulseEndsInTheStateItBeganFrom()
{
    QFETCH(bool, before);
    QFETCH(QString, gestures);
    Button f(QStringLiteral("pulse"), QStringLiteral("F,O,T,P"));
    f.reply(before ? QStringLiteral("O") : QStringLiteral("F"));
    f.play(gestures);
    QVERIFY(f.button()->isPulsing());
    // Each press sends P once more. Three presses give Bytes(3, 3), that is {3, 3, 3}, built by
    // QList's count-and-value constructor.
    const int presses = int(gestures.count(QLatin1Char('P')));
    QCOMPARE(f.protocol.sentBytes(), Bytes(presses, 3));
    // The spy starts after the presses, so it counts only what happens as the pulse ends. At most
    // one change means the state returns directly, without passing through another.
    QSignalSpy checkedChanges(f.widget->widget(), SIGNAL(checkedChanged()));
    // QTRY_VERIFY polls, giving the pulse time to end on its own.
    QTRY_VERIFY(!f.button()->isPulsing());
    QCOMPARE(f.shownChecked(), before);
    QCOMPARE(f.button()->isChecked(), before);
    QVERIFY(checkedChanges.size() <= 1);
}

void TestWButton::nothingGoesOutUnbound_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("alternating") << "alternating";
    QTest::newRow("sequence") << "sequence";
    QTest::newRow("momentary") << "sendOthenF";
}

// Without a protocol the press does nothing, and so does its release.
void TestWButton::nothingGoesOutUnbound()
{
    QFETCH(QString, action);
    // A bare fixture with no protocol or node bound, unlike Button.
    WidgetFixture fx;
    CControl *pControl = fx.addControl(QStringLiteral("Button"), QStringLiteral("Control"));
    // The widget is read straight from the settings onto a plain control.
    auto *pButton = qobject_cast<WButton *>(WidgetFixture::readWidget(pControl, QStringLiteral("button"),
                                                                      withAction(action)));
    QVERIFY(pButton);
    // Initialized before the press, as a bound button would be, so the only thing missing is the
    // binding.
    pControl->initialize();
    pButton->outputPressed();
    pButton->outputReleased();
    // Neither the C++ state nor the drawn state changes when nothing could go out.
    QVERIFY(!pButton->isChecked());
    QVERIFY(!pButton->widgetProperty("checked").toBool());
}

void TestWButton::mouseOnTheCanvas_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<Bytes>("onPress");
    QTest::addColumn<Bytes>("onRelease");

    // sentBytes accumulates, so onRelease includes the press's byte. The alternating button adds
    // nothing on release, while sequence and momentary add the 0.
    QTest::newRow("alternating") << "alternating" << Bytes{1} << Bytes{1};
    QTest::newRow("sequence") << "sequence" << Bytes{1} << Bytes{1, 0};
    QTest::newRow("momentary") << "sendOthenF" << Bytes{1} << Bytes{1, 0};
}

// A press goes out while the mouse is down, the release when it comes up.
void TestWButton::mouseOnTheCanvas()
{
    QFETCH(QString, action);
    QFETCH(Bytes, onPress);
    QFETCH(Bytes, onRelease);
    // Texts are given so the button has something to draw in the window.
    Button f(action, QStringLiteral("F,O"), {{"ontext", "On"}, {"offtext", "Off"}});
    // The widget must be visible for the window to render it and pass it mouse events.
    f.widget->setWidgetVisible(true);
    CanvasWindow window(f.fx.canvas());
    QVERIFY(window.isExposed());
    auto *pItem = qobject_cast<QQuickItem *>(f.widget->widget());
    // The point at the item's centre, in window coordinates, so the press lands on the button.
    const QPoint centre = CanvasWindow::pointIn(pItem, 0.5, 0.5);
    QTest::mousePress(window.window(), Qt::LeftButton, Qt::NoModifier, centre);
    QCOMPARE(f.protocol.sentBytes(), onPress);
    QTest::mouseRelease(window.window(), Qt::LeftButton, Qt::NoModifier, centre);
    QCOMPARE(f.protocol.sentBytes(), onRelease);
    // In edit mode the canvas takes no presses.
    f.fx.canvas().intrf()->setProperty("editModeEnable", true);
    // A full click in edit mode must leave the bytes as they were after the release.
    QTest::mouseClick(window.window(), Qt::LeftButton, Qt::NoModifier, centre);
    QCOMPARE(f.protocol.sentBytes(), onRelease);
    // No warnings arose from any of the events.
    QVERIFY(f.fx.canvas().warnings().isEmpty());
}

void TestWButton::setupButtonOpensTheSetupMenu()
{
    // The setup type, with the setup image for both states.
    Button f(QStringLiteral("showSetupMenu"), QStringLiteral("F,O"),
             {{"buttonType", "setup"}, {"onimage", "setup_button"}, {"offimage", "setup_button"}});
    f.widget->setWidgetVisible(true);
    CanvasWindow window(f.fx.canvas());
    QVERIFY(window.isExposed());
    auto *pItem = qobject_cast<QQuickItem *>(f.widget->widget());
    QTest::mouseClick(window.window(), Qt::LeftButton, Qt::NoModifier, CanvasWindow::pointIn(pItem, 0.5, 0.5));
    // The menu is found by its object name anywhere under the canvas item.
    QObject *pMenu = f.fx.canvas().canvas()->findChild<QObject *>(QStringLiteral("popupMenu"));
    QVERIFY(pMenu);
    QVERIFY(pMenu->property("isOpen").toBool());
    QCOMPARE(pMenu->property("title").toString(), QStringLiteral("Setup"));
    QCOMPARE(pMenu->property("command").toString(), QStringLiteral("system"));
    // The menu lists its three entries in this order.
    QCOMPARE(pMenu->property("model").toStringList(),
             (QStringList{"About", "Project Information", "Network Status"}));
    // Opening the menu neither sends to the device nor checks the button.
    QVERIFY(f.protocol.sentBytes().isEmpty());
    QVERIFY(!f.button()->isChecked());
    QVERIFY(f.fx.canvas().warnings().isEmpty());
}

// ---------------------------------------------------------------- values in

void TestWButton::repliesInsideTheHoldAreIgnored_data()
{
    QTest::addColumn<bool>("waitForHold");
    QTest::addColumn<bool>("checked");

    // Alternating sends 1 and checks the button. An F reply inside the hold is dropped, leaving it
    // checked, while after the hold the same reply clears it.
    QTest::newRow("inside the hold") << false << true;
    QTest::newRow("after the hold") << true << false;
}

void TestWButton::repliesInsideTheHoldAreIgnored()
{
    QFETCH(bool, waitForHold);
    QFETCH(bool, checked);
    Button f(QStringLiteral("alternating"));
    f.play(QStringLiteral("PR"));
    // The click itself starts the hold.
    QVERIFY(f.button()->isHolding());
    if (waitForHold)
        waitForHoldToEnd(f.button());
    f.reply(QStringLiteral("F"));
    QCOMPARE(f.shownChecked(), checked);
    // The reply sends nothing back: only the click's byte went out.
    QVERIFY(f.protocol.sentBytes() == Bytes{1});
}

// ---------------------------------------------------------------- channels and texts

void TestWButton::setAndResetTakeTheChannelAfterTheBlock_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("channel");

    // With a 16-channel block, set all reads as channel 17 and reset all as 18, one and two past
    // the count, whatever channel was saved. Logic channel and mute keep the saved 3.
    QTest::newRow("set all") << "logicSet" << "17";
    QTest::newRow("reset all") << "logicReset" << "18";
    QTest::newRow("logic channel") << "logicChannel" << "3";
    QTest::newRow("mute") << "mute" << "3";
}

void TestWButton::setAndResetTakeTheChannelAfterTheBlock()
{
    QFETCH(QString, type);
    QFETCH(QString, channel);
    // The saved channel is 3 in every row, and the block reports 16 channels.
    Button f(QStringLiteral("sequence"), QStringLiteral("F,O"), {{"channel", "3"}, {"buttonType", type}},
             logicNode(16));
    QCOMPARE(f.button()->channel(), channel);
    QCOMPARE(f.button()->propertyValue(WidgetPropertyId::ChannelCount).toInt(), 16);
    // Logic buttons drive their channel through the second index.
    const bool logic = type.startsWith(QLatin1String("logic"));
    // Mute binds index2 to 0, while each logic type binds it to the channel number: 17, 18 or 3.
    QCOMPARE(f.control->attributes().index2(), logic ? channel.toInt() : 0);
}

void TestWButton::channelChangeRewritesTextsAndBinding_data()
{
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("newChannel");
    QTest::addColumn<QString>("rewritten");
    QTest::addColumn<int>("index2");

    // The placeholder *Channel* is shown as Ch followed by the channel. So channel 3 shows Ch3
    // Toggle, and moving to 12 shows Ch12 Toggle.
    QTest::newRow("placeholder") << "3" << "*Channel* Toggle" << "Ch3 Toggle" << "12" << "Ch12 Toggle" << 12;
    // Rewriting replaces each Ch1 in the text, including the one inside Ch10, so moving to 2 gives
    // Ch2 and Ch20.
    QTest::newRow("longer channel number too") << "1" << "Ch1 and Ch10" << "Ch1 and Ch10" << "2"
                                               << "Ch2 and Ch20" << 2;
    // Text with neither the placeholder nor the channel stays as it is, while index2 still follows
    // the new channel.
    QTest::newRow("other text stays") << "4" << "Gate" << "Gate" << "5" << "Gate" << 5;
    // A channel that is no number still replaces the text, giving Chx, but index2 falls to 0.
    QTest::newRow("channel that is no number") << "4" << "*Channel*" << "Ch4" << "x" << "Chx" << 0;
}

void TestWButton::channelChangeRewritesTextsAndBinding()
{
    QFETCH(QString, channel);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, newChannel);
    QFETCH(QString, rewritten);
    QFETCH(int, index2);
    Button f(QStringLiteral("sendOthenF"), QStringLiteral("F,O"),
             {{"buttonType", "logicChannel"}, {"channel", channel}, {"ontext", text}, {"offtext", text}});
    QCOMPARE(f.property("onText"), shown);
    QCOMPARE(f.control->attributes().index2(), channel.toInt());
    // Changing the channel through the property id rewrites the texts and the binding together.
    f.button()->setPropertyValue(WidgetPropertyId::Channel, newChannel);
    QCOMPARE(f.property("onText"), rewritten);
    QCOMPARE(f.property("offText"), rewritten);
    QCOMPARE(f.button()->propertyValue(WidgetPropertyId::Channel).toString(), newChannel);
    QCOMPARE(f.control->attributes().index2(), index2);
}

void TestWButton::textSubstitutions_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("ontext");
    QTest::addColumn<QString>("offtext");
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("off");

    // On a node titled AMM 8, Mic 3 takes the label Lectern, the third one set in the test. A
    // number with no label, or no number at all, leaves only the word after it with its leading
    // space.
    QTest::newRow("microphone on a mixer") << "AMM 8" << "Mic 3 UNMUTE" << "Mic 3 MUTE" << "Lectern UNMUTE"
                                           << "Lectern MUTE";
    QTest::newRow("microphone past the labels") << "AMM 8" << "Mic 9 UNMUTE" << "Mic 0 MUTE" << " UNMUTE"
                                                << " MUTE";
    QTest::newRow("microphone without a number") << "AMM 8" << "Mic" << "Mic x" << " UNMUTE" << " MUTE";
    // Under any other title, here Gain, Mic texts are left as they are.
    QTest::newRow("microphone elsewhere") << "Gain" << "Mic 3 UNMUTE" << "Mic 3 MUTE" << "Mic 3 UNMUTE"
                                          << "Mic 3 MUTE";
    // *LABEL* becomes the node's label, Stage.
    QTest::newRow("node label") << "Gain" << "*LABEL* on" << "*LABEL* off" << "Stage on" << "Stage off";
}

void TestWButton::textSubstitutions()
{
    QFETCH(QString, title);
    QFETCH(QString, ontext);
    QFETCH(QString, offtext);
    QFETCH(QString, on);
    QFETCH(QString, off);
    // The node's label, Stage, is the second constructor argument.
    auto *pNode = new FakeNode(QStringLiteral("Blocks"), QStringLiteral("Stage"));
    pNode->setTitle(title);
    // Three labels are set in order; the rows tie Mic 3 to Lectern, the third of them.
    for (const char *label : {"Podium", "Choir", "Lectern"})
        pNode->setProperty(QStringLiteral("inputLabel"), QLatin1String(label));
    // The node is passed to the fixture, so the button reads these labels and the title.
    Button f(QStringLiteral("alternating"), QStringLiteral("F,O"), {{"ontext", ontext}, {"offtext", offtext}}, pNode);
    QCOMPARE(f.property("onText"), on);
    QCOMPARE(f.property("offText"), off);
}

void TestWButton::reloadRenamesTextsBeginningWithTheLabel()
{
    // The node's label, Zone 1, begins the on text but not the off text.
    auto *pNode = new FakeNode(QStringLiteral("Blocks"), QStringLiteral("Zone 1"));
    Button f(QStringLiteral("alternating"), QStringLiteral("F,O"),
             {{"ontext", "Zone 1 on"}, {"offtext", "Mute Zone 1"}}, pNode);
    // Only a text that begins with the old label is renamed; Mute Zone 1 contains the label
    // elsewhere, so it stays.
    emit pNode->labelChangedByReload(QStringLiteral("Zone 1"), QStringLiteral("Lobby"));
    QCOMPARE(f.property("onText"), QStringLiteral("Lobby on"));
    QCOMPARE(f.property("offText"), QStringLiteral("Mute Zone 1"));
    // Unbound, the renaming no longer reaches the button.
    f.button()->unbindNode();
    emit pNode->labelChangedByReload(QStringLiteral("Lobby"), QStringLiteral("Hall"));
    // The second rename is ignored, so the text keeps its first renamed form.
    QCOMPARE(f.property("onText"), QStringLiteral("Lobby on"));
}

void TestWButton::badNumbersAreReadAsZero()
{
    // Collects the warnings logged while the button reads its settings.
    WarningCollector warnings;
    // Every numeric setting here is unreadable, and action is given twice: sequence from
    // withAction, then explode from more.
    Button f(QStringLiteral("sequence"), QStringLiteral("F,O"),
             {{"buttonType", "logicChannel"},
              {"channel", "seven"},
              {"hasBorder", "yes"},
              {"index1ForQuery", "1e3"},
              {"imagesize", "big"},
              {"action", "explode"}});
    // The unreadable channel reads as 0 and logs the warning checked on the next line; the
    // binding's index2 follows it to 0.
    QCOMPARE(f.button()->channelNumber(), 0);
    QVERIFY(warnings.text().contains(QStringLiteral("m_channel is not convertable to int. Value is: seven")));
    QCOMPARE(f.control->attributes().index2(), 0);
    // yes is not a number, so hasBorder is false, and imagesize big reads as 0.0.
    QCOMPARE(f.widget->widgetProperty("hasBorder").toBool(), false);
    QCOMPARE(f.widget->widgetProperty("imageSize").toDouble(), 0.0);
    // An unknown action leaves the one read before.
    QCOMPARE(f.button()->action(), int(WButton::Sequence));
    const Settings saved = WidgetFixture::saved(f.widget);
    // index1ForQuery 1e3 is not taken as 1000 but saved as 0, and the saved action is still
    // sequence.
    QCOMPARE(WidgetFixture::valueOf(saved, "index1ForQuery"), QStringLiteral("0"));
    QCOMPARE(WidgetFixture::valueOf(saved, "action"), QStringLiteral("sequence"));
}

// ---------------------------------------------------------------- images

void TestWButton::imageNamesResolveInTableOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");

    // With skin Dark and accent Green, the mute's on image comes from the accent folder. The off
    // image and the set, reset, setup and indicator images come from the skin folder. The LED
    // images come from fixed files outside the skins.
    QTest::newRow("mute on") << "mute_on" << "../images/skins/Accent/Green/mute_on.png";
    QTest::newRow("mute off") << "mute_off" << "../images/skins/Dark/mute_off.png";
    QTest::newRow("green led off") << "green_led_off" << "../images/ledOffGreen.png";
    QTest::newRow("led off") << "led_off" << "../images/ledOffRed.png";
    QTest::newRow("led on") << "led_on" << "../images/ledOn.png";
    QTest::newRow("red led") << "red_led" << "../images/ledRed.png";
    QTest::newRow("reset all") << "reset_all" << "../images/skins/Dark/resetAll.png";
    QTest::newRow("set all") << "set_all" << "../images/skins/Dark/setAll.png";
    QTest::newRow("setup") << "setup_button" << "../images/skins/Dark/menu.png";
    QTest::newRow("indicator off") << "connection_indicator_off" << "../images/skins/Dark/indicator_red.png";
    QTest::newRow("indicator on") << "connection_indicator_on" << "../images/skins/Dark/indicator_grn.png";
    QTest::newRow("indicator partial") << "connection_indicator_partial"
                                       << "../images/skins/Dark/indicator_ylw.png";
}

// Every built-in name gives a resource that exists; a user's file stays.
void TestWButton::imageNamesResolveInTableOrder()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    Button f(QStringLiteral("alternating"));
    // The skin and accent are set before resolving, so the paths in the rows follow Dark and
    // Green.
    f.canvas.setProperty(QStringLiteral("skin"), QStringLiteral("Dark"));
    f.canvas.setAccent(QStringLiteral("Green"));
    QCOMPARE(f.button()->resolveImageName(name), path);
    // The resolved relative path must name a resource that exists, checked through resourceOf.
    QVERIFY2(QFile::exists(resourceOf(path)), qPrintable(resourceOf(path)));
    // A file whose base name is a built-in name resolves to the built-in image, whatever folder it
    // was in.
    QCOMPARE(f.button()->resolveImageName(QStringLiteral("/home/user/") + name + QStringLiteral(".png")), path);
    // A file with any other name keeps its path unchanged.
    QCOMPARE(f.button()->resolveImageName(QStringLiteral("/home/user/door.png")), QStringLiteral("/home/user/door.png"));
}

void TestWButton::imageSetIsDerived_data()
{
    QTest::addColumn<Settings>("images");
    QTest::addColumn<QString>("set");

    // The set is named from the pair of image names. mute_on with mute_off is Mute/Unmute, and
    // led_on with led_off is Green LED. A pair matching no named set, like red_led with
    // green_led_off, is Custom.
    QTest::newRow("mute") << Settings{{"onimage", "mute_on"}, {"offimage", "mute_off"}} << "Mute/Unmute";
    QTest::newRow("green led") << Settings{{"onimage", "led_on"}, {"offimage", "led_off"}} << "Green LED";
    QTest::newRow("red led pair") << Settings{{"onimage", "red_led"}, {"offimage", "green_led_off"}} << "Custom";
    QTest::newRow("setup") << Settings{{"onimage", "setup_button"}, {"offimage", "setup_button"}} << "Setup Icon";
    QTest::newRow("indicator") << Settings{{"onimage", "connection_indicator_on"},
                                           {"offimage", "connection_indicator_off"},
                                           {"partialImage", "connection_indicator_partial"}}
                               << "Connection Status Icon";
    QTest::newRow("set all") << Settings{{"onimage", "set_all"}, {"offimage", "set_all"}} << "Set All";
    QTest::newRow("reset all") << Settings{{"onimage", "reset_all"}, {"offimage", "reset_all"}} << "Reset All";
    // Names are taken from the base name of a path, so /imgs/led_on.png and /imgs/led_off.png
    // still make Green LED. By contrast, ledOn.png, the resolved file's name, is not one of the
    // names and gives Custom.
    QTest::newRow("resolved paths") << Settings{{"onimage", "../images/ledOn.png"}, {"offimage", "x/led_off.png"}}
                                    << "Custom";
    QTest::newRow("paths of the names") << Settings{{"onimage", "/imgs/led_on.png"}, {"offimage", "/imgs/led_off.png"}}
                                        << "Green LED";
    // Resource images with other names give Custom.
    QTest::newRow("user images") << Settings{{"onimage", ":/images/Copy.png"}, {"offimage", ":/images/Cut.png"}} << "Custom";
}

void TestWButton::imageSetIsDerived()
{
    QFETCH(Settings, images);
    QFETCH(QString, set);
    Button f(QStringLiteral("alternating"), QStringLiteral("F,O"), images);
    QCOMPARE(f.button()->imageSet(), set);
    // Any image pair, custom or named, marks the button as having an image.
    QVERIFY(f.widget->widgetProperty("hasImage").toBool());
}

void TestWButton::contentModeAppliesTheImageSet_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("off");
    QTest::addColumn<QString>("readBack");

    // With the skin left as the fixture sets it, the rows expect the Light skin paths.
    QTest::newRow("image set all") << "Image" << "Set All" << "../images/skins/Light/setAll.png"
                                   << "../images/skins/Light/setAll.png" << "Image";
    // Text+Image applies the set's images; the Green LED set shows ledOn and ledOffRed.
    QTest::newRow("both green led") << "Text+Image" << "Green LED" << "../images/ledOn.png" << "../images/ledOffRed.png"
                                    << "Text+Image";
    // Text mode leaves both images empty. An unknown mode reads back as Text, and an unknown set
    // leaves the images empty while the mode stays Image.
    QTest::newRow("text keeps images") << "Text" << "Set All" << "" << "" << "Text";
    QTest::newRow("unknown mode") << "Sideways" << "Set All" << "" << "" << "Text";
    QTest::newRow("unknown set") << "Image" << "Blinking" << "" << "" << "Image";
}

void TestWButton::contentModeAppliesTheImageSet()
{
    QFETCH(QString, mode);
    QFETCH(QString, set);
    QFETCH(QString, on);
    QFETCH(QString, off);
    QFETCH(QString, readBack);
    // The set is given before the mode changes, so it is the mode change that applies it.
    Button f(QStringLiteral("alternating"), QStringLiteral("F,O"), {{"ontext", "On"}, {"imageSet", set}});
    f.button()->setPropertyValue(WidgetPropertyId::ButtonMode, mode);
    QCOMPARE(f.property("onImage"), on);
    QCOMPARE(f.property("offImage"), off);
    QCOMPARE(f.button()->propertyValue(WidgetPropertyId::ButtonMode).toString(), readBack);
}

void TestWButton::textAndImageSitSideBySide_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("height");
    QTest::newRow("text given later") << "MUTE" << 30;
    QTest::newRow("text given later, taller") << "MUTE" << 60;
    QTest::newRow("text replaced") << "LOBBY MUTE" << 30;
}

// The image follows the text as it is laid out, not as it was before the
// text or its size changed.
void TestWButton::textAndImageSitSideBySide()
{
    QFETCH(QString, text);
    QFETCH(int, height);
    Button f(QStringLiteral("alternating"), QStringLiteral("F,O"), {{"imageSet", "Mute/Unmute"}});
    // Text+Image is switched on before any text, then the text and the height change, so the
    // layout must follow each later change.
    f.button()->setPropertyValue(WidgetPropertyId::ButtonMode, QStringLiteral("Text+Image"));
    f.widget->setWidgetProperty("offText", QStringLiteral("MUTE"));
    f.widget->setWidgetProperty("height", height);
    f.widget->setWidgetProperty("offText", text);
    QQuickItem *pCaption = nullptr;
    // Every QML item with a contentWidth and the wanted text is matched; the last one found is
    // kept.
    for (QQuickItem *pItem : qobject_cast<QQuickItem *>(f.widget->widget())->findChildren<QQuickItem *>()) {
        if (pItem->property("contentWidth").isValid() && pItem->property("text").toString() == text)
            pCaption = pItem;
    }
    QVERIFY(pCaption);
    // contentWidth is the width the laid-out text takes.
    const qreal textWidth = pCaption->property("contentWidth").toReal();
    QVERIFY(textWidth > 0);
    const qreal textMargin = f.widget->widgetProperty("textMargin").toReal();
    // The image starts right after the text: its margin equals the text margin plus the text's
    // width.
    QCOMPARE(f.widget->widgetProperty("imageMargin").toReal(), textMargin + textWidth);
}

void TestWButton::captionKeepsItsSizeWhenItSwitches_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("width");
    // Each row gives a mode and a width narrow enough that the caption must be fitted to it.
    QTest::newRow("beside the image") << "Text+Image" << 80;
    QTest::newRow("text alone, narrow") << "Text" << 50;
}

// The device's value switches the caption between its texts; the caption
// keeps the size the longer of them fits at.
void TestWButton::captionKeepsItsSizeWhenItSwitches()
{
    QFETCH(QString, mode);
    QFETCH(int, width);
    Button f(QStringLiteral("alternating"), QStringLiteral("F,O"), {{"imageSet", "Mute/Unmute"}});
    f.button()->setPropertyValue(WidgetPropertyId::ButtonMode, mode);
    f.widget->setWidgetProperty("offText", QStringLiteral("MUTE"));
    f.widget->setWidgetProperty("onText", QStringLiteral("UNMUTE"));
    f.widget->setWidgetProperty("width", width);
    f.widget->setWidgetProperty("height", 50);
    f.widget->setWidgetProperty("visible", true);
    // Finds the visible QQuickText showing the text, or null; hidden items are skipped, so the
    // caption measured is the one in use.
    const auto caption = [&](const QString &text) -> QQuickItem * {
        for (QQuickItem *pItem : qobject_cast<QQuickItem *>(f.widget->widget())->findChildren<QQuickItem *>()) {
            if (pItem->isVisible() && pItem->inherits("QQuickText") && pItem->property("text").toString() == text)
                return pItem;
        }
        return nullptr;
    };
    // F shows the off text, MUTE, and O the on text, UNMUTE.
    f.reply(QStringLiteral("F"));
    QVERIFY(!f.shownChecked());
    const QQuickItem *pOff = caption(QStringLiteral("MUTE"));
    QVERIFY(pOff);
    // drawnPixels measures the drawn size of the text; the off caption's value is what the on
    // caption must match.
    const int offPixels = TestSupport::drawnPixels(pOff);
    f.reply(QStringLiteral("O"));
    QVERIFY(f.shownChecked());
    const QQuickItem *pOn = caption(QStringLiteral("UNMUTE"));
    QVERIFY(pOn);
    QVERIFY(offPixels > 0);
    // The longer on caption is drawn at the same size as the shorter off one.
    QCOMPARE(TestSupport::drawnPixels(pOn), offPixels);
    // It still fits whole: not truncated, and no wider than its item, give or take half a pixel.
    QVERIFY(!pOn->property("truncated").toBool());
    QVERIFY(pOn->property("contentWidth").toReal() <= pOn->width() + 0.5);
}

void TestWButton::imageStaysBesideItsCaption_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("captionShown"); // false: it may be left out where the room left holds no letter
    // A caption far longer than any button is wide, shared by several rows.
    const QString text = QStringLiteral("Konferenzraumbeschallung Saal Nord Ebene 3");
    // The mute script designs a microphone mute at 40, 60, selects it and types the long text into
    // both text edits. The sized suffix then types a width and a height.
    const QString mute = QStringLiteral("design Mic Inputs/Mute 40 60; select 0; type m_pTextOffEdit ") + text
                         + QStringLiteral("; type m_pTextOnEdit ") + text;
    const QString sized = QStringLiteral("; type m_pWidthEdit %1; type m_pHeightEdit %2");
    // The first row checks a mute as dropped, with its own caption and size.
    QTest::newRow("mute as dropped") << "design Mic Inputs/Mute 40 60" << true;
    QTest::newRow("mute, long caption, 98x48") << mute + sized.arg(98).arg(48) << true;
    QTest::newRow("mute, long caption, 60x60") << mute + sized.arg(60).arg(60) << true;
    // At the smallest size a caption may be dropped, so these rows pass with no text shown.
    QTest::newRow("mute, long caption, at its smallest") << mute + "; right 0 -300; bottom 0 -400" << false;
    QTest::newRow("mute, a letter, at its smallest")
        << "design Mic Inputs/Mute 40 60; select 0; type m_pTextOffEdit A; type m_pTextOnEdit A; right 0 -300; "
           "bottom 0 -400"
        << false;
    // The image grows back as the caption's widest word shrinks: the caption is fitted to the room left.
    for (const int side : {48, 60, 98})
        QTest::addRow("mute, long caption, then a short one, %dx%d", side, side)
            << mute + sized.arg(side).arg(side) + "; type m_pTextOffEdit Lobby Mute; type m_pTextOnEdit Lobby Mute" << true;
    // A setup button switched to show text beside its image, then sized 100 by 50.
    QTest::newRow("setup button, long caption, 100x50")
        << "graphic Setup Button 40 60; select 0; pick m_pModeEdit Text+Image; type m_pTextOffEdit " + text
               + sized.arg(100).arg(50)
        << true;
    // The mic mute from Panel Mics shrunk to its smallest.
    QTest::newRow("mic mute at its smallest") << "design Panel Mics/Mic 2 Mute 40 60; select 0; right 0 -300; "
                                                 "bottom 0 -400"
                                              << false;
    // Last: a canvas change leaves an editor the rows after cannot share.
    QTest::newRow("mic mute, smaller canvas")
        << "canvas 10 Portrait; design Panel Mics/Mic 2 Mute 40 60; canvas 7.5 Landscape" << true;
}

// A button's image shows its state or kind: whatever its caption and size,
// it stays, at half the side asked for at least, and the caption takes the
// room left, whole or elided but readable, beside it and inside the button.
void TestWButton::imageStaysBesideItsCaption()
{
    QFETCH(QString, steps);
    QFETCH(bool, captionShown);
    // A fresh editor from m_editor for each row.
    EditorFixture &editor = m_editor.fresh();
    QVERIFY(editor.isReady());
    // The row's script runs against the microphone mixer design; a step that fails fails the row.
    QVERIFY(EditorSteps(&editor, micMixerDesign()).run(steps));
    // Each script leaves exactly one control on the panel.
    QCOMPARE(editor.panel()->childCount(), 1);
    const CControl *pButton = editor.panel()->children().first();
    // An empty fault means one image is drawn inside the button, with its shorter side at least
    // half the side asked for; the button's bounds are added to the message.
    const QString image = imageFault(pButton, editor);
    QVERIFY2(image.isEmpty(), qPrintable(image + QLatin1Char(' ') + TestSupport::rectText(pButton->bounds())));
    const QList<QQuickItem *> texts = DrawnCaptions::shownTexts(pButton);
    // Where the caption must show, exactly one text is drawn. Where it may be left out, the first
    // comparison always holds, so only the limit of one text is checked.
    QVERIFY2(texts.size() == (captionShown ? 1 : texts.size()) && texts.size() <= 1,
             qPrintable(QString::number(texts.size())));
    // Every drawn text must be readable; unreadTexts lists each one that is not.
    const QStringList faults = DrawnCaptions::unreadTexts(pButton, editor);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// Two mutes of one template, made smaller by the same canvas change, draw
// their caption at one size.
void TestWButton::identicalMutesDrawOneSize()
{
    EditorFixture &editor = m_editor.fresh();
    QVERIFY(editor.isReady());
    // The same template is placed twice at different points on a portrait canvas, then the canvas
    // changes, shrinking both.
    QVERIFY(EditorSteps(&editor, micMixerDesign())
                .run(QStringLiteral("canvas 10 Portrait; design Panel Mics/Mic 2 Mute 40 60; "
                                    "design Panel Mics/Mic 2 Mute 240 577; canvas 7.5 Landscape")));
    // Exactly two controls, one for each design step.
    QCOMPARE(editor.panel()->childCount(), 2);
    QStringList drawn;
    QList<const QQuickItem *> captions;
    for (const CControl *pButton : editor.panel()->children()) {
        const QList<QQuickItem *> texts = DrawnCaptions::shownTexts(pButton);
        // Each button draws one caption and passes the image check.
        QCOMPARE(texts.size(), 1);
        const QString image = imageFault(pButton, editor);
        QVERIFY2(image.isEmpty(), qPrintable(image));
        captions << texts.first();
        // Describes each caption with its button's bounds, for the failure message.
        drawn << DrawnCaptions::described(texts.first()) + QLatin1Char(' ') + TestSupport::rectText(pButton->bounds());
    }
    const QQuickItem *pFirst = captions.first();
    const QQuickItem *pSecond = captions.last();
    // The two captions are drawn at the same size and break into the same number of lines.
    QVERIFY2(TestSupport::drawnPixels(pFirst) == TestSupport::drawnPixels(pSecond),
             qPrintable(drawn.join(QLatin1Char('\n'))));
    QVERIFY2(pFirst->property("lineCount") == pSecond->property("lineCount"), qPrintable(drawn.join(QLatin1Char('\n'))));
}

void TestWButton::reskinRewritesOnlySkinAndAccentPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("moved");

    // An accent path moves to the new accent, and a skin path to the new skin. The indicator path
    // starting ../../ is rewritten with the usual ../images prefix. LED paths and a user file URL
    // stay as they are.
    QTest::newRow("accent") << "../images/skins/Accent/Blue/mute_on.png" << "../images/skins/Accent/Red/mute_on.png";
    QTest::newRow("skin") << "../images/skins/Light/mute_off.png" << "../images/skins/Dark/mute_off.png";
    QTest::newRow("indicator path") << "../../images/skins/Light/indicator_ylw.png"
                                    << "../images/skins/Dark/indicator_ylw.png";
    QTest::newRow("led") << "../images/ledOn.png" << "../images/ledOn.png";
    QTest::newRow("user file") << "file:///home/user/skins/door.png" << "file:///home/user/skins/door.png";
}

void TestWButton::reskinRewritesOnlySkinAndAccentPaths()
{
    QFETCH(QString, path);
    QFETCH(QString, moved);
    Button f(QStringLiteral("alternating"));
    // onImage and partialImage get the same path; offImage is never set.
    f.widget->setWidgetProperty("onImage", path);
    f.widget->setWidgetProperty("partialImage", path);
    f.canvas.setProperty(QStringLiteral("skin"), QStringLiteral("Dark"));
    f.canvas.setAccent(QStringLiteral("Red"));
    // Changing skin and accent alone does not rewrite the paths; reloadImages does.
    f.button()->reloadImages();
    QCOMPARE(f.property("onImage"), moved);
    QCOMPARE(f.property("partialImage"), moved);
    // An empty image stays empty rather than gaining a skin path.
    QCOMPARE(f.property("offImage"), QString());
}

// ---------------------------------------------------------------- online

void TestWButton::liveRoundTrip_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QList<QByteArray>>("commands");
    QTest::addColumn<bool>("checked");

    // Each row lists every set command one click sends to Zone 1, in order, and the state
    // afterwards. For example, a sequence sends O then F and ends unchecked.
    QTest::newRow("alternating") << "alternating" << QList<QByteArray>{"SA \"Zone 1\">2=O"} << true;
    QTest::newRow("sequence") << "sequence" << QList<QByteArray>{"SA \"Zone 1\">2=O", "SA \"Zone 1\">2=F"}
                              << false;
    QTest::newRow("toggle") << "toggle" << QList<QByteArray>{"SA \"Zone 1\">2=T"} << true;
}

// A click sends exactly the commands of its action; the processor's echo
// inside the hold time is ignored, a later value is shown. Two more buttons on
// the same processor mark what came before: the set of one goes out after any
// the first still had to send, and a value pushed for the other is read after
// the echo pushed before it.
void TestWButton::liveRoundTrip()
{
    QFETCH(QString, action);
    QFETCH(QList<QByteArray>, commands);
    QFETCH(bool, checked);
    OnlineFixture f;
    HChassis *pChassis = f.processor(QStringLiteral("Rack"), true, FakeProcessorServer::Subscription);
    // The fake server behind Rack records the commands it receives, which the test counts, and
    // pushes values the test gives it.
    FakeProcessorServer *pServer = f.server(pChassis);
    // Builds a button control on a block of the processor, bound through index 2 and chrL over
    // F,O,T. The control is added to the panel and given the model before its widget is read, then
    // it is initialized.
    const auto addButton = [&](const QString &name, const QString &block, const QString &buttonAction) {
        auto *pControl = new CControl;
        pControl->setKind(QStringLiteral("Control"));
        pControl->setName(name);
        pControl->setType(QStringLiteral("Button"));
        pControl->setNode(f.block(pChassis, block));
        for (const auto &attribute :
             Settings{{"index1", "2"}, {"set", "F,O,T"}, {"format", "s"}, {"transform", "chrL"}})
            pControl->setAttribute(QStringLiteral("list"), attribute.first, attribute.second);
        f.panel()->addChild(pControl);
        pControl->setContextObject(f.model());
        auto *pButton = qobject_cast<WButton *>(WidgetFixture::readWidget(
            pControl, QStringLiteral("button"),
            withAction(buttonAction, {{"ontext", "UNMUTE"}, {"offtext", "MUTE"}})));
        pControl->initialize();
        return pButton;
    };
    // The button under test sits on Zone 1, the send marker on Zone 2 and the read marker on Zone
    // 3.
    WButton *pButton = addButton(QStringLiteral("Mute"), QStringLiteral("Zone 1"), action);
    WButton *pSent = addButton(QStringLiteral("Sent"), QStringLiteral("Zone 2"), QStringLiteral("alternating"));
    WButton *pRead = addButton(QStringLiteral("Read"), QStringLiteral("Zone 3"), QStringLiteral("alternating"));
    QVERIFY(pButton && pSent && pRead);
    f.goOnline(true);
    // The query for Zone 1's value; the subscription is named by it and values are pushed through
    // it.
    const QByteArray query("GA\"Zone 1\">2");
    const QByteArray readQuery("GA\"Zone 3\">2");
    // Subscribed; a loaded machine may answer past the reply time, and the client asks again.
    QTRY_VERIFY(pServer->commandCount("SUB \"" + query + '"') >= 1);
    QTRY_VERIFY(pServer->commandCount("SUB \"" + readQuery + '"') >= 1);

    pButton->outputPressed();
    pButton->outputReleased();
    // Waits for each of the action's commands to arrive.
    for (const QByteArray &command : commands)
        QTRY_VERIFY(pServer->commandCount(command) >= 1);
    // The marker click: once its set arrives, any set the Mute button still had to send has
    // arrived before it.
    pSent->outputPressed();
    pSent->outputReleased();
    QTRY_VERIFY(pServer->commandCount("SA \"Zone 2\">2=O") >= 1);
    // Collects every Zone 1 set the server received, in order.
    QList<QByteArray> sets;
    for (const QByteArray &command : pServer->commands()) {
        if (command.startsWith("SA \"Zone 1\""))
            sets.append(command);
    }
    // The click sent exactly its commands, with no repeat and nothing extra.
    QCOMPARE(sets, commands);
    QCOMPARE(pButton->isChecked(), checked);

    // The echo is the value opposite to the state shown, so accepting it would visibly flip the
    // button.
    const QByteArray echo = checked ? "F" : "O";
    pServer->push(query + '=' + echo);
    // The read marker's value is pushed after the echo, so once the marker shows it, the echo has
    // been handled too.
    pServer->push(readQuery + "=O");
    QTRY_VERIFY(pRead->isChecked());
    // Still inside the hold, so the echo was ignored and the state stays.
    QVERIFY(pButton->isHolding());
    QCOMPARE(pButton->isChecked(), checked);
    waitForHoldToEnd(pButton);
    // After the hold, the same value is accepted and flips the state.
    pServer->push(query + '=' + echo);
    QTRY_COMPARE(pButton->isChecked(), !checked);
}

// ---------------------------------------------------------------- connection indicator

void TestWButton::indicatorFollowsTheConnections_data()
{
    QTest::addColumn<int>("listening");
    QTest::addColumn<int>("refusing");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("partial");
    QTest::addColumn<QString>("image");

    // With all processors listening the button is checked and shows the green image; with some
    // listening it shows the partial, yellow image; with none it shows the red one.
    QTest::newRow("all connected") << 2 << 0 << true << false << "indicator_grn.png";
    QTest::newRow("some connected") << 1 << 1 << false << true << "indicator_ylw.png";
    QTest::newRow("none connected") << 0 << 2 << false << false << "indicator_red.png";
}

void TestWButton::indicatorFollowsTheConnections()
{
    QFETCH(int, listening);
    QFETCH(int, refusing);
    QFETCH(bool, checked);
    QFETCH(bool, partial);
    QFETCH(QString, image);
    OnlineFixture f;
    // The first listening processors accept connections and the rest refuse; each gets a bound
    // gain control, so the model has a connection to count.
    for (int i = 0; i < listening + refusing; ++i) {
        HNode *pChassis = f.processor(QStringLiteral("Rack %1").arg(i), i < listening);
        f.boundControl(QStringLiteral("Gain %1").arg(i), f.block(pChassis, QStringLiteral("Gain %1").arg(i)), 1);
    }
    auto *pControl = new CControl;
    pControl->setKind(QStringLiteral("Control"));
    pControl->setName(QStringLiteral("Connection"));
    pControl->setType(QStringLiteral("Button"));
    f.panel()->addChild(pControl);
    pControl->setContextObject(f.model());
    // The indicator reads its three images and the showConnectionStatus action.
    auto *pButton = qobject_cast<WButton *>(
        WidgetFixture::readWidget(pControl, QStringLiteral("button"),
                                  {{"buttonType", "connectionIndicator"},
                                   {"action", "showConnectionStatus"},
                                   {"onimage", "connection_indicator_on"},
                                   {"offimage", "connection_indicator_off"},
                                   {"partialImage", "connection_indicator_partial"}}));
    QVERIFY(pButton);
    pControl->initialize();
    // The model is attached so the button follows its connection state.
    pControl->attachModel(f.model());
    f.goOnline(true);
    // The model's indicator image ends with the row's file once the connections settle.
    QTRY_VERIFY(MModel::indicatorImage().endsWith(image));
    QTRY_COMPARE(pButton->widgetProperty("checked").toBool(), checked);
    // Partial is reported only when some but not all processors connect.
    QCOMPARE(pButton->widgetProperty("isPartialStateActive").toBool(), partial);
    // In every row the indicator is a three-state button.
    QVERIFY(pButton->widgetProperty("isTristateButton").toBool());
    // Picks the property the current state should show: on, partial, or off.
    const char *shown = checked ? "onImage" : partial ? "partialImage" : "offImage";
    // The image shown in QML is the row's file, and the same as the picked property.
    QCOMPARE(QUrl(pButton->widget()->property("shownImage").toString()).fileName(), image);
    QCOMPARE(pButton->widgetProperty(shown).toString(), pButton->widget()->property("shownImage").toString());
}

void TestWButton::userImagesGoIntoTheArchive_data()
{
    QTest::addColumn<bool>("asUrl");
    QTest::newRow("path") << false;
    QTest::newRow("file url") << true;
}

// A user's image is listed once for packing; built-in images never are.
void TestWButton::userImagesGoIntoTheArchive()
{
    QFETCH(bool, asUrl);
    // A temporary folder holds a real 4 by 4 image, removed when dir goes out of scope.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("door.png"));
    QVERIFY(QImage(4, 4, QImage::Format_ARGB32).save(file));
    // The same file is given either as a path or as a file URL.
    const QString text = asUrl ? QUrl::fromLocalFile(file).toString() : file;
    // The archive singleton is cleared first, so only this button's images are counted.
    UArchive::instance()->clear();
    Button f(QStringLiteral("alternating"), QStringLiteral("F,O"), {{"onimage", text}, {"offimage", "led_off"}});
    QByteArray bytes;
    XmlWriter writer;
    writer.setByteArray(&bytes);
    // Saving twice must not list the file twice.
    QVERIFY(f.widget->save(&writer));
    QVERIFY(f.widget->save(&writer));
    writer.flush();
    // One record: the user file once, and the built-in led_off not at all.
    QCOMPARE(UArchive::instance()->header().records().size(), 1);
    // Found by local path even when the setting was a URL.
    QVERIFY(UArchive::instance()->header().findByLocalPath(file));
    // The saved setting keeps the text as given, path or URL.
    QCOMPARE(WidgetFixture::valueOf(WidgetFixture::saved(f.widget), "onimage"), text);
    // Cleared again so later tests start with an empty archive.
    UArchive::instance()->clear();
}

// ---------------------------------------------------------------- settings

void TestWButton::actionWords_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("sequence");
    QTest::addColumn<bool>("setup");
    QTest::addColumn<bool>("tristate");

    // Action words map to values 0 to 7 in this order. Sequence and momentary count as sequences,
    // the setup menu makes a setup button, and the connection status makes a tristate button.
    QTest::newRow("alternating") << "alternating" << 0 << false << false << false;
    QTest::newRow("sequence") << "sequence" << 1 << true << false << false;
    QTest::newRow("momentary") << "sendOthenF" << 2 << true << false << false;
    QTest::newRow("toggle") << "toggle" << 3 << false << false << false;
    QTest::newRow("pulse") << "pulse" << 4 << false << false << false;
    QTest::newRow("none") << "none" << 5 << false << false << false;
    QTest::newRow("setup menu") << "showSetupMenu" << 6 << false << true << false;
    QTest::newRow("indicator") << "showConnectionStatus" << 7 << false << false << true;
    // Words match by case: Sequence is not sequence, so it reads as 0, the alternating value.
    QTest::newRow("case matters") << "Sequence" << 0 << false << false << false;
}

void TestWButton::actionWords()
{
    QFETCH(QString, action);
    QFETCH(int, value);
    QFETCH(bool, sequence);
    QFETCH(bool, setup);
    QFETCH(bool, tristate);
    Button f(action);
    QCOMPARE(f.button()->propertyValue(WidgetPropertyId::ButtonAction).toInt(), value);
    QCOMPARE(f.widget->widgetProperty("isSequence").toBool(), sequence);
    QCOMPARE(f.widget->widgetProperty("isSetupButton").toBool(), setup);
    QCOMPARE(f.widget->widgetProperty("isTristateButton").toBool(), tristate);
    // The saved word is alternating when the value is 0, and otherwise the word given; so the
    // Sequence row saves alternating.
    QCOMPARE(WidgetFixture::valueOf(WidgetFixture::saved(f.widget), "action"),
             QLatin1String(value == 0 ? "alternating" : action.toLatin1().constData()));
}

void TestWButton::saveAndReopenGiveTheSameFile_data()
{
    QTest::addColumn<Settings>("settings");

    // The mute row: texts, named images, an image size and a border.
    QTest::newRow("mute") << Settings{{"action", "alternating"},
                                      {"ontext", "UNMUTE"},
                                      {"offtext", "MUTE"},
                                      {"onimage", "mute_on"},
                                      {"offimage", "mute_off"},
                                      {"imagesize", "0.8"},
                                      {"hasBorder", "1"}};
    QTest::newRow("logic channel") << Settings{{"buttonType", "logicChannel"},
                                               {"channel", "4"},
                                               {"ontext", "*Channel* Toggle"},
                                               {"offtext", "*Channel* Toggle"},
                                               {"onimage", "led_on"},
                                               {"offimage", "led_off"},
                                               {"action", "sendOthenF"},
                                               {"hasBorder", "0"},
                                               {"index1ForQuery", "2"}};
    QTest::newRow("indicator") << Settings{{"buttonType", "connectionIndicator"},
                                           {"onimage", "connection_indicator_on"},
                                           {"offimage", "connection_indicator_off"},
                                           {"partialImage", "connection_indicator_partial"},
                                           {"partialText", "Some"},
                                           {"title", "Link"},
                                           {"action", "showConnectionStatus"}};
    QTest::newRow("setup") << Settings{{"buttonType", "setup"},
                                       {"onimage", "setup_button"},
                                       {"offimage", "setup_button"},
                                       {"imagesize", "0.8"},
                                       {"action", "showSetupMenu"}};
    QTest::newRow("text only") << Settings{{"title", "Go"}, {"action", "toggle"}, {"imageSet", "Custom"}};
    // No settings beyond the defaults from withAction.
    QTest::newRow("empty") << Settings{};
}

// Saving what was reopened writes the very same file.
void TestWButton::saveAndReopenGiveTheSameFile()
{
    QFETCH(Settings, settings);
    // The alternating action comes first; a row's own action is appended and read after it.
    Button f(QStringLiteral("alternating"), QStringLiteral("F,O"), settings);
    // The first save is the baseline; each reopen's save must match it exactly.
    const QByteArray first = WidgetFixture::saveBytes(f.widget);
    WWidget *pSecond = f.fx.reload(f.widget);
    QVERIFY(pSecond);
    const QByteArray second = WidgetFixture::saveBytes(pSecond);
    QCOMPARE(QString::fromUtf8(second), QString::fromUtf8(first));
    // A second reopen, from the reopened widget, must still give the first file.
    WWidget *pThird = f.fx.reload(pSecond);
    QCOMPARE(QString::fromUtf8(WidgetFixture::saveBytes(pThird)), QString::fromUtf8(first));
}

void TestWButton::reopenRestoresEverySetting()
{
    Button f(QStringLiteral("sendOthenF"), QStringLiteral("F,O"),
             {{"buttonType", "logicChannel"},
              {"channel", "4"},
              {"ontext", "*Channel* on"},
              {"offtext", "*Channel* off"},
              {"onimage", "red_led"},
              {"offimage", "green_led_off"},
              {"imagesize", "0.5"},
              {"hasBorder", "1"},
              {"index1ForQuery", "2"},
              {"xfract", "0.5"},
              {"widthfract", "0.25"}});
    // Reloads from the saved form into a new widget; the copy is the one checked.
    auto *pCopy = qobject_cast<WButton *>(f.fx.reload(f.widget));
    QVERIFY(pCopy);
    // The placeholder is filled with the channel on the reopened button.
    QCOMPARE(pCopy->widgetProperty("onText").toString(), QStringLiteral("Ch4 on"));
    QCOMPARE(pCopy->widgetProperty("offText").toString(), QStringLiteral("Ch4 off"));
    // Image names come back as resolved paths: red_led as ledRed.png and green_led_off as
    // ledOffGreen.png.
    QCOMPARE(pCopy->widgetProperty("onImage").toString(), QStringLiteral("../images/ledRed.png"));
    QCOMPARE(pCopy->widgetProperty("offImage").toString(), QStringLiteral("../images/ledOffGreen.png"));
    QCOMPARE(pCopy->widgetProperty("imageSize").toDouble(), 0.5);
    QCOMPARE(pCopy->widgetProperty("hasBorder").toBool(), true);
    QCOMPARE(pCopy->action(), int(WButton::SendOnThenOff));
    QCOMPARE(pCopy->buttonType(), int(WButton::LogicChannel));
    QCOMPARE(pCopy->channel(), QStringLiteral("4"));
    // The pair red_led and green_led_off matches no named set, so the set reads back as Custom.
    QCOMPARE(pCopy->imageSet(), QStringLiteral("Custom"));
    QCOMPARE(WidgetFixture::valueOf(WidgetFixture::saved(pCopy), "index1ForQuery"), QStringLiteral("2"));
    // A button does not read the fractions.
    QCOMPARE(pCopy->xFract(), 0.0);
    QCOMPARE(pCopy->widthFract(), 1.0);
    // The box comes from the x, y, width and height that withAction gives.
    QCOMPARE(pCopy->widgetRect(), QRectF(10, 20, 80, 30));
}

void TestWButton::propertyIds_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<bool>("choice");
    QTest::addColumn<bool>("pulse");
    QTest::addColumn<bool>("onOff");

    // Choice and pulse show only for the set with all four letters. Turn on or off shows for F,O
    // and F,O,T,P but not for T,F, and an empty set shows none of them.
    QTest::newRow("off on") << "F,O" << false << false << true;
    QTest::newRow("all four") << "F,O,T,P" << true << true << true;
    QTest::newRow("toggle first") << "T,F" << false << false << false;
    QTest::newRow("empty") << "" << false << false << false;
}

void TestWButton::propertyIds()
{
    QFETCH(QString, set);
    QFETCH(bool, choice);
    QFETCH(bool, pulse);
    QFETCH(bool, onOff);
    // A logic channel on a block with no count, so the channel count falls back to the default.
    Button f(QStringLiteral("alternating"), set, {{"buttonType", "logicChannel"}});
    WButton *pButton = f.button();
    QCOMPARE(pButton->propertyValue(WidgetPropertyId::ButtonChoiceFlag).toBool(), choice);
    QCOMPARE(pButton->propertyValue(WidgetPropertyId::ShowPulse).toBool(), pulse);
    QCOMPARE(pButton->propertyValue(WidgetPropertyId::ShowTurnOnOrOff).toBool(), onOff);
    // A logic channel has channels, and its image set category is its button type.
    QCOMPARE(pButton->propertyValue(WidgetPropertyId::HasChannels).toBool(), true);
    QCOMPARE(pButton->propertyValue(WidgetPropertyId::ImageSetCategory).toInt(), int(WButton::LogicChannel));
    // A block that gives no count still offers channels to choose from.
    QCOMPARE(pButton->propertyValue(WidgetPropertyId::ChannelCount).toInt(), int(WButton::DefaultChannelCount));
    // Read-only ids change nothing.
    pButton->setPropertyValue(WidgetPropertyId::ImageSetCategory, 3);
    // The button type is unchanged after the attempted write.
    QCOMPARE(pButton->buttonType(), int(WButton::LogicChannel));

    pButton->setPropertyValue(WidgetPropertyId::TextOn, QStringLiteral("Open"));
    pButton->setPropertyValue(WidgetPropertyId::TextOff, QStringLiteral("Shut"));
    pButton->setPropertyValue(WidgetPropertyId::TextPartial, QStringLiteral("Half"));
    // Each text reads back as written.
    QCOMPARE(pButton->propertyValue(WidgetPropertyId::TextOn).toString(), QStringLiteral("Open"));
    QCOMPARE(pButton->propertyValue(WidgetPropertyId::TextOff).toString(), QStringLiteral("Shut"));
    QCOMPARE(pButton->propertyValue(WidgetPropertyId::TextPartial).toString(), QStringLiteral("Half"));
    pButton->setPropertyValue(WidgetPropertyId::ImageOn, QStringLiteral("/tmp/on.png"));
    QCOMPARE(pButton->propertyValue(WidgetPropertyId::ImageOn).toString(), QStringLiteral("file:///tmp/on.png"));
    pButton->setPropertyValue(WidgetPropertyId::ImagePartial, QString());
    // An empty partial image stays empty rather than becoming a file URL of nothing.
    QCOMPARE(pButton->propertyValue(WidgetPropertyId::ImagePartial).toString(), QString());
    // 6 is the showSetupMenu value, as actionWords shows, and it makes the button a setup button.
    pButton->setPropertyValue(WidgetPropertyId::ButtonAction, 6);
    QVERIFY(pButton->widgetProperty("isSetupButton").toBool());
    pButton->setPropertyValue(WidgetPropertyId::CurrentTab, 2);
    // The tab index reads back as written.
    QCOMPARE(pButton->propertyValue(WidgetPropertyId::CurrentTab).toInt(), 2);
}

VVB_TEST_MAIN(TestWButton)
#include "tst_wbutton.moc"
