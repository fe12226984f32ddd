/*
 * Delete collects the selection in run. doCommand takes it off through deselectControls and keeps
 * each place in m_places, and undoCommand hands those places back to selectControls.
 */
#include "commands/BEditDeleteCommand.h"

#include "commands/BCommandId.h"

BEditDeleteCommand::BEditDeleteCommand(int)
    : BCommand(BCommandMode::Discard)
{
    m_controls.setNotOwner(true);
}

BEditDeleteCommand::~BEditDeleteCommand()
{
    // The composite destroys what it owns when it goes.
    m_controls.setNotOwner(state() != BCommandState::Done);
}

bool BEditDeleteCommand::run(int)
{
    if (!model() || !model()->collectSelection(&m_controls))
        return false;
    submit(this);
    return true;
}

bool BEditDeleteCommand::doCommand()
{
    BCommand::doCommand();
    if (model())
        model()->deselectControls(&m_controls, &m_places);
    // The command starts as Discard and turns Undoable only once the controls are off their
    // panels, which is when it has something to undo.
    setMode(BCommandMode::Undoable);
    return true;
}

bool BEditDeleteCommand::undoCommand()
{
    BCommand::undoCommand();
    if (model())
        model()->selectControls(&m_controls, &m_places);
    return true;
}

QString BEditDeleteCommand::name() const
{
    return tr("Delete");
}

int BEditDeleteCommand::id() const
{
    return BCommandId::EditDelete;
}
