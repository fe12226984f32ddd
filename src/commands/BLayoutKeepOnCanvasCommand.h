#pragma once

#include "commands/BCommand.h"
#include "model/CCanvas.h"
#include "model/CControl.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <functional>

// The canvas change's undo step. It fits every panel of the document that
// does not lie wholly on the new canvas onto it as one arrangement
// (CComposite::fitPlaces), then centres every panel when the canvas asks
// for centring. gather finds what may move and records its state; the
// processor's first doCommand moves it, and discards the command when
// nothing moved. Undo puts back the canvas of before and the
// stored state of the moved controls, redo the canvas and state of after.
// Made by the canvas set-up, never by id.
class BLayoutKeepOnCanvasCommand : public BCommand
{
    Q_DECLARE_TR_FUNCTIONS(BLayoutKeepOnCanvasCommand)

public:
    explicit BLayoutKeepOnCanvasCommand(int mode = BCommandMode::Undoable);
    ~BLayoutKeepOnCanvasCommand() override;

    // The canvas before the change, with the rows its QML root shows, and
    // where every control stood on it (the model set first).
    void keepCanvasBefore(const CCanvas &canvas);
    // Whether the panels are fitted onto the canvas, or only centred.
    void setFitting(bool fitting) { m_bFitting = fitting; }
    // Puts a canvas put back by undo or redo in force in the view and window.
    void setCanvasApplier(const std::function<void()> &apply) { m_applyCanvas = apply; }

    // Finds the panels the fit or the centring may change, and records the
    // state of their controls; false when there are none.
    bool gather();
    bool doCommand() override;
    bool undoCommand() override;
    QString name() const override;
    int id() const override;

    // How many controls the fit moves, and how many of them it makes
    // smaller, as gather found them, from where they stood before the change.
    int fittedCount() const { return int(m_places.size()); }
    int resizedCount() const { return m_nResized; }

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

    // Where the fit puts each control it changes, as gather found it.
    QList<CControl::CanvasPlace> m_places;
    // Where the controls stood before the change.
    CControl::Arrangement m_before;
    int m_nResized = 0;
    bool m_bFitting = true;
    QSizeF m_canvas;
    CanvasState m_canvasBefore;
    CanvasState m_canvasAfter;
    std::function<void()> m_applyCanvas;
};
