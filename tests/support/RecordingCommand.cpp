/*
 * Counts the instances alive in a static counter and logs each do, undo and delete. The state
 * change itself is left to BCommand unless fails is set.
 */
#include "RecordingCommand.h"

int RecordingCommand::s_nLive = 0;

RecordingCommand::RecordingCommand(const QString &label, QStringList *pLog, int mode)
    : BCommand(mode)
    , m_sLabel(label)
    , m_pLog(pLog)
{
    ++s_nLive;
}

RecordingCommand::~RecordingCommand()
{
    --s_nLive;
    log(QStringLiteral("delete ") + m_sLabel);
}

bool RecordingCommand::doCommand()
{
    // The state is logged before BCommand changes it.
    log(QStringLiteral("do %1 %2").arg(m_sLabel).arg(state()));
    if (onDo)
        onDo();
    // When fails is set, BCommand is never called, so the state stays.
    return !fails && BCommand::doCommand();
}

bool RecordingCommand::undoCommand()
{
    log(QStringLiteral("undo ") + m_sLabel);
    return !fails && BCommand::undoCommand();
}

void RecordingCommand::log(const QString &line)
{
    if (m_pLog)
        m_pLog->append(line);
}
