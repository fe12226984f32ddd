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
    keepWithin(model()->scenes(), pCanvas->size());
    if (m_moves.isEmpty())
        return false;
    submit(this);
    return true;
}

void BLayoutKeepOnCanvasCommand::keepWithin(CControl *pElement, const QSizeF &canvas)
{
    const auto *pComposite = qobject_cast<const CComposite *>(pElement);
    const bool container = pComposite
                           && (pElement->kind().isEmpty() || pElement->kind() == QLatin1String("Scene")
                               || pElement->kind() == QLatin1String("Panel"));
    if (container) {
        for (CControl *pChild : pComposite->children()) {
            if (pChild)
                keepWithin(pChild, canvas);
        }
        return;
    }
    const QPointF before = pElement->bounds().topLeft();
    if (pElement->keepOnCanvas(canvas))
        m_moves.append({pElement, before, pElement->bounds().topLeft()});
}

void BLayoutKeepOnCanvasCommand::moveTo(CControl *pControl, const QPointF &topLeft)
{
    if (pControl)
        pControl->moveBy(topLeft - pControl->bounds().topLeft());
}

// The first run only files what run did.
void BLayoutKeepOnCanvasCommand::doCommand()
{
    const bool redo = state() == BCommandState::Undone;
    BCommand::doCommand();
    if (redo) {
        for (const Move &move : std::as_const(m_moves))
            moveTo(move.pControl, move.after);
    }
}

void BLayoutKeepOnCanvasCommand::undoCommand()
{
    BCommand::undoCommand();
    for (const Move &move : std::as_const(m_moves))
        moveTo(move.pControl, move.before);
}

QString BLayoutKeepOnCanvasCommand::name() const
{
    return tr("Keep On Canvas");
}

int BLayoutKeepOnCanvasCommand::id() const
{
    return 0;
}
