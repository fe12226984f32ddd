#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

class UFileDigest;

// What a file held when this editor last read or wrote it, so that a later
// write can tell whether someone else has written the file since. A size or
// modification time other than stamped is a change, told without reading
// the file; when both agree the content is compared, as two saves within the
// clock's step, or a copy that keeps the time, show only there.
class UFileStamp
{
public:
    UFileStamp() = default;
    // The file as it is now; a stamp of no file when it cannot be read.
    static UFileStamp of(const QString &path);
    // The file just written, from the digest its writer took of the bytes
    // it wrote; read as `of` reads it when the writer could not follow them.
    static UFileStamp written(const QString &path, const UFileDigest &digest);

    const QString &path() const { return m_sPath; }
    // True when the stamped file is there and holds something else than it
    // did; a file gone since replaces nothing of anyone's.
    bool changedOnDisk() const;
    // Whether bytes are what the stamped file held.
    bool holds(const QByteArray &bytes) const;

private:
    QString m_sPath;
    qint64 m_size = -1;
    QDateTime m_modified;
    QByteArray m_digest;
};
