#include "commands/BDropPanelCommand.h"

#include "commands/BCommandId.h"
#include "controllers/NotifyEventId.h"
#include "hardware/HNode.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "widgets/MQmlInterface.h"

namespace {

// The controls of every panel of every scene: the refresh of a panel drop
// may centre any of them.
QList<CControl *> placedControls(const CComposite *pScenes)
{
    QList<CControl *> controls;
    if (!pScenes)
        return controls;
    for (CControl *pScene : pScenes->children()) {
        const auto *pPanels = qobject_cast<const CComposite *>(pScene);
        for (CControl *pPanel : pPanels ? pPanels->children() : QList<CControl *>()) {
            if (const auto *pControls = qobject_cast<const CComposite *>(pPanel))
                controls += pControls->children();
        }
    }
    return controls;
}

} // namespace

BDropPanelCommand::BDropPanelCommand(int mode)
    : BDropCommand(mode)
{
}

BDropPanelCommand::~BDropPanelCommand() = default;

void BDropPanelCommand::prepare()
{
    MModel *pModel = model();
    const MQmlInterface *pBridge = bridge();
    HNode *pNode = pBridge ? pBridge->dropNode() : nullptr;
    if (pModel && pNode) {
        recordStateBefore(placedControls(pModel->scenes()));
        m_pControl = pModel->addPanelForNode(pNode);
    }
    if (m_pControl) {
        m_pScene = m_pControl->parentComposite();
        m_pControl->setSelected(true);
        showPanel(true);
        pNode->setChecked(true);
    } else {
        refuse();
    }
    // After the drop, so that the new panel is the one the command acts on.
    BCommand::prepare();
}

void BDropPanelCommand::showPanel(bool centre)
{
    m_pControl->setVisible(true);
    model()->setCurrentPanel(m_pControl);
    model()->refreshView(centre);
    model()->notifyControllers(NotifyEventId::PanelsChanged);
}

bool BDropPanelCommand::doCommand()
{
    if (state() == BCommandState::Undone && model() && m_pControl && m_pScene) {
        BCommand::doCommand();
        if (!m_pScene->contains(m_pControl))
            m_pScene->addChild(m_pControl);
        // The controls stand where the drop left them.
        showPanel(false);
    }
    setState(BCommandState::Done);
    return true;
}

// The neighbour is chosen while the panel is still in its scene: the one
// before it, the last one for the first panel, none for an emptied scene.
bool BDropPanelCommand::undoCommand()
{
    if (model() && m_pControl && m_pScene) {
        const int index = m_pScene->indexOf(m_pControl);
        BCommand::undoCommand();
        releaseSelection(m_pControl);
        m_pScene->removeChild(m_pControl, false);
        m_pControl->setVisible(false);
        model()->refreshView(false);
        const int count = m_pScene->childCount();
        model()->gotoPage(count == 0 ? 0 : (index > 0 ? index - 1 : count - 1));
        model()->notifyControllers(NotifyEventId::PanelsChanged);
    }
    setState(BCommandState::Undone);
    return true;
}

CComposite *BDropPanelCommand::scene() const
{
    return m_pScene;
}

QString BDropPanelCommand::name() const
{
    return tr("Drop Panel");
}

int BDropPanelCommand::id() const
{
    return BCommandId::DropPanel;
}
