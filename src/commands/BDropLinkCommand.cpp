/*
 * Builds a panel link from the bridge's drop target at the snapped drop point and keeps the
 * composite it went into, else the current panel. doCommand and undoCommand add and remove the
 * link through that composite and refresh the view without centring. When the model, link or
 * composite is gone, both skip that work yet still set the state.
 */
#include "commands/BDropLinkCommand.h"

#include "commands/BCommandId.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "widgets/MQmlInterface.h"

BDropLinkCommand::BDropLinkCommand(int mode)
    : BDropCommand(mode)
{
}

BDropLinkCommand::~BDropLinkCommand() = default;

void BDropLinkCommand::prepare()
{
    MModel *pModel = model();
    const MQmlInterface *pBridge = bridge();
    if (!pModel || !pBridge) {
        refuse();
        return;
    }
    BCommand::prepare();
    pModel->deselectAll();
    m_pControl = pModel->addPanelLink(pBridge->dropTarget(), snappedDropPoint());
    if (!m_pControl) {
        refuse();
        return;
    }
    sizeControl(m_pControl);
    m_pParent = m_pControl->parentComposite();
    // m_pParent stays null only when neither the link nor the current panel gives a composite;
    // undo and redo then only set the state.
    if (!m_pParent)
        m_pParent = qobject_cast<CComposite *>(pModel->currentPanel());
    selectControl(m_pControl);
}

// The drop centres nothing: its undo and redo refresh the view without
// centring, or the other controls would move.
bool BDropLinkCommand::doCommand()
{
    if (state() == BCommandState::Undone && model() && m_pControl && m_pParent) {
        BCommand::doCommand();
        // Checked first, so a link the composite still lists is not added twice.
        if (!m_pParent->contains(m_pControl))
            m_pParent->addChild(m_pControl);
        m_pControl->setVisible(true);
        model()->refreshView(false);
    }
    setState(BCommandState::Done);
    return true;
}

bool BDropLinkCommand::undoCommand()
{
    if (model() && m_pControl && m_pParent) {
        BCommand::undoCommand();
        releaseSelection(m_pControl);
        m_pParent->removeChild(m_pControl, false);
        m_pControl->setVisible(false);
        model()->refreshView(false);
    }
    setState(BCommandState::Undone);
    return true;
}

CComposite *BDropLinkCommand::parentPanel() const
{
    return m_pParent;
}

QString BDropLinkCommand::name() const
{
    return tr("Drop Link");
}

int BDropLinkCommand::id() const
{
    return BCommandId::DropLink;
}
