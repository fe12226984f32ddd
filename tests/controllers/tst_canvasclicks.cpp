#include "commands/BToolSelectCommand.h"
#include "controllers/ActionId.h"
#include "controllers/KMainController.h"
#include "dialogs/DChooser.h"
#include "dialogs/DModalDialog.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/DesignFixture.h"
#include "support/DialogDriver.h"
#include "support/EditorFixture.h"
#include "support/RowEditor.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "views/VModeManager.h"
#include "widgets/MQmlInterface.h"
#include "widgets/WWidget.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The shared design with the level range the design tool writes on its gain
// block, so that its level can be placed as level buttons.
DesignFixture clickDesign()
{
    DesignFixture design;
    const int gain = design.indexOf("Lobby Gain");
    if (gain >= 0)
        design.nodes[gain].replace("\t</Node>", "\t\t<Property name=\"level\" max=\"12\" min=\"-60\"/>\r\n\t</Node>");
    return design;
}

QString boundsText(const CControl *pControl)
{
    const QRectF r = pControl ? pControl->bounds() : QRectF();
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

// What a click or a key on the editor's canvas reaches: controls placed from
// an imported design and the tool box, worked with the mouse and keyboard on
// the canvas window in edit mode.
class TestCanvasClicks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void aNewControlLiesAboveEarlierOnes_data();
    void aNewControlLiesAboveEarlierOnes();
    void aPastedControlLiesAboveEarlierOnes();
    void popupsLieAboveEveryControl();
    void clickOnAnEmptySpotClearsTheSelection_data();
    void clickOnAnEmptySpotClearsTheSelection();
    void escapeClosesCanvasMenus_data();
    void escapeClosesCanvasMenus();
    void topRowKeepsItsMenuInside_data();
    void topRowKeepsItsMenuInside();

private:
    // A design control for "Node/Item" texts, else a graphic of the tool box.
    CControl *place(const QString &text, int x, int y);
    QList<CControl *> clickAt(const QPoint &point, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    QList<CControl *> selection() const;
    QQuickItem *item(const QString &name) const;
    QPoint centreOf(const QQuickItem *pItem) const;
    bool triggerAction(int id);

    // Building the editor is most of a short row's time: the rows share one,
    // started afresh for each.
    RowEditor m_rows{{QStringLiteral("aNewControlLiesAboveEarlierOnes"),
                      QStringLiteral("aPastedControlLiesAboveEarlierOnes"),
                      QStringLiteral("popupsLieAboveEveryControl"),
                      QStringLiteral("clickOnAnEmptySpotClearsTheSelection"), QStringLiteral("escapeClosesCanvasMenus"),
                      QStringLiteral("topRowKeepsItsMenuInside")}};
    EditorFixture *m_pEditor = nullptr;
    QTemporaryDir m_dir;
};

void TestCanvasClicks::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

void TestCanvasClicks::init()
{
    m_rows.init();
    m_pEditor = &m_rows.fresh();
    QVERIFY(m_pEditor->isReady());
}

void TestCanvasClicks::cleanup()
{
    m_pEditor = nullptr;
}

CControl *TestCanvasClicks::place(const QString &text, int x, int y)
{
    if (text.contains(QLatin1Char('/')))
        return m_pEditor->dropFromDesign(text, x, y, clickDesign());
    return m_pEditor->drop(text, x, y);
}

QList<CControl *> TestCanvasClicks::clickAt(const QPoint &point, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(m_pEditor->view(), Qt::LeftButton, modifiers, point);
    return selection();
}

QList<CControl *> TestCanvasClicks::selection() const
{
    return m_pEditor->model()->selectTool()->selection();
}

QQuickItem *TestCanvasClicks::item(const QString &name) const
{
    return TestSupport::findItem(m_pEditor->view()->rootObject(), name);
}

QPoint TestCanvasClicks::centreOf(const QQuickItem *pItem) const
{
    return pItem->mapToScene(QPointF(pItem->width() / 2, pItem->height() / 2)).toPoint();
}

bool TestCanvasClicks::triggerAction(int id)
{
    QAction *pAction = m_pEditor->main()->action(id);
    if (!pAction || !pAction->isEnabled())
        return false;
    pAction->trigger();
    return true;
}

void TestCanvasClicks::aNewControlLiesAboveEarlierOnes_data()
{
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<QString>("later");
    QTest::addColumn<QString>("level"); // the Level menu's choice first
    QTest::newRow("mute inside a region") << "Region" << "Lobby Gain/Mute" << "";
    QTest::newRow("level buttons inside a region") << "Region" << "Lobby Gain/Level" << "&Button";
    QTest::newRow("frame over an active-combination display") << "Ballroom/Active Combination" << "Frame" << "";
    QTest::newRow("frame over a fader") << "Lobby Gain/Level" << "Frame" << "";
    QTest::newRow("region over a mute") << "Lobby Gain/Mute" << "Region" << "";
}

// Whatever z their kinds store, the control dropped last is drawn on top
// and takes the click where both lie; the saved project opens drawing the same.
void TestCanvasClicks::aNewControlLiesAboveEarlierOnes()
{
    QFETCH(QString, earlier);
    QFETCH(QString, later);
    QFETCH(QString, level);
    for (QAction *pAction : m_pEditor->main()->findChildren<QAction *>()) {
        if (!level.isEmpty() && pAction->text() == level)
            pAction->trigger();
    }
    QPointer<CControl> pEarlier = place(earlier, 20, 20);
    QVERIFY(pEarlier);
    QPointer<CControl> pLater = place(later, 40, 40);
    QVERIFY(pLater);
    const QRectF both = pEarlier->bounds().intersected(pLater->bounds());
    QVERIFY2(both.width() > 10 && both.height() > 10, qPrintable(boundsText(pEarlier) + " / " + boundsText(pLater)));
    const QPointF spot = both.center();
    QCOMPARE(clickAt(m_pEditor->controlPoint(pLater, (spot.x() - pLater->bounds().x()) / pLater->bounds().width(),
                                             (spot.y() - pLater->bounds().y()) / pLater->bounds().height())),
             QList<CControl *>({pLater.data()}));

    const QString path = m_dir.filePath(QStringLiteral("layers.cpz"));
    QVERIFY(m_pEditor->model()->saveProject(path));
    DChooser::setResponder([&](const DChooser::Request &) { return path; });
    m_pEditor->main()->openVC();
    DChooser::setResponder({});
    QCOMPARE(m_pEditor->model()->projectPath(), path);
    if (!m_pEditor->model()->qmlInterface()->property("editModeEnable").toBool())
        QVERIFY(triggerAction(ActionId::EditMode));
    QCOMPARE(m_pEditor->panel()->childCount(), 2);
    pLater = m_pEditor->panel()->children().at(1);
    QTRY_VERIFY(m_pEditor->model()->qmlRootItem()->height() > 0);
    const QPointF again = m_pEditor->panel()->children().at(0)->bounds().intersected(pLater->bounds()).center();
    QCOMPARE(clickAt(m_pEditor->model()->qmlRootItem()->mapToScene(again).toPoint()),
             QList<CControl *>({pLater.data()}));
}

// A pasted copy joins the panel on top, above a region that covers the original.
void TestCanvasClicks::aPastedControlLiesAboveEarlierOnes()
{
    const QPointer<CControl> pFrame = place(QStringLiteral("Frame"), 60, 60);
    const QPointer<CControl> pRegion = place(QStringLiteral("Region"), 20, 20);
    QVERIFY(pFrame && pRegion);
    const QRectF both = pFrame->bounds().intersected(pRegion->bounds());
    QVERIFY(both.width() > 10 && both.height() > 10);
    const QPoint overlap = m_pEditor->model()->qmlRootItem()->mapToScene(both.center()).toPoint();
    QCOMPARE(clickAt(overlap), QList<CControl *>({pRegion.data()}));
    QCOMPARE(clickAt(m_pEditor->controlPoint(pFrame, 0.8, 0.8)), QList<CControl *>({pFrame.data()}));
    QVERIFY(triggerAction(ActionId::Copy));
    QVERIFY(triggerAction(ActionId::Paste));
    QCOMPARE(m_pEditor->panel()->childCount(), 3);
    CControl *pPasted = m_pEditor->panel()->children().last();
    QVERIFY(pPasted->bounds().contains(both.center()));
    QCOMPARE(clickAt(overlap), QList<CControl *>({pPasted}));
}

// Once shown, the header's menu takes the clicks beside its list, over
// controls of every kind; so does the setup menu of a setup button placed
// on the panel, below many faders placed after it, each drawn above the last.
void TestCanvasClicks::popupsLieAboveEveryControl()
{
    const QPointer<CControl> pRegion = place(QStringLiteral("Region"), 0, 0);
    const QPointer<CControl> pSetup = place(QStringLiteral("Setup Button"), 150, 0);
    QVERIFY(pRegion && pSetup);
    QPointer<CControl> pFader;
    for (int i = 0; i < 16; ++i) {
        pFader = place(QStringLiteral("Lobby Gain/Level"), 5 * i, 100);
        QVERIFY(pFader);
    }
    const QPoint onRegion = m_pEditor->controlPoint(pRegion, 0.3, 0.3);
    const QPoint onFader = m_pEditor->controlPoint(pFader, 0.5, 0.95);
    const auto besideTheList = [this](const QPoint &point) {
        QQuickItem *pMenu = item(QStringLiteral("popupMenu"));
        const QPointF local = pMenu ? pMenu->mapFromScene(QPointF(point)) : QPointF();
        const QQuickItem *pHit = pMenu ? pMenu->childAt(local.x(), local.y()) : nullptr;
        return pHit && pHit->objectName() == QLatin1String("outside");
    };

    QQuickItem *pTitle = item(QStringLiteral("sceneMenu"));
    QVERIFY(pTitle);
    const QList<CControl *> before = selection();
    for (const QPoint &point : {onRegion, onFader}) {
        QTest::mouseClick(m_pEditor->view(), Qt::LeftButton, Qt::NoModifier, centreOf(pTitle));
        QTRY_VERIFY(item(QStringLiteral("popupMenu")) && item(QStringLiteral("popupMenu"))->isVisible());
        QVERIFY(besideTheList(point));
        QTest::mouseClick(m_pEditor->view(), Qt::LeftButton, Qt::NoModifier, point);
        QCOMPARE(selection(), before);
        QTRY_VERIFY(!item(QStringLiteral("popupMenu")) || !item(QStringLiteral("popupMenu"))->isVisible());
    }

    // Out of edit mode the placed setup button opens its menu; a click on
    // the faders stacked after it closes the menu.
    const QPointer<QObject> pOverlay = pSetup->widgets().first()->selection();
    QVERIFY(pOverlay);
    QVERIFY(triggerAction(ActionId::EditMode));
    QVERIFY(!m_pEditor->model()->qmlInterface()->property("editModeEnable").toBool());
    QTRY_VERIFY(!pOverlay);
    QTest::mouseClick(m_pEditor->view(), Qt::LeftButton, Qt::NoModifier, m_pEditor->controlPoint(pSetup, 0.5, 0.5));
    QTRY_VERIFY(item(QStringLiteral("popupMenu")) && item(QStringLiteral("popupMenu"))->isVisible());
    const QPoint onFaderNow = m_pEditor->controlPoint(pFader, 0.5, 0.95);
    QVERIFY2(besideTheList(onFaderNow), qPrintable(boundsText(pFader)));
    QTest::mouseClick(m_pEditor->view(), Qt::LeftButton, Qt::NoModifier, onFaderNow);
    QTRY_VERIFY(!item(QStringLiteral("popupMenu")) || !item(QStringLiteral("popupMenu"))->isVisible());
}

void TestCanvasClicks::clickOnAnEmptySpotClearsTheSelection_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("clears");
    QTest::newRow("click") << int(Qt::NoModifier) << true;
    QTest::newRow("Shift+click") << int(Qt::ShiftModifier) << false;
}

// As the select tool's clear does; Shift+click only ever adds to the selection.
void TestCanvasClicks::clickOnAnEmptySpotClearsTheSelection()
{
    QFETCH(int, modifiers);
    QFETCH(bool, clears);
    const QPointer<CControl> pMute = place(QStringLiteral("Lobby Gain/Mute"), 20, 20);
    const QPointer<CControl> pFrame = place(QStringLiteral("Frame"), 20, 200);
    QVERIFY(pMute && pFrame);
    QCOMPARE(clickAt(m_pEditor->controlPoint(pMute, 0.5, 0.5)), QList<CControl *>({pMute.data()}));
    QCOMPARE(clickAt(m_pEditor->controlPoint(pFrame, 0.5, 0.5), Qt::ShiftModifier),
             QList<CControl *>({pMute.data(), pFrame.data()}));
    const QRectF area(QPointF(0, 0), m_pEditor->model()->qmlRootItem()->size());
    const QPointF empty(pMute->bounds().right() + 20, pMute->bounds().center().y());
    QVERIFY(area.contains(empty) && !pFrame->bounds().contains(empty));

    const QList<CControl *> after = clickAt(m_pEditor->model()->qmlRootItem()->mapToScene(empty).toPoint(),
                                            Qt::KeyboardModifiers(modifiers));

    QCOMPARE(after, clears ? QList<CControl *>() : QList<CControl *>({pMute.data(), pFrame.data()}));
    // A click on a control afterwards selects it, as before.
    QCOMPARE(clickAt(m_pEditor->controlPoint(pMute, 0.5, 0.5)).contains(pMute.data()), true);
}

void TestCanvasClicks::escapeClosesCanvasMenus_data()
{
    QTest::addColumn<QString>("opener"); // clicked on the canvas; empty: the entry is posted
    QTest::addColumn<QString>("entry");  // the menu entry whose box Escape closes; empty: the menu
    QTest::newRow("collections menu") << "sceneMenu" << "";
    QTest::newRow("setup menu") << "setupButton" << "";
    QTest::newRow("about box") << "setupButton" << "About Velmora Viviza...";
    QTest::newRow("project information") << "setupButton" << "Project Information...";
    QTest::newRow("network status") << "setupButton" << "Network Status...";
    // As a panel's command button posts it.
    QTest::newRow("ip address box") << "" << "IP Address";
}

// Escape closes a menu or box drawn on the canvas as its cancel does; the
// arrow keys nudge the selected control at once, and the canvas takes
// clicks again.
void TestCanvasClicks::escapeClosesCanvasMenus()
{
    QFETCH(QString, opener);
    QFETCH(QString, entry);
    const QPointer<CControl> pMute = place(QStringLiteral("Lobby Gain/Mute"), 20, 120);
    QVERIFY(pMute);
    QCOMPARE(clickAt(m_pEditor->controlPoint(pMute, 0.5, 0.5)), QList<CControl *>({pMute.data()}));
    const QRectF placed = pMute->bounds();
    QQuickView *pView = m_pEditor->view();
    VModeManager *pModes = VModeManager::instance();

    // A box waits in an event loop of its own: the user presses Escape from
    // there. Should Escape not close it, its cancel does, so that the test ends.
    bool shown = false;
    bool closedByEscape = false;
    QTimer user;
    connect(&user, &QTimer::timeout, &user, [&]() {
        auto *pBox = qobject_cast<QQuickItem *>(pModes->modalObject());
        if (!pBox || !pBox->isVisible() || pBox->objectName() == QLatin1String("popupMenu"))
            return;
        user.stop();
        shown = true;
        QTest::keyClick(pView, Qt::Key_Escape);
        closedByEscape = pModes->modalObject() == nullptr;
        if (!closedByEscape)
            pBox->setProperty("cancel", true);
    });
    if (!entry.isEmpty())
        user.start(10);
    if (!opener.isEmpty()) {
        QQuickItem *pOpener = item(opener);
        QVERIFY(pOpener && pOpener->isVisible());
        QTest::mouseClick(pView, Qt::LeftButton, Qt::NoModifier, centreOf(pOpener));
        QTRY_VERIFY(item(QStringLiteral("popupMenu")) && item(QStringLiteral("popupMenu"))->isVisible());
    }
    if (entry.isEmpty()) {
        QTest::keyClick(pView, Qt::Key_Escape);
        QTRY_VERIFY(!item(QStringLiteral("popupMenu")) || !item(QStringLiteral("popupMenu"))->isVisible());
    } else {
        if (opener.isEmpty()) {
            QVERIFY(m_pEditor->model()->qmlInterface()->postCommand(QStringLiteral("system"), entry));
        } else {
            QQuickItem *pMenu = item(QStringLiteral("popupMenu"));
            const qsizetype index = pMenu->property("model").toStringList().indexOf(entry);
            QVERIFY(index >= 0);
            QQuickItem *pEntry = TestSupport::findItem(pMenu, QStringLiteral("menuEntry%1").arg(index));
            QVERIFY(pEntry);
            QTRY_VERIFY(pEntry->y() > 0); // laid out with the next frame
            QTest::mouseClick(pView, Qt::LeftButton, Qt::NoModifier, centreOf(pEntry));
        }
        // The box's interface is built at its first showing: a while on a busy machine.
        QTRY_VERIFY_WITH_TIMEOUT(shown, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(pModes->modalObject(), nullptr, 10000);
        QVERIFY(closedByEscape);
    }

    QTest::keyClick(pView, Qt::Key_Left);
    QVERIFY2(pMute->bounds().x() < placed.x(), qPrintable(boundsText(pMute)));
    QCOMPARE(clickAt(m_pEditor->controlPoint(pMute, 0.5, 0.5)), QList<CControl *>({pMute.data()}));
}

void TestCanvasClicks::topRowKeepsItsMenuInside_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("orientation");
    QTest::addColumn<QString>("topRow");
    QTest::newRow("12\" portrait") << "iPad Pro (12 Inch)" << "Portrait" << "Standard Toolbar";
    QTest::newRow("12\" landscape") << "iPad Pro (12 Inch)" << "Landscape" << "Standard Toolbar";
    QTest::newRow("phone portrait") << "iPhone 8" << "Portrait" << "Standard Toolbar";
    QTest::newRow("12\" portrait, minimum row") << "iPad Pro (12 Inch)" << "Portrait" << "Minimum Toolbar";
}

// The collection menu's title and click area lie inside the top row on
// every canvas, so a click just inside a control below the row selects it.
void TestCanvasClicks::topRowKeepsItsMenuInside()
{
    QFETCH(QString, device);
    QFETCH(QString, orientation);
    QFETCH(QString, topRow);
    int shown = 0;
    {
        const ModalAnswer answer([&](DModalDialog *pDialog) {
            ++shown;
            auto *pDevices = pDialog->findChild<QComboBox *>(QStringLiteral("m_pDeviceBox"));
            auto *pOrient = pDialog->findChild<QComboBox *>(QStringLiteral("m_pOrientBox"));
            auto *pTop = pDialog->findChild<QComboBox *>(QStringLiteral("m_pTopSlotBox"));
            auto *pButtons = pDialog->findChild<QDialogButtonBox *>(QStringLiteral("m_pButtonBox"));
            if (!pDevices || !pOrient || !pTop || !pButtons || pDevices->findText(device) < 0
                || pOrient->findText(orientation) < 0 || pTop->findText(topRow) < 0)
                return int(QDialog::Rejected);
            pDevices->setCurrentIndex(pDevices->findText(device));
            pOrient->setCurrentIndex(pOrient->findText(orientation));
            pTop->setCurrentIndex(pTop->findText(topRow));
            QTest::mouseClick(pButtons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            return pDialog->result();
        });
        QVERIFY(triggerAction(ActionId::CanvasSetup));
    }
    QCOMPARE(shown, 1);
    QTRY_VERIFY(item(QStringLiteral("sceneMenu")) && item(QStringLiteral("sceneMenu"))->height() > 0);
    QQuickItem *pMenu = item(QStringLiteral("sceneMenu"));
    QQuickItem *pRow = pMenu->parentItem();
    while (pRow && pRow->parentItem() && pRow->parentItem()->objectName() != QLatin1String("topLoader"))
        pRow = pRow->parentItem();
    QVERIFY(pRow);
    const QRectF row = pRow->mapRectToScene(QRectF(0, 0, pRow->width(), pRow->height()));
    const QRectF menu = pMenu->mapRectToScene(QRectF(0, 0, pMenu->width(), pMenu->height()));
    QVERIFY2(row.adjusted(-0.5, -0.5, 0.5, 0.5).contains(menu),
             qPrintable(QStringLiteral("menu %1,%2 %3x%4 in row %5x%6")
                            .arg(menu.x()).arg(menu.y()).arg(menu.width()).arg(menu.height())
                            .arg(row.width()).arg(row.height())));
    for (QQuickItem *pChild : pMenu->childItems()) {
        const QRectF drawn = pChild->mapRectToScene(pChild->boundingRect());
        QVERIFY2(row.adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(drawn.x()).arg(drawn.y()).arg(drawn.width())
                                .arg(drawn.height())));
    }

    // A frame at the top of the control area, under the menu's title; then
    // something else is placed, and so selected.
    const QQuickItem *pArea = m_pEditor->model()->qmlRootItem();
    const QPointF under = pArea->mapFromScene(QPointF(menu.center().x(), row.bottom()));
    const QPointer<CControl> pFrame = place(QStringLiteral("Frame"), qMax(0, int(under.x()) - 40), 0);
    QVERIFY(pFrame);
    QVERIFY2(pFrame->bounds().top() < 1.0, qPrintable(boundsText(pFrame)));
    const QPointer<CControl> pMute = place(QStringLiteral("Lobby Gain/Mute"), 0, int(pArea->height()) - 80);
    QVERIFY(pMute);
    QCOMPARE(selection(), QList<CControl *>({pMute.data()}));
    const QPoint fiveIn = pArea->mapToScene(QPointF(under.x(), pFrame->bounds().top() + 5)).toPoint();
    QVERIFY(pFrame->bounds().contains(pArea->mapFromScene(QPointF(fiveIn))));

    QCOMPARE(clickAt(fiveIn), QList<CControl *>({pFrame.data()}));
    QVERIFY(!item(QStringLiteral("popupMenu")) || !item(QStringLiteral("popupMenu"))->isVisible());
}

VVB_TEST_MAIN(TestCanvasClicks)
#include "tst_canvasclicks.moc"
