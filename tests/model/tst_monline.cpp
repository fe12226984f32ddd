/*
 * Tests how the model goes online and offline against fake processors on the local host, and
 * covers which processors open, how polling walks the shown panel and pauses after sent values,
 * how the connection indicator follows the transports, how the IP address updater behaves, and
 * that a failed receive leaves the editor online. Each test builds an OnlineFixture, adds
 * processors, blocks and bound controls, calls goOnline, and then waits with the QTRY macros while
 * the event loop connects the transports. UserScript swaps message boxes and the address dialog
 * for scripted answers while it lives, so it is made before the fixture code that can show them.
 * The helpers reported and fadersSettled turn protocol signals into lists and sync with the fake
 * server's command log.
 */
#include "controllers/ActionId.h"
#include "dialogs/DIPAddressChangeDialog.h"
#include "dialogs/DMessageBox.h"
#include "hardware/HChassis.h"
#include "hardware/HRoot.h"
#include "interfaces/ITcpClient.h"
#include "interfaces/IInterface.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "protocols/PProtocol.h"
#include "support/DialogDriver.h"
#include "support/FaderFixture.h"
#include "support/FakeMainController.h"
#include "support/FakeMobileDevice.h"
#include "support/FakeNodes.h"
#include "support/OnlineFixture.h"
#include "support/RecordingProtocol.h"
#include "support/ReportedFailures.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "support/TextAnswer.h"
#include "transforms/TTransform.h"
#include "widgets/WSlider.h"
#include "widgets/WTextEdit.h"

#include <QAbstractButton>
#include <QAction>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

// The three indicator images the tests compare. Going by indicatorColours_data, green means every
// in-use processor is connected, yellow means some are and red means none are.
const QString Red = QStringLiteral("../../images/skins/Light/indicator_red.png");
const QString Yellow = QStringLiteral("../../images/skins/Light/indicator_ylw.png");
const QString Green = QStringLiteral("../../images/skins/Light/indicator_grn.png");

// Reads the image path that the model stores as a property on the fixture's interface object; an
// unset property gives an empty string.
QString indicator(const OnlineFixture &f)
{
    return f.intrf()->property("connectInd").toString();
}

// The online states a protocol reported to its widgets, in order.
QList<bool> reported(const QSignalSpy &spy)
{
    // Each spy entry is the argument list of one emission, and its first argument is the reported
    // online state.
    QList<bool> states;
    for (const QList<QVariant> &arguments : spy)
        states.append(arguments.first().toBool());
    return states;
}

// Returns once whatever a fader may still send has reached the processor: a
// timer started now, longer than the fader's send delay, fires after the
// fader's, and a set sent then arrives behind the fader's on the connection.
bool fadersSettled(HChassis *pChassis, FakeProcessorServer *pServer)
{
    QTimer later;
    later.setSingleShot(true);
    QSignalSpy done(&later, &QTimer::timeout);
    // Twice the fader send delay, so this timer fires after any fader send timer that was started
    // before the call.
    later.start(2 * WSlider::SendDelay);
    // Fails if the timer never fired or if the chassis has no transport to send the marker
    // through.
    if (!done.wait() || !pChassis->transport())
        return false;
    const QByteArray marker("SS 0 ");
    // The count taken before sending means the wait below sees only this marker, not an earlier
    // one.
    const int before = pServer->commandCount(marker);
    // The marker goes out on the same connection as any fader set, so its arrival at the server
    // proves every earlier set has arrived too.
    pChassis->transport()->send(marker + '\r', int(marker.size()) + 1, TcpMessageType::AckExpected, QByteArray(), 200);
    return QTest::qWaitFor([&] { return pServer->commandCount(marker) > before; }, 10000);
}

// Every box shown, as title|text; the dialogs answered by a script.
class UserScript
{
public:
    // Installs both hooks at once: one for text boxes and one for modal dialogs.
    UserScript()
    {
        // Every box is recorded as title|text in the order shown, and each is answered with 0.
        TextAnswer::answerBoxes([this](const QString &title, const QString &text) {
            boxes.append(title + QLatin1Char('|') + text);
            return 0;
        });
        // Only the IP address dialog is scripted; any other modal dialog gets 0 and is not
        // recorded.
        DModalDialog::setResponder([this](DModalDialog *pDialog) {
            auto *pAddress = qobject_cast<DIPAddressChangeDialog *>(pDialog);
            if (!pAddress)
                return 0;
            // Records the block name and the address the dialog offered before the entered address
            // overwrites it.
            shown.append(pAddress->blockName() + QLatin1Char('=') + pAddress->ipAddress());
            pAddress->setIPAddress(entered);
            // Gives back the scripted result; addressUpdate_data uses 1 to accept and 0 to cancel.
            return answer;
        });
    }
    ~UserScript()
    {
        // Resets the box and dialog responders so that no lambda holding this object's pointer
        // outlives it.
        DMessageBox::setBoxResponder({});
        DModalDialog::setResponder(DModalDialog::Responder());
    }

    // Every text box shown, as title|text, in order.
    QStringList boxes;
    // One block=address entry for each address dialog shown, with the address the dialog held when
    // it opened.
    QStringList shown;
    // The address typed into each address dialog before it is answered.
    QString entered;
    // The address dialog's result; 1 unless a test sets it.
    int answer = 1;
};

} // namespace

// Going online with the processors in use, polling the shown panel, the
// connection indicator and the address update, against fake processors on
// 127.0.0.1.
class TestMOnline : public QObject
{
    Q_OBJECT

private slots:
    // switching
    void onlineOpensOnlyProcessorsInUse();
    void offlineClosesAndStopsPolling();
    void togglingTellsEachProtocolOnce();
    void switchWithoutHardwareDoesNothing();

    // polling
    void pollingAsksShownPanelInOrder();
    void sentValuePausesRequestsUntilNextTick();
    void pollingWithoutShownPanel();
    void pausingOfflineStartsNothing();
    void faderRoundTrip_data();
    void faderRoundTrip();
    void faderMoveWinsOverAPushInItsWindow();

    // indicator
    void indicatorColours_data();
    void indicatorColours();
    void indicatorFollowsTransports();
    void skinKeepsTheIndicator();

    // addresses and report
    void addressUpdate_data();
    void addressUpdate();
    void addressUpdateReplacesOpenTransport();
    void addressUpdateSkipsConnectedProcessors();
    void addressUpdateWithoutProcessors();
    void networkReport();

    // receiving while online
    void failedReceiveKeepsTheEditorOnline_data();
    void failedReceiveKeepsTheEditorOnline();
};

// ---------------------------------------------------------------- switching

// A processor is in use when a control is bound anywhere below it, also
// through a group, whether or not the project was saved since.
void TestMOnline::onlineOpensOnlyProcessorsInUse()
{
    // The fixture supplies the model, the shown panel, the interface, the poll timer and one fake
    // server per processor.
    OnlineFixture f;
    HChassis *pDirect = f.processor(QStringLiteral("Direct"));
    HChassis *pUnused = f.processor(QStringLiteral("Unused"));
    HChassis *pNested = f.processor(QStringLiteral("Nested"));
    QVERIFY(pDirect && pUnused && pNested);
    // Unused gets a block but no bound control, so nothing makes it in use.
    f.block(pUnused, QStringLiteral("Spare"));
    f.boundControl(QStringLiteral("Gain"), f.block(pDirect, QStringLiteral("Gain 1")), 3);
    // Nested's control is two levels down, under a group, so the in-use search has to descend
    // through groups.
    HNode *pRoom = f.block(f.group(pNested, QStringLiteral("Rooms")), QStringLiteral("Room 1"));
    f.boundControl(QStringLiteral("Room"), pRoom, 1);
    // The stored in-use flag is still clear here, so connecting Nested shows that going online
    // checks the bindings themselves rather than a flag saved earlier.
    QVERIFY(!pNested->hasFlags(HNode::FlagInUse));

    // Spies are made on the heap so one can be kept per processor in a list; they are freed at the
    // end of the test.
    QList<QSignalSpy *> spies;
    for (HChassis *pChassis : {pDirect, pUnused, pNested})
        spies.append(new QSignalSpy(pChassis->protocol(), &PProtocol::onlineStateChanged));
    f.goOnline(true);

    QVERIFY(f.model()->isConnectionEnabled());
    QTRY_COMPARE(f.server(pDirect)->connectedCount(), 1);
    QTRY_COMPARE(f.server(pNested)->connectedCount(), 1);
    QTRY_VERIFY(pDirect->isConnected() && pNested->isConnected());
    // The unused processor's server never accepted a connection, even though its transport was
    // created.
    QCOMPARE(f.server(pUnused)->acceptedCount(), 0);
    QVERIFY(pUnused->transport()); // made, never opened
    QCOMPARE(pUnused->transport()->connectionState(), ConnectionState::Idle);
    // Every protocol hears the switch once and knows the model.
    for (QSignalSpy *pSpy : std::as_const(spies)) {
        QVERIFY(!pSpy->isEmpty());
        // Every protocol, including the unused one, reports true exactly once for this single
        // switch.
        QCOMPARE(reported(*pSpy).count(true), 1);
    }
    for (HChassis *pChassis : {pDirect, pUnused, pNested})
        QCOMPARE(pChassis->protocol()->boundModel(), f.model());
    // Going online also starts polling: the timer runs, and both the model and the panel flags are
    // set.
    QVERIFY(f.pollTimer()->isActive());
    QVERIFY(f.model()->isPollEnabled());
    QVERIFY(f.panel()->isPollActive());
    qDeleteAll(spies);
}

void TestMOnline::offlineClosesAndStopsPolling()
{
    OnlineFixture f;
    HChassis *pChassis = f.processor(QStringLiteral("Rack"));
    f.boundControl(QStringLiteral("Gain"), f.block(pChassis, QStringLiteral("Gain 1")), 3);
    f.goOnline(true);
    QTRY_VERIFY(pChassis->isConnected());
    // The spy is made after connecting, so it sees only the states reported by the switch to
    // offline.
    QSignalSpy spy(pChassis->protocol(), &PProtocol::onlineStateChanged);

    f.goOnline(false);
    QVERIFY(!f.model()->isConnectionEnabled());
    QVERIFY(!pChassis->isConnected());
    QCOMPARE(pChassis->transport()->connectionState(), ConnectionState::Idle);
    // The server notices the disconnect through the event loop, hence the retrying compare.
    QTRY_COMPARE(f.server(pChassis)->connectedCount(), 0);
    QVERIFY(reported(spy).contains(false));
    QVERIFY(!reported(spy).contains(true));
    QVERIFY(!f.pollTimer()->isActive());
    QVERIFY(!f.model()->isPollEnabled());
    QVERIFY(!f.panel()->isPollActive());
}

// However often the editor goes online, a protocol hears each switch once.
void TestMOnline::togglingTellsEachProtocolOnce()
{
    OnlineFixture f;
    HChassis *pUsed = f.processor(QStringLiteral("Used"));
    HChassis *pUnused = f.processor(QStringLiteral("Unused"));
    f.boundControl(QStringLiteral("Gain"), f.block(pUsed, QStringLiteral("Gain 1")), 3);
    QSignalSpy used(pUsed->protocol(), &PProtocol::onlineStateChanged);
    QSignalSpy unused(pUnused->protocol(), &PProtocol::onlineStateChanged);
    // Five alternating switches, each waiting until the used processor's connection matches before
    // the next switch.
    for (bool on : {true, false, true, false, true}) {
        f.goOnline(on);
        QTRY_COMPARE(pUsed->isConnected(), on);
    }
    // The used protocol hears true once per online switch: three times over the five switches.
    QCOMPARE(reported(used).count(true), 3);
    // The unused protocol still hears every switch, once each and in order, although it never
    // connects.
    QCOMPARE(reported(unused), (QList<bool>{true, false, true, false, true}));
    // After the last switch the server holds a single connection, so earlier connections were
    // closed rather than stacked.
    QTRY_COMPARE(f.server(pUsed)->connectedCount(), 1);
}

void TestMOnline::switchWithoutHardwareDoesNothing()
{
    // A bare model, with no init, no fixture and no hardware nodes.
    MModel model;
    // With no hardware, enabling the connection is refused and polling stays off.
    model.setConnectionEnabled(true);
    QVERIFY(!model.isConnectionEnabled());
    QVERIFY(!model.isPollEnabled());
    // Both calls run on an empty model, and the report then gives its fixed text for having no
    // information.
    model.collectInterfaces();
    model.updateIPAddresses();
    QCOMPARE(model.networkReport(), QStringLiteral("No network information available."));
}

// ---------------------------------------------------------------- polling

// One control now, the next ones from the event loop, in panel order; a
// control that is not polled is passed over, other panels are not asked.
void TestMOnline::pollingAsksShownPanelInOrder()
{
    // Declared before the fixture, so it is destroyed after the nodes that point at it.
    RecordingProtocol protocol;
    OnlineFixture f;
    // The processor is added directly rather than through the fixture, so it has no fake server;
    // its blocks answer through the recording protocol instead.
    auto *pRack = new FakeProcessor;
    f.model()->rootNode()->addNode(pRack);
    QList<CControl *> controls;
    for (const char *name : {"A", "Skipped", "B", "C"}) {
        HNode *pNode = f.block(pRack, QString::fromLatin1(name));
        pNode->setProtocol(&protocol);
        controls.append(f.boundControl(QString::fromLatin1(name), pNode, 1));
    }
    // Marks the second control doNotPoll, so polling must pass it over.
    controls.at(1)->setAttribute(QStringLiteral("list"), QStringLiteral("doNotPoll"), QStringLiteral("1"));
    // A second panel that is not shown; its control must never be asked for a value.
    CComposite *pOther = f.addPanel(QStringLiteral("Other"));
    HNode *pHidden = f.block(pRack, QStringLiteral("Hidden"));
    pHidden->setProtocol(&protocol);
    CControl *pHiddenControl = f.boundControl(QStringLiteral("Hidden"), pHidden, 1, pOther);
    f.goOnline(true);
    // Forgets whatever going online asked for, so only the explicit doPolling call below counts.
    protocol.clear();

    f.model()->doPolling();
    const QList<TTransform *> expected{controls.at(0)->transform(), controls.at(2)->transform(),
                                       controls.at(3)->transform()};
    // The first request is made inside doPolling itself, before the event loop runs.
    QCOMPARE(protocol.requestedValues(), QList<TTransform *>{expected.first()});
    // The remaining controls are asked from the event loop; at least three entries are allowed
    // because polling may wrap around and start again.
    QTRY_VERIFY(protocol.requestedValues().size() >= 3);
    QCOMPARE(protocol.requestedValues().mid(0, 3), expected);
    QVERIFY(!protocol.requestedValues().contains(controls.at(1)->transform()));
    QVERIFY(!protocol.requestedValues().contains(pHiddenControl->transform()));
}

// A value going out clears the flags and restarts the timer: the next tick
// only sets them again, the one after asks for values, from the first control.
void TestMOnline::sentValuePausesRequestsUntilNextTick()
{
    RecordingProtocol protocol;
    OnlineFixture f;
    auto *pRack = new FakeProcessor;
    f.model()->rootNode()->addNode(pRack);
    QList<TTransform *> transforms;
    for (const char *name : {"A", "B", "C"}) {
        HNode *pNode = f.block(pRack, QString::fromLatin1(name));
        pNode->setProtocol(&protocol);
        transforms.append(f.boundControl(QString::fromLatin1(name), pNode, 1)->transform());
    }
    f.goOnline(true);
    // Waits until a first polling round has reached the last control.
    QTRY_VERIFY(protocol.requestedValues().contains(transforms.last()));

    // A burst of sent values, as a drag makes.
    for (int i = 0; i < 3; ++i)
        f.model()->setPollPending(false);
    QVERIFY(!f.model()->isPollEnabled());
    QVERIFY(!f.panel()->isPollActive());
    QVERIFY(f.pollTimer()->isActive());
    protocol.clear();
    QSignalSpy ticks(f.pollTimer(), &QTimer::timeout);
    // The first tick after the burst only turns the flags back on and asks for nothing.
    QVERIFY(ticks.wait());
    QVERIFY(protocol.requestedValues().isEmpty());
    QVERIFY(f.model()->isPollEnabled());
    QVERIFY(f.panel()->isPollActive());
    // The second tick starts a new round at the first control, which is why the first three
    // requests equal the transforms in panel order.
    QVERIFY(ticks.wait());
    QTRY_VERIFY(protocol.requestedValues().size() >= 3);
    QCOMPARE(protocol.requestedValues().mid(0, 3), transforms);
}

void TestMOnline::pollingWithoutShownPanel()
{
    MModel model;
    // The model is initialised and given a node, but no panel is shown, unlike in the fixture.
    model.init();
    model.rootNode()->addNode(new FakeProcessor);
    model.setConnectionEnabled(true);
    // The poll timer is found by its object name.
    auto *pTimer = model.findChild<QTimer *>(QStringLiteral("polling"));
    QVERIFY(pTimer && pTimer->isActive());
    model.setPollPending(false);
    QVERIFY(!model.isPollEnabled());
    QSignalSpy ticks(pTimer, &QTimer::timeout);
    // A tick turns polling back on even though there is no panel to ask.
    QVERIFY(ticks.wait());
    QVERIFY(model.isPollEnabled());
    // Going offline stops the timer before the model is destroyed.
    model.setConnectionEnabled(false);
}

void TestMOnline::pausingOfflineStartsNothing()
{
    OnlineFixture f;
    // While offline, neither setting nor clearing the pending flag may start the timer or enable
    // polling.
    f.model()->setPollPending(true);
    f.model()->setPollPending(false);
    QVERIFY(!f.model()->isPollEnabled());
    QVERIFY(!f.panel()->isPollActive());
    QVERIFY(!f.pollTimer()->isActive());
}

// A fader moved while online sends the exact command; a value polled or
// pushed back moves the knob and the value text and is not echoed.
void TestMOnline::faderRoundTrip_data()
{
    // subscribed chooses push mode on the server; reply is the processor's text value; position is
    // the knob position that reply should produce.
    QTest::addColumn<bool>("subscribed");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("position");
    // With the range's 0.5 step, knob positions count half-steps: -20.0 divided by 0.5 gives -40,
    // and -4.5 gives -9.
    QTest::newRow("polled") << false << QStringLiteral("-20.0") << -40;
    QTest::newRow("pushed") << true << QStringLiteral("-4.5") << -9;
}

void TestMOnline::faderRoundTrip()
{
    QFETCH(bool, subscribed);
    QFETCH(QString, reply);
    QFETCH(int, position);
    OnlineFixture f;
    // The second argument is true, so this server listens (compare indicatorColours, which passes
    // false for refusing servers). The mode is chosen by the data row.
    HChassis *pChassis = f.processor(QStringLiteral("Rack"), true,
                                     subscribed ? FakeProcessorServer::Subscription : FakeProcessorServer::Polling);
    FakeProcessorServer *pServer = f.server(pChassis);
    const QByteArray query("GA\"Zone 1\">3");
    // In polling mode the server answers the query with the reply; in subscription mode it pushes
    // the reply later.
    if (!subscribed)
        pServer->setAnswer(query, query + '=' + reply.toLatin1());
    // A slider bound to block "Zone 1", index 3, with range -60 to 12 in steps of 0.5 and the strV
    // transform, built by hand.
    auto *pControl = new CControl;
    pControl->setKind(QStringLiteral("Control"));
    pControl->setName(QStringLiteral("Level"));
    pControl->setType(QStringLiteral("Slider"));
    pControl->setNode(f.block(pChassis, QStringLiteral("Zone 1")));
    for (const auto &attribute : FaderFixture::range("-60", "12", "0.5"))
        pControl->setAttribute(QStringLiteral("range"), attribute.first, attribute.second);
    pControl->setAttribute(QStringLiteral("range"), QStringLiteral("index1"), QStringLiteral("3"));
    pControl->setAttribute(QStringLiteral("range"), QStringLiteral("transform"), QStringLiteral("strV"));
    pControl->updateFractionDigits();
    f.panel()->addChild(pControl);
    pControl->setContextObject(f.model());
    // Builds the control's widgets from its template and returns the fader and the value text.
    const FaderFixture::Widgets widgets = FaderFixture::readTemplate(pControl, QStringLiteral("*LABEL*"));
    QVERIFY(widgets.fader && widgets.text);

    // A reply given up on a busy machine is written again, as the protocol allows.
    ReportedFailures failures;
    f.goOnline(true);
    // Made on going online, connected by the event loop: watched before its first write.
    failures.watch(qobject_cast<ITcpClient *>(pChassis->transport()));
    QVERIFY(failures.isWatching(qobject_cast<ITcpClient *>(pChassis->transport())));
    // Waits until the transport has settled its mode; the test waits for this in both rows.
    QTRY_VERIFY(pChassis->transport()->isSubscriptionModeSet());
    widgets.fader->setIsSendNeeded(true);
    // Position -12 is 12 half-steps below zero, so the set must carry -6.0.
    widgets.fader->outputValue(-12);
    // Exactly one set is counted, with resends reported through the watched failures taken into
    // account.
    QTRY_COMPARE(failures.requestedCount(pServer->commands(), "SA \"Zone 1\">3=-6.0"), 1);

    if (subscribed) {
        // In subscription mode the client must first subscribe to the query, and only then is the
        // reply pushed.
        QTRY_COMPARE(failures.requestedCount(pServer->commands(), "SUB \"" + query + '"'), 1);
        pServer->push(query + '=' + reply.toLatin1());
    }
    // The reply moves the knob and is shown as text exactly as received.
    QTRY_COMPARE(widgets.fader->widgetProperty("value").toInt(), position);
    QCOMPARE(widgets.text->text(), reply);
    // No send is pending after the reply, so the incoming value was not sent back.
    QVERIFY(!widgets.fader->isSendPending());
    // After all pending fader sends have reached the server, the log still holds only the one set
    // made by the move.
    QVERIFY(fadersSettled(pChassis, pServer));
    int sets = 0;
    for (const QByteArray &command : failures.requested(pServer->commands()))
        sets += command.startsWith("SA") ? 1 : 0;
    QCOMPARE(sets, 1);

    // The processor's protocol holds polling back on every value it sends.
    f.model()->setPollPending(true);
    // sendValue succeeds and, as a side effect, clears the model's and the panel's poll flags.
    QVERIFY(pChassis->protocol()->sendValue(pControl->transform()));
    QVERIFY(!f.model()->isPollEnabled());
    QVERIFY(!f.panel()->isPollActive());
}

// In subscription mode the processor pushes its value whenever it likes; one
// that lands between the user's move and its delayed send must not swallow
// the move, nor be sent back.
void TestMOnline::faderMoveWinsOverAPushInItsWindow()
{
    OnlineFixture f;
    HChassis *pChassis = f.processor(QStringLiteral("Rack"), true, FakeProcessorServer::Subscription);
    FakeProcessorServer *pServer = f.server(pChassis);
    // The query the server pushes values for: block "Zone 1", index 3.
    const QByteArray query("GA\"Zone 1\">3");
    auto *pControl = new CControl;
    pControl->setKind(QStringLiteral("Control"));
    pControl->setName(QStringLiteral("Level"));
    pControl->setType(QStringLiteral("Slider"));
    pControl->setNode(f.block(pChassis, QStringLiteral("Zone 1")));
    for (const auto &attribute : FaderFixture::range("-60", "12", "0.5"))
        pControl->setAttribute(QStringLiteral("range"), attribute.first, attribute.second);
    pControl->setAttribute(QStringLiteral("range"), QStringLiteral("index1"), QStringLiteral("3"));
    pControl->setAttribute(QStringLiteral("range"), QStringLiteral("transform"), QStringLiteral("strV"));
    pControl->updateFractionDigits();
    f.panel()->addChild(pControl);
    pControl->setContextObject(f.model());
    const FaderFixture::Widgets widgets = FaderFixture::readTemplate(pControl, QStringLiteral("*LABEL*"));
    QVERIFY(widgets.fader && widgets.text);
    // Whether each value that came in found the user's move still waiting.
    QList<bool> arrivedWhilePending;
    // Each time a value reaches the transform, records whether the user's move was still waiting
    // to be sent.
    QObject::connect(pControl->transform(), &TTransform::replyValueReady, widgets.fader,
                     [&] { arrivedWhilePending.append(widgets.fader->isSendPending()); });

    // A reply given up on a busy machine is written again, as the protocol allows.
    ReportedFailures failures;
    f.goOnline(true);
    // Made on going online, connected by the event loop: watched before its first write.
    failures.watch(qobject_cast<ITcpClient *>(pChassis->transport()));
    QVERIFY(failures.isWatching(qobject_cast<ITcpClient *>(pChassis->transport())));
    // A loaded machine may ask again before the first answer is read.
    QTRY_VERIFY(pServer->commandCount("SUB \"" + query + '"') >= 1);
    // The first push, -20.0, reaches the knob as position -40 with no move pending.
    pServer->push(query + "=-20.0");
    QTRY_COMPARE(widgets.fader->widgetProperty("value").toInt(), -40);

    // The next push is on the wire before the move; it is read at once,
    // well inside the send delay.
    pServer->push(query + "=-30.0");
    // Sleeping blocks the event loop, so the -30.0 push is already on the wire but not yet read
    // when the knob is dragged.
    QThread::msleep(2 * WSlider::SendDelay);
    // The drag to -12 starts the fader's delayed send, during which the pushed -30.0 is read.
    QVERIFY(FaderFixture::dragKnob(widgets.fader, -12));
    QTRY_COMPARE(failures.requestedCount(pServer->commands(), "SA \"Zone 1\">3=-6.0"), 1);
    // The first value found no move pending and the second found the move waiting.
    QCOMPARE(arrivedWhilePending, (QList<bool>{false, true}));
    QVERIFY(fadersSettled(pChassis, pServer));
    // The knob and the text keep the move's value rather than the pushed -30.0, so the push did
    // not swallow the move.
    QCOMPARE(widgets.fader->widgetProperty("value").toInt(), -12);
    QCOMPARE(widgets.text->text(), QStringLiteral("-6.0"));
    int sets = 0;
    for (const QByteArray &command : failures.requested(pServer->commands()))
        sets += command.startsWith("SA") ? 1 : 0;
    QCOMPARE(sets, 1);

    // The processor's echo of the move is shown and not sent back.
    pServer->push(query + "=-6.0");
    // The third arrival is the echo of the move.
    QTRY_COMPARE(arrivedWhilePending.size(), 3);
    QVERIFY(fadersSettled(pChassis, pServer));
    QCOMPARE(widgets.fader->widgetProperty("value").toInt(), -12);
    // The echo moved nothing and sent nothing: there is still a single set.
    QCOMPARE(failures.requestedCount(pServer->commands(), "SA \"Zone 1\">3=-6.0"), 1);
}

// ---------------------------------------------------------------- indicator

// Only the processors in use count: one that never connects leaves the
// indicator as it is.
void TestMOnline::indicatorColours_data()
{
    // listening servers accept connections; refusing processors have a bound control but their
    // servers do not listen; unused processors have no control at all.
    QTest::addColumn<int>("listening");
    QTest::addColumn<int>("refusing");
    QTest::addColumn<int>("unused");
    QTest::addColumn<QString>("image");
    QTest::newRow("nothing in use") << 0 << 0 << 1 << Red;
    QTest::newRow("all connected") << 2 << 0 << 0 << Green;
    // One connected out of two in use gives yellow.
    QTest::newRow("some connected") << 1 << 1 << 0 << Yellow;
    QTest::newRow("none connected") << 0 << 2 << 0 << Red;
    // With the unused processor ignored, the one processor in use is connected, so the indicator
    // is green.
    QTest::newRow("unused processor not counted") << 1 << 0 << 1 << Green;
}

void TestMOnline::indicatorColours()
{
    QFETCH(int, listening);
    QFETCH(int, refusing);
    QFETCH(int, unused);
    QFETCH(QString, image);
    OnlineFixture f;
    for (int i = 0; i < listening + refusing + unused; ++i) {
        // The first listening racks get listening servers; the rest get servers that refuse.
        HChassis *pChassis = f.processor(QStringLiteral("Rack %1").arg(i), i < listening);
        // Only listening and refusing racks get a bound control, which makes them in use.
        if (i < listening + refusing)
            f.boundControl(QStringLiteral("Gain %1").arg(i), f.block(pChassis, QStringLiteral("Gain %1").arg(i)), 1);
    }
    // Clears the stored image so the expected value can only come from going online.
    f.intrf()->setProperty("connectInd", QString());
    QSignalSpy changed(f.model(), &MModel::changedStatusIndicator);
    f.goOnline(true);
    QTRY_COMPARE(indicator(f), image);
    // The model's static image agrees with the interface property.
    QCOMPARE(MModel::indicatorImage(), image);
    QVERIFY(!changed.isEmpty());
}

void TestMOnline::indicatorFollowsTransports()
{
    OnlineFixture f;
    HChassis *pFirst = f.processor(QStringLiteral("First"));
    HChassis *pSecond = f.processor(QStringLiteral("Second"));
    f.boundControl(QStringLiteral("A"), f.block(pFirst, QStringLiteral("A")), 1);
    f.boundControl(QStringLiteral("B"), f.block(pSecond, QStringLiteral("B")), 1);
    f.goOnline(true);
    QTRY_COMPARE(indicator(f), Green);

    // Kept so the first server can listen again on the same port later.
    const quint16 firstPort = f.server(pFirst)->port();
    f.server(pSecond)->stopListening();
    // The server stops listening and also drops open connections, so the client loses its link and
    // cannot reconnect.
    f.server(pSecond)->dropConnections();
    QTRY_COMPARE(indicator(f), Yellow);
    f.server(pFirst)->stopListening();
    f.server(pFirst)->dropConnections();
    QTRY_COMPARE(indicator(f), Red);
    QCOMPARE(MModel::indicatorImage(), Red);
    // The client reconnects by itself once its processor is back.
    QVERIFY(f.server(pFirst)->listen(firstPort));
    // A longer timeout leaves room for the client's own reconnect attempts.
    QTRY_COMPARE_WITH_TIMEOUT(indicator(f), Yellow, 10000);
}

// A skin brings its own offline image; a skin applied while online (canvas
// set-up, a received project) must not show the processors as lost.
void TestMOnline::skinKeepsTheIndicator()
{
    OnlineFixture f;
    HChassis *pRack = f.processor(QStringLiteral("Rack"));
    f.boundControl(QStringLiteral("A"), f.block(pRack, QStringLiteral("A")), 1);
    f.goOnline(true);
    QTRY_COMPARE(indicator(f), Green);
    QSignalSpy changed(f.model(), &MModel::changedStatusIndicator);

    // Applies a skin while the processors are connected.
    QVERIFY(f.model()->applySkin(QStringLiteral("Light")));

    QCOMPARE(indicator(f), Green);
    QCOMPARE(MModel::indicatorImage(), Green);
    // A single change signal, with the image still green, so the skin did not show the processor
    // as lost.
    QCOMPARE(changed.count(), 1);
}

// ---------------------------------------------------------------- addresses and report

void TestMOnline::addressUpdate_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<bool>("changed");
    // Accepting a different address changes it; accepting the same address, or cancelling, leaves
    // everything as it was.
    QTest::newRow("new address") << 1 << QStringLiteral("10.0.0.9") << true;
    QTest::newRow("same address") << 1 << QStringLiteral("127.0.0.1") << false;
    QTest::newRow("cancelled") << 0 << QStringLiteral("10.0.0.9") << false;
}

void TestMOnline::addressUpdate()
{
    QFETCH(int, answer);
    QFETCH(QString, entered);
    QFETCH(bool, changed);
    // Made before the fixture, so the dialog responder is in place before anything can show the
    // address dialog.
    UserScript user;
    user.answer = answer;
    user.entered = entered;
    OnlineFixture f;
    HChassis *pChassis = f.processor(QStringLiteral("Rack"));
    // The transport exists but the model is offline, so the updater offers this processor.
    pChassis->createInterface();
    QPointer<IInterface> pOld = pChassis->transport();

    // Offline, the updater shows one dialog for Rack holding its current address and shows no box.
    f.model()->updateIPAddresses();
    QCOMPARE(user.shown, QStringList{QStringLiteral("Rack=127.0.0.1")});
    QVERIFY(user.boxes.isEmpty());
    // Runs deferred deletions, so a replaced transport is really gone before the checks.
    f.flushDeletes();
    QCOMPARE(pChassis->ipAddress(), changed ? entered : QStringLiteral("127.0.0.1"));
    // A changed address marks the processor in use and the project modified, and replaces the
    // transport; otherwise the old transport stays.
    QCOMPARE(pChassis->hasFlags(HNode::FlagInUse), changed);
    QCOMPARE(f.model()->isModified(), changed);
    QVERIFY(pChassis->transport());
    QCOMPARE(pOld.isNull(), changed);
    // Whichever transport remains targets the processor's current address.
    QCOMPARE(pChassis->transport()->hostAddressText(), pChassis->ipAddress());
}

// An online processor that cannot be reached may get a new address: its
// transport is closed and released, the new one opens and is counted.
void TestMOnline::addressUpdateReplacesOpenTransport()
{
    UserScript user;
    user.entered = QStringLiteral("127.0.0.1");
    OnlineFixture f;
    HChassis *pChassis = f.processor(QStringLiteral("Rack"));
    // With no address the processor cannot connect, so going online leaves the indicator red.
    pChassis->setProperty(QStringLiteral("ipaddress"), QString());
    f.boundControl(QStringLiteral("Gain"), f.block(pChassis, QStringLiteral("Gain 1")), 3);
    f.goOnline(true);
    QTRY_COMPARE(indicator(f), Red);
    // Going online said why it stays offline, once.
    QCOMPARE(user.boxes.size(), 1);
    QVERIFY2(user.boxes.first().startsWith(QLatin1String("Go Online|")), qPrintable(user.boxes.first()));
    QVERIFY2(user.boxes.first().contains(QLatin1String("Rack: no IP address")), qPrintable(user.boxes.first()));
    user.boxes.clear();
    QPointer<IInterface> pOld = pChassis->transport();
    QVERIFY(pOld && !pOld->isConnected());

    f.model()->updateIPAddresses();
    // An empty address is offered in the dialog as 0.0.0.0.
    QCOMPARE(user.shown, QStringList{QStringLiteral("Rack=0.0.0.0")});
    QVERIFY(pChassis->transport() != pOld.data());
    // The old transport is either already deleted or closed and idle before the deferred deletions
    // run.
    QVERIFY(!pOld || pOld->connectionState() == ConnectionState::Idle);
    f.flushDeletes();
    QVERIFY(pOld.isNull());
    // The entered local address reaches the processor's fake server, and its connection is
    // counted.
    QTRY_COMPARE(f.server(pChassis)->connectedCount(), 1);
    QTRY_COMPARE(indicator(f), Green);
    QVERIFY(f.model()->isModified());
    QVERIFY(user.boxes.isEmpty());
}

void TestMOnline::addressUpdateSkipsConnectedProcessors()
{
    UserScript user;
    OnlineFixture f;
    HChassis *pFirst = f.processor(QStringLiteral("First"));
    HChassis *pSecond = f.processor(QStringLiteral("Second"));
    f.boundControl(QStringLiteral("A"), f.block(pFirst, QStringLiteral("A")), 1);
    f.boundControl(QStringLiteral("B"), f.block(pSecond, QStringLiteral("B")), 1);
    f.goOnline(true);
    QTRY_VERIFY(pFirst->isConnected() && pSecond->isConnected());

    // Both processors are connected, so no dialog opens; each gets its own box, followed by the
    // box saying none were found.
    f.model()->updateIPAddresses();
    QVERIFY(user.shown.isEmpty());
    const QString title = QStringLiteral("IP Address Updater|");
    QCOMPARE(user.boxes, (QStringList{title + "First is online, so its IP address cannot be updated.",
                                      title + "Second is online, so its IP address cannot be updated.",
                                      title + "No items with IP addresses found.  Is a Vazado Ziv loaded?"}));
    QVERIFY(!f.model()->isModified());
}

void TestMOnline::addressUpdateWithoutProcessors()
{
    UserScript user;
    OnlineFixture f;
    // This processor is added without the fixture's set-up, and the updater finds nothing to
    // offer.
    f.model()->rootNode()->addNode(new FakeProcessor);
    f.model()->updateIPAddresses();
    QVERIFY(user.shown.isEmpty());
    QCOMPARE(user.boxes, QStringList{QStringLiteral(
                             "IP Address Updater|No items with IP addresses found.  Is a Vazado Ziv loaded?")});
}

void TestMOnline::networkReport()
{
    OnlineFixture f;
    QCOMPARE(f.model()->networkReport(), QStringLiteral("No network information available."));
    HChassis *pRack = f.processor(QStringLiteral("Rack"));
    HChassis *pAmp = f.processor(QStringLiteral("Amp"));
    pAmp->setTitle(QStringLiteral("AZR 4-250"));
    HChassis *pNever = f.processor(QStringLiteral("Never"));
    // This processor never gets a transport.
    QVERIFY(!pNever->transport());
    // Without a transport there is nothing to report yet.
    QCOMPARE(f.model()->networkReport(), QStringLiteral("No network information available."));
    pRack->createInterface();
    pAmp->createInterface();
    // Once transports exist, the report holds only Rack's name, its transport state text and a
    // blank line; Amp does not appear although it has a transport.
    QCOMPARE(f.model()->networkReport(), "Rack" + pRack->transport()->stateText() + "\n\n");
}

// ---------------------------------------------------------------- receiving while online

void TestMOnline::failedReceiveKeepsTheEditorOnline_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("box"); // the start of the one warning shown; empty: none
    // A half archive yields the not-a-whole-project warning; cancelling the save prompt or the
    // receive box yields no box at all.
    QTest::newRow("truncated project") << "truncated"
                                       << "Receive Control Panel...|What the mobile device sent is not a whole project";
    QTest::newRow("save prompt cancelled") << "prompt" << "";
    QTest::newRow("receive box cancelled") << "cancel" << "";
}

// Whatever ends a receive without a new project, the editor is online as
// before: the processors connected, the panel polled, "Go Online" checked.
void TestMOnline::failedReceiveKeepsTheEditorOnline()
{
    QFETCH(QString, how);
    QFETCH(QString, box);
    // The temporary directory receives both the saved project and whatever is received.
    QTemporaryDir dir;
    // Points the designs path in the settings into the temporary directory.
    QSettings(QStringLiteral("Harlo"), QStringLiteral("Velmora Viviza builder 3.0"))
        .setValue(QStringLiteral("Path/Designs"), dir.filePath(QStringLiteral("received")));
    OnlineFixture f;
    HChassis *pChassis = f.processor(QStringLiteral("Rack"));
    QVERIFY(pChassis);
    f.boundControl(QStringLiteral("Gain"), f.block(pChassis, QStringLiteral("Gain 1")), 3);
    // A main controller that offers only the Go Online and Edit Mode actions, so the test can
    // check the Go Online action's state.
    auto *pMain = new FakeMainController({ActionId::GoOnline, ActionId::EditMode});
    pMain->setModel(f.model());
    f.model()->addController(pMain);
    // Port 0 lets the system choose the port; the device asks the model which port it got.
    f.model()->setTransferPort(0);
    f.model()->setReceiveAddress(QHostAddress(QHostAddress::LocalHost));
    UserScript user;
    QStringList boxes;
    // Replaces UserScript's box handler: the unsaved-changes prompt is answered with Cancel and
    // all other boxes are recorded.
    TextAnswer::answerBoxes([&](const QString &title, const QString &text) {
        if (text == QLatin1String("There are unsaved changes. Would you like to save?"))
            return int(QMessageBox::Cancel);
        boxes << title + QLatin1Char('|') + text;
        return 0;
    });
    // What the device sends: half of a saved archive, or a whole one.
    const QString saved = dir.filePath(QStringLiteral("show.cpz"));
    // The bytes to receive are the current project saved as an archive, and they are halved for
    // the truncated row.
    QVERIFY(f.model()->saveProject(saved));
    QByteArray bytes = TestSupport::readAll(saved);
    QVERIFY(!bytes.isEmpty());
    if (how == QLatin1String("truncated"))
        bytes.truncate(bytes.size() / 2);
    if (how == QLatin1String("prompt"))
        f.model()->setModified(true);

    f.goOnline(true);
    // Checks the action the way the menu would, so the test can verify that the receive leaves it
    // checked.
    pMain->setActionChecked(ActionId::GoOnline, true);
    QTRY_VERIFY(pChassis->isConnected());
    FakeMobileDevice device;
    std::unique_ptr<StandingBoxAnswer> pCanceller;
    bool cancelled = false;
    if (how == QLatin1String("cancel")) {
        // For the cancel row a standing answer clicks Cancel on the receive box; the device sends
        // nothing.
        pCanceller = std::make_unique<StandingBoxAnswer>([&cancelled](QMessageBox *pBox) {
            if (pBox->windowTitle() != QLatin1String("Receive Control Panel..."))
                return;
            QTest::mouseClick(pBox->button(QMessageBox::Cancel), Qt::LeftButton);
            cancelled = true;
        });
    } else {
        // For the other rows the device waits until the model is listening and then sends the
        // bytes to its port.
        device.whenListening([&] { return f.model()->receivingPort(); },
                             [&](quint16 port) { device.sendFile(port, bytes); });
    }

    // runSystemMenu returns false in every row, because no new project was taken.
    QVERIFY(!f.model()->runSystemMenu(QStringLiteral("Receive")));
    QCOMPARE(cancelled, how == QLatin1String("cancel"));

    if (box.isEmpty())
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
    else
        QVERIFY2(boxes.size() == 1 && boxes.first().startsWith(box), qPrintable(boxes.join(QLatin1Char('\n'))));
    // The editor stays online afterwards: same panel, connection on, action checked, polling
    // running, no receive in progress, and the single server connection kept.
    QCOMPARE(f.model()->currentPanel(), f.panel());
    QVERIFY(f.model()->isConnectionEnabled());
    QVERIFY(pMain->action(ActionId::GoOnline)->isChecked());
    QVERIFY(f.pollTimer()->isActive());
    QVERIFY(!f.model()->isReceiving());
    QTRY_VERIFY(pChassis->isConnected());
    QTRY_COMPARE(f.server(pChassis)->connectedCount(), 1);
}

VVB_TEST_MAIN(TestMOnline)
#include "tst_monline.moc"
