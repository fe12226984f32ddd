/*
 * A node holding an ordered list of children that it owns and deletes when it goes; most tree
 * operations (search, collection, checks, flags, writing, model building) walk that list in order
 * and skip null entries. Searches return the first hit depth-first; removals let each child report
 * whether it deleted itself and only then drop it from the list. Static helpers read a design
 * file, check it whole and replay it into a root, and add project-tree rows that lead back to a
 * node.
 */
#include "hardware/HComposite.h"

#include "dialogs/DMessageBox.h"

#include "hardware/HDeviceModels.h"
#include "utility/LogCategories.h"
#include "utility/TreeItem.h"

#include "xml/XRecordedDocument.h"
#include "xml/XVMPCheck.h"
#include "xml/XVMPHandler.h"
#include "xml/XVMPQuery.h"

#include <QDebug>
#include <QStandardItemModel>

namespace {

// Depth of the collect calls under way: only the outermost one empties the
// list, so that a collection through nested composites keeps every hit.
int g_nCollectDepth = 0;

// Each collect or collectByCategory holds one for its duration, and the destructor lowers the
// depth even on an early return. A root collect raises the depth from 0 to 1 and clears the list;
// a child composite's collect goes from 1 to 2 and only appends.
struct CollectScope
{
    explicit CollectScope(QList<HNode *> *pList)
    {
        if (g_nCollectDepth++ == 0)
            pList->clear();
    }
    ~CollectScope() { --g_nCollectDepth; }
    CollectScope(const CollectScope &) = delete;
    CollectScope &operator=(const CollectScope &) = delete;
};

} // namespace

HComposite::HComposite() = default;

HComposite::~HComposite()
{
    // The list is emptied before the children are deleted, so anything reached while they are
    // destroyed finds no children here.
    const QList<HNode *> children = m_children;
    m_children.clear();
    qDeleteAll(children);
}

template<typename Find>
HNode *HComposite::findInChildren(Find find) const
{
    for (HNode *pChild : m_children) {
        if (!pChild)
            continue;
        if (HNode *pFound = find(pChild))
            return pFound;
    }
    return nullptr;
}

// Takes out every child for which remove() reports that it deleted itself.
template<typename Remove>
void HComposite::removeChildrenWhere(Remove remove)
{
    // i advances only when the child stays, since removeAt shifts the next child into i: removing
    // B from [A,B,C] leaves C at index 1 to be tested next. The list only forgets the child;
    // remove() must have deleted it.
    for (int i = 0; i < m_children.size();) {
        HNode *pChild = m_children.at(i);
        if (pChild && remove(pChild))
            m_children.removeAt(i);
        else
            ++i;
    }
}

bool HComposite::writeXml(XmlWriter *pWriter, QStringList &writtenAddresses)
{
    // The children share writtenAddresses, so each address is written once; the result is true
    // whatever they return.
    for (HNode *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->writeXml(pWriter, writtenAddresses);
    }
    return true;
}

HNode *HComposite::findByCategory(const QString &category)
{
    return findInChildren([&](HNode *pChild) { return pChild->findByCategory(category); });
}

HNode *HComposite::findById(int id)
{
    return findInChildren([&](HNode *pChild) { return pChild->findById(id); });
}

HNode *HComposite::findByCategoryAndId(const QString &category, int id)
{
    return findInChildren([&](HNode *pChild) { return pChild->findByCategoryAndId(category, id); });
}

HNode *HComposite::findByAttribute(const QString &key, const QString &value)
{
    return findInChildren([&](HNode *pChild) { return pChild->findByAttribute(key, value); });
}

HNode *HComposite::findByCategoryAndAttribute(const QString &category, const QString &key,
                                              const QString &value)
{
    return findInChildren([&](HNode *pChild) {
        return pChild->findByCategoryAndAttribute(category, key, value);
    });
}

bool HComposite::removeChild(HNode *pNode)
{
    if (!pNode)
        return false;
    // Only the first occurrence is taken out, and the node is not deleted.
    return m_children.removeOne(pNode);
}

bool HComposite::purgeRemovable()
{
    // Children are purged first, so a composite whose children all went is judged empty below.
    removeChildrenWhere([](HNode *pChild) { return pChild->purgeRemovable(); });
    // An emptied composite goes too, unless it is selected itself (a control
    // is bound to it) or it is the root.
    if (!m_children.isEmpty() || hasFlags(FlagSelected))
        return false;
    // The root is never destroyed here, yet reports true when emptied.
    if (m_pParent)
        destroySelf();
    return true;
}

void HComposite::uncheck()
{
    for (HNode *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->uncheck();
    }
    HNode::uncheck();
}

bool HComposite::removeIfChecked(bool state)
{
    // Children first; then this node is judged by HNode's own rule.
    removeChildrenWhere([state](HNode *pChild) { return pChild->removeIfChecked(state); });
    return HNode::removeIfChecked(state);
}

bool HComposite::isChecked() const
{
    // Checked if selected itself or if any descendant is checked.
    if (hasFlags(FlagSelected))
        return true;
    for (HNode *pChild : m_children) {
        if (pChild && pChild->isChecked())
            return true;
    }
    return false;
}

void HComposite::clearReloadFlag(bool keepOwn)
{
    // keepOwn spares only this node's seen flag; every descendant has its flag cleared.
    if (!keepOwn)
        clearFlags(FlagSeen);
    for (HNode *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->clearReloadFlag(false);
    }
}

bool HComposite::collectByCategory(const QString &category, QList<HNode *> *pList)
{
    if (!pList)
        return false;
    CollectScope scope(pList);
    for (HNode *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->collectByCategory(category, pList);
    }
    // The result tells whether the list holds anything, which in a nested call includes hits found
    // earlier elsewhere.
    return !pList->isEmpty();
}

void HComposite::sortById(QList<HNode *> *pList)
{
    if (!pList)
        return;
    // Straight insertion: equal keys keep their order.
    for (int i = 1; i < pList->size(); ++i) {
        HNode *pNode = pList->at(i);
        int j = i - 1;
        // Only strictly greater keys move right: keys [3,1,2] become [1,2,3], and with [2a,1,2b]
        // the result is [1,2a,2b].
        while (j >= 0 && pList->at(j)->sortKey() > pNode->sortKey()) {
            (*pList)[j + 1] = pList->at(j);
            --j;
        }
        (*pList)[j + 1] = pNode;
    }
}

bool HComposite::collect(const QString &key, QList<HNode *> *pList)
{
    if (!pList)
        return false;
    CollectScope scope(pList);
    for (HNode *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->collect(key, pList);
    }
    return !pList->isEmpty();
}

void HComposite::connectStatus(QObject *pReceiver)
{
    for (HNode *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->connectStatus(pReceiver);
    }
}

void HComposite::clearInUse()
{
    for (HNode *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->clearInUse();
    }
    // Children first, then this node's own flag.
    clearFlags(FlagInUse);
}

bool HComposite::deleteIfNotPersistent()
{
    removeChildrenWhere([](HNode *pChild) { return pChild->deleteIfNotPersistent(); });
    // The root's children may be deleted, but the root itself stays and reports false.
    return m_pParent ? HNode::deleteIfNotPersistent() : false;
}

void HComposite::dumpNode()
{
    for (HNode *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->dumpNode();
    }
}

void HComposite::buildModel(QStandardItemModel *pModel)
{
    if (!pModel) {
        qCDebug(lcHardware) << "null pModel provided as arg";
        return;
    }
    // Flagged persistent before the children build their rows.
    setFlags(FlagPersistent);
    for (HNode *pChild : std::as_const(m_children)) {
        if (!pChild) {
            qCDebug(lcHardware) << "got null node";
        } else if (HDeviceModels::holdsAzrAmplifier(pChild->ampTitles())) {
            qCDebug(lcHardware).noquote() << pChild->label() + QStringLiteral(". Skipping add to tree.");
        } else {
            pChild->buildModel(pModel);
        }
    }
}

bool HComposite::addNode(HNode *pNode)
{
    if (!pNode)
        return false;
    if (m_sLabel == HDeviceModels::inputGroupLabel())
        qCDebug(lcHardware).noquote() << QStringLiteral("found the input group ") + m_sLabel;
    // A composite whose own amplifier titles pass holdsAzrAmplifier adopts no children; the node
    // is then not added.
    if (HDeviceModels::holdsAzrAmplifier(m_ampTitles)) {
        qCDebug(lcHardware).noquote() << m_sTitle + QStringLiteral(". Skipping add to tree.");
        return false;
    }
    // The child gets this composite as parent and its protocol before it joins the list.
    pNode->setParent(this);
    pNode->setProtocol(m_pProtocol);
    m_children.append(pNode);
    return true;
}

void HComposite::moveChildToBack(HNode *pNode)
{
    const qsizetype i = pNode ? m_children.indexOf(pNode) : -1;
    // With [A,B,C], moving A gives [B,C,A]; a node absent or already last moves nothing.
    if (i >= 0 && i != m_children.size() - 1)
        m_children.move(i, m_children.size() - 1);
}

HNode *HComposite::childAt(int i) const
{
    // Null for any index out of range.
    return (i >= 0 && i < m_children.size()) ? m_children.at(i) : nullptr;
}

void HComposite::importRooms(HNode *pProcessor, const QString &groupText)
{
    for (HNode *pChild : std::as_const(m_children)) {
        // The source processor is skipped so it is not asked to import its own rooms.
        if (pChild && pChild != pProcessor)
            pChild->importRooms(pProcessor, groupText);
    }
}

void HComposite::setProtocol(PProtocol *pProtocol)
{
    // Only the children receive the protocol; this composite's own is not changed here.
    for (HNode *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->setProtocol(pProtocol);
    }
}

QString HComposite::category() const
{
    return QStringLiteral("Composite");
}

void HComposite::removeUnmarked()
{
    for (int i = 0; i < m_children.size();) {
        HNode *pChild = m_children.at(i);
        if (!pChild) {
            ++i;
            continue;
        }
        // A composite child is pruned first, so one that is seen keeps only its seen descendants.
        // An unseen child leaves the list and destroys itself whole; null entries stay.
        if (auto *pComposite = qobject_cast<HComposite *>(pChild))
            pComposite->removeUnmarked();
        if (pChild->hasFlags(FlagSeen)) {
            ++i;
            continue;
        }
        m_children.removeAt(i);
        pChild->destroySelf();
    }
}

// The file is parsed and checked once, aside, keeping what the groups'
// amplifier titles need on the way; the tree takes it only when the whole
// file passed, from what was recorded.
bool HComposite::loadDesignFile(HNode *pRoot, const QString &path, bool reload, MProject *pProject)
{
    XRecordedDocument document;
    XVMPQuery query;
    // A missing root, or a file that fails reading or checking, stops before the tree is touched.
    if (!pRoot || !readDesignFile(path, &document, &query))
        return false;
    return importDesign(pRoot, document, &query, reload, pProject);
}

bool HComposite::readDesignFile(const QString &path, XRecordedDocument *pDocument, XVMPQuery *pQuery)
{
    QString refusal;
    if (XVMPCheck::read(path, pDocument, pQuery, &refusal))
        return true;
    // The refusal is shown to the user and nothing is loaded.
    DMessageBox::warning(nullptr, XVMPCheck::refusalTitle(), refusal);
    return false;
}

bool HComposite::importDesign(HNode *pRoot, const XRecordedDocument &document, XVMPQuery *pQuery, bool reload,
                              MProject *pProject)
{
    if (!pRoot)
        return false;
    // A fresh load first has the root drop what removeIfChecked(false) removes; a reload keeps the
    // tree as it is.
    if (!reload)
        pRoot->removeIfChecked(false);
    XVMPHandler handler;
    handler.setRoot(pRoot);
    handler.setProject(pProject);
    handler.setReload(reload);
    handler.setQuery(pQuery);
    // The handler is fed the recorded events; the result is whether the replay succeeded.
    return document.replay(&handler);
}

QStandardItem *HComposite::insertModelRow(HNode *pRoot, QStandardItemModel *pModel,
                                          QStandardItem *pParentItem, const QString &text)
{
    if (!pModel || !pParentItem)
        return nullptr;
    auto *pItem = new QStandardItem(text);
    pItem->setFlags(Qt::ItemFlags::fromInt(TreeItem::RowFlags));
    // The node address of pRoot is stored so the row leads back to that node; null comes back
    // without a model or parent item.
    pItem->setData(nodeAddress(pRoot), TreeItem::HandleRole);
    pParentItem->appendRow(pItem);
    return pItem;
}
