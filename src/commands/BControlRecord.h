#pragma once

#include "model/CAttributes.h"
#include "widgets/WWidget.h"

#include <QList>
#include <QPointer>

class CControl;

// The stored state of some controls at one moment: each widget's placement
// (its rectangle, layer, fractions and outline, as the project file writes
// them), the control's binding attributes and its orientation flag. A
// command keeps one from before and one from after it acted; undo and redo
// put the numbers back as they were, where undoing the action itself would
// only compute numbers close to them. A control held by a drop site is kept with the site.
// Controls and widgets gone since are skipped.
class BControlRecord
{
public:
    void capture(const QList<CControl *> &controls);
    void restore() const;
    bool isEmpty() const { return m_controls.isEmpty(); }
    // The same controls, as they stand now.
    BControlRecord recaptured() const;

private:
    struct WidgetState
    {
        QPointer<WWidget> pWidget;
        WWidget::Placement placement;
    };
    struct ControlState
    {
        QPointer<CControl> pControl;
        CAttributes attributes;
        bool horizontal = false;
        QList<WidgetState> widgets;
    };

    // Adds the control, and with `held` the controls its drop sites hold.
    void add(CControl *pControl, bool held);

    QList<ControlState> m_controls;
};
