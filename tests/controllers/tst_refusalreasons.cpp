#include "controllers/KMainController.h"
#include "dialogs/DMessageBox.h"
#include "model/CComposite.h"
#include "model/MModel.h"
#include "model/MReadProgress.h"
#include "support/DesignFixture.h"
#include "support/DialogDriver.h"
#include "support/EditorFixture.h"
#include "support/FileSizeLimit.h"
#include "support/ProjectFiles.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "utility/UArchiveHeader.h"
#include "utility/UArchiveHeaderRecord.h"
#include "views/MainWindow.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QQuickStyle>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// The start of an archive of `size` bytes, zeros behind it: a sound table of
// one file of that name, stored from behind the table to the end, whose
// content announces `length` bytes; an empty file when size is 0.
QByteArray hugeArchiveStart(const QString &name, qint64 size, quint32 length)
{
    UArchiveHeader header;
    auto *pRecord = new UArchiveHeaderRecord(QString(), name);
    header.append(pRecord);
    pRecord->setOffset(quint32(header.byteSize()));
    pRecord->setSize(size > 0 ? quint32(size - header.byteSize()) : 0);
    QByteArray stored(size > 0 ? 4 : 0, '\0');
    if (size > 0)
        qToBigEndian(length, stored.data());
    return header.toBytes() + stored;
}

// Text that compresses no better than packed pictures do.
QByteArray refusalNoise(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator generator(67);
    for (char &byte : raw)
        byte = char(generator.bounded(256));
    return raw.toBase64();
}

// Holds a large file's read, on its own thread, at its first ask until
// released, for at most 20 s; released when it goes.
class ReadHold
{
public:
    ReadHold()
    {
        MReadProgress::setPace([this] {
            const QDeadlineTimer hold(20000);
            while (!m_released.load() && !hold.hasExpired())
                QThread::msleep(1);
        });
    }
    ~ReadHold()
    {
        release();
        MReadProgress::setPace({});
    }
    ReadHold(const ReadHold &) = delete;
    ReadHold &operator=(const ReadHold &) = delete;

    void release() { m_released.store(true); }

private:
    std::atomic<bool> m_released{false};
};

// Counts the paint events a widget gets.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget *pWidget)
    {
        pWidget->installEventFilter(this);
    }

    int paints = 0;

protected:
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(pWatched, pEvent);
    }
};

} // namespace

// Projects the editor refuses to open, and saves that fail, through File ›
// Open and File › Save As with the real boxes answered by key: the box names
// the true reason, at once where the size alone decides, and the project on
// show stays as it was.
class TestRefusalReasons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void anOversizedArchiveIsRefusedWithItsReason_data();
    void anOversizedArchiveIsRefusedWithItsReason();
    void aHugeFileIsRefusedBeforeItIsRead_data();
    void aHugeFileIsRefusedBeforeItIsRead();
    void aLongReadShowsItsWorkAndCanBeCancelled();
    void aCancelledReadLeavesTheProjectAsItWas();
    void aFailedWriteNamesTheSystemsReason();
    // Last: the project it opens stays on show.
    void aFileIsStampedAsItWasRead();

private:
    // The project the editor opened first is still the one on show, unchanged.
    void verifyFirstStaysOnShow() const;

    std::unique_ptr<EditorFixture> m_pEditor;
    QTemporaryDir m_dir;
    // A label and a fader bound to a design file that packs to some hundred kilobytes, saved here.
    QString m_sFirst;
    QStringList m_boxes;
};

void TestRefusalReasons::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    m_pEditor = std::make_unique<EditorFixture>();
    QVERIFY(m_pEditor->isReady());
    DesignFixture design;
    design.extra = "<!-- " + refusalNoise(300 * 1024) + " -->\n";
    QVERIFY(m_pEditor->dropFromDesign(QStringLiteral("Digital Outs/Level"), 200, 90, design));
    QVERIFY(m_pEditor->drop(QStringLiteral("Label"), 40, 40));
    m_sFirst = m_dir.filePath(QStringLiteral("first/show.cpz"));
    QVERIFY(m_pEditor->saveProjectAs(m_sFirst));
    QVERIFY(!m_pEditor->model()->isModified());
}

void TestRefusalReasons::init()
{
    m_boxes.clear();
    DialogDriver::answerBoxesWithKey(Qt::Key_Return, &m_boxes);
}

void TestRefusalReasons::cleanup()
{
    DMessageBox::setBoxResponder({});
}

void TestRefusalReasons::cleanupTestCase()
{
    m_pEditor.reset();
}

void TestRefusalReasons::verifyFirstStaysOnShow() const
{
    QCOMPARE(m_pEditor->model()->projectPath(), m_sFirst);
    QVERIFY(!m_pEditor->model()->isModified());
    QVERIFY(m_pEditor->model()->scenes()->findByName(QStringLiteral("Level")));
    QCOMPARE(m_pEditor->model()->scenes()->name(), QStringLiteral("show.cpz"));
}

void TestRefusalReasons::anOversizedArchiveIsRefusedWithItsReason_data()
{
    QTest::addColumn<int>("megabytes"); // the project file's size once unpacked
    QTest::newRow("270 MB") << 270;
    QTest::newRow("400 MB") << 400;
}

// A sound archive whose project file unpacks larger than an archive holds
// is refused with that reason, not as damaged.
void TestRefusalReasons::anOversizedArchiveIsRefusedWithItsReason()
{
    QFETCH(int, megabytes);
    const QString path = m_dir.filePath(QStringLiteral("oversized/%1.cpz").arg(megabytes));
    QVERIFY(ProjectFiles::packLarge(path, ProjectFiles::projectIn(m_sFirst), qint64(megabytes) << 20));
    QVERIFY(QFileInfo(path).size() < (qint64(megabytes) << 20) / 100);

    QVERIFY(!m_pEditor->openProject(path));

    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first(),
             QStringLiteral("The project archive %1 was not opened: its project file would take %2 MB once "
                            "unpacked, more than 256 MB, the most a project archive holds for it.")
                 .arg(path)
                 .arg(megabytes));
    verifyFirstStaysOnShow();
}

void TestRefusalReasons::aHugeFileIsRefusedBeforeItIsRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start"); // what the file holds before the zeros the file system gives
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("told"); // the box, %1 standing for the file
    const QByteArray project =
        ProjectFiles::encoded(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<VMD>\n"));
    const auto loose = [](int megabytes) {
        return QStringLiteral("The project file %1 was not opened: it takes %2 MB, more than 256 MB, the most a "
                              "project archive holds for it.")
            .arg(QStringLiteral("%1"), QString::number(megabytes));
    };
    const qint64 mb = qint64(1) << 20;
    QTest::newRow("270 MB project file") << "huge.cpf" << project << 270 * mb << loose(270);
    QTest::newRow("400 MB project file") << "huge.cpf" << project << 400 * mb << loose(400);
    QTest::newRow("a byte over 256 MB") << "huge.cpf" << project << 256 * mb + 1 << loose(257);
    QTest::newRow("400 MB of zeros") << "zeros.cpz" << QByteArray() << 400 * mb << loose(400);
    QTest::newRow("400 MB of zeros as a project file") << "zeros.cpf" << QByteArray() << 400 * mb << loose(400);
    QTest::newRow("400 MB archive of an empty image")
        << "image.cpz" << hugeArchiveStart(QStringLiteral("/image/logo.png"), 0, 0) << 400 * mb << loose(400);
    QTest::newRow("400 MB archive of a 1 KB project file")
        << "stored.cpz" << hugeArchiveStart(QStringLiteral("/show.cpf"), 400 * mb, 1000) << 400 * mb << loose(400);
    QTest::newRow("400 MB archive of a 300 MB project file")
        << "large.cpz" << hugeArchiveStart(QStringLiteral("/show.cpf"), 400 * mb, quint32(300 * mb)) << 400 * mb
        << QStringLiteral("The project archive %1 was not opened: its project file would take 300 MB once "
                          "unpacked, more than 256 MB, the most a project archive holds for it.");
}

// A file larger than an archive holds for a project file is refused by its
// size, whatever it holds, and an archive by the sizes its table announces:
// the box says so, no progress of a read is shown, and nothing more than
// the table is read.
void TestRefusalReasons::aHugeFileIsRefusedBeforeItIsRead()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, start);
    QFETCH(qint64, size);
    QFETCH(QString, told);
    const QString path = m_dir.filePath(QStringLiteral("huge/%1/%2").arg(QTest::currentDataTag(), name));
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The rest left to the file system, which gives it without writing it.
    QCOMPARE(file.write(start), start.size());
    QVERIFY(file.resize(size));
    file.close();
    bool progress = false;
    const ProgressAnswer watch([&progress](QProgressDialog *) { progress = true; });
    const qint64 before = TestSupport::bytesReadSoFar();
    QVERIFY(before >= 0);

    QVERIFY(!m_pEditor->openProject(path));

    const qint64 read = TestSupport::bytesReadSoFar() - before;
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first(), told.arg(path));
    QVERIFY(!progress);
    // A file's stamp or check reads it whole; a sixteenth of it is far more than a table.
    QVERIFY2(read < size / 16, qPrintable(QStringLiteral("%1 bytes read").arg(read)));
    verifyFirstStaysOnShow();
}

// A read that goes on shows that it is working; its Cancel stops it, and the
// project on show stays without another word.
void TestRefusalReasons::aLongReadShowsItsWorkAndCanBeCancelled()
{
    QString project = ProjectFiles::projectIn(m_sFirst);
    const qsizetype end = project.lastIndexOf(QLatin1String("</VMD>"));
    QVERIFY(end > 0);
    project.insert(end, QStringLiteral("<Pad>") + QStringLiteral("<p/>").repeated(1500000) + QStringLiteral("</Pad>\n"));
    const QString path = m_dir.filePath(QStringLiteral("long/show.cpf"));
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(TestSupport::writeAll(path, ProjectFiles::encoded(project)));
    project.clear();
    QString shown;
    const ProgressAnswer cancel([&shown](QProgressDialog *pDialog) {
        shown = pDialog->labelText();
        if (auto *pCancel = pDialog->findChild<QPushButton *>())
            QTest::mouseClick(pCancel, Qt::LeftButton);
    });

    QVERIFY(!m_pEditor->openProject(path));

    QVERIFY2(shown.contains(QDir::toNativeSeparators(path)), qPrintable(shown));
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join('\n')));
    verifyFirstStaysOnShow();
}

// Cancel on a read held part way leaves the project on show as it was, at
// once: nothing of it was touched meanwhile, while the window went on
// drawing and its timers ran. The design it was imported from stays watched.
void TestRefusalReasons::aCancelledReadLeavesTheProjectAsItWas()
{
    MModel *pModel = m_pEditor->model();
    const QString design = pModel->designFilePath();
    QVERIFY2(QFileInfo(design).isFile(), qPrintable(design));
    // A project whose bulk is one long text between its last elements.
    QString project = ProjectFiles::projectIn(m_sFirst);
    const qsizetype end = project.lastIndexOf(QLatin1String("</VMD>"));
    QVERIFY(end > 0);
    project.insert(end, QString(int(MReadProgress::ShowFromBytes / 2), QLatin1Char(' ')));
    const QString path = m_dir.filePath(QStringLiteral("held/show.cpf"));
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(TestSupport::writeAll(path, ProjectFiles::encoded(project)));
    project.clear();
    const QList<CControl *> scenes = pModel->scenes()->children();
    CControl *pPanel = pModel->currentPanel();
    QVERIFY(pPanel);

    // The read is held until Cancel was clicked; a read that held the window
    // too would go on once the hold gave up, and be adopted.
    ReadHold hold;
    QWidget *pWindow = m_pEditor->main()->mainWindow();
    QVERIFY(pWindow);
    const PaintCount painted(pWindow);
    QString shown;
    bool intact = true;
    bool cancelled = false;
    const ProgressAnswer cancel([&](QProgressDialog *pDialog) {
        if (pDialog->objectName() != QLatin1String("readProgress"))
            return;
        shown = pDialog->labelText();
        // Cancelled once the window has drawn again, as the editor's timers
        // go on meanwhile: all they see is the project as it was.
        const int paintsAtShow = painted.paints;
        pWindow->update();
        const bool drawn = QTest::qWaitFor([&] {
            intact = intact && pModel->projectPath() == m_sFirst && pModel->scenes()->children() == scenes
                     && pModel->currentPanel() == pPanel && !pModel->isModified();
            return painted.paints > paintsAtShow;
        });
        auto *pCancel = pDialog->findChild<QPushButton *>();
        if (!drawn || !pCancel)
            return;
        QTest::mouseClick(pCancel, Qt::LeftButton);
        cancelled = true;
        hold.release();
    });

    QVERIFY(!m_pEditor->openProject(path));

    QVERIFY(cancelled);
    QVERIFY2(shown.contains(QDir::toNativeSeparators(path)), qPrintable(shown));
    QVERIFY(intact);
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join('\n')));
    verifyFirstStaysOnShow();
    QCOMPARE(pModel->scenes()->children(), scenes);
    QCOMPARE(pModel->currentPanel(), pPanel);
    QCOMPARE(pModel->designFilePath(), design);

    // Still watched: a change of the design is asked about once the event
    // loop has taken it, and No keeps all as it was.
    QByteArray bytes = TestSupport::readAll(design);
    QVERIFY(TestSupport::writeAll(design, bytes.append(' ')));
    QTRY_COMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first(), QStringLiteral("Content of the .vmp file is changed. Do you wish to reload it?"));
    verifyFirstStaysOnShow();
    QCOMPARE(pModel->scenes()->children(), scenes);
    QCOMPARE(pModel->currentPanel(), pPanel);
}

// A write the system refuses part way names the system's reason, and
// leaves nothing behind.
void TestRefusalReasons::aFailedWriteNamesTheSystemsReason()
{
    const QString target = m_dir.filePath(QStringLiteral("limited/show.cpz"));
    QVERIFY(QDir().mkpath(QFileInfo(target).path()));
    const qint64 archiveBytes = QFileInfo(m_sFirst).size();
    const qint64 projectBytes = ProjectFiles::encoded(ProjectFiles::projectIn(m_sFirst)).size();
    // Room for the project file the save writes first, not for the archive.
    QVERIFY2(projectBytes * 2 < archiveBytes, qPrintable(QString::number(projectBytes)));
    {
        const FileSizeLimit limit(rlim_t((projectBytes + archiveBytes) / 2));
        QVERIFY(limit.m_bSet);
        QVERIFY(!m_pEditor->saveProjectAs(target));
    }

    QCOMPARE(m_boxes.size(), 1);
    const QString reason = QStringLiteral("Reason: %1.").arg(QString::fromLocal8Bit(std::strerror(EFBIG)));
    QVERIFY2(m_boxes.first().startsWith(
                 QStringLiteral("The project could not be saved to %1; nothing there was changed.").arg(target)),
             qPrintable(m_boxes.first()));
    QVERIFY2(m_boxes.first().endsWith(reason), qPrintable(m_boxes.first()));
    QVERIFY2(QDir(QFileInfo(target).path()).isEmpty(),
             qPrintable(QDir(QFileInfo(target).path()).entryList().join(' ')));
    verifyFirstStaysOnShow();
}

// A loose project file is stamped from the bytes its read took, not from
// a read of its own before: what another program wrote there before the
// read took the file is what the editor shows, and its stamp holds it.
void TestRefusalReasons::aFileIsStampedAsItWasRead()
{
    QString project = ProjectFiles::projectIn(m_sFirst);
    const qsizetype end = project.lastIndexOf(QLatin1String("</VMD>"));
    QVERIFY(end > 0);
    project.insert(end, QString(int(MReadProgress::ShowFromBytes / 2), QLatin1Char(' ')));
    const QString path = m_dir.filePath(QStringLiteral("stamped/show.cpf"));
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(TestSupport::writeAll(path, ProjectFiles::encoded(project)));
    const QByteArray written = ProjectFiles::encoded(project.insert(end, QStringLiteral("\n")));
    project.clear();
    ReadHold hold;
    // Written over while the read waits to take it.
    bool rewritten = false;
    const ProgressAnswer writer([&](QProgressDialog *pDialog) {
        if (pDialog->objectName() != QLatin1String("readProgress"))
            return;
        rewritten = TestSupport::writeAll(path, written);
        hold.release();
    });

    QVERIFY(m_pEditor->openProject(path));

    QVERIFY(rewritten);
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join('\n')));
    QVERIFY(m_pEditor->model()->projectStamp().holds(written));
}

VVB_TEST_MAIN(TestRefusalReasons)

#include "tst_refusalreasons.moc"
