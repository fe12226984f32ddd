/*
 * Cut reuses the copy's clipboard step with a collection that owns its controls only while the
 * command is done. It then takes the controls off through the model's deselectControls, which
 * records their places in m_places. Undo hands those places back to selectControls.
 */
#include "commands/BEditCutCommand.h"

#include "commands/BCommandId.h"

BEditCutCommand::BEditCutCommand(int)
{
    setMode(BCommandMode::Undoable);
    m_controls.setNotOwner(true);
}

BEditCutCommand::~BEditCutCommand()
{
    // The composite destroys what it owns when it goes.
    m_controls.setNotOwner(state() != BCommandState::Done);
}

bool BEditCutCommand::run(int)
{
    // Nothing leaves the panel unless it reached the clipboard.
    if (!copyToClipboard(&m_controls)) {
        // The collection is cleared of whatever the failed copy gathered, so the command holds
        // nothing when it is deleted.
        m_controls.clear();
        return false;
    }
    submit(this);
    return true;
}

bool BEditCutCommand::doCommand()
{
    BCommand::doCommand();
    if (model())
        model()->deselectControls(&m_controls, &m_places);
    return true;
}

bool BEditCutCommand::undoCommand()
{
    BCommand::undoCommand();
    if (model())
        model()->selectControls(&m_controls, &m_places);
    return true;
}

QString BEditCutCommand::name() const
{
    return tr("Cut");
}

int BEditCutCommand::id() const
{
    return BCommandId::EditCut;
}
