/*
 * Checks the command-button widget read into a control: how its image, mode and caption settings
 * resolve and read back, how the caption's font size follows the button height, that a press on a
 * button linked to a fader only flashes, and that a saved button reloads to the same file. Each
 * test builds its button through Command, which adds a control, reads the "cmdbutton" widget from
 * a settings list and initialises the control. It then compares the QML-side properties with the
 * widget's own property values.
 */
#include "model/CControl.h"
#include "support/CanvasWindow.h"
#include "support/FaderFixture.h"
#include "support/TestMain.h"
#include "widgets/WCmdButton.h"
#include "widgets/WSlider.h"

#include <QTest>

namespace {

using Settings = WidgetFixture::Settings;

// The height of 40 here is what captionSize scales its expected text size from.
const Settings Geometry{{"x", "40"}, {"y", "50"}, {"width", "100"}, {"height", "40"}};

// Geometry comes first, so its elements are always read before the extra ones.
Settings withGeometry(const Settings &more)
{
    Settings settings = Geometry;
    settings.append(more);
    return settings;
}

struct Command
{
    explicit Command(const Settings &settings)
    {
        control = fx.addControl(QStringLiteral("Home"), QStringLiteral("Control"));
        button = qobject_cast<WCmdButton *>(WidgetFixture::readWidget(control, QStringLiteral("cmdbutton"), settings));
        control->initialize();
    }

    // Reads a property of the button's QML side by name.
    QVariant shown(const char *name) const { return button->widgetProperty(name); }

    WidgetFixture fx;
    CControl *control = nullptr;
    WCmdButton *button = nullptr;
};

} // namespace

class TestWCmdButton : public QObject
{
    Q_OBJECT

private slots:
    void imageNames_data();
    void imageNames();
    void buttonModeWords_data();
    void buttonModeWords();
    void imageChosenOnThePageIsSavedAndShownAgain();
    void captionSize_data();
    void captionSize();
    void pressOnAFaderChangesNothingAndFlashes();
    void pressAfterTheLinkedWidgetWentDoesNothing();
    void saveAndReopenGiveTheSameFile_data();
    void saveAndReopenGiveTheSameFile();
    void unknownElementsAreNotHandled();
};

void TestWCmdButton::imageNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("image");
    QTest::addColumn<bool>("hasImage");

    // A bare name maps to the built-in image path, a file path is kept as given, and an empty name
    // leaves no image.
    QTest::newRow("built-in name") << "home" << "../images/home.png" << true;
    QTest::newRow("file name") << "/pictures/home.jpg" << "/pictures/home.jpg" << true;
    QTest::newRow("empty") << "" << "" << false;
}

void TestWCmdButton::imageNames()
{
    QFETCH(QString, name);
    QFETCH(QString, image);
    QFETCH(bool, hasImage);
    Command f(withGeometry({{"onimage", name}}));
    QCOMPARE(f.shown("image").toString(), image);
    QCOMPARE(f.shown("hasImage").toBool(), hasImage);
    QCOMPARE(f.button->propertyValue(WidgetPropertyId::Image).toString(), image);
}

void TestWCmdButton::buttonModeWords_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("readBack");

    // With both a caption and an image, an unset mode reads "Text", and "Image" or "Text" read
    // back as set. With only an image, "Text+Image" is not taken and the mode stays "Image"; with
    // neither, the mode reads empty.
    const Settings both{{"title", "Go"}, {"onimage", "help"}};
    QTest::newRow("both read as text") << both << "" << "Text";
    QTest::newRow("image") << both << "Image" << "Image";
    QTest::newRow("text") << both << "Text" << "Text";
    QTest::newRow("text and image changes nothing") << Settings{{"onimage", "help"}} << "Text+Image" << "Image";
    QTest::newRow("nothing shown") << Settings{} << "" << "";
}

void TestWCmdButton::buttonModeWords()
{
    QFETCH(Settings, settings);
    QFETCH(QString, mode);
    QFETCH(QString, readBack);
    Command f(withGeometry(settings));
    // An empty mode column leaves the mode the settings gave.
    if (!mode.isEmpty())
        f.button->setPropertyValue(WidgetPropertyId::ButtonMode, mode);
    QCOMPARE(f.button->propertyValue(WidgetPropertyId::ButtonMode).toString(), readBack);
}

void TestWCmdButton::imageChosenOnThePageIsSavedAndShownAgain()
{
    Command f(withGeometry({{"title", "Go"}}));
    f.button->setPropertyValue(WidgetPropertyId::Image, QStringLiteral("/pictures/door.png"));
    f.button->setPropertyValue(WidgetPropertyId::ButtonMode, QStringLiteral("Image"));
    const Settings saved = WidgetFixture::saved(f.button);
    // The plain path is saved as a file URL, and once the mode is Image the title is no longer
    // saved.
    QCOMPARE(WidgetFixture::valueOf(saved, "onimage"), QStringLiteral("file:///pictures/door.png"));
    QCOMPARE(WidgetFixture::valueOf(saved, "title"), QString());
    // reload saves the button and reads it back as a new widget.
    auto *pCopy = qobject_cast<WCmdButton *>(f.fx.reload(f.button));
    QVERIFY(pCopy);
    QCOMPARE(pCopy->widgetProperty("image").toString(), QStringLiteral("file:///pictures/door.png"));
    QVERIFY(pCopy->widgetProperty("hasImage").toBool());
    // An empty choice keeps the image.
    pCopy->setPropertyValue(WidgetPropertyId::Image, QString());
    QCOMPARE(pCopy->widgetProperty("image").toString(), QStringLiteral("file:///pictures/door.png"));
}

void TestWCmdButton::captionSize_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<double>("share");

    QTest::newRow("one character") << "+" << 1.0;
    QTest::newRow("longer") << "Home" << 0.625;
}

void TestWCmdButton::captionSize()
{
    QFETCH(QString, caption);
    QFETCH(double, share);
    Command f(withGeometry({{"title", caption}}));
    auto *pItem = qobject_cast<QQuickItem *>(f.button->widget());
    QQuickItem *pText = nullptr;
    // The caption's text item is found among the children of the button item's first child, by
    // matching its text.
    for (QQuickItem *pChild : pItem->childItems().value(0)->childItems()) {
        if (pChild->property("text").toString() == caption)
            pText = pChild;
    }
    QVERIFY(pText);
    const int textSize = f.shown("textSize").toInt();
    // textSize is int(40 * 0.5625) = int(22.5) = 22 for the 40-pixel height; the font size is then
    // qRound(22 * 1.0) = 22 for "+" and qRound(22 * 0.625) = qRound(13.75) = 14 for "Home".
    QCOMPARE(textSize, int(40 * 0.5625));
    QCOMPARE(pText->property("font").value<QFont>().pixelSize(), qRound(textSize * share));
}

// No widget acts on a handed command: the fader neither moves nor sends.
void TestWCmdButton::pressOnAFaderChangesNothingAndFlashes()
{
    FaderFixture fader(FaderFixture::range("0", "10", "1"));
    // The button is read into the fader's own control with link "1", so it points at the fader
    // once that control is initialised.
    auto *pButton = qobject_cast<WCmdButton *>(WidgetFixture::readWidget(
        fader.control, QStringLiteral("cmdbutton"),
        withGeometry({{"id", "7"}, {"link", "1"}, {"title", "Up"}, {"command", "step +1"}})));
    QVERIFY(pButton);
    fader.control->initialize();
    QCOMPARE(pButton->linkedWidget(), fader.fader);
    // Setup traffic is dropped, so only what the click causes is checked.
    fader.protocol.clear();
    const int before = fader.position();
    pButton->setWidgetVisible(true);
    CanvasWindow window(fader.fx.canvas());
    QVERIFY(window.isExposed());
    auto *pItem = qobject_cast<QQuickItem *>(pButton->widget());
    QTest::mouseClick(window.window(), Qt::LeftButton, Qt::NoModifier, CanvasWindow::pointIn(pItem, 0.5, 0.5));
    QVERIFY(pButton->widgetProperty("flash").toBool());
    QTRY_VERIFY(!pButton->widgetProperty("flash").toBool());
    QCOMPARE(fader.position(), before);
    // Five send delays give any delayed slider send time to go out.
    QTest::qWait(5 * WSlider::SendDelay);
    QVERIFY(fader.protocol.sentValues().isEmpty());
    QCOMPARE(pButton->command(), QStringLiteral("step +1"));
}

// The link is borrowed: once the other widget is gone the button lets go of it.
void TestWCmdButton::pressAfterTheLinkedWidgetWentDoesNothing()
{
    FaderFixture fader(FaderFixture::range("0", "10", "1"));
    auto *pButton = qobject_cast<WCmdButton *>(WidgetFixture::readWidget(
        fader.control, QStringLiteral("cmdbutton"), withGeometry({{"id", "7"}, {"link", "1"}, {"command", "x"}})));
    QVERIFY(pButton);
    fader.control->initialize();
    QCOMPARE(pButton->linkedWidget(), fader.fader);
    // Deleting the fader's QML item alone makes the button's link read null.
    delete fader.fader->widget();
    QVERIFY(!pButton->linkedWidget());
    pButton->outputPressed();
    QVERIFY(fader.protocol.sentValues().isEmpty());
}

void TestWCmdButton::saveAndReopenGiveTheSameFile_data()
{
    QTest::addColumn<Settings>("settings");

    QTest::newRow("caption") << withGeometry({{"title", "Home"}, {"command", "go home"}, {"hasBorder", "1"}});
    // The command holds ';' and '=', which must come back unchanged after saving.
    QTest::newRow("image") << withGeometry({{"onimage", "help"}, {"imagesize", "0.5"}, {"command", "x=1;y=2"}});
    QTest::newRow("nothing") << withGeometry({});
}

void TestWCmdButton::saveAndReopenGiveTheSameFile()
{
    QFETCH(Settings, settings);
    Command f(settings);
    const QByteArray first = WidgetFixture::saveBytes(f.button);
    WWidget *pCopy = f.fx.reload(f.button);
    QVERIFY(pCopy);
    QCOMPARE(QString::fromUtf8(WidgetFixture::saveBytes(pCopy)), QString::fromUtf8(first));
    QCOMPARE(qobject_cast<WCmdButton *>(pCopy)->command(), f.button->command());
}

void TestWCmdButton::unknownElementsAreNotHandled()
{
    Command f(Geometry);
    // processElement returns false for names it does not take. hasBorder is taken even with a
    // value that is not a number, and that value leaves the border off.
    QVERIFY(!f.button->processElement(QStringLiteral("action"), QStringLiteral("toggle")));
    QVERIFY(!f.button->processElement(QStringLiteral("xfract"), QStringLiteral("0.5")));
    QVERIFY(f.button->processElement(QStringLiteral("hasBorder"), QStringLiteral("many")));
    QVERIFY(!f.shown("hasBorder").toBool());
}

VVB_TEST_MAIN(TestWCmdButton)
#include "tst_wcmdbutton.moc"
