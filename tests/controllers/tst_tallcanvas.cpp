#include "commands/BToolSelectCommand.h"
#include "controllers/ActionId.h"
#include "controllers/ControllerId.h"
#include "controllers/KMainController.h"
#include "controllers/KQmlController.h"
#include "controllers/KTabController.h"
#include "model/CCanvas.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/EditorFixture.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "views/MainWindow.h"
#include "views/VTabBar.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

#include <algorithm>
#include <memory>

// A canvas larger than the screen the window is on: the window stays on the
// screen and the canvas scrolls at its own pixel size, so that every part of
// it is reached, and controls there placed and moved, with the pointer.
class TestTallCanvas : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void bottomControlReachedByScrolling();
    void windowFitsOrScrolls_data();
    void windowFitsOrScrolls();
    void smallerWindowScrollsInsteadOfCutting();

private:
    MainWindow *window() const { return m_pEditor->main()->mainWindow(); }
    KQmlController *canvasController() const;
    QSize canvasSize() const;
    // The window dragged onto that screen, as a user moves it there.
    bool moveTo(const QString &screenName);
    bool isOnItsScreen() const;
    // Whether that point of the canvas window is on show: inside the part of
    // the canvas the window shows, on the screen.
    bool shows(const QPoint &point) const;
    // Wheel notches turned over the middle of the part on show until the
    // canvas scrolls no further down; whether it came to the bottom.
    bool wheelToTheBottom();
    // Clicks on the far end of the scroll bar until it can go no further.
    static bool clickToTheEnd(QScrollBar *pBar);
    static QString windowText(const QWidget *pWindow);

    std::unique_ptr<EditorFixture> m_pEditor;
};

void TestTallCanvas::init()
{
    m_pEditor = std::make_unique<EditorFixture>();
    QVERIFY(m_pEditor->isReady());
}

void TestTallCanvas::cleanup()
{
    m_pEditor.reset();
}

KQmlController *TestTallCanvas::canvasController() const
{
    return qobject_cast<KQmlController *>(m_pEditor->model()->findController(ControllerId::Canvas));
}

QSize TestTallCanvas::canvasSize() const
{
    const CCanvas *pCanvas = m_pEditor->main()->canvas();
    return QSize(pCanvas->width(), pCanvas->height());
}

bool TestTallCanvas::moveTo(const QString &screenName)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    const auto found = std::find_if(screens.cbegin(), screens.cend(),
                                    [&](const QScreen *pScreen) { return pScreen->name() == screenName; });
    if (found == screens.cend())
        return false;
    window()->move((*found)->availableGeometry().topLeft() + QPoint(40, 30));
    return QTest::qWaitFor([&]() { return window()->screen() == *found; });
}

bool TestTallCanvas::isOnItsScreen() const
{
    return window()->screen()->availableGeometry().contains(window()->frameGeometry());
}

QString TestTallCanvas::windowText(const QWidget *pWindow)
{
    return TestSupport::rectText(pWindow->frameGeometry()) + QStringLiteral(" on ")
           + TestSupport::rectText(pWindow->screen()->availableGeometry());
}

bool TestTallCanvas::shows(const QPoint &point) const
{
    KQmlController *pCanvas = canvasController();
    const QWidget *pViewport = pCanvas->scrollArea()->viewport();
    const QPoint inViewport = pCanvas->container()->mapTo(pViewport, point);
    return pViewport->rect().contains(inViewport)
           && window()->screen()->availableGeometry().contains(pViewport->mapToGlobal(inViewport));
}

bool TestTallCanvas::wheelToTheBottom()
{
    KQmlController *pCanvas = canvasController();
    QScrollBar *pBar = pCanvas->scrollArea()->verticalScrollBar();
    QQuickView *pView = m_pEditor->view();
    const QWidget *pViewport = pCanvas->scrollArea()->viewport();
    for (int notch = 0; notch < 100 && pBar->value() < pBar->maximum(); ++notch) {
        // Where the pointer rests, the canvas moves on under it.
        const QPoint at = pCanvas->container()->mapFrom(pViewport, pViewport->rect().center());
        QWheelEvent wheel(at, pView->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pView, &wheel);
    }
    return pBar->value() == pBar->maximum() && pBar->maximum() > 0;
}

bool TestTallCanvas::clickToTheEnd(QScrollBar *pBar)
{
    const QPoint end = pBar->orientation() == Qt::Vertical ? QPoint(pBar->width() / 2, pBar->height() - 3)
                                                           : QPoint(pBar->width() - 3, pBar->height() / 2);
    for (int click = 0; click < 200 && pBar->value() < pBar->maximum(); ++click)
        QTest::mouseClick(pBar, Qt::LeftButton, Qt::NoModifier, end);
    return pBar->value() == pBar->maximum() && pBar->maximum() > 0;
}

void TestTallCanvas::bottomControlReachedByScrolling()
{
    EditorFixture &editor = *m_pEditor;
    MainWindow *pWindow = window();
    QVERIFY(moveTo(QStringLiteral("Laptop")));
    QVERIFY(editor.setCanvas(QStringLiteral("10"), QStringLiteral("Portrait")));
    const QSize canvas = canvasSize();
    QVERIFY2(canvas.height() > pWindow->screen()->availableGeometry().height(), qPrintable(windowText(pWindow)));
    QTRY_VERIFY2(isOnItsScreen(), qPrintable(windowText(pWindow)));
    // At its own size, so that canvas coordinates are those of a canvas that fits.
    QTRY_COMPARE(editor.view()->size(), canvas);
    // The tab pane is on show whole.
    auto *pTabs = qobject_cast<KTabController *>(editor.model()->findController(ControllerId::Tabs));
    const QRect tabs(pTabs->tabBar()->mapTo(pWindow, QPoint(0, 0)), pTabs->tabBar()->size());
    QVERIFY2(pWindow->rect().contains(tabs), qPrintable(TestSupport::rectText(tabs)));

    // Near the bottom of the panels' area, out of sight until scrolled to.
    const QQuickItem *pArea = editor.model()->qmlRootItem();
    QVERIFY(pArea);
    const QPoint dropAt = pArea->mapToScene(QPointF(40, pArea->height() - 60)).toPoint();
    QVERIFY(!shows(dropAt));
    QVERIFY(wheelToTheBottom());
    QVERIFY2(shows(dropAt), qPrintable(TestSupport::rectText(QRectF(dropAt, QSizeF(1, 1)))));

    const int before = editor.panel()->childCount();
    QVERIFY(editor.dragToCanvas(QStringLiteral("Label"), dropAt));
    QCOMPARE(editor.panel()->childCount(), before + 1);
    QPointer<CControl> pLabel = editor.panel()->children().last();
    const QRectF placed = pLabel->bounds();
    QVERIFY2(placed.contains(pArea->mapFromScene(dropAt) + QPointF(2, 2)), qPrintable(TestSupport::rectText(placed)));

    // Selected and moved with the pointer where it shows.
    const QPoint centre = editor.controlPoint(pLabel, 0.5, 0.5);
    QVERIFY(shows(centre));
    editor.click(centre);
    QCOMPARE(editor.model()->selectTool()->selection(), QList<CControl *>({pLabel.data()}));
    const QPoint by(60, -80);
    QVERIFY(shows(centre + by));
    editor.drag(centre, by);
    const QPointF moved = pLabel->bounds().topLeft() - placed.topLeft();
    QVERIFY2(qAbs(moved.x() - by.x()) <= 10 && qAbs(moved.y() - by.y()) <= 10,
             qPrintable(TestSupport::rectText(pLabel->bounds())));
    // Its bottom handle grabbed where it shows.
    const QSizeF size = pLabel->bounds().size();
    QVERIFY(shows(editor.controlPoint(pLabel, 0.5, 1.0) + QPoint(0, 30)));
    editor.resize(pLabel, size + QSizeF(0, 30));
    QVERIFY2(qAbs(pLabel->bounds().height() - (size.height() + 30)) <= 10,
             qPrintable(TestSupport::rectText(pLabel->bounds())));

    // Undo of a change to a canvas that fits brings the tall one back within the screen too.
    QVERIFY(editor.setCanvas(QStringLiteral("7.5"), QStringLiteral("Landscape")));
    QTRY_VERIFY(canvasSize() != canvas);
    editor.main()->action(ActionId::Undo)->trigger();
    QTRY_COMPARE(canvasSize(), canvas);
    QTRY_VERIFY2(isOnItsScreen(), qPrintable(windowText(pWindow)));
    QTRY_COMPARE(editor.view()->size(), canvas);
    QTRY_VERIFY(canvasController()->scrollArea()->verticalScrollBar()->isVisible());
}

void TestTallCanvas::windowFitsOrScrolls_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("inches");
    QTest::addColumn<QString>("orientation");
    QTest::addColumn<bool>("scrollsAcross");
    QTest::addColumn<bool>("scrollsDown");

    QTest::newRow("fits the laptop") << "Laptop" << "7" << "Portrait" << false << false;
    QTest::newRow("taller than the laptop") << "Laptop" << "10" << "Portrait" << false << true;
    QTest::newRow("wider than the laptop") << "Laptop" << "14" << "Landscape" << true << false;
    // The screen the window is on counts, not the smallest.
    QTest::newRow("fits the desktop") << "Desktop" << "10" << "Portrait" << false << false;
}

void TestTallCanvas::windowFitsOrScrolls()
{
    QFETCH(QString, screen);
    QFETCH(QString, inches);
    QFETCH(QString, orientation);
    QFETCH(bool, scrollsAcross);
    QFETCH(bool, scrollsDown);

    MainWindow *pWindow = window();
    QVERIFY(moveTo(screen));
    QVERIFY(m_pEditor->setCanvas(inches, orientation));
    const QSize canvas = canvasSize();
    QTRY_COMPARE(m_pEditor->view()->size(), canvas);
    QVERIFY2(isOnItsScreen(), qPrintable(windowText(pWindow)));
    const QScrollArea *pScroll = canvasController()->scrollArea();
    QTRY_COMPARE(pScroll->horizontalScrollBar()->isVisible(), scrollsAcross);
    QTRY_COMPARE(pScroll->verticalScrollBar()->isVisible(), scrollsDown);
    // A side that does not scroll shows the canvas whole; one that does takes
    // all the screen has.
    const QSize shown = pScroll->viewport()->size();
    const QRect available = pWindow->screen()->availableGeometry();
    if (scrollsAcross)
        QCOMPARE(pWindow->frameGeometry().width(), available.width());
    else
        QVERIFY2(shown.width() >= canvas.width(), qPrintable(TestSupport::rectText(QRectF(QPointF(), shown))));
    if (scrollsDown)
        QCOMPARE(pWindow->frameGeometry().height(), available.height());
    else
        QVERIFY2(shown.height() >= canvas.height(), qPrintable(TestSupport::rectText(QRectF(QPointF(), shown))));
    // Where it fits, the window is sized to the canvas.
    if (!scrollsAcross && !scrollsDown) {
        const int bars = pWindow->menuBarWidget()->height() + pWindow->toolBarWidget()->height();
        QCOMPARE(pWindow->size(), QSize(std::max(555, canvas.width() + 262), canvas.height() + 4 + bars));
    }
}

void TestTallCanvas::smallerWindowScrollsInsteadOfCutting()
{
    MainWindow *pWindow = window();
    const QSize canvas = canvasSize();
    // Made smaller by hand than the canvas both ways.
    pWindow->resize(canvas.width() + 262 - 120, canvas.height() / 2);
    QTRY_COMPARE(pWindow->size(), QSize(canvas.width() + 262 - 120, canvas.height() / 2));
    QTRY_COMPARE(m_pEditor->view()->size(), canvas);
    QScrollArea *pScroll = canvasController()->scrollArea();
    const QRect onWindow(pScroll->mapTo(pWindow, QPoint(0, 0)), pScroll->size());
    QVERIFY2(pWindow->rect().contains(onWindow), qPrintable(TestSupport::rectText(onWindow)));
    QTRY_VERIFY(pScroll->horizontalScrollBar()->isVisible() && pScroll->verticalScrollBar()->isVisible());
    // Its far corner is reached with the scroll bars.
    const QPoint corner(canvas.width() - 2, canvas.height() - 2);
    QVERIFY(!shows(corner));
    QVERIFY(clickToTheEnd(pScroll->horizontalScrollBar()));
    QVERIFY(clickToTheEnd(pScroll->verticalScrollBar()));
    QVERIFY(shows(corner));
    QVERIFY(shows(corner - QPoint(pScroll->viewport()->width() - 4, pScroll->viewport()->height() - 4)));
}

VVB_TEST_MAIN(TestTallCanvas)
#include "tst_tallcanvas.moc"
