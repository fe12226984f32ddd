#include "controllers/KMainController.h"

#include "commands/BCommandProcessor.h"
#include "commands/BReimportCommand.h"
#include "controllers/ActionId.h"
#include "controllers/ControllerId.h"
#include "controllers/NotifyEventId.h"
#include "dialogs/DChooser.h"
#include "dialogs/DMessageBox.h"
#include "dialogs/DTemplateDialog.h"
#include "dialogs/DVMPReloadWarningDialog.h"
#include "hardware/HRoot.h"
#include "model/MKeptDesign.h"
#include "model/MModel.h"
#include "model/MProject.h"
#include "utility/UArchive.h"
#include "views/MainWindow.h"
#include "views/VModeManager.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

#include <memory>

// ---------------------------------------------------------------- file operations

QString KMainController::chooseFile(bool save, const QString &title, const QString &settingsKey,
                                    const QString &name, const QString &filter)
{
    // The proposed name is a full path already.
    const QString start = !name.isEmpty() ? name
                          : m_pSettings   ? m_pSettings->value(settingsKey).toString()
                                          : QString();
    // A save asks itself about the archive it writes, which need not be the name typed.
    return save ? DChooser::saveFile(m_pMainWindow, title, start, filter, false)
                : DChooser::openFile(m_pMainWindow, title, start, filter);
}

void KMainController::storeFolder(const QString &settingsKey, const QString &path)
{
    if (m_pSettings)
        m_pSettings->setValue(settingsKey, path.left(path.lastIndexOf(QLatin1Char('/')) + 1));
}

void KMainController::resetProject()
{
    goOffline();
    if (!m_pModel)
        return;
    m_pModel->resetModel();
    m_pModel->setEditMode(false);
    setActionChecked(ActionId::EditMode, false);
    setActionChecked(ActionId::GoOnline, false);
    // The next project brings its own design, imported afresh, not over this
    // one; no control is left to keep a node in use.
    if (m_pModel->rootNode())
        m_pModel->rootNode()->uncheck();
    m_pModel->closeDesignFile();
    if (KController *pCanvas = lookupController(ControllerId::Canvas)) {
        pCanvas->rebuild();
        m_canvas.applySkin();
    }
}

void KMainController::openVMP()
{
    if (!m_pMainWindow || !m_pModel || !m_pSettings)
        return;
    if (!m_pModel->designFilePath().isEmpty() && !acceptReloadWarning())
        return;
    VModeManager::instance()->cancelMode();
    const QString path = chooseFile(false, tr("Open Velmora Designer File"), QStringLiteral("Path/Designs"),
                                    QString(), tr("VMD Files (*.vmp)"));
    // Cancelled, a file that cannot be imported (the model has told the user
    // why) or controls the user would not lose: the project, its design,
    // the watch and the connection stay as they were.
    std::unique_ptr<MKeptDesign> pBefore;
    if (!path.isEmpty()
        && m_pModel->loadDesignFile(
            path, [this](const QStringList &lost) { return makeWayForDesign(lost); }, &pBefore)) {
        watchDesignFile(path);
        storeFolder(QStringLiteral("Path/Designs"), path);
        afterDesignLoad(std::move(pBefore));
    }
    m_canvas.notifyChanged();
}

// Asked before a second design file replaces the first; the user may turn it off.
bool KMainController::acceptReloadWarning()
{
    const QString key = QStringLiteral("showVMPReloadWarning");
    if (!m_pSettings->value(key, true).toBool())
        return true;
    DVMPReloadWarningDialog dialog(m_pMainWindow);
    if (!dialog.runModal())
        return false;
    m_pSettings->setValue(key, !dialog.doNotShowAgain());
    return true;
}

// Only the design file just chosen is watched; none when `path` is empty.
void KMainController::watchDesignFile(const QString &path)
{
    const QStringList watched = m_fileWatcher.files();
    if (!watched.isEmpty())
        m_fileWatcher.removePaths(watched);
    m_watchedDesign = path;
    if (!path.isEmpty())
        m_fileWatcher.addPath(path);
}

void KMainController::afterDesignLoad(std::unique_ptr<MKeptDesign> pBefore)
{
    m_pModel->notifyControllers(NotifyEventId::Initialised);
    m_pModel->setModified(true);
    m_pModel->clearUndoStack();
    // The controls the user let go come back with one Undo.
    if (pBefore) {
        auto pCommand = std::make_unique<BReimportCommand>(std::move(pBefore));
        pCommand->setModel(m_pModel);
        pCommand->prepare();
        BCommandProcessor::instance()->execute(std::move(pCommand));
    }
}

void KMainController::loadModel(const QString &path)
{
    if (m_bAskingAboutDesign)
        return;
    // A change reported for a file that New or Open stopped watching is not ours.
    if (path.isEmpty() || path != m_watchedDesign)
        return;
    if (QFileInfo(path).isFile()) {
        // Saving by writing a new file and renaming it over the old one ends
        // the watch; the file is there, so it changed: watch it again.
        if (!m_fileWatcher.files().contains(path))
            m_fileWatcher.addPath(path);
        if (askAboutDesignFile(tr("Content of the .vmp file is changed. Do you wish to reload it?"), true))
            reloadDesignFile(path);
    } else {
        askAboutDesignFile(tr("File has been renamed. Please reload the file"), false);
    }
}

// Yes and No for a question, else a single Ok; true for Yes. No keeps the
// design and the undo history a reload replaces. A change reported while the
// box is on show is not asked about again.
bool KMainController::askAboutDesignFile(const QString &text, bool question)
{
    const QStringList buttons = question ? QStringList{tr("Yes"), tr("No")} : QStringList{tr("Ok")};
    m_bAskingAboutDesign = true;
    const int answer = DMessageBox::choice(nullptr, tr("Open VMP File"), text, buttons, question ? 1 : -1);
    m_bAskingAboutDesign = false;
    return question && answer == 0;
}

void KMainController::reloadDesignFile(const QString &path)
{
    if (!m_pModel)
        return;
    VModeManager::instance()->cancelMode();
    std::unique_ptr<MKeptDesign> pBefore;
    if (m_pModel->loadDesignFile(
            path, [this](const QStringList &lost) { return makeWayForDesign(lost); }, &pBefore))
        afterDesignLoad(std::move(pBefore));
    m_canvas.notifyChanged();
}

bool KMainController::makeWayForDesign(const QStringList &lost)
{
    if (!lost.isEmpty()) {
        const QString text =
            tr("These controls are bound to blocks that the design no longer holds, or holds under another "
               "processor; importing it removes them:\n\n%1\n\nUndo gives them back with the design they are "
               "bound to, but what was done before the import can no longer be undone.\n\n"
               "Do you want to import it?")
                .arg(DMessageBox::listed(lost).join(QLatin1Char('\n')));
        if (DMessageBox::ask(m_pMainWindow, QMessageBox::Warning, tr("Open VMP File"), text,
                             QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
            != QMessageBox::Ok)
            return false;
    }
    // Nothing is sent while the tree changes under the controls.
    goOffline();
    return true;
}

void KMainController::closeVMP()
{
    if (m_pModel)
        m_pModel->closeDesignFile();
}

void KMainController::newVC()
{
    if (!m_pModel)
        return;
    if (promptSave(tr("New Control Panel"))) {
        DTemplateDialog dialog;
        dialog.setFolder(DTemplateDialog::templatesFolder());
        dialog.setExtension(DTemplateDialog::templateExtension());
        // A subfolder or a template that cannot be read must not cost the open project.
        if (dialog.runModal() && QFileInfo(dialog.folder()).isFile()) {
            const QString path = dialog.folder();
            resetProject();
            watchDesignFile(QString());
            // A template that does not read leaves the blank project, named as at start-up.
            const bool fromTemplate = m_pModel->newProject(path);
            if (!fromTemplate)
                loadBlankTemplate();
            m_pModel->selectSceneAt(0);
            updateWindowTitle(fromTemplate ? path : QString());
            fitWindowToCanvas();
            m_canvas.notifyChanged();
            m_pModel->notifyControllers(NotifyEventId::Initialised);
            MProject::setExitPin(QString());
        }
    }
    m_canvas.notifyChanged();
}

void KMainController::openVC()
{
    if (!m_pMainWindow || !m_pModel || !m_pSettings)
        return;
    if (promptSave(tr("Open Control Panel"))) {
        const QString path = chooseFile(false, tr("Open Control Panel File"), QStringLiteral("Path/Panels"),
                                        QString(), tr("Control Panel Files (*.cpz *.cpf)"));
        if (!path.isEmpty() && openProjectFile(path)) {
            updateWindowTitle(path);
            storeFolder(QStringLiteral("Path/Panels"), path);
        }
    }
    m_canvas.notifyChanged();
    m_pModel->updateToolBar();
}

// A file that is not a readable project leaves the open project as it was;
// the model has told the user why. The editor is reset only once the file
// has been checked and read, and then the project read is always adopted.
bool KMainController::openProjectFile(const QString &path)
{
    if (!m_pModel)
        return false;
    const bool opened = m_pModel->openProject(path, [this] {
        resetProject();
        watchDesignFile(QString());
    });
    if (!opened)
        return false;
    m_pModel->selectSceneAt(0);
    updateWindowTitle(QString());
    fitWindowToCanvas();
    m_pModel->notifyControllers(NotifyEventId::Initialised);
    UArchive::instance()->clear();
    m_canvas.notifyChanged();
    m_pModel->updateToolBar();
    return true;
}

QString KMainController::filePath() const
{
    return m_pModel ? m_pModel->savePath() : QString();
}

bool KMainController::saveVC()
{
    const QString path = filePath();
    if (path.isEmpty())
        return saveAsVC();
    // A loose project file is saved into the archive of its name, which may be another file of the user's.
    if (UArchive::archivePathFor(path) != path && !acceptReplacing(path))
        return false;
    if (!acceptChangedOnDisk())
        return false;
    // A failed save is reported by the model and must not look like success.
    if (!m_pModel->saveProject(path))
        return false;
    adoptSavedPath();
    return true;
}

// Asked only when the archive a save of that name writes is there already.
bool KMainController::acceptReplacing(const QString &path)
{
    const QString archive = UArchive::archivePathFor(path);
    if (!QFileInfo::exists(archive))
        return true;
    return DMessageBox::askBeforeWriting(m_pMainWindow, tr("Save Control Panel File"),
                                         tr("%1 already exists.\nDo you want to replace it?").arg(archive),
                                         QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

// Asked as Save As asks about an existing file; the archive is replaced whole,
// so what was written there since this editor read it would be lost unseen.
bool KMainController::acceptChangedOnDisk()
{
    if (!m_pModel)
        return true;
    const UFileStamp &stamp = m_pModel->projectStamp();
    const QString path = filePath();
    if (stamp.path() != path || UArchive::archivePathFor(path) != path || !stamp.changedOnDisk())
        return true;
    return DMessageBox::askBeforeWriting(m_pMainWindow, tr("Save Control Panel File"),
                                         tr("%1 has been changed on disk since it was opened or saved here.\n"
                                            "Do you want to replace it?")
                                             .arg(path),
                                         QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

bool KMainController::saveAsVC()
{
    if (!m_pMainWindow || !m_pModel || !m_pSettings)
        return false;
    VModeManager::instance()->cancelMode();
    const QString path = chooseFile(true, tr("Save Control Panel File"), QStringLiteral("Path/Panels"), filePath(),
                                    tr("Control Panel Files (*.cpz *.cpf)"));
    bool saved = false;
    if (!path.isEmpty() && acceptReplacing(path)) {
        storeFolder(QStringLiteral("Path/Panels"), path);
        saved = m_pModel->saveProject(path);
        if (saved)
            adoptSavedPath();
    }
    m_canvas.notifyChanged();
    return saved;
}

// The project is always written as an archive, whatever name was given:
// the next save goes to the archive that was written, and the title names it.
void KMainController::adoptSavedPath()
{
    updateWindowTitle(m_pModel->projectPath());
}

void KMainController::sendVC()
{
    if (!m_pModel)
        return;
    VModeManager::instance()->cancelMode();
    goOffline();
    m_pModel->sendToMobileDevice();
    m_canvas.notifyChanged();
}

void KMainController::exit()
{
    if (promptSave(tr("Exit"))) {
        goOffline();
        QCoreApplication::exit(0);
    }
}
