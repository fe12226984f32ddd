/*
 * Sets up and tears down the application model and links it to the controller tree, the QML view,
 * the canvas and the process-wide services. The constructor builds the interface and controller
 * composites; init then builds the hardware root, scenes and project, wires the poll timer and
 * widget factory, and takes the shared services. Each initialised model counts itself in
 * s_nServiceUsers, and ServiceDeleter deletes a service only once that count is zero.
 * Selection-change notices pass through a hold counter, so a run of changes reaches the
 * controllers as one notice when the last hold ends. The QML helpers work through m_pQmlInterface
 * and m_pQmlContext and do nothing, or answer null, while those are unset.
 */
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
#include "hardware/HChassis.h"
#include "hardware/HRoot.h"
#include "interfaces/IComposite.h"
#include "interfaces/IInterface.h"
#include "interfaces/ITcpServer.h"
#include "model/CCanvas.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MKeptDesign.h"
#include "model/MProject.h"
#include "protocols/PProtocol.h"
#include "utility/LogCategories.h"
#include "utility/SkinFiles.h"
#include "utility/UArchive.h"
#include "utility/UNumbers.h"
#include "utility/UTesselator.h"
#include "views/VModeManager.h"
#include "widgets/MQmlInterface.h"
#include "widgets/WDelegate.h"
#include "widgets/WWidget.h"
#include "widgets/WWidgetFactory.h"
#include "xml/XmlWriter.h"
#include "xml/XRecordedDocument.h"

#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QNetworkInterface>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>
#include <QStandardItem>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <utility>

const QLatin1String MModel::AppVersion("3.0.6.0");
int MModel::s_nServiceUsers = 0;

MModel::MModel(QObject *parent)
    : QObject(parent)
    , m_canvasItemHeight(0.0f)
    , m_canvasItemWidth(0.0f)
    , m_bConnectionEnabled(false)
    , m_bPollEnabled(false)
    , m_viewScale(1.0f)
    , m_bModified(false)
    , m_mobileAddress(QStringLiteral("192.168.0.1"))
    , m_pCanvas(nullptr)
    , m_bReceiving(false)
    , m_fileVersion(QStringLiteral("3.0"))
    , m_bSaved(false)
    , m_pInterfaces(std::make_unique<IComposite>())
    , m_pControllers(std::make_unique<KComposite>(nullptr, nullptr))
{
    // The qualified call runs KController's setModel, not any KComposite override, so the root
    // composite points back at this model from construction, before init runs.
    m_pControllers->KController::setModel(this);
}

// The panel document goes first, while the widgets it clears and the
// controllers and QML view holding them are still there; the commands the
// processor owns may hold controls too. The members go next, in their order.
MModel::~MModel()
{
    m_pollTimer.stop();
    // Only init counts a model, and it sets the processor. Dropping the count before the reset
    // lets this reset, and the service members destroyed after the body, delete their services
    // when this was the last initialised model.
    if (m_pCommandProcessor)
        --s_nServiceUsers;
    m_pCommandProcessor.reset();
    m_pCurrentPanel = nullptr;
    if (m_pScenes)
        m_pScenes->clear();
    // The delegate is a shared service and may outlive this model, while m_pWidgetFactory is
    // destroyed with the members. Its factory is cleared only when it is the one this model made.
    if (m_pDelegate && m_pDelegate->factory() == m_pWidgetFactory.get())
        m_pDelegate->setFactory(nullptr);
}

void MModel::init()
{
    // A second call does nothing; the root node marks a model that has already run init.
    if (m_pRootNode)
        return;
    m_pRootNode = std::make_unique<HRoot>();
    m_pScenes = std::make_unique<CComposite>();
    m_pScenes->setType(QStringLiteral("Scenes"));
    m_pProject = std::make_unique<MProject>();

    m_pollTimer.stop();
    m_pollTimer.setObjectName(QStringLiteral("polling"));
    m_pollTimer.setParent(this);
    connect(&m_pollTimer, &QTimer::timeout, this, &MModel::doPolling);

    // Without a delegate no widget factory is made and the canvas scale is not updated.
    m_pDelegate.reset(WDelegate::instance());
    if (m_pDelegate) {
        m_pWidgetFactory = std::make_unique<WWidgetFactory>();
        // Before a QML interface is set, the factory stays unbound; attachWidgetFactory binds it
        // later.
        if (m_pQmlInterface) {
            m_pWidgetFactory->setParentItem(qmlRootItem());
            m_pWidgetFactory->setContext(m_pQmlContext);
            m_pWidgetFactory->setModel(this);
        }
        m_pDelegate->setFactory(m_pWidgetFactory.get());
        updateCanvasScale();
    }
    m_pModeManager.reset(VModeManager::instance());
    m_pTesselator.reset(UTesselator::instance());
    m_pCommandProcessor.reset(BCommandProcessor::instance());
    m_pArchive.reset(UArchive::instance());
    // Counted only after every service pointer is held, so the destructor undoes exactly this.
    ++s_nServiceUsers;

    // The factory returns a plain BCommand. It is kept as the select tool only when it is a
    // BToolSelectCommand, and deleted otherwise so it is not leaked.
    BCommand *pCommand = BCommandFactory::instance()->createCommand(BCommandId::ToolSelect);
    if (auto *pTool = dynamic_cast<BToolSelectCommand *>(pCommand))
        setSelectTool(pTool);
    else
        delete pCommand;
    emit selectState(false);
    emit ccpState(false);
}

// ---------------------------------------------------------------- controller tree

void MModel::addController(KController *pController)
{
    if (m_pControllers)
        m_pControllers->addController(pController);
}

void MModel::removeController(KController *pController)
{
    if (m_pControllers)
        m_pControllers->removeController(pController);
}

KController *MModel::findController(int id) const
{
    return m_pControllers ? m_pControllers->findController(id) : nullptr;
}

void MModel::notifyControllers(int event)
{
    // Only selection changes wait while a hold lasts; every other event goes straight to the
    // controllers.
    if (event == NotifyEventId::SelectionChanged && m_nSelectionHolds > 0) {
        m_bSelectionNoticePending = true;
        return;
    }
    if (m_pControllers)
        m_pControllers->notify(event);
}

MModel::SelectionNoticeHold::SelectionNoticeHold(MModel *pModel)
    : m_pModel(pModel)
{
    // A null model takes no hold. The QPointer member skips the release if the model is gone
    // first.
    if (pModel)
        pModel->holdSelectionNotices();
}

MModel::SelectionNoticeHold::~SelectionNoticeHold()
{
    if (m_pModel)
        m_pModel->releaseSelectionNotices();
}

void MModel::holdSelectionNotices()
{
    ++m_nSelectionHolds;
}

void MModel::releaseSelectionNotices()
{
    // A release with no hold is ignored. With two holds, the first release goes from 2 to 1 and
    // returns; the second goes to 0 and sends any pending notice.
    if (m_nSelectionHolds == 0 || --m_nSelectionHolds > 0)
        return;
    // The flag is cleared before notifying, so a notice pending across the holds is sent once.
    if (std::exchange(m_bSelectionNoticePending, false))
        notifyControllers(NotifyEventId::SelectionChanged);
}

// ---------------------------------------------------------------- QML side

void MModel::setQmlInterface(MQmlInterface *pInterface)
{
    m_pQmlInterface = pInterface;
    // The interface is stored even when the mode manager has no canvas root; only the canvas
    // signals are then left unconnected.
    QObject *pCanvasRoot = VModeManager::instance()->canvasRoot();
    if (!pCanvasRoot)
        return;
    // String-based connects find the QML root's slots at run time; UniqueConnection keeps repeat
    // calls from connecting twice.
    connect(this, SIGNAL(reloadCanvas()), pCanvasRoot, SLOT(reloadCanvas()), Qt::UniqueConnection);
    connect(this, SIGNAL(resetCanvas()), pCanvasRoot, SLOT(resetCanvas()), Qt::UniqueConnection);
}

MQmlInterface *MModel::qmlInterface() const
{
    return m_pQmlInterface;
}

void MModel::setQmlContext(QQmlContext *pContext)
{
    m_pQmlContext = pContext;
}

void MModel::attachWidgetFactory()
{
    // This is the delegate's current factory, which need not be the one this model made.
    WWidgetFactory *pFactory = m_pDelegate ? m_pDelegate->factory() : nullptr;
    if (!pFactory || !m_pQmlInterface)
        return;
    pFactory->setParentItem(qmlRootItem());
    pFactory->setContext(m_pQmlContext);
    pFactory->setModel(this);
}

QQuickItem *MModel::qmlRootItem() const
{
    // Null when there is no interface or its view is not a Qt Quick item.
    return m_pQmlInterface ? qobject_cast<QQuickItem *>(m_pQmlInterface->qmlView()) : nullptr;
}

QObject *MModel::createQmlObject(const QUrl &url, QObject *pParent)
{
    auto *pParentItem = qobject_cast<QQuickItem *>(pParent);
    return pParentItem ? WWidgetFactory::createItem(m_pQmlContext, url, pParentItem) : nullptr;
}

void MModel::setQmlProperty(const QString &name, const QVariant &value)
{
    // QObject properties are looked up by a UTF-8 name; setting one the object does not declare
    // adds a dynamic property.
    if (m_pQmlInterface)
        m_pQmlInterface->setProperty(name.toUtf8().constData(), value);
}

QVariant MModel::qmlProperty(const QString &name) const
{
    return m_pQmlInterface ? m_pQmlInterface->property(name.toUtf8().constData()) : QVariant();
}

void MModel::setCanvas(CCanvas *pCanvas)
{
    m_pCanvas = pCanvas;
    if (m_pCanvas)
        m_pCanvas->setModel(this);
}

QString MModel::skinName() const
{
    return m_pCanvas ? m_pCanvas->skin() : QString();
}

QString MModel::accentName() const
{
    return m_pCanvas ? m_pCanvas->accent() : QString();
}

bool MModel::applySkin(const QString &name)
{
    if (!m_pQmlInterface)
        return false;
    // A copy is passed because loadSkin takes the name by non-const reference.
    QString skin = name;
    if (!SkinFiles(m_pQmlInterface).loadSkin(skin))
        return false;
    // A skin brings the offline indicator; the connection state outlives it.
    if (m_pInterfaces && m_pInterfaces->count() > 0
        && qmlProperty(QStringLiteral("connectInd")).toString() != indicatorImage())
        showConnectionIndicator();
    if (m_pCanvas)
        m_pCanvas->notifyChanged();
    return true;
}

void MModel::reloadImages()
{
    // The root node shows that init has run.
    if (m_pRootNode && m_pScenes)
        m_pScenes->reloadImages();
}

namespace {

// The QML items of a control's widgets, then of its children's, in list order.
void collectWidgetItems(const CControl *pControl, QList<QQuickItem *> &items)
{
    // Widgets are held by QPointer and may already be gone, so null entries are skipped.
    for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
        if (auto *pItem = pWidget ? qobject_cast<QQuickItem *>(pWidget->widget()) : nullptr)
            items.append(pItem);
    }
    if (const auto *pComposite = qobject_cast<const CComposite *>(pControl)) {
        for (const CControl *pChild : pComposite->children()) {
            if (pChild)
                collectWidgetItems(pChild, items);
        }
    }
}

} // namespace

// The items change places among the canvas's children without leaving the
// window: a shape item (a region's outline) taken off the window and put
// back no longer draws.
void MModel::reparentToCanvas(CControl *pControl)
{
    QQuickItem *pCanvas = qmlRootItem();
    if (!pControl || !pCanvas)
        return;
    QList<QQuickItem *> items;
    collectWidgetItems(pControl, items);
    // Each item is stacked just above the one before it, so list order becomes paint order: for A,
    // B, C, B goes over A and C over B.
    QQuickItem *pPrevious = nullptr;
    for (QQuickItem *pItem : std::as_const(items)) {
        if (pItem->parentItem() != pCanvas)
            pItem->setParentItem(pCanvas);
        if (pPrevious)
            pItem->stackAfter(pPrevious);
        pPrevious = pItem;
    }
}

// ---------------------------------------------------------------- services

void MModel::setSelectTool(BToolSelectCommand *pTool)
{
    // Resetting a unique_ptr to the pointer it already holds would delete that tool and keep it
    // dangling.
    if (pTool == m_pSelectTool.get())
        return;
    m_pSelectTool.reset(pTool);
    if (m_pSelectTool) {
        // The model is set before prepare, which runs with it in place.
        m_pSelectTool->setModel(this);
        m_pSelectTool->prepare();
    }
}

void MModel::activateSelectTool()
{
    if (m_pSelectTool)
        m_pSelectTool->run(1);
}

void MModel::clearUndoStack()
{
    // There is no processor before init, so the call does nothing then.
    if (m_pCommandProcessor)
        m_pCommandProcessor->clear();
}
