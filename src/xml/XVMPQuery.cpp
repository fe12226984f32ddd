/*
 * Collects, while a design file is being read, what is later needed to find the amplifier titles
 * of each group in the Assignment section. A stack of open elements holds each element's serial,
 * tarvoNodeID and first title. Property elements record nodeID holders and titles, and Assign
 * elements inside a Group of the first Assignment collect target ids. readEnd marks the data
 * complete. findGroupAmpTitles then maps each target to the element enclosing its holder, and that
 * element's id to the title of its own holder.
 */
#include "xml/XVMPQuery.h"

#include "utility/LogCategories.h"

#include <QDebug>
#include <QXmlAttributes>

namespace {

const QString PropertyTag = QStringLiteral("Property");

} // namespace

XVMPQuery::XVMPQuery() = default;

XVMPQuery::~XVMPQuery() = default;

// ---------------------------------------------------------------- reading

void XVMPQuery::readEnd()
{
    m_open.clear();
    m_openGroups.clear();
    m_bParsed = true;
}

void XVMPQuery::readStartElement(const QString &name, const QXmlAttributes &attributes)
{
    const int depth = static_cast<int>(m_open.size()); // 0: the document element
    OpenElement element;
    // Serials grow by one per element in document order and identify a holder whose title is
    // stored when it closes.
    element.serial = m_nSerial++;
    element.tarvoNodeId = attributes.value(QLatin1String("tarvoNodeID"));

    if (depth > 0 && name == PropertyTag) {
        const QString propertyName = attributes.value(QLatin1String("name"));
        if (propertyName == QLatin1String("nodeID"))
            noteNodeProperty(attributes.value(QLatin1String("value")));
        else if (propertyName == QLatin1String("title"))
            noteTitle(attributes.value(QLatin1String("value")));
    }
    // Only the first Assignment below the document element is tracked. Inside it, a Group id seen
    // before is not opened again, so its Assign elements add to no group unless another open Group
    // encloses them.
    if (m_nAssignmentDepth < 0) {
        if (depth > 0 && !m_bHasAssignment && name == QLatin1String("Assignment")) {
            m_bHasAssignment = true;
            m_nAssignmentDepth = depth;
        }
    } else if (name == QLatin1String("Group")) {
        const QString id = attributes.value(QLatin1String("id"));
        if (!m_groups.contains(id)) {
            m_groups.insert(id, GroupEntry());
            element.groupId = id;
            m_openGroups.append(id);
        }
    } else if (name == QLatin1String("Assign")) {
        noteAssign(attributes.value(QLatin1String("targetID")));
    }
    m_open.append(element);
}

void XVMPQuery::readEndElement()
{
    if (m_open.isEmpty())
        return;
    const OpenElement element = m_open.takeLast();
    // A holder's title is stored by serial when it closes, after every title below it has been
    // seen.
    if (element.holdsNodeProperty)
        m_holderTitles.insert(element.serial, element.title);
    if (!element.groupId.isEmpty())
        m_openGroups.removeOne(element.groupId);
    // After the pop, the stack is as deep as it was when Assignment opened, so this fires at
    // Assignment's own end. For example, an Assignment pushed onto a stack of 1 leaves it at 1.
    if (static_cast<int>(m_open.size()) == m_nAssignmentDepth)
        m_nAssignmentDepth = -1;
}

void XVMPQuery::noteNodeProperty(const QString &value)
{
    // The Property is not on the stack yet: the last open element holds it.
    OpenElement &holder = m_open.last();
    holder.holdsNodeProperty = true;
    // The first holder of a nodeID value wins; a later duplicate only marks its own holder.
    if (m_nodeProperties.contains(value))
        return;
    NodeProperty property;
    property.holder = holder.serial;
    // The module is the holder's parent element; none above the document element.
    if (m_open.size() >= 2)
        property.moduleAmpId = m_open.at(m_open.size() - 2).tarvoNodeId;
    m_nodeProperties.insert(value, property);
}

void XVMPQuery::noteTitle(const QString &value)
{
    // The first title below each open element, in document order.
    for (qsizetype i = m_open.size() - 1; i >= 0; --i) {
        TitleEntry &title = m_open[i].title;
        if (title.found)
            break; // an outer element found an earlier one too
        // The Property is not yet pushed, so the innermost element to get the title is the one
        // holding it.
        title.found = true;
        title.value = value;
    }
}

void XVMPQuery::noteAssign(const QString &targetId)
{
    // Every open Group gets the Assign. An empty targetID still counts as an Assign but adds no
    // id, and a repeated id keeps its first place.
    for (const QString &id : std::as_const(m_openGroups)) {
        GroupEntry &group = m_groups[id];
        group.hasAssign = true;
        if (!targetId.isEmpty() && !group.seen.contains(targetId)) {
            group.seen.insert(targetId);
            group.targetIds.append(targetId);
        }
    }
}

// ---------------------------------------------------------------- questions

QStringList XVMPQuery::findGroupAmpTitles(const QString &groupId)
{
    // Asked once for every group of an import: no trace line here, it would
    // cost the import more than the answer.
    if (!m_bParsed)
        return QStringList();
    // Each empty result is logged with its reason: no Assignment, a group without Assign, or
    // Assign elements without targetID. An unknown group id gives an empty result silently.
    if (!m_bHasAssignment) {
        qCDebug(lcXml) << "Failed to find XML node at /Assignment";
        return QStringList();
    }
    const auto group = m_groups.constFind(groupId);
    if (group == m_groups.constEnd())
        return QStringList();
    if (!group->hasAssign) {
        qCDebug(lcXml).noquote() << QStringLiteral("Failed to find XML nodes at /Assignment/Group[@id=%1]/Assign").arg(groupId);
        return QStringList();
    }
    if (group->targetIds.isEmpty()) {
        qCDebug(lcXml).noquote()
            << QStringLiteral("Failed to find XML attribute values for /Assignment/Group[@id=%1]/Assign[@targetId]").arg(groupId);
        return QStringList();
    }
    QStringList titles;
    for (const QString &id : group->targetIds) {
        // Targets whose amplifier yields no title are left out, so the list can be shorter than
        // the target list.
        const QString title = ampTitle(id);
        if (!title.isEmpty())
            titles.append(title);
    }
    return titles;
}

QString XVMPQuery::ampTitle(const QString &targetId)
{
    const auto target = m_nodeProperties.constFind(targetId);
    if (target == m_nodeProperties.constEnd()) {
        qCDebug(lcXml).noquote() << QStringLiteral("Failed to find XML node at ../Property[@name='nodeId', value=%1]").arg(targetId);
        return QString();
    }
    const QString &ampId = target->moduleAmpId;
    if (ampId.isEmpty())
        return QString();
    // Titles are cached per amplifier id, empty ones included, so the lookup and its log line
    // happen once per amplifier.
    if (!m_ampTitles.contains(ampId))
        m_ampTitles.insert(ampId, titleOfAmplifier(ampId));
    return m_ampTitles.value(ampId);
}

QString XVMPQuery::titleOfAmplifier(const QString &ampId)
{
    // The amplifier id is itself looked up as a nodeID value, and the title stored for its holder
    // is the answer.
    const auto amplifier = m_nodeProperties.constFind(ampId);
    if (amplifier == m_nodeProperties.constEnd()) {
        qCDebug(lcXml).noquote() << QStringLiteral("Failed to find AZ Amp node ") + ampId;
        return QString();
    }
    // A holder that never got a title yields a default entry that is not marked as found.
    const TitleEntry title = m_holderTitles.value(amplifier->holder);
    if (!title.found) {
        qCDebug(lcXml).noquote() << QStringLiteral("Failed to find AZ Amp title Node for ") + ampId;
        return QString();
    }
    if (title.value.isEmpty())
        qCDebug(lcXml).noquote() << QStringLiteral("Failed to find value from title node from AZ Amp ") + ampId;
    return title.value;
}
