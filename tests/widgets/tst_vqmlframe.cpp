/*
 * Builds a VQmlFrame the way the canvas controller does and checks the desktop QML loaded into it:
 * its rows, control area, context properties, skins, popup menus and dialog boxes. init makes a
 * warning collector, a model and a canvas that the model points at, and cleanup tears them down in
 * a fixed order, with the view first. createView registers the QML types, loads the setup menu,
 * has the canvas load the desktop and only then binds the model. VModeManager's singleton carries
 * the canvas root and the current modal object between these steps. Most tests end by asserting
 * that no QML warning was collected.
 */
#include "model/CCanvas.h"
#include "model/MModel.h"
#include "model/MProject.h"
#include "support/CloseRecorder.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "support/WarningCollector.h"
#include "utility/SkinFiles.h"
#include "views/VModeManager.h"
#include "widgets/MQmlInterface.h"
#include "widgets/MeterGaugeLocalization.h"
#include "widgets/VQmlFrame.h"

#include <QCloseEvent>
#include <QColor>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

// Comma-separated entries for loadSetupMenu; tests split this text at each comma and compare it
// with the setupMenuData context property and the popup's model, so no entry may contain a comma
// of its own.
const char *const SetupMenuText = "About Velmora Viviza...,Project Information...,Network Status...";

// Searches the visual tree too: items a Repeater makes have no object parent.
QQuickItem *findItemBelow(QObject *pRoot, const QString &name)
{
    // A root that is not an item is searched through its object children, and a null root gives
    // null.
    auto *pItem = qobject_cast<QQuickItem *>(pRoot);
    if (!pItem)
        return pRoot ? pRoot->findChild<QQuickItem *>(name) : nullptr;
    // Depth-first in child order: each child is compared, then searched, before its next sibling,
    // so the first match in that order wins. The root's own name is never compared. Below an item
    // only visual children are followed, so an object child that is not also a child item is not
    // found.
    for (QQuickItem *pChild : pItem->childItems()) {
        if (pChild->objectName() == name)
            return pChild;
        if (QQuickItem *pFound = findItemBelow(pChild, name))
            return pFound;
    }
    return nullptr;
}

} // namespace

// The canvas view as the canvas controller sets it up, its QML interface and
// the canvas frame in QmlDesktop.qml: rows, boxes and menus.
class TestVQmlFrame : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void canvasLoadsWithoutWarnings();
    void contextPropertiesArePublished();
    void canvasRootIsRegistered();
    void setModelBindsViewAndInterface();
    void registerQmlTypesCanRunTheModelsInit();
    void resizeSizesTheRoot();
    void logicalDpiOfTheScreen();
    void skinValuesReachQml();
    void rowsFollowTheirPaths_data();
    void rowsFollowTheirPaths();
    void rebuildLeavesOneInterface();
    void setupMenuOpensAndCloses();
    void popupMenuPostsChosenEntry();
    void sceneMenuListsScenes();
    void receiveBoxOpensAndCloses();
    void messageBoxReportsClose();
    void passcodeBoxExitsOnlyWithPin();
    void canvasBoxesEndThroughQuit_data();
    void canvasBoxesEndThroughQuit();

private:
    // A view set up as the canvas controller does, desktop loaded, shown at 360 x 640.
    void createView(bool show = true);

    // Owned here; m_pView is set only by createView, so tests that build their own VQmlFrame leave
    // it null.
    std::unique_ptr<MModel> m_pModel;
    std::unique_ptr<CCanvas> m_pCanvas;
    std::unique_ptr<VQmlFrame> m_pView;
    std::unique_ptr<WarningCollector> m_pWarnings;
};

void TestVQmlFrame::init()
{
    // The collector is made first and destroyed last in cleanup, so it spans the building and the
    // teardown of everything else.
    m_pWarnings = std::make_unique<WarningCollector>();
    m_pModel = std::make_unique<MModel>();
    m_pCanvas = std::make_unique<CCanvas>();
    // The model only points at the canvas; both stay owned by this test.
    m_pModel->setCanvas(m_pCanvas.get());
}

void TestVQmlFrame::cleanup()
{
    // The view goes first, while the model it is bound to still exists; destroying it also clears
    // the model's interface (see rebuildLeavesOneInterface).
    m_pView.reset();
    m_pModel.reset();
    m_pCanvas.reset();
    // The singleton is deleted so that no canvas root or modal object carries over into the next
    // test.
    delete VModeManager::instance();
    // passcodeBoxExitsOnlyWithPin sets a static exit pin; it is cleared so that later tests start
    // without one.
    MProject::setExitPin(QString());
    m_pWarnings.reset();
}

void TestVQmlFrame::createView(bool show)
{
    m_pView = std::make_unique<VQmlFrame>();
    // Types and the interface must exist before the desktop QML is loaded. With false the model's
    // init does not run here (see registerQmlTypesCanRunTheModelsInit).
    m_pView->registerQmlTypes(false);
    // Loaded before the desktop so that setupMenuData is already published when the QML reads it.
    m_pView->loadSetupMenu(QLatin1String(SetupMenuText));
    QVERIFY(m_pCanvas->loadDesktop(m_pView.get()));
    // Bound after loading; binding before the interface exists only stores the model.
    m_pView->setModel(m_pModel.get());
    QVERIFY(m_pView->rootObject());
    // Tests that only read properties or the context skip showing and the wait for exposure.
    if (show) {
        m_pView->resize(360, 640);
        m_pView->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pView.get()));
    }
}

void TestVQmlFrame::canvasLoadsWithoutWarnings()
{
    createView();
    // Ready means the desktop QML loaded and was created without errors.
    QVERIFY(m_pView->status() == QQuickView::Ready);
    QVERIFY(m_pView->qmlInterface());
    // Both rows and the area the panels are drawn in.
    QObject *pRoot = m_pView->rootObject();
    QVERIFY(findItemBelow(pRoot, QStringLiteral("toolBar")));
    QVERIFY(findItemBelow(pRoot, QStringLiteral("statusBar")));
    QVERIFY(findItemBelow(pRoot, QStringLiteral("controlArea")));
    // The interface draws panels into the controlArea item, so both must be the same object.
    QCOMPARE(m_pView->qmlInterface()->qmlView(), findItemBelow(pRoot, QStringLiteral("controlArea")));
    // Lets queued work in the QML run, so that warnings raised after loading are counted too.
    QCoreApplication::processEvents();
    QVERIFY2(m_pWarnings->warnings().isEmpty(), qPrintable(m_pWarnings->text()));
}

void TestVQmlFrame::contextPropertiesArePublished()
{
    createView(false);
    MQmlInterface *pInterface = m_pView->qmlInterface();
    QQmlContext *pContext = m_pView->engine()->rootContext();
    QCOMPARE(pContext->contextProperty(QStringLiteral("intrf")).value<QObject *>(), pInterface);
    // The interface's own objects replace the view's.
    QCOMPARE(pContext->contextProperty(QStringLiteral("MeterGaugeLocalValue")).value<QObject *>(),
             pInterface->meterGauge());
    QCOMPARE(pContext->contextProperty(QStringLiteral("MsgBoxController")).value<QObject *>(),
             pInterface->messageBox());
    // The view keeps a meter gauge of its own, separate from the one the QML sees.
    QVERIFY(m_pView->meterGauge() != pInterface->meterGauge());
    // Empty until scenes are published; sceneMenuListsScenes sets it after loading.
    QCOMPARE(pContext->contextProperty(QStringLiteral("sceneMenuData")).toStringList(), QStringList());
    QCOMPARE(pContext->contextProperty(QStringLiteral("setupMenuData")).toStringList(),
             QString::fromLatin1(SetupMenuText).split(QLatin1Char(',')));
    // Declared by QmlInterface.qml on the interface object.
    QCOMPARE(pInterface->property("contentWidth").toInt(), 1920);
    QCOMPARE(pInterface->property("maxControlHeight").toInt(), 340);
    QCOMPARE(pInterface->property("topRow").toString(), QStringLiteral("qrc:/qml/objects/QmlToolBarObject.qml"));
    QCOMPARE(pInterface->property("bottomRow").toString(),
             QStringLiteral("qrc:/qml/objects/QmlStatusBarObject.qml"));
}

void TestVQmlFrame::canvasRootIsRegistered()
{
    createView(false);
    QObject *pRoot = m_pView->rootObject();
    // Loading the desktop registers its root object as the canvas root.
    QCOMPARE(VModeManager::instance()->canvasRoot(), pRoot);
    // The canvas description reads and writes the rows on that root.
    QCOMPARE(m_pCanvas->qmlProperty(QStringLiteral("topRow")),
             QStringLiteral("qrc:/qml/objects/QmlToolBarObject.qml"));
    // "?" names no row file; rowsFollowTheirPaths uses it to leave a row empty.
    m_pCanvas->setQmlProperty(QStringLiteral("bottomRow"), QStringLiteral("?"));
    QCOMPARE(pRoot->property("bottomRow").toString(), QStringLiteral("?"));
}

void TestVQmlFrame::setModelBindsViewAndInterface()
{
    createView(false);
    MQmlInterface *pInterface = m_pView->qmlInterface();
    QCOMPARE(m_pView->model(), m_pModel.get());
    QCOMPARE(pInterface->model(), m_pModel.get());
    QCOMPARE(pInterface->view(), m_pView.get());
    QCOMPARE(m_pModel->qmlInterface(), pInterface);
    QCOMPARE(m_pModel->qmlContext(), m_pView->engine()->rootContext());
}

void TestVQmlFrame::registerQmlTypesCanRunTheModelsInit()
{
    VQmlFrame view;
    view.setModel(m_pModel.get()); // before the interface: only stored
    QCOMPARE(m_pModel->qmlInterface(), nullptr);
    view.registerQmlTypes(false);
    // registerQmlTypes(false) leaves the model's init undone, so it has no select tool yet.
    QCOMPARE(m_pModel->selectTool(), nullptr);
    // initModel runs that init on its own: afterwards the select tool and root node exist.
    view.initModel();
    QVERIFY(m_pModel->selectTool());
    QVERIFY(m_pModel->rootNode());

    MModel other;
    VQmlFrame second;
    second.setModel(&other);
    // With true the registration runs the model's init itself.
    second.registerQmlTypes(true);
    QVERIFY(other.selectTool());
    QVERIFY(second.qmlInterface());
    // A second call keeps the one interface.
    MQmlInterface *pInterface = second.qmlInterface();
    // A repeated registration must not replace the interface the model and QML already hold.
    second.registerQmlTypes(false);
    QCOMPARE(second.qmlInterface(), pInterface);
}

void TestVQmlFrame::resizeSizesTheRoot()
{
    createView();
    QObject *pRoot = m_pView->rootObject();
    m_pView->resize(300, 500);
    // Polled, since the root follows the window's new size only after the resize is processed.
    QTRY_COMPARE(pRoot->property("width").toInt(), 300);
    QCOMPARE(pRoot->property("height").toInt(), 500);
    // The rows take their part of the height.
    QQuickItem *pTop = findItemBelow(pRoot, QStringLiteral("topLoader"));
    // The top row's height is the window height times toolBarProportion, rounded: a proportion of
    // 0.1 would give 50 of the 500.
    QCOMPARE(pTop->height(), qRound(500 * m_pView->qmlInterface()->property("toolBarProportion").toReal()));

    // A window cannot be made 0 x 0 here; the event is what the view acts on.
    QResizeEvent empty(QSize(0, 0), QSize(300, 500));
    QCoreApplication::sendEvent(m_pView.get(), &empty);
    // The view passes the zero size on to the root as it is, and this must raise no QML warning.
    QCOMPARE(pRoot->property("width").toInt(), 0);
    QCOMPARE(pRoot->property("height").toInt(), 0);
    QVERIFY2(m_pWarnings->warnings().isEmpty(), qPrintable(m_pWarnings->text()));
}

void TestVQmlFrame::logicalDpiOfTheScreen()
{
    VQmlFrame view;
    // logicalDpi reads the screen, so a screen must be set even though the view is never shown.
    QVERIFY(view.screen());
    QCOMPARE(view.logicalDpi(), float(view.screen()->logicalDotsPerInch()));
}

// A skin is read onto the interface object; the canvas and its rows follow.
void TestVQmlFrame::skinValuesReachQml()
{
    createView();
    QObject *pRoot = m_pView->rootObject();
    QQuickItem *pToolBar = findItemBelow(pRoot, QStringLiteral("toolBar"));
    // Before any skin is loaded the root is drawn white.
    QCOMPARE(pRoot->property("color").value<QColor>(), QColor(QStringLiteral("#FFFFFF")));

    // Skin values are written onto the interface object; the root's and the tool bar's colours
    // bind to it, so they change without a reload.
    SkinFiles skins(m_pView->qmlInterface());
    QString dark = QStringLiteral("Dark");
    QVERIFY(skins.loadSkin(dark));
    QCOMPARE(pRoot->property("color").value<QColor>(), QColor(QStringLiteral("#464949")));
    QCOMPARE(pToolBar->property("color").value<QColor>(), QColor(QStringLiteral("#5D6061")));
    QString green = QStringLiteral("Green");
    QVERIFY(skins.loadSkin(green));
    // The arrow path stays relative text; it is not resolved to a full URL.
    QCOMPARE(m_pView->qmlInterface()->property("downArrow").toString(),
             QStringLiteral("../../images/skins/Accent/Green/arrow_down.png"));
    QVERIFY2(m_pWarnings->warnings().isEmpty(), qPrintable(m_pWarnings->text()));
}

void TestVQmlFrame::rowsFollowTheirPaths_data()
{
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("bottom");
    QTest::addColumn<QString>("topItem");
    QTest::addColumn<QString>("bottomItem");
    QTest::newRow("standard") << "qrc:/qml/objects/QmlToolBarObject.qml"
                              << "qrc:/qml/objects/QmlStatusBarObject.qml"
                              << "toolBar" << "statusBar";
    // An empty item name means the loader holds no item, which the "?" path gives.
    QTest::newRow("minimum over none") << "qrc:/qml/objects/QmlMinToolBarObject.qml" << "?"
                                       << "minToolBar" << "";
    QTest::newRow("status bar on top") << "qrc:/qml/objects/QmlStatusBarObject.qml"
                                       << "qrc:/qml/objects/QmlToolBarObject.qml"
                                       << "statusBar" << "toolBar";
    QTest::newRow("none") << "?" << "?" << "" << "";
}

void TestVQmlFrame::rowsFollowTheirPaths()
{
    QFETCH(QString, top);
    QFETCH(QString, bottom);
    QFETCH(QString, topItem);
    QFETCH(QString, bottomItem);
    createView();
    QObject *pRoot = m_pView->rootObject();
    m_pCanvas->setQmlProperty(QStringLiteral("topRow"), top);
    m_pCanvas->setQmlProperty(QStringLiteral("bottomRow"), bottom);
    // Called after both paths are written, so that one reload sees both.
    QMetaObject::invokeMethod(pRoot, "reloadCanvas");
    auto rowName = [&](const char *loader) {
        // The loader's item property is null when the row's path names nothing, which gives an
        // empty name.
        QObject *pItem = findItemBelow(pRoot, QLatin1String(loader))->property("item").value<QObject *>();
        return pItem ? pItem->objectName() : QString();
    };
    QCOMPARE(rowName("topLoader"), topItem);
    QCOMPARE(rowName("bottomLoader"), bottomItem);
    // A row with nothing loaded takes no height, so the control area gets it.
    QCOMPARE(findItemBelow(pRoot, QStringLiteral("topLoader"))->height() > 0, !topItem.isEmpty());

    // Loaded again from the same paths, the rows stay as they are: made anew,
    // they would move the control area, and every control on it, twice over.
    auto rowItem = [&](const char *loader) {
        // Guarded pointers: a row destroyed by the second reload compares as null instead of
        // dangling.
        return QPointer<QObject>(findItemBelow(pRoot, QLatin1String(loader))->property("item").value<QObject *>());
    };
    const QPointer<QObject> pTopRow = rowItem("topLoader");
    const QPointer<QObject> pBottomRow = rowItem("bottomLoader");
    QQuickItem *pArea = findItemBelow(pRoot, QStringLiteral("controlArea"));
    QVERIFY(pArea);
    const QRectF area(pArea->position(), pArea->size());
    // Any y or height change signal counts, even one later undone, so a row made anew and laid out
    // again would be caught.
    QSignalSpy moved(pArea, &QQuickItem::yChanged);
    QSignalSpy resized(pArea, &QQuickItem::heightChanged);
    QMetaObject::invokeMethod(pRoot, "reloadCanvas");
    QCOMPARE(rowItem("topLoader"), pTopRow);
    QCOMPARE(rowItem("bottomLoader"), pBottomRow);
    QCOMPARE(moved.count() + resized.count(), 0);
    QCOMPARE(QRectF(pArea->position(), pArea->size()), area);

    // A reset takes the interface's rows again.
    QMetaObject::invokeMethod(pRoot, "resetCanvas");
    // The reset writes the interface's default path back into the canvas description, not only
    // into the loader.
    QCOMPARE(m_pCanvas->qmlProperty(QStringLiteral("topRow")),
             QStringLiteral("qrc:/qml/objects/QmlToolBarObject.qml"));
    QCOMPARE(rowName("topLoader"), QStringLiteral("toolBar"));
    QCOMPARE(rowName("bottomLoader"), QStringLiteral("statusBar"));
    QVERIFY2(m_pWarnings->warnings().isEmpty(), qPrintable(m_pWarnings->text()));
}

// The canvas controller destroys and re-creates the view: the old interface
// goes with its view, the canvas root is the new one, and the types are not
// registered a second time.
void TestVQmlFrame::rebuildLeavesOneInterface()
{
    createView();
    QPointer<MQmlInterface> pFirst = m_pView->qmlInterface();
    QPointer<QObject> pFirstRoot = m_pView->rootObject();
    // qmlTypeId gives -1 for a type never registered; an id that stays the same across rebuilds
    // shows no second registration.
    const int typeId = qmlTypeId("mqmlinterface", 1, 0, "MQmlInterface");
    QVERIFY(typeId >= 0);

    for (int round = 0; round < 2; ++round) {
        // Destroying the view destroys its interface and root with it, clears the canvas root and
        // unbinds the model, each checked below.
        m_pView.reset();
        QVERIFY(!pFirst);
        QVERIFY(!pFirstRoot);
        QCOMPARE(VModeManager::instance()->canvasRoot(), nullptr);
        QCOMPARE(m_pModel->qmlInterface(), nullptr);
        createView();
        QCOMPARE(qmlTypeId("mqmlinterface", 1, 0, "MQmlInterface"), typeId);
        QCOMPARE(m_pModel->qmlInterface(), m_pView->qmlInterface());
        QCOMPARE(VModeManager::instance()->canvasRoot(), m_pView->rootObject());
        pFirst = m_pView->qmlInterface();
        pFirstRoot = m_pView->rootObject();
    }
    // pFirst still tracks the live interface, so the sum is one only when no MQmlInterface is an
    // object child of the view.
    QCOMPARE(m_pView->findChildren<MQmlInterface *>().size() + (pFirst ? 1 : 0), 1);
    QVERIFY2(m_pWarnings->warnings().isEmpty(), qPrintable(m_pWarnings->text()));
}

void TestVQmlFrame::setupMenuOpensAndCloses()
{
    createView();
    QObject *pRoot = m_pView->rootObject();
    QQuickItem *pButton = findItemBelow(pRoot, QStringLiteral("setupButton"));
    QVERIFY(pButton);
    QVERIFY(pButton->width() > 0);
    QTest::mouseClick(m_pView.get(), Qt::LeftButton, Qt::NoModifier, TestSupport::centreOf(pButton));

    QPointer<QQuickItem> pMenu = findItemBelow(pRoot, QStringLiteral("popupMenu"));
    QVERIFY(pMenu);
    QVERIFY(pMenu->isVisible());
    // Parented to the root rather than to the button, so it lies over the whole canvas.
    QCOMPARE(pMenu->parentItem(), pRoot); // over the whole canvas
    QCOMPARE(pMenu->property("title").toString(), QStringLiteral("Setup"));
    QCOMPARE(pMenu->property("command").toString(), QStringLiteral("system"));
    QCOMPARE(pMenu->property("model").toStringList(), QString::fromLatin1(SetupMenuText).split(QLatin1Char(',')));
    QVERIFY(findItemBelow(pMenu, QStringLiteral("menuEntry2")));
    // The open menu is registered as the modal object, and that is what cancelMode closes later.
    QCOMPARE(VModeManager::instance()->modalObject(), pMenu.data());

    // A click beside the list closes it; the menu goes away.
    QTest::mouseClick(m_pView.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 320));
    // The menu is destroyed, not only hidden, and not at once, so the guarded pointer is polled
    // until it turns null.
    QTRY_VERIFY(!pMenu);
    QCOMPARE(VModeManager::instance()->modalObject(), nullptr);

    // The editor closes it before a dialog of its own.
    QTest::mouseClick(m_pView.get(), Qt::LeftButton, Qt::NoModifier, TestSupport::centreOf(pButton));
    pMenu = findItemBelow(pRoot, QStringLiteral("popupMenu"));
    QVERIFY(pMenu);
    // cancelMode closes the current modal object, and that also destroys the menu.
    VModeManager::instance()->cancelMode();
    QTRY_VERIFY(!pMenu);
    QCOMPARE(VModeManager::instance()->modalObject(), nullptr);
    QVERIFY2(m_pWarnings->warnings().isEmpty(), qPrintable(m_pWarnings->text()));
}

void TestVQmlFrame::popupMenuPostsChosenEntry()
{
    createView();
    QQuickItem *pRoot = qobject_cast<QQuickItem *>(m_pView->rootObject());
    QQmlComponent component(m_pView->engine(), QUrl(QStringLiteral("qrc:/qml/objects/QmlPopupMenu.qml")));
    // beginCreate lets the parents be set before completion, so the menu's completion code already
    // sees its parent item.
    QObject *pObject = component.beginCreate(m_pView->engine()->rootContext());
    auto *pMenu = qobject_cast<QQuickItem *>(pObject);
    QVERIFY2(pMenu, qPrintable(component.errorString()));
    pMenu->setParentItem(pRoot);
    // The object parent ties the menu's lifetime to the root.
    pMenu->setParent(pRoot);
    component.completeCreate();
    pMenu->setProperty("model", QStringList{QStringLiteral("Ready"), QStringLiteral("Busy")});
    // With the "statusbar" command the chosen entry is posted as the model's display message.
    pMenu->setProperty("command", QStringLiteral("statusbar"));
    QMetaObject::invokeMethod(pMenu, "open");
    QVERIFY(pMenu->isVisible());

    QSignalSpy status(m_pModel.get(), &MModel::displayMessage);
    // Entries are named by their index, so menuEntry1 is the second entry, "Busy".
    QQuickItem *pEntry = findItemBelow(pMenu, QStringLiteral("menuEntry1"));
    QVERIFY(pEntry);
    // The entry's position is known only after the next layout; until then its centre would fall
    // on the wrong place.
    QTRY_VERIFY(pEntry->y() > 0); // laid out with the next frame
    QTest::mouseClick(m_pView.get(), Qt::LeftButton, Qt::NoModifier, TestSupport::centreOf(pEntry));
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.first().first().toString(), QStringLiteral("Busy"));
    QVERIFY(!pMenu->isVisible());
    QCOMPARE(VModeManager::instance()->modalObject(), nullptr);
    QVERIFY2(m_pWarnings->warnings().isEmpty(), qPrintable(m_pWarnings->text()));
}

void TestVQmlFrame::sceneMenuListsScenes()
{
    createView();
    // Set after loading; the scene button's menu reads the list when it opens, so it shows these
    // scenes.
    m_pView->engine()->rootContext()->setContextProperty(
        QStringLiteral("sceneMenuData"), QStringList{QStringLiteral("Lobby"), QStringLiteral("Hall")});
    QObject *pRoot = m_pView->rootObject();
    QQuickItem *pSceneMenu = findItemBelow(pRoot, QStringLiteral("sceneMenu"));
    QVERIFY(pSceneMenu);
    QTest::mouseClick(m_pView.get(), Qt::LeftButton, Qt::NoModifier, TestSupport::centreOf(pSceneMenu));
    QPointer<QQuickItem> pMenu = findItemBelow(pRoot, QStringLiteral("popupMenu"));
    QVERIFY(pMenu);
    // The scene button opens the same popup with the "scene" command.
    QCOMPARE(pMenu->property("command").toString(), QStringLiteral("scene"));
    QCOMPARE(pMenu->property("model").toStringList(), (QStringList{QStringLiteral("Lobby"), QStringLiteral("Hall")}));
    QQuickItem *pEntry = findItemBelow(pMenu, QStringLiteral("menuEntry1"));
    QVERIFY(pEntry);
    QTRY_VERIFY(pEntry->y() > 0); // laid out with the next frame
    QTest::mouseClick(m_pView.get(), Qt::LeftButton, Qt::NoModifier, TestSupport::centreOf(pEntry));
    QTRY_VERIFY(!pMenu);
    QVERIFY2(m_pWarnings->warnings().isEmpty(), qPrintable(m_pWarnings->text()));
}

void TestVQmlFrame::receiveBoxOpensAndCloses()
{
    createView();
    MQmlInterface *pInterface = m_pView->qmlInterface();
    QQuickItem *pBox = findItemBelow(m_pView->rootObject(), QStringLiteral("receiveBox"));
    QVERIFY(pBox);
    QVERIFY(!pBox->isVisible());
    // Only a cancel by the user or by the editor emits this signal; a close by the application
    // does not.
    QSignalSpy canceled(pInterface, &MQmlInterface::receiveDialogCanceled);

    // Closed by the application when the project has arrived.
    emit pInterface->showReceiveDialog();
    QVERIFY(pBox->isVisible());
    QCOMPARE(pBox->property("title").toString(), QStringLiteral("Receive Control Panel..."));
    QVERIFY(pBox->property("text").toString().startsWith(QStringLiteral("Mobile IP Address:")));
    QCOMPARE(VModeManager::instance()->modalObject(), pBox);
    // The application closes the box when the project has arrived: it is hidden and no longer
    // modal, with no cancel reported.
    emit pInterface->closeReceiveDialog();
    QVERIFY(!pBox->isVisible());
    QCOMPARE(VModeManager::instance()->modalObject(), nullptr);
    QCOMPARE(canceled.count(), 0);

    // Cancelled by the user.
    emit pInterface->showReceiveDialog();
    // The receive box's first button is its cancel.
    QQuickItem *pCancel = findItemBelow(pBox, QStringLiteral("boxButton0"));
    QVERIFY(pCancel);
    QTest::mouseClick(m_pView.get(), Qt::LeftButton, Qt::NoModifier, TestSupport::centreOf(pCancel));
    QCOMPARE(canceled.count(), 1);
    QVERIFY(!pBox->isVisible());

    // Closed by the editor before a dialog: the wait is told as well.
    emit pInterface->showReceiveDialog();
    // cancelMode from the editor ends the wait as a cancel, so the count goes up to two.
    VModeManager::instance()->cancelMode();
    QVERIFY(!pBox->isVisible());
    QCOMPARE(canceled.count(), 2);
    QVERIFY2(m_pWarnings->warnings().isEmpty(), qPrintable(m_pWarnings->text()));
}

void TestVQmlFrame::messageBoxReportsClose()
{
    createView();
    MQmlInterface *pInterface = m_pView->qmlInterface();
    QQuickItem *pBox = findItemBelow(m_pView->rootObject(), QStringLiteral("messageBox"));
    QVERIFY(pBox);
    QSignalSpy closed(pInterface, &MQmlInterface::messageDialogClosed);
    // The first argument becomes the box's title and the second its text.
    emit pInterface->showMessageDialog(QStringLiteral("Warning"), QStringLiteral("Check the link."));
    QVERIFY(pBox->isVisible());
    QCOMPARE(pBox->property("title").toString(), QStringLiteral("Warning"));
    QCOMPARE(pBox->property("text").toString(), QStringLiteral("Check the link."));
    QTest::mouseClick(m_pView.get(), Qt::LeftButton, Qt::NoModifier,
                      TestSupport::centreOf(findItemBelow(pBox, QStringLiteral("boxButton0"))));
    QCOMPARE(closed.count(), 1);
    QVERIFY(!pBox->isVisible());
}

void TestVQmlFrame::passcodeBoxExitsOnlyWithPin()
{
    // The recorder stands as the model's main window and counts each close it receives in
    // m_nCloses.
    CloseRecorder window;
    m_pModel->setMainWindow(&window);
    // The exit pin is set before the view is built, and the box checks what is submitted against
    // it.
    MProject::setExitPin(QStringLiteral("4711"));
    createView();
    MQmlInterface *pInterface = m_pView->qmlInterface();
    QQuickItem *pBox = findItemBelow(m_pView->rootObject(), QStringLiteral("passcodeBox"));
    QVERIFY(pBox);

    emit pInterface->showExitPasscodeDialog();
    QVERIFY(pBox->isVisible());
    pBox->setProperty("pin", QStringLiteral("1234"));
    // A wrong pin keeps the box open and sets wrongPin.
    QMetaObject::invokeMethod(pBox, "submit");
    QVERIFY(pBox->isVisible());
    QVERIFY(pBox->property("wrongPin").toBool());
    // A short wait, so that a close sent late would already have been counted.
    QTest::qWait(50);
    QCOMPARE(window.m_nCloses, 0);

    pBox->setProperty("pin", QStringLiteral("4711"));
    QMetaObject::invokeMethod(pBox, "submit");
    QVERIFY(!pBox->isVisible());
    // Polled, since the right pin's close reaches the window only after the box is hidden.
    QTRY_COMPARE(window.m_nCloses, 1);
    QVERIFY2(m_pWarnings->warnings().isEmpty(), qPrintable(m_pWarnings->text()));
}

void TestVQmlFrame::canvasBoxesEndThroughQuit_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("button");
    QTest::newRow("message") << "qrc:/qml/objects/QmlMessageDialog.qml" << "OK";
    // An empty button text builds the box with no button; it is then ended by a click on the box
    // itself at the window's top left.
    QTest::newRow("about") << "qrc:/qml/objects/QmlAboutDialog.qml" << "";
}

// The message-box controller ends its wait on the engine's quit: the boxes
// quit on their button and on a cancel from the editor.
void TestVQmlFrame::canvasBoxesEndThroughQuit()
{
    QFETCH(QString, url);
    QFETCH(QString, button);
    createView();
    QQuickItem *pRoot = qobject_cast<QQuickItem *>(m_pView->rootObject());
    QQmlEngine *pEngine = m_pView->engine();
    // Counts the engine's quit signals, through which the message-box controller ends its wait.
    QSignalSpy quit(pEngine, &QQmlEngine::quit);

    auto createBox = [&]() {
        // create completes the box before its properties are set, unlike beginCreate in
        // popupMenuPostsChosenEntry.
        QQmlComponent component(pEngine, QUrl(url));
        QObject *pObject = component.create(pEngine->rootContext());
        auto *pBox = qobject_cast<QQuickItem *>(pObject);
        if (!pBox)
            return pBox;
        pBox->setParentItem(pRoot);
        // The object parent ties the box's lifetime to the root.
        pBox->setParent(pRoot);
        pBox->setProperty("title", QStringLiteral("About"));
        pBox->setProperty("text", QStringLiteral("Version"));
        pBox->setProperty("button", button);
        pBox->setProperty("visible", true);
        return pBox;
    };

    QPointer<QQuickItem> pBox = createBox();
    QVERIFY(pBox);
    // The box spans the root, so the click at the window's top left lands on it.
    QCOMPARE(pBox->width(), pRoot->width());
    // A short wait so that the box is laid out and can take the click.
    QTest::qWait(10);
    const QPoint click = button.isEmpty() ? QPoint(5, 5)
                                          : TestSupport::centreOf(findItemBelow(pBox, QStringLiteral("dialogButton")));
    QTest::mouseClick(m_pView.get(), Qt::LeftButton, Qt::NoModifier, click);
    QCOMPARE(quit.count(), 1);
    // Deleted here so that the second round starts from a new box.
    delete pBox.data();

    pBox = createBox();
    // Setting cancel as the editor does ends the box through quit as well, with no click at all.
    pBox->setProperty("cancel", true);
    QCOMPARE(quit.count(), 2);
    delete pBox.data();
}

VVB_TEST_MAIN(TestVQmlFrame)
#include "tst_vqmlframe.moc"
