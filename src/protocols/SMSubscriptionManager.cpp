/*
 * Keeps the routing table that ties each outgoing query to the transforms waiting for its reply,
 * and decides for each request whether to poll, subscribe or send nothing. Records are keyed by
 * the query without its CR, newest first in each list. Reply lines are matched back to a key by
 * their shape: the text before "=", a GRC query, a GL word pair, a comma pair or a status word.
 * Records are owned here and deleted on unsubscribe, on destruction, or when their transform is
 * destroyed.
 */
#include "protocols/SMSubscriptionManager.h"

#include "interfaces/ITcpClient.h"
#include "protocols/RoutingInfo.h"
#include "transforms/TTransform.h"
#include "utility/LogCategories.h"
#include "utility/ULogger.h"
#include "utility/UTextCodec.h"

#include <QDebug>
#include <QRegularExpression>

const QString SMSubscriptionManager::Sub = QStringLiteral("SUB");
const QString SMSubscriptionManager::Poll = QStringLiteral("POLL");
const QString SMSubscriptionManager::Uns = QStringLiteral("UNS");

namespace {
// The same value as the protocol's raw form; raw query keys get a trailing comma.
const int RawId = 9;

QStringList splitAtBlanks(const QString &text)
{
    static const QRegularExpression blank(QStringLiteral("\\s"));
    // Splits at every single whitespace character, so two blanks in a row give an empty word.
    return text.split(blank);
}
} // namespace

SMSubscriptionManager::SMSubscriptionManager(QObject *parent)
    : QObject(parent)
{
}

SMSubscriptionManager::~SMSubscriptionManager()
{
    // The manager owns every record in the map.
    for (const QList<RoutingInfo *> &records : std::as_const(m_map))
        qDeleteAll(records);
}

ITcpClient *SMSubscriptionManager::client() const
{
    return m_pClient.data();
}

void SMSubscriptionManager::setClient(IInterface *pInterface)
{
    ITcpClient *pClient = qobject_cast<ITcpClient *>(pInterface);
    // The old client is disconnected only when it changes, so binding the same client again keeps
    // its connection.
    if (m_pClient && m_pClient != pClient)
        disconnect(m_pClient, nullptr, this, nullptr);
    m_pClient = pClient;
    // The probe record goes under "SUB" even without a client, so the map is not empty after
    // binding.
    subscribe(Sub, RoutingInfo::ProbeId, nullptr, QString());
    if (!m_pClient)
        return;
    // A running connection is probed now; otherwise the probe waits for connectionActive.
    if (m_pClient->connectionState() == ConnectionState::Running)
        onConnectionActive();
    // The owner binds again on every online switch: one connection is enough.
    connect(m_pClient, &ITcpClient::connectionActive, this,
            &SMSubscriptionManager::onConnectionActive, Qt::UniqueConnection);
}

void SMSubscriptionManager::onConnectionActive()
{
    // No probe is sent while the interface already has its subscription mode set.
    if (m_pClient && !m_pClient->isSubscriptionModeSet())
        sendToClient(QStringLiteral("SUB\r"), Sub);
}

void SMSubscriptionManager::onSelectedZoneChanged()
{
    unsubscribeAll(true);
}

int SMSubscriptionManager::recordCount() const
{
    int count = 0;
    for (const QList<RoutingInfo *> &records : m_map)
        count += int(records.size());
    return count;
}

QString SMSubscriptionManager::queryKey(const QString &query, int id)
{
    QString key = query;
    // "GN 1f\r" with id 6 gives "GN 1f"; "GRC 3\r" with id 9 gives "GRC 3,", which matches the
    // part of a raw reply before its first comma plus that comma.
    if (key.endsWith(QLatin1Char('\r')))
        key.chop(1);
    if (id == RawId)
        key.append(QLatin1Char(','));
    return key;
}

void SMSubscriptionManager::addRecord(const QString &key, int id, TTransform *pTransform,
                                      const QString &text)
{
    // Prepending keeps the newest requester first, which decide's first test relies on.
    m_map[key].prepend(new RoutingInfo(id, pTransform, text));
    if (pTransform) {
        // UniqueConnection keeps a transform with several records connected once.
        connect(pTransform, &QObject::destroyed, this,
                &SMSubscriptionManager::onTransformDestroyed, Qt::UniqueConnection);
    }
}

QString SMSubscriptionManager::subscribe(const QString &query, int id, TTransform *pTransform,
                                         const QString &text)
{
    const QString key = queryKey(query, id);
    // An emptied map means everything was unsubscribed, so the probe record is added again and
    // "SUB" may be resent.
    if (m_map.isEmpty() && query != Sub) {
        // The first request after an unsubscribe probes the processor again.
        addRecord(Sub, RoutingInfo::ProbeId, nullptr, QString());
        onConnectionActive();
    }
    const auto it = m_map.constFind(key);
    if (it == m_map.constEnd()) {
        addRecord(key, id, pTransform, text);
        // A new key is Sub when subscription is on, otherwise Poll.
        return m_bSubscriptionEnabled ? Sub : Poll;
    }
    const QList<RoutingInfo *> &records = it.value();
    qsizetype position = -1;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (records.at(i)->isFor(id, pTransform, text)) {
            position = i;
            break;
        }
    }
    // A requester not found under its key is added in front and counts as unknown.
    if (position < 0)
        addRecord(key, id, pTransform, text);
    return decide(query, key, position >= 0, position == 0);
}

QString SMSubscriptionManager::decide(const QString &query, const QString &key, bool known,
                                      bool first) const
{
    // With subscription off, only the requester already at the front polls again; any other gets
    // an empty mode.
    if (!m_bSubscriptionEnabled)
        return known && first ? Poll : QString();
    QString subscriptionKey;
    if (query == QLatin1String("S"))
        subscriptionKey = QStringLiteral("SUB \"GS\"");
    else if (!query.startsWith(Sub))
        subscriptionKey = QStringLiteral("SUB \"%1\"").arg(key);
    // A known requester whose subscription key is already in the map needs nothing sent.
    if (known && !subscriptionKey.isEmpty() && m_map.contains(subscriptionKey))
        return QString();
    return Sub;
}

QList<RoutingInfo *> SMSubscriptionManager::subscribersForReply(const QString &reply) const
{
    // GA"Gain">3=7 splits into two pieces and routes to the key GA"Gain">3; more than one "="
    // routes nowhere.
    const QStringList pieces = reply.split(QLatin1Char('='));
    if (pieces.size() == 2)
        return recordsOf(pieces.first());
    if (pieces.size() > 2)
        return {};
    if (reply.startsWith(QLatin1String("GRC ")))
        return recordsOf(reply.section(QLatin1Char(','), 0, 0) + QLatin1Char(','));
    if (reply.startsWith(QLatin1String("GL")))
        return meterSubscribers(reply);
    return plainSubscribers(reply);
}

QList<RoutingInfo *> SMSubscriptionManager::meterSubscribers(const QString &reply) const
{
    const QStringList words = splitAtBlanks(reply);
    if (words.size() < 2)
        return {};
    // The key is the first two words, "GL 1A"; it is tried as given, then uppercased.
    const QString key = words.at(0) + QLatin1Char(' ') + words.at(1);
    if (m_map.contains(key))
        return recordsOf(key);
    return recordsOf(key.toUpper());
}

QList<RoutingInfo *> SMSubscriptionManager::plainSubscribers(const QString &reply) const
{
    // Group replies ("GG 1f,5") and the probe answer carry one comma.
    const QStringList pieces = reply.split(QLatin1Char(','));
    // "GG 1f,5" routes to the key "GG 1f", whose index is written in lowercase hex.
    if (pieces.size() == 2 && m_map.contains(pieces.first()))
        return recordsOf(pieces.first());
    if (pieces.size() > 1)
        return {};
    // The status reply ("S 1f").
    const QStringList words = splitAtBlanks(reply);
    // "S 1f" routes to the status key "S".
    if (words.size() >= 2 && m_map.contains(words.first()))
        return recordsOf(words.first());
    return {};
}

void SMSubscriptionManager::unsubscribeAll(bool send)
{
    // Each entry is removed before its records are deleted, so the cancel still reads them.
    while (!m_map.isEmpty()) {
        const auto it = m_map.begin();
        const QString key = it.key();
        const QList<RoutingInfo *> records = it.value();
        m_map.erase(it);
        if (send)
            sendCancel(key, records);
        qDeleteAll(records);
    }
}

void SMSubscriptionManager::sendCancel(const QString &key, const QList<RoutingInfo *> &records)
{
    if (!m_pClient)
        return;
    QString cancel = records.isEmpty() ? QString() : records.first()->text();
    if (cancel.isEmpty())
        cancel = key;
    // Only subscription keys (SUB "query") name something to cancel.
    if (!cancel.startsWith(Sub))
        return;
    // Skips "SUB", the blank and the opening quote: SUB "GG 1f" becomes GG 1f after the closing
    // quote is cut, and the bare probe key "SUB" leaves nothing to cancel.
    QString query = cancel.mid(5);
    if (query.isEmpty())
        return;
    if (query.endsWith(QLatin1Char('"')))
        query.chop(1);
    const QString command = QStringLiteral("UNS \"%1\"").arg(query);
    sendToClient(command + QLatin1Char('\r'), command + QLatin1String(",yes"));
}

void SMSubscriptionManager::sendToClient(const QString &command, const QString &replyPrefix)
{
    QByteArray bytes;
    QByteArray prefix;
    QString fault;
    if (!UTextCodec::encodeCommand(command, &bytes, &fault) || !UTextCodec::encodeCommand(replyPrefix, &prefix, &fault)) {
        ULogger::instance()->logInfo(QStringLiteral("Not sent, it holds %1: %2").arg(fault, command.trimmed()));
        qCWarning(lcProtocols) << "not sent, it holds" << fault << command;
        return;
    }
    // Every message from here expects a reply matched by the given prefix.
    m_pClient->send(bytes, int(bytes.size()), TcpMessageType::ReplyExpected, prefix, ReplyTimeoutMs);
}

void SMSubscriptionManager::onTransformDestroyed(QObject *pObject)
{
    const QObject *pKey = pObject;
    for (auto it = m_map.begin(); it != m_map.end();) {
        QList<RoutingInfo *> &records = it.value();
        // Walking backwards lets takeAt remove records without skipping any; keys left with no
        // records are erased.
        for (qsizetype i = records.size() - 1; i >= 0; --i) {
            if (records.at(i)->transformKey() == pKey)
                delete records.takeAt(i);
        }
        it = records.isEmpty() ? m_map.erase(it) : std::next(it);
    }
}
