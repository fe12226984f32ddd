#pragma once

#include "commands/BCommand.h"

#include <memory>

struct MKeptDesign;

// A re-import of the design file that removed controls the user placed,
// filed once the import is done: undo puts the design of before back with
// those controls, bound and placed as they were; redo puts the design of
// after back without them. It owns the design the tree does not hold, with
// the controls only that design binds: the one of before while done, the
// one of after while undone. A step whose design no longer reads is not
// taken, and changes nothing.
class BReimportCommand : public BCommand
{
    Q_DECLARE_TR_FUNCTIONS(BReimportCommand)

public:
    explicit BReimportCommand(std::unique_ptr<MKeptDesign> pBefore);
    ~BReimportCommand() override;

    bool doCommand() override;
    bool undoCommand() override;
    QString name() const override;
    bool replacesTree() const override;

private:
    // The kept design in place of the tree's, which is kept in its stead.
    bool swapDesign();

    std::unique_ptr<MKeptDesign> m_pKept;
};
