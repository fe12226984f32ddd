#pragma once

#include "interfaces/TcpMessage.h"

#include <QByteArray>
#include <QList>
#include <QObject>

class PProtocol;
class QTimer;

// Sends a TCP client's queued messages one at a time, checks each acknowledgement or reply, hands
// reply lines to the protocol and retries failures. It runs on the client's thread, paced by a
// 10 ms step.
class ITcpDispatcher : public QObject
{
    Q_OBJECT

public:
    enum DispatchState { Idle = 0, AwaitingReply = 1, Resend = 2 };

    static constexpr int StepMs = 10;
    static constexpr int MaxWrites = 3;

    explicit ITcpDispatcher(QObject *parent = nullptr);

    // The client's queues; the dispatcher takes from the send queue and the reply queue.
    void setQueues(QList<TcpMessage> *sendQueue, QList<QByteArray> *replyQueue);
    void setProtocol(PProtocol *protocol) { m_pProtocol = protocol; }
    PProtocol *protocol() const { return m_pProtocol; }
    void setSubscriptionMode(bool on) { m_bSubscriptionMode = on; }
    bool subscriptionMode() const { return m_bSubscriptionMode; }

    bool isProcessing() const { return m_bRunning; }
    DispatchState dispatchState() const { return m_eState; }
    const TcpMessage &currentMessage() const { return m_currentMessage; }

signals:
    void sendMessage(QByteArray bytes, int *bytesWritten);
    void messageError(QByteArray bytes);
    // The reply's time has run out with nothing queued: the client queues what its socket
    // already holds before the reply is taken for lost.
    void replyOverdue();

public slots:
    void onStartMessageProcessing();
    void onQuitMessageProcessing();
    void onReplyReady();

private slots:
    void onDispatch();

private:
    // How one reply piece bears on the current message.
    enum Check { Answer, Wrong, Skip, Unhandled };

    void step();
    void takeNextMessage();
    void writeCurrent();
    bool handleReplies();
    Check examineQueue();
    bool isReplyOverdue() const;
    Check examineFront();
    Check ackCheck();
    Check replyCheck();
    void finishCurrent();
    void failCurrent();
    void emptyQueues();

    PProtocol *m_pProtocol = nullptr;
    QList<TcpMessage> *m_pSendQueue = nullptr;
    QList<QByteArray> *m_pReplyQueue = nullptr;
    bool m_bRunning = false;
    bool m_bStepping = false;
    TcpMessage m_currentMessage;
    int m_nRetries = 0;
    DispatchState m_eState = Idle;
    bool m_bSubscriptionMode = false;
    QTimer *m_pReplyTimer = nullptr;
    QTimer *m_pStepTimer = nullptr;
};
