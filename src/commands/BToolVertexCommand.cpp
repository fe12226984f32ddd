/*
 * Keeps a vertex edit undoable by storing the target polygon's outline before and after it. On its
 * first run doCommand takes one of three paths: an edit the drawing already shows (recordEdit), a
 * gesture performed here between two outline snapshots, or one not ready, which leaves both
 * outlines equal. Redo and undo then only set the stored outline. The mode ends Undoable only when
 * the two outlines differ.
 */
#include "commands/BToolVertexCommand.h"

#include "model/CControl.h"

BToolVertexCommand::BToolVertexCommand(int mode)
    : BToolCommand(mode)
    , m_nIndex(-1)
    , m_bRecorded(false)
{
    setMode(BCommandMode::Discard);
}

BToolVertexCommand::~BToolVertexCommand() = default;

void BToolVertexCommand::prepare()
{
    BToolCommand::prepare();
    recordStateBefore({target()});
}

WPolygon *BToolVertexCommand::targetPolygon() const
{
    const CControl *pTarget = target();
    if (!pTarget)
        return nullptr;
    for (WWidget *pWidget : pTarget->widgets()) {
        if (auto *pPolygon = qobject_cast<WPolygon *>(pWidget))
            return pPolygon;
    }
    return nullptr;
}

bool BToolVertexCommand::capturePolygon()
{
    // Found once; a QPointer turns null if the widget is destroyed later.
    if (!m_pPolygon)
        m_pPolygon = targetPolygon();
    return m_pPolygon != nullptr;
}

void BToolVertexCommand::recordEdit(const WPolygon::Outline &before, const WPolygon::Outline &after)
{
    capturePolygon();
    m_before = before;
    m_after = after;
    m_bRecorded = true;
}

void BToolVertexCommand::perform()
{
}

bool BToolVertexCommand::isReady() const
{
    return true;
}

bool BToolVertexCommand::doCommand()
{
    // An Undone state marks a redo, which only puts back the after outline and broadcasts nothing.
    const bool bRedo = state() == BCommandState::Undone;
    if (bRedo)
        BCommand::doCommand();
    // Without a polygon nothing was edited, so the command is discarded.
    if (!m_pPolygon) {
        setMode(BCommandMode::Discard);
        return true;
    }
    if (bRedo) {
        m_pPolygon->setOutline(m_after);
    } else if (m_bRecorded) {
        m_pPolygon->setOutline(m_after);
        notifyGeometryEdited();
    } else if (isReady()) {
        m_before = m_pPolygon->outline();
        perform();
        m_after = m_pPolygon->outline();
        notifyGeometryEdited();
    } else {
        m_after = m_before;
    }
    m_bRecorded = false;
    setState(BCommandState::Done);
    setMode(m_before != m_after ? BCommandMode::Undoable : BCommandMode::Discard);
    return true;
}

bool BToolVertexCommand::undoCommand()
{
    BCommand::undoCommand();
    if (m_pPolygon)
        m_pPolygon->setOutline(m_before);
    return true;
}
