/*
 * Runs the level and property pages in a process whose locale, set through the environment before
 * anything reads it, uses a decimal comma. Each test opens a page through a fixture, types into a
 * field or picks from a list, and then reads three things: the text the field shows, the property
 * the widget stores, and the description of the undo or redo command. Fields and command names use
 * the comma, while the widget keeps the point. Undo and redo are used to read the description from
 * the redo side, which names the value that redo brings back.
 */
#include "commands/BCommand.h"
#include "commands/BCommandProcessor.h"
#include "support/LevelControlFixture.h"
#include "support/PropPageFixture.h"
#include "support/TestMain.h"
#include "widgets/WWidget.h"
#include "widgets/WidgetPropertyId.h"

#include <QComboBox>
#include <QLocale>
#include <QSlider>
#include <QTest>

// The level pages in a process whose locale the user set to one with a
// decimal comma, as the desktop starts the editor: no default set by hand.
class TestDPropUserLocale : public QObject
{
    Q_OBJECT

public:
    // The locale comes from LC_ALL, as it would for a process the desktop starts. The variable
    // must be set before the first QLocale is built, or the process keeps the point.
    static void initMain() { qputenv("LC_ALL", "de_DE.UTF-8"); }

private slots:
    void initTestCase();
    void levelTakesTheUsersDecimalComma_data();
    void levelTakesTheUsersDecimalComma();
    void numberListsTakeTheUsersDecimalComma_data();
    void numberListsTakeTheUsersDecimalComma();
    void undoListReadsRealsWithTheUsersComma();
};

void TestDPropUserLocale::initTestCase()
{
    // Every expectation below assumes a comma. If the system lacks this locale, the run fails here
    // and says so, not in each later test.
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
}

void TestDPropUserLocale::levelTakesTheUsersDecimalComma_data()
{
    // The same edits run on the level control built with a fader and with level buttons, as the
    // fixture's argument chooses.
    QTest::addColumn<bool>("levelButtons");
    QTest::newRow("fader") << false;
    QTest::newRow("level buttons") << true;
}

void TestDPropUserLocale::levelTakesTheUsersDecimalComma()
{
    QFETCH(bool, levelButtons);
    LevelControlFixture level(levelButtons);
    QVERIFY(level.pages->open(level.widget));
    // A whole number shows with no separator at all.
    QCOMPARE(level.pages->shown(QStringLiteral("m_pMinEdit")), QStringLiteral("-40"));
    // "6,5" is read as 6.5. It makes one command, the widget stores "6.5" with the point, and the
    // field shows "6,5" again.
    QVERIFY(level.pages->type(QStringLiteral("m_pMaxEdit"), QStringLiteral("6,5")));
    QCOMPARE(level.pages->undoCount(), 1);
    QCOMPARE(level.widget->propertyValue(WidgetPropertyId::Maximum).toString(), QStringLiteral("6.5"));
    QCOMPARE(level.pages->shown(QStringLiteral("m_pMaxEdit")), QStringLiteral("6,5"));
    level.pages->undo();
    // After undo, the command sits on the redo side, named with the value as typed.
    QCOMPARE(BCommandProcessor::instance()->redoCommandAt(0)->description(), QStringLiteral("Edit: 6,5"));
    // Redo restores 6.5, so the refused entry below is measured against that value.
    level.pages->redo();
    // The point groups thousands here: refused.
    QVERIFY(level.pages->type(QStringLiteral("m_pMaxEdit"), QStringLiteral("7.5")));
    // type still returns true; the refusal shows only in that no second command is pushed and the
    // maximum stays 6.5.
    QCOMPARE(level.pages->undoCount(), 1);
    QCOMPARE(level.widget->propertyValue(WidgetPropertyId::Maximum).toString(), QStringLiteral("6.5"));
}

void TestDPropUserLocale::numberListsTakeTheUsersDecimalComma_data()
{
    QTest::addColumn<QString>("controlType");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<PropPageFixture::Settings>("settings");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("stored");
    // Settings hold the stored attributes with points, as in the project file. The label's "1.25"
    // should show as "1,25".
    const PropPageFixture::Settings label = {{"text", "Hall"}, {"scale", "1.25"}};
    const PropPageFixture::Settings frame = {{"borderwidth", "0.5"}};
    const PropPageFixture::Settings strip = {{"borderwidth", "0.5"}, {"separator", ", "}};
    const QStringList scales = {"0,5", "0,8", "1,0", "1,25", "1,5", "2,0", "2,5", "3,0", "4,0", "5,0"};
    const QStringList widths = {"0,25", "0,5", "1", "2", "3", "4"};
    QTest::newRow("label scale") << "Label" << "label" << label << "m_pScaleEdit" << scales << "1,25" << "2,5"
                                 << int(WidgetPropertyId::Scale) << "2.5";
    // Picking "3,0" stores "3.0", the list's value with a point, and not "3".
    QTest::newRow("label whole scale") << "Label" << "label" << label << "m_pScaleEdit" << scales << "1,25" << "3,0"
                                       << int(WidgetPropertyId::Scale) << "3.0";
    // Whole widths stay whole in this list: "1", not "1,0".
    QTest::newRow("frame border width") << "Frame" << "frame" << frame << "m_pBorderWidth" << widths << "0,5"
                                        << "0,25" << int(WidgetPropertyId::BorderWidth) << "0.25";
    // This list starts at "0" in place of "0,25". Picking "0" stores "0".
    QTest::newRow("strip border width") << "ActiveRoomCombo" << "activeroomcombo" << strip << "m_pBorderWidth"
                                        << QStringList{"0", "0,5", "1", "2", "3", "4"} << "0,5" << "0"
                                        << int(WidgetPropertyId::BorderWidth) << "0";
}

// The lists of numbers show them as every other field does; the widget and
// the project file keep the point.
void TestDPropUserLocale::numberListsTakeTheUsersDecimalComma()
{
    QFETCH(QString, controlType);
    QFETCH(QString, kind);
    QFETCH(PropPageFixture::Settings, settings);
    QFETCH(QString, list);
    QFETCH(QStringList, items);
    QFETCH(QString, shown);
    QFETCH(QString, picked);
    QFETCH(int, id);
    QFETCH(QString, stored);
    PropPageFixture fx;
    WWidget *pWidget = fx.addWidget(controlType, kind, settings);
    QVERIFY(pWidget);
    QVERIFY(fx.open(pWidget));
    auto *pList = fx.field<QComboBox>(list);
    QVERIFY(pList);
    QStringList listed;
    // Items are read in list order, so each row must match both the texts and their order.
    for (int i = 0; i < pList->count(); ++i)
        listed << pList->itemText(i);
    QCOMPARE(listed, items);
    QCOMPARE(fx.shown(list), shown);
    // Opening the page pushes no command.
    QCOMPARE(fx.undoCount(), 0);
    QVERIFY(fx.pick(list, picked));
    QCOMPARE(fx.undoCount(), 1);
    // The property is looked up by the row's id, cast back to WidgetPropertyId::Type.
    QCOMPARE(pWidget->propertyValue(WidgetPropertyId::Type(id)).toString(), stored);
    // The Undo List names the values as the list shows them.
    QCOMPARE(fx.undoText(), QStringLiteral("Edit: ") + shown);
    // The page shown afresh after the edit finds the value in its list.
    QCOMPARE(fx.shown(list), picked);
    fx.undo();
    QCOMPARE(fx.shown(list), shown);
    // Once undone, the command is named by the value it brings back, for example "Edit: 2,5" in
    // the first row.
    QCOMPARE(BCommandProcessor::instance()->redoCommandAt(0)->description(), QStringLiteral("Edit: ") + picked);
}

// The Undo List names a real as the pages show numbers.
void TestDPropUserLocale::undoListReadsRealsWithTheUsersComma()
{
    PropPageFixture fx;
    // The commas in the polygon separate coordinates; only selectedOpacity is a real.
    WWidget *pRoom = fx.addWidget(QStringLiteral("RoomSelector"), QStringLiteral("roomselector"),
                                  {{"polygon", "0,0 80,0 80,60 0,60 "}, {"selectedOpacity", "0.3"}});
    QVERIFY(fx.open(pRoom));
    fx.field<QSlider>(QStringLiteral("m_pSelectedOpacitySlider"))->setValue(45);
    // The undo entry names the value it returns to, 0,3. After undo, the redo entry names the
    // slider's 45 as 0,45.
    QCOMPARE(fx.undoText(), QStringLiteral("Edit: 0,3"));
    fx.undo();
    QCOMPARE(BCommandProcessor::instance()->redoCommandAt(0)->description(), QStringLiteral("Edit: 0,45"));
}

VVB_TEST_MAIN(TestDPropUserLocale)
#include "tst_dpropuserlocale.moc"
