/*
 * Exercises the hardware node tree on a fixed nine-node fixture: one root, two fake processors, a
 * nested composite and six fake leaves whose ids repeat on purpose. Each slot builds a fresh Tree,
 * so no state carries over between cases. Lookups, collection, sorting, checking and flag clearing
 * are compared against the known layout. The removal cases go through verifyRemoval, which records
 * announcements at the root and guards every node before the removal runs. It then compares the
 * announcements, the deletions and the survivors, and its expected lists put children before their
 * parent, in tree order.
 */
#include "hardware/HComposite.h"
#include "hardware/HRoot.h"
#include "support/FakeNodes.h"
#include "support/TestMain.h"

#include <QPointer>
#include <QTest>

namespace {

// root
//   procA (Rack A)            id 1
//     b1  Blocks  "Gain 1"    id 11
//     b2  Blocks  "Gain 2"    id 5
//     group (composite)       id 20
//       r1  RCRooms "Room 1"  id 5
//       r2  RCRooms "Room 2"  id 22
//   procB (Rack B)            id 2
//     b3  Blocks  "Gain 3"    id 5
//     r3  RCRooms "Room 3"    id 23
struct Tree
{
    // The root lives inside Tree, while every other node is created with new and attached in the
    // constructor; the removal tests expect detached nodes to be deleted, which their QPointer
    // guards going null reveals.
    HRoot root;
    FakeProcessor *procA = new FakeProcessor(QStringLiteral("Rack A"));
    FakeProcessor *procB = new FakeProcessor(QStringLiteral("Rack B"));
    HComposite *group = new HComposite;
    FakeNode *b1 = new FakeNode(QStringLiteral("Blocks"), QStringLiteral("Gain 1"));
    FakeNode *b2 = new FakeNode(QStringLiteral("Blocks"), QStringLiteral("Gain 2"));
    FakeNode *b3 = new FakeNode(QStringLiteral("Blocks"), QStringLiteral("Gain 3"));
    FakeNode *r1 = new FakeNode(QStringLiteral("RCRooms"), QStringLiteral("Room 1"));
    FakeNode *r2 = new FakeNode(QStringLiteral("RCRooms"), QStringLiteral("Room 2"));
    FakeNode *r3 = new FakeNode(QStringLiteral("RCRooms"), QStringLiteral("Room 3"));

    Tree()
    {
        // The root also takes id 5, like b2, b3 and r1, so searchesDepthFirst can show that the
        // root is not matched against itself.
        root.setNodeId(5);
        procA->setNodeId(1);
        procB->setNodeId(2);
        group->setNodeId(20);
        group->setLabel(QStringLiteral("Group"));
        b1->setNodeId(11);
        b2->setNodeId(5);
        b3->setNodeId(5);
        r1->setNodeId(5);
        r2->setNodeId(22);
        r3->setNodeId(23);
        // Attach order fixes child order: the root holds procA then procB, and procA holds b1, b2,
        // group; every expected label or node list below depends on this order.
        root.addNode(procA);
        root.addNode(procB);
        procA->addNode(b1);
        procA->addNode(b2);
        procA->addNode(group);
        group->addNode(r1);
        group->addNode(r2);
        procB->addNode(b3);
        procB->addNode(r3);
    }

    // Every node except the root, not in depth-first order; verifyRemoval splits it into
    // expected-gone and kept nodes, and the flag tests loop over it.
    QList<HNode *> all() const { return {procA, procB, group, b1, b2, b3, r1, r2, r3}; }
};

QStringList nodeLabels(const QList<HNode *> &nodes)
{
    QStringList texts;
    for (const HNode *pNode : nodes)
        texts << pNode->label();
    return texts;
}

QStringList childNodeLabels(const HComposite *pComposite)
{
    return nodeLabels(pComposite->children());
}

// HNode must be a QObject for QPointer, which turns null once the object is destroyed; that lets
// the checks tell deleted nodes from living ones without reading freed memory.
QList<QPointer<HNode>> guards(const QList<HNode *> &nodes)
{
    QList<QPointer<HNode>> pointers;
    for (HNode *pNode : nodes)
        pointers << QPointer<HNode>(pNode);
    return pointers;
}

// Runs a removal and checks that exactly the expected nodes announced their
// removal, once each, in this order (children before their composite), that
// they are gone and that the others are still alive.
template<typename Removal>
void verifyRemoval(Tree &tree, Removal removal, const QList<HNode *> &expectedGone)
{
    // Only the root is watched, so the comparison below expects announcements from nested nodes
    // such as r1 inside group to reach it.
    RemovalRecorder recorder;
    recorder.watch(&tree.root);
    QList<HNode *> kept;
    for (HNode *pNode : tree.all()) {
        if (!expectedGone.contains(pNode))
            kept << pNode;
    }
    // Guards are taken before the removal runs, while every node is still alive.
    const auto goneGuards = guards(expectedGone);
    const auto keptGuards = guards(kept);

    removal();

    // Comparing lists checks count and order, so a duplicate, missing or out-of-order announcement
    // fails here.
    QCOMPARE(recorder.removed, expectedGone);
    for (const QPointer<HNode> &pGone : goneGuards)
        QVERIFY2(pGone.isNull(), "a removed node still exists");
    for (const QPointer<HNode> &pKept : keptGuards)
        QVERIFY2(!pKept.isNull(), "a kept node was deleted");
}

} // namespace

class TestHTree : public QObject
{
    Q_OBJECT

private slots:
    void attachesInOrder();
    void searchesDepthFirst();
    void collectsThroughNestedComposites();
    void sortsBySortKey();
    void movesChildToBack();
    void compositeCheckedByOwnBitOrChild();
    void clearsFlagsOverTheTree();
    void purgeAnnouncesEveryRemovedNodeOnce();
    void purgeKeepsRootAndSelectedComposite();
    void removeIfCheckedFalseKeepsSelectedBranches();
    void removeIfCheckedTrueAnnouncesSubtree();
    void deleteIfNotPersistent();
    void removeUnmarkedDropsUnseenNodes();
    void removeChildTakesWithoutDeleting();
    void protocolAndChildAccess();
};

void TestHTree::attachesInOrder()
{
    Tree tree;
    QCOMPARE(childNodeLabels(&tree.root), (QStringList{"Rack A", "Rack B"}));
    QCOMPARE(childNodeLabels(tree.procA), (QStringList{"Gain 1", "Gain 2", "Group"}));
    QCOMPARE(tree.r1->parentNode(), tree.group);
    QCOMPARE(tree.group->parentNode(), tree.procA);
    // Root and composite report fixed category strings that the searches below rely on when they
    // skip the root.
    QCOMPARE(tree.root.category(), QStringLiteral("Root"));
    QCOMPARE(tree.group->category(), QStringLiteral("Composite"));
    QVERIFY(!tree.root.parentNode());
    QCOMPARE(tree.procA->childAt(2), tree.group);
    // childAt is expected to give null for an index equal to the child count (3 here), for a
    // negative index and for any index on a leaf.
    QVERIFY(!tree.procA->childAt(3));
    QVERIFY(!tree.procA->childAt(-1));
    QVERIFY(!tree.b1->childAt(0));
}

void TestHTree::searchesDepthFirst()
{
    Tree tree;
    // Three nodes carry id 5: b2 comes first depth first; the root is never its own hit.
    QCOMPARE(tree.root.findById(5), tree.b2);
    // Among RCRooms only r1 carries id 5; b2 and b3 share the id but not the category.
    QCOMPARE(tree.root.findByCategoryAndId(QStringLiteral("RCRooms"), 5), tree.r1);
    QCOMPARE(tree.root.findByCategory(QStringLiteral("RCRooms")), tree.r1);
    QCOMPARE(tree.procB->findByCategory(QStringLiteral("RCRooms")), tree.r3);
    // The 'label' attribute matches the label text; the lowercase 'gain 3' below finds nothing, so
    // the match is case sensitive.
    QCOMPARE(tree.root.findByAttribute(QStringLiteral("label"), QStringLiteral("Gain 3")), tree.b3);
    QCOMPARE(tree.root.findByCategoryAndAttribute(QStringLiteral("RCRooms"), QStringLiteral("label"),
                                                  QStringLiteral("Room 2")),
             tree.r2);
    // The root's own category is Root, yet nothing is found, in line with the root never being its
    // own hit.
    QVERIFY(!tree.root.findByCategory(QStringLiteral("Root")));
    QVERIFY(!tree.root.findById(99));
    QVERIFY(!tree.root.findByAttribute(QStringLiteral("label"), QStringLiteral("gain 3")));
}

void TestHTree::collectsThroughNestedComposites()
{
    Tree tree;
    QList<HNode *> found{tree.procA}; // stale content is dropped once
    // collect returns true on a match and replaces procA with r1, r2, r3 in depth-first order, the
    // first two coming from inside group.
    QVERIFY(tree.root.collect(QStringLiteral("RCRooms"), &found));
    QCOMPARE(found, (QList<HNode *>{tree.r1, tree.r2, tree.r3}));

    // The same list is reused, and its contents are replaced again rather than appended to.
    QVERIFY(tree.root.collectByCategory(QStringLiteral("Blocks"), &found));
    QCOMPARE(found, (QList<HNode *>{tree.b1, tree.b2, tree.b3}));

    // With no match collect returns false and still empties the list; a null list also gives
    // false.
    QVERIFY(!tree.root.collect(QStringLiteral("Nothing"), &found));
    QVERIFY(found.isEmpty());
    QVERIFY(!tree.root.collect(QStringLiteral("Blocks"), nullptr));

    // A sub-composite asked directly starts its own collection.
    QVERIFY(tree.group->collect(QStringLiteral("RCRooms"), &found));
    // Only group's rooms come back; r3 from the earlier root collection does not remain.
    QCOMPARE(found, (QList<HNode *>{tree.r1, tree.r2}));
}

void TestHTree::sortsBySortKey()
{
    Tree tree;
    tree.b1->setSortKey(2);
    tree.b2->setSortKey(-1);
    tree.b3->setSortKey(0);
    tree.r1->setSortKey(2);
    tree.r2->setSortKey(0);
    QList<HNode *> nodes{tree.b1, tree.b2, tree.b3, tree.r1, tree.r2};
    tree.root.sortById(&nodes);
    // Order follows the keys set above: b2 (-1), then b3 and r2 (0) in their input order, then b1
    // and r1 (2), so equal keys keep their input order.
    QCOMPARE(nodes, (QList<HNode *>{tree.b2, tree.b3, tree.r2, tree.b1, tree.r1}));
    // A null list is passed to show that the call tolerates it.
    tree.root.sortById(nullptr);
    tree.b1->sortById(&nodes); // a leaf leaves the list alone
    QCOMPARE(nodes.first(), tree.b2);
}

void TestHTree::movesChildToBack()
{
    Tree tree;
    // b1 moves from first to last, and the other children keep their relative order.
    tree.procA->moveChildToBack(tree.b1);
    QCOMPARE(childNodeLabels(tree.procA), (QStringList{"Gain 2", "Group", "Gain 1"}));
    tree.procA->moveChildToBack(tree.b1); // already last
    tree.procA->moveChildToBack(tree.b3); // not a child
    tree.procA->moveChildToBack(nullptr);
    // An already-last child, a foreign node and null all leave the order unchanged.
    QCOMPARE(childNodeLabels(tree.procA), (QStringList{"Gain 2", "Group", "Gain 1"}));
}

void TestHTree::compositeCheckedByOwnBitOrChild()
{
    Tree tree;
    QVERIFY(!tree.group->isChecked());
    tree.r2->setChecked(true);
    // Checking r2 makes group and its ancestor procA report checked although neither has its own
    // bit set; procB, with no checked node, stays unchecked.
    QVERIFY(tree.group->isChecked());
    QVERIFY(tree.procA->isChecked());
    QVERIFY(!tree.procB->isChecked());
    tree.r2->setChecked(false);
    tree.group->setChecked(true); // e.g. a combination selector bound to the group
    QVERIFY(tree.group->isChecked());
    QVERIFY(tree.procA->isChecked());

    // uncheck from the root clears FlagSelected on every node, including the group's own bit set
    // above.
    tree.root.uncheck();
    for (HNode *pNode : tree.all())
        QVERIFY(!pNode->hasFlags(HNode::FlagSelected));
}

void TestHTree::clearsFlagsOverTheTree()
{
    Tree tree;
    tree.root.setFlags(HNode::FlagSeen | HNode::FlagInUse);
    for (HNode *pNode : tree.all())
        pNode->setFlags(HNode::FlagSeen | HNode::FlagInUse);

    // With true the root keeps its own FlagSeen while every descendant loses it; with false the
    // root loses it too.
    tree.root.clearReloadFlag(true);
    QVERIFY(tree.root.hasFlags(HNode::FlagSeen));
    for (HNode *pNode : tree.all())
        QVERIFY(!pNode->hasFlags(HNode::FlagSeen));
    tree.root.clearReloadFlag(false);
    QVERIFY(!tree.root.hasFlags(HNode::FlagSeen));

    // clearInUse clears FlagInUse on the root and on every descendant alike.
    tree.root.clearInUse();
    QVERIFY(!tree.root.hasFlags(HNode::FlagInUse));
    for (HNode *pNode : tree.all())
        QVERIFY(!pNode->hasFlags(HNode::FlagInUse));
}

void TestHTree::purgeAnnouncesEveryRemovedNodeOnce()
{
    Tree tree;
    // Import state: processors and modules are not removable; b2 is selected.
    tree.procA->clearFlags(HNode::FlagRemovable);
    tree.procB->clearFlags(HNode::FlagRemovable);
    tree.b1->clearFlags(HNode::FlagRemovable);
    // b2 keeps FlagRemovable, so only being checked can save it.
    tree.b2->setChecked(true);

    // The emptied group and procB go after their children; the root drops procB.
    verifyRemoval(tree, [&] { QVERIFY(!tree.root.purgeRemovable()); },
                  {tree.r1, tree.r2, tree.group, tree.b3, tree.r3, tree.procB});
    // purgeRemovable gives false here while the root keeps procA, and true on the empty root in
    // the next case; procA stays, holding b1 and b2, whereas procB goes once emptied despite not
    // being removable.
    QCOMPARE(childNodeLabels(&tree.root), QStringList{"Rack A"});
    QCOMPARE(childNodeLabels(tree.procA), (QStringList{"Gain 1", "Gain 2"}));
}

void TestHTree::purgeKeepsRootAndSelectedComposite()
{
    HRoot root;
    QVERIFY(root.purgeRemovable()); // empty, but the root stays alive
    QCOMPARE(root.category(), QStringLiteral("Root"));

    Tree tree;
    tree.group->setChecked(true); // bound itself: kept although emptied
    tree.b1->setChecked(true);
    // Everything is removable here: b1 survives by being checked, group by its own bit, and procA
    // because it still holds both; procB loses all its children and goes.
    verifyRemoval(tree, [&] { tree.root.purgeRemovable(); },
                  {tree.b2, tree.r1, tree.r2, tree.b3, tree.r3, tree.procB});
    QCOMPARE(childNodeLabels(&tree.root), QStringList{"Rack A"});
    QCOMPARE(childNodeLabels(tree.procA), (QStringList{"Gain 1", "Group"}));
    QVERIFY(tree.group->children().isEmpty());
}

void TestHTree::removeIfCheckedFalseKeepsSelectedBranches()
{
    Tree tree;
    tree.r2->setChecked(true);
    // procB has nothing selected: it goes, procA and the group stay for r2.
    verifyRemoval(tree, [&] { QVERIFY(!tree.root.removeIfChecked(false)); },
                  {tree.b1, tree.b2, tree.r1, tree.b3, tree.r3, tree.procB});
    QCOMPARE(childNodeLabels(&tree.root), QStringList{"Rack A"});
    QCOMPARE(childNodeLabels(tree.procA), QStringList{"Group"});
    // Inside the kept group only the checked r2 remains, and b1 and b2 beside it in procA are
    // gone.
    QCOMPARE(childNodeLabels(tree.group), QStringList{"Room 2"});
}

void TestHTree::removeIfCheckedTrueAnnouncesSubtree()
{
    Tree tree;
    tree.group->setChecked(true);
    tree.r1->setChecked(true);
    // r1 goes on its own; the group, checked itself, goes with r2 still inside.
    verifyRemoval(tree, [&] { tree.root.removeIfChecked(true); }, {tree.r1, tree.r2, tree.group});
    // procA, though it contains the checked group, stays with b1 and b2.
    QCOMPARE(childNodeLabels(tree.procA), (QStringList{"Gain 1", "Gain 2"}));
}

void TestHTree::deleteIfNotPersistent()
{
    Tree tree;
    for (HNode *pNode : {static_cast<HNode *>(tree.procA), static_cast<HNode *>(tree.b1),
                         static_cast<HNode *>(tree.group), static_cast<HNode *>(tree.r1)})
        pNode->setFlags(HNode::FlagPersistent);
    // The flag works node by node: group keeps the persistent r1 but loses r2, and the unflagged
    // procB goes with both its children; the call gives false here.
    verifyRemoval(tree, [&] { QVERIFY(!tree.root.deleteIfNotPersistent()); },
                  {tree.b2, tree.r2, tree.b3, tree.r3, tree.procB});
    QCOMPARE(childNodeLabels(&tree.root), QStringList{"Rack A"});
    QCOMPARE(childNodeLabels(tree.group), QStringList{"Room 1"});
}

void TestHTree::removeUnmarkedDropsUnseenNodes()
{
    Tree tree;
    for (HNode *pNode : {static_cast<HNode *>(tree.procA), static_cast<HNode *>(tree.b2),
                         static_cast<HNode *>(tree.r2), static_cast<HNode *>(tree.r3)})
        pNode->setFlags(HNode::FlagSeen);
    // Unseen composites go with whatever they still hold (r2, r3), each announced.
    verifyRemoval(tree, [&] { tree.root.removeUnmarked(); },
                  {tree.b1, tree.r1, tree.r2, tree.group, tree.b3, tree.r3, tree.procB});
    // procA, seen, keeps only the seen b2; r2 is seen but still goes with its unseen group, and r3
    // with procB.
    QCOMPARE(childNodeLabels(&tree.root), QStringList{"Rack A"});
    QCOMPARE(childNodeLabels(tree.procA), QStringList{"Gain 2"});
}

void TestHTree::removeChildTakesWithoutDeleting()
{
    Tree tree;
    QPointer<HNode> pB1(tree.b1);
    // removeChild detaches and gives true; a second call, null or a node that is not a child give
    // false.
    QVERIFY(tree.procA->removeChild(tree.b1));
    QVERIFY(!tree.procA->removeChild(tree.b1));
    QVERIFY(!tree.procA->removeChild(nullptr));
    QVERIFY(!tree.b2->removeChild(tree.b3));
    // The guard is still set, so removeChild does not delete; b1 is out of the tree now, so the
    // test deletes it itself.
    QVERIFY(!pB1.isNull());
    QCOMPARE(childNodeLabels(tree.procA), (QStringList{"Gain 2", "Group"}));
    delete tree.b1;
}

void TestHTree::protocolAndChildAccess()
{
    Tree tree;
    // The pointer value is only handed to setProtocol and compared with what protocol() returns in
    // these checks.
    auto *pProtocol = reinterpret_cast<PProtocol *>(quintptr(0x40));
    tree.procA->setProtocol(pProtocol);
    QVERIFY(!tree.procA->protocol()); // a composite keeps its own pointer
    // Descendants of procA, including r1 inside group, report the processor's protocol, while
    // procB's b3 has none.
    QCOMPARE(tree.b1->protocol(), pProtocol);
    QCOMPARE(tree.r1->protocol(), pProtocol);
    QVERIFY(!tree.b3->protocol());

    auto *pLate = new FakeNode;
    tree.group->addNode(pLate); // inherits the group's (null) protocol
    QVERIFY(!pLate->protocol());
    // Under b1, initNode lets the late node pick up procA's protocol, and it gives true.
    pLate->setParent(tree.b1);
    QVERIFY(pLate->initNode());
    QCOMPARE(pLate->protocol(), pProtocol);
    // The late node goes back under group so it is part of the tree again when Tree is destroyed.
    pLate->setParent(tree.group);
}

VVB_TEST_MAIN(TestHTree)
#include "tst_htree.moc"
