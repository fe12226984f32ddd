/*
 * Moves between scenes and panels, builds and removes panels and the controls on them, and keeps
 * the QML view's scale, page count and titles in step with the model. The tree in m_pScenes holds
 * scenes whose children are panels. The current panel is tracked both by its scene's current index
 * and by m_pCurrentPanel; most navigation methods set both, hide the panel they leave and ask the
 * new one for its state. Controls leave through deselectControls, which can record each one's
 * parent and index, and selectControls puts them back at those places. refreshView chains the
 * scale, centring, header, page count and title updates in one call.
 */
#include "model/MModel.h"

#include "commands/BCommandFactory.h"
#include "commands/BCommandId.h"
#include "commands/BCommandProcessor.h"
#include "commands/BToolSelectCommand.h"
#include "controllers/ActionId.h"
#include "controllers/ControllerId.h"
#include "controllers/KComposite.h"
#include "controllers/KMainController.h"
#include "controllers/NotifyEventId.h"
#include "dialogs/DIPAddressChangeDialog.h"
#include "dialogs/DMessageBox.h"
#include "dialogs/DPanelSetupDialog.h"
#include "hardware/HChassis.h"
#include "hardware/HRoot.h"
#include "interfaces/IComposite.h"
#include "interfaces/IInterface.h"
#include "interfaces/ITcpServer.h"
#include "model/CCanvas.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/CTransformIndex.h"
#include "model/MProject.h"
#include "protocols/PProtocol.h"
#include "utility/LogCategories.h"
#include "utility/SkinFiles.h"
#include "utility/TreeItem.h"
#include "utility/UArchive.h"
#include "utility/UNumbers.h"
#include "utility/UTesselator.h"
#include "views/VModeManager.h"
#include "widgets/MQmlInterface.h"
#include "widgets/WDelegate.h"
#include "widgets/WWidget.h"
#include "widgets/WWidgetFactory.h"
#include "xml/XmlWriter.h"
#include "xml/XRecordedDocument.h"

#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QNetworkInterface>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>
#include <QStandardItem>
#include <QUrl>
#include <QWidget>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

namespace {

// Whether the control, or any control inside it, got a widget to show.
bool buildsWidget(const CControl *pControl)
{
    // A composite without widgets of its own still counts when any descendant has one, searched
    // depth first.
    for (const WWidget *pWidget : pControl->widgets()) {
        if (pWidget)
            return true;
    }
    if (const auto *pComposite = qobject_cast<const CComposite *>(pControl)) {
        for (const CControl *pChild : pComposite->children()) {
            if (pChild && buildsWidget(pChild))
                return true;
        }
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------- navigation

CControl *MModel::currentPanel() const
{
    return m_pCurrentPanel;
}

CControl *MModel::currentChildIn(const QString &collection) const
{
    return m_pScenes ? m_pScenes->currentChildIn(collection) : nullptr;
}

CComposite *MModel::shownScene() const
{
    // The shown scene is the parent of the panel current in "Panels"; with no such panel there is
    // none.
    CControl *pPanel = currentChildIn(QStringLiteral("Panels"));
    return pPanel ? pPanel->parentComposite() : nullptr;
}

void MModel::requestPanelState()
{
    if (m_pCurrentPanel)
        m_pCurrentPanel->requestState();
}

void MModel::setCurrentPanel(CControl *pPanel)
{
    if (!pPanel || !m_pScenes)
        return;
    // The shown panel comes from the scene tree, not from m_pCurrentPanel; the branch below
    // handles the case where the two differ.
    CControl *pShown = currentChildIn(QStringLiteral("Panels"));
    // Already the scene's current panel, though perhaps not shown yet (a
    // first panel, or the scene's index reset by a removal). The panel shown
    // already is left alone: every undo and redo comes here, and showing it
    // again touches every control on it.
    if (pShown == pPanel) {
        if (m_pCurrentPanel != pPanel) {
            m_pCurrentPanel = pPanel;
            pPanel->setVisible(true);
        }
        return;
    }
    CComposite *pScene = pShown ? pShown->parentComposite() : nullptr;
    // With no shown panel there is no scene to look pPanel up in, so the current panel is cleared
    // and pPanel is not shown. addPanelForNode avoids this path when its scene had no panel.
    if (!pScene) {
        m_pCurrentPanel = nullptr;
        return;
    }
    pShown->setVisible(false);
    const int index = pScene->indexOf(pPanel);
    // A panel outside the shown scene is refused: the panel hidden above stays hidden and the
    // current panel is cleared.
    if (index < 0) {
        m_pCurrentPanel = nullptr;
        return;
    }
    // The index is set first, so currentChildIn names the new panel from here on.
    pScene->setCurrentIndex(index);
    m_pCurrentPanel = pPanel;
    pPanel->setVisible(true);
    setQmlProperty(QStringLiteral("pageIndex"), index);
    pPanel->requestState();
    emit resetQMLFocus();
}

// An index outside the scene is refused and the shown panel stays.
bool MModel::gotoPage(int index)
{
    CControl *pShown = currentChildIn(QStringLiteral("Panels"));
    CComposite *pScene = pShown ? pShown->parentComposite() : nullptr;
    if (!pScene) {
        m_pCurrentPanel = nullptr;
        return false;
    }
    // For a scene of 4 panels only indices 0 to 3 pass, and an empty slot is refused as well.
    if (index < 0 || index >= pScene->childCount() || !pScene->childAt(index))
        return false;
    pShown->setVisible(false);
    pScene->setCurrentIndex(index);
    m_pCurrentPanel = pScene->childAt(index);
    m_pCurrentPanel->setVisible(true);
    // A panel whose name contains "DizoZU" is centred on every visit.
    if (m_pCurrentPanel->name().contains(QLatin1String("DizoZU")))
        centerControls();
    setQmlProperty(QStringLiteral("pageIndex"), index);
    m_pCurrentPanel->requestState();
    return true;
}

bool MModel::stepPage(int delta)
{
    const CComposite *pScene = shownScene();
    if (!pScene || pScene->childCount() == 0)
        return false;
    const int count = pScene->childCount();
    // Wraps around. With 4 panels, stepping +1 from index 3 gives 4, which becomes 0; stepping -1
    // from 0 gives -1, which becomes 3.
    int target = pScene->currentIndex() + delta;
    if (target >= count)
        target = 0;
    else if (target < 0)
        target = count - 1;
    return gotoPage(target);
}

bool MModel::arrowPressed(const QString &text)
{
    if (text == QLatin1String("leftarrow"))
        return stepPage(-1);
    if (text == QLatin1String("rightarrow"))
        return stepPage(1);
    return false;
}

bool MModel::selectScene(const QString &name)
{
    if (!m_pScenes)
        return false;
    CControl *pScene = currentChildIn(QStringLiteral("Scenes"));
    // Asking for the scene already current changes nothing and counts as success.
    if (pScene && pScene->name() == name)
        return true;
    // The old panel is hidden before the switch, because afterwards currentChildIn names the new
    // scene's panel. If no scene has the name, the old panel is shown again.
    showCurrentPanel(false);
    if (!m_pScenes->selectChild(QStringLiteral("Scenes"), name)) {
        showCurrentPanel(true);
        return false;
    }
    showCurrentPanel(true);
    // updatePageCount also sets m_pCurrentPanel from the new scene. A scene with no panel returns
    // false even though the switch has happened.
    updatePageCount();
    if (!m_pCurrentPanel)
        return false;
    m_pCurrentPanel->requestState();
    updateSceneTitle();
    emit resetQMLFocus();
    return true;
}

bool MModel::selectSceneAt(int index)
{
    const CControl *pScene = m_pScenes ? m_pScenes->childAt(index) : nullptr;
    return pScene ? selectScene(pScene->name()) : false;
}

bool MModel::followLink(const QString &linkPath)
{
    if (!m_pScenes)
        return false;
    // The whole scene tree is hidden, and only the panel the link leads to is shown again.
    // findByPath works on a copy, since it takes the path by reference.
    m_pScenes->setVisible(false);
    QString path = linkPath;
    const bool found = m_pScenes->findByPath(path);
    if (found) {
        m_pCurrentPanel = currentChildIn(QStringLiteral("Panels"));
        if (m_pCurrentPanel) {
            m_pCurrentPanel->setVisible(true);
            const CComposite *pScene = m_pCurrentPanel->parentComposite();
            // Falls back to page 0 when the panel has no parent scene.
            setQmlProperty(QStringLiteral("pageIndex"), pScene ? pScene->indexOf(m_pCurrentPanel) : 0);
        }
        updatePageCount();
        requestPanelState();
        updateSceneTitle();
        emit resetQMLFocus();
    } else {
        // On a failed link the previously current panel is shown again, and the path is appended
        // to the warning text.
        showCurrentPanel(true);
        showWarning(tr("Error - No link has been defined for this region.\n\n"
                       "Please set a link using the properties panel.")
                    + linkPath);
    }
    // The canvas is reloaded whether or not the link was found.
    emit reloadCanvas();
    return found;
}

void MModel::showCurrentPanel(bool visible)
{
    CControl *pPanel = currentChildIn(QStringLiteral("Panels"));
    if (!pPanel)
        pPanel = currentChildIn(QStringLiteral("Controls"));
    if (pPanel)
        pPanel->setVisible(visible);
}

// ---------------------------------------------------------------- structure

// Named after the count of scenes, or the next number no scene uses.
CControl *MModel::newCollection()
{
    if (!m_pScenes)
        return nullptr;
    auto *pScene = new CComposite;
    // The scene is added before it is named, so the count includes it and isNameUnique can leave
    // the scene itself out.
    m_pScenes->addChild(pScene);
    pScene->setKind(QStringLiteral("Scene"));
    // With 3 scenes, the new one included, it tries "COLLECTION3", then "COLLECTION4" and so on
    // until no other scene uses the name.
    int number = m_pScenes->childCount();
    QString name = tr("COLLECTION") + QString::number(number);
    while (!m_pScenes->isNameUnique(name, pScene))
        name = tr("COLLECTION") + QString::number(++number);
    pScene->setName(name);
    return pScene;
}

bool MModel::checkPanelLimit()
{
    // With no current panel there is nothing to count, so a panel may be added.
    if (!m_pCurrentPanel)
        return true;
    const CComposite *pScene = m_pCurrentPanel->parentComposite();
    if (!pScene)
        return false;
    // A scene holding up to 5 panels may take one more, so a sixth can still be added; with 6 the
    // add is refused with the warning.
    if (pScene->childCount() <= 5)
        return true;
    showWarning(tr("The maximum number of panels in a scene is: 6"));
    return false;
}

// A template that cannot be read gives no panel.
CControl *MModel::createPanelForNode(const QString &templatePath, CControl *pScene, HNode *pNode)
{
    auto *pSceneComposite = qobject_cast<CComposite *>(pScene);
    if (!pSceneComposite)
        return nullptr;
    QString path = templatePath;
    // A path containing "DizoZU" asks which kind of control to build. Choice 1 takes the variant
    // file, so "dir/X.xml" becomes "dir/X1.xml".
    if (path.contains(QLatin1String("DizoZU"))) {
        const int choice = DMessageBox::choice(qobject_cast<QWidget *>(m_pMainWindow.data()), QString(),
                                               tr("Choose one of the control type below"),
                                               {tr("Slider"), tr("LevelButtons")});
        // Closed without a choice: no panel, as the user asked.
        if (choice < 0)
            return nullptr;
        // Cut at the last dot: folder names may hold dots too.
        if (choice == 1)
            path = path.left(path.lastIndexOf(QLatin1Char('.'))) + QLatin1String("1.xml");
    }
    auto *pPanel = new CComposite;
    // The panel is read before it joins the scene, so a failed read leaves the scene untouched;
    // whatever was read is cleared before the panel is deleted.
    if (!readPanelFile(pPanel, path, pNode)) {
        pPanel->clear();
        delete pPanel;
        return nullptr;
    }
    pSceneComposite->addChild(pPanel);
    pPanel->setKind(QStringLiteral("Panel"));
    pPanel->setPanelType(QString());
    // In edit mode the template's controls take clicks and drags as the
    // controls placed by hand do.
    if (qmlProperty(QStringLiteral("editModeEnable")).toBool())
        pPanel->setSelected(true);
    // A panel of bound controls is worth going online for, as a dropped control is.
    if (templatePath.contains(QLatin1String("DizoZU")) || pPanel->boundCount() > 0)
        emit enableConnection(true);
    return pPanel;
}

CComposite *MModel::addPanelFromTemplate(const QString &path, CControl *pCollection, int *pMoved, int *pResized)
{
    // Both counts are zeroed first, so a caller reads 0 when no panel is made.
    if (pMoved)
        *pMoved = 0;
    if (pResized)
        *pResized = 0;
    // No node is given, so the panel comes from the template alone.
    auto *pPanel = qobject_cast<CComposite *>(createPanelForNode(path, pCollection, nullptr));
    if (!pPanel)
        return nullptr;
    nameAfterTemplate(pPanel, path);
    // A template drawn for another canvas would leave places no one can see
    // or reach, yet they would be saved and sent.
    const int moved = pPanel->fitOntoCanvas(controlAreaSize(), pResized);
    if (pMoved)
        *pMoved = moved;
    return pPanel;
}

QString MModel::templateFittedText(int moved, int resized)
{
    // The plural form follows moved; the second sentence is chosen only when at least one control
    // was made smaller.
    return resized > 0 ? tr("%n controls of the template were moved and made smaller to fit the canvas, keeping "
                            "their places to one another.",
                            nullptr, moved)
                       : tr("%n controls of the template were moved onto the canvas, keeping their places to one "
                            "another.",
                            nullptr, moved);
}

void MModel::nameAfterTemplate(CComposite *pPanel, const QString &path)
{
    QString base = fileBaseName(path, false);
    if (base.isEmpty())
        base = pPanel->name();
    // The title starts from the template's file name, or the panel's own name when that is empty.
    // If "Mixer" is not unique it tries "Mixer1", "Mixer2" and so on.
    QString name = base;
    for (int number = 1; !pPanel->isNameUnique(name, nullptr); ++number)
        name = base + QString::number(number);
    pPanel->setTitle(name);
}

QList<CComposite *> MModel::panels() const
{
    // Gathers composites exactly two levels down, the children of each scene. Deeper composites
    // and non-composite scenes are not included.
    QList<CComposite *> found;
    if (!m_pScenes)
        return found;
    for (CControl *pScene : m_pScenes->children()) {
        const auto *pCollection = qobject_cast<const CComposite *>(pScene);
        if (!pCollection)
            continue;
        for (CControl *pChild : pCollection->children()) {
            if (auto *pPanel = qobject_cast<CComposite *>(pChild))
                found.append(pPanel);
        }
    }
    return found;
}

CControl *MModel::addPanelForNode(HNode *pNode)
{
    // The panel limit is checked before anything is built, so a refused add creates nothing.
    if (!pNode || !m_pRootNode || !m_pScenes || !checkPanelLimit())
        return nullptr;
    auto *pScene = qobject_cast<CComposite *>(currentChildIn(QStringLiteral("Scenes")));
    if (!pScene)
        return nullptr;
    auto *pPanel = qobject_cast<CComposite *>(
        createPanelForNode(pNode->parameterFilePath(QString()), pScene, pNode));
    if (!pPanel)
        return nullptr;
    pPanel->setTitle(pNode->label());
    markModified();
    // setCurrentPanel needs a shown panel to find the scene, so a scene's first panel is made
    // current directly here.
    if (!currentChildIn(QStringLiteral("Panels")) || !m_pCurrentPanel) {
        // The scene had no panel to switch from.
        pScene->setCurrentIndex(pScene->indexOf(pPanel));
        m_pCurrentPanel = pPanel;
        pPanel->setVisible(true);
    } else {
        setCurrentPanel(pPanel);
    }
    // A full refresh with centring follows each added panel, so the page count and titles include
    // it.
    onExtraRefreshTimerTimeout();
    return pPanel;
}

bool MModel::panelSetup()
{
    if (!m_pCanvas)
        return false;
    // The undo stack is emptied before the dialog runs and stays empty even when the dialog is
    // cancelled.
    clearUndoStack();
    DPanelSetupDialog dialog;
    dialog.setModel(this);
    const bool accepted = dialog.runModal();
    // A cancelled run keeps its edits: closing must still ask to save them.
    if (accepted || dialog.hasChangedStructure())
        markModified();
    if (!accepted)
        return false;
    // Only an accepted dialog notifies the canvas.
    m_pCanvas->notifyChanged();
    // Beyond Undo: the user hears of it, and where the setting is.
    const int centred = dialog.centredCount();
    if (centred > 0)
        DMessageBox::plain(qobject_cast<QWidget *>(m_pMainWindow.data()), tr("Layout"), centredPanelsText(centred));
    return true;
}

QString MModel::centredPanelsText(int centred)
{
    return tr("%n panels were centered on the canvas, as \"Center Controls Horizontally\" in Tools › Canvas... asks.",
              nullptr, centred);
}

void MModel::buildPanelTree(QStandardItem *pItem, QTreeView *pView)
{
    if (m_pScenes)
        m_pScenes->buildTree(pItem, pView);
}

void MModel::addPanelItems(QStandardItem *pItem)
{
    if (m_pScenes && pItem)
        m_pScenes->buildTreeItems(pItem);
}

void MModel::replaceLinkPrefix(const QString &oldText, const QString &newText)
{
    // An empty old or new prefix leaves every link as it is.
    if (m_pScenes && !oldText.isEmpty() && !newText.isEmpty())
        m_pScenes->replaceLinkPrefix(oldText, newText);
}

void MModel::removeFromPanelTree(CControl *pControl)
{
    if (!pControl || !m_pScenes)
        return;
    // The pointer is cleared before removal destroys the control, also when the removed control
    // merely contains the current panel.
    if (pControl == m_pCurrentPanel || pControl->contains(m_pCurrentPanel))
        m_pCurrentPanel = nullptr;
    if (CComposite *pParent = pControl->parentComposite())
        pParent->removeChild(pControl, true);
}

HNode *MModel::nodeForHandle(quint64 handle) const
{
    // A handle is a node's address taken as a number, so 0 never matches. The search runs breadth
    // first from the root.
    if (!handle || !m_pRootNode)
        return nullptr;
    QList<HNode *> pending {m_pRootNode.get()};
    while (!pending.isEmpty()) {
        HNode *pNode = pending.takeFirst();
        if (quint64(quintptr(pNode)) == handle)
            return pNode;
        if (auto *pComposite = qobject_cast<HComposite *>(pNode))
            pending.append(pComposite->children());
    }
    return nullptr;
}

CControl *MModel::findPanelByHandle(CControl *pElement, quint64 handle) const
{
    auto *pComposite = qobject_cast<CComposite *>(pElement);
    if (!pComposite)
        return nullptr;
    // Panels are matched by address the same way. The search does not descend into composites of
    // type "Controls", so no composite inside one is ever returned.
    if (quint64(quintptr(pComposite)) == handle)
        return pComposite;
    if (pComposite->type() == QLatin1String("Controls"))
        return nullptr;
    for (CControl *pChild : pComposite->children()) {
        if (CControl *pFound = findPanelByHandle(pChild, handle))
            return pFound;
    }
    return nullptr;
}

QString MModel::linkPathForHandle(quint64 handle) const
{
    CControl *pPanel = handle && m_pScenes ? findPanelByHandle(m_pScenes.get(), handle) : nullptr;
    // The scene root itself gives an empty path, as does an unknown handle.
    return pPanel && pPanel != m_pScenes.get() ? m_pScenes->path(pPanel) : QString();
}

// ---------------------------------------------------------------- controls on the shown panel

// A control just built on the current panel joins the document: shown, selected, modified.
// One of a kind that builds no widget would be invisible yet saved and polled: it goes at once.
CControl *MModel::adoptPlacedControl(CControl *pControl)
{
    if (!pControl)
        return nullptr;
    // All three callers check m_pCurrentPanel before calling, because the removal here uses it
    // without a test.
    if (!buildsWidget(pControl)) {
        // Passing true to removeChild destroys the control, so the caller gets nullptr and must
        // drop the pointer it passed.
        m_pCurrentPanel->removeChild(pControl, true);
        return nullptr;
    }
    // Only the new control is raised above the panel's other controls.
    if (auto *pPanel = qobject_cast<CComposite *>(m_pCurrentPanel.data()))
        pPanel->raiseAboveOthers({pControl});
    pControl->setContextObject(this);
    // The panel's other controls show already: telling each of them again
    // made every drop cost more the more the panel held.
    pControl->setVisible(true);
    pControl->setSelected(true);
    markModified();
    return pControl;
}

CControl *MModel::addControl(HNode *pNode, const QString &name, const QPointF &position)
{
    if (!m_pRootNode || !m_pCurrentPanel)
        return nullptr;
    CControl *pControl = adoptPlacedControl(
        m_pCurrentPanel->createControlForNode(m_pRootNode.get(), pNode, name, position));
    // Only a control built for a hardware node enables going online; dropped graphics and panel
    // links do not.
    if (pControl)
        emit enableConnection(true);
    return pControl;
}

CControl *MModel::dropControl(const QString &templateName, const QPointF &position)
{
    if (!m_pCurrentPanel)
        return nullptr;
    CControl *pControl = adoptPlacedControl(m_pCurrentPanel->createFromGraphics(templateName, position));
    if (pControl)
        emit resetQMLFocus();
    return pControl;
}

CControl *MModel::addPanelLink(CControl *pTarget, const QPointF &position)
{
    if (!m_pCurrentPanel) {
        showWarning(tr("There are no panels in this collection."));
        return nullptr;
    }
    CControl *pControl = adoptPlacedControl(m_pCurrentPanel->createPanelLink(pTarget, position));
    if (pControl)
        emit resetQMLFocus();
    return pControl;
}

void MModel::addToCurrentPanel(CControl *pControl)
{
    if (!m_pCurrentPanel || !pControl)
        return;
    m_pCurrentPanel->addChild(pControl);
    markModified();
}

void MModel::removeFromCurrentPanel(CControl *pControl, bool destroy)
{
    if (!m_pCurrentPanel || !pControl)
        return;
    m_pCurrentPanel->removeChild(pControl, destroy);
    markModified();
    // A removal may leave no bound control, which turns the connection off.
    checkEmptyCanvas();
}

void MModel::selectControls(CComposite *pControls, const QList<ControlPlace> *pPlaces)
{
    if (pControls)
        selectControls(pControls->children(), pPlaces);
}

void MModel::selectControls(const QList<CControl *> &controls, const QList<ControlPlace> *pPlaces)
{
    const SelectionNoticeHold hold(this);
    // Places are used only when there is exactly one per control; otherwise every control goes to
    // the current panel.
    const bool placed = pPlaces && pPlaces->size() == controls.size();
    // Lowest position first, so that each saved index is valid again when
    // its control goes back.
    QList<int> order(controls.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps equal indices in list order. Places with indices 5, 2, 2 insert the
    // first 2, then the second 2, then 5.
    if (placed) {
        std::stable_sort(order.begin(), order.end(),
                         [pPlaces](int a, int b) { return pPlaces->at(a).index < pPlaces->at(b).index; });
    }
    // Each panel takes its controls back in one pass.
    QList<CComposite *> parents;
    QHash<CComposite *, QList<std::pair<int, CControl *>>> returning;
    for (const int i : std::as_const(order)) {
        CControl *pControl = controls.at(i);
        if (!pControl)
            continue;
        // A returning control's node is checked again and its parent node is marked in use.
        if (HNode *pNode = pControl->node()) {
            pNode->setChecked(true);
            if (HNode *pParent = pNode->parentNode())
                pParent->setFlags(HNode::FlagInUse);
        }
        auto *pParent = placed ? qobject_cast<CComposite *>(pPlaces->at(i).parent.data()) : nullptr;
        // A control with no recorded parent, or whose parent is gone, goes to the current panel
        // instead.
        if (!pParent) {
            addToCurrentPanel(pControl);
            continue;
        }
        // parents keeps the order in which panels were first met, so insertion follows that order
        // rather than the hash's order.
        if (!returning.contains(pParent))
            parents.append(pParent);
        returning[pParent].append({pPlaces->at(i).index, pControl});
    }
    for (CComposite *pParent : std::as_const(parents)) {
        pParent->insertChildren(returning.value(pParent));
        markModified();
    }
    // Controls are shown only after every one is back in place.
    for (const int i : std::as_const(order)) {
        if (CControl *pControl = controls.at(i))
            pControl->setVisible(true);
    }
    notifyControllers(NotifyEventId::SelectionChanged);
}

namespace {

// Where each child stands in the panels a list of controls stands on; each
// panel is looked through once, however many controls leave it.
class PanelPositions
{
public:
    // Each parent is indexed once. Indexing runs from the last child to the first, so a child
    // listed twice keeps its lowest index.
    explicit PanelPositions(const QList<CControl *> &controls)
    {
        for (const CControl *pControl : controls) {
            const CComposite *pParent = pControl ? pControl->parentComposite() : nullptr;
            if (!pParent || m_positions.contains(pParent))
                continue;
            QHash<const CControl *, int> &index = m_positions[pParent];
            index.reserve(pParent->childCount());
            for (int i = pParent->childCount() - 1; i >= 0; --i)
                index.insert(pParent->childAt(i), i);
        }
    }
    // -1 when the control stands on no panel of the list.
    int of(const CComposite *pParent, const CControl *pControl) const
    {
        // A null parent, or one that none of the given controls stood on, gives -1.
        const auto found = pParent ? m_positions.constFind(pParent) : m_positions.cend();
        return found != m_positions.cend() ? found->value(pControl, -1) : -1;
    }

private:
    QHash<const CComposite *, QHash<const CControl *, int>> m_positions;
};

// Hides the controls and takes them off their panels, one pass per panel;
// the panels they left.
QList<CComposite *> takeOffPanels(const QList<CControl *> &controls, const PanelPositions &positions)
{
    QList<CComposite *> parents;
    QHash<CComposite *, QList<CControl *>> leaving;
    for (CControl *pControl : controls) {
        if (!pControl)
            continue;
        // Every listed control is reset to normal mode and hidden, even one not found among its
        // parent's children, which stays on that parent.
        pControl->setMode(CControl::ModeNormal);
        pControl->setVisible(false);
        CComposite *pParent = pControl->parentComposite();
        if (!pParent || positions.of(pParent, pControl) < 0)
            continue;
        // Panels are kept in the order first met, as in selectControls.
        if (!leaving.contains(pParent))
            parents.append(pParent);
        leaving[pParent].append(pControl);
    }
    // The other users of each transform are found through one index.
    const CTransformIndex index;
    for (CComposite *pParent : std::as_const(parents))
        pParent->removeChildren(leaving.value(pParent));
    // Only panels that lost children are returned, so an empty list means nothing was removed.
    return parents;
}

} // namespace

void MModel::deselectControls(CComposite *pControls, QList<ControlPlace> *pPlaces)
{
    if (pControls)
        deselectControls(pControls->children(), pPlaces);
}

void MModel::deselectControls(const QList<CControl *> &controls, QList<ControlPlace> *pPlaces)
{
    const SelectionNoticeHold hold(this);
    // Positions are indexed before any control moves.
    const PanelPositions positions(controls);
    // Every place is taken before anything moves, so that each is the
    // position in the panel as the user saw it.
    if (pPlaces) {
        pPlaces->clear();
        for (CControl *pControl : controls) {
            CComposite *pParent = pControl ? pControl->parentComposite() : nullptr;
            // Places line up with controls one to one, null controls included, which an entry with
            // a null parent and index -1 stands for. That matching size is what selectControls
            // needs to use them.
            pPlaces->append({pParent, positions.of(pParent, pControl)});
        }
    }
    // The select tool drops the controls before they leave their panels.
    if (m_pSelectTool)
        m_pSelectTool->deselect(controls);
    if (!takeOffPanels(controls, positions).isEmpty())
        markModified();
    // Runs after removal, so the controls just taken off no longer count as users of their nodes.
    uncheckUnusedNodes(controls);
    checkEmptyCanvas();
    notifyControllers(NotifyEventId::SelectionChanged);
}

// The nodes no control on a panel operates any more leave the hardware tree's checks.
void MModel::uncheckUnusedNodes(const QList<CControl *> &controls) const
{
    // The used set is built once for the whole list.
    const QSet<const HNode *> used = usedNodes();
    for (const CControl *pControl : controls) {
        if (HNode *pNode = pControl ? pControl->node() : nullptr; pNode && !used.contains(pNode))
            pNode->setChecked(false);
    }
}

QSet<const HNode *> MModel::usedNodes() const
{
    QSet<const HNode *> used;
    // Walks the whole scene tree depth first with an explicit stack, skipping null entries.
    QList<CControl *> pending{m_pScenes.get()};
    while (!pending.isEmpty()) {
        CControl *pElement = pending.takeLast();
        if (!pElement)
            continue;
        if (const HNode *pNode = pElement->node())
            used.insert(pNode);
        if (auto *pComposite = qobject_cast<CComposite *>(pElement))
            pending.append(pComposite->children());
    }
    return used;
}

bool MModel::collectSelection(CComposite *pTarget)
{
    return m_pScenes && pTarget ? m_pScenes->collectSelected(pTarget) : false;
}

void MModel::deselectAll()
{
    CComposite selection;
    // The temporary composite is marked as not owning what it gathers and is cleared before it
    // goes out of scope.
    selection.setNotOwner(true);
    if (collectSelection(&selection))
        selection.setMode(CControl::ModeNormal);
    selection.clear();
}

// Only a selected place offers itself to a drag: with none selected, a panel
// of places takes every drop on its free space as any other panel does.
bool MModel::hasDropSite() const
{
    if (!m_pScenes)
        return false;
    CComposite selection;
    selection.setNotOwner(true);
    bool found = false;
    if (m_pScenes->collectSelected(&selection)) {
        // Any selected control holding a widget named "dropsite" counts.
        for (const CControl *pControl : selection.children())
            found = found || (pControl && pControl->findWidget(QStringLiteral("dropsite")));
    }
    selection.clear();
    return found;
}

bool MModel::holdsPlacedControl() const
{
    const auto *pPanel = qobject_cast<const CComposite *>(currentPanel());
    if (!pPanel)
        return false;
    const QList<CControl *> controls = pPanel->children();
    // A control on the current panel counts when its dropSite() is set, whether it is selected or
    // not.
    return std::any_of(controls.cbegin(), controls.cend(),
                       [](const CControl *pControl) { return pControl && pControl->dropSite(); });
}

// Offered to a selected place, the drag still places a control when it lands
// on free space beside it. A place that holds a control is offered every
// drag, whatever is selected, so that a drop onto it asks before replacing
// what it holds instead of laying a second control over it.
QStringList MModel::dragFormats() const
{
    const QString control = QStringLiteral("application/control");
    // When offered, the dropsite format comes first in the list.
    return hasDropSite() || holdsPlacedControl() ? QStringList{QStringLiteral("application/dropsite"), control}
                                                 : QStringList{control};
}

// An item with no node behind it (a graphic) cannot fill a place: it goes on
// to the panel beneath.
bool MModel::fillsDropSite(quint64 handle)
{
    // Any handle other than TreeItem::NoHandle fills a place.
    return handle != TreeItem::NoHandle;
}

void MModel::checkEmptyCanvas()
{
    // Turns the connection off once no control in any scene is bound; nothing here turns it back
    // on.
    if (m_pScenes && m_pScenes->boundCount() == 0)
        emit enableConnection(false);
}

// ---------------------------------------------------------------- edit mode

void MModel::setEditMode(bool on)
{
    // The QML property is the state toggleEditMode reads back. The select tool, the menu action,
    // the project tree and the scenes follow it.
    setQmlProperty(QStringLiteral("editModeEnable"), on);
    if (m_pSelectTool)
        m_pSelectTool->setActive(on);
    if (auto *pMain = qobject_cast<KMainController *>(findController(ControllerId::Main)))
        pMain->setActionChecked(ActionId::EditMode, on);
    if (KController *pTree = findController(ControllerId::ProjectTree))
        pTree->setEditMode(on);
    if (m_pScenes)
        m_pScenes->setSelected(on);
}

void MModel::toggleEditMode()
{
    setEditMode(!qmlProperty(QStringLiteral("editModeEnable")).toBool());
}

// ---------------------------------------------------------------- view

QSizeF MModel::controlAreaSize() const
{
    // A canvas of 800×600 and a QML area of 700×650 give 700×600. An empty canvas size yields the
    // area's size, and an area without positive size leaves the canvas size alone.
    QSizeF canvas = m_pCanvas ? QSizeF(m_pCanvas->width(), m_pCanvas->height()) : QSizeF();
    if (const QQuickItem *pArea = qmlRootItem(); pArea && pArea->width() > 0 && pArea->height() > 0)
        canvas = canvas.isEmpty() ? pArea->size() : canvas.boundedTo(pArea->size());
    return canvas;
}

void MModel::sizeCanvasItem()
{
    const QQuickItem *pArea = qmlRootItem();
    // The QML root's parent item takes the canvas size.
    if (m_pCanvas && pArea && pArea->parentItem())
        pArea->parentItem()->setSize(QSizeF(m_pCanvas->width(), m_pCanvas->height()));
}

bool MModel::updateCanvasSize()
{
    if (!m_pQmlInterface)
        return false;
    double height = qmlProperty(QStringLiteral("maxControlHeight")).toDouble();
    // Only a panel's own "bounds" gives its height; the controls placed on a
    // panel without one must not change the scale they were placed at.
    if (const WWidget *pBounds = m_pScenes ? m_pScenes->panelBoundsWidget() : nullptr) {
        const QRectF bounds = pBounds->geometry();
        if (bounds.height() > 0.0)
            height = (2.0 * bounds.y() + bounds.height()) / m_viewScale;
    }
    if (const QQuickItem *pItem = qmlRootItem()) {
        m_canvasItemHeight = float(pItem->height());
        m_canvasItemWidth = float(pItem->width());
    }
    // The negated tests also refuse NaN. On false, m_viewScale keeps its old value.
    if (!(m_canvasItemHeight > 0.0f) || !(height > 0.0))
        return false;
    m_viewScale = float(m_canvasItemHeight / height);
    setQmlProperty(QStringLiteral("viewScale"), m_viewScale);
    return true;
}

bool MModel::updateCanvasScale()
{
    // updateCanvasSize runs as part of the guard, so m_viewScale is current before the delegate
    // receives it.
    if (!m_pRootNode || !m_pQmlInterface || !updateCanvasSize())
        return false;
    if (m_pDelegate) {
        m_pDelegate->setAspect(m_pCanvas ? m_pCanvas->aspect() : CCanvas::DefaultAspect);
        m_pDelegate->setScale(m_viewScale);
    }
    if (!m_pScenes)
        return false;
    const bool multiply = m_pCanvas && m_pCanvas->isMultiplyScaleFactor();
    float length = m_canvasItemHeight;
    if (const QScreen *pScreen = QGuiApplication::primaryScreen()) {
        const QRect screen = pScreen->geometry();
        const int width = screen.right() - screen.left() + 1;
        const int height = screen.bottom() - screen.top() + 1;
        // On a screen at least twice as high as wide, such as 1080×2400, the canvas width replaces
        // its height as the length controls are scaled by.
        if (width > 0 && double(height) / width >= 2.0)
            length = m_canvasItemWidth;
    }
    m_pScenes->setScale(1.0f, length, multiply);
    // A scale of 1.5 gives a text size of 18; the int cast truncates.
    setQmlProperty(QStringLiteral("textSize"), int(12.0f * m_viewScale));
    setQmlProperty(QStringLiteral("pixelScale"), m_viewScale);
    return true;
}

QList<CComposite *> MModel::panelsOffCentre() const
{
    if (!m_pCanvas)
        return {};
    // Nothing is off centre unless horizontal centring is set or the current panel's name contains
    // "DizoZU"; then every panel in every scene is measured.
    if (!m_pCanvas->isHorizCenter()
        && !(m_pCurrentPanel && m_pCurrentPanel->name().contains(QLatin1String("DizoZU"))))
        return {};
    const QQuickItem *pItem = qmlRootItem();
    if (!pItem)
        return {};
    const float width = float(pItem->width());
    QList<CComposite *> found;
    for (CComposite *pPanel : panels()) {
        if (pPanel->centringOffset(width) != 0.0)
            found.append(pPanel);
    }
    return found;
}

int MModel::centerControls()
{
    const QList<CComposite *> offCentre = panelsOffCentre();
    const QQuickItem *pItem = qmlRootItem();
    if (offCentre.isEmpty() || !pItem)
        return 0;
    for (CComposite *pPanel : offCentre)
        pPanel->centerHorizontally(QStringLiteral("Controls"), float(pItem->width()));
    // Returns how many panels were moved, which is 0 when there is no QML root item.
    return int(offCentre.size());
}

void MModel::updateHeader()
{
    if (!m_pQmlInterface)
        return;
    // The scene menu gets the tree only when its root's type is "Scenes"; otherwise it gets null.
    const bool scenes = m_pScenes && m_pScenes->type() == QLatin1String("Scenes");
    m_pQmlInterface->loadSceneMenu(scenes ? m_pScenes.get() : nullptr);
}

void MModel::updatePageCount()
{
    // m_pCurrentPanel is reset from the scene tree on every call. When it comes back null, the QML
    // page properties keep their old values.
    m_pCurrentPanel = currentChildIn(QStringLiteral("Panels"));
    const CComposite *pScene = m_pCurrentPanel ? m_pCurrentPanel->parentComposite() : nullptr;
    if (!pScene)
        return;
    setQmlProperty(QStringLiteral("pageCount"), pScene->childCount());
    setQmlProperty(QStringLiteral("pageIndex"), pScene->currentIndex());
}

void MModel::updateSceneTitle()
{
    const CControl *pScene = currentChildIn(QStringLiteral("Scenes"));
    setQmlProperty(QStringLiteral("sceneTitle"), pScene ? pScene->name() : QString());
}

void MModel::updateHeaderTitle()
{
    if (m_pProject)
        setQmlProperty(QStringLiteral("headerTitle"), m_pProject->facilityName());
}

void MModel::updateToolBar()
{
    updateCanvasScale();
    emit reloadCanvas();
}

void MModel::onExtraRefreshTimerTimeout()
{
    refreshView(true);
}

int MModel::refreshView(bool centre)
{
    updateCanvasScale();
    // Centring runs only on request, and the count of centred panels is returned.
    const int centred = centre ? centerControls() : 0;
    updateHeader();
    updatePageCount();
    updateSceneTitle();
    updateHeaderTitle();
    return centred;
}

void MModel::setViewScale(float scale)
{
    // A scale that UNumbers::isPositive rejects is ignored, and the old scale stays.
    if (UNumbers::isPositive(scale))
        m_viewScale = scale;
}
