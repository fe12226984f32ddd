#include "commands/BCommandProcessor.h"
#include "controllers/ActionId.h"
#include "controllers/KMainController.h"
#include "dialogs/DCanvasDialog.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/ArrangementChecks.h"
#include "support/ClippedTexts.h"
#include "support/DialogDriver.h"
#include "support/DrawnCaptions.h"
#include "support/EditorFixture.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "views/VGrid.h"
#include "widgets/WWidget.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickStyle>
#include <QSettings>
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
    void deviceBoxShowsEveryDeviceWhole_data();
    void deviceBoxShowsEveryDeviceWhole();

private:
    // The item of the design's tree dragged onto the canvas with its top
    // left at that point of the area controls are placed in.
    CControl *dragged(const QString &item, qreal x, qreal y);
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
    // Centring off: only the fit moves the controls.
    QVERIFY(editor.setCanvas(QStringLiteral("10"), QStringLiteral("Portrait"), false));
    QVERIFY(editor.importDesign());
    const QSizeF area = editor.model()->controlAreaSize();
    // A step and a half apart, so that a drop snapped to the grid still stands clear.
    const qreal gap = 1.5 * VGrid(editor.model()->viewScale()).size();
    // Rows of controls side by side, each row below all placed before it.
    const QList<QStringList> rows{
        {"Label", "Lobby Gain/Mute", "Mic Inputs/Mute"},
        {"Ballroom/Combination Control"},
        {"Lobby Gain/Level", "Mic Inputs/Mute", "Lobby Gain/Level", "Lobby Gain/Mute"},
        {"Ballroom/Active Combination"},
        {"Setup Button", "Lobby Gain/Mute", "Mic Inputs/Mute"},
        {"Label", "Label"}};
    for (const QStringList &row : rows) {
        const qreal top = lowest() + gap;
        qreal left = gap;
        for (const QString &item : row) {
            const CControl *pControl = dragged(item, left, top);
            QVERIFY2(pControl, qPrintable(item + QStringLiteral(" at %1, %2").arg(left).arg(top)));
            left = pControl->bounds().right() + gap;
        }
    }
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
