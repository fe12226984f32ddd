#pragma once

#include "commands/BToolCommand.h"

// Moves the selected controls with the mouse, in grid steps, as long as they
// stay within reach of the canvas. Filed only when it moved something.
class BToolDragCommand : public BToolCommand
{
    Q_DECLARE_TR_FUNCTIONS(BToolDragCommand)

public:
    explicit BToolDragCommand(int mode = BCommandMode::Undoable);
    ~BToolDragCommand() override;

    void prepare() override;
    bool doCommand() override;
    bool undoCommand() override;
    // Offsets are the movement since the previous event: how far the pointer
    // is from where it holds the selection, which goes to the grid step
    // nearest the pointer.
    void mouseEvent(const QPointF &point, int handle, int id, int phase) override;
    QString name() const override;
    int id() const override;

    // The total movement, known once the gesture ended.
    QPointF offset() const { return m_offset; }
    // The rectangle the moved selection must touch; empty when no canvas
    // item tells the canvas size, and then nothing limits a drag.
    QRectF limit() const { return m_limit; }

private:
    void start();
    void step(const QPointF &offset);

    QPointF m_offset;
    QRectF m_limit;
};
