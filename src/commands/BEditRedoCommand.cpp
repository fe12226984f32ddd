/*
 * Redo is a one-shot action: doCommand asks the command processor singleton to redo its newest
 * entry and returns that result. undoCommand does nothing and reports success.
 */
#include "commands/BEditRedoCommand.h"

#include "commands/BCommandId.h"
#include "commands/BCommandProcessor.h"
#include "utility/LogCategories.h"

#include <QDebug>

BEditRedoCommand::BEditRedoCommand(int)
    : BCommand(BCommandMode::Discard)
{
}

BEditRedoCommand::~BEditRedoCommand() = default;

bool BEditRedoCommand::doCommand()
{
    return BCommandProcessor::instance()->redo();
}

bool BEditRedoCommand::undoCommand()
{
    qCDebug(lcCommands) << "";
    return true;
}

QString BEditRedoCommand::name() const
{
    return tr("Redo");
}

int BEditRedoCommand::id() const
{
    return BCommandId::EditRedo;
}
