#pragma once

#include <QByteArray>
#include <QCryptographicHash>

class QIODevice;

// The digest a file stamp compares, taken from the bytes as they are written:
// the first HeadSize bytes are held and hashed at the end, the rest is hashed
// as it comes. A writer that fills its head in last (an archive writes its
// table of records once the files behind it are stored) is so followed
// without reading the file back.
class UFileDigest
{
public:
    static constexpr qint64 HeadSize = 1024 * 1024;

    UFileDigest();
    virtual ~UFileDigest() = default;
    UFileDigest(const UFileDigest &) = delete;
    UFileDigest &operator=(const UFileDigest &) = delete;

    // Bytes written at pos: at the end of what came so far, or over bytes
    // of the head that came already. Any other write cannot be followed and
    // leaves the digest invalid. Told after each write of the writer's, so
    // that a test's digest can make the writes after it fail.
    virtual void write(qint64 pos, const QByteArray &bytes);
    // The rest of device, from where it stands; false on a read error.
    bool addDevice(QIODevice &device);

    bool isValid() const { return m_bValid; }
    qint64 size() const { return m_size; }
    // Empty when not valid.
    QByteArray result() const;

private:
    void append(QByteArrayView bytes);

    QByteArray m_head;
    QCryptographicHash m_rest;
    qint64 m_size = 0;
    bool m_bValid = true;
};
