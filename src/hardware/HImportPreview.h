#pragma once

#include <QHash>
#include <QSet>

class HComposite;
class HNode;
class XRecordedDocument;
class XVMPQuery;

// What a re-import of a design would take out of the tree, found before the
// tree is touched: the new design is built into a tree of its own, and each
// of its nodes looks for its counterpart under the new parent's counterpart
// by the import's own rule, in the import's order. The tree is left as it
// was (the import's marks it uses are put back).
class HImportPreview
{
public:
    // The nodes below pRoot, their descendants included, that the re-import
    // of the design read into document, and the purge after it, would remove.
    static QSet<const HNode *> lostNodes(HComposite *pRoot, const XRecordedDocument &document, XVMPQuery *pQuery);

private:
    // Old node -> the new node it merges with.
    using Twins = QHash<const HNode *, const HNode *>;

    // Pairs each child of pNew with its counterpart among pOld's, marking
    // the counterpart seen as the import does; the kept composites pair
    // their children in turn.
    static void matchChildren(const HComposite *pNew, HComposite *pOld, Twins &twins);
    static HNode *counterpart(const HNode *pNew, HComposite *pOld, const Twins &twins);
    static void collectLost(const HNode *pNode, const Twins &twins, bool lostAbove, QSet<const HNode *> &lost);
};
