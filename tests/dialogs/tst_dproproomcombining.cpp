/*
 * Tests the properties pages of three controls: a room selector, an active-combination strip and a
 * combination selector, each added by addControl from its own base settings and opened through
 * PropPageFixture. Data-driven tests pick the control by its kind string. They check the page
 * class, size limits, masks and shown values, which geometry fields are hidden, and that each
 * field's edit round-trips to one property. Further tests cover the opacity sliders, which work in
 * whole percent from 5 to 100 over single-precision property values. They also cover a side margin
 * typed with no number, and inputs equal to the current value, which file no undo entry.
 */
#include "commands/BCommand.h"
#include "commands/BCommandProcessor.h"
#include "dialogs/DChooser.h"
#include "dialogs/DPropDialog.h"
#include "support/PropPageFixture.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "widgets/WWidget.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSlider>
#include <QTest>

// The pages of the room selector, the active-combination strip and the
// combination selector, opened by the Properties tab on a selected control
// and worked through their forms.
class TestDPropRoomCombining : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test function.
    void cleanup();
    void pageForm_data();
    void pageForm();
    void geometryShown_data();
    void geometryShown();
    void fields_data();
    void fields();
    void opacitySliderRoundTrip_data();
    void opacitySliderRoundTrip();
    void opacityOutOfRangeShowsAtBound();
    void opacityEditReadsAsShown_data();
    void opacityEditReadsAsShown();
    void sideMarginWithoutNumber_data();
    void sideMarginWithoutNumber();
    void currentValueFilesNothing_data();
    void currentValueFilesNothing();
};

namespace {

// The polygon spans 80 by 60; the opacities 0.8 and 0.2 appear on the sliders as 80 and 20.
const PropPageFixture::Settings kRoom = {{"x", "30"},
                                         {"y", "40"},
                                         {"polygon", "0,0 80,0 80,60 0,60 "},
                                         {"bordercolor", "#405060"},
                                         {"borderwidth", "2"},
                                         {"selectedOpacity", "0.8"},
                                         {"unselectedOpacity", "0.2"}};

// The colour feeds the text-colour swatch and the separator is ", ", both checked by pageForm and
// currentValueFilesNothing.
const PropPageFixture::Settings kStrip = {{"y", "40"},           {"height", "50"},
                                          {"color", "#102030"},  {"bordercolor", "#405060"},
                                          {"borderwidth", "2"},  {"separator", ", "},
                                          {"sideMargins", "12"}};

// Has no colour or border entries, and its page offers no border width choices.
const PropPageFixture::Settings kSelector = {{"y", "40"}, {"height", "50"}, {"sideMargins", "12"}};

// By widget kind: "roomselector", "activeroomcombo" or "comboselector".
WWidget *addControl(PropPageFixture &fx, const QString &kind, PropPageFixture::Settings extra = {})
{
    // Extra settings are appended after the base list, and a later entry for the same key is the
    // one read, as addRoomSelector relies on; any kind but the first two builds a combination
    // selector.
    if (kind == QLatin1String("roomselector"))
        return fx.addWidget(QStringLiteral("RoomSelector"), kind, kRoom + extra);
    if (kind == QLatin1String("activeroomcombo"))
        return fx.addWidget(QStringLiteral("ActiveRoomCombo"), kind, kStrip + extra);
    return fx.addWidget(QStringLiteral("ComboSelector"), kind, kSelector + extra);
}

// The two opacity entries follow kRoom's own, so they replace 0.8 and 0.2;
// opacityOutOfRangeShowsAtBound reads 0.01 and 1.5 back from the widget.
WWidget *addRoomSelector(PropPageFixture &fx, const QString &selectedOpacity, const QString &unselectedOpacity)
{
    return addControl(fx, QStringLiteral("roomselector"),
                      {{QStringLiteral("selectedOpacity"), selectedOpacity},
                       {QStringLiteral("unselectedOpacity"), unselectedOpacity}});
}

// Compared character for character with the side-margin tooltip, so any change in wording has to
// be made here too.
const char kMarginTip[] = "The Active Combination Control automatically adjusts to the width of the canvas.\n"
                          "This is used to adjust how much room is left on the sides.";

} // namespace

void TestDPropRoomCombining::cleanup()
{
    // Only the chooser responder is reset in this file.
    DChooser::setResponder({});
}

// Each row gives the page class, the page height with its minimum and maximum at a width of 245,
// and the border width choices; the strip's list starts at "0" where the room selector's starts at
// "0.25".
void TestDPropRoomCombining::pageForm_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("pageClass");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("minHeight");
    QTest::addColumn<int>("maxHeight");
    QTest::addColumn<QStringList>("borderWidths"); // empty: no border width field
    QTest::newRow("room selector") << "roomselector" << "DPropRoomSelectDialog" << 280 << 170 << 280
                                   << QStringList({"0.25", "0.5", "1", "2", "3", "4"});
    QTest::newRow("active combination") << "activeroomcombo" << "DPropActiveRoomComboDialog" << 276 << 170 << 300
                                        << QStringList({"0", "0.5", "1", "2", "3", "4"});
    QTest::newRow("combination selector") << "comboselector" << "DPropComboSelectionDialog" << 170 << 170 << 300
                                          << QStringList();
}

void TestDPropRoomCombining::pageForm()
{
    QFETCH(QString, kind);
    QFETCH(QString, pageClass);
    QFETCH(int, height);
    QFETCH(int, minHeight);
    QFETCH(int, maxHeight);
    QFETCH(QStringList, borderWidths);
    PropPageFixture fx;
    WWidget *pWidget = addControl(fx, kind);
    DPropDialog *pPage = fx.open(pWidget);
    QVERIFY(pPage);
    QCOMPARE(QString::fromLatin1(pPage->metaObject()->className()), pageClass);
    QCOMPARE(pPage->widget(), pWidget);
    QCOMPARE(pPage->size(), QSize(245, height));
    QCOMPARE(pPage->minimumSize(), QSize(245, minHeight));
    QCOMPARE(pPage->maximumSize(), QSize(245, maxHeight));
    QCOMPARE(fx.field<QLineEdit>(QStringLiteral("m_pXPosEdit"))->inputMask(), QStringLiteral("#000"));
    QCOMPARE(fx.field<QLineEdit>(QStringLiteral("m_pYPosEdit"))->inputMask(), QStringLiteral("#000"));
    QCOMPARE(fx.field<QLineEdit>(QStringLiteral("m_pWidthEdit"))->inputMask(), QStringLiteral("0000"));
    QCOMPARE(fx.field<QLineEdit>(QStringLiteral("m_pHeightEdit"))->inputMask(), QStringLiteral("0000"));
    QCOMPARE(fx.shown(QStringLiteral("m_pYPosEdit")), QStringLiteral("40"));
    QCOMPARE(TestSupport::itemsOf(fx.field<QComboBox>(QStringLiteral("m_pBorderWidth"))), borderWidths);
    // The combination selector has no choices, so its border width is not compared.
    if (!borderWidths.isEmpty())
        QCOMPARE(fx.shown(QStringLiteral("m_pBorderWidth")), QStringLiteral("2"));
    // Each optional field is checked only on pages that have it, so one test covers all three
    // kinds; a page lacking the field skips the check rather than failing.
    if (auto *pSwatch = fx.field<QLabel>(QStringLiteral("m_pBorderColor")))
        QCOMPARE(pSwatch->palette().color(QPalette::Window), QColor(0x40, 0x50, 0x60));
    if (auto *pSwatch = fx.field<QLabel>(QStringLiteral("m_pTextColor")))
        QCOMPARE(pSwatch->palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));
    if (auto *pMargin = fx.field<QLineEdit>(QStringLiteral("m_pSideMarginEdit"))) {
        // "#000" allows a sign, so the margin may be negative; the separator below has no mask, so
        // any text, spaces included, is kept.
        QCOMPARE(pMargin->inputMask(), QStringLiteral("#000"));
        QCOMPARE(pMargin->toolTip(), QString::fromUtf8(kMarginTip));
        QCOMPARE(pMargin->text(), QStringLiteral("12"));
    }
    if (auto *pSeparator = fx.field<QLineEdit>(QStringLiteral("m_pSeparatorEdit"))) {
        QVERIFY(pSeparator->inputMask().isEmpty());
        QCOMPARE(pSeparator->text(), QStringLiteral(", "));
    }
    if (auto *pSlider = fx.field<QSlider>(QStringLiteral("m_pSelectedOpacitySlider"))) {
        // The slider works in whole percent, 5 to 100 being 0.05 to 1.0, so 0.8 shows as 80; with
        // tracking off, a dragged handle changes the value only on release.
        QCOMPARE(pSlider->minimum(), 5);
        QCOMPARE(pSlider->maximum(), 100);
        QVERIFY(!pSlider->hasTracking());
        QCOMPARE(pSlider->value(), 80);
        QCOMPARE(fx.field<QSlider>(QStringLiteral("m_pUnselectedOpacitySlider"))->value(), 20);
        // kRoom sets no preview flag, so the box starts unchecked.
        QVERIFY(!fx.field<QCheckBox>(QStringLiteral("m_pShowSelectedCheckBox"))->isChecked());
    }
    QCOMPARE(fx.undoCount(), 0);
}

// Only the room selector shows X and width; the other two hide both labels and edits but still
// have them as children.
void TestDPropRoomCombining::geometryShown_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    QTest::newRow("room selector") << "roomselector"
                                   << QStringList({"xposLabel", "m_pXPosEdit", "widthLabel", "m_pWidthEdit",
                                                   "m_pYPosEdit", "m_pHeightEdit"})
                                   << QStringList();
    QTest::newRow("active combination")
        << "activeroomcombo" << QStringList({"m_pYPosEdit", "m_pHeightEdit"})
        << QStringList({"xposLabel", "m_pXPosEdit", "widthLabel", "m_pWidthEdit"});
    QTest::newRow("combination selector")
        << "comboselector" << QStringList({"m_pYPosEdit", "m_pHeightEdit"})
        << QStringList({"xposLabel", "m_pXPosEdit", "widthLabel", "m_pWidthEdit"});
}

void TestDPropRoomCombining::geometryShown()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    PropPageFixture fx;
    QVERIFY(fx.open(addControl(fx, kind)));
    for (const QString &name : shown) {
        // A hidden field must still exist, so a missing child fails here rather than passing as
        // not visible.
        QVERIFY2(fx.field<QWidget>(name), qPrintable(name));
        QVERIFY2(fx.isVisible(name), qPrintable(name));
    }
    for (const QString &name : hidden) {
        QVERIFY2(fx.field<QWidget>(name), qPrintable(name));
        QVERIFY2(!fx.isVisible(name), qPrintable(name));
    }
    // Left and entered again: still hidden.
    fx.page()->hide();
    fx.page()->show();
    for (const QString &name : hidden)
        QVERIFY2(!fx.isVisible(name), qPrintable(name));
}

// "tick" needs no input and "pick" chooses a combo item by its text; the strip's "0" border width
// is an item the room selector's list lacks.
void TestDPropRoomCombining::fields_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("after");
    QTest::newRow("room x") << "roomselector" << "type" << "m_pXPosEdit" << "-10" << int(WidgetPropertyId::XPos)
                            << "-10";
    QTest::newRow("room y") << "roomselector" << "type" << "m_pYPosEdit" << "55" << int(WidgetPropertyId::YPos)
                            << "55";
    QTest::newRow("room width") << "roomselector" << "type" << "m_pWidthEdit" << "160"
                                << int(WidgetPropertyId::Width) << "160";
    QTest::newRow("room height") << "roomselector" << "type" << "m_pHeightEdit" << "90"
                                 << int(WidgetPropertyId::Height) << "90";
    QTest::newRow("room border colour") << "roomselector" << "colour" << "m_pBorderColorSet" << "#aabbcc"
                                        << int(WidgetPropertyId::BorderColor) << "#aabbcc";
    QTest::newRow("room border width") << "roomselector" << "pick" << "m_pBorderWidth" << "4"
                                       << int(WidgetPropertyId::BorderWidth) << "4";
    QTest::newRow("room preview") << "roomselector" << "tick" << "m_pShowSelectedCheckBox" << ""
                                  << int(WidgetPropertyId::ShowSelected) << "true";
    QTest::newRow("strip y") << "activeroomcombo" << "type" << "m_pYPosEdit" << "70" << int(WidgetPropertyId::YPos)
                             << "70";
    QTest::newRow("strip height") << "activeroomcombo" << "type" << "m_pHeightEdit" << "60"
                                  << int(WidgetPropertyId::Height) << "60";
    QTest::newRow("strip text colour") << "activeroomcombo" << "colour" << "m_pTextColorSet" << "#aabbcc"
                                       << int(WidgetPropertyId::TextColor) << "#aabbcc";
    QTest::newRow("strip border colour") << "activeroomcombo" << "colour" << "m_pBorderColorSet" << "#010203"
                                         << int(WidgetPropertyId::BorderColor) << "#010203";
    QTest::newRow("strip no border") << "activeroomcombo" << "pick" << "m_pBorderWidth" << "0"
                                     << int(WidgetPropertyId::BorderWidth) << "0";
    QTest::newRow("strip separator") << "activeroomcombo" << "type" << "m_pSeparatorEdit" << " / "
                                     << int(WidgetPropertyId::Separator) << " / ";
    QTest::newRow("strip side margin") << "activeroomcombo" << "type" << "m_pSideMarginEdit" << "25"
                                       << int(WidgetPropertyId::SideMargin) << "25";
    QTest::newRow("selector y") << "comboselector" << "type" << "m_pYPosEdit" << "70" << int(WidgetPropertyId::YPos)
                                << "70";
    QTest::newRow("selector height") << "comboselector" << "type" << "m_pHeightEdit" << "60"
                                     << int(WidgetPropertyId::Height) << "60";
    QTest::newRow("selector side margin") << "comboselector" << "type" << "m_pSideMarginEdit" << "8"
                                          << int(WidgetPropertyId::SideMargin) << "8";
}

void TestDPropRoomCombining::fields()
{
    QFETCH(QString, kind);
    QFETCH(QString, action);
    QFETCH(QString, field);
    QFETCH(QString, input);
    QFETCH(int, id);
    QFETCH(QString, after);
    PropPageFixture fx;
    const QString failed = fx.roundTrip(addControl(fx, kind), action, field, input, id, after);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

// Both sliders share these rows with opacityEditReadsAsShown.
void TestDPropRoomCombining::opacitySliderRoundTrip_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("id");
    QTest::newRow("selected") << "m_pSelectedOpacitySlider" << int(WidgetPropertyId::SelectedOpacity);
    QTest::newRow("unselected") << "m_pUnselectedOpacitySlider" << int(WidgetPropertyId::UnselectedOpacity);
}

void TestDPropRoomCombining::opacitySliderRoundTrip()
{
    QFETCH(QString, slider);
    QFETCH(int, id);
    PropPageFixture fx;
    // Both opacities start at 0.3, so each slider starts at 30.
    WWidget *pRoom = addRoomSelector(fx, QStringLiteral("0.3"), QStringLiteral("0.3"));
    QVERIFY(fx.open(pRoom));
    int filed = 0;
    // 5 to 100 holds 96 values; 30 is skipped because setting the current value files no edit, so
    // the loop files 95 and filed tracks the undo count one by one.
    for (int value = 5; value <= 100; ++value) {
        if (value == 30)
            continue;
        // A keyboard step or a released handle lands here; every edit shows a fresh page.
        fx.field<QSlider>(slider)->setValue(value);
        ++filed;
        QCOMPARE(fx.undoCount(), filed);
        // Kept in single precision.
        QCOMPARE(pRoom->propertyValue(WidgetPropertyId::Type(id)).toFloat(), float(value / 100.0));
        // The slider reads back the value just set.
        QCOMPARE(fx.field<QSlider>(slider)->value(), value);
    }
    // The last edit set 100; undoing it restores 99, the value set before it.
    fx.undo();
    QCOMPARE(fx.field<QSlider>(slider)->value(), 99);
}

// 0.01 lies below the 5 percent bottom and 1.5 above 100, so the sliders show 5 and 100 without
// filing an edit, and the widget keeps both stored values.
void TestDPropRoomCombining::opacityOutOfRangeShowsAtBound()
{
    PropPageFixture fx;
    WWidget *pRoom = addRoomSelector(fx, QStringLiteral("0.01"), QStringLiteral("1.5"));
    QVERIFY(fx.open(pRoom));
    QCOMPARE(fx.field<QSlider>(QStringLiteral("m_pSelectedOpacitySlider"))->value(), 5);
    QCOMPARE(fx.field<QSlider>(QStringLiteral("m_pUnselectedOpacitySlider"))->value(), 100);
    QCOMPARE(fx.undoCount(), 0);
    QCOMPARE(pRoom->propertyValue(WidgetPropertyId::SelectedOpacity).toFloat(), 0.01f);
    QCOMPARE(pRoom->propertyValue(WidgetPropertyId::UnselectedOpacity).toFloat(), 1.5f);
}

void TestDPropRoomCombining::opacityEditReadsAsShown_data()
{
    // Reuses the slider rows so both opacities are checked.
    opacitySliderRoundTrip_data();
}

// The room keeps its opacities in single precision: the Undo List names the
// value as it was typed, not the digits of the nearest double.
void TestDPropRoomCombining::opacityEditReadsAsShown()
{
    QFETCH(QString, slider);
    QFETCH(int, id);
    PropPageFixture fx;
    WWidget *pRoom = addRoomSelector(fx, QStringLiteral("0.3"), QStringLiteral("0.3"));
    QVERIFY(fx.open(pRoom));
    // The property is held as QMetaType::Float, not double.
    QCOMPARE(pRoom->propertyValue(WidgetPropertyId::Type(id)).typeId(), int(QMetaType::Float));
    fx.field<QSlider>(slider)->setValue(45);
    QCOMPARE(fx.undoCount(), 1);
    // The undo entry names the value it replaces, 0.3, not the new 0.45.
    QCOMPARE(fx.undoText(), QStringLiteral("Edit: 0.3"));
    fx.undo();
    // After the undo the same command sits on the redo stack and names 0.45, the value undo just
    // replaced; redo turns it back into the 0.3 entry.
    QCOMPARE(BCommandProcessor::instance()->redoCommandAt(0)->description(), QStringLiteral("Edit: 0.45"));
    fx.redo();
    QCOMPARE(fx.undoText(), QStringLiteral("Edit: 0.3"));
}

// Both inputs pass the "#000" mask but hold no digit.
void TestDPropRoomCombining::sideMarginWithoutNumber_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::newRow("strip, empty") << "activeroomcombo" << "";
    QTest::newRow("strip, sign alone") << "activeroomcombo" << "-";
    QTest::newRow("selector, empty") << "comboselector" << "";
    QTest::newRow("selector, sign alone") << "comboselector" << "-";
}

void TestDPropRoomCombining::sideMarginWithoutNumber()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    PropPageFixture fx;
    WWidget *pWidget = addControl(fx, kind);
    QVERIFY(fx.open(pWidget));
    QVERIFY(fx.type(QStringLiteral("m_pSideMarginEdit"), typed));
    // Such input still files one edit, storing 0, and the field then shows "0" rather than what
    // was typed.
    QCOMPARE(fx.undoCount(), 1);
    QCOMPARE(pWidget->propertyValue(WidgetPropertyId::SideMargin).toInt(), 0);
    QCOMPARE(fx.shown(QStringLiteral("m_pSideMarginEdit")), QStringLiteral("0"));
}

// Each input equals the base settings: y 40, border colour #405060, separator ", ", text colour
// #102030, height 50; an empty colour input cancels the colour dialog.
void TestDPropRoomCombining::currentValueFilesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("input");
    QTest::newRow("room y") << "roomselector" << "type" << "m_pYPosEdit" << "40";
    QTest::newRow("room border colour") << "roomselector" << "colour" << "m_pBorderColorSet" << "#405060";
    QTest::newRow("room cancelled colour") << "roomselector" << "colour" << "m_pBorderColorSet" << "";
    QTest::newRow("strip separator") << "activeroomcombo" << "type" << "m_pSeparatorEdit" << ", ";
    QTest::newRow("strip text colour") << "activeroomcombo" << "colour" << "m_pTextColorSet" << "#102030";
    QTest::newRow("strip cancelled colour") << "activeroomcombo" << "colour" << "m_pBorderColorSet" << "";
    QTest::newRow("strip height") << "activeroomcombo" << "type" << "m_pHeightEdit" << "50";
    QTest::newRow("selector y") << "comboselector" << "type" << "m_pYPosEdit" << "40";
}

void TestDPropRoomCombining::currentValueFilesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, action);
    QFETCH(QString, field);
    QFETCH(QString, input);
    PropPageFixture fx;
    QPointer<DPropDialog> pPage = fx.open(addControl(fx, kind));
    QVERIFY(pPage);
    QVERIFY(fx.work(action, field, input));
    QCOMPARE(fx.undoCount(), 0);
    // The guarded pointer is still set and matches the fixture's page, so the page was neither
    // deleted nor replaced.
    QCOMPARE(fx.page(), pPage.data());
}

VVB_TEST_MAIN(TestDPropRoomCombining)
#include "tst_dproproomcombining.moc"
