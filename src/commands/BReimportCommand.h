#pragma once

#include "commands/BCommand.h"

#include <memory>

struct MKeptDesign;

// A re-import of the design file that removed controls the user placed,
// filed once the import is done: undo puts the design of before back with
// those controls, bound and placed as they were; redo puts the design of
// after back without them. It owns the design and the controls it keeps.
class BReimportCommand : public BCommand
{
    Q_DECLARE_TR_FUNCTIONS(BReimportCommand)

public:
    explicit BReimportCommand(std::unique_ptr<MKeptDesign> pBefore);
    ~BReimportCommand() override;

    void doCommand() override;
    void undoCommand() override;
    QString name() const override;
    bool replacesTree() const override;

private:
    // Puts the kept design in place when it is the one of before (undo) or
    // of after (redo); a swap that fails leaves it kept as it was.
    void swapIfKept(bool before);

    std::unique_ptr<MKeptDesign> m_pKept;
    // Whether the kept design is the one of before the import.
    bool m_bKeepsBefore = true;
};
