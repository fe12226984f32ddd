/*
 * Drags the selection by moving it with each grid-placed offset and adding each move made to a
 * running total; undo subtracts that total and redo adds it back. The canvas size read at
 * preparation gives a reach rectangle that every step must still touch. The mode set at do time
 * files the gesture only when it started and moved.
 */
#include "commands/BToolDragCommand.h"

#include "commands/BCommandId.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "views/VGrid.h"

#include <QQuickItem>

BToolDragCommand::BToolDragCommand(int mode)
    : BToolCommand(mode)
{
    // Starts discarded whatever mode is passed; doCommand picks the final mode.
    setMode(BCommandMode::Discard);
}

BToolDragCommand::~BToolDragCommand() = default;

void BToolDragCommand::prepare()
{
    BToolCommand::prepare();
    const QQuickItem *pCanvas = model() ? model()->qmlRootItem() : nullptr;
    if (pCanvas && pCanvas->width() > 0.0 && pCanvas->height() > 0.0)
        m_limit = CControl::reachRect(QSizeF(pCanvas->width(), pCanvas->height()));
}

void BToolDragCommand::mouseEvent(const QPointF &point, int, int, int phase)
{
    if (!hasSelection())
        return;
    if (phase == 1) {
        start();
        return;
    }
    step(grid().place(point));
    if (phase == 3)
        notifyGeometryEdited();
}

void BToolDragCommand::start()
{
    m_bStarted = true;
}

// The movements actually made add up to the total, so that undo takes back
// exactly what was done, also for controls that a drop site moves.
void BToolDragCommand::step(const QPointF &offset)
{
    if (!m_bStarted)
        start();
    if (offset.isNull())
        return;
    // A step that would take the whole selection out of reach is dropped whole, not shortened.
    if (!m_limit.isEmpty() && !selectionBounds().translated(offset).intersects(m_limit))
        return;
    moveSelection(offset);
    m_offset += offset;
}

bool BToolDragCommand::doCommand()
{
    // On the first do the controls already stand where the gesture left them, so they are not
    // moved again.
    if (state() == BCommandState::Undone) {
        BCommand::doCommand();
        moveSelection(m_offset);
    }
    setState(BCommandState::Done);
    setMode(m_bStarted && !m_offset.isNull() ? BCommandMode::Undoable : BCommandMode::Discard);
    return true;
}

bool BToolDragCommand::undoCommand()
{
    BCommand::undoCommand();
    moveSelection(-m_offset);
    return true;
}

QString BToolDragCommand::name() const
{
    return tr("Drag");
}

int BToolDragCommand::id() const
{
    return BCommandId::ToolDrag;
}
