/*
 * Keeps the first HeadSize bytes in memory, where later writes may patch them, and feeds every
 * later byte straight to a running SHA-256. result joins the head's hash with that running hash.
 */
#include "utility/UFileDigest.h"

#include <QIODevice>

namespace {
constexpr qint64 kReadSize = 1024 * 1024;
} // namespace

UFileDigest::UFileDigest()
    : m_rest(QCryptographicHash::Sha256)
{
}

void UFileDigest::write(qint64 pos, const QByteArray &bytes)
{
    if (!m_bValid)
        return;
    if (pos == m_size) {
        append(bytes);
        return;
    }
    // Only head bytes can be rewritten; bytes past the head are already hashed.
    if (pos >= 0 && pos + bytes.size() <= m_head.size()) {
        m_head.replace(pos, bytes.size(), bytes);
        return;
    }
    m_bValid = false;
}

bool UFileDigest::addDevice(QIODevice &device)
{
    while (!device.atEnd()) {
        const QByteArray bytes = device.read(kReadSize);
        if (bytes.isEmpty())
            return false;
        append(bytes);
    }
    return true;
}

void UFileDigest::append(QByteArrayView bytes)
{
    // Example: with 10 bytes of head room left and 100 bytes given, 10 go to the head and 90 to
    // the hash.
    const qsizetype intoHead = qsizetype(qBound<qint64>(0, HeadSize - m_head.size(), bytes.size()));
    m_head.append(bytes.first(intoHead));
    m_rest.addData(bytes.sliced(intoHead));
    m_size += bytes.size();
}

QByteArray UFileDigest::result() const
{
    if (!m_bValid)
        return QByteArray();
    return QCryptographicHash::hash(m_head, QCryptographicHash::Sha256) + m_rest.result();
}
