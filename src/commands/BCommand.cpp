/*
 * Gives every command its shared state: mode, lifecycle state, modifiers, and the model, scene and
 * panel it acts on, held by QPointer so that a deleted object reads as null. doCommand and
 * undoCommand show the recorded scene and panel again, then set the state. It also keeps the
 * before and after records that the processor uses for exact undo.
 */
#include "commands/BCommand.h"

#include "commands/BCommandProcessor.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "utility/LogCategories.h"

#include <QDebug>

BCommand::BCommand(int mode)
    : m_nMode(mode)
    , m_nState(BCommandState::New)
    , m_bActive(false)
    , m_nModifiers(0)
{
}

BCommand::~BCommand() = default;

bool BCommand::doCommand()
{
    reselect();
    m_nState = BCommandState::Done;
    return true;
}

bool BCommand::undoCommand()
{
    reselect();
    m_nState = BCommandState::Undone;
    return true;
}

void BCommand::reselect()
{
    // prepare must run first for the scene name and panel to be set; a panel deleted since then is
    // passed as null.
    if (!m_pModel)
        return;
    m_pModel->selectScene(m_sSceneName);
    m_pModel->setCurrentPanel(m_pPanel);
}

void BCommand::prepare()
{
    if (!m_pModel)
        return;
    m_pPanel = m_pModel->currentPanel();
    // Without a current scene the recorded name is left as it was.
    if (CControl *pScene = m_pModel->currentChildIn(QStringLiteral("Scenes")))
        m_sSceneName = pScene->name();
}

bool BCommand::run(int)
{
    return false;
}

void BCommand::mouseEvent(const QPointF &, int, int, int)
{
}

void BCommand::keyEvent(int, int, int, bool, int)
{
}

void BCommand::setActive(bool active)
{
    m_bActive = active;
}

void BCommand::select(CControl *)
{
}

void BCommand::reset()
{
}

QString BCommand::description() const
{
    return name();
}

void BCommand::dump() const
{
    qCDebug(lcCommands).noquote() << "Command:" << name() << static_cast<const void *>(this);
}

QString BCommand::name() const
{
    return tr("");
}

int BCommand::id() const
{
    return 0;
}

bool BCommand::replacesTree() const
{
    return false;
}

QList<CControl *> BCommand::selectedControls() const
{
    if (!m_pModel)
        return {};
    // A temporary composite, marked as not owning, gathers the selection; only its list of
    // children is returned.
    CComposite selection;
    selection.setNotOwner(true);
    m_pModel->collectSelection(&selection);
    const QList<CControl *> controls = selection.children();
    selection.clear();
    return controls;
}

void BCommand::recordStateBefore(const QList<CControl *> &controls)
{
    m_stateBefore.capture(controls);
    // Clearing the after record lets keepStateAfter capture it again the next time the command is
    // filed.
    m_stateAfter = BControlRecord();
}

void BCommand::keepStateAfter()
{
    // Captured only once per before record, so a redo filed again keeps the numbers of the first
    // run.
    if (!m_stateBefore.isEmpty() && m_stateAfter.isEmpty())
        m_stateAfter = m_stateBefore.recaptured();
}

void BCommand::restoreState(bool after) const
{
    (after ? m_stateAfter : m_stateBefore).restore();
}

void BCommand::submit(BCommand *pCommand)
{
    BCommandProcessor::instance()->execute(pCommand);
}

MModel *BCommand::model() const
{
    return m_pModel;
}

void BCommand::setModel(MModel *pModel)
{
    m_pModel = pModel;
}

CControl *BCommand::panel() const
{
    return m_pPanel;
}

CControl *BCommand::target() const
{
    return m_pTarget;
}

void BCommand::setTarget(CControl *pTarget)
{
    m_pTarget = pTarget;
}
