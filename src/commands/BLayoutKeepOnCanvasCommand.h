#pragma once

#include "commands/BCommand.h"

#include <QList>
#include <QPointer>
#include <QPointF>
#include <QSizeF>

// Brings every control of the document that lies wholly off the canvas back
// to its nearest edge, as after a change to a smaller canvas. The moves are
// made by run; the command is filed only when it moved something. Undo puts
// each moved control back where it was, redo where run put it.
// Made by the canvas set-up, never by id.
class BLayoutKeepOnCanvasCommand : public BCommand
{
    Q_DECLARE_TR_FUNCTIONS(BLayoutKeepOnCanvasCommand)

public:
    explicit BLayoutKeepOnCanvasCommand(int mode = BCommandMode::Undoable);
    ~BLayoutKeepOnCanvasCommand() override;

    bool run(int value) override;
    void doCommand() override;
    void undoCommand() override;
    QString name() const override;
    int id() const override;

    // How many controls run moved.
    int movedCount() const { return int(m_moves.size()); }

private:
    struct Move
    {
        QPointer<CControl> pControl;
        QPointF before;
        QPointF after;
    };

    void keepWithin(CControl *pElement, const QSizeF &canvas);
    static void moveTo(CControl *pControl, const QPointF &topLeft);

    QList<Move> m_moves;
};
