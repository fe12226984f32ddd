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
#include <QToolBar>
#include <QTreeView>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>

// The file operations behind the File menu, with their file choosers and
// boxes answered by the test: new, open, save as, import, saves that fail, the
// prompt before changes are lost, and a project received from a mobile device.
class TestKOpenAndSave : public MainOperationsFixture
{
    Q_OBJECT

private slots:
    void fileOperations_data();
    void fileOperations();
    void failedSaveReportsFalse_data();
    void failedSaveReportsFalse();
    void promptBeforeLosingChanges_data();
    void promptBeforeLosingChanges();
    void badChoicesKeepTheProject_data();
    void badChoicesKeepTheProject();
    void receivedProjectOpensAsFileOpenDoes();
    void receiveChosenInTheSetupMenuOpensTheProject();
};

void TestKOpenAndSave::fileOperations_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("file");    // in the temporary folder
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("folderKey"); // settings key that remembers the folder
    QTest::addColumn<bool>("keepsPath");    // m_filePath becomes the file

    const QString panels = QStringLiteral("Control Panel Files (*.cpz *.cpf)");
    QTest::newRow("save as") << "saveAsVC" << "saved.cpz" << true << "Save Control Panel File" << panels
                             << "Path/Panels" << true;
    QTest::newRow("open") << "openVC" << "saved.cpz" << false << "Open Control Panel File" << panels << "Path/Panels"
                          << true;
    QTest::newRow("import") << "openVMP" << "design.vmp" << false << "Open Velmora Designer File"
                            << "VMD Files (*.vmp)" << "Path/Designs" << false;
}

void TestKOpenAndSave::fileOperations()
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
    // Something to open: the start-up project saved under the row's name, by
    // an editor of its own, so that the row's editor has no file yet.
    QVERIFY(m_pModel->saveProject(folder + QStringLiteral("saved.cpz")));
    start();
    const QString design = DesignFixture().write(m_pDir->path());
    QVERIFY(!design.isEmpty());
    const QString path = folder + file;
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
    // Save As to a new name: replacing a file is asked about, and tested, elsewhere.
    if (save)
        QVERIFY(QFile::remove(path));
    answerFiles(path);
    m_pModel->setConnectionEnabled(true);
    m_pMain->setActionChecked(ActionId::GoOnline, true);

    QVERIFY(QMetaObject::invokeMethod(m_pMain, slot.toLatin1().constData()));

    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(m_asked.first().save, save);
    QCOMPARE(m_asked.first().title, title);
    QCOMPARE(m_asked.first().filter, filter);
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
    QCOMPARE(m_pMain->filePath(), keepsPath ? path : QString());
    if (!folderKey.isEmpty())
        QCOMPARE(m_pMain->settings()->value(folderKey).toString(), folder);
    if (slot == QLatin1String("openVMP")) {
        QCOMPARE(m_pModel->designFilePath(), path);
        QVERIFY(m_pModel->isModified());
    } else {
        const QString name = QFileInfo(path).fileName();
        QCOMPARE(m_pMain->mainWindow()->windowTitle(), QStringLiteral("Velmora Viviza builder - ") + name);
        QVERIFY(m_pModel->currentPanel());
    }
    // New and Open start offline; every row leaves "Go Online" showing the model.
    if (slot != QLatin1String("saveAsVC") && slot != QLatin1String("openVMP"))
        QVERIFY(!m_pModel->isConnectionEnabled());
    QCOMPARE(m_pMain->action(ActionId::GoOnline)->isChecked(), m_pModel->isConnectionEnabled());
}

void TestKOpenAndSave::failedSaveReportsFalse_data()
{
    QTest::addColumn<QString>("answer"); // relative to the temporary folder; empty: refused
    QTest::addColumn<bool>("warned");

    QTest::newRow("chooser refused") << QString() << false;
    QTest::newRow("folder missing") << QStringLiteral("missing/sub/a.cpz") << true;
}

void TestKOpenAndSave::failedSaveReportsFalse()
{
    QFETCH(QString, answer);
    QFETCH(bool, warned);

    start();
    const QString title = m_pMain->mainWindow()->windowTitle();
    answerFiles(answer.isEmpty() ? QString() : m_pDir->path() + QLatin1Char('/') + answer);
    m_pModel->setModified(true);

    // Without a path Save falls back to Save As.
    QVERIFY(!m_pMain->saveVC());
    QVERIFY(!m_pMain->saveAsVC());
    QCOMPARE(m_asked.size(), 2);
    QCOMPARE(!m_warnings.isEmpty(), warned);
    QVERIFY(m_pMain->filePath().isEmpty());
    QCOMPARE(m_pMain->mainWindow()->windowTitle(), title);
    QVERIFY(m_pModel->isModified());
    // The save prompt's Yes with a failed Save As keeps the caller from going on.
    answerBoxes(QMessageBox::Yes);
    QVERIFY(!m_pMain->promptSave(QStringLiteral("Exit")));
}

void TestKOpenAndSave::promptBeforeLosingChanges_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("choosers"); // titles of the file choosers and dialogs, in order

    const QString saveAs = QStringLiteral("Save Control Panel File");
    QTest::newRow("new, nothing to save") << "newVC" << false << int(QMessageBox::Cancel)
                                          << QStringList{"Select a Template"};
    QTest::newRow("open, nothing to save") << "openVC" << false << int(QMessageBox::Cancel)
                                           << QStringList{"Open Control Panel File"};
    QTest::newRow("new, cancelled") << "newVC" << true << int(QMessageBox::Cancel) << QStringList{};
    QTest::newRow("open, do not save") << "openVC" << true << int(QMessageBox::No)
                                       << QStringList{"Open Control Panel File"};
    // Never saved: Yes opens Save As, and refusing it there cancels the operation.
    QTest::newRow("new, save refused") << "newVC" << true << int(QMessageBox::Yes) << QStringList{saveAs};
    QTest::newRow("open, save refused") << "openVC" << true << int(QMessageBox::Yes) << QStringList{saveAs};
}

void TestKOpenAndSave::promptBeforeLosingChanges()
{
    QFETCH(QString, slot);
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(QStringList, choosers);

    start();
    QStringList questions;
    answerBoxes(answer, &questions);
    answerFiles(QString());
    answerDialogs(QString());
    m_pModel->setModified(modified);
    CControl *pPanel = m_pModel->currentPanel();

    QVERIFY(QMetaObject::invokeMethod(m_pMain, slot.toLatin1().constData()));
    QCOMPARE(questions.size(), modified ? 1 : 0);
    QStringList titles;
    for (const Asked &asked : m_asked)
        titles << asked.title;
    QCOMPARE(titles, choosers);
    // Nothing was chosen: the project stays as it was.
    QCOMPARE(m_pModel->currentPanel(), pPanel);
    QCOMPARE(m_pModel->isModified(), modified);
}

void TestKOpenAndSave::badChoicesKeepTheProject_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QByteArray>("content"); // of the chosen file; empty: the file does not exist
    QTest::addColumn<bool>("reset");         // the project was replaced by a blank one

    QTest::newRow("template list cancelled") << "newVC" << QByteArray() << false;
    QTest::newRow("missing project") << "openVC" << QByteArray() << true;
    QTest::newRow("damaged project") << "openVC" << QByteArray("<VMD><Scenes") << true;
    QTest::newRow("damaged design") << "openVMP" << QByteArray("<Design><Node") << false;
}

void TestKOpenAndSave::badChoicesKeepTheProject()
{
    QFETCH(QString, slot);
    QFETCH(QByteArray, content);
    QFETCH(bool, reset);

    start();
    const QString path = m_pDir->path() + QStringLiteral("/chosen.cpf");
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    answerFiles(path);
    CControl *pPanel = m_pModel->currentPanel();

    QVERIFY(QMetaObject::invokeMethod(m_pMain, slot.toLatin1().constData()));
    // The editor goes on with a panel to work on, and no path to save over.
    QVERIFY(m_pModel->currentPanel());
    QVERIFY(reset || m_pModel->currentPanel() == pPanel);
    QVERIFY(m_pMain->filePath().isEmpty());
    QVERIFY(m_pModel->designFilePath().isEmpty());
    QVERIFY(!m_pMain->settings()->contains(QStringLiteral("Path/Panels")));
    QVERIFY(!m_pMain->settings()->contains(QStringLiteral("Path/Designs")));
}

// A project received from a device opens as File > Open opens the same
// file, on its own canvas, out of edit mode; then the editor goes online.
void TestKOpenAndSave::receivedProjectOpensAsFileOpenDoes()
{
    start();
    const QString folder = m_pDir->path() + QLatin1Char('/');
    TestSupport::appSettings()->setValue(QStringLiteral("Path/Designs"), folder + QStringLiteral("received"));
    auto *pCanvasView = qobject_cast<KQmlController *>(m_pModel->findController(ControllerId::Canvas));
    QVERIFY(pCanvasView);
    // The start-up canvas is 6" portrait: the project to receive.
    const QString portrait = folder + QStringLiteral("portrait.cpz");
    QVERIFY(m_pModel->saveProject(portrait));
    m_pMain->canvas()->setSize(12.0f);
    m_pMain->canvas()->setOrientation(0);
    const QString landscape = folder + QStringLiteral("landscape.cpz");
    QVERIFY(m_pModel->saveProject(landscape));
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
    const QStringList opened = shown();
    answerFiles(landscape);
    m_pMain->openVC();
    QVERIFY(shown().first() != opened.first());
    m_pModel->setEditMode(true);

    m_pModel->setTransferPort(0);
    m_pModel->setReceiveAddress(QHostAddress(QHostAddress::LocalHost));
    const QByteArray bytes = TestSupport::readAll(portrait);
    FakeMobileDevice device;
    device.whenListening([this] { return m_pModel->receivingPort(); },
                         [&](quint16 port) { device.sendFile(port, bytes); });
    m_warnings.clear();
    QVERIFY(m_pModel->runSystemMenu(QStringLiteral("Receive")));

    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
    QCOMPARE(shown(), opened);
    QVERIFY(m_pModel->isConnectionEnabled());
    QVERIFY(m_pMain->action(ActionId::GoOnline)->isChecked());
    // Nothing of the user's to save over yet.
    QVERIFY(m_pMain->filePath().isEmpty());
    QCOMPARE(m_pMain->mainWindow()->windowTitle(), QStringLiteral("Velmora Viviza builder"));
}

// The user's way to a receive: a click on the setup button of the canvas and
// one on "Receive..." in its menu, while online. The received project takes
// the place of the canvas the menu stands on, and opens as File > Open does.
void TestKOpenAndSave::receiveChosenInTheSetupMenuOpensTheProject()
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
    const auto canvasSize = [this] {
        return QSize(int(m_pMain->canvas()->width()), int(m_pMain->canvas()->height()));
    };
    answerFiles(landscape);
    m_pMain->openVC();
    const QSize received = canvasSize();
    answerFiles(portrait);
    m_pMain->openVC();
    QVERIFY(canvasSize() != received);
    m_pModel->setConnectionEnabled(true);
    m_pMain->setActionChecked(ActionId::GoOnline, true);

    m_pModel->setTransferPort(0);
    m_pModel->setReceiveAddress(QHostAddress(QHostAddress::LocalHost));
    FakeMobileDevice device;
    device.whenListening([this] { return m_pModel->receivingPort(); },
                         [&](quint16 port) { device.sendFile(port, TestSupport::readAll(landscape)); });
    m_warnings.clear();
    QQuickView *pView = pCanvasView->view();
    QVERIFY(QTest::qWaitForWindowExposed(pView));
    QQuickItem *pSetup = findItem(pView->rootObject(), QStringLiteral("setupButton"));
    QVERIFY(pSetup);
    clickItem(pView, pSetup);
    QQuickItem *pMenu = findItem(pView->rootObject(), QStringLiteral("popupMenu"));
    QVERIFY(pMenu);
    const qsizetype receive = pMenu->property("model").toStringList().indexOf(QStringLiteral("Receive..."));
    QVERIFY(receive >= 0);
    QQuickItem *pEntry = findItem(pMenu, QStringLiteral("menuEntry%1").arg(receive));
    QVERIFY(pEntry);
    QTRY_VERIFY(pEntry->y() > 0); // laid out with the next frame
    clickItem(pView, pEntry);

    QTRY_COMPARE_WITH_TIMEOUT(canvasSize(), received, 10000);
    QTRY_VERIFY(!m_pModel->receivingPort());
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
    QVERIFY(m_pModel->isConnectionEnabled());
    QVERIFY(m_pMain->action(ActionId::GoOnline)->isChecked());
    QVERIFY(!m_pMain->action(ActionId::EditMode)->isChecked());
}

VVB_TEST_MAIN(TestKOpenAndSave)
#include "tst_kopenandsave.moc"
