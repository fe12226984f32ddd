/*
 * Centres each selected control horizontally on the selection's bounds, or, with Shift held among
 * any other modifiers and a canvas present, moves the selection as one block to the canvas's
 * horizontal centre.
 */
#include "commands/BAlignHCenterCommand.h"

#include "commands/BCommandId.h"

#include <QGuiApplication>

BAlignHCenterCommand::BAlignHCenterCommand(int mode)
    : BAlignCommand(mode)
{
    m_nAlignment = Qt::AlignHCenter;
}

BAlignHCenterCommand::~BAlignHCenterCommand() = default;

bool BAlignHCenterCommand::doCommand()
{
    // A redo centres as the first run did, whatever is held now.
    if (state() == BCommandState::New)
        setModifiers(int(QGuiApplication::keyboardModifiers()));
    const QRectF canvas = canvasRect();
    if ((modifiers() & Qt::ShiftModifier) && !canvas.isEmpty())
        alignBlock(canvas, m_nAlignment);
    else
        alignEach(boundsOf(controls()), m_nAlignment);
    // The state changes only after the move, so the New test above sees the first run.
    BCommand::doCommand();
    return true;
}

QString BAlignHCenterCommand::name() const
{
    return tr("Align Horizontal Center");
}

int BAlignHCenterCommand::id() const
{
    return BCommandId::AlignHCenter;
}
