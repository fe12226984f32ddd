/*
 * Moves the selection one step per key press, picking grid or unit steps at the first press, and
 * totals the steps so that undo and redo move it by the sum. The release notifies the geometry
 * change, and the mode set at do time keeps only gestures that moved.
 */
#include "commands/BToolNudgeCommand.h"

#include "commands/BCommandId.h"
#include "views/VGrid.h"

BToolNudgeCommand::BToolNudgeCommand(int mode)
    : BToolCommand(mode)
    , m_bUseGrid(true)
{
    setMode(BCommandMode::Discard);
}

BToolNudgeCommand::~BToolNudgeCommand() = default;

void BToolNudgeCommand::keyEvent(int key, int modifiers, int, bool autoRepeat, int phase)
{
    if (state() == BCommandState::Cancelled || !hasSelection())
        return;
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier)) {
        // Cancelling after a move would leave the moved controls outside undo.
        if (m_offset.isNull())
            setState(BCommandState::Cancelled);
        return;
    }
    if (phase == 1)
        press(key, modifiers);
    else if (phase == 3 && !autoRepeat && m_bStarted)
        notifyGeometryEdited();
}

void BToolNudgeCommand::press(int key, int modifiers)
{
    if (!m_bStarted) {
        // Only Shift with no other modifier turns the grid off, and the choice holds for the whole
        // gesture.
        m_bUseGrid = modifiers != int(Qt::ShiftModifier);
        m_bStarted = true;
    }
    const QPointF step = grid().nudgeVector(key, m_bUseGrid);
    // A key that yields a null vector moves nothing and adds nothing to the total.
    if (step.isNull())
        return;
    moveSelection(step);
    m_offset += step;
}

bool BToolNudgeCommand::doCommand()
{
    // A cancelled gesture stays discarded yet reports success.
    if (state() == BCommandState::Cancelled) {
        setMode(BCommandMode::Discard);
        return true;
    }
    if (state() == BCommandState::Undone) {
        BCommand::doCommand();
        moveSelection(m_offset);
    }
    setState(BCommandState::Done);
    setMode(m_bStarted && !m_offset.isNull() ? BCommandMode::Undoable : BCommandMode::Discard);
    return true;
}

bool BToolNudgeCommand::undoCommand()
{
    BCommand::undoCommand();
    moveSelection(-m_offset);
    return true;
}

QString BToolNudgeCommand::name() const
{
    return tr("Nudge");
}

int BToolNudgeCommand::id() const
{
    return BCommandId::ToolNudge;
}
