/*
 * Exercises HRCGroupInfo as a registry of rooms, keyed by group and room number, with no commands
 * involved. Each test builds a fresh registry through the RCFixture helpers. It then checks how
 * groups, their combinations and colours, and the per-room records answer lookups. In the rows
 * here, a group's combination count is half its room count rounded down, and it never goes past
 * the eight entries of comboColors. Unknown groups and rooms answer fixed defaults rather than
 * failing, and several tests depend on that.
 */
#include <QTest>

#include "RCFixture.h"
#include "hardware/HRCGroupInfo.h"
#include "hardware/RCCombo.h"
#include "hardware/RCGroup.h"
#include "hardware/RoomInfo.h"

#include "support/TestMain.h"

using namespace RCFixture;

// The registry of rooms, groups and combinations, without commands.
class TestRCGroupInfo : public QObject
{
    Q_OBJECT

private slots:
    void fiveRoomsGiveTwoCombinations();
    void combinationsFollowRoomCount_data();
    void combinationsFollowRoomCount();
    void twentyRoomsCapAtEight();
    void duplicateRegistrationKeepsSecondRecord();
    void unknownRoomsAndGroupsAnswerDefaults();
    void roomColorFollowsComboIndex();
    void isRoomInComboRejectsOutOfRangeIndexes();
    void combinedRoomNames_data();
    void combinedRoomNames();
    void refreshComboIndexesFollowsCombinations();
    void importRoomsCopiesOneGroup_data();
    void importRoomsCopiesOneGroup();
    void importRoomsIntoItselfChangesNothing();
    void clearRoomsStartsAgain();
    void groupHelpers();
    void metaTypeCreatesAndDestroys();
};

// Five rooms give two combinations (5 / 2 rounded down), so the group's colours are the first two
// entries of the colour list. A new combination starts empty, and a room in no combination has
// index -1.
void TestRCGroupInfo::fiveRoomsGiveTwoCombinations()
{
    HRCGroupInfo info;
    addRooms(info, 2, 1, 5);
    const RCGroup *group = info.findGroup(2);
    QVERIFY(group);
    QCOMPARE(group->name(), QStringLiteral("NOT_NAMED"));
    QCOMPARE(group->rooms(), QList<int>({1, 2, 3, 4, 5}));
    QCOMPARE(group->comboCount(), 2);
    QCOMPARE(group->colors(), QStringList({QStringLiteral("crimson"), QStringLiteral("orange")}));
    QCOMPARE(info.comboColorList(2), group->colors());
    QCOMPARE(group->combo(0)->groupNumber(), 2);
    QVERIFY(group->combo(0)->isEmpty());
    QCOMPARE(info.findRoom(2, 4)->comboIndex(), -1);
    QCOMPARE(info.roomName(2, 4), QStringLiteral("Blk-Room 4"));
    QCOMPARE(info.roomNodeId(2, 4), 104);

    info.setGroupName(2, QStringLiteral("Ballroom"));
    QCOMPARE(group->name(), QStringLiteral("Ballroom"));
    // Naming a group that was never registered does not create it.
    info.setGroupName(9, QStringLiteral("Nowhere"));
    QVERIFY(!info.findGroup(9));
}

// Each row pairs a room count with the expected combination count: half the rooms rounded down, so
// 3 gives 1 and 15 gives 7, capped at 8 from 16 rooms on.
void TestRCGroupInfo::combinationsFollowRoomCount_data()
{
    QTest::addColumn<int>("rooms");
    QTest::addColumn<int>("combos");
    QTest::newRow("one room") << 1 << 0;
    QTest::newRow("two rooms") << 2 << 1;
    QTest::newRow("three rooms") << 3 << 1;
    QTest::newRow("four rooms") << 4 << 2;
    QTest::newRow("fifteen rooms") << 15 << 7;
    QTest::newRow("sixteen rooms") << 16 << 8;
    QTest::newRow("seventeen rooms") << 17 << 8;
}

void TestRCGroupInfo::combinationsFollowRoomCount()
{
    QFETCH(int, rooms);
    QFETCH(int, combos);
    HRCGroupInfo info;
    addRooms(info, 1, 1, rooms);
    QCOMPARE(info.findGroup(1)->comboCount(), combos);
    // In every row the colour list is as long as the combination count.
    QCOMPARE(info.comboColorList(1).size(), combos);
}

void TestRCGroupInfo::twentyRoomsCapAtEight()
{
    HRCGroupInfo info;
    addRooms(info, 1, 1, 20);
    RCGroup *group = info.findGroup(1);
    QCOMPARE(group->rooms().size(), 20);
    QCOMPARE(group->comboCount(), 8);
    QCOMPARE(group->colors(), HRCGroupInfo::comboColors());
    QCOMPARE(HRCGroupInfo::comboColors().last(), QStringLiteral("sienna"));
    // At the cap, addCombo refuses with -1 and leaves both the combinations and their colours at
    // eight.
    QCOMPARE(group->addCombo(), -1);
    QCOMPARE(group->comboCount(), 8);
    QCOMPARE(group->colors().size(), 8);
}

void TestRCGroupInfo::duplicateRegistrationKeepsSecondRecord()
{
    HRCGroupInfo info;
    addRooms(info, 4, 1, 4);
    // Registering room 3 of group 4 a second time replaces its record. It adds no second entry to
    // the group's room list and no extra combination.
    info.addRoom(3, QStringLiteral("Other-Hall"), 4, 0, 77, {1});
    const RCGroup *group = info.findGroup(4);
    QCOMPARE(group->rooms(), QList<int>({1, 2, 3, 4}));
    QCOMPARE(group->comboCount(), 2);
    const RoomInfo *record = info.findRoom(4, 3);
    QCOMPARE(record->name(), QStringLiteral("Other-Hall"));
    QCOMPARE(record->nodeId(), 77);
    QCOMPARE(record->groupCombiner(), 0);
    QCOMPARE(record->pairedRooms(), QList<int>({1}));

    // The same room number in another group is another room.
    info.addRoom(3, QStringLiteral("Far-Room"), 5, 1, 9, {});
    QCOMPARE(info.roomName(4, 3), QStringLiteral("Other-Hall"));
    QCOMPARE(info.roomName(5, 3), QStringLiteral("Far-Room"));
    QCOMPARE(HRCGroupInfo::roomKey(2, 7), QStringLiteral("RK_2_7"));
}

void TestRCGroupInfo::unknownRoomsAndGroupsAnswerDefaults()
{
    HRCGroupInfo info;
    addRooms(info, 1, 1, 2);
    QVERIFY(!info.findRoom(1, 3));
    QVERIFY(!info.findGroup(2));
    // A missing room answers UNKNOWN and node -1; a missing group gives an empty colour list, and
    // either case gives lightgray.
    QCOMPARE(info.roomName(1, 3), QStringLiteral("UNKNOWN"));
    QCOMPARE(info.roomNodeId(1, 3), -1);
    QVERIFY(info.comboColorList(2).isEmpty());
    QCOMPARE(info.roomColor(1, 3), QStringLiteral("lightgray"));
    QCOMPARE(info.roomColor(2, 1), QStringLiteral("lightgray"));
    QVERIFY(!info.isRoomInCombo(1, 2, 0));
    // A null command yields an empty string.
    QCOMPARE(info.setCombineCommand(nullptr), QString());
}

void TestRCGroupInfo::roomColorFollowsComboIndex()
{
    HRCGroupInfo info;
    addRooms(info, 1, 1, 6);
    QCOMPARE(info.roomColor(1, 5), HRCGroupInfo::noComboColor());
    // The third combination holds rooms 5 and 6, so room 5 takes index 2 and with it the third
    // colour.
    setCombos(info, 1, {QString(), QString(), QStringLiteral("5,6")});
    QCOMPARE(info.roomColor(1, 5), QStringLiteral("yellow"));
    // An index that no colour stands for shows as in no combination.
    info.findRoom(1, 5)->setComboIndex(7);
    QCOMPARE(info.roomColor(1, 5), QStringLiteral("lightgray"));
}

void TestRCGroupInfo::isRoomInComboRejectsOutOfRangeIndexes()
{
    HRCGroupInfo info;
    addRooms(info, 1, 1, 4);
    setCombos(info, 1, {QStringLiteral("1,2"), QStringLiteral("3")});
    // Arguments run room, group, combination index; an index below 0 or past the last combination
    // answers false.
    QVERIFY(info.isRoomInCombo(2, 1, 0));
    QVERIFY(info.isRoomInCombo(3, 1, 1));
    QVERIFY(!info.isRoomInCombo(3, 1, 0));
    QVERIFY(!info.isRoomInCombo(1, 1, 2));
    QVERIFY(!info.isRoomInCombo(1, 1, -1));
}

void TestRCGroupInfo::combinedRoomNames_data()
{
    QTest::addColumn<int>("room");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("first room") << 1 << QStringList({QStringLiteral("Room B"), QStringLiteral("Main")});
    QTest::newRow("last room") << 3 << QStringList({QStringLiteral("Room A"), QStringLiteral("Room B")});
    QTest::newRow("room alone") << 4 << QStringList();
    QTest::newRow("room in no combination") << 5 << QStringList();
    QTest::newRow("unknown room") << 9 << QStringList();
}

void TestRCGroupInfo::combinedRoomNames()
{
    QFETCH(int, room);
    QFETCH(QStringList, names);
    HRCGroupInfo info;
    // Every name but Main carries the Combiner- prefix. The expected lists show the prefix removed
    // and the asked-for room left out: room 1 in 1,2,3 gives Room B and Main.
    info.addRoom(1, QStringLiteral("Combiner-Room A"), 6, 1, 1, {});
    info.addRoom(2, QStringLiteral("Combiner-Room B"), 6, 1, 2, {});
    info.addRoom(3, QStringLiteral("Main"), 6, 1, 3, {});
    info.addRoom(4, QStringLiteral("Combiner-Side-Room"), 6, 1, 4, {});
    info.addRoom(5, QStringLiteral("Combiner-Lobby"), 6, 1, 5, {});
    setCombos(info, 6, {QStringLiteral("1,2,3"), QStringLiteral("4")});

    // Seeded with a stale entry to show that the output list is cleared first, also when the
    // answer is empty.
    QStringList result({QStringLiteral("stale")});
    info.combinedRoomNames(room, 6, result);
    QCOMPARE(result, names);
}

void TestRCGroupInfo::refreshComboIndexesFollowsCombinations()
{
    HRCGroupInfo info;
    addRooms(info, 1, 1, 4);
    addRooms(info, 12, 1, 2);
    // Each group's combinations are indexed on their own: room 2 of group 12 sits in combination 0
    // of its group, while room 1 of group 12 is in none.
    setCombos(info, 1, {QStringLiteral("3,4"), QStringLiteral("1")});
    setCombos(info, 12, {QStringLiteral("2")});
    QCOMPARE(info.findRoom(1, 1)->comboIndex(), 1);
    QCOMPARE(info.findRoom(1, 2)->comboIndex(), -1);
    QCOMPARE(info.findRoom(1, 3)->comboIndex(), 0);
    QCOMPARE(info.findRoom(12, 1)->comboIndex(), -1);
    QCOMPARE(info.findRoom(12, 2)->comboIndex(), 0);
}

void TestRCGroupInfo::importRoomsCopiesOneGroup_data()
{
    // A group text that is not a number imports group 0.
    QTest::addColumn<QString>("groupText");
    QTest::addColumn<int>("group");
    QTest::newRow("number") << QStringLiteral("2") << 2;
    QTest::newRow("no number copies group 0") << QStringLiteral("two") << 0;
}

void TestRCGroupInfo::importRoomsCopiesOneGroup()
{
    QFETCH(QString, groupText);
    QFETCH(int, group);
    HRCGroupInfo source;
    addRooms(source, 0, 1, 2);
    addRooms(source, 2, 1, 3, 0);
    source.addRoom(4, QStringLiteral("R-Four"), 2, 0, 44, {1, 3});
    HRCGroupInfo target;
    // The target already holds group 7, which the import must leave in place.
    addRooms(target, 7, 1, 2);

    source.importRooms(&target, groupText);
    QCOMPARE(target.findGroup(group)->rooms(), source.findGroup(group)->rooms());
    QCOMPARE(target.findGroup(7)->rooms(), QList<int>({1, 2}));
    for (int room : source.findGroup(group)->rooms()) {
        const RoomInfo *copy = target.findRoom(group, room);
        const RoomInfo *original = source.findRoom(group, room);
        // Each copy is a separate record whose fields equal the original's.
        QVERIFY(copy && copy != original);
        QCOMPARE(copy->name(), original->name());
        QCOMPARE(copy->nodeId(), original->nodeId());
        QCOMPARE(copy->groupCombiner(), original->groupCombiner());
        QCOMPARE(copy->pairedRooms(), original->pairedRooms());
    }
    // The group not named by the text is not copied.
    const int other = group == 2 ? 0 : 2;
    QVERIFY(!target.findGroup(other));
}

void TestRCGroupInfo::importRoomsIntoItselfChangesNothing()
{
    HRCGroupInfo info;
    addRooms(info, 2, 1, 3);
    const RoomInfo *before = info.findRoom(2, 1);
    // Importing into the same registry, or into null, leaves the records and their addresses as
    // they were.
    info.importRooms(&info, QStringLiteral("2"));
    info.importRooms(nullptr, QStringLiteral("2"));
    QCOMPARE(info.findRoom(2, 1), before);
    QCOMPARE(info.findGroup(2)->rooms(), QList<int>({1, 2, 3}));

    // A record may be registered again from itself.
    info.addRoomRecord(info.findRoom(2, 2));
    QCOMPARE(info.roomName(2, 2), QStringLiteral("Blk-Room 2"));
}

void TestRCGroupInfo::clearRoomsStartsAgain()
{
    HRCGroupInfo info;
    addRooms(info, 3, 1, 4);
    info.setGroupName(3, QStringLiteral("Hall"));
    // clearRooms drops group names too, so re-adding rooms of group 3 brings it back as NOT_NAMED.
    info.clearRooms();
    QVERIFY(!info.findGroup(3));
    QVERIFY(!info.findRoom(3, 1));
    QCOMPARE(info.roomName(3, 1), QStringLiteral("UNKNOWN"));
    QVERIFY(info.comboColorList(3).isEmpty());

    addRooms(info, 3, 1, 1);
    QCOMPARE(info.findGroup(3)->name(), QStringLiteral("NOT_NAMED"));
    QCOMPARE(info.findGroup(3)->rooms(), QList<int>({1}));
}

void TestRCGroupInfo::groupHelpers()
{
    HRCGroupInfo info;
    addRooms(info, 1, 1, 8);
    RCGroup *group = info.findGroup(1);
    // Eight rooms give four combinations: 1,2,3 / 4 / empty / 5,6. Rooms 7 and 8 are in none.
    setCombos(info, 1, {QStringLiteral("1,2,3"), QStringLiteral("4"), QString(), QStringLiteral("5,6")});
    // Only combination 1 holds a single room, so loneRooms gives room 4.
    QCOMPARE(group->loneRooms(), QList<int>({4}));
    // Arguments are room then combination index: the other rooms of combination 0 once room 2 is
    // taken out. An index out of range gives an empty list.
    QCOMPARE(group->comboRoomsExcept(2, 0), QList<int>({1, 3}));
    QVERIFY(group->comboRoomsExcept(2, -1).isEmpty());
    QVERIFY(group->comboRoomsExcept(2, 4).isEmpty());
    QCOMPARE(group->comboIndexOfRoom(6), 3);
    QCOMPARE(group->comboIndexOfRoom(7), -1);

    // With {1,2} and {4} listed, room 3 drops out of the first combination and 5,6 out of the
    // last, leaving it empty. The empty combinations stay in place.
    group->dropUnlistedRooms({1, 2}, {4});
    QCOMPARE(comboTexts(info, 1), QStringList({"1,2", "4", "", ""}));

    setCombos(info, 1, {QStringLiteral("1,2,3"), QStringLiteral("4"), QString(), QStringLiteral("5,6")});
    // clearCombos(true) empties the multi-room combinations and keeps the single-room one;
    // clearCombos(false) then empties them all.
    group->clearCombos(true);
    QCOMPARE(comboTexts(info, 1), QStringList({"", "4", "", ""}));
    group->clearCombos(false);
    QCOMPARE(comboTexts(info, 1), QStringList({"", "", "", ""}));
}

void TestRCGroupInfo::metaTypeCreatesAndDestroys()
{
    // HRCGroupInfo is registered with the meta-type system and can be default-constructed and
    // destroyed through it.
    const QMetaType type = QMetaType::fromType<HRCGroupInfo>();
    QVERIFY(type.isValid());
    void *created = type.create();
    QVERIFY(created);
    type.destroy(created);
}

VVB_TEST_MAIN(TestRCGroupInfo)
#include "tst_rcgroupinfo.moc"
