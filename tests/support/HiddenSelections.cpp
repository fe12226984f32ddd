/*
 * Hides the currently visible selection overlays of the given controls' widgets for one scope and
 * shows exactly those again when it ends.
 */
#include "HiddenSelections.h"

#include "model/CControl.h"
#include "widgets/WWidget.h"

#include <QQuickItem>

HiddenSelections::HiddenSelections(const QList<const CControl *> &controls)
{
    for (const CControl *pControl : controls) {
        for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
            auto *pOverlay = pWidget ? qobject_cast<QQuickItem *>(pWidget->selection()) : nullptr;
            // Only overlays visible now are recorded, so one that was already hidden stays hidden
            // afterwards.
            if (pOverlay && pOverlay->isVisible()) {
                m_hidden << pOverlay;
                pOverlay->setVisible(false);
            }
        }
    }
}

HiddenSelections::~HiddenSelections()
{
    // QPointer skips overlays deleted meanwhile.
    for (const QPointer<QQuickItem> &pOverlay : std::as_const(m_hidden)) {
        if (pOverlay)
            pOverlay->setVisible(true);
    }
}
