/*
 * Builds an editor for tests: a model with its main controller and window, settings stored afresh,
 * a temporary directory for projects and designs, and every dialog seam set to a scripted answer.
 * Tests then drive it as the user would, with drops through the QML interface, synthetic drags and
 * clicks on the canvas view, typing into property fields, and menu actions whose choosers and
 * modal dialogs are answered by short-lived responders. startAfresh saves the first state as a
 * start project and reopens it before each later row, then checks that canvas, view, focus and
 * undo history match what was kept. The destructor and answerAsBuilt empty the seams, so answers
 * are not left set for the next test.
 */
#include "support/EditorFixture.h"
#include "support/TestSupport.h"
#include "support/TextAnswer.h"

#include "commands/BCommandProcessor.h"
#include "commands/BToolSelectCommand.h"
#include "controllers/ActionId.h"
#include "controllers/ControllerId.h"
#include "controllers/KMainController.h"
#include "controllers/KPropertiesController.h"
#include "controllers/KQmlController.h"
#include "controllers/KTabController.h"
#include "controllers/KTreeController.h"
#include "dialogs/DChooser.h"
#include "dialogs/DMessageBox.h"
#include "dialogs/DModalDialog.h"
#include "dialogs/DProgressDialog.h"
#include "dialogs/DPropDialog.h"
#include "dialogs/DTemplateDialog.h"
#include "model/CCanvas.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/DesignFixture.h"
#include "support/DialogDriver.h"
#include "utility/TreeItem.h"
#include "views/MainWindow.h"
#include "views/VModel.h"
#include "views/VProperties.h"
#include "views/VModeManager.h"
#include "views/VTabBar.h"
#include "widgets/MQmlInterface.h"
#include "widgets/WWidget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickView>
#include <QSettings>
#include <QStandardItem>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

// Depth first: the first item whose text is `text`.
QStandardItem *anyItem(QStandardItem *pParent, const QString &text)
{
    // Pre-order: each row is checked before its own subtree, and a match deep under an earlier row
    // wins over a later sibling.
    for (int row = 0; row < pParent->rowCount(); ++row) {
        QStandardItem *pItem = pParent->child(row);
        if (pItem->text() == text)
            return pItem;
        if (QStandardItem *pFound = anyItem(pItem, text))
            return pFound;
    }
    return nullptr;
}

// The stored settings emptied, then given these keys.
void storeSettings(const QVariantMap &settings)
{
    QSettings stored(QStringLiteral("Harlo"), QStringLiteral("Velmora Viviza builder 3.0"));
    // Every stored key is removed before the given ones are written, so no value from an earlier
    // test survives.
    stored.clear();
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        stored.setValue(it.key(), it.value());
}

// What the canvas is set to, every field, to tell it from another.
QString canvasSettings(KMainController *pMain)
{
    const CCanvas::Settings &settings = pMain->canvas()->settings();
    // Every field is joined with '|' into one string, so two canvas states compare with a single
    // ==.
    return QStringList{settings.deviceName, QString::number(settings.size), QString::number(settings.aspect),
                       QString::number(settings.orientation), QString::number(settings.horizCenter), settings.skin,
                       settings.accent, settings.text, settings.savedDeviceName, QString::number(settings.savedSize),
                       QString::number(settings.savedAspect), QString::number(settings.multiplyScaleFactor),
                       QString::number(settings.listedDevice)}
        .join(QLatin1Char('|'));
}

// The keys of the settings read at start-up only (the device the canvas
// starts with): what a row's settings say there an editor started afresh
// cannot take.
QVariantMap startUpKeys(const QVariantMap &settings)
{
    QVariantMap keys;
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        // Only keys under "Canvas/" are kept; an empty map gives an empty map.
        if (it.key().startsWith(QLatin1String("Canvas/")))
            keys.insert(it.key(), it.value());
    }
    return keys;
}

} // namespace

EditorFixture::EditorFixture(const QVariantMap &settings)
    : m_pDir(std::make_unique<QTemporaryDir>())
{
    // Stored before the model and controller are built, so their start-up reads these values.
    storeSettings(settings);
    // A test function before may have left its answers on the seams.
    answerAsBuilt();
    // The application's, not the editor's: what another test copied stays there.
    QGuiApplication::clipboard()->clear();
    // The model comes first; the controller gets the model and the application before it is added
    // to the model.
    m_pModel = std::make_unique<MModel>();
    m_pMain = new KMainController;
    m_pMain->setModel(m_pModel.get());
    m_pMain->setApplication(qApp);
    m_pModel->addController(m_pMain);
    // The canvas view is awaited only once the main window is exposed. A timeout does not stop
    // construction; isReady reports it later.
    if (QTest::qWaitForWindowExposed(m_pMain->mainWindow()) && view())
        (void)QTest::qWaitForWindowExposed(view());
    // Start-up does the same; said here, as the Edit Mode action does it.
    m_pModel->setEditMode(true);
}

EditorFixture::~EditorFixture()
{
    // The model and then the temporary directory go first; the seams are emptied last, after the
    // model is gone.
    m_pModel.reset();
    m_pDir.reset();
    DChooser::setResponder({});
    DMessageBox::setBoxResponder({});
    DMessageBox::setStandingBoxResponder({});
    DModalDialog::setResponder({});
    DProgressDialog::setResponder({});
}

void EditorFixture::answerAsBuilt()
{
    // Message boxes are answered with TextAnswer::goOn and choosers are cancelled; the
    // standing-box, modal and progress seams go back to the real user.
    TextAnswer::answerBoxes(TextAnswer::goOn);
    DMessageBox::setStandingBoxResponder({});
    cancelChoosers();
    DModalDialog::setResponder({});
    DProgressDialog::setResponder({});
}

void EditorFixture::cancelChoosers()
{
    // As the user cancels: a chooser the test does not answer would wait for a user that never comes.
    DChooser::setResponder([](const DChooser::Request &) { return QVariant(); });
}

QStandardItem *EditorFixture::controlItem(VModel *pModel, QStandardItem *pParent, const QString &text)
{
    // The same pre-order search as anyItem, but a row matches only when its mime data carries the
    // model's drag type. A group of the same name that cannot be dragged is passed over.
    for (int row = 0; row < pParent->rowCount(); ++row) {
        QStandardItem *pItem = pParent->child(row);
        if (pItem->text() == text) {
            std::unique_ptr<QMimeData> pData(pModel->mimeData({pItem->index()}));
            if (pData->hasFormat(pModel->dragMimeType()))
                return pItem;
        }
        if (QStandardItem *pFound = controlItem(pModel, pItem, text))
            return pFound;
    }
    return nullptr;
}

bool EditorFixture::isReady() const
{
    // The window must be visible, the canvas view must exist and be exposed, and there must be a
    // current panel.
    return m_pMain && m_pMain->mainWindow() && m_pMain->mainWindow()->isVisible() && view() && view()->isExposed()
           && panel();
}

bool EditorFixture::startAfresh(const QVariantMap &settings)
{
    // The seams first: a row that failed half-way left its answers on them.
    answerAsBuilt();
    const QQuickItem *pArea = m_pModel->qmlRootItem();
    if (!isReady() || !pArea)
        return false;
    // A gesture left held (a drag that failed before its release) is let go
    // on the project about to be left.
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if (QGuiApplication::mouseButtons() & button)
            QTest::mouseRelease(view(), button);
    }
    // A field left focused commits its text as it loses the focus: into the
    // project about to be left, not into the start's.
    if (QWidget *pFocus = QApplication::focusWidget(); pFocus && pFocus != m_pStartFocus)
        pFocus->clearFocus();
    // The first call keeps the start state and saves it as the start project; later calls only
    // reopen that file.
    if (m_startPath.isEmpty()) {
        // Kept once only: a second try would keep what the rows changed.
        if (m_startView.isValid())
            return false;
        m_startCanvas = pArea->size();
        m_startView = view()->size();
        m_startSettings = canvasSettings(m_pMain);
        m_startCanvasKeys = startUpKeys(settings);
        m_startShown = shownArea();
        m_pStartFocus = QApplication::focusWidget();
        const QString path = m_pDir->filePath(QStringLiteral("start/start.cpz"));
        if (!saveProjectAs(path))
            return false;
        m_startPath = path;
    }
    // Read at start-up only, into the canvas a new editor would start with.
    if (startUpKeys(settings) != m_startCanvasKeys)
        return false;
    storeSettings(settings);
    // The menu's choices show what the settings say, as at start-up.
    const bool slider = settings.value(QStringLiteral("Level"), QStringLiteral("slider")) == QLatin1String("slider");
    const bool bar = settings.value(QStringLiteral("Meter"), QStringLiteral("bar")) == QLatin1String("bar");
    for (QAction *pAction : m_pMain->findChildren<QAction *>()) {
        const QString text = pAction->text();
        // Only unchecked actions are triggered, so a choice already shown is not toggled.
        if ((text == QLatin1String(slider ? "&Slider" : "&Button") || text == QLatin1String(bar ? "&Meter Bar" : "&Icon"))
            && !pAction->isChecked())
            pAction->trigger();
    }
    // A new editor finds nothing to paste, whatever the row before copied.
    QGuiApplication::clipboard()->clear();
    // Opened as Open opens it, without the question about the changes of the row before.
    if (!m_pMain->openProjectFile(m_startPath))
        return false;
    // The reopened project no longer has the imported design, so the next importDesign loads it
    // again.
    m_bDesignLoaded = false;
    m_pModel->setEditMode(true);
    if (!TestSupport::waitForFrame(view()))
        return false;
    const BCommandProcessor *pSteps = BCommandProcessor::instance();
    // Beyond readiness, the panel must be empty, with no design file and no undo or redo steps,
    // and the canvas settings and both sizes must match the kept ones. Shown area and focus may
    // settle later, so they are polled. Last, no tool, popup, modal or held button may remain.
    return isReady() && panel()->childCount() == 0 && m_pModel->designFilePath().isEmpty()
           && pSteps->undoCount() == 0 && pSteps->redoCount() == 0 && canvasSettings(m_pMain) == m_startSettings
           && m_pModel->qmlRootItem()->size() == m_startCanvas && view()->size() == m_startView
           && QTest::qWaitFor([this]() { return shownArea() == m_startShown && hasStartFocus(); }) && isQuiet();
}

QRectF EditorFixture::shownArea() const
{
    const QObject *pInterface = m_pModel->qmlInterface();
    // An empty rectangle when the QML interface does not exist yet.
    return pInterface ? pInterface->property("shownArea").toRectF() : QRectF();
}

bool EditorFixture::hasStartFocus() const
{
    return QApplication::activeWindow() == m_pMain->mainWindow() && QApplication::focusWidget() == m_pStartFocus;
}

bool EditorFixture::isQuiet() const
{
    const BToolSelectCommand *pTool = m_pModel->selectTool();
    // With no select tool at all, the editor counts as idle.
    const bool idle = !pTool || (pTool->selection().isEmpty() && !pTool->currentTool());
    return idle && !VModeManager::instance()->modalObject() && !QApplication::activePopupWidget()
           && !QApplication::activeModalWidget() && QGuiApplication::mouseButtons() == Qt::NoButton;
}

QQuickView *EditorFixture::view() const
{
    // Null before the canvas controller exists; callers check for it.
    auto *pCanvas = qobject_cast<KQmlController *>(m_pModel->findController(ControllerId::Canvas));
    return pCanvas ? pCanvas->view() : nullptr;
}

CComposite *EditorFixture::panel() const
{
    return qobject_cast<CComposite *>(m_pModel->currentPanel());
}

KPropertiesController *EditorFixture::properties() const
{
    return qobject_cast<KPropertiesController *>(m_pModel->findController(ControllerId::Properties));
}

DPropDialog *EditorFixture::page() const
{
    const KPropertiesController *pProperties = properties();
    // Null when the properties controller is missing or its view does not hold a property page.
    return pProperties ? qobject_cast<DPropDialog *>(pProperties->propertiesView()->widget()) : nullptr;
}

QLineEdit *EditorFixture::focusField(const char *field) const
{
    DPropDialog *pPage = page();
    auto *pEdit = pPage ? pPage->findChild<QLineEdit *>(QLatin1String(field)) : nullptr;
    // A missing, disabled or read-only field is not touched and gives null.
    if (!pEdit || !pEdit->isEnabled() || pEdit->isReadOnly())
        return nullptr;
    // A click gives the field focus as the user does, and Ctrl+A selects its text so what follows
    // replaces it.
    QTest::mouseClick(pEdit, Qt::LeftButton);
    QTest::keyClick(pEdit, Qt::Key_A, Qt::ControlModifier);
    return pEdit;
}

bool EditorFixture::typeInto(const char *field, const QString &text) const
{
    QLineEdit *pEdit = focusField(field);
    if (!pEdit)
        return false;
    // A letter no key of the keyboard types alone (ß, –) comes as the key's text, as an input method gives it.
    for (const QChar letter : text) {
        if (letter.unicode() < 0x80)
            QTest::keyClicks(pEdit, QString(letter));
        else
            QTest::sendKeyEvent(QTest::Click, pEdit, Qt::Key_unknown, QString(letter), Qt::NoModifier);
    }
    // Return commits the typed text to the property.
    QTest::keyClick(pEdit, Qt::Key_Return);
    return true;
}

bool EditorFixture::pasteInto(const char *field, const QString &text) const
{
    QLineEdit *pEdit = focusField(field);
    if (!pEdit)
        return false;
    // The application's clipboard is overwritten with the text.
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(pEdit, Qt::Key_V, Qt::ControlModifier);
    // Read before Return: the edit it commits may build the page anew.
    const bool pasted = pEdit->text() == text;
    QTest::keyClick(pEdit, Qt::Key_Return);
    // Tells whether the paste arrived in the field, even when the committed value is then refused.
    return pasted;
}

bool EditorFixture::showPropertiesTab()
{
    auto *pTabs = qobject_cast<KTabController *>(m_pModel->findController(ControllerId::Tabs));
    // Null when the tab controller or its bar is missing.
    QTabBar *pBar = pTabs && pTabs->tabBar() ? pTabs->tabBar()->tabBar() : nullptr;
    if (!pBar)
        return false;
    for (int i = 0; i < pBar->count(); ++i) {
        if (pBar->tabText(i) == QLatin1String("Properties")) {
            QTest::mouseClick(pBar, Qt::LeftButton, Qt::NoModifier, pBar->tabRect(i).center());
            // True only when the click made the Properties tab current; no tab of that text gives
            // false.
            return pBar->currentIndex() == i;
        }
    }
    return false;
}

CControl *EditorFixture::drop(const QString &text, int x, int y)
{
    // Success is judged by the panel's child count growing by exactly one; the new control is
    // taken as its last child. NoHandle marks a drop that has no design row.
    const int before = panel()->childCount();
    m_pModel->qmlInterface()->dropControl(text, QString::number(TreeItem::NoHandle), x, y);
    return panel()->childCount() == before + 1 ? panel()->children().last() : nullptr;
}

CControl *EditorFixture::dropFromDesign(const QString &text, int x, int y)
{
    return dropFromDesign(text, x, y, DesignFixture());
}

CControl *EditorFixture::dropFromDesign(const QString &text, int x, int y, const DesignFixture &design)
{
    // A failed import or a missing design row gives null before anything is dropped.
    if (!importDesign(design))
        return nullptr;
    QStandardItem *pItem = designItem(text);
    if (!pItem)
        return nullptr;
    auto *pItems = qobject_cast<VModel *>(pItem->model());
    std::unique_ptr<QMimeData> pData(pItems->mimeData({pItem->index()}));
    const int before = panel()->childCount();
    // The row's text and its drag-format bytes, read as Latin-1, are handed over as the canvas's
    // drop does.
    m_pModel->qmlInterface()->dropControl(pData->text(), QString::fromLatin1(pData->data(pItems->dragMimeType())),
                                          x, y);
    return panel()->childCount() == before + 1 ? panel()->children().last() : nullptr;
}

bool EditorFixture::importDesign()
{
    return importDesign(DesignFixture());
}

bool EditorFixture::importDesign(const DesignFixture &design)
{
    // An opened project without a design took the imported one away.
    if (m_bDesignLoaded && !m_pModel->designFilePath().isEmpty())
        return true;
    // Import happens once per editor: later calls return true while the model still has a design
    // path.
    const QString designPath = design.write(m_pDir->path());
    if (designPath.isEmpty())
        return false;
    // designPath is captured by reference. It stays valid only because cancelChoosers replaces the
    // responder right after the trigger, before the function returns.
    DChooser::setResponder([&](const DChooser::Request &) { return designPath; });
    m_pMain->action(ActionId::OpenDesign)->trigger();
    cancelChoosers();
    m_bDesignLoaded = true;
    return true;
}

bool EditorFixture::openProject(const QString &path)
{
    // The path is captured by value, and the chooser is reset to cancelling once the action has
    // run.
    DChooser::setResponder([path](const DChooser::Request &) { return path; });
    m_pMain->action(ActionId::OpenProject)->trigger();
    cancelChoosers();
    return m_pModel->projectPath() == path;
}

bool EditorFixture::saveProjectAs(const QString &path)
{
    // The project's folder is made first; if that fails, false is returned and the action is not
    // triggered.
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    DChooser::setResponder([path](const DChooser::Request &) { return path; });
    m_pMain->action(ActionId::SaveProjectAs)->trigger();
    cancelChoosers();
    // A cancelled or failed save leaves the project path as it was, so the comparison gives false.
    return m_pModel->projectPath() == path;
}

QStandardItem *EditorFixture::designItem(const QString &text) const
{
    auto *pTree = qobject_cast<KTreeController *>(m_pModel->findController(ControllerId::ProjectTree));
    VModel *pItems = pTree ? pTree->itemModel() : nullptr;
    // "Lobby Gain/Level": the first "Level" under the first "Lobby Gain".
    QStandardItem *pItem = pItems ? pItems->invisibleRootItem() : nullptr;
    // Every segment but the last is found anywhere below the one before by anyItem; the last must
    // be a draggable control row. "Level" alone skips the loop and is searched from the tree's
    // root.
    const QStringList path = text.split(QLatin1Char('/'));
    for (int i = 0; pItem && i + 1 < path.size(); ++i)
        pItem = anyItem(pItem, path.at(i));
    return pItem ? controlItem(pItems, pItem, path.last()) : nullptr;
}

CControl *EditorFixture::dropOnSite(const QString &text, WWidget *pSite)
{
    QStandardItem *pItem = pSite ? designItem(text) : nullptr;
    if (!pItem)
        return nullptr;
    auto *pItems = qobject_cast<VModel *>(pItem->model());
    std::unique_ptr<QMimeData> pData(pItems->mimeData({pItem->index()}));
    // As the place's drop area hands a drop over.
    m_pModel->qmlInterface()->dropSite(pData->text(), QString::fromLatin1(pData->data(pItems->dragMimeType())),
                                       pSite);
    // The result is whatever control the site holds after the drop, even if the drop did not
    // change it.
    return pSite->childControl();
}

bool EditorFixture::dragToCanvas(const QString &text, const QPoint &point)
{
    return dragToCanvas(designItem(text), point);
}

std::unique_ptr<QMimeData> EditorFixture::dragData(const QString &text) const
{
    QStandardItem *pItem = designItem(text);
    auto *pItems = pItem ? qobject_cast<VModel *>(pItem->model()) : nullptr;
    return std::unique_ptr<QMimeData>(pItems ? pItems->mimeData({pItem->index()}) : nullptr);
}

bool EditorFixture::dragToCanvas(QStandardItem *pItem, const QPoint &point)
{
    QQuickView *pView = view();
    if (!pItem || !pView)
        return false;
    auto *pItems = qobject_cast<VModel *>(pItem->model());
    const std::unique_ptr<QMimeData> pData(pItems->mimeData({pItem->index()}));
    // Enter, move and drop come in that order, with a copy action and the left button, as a real
    // drag delivers them; the result is whether the view accepted the drop.
    QDragEnterEvent enter(point, Qt::CopyAction, pData.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pView, &enter);
    QDragMoveEvent move(point, Qt::CopyAction, pData.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pView, &move);
    QDropEvent drop(QPointF(point), Qt::CopyAction, pData.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pView, &drop);
    return drop.isAccepted();
}

QStandardItem *EditorFixture::linkItem(const QString &path) const
{
    auto *pTree = qobject_cast<KTreeController *>(m_pModel->findController(ControllerId::ProjectTree));
    QStandardItem *pItem = pTree ? pTree->linksGroup() : nullptr;
    // Unlike designItem, each segment must be a direct child of the one before, and the first
    // exact match at each level is taken. Once a segment is not found, the item stays null to the
    // end.
    for (const QString &text : path.split(QLatin1Char('/'))) {
        QStandardItem *pParent = pItem;
        pItem = nullptr;
        for (int row = 0; pParent && row < pParent->rowCount() && !pItem; ++row) {
            if (pParent->child(row)->text() == text)
                pItem = pParent->child(row);
        }
    }
    return pItem;
}

CControl *EditorFixture::dropLink(const QString &path, int x, int y)
{
    auto *pTree = qobject_cast<KTreeController *>(m_pModel->findController(ControllerId::ProjectTree));
    QStandardItem *pItem = linkItem(path);
    if (!pTree || !pItem)
        return nullptr;
    std::unique_ptr<QMimeData> pData(pTree->itemModel()->mimeData({pItem->index()}));
    const QString type = QStringLiteral("application/link");
    // Only rows whose mime data carries the link format can be dropped as links.
    if (!pData->hasFormat(type))
        return nullptr;
    const int before = panel()->childCount();
    m_pModel->qmlInterface()->dropLink(pData->text(), QString::fromLatin1(pData->data(type)), x, y);
    return panel()->childCount() == before + 1 ? panel()->children().last() : nullptr;
}

bool EditorFixture::addPanel(const QString &templateName)
{
    return panelSetup(QStringLiteral("m_pAddPanel"), templateName);
}

bool EditorFixture::addCollection()
{
    return panelSetup(QStringLiteral("m_pAddScene"), QString());
}

bool EditorFixture::panelSetup(const QString &button, const QString &templateName)
{
    CComposite *pBefore = panel();
    // Adding a scene picks the current panel's parent composite in the tree; adding a panel picks
    // the current panel itself.
    auto *pPick = button == QLatin1String("m_pAddScene") ? qobject_cast<CComposite *>(pBefore->parentComposite())
                                                         : pBefore;
    bool answered = false;
    {
        // The responder answers every modal dialog raised while the action runs: the template
        // dialog and the panel setup dialog.
        const ModalAnswer answer([&](DModalDialog *pDialog) {
            if (qobject_cast<DTemplateDialog *>(pDialog)) {
                auto *pList = pDialog->findChild<QListWidget *>(QStringLiteral("m_pFileList"));
                const QList<QListWidgetItem *> found =
                    pList ? pList->findItems(templateName, Qt::MatchExactly) : QList<QListWidgetItem *>();
                // No template: the blank panel a cancelled choice gives.
                if (templateName.isEmpty() || found.isEmpty()
                    || !DialogDriver::clickIndex(pList, pList->indexFromItem(found.first()))) {
                    DialogDriver::press(pDialog, QDialogButtonBox::Cancel);
                    return 0;
                }
                DialogDriver::press(pDialog, QDialogButtonBox::Ok);
                return 1;
            }
            auto *pTree = pDialog->findChild<QTreeView *>(QStringLiteral("m_pTreeView"));
            if (!pTree || !pPick)
                return 0;
            pTree->expandAll();
            // The steps short-circuit: a failed row click, button click or Ok leaves answered
            // false.
            answered = DialogDriver::clickIndex(pTree, pPick->treeIndex()) && DialogDriver::click(pDialog, button)
                       && DialogDriver::press(pDialog, QDialogButtonBox::Ok);
            return answered ? 1 : 0;
        });
        m_pMain->action(ActionId::PanelSetup)->trigger();
    }
    // Success also requires the current panel to have changed.
    return answered && panel() && panel() != pBefore;
}

bool EditorFixture::setSkin(const QString &skin)
{
    int shown = 0;
    {
        const ModalAnswer answer([&](DModalDialog *pDialog) {
            ++shown;
            auto *pSkin = pDialog->findChild<QComboBox *>(QStringLiteral("m_pSkinBox"));
            auto *pBox = pDialog->findChild<QDialogButtonBox *>(QStringLiteral("m_pButtonBox"));
            if (!pSkin || !pBox || pSkin->findText(skin) < 0)
                return int(QDialog::Rejected);
            pSkin->setCurrentText(skin);
            QTest::mouseClick(pBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
            return pDialog->result();
        });
        m_pMain->action(ActionId::CanvasSetup)->trigger();
    }
    // The result tells only that the dialog was shown exactly once, not which skin the canvas
    // took.
    return shown == 1;
}

int EditorFixture::canvasDialogOk(const std::function<bool(DModalDialog *)> &touch)
{
    int shown = 0;
    const ModalAnswer answer([&](DModalDialog *pDialog) {
        ++shown;
        auto *pButtons = pDialog->findChild<QDialogButtonBox *>(QStringLiteral("m_pButtonBox"));
        // An empty touch skips straight to Ok; a touch that returns false rejects the dialog.
        if ((touch && !touch(pDialog)) || !pButtons)
            return int(QDialog::Rejected);
        QTest::mouseClick(pButtons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return pDialog->result();
    });
    m_pMain->action(ActionId::CanvasSetup)->trigger();
    // The count of dialogs shown, not whether Ok was accepted.
    return shown;
}

bool EditorFixture::setCanvas(const QString &inches, const QString &orientation, bool centre, const QString &ratio)
{
    return canvasDialogOk([&](DModalDialog *pDialog) {
               auto *pDevice = pDialog->findChild<QComboBox *>(QStringLiteral("m_pDeviceBox"));
               auto *pSize = pDialog->findChild<QLineEdit *>(QStringLiteral("m_pSizeEdit"));
               auto *pAspect = pDialog->findChild<QComboBox *>(QStringLiteral("m_pAspectBox"));
               auto *pSide = pDialog->findChild<QComboBox *>(QStringLiteral("m_pOrientBox"));
               auto *pCentre = pDialog->findChild<QCheckBox *>(QStringLiteral("m_pCenter"));
               if (!pDevice || !pSize || !pAspect || !pSide || !pCentre
                   || (!ratio.isEmpty() && pAspect->findText(ratio) < 0))
                   return false;
               // Clicked 8 units in from the left, at half height, and only when the state has to
               // change.
               if (pCentre->isChecked() != centre)
                   QTest::mouseClick(pCentre, Qt::LeftButton, {}, QPoint(8, pCentre->height() / 2));
               pDevice->setCurrentIndex(0);
               // The ratio first: picking one puts its device's size in the field.
               if (!ratio.isEmpty())
                   pAspect->setCurrentIndex(pAspect->findText(ratio));
               // Selecting all lets the typed inches replace the field's text.
               pSize->selectAll();
               QTest::keyClicks(pSize, inches);
               pSide->setCurrentText(orientation);
               return true;
           })
           == 1;
}

QPoint EditorFixture::windowPoint(const WWidget *pWidget, qreal fx, qreal fy)
{
    auto *pItem = pWidget ? qobject_cast<QQuickItem *>(pWidget->widget()) : nullptr;
    if (!pItem)
        return QPoint();
    // fx and fy are fractions of the item's size, so (0.5, 0.5) is its centre and (1.0, 0.5) the
    // middle of its right edge, mapped to window coordinates.
    return pItem->mapToScene(QPointF(pItem->width() * fx, pItem->height() * fy)).toPoint();
}

QPoint EditorFixture::controlPoint(const CControl *pControl, qreal fx, qreal fy) const
{
    const QQuickItem *pArea = m_pModel->qmlRootItem();
    if (!pControl || !pArea)
        return QPoint();
    const QRectF bounds = pControl->bounds();
    // The same fractions applied to the control's bounds, which are in root-item units, then
    // mapped to the window.
    return pArea->mapToScene(bounds.topLeft() + QPointF(bounds.width() * fx, bounds.height() * fy)).toPoint();
}

void EditorFixture::resize(CControl *pControl, const QSizeF &size)
{
    // The click on the centre selects the control so its grips show. The width is dragged at the
    // right edge's middle and the height at the bottom edge's middle, by the rounded difference: a
    // width going from 100 to 160 drags by (60, 0).
    click(controlPoint(pControl, 0.5, 0.5));
    const QSizeF before = pControl->bounds().size();
    // The caller checks the size reached: a grip that never shows leaves it as it was.
    if (!qFuzzyCompare(size.width(), before.width()) && waitForGripAt(pControl, controlPoint(pControl, 1.0, 0.5)))
        drag(controlPoint(pControl, 1.0, 0.5), QPoint(qRound(size.width() - before.width()), 0));
    if (!qFuzzyCompare(size.height(), before.height()) && waitForGripAt(pControl, controlPoint(pControl, 0.5, 1.0)))
        drag(controlPoint(pControl, 0.5, 1.0), QPoint(0, qRound(size.height() - before.height())));
}

bool EditorFixture::waitForGripAt(const CControl *pControl, const QPoint &point) const
{
    // Polls until a visible item whose object name ends in "Grip", inside the selection overlay of
    // any of the control's widgets, covers the point. A null control gives false at once.
    return pControl && QTest::qWaitFor([&]() {
        for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
            const QObject *pOverlay = pWidget ? pWidget->selection() : nullptr;
            for (const QQuickItem *pPart : pOverlay ? pOverlay->findChildren<QQuickItem *>() : QList<QQuickItem *>()) {
                if (pPart->objectName().endsWith(QLatin1String("Grip")) && pPart->isVisible()
                    && pPart->mapRectToScene(QRectF(0, 0, pPart->width(), pPart->height())).contains(point))
                    return true;
            }
        }
        return false;
    });
}

void EditorFixture::click(const QPoint &point)
{
    QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, point);
}

void EditorFixture::drag(const QPoint &from, const QPoint &by, int steps)
{
    QTest::mousePress(view(), Qt::LeftButton, Qt::NoModifier, from);
    // The path is split into even steps: by (60, 0) in 4 steps moves to +15, +30, +45 and +60.
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(view(), from + by * step / steps);
    // The release is at the end point, from + by, whatever the step count.
    QTest::mouseRelease(view(), Qt::LeftButton, Qt::NoModifier, from + by);
    // The gesture is done once the canvas has drawn it, its captions fitted to their boxes.
    if (!TestSupport::waitForFrame(view()))
        qWarning("No frame drawn after a drag");
}
