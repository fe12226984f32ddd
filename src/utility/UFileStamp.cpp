/*
 * Holds a file's path, size, modification time and digest, taken either by reading the file or
 * from its writer's digest, for comparing with the file later.
 */
#include "utility/UFileStamp.h"

#include "utility/UFileDigest.h"

#include <QFile>
#include <QFileInfo>

UFileStamp UFileStamp::of(const QString &path)
{
    UFileStamp stamp;
    stamp.m_sPath = path;
    if (path.isEmpty())
        return stamp;
    // The time before the read: a write during it leaves a later time.
    const QDateTime modified = QFileInfo(path).lastModified();
    QFile file(path);
    UFileDigest digest;
    // On failure only the path is set: size stays -1 and the digest stays empty, so an existing
    // file later counts as changed.
    if (!file.open(QIODevice::ReadOnly) || !digest.addDevice(file))
        return stamp;
    stamp.m_size = digest.size();
    stamp.m_modified = modified;
    stamp.m_digest = digest.result();
    return stamp;
}

UFileStamp UFileStamp::written(const QString &path, const UFileDigest &digest)
{
    if (!digest.isValid())
        return of(path);
    UFileStamp stamp;
    stamp.m_sPath = path;
    stamp.m_size = digest.size();
    stamp.m_modified = QFileInfo(path).lastModified();
    stamp.m_digest = digest.result();
    return stamp;
}

bool UFileStamp::changedOnDisk() const
{
    if (m_sPath.isEmpty())
        return false;
    const QFileInfo info(m_sPath);
    if (!info.exists())
        return false;
    if (info.size() != m_size || info.lastModified() != m_modified)
        return true;
    const UFileStamp now = of(m_sPath);
    // Size and time agree, so the file is read again; a file that cannot be read now counts as
    // changed.
    return now.m_digest.isEmpty() || now.m_digest != m_digest;
}

bool UFileStamp::holds(const QByteArray &bytes) const
{
    if (m_digest.isEmpty() || bytes.size() != m_size)
        return false;
    UFileDigest digest;
    // At position 0 of a fresh digest this appends, splitting head and rest the way a writer's
    // digest does.
    digest.write(0, bytes);
    return digest.result() == m_digest;
}
