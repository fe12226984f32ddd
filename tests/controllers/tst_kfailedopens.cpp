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

#include <sys/stat.h>

namespace {

// Which file is at the path: a copy put back in its place is another.
ino_t fileIdentity(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

} // namespace

// Opens and imports that fail keep the project that was open, and say why.
class TestKFailedOpens : public MainOperationsFixture
{
    Q_OBJECT

private slots:
    void failedOpenKeepsTheOpenProject_data();
    void failedOpenKeepsTheOpenProject();
    void failedImportKeepsTheProject_data();
    void failedImportKeepsTheProject();
    void refusedPackedDesignIsKept();
};

void TestKFailedOpens::failedOpenKeepsTheOpenProject_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("damage"); // "half": the first half of a saved archive; "design": a design
                                         // file; "empty": no bytes; "packed": an archive of a picture
                                         // only; "packed " and a text: an archive of a project file of
                                         // that text; else the file's text
    QTest::addColumn<QString>("why");    // what the box says besides the file's name
    QTest::newRow("truncated archive") << "cut.cpz" << "half" << "damaged";
    QTest::newRow("not a project") << "noise.cpf" << "\x01\x02 noise" << "damaged";
    QTest::newRow("missing file") << "missing.cpz" << "" << "cannot be opened";
    QTest::newRow("design file typed") << "design.vmp" << "design" << "design file";
    QTest::newRow("design file as a project file") << "design.cpf" << "design" << "design file";
    QTest::newRow("other root") << "other.cpf" << "<?xml version=\"1.0\"?>\n<Design><Scenes/></Design>\n"
                                << "not a project file";
    QTest::newRow("root without a project") << "bare.cpf" << "<?xml version=\"1.0\"?>\n<VMD/>\n"
                                            << "not a project file";
    QTest::newRow("empty file") << "empty.cpf" << "empty" << "empty";
    QTest::newRow("archive without a project file") << "picture.cpz" << "packed" << "damaged";
    QTest::newRow("archive of another root") << "other.cpz"
                                             << "packed <?xml version=\"1.0\"?>\n<Design><Scenes/></Design>\n"
                                             << "not a project file";
}

// A file that cannot be opened leaves the open project as it was: its
// panels, its design in the tree, its file to save to, its title.
void TestKFailedOpens::failedOpenKeepsTheOpenProject()
{
    QFETCH(QString, name);
    QFETCH(QString, damage);
    QFETCH(QString, why);
    start();
    const QString folder = m_pDir->path() + QLatin1Char('/');
    QDir(folder).mkdir(QStringLiteral("annex"));
    const QString design = DesignFixture().write(folder + QStringLiteral("annex"));
    answerFiles(design);
    m_pMain->openVMP();
    const QString annex = folder + QStringLiteral("annex.cpz");
    QVERIFY(m_pModel->saveProject(annex));
    answerFiles(annex);
    m_pMain->openVC();
    QCOMPARE(m_pMain->filePath(), annex);
    const QString title = m_pMain->mainWindow()->windowTitle();
    const QString designPath = m_pModel->designFilePath();
    const QStringList processors = processorLabels();
    QCOMPARE(processors, (QStringList{"Annex Rack", "Main Rack"}));
    const QList<CControl *> scenes = m_pModel->scenes()->children();
    CControl *pPanel = m_pModel->currentPanel();
    QVERIFY(pPanel);

    const QString path = folder + name;
    if (damage == QLatin1String("half")) {
        const QByteArray whole = TestSupport::readAll(annex);
        QVERIFY(TestSupport::writeAll(path, whole.left(whole.size() / 2)));
    } else if (damage == QLatin1String("design")) {
        QVERIFY(TestSupport::writeAll(path, DesignFixture().bytes()));
    } else if (damage == QLatin1String("empty")) {
        QVERIFY(TestSupport::writeAll(path, QByteArray()));
    } else if (damage.startsWith(QLatin1String("packed"))) {
        // Unpacks whole, unlike a damaged archive: only its content is refused.
        const QString inner = folder + (damage == QLatin1String("packed") ? QStringLiteral("photo.png")
                                                                          : QStringLiteral("inner.cpf"));
        QVERIFY(TestSupport::writeAll(inner, damage.mid(7).toUtf8()));
        UArchive packer;
        packer.setPath(path);
        QVERIFY(!packer.addFile(inner, QStringLiteral("image")).isEmpty());
        QVERIFY(packer.write());
    } else if (!damage.isEmpty()) {
        QVERIFY(TestSupport::writeAll(path, damage.toLatin1()));
    }
    // The files of the open project are never unpacked over, nor copied aside and back.
    const ino_t designFile = fileIdentity(designPath);
    QVERIFY(designFile != 0);
    m_warnings.clear();
    answerFiles(path);
    m_pMain->openVC();

    QCOMPARE(fileIdentity(designPath), designFile);
    QCOMPARE(m_warnings.size(), 1);
    // The reason, not the file's name, says why.
    QVERIFY2(m_warnings.first().contains(path) && QString(m_warnings.first()).remove(path).contains(why),
             qPrintable(m_warnings.first()));
    QCOMPARE(m_pModel->scenes()->children(), scenes);
    QCOMPARE(m_pModel->currentPanel(), pPanel);
    QCOMPARE(m_pModel->designFilePath(), designPath);
    QVERIFY(QFileInfo(designPath).isFile());
    QCOMPARE(processorLabels(), processors);
    QCOMPARE(m_pMain->filePath(), annex);
    QCOMPARE(m_pMain->mainWindow()->windowTitle(), title);
}

void TestKFailedOpens::failedImportKeepsTheProject_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("told"); // the start of the box's text
    DesignFixture other;
    other.nodes[other.indexOf("Main Rack")].replace("Main Rack", "Rack M");
    const QByteArray renamed = other.bytes().replace("Grand Hotel", "Other Hotel");
    const QString malformed = QStringLiteral("The design file broken.vmp was not imported: it is not a well-formed "
                                             "design file. The reader stopped at line ");
    QTest::newRow("unescaped ampersand") << QByteArray(renamed).replace("Annex Rack", "Annex & Rack") << malformed;
    QTest::newRow("truncated") << renamed.left(renamed.indexOf("Annex Rack") + 100) << malformed;
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20) << malformed;
    QTest::newRow("empty") << QByteArray("") << malformed;
    QTest::newRow("older version, OK on the box")
        << QByteArray(renamed).replace("version=\"4.2\"", "version=\"4.0\"")
        << QStringLiteral("Velmora Viviza builder cannot open this file. (version: 4.0)");
}

// Importing a design file that cannot be imported over an opened project
// leaves that project as it was: the tree and its header, the design file
// that Save As packs, the undo history, not modified. The user is told why.
void TestKFailedOpens::failedImportKeepsTheProject()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, told);
    start();
    const QString folder = m_pDir->path() + QLatin1Char('/');
    QDir(folder).mkdir(QStringLiteral("annex"));
    const QString design = DesignFixture().write(folder + QStringLiteral("annex"));
    answerFiles(design);
    m_pMain->action(ActionId::OpenDesign)->trigger();
    const QString annex = folder + QStringLiteral("annex.cpz");
    QVERIFY(m_pModel->saveProject(annex));
    answerFiles(annex);
    m_pMain->action(ActionId::OpenProject)->trigger();
    QCOMPARE(m_pMain->filePath(), annex);
    const QString designPath = m_pModel->designFilePath();
    QVERIFY2(designPath.endsWith(QLatin1String("/project/design.vmp")), qPrintable(designPath));
    // An edit to undo, then saved.
    QCOMPARE(dropLabels().size(), 3);
    m_pMain->action(ActionId::SaveProject)->trigger();
    QVERIFY(!m_pModel->isModified());
    const int undo = BCommandProcessor::instance()->undoCount();
    QVERIFY(undo > 0);
    const QStringList processors = processorLabels();
    QCOMPARE(processors, (QStringList{"Annex Rack", "Main Rack"}));
    auto *pTree = qobject_cast<KTreeController *>(m_pModel->findController(ControllerId::ProjectTree));
    QVERIFY(pTree && pTree->tree());
    QCOMPARE(pTree->tree()->headerText(), QStringLiteral("design.vmp"));
    QCOMPARE(m_pModel->project()->facilityName(), QStringLiteral("Grand Hotel"));

    const QString broken = folder + QStringLiteral("broken.vmp");
    QVERIFY(TestSupport::writeAll(broken, bytes));
    m_warnings.clear();
    answerDialogs(QString(), true);
    answerFiles(broken);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".")));
    m_pMain->action(ActionId::OpenDesign)->trigger();

    QCOMPARE(m_warnings.size(), 1);
    QVERIFY2(m_warnings.first().startsWith(told), qPrintable(m_warnings.first()));
    QCOMPARE(processorLabels(), processors);
    QCOMPARE(m_pModel->designFilePath(), designPath);
    QVERIFY(!m_pModel->isModified());
    QCOMPARE(BCommandProcessor::instance()->undoCount(), undo);
    QCOMPARE(pTree->tree()->headerText(), QStringLiteral("design.vmp"));
    QCOMPARE(m_pModel->project()->facilityName(), QStringLiteral("Grand Hotel"));

    // Saved under a new name, the project still brings its design along.
    const QString renamed = folder + QStringLiteral("renamed.cpz");
    answerFiles(renamed);
    m_pMain->action(ActionId::SaveProjectAs)->trigger();
    QCOMPARE(m_pMain->filePath(), renamed);
    QCOMPARE(packedDesign(renamed), TestSupport::readAll(design));
}

// A project whose packed design no longer imports still opens, and the user
// is told; the design stays the project's, so the next save packs it again.
void TestKFailedOpens::refusedPackedDesignIsKept()
{
    start();
    const QString folder = m_pDir->path() + QLatin1Char('/');
    QDir(folder).mkdir(QStringLiteral("annex"));
    answerFiles(DesignFixture().write(folder + QStringLiteral("annex")));
    m_pMain->action(ActionId::OpenDesign)->trigger();
    QCOMPARE(dropLabels().size(), 3);
    const QString annex = folder + QStringLiteral("annex.cpz");
    QVERIFY(m_pModel->saveProject(annex));

    // The same project, packed with a design of a version no longer imported.
    QString projectFile;
    {
        UArchive saved;
        QVERIFY(saved.read(annex));
        projectFile = folder + QStringLiteral("old.cpf");
        QVERIFY(TestSupport::writeAll(projectFile, TestSupport::readAll(saved.findLocalPath(QStringLiteral(".cpf")))));
    }
    QDir(folder).mkdir(QStringLiteral("old"));
    const QByteArray oldDesign = DesignFixture().bytes().replace("version=\"4.2\"", "version=\"4.0\"");
    const QString oldDesignPath = folder + QStringLiteral("old/design.vmp");
    QVERIFY(TestSupport::writeAll(oldDesignPath, oldDesign));
    const QString old = folder + QStringLiteral("old.cpz");
    {
        UArchive packer;
        packer.setPath(old);
        QVERIFY(!packer.addFile(projectFile).isEmpty());
        QVERIFY(!packer.addFile(oldDesignPath, QStringLiteral("project")).isEmpty());
        QVERIFY(packer.write());
    }

    m_warnings.clear();
    answerFiles(old);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".")));
    m_pMain->action(ActionId::OpenProject)->trigger();
    QCOMPARE(m_pMain->filePath(), old);
    QCOMPARE(m_warnings.size(), 1);
    QVERIFY2(m_warnings.first().contains(QLatin1String("version: 4.0")), qPrintable(m_warnings.first()));

    const QString renamed = folder + QStringLiteral("renamed.cpz");
    answerFiles(renamed);
    m_pMain->action(ActionId::SaveProjectAs)->trigger();
    QCOMPARE(m_pMain->filePath(), renamed);
    QCOMPARE(packedDesign(renamed), oldDesign);
}

VVB_TEST_MAIN(TestKFailedOpens)
#include "tst_kfailedopens.moc"
