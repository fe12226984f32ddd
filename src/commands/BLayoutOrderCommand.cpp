/*
 * Changes the stacking of the selected controls on the current panel. run records each control and
 * its index, and doCommand reorders the panel's children with reordered(). restack then shifts the
 * widgets' z values so the drawn order agrees with the new order. undoCommand puts back the saved
 * z values, then the saved indices. Whether the controls rise or fall, and how far, comes from
 * raises(), passesAll() and reordered(). Both directions end in apply.
 */
#include "commands/BLayoutOrderCommand.h"

#include "commands/BCommandProcessor.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "widgets/WWidget.h"

#include <algorithm>

namespace {

// The lowest and highest z among the widgets of some controls.
struct LayerRange
{
    qreal low = 0.0;
    qreal high = 0.0;
    bool valid = false;
};

// The result has valid false when no control has a live widget; restack then leaves every z alone.
LayerRange layerRange(const QList<CControl *> &controls)
{
    LayerRange range;
    for (const CControl *pControl : controls) {
        for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
            if (!pWidget || !pWidget->widget())
                continue;
            const qreal z = pWidget->widgetProperty("z").toReal();
            range.low = range.valid ? qMin(range.low, z) : z;
            range.high = range.valid ? qMax(range.high, z) : z;
            range.valid = true;
        }
    }
    return range;
}

// Keeps each control's own layers (a fader's box below its track).
void shiftLayers(const QList<CControl *> &controls, qreal by)
{
    if (by == 0.0)
        return;
    for (const CControl *pControl : controls) {
        for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
            if (pWidget && pWidget->widget())
                pWidget->setWidgetProperty("z", pWidget->widgetProperty("z").toReal() + by);
        }
    }
}

} // namespace

BLayoutOrderCommand::BLayoutOrderCommand(int mode)
    : BCommand(mode)
{
}

BLayoutOrderCommand::~BLayoutOrderCommand() = default;

// This is null when the model's panel is not a CComposite; doCommand and undoCommand then change
// nothing.
CComposite *BLayoutOrderCommand::currentPanel() const
{
    return qobject_cast<CComposite *>(panel());
}

bool BLayoutOrderCommand::run(int)
{
    if (!model())
        return false;
    const QList<CControl *> selection = selectedControls();
    if (CComposite *pPanel = currentPanel(); pPanel && !selection.isEmpty()) {
        for (CControl *pControl : selection) {
            m_controls.append(pControl);
            // This is the index at run time; undo skips any entry saved below zero.
            m_savedIndices.append(pPanel->indexOf(pControl));
        }
    }
    if (selection.isEmpty())
        return false;
    BCommandProcessor::instance()->execute(this);
    return true;
}

bool BLayoutOrderCommand::doCommand()
{
    BCommand::doCommand();
    CComposite *pPanel = currentPanel();
    if (!pPanel)
        return true;
    QList<CControl *> selected;
    // The guarded pointers drop controls deleted since run, and the contains test drops any
    // control the panel no longer holds.
    for (const QPointer<CControl> &pControl : std::as_const(m_controls)) {
        if (pControl && pPanel->contains(pControl))
            selected.append(pControl);
    }
    if (selected.isEmpty())
        return true;
    const QList<CControl *> before = pPanel->children();
    const QList<CControl *> after = reordered(before, selected);
    // The layers are saved on every do, redo included, from before the move, so undo returns the z
    // values of just before it.
    m_savedLayers = layersOf(before);
    restack(before, after, selected);
    apply(pPanel, after);
    return true;
}

bool BLayoutOrderCommand::undoCommand()
{
    BCommand::undoCommand();
    CComposite *pPanel = currentPanel();
    if (!pPanel)
        return true;
    restoreLayers(m_savedLayers);
    // Every moved control out first, then back lowest index first: each one
    // lands where it was, since all below it are in place by then.
    QList<QPair<int, CControl *>> moved;
    for (int i = 0; i < m_controls.size(); ++i) {
        CControl *pControl = m_controls.at(i);
        if (pControl && m_savedIndices.at(i) >= 0 && pPanel->contains(pControl))
            moved.append({m_savedIndices.at(i), pControl});
    }
    if (moved.isEmpty())
        return true;
    std::stable_sort(moved.begin(), moved.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<CControl *> order = pPanel->children();
    for (const auto &entry : std::as_const(moved))
        order.removeOne(entry.second);
    for (const auto &entry : std::as_const(moved))
        order.insert(qBound(0, entry.first, int(order.size())), entry.second);
    apply(pPanel, order);
    return true;
}

// Ties of z go by the panel's order, which the moves have settled: a shift
// only as far as the highest (lowest) z of those passed is enough.
void BLayoutOrderCommand::restack(const QList<CControl *> &before, const QList<CControl *> &after,
                                  const QList<CControl *> &selected) const
{
    QList<CControl *> others;
    QList<CControl *> passed;
    // A control that is not selected counts as passed when passesAll() holds, or when some
    // selected control crossed it. For a raise, passed means it was above that control and no
    // longer is; otherwise it means it was below and now is above.
    for (CControl *pOther : after) {
        if (selected.contains(pOther))
            continue;
        others.append(pOther);
        for (CControl *pControl : selected) {
            const bool wasAbove = before.indexOf(pOther) > before.indexOf(pControl);
            const bool isAbove = after.indexOf(pOther) > after.indexOf(pControl);
            if (passesAll() || (raises() ? wasAbove && !isAbove : !wasAbove && isAbove)) {
                passed.append(pOther);
                break;
            }
        }
    }
    const LayerRange moving = layerRange(selected);
    const LayerRange past = layerRange(passed);
    if (!moving.valid || !past.valid)
        return;
    if (raises()) {
        // Example: with passed controls up to z 5 and moving ones from z 2, every moving widget
        // rises by 3. The lowest moving widget then ties at z 5, and the panel order settles the
        // tie.
        shiftLayers(selected, qMax(0.0, past.high - moving.low));
        return;
    }
    const qreal by = past.low - moving.high;
    if (by >= 0.0)
        return;
    // The file keeps no z below zero: the others rise instead.
    const qreal lift = qMax(0.0, -(moving.low + by));
    shiftLayers(selected, by + lift);
    shiftLayers(others, lift);
}

// Each live widget is paired with its z, so restoreLayers can set back whichever widgets still
// exist.
BLayoutOrderCommand::Layers BLayoutOrderCommand::layersOf(const QList<CControl *> &controls)
{
    Layers layers;
    for (const CControl *pControl : controls) {
        for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
            if (pWidget && pWidget->widget())
                layers.append({pWidget, pWidget->widgetProperty("z").toReal()});
        }
    }
    return layers;
}

void BLayoutOrderCommand::restoreLayers(const Layers &layers)
{
    for (const auto &layer : layers) {
        if (layer.first && layer.first->widget())
            layer.first->setWidgetProperty("z", layer.second);
    }
}

void BLayoutOrderCommand::apply(CComposite *pPanel, const QList<CControl *> &order)
{
    // When reorderChildren returns false, the model is not asked to reparent the panel.
    if (pPanel->reorderChildren(order) && model())
        model()->reparentToCanvas(pPanel);
}
