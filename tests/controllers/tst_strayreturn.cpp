#include "commands/BCommandProcessor.h"
#include "controllers/ActionId.h"
#include "controllers/KMainController.h"
#include "dialogs/DChooser.h"
#include "dialogs/DMessageBox.h"
#include "dialogs/DModalDialog.h"
#include "dialogs/DVMPReloadWarningDialog.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/DesignFixture.h"
#include "support/EditorFixture.h"
#include "support/KeyAnswer.h"
#include "support/RowEditor.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "widgets/WWidget.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

// The questions whose Yes writes, removes or replaces what the user has,
// shown as the user sees them and answered with one key into whatever has
// the focus: a Return meant for another window, or Escape, never writes,
// removes nor replaces anything, and the button a key answers is the one
// drawn marked.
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
    void aKeyNeverRemovesBoundControls_data();
    void aKeyNeverRemovesBoundControls();
    void theAboutBoxIsAnsweredAsShown();

private:
    // Answers every box, and the reload warning, with the key typed where the
    // user's key would go, and records its text (the warning's title); one
    // the key left open is recorded in m_leftOpen and then closed with
    // Escape, one whose marked button was not the key's in m_misdrawn.
    void answerWithKey(Qt::Key key);
    void record(const QString &asked, const KeyAnswer &answer);
    // The project saved with File › Save As as `path`, then one more control dropped.
    bool savedAndChanged(const QString &path);

    // One editor for the rows, as a new one would be for each.
    RowEditor m_rows{{QStringLiteral("aKeyNeverReplacesAnotherWritersFile"),
                      QStringLiteral("aKeyNeverSavesUnsavedChanges"),
                      QStringLiteral("aKeyNeverRemovesBoundControls"),
                      QStringLiteral("theAboutBoxIsAnsweredAsShown")}};
    EditorFixture *m_pEditor = nullptr;
    std::unique_ptr<QTemporaryDir> m_pDir;
    QStringList m_asked;
    QStringList m_leftOpen;
    QStringList m_misdrawn;
};

void TestStrayReturn::init()
{
    m_rows.init();
    m_pEditor = &m_rows.fresh();
    QVERIFY(m_pEditor->isReady());
    m_pDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pDir->isValid());
    m_asked.clear();
    m_leftOpen.clear();
    m_misdrawn.clear();
    // Should a key be taken as Yes after all, a dialog that follows is cancelled.
    DModalDialog::setResponder([](DModalDialog *) { return 0; });
}

void TestStrayReturn::cleanup()
{
    DChooser::setResponder({});
    DMessageBox::setBoxResponder({});
    DModalDialog::setResponder({});
    m_pEditor = nullptr;
    m_pDir.reset();
}

void TestStrayReturn::answerWithKey(Qt::Key key)
{
    DMessageBox::setBoxResponder([this, key](QMessageBox *pBox) {
        const KeyAnswer answer = KeyAnswer::type(pBox, key);
        record(pBox->text(), answer);
        if (answer.leftOpen)
            QTest::keyClick(pBox, Qt::Key_Escape);
    });
    // Should a key go past the warning, a chooser or dialog that follows is cancelled.
    DModalDialog::setResponder([this, key](DModalDialog *pDialog) {
        if (qobject_cast<DVMPReloadWarningDialog *>(pDialog))
            record(pDialog->windowTitle(), KeyAnswer::type(pDialog, key));
        return 0;
    });
}

void TestStrayReturn::record(const QString &asked, const KeyAnswer &answer)
{
    m_asked << asked;
    if (answer.leftOpen)
        m_leftOpen << asked;
    const QString misdrawn = answer.misdrawn();
    if (!misdrawn.isEmpty())
        m_misdrawn << asked + QStringLiteral(": ") + misdrawn;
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
    QVERIFY2(m_misdrawn.isEmpty(), qPrintable(m_misdrawn.join(QLatin1Char('\n'))));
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
// button that has the focus at first and is drawn so; the project is neither
// written nor left, and nothing more is asked.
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
    // Cancel, which Space and Escape answer, is drawn as the focused button.
    QVERIFY2(m_misdrawn.isEmpty(), qPrintable(m_misdrawn.join(QLatin1Char('\n'))));
    QCOMPARE(chosen, 0);
    QCOMPARE(TestSupport::readAll(site), saved);
    QVERIFY(m_pEditor->model()->isModified());
    QCOMPARE(m_pEditor->model()->projectPath(), site);
}

void TestStrayReturn::aKeyNeverRemovesBoundControls_data()
{
    QTest::addColumn<QString>("question"); // "import": File › Open VMP File… of a design that lacks the block;
                                           // "reload": the design saved again without it, seen by the watcher;
                                           // "warning": File › Open VMP File…, the warning before the chooser;
                                           // "overwrite": another parameter dropped on the filled place
    QTest::addColumn<int>("key");
    const struct
    {
        const char *name;
        Qt::Key key;
    } keys[] = {{"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}, {"Escape", Qt::Key_Escape},
                {"Space", Qt::Key_Space}};
    for (const char *question : {"import", "reload", "warning", "overwrite"}) {
        for (const auto &key : keys)
            QTest::addRow("%s, %s", question, key.name) << QString::fromLatin1(question) << int(key.key);
    }
}

// Each question whose Yes or OK removes or replaces controls the user placed
// (or the design they are bound to) is answered by a stray key with the
// answer that keeps them: the controls stay bound where they were, the design
// and the undo history stay, and nothing more is asked.
void TestStrayReturn::aKeyNeverRemovesBoundControls()
{
    QFETCH(QString, question);
    QFETCH(int, key);
    const QString site = m_pDir->filePath(QStringLiteral("site.cpz"));
    const DesignFixture design;
    DesignFixture next = design;
    next.nodes.removeAt(next.indexOf("Lobby Gain"));
    WWidget *pPlace = nullptr;
    QList<QPointer<CControl>> controls;
    if (question == QLatin1String("overwrite")) {
        QVERIFY(m_pEditor->importDesign(design));
        QVERIFY(m_pEditor->addPanel(QStringLiteral("Fader Places")));
        CControl *pControl = m_pEditor->panel()->findByName(QStringLiteral("Fader 1"));
        pPlace = pControl ? pControl->findWidget(QStringLiteral("dropsite")) : nullptr;
        QVERIFY(pPlace);
        const QPoint point = EditorFixture::windowPoint(pPlace, 0.5, 0.5);
        m_pEditor->click(point);
        QVERIFY(m_pEditor->dragToCanvas(QStringLiteral("Lobby Gain/Level"), point));
        controls << pPlace->childControl();
    } else {
        controls << m_pEditor->dropFromDesign(QStringLiteral("Lobby Gain/Level"), 40, 40, design)
                 << m_pEditor->dropFromDesign(QStringLiteral("Lobby Gain/Mute"), 160, 40, design);
    }
    for (const QPointer<CControl> &pControl : std::as_const(controls))
        QVERIFY(pControl && pControl->node());
    QVERIFY(m_pEditor->saveProjectAs(site));
    MModel *pModel = m_pEditor->model();
    const QString designPath = pModel->designFilePath();
    QVERIFY(!designPath.isEmpty());
    const int undoable = BCommandProcessor::instance()->undoCount();
    int chosen = 0;
    const QString nextPath = next.write(m_pDir->path(), QStringLiteral("next.vmp"));
    DChooser::setResponder([&chosen, nextPath](const DChooser::Request &) {
        ++chosen;
        return nextPath;
    });
    answerWithKey(Qt::Key(key));
    if (question != QLatin1String("warning")) {
        // The warning answered Yes with a click: the question after it is the one asked.
        DModalDialog::setResponder([](DModalDialog *pDialog) {
            return qobject_cast<DVMPReloadWarningDialog *>(pDialog) ? 1 : 0;
        });
    }

    QString asked;
    if (question == QLatin1String("reload")) {
        QVERIFY(!next.write(QFileInfo(designPath).path(), QFileInfo(designPath).fileName()).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!m_asked.isEmpty(), 10000);
        asked = QStringLiteral("Content of the .vmp file is changed. Do you wish to reload it?");
    } else if (question == QLatin1String("overwrite")) {
        m_pEditor->dropOnSite(QStringLiteral("Mic Inputs/Level"), pPlace);
        asked = QStringLiteral("There is already a control in this location.\nDo you want to overwrite?");
    } else {
        m_pEditor->main()->action(ActionId::OpenDesign)->trigger();
        asked = question == QLatin1String("warning") ? QStringLiteral("VMP File Reload Warning")
                                                     : QString();
    }

    QCOMPARE(m_asked.size(), 1);
    if (asked.isEmpty()) {
        QVERIFY2(m_asked.first().startsWith(QLatin1String("These controls are bound to blocks")),
                 qPrintable(m_asked.first()));
    } else {
        QCOMPARE(m_asked.first(), asked);
    }
    QVERIFY2(m_leftOpen.isEmpty(), "the key answered the question");
    QVERIFY2(m_misdrawn.isEmpty(), qPrintable(m_misdrawn.join(QLatin1Char('\n'))));
    QCOMPARE(chosen, question == QLatin1String("import") ? 1 : 0);
    for (const QPointer<CControl> &pControl : std::as_const(controls)) {
        QVERIFY(pControl);
        QVERIFY(pControl->node());
        QVERIFY(m_pEditor->panel()->children().contains(pControl.data()));
    }
    if (pPlace)
        QCOMPARE(pPlace->childControl(), controls.first().data());
    QCOMPARE(pModel->designFilePath(), designPath);
    QCOMPARE(BCommandProcessor::instance()->undoCount(), undoable);
}

// Help › About shows its box through the same seam as every other: a key
// answers the box the user sees.
void TestStrayReturn::theAboutBoxIsAnsweredAsShown()
{
    answerWithKey(Qt::Key_Return);
    m_pEditor->main()->action(ActionId::About)->trigger();
    QCOMPARE(m_asked, QStringList{m_pEditor->model()->versionText()});
    QVERIFY2(m_leftOpen.isEmpty(), "Return closed the box");
    QVERIFY2(m_misdrawn.isEmpty(), qPrintable(m_misdrawn.join(QLatin1Char('\n'))));
}

VVB_TEST_MAIN(TestStrayReturn)
#include "tst_strayreturn.moc"
