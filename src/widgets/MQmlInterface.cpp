/*
 * Bridges the QML canvas and menus to the model: QML calls in with gestures, keys, menu choices
 * and drops, and these go on to the model, its select tool or a drop command. A drop clears the
 * stored drop state, then resolves the dragged handle by address against the live node tree or the
 * scene controls. It stores what it found and runs a command whose source is this object;
 * dropNode, dropTarget and dropSiteWidget expose that state. Selection frames are pooled: frames
 * given back are hidden, and takeSelectionFrame reuses them before creating new ones from QML.
 * setContext must come before the menu loaders can publish anything.
 */
#include "widgets/MQmlInterface.h"

#include "commands/BCommand.h"
#include "commands/BCommandFactory.h"
#include "commands/BCommandId.h"
#include "commands/BCommandProcessor.h"
#include "commands/BToolSelectCommand.h"
#include "controllers/NotifyEventId.h"
#include "hardware/CParameter.h"
#include "hardware/HNode.h"
#include "hardware/HRoot.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "model/MProject.h"
#include "utility/LogCategories.h"
#include "views/VModeManager.h"
#include "widgets/MeterGaugeLocalization.h"
#include "widgets/VQmlFrame.h"
#include "widgets/WDropSite.h"
#include "widgets/WWidget.h"
#include "widgets/WWidgetFactory.h"

#include <QCoreApplication>
#include <QDebug>
#include <QQuickItem>
#include <QStringList>
#include <QUrl>
#include <QWidget>

namespace {

constexpr int ExitDelay = 10;     // ms, so the QML call returns before the window closes
constexpr int NoEdge = -1;        // a drag moves the control, it grabs no edge
// Qt numbers Left, Up, Right and Down consecutively, so these two bound all four arrows.
constexpr int FirstArrowKey = Qt::Key_Left;
constexpr int LastArrowKey = Qt::Key_Down;
const char *const SelectionFrameUrl = "qrc:/qmlcontrol/QmlSelectFrame.qml";

// A drag handle is the decimal address of the dragged object, 0 for an item
// that stands for none (a graphics item); a text that is not a number names
// nothing.
bool parseHandle(const QString &data, quintptr *pHandle)
{
    bool ok = false;
    // Blanks around the number are allowed, so " 42 " reads as 42.
    const qulonglong value = data.trimmed().toULongLong(&ok, 10);
    // This rejects a value that changes when narrowed to a pointer; on a 32-bit build, 4294967296
    // fails here.
    if (!ok || quint64(quintptr(value)) != quint64(value))
        return false;
    *pHandle = quintptr(value);
    return true;
}

// The node of the tree whose address is the handle; addresses are compared,
// never dereferenced.
HNode *findNode(HNode *pNode, quintptr handle)
{
    if (!pNode)
        return nullptr;
    // A match is made on the address alone, so a handle of a deleted node can only fail to match a
    // live one.
    if (reinterpret_cast<quintptr>(pNode) == handle)
        return pNode;
    // The walk ends at the first index where childAt gives null.
    for (int i = 0; HNode *pChild = pNode->childAt(i); ++i) {
        if (HNode *pFound = findNode(pChild, handle))
            return pFound;
    }
    return nullptr;
}

CControl *findControl(CControl *pControl, quintptr handle)
{
    if (!pControl)
        return nullptr;
    if (reinterpret_cast<quintptr>(pControl) == handle)
        return pControl;
    // Only composites are searched into; any other control is a leaf.
    if (auto *pComposite = qobject_cast<CComposite *>(pControl)) {
        for (CControl *pChild : pComposite->children()) {
            if (CControl *pFound = findControl(pChild, handle))
                return pFound;
        }
    }
    return nullptr;
}

} // namespace

MQmlInterface::MQmlInterface(QObject *pParent)
    : QObject(pParent)
    , m_pMeterGauge(new MeterGaugeLocalization)
{
    m_exitTimer.setSingleShot(true);
    m_exitTimer.setInterval(ExitDelay);
    connect(&m_exitTimer, &QTimer::timeout, this, &MQmlInterface::onExitTimerTimeout);
}

MQmlInterface::~MQmlInterface()
{
    delete m_pMeterGauge;
}

// ---------------------------------------------------------------- selection frames

void MQmlInterface::setSelectionHandleSize(qreal size)
{
    if (qFuzzyCompare(m_selectionHandleSize, size))
        return;
    m_selectionHandleSize = size;
    emit selectionHandleSizeChanged();
}

// The overlay owns the frame; the frame is drawn on the selection layer
// where the canvas has one, else over the overlay itself.
QQuickItem *MQmlInterface::takeSelectionFrame(QQuickItem *pOverlay)
{
    QQuickItem *pFrame = nullptr;
    // Any spare frame may be taken. It is re-owned by the new overlay, so that overlay's deletion
    // takes the frame with it.
    if (!m_spareSelectionFrames.isEmpty()) {
        pFrame = *m_spareSelectionFrames.cbegin();
        m_spareSelectionFrames.erase(m_spareSelectionFrames.cbegin());
        pFrame->setParent(pOverlay);
        pFrame->setVisible(true);
    } else {
        // A failed creation returns null, and nothing is pooled or connected.
        pFrame = WWidgetFactory::createItem(m_pContext, QUrl(QLatin1String(SelectionFrameUrl)), pOverlay);
        if (!pFrame)
            return nullptr;
        // Only the address is compared: the frame is being destroyed.
        connect(pFrame, &QObject::destroyed, this, [this, pFrame]() { m_spareSelectionFrames.remove(pFrame); });
    }
    // Both reused and new frames get the current overlay here, so a reused frame never keeps its
    // old one.
    pFrame->setProperty("overlay", QVariant::fromValue(static_cast<QObject *>(pOverlay)));
    pFrame->setParentItem(m_pSelectionLayer ? m_pSelectionLayer.data() : pOverlay);
    return pFrame;
}

void MQmlInterface::giveBackSelectionFrame(QQuickItem *pFrame)
{
    if (!pFrame)
        return;
    // The frame is hidden, not destroyed, and stays owned by its last overlay.
    pFrame->setVisible(false);
    // If that owner deletes the frame while it is spare, the destroyed connection made at creation
    // removes it from the pool.
    m_spareSelectionFrames.insert(pFrame);
}

// ---------------------------------------------------------------- bindings

void MQmlInterface::setModel(MModel *pModel)
{
    // A null model is ignored and the previous one is kept.
    if (!pModel)
        return;
    m_pModel = pModel;
    pModel->setQmlInterface(this);
    // The model gets whatever context is set now, which is null before setContext.
    pModel->setQmlContext(m_pContext);
}

MModel *MQmlInterface::model() const
{
    return m_pModel;
}

void MQmlInterface::setView(VQmlFrame *pView)
{
    m_pView = pView;
}

VQmlFrame *MQmlInterface::view() const
{
    return m_pView;
}

void MQmlInterface::setContext(QQmlContext *pContext)
{
    m_pContext = pContext;
    // This publishes an empty scene list together with the gauge and message-box objects, so that
    // QML can bind to them before any scenes load.
    loadSceneMenu(nullptr);
}

void MQmlInterface::loadSceneMenu(CControl *pScenes)
{
    if (!m_pContext) {
        qCDebug(lcWidgets) << "Context not set when loading scene menu.";
        return;
    }
    QStringList names;
    // A null or non-composite argument leaves the scene list empty.
    if (auto *pComposite = qobject_cast<CComposite *>(pScenes)) {
        for (const CControl *pScene : pComposite->children())
            names.append(pScene->name());
    }
    m_pContext->setContextProperty(QStringLiteral("MeterGaugeLocalValue"), m_pMeterGauge);
    m_pContext->setContextProperty(QStringLiteral("sceneMenuData"), names);
    m_pContext->setContextProperty(QStringLiteral("MsgBoxController"), &m_msgBox);
}

void MQmlInterface::loadSetupMenu(const QString &text)
{
    if (!m_pContext)
        return;
    // Splitting an empty text would give one empty entry, so empty text gives an empty list; "a,b"
    // gives "a" and "b".
    const QStringList entries = text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
    m_pContext->setContextProperty(QStringLiteral("setupMenuData"), entries);
}

void MQmlInterface::setObject(const QString &name, QObject *pObject)
{
    // Unknown names are ignored. The canvas and modal object are kept by VModeManager, not here.
    if (name == QLatin1String("QmlView"))
        m_pQmlView = pObject;
    else if (name == QLatin1String("QmlSelectionLayer"))
        m_pSelectionLayer = qobject_cast<QQuickItem *>(pObject);
    else if (name == QLatin1String("QmlCanvas") || name == QLatin1String("ModalObject"))
        VModeManager::instance()->registerObject(name, pObject);
}

// ---------------------------------------------------------------- questions from the menus

QString MQmlInterface::getExitPIN() const
{
    return MProject::exitPin();
}

QString MQmlInterface::getVersionText() const
{
    return tr("Version 3.0.6.0\n\n"
              "Copyright Harlo. All rights reserved. This program is protected by copyright law "
              "and may only be used with the licence that came with it.");
}

QString MQmlInterface::getFileVersionString() const
{
    // These queries give an empty text while no model, or no project, is set.
    return m_pModel ? m_pModel->fileVersion() : QString();
}

QString MQmlInterface::getProjectInfoString() const
{
    const MProject *pProject = m_pModel ? m_pModel->project() : nullptr;
    return pProject ? pProject->projectInfoString() : QString();
}

QString MQmlInterface::getNetworkStatusString() const
{
    return m_pModel ? m_pModel->networkReport() : QString();
}

QString MQmlInterface::getMobileIPAddressString() const
{
    return m_pModel ? m_pModel->mobileIpAddressText() : QString();
}

QString MQmlInterface::getReceivePanelString() const
{
    return tr("Receive Control Panel...");
}

QString MQmlInterface::getDesktopOrMobile() const
{
    return QStringLiteral("desktop");
}

int MQmlInterface::getAppFunction() const
{
    return 1;
}

void MQmlInterface::headerText()
{
}

// ---------------------------------------------------------------- requests to the model

void MQmlInterface::doubleClickControl()
{
    // Nothing happens without a model.
    if (m_pModel)
        m_pModel->notifyControllers(NotifyEventId::ShowProperties);
}

void MQmlInterface::exitApplication()
{
    // The window closes on the timer, after the QML call has returned; a second call restarts the
    // timer and so closes only once.
    m_exitTimer.start();
}

// The main window's close asks about unsaved changes and takes the
// processors offline; only without a window does the application quit here.
void MQmlInterface::onExitTimerTimeout()
{
    QObject *pWindow = m_pModel ? m_pModel->mainWindow() : nullptr;
    // If the main window is not a QWidget, the application quits directly.
    if (auto *pWidget = qobject_cast<QWidget *>(pWindow)) {
        pWidget->close();
        return;
    }
    QCoreApplication::quit();
}

void MQmlInterface::canvasResize()
{
    if (!m_pModel)
        return;
    // The scale is updated before the toolbar, which then reflects the new scale.
    m_pModel->updateCanvasScale();
    m_pModel->updateToolBar();
}

bool MQmlInterface::postCommand(const QString &cmd, const QString &msg)
{
    if (!m_pModel)
        return false;
    // Each command word goes to its own model method; unknown words, or no model, return false.
    if (cmd == QLatin1String("event"))
        return m_pModel->arrowPressed(msg);
    if (cmd == QLatin1String("scene"))
        return m_pModel->selectScene(msg);
    if (cmd == QLatin1String("statusbar")) {
        emit m_pModel->displayMessage(msg);
        return true;
    }
    if (cmd == QLatin1String("system")) {
        // Unknown entries are refused at once, before anything is queued.
        if (!MModel::isSystemMenuEntry(msg))
            return false;
        // The entry runs once the menu's click handler has returned: a receive
        // opens another project, whose canvas replaces the one the menu is on.
        QMetaObject::invokeMethod(
            m_pModel.data(), [pModel = m_pModel.data(), msg]() { pModel->runSystemMenu(msg); },
            Qt::QueuedConnection);
        // True only means the entry was queued. With the model as context object, Qt drops the
        // call if the model is deleted first.
        return true;
    }
    return false;
}

void MQmlInterface::panelSetup()
{
    if (m_pModel)
        m_pModel->panelSetup();
}

void MQmlInterface::onReceiveModeDialogClosed()
{
    qCDebug(lcWidgets) << "MQmlInterface has received the signal that the box has closed.";
    emit receiveDialogCanceled();
}

// ---------------------------------------------------------------- canvas gestures

void MQmlInterface::cancelEdit()
{
    // This does nothing without a model or a select tool.
    if (BToolSelectCommand *pTool = m_pModel ? m_pModel->selectTool() : nullptr)
        pTool->run(1);
}

void MQmlInterface::moveControl(qreal x, qreal y, int state)
{
    // A move passes NoEdge, so the tool drags the whole control; the state is passed on unchanged.
    if (BToolSelectCommand *pTool = m_pModel ? m_pModel->selectTool() : nullptr)
        pTool->mouseEvent(QPointF(x, y), NoEdge, BCommandId::ToolDrag, state);
}

void MQmlInterface::resizeControl(qreal x, qreal y, int edge, int state)
{
    // The edge comes from QML as it stands.
    if (BToolSelectCommand *pTool = m_pModel ? m_pModel->selectTool() : nullptr)
        pTool->mouseEvent(QPointF(x, y), edge, BCommandId::ToolResize, state);
}

void MQmlInterface::keyEvent(int key, int modifiers, bool repeat, int state)
{
    // All other keys are dropped here, before the tool sees them.
    if (key < FirstArrowKey || key > LastArrowKey)
        return;
    if (BToolSelectCommand *pTool = m_pModel ? m_pModel->selectTool() : nullptr)
        pTool->keyEvent(key, modifiers, BCommandId::ToolNudge, repeat, state);
}

// ---------------------------------------------------------------- drops

bool MQmlInterface::resolveNode(const QString &data, HNode **ppNode) const
{
    *ppNode = nullptr;
    quintptr handle = 0;
    // Text that is not a number, or does not fit a pointer, fails with the node left null.
    if (!parseHandle(data, &handle))
        return false;
    // A handle of 0 stands for no node and counts as resolved, so a drop with "0" still runs its
    // command with a null node.
    if (handle == 0)
        return true;
    *ppNode = m_pModel ? findNode(m_pModel->rootNode(), handle) : nullptr;
    // A number that matches no live node fails, and the out-pointer stays null.
    return *ppNode != nullptr;
}

bool MQmlInterface::resolveControl(const QString &data, CControl **ppControl) const
{
    *ppControl = nullptr;
    quintptr handle = 0;
    if (!parseHandle(data, &handle))
        return false;
    if (handle == 0)
        return true;
    *ppControl = m_pModel ? findControl(m_pModel->scenes(), handle) : nullptr;
    return *ppControl != nullptr;
}

HNode *MQmlInterface::nodeFromHandle(const QString &data) const
{
    HNode *pNode = nullptr;
    // The result is ignored, so bad text, 0 and an unknown handle all give null.
    resolveNode(data, &pNode);
    return pNode;
}

CControl *MQmlInterface::controlFromHandle(const QString &data) const
{
    CControl *pControl = nullptr;
    resolveControl(data, &pControl);
    return pControl;
}

bool MQmlInterface::dragEvent(const QString &text, const QString &data, QObject *pDropSite)
{
    const HNode *pNode = nodeFromHandle(data);
    // The parameter is found by the dragged item's text.
    const CParameter *pParameter = pNode ? pNode->findParameter(text) : nullptr;
    if (!pParameter || !pDropSite)
        return false;
    QString siteType;
    // A site without a getControlType method refuses the drag.
    if (!QMetaObject::invokeMethod(pDropSite, "getControlType", Q_RETURN_ARG(QString, siteType)))
        return false;
    // The drag is accepted only when the parameter type equals the site's control type exactly.
    return pParameter->type() == siteType;
}

bool MQmlInterface::fillsDropSite(const QString &data) const
{
    quintptr handle = 0;
    // A handle of 0 parses, so whether it fills a site is left to MModel.
    return parseHandle(data, &handle) && MModel::fillsDropSite(handle);
}

// A place that holds a control takes every parameter, whatever is selected:
// its drop asks before replacing the control (or says the kinds differ)
// rather than laying a second one over it. An empty place takes one only
// while a place is selected. An item no place can take (a graphic, a node
// without that parameter) lands on the panel beneath.
bool MQmlInterface::takesSiteDrag(const QString &text, const QString &data, QObject *pDropSite) const
{
    const auto *pSite = qobject_cast<const WDropSite *>(pDropSite);
    // Without a model, a WDropSite or a handle that can fill a site, the site refuses before any
    // node lookup.
    if (!m_pModel || !pSite || !fillsDropSite(data))
        return false;
    const HNode *pNode = nodeFromHandle(data);
    if (!pNode || !pNode->findParameter(text))
        return false;
    return pSite->holdsShownControl() || m_pModel->hasDropSite();
}

void MQmlInterface::dropControl(const QString &text, const QString &data, int x, int y)
{
    // Clearing first keeps fields from an earlier drop away from this command; a failed resolve
    // leaves everything cleared and runs nothing.
    clearDrop();
    HNode *pNode = nullptr;
    if (!resolveNode(data, &pNode))
        return;
    m_pDropNode = pNode;
    // The integer pixel position is kept as a QPointF for the command.
    m_dropPos = QPointF(x, y);
    m_sDropText = text;
    runDropCommand(BCommandId::DropControl);
}

void MQmlInterface::dropPanel(const QString &, const QString &data)
{
    clearDrop();
    HNode *pNode = nullptr;
    if (!resolveNode(data, &pNode))
        return;
    m_pDropNode = pNode;
    // A panel drop stores only the node; its text is not used.
    runDropCommand(BCommandId::DropPanel);
}

void MQmlInterface::dropSite(const QString &text, const QString &data, QObject *pDropSite)
{
    clearDrop();
    HNode *pNode = nullptr;
    if (!resolveNode(data, &pNode))
        return;
    m_pDropNode = pNode;
    // A site that is not a WWidget is stored as null, and the command still runs.
    m_pDropSite = qobject_cast<WWidget *>(pDropSite);
    m_sDropText = text;
    runDropCommand(BCommandId::DropSite);
}

void MQmlInterface::dropLink(const QString &text, const QString &data, int x, int y)
{
    clearDrop();
    CControl *pTarget = nullptr;
    if (!resolveControl(data, &pTarget))
        return;
    m_pDropTarget = pTarget;
    m_dropPos = QPointF(x, y);
    m_sDropText = text;
    runDropCommand(BCommandId::DropLink);
}

bool MQmlInterface::runDropCommand(int id)
{
    BCommand *pCommand = BCommandFactory::instance()->createCommand(id);
    // An id the factory does not know only logs; the drop methods ignore this result.
    if (!pCommand) {
        qCDebug(lcWidgets) << "no command for id" << Qt::hex << id;
        return false;
    }
    // Source and model are set before prepare, which comes before the processor executes the
    // command.
    pCommand->setSource(this);
    pCommand->setModel(m_pModel);
    pCommand->prepare();
    BCommandProcessor::instance()->execute(pCommand);
    return true;
}

void MQmlInterface::clearDrop()
{
    // A default QPointF is (0, 0), so a drop without a position reads as the origin.
    m_dropPos = QPointF();
    m_sDropText.clear();
    m_pDropTarget = nullptr;
    m_pDropNode = nullptr;
    m_pDropSite = nullptr;
}

CControl *MQmlInterface::dropTarget() const
{
    return m_pDropTarget;
}

HNode *MQmlInterface::dropNode() const
{
    return m_pDropNode;
}

WWidget *MQmlInterface::dropSiteWidget() const
{
    return m_pDropSite;
}
