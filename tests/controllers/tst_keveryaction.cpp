/*
 * Runs every action of the main window's menus and tool bar against the full editor built by
 * MainOperationsFixture. kActionTexts is the one list of action texts. One test checks that it
 * matches exactly the non-separator actions found in the menus, their submenus and the tool bar,
 * and the data function turns it into one row per action. The main test starts the editor, waits
 * for the main and canvas windows, drops three labels and has message boxes answered No,
 * collecting their questions. Each action's effect is then checked in a branch of its own, undoing
 * it where it can be undone. openedUrl takes the desktop's place for local files while Help is
 * triggered.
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

// Every action of the menus and the tool bar has a row, and each does its
// work on the full editor.
class TestKEveryAction : public MainOperationsFixture
{
    Q_OBJECT

private slots:
    void everyActionHasARow();
    void everyActionDoesItsWork_data();
    void everyActionDoesItsWork();

public slots:
    // The desktop's handler of local files, replaced while help is opened.
    void openedUrl(const QUrl &url);

private:
    // URLs passed to openedUrl while Help is triggered; cleared just before.
    QList<QUrl> m_openedUrls;
};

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

void TestKEveryAction::openedUrl(const QUrl &url)
{
    m_openedUrls << url;
}

void TestKEveryAction::everyActionHasARow()
{
    start();
    QStringList shown;
    const MainWindow *pWindow = m_pMain->mainWindow();
    // Tool bar actions first, then each menu's entries. An entry with a submenu is replaced by the
    // submenu's actions, one level deep.
    QList<QAction *> actions = pWindow->toolBarWidget()->actions();
    for (QAction *pMenu : pWindow->menuBarWidget()->actions()) {
        for (QAction *pAction : pMenu->menu()->actions())
            actions += pAction->menu() ? pAction->menu()->actions() : QList<QAction *>{pAction};
    }
    // Separators are dropped and repeated texts kept once, so an action on both a menu and the
    // tool bar appears once.
    for (const QAction *pAction : std::as_const(actions)) {
        if (!pAction->isSeparator() && !shown.contains(pAction->text()))
            shown << pAction->text();
    }
    // Both lists are sorted, so order does not matter, but any extra, missing or renamed action
    // fails.
    shown.sort();
    QStringList rows = kActionTexts;
    rows.sort();
    QCOMPARE(shown, rows);
}

void TestKEveryAction::everyActionDoesItsWork_data()
{
    QTest::addColumn<QString>("text");
    // Row names are the action texts, ampersands included.
    for (const QString &text : kActionTexts)
        QTest::newRow(qPrintable(text)) << text;
}

// The full editor with three labels on its panel; each action is triggered
// as from its menu entry, and what it did is looked at.
void TestKEveryAction::everyActionDoesItsWork()
{
    QFETCH(QString, text);
    start();
    QVERIFY(QTest::qWaitForWindowExposed(m_pMain->mainWindow()));
    // The canvas controller's view must also be exposed before labels are dropped into it.
    auto *pCanvas = qobject_cast<KQmlController *>(m_pModel->findController(ControllerId::Canvas));
    QVERIFY(pCanvas && pCanvas->view() && QTest::qWaitForWindowExposed(pCanvas->view()));
    // The three labels are expected in panel order, lowest first, matching the order the stacking
    // branch compares after undo.
    const QList<CControl *> labels = dropLabels();
    QCOMPARE(labels.size(), 3);
    CControl *pA = labels.at(0);
    CControl *pB = labels.at(1);
    CControl *pC = labels.at(2);
    auto *pPanel = qobject_cast<CComposite *>(m_pModel->currentPanel());
    // Reads the labels' current bounds on each call, so states before and after an action can be
    // compared.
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

    // Selects the listed labels, triggers and compares the panel order. For example, Bring Forward
    // on pA turns [pA, pB, pC] into [pB, pA, pC], moving pA up one place. Undo must restore the
    // original order.
    if (stacking.contains(text)) {
        clickControls(stacking.value(text).first);
        pAction->trigger();
        QCOMPARE(pPanel->children(), stacking.value(text).second);
        m_pMain->action(ActionId::Undo)->trigger();
        QCOMPARE(pPanel->children(), labels);
    } else if (aligned.contains(text)) {
        clickControls(labels);
        pAction->trigger();
        const auto edge = aligned.value(text);
        // Every label's chosen edge or centre must equal the first label's, and the rects must
        // differ from before, so an action that did nothing fails.
        for (const QRectF &rect : rectsNow())
            QVERIFY2(qFuzzyCompare(edge(rect), edge(rectsNow().first())), qPrintable(text));
        QVERIFY(rectsNow() != before);
        m_pMain->action(ActionId::Undo)->trigger();
        QCOMPARE(rectsNow(), before);
    } else if (text.startsWith(QLatin1String("Distribute"))) {
        clickControls(labels);
        // Horizontal rows compare x centres and vertical rows y centres.
        const bool across = text.contains(QLatin1String("H&orizontally"));
        const auto centre = [across](const QRectF &r) { return across ? r.center().x() : r.center().y(); };
        pAction->trigger();
        QList<qreal> centres;
        for (const QRectF &rect : rectsNow())
            centres << centre(rect);
        // Sorted centres are evenly spread when the middle one lies halfway, e.g. 100, 150, 200
        // gives (100 + 200) / 2 = 150.
        std::sort(centres.begin(), centres.end());
        QVERIFY2(qAbs((centres.at(0) + centres.at(2)) / 2 - centres.at(1)) < 0.01,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(centres.at(0)).arg(centres.at(1)).arg(centres.at(2))));
        QVERIFY(rectsNow() != before);
        m_pMain->action(ActionId::Undo)->trigger();
        QCOMPARE(rectsNow(), before);
    } else if (text == QLatin1String("&Undo") || text == QLatin1String("&Redo")) {
        // Both rows first make an Align Left step. Undo must restore the positions; the Redo row
        // also redoes it and expects Redo to be disabled afterwards, with no undone step left.
        clickControls(labels);
        actionByText(QStringLiteral("Align &Left"))->trigger();
        const QList<QRectF> after = rectsNow();
        QVERIFY(m_pMain->action(ActionId::Undo)->isEnabled());
        m_pMain->action(ActionId::Undo)->trigger();
        QCOMPARE(rectsNow(), before);
        QVERIFY(m_pMain->action(ActionId::Redo)->isEnabled());
        if (text == QLatin1String("&Redo")) {
            pAction->trigger();
            QCOMPARE(rectsNow(), after);
            QVERIFY(!m_pMain->action(ActionId::Redo)->isEnabled());
        }
    } else if (text == QLatin1String("Undo &List...")) {
        // Two undoable steps on top of the three drops.
        clickControls(labels);
        actionByText(QStringLiteral("Align &Left"))->trigger();
        actionByText(QStringLiteral("Bring To &Front"))->trigger();
        QStringList rows;
        // Reads every row, then clicks and double-clicks the second row and closes the dialog. The
        // test expects this to undo the two newest steps, leaving two to redo.
        DModalDialog::setResponder([&rows](DModalDialog *pDialog) {
            auto *pList = pDialog->findChild<QListWidget *>(QStringLiteral("m_pUndoList"));
            // Returns without acting if the list is missing or short, leaving rows empty so that
            // the comparison fails.
            if (!pList || pList->count() < 2)
                return 0;
            for (int row = 0; row < pList->count(); ++row)
                rows << pList->item(row)->text();
            const QPoint second = pList->visualItemRect(pList->item(1)).center();
            QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, second);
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
        // Maps each row to its command id, to check that this build can create the command; if it
        // cannot, the row is skipped rather than failed.
        const QHash<QString, int> ids = {{"Cu&t", BCommandId::EditCut}, {"&Copy", BCommandId::EditCopy},
                                         {"&Paste", BCommandId::EditPaste}, {"&Delete", BCommandId::EditDelete}};
        std::unique_ptr<BCommand> pProbe(BCommandFactory::instance()->createCommand(ids.value(text)));
        if (!pProbe)
            QSKIP("The edit commands are not part of this build.");
        // Only pB is selected.
        clickControls({pB});
        // Paste is exempt from the enabled check; it gets something to paste from the Copy that
        // follows.
        QVERIFY(pAction->isEnabled() || text == QLatin1String("&Paste"));
        if (text == QLatin1String("&Paste"))
            actionByText(QStringLiteral("&Copy"))->trigger();
        pAction->trigger();
        const bool removes = text == QLatin1String("Cu&t") || text == QLatin1String("&Delete");
        const bool adds = text == QLatin1String("&Paste");
        // From three labels: cut or delete leaves 2, paste adds one copy for 4, and copy keeps 3.
        QCOMPARE(pPanel->childCount(), removes ? 2 : adds ? 4 : 3);
        QCOMPARE(pPanel->contains(pB), !removes);
        // Every row except Delete must have put the control format on the clipboard.
        if (text != QLatin1String("&Delete"))
            QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("application/control")));
    } else if (text == QLatin1String("&Open VMP File...")) {
        // A design file written into the fixture's directory is given to the file dialog; loading
        // it must set the design path and show two processors.
        const QString design = DesignFixture().write(m_pDir->path());
        answerFiles(design);
        pAction->trigger();
        QCOMPARE(m_pModel->designFilePath(), design);
        QCOMPARE(processorLabels(), (QStringList{"Annex Rack", "Main Rack"}));
    } else if (text == QLatin1String("&New Vazado ziv File...")) {
        // The new-file prompt must be the only question asked; the template choice is a blank
        // panel, so the current panel is empty.
        answerDialogs(QStringLiteral("Blank Panel"));
        pAction->trigger();
        QCOMPARE(questions, QStringList{"New Control Panel"});
        QVERIFY(m_pModel->currentPanel());
        QCOMPARE(qobject_cast<CComposite *>(m_pModel->currentPanel())->childCount(), 0);
    } else if (text == QLatin1String("&Open Vazado ziv File...")) {
        const QString path = m_pDir->filePath(QStringLiteral("three.cpz"));
        // Saved with the three labels, then a fourth is dropped; opening the file must bring back
        // the saved three.
        QVERIFY(m_pModel->saveProject(path));
        m_pModel->qmlInterface()->dropControl(QStringLiteral("Label"), QStringLiteral("0"), 100, 200);
        answerFiles(path);
        pAction->trigger();
        QCOMPARE(m_pMain->filePath(), path);
        QCOMPARE(qobject_cast<CComposite *>(m_pModel->currentPanel())->childCount(), 3);
    } else if (text == QLatin1String("&Save Vazado ziv File...") || text.startsWith(QLatin1String("S&ave"))) {
        // Covers both Save and Save As: each must ask exactly once for a path, write the file,
        // record its path and clear the modified flag.
        const QString path = m_pDir->filePath(QStringLiteral("saved.cpz"));
        answerFiles(path);
        pAction->trigger();
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked.first().title, QStringLiteral("Save Control Panel File"));
        QVERIFY(QFileInfo(path).isFile());
        QCOMPARE(m_pMain->filePath(), path);
        QVERIFY(!m_pModel->isModified());
    } else if (text == QLatin1String("&Update Vazado ziv IP Addresses...")) {
        // With only labels on the panel nothing carries an address, so the action only shows a
        // message box.
        pAction->trigger();
        QCOMPARE(m_warnings, QStringList{"No items with IP addresses found.  Is a Vazado Ziv loaded?"});
    } else if (text == QLatin1String("E&xit")) {
        // Cancelled at the save prompt: the editor stays as it is, online too.
        m_pModel->setConnectionEnabled(true);
        // Cancel replaces the No answer set earlier.
        answerBoxes(QMessageBox::Cancel, &questions);
        pAction->trigger();
        QCOMPARE(questions, QStringList{"Exit"});
        QVERIFY(m_pModel->isConnectionEnabled());
        QCOMPARE(pPanel->childCount(), 3);
    } else if (text == QLatin1String("&Edit Mode")) {
        // Online first, so the check below shows that toggling the edit flag and check mark also
        // takes the editor offline.
        m_pModel->setConnectionEnabled(true);
        const bool on = m_pModel->qmlInterface()->property("editModeEnable").toBool();
        pAction->trigger();
        QCOMPARE(m_pModel->qmlInterface()->property("editModeEnable").toBool(), !on);
        QCOMPARE(pAction->isChecked(), !on);
        QVERIFY(!m_pModel->isConnectionEnabled());
    } else if (text == QLatin1String("&Go Online...")) {
        // Forced enabled so it can be triggered here. The first trigger goes online and unchecks
        // Edit Mode; the second goes offline.
        pAction->setEnabled(true);
        pAction->trigger();
        QVERIFY(m_pModel->isConnectionEnabled());
        QVERIFY(pAction->isChecked());
        QVERIFY(!m_pMain->action(ActionId::EditMode)->isChecked());
        pAction->trigger();
        QVERIFY(!m_pModel->isConnectionEnabled());
        QVERIFY(!pAction->isChecked());
    } else if (text == QLatin1String("&Send to Mobile Device...")) {
        // No file has been saved, so the action only warns.
        pAction->setEnabled(true);
        pAction->trigger();
        QCOMPARE(m_warnings, QStringList{"Please Save before Sending to Mobile Device"});
    } else if (text == QLatin1String("&Canvas...")) {
        // Modified is cleared and online is set first, so the action must set the one and clear
        // the other.
        m_pModel->setModified(false);
        m_pModel->setConnectionEnabled(true);
        pAction->trigger();
        QVERIFY(m_pModel->isModified());
        QVERIFY(!m_pModel->isConnectionEnabled());
    } else if (text == QLatin1String("&Layout...")) {
        int setups = 0;
        // Counts the panel setup dialogs shown and answers each with 1; afterwards the responder
        // is set back to answer 0, so later rows are not accepted by it.
        DModalDialog::setResponder([&setups](DModalDialog *pDialog) {
            setups += qobject_cast<DPanelSetupDialog *>(pDialog) ? 1 : 0;
            return 1;
        });
        pAction->trigger();
        DModalDialog::setResponder([](DModalDialog *) { return 0; });
        QCOMPARE(setups, 1);
        QVERIFY(pAction->isEnabled());
        QVERIFY(m_pModel->isModified());
    } else if (text == QLatin1String("Set E&xit PIN Code...")) {
        // Types the PIN into the dialog's edit and presses Return. Afterwards the stored PIN is
        // set back to empty, so later rows start without one.
        DModalDialog::setResponder([](DModalDialog *pDialog) {
            auto *pEdit = pDialog->findChild<QLineEdit *>(QStringLiteral("m_pExitPinEdit"));
            if (!pEdit)
                return 0;
            pEdit->setFocus();
            QTest::keyClicks(pEdit, QStringLiteral("4711"));
            QTest::keyClick(pEdit, Qt::Key_Return);
            return 0;
        });
        pAction->trigger();
        QCOMPARE(MProject::exitPin(), QStringLiteral("4711"));
        MProject::setExitPin(QString());
    } else if (text == QLatin1String("&Slider") || text == QLatin1String("&Button") || text == QLatin1String("&Meter Bar")
               || text == QLatin1String("&Icon")) {
        // Slider and Button share the "Level" setting, while Meter Bar and Icon share "Meter".
        // Each action must check itself and store its value, e.g. Meter Bar stores "bar" under
        // "Meter".
        const bool level = text == QLatin1String("&Slider") || text == QLatin1String("&Button");
        pAction->trigger();
        QVERIFY(pAction->isChecked());
        const QHash<QString, QString> stored = {
            {"&Slider", "slider"}, {"&Button", "button"}, {"&Meter Bar", "bar"}, {"&Icon", "image"}};
        QCOMPARE(TestSupport::appSettings()->value(level ? QStringLiteral("Level") : QStringLiteral("Meter")).toString(),
                 stored.value(text));
    } else if (text == QLatin1String("&About Velmora Viviza builder...")) {
        // The About box must show exactly the model's version text.
        pAction->trigger();
        QCOMPARE(m_warnings, QStringList{m_pModel->versionText()});
    } else if (text == QLatin1String("&Help Topics...")) {
        m_openedUrls.clear();
        // Local file URLs go to openedUrl only during the trigger. Exactly one file must be
        // opened: the help file under Help beside the application.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openedUrl");
        pAction->trigger();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(m_openedUrls.size(), 1);
        QCOMPARE(m_openedUrls.first().toLocalFile(),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/Help/VMRRadazar_Help.chm"));
    } else {
        // A text without a branch fails, so each new entry in kActionTexts needs a check here.
        QFAIL(qPrintable(QStringLiteral("no check for ") + text));
    }
}

VVB_TEST_MAIN(TestKEveryAction)
#include "tst_keveryaction.moc"
