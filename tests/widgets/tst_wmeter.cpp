/*
 * Exercises the meter widget through a Meter harness. The harness reads a WMeter from settings
 * into a fixture control and can bind it to a fake node, a TStrV value transform and a recording
 * protocol. Tests then drive it by delivering replies through the transform and online signals
 * through the protocol. The unit slots check band colours and stop fractions, peak hold and fall,
 * poll rates and when polling runs, caption placeholders, marker clamping, and reading, saving and
 * reopening. The drawing slots build a meter on a fresh editor canvas with scripted steps and
 * inspect the Quick items it draws for readable captions and numbers and for ticks that do not run
 * together.
 */
#include "model/CAttributes.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "support/DesignFixture.h"
#include "support/DrawnCaptions.h"
#include "support/EditorFixture.h"
#include "support/SharedEditor.h"
#include "support/EditorSteps.h"
#include "support/FakeNodes.h"
#include "support/RecordingProtocol.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "support/WidgetFixture.h"
#include "transforms/TStrV.h"
#include "widgets/WMeter.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

using Settings = WidgetFixture::Settings;

// The expected colours come from the widget's own constants, and lower() turns them into the form
// colour() reads back, so rows compare drawn colours, not spellings.
const QString Unlit = WMeter::UnlitColor;
const QString Low = WMeter::LowColor;
const QString Middle = WMeter::MiddleColor;
const QString High = WMeter::HighColor;
// The gauge's stop points before any reply lit it.
const double FirstStop = 0.667;
const double SecondStop = 0.233;
const double ThirdStop = 0.1;

// A meter read from settings into control "Mic 3", bound to node "Lobby Mic"
// (title and type number chosen), a value transform and a recording protocol,
// shown as on the panel on show. Unbound, it has neither node, transform nor
// protocol.
struct Meter
{
    // Order matters here: the attributes are filled before the transform takes them, the control
    // gets the node only when bound, and the transform gets its node before the meter gets the
    // transform. Each later step is guarded on meter, since readWidget may yield none. The default
    // settings hold only an x entry, so every other property keeps the widget's default.
    explicit Meter(const Settings &settings = {{"x", "0"}}, const QString &title = QStringLiteral("Input 1"),
                   const QString &typeNum = QStringLiteral("1"), bool bound = true)
    {
        node.setTitle(title);
        node.setTypeNum(typeNum);
        node.setLabel(QStringLiteral("Lobby Mic"));
        node.setChannels({QStringLiteral("Ch 1"), QStringLiteral("Ch 2"), QStringLiteral("Podium")});
        // The range attributes give the transform a struct value and a channel label; the
        // network-channel placeholder row expects that label, Stage L, to become the caption.
        attributes.setAttribute(QStringLiteral("range"), QStringLiteral("struct"), QStringLiteral("10"));
        attributes.setAttribute(QStringLiteral("range"), QStringLiteral("channelLabel"), QStringLiteral("Stage L"));
        transform.setAttributes(&attributes);
        // Passing no node here is what makes the meter unbound; readingNeedsANodeForTheScale
        // relies on it to show which keys are not read without a node.
        control = fx.addControl(QStringLiteral("Mic 3"), QStringLiteral("Meter"), bound ? &node : nullptr);
        meter = qobject_cast<WMeter *>(fx.readWidget(control, QStringLiteral("meter"), settings));
        if (meter && bound) {
            transform.setNode(&node);
            meter->setTransform(&transform);
            meter->setProtocol(&protocol);
        }
        // Visibility is set last for bound and unbound meters alike, so a later goOnline can start
        // polling without another show.
        if (meter)
            meter->setWidgetVisible(true);
    }

    // A reply is the level as text delivered through the transform, the path a device answer
    // takes; a reply that is no number is delivered directly in notNumbersReadAsZero.
    void reply(double level) { transform.deliverReply(QString::number(level)); }
    // Reads the drawn colour of band 1 to 3 from the widget property colorAtPointN and returns
    // QColor::name(), the #rrggbb form that lower() also produces, so alpha is not compared.
    QString colour(int band) const
    {
        return meter->widgetProperty(qPrintable(QStringLiteral("colorAtPoint%1").arg(band))).value<QColor>().name();
    }
    QStringList colours() const { return {colour(1), colour(2), colour(3)}; }
    // Band stops are fractions of the bar read from colorStopPointN; bands() checks each lies in
    // 0..1 and that the three sum to at most 1.
    double stop(int band) const
    {
        return meter->widgetProperty(qPrintable(QStringLiteral("colorStopPoint%1").arg(band))).toDouble();
    }
    double peakPoint() const { return meter->widgetProperty("peakLevelPoint").toDouble(); }
    bool peakShown() const { return meter->widgetProperty("isPeakEnabled").toBool(); }
    // Emits the protocol's own signal instead of calling the meter, so the connection the meter
    // makes to its protocol is exercised too; an unbound meter has no protocol, and its test calls
    // onOnlineStateChanged directly.
    void goOnline() { emit protocol.onlineStateChanged(true); }

    // Declared first, the fixture is built before and destroyed after the node, transform and
    // protocol the meter is given.
    WidgetFixture fx;
    FakeNode node;
    CAttributes attributes;
    TStrV transform;
    RecordingProtocol protocol;
    CControl *control = nullptr;
    WMeter *meter = nullptr;
};

// Normalises colour texts with QColor, so constants compare with colour() whatever their case,
// alpha prefix or notation.
QStringList lower(const QStringList &colours)
{
    QStringList list;
    for (const QString &colour : colours)
        list << QColor::fromString(colour).name();
    return list;
}

// The tick lines a meter draws, by where they lie on the window, top to bottom;
// a major and a minor tick on one line count once.
QList<qreal> tickLines(const CControl *pControl)
{
    QList<qreal> lines;
    // Walks the Quick item tree depth first from the meter's root item, taking the last open item
    // each time.
    QList<QQuickItem *> open{qobject_cast<QQuickItem *>(pControl->findWidget(QStringLiteral("meter"))->widget())};
    while (!open.isEmpty()) {
        QQuickItem *pItem = open.takeLast();
        // A hidden item is skipped together with its whole subtree, because its children are never
        // added to the walk.
        if (!pItem->isVisible())
            continue;
        // A rectangle exactly one pixel high with some width is taken as a tick; its scene y is
        // what the spacing check measures.
        if (pItem->inherits("QQuickRectangle") && pItem->height() == 1 && pItem->width() > 0)
            lines << pItem->mapToScene(QPointF(0, 0)).y();
        open += pItem->childItems();
    }
    // Sorting lets unique merge neighbours less than half a pixel apart. It compares each line
    // with the last one kept, so 40.0, 40.3 and 40.6 leave 40.0 and 40.6.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end(), [](qreal a, qreal b) { return qAbs(a - b) < 0.5; }),
                lines.end());
    return lines;
}

} // namespace

// Qt Test runner: each private slot is a test, and a slot ending in _data supplies the rows that
// QFETCH reads in the slot of the same name without it.
class TestWMeter : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void bands_data();
    void bands();
    void levelOffset_data();
    void levelOffset();
    void peakHoldsThenFalls();
    void peakFallsWithoutUpdates();
    void rates_data();
    void rates();
    void pollsOnlyWithLiveBinding();
    void visibilityStartsAndStopsPolling();
    void offlineUnlights();
    void placeholders_data();
    void placeholders();
    void labelReload_data();
    void labelReload();
    void markerRule_data();
    void markerRule();
    void readingNeedsANodeForTheScale();
    void notNumbersReadAsZero();
    void hugeScaleDrawsBoundedTicks();
    void saveAndReopen();
    void markerOffIsNotWritten();

    // drawing
    void narrowMeterKeepsAReadableScale_data();
    void narrowMeterKeepsAReadableScale();
    void lowMeterKeepsItsCaptionInside_data();
    void lowMeterKeepsItsCaptionInside();

private:
    // One editor for the rows on the canvas, as a new one would be for each.
    SharedEditor m_editor;
};

// A meter read with only x shows a -60 to 0 dBFS scale with breaks at -20 and -6 and polls at
// 4x/s, 250 ms. The poll timer is idle although the meter is shown, because polling waits for the
// online state; all bands are unlit and no peak is drawn.
void TestWMeter::defaults()
{
    Meter m;
    QVERIFY(m.meter);
    QCOMPARE(m.meter->minimumValue(), -60.0f);
    QCOMPARE(m.meter->maximumValue(), 0.0f);
    QCOMPARE(m.meter->source().colorBreak1(), -20.0);
    QCOMPARE(m.meter->source().colorBreak2(), -6.0);
    QCOMPARE(m.meter->unitsText(), QStringLiteral("dBFS"));
    QCOMPARE(m.meter->propertyValue(WidgetPropertyId::MeterRate).toString(), QStringLiteral("4x/s"));
    QCOMPARE(m.meter->source().pollTimer().interval(), 250);
    QVERIFY(!m.meter->source().pollTimer().isActive());
    QCOMPARE(m.colours(), lower({Unlit, Unlit, Unlit}));
    QVERIFY(!m.peakShown());
    // The QML file reads the scale through the widget's properties.
    QCOMPARE(m.meter->property("minimum").toFloat(), -60.0f);
    QCOMPARE(m.meter->property("unitsText").toString(), QStringLiteral("dBFS"));
}

// Stops are fractions of the bar; a level is drawn inside the scale, and a
// scale of no height or upside down stays unlit.
void TestWMeter::bands_data()
{
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<double>("reply");
    QTest::addColumn<QStringList>("colours");
    QTest::addColumn<QList<double>>("stops");
    // With breaks at -20 and -6 the bands span 40, 14 and 6 dB of the 60 dB scale. A reply of -30
    // lights only the low band, up to 30/60 = 0.5, and the unlit bands keep their resting stops.
    QTest::newRow("-30: low band to half") << "-60" << "0" << -30.0 << QStringList{Low, Unlit, Unlit}
                                           << QList<double>{0.5, SecondStop, ThirdStop};
    // At -10 the middle band runs from -20 to -10, 10/60, while the unlit high band keeps its full
    // 6/60.
    QTest::newRow("-10: low and middle") << "-60" << "0" << -10.0 << QStringList{Low, Middle, Unlit}
                                         << QList<double>{40.0 / 60, 10.0 / 60, 6.0 / 60};
    // At -3 the high band runs from -6 to -3, 3/60, after the full 40/60 and 14/60 below it.
    QTest::newRow("-3: all three") << "-60" << "0" << -3.0 << QStringList{Low, Middle, High}
                                   << QList<double>{40.0 / 60, 14.0 / 60, 3.0 / 60};
    QTest::newRow("-60: unlit, stops kept") << "-60" << "0" << -60.0 << QStringList{Unlit, Unlit, Unlit}
                                            << QList<double>{FirstStop, SecondStop, ThirdStop};
    QTest::newRow("below the scale") << "-60" << "0" << -75.0 << QStringList{Unlit, Unlit, Unlit}
                                     << QList<double>{FirstStop, SecondStop, ThirdStop};
    // A reply exactly on the first break fills the low band only; the middle band is not lit by a
    // zero-width share.
    QTest::newRow("exactly the first break") << "-60" << "0" << -20.0 << QStringList{Low, Unlit, Unlit}
                                             << QList<double>{40.0 / 60, SecondStop, ThirdStop};
    // 12 dB is held at the top, 0, so all three bands are full: 40, 14 and 6 sixtieths.
    QTest::newRow("above the top stays in the bar") << "-60" << "0" << 12.0 << QStringList{Low, Middle, High}
                                                    << QList<double>{40.0 / 60, 14.0 / 60, 6.0 / 60};
    // A scale with no height or with minimum above maximum gives no fractions to draw, so these
    // rows expect unlit bands and resting stops whatever the reply.
    QTest::newRow("range 0") << "0" << "0" << 5.0 << QStringList{Unlit, Unlit, Unlit}
                             << QList<double>{FirstStop, SecondStop, ThirdStop};
    QTest::newRow("minimum above maximum") << "0" << "-60" << -10.0 << QStringList{Unlit, Unlit, Unlit}
                                           << QList<double>{FirstStop, SecondStop, ThirdStop};
}

void TestWMeter::bands()
{
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    QFETCH(double, reply);
    QFETCH(QStringList, colours);
    QFETCH(QList<double>, stops);
    Meter m(Settings{{"minimum", minimum}, {"maximum", maximum}});
    m.reply(reply);
    QCOMPARE(m.colours(), lower(colours));
    for (int band = 1; band <= 3; ++band) {
        // Stops are compared within 1e-6 because values like 40.0 / 60 have no exact binary form.
        QVERIFY2(std::abs(m.stop(band) - stops.at(band - 1)) < 1e-6,
                 qPrintable(QStringLiteral("stop %1 is %2").arg(band).arg(m.stop(band))));
        QVERIFY(m.stop(band) >= 0.0 && m.stop(band) <= 1.0);
    }
    // The sum check catches stops that each fit in 0..1 but together overrun the bar.
    const double sum = m.stop(1) + m.stop(2) + m.stop(3);
    QVERIFY2(sum <= 1.0 + 1e-9, qPrintable(QString::number(sum)));
    QVERIFY(m.peakPoint() >= 0.0 && m.peakPoint() <= 1.0);
}

// Outputs of type number "2" read 24 dB low; nothing else is moved.
void TestWMeter::levelOffset_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("typeNum");
    QTest::addColumn<double>("firstStop");
    // Only an Output title with a blank and a type number of exactly 2 shifts: -50 reads as -26,
    // 34 dB above the -60 bottom, so the low band stops at 34/60. Every other row reads -50 as
    // given, 10/60.
    QTest::newRow("output of type 2") << "Output 4" << "2" << 34.0 / 60;
    QTest::newRow("output of type 1") << "Output 4" << "1" << 10.0 / 60;
    QTest::newRow("output of type 22") << "Output 4" << "22" << 10.0 / 60;
    QTest::newRow("input of type 2") << "Input 4" << "2" << 10.0 / 60;
    QTest::newRow("no blank after Output") << "Output4" << "2" << 10.0 / 60;
}

void TestWMeter::levelOffset()
{
    QFETCH(QString, title);
    QFETCH(QString, typeNum);
    QFETCH(double, firstStop);
    Meter m(Settings{{"x", "0"}}, title, typeNum);
    m.reply(-50.0);
    QCOMPARE(m.colour(1), QColor(Low).name());
    QVERIFY(std::abs(m.stop(1) - firstStop) < 1e-6);
}

// A new peak stays for four smaller updates, then falls 0.08 on each further one.
void TestWMeter::peakHoldsThenFalls()
{
    Meter m;
    m.reply(-10.0);
    QCOMPARE(m.meter->peak(), -10.0);
    QVERIFY(m.peakShown());
    // The peak line is expected 0.1 dB below the peak, (50 - 0.1) / 60, where 50 is the peak's
    // height above the -60 bottom.
    QVERIFY(std::abs(m.peakPoint() - (50.0 - 0.1) / 60.0) < 1e-9);
    QVERIFY(m.meter->peakTimer().isActive());
    QCOMPARE(m.meter->peakTimer().interval(), WMeter::PeakFallMs);
    // Each -30 reply is below the peak: the first four hold -10, and the fifth to seventh lower it
    // by 0.08 each, to -10.24.
    const QList<double> expected = {-10.0, -10.0, -10.0, -10.0, -10.08, -10.16, -10.24};
    for (int i = 0; i < expected.size(); ++i) {
        m.reply(-30.0);
        QVERIFY2(std::abs(m.meter->peak() - expected.at(i)) < 1e-9,
                 qPrintable(QStringLiteral("update %1: %2").arg(i + 1).arg(m.meter->peak())));
    }
    // A reply above the fallen peak takes it and holds again.
    m.reply(-10.2);
    QVERIFY(std::abs(m.meter->peak() - -10.2) < 1e-5);
    m.reply(-30.0);
    // This -30 reply is the first of a new hold, so the peak stays at -10.2.
    QVERIFY(std::abs(m.meter->peak() - -10.2) < 1e-5);
}

// Without updates the peak line steps down by 1 per timeout, never below the bar.
void TestWMeter::peakFallsWithoutUpdates()
{
    Meter m;
    m.reply(-58.0);
    // Recovers the level the line is drawn at from its point on the 60 dB scale; the next peak is
    // expected one dB below that level, not below the reply.
    const double start = m.peakPoint() * 60.0 - 60.0;
    m.meter->onSendDelayTimerTimeout();
    QVERIFY(std::abs(m.meter->peak() - (start - 1.0)) < 1e-9);
    QVERIFY(std::abs(m.peakPoint() - (start - 1.0 + 60.0) / 60.0) < 1e-9);
    m.meter->onSendDelayTimerTimeout();
    // From -58, two steps already reach the bottom; further timeouts must keep the point at 0 or
    // above and the peak within one dB of -60.
    QVERIFY(m.peakPoint() >= 0.0);
    for (int i = 0; i < 5; ++i)
        m.meter->onSendDelayTimerTimeout();
    QVERIFY(m.peakPoint() >= 0.0);
    QVERIFY(m.meter->peak() >= -61.0);
}

void TestWMeter::rates_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<int>("interval");
    // Intervals are 1000 ms divided by the count, truncated, so 3x/s gives 333.
    QTest::newRow("1x/s") << "1x/s" << 1000;
    QTest::newRow("2x/s") << "2x/s" << 500;
    QTest::newRow("3x/s") << "3x/s" << 333;
    QTest::newRow("4x/s") << "4x/s" << 250;
    QTest::newRow("5x/s") << "5x/s" << 200;
    // A text that is not a known rate keeps the 500 ms of the 2x/s set first, while the text
    // itself is stored and read back; "1X/s" counts as unknown.
    QTest::newRow("6x/s keeps the interval") << "6x/s" << 500;
    QTest::newRow("case counts") << "1X/s" << 500;
    QTest::newRow("empty") << "" << 500;
}

// Set through the file and through the property id; unknown texts are kept.
void TestWMeter::rates()
{
    QFETCH(QString, rate);
    QFETCH(int, interval);
    Meter m(Settings{{"meterRate", "2x/s"}});
    QCOMPARE(m.meter->source().pollTimer().interval(), 500);
    m.meter->setPropertyValue(WidgetPropertyId::MeterRate, rate);
    QCOMPARE(m.meter->source().pollTimer().interval(), interval);
    QCOMPARE(m.meter->propertyValue(WidgetPropertyId::MeterRate).toString(), rate);
    // Reading the key twice applies both values in order, so the second decides, as with
    // setPropertyValue above.
    Meter read(Settings{{"meterRate", "2x/s"}, {"meterRate", rate}});
    QCOMPARE(read.meter->source().pollTimer().interval(), interval);
}

void TestWMeter::pollsOnlyWithLiveBinding()
{
    Meter m;
    m.goOnline();
    QVERIFY(m.meter->source().pollTimer().isActive());
    QVERIFY(m.meter->isOnline());
    // Calling the timeout slot directly polls once without waiting on the timer; the request
    // records the transform to be read.
    m.meter->onGetStatusTimerTimeout();
    QCOMPARE(m.protocol.meterRequests(), QList<TTransform *>{&m.transform});
    // With the transform not live a timeout sends nothing, so the count stays at 1.
    m.transform.setLive(false);
    m.meter->onGetStatusTimerTimeout();
    QCOMPARE(m.protocol.meterRequests().size(), 1);
    // The timer's own timeouts poll as well.
    m.transform.setLive(true);
    // QTRY_VERIFY spins the event loop, so the running poll timer fires on its own.
    QTRY_VERIFY(m.protocol.meterRequests().size() >= 2);

    // The unbound meter was never given this protocol, so its record stays empty; the timeout must
    // return without a protocol to send through.
    Meter unbound(Settings{{"x", "0"}}, QStringLiteral("Input 1"), QStringLiteral("1"), false);
    unbound.meter->onOnlineStateChanged(true);
    unbound.meter->onGetStatusTimerTimeout();
    QVERIFY(unbound.protocol.meterRequests().isEmpty());
}

// Hidden once online, a meter stops polling; shown, it polls at once.
void TestWMeter::visibilityStartsAndStopsPolling()
{
    Meter m;
    // Before going online visibility leaves the timer alone.
    m.meter->setWidgetVisible(true);
    QVERIFY(!m.meter->source().pollTimer().isActive());
    QVERIFY(m.protocol.meterRequests().isEmpty());
    m.goOnline();
    // Hiding after going online stops the timer and hides the Quick item too.
    m.meter->setWidgetVisible(false);
    QVERIFY(!m.meter->widgetProperty("visible").toBool());
    QVERIFY(!m.meter->source().pollTimer().isActive());
    // Clearing the record isolates the single request the show sends at once, before any timer
    // tick.
    m.protocol.clear();
    m.meter->setWidgetVisible(true);
    QCOMPARE(m.protocol.meterRequests().size(), 1);
    QVERIFY(m.meter->source().pollTimer().isActive());
    QVERIFY(m.meter->widgetProperty("visible").toBool());

    // Online again while hidden: it waits until it is shown.
    emit m.protocol.onlineStateChanged(false);
    m.meter->setWidgetVisible(false);
    m.goOnline();
    QVERIFY(!m.meter->source().pollTimer().isActive());
    m.protocol.clear();
    m.meter->setWidgetVisible(true);
    QCOMPARE(m.protocol.meterRequests().size(), 1);
    QVERIFY(m.meter->source().pollTimer().isActive());
}

void TestWMeter::offlineUnlights()
{
    Meter m;
    m.goOnline();
    m.reply(-3.0);
    QCOMPARE(m.colours(), lower({Low, Middle, High}));
    // Going offline resets the display to its resting state: unlit bands, no peak line, and the
    // peak back at the scale bottom, -60.
    emit m.protocol.onlineStateChanged(false);
    QCOMPARE(m.colours(), lower({Unlit, Unlit, Unlit}));
    QVERIFY(!m.peakShown());
    QCOMPARE(m.peakPoint(), 0.0);
    QCOMPARE(m.meter->peak(), -60.0);
    // Polls while offline send nothing through the protocol; the timer runs on.
    QVERIFY(m.meter->source().pollTimer().isActive());
}

void TestWMeter::placeholders_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("controlName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("channelName");
    // *LABEL* becomes the node label and names no channel.
    QTest::newRow("label") << "Input 1" << "Mic 3" << "*LABEL*" << "Lobby Mic" << "";
    // For these link titles the number ending the control name is a 1-based index into the node's
    // channels, so Mic 3 gives Podium, the third, even with two blanks before the number.
    QTest::newRow("link channel") << "DivErov 2" << "Mic 3" << "*CHLABEL*" << "Podium" << "Podium";
    QTest::newRow("KRX link channel") << "KRXLink" << "Mic  3" << "*CHLABEL*" << "Podium" << "Podium";
    // A name with no number, or one past the three channels, leaves the placeholder as written and
    // names no channel.
    QTest::newRow("link, no channel number") << "DivErov 2" << "Mic" << "*CHLABEL*" << "*CHLABEL*" << "";
    QTest::newRow("link, channel past the card") << "DivErov 2" << "Mic 9" << "*CHLABEL*" << "*CHLABEL*" << "";
    // For a title without a channel link, *CHLABEL* shows the control's name instead.
    QTest::newRow("channel label elsewhere") << "Input 1" << "Mic 3" << "*CHLABEL*" << "Mic 3" << "";
    // For this title *TITLE* takes the channelLabel attribute set in the Meter constructor, Stage
    // L, and names the channel too; for Input 1 it is left as written.
    QTest::newRow("network channel") << "Dante In" << "Mic 3" << "*TITLE*" << "Stage L" << "Stage L";
    QTest::newRow("title elsewhere") << "Input 1" << "Mic 3" << "*TITLE*" << "*TITLE*" << "";
    QTest::newRow("port") << "USB In" << "Mic 3" << "*USB*" << "Lobby Mic noPortLabel" << "";
    QTest::newRow("plain text") << "Input 1" << "Mic 3" << "Level" << "Level" << "";
}

void TestWMeter::placeholders()
{
    QFETCH(QString, title);
    QFETCH(QString, controlName);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(QString, channelName);
    Meter m(Settings{{"x", "0"}}, title);
    // The name must be set before refresh, which resolves the text against the node, the control
    // and the attributes.
    m.control->setName(controlName);
    m.meter->setText(text);
    m.meter->refresh();
    QCOMPARE(m.meter->text(), caption);
    QCOMPARE(m.meter->source().channelName(), channelName);
    // The channel name is checked on both the meter's source and the transform, so the two must
    // agree.
    QCOMPARE(m.transform.meterChannelName(), channelName);
}

void TestWMeter::labelReload_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    // A reload replaces the old label only where the text starts with it in the same case: Lobby
    // Mic L becomes Hall Mic L, while Main Lobby Mic and lobby mic stay.
    QTest::newRow("the label") << "Lobby Mic" << "Hall Mic";
    QTest::newRow("label first") << "Lobby Mic L" << "Hall Mic L";
    QTest::newRow("label inside") << "Main Lobby Mic" << "Main Lobby Mic";
    QTest::newRow("case counts") << "lobby mic" << "lobby mic";
}

void TestWMeter::labelReload()
{
    QFETCH(QString, text);
    QFETCH(QString, after);
    Meter m;
    m.meter->setText(text);
    emit m.node.labelChangedByReload(QStringLiteral("Lobby Mic"), QStringLiteral("Hall Mic"));
    QCOMPARE(m.meter->text(), after);
    // Unbound from the node, a reload no longer reaches it.
    m.meter->unbindNode();
    emit m.node.labelChangedByReload(after, QStringLiteral("Other"));
    QCOMPARE(m.meter->text(), after);
}

void TestWMeter::markerRule_data()
{
    QTest::addColumn<double>("level");
    QTest::addColumn<double>("point");
    QTest::addColumn<double>("readBack");
    // Levels map over the -60 to 0 scale as (level + 60) / 60, so -15 gives 0.75. Levels outside
    // the scale clamp to 1 or 0 and read back as the clamped level, 0 or -60.
    QTest::newRow("inside") << -15.0 << 0.75 << -15.0;
    QTest::newRow("above the top") << 10.0 << 1.0 << 0.0;
    QTest::newRow("below the bottom") << -100.0 << 0.0 << -60.0;
}

void TestWMeter::markerRule()
{
    QFETCH(double, level);
    QFETCH(double, point);
    QFETCH(double, readBack);
    Meter m;
    m.meter->setPropertyValue(WidgetPropertyId::MarkerEnabled, true);
    m.meter->setPropertyValue(WidgetPropertyId::MarkerLevel, level);
    QVERIFY(m.meter->propertyValue(WidgetPropertyId::MarkerEnabled).toBool());
    QVERIFY(std::abs(m.meter->widgetProperty("markerLevelPoint").toDouble() - point) < 1e-6);
    QVERIFY(std::abs(m.meter->propertyValue(WidgetPropertyId::MarkerLevel).toDouble() - readBack) < 1e-4);
    // Read from a file, the marker is switched on.
    Meter read(Settings{{"markerLevelPoint", QString::number(level)}});
    QVERIFY(read.meter->widgetProperty("isMarkerEnabled").toBool());
    QVERIFY(std::abs(read.meter->widgetProperty("markerLevelPoint").toDouble() - point) < 1e-6);
}

void TestWMeter::readingNeedsANodeForTheScale()
{
    // Minimum, maximum and the breaks need a node to be read, while rate and units are read
    // without one.
    const Settings settings{{"minimum", "-40"}, {"maximum", "10"}, {"colorBreakValue1", "-12"},
                            {"colorBreakValue2", "0"}, {"meterRate", "1x/s"}, {"unitsText", "dBu"}};
    Meter unbound(settings, QStringLiteral("Input 1"), QStringLiteral("1"), false);
    QCOMPARE(unbound.meter->minimumValue(), -60.0f);
    QCOMPARE(unbound.meter->maximumValue(), 0.0f);
    QCOMPARE(unbound.meter->source().colorBreak1(), -20.0);
    QCOMPARE(unbound.meter->source().rate(), QStringLiteral("1x/s"));
    QCOMPARE(unbound.meter->unitsText(), QStringLiteral("dBu"));
    // processElement reports false for a key it does not keep, here minimum on an unbound meter.
    QVERIFY(!unbound.meter->processElement(QStringLiteral("minimum"), QStringLiteral("-40")));

    QSignalSpy minimum(Meter().meter, &WMeter::minimumChanged);
    Meter bound(settings);
    QCOMPARE(bound.meter->minimumValue(), -40.0f);
    QCOMPARE(bound.meter->maximumValue(), 10.0f);
    QCOMPARE(bound.meter->source().colorBreak2(), 0.0);
    // The peak starts at the scale minimum that was read, so here -40 instead of -60.
    QCOMPARE(bound.meter->peak(), -40.0);
    // A meter keeps no id or link.
    QVERIFY(!bound.meter->processElement(QStringLiteral("id"), QStringLiteral("4")));
    QVERIFY(!bound.meter->processElement(QStringLiteral("link"), QStringLiteral("4")));
    // Position fractions are accepted even though id and link are not.
    QVERIFY(bound.meter->processElement(QStringLiteral("xfract"), QStringLiteral("0.5")));
}

void TestWMeter::notNumbersReadAsZero()
{
    // nan, inf and -inf are not finite, and the meter is expected to read each as 0, so minimum
    // and maximum are both 0. The indexOffset "x" is no integer and reads 0 as well.
    Meter m(Settings{{"minimum", "nan"}, {"maximum", "inf"}, {"colorBreakValue1", "-inf"}, {"markerLevelPoint", "nan"},
             {"indexOffset", "x"}, {"x", "nan"}});
    QCOMPARE(m.meter->minimumValue(), 0.0f);
    QCOMPARE(m.meter->maximumValue(), 0.0f);
    QCOMPARE(m.meter->source().colorBreak1(), 0.0);
    QCOMPARE(m.meter->source().indexOffset(), 0);
    // A marker read from nan must still give a finite point for the QML side.
    QVERIFY(std::isfinite(m.meter->widgetProperty("markerLevelPoint").toDouble()));
    // A reply that is no number changes nothing.
    m.transform.deliverReply(QStringLiteral("nan"));
    QCOMPARE(m.colours(), lower({Unlit, Unlit, Unlit}));
}

// A scale from a file spanning 1e30 must not have the gauge create a tick per step.
void TestWMeter::hugeScaleDrawsBoundedTicks()
{
    Meter normal;
    Meter huge(Settings{{"minimum", "-1e30"}, {"maximum", "1e30"}});
    QCOMPARE(huge.meter->minimumValue(), -1e30f);
    // Counts every Quick item under the meter, hidden or not, as a measure of how much the gauge
    // built.
    const auto items = [](const Meter &m) {
        int count = 0;
        QList<QQuickItem *> open{qobject_cast<QQuickItem *>(m.meter->widget())};
        while (!open.isEmpty()) {
            ++count;
            open += open.takeLast()->childItems();
        }
        return count;
    };
    // The normal meter must build over 50 items for the ratio to mean anything; the huge one must
    // stay under twenty times that.
    QVERIFY(items(normal) > 50);
    QVERIFY2(items(huge) < 20 * items(normal), qPrintable(QString::number(items(huge))));
}

void TestWMeter::saveAndReopen()
{
    // The settings cover every key a meter saves, each away from its default, so the saved list
    // shows which ones are written.
    Meter m(Settings{{"x", "10"}, {"y", "20"}, {"width", "60"}, {"height", "320"}, {"text", "*LABEL* level"},
             {"color", "#ff102030"}, {"minimum", "-50"}, {"maximum", "6"}, {"colorBreakValue1", "-18"},
             {"colorBreakValue2", "-3"}, {"unitsText", "dBu"}, {"markerLevelPoint", "-9"}, {"meterRate", "5x/s"},
             {"channelName", "Podium"}, {"indexOffset", "2"}});
    // *LABEL* in the saved text resolves to the node label when the settings are read.
    QCOMPARE(m.meter->text(), QStringLiteral("Lobby Mic level"));
    const Settings saved = WidgetFixture::saved(m.meter);
    // Saved names come in a fixed order, with z and the four fraction keys written although they
    // were not given.
    QCOMPARE(WidgetFixture::names(saved),
             QStringList({"x", "y", "width", "height", "z", "xfract", "yfract", "widthfract", "heightfract", "text",
                          "color", "minimum", "maximum", "colorBreakValue1", "colorBreakValue2", "unitsText",
                          "markerLevelPoint", "meterRate", "channelName", "indexOffset"}));
    auto *pCopy = qobject_cast<WMeter *>(m.fx.reload(m.meter));
    QVERIFY(pCopy);
    QCOMPARE(pCopy->text(), QStringLiteral("Lobby Mic level"));
    // The color key comes back as the text colour with its alpha kept.
    QCOMPARE(pCopy->colorPropertyName("textColor"), QStringLiteral("#ff102030"));
    QCOMPARE(pCopy->minimumValue(), -50.0f);
    QCOMPARE(pCopy->maximumValue(), 6.0f);
    QCOMPARE(pCopy->source().colorBreak1(), -18.0);
    QCOMPARE(pCopy->source().colorBreak2(), -3.0);
    QCOMPARE(pCopy->unitsText(), QStringLiteral("dBu"));
    QVERIFY(std::abs(pCopy->propertyValue(WidgetPropertyId::MarkerLevel).toDouble() - -9.0) < 1e-4);
    QCOMPARE(pCopy->source().rate(), QStringLiteral("5x/s"));
    QCOMPARE(pCopy->source().pollTimer().interval(), 200);
    QCOMPARE(pCopy->source().channelName(), QStringLiteral("Podium"));
    QCOMPARE(pCopy->source().indexOffset(), 2);
    QCOMPARE(pCopy->widgetRect(), QRectF(10, 20, 60, 320));
    // Saving the copy must give the same names and values as the first save.
    QCOMPARE(WidgetFixture::saved(pCopy), saved);
}

void TestWMeter::markerOffIsNotWritten()
{
    Meter m;
    // A default meter writes no marker, channel name or index offset, yet it still writes its
    // rate.
    const QStringList names = WidgetFixture::names(WidgetFixture::saved(m.meter));
    QVERIFY(!names.contains(QStringLiteral("markerLevelPoint")));
    QVERIFY(!names.contains(QStringLiteral("channelName")));
    QVERIFY(!names.contains(QStringLiteral("indexOffset")));
    QVERIFY(names.contains(QStringLiteral("meterRate")));
    // save is expected to return false when given no writer.
    XmlWriter *pNoWriter = nullptr;
    QVERIFY(!m.meter->save(pNoWriter));
}

// ---------------------------------------------------------------- drawing

namespace {

// The meter the steps place and size on the editor's canvas, from a design
// with the gain's level range.
void placeMeter(EditorFixture &editor, const QString &steps, const CControl **ppMeter)
{
    // QVERIFY returns only from this helper, so callers check QTest::currentTestFailed before
    // using the meter.
    QVERIFY(editor.isReady());
    DesignFixture design;
    design.addLevelRange();
    QVERIFY(EditorSteps(&editor, design).run(steps));
    *ppMeter = editor.panel()->children().first();
}

} // namespace

void TestWMeter::narrowMeterKeepsAReadableScale_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("desktopFamily"); // the application's font family; none keeps it
    // Each step list designs a meter at 40,60, selects it and types the caption Stage Box, which
    // the test looks for among the drawn texts.
    const QString meter = QStringLiteral("design Mic Inputs/Meter 40 60; select 0; type m_pLabelEdit Stage Box");
    const QString sized = QStringLiteral("; type m_pWidthEdit %1; type m_pHeightEdit %2");
    QTest::newRow("as dropped") << meter << QString();
    QTest::newRow("typed 28x320") << meter + sized.arg(28).arg(320) << QString();
    QTest::newRow("typed 28x200") << meter + sized.arg(28).arg(200) << QString();
    QTest::newRow("typed 28x94") << meter + sized.arg(28).arg(94) << QString();
    QTest::newRow("60x320, then a smaller canvas")
        << "canvas 10 Portrait; " + meter + sized.arg(60).arg(320)
               + "; design Mic Inputs/Meter 40 420; canvas 7.5 Landscape"
        << QString();
    // A desktop whose font is another than the captions' draws the scale as any other.
    QTest::newRow("as dropped, another desktop font") << meter << "Monospace";
    QTest::newRow("typed 28x94, another desktop font") << meter + sized.arg(28).arg(94) << "Monospace";
}

// A meter made narrow or short shows fewer numbers on its scale, at a
// readable size and whole, rather than none; its ticks never run together.
// The numbers are drawn in the captions' font, which they are measured in.
void TestWMeter::narrowMeterKeepsAReadableScale()
{
    QFETCH(QString, steps);
    QFETCH(QString, desktopFamily);
    // The scope guard restores the application font even when a check returns early, so later rows
    // and slots start from the same desktop font.
    const QFont desktop = QGuiApplication::font();
    const auto restored = qScopeGuard([&]() { QGuiApplication::setFont(desktop); });
    if (!desktopFamily.isEmpty())
        QGuiApplication::setFont(QFont(desktopFamily));
    EditorFixture &editor = m_editor.fresh();
    const CControl *pMeter = nullptr;
    placeMeter(editor, steps, &pMeter);
    if (QTest::currentTestFailed())
        return;
    const QString size = TestSupport::rectText(pMeter->bounds());
    QStringList numbers;
    const QQuickItem *pCaption = nullptr;
    // A text counts as a scale number when it parses as a double; of the others, only the Stage
    // Box caption is kept, for its font family.
    for (const QQuickItem *pText : DrawnCaptions::shownTexts(pMeter)) {
        bool number = false;
        pText->property("text").toString().toDouble(&number);
        if (number)
            numbers << pText->property("text").toString();
        else if (pText->property("text").toString() == QLatin1String("Stage Box"))
            pCaption = pText;
    }
    QVERIFY(pCaption);
    const QString captionFamily = pCaption->property("font").value<QFont>().family();
    // Every shown text, numbers included, must use the caption's family, also when the desktop
    // font is another.
    for (const QQuickItem *pText : DrawnCaptions::shownTexts(pMeter))
        QVERIFY2(pText->property("font").value<QFont>().family() == captionFamily,
                 qPrintable(DrawnCaptions::described(pText) + QStringLiteral(" not in ") + captionFamily));
    // At least two numbers must remain, however small the meter is made.
    QVERIFY2(numbers.size() >= 2, qPrintable(size + QLatin1Char(' ') + numbers.join(QLatin1Char(' '))));
    const QStringList faults = DrawnCaptions::unreadTexts(pMeter, editor);
    // unreadTexts lists the texts the helper judges unreadable on the editor; any entry fails the
    // row, with the meter's size in the message.
    QVERIFY2(faults.isEmpty(), qPrintable(size + QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
    // A line of the window between any two ticks.
    const QList<qreal> lines = tickLines(pMeter);
    // There must be a tick line for each number shown, though ticks may outnumber numbers.
    QVERIFY(lines.size() >= numbers.size());
    for (int i = 1; i < lines.size(); ++i)
        QVERIFY2(lines.at(i) - lines.at(i - 1) >= 2, qPrintable(size + QStringLiteral(": ticks %1 apart at %2")
                                                                            .arg(lines.at(i) - lines.at(i - 1))
                                                                            .arg(lines.at(i))));
}

void TestWMeter::lowMeterKeepsItsCaptionInside_data()
{
    QTest::addColumn<QString>("steps");
    const QString meter = QStringLiteral("design Mic Inputs/Meter 40 60; select 0; type m_pLabelEdit Stage Box");
    // Each row designs the same meter with the Stage Box caption and then makes it lower, by
    // dragging edges or by typing 60x30.
    QTest::newRow("at its lowest") << meter + "; bottom 0 -400";
    QTest::newRow("at its smallest") << meter + "; right 0 -300; bottom 0 -400";
    QTest::newRow("typed 60x30") << meter + "; type m_pWidthEdit 60; type m_pHeightEdit 30";
}

// A meter too low for its caption and its units both, each a line at the
// readable size, shows the caption, readable and inside the meter, rather
// than draw the units below it.
void TestWMeter::lowMeterKeepsItsCaptionInside()
{
    QFETCH(QString, steps);
    EditorFixture &editor = m_editor.fresh();
    const CControl *pMeter = nullptr;
    placeMeter(editor, steps, &pMeter);
    if (QTest::currentTestFailed())
        return;
    QStringList shown;
    for (const QQuickItem *pText : DrawnCaptions::shownTexts(pMeter))
        shown << pText->property("text").toString();
    // The shown texts are joined into the message, so a failure lists what was drawn.
    QVERIFY2(shown.contains(QStringLiteral("Stage Box")), qPrintable(shown.join(QLatin1Char('|'))));
    // The caption must not only be shown but pass the same readability check as the scale numbers.
    const QStringList faults = DrawnCaptions::unreadTexts(pMeter, editor);
    QVERIFY2(faults.isEmpty(), qPrintable(TestSupport::rectText(pMeter->bounds()) + QLatin1Char('\n')
                                          + faults.join(QLatin1Char('\n'))));
}

VVB_TEST_MAIN(TestWMeter)
#include "tst_wmeter.moc"
