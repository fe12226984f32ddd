#include "commands/BCommandProcessor.h"
#include "controllers/ActionId.h"
#include "controllers/KMainController.h"
#include "dialogs/DCanvasDialog.h"
#include "dialogs/DMessageBox.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/ArrangementChecks.h"
#include "support/ClippedTexts.h"
#include "support/DialogDriver.h"
#include "support/DrawnCaptions.h"
#include "support/EditorFixture.h"
#include "support/KeyAnswer.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "views/MainWindow.h"
#include "views/VGrid.h"
#include "widgets/MQmlInterface.h"
#include "widgets/WWidget.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickWindow>
#include <QQuickStyle>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Tools › Canvas… on a panel that holds the room-combination controls
// among the rest, dragged from an imported design: they change with the
// panel as every other control does, and are told of; and the dialog shows
// each device whole.
class TestCanvasChange : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void combinationControlsStayClearOfTheirNeighbours_data();
    void combinationControlsStayClearOfTheirNeighbours();
    void narrowedCombinationControlsAreCounted();
    void fittedControlKeepsItsSizeUnderAHandle_data();
    void fittedControlKeepsItsSizeUnderAHandle();
    void undoGivesBackWhatEveryKindDraws();
    void untouchedDialogLeavesTheProjectAsItWas_data();
    void untouchedDialogLeavesTheProjectAsItWas();
    void deviceBoxShowsEveryDeviceWhole_data();
    void deviceBoxShowsEveryDeviceWhole();

private:
    // The item of the design's tree dragged onto the canvas with its top
    // left at that point of the area controls are placed in.
    CControl *dragged(const QString &item, qreal x, qreal y);
    // Rows of tree items dragged onto a 10" portrait canvas, each row
    // below all placed before it, a step and a half apart.
    bool placeRows(const QList<QStringList> &rows);
    // The lowest bottom of the controls placed so far.
    qreal lowest() const;
    // What the Active Combination draws that a user cannot read.
    QStringList unread(const CControl *pControl) const;

    std::unique_ptr<EditorFixture> m_pEditor;
    QList<QPointer<CControl>> m_placed;
};

void TestCanvasChange::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

void TestCanvasChange::init()
{
    m_pEditor = std::make_unique<EditorFixture>();
    QVERIFY(m_pEditor->isReady());
    m_placed.clear();
}

void TestCanvasChange::cleanup()
{
    m_pEditor.reset();
}

CControl *TestCanvasChange::dragged(const QString &item, qreal x, qreal y)
{
    const QQuickItem *pArea = m_pEditor->model()->qmlRootItem();
    const int before = m_pEditor->panel()->childCount();
    if (!pArea || !m_pEditor->dragToCanvas(item, pArea->mapToScene(QPointF(x, y)).toPoint())
        || m_pEditor->panel()->childCount() != before + 1)
        return nullptr;
    m_placed << m_pEditor->panel()->children().last();
    return m_placed.last();
}

bool TestCanvasChange::placeRows(const QList<QStringList> &rows)
{
    EditorFixture &editor = *m_pEditor;
    // Centring off: only the fit moves the controls.
    if (!editor.setCanvas(QStringLiteral("10"), QStringLiteral("Portrait"), false) || !editor.importDesign())
        return false;
    // A step and a half apart, so that a drop snapped to the grid still stands clear.
    const qreal gap = 1.5 * VGrid(editor.model()->viewScale()).size();
    for (const QStringList &row : rows) {
        const qreal top = lowest() + gap;
        qreal left = gap;
        for (const QString &item : row) {
            const CControl *pControl = dragged(item, left, top);
            if (!pControl) {
                qWarning("%s not placed at %g, %g", qPrintable(item), left, top);
                return false;
            }
            left = pControl->bounds().right() + gap;
        }
    }
    return true;
}

qreal TestCanvasChange::lowest() const
{
    qreal bottom = 0;
    for (const CControl *pControl : m_placed)
        bottom = qMax(bottom, pControl->bounds().bottom());
    return bottom;
}

QStringList TestCanvasChange::unread(const CControl *pControl) const
{
    for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
        if (pWidget)
            TestSupport::waitForFrame(qobject_cast<QQuickItem *>(pWidget->widget()));
    }
    return DrawnCaptions::unreadTexts(pControl, *m_pEditor);
}

void TestCanvasChange::combinationControlsStayClearOfTheirNeighbours_data()
{
    QTest::addColumn<QString>("inches");
    QTest::addColumn<QString>("side");
    QTest::newRow("7.5 in landscape") << "7.5" << "Landscape";
    QTest::newRow("6 in landscape") << "6" << "Landscape";
}

namespace {

// Rows of controls side by side, a row of its own for each room-combination control.
QList<QStringList> fourteenControls()
{
    return {{"Label", "Lobby Gain/Mute", "Mic Inputs/Mute"},
            {"Ballroom/Combination Control"},
            {"Lobby Gain/Level", "Mic Inputs/Mute", "Lobby Gain/Level", "Lobby Gain/Mute"},
            {"Ballroom/Active Combination"},
            {"Setup Button", "Lobby Gain/Mute", "Mic Inputs/Mute"},
            {"Label", "Label"}};
}

} // namespace

// Fourteen controls on a 10" portrait canvas, rows of them just below each
// room-combination control, then a smaller canvas: every control stays
// clear of those it stood clear of, the user is told of every control that
// changed, the Active Combination still draws its text readable, and one
// Undo gives back every place and size.
void TestCanvasChange::combinationControlsStayClearOfTheirNeighbours()
{
    QFETCH(QString, inches);
    QFETCH(QString, side);
    EditorFixture &editor = *m_pEditor;
    QVERIFY(placeRows(fourteenControls()));
    const QSizeF area = editor.model()->controlAreaSize();
    const int count = int(m_placed.size());
    QCOMPARE(count, 14);
    const CControl *pSelector = m_placed.at(3);
    const CControl *pActive = m_placed.at(8);
    QVERIFY(pSelector->spansPanel() && pActive->spansPanel());
    const QList<QRectF> before = ArrangementChecks::boundsOf(m_placed);
    const QList<Qt::Edges> clearBefore = ArrangementChecks::sidesClear(before);
    for (int i = 0; i < clearBefore.size(); ++i) {
        QVERIFY2(i / count == i % count || clearBefore.at(i) != Qt::Edges(),
                 qPrintable(TestSupport::rectText(before.at(i / count)) + QStringLiteral(" on ")
                            + TestSupport::rectText(before.at(i % count))));
    }
    for (const CControl *pControl : std::as_const(m_placed)) {
        const QRectF rect = pControl->bounds();
        QVERIFY2(rect.right() <= area.width() && rect.bottom() <= area.height(), qPrintable(TestSupport::rectText(rect)));
    }
    QVERIFY2(unread(pActive).isEmpty(), qPrintable(unread(pActive).join(QLatin1Char('\n'))));
    const QSize minimumBefore = pActive->minimumSize();
    const int undoBefore = BCommandProcessor::instance()->undoCount();

    bool set = false;
    const QStringList messages =
        ArrangementChecks::toldDuring([&] { set = editor.setCanvas(inches, side, false); });

    QVERIFY(set);
    const QSizeF smaller = editor.model()->controlAreaSize();
    const QList<QRectF> after = ArrangementChecks::boundsOf(m_placed);
    int changed = 0;
    for (int i = 0; i < after.size(); ++i) {
        const QRectF &rect = after.at(i);
        QVERIFY2(rect.left() > -0.01 && rect.top() > -0.01 && rect.right() < smaller.width() + 0.01
                     && rect.bottom() < smaller.height() + 0.01,
                 qPrintable(TestSupport::rectText(rect)));
        changed += rect != before.at(i) ? 1 : 0;
    }
    const QString lost = ArrangementChecks::lostSide(before, after);
    QVERIFY2(lost.isEmpty(), qPrintable(lost));
    // Lower with the rest, not only moved down the panel.
    QVERIFY2(after.at(3).height() < before.at(3).height() && after.at(8).height() < before.at(8).height(),
             qPrintable(TestSupport::rectText(after.at(3)) + QLatin1Char(' ') + TestSupport::rectText(after.at(8))));
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith(QStringLiteral("%1 controls were moved and made smaller").arg(changed)),
             qPrintable(messages.first()));
    const QStringList faults = unread(pActive);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QCOMPARE(BCommandProcessor::instance()->undoCount(), undoBefore + 1);

    editor.main()->action(ActionId::Undo)->trigger();
    QCOMPARE(ArrangementChecks::boundsOf(m_placed), before);
    QCOMPARE(pActive->minimumSize(), minimumBefore);
    editor.main()->action(ActionId::Redo)->trigger();
    QCOMPARE(ArrangementChecks::boundsOf(m_placed), after);
}

// Controls at the right of a wide canvas, which a narrower and taller one
// only moves to the left: the room-combination controls among them keep
// their place down the panel, yet the new canvas narrows them with their
// panel, and the message counts them as made smaller.
void TestCanvasChange::narrowedCombinationControlsAreCounted()
{
    EditorFixture &editor = *m_pEditor;
    QVERIFY(editor.setCanvas(QStringLiteral("7.5"), QStringLiteral("Landscape"), false));
    QVERIFY(editor.importDesign());
    const QSizeF area = editor.model()->controlAreaSize();
    const qreal gap = 2 * VGrid(editor.model()->viewScale()).size();
    const qreal x = area.width() * 0.6;
    QVERIFY(dragged(QStringLiteral("Label"), x, gap));
    QVERIFY(dragged(QStringLiteral("Ballroom/Combination Control"), x, lowest() + gap));
    QVERIFY(dragged(QStringLiteral("Lobby Gain/Mute"), x, lowest() + gap));
    QVERIFY(dragged(QStringLiteral("Ballroom/Active Combination"), x, lowest() + gap));
    QVERIFY(dragged(QStringLiteral("Label"), x, lowest() + gap));
    const QList<QRectF> before = ArrangementChecks::boundsOf(m_placed);

    bool set = false;
    const QStringList messages = ArrangementChecks::toldDuring(
        [&] { set = editor.setCanvas(QStringLiteral("6"), QStringLiteral("Portrait"), false); });

    QVERIFY(set);
    const QList<QRectF> after = ArrangementChecks::boundsOf(m_placed);
    // Only moved across: nothing was made lower or moved down.
    for (int i = 0; i < after.size(); ++i) {
        QVERIFY2(after.at(i) != before.at(i) && after.at(i).top() == before.at(i).top()
                     && after.at(i).height() == before.at(i).height(),
                 qPrintable(TestSupport::rectText(before.at(i)) + QStringLiteral(" to ")
                            + TestSupport::rectText(after.at(i))));
    }
    QVERIFY(after.at(1).width() < before.at(1).width() && after.at(3).width() < before.at(3).width());
    QCOMPARE(messages, QStringList{KMainController::canvasFittedText(5, 2)});
}

void TestCanvasChange::fittedControlKeepsItsSizeUnderAHandle_data()
{
    QTest::addColumn<bool>("reopened");
    QTest::newRow("after the fit") << false;
    QTest::newRow("after Save As and Open") << true;
}

// A smaller canvas makes the Active Combination lower than its kind's least
// height; a drag of its bottom handle one grid step down then lowers or
// raises it by that step, as it does any control, with the project as
// fitted or saved and opened again: it does not jump to its kind's height.
void TestCanvasChange::fittedControlKeepsItsSizeUnderAHandle()
{
    QFETCH(bool, reopened);
    EditorFixture &editor = *m_pEditor;
    QVERIFY(placeRows(fourteenControls()));
    QCOMPARE(m_placed.size(), 14);
    const int index = int(editor.panel()->children().indexOf(m_placed.at(8)));
    QVERIFY(editor.setCanvas(QStringLiteral("6"), QStringLiteral("Landscape"), false));
    const QTemporaryDir dir;
    if (reopened) {
        const QString path = dir.filePath(QStringLiteral("fitted.cpz"));
        QVERIFY(editor.saveProjectAs(path));
        QVERIFY(editor.openProject(path));
        if (!editor.model()->qmlInterface()->property("editModeEnable").toBool())
            editor.main()->action(ActionId::EditMode)->trigger();
    }
    CControl *pActive = editor.panel()->children().value(index);
    QVERIFY(pActive && pActive->spansPanel());
    const QRectF fitted = pActive->bounds();
    QVERIFY2(fitted.height() < pActive->minimumSize().height(), qPrintable(TestSupport::rectText(fitted)));
    const qreal step = VGrid(editor.model()->viewScale()).size();

    editor.click(editor.controlPoint(pActive, 0.5, 0.5));
    editor.drag(editor.controlPoint(pActive, 0.5, 1.0), QPoint(0, qRound(step)));

    const QRectF dragged = pActive->bounds();
    QVERIFY2(dragged.top() == fitted.top() && dragged.height() > fitted.height()
                 && dragged.height() <= fitted.height() + step + 0.01,
             qPrintable(TestSupport::rectText(fitted) + QStringLiteral(" to ") + TestSupport::rectText(dragged)));
}

namespace {

// Whether the knob of every fader has come where its value puts it: it
// glides there, and two frames alike may come before it has set off.
bool knobsInPlace(const QList<QPointer<CControl>> &controls)
{
    for (const CControl *pControl : controls) {
        for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
            auto *pFader = pWidget ? qobject_cast<QQuickItem *>(pWidget->widget()) : nullptr;
            const auto *pKnob = pFader ? pFader->findChild<QQuickItem *>(QStringLiteral("knob")) : nullptr;
            QVariant target;
            if (pKnob
                && (!QMetaObject::invokeMethod(pFader, "offsetOf", Q_RETURN_ARG(QVariant, target),
                                               Q_ARG(QVariant, pFader->property("value")))
                    || !qFuzzyCompare(pKnob->y() + 1.0, target.toReal() + 1.0)))
                return false;
        }
    }
    return true;
}

// Each control's part of the window once the drawing has settled: the knob
// of every fader where its value puts it, and two grabs a frame apart alike.
QList<QImage> drawnParts(QQuickWindow *pWindow, const QQuickItem *pArea, const QList<QPointer<CControl>> &controls)
{
    QImage window;
    QImage previous;
    QElapsedTimer waited;
    waited.start();
    do {
        previous = window;
        pWindow->requestUpdate();
        TestSupport::waitForFrame(pWindow);
        window = pWindow->grabWindow();
    } while ((window != previous || !knobsInPlace(controls)) && waited.elapsed() < 5000);
    const qreal ratio = window.devicePixelRatio();
    QList<QImage> parts;
    for (const CControl *pControl : controls) {
        const QRectF scene = pArea->mapRectToScene(pControl->bounds());
        parts << window.copy(QRectF(scene.topLeft() * ratio, scene.size() * ratio).toAlignedRect());
    }
    return parts;
}

// The text size each widget of the control asks of its caption, which a
// caption without text does not show in a grab.
QStringList askedTextSizes(const CControl *pControl)
{
    QStringList sizes;
    for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
        const QObject *pItem = pWidget ? pWidget->widget() : nullptr;
        if (pItem && pItem->property("textSize").isValid())
            sizes << pItem->property("textSize").toString();
    }
    return sizes;
}

} // namespace

// A control of each kind that draws text or an image, on a 10" portrait
// canvas; a 6" landscape one makes them smaller, and one Edit › Undo gives
// back what each draws, pixel for pixel, and the text size each asks for
// (shown only online where a list has no entry chosen yet).
void TestCanvasChange::undoGivesBackWhatEveryKindDraws()
{
    EditorFixture &editor = *m_pEditor;
    QVERIFY(placeRows({{"Label", "Lobby Gain/Mute", "Daily"},
                       {"Ballroom/Combination Control"},
                       {"Lobby Gain/Level", "Mic Inputs/Mute", "Evening", "Setup Button"},
                       {"Ballroom/Active Combination"},
                       {"Label", "Lobby Gain/Mute", "Source Pick/Selector"}}));
    const QQuickItem *pArea = editor.model()->qmlRootItem();
    QVERIFY(pArea);
    // Nothing selected: no handle drawn over a control.
    const QPoint empty = pArea->mapToScene(QPointF(pArea->width() - 10, pArea->height() - 10)).toPoint();
    editor.click(empty);
    const QList<QRectF> placed = ArrangementChecks::boundsOf(m_placed);
    const QList<QImage> before = drawnParts(editor.view(), pArea, m_placed);
    QList<QStringList> askedBefore;
    for (const CControl *pControl : std::as_const(m_placed))
        askedBefore << askedTextSizes(pControl);

    QVERIFY(editor.setCanvas(QStringLiteral("6"), QStringLiteral("Landscape"), false));
    QVERIFY(ArrangementChecks::boundsOf(m_placed) != placed);
    editor.main()->action(ActionId::Undo)->trigger();
    QCOMPARE(ArrangementChecks::boundsOf(m_placed), placed);
    editor.click(empty);

    const QList<QImage> after = drawnParts(editor.view(), pArea, m_placed);
    QStringList changed;
    for (int i = 0; i < m_placed.size(); ++i) {
        const QStringList asked = askedTextSizes(m_placed.at(i));
        if (after.at(i) != before.at(i) || asked != askedBefore.at(i))
            changed << m_placed.at(i)->type() + QLatin1Char(' ') + TestSupport::rectText(placed.at(i))
                           + QStringLiteral(" text ") + askedBefore.at(i).join(QLatin1Char(',')) + QStringLiteral(" to ")
                           + asked.join(QLatin1Char(','));
    }
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QStringLiteral("; "))));
}

void TestCanvasChange::untouchedDialogLeavesTheProjectAsItWas_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("modified");
    QTest::newRow("OK") << int(QDialogButtonBox::Ok) << false;
    // As it always was: a cancelled dialog marks the project changed.
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << true;
}

// A saved project, Tools › Canvas… and OK or Cancel with nothing touched:
// after OK the project is as saved and closing the editor asks nothing.
void TestCanvasChange::untouchedDialogLeavesTheProjectAsItWas()
{
    QFETCH(int, button);
    QFETCH(bool, modified);
    EditorFixture &editor = *m_pEditor;
    // Centring off: an OK would centre the label, a change of its own.
    QVERIFY(editor.setCanvas(QStringLiteral("7.5"), QStringLiteral("Landscape"), false));
    QVERIFY(dragged(QStringLiteral("Label"), 20, 20));
    const QTemporaryDir dir;
    QVERIFY(editor.saveProjectAs(dir.filePath(QStringLiteral("saved.cpz"))));
    QVERIFY(!editor.model()->isModified());
    const QRectF placed = m_placed.first()->bounds();
    int shown = 0;
    {
        const ModalAnswer answer([&](DModalDialog *pDialog) {
            ++shown;
            auto *pBox = pDialog->findChild<QDialogButtonBox *>(QStringLiteral("m_pButtonBox"));
            if (!pBox)
                return int(QDialog::Rejected);
            QTest::mouseClick(pBox->button(QDialogButtonBox::StandardButton(button)), Qt::LeftButton);
            return pDialog->result();
        });
        editor.main()->action(ActionId::CanvasSetup)->trigger();
    }
    QCOMPARE(shown, 1);
    QCOMPARE(m_placed.first()->bounds(), placed);
    QCOMPARE(editor.model()->isModified(), modified);

    QStringList asked;
    DMessageBox::setBoxResponder([&asked](QMessageBox *pBox) {
        asked << pBox->text();
        // Escape keeps the project open, whatever the box.
        if (KeyAnswer::type(pBox, Qt::Key_Escape).leftOpen)
            pBox->reject();
    });
    // Closing the window asks what File › Exit asks; Exit itself would end
    // every later event loop of this program.
    editor.main()->mainWindow()->close();
    DMessageBox::setBoxResponder({});
    const QStringList question{QStringLiteral("There are unsaved changes. Would you like to save?")};
    QCOMPARE(asked, modified ? question : QStringList());
}

void TestCanvasChange::deviceBoxShowsEveryDeviceWhole_data()
{
    QTest::addColumn<QString>("custom"); // the user's own devices, as stored
    QTest::newRow("the listed devices") << "";
    QTest::newRow("a custom device with a longer name")
        << "Conference Room Wall Tablet (12.9 Inch)\t12.9\t1.333\t4:3";
}

// Tools › Canvas…: the device box is as wide as its longest entry in the
// font in use, and nothing beside it is covered or cut off by the window.
void TestCanvasChange::deviceBoxShowsEveryDeviceWhole()
{
    QFETCH(QString, custom);
    if (!custom.isEmpty())
        TestSupport::appSettings()->setValue(QLatin1String(DCanvasDialog::CustomDevicesKey), custom);
    QStringList faults;
    int shown = 0;
    {
        const ModalAnswer answer([&](DModalDialog *pDialog) {
            ++shown;
            const auto *pDevices = pDialog->findChild<QComboBox *>(QStringLiteral("m_pDeviceBox"));
            if (!pDevices)
                return int(QDialog::Rejected);
            faults << cutOffWidgets(pDialog);
            for (const QString &clipped : clippedTexts(pDialog)) {
                if (clipped.startsWith(pDevices->objectName()))
                    faults << clipped;
            }
            for (const char *name : {"m_pButtonBox", "groupBox", "m_pCustomizeDeviceListButton"}) {
                const auto *pBeside = pDialog->findChild<QWidget *>(QLatin1String(name));
                if (pBeside && pBeside->geometry().intersects(pDevices->geometry()))
                    faults << QStringLiteral("the device box covers ") + QLatin1String(name);
            }
            return int(QDialog::Rejected);
        });
        m_pEditor->main()->action(ActionId::CanvasSetup)->trigger();
    }
    QCOMPARE(shown, 1);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

VVB_TEST_MAIN(TestCanvasChange)
#include "tst_canvaschange.moc"
