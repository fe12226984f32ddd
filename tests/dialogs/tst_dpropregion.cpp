/*
 * Tests the properties page that the Properties tab opens on a region widget, built by
 * PropPageFixture from the kRegion settings. Each test adds a region and opens its page through
 * the fixture. It then checks the form, or works a field through the fixture's type, colour, pick
 * or panel-chooser actions, and reads back the widget's property values and the fixture's undo
 * count. The accepted edits checked here file one undo entry each, while an input equal to the
 * current value or a cancelled chooser files none. cleanup resets the chooser and modal responders
 * between test functions.
 */
#include "dialogs/DChooser.h"
#include "dialogs/DModalDialog.h"
#include "dialogs/DPropDialog.h"
#include "support/PropPageFixture.h"
#include "support/TestMain.h"
#include "widgets/WWidget.h"
#include "widgets/WidgetPropertyId.h"

#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

// The region page, opened by the Properties tab on a selected region and
// worked through its form.
class TestDPropRegion : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test function.
    void cleanup();
    void regionForm();
    void regionFields_data();
    void regionFields();
    void borderWidthWithoutItem();
    void currentValueFilesNothing_data();
    void currentValueFilesNothing();
    void pathButtonChoosesPanel();
};

namespace {

// The polygon spans 100 by 40, which the page shows as width and height; the colours appear as
// swatches 0x102030 and 0x405060, and the path is the link target that regionForm reads back.
const PropPageFixture::Settings kRegion = {{"x", "50"},
                                           {"y", "60"},
                                           {"polygon", "0,0 100,0 100,40 0,40 "},
                                           {"fieldcolor", "#102030"},
                                           {"bordercolor", "#405060"},
                                           {"borderwidth", "2"},
                                           {"path", "Floor 1/Hall"}};

// Adds a widget of class "Region" and kind "region"; borderWidthWithoutItem passes its own
// settings in place of kRegion.
WWidget *addRegion(PropPageFixture &fx, const PropPageFixture::Settings &settings = kRegion)
{
    return fx.addWidget(QStringLiteral("Region"), QStringLiteral("region"), settings);
}

} // namespace

void TestDPropRegion::cleanup()
{
    // Both responders are reset to empty values so that a scripted chooser or modal-dialog answer
    // from one test cannot answer a dialog in the next.
    DChooser::setResponder({});
    DModalDialog::setResponder({});
}

// Opening the page must file no edit (undo count 0), and the page must be the region class with a
// fixed width of 245 and a height between 170 and 210.
void TestDPropRegion::regionForm()
{
    PropPageFixture fx;
    WWidget *pRegion = addRegion(fx);
    DPropDialog *pPage = fx.open(pRegion);
    QVERIFY(pPage);
    QCOMPARE(QString::fromLatin1(pPage->metaObject()->className()), QStringLiteral("DPropRegionDialog"));
    QCOMPARE(pPage->size(), QSize(245, 201));
    QCOMPARE(pPage->minimumSize(), QSize(245, 170));
    QCOMPARE(pPage->maximumSize(), QSize(245, 210));
    // In a Qt input mask "#" allows a sign or digit and "0" only a digit, each position optional,
    // so X may be negative while height may not.
    QCOMPARE(fx.field<QLineEdit>(QStringLiteral("m_pXPosEdit"))->inputMask(), QStringLiteral("#000"));
    QCOMPARE(fx.field<QLineEdit>(QStringLiteral("m_pHeightEdit"))->inputMask(), QStringLiteral("0000"));
    QCOMPARE(fx.shown(QStringLiteral("m_pXPosEdit")), QStringLiteral("50"));
    QCOMPARE(fx.shown(QStringLiteral("m_pWidthEdit")), QStringLiteral("100"));
    QCOMPARE(fx.shown(QStringLiteral("m_pHeightEdit")), QStringLiteral("40"));
    QCOMPARE(fx.shown(QStringLiteral("m_pBorderWidth")), QStringLiteral("2"));
    QCOMPARE(fx.field<QLabel>(QStringLiteral("m_pFieldColor"))->palette().color(QPalette::Window),
             QColor(0x10, 0x20, 0x30));
    QCOMPARE(fx.field<QLabel>(QStringLiteral("m_pBorderColor"))->palette().color(QPalette::Window),
             QColor(0x40, 0x50, 0x60));
    // The target is shown, never typed.
    QCOMPARE(fx.shown(QStringLiteral("m_pPathEdit")), pRegion->propertyValue(WidgetPropertyId::LinkPath).toString());
    // Guards against the comparison above passing with both sides empty.
    QVERIFY(!fx.shown(QStringLiteral("m_pPathEdit")).isEmpty());
    QVERIFY(fx.field<QLineEdit>(QStringLiteral("m_pPathEdit"))->isReadOnly());
    // Typing into the read-only path edit is refused, so the fixture's type reports failure.
    QVERIFY(!fx.type(QStringLiteral("m_pPathEdit"), QStringLiteral("Other")));
    QCOMPARE(fx.undoCount(), 0);
}

// Each row names the fixture action, the field's object name, the input, the property id and the
// value expected on the widget afterwards; X takes -20 because its mask allows a sign.
void TestDPropRegion::regionFields_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("after");
    QTest::newRow("x") << "type" << "m_pXPosEdit" << "-20" << int(WidgetPropertyId::XPos) << "-20";
    QTest::newRow("y") << "type" << "m_pYPosEdit" << "70" << int(WidgetPropertyId::YPos) << "70";
    QTest::newRow("width") << "type" << "m_pWidthEdit" << "200" << int(WidgetPropertyId::Width) << "200";
    QTest::newRow("height") << "type" << "m_pHeightEdit" << "80" << int(WidgetPropertyId::Height) << "80";
    QTest::newRow("field colour") << "colour" << "m_pFieldColorSet" << "#aabbcc" << int(WidgetPropertyId::FieldColor)
                                  << "#aabbcc";
    QTest::newRow("border colour") << "colour" << "m_pBorderColorSet" << "#010203"
                                   << int(WidgetPropertyId::BorderColor) << "#010203";
    QTest::newRow("border width") << "pick" << "m_pBorderWidth" << "3" << int(WidgetPropertyId::BorderWidth) << "3";
}

void TestDPropRegion::regionFields()
{
    QFETCH(QString, action);
    QFETCH(QString, field);
    QFETCH(QString, input);
    QFETCH(int, id);
    QFETCH(QString, after);
    PropPageFixture fx;
    // roundTrip returns an empty string on success or a description of the failing step, which
    // QVERIFY2 prints.
    const QString failed = fx.roundTrip(addRegion(fx), action, field, input, id, after);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestDPropRegion::borderWidthWithoutItem()
{
    PropPageFixture fx;
    PropPageFixture::Settings settings = kRegion;
    // A second "borderwidth" entry is appended after kRegion's "2"; the widget reads 1.5, as
    // checked below, so the later entry is the one in force.
    settings.append({QStringLiteral("borderwidth"), QStringLiteral("1.5")});
    WWidget *pRegion = addRegion(fx, settings);
    QVERIFY(fx.open(pRegion));
    // 1.5 matches no combo item, and the combo shows "0.25" without filing an edit or changing the
    // stored 1.5; picking 3 afterwards files exactly one edit.
    QCOMPARE(fx.shown(QStringLiteral("m_pBorderWidth")), QStringLiteral("0.25"));
    QCOMPARE(fx.undoCount(), 0);
    QCOMPARE(pRegion->propertyValue(WidgetPropertyId::BorderWidth).toDouble(), 1.5);
    QVERIFY(fx.pick(QStringLiteral("m_pBorderWidth"), QStringLiteral("3")));
    QCOMPARE(fx.undoCount(), 1);
    QCOMPARE(pRegion->propertyValue(WidgetPropertyId::BorderWidth).toDouble(), 3.0);
}

// Each input equals what kRegion already gives: y 60, width 100 from the polygon, field colour
// #102030; an empty colour input cancels the colour dialog.
void TestDPropRegion::currentValueFilesNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("input");
    QTest::newRow("y") << "type" << "m_pYPosEdit" << "60";
    QTest::newRow("width") << "type" << "m_pWidthEdit" << "100";
    QTest::newRow("field colour") << "colour" << "m_pFieldColorSet" << "#102030";
    QTest::newRow("cancelled colour") << "colour" << "m_pBorderColorSet" << "";
}

void TestDPropRegion::currentValueFilesNothing()
{
    QFETCH(QString, action);
    QFETCH(QString, field);
    QFETCH(QString, input);
    PropPageFixture fx;
    QPointer<DPropDialog> pPage = fx.open(addRegion(fx));
    QVERIFY(pPage);
    QVERIFY(fx.work(action, field, input));
    QCOMPARE(fx.undoCount(), 0);
    // The QPointer goes null if the page is deleted, so this also checks the page was neither
    // destroyed nor replaced by a new one.
    QCOMPARE(fx.page(), pPage.data());
}

// The target is chosen from the panel tree, one undoable edit; cancelling changes nothing.
void TestDPropRegion::pathButtonChoosesPanel()
{
    PropPageFixture fx;
    // Both collections hold a panel named Lobby, so only the collection name tells the two apart.
    fx.addCollection(QStringLiteral("Floor 1"), {QStringLiteral("Lobby"), QStringLiteral("Hall")});
    fx.addCollection(QStringLiteral("Floor 2"), {QStringLiteral("Lobby")});
    WWidget *pRegion = addRegion(fx);
    QVERIFY(fx.open(pRegion));
    const QString before = pRegion->propertyValue(WidgetPropertyId::LinkPath).toString();
    // The last argument 0 declines the choice and files nothing; 1 accepts it.
    QVERIFY(fx.choosePanel(QStringLiteral("Floor 2"), QStringLiteral("Lobby"), 0));
    QCOMPARE(fx.undoCount(), 0);
    QVERIFY(fx.choosePanel(QStringLiteral("Floor 2"), QStringLiteral("Lobby"), 1));
    // The stored path is relative and uses backslashes, unlike the slash in kRegion's saved path.
    QCOMPARE(pRegion->propertyValue(WidgetPropertyId::LinkPath).toString(), QStringLiteral("..\\Floor 2\\Lobby"));
    QCOMPARE(fx.shown(QStringLiteral("m_pPathEdit")), QStringLiteral("..\\Floor 2\\Lobby"));
    QCOMPARE(fx.undoCount(), 1);
    // Undo restores the path read before the choice.
    fx.undo();
    QCOMPARE(pRegion->propertyValue(WidgetPropertyId::LinkPath).toString(), before);
}

VVB_TEST_MAIN(TestDPropRegion)
#include "tst_dpropregion.moc"
