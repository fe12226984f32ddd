#include "controllers/ActionId.h"
#include "controllers/KMainController.h"
#include "dialogs/DChooser.h"
#include "dialogs/DMessageBox.h"
#include "dialogs/DPropDialog.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/DesignFixture.h"
#include "support/EditorFixture.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "support/TextAnswer.h"
#include "utility/UArchive.h"
#include "widgets/WWidget.h"

#include <QAbstractButton>
#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QQuickStyle>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cstdio>
#include <memory>

namespace {

// Set for the editor process the test starts: the archive it opens.
const char *const s_pOtherEditorOpens = "VVB_OTHER_EDITOR_OPENS";
const QByteArray s_otherOpened("other editor opened ");
const QByteArray s_otherSaved("other editor saved");

// What an archive packs under that name; null when it packs no such file.
// Unpacked aside: this editor's own folder holds the files of its project.
QByteArray packedFile(const QString &archivePath, const QString &name)
{
    QTemporaryDir aside;
    TestSupport::appSettings()->setValue(QStringLiteral("Path/Archive"), aside.path());
    UArchive archive;
    const QString packed = archive.read(archivePath) ? archive.findLocalPath(name) : QString();
    TestSupport::appSettings()->remove(QStringLiteral("Path/Archive"));
    return packed.isEmpty() ? QByteArray() : TestSupport::readAll(packed);
}

// The folder of the editor that unpacks into folder: the one named after it.
QString editorFolderOf(const QString &folder)
{
    for (QFileInfo info(folder); !info.isRoot(); info.setFile(info.path())) {
        if (info.fileName().startsWith(QLatin1String("editor-")))
            return info.filePath();
    }
    return QString();
}

QByteArray picture(Qt::GlobalColor colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Another editor: this test program started again in the mode that opens
// an archive from File › Open and saves it when told, with the same home.
class OtherEditor
{
public:
    // With the system's temporary folder at temp when it is given.
    bool start(const QString &archivePath, const QString &temp = QString())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(s_pOtherEditorOpens), archivePath);
        if (!temp.isEmpty())
            environment.insert(QStringLiteral("TMPDIR"), temp);
        // Started from inside its isolated home, it keeps that home, settings and cache: the same user.
        m_process.setProcessEnvironment(environment);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("tst_twoeditors"), QStringLiteral("otherEditor")});
        const QByteArray line = waitFor(s_otherOpened);
        m_sFolder = QString::fromUtf8(line.mid(s_otherOpened.size()).trimmed());
        return !m_sFolder.isEmpty();
    }
    // Where it unpacks archives.
    const QString &folder() const { return m_sFolder; }
    bool saveAs(const QString &path)
    {
        m_process.write("save " + path.toUtf8() + '\n');
        return !waitFor(s_otherSaved).isEmpty();
    }
    // A label dropped on its panel, then File › Save.
    bool editAndSave()
    {
        m_process.write("edit\n");
        return !waitFor(s_otherSaved).isEmpty();
    }
    // Ends as a user closes it; false when it did not end well.
    bool quit()
    {
        m_process.closeWriteChannel();
        return m_process.waitForFinished(120000) && m_process.exitStatus() == QProcess::NormalExit
               && m_process.exitCode() == 0;
    }
    // Ends as a crash does, leaving what it unpacked behind.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(120000);
    }
    QString output() { return QString::fromUtf8(m_output + m_process.readAllStandardError()); }

private:
    // The line that starts with prefix; empty when the editor ended or was silent too long.
    QByteArray waitFor(const QByteArray &prefix)
    {
        for (;;) {
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine();
                m_output += line;
                if (line.startsWith(prefix))
                    return line;
            }
            if (!m_process.waitForReadyRead(120000))
                return QByteArray();
        }
    }

    QProcess m_process;
    QByteArray m_output;
    QString m_sFolder;
};

} // namespace

// Two editors of one user, in two processes with the same home: what one
// opens never changes what the other shows or saves, and what an editor
// unpacked goes once no editor uses it.
class TestTwoEditors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openOfAnotherEditorChangesNothing();
    void saveOverAnotherEditorsSaveAsks();
    // The other editor's part, run only in the process the test starts.
    void otherEditor();

private:
    // A project with a picture and a design file named "design.vmp" saved
    // from this editor as path: the design's and the picture's bytes.
    void saveProjectWithPicture(EditorFixture &editor, const QString &path, const DesignFixture &design,
                                const QByteArray &photo);
    QTemporaryDir m_dir;
};

void TestTwoEditors::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

void TestTwoEditors::saveProjectWithPicture(EditorFixture &editor, const QString &path, const DesignFixture &design,
                                            const QByteArray &photo)
{
    const QString folder = QFileInfo(path).path();
    const QString designPath = design.write(folder);
    const QString photoPath = folder + QStringLiteral("/photo.png");
    QVERIFY(TestSupport::writeAll(photoPath, photo));
    QString chosen = designPath;
    DChooser::setResponder([&chosen](const DChooser::Request &) { return chosen; });
    editor.main()->action(ActionId::OpenDesign)->trigger();
    QCOMPARE(editor.model()->designFilePath(), designPath);

    CControl *pImage = editor.drop(QStringLiteral("Image"), 60, 60);
    QVERIFY(pImage);
    editor.click(editor.controlPoint(pImage, 0.5, 0.5));
    QVERIFY(editor.showPropertiesTab());
    QTRY_VERIFY(editor.page());
    auto *pButton = editor.page()->findChild<QAbstractButton *>(QStringLiteral("m_pImageButton"));
    QVERIFY(pButton);
    chosen = photoPath;
    QTest::mouseClick(pButton, Qt::LeftButton);

    chosen = path;
    editor.main()->action(ActionId::SaveProjectAs)->trigger();
    DChooser::setResponder({});
    QCOMPARE(editor.model()->projectPath(), path);
    QCOMPARE(packedFile(path, QStringLiteral("/project/design.vmp")), design.bytes());
    QCOMPARE(packedFile(path, QStringLiteral("/image/photo.png")), photo);
}

void TestTwoEditors::openOfAnotherEditorChangesNothing()
{
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("a")) && QDir(m_dir.path()).mkpath(QStringLiteral("b")));
    // Two projects whose design file and picture have the same names.
    const QString a = m_dir.filePath(QStringLiteral("a/a.cpz"));
    const QString b = m_dir.filePath(QStringLiteral("b/b.cpz"));
    const QByteArray photoA = picture(Qt::red);
    const QByteArray photoB = picture(Qt::blue);
    DesignFixture designB;
    designB.addTelephoneEndpoint();
    {
        EditorFixture builder;
        QVERIFY(builder.isReady());
        saveProjectWithPicture(builder, b, designB, photoB);
        if (QTest::currentTestFailed())
            return;
    }
    QStringList boxes;
    EditorFixture editor;
    QVERIFY(editor.isReady());
    saveProjectWithPicture(editor, a, DesignFixture(), photoA);
    if (QTest::currentTestFailed())
        return;
    TextAnswer::answerBoxes([&boxes](const QString &, const QString &text) {
        boxes << text;
        return 0;
    });

    // This editor opens a; the other, started afterwards, opens b.
    editor.openProject(a);
    QCOMPARE(editor.model()->projectPath(), a);
    const QString ownFolder = UArchive::extractFolderPath();
    CControl *pImage = editor.model()->scenes()->findByName(QStringLiteral("Image"));
    QVERIFY(pImage && pImage->findWidget(QStringLiteral("image")));
    const QString shown = QUrl(pImage->findWidget(QStringLiteral("image"))->widgetProperty("path").toString())
                              .toLocalFile();
    QVERIFY2(shown.startsWith(ownFolder + QLatin1Char('/')), qPrintable(shown));
    OtherEditor other;
    QVERIFY2(other.start(b), qPrintable(other.output()));

    // Each saves what it opened, told of nothing.
    const QString savedA = m_dir.filePath(QStringLiteral("a/a-saved.cpz"));
    editor.saveProjectAs(savedA);
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
    QCOMPARE(packedFile(savedA, QStringLiteral("/project/design.vmp")), DesignFixture().bytes());
    QCOMPARE(packedFile(savedA, QStringLiteral("/image/photo.png")), photoA);
    QCOMPARE(TestSupport::readAll(shown), photoA);
    const QString savedB = m_dir.filePath(QStringLiteral("b/b-saved.cpz"));
    QVERIFY2(other.saveAs(savedB), qPrintable(other.output()));
    QCOMPARE(packedFile(savedB, QStringLiteral("/project/design.vmp")), designB.bytes());
    QCOMPARE(packedFile(savedB, QStringLiteral("/image/photo.png")), photoB);

    QVERIFY(other.folder() != ownFolder);

    // Closed, the other editor leaves nothing; this one's files stay.
    QVERIFY2(other.quit(), qPrintable(other.output()));
    QVERIFY(!QFileInfo::exists(other.folder()));
    QCOMPARE(TestSupport::readAll(shown), photoA);

    // What a crashed editor left, the copy of its design file with it, is
    // cleaned by the next editor to start; nothing is left in the system's
    // temporary folder.
    const QString temp = m_dir.filePath(QStringLiteral("temp"));
    QVERIFY(QDir().mkpath(temp));
    OtherEditor crashed;
    QVERIFY2(crashed.start(b, temp), qPrintable(crashed.output()));
    crashed.kill();
    const QString crashedOwn = editorFolderOf(crashed.folder());
    QVERIFY(QFileInfo(crashed.folder()).isDir());
    QVERIFY(!crashedOwn.isEmpty());
    OtherEditor next;
    QVERIFY2(next.start(b, temp), qPrintable(next.output()));
    QVERIFY(!QFileInfo::exists(crashedOwn));
    QVERIFY2(next.quit(), qPrintable(next.output()));
    QCOMPARE(TestSupport::readAll(shown), photoA);
    // The test program's own empty folders aside, which the killed one could not remove.
    QStringList inTemp;
    for (QDirIterator it(temp, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories); it.hasNext();)
        inTemp << it.next();
    QVERIFY2(inTemp.isEmpty(), qPrintable(inTemp.join(QLatin1Char(' '))));
}

// Two editors with one archive open: the second to save is asked before it
// replaces what the first saved, as Save As asks about an existing file. No
// leaves the file as the first wrote it and the project modified; once
// replaced, the next save asks nothing.
void TestTwoEditors::saveOverAnotherEditorsSaveAsks()
{
    const QString site = m_dir.filePath(QStringLiteral("site/site.cpz"));
    {
        EditorFixture builder;
        QVERIFY(builder.isReady());
        QVERIFY(builder.drop(QStringLiteral("Frame"), 40, 40));
        builder.saveProjectAs(site);
        QCOMPARE(builder.model()->projectPath(), site);
    }
    EditorFixture editor;
    QVERIFY(editor.isReady());
    editor.openProject(site);
    QCOMPARE(editor.model()->projectPath(), site);
    OtherEditor other;
    QVERIFY2(other.start(site), qPrintable(other.output()));

    // The other editor edits and saves first, asked nothing.
    QVERIFY2(other.editAndSave(), qPrintable(other.output()));
    const QByteArray theirs = TestSupport::readAll(site);
    QStringList asked;
    int answer = QMessageBox::No;
    TextAnswer::answerBoxes([&asked, &answer](const QString &title, const QString &text) {
        asked << title + QLatin1Char('\n') + text;
        return answer;
    });
    QVERIFY(editor.drop(QStringLiteral("Frame"), 200, 200));
    editor.main()->action(ActionId::SaveProject)->trigger();
    QCOMPARE(asked, QStringList{QStringLiteral("Save Control Panel File\n%1 has been changed on disk since it "
                                               "was opened or saved here.\nDo you want to replace it?")
                                    .arg(site)});
    QCOMPARE(TestSupport::readAll(site), theirs);
    QVERIFY(editor.model()->isModified());

    answer = QMessageBox::Yes;
    editor.main()->action(ActionId::SaveProject)->trigger();
    QCOMPARE(asked.size(), 2);
    QVERIFY(!editor.model()->isModified());
    QVERIFY(TestSupport::readAll(site) != theirs);
    // Onto the frame, wholly on the canvas: the drop itself asks nothing.
    QVERIFY(editor.drop(QStringLiteral("Label"), 100, 300));
    editor.main()->action(ActionId::SaveProject)->trigger();
    QCOMPARE(asked.size(), 2);
    QVERIFY(!editor.model()->isModified());
    DMessageBox::setBoxResponder({});
    QVERIFY2(other.quit(), qPrintable(other.output()));
}

void TestTwoEditors::otherEditor()
{
    const QString archivePath = qEnvironmentVariable(s_pOtherEditorOpens);
    if (archivePath.isEmpty())
        QSKIP("the part of the other editor, run by openOfAnotherEditorChangesNothing");
    EditorFixture editor;
    QVERIFY(editor.isReady());
    TextAnswer::answerBoxes([](const QString &, const QString &text) {
        qWarning().noquote() << "told:" << text;
        return 0;
    });
    QString chosen = archivePath;
    DChooser::setResponder([&chosen](const DChooser::Request &) { return chosen; });
    editor.main()->action(ActionId::OpenProject)->trigger();
    QCOMPARE(editor.model()->projectPath(), archivePath);
    // Told through the pipe the test reads, at once.
    const auto tell = [](const QByteArray &line) {
        std::fputs((line + '\n').constData(), stdout);
        std::fflush(stdout);
    };
    tell(s_otherOpened + UArchive::extractFolderPath().toUtf8());
    QFile in;
    QVERIFY(in.open(stdin, QIODevice::ReadOnly));
    // Told to save, to edit and save, or closed.
    for (QByteArray line = in.readLine(); !line.isEmpty(); line = in.readLine()) {
        if (line.startsWith("save ")) {
            chosen = QString::fromUtf8(line.mid(5).trimmed());
            editor.main()->action(ActionId::SaveProjectAs)->trigger();
            QCOMPARE(editor.model()->projectPath(), chosen);
            tell(s_otherSaved);
        } else if (line.startsWith("edit")) {
            QVERIFY(editor.drop(QStringLiteral("Label"), 260, 160));
            editor.main()->action(ActionId::SaveProject)->trigger();
            QCOMPARE(editor.model()->projectPath(), archivePath);
            QVERIFY(!editor.model()->isModified());
            tell(s_otherSaved);
        }
    }
    DChooser::setResponder({});
}

VVB_TEST_MAIN(TestTwoEditors)
#include "tst_twoeditors.moc"
