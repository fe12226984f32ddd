#include "support/LevelControlFixture.h"
#include "support/PropPageFixture.h"
#include "support/TestMain.h"
#include "widgets/WWidget.h"
#include "widgets/WidgetPropertyId.h"

#include <QLocale>
#include <QTest>

// The level pages in a process whose locale the user set to one with a
// decimal comma, as the desktop starts the editor: no default set by hand.
class TestDPropUserLocale : public QObject
{
    Q_OBJECT

public:
    static void initMain() { qputenv("LC_ALL", "de_DE.UTF-8"); }

private slots:
    void initTestCase();
    void levelTakesTheUsersDecimalComma_data();
    void levelTakesTheUsersDecimalComma();
};

void TestDPropUserLocale::initTestCase()
{
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
}

void TestDPropUserLocale::levelTakesTheUsersDecimalComma_data()
{
    QTest::addColumn<bool>("levelButtons");
    QTest::newRow("fader") << false;
    QTest::newRow("level buttons") << true;
}

void TestDPropUserLocale::levelTakesTheUsersDecimalComma()
{
    QFETCH(bool, levelButtons);
    LevelControlFixture level(levelButtons);
    QVERIFY(level.pages->open(level.widget));
    QCOMPARE(level.pages->shown(QStringLiteral("m_pMinEdit")), QStringLiteral("-40"));
    QVERIFY(level.pages->type(QStringLiteral("m_pMaxEdit"), QStringLiteral("6,5")));
    QCOMPARE(level.pages->undoCount(), 1);
    QCOMPARE(level.widget->propertyValue(WidgetPropertyId::Maximum).toString(), QStringLiteral("6.5"));
    QCOMPARE(level.pages->shown(QStringLiteral("m_pMaxEdit")), QStringLiteral("6,5"));
    // The point groups thousands here: refused.
    QVERIFY(level.pages->type(QStringLiteral("m_pMaxEdit"), QStringLiteral("7.5")));
    QCOMPARE(level.pages->undoCount(), 1);
    QCOMPARE(level.widget->propertyValue(WidgetPropertyId::Maximum).toString(), QStringLiteral("6.5"));
}

VVB_TEST_MAIN(TestDPropUserLocale)
#include "tst_dpropuserlocale.moc"
