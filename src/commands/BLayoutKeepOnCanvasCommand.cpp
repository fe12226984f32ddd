#include "commands/BLayoutKeepOnCanvasCommand.h"

#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"

BLayoutKeepOnCanvasCommand::BLayoutKeepOnCanvasCommand(int mode)
    : BCommand(mode)
{
}

BLayoutKeepOnCanvasCommand::~BLayoutKeepOnCanvasCommand() = default;

BLayoutKeepOnCanvasCommand::CanvasState BLayoutKeepOnCanvasCommand::stateOf(const CCanvas &canvas)
{
    return {canvas, canvas.qmlProperty(QStringLiteral("topRow")), canvas.qmlProperty(QStringLiteral("bottomRow"))};
}

void BLayoutKeepOnCanvasCommand::keepCanvasBefore(const CCanvas &canvas)
{
    m_canvasBefore = stateOf(canvas);
}

// The processor puts back the controls' state after this: on the canvas
// they were kept for.
void BLayoutKeepOnCanvasCommand::putBack(const CanvasState &state) const
{
    CCanvas *pCanvas = model() ? model()->canvas() : nullptr;
    if (!pCanvas)
        return;
    // The settings come back; the view showing them stays the one now shown.
    QQuickView *pView = pCanvas->view();
    *pCanvas = state.canvas;
    pCanvas->setView(pView);
    pCanvas->setQmlProperty(QStringLiteral("topRow"), state.topRow);
    pCanvas->setQmlProperty(QStringLiteral("bottomRow"), state.bottomRow);
    pCanvas->apply();
    if (m_applyCanvas)
        m_applyCanvas();
}

void BLayoutKeepOnCanvasCommand::doCommand()
{
    const bool redo = state() == BCommandState::Undone;
    BCommand::doCommand();
    if (redo)
        putBack(m_canvasAfter);
}

void BLayoutKeepOnCanvasCommand::undoCommand()
{
    BCommand::undoCommand();
    putBack(m_canvasBefore);
}

// Every panel of every collection: a panel not shown now is shown later on
// the same canvas.
bool BLayoutKeepOnCanvasCommand::run(int)
{
    if (!model() || !model()->scenes() || !model()->canvas())
        return false;
    const QSizeF canvas = model()->controlAreaSize();
    if (canvas.isEmpty())
        return false;
    QList<CControl *> stranded;
    model()->scenes()->forEachControl([&canvas, &stranded](CControl *pControl) {
        if (pControl->topLeftOnCanvas(canvas) != pControl->bounds().topLeft())
            stranded.append(pControl);
    });
    if (stranded.isEmpty())
        return false;
    // Moving back by the offset would not give the same numbers again.
    recordStateBefore(stranded);
    for (CControl *pControl : std::as_const(stranded))
        pControl->keepOnCanvas(canvas);
    m_nMoved = int(stranded.size());
    m_canvasAfter = stateOf(*model()->canvas());
    submit(this);
    return true;
}

QString BLayoutKeepOnCanvasCommand::name() const
{
    return tr("Keep On Canvas");
}

int BLayoutKeepOnCanvasCommand::id() const
{
    return 0;
}
