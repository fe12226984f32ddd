/*
 * Checks the panes of the editor window: the tab pane with its project and properties tabs, the
 * properties pane on its own, and the QML canvas host. Each test function gets a new 800x600
 * central widget and a new MModel from init. Controllers made with new are registered through
 * addController and are not deleted by the tests. Notifications go through the model's
 * notifyControllers, and pane widgets are then found through the controllers' accessors.
 * Controllers built on the stack with a null parent or model check that the missing half is
 * tolerated.
 */
#include "controllers/ControllerId.h"
#include "controllers/KComposite.h"
#include "controllers/KPropertiesController.h"
#include "controllers/KQmlController.h"
#include "controllers/KTabController.h"
#include "controllers/KTreeController.h"
#include "controllers/NotifyEventId.h"
#include "model/CCanvas.h"
#include "model/MModel.h"
#include "views/VProperties.h"
#include "views/VTabBar.h"
#include "views/VTree.h"
#include "widgets/MQmlInterface.h"
#include "widgets/VQmlFrame.h"

#include <QLabel>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickView>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabBar>
#include <QTest>

#include <memory>

#include "support/TestMain.h"

// The tab pane with its two tabs, the properties pane and the canvas host,
// each driven by its controller in the central widget of a window.
class TestKPaneControllers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tabsAreCreatedInOrder();
    void tabControllerAttachesTheTabControllers();
    void tabsSitAtTheBottom();
    void showPropertiesBringsTheTabToTheFront();
    void tabLayoutReachesThePanes();
    void noTabsWithoutParentOrModel();
    void propertiesLayout();
    void noSelectionShowsNoPage_data();
    void noSelectionShowsNoPage();
    void replacedPageGoesLater();
    void canvasViewInItsSplitter();
    void canvasLayoutMovesTheSplitter();
    void rebuildMakesANewView();
    void rebuiltViewDrawsFirstWhereTheOldOneWas();
    void canvasWithoutParentOrModel();

private:
    // Parent of every widget the controllers place; reset after the model in cleanup.
    std::unique_ptr<QWidget> m_pCentral;
    // Model the controllers are registered with and that sends their notifications.
    std::unique_ptr<MModel> m_pModel;
};

void TestKPaneControllers::init()
{
    m_pCentral = std::make_unique<QWidget>();
    m_pCentral->resize(800, 600);
    m_pModel = std::make_unique<MModel>();
}

void TestKPaneControllers::cleanup()
{
    // Controllers first: they delete the widgets they placed in the central widget.
    m_pModel.reset();
    // Anything still parented to the central widget is deleted with it here.
    m_pCentral.reset();
}

void TestKPaneControllers::tabsAreCreatedInOrder()
{
    auto *pTabs = new KTabController(m_pCentral.get(), m_pModel.get());
    m_pModel->addController(pTabs);
    VTabBar *pBar = pTabs->tabBar();
    QVERIFY(pBar);
    QCOMPARE(pBar->parentWidget(), m_pCentral.get());
    QCOMPARE(pBar->controller(), pTabs);
    // Two tabs, "Project" at index 0 and "Properties" at 1, and the first one is current after
    // construction.
    QCOMPARE(pBar->count(), 2);
    QCOMPARE(pBar->tabText(0), QStringLiteral("Project"));
    QCOMPARE(pBar->tabText(1), QStringLiteral("Properties"));
    QVERIFY(!pBar->tabIcon(0).isNull());
    QVERIFY(!pBar->tabIcon(1).isNull());
    QCOMPARE(pBar->currentIndex(), 0);
}

void TestKPaneControllers::tabControllerAttachesTheTabControllers()
{
    auto *pTabs = new KTabController(m_pCentral.get(), m_pModel.get());
    m_pModel->addController(pTabs);
    KComposite *pRoot = pTabs->parentComposite();
    QVERIFY(pRoot);
    // The tab controllers are attached before the tab controller itself: index 0 is the project
    // tree, 1 is properties, 2 is the KTabController.
    QCOMPARE(pRoot->childCount(), 3);
    QCOMPARE(pRoot->childAt(0)->controllerId(), ControllerId::ProjectTree);
    QCOMPARE(pRoot->childAt(1)->controllerId(), ControllerId::Properties);
    QCOMPARE(pRoot->childAt(2), pTabs);
    // Each tab's controller lives in its own tab page.
    auto *pTree = qobject_cast<KTreeController *>(pRoot->childAt(0));
    QVERIFY(pTree);
    QCOMPARE(pTree->parentWidget(), pTabs->tabBar()->widget(0));
    QCOMPARE(pTree->tree()->parentWidget(), pTabs->tabBar()->widget(0));
    auto *pProperties = qobject_cast<KPropertiesController *>(pRoot->childAt(1));
    QVERIFY(pProperties);
    QCOMPARE(pProperties->parentWidget(), pTabs->tabBar()->widget(1));
    QCOMPARE(pProperties->propertiesView()->parentWidget(), pTabs->tabBar()->widget(1));
}

void TestKPaneControllers::tabsSitAtTheBottom()
{
    auto *pTabs = new KTabController(m_pCentral.get(), m_pModel.get());
    m_pModel->addController(pTabs);
    VTabBar *pBar = pTabs->tabBar();
    // Tabs are drawn at the bottom edge. Only the left, top and right margins are fixed here; the
    // bottom margin is not checked.
    QCOMPARE(pBar->tabPosition(), QTabWidget::South);
    QCOMPARE(pBar->tabShape(), QTabWidget::Triangular);
    const QMargins margins = pBar->contentsMargins();
    QCOMPARE(margins.left(), 2);
    QCOMPARE(margins.top(), 2);
    QCOMPARE(margins.right(), 7);
}

void TestKPaneControllers::showPropertiesBringsTheTabToTheFront()
{
    auto *pTabs = new KTabController(m_pCentral.get(), m_pModel.get());
    m_pModel->addController(pTabs);
    // Counting currentChanged shows that a second ShowProperties causes no extra switch: the count
    // stays at 1.
    QSignalSpy changes(pTabs->tabBar(), &QTabWidget::currentChanged);
    m_pModel->notifyControllers(NotifyEventId::ShowProperties);
    QCOMPARE(pTabs->tabBar()->currentIndex(), 1);
    QCOMPARE(changes.size(), 1);
    m_pModel->notifyControllers(NotifyEventId::ShowProperties);
    QCOMPARE(changes.size(), 1); // already in front
    // Other events leave the tabs alone.
    pTabs->tabBar()->setCurrentIndex(0);
    m_pModel->notifyControllers(NotifyEventId::SelectionChanged);
    m_pModel->notifyControllers(NotifyEventId::PanelsChanged);
    QCOMPARE(pTabs->tabBar()->currentIndex(), 0);
    // A controller that is in no tab changes nothing.
    pTabs->showTabOf(ControllerId::Canvas);
    QCOMPARE(pTabs->tabBar()->currentIndex(), 0);
}

void TestKPaneControllers::tabLayoutReachesThePanes()
{
    auto *pTabs = new KTabController(m_pCentral.get(), m_pModel.get());
    m_pModel->addController(pTabs);
    // A rect from corner points includes both corners, so this is 248x499 at (2,2). The tab bar
    // takes it whole, and the panes get its contents rect.
    const QRect area(QPoint(2, 2), QPoint(249, 500));
    pTabs->layout(area);
    QCOMPARE(pTabs->tabBar()->geometry(), area);
    const QRect contents = pTabs->tabBar()->contentsRect();
    auto *pTree = qobject_cast<KTreeController *>(m_pModel->findController(ControllerId::ProjectTree));
    QCOMPARE(pTree->tree()->geometry(), contents);
    auto *pProperties =
        qobject_cast<KPropertiesController *>(m_pModel->findController(ControllerId::Properties));
    // The properties caption is a 20-pixel strip across the top of the tab page, as in
    // propertiesLayout.
    QCOMPARE(pProperties->caption()->geometry(), QRect(contents.topLeft(), QSize(contents.width(), 20)));
}

void TestKPaneControllers::noTabsWithoutParentOrModel()
{
    // With no parent widget no tab bar is made, and initialize and layout must still run without
    // one and register no tab controllers in the model.
    KTabController orphan(nullptr, m_pModel.get());
    QVERIFY(!orphan.tabBar());
    orphan.initialize();
    orphan.layout(QRect(0, 0, 10, 10));
    QVERIFY(!m_pModel->findController(ControllerId::ProjectTree));

    // With no model the tab bar is still made, but it gets no tabs.
    KTabController unattached(m_pCentral.get(), nullptr);
    unattached.initialize();
    QCOMPARE(unattached.tabBar()->count(), 0);
}

void TestKPaneControllers::propertiesLayout()
{
    KPropertiesController properties(m_pCentral.get(), m_pModel.get());
    properties.initialize();
    QCOMPARE(properties.caption()->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    // Worked numbers: in (5,6,200,300) the caption takes 200x20 at y 6, and the view starts at
    // 6+20 = 26 with height 300-20 = 280.
    properties.layout(QRect(5, 6, 200, 300));
    QCOMPARE(properties.caption()->geometry(), QRect(5, 6, 200, 20));
    QCOMPARE(properties.propertiesView()->geometry(), QRect(5, 26, 200, 280));
    QCOMPARE(properties.propertiesView()->frameShape(), QFrame::StyledPanel);
    QCOMPARE(properties.propertiesView()->frameShadow(), QFrame::Sunken);
    QCOMPARE(properties.propertiesView()->lineWidth(), 1);
}

void TestKPaneControllers::noSelectionShowsNoPage_data()
{
    // Event ids are stored as ints, the type notifyControllers takes here.
    QTest::addColumn<int>("event");
    QTest::addColumn<bool>("refreshes");
    // Only SelectionChanged and GeometryEdited rebuild the page; Initialised and ShowProperties
    // leave the page and caption as they were.
    QTest::newRow("selection changed") << NotifyEventId::SelectionChanged << true;
    QTest::newRow("geometry edited") << NotifyEventId::GeometryEdited << true;
    QTest::newRow("initialised") << NotifyEventId::Initialised << false;
    QTest::newRow("show properties") << NotifyEventId::ShowProperties << false;
}

void TestKPaneControllers::noSelectionShowsNoPage()
{
    QFETCH(int, event);
    QFETCH(bool, refreshes);
    auto *pProperties = new KPropertiesController(m_pCentral.get(), m_pModel.get());
    m_pModel->addController(pProperties);
    // QPointer turns null when the page is deleted, so the test can see whether the page went
    // without touching a dangling pointer.
    QPointer<QWidget> pOldPage = new QWidget(pProperties->propertiesView());
    pProperties->propertiesView()->setWidget(pOldPage);
    pProperties->caption()->setText(QStringLiteral("Level 1 : Slider"));

    // The fresh model has no selection, so a refreshing event leaves no page and an empty caption.
    m_pModel->notifyControllers(event);
    QCOMPARE(pProperties->propertiesView()->widget() == nullptr, refreshes);
    QCOMPARE(pProperties->caption()->text().isEmpty(), refreshes);
    // Deletion of the replaced page is posted as a deferred delete; flushing it shows whether the
    // page is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(pOldPage.isNull(), refreshes);
}

void TestKPaneControllers::replacedPageGoesLater()
{
    // A VProperties with no controller, so page replacement is tested on the frame alone.
    VProperties frame(nullptr);
    QPointer<QWidget> pFirst = new QWidget(&frame);
    frame.setWidget(pFirst);
    QCOMPARE(frame.widget(), pFirst.data());
    QWidget *pSecond = new QWidget(&frame);
    frame.setWidget(pSecond);
    QVERIFY(pFirst); // not at once
    QCOMPARE(frame.widget(), pSecond);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!pFirst);
    // A page that went with its widget leaves no dangling page behind.
    delete pSecond;
    QVERIFY(!frame.widget());
    // Clearing the page after it was already deleted must also be accepted.
    frame.setWidget(nullptr);
}

void TestKPaneControllers::canvasViewInItsSplitter()
{
    // Set on the model before the controller is added, so layout can hand the canvas its view.
    CCanvas canvas;
    m_pModel->setCanvas(&canvas);
    auto *pCanvas = new KQmlController(m_pCentral.get(), m_pModel.get());
    m_pModel->addController(pCanvas);
    QCOMPARE(m_pModel->findController(ControllerId::Canvas), pCanvas);
    QSplitter *pSplitter = pCanvas->splitter();
    QVERIFY(pSplitter);
    QCOMPARE(pSplitter->parentWidget(), m_pCentral.get());
    QCOMPARE(pSplitter->count(), 1);
    // The container scrolls inside the splitter where the canvas is larger than the window.
    QCOMPARE(pSplitter->widget(0), pCanvas->scrollArea());
    QWidget *pContainer = pCanvas->container();
    QVERIFY(pContainer && pCanvas->scrollArea()->isAncestorOf(pContainer));
    // The view is the canvas: a canvas smaller than the splitter's area too.
    pCanvas->layout(QRect(258, 2, 300, 480), QSize(120, 90));
    QCOMPARE(pContainer->size(), QSize(120, 90));
    QCOMPARE(pContainer->focusPolicy(), Qt::TabFocus);
    QVERIFY(pCanvas->view());
    // The canvas description takes its pixel density from the view.
    QCOMPARE(canvas.view(), pCanvas->view());
}

void TestKPaneControllers::canvasLayoutMovesTheSplitter()
{
    auto *pCanvas = new KQmlController(m_pCentral.get(), m_pModel.get());
    m_pModel->addController(pCanvas);
    // The splitter geometry comes from the first argument.
    pCanvas->layout(QRect(258, 2, 300, 480), QSize(300, 480));
    QCOMPARE(pCanvas->splitter()->geometry(), QRect(258, 2, 300, 480));
    pCanvas->notify(0); // nothing to do
}

void TestKPaneControllers::rebuildMakesANewView()
{
    auto *pCanvas = new KQmlController(m_pCentral.get(), m_pModel.get());
    m_pModel->addController(pCanvas);
    QPointer<QQuickView> pOldView = pCanvas->view();
    QPointer<QSplitter> pOldSplitter = pCanvas->splitter();
    QVERIFY(pOldView && pOldSplitter);
    QPointer<QQmlEngine> pEngine = pOldView->engine();

    // Two rounds, so that a view made by rebuild is replaced as well, not only the first one.
    for (int round = 0; round < 2; ++round)
        pCanvas->rebuild();
    QVERIFY(!pOldView);
    QVERIFY(!pOldSplitter);
    QVERIFY(pCanvas->view());
    // The views share one engine, which outlives them; QML there reaches the new view's interface.
    QVERIFY(pEngine);
    QCOMPARE(pCanvas->view()->engine(), pEngine.data());
    auto *pFrame = qobject_cast<VQmlFrame *>(pCanvas->view());
    QVERIFY(pFrame && pFrame->qmlInterface());
    QCOMPARE(pEngine->rootContext()->contextProperty(QStringLiteral("intrf")).value<QObject *>(),
             pFrame->qmlInterface());
    QCOMPARE(pCanvas->splitter()->parentWidget(), m_pCentral.get());
    // One view and one splitter only: the old ones are gone, not piled up.
    QCOMPARE(m_pCentral->findChildren<QSplitter *>().size(), 1);
    // Layout after the rebuilds must reach the new splitter and container.
    pCanvas->layout(QRect(10, 10, 250, 250), QSize(150, 120));
    QCOMPARE(pCanvas->splitter()->geometry(), QRect(10, 10, 250, 250));
    QCOMPARE(pCanvas->container()->size(), QSize(150, 120));
}

void TestKPaneControllers::rebuiltViewDrawsFirstWhereTheOldOneWas()
{
    auto *pCanvas = new KQmlController(m_pCentral.get(), m_pModel.get());
    m_pModel->addController(pCanvas);
    const QRect area(258, 2, 300, 480);
    // Here the container is as large as the area, 300x480.
    pCanvas->layout(area, area.size());
    m_pCentral->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pCentral.get()));

    pCanvas->rebuild();
    QCOMPARE(pCanvas->splitter()->geometry(), area);
    QQuickView *pView = pCanvas->view();
    QList<QSize> drawnAt;
    // frameSwapped may be emitted on the render thread; a direct connection records the view size
    // at once, frame by frame.
    connect(pView, &QQuickWindow::frameSwapped, this, [&drawnAt, pView]() { drawnAt.append(pView->size()); },
            Qt::DirectConnection);
    // Spins the event loop until the rebuilt view has drawn at least one frame.
    QTRY_VERIFY(!drawnAt.isEmpty());
    // Laid out only afterwards, the view would draw its first frame at another
    // size and then all of it again.
    QCOMPARE(drawnAt.first(), area.size());
}

void TestKPaneControllers::canvasWithoutParentOrModel()
{
    // Declared outside the block, so the engine can still be watched after the controller is gone.
    QPointer<QQmlEngine> pEngine;
    {
        // With no parent widget the splitter is still made, but it has no parent and holds no
        // container.
        KQmlController orphan(nullptr, m_pModel.get());
        QVERIFY(orphan.splitter());
        QVERIFY(!orphan.splitter()->parentWidget());
        QCOMPARE(orphan.splitter()->count(), 0);
        QPointer<QQuickView> pView = orphan.view();
        pEngine = pView->engine();
        // destroyView removes the view and the splitter, while the engine stays until the
        // controller is destroyed.
        orphan.destroyView();
        QVERIFY(!pView); // a view without a container goes too
        QVERIFY(!orphan.splitter());
        QVERIFY(pEngine);
    }
    QVERIFY(!pEngine); // the engine goes with its controller
    // With no model neither splitter nor view is made, and layout and rebuild must not create
    // them.
    KQmlController modelless(m_pCentral.get(), nullptr);
    QVERIFY(!modelless.splitter());
    QVERIFY(!modelless.view());
    modelless.layout(QRect(0, 0, 5, 5), QSize(5, 5));
    modelless.rebuild();
    QVERIFY(!modelless.view());
}

VVB_TEST_MAIN(TestKPaneControllers)
#include "tst_kpanecontrollers.moc"
