#include "commands/BEditPasteCommand.h"

#include "commands/BCommandId.h"
#include "commands/BEditCopyCommand.h"
#include "commands/BToolSelectCommand.h"
#include "model/MModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

BEditPasteCommand::BEditPasteCommand(int)
    : BCommand(BCommandMode::Undoable)
{
    m_controls.setNotOwner(true);
}

BEditPasteCommand::~BEditPasteCommand()
{
    // The composite destroys what it owns when it goes.
    m_controls.setNotOwner(state() == BCommandState::Done);
}

bool BEditPasteCommand::run(int)
{
    MModel *pModel = model();
    if (!pModel || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QMimeData *pData = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!pData || !pData->hasFormat(BEditCopyCommand::MimeType))
        return false;
    // Each new overlay, made under a widget not shown yet, clears the
    // selection: the panes hear of the whole paste once.
    const MModel::SelectionNoticeHold hold(pModel);
    pModel->placeControl(&m_controls, pData->data(BEditCopyCommand::MimeType));
    const auto *pPanel = qobject_cast<const CComposite *>(pModel->currentPanel());
    const bool placed =
        m_controls.childCount() > 0 && pPanel && pPanel->panelTypeName() != QLatin1String("template");
    if (placed) {
        keepInsideCanvas();
        submit(this);
    }
    return placed;
}

// Copied where the canvas was larger, the controls would hang past this
// one's edge, cut by the view, and the next open would find them there: they
// come onto the canvas as one arrangement, as a panel's controls do.
void BEditPasteCommand::keepInsideCanvas()
{
    CControl::placeOnCanvas(m_controls.children(), model()->controlAreaSize(), CControl::CanvasRule::WholeControl);
}

bool BEditPasteCommand::doCommand()
{
    const bool first = state() == BCommandState::New;
    BCommand::doCommand();
    if (!model())
        return true;
    // Putting them back and selecting them is one change of the selection.
    const MModel::SelectionNoticeHold hold(model());
    model()->selectControls(&m_controls);
    if (first)
        selectPasted();
    return true;
}

bool BEditPasteCommand::undoCommand()
{
    BCommand::undoCommand();
    if (model())
        model()->deselectControls(&m_controls);
    return true;
}

// The pasted controls become the selection, so that the next drag or nudge
// moves all of them.
void BEditPasteCommand::selectPasted()
{
    model()->deselectAll();
    if (BToolSelectCommand *pTool = model()->selectTool())
        pTool->selectOnly(m_controls.children());
    else
        m_controls.setMode(CControl::ModeSelected);
}

QString BEditPasteCommand::name() const
{
    return tr("Paste");
}

int BEditPasteCommand::id() const
{
    return BCommandId::EditPaste;
}
