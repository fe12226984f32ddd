/*
 * Builds and owns the editor's main window, actions, menus and tool bar from static tables.
 * kActions gives each action's key, text, shortcut, icon and slot, and the key lists lay out the
 * menus and tool bar, with Key::Separator marking separators. initialize runs the set-up in a
 * fixed order: settings, then actions, then the menus and tool bar that find actions by key, then
 * the model, panes and signal wiring, the blank template, and finally showing and fitting the
 * window. Actions are kept by key in a hash for lookup and in a list that owns them. The Level and
 * Meter choices are stored in QSettings.
 */
#include "controllers/KMainController.h"

#include "commands/BCommandProcessor.h"
#include "controllers/ActionId.h"
#include "controllers/ControllerId.h"
#include "controllers/KQmlController.h"
#include "controllers/KTabController.h"
#include "controllers/NotifyEventId.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "utility/UIconCache.h"
#include "views/MainWindow.h"
#include "widgets/WDelegate.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QToolBar>

#include <utility>

namespace {

// Keys of the actions that have no ActionId; action() never hands them out.
namespace Key {
// Separator is a marker in the layout lists below, not an action key; addMenu and createToolBar
// test for it before looking up an action.
constexpr int Separator = 0;
constexpr int BringToFront = 0x3101;
constexpr int BringForward = 0x3102;
constexpr int SendToBack = 0x3103;
constexpr int SendBackward = 0x3104;
constexpr int AlignLeft = 0x3105;
constexpr int AlignRight = 0x3106;
constexpr int AlignTop = 0x3107;
constexpr int AlignBottom = 0x3108;
constexpr int AlignHCenter = 0x3109;
constexpr int AlignVCenter = 0x310A;
constexpr int SpaceAcross = 0x310B;
constexpr int SpaceDown = 0x310C;
constexpr int Slider = 0x310D;
constexpr int Button = 0x310E;
constexpr int MeterBar = 0x310F;
constexpr int MeterIcon = 0x3110;
constexpr int ExitPin = 0x3111;
} // namespace Key

using Slot = void (KMainController::*)();

// One row of kActions: createActions turns it into a QAction, connects slot to triggered when slot
// is set, and makes the action checkable when checkable is true.
struct ActionSpec
{
    int key;
    const char *text;
    // shortcut and icon may be null: then no shortcut is set, and the action is made without an
    // icon.
    const char *shortcut;
    const char *icon;
    Slot slot; // null for the two save slots, which answer a bool
    bool checkable;
};

// Every action, in the order it is created.
const ActionSpec kActions[] = {
    {ActionId::OpenDesign, QT_TRANSLATE_NOOP("KMainController", "&Open VMP File..."), nullptr, ":/images/OpenVMD.png",
     &KMainController::openVMP, false},
    {ActionId::NewProject, QT_TRANSLATE_NOOP("KMainController", "&New Vazado ziv File..."), "Ctrl+N",
     ":/images/NewVivizaAppFile.png", &KMainController::newVC, false},
    {ActionId::OpenProject, QT_TRANSLATE_NOOP("KMainController", "&Open Vazado ziv File..."), "Ctrl+O",
     ":/images/OpenVivizaAppFile.png", &KMainController::openVC, false},
    {ActionId::SaveProject, QT_TRANSLATE_NOOP("KMainController", "&Save Vazado ziv File..."), "Ctrl+S", ":/images/SaveFile.png",
     nullptr, false},
    {ActionId::SaveProjectAs, QT_TRANSLATE_NOOP("KMainController", "S&ave Vazado ziv File As..."), nullptr,
     ":/images/SaveVivizaFileApp.png", nullptr, false},
    {ActionId::Exit, QT_TRANSLATE_NOOP("KMainController", "E&xit"), "Ctrl+Q", nullptr, &KMainController::exit, false},
    {ActionId::Undo, QT_TRANSLATE_NOOP("KMainController", "&Undo"), "Ctrl+Z", ":/images/Undo.png", &KMainController::undo, false},
    {ActionId::Redo, QT_TRANSLATE_NOOP("KMainController", "&Redo"), "Ctrl+Y", ":/images/Redo.png", &KMainController::redo, false},
    {ActionId::UndoList, QT_TRANSLATE_NOOP("KMainController", "Undo &List..."), nullptr, ":/images/UndoList.png",
     &KMainController::undoList, false},
    {ActionId::Cut, QT_TRANSLATE_NOOP("KMainController", "Cu&t"), "Ctrl+X", ":/images/Cut.png", &KMainController::cut, false},
    {ActionId::Copy, QT_TRANSLATE_NOOP("KMainController", "&Copy"), "Ctrl+C", ":/images/Copy.png", &KMainController::copy, false},
    {ActionId::Paste, QT_TRANSLATE_NOOP("KMainController", "&Paste"), "Ctrl+V", ":/images/Paste.png", &KMainController::paste, false},
    {ActionId::Delete, QT_TRANSLATE_NOOP("KMainController", "&Delete"), "Del", ":/images/Delete.png", &KMainController::del, false},
    {ActionId::EditMode, QT_TRANSLATE_NOOP("KMainController", "&Edit Mode"), nullptr, ":/images/EditMode.png",
     &KMainController::editMode, true},
    {Key::BringToFront, QT_TRANSLATE_NOOP("KMainController", "Bring To &Front"), "Ctrl+F", ":/images/movefront.png",
     &KMainController::bringToFront, false},
    {Key::BringForward, QT_TRANSLATE_NOOP("KMainController", "Bring For&ward"), "Ctrl+Shift+F", ":/images/moveforwards.png",
     &KMainController::bringForward, false},
    {Key::SendToBack, QT_TRANSLATE_NOOP("KMainController", "Send To &Back"), "Ctrl+B", ":/images/moveback.png",
     &KMainController::sendToBack, false},
    {Key::SendBackward, QT_TRANSLATE_NOOP("KMainController", "Send Bac&kward"), "Ctrl+Shift+B", ":/images/movebackwards.png",
     &KMainController::sendBackward, false},
    {Key::AlignLeft, QT_TRANSLATE_NOOP("KMainController", "Align &Left"), "Ctrl+Left", ":/images/alignleft.png",
     &KMainController::alignLeft, false},
    {Key::AlignRight, QT_TRANSLATE_NOOP("KMainController", "Align &Right"), "Ctrl+Right", ":/images/alignright.png",
     &KMainController::alignRight, false},
    {Key::AlignTop, QT_TRANSLATE_NOOP("KMainController", "Align &Top"), "Ctrl+Up", ":/images/aligntop.png",
     &KMainController::alignTop, false},
    {Key::AlignBottom, QT_TRANSLATE_NOOP("KMainController", "Align &Bottom"), "Ctrl+Down", ":/images/alignbottom.png",
     &KMainController::alignBottom, false},
    {Key::AlignHCenter, QT_TRANSLATE_NOOP("KMainController", "Align &Horizontal Center"), "Ctrl+Home", ":/images/alignhcenter.png",
     &KMainController::alignHCenter, false},
    {Key::AlignVCenter, QT_TRANSLATE_NOOP("KMainController", "Align &Vertical Center"), "Ctrl+End", ":/images/alignvcenter.png",
     &KMainController::alignVCenter, false},
    {Key::SpaceAcross, QT_TRANSLATE_NOOP("KMainController", "Distribute H&orizontally"), "Alt+Right", ":/images/spaceacross.png",
     &KMainController::spaceAcross, false},
    {Key::SpaceDown, QT_TRANSLATE_NOOP("KMainController", "Distribute V&ertically"), "Alt+Down", ":/images/spacedown.png",
     &KMainController::spaceDown, false},
    {ActionId::GoOnline, QT_TRANSLATE_NOOP("KMainController", "&Go Online..."), nullptr, ":/images/GoOnline.png",
     &KMainController::toggleConnection, true},
    {ActionId::SendToMobile, QT_TRANSLATE_NOOP("KMainController", "&Send to Mobile Device..."), nullptr, ":/images/SendToDevice.png",
     &KMainController::sendVC, false},
    {ActionId::CanvasSetup, QT_TRANSLATE_NOOP("KMainController", "&Canvas..."), nullptr, ":/images/CanvasSetup.png",
     &KMainController::canvasSetup, false},
    {ActionId::UpdateIpAddresses, QT_TRANSLATE_NOOP("KMainController", "&Update Vazado ziv IP Addresses..."), nullptr, ":/images/IP.png",
     &KMainController::updateIPAddress, false},
    {ActionId::PanelSetup, QT_TRANSLATE_NOOP("KMainController", "&Layout..."), nullptr, ":/images/PanelSetup.png",
     &KMainController::panelSetup, false},
    {ActionId::About, QT_TRANSLATE_NOOP("KMainController", "&About Velmora Viviza builder..."), nullptr, ":/images/about.png",
     &KMainController::aboutVC, false},
    {ActionId::HelpTopics, QT_TRANSLATE_NOOP("KMainController", "&Help Topics..."), nullptr, ":/images/help.png",
     &KMainController::helpTopics, false},
    {Key::Slider, QT_TRANSLATE_NOOP("KMainController", "&Slider"), nullptr, ":/images/SliderIcon.png", &KMainController::volumeSlider,
     true},
    {Key::Button, QT_TRANSLATE_NOOP("KMainController", "&Button"), nullptr, ":/images/ButtonIcon.png", &KMainController::volumeButton,
     true},
    {Key::MeterBar, QT_TRANSLATE_NOOP("KMainController", "&Meter Bar"), nullptr, ":/images/meterBlack.png", &KMainController::meterBar,
     true},
    {Key::MeterIcon, QT_TRANSLATE_NOOP("KMainController", "&Icon"), nullptr, ":/images/AddImage.png", &KMainController::meterIcon, true},
    {Key::ExitPin, QT_TRANSLATE_NOOP("KMainController", "Set E&xit PIN Code..."), nullptr, ":/images/ic_backspace.png",
     &KMainController::setExitPIN, false},
};

// Menus and tool bar, in order; Key::Separator marks a separator.
const QList<int> kFileMenu = {
    ActionId::OpenDesign, Key::Separator,
    ActionId::NewProject, ActionId::OpenProject, ActionId::SaveProject, ActionId::SaveProjectAs,
    ActionId::UpdateIpAddresses, Key::Separator,
    ActionId::Exit};
const QList<int> kEditMenu = {
    ActionId::Undo, ActionId::Redo, ActionId::UndoList, Key::Separator,
    ActionId::Cut, ActionId::Copy, ActionId::Paste, ActionId::Delete};
const QList<int> kLayoutMenu = {
    Key::BringToFront, Key::BringForward, Key::SendToBack, Key::SendBackward, Key::Separator,
    Key::AlignLeft, Key::AlignRight, Key::AlignTop, Key::AlignBottom, Key::AlignHCenter, Key::AlignVCenter,
    Key::Separator,
    Key::SpaceAcross, Key::SpaceDown};
// The Level and Meter sub-menus follow.
const QList<int> kToolsMenu = {
    ActionId::PanelSetup, ActionId::CanvasSetup, Key::ExitPin, Key::Separator,
    ActionId::GoOnline, Key::Separator,
    ActionId::SendToMobile, Key::Separator};
const QList<int> kHelpMenu = {ActionId::HelpTopics, Key::Separator, ActionId::About};
const QList<int> kToolBar = {
    ActionId::OpenDesign, Key::Separator,
    ActionId::NewProject, ActionId::OpenProject, ActionId::SaveProject, Key::Separator,
    ActionId::Cut, ActionId::Copy, ActionId::Paste, ActionId::Delete, Key::Separator,
    ActionId::Undo, ActionId::Redo, ActionId::UndoList, Key::Separator,
    ActionId::EditMode, Key::Separator,
    ActionId::PanelSetup, ActionId::CanvasSetup, Key::Separator,
    ActionId::GoOnline, Key::Separator,
    ActionId::SendToMobile};
// Enabled while controls are selected (MModel::selectState).
const QList<int> kSelectionActions = {
    ActionId::Delete,
    Key::BringToFront, Key::BringForward, Key::SendToBack, Key::SendBackward,
    Key::AlignLeft, Key::AlignRight, Key::AlignTop, Key::AlignBottom, Key::AlignHCenter, Key::AlignVCenter,
    Key::SpaceAcross, Key::SpaceDown};

// loadBlankTemplate joins this name to the application folder under templates.
const char kBlankTemplate[] = "Blank Panel.tpl";
} // namespace

// The window exists from construction, so initialize can build in it. A fileChanged from the
// watcher calls loadModel with that file's path.
KMainController::KMainController()
    : KController(nullptr, nullptr)
    , m_pApplication(nullptr)
    , m_pSettings(nullptr)
    , m_pMainWindow(nullptr)
    , m_bAskingAboutDesign(false)
    , m_paneWidth(PaneWidth)
    , m_paneGap(8)
    , m_margin(PaneMargin)
{
    m_pMainWindow = new MainWindow();
    connect(&m_fileWatcher, &QFileSystemWatcher::fileChanged, this, &KMainController::loadModel);
}

// std::exchange empties each list before its entries are deleted, so no list is left holding freed
// pointers. m_actions holds the same actions as m_actionOrder, so it is only cleared. The actions
// are children of this controller, and deleting one removes it from its parent, so Qt does not
// delete it a second time. The menus have no parent and are deleted only here.
KMainController::~KMainController()
{
    qDeleteAll(std::exchange(m_actionOrder, {}));
    m_actions.clear();
    qDeleteAll(std::exchange(m_actionGroups, {}));
    qDeleteAll(std::exchange(m_menus, {}));
    delete m_pSettings;
    delete m_pMainWindow;
}

int KMainController::controllerId() const
{
    return ControllerId::Main;
}

// An ActionId inside the range that has no action yet, as before initialize, also answers null,
// because actionByKey defaults to null.
QAction *KMainController::action(int actionId)
{
    // Only ActionIds; the private keys of the other actions lie above them.
    if (actionId < ActionId::OpenDesign || actionId > ActionId::UpdateIpAddresses)
        return nullptr;
    return actionByKey(actionId);
}

void KMainController::setActionEnabled(int actionId, bool enabled)
{
    if (QAction *pAction = action(actionId))
        pAction->setEnabled(enabled);
}

void KMainController::setActionChecked(int actionId, bool checked)
{
    if (QAction *pAction = action(actionId))
        pAction->setChecked(checked);
}

// ---------------------------------------------------------------- set-up

void KMainController::initialize()
{
    // Without a main window nothing is built, but the controllers are still told Initialised when
    // there is a model.
    if (m_pMainWindow) {
        m_pMainWindow->setController(this);
        createSettings();
        // Actions come before the menus, the tool bar and connectModel, which all find actions by
        // key.
        createActions();
        createMenus();
        createToolBar();
        // The model is given the window and the canvas before createPanes builds the pane
        // controllers on it.
        if (m_pModel) {
            m_pModel->setMainWindow(m_pMainWindow);
            m_pModel->setCanvas(&m_canvas);
        }
        createPanes();
        connectModel();
        if (m_pModel) {
            // init runs only after connectModel has wired the model's state signals to the
            // actions.
            m_pModel->init();
            m_pModel->setQmlProperty(QStringLiteral("rightClickEnable"), false);
        }
        attachWidgetDelegate();
        loadBlankTemplate();
        m_pMainWindow->show();
        // Fitted before it showed, the window could not count its frame: a
        // canvas taller than the screen would take the frame past its edge.
        fitWindowToCanvas();
        // The model's edit mode and the action's check are set separately. setChecked emits
        // toggled but not triggered, so editMode does not run again.
        if (m_pModel)
            m_pModel->setEditMode(true);
        setActionChecked(ActionId::EditMode, true);
        updateWindowTitle(QString());
    }
    if (m_pModel)
        m_pModel->notifyControllers(NotifyEventId::Initialised);
}

void KMainController::createSettings()
{
    // A repeated call replaces the settings object and deletes the old one first.
    delete m_pSettings;
    m_pSettings = new QSettings;
}

QAction *KMainController::createAction(int key, const char *text, const char *shortcut, const char *icon)
{
    // tr translates the text marked by QT_TRANSLATE_NOOP in this class's context; icons come
    // through UIconCache.
    auto *pAction = icon ? new QAction(UIconCache::icon(QString::fromLatin1(icon)), tr(text), this)
                         : new QAction(tr(text), this);
    // The shortcut is parsed from its portable text, such as "Ctrl+Shift+F".
    if (shortcut)
        pAction->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    // The hash serves lookups and the list serves ownership. If a key repeats, the hash keeps only
    // the later action, but both stay in the list and are deleted.
    m_actions.insert(key, pAction);
    m_actionOrder.append(pAction);
    return pAction;
}

void KMainController::createActions()
{
    // Actions are made only once; a second call changes nothing.
    if (!m_actionOrder.isEmpty())
        return;
    for (const ActionSpec &spec : kActions) {
        QAction *pAction = createAction(spec.key, spec.text, spec.shortcut, spec.icon);
        pAction->setCheckable(spec.checkable);
        if (spec.slot)
            connect(pAction, &QAction::triggered, this, spec.slot);
    }
    // saveVC and saveAsVC return bool, which the Slot type in kActions cannot hold, so they are
    // connected here. GoOnline also gets toggled, which fires when code calls setChecked as well
    // as on a click; its triggered still runs toggleConnection.
    connect(actionByKey(ActionId::SaveProject), &QAction::triggered, this, &KMainController::saveVC);
    connect(actionByKey(ActionId::SaveProjectAs), &QAction::triggered, this, &KMainController::saveAsVC);
    connect(actionByKey(ActionId::GoOnline), &QAction::toggled, this, &KMainController::connectionToggled);

    // Each pair becomes an exclusive group, so checking one of Slider and Button, or one of
    // MeterBar and MeterIcon, unchecks the other.
    const std::pair<int, int> choices[] = {{Key::Slider, Key::Button}, {Key::MeterBar, Key::MeterIcon}};
    for (const auto &[first, second] : choices) {
        auto *pGroup = new QActionGroup(this);
        pGroup->setExclusive(true);
        pGroup->addAction(actionByKey(first));
        pGroup->addAction(actionByKey(second));
        m_actionGroups.append(pGroup);
        // A menu draws a checked entry with an icon as a frame round the icon, not as a choice.
        for (int key : {first, second})
            actionByKey(key)->setIconVisibleInMenu(false);
    }
    // The stored choices are checked after grouping, so each group ends with exactly one checked
    // action.
    readLevelAndMeter();
    // The controller is registered with the command processor only after every action exists.
    BCommandProcessor::instance()->setMainController(this);
}

void KMainController::readLevelAndMeter()
{
    // A fresh QSettings reads the stored choices, not m_pSettings.
    QSettings settings;
    // Any value but "slider" picks Button and any value but "bar" picks MeterIcon, while a missing
    // key reads as the default. For example, a Meter stored as "image" by meterIcon checks
    // MeterIcon. setChecked emits no triggered, so storeChoice does not write the value back.
    const bool slider = settings.value(QStringLiteral("Level"), QStringLiteral("slider")).toString()
                        == QLatin1String("slider");
    actionByKey(slider ? Key::Slider : Key::Button)->setChecked(true);
    const bool bar = settings.value(QStringLiteral("Meter"), QStringLiteral("bar")).toString()
                     == QLatin1String("bar");
    actionByKey(bar ? Key::MeterBar : Key::MeterIcon)->setChecked(true);
}

QMenu *KMainController::addMenu(const char *title, const QList<int> &keys)
{
    // The menu has no parent; the caller keeps it in m_menus, which the destructor deletes. Keys
    // with no action are left out.
    auto *pMenu = new QMenu(tr(title));
    for (int key : keys) {
        if (key == Key::Separator)
            pMenu->addSeparator();
        else if (QAction *pAction = actionByKey(key))
            pMenu->addAction(pAction);
    }
    return pMenu;
}

QMenu *KMainController::addChoiceMenu(QMenu *pParent, const char *title, const char *icon, int first,
                                      int second)
{
    // A sub-menu that holds the two actions of one exclusive group, added under pParent. It is
    // returned so the caller can put it into m_menus.
    auto *pMenu = new QMenu(tr(title));
    pMenu->setIcon(UIconCache::icon(QString::fromLatin1(icon)));
    pMenu->addAction(actionByKey(first));
    pMenu->addAction(actionByKey(second));
    pParent->addMenu(pMenu);
    return pMenu;
}

void KMainController::createMenus()
{
    QMenuBar *pMenuBar = m_pMainWindow ? m_pMainWindow->menuBarWidget() : nullptr;
    // Nothing happens without a menu bar or when menus already exist, so menus are never added
    // twice.
    if (!pMenuBar || !m_menus.isEmpty())
        return;
    QMenu *pFile = addMenu(QT_TR_NOOP("&File"), kFileMenu);
    QMenu *pEdit = addMenu(QT_TR_NOOP("&Edit"), kEditMenu);
    QMenu *pLayout = addMenu(QT_TR_NOOP("&Layout"), kLayoutMenu);
    QMenu *pTools = addMenu(QT_TR_NOOP("&Tools"), kToolsMenu);
    // Level and Meter follow the Tools list, which ends in a separator, and one more separator
    // goes between them.
    QMenu *pLevel = addChoiceMenu(pTools, QT_TR_NOOP("Level"), ":/images/SliderIcon.png", Key::Slider, Key::Button);
    pTools->addSeparator();
    QMenu *pMeter =
        addChoiceMenu(pTools, QT_TR_NOOP("Meter"), ":/images/meterBlack.png", Key::MeterBar, Key::MeterIcon);
    QMenu *pHelp = addMenu(QT_TR_NOOP("&Help"), kHelpMenu);
    // Also the order in which they are deleted.
    m_menus = {pFile, pEdit, pLayout, pLevel, pMeter, pTools, pHelp};
    // Only the five top menus go on the bar; Level and Meter are reached through Tools.
    for (QMenu *pMenu : {pFile, pEdit, pLayout, pTools, pHelp})
        pMenuBar->addMenu(pMenu);
}

void KMainController::createToolBar()
{
    QToolBar *pToolBar = m_pMainWindow ? m_pMainWindow->toolBarWidget() : nullptr;
    // A tool bar that already has actions is left as it is, so a second call adds nothing twice.
    if (!pToolBar || !pToolBar->actions().isEmpty())
        return;
    for (int key : kToolBar) {
        if (key == Key::Separator)
            pToolBar->addSeparator();
        else if (QAction *pAction = actionByKey(key))
            pToolBar->addAction(pAction);
    }
}

void KMainController::createPanes()
{
    if (!m_pModel || !m_pMainWindow)
        return;
    QWidget *pCentral = m_pMainWindow->centralWidget();
    // Both pane controllers are built on the window's central widget and registered with the
    // model.
    m_pModel->addController(new KQmlController(pCentral, m_pModel));
    m_pModel->addController(new KTabController(pCentral, m_pModel));
}

void KMainController::connectModel()
{
    if (!m_pModel)
        return;
    // One model signal drives several actions. For example, selectState(false) disables Delete and
    // every layout action in one emission, and enableConnection governs Go Online and Send to
    // Mobile together.
    for (int key : {ActionId::GoOnline, ActionId::SendToMobile})
        connect(m_pModel, &MModel::enableConnection, actionByKey(key), &QAction::setEnabled);
    for (int key : {ActionId::Cut, ActionId::Copy})
        connect(m_pModel, &MModel::ccpState, actionByKey(key), &QAction::setEnabled);
    for (int key : kSelectionActions)
        connect(m_pModel, &MModel::selectState, actionByKey(key), &QAction::setEnabled);
}

void KMainController::attachWidgetDelegate()
{
    WDelegate::instance()->setMainWindow(m_pMainWindow);
}

void KMainController::loadBlankTemplate()
{
    if (!m_pModel)
        return;
    // For example, an application in /opt/app reads /opt/app/templates/Blank Panel.tpl.
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/templates/")
                         + QString::fromLatin1(kBlankTemplate);
    // The canvas is reset before the project is made, so the blank project opens on a reset
    // canvas, and the window is fitted to it afterwards.
    m_canvas.reset();
    m_pModel->newProject(path);
    // The current panel is named Home, translated; a project with no current panel gets no name.
    if (CControl *pPanel = m_pModel->currentPanel())
        pPanel->setName(tr("Home"));
    fitWindowToCanvas();
}

// ---------------------------------------------------------------- level and meter

void KMainController::storeChoice(int key, const char *settingsKey, const char *value)
{
    // Triggering runs this slot. It writes only when the action is checked afterwards, which in an
    // exclusive group is the one the user chose.
    QAction *pAction = actionByKey(key);
    if (!pAction || !pAction->isChecked())
        return;
    QSettings settings;
    settings.setValue(QString::fromLatin1(settingsKey), QString::fromLatin1(value));
}

// These values are what readLevelAndMeter compares against: slider, button, bar and image.
void KMainController::volumeSlider() { storeChoice(Key::Slider, "Level", "slider"); }
void KMainController::volumeButton() { storeChoice(Key::Button, "Level", "button"); }
void KMainController::meterBar() { storeChoice(Key::MeterBar, "Meter", "bar"); }
void KMainController::meterIcon() { storeChoice(Key::MeterIcon, "Meter", "image"); }
