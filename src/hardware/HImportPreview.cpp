#include "hardware/HImportPreview.h"

#include "hardware/HComposite.h"
#include "hardware/HRCRoom.h"
#include "hardware/HRoot.h"

#include <functional>

namespace {

void forEachBelow(const HNode *pNode, const std::function<void(HNode *)> &visit)
{
    const auto *pComposite = qobject_cast<const HComposite *>(pNode);
    if (!pComposite)
        return;
    for (HNode *pChild : pComposite->children()) {
        if (!pChild)
            continue;
        visit(pChild);
        forEachBelow(pChild, visit);
    }
}

} // namespace

QSet<const HNode *> HImportPreview::lostNodes(HComposite *pRoot, const XRecordedDocument &document,
                                             XVMPQuery *pQuery)
{
    QSet<const HNode *> lost;
    HRoot next;
    if (!pRoot || !HComposite::importDesign(&next, document, pQuery, false, nullptr))
        return lost;
    QList<HNode *> marked;
    forEachBelow(pRoot, [&marked](HNode *pNode) {
        if (pNode->hasFlags(HNode::FlagSeen))
            marked << pNode;
        pNode->clearFlags(HNode::FlagSeen);
    });
    Twins twins;
    matchChildren(&next, pRoot, twins);
    forEachBelow(pRoot, [](HNode *pNode) { pNode->clearFlags(HNode::FlagSeen); });
    for (HNode *pNode : std::as_const(marked))
        pNode->setFlags(HNode::FlagSeen);
    for (const HNode *pChild : pRoot->children())
        collectLost(pChild, twins, false, lost);
    return lost;
}

// Every child of pNew first, then the children of the pairs: the processors
// are all matched against the root before any block against its processor.
void HImportPreview::matchChildren(const HComposite *pNew, HComposite *pOld, Twins &twins)
{
    QList<std::pair<const HComposite *, HComposite *>> pairs;
    for (const HNode *pNewChild : pNew->children()) {
        HNode *pExisting = pNewChild ? counterpart(pNewChild, pOld, twins) : nullptr;
        if (!pExisting)
            continue;
        pExisting->setFlags(HNode::FlagSeen);
        twins.insert(pExisting, pNewChild);
        const auto *pNewComposite = qobject_cast<const HComposite *>(pNewChild);
        auto *pOldComposite = qobject_cast<HComposite *>(pExisting);
        if (pNewComposite && pOldComposite)
            pairs.append({pNewComposite, pOldComposite});
    }
    for (const auto &pair : std::as_const(pairs))
        matchChildren(pair.first, pair.second, twins);
}

HNode *HImportPreview::counterpart(const HNode *pNew, HComposite *pOld, const Twins &twins)
{
    if (!qobject_cast<const HRCRoom *>(pNew))
        return pNew->findCounterpart(pOld, true);
    // A room stays when its group makes a room of its number again.
    for (HNode *pOldChild : pOld->children()) {
        if (qobject_cast<HRCRoom *>(pOldChild) && !twins.contains(pOldChild)
            && pOldChild->idText() == pNew->idText())
            return pOldChild;
    }
    return nullptr;
}

// Gone: a node the new design does not hold again, what it holds, and a
// node the design holds only as removable when no control selects it (the
// purge after the import).
void HImportPreview::collectLost(const HNode *pNode, const Twins &twins, bool lostAbove, QSet<const HNode *> &lost)
{
    if (!pNode)
        return;
    const HNode *pTwin = twins.value(pNode);
    const bool gone = lostAbove || !pTwin
                      || (pTwin->hasFlags(HNode::FlagRemovable) && !pNode->hasFlags(HNode::FlagSelected));
    if (gone)
        lost.insert(pNode);
    if (const auto *pComposite = qobject_cast<const HComposite *>(pNode)) {
        for (const HNode *pChild : pComposite->children())
            collectLost(pChild, twins, gone, lost);
    }
}
