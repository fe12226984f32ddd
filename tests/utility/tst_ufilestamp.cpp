/*
 * Tests how a UFileStamp decides whether a file has changed. The first case counts the bytes read
 * during changedOnDisk through TestSupport::bytesReadSoFar, so it checks both the answer and
 * whether the file's contents were read to reach it. The second case feeds a UFileDigest the same
 * pieces a writer writes, with the first bytes written as blanks and filled in last, and builds
 * the stamp from UFileStamp::written. The last case passes a digest to UArchive::write and bounds
 * how much that write reads.
 */
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "utility/UArchive.h"
#include "utility/UFileDigest.h"
#include "utility/UFileStamp.h"

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using TestSupport::readAll;
using TestSupport::writeAll;

namespace {

// Data sizes are set relative to the digest's head, so the cases fall inside it, exactly on it or
// beyond it.
constexpr qint64 kHead = UFileDigest::HeadSize;

QByteArray randomBytes(qint64 size)
{
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    // fillRange fills only whole 32-bit words, and the loop fills the rest; a size of 10 gets 8
    // bytes from fillRange and indices 8 and 9 one at a time.
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    for (qsizetype i = bytes.size() / 4 * 4; i < bytes.size(); ++i)
        bytes[i] = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// Changes the byte in the middle and keeps the modification time.
bool changeByteKeepingTime(const QString &path)
{
    // The time is read before writeAll replaces it and restored afterwards, so size and time match
    // the stamp and only the content differs.
    const QDateTime time = QFileInfo(path).lastModified();
    QByteArray bytes = readAll(path);
    if (bytes.isEmpty())
        return false;
    // Inverting every bit of the middle byte guarantees its value changes.
    bytes[bytes.size() / 2] = char(~bytes.at(bytes.size() / 2));
    QFile file(path);
    return writeAll(path, bytes) && file.open(QIODevice::ReadWrite)
           && file.setFileTime(time, QFileDevice::FileModificationTime);
}

} // namespace

// What a stamp reads to tell a change, and the stamp a writer takes of the
// bytes it writes instead of reading the file back.
class TestUFileStamp : public QObject
{
    Q_OBJECT

private slots:
    void changeIsToldReadingOnlyWhenItMust_data();
    void changeIsToldReadingOnlyWhenItMust();
    void writtenStampIsTheFilesStamp_data();
    void writtenStampIsTheFilesStamp();
    void archiveStampComesFromTheBytesWritten();
};

void TestUFileStamp::changeIsToldReadingOnlyWhenItMust_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("readsTheFile");
    QTest::newRow("unchanged") << "none" << false << true;
    QTest::newRow("the same bytes written again, time kept") << "rewrite" << false << true;
    QTest::newRow("same size and time, a byte changed") << "byte" << true << true;
    QTest::newRow("a byte more") << "longer" << true << false;
    QTest::newRow("same size, another time") << "time" << true << false;
    QTest::newRow("gone") << "gone" << false << false;
}

void TestUFileStamp::changeIsToldReadingOnlyWhenItMust()
{
    QFETCH(QString, change);
    QFETCH(bool, changed);
    QFETCH(bool, readsTheFile);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.cpz"));
    // Three heads of data make the file extend past the head, so a full read and a short read give
    // clearly different byte counts.
    const QByteArray bytes = randomBytes(3 * kHead);
    QVERIFY(writeAll(path, bytes));
    const UFileStamp stamp = UFileStamp::of(path);
    QVERIFY(stamp.holds(bytes));
    const QDateTime time = QFileInfo(path).lastModified();
    // Rewriting the same bytes with the time restored must still count as unchanged, yet it costs
    // a full read.
    if (change == QLatin1String("rewrite")) {
        QVERIFY(writeAll(path, bytes));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime));
    } else if (change == QLatin1String("byte")) {
        QVERIFY(changeByteKeepingTime(path));
    } else if (change == QLatin1String("longer")) {
        QVERIFY(writeAll(path, bytes + 'x'));
    } else if (change == QLatin1String("time")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite)
                && file.setFileTime(time.addSecs(10), QFileDevice::FileModificationTime));
    } else if (change == QLatin1String("gone")) {
        QVERIFY(QFile::remove(path));
    }

    // Only the changedOnDisk call is measured; reading the whole file meets the first bound, and
    // deciding from size and time alone stays under a quarter of it.
    const qint64 before = TestSupport::bytesReadSoFar();
    QVERIFY(before >= 0);
    QCOMPARE(stamp.changedOnDisk(), changed);
    const qint64 read = TestSupport::bytesReadSoFar() - before;
    if (readsTheFile)
        QVERIFY2(read >= bytes.size(), qPrintable(QString::number(read)));
    else
        QVERIFY2(read < bytes.size() / 4, qPrintable(QString::number(read)));
}

void TestUFileStamp::writtenStampIsTheFilesStamp_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("writtenLast");
    QTest::newRow("empty") << qint64(0) << qint64(0);
    QTest::newRow("within the head") << qint64(1000) << qint64(0);
    QTest::newRow("the head exactly") << kHead << qint64(0);
    QTest::newRow("a byte beyond the head") << kHead + 1 << qint64(0);
    QTest::newRow("many pieces beyond") << 3 * kHead + 7 << qint64(0);
    // A short "table" rewritten at the start after the rest, the way an archive finishes its file.
    QTest::newRow("a table written last") << 3 * kHead << qint64(5000);
    QTest::newRow("the whole head written last") << 3 * kHead << kHead;
    QTest::newRow("more than the head written last") << 3 * kHead << kHead + 1;
}

// Written in pieces as a writer writes, the first bytes blank and filled in
// at the end; the stamp of the bytes as written tells the file unchanged,
// and a byte changed on disk as changed.
void TestUFileStamp::writtenStampIsTheFilesStamp()
{
    QFETCH(qint64, size);
    QFETCH(qint64, writtenLast);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("written"));
    const QByteArray bytes = randomBytes(size);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    UFileDigest digest;
    // writtenLast zero bytes stand in for the start first; the real bytes go over them at the end,
    // both on disk and in the digest, at offset 0.
    const QByteArray blank(qsizetype(writtenLast), '\0');
    QCOMPARE(file.write(blank), blank.size());
    digest.write(0, blank);
    // With size 3 * kHead + 7 and writtenLast 0, pieces start at 0, 4099, 8198 and so on, and the
    // last piece is shorter.
    for (qint64 pos = writtenLast; pos < size; pos += 4099) {
        const QByteArray piece = bytes.mid(pos, 4099);
        QCOMPARE(file.write(piece), piece.size());
        digest.write(pos, piece);
    }
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes.left(writtenLast)), writtenLast);
    digest.write(0, bytes.left(writtenLast));
    file.close();
    // Rewriting at most the head keeps the digest valid; rewriting kHead + 1 bytes does not, and
    // the checks below run in both cases.
    QCOMPARE(digest.isValid(), writtenLast <= kHead);
    QCOMPARE(digest.size(), size);

    const UFileStamp stamp = UFileStamp::written(path, digest);
    QVERIFY(stamp.holds(bytes));
    QVERIFY(!stamp.changedOnDisk());
    if (size > 0) {
        // The first byte is changed in a copy, so bytes is left intact for the earlier holds
        // check.
        QVERIFY(!stamp.holds(QByteArray(bytes).replace(0, 1, QByteArray(1, char(~bytes.at(0))))));
        QVERIFY(changeByteKeepingTime(path));
        QVERIFY(stamp.changedOnDisk());
    }
}

// An archive's table goes in last; its digest follows, and the write reads
// its sources but nothing of what it wrote.
void TestUFileStamp::archiveStampComesFromTheBytesWritten()
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("photo.png"));
    const QByteArray pictureBytes = randomBytes(3 * kHead);
    QVERIFY(writeAll(picture, pictureBytes));
    UArchive archive;
    archive.setPath(dir.filePath(QStringLiteral("site.cpz")));
    QCOMPARE(archive.addFile(picture, QStringLiteral("image")), picture);
    UFileDigest digest;
    const qint64 before = TestSupport::bytesReadSoFar();
    QVERIFY(archive.write(&digest));
    const qint64 read = TestSupport::bytesReadSoFar() - before;
    const QByteArray written = readAll(archive.path());
    QVERIFY(written.size() > pictureBytes.size());
    // The bound allows reading the source picture plus less than half of the archive, so the
    // archive must not be read back to compute its digest.
    QVERIFY2(read < pictureBytes.size() + written.size() / 2, qPrintable(QString::number(read)));
    QVERIFY(digest.isValid());
    const UFileStamp stamp = UFileStamp::written(archive.path(), digest);
    QVERIFY(stamp.holds(written));
    QVERIFY(!stamp.changedOnDisk());
}

VVB_TEST_MAIN(TestUFileStamp)
#include "tst_ufilestamp.moc"
