#include "support/FakeProcessorServer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The probe "SUB" and `SUB "key"` commands begin with S but are not sets, so they are excluded
// before the S/M test. For example, "SA 3" and "MA 1" are sets, while "SUB" and `UNS "k"` are not.
bool isSet(const QByteArray &command)
{
    if (command == "SUB" || command.startsWith("SUB ") || command.startsWith("UNS "))
        return false;
    return command.startsWith('S') || command.startsWith('M');
}
} // namespace

FakeProcessorServer::FakeProcessorServer(Mode mode, QObject *parent)
    : QObject(parent)
    , m_pServer(new QTcpServer(this))
    , m_eMode(mode)
{
    connect(m_pServer, &QTcpServer::newConnection, this, &FakeProcessorServer::onNewConnection);
}

// Clients are detached from this object's slots before the abort, so a disconnected signal raised
// by it does not reach onClientDisconnected while the server is being destroyed. Each duplicate
// descriptor still held is then closed once.
FakeProcessorServer::~FakeProcessorServer()
{
    for (const QPointer<QTcpSocket> &client : std::as_const(m_lClients)) {
        if (client) {
            client->disconnect(this);
            client->abort();
        }
    }
    for (const int descriptor : std::as_const(m_hCloseWatch))
        ::close(descriptor);
}

bool FakeProcessorServer::listen(quint16 port)
{
    // Port 0 lets the system choose, and serverPort reads back the port actually bound, which the
    // tests hand to the client.
    if (!m_pServer->listen(QHostAddress::LocalHost, port))
        return false;
    m_nPort = m_pServer->serverPort();
    return true;
}

void FakeProcessorServer::stopListening()
{
    // Only stops accepting new connections; clients already connected stay connected and are still
    // answered.
    m_pServer->close();
}

void FakeProcessorServer::setAnswer(const QByteArray &command, const QByteArray &answer)
{
    // Inserting again for the same command replaces the earlier answer.
    m_hAnswers.insert(command, answer);
}

void FakeProcessorServer::setCloseAfter(int commands)
{
    // Counted down in handleCommand; 0 or a negative count never closes.
    m_nCloseAfter = commands;
}

void FakeProcessorServer::push(const QByteArray &line)
{
    sendRaw(line + '\r');
}

void FakeProcessorServer::sendRaw(const QByteArray &bytes)
{
    // Skips sockets already deleted and those not connected, such as one that dropConnections is
    // still closing.
    for (const QPointer<QTcpSocket> &client : std::as_const(m_lClients)) {
        if (client && client->state() == QAbstractSocket::ConnectedState) {
            client->write(bytes);
            // On its way now, so a test can time it against the editor's timers.
            client->flush();
        }
    }
}

void FakeProcessorServer::dropConnections()
{
    // The list is copied and then cleared first, so these clients stop counting as connected and
    // onReadyRead handles no further command from them. Their duplicate descriptors are closed
    // unread, which is why such closes count as neither orderly nor reset. With this object's
    // slots detached, clientDisconnected is not emitted for them.
    const QList<QPointer<QTcpSocket>> clients = m_lClients;
    m_lClients.clear();
    for (const QPointer<QTcpSocket> &client : clients) {
        if (!client)
            continue;
        m_hInput.remove(client);
        m_hAnswering.remove(client);
        forgetClose(client);
        client->disconnect(this);
        // Pending answers are still written; the socket goes once it is disconnected.
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        client->disconnectFromHost();
    }
}

int FakeProcessorServer::connectedCount() const
{
    int nCount = 0;
    for (const QPointer<QTcpSocket> &client : m_lClients) {
        if (client && client->state() == QAbstractSocket::ConnectedState)
            ++nCount;
    }
    return nCount;
}

void FakeProcessorServer::onNewConnection()
{
    // Loops because one newConnection signal can stand for several pending connections. The close
    // watch is set at once, while the socket's descriptor is open.
    while (QTcpSocket *client = m_pServer->nextPendingConnection()) {
        ++m_nAccepted;
        m_lClients.append(client);
        watchClose(client);
        connect(client, &QTcpSocket::readyRead, this, &FakeProcessorServer::onReadyRead);
        connect(client, &QTcpSocket::disconnected, this, &FakeProcessorServer::onClientDisconnected);
        emit clientConnected();
    }
}

void FakeProcessorServer::onReadyRead()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (!socket)
        return;
    // Earlier partial input goes before the new bytes; each CR ends one command, and whatever
    // follows the last CR is kept. For example, kept "SA" plus the read " 1\rSS" gives the command
    // "SA 1" and keeps "SS".
    QByteArray input = m_hInput.value(socket) + socket->readAll();
    QList<QByteArray> commands;
    for (int nEnd = input.indexOf('\r'); nEnd >= 0; nEnd = input.indexOf('\r')) {
        commands.append(input.left(nEnd));
        input.remove(0, nEnd + 1);
    }
    m_hInput.insert(socket, input);
    for (const QByteArray &command : std::as_const(commands)) {
        // A command may have closed this connection.
        if (!m_lClients.contains(socket))
            return;
        handleCommand(socket, command);
    }
}

void FakeProcessorServer::onClientDisconnected()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (!socket)
        return;
    m_hInput.remove(socket);
    m_hAnswering.remove(socket);
    // recordClose must run before deleteLater, while the duplicate descriptor still holds the
    // connection's state.
    recordClose(socket);
    m_lClients.removeAll(socket);
    socket->deleteLater();
    emit clientDisconnected();
}

void FakeProcessorServer::handleCommand(QTcpSocket *socket, const QByteArray &command)
{
    // Each command is recorded and signalled before any answer, even one that gets none.
    m_lCommands.append(command);
    emit commandReceived(command);
    // The same command arriving while its split answer is half written counts as asked again.
    if (m_hAnswering.value(socket) == command)
        ++m_nAskedAgain;
    const QByteArray answer = answerFor(command);
    // A held command's answer waits with its socket in m_lHeld; an empty answer is not queued.
    if (!m_heldCommand.isEmpty() && command == m_heldCommand) {
        if (!answer.isEmpty())
            m_lHeld.append({socket, answer});
    } else if (!answer.isEmpty()) {
        reply(socket, answer, command);
    }
    // Counts down only while positive: with 3, the third command drops every connection after its
    // own answer was written or queued.
    if (m_nCloseAfter > 0 && --m_nCloseAfter == 0)
        dropConnections();
}

QByteArray FakeProcessorServer::answerFor(const QByteArray &command) const
{
    // The order of checks sets precedence: Silent and unanswered commands, then Nak, set answers,
    // the answerer, the probe, key subscriptions, sets, and NAK last. In Polling, `SUB "k"` passes
    // the probe check, fails isSet and gets NAK.
    if (m_eMode == Silent || m_lUnanswered.contains(command))
        return QByteArray();
    if (m_eMode == Nak)
        return QByteArray(1, NakByte);
    if (m_hAnswers.contains(command))
        return m_hAnswers.value(command) + '\r';
    if (m_answerer) {
        const QByteArray answer = m_answerer(command);
        if (!answer.isEmpty())
            return answer + '\r';
    }
    if (command == "SUB")
        return m_eMode == Subscription ? QByteArray("SUB,yes\r") : QByteArray("SUB,no\r");
    if (m_eMode == Subscription && (command.startsWith("SUB ") || command.startsWith("UNS ")))
        return command + ",yes\r";
    if (isSet(command))
        return QByteArray(1, AckByte);
    return QByteArray(1, NakByte);
}

void FakeProcessorServer::reply(QTcpSocket *socket, const QByteArray &bytes, const QByteArray &command)
{
    // ACK and NAK are single bytes, so they cannot be split and go out in one write.
    if (!m_bSplitReplies || bytes.size() < 2) {
        socket->write(bytes);
        return;
    }
    // For example, "SUB,yes\r" (8 bytes) goes out as "SUB," now and "yes\r" 30 ms later; the flush
    // puts the first half on the wire at once.
    const int nHalf = bytes.size() / 2;
    socket->write(bytes.left(nHalf));
    socket->flush();
    m_hAnswering.insert(socket, command);
    // The guard lets the timer skip a socket deleted in the meantime.
    QPointer<QTcpSocket> guarded = socket;
    const QByteArray rest = bytes.mid(nHalf);
    QTimer::singleShot(30, this, [this, guarded, rest]() {
        if (!guarded)
            return;
        m_hAnswering.remove(guarded.data());
        if (guarded->state() == QAbstractSocket::ConnectedState)
            guarded->write(rest);
    });
}

void FakeProcessorServer::releaseHeld()
{
    // Clearing the held command first makes later arrivals of it answered at once; exchange
    // empties the queue before any reply.
    m_heldCommand.clear();
    const QList<std::pair<QPointer<QTcpSocket>, QByteArray>> held = std::exchange(m_lHeld, {});
    // Held answers go out in arrival order, skipping sockets that are gone or disconnected.
    for (const auto &[socket, answer] : held) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            reply(socket, answer, QByteArray());
    }
}

void FakeProcessorServer::watchClose(QTcpSocket *socket)
{
    // dup gives a second descriptor to the same socket, which stays open after Qt closes its own.
    // If dup fails, the connection is unwatched and its close counts in neither.
    const int descriptor = ::dup(int(socket->socketDescriptor()));
    if (descriptor >= 0)
        m_hCloseWatch.insert(socket, descriptor);
}

void FakeProcessorServer::forgetClose(QTcpSocket *socket)
{
    // A socket that was never watched, or was already forgotten, is ignored.
    const auto it = m_hCloseWatch.find(socket);
    if (it == m_hCloseWatch.end())
        return;
    ::close(it.value());
    m_hCloseWatch.erase(it);
}

void FakeProcessorServer::recordClose(QTcpSocket *socket)
{
    const int descriptor = m_hCloseWatch.value(socket, -1);
    if (descriptor < 0)
        return;
    // A FIN leaves the connection waiting for our own close; a reset has ended it.
    tcp_info info{};
    socklen_t length = sizeof(info);
    // The TCP_INFO record is read from the duplicate. If getsockopt fails, the close counts in
    // neither, and the duplicate is closed either way.
    if (::getsockopt(descriptor, IPPROTO_TCP, TCP_INFO, &info, &length) == 0) {
        if (info.tcpi_state == TCP_CLOSE)
            ++m_nResetCloses;
        else
            ++m_nOrderlyCloses;
    }
    forgetClose(socket);
}
