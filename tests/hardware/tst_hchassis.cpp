/*
 * Tests how a chassis node manages its protocol and its TCP transport. The protocol exists from
 * construction and is shared with child blocks, while the transport is made only on first use.
 * Each test builds a chassis from design properties that point at a local fake processor server,
 * with a fake ping standing in for the host check. Going online opens a connection only when the
 * chassis is flagged in use, but going offline always closes it. Reloading through copyFrom or
 * recreateInterface replaces an existing transport, reopens it if the old one was connected, and
 * releases the old one.
 */
#include "hardware/HBlock.h"
#include "hardware/HChassis.h"
#include "hardware/HRoot.h"
#include "interfaces/ITcpClient.h"
#include "protocols/PProtocol.h"
#include "support/FakePing.h"
#include "support/FakeProcessorServer.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"

#include <QPointer>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QTest>
#include <QXmlAttributes>

namespace {

// Stands in for the model's connection indicator.
class StatusReceiver : public QObject
{
    Q_OBJECT

public:
    // Holds each reported connected value in arrival order, so a test can look for a true anywhere
    // after going online.
    QList<bool> states;

public slots:
    void interfaceStatusChanged(bool connected) { states << connected; }
};

// A chassis as the import leaves it: settings from the design file.
HChassis *makeChassis(const FakeProcessorServer &server)
{
    // Returned as a raw pointer: callers either wrap it in a QScopedPointer or hand ownership to a
    // root through addNode.
    auto *pChassis = new HChassis;
    // Each pair is parsed as if read from a design file. ipAddress and serialPortNumber carry the
    // fake server's listening address and port, so the transport built later targets that server.
    for (const auto &property : QList<QPair<QString, QString>>{
             {"title", "KRX 880"}, {"label", "Rack"}, {"ipAddress", server.address().toString()},
             {"serialPortNumber", QString::number(server.port())}, {"monitorPort", "51"}})
        pChassis->parseAttributes(TestSupport::designProperty(property.first, property.second));
    return pChassis;
}

// Yields null both when the chassis has no transport yet and when the transport is not an
// ITcpClient, since qobject_cast returns null in either case.
ITcpClient *client(const HChassis &chassis)
{
    return qobject_cast<ITcpClient *>(chassis.transport());
}

} // namespace

class TestHChassis : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void protocolAtConstruction();
    void transportOnFirstUse();
    void onlineOnlyWhenInUse();
    void offlineClosesWhatLeftUse();
    void reloadWithoutChangeKeepsNoTransport();
    void reloadReplacesTransport();
    void reloadReopensReplacedTransport();
    void statusReachesReceiver();

private:
    FakePing *m_pPing = nullptr;
    FakeProcessorServer *m_pServer = nullptr;
};

void TestHChassis::init()
{
    // The host check must never reach a real ping here.
    m_pPing = new FakePing(FakePing::Reply);
    m_pServer = new FakeProcessorServer;
    // If listen fails, this QVERIFY fails the current test before its body runs.
    QVERIFY(m_pServer->listen());
}

void TestHChassis::cleanup()
{
    delete m_pServer;
    m_pServer = nullptr;
    delete m_pPing;
    m_pPing = nullptr;
}

void TestHChassis::protocolAtConstruction()
{
    HRoot root;
    auto *pChassis = new HChassis;
    QVERIFY(pChassis->protocol());
    // The constructor creates the protocol by itself, before any parent or design setting exists.
    // Its concrete class is checked by meta-object name.
    QCOMPARE(pChassis->protocol()->metaObject()->className(), "PVMDProtocol");
    root.addNode(pChassis);
    QVERIFY(pChassis->protocol()); // the root passes none down
    auto *pBlock = new HBlock;
    // A block added under the chassis gets the chassis's protocol object, not one of its own.
    pChassis->addNode(pBlock);
    QCOMPARE(pBlock->protocol(), pChassis->protocol());
    // Building the node tree alone does not create a transport.
    QVERIFY(!pChassis->transport());
}

void TestHChassis::transportOnFirstUse()
{
    QScopedPointer<HChassis> pChassis(makeChassis(*m_pServer));
    QSignalSpy online(pChassis.data(), &HChassis::onlineStateChanged);
    pChassis->setOnline(true); // not in use: the transport is made, nothing more
    ITcpClient *pClient = client(*pChassis);
    QVERIFY(pClient);
    // The port comes from serialPortNumber and the host from ipAddress. The transport is owned by
    // the chassis and shares its protocol.
    QCOMPARE(pClient->port(), int(m_pServer->port()));
    QCOMPARE(pClient->hostAddressText(), m_pServer->address().toString());
    QCOMPARE(pClient->owner(), pChassis.data());
    QCOMPARE(pClient->protocol(), pChassis->protocol());
    QCOMPARE(pClient->connectionState(), ConnectionState::Idle);
    // No onlineStateChanged is emitted because the chassis is not in use.
    QCOMPARE(online.count(), 0);

    HChassis odd;
    // A non-numeric port text still yields a transport; its port comes out as 0.
    odd.parseAttributes(TestSupport::designProperty(QStringLiteral("serialPortNumber"), QStringLiteral("port")));
    // createInterface builds the transport directly, without going through setOnline.
    odd.createInterface();
    QCOMPARE(client(odd)->port(), 0);
}

void TestHChassis::onlineOnlyWhenInUse()
{
    QScopedPointer<HChassis> pChassis(makeChassis(*m_pServer));
    // FlagInUse must be set before going online, or setOnline only makes the transport.
    pChassis->setFlags(HNode::FlagInUse);
    QSignalSpy online(pChassis.data(), &HChassis::onlineStateChanged);
    pChassis->setOnline(true);
    // The signal fires once, synchronously, with true. The connection itself completes later,
    // hence the QTRY checks that follow.
    QCOMPARE(online.count(), 1);
    QCOMPARE(online.at(0).at(0).toBool(), true);
    QTRY_VERIFY(pChassis->isConnected());
    QTRY_COMPARE(m_pServer->acceptedCount(), 1);
    pChassis->setOnline(false);
    QCOMPARE(online.count(), 2);
    // Going offline takes effect at once: the chassis reports disconnected and the kept transport
    // is back to Idle without waiting.
    QVERIFY(!pChassis->isConnected());
    QCOMPARE(client(*pChassis)->connectionState(), ConnectionState::Idle);
}

// Out of use while online (its last control gone, the project saved): going
// offline still closes it, and a new transport made afterwards stays closed.
void TestHChassis::offlineClosesWhatLeftUse()
{
    QScopedPointer<HChassis> pChassis(makeChassis(*m_pServer));
    // setOnline returns whether the state changed, so a chassis that was never online returns
    // false.
    QVERIFY(!pChassis->setOnline(false)); // never online: nothing to switch
    pChassis->setFlags(HNode::FlagInUse);
    QVERIFY(pChassis->setOnline(true));
    QTRY_COMPARE(m_pServer->connectedCount(), 1);
    pChassis->clearFlags(HNode::FlagInUse);
    QSignalSpy online(pChassis.data(), &HChassis::onlineStateChanged);
    QSignalSpy closed(m_pServer, &FakeProcessorServer::clientDisconnected);

    // Even out of use, going offline returns true, emits false once and returns the transport to
    // Idle.
    QVERIFY(pChassis->setOnline(false));
    QCOMPARE(online.count(), 1);
    QCOMPARE(online.at(0).at(0).toBool(), false);
    QCOMPARE(client(*pChassis)->connectionState(), ConnectionState::Idle);
    // The server may notice the disconnect later, so the spy either already holds it or waits for
    // it.
    QVERIFY(closed.count() == 1 || closed.wait());
    QCOMPARE(m_pServer->connectedCount(), 0);
    // A second offline call is a no-op: it returns false and emits nothing more.
    QVERIFY(!pChassis->setOnline(false));
    QCOMPARE(online.count(), 1);

    // A transport recreated while offline is made but not opened.
    pChassis->recreateInterface();
    QCOMPARE(client(*pChassis)->connectionState(), ConnectionState::Idle);
}

void TestHChassis::reloadWithoutChangeKeepsNoTransport()
{
    QScopedPointer<HChassis> pChassis(makeChassis(*m_pServer));
    QScopedPointer<HChassis> pNewer(makeChassis(*m_pServer));
    pNewer->parseAttributes(TestSupport::designProperty(QStringLiteral("isMainKRX"), QStringLiteral("True")));
    // copyFrom takes the main-processor flag from the newer chassis. It creates no transport
    // because the target had none, and the target keeps its own protocol object.
    pChassis->copyFrom(pNewer.data());
    QVERIFY(!pChassis->transport());
    QVERIFY(pChassis->hasFlags(HNode::FlagMainProcessor));
    QVERIFY(pChassis->protocol() != pNewer->protocol());
}

void TestHChassis::reloadReplacesTransport()
{
    QScopedPointer<HChassis> pChassis(makeChassis(*m_pServer));
    // A transport is created up front so that copyFrom has one to replace.
    pChassis->createInterface();
    // The QPointer goes null once the old transport is deleted, which lets the test see its
    // release.
    QPointer<IInterface> pOld = pChassis->transport();
    QScopedPointer<HChassis> pNewer(makeChassis(*m_pServer));
    pNewer->parseAttributes(TestSupport::designProperty(QStringLiteral("monitorPort"), QStringLiteral("52")));
    // A changed monitorPort makes copyFrom build a new transport with the same host and port.
    pChassis->copyFrom(pNewer.data());

    QCOMPARE(pChassis->monitorPort(), QStringLiteral("52"));
    ITcpClient *pClient = client(*pChassis);
    QVERIFY(pClient && pClient != pOld.data());
    QCOMPARE(pClient->port(), int(m_pServer->port()));
    QCOMPARE(pClient->hostAddressText(), m_pServer->address().toString());
    QCOMPARE(pClient->connectionState(), ConnectionState::Idle); // it was not open
    // QTRY allows the deletion to happen after control returns to the event loop.
    QTRY_VERIFY(!pOld); // released, not leaked
}

void TestHChassis::reloadReopensReplacedTransport()
{
    QScopedPointer<HChassis> pChassis(makeChassis(*m_pServer));
    pChassis->setFlags(HNode::FlagInUse);
    // The chassis is connected before the reload, so the replacement has to be reopened.
    pChassis->setOnline(true);
    QTRY_VERIFY(pChassis->isConnected());
    QPointer<IInterface> pOld = pChassis->transport();

    QScopedPointer<HChassis> pNewer(makeChassis(*m_pServer));
    pNewer->parseAttributes(TestSupport::designProperty(QStringLiteral("ipPort"), QStringLiteral("80")));
    // The ipPort change replaces the transport. Because the chassis was online, the new one
    // connects again, and the server counts a second accepted connection.
    pChassis->copyFrom(pNewer.data());
    QVERIFY(pChassis->transport() != pOld.data());
    QTRY_VERIFY(pChassis->isConnected());
    QTRY_COMPARE(m_pServer->acceptedCount(), 2);
    QTRY_VERIFY(!pOld);

    // An address change while online does the same.
    pChassis->setProperty(QStringLiteral("ipaddress"), m_pServer->address().toString());
    pOld = pChassis->transport();
    // The address set above is the same value. recreateInterface still replaces the transport and
    // reconnects, because the chassis is online.
    pChassis->recreateInterface();
    QVERIFY(pChassis->transport() != pOld.data());
    QTRY_VERIFY(pChassis->isConnected());
    QTRY_VERIFY(!pOld);
}

void TestHChassis::statusReachesReceiver()
{
    HRoot root;
    // The root owns the chassis after addNode, so no scoped pointer is used.
    HChassis *pChassis = makeChassis(*m_pServer);
    root.addNode(pChassis);
    pChassis->setFlags(HNode::FlagInUse);
    pChassis->createInterface();
    StatusReceiver receiver;
    // The receiver is wired through the root only after a transport exists. The test then checks
    // that a transport made later reports to it too.
    root.connectStatus(&receiver);
    pChassis->setOnline(true);
    QTRY_VERIFY(receiver.states.contains(true));
    // A replacement transport reports to the same receiver.
    receiver.states.clear();
    pChassis->recreateInterface();
    QTRY_VERIFY(receiver.states.contains(true));
    // Goes offline before the root and receiver leave scope.
    pChassis->setOnline(false);
}

VVB_TEST_MAIN(TestHChassis)
#include "tst_hchassis.moc"
