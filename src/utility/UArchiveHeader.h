#pragma once

#include <QList>
#include <QString>

class QIODevice;
class UArchiveHeaderRecord;

// The table at the start of a project archive: one record per stored file, in
// the order the files follow the table. Owns its records.
class UArchiveHeader
{
public:
    UArchiveHeader();
    virtual ~UArchiveHeader();
    UArchiveHeader(const UArchiveHeader &) = delete;
    UArchiveHeader &operator=(const UArchiveHeader &) = delete;

    const QList<UArchiveHeaderRecord *> &records() const { return m_records; }
    bool isEmpty() const { return m_records.isEmpty(); }
    void append(UArchiveHeaderRecord *pRecord);
    // Takes the record out of the table and deletes it.
    void remove(UArchiveHeaderRecord *pRecord);
    void clear();
    // Moves every record of the other header to this one, replacing its own.
    void takeRecords(UArchiveHeader &other);

    const QString &extractFolder() const { return m_sExtractFolder; }
    void setExtractFolder(const QString &folder) { m_sExtractFolder = folder; }

    UArchiveHeaderRecord *findByLocalPath(const QString &localPath) const;
    UArchiveHeaderRecord *findByArchiveName(const QString &archiveName) const;

    // Bytes the table takes: marker, count and every record header.
    qint64 byteSize() const;
    // The table as it is written at the start of the archive.
    QByteArray toBytes() const;
    // Reads and checks the table of an archive file: every record must be a
    // valid name whose stored bytes lie behind the table and inside the file,
    // without overlapping another, announce at most maxEntrySize bytes, and
    // take no more than those bytes take compressed.
    // On any fault the header is left empty and false is returned. When the
    // table is sound and only some stored file announces more, pOversized,
    // when given, gets the first such file's name and announced size.
    struct Oversized
    {
        QString archiveName;
        quint32 length = 0;
    };
    bool readFrom(QIODevice &device, quint32 maxEntrySize, Oversized *pOversized = nullptr);
    // Whether the device holds the start of an archive that ends too soon, as
    // a transfer cut short leaves it: the marker, then a table sound as far as
    // it goes, yet the table or a stored file it lists reaches past the end.
    // A whole archive, sound or not, and bytes of anything else are not.
    static bool endsEarly(QIODevice &device);

private:
    bool readRecords(QIODevice &device, quint32 count);
    bool readRecord(QIODevice &device);
    bool storedRangesFit(qint64 fileSize) const;
    bool storedLengthsFit(QIODevice &device, quint32 maxEntrySize, Oversized *pOversized) const;

    QList<UArchiveHeaderRecord *> m_records;
    QString m_sExtractFolder;
};
