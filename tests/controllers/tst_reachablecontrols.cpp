#include "commands/BCommandProcessor.h"
#include "commands/BToolSelectCommand.h"
#include "controllers/ActionId.h"
#include "controllers/KMainController.h"
#include "model/CCanvas.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "dialogs/DMessageBox.h"
#include "dialogs/DPropDialog.h"
#include "support/ArrangementChecks.h"
#include "support/DialogDriver.h"
#include "support/EditorFixture.h"
#include "support/RowEditor.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "support/TextAnswer.h"
#include "views/MainWindow.h"
#include "widgets/WWidget.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

// Whatever a command does to the controls, the mouse can still reach each
// of them: none is left wholly outside the canvas.
class TestReachableControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void alignKeepsControlsOnTheCanvas_data();
    void alignKeepsControlsOnTheCanvas();
    void typedPlaceKeepsTheControlInReach_data();
    void typedPlaceKeepsTheControlInReach();
    void smallerCanvasBringsControlsBack_data();
    void smallerCanvasBringsControlsBack();
    void movedControlsAreCounted_data();
    void movedControlsAreCounted();
    void smallerCanvasKeepsThePanelsArrangement_data();
    void smallerCanvasKeepsThePanelsArrangement();
    void turnedFaderStaysOnTheCanvas();
    void droppedControlLiesOnTheCanvas_data();
    void droppedControlLiesOnTheCanvas();
    void pastedControlLiesOnTheCanvas();
    void typedSizeIsKeptAndAlignmentKeepsInReach_data();
    void typedSizeIsKeptAndAlignmentKeepsInReach();
    void roomCombinationsMoveWithTheArrangement();
    void droppedControlLandsOnTheGrid_data();
    void droppedControlLandsOnTheGrid();

private:
    bool triggerMenuEntry(const QString &text);
    // What a field of the Properties page shows, and the value its widget holds.
    QString shownField(const char *field) const;
    QString inForce(WidgetPropertyId::Type id) const;
    // The window point at those fractions of the area controls are placed in.
    QPoint areaPoint(qreal fx, qreal fy) const;
    QSizeF canvasSize() const;
    // Whether the control touches what a move must keep in reach.
    bool isReachable(const CControl *pControl) const;
    // Whether the control lies wholly on the area the panels are drawn in.
    bool liesOnCanvas(const CControl *pControl) const;
    // Tools › Canvas… to that device with its message recorded; the messages shown.
    QStringList canvasMessages(const QString &inches, const QString &orientation);

    // Building the editor is most of a short row's time: the rows share one,
    // started afresh for each. A row that holds the window at a size, or
    // leaves a device of the user's own remembered in the canvas's settings,
    // has its own.
    RowEditor m_rows{{QStringLiteral("alignKeepsControlsOnTheCanvas"), QStringLiteral("typedPlaceKeepsTheControlInReach"),
                      QStringLiteral("turnedFaderStaysOnTheCanvas"), QStringLiteral("droppedControlLiesOnTheCanvas"),
                      QStringLiteral("typedSizeIsKeptAndAlignmentKeepsInReach"),
                      QStringLiteral("droppedControlLandsOnTheGrid")}};
    EditorFixture *m_pEditor = nullptr;
};

void TestReachableControls::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

void TestReachableControls::init()
{
    m_rows.init();
    m_pEditor = &m_rows.fresh();
    QVERIFY(m_pEditor->isReady());
}

void TestReachableControls::cleanup()
{
    m_pEditor = nullptr;
}

QString TestReachableControls::shownField(const char *field) const
{
    const auto *pPage = m_pEditor->page();
    const auto *pEdit = pPage ? pPage->findChild<QLineEdit *>(QLatin1String(field)) : nullptr;
    return pEdit ? pEdit->text() : QStringLiteral("no page");
}

QString TestReachableControls::inForce(WidgetPropertyId::Type id) const
{
    const auto *pPage = m_pEditor->page();
    const WWidget *pWidget = pPage ? pPage->widget() : nullptr;
    return pWidget ? pWidget->propertyValue(id).toString() : QStringLiteral("no widget");
}

QPoint TestReachableControls::areaPoint(qreal fx, qreal fy) const
{
    const QSizeF area = m_pEditor->model()->controlAreaSize();
    const QQuickItem *pArea = m_pEditor->model()->qmlRootItem();
    return pArea ? pArea->mapToScene(QPointF(area.width() * fx, area.height() * fy)).toPoint() : QPoint();
}

bool TestReachableControls::triggerMenuEntry(const QString &text)
{
    for (QAction *pAction : m_pEditor->main()->findChildren<QAction *>()) {
        if (pAction->text() == text && pAction->isEnabled()) {
            pAction->trigger();
            return true;
        }
    }
    return false;
}

QSizeF TestReachableControls::canvasSize() const
{
    const QQuickItem *pArea = m_pEditor->model()->qmlRootItem();
    return pArea ? pArea->size() : QSizeF();
}

bool TestReachableControls::isReachable(const CControl *pControl) const
{
    return pControl->bounds().intersects(CControl::reachRect(canvasSize()));
}

// The widgets keep their places as floats: a hundredth over is on.
bool TestReachableControls::liesOnCanvas(const CControl *pControl) const
{
    const QRectF rect = pControl->bounds();
    const QSizeF area = m_pEditor->model()->controlAreaSize();
    return rect.left() > -0.01 && rect.top() > -0.01 && rect.right() < area.width() + 0.01
           && rect.bottom() < area.height() + 0.01;
}

using ArrangementChecks::boundsOf;
using ArrangementChecks::lostSide;
using ArrangementChecks::sidesClear;
using ArrangementChecks::toldDuring;

namespace {

QList<QRectF> widgetRects(const CControl *pControl)
{
    QList<QRectF> rects;
    for (const WWidget *pWidget : pControl->widgets())
        rects << (pWidget ? pWidget->geometry() : QRectF());
    return rects;
}

} // namespace

void TestReachableControls::alignKeepsControlsOnTheCanvas_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QSizeF>("bigSize"); // the big frame, dragged partly off
    QTest::addColumn<Qt::Edges>("edge"); // that edge of the canvas
    const QSizeF wide(200, 60);
    const QSizeF tall(60, 200);
    QTest::newRow("left") << "Align &Left" << wide << Qt::Edges(Qt::LeftEdge);
    QTest::newRow("right") << "Align &Right" << wide << Qt::Edges(Qt::RightEdge);
    QTest::newRow("top") << "Align &Top" << tall << Qt::Edges(Qt::TopEdge);
    QTest::newRow("vertical centre") << "Align &Vertical Center" << tall << Qt::Edges(Qt::TopEdge);
    QTest::newRow("bottom") << "Align &Bottom" << tall << Qt::Edges(Qt::BottomEdge);
    // Wider, so that the centre of all, or halfway between the outer centres
    // where distributing puts the middle one, lies off the canvas too.
    const QSizeF wider(350, 60);
    const QSizeF taller(60, 350);
    QTest::newRow("horizontal centre") << "Align &Horizontal Center" << wider << Qt::Edges(Qt::LeftEdge);
    QTest::newRow("distribute across") << "Distribute H&orizontally" << wider << Qt::Edges(Qt::LeftEdge);
    QTest::newRow("distribute down") << "Distribute V&ertically" << taller << Qt::Edges(Qt::TopEdge);
}

// A big control dragged so that only a strip of it stays on the canvas, then
// smaller ones aligned to it: they keep in reach, and Undo and Redo give
// back exactly what was before and after.
void TestReachableControls::alignKeepsControlsOnTheCanvas()
{
    QFETCH(QString, entry);
    QFETCH(QSizeF, bigSize);
    QFETCH(Qt::Edges, edge);
    EditorFixture &editor = *m_pEditor;
    const QSizeF canvas = canvasSize();
    QVERIFY2(canvas.width() > 250 && canvas.height() > 350, qPrintable(TestSupport::rectText(QRectF(QPointF(), canvas))));

    const QPointer<CControl> pBig = editor.drop(QStringLiteral("Frame"), 40, 120);
    QVERIFY(pBig);
    editor.resize(pBig, bigSize);
    // Off the edge, as far as a drag lets it go: a strip of about 40 stays.
    const QRectF placed = pBig->bounds();
    QPoint by;
    if (edge == Qt::LeftEdge)
        by.setX(-qRound(placed.right() - CControl::CanvasReach - 40));
    else if (edge == Qt::RightEdge)
        by.setX(qRound(canvas.width() - 40 - placed.left()));
    else if (edge == Qt::TopEdge)
        by.setY(-qRound(placed.bottom() - CControl::CanvasReach - 40));
    else
        by.setY(qRound(canvas.height() - 40 - placed.top()));
    editor.click(editor.controlPoint(pBig, 0.5, 0.5));
    editor.drag(editor.controlPoint(pBig, 0.5, 0.5), by, 10);
    const QRectF off = pBig->bounds();
    QVERIFY2(isReachable(pBig) && !QRectF(QPointF(), canvas).contains(off), qPrintable(TestSupport::rectText(off)));

    // The smaller ones near that edge too, so that even the selection's
    // centre lies off the canvas.
    const int h = int(canvas.height());
    const int w = int(canvas.width());
    const QPoint smallAt = edge == Qt::LeftEdge    ? QPoint(20, 100)
                           : edge == Qt::RightEdge ? QPoint(w - 180, 100)
                           : edge == Qt::TopEdge   ? QPoint(110, 45)
                                                   : QPoint(110, h - 60);
    const QPoint smallerAt = smallAt + (edge & (Qt::LeftEdge | Qt::RightEdge) ? QPoint(0, 70)
                                        : edge == Qt::TopEdge               ? QPoint(10, 45)
                                                                            : QPoint(10, -45));
    const QPointer<CControl> pSmall = editor.drop(QStringLiteral("Label"), smallAt.x(), smallAt.y());
    // Not a frame: that would come in the big one's size, pushed from its place.
    const QPointer<CControl> pSmaller = editor.drop(QStringLiteral("Label"), smallerAt.x(), smallerAt.y());
    QVERIFY(pSmall && pSmaller);
    editor.resize(pSmaller, QSizeF(20, 20));
    const QList<CControl *> controls{pBig, pSmall, pSmaller};
    editor.click(editor.controlPoint(pBig, 0.5, 0.5));
    for (CControl *pControl : controls.mid(1))
        QTest::mouseClick(editor.view(), Qt::LeftButton, Qt::ShiftModifier, editor.controlPoint(pControl, 0.5, 0.5));
    QCOMPARE(editor.model()->selectTool()->selection().size(), 3);
    QList<QRectF> before;
    for (const CControl *pControl : controls)
        before << pControl->bounds();

    // The pointer goes to the menu with no key held: the Shift of the clicks
    // above would centre the controls on the canvas instead.
    QTest::mouseMove(editor.view(), editor.controlPoint(pSmall, 0.5, 0.5));
    QVERIFY(triggerMenuEntry(entry));
    QList<QRectF> after;
    for (const CControl *pControl : controls) {
        after << pControl->bounds();
        QVERIFY2(isReachable(pControl), qPrintable(TestSupport::rectText(pControl->bounds())));
    }
    QVERIFY(after != before);

    editor.main()->action(ActionId::Undo)->trigger();
    for (int i = 0; i < controls.size(); ++i)
        QCOMPARE(controls.at(i)->bounds(), before.at(i));
    editor.main()->action(ActionId::Redo)->trigger();
    for (int i = 0; i < controls.size(); ++i)
        QCOMPARE(controls.at(i)->bounds(), after.at(i));
}

void TestReachableControls::typedPlaceKeepsTheControlInReach_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::newRow("x far right") << "m_pXPosEdit" << "999";
    QTest::newRow("x far left") << "m_pXPosEdit" << "-999";
    QTest::newRow("y far below") << "m_pYPosEdit" << "999";
    QTest::newRow("y far above") << "m_pYPosEdit" << "-999";
}

// A place typed on the page that would leave the control wholly off the
// canvas keeps it in reach, as a drag does; Undo gives back the place before.
void TestReachableControls::typedPlaceKeepsTheControlInReach()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    EditorFixture &editor = *m_pEditor;
    const QPointer<CControl> pFrame = editor.drop(QStringLiteral("Frame"), 40, 120);
    QVERIFY(pFrame);
    editor.click(editor.controlPoint(pFrame, 0.5, 0.5));
    QVERIFY(editor.showPropertiesTab());
    QTRY_VERIFY(editor.page());
    const QRectF before = pFrame->bounds();

    QVERIFY(editor.typeInto(qPrintable(field), typed));

    const QRectF after = pFrame->bounds();
    QVERIFY2(after != before, qPrintable(TestSupport::rectText(after)));
    QVERIFY2(isReachable(pFrame), qPrintable(TestSupport::rectText(after)));
    // The page shows where the control went, not what was typed.
    const auto *pField = editor.page()->findChild<QLineEdit *>(field);
    QVERIFY(pField);
    QTRY_VERIFY2(pField->text() != typed, qPrintable(pField->text()));
    editor.main()->action(ActionId::Undo)->trigger();
    QCOMPARE(pFrame->bounds(), before);
    editor.main()->action(ActionId::Redo)->trigger();
    QCOMPARE(pFrame->bounds(), after);
}

void TestReachableControls::smallerCanvasBringsControlsBack_data()
{
    QTest::addColumn<bool>("held"); // the window keeps its size, as a window manager may keep it
    QTest::newRow("window fits the canvas") << false;
    QTest::newRow("window held at its size") << true;
}

// Controls placed on a wide canvas, then the canvas made a small phone's:
// the panel is fitted onto it at once, the controls keeping their places to
// one another, in one step that Undo takes back with the canvas, and the
// user is told how many moved.
void TestReachableControls::smallerCanvasBringsControlsBack()
{
    QFETCH(bool, held);
    EditorFixture &editor = *m_pEditor;
    CCanvas *pCanvas = editor.main()->canvas();
    QVERIFY(m_pEditor->setCanvas(QStringLiteral("10"), QStringLiteral("Landscape")));
    QTRY_VERIFY(canvasSize().width() > 800);
    const QSizeF wide = canvasSize();
    const QSize wideCanvas(pCanvas->width(), pCanvas->height());
    QVERIFY2(wide.width() > 800, qPrintable(TestSupport::rectText(QRectF(QPointF(), wide))));
    QList<QPointer<CControl>> controls;
    // The first lower down, where no other comes to lie over it.
    for (const QPoint at : {QPoint(700, 330), QPoint(390, 60), QPoint(100, 60)}) {
        controls << editor.drop(QStringLiteral("Frame"), at.x(), at.y());
        QVERIFY(controls.last());
    }
    QList<QRectF> before;
    for (const CControl *pControl : controls)
        before << pControl->bounds();
    QVERIFY2(before.at(0).x() > 600 && before.at(1).x() > 350, qPrintable(TestSupport::rectText(before.at(0))));
    const int undoBefore = BCommandProcessor::instance()->undoCount();
    if (held)
        editor.main()->mainWindow()->setFixedSize(editor.main()->mainWindow()->size());

    QStringList messages;
    TextAnswer::answerBoxes([&](const QString &, const QString &text) {
        messages << text;
        return 0;
    });
    // Centring off: only the fit moves the controls.
    QVERIFY(m_pEditor->setCanvas(QStringLiteral("6"), QStringLiteral("Portrait"), false));
    // Told at once, whatever size the window ends up with.
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith(QLatin1String("3 controls")), qPrintable(messages.first()));
    const QSizeF phone = canvasSize();
    const QSize phoneCanvas(pCanvas->width(), pCanvas->height());
    QVERIFY2(phone.width() < 350, qPrintable(TestSupport::rectText(QRectF(QPointF(), phone))));
    QList<QRectF> after;
    for (const CControl *pControl : controls) {
        after << pControl->bounds();
        QVERIFY2(isReachable(pControl) && liesOnCanvas(pControl), qPrintable(TestSupport::rectText(pControl->bounds())));
    }
    const QString lost = lostSide(before, after);
    QVERIFY2(lost.isEmpty(), qPrintable(lost));
    QCOMPARE(BCommandProcessor::instance()->undoCount(), undoBefore + 1);
    // The page of a moved control follows Undo and Redo: a stale X, confirmed
    // with Tab, would move it back.
    editor.click(editor.controlPoint(controls.at(0), 0.5, 0.5));
    QVERIFY(editor.showPropertiesTab());
    QVERIFY(editor.page() && editor.page()->widget() && editor.page()->widget()->control() == controls.at(0));
    QCOMPARE(shownField("m_pXPosEdit"), inForce(WidgetPropertyId::XPos));

    editor.main()->action(ActionId::Undo)->trigger();
    QCOMPARE(QSize(pCanvas->width(), pCanvas->height()), wideCanvas);
    QCOMPARE(canvasSize(), wide);
    for (int i = 0; i < controls.size(); ++i)
        QCOMPARE(controls.at(i)->bounds(), before.at(i));
    QCOMPARE(shownField("m_pXPosEdit"), inForce(WidgetPropertyId::XPos));
    editor.main()->action(ActionId::Redo)->trigger();
    QCOMPARE(QSize(pCanvas->width(), pCanvas->height()), phoneCanvas);
    QCOMPARE(canvasSize(), phone);
    for (int i = 0; i < controls.size(); ++i)
        QCOMPARE(controls.at(i)->bounds(), after.at(i));
    QCOMPARE(shownField("m_pXPosEdit"), inForce(WidgetPropertyId::XPos));
    QCOMPARE(messages.size(), 1);
    DMessageBox::setBoxResponder({});
}

void TestReachableControls::movedControlsAreCounted_data()
{
    QTest::addColumn<QList<QPoint>>("places");
    QTest::addColumn<QString>("message");
    QTest::newRow("one") << QList<QPoint>{QPoint(700, 330)}
                         << "1 control was moved onto the new canvas.";
    QTest::newRow("two") << QList<QPoint>{QPoint(700, 330), QPoint(390, 60)}
                         << "2 controls were moved and made smaller to fit the new canvas, keeping their places to "
                            "one another on each panel.";
}

// The user is told how many controls a smaller canvas moved, in a sentence
// that agrees with the number.
void TestReachableControls::movedControlsAreCounted()
{
    QFETCH(QList<QPoint>, places);
    QFETCH(QString, message);
    QVERIFY(m_pEditor->setCanvas(QStringLiteral("10"), QStringLiteral("Landscape")));
    QTRY_VERIFY(canvasSize().width() > 800);
    for (const QPoint at : std::as_const(places))
        QVERIFY(m_pEditor->drop(QStringLiteral("Frame"), at.x(), at.y()));
    bool set = false;
    const QStringList messages =
        toldDuring([&] { set = m_pEditor->setCanvas(QStringLiteral("6"), QStringLiteral("Portrait"), false); });
    QVERIFY(set);
    QCOMPARE(messages, QStringList{message});
}

void TestReachableControls::smallerCanvasKeepsThePanelsArrangement_data()
{
    QTest::addColumn<QString>("fromInches");
    QTest::addColumn<QString>("fromSide");
    QTest::addColumn<QString>("toInches");
    QTest::addColumn<QString>("toSide");
    QTest::newRow("10 in portrait to 7.5 in landscape") << "10" << "Portrait" << "7.5" << "Landscape";
    QTest::newRow("10.1 in landscape turned to portrait") << "10.1" << "Landscape" << "10.1" << "Portrait";
    QTest::newRow("10 in portrait to 20.5 cm landscape") << "10" << "Portrait" << "8.07" << "Landscape";
}

// A panel full of controls, among them a tall fader and two mutes side by
// side, then a smaller canvas: every control lies wholly on it, none is
// piled onto another or onto an edge (each stands clear of the others on
// the sides it stood clear before), the user is told once how many moved,
// and one Undo gives back the canvas and every place.
void TestReachableControls::smallerCanvasKeepsThePanelsArrangement()
{
    QFETCH(QString, fromInches);
    QFETCH(QString, fromSide);
    QFETCH(QString, toInches);
    QFETCH(QString, toSide);
    EditorFixture &editor = *m_pEditor;
    // Centring off: only the fit moves the controls.
    QVERIFY(editor.setCanvas(fromInches, fromSide, false));
    const QSizeF area = editor.model()->controlAreaSize();
    const struct
    {
        const char *text;
        bool design;
        QPointF at; // fractions of the canvas
    } placed[] = {{"Frame", false, {0.04, 0.04}},           {"Label", false, {0.04, 0.60}},
                  {"Lobby Gain/Level", true, {0.50, 0.06}}, {"Label", false, {0.04, 0.75}},
                  {"Lobby Gain/Mute", true, {0.64, 0.72}},  {"Lobby Gain/Mute", true, {0.82, 0.72}}};
    QList<QPointer<CControl>> controls;
    for (const auto &place : placed) {
        const int x = qRound(place.at.x() * area.width());
        const int y = qRound(place.at.y() * area.height());
        const QString text = QLatin1String(place.text);
        controls << (place.design ? editor.dropFromDesign(text, x, y) : editor.drop(text, x, y));
        QVERIFY2(controls.last(), place.text);
    }
    // The fader as tall as the one that hung off the canvas.
    CControl *pFader = controls.at(2);
    editor.resize(pFader, QSizeF(pFader->bounds().width(), qMin(360.0, area.height() * 0.9)));
    const QList<QRectF> before = boundsOf(controls);
    QList<QList<QRectF>> partsBefore; // each control's widgets: a fader's caption, value and track
    for (const CControl *pControl : std::as_const(controls))
        partsBefore << widgetRects(pControl);
    for (const CControl *pControl : std::as_const(controls))
        QVERIFY2(liesOnCanvas(pControl), qPrintable(TestSupport::rectText(pControl->bounds())));
    const QList<Qt::Edges> clearBefore = sidesClear(before);
    const int count = int(controls.size());
    // No two stand on one another to begin with.
    for (int i = 0; i < clearBefore.size(); ++i)
        QVERIFY2(i / count == i % count || clearBefore.at(i) != Qt::Edges(), qPrintable(QString::number(i)));
    const int undoBefore = BCommandProcessor::instance()->undoCount();
    bool set = false;
    const QStringList messages = toldDuring([&] { set = editor.setCanvas(toInches, toSide, false); });
    QVERIFY(set);
    const QSizeF smaller = editor.model()->controlAreaSize();
    QVERIFY2(smaller.height() < area.height() || smaller.width() < area.width(),
             qPrintable(TestSupport::rectText(QRectF(QPointF(), smaller))));
    const QList<QRectF> after = boundsOf(controls);
    int changed = 0;
    for (int i = 0; i < controls.size(); ++i) {
        QVERIFY2(liesOnCanvas(controls.at(i)), qPrintable(TestSupport::rectText(after.at(i))));
        if (after.at(i) != before.at(i))
            ++changed;
    }
    const QString lost = lostSide(before, after);
    QVERIFY2(lost.isEmpty(), qPrintable(lost));
    // Within a control, each widget keeps its place as the control's box is scaled.
    for (int i = 0; i < controls.size(); ++i) {
        const QList<QRectF> parts = widgetRects(controls.at(i));
        QCOMPARE(parts.size(), partsBefore.at(i).size());
        const qreal xScale = after.at(i).width() / before.at(i).width();
        const qreal yScale = after.at(i).height() / before.at(i).height();
        for (int w = 0; w < parts.size(); ++w) {
            const QRectF &was = partsBefore.at(i).at(w);
            const QRectF expected(after.at(i).x() + (was.x() - before.at(i).x()) * xScale,
                                  after.at(i).y() + (was.y() - before.at(i).y()) * yScale, was.width() * xScale,
                                  was.height() * yScale);
            const QRectF &is = parts.at(w);
            QVERIFY2(qAbs(is.x() - expected.x()) < 0.01 && qAbs(is.y() - expected.y()) < 0.01
                         && qAbs(is.width() - expected.width()) < 0.01
                         && qAbs(is.height() - expected.height()) < 0.01,
                     qPrintable(TestSupport::rectText(is) + QStringLiteral(" for ") + TestSupport::rectText(expected)));
        }
    }
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith(QStringLiteral("%1 controls ").arg(changed)), qPrintable(messages.first()));
    QCOMPARE(BCommandProcessor::instance()->undoCount(), undoBefore + 1);

    editor.main()->action(ActionId::Undo)->trigger();
    QCOMPARE(editor.model()->controlAreaSize(), area);
    QCOMPARE(boundsOf(controls), before);
    editor.main()->action(ActionId::Redo)->trigger();
    QCOMPARE(editor.model()->controlAreaSize(), smaller);
    QCOMPARE(boundsOf(controls), after);
}

// A fader dropped on free space at the right, then turned on its page: it
// lies wholly on the canvas, its page shows where it went, and one Undo
// gives back the upright fader in its place.
void TestReachableControls::turnedFaderStaysOnTheCanvas()
{
    EditorFixture &editor = *m_pEditor;
    QVERIFY(editor.setCanvas(QStringLiteral("10"), QStringLiteral("Portrait"), false));
    const QSizeF area = editor.model()->controlAreaSize();
    const QPointer<CControl> pFader =
        editor.dropFromDesign(QStringLiteral("Lobby Gain/Level"), qRound(area.width()) - 96, 40);
    QVERIFY(pFader);
    const QRectF before = pFader->bounds();
    QVERIFY2(liesOnCanvas(pFader) && before.height() > before.width(), qPrintable(TestSupport::rectText(before)));
    editor.click(editor.controlPoint(pFader, 0.5, 0.5));
    QVERIFY(editor.showPropertiesTab());
    QTRY_VERIFY(editor.page());
    auto *pHorizontal = editor.page()->findChild<QAbstractButton *>(QStringLiteral("m_pHorizontalRadioButton"));
    QVERIFY(pHorizontal);
    const int undoBefore = BCommandProcessor::instance()->undoCount();

    QTest::mouseClick(pHorizontal, Qt::LeftButton);
    QTRY_VERIFY(pFader->isHorizontal());
    const QRectF after = pFader->bounds();
    QVERIFY2(after.width() > after.height(), qPrintable(TestSupport::rectText(after)));
    QVERIFY2(liesOnCanvas(pFader), qPrintable(TestSupport::rectText(after)));
    QCOMPARE(BCommandProcessor::instance()->undoCount(), undoBefore + 1);
    QTRY_COMPARE(shownField("m_pXPosEdit"), inForce(WidgetPropertyId::XPos));

    editor.main()->action(ActionId::Undo)->trigger();
    QCOMPARE(pFader->bounds(), before);
    QVERIFY(!pFader->isHorizontal());
    editor.main()->action(ActionId::Redo)->trigger();
    QCOMPARE(pFader->bounds(), after);
    QVERIFY(pFader->isHorizontal());
}

void TestReachableControls::droppedControlLiesOnTheCanvas_data()
{
    QTest::addColumn<QString>("item");  // dragged from the project tree
    QTest::addColumn<QPointF>("at");    // where, in fractions of the canvas
    QTest::addColumn<bool>("larger");   // larger than the canvas at its own size
    QTest::newRow("fader on free space") << "Lobby Gain/Level" << QPointF(0.3, 0.0) << true;
    QTest::newRow("fader near the bottom right") << "Lobby Gain/Level" << QPointF(0.95, 0.95) << true;
    QTest::newRow("label near the bottom right") << "Label" << QPointF(0.97, 0.97) << false;
    QTest::newRow("mute near the bottom") << "Lobby Gain/Mute" << QPointF(0.5, 0.95) << false;
}

// A control dragged from the project tree onto a landscape canvas too low
// for it lies wholly on the canvas: moved the least, made smaller only when
// it is larger than the canvas, never below its minimum size. Its page shows
// the size in force, and one Undo takes the drop back.
void TestReachableControls::droppedControlLiesOnTheCanvas()
{
    QFETCH(QString, item);
    QFETCH(QPointF, at);
    QFETCH(bool, larger);
    EditorFixture &editor = *m_pEditor;
    QVERIFY(editor.setCanvas(QStringLiteral("7.5"), QStringLiteral("Landscape")));
    QVERIFY(editor.importDesign());
    const QSizeF area = editor.model()->controlAreaSize();
    CComposite *pPanel = editor.panel();
    // The same item at the top left, where a control that fits stays as it comes.
    QVERIFY(editor.dragToCanvas(item, areaPoint(0.0, 0.0)));
    const QPointer<CControl> pFirst = pPanel->children().last();
    QVERIFY(pFirst);
    const QSizeF ownSize = pFirst->bounds().size();
    QVERIFY2(liesOnCanvas(pFirst), qPrintable(TestSupport::rectText(pFirst->bounds())));
    const int count = pPanel->childCount();
    const int undoBefore = BCommandProcessor::instance()->undoCount();

    QVERIFY2(editor.dragToCanvas(item, areaPoint(at.x(), at.y())), "the drop was refused");

    QCOMPARE(pPanel->childCount(), count + 1);
    const QPointer<CControl> pControl = pPanel->children().last();
    QVERIFY(pControl && pControl != pFirst);
    const QRectF placed = pControl->bounds();
    QVERIFY2(liesOnCanvas(pControl),
             qPrintable(TestSupport::rectText(placed) + QStringLiteral(" on ")
                        + TestSupport::rectText(QRectF(QPointF(), area))));
    QVERIFY(placed.width() >= pControl->minWidth() - 0.01 && placed.height() >= pControl->minHeight() - 0.01);
    if (larger) {
        QVERIFY2(qAbs(placed.height() - area.height()) < 1.0 || qAbs(placed.width() - area.width()) < 1.0,
                 qPrintable(TestSupport::rectText(placed)));
    } else {
        QCOMPARE(placed.size(), ownSize);
        // Moved in the least: it meets the edge it would have hung past.
        const bool pastRight = at.x() * area.width() + ownSize.width() > area.width();
        const bool pastBottom = at.y() * area.height() + ownSize.height() > area.height();
        QVERIFY(pastRight || pastBottom);
        if (pastRight)
            QVERIFY2(qAbs(placed.right() - area.width()) < 0.01, qPrintable(TestSupport::rectText(placed)));
        if (pastBottom)
            QVERIFY2(qAbs(placed.bottom() - area.height()) < 0.01, qPrintable(TestSupport::rectText(placed)));
    }
    QCOMPARE(editor.model()->selectTool()->selection(), QList<CControl *>({pControl.data()}));
    QVERIFY(editor.showPropertiesTab());
    QTRY_VERIFY(editor.page());
    QTRY_COMPARE(shownField("m_pHeightEdit"), inForce(WidgetPropertyId::Height));
    QCOMPARE(BCommandProcessor::instance()->undoCount(), undoBefore + 1);

    editor.main()->action(ActionId::Undo)->trigger();
    QCOMPARE(pPanel->childCount(), count);
    QVERIFY(!pPanel->children().contains(pControl.data()));
    QCOMPARE(pFirst->bounds().size(), ownSize);
    editor.main()->action(ActionId::Redo)->trigger();
    QVERIFY(pControl);
    QCOMPARE(pControl->bounds(), placed);
}

// A fader copied on a tall canvas and pasted on a low one lies wholly on it,
// and one Undo takes the paste back.
void TestReachableControls::pastedControlLiesOnTheCanvas()
{
    EditorFixture &editor = *m_pEditor;
    QVERIFY(editor.setCanvas(QStringLiteral("10"), QStringLiteral("Portrait"), false));
    QVERIFY(editor.importDesign());
    QVERIFY(editor.dragToCanvas(QStringLiteral("Lobby Gain/Level"), areaPoint(0.5, 0.5)));
    CComposite *pPanel = editor.panel();
    const QPointer<CControl> pFader = pPanel->children().last();
    QVERIFY(pFader);
    const QRectF copied = pFader->bounds();
    QCOMPARE(editor.model()->selectTool()->selection(), QList<CControl *>({pFader.data()}));
    editor.main()->action(ActionId::Copy)->trigger();
    QVERIFY(editor.setCanvas(QStringLiteral("7.5"), QStringLiteral("Landscape"), false));
    const QSizeF area = editor.model()->controlAreaSize();
    QVERIFY2(copied.bottom() > area.height(), qPrintable(TestSupport::rectText(copied)));
    const int count = pPanel->childCount();
    const int undoBefore = BCommandProcessor::instance()->undoCount();

    editor.main()->action(ActionId::Paste)->trigger();

    QCOMPARE(pPanel->childCount(), count + 1);
    const QPointer<CControl> pPasted = pPanel->children().last();
    QVERIFY(pPasted && pPasted != pFader);
    QVERIFY2(liesOnCanvas(pPasted), qPrintable(TestSupport::rectText(pPasted->bounds()) + QStringLiteral(" on ")
                                               + TestSupport::rectText(QRectF(QPointF(), area))));
    QCOMPARE(BCommandProcessor::instance()->undoCount(), undoBefore + 1);
    editor.main()->action(ActionId::Undo)->trigger();
    QCOMPARE(pPanel->childCount(), count);
}

void TestReachableControls::typedSizeIsKeptAndAlignmentKeepsInReach_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QPointF>("labelAt"); // in fractions of the canvas
    QTest::newRow("bottom") << "Align &Bottom" << QPointF(0.6, 0.1);
    QTest::newRow("right") << "Align &Right" << QPointF(0.05, 0.9);
}

// A fader dropped on a low landscape canvas is made to fit it; a Height
// typed on its page is the user's own, though it hangs below the canvas. A
// label aligned to that fader's far edge would lie wholly outside: it is
// kept in reach, and the fader keeps the height typed.
void TestReachableControls::typedSizeIsKeptAndAlignmentKeepsInReach()
{
    QFETCH(QString, entry);
    QFETCH(QPointF, labelAt);
    EditorFixture &editor = *m_pEditor;
    QVERIFY(editor.setCanvas(QStringLiteral("7.5"), QStringLiteral("Landscape"), false));
    QVERIFY(editor.importDesign());
    const QSizeF area = editor.model()->controlAreaSize();
    QVERIFY(editor.dragToCanvas(QStringLiteral("Lobby Gain/Level"), areaPoint(0.3, 0.0)));
    const QPointer<CControl> pFader = editor.panel()->children().last();
    QVERIFY(pFader);
    QVERIFY2(liesOnCanvas(pFader) && pFader->bounds().height() < 360.0,
             qPrintable(TestSupport::rectText(pFader->bounds())));
    QVERIFY(editor.showPropertiesTab());
    QTRY_VERIFY(editor.page());
    const bool tall = entry == QLatin1String("Align &Bottom");
    const char *field = tall ? "m_pHeightEdit" : "m_pWidthEdit";
    const qreal typed = tall ? area.height() + 54 : area.width() - pFader->bounds().x() + 60;
    QVERIFY(editor.typeInto(field, QString::number(qRound(typed))));
    const QRectF hanging = pFader->bounds();
    QCOMPARE(tall ? hanging.height() : hanging.width(), qreal(qRound(typed)));
    QVERIFY2(!liesOnCanvas(pFader), qPrintable(TestSupport::rectText(hanging)));

    const QPointer<CControl> pLabel =
        editor.drop(QStringLiteral("Label"), qRound(labelAt.x() * area.width()), qRound(labelAt.y() * area.height()));
    QVERIFY(pLabel);
    editor.resize(pLabel, QSizeF(40, 20));
    editor.click(editor.controlPoint(pFader, 0.5, 0.2));
    QTest::mouseClick(editor.view(), Qt::LeftButton, Qt::ShiftModifier, editor.controlPoint(pLabel, 0.5, 0.5));
    QCOMPARE(editor.model()->selectTool()->selection().size(), 2);
    QTest::mouseMove(editor.view(), editor.controlPoint(pLabel, 0.5, 0.5));
    QVERIFY(triggerMenuEntry(entry));

    const QRectF label = pLabel->bounds();
    QVERIFY2(isReachable(pLabel) && label.intersects(QRectF(QPointF(), area)),
             qPrintable(TestSupport::rectText(label) + QStringLiteral(" on ")
                        + TestSupport::rectText(QRectF(QPointF(), area))));
    QCOMPARE(pFader->bounds(), hanging);
}

QStringList TestReachableControls::canvasMessages(const QString &inches, const QString &orientation)
{
    bool set = false;
    const QStringList messages = toldDuring([&] { set = m_pEditor->setCanvas(inches, orientation); });
    return set ? messages : QStringList{QStringLiteral("the canvas was not set")};
}

// A combination control and an active combination dragged from the design
// among a dozen other controls on a tall canvas, then the canvas made a
// low one twice: they span the panel, yet their place down it and their
// height move with the arrangement, they are counted in the message, and
// one Undo takes them back with the rest. Saved, the project opens again
// as it was, with nothing to repair.
void TestReachableControls::roomCombinationsMoveWithTheArrangement()
{
    EditorFixture &editor = *m_pEditor;
    QVERIFY(editor.setCanvas(QStringLiteral("10"), QStringLiteral("Portrait")));
    QVERIFY(editor.importDesign());
    const struct
    {
        const char *item;
        QPointF at; // fractions of the canvas
    } placed[] = {{"Label", {0.05, 0.02}},
                  {"Label", {0.55, 0.02}},
                  {"Frame", {0.05, 0.10}},
                  {"Lobby Gain/Level", {0.55, 0.10}},
                  {"Lobby Gain/Mute", {0.75, 0.10}},
                  {"Label", {0.05, 0.35}},
                  {"Ballroom/Combination Control", {0.05, 0.48}},
                  {"Frame", {0.05, 0.58}},
                  {"Label", {0.55, 0.58}},
                  {"Lobby Gain/Mute", {0.55, 0.66}},
                  {"Label", {0.05, 0.74}},
                  {"Label", {0.55, 0.78}},
                  {"Ballroom/Active Combination", {0.05, 0.88}},
                  {"Label", {0.55, 0.95}}};
    QList<QPointer<CControl>> controls;
    QList<QPointer<CControl>> spanning;
    for (const auto &place : placed) {
        const int before = editor.panel()->childCount();
        QVERIFY2(editor.dragToCanvas(QLatin1String(place.item), areaPoint(place.at.x(), place.at.y())), place.item);
        QCOMPARE(editor.panel()->childCount(), before + 1);
        controls << editor.panel()->children().last();
        if (controls.last()->spansPanel())
            spanning << controls.last();
    }
    QCOMPARE(spanning.size(), 2);
    const QSizeF tall = editor.model()->controlAreaSize();
    for (const CControl *pControl : std::as_const(controls))
        QVERIFY2(liesOnCanvas(pControl), qPrintable(pControl->name() + TestSupport::rectText(pControl->bounds())));
    const QList<QRectF> before = boundsOf(controls);
    const int undoBefore = BCommandProcessor::instance()->undoCount();

    QStringList messages = canvasMessages(QStringLiteral("7.5"), QStringLiteral("Landscape"));

    const QSizeF low = editor.model()->controlAreaSize();
    // Both stood below where the new canvas ends.
    QVERIFY2(before.at(controls.indexOf(spanning.first())).top() > low.height(),
             qPrintable(TestSupport::rectText(QRectF(QPointF(), low))));
    const QList<QRectF> after = boundsOf(controls);
    for (const CControl *pControl : std::as_const(controls))
        QVERIFY2(liesOnCanvas(pControl), qPrintable(pControl->name() + TestSupport::rectText(pControl->bounds())));
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith(QStringLiteral("%1 controls ").arg(controls.size())),
             qPrintable(messages.first()));
    // Still in their places down the panel among the rest, no taller than
    // they were and no lower than they may be.
    for (const CControl *pSpanning : std::as_const(spanning)) {
        const int i = int(controls.indexOf(pSpanning));
        const QString rects = TestSupport::rectText(after.at(i - 1)) + QLatin1Char(' ') + TestSupport::rectText(after.at(i))
                              + QLatin1Char(' ') + TestSupport::rectText(after.at(i + 1));
        QVERIFY2(after.at(i - 1).bottom() <= after.at(i).top() + 0.01, qPrintable(rects));
        QVERIFY2(after.at(i).top() <= after.at(i + 1).top() + 0.01, qPrintable(rects));
        QVERIFY2(after.at(i).height() <= before.at(i).height() && after.at(i).height() >= CControl::DefaultMinimumSize,
                 qPrintable(rects));
    }
    QCOMPARE(BCommandProcessor::instance()->undoCount(), undoBefore + 1);

    editor.main()->action(ActionId::Undo)->trigger();
    QCOMPARE(editor.model()->controlAreaSize(), tall);
    QCOMPARE(boundsOf(controls), before);
    editor.main()->action(ActionId::Redo)->trigger();
    QCOMPARE(editor.model()->controlAreaSize(), low);
    QCOMPARE(boundsOf(controls), after);

    // Smaller again: the room-combination controls go along once more.
    messages = canvasMessages(QStringLiteral("5"), QStringLiteral("Landscape"));
    QVERIFY2(editor.model()->controlAreaSize().height() < low.height(),
             qPrintable(TestSupport::rectText(QRectF(QPointF(), editor.model()->controlAreaSize()))));
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith(QStringLiteral("%1 controls ").arg(controls.size())),
             qPrintable(messages.first()));
    const QList<QRectF> saved = boundsOf(controls);
    for (const CControl *pControl : std::as_const(controls))
        QVERIFY2(liesOnCanvas(pControl), qPrintable(pControl->name() + TestSupport::rectText(pControl->bounds())));

    // File › Save As, File › Open: written on the canvas, opened with no box.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("combined.cpz"));
    editor.saveProjectAs(path);
    QCOMPARE(editor.model()->projectPath(), path);
    messages = toldDuring([&] { editor.openProject(path); }, int(QMessageBox::No));
    QCOMPARE(editor.model()->projectPath(), path);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
    QVERIFY(!editor.model()->isModified());
    QList<QRectF> opened;
    for (const CControl *pControl : editor.panel()->children())
        opened << pControl->bounds();
    QCOMPARE(opened, saved);
}

void TestReachableControls::droppedControlLandsOnTheGrid_data()
{
    QTest::addColumn<QString>("item"); // dragged from the project tree
    QTest::addColumn<QPointF>("at");   // on the area controls are placed in
    QTest::newRow("setup button") << "Setup Button" << QPointF(100, 141);
    QTest::newRow("label") << "Label" << QPointF(57, 213);
    QTest::newRow("fader") << "Lobby Gain/Level" << QPointF(163, 29);
}

// A control dragged from the project tree onto a canvas whose scale is no
// whole number lands on the grid at whole units: where its page says it
// stands, and what the saved file holds.
void TestReachableControls::droppedControlLandsOnTheGrid()
{
    QFETCH(QString, item);
    QFETCH(QPointF, at);
    EditorFixture &editor = *m_pEditor;
    QVERIFY(editor.importDesign());
    const float scale = editor.model()->viewScale();
    QVERIFY2(scale != std::floor(scale), qPrintable(QString::number(scale)));
    const QQuickItem *pArea = editor.model()->qmlRootItem();

    QVERIFY(editor.dragToCanvas(item, pArea->mapToScene(at).toPoint()));

    const QPointer<CControl> pControl = editor.panel()->children().last();
    QVERIFY(pControl);
    const QPointF placed = pControl->bounds().topLeft();
    QVERIFY2(placed.x() == std::round(placed.x()) && placed.y() == std::round(placed.y()),
             qPrintable(TestSupport::rectText(pControl->bounds())));
    // On the grid the drop snaps to, a step from the point at most.
    const qreal grid = 5.0 * scale;
    QVERIFY2(qAbs(placed.x() - at.x()) < grid + 0.5 && qAbs(placed.y() - at.y()) < grid + 0.5,
             qPrintable(TestSupport::rectText(pControl->bounds())));
    QVERIFY(editor.showPropertiesTab());
    QTRY_VERIFY(editor.page());
    QCOMPARE(shownField("m_pXPosEdit"), inForce(WidgetPropertyId::XPos));
    QCOMPARE(shownField("m_pYPosEdit"), inForce(WidgetPropertyId::YPos));
}

VVB_TEST_MAIN(TestReachableControls)

#include "tst_reachablecontrols.moc"
