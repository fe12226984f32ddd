/*
 * Drives three widgets bound to a room-combining group online against a fake processor: the room
 * selector, the active-combination strip and the combination selector. init makes a fresh
 * PolygonCanvas and routes message boxes into m_boxes, and cleanup drops both. Most tests build a
 * RoomDesign, which puts six rooms of group 1 into the processor's registry and creates the group
 * and room nodes, then place a control from a node template by name and look up its widget. State
 * is changed by emitting node signals, clicking at window points or setting the connection
 * indicator. QTRY then waits for the queued updates.
 */
#include "support/PolygonCanvas.h"

#include "../hardware/RCFixture.h"
#include "dialogs/DMessageBox.h"
#include "hardware/HChassis.h"
#include "hardware/HNodeFactory.h"
#include "hardware/HRCGroup.h"
#include "hardware/HRCGroupInfo.h"
#include "hardware/HRCRoom.h"
#include "hardware/HRoot.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/TextAnswer.h"
#include "widgets/WActiveCombo.h"
#include "widgets/WComboSelection.h"
#include "widgets/WRoomSelection.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include "support/TestMain.h"

namespace {

// Used as the registry group number and as the group node's id text and index.
constexpr int Group = 1;
constexpr int Rooms = 6; // three combinations

// A processor answered by a fake, whose registry holds one group of six
// rooms ("Blk-Room 1" ...) with their room nodes under the group's node.
struct RoomDesign
{
    // Order matters here. The registry rooms are added first, and only then is the group node
    // labelled, added to the processor and asked to create its room nodes through an HNodeFactory.
    // room() finds those nodes under the group by number text.
    explicit RoomDesign(PolygonCanvas &canvas)
        : c(canvas)
    {
        processor = c.online().processor(QStringLiteral("P1"));
        RCFixture::addRooms(*processor->registry(), Group, 1, Rooms);
        group = new HRCGroup;
        group->setIdText(QString::number(Group));
        group->setIndex(Group);
        group->setLabel(QStringLiteral("Wing"));
        processor->addNode(group);
        HNodeFactory factory;
        group->createRooms(&factory, false);
    }

    // Null when the group has no room with that number text, or when the node found is no HRCRoom.
    HRCRoom *room(int number) const { return qobject_cast<HRCRoom *>(group->findRoomNode(QString::number(number))); }
    // The fake server answering this processor, used to count the commands it received and to set
    // its answers.
    FakeProcessorServer *server() const { return c.online().server(processor); }

    // The control of the node's template with that name, shown.
    template <typename W>
    W *widgetFor(HNode *pNode, const QString &name, const QString &type, const QPointF &position)
    {
        // Null when the panel makes no control for that template name. The control is made visible
        // before its widget is looked up by type, and the cast gives null for another widget
        // class.
        CControl *pControl = c.online().panel()->createControlForNode(c.model()->rootNode(), pNode, name, position);
        if (!pControl)
            return nullptr;
        pControl->setVisible(true);
        return qobject_cast<W *>(pControl->findWidget(type));
    }

    // A reference only: the canvas belongs to the test and must outlive the design, which each
    // test keeps on its stack.
    PolygonCanvas &c;
    HChassis *processor = nullptr;
    HRCGroup *group = nullptr;
};

// The saved settings read into a new control of the same name, type and node.
WWidget *reopen(CComposite *pPanel, WWidget *pWidget)
{
    // The new control joins the given panel next to the old one, so a test can compare both
    // widgets. The returned widget is null when reading fails.
    CControl *pOld = pWidget->control();
    auto *pControl = new CControl;
    pControl->setKind(QStringLiteral("Control"));
    pControl->setName(pOld->name());
    pControl->setType(pOld->type());
    pControl->setContextObject(pOld->model());
    pPanel->addChild(pControl);
    return WidgetFixture::readWidget(pControl, pWidget->typeName(), WidgetFixture::saved(pWidget));
}

// Every item drawn below the item (delegates are no QObject children).
QList<QQuickItem *> itemsBelow(QQuickItem *pItem)
{
    // Depth first, each child before its own children, so delegates created by QML are reached
    // too.
    QList<QQuickItem *> items;
    for (QQuickItem *pChild : pItem->childItems()) {
        items.append(pChild);
        items.append(itemsBelow(pChild));
    }
    return items;
}

// Matches objectName exactly, at any depth below the item.
QList<QQuickItem *> itemsNamed(QQuickItem *pItem, const QString &name)
{
    QList<QQuickItem *> items;
    for (QQuickItem *pChild : itemsBelow(pItem)) {
        if (pChild->objectName() == name)
            items.append(pChild);
    }
    return items;
}

// The texts the active-combination strip shows, left to right, joined.
QString stripText(const WActiveCombo *pWidget)
{
    // Only visible items whose class name begins with QQuickText are taken. Sorting the x/text
    // pairs puts them left to right, with equal x broken by text, and their texts are joined with
    // nothing between them.
    auto *pRoot = qobject_cast<QQuickItem *>(pWidget->widget());
    QList<QPair<qreal, QString>> texts;
    for (QQuickItem *pItem : itemsBelow(pRoot)) {
        if (QString::fromLatin1(pItem->metaObject()->className()).startsWith(QLatin1String("QQuickText"))
            && pItem->isVisible())
            texts.append({pItem->x(), pItem->property("text").toString()});
    }
    std::sort(texts.begin(), texts.end());
    QString text;
    for (const auto &entry : texts)
        text += entry.second;
    return text;
}

} // namespace

// The room selector, the active-combination display and the combination
// selector bound to a room-combining group, online against a fake processor.
class TestWRoomCombining : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void roomPressOnlineSendsAndFollowsReplies();
    void roomPressOfflineDoesNothing_data();
    void roomPressOfflineDoesNothing();
    void colourPushes_data();
    void colourPushes();
    void showSelectedPreview();
    void opacitiesRoundTrip();
    void roomIgnoresPathAndFill();
    void failureBoxWaitsForTheEventLoop();

    void activeDisplayPublishesOnChange();
    void activeDisplaySettings();
    void activeDisplayShowsWhereItLiesInEditMode();

    void comboSelectorPicksCombination();
    void comboSelectorUnbound();
    void sideMargins_data();
    void sideMargins();

private:
    // Made anew in init and freed in cleanup, so every test gets its own canvas and fake
    // processor.
    std::unique_ptr<PolygonCanvas> m_pCanvas;
    // Each box shown during a test, recorded as "title|text".
    QStringList m_boxes;
};

void TestWRoomCombining::init()
{
    // Every box is recorded and answered with 0, so a test can assert on boxes without a dialog
    // waiting for input.
    m_boxes.clear();
    TextAnswer::answerBoxes([this](const QString &title, const QString &text) {
        m_boxes.append(title + QLatin1Char('|') + text);
        return 0;
    });
    m_pCanvas = std::make_unique<PolygonCanvas>();
    // Without a ready window the clicks below could not reach any item, so the test stops here.
    QVERIFY(m_pCanvas->window().isReady());
}

void TestWRoomCombining::cleanup()
{
    // The canvas goes first, and only then is the box responder cleared, so nothing destroyed with
    // the canvas opens a real box.
    m_pCanvas.reset();
    DMessageBox::setBoxResponder({});
}

// ---------------------------------------------------------------- room selector

void TestWRoomCombining::roomPressOnlineSendsAndFollowsReplies()
{
    // Edit mode is switched off before going online so that clicks press the rooms rather than
    // select controls for editing.
    PolygonCanvas &c = *m_pCanvas;
    RoomDesign design(c);
    auto *pOne = design.widgetFor<WRoomSelection>(design.room(1), QStringLiteral("Room Layout"),
                                                  QStringLiteral("roomselector"), QPointF(100, 100));
    auto *pTwo = design.widgetFor<WRoomSelection>(design.room(2), QStringLiteral("Room Layout"),
                                                  QStringLiteral("roomselector"), QPointF(300, 100));
    QVERIFY(pOne && pTwo);
    QVERIFY(pOne->transform() && pOne->protocol());
    c.setEditMode(false);
    c.online().goOnline(true);
    QTRY_VERIFY_WITH_TIMEOUT(design.server()->connectedCount() > 0, 5000);
    // The room selector reads this indicator text to decide whether it is online, so the clicks
    // below wait until it is no longer the red image.
    QTRY_VERIFY_WITH_TIMEOUT(!c.model()->qmlProperty(QStringLiteral("connectInd")).toString().endsWith(
                                 QLatin1String("indicator_red.png")),
                             5000);

    // Room 1 into the selected combination 0, then room 2 joins it.
    c.window().click(PolygonCanvas::at(pOne, QPointF(60, 45)));
    // Click points such as 60,45 are in the widget's own coordinates; PolygonCanvas::at turns them
    // into window points.
    QTRY_VERIFY_WITH_TIMEOUT(pOne->isSelected(), 5000);
    c.window().click(PolygonCanvas::at(pTwo, QPointF(60, 45)));
    // Counted as exactly one, so the press on room 2 reaches the processor once.
    QTRY_VERIFY_WITH_TIMEOUT(design.server()->commandCount("SRC 1,[1,2]") == 1, 5000);
    QTRY_VERIFY(pTwo->isSelected());
    QCOMPARE(c.missedPresses(), 0);

    // The processor reports the rooms apart again: both follow the reply.
    design.server()->setAnswer("GRC 1", "GRC 1,");
    // With the GRC 1 answer set to an empty list, a reply to a GRC 1 command must deselect both
    // rooms.
    QTRY_VERIFY_WITH_TIMEOUT(design.server()->commandCount("GRC 1") > 0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!pOne->isSelected() && !pTwo->isSelected(), 5000);
    c.online().goOnline(false);
}

// Both rows set the indicator text directly, without any connection, so only that text decides.
void TestWRoomCombining::roomPressOfflineDoesNothing_data()
{
    QTest::addColumn<QString>("indicator");
    QTest::newRow("red indicator") << "../../images/skins/Light/indicator_red.png";
    QTest::newRow("folder named red, green indicator") << "../../images/skins/Tired/indicator_grn.png";
}

// Only the red indicator image itself means offline, not a folder with
// "red" in its name.
void TestWRoomCombining::roomPressOfflineDoesNothing()
{
    QFETCH(QString, indicator);
    PolygonCanvas &c = *m_pCanvas;
    RoomDesign design(c);
    auto *pOne = design.widgetFor<WRoomSelection>(design.room(1), QStringLiteral("Room Layout"),
                                                  QStringLiteral("roomselector"), QPointF(100, 100));
    QVERIFY(pOne);
    c.setEditMode(false);
    c.model()->setQmlProperty(QStringLiteral("connectInd"), indicator);
    // roomControlClicked on the room node shows that a press was passed on. It must fire once with
    // the green indicator and never with the red one.
    QSignalSpy clicks(design.room(1), &HRCRoom::roomControlClicked);
    c.window().click(PolygonCanvas::at(pOne, QPointF(60, 45)));
    const bool offline = indicator.endsWith(QLatin1String("indicator_red.png"));
    QCOMPARE(clicks.count(), offline ? 0 : 1);
    QCOMPARE(c.missedPresses(), 0);
}

// orange, crimson and even "LightGray" leave the room selected; only "lightgray" written exactly
// so deselects it.
void TestWRoomCombining::colourPushes_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<bool>("selected");
    QTest::newRow("orange") << "orange" << true;
    QTest::newRow("lightgray") << "lightgray" << false;
    QTest::newRow("other capitals") << "LightGray" << true;
    QTest::newRow("crimson") << "crimson" << true;
}

void TestWRoomCombining::colourPushes()
{
    QFETCH(QString, colour);
    QFETCH(bool, selected);
    PolygonCanvas &c = *m_pCanvas;
    RoomDesign design(c);
    auto *pOne = design.widgetFor<WRoomSelection>(design.room(1), QStringLiteral("Room Layout"),
                                                  QStringLiteral("roomselector"), QPointF(100, 100));
    QVERIFY(pOne);
    // Selected first, so that a push of the no-combination colour shows.
    emit design.room(1)->updateRoomColor(QStringLiteral("yellow"), 1);
    QTRY_VERIFY(pOne->isSelected());
    // isSelectedChanged must fire once when the room is deselected and not at all when it stays
    // selected.
    QSignalSpy changed(pOne, &WRoomSelection::isSelectedChanged);
    emit design.room(1)->updateRoomColor(colour, 1);
    // Queued: nothing before the event loop runs.
    QVERIFY(pOne->isSelected());
    // QTRY lets the queued push land; roomColor then holds the text as pushed.
    QTRY_COMPARE(pOne->roomColor(), colour);
    QCOMPARE(pOne->isSelected(), selected);
    QCOMPARE(changed.count(), selected ? 0 : 1);
    auto *pItem = PolygonCanvas::itemOf(pOne);
    // The fill does not follow the pushed colour: it is crimson while selected and lightgrey when
    // not. Opacity switches between the selected and unselected values in the same way.
    QCOMPARE(pItem->property("fieldColor").value<QColor>(), QColor(selected ? "crimson" : "lightgrey"));
    QCOMPARE(pItem->opacity(), qreal(selected ? pOne->selectedOpacity() : pOne->unselectedOpacity()));
}

void TestWRoomCombining::showSelectedPreview()
{
    // Made without a processor or node: ShowSelected alone selects the room, giving roomColor
    // "crimson", and clearing it gives "lightgray".
    PolygonCanvas &c = *m_pCanvas;
    WPolygon *pPolygon = c.addPolygon(QStringLiteral("roomselector"), QStringLiteral("R"), QPointF(10, 10),
                                      QStringLiteral("0,0 40,0 40,40"));
    auto *pRoom = qobject_cast<WRoomSelection *>(pPolygon);
    QVERIFY(pRoom);
    QVERIFY(!pRoom->isSelected());
    pRoom->setPropertyValue(WidgetPropertyId::ShowSelected, true);
    QVERIFY(pRoom->isSelected());
    QCOMPARE(pRoom->roomColor(), QStringLiteral("crimson"));
    QCOMPARE(pRoom->propertyValue(WidgetPropertyId::ShowSelected).toBool(), true);
    pRoom->setPropertyValue(WidgetPropertyId::ShowSelected, false);
    QVERIFY(!pRoom->isSelected());
    QCOMPARE(pRoom->roomColor(), QStringLiteral("lightgray"));
}

void TestWRoomCombining::opacitiesRoundTrip()
{
    // The control is built by hand on the panel without a node. Opacities are held as floats, so
    // they are compared with 0.8f and 0.2f and saved back as "0.8" and "0.2".
    PolygonCanvas &c = *m_pCanvas;
    auto *pControl = new CControl;
    pControl->setKind(QStringLiteral("Control"));
    pControl->setName(QStringLiteral("R"));
    pControl->setType(QStringLiteral("RoomSelector"));
    pControl->setContextObject(c.model());
    c.online().panel()->addChild(pControl);
    auto *pRoom = qobject_cast<WRoomSelection *>(WidgetFixture::readWidget(
        pControl, QStringLiteral("roomselector"),
        {{QStringLiteral("polygon"), QStringLiteral("0,0 40,0 40,40 ")},
         {QStringLiteral("selectedOpacity"), QStringLiteral("0.8")},
         {QStringLiteral("unselectedOpacity"), QStringLiteral("0.2")}}));
    QVERIFY(pRoom);
    QCOMPARE(pRoom->selectedOpacity(), 0.8f);
    QCOMPARE(pRoom->unselectedOpacity(), 0.2f);
    const WidgetFixture::Settings saved = WidgetFixture::saved(pRoom);
    QCOMPARE(WidgetFixture::valueOf(saved, QStringLiteral("selectedOpacity")), QStringLiteral("0.8"));
    QCOMPARE(WidgetFixture::valueOf(saved, QStringLiteral("unselectedOpacity")), QStringLiteral("0.2"));
    auto *pReopened = qobject_cast<WRoomSelection *>(reopen(c.online().panel(), pRoom));
    QVERIFY(pReopened);
    QCOMPARE(pReopened->selectedOpacity(), 0.8f);
    QCOMPARE(pReopened->unselectedOpacity(), 0.2f);
    QCOMPARE(pReopened->vertices(), pRoom->vertices());
    QCOMPARE(pReopened->propertyValue(WidgetPropertyId::SelectedOpacity).toFloat(), 0.8f);
    // The reopened room is not selected, so the new unselected opacity, 0.45 stored as a float,
    // reaches the item's opacity at once.
    pReopened->setPropertyValue(WidgetPropertyId::UnselectedOpacity, 0.45);
    QCOMPARE(PolygonCanvas::itemOf(pReopened)->opacity(), qreal(0.45f));
}

void TestWRoomCombining::roomIgnoresPathAndFill()
{
    // A room selector given path and fieldcolor settings reads neither: its link path is empty and
    // neither name is saved, while the polygon is kept.
    PolygonCanvas &c = *m_pCanvas;
    auto *pControl = new CControl;
    pControl->setKind(QStringLiteral("Control"));
    pControl->setType(QStringLiteral("RoomSelector"));
    pControl->setContextObject(c.model());
    c.online().panel()->addChild(pControl);
    WWidget *pRoom = WidgetFixture::readWidget(pControl, QStringLiteral("roomselector"),
                                               {{QStringLiteral("polygon"), QStringLiteral("0,0 40,0 40,40")},
                                                {QStringLiteral("path"), QStringLiteral("..\\S\\P")},
                                                {QStringLiteral("fieldcolor"), QStringLiteral("#ff0000")}});
    QVERIFY(pRoom);
    QCOMPARE(pRoom->propertyValue(WidgetPropertyId::LinkPath).toString(), QString());
    const QStringList names = WidgetFixture::names(WidgetFixture::saved(pRoom));
    QVERIFY(!names.contains(QStringLiteral("path")));
    QVERIFY(!names.contains(QStringLiteral("fieldcolor")));
    QVERIFY(names.contains(QStringLiteral("polygon")));
}

// The box must not open inside the node's signal, which comes from within
// the processing of a reply.
void TestWRoomCombining::failureBoxWaitsForTheEventLoop()
{
    PolygonCanvas &c = *m_pCanvas;
    RoomDesign design(c);
    auto *pOne = design.widgetFor<WRoomSelection>(design.room(1), QStringLiteral("Room Layout"),
                                                  QStringLiteral("roomselector"), QPointF(100, 100));
    QVERIFY(pOne);
    QVERIFY(c.model()->qmlInterface());
    // Right after the emit no box has been recorded; QTRY then runs the event loop, and exactly
    // one box appears with title "Room Combine Failure" and the given text.
    emit design.room(1)->showErrorDialog(QStringLiteral("Rooms are not adjacent"), 1);
    QVERIFY(m_boxes.isEmpty());
    QTRY_COMPARE(m_boxes, QStringList{QStringLiteral("Room Combine Failure|Rooms are not adjacent")});
}

// ---------------------------------------------------------------- active-combination display

void TestWRoomCombining::activeDisplayPublishesOnChange()
{
    // otherRoomNamesChanged must be published on the first answer even with no names, and after
    // that only when the names change.
    PolygonCanvas &c = *m_pCanvas;
    RoomDesign design(c);
    auto *pDisplay = design.widgetFor<WActiveCombo>(design.room(1), QStringLiteral("Active Combination"),
                                                    QStringLiteral("activeroomcombo"), QPointF(10, 300));
    QVERIFY(pDisplay);
    QCOMPARE(pDisplay->separator(), QStringLiteral(", "));
    QSignalSpy published(pDisplay, &WActiveCombo::otherRoomNamesChanged);

    // The first answer publishes even no names.
    emit design.group->queryResponseReady();
    QTRY_COMPARE(published.count(), 1);
    QVERIFY(pDisplay->roomNames().isEmpty());

    RCFixture::setCombos(*design.processor->registry(), Group, {QStringLiteral("1,2,3")});
    for (int answer = 0; answer < 3; ++answer)
        emit design.group->queryResponseReady();
    QTRY_COMPARE(published.count(), 2);
    // A 20 ms wait shows that no late extra publish follows.
    QTest::qWait(20);
    QCOMPARE(published.count(), 2);
    // Filled afresh on every answer, never piled up.
    QCOMPARE(pDisplay->roomNames(), QStringList({QStringLiteral("Room 2"), QStringLiteral("Room 3")}));
    QCOMPARE(pDisplay->count(), 2);
    // The strip shows "Combined w/ " and then the names joined by the default separator ", ".
    QTRY_COMPARE(stripText(pDisplay), QStringLiteral("Combined w/ Room 2, Room 3"));

    // With the combination shrunk to 1,3, the names drop to Room 3 alone and are published a third
    // time.
    RCFixture::setCombos(*design.processor->registry(), Group, {QStringLiteral("1,3")});
    emit design.group->queryResponseReady();
    QTRY_COMPARE(published.count(), 3);
    QTRY_COMPARE(stripText(pDisplay), QStringLiteral("Combined w/ Room 3"));
}

void TestWRoomCombining::activeDisplaySettings()
{
    // The template gives a minimum height of 40 and the Scale text "1.0"; Scale is kept and read
    // back as text.
    PolygonCanvas &c = *m_pCanvas;
    RoomDesign design(c);
    auto *pDisplay = design.widgetFor<WActiveCombo>(design.room(1), QStringLiteral("Active Combination"),
                                                    QStringLiteral("activeroomcombo"), QPointF(10, 300));
    QVERIFY(pDisplay);
    QCOMPARE(pDisplay->control()->minHeight(), 40);
    QCOMPARE(pDisplay->propertyValue(WidgetPropertyId::Scale).toString(), QStringLiteral("1.0"));
    pDisplay->setPropertyValue(WidgetPropertyId::Scale, QStringLiteral("0.75"));
    QCOMPARE(pDisplay->propertyValue(WidgetPropertyId::Scale).toString(), QStringLiteral("0.75"));
    pDisplay->setPropertyValue(WidgetPropertyId::Separator, QStringLiteral(" + "));
    // processElement accepts autosize True and returns true, yet the widget's autoSize stays
    // false.
    QVERIFY(pDisplay->processElement(QStringLiteral("autosize"), QStringLiteral("True")));
    QCOMPARE(pDisplay->widgetProperty("autoSize").toBool(), false);

    auto *pReopened = qobject_cast<WActiveCombo *>(reopen(c.online().panel(), pDisplay));
    QVERIFY(pReopened);
    QCOMPARE(pReopened->separator(), QStringLiteral(" + "));
    // Side margins come back as 10 although the test never set them; the separator " + " and the
    // scale "0.75" survive the reopen.
    QCOMPARE(pReopened->sideMargins(), 10);
    QCOMPARE(pReopened->propertyValue(WidgetPropertyId::Scale).toString(), QStringLiteral("0.75"));
}

// The template's strip has no border, and offline it has no names: in edit
// mode it must still be seen where it lies, while its settings stay as stored.
void TestWRoomCombining::activeDisplayShowsWhereItLiesInEditMode()
{
    PolygonCanvas &c = *m_pCanvas;
    RoomDesign design(c);
    auto *pDisplay = design.widgetFor<WActiveCombo>(design.room(1), QStringLiteral("Active Combination"),
                                                    QStringLiteral("activeroomcombo"), QPointF(10, 300));
    QVERIFY(pDisplay);
    auto *pRoot = qobject_cast<QQuickItem *>(pDisplay->widget());
    QVERIFY(pRoot);
    // Reads the width of the root item's QML border group, the border actually drawn, not the
    // stored setting.
    const auto borderWidth = [pRoot] {
        return pRoot->property("border").value<QObject *>()->property("width").toReal();
    };
    QCOMPARE(pDisplay->propertyValue(WidgetPropertyId::BorderWidth).toReal(), 0.0);
    QCOMPARE(borderWidth(), 0.0);
    // Outside edit mode and without names, the strip shows no text at all.
    QCOMPARE(stripText(pDisplay), QString());

    c.setEditMode(true);
    // In edit mode the strip gets a border at least 1 wide and the bare label "Combined w/ ". The
    // BorderWidth property and the saved "borderwidth" stay 0.
    QVERIFY(borderWidth() >= 1.0);
    QCOMPARE(stripText(pDisplay), QStringLiteral("Combined w/ "));
    QCOMPARE(pDisplay->propertyValue(WidgetPropertyId::BorderWidth).toReal(), 0.0);
    const WidgetFixture::Settings saved = WidgetFixture::saved(pDisplay);
    QVERIFY(saved.contains({QStringLiteral("borderwidth"), QStringLiteral("0")}));

    // Names shown: no placeholder beside them.
    RCFixture::setCombos(*design.processor->registry(), Group, {QStringLiteral("1,2")});
    emit design.group->queryResponseReady();
    QTRY_COMPARE(stripText(pDisplay), QStringLiteral("Combined w/ Room 2"));

    c.setEditMode(false);
    // Leaving edit mode takes the drawn border back to the stored 0.
    QCOMPARE(borderWidth(), 0.0);
}

// ---------------------------------------------------------------- combination selector

void TestWRoomCombining::comboSelectorPicksCombination()
{
    PolygonCanvas &c = *m_pCanvas;
    RoomDesign design(c);
    // The selector is bound to the group node, not to a room. It offers crimson, orange and yellow
    // for the three combinations and starts at index 0.
    auto *pSelector = design.widgetFor<WComboSelection>(design.group, QStringLiteral("Combination Control"),
                                                        QStringLiteral("comboselector"), QPointF(0, 500));
    QVERIFY(pSelector);
    QCOMPARE(pSelector->comboColors(),
             QStringList({QStringLiteral("crimson"), QStringLiteral("orange"), QStringLiteral("yellow")}));
    QCOMPARE(pSelector->selectedIndex(), 0);
    c.setEditMode(false);

    auto *pRoot = qobject_cast<QQuickItem *>(pSelector->widget());
    // The squares are QML delegates made after edit mode is left, so QTRY waits until all three
    // exist and then finds them by object name.
    QTRY_COMPARE(itemsNamed(pRoot, QStringLiteral("comboSquare")).size(), 3);
    QQuickItem *pSquare = nullptr;
    for (QQuickItem *pItem : itemsNamed(pRoot, QStringLiteral("comboSquare"))) {
        if (pItem->property("color").value<QColor>() == QColor("yellow"))
            pSquare = pItem;
    }
    QVERIFY(pSquare);
    QSignalSpy changed(pSelector, &WComboSelection::selectedIndexChanged);
    // The click lands at the centre of the yellow square, turned into a window point.
    c.window().click(CanvasWindow::windowPoint(pSquare, QPointF(pSquare->width() / 2, pSquare->height() / 2)));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(design.group->selectedIndex(), 2);
    QCOMPARE(pSelector->selectedIndex(), 2);
    int highlighted = -1;
    const QList<QQuickItem *> highlights = itemsNamed(pRoot, QStringLiteral("comboHighlight"));
    for (QQuickItem *pItem : highlights) {
        // Only the highlight of the chosen square has border width 2; its index is read from the
        // parent delegate.
        if (pItem->property("border").value<QObject *>()->property("width").toInt() == 2)
            highlighted = int(pItem->parentItem()->property("index").toInt());
    }
    QCOMPARE(highlighted, 2);

    // A room press now joins combination 2.
    auto *pFour = design.widgetFor<WRoomSelection>(design.room(4), QStringLiteral("Room Layout"),
                                                   QStringLiteral("roomselector"), QPointF(100, 100));
    QVERIFY(pFour);
    // A green indicator image lets the press count as online without connecting.
    c.model()->setQmlProperty(QStringLiteral("connectInd"), QStringLiteral("../../images/skins/Light/indicator_grn.png"));
    c.window().click(PolygonCanvas::at(pFour, QPointF(20, 20)));
    // Room 4 takes yellow, the colour of combination 2, now the group's selected index.
    QCOMPARE(design.room(4)->roomColor(-1), QStringLiteral("yellow"));

    auto *pReopened = qobject_cast<WComboSelection *>(reopen(c.online().panel(), pSelector));
    QVERIFY(pReopened);
    QCOMPARE(pReopened->sideMargins(), 10);
}

void TestWRoomCombining::comboSelectorUnbound()
{
    // Built without a node: the selector still offers seven colours, crimson at 0 to sienna at 6.
    // Any index outside 0..6 gives empty text.
    PolygonCanvas &c = *m_pCanvas;
    auto *pControl = new CControl;
    pControl->setKind(QStringLiteral("Control"));
    pControl->setType(QStringLiteral("ComboSelector"));
    pControl->setContextObject(c.model());
    c.online().panel()->addChild(pControl);
    auto *pSelector = qobject_cast<WComboSelection *>(
        WidgetFixture::readWidget(pControl, QStringLiteral("comboselector"), {{QStringLiteral("height"), QStringLiteral("20")}}));
    QVERIFY(pSelector);
    QCOMPARE(pSelector->count(), 7);
    QCOMPARE(pSelector->getComboColor(0), QStringLiteral("crimson"));
    QCOMPARE(pSelector->getComboColor(6), QStringLiteral("sienna"));
    QCOMPARE(pSelector->getComboColor(7), QString());
    QCOMPARE(pSelector->getComboColor(-1), QString());
    QSignalSpy changed(pSelector, &WComboSelection::selectedIndexChanged);
    // Without a group a click changes nothing: no signal is sent and the index stays 0.
    pSelector->selectorClicked(3);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(pSelector->selectedIndex(), 0);
    // Drawn at the height stored, not taller over what lies below it.
    QCOMPARE(qobject_cast<QQuickItem *>(pSelector->widget())->height(), 20.0);
}

// Each of the two types gets three rows: a whole number is used as is, while "1.5" and a number
// too large for 32 bits both read as 0.
void TestWRoomCombining::sideMargins_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("margins");
    for (const char *type : {"activeroomcombo", "comboselector"}) {
        QTest::addRow("%s 12", type) << type << "12" << 12;
        QTest::addRow("%s 1.5", type) << type << "1.5" << 0;
        QTest::addRow("%s beyond 32 bits", type) << type << "99999999999" << 0;
    }
}

void TestWRoomCombining::sideMargins()
{
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(int, margins);
    // The control has no type set; the widget type alone comes from the row.
    PolygonCanvas &c = *m_pCanvas;
    auto *pControl = new CControl;
    pControl->setKind(QStringLiteral("Control"));
    pControl->setContextObject(c.model());
    c.online().panel()->addChild(pControl);
    WWidget *pWidget = WidgetFixture::readWidget(pControl, type, {{QStringLiteral("sideMargins"), text}});
    QVERIFY(pWidget);
    QCOMPARE(pWidget->propertyValue(WidgetPropertyId::SideMargin).toInt(), margins);
    pControl->setVisible(true);
    auto *pItem = qobject_cast<QQuickItem *>(pWidget->widget());
    // The item sits at the margin and spans the canvas less a margin on each side: with 12, x is
    // 12 and the width is the canvas width minus 24.
    QCOMPARE(pItem->x(), qreal(margins));
    QCOMPARE(pItem->width(), c.online().canvas()->width() - 2 * margins);
    // A new margin given as text moves the item at once, without reading the settings again.
    pWidget->setPropertyValue(WidgetPropertyId::SideMargin, QStringLiteral("7"));
    QCOMPARE(pItem->x(), 7.0);
}

VVB_TEST_MAIN(TestWRoomCombining)
#include "tst_wroomcombining.moc"
