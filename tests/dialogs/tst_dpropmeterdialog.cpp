/*
 * Checks the Properties-tab pages of the bar meter and the image meter through PropPageFixture.
 * Each test adds a meter whose settings come from meterSettings() or imageMeterSettings(), opens
 * its page and drives fields by name, then checks the widget property and the undo count. The bar
 * meter tests cover the form, field round trips, how a marker level is shown, read under a decimal
 * comma and refused when it is no number, the marker box replacing the page, and that confirming a
 * value already in force files nothing. The image meter tests cover its form and the opacity
 * slider, which files one edit on release and opens at the same position after a reload.
 */
#include "dialogs/DPropDialog.h"
#include "model/CControl.h"
#include "support/PropPageFixture.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "widgets/WWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

// The bar meter and image meter pages, opened by the Properties tab on a
// selected meter and worked through their forms.
class TestDPropMeterDialog : public QObject
{
    Q_OBJECT

private slots:
    void meterForm();
    void meterFields_data();
    void meterFields();
    void markerLevelShown_data();
    void markerLevelShown();
    void markerLevelWithDecimalComma();
    void markerLevelNotANumberIsRefused_data();
    void markerLevelNotANumberIsRefused();
    void markerFieldFollowsTheBox_data();
    void markerFieldFollowsTheBox();
    void meterValueInForceFilesNothing_data();
    void meterValueInForceFilesNothing();
    void imageMeterForm();
    void imageMeterFields_data();
    void imageMeterFields();
    void opacityOpensAtItsPosition_data();
    void opacityOpensAtItsPosition();
    void opacityReportedOnRelease();
    void opacityRoundTrip();
};

namespace {

using Settings = PropPageFixture::Settings;

// Geometry shared by both meter kinds; the form tests expect x 10, width 60 and height 200 to show
// back.
const Settings kGeometry = {{"x", "10"}, {"y", "20"}, {"width", "60"}, {"height", "200"}};

// A null markerLevel, the default, leaves the marker off; any non-null string, even an empty one,
// is stored and turns it on.
Settings meterSettings(const QString &markerLevel = QString())
{
    Settings settings = kGeometry;
    settings.append({QStringLiteral("text"), QStringLiteral("Mic")});
    settings.append({QStringLiteral("meterRate"), QStringLiteral("2x/s")});
    // A marker is on exactly when its level is stored.
    if (!markerLevel.isNull())
        settings.append({QStringLiteral("markerLevelPoint"), QString(markerLevel)});
    return settings;
}

// Opacity 0.5 opens the slider at 50, the position imageMeterForm and opacityReportedOnRelease
// start from.
Settings imageMeterSettings(const QString &opacity = QStringLiteral("0.5"))
{
    Settings settings = kGeometry;
    settings.append({QStringLiteral("imageOpacity"), QString(opacity)});
    settings.append({QStringLiteral("meterRate"), QStringLiteral("3x/s")});
    return settings;
}

WWidget *addMeter(PropPageFixture &fx, const Settings &settings)
{
    return fx.addWidget(QStringLiteral("Meter"), QStringLiteral("meter"), settings);
}

WWidget *addImageMeter(PropPageFixture &fx, const Settings &settings = imageMeterSettings())
{
    return fx.addWidget(QStringLiteral("MeterImage"), QStringLiteral("meterimage"), settings);
}

// The poll rates each meter page must list, in this order.
const QStringList kPollRates = {"1x/s", "2x/s", "3x/s", "4x/s", "5x/s"};

// Drags the handle to the value, then lets it go.
void dragAndRelease(QSlider *pSlider, int value)
{
    // With tracking off, moving the handle while it is held down leaves the value alone; releasing
    // it at a new position sets the value once, so one edit is filed per call.
    pSlider->setSliderDown(true);
    pSlider->setSliderPosition(value);
    pSlider->setSliderDown(false);
}

} // namespace

void TestDPropMeterDialog::meterForm()
{
    PropPageFixture fx;
    DPropDialog *pPage = fx.open(addMeter(fx, meterSettings("-20")));
    QVERIFY(pPage);
    QCOMPARE(QString::fromLatin1(pPage->metaObject()->className()), QStringLiteral("DPropMeterDialog"));
    // The page opens at 251 high between a minimum of 170 and a maximum of 300, so only its height
    // may change.
    QCOMPARE(pPage->size(), QSize(245, 251));
    QCOMPARE(pPage->minimumSize(), QSize(245, 170));
    QCOMPARE(pPage->maximumSize(), QSize(245, 300));
    // The "#" mask lets X take a sign; the "0000" mask keeps height to four digits.
    QCOMPARE(fx.field<QLineEdit>(QStringLiteral("m_pXPosEdit"))->inputMask(), QStringLiteral("#000"));
    QCOMPARE(fx.field<QLineEdit>(QStringLiteral("m_pHeightEdit"))->inputMask(), QStringLiteral("0000"));
    QCOMPARE(TestSupport::itemsOf(fx.field<QComboBox>(QStringLiteral("m_pMeterPollRateCombobox"))), kPollRates);
    QCOMPARE(fx.shown(QStringLiteral("m_pXPosEdit")), QStringLiteral("10"));
    QCOMPARE(fx.shown(QStringLiteral("m_pHeightEdit")), QStringLiteral("200"));
    QCOMPARE(fx.shown(QStringLiteral("m_pLabelEdit")), QStringLiteral("Mic"));
    QCOMPARE(fx.shown(QStringLiteral("m_pMeterPollRateCombobox")), QStringLiteral("2x/s"));
    // A stored level ticks the marker box and shows the level in its edit.
    QVERIFY(fx.field<QCheckBox>(QStringLiteral("m_pEnableLevelMarker"))->isChecked());
    QCOMPARE(fx.shown(QStringLiteral("m_pMarkerLevelEdit")), QStringLiteral("-20"));
    QCOMPARE(fx.undoCount(), 0);
}

void TestDPropMeterDialog::meterFields_data()
{
    QTest::addColumn<QString>("marker"); // the stored level; null: marker off
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("after");
    // A default QString is null, so rows with off start with the marker off.
    const QString off;
    QTest::newRow("x") << off << "type" << "m_pXPosEdit" << "35" << int(WidgetPropertyId::XPos) << "35";
    QTest::newRow("y") << off << "type" << "m_pYPosEdit" << "-4" << int(WidgetPropertyId::YPos) << "-4";
    QTest::newRow("width") << off << "type" << "m_pWidthEdit" << "80" << int(WidgetPropertyId::Width) << "80";
    QTest::newRow("height") << off << "type" << "m_pHeightEdit" << "150" << int(WidgetPropertyId::Height) << "150";
    QTest::newRow("text") << off << "type" << "m_pLabelEdit" << "Podium" << int(WidgetPropertyId::Text)
                          << "Podium";
    QTest::newRow("empty text") << off << "type" << "m_pLabelEdit" << "" << int(WidgetPropertyId::Text) << "";
    QTest::newRow("poll rate") << off << "pick" << "m_pMeterPollRateCombobox" << "5x/s"
                               << int(WidgetPropertyId::MeterRate) << "5x/s";
    // The box rows start from the other state so each is a change: "marker on" ticks a meter
    // without a level, "marker off" unticks one stored at -20.
    QTest::newRow("marker on") << off << "tick" << "m_pEnableLevelMarker" << "" << int(WidgetPropertyId::MarkerEnabled)
                               << "true";
    QTest::newRow("marker off") << "-20" << "untick" << "m_pEnableLevelMarker" << ""
                                << int(WidgetPropertyId::MarkerEnabled) << "false";
    // The level rows start with the marker on, since markerFieldFollowsTheBox shows the level edit
    // hidden while it is off.
    QTest::newRow("marker level") << "-20" << "type" << "m_pMarkerLevelEdit" << "-12.5"
                                  << int(WidgetPropertyId::MarkerLevel) << "-12.5";
    QTest::newRow("marker level above") << "-20" << "type" << "m_pMarkerLevelEdit" << "-6.25"
                                        << int(WidgetPropertyId::MarkerLevel) << "-6.25";
}

void TestDPropMeterDialog::meterFields()
{
    QFETCH(QString, marker);
    QFETCH(QString, action);
    QFETCH(QString, field);
    QFETCH(QString, input);
    QFETCH(int, id);
    QFETCH(QString, after);
    PropPageFixture fx;
    WWidget *pMeter = addMeter(fx, meterSettings(marker));
    // An empty string from roundTrip is success; anything else is printed as the failure message.
    const QString failed = fx.roundTrip(pMeter, action, field, input, id, after);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestDPropMeterDialog::markerLevelShown_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("shown");
    // -0.3 and -0.5 show as "0" while -0.51 and -0.7 show as stored; six significant digits are
    // kept, so -12.34567 shows as -12.3457.
    QTest::newRow("-0.3") << "-0.3" << "0";
    QTest::newRow("-0.5 rounds up") << "-0.5" << "0";
    QTest::newRow("zero") << "0" << "0";
    QTest::newRow("-0.51") << "-0.51" << "-0.51";
    QTest::newRow("-0.7") << "-0.7" << "-0.7";
    QTest::newRow("-1") << "-1" << "-1";
    QTest::newRow("-12.5") << "-12.5" << "-12.5";
    QTest::newRow("-20") << "-20" << "-20";
    QTest::newRow("six digits") << "-12.34567" << "-12.3457";
}

void TestDPropMeterDialog::markerLevelShown()
{
    QFETCH(QString, level);
    QFETCH(QString, shown);
    PropPageFixture fx;
    QVERIFY(fx.open(addMeter(fx, meterSettings(level))));
    QCOMPARE(fx.shown(QStringLiteral("m_pMarkerLevelEdit")), shown);
}

// Under a locale with a decimal comma the level is typed and shown with it.
void TestDPropMeterDialog::markerLevelWithDecimalComma()
{
    const TestSupport::LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    PropPageFixture fx;
    WWidget *pMeter = addMeter(fx, meterSettings("-20.5"));
    QVERIFY(fx.open(pMeter));
    // -20.5 was stored with a point but shows with the locale's comma.
    QCOMPARE(fx.shown(QStringLiteral("m_pMarkerLevelEdit")), QStringLiteral("-20,5"));
    QVERIFY(fx.type(QStringLiteral("m_pMarkerLevelEdit"), QStringLiteral("-12,5")));
    // The comma is read as the decimal separator; -12.5 is exact in float, so the compare is
    // exact.
    QCOMPARE(pMeter->propertyValue(WidgetPropertyId::MarkerLevel).toFloat(), -12.5f);
    QCOMPARE(fx.shown(QStringLiteral("m_pMarkerLevelEdit")), QStringLiteral("-12,5"));
    QCOMPARE(fx.undoCount(), 1);
    // Confirmed as shown, the level in force is no edit.
    QVERIFY(fx.type(QStringLiteral("m_pMarkerLevelEdit"), QStringLiteral("-12,5")));
    QCOMPARE(fx.undoCount(), 1);
}

void TestDPropMeterDialog::markerLevelNotANumberIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    // Each row is something the field cannot read as a number: a word, nothing at all, and a
    // number followed by a unit.
    QTest::newRow("word") << "loud";
    QTest::newRow("empty") << "";
    QTest::newRow("with a unit") << "-12 dB";
}

// A level that is no number is refused where it was typed, as the range
// fields refuse: red with the reason, no undo step, the level kept.
void TestDPropMeterDialog::markerLevelNotANumberIsRefused()
{
    QFETCH(QString, typed);
    PropPageFixture fx;
    WWidget *pMeter = addMeter(fx, meterSettings("-20"));
    QVERIFY(fx.open(pMeter));
    QVERIFY(fx.type(QStringLiteral("m_pMarkerLevelEdit"), typed));
    QCOMPARE(fx.undoCount(), 0);
    // The level stored before stays in force.
    QCOMPARE(pMeter->propertyValue(WidgetPropertyId::MarkerLevel).toFloat(), -20.0f);
    const QLineEdit *pEdit = fx.field<QLineEdit>(QStringLiteral("m_pMarkerLevelEdit"));
    // The refused text stays in the field rather than being reset to -20.
    QCOMPARE(pEdit->text(), typed);
    QCOMPARE(pEdit->palette().color(QPalette::Text), QColor(Qt::red));
    QCOMPARE(pEdit->toolTip(), QStringLiteral("Type a number."));

    // A number typed then is taken, and the field looks as usual again.
    QVERIFY(fx.type(QStringLiteral("m_pMarkerLevelEdit"), QStringLiteral("-6")));
    QCOMPARE(fx.undoCount(), 1);
    QCOMPARE(pMeter->propertyValue(WidgetPropertyId::MarkerLevel).toFloat(), -6.0f);
    // Looked up again rather than reusing pEdit, which would dangle if the accepted edit replaced
    // the page.
    pEdit = fx.field<QLineEdit>(QStringLiteral("m_pMarkerLevelEdit"));
    QVERIFY(pEdit->palette().color(QPalette::Text) != QColor(Qt::red));
    QVERIFY(pEdit->toolTip().isEmpty());
}

void TestDPropMeterDialog::markerFieldFollowsTheBox_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<bool>("on");
    // QString() is null, so the "off" row starts with no stored level.
    QTest::newRow("off") << QString() << false;
    QTest::newRow("on") << "-20" << true;
}

void TestDPropMeterDialog::markerFieldFollowsTheBox()
{
    QFETCH(QString, marker);
    QFETCH(bool, on);
    PropPageFixture fx;
    WWidget *pMeter = addMeter(fx, meterSettings(marker));
    // QPointer goes null if the page is deleted, so the later compare with fx.page() holds whether
    // the old page was deleted or only replaced.
    QPointer<DPropDialog> pPage = fx.open(pMeter);
    QVERIFY(pPage);
    QCOMPARE(fx.field<QCheckBox>(QStringLiteral("m_pEnableLevelMarker"))->isChecked(), on);
    QCOMPARE(fx.isVisible(QStringLiteral("m_pMarkerLevelEdit")), on);
    QCOMPARE(fx.isVisible(QStringLiteral("markerLevelLabel")), on);

    // The box files the edit; the page that replaces this one shows the result.
    QVERIFY(fx.tick(QStringLiteral("m_pEnableLevelMarker"), !on));
    QCOMPARE(pMeter->propertyValue(WidgetPropertyId::MarkerEnabled).toBool(), !on);
    QCOMPARE(fx.undoCount(), 1);
    QVERIFY(fx.page() != pPage.data());
    QCOMPARE(fx.isVisible(QStringLiteral("m_pMarkerLevelEdit")), !on);
    QCOMPARE(fx.isVisible(QStringLiteral("markerLevelLabel")), !on);

    // Undoing restores the first state, and the level edit on the page then open follows it back.
    fx.undo();
    QCOMPARE(fx.isVisible(QStringLiteral("m_pMarkerLevelEdit")), on);
}

void TestDPropMeterDialog::meterValueInForceFilesNothing_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("id");
    // Every row types the value already in force, so no edit is filed, the property keeps its
    // value and the page is not replaced.
    QTest::newRow("x") << "-20" << "m_pXPosEdit" << "10" << int(WidgetPropertyId::XPos);
    QTest::newRow("text") << "-20" << "m_pLabelEdit" << "Mic" << int(WidgetPropertyId::Text);
    QTest::newRow("marker level") << "-20" << "m_pMarkerLevelEdit" << "-20" << int(WidgetPropertyId::MarkerLevel);
    // -12.50 is another spelling of -12.5 and counts as the same level.
    QTest::newRow("marker level in another form") << "-12.5" << "m_pMarkerLevelEdit" << "-12.50"
                                                  << int(WidgetPropertyId::MarkerLevel);
    // Shown rounded: confirming the field as it stands keeps the level.
    QTest::newRow("marker level shown as 0") << "-0.3" << "m_pMarkerLevelEdit" << "0"
                                             << int(WidgetPropertyId::MarkerLevel);
    QTest::newRow("marker level -0.7") << "-0.7" << "m_pMarkerLevelEdit" << "-0.7"
                                       << int(WidgetPropertyId::MarkerLevel);
}

void TestDPropMeterDialog::meterValueInForceFilesNothing()
{
    QFETCH(QString, marker);
    QFETCH(QString, field);
    QFETCH(QString, input);
    QFETCH(int, id);
    PropPageFixture fx;
    WWidget *pMeter = addMeter(fx, meterSettings(marker));
    QPointer<DPropDialog> pPage = fx.open(pMeter);
    QVERIFY(pPage);
    // The property is read before typing; Type(id) turns the int column back into the property id.
    const QVariant before = pMeter->propertyValue(WidgetPropertyId::Type(id));
    QVERIFY(fx.type(field, input));
    QCOMPARE(fx.undoCount(), 0);
    QCOMPARE(pMeter->propertyValue(WidgetPropertyId::Type(id)), before);
    // The same page stays open, unlike after the box edit, which replaces it.
    QCOMPARE(fx.page(), pPage.data());
}

void TestDPropMeterDialog::imageMeterForm()
{
    PropPageFixture fx;
    DPropDialog *pPage = fx.open(addImageMeter(fx));
    QVERIFY(pPage);
    QCOMPARE(QString::fromLatin1(pPage->metaObject()->className()), QStringLiteral("DPropMeterImageDialog"));
    // Opens at 237 high, with the height free to change between 200 and 250 and the width fixed at
    // 245.
    QCOMPARE(pPage->size(), QSize(245, 237));
    QCOMPARE(pPage->minimumSize(), QSize(245, 200));
    QCOMPARE(pPage->maximumSize(), QSize(245, 250));
    QCOMPARE(fx.field<QLineEdit>(QStringLiteral("m_pYPosEdit"))->inputMask(), QStringLiteral("#000"));
    QCOMPARE(fx.field<QLineEdit>(QStringLiteral("m_pWidthEdit"))->inputMask(), QStringLiteral("0000"));
    auto *pSlider = fx.field<QSlider>(QStringLiteral("m_pOpacitySlider"));
    QVERIFY(pSlider);
    // Positions 5 to 100 stand for opacities 0.05 to 1 in hundredths, as the opening and release
    // tests show; with tracking off the slider reports only when let go.
    QCOMPARE(pSlider->minimum(), 5);
    QCOMPARE(pSlider->maximum(), 100);
    QVERIFY(!pSlider->hasTracking());
    QCOMPARE(pSlider->value(), 50);
    QCOMPARE(TestSupport::itemsOf(fx.field<QComboBox>(QStringLiteral("m_pMeterPollRateCombobox"))), kPollRates);
    QCOMPARE(fx.shown(QStringLiteral("m_pMeterPollRateCombobox")), QStringLiteral("3x/s"));
    QCOMPARE(fx.shown(QStringLiteral("m_pWidthEdit")), QStringLiteral("60"));
    QCOMPARE(fx.undoCount(), 0);
}

void TestDPropMeterDialog::imageMeterFields_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("after");
    QTest::newRow("x") << "type" << "m_pXPosEdit" << "-12" << int(WidgetPropertyId::XPos) << "-12";
    QTest::newRow("y") << "type" << "m_pYPosEdit" << "30" << int(WidgetPropertyId::YPos) << "30";
    QTest::newRow("width") << "type" << "m_pWidthEdit" << "90" << int(WidgetPropertyId::Width) << "90";
    QTest::newRow("height") << "type" << "m_pHeightEdit" << "120" << int(WidgetPropertyId::Height) << "120";
    QTest::newRow("poll rate") << "pick" << "m_pMeterPollRateCombobox" << "1x/s" << int(WidgetPropertyId::MeterRate)
                               << "1x/s";
}

void TestDPropMeterDialog::imageMeterFields()
{
    QFETCH(QString, action);
    QFETCH(QString, field);
    QFETCH(QString, input);
    QFETCH(int, id);
    QFETCH(QString, after);
    PropPageFixture fx;
    WWidget *pMeter = addImageMeter(fx);
    const QString failed = fx.roundTrip(pMeter, action, field, input, id, after);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestDPropMeterDialog::opacityOpensAtItsPosition_data()
{
    QTest::addColumn<QString>("opacity");
    QTest::addColumn<int>("position");
    // 0.29 has no exact binary form and is held just below 0.29, so a position of 29 shows the
    // opacity is rounded to the nearest hundredth, not cut off.
    QTest::newRow("0.29") << "0.29" << 29;
    QTest::newRow("0.3") << "0.3" << 30;
    QTest::newRow("0.05") << "0.05" << 5;
    QTest::newRow("1") << "1" << 100;
    // Below the slider's range: the slider stops at its end.
    QTest::newRow("0.02") << "0.02" << 5;
}

void TestDPropMeterDialog::opacityOpensAtItsPosition()
{
    QFETCH(QString, opacity);
    QFETCH(int, position);
    PropPageFixture fx;
    QVERIFY(fx.open(addImageMeter(fx, imageMeterSettings(opacity))));
    QCOMPARE(fx.field<QSlider>(QStringLiteral("m_pOpacitySlider"))->value(), position);
    QCOMPARE(fx.undoCount(), 0);
}

void TestDPropMeterDialog::opacityReportedOnRelease()
{
    PropPageFixture fx;
    WWidget *pMeter = addImageMeter(fx);
    QVERIFY(fx.open(pMeter));
    auto *pSlider = fx.field<QSlider>(QStringLiteral("m_pOpacitySlider"));
    // While the handle is held, moving it through 40 to 5 files nothing and the opacity stays 0.5.
    pSlider->setSliderDown(true);
    pSlider->setSliderPosition(40);
    pSlider->setSliderPosition(5);
    QCOMPARE(fx.undoCount(), 0);
    QCOMPARE(pMeter->propertyValue(WidgetPropertyId::Opacity).toDouble(), 0.5);
    // Releasing at 5 files exactly one edit, setting 0.05; the pass through 40 leaves no entry of
    // its own.
    pSlider->setSliderDown(false);
    QCOMPARE(fx.undoCount(), 1);
    // The undo text names the opacity before the edit.
    QCOMPARE(fx.undoText(), QStringLiteral("Edit: 0.5"));
    QCOMPARE(pMeter->propertyValue(WidgetPropertyId::Opacity).toDouble(), 0.05);
    fx.undo();
    QCOMPARE(pMeter->propertyValue(WidgetPropertyId::Opacity).toDouble(), 0.5);
    // Undo also moves the slider back, so the open page follows the property.
    QCOMPARE(fx.field<QSlider>(QStringLiteral("m_pOpacitySlider"))->value(), 50);
}

// Every position set with the slider opens there again, after a save and
// load of the project too (the file keeps single precision).
void TestDPropMeterDialog::opacityRoundTrip()
{
    PropPageFixture fx;
    WWidget *pMeter = addImageMeter(fx, imageMeterSettings(QStringLiteral("1")));
    QVERIFY(fx.open(pMeter));
    // All 96 positions are tried; the meter starts at 1, so the first drag goes from 100 to 5 and
    // each later one moves by one, every release being a change.
    for (int position = 5; position <= 100; ++position) {
        const int entries = fx.undoCount();
        // The slider is looked up anew on each pass, after the two opens at the end of the last
        // one.
        dragAndRelease(fx.field<QSlider>(QStringLiteral("m_pOpacitySlider")), position);
        QCOMPARE(fx.undoCount(), entries + 1);
        QCOMPARE(fx.field<QSlider>(QStringLiteral("m_pOpacitySlider"))->value(), position);
        // The meter is reloaded as a separate widget; its control is initialized and attached to
        // the fixture's model before its page is opened, and it must open at the position just
        // set.
        WWidget *pLoaded = fx.fx().reload(pMeter);
        QVERIFY(pLoaded);
        pLoaded->control()->initialize();
        pLoaded->control()->attachModel(fx.model());
        QVERIFY(fx.open(pLoaded));
        QCOMPARE(fx.field<QSlider>(QStringLiteral("m_pOpacitySlider"))->value(), position);
        // The original meter's page is opened again so the next drag edits pMeter, not the loaded
        // copy.
        QVERIFY(fx.open(pMeter));
    }
}

VVB_TEST_MAIN(TestDPropMeterDialog)
#include "tst_dpropmeterdialog.moc"
