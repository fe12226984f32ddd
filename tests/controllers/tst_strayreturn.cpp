#include "controllers/ActionId.h"
#include "controllers/KMainController.h"
#include "dialogs/DChooser.h"
#include "dialogs/DMessageBox.h"
#include "dialogs/DModalDialog.h"
#include "model/MModel.h"
#include "support/DialogDriver.h"
#include "support/EditorFixture.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

// The questions whose Yes writes or replaces a file, shown as the user sees
// them and answered with one key into whatever has the focus: a Return meant
// for another window, or Escape, never writes nor replaces anything.
class TestStrayReturn : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aKeyNeverReplacesAnotherWritersFile_data();
    void aKeyNeverReplacesAnotherWritersFile();
    void aKeyNeverSavesUnsavedChanges_data();
    void aKeyNeverSavesUnsavedChanges();

private:
    // Answers every box with the key, typed where the user's key would go,
    // and records its text; a box the key left open is recorded in
    // m_leftOpen and then closed with Escape.
    void answerWithKey(Qt::Key key);
    // The project saved with File › Save As as `path`, then one more control dropped.
    bool savedAndChanged(const QString &path);

    std::unique_ptr<EditorFixture> m_pEditor;
    std::unique_ptr<QTemporaryDir> m_pDir;
    QStringList m_asked;
    QStringList m_leftOpen;
};

void TestStrayReturn::init()
{
    m_pEditor = std::make_unique<EditorFixture>();
    QVERIFY(m_pEditor->isReady());
    m_pDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pDir->isValid());
    m_asked.clear();
    m_leftOpen.clear();
    // Should a key be taken as Yes after all, a dialog that follows is cancelled.
    DModalDialog::setResponder([](DModalDialog *) { return 0; });
}

void TestStrayReturn::cleanup()
{
    DChooser::setResponder({});
    DMessageBox::setResponder({});
    DModalDialog::setResponder({});
    m_pEditor.reset();
    m_pDir.reset();
}

void TestStrayReturn::answerWithKey(Qt::Key key)
{
    DMessageBox::setBoxResponder([this, key](QMessageBox *pBox) {
        m_asked << pBox->text();
        if (!DialogDriver::pressKey(pBox, key))
            return;
        if (pBox->isVisible()) {
            m_leftOpen << pBox->text();
            QTest::keyClick(pBox, Qt::Key_Escape);
        }
    });
}

bool TestStrayReturn::savedAndChanged(const QString &path)
{
    if (!m_pEditor->drop(QStringLiteral("Frame"), 40, 40))
        return false;
    return m_pEditor->saveProjectAs(path) && m_pEditor->drop(QStringLiteral("Label"), 200, 200)
           && m_pEditor->model()->isModified();
}

void TestStrayReturn::aKeyNeverReplacesAnotherWritersFile_data()
{
    QTest::addColumn<bool>("saveAs"); // File › Save As onto a file there; else File › Save after another's write
    QTest::addColumn<int>("key");
    QTest::newRow("changed on disk, Return") << false << int(Qt::Key_Return);
    QTest::newRow("changed on disk, Enter") << false << int(Qt::Key_Enter);
    QTest::newRow("changed on disk, Escape") << false << int(Qt::Key_Escape);
    QTest::newRow("changed on disk, Space") << false << int(Qt::Key_Space);
    QTest::newRow("already there, Return") << true << int(Qt::Key_Return);
    QTest::newRow("already there, Escape") << true << int(Qt::Key_Escape);
}

// The question before a save replaces a file this editor did not write last
// answers a stray key No (Space too: No has the focus): the file stays as the other writer left it, and the
// changes stay unsaved.
void TestStrayReturn::aKeyNeverReplacesAnotherWritersFile()
{
    QFETCH(bool, saveAs);
    QFETCH(int, key);
    const QString site = m_pDir->filePath(QStringLiteral("site.cpz"));
    const QString other = m_pDir->filePath(QStringLiteral("other.cpz"));
    QVERIFY(savedAndChanged(site));
    // Another writer's save: the same bytes, written later.
    QFile file(site);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    if (saveAs)
        QVERIFY(QFile::copy(site, other));
    const QString target = saveAs ? other : site;
    const QByteArray theirs = TestSupport::readAll(target);

    answerWithKey(Qt::Key(key));
    if (saveAs)
        m_pEditor->saveProjectAs(other);
    else
        m_pEditor->main()->action(ActionId::SaveProject)->trigger();

    const QString question = saveAs ? QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(other)
                                    : QStringLiteral("%1 has been changed on disk since it was opened or saved "
                                                     "here.\nDo you want to replace it?")
                                          .arg(site);
    QCOMPARE(m_asked, QStringList{question});
    QVERIFY2(m_leftOpen.isEmpty(), "the key answered the question");
    QCOMPARE(TestSupport::readAll(target), theirs);
    QVERIFY(m_pEditor->model()->isModified());
    QCOMPARE(m_pEditor->model()->projectPath(), site);
}

void TestStrayReturn::aKeyNeverSavesUnsavedChanges_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("leftOpen"); // the key answers nothing
    QTest::newRow("open, Return") << int(ActionId::OpenProject) << int(Qt::Key_Return) << true;
    QTest::newRow("open, Enter") << int(ActionId::OpenProject) << int(Qt::Key_Enter) << true;
    QTest::newRow("open, Escape") << int(ActionId::OpenProject) << int(Qt::Key_Escape) << false;
    QTest::newRow("open, Space") << int(ActionId::OpenProject) << int(Qt::Key_Space) << false;
    QTest::newRow("new, Return") << int(ActionId::NewProject) << int(Qt::Key_Return) << true;
}

// "There are unsaved changes. Would you like to save?" has no default: a
// Return answers nothing, and Escape answers Cancel, as does a Space on the
// button that has the focus at first; the project is neither written nor
// left, and nothing more is asked.
void TestStrayReturn::aKeyNeverSavesUnsavedChanges()
{
    QFETCH(int, action);
    QFETCH(int, key);
    QFETCH(bool, leftOpen);
    const QString site = m_pDir->filePath(QStringLiteral("site.cpz"));
    QVERIFY(savedAndChanged(site));
    const QByteArray saved = TestSupport::readAll(site);
    int chosen = 0;
    DChooser::setResponder([&chosen](const DChooser::Request &) {
        ++chosen;
        return QString();
    });
    answerWithKey(Qt::Key(key));

    m_pEditor->main()->action(action)->trigger();

    const QStringList question{QStringLiteral("There are unsaved changes. Would you like to save?")};
    QCOMPARE(m_asked, question);
    QCOMPARE(m_leftOpen, leftOpen ? question : QStringList());
    QCOMPARE(chosen, 0);
    QCOMPARE(TestSupport::readAll(site), saved);
    QVERIFY(m_pEditor->model()->isModified());
    QCOMPARE(m_pEditor->model()->projectPath(), site);
}

VVB_TEST_MAIN(TestStrayReturn)
#include "tst_strayreturn.moc"
