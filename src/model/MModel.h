#pragma once

#include "utility/UFileStamp.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QQmlContext>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>

class BCommandProcessor;
class BToolSelectCommand;
class CCanvas;
class CComposite;
class CControl;
class CDamageReport;
class HChassis;
class HNode;
class HRoot;
class IComposite;
class IInterface;
class ITcpServer;
class KComposite;
class KController;
class MProject;
class MQmlInterface;
struct MKeptDesign;
class PFileProtocol;
class QQuickItem;
class QStandardItem;
class QStandardItemModel;
class QTemporaryDir;
class QTreeView;
class QUrl;
class QXmlDefaultHandler;
class UArchive;
class UTesselator;
class VModeManager;
class WDelegate;
class WWidgetFactory;
class XmlWriter;
class XRecordedDocument;
class XVMPQuery;

// The application model: owns the hardware tree, the panel document, the
// project information and the process-wide services, keeps the state of the
// open project and runs new, open, save and import on it. Operations that
// need a root or collaborator do nothing (or answer false or null) without it.
class MModel : public QObject
{
    Q_OBJECT

public:
    // Written as appVersion into every project file.
    static const QLatin1String AppVersion;

    explicit MModel(QObject *parent = nullptr);
    ~MModel() override;

    // Builds the roots and services; called once, by the main controller.
    void init();

    // ---- controller tree
    void addController(KController *pController);
    void removeController(KController *pController);
    KController *findController(int id) const;
    void notifyControllers(int event);
    // Selection changes told while a hold lasts reach the controllers once,
    // when the last hold ends: a command over many controls is one change.
    // Holds nest; each ends with its scope, as a QSignalBlocker does.
    class SelectionNoticeHold
    {
    public:
        explicit SelectionNoticeHold(MModel *pModel);
        ~SelectionNoticeHold();
        SelectionNoticeHold(const SelectionNoticeHold &) = delete;
        SelectionNoticeHold &operator=(const SelectionNoticeHold &) = delete;

    private:
        QPointer<MModel> m_pModel;
    };

    // ---- roots and state
    HRoot *rootNode() const { return m_pRootNode.get(); }
    CComposite *scenes() const { return m_pScenes.get(); }
    MProject *project() const { return m_pProject.get(); }
    const QString &projectPath() const { return m_projectPath; }
    // What the project's file held when this model last opened or saved it;
    // a stamp of no file for a project that has none.
    const UFileStamp &projectStamp() const { return m_projectStamp; }
    // Where File › Save writes without asking: the file the user opened the
    // project from or saved it to; empty for a new project and a received one.
    QString savePath() const { return m_bSavesToPath ? m_projectPath : QString(); }
    const QString &designFilePath() const { return m_designFilePath; }
    const QString &fileVersion() const { return m_fileVersion; }
    void setFileVersion(const QString &version) { m_fileVersion = version; }
    bool isModified() const { return m_bModified; }
    void setModified(bool modified) { m_bModified = modified; }
    // True only after a successful save, or an open of a saved project.
    bool isProjectSaved() const { return m_bSaved; }
    const QHostAddress &mobileAddress() const { return m_mobileAddress; }
    void setMobileAddress(const QHostAddress &address) { m_mobileAddress = address; }
    bool isReceiving() const { return m_bReceiving; }
    void setMainWindow(QObject *pWindow) { m_pMainWindow = pWindow; }
    QObject *mainWindow() const { return m_pMainWindow; }

    // ---- project lifecycle
    bool newProject(const QString &templatePath);
    // Reads an archive or a loose project file, parsed once. A file that is
    // not a readable project is refused, the user told why, and nothing
    // changes; otherwise makeWay runs (the caller resets the editor there)
    // and the project read replaces the open one. Content no save writes
    // is put right or left out, told in one box, and marks it modified.
    // Once makeWay has run the open no longer fails: what is adopted was
    // read and checked before.
    bool openProject(const QString &path, const std::function<void()> &makeWay = {});
    // Whether the file would open as a whole project; nothing is shown or
    // changed, and the reason for a refusal goes to pRefusal.
    bool readsAsProject(const QString &path, QString *pRefusal = nullptr);
    void reloadFromArchive();
    // Writes the project file, packs it with the design file the tree was
    // built from into the archive beside it and removes the loose project file.
    bool saveProject(const QString &path);
    // Imports the design file from a copy taken first; on success that copy
    // replaces the one saves pack, so a later change, cut or removal of the
    // user's file loses nothing of the design the tree was built from.
    // Once the file has been read, and before anything changes, makeWay is
    // given the controls a re-import would remove, each as the user finds
    // it (none on a first import); false from it leaves everything as it was.
    // The controls a re-import removes leave their panels whole. When pKept
    // is given, a re-import that removed controls hands them to it, with
    // the design it replaced, for the undo of the import; else they are gone.
    bool loadDesignFile(const QString &path, const std::function<bool(const QStringList &)> &makeWay = {},
                        std::unique_ptr<MKeptDesign> *pKept = nullptr);
    // Puts the kept design back in place of the one the tree holds, merged
    // over the tree as a re-import is, without asking, and offline: the
    // controls only the design there binds leave their panels and are kept
    // in its place with it; the kept ones go back to their places, bound to
    // the nodes of the design put back. False, and nothing changed, when the
    // kept design no longer reads (the user is told why).
    bool swapDesign(std::unique_ptr<MKeptDesign> &pKept);
    void closeDesignFile();
    void resetModel();
    void clearUndoStack();
    void buildHardwareModel(QStandardItemModel *pItemModel);
    // Reads clipboard controls into the collection; every control read is
    // bound to the model and selected. Clipboard text comes from any program:
    // text that is not one VMD/Controls/Control document with sane geometry
    // and acceptable image names adds nothing. Returns how many were added.
    int placeControl(CComposite *pControls, const QByteArray &bytes);
    static QString fileBaseName(const QString &path, bool keepExtension);
    static QString panelFileName(const QString &path);

    // ---- navigation
    CControl *currentPanel() const;
    void setCurrentPanel(CControl *pPanel);
    bool gotoPage(int index);
    bool stepPage(int delta);
    bool arrowPressed(const QString &text);
    bool selectScene(const QString &name);
    bool selectSceneAt(int index);
    bool followLink(const QString &linkPath);
    void showCurrentPanel(bool visible);
    CControl *currentChildIn(const QString &collection) const;
    void requestPanelState();

    // ---- structure
    CControl *newCollection();
    bool checkPanelLimit();
    CControl *createPanelForNode(const QString &templatePath, CControl *pScene, HNode *pNode);
    // A panel read from the template and appended to the collection, named
    // after the template (then 1, 2, ... while a sibling has the name). A
    // template that does not lie wholly on the canvas is fitted onto it as
    // one arrangement (CComposite::fitPlaces): the controls that moved
    // are counted in *pMoved, those of them made smaller in *pResized. Null
    // when the template cannot be read.
    CComposite *addPanelFromTemplate(const QString &path, CControl *pCollection, int *pMoved = nullptr,
                                     int *pResized = nullptr);
    // What the user is told of a template fitted onto the canvas: how many
    // of its controls moved, and whether some were made smaller.
    static QString templateFittedText(int moved, int resized);
    // What the user is told of panels the Layout dialog's OK centred.
    static QString centredPanelsText(int centred);
    // Every panel of every collection, in document order.
    QList<CComposite *> panels() const;
    CControl *addPanelForNode(HNode *pNode);
    // The layout dialog; its structural edits stay even when it is
    // cancelled, and any edit marks the project modified. True when accepted.
    bool panelSetup();
    void buildPanelTree(QStandardItem *pItem, QTreeView *pView);
    void addPanelItems(QStandardItem *pItem);
    // Every link into the old path follows to the new one; nothing when
    // either is empty (an empty path would match every link).
    void replaceLinkPrefix(const QString &oldText, const QString &newText);
    void removeFromPanelTree(CControl *pControl);
    // Drag handles are resolved against live objects only.
    HNode *nodeForHandle(quint64 handle) const;
    QString linkPathForHandle(quint64 handle) const;

    // ---- controls on the shown panel
    CControl *addControl(HNode *pNode, const QString &name, const QPointF &position);
    CControl *dropControl(const QString &templateName, const QPointF &position);
    CControl *addPanelLink(CControl *pTarget, const QPointF &position);
    void addToCurrentPanel(CControl *pControl);
    void removeFromCurrentPanel(CControl *pControl, bool destroy);
    // Where a control stood before deselectControls took it off its panel.
    struct ControlPlace {
        QPointer<CControl> parent;
        int index = -1;
    };
    // Puts the controls back (nodes checked, shown): each at its recorded
    // place when places are given (one per control), else on the current
    // panel. Broadcasts the selection change.
    void selectControls(CComposite *pControls, const QList<ControlPlace> *pPlaces = nullptr);
    void selectControls(const QList<CControl *> &controls, const QList<ControlPlace> *pPlaces = nullptr);
    // Takes each control off its own panel without destroying it: out of the
    // selection, mode 0, hidden; its node stays checked while another control
    // uses it. Records the places when asked. Broadcasts the selection change.
    void deselectControls(CComposite *pControls, QList<ControlPlace> *pPlaces = nullptr);
    void deselectControls(const QList<CControl *> &controls, QList<ControlPlace> *pPlaces = nullptr);
    bool collectSelection(CComposite *pTarget);
    void deselectAll();
    // Drops from the project tree onto places: the one rule that the tree's
    // drag and the places on the canvas ask.
    bool hasDropSite() const;
    // Whether a place of the current panel holds a control.
    bool holdsPlacedControl() const;
    // The formats a control's drag carries, the one a place takes first.
    QStringList dragFormats() const;
    // Whether the dragged item of this handle can fill a place.
    static bool fillsDropSite(quint64 handle);
    void checkEmptyCanvas();

    // ---- edit mode and view
    void setEditMode(bool on);
    void toggleEditMode();
    // The area controls are placed in, for the canvas the project names: no
    // larger than that canvas, nor than the area drawn now.
    QSizeF controlAreaSize() const;
    // Gives the canvas item the canvas's size at once, whatever size the
    // window system gives the window later: what is measured on it from now
    // on is measured on this canvas.
    void sizeCanvasItem();
    bool updateCanvasSize();
    bool updateCanvasScale();
    // The panels that centring would move now: none while the canvas's
    // centring is off (a "DizoZU" panel shown aside).
    QList<CComposite *> panelsOffCentre() const;
    // Centres them; how many moved.
    int centerControls();
    void updateHeader();
    void updatePageCount();
    void updateSceneTitle();
    void updateHeaderTitle();
    void updateToolBar();
    float viewScale() const { return m_viewScale; }
    void setViewScale(float scale);

    // ---- polling and connection state
    // False (a value went out) holds value requests back until the next tick.
    void setPollPending(bool pending);
    bool isPollEnabled() const { return m_bPollEnabled; }
    bool isConnectionEnabled() const { return m_bConnectionEnabled; }
    // Switches every processor in use online or offline, tells every
    // processor's protocol and starts or stops the polling timer.
    void setConnectionEnabled(bool on);
    // Lists the transports of the processors in use for the connection
    // indicator and has each report its state.
    void collectInterfaces();
    // Lets the user change the address of every processor that is not
    // connected; a changed processor gets a new transport.
    void updateIPAddresses();
    // Runs the address dialog for one processor; true when the address changed.
    bool changeIpAddress(const QString &title, QString &address);

    // ---- sending and receiving panel projects
    // The port of the panel transfer, both ways.
    static constexpr quint16 TransferPort = 10056;
    static constexpr int SendConnectWaitMs = 1000;
    // A receive during which nothing arrives for this long is given up.
    static constexpr int ReceiveIdleLimitMs = 120000;
    // A tool-bar row or a control named "SettingsButton": the mobile panel
    // application needs one to reach its own setup.
    bool hasSetupButton() const;
    // Sends the saved archive to a device whose address the user enters;
    // refuses a project that was never saved or has changes since.
    bool sendToMobileDevice();
    // The project's file, read whole, when it holds what the stamp recorded.
    bool readProjectAsStamped(QByteArray &bytes) const;
    // "download.cpn" in the folder of received projects; the folder is
    // created, with its parents, when asked and missing.
    QString downloadPath(bool createFolder) const;
    QString receivedProjectPath() const;
    // Listens while the receive box stands; true only when a whole project
    // arrived and replaced the download file.
    bool receiveProject();
    // The receive box and its wait; ends when the peer closes, the user
    // cancels or nothing arrives within the idle limit.
    void doDownloadDialog(PFileProtocol *pProtocol, IInterface *pInterface);
    // Receives a project and, after the save prompt, opens it and goes online.
    bool receiveAndOpen();
    bool showIpAddressBox(const QString &title);
    bool showNetworkStatusBox(const QString &title);
    bool showProjectInfoBox(const QString &title);
    bool showAbout(const QString &title);
    // The exit PIN dialog; an accepted PIN marks the project modified.
    void changeExitPin();
    // Tests move the transfer to a free port (0 lets the receive pick one)
    // and the receive to one address.
    void setTransferPort(quint16 port) { m_nTransferPort = port; }
    quint16 transferPort() const { return m_nTransferPort; }
    void setReceiveAddress(const QHostAddress &address) { m_receiveAddress = address; }
    void setReceiveIdleLimit(int ms) { m_nReceiveIdleLimitMs = ms; }
    // The port a running receive listens on; 0 when none.
    quint16 receivingPort() const;

    // ---- QML side and canvas
    void setQmlInterface(MQmlInterface *pInterface);
    MQmlInterface *qmlInterface() const;
    // The QML context in which the model creates QML objects.
    void setQmlContext(QQmlContext *pContext);
    QQmlContext *qmlContext() const { return m_pQmlContext; }
    void attachWidgetFactory();
    QQuickItem *qmlRootItem() const;
    // A QML item made from the file in the model's context, its item parent
    // and object parent set before it completes, as the widget factory makes
    // its items; null without a parent item or a context, or when the file
    // does not give a Qt Quick item.
    QObject *createQmlObject(const QUrl &url, QObject *pParent);
    void setQmlProperty(const QString &name, const QVariant &value);
    QVariant qmlProperty(const QString &name) const;
    CCanvas *canvas() const { return m_pCanvas; }
    // Stores the canvas and makes it point back at this model.
    void setCanvas(CCanvas *pCanvas);
    QString skinName() const;
    QString accentName() const;
    bool applySkin(const QString &name);
    void reloadImages();
    void reparentToCanvas(CControl *pControl);

    // ---- services
    // The canvas's select tool; owned, null until init.
    BToolSelectCommand *selectTool() const { return m_pSelectTool.get(); }
    // Replaces the select tool (owned); the old one is deleted.
    void setSelectTool(BToolSelectCommand *pTool);
    void activateSelectTool();

    // ---- information texts
    QString versionText() const;
    static QString localAddresses();
    QString mobileIpAddressText() const;
    QString networkReport() const;
    bool runSystemMenu(const QString &entry);
    // Whether runSystemMenu knows the entry.
    static bool isSystemMenuEntry(const QString &entry);
    // The canvas's setup menu: its entries in order, separated by commas.
    static QString setupMenuText();
    // The connection indicator image last set for the canvas.
    static QString indicatorImage();

    // The refresh of the view; without centring, every control stays where
    // the document read (or the command undone) put it. How many panels the
    // centring moved.
    int refreshView(bool centre);

public slots:
    void doPolling();
    void interfaceStatusChanged(bool isConnected);
    void onExtraRefreshTimerTimeout();
    bool getIsScaleMultiply() const;

signals:
    void resetQMLFocus();
    void enableConnection(bool enabled);
    void displayMessage(QString msg);
    void selectState(bool selected);
    void ccpState(bool selected);
    void reloadCanvas();
    void resetCanvas();
    void changedStatusIndicator();

private:
    // The panel's name and title: the template's base name, then 1, 2, ...
    static void nameAfterTemplate(CComposite *pPanel, const QString &path);
    void holdSelectionNotices();
    void releaseSelectionNotices();
    CControl *adoptPlacedControl(CControl *pControl);
    // The first step of an open: checks the file and reads it aside;
    // *pStamp, when given, stamps the file as it was read.
    bool prepareProject(const QString &path, QString &projectFile, XRecordedDocument &document,
                        UFileStamp *pStamp = nullptr);
    // Its checks, told to nobody; what unpacked stays for the adopt.
    bool checkProject(const QString &path, QString &projectFile, XRecordedDocument &document, QString &refusal,
                      UFileStamp *pStamp = nullptr);
    // Whether the file at path is refused by its size alone, and why.
    static bool refusesBySize(const QString &path, QString &refusal);
    // Why the archive at path did not unpack, as the user is told.
    QString archiveRefusal(const QString &path) const;
    // Why the archive at path is refused when its stored file name would
    // unpack to size bytes, more than an archive holds for a file.
    static QString oversizedRefusal(const QString &path, const QString &name, qint64 size);
    // The second step: replaces the open project by the one the replay of
    // the document read gives, read from projectFile (the unpacked one of an
    // archive at path, or path itself). Should the replay stop short, the
    // collections it gave are left out, the project is marked modified and
    // the user is told with the repairs.
    void adoptProject(const QString &path, QString projectFile,
                      const std::function<bool(QXmlDefaultHandler *)> &replay);
    // Shows the adopt a replay that stops short, which no checked file gives.
    friend class TestOpenProject;
    // Where the design file the tree was built from is read for a save.
    QString designSource() const;
    bool readPanelFile(CComposite *pTarget, const QString &path, HNode *pNode, MProject *pProject = nullptr,
                       CCanvas *pCanvas = nullptr, QString *pFileVersion = nullptr);
    bool adoptScenes(CComposite *pScratch);
    // Every control kept can be seen and reached, and there is a collection.
    void repairScenes(CDamageReport &damage);
    bool writeProjectXml(XmlWriter &writer);
    void markModified();
    // The nodes the controls of the document are bound to.
    QSet<const HNode *> usedNodes() const;
    void uncheckUnusedNodes(const QList<CControl *> &controls) const;
    void showWarning(const QString &text) const;
    // The controls an import that removes those nodes removes, as told to the user.
    QStringList controlsLostTo(const QSet<const HNode *> &lost) const;
    // The controls bound to one of the nodes, or standing on a panel bound
    // to one; the binding each element bound to such a node is written with
    // goes to leaving.
    QList<CControl *> keepBoundTo(const QSet<const HNode *> &lost, MKeptDesign &leaving) const;
    // The re-import of the design read: what it removes leaves first, the
    // controls incoming holds come back after, and incoming's file becomes
    // the design. The design there before, with what left; null (nothing
    // changed) when the import failed.
    std::unique_ptr<MKeptDesign> adoptDesign(const XRecordedDocument &document, XVMPQuery *pQuery,
                                             const QSet<const HNode *> &lost, MKeptDesign &incoming);
    // The kept controls back at their places, bound again where their nodes
    // went; drawn only on the panel on show.
    void putBack(MKeptDesign &kept);
    // One box for what going online cannot do: the processors no connection
    // can reach, the controls whose commands they can never receive.
    void reportOnlineFaults() const;
    // The part of that box naming the processors in use whose address or
    // port is not valid; empty when there are none.
    QString unreachableProcessorsText() const;
    // The part naming the controls whose commands the processors can never
    // receive, and why; empty when every control can be sent.
    QString unsendableControlsText() const;
    CComposite *shownScene() const;
    QList<HChassis *> processors() const;
    CControl *findPanelByHandle(CControl *pElement, quint64 handle) const;
    bool openReceivedProject();
    void resumeOnline();
    void showConnectionIndicator();
    bool showQmlBox(const QString &source, const QString &title, const QString &text, bool withButton);
    using SystemMenuAction = bool (MModel::*)(const QString &);
    // One entry of the system menu: the label it begins with, its text in the
    // canvas's setup menu (null when that menu does not list it), the title of
    // the box it opens, and what it does.
    struct SystemMenuEntry
    {
        const char *label;
        const char *menuText;
        const char *title;
        SystemMenuAction action;
    };
    static const QList<SystemMenuEntry> &systemMenu();
    // The entry of the first label that begins the text; null for other texts.
    static const SystemMenuEntry *systemMenuEntry(const QString &entry);
    bool runReceiveEntry(const QString &entry);
    bool runExitEntry(const QString &entry);
    QString receiveFolder() const;

    QPointer<MQmlInterface> m_pQmlInterface;
    QPointer<QQmlContext> m_pQmlContext;
    QTimer m_pollTimer;
    float m_canvasItemHeight;
    float m_canvasItemWidth;
    bool m_bConnectionEnabled;
    QPointer<CControl> m_pCurrentPanel;
    bool m_bPollEnabled;
    float m_viewScale;
    QPointer<QObject> m_pMainWindow;
    QString m_projectPath;
    UFileStamp m_projectStamp;
    // The project path is the user's file, which a save may write again.
    bool m_bSavesToPath = false;
    QString m_designFilePath;
    // The copy of the design file the tree was built from, which saves pack.
    std::unique_ptr<QTemporaryDir> m_pDesignCopy;
    bool m_bModified;
    int m_nSelectionHolds = 0;
    bool m_bSelectionNoticePending = false;
    QHostAddress m_mobileAddress;
    CCanvas *m_pCanvas;
    bool m_bReceiving;
    QString m_fileVersion;
    bool m_bSaved;
    quint16 m_nTransferPort = TransferPort;
    QHostAddress m_receiveAddress = QHostAddress(QHostAddress::Any);
    int m_nReceiveIdleLimitMs = ReceiveIdleLimitMs;

    // Deletes a process-wide service once no initialised model uses it.
    struct ServiceDeleter
    {
        template <typename T>
        void operator()(T *pService) const
        {
            if (s_nServiceUsers == 0)
                delete pService;
        }
    };
    template <typename T>
    using ServicePtr = std::unique_ptr<T, ServiceDeleter>;
    // Initialised models alive.
    static int s_nServiceUsers;

    // What the model owns or shares, last so that it goes first, and in the
    // reverse order of going: the controllers and the select tool while the
    // document is still there, the hardware tree before the widget factory,
    // the project and its services last. A controller that goes still finds
    // the composite it leaves.
    std::unique_ptr<ITcpServer> m_pReceiveServer;
    ServicePtr<UTesselator> m_pTesselator;
    std::unique_ptr<MProject> m_pProject;
    std::unique_ptr<IComposite> m_pInterfaces;
    ServicePtr<WDelegate> m_pDelegate;
    // The factory this model made for the delegate.
    std::unique_ptr<WWidgetFactory> m_pWidgetFactory;
    std::unique_ptr<HRoot> m_pRootNode;
    std::unique_ptr<CComposite> m_pScenes;
    ServicePtr<VModeManager> m_pModeManager;
    ServicePtr<UArchive> m_pArchive;
    std::unique_ptr<BToolSelectCommand> m_pSelectTool;
    std::unique_ptr<KComposite> m_pControllers;
    // Goes in the destructor already: its commands may hold controls.
    ServicePtr<BCommandProcessor> m_pCommandProcessor;
};
