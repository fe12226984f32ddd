/*
 * Tests the file protocol's sending and receiving over local TCP against a fake mobile device.
 * Sender connects a client to the device's listening port. Receiver opens a server on a
 * system-chosen port and has the device send to it from the event loop, after receiveFile has
 * started. The sending tests check progress counts in 4096-byte steps, aborts and a peer that
 * stops reading. The receiving tests check that the target is replaced only by a complete,
 * accepted file, and that the temporary name (target plus 't') and the backup name (target plus
 * '~') are left behind in none of the cases.
 */
#include "interfaces/ITcpClient.h"
#include "interfaces/ITcpServer.h"
#include "support/FakeMobileDevice.h"
#include "support/ScriptedFileProtocol.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"

#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

namespace {
QByteArray bytesOf(qint64 size)
{
    // Random content makes a lost, doubled or reordered piece show up in the byte comparison. The
    // size is cast to int, so callers keep it within int range.
    QByteArray bytes(int(size), Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[int(i)] = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// The editor's side of a send: a file client to the fake device's port.
struct Sender
{
    FakeMobileDevice device;
    ITcpClient client;
    ScriptedFileProtocol protocol;

    // The device must listen first so that its port exists. The protocol is bound to the client
    // only after open succeeds, and a failure at either step returns false with nothing bound.
    bool connect()
    {
        if (!device.listen())
            return false;
        client.setProtocol(&protocol);
        client.setHostAddress(device.address());
        client.setPort(device.port());
        client.setConnectWait(1000);
        if (!client.open())
            return false;
        protocol.setInterface(&client);
        return true;
    }
};

// The editor's side of a receive: a server on a free port.
struct Receiver
{
    ITcpServer server;
    ScriptedFileProtocol protocol;
    FakeMobileDevice device;

    // Port 0 lets the system pick a free port, which sendSoon reads back through serverPort.
    bool listen()
    {
        server.setProtocol(&protocol);
        server.setPort(0);
        if (!server.open())
            return false;
        protocol.setInterface(&server);
        return true;
    }
    // The device sends once the receive wait is running.
    void sendSoon(const QByteArray &bytes, qint64 stopAfter = -1)
    {
        const quint16 port = server.serverPort();
        // The lambda keeps a copy of the bytes but captures this, so the Receiver must outlive the
        // next turn of the event loop. A stopAfter of -1 is passed through unchanged.
        QTimer::singleShot(0, &device, [this, port, bytes, stopAfter]() {
            device.sendFile(port, bytes, stopAfter);
        });
    }
};
} // namespace

class TestPFileProtocol : public QObject
{
    Q_OBJECT

private slots:
    void sendsTheWholeFileInPieces_data();
    void sendsTheWholeFileInPieces();
    void sendWithTheProgressDialog();
    void abortedSendFails();
    void shortPeerFailsTheSend();
    void sendNeedsInterfaceAndFile();
    void receivePutsTheFileInPlace();
    void emptyReceiveTouchesNothing();
    void cancelledReceivePutsNothingInPlace();
    void receiveCheckDecidesTheReplace_data();
    void receiveCheckDecidesTheReplace();
    void receiveNeedsAWritableTarget();
    void bytesOutsideAReceiveAreRefused();
};

// ---------------------------------------------------------------- sending

void TestPFileProtocol::sendsTheWholeFileInPieces_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QList<qint64>>("progress");
    // Progress lists the running byte count after each piece. For example, 4097 bytes gives 4096
    // and then 4097. An empty list skips the exact check.
    QTest::newRow("empty") << qint64(0) << QList<qint64>{};
    QTest::newRow("one byte") << qint64(1) << QList<qint64>{1};
    QTest::newRow("one piece") << qint64(4096) << QList<qint64>{4096};
    QTest::newRow("a piece and a byte") << qint64(4097) << QList<qint64>{4096, 4097};
    QTest::newRow("many pieces") << qint64(200000) << QList<qint64>{};
}

void TestPFileProtocol::sendsTheWholeFileInPieces()
{
    QFETCH(qint64, size);
    QFETCH(QList<qint64>, progress);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.cpz"));
    const QByteArray bytes = bytesOf(size);
    QVERIFY(TestSupport::writeAll(path, bytes));
    Sender sender;
    QVERIFY(sender.connect());
    QVERIFY(sender.protocol.sendFile(path));
    QCOMPARE(sender.protocol.progressTotal(), size);
    // With no exact list, only the number of pieces is checked. For 200000 bytes that is (200000 +
    // 4095) / 4096 = 49: 48 full pieces of 4096 and a last one of 3392. The empty row checks no
    // progress at all.
    if (!progress.isEmpty())
        QCOMPARE(sender.protocol.progress(), progress);
    else if (size > 0)
        QCOMPARE(sender.protocol.progress().size(), int((size + 4095) / 4096));
    // The client is closed before the wait so the device can see the stream end.
    sender.client.close();
    QTRY_VERIFY_WITH_TIMEOUT(sender.device.isReceiveFinished(), 5000);
    QCOMPARE(sender.device.received(), bytes);
}

void TestPFileProtocol::sendWithTheProgressDialog()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.cpz"));
    const QByteArray bytes = bytesOf(10000);
    QVERIFY(TestSupport::writeAll(path, bytes));
    FakeMobileDevice device;
    QVERIFY(device.listen());
    ITcpClient client;
    // The plain protocol is used here rather than the scripted one, wired by hand in the same
    // order as Sender::connect.
    PFileProtocol protocol;
    client.setProtocol(&protocol);
    client.setHostAddress(device.address());
    client.setPort(device.port());
    QVERIFY(client.open());
    protocol.setInterface(&client);
    QVERIFY(protocol.sendFile(path));
    client.close();
    QTRY_VERIFY_WITH_TIMEOUT(device.isReceiveFinished(), 5000);
    QCOMPARE(device.received(), bytes);
}

void TestPFileProtocol::abortedSendFails()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.cpz"));
    QVERIFY(TestSupport::writeAll(path, bytesOf(3 * 4096)));
    Sender sender;
    QVERIFY(sender.connect());
    // Aborting at the second of three pieces leaves the device with exactly the first 4096 bytes.
    sender.protocol.setAbortAtPiece(2);
    QVERIFY(!sender.protocol.sendFile(path));
    sender.client.close();
    QTRY_VERIFY_WITH_TIMEOUT(sender.device.isReceiveFinished(), 5000);
    QCOMPARE(sender.device.received().size(), 4096);
}

void TestPFileProtocol::shortPeerFailsTheSend()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.cpz"));
    // Larger than what the system buffers, so the drop is seen while sending.
    QVERIFY(TestSupport::writeAll(path, bytesOf(16 * 1024 * 1024)));
    Sender sender;
    // The device stops taking bytes after 4096. With 16 MiB to send, the writes fail before
    // sendFile returns, and the device holds no more than its limit.
    sender.device.setReceiveLimit(4096);
    QVERIFY(sender.connect());
    QVERIFY(!sender.protocol.sendFile(path));
    QVERIFY(sender.device.received().size() <= 4096);
}

void TestPFileProtocol::sendNeedsInterfaceAndFile()
{
    QTemporaryDir dir;
    ScriptedFileProtocol protocol;
    // With no interface bound, the send fails at once.
    QVERIFY(!protocol.sendFile(dir.filePath(QStringLiteral("missing"))));
    Sender sender;
    QVERIFY(sender.connect());
    QVERIFY(!sender.protocol.sendFile(dir.filePath(QStringLiteral("missing"))));
    // A total of -1 shows the total was never set, because the file could not be opened.
    QCOMPARE(sender.protocol.progressTotal(), qint64(-1));
}

// ---------------------------------------------------------------- receiving

void TestPFileProtocol::receivePutsTheFileInPlace()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("download.cpn"));
    // Old content in the target shows whether the receive replaced it.
    QVERIFY(TestSupport::writeAll(path, "old project"));
    Receiver receiver;
    QVERIFY(receiver.listen());
    const QByteArray bytes = bytesOf(100000);
    receiver.sendSoon(bytes);
    QVERIFY(receiver.protocol.receiveFile(path));
    QCOMPARE(TestSupport::readAll(path), bytes);
    // After success, neither the temporary file nor the backup remains.
    QVERIFY(!QFile::exists(path + QLatin1Char('t')));
    QVERIFY(!QFile::exists(path + QLatin1Char('~')));
    QVERIFY(!receiver.protocol.isReceiving());
}

void TestPFileProtocol::emptyReceiveTouchesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("download.cpn"));
    QVERIFY(TestSupport::writeAll(path, "old project"));
    Receiver receiver;
    QVERIFY(receiver.listen());
    receiver.sendSoon(QByteArray());
    QVERIFY(!receiver.protocol.receiveFile(path));
    // The receive did wait and received nothing, so it fails and leaves the old file as it was.
    QVERIFY(receiver.protocol.waited());
    QCOMPARE(TestSupport::readAll(path), QByteArray("old project"));
    QVERIFY(!QFile::exists(path + QLatin1Char('t')));
}

void TestPFileProtocol::cancelledReceivePutsNothingInPlace()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("download.cpn"));
    QVERIFY(TestSupport::writeAll(path, "old project"));
    Receiver receiver;
    QVERIFY(receiver.listen());
    // The cancel comes after the first byte while 4 MiB are on the way. receivedBytes being above
    // zero shows the cancel happened mid-transfer.
    receiver.protocol.setCancelAfterBytes(1);
    receiver.sendSoon(bytesOf(4 * 1024 * 1024));
    QVERIFY(!receiver.protocol.receiveFile(path));
    QVERIFY(receiver.protocol.receivedBytes() > 0);
    QCOMPARE(TestSupport::readAll(path), QByteArray("old project"));
    QVERIFY(!QFile::exists(path + QLatin1Char('t')));
    // Bytes that still come after the cancel go nowhere.
    QVERIFY(!receiver.protocol.onReceive("late"));

    // Without an earlier file, nothing appears either.
    const QString fresh = dir.filePath(QStringLiteral("fresh.cpn"));
    Receiver second;
    QVERIFY(second.listen());
    second.protocol.setCancelAfterBytes(1);
    second.sendSoon(bytesOf(1024 * 1024));
    QVERIFY(!second.protocol.receiveFile(fresh));
    // With no earlier target, a cancelled receive creates neither the target nor its temporary
    // file.
    QVERIFY(!QFile::exists(fresh));
    QVERIFY(!QFile::exists(fresh + QLatin1Char('t')));
}

void TestPFileProtocol::receiveCheckDecidesTheReplace_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("refused") << false;
}

// The check is asked about the whole file under its temporary name; a file
// it refuses goes, and the target stays.
void TestPFileProtocol::receiveCheckDecidesTheReplace()
{
    QFETCH(bool, accept);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("download.cpn"));
    QVERIFY(TestSupport::writeAll(path, "old project"));
    Receiver receiver;
    QVERIFY(receiver.listen());
    const QByteArray bytes = bytesOf(10000);
    QByteArray checked;
    receiver.protocol.setReceiveCheck([&](const QString &temporaryPath) {
        // The check records the file's contents only when it is given the target's name plus 't'.
        // Under any other name, checked stays empty and the comparison below fails.
        checked = temporaryPath == path + QLatin1Char('t') ? TestSupport::readAll(temporaryPath) : QByteArray();
        return accept;
    });
    receiver.sendSoon(bytes);
    QCOMPARE(receiver.protocol.receiveFile(path), accept);
    QCOMPARE(checked, bytes);
    // wasReceiveRefused reports only the check's refusal, so it mirrors accept.
    QCOMPARE(receiver.protocol.wasReceiveRefused(), !accept);
    QCOMPARE(TestSupport::readAll(path), accept ? bytes : QByteArray("old project"));
    QVERIFY(!QFile::exists(path + QLatin1Char('t')));
}

void TestPFileProtocol::receiveNeedsAWritableTarget()
{
    QTemporaryDir dir;
    Receiver receiver;
    QVERIFY(receiver.listen());
    QVERIFY(!receiver.protocol.receiveFile(dir.filePath(QStringLiteral("no/such/folder/download.cpn"))));
    // A target in a folder that does not exist fails before any wait begins.
    QVERIFY(!receiver.protocol.waited());
    // Nothing bound: no receive at all.
    ScriptedFileProtocol unbound;
    QVERIFY(!unbound.receiveFile(dir.filePath(QStringLiteral("download.cpn"))));
    // A plain protocol bound to a server that was never opened also refuses to receive.
    PFileProtocol withoutModel;
    ITcpServer server;
    withoutModel.setInterface(&server);
    QVERIFY(!withoutModel.receiveFile(dir.filePath(QStringLiteral("download.cpn"))));
    // The refused receives leave no temporary file named target plus 't'.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("download.cpnt"))));
}

void TestPFileProtocol::bytesOutsideAReceiveAreRefused()
{
    PFileProtocol protocol;
    // With no receive in progress, incoming bytes are refused, and closing the connection is
    // accepted.
    QVERIFY(!protocol.onReceive("bytes"));
    protocol.connectionClose();
    QCOMPARE(protocol.name(), QStringLiteral("File"));
}

VVB_TEST_MAIN(TestPFileProtocol)
#include "tst_pfileprotocol.moc"
