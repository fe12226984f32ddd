/*
 * Reads and writes the table at the head of a project archive. The table is a four-byte
 * little-endian marker and a big-endian record count, then for each record a big-endian name
 * length in UTF-16 units, the name as little-endian UTF-16, and the big-endian offset and size of
 * the stored file. The header owns its records: it deletes them on remove, clear and destruction,
 * and points each one back at itself on append or takeRecords. readFrom parses the records, checks
 * where the stored files lie, then checks their announced lengths, and leaves the list empty on
 * any failure.
 */
#include "utility/UArchiveHeader.h"

#include "utility/UArchiveHeaderRecord.h"

#include <QIODevice>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <utility>

namespace {

// Written little-endian, unlike every other number in the table; endsEarly compares the file's
// first bytes against it.
const quint32 s_nMarker = 16;
// Where the first record begins, after the marker and the count; byteSize counts from here.
const qint64 s_nTableStart = 8;
// A record header without its name: length, offset and size.
const qint64 s_nRecordFixedBytes = 12;

// Big-endian; false when fewer than four bytes are left, and value is then left as it was.
bool readNumber(QIODevice &device, quint32 &value)
{
    uchar bytes[4];
    if (device.read(reinterpret_cast<char *>(bytes), 4) != 4)
        return false;
    value = qFromBigEndian<quint32>(bytes);
    return true;
}

void appendNumber(QByteArray &bytes, quint32 value)
{
    uchar raw[4];
    qToBigEndian(value, raw);
    bytes.append(reinterpret_cast<const char *>(raw), 4);
}

// Two bytes per character, little-endian; an odd trailing byte is dropped by the halving.
QString decodeName(const QByteArray &raw)
{
    QString name(raw.size() / 2, Qt::Uninitialized);
    for (int i = 0; i < name.size(); ++i)
        name[i] = QChar(qFromLittleEndian<quint16>(raw.constData() + 2 * i));
    return name;
}

void appendName(QByteArray &bytes, const QString &name)
{
    for (const QChar c : name) {
        uchar raw[2];
        qToLittleEndian(c.unicode(), raw);
        bytes.append(reinterpret_cast<const char *>(raw), 2);
    }
}

}

UArchiveHeader::UArchiveHeader() = default;

UArchiveHeader::~UArchiveHeader()
{
    clear();
}

void UArchiveHeader::append(UArchiveHeaderRecord *pRecord)
{
    pRecord->setHeader(this);
    m_records.append(pRecord);
}

void UArchiveHeader::remove(UArchiveHeaderRecord *pRecord)
{
    if (m_records.removeOne(pRecord))
        delete pRecord;
}

void UArchiveHeader::clear()
{
    qDeleteAll(m_records);
    m_records.clear();
}

// Leaves other empty, so each record is owned and later deleted by one header only.
void UArchiveHeader::takeRecords(UArchiveHeader &other)
{
    clear();
    m_records = std::exchange(other.m_records, {});
    for (UArchiveHeaderRecord *pRecord : std::as_const(m_records))
        pRecord->setHeader(this);
}

UArchiveHeaderRecord *UArchiveHeader::findByLocalPath(const QString &localPath) const
{
    for (UArchiveHeaderRecord *pRecord : m_records) {
        if (pRecord->localPath() == localPath)
            return pRecord;
    }
    return nullptr;
}

UArchiveHeaderRecord *UArchiveHeader::findByArchiveName(const QString &archiveName) const
{
    for (UArchiveHeaderRecord *pRecord : m_records) {
        if (pRecord->archiveName() == archiveName)
            return pRecord;
    }
    return nullptr;
}

// Used both for the blank table written ahead of the stored files and as the first offset a stored
// file may have.
qint64 UArchiveHeader::byteSize() const
{
    qint64 size = s_nTableStart;
    for (const UArchiveHeaderRecord *pRecord : m_records)
        size += pRecord->headerBytes();
    return size;
}

QByteArray UArchiveHeader::toBytes() const
{
    QByteArray bytes;
    bytes.reserve(byteSize());
    uchar marker[4];
    qToLittleEndian(s_nMarker, marker);
    bytes.append(reinterpret_cast<const char *>(marker), 4);
    appendNumber(bytes, quint32(m_records.size()));
    for (UArchiveHeaderRecord *pRecord : m_records) {
        // The length is refreshed from the name, so the count written always matches the
        // characters appended after it.
        pRecord->setNameLength(quint32(pRecord->archiveName().size()));
        appendNumber(bytes, pRecord->nameLength());
        appendName(bytes, pRecord->archiveName());
        appendNumber(bytes, pRecord->offset());
        appendNumber(bytes, pRecord->size());
    }
    return bytes;
}

// Each check runs only when the ones before it passed: storedRangesFit needs the whole table to
// know where data starts, and oversized is reported only for a table sound in every other way.
bool UArchiveHeader::readFrom(QIODevice &device, quint32 maxEntrySize, Oversized *pOversized)
{
    clear();
    if (pOversized)
        *pOversized = Oversized();
    quint32 count = 0;
    const bool bRead = device.seek(4) && readNumber(device, count) && readRecords(device, count)
                       && storedRangesFit(device.size()) && storedLengthsFit(device, maxEntrySize, pOversized);
    if (!bRead)
        clear();
    return bRead;
}

// Whether the device starts like an archive but was cut short: its head matches the marker as far
// as it goes, and either the table stops partway or some stored file reaches past the end. False
// for what is no archive, for a bad name and for a complete file.
bool UArchiveHeader::endsEarly(QIODevice &device)
{
    if (!device.seek(0))
        return false;
    QByteArray marker(4, '\0');
    qToLittleEndian<quint32>(s_nMarker, marker.data());
    const QByteArray head = device.read(4);
    if (head.isEmpty() || !marker.startsWith(head))
        return false;
    quint32 count = 0;
    if (head.size() < 4 || !readNumber(device, count))
        return true;
    qint64 end = 0;
    for (quint32 i = 0; i < count; ++i) {
        quint32 length = 0;
        if (!readNumber(device, length) || device.pos() + 2 * qint64(length) > device.size())
            return true;
        if (!UArchiveHeaderRecord::isValidArchiveName(decodeName(device.read(2 * qint64(length)))))
            return false;
        quint32 offset = 0;
        quint32 size = 0;
        if (!readNumber(device, offset) || !readNumber(device, size))
            return true;
        end = std::max(end, qint64(offset) + size);
    }
    return end > device.size();
}

bool UArchiveHeader::readRecords(QIODevice &device, quint32 count)
{
    // Every record takes at least its fixed part, so a forged count fails here
    // instead of making the loop run or allocate for it.
    if (s_nTableStart + qint64(count) * s_nRecordFixedBytes > device.size())
        return false;
    // With a count of 1000, a file under 8 + 12000 bytes was already refused above.
    for (quint32 i = 0; i < count; ++i) {
        if (!readRecord(device))
            return false;
    }
    return true;
}

bool UArchiveHeader::readRecord(QIODevice &device)
{
    quint32 length = 0;
    // The 8 reserves the offset and size that follow the name, so a name running to the end of the
    // file fails before it is read.
    if (!readNumber(device, length) || device.pos() + 2 * qint64(length) + 8 > device.size())
        return false;
    const QByteArray raw = device.read(2 * qint64(length));
    quint32 offset = 0;
    quint32 size = 0;
    if (raw.size() != 2 * qint64(length) || !readNumber(device, offset) || !readNumber(device, size))
        return false;
    const QString name = decodeName(raw);
    if (!UArchiveHeaderRecord::isValidArchiveName(name))
        return false;
    auto *pRecord = new UArchiveHeaderRecord(QString(), name);
    pRecord->setOffset(offset);
    pRecord->setSize(size);
    append(pRecord);
    return true;
}

// Empty files are left out of the overlap test, so they may share an offset. Sorted by start, each
// range must begin at or after the previous end: [40,60) then [60,90) passes, while [40,61) then
// [60,90) fails.
bool UArchiveHeader::storedRangesFit(qint64 fileSize) const
{
    const qint64 dataStart = byteSize();
    QList<std::pair<qint64, qint64>> ranges;
    for (const UArchiveHeaderRecord *pRecord : m_records) {
        const qint64 end = qint64(pRecord->offset()) + pRecord->size();
        if (pRecord->offset() < dataStart || end > fileSize)
            return false;
        if (pRecord->size() > 0)
            ranges.append({ pRecord->offset(), end });
    }
    std::sort(ranges.begin(), ranges.end());
    for (int i = 1; i < ranges.size(); ++i) {
        if (ranges.at(i).first < ranges.at(i - 1).second)
            return false;
    }
    return true;
}

bool UArchiveHeader::storedLengthsFit(QIODevice &device, quint32 maxEntrySize, Oversized *pOversized) const
{
    // A stored file is empty or begins with the big-endian length of its content.
    Oversized first;
    for (const UArchiveHeaderRecord *pRecord : m_records) {
        if (pRecord->size() == 0)
            continue;
        quint32 length = 0;
        // A size under 4 cannot hold the length prefix.
        if (pRecord->size() < 4 || !device.seek(pRecord->offset()) || !readNumber(device, length))
            return false;
        // Only the first oversized file is remembered, and the scan goes on, so a later damaged
        // entry still fails the whole table.
        if (length > maxEntrySize) {
            if (first.archiveName.isEmpty())
                first = Oversized{pRecord->archiveName(), length};
            continue;
        }
        // No packer stores more than its content can take compressed: a file
        // beyond that would be read whole only to be found damaged.
        if (pRecord->size() - 4 > compressBound(uLong(length)))
            return false;
    }
    // Told only of a table sound in every other way.
    if (pOversized)
        *pOversized = first;
    // True only when no stored file announced more than maxEntrySize.
    return first.archiveName.isEmpty();
}
