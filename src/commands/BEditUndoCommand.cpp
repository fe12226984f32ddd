/*
 * doCommand forwards to the processor singleton's undo and passes its result on; undoCommand has
 * nothing to reverse and reports success.
 */
#include "commands/BEditUndoCommand.h"

#include "commands/BCommandId.h"
#include "commands/BCommandProcessor.h"

BEditUndoCommand::BEditUndoCommand(int)
    : BCommand(BCommandMode::Discard)
{
}

BEditUndoCommand::~BEditUndoCommand() = default;

bool BEditUndoCommand::doCommand()
{
    return BCommandProcessor::instance()->undo();
}

bool BEditUndoCommand::undoCommand()
{
    return true;
}

QString BEditUndoCommand::name() const
{
    return tr("Undo");
}

int BEditUndoCommand::id() const
{
    return BCommandId::EditUndo;
}
