/*
 * Builds a leaf node's rows in the project-tree model and finds a node's counterpart in another
 * tree. buildModel reloads the parameters from the node's template, trims them by processor rules
 * and counts, then appends the node row and its parameter items. Parameter items are grouped under
 * headers chosen by the node's title. Each parameter and panel item stores the node's address
 * under TreeItem::HandleRole so the model can point back at the node. Items are created here and
 * handed to the model through appendRow.
 */
#include "hardware/HNode.h"

#include "hardware/CParameter.h"
#include "hardware/HDeviceModels.h"
#include "hardware/HModelItems.h"
#include "utility/TreeItem.h"
#include "utility/UIconCache.h"

#include <QStandardItemModel>

// ---------------------------------------------------------------- project tree

quint64 HNode::nodeAddress(const HNode *pNode)
{
    // The pointer value widened to 64 bits identifies the node only; the item holding it does not
    // own the node.
    return static_cast<quint64>(reinterpret_cast<quintptr>(pNode));
}

void HNode::buildModel(QStandardItemModel *pModel)
{
    int loaded = 0;
    // Parameters are cleared and reloaded on every build, so trimming below never accumulates
    // across rebuilds.
    QStandardItem *pParentItem = loadModelGroup(pModel, loaded);
    if (!pParentItem)
        return;
    if (m_nTeleconInputs > 0)
        labelParameters();
    // Runs before cutParametersToCounts, so the count truncation applies to the list after meter
    // parameters are gone.
    const int perHeader = applyProcessorRules();
    if (hidesAmplifierOutput())
        return;
    // Null when loaded is 1: the complete-panel item replaces the single parameter items, so
    // nothing further is added.
    QStandardItem *pNodeItem = appendNodeRow(pParentItem, loaded);
    if (!pNodeItem)
        return;
    cutParametersToCounts();
    applyRoomRouterPorts();
    appendParameterItems(pNodeItem, perHeader);
}

QStandardItem *HNode::loadModelGroup(QStandardItemModel *pModel, int &loaded)
{
    if (!pModel)
        return nullptr;
    clearParameters();
    loaded = loadParameters();
    if (loaded == 0)
        return nullptr;
    // Set for both loaded values 1 and 2, i.e. whenever a template was found.
    setFlags(FlagPersistent);
    return addModelItems(pModel, category());
}

QStandardItem *HNode::appendNodeRow(QStandardItem *pParentItem, int loaded)
{
    auto *pNodeItem = new QStandardItem(m_sLabel);
    pNodeItem->setFlags(m_itemFlags);
    pParentItem->appendRow(pNodeItem);
    // Only loaded == 2 goes on to parameter items.
    if (loaded != 1)
        return pNodeItem;
    // A complete panel is offered instead of single parameters.
    auto *pPanelItem = new QStandardItem(UIconCache::icon(QStringLiteral(":/images/CompletePanel.png")), m_sLabel);
    pPanelItem->setData(nodeAddress(this), TreeItem::HandleRole);
    pPanelItem->setFlags(m_itemFlags | Qt::ItemFlags::fromInt(TreeItem::PanelKind | Qt::ItemIsDragEnabled));
    pNodeItem->appendRow(pPanelItem);
    return nullptr;
}

void HNode::removeMeterParameters()
{
    // Walks backwards so takeAt does not shift indices not yet visited.
    for (int i = static_cast<int>(m_parameters.size()) - 1; i >= 0; --i) {
        if (m_parameters.at(i)->text().startsWith(QLatin1String("Meter")))
            delete m_parameters.takeAt(i);
    }
}

// Processor-specific trimming; returns the parameters per channel header.
int HNode::applyProcessorRules()
{
    int perHeader = 3;
    if (m_pParent && m_pParent->m_sTitle.startsWith(HDeviceModels::meterlessProcessor())) {
        removeMeterParameters();
        if (m_sTitle.startsWith(QLatin1String("KRXLink")))
            perHeader = 2;
    }
    return perHeader;
}

bool HNode::hidesAmplifierOutput() const
{
    if (!m_pParent || m_sTitle != QLatin1String("Amp Output") || m_sLabel != QLatin1String("----"))
        return false;
    for (const QString &model : HDeviceModels::aqAmplifiers()) {
        if (m_pParent->m_sTitle.startsWith(model))
            return true;
    }
    return false;
}

void HNode::cutParametersToCounts()
{
    if (m_nChannelCount > 0) {
        // A positive channel count takes precedence over the action count; e.g. a channel count of
        // 4 keeps 5 parameters, while an action count of 4 keeps exactly 4.
        truncateParameters(m_nChannelCount + 1);
        m_bHasCounts = true;
    } else if (m_nActionCount > 0) {
        truncateParameters(m_nActionCount);
        m_bHasCounts = true;
    }
}

QStandardItem *HNode::makeParameterItem(CParameter *pParameter) const
{
    auto *pItem = new QStandardItem(pParameter->text());
    const QString iconPath = pParameter->iconPath();
    if (!iconPath.isEmpty())
        pItem->setIcon(UIconCache::icon(iconPath));
    pItem->setData(nodeAddress(this), TreeItem::HandleRole);
    pItem->setFlags(m_itemFlags | Qt::ItemFlags::fromInt(TreeItem::ParameterKind | Qt::ItemIsDragEnabled));
    pParameter->setItem(pItem);
    return pItem;
}

CParameter *HNode::ensureParameter(const QString &text, const QString &type)
{
    for (CParameter *pParameter : std::as_const(m_parameters)) {
        if (pParameter->text() == text && pParameter->type() == type)
            return pParameter;
    }
    auto *pParameter = new CParameter;
    pParameter->setText(text);
    pParameter->setType(type);
    m_parameters.append(pParameter);
    return pParameter;
}

void HNode::retitleParameter(const QString &oldText, const QString &newText, const QString &type)
{
    CParameter *pOld = nullptr;
    bool newExists = false;
    for (CParameter *pParameter : std::as_const(m_parameters)) {
        if (pParameter->type() != type)
            continue;
        // Only the first parameter with oldText is taken; later duplicates stay as they are.
        if (pParameter->text() == oldText && !pOld)
            pOld = pParameter;
        else if (pParameter->text() == newText)
            newExists = true;
    }
    if (!pOld)
        return;
    if (!newExists) {
        pOld->setText(newText);
        return;
    }
    // The new text already exists, so the old parameter is deleted rather than renamed into a
    // duplicate.
    m_parameters.removeOne(pOld);
    delete pOld;
}

QStandardItem *HNode::appendHeaderItem(QStandardItem *pNodeItem, const QString &text) const
{
    auto *pHeader = new QStandardItem(text);
    pHeader->setFlags(m_itemFlags);
    pNodeItem->appendRow(pHeader);
    return pHeader;
}

void HNode::appendParameterItems(QStandardItem *pNodeItem, int perHeader)
{
    const bool shortLink = m_pParent && m_sLabel == QLatin1String("DivErov")
                           && m_pParent->m_sTitle.startsWith(HDeviceModels::shortLinkProcessor());
    const bool channelled = m_sTitle == QLatin1String("DivErov") || m_sTitle.startsWith(QLatin1String("KRXLink"));
    const bool toneEq = m_sTitle.startsWith(QLatin1String("DizoZU")) || m_sTitle.startsWith(QLatin1String("Tone EQ"));
    const bool automix = m_sTitle.startsWith(QLatin1String("AMM"));
    static const QStringList bands = {QStringLiteral("Low"), QString(), QStringLiteral("Mid"),
                                      QString(), QStringLiteral("High")};

    QStandardItem *pHeader = nullptr;
    for (int i = 0; i < m_parameters.size(); ++i) {
        // The short-link case shows at most 12 parameters, indices 0 to 11.
        if (i >= 12 && shortLink)
            break;
        CParameter *pParameter = m_parameters.at(i);
        if (channelled) {
            // perHeader parameters go under each channel header; with perHeader 3 and
            // channelCount() 2, indices 0–2 go under channelLabel(0), indices 3–5 under
            // channelLabel(1), and index 6 stops the loop.
            if (i >= channelCount() * perHeader)
                break;
            if (i % perHeader == 0)
                pHeader = appendHeaderItem(pNodeItem, channelLabel(i / perHeader));
            pHeader->appendRow(makeParameterItem(pParameter));
        } else if (toneEq) {
            // Parameters come in pairs, so indices 0, 2 and 4 open the Low, Mid and High headers;
            // QStringList::value gives an empty header text for any even index past 4.
            if (i % 2 == 0)
                pHeader = appendHeaderItem(pNodeItem, bands.value(i));
            pHeader->appendRow(makeParameterItem(pParameter));
        } else if (automix) {
            const QString &text = pParameter->text();
            // Every automix parameter gets its own header; a "Mic…" parameter is headed by the
            // input label of the channel taken from its text.
            const QString headerText = text.startsWith(QLatin1String("Mic"))
                                           ? inputLabelAt(labelChannelIndex(text)) : text;
            appendHeaderItem(pNodeItem, headerText)->appendRow(makeParameterItem(pParameter));
        } else {
            pNodeItem->appendRow(makeParameterItem(pParameter));
        }
    }
}

QStandardItem *HNode::addModelItems(QStandardItemModel *pModel, const QString &text)
{
    if (!pModel || !m_pParent)
        return nullptr;
    // Looks up the section row of the parent's address with this text in the model's item
    // registry; null without a parent.
    return HModelItems::of(pModel)->itemOf(nodeAddress(m_pParent), text);
}

QStandardItem *HNode::uniqueModelItem(QStandardItemModel *pModel, const QString &text) const
{
    if (!pModel || !m_pParent)
        return nullptr;
    return HModelItems::of(pModel)->uniqueItem(text);
}

HNode *HNode::findDesignCounterpart(HNode *pTree, bool skipSeen) const
{
    if (!pTree)
        return nullptr;
    QList<HNode *> candidates;
    // Candidates are the nodes of this node's category that collect finds under pTree; none found
    // yields null.
    if (!pTree->collect(category(), &candidates))
        return nullptr;
    HNode *pFound = nullptr;
    for (HNode *pNode : std::as_const(candidates)) {
        // Title must match; with skipSeen, nodes already claimed in this import are passed over.
        if (!pNode || pNode->m_sTitle != m_sTitle || (skipSeen && pNode->hasFlags(FlagSeen)))
            continue;
        // With an ID below 1 the first same-label candidate wins at once; otherwise the scan
        // continues and the last same-ID candidate wins, e.g. ID 5 at positions 2 and 7 returns
        // position 7.
        if (m_nNodeId < 1) {
            if (pNode->m_sLabel == m_sLabel)
                return pNode;
        } else if (pNode->m_nNodeId == m_nNodeId) {
            pFound = pNode;
        }
    }
    return pFound;
}
