/*
 * Tests the Properties tab's property page for a selected control, mostly through the frame page
 * because it has every kind of shared field. Each test builds a PropPageFixture, adds a widget
 * from key/value settings such as kFrame, opens its page, and then types, picks or clicks in named
 * fields. It then checks the widget's property, the undo stack and the model's modified flag.
 * Chooser dialogs never open: a responder set on DChooser answers them, and cleanup clears it
 * after every test. Tests that follow a page's lifetime hold it in a QPointer and call flush
 * before checking that it is gone.
 */
#include "commands/BCommandProcessor.h"
#include "commands/BToolSelectCommand.h"
#include "controllers/KPropertiesController.h"
#include "dialogs/DChooser.h"
#include "dialogs/DPropDialog.h"
#include "model/CControl.h"
#include "support/ClippedTexts.h"
#include "support/PropPageFixture.h"
#include "support/TestMain.h"
#include "views/VProperties.h"
#include "widgets/WWidget.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTabWidget>
#include <QTest>

// The page base through the frame page, the simplest page that has every
// kind of shared field, opened by the Properties tab on a selected frame.
class TestDPropDialog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void pageOfEachKind_data();
    void pageOfEachKind();
    void twoSelectedShowNoPage();
    void frameForm();
    void frameFields_data();
    void frameFields();
    void shownValueTypedAgainFilesNothing();
    void geometryLockedInADropSite();
    void borderWidthThatIsNoNumberGoesAsZero();
    void colourChooser_data();
    void colourChooser();
    void imageChooser_data();
    void imageChooser();
    void showingAgainConnectsOnce();
    void pageOfAGoneWidgetDoesNothing();
    void pageLeavesWithItsControl();
};

namespace {

// Starting settings for every frame in this file. The assertions repeat these numbers: x 10 is
// shown as "10", fieldcolor #102030 comes back as QColor(0x10, 0x20, 0x30), and borderwidth 2 is
// the item the width combo shows.
const PropPageFixture::Settings kFrame = {{"x", "10"},
                                          {"y", "20"},
                                          {"width", "100"},
                                          {"height", "50"},
                                          {"fieldcolor", "#102030"},
                                          {"bordercolor", "#405060"},
                                          {"borderwidth", "2"}};

// Opens the same settings scope on each call. imageChooser writes "Path/Images" here before
// calling chooseImageFile and reads it back afterwards, so the test expects the dialog to use this
// same key and store.
QSettings builderSettings()
{
    return QSettings(QStringLiteral("Harlo"), QStringLiteral("Velmora Viviza builder 3.0"));
}

// The application's font at that percentage of its size while alive.
struct FontScale
{
    // Scales the point size by a percentage. For example, 108 on a 10 pt font gives 10 * 108 /
    // 100.0 = 10.8 pt. Floating division keeps fractional sizes instead of truncating them.
    explicit FontScale(int percent)
        : before(QApplication::font())
    {
        QFont font = before;
        font.setPointSizeF(before.pointSizeF() * percent / 100.0);
        QApplication::setFont(font);
    }
    // Puts back the font captured at construction, so the next data row starts from the real
    // application font.
    ~FontScale() { QApplication::setFont(before); }
    // A copy of the application font taken before any scaling; the destructor restores it.
    const QFont before;
};

} // namespace

void TestDPropDialog::cleanup()
{
    // QtTest runs this after each test function. Responders capture test locals by reference, so
    // leaving one installed would let a later test call into a dead stack frame.
    DChooser::setResponder({});
}

// Builds one row for each kind at each font size: 19 kinds times 2 sizes gives 38 rows, with names
// such as "frame, font 108%".
void TestDPropDialog::pageOfEachKind_data()
{
    QTest::addColumn<QString>("controlType");
    QTest::addColumn<QString>("widgetType");
    QTest::addColumn<QString>("pageClass"); // empty: the kind has no page
    QTest::addColumn<int>("fontPercent");   // of the application's font size
    struct Kind
    {
        const char *row;
        const char *controlType;
        const char *widgetType;
        const char *pageClass;
    };
    // Each entry pairs the control and widget type names given to addWidget with the class name
    // the page must report. An empty class name means the Properties tab must open no page for
    // that kind.
    const Kind kinds[] = {
        {"frame", "Frame", "frame", "DPropFrameDialog"},
        {"bounds", "Bounds", "bounds", "DPropFrameDialog"},
        {"text entry", "TextEdit", "textedit", ""},
        {"button", "Button", "button", "DPropButtonDialog"},
        {"command button", "CmdButton", "cmdbutton", "DPropCmdButtonDialog"},
        // A text link is a button, with a page of its own.
        {"text link", "TextLink", "textlink", "DPropTextLinkDialog"},
        {"panel link", "PanelLink", "panellink", "DPropPanelLinkDialog"},
        {"fader", "Slider", "slider", "DPropSliderDialog"},
        // Level buttons are a fader, with a page of their own.
        {"level buttons", "LevelButtons", "levelbutton", "DPropLevelButtonDialog"},
        {"label", "Label", "label", "DPropLabelDialog"},
        {"image", "Image", "image", "DPropImageDialog"},
        {"meter", "Meter", "meter", "DPropMeterDialog"},
        {"meter image", "MeterImage", "meterimage", "DPropMeterImageDialog"},
        {"dialer", "Dialer", "dialer", "DPropDialerDialog"},
        {"drop list", "DropList", "droplist", "DPropDropListDialog"},
        {"region", "Region", "region", "DPropRegionDialog"},
        {"room selector", "RoomSelector", "roomselector", "DPropRoomSelectDialog"},
        {"active combination", "ActiveRoomCombo", "activeroomcombo", "DPropActiveRoomComboDialog"},
        {"combination selector", "ComboSelector", "comboselector", "DPropComboSelectionDialog"},
    };
    // Desktops differ in their font; a somewhat larger one must fit as well.
    for (int percent : {100, 108}) {
        for (const Kind &kind : kinds) {
            // The row name is formatted from the kind's label and the percentage, so each row name
            // is unique.
            QTest::addRow("%s, font %d%%", kind.row, percent)
                << kind.controlType << kind.widgetType << kind.pageClass << percent;
        }
    }
}

// Checks that a selected control of each kind gets the right page class, bound to that widget,
// shown inside the properties view and not as a separate window. It also checks that nothing is
// clipped or cut off at the given font size.
void TestDPropDialog::pageOfEachKind()
{
    QFETCH(QString, controlType);
    QFETCH(QString, widgetType);
    QFETCH(QString, pageClass);
    QFETCH(int, fontPercent);
    // Declared before the fixture, so the page is built and laid out with the scaled font. Locals
    // are destroyed in reverse order, so the font is restored only after the fixture is gone.
    const FontScale font(fontPercent);
    PropPageFixture fx;
    WWidget *pWidget = fx.addWidget(controlType, widgetType, kFrame);
    QVERIFY(pWidget);
    DPropDialog *pPage = fx.open(pWidget);
    // The text entry row has no page; fx.open must return null for it.
    if (pageClass.isEmpty()) {
        QVERIFY(!pPage);
        return;
    }
    QVERIFY(pPage);
    // The class name comes from the page's meta-object, so each page class must carry its own
    // Q_OBJECT for this to match.
    QCOMPARE(QString::fromLatin1(pPage->metaObject()->className()), pageClass);
    QCOMPARE(pPage->widget(), pWidget);
    QCOMPARE(pPage->parentWidget(), fx.properties()->propertiesView());
    QVERIFY(pPage->isVisible());
    QVERIFY(!pPage->isWindow());
    // Every caption and every item of a list has room, with the fonts in use,
    // and every field lies whole inside the pane as the editor lays it out;
    // on each tab of a page that has tabs.
    const QList<QTabWidget *> tabs = pPage->findChildren<QTabWidget *>();
    // Problems are collected over all tabs, so one failure message lists every clipped text and
    // cut-off field.
    QStringList faults;
    // Runs the body once for a page without tabs. Otherwise it runs once per tab of the first
    // QTabWidget found, so other tab widgets are not walked.
    for (int index = 0; index < (tabs.isEmpty() ? 1 : tabs.first()->count()); ++index) {
        if (!tabs.isEmpty()) {
            // Only looked at: a tab the user picks would be an edit.
            const QSignalBlocker quiet(tabs.first());
            tabs.first()->setCurrentIndex(index);
        }
        // Each pass checks whatever is visible on the current tab, so a field hidden on another
        // tab is checked in its own pass.
        faults << clippedTexts(pPage) << cutOffWidgets(pPage);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

// Adding a second control to the selection must remove the page. The page is hidden at once but
// deleted only later.
void TestDPropDialog::twoSelectedShowNoPage()
{
    PropPageFixture fx;
    WWidget *pFirst = fx.addWidget(QStringLiteral("Frame"), QStringLiteral("frame"), kFrame);
    WWidget *pSecond = fx.addWidget(QStringLiteral("Frame"), QStringLiteral("frame"), kFrame, QStringLiteral("B"));
    // A QPointer becomes null when the page object is deleted, which is the only way to see the
    // delayed deletion after flush.
    QPointer<DPropDialog> pPage = fx.open(pFirst);
    QVERIFY(pPage);
    fx.selectAlso(pSecond);
    QVERIFY(!fx.page());
    // Off screen at once, gone with the event loop.
    QVERIFY(!pPage->isVisible());
    // Lets the deferred deletion run. Without it, the QPointer would still hold the hidden page.
    fx.flush();
    QVERIFY(!pPage);
}

// The frame page has a fixed 245x170 size, because its minimum and maximum are the same. Its masks
// let x and y take a sign ('#') and keep width and height to unsigned digits. Its fields are
// filled from kFrame without filing any edit.
void TestDPropDialog::frameForm()
{
    PropPageFixture fx;
    DPropDialog *pPage = fx.open(fx.addWidget(QStringLiteral("Frame"), QStringLiteral("frame"), kFrame));
    QVERIFY(pPage);
    QCOMPARE(pPage->size(), QSize(245, 170));
    QCOMPARE(pPage->minimumSize(), QSize(245, 170));
    QCOMPARE(pPage->maximumSize(), QSize(245, 170));
    QCOMPARE(fx.field<QLineEdit>(QStringLiteral("m_pXPosEdit"))->inputMask(), QStringLiteral("#000"));
    QCOMPARE(fx.field<QLineEdit>(QStringLiteral("m_pYPosEdit"))->inputMask(), QStringLiteral("#000"));
    QCOMPARE(fx.field<QLineEdit>(QStringLiteral("m_pWidthEdit"))->inputMask(), QStringLiteral("0000"));
    QCOMPARE(fx.field<QLineEdit>(QStringLiteral("m_pHeightEdit"))->inputMask(), QStringLiteral("0000"));
    // The border width choices are fixed, and the stored width 2 must match the "2" item exactly.
    auto *pWidths = fx.field<QComboBox>(QStringLiteral("m_pBorderWidth"));
    QStringList items;
    for (int i = 0; i < pWidths->count(); ++i)
        items.append(pWidths->itemText(i));
    QCOMPARE(items, QStringList({"0.25", "0.5", "1", "2", "3", "4"}));
    // Filled from the widget.
    QCOMPARE(fx.shown(QStringLiteral("m_pXPosEdit")), QStringLiteral("10"));
    QCOMPARE(fx.shown(QStringLiteral("m_pYPosEdit")), QStringLiteral("20"));
    QCOMPARE(fx.shown(QStringLiteral("m_pWidthEdit")), QStringLiteral("100"));
    QCOMPARE(fx.shown(QStringLiteral("m_pHeightEdit")), QStringLiteral("50"));
    QCOMPARE(fx.shown(QStringLiteral("m_pBorderWidth")), QStringLiteral("2"));
    auto *pField = fx.field<QLabel>(QStringLiteral("m_pFieldColor"));
    // Without autoFillBackground, the label would not paint its Window colour, and the swatch
    // would show nothing.
    QVERIFY(pField->autoFillBackground());
    QCOMPARE(pField->palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));
    QCOMPARE(fx.field<QLabel>(QStringLiteral("m_pBorderColor"))->palette().color(QPalette::Window),
             QColor(0x40, 0x50, 0x60));
    QVERIFY(fx.isEnabled(QStringLiteral("m_pXPosEdit")));
    // Filling the form from the widget must not put anything on the undo stack.
    QCOMPARE(fx.undoCount(), 0);
}

// Each row names a field, how to drive it (type, pick or colour), the input, the property id it
// writes as an int, and the value expected afterwards as a string.
void TestDPropDialog::frameFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("action"); // type, pick or colour
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("after");
    QTest::newRow("x") << "m_pXPosEdit" << "type" << "35" << int(WidgetPropertyId::XPos) << "35";
    // A negative y is accepted only because the y mask starts with '#'.
    QTest::newRow("negative y") << "m_pYPosEdit" << "type" << "-5" << int(WidgetPropertyId::YPos) << "-5";
    QTest::newRow("width") << "m_pWidthEdit" << "type" << "240" << int(WidgetPropertyId::Width) << "240";
    QTest::newRow("height") << "m_pHeightEdit" << "type" << "75" << int(WidgetPropertyId::Height) << "75";
    QTest::newRow("border width") << "m_pBorderWidth" << "pick" << "0.25" << int(WidgetPropertyId::BorderWidth)
                                  << "0.25";
    QTest::newRow("field colour") << "m_pFieldColorSet" << "colour" << "#aabbcc" << int(WidgetPropertyId::FieldColor)
                                  << "#aabbcc";
    QTest::newRow("border colour") << "m_pBorderColorSet" << "colour" << "#010203"
                                   << int(WidgetPropertyId::BorderColor) << "#010203";
}

// For each field, one action must store the new value, file exactly one undo entry named "Edit: "
// followed by the old value, and undo must bring back the old value exactly. For the x row, the
// old value is 10, so the entry reads "Edit: 10".
void TestDPropDialog::frameFields()
{
    QFETCH(QString, field);
    QFETCH(QString, action);
    QFETCH(QString, input);
    QFETCH(int, id);
    QFETCH(QString, after);
    PropPageFixture fx;
    WWidget *pFrame = fx.addWidget(QStringLiteral("Frame"), QStringLiteral("frame"), kFrame);
    QVERIFY(fx.open(pFrame));
    // Taken before the action, so it can be compared both with the undo text and with the value
    // restored by undo.
    const QVariant before = pFrame->propertyValue(WidgetPropertyId::Type(id));

    bool worked = false;
    if (action == QLatin1String("type")) {
        worked = fx.type(field, input);
    } else if (action == QLatin1String("pick")) {
        worked = fx.pick(field, input);
    } else {
        // Colour rows answer the chooser with the row's colour parsed from its #rrggbb text. The
        // lambda captures input by reference, which holds only for this test; cleanup removes it.
        DChooser::setResponder([&](const DChooser::Request &) { return QColor(input); });
        worked = fx.click(field);
    }
    QVERIFY(worked);
    // Compared as strings, so the same after column covers numbers, the border width "0.25" and
    // colour names.
    QCOMPARE(pFrame->propertyValue(WidgetPropertyId::Type(id)).toString(), after);
    QCOMPARE(fx.undoCount(), 1);
    QCOMPARE(fx.undoText(), QStringLiteral("Edit: ") + before.toString());

    fx.undo();
    // The whole QVariant is compared, not its text, so undo must restore the original value and
    // not just an equal-looking string.
    QCOMPARE(pFrame->propertyValue(WidgetPropertyId::Type(id)), before);
    QCOMPARE(fx.undoCount(), 0);
}

// Typing the value already shown files no edit, leaves the model unmodified and keeps the same
// page object.
void TestDPropDialog::shownValueTypedAgainFilesNothing()
{
    PropPageFixture fx;
    WWidget *pFrame = fx.addWidget(QStringLiteral("Frame"), QStringLiteral("frame"), kFrame);
    QPointer<DPropDialog> pPage = fx.open(pFrame);
    // Cleared first, so any change the typing caused would show up as a modified model.
    fx.model()->setModified(false);
    QVERIFY(fx.type(QStringLiteral("m_pWidthEdit"), QStringLiteral("100")));
    QVERIFY(fx.type(QStringLiteral("m_pXPosEdit"), QStringLiteral("10")));
    QCOMPARE(fx.undoCount(), 0);
    // Nothing to save either.
    QVERIFY(!fx.model()->isModified());
    // Not rebuilt either.
    QCOMPARE(fx.page(), pPage.data());
}

// While the control has a drop site, the four geometry fields are disabled but still show their
// values. isGeometryEditable is checked again after the drop site is cleared, so it is expected to
// reflect the control's current state rather than the state when the page was opened.
void TestDPropDialog::geometryLockedInADropSite()
{
    PropPageFixture fx;
    WWidget *pFrame = fx.addWidget(QStringLiteral("Frame"), QStringLiteral("frame"), kFrame);
    CControl site;
    // site is a local variable, so the drop site is reset to null below, before site goes out of
    // scope.
    pFrame->control()->setDropSite(&site);
    QVERIFY(fx.open(pFrame));
    for (const char *name : {"m_pXPosEdit", "m_pYPosEdit", "m_pWidthEdit", "m_pHeightEdit"}) {
        QVERIFY2(!fx.isEnabled(QLatin1String(name)), name);
        QVERIFY2(!fx.shown(QLatin1String(name)).isEmpty(), name);
    }
    QVERIFY(!fx.page()->isGeometryEditable());
    pFrame->control()->setDropSite(nullptr);
    QVERIFY(fx.page()->isGeometryEditable());

    // A page with neither of its two constructor arguments set must report its geometry as not
    // editable.
    DPropDialog unbound(nullptr, nullptr);
    QVERIFY(!unbound.isGeometryEditable());
}

// Calls the slot directly with text that is not a number. It still files one edit, and the stored
// width becomes 0.0.
void TestDPropDialog::borderWidthThatIsNoNumberGoesAsZero()
{
    PropPageFixture fx;
    WWidget *pFrame = fx.addWidget(QStringLiteral("Frame"), QStringLiteral("frame"), kFrame);
    QVERIFY(fx.open(pFrame));
    fx.page()->borderWidthChanged(QStringLiteral("wide"));
    QCOMPARE(fx.undoCount(), 1);
    QCOMPARE(pFrame->propertyValue(WidgetPropertyId::BorderWidth).toDouble(), 0.0);
}

// A valid new colour is filed, even with alpha. An invalid QColor means the dialog was cancelled.
// A colour equal to kFrame's fieldcolor is an idle choice; neither of the last two files anything.
void TestDPropDialog::colourChooser_data()
{
    QTest::addColumn<QColor>("answer");
    QTest::addColumn<bool>("filed");
    QTest::newRow("new colour") << QColor(0xaa, 0xbb, 0xcc) << true;
    QTest::newRow("with alpha") << QColor(0xaa, 0xbb, 0xcc, 0x80) << true;
    QTest::newRow("cancelled") << QColor() << false;
    QTest::newRow("same colour") << QColor(0x10, 0x20, 0x30) << false;
}

// The responder records each request, so the test can check that exactly one colour request was
// made. That request offers the current field colour, uses the "Select Color" title and has a
// parent widget. The test then checks that only the field colour and its swatch changed.
void TestDPropDialog::colourChooser()
{
    QFETCH(QColor, answer);
    QFETCH(bool, filed);
    PropPageFixture fx;
    WWidget *pFrame = fx.addWidget(QStringLiteral("Frame"), QStringLiteral("frame"), kFrame);
    QVERIFY(fx.open(pFrame));
    // Cleared, so isModified afterwards reflects only the colour choice.
    fx.model()->setModified(false);
    QList<QColor> offered;
    QStringList titles;
    QList<QWidget *> parents;
    QList<int> kinds;
    DChooser::setResponder([&](const DChooser::Request &request) {
        kinds.append(request.kind);
        parents.append(request.pParent);
        offered.append(request.initial);
        titles.append(request.title);
        return answer;
    });
    QVERIFY(fx.click(QStringLiteral("m_pFieldColorSet")));
    QCOMPARE(offered, QList<QColor>({QColor(0x10, 0x20, 0x30)}));
    QCOMPARE(titles, QStringList({QStringLiteral("Select Color")}));
    QCOMPARE(kinds, QList<int>({DChooser::Colour}));
    QVERIFY(parents.first());
    QCOMPARE(fx.undoCount(), filed ? 1 : 0);
    // Nothing to save after a cancelled or idle choice.
    QCOMPARE(fx.model()->isModified(), filed);
    // When nothing is filed, both the property and the swatch must keep kFrame's #102030.
    const QColor expected = filed ? answer : QColor(0x10, 0x20, 0x30);
    QCOMPARE(pFrame->propertyValue(WidgetPropertyId::FieldColor).value<QColor>(), expected);
    QCOMPARE(fx.field<QLabel>(QStringLiteral("m_pFieldColor"))->palette().color(QPalette::Window), expected);
    // The border swatch must not follow a field colour change.
    QCOMPARE(fx.field<QLabel>(QStringLiteral("m_pBorderColor"))->palette().color(QPalette::Window),
             QColor(0x40, 0x50, 0x60));
}

// stored is the folder saved before the call, and answer is the chooser's reply. For "picked",
// /data/img/a.png is returned and its folder /data/img/ is saved. A cancel returns the current
// path /old/c.png and keeps the folder. A bare file name saves an empty folder.
void TestDPropDialog::imageChooser_data()
{
    QTest::addColumn<QString>("stored");  // "Path/Images" before
    QTest::addColumn<QString>("answer");  // empty: cancelled
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("storedAfter");
    QTest::newRow("picked") << "" << "/data/img/a.png" << "/data/img/a.png" << "/data/img/";
    QTest::newRow("starts in the stored folder") << "/pics/" << "/pics/b.jpg" << "/pics/b.jpg" << "/pics/";
    QTest::newRow("cancelled") << "/pics/" << "" << "/old/c.png" << "/pics/";
    QTest::newRow("no folder in the path") << "/pics/" << "d.png" << "d.png" << "";
}

// Calls the static chooser with no parent and the current path /old/c.png. Each row checks the
// returned path, the title, the start folder and the filter that were asked for, and the folder
// saved afterwards.
void TestDPropDialog::imageChooser()
{
    QFETCH(QString, stored);
    QFETCH(QString, answer);
    QFETCH(QString, result);
    QFETCH(QString, storedAfter);
    // Written before the call, because the request's start folder must equal this stored value.
    builderSettings().setValue(QStringLiteral("Path/Images"), stored);
    QStringList asked;
    QList<int> kinds;
    DChooser::setResponder([&](const DChooser::Request &request) {
        kinds.append(request.kind);
        asked << request.title << request.start << request.filter;
        return answer;
    });
    QCOMPARE(DPropDialog::chooseImageFile(nullptr, QStringLiteral("/old/c.png")), result);
    QCOMPARE(asked, QStringList({QStringLiteral("Image File"), stored,
                                 QStringLiteral("Image Files (*.png *.jpg *.bmp *.jpeg *.gif)")}));
    QCOMPARE(kinds, QList<int>({DChooser::OpenFile}));
    QCOMPARE(builderSettings().value(QStringLiteral("Path/Images")).toString(), storedAfter);
}

// Hiding and showing the view and the page, as switching tabs does, must not connect the page's
// signals twice. If it did, one click would ask the chooser twice and file two edits.
void TestDPropDialog::showingAgainConnectsOnce()
{
    PropPageFixture fx;
    WWidget *pFrame = fx.addWidget(QStringLiteral("Frame"), QStringLiteral("frame"), kFrame);
    DPropDialog *pPage = fx.open(pFrame);
    QVERIFY(pPage);
    // The Project tab shown, then the Properties tab again.
    fx.properties()->propertiesView()->hide();
    fx.properties()->propertiesView()->show();
    pPage->hide();
    pPage->show();
    int asked = 0;
    DChooser::setResponder([&](const DChooser::Request &) {
        ++asked;
        return QColor(Qt::red);
    });
    // With a duplicate connection, asked would be 2 and the undo count 2.
    QVERIFY(fx.click(QStringLiteral("m_pBorderColorSet")));
    QCOMPARE(asked, 1);
    QCOMPARE(fx.undoCount(), 1);

    // The fresh page after the edit works the same.
    QVERIFY(fx.type(QStringLiteral("m_pHeightEdit"), QStringLiteral("66")));
    QCOMPARE(fx.undoCount(), 2);
}

// When the control is removed from the panel without being deselected, the page stays alive with a
// null widget. Every input then does nothing: the chooser is never asked, no edit is filed, and
// propertyValue returns an empty string.
void TestDPropDialog::pageOfAGoneWidgetDoesNothing()
{
    PropPageFixture fx;
    WWidget *pFrame = fx.addWidget(QStringLiteral("Frame"), QStringLiteral("frame"), kFrame);
    QPointer<DPropDialog> pPage = fx.open(pFrame);
    QVERIFY(pPage);
    int asked = 0;
    DChooser::setResponder([&](const DChooser::Request &) {
        ++asked;
        return QColor(Qt::red);
    });
    // The control leaves without a word to the tab: the page stays on show.
    fx.fx().panel()->removeChild(pFrame->control(), true);
    // Lets deferred work run before checking that the page survived the removal.
    fx.flush();
    QVERIFY(pPage);
    QVERIFY(!pPage->widget());

    // The fields still accept input, so each helper returns true; the checks below show that
    // nothing reached the model.
    QVERIFY(fx.type(QStringLiteral("m_pWidthEdit"), QStringLiteral("300")));
    QVERIFY(fx.pick(QStringLiteral("m_pBorderWidth"), QStringLiteral("4")));
    QVERIFY(fx.click(QStringLiteral("m_pFieldColorSet")));
    // Direct calls are ignored as well, not just edits made through the form.
    pPage->pushPropertyEdit(WidgetPropertyId::Height, QStringLiteral("9"));
    QCOMPARE(asked, 0);
    QCOMPARE(fx.undoCount(), 0);
    QCOMPARE(pPage->propertyValue(WidgetPropertyId::Width), QVariant(QString()));
}

// Deselecting the control, as removing a control from the panel does first, hides the page and
// takes it off the fixture. Once the control is removed and events are flushed, the page object is
// deleted.
void TestDPropDialog::pageLeavesWithItsControl()
{
    PropPageFixture fx;
    WWidget *pFrame = fx.addWidget(QStringLiteral("Frame"), QStringLiteral("frame"), kFrame);
    QPointer<DPropDialog> pPage = fx.open(pFrame);
    QVERIFY(pPage);
    // As a command taking a control off the panel does: out of the selection first.
    fx.model()->selectTool()->deselect(pFrame->control());
    QVERIFY(!fx.page());
    QVERIFY(!pPage->isVisible());
    fx.fx().panel()->removeChild(pFrame->control(), true);
    fx.flush();
    QVERIFY(!pPage);
}

VVB_TEST_MAIN(TestDPropDialog)
#include "tst_dpropdialog.moc"
