/*
 * Centres each selected control vertically on the selection's bounds; only when Shift is the sole
 * modifier and a canvas exists does the selection move as one block to the canvas's vertical
 * centre.
 */
#include "commands/BAlignVCenterCommand.h"

#include "commands/BCommandId.h"

#include <QGuiApplication>

BAlignVCenterCommand::BAlignVCenterCommand(int mode)
    : BAlignCommand(mode)
{
    m_nAlignment = Qt::AlignVCenter;
}

BAlignVCenterCommand::~BAlignVCenterCommand() = default;

bool BAlignVCenterCommand::doCommand()
{
    // A redo centres as the first run did, whatever is held now.
    if (state() == BCommandState::New)
        setModifiers(int(QGuiApplication::keyboardModifiers()));
    const QRectF canvas = canvasRect();
    // Shift with any other modifier, such as Shift with Ctrl, falls to the per-control alignment.
    if (modifiers() == int(Qt::ShiftModifier) && !canvas.isEmpty())
        alignBlock(canvas, m_nAlignment);
    else
        alignEach(boundsOf(controls()), m_nAlignment);
    BCommand::doCommand();
    return true;
}

QString BAlignVCenterCommand::name() const
{
    return tr("Align Vertical Center");
}

int BAlignVCenterCommand::id() const
{
    return BCommandId::AlignVCenter;
}
