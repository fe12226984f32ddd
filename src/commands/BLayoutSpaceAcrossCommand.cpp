/*
 * Distributes the selected controls horizontally through the align base's distribute step, under
 * its own translated name and command id.
 */
#include "commands/BLayoutSpaceAcrossCommand.h"

#include "commands/BCommandId.h"

BLayoutSpaceAcrossCommand::BLayoutSpaceAcrossCommand(int mode)
    : BAlignCommand(mode)
{
}

BLayoutSpaceAcrossCommand::~BLayoutSpaceAcrossCommand() = default;

bool BLayoutSpaceAcrossCommand::doCommand()
{
    BCommand::doCommand();
    distribute(Qt::Horizontal);
    // Success is reported with no check of what the distribution did.
    return true;
}

QString BLayoutSpaceAcrossCommand::name() const
{
    return tr("Distribute Horizontally");
}

int BLayoutSpaceAcrossCommand::id() const
{
    return BCommandId::LayoutSpaceAcross;
}
