#include "commands/BReimportCommand.h"

#include "model/MKeptDesign.h"
#include "model/MModel.h"

BReimportCommand::BReimportCommand(std::unique_ptr<MKeptDesign> pBefore)
    : BCommand(BCommandMode::Undoable)
    , m_pKept(std::move(pBefore))
{
}

BReimportCommand::~BReimportCommand() = default;

bool BReimportCommand::doCommand()
{
    // The first run files an import already done.
    if (state() != BCommandState::New && !swapDesign())
        return false;
    return BCommand::doCommand();
}

bool BReimportCommand::undoCommand()
{
    return swapDesign() && BCommand::undoCommand();
}

bool BReimportCommand::swapDesign()
{
    if (!model())
        return false;
    // On the panel acted on first: the controls put back are shown there.
    reselect();
    return model()->swapDesign(m_pKept);
}

QString BReimportCommand::name() const
{
    return tr("Import Design File");
}

bool BReimportCommand::replacesTree() const
{
    return true;
}
