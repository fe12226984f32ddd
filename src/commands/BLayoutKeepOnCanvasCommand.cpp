#include "commands/BLayoutKeepOnCanvasCommand.h"

#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"

#include <algorithm>

BLayoutKeepOnCanvasCommand::BLayoutKeepOnCanvasCommand(int mode)
    : BCommand(mode)
{
}

BLayoutKeepOnCanvasCommand::~BLayoutKeepOnCanvasCommand() = default;

BLayoutKeepOnCanvasCommand::CanvasState BLayoutKeepOnCanvasCommand::stateOf(const CCanvas &canvas)
{
    return {canvas.settings(), canvas.qmlProperty(QStringLiteral("topRow")),
            canvas.qmlProperty(QStringLiteral("bottomRow"))};
}

void BLayoutKeepOnCanvasCommand::keepCanvasBefore(const CCanvas &canvas)
{
    m_canvasBefore = stateOf(canvas);
    m_before.clear();
    if (!model())
        return;
    for (const CComposite *pPanel : model()->panels())
        pPanel->forEachControl([this](CControl *pControl) { m_before.insert(pControl, pControl->bounds()); });
}

// The processor puts back the controls' state after this: on the canvas
// they were kept for.
void BLayoutKeepOnCanvasCommand::putBack(const CanvasState &state) const
{
    CCanvas *pCanvas = model() ? model()->canvas() : nullptr;
    if (!pCanvas)
        return;
    pCanvas->setSettings(state.settings);
    pCanvas->setQmlProperty(QStringLiteral("topRow"), state.topRow);
    pCanvas->setQmlProperty(QStringLiteral("bottomRow"), state.bottomRow);
    pCanvas->apply();
    if (m_applyCanvas)
        m_applyCanvas();
}

bool BLayoutKeepOnCanvasCommand::doCommand()
{
    const int before = state();
    BCommand::doCommand();
    if (before == BCommandState::Undone)
        putBack(m_canvasAfter);
    else if (before == BCommandState::New && !act())
        setMode(BCommandMode::Discard);
    return true;
}

bool BLayoutKeepOnCanvasCommand::undoCommand()
{
    BCommand::undoCommand();
    putBack(m_canvasBefore);
    return true;
}

// Every panel of every collection: a panel not shown now is shown later on
// the same canvas.
bool BLayoutKeepOnCanvasCommand::gather()
{
    m_places.clear();
    m_nResized = 0;
    if (!model() || !model()->scenes() || !model()->canvas())
        return false;
    m_canvas = model()->controlAreaSize();
    if (m_canvas.isEmpty())
        return false;
    // A panel the fit changes may stand off centre after it.
    QList<CComposite *> panels = model()->panelsOffCentre();
    for (CComposite *pPanel : m_bFitting ? model()->panels() : QList<CComposite *>()) {
        const QList<CControl::CanvasPlace> places = pPanel->fitPlaces(m_canvas, m_before);
        if (places.isEmpty())
            continue;
        m_places += places;
        if (!panels.contains(pPanel))
            panels.append(pPanel);
    }
    m_nResized = int(std::count_if(m_places.cbegin(), m_places.cend(),
                                   [](const CControl::CanvasPlace &place) { return place.resized; }));
    QList<CControl *> changing;
    for (const CComposite *pPanel : std::as_const(panels)) {
        for (CControl *pChild : pPanel->children()) {
            if (pChild)
                changing.append(pChild);
        }
    }
    if (changing.isEmpty())
        return false;
    // Moving back by the offset would not give the same numbers again.
    recordStateBefore(changing);
    return true;
}

// Fitted first: what comes onto the canvas is centred with the rest.
bool BLayoutKeepOnCanvasCommand::act()
{
    CControl::takePlaces(m_places);
    bool moved = !m_places.isEmpty();
    if (model() && model()->centerControls() > 0)
        moved = true;
    if (model() && model()->canvas())
        m_canvasAfter = stateOf(*model()->canvas());
    return moved;
}

QString BLayoutKeepOnCanvasCommand::name() const
{
    return tr("Keep On Canvas");
}

int BLayoutKeepOnCanvasCommand::id() const
{
    return 0;
}
