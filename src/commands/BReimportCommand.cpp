#include "commands/BReimportCommand.h"

#include "model/MKeptDesign.h"
#include "model/MModel.h"

BReimportCommand::BReimportCommand(std::unique_ptr<MKeptDesign> pBefore)
    : BCommand(BCommandMode::Undoable)
    , m_pKept(std::move(pBefore))
{
}

BReimportCommand::~BReimportCommand() = default;

void BReimportCommand::doCommand()
{
    // The first run files an import already done.
    const bool redo = state() != BCommandState::New;
    BCommand::doCommand();
    if (redo)
        swapIfKept(false);
}

void BReimportCommand::undoCommand()
{
    BCommand::undoCommand();
    swapIfKept(true);
}

void BReimportCommand::swapIfKept(bool before)
{
    if (m_bKeepsBefore != before || !model() || !model()->swapDesign(m_pKept))
        return;
    m_bKeepsBefore = !m_bKeepsBefore;
}

QString BReimportCommand::name() const
{
    return tr("Import Design File");
}

bool BReimportCommand::replacesTree() const
{
    return true;
}
