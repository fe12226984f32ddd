#include "support/FakeMobileDevice.h"

#include <QTcpServer>

#include <sys/socket.h>
#include <QTcpSocket>
#include <QTimer>

FakeMobileDevice::FakeMobileDevice(QObject *parent)
    : QObject(parent)
    , m_pServer(new QTcpServer(this))
{
    connect(m_pServer, &QTcpServer::newConnection, this, &FakeMobileDevice::onNewConnection);
}

FakeMobileDevice::~FakeMobileDevice()
{
    // Handlers are detached before the abort, so no finish signal reaches a device being
    // destroyed.
    for (QTcpSocket *socket : {m_pReceiveSocket.data(), m_pSendSocket.data()}) {
        if (socket) {
            socket->disconnect(this);
            socket->abort();
        }
    }
}

bool FakeMobileDevice::listen(quint16 port)
{
    // Port 0 lets the system choose; `serverPort` keeps the port actually bound.
    if (!m_pServer->listen(QHostAddress::LocalHost, port))
        return false;
    m_nPort = m_pServer->serverPort();
    return true;
}

bool FakeMobileDevice::listenWithoutRoom()
{
    // Room for one waiting connection, which the device never accepts.
    m_pServer->setListenBacklogSize(0);
    if (!listen())
        return false;
    // Accepting is paused, so this client's connection completes only in the system's queue.
    // `waitForConnected` can then succeed though the device never takes it.
    m_pServer->pauseAccepting();
    m_pQueued = new QTcpSocket(this);
    m_pQueued->connectToHost(address(), m_nPort);
    return m_pQueued->waitForConnected(5000);
}

void FakeMobileDevice::onNewConnection()
{
    // Drains every pending connection; only the first while none is kept becomes the receive
    // socket.
    while (QTcpSocket *socket = m_pServer->nextPendingConnection()) {
        ++m_nAccepted;
        if (m_pReceiveSocket) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_pReceiveSocket = socket;
        m_bReceiveFinished = false;
        connect(socket, &QTcpSocket::readyRead, this, &FakeMobileDevice::onReceiveReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &FakeMobileDevice::onReceiveDisconnected);
    }
}

void FakeMobileDevice::onReceiveReadyRead()
{
    if (!m_pReceiveSocket)
        return;
    m_baReceived.append(m_pReceiveSocket->readAll());
    // A negative limit means no limit. With a limit of 100 and 150 bytes collected, the data is
    // cut to 100 and the connection aborted.
    if (m_nReceiveLimit >= 0 && m_baReceived.size() >= m_nReceiveLimit) {
        m_baReceived.truncate(int(m_nReceiveLimit));
        m_pReceiveSocket->disconnect(this);
        m_pReceiveSocket->abort();
        finishReceive();
    }
}

void FakeMobileDevice::onReceiveDisconnected()
{
    // Bytes that arrived with the close are read before finishing.
    if (m_pReceiveSocket && m_pReceiveSocket->isOpen())
        m_baReceived.append(m_pReceiveSocket->readAll());
    finishReceive();
}

void FakeMobileDevice::finishReceive()
{
    // The limit path and the disconnect path can both reach here; the flag lets `receiveFinished`
    // go out once.
    if (m_bReceiveFinished)
        return;
    m_bReceiveFinished = true;
    if (m_pReceiveSocket) {
        m_pReceiveSocket->disconnect(this);
        m_pReceiveSocket->deleteLater();
        m_pReceiveSocket = nullptr;
    }
    emit receiveFinished();
}

void FakeMobileDevice::sendAndHold(quint16 port, const QByteArray &bytes)
{
    sendFile(port, bytes);
    // Set after `sendFile`, which clears it. Connecting is asynchronous, so the hold is in place
    // before `onSendConnected` or `onSendBytesWritten` look at it.
    m_bHold = true;
}

void FakeMobileDevice::breakSend()
{
    if (!m_pSendSocket)
        return;
    // The reset is asked for here whatever the send's stop mode, since `finishSend` only asks for
    // it on a shortened send.
    resetOnClose(m_pSendSocket);
    finishSend(true);
}

void FakeMobileDevice::resetOnClose(QTcpSocket *socket)
{
    // No lingering: the close sends a reset instead of the orderly end.
    const linger noLinger{1, 0};
    ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &noLinger, sizeof(noLinger));
}

void FakeMobileDevice::sendFile(quint16 port, const QByteArray &bytes, qint64 stopAfter, StopShort how)
{
    m_bHold = false;
    m_stopShort = how;
    // A negative stopAfter sends everything; stopAfter 10 sends the first 10 bytes. The
    // "stopShort" property marks a send that was cut.
    m_baToSend = stopAfter >= 0 ? bytes.left(int(stopAfter)) : bytes;
    m_nSent = 0;
    m_bSendFinished = false;
    m_bSendConnected = false;
    auto *socket = new QTcpSocket(this);
    m_pSendSocket = socket;
    socket->setProperty("stopShort", stopAfter >= 0);
    connect(socket, &QTcpSocket::connected, this, &FakeMobileDevice::onSendConnected);
    connect(socket, &QTcpSocket::bytesWritten, this, &FakeMobileDevice::onSendBytesWritten);
    connect(socket, &QTcpSocket::errorOccurred, this, &FakeMobileDevice::onSendError);
    socket->connectToHost(address(), port);
}

void FakeMobileDevice::onSendConnected()
{
    m_bSendConnected = true;
    // Nothing to write and held: the connection stays open. Nothing to write and not held: finish
    // at once.
    if (m_baToSend.isEmpty() && m_bHold)
        return;
    if (m_baToSend.isEmpty()) {
        finishSend(m_pSendSocket && m_pSendSocket->property("stopShort").toBool());
        return;
    }
    m_pSendSocket->write(m_baToSend);
}

void FakeMobileDevice::onSendBytesWritten(qint64 bytes)
{
    m_nSent += bytes;
    // A full send ends in an orderly close; a cut one aborts, and resets as well under
    // StopShort::Reset.
    if (m_nSent >= m_baToSend.size() && !m_bHold)
        finishSend(m_pSendSocket && m_pSendSocket->property("stopShort").toBool());
}

void FakeMobileDevice::onSendError()
{
    finishSend(true);
}

void FakeMobileDevice::finishSend(bool abort)
{
    if (m_bSendFinished || !m_pSendSocket)
        return;
    m_bSendFinished = true;
    QTcpSocket *socket = m_pSendSocket;
    m_pSendSocket = nullptr;
    socket->disconnect(this);
    if (abort && m_stopShort == StopShort::Reset && socket->property("stopShort").toBool())
        resetOnClose(socket);
    if (abort)
        socket->abort();
    else
        socket->disconnectFromHost();
    // Deleted once disconnected, or at once when the close already left it unconnected.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
    emit sendFinished();
}

void FakeMobileDevice::whenListening(std::function<quint16()> listeningPort,
                                     std::function<void(quint16)> atPort)
{
    auto *pPoll = new QTimer(this);
    // Every 2 ms until a nonzero port. The timer is stopped and let go before `atPort` runs, so
    // `atPort` is called once.
    connect(pPoll, &QTimer::timeout, this, [pPoll, listeningPort, atPort]() {
        const quint16 port = listeningPort();
        if (port == 0)
            return;
        pPoll->deleteLater();
        pPoll->stop();
        atPort(port);
    });
    pPoll->start(2);
}
