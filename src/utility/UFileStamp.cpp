#include "utility/UFileStamp.h"

#include <QCryptographicHash>
#include <QFile>

UFileStamp UFileStamp::of(const QString &path)
{
    UFileStamp stamp;
    stamp.m_sPath = path;
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return stamp;
    stamp.m_size = file.size();
    stamp.m_digest = hash.result();
    return stamp;
}

bool UFileStamp::changedOnDisk() const
{
    if (m_sPath.isEmpty() || !QFile::exists(m_sPath))
        return false;
    const UFileStamp now = of(m_sPath);
    return now.m_size != m_size || now.m_digest != m_digest;
}

bool UFileStamp::holds(const QByteArray &bytes) const
{
    return !m_digest.isEmpty() && bytes.size() == m_size
           && QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) == m_digest;
}
