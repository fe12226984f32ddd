/*
 * Tests the canvas setup dialog by finding its child widgets by object name. Each test prepares a
 * CCanvas and the settings, opens the dialog through the Opened helper and drives the boxes, radio
 * buttons and size field with QTest. It then checks the widgets, the stored settings and what the
 * canvas took after OK. Settings go to a temporary directory once and are cleared before every
 * test. Message boxes are answered by a recorder that keeps "title|text" and returns Ok, so a
 * warning never blocks a test. The responders and the C locale are reset after each test, so a
 * hooked editor or a decimal-comma locale cannot carry over into the next one.
 */
#include "dialogs/DCanvasDialog.h"
#include "dialogs/DMessageBox.h"
#include "dialogs/DModalDialog.h"
#include "model/CCanvas.h"
#include "support/TextAnswer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestMain.h"

// Compiled into the library with its resources; lets a test take the
// built-in data away and put it back.
int qCleanupResources_vvb_data();
int qInitResources_vvb_data();

namespace {

// One custom device line in the tab-separated shape kept under "CustomDevices": name, diagonal,
// ratio value, ratio text. The customDevices test shows it read as size 10.1 and aspect 1.6.
const char kKiosk[] = "Kiosk\t10.100\t1.600\t16.000:10.000\n";

// The dialog opened on a canvas, as the canvas opens it.
struct Opened
{
    // setCanvas comes before initialize, so the lists and fields that initialize fills start from
    // this canvas's device, size and ratio.
    explicit Opened(CCanvas *canvas)
        : pCanvas(canvas)
    {
        dialog.setCanvas(canvas);
        dialog.initialize();
        dialog.show();
    }
    template<typename T>
    T *find(const char *name) { return dialog.findChild<T *>(QLatin1String(name)); }
    QComboBox *box(const char *name) { return find<QComboBox>(name); }
    QLineEdit *size() { return find<QLineEdit>("m_pSizeEdit"); }
    // Clears the field and types through key events, one character at a time, so the field's
    // validator and handlers see each key as a user's input would. This is why a refused
    // character, such as a dot in a decimal-comma locale, never reaches the text.
    void typeSize(const QString &text)
    {
        size()->selectAll();
        QTest::keyClick(size(), Qt::Key_Backspace);
        QTest::keyClicks(size(), text);
    }
    // The canvas takes what an accepted dialog hands back.
    void pressOk()
    {
        // The click goes through the button box, so the dialog's own OK handling decides the
        // result. The canvas only takes the choice when that result is Accepted, and never when no
        // canvas was given.
        QTest::mouseClick(find<QDialogButtonBox>("m_pButtonBox")->button(QDialogButtonBox::Ok), Qt::LeftButton);
        if (pCanvas && dialog.result() == QDialog::Accepted)
            pCanvas->take(dialog.choice());
    }
    // Item texts in box order, read fresh each call so a rebuilt list is seen.
    QStringList items(const char *name)
    {
        QStringList texts;
        for (int i = 0; i < box(name)->count(); ++i)
            texts << box(name)->itemText(i);
        return texts;
    }
    // Refused input is shown by painting the text pure red, so any other colour counts as
    // accepted.
    bool sizeIsRed() { return size()->palette().color(QPalette::Text) == QColor(Qt::red); }

    CCanvas *pCanvas;
    DCanvasDialog dialog;
};

} // namespace

// The canvas setup dialog: which device, size and ratio it shows for a
// canvas, what the user's choices write into the canvas and the settings,
// and what a missing table, custom devices or a decimal-comma locale change.
class TestDCanvasDialog : public QObject
{
    Q_OBJECT

private:
    // Opens the same settings store the dialog uses, so a test reads exactly what the dialog
    // wrote.
    static QSettings settings() { return DCanvasDialog::appSettings(); }

    // Holds the settings files for the whole run; removed with the test object.
    QTemporaryDir m_settingsDir;
    // Each message box shown, as "title|text", in the order shown.
    QStringList m_warnings;

private slots:
    void initTestCase()
    {
        QVERIFY(m_settingsDir.isValid());
        // Both formats are redirected so the settings land in the temporary directory whichever
        // format appSettings uses. This must happen before any QSettings is created, since setPath
        // affects only objects made later.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    }

    void init()
    {
        // Starts every test with no custom devices, no remembered ratio and no units choice, so
        // units default to inches.
        settings().clear();
        m_warnings.clear();
        // The C locale formats with a dot and no group separator, which the expected texts assume.
        QLocale::setDefault(QLocale::c());
        TextAnswer::answerBoxes([this](const QString &title, const QString &text) {
            m_warnings << title + QLatin1Char('|') + text;
            // Answering Ok at once lets OK go on to accept after a warning, as slotsAndWarning
            // expects.
            return int(QMessageBox::Ok);
        });
    }

    void cleanup()
    {
        DMessageBox::setBoxResponder({});
        DModalDialog::setResponder({});
        QLocale::setDefault(QLocale::c());
    }

    void formatNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        // Trailing zeros are dropped, so 24.0 and 0.0 print as whole numbers.
        QTest::newRow("whole") << 24.0 << 3 << "24";
        QTest::newRow("half") << 2.5 << 3 << "2.5";
        QTest::newRow("zero") << 0.0 << 3 << "0";
        // 15.23999 rounded to 2 decimals gives 15.24.
        QTest::newRow("rounded") << 15.23999 << 2 << "15.24";
        QTest::newRow("ten thousand, no group separator") << 10000.0 << 3 << "10000";
    }

    void formatNumber()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(DCanvasDialog::formatNumber(value, decimals), text);
    }

    void deviceOrder()
    {
        CCanvas canvas;
        Opened opened(&canvas);
        const QStringList names = opened.items("m_pDeviceBox");
        // One user-defined entry plus the entries of the built-in table.
        QCOMPARE(names.size(), 30);
        QCOMPARE(names.first(), QStringLiteral("User Defined"));
        const int seven = int(names.indexOf(QStringLiteral("Amazon Fire (7 Inch)")));
        // The sizes run 7, 8, 10. A plain character sort would put "(10" before "(7", so the box
        // keeps an order of its own rather than sorting the text.
        QCOMPARE(names.mid(seven, 3), QStringList({QStringLiteral("Amazon Fire (7 Inch)"),
                                                   QStringLiteral("Amazon Fire (8 Inch)"),
                                                   QStringLiteral("Amazon Fire (10 Inch)")}));
        QVERIFY(names.indexOf(QStringLiteral("iPad Air")) < names.indexOf(QStringLiteral("iPhone 8")));
        // Names keep their blanks.
        QVERIFY(names.contains(QStringLiteral("Google Pixel C ")));
        // The user-defined ratio comes first and decides "16:9".
        QCOMPARE(opened.box("m_pAspectBox")->itemText(0), QStringLiteral("16:9"));
        // The float value 1.778 stands behind the "16:9" text.
        QCOMPARE(opened.box("m_pAspectBox")->itemData(0).toFloat(), 1.778f);
        QCOMPARE(opened.dialog.windowTitle(), QStringLiteral("Canvas Setup"));
        // The dialog removes the context help button from its title bar.
        QVERIFY(!(opened.dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    }

    // Which entry the canvas's device selects, and what the size field and
    // the ratio box then offer.
    void deviceOfTheCanvas_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<float>("size");
        QTest::addColumn<float>("aspect");
        QTest::addColumn<QString>("customDevices");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("sizeText");
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<bool>("listed");
        // A row for the user-defined entry itself: index 0, editable, showing the canvas's own 7.5
        // and 1.6 as "16:10".
        QTest::newRow("user defined") << "User Defined" << 7.5f << 1.6f << "" << 0 << true << "7.5" << "16:10"
                                      << true;
        // A name found nowhere in the list falls back to index 0, keeps the canvas's size and
        // ratio, and the canvas reports it as not listed.
        QTest::newRow("unknown device") << "Mystery" << 6.0f << 1.778f << "" << 0 << true << "6" << "16:9"
                                        << false;
        // The canvas's own diagonal, not the table's 9.7.
        QTest::newRow("table device") << "iPad Air" << 9.0f << 1.333f << "" << 16 << false << "9" << "4:3"
                                      << true;
        // A custom entry with the same name as a table entry is appended after the 30 built-in
        // entries at index 30. Selection lands there, and it shows the canvas's own 10.1 and
        // "16:10".
        QTest::newRow("custom device named like a table device, the later wins")
            << "iPad Air" << 10.1f << 1.6f << "iPad Air\t10.100\t1.600\t16.000:10.000\n" << 30 << false << "10.1"
            << "16:10" << true;
    }

    void deviceOfTheCanvas()
    {
        QFETCH(QString, device);
        QFETCH(float, size);
        QFETCH(float, aspect);
        QFETCH(QString, customDevices);
        QFETCH(int, selected);
        QFETCH(bool, editable);
        QFETCH(QString, sizeText);
        QFETCH(QString, ratio);
        QFETCH(bool, listed);
        // Written before the dialog opens, because initialize reads the custom devices while it
        // builds the list.
        if (!customDevices.isEmpty())
            settings().setValue(QStringLiteral("CustomDevices"), customDevices);
        CCanvas canvas;
        canvas.setDeviceName(device);
        canvas.setSize(size);
        canvas.setAspect(aspect);
        Opened opened(&canvas);
        QCOMPARE(opened.box("m_pDeviceBox")->currentIndex(), selected);
        // At index 0 the box shows "User Defined" even when the canvas names an unknown device.
        QCOMPARE(opened.box("m_pDeviceBox")->currentText(), selected == 0 ? QStringLiteral("User Defined") : device);
        QCOMPARE(opened.size()->isEnabled(), editable);
        QCOMPARE(opened.box("m_pAspectBox")->isEnabled(), editable);
        QCOMPARE(opened.size()->text(), sizeText);
        QCOMPARE(opened.box("m_pAspectBox")->currentText(), ratio);
        QCOMPARE(canvas.isListedDevice(), listed);
        // With cleared settings the units start as inches.
        QCOMPARE(opened.find<QLabel>("m_pUnitsLabel")->text(), QStringLiteral("inches"));
    }

    // Picking entries: a table device shows its own size, disabled; the
    // user-defined entry then keeps that text and enables it.
    void pickingDevices()
    {
        CCanvas canvas;
        canvas.setDeviceName(QStringLiteral("User Defined"));
        Opened opened(&canvas);
        QComboBox *pDevice = opened.box("m_pDeviceBox");
        // Selecting by index fires the dialog's change handling just as a user's pick would.
        pDevice->setCurrentIndex(pDevice->findText(QStringLiteral("Galaxy Tab S3")));
        QCOMPARE(opened.size()->text(), QStringLiteral("9.7"));
        QVERIFY(!opened.size()->isEnabled());
        QCOMPARE(opened.box("m_pAspectBox")->currentText(), QStringLiteral("4:3"));
        QVERIFY(!opened.box("m_pAspectBox")->isEnabled());
        // Picking a table device does not touch the remembered user-defined ratio.
        QVERIFY(!settings().contains(QStringLiteral("UserAspectText")));
        // "iPhone 8" (1.779) selects the "16:9" the user-defined entry brings.
        pDevice->setCurrentIndex(pDevice->findText(QStringLiteral("iPhone 8")));
        QCOMPARE(opened.box("m_pAspectBox")->currentIndex(), 0);
        QCOMPARE(opened.size()->text(), QStringLiteral("4.7"));
        // Going back to the user-defined entry keeps the last shown 4.7 and re-enables both
        // fields.
        pDevice->setCurrentIndex(0);
        QCOMPARE(opened.size()->text(), QStringLiteral("4.7"));
        QVERIFY(opened.size()->isEnabled());
        QVERIFY(opened.box("m_pAspectBox")->isEnabled());

        pDevice->setCurrentIndex(pDevice->findText(QStringLiteral("iPhone 8")));
        opened.pressOk();
        QCOMPARE(opened.dialog.result(), int(QDialog::Accepted));
        QCOMPARE(canvas.deviceName(), QStringLiteral("iPhone 8"));
        // The canvas takes the shown size and the ratio item's 1.778, not the device's own 1.779.
        QCOMPARE(canvas.size(), 4.7f);
        QCOMPARE(canvas.aspect(), 1.778f);
    }

    // A table device picked receives the value of the first entry with the
    // nearest ratio text, not its own aspect; a canvas that has it already
    // shows and keeps its own ratio.
    void tableDeviceTakesTheRatioItemValue()
    {
        CCanvas canvas;
        canvas.setDeviceName(QStringLiteral("iPad Pro (11 Inch)"));
        canvas.setAspect(1.433f);
        {
            Opened opened(&canvas);
            QCOMPARE(opened.box("m_pAspectBox")->currentText(), QStringLiteral("1.43:1"));
            opened.pressOk();
            QCOMPARE(canvas.aspect(), 1.433f);
        }
        // Starting from the user-defined entry makes the later pick a real change of device, so
        // its handler runs.
        canvas.setDeviceName(QStringLiteral("User Defined"));
        Opened opened(&canvas);
        QComboBox *pDevices = opened.box("m_pDeviceBox");
        pDevices->setCurrentIndex(pDevices->findText(QStringLiteral("iPad Pro (11 Inch)")));
        QCOMPARE(opened.box("m_pAspectBox")->currentText(), QStringLiteral("1.42:1"));
        opened.pressOk();
        // The "1.42:1" item carries 1.422, which replaces the canvas's earlier 1.433.
        QCOMPARE(canvas.aspect(), 1.422f);
    }

    void unitsRoundTrip()
    {
        CCanvas canvas;
        canvas.setDeviceName(QStringLiteral("User Defined"));
        canvas.setSize(6.0f);
        Opened opened(&canvas);
        // Trailing zeros are dropped from 6.0.
        QCOMPARE(opened.size()->text(), QStringLiteral("6"));
        opened.find<QRadioButton>("m_pCentimetersRadioButton")->click();
        // 6 inches × 2.54 = 15.24 cm. The label and the stored "UnitsType" follow the click at
        // once.
        QCOMPARE(opened.size()->text(), QStringLiteral("15.24"));
        QCOMPARE(opened.find<QLabel>("m_pUnitsLabel")->text(), QStringLiteral("cm"));
        QCOMPARE(settings().value(QStringLiteral("UnitsType")).toString(), QStringLiteral("Metric"));
        QVERIFY(!opened.sizeIsRed());
        opened.find<QRadioButton>("m_pInchesRadioButton")->click();
        // Converting back gives exactly 6 again, with no drift left in the text.
        QCOMPARE(opened.size()->text(), QStringLiteral("6"));
        QCOMPARE(opened.find<QLabel>("m_pUnitsLabel")->text(), QStringLiteral("inches"));
        QCOMPARE(settings().value(QStringLiteral("UnitsType")).toString(), QStringLiteral("Imperial"));

        // The next opening starts in the unit last chosen; cm are written back as inches.
        opened.find<QRadioButton>("m_pCentimetersRadioButton")->click();
        // Opened while the first dialog still exists. It reads "UnitsType" = Metric and so starts
        // in centimetres.
        Opened again(&canvas);
        QVERIFY(again.find<QRadioButton>("m_pCentimetersRadioButton")->isChecked());
        QCOMPARE(again.size()->text(), QStringLiteral("15.24"));
        again.typeSize(QStringLiteral("25.4"));
        again.pressOk();
        // 25.4 cm / 2.54 = 10 inches is what the canvas stores.
        QCOMPARE(canvas.size(), 10.0f);
    }

    // Typed sizes: red while the inches validator refuses them, clamped on OK.
    void typedSize_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("red");
        QTest::addColumn<float>("written");
        QTest::newRow("in range") << false << "7.25" << false << 7.25f;
        // The inch range shown here runs from 2.5 to 24. Anything above is clamped to 24 on OK.
        QTest::newRow("above the limit") << false << "30" << true << 24.0f;
        // An empty field counts as refused and is written as the minimum 2.5.
        QTest::newRow("empty") << false << "" << true << 2.5f;
        QTest::newRow("below the limit") << false << "2" << true << 2.5f;
        // 2.5 inches × 2.54 = 6.35 cm, the least metric value accepted, and it is written back as
        // 2.5 inches.
        QTest::newRow("6.35 cm is the least") << true << "6.35" << false << 2.5f;
        QTest::newRow("6.3 cm is too small") << true << "6.3" << true << 2.5f;
    }

    void typedSize()
    {
        QFETCH(bool, metric);
        QFETCH(QString, typed);
        QFETCH(bool, red);
        QFETCH(float, written);
        settings().setValue(QStringLiteral("UnitsType"), metric ? "Metric" : "Imperial");
        CCanvas canvas;
        canvas.setDeviceName(QStringLiteral("User Defined"));
        Opened opened(&canvas);
        opened.typeSize(typed);
        // Out-of-range text stays as typed. Only the colour marks it, and OK clamps it.
        QCOMPARE(opened.size()->text(), typed);
        QCOMPARE(opened.sizeIsRed(), red);
        opened.pressOk();
        // A tolerance is used because the metric rows pass through a centimetre-to-inch conversion
        // in float.
        QVERIFY(qAbs(canvas.size() - written) < 0.001f);
    }

    // The user-defined ratio is remembered at once, even on Cancel; the
    // canvas is left as it was.
    void cancelKeepsTheCanvas()
    {
        CCanvas canvas;
        canvas.setDeviceName(QStringLiteral("User Defined"));
        canvas.setSize(6.0f);
        canvas.setAspect(1.778f);
        Opened opened(&canvas);
        QComboBox *pAspect = opened.box("m_pAspectBox");
        pAspect->setCurrentIndex(pAspect->findText(QStringLiteral("16:10")));
        // The ratio value is stored with three decimals and a dot.
        QCOMPARE(settings().value(QStringLiteral("UserAspectRatio")).toString(), QStringLiteral("1.600"));
        QCOMPARE(settings().value(QStringLiteral("UserAspectText")).toString(), QStringLiteral("16:10"));
        opened.find<QRadioButton>("m_pCentimetersRadioButton")->click();
        opened.typeSize(QStringLiteral("20"));
        QTest::mouseClick(opened.find<QDialogButtonBox>("m_pButtonBox")->button(QDialogButtonBox::Cancel),
                          Qt::LeftButton);
        QCOMPARE(opened.dialog.result(), int(QDialog::Rejected));
        QCOMPARE(canvas.size(), 6.0f);
        QCOMPARE(canvas.aspect(), 1.778f);
        // The units choice is saved on click, so Cancel does not undo it.
        QCOMPARE(settings().value(QStringLiteral("UnitsType")).toString(), QStringLiteral("Metric"));

        // The next opening offers the remembered ratio first.
        Opened again(&canvas);
        // The remembered ratio text becomes the first ratio item on the next opening.
        QCOMPARE(again.box("m_pAspectBox")->itemText(0), QStringLiteral("16:10"));
    }

    // OK warns when neither slot holds a tool bar, and accepts all the same.
    void slotsAndWarning_data()
    {
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("bottom");
        QTest::addColumn<bool>("warned");
        QTest::newRow("standard on top") << "Standard Toolbar" << "None" << false;
        QTest::newRow("minimum at the bottom") << "Statusbar" << "Minimum Toolbar" << false;
        // Neither slot holds a toolbar, so OK warns once.
        QTest::newRow("status bar and none") << "Statusbar" << "None" << true;
        QTest::newRow("none and none") << "None" << "None" << true;
    }

    void slotsAndWarning()
    {
        QFETCH(QString, top);
        QFETCH(QString, bottom);
        QFETCH(bool, warned);
        CCanvas canvas;
        // A table device, so size and ratio come from the canvas and stay unchanged through OK.
        canvas.setDeviceName(QStringLiteral("Galaxy S9"));
        canvas.setSize(5.8f);
        canvas.setAspect(2.056f);
        Opened opened(&canvas);
        QCOMPARE(opened.items("m_pTopSlotBox"), QStringList({QStringLiteral("Standard Toolbar"),
                                                             QStringLiteral("Minimum Toolbar"),
                                                             QStringLiteral("Statusbar"), QStringLiteral("None")}));
        // The top slot starts on the standard toolbar for this canvas.
        QCOMPARE(opened.box("m_pTopSlotBox")->currentText(), QStringLiteral("Standard Toolbar"));
        opened.box("m_pTopSlotBox")->setCurrentText(top);
        opened.box("m_pBottomSlotBox")->setCurrentText(bottom);
        opened.box("m_pOrientBox")->setCurrentText(QStringLiteral("Landscape"));
        opened.box("m_pSkinBox")->setCurrentText(QStringLiteral("Dark"));
        opened.box("m_pAccentBox")->setCurrentText(QStringLiteral("Green"));
        opened.find<QCheckBox>("m_pCenter")->setChecked(false);
        // The centering label is hidden while the box is unchecked; canvasChoicesPreselected shows
        // it visible when checked.
        QVERIFY(opened.find<QLabel>("m_pCenteringWillBeAppliedLabel")->isHidden());
        opened.pressOk();
        QCOMPARE(m_warnings.size(), warned ? 1 : 0);
        if (warned)
            QVERIFY(m_warnings.first().startsWith(QStringLiteral("Warning|This Canvas does not include a toolbar.")));
        QCOMPARE(opened.dialog.result(), int(QDialog::Accepted));
        QCOMPARE(canvas.deviceName(), QStringLiteral("Galaxy S9"));
        QCOMPARE(canvas.size(), 5.8f);
        QCOMPARE(canvas.aspect(), 2.056f);
        // "Landscape" is stored as orientation 2, matching canvasChoicesPreselected, where 2
        // preselects "Landscape".
        QCOMPARE(canvas.orientation(), 2u);
        QCOMPARE(canvas.skin(), QStringLiteral("Dark"));
        QCOMPARE(canvas.accent(), QStringLiteral("Green"));
        QVERIFY(!canvas.isHorizCenter());
    }

    // The skin, accent and orientation of the canvas are preselected.
    void canvasChoicesPreselected()
    {
        CCanvas canvas;
        // The skin is set through loadSkinList, which this test shows also makes "Dark" the
        // canvas's skin.
        canvas.loadSkinList(QStringLiteral("Dark"));
        canvas.setAccent(QStringLiteral("Pink"));
        canvas.setOrientation(2);
        canvas.setHorizCenter(true);
        Opened opened(&canvas);
        QCOMPARE(opened.box("m_pSkinBox")->currentText(), QStringLiteral("Dark"));
        QCOMPARE(opened.box("m_pAccentBox")->currentText(), QStringLiteral("Pink"));
        QCOMPARE(opened.box("m_pOrientBox")->currentText(), QStringLiteral("Landscape"));
        QVERIFY(opened.find<QCheckBox>("m_pCenter")->isChecked());
        QVERIFY(!opened.find<QLabel>("m_pCenteringWillBeAppliedLabel")->isHidden());
    }

    // Custom devices follow the table in stored order; lines of another
    // shape are skipped; each custom ratio also stands normalised.
    void customDevices()
    {
        settings().setValue(QStringLiteral("CustomDevices"),
                            QString::fromLatin1(kKiosk) + QStringLiteral("Broken\t5\n\nWall\t12.000\t2.000\t2.000:1.000\n"));
        CCanvas canvas;
        canvas.setDeviceName(QStringLiteral("Wall"));
        Opened opened(&canvas);
        const QStringList names = opened.items("m_pDeviceBox");
        // 30 built-in entries plus the two well-formed custom lines.
        QCOMPARE(names.size(), 32);
        QCOMPARE(names.mid(30), QStringList({QStringLiteral("Kiosk"), QStringLiteral("Wall")}));
        // Wall is the last entry, at index 31.
        QCOMPARE(opened.box("m_pDeviceBox")->currentIndex(), 31);
        const QStringList ratios = opened.items("m_pAspectBox");
        QVERIFY(ratios.contains(QStringLiteral("16.000:10.000")));
        // Each custom ratio is added twice: its stored text, and a normalised form appended at the
        // end of the list ("16:10" and "2:1").
        QCOMPARE(ratios.mid(ratios.size() - 2), QStringList({QStringLiteral("16:10"), QStringLiteral("2:1")}));
        opened.box("m_pDeviceBox")->setCurrentIndex(30);
        // A custom device behaves like a table device: its own diagonal is shown and the field is
        // disabled.
        QCOMPARE(opened.size()->text(), QStringLiteral("10.1"));
        QVERIFY(!opened.size()->isEnabled());
        opened.pressOk();
        QCOMPARE(canvas.deviceName(), QStringLiteral("Kiosk"));
        QCOMPARE(canvas.size(), 10.1f);
        QCOMPARE(canvas.aspect(), 1.6f);
        // The user-defined ratio was not touched by picking devices.
        QVERIFY(!settings().contains(QStringLiteral("UserAspectRatio")));
    }

    // Without the built-in table the user-defined entry and the custom
    // devices are still offered.
    void missingTable()
    {
        settings().setValue(QStringLiteral("CustomDevices"), QString::fromLatin1(kKiosk));
        // The cleanup function returns nonzero when it has unregistered the resource data.
        QVERIFY(qCleanupResources_vvb_data());
        QVERIFY(!QFile::exists(QStringLiteral(":/data/Velmora/Devices.txt")));
        CCanvas canvas;
        canvas.setDeviceName(QStringLiteral("iPad Air"));
        {
            // Scoped so the dialog is gone before the resource data is registered again.
            Opened opened(&canvas);
            QCOMPARE(opened.items("m_pDeviceBox"), QStringList({QStringLiteral("User Defined"), QStringLiteral("Kiosk")}));
            // iPad Air is no longer listed, so selection falls back to the editable user-defined
            // entry.
            QCOMPARE(opened.box("m_pDeviceBox")->currentIndex(), 0);
            QVERIFY(opened.size()->isEnabled());
        }
        // Registers the data again so later tests see the full table.
        qInitResources_vvb_data();
        QVERIFY(QFile::exists(QStringLiteral(":/data/Velmora/Devices.txt")));
    }

    // In a decimal-comma locale the fields use commas; settings keep dots.
    void decimalComma()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        settings().setValue(QStringLiteral("CustomDevices"), QString::fromLatin1(kKiosk));
        CCanvas canvas;
        canvas.setDeviceName(QStringLiteral("User Defined"));
        canvas.setSize(6.5f);
        Opened opened(&canvas);
        // Numbers are shown with the default locale's comma.
        QCOMPARE(opened.size()->text(), QStringLiteral("6,5"));
        QVERIFY(opened.items("m_pAspectBox").contains(QStringLiteral("16:10")));
        opened.find<QRadioButton>("m_pCentimetersRadioButton")->click();
        // 6.5 inches × 2.54 = 16.51 cm, shown with a comma and accepted by the validator.
        QCOMPARE(opened.size()->text(), QStringLiteral("16,51"));
        QVERIFY(!opened.sizeIsRed());
        opened.typeSize(QStringLiteral("15,24"));
        QVERIFY(!opened.sizeIsRed());
        // A dot is a group separator here and is refused.
        opened.typeSize(QStringLiteral("15.24"));
        QVERIFY(opened.size()->text() != QStringLiteral("15.24"));
        opened.typeSize(QStringLiteral("15,24"));
        QComboBox *pAspect = opened.box("m_pAspectBox");
        pAspect->setCurrentIndex(pAspect->findText(QStringLiteral("4:3")));
        // The stored ratio keeps a dot even under the German locale.
        QCOMPARE(settings().value(QStringLiteral("UserAspectRatio")).toString(), QStringLiteral("1.333"));
        opened.pressOk();
        // 15.24 cm / 2.54 = 6 inches.
        QCOMPARE(canvas.size(), 6.0f);
        QCOMPARE(canvas.aspect(), 1.333f);
    }

    // The custom devices editor opened from the dialog: the lists follow
    // only when it returns Accepted.
    void customizeRebuildsTheLists_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("devices");
        // Accepting adds the saved Kiosk entry after the 30 built-in entries. Escape leaves the
        // list at 30.
        QTest::newRow("close after save") << true << 31;
        QTest::newRow("escape") << false << 30;
    }

    void customizeRebuildsTheLists()
    {
        QFETCH(bool, closed);
        QFETCH(int, devices);
        CCanvas canvas;
        canvas.setDeviceName(QStringLiteral("User Defined"));
        canvas.setSize(6.0f);
        Opened opened(&canvas);
        bool metricEditor = true;
        // The responder runs in place of the editor's modal run and returns the result the dialog
        // then acts on. Here it is 1 for Accepted and 0 otherwise.
        DModalDialog::setResponder([&](DModalDialog *pEditor) {
            // Records whether the editor opened in centimetres. It should not, since the units
            // setting was cleared.
            metricEditor = pEditor->findChild<QLabel *>(QStringLiteral("m_pUnitsLabel"))->text() == QLatin1String("cm");
            pEditor->findChild<QLineEdit *>(QStringLiteral("m_pNameEdit"))->setText(QStringLiteral("Kiosk"));
            pEditor->findChild<QLineEdit *>(QStringLiteral("m_pDiagonalLengthEdit"))->setText(QStringLiteral("10.1"));
            // A height of 16 and a width of 10 give the stored ratio 1.600 with text
            // "16.000:10.000". The diagonal 10.1 becomes 10.100, matching kKiosk.
            pEditor->findChild<QLineEdit *>(QStringLiteral("m_pHeightEdit"))->setText(QStringLiteral("16"));
            pEditor->findChild<QLineEdit *>(QStringLiteral("m_pWidthEdit"))->setText(QStringLiteral("10"));
            QTest::mouseClick(pEditor->findChild<QPushButton *>(QStringLiteral("m_pAddButton")), Qt::LeftButton);
            auto *pBox = pEditor->findChild<QDialogButtonBox *>(QStringLiteral("m_pDialogButtonBox"));
            // Save writes the custom devices before the editor is closed either way. So the
            // settings hold the new line even when Escape rejects.
            QTest::mouseClick(pBox->button(QDialogButtonBox::Save), Qt::LeftButton);
            if (closed)
                QTest::mouseClick(pBox->button(QDialogButtonBox::Close), Qt::LeftButton);
            else
                QTest::keyClick(pEditor, Qt::Key_Escape);
            return pEditor->result() == QDialog::Accepted ? 1 : 0;
        });
        QTest::mouseClick(opened.find<QPushButton>("m_pCustomizeDeviceListButton"), Qt::LeftButton);
        QVERIFY(!metricEditor);
        // Only an accepted editor makes the dialog rebuild its lists.
        QCOMPARE(opened.box("m_pDeviceBox")->count(), devices);
        // After a rebuild the selection stays on the user-defined entry and the typed size "6" is
        // kept.
        QCOMPARE(opened.box("m_pDeviceBox")->currentIndex(), 0);
        QCOMPARE(opened.size()->text(), QStringLiteral("6"));
        // Both rows expect this value, because Save already stored it before Close or Escape.
        QCOMPARE(settings().value(QStringLiteral("CustomDevices")).toString(), QString::fromLatin1(kKiosk));
    }
};

VVB_TEST_MAIN(TestDCanvasDialog)
#include "tst_dcanvasdialog.moc"
