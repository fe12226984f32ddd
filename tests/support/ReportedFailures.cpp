/*
 * Watches one dispatcher at a time through two direct connections: each write restarts a timer,
 * and each reported failure records its command without a trailing CR. A failure counts as a wrong
 * answer only when it came before nine tenths of the current message's timeout and no earlier
 * failure had been late. requested() removes, from a list of writes, one repeated write per failed
 * command.
 */
#include "support/ReportedFailures.h"

#include "interfaces/ITcpClient.h"
#include "interfaces/ITcpDispatcher.h"

#include <QObject>

ReportedFailures::~ReportedFailures()
{
    stopWatching();
}

void ReportedFailures::stopWatching()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    m_connections.clear();
}

void ReportedFailures::watch(ITcpClient *pClient)
{
    stopWatching();
    // With a null client or dispatcher, nothing is watched.
    m_pDispatcher = pClient ? pClient->dispatcher() : nullptr;
    if (!m_pDispatcher)
        return;
    // Direct: the write is timed before the reply's timer starts, the failure read before the next write.
    m_connections << QObject::connect(m_pDispatcher, &ITcpDispatcher::sendMessage, m_pDispatcher,
                                      [this]() { onWrite(); }, Qt::DirectConnection)
                  << QObject::connect(m_pDispatcher, &ITcpDispatcher::messageError, m_pDispatcher,
                                      [this](const QByteArray &bytes) { onFailure(bytes); }, Qt::DirectConnection);
}

bool ReportedFailures::isWatching(const ITcpClient *pClient) const
{
    return pClient && m_pDispatcher && m_pDispatcher == pClient->dispatcher();
}

void ReportedFailures::onWrite()
{
    m_sinceWrite.start();
}

void ReportedFailures::onFailure(const QByteArray &bytes)
{
    m_commands.append(bytes.endsWith('\r') ? bytes.chopped(1) : bytes);
    // A timer may run out a little early; a wrong answer fails the message when it comes.
    const int timeoutMs = m_pDispatcher ? m_pDispatcher->currentMessage().m_nTimeoutMs : 0;
    // With a timeout of 1000 ms the limit is 1000*9/10 = 900: a failure 899 ms after the write
    // counts as wrong, one at 900 ms counts as late.
    const bool late = timeoutMs > 0 && m_sinceWrite.isValid() && m_sinceWrite.elapsed() >= timeoutMs * 9 / 10;
    // Once any failure was late, m_bTimedOut stays set until clear(), so no later failure counts
    // as wrong.
    if (!late && !m_bTimedOut)
        ++m_nWrong;
    m_bTimedOut = m_bTimedOut || late;
}

QList<QByteArray> ReportedFailures::withoutWritesAgain(QList<QByteArray> written, const QList<QByteArray> &failed)
{
    for (const QByteArray &command : failed) {
        const qsizetype first = written.indexOf(command);
        // For writes [A,B,A,A] and failures [A,A], the first pass removes index 2, giving [A,B,A],
        // and the second removes the new index 2, giving [A,B].
        const qsizetype again = first < 0 ? -1 : written.indexOf(command, first + 1);
        if (again >= 0)
            written.removeAt(again);
    }
    return written;
}

QList<QByteArray> ReportedFailures::requested(const QList<QByteArray> &written) const
{
    return withoutWritesAgain(written, m_commands);
}

int ReportedFailures::requestedCount(const QList<QByteArray> &written, const QByteArray &command) const
{
    return int(requested(written).count(command));
}

void ReportedFailures::clear()
{
    m_commands.clear();
    m_nWrong = 0;
    m_bTimedOut = false;
}
