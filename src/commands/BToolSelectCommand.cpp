/*
 * Keeps the canvas selection as guarded pointers, sets each control's selected or normal mode, and
 * broadcasts selection changes. Pointer and key events go to a tool command that the factory makes
 * for the gesture's id, given this command's model and target. At the release, or when a press or
 * another id interrupts, that tool is finished and submitted. This command itself changes nothing
 * on do or undo and stays discarded.
 */
#include "commands/BToolSelectCommand.h"

#include "commands/BCommandFactory.h"
#include "commands/BCommandId.h"
#include "controllers/NotifyEventId.h"
#include "model/CControl.h"
#include "model/MModel.h"

#include <QSet>

#include <utility>

BToolSelectCommand::BToolSelectCommand(int mode)
    : BCommand(mode)
{
    setMode(BCommandMode::Discard);
}

BToolSelectCommand::~BToolSelectCommand() = default;

void BToolSelectCommand::prepare()
{
    // No panel or scene of its own: the tool lives across projects.
}

bool BToolSelectCommand::doCommand()
{
    return true;
}

bool BToolSelectCommand::undoCommand()
{
    return true;
}

bool BToolSelectCommand::run(int value)
{
    // Value 0 reapplies the selected mode and broadcasts, and value 1 clears the selection; every
    // value returns false.
    if (value == 0) {
        for (CControl *pControl : selection())
            pControl->setMode(CControl::ModeSelected);
        notifySelectionChanged();
    } else if (value == 1) {
        clearSelection();
    }
    return false;
}

void BToolSelectCommand::setActive(bool active)
{
    BCommand::setActive(active);
    // Deactivating clears the selection and resets every control's mode.
    if (!active)
        clearSelection();
}

void BToolSelectCommand::select(CControl *pControl)
{
    // Only Shift with no other modifier adds. Without it, clicking a control that is already
    // selected keeps the whole selection. No broadcast is sent here.
    const bool bAdding = modifiers() == int(Qt::ShiftModifier);
    if (!bAdding && !isSelected(pControl))
        clearSelection();
    if (!pControl)
        return;
    if (!isSelected(pControl))
        m_selection.append(pControl);
    pControl->setMode(CControl::ModeSelected);
}

void BToolSelectCommand::selectOnly(const QList<CControl *> &controls)
{
    const QList<CControl *> before = selection();
    // Controls in both lists keep their selected mode throughout. Nulls and duplicates in the new
    // list are skipped, so each control is listed once.
    const QSet<const CControl *> staying(controls.cbegin(), controls.cend());
    m_selection.clear();
    for (CControl *pControl : before) {
        if (!staying.contains(pControl))
            pControl->setMode(CControl::ModeNormal);
    }
    QSet<const CControl *> added;
    for (CControl *pControl : controls) {
        if (!pControl || added.contains(pControl))
            continue;
        added.insert(pControl);
        m_selection.append(pControl);
        pControl->setMode(CControl::ModeSelected);
    }
    notifySelectionChanged();
}

void BToolSelectCommand::reset()
{
    // Forgets the list only: modes stay as they are and nothing is broadcast.
    m_selection.clear();
}

void BToolSelectCommand::mouseEvent(const QPointF &point, int handle, int id, int phase)
{
    if (!ensureTool(id, phase))
        return;
    m_pCurrentTool->mouseEvent(point, handle, id, phase);
    // The tool handles the release before it is submitted, so its final state is recorded.
    if (phase == 3)
        finishGesture();
}

void BToolSelectCommand::keyEvent(int key, int modifiers, int id, bool autoRepeat, int phase)
{
    // A held key repeats its press: that goes on with the same gesture.
    if (!ensureTool(id, autoRepeat ? int(Qt::GestureUpdated) : phase))
        return;
    m_pCurrentTool->keyEvent(key, modifiers, id, autoRepeat, phase);
    if (phase == 3 && !autoRepeat)
        finishGesture();
}

// Only the tool commands: any other id would file a select tool or a drop.
bool BToolSelectCommand::ensureTool(int id, int phase)
{
    // A press, or an event for a different tool id, finishes and submits any pending tool before a
    // new one is made.
    if (m_pCurrentTool && (phase == Qt::GestureStarted || m_pCurrentTool->id() != id))
        endPendingGesture();
    if (m_pCurrentTool)
        return true;
    // Only ids from ToolDrag to ToolNudge, inclusive, make a tool.
    if (id < BCommandId::ToolDrag || id > BCommandId::ToolNudge)
        return false;
    m_pCurrentTool.reset(BCommandFactory::instance()->createCommand(id));
    if (!m_pCurrentTool)
        return false;
    // Model and target are set before prepare, which reads the selection through them.
    m_pCurrentTool->setModel(model());
    m_pCurrentTool->setTarget(target());
    m_pCurrentTool->prepare();
    return true;
}

// The processor takes the tool over; a gesture that did nothing is deleted there.
void BToolSelectCommand::finishGesture()
{
    submit(m_pCurrentTool.release());
}

// A gesture whose release never came (the pointer grab was taken away) ends
// where it got to, so that what it already moved stays undoable.
void BToolSelectCommand::endPendingGesture()
{
    if (!m_pCurrentTool)
        return;
    const int id = m_pCurrentTool->id();
    // Each kind of tool gets a finish event of the kind it handles; any other id is submitted
    // without one.
    if (id == BCommandId::ToolNudge)
        m_pCurrentTool->keyEvent(Qt::Key_unknown, Qt::NoModifier, id, false, Qt::GestureFinished);
    else if (id == BCommandId::ToolDrag || id == BCommandId::ToolResize || id == BCommandId::ToolReshape)
        m_pCurrentTool->mouseEvent(QPointF(), -1, id, Qt::GestureFinished);
    finishGesture();
}

void BToolSelectCommand::deselect(CControl *pControl)
{
    if (isSelected(pControl))
        deselect(QList<CControl *>{pControl});
}

void BToolSelectCommand::deselect(const QList<CControl *> &controls)
{
    const QSet<const CControl *> leaving(controls.cbegin(), controls.cend());
    QList<CControl *> left;
    // One pass drops the leaving and the destroyed entries, and keeps the live leaving ones for
    // the mode reset.
    m_selection.removeIf([&](const QPointer<CControl> &pSelected) {
        if (pSelected && leaving.contains(pSelected.data()))
            left.append(pSelected);
        return !pSelected || leaving.contains(pSelected.data());
    });
    // Nothing is broadcast when none of the given controls was selected.
    if (left.isEmpty())
        return;
    for (CControl *pControl : std::as_const(left))
        pControl->setMode(CControl::ModeNormal);
    notifySelectionChanged();
}

QString BToolSelectCommand::name() const
{
    return tr("Select");
}

int BToolSelectCommand::id() const
{
    return BCommandId::ToolSelect;
}

QList<CControl *> BToolSelectCommand::selection() const
{
    QList<CControl *> controls;
    for (const QPointer<CControl> &pControl : m_selection) {
        if (pControl)
            controls.append(pControl);
    }
    return controls;
}

bool BToolSelectCommand::isSelected(const CControl *pControl) const
{
    if (!pControl)
        return false;
    for (const QPointer<CControl> &pSelected : m_selection) {
        // A destroyed entry reads as null here and never matches a live control.
        if (pSelected == pControl)
            return true;
    }
    return false;
}

void BToolSelectCommand::clearSelection()
{
    const QList<CControl *> controls = selection();
    m_selection.clear();
    for (CControl *pControl : controls)
        pControl->setMode(CControl::ModeNormal);
    notifySelectionChanged();
}

void BToolSelectCommand::notifySelectionChanged()
{
    if (MModel *pModel = model())
        pModel->notifyControllers(NotifyEventId::SelectionChanged);
}
