/*
 * Tests the main controller as start-up leaves it, each test building its own model and
 * controller. init clears the stored settings and the log before each test, start() makes a model,
 * a KMainController given that model and the application, and attaches the controller to the model
 * in that order, and cleanup drops the answer hooks and the model. The helpers at the top flatten
 * the menu bar into lists of texts or actions, so a test can compare whole menus in order or find
 * one entry by its text. The tests then drive the controller through its actions, the model's
 * signals, the settings, window sizing and close, and compare what the window shows.
 */
#include "controllers/ActionId.h"
#include "controllers/ControllerId.h"
#include "controllers/KComposite.h"
#include "controllers/KMainController.h"
#include "controllers/KQmlController.h"
#include "controllers/KTabController.h"
#include "dialogs/DChooser.h"
#include "dialogs/DMessageBox.h"
#include "model/MModel.h"
#include "support/RecordingController.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "support/TextAnswer.h"
#include "views/MainWindow.h"
#include "views/VTabBar.h"

#include <QAction>
#include <QClipboard>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QToolBar>
#include <QTranslator>

#include <memory>

namespace {

// The entries of a menu or tool bar: texts, "|" for a separator, ">" and the title for a sub-menu.
QStringList entries(const QList<QAction *> &actions)
{
    // Walks the actions in their own order, so a comparison checks order and separators as well as
    // texts; a sub-menu is one entry and its own actions are not listed. For example Open, a
    // separator and Exit give {"Open", "|", "Exit"}.
    QStringList texts;
    for (QAction *pAction : actions) {
        if (pAction->isSeparator())
            texts << QStringLiteral("|");
        else if (pAction->menu())
            texts << QStringLiteral(">") + pAction->text();
        else
            texts << pAction->text();
    }
    return texts;
}

// What a menu asks its style to draw for each entry: text, check mark and icon.
class MenuItemRecorder : public QProxyStyle
{
public:
    // Copies the style option of each menu item drawn, separators left out, and still hands every
    // call on to the base style so the menu is drawn as usual.
    void drawControl(ControlElement element, const QStyleOption *pOption, QPainter *pPainter,
                     const QWidget *pWidget) const override
    {
        if (element == CE_MenuItem) {
            if (const auto *pItem = qstyleoption_cast<const QStyleOptionMenuItem *>(pOption)) {
                if (pItem->menuItemType != QStyleOptionMenuItem::Separator)
                    items << *pItem;
            }
        }
        QProxyStyle::drawControl(element, pOption, pPainter, pWidget);
    }

    // Mutable because drawControl is const; holds the recorded options in the order the menu drew
    // them, and fills only while this style is set on a menu that paints.
    mutable QList<QStyleOptionMenuItem> items;
};

// Looks only at the menu's direct entries and compares the whole text as it stands, so "Level"
// matches but "&Level" would not; returns null when no sub-menu has that title.
QMenu *subMenu(QMenu *pMenu, const QString &title)
{
    for (QAction *pAction : pMenu->actions()) {
        if (pAction->menu() && pAction->text() == title)
            return pAction->menu();
    }
    return nullptr;
}

// Flattens the menu bar two levels deep: each top menu's entries in order, with a sub-menu's
// actions put in place of the sub-menu's own action. Separators of the top menus are dropped,
// those inside a sub-menu are kept as they stand.
QList<QAction *> allActions(const MainWindow *pWindow)
{
    QList<QAction *> actions;
    for (QAction *pMenuAction : pWindow->menuBarWidget()->actions()) {
        for (QAction *pAction : pMenuAction->menu()->actions()) {
            if (pAction->menu())
                actions += pAction->menu()->actions();
            else if (!pAction->isSeparator())
                actions << pAction;
        }
    }
    return actions;
}

// First action of the menus whose text, '&' included, equals the given text, or null. Actions
// placed only on the tool bar are never found, which menusInOrder relies on for Edit Mode.
QAction *findAction(const MainWindow *pWindow, const QString &text)
{
    for (QAction *pAction : allActions(pWindow)) {
        if (pAction->text() == text)
            return pAction;
    }
    return nullptr;
}

} // namespace

// The main window as start-up leaves it: actions with their ids, texts,
// shortcuts and states, menus and tool bar in order, the translation, the
// panes and their layout, the window's fit to the canvas and its close.
class TestKMainController : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void actionsAtStartUp_data();
    void actionsAtStartUp();
    void secondWindowTakesTheIconsRead();
    void otherIdsGiveNoAction_data();
    void otherIdsGiveNoAction();
    void modelSignalsDriveTheActions();
    void menusInOrder();
    void toolBarInOrder();
    void levelAndMeterChoices_data();
    void levelAndMeterChoices();
    void choicesAreExclusive();
    void choiceMenusDrawTheChoice();
    void windowAtStartUp();
    void windowTitle_data();
    void windowTitle();
    void translationLoadsFromTheResources();
    void countedSentencesAgreeWithTheNumber_data();
    void countedSentencesAgreeWithTheNumber();
    void controllersAttachedInOrder();
    void initialisedIsBroadcast();
    void layoutPlacesThePanes();
    void fitWindowToCanvas_data();
    void fitWindowToCanvas();
    void fittingTwiceKeepsTheSizeAndLaysOutTheCanvas();
    void close_data();
    void close();
    void withoutModelOnlyTheWindow();
    void goOnlineMarkFollowsTheModel();

private:
    void start();

    // Owned by the test; reset in cleanup and, in secondWindowTakesTheIconsRead, between two
    // starts.
    std::unique_ptr<MModel> m_pModel;
    // Set only by start() or initialisedIsBroadcast, and nulled whenever the model is dropped so
    // no test reaches a controller of an earlier model.
    KMainController *m_pMain = nullptr;
    // Filled by the RecordingController of initialisedIsBroadcast with one line per call it
    // receives.
    QStringList m_log;
};

void TestKMainController::init()
{
    // Cleared so a Level or Meter choice stored by one test does not decide the checked entries of
    // the next.
    TestSupport::appSettings()->clear();
    m_log.clear();
}

void TestKMainController::cleanup()
{
    // The responders are lambdas of a finished test, and close() captures its locals by reference;
    // left in place they would answer, and write to gone variables in, a later test.
    DMessageBox::setBoxResponder({});
    DChooser::setResponder({});
    m_pModel.reset();
    m_pMain = nullptr;
}

void TestKMainController::start()
{
    // setModel comes before addController, so the controller already knows its model when the
    // model takes it in.
    m_pModel = std::make_unique<MModel>();
    m_pMain = new KMainController;
    m_pMain->setModel(m_pModel.get());
    m_pMain->setApplication(qApp);
    m_pModel->addController(m_pMain);
}

// Each icon is read from its file once per run: a main window made again,
// as every test's editor is, shares the icons of the first.
void TestKMainController::secondWindowTakesTheIconsRead()
{
    // Maps each action's text to its icon's cache key; two windows that share the same icon data
    // give the same keys, while icons read again from file would get new ones.
    auto iconKeys = [this]() {
        QHash<QString, qint64> keys;
        for (const QAction *pAction : m_pMain->findChildren<QAction *>()) {
            if (!pAction->icon().isNull())
                keys.insert(pAction->text(), pAction->icon().cacheKey());
        }
        return keys;
    };
    start();
    const QHash<QString, qint64> first = iconKeys();
    // More than ten keys, so the equality below compares real icons and not two empty maps.
    QVERIFY(first.size() > 10);
    // The pointer is nulled with the model, and start() sets it anew for the second window.
    m_pModel.reset();
    m_pMain = nullptr;
    start();
    QCOMPARE(iconKeys(), first);
}

void TestKMainController::actionsAtStartUp_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("checked");

    // Only Open Project takes Ctrl+O; an empty shortcut text in a row means the action has no
    // shortcut at all.
    QTest::newRow("open design") << ActionId::OpenDesign << "&Open VMP File..." << "" << true << false << false;
    QTest::newRow("open project") << ActionId::OpenProject << "&Open Vazado ziv File..." << "Ctrl+O" << true
                                  << false << false;
    QTest::newRow("save") << ActionId::SaveProject << "&Save Vazado ziv File..." << "Ctrl+S" << true << false
                          << false;
    QTest::newRow("save as") << ActionId::SaveProjectAs << "S&ave Vazado ziv File As..." << "" << true << false
                             << false;
    QTest::newRow("new") << ActionId::NewProject << "&New Vazado ziv File..." << "Ctrl+N" << true << false
                         << false;
    QTest::newRow("exit") << ActionId::Exit << "E&xit" << "Ctrl+Q" << true << false << false;
    // Undo and Redo start disabled, as do Cut, Copy, Paste, Delete and Undo List further down: at
    // start-up nothing is selected or done.
    QTest::newRow("undo") << ActionId::Undo << "&Undo" << "Ctrl+Z" << false << false << false;
    QTest::newRow("redo") << ActionId::Redo << "&Redo" << "Ctrl+Y" << false << false << false;
    // Go Online is checkable from the start but stays disabled until the model enables the
    // connection, as modelSignalsDriveTheActions shows.
    QTest::newRow("go online") << ActionId::GoOnline << "&Go Online..." << "" << false << true << false;
    QTest::newRow("send") << ActionId::SendToMobile << "&Send to Mobile Device..." << "" << false << false
                          << false;
    QTest::newRow("panel setup") << ActionId::PanelSetup << "&Layout..." << "" << true << false << false;
    QTest::newRow("canvas setup") << ActionId::CanvasSetup << "&Canvas..." << "" << true << false << false;
    QTest::newRow("about") << ActionId::About << "&About Velmora Viviza builder..." << "" << true << false
                           << false;
    QTest::newRow("help") << ActionId::HelpTopics << "&Help Topics..." << "" << true << false << false;
    // Edit Mode is the only action checked at start-up.
    QTest::newRow("edit mode") << ActionId::EditMode << "&Edit Mode" << "" << true << true << true;
    QTest::newRow("cut") << ActionId::Cut << "Cu&t" << "Ctrl+X" << false << false << false;
    QTest::newRow("copy") << ActionId::Copy << "&Copy" << "Ctrl+C" << false << false << false;
    QTest::newRow("paste") << ActionId::Paste << "&Paste" << "Ctrl+V" << false << false << false;
    QTest::newRow("delete") << ActionId::Delete << "&Delete" << "Del" << false << false << false;
    QTest::newRow("undo list") << ActionId::UndoList << "Undo &List..." << "" << false << false << false;
    QTest::newRow("ip addresses") << ActionId::UpdateIpAddresses << "&Update Vazado ziv IP Addresses..." << ""
                                  << true << false << false;
}

void TestKMainController::actionsAtStartUp()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(QString, shortcut);
    QFETCH(bool, enabled);
    QFETCH(bool, checkable);
    QFETCH(bool, checked);

    // Cleared before start() so Paste's expected disabled state cannot come from what another test
    // left on the clipboard.
    QGuiApplication::clipboard()->clear();
    start();
    QAction *pAction = m_pMain->action(id);
    QVERIFY(pAction);
    QCOMPARE(pAction->text(), text);
    // QKeySequence of an empty string is an empty sequence, so rows with "" check that no shortcut
    // is set.
    QCOMPARE(pAction->shortcut(), QKeySequence(shortcut));
    QCOMPARE(pAction->isEnabled(), enabled);
    QCOMPARE(pAction->isCheckable(), checkable);
    QCOMPARE(pAction->isChecked(), checked);
    QCOMPARE(pAction->parent(), m_pMain);
    // Every action but Exit has a drawn icon in the resources.
    QCOMPARE(pAction->icon().isNull(), id == ActionId::Exit);
    // A non-null icon must also give a 16 by 16 pixmap, so an icon whose file cannot be drawn
    // fails here.
    if (!pAction->icon().isNull())
        QVERIFY(!pAction->icon().pixmap(16, 16).isNull());
}

void TestKMainController::otherIdsGiveNoAction_data()
{
    // Each row is an id for which the controller has no action; the row names tell where it lies
    // against the ids that have one, plus a negative id.
    QTest::addColumn<int>("id");
    QTest::newRow("below") << 0x3000;
    QTest::newRow("gap D") << 0x300D;
    QTest::newRow("gap E") << 0x300E;
    QTest::newRow("above") << 0x3018;
    QTest::newRow("an id-less action's key") << 0x3101;
    QTest::newRow("negative") << -1;
}

void TestKMainController::otherIdsGiveNoAction()
{
    QFETCH(int, id);
    start();
    QVERIFY(!m_pMain->action(id));
    // The setters must quietly do nothing for such an id.
    m_pMain->setActionEnabled(id, false); // nothing to change, nothing breaks
    m_pMain->setActionChecked(id, true);
}

void TestKMainController::modelSignalsDriveTheActions()
{
    start();
    const MainWindow *pWindow = m_pMain->mainWindow();
    // The Layout menu's entries and Delete, all found by their text and all disabled until
    // something is selected.
    const QStringList selectionTexts = {"&Delete", "Bring To &Front", "Bring For&ward", "Send To &Back",
                                        "Send Bac&kward", "Align &Left", "Align &Right", "Align &Top",
                                        "Align &Bottom", "Align &Horizontal Center", "Align &Vertical Center",
                                        "Distribute H&orizontally", "Distribute V&ertically"};
    for (const QString &text : selectionTexts) {
        QAction *pAction = findAction(pWindow, text);
        QVERIFY2(pAction, qPrintable(text));
        QVERIFY2(!pAction->isEnabled(), qPrintable(text));
    }
    // selectState(true) enables every one of them but not Cut, which waits for ccpState.
    emit m_pModel->selectState(true);
    for (const QString &text : selectionTexts)
        QVERIFY2(findAction(pWindow, text)->isEnabled(), qPrintable(text));
    QVERIFY(!m_pMain->action(ActionId::Cut)->isEnabled());

    emit m_pModel->ccpState(true);
    QVERIFY(m_pMain->action(ActionId::Cut)->isEnabled());
    QVERIFY(m_pMain->action(ActionId::Copy)->isEnabled());
    QVERIFY(!m_pMain->action(ActionId::GoOnline)->isEnabled());

    // Enabling the connection enables Go Online and Send to Mobile; Delete stays enabled from the
    // selection signal above.
    emit m_pModel->enableConnection(true);
    QVERIFY(m_pMain->action(ActionId::GoOnline)->isEnabled());
    QVERIFY(m_pMain->action(ActionId::SendToMobile)->isEnabled());
    QVERIFY(m_pMain->action(ActionId::Delete)->isEnabled());
}

// The "Go Online" mark always shows the model's state, whatever Qt flipped it to.
void TestKMainController::goOnlineMarkFollowsTheModel()
{
    start();
    emit m_pModel->enableConnection(true);
    QAction *pOnline = m_pMain->action(ActionId::GoOnline);
    // Edit mode is on first so the test can see that going online takes its mark off.
    m_pModel->setEditMode(true);
    // The first trigger puts the model online and checks the mark, the second takes both off
    // again.
    pOnline->trigger();
    QVERIFY(m_pModel->isConnectionEnabled());
    QVERIFY(pOnline->isChecked());
    QVERIFY(!m_pMain->action(ActionId::EditMode)->isChecked());
    pOnline->trigger();
    QVERIFY(!m_pModel->isConnectionEnabled());
    QVERIFY(!pOnline->isChecked());
    // Set by hand while the model is offline, the mark is put back to unchecked.
    pOnline->setChecked(true);
    QVERIFY(!pOnline->isChecked());
}

void TestKMainController::menusInOrder()
{
    start();
    QMenuBar *pMenuBar = m_pMain->mainWindow()->menuBarWidget();
    QVERIFY(pMenuBar);
    // The ">" on every entry shows that each of the five top entries is a menu.
    QCOMPARE(entries(pMenuBar->actions()), (QStringList{">&File", ">&Edit", ">&Layout", ">&Tools", ">&Help"}));
    const QList<QAction *> menus = pMenuBar->actions();
    QCOMPARE(entries(menus.at(0)->menu()->actions()),
             (QStringList{"&Open VMP File...", "|", "&New Vazado ziv File...", "&Open Vazado ziv File...",
                          "&Save Vazado ziv File...", "S&ave Vazado ziv File As...",
                          "&Update Vazado ziv IP Addresses...", "|", "E&xit"}));
    QCOMPARE(entries(menus.at(1)->menu()->actions()),
             (QStringList{"&Undo", "&Redo", "Undo &List...", "|", "Cu&t", "&Copy", "&Paste", "&Delete"}));
    QCOMPARE(entries(menus.at(2)->menu()->actions()),
             (QStringList{"Bring To &Front", "Bring For&ward", "Send To &Back", "Send Bac&kward", "|",
                          "Align &Left", "Align &Right", "Align &Top", "Align &Bottom",
                          "Align &Horizontal Center", "Align &Vertical Center", "|", "Distribute H&orizontally",
                          "Distribute V&ertically"}));
    QMenu *pTools = menus.at(3)->menu();
    QCOMPARE(entries(pTools->actions()),
             (QStringList{"&Layout...", "&Canvas...", "Set E&xit PIN Code...", "|", "&Go Online...", "|",
                          "&Send to Mobile Device...", "|", ">Level", "|", ">Meter"}));
    QCOMPARE(entries(subMenu(pTools, "Level")->actions()), (QStringList{"&Slider", "&Button"}));
    QCOMPARE(entries(subMenu(pTools, "Meter")->actions()), (QStringList{"&Meter Bar", "&Icon"}));
    // The Level and Meter sub-menus carry icons of their own, not only their entries.
    QVERIFY(!subMenu(pTools, "Level")->icon().isNull());
    QVERIFY(!subMenu(pTools, "Meter")->icon().isNull());
    QCOMPARE(entries(menus.at(4)->menu()->actions()),
             (QStringList{"&Help Topics...", "|", "&About Velmora Viviza builder..."}));

    // Edit Mode is reached through the tool bar only.
    QVERIFY(!findAction(m_pMain->mainWindow(), "&Edit Mode"));
    // The choice entries and Set Exit PIN Code are found in the menus by text and must carry icons
    // too.
    for (const char *text : {"&Slider", "&Button", "&Meter Bar", "&Icon", "Set E&xit PIN Code..."})
        QVERIFY2(!findAction(m_pMain->mainWindow(), text)->icon().isNull(), qPrintable(QString(text)));
}

void TestKMainController::toolBarInOrder()
{
    start();
    QToolBar *pToolBar = m_pMain->mainWindow()->toolBarWidget();
    QVERIFY(pToolBar);
    QCOMPARE(pToolBar->objectName(), QStringLiteral("mainToolBar"));
    QCOMPARE(m_pMain->mainWindow()->toolBarArea(pToolBar), Qt::TopToolBarArea);
    QCOMPARE(entries(pToolBar->actions()),
             (QStringList{"&Open VMP File...", "|", "&New Vazado ziv File...", "&Open Vazado ziv File...",
                          "&Save Vazado ziv File...", "|", "Cu&t", "&Copy", "&Paste", "&Delete", "|", "&Undo",
                          "&Redo", "Undo &List...", "|", "&Edit Mode", "|", "&Layout...", "&Canvas...", "|",
                          "&Go Online...", "|", "&Send to Mobile Device..."}));
    // The tool bar holds the same action object as the controller's id lookup, not a copy, so
    // enabling and checking show on both.
    QCOMPARE(pToolBar->actions().at(0), m_pMain->action(ActionId::OpenDesign));
}

void TestKMainController::levelAndMeterChoices_data()
{
    QTest::addColumn<QVariant>("level");
    QTest::addColumn<QVariant>("meter");
    QTest::addColumn<QString>("levelChecked");
    QTest::addColumn<QString>("meterChecked");

    // No stored value gives the first entry of each group: Slider and Meter Bar.
    QTest::newRow("first start") << QVariant() << QVariant() << "&Slider" << "&Meter Bar";
    QTest::newRow("stored defaults") << QVariant("slider") << QVariant("bar") << "&Slider" << "&Meter Bar";
    QTest::newRow("button and image") << QVariant("button") << QVariant("image") << "&Button" << "&Icon";
    // The stored values are compared with their case, so "Slider" and "Bar" are not recognised
    // and, like "knob" and an empty text below, give the second entries: Button and Icon.
    QTest::newRow("case counts") << QVariant("Slider") << QVariant("Bar") << "&Button" << "&Icon";
    QTest::newRow("anything else") << QVariant("knob") << QVariant("") << "&Button" << "&Icon";
}

void TestKMainController::levelAndMeterChoices()
{
    QFETCH(QVariant, level);
    QFETCH(QVariant, meter);
    QFETCH(QString, levelChecked);
    QFETCH(QString, meterChecked);
    {
        // The settings handle lives only in this block, so it is gone before start() reads the
        // choices.
        const auto pSettings = TestSupport::appSettings();
        // Only valid variants are written, so the first-start row leaves both keys absent.
        if (level.isValid())
            pSettings->setValue(QStringLiteral("Level"), level);
        if (meter.isValid())
            pSettings->setValue(QStringLiteral("Meter"), meter);
    }
    start();
    const MainWindow *pWindow = m_pMain->mainWindow();
    for (const char *text : {"&Slider", "&Button", "&Meter Bar", "&Icon"}) {
        QAction *pAction = findAction(pWindow, text);
        QVERIFY(pAction);
        QVERIFY(pAction->isCheckable());
        // Each of the four entries is checked exactly when its text is one of the two expected
        // ones.
        QCOMPARE(pAction->isChecked(), text == levelChecked || text == meterChecked);
    }
    // Reading the choices writes nothing.
    QCOMPARE(TestSupport::appSettings()->contains(QStringLiteral("Level")), level.isValid());
}

void TestKMainController::choicesAreExclusive()
{
    start();
    const MainWindow *pWindow = m_pMain->mainWindow();
    // Triggering Button unchecks Slider in its group and leaves the Meter group's mark where it
    // was.
    findAction(pWindow, "&Button")->trigger();
    QVERIFY(findAction(pWindow, "&Button")->isChecked());
    QVERIFY(!findAction(pWindow, "&Slider")->isChecked());
    QVERIFY(findAction(pWindow, "&Meter Bar")->isChecked()); // the other group stays
    findAction(pWindow, "&Icon")->trigger();
    QVERIFY(!findAction(pWindow, "&Meter Bar")->isChecked());
    QVERIFY(findAction(pWindow, "&Button")->isChecked());
}

// Level and Meter show their choice as menus show one: a mark beside the
// chosen entry, not only a frame round its icon.
void TestKMainController::choiceMenusDrawTheChoice()
{
    // Meter is stored as "image", so Icon is checked in Meter while Level keeps its default,
    // Slider.
    TestSupport::appSettings()->setValue(QStringLiteral("Meter"), QStringLiteral("image"));
    start();
    QMenu *pTools = m_pMain->mainWindow()->menuBarWidget()->actions().at(3)->menu();
    // Each sub-menu by title with the texts expected to be checked in it.
    const struct
    {
        const char *menu;
        QStringList checked;
    } menus[] = {{"Level", {"&Slider"}}, {"Meter", {"&Icon"}}};
    for (const auto &menu : menus) {
        QMenu *pMenu = subMenu(pTools, QString::fromLatin1(menu.menu));
        QVERIFY(pMenu);
        // The recorder is set, the menu grabbed so it paints off-screen, and the style taken off
        // again before the recorder goes out of scope at the end of the loop body.
        MenuItemRecorder recorder;
        pMenu->setStyle(&recorder);
        pMenu->grab();
        pMenu->setStyle(nullptr);
        // Two items per sub-menu: each has two entries and separators are not recorded.
        QCOMPARE(recorder.items.size(), 2);
        for (const QStyleOptionMenuItem &item : std::as_const(recorder.items)) {
            // Exclusive is the check type of a group where one entry is chosen, drawn with a
            // radio-style mark.
            QCOMPARE(item.checkType, QStyleOptionMenuItem::Exclusive);
            QCOMPARE(item.checked, menu.checked.contains(item.text));
            // A style draws the mark in the icon's place, and nothing of it beside an icon.
            QVERIFY2(item.icon.isNull(), qPrintable(item.text));
        }
    }
}

void TestKMainController::windowAtStartUp()
{
    start();
    MainWindow *pWindow = m_pMain->mainWindow();
    QVERIFY(pWindow);
    QVERIFY(pWindow->isVisible());
    QCOMPARE(pWindow->controller(), m_pMain);
    QCOMPARE(pWindow->objectName(), QStringLiteral("MainWindow"));
    // With no file open the title is the bare application name.
    QCOMPARE(pWindow->windowTitle(), QStringLiteral("Velmora Viviza builder"));
    QCOMPARE(pWindow->font().family(), QStringLiteral("Calibri"));
    QCOMPARE(pWindow->font().pointSize(), 10);
    QCOMPARE(pWindow->contextMenuPolicy(), Qt::NoContextMenu);
    QCOMPARE(pWindow->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(pWindow->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QVERIFY(pWindow->centralWidget());
    QCOMPARE(pWindow->centralWidget()->objectName(), QStringLiteral("centralWidget"));
    QCOMPARE(pWindow->centralWidget()->minimumSize(), QSize(30, 30));
    QCOMPARE(pWindow->toolBarWidget()->contextMenuPolicy(), Qt::NoContextMenu);
    // The window has no status bar.
    QVERIFY(pWindow->findChildren<QStatusBar *>().isEmpty());
    QVERIFY(m_pMain->filePath().isEmpty());
    QVERIFY(m_pMain->settings());
    QCOMPARE(m_pMain->settings()->organizationName(), QStringLiteral("Harlo"));
    QCOMPARE(m_pMain->settings()->applicationName(), QStringLiteral("Velmora Viviza builder 3.0"));
    QCOMPARE(m_pModel->mainWindow(), pWindow);
    // Model and controller share one canvas description, and that canvas points back at the model.
    QCOMPARE(m_pModel->canvas(), m_pMain->canvas());
    QCOMPARE(m_pMain->canvas()->model(), m_pModel.get());
    QVERIFY(m_pModel->rootNode());
    QVERIFY(!m_pModel->isConnectionEnabled());
}

void TestKMainController::windowTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("empty") << "" << "Velmora Viviza builder";
    // Only the text after the last slash is added: "/home/me/panels/Lobby.cpz" gives the name and
    // " - Lobby.cpz".
    QTest::newRow("with folders") << "/home/me/panels/Lobby.cpz" << "Velmora Viviza builder - Lobby.cpz";
    QTest::newRow("template") << "/opt/vvb/templates/Blank Panel.tpl" << "Velmora Viviza builder - Blank Panel.tpl";
    // A path with no slash, like one ending in a slash, yields no file name and leaves the bare
    // title.
    QTest::newRow("no slash") << "Lobby.cpz" << "Velmora Viviza builder";
    QTest::newRow("ends in a slash") << "/home/me/" << "Velmora Viviza builder";
}

void TestKMainController::windowTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    start();
    m_pMain->updateWindowTitle(path);
    QCOMPARE(m_pMain->mainWindow()->windowTitle(), title);
}

void TestKMainController::translationLoadsFromTheResources()
{
    // The translation is read from the application's resources through the path MainWindow names.
    QVERIFY(QFile::exists(QString::fromLatin1(MainWindow::TranslationFile)));
    QTranslator translator;
    QVERIFY(translator.load(QString::fromLatin1(MainWindow::TranslationFile)));
    QVERIFY(!translator.isEmpty());
    QCOMPARE(translator.language(), QStringLiteral("en"));
    // The English translation maps these texts of three controllers to themselves.
    QCOMPARE(translator.translate("KMainController", "&Go Online..."), QStringLiteral("&Go Online..."));
    QCOMPARE(translator.translate("KTabController", "Properties"), QStringLiteral("Properties"));
    QCOMPARE(translator.translate("KTreeController", "Connection Indicator"),
             QStringLiteral("Connection Indicator"));

    // The window installs its own copy for as long as it lives.
    auto pWindow = std::make_unique<MainWindow>();
    QVERIFY(!pWindow->translator().isEmpty());
    // With the window alive, the text is looked up through the application's installed
    // translators.
    QCOMPARE(QCoreApplication::translate("KMainController", "&Edit Mode"), QStringLiteral("&Edit Mode"));
}

void TestKMainController::countedSentencesAgreeWithTheNumber_data()
{
    QTest::addColumn<QString>("sentence"); // canvas, template or panels
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("resized");
    QTest::addColumn<QString>("shown");
    // A resized count of 0 gives the "moved" sentence; with resized controls one control is only
    // "made smaller", while several are "moved and made smaller", and every plural adds that they
    // keep their places.
    QTest::newRow("canvas, one moved") << "canvas" << 1 << 0 << "1 control was moved onto the new canvas.";
    QTest::newRow("canvas, three moved")
        << "canvas" << 3 << 0
        << "3 controls were moved onto the new canvas, keeping their places to one another on each panel.";
    QTest::newRow("canvas, one smaller") << "canvas" << 1 << 1 << "1 control was made smaller to fit the new canvas.";
    QTest::newRow("canvas, two smaller") << "canvas" << 2 << 1
                                         << "2 controls were moved and made smaller to fit the new canvas, keeping "
                                            "their places to one another on each panel.";
    QTest::newRow("template, one moved") << "template" << 1 << 0
                                         << "1 control of the template was moved onto the canvas.";
    QTest::newRow("template, two moved")
        << "template" << 2 << 0
        << "2 controls of the template were moved onto the canvas, keeping their places to one another.";
    QTest::newRow("template, one smaller") << "template" << 1 << 1
                                           << "1 control of the template was made smaller to fit the canvas.";
    QTest::newRow("template, two smaller") << "template" << 2 << 2
                                           << "2 controls of the template were moved and made smaller to fit the "
                                              "canvas, keeping their places to one another.";
    // The panels sentence takes only the count; the resized column is not used for it.
    QTest::newRow("panels, one") << "panels" << 1 << 0
                                 << QString::fromUtf8("1 panel was centered on the canvas, as \"Center Controls "
                                                      "Horizontally\" in Tools \u203a Canvas... asks.");
    QTest::newRow("panels, twelve") << "panels" << 12 << 0
                                    << QString::fromUtf8("12 panels were centered on the canvas, as \"Center "
                                                         "Controls Horizontally\" in Tools \u203a Canvas... asks.");
}

// The editor's own translation carries the singular of each counted sentence
// the code tells: a sentence changed in the code and not in the translation
// loses its singular.
void TestKMainController::countedSentencesAgreeWithTheNumber()
{
    QFETCH(QString, sentence);
    QFETCH(int, count);
    QFETCH(int, resized);
    QFETCH(QString, shown);
    // The window is made first so its translator is installed while the sentences are built.
    auto pWindow = std::make_unique<MainWindow>();
    QVERIFY(!pWindow->translator().isEmpty());
    QString told;
    // The sentence column picks which of the three builders gives the text; anything but canvas or
    // template goes to the panels sentence.
    if (sentence == QLatin1String("canvas"))
        told = KMainController::canvasFittedText(count, resized);
    else if (sentence == QLatin1String("template"))
        told = MModel::templateFittedText(count, resized);
    else
        told = MModel::centredPanelsText(count);
    QCOMPARE(told, shown);
}

void TestKMainController::controllersAttachedInOrder()
{
    start();
    KComposite *pRoot = m_pMain->parentComposite();
    QVERIFY(pRoot);
    QList<int> ids;
    for (int i = 0; i < pRoot->childCount(); ++i)
        ids << pRoot->childAt(i)->controllerId();
    // Children in the order they were attached, the main controller last.
    QCOMPARE(ids, (QList<int>{ControllerId::Canvas, ControllerId::ProjectTree, ControllerId::Properties,
                              ControllerId::Tabs, ControllerId::Main}));
    // The panes sit in the window's central widget.
    auto *pTabs = qobject_cast<KTabController *>(m_pModel->findController(ControllerId::Tabs));
    auto *pCanvas = qobject_cast<KQmlController *>(m_pModel->findController(ControllerId::Canvas));
    QVERIFY(pTabs && pCanvas);
    // The tab bar and the canvas splitter sit directly in the window's central widget.
    QCOMPARE(pTabs->tabBar()->parentWidget(), m_pMain->mainWindow()->centralWidget());
    QCOMPARE(pCanvas->splitter()->parentWidget(), m_pMain->mainWindow()->centralWidget());
}

void TestKMainController::initialisedIsBroadcast()
{
    m_pModel = std::make_unique<MModel>();
    // The recording controller is attached before the main one, so it is already there when the
    // main controller is added.
    m_pModel->addController(new RecordingController(QStringLiteral("rec"), 0x1100, &m_log, m_pModel.get()));
    m_pMain = new KMainController;
    m_pMain->setModel(m_pModel.get());
    m_pModel->addController(m_pMain);
    // Of the logged calls, exactly one is a notify, with the code the log shows, sent when the
    // main controller joins.
    QCOMPARE(m_log.filter(QStringLiteral("notify")), QStringList{"notify rec 0x2800"});
}

void TestKMainController::layoutPlacesThePanes()
{
    start();
    MainWindow *pWindow = m_pMain->mainWindow();
    // QTRY_COMPARE waits for the window system to apply the new size before the layout is read.
    pWindow->resize(900, 650);
    QTRY_COMPARE(pWindow->size(), QSize(900, 650));
    auto *pTabs = qobject_cast<KTabController *>(m_pModel->findController(ControllerId::Tabs));
    auto *pCanvas = qobject_cast<KQmlController *>(m_pModel->findController(ControllerId::Canvas));
    const int bars = m_pMain->barsHeight();
    // The tab bar sits at (2, 2), 248 wide, and as tall as the window less the bars and 8: with
    // bars of 60 that is 650 - 60 - 8 = 582.
    QCOMPARE(pTabs->tabBar()->geometry(), QRect(2, 2, 248, 650 - bars - 8));
    const CCanvas *pDescription = m_pMain->canvas();
    // The splitter starts at x 258, 8 past the tab bar's right edge at 250, and takes the canvas's
    // own width and height.
    QCOMPARE(pCanvas->splitter()->geometry(), QRect(258, 2, pDescription->width(), pDescription->height()));
    // barsHeight is the menu bar's height plus the tool bar's.
    QCOMPARE(bars, pWindow->menuBarWidget()->height() + pWindow->toolBarWidget()->height());
}

void TestKMainController::fitWindowToCanvas_data()
{
    QTest::addColumn<float>("inches");
    QTest::addColumn<quint32>("orientation");
    QTest::addColumn<bool>("widerThanLeast");
    // A 2-inch portrait canvas leaves the window at its least width of 555; a 12-inch landscape
    // one makes it wider.
    QTest::newRow("small phone, kept at the least width") << 2.0f << quint32(1) << false;
    QTest::newRow("large tablet across") << 12.0f << quint32(0) << true;
}

void TestKMainController::fitWindowToCanvas()
{
    QFETCH(float, inches);
    QFETCH(quint32, orientation);
    QFETCH(bool, widerThanLeast);
    start();
    CCanvas *pCanvas = m_pMain->canvas();
    pCanvas->setSize(inches);
    pCanvas->setOrientation(orientation);
    pCanvas->computePixelSize();
    m_pMain->fitWindowToCanvas();
    // Width is the canvas width plus 262 but never under 555, height the canvas height plus 4 and
    // the bars: a canvas of 400 by 700 with bars of 60 gives max(555, 662) = 662 by 764.
    const QSize expected(std::max(555, pCanvas->width() + 262), pCanvas->height() + 4 + m_pMain->barsHeight());
    QTRY_COMPARE(m_pMain->mainWindow()->size(), expected);
    // Checks that the row reaches the case it is named for, the least width or the canvas's.
    QCOMPARE(expected.width() > 555, widerThanLeast);
}

// A window already of the fitted size keeps it; its canvas is laid out at
// the canvas's size all the same, without a resize to bring that about.
void TestKMainController::fittingTwiceKeepsTheSizeAndLaysOutTheCanvas()
{
    start();
    MainWindow *pWindow = m_pMain->mainWindow();
    // Start-up has fitted the window already; start from another size.
    pWindow->resize(700, 700);
    QTRY_COMPARE(pWindow->size(), QSize(700, 700));
    m_pMain->fitWindowToCanvas();
    const QSize first = pWindow->size();
    const CCanvas *pCanvas = m_pMain->canvas();
    // The first fit gives the same size as fitWindowToCanvas works out.
    QCOMPARE(first, QSize(std::max(555, pCanvas->width() + 262), pCanvas->height() + 4 + m_pMain->barsHeight()));
    auto *pQml = qobject_cast<KQmlController *>(m_pModel->findController(ControllerId::Canvas));
    QVERIFY(pQml && pQml->container());
    const QSize canvas(pCanvas->width(), pCanvas->height());
    QCOMPARE(pQml->container()->size(), canvas);
    // Anything else the container was given, the fit gives the canvas back.
    pQml->container()->resize(canvas / 2);

    // The window is already of the fitted size here, so only the container is brought back to the
    // canvas's size.
    m_pMain->fitWindowToCanvas();

    QCOMPARE(pWindow->size(), first);
    QCOMPARE(pQml->container()->size(), canvas);
}

void TestKMainController::close_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");

    // Unmodified, the window closes without asking, though the responder would answer Cancel.
    QTest::newRow("nothing to save") << false << int(QMessageBox::Cancel) << false << true;
    // No closes without saving; Cancel, Yes with Save As cancelled, and a box closed otherwise all
    // keep the window open.
    QTest::newRow("do not save") << true << int(QMessageBox::No) << true << true;
    QTest::newRow("cancel") << true << int(QMessageBox::Cancel) << true << false;
    // The project was never saved and Save As is cancelled: nothing is lost.
    QTest::newRow("save, never saved") << true << int(QMessageBox::Yes) << true << false;
    // Closed by its title bar, the box answers Cancel: nothing is lost.
    QTest::newRow("box closed otherwise") << true << int(QMessageBox::Close) << true << false;
}

void TestKMainController::close()
{
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closed);

    QStringList questions;
    // Records each box's title and text and answers with the row's button.
    TextAnswer::answerBoxes([&](const QString &title, const QString &text) {
        questions << title + QStringLiteral(": ") + text;
        return QMessageBox::StandardButton(answer);
    });
    // Every file chooser gets an empty answer, the cancelled Save As of the "save, never saved"
    // row.
    DChooser::setResponder([](const DChooser::Request &) {
        return QString();
    });
    start();
    m_pModel->setModified(modified);
    // The model is put online and the mark checked first, so the test sees a close take them off.
    m_pModel->setConnectionEnabled(true);
    m_pMain->setActionChecked(ActionId::GoOnline, true);

    MainWindow *pWindow = m_pMain->mainWindow();
    // close() returns whether the window accepted the close.
    QCOMPARE(pWindow->close(), closed);
    QCOMPARE(pWindow->isVisible(), !closed);
    QCOMPARE(questions.size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(questions.first(), QStringLiteral("Exit: There are unsaved changes. Would you like to save?"));
    // A close that proceeds takes the processors offline; a refused one changes nothing.
    QCOMPARE(m_pModel->isConnectionEnabled(), !closed);
    QCOMPARE(m_pMain->action(ActionId::GoOnline)->isChecked(), !closed);
    // The modified flag is left as it was in every row, "do not save" included.
    QCOMPARE(m_pModel->isModified(), modified);
}

void TestKMainController::withoutModelOnlyTheWindow()
{
    // Attached to nothing, with no model: initialize builds the window and its
    // actions but no panes, and nothing reaches a model.
    KMainController controller;
    // initialize runs with no model set and no composite to attach to.
    controller.initialize();
    QVERIFY(controller.mainWindow()->isVisible());
    QVERIFY(controller.action(ActionId::Undo));
    QVERIFY(controller.mainWindow()->findChildren<VTabBar *>().isEmpty());
    QCOMPARE(controller.mainWindow()->windowTitle(), QStringLiteral("Velmora Viviza builder"));
    controller.updateWindowTitle(QStringLiteral("/a/b.cpz"));
    // The title stays bare after a path is given.
    QCOMPARE(controller.mainWindow()->windowTitle(), QStringLiteral("Velmora Viviza builder"));
    // With no model, promptSave asks nothing and lets the caller go on.
    QVERIFY(controller.promptSave(QStringLiteral("Exit")));
}

// Builds the test program's main around this test class.
VVB_TEST_MAIN(TestKMainController)
#include "tst_kmaincontroller.moc"
