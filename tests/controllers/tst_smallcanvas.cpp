#include "controllers/ActionId.h"
#include "controllers/ControllerId.h"
#include "controllers/KMainController.h"
#include "controllers/KQmlController.h"
#include "dialogs/DModalDialog.h"
#include "model/CCanvas.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/DialogDriver.h"
#include "support/EditorFixture.h"
#include "support/EditorSteps.h"
#include "support/ProjectFiles.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "views/MainWindow.h"
#include "widgets/MQmlInterface.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

// A canvas smaller than the room the window gives it, one way or both: the
// canvas is the device's screen, so its own size is the area controls are
// placed in, whatever the window, the view or the next step does.
class TestSmallCanvas : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void theCanvasKeepsItsOwnSizeThroughEveryStep_data();
    void theCanvasKeepsItsOwnSizeThroughEveryStep();

private:
    // Tools › Canvas…: a device of the user's own of that size, ratio and
    // side, centring ticked or not, then OK.
    bool setCanvas(const QString &inches, const QString &ratio, const QString &side, bool centre);
    // Tools › Canvas… and OK with nothing touched.
    bool canvasUntouched();
    // Runs events until the view has its container's size and has drawn at it.
    bool settled() const;
    // What the canvas does not keep of its own size and of the label, as lines.
    QStringList drift(const QSizeF &area, const QRectF &label) const;
    KQmlController *canvasController() const;

    std::unique_ptr<EditorFixture> m_pEditor;
    QTemporaryDir m_dir;
};

void TestSmallCanvas::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

void TestSmallCanvas::cleanup()
{
    m_pEditor.reset();
}

KQmlController *TestSmallCanvas::canvasController() const
{
    return qobject_cast<KQmlController *>(m_pEditor->model()->findController(ControllerId::Canvas));
}

bool TestSmallCanvas::setCanvas(const QString &inches, const QString &ratio, const QString &side, bool centre)
{
    return m_pEditor->setCanvas(inches, side, centre, ratio)
           && m_pEditor->main()->canvas()->size() == inches.toFloat() && settled();
}

bool TestSmallCanvas::canvasUntouched()
{
    return m_pEditor->canvasDialogOk() == 1 && settled();
}

bool TestSmallCanvas::settled() const
{
    const QWidget *pContainer = canvasController()->container();
    QQuickView *pView = m_pEditor->view();
    return QTest::qWaitFor([&]() { return pView->size() == pContainer->size(); })
           && TestSupport::waitForFrame(pView);
}

QStringList TestSmallCanvas::drift(const QSizeF &area, const QRectF &label) const
{
    QStringList lines;
    const CCanvas *pCanvas = m_pEditor->main()->canvas();
    const QSizeF canvas(pCanvas->width(), pCanvas->height());
    const QQuickItem *pArea = m_pEditor->model()->qmlRootItem();
    QQuickItem *pCanvasItem = pArea->parentItem();
    if (pCanvasItem->size() != canvas)
        lines << QStringLiteral("canvas item %1 x %2, canvas %3 x %4")
                     .arg(pCanvasItem->width())
                     .arg(pCanvasItem->height())
                     .arg(canvas.width())
                     .arg(canvas.height());
    if (m_pEditor->model()->controlAreaSize() != area)
        lines << QStringLiteral("area %1 x %2, was %3 x %4")
                     .arg(m_pEditor->model()->controlAreaSize().width())
                     .arg(m_pEditor->model()->controlAreaSize().height())
                     .arg(area.width())
                     .arg(area.height());
    // What the user sees of the canvas: its bottom row and the whole area
    // controls are placed in, nothing cut off.
    const QRectF shown = m_pEditor->model()->qmlInterface()->property("shownArea").toRectF();
    const QQuickItem *pBottom = TestSupport::findItem(pCanvasItem, QStringLiteral("bottomLoader"));
    for (const QQuickItem *pItem : {pArea, pBottom}) {
        const QRectF rect = pItem ? pItem->mapRectToScene(QRectF(QPointF(), pItem->size())) : QRectF();
        if (rect.isEmpty() || !shown.contains(rect))
            lines << QStringLiteral("%1 at %2, on show %3")
                         .arg(pItem ? pItem->objectName() : QStringLiteral("row"), TestSupport::rectText(rect),
                              TestSupport::rectText(shown));
    }
    // The file keeps places to a thousandth.
    const CControl *pLabel = m_pEditor->panel()->children().value(0);
    const QRectF bounds = pLabel ? pLabel->bounds() : QRectF();
    const auto near = [](qreal a, qreal b) { return std::abs(a - b) < 0.001; };
    if (!pLabel || !near(bounds.x(), label.x()) || !near(bounds.y(), label.y())
        || !near(bounds.width(), label.width()) || !near(bounds.height(), label.height()))
        lines << QStringLiteral("label at %1, was %2")
                     .arg(TestSupport::rectText(pLabel ? pLabel->bounds() : QRectF()), TestSupport::rectText(label));
    return lines;
}

void TestSmallCanvas::theCanvasKeepsItsOwnSizeThroughEveryStep_data()
{
    QTest::addColumn<QString>("inches");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QString>("side");
    QTest::newRow("2.5 inches 4:3 portrait, narrow and low") << "2.5" << "4:3" << "Portrait";
    QTest::newRow("2.5 inches 16:9 portrait, narrow") << "2.5" << "16:9" << "Portrait";
    QTest::newRow("2.5 inches 16:9 landscape, low") << "2.5" << "16:9" << "Landscape";
    QTest::newRow("6 inches 16:9 portrait") << "6" << "16:9" << "Portrait";
}

// A label dragged well past the right edge, then down past the bottom,
// stays on the canvas; saved and opened again, Tools › Canvas… and OK
// untouched, the window made larger, and a larger canvas set and undone:
// after each, the canvas is drawn whole at its own size, the area controls
// are placed in is what it was and the label where it was; saved before the
// canvas is changed, the project is written as it was opened.
void TestSmallCanvas::theCanvasKeepsItsOwnSizeThroughEveryStep()
{
    QFETCH(QString, inches);
    QFETCH(QString, ratio);
    QFETCH(QString, side);
    m_pEditor = std::make_unique<EditorFixture>();
    QVERIFY(m_pEditor->isReady());
    // No centring: only what the steps do moves the label.
    QVERIFY(setCanvas(inches, ratio, side, false));
    const CCanvas *pCanvas = m_pEditor->main()->canvas();
    QVERIFY(EditorSteps(m_pEditor.get()).run(QStringLiteral("graphic Label 10 10")));
    QVERIFY(settled());
    const QSizeF area = m_pEditor->model()->controlAreaSize();
    QVERIFY(!area.isEmpty());

    // As far as the pointer goes: the drag stops where the label would leave the canvas.
    const int far = 2 * std::max(pCanvas->width(), pCanvas->height());
    QVERIFY(EditorSteps(m_pEditor.get()).run(QStringLiteral("drag 0 %1 0; drag 0 0 %1").arg(far)));
    QVERIFY(settled());
    const QRectF label = m_pEditor->panel()->children().value(0)->bounds();
    QVERIFY2(label.intersects(QRectF(QPointF(), area)),
             qPrintable(TestSupport::rectText(label) + QStringLiteral(" off the area ")
                        + TestSupport::rectText(QRectF(QPointF(), area))));
    QVERIFY2(label.right() > area.width() / 2 && label.bottom() > area.height() / 2,
             qPrintable(TestSupport::rectText(label)));
    QStringList lines = drift(area, label);
    QVERIFY2(lines.isEmpty(), qPrintable(lines.join('\n')));

    const QString path = m_dir.filePath(QString(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(m_pEditor->saveProjectAs(path + QStringLiteral("/first/show.cpz")));
    QVERIFY(m_pEditor->openProject(path + QStringLiteral("/first/show.cpz")));
    QVERIFY(settled());
    lines = drift(area, label);
    QVERIFY2(lines.isEmpty(), qPrintable(QStringLiteral("opened again:\n") + lines.join('\n')));
    // Saved as opened, to tell what a later step changes.
    QVERIFY(m_pEditor->saveProjectAs(path + QStringLiteral("/opened/show.cpz")));
    const QByteArray opened = TestSupport::readAll(path + QStringLiteral("/opened/show.cpz"));

    QVERIFY(canvasUntouched());
    lines = drift(area, label);
    QVERIFY2(lines.isEmpty(), qPrintable(QStringLiteral("Canvas… OK untouched:\n") + lines.join('\n')));
    QVERIFY(!m_pEditor->model()->isModified());

    MainWindow *pWindow = m_pEditor->main()->mainWindow();
    const QSize larger = pWindow->size() + QSize(120, 80);
    pWindow->resize(larger);
    QTRY_COMPARE(pWindow->size(), larger);
    QVERIFY(settled());
    lines = drift(area, label);
    QVERIFY2(lines.isEmpty(), qPrintable(QStringLiteral("window made larger:\n") + lines.join('\n')));

    QVERIFY(m_pEditor->saveProjectAs(path + QStringLiteral("/again/show.cpz")));
    // Line by line first, to name what differs.
    QCOMPARE(ProjectFiles::projectIn(path + QStringLiteral("/again/show.cpz")).split('\n'),
             ProjectFiles::projectIn(path + QStringLiteral("/opened/show.cpz")).split('\n'));
    QCOMPARE(TestSupport::readAll(path + QStringLiteral("/again/show.cpz")), opened);

    // The centring makes it a step to undo.
    QVERIFY(setCanvas(QStringLiteral("9"), ratio, side, true));
    QVERIFY(m_pEditor->model()->controlAreaSize() != area);
    QVERIFY(EditorSteps(m_pEditor.get()).run(QStringLiteral("menu &Undo")));
    QVERIFY(settled());
    QCOMPARE(pCanvas->size(), inches.toFloat());
    lines = drift(area, label);
    QVERIFY2(lines.isEmpty(), qPrintable(QStringLiteral("larger canvas undone:\n") + lines.join('\n')));
}

VVB_TEST_MAIN(TestSmallCanvas)

#include "tst_smallcanvas.moc"
