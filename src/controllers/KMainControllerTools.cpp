#include "controllers/KMainController.h"

#include "commands/BCommandProcessor.h"
#include "commands/BLayoutKeepOnCanvasCommand.h"
#include "controllers/ActionId.h"
#include "controllers/NotifyEventId.h"
#include "dialogs/DMessageBox.h"
#include "model/MModel.h"
#include "views/MainWindow.h"
#include "views/VModeManager.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QUrl>

#include <memory>

// ---------------------------------------------------------------- tools and help

void KMainController::toggleConnection()
{
    // Qt has already flipped the check mark; the model decides what it shows.
    const bool online = m_pModel && !m_pModel->isConnectionEnabled();
    if (m_pModel) {
        m_pModel->setConnectionEnabled(online);
        m_pModel->collectInterfaces();
        if (online) {
            m_pModel->requestPanelState();
            m_pModel->setEditMode(false);
        }
    }
    setActionChecked(ActionId::GoOnline, online);
}

void KMainController::connectionToggled(bool)
{
    const bool online = m_pModel && m_pModel->isConnectionEnabled();
    if (QAction *pAction = action(ActionId::GoOnline); pAction && pAction->isChecked() != online)
        pAction->setChecked(online);
}

void KMainController::panelSetup()
{
    QAction *pAction = action(ActionId::PanelSetup);
    if (!m_pModel || !pAction)
        return;
    goOffline();
    VModeManager::instance()->cancelMode();
    pAction->setEnabled(false);
    m_pModel->activateSelectTool();
    m_pModel->panelSetup();
    m_pModel->notifyControllers(NotifyEventId::PanelsChanged);
    pAction->setEnabled(true);
}

void KMainController::canvasSetup()
{
    if (!m_pModel)
        return;
    goOffline();
    VModeManager::instance()->cancelMode();
    m_pModel->activateSelectTool();
    // Should controls need bringing back or centring, Undo takes the canvas
    // back with them.
    auto pKeep = std::make_unique<BLayoutKeepOnCanvasCommand>();
    pKeep->setModel(m_pModel);
    pKeep->keepCanvasBefore(m_canvas);
    bool changed = false;
    const bool accepted = m_canvas.runSetupDialog(changed);
    applyCanvas();
    // An OK on nothing changed leaves the project as it was; a Cancel marks it.
    if (changed || !accepted)
        m_pModel->setModified(true);
    // An OK on nothing changed fits nothing, though the file may have left
    // controls off this canvas; the centring the dialog announces still holds.
    pKeep->setFitting(changed);
    if (accepted)
        keepControlsOnCanvas(std::move(pKeep));
}

// The canvas item takes its size at once, whatever size the window system
// gives the window later: what is measured on it now measures the canvas set.
void KMainController::applyCanvas()
{
    if (m_pModel) {
        m_pModel->sizeCanvasItem();
        m_pModel->updateCanvasScale();
        m_pModel->updateToolBar();
    }
    m_canvas.notifyChanged();
    fitWindowToCanvas();
}

// A smaller canvas would leave controls where no one can see or reach them,
// yet they would still be saved and sent. The centring the dialog announces
// happens here too, in the same step.
void KMainController::keepControlsOnCanvas(std::unique_ptr<BLayoutKeepOnCanvasCommand> pKeep)
{
    const QPointer<KMainController> pThis(this);
    pKeep->setCanvasApplier([pThis]() {
        if (pThis)
            pThis->applyCanvas();
    });
    pKeep->prepare();
    if (!pKeep->gather())
        return;
    const int moved = pKeep->fittedCount();
    const int resized = pKeep->resizedCount();
    BCommandProcessor::instance()->execute(std::move(pKeep));
    if (moved == 0)
        return;
    DMessageBox::plain(m_pMainWindow, tr("Canvas"), canvasFittedText(moved, resized));
}

// The singular sentences differ in more than the noun: the translation carries them.
QString KMainController::canvasFittedText(int moved, int resized)
{
    return resized > 0
        ? tr("%n controls were moved and made smaller to fit the new canvas, keeping their places to one another "
             "on each panel.",
             nullptr, moved)
        : tr("%n controls were moved onto the new canvas, keeping their places to one another on each panel.",
             nullptr, moved);
}

void KMainController::updateIPAddress()
{
    if (m_pModel)
        m_pModel->updateIPAddresses();
}

void KMainController::setExitPIN()
{
    if (!m_pModel)
        return;
    VModeManager::instance()->cancelMode();
    m_pModel->changeExitPin();
}

void KMainController::aboutVC()
{
    if (!m_pMainWindow || !m_pModel)
        return;
    VModeManager::instance()->cancelMode();
    DMessageBox::about(m_pMainWindow, tr("About"), m_pModel->versionText());
    m_canvas.notifyChanged();
}

void KMainController::helpTopics()
{
    VModeManager::instance()->cancelMode();
    QDesktopServices::openUrl(QUrl::fromLocalFile(QCoreApplication::applicationDirPath()
                                                  + QStringLiteral("/Help/VMRRadazar_Help.chm")));
}
