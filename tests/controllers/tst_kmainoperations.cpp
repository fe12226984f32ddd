/*
 * Exercises the main controller's file, edit and canvas operations with no user present. Every
 * test calls start() for a fresh model and controller. It installs responders on DChooser,
 * DMessageBox and DModalDialog so that file choosers, message boxes and modal dialogs are answered
 * in code. It then invokes a slot or triggers an action and checks the model, the controller's
 * actions, the settings and the files in a temporary folder. The responders record what was asked
 * in m_asked and m_warnings. init() clears those records and the application settings, and
 * cleanup() removes every responder and the model, so no answer or record passes from one test or
 * data row to the next.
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
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// One question put to the test by a file chooser or a modal dialog, kept in m_asked in the order
// the questions came.
struct Asked
{
    // True only when a chooser asked for a file to save; always false for the dialogs recorded by
    // answerDialogs and newOffersTheTemplates.
    bool save = false;
    // The window title of the chooser or dialog; the checks compare it to tell which question
    // came.
    QString title;
    // The location the chooser was told to start in; left empty for recorded dialogs.
    QString start;
    // The file filter the chooser offered, such as the control panel filter checked in
    // fileOperations; empty for dialogs.
    QString filter;
};

} // namespace

// The file operations behind the menus, with their file choosers and boxes
// answered by the test: new, open, save as, import, and saves that fail.
class TestKMainOperations : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test; init and cleanup run around every test function and every
    // data row.
    void initTestCase();
    void init();
    void cleanup();
    // Each slot ending in _data fills the row table for the slot of the same name, and QtTest runs
    // that slot once per row with init and cleanup around it.
    void fileOperations_data();
    void fileOperations();
    void failedSaveReportsFalse_data();
    void failedSaveReportsFalse();
    void promptBeforeLosingChanges_data();
    void promptBeforeLosingChanges();
    void badChoicesKeepTheProject_data();
    void badChoicesKeepTheProject();
    void failedOpenKeepsTheOpenProject_data();
    void failedOpenKeepsTheOpenProject();
    void failedImportKeepsTheProject_data();
    void failedImportKeepsTheProject();
    void refusedPackedDesignIsKept();
    void receivedProjectOpensAsFileOpenDoes();
    void receiveChosenInTheSetupMenuOpensTheProject();
    void newOffersTheTemplates_data();
    void newOffersTheTemplates();
    void newFromAnUnreadableTemplateNamesTheBlankProject();
    void reloadWarningAsksFirst_data();
    void reloadWarningAsksFirst();
    void watcherFollowsTheDesignFile();
    void saveAsWritesTheArchive_data();
    void saveAsWritesTheArchive();
    void saveAsReplacesOnlyWhatItAsked_data();
    void saveAsReplacesOnlyWhatItAsked();
    void saveOfALooseProjectFileAsksForTheArchive_data();
    void saveOfALooseProjectFileAsksForTheArchive();
    void editCommandsWithoutCommandsChangeNothing();
    void editModeGoesOffline();
    void sendAndExitPinReachTheModel();
    void canvasActionRunsTheSetupDialog_data();
    void canvasActionRunsTheSetupDialog();
    void sendActionSendsTheSavedArchive();
    void layoutActionOpensThePanelSetup();
    void levelAndMeterStoreTheChoice_data();
    void levelAndMeterStoreTheChoice();
    void newAndOpenLeaveTheOldDesign_data();
    void newAndOpenLeaveTheOldDesign();
    void everyActionHasARow();
    void everyActionDoesItsWork_data();
    void everyActionDoesItsWork();
    void centringFollowsShift_data();
    void centringFollowsShift();

public slots:
    // The desktop's handler of local files, replaced while help is opened.
    void openedUrl(const QUrl &url);

private:
    // Returns the first of the controller's child actions whose text, ampersand included, equals
    // `text`, or null when none does.
    QAction *actionByText(const QString &text) const;
    QList<CControl *> dropLabels();
    void clickControls(const QList<CControl *> &controls);
    // Builds a new model and a new controller for the test; every test calls it first.
    void start();
    // The sorted labels of the design's Chassis nodes; empty when no design is loaded.
    QStringList processorLabels() const;
    // Answers every file chooser with `answer` and records what was asked.
    void answerFiles(const QString &answer);
    // Answers every chooser with `answer` and every box with `boxAnswer`,
    // recording in `pAsked` the text of each question about replacing a
    // file: the editor's own, and the one a save chooser asks itself when
    // told to and the chosen file exists.
    void answerReplaceQuestions(const QString &answer, int boxAnswer, QStringList *pAsked);
    // Answers the unsaved-changes question with `answer`, recording its title
    // in `pTitles` when given; any other box is answered with its first
    // button and its text recorded in m_warnings.
    void answerBoxes(int answer, QStringList *pTitles = nullptr);
    // Answers the editor's dialogs as a user: the template list picks the
    // named template and presses OK (Cancel without a name), the reload
    // warning is answered Yes when `proceed`; any other dialog is cancelled.
    // Each is recorded in m_asked under its window title.
    void answerDialogs(const QString &templateName, bool proceed = true);

    // Owned here and reset in cleanup, so no model outlives its test.
    std::unique_ptr<MModel> m_pModel;
    // Never deleted here: start() registers it with the model, and cleanup only clears the
    // pointer.
    KMainController *m_pMain = nullptr;
    // Every chooser request and recorded dialog, oldest first; cleared in init and by some tests
    // part-way through, so that only later questions are counted.
    QList<Asked> m_asked;
    // The text of each message box other than the unsaved-changes question, as answerBoxes records
    // it; tests read it to learn what the user was told.
    QStringList m_warnings;
    // A new temporary folder for each test and row; replacing it destroys the previous one
    // together with its files.
    std::unique_ptr<QTemporaryDir> m_pDir;
    // The URLs handed to openedUrl while it is the handler for file URLs; the help action is
    // checked against them.
    QList<QUrl> m_openedUrls;
};

void TestKMainOperations::initTestCase()
{
    // As main() does, before any QML engine exists.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

// Resets everything the tests share, so that each row starts with no settings, no records and
// default answers.
void TestKMainOperations::init()
{
    // Without this, settings stored by an earlier test could remain; badChoicesKeepTheProject, for
    // example, expects Path/Panels and Path/Designs to be absent.
    TestSupport::appSettings()->clear();
    m_asked.clear();
    m_warnings.clear();
    m_openedUrls.clear();
    // Assigning the new folder destroys the folder of the previous row.
    m_pDir = std::make_unique<QTemporaryDir>();
    // The default answer is No to the unsaved-changes question, and the first button for any other
    // box, whose text is recorded.
    answerBoxes(QMessageBox::No);
    // A dialog that is not answered by the test is cancelled.
    DModalDialog::setResponder([](DModalDialog *) { return 0; });
}

// Runs after each test function and row, even when a check has failed and returned early.
void TestKMainOperations::cleanup()
{
    // An empty function clears each responder, so no lambda that captures a finished test's locals
    // or data can be called later.
    DMessageBox::setResponder({});
    DChooser::setResponder({});
    DModalDialog::setResponder({});
    // The test's model is destroyed here. m_pMain is only cleared, because it was registered with
    // that model.
    m_pModel.reset();
    m_pMain = nullptr;
}

// Gives the controller the model and the application, then registers it with the model; called
// before anything is triggered.
void TestKMainOperations::start()
{
    m_pModel = std::make_unique<MModel>();
    m_pMain = new KMainController;
    m_pMain->setModel(m_pModel.get());
    m_pMain->setApplication(qApp);
    m_pModel->addController(m_pMain);
}

QStringList TestKMainOperations::processorLabels() const
{
    QStringList labels;
    QList<HNode *> nodes;
    // Collects every node of category Chassis below the design's root into `nodes`; with no design
    // loaded nothing is collected.
    m_pModel->rootNode()->collectByCategory(QStringLiteral("Chassis"), &nodes);
    for (const HNode *pProcessor : std::as_const(nodes))
        labels << pProcessor->label();
    // Sorted, so comparisons do not depend on the tree's order; the design fixture gives {"Annex
    // Rack", "Main Rack"}.
    labels.sort();
    return labels;
}

void TestKMainOperations::answerFiles(const QString &answer)
{
    // Replaces any earlier chooser responder. Every chooser, whatever its kind, gets the same
    // answer, and an empty answer acts as a refused chooser.
    DChooser::setResponder([this, answer](const DChooser::Request &request) {
        m_asked << Asked{request.kind == DChooser::SaveFile, request.title, request.start, request.filter};
        return answer;
    });
}

// Unlike answerBoxes, this box responder does not filter: every box gets boxAnswer and is recorded
// as a replace question.
void TestKMainOperations::answerReplaceQuestions(const QString &answer, int boxAnswer, QStringList *pAsked)
{
    DChooser::setResponder([this, answer, pAsked](const DChooser::Request &request) {
        m_asked << Asked{request.kind == DChooser::SaveFile, request.title, request.start, request.filter};
        // The chooser itself would ask only when it saves, is told to confirm overwriting, and the
        // answered file exists; in that case the question is recorded here instead of shown.
        if (request.kind == DChooser::SaveFile && request.confirmOverwrite && QFileInfo::exists(answer))
            *pAsked << QStringLiteral("chooser: ") + answer;
        return answer;
    });
    // Replaces the box responder installed by init, so m_warnings receives nothing while this one
    // is active.
    DMessageBox::setResponder([boxAnswer, pAsked](const QString &, const QString &text) {
        *pAsked << QStringLiteral("editor: ") + text;
        return boxAnswer;
    });
}

namespace {

// The design file an archive packs; empty when it packs none.
QByteArray packedDesign(const QString &archivePath)
{
    UArchive archive;
    // The design is looked up at /project/design.vmp inside the archive; a failed read and a
    // missing entry both give an empty path.
    const QString packed = archive.read(archivePath) ? archive.findLocalPath(QStringLiteral("/project/design.vmp"))
                                                     : QString();
    // An empty path gives an empty array, so the caller's comparison fails instead of reading an
    // unrelated file.
    return packed.isEmpty() ? QByteArray() : TestSupport::readAll(packed);
}

// Clicks a standard button of the first button box found in the dialog.
void pressButton(QWidget *pDialog, QDialogButtonBox::StandardButton which)
{
    auto *pBox = pDialog->findChild<QDialogButtonBox *>();
    // QVERIFY returns from this void helper on failure, so the failure is recorded and no click is
    // made; the caller goes on with its own return value.
    QVERIFY(pBox && pBox->button(which));
    QTest::mouseClick(pBox->button(which), Qt::LeftButton);
}

} // namespace

void TestKMainOperations::answerBoxes(int answer, QStringList *pTitles)
{
    // Replaces the box responder, so the answer and the list of titles apply to every box that
    // follows until another responder is set.
    DMessageBox::setResponder([this, answer, pTitles](const QString &title, const QString &text) {
        // Only this exact wording counts as the unsaved-changes question; any other text,
        // including a reworded question, goes down the warning path.
        if (text != QLatin1String("There are unsaved changes. Would you like to save?")) {
            m_warnings << text;
            return 0;
        }
        // Titles are recorded only when the caller passed a list, so the default installed by init
        // records none.
        if (pTitles)
            *pTitles << title;
        // `answer` is a QMessageBox button value such as Yes, No or Cancel, passed through
        // unchanged.
        return answer;
    });
}

void TestKMainOperations::answerDialogs(const QString &templateName, bool proceed)
{
    // Replaces any earlier dialog responder, including the one from init that cancels everything.
    DModalDialog::setResponder([this, templateName, proceed](DModalDialog *pDialog) {
        // Recorded before it is answered, whatever kind of dialog it is, with an empty start and
        // filter and save set to false.
        m_asked << Asked{false, pDialog->windowTitle(), QString(), QString()};
        if (qobject_cast<DTemplateDialog *>(pDialog)) {
            // The template list is found by its object name inside the template dialog.
            auto *pList = pDialog->findChild<QListWidget *>(QStringLiteral("m_pFileList"));
            const QList<QListWidgetItem *> found = pList->findItems(templateName, Qt::MatchExactly);
            // With no name, or a name not in the list, the dialog is cancelled with its own Cancel
            // button as well as by returning 0.
            if (templateName.isEmpty() || found.isEmpty()) {
                pressButton(pDialog, QDialogButtonBox::Cancel);
                return 0;
            }
            // A click at the centre of the item selects it, as a user would, before OK is pressed.
            QTest::mouseClick(pList->viewport(), Qt::LeftButton, {},
                              pList->visualItemRect(found.first()).center());
            pressButton(pDialog, QDialogButtonBox::Ok);
            // The return value is the dialog's result as the responders of this file use it: 1 for
            // accepted, 0 for rejected.
            return 1;
        }
        if (qobject_cast<DVMPReloadWarningDialog *>(pDialog)) {
            // Answered with the dialog's own Yes or No button, and by the matching return value.
            pressButton(pDialog, proceed ? QDialogButtonBox::Yes : QDialogButtonBox::No);
            return proceed ? 1 : 0;
        }
        // Any other dialog is recorded and then rejected.
        return 0;
    });
}

void TestKMainOperations::fileOperations_data()
{
    // The name of the controller slot to call, invoked by name with QMetaObject.
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("file");    // in the temporary folder
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("folderKey"); // settings key that remembers the folder
    // When false, the controller's filePath must be empty afterwards.
    QTest::addColumn<bool>("keepsPath");    // m_filePath becomes the file

    // Save As and Open share this filter and the folder key Path/Panels.
    const QString panels = QStringLiteral("Control Panel Files (*.cpz *.cpf)");
    QTest::newRow("save as") << "saveAsVC" << "saved.cpz" << true << "Save Control Panel File" << panels
                             << "Path/Panels" << true;
    QTest::newRow("open") << "openVC" << "saved.cpz" << false << "Open Control Panel File" << panels << "Path/Panels"
                          << true;
    // Importing a design uses its own filter and the key Path/Designs, and leaves the project's
    // file path empty.
    QTest::newRow("import") << "openVMP" << "design.vmp" << false << "Open Velmora Designer File"
                            << "VMD Files (*.vmp)" << "Path/Designs" << false;
}

void TestKMainOperations::fileOperations()
{
    QFETCH(QString, slot);
    QFETCH(QString, file);
    QFETCH(bool, save);
    QFETCH(QString, title);
    QFETCH(QString, filter);
    QFETCH(QString, folderKey);
    QFETCH(bool, keepsPath);

    start();
    const QString folder = m_pDir->path() + QLatin1Char('/');
    // Something to open: the start-up project saved under the row's name.
    QVERIFY(m_pModel->saveProject(folder + QStringLiteral("saved.cpz")));
    // The design fixture is written into the folder. The import row's design.vmp must come from
    // this write, as the check that follows requires.
    const QString design = DesignFixture().write(m_pDir->path());
    QVERIFY(!design.isEmpty());
    const QString path = folder + file;
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
    // Save As to a new name: replacing a file is asked about, and tested, elsewhere.
    if (save)
        QVERIFY(QFile::remove(path));
    // The chooser answers with the row's file.
    answerFiles(path);
    // Online first, so that the last check can show that each operation leaves the action and the
    // model in step.
    m_pModel->setConnectionEnabled(true);
    m_pMain->setActionChecked(ActionId::GoOnline, true);

    // invokeMethod returns false, and the test fails, when the controller has no slot of that
    // name.
    QVERIFY(QMetaObject::invokeMethod(m_pMain, slot.toLatin1().constData()));

    // The default dialog responder records nothing, so this counts choosers alone: exactly one per
    // operation.
    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(m_asked.first().save, save);
    QCOMPARE(m_asked.first().title, title);
    QCOMPARE(m_asked.first().filter, filter);
    // No box other than the unsaved-changes question may have appeared.
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
    QCOMPARE(m_pMain->filePath(), keepsPath ? path : QString());
    if (!folderKey.isEmpty())
        QCOMPARE(m_pMain->settings()->value(folderKey).toString(), folder);
    if (slot == QLatin1String("openVMP")) {
        QCOMPARE(m_pModel->designFilePath(), path);
        // An import marks the project modified even though no file of the project was written.
        QVERIFY(m_pModel->isModified());
    } else {
        const QString name = QFileInfo(path).fileName();
        // After Save As or Open, the window title ends with the name of the file.
        QCOMPARE(m_pMain->mainWindow()->windowTitle(), QStringLiteral("Velmora Viviza builder - ") + name);
        QVERIFY(m_pModel->currentPanel());
    }
    // New and Open start offline; every row leaves "Go Online" showing the model.
    if (slot != QLatin1String("saveAsVC") && slot != QLatin1String("openVMP"))
        QVERIFY(!m_pModel->isConnectionEnabled());
    QCOMPARE(m_pMain->action(ActionId::GoOnline)->isChecked(), m_pModel->isConnectionEnabled());
}

void TestKMainOperations::failedSaveReportsFalse_data()
{
    QTest::addColumn<QString>("answer"); // relative to the temporary folder; empty: refused
    QTest::addColumn<bool>("warned");

    QTest::newRow("chooser refused") << QString() << false;
    // A folder that does not exist lets the chooser answer but makes the write fail, and a box
    // reports it.
    QTest::newRow("folder missing") << QStringLiteral("missing/sub/a.cpz") << true;
}

void TestKMainOperations::failedSaveReportsFalse()
{
    QFETCH(QString, answer);
    QFETCH(bool, warned);

    start();
    // The title from before the attempts, to be compared after both saves fail.
    const QString title = m_pMain->mainWindow()->windowTitle();
    answerFiles(answer.isEmpty() ? QString() : m_pDir->path() + QLatin1Char('/') + answer);
    m_pModel->setModified(true);

    // Without a path Save falls back to Save As.
    QVERIFY(!m_pMain->saveVC());
    // Save As fails as well, for the same reason.
    QVERIFY(!m_pMain->saveAsVC());
    // Two choosers: one from Save falling back to Save As, and one from Save As itself.
    QCOMPARE(m_asked.size(), 2);
    // A refused chooser warns nobody; a failed write shows one box or more.
    QCOMPARE(!m_warnings.isEmpty(), warned);
    QVERIFY(m_pMain->filePath().isEmpty());
    QCOMPARE(m_pMain->mainWindow()->windowTitle(), title);
    // Nothing was saved, so the project stays modified.
    QVERIFY(m_pModel->isModified());
    // The save prompt's Yes with a failed Save As keeps the caller from going on.
    answerBoxes(QMessageBox::Yes);
    // promptSave returns false, which the caller takes as a reason to stop.
    QVERIFY(!m_pMain->promptSave(QStringLiteral("Exit")));
}

void TestKMainOperations::promptBeforeLosingChanges_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer");
    // Choosers and dialogs share m_asked, so this list compares both, in the order they came.
    QTest::addColumn<QStringList>("choosers"); // titles of the file choosers and dialogs, in order

    const QString saveAs = QStringLiteral("Save Control Panel File");
    // When the project is unmodified, no question comes; the row's Cancel is never used, and the
    // template list appears and is cancelled.
    QTest::newRow("new, nothing to save") << "newVC" << false << int(QMessageBox::Cancel)
                                          << QStringList{"Select a Template"};
    QTest::newRow("open, nothing to save") << "openVC" << false << int(QMessageBox::Cancel)
                                           << QStringList{"Open Control Panel File"};
    // Cancel at the question stops before either the template list or a chooser appears.
    QTest::newRow("new, cancelled") << "newVC" << true << int(QMessageBox::Cancel) << QStringList{};
    // No skips saving and goes straight to the open chooser, which is refused.
    QTest::newRow("open, do not save") << "openVC" << true << int(QMessageBox::No)
                                       << QStringList{"Open Control Panel File"};
    // Never saved: Yes opens Save As, and refusing it there cancels the operation.
    QTest::newRow("new, save refused") << "newVC" << true << int(QMessageBox::Yes) << QStringList{saveAs};
    QTest::newRow("open, save refused") << "openVC" << true << int(QMessageBox::Yes) << QStringList{saveAs};
}

void TestKMainOperations::promptBeforeLosingChanges()
{
    QFETCH(QString, slot);
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(QStringList, choosers);

    start();
    QStringList questions;
    // The questions list receives the title of each unsaved-changes question.
    answerBoxes(answer, &questions);
    // Every chooser is refused and every dialog cancelled, so no row can replace the project.
    answerFiles(QString());
    answerDialogs(QString());
    m_pModel->setModified(modified);
    CControl *pPanel = m_pModel->currentPanel();

    QVERIFY(QMetaObject::invokeMethod(m_pMain, slot.toLatin1().constData()));
    // One question exactly when the project was modified.
    QCOMPARE(questions.size(), modified ? 1 : 0);
    QStringList titles;
    for (const Asked &asked : m_asked)
        titles << asked.title;
    QCOMPARE(titles, choosers);
    // Nothing was chosen: the project stays as it was.
    QCOMPARE(m_pModel->currentPanel(), pPanel);
    // No row saved anything, so the modified flag is as it was set.
    QCOMPARE(m_pModel->isModified(), modified);
}

void TestKMainOperations::badChoicesKeepTheProject_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QByteArray>("content"); // of the chosen file; empty: the file does not exist
    // True when the row may end with a different panel from the one at the start.
    QTest::addColumn<bool>("reset");         // the project was replaced by a blank one

    QTest::newRow("template list cancelled") << "newVC" << QByteArray() << false;
    // A missing project still ends with a blank project in place of the old one.
    QTest::newRow("missing project") << "openVC" << QByteArray() << true;
    QTest::newRow("damaged project") << "openVC" << QByteArray("<VMD><Scenes") << true;
    // A damaged design read by the import leaves the panel in place.
    QTest::newRow("damaged design") << "openVMP" << QByteArray("<Design><Node") << false;
}

void TestKMainOperations::badChoicesKeepTheProject()
{
    QFETCH(QString, slot);
    QFETCH(QByteArray, content);
    QFETCH(bool, reset);

    start();
    // Every row uses the same .cpf name; the import row reads it as a design file all the same.
    const QString path = m_pDir->path() + QStringLiteral("/chosen.cpf");
    // Empty content writes nothing, so the file does not exist.
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    answerFiles(path);
    // Recorded to check the rows that must keep the same panel object.
    CControl *pPanel = m_pModel->currentPanel();

    QVERIFY(QMetaObject::invokeMethod(m_pMain, slot.toLatin1().constData()));
    // The editor goes on with a panel to work on, and no path to save over.
    QVERIFY(m_pModel->currentPanel());
    // Only the rows with reset may end with a different panel.
    QVERIFY(reset || m_pModel->currentPanel() == pPanel);
    QVERIFY(m_pMain->filePath().isEmpty());
    QVERIFY(m_pModel->designFilePath().isEmpty());
    // A choice that failed is not remembered as a folder for either kind of file.
    QVERIFY(!m_pMain->settings()->contains(QStringLiteral("Path/Panels")));
    QVERIFY(!m_pMain->settings()->contains(QStringLiteral("Path/Designs")));
}

void TestKMainOperations::failedOpenKeepsTheOpenProject_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("damage"); // "half": the first half of a saved archive; "design": a design
                                         // file; "empty": no bytes; else the file's text
    QTest::addColumn<QString>("why");    // what the box says besides the file's name
    QTest::newRow("truncated archive") << "cut.cpz" << "half" << "damaged";
    // A project file whose contents are not a project.
    QTest::newRow("not a project") << "noise.cpf" << "\x01\x02 noise" << "damaged";
    // Empty damage writes no file, so the open finds nothing.
    QTest::newRow("missing file") << "missing.cpz" << "" << "cannot be opened";
    QTest::newRow("design file typed") << "design.vmp" << "design" << "design file";
    QTest::newRow("design file as a project file") << "design.cpf" << "design" << "design file";
    // Well-formed XML whose root element differs from a project's.
    QTest::newRow("other root") << "other.cpf" << "<?xml version=\"1.0\"?>\n<Design><Scenes/></Design>\n"
                                << "not a project file";
    // A project's root element with nothing inside it.
    QTest::newRow("root without a project") << "bare.cpf" << "<?xml version=\"1.0\"?>\n<VMD/>\n"
                                            << "not a project file";
    // The word "empty" selects the branch that writes zero bytes; it is not written as text.
    QTest::newRow("empty file") << "empty.cpf" << "empty" << "empty";
}

// A file that cannot be opened leaves the open project as it was: its
// panels, its design in the tree, its file to save to, its title.
void TestKMainOperations::failedOpenKeepsTheOpenProject()
{
    QFETCH(QString, name);
    QFETCH(QString, damage);
    QFETCH(QString, why);
    start();
    const QString folder = m_pDir->path() + QLatin1Char('/');
    // The design is written into its own annex subfolder, away from the files the rows write.
    QDir(folder).mkdir(QStringLiteral("annex"));
    const QString design = DesignFixture().write(folder + QStringLiteral("annex"));
    answerFiles(design);
    // The design is imported first, so the open project has a design.
    m_pMain->openVMP();
    const QString annex = folder + QStringLiteral("annex.cpz");
    // Saved as annex.cpz and opened again, so the open project also has a file path and a design
    // packed with it.
    QVERIFY(m_pModel->saveProject(annex));
    answerFiles(annex);
    m_pMain->openVC();
    QCOMPARE(m_pMain->filePath(), annex);
    const QString title = m_pMain->mainWindow()->windowTitle();
    // The design path as the reopened project holds it, to be compared after the failed open.
    const QString designPath = m_pModel->designFilePath();
    const QStringList processors = processorLabels();
    QCOMPARE(processors, (QStringList{"Annex Rack", "Main Rack"}));
    // The panel objects themselves are compared afterwards, so a reload with equal contents would
    // still fail.
    const QList<CControl *> scenes = m_pModel->scenes()->children();
    CControl *pPanel = m_pModel->currentPanel();
    QVERIFY(pPanel);

    const QString path = folder + name;
    // "half" keeps the first half of the saved archive's bytes; integer division gives 2000 bytes
    // from 4001.
    if (damage == QLatin1String("half")) {
        const QByteArray whole = TestSupport::readAll(annex);
        QVERIFY(TestSupport::writeAll(path, whole.left(whole.size() / 2)));
    } else if (damage == QLatin1String("design")) {
        QVERIFY(TestSupport::writeAll(path, DesignFixture().bytes()));
    } else if (damage == QLatin1String("empty")) {
        QVERIFY(TestSupport::writeAll(path, QByteArray()));
    } else if (!damage.isEmpty()) {
        QVERIFY(TestSupport::writeAll(path, damage.toLatin1()));
    }
    // Only the warning from this open is counted.
    m_warnings.clear();
    answerFiles(path);
    // Opening a file that cannot be opened is expected to produce exactly one box.
    m_pMain->openVC();

    QCOMPARE(m_warnings.size(), 1);
    // The reason, not the file's name, says why.
    QVERIFY2(m_warnings.first().contains(path) && QString(m_warnings.first()).remove(path).contains(why),
             qPrintable(m_warnings.first()));
    // The same scene objects, not copies of them.
    QCOMPARE(m_pModel->scenes()->children(), scenes);
    QCOMPARE(m_pModel->currentPanel(), pPanel);
    QCOMPARE(m_pModel->designFilePath(), designPath);
    // The design file must still be on disk, not removed along with the failed open.
    QVERIFY(QFileInfo(designPath).isFile());
    QCOMPARE(processorLabels(), processors);
    // The project keeps its file to save to.
    QCOMPARE(m_pMain->filePath(), annex);
    QCOMPARE(m_pMain->mainWindow()->windowTitle(), title);
}

void TestKMainOperations::failedImportKeepsTheProject_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("told"); // the start of the box's text
    DesignFixture other;
    // The fixture with its main rack renamed, so that a partial import would show in
    // processorLabels.
    other.nodes[other.indexOf("Main Rack")].replace("Main Rack", "Rack M");
    // Its facility name differs too, so a partial import would also show in the project's facility
    // name.
    const QByteArray renamed = other.bytes().replace("Grand Hotel", "Other Hotel");
    // Every malformed row's box starts with this text; the line number after it differs from row
    // to row, so only the start is compared.
    const QString malformed = QStringLiteral("The design file broken.vmp was not imported: it is not a well-formed "
                                             "design file. The reader stopped at line ");
    QTest::newRow("unescaped ampersand") << QByteArray(renamed).replace("Annex Rack", "Annex & Rack") << malformed;
    // Cut off 100 bytes past the start of the second rack's name.
    QTest::newRow("truncated") << renamed.left(renamed.indexOf("Annex Rack") + 100) << malformed;
    // Twenty bytes of binary data; the length is given because the data contains zero bytes, which
    // would otherwise end the literal.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20) << malformed;
    QTest::newRow("empty") << QByteArray("") << malformed;
    // Well formed but of an older version, which is refused with a different box.
    QTest::newRow("older version, OK on the box")
        << QByteArray(renamed).replace("version=\"4.2\"", "version=\"4.0\"")
        << QStringLiteral("Velmora Viviza builder cannot open this file. (version: 4.0)");
}

// Importing a design file that cannot be imported over an opened project
// leaves that project as it was: the tree and its header, the design file
// that Save As packs, the undo history, not modified. The user is told why.
void TestKMainOperations::failedImportKeepsTheProject()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, told);
    start();
    const QString folder = m_pDir->path() + QLatin1Char('/');
    QDir(folder).mkdir(QStringLiteral("annex"));
    const QString design = DesignFixture().write(folder + QStringLiteral("annex"));
    answerFiles(design);
    // Imported and opened through the actions, as from the menus.
    m_pMain->action(ActionId::OpenDesign)->trigger();
    const QString annex = folder + QStringLiteral("annex.cpz");
    QVERIFY(m_pModel->saveProject(annex));
    answerFiles(annex);
    m_pMain->action(ActionId::OpenProject)->trigger();
    // Reopened, the project takes annex.cpz as its file path.
    QCOMPARE(m_pMain->filePath(), annex);
    const QString designPath = m_pModel->designFilePath();
    // After the reopen, the design is read from inside the archive's project folder, not from the
    // annex copy.
    QVERIFY2(designPath.endsWith(QLatin1String("/project/design.vmp")), qPrintable(designPath));
    // An edit to undo, then saved.
    QCOMPARE(dropLabels().size(), 3);
    // Saving clears the modified flag but leaves the undo history of the drops, whose size is kept
    // for comparison.
    m_pMain->action(ActionId::SaveProject)->trigger();
    QVERIFY(!m_pModel->isModified());
    const int undo = BCommandProcessor::instance()->undoCount();
    QVERIFY(undo > 0);
    const QStringList processors = processorLabels();
    QCOMPARE(processors, (QStringList{"Annex Rack", "Main Rack"}));
    // The project tree's controller; the header of its tree names the design file.
    auto *pTree = qobject_cast<KTreeController *>(m_pModel->findController(ControllerId::ProjectTree));
    QVERIFY(pTree && pTree->tree());
    QCOMPARE(pTree->tree()->headerText(), QStringLiteral("design.vmp"));
    QCOMPARE(m_pModel->project()->facilityName(), QStringLiteral("Grand Hotel"));

    const QString broken = folder + QStringLiteral("broken.vmp");
    QVERIFY(TestSupport::writeAll(broken, bytes));
    m_warnings.clear();
    // Yes to the reload warning, so the import goes as far as reading the broken file.
    answerDialogs(QString(), true);
    answerFiles(broken);
    // One logged warning, whatever its text, is expected and kept out of the output; if none is
    // logged, QtTest fails the test.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".")));
    m_pMain->action(ActionId::OpenDesign)->trigger();

    QCOMPARE(m_warnings.size(), 1);
    QVERIFY2(m_warnings.first().startsWith(told), qPrintable(m_warnings.first()));
    QCOMPARE(processorLabels(), processors);
    QCOMPARE(m_pModel->designFilePath(), designPath);
    // The failed import neither marks the project modified nor adds to the undo history.
    QVERIFY(!m_pModel->isModified());
    QCOMPARE(BCommandProcessor::instance()->undoCount(), undo);
    // The tree's header still names the design of the open project, not the broken file.
    QCOMPARE(pTree->tree()->headerText(), QStringLiteral("design.vmp"));
    QCOMPARE(m_pModel->project()->facilityName(), QStringLiteral("Grand Hotel"));

    // Saved under a new name, the project still brings its design along.
    const QString renamed = folder + QStringLiteral("renamed.cpz");
    answerFiles(renamed);
    m_pMain->action(ActionId::SaveProjectAs)->trigger();
    QCOMPARE(m_pMain->filePath(), renamed);
    // The packed design matches the annex file byte for byte, not the broken one.
    QCOMPARE(packedDesign(renamed), TestSupport::readAll(design));
}

// A project whose packed design no longer imports still opens, and the user
// is told; the design stays the project's, so the next save packs it again.
void TestKMainOperations::refusedPackedDesignIsKept()
{
    start();
    const QString folder = m_pDir->path() + QLatin1Char('/');
    QDir(folder).mkdir(QStringLiteral("annex"));
    answerFiles(DesignFixture().write(folder + QStringLiteral("annex")));
    m_pMain->action(ActionId::OpenDesign)->trigger();
    // Three labels on the panel before the save.
    QCOMPARE(dropLabels().size(), 3);
    const QString annex = folder + QStringLiteral("annex.cpz");
    // The saved archive supplies the project file for the version built below.
    QVERIFY(m_pModel->saveProject(annex));

    // The same project, packed with a design of a version no longer imported.
    QString projectFile;
    {
        UArchive saved;
        QVERIFY(saved.read(annex));
        projectFile = folder + QStringLiteral("old.cpf");
        // The project file is copied out of the saved archive into a loose old.cpf.
        QVERIFY(TestSupport::writeAll(projectFile, TestSupport::readAll(saved.findLocalPath(QStringLiteral(".cpf")))));
    }
    QDir(folder).mkdir(QStringLiteral("old"));
    // The fixture with its version attribute changed from 4.2 to 4.0, which the import refuses, as
    // the older-version row above shows.
    const QByteArray oldDesign = DesignFixture().bytes().replace("version=\"4.2\"", "version=\"4.0\"");
    const QString oldDesignPath = folder + QStringLiteral("old/design.vmp");
    QVERIFY(TestSupport::writeAll(oldDesignPath, oldDesign));
    const QString old = folder + QStringLiteral("old.cpz");
    {
        UArchive packer;
        packer.setPath(old);
        // A non-empty result from addFile counts as added.
        QVERIFY(!packer.addFile(projectFile).isEmpty());
        // The design is added under project, where packedDesign looks for it.
        QVERIFY(!packer.addFile(oldDesignPath, QStringLiteral("project")).isEmpty());
        QVERIFY(packer.write());
    }

    m_warnings.clear();
    answerFiles(old);
    // The refused design is expected to log one warning.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".")));
    m_pMain->action(ActionId::OpenProject)->trigger();
    // The project opens and takes the file path even though its design was refused.
    QCOMPARE(m_pMain->filePath(), old);
    QCOMPARE(m_warnings.size(), 1);
    // The one box names the refused version.
    QVERIFY2(m_warnings.first().contains(QLatin1String("version: 4.0")), qPrintable(m_warnings.first()));

    const QString renamed = folder + QStringLiteral("renamed.cpz");
    answerFiles(renamed);
    m_pMain->action(ActionId::SaveProjectAs)->trigger();
    QCOMPARE(m_pMain->filePath(), renamed);
    // The refused 4.0 bytes are packed again, not dropped and not replaced by a current design.
    QCOMPARE(packedDesign(renamed), oldDesign);
}

// A project received from a device opens as File > Open opens the same
// file, on its own canvas, out of edit mode; then the editor goes online.
void TestKMainOperations::receivedProjectOpensAsFileOpenDoes()
{
    start();
    const QString folder = m_pDir->path() + QLatin1Char('/');
    TestSupport::appSettings()->setValue(QStringLiteral("Path/Designs"), folder + QStringLiteral("received"));
    // The controller that holds the canvas's QML view.
    auto *pCanvasView = qobject_cast<KQmlController *>(m_pModel->findController(ControllerId::Canvas));
    QVERIFY(pCanvasView);
    // The start-up canvas is 6" portrait: the project to receive.
    const QString portrait = folder + QStringLiteral("portrait.cpz");
    QVERIFY(m_pModel->saveProject(portrait));
    // Size 12 and orientation 0 give a canvas that differs from the start-up one, saved as the
    // second project.
    m_pMain->canvas()->setSize(12.0f);
    m_pMain->canvas()->setOrientation(0);
    const QString landscape = folder + QStringLiteral("landscape.cpz");
    QVERIFY(m_pModel->saveProject(landscape));
    // Everything the user sees of the canvas, in one list so that a failure shows all of it.
    const auto shown = [&] {
        QQuickView *pView = pCanvasView->view();
        return QStringList{
            QStringLiteral("canvas %1x%2").arg(m_pMain->canvas()->width()).arg(m_pMain->canvas()->height()),
            QStringLiteral("view %1x%2").arg(pView ? pView->width() : -1).arg(pView ? pView->height() : -1),
            // The fit changes the width by one when the size would not change.
            QStringLiteral("window height %1").arg(m_pMain->mainWindow()->height()),
            QStringLiteral("edit mode %1 %2")
                .arg(m_pMain->action(ActionId::EditMode)->isChecked())
                .arg(m_pModel->qmlProperty(QStringLiteral("editModeEnable")).toBool())};
    };
    answerFiles(portrait);
    m_pMain->openVC();
    // What File > Open shows for the portrait project, the state the receive must reproduce.
    const QStringList opened = shown();
    answerFiles(landscape);
    m_pMain->openVC();
    // The landscape project is left open, so the receive of portrait has something to change back.
    QVERIFY(shown().first() != opened.first());
    // Edit mode on, so that the receive can be seen to end it.
    m_pModel->setEditMode(true);

    // Port 0 here, and the timer below waits until the model reports the port it listens on,
    // before the device sends.
    m_pModel->setTransferPort(0);
    m_pModel->setReceiveAddress(QHostAddress(QHostAddress::LocalHost));
    const QByteArray bytes = TestSupport::readAll(portrait);
    FakeMobileDevice device;
    QTimer sender;
    // The timer fires every 2 ms, because the port is known only after the receive has started
    // inside runSystemMenu.
    connect(&sender, &QTimer::timeout, &sender, [&]() {
        if (const quint16 port = m_pModel->receivingPort()) {
            sender.stop();
            device.sendFile(port, bytes);
        }
    });
    sender.start(2);
    m_warnings.clear();
    // runSystemMenu returns only after the receive, so the checks below see its outcome.
    QVERIFY(m_pModel->runSystemMenu(QStringLiteral("Receive")));

    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
    // The received project is shown exactly as File > Open showed the same file.
    QCOMPARE(shown(), opened);
    QVERIFY(m_pModel->isConnectionEnabled());
    QVERIFY(m_pMain->action(ActionId::GoOnline)->isChecked());
    // Nothing of the user's to save over yet.
    QVERIFY(m_pMain->filePath().isEmpty());
    QCOMPARE(m_pMain->mainWindow()->windowTitle(), QStringLiteral("Velmora Viviza builder"));
}

namespace {

// The visible item below `pRoot` whose objectName is `name`.
QQuickItem *findItem(QQuickItem *pRoot, const QString &name)
{
    // Searches depth first; an invisible item is not matched, but its children are still searched.
    if (!pRoot)
        return nullptr;
    if (pRoot->isVisible() && pRoot->objectName() == name)
        return pRoot;
    for (QQuickItem *pChild : pRoot->childItems()) {
        if (QQuickItem *pFound = findItem(pChild, name))
            return pFound;
    }
    return nullptr;
}

void clickItem(QQuickView *pView, const QQuickItem *pItem)
{
    // The centre of the item in scene coordinates, which are the view window's coordinates, where
    // the click is sent.
    const QPoint centre = pItem->mapToScene(QPointF(pItem->width() / 2, pItem->height() / 2)).toPoint();
    QTest::mouseClick(pView, Qt::LeftButton, Qt::NoModifier, centre);
}

} // namespace

// The user's way to a receive: a click on the setup button of the canvas and
// one on "Receive..." in its menu, while online. The received project takes
// the place of the canvas the menu stands on, and opens as File > Open does.
void TestKMainOperations::receiveChosenInTheSetupMenuOpensTheProject()
{
    start();
    const QString folder = m_pDir->path() + QLatin1Char('/');
    TestSupport::appSettings()->setValue(QStringLiteral("Path/Designs"), folder + QStringLiteral("received"));
    auto *pCanvasView = qobject_cast<KQmlController *>(m_pModel->findController(ControllerId::Canvas));
    QVERIFY(pCanvasView && pCanvasView->view());
    const QString portrait = folder + QStringLiteral("portrait.cpz");
    QVERIFY(m_pModel->saveProject(portrait));
    m_pMain->canvas()->setSize(12.0f);
    m_pMain->canvas()->setOrientation(0);
    const QString landscape = folder + QStringLiteral("landscape.cpz");
    QVERIFY(m_pModel->saveProject(landscape));
    // The canvas size as whole numbers, so two sizes compare exactly.
    const auto canvasSize = [this] {
        return QSize(int(m_pMain->canvas()->width()), int(m_pMain->canvas()->height()));
    };
    answerFiles(landscape);
    m_pMain->openVC();
    // The landscape size, which the receive must bring back.
    const QSize received = canvasSize();
    answerFiles(portrait);
    m_pMain->openVC();
    // Portrait is left open, so the canvas starts at another size.
    QVERIFY(canvasSize() != received);
    m_pModel->setConnectionEnabled(true);
    // Online first: the setup menu's receive is used while online.
    m_pMain->setActionChecked(ActionId::GoOnline, true);

    m_pModel->setTransferPort(0);
    m_pModel->setReceiveAddress(QHostAddress(QHostAddress::LocalHost));
    FakeMobileDevice device;
    QTimer sender;
    connect(&sender, &QTimer::timeout, &sender, [&]() {
        if (const quint16 port = m_pModel->receivingPort()) {
            sender.stop();
            device.sendFile(port, TestSupport::readAll(landscape));
        }
    });
    sender.start(2);
    m_warnings.clear();
    QQuickView *pView = pCanvasView->view();
    // The items have no window geometry to click until the view is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(pView));
    QQuickItem *pSetup = findItem(pView->rootObject(), QStringLiteral("setupButton"));
    QVERIFY(pSetup);
    clickItem(pView, pSetup);
    // findItem skips hidden items, so the menu is found only after the click has shown it.
    QQuickItem *pMenu = findItem(pView->rootObject(), QStringLiteral("popupMenu"));
    QVERIFY(pMenu);
    // Entries are named by their index in the menu's model, so the entry's name is built from the
    // position of "Receive...".
    const qsizetype receive = pMenu->property("model").toStringList().indexOf(QStringLiteral("Receive..."));
    QVERIFY(receive >= 0);
    QQuickItem *pEntry = findItem(pMenu, QStringLiteral("menuEntry%1").arg(receive));
    QVERIFY(pEntry);
    QTRY_VERIFY(pEntry->y() > 0); // laid out with the next frame
    clickItem(pView, pEntry);

    // Waits up to 10 s, turning the event loop, for the canvas to take the received size.
    QTRY_COMPARE_WITH_TIMEOUT(canvasSize(), received, 10000);
    // The model stops listening once the receive is over.
    QTRY_VERIFY(!m_pModel->receivingPort());
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
    QVERIFY(m_pModel->isConnectionEnabled());
    QVERIFY(m_pMain->action(ActionId::GoOnline)->isChecked());
    // The received project is out of edit mode.
    QVERIFY(!m_pMain->action(ActionId::EditMode)->isChecked());
}

void TestKMainOperations::newOffersTheTemplates_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("click and OK") << "ok" << true;
    // A double-click on the item accepts, as OK does.
    QTest::newRow("double-click") << "double-click" << true;
    QTest::newRow("cancel") << "cancel" << false;
    // Closing the window rejects, as Cancel does.
    QTest::newRow("window closed") << "close" << false;
}

// New lists the templates beside the program; the chosen one starts a new
// project offline, with no file of its own, no exit PIN and no design.
void TestKMainOperations::newOffersTheTemplates()
{
    QFETCH(QString, gesture);
    QFETCH(bool, replaced);
    start();
    // A PIN is set so that New can be seen to clear it; it is a static setting and is reset at the
    // end.
    MProject::setExitPin(QStringLiteral("1234"));
    const QString saved = m_pDir->filePath(QStringLiteral("before.cpz"));
    answerFiles(saved);
    // Saved first, so that the rows that keep the project can check its file path and name.
    QVERIFY(m_pMain->saveAsVC());
    // Forgets the Save As chooser, so only New's question is counted.
    m_asked.clear();
    m_pModel->setConnectionEnabled(true);
    CControl *pBefore = m_pModel->currentPanel();
    QStringList listed;
    // Answers only the template dialog; a dialog without the list returns 0 and is not recorded.
    DModalDialog::setResponder([&](DModalDialog *pDialog) {
        auto *pList = pDialog->findChild<QListWidget *>(QStringLiteral("m_pFileList"));
        if (!pList)
            return 0;
        m_asked << Asked{false, pDialog->windowTitle(), QString(), QString()};
        // Every listed name is collected, so a failure shows what was offered.
        for (int row = 0; row < pList->count(); ++row)
            listed << pList->item(row)->text();
        const QList<QListWidgetItem *> found = pList->findItems(QStringLiteral("Blank Panel"), Qt::MatchExactly);
        if (found.isEmpty())
            return 0;
        // The item's centre, where the selecting click and any double-click go.
        const QPoint at = pList->visualItemRect(found.first()).center();
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, at);
        if (gesture == QLatin1String("double-click"))
            QTest::mouseDClick(pList->viewport(), Qt::LeftButton, {}, at);
        else if (gesture == QLatin1String("close"))
            pDialog->close();
        else
            pressButton(pDialog, gesture == QLatin1String("ok") ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        // Returns 0 in every row; the rows that expect a replacement depend only on the clicks
        // made on the dialog itself.
        return 0;
    });

    m_pMain->action(ActionId::NewProject)->trigger();

    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(m_asked.first().title, QStringLiteral("Select a Template"));
    QVERIFY2(listed.contains(QStringLiteral("Blank Panel")), qPrintable(listed.join(QLatin1Char(','))));
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
    QVERIFY(m_pModel->currentPanel());
    if (replaced) {
        // The scenes take the template's name.
        QCOMPARE(m_pModel->scenes()->name(), QStringLiteral("Blank Panel"));
        QVERIFY(m_pMain->filePath().isEmpty());
        QCOMPARE(m_pMain->mainWindow()->windowTitle(), QStringLiteral("Velmora Viviza builder - Blank Panel.tpl"));
        QVERIFY(MProject::exitPin().isEmpty());
        // The new project starts offline, and the action shows it.
        QVERIFY(!m_pModel->isConnectionEnabled());
        QVERIFY(!m_pMain->action(ActionId::GoOnline)->isChecked());
    } else {
        QCOMPARE(m_pModel->currentPanel(), pBefore);
        // Unchanged scenes keep the saved file's name.
        QCOMPARE(m_pModel->scenes()->name(), QStringLiteral("before.cpz"));
        QCOMPARE(m_pMain->filePath(), saved);
        QCOMPARE(MProject::exitPin(), QStringLiteral("1234"));
    }
    MProject::setExitPin(QString());
}

// A template listed beside the program that does not read: the blank project
// the editor falls back to is what the window names, as at start-up.
void TestKMainOperations::newFromAnUnreadableTemplateNamesTheBlankProject()
{
    start();
    const QString startTitle = m_pMain->mainWindow()->windowTitle();
    // Written into the templates folder used by the dialog, under a name that no real template
    // uses.
    const QString damaged = DTemplateDialog::templatesFolder() + QStringLiteral("Damaged Test Panel.tpl");
    {
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Cut off in the middle of an element, so the template cannot be read.
        file.write("<VMD><Controls><Control name=");
    }
    // The guard removes the file when the function returns, including after a failed check.
    const auto removeDamaged = qScopeGuard([&damaged] { QFile::remove(damaged); });
    answerDialogs(QStringLiteral("Damaged Test Panel"));

    m_pMain->action(ActionId::NewProject)->trigger();

    QVERIFY(m_pModel->currentPanel());
    QCOMPARE(m_pModel->scenes()->name(), QStringLiteral("Blank Panel"));
    // The title is the start-up one, naming the blank project.
    QCOMPARE(m_pMain->mainWindow()->windowTitle(), startTitle);
    QVERIFY(!m_pMain->mainWindow()->windowTitle().contains(QStringLiteral("Damaged")));
    QVERIFY(m_pMain->filePath().isEmpty());
}

void TestKMainOperations::reloadWarningAsksFirst_data()
{
    QTest::addColumn<QStringList>("gestures"); // on the warning: "tick", then "yes", "no" or "escape"
    QTest::addColumn<bool>("imported");
    // The stored value compared exactly: an invalid QVariant means the key was never written.
    QTest::addColumn<QVariant>("setting");     // "showVMPReloadWarning" afterwards; invalid: not stored
    QTest::addColumn<bool>("warnedAgain");

    QTest::newRow("yes") << QStringList{"yes"} << true << QVariant(true) << true;
    QTest::newRow("ticked, yes") << QStringList{"tick", "yes"} << true << QVariant(false) << false;
    // Ticking twice leaves the box clear, so true is stored.
    QTest::newRow("ticked and unticked, yes") << QStringList{"tick", "tick", "yes"} << true << QVariant(true) << true;
    // A tick followed by No is not stored.
    QTest::newRow("ticked, no") << QStringList{"tick", "no"} << false << QVariant() << true;
    QTest::newRow("escape") << QStringList{"escape"} << false << QVariant() << true;
}

// A second import is preceded by the warning; its "Do not show again" is
// stored only when the user goes on.
void TestKMainOperations::reloadWarningAsksFirst()
{
    QFETCH(QStringList, gestures);
    QFETCH(bool, imported);
    QFETCH(QVariant, setting);
    QFETCH(bool, warnedAgain);
    start();
    // A first import asks no warning; only its chooser is recorded.
    const QString design = DesignFixture().write(m_pDir->path());
    answerFiles(design);
    m_pMain->action(ActionId::OpenDesign)->trigger();
    QCOMPARE(m_pModel->designFilePath(), design);
    QCOMPARE(m_asked.size(), 1);
    // Cleared, so that modified afterwards shows whether the second import happened.
    m_pModel->setModified(false);

    QStringList warnings;
    DModalDialog::setResponder([&](DModalDialog *pDialog) {
        // The checkbox is found by object name; only the reload warning has one.
        auto *pBox = pDialog->findChild<QCheckBox *>(QStringLiteral("m_pDoNotShowAgainCheckbox"));
        if (!qobject_cast<DVMPReloadWarningDialog *>(pDialog) || !pBox)
            return 0;
        warnings << pDialog->windowTitle() + QLatin1Char('|') + pBox->text();
        // Only the first warning is played through; later ones are counted and rejected.
        if (warnings.size() > 1)
            return 0;
        for (const QString &gesture : gestures) {
            if (gesture == QLatin1String("tick"))
                QTest::mouseClick(pBox, Qt::LeftButton, {}, QPoint(6, pBox->height() / 2));
            else if (gesture == QLatin1String("escape"))
                QTest::keyClick(pDialog, Qt::Key_Escape);
            else
                pressButton(pDialog, gesture == QLatin1String("yes") ? QDialogButtonBox::Yes : QDialogButtonBox::No);
        }
        return 0;
    });
    m_pMain->action(ActionId::OpenDesign)->trigger();
    // Exactly one warning, with its title and the checkbox text.
    QCOMPARE(warnings, QStringList{"VMP File Reload Warning|Do not show again"});
    // The chooser comes only after Yes.
    QCOMPARE(m_asked.size(), imported ? 2 : 1);
    QCOMPARE(m_pModel->isModified(), imported);
    QCOMPARE(m_pMain->settings()->value(QStringLiteral("showVMPReloadWarning")), setting);

    // The next import: warned again unless the user asked not to be.
    m_pMain->action(ActionId::OpenDesign)->trigger();
    QCOMPARE(warnings.size(), warnedAgain ? 2 : 1);
    // Worked through: imported with the warning off gives 2 + 1 = 3, since the next import goes
    // straight to its chooser; imported and warned again gives 2, since the warning is rejected;
    // not imported stays at 1.
    QCOMPARE(m_asked.size(), imported ? 2 + int(!warnedAgain) : 1);
}

// Writes new content to the file the way editors save: a new file renamed over it.
static bool replaceFile(const QString &path, const QByteArray &content)
{
    // QSaveFile writes to a temporary file and renames it over `path` on commit, so the watched
    // file is replaced rather than rewritten in place.
    QSaveFile file(path);
    // True only when opening, writing every byte and committing all succeed.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
}

// The imported design is watched across replaces by rename; Open VMP
// cancelled keeps the watch; New ends it.
void TestKMainOperations::watcherFollowsTheDesignFile()
{
    start();
    const QString design = DesignFixture().write(m_pDir->path());
    const QByteArray content = TestSupport::readAll(design);
    QVERIFY(!content.isEmpty());
    answerFiles(design);
    m_pMain->action(ActionId::OpenDesign)->trigger();
    QCOMPARE(m_pModel->designFilePath(), design);

    // The reload question offers Yes and No, in this order.
    const int yes = 0;
    const int no = 1;
    QStringList questions;
    // Starts with No, so the replacements in the loop reload nothing.
    int answer = no;
    DMessageBox::setResponder([&](const QString &, const QString &text) {
        questions << text;
        return answer;
    });
    const QString changed = QStringLiteral("Content of the .vmp file is changed. Do you wish to reload it?");

    // A replace ends the system's watch of the old file; each one is still noticed.
    for (int round = 1; round <= 3; ++round) {
        const int before = int(questions.size());
        // Round 1 adds one space, round 2 two and round 3 three, so each write differs from the
        // one before.
        QVERIFY(replaceFile(design, content + QByteArray(round, ' ')));
        // Waits until this round's question arrives; the round number is reported on failure.
        QTRY_VERIFY2(questions.size() > before, qPrintable(QString::number(round)));
        QCOMPARE(questions.last(), changed);
    }

    // Yes reloads: the histories are cleared and the project is marked modified.
    answer = yes;
    // Cleared first, so the modified flag below shows that the reload happened.
    m_pModel->setModified(false);
    questions.clear();
    QVERIFY(replaceFile(design, content));
    // The question came and was answered Yes.
    QTRY_VERIFY(!questions.isEmpty());
    QVERIFY(m_pModel->isModified());
    QCOMPARE(m_pModel->designFilePath(), design);
    // Back to No for the checks that follow.
    answer = no;

    // Open VMP, warned and then cancelled at the chooser, keeps watching.
    answerDialogs(QString());
    answerFiles(QString());
    // answerDialogs answers the reload warning Yes by default, and then the empty answer refuses
    // the chooser.
    m_pMain->action(ActionId::OpenDesign)->trigger();
    // The last question recorded was the chooser, so the warning was passed.
    QCOMPARE(m_asked.last().title, QStringLiteral("Open Velmora Designer File"));
    questions.clear();
    QVERIFY(replaceFile(design, content + "  "));
    // The watch survived the cancelled import.
    QTRY_VERIFY(!questions.isEmpty());

    // After New nothing is asked. The test's own watcher sees the change;
    // by the time it did, the editor would have been told as well.
    answerDialogs(QStringLiteral("Blank Panel"));
    // New falls back to the template list, answered with the blank panel.
    m_pMain->action(ActionId::NewProject)->trigger();
    QVERIFY(m_pModel->designFilePath().isEmpty());
    // A watcher of the test's own on the same file.
    QFileSystemWatcher marker({design});
    QSignalSpy seen(&marker, &QFileSystemWatcher::fileChanged);
    questions.clear();
    QVERIFY(replaceFile(design, content + "   "));
    // Waits for the test's own watcher to see the replacement.
    QVERIFY(seen.wait());
    QTest::qWait(100);
    QVERIFY2(questions.isEmpty(), qPrintable(questions.join(QLatin1Char('\n'))));

    // Deleted: the user is told, nothing is reloaded.
    answerFiles(design);
    // Imported again, so the watch starts over.
    m_pMain->action(ActionId::OpenDesign)->trigger();
    QCOMPARE(m_pModel->designFilePath(), design);
    QVERIFY(QFile::remove(design));
    QTRY_VERIFY(!questions.isEmpty());
    // A deleted file brings this question instead of the reload question.
    QCOMPARE(questions.last(), QStringLiteral("File has been renamed. Please reload the file"));
}

void TestKMainOperations::saveAsWritesTheArchive_data()
{
    QTest::addColumn<QString>("chosen");  // relative to the temporary folder
    QTest::addColumn<QString>("written"); // the only file in its folder afterwards
    QTest::newRow("archive name") << "show.cpz" << "show.cpz";
    // The project file suffix is replaced by the archive's.
    QTest::newRow("project file name") << "show.cpf" << "show.cpz";
    // With no suffix, the archive's suffix is added; the dot in the folder name is not taken for
    // one.
    QTest::newRow("no suffix, dotted folder") << "dotted.folder/show" << "dotted.folder/show.cpz";
    QTest::newRow("project file name, dotted folder") << "dotted.folder/show.cpf" << "dotted.folder/show.cpz";
}

// Whatever the name, the project goes into "<name>.cpz", and the editor
// keeps the path it wrote: the title names it and the next save goes there.
void TestKMainOperations::saveAsWritesTheArchive()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    start();
    // The folder for the dotted rows; mkdir fails if it already exists.
    QVERIFY(QDir(m_pDir->path()).mkdir(QStringLiteral("dotted.folder")));
    answerFiles(m_pDir->filePath(chosen));
    m_pModel->setModified(true);
    m_pMain->action(ActionId::SaveProjectAs)->trigger();

    const QString archive = m_pDir->filePath(written);
    const QFileInfo target(archive);
    // Only the archive is left in its folder: no loose project file and no temporary file stays
    // beside it.
    QCOMPARE(target.dir().entryList(QDir::Files), QStringList{target.fileName()});
    QCOMPARE(m_pMain->filePath(), archive);
    QCOMPARE(m_pMain->mainWindow()->windowTitle(), QStringLiteral("Velmora Viviza builder - ") + target.fileName());
    // A successful Save As clears the modified flag.
    QVERIFY(!m_pModel->isModified());

    // Save goes to the same archive without asking.
    QVERIFY(QFile::remove(archive));
    m_pModel->setModified(true);
    m_pMain->action(ActionId::SaveProject)->trigger();
    // Still one: Save opened no chooser.
    QCOMPARE(m_asked.size(), 1);
    QVERIFY(!m_pModel->isModified());
    // The archive removed above is written again, alone in its folder.
    QCOMPARE(target.dir().entryList(QDir::Files), QStringList{target.fileName()});
}

void TestKMainOperations::saveAsReplacesOnlyWhatItAsked_data()
{
    QTest::addColumn<QString>("chosen");      // typed into the chooser
    QTest::addColumn<QStringList>("present"); // the user's files in the folder before
    QTest::addColumn<int>("answer");          // to a question about replacing
    QTest::addColumn<QStringList>("asked");   // the files asked about, by whom
    QTest::addColumn<bool>("saved");

    const int yes = QMessageBox::Yes;
    const int no = QMessageBox::No;
    // A new name asks nothing and saves.
    QTest::newRow("new name") << "show.cpz" << QStringList() << yes << QStringList() << true;
    QTest::newRow("archive there, replaced") << "show.cpz" << QStringList{"show.cpz"} << yes
                                             << QStringList{"editor: show.cpz"} << true;
    // No keeps the user's archive and leaves the project unsaved.
    QTest::newRow("archive there, kept") << "show.cpz" << QStringList{"show.cpz"} << no
                                         << QStringList{"editor: show.cpz"} << false;
    QTest::newRow("project file typed, archive there, kept")
        << "show.cpf" << QStringList{"show.cpz"} << no << QStringList{"editor: show.cpz"} << false;
    // The .cpf the user typed is neither asked about nor changed; only the archive is replaced.
    QTest::newRow("project file typed, both there, replaced")
        << "show.cpf" << QStringList{"show.cpf", "show.cpz"} << yes << QStringList{"editor: show.cpz"} << true;
    // A project file beside the archive's name is not asked about and keeps its content.
    QTest::newRow("user's project file beside") << "show.cpz" << QStringList{"show.cpf"} << yes << QStringList()
                                                << true;
    QTest::newRow("user's project file typed") << "show.cpf" << QStringList{"show.cpf"} << yes << QStringList()
                                               << true;
}

// Save As asks once, about the archive it will write, and only when that
// exists; whatever the answer, no other file of the folder changes, and
// "No" keeps the project unsaved.
void TestKMainOperations::saveAsReplacesOnlyWhatItAsked()
{
    QFETCH(QString, chosen);
    QFETCH(QStringList, present);
    QFETCH(int, answer);
    QFETCH(QStringList, asked);
    QFETCH(bool, saved);
    start();
    QDir folder(m_pDir->path());
    for (const QString &name : std::as_const(present))
        QVERIFY(TestSupport::writeAll(folder.filePath(name), "the user's " + name.toUtf8()));
    QStringList questions;
    // The chooser's own question is recorded too, if it would ask; no row expects one, so the
    // editor asks alone.
    answerReplaceQuestions(folder.filePath(chosen), answer, &questions);
    m_pModel->setModified(true);

    m_pMain->action(ActionId::SaveProjectAs)->trigger();

    QCOMPARE(questions.size(), asked.size());
    for (int i = 0; i < asked.size(); ++i) {
        // Each expected entry is "who file": "editor: show.cpz" gives who "editor:" and the file
        // show.cpz in the folder.
        const QString who = asked.at(i).section(QLatin1Char(' '), 0, 0);
        const QString file = folder.filePath(asked.at(i).section(QLatin1Char(' '), 1));
        QVERIFY2(questions.at(i).startsWith(who) && questions.at(i).contains(file), qPrintable(questions.at(i)));
    }
    const QString archive = folder.filePath(QStringLiteral("show.cpz"));
    // After a save, the folder holds the user's files plus show.cpz, sorted to compare with
    // entryList.
    QStringList files = present;
    if (!files.contains(QStringLiteral("show.cpz")))
        files << QStringLiteral("show.cpz");
    files.sort();
    // When nothing was saved, the folder holds exactly the user's files.
    QCOMPARE(folder.entryList(QDir::Files), saved ? files : present);
    for (const QString &name : std::as_const(present)) {
        // The user's show.cpz is exempt from the check only when it was replaced.
        if (!saved || name != QLatin1String("show.cpz"))
            QCOMPARE(TestSupport::readAll(folder.filePath(name)), "the user's " + name.toUtf8());
    }
    QCOMPARE(m_pModel->isModified(), !saved);
    // The path kept for the next save is the archive, never the typed .cpf.
    QCOMPARE(m_pMain->filePath(), saved ? archive : QString());
    if (saved) {
        UArchive written;
        QVERIFY(written.read(archive));
        // The written archive holds the project file under the chosen name.
        QVERIFY(!written.findLocalPath(QStringLiteral("/show.cpf")).isEmpty());
    }
}

void TestKMainOperations::saveOfALooseProjectFileAsksForTheArchive_data()
{
    QTest::addColumn<bool>("archiveThere"); // a show.cpz of the user's beside the opened show.cpf
    QTest::addColumn<int>("answer");
    QTest::newRow("no archive there") << false << int(QMessageBox::No);
    QTest::newRow("archive there, replaced") << true << int(QMessageBox::Yes);
    QTest::newRow("archive there, kept") << true << int(QMessageBox::No);
}

// A loose project file opened and saved goes into the archive of its name:
// the user is asked before an archive there is replaced, and the next save
// goes to the archive without asking again.
void TestKMainOperations::saveOfALooseProjectFileAsksForTheArchive()
{
    QFETCH(bool, archiveThere);
    QFETCH(int, answer);
    start();
    QDir folder(m_pDir->path());
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("packed"))));
    // A saved archive is unpacked to get a project file for the loose copy.
    const QString packed = folder.filePath(QStringLiteral("packed/show.cpz"));
    QVERIFY(m_pModel->saveProject(packed));
    UArchive unpacked;
    QVERIFY(unpacked.read(packed));
    const QByteArray project = TestSupport::readAll(unpacked.findLocalPath(QStringLiteral("/show.cpf")));
    QVERIFY(!project.isEmpty());
    const QString loose = folder.filePath(QStringLiteral("show.cpf"));
    const QString archive = folder.filePath(QStringLiteral("show.cpz"));
    // The loose show.cpf that the test opens.
    QVERIFY(TestSupport::writeAll(loose, project));
    if (archiveThere)
        QVERIFY(TestSupport::writeAll(archive, "the user's archive"));
    answerFiles(loose);
    m_pMain->action(ActionId::OpenProject)->trigger();
    QCOMPARE(m_pMain->filePath(), loose);
    QStringList questions;
    // An empty answer would refuse any chooser. Each box is recorded as a question and gets the
    // row's answer.
    answerReplaceQuestions(QString(), answer, &questions);

    m_pMain->action(ActionId::SaveProject)->trigger();

    // Saved when there was no archive to replace, or when the user said Yes.
    const bool saved = !archiveThere || answer == QMessageBox::Yes;
    // One question, and only when the user's archive exists.
    QCOMPARE(questions.size(), archiveThere ? 1 : 0);
    if (archiveThere)
        QVERIFY2(questions.first().contains(archive), qPrintable(questions.first()));
    // The loose file itself is never rewritten.
    QCOMPARE(TestSupport::readAll(loose), project);
    // The user's archive text survives exactly when nothing was saved.
    QCOMPARE(TestSupport::readAll(archive) == "the user's archive", !saved);
    // After a save the next one goes to the archive; otherwise the loose file stays the target.
    QCOMPARE(m_pMain->filePath(), saved ? archive : loose);
    if (!saved)
        return;
    m_pMain->action(ActionId::SaveProject)->trigger();
    // The second save asks nothing more, so the count stays at 1 or 0.
    QCOMPARE(questions.size(), archiveThere ? 1 : 0);
    // Only the loose file and the archive are in the folder; no other file was written.
    QCOMPARE(folder.entryList(QDir::Files), (QStringList{"show.cpf", "show.cpz"}));
}

void TestKMainOperations::editCommandsWithoutCommandsChangeNothing()
{
    start();
    CControl *pPanel = m_pModel->currentPanel();
    QVERIFY(pPanel);
    // Nothing selected, or no such command yet: nothing happens, nothing breaks.
    for (const char *slot : {"cut", "copy", "paste", "del", "bringToFront", "bringForward", "sendToBack",
                             "sendBackward", "alignLeft", "alignRight", "alignTop", "alignBottom", "alignHCenter",
                             "alignVCenter", "spaceAcross", "spaceDown", "undo", "redo", "closeVMP", "sendVC",
                             "setExitPIN", "resetQMLFocus"})
        QVERIFY2(QMetaObject::invokeMethod(m_pMain, slot), slot);
    // The panel object was not replaced by any of them.
    QCOMPARE(m_pModel->currentPanel(), pPanel);
}

void TestKMainOperations::editModeGoesOffline()
{
    start();
    m_pModel->setConnectionEnabled(true);
    // The start-up editor is in edit mode: the first toggle turns it off and takes the model
    // offline, and the second turns it on again.
    m_pMain->editMode();
    QVERIFY(!m_pModel->isConnectionEnabled());
    QVERIFY(!m_pMain->action(ActionId::EditMode)->isChecked());
    m_pMain->editMode();
    QVERIFY(m_pMain->action(ActionId::EditMode)->isChecked());
}

// The new blank project is refused with a box before any address is asked
// for; the PIN typed in its dialog becomes the project's.
void TestKMainOperations::sendAndExitPinReachTheModel()
{
    start();
    int dialogs = 0;
    // Counts every dialog; only the one with the exit PIN field is answered.
    DModalDialog::setResponder([&dialogs](DModalDialog *pDialog) {
        ++dialogs;
        auto *pEdit = pDialog->findChild<QLineEdit *>(QStringLiteral("m_pExitPinEdit"));
        if (!pEdit)
            return 0;
        // Shown, so that the field can take focus and key clicks.
        pDialog->show();
        pEdit->setFocus();
        QTest::keyClicks(pEdit, QStringLiteral("2580"));
        QTest::keyClick(pEdit, Qt::Key_Return);
        // Return in the field accepts the dialog, and its result is passed on.
        return pDialog->result() == QDialog::Accepted ? 1 : 0;
    });
    // Enabled by hand so that the trigger runs its slot.
    m_pMain->action(ActionId::SendToMobile)->setEnabled(true);
    m_pMain->action(ActionId::SendToMobile)->trigger();
    // One box refuses the unsaved project, and no address dialog follows.
    QCOMPARE(m_warnings.size(), 1);
    QCOMPARE(dialogs, 0);

    // Cleared, so that the check below shows the PIN marking the project modified.
    m_pModel->setModified(false);
    QVERIFY(QMetaObject::invokeMethod(m_pMain, "setExitPIN"));
    QCOMPARE(dialogs, 1);
    QCOMPARE(MProject::exitPin(), QStringLiteral("2580"));
    QVERIFY(m_pModel->isModified());
    // The PIN is static, so it is cleared for the tests that follow.
    MProject::setExitPin(QString());
}

// The canvas action opens the setup dialog on the main window's canvas; a
// chosen device reaches the canvas only with OK.
void TestKMainOperations::canvasActionRunsTheSetupDialog_data()
{
    QTest::addColumn<bool>("pressOk");
    QTest::addColumn<QString>("device");
    QTest::newRow("ok") << true << "iPad Air";
    // Cancel keeps the canvas's device, so the row gives no device name.
    QTest::newRow("cancel") << false << "";
}

void TestKMainOperations::canvasActionRunsTheSetupDialog()
{
    QFETCH(bool, pressOk);
    QFETCH(QString, device);
    start();
    QStringList titles;
    DModalDialog::setResponder([&](DModalDialog *pDialog) {
        titles << pDialog->windowTitle();
        // Device list and buttons found by object name; a dialog without them is rejected.
        auto *pDevices = pDialog->findChild<QComboBox *>(QStringLiteral("m_pDeviceBox"));
        auto *pButtons = pDialog->findChild<QDialogButtonBox *>(QStringLiteral("m_pButtonBox"));
        if (!pDevices || !pButtons)
            return 0;
        // The same device is chosen in both rows; only the button pressed differs.
        pDevices->setCurrentIndex(pDevices->findText(QStringLiteral("iPad Air")));
        QTest::mouseClick(pButtons->button(pressOk ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                          Qt::LeftButton);
        return pDialog->result() == QDialog::Accepted ? 1 : 0;
    });
    const QString before = m_pMain->canvas()->deviceName();
    m_pMain->action(ActionId::CanvasSetup)->trigger();
    QCOMPARE(titles, QStringList({QStringLiteral("Canvas Setup")}));
    QCOMPARE(m_pMain->canvas()->deviceName(), pressOk ? device : before);
    if (pressOk) {
        // The chosen device brings its size of 9.7.
        QCOMPARE(m_pMain->canvas()->size(), 9.7f);
        // The choice is also stored in the application settings.
        QCOMPARE(TestSupport::appSettings()->value(QStringLiteral("Canvas/device")).toString(), device);
    }
}

// Saved, the blank project goes out byte for byte to the device whose
// address the user typed; the processors were taken offline first.
void TestKMainOperations::sendActionSendsTheSavedArchive()
{
    start();
    const QString path = m_pDir->filePath(QStringLiteral("sent.cpz"));
    answerFiles(path);
    // Saved first, because a project without a file is refused with a box, as
    // sendAndExitPinReachTheModel shows.
    QVERIFY(m_pMain->saveAsVC());
    FakeMobileDevice device;
    // The device listens first, so its port can be given to the model.
    QVERIFY(device.listen());
    m_pModel->setTransferPort(device.port());
    m_pModel->setConnectionEnabled(true);
    DModalDialog::setResponder([](DModalDialog *pDialog) {
        const int octets[] = {127, 0, 0, 1};
        for (int i = 0; i < 4; ++i) {
            auto *pField = pDialog->findChild<QSpinBox *>(QStringLiteral("m_pField%1").arg(i + 1));
            // A dialog without a field is rejected.
            if (!pField)
                return 0;
            pField->setValue(octets[i]);
        }
        return 1;
    });
    QVERIFY(m_pMain->action(ActionId::SendToMobile)->isEnabled());
    m_pMain->action(ActionId::SendToMobile)->trigger();
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
    // Sending takes the model offline.
    QVERIFY(!m_pModel->isConnectionEnabled());
    // Waits up to 5 s for the device to finish receiving.
    QTRY_VERIFY_WITH_TIMEOUT(device.isReceiveFinished(), 5000);
    // The bytes received equal the saved archive's, and the check after it rules out both being
    // empty.
    QCOMPARE(device.received(), TestSupport::readAll(path));
    QVERIFY(!device.received().isEmpty());
}

// The Layout action runs the layout dialog on the open project; an edit
// kept by Cancel still marks the project modified.
void TestKMainOperations::layoutActionOpensThePanelSetup()
{
    start();
    const int before = m_pModel->scenes()->childCount();
    QVERIFY(before > 0);
    m_pModel->setModified(false);
    QStringList shown;
    // Set inside the responder while the dialog runs.
    bool actionEnabledMeanwhile = true;
    DModalDialog::setResponder([&](DModalDialog *pDialog) {
        shown << pDialog->windowTitle();
        // Read while the dialog is open: the action must be disabled meanwhile.
        actionEnabledMeanwhile = m_pMain->action(ActionId::PanelSetup)->isEnabled();
        auto *pTree = pDialog->findChild<QTreeView *>(QStringLiteral("m_pTreeView"));
        // The first scene collection, selected before Add is clicked.
        const auto *pScene = qobject_cast<CComposite *>(m_pModel->scenes()->childAt(0));
        if (!pTree || !pScene)
            return 0;
        pTree->expandAll();
        // Expands the tree and clicks the first collection, then adds a collection and cancels the
        // dialog.
        DialogDriver::clickIndex(pTree, pScene->treeIndex());
        DialogDriver::click(pDialog, QStringLiteral("m_pAddScene"));
        DialogDriver::press(pDialog, QDialogButtonBox::Cancel);
        return 0;
    });
    m_pMain->action(ActionId::PanelSetup)->trigger();
    // The new collection asks for its first panel; cancelled, it gets the blank one.
    QCOMPARE(shown, (QStringList{"Layout", "Select a Template"}));
    QVERIFY(!actionEnabledMeanwhile);
    // The added collection is kept although the dialog was cancelled.
    QCOMPARE(m_pModel->scenes()->childCount(), before + 1);
    // The new collection's one child is the blank panel given when the template list was
    // cancelled.
    QCOMPARE(qobject_cast<CComposite *>(m_pModel->scenes()->childAt(before))->childCount(), 1);
    QVERIFY(m_pModel->isModified());
    // The action is enabled again afterwards.
    QVERIFY(m_pMain->action(ActionId::PanelSetup)->isEnabled());
}

void TestKMainOperations::levelAndMeterStoreTheChoice_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("button") << "&Button" << "Level" << "button";
    QTest::newRow("slider") << "&Slider" << "Level" << "slider";
    QTest::newRow("icon is image") << "&Icon" << "Meter" << "image";
    QTest::newRow("bar") << "&Meter Bar" << "Meter" << "bar";
}

void TestKMainOperations::levelAndMeterStoreTheChoice()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QString, value);

    start();
    QAction *pChoice = nullptr;
    // Keeps the last action whose text matches, unlike actionByText, which stops at the first.
    for (QAction *pAction : m_pMain->findChildren<QAction *>()) {
        if (pAction->text() == text)
            pChoice = pAction;
    }
    QVERIFY(pChoice);
    pChoice->trigger();
    // The chosen action stays checked.
    QVERIFY(pChoice->isChecked());
    QCOMPARE(TestSupport::appSettings()->value(key).toString(), value);
}

void TestKMainOperations::newAndOpenLeaveTheOldDesign_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("file"); // in the temporary folder; none for the template list
    QTest::addColumn<QStringList>("processors");
    QTest::addColumn<bool>("withDesign");
    // The template list is answered with the blank panel.
    QTest::newRow("new") << "newVC" << QString() << QStringList() << false;
    QTest::newRow("open a project without a design") << "openVC" << "blank.cpz" << QStringList() << false;
    QTest::newRow("open a project with its design")
        << "openVC" << "annex.cpz" << QStringList{"Annex Rack", "Main Rack"} << true;
}

// The design of the project before must not stay in the tree, be packed into
// the next save or turn the next project's design into a re-import.
void TestKMainOperations::newAndOpenLeaveTheOldDesign()
{
    QFETCH(QString, slot);
    QFETCH(QString, file);
    QFETCH(QStringList, processors);
    QFETCH(bool, withDesign);
    start();
    const QString folder = m_pDir->path() + QLatin1Char('/');
    // blank.cpz is saved before any design is imported.
    QVERIFY(m_pModel->saveProject(folder + QStringLiteral("blank.cpz")));
    QDir(folder).mkdir(QStringLiteral("annex"));
    const QString design = DesignFixture().write(folder + QStringLiteral("annex"));
    answerFiles(design);
    m_pMain->openVMP();
    QCOMPARE(m_pModel->designFilePath(), design);
    // annex.cpz packs the annex design.
    QVERIFY(m_pModel->saveProject(folder + QStringLiteral("annex.cpz")));

    // Another design in use when the row's project comes.
    DesignFixture other;
    const int annex = other.indexOf("Annex Rack");
    QVERIFY(annex >= 0);
    // The second rack renamed, to tell this design from the annex design.
    other.nodes[annex].replace("Annex Rack", "Spare Rack");
    const QString otherDesign = other.write(m_pDir->path(), QStringLiteral("other.vmp"));
    // The blank panel for the New row, and Yes for the reload warning of the import below.
    answerDialogs(QStringLiteral("Blank Panel"));
    answerFiles(otherDesign);
    // A second import over the annex design goes through the reload warning.
    m_pMain->openVMP();
    QCOMPARE(m_pModel->designFilePath(), otherDesign);
    QCOMPARE(processorLabels(), (QStringList{"Main Rack", "Spare Rack"}));
    // A block in use, as a control on the panel leaves it.
    QList<HNode *> blocks;
    m_pModel->rootNode()->collectByCategory(QStringLiteral("Blocks"), &blocks);
    QVERIFY(!blocks.isEmpty());
    blocks.first()->setChecked(true);

    // For the New row `file` is empty, so the answer is the folder alone.
    answerFiles(folder + file);
    QVERIFY(QMetaObject::invokeMethod(m_pMain, slot.toLatin1().constData()));

    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
    // The tree shows only the design that the new project brought, if any.
    QCOMPARE(processorLabels(), processors);
    QCOMPARE(m_pModel->designFilePath().isEmpty(), !withDesign);
    // The replaced design is never the one kept.
    QVERIFY(!m_pModel->designFilePath().contains(QLatin1String("other.vmp")));
}

// ---------------------------------------------------------------- every action

namespace {

// Every action of the menus and the tool bar, by its text.
const QStringList kActionTexts = {
    "&Open VMP File...", "&New Vazado ziv File...", "&Open Vazado ziv File...", "&Save Vazado ziv File...",
    "S&ave Vazado ziv File As...", "&Update Vazado ziv IP Addresses...", "E&xit",
    "&Undo", "&Redo", "Undo &List...", "Cu&t", "&Copy", "&Paste", "&Delete", "&Edit Mode",
    "Bring To &Front", "Bring For&ward", "Send To &Back", "Send Bac&kward",
    "Align &Left", "Align &Right", "Align &Top", "Align &Bottom", "Align &Horizontal Center",
    "Align &Vertical Center", "Distribute H&orizontally", "Distribute V&ertically",
    "&Go Online...", "&Send to Mobile Device...", "&Canvas...", "&Layout...", "Set E&xit PIN Code...",
    "&Slider", "&Button", "&Meter Bar", "&Icon", "&About Velmora Viviza builder...", "&Help Topics..."};

} // namespace

// Called by QDesktopServices in place of the desktop's handler; it records the URL and opens
// nothing.
void TestKMainOperations::openedUrl(const QUrl &url)
{
    m_openedUrls << url;
}

QAction *TestKMainOperations::actionByText(const QString &text) const
{
    // Searches every child action of the controller, including actions that are in no menu.
    for (QAction *pAction : m_pMain->findChildren<QAction *>()) {
        if (pAction->text() == text)
            return pAction;
    }
    return nullptr;
}

// Three labels on the panel, A, B and C, lowest first, apart from each other.
QList<CControl *> TestKMainOperations::dropLabels()
{
    QList<CControl *> labels;
    // Points spread so that the three labels do not overlap.
    const QPoint at[] = {{10, 10}, {60, 80}, {30, 160}};
    for (const QPoint &point : at) {
        auto *pPanel = qobject_cast<CComposite *>(m_pModel->currentPanel());
        const int before = pPanel ? pPanel->childCount() : -1;
        // A Label is dropped at the point through the QML interface.
        m_pModel->qmlInterface()->dropControl(QStringLiteral("Label"), QStringLiteral("0"), point.x(), point.y());
        // Returns an empty list unless each drop added exactly one child; callers expect three
        // labels.
        if (!pPanel || pPanel->childCount() != before + 1)
            return {};
        // The newest child is the label just dropped, so the list is lowest first.
        labels << pPanel->children().last();
    }
    return labels;
}

// Clicks on the controls on the canvas, the later ones with Shift.
void TestKMainOperations::clickControls(const QList<CControl *> &controls)
{
    auto *pCanvas = qobject_cast<KQmlController *>(m_pModel->findController(ControllerId::Canvas));
    // The view is needed to click into.
    QVERIFY(pCanvas && pCanvas->view());
    for (int i = 0; i < controls.size(); ++i) {
        // Each control must have a widget on the canvas to click.
        QVERIFY(!controls.at(i)->widgets().isEmpty());
        auto *pItem = qobject_cast<QQuickItem *>(controls.at(i)->widgets().first()->widget());
        QVERIFY(pItem);
        const QPoint centre = pItem->mapToScene(QPointF(pItem->width() / 2, pItem->height() / 2)).toPoint();
        // The first click selects that control alone; each later one is held with Shift to add to
        // the selection.
        QTest::mouseClick(pCanvas->view(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ShiftModifier, centre);
    }
    // Every control clicked is now selected.
    QCOMPARE(m_pModel->selectTool()->selection().size(), controls.size());
    // On to the menu, Shift let go.
    QTest::mouseMove(pCanvas->view(), QPoint(1, 1));
}

void TestKMainOperations::everyActionHasARow()
{
    start();
    QStringList shown;
    const MainWindow *pWindow = m_pMain->mainWindow();
    // The tool bar's actions, then each menu's entries, with submenus opened one level down.
    QList<QAction *> actions = pWindow->toolBarWidget()->actions();
    for (QAction *pMenu : pWindow->menuBarWidget()->actions()) {
        for (QAction *pAction : pMenu->menu()->actions())
            actions += pAction->menu() ? pAction->menu()->actions() : QList<QAction *>{pAction};
    }
    for (const QAction *pAction : std::as_const(actions)) {
        // Separators are left out, and an action that appears in both the tool bar and a menu
        // counts once.
        if (!pAction->isSeparator() && !shown.contains(pAction->text()))
            shown << pAction->text();
    }
    shown.sort();
    QStringList rows = kActionTexts;
    rows.sort();
    // Each action is listed in kActionTexts once, and each entry there is shown somewhere.
    QCOMPARE(shown, rows);
}

void TestKMainOperations::everyActionDoesItsWork_data()
{
    QTest::addColumn<QString>("text");
    // Each row is named by the action's text.
    for (const QString &text : kActionTexts)
        QTest::newRow(qPrintable(text)) << text;
}

// The full editor with three labels on its panel; each action is triggered
// as from its menu entry, and what it did is looked at.
void TestKMainOperations::everyActionDoesItsWork()
{
    QFETCH(QString, text);
    start();
    // The window must be exposed for the clicks to reach the canvas.
    QVERIFY(QTest::qWaitForWindowExposed(m_pMain->mainWindow()));
    auto *pCanvas = qobject_cast<KQmlController *>(m_pModel->findController(ControllerId::Canvas));
    QVERIFY(pCanvas && pCanvas->view() && QTest::qWaitForWindowExposed(pCanvas->view()));
    // The three labels A, B and C, lowest first.
    const QList<CControl *> labels = dropLabels();
    QCOMPARE(labels.size(), 3);
    CControl *pA = labels.at(0);
    CControl *pB = labels.at(1);
    CControl *pC = labels.at(2);
    auto *pPanel = qobject_cast<CComposite *>(m_pModel->currentPanel());
    const auto rectsNow = [&labels] {
        QList<QRectF> rects;
        for (const CControl *pLabel : labels)
            rects << pLabel->bounds();
        return rects;
    };
    const QList<QRectF> before = rectsNow();
    QAction *pAction = actionByText(text);
    QVERIFY(pAction);
    QStringList questions;
    // Unsaved-changes questions are answered No, and their titles recorded.
    answerBoxes(QMessageBox::No, &questions);

    // Stacking: the order of the panel's children afterwards, lowest first.
    const QHash<QString, QPair<QList<CControl *>, QList<CControl *>>> stacking = {
        {"Bring To &Front", {{pA, pB}, {pC, pA, pB}}},
        {"Bring For&ward", {{pA}, {pB, pA, pC}}},
        {"Send To &Back", {{pC}, {pC, pA, pB}}},
        {"Send Bac&kward", {{pB, pC}, {pB, pC, pA}}}};
    // Aligning: which edge or centre ends up shared.
    const QHash<QString, std::function<qreal(const QRectF &)>> aligned = {
        {"Align &Left", [](const QRectF &r) { return r.left(); }},
        {"Align &Right", [](const QRectF &r) { return r.right(); }},
        {"Align &Top", [](const QRectF &r) { return r.top(); }},
        {"Align &Bottom", [](const QRectF &r) { return r.bottom(); }},
        {"Align &Horizontal Center", [](const QRectF &r) { return r.center().x(); }},
        {"Align &Vertical Center", [](const QRectF &r) { return r.center().y(); }}};

    // The table gives the selection and the order afterwards. Send Backward on B and C, from
    // A,B,C, puts B below A and then C below A: B,C,A.
    if (stacking.contains(text)) {
        clickControls(stacking.value(text).first);
        pAction->trigger();
        QCOMPARE(pPanel->children(), stacking.value(text).second);
        m_pMain->action(ActionId::Undo)->trigger();
        // Undo restores the order A,B,C.
        QCOMPARE(pPanel->children(), labels);
    } else if (aligned.contains(text)) {
        // All three labels are selected, so each alignment moves at least one of them.
        clickControls(labels);
        pAction->trigger();
        const auto edge = aligned.value(text);
        for (const QRectF &rect : rectsNow())
            QVERIFY2(qFuzzyCompare(edge(rect), edge(rectsNow().first())), qPrintable(text));
        // The labels start apart, so aligning must move some of them.
        QVERIFY(rectsNow() != before);
        m_pMain->action(ActionId::Undo)->trigger();
        QCOMPARE(rectsNow(), before);
    } else if (text.startsWith(QLatin1String("Distribute"))) {
        // Three centres are needed for the midpoint check below.
        clickControls(labels);
        const bool across = text.contains(QLatin1String("H&orizontally"));
        const auto centre = [across](const QRectF &r) { return across ? r.center().x() : r.center().y(); };
        pAction->trigger();
        QList<qreal> centres;
        for (const QRectF &rect : rectsNow())
            centres << centre(rect);
        std::sort(centres.begin(), centres.end());
        // With the centres sorted, even spacing puts the middle one halfway between the others:
        // 10, 50 and 90 pass; 10, 40 and 90 do not.
        QVERIFY2(qAbs((centres.at(0) + centres.at(2)) / 2 - centres.at(1)) < 0.01,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(centres.at(0)).arg(centres.at(1)).arg(centres.at(2))));
        QVERIFY(rectsNow() != before);
        m_pMain->action(ActionId::Undo)->trigger();
        QCOMPARE(rectsNow(), before);
    } else if (text == QLatin1String("&Undo") || text == QLatin1String("&Redo")) {
        clickControls(labels);
        // Align Left gives something to undo and redo.
        actionByText(QStringLiteral("Align &Left"))->trigger();
        const QList<QRectF> after = rectsNow();
        QVERIFY(m_pMain->action(ActionId::Undo)->isEnabled());
        m_pMain->action(ActionId::Undo)->trigger();
        QCOMPARE(rectsNow(), before);
        QVERIFY(m_pMain->action(ActionId::Redo)->isEnabled());
        if (text == QLatin1String("&Redo")) {
            pAction->trigger();
            QCOMPARE(rectsNow(), after);
            // Redoing the only undone command leaves nothing to redo.
            QVERIFY(!m_pMain->action(ActionId::Redo)->isEnabled());
        }
    } else if (text == QLatin1String("Undo &List...")) {
        clickControls(labels);
        actionByText(QStringLiteral("Align &Left"))->trigger();
        // Two commands on top of the three drops.
        actionByText(QStringLiteral("Bring To &Front"))->trigger();
        QStringList rows;
        DModalDialog::setResponder([&rows](DModalDialog *pDialog) {
            auto *pList = pDialog->findChild<QListWidget *>(QStringLiteral("m_pUndoList"));
            if (!pList || pList->count() < 2)
                return 0;
            for (int row = 0; row < pList->count(); ++row)
                rows << pList->item(row)->text();
            const QPoint second = pList->visualItemRect(pList->item(1)).center();
            QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, second);
            // A double-click on the second row undoes down to it, so both commands are undone and
            // two wait to be redone.
            QTest::mouseDClick(pList->viewport(), Qt::LeftButton, {}, second);
            pDialog->close();
            return 0;
        });
        QVERIFY(pAction->isEnabled());
        pAction->trigger();
        // Newest first, down to the drops of the three labels.
        QCOMPARE(rows, QStringList({"Send To Front", "Align Left", "Drop Control", "Drop Control", "Drop Control"}));
        QCOMPARE(rectsNow(), before);
        QCOMPARE(pPanel->children(), labels);
        QCOMPARE(BCommandProcessor::instance()->redoCount(), 2);
    } else if (text == QLatin1String("Cu&t") || text == QLatin1String("&Copy") || text == QLatin1String("&Paste")
               || text == QLatin1String("&Delete")) {
        const QHash<QString, int> ids = {{"Cu&t", BCommandId::EditCut}, {"&Copy", BCommandId::EditCopy},
                                         {"&Paste", BCommandId::EditPaste}, {"&Delete", BCommandId::EditDelete}};
        // Asks the factory for the row's command. A null command means the build has none, and the
        // row is skipped.
        std::unique_ptr<BCommand> pProbe(BCommandFactory::instance()->createCommand(ids.value(text)));
        if (!pProbe)
            QSKIP("The edit commands are not part of this build.");
        // B alone is selected.
        clickControls({pB});
        // Paste may be disabled before anything has been copied.
        QVERIFY(pAction->isEnabled() || text == QLatin1String("&Paste"));
        if (text == QLatin1String("&Paste"))
            actionByText(QStringLiteral("&Copy"))->trigger();
        pAction->trigger();
        const bool removes = text == QLatin1String("Cu&t") || text == QLatin1String("&Delete");
        const bool adds = text == QLatin1String("&Paste");
        // Cut and Delete leave 2 labels, Paste makes 4, Copy leaves 3.
        QCOMPARE(pPanel->childCount(), removes ? 2 : adds ? 4 : 3);
        QCOMPARE(pPanel->contains(pB), !removes);
        // Everything but Delete leaves a control on the clipboard in this format.
        if (text != QLatin1String("&Delete"))
            QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("application/control")));
    } else if (text == QLatin1String("&Open VMP File...")) {
        const QString design = DesignFixture().write(m_pDir->path());
        answerFiles(design);
        pAction->trigger();
        QCOMPARE(m_pModel->designFilePath(), design);
        QCOMPARE(processorLabels(), (QStringList{"Annex Rack", "Main Rack"}));
    } else if (text == QLatin1String("&New Vazado ziv File...")) {
        answerDialogs(QStringLiteral("Blank Panel"));
        pAction->trigger();
        // The drops modified the project, so New asks the unsaved-changes question under this
        // title.
        QCOMPARE(questions, QStringList{"New Control Panel"});
        QVERIFY(m_pModel->currentPanel());
        QCOMPARE(qobject_cast<CComposite *>(m_pModel->currentPanel())->childCount(), 0);
    } else if (text == QLatin1String("&Open Vazado ziv File...")) {
        const QString path = m_pDir->filePath(QStringLiteral("three.cpz"));
        QVERIFY(m_pModel->saveProject(path));
        // A fourth label dropped after the save, so reopening must show 3, not 4.
        m_pModel->qmlInterface()->dropControl(QStringLiteral("Label"), QStringLiteral("0"), 100, 200);
        answerFiles(path);
        pAction->trigger();
        QCOMPARE(m_pMain->filePath(), path);
        QCOMPARE(qobject_cast<CComposite *>(m_pModel->currentPanel())->childCount(), 3);
    } else if (text == QLatin1String("&Save Vazado ziv File...") || text.startsWith(QLatin1String("S&ave"))) {
        const QString path = m_pDir->filePath(QStringLiteral("saved.cpz"));
        answerFiles(path);
        pAction->trigger();
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked.first().title, QStringLiteral("Save Control Panel File"));
        QVERIFY(QFileInfo(path).isFile());
        QCOMPARE(m_pMain->filePath(), path);
        QVERIFY(!m_pModel->isModified());
    } else if (text == QLatin1String("&Update Vazado ziv IP Addresses...")) {
        pAction->trigger();
        // With no design loaded, the update finds nothing and says so.
        QCOMPARE(m_warnings, QStringList{"No items with IP addresses found.  Is a Vazado Ziv loaded?"});
    } else if (text == QLatin1String("E&xit")) {
        // Cancelled at the save prompt: the editor stays as it is, online too.
        m_pModel->setConnectionEnabled(true);
        // Cancel at the unsaved-changes question, titles recorded.
        answerBoxes(QMessageBox::Cancel, &questions);
        pAction->trigger();
        QCOMPARE(questions, QStringList{"Exit"});
        QVERIFY(m_pModel->isConnectionEnabled());
        // The labels are still there: nothing was closed.
        QCOMPARE(pPanel->childCount(), 3);
    } else if (text == QLatin1String("&Edit Mode")) {
        m_pModel->setConnectionEnabled(true);
        // Edit mode as the QML interface reports it before the toggle.
        const bool on = m_pModel->qmlInterface()->property("editModeEnable").toBool();
        pAction->trigger();
        QCOMPARE(m_pModel->qmlInterface()->property("editModeEnable").toBool(), !on);
        QCOMPARE(pAction->isChecked(), !on);
        // Toggling edit mode takes the model offline.
        QVERIFY(!m_pModel->isConnectionEnabled());
    } else if (text == QLatin1String("&Go Online...")) {
        // Enabled by hand; the first trigger goes online and turns edit mode off, the second goes
        // offline.
        pAction->setEnabled(true);
        pAction->trigger();
        QVERIFY(m_pModel->isConnectionEnabled());
        QVERIFY(pAction->isChecked());
        QVERIFY(!m_pMain->action(ActionId::EditMode)->isChecked());
        pAction->trigger();
        QVERIFY(!m_pModel->isConnectionEnabled());
        QVERIFY(!pAction->isChecked());
    } else if (text == QLatin1String("&Send to Mobile Device...")) {
        // Unsaved, the send is refused before any dialog.
        pAction->setEnabled(true);
        pAction->trigger();
        QCOMPARE(m_warnings, QStringList{"Please Save before Sending to Mobile Device"});
    } else if (text == QLatin1String("&Canvas...")) {
        // The default responder rejects the canvas dialog, yet the project is marked modified and
        // taken offline.
        m_pModel->setModified(false);
        m_pModel->setConnectionEnabled(true);
        pAction->trigger();
        QVERIFY(m_pModel->isModified());
        QVERIFY(!m_pModel->isConnectionEnabled());
    } else if (text == QLatin1String("&Layout...")) {
        int setups = 0;
        // Accepts every dialog, counting only panel setup dialogs.
        DModalDialog::setResponder([&setups](DModalDialog *pDialog) {
            setups += qobject_cast<DPanelSetupDialog *>(pDialog) ? 1 : 0;
            return 1;
        });
        pAction->trigger();
        // Back to rejecting, as init set it, so no later dialog is accepted.
        DModalDialog::setResponder([](DModalDialog *) { return 0; });
        QCOMPARE(setups, 1);
        QVERIFY(pAction->isEnabled());
        QVERIFY(m_pModel->isModified());
    } else if (text == QLatin1String("Set E&xit PIN Code...")) {
        DModalDialog::setResponder([](DModalDialog *pDialog) {
            auto *pEdit = pDialog->findChild<QLineEdit *>(QStringLiteral("m_pExitPinEdit"));
            if (!pEdit)
                return 0;
            pEdit->setFocus();
            QTest::keyClicks(pEdit, QStringLiteral("4711"));
            QTest::keyClick(pEdit, Qt::Key_Return);
            // Returns 0; the PIN below shows that Return in the field took effect.
            return 0;
        });
        pAction->trigger();
        QCOMPARE(MProject::exitPin(), QStringLiteral("4711"));
        MProject::setExitPin(QString());
    } else if (text == QLatin1String("&Slider") || text == QLatin1String("&Button") || text == QLatin1String("&Meter Bar")
               || text == QLatin1String("&Icon")) {
        // Slider and Button store under Level; Meter Bar and Icon under Meter.
        const bool level = text == QLatin1String("&Slider") || text == QLatin1String("&Button");
        pAction->trigger();
        QVERIFY(pAction->isChecked());
        const QHash<QString, QString> stored = {
            {"&Slider", "slider"}, {"&Button", "button"}, {"&Meter Bar", "bar"}, {"&Icon", "image"}};
        QCOMPARE(TestSupport::appSettings()->value(level ? QStringLiteral("Level") : QStringLiteral("Meter")).toString(),
                 stored.value(text));
    } else if (text == QLatin1String("&About Velmora Viviza builder...")) {
        pAction->trigger();
        // The About box's text is the model's version text.
        QCOMPARE(m_warnings, QStringList{m_pModel->versionText()});
    } else if (text == QLatin1String("&Help Topics...")) {
        // File URLs go to openedUrl until unset, so nothing opens on the desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openedUrl");
        pAction->trigger();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(m_openedUrls.size(), 1);
        // The help file is expected in Help beside the program.
        QCOMPARE(m_openedUrls.first().toLocalFile(),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/Help/VMRRadazar_Help.chm"));
    } else {
        // A text in kActionTexts without a branch here fails rather than passing unchecked.
        QFAIL(qPrintable(QStringLiteral("no check for ") + text));
    }
}

void TestKMainOperations::centringFollowsShift_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("held");
    QTest::addColumn<bool>("onCanvas"); // else each on the group's centre
    // Modifiers are kept in the table as ints; 0 means nothing is held.
    const int shift = int(Qt::ShiftModifier);
    const int shiftControl = int(Qt::ShiftModifier | Qt::ControlModifier);
    QTest::newRow("across") << "Align &Horizontal Center" << 0 << false;
    QTest::newRow("across, Shift") << "Align &Horizontal Center" << shift << true;
    QTest::newRow("across, Shift and Control") << "Align &Horizontal Center" << shiftControl << true;
    QTest::newRow("down") << "Align &Vertical Center" << 0 << false;
    QTest::newRow("down, Shift") << "Align &Vertical Center" << shift << true;
    QTest::newRow("down, Shift and Control") << "Align &Vertical Center" << shiftControl << false;
}

// Shift held when centring moves the selection as one block to the middle
// of the canvas; the redo does what the first run did, whatever is held then.
void TestKMainOperations::centringFollowsShift()
{
    QFETCH(QString, text);
    QFETCH(int, held);
    QFETCH(bool, onCanvas);
    start();
    auto *pCanvas = qobject_cast<KQmlController *>(m_pModel->findController(ControllerId::Canvas));
    QVERIFY(pCanvas && pCanvas->view() && QTest::qWaitForWindowExposed(pCanvas->view()));
    const QList<CControl *> labels = dropLabels();
    QCOMPARE(labels.size(), 3);
    // All three labels are selected before any key is pressed.
    clickControls(labels);
    const auto rectsNow = [&labels] {
        QList<QRectF> rects;
        for (const CControl *pLabel : labels)
            rects << pLabel->bounds();
        return rects;
    };
    // The bounding rectangle of all the rectangles given.
    const auto united = [](const QList<QRectF> &rects) {
        QRectF all = rects.first();
        for (const QRectF &rect : rects)
            all = all.united(rect);
        return all;
    };
    const bool across = text.contains(QLatin1String("Horizontal"));
    const auto centre = [across](const QRectF &r) { return across ? r.center().x() : r.center().y(); };
    const QList<QRectF> before = rectsNow();
    // The root item, whose width or height gives the middle of the canvas.
    const QQuickItem *pArea = m_pModel->qmlRootItem();
    QVERIFY(pArea);

    if (held & Qt::ShiftModifier)
        QTest::keyPress(pCanvas->view(), Qt::Key_Shift, Qt::ShiftModifier);
    if (held & Qt::ControlModifier)
        QTest::keyPress(pCanvas->view(), Qt::Key_Control, Qt::KeyboardModifiers(held));
    // Exactly the row's modifiers are held, as an int.
    QCOMPARE(int(QGuiApplication::keyboardModifiers()), held);
    actionByText(text)->trigger();
    QTest::mouseMove(pCanvas->view(), QPoint(1, 1));
    const QList<QRectF> after = rectsNow();

    if (onCanvas) {
        // The middle of the canvas: a root 400 wide puts the group's centre at 200.
        const qreal middle = across ? pArea->width() / 2 : pArea->height() / 2;
        QVERIFY2(qAbs(centre(united(after)) - middle) < 0.01, qPrintable(QString::number(centre(united(after)))));
        // Moved as one block: each label's offset from the first is unchanged.
        for (int i = 1; i < after.size(); ++i)
            QVERIFY(qFuzzyCompare(centre(after.at(i)) - centre(after.at(0)), centre(before.at(i)) - centre(before.at(0))));
    } else {
        // Otherwise each label goes to the group's former centre: labels spanning 10 to 110 all
        // centre on 60.
        const qreal middle = centre(united(before));
        for (const QRectF &rect : after)
            QVERIFY2(qAbs(centre(rect) - middle) < 0.01, qPrintable(QString::number(centre(rect))));
    }
    // Undo restores every rectangle.
    m_pMain->action(ActionId::Undo)->trigger();
    QCOMPARE(rectsNow(), before);
    m_pMain->action(ActionId::Redo)->trigger();
    QCOMPARE(rectsNow(), after);
}

VVB_TEST_MAIN(TestKMainOperations)
#include "tst_kmainoperations.moc"
