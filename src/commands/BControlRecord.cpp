/*
 * Saves controls into m_controls and writes them back later. capture empties the list and adds
 * each given control. add reads each control's widgets and follows the controls its drop sites
 * hold, depth first. restore writes the stored values back in list order. recaptured reads the
 * same listed controls afresh without following children, since the list already holds them.
 */
#include "commands/BControlRecord.h"

#include "model/CControl.h"

void BControlRecord::capture(const QList<CControl *> &controls)
{
    m_controls.clear();
    m_controls.reserve(controls.size());
    for (CControl *pControl : controls)
        add(pControl, true);
}

void BControlRecord::add(CControl *pControl, bool held)
{
    if (!pControl)
        return;
    ControlState state;
    state.pControl = pControl;
    state.attributes = pControl->attributes();
    state.horizontal = pControl->isHorizontal();
    QList<CControl *> children;
    for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
        if (!pWidget)
            continue;
        state.widgets.append({pWidget, pWidget->placement()});
        // A widget whose child is the control itself is skipped, so add never recurses on the same
        // control; with held false no child is taken.
        if (CControl *pChild = held ? pWidget->childControl() : nullptr; pChild && pChild != pControl)
            children.append(pChild);
    }
    m_controls.append(std::move(state));
    // Children come after their parent's entry, so restore writes a parent before the controls it
    // holds.
    for (CControl *pChild : std::as_const(children))
        add(pChild, true);
}

void BControlRecord::restore() const
{
    for (const ControlState &state : m_controls) {
        CControl *pControl = state.pControl;
        if (!pControl)
            continue;
        pControl->attributes() = state.attributes;
        pControl->setHorizontal(state.horizontal);
        for (const WidgetState &widget : state.widgets) {
            if (widget.pWidget && widget.pWidget->placement() != widget.placement)
                widget.pWidget->setPlacement(widget.placement);
        }
    }
}

BControlRecord BControlRecord::recaptured() const
{
    BControlRecord record;
    record.m_controls.reserve(m_controls.size());
    for (const ControlState &state : m_controls)
        record.add(state.pControl, false);
    return record;
}
