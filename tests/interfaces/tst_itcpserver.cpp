/*
 * Runs ITcpServer against peers on the loopback address. The Server helper wires a
 * RecordingProtocol into the server and asks for port 0, so each open() binds a free port that
 * serverPort() then reports. A FakeMobileDevice or a plain QTcpSocket plays the peer, and the
 * tests wait for connectionClose or poll hasClient() before checking what the protocol recorded.
 * The order is always setProtocol and setPort, then open(), then the peer connects.
 */
#include "interfaces/ITcpServer.h"

#include "support/FakeMobileDevice.h"
#include "support/RecordingProtocol.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

namespace {
// A server bound to a recording protocol, listening on a free port.
struct Server
{
    Server()
    {
        // The protocol member is declared before the server, so it is built first and destroyed
        // last, and it outlives the server that points to it.
        server.setProtocol(&protocol);
        server.setPort(0);
    }

    RecordingProtocol protocol{QStringLiteral("File")};
    ITcpServer server;
};
} // namespace

class TestITcpServer : public QObject
{
    Q_OBJECT

private slots:
    // QTest::ignoreMessage must come before the call that logs, or the expected debug and warning
    // lines count as unexpected output.
    void neverOpenedServerIsInert()
    {
        ITcpServer server;
        QTest::ignoreMessage(QtDebugMsg, "TCP Server closed cleanly.");
        QVERIFY(server.close());
        // With no socket, send() writes nothing and returns 0, and listen() fails with a warning
        // rather than crashing.
        QCOMPARE(server.send("x", 1, TcpMessageType::Immediate, QByteArray(), 0), 0);
        QCOMPARE(server.typeName(), QStringLiteral("TcpServer Interface"));
        QCOMPARE(server.stateText(), QStringLiteral("?"));
        QVERIFY(server.hostAddressText().isEmpty());
        QVERIFY(!server.waitForBytesWritten(10));
        QTest::ignoreMessage(QtWarningMsg, "Attempting to open a QTcpServer that is null.");
        QVERIFY(!server.listen());
    }

    void acceptsOnePeerAndDeliversItsBytes()
    {
        Server s;
        QVERIFY(s.server.open());
        QVERIFY(s.server.serverPort() != 0);
        QSignalSpy closed(&s.server, &IInterface::connectionClose);
        QByteArray file;
        for (int i = 0; i < 100000; ++i)
            file.append(char(i % 251));
        FakeMobileDevice device;
        device.sendFile(s.server.serverPort(), file);
        // The 100000-byte file must reach the protocol whole, with exactly one connectionClose.
        // After the peer leaves, the server is no longer listening, and close() still reports
        // success.
        QVERIFY(closed.wait(5000));
        QCOMPARE(closed.count(), 1);
        QCOMPARE(s.protocol.receivedBytes(), file);
        QVERIFY(!s.server.isListening());
        QVERIFY(s.server.close());
    }

    void peerThatSendsNothing()
    {
        Server s;
        QVERIFY(s.server.open());
        QSignalSpy closed(&s.server, &IInterface::connectionClose);
        FakeMobileDevice device;
        // An empty file still opens and closes a connection, and the protocol records nothing.
        device.sendFile(s.server.serverPort(), QByteArray());
        QVERIFY(closed.wait(5000));
        QVERIFY(s.protocol.received().isEmpty());
    }

    void peerThatStopsShortStillEndsTheConnection()
    {
        Server s;
        QVERIFY(s.server.open());
        QSignalSpy closed(&s.server, &IInterface::connectionClose);
        FakeMobileDevice device;
        // The device is given 10000 bytes but a limit of 100, so the protocol must see at most 100
        // bytes, and the connection must still close within five seconds.
        device.sendFile(s.server.serverPort(), QByteArray(10000, 'p'), 100);
        QVERIFY(closed.wait(5000));
        QVERIFY(s.protocol.receivedBytes().size() <= 100);
    }

    void secondPeerIsNotAccepted()
    {
        Server s;
        QVERIFY(s.server.open());
        const quint16 port = s.server.serverPort();
        QTcpSocket first;
        first.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(first.waitForConnected(2000));
        QTRY_VERIFY(s.server.hasClient());
        QTcpSocket second;
        second.connectToHost(QHostAddress::LocalHost, port);
        // While the first peer is held, a second connect must not complete within a second, and
        // the first peer's later bytes must still arrive.
        QVERIFY(!second.waitForConnected(1000));
        // The first connection is unharmed.
        first.write("abc");
        QTRY_COMPARE(s.protocol.receivedBytes(), QByteArray("abc"));
    }

    void sendWritesToThePeer()
    {
        Server s;
        QVERIFY(s.server.open());
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, s.server.serverPort());
        QVERIFY(peer.waitForConnected(2000));
        QTRY_VERIFY(s.server.hasClient());
        // A length of -1 makes send() stop at the NUL, so only "ok" is written and 2 is returned.
        // The peer must see exactly those two bytes and none of "tail".
        QCOMPARE(s.server.send(QByteArray("ok\0tail", 7), -1, TcpMessageType::Immediate, QByteArray(), 0), 2);
        QTRY_COMPARE(peer.bytesAvailable(), qint64(2));
        QCOMPARE(peer.readAll(), QByteArray("ok"));
    }

    void busyPortFailsToOpen()
    {
        Server first;
        QVERIFY(first.server.open());
        ITcpServer second;
        second.setPort(first.server.serverPort());
        // The second server reuses the first server's bound port, so open() fails. The regular
        // expression matches the warning whatever follows its start.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Starting listener on port"));
        QVERIFY(!second.open());
    }

    void closeWhileConnectedIsClean()
    {
        Server s;
        QVERIFY(s.server.open());
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, s.server.serverPort());
        QVERIFY(peer.waitForConnected(2000));
        QTRY_VERIFY(s.server.hasClient());
        // Closing with a client attached drops that client, and the peer's socket must reach
        // UnconnectedState.
        QVERIFY(s.server.close());
        QVERIFY(!s.server.hasClient());
        QTRY_COMPARE(peer.state(), QAbstractSocket::UnconnectedState);
    }
};

VVB_TEST_GUILESS_MAIN(TestITcpServer)
#include "tst_itcpserver.moc"
