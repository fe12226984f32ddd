#pragma once

#include "commands/BCommand.h"

#include <QList>
#include <QSizeF>

// Brings every control of the document that lies wholly off the canvas back
// to its nearest edge, as after a change to a smaller canvas. The moves are
// made by run; the command is filed only when it moved something. Undo and
// redo put back the stored state of the moved controls.
// Made by the canvas set-up, never by id.
class BLayoutKeepOnCanvasCommand : public BCommand
{
    Q_DECLARE_TR_FUNCTIONS(BLayoutKeepOnCanvasCommand)

public:
    explicit BLayoutKeepOnCanvasCommand(int mode = BCommandMode::Undoable);
    ~BLayoutKeepOnCanvasCommand() override;

    bool run(int value) override;
    QString name() const override;
    int id() const override;

    // How many controls run moved.
    int movedCount() const { return m_nMoved; }

private:
    static void collectStranded(CControl *pElement, const QSizeF &canvas, QList<CControl *> &stranded);

    int m_nMoved = 0;
};
