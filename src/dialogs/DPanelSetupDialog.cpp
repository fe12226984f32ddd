/*
 * Edits the model's tree of collections (the Scene kind) and the panels in them, and the site name
 * shown in the header edit. prepare rebuilds the tree view from the model and connects the tree
 * and the buttons. A click or hover makes an element current, and updateButtons then enables the
 * buttons that fit its kind and shows that collection or panel on the canvas. Adding, deleting,
 * moving and renaming go straight into the model and set m_bStructureChanged. pass then writes the
 * site name and refreshes the view with centring, while fail refreshes only after a structural
 * change. Without a model, the tree stays empty and most actions return at once.
 */
#include "dialogs/DPanelSetupDialog.h"

#include "dialogs/DMessageBox.h"
#include "dialogs/DTemplateDialog.h"
#include "dialogs/DTitleDialog.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "model/MProject.h"
#include "ui_DPanelSetupDialog.h"

#include <QLineEdit>
#include <QStandardItemModel>

namespace {

// Where the panel tree keeps each item's element.
constexpr int ElementRole = Qt::UserRole + 1;

// These are compared with kind() to choose the buttons; other non-empty kinds leave every button
// off, and an empty kind allows only a sibling collection.
const QString SceneKind = QStringLiteral("Scene");
const QString PanelKind = QStringLiteral("Panel");
// No item chosen yet: every button is off.
const QString InitKind = QStringLiteral("Init");

// A collection left without panels gets this one when the user picks none.
const QString FallbackTemplate = QStringLiteral("Blank Panel.tpl");

// Whether the element is the composite or lies below it (by address only:
// the element may be gone).
bool isWithin(const CComposite *pComposite, const CControl *pElement)
{
    // A missing composite or element is never within. The descent continues only through children
    // that are composites, since qobject_cast gives null for any other control.
    if (!pComposite || !pElement)
        return false;
    if (pComposite == pElement)
        return true;
    for (const CControl *pChild : pComposite->children()) {
        if (pChild == pElement || isWithin(qobject_cast<const CComposite *>(pChild), pElement))
            return true;
    }
    return false;
}

int childCountOf(const CComposite *pComposite)
{
    // A missing composite counts as one without children, so the room checks in updateButtons read
    // it as having space.
    return pComposite ? pComposite->childCount() : 0;
}

} // namespace

DPanelSetupDialog::DPanelSetupDialog(QWidget *parent)
    : DModalDialog(parent)
    , m_pUi(new Ui_DPanelSetupDialog)
    , m_pItemModel(new QStandardItemModel(this))
    , m_sTemplateFolder(DTemplateDialog::templatesFolder())
{
    m_pUi->setupUi(this);
    // This runs again after setupUi, because setupUi runs after the base constructor had already
    // cleared the hint.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

DPanelSetupDialog::~DPanelSetupDialog()
{
    delete m_pUi;
}

void DPanelSetupDialog::prepare()
{
    // When there is no model, refreshTree returns before touching the buttons, so the next line
    // still turns them all off.
    refreshTree(nullptr);
    updateButtons(InitKind);

    QTreeView *pTree = m_pUi->m_pTreeView;
    // runModal calls prepare on every run, and UniqueConnection keeps a second run from connecting
    // each slot twice.
    connect(this, &QDialog::accepted, this, &DPanelSetupDialog::pass, Qt::UniqueConnection);
    connect(this, &QDialog::rejected, this, &DPanelSetupDialog::fail, Qt::UniqueConnection);
    connect(pTree, &QTreeView::clicked, this, &DPanelSetupDialog::treeClicked, Qt::UniqueConnection);
    connect(pTree, &QTreeView::doubleClicked, this, &DPanelSetupDialog::treeDoubleClicked, Qt::UniqueConnection);
    connect(pTree, &QTreeView::expanded, this, &DPanelSetupDialog::treeExpanded, Qt::UniqueConnection);
    connect(pTree, &QTreeView::collapsed, this, &DPanelSetupDialog::treeCollapsed, Qt::UniqueConnection);
    // The view sends entered only while mouse tracking is on; hovering then changes the current
    // element just as a click does.
    connect(pTree, &QTreeView::entered, this, &DPanelSetupDialog::treeEntered, Qt::UniqueConnection);
    connect(m_pUi->m_pAddScene, &QPushButton::clicked, this, &DPanelSetupDialog::addScene, Qt::UniqueConnection);
    connect(m_pUi->m_pDeleteScene, &QPushButton::clicked, this, &DPanelSetupDialog::deleteScene,
            Qt::UniqueConnection);
    connect(m_pUi->m_pAddPanel, &QPushButton::clicked, this, &DPanelSetupDialog::addPanel, Qt::UniqueConnection);
    connect(m_pUi->m_pDeletePanel, &QPushButton::clicked, this, &DPanelSetupDialog::deletePanel,
            Qt::UniqueConnection);
    connect(m_pUi->m_pMoveUp, &QPushButton::clicked, this, &DPanelSetupDialog::moveUp, Qt::UniqueConnection);
    connect(m_pUi->m_pMoveDown, &QPushButton::clicked, this, &DPanelSetupDialog::moveDown, Qt::UniqueConnection);
    connect(m_pUi->m_pEditTitle, &QPushButton::clicked, this, &DPanelSetupDialog::editTitle, Qt::UniqueConnection);

    setWindowTitle(QStringLiteral("Layout"));
    loadHeader();
    // This resets the status so that a dialog run again starts undecided, whatever the last run
    // decided.
    setStatus(StatusUndecided);
}

// ---------------------------------------------------------------- OK and Cancel

// The structural edits are already in the document; only the site name
// waits. OK alone centres the panels, when the canvas asks for it.
void DPanelSetupDialog::pass()
{
    if (m_pModel) {
        if (MProject *pProject = m_pModel->project())
            pProject->setFacilityName(m_pUi->m_pHeaderEdit->text());
        // Only OK asks refreshView to centre; its result is kept in m_nCentred.
        m_nCentred = m_pModel->refreshView(true);
    }
    setStatus(StatusPassed);
}

// Cancel keeps the structural edits and moves no control.
void DPanelSetupDialog::fail()
{
    if (m_pModel && m_bStructureChanged)
        m_pModel->refreshView(false);
    setStatus(StatusFailed);
}

void DPanelSetupDialog::loadHeader()
{
    const MProject *pProject = m_pModel ? m_pModel->project() : nullptr;
    if (pProject)
        m_pUi->m_pHeaderEdit->setText(pProject->facilityName());
    QLineEdit *pEdit = m_pUi->m_pHeaderEdit;
    pEdit->setFocus(Qt::OtherFocusReason);
    // Selected from its end back to its start: typing still replaces the
    // name, and a name longer than the box is read from its beginning.
    pEdit->setSelection(pEdit->text().size(), -pEdit->text().size());
}

// ---------------------------------------------------------------- tree

void DPanelSetupDialog::refreshTree(CControl *pCurrent)
{
    if (!m_pModel)
        return;
    QTreeView *pTree = m_pUi->m_pTreeView;
    // The view is reset and the item model cleared before the rebuild, so no index from the old
    // tree survives it; the model is then set on the view again.
    pTree->reset();
    m_pItemModel->clear();
    pTree->setModel(m_pItemModel);
    m_pModel->buildPanelTree(m_pItemModel->invisibleRootItem(), pTree);
    m_pCurrent = pCurrent;
    if (!pCurrent) {
        updateButtons(InitKind);
        return;
    }
    // Only a composite has a tree index to select; any other element only sets the buttons for its
    // kind.
    if (const auto *pComposite = qobject_cast<const CComposite *>(pCurrent))
        pTree->setCurrentIndex(pComposite->treeIndex());
    updateButtons(pCurrent->kind());
}

// The item holds the element's address: it is taken only while the element
// is still part of the document.
CControl *DPanelSetupDialog::controlAt(const QModelIndex &index) const
{
    // An invalid index, or one from another model, gives no element.
    if (!m_pModel || !index.isValid() || index.model() != m_pItemModel)
        return nullptr;
    const QStandardItem *pItem = m_pItemModel->itemFromIndex(index);
    if (!pItem)
        return nullptr;
    // The item stores the element's address as an integer. isWithin only compares that address
    // with the elements now in the document, so a deleted element is never followed.
    auto *pControl = reinterpret_cast<CControl *>(quintptr(pItem->data(ElementRole).toULongLong()));
    return isWithin(m_pModel->scenes(), pControl) ? pControl : nullptr;
}

void DPanelSetupDialog::makeCurrent(const QModelIndex &index)
{
    m_pCurrent = controlAt(index);
    // With no element found, InitKind turns every button off.
    updateButtons(m_pCurrent ? m_pCurrent->kind() : InitKind);
}

void DPanelSetupDialog::treeClicked(const QModelIndex &index)
{
    makeCurrent(index);
}

void DPanelSetupDialog::treeEntered(const QModelIndex &index)
{
    makeCurrent(index);
}

void DPanelSetupDialog::treeDoubleClicked(const QModelIndex &index)
{
    makeCurrent(index);
    if (m_pCurrent)
        editTitleOfKind(m_pCurrent->kind());
}

void DPanelSetupDialog::treeExpanded(const QModelIndex &index)
{
    // The composite records its own open or closed state, taken from the view.
    if (auto *pComposite = qobject_cast<CComposite *>(controlAt(index)))
        pComposite->setExpanded(true);
}

void DPanelSetupDialog::treeCollapsed(const QModelIndex &index)
{
    if (auto *pComposite = qobject_cast<CComposite *>(controlAt(index)))
        pComposite->setExpanded(false);
}

// ---------------------------------------------------------------- buttons

void DPanelSetupDialog::updateButtons(const QString &kind)
{
    bool addScene = false;
    bool deleteScene = false;
    bool addPanel = false;
    bool deletePanel = false;
    bool arrange = false;
    // The parent decides whether a sibling fits, while the element itself decides whether a child
    // fits.
    const CComposite *pParent = m_pCurrent ? m_pCurrent->parentComposite() : nullptr;
    if (kind == SceneKind) {
        // Example: a collection whose root already holds MaxChildren collections gets no new
        // sibling, but it may still take panels while its own count is below MaxChildren.
        addScene = childCountOf(pParent) < MaxChildren;
        deleteScene = true;
        addPanel = childCountOf(qobject_cast<const CComposite *>(m_pCurrent.data())) < MaxChildren;
        arrange = true;
    } else if (kind == PanelKind) {
        addPanel = childCountOf(pParent) < MaxChildren;
        deletePanel = true;
        arrange = true;
    } else if (kind.isEmpty()) {
        addScene = canAddSibling();
    }
    m_pUi->m_pAddScene->setEnabled(addScene);
    m_pUi->m_pDeleteScene->setEnabled(deleteScene);
    m_pUi->m_pAddPanel->setEnabled(addPanel);
    m_pUi->m_pDeletePanel->setEnabled(deletePanel);
    m_pUi->m_pMoveUp->setEnabled(arrange);
    m_pUi->m_pMoveDown->setEnabled(arrange);
    m_pUi->m_pEditTitle->setEnabled(arrange);
    // Because of this step, choosing an item in the tree also moves the canvas to that collection
    // or panel.
    if (kind == SceneKind)
        showCurrentScene();
    else if (kind == PanelKind)
        showCurrentPanel();
}

bool DPanelSetupDialog::canAddSibling() const
{
    const CComposite *pParent = m_pCurrent ? m_pCurrent->parentComposite() : nullptr;
    return pParent && pParent->childCount() < MaxChildren;
}

void DPanelSetupDialog::showCurrentScene()
{
    if (m_pModel && m_pCurrent)
        m_pModel->selectScene(m_pCurrent->name());
}

void DPanelSetupDialog::showCurrentPanel()
{
    const CComposite *pScene = m_pCurrent ? m_pCurrent->parentComposite() : nullptr;
    if (!m_pModel || !pScene)
        return;
    m_pModel->selectScene(pScene->name());
    m_pModel->setCurrentPanel(m_pCurrent);
}

// ---------------------------------------------------------------- collections

void DPanelSetupDialog::addScene()
{
    if (!m_pModel || childCountOf(m_pModel->scenes()) >= MaxChildren)
        return;
    // The collection on show is noted first, so the canvas can go back to it if the new one stays
    // empty.
    CControl *pShown = m_pModel->currentChildIn(QStringLiteral("Scenes"));
    auto *pScene = qobject_cast<CComposite *>(m_pModel->newCollection());
    if (!pScene)
        return;
    m_bStructureChanged = true;
    refreshTree(pScene);
    m_pModel->selectScene(pScene->name());
    // A collection without a panel shows nothing, takes no drop and would be
    // saved empty: it gets its first panel at once, whichever way the
    // dialog ends.
    addFirstPanel(pScene);
    // The empty collection is rolled back only when there was one to go back to; otherwise it
    // stays in the document without a panel.
    if (pScene->childCount() == 0 && pShown) {
        // Not even the blank template could be read: back to what was shown.
        m_pModel->removeFromPanelTree(pScene);
        m_pModel->selectScene(pShown->name());
        refreshTree(nullptr);
    }
    m_pModel->refreshView(false);
}

// The canvas leaves the collection before it goes, so the model never shows
// a deleted panel.
void DPanelSetupDialog::deleteScene()
{
    if (!m_pModel || !m_pCurrent || m_pCurrent->kind() != SceneKind)
        return;
    CControl *pScene = m_pCurrent;
    const CComposite *pRoot = pScene->parentComposite();
    if (!pRoot)
        return;
    const int index = pRoot->indexOf(pScene);
    // The neighbour comes before the deleted collection where one exists. Example: deleting index
    // 0 picks index 1, and deleting index 3 picks index 2.
    auto *pNext = qobject_cast<CComposite *>(index > 0 ? pRoot->childAt(index - 1) : pRoot->childAt(index + 1));
    if (pNext)
        m_pModel->selectScene(pNext->name());
    m_pModel->removeFromPanelTree(pScene);
    m_bStructureChanged = true;
    m_pCurrent = nullptr;
    // With no neighbour, this was the last collection: addScene builds a replacement, and the tree
    // is then rebuilt with nothing current.
    if (!pNext) {
        addScene();
        refreshTree(nullptr);
        return;
    }
    // The neighbour's current panel becomes current; when it has none, the collection itself does.
    CControl *pPanel = pNext->childAt(pNext->currentIndex());
    refreshTree(pPanel ? pPanel : pNext);
}

// ---------------------------------------------------------------- panels

CComposite *DPanelSetupDialog::targetCollection() const
{
    if (!m_pCurrent)
        return nullptr;
    // A panel adds to its own collection. Any other current element is the target only if it is a
    // composite.
    if (m_pCurrent->kind() == PanelKind)
        return m_pCurrent->parentComposite();
    return qobject_cast<CComposite *>(m_pCurrent.data());
}

QString DPanelSetupDialog::chooseTemplate()
{
    DTemplateDialog dialog;
    dialog.setFolder(m_sTemplateFolder);
    dialog.setExtension(DTemplateDialog::templateExtension());
    // The path is read back through folder() after OK; a cancelled dialog gives an empty string,
    // which callers treat as no choice.
    return dialog.runModal() ? dialog.folder() : QString();
}

void DPanelSetupDialog::addPanel()
{
    if (!m_pCurrent || !m_pModel)
        return;
    CComposite *pCollection = targetCollection();
    if (!pCollection || childCountOf(pCollection) >= MaxChildren)
        return;
    const QString path = chooseTemplate();
    if (!path.isEmpty())
        addPanelFromFile(path, pCollection);
}

void DPanelSetupDialog::addFirstPanel(CControl *pCollection)
{
    if (!pCollection)
        return;
    QString path = chooseTemplate();
    // When the user picks nothing, the blank template in the templates folder is used, so a new
    // collection still gets a panel if that file can be read.
    if (path.isEmpty())
        path = m_sTemplateFolder + FallbackTemplate;
    addPanelFromFile(path, pCollection);
}

// Named after the template; a second panel from it gets 1, then 2, ...
void DPanelSetupDialog::addPanelFromFile(const QString &path, CControl *pCollection)
{
    if (path.isEmpty() || !m_pModel)
        return;
    int moved = 0;
    int resized = 0;
    // The model reports through moved and resized how many controls it had to fit; the user is
    // told only when at least one moved.
    CComposite *pPanel = m_pModel->addPanelFromTemplate(path, pCollection, &moved, &resized);
    if (!pPanel) {
        // On failure the tree is rebuilt with nothing current, so no stale item stays selected.
        refreshTree(nullptr);
        return;
    }
    m_bStructureChanged = true;
    m_pModel->setCurrentPanel(pPanel);
    m_pModel->refreshView(false);
    refreshTree(pPanel);
    if (moved > 0)
        DMessageBox::plain(this, tr("Layout"), MModel::templateFittedText(moved, resized));
}

// The canvas moves to the next panel before this one goes, so the model never
// shows a deleted panel; with none left it shows none.
void DPanelSetupDialog::deletePanel()
{
    if (!m_pModel || !m_pCurrent || m_pCurrent->kind() != PanelKind)
        return;
    CControl *pPanel = m_pCurrent;
    CComposite *pScene = pPanel->parentComposite();
    if (!pScene)
        return;
    const int index = pScene->indexOf(pPanel);
    CControl *pNext = index > 0 ? pScene->childAt(index - 1) : pScene->childAt(index + 1);
    // The panel counts as shown when it is either the model's current panel or the child the
    // Panels view shows now.
    const bool shown = m_pModel->currentPanel() == pPanel
                       || m_pModel->currentChildIn(QStringLiteral("Panels")) == pPanel;
    if (pNext && shown)
        m_pModel->setCurrentPanel(pNext);
    m_pModel->removeFromPanelTree(pPanel);
    m_bStructureChanged = true;
    m_pModel->refreshView(false);
    m_pModel->checkEmptyCanvas();
    refreshTree(pNext ? pNext : pScene);
    // A collection whose last panel went gets a new first panel, as addScene gives one; the
    // collection is made current so this adds to it.
    if (pScene->childCount() == 0) {
        m_pCurrent = pScene;
        addFirstPanel(pScene);
    }
}

// ---------------------------------------------------------------- order and titles

void DPanelSetupDialog::moveCurrent(int offset)
{
    CComposite *pParent = m_pCurrent ? m_pCurrent->parentComposite() : nullptr;
    // When moveChild refuses the move, nothing is marked as changed and the tree stays as it is.
    if (!pParent || !pParent->moveChild(m_pCurrent, offset))
        return;
    m_bStructureChanged = true;
    if (m_pModel)
        m_pModel->refreshView(false);
    refreshTree(m_pCurrent);
}

void DPanelSetupDialog::moveUp()
{
    moveCurrent(-1);
}

void DPanelSetupDialog::moveDown()
{
    moveCurrent(1);
}

void DPanelSetupDialog::editTitle()
{
    if (m_pCurrent)
        editTitleOfKind(m_pCurrent->kind());
}

void DPanelSetupDialog::editTitleOfKind(const QString &kind)
{
    if (kind == SceneKind)
        renameScene();
    else if (kind == PanelKind)
        renamePanel();
}

void DPanelSetupDialog::renameScene()
{
    rename(false);
}

void DPanelSetupDialog::renamePanel()
{
    rename(true);
}

// Links into the item follow its new name. A refused title comes back as the
// old name and changes nothing.
void DPanelSetupDialog::rename(bool panel)
{
    if (!m_pCurrent)
        return;
    DTitleDialog dialog(this, m_pCurrent);
    dialog.setTitle(m_pCurrent->name());
    const bool accepted = dialog.runModal();
    // This is checked again after the nested run, because m_pCurrent may have become null while
    // the title dialog was open.
    if (!m_pCurrent)
        return;
    const QString title = dialog.title();
    // Renaming only happens on OK with a new, non-empty title; otherwise only the tree is rebuilt.
    if (accepted && !title.isEmpty() && title != m_pCurrent->name()) {
        // The paths before and after the rename let the model rewrite every link that starts with
        // the old path.
        const QString oldPath = pathOf(m_pCurrent);
        auto *pComposite = qobject_cast<CComposite *>(m_pCurrent.data());
        // A composite renamed as a panel gets its title set; anything else has its name set.
        if (panel && pComposite)
            pComposite->setTitle(title);
        else
            m_pCurrent->setName(title);
        const QString newPath = pathOf(m_pCurrent);
        if (m_pModel)
            m_pModel->replaceLinkPrefix(oldPath, newPath);
        m_bStructureChanged = true;
    }
    refreshTree(m_pCurrent);
}

QString DPanelSetupDialog::pathOf(CControl *pControl) const
{
    // The path is computed by the element's root, which is assumed to exist for any element given
    // here.
    return pControl ? pControl->root()->path(pControl) : QString();
}
