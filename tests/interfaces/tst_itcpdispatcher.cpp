/*
 * Drives ITcpDispatcher through a harness that owns its send and reply queues, a recording
 * protocol and a direct-connected sendMessage handler, then checks writes, errors, protocol calls
 * and dispatchState. Each test queues a TcpMessage and uses QTRY_COMPARE to wait for the
 * dispatcher's own processing to write it. It then feeds reply pieces through answer(), which
 * appends to the reply queue and calls onReplyReady. Cases cover acknowledge and refusal handling
 * up to MaxWrites writes, reply prefix matching, subscription mode, short writes, stale replies
 * and quitting.
 */
#include "interfaces/ITcpDispatcher.h"

#include "support/RecordingProtocol.h"
#include "support/TestMain.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {
// One-byte answers the tests use as the acknowledge and as the refusal, which the dispatcher logs
// as a NAK.
const QByteArray AckReply(1, 0x06);
const QByteArray Nak(1, 0x15);

// Builds a TcpMessage. The default 200 ms time-out keeps time-out cases short; tests that must not
// time out while they feed replies pass 5000.
TcpMessage message(TcpMessageType type, const QByteArray &data, const QByteArray &prefix = QByteArray(),
                   int timeoutMs = 200)
{
    TcpMessage m;
    m.m_eType = type;
    m.m_baData = data;
    m.m_baReplyPrefix = prefix;
    m.m_nTimeoutMs = timeoutMs;
    return m;
}

// The dispatcher with its two queues, a recording protocol and a socket stand-in that records
// each write (and can report short ones).
struct Harness
{
    // Queues and protocol are set before onStartMessageProcessing, so processing never starts
    // without them. sendMessage uses a direct connection because the handler reports the byte
    // count through the out-pointer, which must be filled before the emit returns.
    Harness()
    {
        dispatcher.setQueues(&sendQueue, &replyQueue);
        dispatcher.setProtocol(&protocol);
        QObject::connect(&dispatcher, &ITcpDispatcher::sendMessage, &dispatcher,
                         [this](const QByteArray &bytes, int *written) {
                             // Every call decrements shortWrites, and the write is reported one
                             // byte short while it was still positive: shortWrites = 1 gives one
                             // short report, then full ones.
                             writes.append(bytes);
                             // Appending inside the write means the reply is already queued by the
                             // time the dispatcher starts waiting.
                             if (!autoAnswer.isEmpty())
                                 replyQueue.append(autoAnswer);
                             *written = shortWrites-- > 0 ? bytes.size() - 1 : bytes.size();
                         },
                         Qt::DirectConnection);
        // Each messageError payload is kept so tests can count failures.
        QObject::connect(&dispatcher, &ITcpDispatcher::messageError, &dispatcher,
                         [this](const QByteArray &bytes) { errors.append(bytes); });
        dispatcher.onStartMessageProcessing();
    }

    // Only appends; the dispatcher picks the message up by itself, which is why tests wait with
    // QTRY_COMPARE.
    void queue(const TcpMessage &m) { sendQueue.append(m); }
    // Calls onReplyReady synchronously, so the state can be checked right after without waiting.
    void answer(const QByteArray &piece)
    {
        replyQueue.append(piece);
        dispatcher.onReplyReady();
    }

    QList<TcpMessage> sendQueue;
    QList<QByteArray> replyQueue;
    ITcpDispatcher dispatcher;
    RecordingProtocol protocol;
    QList<QByteArray> writes;
    QList<QByteArray> errors;
    // Number of upcoming writes to report one byte short.
    int shortWrites = 0;
    // Queued as the answer of every write, as a processor on loopback answers at once.
    QByteArray autoAnswer;
};
} // namespace

// Each slot builds its own Harness, so no dispatcher state carries over between tests.
class TestITcpDispatcher : public QObject
{
    Q_OBJECT

private slots:
    // An AckExpected message stays AwaitingReply after its write. The acknowledge returns the
    // dispatcher to Idle and is taken off the reply queue.
    void ackAnswersASet()
    {
        Harness h;
        h.queue(message(TcpMessageType::AckExpected, "SA \"Gain 1\">3=-10.5\r"));
        QTRY_COMPARE(h.writes.size(), 1);
        QCOMPARE(h.dispatcher.dispatchState(), ITcpDispatcher::AwaitingReply);
        h.answer(AckReply);
        QCOMPARE(h.dispatcher.dispatchState(), ITcpDispatcher::Idle);
        QVERIFY(h.replyQueue.isEmpty());
        QVERIFY(h.errors.isEmpty());
    }

    void nakIsRetriedThenDropped()
    {
        Harness h;
        h.queue(message(TcpMessageType::AckExpected, "SA \"x\">1=1\r"));
        // Each refusal counts one error and triggers another write. After MaxWrites refusals the
        // message is dropped.
        for (int write = 1; write <= ITcpDispatcher::MaxWrites; ++write) {
            QTRY_COMPARE(h.writes.size(), write);
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("RECEIVED NAK, not ACK$"));
            h.answer(Nak);
            QCOMPARE(h.errors.size(), write);
        }
        QCOMPARE(h.dispatcher.dispatchState(), ITcpDispatcher::Idle);
        // The next message comes after any further write of the dropped one.
        h.queue(message(TcpMessageType::NoReply, "SG 1,5\r"));
        // MaxWrites + 1 writes with the NoReply message last shows that no further write of the
        // dropped message came in between.
        QTRY_COMPARE(h.writes.size(), ITcpDispatcher::MaxWrites + 1);
        QCOMPARE(h.writes.last(), QByteArray("SG 1,5\r"));
    }

    void wrongFirstByteIsAFailure()
    {
        Harness h;
        h.queue(message(TcpMessageType::AckExpected, "SS 1f \r"));
        QTRY_COMPARE(h.writes.size(), 1);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("RECEIVED FIRST BYTE = X, EXPECTED ACK$"));
        h.answer("X");
        QCOMPARE(h.errors.size(), 1);
        // A wrong first byte leaves the dispatcher in Resend rather than Idle.
        QCOMPARE(h.dispatcher.dispatchState(), ITcpDispatcher::Resend);
    }

    // An ACK with text behind it answers once: the ACK is used up, nothing stays queued.
    void ackWithTextIsConsumed()
    {
        Harness h;
        h.queue(message(TcpMessageType::AckExpected, "SA \"x\">1=1\r"));
        QTRY_COMPARE(h.writes.size(), 1);
        // A debug line ending in EXPECTED ACK is logged, yet no error is counted.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("EXPECTED ACK$"));
        h.answer(AckReply + "GA\"x\">1=1");
        QCOMPARE(h.dispatcher.dispatchState(), ITcpDispatcher::Idle);
        QVERIFY(h.errors.isEmpty());
        QVERIFY(h.replyQueue.isEmpty());
    }

    void emptyPiecesNeitherAnswerNorStay()
    {
        Harness h;
        // 5000 ms keeps the time-out from firing while the empty pieces are fed.
        h.queue(message(TcpMessageType::AckExpected, "SA \"x\">1=1\r", QByteArray(), 5000));
        QTRY_COMPARE(h.writes.size(), 1);
        h.answer(QByteArray());
        QVERIFY(h.replyQueue.isEmpty());
        QVERIFY(h.errors.isEmpty());
        QCOMPARE(h.dispatcher.dispatchState(), ITcpDispatcher::AwaitingReply);
        // An empty piece ahead of the acknowledge is discarded too, so the acknowledge still ends
        // the wait.
        h.replyQueue.append(QByteArray());
        h.answer(AckReply);
        QCOMPARE(h.dispatcher.dispatchState(), ITcpDispatcher::Idle);
        QVERIFY(h.replyQueue.isEmpty());
    }

    // Rows cover a plain reply, a reply behind a leading acknowledge, and two lines split by a
    // carriage return. Each line must reach the protocol on its own, without the acknowledge byte.
    void replyWithThePrefixReachesTheProtocol_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::newRow("plain") << QByteArray("GA\"x\">1=5") << QList<QByteArray>{"GA\"x\">1=5"};
        QTest::newRow("ACK stripped") << AckReply + "GA\"x\">1=5" << QList<QByteArray>{"GA\"x\">1=5"};
        QTest::newRow("several lines") << QByteArray("GA\"x\">1=5\rGA\"x\">1=6")
                                       << QList<QByteArray>{"GA\"x\">1=5", "GA\"x\">1=6"};
    }

    void replyWithThePrefixReachesTheProtocol()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QList<QByteArray>, lines);
        Harness h;
        h.queue(message(TcpMessageType::ReplyExpected, "GA\"x\">1\r", "GA\"x\">1="));
        QTRY_COMPARE(h.writes.size(), 1);
        h.answer(reply);
        QCOMPARE(h.protocol.received(), lines);
        QCOMPARE(h.dispatcher.dispatchState(), ITcpDispatcher::Idle);
        QVERIFY(h.errors.isEmpty());
    }

    // The acknowledge and the reply line may come in separate reads.
    void loneAckBeforeTheReplyIsNoFailure()
    {
        Harness h;
        h.queue(message(TcpMessageType::ReplyExpected, "GA\"x\">1\r", "GA\"x\">1=", 5000));
        QTRY_COMPARE(h.writes.size(), 1);
        // A lone acknowledge to a ReplyExpected message counts no error and keeps the dispatcher
        // AwaitingReply for the line.
        h.answer(AckReply);
        QVERIFY(h.errors.isEmpty());
        QCOMPARE(h.dispatcher.dispatchState(), ITcpDispatcher::AwaitingReply);
        h.answer("GA\"x\">1=5");
        QCOMPARE(h.protocol.received(), QList<QByteArray>{"GA\"x\">1=5"});
        QCOMPARE(h.dispatcher.dispatchState(), ITcpDispatcher::Idle);
    }

    void prefixMismatchIsResent()
    {
        Harness h;
        h.queue(message(TcpMessageType::ReplyExpected, "GN 1\r", "GN 1"));
        QTRY_COMPARE(h.writes.size(), 1);
        // "GG 1,5" does not start with the prefix "GN 1", so the protocol gets nothing, one error
        // is counted and the same bytes are written again.
        h.answer("GG 1,5");
        QVERIFY(h.protocol.received().isEmpty());
        QCOMPARE(h.errors.size(), 1);
        QTRY_COMPARE(h.writes.size(), 2);
        QCOMPARE(h.writes.at(1), QByteArray("GN 1\r"));
        h.answer("GN 1,7");
        QCOMPARE(h.protocol.received(), QList<QByteArray>{"GN 1,7"});
    }

    void subscriptionModeSkipsThePrefixTest()
    {
        Harness h;
        h.dispatcher.setSubscriptionMode(true);
        // This answer does not match the prefix, yet in subscription mode it reaches the protocol
        // with a single write, no error and no time-out.
        h.autoAnswer = "GG 1,5";
        h.queue(message(TcpMessageType::ReplyExpected, "GN 1\r", "GN 1"));
        QTRY_COMPARE(h.protocol.received(), QList<QByteArray>{"GG 1,5"});
        QCOMPARE(h.writes.size(), 1);
        QVERIFY(h.errors.isEmpty());
        QVERIFY(h.protocol.timeouts().isEmpty());
    }

    // With subscriptions the reply time-out is one step, not the message's own.
    void subscriptionModeWaitsOneStep()
    {
        Harness h;
        h.dispatcher.setSubscriptionMode(true);
        // The message asks for 5000 ms, so three waits of its own would take 15 s. Reaching
        // MaxWrites time-outs within QTRY_COMPARE's default 5 s shows a shorter wait is used.
        h.queue(message(TcpMessageType::ReplyExpected, "SUB \"GS\"\r", "SUB \"GS\",yes", 5000));
        QTRY_COMPARE(h.protocol.timeouts().size(), ITcpDispatcher::MaxWrites);
        QCOMPARE(h.writes.size(), ITcpDispatcher::MaxWrites);
    }

    void setQueuedBeforeSubscriptionsKeepsTheNakRule_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("writes");
        QTest::addColumn<int>("errors");
        QTest::newRow("acknowledged") << AckReply << 1 << 0;
        // int() makes the value match the int column that QFETCH reads.
        QTest::newRow("refused") << Nak << int(ITcpDispatcher::MaxWrites) << int(ITcpDispatcher::MaxWrites);
    }

    // A set sent for its acknowledge, dispatched once the probe's answer has
    // switched to subscriptions: the acknowledge answers it, a NAK has it
    // written again.
    void setQueuedBeforeSubscriptionsKeepsTheNakRule()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, writes);
        QFETCH(int, errors);
        Harness h;
        h.dispatcher.setSubscriptionMode(true);
        h.autoAnswer = answer;
        h.queue(message(TcpMessageType::AckExpected, "SA \"Gain 1\">3=-10.5\r"));
        // Waits for Idle before queuing the next message, so its writes follow every write of this
        // one.
        QTRY_COMPARE(h.writes.size(), writes);
        QTRY_COMPARE(h.dispatcher.dispatchState(), ITcpDispatcher::Idle);
        // A later message goes out after any write of this one.
        h.autoAnswer = AckReply;
        h.queue(message(TcpMessageType::AckExpected, "SA \"Gain 1\">3=-4\r"));
        QTRY_COMPARE(h.writes.size(), writes + 1);
        // The count of the first message's bytes must equal the row's write count: 1 when
        // acknowledged, MaxWrites when refused.
        QCOMPARE(h.writes.count("SA \"Gain 1\">3=-10.5\r"), writes);
        QCOMPARE(h.errors.size(), errors);
    }

    void pushedLinesReachTheProtocolInSubscriptionMode()
    {
        Harness h;
        h.dispatcher.setSubscriptionMode(true);
        // No onReplyReady call and no write here, so the lines must be taken from the reply queue
        // by the dispatcher's own processing.
        h.replyQueue.append("GA\"x\">1=-3");
        h.replyQueue.append("GA\"y\">1=4");
        QTRY_COMPARE(h.protocol.received().size(), 2);
        QCOMPARE(h.protocol.received().at(0), QByteArray("GA\"x\">1=-3"));
        QVERIFY(h.writes.isEmpty());
    }

    void missingReplyTimesOutAtMostThreeWrites()
    {
        Harness h;
        QSignalSpy errors(&h.dispatcher, &ITcpDispatcher::messageError);
        // With a 30 ms time-out, each miss reports the prefix "S " to the protocol and emits
        // messageError, which the spy counts.
        h.queue(message(TcpMessageType::ReplyExpected, "GS \r", "S ", 30));
        QTRY_COMPARE(h.protocol.timeouts().size(), ITcpDispatcher::MaxWrites);
        QCOMPARE(h.protocol.timeouts(), QStringList(ITcpDispatcher::MaxWrites, QStringLiteral("S ")));
        QCOMPARE(errors.count(), ITcpDispatcher::MaxWrites);
        QCOMPARE(h.writes, QList<QByteArray>(ITcpDispatcher::MaxWrites, "GS \r"));
        QCOMPARE(h.dispatcher.dispatchState(), ITcpDispatcher::Idle);
        // The next message comes after any further write of the dropped one.
        h.queue(message(TcpMessageType::NoReply, "SG 1,5\r"));
        QTRY_COMPARE(h.writes.size(), ITcpDispatcher::MaxWrites + 1);
        QCOMPARE(h.writes.last(), QByteArray("SG 1,5\r"));
        // The NoReply message adds no time-out of its own.
        QCOMPARE(h.protocol.timeouts().size(), ITcpDispatcher::MaxWrites);
    }

    void replyBeforeTheTimeOutIsInTime()
    {
        Harness h;
        h.queue(message(TcpMessageType::ReplyExpected, "GS \r", "S ", 5000));
        QTRY_COMPARE(h.writes.size(), 1);
        // 50 ms is well inside the 5000 ms limit, so the reply counts as in time.
        QTest::qWait(50);
        h.answer("S 1f");
        QVERIFY(h.protocol.timeouts().isEmpty());
        QCOMPARE(h.protocol.received(), QList<QByteArray>{"S 1f"});
    }

    void noReplyMessagesDoNotWait()
    {
        Harness h;
        h.queue(message(TcpMessageType::NoReply, "SG 1,5\r"));
        h.queue(message(TcpMessageType::NoReply, "SG 2,6\r"));
        // The NoReply messages go out back to back, and the AckExpected message is written third
        // even though nothing answers it.
        h.queue(message(TcpMessageType::AckExpected, "SS 1 \r"));
        QTRY_COMPARE(h.writes.size(), 3);
        QCOMPARE(h.writes, (QList<QByteArray>{"SG 1,5\r", "SG 2,6\r", "SS 1 \r"}));
    }

    void shortWriteIsWrittenAgain()
    {
        Harness h;
        // The first write is reported one byte short, so the message is written again in full
        // without an error.
        h.shortWrites = 1;
        h.queue(message(TcpMessageType::NoReply, "SG 1,5\r"));
        QTRY_COMPARE(h.writes.size(), 2);
        QCOMPARE(h.writes.at(1), QByteArray("SG 1,5\r"));
        QVERIFY(h.errors.isEmpty());
    }

    // Without subscriptions, pieces queued before a message is written cannot answer it.
    void staleRepliesDoNotAnswerTheNextMessage()
    {
        Harness h;
        // Stops and restarts processing before the stale piece is queued, ahead of any message.
        h.dispatcher.onQuitMessageProcessing();
        h.dispatcher.onStartMessageProcessing();
        h.replyQueue.append("GA\"old\">1=1");
        h.queue(message(TcpMessageType::ReplyExpected, "GA\"x\">1\r", "GA\"x\">1=", 5000));
        QTRY_COMPARE(h.writes.size(), 1);
        // Gives the dispatcher time to see the stale piece; it must neither count an error nor
        // pass it on.
        QTest::qWait(30);
        QVERIFY(h.errors.isEmpty());
        h.answer("GA\"x\">1=2");
        QCOMPARE(h.protocol.received(), QList<QByteArray>{"GA\"x\">1=2"});
    }

    void quitEmptiesBothQueuesAndStops()
    {
        Harness h;
        // After quitting, queued items are left untouched and nothing is written. A second quit
        // empties both queues.
        h.dispatcher.onQuitMessageProcessing();
        h.queue(message(TcpMessageType::NoReply, "SG 1,5\r"));
        h.replyQueue.append("x");
        QTest::qWait(50);
        QVERIFY(h.writes.isEmpty());
        h.dispatcher.onQuitMessageProcessing();
        QVERIFY(h.sendQueue.isEmpty());
        QVERIFY(h.replyQueue.isEmpty());
        QVERIFY(!h.dispatcher.isProcessing());
    }
};

VVB_TEST_GUILESS_MAIN(TestITcpDispatcher)
#include "tst_itcpdispatcher.moc"
