/*
 * Tests the project archive: its layout on disk, reading and writing it, where its files unpack,
 * and how malformed input is refused. The layout is a marker, a big-endian count, then one record
 * per file with a UTF-16LE name, offset and size, then each file's qCompress output. The helpers
 * in the anonymous namespace build archive bytes by hand and parse written ones on their own, so
 * each direction is checked without relying on the other. init gives each test a fresh temporary
 * folder and points the archive setting at its out folder, so unpacking happens under out/Archive,
 * and cleanup removes the whole tree. FailingDigest lets a test make the disk refuse writes from a
 * chosen write onward.
 */
#include "support/FileSizeLimit.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "utility/UArchive.h"
#include "utility/UArchiveHeader.h"
#include "utility/UArchiveHeaderRecord.h"
#include "utility/UFileDigest.h"

#include <QBuffer>
#include <QDirIterator>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <memory>

using TestSupport::readAll;

namespace {

QByteArray be32(quint32 value)
{
    // Four bytes, most significant first, the form the archive uses for every count, length,
    // offset and size.
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray utf16le(const QString &text)
{
    // Each QChar becomes one UTF-16 code unit, low byte first, so a name of n characters takes 2n
    // bytes.
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// One record header exactly as laid out in an archive.
QByteArray recordBytes(const QString &name, quint32 offset, quint32 size)
{
    // The length field counts characters, not bytes, so a record for an n-character name takes 4 +
    // 2n + 8 bytes.
    return be32(quint32(name.size())) + utf16le(name) + be32(offset) + be32(size);
}

// Every archive built or written in these tests begins with these four bytes.
const QByteArray s_marker = QByteArray::fromHex("10000000");

struct Entry
{
    QString name;
    QByteArray stored;
};

// Marker, count, record headers, then the stored files back to back.
QByteArray buildArchive(const QList<Entry> &entries)
{
    // The data starts after the 8 bytes of marker and count plus 2 × name length + 12 bytes per
    // record. For a single /a.cpf that is 8 + 2 × 6 + 12 = 32.
    qint64 offset = 8;
    for (const Entry &entry : entries)
        offset += 2 * entry.name.size() + 12;
    QByteArray table = s_marker + be32(quint32(entries.size()));
    QByteArray data;
    for (const Entry &entry : entries) {
        // Each file's offset is the data start plus what the earlier files took, so files lie back
        // to back in list order.
        table += recordBytes(entry.name, quint32(offset + data.size()), quint32(entry.stored.size()));
        data += entry.stored;
    }
    return table + data;
}

QByteArray noise(int size, quint32 seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        // A linear congruential step. The top byte of the state gives bytes that repeat for a
        // given seed and compress poorly.
        seed = seed * 1664525u + 1013904223u;
        bytes[i] = char(seed >> 24);
    }
    return bytes;
}

QByteArray withLength(QByteArray stored, quint32 length)
{
    // In qCompress output the first four bytes hold the uncompressed length, big-endian.
    // Overwriting them announces a false length while leaving the stream intact.
    qToBigEndian(length, stored.data());
    return stored;
}

struct ParsedRecord
{
    QString name;
    quint32 offset;
    quint32 size;
};

// Independent reading of the documented layout, to check what write produced.
QList<ParsedRecord> parseTable(const QByteArray &bytes)
{
    QList<ParsedRecord> records;
    // Assumes well-formed bytes; it is only used on archives that write has just produced.
    const quint32 count = qFromBigEndian<quint32>(bytes.constData() + 4);
    qint64 pos = 8;
    for (quint32 i = 0; i < count; ++i) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + pos);
        QString name;
        for (quint32 c = 0; c < length; ++c)
            name += QChar(qFromLittleEndian<quint16>(bytes.constData() + pos + 4 + 2 * c));
        // Skips the length field and 2 bytes per character to reach the offset and size fields.
        pos += 4 + 2 * length;
        records.append({ name, qFromBigEndian<quint32>(bytes.constData() + pos),
                         qFromBigEndian<quint32>(bytes.constData() + pos + 4) });
        pos += 8;
    }
    return records;
}

QStringList archiveNames(const UArchive &archive)
{
    QStringList names;
    // The archive names in record order, the form most tests compare against.
    for (const UArchiveHeaderRecord *pRecord : archive.header().records())
        names << pRecord->archiveName();
    return names;
}

// Follows an archive's writes as a digest does; once told of its
// `writes`-th, the file cannot grow past `limit` bytes: the writes after
// it fail as on a disk that fails or fills up there.
class FailingDigest : public UFileDigest
{
public:
    FailingDigest(int writes, rlim_t limit)
        : m_nWrites(writes)
        , m_limit(limit)
    {
    }

    void write(qint64 pos, const QByteArray &bytes) override
    {
        // The real digest sees each write first; the countdown then decides whether the limit
        // starts after this one.
        UFileDigest::write(pos, bytes);
        // Only the writes-th call installs the limit, once, so the file grows freely until then.
        if (--m_nWrites == 0)
            m_pLimit = std::make_unique<FileSizeLimit>(m_limit);
    }

    // True only when the limit object exists and reports it took effect. A run where no limit
    // could be set therefore fails the check rather than passing unnoticed.
    bool isLimited() const { return m_pLimit && m_pLimit->m_bSet; }

private:
    int m_nWrites;
    rlim_t m_limit;
    // Owning the limit object ties it to the digest's lifetime, which the test scopes to a single
    // write.
    std::unique_ptr<FileSizeLimit> m_pLimit;
};

void setArchiveSetting(const QString &value)
{
    // Writes the archive folder setting. sync makes it visible to the next UArchive call in this
    // process.
    QSettings settings(QStringLiteral("Harlo"), QStringLiteral("Velmora Viviza builder 3.0"));
    settings.setValue(QStringLiteral("Path/Archive"), value);
    settings.sync();
}

}

class TestUArchive : public QObject
{
    Q_OBJECT

private:
    // Every path a test uses sits under this run's temporary folder.
    QString work(const QString &relative) const { return m_pDir->path() + QLatin1Char('/') + relative; }
    // The folder the settings name, shared by every editor of the user.
    QString sharedFolder() const { return work(QStringLiteral("out/Archive")); }
    // This process's own folder inside it, made when first asked for.
    QString extractFolder() const { return UArchive::extractFolderPath(); }
    QString relative(const QString &path) const { return QDir(m_pDir->path()).relativeFilePath(path); }
    // The shared folder of an extraction folder: it lies in the editor's own folder there.
    static QString sharedOf(const QString &extractFolder)
    {
        return QFileInfo(QFileInfo(extractFolder).path()).path();
    }

    QString makeFile(const QString &relative, const QByteArray &bytes) const
    {
        const QString path = work(relative);
        QDir().mkpath(QFileInfo(path).path());
        // qFatal stops the run, since every check after a missing fixture would be meaningless.
        if (!TestSupport::writeAll(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Every file under the work folder but those inside the extraction folder.
    QStringList filesOutsideExtraction() const
    {
        QStringList files;
        QDirIterator it(m_pDir->path(), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // A prefix compare, so the shared folder and any folder whose name starts with it,
            // such as out/Archive-2, are left out.
            if (!path.startsWith(sharedFolder()))
                files << path;
        }
        files.sort();
        return files;
    }

    // Made in init and deleted in cleanup, once per test function.
    QTemporaryDir *m_pDir = nullptr;

private slots:
    void init()
    {
        // A fresh temporary folder per test keeps archives and extraction folders from one test
        // out of the next.
        m_pDir = new QTemporaryDir;
        QVERIFY(m_pDir->isValid());
        // Points unpacking at work/out before each test, so sharedFolder() is out/Archive.
        setArchiveSetting(work(QStringLiteral("out")));
    }

    void cleanup()
    {
        // Deleting the QTemporaryDir removes the tree it created.
        delete m_pDir;
        m_pDir = nullptr;
    }

    void instanceIsSharedUntilDeleted()
    {
        // instance() returns the same object until it is deleted. The next call builds a new one
        // with an empty header, so the file added before is gone.
        UArchive *pFirst = UArchive::instance();
        QCOMPARE(UArchive::instance(), pFirst);
        pFirst->addFile(QStringLiteral("/tmp/a.png"), QStringLiteral("image"));
        delete pFirst;
        UArchive *pSecond = UArchive::instance();
        QVERIFY(pSecond->header().isEmpty());
        delete pSecond;
    }

    void roundTrip()
    {
        const QByteArray project = QByteArray::fromHex("feff003c") + noise(3000, 1);
        const QByteArray design = QByteArray("<?xml version=\"1.0\"?>\n<VMD>\n").repeated(200);
        const QByteArray picture = noise(5000, 2);
        const QString projectPath = makeFile(QStringLiteral("save/Lobby.cpf"), project);
        const QString designPath = makeFile(QStringLiteral("designs/Lobby.vmp"), design);
        const QString picturePath = makeFile(QStringLiteral("pics/panel.png"), picture);
        // An empty file, a file URL and a Qt resource path are listed along with plain paths; the
        // resource is packed with the content read through Qt's resource system.
        const QString emptyPath = makeFile(QStringLiteral("pics/blank.png"), QByteArray());
        const QString iconUrl = QUrl::fromLocalFile(makeFile(QStringLiteral("pics/icon.png"), "icon")).toString();
        const QString builtIn = QStringLiteral("qrc:/data/Velmora/Devices.txt");

        UArchive archive;
        archive.setPath(projectPath);
        // setPath swaps the project extension for .cpz.
        QCOMPARE(archive.path(), work(QStringLiteral("save/Lobby.cpz")));
        // addFile hands the given path back unchanged. With no folder the file goes to the archive
        // root.
        QCOMPARE(archive.addFile(projectPath), projectPath);
        QCOMPARE(archive.addFile(designPath, QStringLiteral("project")), designPath);
        QCOMPARE(archive.addFile(picturePath, QStringLiteral("image")), picturePath);
        QCOMPARE(archive.addFile(emptyPath, QStringLiteral("image")), emptyPath);
        QCOMPARE(archive.addFile(iconUrl, QStringLiteral("image")), iconUrl);
        QCOMPARE(archive.addFile(builtIn, QStringLiteral("image")), builtIn);
        QVERIFY(archive.write());
        // removeProjectFile deletes the .cpf beside the archive path, here projectPath itself.
        QVERIFY(archive.removeProjectFile());
        QVERIFY(!QFile::exists(projectPath));
        // clear empties the header, while the written archive stays on disk.
        archive.clear();
        QVERIFY(archive.header().isEmpty());

        // The file follows the documented layout, each file stored as qCompress output.
        const QByteArray bytes = readAll(work(QStringLiteral("save/Lobby.cpz")));
        QCOMPARE(bytes.left(4), s_marker);
        const QList<ParsedRecord> table = parseTable(bytes);
        const QStringList expectedNames = { "/Lobby.cpf", "/project/Lobby.vmp", "/image/panel.png",
                                            "/image/blank.png", "/image/icon.png", "/image/Devices.txt" };
        const QList<QByteArray> contents = { project, design, picture, QByteArray(), "icon",
                                             readAll(QStringLiteral(":/data/Velmora/Devices.txt")) };
        QCOMPARE(table.size(), expectedNames.size());
        qint64 expectedOffset = 8;
        // The table takes 8 plus 2n + 12 per name. Names of 10, 18, 16, 16, 15 and 18 characters
        // give 8 + 258 = 266, where the first file starts.
        for (const QString &name : expectedNames)
            expectedOffset += 2 * name.size() + 12;
        for (int i = 0; i < table.size(); ++i) {
            QCOMPARE(table.at(i).name, expectedNames.at(i));
            QCOMPARE(qint64(table.at(i).offset), expectedOffset);
            // Each stored file must equal qCompress of its content, byte for byte.
            QCOMPARE(bytes.mid(table.at(i).offset, table.at(i).size), qCompress(contents.at(i)));
            expectedOffset += table.at(i).size;
        }
        // Nothing may follow the last file.
        QCOMPARE(qint64(bytes.size()), expectedOffset);

        UArchive reader;
        // read unpacks every file into the extraction folder under its archive name.
        QVERIFY(reader.read(work(QStringLiteral("save/Lobby.cpz"))));
        QCOMPARE(reader.path(), work(QStringLiteral("save/Lobby.cpz")));
        QCOMPARE(archiveNames(reader), expectedNames);
        for (int i = 0; i < expectedNames.size(); ++i)
            QCOMPARE(readAll(extractFolder() + expectedNames.at(i)), contents.at(i));
        // The empty file is still created, and as a file.
        QVERIFY(QFileInfo(extractFolder() + QStringLiteral("/image/blank.png")).isFile());
        // findLocalPath matches the end of an archive name and returns the unpacked path, or an
        // empty string when nothing matches.
        QCOMPARE(reader.findLocalPath(QStringLiteral(".cpf")), extractFolder() + QStringLiteral("/Lobby.cpf"));
        QCOMPARE(reader.findLocalPath(QStringLiteral(".vmp")), extractFolder() + QStringLiteral("/project/Lobby.vmp"));
        QCOMPARE(reader.findLocalPath(QStringLiteral(".xyz")), QString());
    }

    void fileUrl_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("extracted");
        // The part after the last slash is matched against the archive's file names, whatever
        // folder, drive or URL scheme comes before it. Text with no slash, or ending in one,
        // resolves to nothing.
        QTest::newRow("stored path") << "/home/someone/pics/panel.png" << true << "/image/panel.png";
        QTest::newRow("other folder, same name") << "C:/Users/someone/panel.png" << true << "/image/panel.png";
        QTest::newRow("file url") << "file:///elsewhere/logo.png" << true << "/image/logo.png";
        QTest::newRow("unknown name") << "/pics/other.png" << false << QString();
        QTest::newRow("no slash") << "panel.png" << false << QString();
        QTest::newRow("folder only") << "/pics/" << false << QString();
    }

    void fileUrl()
    {
        QFETCH(QString, name);
        QFETCH(bool, found);
        QFETCH(QString, extracted);
        const QString archivePath = makeFile(QStringLiteral("a.cpz"), buildArchive({
            { "/Lobby.cpf", qCompress("<VMD/>") },
            { "/image/panel.png", qCompress("png") },
            { "/image/logo.png", qCompress("logo") } }));

        UArchive archive;
        QString unread = name;
        // Before any read there is nothing to resolve, so fileUrl answers false and leaves the
        // text alone.
        QVERIFY(!archive.fileUrl(unread));
        QVERIFY(archive.read(archivePath));
        QString resolved = name;
        QCOMPARE(archive.fileUrl(resolved), found);
        // On success the text becomes a file URL to the unpacked copy; on failure it stays as
        // given.
        QCOMPARE(resolved, found ? QUrl::fromLocalFile(extractFolder() + extracted).toString() : name);
        if (found)
            QVERIFY(QFileInfo::exists(QUrl(resolved).toLocalFile()));
    }

    void handBuiltArchiveOpens()
    {
        // Forms beyond what write produces: a zero length prefix, no stored bytes at all, and
        // compression level 9.
        const QByteArray bytes = buildArchive({
            { "/P.cpf", qCompress(QByteArray("<VMD>\n</VMD>\n")) },
            { "/project/D.vmp", qCompress(QByteArray("design").repeated(1000)) },
            { "/image/empty.png", QByteArray::fromHex("00000000") },
            { "/image/skipped.png", QByteArray() },
            { "/image/i.png", qCompress(noise(777, 3), 9) } });
        UArchive archive;
        QVERIFY(archive.read(makeFile(QStringLiteral("hand.cpz"), bytes)));
        QCOMPARE(readAll(extractFolder() + "/P.cpf"), QByteArray("<VMD>\n</VMD>\n"));
        QCOMPARE(readAll(extractFolder() + "/project/D.vmp"), QByteArray("design").repeated(1000));
        QCOMPARE(readAll(extractFolder() + "/image/i.png"), noise(777, 3));
        // Both empty forms unpack to a zero-size file.
        for (const char *empty : { "/image/empty.png", "/image/skipped.png" }) {
            QVERIFY(QFileInfo(extractFolder() + empty).isFile());
            QCOMPARE(QFileInfo(extractFolder() + empty).size(), 0);
        }
        const QList<UArchiveHeaderRecord *> &records = archive.header().records();
        QCOMPARE(records.size(), 5);
        // nameLength counts the 14 characters of /project/D.vmp.
        QCOMPARE(records.at(1)->nameLength(), 14u);
        QCOMPARE(records.at(1)->localPath(), extractFolder() + "/project/D.vmp");
        // Each record points back to the header that holds it.
        QCOMPARE(records.at(0)->header(), &archive.header());
    }

    void duplicateNamesUnpackTheLast()
    {
        // Older packers stored two files of the same name from different folders.
        const QString archivePath = makeFile(QStringLiteral("dup.cpz"), buildArchive({
            { "/image/a.png", qCompress(noise(200000, 10)) },
            { "/image/a.png", qCompress("second") } }));
        UArchive archive;
        QVERIFY(archive.read(archivePath));
        // Files unpack in table order, so the second file of the name overwrites the large first
        // one, while both records stay listed.
        QCOMPARE(readAll(extractFolder() + "/image/a.png"), QByteArray("second"));
        QCOMPARE(archive.header().records().size(), 2);
    }

    void emptyArchive()
    {
        UArchive writer;
        writer.setPath(work(QStringLiteral("empty.cpf")));
        // An archive with no files is the marker and a count of 0, eight bytes in all.
        QVERIFY(writer.write());
        const QByteArray bytes = readAll(work(QStringLiteral("empty.cpz")));
        QCOMPARE(bytes, QByteArray::fromHex("1000000000000000"));

        UArchive reader;
        QVERIFY(reader.read(work(QStringLiteral("empty.cpz"))));
        QVERIFY(reader.header().isEmpty());
        // Reading it still creates the extraction folder.
        QVERIFY(QFileInfo(extractFolder()).isDir());
        QCOMPARE(reader.findLocalPath(QStringLiteral(".cpf")), QString());
    }

    void addFile_data()
    {
        // Each entry is "path|folder"; every call must hand the path back unchanged.
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("names");
        // The archive name is the folder, if any, plus the file name; an empty folder means the
        // root.
        QTest::newRow("three forms") << QStringList { "/a/Lobby.cpf|", "/b/Lobby.vmp|project", "/c/p.png|image" }
                                     << QStringList { "/Lobby.cpf", "/project/Lobby.vmp", "/image/p.png" };
        // A local path is listed once, whatever folder a later call names.
        QTest::newRow("duplicate local path") << QStringList { "/a/p.png|image", "/a/p.png|image", "/a/p.png|" }
                                              << QStringList { "/image/p.png" };
        // Refused paths are dropped without a trace, but addFile still returns them unchanged.
        QTest::newRow("parent reference refused") << QStringList { "/a/../p.png|image", "../p.png|" }
                                                  << QStringList {};
        QTest::newRow("empty refused") << QStringList { "|image", "|" } << QStringList {};
        // The same archive name twice keeps the first. In different archive folders all three are
        // kept.
        QTest::newRow("same name in two source folders")
            << QStringList { "/a/p.png|image", "/b/p.png|image" } << QStringList { "/image/p.png" };
        QTest::newRow("same name in two archive folders")
            << QStringList { "/a/p.png|", "/b/p.png|image", "/c/p.png|project" }
            << QStringList { "/p.png", "/image/p.png", "/project/p.png" };
        QTest::newRow("path without slash") << QStringList { "Lobby.cpf|", "p.png|image" }
                                            << QStringList { "/Lobby.cpf", "/image/p.png" };
        QTest::newRow("unknown folder refused") << QStringList { "/a/p.png|other", "/a/q.png|image/sub" }
                                                << QStringList {};
        QTest::newRow("names the reader refuses") << QStringList { "C:\\pics\\p.png|image", "/a/c:d.png|image", "/a/|" }
                                                  << QStringList {};
    }

    void addFile()
    {
        QFETCH(QStringList, calls);
        QFETCH(QStringList, names);
        UArchive archive;
        for (const QString &call : calls) {
            // Text before the bar is the path. Text after it is the folder, which may be empty.
            const QString path = call.section(QLatin1Char('|'), 0, 0);
            QCOMPARE(archive.addFile(path, call.section(QLatin1Char('|'), 1)), path);
        }
        QCOMPARE(archiveNames(archive), names);
    }

    // Pictures named by text from the clipboard: what a save could pack
    // must be a file the archive already lists.
    void acceptsImageReference_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // Empty text, built-in names and images, resources and files the archive lists, as path or
        // URL, are accepted. A listed file reached through .. is refused, as are relative paths,
        // remote URLs, Windows paths and unlisted files.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("built-in name") << "mute_on" << true;
        QTest::newRow("built-in image") << "../images/skins/Light/mute_off.png" << true;
        QTest::newRow("resource") << ":/images/Paste.png" << true;
        QTest::newRow("resource url") << "qrc:/images/Paste.png" << true;
        QTest::newRow("listed file") << "/a/p.png" << true;
        QTest::newRow("listed file as url") << "file:///a/p.png" << true;
        QTest::newRow("unlisted absolute file") << "/etc/passwd" << false;
        QTest::newRow("unlisted file url") << "file:///home/u/secret.png" << false;
        QTest::newRow("listed file reached through ..") << "/b/../a/p.png" << false;
        QTest::newRow("climbing out of the built-in images") << "../images/../../secret.png" << false;
        QTest::newRow("parent folder") << "../secret.png" << false;
        QTest::newRow("resource with ..") << ":/../x.png" << false;
        QTest::newRow("file of the working folder") << "secret.png" << false;
        QTest::newRow("relative folder") << "pics/p.png" << false;
        QTest::newRow("remote") << "http://example.com/p.png" << false;
        QTest::newRow("windows path") << "C:\\pics\\p.png" << false;
    }

    void acceptsImageReference()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        UArchive archive;
        // The one listed file the listed-file rows refer to.
        archive.addFile(QStringLiteral("/a/p.png"), QStringLiteral("image"));
        QCOMPARE(archive.acceptsImageReference(text), accepted);
    }

    void sameNameInTwoFoldersRoundTrip()
    {
        UArchive archive;
        archive.setPath(work(QStringLiteral("two.cpz")));
        // Three files of one name in three archive folders must unpack to three paths without
        // overwriting each other.
        archive.addFile(makeFile(QStringLiteral("a/Lobby.xml"), "top"));
        archive.addFile(makeFile(QStringLiteral("b/Lobby.xml"), "design"), QStringLiteral("project"));
        archive.addFile(makeFile(QStringLiteral("c/Lobby.xml"), "picture"), QStringLiteral("image"));
        QVERIFY(archive.write());
        UArchive reader;
        QVERIFY(reader.read(archive.path()));
        QCOMPARE(readAll(extractFolder() + "/Lobby.xml"), QByteArray("top"));
        QCOMPARE(readAll(extractFolder() + "/project/Lobby.xml"), QByteArray("design"));
        QCOMPARE(readAll(extractFolder() + "/image/Lobby.xml"), QByteArray("picture"));
    }

    void findLocalPathMatchesSuffix()
    {
        // A dotted extraction folder puts ".cpf" and ".vmp" inside every path.
        setArchiveSetting(work(QStringLiteral("old.cpf.vmp")));
        const QString archivePath = makeFile(QStringLiteral("a.cpz"), buildArchive({
            { "/notes.cpf.txt", qCompress("n") },
            { "/Lobby.cpf", qCompress("p") },
            { "/project/Lobby.vmp", qCompress("d") } }));
        UArchive archive;
        QVERIFY(archive.read(archivePath));
        const QString folder = UArchive::extractFolderPath();
        // The dotted setting shows in the extraction folder path.
        QVERIFY(folder.startsWith(work(QStringLiteral("old.cpf.vmp/Archive/"))));
        // The match runs against the end of the archive name, not the full path. The dotted folder
        // therefore matches nothing, and notes.cpf.txt, which only contains .cpf, is passed over.
        QCOMPARE(archive.findLocalPath(QStringLiteral(".cpf")), folder + "/Lobby.cpf");
        QCOMPARE(archive.findLocalPath(QStringLiteral(".vmp")), folder + "/project/Lobby.vmp");
    }

    void setPath_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("path");
        // Only the text after the last dot of the file name is replaced, or .cpz is appended when
        // there is none. Dots in folders are left alone.
        QTest::newRow("project file") << "/p/Lobby.cpf" << "/p/Lobby.cpz";
        QTest::newRow("archive kept") << "/p/Lobby.cpz" << "/p/Lobby.cpz";
        QTest::newRow("last dot only") << "/p/Lobby.v2.cpf" << "/p/Lobby.v2.cpz";
        QTest::newRow("no extension") << "/p/Lobby" << "/p/Lobby.cpz";
        QTest::newRow("dotted folder") << "/p/v1.2/Lobby" << "/p/v1.2/Lobby.cpz";
        QTest::newRow("dotted folder with extension") << "/p/v1.2/Lobby.cpf" << "/p/v1.2/Lobby.cpz";
        QTest::newRow("bare name") << "Lobby" << "Lobby.cpz";
        QTest::newRow("bare name with extension") << "Lobby.cpf" << "Lobby.cpz";
    }

    void setPath()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, path);
        UArchive archive;
        archive.setPath(fileName);
        QCOMPARE(archive.path(), path);
    }

    void removeProjectFileDeletesOnlyItsTwin()
    {
        // Only the .cpf beside the archive path is removed. A file named after the dotted folder,
        // a .bak copy and another project stay.
        const QString twin = makeFile(QStringLiteral("v1.2/Lobby.cpf"), "p");
        const QStringList others = { makeFile(QStringLiteral("v1.cpf"), "x"),
                                     makeFile(QStringLiteral("v1.2/Lobby.cpf.bak"), "x"),
                                     makeFile(QStringLiteral("v1.2/Other.cpf"), "x") };
        UArchive archive;
        // With no path set there is nothing to remove, so it answers false.
        QVERIFY(!archive.removeProjectFile());
        archive.setPath(work(QStringLiteral("v1.2/Lobby")));
        QVERIFY(archive.removeProjectFile());
        QVERIFY(!QFile::exists(twin));
        for (const QString &other : others)
            QVERIFY2(QFile::exists(other), qPrintable(other));
        // The second call finds the file already gone and answers false.
        QVERIFY(!archive.removeProjectFile());
    }

    void isArchiveFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("archive");
        // Archives pass. Project text files, with or without an XML declaration, and anything of
        // four bytes or fewer do not.
        QTest::newRow("archive") << QByteArray::fromHex("1000000000000000") << true;
        QTest::newRow("archive with records") << buildArchive({ { "/a", qCompress("a") } }) << true;
        QTest::newRow("utf-16 project file") << QByteArray::fromHex("feff003c003f0078006d006c") << false;
        QTest::newRow("xml text") << QByteArray("<?xml version=\"1.0\"?><VMD/>") << false;
        QTest::newRow("text without declaration") << QByteArray("<VMD></VMD>") << false;
        QTest::newRow("short") << QByteArray::fromHex("100000") << false;
        QTest::newRow("marker only") << QByteArray::fromHex("10000000") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void isArchiveFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, archive);
        QCOMPARE(UArchive::isArchiveFile(makeFile(QStringLiteral("f.bin"), bytes)), archive);
    }

    void listsProjectFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("size"); // zeros behind the bytes up to it; 0: the bytes alone
        QTest::addColumn<bool>("lists");
        QTest::addColumn<QString>("oversized");
        const QByteArray project = qCompress("p");
        QTest::newRow("archive of a project file")
            << buildArchive({ { "/image/a.png", qCompress("a") }, { "/Lobby.cpf", project } }) << qint64(0) << true
            << QString();
        QTest::newRow("archive of an image") << buildArchive({ { "/image/a.png", qCompress("a") } }) << qint64(0)
                                             << false << QString();
        QTest::newRow("empty archive") << QByteArray::fromHex("1000000000000000") << qint64(0) << false << QString();
        // A megabyte of zeros has no marker and lists nothing.
        QTest::newRow("zeros") << QByteArray() << (qint64(1) << 20) << false << QString();
        QTest::newRow("project file") << QByteArray::fromHex("feff003c003f0078006d006c") << qint64(0) << false
                                      << QString();
        // A name that climbs out makes the table damaged, so nothing is listed.
        QTest::newRow("damaged table") << buildArchive({ { "/../Lobby.cpf", project } }) << qint64(0) << false
                                       << QString();
        // The project file's length prefix announces one byte more than MaxEntrySize. The answer
        // is false, and Oversized carries that entry's name.
        QTest::newRow("project file too large")
            << buildArchive({ { "/Lobby.cpf", withLength(project, UArchive::MaxEntrySize + 1) } }) << qint64(0)
            << false << "/Lobby.cpf";
        // Stored from behind the table to the end: a table sound whatever the file's size, as long as what
        // is stored is no more than its content takes compressed.
        const QString name = QStringLiteral("/Lobby.cpf");
        // 8 + 2 × 10 + 12 = 40: where the /Lobby.cpf record ends and its data begins.
        const quint32 offset = quint32(8 + 2 * name.size() + 12);
        // The entry holds the 4-byte prefix plus MaxEntrySize bytes, filled by the zeros the
        // resize adds up to large.
        const qint64 large = offset + 4 + qint64(UArchive::MaxEntrySize);
        // Announcing MaxEntrySize for a stored size of MaxEntrySize + 4 fits, so the project is
        // listed without reading the file whole.
        QTest::newRow("archive larger than a project file")
            << s_marker + be32(1) + recordBytes(name, offset, quint32(large - offset))
                   + be32(UArchive::MaxEntrySize)
            << large << true << QString();
        // Read whole, it would only be found damaged.
        QTest::newRow("project file stored far beyond its content")
            << s_marker + be32(1) + recordBytes(name, offset, quint32(large - offset)) + be32(1000) << large
            << false << QString();
    }

    // Told from the table alone: a project archive of any size is one, any
    // other file is not; a project file announcing too much is named.
    void listsProjectFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, size);
        QFETCH(bool, lists);
        QFETCH(QString, oversized);
        QFile file(makeFile(QStringLiteral("f.cpz"), bytes));
        // Rows with a size are grown with zeros to it. Size 0 leaves the bytes as written.
        QVERIFY(size == 0 || (file.open(QIODevice::ReadWrite) && file.resize(size)));
        file.close();
        UArchiveHeader::Oversized announced;
        QCOMPARE(UArchive::listsProjectFile(file.fileName(), &announced), lists);
        QCOMPARE(announced.archiveName, oversized);
        // The overload without Oversized must give the same answer.
        QCOMPARE(UArchive::listsProjectFile(file.fileName()), lists);
    }

    void isArchiveFileNeedsAReadableFile()
    {
        // A missing file, a folder and an empty path are all refused.
        QVERIFY(!UArchive::isArchiveFile(work(QStringLiteral("missing.cpz"))));
        QVERIFY(!UArchive::isArchiveFile(m_pDir->path()));
        QVERIFY(!UArchive::isArchiveFile(QString()));
    }

    void hostileArchive_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray evil = qCompress("evil");
        // single wraps one name around the same small valid stream, so only the name is at fault.
        const auto single = [&](const QString &name) { return buildArchive({ { name, evil } }); };
        // Names must start with a slash, use at most one known folder, and hold no .., .,
        // backslash, colon, NUL or empty segment.
        QTest::newRow("parent of root") << single(QStringLiteral("/../x"));
        QTest::newRow("parent of folder") << single(QStringLiteral("/project/../../x"));
        QTest::newRow("parent in file name") << single(QStringLiteral("/image/.."));
        QTest::newRow("current folder") << single(QStringLiteral("/."));
        QTest::newRow("backslash") << single(QStringLiteral("\\x"));
        QTest::newRow("backslash parent") << single(QStringLiteral("/..\\..\\x"));
        QTest::newRow("drive") << single(QStringLiteral("C:x"));
        QTest::newRow("colon") << single(QStringLiteral("/C:x"));
        QTest::newRow("nul") << single(QStringLiteral("/x") + QChar(0) + QStringLiteral(".png"));
        QTest::newRow("empty segment") << single(QStringLiteral("//x"));
        QTest::newRow("empty segment in folder") << single(QStringLiteral("/project//x"));
        QTest::newRow("empty file name") << single(QStringLiteral("/image/"));
        QTest::newRow("root only") << single(QStringLiteral("/"));
        QTest::newRow("no leading slash") << single(QStringLiteral("x"));
        QTest::newRow("unknown folder") << single(QStringLiteral("/other/x"));
        QTest::newRow("nested folder") << single(QStringLiteral("/project/sub/x"));
        QTest::newRow("empty name") << single(QString());
        // One refused name refuses the whole archive, good names around it included.
        QTest::newRow("one bad name among good")
            << buildArchive({ { "/a.cpf", evil }, { "/../x", evil }, { "/image/b.png", evil } });

        // From here table fields are spoiled one at a time around a valid /x record, whose data
        // starts at 8 + 2 × 2 + 12 = 24.
        const QByteArray good = buildArchive({ { "/x", evil } });
        const qint64 dataAt = 8 + 2 * 2 + 12;
        // good.mid(8) drops marker and count, so the one record follows a count promising more
        // records than exist.
        QTest::newRow("huge count") << s_marker + be32(0xFFFFFFFFu) + good.mid(8);
        QTest::newRow("count past records") << s_marker + be32(3) + good.mid(8);
        QTest::newRow("count without records") << s_marker + be32(1);
        // A name length of 0x7FFFFFFF characters runs far past the end of the file.
        QTest::newRow("name length past end") << s_marker + be32(1) + be32(0x7FFFFFFFu) + utf16le("/x")
                                                     + be32(dataAt) + be32(evil.size()) + evil;
        // good.mid(12) also drops the length field. 0xFFFFFFFF characters at 2 bytes each no
        // longer fit in 32 bits.
        QTest::newRow("name length wraps") << s_marker + be32(1) + be32(0xFFFFFFFFu) + good.mid(12);
        QTest::newRow("offset past end") << s_marker + be32(1) + recordBytes("/x", 0x10000, evil.size()) + evil;
        QTest::newRow("size past end") << s_marker + be32(1) + recordBytes("/x", dataAt, evil.size() + 1) + evil;
        // 0xFFFFFFF0 + 0x20 passes 2^32, so a 32-bit end would wrap around to 0x10.
        QTest::newRow("offset and size wrap")
            << s_marker + be32(1) + recordBytes("/x", 0xFFFFFFF0u, 0x20) + evil;
        // Offset 0 points into the marker and the table.
        QTest::newRow("offset inside table") << s_marker + be32(1) + recordBytes("/x", 0, evil.size()) + evil;
        // The table ends at 8 + 16 + 16 = 40. Both records point at 44, inside the one stored
        // stream, so the files overlap.
        QTest::newRow("overlapping files")
            << s_marker + be32(2) + recordBytes("/x", 44, evil.size()) + recordBytes("/y", 44, evil.size()) + evil;

        // A megabyte of zeros compresses to a short stream, which makes an understated length easy
        // to build.
        const QByteArray zeros = qCompress(QByteArray(1 << 20, '\0'));
        // left(dataAt) keeps marker, count and the /x record. The stream then follows with a
        // length prefix above the cap.
        QTest::newRow("length above cap") << single(QStringLiteral("/x")).left(dataAt)
                                                 + withLength(evil, UArchive::MaxEntrySize + 1);
        QTest::newRow("length at maximum") << buildArchive({ { "/x", withLength(evil, 0xFFFFFFFFu) } });
        // Length prefixes that disagree with the stream are refused, whether they claim too
        // little, zero or too much.
        QTest::newRow("understated length") << buildArchive({ { "/x", withLength(zeros, 1) } });
        QTest::newRow("zero length with content") << buildArchive({ { "/x", withLength(zeros, 0) } });
        QTest::newRow("overstated length") << buildArchive({ { "/x", withLength(evil, 1000) } });
        // Two bytes could never need the 4000-odd bytes of compressed noise, so the stored size
        // alone marks the entry as wrong.
        QTest::newRow("stored beyond its content compressed")
            << buildArchive({ { "/x", withLength(qCompress(noise(4000, 4)), 2) } });
        // Three bytes cannot even hold the 4-byte length prefix.
        QTest::newRow("stored too short") << buildArchive({ { "/x", QByteArray::fromHex("000001") } });
        QByteArray corrupt = qCompress(QByteArray("some text to corrupt").repeated(50));
        // Flipping bits in a middle byte corrupts the stream without changing its length.
        corrupt[corrupt.size() / 2] = char(corrupt.at(corrupt.size() / 2) ^ 0x55);
        QTest::newRow("corrupt stream") << buildArchive({ { "/x", corrupt } });
        // Dropping the last six bytes cuts the stream before its end.
        QTest::newRow("stream cut short") << buildArchive({ { "/x", zeros.left(zeros.size() - 6) } });
        QTest::newRow("trailing bytes") << buildArchive({ { "/x", evil + "junk" } });
        // The good files unpack first and the last one fails. read must still fail and leave
        // nothing outside the extraction folder.
        QTest::newRow("corrupt after good files")
            << buildArchive({ { "/a.cpf", qCompress(noise(300000, 9)) }, { "/project/b.vmp", qCompress("b") },
                              { "/image/c.png", corrupt } });
        // /image is stored as a file, so /image/x has no folder to go into.
        QTest::newRow("file where a folder is needed")
            << buildArchive({ { "/image", qCompress("i") }, { "/image/x", evil } });

        const QByteArray twoFiles = buildArchive({ { "/a.cpf", qCompress(noise(4000, 5)) },
                                                   { "/image/b.png", qCompress(noise(4000, 6)) } });
        QTest::newRow("truncated in table") << twoFiles.left(20);
        QTest::newRow("truncated in data") << twoFiles.left(twoFiles.size() - 10);
        // Bytes of other formats, no archive at all.
        QTest::newRow("png") << QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") + noise(500, 7);
        QTest::newRow("noise") << QByteArray::fromHex("01020304") + noise(4000, 8);
    }

    void hostileArchive()
    {
        QFETCH(QByteArray, bytes);
        const QString archivePath = makeFile(QStringLiteral("in/hostile.cpz"), bytes);
        // Snapshots of the work tree and the current folder show that a refused read created
        // nothing outside extraction.
        const QStringList before = filesOutsideExtraction();
        const QStringList currentBefore = QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        UArchive archive;
        // Every row passes isArchiveFile, so read itself has to refuse it.
        QVERIFY(UArchive::isArchiveFile(archivePath));
        QVERIFY(!archive.read(archivePath));
        QVERIFY(archive.header().isEmpty());
        // A refused read leaves the header empty and the path unset.
        QCOMPARE(archive.path(), QString());
        QCOMPARE(archive.findLocalPath(QStringLiteral("x")), QString());
        QCOMPARE(filesOutsideExtraction(), before);
        QCOMPARE(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), currentBefore);
        // Nothing may land at a root path either.
        QVERIFY(!QFile::exists(QStringLiteral("/x")));
    }

    void endsEarly_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("early");
        const QByteArray twoFiles = buildArchive({ { "/a.cpf", qCompress(noise(4000, 5)) },
                                                   { "/image/b.png", qCompress(noise(4000, 6)) } });
        const QByteArray climbing = buildArchive({ { "/../a.cpf", qCompress("a") } });
        // True only for a prefix of a valid archive that stops before its announced end. Whole
        // archives, names no archive may hold (even cut short) and other bytes give false.
        QTest::newRow("whole") << twoFiles << false;
        QTest::newRow("no file at all") << buildArchive({}) << false;
        QTest::newRow("half the marker") << s_marker.left(2) << true;
        QTest::newRow("the marker only") << s_marker << true;
        QTest::newRow("cut in the count") << twoFiles.left(6) << true;
        // 8 + 4 + 3 bytes stop partway through the UTF-16 text of the first name.
        QTest::newRow("cut in a name") << twoFiles.left(8 + 4 + 3) << true;
        QTest::newRow("cut in the table") << twoFiles.left(20) << true;
        QTest::newRow("cut in the data") << twoFiles.left(twoFiles.size() - 10) << true;
        // The record's data starts at 8 + 16 = 24 and announces 100 bytes, but only 10 follow.
        QTest::newRow("a file announced past the end")
            << s_marker + be32(1) + recordBytes("/x", 8 + 4 + 12, 100) + QByteArray(10, 'x') << true;
        QTest::newRow("a name that climbs out") << climbing << false;
        QTest::newRow("a name that climbs out, cut") << climbing.left(climbing.size() - 3) << false;
        QTest::newRow("a text") << QByteArray("not a project here\r\n") << false;
        QTest::newRow("png") << QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") + noise(500, 7) << false;
        QTest::newRow("nothing") << QByteArray() << false;
    }

    // A transfer cut short leaves the start of an archive; a whole archive,
    // one with a name no archive may hold, or other bytes are no such start.
    void endsEarly()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, early);
        // endsEarly reads from a QIODevice, so a buffer over the bytes is enough.
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QCOMPARE(UArchiveHeader::endsEarly(buffer), early);
    }

    void refusedTableKeepsRecords()
    {
        UArchive archive;
        archive.setPath(work(QStringLiteral("kept.cpf")));
        // The project file need not exist, since addFile only lists it.
        archive.addFile(work(QStringLiteral("kept.cpf")));
        const QString archivePath = makeFile(QStringLiteral("bad.cpz"), buildArchive({ { "/../x", qCompress("x") } }));
        // A refused table keeps what was listed and the path, and creates no shared folder.
        QVERIFY(!archive.read(archivePath));
        QCOMPARE(archiveNames(archive), QStringList { "/kept.cpf" });
        QCOMPARE(archive.path(), work(QStringLiteral("kept.cpz")));
        QVERIFY(!QFileInfo::exists(sharedFolder()));
    }

    void writeFailureKeepsArchive_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("missing source") << QStringLiteral("missing.png");
        QTest::newRow("folder as source") << QStringLiteral("pics");
        // Each row names a source write cannot read: missing, a folder, without permissions, or
        // larger than MaxEntrySize.
        QTest::newRow("unreadable source") << QStringLiteral("pics/locked.png");
        QTest::newRow("source too large to unpack") << QStringLiteral("pics/huge.png");
    }

    void writeFailureKeepsArchive()
    {
        QFETCH(QString, source);
        QFile huge(makeFile(QStringLiteral("pics/huge.png"), QByteArray()));
        // Resized to one byte past MaxEntrySize, so no bytes need writing.
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(UArchive::MaxEntrySize) + 1));
        huge.close();
        const QString locked = makeFile(QStringLiteral("pics/locked.png"), "locked");
        // Empty permissions make the file unreadable to an ordinary user. When the open still
        // succeeds, as it does for an administrator, the row is skipped.
        QFile::setPermissions(locked, QFileDevice::Permissions());
        if (source == QLatin1String("pics/locked.png") && QFile(locked).open(QIODevice::ReadOnly))
            QSKIP("file permissions do not apply to this user");
        const QByteArray previous = buildArchive({ { "/old.cpf", qCompress("old") } });
        const QString archivePath = makeFile(QStringLiteral("save/Lobby.cpz"), previous);

        UArchive archive;
        archive.setPath(archivePath);
        archive.addFile(makeFile(QStringLiteral("save/Lobby.cpf"), "new"));
        archive.addFile(work(source), QStringLiteral("image"));
        // One failing source fails the whole write.
        QVERIFY(!archive.write());
        // The previous archive stays byte for byte, and only the two original files remain beside
        // it.
        QCOMPARE(readAll(archivePath), previous);
        QCOMPARE(QDir(work(QStringLiteral("save"))).entryList(QDir::Files),
                 QStringList({ "Lobby.cpf", "Lobby.cpz" }));
    }

    void aWriteRefusedAtTheEndKeepsArchive_data()
    {
        QTest::addColumn<int>("projectBytes");
        QTest::addColumn<int>("imageBytes"); // stored last
        QTest::addColumn<int>("writes"); // told to the digest before the writes fail
        QTest::addColumn<qint64>("room"); // the most the file may take; below 0, that less than the whole
        // A small last file waits in the write buffer: the disk refuses part of it when it is flushed.
        QTest::newRow("buffered tail cut short") << 64 * 1024 << 300 << 1 << qint64(-50);
        // The files are written whole; the table, written last over its blank, waits in the buffer
        // and the disk refuses it.
        QTest::newRow("table refused") << 300 << 64 * 1024 << 3 << qint64(0);
    }

    // A write the disk refuses at the end, after the writer was told it
    // went in, fails the save with the system's reason and keeps the
    // previous archive byte for byte, with nothing left beside it.
    void aWriteRefusedAtTheEndKeepsArchive()
    {
        QFETCH(int, projectBytes);
        QFETCH(int, imageBytes);
        QFETCH(int, writes);
        QFETCH(qint64, room);
        const QString project = makeFile(QStringLiteral("src/Lobby.cpf"), noise(projectBytes, 5));
        const QString image = makeFile(QStringLiteral("src/panel.png"), noise(imageBytes, 6));
        // Builds the same two-file archive for any path, so the size measured first matches the
        // write that fails.
        const auto listed = [&](const QString &archivePath) {
            auto pArchive = std::make_unique<UArchive>();
            pArchive->setPath(archivePath);
            pArchive->addFile(project);
            pArchive->addFile(image, QStringLiteral("image"));
            return pArchive;
        };
        QVERIFY(QDir().mkpath(work(QStringLiteral("whole"))));
        // A complete write first, to learn how many bytes the archive takes.
        QVERIFY(listed(work(QStringLiteral("whole/Lobby.cpz")))->write());
        const qint64 whole = QFileInfo(work(QStringLiteral("whole/Lobby.cpz"))).size();
        const QByteArray previous = buildArchive({ { "/old.cpf", qCompress("old") } });
        const QString archivePath = makeFile(QStringLiteral("save/Lobby.cpz"), previous);

        const std::unique_ptr<UArchive> pArchive = listed(archivePath);
        {
            // A negative room is taken from the whole size, so whole − 50 cuts into the buffered
            // tail. Room 0 stops the file from growing at all after the writes-th write.
            FailingDigest digest(writes, rlim_t(room < 0 ? whole + room : room));
            QVERIFY(!pArchive->write(&digest));
            QVERIFY(digest.isLimited());
        }

        // The error text is the system's message for a file too large.
        QCOMPARE(pArchive->errorString(), QString::fromLocal8Bit(std::strerror(EFBIG)));
        QCOMPARE(readAll(archivePath), previous);
        // Hidden files are listed too, so a temporary file left beside the archive would show.
        QCOMPARE(QDir(work(QStringLiteral("save"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{ "Lobby.cpz" });
    }

    void unreadableFilesAreLeftOut_data() { writeFailureKeepsArchive_data(); }

    // Taken off the list before writing, the rest is stored and reads back.
    void unreadableFilesAreLeftOut()
    {
        QFETCH(QString, source);
        QFile huge(makeFile(QStringLiteral("pics/huge.png"), QByteArray()));
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(UArchive::MaxEntrySize) + 1));
        huge.close();
        const QString locked = makeFile(QStringLiteral("pics/locked.png"), "locked");
        QFile::setPermissions(locked, QFileDevice::Permissions());
        if (source == QLatin1String("pics/locked.png") && QFile(locked).open(QIODevice::ReadOnly))
            QSKIP("file permissions do not apply to this user");
        const QString archivePath = work(QStringLiteral("save/Lobby.cpz"));

        UArchive archive;
        archive.setPath(archivePath);
        archive.addFile(makeFile(QStringLiteral("save/Lobby.cpf"), "new"));
        archive.addFile(makeFile(QStringLiteral("pics/fine.png"), "fine"), QStringLiteral("image"));
        archive.addFile(work(source), QStringLiteral("image"));
        // dropUnreadableFiles returns the paths it took off the list, here only the failing
        // source.
        QCOMPARE(archive.dropUnreadableFiles(), QStringList{work(source)});
        QVERIFY(archive.write());

        UArchive opened;
        QVERIFY(opened.read(archivePath));
        QCOMPARE(archiveNames(opened), (QStringList{"/Lobby.cpf", "/image/fine.png"}));
        // The unpacked copy of the readable picture is found by its file name.
        QCOMPARE(readAll(opened.findLocalPath(QStringLiteral("fine.png"))), QByteArray("fine"));
    }

    void unwritableTarget()
    {
        // A plain file stands where a folder is needed, and a folder where the archive should go.
        makeFile(QStringLiteral("plain"), "not a folder");
        QDir().mkpath(work(QStringLiteral("folder.cpz")));
        UArchive archive;
        archive.addFile(makeFile(QStringLiteral("Lobby.cpf"), "p"));
        // With no path set, write fails.
        QVERIFY(!archive.write());
        archive.setPath(work(QStringLiteral("plain/Lobby.cpf")));
        QVERIFY(!archive.write());
        archive.setPath(work(QStringLiteral("folder")));
        QVERIFY(!archive.write());
        // The folder in the way is left as it was.
        QVERIFY(QFileInfo(work(QStringLiteral("folder.cpz"))).isDir());
    }

    void readOnlyFolderKeepsArchive()
    {
        const QByteArray previous = buildArchive({ { "/old.cpf", qCompress("old") } });
        const QString archivePath = makeFile(QStringLiteral("ro/Lobby.cpz"), previous);
        const QString folder = work(QStringLiteral("ro"));
        // Read and execute but no write for the owner. The probe open shows whether that holds for
        // this user.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (QFile(folder + "/probe").open(QIODevice::WriteOnly)) {
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("folder permissions do not apply to this user");
        }
        UArchive archive;
        archive.setPath(archivePath);
        archive.addFile(makeFile(QStringLiteral("Lobby.cpf"), "new"));
        const bool bWritten = archive.write();
        // Permissions are restored before checking, so cleanup can remove the folder even when the
        // check fails.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!bWritten);
        QCOMPARE(readAll(archivePath), previous);
    }

    void foreignFolderIsLeftAloneAndAFreshOneUsed_data()
    {
        QTest::addColumn<bool>("asFile");
        QTest::newRow("folder") << false;
        QTest::newRow("file") << true;
    }

    void foreignFolderIsLeftAloneAndAFreshOneUsed()
    {
        QFETCH(bool, asFile);
        // Something the archive did not make sits at out/Archive, either a folder with a user's
        // file or a plain file.
        const QString keep = asFile ? makeFile(QStringLiteral("out/Archive"), "mine")
                                    : makeFile(QStringLiteral("out/Archive/keep.txt"), "mine");
        const QString archivePath = makeFile(QStringLiteral("a.cpz"), buildArchive({ { "/keep.txt", qCompress("x") } }));
        UArchive archive;
        // Left alone, and every open still works in a fresh folder beside it.
        for (int open = 0; open < 2; ++open) {
            QVERIFY(archive.read(archivePath));
            QCOMPARE(readAll(keep), QByteArray("mine"));
            // The marker file is never written into the foreign folder.
            QVERIFY(!QFileInfo::exists(sharedFolder() + QLatin1Char('/') + UArchive::MarkerFileName));
            const QString unpacked = archive.findLocalPath(QStringLiteral("keep.txt"));
            QCOMPARE(unpacked, extractFolder() + QStringLiteral("/keep.txt"));
            QCOMPARE(readAll(unpacked), QByteArray("x"));
        }
        // The fresh folder is the shared name with -2 appended.
        QCOMPARE(sharedOf(UArchive::extractFolderPath()), sharedFolder() + QStringLiteral("-2"));
    }

    void ownFolderIsRefilled()
    {
        const QString first = makeFile(QStringLiteral("a.cpz"), buildArchive({ { "/a.cpf", qCompress("a") } }));
        const QString second = makeFile(QStringLiteral("b.cpz"), buildArchive({ { "/b.cpf", qCompress("b") } }));
        UArchive archive;
        QVERIFY(archive.read(first));
        // An extraction folder the archive owns carries the marker file.
        QVERIFY(QFileInfo(extractFolder() + QLatin1Char('/') + UArchive::MarkerFileName).isFile());
        // A stray file in the owned folder must be gone after the next read.
        makeFile(relative(extractFolder() + QStringLiteral("/stale.txt")), "stale");
        QVERIFY(archive.read(second));
        QVERIFY(!QFileInfo::exists(extractFolder() + "/a.cpf"));
        QVERIFY(!QFileInfo::exists(extractFolder() + "/stale.txt"));
        QCOMPARE(readAll(extractFolder() + "/b.cpf"), QByteArray("b"));
        QCOMPARE(archiveNames(archive), QStringList { "/b.cpf" });
        QCOMPARE(archive.path(), second);
        // The previous content goes completely, including any .old folder beside it.
        QVERIFY(!QFileInfo::exists(extractFolder() + ".old"));
    }

    // An open unpacks beside the files of the project on show, which stay
    // listed and on disk until the open adopts what it unpacked.
    void unpackedFilesWaitBesideUntilAdopted()
    {
        const QString first = makeFile(QStringLiteral("a.cpz"), buildArchive({ { "/a.cpf", qCompress("a") } }));
        const QString second = makeFile(QStringLiteral("b.cpz"), buildArchive({ { "/b.cpf", qCompress("b") } }));
        UArchive archive;
        QVERIFY(archive.read(first));
        const QString shown = extractFolder() + QStringLiteral("/a.cpf");
        for (const bool adopt : {false, true}) {
            // unpack stages the second archive outside the shown extraction folder. Header, path
            // and shown files stay as they were.
            QVERIFY(archive.unpack(second));
            const QString unpacked = archive.findUnpackedPath(QStringLiteral(".cpf"));
            QCOMPARE(readAll(unpacked), QByteArray("b"));
            QVERIFY(!unpacked.startsWith(extractFolder() + QLatin1Char('/')));
            QCOMPARE(archiveNames(archive), QStringList { "/a.cpf" });
            QCOMPARE(archive.findLocalPath(QStringLiteral(".cpf")), shown);
            QCOMPARE(readAll(shown), QByteArray("a"));
            QCOMPARE(archive.path(), first);
            if (!adopt) {
                // dropUnpacked removes the staged files and forgets them.
                archive.dropUnpacked();
                QVERIFY(!QFileInfo::exists(unpacked));
                QVERIFY(archive.findUnpackedPath(QStringLiteral(".cpf")).isEmpty());
                continue;
            }
            // adoptUnpacked replaces the shown files, names, path and header folder with the
            // staged ones.
            archive.adoptUnpacked();
            QVERIFY(!QFileInfo::exists(shown));
            QCOMPARE(archiveNames(archive), QStringList { "/b.cpf" });
            QCOMPARE(archive.findLocalPath(QStringLiteral(".cpf")), extractFolder() + QStringLiteral("/b.cpf"));
            QCOMPARE(readAll(extractFolder() + QStringLiteral("/b.cpf")), QByteArray("b"));
            QCOMPARE(archive.header().extractFolder(), extractFolder());
            QCOMPARE(archive.path(), second);
            QVERIFY(archive.findUnpackedPath(QStringLiteral(".cpf")).isEmpty());
        }
    }

    void leftoverBesideTheFolder_data()
    {
        QTest::addColumn<bool>("own");
        QTest::newRow("left by this program") << true;
        QTest::newRow("someone else's") << false;
    }

    void leftoverBesideTheFolder()
    {
        // The previous content is moved beside the folder while it is removed;
        // what an interrupted run left there goes only when it carries the marker.
        QFETCH(bool, own);
        const QString archivePath = makeFile(QStringLiteral("a.cpz"), buildArchive({ { "/a.cpf", qCompress("a") } }));
        UArchive archive;
        QVERIFY(archive.read(archivePath));
        // A folder named like the extraction folder plus .old, left over from an earlier run.
        const QString leftover = makeFile(relative(extractFolder() + QStringLiteral(".old/keep.txt")), "mine");
        // Only with the marker inside does the leftover count as the archive's own and get
        // removed.
        if (own)
            makeFile(relative(extractFolder() + QStringLiteral(".old/") + UArchive::MarkerFileName), QByteArray());
        QVERIFY(archive.read(archivePath));
        QCOMPARE(readAll(extractFolder() + "/a.cpf"), QByteArray("a"));
        // Without the marker, keep.txt survives.
        QCOMPARE(QFileInfo::exists(leftover), !own);
    }

    void extractFolderPath_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("folder");
        // Trailing separators are dropped, backslashes become slashes and missing parents are
        // created; Archive is then appended.
        QTest::newRow("folder") << "base" << "base/Archive";
        QTest::newRow("trailing slash") << "base/" << "base/Archive";
        QTest::newRow("backslashes") << "base\\deeper\\" << "base/deeper/Archive";
        QTest::newRow("missing parents") << "a/b/c" << "a/b/c/Archive";
    }

    void extractFolderPath()
    {
        QFETCH(QString, setting);
        QFETCH(QString, folder);
        setArchiveSetting(work(setting));
        const QString own = UArchive::extractFolderPath();
        // The own folder lies two levels below the shared one.
        QCOMPARE(sharedOf(own), work(folder));
        UArchive archive;
        QVERIFY(archive.read(makeFile(QStringLiteral("a.cpz"), buildArchive({ { "/a.cpf", qCompress("a") } }))));
        QCOMPARE(archive.findLocalPath(QStringLiteral(".cpf")), own + "/a.cpf");
    }

    void emptySettingUsesCache()
    {
        // An empty setting falls back to the application cache location, never the working folder.
        setArchiveSetting(QString());
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QVERIFY(!cache.isEmpty());
        const QString own = UArchive::extractFolderPath();
        QCOMPARE(sharedOf(own), cache + "/Archive");
        UArchive archive;
        QVERIFY(archive.read(makeFile(QStringLiteral("a.cpz"), buildArchive({ { "/a.cpf", qCompress("a") } }))));
        QCOMPARE(readAll(own + "/a.cpf"), QByteArray("a"));
        QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral("Archive"))));
        // The cache lies outside the temporary folder, so the test removes what it made there.
        QVERIFY(QDir(cache + "/Archive").removeRecursively());
    }
};

VVB_TEST_MAIN(TestUArchive)
#include "tst_uarchive.moc"
