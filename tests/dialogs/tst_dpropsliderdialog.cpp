/*
 * Tests the fader page on a fader control's fader and the level-button page on level buttons, both
 * bound through fixtures to a level parameter with a starting range of -40 to 10 dB. addRows
 * supplies the field round-trip rows shared by the two pages. The range tests type into the Min
 * and Max edits and check three outcomes. An accepted value files one undo entry, a refused one
 * stays in the edit in red with the reason as tooltip, and a value already in force does neither.
 * Other tests cover a saved range wider than the limits, German number format, read-only range
 * edits for fixed-range models, the caption that edits the label widget, orientation, a cancelled
 * knob colour and the button type.
 */
#include "dialogs/DPropDialog.h"
#include "dialogs/DPropRange.h"
#include "model/CControl.h"
#include "support/BoundWidgetFixture.h"
#include "support/FaderFixture.h"
#include "support/LevelControlFixture.h"
#include "support/PropPageFixture.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "widgets/WLabel.h"
#include "widgets/WSlider.h"

#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QXmlAttributes>

// The fader page on the fader of a built-in fader control, and the
// level-button page on level buttons, each bound to a block whose level
// may be set from -60 to 12 and opened by the Properties tab.
class TestDPropSliderDialog : public QObject
{
    Q_OBJECT

private slots:
    void faderForm();
    void faderFields_data();
    void faderFields();
    void levelButtonFields_data();
    void levelButtonFields();
    void rangeChecks_data();
    void rangeChecks();
    void markedWhileTyping();
    void savedRangeWiderThanTheLimits_data();
    void savedRangeWiderThanTheLimits();
    void localeNumbers_data();
    void localeNumbers();
    void notSetUpPushesNothing();
    void fixedRangeIsReadOnly();
    void captionEditsTheLabelControl();
    void noLabelNoCaption();
    void orientationBothWays();
    void knobColourCancelled();
    void circularButtonsShown();
};

namespace {

using Settings = WidgetFixture::Settings;
using Fader = LevelControlFixture::Fader;
using Buttons = LevelControlFixture::Buttons;

// With fader true the rows end with the orientation radio, where horizontal stores rotation 90;
// otherwise they end with the caption, border and button-type rows, where "Circular Buttons"
// stores true; Max 12 sits at the limit and Min -50 inside it.
void addRows(bool fader)
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("after");
    QTest::newRow("x") << "type" << "m_pXPosEdit" << "30" << int(WidgetPropertyId::XPos) << "30";
    QTest::newRow("width") << "type" << "m_pWidthEdit" << "90" << int(WidgetPropertyId::Width) << "90";
    QTest::newRow("min") << "type" << "m_pMinEdit" << "-50" << int(WidgetPropertyId::Minimum) << "-50";
    QTest::newRow("max") << "type" << "m_pMaxEdit" << "12" << int(WidgetPropertyId::Maximum) << "12";
    QTest::newRow("units") << "pick" << "m_pUnitsEdit" << "Percent" << int(WidgetPropertyId::Units) << "Percent";
    QTest::newRow("knob colour") << "colour" << "m_pKnobColorSet" << "#123456" << int(WidgetPropertyId::KnobColor)
                                 << "#123456";
    if (fader) {
        QTest::newRow("horizontal") << "tick" << "m_pHorizontalRadioButton" << "" << int(WidgetPropertyId::Rotation)
                                    << "90";
    } else {
        QTest::newRow("text") << "type" << "m_pLabelEdit" << "Volume" << int(WidgetPropertyId::Text) << "Volume";
        QTest::newRow("border") << "tick" << "m_pBorder" << "" << int(WidgetPropertyId::HasBorder) << "true";
        QTest::newRow("button type") << "pick" << "m_pButtonTypeCombo" << "Circular Buttons"
                                     << int(WidgetPropertyId::LevelButtonType) << "true";
    }
}

} // namespace

void TestDPropSliderDialog::faderForm()
{
    // f.fader.fader is the slider the page opens on, and f.pages the fixture that opens it.
    Fader f;
    DPropDialog *pPage = f.pages.open(f.fader.fader);
    QVERIFY(pPage);
    QCOMPARE(QString::fromLatin1(pPage->metaObject()->className()), QStringLiteral("DPropSliderDialog"));
    QCOMPARE(pPage->size(), QSize(245, 251));
    QCOMPARE(pPage->minimumSize(), QSize(245, 170));
    QCOMPARE(pPage->maximumSize(), QSize(245, 300));
    // These are the fixture's starting range and units.
    QCOMPARE(f.pages.shown(QStringLiteral("m_pMinEdit")), QStringLiteral("-40"));
    QCOMPARE(f.pages.shown(QStringLiteral("m_pMaxEdit")), QStringLiteral("10"));
    QCOMPARE(f.pages.shown(QStringLiteral("m_pUnitsEdit")), QStringLiteral("dB"));
    // The caption field shows the text of the separate label widget, not a property of the fader.
    QCOMPARE(f.pages.shown(QStringLiteral("m_pLabelEdit")),
             f.fader.label->propertyValue(WidgetPropertyId::Text).toString());
    QVERIFY(f.pages.field<QRadioButton>(QStringLiteral("m_pVerticalRadioButton"))->isChecked());
    QCOMPARE(f.pages.field<QLabel>(QStringLiteral("m_pKnobColor"))->palette().color(QPalette::Window),
             f.fader.fader->propertyValue(WidgetPropertyId::KnobColor).value<QColor>());
    QVERIFY(!f.pages.field<QLineEdit>(QStringLiteral("m_pMinEdit"))->isReadOnly());
    QCOMPARE(f.pages.undoCount(), 0);
}

void TestDPropSliderDialog::faderFields_data()
{
    addRows(true);
}

void TestDPropSliderDialog::faderFields()
{
    QFETCH(QString, action);
    QFETCH(QString, field);
    QFETCH(QString, input);
    QFETCH(int, id);
    QFETCH(QString, after);
    Fader f;
    // Compared with an empty QString so a failure prints roundTrip's description in the comparison
    // output.
    QCOMPARE(f.pages.roundTrip(f.fader.fader, action, field, input, id, after), QString());
}

void TestDPropSliderDialog::levelButtonFields_data()
{
    addRows(false);
}

void TestDPropSliderDialog::levelButtonFields()
{
    QFETCH(QString, action);
    QFETCH(QString, field);
    QFETCH(QString, input);
    QFETCH(int, id);
    QFETCH(QString, after);
    Buttons b;
    DPropDialog *pPage = b.pages.open(b.buttons.widget);
    QVERIFY(pPage);
    // Level buttons open a page class of their own, unlike the fader.
    QCOMPARE(QString::fromLatin1(pPage->metaObject()->className()), QStringLiteral("DPropLevelButtonDialog"));
    QCOMPARE(b.pages.roundTrip(b.buttons.widget, action, field, input, id, after), QString());
}

void TestDPropSliderDialog::rangeChecks_data()
{
    // entries is the expected undo count; every row starts from the range -40 to 10.
    QTest::addColumn<bool>("levelButtons");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("minimum"); // the range afterwards
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("marked"); // refused: the typed text stays, red, with the reason as tool tip
    for (bool levelButtons : {false, true}) {
        const char *kind = levelButtons ? "level buttons, " : "fader, ";
        // The kind prefix keeps the row names of the two passes apart.
        auto row = [kind](const char *name) -> QTestData & { return QTest::newRow(qPrintable(QLatin1String(kind) + QLatin1String(name))); };
        row("min at the limit") << levelButtons << "m_pMinEdit" << "-60" << "-60" << "10" << 1 << false;
        // -61 lies under the -60 limit, so it is refused and the range is unchanged.
        row("min below the limit") << levelButtons << "m_pMinEdit" << "-61" << "-40" << "10" << 0 << true;
        row("max at the limit") << levelButtons << "m_pMaxEdit" << "12" << "-40" << "12" << 1 << false;
        // 12.5 is above the 12 limit, though 12 itself is taken.
        row("max above the limit") << levelButtons << "m_pMaxEdit" << "12.5" << "-40" << "10" << 0 << true;
        // Min at or above Max is refused by the page, not left to fail quietly.
        row("min at max") << levelButtons << "m_pMinEdit" << "10" << "-40" << "10" << 0 << true;
        row("min above max") << levelButtons << "m_pMinEdit" << "11" << "-40" << "10" << 0 << true;
        row("max at min") << levelButtons << "m_pMaxEdit" << "-40" << "-40" << "10" << 0 << true;
        row("max below min") << levelButtons << "m_pMaxEdit" << "-45" << "-40" << "10" << 0 << true;
        // A text that is no number would change nothing: refused, with no undo step.
        row("min not a number") << levelButtons << "m_pMinEdit" << "low" << "-40" << "10" << 0 << true;
        row("max empty") << levelButtons << "m_pMaxEdit" << "" << "-40" << "10" << 0 << true;
        // The value in force in another form is no edit, and no refusal.
        row("max in another form") << levelButtons << "m_pMaxEdit" << "10.0" << "-40" << "10" << 0 << false;
    }
}

void TestDPropSliderDialog::rangeChecks()
{
    QFETCH(bool, levelButtons);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    QFETCH(int, entries);
    QFETCH(bool, marked);
    LevelControlFixture level(levelButtons);
    PropPageFixture *pPages = level.pages;
    WWidget *pWidget = level.widget;
    // These checks need a widget set up from its parameter; notSetUpPushesNothing covers one that
    // is not.
    QVERIFY(qobject_cast<WSlider *>(pWidget)->isSetUpFromParameter());
    QVERIFY(pPages->open(pWidget));
    QVERIFY(pPages->type(field, typed));
    QCOMPARE(pPages->undoCount(), entries);
    QCOMPARE(pWidget->propertyValue(WidgetPropertyId::Minimum).toString(), minimum);
    QCOMPARE(pWidget->propertyValue(WidgetPropertyId::Maximum).toString(), maximum);
    // Only when nothing was filed is the edit checked: the typed text stays, and both the red text
    // colour and a non-empty tooltip follow marked, so the "10.0" row keeps plain text and no
    // tooltip.
    if (entries == 0) {
        const QLineEdit *pEdit = pPages->field<QLineEdit>(field);
        QCOMPARE(pEdit->text(), typed);
        QCOMPARE(pEdit->palette().color(QPalette::Text) == QColor(Qt::red), marked);
        QCOMPARE(pEdit->toolTip().isEmpty(), !marked);
    }
}

void TestDPropSliderDialog::markedWhileTyping()
{
    Fader f;
    QVERIFY(f.pages.open(f.fader.fader));
    auto *pMax = f.pages.field<QLineEdit>(QStringLiteral("m_pMaxEdit"));
    // Focus and select-all make the typed keys replace "10" in the edit.
    pMax->setFocus();
    pMax->selectAll();
    QTest::keyClicks(pMax, QStringLiteral("13"));
    // The mark comes while typing, before anything is committed: 13 exceeds the 12 limit.
    QCOMPARE(pMax->palette().color(QPalette::Text), QColor(Qt::red));
    QCOMPARE(pMax->toolTip(), QStringLiteral("The parameter takes -60 to 12."));
    // Backspace leaves "1", within the limits, and the mark and tooltip clear at once; nothing is
    // filed.
    QTest::keyClick(pMax, Qt::Key_Backspace);
    QVERIFY(pMax->palette().color(QPalette::Text) != QColor(Qt::red));
    QVERIFY(pMax->toolTip().isEmpty());
    QCOMPARE(f.pages.undoCount(), 0);
}

void TestDPropSliderDialog::savedRangeWiderThanTheLimits_data()
{
    QTest::addColumn<bool>("levelButtons");
    QTest::newRow("fader") << false;
    QTest::newRow("level buttons") << true;
}

// A range read from a project as saved, wider than the parameter now allows:
// it is fitted into the limits, so that nothing sent lies beyond them; a
// narrowing is undone and redone exactly, and only a value within the limits
// may be typed.
void TestDPropSliderDialog::savedRangeWiderThanTheLimits()
{
    QFETCH(bool, levelButtons);
    // With "0" the widget reads an upper limit of 0, checked below, while the saved range still
    // reaches 12.
    FakeNode *pNode = LevelControlFixture::levelNode(QStringLiteral("0"));
    const Settings saved = BoundWidgetFixture::range(QStringLiteral("-60"), QStringLiteral("12"), QStringLiteral("0.5"));
    // Only one fixture is built, but both owners live to the end of the test so the slider and the
    // page stay valid.
    std::unique_ptr<FaderFixture> pFader;
    std::unique_ptr<BoundWidgetFixture> pButtons;
    WSlider *pLevel = nullptr;
    if (levelButtons) {
        pButtons = std::make_unique<BoundWidgetFixture>(
            QStringLiteral("levelbutton"),
            Settings{{"x", "100"}, {"y", "100"}, {"width", "80"}, {"height", "150"}, {"text", "Level"}}, saved,
            QStringLiteral("range"), pNode, QStringLiteral("Level"), QStringLiteral("LevelButtons"));
        pLevel = qobject_cast<WSlider *>(pButtons->widget);
    } else {
        pFader = std::make_unique<FaderFixture>(saved, QStringLiteral("Level"), QStringLiteral("Main"), pNode);
        pLevel = pFader->fader;
    }
    QVERIFY(pLevel);
    // The page fixture is built on the fx of whichever fixture holds the widget.
    PropPageFixture pages(levelButtons ? pButtons->fx : pFader->fx);
    QCOMPARE(pLevel->upperLimit(), 0.0f);
    QVERIFY(pages.open(pLevel));
    // The maximum shows 0, the fitted value, and the widget's maximumValue agrees.
    QCOMPARE(pages.shown(QStringLiteral("m_pMaxEdit")), QStringLiteral("0"));
    QCOMPARE(pLevel->widgetProperty("maximumValue").toReal(), 0.0);

    QVERIFY(pages.type(QStringLiteral("m_pMaxEdit"), QStringLiteral("-10")));
    QCOMPARE(pLevel->propertyValue(WidgetPropertyId::Maximum).toString(), QStringLiteral("-10"));
    pages.undo();
    // Undo restores the fitted 0, not the saved 12, in the property, the widget and the field.
    QCOMPARE(pLevel->propertyValue(WidgetPropertyId::Maximum).toString(), QStringLiteral("0"));
    QCOMPARE(pLevel->widgetProperty("maximumValue").toReal(), 0.0);
    QCOMPARE(pages.shown(QStringLiteral("m_pMaxEdit")), QStringLiteral("0"));
    pages.redo();
    QCOMPARE(pLevel->propertyValue(WidgetPropertyId::Maximum).toString(), QStringLiteral("-10"));

    // 12 is within the parameter's -60 to 12 but above the fitted 0, so it is refused: the maximum
    // stays -10, the tooltip names -60 to 0 and the undo count remains 1.
    QVERIFY(pages.type(QStringLiteral("m_pMaxEdit"), QStringLiteral("12")));
    QCOMPARE(pLevel->propertyValue(WidgetPropertyId::Maximum).toString(), QStringLiteral("-10"));
    QCOMPARE(pages.field<QLineEdit>(QStringLiteral("m_pMaxEdit"))->toolTip(),
             QStringLiteral("The parameter takes -60 to 0."));
    QCOMPARE(pages.undoCount(), 1);
}

void TestDPropSliderDialog::localeNumbers_data()
{
    QTest::addColumn<bool>("levelButtons");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // the widget's value afterwards
    QTest::addColumn<QString>("shown");  // the field of the page shown afterwards
    QTest::addColumn<int>("entries");
    for (bool levelButtons : {false, true}) {
        const char *kind = levelButtons ? "level buttons, " : "fader, ";
        auto row = [kind](const char *name) -> QTestData & { return QTest::newRow(qPrintable(QLatin1String(kind) + QLatin1String(name))); };
        // With a comma as decimal sign, "6,5" is stored as 6.5 with a point and shown again as
        // "6,5".
        row("decimal comma") << levelButtons << "m_pMaxEdit" << "6,5" << "6.5" << "6,5" << 1;
        row("negative, decimal comma") << levelButtons << "m_pMinEdit" << "-40,5" << "-40.5" << "-40,5" << 1;
        // The point groups thousands here: refused, not read as something else.
        row("point") << levelButtons << "m_pMaxEdit" << "6.5" << "10" << "6.5" << 0;
        row("two commas") << levelButtons << "m_pMaxEdit" << "6,5,1" << "10" << "6,5,1" << 0;
    }
}

// Under a locale with a decimal comma the fields take the comma and show
// numbers with it; the widget keeps the point.
void TestDPropSliderDialog::localeNumbers()
{
    QFETCH(bool, levelButtons);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(int, entries);
    // The German locale writes decimals with a comma and groups thousands with a point.
    const TestSupport::LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    LevelControlFixture level(levelButtons);
    PropPageFixture *pPages = level.pages;
    WWidget *pWidget = level.widget;
    // The property id follows the field: Minimum for m_pMinEdit, Maximum otherwise.
    const int id = field == QLatin1String("m_pMinEdit") ? WidgetPropertyId::Minimum : WidgetPropertyId::Maximum;
    QVERIFY(pPages->open(pWidget));
    QVERIFY(pPages->type(field, typed));
    QCOMPARE(pPages->undoCount(), entries);
    QCOMPARE(pWidget->propertyValue(WidgetPropertyId::Type(id)).toString(), stored);
    // A refused text stays shown as typed; an accepted one is shown in locale form.
    QCOMPARE(pPages->shown(field), shown);
    if (entries > 0) {
        // Undo returns both edits to the fixture's -40 and 10.
        pPages->undo();
        QCOMPARE(pPages->shown(QStringLiteral("m_pMinEdit")), QStringLiteral("-40"));
        QCOMPARE(pPages->shown(QStringLiteral("m_pMaxEdit")), QStringLiteral("10"));
    }
}

void TestDPropSliderDialog::notSetUpPushesNothing()
{
    // A fader without its QML item is never set up from a parameter.
    WSlider bare;
    QVERIFY(!bare.isSetUpFromParameter());
    QWidget host;
    // The page is made directly from the widget, with no fixture, and parented to host.
    std::unique_ptr<DPropDialog> pPage(bare.createPropertiesDialog(&host));
    QVERIFY(pPage);
    host.show();
    pPage->show();
    // Both range edits keep the typed -5 after Return, and no undo entry is filed for either.
    for (const char *name : {"m_pMinEdit", "m_pMaxEdit"}) {
        auto *pEdit = pPage->findChild<QLineEdit *>(QLatin1String(name));
        pEdit->setFocus();
        pEdit->setText(QStringLiteral("-5"));
        QTest::keyClick(pEdit, Qt::Key_Return);
        QCOMPARE(pEdit->text(), QStringLiteral("-5"));
    }
    // undoCount is called on the class here, as no fixture instance exists.
    QCOMPARE(PropPageFixture::undoCount(), 0);
}

void TestDPropSliderDialog::fixedRangeIsReadOnly()
{
    // The test needs at least one fixed-range model to try.
    QVERIFY(!DPropRange::fixedRangeModels().isEmpty());
    // The first fixed-range model goes in lower-cased and still gives read-only range edits; "Gain
    // block" is expected to give editable ones.
    for (const QString &model : {DPropRange::fixedRangeModels().first().toLower(), QStringLiteral("Gain block")}) {
        // Outlives the fader, which leaves a node in a tree to the tree.
        auto pProcessor = std::make_unique<FakeProcessor>(model);
        FakeNode *pNode = LevelControlFixture::levelNode();
        pProcessor->addNode(pNode);
        FaderFixture fader(FaderFixture::range(QStringLiteral("-40"), QStringLiteral("10"), QStringLiteral("1")),
                           QStringLiteral("Level"), QStringLiteral("Main"), pNode);
        PropPageFixture pages(fader.fx);
        // Read-only is expected for every model tried here except "Gain block".
        const bool fixed = model != QLatin1String("Gain block");
        QCOMPARE(fader.fader->chassisName(), model);
        QVERIFY(pages.open(fader.fader));
        QCOMPARE(pages.field<QLineEdit>(QStringLiteral("m_pMinEdit"))->isReadOnly(), fixed);
        QCOMPARE(pages.field<QLineEdit>(QStringLiteral("m_pMaxEdit"))->isReadOnly(), fixed);
        // The range is shown either way, read-only or not.
        QCOMPARE(pages.shown(QStringLiteral("m_pMaxEdit")), QStringLiteral("10"));
    }
}

void TestDPropSliderDialog::captionEditsTheLabelControl()
{
    Fader f;
    QVERIFY(f.pages.open(f.fader.fader));
    const QString before = f.fader.label->propertyValue(WidgetPropertyId::Text).toString();
    // The caption edit writes the Text property of the label widget, not the fader, and files one
    // undo entry named after the old caption.
    QVERIFY(f.pages.type(QStringLiteral("m_pLabelEdit"), QStringLiteral("Stage")));
    QCOMPARE(f.fader.label->propertyValue(WidgetPropertyId::Text).toString(), QStringLiteral("Stage"));
    QCOMPARE(f.pages.undoCount(), 1);
    QCOMPARE(f.pages.undoText(), QStringLiteral("Edit: ") + before);
    // The label's control is the one selected now.
    QCOMPARE(f.fader.control->mode(), CControl::ModeSelected);
    // Undo puts the old caption back on the label.
    f.pages.undo();
    QCOMPARE(f.fader.label->propertyValue(WidgetPropertyId::Text).toString(), before);
}

void TestDPropSliderDialog::noLabelNoCaption()
{
    PropPageFixture pages;
    // A plain slider added alone has no label widget, so the caption edit is disabled.
    WWidget *pFader = pages.addWidget(QStringLiteral("Slider"), QStringLiteral("slider"),
                                      {{"x", "0"}, {"y", "0"}, {"width", "40"}, {"height", "200"}});
    QVERIFY(pFader);
    QVERIFY(pages.open(pFader));
    QVERIFY(!pages.isEnabled(QStringLiteral("m_pLabelEdit")));
}

void TestDPropSliderDialog::orientationBothWays()
{
    Fader f;
    QVERIFY(f.pages.open(f.fader.fader));
    // Horizontal stores rotation 90 and vertical 0, two entries; the later one names 90, the value
    // it replaced.
    QVERIFY(f.pages.tick(QStringLiteral("m_pHorizontalRadioButton")));
    QCOMPARE(f.fader.fader->propertyValue(WidgetPropertyId::Rotation).toInt(), 90);
    QVERIFY(f.pages.field<QRadioButton>(QStringLiteral("m_pHorizontalRadioButton"))->isChecked());
    QVERIFY(f.pages.tick(QStringLiteral("m_pVerticalRadioButton")));
    QCOMPARE(f.fader.fader->propertyValue(WidgetPropertyId::Rotation).toInt(), 0);
    QCOMPARE(f.pages.undoCount(), 2);
    QCOMPARE(f.pages.undoText(), QStringLiteral("Edit: 90"));
}

void TestDPropSliderDialog::knobColourCancelled()
{
    Fader f;
    QVERIFY(f.pages.open(f.fader.fader));
    const QColor before = f.fader.fader->propertyValue(WidgetPropertyId::KnobColor).value<QColor>();
    // The empty input cancels the chooser and the second picks the colour already in force,
    // written with alpha; neither files an edit and the swatch keeps the old colour.
    QVERIFY(f.pages.work(QStringLiteral("colour"), QStringLiteral("m_pKnobColorSet"), QString()));
    QVERIFY(f.pages.work(QStringLiteral("colour"), QStringLiteral("m_pKnobColorSet"), before.name(QColor::HexArgb)));
    QCOMPARE(f.pages.undoCount(), 0);
    QCOMPARE(f.pages.field<QLabel>(QStringLiteral("m_pKnobColor"))->palette().color(QPalette::Window), before);
}

void TestDPropSliderDialog::circularButtonsShown()
{
    Buttons b;
    // Set directly on the widget before the page opens, so no undo entry comes from it; 1 selects
    // the second of the two combo items.
    b.buttons.widget->setPropertyValue(WidgetPropertyId::LevelButtonType, 1);
    QVERIFY(b.pages.open(b.buttons.widget));
    QCOMPARE(b.pages.shown(QStringLiteral("m_pButtonTypeCombo")), QStringLiteral("Circular Buttons"));
    auto *pCombo = b.pages.field<QComboBox>(QStringLiteral("m_pButtonTypeCombo"));
    QCOMPARE(pCombo->count(), 2);
    QCOMPARE(pCombo->itemText(0), QStringLiteral("Triangular Buttons"));
    QCOMPARE(b.pages.undoCount(), 0);
}

VVB_TEST_MAIN(TestDPropSliderDialog)
#include "tst_dpropsliderdialog.moc"
