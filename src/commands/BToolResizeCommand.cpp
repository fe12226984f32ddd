/*
 * Resizes every selected control to the first one's width or height plus each drag step, taking
 * each control's rectangle at the press and again at the release. Undo and redo fit each live
 * control back into its stored rectangle, and the first control's sizes before and after are kept
 * for callers. The mode set at do time files the gesture only when it finished and some rectangle
 * changed.
 */
#include "commands/BToolResizeCommand.h"

#include "commands/BCommandId.h"
#include "model/CControl.h"
#include "views/VGrid.h"

BToolResizeCommand::BToolResizeCommand(int mode)
    : BToolCommand(mode)
    , m_nEdge(0)
    , m_dOldWidth(-1.0)
    , m_dOldHeight(-1.0)
    , m_dNewWidth(-1.0)
    , m_dNewHeight(-1.0)
    , m_bFinished(false)
{
    setMode(BCommandMode::Discard);
}

BToolResizeCommand::~BToolResizeCommand() = default;

void BToolResizeCommand::mouseEvent(const QPointF &point, int handle, int, int phase)
{
    if (!hasSelection())
        return;
    // The first event of any phase starts the gesture, so the rectangles before are taken ahead of
    // any change.
    if (!m_bStarted)
        start(handle);
    if (phase == 2)
        step(grid().place(point));
    else if (phase == 3)
        finish();
}

void BToolResizeCommand::start(int edge)
{
    m_nEdge = edge;
    const QList<CControl *> controls = selection();
    for (CControl *pControl : controls)
        m_oldRects.insert(pControl, pControl->bounds());
    // The hasSelection check in mouseEvent ensures at least one live control here.
    const QRectF first = controls.first()->bounds();
    m_dOldWidth = first.width();
    m_dOldHeight = first.height();
    m_bStarted = true;
}

void BToolResizeCommand::step(const QPointF &offset)
{
    // Any other edge is recorded but resizes nothing.
    if (m_nEdge != RightEdge && m_nEdge != BottomEdge)
        return;
    const QList<CControl *> controls = selection();
    // The first control's width is read once per step, before any refit: with width 100 and offset
    // 5, every control is fit to width 105.
    const QRectF first = controls.first()->bounds();
    for (CControl *pControl : controls) {
        QRectF rect = pControl->bounds();
        if (m_nEdge == RightEdge)
            rect.setWidth(first.width() + offset.x());
        else
            rect.setHeight(first.height() + offset.y());
        // From the size at the press: a control the canvas fit made smaller
        // than its kind's least size keeps it, not the kind's.
        pControl->fitToRect(rect, pControl->leastSizeFrom(m_oldRects.value(pControl).size()));
    }
}

// The release's own offset is not applied: the last move already placed the edge.
void BToolResizeCommand::finish()
{
    const QList<CControl *> controls = selection();
    for (CControl *pControl : controls)
        m_newRects.insert(pControl, pControl->bounds());
    // Only the first control is told to save its layout.
    CControl *pFirst = controls.first();
    const QRectF first = pFirst->bounds();
    m_dNewWidth = first.width();
    m_dNewHeight = first.height();
    m_bFinished = true;
    pFirst->saveLayout();
    notifyGeometryEdited();
}

bool BToolResizeCommand::changedAny() const
{
    // Sizes must differ exactly, so a drag back to the starting size is discarded.
    for (auto it = m_newRects.cbegin(); it != m_newRects.cend(); ++it) {
        if (m_oldRects.value(it.key()) != it.value())
            return true;
    }
    return false;
}

void BToolResizeCommand::applyRects(const QHash<CControl *, QRectF> &rects, const QList<CControl *> &controls)
{
    for (CControl *pControl : controls) {
        const auto it = rects.constFind(pControl);
        if (it == rects.cend())
            continue;
        QRectF rect = it.value();
        // Here the stored size is also the least size, whereas step derives the least size from
        // the size at the press.
        pControl->fitToRect(rect, rect.size());
    }
}

bool BToolResizeCommand::doCommand()
{
    if (state() == BCommandState::Undone) {
        BCommand::doCommand();
        applyRects(m_newRects, selection());
    }
    setState(BCommandState::Done);
    setMode(m_bFinished && changedAny() ? BCommandMode::Undoable : BCommandMode::Discard);
    return true;
}

bool BToolResizeCommand::undoCommand()
{
    BCommand::undoCommand();
    applyRects(m_oldRects, selection());
    return true;
}

QString BToolResizeCommand::name() const
{
    return tr("Resize");
}

int BToolResizeCommand::id() const
{
    return BCommandId::ToolResize;
}
