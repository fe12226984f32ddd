/*
 * Lines up the selected controls, each on its own against a target rectangle or all as one block,
 * and spaces their centres evenly. run records each selected control with its rectangle and hands
 * the command to the processor, which calls doCommand; undoCommand moves each recorded control
 * that still exists back to its saved top-left. m_controls and m_savedRects grow in pairs in run,
 * so index i matches across them, and every move ends with keepOnCanvas.
 */
#include "commands/BAlignCommand.h"

#include "commands/BCommandProcessor.h"
#include "model/CControl.h"
#include "model/MModel.h"

#include <QQuickItem>

#include <algorithm>

BAlignCommand::BAlignCommand(int mode)
    : BCommand(mode)
    , m_nAlignment(Qt::AlignHCenter | Qt::AlignVCenter)
{
}

BAlignCommand::~BAlignCommand() = default;

bool BAlignCommand::run(int)
{
    // Returns false, leaving the command with the caller, when there is no model or nothing is
    // selected; controls are recorded only when a panel was prepared. After execute the processor
    // owns the command.
    if (!model())
        return false;
    const QList<CControl *> selection = selectedControls();
    if (panel() && !selection.isEmpty()) {
        for (CControl *pControl : selection) {
            m_controls.append(pControl);
            m_savedRects.append(pControl->bounds());
        }
    }
    if (selection.isEmpty())
        return false;
    recordStateBefore(selection);
    BCommandProcessor::instance()->execute(this);
    return true;
}

QList<CControl *> BAlignCommand::controls() const
{
    QList<CControl *> result;
    // Controls deleted since run are dropped, so this list can be shorter than the recorded one.
    for (const QPointer<CControl> &pControl : m_controls) {
        if (pControl)
            result.append(pControl);
    }
    return result;
}

bool BAlignCommand::doCommand()
{
    BCommand::doCommand();
    // The constructor's default flag combines two alignments and so matches no case of
    // alignOffset: only keepOnCanvas can move anything then.
    alignEach(boundsOf(controls()), m_nAlignment);
    return true;
}

bool BAlignCommand::undoCommand()
{
    BCommand::undoCommand();
    // Only the position is put back, by the offset between the saved and the current top-left; the
    // size is left as it is.
    for (int i = 0; i < m_controls.size() && i < m_savedRects.size(); ++i) {
        if (CControl *pControl = m_controls.at(i)) {
            const QRectF now = pControl->bounds();
            pControl->moveBy(m_savedRects.at(i).topLeft() - now.topLeft());
        }
    }
    return true;
}

QRectF BAlignCommand::boundsOf(const QList<CControl *> &controls)
{
    QRectF united;
    // An empty list gives a null rectangle. Example: (0,0,10,10) and a control of no size at
    // (200,5) give the corners (0,0) and (200,10).
    for (int i = 0; i < controls.size(); ++i) {
        const QRectF rect = controls.at(i)->bounds();
        // united() would drop a control of no size.
        united = i == 0 ? rect : QRectF(QPointF(qMin(united.left(), rect.left()), qMin(united.top(), rect.top())),
                                        QPointF(qMax(united.right(), rect.right()),
                                                qMax(united.bottom(), rect.bottom())));
    }
    return united;
}

QPointF BAlignCommand::alignOffset(const QRectF &target, const QRectF &rect, int flag)
{
    // Example: a target at x 0 with width 100 and a rect at x 10 with width 20 give, for
    // AlignHCenter, (50 - 20, 0) = (30, 0). A combined or unknown flag returns a zero offset.
    switch (flag) {
    case Qt::AlignLeft:
        return {target.x() - rect.x(), 0};
    case Qt::AlignRight:
        return {(target.width() + target.x()) - (rect.x() + rect.width()), 0};
    case Qt::AlignHCenter:
        return {(target.width() * 0.5 + target.x()) - (rect.width() * 0.5 + rect.x()), 0};
    case Qt::AlignTop:
        return {0, target.y() - rect.y()};
    case Qt::AlignBottom:
        return {0, (target.height() + target.y()) - (rect.height() + rect.y())};
    case Qt::AlignVCenter:
        return {0, (target.height() * 0.5 + target.y()) - (rect.height() * 0.5 + rect.y())};
    default:
        return {};
    }
}

void BAlignCommand::alignEach(const QRectF &target, int flag) const
{
    for (CControl *pControl : controls())
        pControl->moveBy(alignOffset(target, pControl->bounds(), flag));
    keepOnCanvas();
}

void BAlignCommand::alignBlock(const QRectF &target, int flag) const
{
    const QList<CControl *> selection = controls();
    const QPointF offset = alignOffset(target, boundsOf(selection), flag);
    for (CControl *pControl : selection)
        pControl->moveBy(offset);
    keepOnCanvas();
}

void BAlignCommand::distribute(Qt::Orientation orientation) const
{
    QList<CControl *> list = controls();
    if (list.size() <= 2)
        return;
    const bool across = orientation == Qt::Horizontal;
    const auto exactCentre = [across](const CControl *pControl) {
        const QRectF r = pControl->bounds();
        return across ? r.x() + r.width() * 0.5 : r.y() + r.height() * 0.5;
    };
    // Sorting and spacing use centres rounded to float, while each move is measured from the exact
    // centre. Example: centres 0, 10 and 40 give a step of 20, so the middle control moves by +10.
    const auto centre = [&exactCentre](const CControl *pControl) { return float(exactCentre(pControl)); };
    // Equal centres keep the selection's order.
    std::stable_sort(list.begin(), list.end(),
                     [&centre](const CControl *a, const CControl *b) { return centre(a) < centre(b); });
    const float first = centre(list.first());
    const float step = (centre(list.last()) - first) / float(list.size() - 1);
    float position = first;
    for (int i = 1; i < list.size() - 1; ++i) {
        position += step;
        const double offset = double(position) - exactCentre(list.at(i));
        list.at(i)->moveBy(across ? QPointF(offset, 0) : QPointF(0, offset));
    }
    keepOnCanvas();
}

// Aligned to a control that hangs off an edge, a smaller one would land
// wholly outside, out of reach of the mouse. The places are the user's
// choice: only a corner is kept in reach.
void BAlignCommand::keepOnCanvas() const
{
    if (model())
        CControl::placeOnCanvas(controls(), model()->controlAreaSize(), CControl::CanvasRule::CornerInReach);
}

QRectF BAlignCommand::canvasRect() const
{
    const QQuickItem *pCanvas = model() ? model()->qmlRootItem() : nullptr;
    return pCanvas ? QRectF(0, 0, pCanvas->width(), pCanvas->height()) : QRectF();
}

QString BAlignCommand::name() const
{
    return QStringLiteral("Align???");
}

int BAlignCommand::id() const
{
    return 0;
}
