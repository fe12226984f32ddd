#include "interfaces/ITcpClient.h"
#include "interfaces/ITcpDispatcher.h"

#include "support/FakeMobileDevice.h"
#include "support/FakePing.h"
#include "support/FakeProcessorServer.h"
#include "support/RecordingProtocol.h"
#include "support/TestMain.h"
#include "utility/UPing.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <algorithm>

namespace {
const QByteArray Ack(1, 0x06);

// A client bound to a recording protocol and aimed at a port on 127.0.0.1.
struct Client
{
    explicit Client(quint16 port, const QString &protocolName = QStringLiteral("VMD"))
        : protocol(protocolName)
    {
        client.setProtocol(&protocol);
        client.setHostAddress(QHostAddress(QHostAddress::LocalHost));
        client.setPort(port);
    }

    int poll(const QByteArray &command, const QByteArray &prefix, int timeoutMs = 200)
    {
        return client.send(command + '\r', command.size() + 1, TcpMessageType::ReplyExpected, prefix,
                           timeoutMs);
    }
    int set(const QByteArray &command, int timeoutMs = 200)
    {
        return client.send(command + '\r', command.size() + 1, TcpMessageType::AckExpected, QByteArray(),
                           timeoutMs);
    }

    RecordingProtocol protocol;
    ITcpClient client;
};

// A port on 127.0.0.1 that nothing listens on.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}
} // namespace

class TestITcpClient : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The host check must never reach a real ping here.
        m_pPing = new FakePing(FakePing::Reply);
    }

    void cleanup()
    {
        delete m_pPing;
        m_pPing = nullptr;
    }

    void stateTexts_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::newRow("idle") << 0 << " - Offline - Idle";
        QTest::newRow("connecting") << 1 << " - Offline - Connecting";
        QTest::newRow("running") << 2 << " - Online - Running";
        QTest::newRow("reconnecting") << 3 << " - Offline - Reconnecting";
        QTest::newRow("resetting") << 4 << " - Offline - Resetting";
        QTest::newRow("other") << 9 << " - Unknown State";
    }

    void stateTexts()
    {
        QFETCH(int, state);
        QFETCH(QString, text);
        QCOMPARE(ITcpClient::stateTextFor(ConnectionState(state)), text);
    }

    void neverOpenedClientIsInert()
    {
        Client c(closedPort());
        QVERIFY(!c.client.close());
        QCOMPARE(c.client.connectionState(), ConnectionState::Idle);
        QCOMPARE(c.set("SA \"x\">1=1"), 0);
        QCOMPARE(c.client.send("SUB\r", 4, TcpMessageType::Immediate, "SUB", 200), 0);
        QCOMPARE(c.client.pendingMessageCount(), 0);
        QVERIFY(!c.client.waitForBytesWritten(10));
        QCOMPARE(c.client.typeName(), QStringLiteral("TcpClient Interface"));
        QCOMPARE(c.client.hostAddressText(), QStringLiteral("127.0.0.1"));
    }

    void firstConnectionRunsAndGoesActive()
    {
        FakeProcessorServer fake;
        QVERIFY(fake.listen());
        Client c(fake.port());
        QSignalSpy state(&c.client, &IInterface::interfaceStateChanged);
        QSignalSpy start(&c.client, &ITcpClient::startMessageProcessing);
        QSignalSpy active(&c.client, &ITcpClient::connectionActive);
        QVERIFY(c.client.open());
        QCOMPARE(c.client.connectionState(), ConnectionState::Running);
        QCOMPARE(c.client.stateText(), QStringLiteral(" - Online - Running"));
        QVERIFY(c.client.isConnected());
        QCOMPARE(state.count(), 1);
        QCOMPARE(state.at(0).at(0).toBool(), true);
        QCOMPARE(start.count(), 1);
        QCOMPARE(active.count(), 1);
        QVERIFY(c.client.dispatcher()->isProcessing());
        QVERIFY(c.client.isHostStatusTimerActive());
        QCOMPARE(c.client.socket()->readBufferSize(), qint64(ITcpClient::ReadBufferSize));
    }

    void unusablePeerIsNeverTried_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("relative"); // port counted from the fake's own
        QTest::addColumn<int>("port");
        QTest::newRow("port past 16 bits") << "127.0.0.1" << true << 65536;
        QTest::newRow("negative port") << "127.0.0.1" << true << -65536;
        QTest::newRow("port 0") << "127.0.0.1" << false << 0;
        QTest::newRow("no address") << "" << true << 0;
        QTest::newRow("octet past 255") << "999.1.1.1" << true << 0;
    }

    // No socket is made: a port out of range would reach another port once
    // cut to 16 bits, an address that cannot be read nowhere, and retries
    // would go on for ever.
    void unusablePeerIsNeverTried()
    {
        QFETCH(QString, address);
        QFETCH(bool, relative);
        QFETCH(int, port);
        FakeProcessorServer fake;
        QVERIFY(fake.listen());
        Client c(fake.port());
        c.client.setHostAddress(QHostAddress(address));
        c.client.setPort(relative ? fake.port() + port : port);
        QSignalSpy state(&c.client, &IInterface::interfaceStateChanged);
        QVERIFY(!c.client.open());
        QVERIFY(!c.client.socket());
        QCOMPARE(c.client.connectionState(), ConnectionState::Idle);
        QVERIFY(!c.client.isReconnectTimerActive());
        QVERIFY(!c.client.isConnected());
        QCOMPARE(fake.acceptedCount(), 0);
        QCOMPARE(state.count(), 0);
        QCOMPARE(c.set("SA \"x\">1=1"), 0);
        QVERIFY(!c.client.close());
    }

    void closedPortKeepsReconnecting()
    {
        const quint16 port = closedPort();
        Client c(port);
        QSignalSpy state(&c.client, &IInterface::interfaceStateChanged);
        QSignalSpy active(&c.client, &ITcpClient::connectionActive);
        QSignalSpy start(&c.client, &ITcpClient::startMessageProcessing);
        QVERIFY(!c.client.open());
        QTRY_COMPARE(c.client.connectionState(), ConnectionState::Reconnecting);
        QCOMPARE(c.client.stateText(), QStringLiteral(" - Offline - Reconnecting"));
        QVERIFY(c.client.isReconnectTimerActive());
        QVERIFY(!c.client.isConnected());
        QVERIFY(state.count() >= 1);
        QCOMPARE(state.last().at(0).toBool(), false);

        // The processor comes up: the retry connects, without a second activation.
        FakeProcessorServer fake;
        QVERIFY(fake.listen(port));
        QTRY_COMPARE_WITH_TIMEOUT(c.client.connectionState(), ConnectionState::Running, 10000);
        QVERIFY(!c.client.isReconnectTimerActive());
        QVERIFY(c.client.isConnected());
        QCOMPARE(start.count(), 1);
        QCOMPARE(active.count(), 0);
    }

    void reconnectsAfterThePeerCloses()
    {
        FakeProcessorServer fake;
        QVERIFY(fake.listen());
        Client c(fake.port());
        QSignalSpy state(&c.client, &IInterface::interfaceStateChanged);
        QSignalSpy quit(&c.client, &ITcpClient::quitMessageProcessing);
        QSignalSpy active(&c.client, &ITcpClient::connectionActive);
        QVERIFY(c.client.open());
        fake.setCloseAfter(1);
        c.set("SA \"x\">1=1");
        QTRY_COMPARE(c.client.connectionState(), ConnectionState::Reconnecting);
        QVERIFY(!c.client.isConnected());
        QCOMPARE(quit.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(c.client.connectionState(), ConnectionState::Running, 10000);
        // The client may see its connection before the server has taken it.
        QTRY_COMPARE(fake.acceptedCount(), 2);
        QCOMPARE(active.count(), 1);
        QList<bool> states;
        for (const QList<QVariant> &args : state)
            states.append(args.at(0).toBool());
        QCOMPARE(states, (QList<bool>{true, false, true}));
        // Traffic flows again on the new connection.
        c.set("SA \"x\">1=2");
        QTRY_COMPARE(fake.commandCount("SA \"x\">1=2"), 1);
    }

    void ackAndNakOverTheWire()
    {
        FakeProcessorServer fake(FakeProcessorServer::Polling);
        QVERIFY(fake.listen());
        Client c(fake.port());
        QVERIFY(c.client.open());
        c.set("SA \"Gain 1\">3=-10.5");
        QTRY_COMPARE(fake.commandCount("SA \"Gain 1\">3=-10.5"), 1);
        QTRY_COMPARE(c.client.dispatcher()->dispatchState(), ITcpDispatcher::Idle);
        QCOMPARE(c.client.failures(), 0);

        fake.setMode(FakeProcessorServer::Nak);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("RECEIVED NAK, not ACK$"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("RECEIVED NAK, not ACK$"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("RECEIVED NAK, not ACK$"));
        c.set("SA \"Gain 1\">3=-11");
        QTRY_COMPARE(c.client.failures(), ITcpDispatcher::MaxWrites);
        // The next message goes out once the refused one is given up.
        fake.setMode(FakeProcessorServer::Polling);
        c.set("SA \"Gain 1\">3=-12");
        QTRY_COMPARE(fake.commandCount("SA \"Gain 1\">3=-12"), 1);
        QCOMPARE(fake.commandCount("SA \"Gain 1\">3=-11"), ITcpDispatcher::MaxWrites);
    }

    void replyPrefixMatchAndMismatch()
    {
        FakeProcessorServer fake;
        QVERIFY(fake.listen());
        fake.setAnswer("GA\"Gain 1\">1", "GA\"Gain 1\">1=-12.0");
        fake.setAnswer("GN 5", "GG 5,1");
        Client c(fake.port());
        QVERIFY(c.client.open());
        c.poll("GA\"Gain 1\">1", "GA\"Gain 1\">1=");
        QTRY_COMPARE(c.protocol.received(), QList<QByteArray>{"GA\"Gain 1\">1=-12.0"});

        c.poll("GN 5", "GN 5");
        QTRY_COMPARE(fake.commandCount("GN 5"), ITcpDispatcher::MaxWrites);
        QTRY_COMPARE(c.client.failures(), ITcpDispatcher::MaxWrites);
        QCOMPARE(c.protocol.received().size(), 1);
    }

    void missingReplyTimesOutAfterThreeWrites()
    {
        FakeProcessorServer fake(FakeProcessorServer::Silent);
        QVERIFY(fake.listen());
        Client c(fake.port());
        QVERIFY(c.client.open());
        c.poll("GS ", "S ");
        QTRY_COMPARE(c.protocol.timeouts().size(), ITcpDispatcher::MaxWrites);
        QCOMPARE(c.protocol.timeouts().first(), QStringLiteral("S "));
        // The next poll goes out once the unanswered one is given up.
        c.poll("GN 5", "GG 5");
        QTRY_VERIFY(fake.commandCount("GN 5") >= 1);
        QCOMPARE(fake.commands().mid(0, ITcpDispatcher::MaxWrites + 1),
                 QList<QByteArray>(ITcpDispatcher::MaxWrites, "GS ") << "GN 5");
        QCOMPARE(c.protocol.timeouts().count(QStringLiteral("S ")), ITcpDispatcher::MaxWrites);
    }

    void answerInTheSocketAfterAStallIsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("released");
        QTest::addColumn<int>("writes");
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("timeouts");
        QTest::addColumn<QList<QByteArray>>("received");

        const QByteArray set("SA \"Gain 1\">3=-10.5");
        const QByteArray poll("GA\"Gain 1\">1");
        const int nMax = ITcpDispatcher::MaxWrites;
        QTest::newRow("acknowledge waiting") << set << QByteArray() << QByteArray() << true << 1 << 0 << 0
                                             << QList<QByteArray>();
        // A refusal is a refusal, not a time-out: written again, no time-out reported.
        QTest::newRow("refusal waiting") << set << QByteArray() << QByteArray(1, 0x15) << true << nMax
                                         << nMax << 0 << QList<QByteArray>();
        QTest::newRow("reply line waiting") << poll << QByteArray("GA\"Gain 1\">1=")
                                            << QByteArray("GA\"Gain 1\">1=-12.0") << true << 1 << 0 << 0
                                            << QList<QByteArray>{"GA\"Gain 1\">1=-12.0"};
        QTest::newRow("nothing came") << set << QByteArray() << QByteArray() << false << nMax << nMax
                                      << nMax << QList<QByteArray>();
    }

    // The editor's thread starved past the reply's time-out: the answer reaches the socket in
    // the very pass of the event loop whose timers find the time-out over, before the loop has
    // looked at the socket again. Only an answer that never came is written again.
    void answerInTheSocketAfterAStallIsTheAnswer()
    {
        QFETCH(QByteArray, command);
        QFETCH(QByteArray, prefix);
        QFETCH(QByteArray, answer);
        QFETCH(bool, released);
        QFETCH(int, writes);
        QFETCH(int, failures);
        QFETCH(int, timeouts);
        QFETCH(QList<QByteArray>, received);
        // Long enough that the wait for the fake to take the command never reaches it under load.
        const int nTimeoutMs = 1000;

        FakeProcessorServer fake;
        QVERIFY(fake.listen());
        if (!answer.isEmpty())
            fake.setAnswer(command, answer);
        fake.holdAnswers(command);
        Client c(fake.port());
        QVERIFY(c.client.open());
        if (prefix.isEmpty())
            c.set(command, nTimeoutMs);
        else
            c.poll(command, prefix, nTimeoutMs);
        QTRY_COMPARE(fake.heldCount(), 1);

        // Past the time-out, then one pass: the reply timer runs out while the dispatch step,
        // due earlier, still finds it running.
        QThread::msleep(nTimeoutMs * 6 / 5);
        QCoreApplication::processEvents();
        QCOMPARE(c.client.dispatcher()->dispatchState(), ITcpDispatcher::AwaitingReply);
        QCOMPARE(c.client.failures(), 0);
        // The fake's answer is written in the next pass, just before the dispatch step runs.
        if (released)
            fake.releaseHeld();
        QThread::msleep(ITcpDispatcher::StepMs * 5);
        for (int i = 0; answer.startsWith(0x15) && i < failures; ++i)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("RECEIVED NAK, not ACK$"));

        QTRY_COMPARE_WITH_TIMEOUT(fake.commandCount(command), writes, nTimeoutMs * (writes + 2));
        QTRY_COMPARE_WITH_TIMEOUT(c.client.dispatcher()->dispatchState(), ITcpDispatcher::Idle,
                                  nTimeoutMs * (writes + 2));
        // Anything written again would reach the fake before this.
        c.set("SA \"x\">1=2");
        QTRY_COMPARE(fake.commandCount("SA \"x\">1=2"), 1);
        QCOMPARE(fake.commands(), QList<QByteArray>(writes, command) << "SA \"x\">1=2");
        QCOMPARE(c.protocol.timeouts().size(), timeouts);
        QCOMPARE(c.protocol.received(), received);
        QCOMPARE(c.client.failures(), failures);
    }

    void splitRepliesArriveWhole()
    {
        FakeProcessorServer fake;
        QVERIFY(fake.listen());
        fake.setSplitReplies(true);
        fake.setAnswer("GA\"Gain 1\">1", "GA\"Gain 1\">1=-12.0");
        fake.setAnswer("GS", QByteArray("\x06") + "S 1f");
        Client c(fake.port());
        QVERIFY(c.client.open());
        c.poll("GA\"Gain 1\">1", "GA\"Gain 1\">1=");
        QTRY_COMPARE(c.protocol.received(), QList<QByteArray>{"GA\"Gain 1\">1=-12.0"});
        c.poll("GS", "S ");
        QTRY_COMPARE(c.protocol.received().size(), 2);
        QCOMPARE(c.protocol.received().at(1), QByteArray("S 1f"));
        QCOMPARE(c.client.failures(), 0);
        QVERIFY(c.protocol.timeouts().isEmpty());
        QCOMPARE(fake.commandCount("GS"), 1);
    }

    void pushedValuesReachTheProtocolInSubscriptionMode()
    {
        FakeProcessorServer fake(FakeProcessorServer::Subscription);
        QVERIFY(fake.listen());
        Client c(fake.port());
        QVERIFY(c.client.open());
        c.client.setSubscriptionMode(true);
        QTRY_COMPARE(fake.connectedCount(), 1);
        fake.push("GA\"Gain 1\">1=-3.0");
        fake.push("GA\"Gain 2\">1=4.0");
        QTRY_COMPARE(c.protocol.received(),
                     (QList<QByteArray>{"GA\"Gain 1\">1=-3.0", "GA\"Gain 2\">1=4.0"}));
    }

    void garbageFromThePeerIsBounded()
    {
        FakeProcessorServer fake;
        QVERIFY(fake.listen());
        fake.setAnswer("GS", "S 1");
        Client c(fake.port());
        QVERIFY(c.client.open());
        QTRY_COMPARE(fake.connectedCount(), 1);
        QSignalSpy state(&c.client, &IInterface::interfaceStateChanged);
        // What the client holds after each of its own reads. The socket outlives the client
        // while it closes: the watch goes with the client.
        int mostReplies = 0;
        qint64 mostBuffered = 0;
        connect(c.client.socket(), &QIODevice::readyRead, &c.client, [&] {
            mostReplies = qMax(mostReplies, c.client.pendingReplyCount());
            if (c.client.socket())
                mostBuffered = qMax(mostBuffered, c.client.socket()->bytesAvailable());
        });
        QByteArray junk;
        for (int i = 0; i < 300000; ++i)
            junk.append(char("x;\x01\x06\x15\xff"[i % 6]));
        for (int round = 0; round < 4; ++round)
            fake.sendRaw(junk);
        fake.sendRaw(QByteArray(200000, 'z'));
        // A whole reply after the junk still gets through.
        fake.sendRaw("\r");
        c.protocol.clear();
        // The junk may still be draining on a slow machine: ask until a whole reply comes back.
        QTRY_VERIFY_WITH_TIMEOUT((c.poll("GS", "S "), c.protocol.received().contains("S 1")), 20000);
        // All of the junk was read before it, on the one connection, within the bounds.
        QCOMPARE(c.client.connectionState(), ConnectionState::Running);
        QVERIFY(state.isEmpty());
        QCOMPARE(fake.acceptedCount(), 1);
        QVERIFY2(mostReplies <= ITcpClient::MaxReplyQueue, qPrintable(QString::number(mostReplies)));
        QVERIFY2(mostBuffered <= ITcpClient::ReadBufferSize, qPrintable(QString::number(mostBuffered)));
    }

    void identicalPollsAreQueuedOnce()
    {
        Client c(closedPort());
        c.client.open();
        QTRY_COMPARE(c.client.connectionState(), ConnectionState::Reconnecting);
        for (int i = 0; i < 5; ++i)
            c.poll("GA\"x\">1", "GA\"x\">1=");
        QCOMPARE(c.client.pendingMessageCount(), 1);
        c.poll("GA\"y\">1", "GA\"y\">1=");
        QCOMPARE(c.client.pendingMessageCount(), 2);
        c.set("SA \"x\">1=1");
        c.set("SA \"x\">1=1");
        QCOMPARE(c.client.pendingMessageCount(), 4);
        for (int i = 0; i < 2 * ITcpClient::MaxSendQueue; ++i)
            c.set("SA \"x\">1=" + QByteArray::number(i));
        QCOMPARE(c.client.pendingMessageCount(), ITcpClient::MaxSendQueue);
        c.client.close();
    }

    void immediateSendWritesAtOnce()
    {
        FakeProcessorServer fake(FakeProcessorServer::Subscription);
        QVERIFY(fake.listen());
        Client c(fake.port());
        QVERIFY(c.client.open());
        QCOMPARE(c.client.send("SUB\rjunk", 4, TcpMessageType::Immediate, "SUB", 200), 4);
        QCOMPARE(c.client.pendingMessageCount(), 0);
        QTRY_COMPARE(fake.commands(), QList<QByteArray>{"SUB"});
    }

    void closeStopsTheTimersAndSettlesIdle()
    {
        const quint16 port = closedPort();
        Client c(port);
        c.client.open();
        QTRY_COMPARE(c.client.connectionState(), ConnectionState::Reconnecting);
        QVERIFY(c.client.isReconnectTimerActive());
        QVERIFY(c.client.close());
        QCOMPARE(c.client.connectionState(), ConnectionState::Idle);
        QVERIFY(!c.client.isReconnectTimerActive());
        QVERIFY(!c.client.isHostStatusTimerActive());
        // Nothing reconnects behind our back once the processor shows up.
        FakeProcessorServer fake;
        QVERIFY(fake.listen(port));
        // A client that keeps reconnecting, from now on: its second retry
        // comes well after any the closed one had timed.
        Client witness(closedPort());
        QVERIFY(!witness.client.open());
        QVERIFY(witness.client.socket());
        QSignalSpy tries(witness.client.socket(), &QAbstractSocket::stateChanged);
        QTRY_VERIFY_WITH_TIMEOUT(tries.count() > 0
                                     && std::count_if(tries.cbegin(), tries.cend(), [](const QList<QVariant> &args) {
                                            return args.at(0).value<QAbstractSocket::SocketState>()
                                                   == QAbstractSocket::ConnectingState;
                                        }) >= 2,
                                 10000);
        QCOMPARE(fake.acceptedCount(), 0);
        QCOMPARE(c.client.connectionState(), ConnectionState::Idle);
    }

    void closeOfARunningClient()
    {
        FakeProcessorServer fake;
        QVERIFY(fake.listen());
        Client c(fake.port());
        QVERIFY(c.client.open());
        QSignalSpy state(&c.client, &IInterface::interfaceStateChanged);
        QSignalSpy quit(&c.client, &ITcpClient::quitMessageProcessing);
        QVERIFY(c.client.close());
        QCOMPARE(c.client.connectionState(), ConnectionState::Idle);
        QVERIFY(!c.client.isConnected());
        QCOMPARE(state.count(), 1);
        QCOMPARE(state.at(0).at(0).toBool(), false);
        QVERIFY(quit.count() >= 1);
        QVERIFY(!c.client.dispatcher()->isProcessing());
        QVERIFY(!c.client.isReconnectTimerActive());
        QVERIFY(!c.client.isHostStatusTimerActive());
        QTRY_COMPARE(fake.connectedCount(), 0);
        // And it opens again.
        QVERIFY(c.client.open());
        QCOMPARE(c.client.connectionState(), ConnectionState::Running);
    }

    // A peer that takes nothing must not hold close up for long.
    void closeGivesUpOnAPeerThatDoesNotRead()
    {
        QTcpServer sink;
        QVERIFY(sink.listen(QHostAddress::LocalHost, 0));
        Client c(sink.serverPort());
        QVERIFY(c.client.open());
        const QByteArray block(8 * 1024 * 1024, 'x');
        for (int i = 0; i < 4; ++i)
            c.client.send(block, block.size(), TcpMessageType::Immediate, QByteArray(), 0);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(c.client.close());
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(c.client.connectionState(), ConnectionState::Idle);
    }

    void thirteenFailuresResetTheConnection_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("refused") << int(FakeProcessorServer::Nak);
        // Each time-out looks at the socket first; finding nothing there is no socket event.
        QTest::newRow("unanswered") << int(FakeProcessorServer::Silent);
    }

    void thirteenFailuresResetTheConnection()
    {
        QFETCH(int, mode);
        FakeProcessorServer fake{FakeProcessorServer::Mode(mode)};
        QVERIFY(fake.listen());
        Client c(fake.port());
        QVERIFY(c.client.open());
        QStringList events;
        connect(&c.client, &ITcpClient::quitMessageProcessing, this, [&events]() { events << "quit"; });
        connect(&c.client, &IInterface::interfaceStateChanged, this,
                [&events](bool up) { events << (up ? "up" : "down"); });
        for (int i = 0; i < 5; ++i)
            c.set("SA \"x\">1=" + QByteArray::number(i));
        // One failure past the limit: the dispatcher ran on after reaching it.
        QTRY_VERIFY_WITH_TIMEOUT(c.client.failures() > ITcpClient::FailureLimit, 10000);
        QCOMPARE(c.client.connectionState(), ConnectionState::Running);
        // The next socket event finds the count: Resetting (still flagged connected), then Reconnecting.
        fake.dropConnections();
        QTRY_COMPARE(c.client.connectionState(), ConnectionState::Reconnecting);
        QCOMPARE(events.mid(0, 2), (QStringList{"quit", "down"}));
        QTRY_COMPARE_WITH_TIMEOUT(c.client.connectionState(), ConnectionState::Running, 10000);
        QCOMPARE(c.client.failures(), 0);
    }

    void subscriptionModeIsKnownOnceSet()
    {
        Client c(closedPort());
        QVERIFY(!c.client.isSubscriptionModeSet());
        QVERIFY(!c.client.subscriptionMode());
        c.client.setSubscriptionMode(true);
        QVERIFY(c.client.isSubscriptionModeSet());
        QVERIFY(c.client.subscriptionMode());
        QVERIFY(c.client.dispatcher()->subscriptionMode());
        c.client.resetProtocol();
        QVERIFY(!c.client.isSubscriptionModeSet());
        QVERIFY(!c.client.subscriptionMode());
        // The dispatcher waits for answers again, as the protocol's sets now ask it to.
        QVERIFY(!c.client.dispatcher()->subscriptionMode());
    }

    void resetProtocolDependsOnTheConnection()
    {
        FakeProcessorServer fake;
        QVERIFY(fake.listen());
        Client c(fake.port());
        c.client.resetProtocol();
        QCOMPARE(c.protocol.onlineChanges(), QList<bool>{false});
        QCOMPARE(c.protocol.resets(), 0);
        QVERIFY(c.client.open());
        c.client.resetProtocol();
        QCOMPARE(c.protocol.resets(), 1);
    }

    // The model resets every protocol when a transport goes down: the one
    // whose peer closed the connection hears that it is offline.
    void closedByThePeerTheProtocolIsOffline()
    {
        FakeProcessorServer fake;
        QVERIFY(fake.listen());
        Client c(fake.port());
        QVERIFY(c.client.open());
        connect(&c.client, &IInterface::interfaceStateChanged, &c.client, [&c](bool up) {
            if (!up)
                c.client.resetProtocol();
        });
        fake.stopListening();
        fake.dropConnections();
        QTRY_COMPARE_WITH_TIMEOUT(c.protocol.onlineChanges(), QList<bool>{false}, 10000);
        QCOMPARE(c.protocol.resets(), 0);
    }

    void hostCheck_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("probe");
        QTest::newRow("reply") << int(FakePing::Reply) << false;
        QTest::newRow("unreachable") << int(FakePing::Unreachable) << true;
        QTest::newRow("timed out") << int(FakePing::Timeout) << true;
        QTest::newRow("no ping program") << int(FakePing::Missing) << true;
    }

    void hostCheck()
    {
        QFETCH(int, mode);
        QFETCH(bool, probe);
        m_pPing->setMode(FakePing::Mode(mode));
        FakeProcessorServer fake(FakeProcessorServer::Silent);
        QVERIFY(fake.listen());
        Client c(fake.port());
        c.client.setHostStatusInterval(100);
        QVERIFY(c.client.open());
        if (probe) {
            QTRY_VERIFY(fake.commandCount("SUB") >= 1);
        } else {
            // A living host only restarts the check.
            QTRY_VERIFY(m_pPing->callCount() >= 2);
            QCOMPARE(fake.commandCount("SUB"), 0);
        }
        if (mode != FakePing::Missing)
            QCOMPARE(m_pPing->calls().first(), QStringLiteral("-c 1 -W 2 127.0.0.1"));
        QVERIFY(c.client.close());
        const int calls = m_pPing->callCount();
        // A client checking its host from now on, at the same interval: by
        // its second check the closed one would have pinged twice.
        const int witnessPings = witnessHostChecks(100, 2);
        QVERIFY(witnessPings >= 2);
        QCOMPARE(m_pPing->callCount(), calls + (mode == FakePing::Missing ? 0 : witnessPings));
    }

    void replyStopsTheHostCheck()
    {
        FakeProcessorServer fake;
        QVERIFY(fake.listen());
        fake.setAnswer("GS", "S 1");
        Client c(fake.port());
        QVERIFY(c.client.open());
        QVERIFY(c.client.isHostStatusTimerActive());
        c.poll("GS", "S ");
        QTRY_COMPARE(c.protocol.received().size(), 1);
        QVERIFY(!c.client.isHostStatusTimerActive());
    }

    void fileTransferClientHasNoHostCheck()
    {
        m_pPing->setMode(FakePing::Unreachable);
        FakeProcessorServer fake(FakeProcessorServer::Silent);
        QVERIFY(fake.listen());
        Client c(fake.port(), QStringLiteral("File"));
        c.client.setHostStatusInterval(50);
        QVERIFY(!c.client.isHostCheckEnabled());
        QVERIFY(c.client.open());
        QCOMPARE(c.client.send("panel bytes", 11, TcpMessageType::Immediate, QByteArray(), 0), 11);
        const int witnessPings = witnessHostChecks(50, 2);
        QVERIFY(witnessPings >= 2);
        QVERIFY(!c.client.isHostStatusTimerActive());
        QCOMPARE(m_pPing->callCount(), witnessPings);
        QCOMPARE(fake.commandCount("SUB"), 0);
    }

    // The send side of a panel transfer: raw pieces written at once, the close ends the file.
    void fileTransferClientSendsToADevice()
    {
        FakeMobileDevice device;
        QVERIFY(device.listen());
        Client c(device.port(), QStringLiteral("File"));
        c.client.setConnectWait(1000);
        QVERIFY(c.client.open());
        QByteArray file;
        for (int i = 0; i < 3 * 4096 + 17; ++i)
            file.append(char(i * 7 % 256));
        for (int offset = 0; offset < file.size(); offset += 4096) {
            const QByteArray piece = file.mid(offset, 4096);
            QCOMPARE(c.client.send(piece, piece.size(), TcpMessageType::Immediate, QByteArray(), 0),
                     piece.size());
            c.client.waitForBytesWritten(30000);
        }
        c.client.waitForBytesWritten(1000);
        QCOMPARE(c.client.bytesToWrite(), qint64(0));
        QVERIFY(c.client.close());
        QTRY_VERIFY(device.isReceiveFinished());
        QCOMPARE(device.received(), file);
    }

    void deviceThatStopsShortDropsTheTransfer()
    {
        FakeMobileDevice device;
        QVERIFY(device.listen());
        device.setReceiveLimit(100);
        Client c(device.port(), QStringLiteral("File"));
        c.client.setConnectWait(1000);
        QVERIFY(c.client.open());
        const QByteArray piece(4096, 'p');
        QCOMPARE(c.client.send(piece, piece.size(), TcpMessageType::Immediate, QByteArray(), 0), 4096);
        QTRY_VERIFY(device.isReceiveFinished());
        QCOMPARE(device.received().size(), 100);
        QTRY_VERIFY(c.client.connectionState() != ConnectionState::Running);
        QVERIFY(!c.client.isConnected());
        QCOMPARE(c.client.send(piece, piece.size(), TcpMessageType::Immediate, QByteArray(), 0), 0);
        QVERIFY(c.client.close());
    }

    void closesInOrderWhileThePeerTalks_data()
    {
        QTest::addColumn<bool>("destroy"); // the client deleted, else closed
        QTest::newRow("close") << false;
        QTest::newRow("destroyed") << true;
    }

    // What the peer sent last is still unread, or on its way, when the
    // client goes: the peer sees an orderly close, not a reset.
    void closesInOrderWhileThePeerTalks()
    {
        QFETCH(bool, destroy);
        FakeProcessorServer fake;
        QVERIFY(fake.listen());
        auto *pClient = new Client(fake.port());
        QVERIFY(pClient->client.open());
        QTRY_COMPARE(fake.connectedCount(), 1);
        fake.push("GA\"x\">1=-20");
        fake.push("GA\"x\">2=-20");
        if (destroy) {
            delete pClient;
            pClient = nullptr;
        } else {
            QVERIFY(pClient->client.close());
        }
        QTRY_COMPARE(fake.orderlyCloseCount() + fake.resetCloseCount(), 1);
        QCOMPARE(fake.resetCloseCount(), 0);
        delete pClient;
    }

    void closingSocketGoesWithItsThread_data()
    {
        QTest::addColumn<bool>("destroy"); // the client deleted, else closed first
        QTest::newRow("close") << false;
        QTest::newRow("destroyed") << true;
    }

    // A client living in a thread of its own whose loop ends while the
    // connection still closes (the peer has not answered our end yet): the
    // closing socket goes with the thread, not left behind.
    void closingSocketGoesWithItsThread()
    {
        QFETCH(bool, destroy);
        FakeProcessorServer fake;
        QVERIFY(fake.listen());
        QThread thread;
        QObject context;
        context.moveToThread(&thread);
        thread.start();
        bool opened = false;
        QPointer<QTcpSocket> socket;
        // The peer's side is not served until this returns: it cannot close first.
        QMetaObject::invokeMethod(
            &context,
            [&] {
                auto *pClient = new Client(fake.port());
                opened = pClient->client.open();
                socket = pClient->client.socket();
                if (!destroy)
                    pClient->client.close();
                delete pClient;
                QThread::currentThread()->quit();
            },
            Qt::BlockingQueuedConnection);
        QVERIFY(thread.wait(10000));
        QVERIFY(opened);
        QVERIFY(socket.isNull());
    }

    void destroyedWhileRunning()
    {
        FakeProcessorServer fake;
        QVERIFY(fake.listen());
        QPointer<ITcpClient> client = new ITcpClient;
        RecordingProtocol protocol;
        client->setProtocol(&protocol);
        client->setHostAddress(QHostAddress(QHostAddress::LocalHost));
        client->setPort(fake.port());
        QVERIFY(client->open());
        client->send("GS\r", 3, TcpMessageType::ReplyExpected, "S ", 200);
        QTRY_VERIFY(client->dispatcher()->isProcessing());
        delete client.data();
        QTRY_COMPARE(fake.connectedCount(), 0);
        QTest::qWait(50);
    }

private:
    // A processor client opened now that checks its silent host every
    // interval, closed as its check has run that many times; how many pings
    // it ran. Checks that were timed before it have run by then.
    int witnessHostChecks(int interval, int checks)
    {
        FakeProcessorServer host(FakeProcessorServer::Silent);
        if (!host.listen())
            return -1;
        Client witness(host.port());
        witness.client.setHostStatusInterval(interval);
        auto *pPing = witness.client.findChild<UPing *>();
        if (!pPing)
            return -1;
        int pings = 0;
        // After the client's own handling, before its next check can start.
        connect(pPing, &UPing::finished, &host, [&] {
            if (++pings == checks)
                witness.client.close();
        });
        if (!witness.client.open() || !QTest::qWaitFor([&] { return pings >= checks; }, 10000))
            return -1;
        return pings;
    }

    FakePing *m_pPing = nullptr;
};

VVB_TEST_GUILESS_MAIN(TestITcpClient)
#include "tst_itcpclient.moc"
