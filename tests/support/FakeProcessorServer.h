#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

class QTcpServer;
class QTcpSocket;

// A processor's control port for the tests (the network peer; the tree node double is in
// FakeNodes.h): a QTcpServer on 127.0.0.1 with an ephemeral port that answers the line-based
// control protocol by script and records every command it receives.
//
// Answers, by mode (an answer set with setAnswer always wins, in every mode but Nak and Silent;
// a command set unanswered gets nothing in every mode):
// - Polling: sets (SA, SS, SG, SN, MA, SRC...) get ACK; the probe "SUB" gets "SUB,no"; every other
//   command gets NAK.
// - Subscription: as Polling, but the probe gets "SUB,yes" and `SUB "key"` / `UNS "key"` get the
//   command followed by ",yes"; push() sends values unasked.
// - Nak: every command gets NAK.  Silent: nothing is ever answered.
// Text answers go out followed by CR; ACK and NAK as single bytes.
class FakeProcessorServer : public QObject
{
    Q_OBJECT

public:
    enum Mode { Polling, Subscription, Nak, Silent };

    static constexpr char AckByte = 0x06;
    static constexpr char NakByte = 0x15;

    explicit FakeProcessorServer(Mode mode = Polling, QObject *parent = nullptr);
    ~FakeProcessorServer() override;

    // Listens on 127.0.0.1; port 0 picks a free one.
    bool listen(quint16 port = 0);
    void stopListening();
    QHostAddress address() const { return QHostAddress(QHostAddress::LocalHost); }
    quint16 port() const { return m_nPort; }

    void setMode(Mode mode) { m_eMode = mode; }
    Mode mode() const { return m_eMode; }
    // The answer line (without CR) to one command text (without CR).
    void setAnswer(const QByteArray &command, const QByteArray &answer);
    // Answers the commands no set answer names, before the mode's rules: an empty answer
    // leaves the command to them. Called on the server's thread.
    using Answerer = std::function<QByteArray(const QByteArray &command)>;
    void setAnswerer(const Answerer &answerer) { m_answerer = answerer; }
    // A command taken and recorded but never answered, as a probe left pending (before any rule).
    void setUnanswered(const QByteArray &command) { m_lUnanswered.append(command); }
    // Each answer goes out in two writes some milliseconds apart.
    void setSplitReplies(bool on) { m_bSplitReplies = on; }
    // The answers to this command wait until releaseHeld(), as a processor slow to answer it.
    void holdAnswers(const QByteArray &command) { m_heldCommand = command; }
    // Sends the answers held, in order; that command is answered at once from then on.
    void releaseHeld();
    int heldCount() const { return int(m_lHeld.size()); }
    // Closes the connection once this many further commands have been answered (0: never).
    void setCloseAfter(int commands);

    // Sends a line (CR added) to every connected client, unasked.
    void push(const QByteArray &line);
    // Sends bytes exactly as given to every connected client.
    void sendRaw(const QByteArray &bytes);
    // Drops every connection from this side; listening goes on.
    void dropConnections();

    // Every command received, in order, without its CR.
    QList<QByteArray> commands() const { return m_lCommands; }
    int commandCount(const QByteArray &command) const { return m_lCommands.count(command); }
    void clearCommands() { m_lCommands.clear(); }
    int acceptedCount() const { return m_nAccepted; }
    int connectedCount() const;
    // How the clients' connections ended, as the processor's own network stack saw them: an
    // orderly close (FIN) or a reset ("Connection reset by peer": a client that closed with
    // answers it had not read, or that aborted). Connections the fake dropped itself count in
    // neither.
    int orderlyCloseCount() const { return m_nOrderlyCloses; }
    // How often a command came again on a connection while its answer was still being
    // written (split answers): a client that did not wait for the answer it asked for.
    int askedAgainWhileAnsweringCount() const { return m_nAskedAgain; }
    int resetCloseCount() const { return m_nResetCloses; }

signals:
    void commandReceived(const QByteArray &command);
    void clientConnected();
    // A client's connection ended (not one that dropConnections ended).
    void clientDisconnected();

private slots:
    void onNewConnection();
    void onReadyRead();
    void onClientDisconnected();

private:
    void handleCommand(QTcpSocket *socket, const QByteArray &command);
    QByteArray answerFor(const QByteArray &command) const;
    // The answer to a command (empty: none to tell apart).
    void reply(QTcpSocket *socket, const QByteArray &bytes, const QByteArray &command);
    // Qt reads a reset as an end of file and closes its descriptor at once: a second descriptor
    // of each connection keeps the socket's TCP state readable once Qt has closed its own.
    void watchClose(QTcpSocket *socket);
    void forgetClose(QTcpSocket *socket);
    void recordClose(QTcpSocket *socket);

    QTcpServer *m_pServer = nullptr;
    QList<QPointer<QTcpSocket>> m_lClients;
    QHash<QTcpSocket *, QByteArray> m_hInput;
    QHash<QTcpSocket *, int> m_hCloseWatch;
    QHash<QByteArray, QByteArray> m_hAnswers;
    QList<QByteArray> m_lUnanswered;
    Answerer m_answerer;
    QList<QByteArray> m_lCommands;
    Mode m_eMode = Polling;
    quint16 m_nPort = 0;
    bool m_bSplitReplies = false;
    int m_nCloseAfter = 0;
    int m_nAccepted = 0;
    int m_nOrderlyCloses = 0;
    int m_nResetCloses = 0;
    QByteArray m_heldCommand;
    QList<std::pair<QPointer<QTcpSocket>, QByteArray>> m_lHeld;
    // The command each connection's answer in two writes is for, until its second write.
    QHash<QTcpSocket *, QByteArray> m_hAnswering;
    int m_nAskedAgain = 0;
};
