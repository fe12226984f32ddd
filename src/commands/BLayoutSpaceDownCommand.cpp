/*
 * Distributes the selected controls vertically through the align base's distribute step, under its
 * own translated name and command id.
 */
#include "commands/BLayoutSpaceDownCommand.h"

#include "commands/BCommandId.h"

BLayoutSpaceDownCommand::BLayoutSpaceDownCommand(int mode)
    : BAlignCommand(mode)
{
}

BLayoutSpaceDownCommand::~BLayoutSpaceDownCommand() = default;

bool BLayoutSpaceDownCommand::doCommand()
{
    BCommand::doCommand();
    distribute(Qt::Vertical);
    // The result is success whatever the distribution changed.
    return true;
}

QString BLayoutSpaceDownCommand::name() const
{
    return tr("Distribute Vertically");
}

int BLayoutSpaceDownCommand::id() const
{
    return BCommandId::LayoutSpaceDown;
}
