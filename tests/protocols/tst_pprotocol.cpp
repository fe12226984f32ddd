/*
 * Unit tests for the pieces all protocols share: the factory that picks a protocol from a device
 * type string, the base protocol that refuses everything, how PVMDProtocol's online state follows
 * its bound interface, the split between value traffic and file transfer, and the UTextCodec text
 * codec. Each slot builds its own objects, so no state passes between tests.
 */
#include "protocols/PFileProtocol.h"
#include "protocols/PProtocol.h"
#include "protocols/PProtocolFactory.h"
#include "protocols/PVMDProtocol.h"
#include "support/RecordingInterface.h"
#include "support/TestMain.h"
#include "utility/UTextCodec.h"

#include <QSignalSpy>
#include <QTest>

class TestPProtocol : public QObject
{
    Q_OBJECT

private slots:
    void factoryChoosesByDeviceType_data();
    void factoryChoosesByDeviceType();
    void baseIsNeutral();
    void onlineFollowsTheInterface();
    void controlProtocolHasNoFileTransfer();
    void codecRoundTripsEveryByte();
    void codecRefusesWhatItCannotWrite_data();
    void codecRefusesWhatItCannotWrite();
};

// Rows pair a device type with the expected protocol name, empty meaning the factory returned
// null. Matching is case sensitive and the other types match at the start only ("NewKRX" and "krx"
// fail), while "File" must match whole, so "Files" fails.
void TestPProtocol::factoryChoosesByDeviceType_data()
{
    QTest::addColumn<QString>("deviceType");
    QTest::addColumn<QString>("name");
    QTest::newRow("Velmora") << "Velmora 8000" << "VMD";
    QTest::newRow("KRX model") << "KRX-1608" << "VMD";
    QTest::newRow("AQ digits") << "AQ2400" << "VMD";
    QTest::newRow("AZ") << "AZ" << "VMD";
    QTest::newRow("KRX inside") << "NewKRX" << "";
    QTest::newRow("lower case krx") << "krx" << "";
    QTest::newRow("File") << "File" << "File";
    QTest::newRow("file") << "file" << "";
    QTest::newRow("File and more") << "Files" << "";
    QTest::newRow("empty") << "" << "";
}

void TestPProtocol::factoryChoosesByDeviceType()
{
    QFETCH(QString, deviceType);
    QFETCH(QString, name);
    // A null result becomes an empty name so it compares with the row; unique_ptr deletes any
    // protocol that was made.
    std::unique_ptr<PProtocol> pProtocol(PProtocolFactory().createProtocol(deviceType));
    QCOMPARE(pProtocol ? pProtocol->name() : QString(), name);
}

void TestPProtocol::baseIsNeutral()
{
    PProtocol protocol;
    // Each call below must refuse or do nothing, even when given null transforms.
    QCOMPARE(protocol.name(), QStringLiteral("----"));
    QVERIFY(!protocol.sendValue(nullptr));
    QVERIFY(!protocol.requestValue(nullptr));
    QVERIFY(!protocol.sendFile(QStringLiteral("x")));
    QVERIFY(!protocol.receiveFile(QStringLiteral("x")));
    QVERIFY(!protocol.onReceive("x"));
    QVERIFY(!protocol.isSubscribed());
    // The base does not pass an online change on as a signal, so the spy must stay empty.
    QSignalSpy spy(&protocol, &PProtocol::onlineStateChanged);
    protocol.onOnlineStateChanged(true);
    QCOMPARE(spy.count(), 0);
    protocol.requestMeterStatus(nullptr);
    protocol.reset();
    protocol.dump();
}

void TestPProtocol::onlineFollowsTheInterface()
{
    PVMDProtocol protocol;
    // With no interface, isOnline prints this debug line; ignoreMessage hides it and fails the
    // test if it never appears.
    QTest::ignoreMessage(QtDebugMsg, "No interface to get status from.");
    QVERIFY(!protocol.isOnline());
    auto *pTransport = new RecordingInterface;
    protocol.setInterface(pTransport);
    QVERIFY(protocol.isOnline());
    pTransport->setConnected(false);
    QVERIFY(!protocol.isOnline());
    // The protocol does not own the interface, and forgets it when it goes.
    delete pTransport;
    // boundInterface goes null once the interface is deleted, so no dangling pointer is kept.
    QVERIFY(!protocol.boundInterface());
}

void TestPProtocol::controlProtocolHasNoFileTransfer()
{
    PVMDProtocol protocol;
    RecordingInterface transport;
    protocol.setInterface(&transport);
    // File transfer is refused even while bound and online; in turn the file protocol refuses
    // value traffic.
    QVERIFY(!protocol.sendFile(QStringLiteral("/tmp/x")));
    QVERIFY(!protocol.receiveFile(QStringLiteral("/tmp/x")));
    PFileProtocol file;
    QVERIFY(!file.sendValue(nullptr));
    QVERIFY(!file.requestValue(nullptr));
}

void TestPProtocol::codecRoundTripsEveryByte()
{
    // All 256 bytes must decode and encode back unchanged, so each byte maps to its own character.
    // The last check pins 0x80 and 0x93, where Windows-1252 differs from Latin-1, and 0xE9, where
    // they agree.
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    QByteArray back;
    QVERIFY(UTextCodec::encode(UTextCodec::decode(all), &back));
    QCOMPARE(back, all);
    QCOMPARE(UTextCodec::decode("\x80\x93\xe9"), QStringLiteral("\u20ac\u201c\u00e9"));
}

void TestPProtocol::codecRefusesWhatItCannotWrite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("encodable");
    QTest::newRow("ascii") << "GA\"Gain 1\">1" << true;
    QTest::newRow("euro") << "\u20ac" << true;
    // Omega has no Windows-1252 byte and the emoji lies outside the Basic Multilingual Plane, so
    // both are refused.
    QTest::newRow("greek") << "\u03a9" << false;
    QTest::newRow("emoji") << "\U0001F600" << false;
}

void TestPProtocol::codecRefusesWhatItCannotWrite()
{
    QFETCH(QString, text);
    QFETCH(bool, encodable);
    // The buffer starts non-empty so a refused encode is seen to clear it rather than leave stale
    // bytes.
    QByteArray bytes("stale");
    QCOMPARE(UTextCodec::encode(text, &bytes), encodable);
    if (!encodable)
        QVERIFY(bytes.isEmpty());
}

VVB_TEST_GUILESS_MAIN(TestPProtocol)
#include "tst_pprotocol.moc"
