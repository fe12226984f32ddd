/*
 * Collects the selected controls of the model's current panel into guarded pointers when the
 * command is prepared, and records the state before from them. The gesture commands built on it
 * then get the controls that still exist, their joint bounds, a joint move, the grid at the view
 * scale and a geometry-edited broadcast. With no model or panel nothing is collected, and every
 * helper sees an empty selection.
 */
#include "commands/BToolCommand.h"

#include "controllers/NotifyEventId.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "views/VGrid.h"

BToolCommand::BToolCommand(int mode)
    : BCommand(mode)
    , m_bStarted(false)
{
}

BToolCommand::~BToolCommand() = default;

void BToolCommand::prepare()
{
    BCommand::prepare();
    collectSelection();
    recordStateBefore(selection());
}

void BToolCommand::collectSelection()
{
    m_selection.clear();
    CControl *pPanel = model() ? model()->currentPanel() : nullptr;
    if (!pPanel)
        return;
    // A temporary composite marked not-owner receives the selected controls and is emptied before
    // it goes out of scope.
    CComposite selected;
    selected.setNotOwner(true);
    pPanel->collectSelected(&selected);
    for (CControl *pControl : selected.children())
        m_selection.append(pControl);
    selected.clear();
}

QList<CControl *> BToolCommand::selection() const
{
    QList<CControl *> controls;
    for (const QPointer<CControl> &pControl : m_selection) {
        if (pControl)
            controls.append(pControl);
    }
    return controls;
}

bool BToolCommand::hasSelection() const
{
    return firstControl() != nullptr;
}

CControl *BToolCommand::firstControl() const
{
    for (const QPointer<CControl> &pControl : m_selection) {
        if (pControl)
            return pControl;
    }
    return nullptr;
}

QRectF BToolCommand::selectionBounds() const
{
    // The null start rectangle makes the union begin at the first control's bounds, and an empty
    // selection gives a null rectangle.
    QRectF rect;
    for (const CControl *pControl : selection())
        rect = rect.united(pControl->bounds());
    return rect;
}

void BToolCommand::moveSelection(const QPointF &offset)
{
    for (CControl *pControl : selection())
        pControl->moveBy(offset);
}

VGrid BToolCommand::grid() const
{
    return model() ? VGrid(model()->viewScale()) : VGrid();
}

void BToolCommand::notifyGeometryEdited()
{
    if (MModel *pModel = model())
        pModel->notifyControllers(NotifyEventId::GeometryEdited);
}
