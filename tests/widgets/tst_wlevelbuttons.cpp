/*
 * Tests the level buttons widget: a plus and a minus button with the value and a caption between
 * them, bound to a fake node whose level may be set from -60 to 12. The Steps fixture reads
 * geometry and a range into a shown widget on a control. Replies set the value without sending
 * anything, and the fixture's protocol records every value sent, so tests can tell what went out.
 * Clicks and holds go to a real canvas window at the centre of a button's third, while other tests
 * edit properties, save and reload, or resolve caption placeholders. Values are in units and
 * positions in steps: with a step of 0.5, the value 2.5 is position 5.
 */
#include "model/CAttributes.h"
#include "model/CControl.h"
#include "support/BoundWidgetFixture.h"
#include "support/CanvasWindow.h"
#include "support/DrawnCaptions.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "widgets/WLevelButtons.h"

#include <QColor>
#include <QQuickItem>
#include <QTest>
#include <QXmlAttributes>

namespace {

using Settings = WidgetFixture::Settings;

// Placed at 100,100, 80 wide and 150 high, so each button's third is 50 high, with "Level" as the
// caption.
const Settings LevelGeometry{{"x", "100"}, {"y", "100"}, {"width", "80"}, {"height", "150"}, {"text", "Level"}};

// Builds the attributes of one node property; a null argument is left out, while an empty but
// non-null one is still added.
QXmlAttributes levelDesignProperty(const QString &name, const QString &value, const QString &max = QString(),
                              const QString &min = QString())
{
    QXmlAttributes attributes;
    // Each attribute uses the same name as its qualified and local name, with an empty namespace.
    for (const auto &pair : {std::pair<const char *, QString>{"name", name}, {"value", value}, {"max", max}, {"min", min}}) {
        if (!pair.second.isNull())
            attributes.append(QLatin1String(pair.first), QString(), QLatin1String(pair.first), pair.second);
    }
    return attributes;
}

// A block whose level may be set from -60 to 12.
FakeNode *levelButtonsNode(const QString &title = QStringLiteral("Gain"))
{
    auto *pNode = new FakeNode;
    pNode->setTitle(title);
    // No value is given, only the limits, so the attributes hold name, max and min.
    pNode->parseAttributes(levelDesignProperty(QStringLiteral("level"), QString(), QStringLiteral("12"),
                                          QStringLiteral("-60")));
    return pNode;
}

struct Steps : BoundWidgetFixture
{
    // A default argument is evaluated on each call, so every fixture gets its own node unless one
    // is passed in.
    Steps(const Settings &range, const Settings &settings = LevelGeometry, FakeNode *pNode = levelButtonsNode(),
          const QString &name = QStringLiteral("Level"))
        : BoundWidgetFixture(QStringLiteral("levelbutton"), settings, range, QStringLiteral("range"), pNode, name)
    {
        widget->setWidgetVisible(true);
    }

    WLevelButtons *buttons() const { return qobject_cast<WLevelButtons *>(widget); }
    QQuickItem *item() const { return qobject_cast<QQuickItem *>(widget->widget()); }
    // The item's value property is the position in steps; valueText is what it draws for the
    // value.
    int position() const { return widget->widgetProperty("value").toInt(); }
    QString valueText() const { return widget->widgetProperty("valueText").toString(); }
    // The point of the plus (top third) or the minus (bottom third) button.
    QPoint button(bool plus) const { return CanvasWindow::pointIn(item(), 0.5, plus ? 1.0 / 6 : 5.0 / 6); }
};

} // namespace

// QTest runs each slot as a test, once per row of its _data slot where it has one.
class TestWLevelButtons : public QObject
{
    Q_OBJECT

private slots:
    void clickSendsEveryStep_data();
    void clickSendsEveryStep();
    void holdRepeatsUntilTheBoundAndKeepsSending();
    void valueText_data();
    void valueText();
    void rangeEditsKeepUnitsAndPositionsApart_data();
    void rangeEditsKeepUnitsAndPositionsApart();
    void captionPlaceholders_data();
    void captionPlaceholders();
    void reloadRenamesTheCaption_data();
    void reloadRenamesTheCaption();
    void saveAndReopenGiveTheSameFile_data();
    void saveAndReopenGiveTheSameFile();
    void propertyIds();
    void badSettingsTakeTheDefaults();
    void captionGivesWayToTheValue_data();
    void captionGivesWayToTheValue();
};

void TestWLevelButtons::clickSendsEveryStep_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("plus");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("shown");

    // With a range of 0 to 10 in steps of 1, a click from 4 moves one step either way.
    QTest::newRow("plus") << "4" << true << 5 << "5.0";
    QTest::newRow("minus") << "4" << false << 3 << "3.0";
    // At a bound the position stays put, but the click still sends it, once.
    QTest::newRow("plus at the maximum") << "10" << true << 10 << "10.0";
    QTest::newRow("minus at the minimum") << "0" << false << 0 << "0.0";
}

// A click at the bound still sends the unchanged value.
void TestWLevelButtons::clickSendsEveryStep()
{
    QFETCH(QString, start);
    QFETCH(bool, plus);
    QFETCH(int, position);
    QFETCH(QString, shown);
    // The range is given as minimum, maximum and step, so here positions and values agree.
    Steps f(BoundWidgetFixture::range("0", "10", "1"));
    // The window must be exposed before mouse events reach the item.
    CanvasWindow window(f.fx.canvas());
    QVERIFY(window.isExposed());
    // The reply sets the start value without sending anything, as the zero count checks.
    f.reply(start);
    QCOMPARE(f.protocol.sentValues().size(), 0);
    QTest::mouseClick(window.window(), Qt::LeftButton, Qt::NoModifier, f.button(plus));
    QCOMPARE(f.position(), position);
    QCOMPARE(f.protocol.sentValues().size(), 1);
    // The sent text, read as a number, is the value in units.
    QCOMPARE(f.protocol.sentTexts().value(0).toDouble(), double(position));
    QCOMPARE(f.valueText(), shown);
    QCOMPARE(f.buttons()->lastValue(), float(position));
}

void TestWLevelButtons::holdRepeatsUntilTheBoundAndKeepsSending()
{
    Steps f(BoundWidgetFixture::range("0", "10", "1"));
    CanvasWindow window(f.fx.canvas());
    QVERIFY(window.isExposed());
    // From 2, the minus button reaches the minimum within two steps.
    f.reply(QStringLiteral("2"));
    QTest::mousePress(window.window(), Qt::LeftButton, Qt::NoModifier, f.button(false));
    // QTRY_VERIFY keeps processing events and polling until its timeout, which gives the hold's
    // repeats time to arrive.
    QTRY_VERIFY(f.protocol.sentValues().size() >= 5);
    QTest::mouseRelease(window.window(), Qt::LeftButton, Qt::NoModifier, f.button(false));
    const QStringList sent = f.protocol.sentTexts();
    // Two real steps come first, then the bound value is sent again on each repeat.
    QCOMPARE(sent.mid(0, 5), (QStringList{"1.0", "0.0", "0.0", "0.0", "0.0"}));
    QCOMPARE(f.position(), 0);
    // At the minimum the minus button's colour is fully transparent.
    QCOMPARE(f.widget->widgetProperty("minusButtonColor").value<QColor>().alpha(), 0);
    // The release ends the repeats and is no extra click: what is sent next is
    // the plus button's hold, whose first step comes a whole interval later.
    QTest::mousePress(window.window(), Qt::LeftButton, Qt::NoModifier, f.button(true));
    // sent was taken at the first release, so anything after it belongs to the plus hold.
    QTRY_VERIFY(f.protocol.sentValues().size() >= sent.size() + 2);
    QTest::mouseRelease(window.window(), Qt::LeftButton, Qt::NoModifier, f.button(true));
    QCOMPARE(f.protocol.sentTexts().mid(sent.size(), 2), (QStringList{"1.0", "2.0"}));
}

void TestWLevelButtons::valueText_data()
{
    QTest::addColumn<Settings>("range");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("shown");

    // In percent, the value shows as its share of the range: (5 - 0) / (10 - 0) gives 50%.
    QTest::newRow("percent") << BoundWidgetFixture::range("0", "10", "1", "pct") << "5" << 5 << "50%";
    // Over -10 to 10, the value 0 lies halfway: (0 + 10) / 20 gives 50%.
    QTest::newRow("percent of a signed range") << BoundWidgetFixture::range("-10", "10", "1", "pct") << "0" << 0
                                               << "50%";
    // With half steps, the value 2.5 is position 2.5 / 0.5 = 5.
    QTest::newRow("half steps") << BoundWidgetFixture::range("-10", "10", "0.5") << "2.5" << 5 << "2.5";
    // -20 / 0.5 gives position -40, shown as "-20.0".
    QTest::newRow("negative") << BoundWidgetFixture::range("-60", "12", "0.5") << "-20" << -40 << "-20.0";
    // A reply above the maximum is held at 10.
    QTest::newRow("beyond the maximum") << BoundWidgetFixture::range("0", "10", "1") << "99" << 10 << "10.0";
}

void TestWLevelButtons::valueText()
{
    QFETCH(Settings, range);
    QFETCH(QString, reply);
    QFETCH(int, position);
    QFETCH(QString, shown);
    Steps f(range);
    f.reply(reply);
    QCOMPARE(f.position(), position);
    QCOMPARE(f.valueText(), shown);
    // A reply goes nowhere but the screen.
    QCOMPARE(f.protocol.sentValues().size(), 0);
}

void TestWLevelButtons::rangeEditsKeepUnitsAndPositionsApart_data()
{
    // Each row: the position sent before the edit, the property edited, the new value as text, and
    // the expected last value and limits in units.
    QTest::addColumn<int>("sentPosition");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("value");
    QTest::addColumn<float>("lastValue");
    QTest::addColumn<float>("minimum");
    QTest::addColumn<float>("maximum");

    const int Min = WidgetPropertyId::Minimum;
    const int Max = WidgetPropertyId::Maximum;
    // Position 4 is the value 2.0; a minimum of 1.5 below it leaves the value as it is.
    QTest::newRow("minimum below the value") << 4 << Min << "1.5" << 2.0f << 1.5f << 10.0f;
    QTest::newRow("minimum above the value") << 4 << Min << "3" << 10.0f << 3.0f << 10.0f;
    // Position 12 is the value 6.0; a maximum of 8 keeps it, while a maximum of 5 brings it down
    // to 5.
    QTest::newRow("maximum above the value") << 12 << Max << "8" << 6.0f << -10.0f << 8.0f;
    QTest::newRow("maximum below the value") << 12 << Max << "5" << 5.0f << -10.0f << 5.0f;
    // A limit equal to the other limit is refused, and both stay at -10 and 10.
    QTest::newRow("minimum at the maximum") << 4 << Min << "10" << 2.0f << -10.0f << 10.0f;
    QTest::newRow("maximum at the minimum") << 4 << Max << "-10" << 2.0f << -10.0f << 10.0f;
    // Beyond the limits nothing is taken, whoever asks.
    QTest::newRow("beyond the limits") << 4 << Min << "-70" << 2.0f << -10.0f << 10.0f;
    // Text that is not a number is refused the same way.
    QTest::newRow("no number") << 4 << Max << "loud" << 2.0f << -10.0f << 10.0f;
}

// Values are in units, positions in steps: with half steps the two differ.
void TestWLevelButtons::rangeEditsKeepUnitsAndPositionsApart()
{
    QFETCH(int, sentPosition);
    QFETCH(int, id);
    QFETCH(QString, value);
    QFETCH(float, lastValue);
    QFETCH(float, minimum);
    QFETCH(float, maximum);
    Steps f(BoundWidgetFixture::range("-10", "10", "0.5"));
    // The reply is in units, the step count times 0.5, so 4 gives "2".
    f.reply(QString::number(sentPosition * 0.5));
    // outputValue takes a position in steps.
    f.buttons()->outputValue(sentPosition);
    // The column holds a plain int, so it is cast back to the property id type.
    f.buttons()->setPropertyValue(WidgetPropertyId::Type(id), value);
    QCOMPARE(f.buttons()->lastValue(), lastValue);
    // The drawn position follows the last value: 5.0 / 0.5 gives 10.
    QCOMPARE(f.position(), int(lastValue / 0.5f));
    QCOMPARE(f.control->attributes().minimum(), minimum);
    QCOMPARE(f.control->attributes().maximum(), maximum);
    // The limits in steps are the limits in units divided by the step: -10 / 0.5 gives -20.
    QCOMPARE(f.buttons()->minPosition(), minimum / 0.5f);
    QCOMPARE(f.buttons()->maxPosition(), maximum / 0.5f);
}

void TestWLevelButtons::captionPlaceholders_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");

    // Without a node, *TITLE* shows the control's name, here "Level 2".
    QTest::newRow("title without a node") << "" << "*TITLE*" << "Level 2";
    // A block with a plain title leaves *TITLE* unreplaced.
    QTest::newRow("title on a block") << "Gain" << "*TITLE*" << "*TITLE*";
    // On this title and on "DivErov" below, the placeholder shows "Choir", one of the channels set
    // here, rather than the title or the label.
    QTest::newRow("title on a link block") << "KRXLink 4" << "*TITLE*" << "Choir";
    QTest::newRow("label") << "Gain" << "*LABEL*" << "Zone 1";
    QTest::newRow("label first") << "Gain" << "*LABEL* Level" << "Zone 1 Level";
    QTest::newRow("label on a link block") << "DivErov" << "*LABEL*" << "Choir";
    // Without a node, *LABEL* is left as written.
    QTest::newRow("label without a node") << "" << "*LABEL*" << "*LABEL*";
    QTest::newRow("plain") << "Gain" << "Volume" << "Volume";
}

void TestWLevelButtons::captionPlaceholders()
{
    QFETCH(QString, title);
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    // An empty title gives no node, so the control is unbound.
    FakeNode *pNode = title.isEmpty() ? nullptr : levelButtonsNode(title);
    if (pNode)
        pNode->setChannels({QStringLiteral("Podium"), QStringLiteral("Choir")});
    Settings settings = LevelGeometry;
    // Appended after the "text" that LevelGeometry already holds; the later entry is the one
    // shown.
    settings.append({"text", caption});
    Steps f(BoundWidgetFixture::range("0", "10", "1"), settings, pNode, QStringLiteral("Level 2"));
    QCOMPARE(f.widget->text(), shown);
    // The caption is saved resolved, not as the placeholder.
    QCOMPARE(WidgetFixture::valueOf(WidgetFixture::saved(f.widget), "text"), shown);
}

void TestWLevelButtons::reloadRenamesTheCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("renamed");

    // As with the label, the caption is renamed when it is the old label or begins with it, not
    // when it only ends with it.
    QTest::newRow("whole") << "Zone 1" << "Lobby";
    QTest::newRow("beginning") << "Zone 1 Level" << "Lobby Level";
    QTest::newRow("end") << "Level Zone 1" << "Level Zone 1";
}

void TestWLevelButtons::reloadRenamesTheCaption()
{
    QFETCH(QString, caption);
    QFETCH(QString, renamed);
    Settings settings = LevelGeometry;
    settings.append({"text", caption});
    Steps f(BoundWidgetFixture::range("0", "10", "1"), settings);
    emit f.node->labelChangedByReload(QStringLiteral("Zone 1"), QStringLiteral("Lobby"));
    QCOMPARE(f.widget->text(), renamed);
}

void TestWLevelButtons::saveAndReopenGiveTheSameFile_data()
{
    QTest::addColumn<Settings>("settings");

    QTest::newRow("default") << LevelGeometry;
    // Every optional setting is given, with both flags as "1" and an x fraction.
    QTest::newRow("round with border") << Settings{{"x", "5"},
                                                   {"y", "6"},
                                                   {"width", "70"},
                                                   {"height", "120"},
                                                   {"knobcolor", "#ff102030"},
                                                   {"text", "Mix"},
                                                   {"hasBorder", "1"},
                                                   {"isCircularEnabled", "1"},
                                                   {"xfract", "0.25"}};
}

void TestWLevelButtons::saveAndReopenGiveTheSameFile()
{
    QFETCH(Settings, settings);
    Steps f(BoundWidgetFixture::range("0", "10", "1"), settings);
    // saveBytes gives the written file text, and the copy's must match it exactly.
    const QByteArray first = WidgetFixture::saveBytes(f.widget);
    WWidget *pCopy = f.fx.reload(f.widget);
    QVERIFY(pCopy);
    QCOMPARE(QString::fromUtf8(WidgetFixture::saveBytes(pCopy)), QString::fromUtf8(first));
    const Settings saved = WidgetFixture::saved(pCopy);
    // The first nine names are the geometry and its fractions; after them both rows write
    // knobcolor, text, hasBorder and isCircularEnabled, so these four are written even when not
    // given.
    QCOMPARE(WidgetFixture::names(saved).mid(9), (QStringList{"knobcolor", "text", "hasBorder", "isCircularEnabled"}));
}

void TestWLevelButtons::propertyIds()
{
    // Percent units over -10 to 10 in half steps.
    Steps f(BoundWidgetFixture::range("-10", "10", "0.5", "pct"));
    WLevelButtons *pButtons = f.buttons();
    QCOMPARE(pButtons->propertyValue(WidgetPropertyId::Minimum).toString(), QStringLiteral("-10"));
    // The units "pct" are reported by the longer name "Percent".
    QCOMPARE(pButtons->propertyValue(WidgetPropertyId::Units).toString(), QStringLiteral("Percent"));
    QCOMPARE(pButtons->propertyValue(WidgetPropertyId::LevelButtonType).toBool(), false);
    pButtons->setPropertyValue(WidgetPropertyId::LevelButtonType, 1);
    QCOMPARE(pButtons->propertyValue(WidgetPropertyId::LevelButtonType).toBool(), true);
    // Level buttons do not turn.
    pButtons->setPropertyValue(WidgetPropertyId::Rotation, 90);
    // The rotation edit has no effect: the item stays at 0 and no rotation is reported.
    QCOMPARE(pButtons->widgetProperty("rotation").toDouble(), 0.0);
    QCOMPARE(pButtons->propertyValue(WidgetPropertyId::Rotation).toString(), QString());
    pButtons->setPropertyValue(WidgetPropertyId::Units, QStringLiteral("dB"));
    // Setting the units to "dB" leaves the control's units empty.
    QCOMPARE(f.control->attributes().units(), QString());
    pButtons->outputValue(5);
    // Position 5 times the step 0.5 shows as "2.5", with no percent sign now that the units are
    // empty.
    QCOMPARE(f.valueText(), QStringLiteral("2.5"));
}

void TestWLevelButtons::badSettingsTakeTheDefaults()
{
    Settings settings = LevelGeometry;
    // Each value is malformed: the flags are not "1", xfract is not a number, and orient is a
    // setting this widget does not take.
    settings.append({{"hasBorder", "thick"}, {"isCircularEnabled", "0x1"}, {"xfract", "wide"}, {"orient", "up"}});
    Steps f(BoundWidgetFixture::range("0", "10", "1"), settings);
    QVERIFY(!f.widget->widgetProperty("hasBorder").toBool());
    QVERIFY(!f.widget->widgetProperty("isCircularEnabled").toBool());
    // The fraction that cannot be parsed becomes 0.
    QCOMPARE(f.widget->xFract(), 0.0);
    // orient and rotation are both refused when given directly as well.
    QVERIFY(!f.buttons()->processElement(QStringLiteral("orient"), QStringLiteral("up")));
    QVERIFY(!f.buttons()->processElement(QStringLiteral("rotation"), QStringLiteral("90")));
    QCOMPARE(f.widget->widgetProperty("rotation").toDouble(), 0.0);
}

void TestWLevelButtons::captionGivesWayToTheValue_data()
{
    QTest::addColumn<qreal>("lines"); // the readable lines the middle third is high
    QTest::addColumn<bool>("caption");
    QTest::addColumn<bool>("value");
    // At 2.2 lines both fit; from 1.05 to 1.5 lines only the value fits; below one line neither
    // shows.
    QTest::newRow("two lines") << 2.2 << true << true;
    QTest::newRow("one line and a half") << 1.5 << false << true;
    QTest::newRow("one line") << 1.05 << false << true;
    QTest::newRow("less than a line") << 0.9 << false << false;
}

// Between the buttons the value shows while a readable line of it fits, the
// caption only while a second line fits too, in whatever font draws them.
void TestWLevelButtons::captionGivesWayToTheValue()
{
    QFETCH(qreal, lines);
    QFETCH(bool, caption);
    QFETCH(bool, value);
    // The height of one readable line, as DrawnCaptions measures it.
    const qreal line = DrawnCaptions::readableLine();
    Settings settings = LevelGeometry;
    for (auto &setting : settings) {
        if (setting.first == QLatin1String("height"))
            setting.second = QString::number(3 * lines * line);
    }
    Steps f(BoundWidgetFixture::range("0", "10", "1"), settings);
    CanvasWindow window(f.fx.canvas());
    QVERIFY(window.isExposed());
    f.reply(QStringLiteral("4"));
    // An item counts as shown only if a child with that object name exists and is visible.
    const auto shown = [&](const char *name) {
        const auto *pText = f.item()->findChild<QQuickItem *>(QLatin1String(name));
        return pText && pText->isVisible();
    };
    QCOMPARE(shown("caption"), caption);
    QCOMPARE(shown("value"), value);
    if (value) {
        const auto *pValue = f.item()->findChild<QQuickItem *>(QStringLiteral("value"));
        // The value's drawn area is its width by its content height, mapped into the item's
        // coordinates.
        const QRectF drawn = pValue->mapRectToItem(f.item(), QRectF(0, 0, pValue->width(),
                                                                     pValue->property("contentHeight").toReal()));
        // The middle third of the item, between the two buttons.
        const QRectF between(0, f.item()->height() / 3, f.item()->width(), f.item()->height() / 3);
        // The check allows half a unit beyond each edge.
        QVERIFY2(between.adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn), qPrintable(TestSupport::rectText(drawn)));
        // The value must sit on a single line and not be elided.
        QCOMPARE(pValue->property("lineCount").toInt(), 1);
        QVERIFY(!pValue->property("truncated").toBool());
    }
}

VVB_TEST_MAIN(TestWLevelButtons)
#include "tst_wlevelbuttons.moc"
