#include "model/MModel.h"

#include "commands/BCommandFactory.h"
#include "commands/BCommandId.h"
#include "commands/BCommandProcessor.h"
#include "commands/BToolSelectCommand.h"
#include "controllers/ActionId.h"
#include "controllers/ControllerId.h"
#include "controllers/KComposite.h"
#include "controllers/KMainController.h"
#include "controllers/NotifyEventId.h"
#include "dialogs/DIPAddressChangeDialog.h"
#include "dialogs/DMessageBox.h"
#include "dialogs/DPanelSetupDialog.h"
#include "dialogs/DTemplateDialog.h"
#include "hardware/HChassis.h"
#include "hardware/HImportPreview.h"
#include "hardware/HRoot.h"
#include "interfaces/IComposite.h"
#include "interfaces/IInterface.h"
#include "interfaces/ITcpServer.h"
#include "model/CCanvas.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/CDamageReport.h"
#include "model/MKeptDesign.h"
#include "model/MProject.h"
#include "model/MReadProgress.h"
#include "protocols/PProtocol.h"
#include "utility/LogCategories.h"
#include "utility/SkinFiles.h"
#include "utility/UArchive.h"
#include "utility/UEditorFolder.h"
#include "utility/UFileDigest.h"
#include "utility/UNumbers.h"
#include "utility/UTesselator.h"
#include "utility/UTextCodec.h"
#include "views/VModeManager.h"
#include "widgets/MQmlInterface.h"
#include "widgets/WDelegate.h"
#include "widgets/WWidget.h"
#include "widgets/WWidgetFactory.h"
#include "xml/XControlHandler.h"
#include "xml/XmlWriter.h"
#include "xml/XProjectCheck.h"
#include "xml/XRecordedDocument.h"
#include "xml/XVMPQuery.h"

#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QNetworkInterface>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>
#include <QSet>
#include <QStandardItem>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

namespace {

bool isSaneGeometry(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        return !std::isinf(value); // not a number at all reads as 0; an overflow is refused
    return CControl::isUsableGeometry(value);
}

// Clipboard text is offered by any program: only one VMD root holding one
// Controls element of Control elements, with no document type (no entity
// can expand), geometry in range and pictures the archive accepts.
bool isAcceptableClipboard(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    QStringList names;
    QString text;
    int controls = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return false;
        case QXmlStreamReader::StartElement: {
            const QString name = reader.name().toString();
            const int depth = int(names.size());
            if ((depth == 0 && name != QLatin1String("VMD")) || (depth == 1 && name != QLatin1String("Controls"))
                || (depth == 2 && name != QLatin1String("Control")))
                return false;
            if (depth == 2)
                ++controls;
            names.append(name);
            text.clear();
            break;
        }
        case QXmlStreamReader::Characters:
            text += reader.text();
            break;
        case QXmlStreamReader::EndElement: {
            // A setting of a widget: VMD, Controls, Control, Property, widget, setting.
            if (names.size() >= 6) {
                const QString &name = names.last();
                const QString value = text.trimmed();
                if (XControlHandler::isGeometrySetting(name) && !isSaneGeometry(value))
                    return false;
                if (XControlHandler::isImageSetting(name, names.at(names.size() - 2))
                    && !UArchive::instance()->acceptsImageReference(value))
                    return false;
            }
            text.clear();
            names.removeLast();
            break;
        }
        default:
            break;
        }
    }
    return !reader.hasError() && controls > 0;
}

// The controls below pElement that no one could see or reach are put right,
// or left out when nothing draws them. Held controls move with their drop site.
void repairControls(CComposite *pElement, const QSizeF &canvas, CDamageReport &damage)
{
    pElement->forEachControl([&canvas, &damage](CControl *pControl) {
        if (pControl->widgets().isEmpty() && !pControl->hasKeptWidgets()) {
            damage.addControlWithoutWidgets(pControl);
            pControl->parentComposite()->removeChild(pControl, true);
            return;
        }
        const bool unread = damage.hasUnreadGeometry(pControl);
        const QRectF read = pControl->bounds();
        if (pControl->dropSite()) {
            if (unread)
                damage.addMovedControl(pControl, read);
            return;
        }
        // A size no editor writes gives the size a drop gives; a control so
        // repaired, or lying wholly out of reach, is put back by the canvas
        // rule for it. One that still touches the reach keeps its place.
        const bool resized = pControl->ensureUsableSize(damage.hasUnusableSize(pControl), unread);
        const bool placed = (resized || pControl->liesOutOfReach(canvas))
                            && CControl::placeOnCanvas({pControl}, canvas, CControl::CanvasRule::WholeThenInReach) > 0;
        if (placed || resized || unread)
            damage.addMovedControl(pControl, read);
    });
}

// Element ids and widget ids share one number space.
void addTakenIds(const CControl *pControl, QSet<qint32> &taken)
{
    taken.insert(pControl->id());
    for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
        if (pWidget)
            taken.insert(qint32(pWidget->widgetId()));
    }
}

// An element id that is none of those taken, and is taken from now on.
qint32 freeId(QSet<qint32> &taken)
{
    qint32 id = WDelegate::instance()->nextId();
    while (id == 0 || taken.contains(id))
        id = WDelegate::instance()->nextId();
    taken.insert(id);
    return id;
}

// A link up to this names a widget of the same control (one above 0x8000 a
// widget under its parent), as the control's binding reads it.
constexpr quint32 OwnLinkLast = 0x7FFF;

// The control's own widgets that carry its id name the control itself: they
// take the new id along, and so do the links of its widgets that named them.
// A place that holds a control names that one and goes on naming it. Unique
// in the document, the new id finds the widgets from anywhere under the
// parent, should it lie above the links to widgets of the same control.
void carryOwnWidgets(CControl *pControl, qint32 previous, qint32 fresh)
{
    for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
        if (!pWidget)
            continue;
        if (pWidget->widgetId() == quint32(previous) && !pWidget->childControl())
            pWidget->setId(quint32(fresh));
        if (pWidget->link() == quint32(previous) && quint32(previous) <= OwnLinkLast)
            pWidget->setLink(quint32(fresh));
    }
}

// Each control after the first of its id, and each whose id was none a
// control can have, gets an id no element or widget of the document has.
// What named the id reached that first control and still does; a place that
// held a later one holds it under its new id, and the control's own widgets
// that carried the id carry the new one. An unusable id was read as 0, which
// names nothing: there is nothing to carry.
void giveUniqueIds(CComposite *pElement, CDamageReport &damage)
{
    QSet<qint32> taken;
    pElement->forEachControl([&taken](CControl *pControl) { addTakenIds(pControl, taken); });
    // The first control of each id, which keeps it.
    QHash<qint32, const CControl *> holders;
    pElement->forEachControl([&](CControl *pControl) {
        const qint32 id = pControl->id();
        const bool unusable = damage.hasUnusableId(pControl);
        if (!unusable && !holders.contains(id)) {
            holders.insert(id, pControl);
            return;
        }
        const qint32 fresh = freeId(taken);
        holders.insert(fresh, pControl);
        pControl->setId(fresh);
        if (!unusable)
            carryOwnWidgets(pControl, id, fresh);
        if (CControl *pSite = pControl->dropSite()) {
            for (const QPointer<WWidget> &pWidget : pSite->widgets()) {
                if (pWidget && pWidget->childControl() == pControl)
                    pWidget->setId(quint32(fresh));
            }
        }
        damage.addRenumberedControl(pControl, unusable ? nullptr : holders.value(id));
    });
}

// Pasted copies come with the ids of what was copied: each takes one of its
// own. Places are not copied (template panels offer no copy), so no pasted
// control names another by its id.
void giveOwnIds(const CComposite *pScenes, const QList<CControl *> &pasted)
{
    QSet<qint32> taken;
    if (pScenes)
        pScenes->forEachControl([&taken](CControl *pControl) { addTakenIds(pControl, taken); });
    for (const CControl *pControl : pasted)
        addTakenIds(pControl, taken);
    for (CControl *pControl : pasted)
        pControl->setId(freeId(taken));
}

// A folder of its own inside the editor's folder, which the next editor
// clears should this one not end well.
std::unique_ptr<QTemporaryDir> temporaryFolder()
{
    UEditorFolder *pEditorFolder = UEditorFolder::instance();
    return pEditorFolder ? pEditorFolder->temporaryFolder() : std::make_unique<QTemporaryDir>();
}

// The file copied under its own name into a folder of its own; null when
// it cannot be read or there is nowhere to put the copy.
std::unique_ptr<QTemporaryDir> copyAside(const QString &path)
{
    std::unique_ptr<QTemporaryDir> pFolder = temporaryFolder();
    if (!pFolder->isValid() || !QFileInfo(path).isFile()
        || !QFile::copy(path, pFolder->filePath(QFileInfo(path).fileName())))
        return nullptr;
    return pFolder;
}

} // namespace

// ---------------------------------------------------------------- file names

QString MModel::fileBaseName(const QString &path, bool keepExtension)
{
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    if (slash < 0)
        return QString();
    QString name = path.mid(slash + 1);
    if (!keepExtension) {
        const int dot = int(name.lastIndexOf(QLatin1Char('.')));
        if (dot >= 0)
            name.truncate(dot);
    }
    return name;
}

// A name without an extension gets one, so that the archive lists the file as a project file.
QString MModel::panelFileName(const QString &path)
{
    return UArchive::withExtension(path, QLatin1String(".cpf"));
}

void MModel::showWarning(const QString &text) const
{
    DMessageBox::warning(qobject_cast<QWidget *>(m_pMainWindow.data()), tr("Warning"), text);
}

void MModel::markModified()
{
    m_bModified = true;
}

// ---------------------------------------------------------------- new project

bool MModel::newProject(const QString &templatePath)
{
    if (!m_pRootNode || !m_pScenes)
        return false;
    // Whether or not the template reads, the file shown before is no longer saved over.
    m_bSavesToPath = false;
    m_pRootNode->uncheck();
    auto *pScene = new CComposite;
    pScene->setKind(QStringLiteral("Scene"));
    pScene->setName(tr("COLLECTION1"));
    m_pScenes->addChild(pScene);
    CControl *pPanel = createPanelForNode(templatePath, pScene, nullptr);
    if (!pPanel) {
        qCWarning(lcModel).noquote() << "cannot read the template" << templatePath;
        m_pScenes->removeChild(pScene, true);
        checkEmptyCanvas();
        return false;
    }
    m_pScenes->setName(fileBaseName(templatePath, false));
    m_pCurrentPanel = pPanel;
    pPanel->setVisible(true);
    m_pProject->reset();
    // A template drawn for another canvas is fitted onto this one, as a
    // panel added from it is; otherwise its controls stand where it placed
    // them, uncentred. The view made again for the new project takes the
    // canvas's size only once the window is fitted to it: sized now, it
    // measures the canvas.
    sizeCanvasItem();
    int moved = 0;
    int resized = 0;
    if (auto *pComposite = qobject_cast<CComposite *>(pPanel))
        moved = pComposite->fitOntoCanvas(controlAreaSize(), &resized);
    refreshView(false);
    m_projectPath = templatePath;
    m_projectStamp = UFileStamp();
    m_bModified = false;
    m_bSaved = false;
    emit enableConnection(false);
    if (moved > 0)
        DMessageBox::plain(qobject_cast<QWidget *>(m_pMainWindow.data()), tr("New Control Panel"),
                           templateFittedText(moved, resized));
    return true;
}

// ---------------------------------------------------------------- reading panel files

// The one place where panel-document XML files are read.
bool MModel::readPanelFile(CComposite *pTarget, const QString &path, HNode *pNode, MProject *pProject,
                           CCanvas *pCanvas, QString *pFileVersion)
{
    return pTarget && pTarget->loadFromFile(path, m_pRootNode.get(), pNode, this, pProject, pCanvas, pFileVersion);
}

// Replaces the panel root's children by those of a document read aside.
bool MModel::adoptScenes(CComposite *pScratch)
{
    showCurrentPanel(false);
    m_pCurrentPanel = nullptr;
    m_pScenes->clear();
    const QList<CControl *> children = pScratch->children();
    pScratch->setNotOwner(true);
    pScratch->clear();
    for (CControl *pChild : children) {
        if (!pChild)
            continue;
        pChild->setParentComposite(nullptr);
        m_pScenes->addChild(pChild);
    }
    m_pScenes->setType(QStringLiteral("Scenes"));
    m_pScenes->setContextObject(this);
    return true;
}

void MModel::repairScenes(CDamageReport &damage)
{
    repairControls(m_pScenes.get(), controlAreaSize(), damage);
    // A collection without a panel shows nothing and takes no drop: each gets
    // its first panel as Layout gives one, named after the template.
    const QString blank = DTemplateDialog::templatesFolder() + QStringLiteral("Blank Panel.tpl");
    const auto addFirstPanel = [this, &blank](CComposite *pScene) {
        CComposite *pPanel = addPanelFromTemplate(blank, pScene);
        if (!pPanel) {
            pPanel = new CComposite;
            pPanel->setKind(QStringLiteral("Panel"));
            pScene->addChild(pPanel);
            nameAfterTemplate(pPanel, blank);
        }
        // Shown only once its collection is.
        pPanel->setVisible(false);
        pScene->setCurrentIndex(0);
    };
    for (CControl *pChild : m_pScenes->children()) {
        auto *pScene = qobject_cast<CComposite *>(pChild);
        if (!pScene || pScene->kind() != QLatin1String("Scene") || pScene->childCount() > 0)
            continue;
        addFirstPanel(pScene);
        damage.addCollectionWithoutPanel(pScene->name());
    }
    if (m_pScenes->childCount() > 0)
        return;
    // As File > New makes the first collection.
    auto *pScene = new CComposite;
    pScene->setKind(QStringLiteral("Scene"));
    pScene->setName(tr("COLLECTION1"));
    m_pScenes->addChild(pScene);
    addFirstPanel(pScene);
    damage.setPanelAdded();
}

// ---------------------------------------------------------------- opening

void MModel::reloadFromArchive()
{
    const QString designFile = m_pArchive ? m_pArchive->findLocalPath(QStringLiteral(".vmp")) : QString();
    if (designFile.isEmpty()) {
        closeDesignFile();
        return;
    }
    // A packed design that no longer imports (the user is told why) is still
    // the project's: the next save packs it again instead of dropping it.
    if (!loadDesignFile(designFile)) {
        m_designFilePath = designFile;
        m_pDesignCopy = copyAside(designFile);
    }
}

// The checks that come before anything of the open project changes: the
// file is there, an archive unpacks and holds a project file, and that file
// is a well-formed project. Each refusal is told to the user. An archive is
// unpacked beside the files of the project on show, which stay as they are.
// The document is parsed here once, and read from what was recorded.
// A read the user cancelled is told nothing more.
bool MModel::prepareProject(const QString &path, QString &projectFile, XRecordedDocument &document,
                            UFileStamp *pStamp)
{
    QString refusal;
    if (checkProject(path, projectFile, document, refusal, pStamp))
        return true;
    if (!refusal.isEmpty())
        showWarning(refusal);
    return false;
}

// A file larger than an archive holds for a project file is refused by its
// size, before anything of it is read. A read that takes long shows that it
// is working and can be cancelled, which refuses the file without a word.
bool MModel::checkProject(const QString &path, QString &projectFile, XRecordedDocument &document,
                          QString &refusal, UFileStamp *pStamp)
{
    if (!QFileInfo(path).isFile()) {
        refusal = tr("The project file %1 cannot be opened.").arg(path);
        return false;
    }
    projectFile = path;
    if (refusesBySize(path, refusal))
        return false;
    const bool archive = UArchive::isArchiveFile(path);
    // Taken before the read: a write by someone else while it is read is not missed.
    if (pStamp && archive)
        *pStamp = UFileStamp::of(path);
    if (archive) {
        projectFile = m_pArchive->unpack(path) ? m_pArchive->findUnpackedPath(QStringLiteral(".cpf")) : QString();
        if (projectFile.isEmpty()) {
            refusal = archiveRefusal(path);
            m_pArchive->dropUnpacked();
            return false;
        }
    }
    // Read away from the window, which keeps drawing; nothing of the
    // project on show is touched until the read has ended. A loose file is
    // stamped from the bytes read: a write while it was read tells from
    // them, and the file is not read twice.
    MReadProgress progress(qobject_cast<QWidget *>(m_pMainWindow.data()), path, QFileInfo(projectFile).size());
    UFileDigest digest;
    document.setProgress([&progress] { return progress.keepReading(); });
    document.setDigest(pStamp && !archive ? &digest : nullptr);
    const bool read = progress.run([&projectFile, &path, &document, &refusal] {
        return XProjectCheck::read(projectFile, path, &document, &refusal);
    });
    document.setProgress(nullptr);
    document.setDigest(nullptr);
    if (read && pStamp && !archive)
        *pStamp = UFileStamp::written(path, digest);
    if (!read) {
        if (progress.wasCancelled())
            refusal.clear();
        m_pArchive->dropUnpacked();
        return false;
    }
    return true;
}

// A project file larger than an archive holds for it was never written by
// the editor, and could never be saved again; nor was an archive whose
// table announces such a file. Told from the file's size and an archive's
// table alone, whatever else the file holds: a large file that is no
// archive of a project, zeros or an archive's start alike, is judged as the
// project file it would have to be.
bool MModel::refusesBySize(const QString &path, QString &refusal)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    UArchiveHeader::Oversized oversized;
    const bool archive = UArchive::listsProjectFile(path, &oversized);
    if (!oversized.archiveName.isEmpty()) {
        refusal = oversizedRefusal(path, oversized.archiveName, oversized.length);
        return true;
    }
    if (archive || info.size() <= qint64(UArchive::MaxEntrySize))
        return false;
    refusal = tr("The project file %1 was not opened: it takes %2 MB, more than %3 MB, the most a project "
                 "archive holds for it.")
                  .arg(path)
                  .arg(UArchive::megabytes(info.size()))
                  .arg(UArchive::megabytes(UArchive::MaxEntrySize));
    return true;
}

QString MModel::archiveRefusal(const QString &path) const
{
    const UArchiveHeader::Oversized &oversized = m_pArchive->oversized();
    if (oversized.archiveName.isEmpty())
        return tr("The project archive %1 is damaged or holds no project file.").arg(path);
    return oversizedRefusal(path, oversized.archiveName, oversized.length);
}

QString MModel::oversizedRefusal(const QString &path, const QString &name, qint64 size)
{
    const qint64 told = UArchive::megabytes(size);
    const qint64 most = UArchive::megabytes(UArchive::MaxEntrySize);
    if (name.endsWith(QLatin1String(".cpf")))
        return tr("The project archive %1 was not opened: its project file would take %2 MB once unpacked, more "
                  "than %3 MB, the most a project archive holds for it.")
            .arg(path)
            .arg(told)
            .arg(most);
    return tr("The project archive %1 was not opened: the file %2 in it would take %3 MB once unpacked, more "
              "than %4 MB, the most a project archive holds for a file.")
        .arg(path, name)
        .arg(told)
        .arg(most);
}

bool MModel::readsAsProject(const QString &path, QString *pRefusal)
{
    if (!m_pArchive)
        return false;
    QString projectFile;
    XRecordedDocument document;
    QString refusal;
    const bool whole = checkProject(path, projectFile, document, refusal);
    m_pArchive->dropUnpacked();
    if (pRefusal)
        *pRefusal = refusal;
    return whole;
}

// Nothing of the open project changes until the new project file has been
// found, checked and read; then the caller may make way for it, and what
// was read is adopted.
bool MModel::openProject(const QString &path, const std::function<void()> &makeWay)
{
    if (!m_pRootNode || !m_pScenes || !m_pArchive)
        return false;
    UFileStamp stamp;
    QString projectFile;
    XRecordedDocument document;
    if (!prepareProject(path, projectFile, document, &stamp))
        return false;
    if (makeWay)
        makeWay();
    adoptProject(path, projectFile,
                 [&document](QXmlDefaultHandler *pHandler) { return document.replay(pHandler); });
    m_projectStamp = std::move(stamp);
    return true;
}

// The document was read and checked whole, so the editor, reset by now,
// always gets the project it made way for. Should the replay still stop
// short, the settings it read are kept, its collections are not (a control
// may be half read), and the project is marked modified and the user told.
void MModel::adoptProject(const QString &path, QString projectFile,
                          const std::function<bool(QXmlDefaultHandler *)> &replay)
{
    MProject project;
    std::unique_ptr<CCanvas> pCanvas(m_pCanvas ? new CCanvas(*m_pCanvas) : nullptr);
    QString version = m_fileVersion;
    m_pRootNode->uncheck();
    // The unpacked files take the place of the previous project's.
    if (projectFile != path) {
        m_pArchive->adoptUnpacked();
        projectFile = m_pArchive->findLocalPath(QStringLiteral(".cpf"));
    } else {
        m_pArchive->clear();
    }
    reloadFromArchive();
    CComposite scratch;
    CDamageReport damage;
    if (!scratch.loadFromFile(projectFile, m_pRootNode.get(), nullptr, this, &project, pCanvas.get(), &version,
                              replay, &damage)) {
        qCWarning(lcModel).noquote() << "a checked project did not replay whole:" << path;
        damage.setReadIncompletely();
    }
    *m_pProject = project;
    // A canvas of no size would leave the window its bars only.
    if (pCanvas && pCanvas->repairDevice())
        damage.setCanvasRepaired();
    if (m_pCanvas)
        *m_pCanvas = *pCanvas;
    m_fileVersion = version;
    adoptScenes(&scratch);
    m_pScenes->setName(QFileInfo(projectFile).fileName());
    m_projectPath = path;
    // A received project is saved as a file the user names.
    m_bSavesToPath = !m_bReceiving;
    // Controls are judged on this project's canvas, not on the one shown before.
    sizeCanvasItem();
    repairScenes(damage);
    giveUniqueIds(m_pScenes.get(), damage);
    showCurrentPanel(true);
    // Stored places are kept: moving them here would make the next save
    // write another document than the one opened.
    refreshView(false);
    m_bModified = !damage.isEmpty();
    m_bSaved = true;
    emit enableConnection(true);
    if (!damage.isEmpty())
        showWarning(damage.text(path));
}

// ---------------------------------------------------------------- saving

// The project file is written into a folder of its own and packed from there
// with the design file; the archive replaces the previous one only once it is
// complete. No other file beside the archive is written, renamed or removed.
// On any failure the user is told, and the project keeps its path and its
// modified flag.
bool MModel::saveProject(const QString &path)
{
    if (!m_pScenes || !m_pRootNode || !m_pCanvas || !m_pProject || !m_pArchive || path.isEmpty())
        return false;
    const QString archivePath = UArchive::archivePathFor(path);
    // Named as beside the archive, so that the archive lists it under that name.
    const std::unique_ptr<QTemporaryDir> pFolder = temporaryFolder();
    const QString projectFile = pFolder->filePath(QFileInfo(panelFileName(path)).fileName());
    QFile file(projectFile);
    if (!pFolder->isValid() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        showWarning(tr("The project could not be saved to %1: %2.")
                        .arg(archivePath, pFolder->isValid() ? file.errorString() : pFolder->errorString()));
        return false;
    }
    // The writer's end empties the archive's list: it lives until the archive is written.
    XmlWriter writer;
    m_pArchive->clear();
    writer.addArchiveFile(archivePath);
    writer.archiveFilePath(projectFile, QString());
    QStringList missing;
    const QString design = designSource();
    if (QFileInfo(design).isFile())
        writer.archiveFilePath(design, QStringLiteral("project"));
    else if (!m_designFilePath.isEmpty())
        missing << m_designFilePath;
    writer.setDevice(&file);
    writer.setEncoding(ProjectFileEncoding);
    const bool written = writer.writeDeclaration() && writeProjectXml(writer) && writer.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        showWarning(tr("The project could not be saved to %1: %2.").arg(archivePath, file.errorString()));
        return false;
    }
    // A deleted image or design file must not cost the whole save: it is left out and named.
    missing += m_pArchive->dropUnreadableFiles();
    // The stamp comes from the bytes as written: reading a large archive back costs as much as the save.
    UFileDigest archiveDigest;
    const bool projectListed = !missing.contains(projectFile);
    if (!projectListed || !m_pArchive->write(&archiveDigest)) {
        // Written whole, the project file is left out only when the archive cannot hold it.
        const QString why = projectListed ? m_pArchive->errorString()
                                          : tr("the project file would take %1 MB, more than the %2 MB an "
                                               "archive holds for it")
                                                .arg(UArchive::megabytes(QFileInfo(projectFile).size()))
                                                .arg(UArchive::megabytes(UArchive::MaxEntrySize));
        QString text = tr("The project could not be saved to %1; nothing there was changed.").arg(archivePath);
        if (!why.isEmpty())
            text += QStringLiteral("\n\n") + tr("Reason: %1.").arg(why);
        showWarning(text);
        return false;
    }
    if (!missing.isEmpty())
        showWarning(tr("The project was saved to %1, but these files could not be read and were left out:\n%2")
                        .arg(archivePath, missing.join(QLatin1Char('\n'))));
    m_projectPath = archivePath;
    m_projectStamp = UFileStamp::written(archivePath, archiveDigest);
    m_bSavesToPath = true;
    m_bModified = false;
    m_bSaved = true;
    m_pScenes->setName(QFileInfo(archivePath).fileName());
    emit enableConnection(true);
    return true;
}

bool MModel::writeProjectXml(XmlWriter &writer)
{
    writer.writeStartElement(QStringLiteral("VMD"));
    writer.writeStartElement(QStringLiteral("Version"));
    writer.writeTextElement(QStringLiteral("appVersion"), AppVersion);
    writer.writeTextElement(QStringLiteral("fileVersion"), m_fileVersion);
    writer.writeEndElement(QStringLiteral("Version"));
    writer.writeStartElement(QStringLiteral("Connections"));
    m_pRootNode->clearInUse();
    m_pScenes->markProcessorInUse();
    QStringList writtenAddresses;
    m_pRootNode->writeXml(&writer, writtenAddresses);
    writer.writeEndElement(QStringLiteral("Connections"));
    m_pCanvas->writeXml(&writer);
    m_pProject->writeXml(&writer);
    m_pScenes->writeXml(&writer);
    return writer.writeEndElement(QStringLiteral("VMD"));
}

// ---------------------------------------------------------------- design file

bool MModel::loadDesignFile(const QString &path, const std::function<bool(const QStringList &)> &makeWay,
                            std::unique_ptr<MKeptDesign> *pKept)
{
    if (!m_pRootNode) {
        m_designFilePath.clear();
        m_pDesignCopy.reset();
        return false;
    }
    // The tree is built from a copy taken first, under the file's own name;
    // without one (nowhere to put it) the file is read where it is.
    std::unique_ptr<QTemporaryDir> pCopy = copyAside(path);
    const QString source = pCopy ? pCopy->filePath(QFileInfo(path).fileName()) : path;
    // A file that cannot be imported, or an import the user turns down,
    // leaves the tree, the project information and the design file that
    // the next save packs as they were.
    XRecordedDocument document;
    XVMPQuery query;
    if (!HComposite::readDesignFile(source, &document, &query))
        return false;
    const bool reload = !m_designFilePath.isEmpty();
    const QSet<const HNode *> lost =
        reload ? HImportPreview::lostNodes(m_pRootNode.get(), document, &query) : QSet<const HNode *>();
    if (makeWay && !makeWay(controlsLostTo(lost)))
        return false;
    activateSelectTool();
    if (reload) {
        MKeptDesign incoming(path, std::move(pCopy));
        std::unique_ptr<MKeptDesign> pBefore = adoptDesign(document, &query, lost, incoming);
        if (!pBefore)
            return false;
        // What the user let go is kept for the undo of the import.
        if (pKept && pBefore->holdsControls())
            *pKept = std::move(pBefore);
    } else {
        if (!HComposite::importDesign(m_pRootNode.get(), document, &query, false, m_pProject.get()))
            return false;
        m_pRootNode->purgeRemovable();
        m_designFilePath = path;
        m_pDesignCopy = std::move(pCopy);
    }
    // The import may have brought the site's name.
    updateHeaderTitle();
    return true;
}

bool MModel::swapDesign(std::unique_ptr<MKeptDesign> &pKept)
{
    if (!pKept || !m_pRootNode)
        return false;
    XRecordedDocument document;
    XVMPQuery query;
    if (!HComposite::readDesignFile(pKept->source(), &document, &query))
        return false;
    // Nothing is sent while the tree changes under the controls.
    if (m_bConnectionEnabled) {
        setConnectionEnabled(false);
        if (auto *pMain = qobject_cast<KMainController *>(findController(ControllerId::Main)))
            pMain->setActionChecked(ActionId::GoOnline, false);
    }
    activateSelectTool();
    const QSet<const HNode *> lost = HImportPreview::lostNodes(m_pRootNode.get(), document, &query);
    std::unique_ptr<MKeptDesign> pLeaving = adoptDesign(document, &query, lost, *pKept);
    if (!pLeaving)
        return false;
    pKept = std::move(pLeaving);
    updateHeaderTitle();
    notifyControllers(NotifyEventId::Initialised);
    return true;
}

std::unique_ptr<MKeptDesign> MModel::adoptDesign(const XRecordedDocument &document, XVMPQuery *pQuery,
                                                 const QSet<const HNode *> &lost, MKeptDesign &incoming)
{
    // Taken off before the import: a control whose node goes would destroy itself.
    auto pLeaving = std::make_unique<MKeptDesign>(m_designFilePath, nullptr);
    const QList<CControl *> leaving = keepBoundTo(lost, *pLeaving);
    if (!leaving.isEmpty()) {
        deselectControls(leaving, &pLeaving->places);
        pLeaving->hold(leaving);
    }
    if (!HComposite::importDesign(m_pRootNode.get(), document, pQuery, true, m_pProject.get())) {
        putBack(*pLeaving);
        return nullptr;
    }
    m_pRootNode->purgeRemovable();
    putBack(incoming);
    pLeaving->pCopy = std::move(m_pDesignCopy);
    m_designFilePath = incoming.path;
    m_pDesignCopy = std::move(incoming.pCopy);
    return pLeaving;
}

QList<CControl *> MModel::keepBoundTo(const QSet<const HNode *> &lost, MKeptDesign &leaving) const
{
    QList<CControl *> controls;
    if (!m_pScenes || lost.isEmpty())
        return controls;
    const auto keepBinding = [&leaving](CControl *pElement) {
        const HNode *pNode = pElement->node();
        leaving.bindings.append(
            {pElement, pNode->chassisKey(), pNode->category(), pNode->nodeId(), pNode->label()});
    };
    // Depth first in document order, as the question lists them.
    const std::function<void(CControl *, bool)> visit = [&](CControl *pElement, bool panelLost) {
        const bool bound = pElement->node() && lost.contains(pElement->node());
        if (pElement->isContainer()) {
            if (bound)
                keepBinding(pElement);
            for (CControl *pChild : static_cast<CComposite *>(pElement)->children()) {
                if (pChild)
                    visit(pChild, panelLost || bound);
            }
        } else if (bound || panelLost) {
            controls.append(pElement);
            if (pElement->node())
                keepBinding(pElement);
        }
    };
    for (CControl *pChild : m_pScenes->children()) {
        if (pChild)
            visit(pChild, false);
    }
    return controls;
}

void MModel::putBack(MKeptDesign &kept)
{
    for (const MKeptDesign::Binding &binding : std::as_const(kept.bindings)) {
        CControl *pElement = binding.pElement;
        // An element whose node the import kept stays bound to it.
        if (!pElement || pElement->node())
            continue;
        HNode *pNode = XControlHandler::boundNode(m_pRootNode.get(), binding.connection, binding.category,
                                                  binding.nodeId, binding.block);
        pElement->rebindNode(pNode);
        if (pNode)
            pNode->initNode();
    }
    kept.bindings.clear();
    if (!kept.holdsControls())
        return;
    const QList<CControl *> controls = kept.heldControls();
    selectControls(controls, &kept.places);
    kept.release();
    for (CControl *pControl : controls)
        pControl->setVisible(pControl->parentComposite() == m_pCurrentPanel);
}

// Each control whose node, or whose panel's node, the import would remove.
QStringList MModel::controlsLostTo(const QSet<const HNode *> &lost) const
{
    QStringList lines;
    if (!m_pScenes || lost.isEmpty())
        return lines;
    m_pScenes->forEachControl([&lines, &lost](const CControl *pElement) {
        const HNode *pNode = nullptr;
        for (const CControl *pBound = pElement; pBound && !pNode; pBound = pBound->parentComposite()) {
            if (lost.contains(pBound->node()))
                pNode = pBound->node();
        }
        if (!pNode)
            return;
        const CControl *pPanel = pElement->parentComposite();
        lines << tr("%1 of \"%2\" on panel %3")
                     .arg(UTextCodec::escapeControls(pElement->name()), UTextCodec::escapeControls(pNode->label()),
                          UTextCodec::escapeControls(pPanel ? pPanel->name() : QString()));
    });
    return lines;
}

QString MModel::designSource() const
{
    return m_pDesignCopy ? m_pDesignCopy->filePath(QFileInfo(m_designFilePath).fileName()) : m_designFilePath;
}

void MModel::closeDesignFile()
{
    if (!m_pRootNode)
        return;
    m_pRootNode->removeIfChecked(false);
    m_designFilePath.clear();
    m_pDesignCopy.reset();
}

void MModel::resetModel()
{
    clearUndoStack();
    if (m_pSelectTool)
        m_pSelectTool->reset();
    if (m_pScenes) {
        m_pScenes->clear();
        if (m_pRootNode)
            m_pRootNode->deleteIfNotPersistent();
        m_pCurrentPanel = nullptr;
        emit selectState(false);
        emit ccpState(false);
    }
    if (m_pCanvas)
        m_pCanvas->reset();
    // The next project's scale comes from its own panels, never from this one's.
    m_viewScale = 1.0f;
}

void MModel::buildHardwareModel(QStandardItemModel *pItemModel)
{
    if (!m_pRootNode) {
        qCDebug(lcModel) << "m_pRootNode not defined. Skipping buildModel";
        return;
    }
    m_pRootNode->buildModel(pItemModel);
}

// ---------------------------------------------------------------- paste

// Every control read goes to the collection, bound to the model and
// selected, drawn above the controls of the shown panel it joins; a damaged
// or hostile clipboard adds nothing.
int MModel::placeControl(CComposite *pControls, const QByteArray &bytes)
{
    if (!m_pRootNode || !pControls || !m_pDelegate || !isAcceptableClipboard(bytes))
        return 0;
    const QList<CControl *> pasted = pControls->pasteControls(m_pRootNode.get(), bytes, this);
    giveOwnIds(m_pScenes.get(), pasted);
    if (auto *pPanel = qobject_cast<CComposite *>(m_pCurrentPanel.data()))
        pPanel->raiseAboveOthers(pasted);
    return int(pasted.size());
}
