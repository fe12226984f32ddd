/*
 * Backs the project tree with a QStandardItemModel that reads each item's kind from its flags and
 * its handle from a data role. mimeData turns the dragged index into mime data typed by that kind,
 * and asks the MModel for the parameter formats.
 */
#include "views/VModel.h"

#include "model/MModel.h"
#include "utility/LogCategories.h"
#include "utility/TreeItem.h"

#include <QDebug>
#include <QMimeData>

#include <utility>

VModel::VModel(MModel *pModel)
    : QStandardItemModel(nullptr)
    , m_pModel(pModel)
{
}

VModel::~VModel() = default;

void VModel::setModel(MModel *pModel)
{
    m_pModel = pModel;
}

MModel *VModel::model() const
{
    return m_pModel;
}

QStringList VModel::mimeTypes() const
{
    return {QStringLiteral("text/plain")};
}

QString VModel::dragMimeType() const
{
    // This is empty when there is no model or the model lists no formats.
    return dragFormats().value(0);
}

QStringList VModel::dragFormats() const
{
    return m_pModel ? m_pModel->dragFormats() : QStringList();
}

int VModel::kindOf(const QStandardItem *pItem)
{
    // The kind is the part of the item flags under TreeItem::KindMask; a null item gives 0, which
    // mimeData treats as no known kind.
    return pItem ? int(pItem->flags().toInt() & TreeItem::KindMask) : 0;
}

quint64 VModel::handleOf(const QStandardItem *pItem)
{
    return pItem ? pItem->data(TreeItem::HandleRole).toULongLong() : TreeItem::NoHandle;
}

QMimeData *VModel::mimeData(const QModelIndexList &indexes) const
{
    auto *pData = new QMimeData;
    QString text;
    QStringList types;
    QByteArray handle;
    // The last index decides.
    for (const QModelIndex &index : indexes) {
        const QStandardItem *pItem = itemFromIndex(index);
        text = index.data(Qt::DisplayRole).toString();
        handle = QByteArray::number(handleOf(pItem));
        // Panels and links carry one fixed type each. Parameters carry every current drag format
        // of the model, and so carry none while no model is set.
        switch (kindOf(pItem)) {
        case TreeItem::PanelKind:
            types = QStringList{QStringLiteral("application/panel")};
            break;
        case TreeItem::LinkKind:
            types = QStringList{QStringLiteral("application/link")};
            break;
        case TreeItem::ParameterKind:
            types = dragFormats();
            break;
        default:
            types.clear();
            break;
        }
    }
    pData->setText(text);
    // With no types, only the text is set and the handle travels nowhere.
    if (types.isEmpty())
        qCDebug(lcViews) << "QModelIndexList was not populated.";
    for (const QString &type : std::as_const(types))
        pData->setData(type, handle);
    return pData;
}
