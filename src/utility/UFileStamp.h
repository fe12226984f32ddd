#pragma once

#include <QByteArray>
#include <QString>

// What a file held when this editor last read or wrote it, so that a later
// write can tell whether someone else has written the file since. The
// content is compared, not the time: two saves within the clock's step, or
// a copy that keeps the time, still show.
class UFileStamp
{
public:
    UFileStamp() = default;
    // The file as it is now; a stamp of no file when it cannot be read.
    static UFileStamp of(const QString &path);

    const QString &path() const { return m_sPath; }
    // True when the stamped file is there and holds something else than it
    // did; a file gone since replaces nothing of anyone's.
    bool changedOnDisk() const;
    // Whether bytes are what the stamped file held.
    bool holds(const QByteArray &bytes) const;

private:
    QString m_sPath;
    qint64 m_size = -1;
    QByteArray m_digest;
};
