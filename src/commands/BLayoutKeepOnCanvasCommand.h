#pragma once

#include "commands/BCommand.h"
#include "model/CCanvas.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <functional>

// Brings every control of the document that lies wholly off the canvas back
// to its nearest edge, after a change to a smaller canvas. The moves are
// made by run; the command is filed only when it moved something. It is
// the canvas change's undo step: undo puts back the canvas of before and the
// stored state of the moved controls, redo the canvas and state of after.
// Made by the canvas set-up, never by id.
class BLayoutKeepOnCanvasCommand : public BCommand
{
    Q_DECLARE_TR_FUNCTIONS(BLayoutKeepOnCanvasCommand)

public:
    explicit BLayoutKeepOnCanvasCommand(int mode = BCommandMode::Undoable);
    ~BLayoutKeepOnCanvasCommand() override;

    // The canvas before the change, with the rows its QML root shows.
    void keepCanvasBefore(const CCanvas &canvas);
    // Puts a canvas put back by undo or redo in force in the view and window.
    void setCanvasApplier(const std::function<void()> &apply) { m_applyCanvas = apply; }

    void doCommand() override;
    void undoCommand() override;
    bool run(int value) override;
    QString name() const override;
    int id() const override;

    // How many controls run moved.
    int movedCount() const { return m_nMoved; }

private:
    // A canvas as the project file writes it: its settings and the rows.
    struct CanvasState
    {
        CCanvas canvas;
        QString topRow;
        QString bottomRow;
    };

    static CanvasState stateOf(const CCanvas &canvas);
    void putBack(const CanvasState &state) const;

    int m_nMoved = 0;
    CanvasState m_canvasBefore;
    CanvasState m_canvasAfter;
    std::function<void()> m_applyCanvas;
};
