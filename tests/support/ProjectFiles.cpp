/*
 * Converts project text to and from the editor's file bytes, UTF-16 big-endian behind a two-byte
 * mark, and reads or writes it inside archives. pack() goes through UArchive with files written to
 * a temporary folder, while packLarge() builds the archive header and a zlib stream itself so that
 * huge projects never sit in memory. Regular expressions cut one control's block out of project
 * text and replace its own id; controlsIn() walks a tree of composites.
 */
#include "support/ProjectFiles.h"

#include "model/CComposite.h"
#include "model/CControl.h"
#include "support/TestSupport.h"
#include "utility/UArchive.h"
#include "utility/UArchiveHeader.h"
#include "utility/UArchiveHeaderRecord.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtEndian>

#include <zlib.h>

namespace {

// A child of kind "Control" is collected and not descended into; any other child is searched, and
// anything that is not a composite ends the walk.
void collectControls(const CControl *pElement, QList<CControl *> &controls)
{
    const auto *pComposite = qobject_cast<const CComposite *>(pElement);
    if (!pComposite)
        return;
    for (CControl *pChild : pComposite->children()) {
        if (pChild && pChild->kind() == QLatin1String("Control"))
            controls << pChild;
        else
            collectControls(pChild, controls);
    }
}

} // namespace

namespace ProjectFiles {

QString decoded(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf16BE);
    // The first two bytes are always dropped as the mark: FE FF 00 41 gives "A".
    return decoder(bytes.mid(2));
}

QByteArray encoded(const QString &text)
{
    // Written in place: a project file of tens of megabytes is not copied again.
    QByteArray bytes(2 + 2 * text.size(), Qt::Uninitialized);
    bytes[0] = '\xFE';
    bytes[1] = '\xFF';
    // n code units fill the 2n bytes after the mark; "A" gives FE FF 00 41.
    qToBigEndian<char16_t>(text.utf16(), text.size(), bytes.data() + 2);
    return bytes;
}

QString projectIn(const QString &archivePath)
{
    UArchive unpacked;
    if (!unpacked.unpack(archivePath))
        return QString();
    const QString text = decoded(TestSupport::readAll(unpacked.findUnpackedPath(QStringLiteral("/show.cpf"))));
    // The unpacked files are dropped once the text is read.
    unpacked.dropUnpacked();
    return text;
}

bool pack(const QString &archivePath, const QString &project, const QString &imageName, const QByteArray &image)
{
    // The folder and its files are removed at return, after write() has run.
    QTemporaryDir sources;
    const QString projectFile = sources.filePath(QStringLiteral("show.cpf"));
    if (!QDir().mkpath(QFileInfo(archivePath).path()) || !TestSupport::writeAll(projectFile, encoded(project)))
        return false;
    UArchive archive;
    archive.setPath(archivePath);
    archive.addFile(projectFile);
    if (!imageName.isEmpty()) {
        const QString imageFile = sources.filePath(imageName);
        if (!TestSupport::writeAll(imageFile, image))
            return false;
        archive.addFile(imageFile, QStringLiteral("image"));
    }
    return archive.write();
}

bool packLarge(const QString &archivePath, const QString &project, qint64 size)
{
    // -1 without "</VMD>", which the check below turns into failure.
    const qsizetype end = project.lastIndexOf(QLatin1String("</VMD>"));
    const QByteArray head = encoded(project.left(end));
    // "</VMD>\n" without the mark: 7 characters, 14 bytes.
    const QByteArray tail = encoded(QStringLiteral("</VMD>\n")).mid(2);
    // For size 1000, a 100-character head (202 bytes with the mark) and the 14-byte tail leave 784
    // bytes, 392 spaces; odd padding cannot be whole UTF-16 spaces, and the size must fit the
    // 4-byte prefix.
    const qint64 padding = size - head.size() - tail.size();
    if (end < 0 || padding < 0 || padding % 2 != 0 || size > qint64(0xFFFFFFFFu))
        return false;
    // The stored entry is the uncompressed size as 4 big-endian bytes, then the zlib stream at
    // level 1.
    QByteArray stored(4, '\0');
    qToBigEndian(quint32(size), stored.data());
    z_stream stream {};
    if (deflateInit(&stream, 1) != Z_OK)
        return false;
    // 2^19 spaces, 1 MiB of bytes per piece, compressed through a 64 KiB output buffer.
    const QByteArray spaces = encoded(QString(1 << 19, QLatin1Char(' '))).mid(2);
    QByteArray out(1 << 16, Qt::Uninitialized);
    bool deflated = true;
    const auto feed = [&](const QByteArray &bytes, int flush) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
        stream.avail_in = uInt(bytes.size());
        // A full output buffer means deflate may have more to give, so it loops until some room is
        // left; a stream error stops every later feed.
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out.data());
            stream.avail_out = uInt(out.size());
            if (deflate(&stream, flush) == Z_STREAM_ERROR)
                deflated = false;
            stored.append(out.constData(), out.size() - qsizetype(stream.avail_out));
        } while (deflated && stream.avail_out == 0);
    };
    feed(head, Z_NO_FLUSH);
    // Whole 1 MiB pieces, then the remainder: 784 bytes of padding is one piece of 784.
    for (qint64 left = padding; deflated && left > 0; left -= spaces.size())
        feed(left >= spaces.size() ? spaces : spaces.left(qsizetype(left)), Z_NO_FLUSH);
    feed(tail, Z_FINISH);
    deflateEnd(&stream);
    if (!deflated)
        return false;
    // One record whose data starts right after the header and spans the prefix and stream.
    UArchiveHeader header;
    auto *pRecord = new UArchiveHeaderRecord(QStringLiteral("/show.cpf"), QStringLiteral("/show.cpf"));
    header.append(pRecord);
    pRecord->setOffset(quint32(header.byteSize()));
    pRecord->setSize(quint32(stored.size()));
    return QDir().mkpath(QFileInfo(archivePath).path())
           && TestSupport::writeAll(archivePath, header.toBytes() + stored);
}

QRegularExpressionMatch controlBlock(const QString &project, const QString &name)
{
    // The name is escaped so its characters match literally; the lazy match ends at the first
    // "</Control>" after the start tag, and hasMatch() is false when no such control exists.
    const QRegularExpression block(
        QStringLiteral("<Control name=\"%1\".*?</Control>").arg(QRegularExpression::escape(name)),
        QRegularExpression::DotMatchesEverythingOption);
    return block.match(project);
}

QString withOwnId(const QString &block, qint32 id)
{
    // The id is written unsigned: -1 becomes "4294967295".
    return withOwnId(block, QString::number(quint32(id)));
}

QString withOwnId(const QString &block, const QString &idText)
{
    // Matches from the block's start only the first <id> reached before any "<Property", so an id
    // inside a widget's property is left as it is.
    static const QRegularExpression ownId(QStringLiteral("^(<Control [^>]*>(?:(?!<Property).)*?)<id>[^<]*</id>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    if (!block.contains(ownId))
        return QString();
    // Group 1 keeps everything before the id; the block is copied because replace() changes its
    // string.
    return QString(block).replace(ownId, QStringLiteral("\\1<id>%1</id>").arg(idText));
}

QList<CControl *> controlsIn(const CControl *pElement)
{
    QList<CControl *> controls;
    collectControls(pElement, controls);
    return controls;
}

} // namespace ProjectFiles
