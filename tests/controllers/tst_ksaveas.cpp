/*
 * Tests File › Save As and File › Save through the main controller's actions, with a temporary
 * folder in m_pDir and the file chooser and replace questions answered by fixture helpers. Each
 * test first calls start(), then marks the model modified so that a save has something to clear.
 * It then triggers an action and checks the folder's files, the controller's filePath(), the
 * window title and the modified flag. The chosen name is checked against the archive it should
 * become, and user files against any change.
 */
#include "commands/BCommand.h"
#include "commands/BCommandFactory.h"
#include "commands/BCommandId.h"
#include "commands/BCommandProcessor.h"
#include "commands/BToolSelectCommand.h"
#include "controllers/ActionId.h"
#include "controllers/ControllerId.h"
#include "controllers/KMainController.h"
#include "controllers/KQmlController.h"
#include "controllers/KTreeController.h"
#include "dialogs/DChooser.h"
#include "dialogs/DMessageBox.h"
#include "dialogs/DModalDialog.h"
#include "dialogs/DPanelSetupDialog.h"
#include "dialogs/DTemplateDialog.h"
#include "dialogs/DVMPReloadWarningDialog.h"
#include "hardware/HRoot.h"
#include "model/CComposite.h"
#include "model/MModel.h"
#include "model/MProject.h"
#include "support/DesignFixture.h"
#include "support/DialogDriver.h"
#include "support/FakeMobileDevice.h"
#include "support/MainOperationsFixture.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "utility/UArchive.h"
#include "views/MainWindow.h"
#include "views/VTree.h"
#include "widgets/MQmlInterface.h"
#include "widgets/WWidget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>

// Save As writes the archive, and replaces only what it asked about.
class TestKSaveAs : public MainOperationsFixture
{
    Q_OBJECT

private slots:
    // QtTest pairs each _data slot with the slot of the same name and runs that test once per row,
    // so each row here is a separate case.
    void saveAsWritesTheArchive_data();
    void saveAsWritesTheArchive();
    void saveAsReplacesOnlyWhatItAsked_data();
    void saveAsReplacesOnlyWhatItAsked();
    void saveOfALooseProjectFileAsksForTheArchive_data();
    void saveOfALooseProjectFileAsksForTheArchive();
};

void TestKSaveAs::saveAsWritesTheArchive_data()
{
    QTest::addColumn<QString>("chosen");  // relative to the temporary folder
    QTest::addColumn<QString>("written"); // the only file in its folder afterwards
    // The project file suffix gives way to the archive suffix, and a name without a suffix gains
    // one. The dotted rows check that a dot in the folder name is not taken as the suffix:
    // "dotted.folder/show" must become ".../show.cpz".
    QTest::newRow("archive name") << "show.cpz" << "show.cpz";
    QTest::newRow("project file name") << "show.cpf" << "show.cpz";
    QTest::newRow("no suffix, dotted folder") << "dotted.folder/show" << "dotted.folder/show.cpz";
    QTest::newRow("project file name, dotted folder") << "dotted.folder/show.cpf" << "dotted.folder/show.cpz";
}

// Whatever the name, the project goes into "<name>.cpz", and the editor
// keeps the path it wrote: the title names it and the next save goes there.
void TestKSaveAs::saveAsWritesTheArchive()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    start();
    // Needed only by the dotted rows. entryList(QDir::Files) lists files alone, so this subfolder
    // never shows in the top folder's listing.
    QVERIFY(QDir(m_pDir->path()).mkdir(QStringLiteral("dotted.folder")));
    // The chosen name is made absolute inside the temporary folder before it is given to the
    // chooser.
    answerFiles(m_pDir->filePath(chosen));
    // Setting the flag first means the later !isModified() check shows that a save really
    // completed.
    m_pModel->setModified(true);
    m_pMain->action(ActionId::SaveProjectAs)->trigger();

    const QString archive = m_pDir->filePath(written);
    const QFileInfo target(archive);
    // The archive must be alone in its folder: no loose project file or leftover file may be
    // written beside it.
    QCOMPARE(target.dir().entryList(QDir::Files), QStringList{target.fileName()});
    QCOMPARE(m_pMain->filePath(), archive);
    // The title carries the file name only, not the full path.
    QCOMPARE(m_pMain->mainWindow()->windowTitle(), QStringLiteral("Velmora Viviza builder - ") + target.fileName());
    QVERIFY(!m_pModel->isModified());

    // Save goes to the same archive without asking.
    QVERIFY(QFile::remove(archive));
    m_pModel->setModified(true);
    m_pMain->action(ActionId::SaveProject)->trigger();
    // The count still holds the single request from Save As, so Save reused the kept path without
    // opening the chooser.
    QCOMPARE(m_asked.size(), 1);
    QVERIFY(!m_pModel->isModified());
    // The archive removed just above is back, so Save wrote it again.
    QCOMPARE(target.dir().entryList(QDir::Files), QStringList{target.fileName()});
}

void TestKSaveAs::saveAsReplacesOnlyWhatItAsked_data()
{
    QTest::addColumn<QString>("chosen");      // typed into the chooser
    QTest::addColumn<QStringList>("present"); // the user's files in the folder before
    QTest::addColumn<int>("answer");          // to a question about replacing
    QTest::addColumn<QStringList>("asked");   // the files asked about, by whom
    QTest::addColumn<bool>("saved");

    // Answers are stored as int because the "answer" column is typed int.
    const int yes = QMessageBox::Yes;
    const int no = QMessageBox::No;
    QTest::newRow("new name") << "show.cpz" << QStringList() << yes << QStringList() << true;
    QTest::newRow("archive there, replaced") << "show.cpz" << QStringList{"show.cpz"} << yes
                                             << QStringList{"editor: show.cpz"} << true;
    QTest::newRow("archive there, kept") << "show.cpz" << QStringList{"show.cpz"} << no
                                         << QStringList{"editor: show.cpz"} << false;
    QTest::newRow("project file typed, archive there, kept")
        << "show.cpf" << QStringList{"show.cpz"} << no << QStringList{"editor: show.cpz"} << false;
    QTest::newRow("project file typed, both there, replaced")
        << "show.cpf" << QStringList{"show.cpf", "show.cpz"} << yes << QStringList{"editor: show.cpz"} << true;
    QTest::newRow("user's project file beside") << "show.cpz" << QStringList{"show.cpf"} << yes << QStringList()
                                                << true;
    QTest::newRow("user's project file typed") << "show.cpf" << QStringList{"show.cpf"} << yes << QStringList()
                                               << true;
}

// Save As asks once, about the archive it will write, and only when that
// exists; whatever the answer, no other file of the folder changes, and
// "No" keeps the project unsaved.
void TestKSaveAs::saveAsReplacesOnlyWhatItAsked()
{
    QFETCH(QString, chosen);
    QFETCH(QStringList, present);
    QFETCH(int, answer);
    QFETCH(QStringList, asked);
    QFETCH(bool, saved);
    start();
    QDir folder(m_pDir->path());
    // Every present file gets text naming it, so a later read can tell whether it was touched.
    for (const QString &name : std::as_const(present))
        QVERIFY(TestSupport::writeAll(folder.filePath(name), "the user's " + name.toUtf8()));
    QStringList questions;
    // Answers the chooser with the chosen path and every replace question with `answer`, and
    // records each question's text in `questions`.
    answerReplaceQuestions(folder.filePath(chosen), answer, &questions);
    m_pModel->setModified(true);

    m_pMain->action(ActionId::SaveProjectAs)->trigger();

    QCOMPARE(questions.size(), asked.size());
    // Example: "editor: show.cpz" gives who "editor:" and file "<folder>/show.cpz". The question
    // must start with the first and contain the second.
    for (int i = 0; i < asked.size(); ++i) {
        const QString who = asked.at(i).section(QLatin1Char(' '), 0, 0);
        const QString file = folder.filePath(asked.at(i).section(QLatin1Char(' '), 1));
        QVERIFY2(questions.at(i).startsWith(who) && questions.at(i).contains(file), qPrintable(questions.at(i)));
    }
    const QString archive = folder.filePath(QStringLiteral("show.cpz"));
    // Expected listing after a save: the present files plus show.cpz once, sorted to match
    // entryList's order by name. For example, present {show.cpf} becomes {show.cpf, show.cpz}.
    QStringList files = present;
    if (!files.contains(QStringLiteral("show.cpz")))
        files << QStringLiteral("show.cpz");
    files.sort();
    QCOMPARE(folder.entryList(QDir::Files), saved ? files : present);
    for (const QString &name : std::as_const(present)) {
        // Only a saved show.cpz may differ; it was overwritten. Every other present file must keep
        // its text whatever the answer.
        if (!saved || name != QLatin1String("show.cpz"))
            QCOMPARE(TestSupport::readAll(folder.filePath(name)), "the user's " + name.toUtf8());
    }
    QCOMPARE(m_pModel->isModified(), !saved);
    // A refused save leaves the path empty, since the project never had a file.
    QCOMPARE(m_pMain->filePath(), saved ? archive : QString());
    if (saved) {
        UArchive written;
        QVERIFY(written.read(archive));
        // Even when show.cpf was typed, that name lives only as the entry inside the archive.
        QVERIFY(!written.findLocalPath(QStringLiteral("/show.cpf")).isEmpty());
    }
}

void TestKSaveAs::saveOfALooseProjectFileAsksForTheArchive_data()
{
    QTest::addColumn<bool>("archiveThere"); // a show.cpz of the user's beside the opened show.cpf
    QTest::addColumn<int>("answer");
    // No question is asked in this row, so the No answer is never used and the save goes ahead.
    QTest::newRow("no archive there") << false << int(QMessageBox::No);
    QTest::newRow("archive there, replaced") << true << int(QMessageBox::Yes);
    QTest::newRow("archive there, kept") << true << int(QMessageBox::No);
}

// A loose project file opened and saved goes into the archive of its name:
// the user is asked before an archive there is replaced, and the next save
// goes to the archive without asking again.
void TestKSaveAs::saveOfALooseProjectFileAsksForTheArchive()
{
    QFETCH(bool, archiveThere);
    QFETCH(int, answer);
    start();
    QDir folder(m_pDir->path());
    // Saving into a "packed" subfolder and pulling the .cpf out of the archive gives real project
    // bytes to open loose. The subfolder keeps that archive out of the top folder's listing.
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("packed"))));
    const QString packed = folder.filePath(QStringLiteral("packed/show.cpz"));
    QVERIFY(m_pModel->saveProject(packed));
    UArchive unpacked;
    QVERIFY(unpacked.read(packed));
    const QByteArray project = TestSupport::readAll(unpacked.findLocalPath(QStringLiteral("/show.cpf")));
    QVERIFY(!project.isEmpty());
    const QString loose = folder.filePath(QStringLiteral("show.cpf"));
    const QString archive = folder.filePath(QStringLiteral("show.cpz"));
    QVERIFY(TestSupport::writeAll(loose, project));
    if (archiveThere)
        QVERIFY(TestSupport::writeAll(archive, "the user's archive"));
    answerFiles(loose);
    m_pMain->action(ActionId::OpenProject)->trigger();
    // After opening, the controller's path is the loose file, not an archive.
    QCOMPARE(m_pMain->filePath(), loose);
    QStringList questions;
    // An empty path is passed because no chooser is expected; only the replace question is
    // answered.
    answerReplaceQuestions(QString(), answer, &questions);

    m_pMain->action(ActionId::SaveProject)->trigger();

    // Example: archive there and answer No gives saved false; no archive gives saved true whatever
    // the answer.
    const bool saved = !archiveThere || answer == QMessageBox::Yes;
    QCOMPARE(questions.size(), archiveThere ? 1 : 0);
    if (archiveThere)
        QVERIFY2(questions.first().contains(archive), qPrintable(questions.first()));
    // The opened loose file is never rewritten, in any row.
    QCOMPARE(TestSupport::readAll(loose), project);
    // The user's archive keeps its text exactly when the save was refused.
    QCOMPARE(TestSupport::readAll(archive) == "the user's archive", !saved);
    QCOMPARE(m_pMain->filePath(), saved ? archive : loose);
    if (!saved)
        return;
    m_pMain->action(ActionId::SaveProject)->trigger();
    // The question count is unchanged, so the second save went straight to the archive.
    QCOMPARE(questions.size(), archiveThere ? 1 : 0);
    QCOMPARE(folder.entryList(QDir::Files), (QStringList{"show.cpf", "show.cpz"}));
}

VVB_TEST_MAIN(TestKSaveAs)
#include "tst_ksaveas.moc"
