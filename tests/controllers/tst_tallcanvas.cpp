#include "commands/BCommandProcessor.h"
#include "commands/BToolSelectCommand.h"
#include "controllers/ActionId.h"
#include "controllers/ControllerId.h"
#include "controllers/KMainController.h"
#include "controllers/KQmlController.h"
#include "controllers/KTabController.h"
#include "controllers/KTreeController.h"
#include "dialogs/DMessageBox.h"
#include "dialogs/DModalDialog.h"
#include "model/CCanvas.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "model/MProject.h"
#include "support/DesignFixture.h"
#include "support/DialogDriver.h"
#include "support/EditorFixture.h"
#include "support/EditorSteps.h"
#include "support/KeyAnswer.h"
#include "support/RowEditor.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "views/MainWindow.h"
#include "views/VGrid.h"
#include "views/VModeManager.h"
#include "views/VTabBar.h"
#include "widgets/WWidget.h"
#include "widgets/MQmlInterface.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <QtMath>

#include <algorithm>
#include <cmath>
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
    void startedTallerThanTheScreenFitsAsOpened();
    void smallerWindowScrollsInsteadOfCutting();
    void dragHeldAtTheEdgeScrolls_data();
    void dragHeldAtTheEdgeScrolls();
    void droppedAtTheBottomShowsItsHandle();
    void droppedLowComesClearOfOthersOrTells_data();
    void droppedLowComesClearOfOthersOrTells();
    void dropOnARowLandsOnThePanel_data();
    void dropOnARowLandsOnThePanel();
    void droppedWhereItDoesNotFitTells_data();
    void droppedWhereItDoesNotFitTells();
    void droppedBesideOthersComesClearOrTells_data();
    void droppedBesideOthersComesClearOrTells();
    void boxesOpenInThePartOnShow_data();
    void boxesOpenInThePartOnShow();
    void heldControlStaysUnderThePointer_data();
    void heldControlStaysUnderThePointer();
    void scrollingStopsOnceLetGo_data();
    void scrollingStopsOnceLetGo();
    void wheelLeavesTheOpenMenuWhole();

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
    // The window point under a place of the viewport, where the scroll has the canvas now.
    QPoint underViewport(const QPoint &inViewport) const;
    // Whether the whole of the item is on show.
    bool showsWhole(const QQuickItem *pItem) const;
    // On the laptop with a portrait canvas of that size, scrolled to its top.
    bool showTallCanvasAtTop(const QString &inches = QStringLiteral("10"));
    // Tools' action with the dialog answered as the user types the PIN.
    bool setExitPin(const QString &pin);
    // A label dropped near the top of the tall canvas at its top, selected,
    // pressed at its middle and dragged to just inside the bottom edge of
    // the part on show, where it is held until the canvas has scrolled a few
    // steps. Gives the label and the press's place in it.
    bool holdLabelAtTheBottomEdge(QPointer<CControl> *ppLabel, QPoint *pGrip);
    // Where, on the panels' area, the pointer at that window point puts the
    // top left of a control gripped there.
    QPointF placeFor(const QPoint &pointer, const QPoint &grip) const;
    // Whether the control stands where the grip puts it, within half a grid step.
    bool standsAt(const CControl *pControl, const QPointF &place, QString *pWhy) const;

    // Whether the standing control's place and size are typed on its Properties page.
    bool typeBounds(const QRect &bounds);
    // Whether a row's item of the project tree ("link " for one below its
    // Links group) was dragged to that window point and dropped there.
    bool dragTreeItem(const QString &item, const QPoint &at);
    // Every box that shows from now on is told in the list and answered with Return.
    static void answerBoxesWithReturn(QStringList *pShown);
    // The drop tables' rows share one editor: building it is most of a row's time.
    RowEditor m_rows{{QStringLiteral("droppedLowComesClearOfOthersOrTells"), QStringLiteral("dropOnARowLandsOnThePanel"),
                      QStringLiteral("droppedWhereItDoesNotFitTells")}};
    // The rows of drops beside others share one that starts with their canvas
    // (besideCanvas()): set in each row, the window would be fitted to it and
    // back to the start's again, every row, drawing the whole window twice.
    RowEditor m_besideRows{{QStringLiteral("droppedBesideOthersComesClearOrTells")}};
    // A 12" portrait canvas: large enough for the tallest kind twice over,
    // and whole on the desktop at either scale, so that the window is fitted
    // to it once and never scrolls.
    static QVariantMap besideCanvas() { return {{QStringLiteral("Canvas/size"), 12}}; }
    EditorFixture *m_pEditor = nullptr;
};

void TestTallCanvas::init()
{
    m_rows.init();
    m_besideRows.init();
    const QLatin1String function(QTest::currentTestFunction());
    // A canvas kept from the last session, taller than the desktop at twice the scale.
    const QVariantMap taller{{QStringLiteral("Canvas/size"), 14}};
    m_pEditor = function == QLatin1String("droppedBesideOthersComesClearOrTells") ? &m_besideRows.fresh(besideCanvas())
                : function == QLatin1String("startedTallerThanTheScreenFitsAsOpened") ? &m_rows.fresh(taller)
                                                                                     : &m_rows.fresh();
    QVERIFY(m_pEditor->isReady());
}

void TestTallCanvas::cleanup()
{
    m_pEditor = nullptr;
    // Process-wide: a PIN left over would ask the next test's exit for it.
    MProject::setExitPin(QString());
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

bool TestTallCanvas::typeBounds(const QRect &bounds)
{
    EditorFixture &editor = *m_pEditor;
    return editor.typeInto("m_pXPosEdit", QString::number(bounds.x()))
           && editor.typeInto("m_pYPosEdit", QString::number(bounds.y()))
           && editor.typeInto("m_pWidthEdit", QString::number(bounds.width()))
           && editor.typeInto("m_pHeightEdit", QString::number(bounds.height()));
}

bool TestTallCanvas::dragTreeItem(const QString &item, const QPoint &at)
{
    if (!item.startsWith(QLatin1String("link ")))
        return m_pEditor->dragToCanvas(item, at);
    QStandardItem *pLink = m_pEditor->linkItem(item.mid(5));
    return pLink && m_pEditor->dragToCanvas(pLink, at);
}

void TestTallCanvas::answerBoxesWithReturn(QStringList *pShown)
{
    DMessageBox::setBoxResponder([pShown](QMessageBox *pBox) {
        *pShown << pBox->text();
        KeyAnswer::type(pBox, Qt::Key_Return);
    });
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

// Started with a canvas kept from the last session, the window lies whole on
// its screen, frame and all, as opening the same project makes it: at twice
// the scale the canvas is taller than the screen, and the window is fitted
// before its frame is known.
void TestTallCanvas::startedTallerThanTheScreenFitsAsOpened()
{
    QVERIFY2(isOnItsScreen(), qPrintable(windowText(window())));
    const QRect started = window()->geometry();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tall.cpz"));
    QVERIFY(m_pEditor->saveProjectAs(path));
    QVERIFY(m_pEditor->openProject(path));
    QTRY_VERIFY2(isOnItsScreen(), qPrintable(windowText(window())));
    QCOMPARE(window()->geometry(), started);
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

QPoint TestTallCanvas::underViewport(const QPoint &inViewport) const
{
    KQmlController *pCanvas = canvasController();
    return pCanvas->container()->mapFrom(pCanvas->scrollArea()->viewport(), inViewport);
}

bool TestTallCanvas::showsWhole(const QQuickItem *pItem) const
{
    const QRectF rect = pItem->mapRectToScene(QRectF(0, 0, pItem->width(), pItem->height()));
    return pItem->isVisible() && rect.width() >= 1 && rect.height() >= 1 && shows(rect.topLeft().toPoint())
           && shows(rect.bottomRight().toPoint() - QPoint(1, 1));
}

bool TestTallCanvas::setExitPin(const QString &pin)
{
    const ModalAnswer answer([&](DModalDialog *pDialog) {
        auto *pEdit = pDialog->findChild<QLineEdit *>(QStringLiteral("m_pExitPinEdit"));
        if (!pEdit)
            return 0;
        pDialog->show();
        pEdit->setFocus();
        pEdit->clear();
        QTest::keyClicks(pEdit, pin);
        QTest::keyClick(pEdit, Qt::Key_Return);
        return pDialog->result() == QDialog::Accepted ? 1 : 0;
    });
    const QList<QAction *> actions = m_pEditor->main()->findChildren<QAction *>();
    const auto found = std::find_if(actions.cbegin(), actions.cend(), [](const QAction *pAction) {
        return pAction->text() == QLatin1String("Set E&xit PIN Code...");
    });
    if (found == actions.cend())
        return false;
    (*found)->trigger();
    return MProject::exitPin() == pin;
}

bool TestTallCanvas::showTallCanvasAtTop(const QString &inches)
{
    if (!moveTo(QStringLiteral("Laptop")) || !m_pEditor->setCanvas(inches, QStringLiteral("Portrait")))
        return false;
    QScrollBar *pBar = canvasController()->scrollArea()->verticalScrollBar();
    return QTest::qWaitFor([&]() {
        return m_pEditor->view()->size() == canvasSize() && isOnItsScreen() && pBar->isVisible()
               && pBar->maximum() > 0 && pBar->value() == 0;
    });
}

void TestTallCanvas::dragHeldAtTheEdgeScrolls_data()
{
    QTest::addColumn<QString>("held"); // what the pointer holds
    QTest::newRow("control by its body") << "body";
    QTest::newRow("bottom handle") << "handle";
    QTest::newRow("drop from the tree") << "tree";
}

// A drag held at the bottom edge of the part on show scrolls the canvas to
// its bottom; let go further down than was on show, it ends under the
// pointer, and one Undo takes it back.
void TestTallCanvas::dragHeldAtTheEdgeScrolls()
{
    QFETCH(QString, held);
    EditorFixture &editor = *m_pEditor;
    QVERIFY(showTallCanvasAtTop());
    KQmlController *pCanvas = canvasController();
    QScrollBar *pBar = pCanvas->scrollArea()->verticalScrollBar();
    const QWidget *pViewport = pCanvas->scrollArea()->viewport();
    const QQuickItem *pArea = editor.model()->qmlRootItem();
    QVERIFY(pArea);
    QQuickView *pView = editor.view();

    // A label near the top, on show.
    const QPoint placeAt = pArea->mapToScene(QPointF(40, 40)).toPoint();
    QVERIFY(shows(placeAt));
    QVERIFY(editor.dragToCanvas(QStringLiteral("Label"), placeAt));
    QPointer<CControl> pLabel = editor.panel()->children().last();
    editor.click(editor.controlPoint(pLabel, 0.5, 0.5));
    QCOMPARE(editor.model()->selectTool()->selection(), QList<CControl *>({pLabel.data()}));
    const QRectF before = pLabel->bounds();
    const int controls = editor.panel()->childCount();

    // Held just inside the bottom edge, then let go well below what was on
    // show, above the bottom row.
    const QPoint edge(pViewport->width() / 3, pViewport->height() - 4);
    const qreal shownBottom = pArea->mapFromScene(QPointF(underViewport(QPoint(0, pViewport->height())))).y();
    const QPoint from = held == QLatin1String("body")     ? editor.controlPoint(pLabel, 0.5, 0.5)
                        : held == QLatin1String("handle") ? editor.controlPoint(pLabel, 0.5, 1.0)
                                                          : placeAt;
    const QPoint grip = from - editor.controlPoint(pLabel, 0.0, 0.0);
    const std::unique_ptr<QMimeData> pData = editor.dragData(QStringLiteral("Label"));
    QVERIFY(pData);
    const auto dragOver = [&](const QPoint &point) {
        QDragMoveEvent move(point, Qt::CopyAction, pData.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pView, &move);
    };
    if (held == QLatin1String("tree")) {
        QDragEnterEvent enter(from, Qt::CopyAction, pData.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pView, &enter);
        dragOver(underViewport(edge));
    } else {
        QTest::mousePress(pView, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 5; ++step)
            QTest::mouseMove(pView, from + (underViewport(edge) - from) * step / 5);
    }
    // Held still: the canvas scrolls on under the pointer to its bottom.
    QTRY_COMPARE(pBar->value(), pBar->maximum());
    // Let go low on the panels' area, below what was on show.
    const QPointF endInArea(pArea->mapFromScene(QPointF(underViewport(edge))).x(), pArea->height() - 50);
    const QPoint end = pArea->mapToScene(endInArea).toPoint();
    QVERIFY(shows(end));
    QVERIFY2(endInArea.y() > shownBottom,
             qPrintable(QStringLiteral("%1 below %2").arg(endInArea.y()).arg(shownBottom)));
    if (held == QLatin1String("tree")) {
        dragOver(end);
        QDropEvent drop(QPointF(end), Qt::CopyAction, pData.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pView, &drop);
        QVERIFY(drop.isAccepted());
    } else {
        QTest::mouseMove(pView, end);
        QTest::mouseRelease(pView, Qt::LeftButton, Qt::NoModifier, end);
    }
    QVERIFY(TestSupport::waitForFrame(pView));
    // No longer held: the canvas stays where it is.
    QCOMPARE(pBar->value(), pBar->maximum());

    // Under the pointer, within the grid's step.
    CControl *pMoved = held == QLatin1String("tree") ? editor.panel()->children().last() : pLabel.data();
    const QRectF after = pMoved->bounds();
    const QString afterText = TestSupport::rectText(after);
    if (held == QLatin1String("body")) {
        const QPointF gripped = after.topLeft() + QPointF(grip);
        QVERIFY2(qAbs(gripped.x() - endInArea.x()) <= 10 && qAbs(gripped.y() - endInArea.y()) <= 10,
                 qPrintable(afterText));
        QCOMPARE(after.size(), before.size());
    } else if (held == QLatin1String("handle")) {
        QVERIFY2(qAbs(after.bottom() - endInArea.y()) <= 10, qPrintable(afterText));
        QCOMPARE(after.top(), before.top());
    } else {
        QCOMPARE(editor.panel()->childCount(), controls + 1);
        QVERIFY2(after.contains(endInArea + QPointF(2, 2)), qPrintable(afterText));
    }

    // One Undo gives back what was before the drag.
    editor.main()->action(ActionId::Undo)->trigger();
    QTRY_COMPARE(editor.panel()->childCount(), controls);
    QCOMPARE(pLabel->bounds(), before);
}

// A mute dropped at the very bottom of the scrolled canvas is moved up onto
// it; its bottom handle shows whole over the bottom row and takes the pointer.
void TestTallCanvas::droppedAtTheBottomShowsItsHandle()
{
    EditorFixture &editor = *m_pEditor;
    QVERIFY(editor.importDesign());
    QVERIFY(showTallCanvasAtTop());
    QVERIFY(wheelToTheBottom());
    const QQuickItem *pArea = editor.model()->qmlRootItem();
    QVERIFY(pArea);
    const QPoint dropAt = pArea->mapToScene(QPointF(60, pArea->height() - 6)).toPoint();
    QVERIFY(shows(dropAt));
    QVERIFY(editor.dragToCanvas(QStringLiteral("Lobby Gain/Mute"), dropAt));
    QPointer<CControl> pMute = editor.panel()->children().last();
    const QRectF placed = pMute->bounds();
    QVERIFY2(qAbs(placed.bottom() - editor.model()->controlAreaSize().height()) < 0.01,
             qPrintable(TestSupport::rectText(placed)));
    QCOMPARE(editor.model()->selectTool()->selection(), QList<CControl *>({pMute.data()}));

    // The handle of the widget that has one, in the window.
    QRectF handle;
    for (const WWidget *pWidget : pMute->widgets()) {
        const auto *pOverlay = qobject_cast<const QQuickItem *>(pWidget->selection());
        const QRectF rect = pOverlay ? pOverlay->property("bottomHandle").toRectF() : QRectF();
        if (!rect.isEmpty() && pOverlay->isVisible())
            handle = pOverlay->mapRectToScene(rect);
    }
    QVERIFY(!handle.isEmpty());
    const QPoint lowPart(qRound(handle.center().x()), qRound(handle.bottom() - handle.height() / 4));
    QVERIFY(shows(lowPart));
    QVERIFY(TestSupport::waitForFrame(editor.view()));
    const QImage shown = editor.view()->grabWindow();
    // The grab is in device pixels, whatever ratio it says it has.
    const qreal ratio = qreal(shown.width()) / editor.view()->width();
    const QColor pixel = shown.pixelColor((QPointF(lowPart) * ratio).toPoint());
    const QColor accent = editor.model()->qmlInterface()->property("accentColor").value<QColor>();
    QVERIFY2(std::abs(pixel.red() - accent.red()) <= 2 && std::abs(pixel.green() - accent.green()) <= 2
                 && std::abs(pixel.blue() - accent.blue()) <= 2,
             qPrintable(pixel.name() + QStringLiteral(" for ") + accent.name() + QStringLiteral(" at ")
                        + TestSupport::rectText(QRectF(lowPart, QSizeF(1, 1))) + QStringLiteral(" in ")
                        + TestSupport::rectText(handle)));

    // Taken by its lower part, it makes the mute lower.
    editor.drag(lowPart, QPoint(0, -30));
    QVERIFY2(qAbs(pMute->bounds().height() - (placed.height() - 30)) <= 10,
             qPrintable(TestSupport::rectText(pMute->bounds())));
}

void TestTallCanvas::droppedLowComesClearOfOthersOrTells_data()
{
    // The label lies 200 to 300 units above the bottom, as far as the right
    // edge, from the left edge or from 40 units right of the drop point.
    QTest::addColumn<bool>("wholeWidth");
    QTest::addColumn<int>("dropAbove"); // the drop point, in units above the bottom
    QTest::addColumn<bool>("clear");    // the fader ends clear of the label
    QTest::addColumn<bool>("told");     // the user is told it lies over others
    // The label begins halfway across the fader, which fits beside it.
    QTest::newRow("room beside the label") << false << 60 << true << false;
    QTest::newRow("no room") << true << 60 << false << true;
    // Dropped on the label itself: the user's choice, moved up without a word.
    QTest::newRow("dropped on the label") << true << 250 << false << false;
}

// A fader dropped low on the scrolled canvas is moved up to fit it. Moved
// onto a label it was not dropped on, it goes to the nearest place clear of
// the label that is still under the pointer, or the user is told it lies
// over others. One Undo takes the drop back.
void TestTallCanvas::droppedLowComesClearOfOthersOrTells()
{
    QFETCH(bool, wholeWidth);
    QFETCH(int, dropAbove);
    QFETCH(bool, clear);
    QFETCH(bool, told);
    EditorFixture &editor = *m_pEditor;
    QVERIFY(editor.importDesign());
    QVERIFY(showTallCanvasAtTop());
    QVERIFY(wheelToTheBottom());
    const QQuickItem *pArea = editor.model()->qmlRootItem();
    QVERIFY(pArea);
    const QSizeF area = editor.model()->controlAreaSize();
    const qreal dropX = area.width() * 0.4;

    // The label dropped low, its place and size typed on its page.
    const QPoint labelAt = pArea->mapToScene(QPointF(40, area.height() - 250)).toPoint();
    QVERIFY(shows(labelAt));
    QVERIFY(editor.dragToCanvas(QStringLiteral("Label"), labelAt));
    const QPointer<CControl> pLabel = editor.panel()->children().last();
    QCOMPARE(editor.model()->selectTool()->selection(), QList<CControl *>({pLabel.data()}));
    QVERIFY(editor.showPropertiesTab());
    QTRY_VERIFY(editor.page());
    const int left = wholeWidth ? 0 : qRound(dropX) + 40;
    const int top = qRound(area.height()) - 300;
    QVERIFY(typeBounds(QRect(left, top, int(area.width()) - left, 100)));
    const QRectF label = pLabel->bounds();
    QVERIFY2(qAbs(label.left() - left) < 0.01 && qAbs(label.top() - top) < 0.01
                 && qAbs(label.bottom() - (area.height() - 200)) < 1.0 && label.right() > area.width() - 1.0,
             qPrintable(TestSupport::rectText(label)));
    const int controls = editor.panel()->childCount();
    const int undoBefore = BCommandProcessor::instance()->undoCount();

    QStringList shown;
    answerBoxesWithReturn(&shown);
    const QPointF dropInArea(dropX, area.height() - dropAbove);
    const QPoint dropAt = pArea->mapToScene(dropInArea).toPoint();
    QVERIFY(shows(dropAt));
    const bool dropped = editor.dragToCanvas(QStringLiteral("Lobby Gain/Level"), dropAt);
    DMessageBox::setBoxResponder({});
    QVERIFY(dropped);

    QCOMPARE(editor.panel()->childCount(), controls + 1);
    const QPointer<CControl> pFader = editor.panel()->children().last();
    const QRectF placed = pFader->bounds();
    const QString placedText = TestSupport::rectText(placed) + QStringLiteral(" beside ") + TestSupport::rectText(label);
    // Too tall for the strip below the label, moved up onto the canvas whole.
    QVERIFY2(placed.height() > 200 && qAbs(placed.bottom() - area.height()) < 0.01 && placed.left() >= 0
                 && placed.right() <= area.width(),
             qPrintable(placedText));
    // Under the pointer, within the grid's step.
    QVERIFY2(placed.adjusted(-10, -10, 0, 0).contains(dropInArea), qPrintable(placedText));
    QCOMPARE(!placed.intersects(label), clear);
    if (clear)
        QVERIFY2(qAbs(placed.right() - label.left()) < 0.01, qPrintable(placedText));
    const QStringList expected = told ? QStringList({QStringLiteral(
                                            "The control was moved to fit on the canvas and lies over other controls: "
                                            "there is no free place for it where it was dropped.")})
                                      : QStringList();
    QCOMPARE(shown, expected);
    QCOMPARE(editor.model()->selectTool()->selection(), QList<CControl *>({pFader.data()}));
    QCOMPARE(BCommandProcessor::instance()->undoCount(), undoBefore + 1);

    editor.main()->action(ActionId::Undo)->trigger();
    QTRY_COMPARE(editor.panel()->childCount(), controls);
    QCOMPARE(pLabel->bounds(), label);
}

void TestTallCanvas::dropOnARowLandsOnThePanel_data()
{
    QTest::addColumn<QString>("item"); // of the project tree; "link " for one below its Links group
    QTest::addColumn<bool>("top");     // dropped on the top row, scrolled to the top; else on the bottom row, at the bottom
    const char *const items[] = {"Label", "Lobby Gain/Level", "Lobby Gain/Mute", "link COLLECTION1/Home"};
    for (const char *item : items) {
        QTest::addRow("%s, top row", item) << item << true;
        QTest::addRow("%s, bottom row", item) << item << false;
    }
}

// Dropped from the tree on the top or the bottom row of a tall canvas, where
// the view was scrolled, a control or link lands on the panel beside the
// row, as near the drop point as the panel allows: nothing is lost without a
// word. One Undo takes it back.
void TestTallCanvas::dropOnARowLandsOnThePanel()
{
    QFETCH(QString, item);
    QFETCH(bool, top);
    EditorFixture &editor = *m_pEditor;
    QVERIFY(editor.importDesign());
    QVERIFY(showTallCanvasAtTop());
    if (!top)
        QVERIFY(wheelToTheBottom());
    QQuickItem *pCanvas = editor.view()->rootObject();
    const QQuickItem *pRow = TestSupport::findItem(pCanvas, top ? QStringLiteral("topLoader") : QStringLiteral("bottomLoader"));
    QVERIFY(pRow && pRow->height() > 4);
    const QQuickItem *pArea = editor.model()->qmlRootItem();
    QVERIFY(pArea);
    const QSizeF area = editor.model()->controlAreaSize();
    const QPoint dropAt = pRow->mapToScene(QPointF(area.width() * 0.3, pRow->height() / 2)).toPoint();
    QVERIFY(shows(dropAt));
    const int controls = editor.panel()->childCount();
    const int steps = BCommandProcessor::instance()->undoCount();

    QStringList shown;
    answerBoxesWithReturn(&shown);
    const bool dropped = dragTreeItem(item, dropAt);
    DMessageBox::setBoxResponder({});
    QVERIFY2(dropped, "no drop area took it");

    QCOMPARE(shown, QStringList());
    QCOMPARE(editor.panel()->childCount(), controls + 1);
    const CControl *pNew = editor.panel()->children().last();
    const QRectF placed = pNew->bounds();
    const QString placedText = TestSupport::rectText(placed);
    // Beside the row, under the pointer's x within the grid's step.
    if (top)
        QVERIFY2(qAbs(placed.top()) < 0.01, qPrintable(placedText));
    else
        QVERIFY2(qAbs(placed.bottom() - area.height()) < 0.01, qPrintable(placedText));
    const qreal dropX = pArea->mapFromScene(QPointF(dropAt)).x();
    QVERIFY2(placed.left() <= dropX && placed.left() > dropX - 10.0 * editor.model()->viewScale(),
             qPrintable(placedText));
    QCOMPARE(BCommandProcessor::instance()->undoCount(), steps + 1);

    editor.main()->action(ActionId::Undo)->trigger();
    QTRY_COMPARE(editor.panel()->childCount(), controls);
}

void TestTallCanvas::droppedWhereItDoesNotFitTells_data()
{
    QTest::addColumn<QString>("item"); // of the project tree; "link " for one below its Links group
    QTest::addColumn<bool>("spans");   // the kind lies between the panel's sides, wherever dropped
    // The room-combination controls, moved there over the name.
    QTest::newRow("Ballroom/Active Combination") << "Ballroom/Active Combination" << true;
    QTest::newRow("Ballroom/Combination Control") << "Ballroom/Combination Control" << true;
    const char *const items[] = {"Label",
                                 "Image",
                                 "Frame",
                                 "Region",
                                 "Setup Button",
                                 "Connection Indicator",
                                 "Lobby Gain/Level",
                                 "Lobby Gain/Mute",
                                 "Ballroom/Room Name",
                                 "Source Pick/Selector",
                                 "link COLLECTION1/Home"};
    for (const char *item : items)
        QTest::newRow(item) << item << false;
}

// A room's name across the canvas but for a strip at its right edge; a
// control dropped in that strip, beside the name, is moved left onto the
// canvas and over the name. No place clear of it holds the drop point: the
// user is told, whatever the kind. One Undo takes the drop back.
void TestTallCanvas::droppedWhereItDoesNotFitTells()
{
    QFETCH(QString, item);
    QFETCH(bool, spans);
    EditorFixture &editor = *m_pEditor;
    QVERIFY(editor.importDesign());
    const QQuickItem *pArea = editor.model()->qmlRootItem();
    QVERIFY(pArea);
    const QSizeF area = editor.model()->controlAreaSize();
    const int strip = 15;

    QVERIFY(editor.dragToCanvas(QStringLiteral("Ballroom/Room Name"), pArea->mapToScene(QPointF(20, 60)).toPoint()));
    const QPointer<CControl> pName = editor.panel()->children().last();
    QVERIFY(editor.showPropertiesTab());
    QTRY_VERIFY(editor.page());
    QVERIFY(typeBounds(QRect(0, 60, qFloor(area.width()) - strip, 60)));
    const QRectF name = pName->bounds();
    QVERIFY2(name.left() < 1 && name.right() > area.width() - strip - 1 && name.height() > 59,
             qPrintable(TestSupport::rectText(name)));
    const int controls = editor.panel()->childCount();
    const int steps = BCommandProcessor::instance()->undoCount();

    QStringList shown;
    answerBoxesWithReturn(&shown);
    const QPointF dropInArea(area.width() - strip / 2.0, name.top() + 10);
    const QPoint dropAt = pArea->mapToScene(dropInArea).toPoint();
    const bool dropped = dragTreeItem(item, dropAt);
    DMessageBox::setBoxResponder({});
    QVERIFY2(dropped, "no drop area took it");

    QCOMPARE(editor.panel()->childCount(), controls + 1);
    const CControl *pNew = editor.panel()->children().last();
    const QRectF placed = pNew->bounds();
    const QString placedText = TestSupport::rectText(placed) + QStringLiteral(" beside ") + TestSupport::rectText(name);
    QVERIFY2(placed.left() >= 0 && placed.right() <= area.width() + 0.01, qPrintable(placedText));
    // Under the pointer, within the grid's step; one that spans the panel at the pointer's height.
    if (spans)
        QVERIFY2(placed.top() - 10 <= dropInArea.y() && placed.bottom() >= dropInArea.y(), qPrintable(placedText));
    else
        QVERIFY2(placed.adjusted(-10, -10, 0, 0).contains(dropInArea), qPrintable(placedText));
    QVERIFY2(placed.intersects(name), qPrintable(placedText));
    QCOMPARE(shown, QStringList({QStringLiteral("The control was moved to fit on the canvas and lies over other "
                                                "controls: there is no free place for it where it was dropped.")}));
    QCOMPARE(BCommandProcessor::instance()->undoCount(), steps + 1);
    QCOMPARE(pName->bounds(), name);

    editor.main()->action(ActionId::Undo)->trigger();
    QTRY_COMPARE(editor.panel()->childCount(), controls);
}

void TestTallCanvas::droppedBesideOthersComesClearOrTells_data()
{
    QTest::addColumn<QString>("item");  // of the project tree; "link " for one below its Links group
    QTest::addColumn<QString>("level"); // the Level or Meter menu's entry chosen first; empty: as it is
    QTest::addColumn<bool>("spans");    // the kind lies between the panel's sides, wherever dropped
    QTest::addColumn<QString>("room");  // where the nearest place clear of the other control lies; "none" for none
    QTest::addColumn<bool>("bottom");   // dropped past the bottom edge, else past the right edge
    QTest::addColumn<QString>("beside"); // the tool box's kind of the other control
    struct Kind
    {
        const char *row;
        const char *item;
        const char *level;
        bool spans;
        const char *beside; // not the kind itself: the other's typed size becomes its kind's next size
    };
    const Kind kinds[] = {{"label", "Label", "", false, "Frame"},
                          {"image", "Image", "", false, "Label"},
                          {"frame", "Frame", "", false, "Label"},
                          {"region", "Region", "", false, "Label"},
                          {"setup button", "Setup Button", "", false, "Label"},
                          {"connection indicator", "Connection Indicator", "", false, "Label"},
                          {"fader", "Lobby Gain/Level", "", false, "Label"},
                          {"level buttons", "Lobby Gain/Level", "&Button", false, "Label"},
                          {"mute", "Lobby Gain/Mute", "", false, "Label"},
                          {"meter", "Mic Inputs/Meter", "", false, "Label"},
                          {"meter icon", "Mic Inputs/Meter", "&Icon", false, "Label"},
                          {"dialer", "Dialer", "", false, "Label"},
                          {"room name", "Ballroom/Room Name", "", false, "Frame"},
                          {"drop list", "Source Pick/Selector", "", false, "Label"},
                          {"panel link", "link COLLECTION1/Home", "", false, "Label"},
                          {"active combination", "Ballroom/Active Combination", "", true, "Label"},
                          {"combination control", "Ballroom/Combination Control", "", true, "Label"}};
    for (const Kind &kind : kinds) {
        QTest::addRow("%s, right edge, room above", kind.row)
            << kind.item << kind.level << kind.spans << "above" << false << kind.beside;
        // One that spans the panel keeps its sides: no room beside for it.
        QTest::addRow("%s, bottom edge, room a little to the left", kind.row)
            << kind.item << kind.level << kind.spans << (kind.spans ? "none" : "left") << true << kind.beside;
        QTest::addRow("%s, bottom edge, no room", kind.row)
            << kind.item << kind.level << kind.spans << "none" << true << kind.beside;
    }
}

// A control dropped where it hangs past the right or the bottom edge is
// moved onto the canvas, over another control it was not dropped on. It goes
// to the nearest place clear of that control that still holds the drop
// point: above it, or a little to the left of it; where there is none it
// stays over it and the user is told. Whatever the kind, at either scale.
void TestTallCanvas::droppedBesideOthersComesClearOrTells()
{
    QFETCH(QString, item);
    QFETCH(QString, level);
    QFETCH(bool, spans);
    QFETCH(QString, room);
    QFETCH(bool, bottom);
    QFETCH(QString, beside);
    EditorFixture &editor = *m_pEditor;
    // The editor's canvas as it started, whole in the window.
    QCOMPARE(editor.main()->canvas()->settings().size, besideCanvas().value(QStringLiteral("Canvas/size")).toFloat());
    QVERIFY(!canvasController()->scrollArea()->verticalScrollBar()->isVisible());
    DesignFixture design;
    design.addLevelRange();
    design.addTelephoneEndpoint();
    EditorSteps user(&editor, design);
    QVERIFY(user.run(QStringLiteral("import")));
    if (!level.isEmpty())
        QVERIFY(user.run(QStringLiteral("level ") + level));
    const QQuickItem *pArea = editor.model()->qmlRootItem();
    QVERIFY(pArea);
    const QSizeF area = editor.model()->controlAreaSize();
    const qreal grid = VGrid(editor.model()->viewScale()).size();
    const auto dragItem = [&](const QPointF &inArea) {
        return dragTreeItem(item, pArea->mapToScene(inArea).toPoint());
    };

    // The size the kind is dropped at, dropped once where nothing is and taken back.
    QVERIFY(dragItem(QPointF(20, 20)));
    QCOMPARE(editor.panel()->childCount(), 1);
    const QSizeF size = editor.panel()->children().last()->bounds().size();
    editor.main()->action(ActionId::Undo)->trigger();
    QTRY_COMPARE(editor.panel()->childCount(), 0);
    QVERIFY2(size.width() > grid + 6 && size.height() > grid + 6 && size.height() * 2 + 60 < area.height()
                 && (spans || size.width() + 80 < area.width()),
             qPrintable(TestSupport::rectText(QRectF(QPointF(), size))));

    // The drop point, on the grid as the drop puts it, and the other control
    // typed where the control, moved onto the canvas, covers it.
    const auto onGrid = [grid](qreal at) { return std::floor(at / grid) * grid; };
    QPointF drop;
    QRect other;
    const int shift = qMin(20, qFloor(size.width() / 2));
    if (!bottom) {
        drop = QPointF(onGrid(area.width() - 3), onGrid(size.height() + 2 * grid));
        other = QRect(QPoint(0, qRound(drop.y()) + 2), QPoint(qRound(drop.x()) - 3, qRound(drop.y()) + 41));
    } else {
        drop = QPointF(onGrid((area.width() - size.width()) / 2), onGrid(area.height() - 3));
        const int top = qFloor(area.height() - size.height()) - 20;
        other = room == QLatin1String("none")
                    ? QRect(QPoint(0, top), QPoint(qFloor(area.width()) - 1, qRound(drop.y()) - 3))
                    : QRect(QPoint(qCeil(drop.x() + size.width()) - shift, top),
                            QPoint(qCeil(drop.x() + size.width()) - shift + 39, qRound(drop.y()) - 3));
    }
    QVERIFY(editor.dragToCanvas(beside, pArea->mapToScene(QPointF(40, 40)).toPoint()));
    const QPointer<CControl> pOther = editor.panel()->children().last();
    QVERIFY(editor.showPropertiesTab());
    QTRY_VERIFY(editor.page());
    QVERIFY(typeBounds(other));
    const QRectF typed = pOther->bounds();
    QVERIFY2(typed == QRectF(other), qPrintable(TestSupport::rectText(typed)));
    const int controls = editor.panel()->childCount();
    const int steps = BCommandProcessor::instance()->undoCount();

    QStringList shown;
    answerBoxesWithReturn(&shown);
    const bool dropped = dragItem(drop + QPointF(1, 1));
    DMessageBox::setBoxResponder({});
    QVERIFY2(dropped, "no drop area took it");
    QCOMPARE(editor.panel()->childCount(), controls + 1);
    const CControl *pNew = editor.panel()->children().last();
    const QRectF placed = pNew->bounds();
    const QString placedText = TestSupport::rectText(placed) + QStringLiteral(" dropped at ")
                               + TestSupport::rectText(QRectF(drop, size)) + QStringLiteral(" beside ")
                               + TestSupport::rectText(typed);
    QVERIFY2(placed.size() == size, qPrintable(placedText));
    QVERIFY2(placed.left() >= 0 && placed.top() >= 0 && placed.right() <= area.width() + 0.01
                 && placed.bottom() <= area.height() + 0.01,
             qPrintable(placedText));
    // Under the pointer, within the grid's step; one that spans the panel at the pointer's height.
    const QRectF under = placed.adjusted(-grid, -grid, 0, 0);
    QVERIFY2(under.top() <= drop.y() && under.bottom() >= drop.y()
                 && (spans || (under.left() <= drop.x() && under.right() >= drop.x())),
             qPrintable(placedText));
    const QString told = QStringLiteral("The control was moved to fit on the canvas and lies over other controls: "
                                        "there is no free place for it where it was dropped.");
    if (room == QLatin1String("none")) {
        QVERIFY2(placed.intersects(typed), qPrintable(placedText));
        QCOMPARE(shown, QStringList({told}));
    } else {
        QCOMPARE(shown, QStringList());
        QVERIFY2(!placed.intersects(typed), qPrintable(placedText));
        // The nearest such place: just above the other, or just left of it.
        if (room == QLatin1String("above"))
            QVERIFY2(qAbs(placed.bottom() - typed.top()) < 0.01
                         && (spans || qAbs(placed.right() - area.width()) < 0.01),
                     qPrintable(placedText));
        else
            QVERIFY2(qAbs(placed.right() - typed.left()) < 0.01 && qAbs(placed.bottom() - area.height()) < 0.01,
                     qPrintable(placedText));
    }
    QCOMPARE(BCommandProcessor::instance()->undoCount(), steps + 1);
    QCOMPARE(pOther->bounds(), typed);

    editor.main()->action(ActionId::Undo)->trigger();
    QTRY_COMPARE(editor.panel()->childCount(), controls);
}

void TestTallCanvas::boxesOpenInThePartOnShow_data()
{
    QTest::addColumn<QString>("opener");  // clicked in the top row
    QTest::addColumn<QString>("control"); // else placed where the user is and clicked out of edit mode
    QTest::addColumn<QString>("entry");   // of the setup menu; empty: the menu or list itself
    QTest::addColumn<QString>("frame");   // the box's drawn frame
    QTest::addColumn<bool>("atBottom");   // scrolled to the canvas's bottom, else at its top

    QTest::newRow("setup menu, top") << "setupButton" << "" << "" << "menuList" << false;
    QTest::newRow("setup menu, bottom") << "" << "Setup Button" << "" << "menuList" << true;
    QTest::newRow("collections menu, top") << "sceneMenu" << "" << "" << "menuList" << false;
    QTest::newRow("drop list, top") << "" << "Source Pick/Selector" << "" << "listFrame" << false;
    QTest::newRow("drop list, bottom") << "" << "Source Pick/Selector" << "" << "listFrame" << true;
    QTest::newRow("about box, top") << "setupButton" << "" << "About Velmora Viviza..." << "aboutBox" << false;
    QTest::newRow("about box, bottom") << "" << "Setup Button" << "About Velmora Viviza..." << "aboutBox" << true;
    QTest::newRow("network status, bottom") << "" << "Setup Button" << "Network Status..." << "dialogBox" << true;
    // Neither opener: posted as a panel's command button posts it.
    QTest::newRow("exit PIN box, top") << "" << "" << "Exit" << "boxFrame" << false;
    QTest::newRow("exit PIN box, bottom") << "" << "" << "Exit" << "boxFrame" << true;
}

// On a canvas far taller than the laptop's screen, a menu, list or box drawn
// on the canvas opens whole in the part on show, scrolled to the top as to
// the bottom.
void TestTallCanvas::boxesOpenInThePartOnShow()
{
    QFETCH(QString, opener);
    QFETCH(QString, control);
    QFETCH(QString, entry);
    QFETCH(QString, frame);
    QFETCH(bool, atBottom);
    EditorFixture &editor = *m_pEditor;
    if (control.contains(QLatin1Char('/')))
        QVERIFY(editor.importDesign());
    if (entry == QLatin1String("Exit"))
        QVERIFY(setExitPin(QStringLiteral("4321")));
    QVERIFY(showTallCanvasAtTop(QStringLiteral("14")));
    if (atBottom)
        QVERIFY(wheelToTheBottom());
    QQuickView *pView = editor.view();
    const QWidget *pViewport = canvasController()->scrollArea()->viewport();

    QPointer<CControl> pControl;
    if (!control.isEmpty()) {
        // Where the user is, in the middle of the part on show.
        const QPoint where = underViewport(pViewport->rect().center() - QPoint(pViewport->width() / 4, 0));
        QVERIFY(shows(where));
        QVERIFY(editor.dragToCanvas(control, where));
        pControl = editor.panel()->children().last();
        QVERIFY(pControl && !pControl->widgets().isEmpty());
        const QPointer<QObject> pOverlay = pControl->widgets().first()->selection();
        editor.main()->action(ActionId::EditMode)->trigger();
        QVERIFY(!editor.model()->qmlInterface()->property("editModeEnable").toBool());
        // Its handles go, so that a click reaches the control.
        QTRY_VERIFY(!pOverlay);
    }

    // A box waits in a loop of its own, so it is looked at from a timer, once
    // laid out: its place and size the same for a few ticks.
    VModeManager *pModes = VModeManager::instance();
    bool looked = false;
    bool inView = false;
    QString seen;
    QRectF last;
    int still = 0;
    QTimer user;
    connect(&user, &QTimer::timeout, &user, [&]() {
        QQuickItem *pBox = qobject_cast<QQuickItem *>(pModes->modalObject());
        if (!entry.isEmpty() && pBox && pBox->objectName() == QLatin1String("popupMenu"))
            pBox = nullptr;
        QQuickItem *pFrame = pBox && pBox->isVisible() ? TestSupport::findItem(pBox, frame) : nullptr;
        if (!pFrame || pFrame->height() < 1)
            return;
        const QRectF rect = pFrame->mapRectToScene(pFrame->boundingRect());
        if (rect != last) {
            last = rect;
            still = 0;
            return;
        }
        if (++still < 5)
            return;
        user.stop();
        looked = true;
        inView = showsWhole(pFrame);
        seen = TestSupport::rectText(rect);
        pBox->setProperty("cancel", true);
    });
    user.start(10);

    if (!opener.isEmpty() || pControl) {
        QQuickItem *pOpener = opener.isEmpty() ? nullptr : TestSupport::findItem(pView->rootObject(), opener);
        QVERIFY(pOpener || opener.isEmpty());
        const QPoint at = pOpener ? pOpener->mapToScene(QPointF(pOpener->width() / 2, pOpener->height() / 2)).toPoint()
                                  : editor.controlPoint(pControl, 0.5, 0.5);
        QVERIFY(shows(at));
        QTest::mouseClick(pView, Qt::LeftButton, Qt::NoModifier, at);
    }
    if (entry == QLatin1String("Exit")) {
        QVERIFY(editor.model()->qmlInterface()->postCommand(QStringLiteral("system"), entry));
    } else if (!entry.isEmpty()) {
        QQuickItem *pMenu = nullptr;
        QTRY_VERIFY((pMenu = qobject_cast<QQuickItem *>(pModes->modalObject())) && pMenu->isVisible());
        const qsizetype index = pMenu->property("model").toStringList().indexOf(entry);
        QVERIFY(index >= 0);
        QQuickItem *pEntry = TestSupport::findItem(pMenu, QStringLiteral("menuEntry%1").arg(index));
        QQuickItem *pList = TestSupport::findItem(pMenu, QStringLiteral("menuList"));
        QQuickItem *pScroller = TestSupport::findItem(pMenu, QStringLiteral("menuScroller"));
        QVERIFY(pEntry && pList && pScroller);
        // A list taller than it may be scrolls with the wheel to the entry.
        const auto reachable = [&]() {
            const QRectF list = pList->mapRectToScene(pList->boundingRect());
            return showsWhole(pEntry) && list.contains(pEntry->mapRectToScene(pEntry->boundingRect()));
        };
        // Each notch is judged on the list as laid out and at rest: one turned
        // while the list still moves could carry the entry past.
        const auto atRest = [&]() {
            return TestSupport::waitForFrame(pView)
                   && QTest::qWaitFor([&]() { return !pScroller->property("moving").toBool(); }, 10000);
        };
        QVERIFY(atRest());
        for (int notch = 0; notch < 20 && !reachable(); ++notch) {
            const QPointF at = pList->mapToScene(QPointF(pList->width() / 2, pList->height() / 2));
            QWheelEvent wheel(at, pView->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(pView, &wheel);
            QVERIFY(atRest());
        }
        QVERIFY(reachable());
        QTest::mouseClick(pView, Qt::LeftButton, Qt::NoModifier,
                          pEntry->mapToScene(QPointF(pEntry->width() / 2, pEntry->height() / 2)).toPoint());
    }
    // A box's interface is built at its first showing: a while on a busy machine.
    QTRY_VERIFY_WITH_TIMEOUT(looked, 20000);
    QVERIFY2(inView, qPrintable(seen + QStringLiteral(" on show: ")
                                + TestSupport::rectText(QRectF(underViewport(QPoint(0, 0)), pViewport->size()))));
    QTRY_VERIFY_WITH_TIMEOUT(!pModes->modalObject(), 10000);
}

bool TestTallCanvas::holdLabelAtTheBottomEdge(QPointer<CControl> *ppLabel, QPoint *pGrip)
{
    EditorFixture &editor = *m_pEditor;
    if (!showTallCanvasAtTop())
        return false;
    const QQuickItem *pArea = editor.model()->qmlRootItem();
    const QWidget *pViewport = canvasController()->scrollArea()->viewport();
    QScrollBar *pBar = canvasController()->scrollArea()->verticalScrollBar();
    const QPoint placeAt = pArea->mapToScene(QPointF(40, 40)).toPoint();
    if (!pArea || !editor.dragToCanvas(QStringLiteral("Label"), placeAt))
        return false;
    QPointer<CControl> pLabel = editor.panel()->children().last();
    const QPoint from = editor.controlPoint(pLabel, 0.5, 0.5);
    editor.click(from);
    if (editor.model()->selectTool()->selection() != QList<CControl *>({pLabel.data()}))
        return false;
    const QPoint edge(pViewport->width() / 3, pViewport->height() - 4);
    QQuickView *pView = editor.view();
    *pGrip = from - editor.controlPoint(pLabel, 0.0, 0.0);
    QTest::mousePress(pView, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(pView, from + (underViewport(edge) - from) * step / 5);
    const int started = pBar->value();
    if (!QTest::qWaitFor([&]() { return pBar->value() >= started + 3 * KQmlController::AutoScrollStepPx / 2; }))
        return false;
    *ppLabel = pLabel;
    return pBar->value() < pBar->maximum();
}

QPointF TestTallCanvas::placeFor(const QPoint &pointer, const QPoint &grip) const
{
    const QQuickItem *pArea = m_pEditor->model()->qmlRootItem();
    return pArea->mapFromScene(QPointF(pointer - grip));
}

bool TestTallCanvas::standsAt(const CControl *pControl, const QPointF &place, QString *pWhy) const
{
    const qreal half = VGrid(m_pEditor->model()->viewScale()).size() / 2 + 1;
    const QPointF off = pControl->bounds().topLeft() - place;
    *pWhy = TestSupport::rectText(pControl->bounds()) + QStringLiteral(" for a top left at ")
            + TestSupport::rectText(QRectF(place, QSizeF(1, 1)));
    return qAbs(off.x()) <= half && qAbs(off.y()) <= half;
}

void TestTallCanvas::heldControlStaysUnderThePointer_data()
{
    QTest::addColumn<QString>("how");
    // Moved back up into the part on show in one motion, and held still
    // there. The window system placed the move in the canvas's window as
    // the window stood when the move was made: before the canvas's last
    // scroll step, which came before the move was handled.
    QTest::newRow("moved back, placed before a scroll") << "back";
    // A wheel notch turned with the label held by its body mid-view.
    QTest::newRow("wheel turned while held") << "wheel";
}

// A label held by its body stays under the pointer while the canvas scrolls
// under it, and is drawn where the release puts it: it does not jump when
// let go.
void TestTallCanvas::heldControlStaysUnderThePointer()
{
    QFETCH(QString, how);
    EditorFixture &editor = *m_pEditor;
    QQuickView *pView = editor.view();
    KQmlController *pCanvas = canvasController();
    const QWidget *pViewport = pCanvas->scrollArea()->viewport();
    QScrollBar *pBar = pCanvas->scrollArea()->verticalScrollBar();
    QPointer<CControl> pLabel;
    QPoint grip;
    QPoint pointer; // where the pointer rests at the end, in the window
    if (how == QLatin1String("back")) {
        QVERIFY(holdLabelAtTheBottomEdge(&pLabel, &grip));
        // The window where the move was made, then one more scroll step.
        const QPoint madeAt = pView->mapToGlobal(QPoint(0, 0));
        const int value = pBar->value();
        QTRY_VERIFY(pBar->value() != value);
        const QPoint inViewport = pViewport->rect().center();
        const QPoint onScreen = pViewport->mapToGlobal(inViewport);
        QMouseEvent move(QEvent::MouseMove, QPointF(onScreen - madeAt), QPointF(onScreen - madeAt), QPointF(onScreen),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pView, &move);
        pointer = underViewport(inViewport);
        QCOMPARE(pView->mapToGlobal(pointer), onScreen);
    } else {
        QVERIFY(showTallCanvasAtTop());
        const QQuickItem *pArea = editor.model()->qmlRootItem();
        QVERIFY(editor.dragToCanvas(QStringLiteral("Label"), pArea->mapToScene(QPointF(40, 40)).toPoint()));
        pLabel = editor.panel()->children().last();
        const QPoint from = editor.controlPoint(pLabel, 0.5, 0.5);
        editor.click(from);
        grip = from - editor.controlPoint(pLabel, 0.0, 0.0);
        const QPoint inViewport = pViewport->rect().center();
        QTest::mousePress(pView, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 5; ++step)
            QTest::mouseMove(pView, from + (underViewport(inViewport) - from) * step / 5);
        const int value = pBar->value();
        const QPoint at = underViewport(inViewport);
        QWheelEvent wheel(at, pView->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::LeftButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pView, &wheel);
        QVERIFY(pBar->value() > value);
        pointer = underViewport(inViewport);
    }
    QVERIFY(TestSupport::waitForFrame(pView));
    // Held still: it stands under the pointer, and the canvas stays.
    const QPointF place = placeFor(pointer, grip);
    QString why;
    QVERIFY2(standsAt(pLabel, place, &why), qPrintable(why));
    const QRectF held = pLabel->bounds();
    const int value = pBar->value();
    QTest::mouseRelease(pView, Qt::LeftButton, Qt::NoModifier, pointer);
    QVERIFY(TestSupport::waitForFrame(pView));
    QCOMPARE(pLabel->bounds(), held);
    QCOMPARE(pBar->value(), value);
}

void TestTallCanvas::scrollingStopsOnceLetGo_data()
{
    QTest::addColumn<QString>("how");
    // The unsaved-changes question of File › New, by its key while the
    // label is held; the mouse let go while the box is on show.
    QTest::newRow("a box opens") << "box";
    // Let go over another window, as after the pointer left for it.
    QTest::newRow("let go elsewhere") << "elsewhere";
}

// A drag that scrolls the canvas stops scrolling it once the mouse is no
// longer held, though the release never reaches the canvas.
void TestTallCanvas::scrollingStopsOnceLetGo()
{
    QFETCH(QString, how);
    EditorFixture &editor = *m_pEditor;
    QQuickView *pView = editor.view();
    QScrollBar *pBar = canvasController()->scrollArea()->verticalScrollBar();
    QPointer<CControl> pLabel;
    QPoint grip;
    QVERIFY(holdLabelAtTheBottomEdge(&pLabel, &grip));
    // Long enough for several scroll steps where it went on.
    const auto staysStill = [&]() {
        const int value = pBar->value();
        QTest::qWait(10 * KQmlController::AutoScrollMs);
        return pBar->value() == value;
    };
    if (how == QLatin1String("box")) {
        bool asked = false;
        bool stillWhileOpen = false;
        bool stillOnceLetGo = false;
        DMessageBox::setBoxResponder([&](QMessageBox *pBox) {
            asked = true;
            stillWhileOpen = staysStill();
            QTest::mouseRelease(pView, Qt::LeftButton);
            stillOnceLetGo = staysStill();
            if (QAbstractButton *pCancel = pBox->button(QMessageBox::Cancel))
                QTest::mouseClick(pCancel, Qt::LeftButton);
        });
        QTest::keyClick(window(), Qt::Key_N, Qt::ControlModifier);
        DMessageBox::setBoxResponder({});
        QVERIFY(asked);
        QVERIFY(stillWhileOpen);
        QVERIFY(stillOnceLetGo);
    } else {
        QWidget other;
        other.resize(120, 80);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QTest::mouseRelease(&other, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    }
    QVERIFY(staysStill());
    QVERIFY(pBar->value() < pBar->maximum());
}

// The wheel turned over the set-up menu on a canvas taller than the part on
// show neither scrolls the canvas under the menu nor takes its title out of
// sight.
void TestTallCanvas::wheelLeavesTheOpenMenuWhole()
{
    EditorFixture &editor = *m_pEditor;
    QVERIFY(showTallCanvasAtTop());
    QQuickView *pView = editor.view();
    QScrollBar *pBar = canvasController()->scrollArea()->verticalScrollBar();
    QQuickItem *pOpener = TestSupport::findItem(pView->rootObject(), QStringLiteral("setupButton"));
    QVERIFY(pOpener);
    const QPoint at = pOpener->mapToScene(QPointF(pOpener->width() / 2, pOpener->height() / 2)).toPoint();
    QTest::mouseClick(pView, Qt::LeftButton, Qt::NoModifier, at);
    QQuickItem *pMenu = nullptr;
    QTRY_VERIFY((pMenu = qobject_cast<QQuickItem *>(VModeManager::instance()->modalObject())) && pMenu->isVisible());
    QQuickItem *pList = TestSupport::findItem(pMenu, QStringLiteral("menuList"));
    QVERIFY(pList);
    QTRY_VERIFY(showsWhole(pList));
    const QRectF list = pList->mapRectToScene(pList->boundingRect());
    // Over the title, over the list's middle and beside the list.
    for (const QPointF &over : {QPointF(list.center().x(), list.top() + 4), list.center(),
                                QPointF(list.center().x(), list.bottom() + 20)}) {
        for (int notch = 0; notch < 3; ++notch) {
            QWheelEvent wheel(over, pView->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(pView, &wheel);
        }
        QCOMPARE(pBar->value(), 0);
    }
    QVERIFY(TestSupport::waitForFrame(pView));
    QVERIFY(showsWhole(pList));
    QCOMPARE(pList->mapRectToScene(pList->boundingRect()), list);
    pMenu->setProperty("cancel", true);
    QTRY_VERIFY(!VModeManager::instance()->modalObject());
}

VVB_TEST_MAIN(TestTallCanvas)
#include "tst_tallcanvas.moc"
