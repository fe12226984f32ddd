#pragma once

#include "commands/BCommand.h"
#include "model/CCanvas.h"

#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <functional>

// The canvas change's undo step. It brings every control of the document that
// lies wholly off the new canvas back to its nearest edge, then centres every
// panel when the canvas asks for centring. gather finds what may move and
// records its state; the processor's first doCommand moves it, and discards
// the command when nothing moved. Undo puts back the canvas of before and the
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

    // Finds the controls off the canvas and the panels the moves or the
    // centring may change, and records their state; false when there are none.
    bool gather();
    void doCommand() override;
    void undoCommand() override;
    QString name() const override;
    int id() const override;

    // How many controls lie off the canvas, as gather found them.
    int strandedCount() const { return int(m_stranded.size()); }

private:
    // A canvas as the project file writes it: its settings and the rows.
    struct CanvasState
    {
        CCanvas::Settings settings;
        QString topRow;
        QString bottomRow;
    };

    static CanvasState stateOf(const CCanvas &canvas);
    void putBack(const CanvasState &state) const;
    // The moves; false when nothing moved.
    bool act();

    QList<QPointer<CControl>> m_stranded;
    QSizeF m_canvas;
    CanvasState m_canvasBefore;
    CanvasState m_canvasAfter;
    std::function<void()> m_applyCanvas;
};
