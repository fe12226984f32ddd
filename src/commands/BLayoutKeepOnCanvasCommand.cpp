#include "commands/BLayoutKeepOnCanvasCommand.h"

#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"

#include <QQuickItem>

BLayoutKeepOnCanvasCommand::BLayoutKeepOnCanvasCommand(int mode)
    : BCommand(mode)
{
}

BLayoutKeepOnCanvasCommand::~BLayoutKeepOnCanvasCommand() = default;

// Every panel of every collection: a panel not shown now is shown later on
// the same canvas.
bool BLayoutKeepOnCanvasCommand::run(int)
{
    const QQuickItem *pCanvas = model() ? model()->qmlRootItem() : nullptr;
    if (!pCanvas || !model()->scenes())
        return false;
    const QSizeF canvas = pCanvas->size();
    QList<CControl *> stranded;
    collectStranded(model()->scenes(), canvas, stranded);
    if (stranded.isEmpty())
        return false;
    // Moving back by the offset would not give the same numbers again.
    recordStateBefore(stranded);
    for (CControl *pControl : std::as_const(stranded))
        pControl->keepOnCanvas(canvas);
    m_nMoved = int(stranded.size());
    submit(this);
    return true;
}

void BLayoutKeepOnCanvasCommand::collectStranded(CControl *pElement, const QSizeF &canvas,
                                                 QList<CControl *> &stranded)
{
    const auto *pComposite = qobject_cast<const CComposite *>(pElement);
    const bool container = pComposite
                           && (pElement->kind().isEmpty() || pElement->kind() == QLatin1String("Scene")
                               || pElement->kind() == QLatin1String("Panel"));
    if (container) {
        for (CControl *pChild : pComposite->children()) {
            if (pChild)
                collectStranded(pChild, canvas, stranded);
        }
        return;
    }
    if (pElement->topLeftOnCanvas(canvas) != pElement->bounds().topLeft())
        stranded.append(pElement);
}

QString BLayoutKeepOnCanvasCommand::name() const
{
    return tr("Keep On Canvas");
}

int BLayoutKeepOnCanvasCommand::id() const
{
    return 0;
}
