#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMetaObject>
#include <QPointer>

class ITcpClient;
class ITcpDispatcher;

// The messages a processor's client gave up, as its dispatcher reports them.
// A test process starved past a reply's time gives the message up and writes
// it again, as the protocol allows; the answer that then comes late may fail
// the message after it. What a processor received is counted less those
// writes again, and a failure is a fault only where no reply had run out of
// time before it: an answer taken wrongly.
class ReportedFailures
{
public:
    ReportedFailures() = default;
    ~ReportedFailures();
    ReportedFailures(const ReportedFailures &) = delete;
    ReportedFailures &operator=(const ReportedFailures &) = delete;

    // Listens to the client's dispatcher from now on; one client at a time.
    void watch(ITcpClient *pClient);
    bool isWatching(const ITcpClient *pClient) const;

    // The commands (without CR) whose answer failed, in order.
    const QList<QByteArray> &commands() const { return m_commands; }
    // The failures that came before their reply's time ran out, and before
    // any other reply's had: answers taken wrongly, never the load's doing.
    int wrongAnswers() const { return m_nWrong; }
    // The commands written, less each write again that followed a failure of
    // the same command.
    QList<QByteArray> requested(const QList<QByteArray> &written) const;
    int requestedCount(const QList<QByteArray> &written, const QByteArray &command) const;
    void clear();

    // Written less one write again per failure listed, for a failure record of one's own.
    static QList<QByteArray> withoutWritesAgain(QList<QByteArray> written, const QList<QByteArray> &failed);

private:
    void onWrite();
    void onFailure(const QByteArray &bytes);

    void stopWatching();

    QPointer<ITcpDispatcher> m_pDispatcher;
    QList<QMetaObject::Connection> m_connections;
    QList<QByteArray> m_commands;
    QElapsedTimer m_sinceWrite;
    int m_nWrong = 0;
    bool m_bTimedOut = false;
};
