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
#include "support/TextAnswer.h"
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
#include <QSignalSpy>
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

// New from the templates, the design file's reload warning and watcher, and
// what New and Open leave of the old design.
class TestKNewAndDesign : public MainOperationsFixture
{
    Q_OBJECT

private slots:
    void newOffersTheTemplates_data();
    void newOffersTheTemplates();
    void newFromAnUnreadableTemplateNamesTheBlankProject();
    void reloadWarningAsksFirst_data();
    void reloadWarningAsksFirst();
    void watcherFollowsTheDesignFile();
    void newAndOpenLeaveTheOldDesign_data();
    void newAndOpenLeaveTheOldDesign();
};

// Writes new content to the file the way editors save: a new file renamed over it.
static bool replaceFile(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
}

void TestKNewAndDesign::newOffersTheTemplates_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("click and OK") << "ok" << true;
    QTest::newRow("double-click") << "double-click" << true;
    QTest::newRow("cancel") << "cancel" << false;
    QTest::newRow("window closed") << "close" << false;
}

// New lists the templates beside the program; the chosen one starts a new
// project offline, with no file of its own, no exit PIN and no design.
void TestKNewAndDesign::newOffersTheTemplates()
{
    QFETCH(QString, gesture);
    QFETCH(bool, replaced);
    start();
    MProject::setExitPin(QStringLiteral("1234"));
    const QString saved = m_pDir->filePath(QStringLiteral("before.cpz"));
    answerFiles(saved);
    QVERIFY(m_pMain->saveAsVC());
    m_asked.clear();
    m_pModel->setConnectionEnabled(true);
    CControl *pBefore = m_pModel->currentPanel();
    QStringList listed;
    DModalDialog::setResponder([&](DModalDialog *pDialog) {
        auto *pList = pDialog->findChild<QListWidget *>(QStringLiteral("m_pFileList"));
        if (!pList)
            return 0;
        m_asked << Asked{false, pDialog->windowTitle(), QString(), QString()};
        for (int row = 0; row < pList->count(); ++row)
            listed << pList->item(row)->text();
        const QList<QListWidgetItem *> found = pList->findItems(QStringLiteral("Blank Panel"), Qt::MatchExactly);
        if (found.isEmpty())
            return 0;
        const QPoint at = pList->visualItemRect(found.first()).center();
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, at);
        if (gesture == QLatin1String("double-click"))
            QTest::mouseDClick(pList->viewport(), Qt::LeftButton, {}, at);
        else if (gesture == QLatin1String("close"))
            pDialog->close();
        else
            pressButton(pDialog, gesture == QLatin1String("ok") ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        return 0;
    });

    m_pMain->action(ActionId::NewProject)->trigger();

    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(m_asked.first().title, QStringLiteral("Select a Template"));
    QVERIFY2(listed.contains(QStringLiteral("Blank Panel")), qPrintable(listed.join(QLatin1Char(','))));
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
    QVERIFY(m_pModel->currentPanel());
    if (replaced) {
        QCOMPARE(m_pModel->scenes()->name(), QStringLiteral("Blank Panel"));
        QVERIFY(m_pMain->filePath().isEmpty());
        QCOMPARE(m_pMain->mainWindow()->windowTitle(), QStringLiteral("Velmora Viviza builder - Blank Panel.tpl"));
        QVERIFY(MProject::exitPin().isEmpty());
        QVERIFY(!m_pModel->isConnectionEnabled());
        QVERIFY(!m_pMain->action(ActionId::GoOnline)->isChecked());
    } else {
        QCOMPARE(m_pModel->currentPanel(), pBefore);
        QCOMPARE(m_pModel->scenes()->name(), QStringLiteral("before.cpz"));
        QCOMPARE(m_pMain->filePath(), saved);
        QCOMPARE(MProject::exitPin(), QStringLiteral("1234"));
    }
    MProject::setExitPin(QString());
}

// A template listed beside the program that does not read: the blank project
// the editor falls back to is what the window names, as at start-up.
void TestKNewAndDesign::newFromAnUnreadableTemplateNamesTheBlankProject()
{
    start();
    const QString startTitle = m_pMain->mainWindow()->windowTitle();
    const QString damaged = DTemplateDialog::templatesFolder() + QStringLiteral("Damaged Test Panel.tpl");
    {
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<VMD><Controls><Control name=");
    }
    const auto removeDamaged = qScopeGuard([&damaged] { QFile::remove(damaged); });
    answerDialogs(QStringLiteral("Damaged Test Panel"));

    m_pMain->action(ActionId::NewProject)->trigger();

    QVERIFY(m_pModel->currentPanel());
    QCOMPARE(m_pModel->scenes()->name(), QStringLiteral("Blank Panel"));
    QCOMPARE(m_pMain->mainWindow()->windowTitle(), startTitle);
    QVERIFY(!m_pMain->mainWindow()->windowTitle().contains(QStringLiteral("Damaged")));
    QVERIFY(m_pMain->filePath().isEmpty());
}

void TestKNewAndDesign::reloadWarningAsksFirst_data()
{
    QTest::addColumn<QStringList>("gestures"); // on the warning: "tick", then "yes", "no" or "escape"
    QTest::addColumn<bool>("imported");
    QTest::addColumn<QVariant>("setting");     // "showVMPReloadWarning" afterwards; invalid: not stored
    QTest::addColumn<bool>("warnedAgain");

    QTest::newRow("yes") << QStringList{"yes"} << true << QVariant(true) << true;
    QTest::newRow("ticked, yes") << QStringList{"tick", "yes"} << true << QVariant(false) << false;
    QTest::newRow("ticked and unticked, yes") << QStringList{"tick", "tick", "yes"} << true << QVariant(true) << true;
    QTest::newRow("ticked, no") << QStringList{"tick", "no"} << false << QVariant() << true;
    QTest::newRow("escape") << QStringList{"escape"} << false << QVariant() << true;
}

// A second import is preceded by the warning; its "Do not show again" is
// stored only when the user goes on.
void TestKNewAndDesign::reloadWarningAsksFirst()
{
    QFETCH(QStringList, gestures);
    QFETCH(bool, imported);
    QFETCH(QVariant, setting);
    QFETCH(bool, warnedAgain);
    start();
    const QString design = DesignFixture().write(m_pDir->path());
    answerFiles(design);
    m_pMain->action(ActionId::OpenDesign)->trigger();
    QCOMPARE(m_pModel->designFilePath(), design);
    QCOMPARE(m_asked.size(), 1);
    m_pModel->setModified(false);

    QStringList warnings;
    DModalDialog::setResponder([&](DModalDialog *pDialog) {
        auto *pBox = pDialog->findChild<QCheckBox *>(QStringLiteral("m_pDoNotShowAgainCheckbox"));
        if (!qobject_cast<DVMPReloadWarningDialog *>(pDialog) || !pBox)
            return 0;
        warnings << pDialog->windowTitle() + QLatin1Char('|') + pBox->text();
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
    QCOMPARE(warnings, QStringList{"VMP File Reload Warning|Do not show again"});
    QCOMPARE(m_asked.size(), imported ? 2 : 1);
    QCOMPARE(m_pModel->isModified(), imported);
    QCOMPARE(m_pMain->settings()->value(QStringLiteral("showVMPReloadWarning")), setting);

    // The next import: warned again unless the user asked not to be.
    m_pMain->action(ActionId::OpenDesign)->trigger();
    QCOMPARE(warnings.size(), warnedAgain ? 2 : 1);
    QCOMPARE(m_asked.size(), imported ? 2 + int(!warnedAgain) : 1);
}

// The imported design is watched across replaces by rename; Open VMP
// cancelled keeps the watch; New ends it.
void TestKNewAndDesign::watcherFollowsTheDesignFile()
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
    int answer = no;
    TextAnswer::answerBoxes([&](const QString &, const QString &text) {
        questions << text;
        // What the reload changed is not saved before New.
        return text.startsWith(QLatin1String("There are unsaved changes")) ? int(QMessageBox::No) : answer;
    });
    const QString changed = QStringLiteral("Content of the .vmp file is changed. Do you wish to reload it?");

    // A replace ends the system's watch of the old file; each one is still noticed.
    for (int round = 1; round <= 3; ++round) {
        const int before = int(questions.size());
        QVERIFY(replaceFile(design, content + QByteArray(round, ' ')));
        QTRY_VERIFY2(questions.size() > before, qPrintable(QString::number(round)));
        QCOMPARE(questions.last(), changed);
    }

    // Yes reloads: the histories are cleared and the project is marked modified.
    answer = yes;
    m_pModel->setModified(false);
    questions.clear();
    QVERIFY(replaceFile(design, content));
    QTRY_VERIFY(!questions.isEmpty());
    QVERIFY(m_pModel->isModified());
    QCOMPARE(m_pModel->designFilePath(), design);
    answer = no;

    // Open VMP, warned and then cancelled at the chooser, keeps watching.
    answerDialogs(QString());
    answerFiles(QString());
    m_pMain->action(ActionId::OpenDesign)->trigger();
    QCOMPARE(m_asked.last().title, QStringLiteral("Open Velmora Designer File"));
    questions.clear();
    QVERIFY(replaceFile(design, content + "  "));
    QTRY_VERIFY(!questions.isEmpty());

    // After New nothing is asked. The change reaches the test's own watcher and the editor's
    // together; a call queued once the test's has seen it runs after both were handled.
    answerDialogs(QStringLiteral("Blank Panel"));
    m_pMain->action(ActionId::NewProject)->trigger();
    QVERIFY(m_pModel->designFilePath().isEmpty());
    QFileSystemWatcher marker({design});
    QSignalSpy seen(&marker, &QFileSystemWatcher::fileChanged);
    questions.clear();
    QVERIFY(replaceFile(design, content + "   "));
    QVERIFY(seen.wait());
    bool handled = false;
    QMetaObject::invokeMethod(this, [&handled] { handled = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(handled);
    QVERIFY2(questions.isEmpty(), qPrintable(questions.join(QLatin1Char('\n'))));

    // Deleted: the user is told, nothing is reloaded.
    answerFiles(design);
    m_pMain->action(ActionId::OpenDesign)->trigger();
    QCOMPARE(m_pModel->designFilePath(), design);
    QVERIFY(QFile::remove(design));
    QTRY_VERIFY(!questions.isEmpty());
    QCOMPARE(questions.last(), QStringLiteral("File has been renamed. Please reload the file"));
}

void TestKNewAndDesign::newAndOpenLeaveTheOldDesign_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("file"); // in the temporary folder; none for the template list
    QTest::addColumn<QStringList>("processors");
    QTest::addColumn<bool>("withDesign");
    QTest::newRow("new") << "newVC" << QString() << QStringList() << false;
    QTest::newRow("open a project without a design") << "openVC" << "blank.cpz" << QStringList() << false;
    QTest::newRow("open a project with its design")
        << "openVC" << "annex.cpz" << QStringList{"Annex Rack", "Main Rack"} << true;
}

// The design of the project before must not stay in the tree, be packed into
// the next save or turn the next project's design into a re-import.
void TestKNewAndDesign::newAndOpenLeaveTheOldDesign()
{
    QFETCH(QString, slot);
    QFETCH(QString, file);
    QFETCH(QStringList, processors);
    QFETCH(bool, withDesign);
    start();
    const QString folder = m_pDir->path() + QLatin1Char('/');
    QVERIFY(m_pModel->saveProject(folder + QStringLiteral("blank.cpz")));
    QDir(folder).mkdir(QStringLiteral("annex"));
    const QString design = DesignFixture().write(folder + QStringLiteral("annex"));
    answerFiles(design);
    m_pMain->openVMP();
    QCOMPARE(m_pModel->designFilePath(), design);
    QVERIFY(m_pModel->saveProject(folder + QStringLiteral("annex.cpz")));

    // Another design in use when the row's project comes.
    DesignFixture other;
    const int annex = other.indexOf("Annex Rack");
    QVERIFY(annex >= 0);
    other.nodes[annex].replace("Annex Rack", "Spare Rack");
    const QString otherDesign = other.write(m_pDir->path(), QStringLiteral("other.vmp"));
    answerDialogs(QStringLiteral("Blank Panel"));
    answerFiles(otherDesign);
    m_pMain->openVMP();
    QCOMPARE(m_pModel->designFilePath(), otherDesign);
    QCOMPARE(processorLabels(), (QStringList{"Main Rack", "Spare Rack"}));
    // A block in use, as a control on the panel leaves it.
    QList<HNode *> blocks;
    m_pModel->rootNode()->collectByCategory(QStringLiteral("Blocks"), &blocks);
    QVERIFY(!blocks.isEmpty());
    blocks.first()->setChecked(true);

    answerFiles(folder + file);
    QVERIFY(QMetaObject::invokeMethod(m_pMain, slot.toLatin1().constData()));

    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
    QCOMPARE(processorLabels(), processors);
    QCOMPARE(m_pModel->designFilePath().isEmpty(), !withDesign);
    QVERIFY(!m_pModel->designFilePath().contains(QLatin1String("other.vmp")));
}

VVB_TEST_MAIN(TestKNewAndDesign)
#include "tst_knewanddesign.moc"
