/*
 * Drags one polygon vertex. The first accepted event records the handle and the outline before;
 * updates send grid-placed points to the target control; the release ends the resize there,
 * records the outline before and after, and notifies. The vertex base does undo and redo from that
 * record.
 */
#include "commands/BToolReshapeCommand.h"

#include "commands/BCommandId.h"
#include "model/CControl.h"
#include "views/VGrid.h"

BToolReshapeCommand::BToolReshapeCommand(int mode)
    : BToolVertexCommand(mode)
    , m_bFinished(false)
{
    setMode(BCommandMode::Discard);
}

BToolReshapeCommand::~BToolReshapeCommand() = default;

void BToolReshapeCommand::start(const QPointF &point, int handle)
{
    m_point = point;
    m_lastPoint = point;
    m_nIndex = handle;
    m_gestureBefore = m_pPolygon->outline();
    m_bStarted = true;
}

void BToolReshapeCommand::mouseEvent(const QPointF &point, int handle, int id, int phase)
{
    CControl *pTarget = target();
    // Events for another tool id, with no target, after the release, or when no polygon can be
    // captured change nothing.
    if (id != BCommandId::ToolReshape || !pTarget || m_bFinished || !capturePolygon())
        return;
    if (!m_bStarted)
        start(point, handle);
    if (phase == Qt::GestureUpdated) {
        m_lastPoint = grid().place(point);
        pTarget->resizeWidgets(m_lastPoint, m_nIndex, 0);
    } else if (phase == Qt::GestureFinished) {
        pTarget->resizeWidgets(QPointF(0, 0), -1, 1);
        m_bFinished = true;
        // The outline is read after the closing call, so the recorded after state includes what
        // that call did.
        recordEdit(m_gestureBefore, m_pPolygon->outline());
        notifyGeometryEdited();
    }
}

// The gesture already placed the vertex; performing it only files it.
bool BToolReshapeCommand::doCommand()
{
    if (state() == BCommandState::New && m_bFinished && m_pPolygon) {
        setState(BCommandState::Done);
        // A gesture that left the outline unchanged stays discarded.
        setMode(before() != after() ? BCommandMode::Undoable : BCommandMode::Discard);
        return true;
    }
    return BToolVertexCommand::doCommand();
}

QString BToolReshapeCommand::name() const
{
    return tr("Reshape");
}

int BToolReshapeCommand::id() const
{
    return BCommandId::ToolReshape;
}
