#pragma once

#include "utility/UArchiveHeader.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <future>

class QFile;
class QFileDevice;
class QSaveFile;
class UArchiveHeaderRecord;
class UFileDigest;

// The process-wide packer and unpacker of project archives (".cpz"): the
// project file, the design file under "project" and the images under "image",
// each stored as qCompress output behind a table of records.
class UArchive
{
    Q_DECLARE_TR_FUNCTIONS(UArchive)

public:
    // Largest content a stored file may have; larger files are neither packed
    // nor unpacked.
    static constexpr quint32 MaxEntrySize = 256u * 1024u * 1024u;
    // A size as the user is told it: whole megabytes, rounded up.
    static constexpr qint64 megabytes(qint64 bytes) { return (bytes + (1 << 20) - 1) >> 20; }
    // Marks an extraction folder this program made, the only kind it removes.
    static const QLatin1String MarkerFileName;

    static UArchive *instance();

    UArchive();
    virtual ~UArchive();
    UArchive(const UArchive &) = delete;
    UArchive &operator=(const UArchive &) = delete;

    const QString &path() const { return m_sPath; }
    const UArchiveHeader &header() const { return m_header; }

    void setPath(const QString &fileName);
    // The archive a project saved under that name goes to: its extension,
    // or ".cpz" added when it has none, replaced by ".cpz".
    static QString archivePathFor(const QString &fileName);
    // The file name with its extension (text from the last "." of the name
    // itself) replaced by extension, or extension added when it has none.
    static QString withExtension(const QString &fileName, QLatin1String extension);
    QString addFile(const QString &localPath, const QString &folder = QString());
    // Writes the archive; pWritten, when given, follows the bytes written.
    bool write(UFileDigest *pWritten = nullptr);
    // Why the last write failed, for the user; empty after one that succeeded.
    const QString &errorString() const { return m_sError; }
    // Takes every listed file that cannot be read (or is too large to store)
    // off the list; their local paths.
    QStringList dropUnreadableFiles();
    bool removeProjectFile();
    void clear();
    static bool isArchiveFile(const QString &path);
    // Unpacks the archive and lists its files in place of those listed.
    bool read(const QString &path);
    // Unpacks the archive beside the extraction folder: what is listed, and
    // the files of the project on show, stay as they are until adoptUnpacked.
    bool unpack(const QString &path);
    // Puts what unpack unpacked in the extraction folder, in place of the
    // files there, and lists it; the archive becomes the path. Cannot fail:
    // files that cannot be moved are listed where they were unpacked.
    void adoptUnpacked();
    // Removes what unpack unpacked, if anything.
    void dropUnpacked();
    // After an unpack refused for it alone: the stored file that would unpack
    // larger than MaxEntrySize, and the size it announced; else empty.
    const UArchiveHeader::Oversized &oversized() const { return m_oversized; }
    // Whether the file at path is an archive whose table is sound and lists
    // a project file, told from the table alone, without unpacking anything.
    // pOversized, when given, gets what oversized() would after an unpack.
    static bool listsProjectFile(const QString &path, UArchiveHeader::Oversized *pOversized = nullptr);
    // As findLocalPath, among the files unpack unpacked.
    QString findUnpackedPath(const QString &text) const;
    QString findLocalPath(const QString &text) const;
    // Whether an image named by text from outside (the clipboard) may be
    // used: plain names and built-in images, resources, and local files
    // this archive already lists. Any other local file could be packed by
    // the next save without the user ever having chosen it.
    bool acceptsImageReference(const QString &text) const;
    // Whether an image named by a project file read from disk or received
    // may be used: built-in images, or a picture packed in the archive this
    // project came in. Any other name would have the next save pack a file
    // of this computer that the user never chose.
    bool acceptsProjectImage(const QString &text) const;
    // Where the picture a project names (one acceptsProjectImage takes) was
    // unpacked; empty for a built-in one.
    QString packedImagePath(const QString &text) const;
    // A bare name, a built-in image or a resource: nothing of the disk.
    static bool isBuiltInImage(const QString &text);
    bool fileUrl(QString &name) const;
    void dump() const;

    // The folder this process unpacks opened archives into, inside the
    // editor's own folder (UEditorFolder); empty when there is none.
    static QString extractFolderPath();

private:
    // Opens the archive at path and reads its table into header: false for
    // a file that is no archive, or whose table is not sound. pOversized as
    // for UArchiveHeader::readFrom.
    static bool openTable(const QString &path, QFile &archive, UArchiveHeader &header,
                          UArchiveHeader::Oversized *pOversized);
    static QString findIn(const UArchiveHeader &header, const QString &text);
    bool setAside(const QString &folder);
    // Waits for the removal of the previous content set aside.
    void finishRemoving();
    // Why writing the archive through the file failed, for the user.
    static QString failureText(const QSaveFile &file);
    // Writes the bytes whole: a write the system cuts short is followed by
    // the rest, so that the device holds the system's reason when it fails.
    static bool writeWhole(QFileDevice &file, const QByteArray &bytes);
    // Flushes what the file buffers, as writeWhole writes: a flush the
    // system cuts short is followed by the rest.
    static bool flushWhole(QFileDevice &file);
    bool writeStoredFiles(QFileDevice &archive, UFileDigest *pWritten);
    bool appendStoredFile(QFileDevice &archive, UFileDigest *pWritten, UArchiveHeaderRecord *pRecord, bool bRead,
                          const QByteArray &stored);
    static bool readSource(const QString &localPath, QByteArray &content);
    bool extractAll(QFile &archive, UArchiveHeader &header, const QString &folder);
    static bool prepareLocalPath(UArchiveHeaderRecord *pRecord, const QString &folder);
    static bool uncompress(const QByteArray &stored, QByteArray &content);

    static UArchive *s_pInstance;

    QString m_sPath;
    QString m_sError;
    UArchiveHeader m_header;
    // What unpack unpacked, the archive it came from and the folder it goes to.
    UArchiveHeader m_unpacked;
    QString m_sUnpackedPath;
    QString m_sUnpackedPlace;
    UArchiveHeader::Oversized m_oversized;
    std::future<bool> m_removing;
};
