#include "utility/UArchive.h"

#include "utility/LogCategories.h"
#include "utility/UArchiveHeaderRecord.h"
#include "utility/UEditorFolder.h"
#include "utility/UFileDigest.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>
#include <QtEndian>

#include <algorithm>
#include <deque>
#include <future>
#include <memory>
#include <utility>

#include <zlib.h>

namespace {

const QLatin1String s_sArchiveSuffix(".cpz");
const QLatin1String s_sProjectSuffix(".cpf");
const quint32 s_nMaxArchiveSize = 0xFFFFFFFFu;
// Files compressed ahead of the one being written.
const size_t s_nInAdvance = 3;

QString sourcePath(const QString &localPath)
{
    const QUrl url(localPath);
    if (url.isLocalFile())
        return url.toLocalFile();
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    return localPath;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;
    const bool bWritten = file.write(content) == content.size();
    file.close();
    return bWritten && file.error() == QFileDevice::NoError;
}

const QLatin1String s_sArchiveFolder("/archive");
const QLatin1String s_sUnpackedSuffix(".new");
const QLatin1String s_sAsideSuffix(".old");

// An empty folder of this program's at the place, whatever of this
// program's was there before removed; false when something of another's is.
bool makeEmptyFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if ((info.exists() || info.isSymLink())
        && !(UEditorFolder::isOwnFolder(folder) && QDir(folder).removeRecursively())) {
        qCWarning(lcUtility) << "cannot empty" << folder;
        return false;
    }
    if (!QDir().mkpath(folder) || !UEditorFolder::writeMarker(folder)) {
        qCWarning(lcUtility) << "cannot create" << folder;
        return false;
    }
    return true;
}

// qUncompress grows its buffer past an understated length; this inflates into
// exactly the announced size and refuses a stream that does not fill it.
bool inflateExactly(const QByteArray &stored, QByteArray &content)
{
    char unused = 0;
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stored.constData() + 4));
    stream.avail_in = uInt(stored.size() - 4);
    stream.next_out = reinterpret_cast<Bytef *>(content.isEmpty() ? &unused : content.data());
    stream.avail_out = uInt(content.size());
    const int result = inflate(&stream, Z_FINISH);
    const bool bExact = result == Z_STREAM_END && stream.avail_out == 0 && stream.avail_in == 0;
    inflateEnd(&stream);
    return bExact;
}

}

UArchive *UArchive::s_pInstance = nullptr;
const QLatin1String UArchive::MarkerFileName(".viviza-archive");

UArchive *UArchive::instance()
{
    if (!s_pInstance)
        s_pInstance = new UArchive;
    return s_pInstance;
}

UArchive::UArchive() = default;

UArchive::~UArchive()
{
    dropUnpacked();
    finishRemoving();
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

void UArchive::setPath(const QString &fileName)
{
    m_sPath = archivePathFor(fileName);
}

QString UArchive::archivePathFor(const QString &fileName)
{
    return withExtension(fileName, s_sArchiveSuffix);
}

QString UArchive::withExtension(const QString &fileName, QLatin1String extension)
{
    // Only a dot in the file name itself starts the extension.
    const int slash = int(fileName.lastIndexOf(QLatin1Char('/')));
    const int dot = int(fileName.lastIndexOf(QLatin1Char('.')));
    return (dot > slash ? fileName.left(dot) : fileName) + extension;
}

QString UArchive::addFile(const QString &localPath, const QString &folder)
{
    if (localPath.isEmpty() || localPath.contains(QLatin1String("../"))
        || m_header.findByLocalPath(localPath))
        return localPath;
    const QString name = UArchiveHeaderRecord::makeArchiveName(localPath, folder);
    if (name.isEmpty()) {
        qCWarning(lcUtility) << "cannot store" << localPath << "under" << folder;
        return localPath;
    }
    // Both would unpack to the same file, the second over the first.
    if (m_header.findByArchiveName(name)) {
        qCWarning(lcUtility) << "a file named" << name << "is stored already, skipping" << localPath;
        return localPath;
    }
    m_header.append(new UArchiveHeaderRecord(localPath, name));
    return localPath;
}

bool UArchive::write(UFileDigest *pWritten)
{
    m_sError.clear();
    if (m_sPath.isEmpty())
        return false;
    // Written beside the target and moved over it only when complete, so a
    // failed save keeps the previous archive.
    QSaveFile file(m_sPath);
    const auto failed = [this, &file] {
        if (m_sError.isEmpty())
            m_sError = failureText(file);
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    // The table comes first in the file but is known last: a blank one holds its place.
    const QByteArray blankTable(m_header.byteSize(), '\0');
    if (!writeWhole(file, blankTable))
        return failed();
    if (pWritten)
        pWritten->write(0, blankTable);
    // Flushed whole before the seek, whose own flush gives up at a write cut
    // short without the system's reason, and before the commit, which does
    // not tell of a buffered write the disk then refuses.
    if (!writeStoredFiles(file, pWritten) || !flushWhole(file) || !file.seek(0))
        return failed();
    const QByteArray table = m_header.toBytes();
    if (!writeWhole(file, table) || !flushWhole(file))
        return failed();
    if (pWritten)
        pWritten->write(0, table);
    return file.commit() || failed();
}

bool UArchive::writeWhole(QFileDevice &file, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

bool UArchive::flushWhole(QFileDevice &file)
{
    qint64 left = file.bytesToWrite();
    while (!file.flush()) {
        const qint64 now = file.bytesToWrite();
        if (now == 0 || now >= left)
            return false;
        left = now;
    }
    return true;
}

QString UArchive::failureText(const QSaveFile &file)
{
    // Qt's own text where the system gave one.
    const QString system = file.errorString();
    return system != QCoreApplication::translate("QIODevice", "Unknown error")
               ? system
               : tr("the archive could not be written there");
}

QStringList UArchive::dropUnreadableFiles()
{
    QStringList dropped;
    const QList<UArchiveHeaderRecord *> records = m_header.records();
    for (UArchiveHeaderRecord *pRecord : records) {
        QFile source(sourcePath(pRecord->localPath()));
        const QFileInfo info(source.fileName());
        if ((info.isFile() || source.fileName().startsWith(QLatin1Char(':'))) && source.open(QIODevice::ReadOnly)
            && source.size() <= MaxEntrySize)
            continue;
        dropped << pRecord->localPath();
        m_header.remove(pRecord);
    }
    return dropped;
}

bool UArchive::writeStoredFiles(QFileDevice &archive, UFileDigest *pWritten)
{
    // The next files are read and compressed on other threads while this one
    // appends the compressed ones in list order.
    using Compressed = std::pair<bool, QByteArray>;
    std::deque<std::future<Compressed>> compressing;
    int nWritten = 0;
    const auto writeNext = [&] {
        const Compressed compressed = compressing.front().get();
        compressing.pop_front();
        return appendStoredFile(archive, pWritten, m_header.records().at(nWritten++), compressed.first,
                                compressed.second);
    };
    bool bWritten = true;
    for (const UArchiveHeaderRecord *pRecord : m_header.records()) {
        if (compressing.size() >= s_nInAdvance)
            bWritten = writeNext();
        if (!bWritten)
            break;
        compressing.push_back(std::async([localPath = pRecord->localPath()] {
            Compressed compressed;
            compressed.first = readSource(localPath, compressed.second);
            compressed.second = compressed.first ? qCompress(compressed.second) : QByteArray();
            return compressed;
        }));
    }
    while (bWritten && !compressing.empty())
        bWritten = writeNext();
    return bWritten;
}

bool UArchive::appendStoredFile(QFileDevice &archive, UFileDigest *pWritten, UArchiveHeaderRecord *pRecord,
                                bool bRead, const QByteArray &stored)
{
    if (!bRead) {
        qCWarning(lcUtility) << "cannot read" << pRecord->localPath();
        m_sError = tr("%1 could not be read").arg(QDir::toNativeSeparators(sourcePath(pRecord->localPath())));
        return false;
    }
    const qint64 offset = archive.pos();
    if (offset + stored.size() > s_nMaxArchiveSize) {
        qCWarning(lcUtility) << "cannot store" << pRecord->localPath() << "in" << m_sPath;
        m_sError = tr("the archive would be larger than the 4 GB it can hold");
        return false;
    }
    if (!writeWhole(archive, stored)) {
        qCWarning(lcUtility) << "cannot store" << pRecord->localPath() << "in" << m_sPath;
        return false;
    }
    if (pWritten)
        pWritten->write(offset, stored);
    pRecord->setOffset(quint32(offset));
    pRecord->setSize(quint32(stored.size()));
    return true;
}

bool UArchive::readSource(const QString &localPath, QByteArray &content)
{
    QFile source(sourcePath(localPath));
    if (!source.open(QIODevice::ReadOnly) || source.size() > MaxEntrySize)
        return false;
    content = source.readAll();
    return source.error() == QFileDevice::NoError && content.size() == source.size();
}

bool UArchive::removeProjectFile()
{
    if (!m_sPath.endsWith(s_sArchiveSuffix))
        return false;
    return QFile::remove(m_sPath.chopped(s_sArchiveSuffix.size()) + s_sProjectSuffix);
}

void UArchive::clear()
{
    m_header.clear();
}

bool UArchive::isArchiveFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Marker and record count: nothing shorter is an archive.
    const QByteArray head = file.read(8);
    if (head.size() < 8)
        return false;
    // Text files, such as a project file with or without its byte-order mark,
    // have "<" (bits 2 to 5 set) in the first or fourth byte.
    const auto isTextLike = [](char byte) { return (uchar(byte) & 0x3C) == 0x3C; };
    return !isTextLike(head.at(0)) && !isTextLike(head.at(3));
}

bool UArchive::read(const QString &path)
{
    if (!unpack(path))
        return false;
    adoptUnpacked();
    // The previous content may be going away alongside; it is gone on return.
    finishRemoving();
    return true;
}

bool UArchive::unpack(const QString &path)
{
    dropUnpacked();
    m_oversized = UArchiveHeader::Oversized();
    if (!isArchiveFile(path))
        return false;
    QFile archive;
    UArchiveHeader header;
    if (!openTable(path, archive, header, &m_oversized)) {
        qCWarning(lcUtility) << "not a valid archive:" << path;
        return false;
    }
    const QString place = extractFolderPath();
    if (place.isEmpty())
        return false;
    // Beside the folder of the project on show, or in its place when that
    // project's files were left beside it.
    const QString folder = m_header.extractFolder() == place + s_sUnpackedSuffix ? place : place + s_sUnpackedSuffix;
    finishRemoving();
    if (!makeEmptyFolder(folder))
        return false;
    if (!extractAll(archive, header, folder)) {
        QDir(folder).removeRecursively();
        return false;
    }
    m_unpacked.takeRecords(header);
    m_unpacked.setExtractFolder(folder);
    m_sUnpackedPath = path;
    m_sUnpackedPlace = place;
    return true;
}

bool UArchive::openTable(const QString &path, QFile &archive, UArchiveHeader &header,
                         UArchiveHeader::Oversized *pOversized)
{
    if (pOversized)
        *pOversized = UArchiveHeader::Oversized();
    if (!isArchiveFile(path))
        return false;
    archive.setFileName(path);
    return archive.open(QIODevice::ReadOnly) && header.readFrom(archive, MaxEntrySize, pOversized);
}

bool UArchive::listsProjectFile(const QString &path, UArchiveHeader::Oversized *pOversized)
{
    QFile archive;
    UArchiveHeader header;
    if (!openTable(path, archive, header, pOversized))
        return false;
    const QList<UArchiveHeaderRecord *> &records = header.records();
    return std::any_of(records.cbegin(), records.cend(), [](const UArchiveHeaderRecord *pRecord) {
        return pRecord->archiveName().endsWith(s_sProjectSuffix);
    });
}

void UArchive::adoptUnpacked()
{
    if (m_sUnpackedPath.isEmpty())
        return;
    finishRemoving();
    const QString previous = m_header.extractFolder();
    QString folder = m_unpacked.extractFolder();
    if (folder != m_sUnpackedPlace) {
        if (setAside(m_sUnpackedPlace) && QDir().rename(folder, m_sUnpackedPlace))
            folder = m_sUnpackedPlace;
        else
            qCWarning(lcUtility) << "the files of" << m_sUnpackedPath << "stay in" << folder;
    } else if (previous == m_sUnpackedPlace + s_sUnpackedSuffix && UEditorFolder::isOwnFolder(previous)) {
        QDir(previous).removeRecursively();
    }
    m_header.clear();
    m_header.takeRecords(m_unpacked);
    for (UArchiveHeaderRecord *pRecord : m_header.records())
        pRecord->setLocalPath(folder + pRecord->archiveName());
    m_header.setExtractFolder(folder);
    m_sPath = m_sUnpackedPath;
    m_sUnpackedPath.clear();
    m_sUnpackedPlace.clear();
    m_unpacked.setExtractFolder(QString());
}

void UArchive::dropUnpacked()
{
    const QString folder = m_unpacked.extractFolder();
    if (!m_sUnpackedPath.isEmpty() && UEditorFolder::isOwnFolder(folder))
        QDir(folder).removeRecursively();
    m_unpacked.clear();
    m_unpacked.setExtractFolder(QString());
    m_sUnpackedPath.clear();
    m_sUnpackedPlace.clear();
}

QString UArchive::findUnpackedPath(const QString &text) const
{
    return findIn(m_unpacked, text);
}

// Renamed, the previous content is removed while the editor goes on; gone
// in place when it cannot be renamed.
bool UArchive::setAside(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!UEditorFolder::isOwnFolder(folder)) {
        qCWarning(lcUtility) << "" << folder << "was not made by this program; it is left alone";
        return false;
    }
    const QString aside = folder + s_sAsideSuffix;
    const QFileInfo asideInfo(aside);
    const bool asideFree = (!asideInfo.exists() && !asideInfo.isSymLink())
                           || (UEditorFolder::isOwnFolder(aside) && QDir(aside).removeRecursively());
    if (asideFree && QDir().rename(folder, aside)) {
        m_removing = std::async(std::launch::async, [aside] { return QDir(aside).removeRecursively(); });
        return true;
    }
    return QDir(folder).removeRecursively();
}

void UArchive::finishRemoving()
{
    if (m_removing.valid())
        m_removing.wait();
}

QString UArchive::extractFolderPath()
{
    // Every running editor unpacks into a folder of its own, so that no open
    // changes what another editor reads or saves.
    UEditorFolder *pFolder = UEditorFolder::instance();
    const QString own = pFolder ? pFolder->path() : QString();
    return own.isEmpty() ? QString() : own + s_sArchiveFolder;
}

// One file after the other on this thread: inflating on other threads made
// unpacking a little quicker but cost up to half again as much CPU time, for
// the threads and for the caches the inflated bytes then had to cross.
// In list order, so the last file of a name still wins.
bool UArchive::extractAll(QFile &archive, UArchiveHeader &header, const QString &folder)
{
    bool bUnpacked = true;
    QByteArray content;
    for (UArchiveHeaderRecord *pRecord : header.records()) {
        // Read rather than mapped: faulting the mapping in and unmapping it cost more than the copy.
        const QByteArray stored = archive.seek(pRecord->offset()) ? archive.read(pRecord->size()) : QByteArray();
        bUnpacked = stored.size() == qint64(pRecord->size()) && prepareLocalPath(pRecord, folder)
                    && uncompress(stored, content) && writeFile(pRecord->localPath(), content);
        if (!bUnpacked)
            break;
    }
    if (!bUnpacked)
        qCWarning(lcUtility) << "cannot unpack" << archive.fileName() << "into" << folder;
    return bUnpacked;
}

bool UArchive::prepareLocalPath(UArchiveHeaderRecord *pRecord, const QString &folder)
{
    const QString localPath = folder + pRecord->archiveName();
    // The names were checked when read; this holds whatever they contain.
    if (!QDir::cleanPath(localPath).startsWith(folder + QLatin1Char('/')))
        return false;
    pRecord->setLocalPath(localPath);
    return QDir().mkpath(QFileInfo(localPath).path());
}

bool UArchive::uncompress(const QByteArray &stored, QByteArray &content)
{
    content.clear();
    // Stored empty by packers that skipped a file they could not read.
    if (stored.isEmpty())
        return true;
    if (stored.size() < 4)
        return false;
    const quint32 length = qFromBigEndian<quint32>(stored.constData());
    if (length > MaxEntrySize)
        return false;
    if (length == 0 && stored.size() == 4)
        return true;
    content = QByteArray(length, Qt::Uninitialized);
    if (inflateExactly(stored, content))
        return true;
    content.clear();
    return false;
}

QString UArchive::findLocalPath(const QString &text) const
{
    return findIn(m_header, text);
}

QString UArchive::findIn(const UArchiveHeader &header, const QString &text)
{
    for (const UArchiveHeaderRecord *pRecord : header.records()) {
        if (pRecord->localPath().endsWith(text))
            return pRecord->localPath();
    }
    return QString();
}

bool UArchive::isBuiltInImage(const QString &text)
{
    // A bare name ("mute_on") picks a built-in image; one with a suffix would
    // be read as a file of the working folder.
    if (text.isEmpty() || (UArchiveHeaderRecord::isPlainFileName(text) && !text.contains(QLatin1Char('.'))))
        return true;
    for (const QLatin1String prefix : {QLatin1String("../images/"), QLatin1String(":/"), QLatin1String("qrc:/")}) {
        if (!text.startsWith(prefix))
            continue;
        const QStringList parts = text.mid(prefix.size()).split(QLatin1Char('/'));
        return std::all_of(parts.cbegin(), parts.cend(), &UArchiveHeaderRecord::isPlainFileName);
    }
    return false;
}

bool UArchive::acceptsImageReference(const QString &text) const
{
    if (isBuiltInImage(text))
        return true;
    const QUrl url(text);
    const QString localPath = url.isLocalFile() ? url.toLocalFile() : text;
    return QDir::isAbsolutePath(localPath) && QDir::cleanPath(localPath) == localPath
           && m_header.findByLocalPath(localPath);
}

// The widgets find a packed picture by the file name after the last "/"
// (fileUrl); a name without one, or one that climbs folders, is not looked up
// there and would be read as it stands.
bool UArchive::acceptsProjectImage(const QString &text) const
{
    if (isBuiltInImage(text))
        return true;
    const int slash = int(text.lastIndexOf(QLatin1Char('/')));
    if (slash < 0 || text.contains(QLatin1String("../")) || m_header.extractFolder().isEmpty())
        return false;
    const QString fileName = text.mid(slash + 1);
    const QString packed = QStringLiteral("/image/") + fileName;
    const QList<UArchiveHeaderRecord *> &records = m_header.records();
    return UArchiveHeaderRecord::isPlainFileName(fileName)
           && std::any_of(records.cbegin(), records.cend(), [&](const UArchiveHeaderRecord *pRecord) {
                  return pRecord->archiveName() == packed;
              });
}

QString UArchive::packedImagePath(const QString &text) const
{
    if (isBuiltInImage(text) || !acceptsProjectImage(text))
        return QString();
    return m_header.extractFolder() + QStringLiteral("/image/") + text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
}

bool UArchive::fileUrl(QString &name) const
{
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || m_header.extractFolder().isEmpty())
        return false;
    const QString fileName = name.mid(slash + 1);
    for (const UArchiveHeaderRecord *pRecord : m_header.records()) {
        if (pRecord->fileName() == fileName) {
            name = QUrl::fromLocalFile(m_header.extractFolder() + pRecord->archiveName()).toString();
            return true;
        }
    }
    return false;
}

void UArchive::dump() const
{
    qCDebug(lcUtility).noquote() << "Archive:" << m_sPath;
    for (const UArchiveHeaderRecord *pRecord : m_header.records()) {
        qCDebug(lcUtility).noquote() << pRecord->offset() << pRecord->size() << pRecord->nameLength()
                           << pRecord->archiveName() << pRecord->localPath();
    }
}
