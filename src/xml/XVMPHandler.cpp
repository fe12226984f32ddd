/*
 * Builds or updates a hardware node tree from a design file through SAX-style callbacks. Each
 * entry of a list section (a Node of Nodes, or a Group, RCGroup, ParameterSet or PanelList of its
 * own list) opens a section, and that section's Property children fill a newly created pending
 * node. When the section's element ends, the node is initialised and then attached under the root
 * or a chassis, or merged into its counterpart on a re-import. Entries under Assignment look up
 * attached nodes through a cache and apply assignments to them. On a re-import, unmarked nodes are
 * removed when Assignment starts and again when Project ends.
 */
#include "xml/XVMPHandler.h"

#include "hardware/HChassis.h"
#include "hardware/HComposite.h"
#include "hardware/HGroup.h"
#include "hardware/HNodeFactory.h"
#include "hardware/HParameterSet.h"
#include "hardware/HParameterSetList.h"
#include "hardware/HRCGroup.h"
#include "model/MProject.h"
#include "utility/LogCategories.h"
#include "xml/XVMPCheck.h"
#include "xml/XVMPQuery.h"

#include <QDebug>
#include <QXmlAttributes>

namespace {

const QString NodeSection = QStringLiteral("Node");
const QString AssignmentSection = QStringLiteral("Assignment");
const QString AssignSection = QStringLiteral("Assign");

} // namespace

XVMPHandler::XVMPHandler()
    : m_pFactory(new HNodeFactory)
{
}

XVMPHandler::~XVMPHandler()
{
    // A parse that stopped inside a section leaves its node unattached.
    delete m_pParsedNode;
}

bool XVMPHandler::startDocument()
{
    m_bInSection = false;
    m_nMode = ModeNone;
    m_nDepth = 0;
    // This frees any node a previous read left pending.
    setParsedNode(nullptr);
    m_pAssignTarget = nullptr;
    m_pActiveChassis = nullptr;
    m_pMainProcessor = nullptr;
    return true;
}

bool XVMPHandler::endDocument()
{
    return true;
}

bool XVMPHandler::characters(const QString &)
{
    return true;
}

// ---------------------------------------------------------------- sections

void XVMPHandler::openSection(Mode mode, const QString &name, int closingDepth)
{
    m_bInSection = mode != ModeProjectInfo;
    m_nMode = mode;
    m_sSection = name;
    m_nSectionDepth = closingDepth;
}

void XVMPHandler::closeSection()
{
    m_bInSection = false;
    m_nMode = ModeNone;
    m_sSection.clear();
    m_nSectionDepth = 0;
}

void XVMPHandler::setParsedNode(HNode *pNode)
{
    // A pending node replaced by a different one is freed, because no section end will attach it;
    // passing the same pointer keeps it.
    if (m_pParsedNode && m_pParsedNode != pNode) {
        qCDebug(lcXml).noquote() << QStringLiteral("XVMPHandler - section left unfinished, dropping node ")
                                  + m_pParsedNode->label();
        delete m_pParsedNode;
    }
    m_pParsedNode = pNode;
}

void XVMPHandler::removeUnmarked()
{
    // Only a composite root removes unmarked nodes; any other root is left as it is.
    if (auto *pRoot = qobject_cast<HComposite *>(m_pRoot))
        pRoot->removeUnmarked();
}

void XVMPHandler::dropUnassignedRooms()
{
    QList<HNode *> groups;
    if (!m_pRoot)
        return;
    // Collects every room-combining group under the translated category name. Those whose rooms
    // processRCGroup did not make during this read lose their rooms.
    m_pRoot->collectByCategory(HRCGroup::tr("RCGroups"), &groups);
    for (HNode *pNode : std::as_const(groups)) {
        auto *pGroup = qobject_cast<HRCGroup *>(pNode);
        if (pGroup && !m_roomsMade.contains(pGroup))
            pGroup->dropRooms();
    }
}

namespace {

QString attachedKey(const QString &category, const QString &id)
{
    // A control character separates the parts so that different splits cannot collide: category
    // "ab" with id "c" and category "a" with id "bc" give different keys.
    return category + QChar(0x1f) + id;
}

} // namespace

HNode *XVMPHandler::findInRoot(const QString &category, const QString &id) const
{
    // Both give the first in file order: merged and new nodes stand in it.
    const HNode *pKnown = m_attached.value(attachedKey(category, id));
    // The cached pointer is null once its node has been deleted. Category and id are compared
    // again, and on any mismatch the whole tree is searched instead.
    if (pKnown && pKnown->category() == category && pKnown->idText() == id)
        return const_cast<HNode *>(pKnown);
    return m_pRoot ? m_pRoot->findByCategoryAndAttribute(category, QStringLiteral("id"), id) : nullptr;
}

void XVMPHandler::remember(HNode *pNode)
{
    // Nodes without an id are never cached. The first node for each key is kept, and a key whose
    // node was deleted is filled again.
    if (pNode->idText().isEmpty())
        return;
    const QString key = attachedKey(pNode->category(), pNode->idText());
    if (!m_attached.value(key))
        m_attached.insert(key, pNode);
}

// ---------------------------------------------------------------- elements

bool XVMPHandler::startElement(const QString &, const QString &localName, const QString &,
                               const QXmlAttributes &attributes)
{
    pushElement(localName);
    // This is the element's depth after pushElement; endElement reads the same value before
    // popping.
    const int depth = m_nDepth;
    // The check refused files with deep content anywhere but in content of
    // no node; whatever deep content still got here is not read.
    if (XVMPCheck::isTooDeep(depth) && m_nSkipDepth == 0) {
        m_nSkipDepth = depth;
        return true;
    }
    // This flag reflects only skips started by enclosing elements, because an element that starts
    // a skip has already returned above.
    const bool skipping = m_nSkipDepth > 0;
    if (!skipping && m_sSection == NodeSection) {
        // Mirrors XVMPCheck: inside a node section, a nested Node, or the LogicView of a node
        // titled Logic, starts content that is not read. The title comes from the Property
        // children already parsed into the pending node.
        const bool logicNode = m_pParsedNode && m_pParsedNode->title() == QLatin1String("Logic");
        if (XVMPCheck::startsContentOfNoNode(localName, logicNode)) {
            m_nSkipDepth = depth;
            return true;
        }
    }

    // Project is handled even inside skipped content, as the check also reads its version there.
    if (localName == QLatin1String("Project") || localName == QLatin1String("ProjectInfo"))
        return processProjectInfo(localName);
    if (localName == QLatin1String("Nodes") && m_bReload && !skipping && !m_bMarksCleared) {
        // Once, at the design's node list: every node is unseen until read again.
        m_bMarksCleared = true;
        if (m_pRoot)
            m_pRoot->clearReloadFlag(false);
    }
    if (localName == NodeSection && !skipping) {
        processNode(attributes);
        return true;
    }
    if (localName == QLatin1String("Group")) {
        processGroup(attributes);
        return true;
    }
    if (localName == QLatin1String("RCGroup")) {
        processRCGroup(attributes);
        return true;
    }
    if (localName == QLatin1String("ParameterSet")) {
        processParamSet(attributes);
        return true;
    }
    if (localName == QLatin1String("PanelList")) {
        processPanelList(attributes);
        return true;
    }
    // On a re-import, nodes this read has not marked are removed when Assignment starts, so the
    // assignment lookups that follow cannot find them.
    if (localName == AssignmentSection && m_bReload && !skipping)
        removeUnmarked();

    if (skipping)
        return true;
    // Any other element goes to the handler of the open section: project info goes to the project,
    // list sections go to processAssignment, and node sections go to processNodeProperty.
    if (m_nMode == ModeProjectInfo)
        return m_pProject ? m_pProject->startElement(localName, attributes) : true;
    if (m_nMode == ModeList)
        return processAssignment(localName, attributes);
    if (m_nMode == ModeNode)
        return processNodeProperty(localName, attributes);
    return true;
}

bool XVMPHandler::endElement(const QString &, const QString &localName, const QString &)
{
    // The depth is read before popElement so it equals the value startElement stored for this
    // element.
    const int depth = m_nDepth;
    popElement();
    // Ending the element that started a skip resumes normal reading, and nothing else is done for
    // it.
    if (m_nSkipDepth > 0 && depth == m_nSkipDepth) {
        m_nSkipDepth = 0;
        return true;
    }
    // At the end of the project on a re-import, rooms of groups without an Assignment entry are
    // dropped first, then nodes still unmarked are removed.
    if (localName == QLatin1String("Project") && m_bReload) {
        dropUnassignedRooms();
        removeUnmarked();
        return true;
    }
    // Elements other than the section's closing element end nothing. The exception is a PanelList
    // whose Assign-closed section was kept open for the list it found.
    if (localName != m_sSection || depth != m_nSectionDepth) {
        if (m_nMode == ModeList && localName == QLatin1String("PanelList")) {
            closeSection();
            m_pCurrentList = nullptr;
        }
        return true;
    }
    // The pending node is attached only at its section's end, so it is built from all of its
    // Property children first.
    if (m_pParsedNode)
        attachParsedNode();
    // For a PanelList under Assignment with a found list, each Assign child ends at the closing
    // depth. The section stays open so that later Assign children still reach the list.
    if (!(m_nMode == ModeList && localName == AssignSection && m_pCurrentList))
        closeSection();
    // The assignment target never outlives a section end.
    m_pAssignTarget = nullptr;
    return true;
}

// ---------------------------------------------------------------- element handlers

bool XVMPHandler::processProjectInfo(const QString &name)
{
    // The check has refused every Project of an older version.
    if (name == QLatin1String("ProjectInfo"))
        openSection(ModeProjectInfo, name, m_nDepth);
    return true;
}

void XVMPHandler::processNode(const QXmlAttributes &attributes)
{
    // Only a direct child of Nodes opens a node section; Node elements anywhere else are not
    // built.
    if (parentElement() != QLatin1String("Nodes"))
        return;
    openSection(ModeNode, NodeSection, m_nDepth);
    QString typeName = attributeValue(attributes, QStringLiteral("className"));
    // Both prefixes are removed wherever they occur, so a class name carrying both is reduced to
    // the part after them before the factory sees it.
    typeName.remove(QStringLiteral("Harlo.Creator.Nodes."));
    typeName.remove(QStringLiteral("Devices."));
    // An unknown type leaves no pending node, and setParsedNode still frees any previous one.
    HNode *pNode = m_pFactory->createNode(typeName, attributeValue(attributes, QStringLiteral("cardType")));
    setParsedNode(pNode);
    if (!pNode)
        return;
    pNode->setTypeNum(attributeValue(attributes, QStringLiteral("typeNumber")));
    bool ok = false;
    const int port = attributeValue(attributes, QStringLiteral("portIndex")).toInt(&ok, 10);
    // A portIndex that is missing or not a base-10 integer gives 0; for example, "3" gives 3 and
    // "" gives 0. A bad pinIndex leaves the node's pin index as it was.
    pNode->setPortIndex(ok ? port : 0);
    pNode->clearFlags(HNode::FlagRemovable);
    const int pin = attributeValue(attributes, QStringLiteral("pinIndex")).toInt(&ok, 10);
    if (ok)
        pNode->setPinIndex(pin);
}

void XVMPHandler::processGroup(const QXmlAttributes &attributes)
{
    const QString parent = parentElement();
    const QString id = attributeValue(attributes, QStringLiteral("id"));
    if (parent == QLatin1String("Groups")) {
        openSection(ModeNode, QStringLiteral("Group"), m_nDepth);
        HNode *pGroup = m_pFactory->createNode(QStringLiteral("Group"), QString());
        setParsedNode(pGroup);
        pGroup->setIdText(id);
        // Amplifier titles are fetched only after attachProcessor has seen a processor title
        // containing AZR; groups read before that get none.
        if (m_bAmpCheck && m_pQuery)
            pGroup->setAmpTitles(m_pQuery->findGroupAmpTitles(id));
    } else if (parent == AssignmentSection) {
        // Under Assignment, the section closes with the Assignment element one level up. Each
        // Group therefore only swaps the target that its Assign children apply to.
        openSection(ModeNode, AssignmentSection, m_nDepth - 1);
        setParsedNode(nullptr);
        m_pAssignTarget = findInRoot(HGroup::tr("Groups"), id);
        if (m_pAssignTarget)
            m_pAssignTarget->clearFlags(HNode::FlagRemovable);
    }
}

void XVMPHandler::processRCGroup(const QXmlAttributes &attributes)
{
    const QString parent = parentElement();
    const QString id = attributeValue(attributes, QStringLiteral("id"));
    if (parent == QLatin1String("RCGroups")) {
        openSection(ModeNode, QStringLiteral("RCGroup"), m_nDepth);
        HNode *pGroup = m_pFactory->createNode(QStringLiteral("RCGroup"), QString());
        setParsedNode(pGroup);
        if (pGroup)
            pGroup->setIdText(id);
    } else if (parent == AssignmentSection) {
        bool ok = false;
        // Only a positive integer id is acted on; "0", "-3" or "x" are ignored.
        if (id.toInt(&ok) <= 0 || !ok)
            return;
        // Rooms are first imported from the main processor. Then the group builds its rooms and is
        // recorded, so dropUnassignedRooms at the end of the project keeps them.
        if (m_pMainProcessor && m_pRoot)
            m_pRoot->importRooms(m_pMainProcessor, id);
        if (HNode *pGroup = findInRoot(HRCGroup::tr("RCGroups"), id)) {
            pGroup->createRooms(m_pFactory.data(), m_bReload);
            m_roomsMade.insert(pGroup);
        }
    }
}

void XVMPHandler::processParamSet(const QXmlAttributes &attributes)
{
    const QString parent = parentElement();
    const QString id = attributeValue(attributes, QStringLiteral("id"));
    if (parent == QLatin1String("ParameterSets")) {
        openSection(ModeNode, QStringLiteral("ParameterSet"), m_nDepth);
        HNode *pSet = m_pFactory->createNode(QStringLiteral("ParameterSet"), QString());
        setParsedNode(pSet);
        if (pSet)
            pSet->setIdText(id);
        else
            qCDebug(lcXml) << "Failed to create HParameterSet";
    } else if (parent == AssignmentSection) {
        openSection(ModeNode, AssignmentSection, m_nDepth - 1);
        setParsedNode(nullptr);
        m_pAssignTarget = findInRoot(HParameterSet::tr("ParameterSets"), id);
        if (m_pAssignTarget)
            m_pAssignTarget->clearFlags(HNode::FlagRemovable);
    }
}

void XVMPHandler::processPanelList(const QXmlAttributes &attributes)
{
    const QString parent = parentElement();
    const QString id = attributeValue(attributes, QStringLiteral("id"));
    if (parent == QLatin1String("ParameterSetLists")) {
        openSection(ModeList, QStringLiteral("PanelList"), m_nDepth);
        HNode *pList = m_pFactory->createNode(QStringLiteral("PanelList"), QString());
        setParsedNode(pList);
        if (pList)
            pList->setIdText(id);
    } else if (parent == AssignmentSection) {
        // Its Assign children end the section only when no list was found.
        openSection(ModeList, AssignSection, m_nDepth + 1);
        setParsedNode(nullptr);
        // A found node that is not a parameter set list still loses its removable flag, but no
        // Assign adds to it.
        HNode *pFound = findInRoot(HParameterSetList::tr("ParameterSetLists"), id);
        m_pCurrentList = qobject_cast<HParameterSetList *>(pFound);
        if (pFound)
            pFound->clearFlags(HNode::FlagRemovable);
    }
}

bool XVMPHandler::processNodeProperty(const QString &name, const QXmlAttributes &attributes)
{
    // In a node section, Property fills the pending node and Assign adds child attributes to the
    // assignment target. Each is ignored while its node is null.
    if (name == QLatin1String("Property")) {
        if (m_pParsedNode)
            m_pParsedNode->parseAttributes(attributes);
    } else if (name == AssignSection) {
        if (m_pAssignTarget)
            m_pAssignTarget->parseChildAttributes(attributes, m_bReload);
    }
    return true;
}

bool XVMPHandler::processAssignment(const QString &name, const QXmlAttributes &attributes)
{
    if (name == QLatin1String("Property")) {
        if (m_pParsedNode)
            m_pParsedNode->parseAttributes(attributes);
    } else if (name == AssignSection) {
        // Each Assign adds its targetID to the current list, in file order.
        const QString target = attributeValue(attributes, QStringLiteral("targetID"));
        if (m_pCurrentList)
            m_pCurrentList->addParameterSet(target);
    }
    return true;
}

// ---------------------------------------------------------------- attaching

void XVMPHandler::attachParsedNode()
{
    // The pending pointer is cleared before the node is used, so neither a later setParsedNode nor
    // the destructor frees a node that has been attached, merged or deleted here.
    HNode *pNode = m_pParsedNode;
    m_pParsedNode = nullptr;
    if (!pNode->initNode()) {
        // A refused processor takes the nodes that follow it along.
        if (pNode->hasFlags(HNode::FlagProcessor))
            m_pActiveChassis = nullptr;
        delete pNode;
        return;
    }
    // Processors go under the root and become the active chassis. Every other node goes under a
    // target chosen from the active chassis and the main processor.
    if (pNode->hasFlags(HNode::FlagProcessor))
        attachProcessor(pNode);
    else
        attachChild(pNode);
}

void XVMPHandler::attachProcessor(HNode *pNode)
{
    // main is computed here, before the node may be replaced by its counterpart below.
    const bool main = pNode->hasFlags(HNode::FlagProcessor | HNode::FlagMainProcessor);
    if (pNode->title().contains(QLatin1String("AZR"))) {
        qCDebug(lcXml) << "Found AZR. Activating Group/Chassis check.";
        m_bAmpCheck = true;
    }
    // On a re-import, an existing processor is updated in place: it is moved to the end, given the
    // new node's values, and its room registry is emptied. The newly built node is then deleted.
    HNode *pExisting = (m_bReload && m_pRoot) ? pNode->findCounterpart(m_pRoot, true) : nullptr;
    if (pExisting) {
        // The kept processor stands where the new file puts it.
        m_pRoot->moveChildToBack(pExisting);
        pExisting->copyFrom(pNode);
        delete pNode;
        pNode = pExisting;
        if (auto *pChassis = qobject_cast<HChassis *>(pNode))
            pChassis->registry()->clearRooms();
    } else if (!m_pRoot || !m_pRoot->addNode(pNode)) {
        qCDebug(lcXml).noquote() << QStringLiteral("XVMPHandler - processor not taken: ") + pNode->label();
        delete pNode;
        m_pActiveChassis = nullptr;
        return;
    }
    pNode->setFlags(HNode::FlagSeen);
    m_pActiveChassis = pNode;
    // The main processor is later passed to resolveNode for children and to importRooms for
    // room-combining groups.
    if (main)
        m_pMainProcessor = pNode;
}

void XVMPHandler::attachChild(HNode *pNode)
{
    if (!m_pActiveChassis) {
        qCDebug(lcXml) << "ActiveChassis is null. Deleting parsed node.";
        delete pNode;
        return;
    }
    // resolveNode picks the node to attach to from the main processor and the active chassis; a
    // null result drops the node.
    HNode *pTarget = pNode->resolveNode(m_pMainProcessor, m_pActiveChassis);
    if (!pTarget) {
        qCDebug(lcXml) << "Failed to select chassis to attach node.";
        delete pNode;
        return;
    }
    // As with processors, a counterpart already under the target is moved to the end and updated,
    // and the new node is deleted.
    HNode *pExisting = m_bReload ? pNode->findCounterpart(pTarget, true) : nullptr;
    if (pExisting) {
        pTarget->moveChildToBack(pExisting);
        pExisting->copyFrom(pNode);
        delete pNode;
        pNode = pExisting;
    } else if (!pTarget->addNode(pNode)) {
        qCDebug(lcXml).noquote() << QStringLiteral("XVMPHandler - node not taken: ") + pNode->label();
        delete pNode;
        return;
    }
    pNode->setFlags(HNode::FlagSeen);
    // Only nodes attached or merged here enter the lookup cache, so the assignments can find them
    // without a tree search.
    remember(pNode);
    pTarget->attachRoomCombiner(pNode);
}
