#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>

#include <functional>

class QTcpServer;
class QTcpSocket;

// The mobile panel application at the far end of a panel transfer, for the tests.
// Receiving (the editor sends): listens on 127.0.0.1 and takes the bytes until the editor closes;
// with a stop-short limit it drops the connection once that many bytes have come.
// Sending (the editor receives): connects to a port on 127.0.0.1, writes the bytes and closes;
// with a stop-short limit it writes only that many bytes and then ends the connection, closing
// it or resetting it.
class FakeMobileDevice : public QObject
{
    Q_OBJECT

public:
    // How a send cut short ends: as a device that stops (a close) or a network that fails (a reset).
    enum class StopShort { Close, Reset };

    explicit FakeMobileDevice(QObject *parent = nullptr);
    ~FakeMobileDevice() override;

    bool listen(quint16 port = 0);
    // Listens but takes no connection, as a device that does not answer: the one place in its
    // queue holds a connection it never accepts, so the system drops every further attempt
    // unanswered, and an attempt ends unconnected once its wait is over.
    bool listenWithoutRoom();
    quint16 port() const { return m_nPort; }
    QHostAddress address() const { return QHostAddress(QHostAddress::LocalHost); }
    // -1: take everything.
    void setReceiveLimit(qint64 bytes) { m_nReceiveLimit = bytes; }
    QByteArray received() const { return m_baReceived; }
    bool isReceiveFinished() const { return m_bReceiveFinished; }
    int acceptedCount() const { return m_nAccepted; }

    // stopAfter -1: the whole file, then a normal close.
    void sendFile(quint16 port, const QByteArray &bytes, qint64 stopAfter = -1, StopShort how = StopShort::Close);
    // Writes the bytes and keeps the connection open, as a sender that stalls.
    void sendAndHold(quint16 port, const QByteArray &bytes);
    // Breaks the send connection with a reset, as a failing network does.
    void breakSend();
    bool isSendFinished() const { return m_bSendFinished; }
    qint64 bytesSent() const { return m_nSent; }
    // Whether the send connection was made at all.
    bool sendConnected() const { return m_bSendConnected; }
    // Asks listeningPort every few milliseconds until it names a port (the editor's receive
    // listens), then calls atPort once with it: a send, as a device does once it is told where.
    void whenListening(std::function<quint16()> listeningPort, std::function<void(quint16)> atPort);

signals:
    void receiveFinished();
    void sendFinished();

private slots:
    void onNewConnection();
    void onReceiveReadyRead();
    void onReceiveDisconnected();
    void onSendConnected();
    void onSendBytesWritten(qint64 bytes);
    void onSendError();

private:
    void finishReceive();
    void finishSend(bool abort);
    void resetOnClose(QTcpSocket *socket);

    QTcpServer *m_pServer = nullptr;
    QPointer<QTcpSocket> m_pReceiveSocket;
    QPointer<QTcpSocket> m_pSendSocket;
    QTcpSocket *m_pQueued = nullptr;
    quint16 m_nPort = 0;
    qint64 m_nReceiveLimit = -1;
    QByteArray m_baReceived;
    bool m_bReceiveFinished = false;
    int m_nAccepted = 0;
    QByteArray m_baToSend;
    qint64 m_nSent = 0;
    bool m_bSendFinished = false;
    bool m_bSendConnected = false;
    bool m_bHold = false;
    StopShort m_stopShort = StopShort::Close;
};
