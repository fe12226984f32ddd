/*
 * Exercises the WSlider fader through a FaderFixture that joins a fader, its linked value text, a
 * caption label and a recording protocol into one control. The tests move the fader by dragging to
 * whole positions, or feed it values through the control's transform. They then check what the
 * protocol sent, the knob position, the shown text and the stored last value. A position is the
 * value divided by the step, so at step 0.5 position 12 stands for 6.0. Sends wait for
 * WSlider::SendDelay, so the tests use QTRY_ macros, or letDelaysPass before checking that nothing
 * more went out.
 */
#include "dialogs/DPropDialog.h"
#include "model/CControl.h"
#include "support/FaderFixture.h"
#include "support/TestMain.h"
#include "transforms/TTransform.h"
#include "widgets/WLabel.h"
#include "widgets/WSlider.h"
#include "widgets/WTextEdit.h"

#include <QColor>
#include <QSignalSpy>
#include <QTest>
#include <QXmlAttributes>

#include <memory>

namespace {

using Settings = WidgetFixture::Settings;

using Fader = FaderFixture;

// Passes straight to the fixture's range builder so rows can write range("-60", "12", "0.5"); the
// optional units text is handed on too, as propertyReads does with "pct".
Settings range(const QString &minimum, const QString &maximum, const QString &step,
               const QString &units = QString())
{
    return FaderFixture::range(minimum, maximum, step, units);
}

// Builds the attributes of one design-file property. max and min are added only when given: a null
// QString skips them, while an empty but non-null string would still add the attribute.
QXmlAttributes faderDesignProperty(const QString &name, const QString &value, const QString &max = QString(),
                              const QString &min = QString())
{
    QXmlAttributes attributes;
    attributes.append(QStringLiteral("name"), QString(), QStringLiteral("name"), name);
    attributes.append(QStringLiteral("value"), QString(), QStringLiteral("value"), value);
    if (!max.isNull())
        attributes.append(QStringLiteral("max"), QString(), QStringLiteral("max"), max);
    if (!min.isNull())
        attributes.append(QStringLiteral("min"), QString(), QStringLiteral("min"), min);
    return attributes;
}

// A block whose design file gives its level the range -60 to 12, so the
// fader's limits are those.
FakeNode *levelNode()
{
    auto *pNode = new FakeNode;
    pNode->setTitle(QStringLiteral("Gain"));
    pNode->parseAttributes(faderDesignProperty(QStringLiteral("level"), QString(), QStringLiteral("12"),
                                          QStringLiteral("-60")));
    return pNode;
}

// Compares rectangles field by field within 1e-3 rather than exactly, since turned and
// fraction-derived geometry such as 1.2 * 68.8 carries floating-point error.
bool near(const QRectF &a, const QRectF &b)
{
    return qAbs(a.x() - b.x()) < 1e-3 && qAbs(a.y() - b.y()) < 1e-3 && qAbs(a.width() - b.width()) < 1e-3
           && qAbs(a.height() - b.height()) < 1e-3;
}

// Long enough for several send delays to pass.
void letDelaysPass()
{
    // Five send delays leave room for any timed send to fire, so an unchanged sentValues after
    // this call means no late send is coming.
    QTest::qWait(5 * WSlider::SendDelay);
}

} // namespace

// Slots are grouped as values going out to the protocol, values coming in, set-up and range,
// companion widgets and saved settings; each name_data slot feeds the test slot of the same name
// under QTest's convention.
class TestWSlider : public QObject
{
    Q_OBJECT

private slots:
    // values out
    void burstOfMovesSendsTheLatestOnce();
    void equalMoveIsNotQueued();
    void moveBackToTheSentValueSendsNothing();
    void firstMoveToZeroIsSent();
    void positionsMapThroughTheStep_data();
    void positionsMapThroughTheStep();
    void nothingGoesOutWithoutSendNeeded();

    // values in
    void replyMovesTheKnobWithoutEcho();
    void replyIsClampedToTheRange();
    void subscribedReplyClearsSendNeeded();
    void replyDuringADragIsNotSentBack();
    void valueInsideTheSendDelayKeepsTheMove_data();
    void valueInsideTheSendDelayKeepsTheMove();
    void linkedValueMovesTheKnobOnce();

    // set-up, range and limits
    void setupFromTheBinding_data();
    void setupFromTheBinding();
    void lastValueStaysInUnitsWithHalfSteps();
    void rangeEdits_data();
    void rangeEdits();
    void limitsFromTheNode_data();
    void limitsFromTheNode();
    void unitsEdit();
    void propertyReads();

    // companions
    void captionPlaceholders_data();
    void captionPlaceholders();
    void turningLaysOutTheCompanions();

    // settings
    void savesAndLoads();
    void rotationReadsWholeDegreesOnly();
};

// ---------------------------------------------------------------- values out

void TestWSlider::burstOfMovesSendsTheLatestOnce()
{
    // At step 0.5 positions 10, 11 and 12 are values 5.0, 5.5 and 6.0, and only the last of the
    // burst is expected on the wire.
    Fader f(range("-60", "12", "0.5"));
    f.drag({10, 11, 12});
    QVERIFY(f.fader->isSendPending());
    QVERIFY(f.protocol.sentValues().isEmpty()); // held back by the send delay
    QTRY_COMPARE(f.protocol.sentTexts(), QStringList{QStringLiteral("6.0")});
    letDelaysPass();
    QCOMPARE(f.protocol.sentValues().size(), 1);
    // Each entry of sentValues is expected to be the control's transform, as the comparison with
    // transform() shows.
    QCOMPARE(f.protocol.sentValues().first(), f.control->transform());
    QCOMPARE(f.fader->lastValue(), 6.0f);
    // The linked value text follows what was sent.
    QCOMPARE(f.shownText(), QStringLiteral("6.0"));

    // The next burst goes out on its own.
    f.drag({-3, -4});
    // Positions -3 and -4 are -1.5 and -2.0; only -2.0 is added after the earlier 6.0.
    QTRY_COMPARE(f.protocol.sentTexts(), (QStringList{QStringLiteral("6.0"), QStringLiteral("-2.0")}));
    QCOMPARE(f.shownText(), QStringLiteral("-2.0"));
}

void TestWSlider::equalMoveIsNotQueued()
{
    Fader f(range("-60", "12", "0.5"));
    // After the first send settles, dragging to the same position 12 must not start a new pending
    // send, checked at once and again after the delays.
    f.drag({12});
    QTRY_COMPARE(f.protocol.sentValues().size(), 1);
    f.drag({12});
    QVERIFY(!f.fader->isSendPending());
    letDelaysPass();
    QCOMPARE(f.protocol.sentValues().size(), 1);
}

// A drag that comes back to where the device already is leaves nothing stale
// to send after the knob stopped.
void TestWSlider::moveBackToTheSentValueSendsNothing()
{
    Fader f(range("-60", "12", "0.5"));
    f.drag({12});
    QTRY_COMPARE(f.protocol.sentValues().size(), 1);
    // Moving to 14 queues 7.0, then back to 12 matches the 6.0 already sent, so the pending send
    // is dropped rather than 6.0 going out twice.
    f.drag({14, 12});
    QVERIFY(!f.fader->isSendPending());
    letDelaysPass();
    QCOMPARE(f.protocol.sentTexts(), QStringList{QStringLiteral("6.0")});
}

void TestWSlider::firstMoveToZeroIsSent()
{
    Fader f(range("-10", "10", "1"));
    // Position 0 at step 1 is value 0, and the test expects it sent as "0.0", so a move to zero is
    // not dropped.
    f.drag({0});
    QTRY_COMPARE(f.protocol.sentTexts(), QStringList{QStringLiteral("0.0")});
}

void TestWSlider::positionsMapThroughTheStep_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<float>("lastValue");
    // Each row gives a step text, the dragged position, the expected wire text and last value; the
    // value is position times step, e.g. 5 * 0.5 = 2.5 and -3 * 2 = -6.
    QTest::newRow("step 1") << "1" << 5 << "5.0" << 5.0f;
    QTest::newRow("step 0.5") << "0.5" << 5 << "2.5" << 2.5f;
    QTest::newRow("step 2, negative") << "2" << -3 << "-6.0" << -6.0f;
    // A step under 0.02, and a step of 0, are expected to act as a step of 1, so position 5 still
    // sends 5.0.
    QTest::newRow("step below 0.02 is 1") << "0.01" << 5 << "5.0" << 5.0f;
    QTest::newRow("no step is 1") << "0" << 7 << "7.0" << 7.0f;
}

void TestWSlider::positionsMapThroughTheStep()
{
    QFETCH(QString, step);
    QFETCH(int, position);
    QFETCH(QString, sent);
    QFETCH(float, lastValue);
    // The range -20 to 20 holds every row's value, so no row is clamped.
    Fader f(range("-20", "20", step));
    f.drag({position});
    QTRY_COMPARE(f.protocol.sentTexts(), QStringList{sent});
    QCOMPARE(f.fader->lastValue(), lastValue);
    QCOMPARE(f.shownText(), sent);
}

// QML says no send is needed when the value was set from outside: the
// transform takes it, the device does not.
void TestWSlider::nothingGoesOutWithoutSendNeeded()
{
    Fader f(range("-60", "12", "1"));
    // Clearing send-needed before outputValue(4) lets the value reach the transform and lastValue
    // while the protocol stays silent.
    f.fader->setIsSendNeeded(false);
    f.fader->outputValue(4);
    // QTRY_ waits for any pending state to clear instead of checking only once.
    QTRY_VERIFY(!f.fader->isSendPending());
    letDelaysPass();
    QVERIFY(f.protocol.sentValues().isEmpty());
    QCOMPARE(f.fader->lastValue(), 4.0f);
    QCOMPARE(f.control->transform()->valueText(), QStringLiteral("4.0"));
}

// ---------------------------------------------------------------- values in

void TestWSlider::replyMovesTheKnobWithoutEcho()
{
    Fader f(range("-60", "12", "0.5"));
    // Taken before the reply so the test can show that a reply leaves the stored last value as it
    // was.
    const float lastValue = f.fader->lastValue();
    f.control->transform()->deliverReply(QStringLiteral("3.5"));
    // 3.5 divided by the step 0.5 is position 7, and the text shows the reply as given.
    QCOMPARE(f.position(), 7);
    QCOMPARE(f.shownText(), QStringLiteral("3.5"));
    // Output stays enabled and no update is left in progress after the reply, so later user moves
    // still go out.
    QVERIFY(f.fader->isOutputEnabled());
    QVERIFY(!f.fader->isUpdating());
    // Whatever QML makes of the new value, nothing goes back out.
    QVERIFY(!f.fader->isSendPending());
    letDelaysPass();
    QVERIFY(f.protocol.sentValues().isEmpty());
    QCOMPARE(f.fader->lastValue(), lastValue);
    QVERIFY(f.fader->isSendNeeded() == false); // QML saw a value it did not drag to
}

void TestWSlider::replyIsClampedToTheRange()
{
    Fader f(range("-60", "12", "0.5"));
    // 99 is clamped to the maximum 12, which at step 0.5 is position 24; -99 is clamped to -60,
    // position -120.
    f.control->transform()->deliverReply(QStringLiteral("99"));
    QCOMPARE(f.position(), 24);
    QCOMPARE(f.shownText(), QStringLiteral("12.0"));
    f.control->transform()->deliverReply(QStringLiteral("-99"));
    QCOMPARE(f.position(), -120);
    QCOMPARE(f.shownText(), QStringLiteral("-60.0"));
}

void TestWSlider::subscribedReplyClearsSendNeeded()
{
    Fader f(range("-60", "12", "1"));
    // With the protocol subscribed, an update read from the transform is expected to clear a
    // send-needed flag set just before it.
    f.protocol.setSubscribed(true);
    f.fader->setIsSendNeeded(true);
    f.fader->updateFromTransform();
    QVERIFY(!f.fader->isSendNeeded());
}

// QML reports every value change of a drag as a move; one that a reply
// caused is not the user's and does not go out.
void TestWSlider::replyDuringADragIsNotSentBack()
{
    Fader f(range("-60", "12", "0.5"));
    QObject *pDragArea = nullptr;
    // The drag area is the child that has both a dragging and a grabOffset property; if several
    // match, the last one found is used.
    for (QObject *pChild : f.fader->widget()->findChildren<QObject *>()) {
        if (pChild->property("dragging").isValid() && pChild->property("grabOffset").isValid())
            pDragArea = pChild;
    }
    QVERIFY(pDragArea);
    // Marking the area as dragging makes the reply arrive mid-drag, when its value change could
    // pass for a user move.
    pDragArea->setProperty("dragging", true);
    f.control->transform()->deliverReply(QStringLiteral("2"));
    // Reply 2 at step 0.5 is position 4.
    QCOMPARE(f.position(), 4);
    QVERIFY(!f.fader->isSendPending());
    letDelaysPass();
    QVERIFY(f.protocol.sentValues().isEmpty());
    // The user's own next move still goes out.
    f.fader->widget()->setProperty("value", 6);
    QTRY_COMPARE(f.protocol.sentTexts(), QStringList{QStringLiteral("3.0")});
}

// The value text tells the fader of a typed value; the fader moves once and
// the ring of links ends at its source.
void TestWSlider::valueInsideTheSendDelayKeepsTheMove_data()
{
    QTest::addColumn<bool>("subscribed");
    QTest::addColumn<bool>("released");
    // Rows cross a subscribed (pushed) or polled protocol with whether the drag is released before
    // the reply; all four expect the same result.
    QTest::newRow("pushed while dragging") << true << false;
    QTest::newRow("pushed after the release") << true << true;
    QTest::newRow("polled while dragging") << false << false;
    QTest::newRow("polled after the release") << false << true;
}

// A value from the device that comes in while the user's move waits for its
// send is older than the move: the move goes out once and the knob stays.
void TestWSlider::valueInsideTheSendDelayKeepsTheMove()
{
    QFETCH(bool, subscribed);
    QFETCH(bool, released);
    Fader f(range("-60", "12", "0.5"));
    f.protocol.setSubscribed(subscribed);
    QObject *pDragArea = nullptr;
    for (QObject *pChild : f.fader->widget()->findChildren<QObject *>()) {
        if (pChild->property("dragging").isValid() && pChild->property("grabOffset").isValid())
            pDragArea = pChild;
    }
    QVERIFY(pDragArea);
    pDragArea->setProperty("dragging", true);
    // The user's move to position 6, value 3.0, is still pending when the reply -20 comes in.
    f.fader->widget()->setProperty("value", 6);
    if (released)
        pDragArea->setProperty("dragging", false);
    QVERIFY(f.fader->isSendPending());
    f.control->transform()->deliverReply(QStringLiteral("-20"));

    // Only 3.0 goes out, once, and the knob stays at 6 showing 3.0; the reply that came in during
    // the delay is not applied.
    QTRY_COMPARE(f.protocol.sentTexts(), QStringList{QStringLiteral("3.0")});
    letDelaysPass();
    QCOMPARE(f.protocol.sentTexts(), QStringList{QStringLiteral("3.0")});
    QCOMPARE(f.position(), 6);
    QCOMPARE(f.shownText(), QStringLiteral("3.0"));
    QCOMPARE(f.fader->lastValue(), 3.0f);
    // The next value from the device moves the knob again, without echo.
    f.control->transform()->deliverReply(QStringLiteral("-20"));
    QCOMPARE(f.position(), -40);
    letDelaysPass();
    QCOMPARE(f.protocol.sentTexts().size(), 1);
}

void TestWSlider::linkedValueMovesTheKnobOnce()
{
    Fader f(range("-60", "12", "0.5"));
    // The fixture links the fader and the value text to each other in both directions.
    QCOMPARE(f.fader->linkedWidget(), f.text);
    QCOMPARE(f.text->linkedWidget(), f.fader);
    f.control->transform()->setValueText(QStringLiteral("-10.5"));
    // The spy starts after the text is set, so it counts only the moves that linkValue causes.
    QSignalSpy moves(f.fader->widget(), SIGNAL(valueChanged()));
    f.fader->linkValue(f.text);
    // -10.5 at step 0.5 is position -21.
    QCOMPARE(f.position(), -21);
    QCOMPARE(f.fader->lastValue(), -10.5f);
    // A second link from the same text, and one from the fader itself, must not move the knob
    // again, so the count stays 1; none of them sends anything.
    f.fader->linkValue(f.text);
    f.fader->linkValue(f.fader); // from itself: nothing
    QCOMPARE(moves.count(), 1);
    letDelaysPass();
    QVERIFY(f.protocol.sentValues().isEmpty());
}

// ---------------------------------------------------------------- set-up, range and limits

void TestWSlider::setupFromTheBinding_data()
{
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QString>("step");
    QTest::addColumn<qreal>("minPosition");
    QTest::addColumn<qreal>("maxPosition");
    QTest::addColumn<bool>("bipolar");
    // Positions are the range ends divided by the step, e.g. -60 / 0.5 = -120 and 12 / 0.5 = 24;
    // bipolar is expected only when the range is symmetric about 0.
    QTest::newRow("symmetric") << "-10" << "10" << "1" << -10.0 << 10.0 << true;
    QTest::newRow("asymmetric") << "-10" << "12" << "1" << -10.0 << 12.0 << false;
    QTest::newRow("half steps") << "-60" << "12" << "0.5" << -120.0 << 24.0 << false;
    QTest::newRow("symmetric half steps") << "-6" << "6" << "0.5" << -12.0 << 12.0 << true;
}

void TestWSlider::setupFromTheBinding()
{
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    QFETCH(QString, step);
    QFETCH(qreal, minPosition);
    QFETCH(qreal, maxPosition);
    QFETCH(bool, bipolar);
    Fader f(range(minimum, maximum, step));
    QCOMPARE(f.fader->widgetProperty("minimumValue").toReal(), minPosition);
    QCOMPARE(f.fader->widgetProperty("maximumValue").toReal(), maxPosition);
    QCOMPARE(f.fader->widgetProperty("bipolar").toBool(), bipolar);
    // Output is expected to be enabled once set-up is done.
    QVERIFY(f.fader->isOutputEnabled());
}

// The last value is a parameter value: positions are values divided by the
// step, for any step.
void TestWSlider::lastValueStaysInUnitsWithHalfSteps()
{
    // A range that excludes 0 starts the fader at its maximum.
    Fader f(range("10", "20", "0.5"));
    // The range 10 to 20 leaves out 0, so the fader starts at 20, which at step 0.5 is position
    // 40.
    QCOMPARE(f.fader->lastValue(), 20.0f);
    QCOMPARE(f.position(), 40);

    // A new minimum above the last value sends the fader to its maximum.
    Fader g(range("-60", "12", "0.5"), QStringLiteral("Level"), QStringLiteral("*LABEL*"), levelNode());
    // Position 12 is value 6.0; the level node gives limits -60 to 12, so the range edits that
    // follow are taken.
    g.drag({12});
    QTRY_COMPARE(g.fader->lastValue(), 6.0f);
    // Minimum 8 lies above the last value 6, so the last value moves to the maximum 12 (position
    // 24), and the lowest position becomes 8 / 0.5 = 16.
    g.fader->setPropertyValue(WidgetPropertyId::Minimum, QStringLiteral("8"));
    QCOMPARE(g.fader->lastValue(), 12.0f);
    QCOMPARE(g.position(), 24);
    QCOMPARE(g.fader->minPosition(), 16.0f);

    // A new maximum below the last value does the same with the new maximum.
    g.fader->setPropertyValue(WidgetPropertyId::Maximum, QStringLiteral("10"));
    // Maximum 10 lies below the last value 12, so the last value becomes 10, position 20.
    QCOMPARE(g.fader->lastValue(), 10.0f);
    QCOMPARE(g.position(), 20);
}

void TestWSlider::rangeEdits_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    // The ids are kept as int to fit a data column and are turned back with WidgetPropertyId::Type
    // in the test.
    const int minimum = WidgetPropertyId::Minimum;
    const int maximum = WidgetPropertyId::Maximum;
    QTest::newRow("minimum inside") << minimum << "-40" << "-40" << "12";
    // Beyond the limits nothing is taken, whoever asks: the page, a paste, an undo.
    QTest::newRow("minimum below the limit") << minimum << "-70" << "-60" << "12";
    // A minimum equal to the maximum is refused like one above it, and so is text that is not a
    // number.
    QTest::newRow("minimum at the maximum") << minimum << "12" << "-60" << "12";
    QTest::newRow("minimum not a number") << minimum << "low" << "-60" << "12";
    QTest::newRow("maximum inside") << maximum << "6" << "-60" << "6";
    QTest::newRow("maximum above the limit") << maximum << "13" << "-60" << "12";
    QTest::newRow("maximum at the minimum") << maximum << "-60" << "-60" << "12";
    QTest::newRow("maximum below the minimum") << maximum << "-61" << "-60" << "12";
}

// Edits of numbers within the limits keeping minimum below maximum are taken;
// any other leaves the range as it was.
void TestWSlider::rangeEdits()
{
    QFETCH(int, id);
    QFETCH(QString, value);
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    // levelNode gives limits -60 to 12, the same as the binding's range, so every row is judged
    // against those ends.
    Fader f(range("-60", "12", "0.5"), QStringLiteral("Level"), QStringLiteral("*LABEL*"), levelNode());
    f.fader->setPropertyValue(WidgetPropertyId::Type(id), value);
    QCOMPARE(f.fader->propertyValue(WidgetPropertyId::Minimum).toString(), minimum);
    QCOMPARE(f.fader->propertyValue(WidgetPropertyId::Maximum).toString(), maximum);
    // The widget's ends follow the kept or taken range divided by the step 0.5, e.g. a minimum of
    // -40 gives -80.
    QCOMPARE(f.fader->widgetProperty("minimumValue").toReal(), minimum.toDouble() / 0.5);
    QCOMPARE(f.fader->widgetProperty("maximumValue").toReal(), maximum.toDouble() / 0.5);
    QVERIFY(f.fader->isOutputEnabled());
}

void TestWSlider::limitsFromTheNode_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("property"); // design-file property with max and min
    QTest::addColumn<QString>("name");     // control name
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("channelLabel");
    QTest::addColumn<float>("upper");
    QTest::addColumn<float>("lower");
    QTest::addColumn<bool>("taken"); // the binding's limits become the node's

    // The node's design property gives max 6 and min -40. Link rows take these limits when the
    // digit in the control name Level 2 matches the channel label Ch2, or the second channel's
    // name Mic B.
    QTest::newRow("link by channel digit") << "KRXLink" << "level2" << "Level 2" << "x" << "Ch2" << 6.0f << -40.0f << true;
    QTest::newRow("link by channel name") << "KRXLink" << "level2" << "Level 2" << "x" << "Mic B" << 6.0f << -40.0f
                                          << true;
    // With the name Level 1, the label Ch1 and a different title, the node limits are expected not
    // to be taken, leaving 12 and -60.
    QTest::newRow("link, other channel") << "DivErov" << "level2" << "Level 1" << "x" << "Ch1" << 12.0f << -60.0f << false;
    // Tone rows match the property to the caption (MID, HIGH) rather than to the control name.
    QTest::newRow("tone band") << "Tone EQ" << "mid" << "Level 2" << "MID" << "" << 6.0f << -40.0f << true;
    QTest::newRow("tone band, high") << "DizoZU" << "high" << "Level 3" << "HIGH" << "" << 6.0f << -40.0f << true;
    // Router and combiner rows match the control name to the property, as Mic Mix Level to
    // micMixLevel; an unknown name such as Gain takes nothing.
    QTest::newRow("router level") << "Conference Room Router" << "micMixLevel" << "Mic Mix Level" << "x" << ""
                                  << 6.0f << -40.0f << true;
    QTest::newRow("router, unknown name") << "Conference Room Router" << "micMixLevel" << "Gain" << "x" << ""
                                          << 12.0f << -60.0f << false;
    QTest::newRow("combiner level") << "Standard Room Combiner" << "bgmLevel" << "Background Music Level" << "x"
                                    << "" << 6.0f << -40.0f << true;
    // For a group only the maximum is taken: upper is 6 while lower stays -60.
    QTest::newRow("group") << "Group" << "level" << "Level" << "x" << "" << 6.0f << -60.0f << true;
    QTest::newRow("other block") << "Gain" << "level" << "Level" << "x" << "" << 6.0f << -40.0f << true;
    // No limits from the node: those of the binding stand, widened to its range.
    QTest::newRow("other block without range") << "Gain" << "" << "Level" << "x" << "" << 12.0f << -60.0f << false;
    // An empty property adds no attributes, so the node gives no limits and the binding's own
    // stand.
    QTest::newRow("group without a maximum") << "Group" << "" << "Level" << "x" << "" << 12.0f << -60.0f << false;
}

void TestWSlider::limitsFromTheNode()
{
    QFETCH(QString, title);
    QFETCH(QString, property);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, channelLabel);
    QFETCH(float, upper);
    QFETCH(float, lower);
    QFETCH(bool, taken);
    auto *pNode = new FakeNode;
    pNode->setTitle(title);
    pNode->setChannels({QStringLiteral("Mic A"), QStringLiteral("Mic B")});
    // A level property is parsed straight onto the node; any other named property is added as an
    // attribute pair under its name.
    const QXmlAttributes limits = faderDesignProperty(property, QString(), QStringLiteral("6"), QStringLiteral("-40"));
    if (property == QLatin1String("level"))
        pNode->parseAttributes(limits);
    else if (!property.isEmpty())
        pNode->addAttributePair(property, limits);
    Settings binding = range("-60", "12", "1");
    // The channel label is added to the binding settings so the link rows can match by it.
    binding.append({"channelLabel", channelLabel});
    Fader f(binding, name, caption, pNode);
    QCOMPARE(f.fader->upperLimit(), upper);
    QCOMPARE(f.fader->lowerLimit(), lower);
    // A default CAttributes supplies the limits an untouched control keeps, for rows where nothing
    // is taken.
    const CAttributes untouched;
    QCOMPARE(f.control->attributes().maxLimit(), taken ? upper : untouched.maxLimit());
    QCOMPARE(f.control->attributes().minLimit(), taken ? lower : untouched.minLimit());
    // A range read as saved (-60 to 12) is fitted into the node's limits, so
    // that nothing sent lies beyond them; without limits it stays.
    QCOMPARE(f.control->attributes().minimum(), taken ? qMax(-60.0f, lower) : -60.0f);
    QCOMPARE(f.control->attributes().maximum(), taken ? qMin(12.0f, upper) : 12.0f);
    // At step 1 the widget's ends equal the fitted range itself, so they are compared with it
    // directly.
    QCOMPARE(f.fader->widgetProperty("minimumValue").toFloat(), f.control->attributes().minimum());
    QCOMPARE(f.fader->widgetProperty("maximumValue").toFloat(), f.control->attributes().maximum());
}

void TestWSlider::unitsEdit()
{
    Fader f(range("0", "10", "1"));
    // With no units in the binding, the units property reads as dB.
    QCOMPARE(f.fader->propertyValue(WidgetPropertyId::Units).toString(), QStringLiteral("dB"));
    f.drag({5});
    QTRY_COMPARE(f.shownText(), QStringLiteral("5.0"));
    // Switching to Percent stores units "pct" with no fraction digits, so value 5 of 0 to 10 shows
    // as 50%.
    f.fader->setPropertyValue(WidgetPropertyId::Units, QStringLiteral("Percent"));
    QVERIFY(f.fader->isPercent());
    QCOMPARE(f.control->attributes().units(), QStringLiteral("pct"));
    QCOMPARE(f.control->attributes().fractionDigits(), 0);
    QCOMPARE(f.fader->propertyValue(WidgetPropertyId::Units).toString(), QStringLiteral("Percent"));
    QCOMPARE(f.shownText(), QStringLiteral("50%")); // refreshed at once
    f.drag({10});
    QTRY_COMPARE(f.shownText(), QStringLiteral("100%"));
    // Switching back to dB stores empty units and one fraction digit, so value 10 reads 10.0.
    f.fader->setPropertyValue(WidgetPropertyId::Units, QStringLiteral("dB"));
    QCOMPARE(f.control->attributes().units(), QString());
    QCOMPARE(f.control->attributes().fractionDigits(), 1);
    QCOMPARE(f.shownText(), QStringLiteral("10.0"));
}

void TestWSlider::propertyReads()
{
    auto *pNode = new FakeNode;
    pNode->setTitle(QStringLiteral("Tone EQ"));
    // The binding's minimum -60.5 reads back as written, and its units "pct" read as Percent.
    Fader f(range("-60.5", "12", "1", QStringLiteral("pct")), QStringLiteral("Level"), QStringLiteral("*LABEL*"),
            pNode);
    QCOMPARE(f.fader->propertyValue(WidgetPropertyId::Minimum).toString(), QStringLiteral("-60.5"));
    QCOMPARE(f.fader->propertyValue(WidgetPropertyId::Maximum).toString(), QStringLiteral("12"));
    QCOMPARE(f.fader->propertyValue(WidgetPropertyId::Units).toString(), QStringLiteral("Percent"));
    QCOMPARE(f.fader->propertyValue(WidgetPropertyId::Rotation).toReal(), 0.0);
    f.fader->setPropertyValue(WidgetPropertyId::KnobColor, QColor(Qt::red));
    QCOMPARE(f.fader->propertyValue(WidgetPropertyId::KnobColor).value<QColor>(), QColor(Qt::red));
    QVERIFY(f.fader->isDizoZuControl());
    // The method and the Qt property of the same name are both expected to report true for this
    // node.
    QVERIFY(f.fader->property("isDizoZuControl").toBool());
    QVERIFY(f.fader->hasAttributes());
    f.fader->storeAttributes(&f.control->attributes()); // no warning box
    QVERIFY(f.fader->isType(QStringLiteral("slider")));
    QVERIFY(f.fader->isType(QStringLiteral("verticalslider")));
    QVERIFY(!f.fader->isType(QStringLiteral("label")));
    QCOMPARE(f.fader->chassisName(), QStringLiteral("???"));
    // Its own property page, bound to it.
    const std::unique_ptr<QObject> pPage(f.fader->createPropertiesDialog(nullptr));
    QVERIFY(pPage);
    QCOMPARE(QString::fromLatin1(pPage->metaObject()->className()), QStringLiteral("DPropSliderDialog"));
    // Percent mode shows the value as a share of the range, without decimals.
    f.drag({-24});
    QTRY_COMPARE(f.shownText(), QStringLiteral("50%"));
}

// ---------------------------------------------------------------- companions

void TestWSlider::captionPlaceholders_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title"); // node title; empty for no node
    QTest::addColumn<QString>("name");  // control name
    QTest::addColumn<QString>("shown");
    // Each row sets the label to a caption and expects the text after refresh. With a link node,
    // *TITLE* takes the channel numbered in the control name, so Level 2 gives Mic B and Level 1
    // gives Mic A.
    QTest::newRow("label") << "*LABEL*" << "Gain" << "Level" << "Zone 1";
    QTest::newRow("label and words") << "*LABEL* Input" << "Gain" << "Level" << "Zone 1 Input";
    QTest::newRow("title without node") << "*TITLE*" << "" << "Level 2" << "Level 2";
    QTest::newRow("title of a link channel") << "*TITLE*" << "KRXLink" << "Level 2" << "Mic B";
    QTest::newRow("title of a link channel, other maker") << "*TITLE*" << "DivErov 4" << "Level 1" << "Mic A";
    // A name with no number, or of one word, makes *TITLE* empty; with no node it becomes the
    // control name, and under a node that is not a link it stays as written.
    QTest::newRow("title, name without number") << "*TITLE*" << "KRXLink" << "Level x" << "";
    QTest::newRow("title, name of one word") << "*TITLE*" << "KRXLink" << "Level" << "";
    QTest::newRow("title of another node stays") << "*TITLE*" << "Gain" << "Level 2" << "*TITLE*";
    QTest::newRow("plain text stays") << "Volume" << "Gain" << "Level" << "Volume";
    // *CHLABEL* is not among the placeholders replaced here and stays as written.
    QTest::newRow("meter marks stay") << "*CHLABEL*" << "KRXLink" << "Level 1" << "*CHLABEL*";
}

void TestWSlider::captionPlaceholders()
{
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QFETCH(QString, name);
    QFETCH(QString, shown);
    FakeNode *pNode = nullptr;
    if (!title.isEmpty()) {
        pNode = new FakeNode;
        pNode->setTitle(title);
        pNode->setChannels({QStringLiteral("Mic A"), QStringLiteral("Mic B")});
    }
    // No node is made for an empty title, so pNode stays null and the fader is built without one.
    Fader f(range("-60", "12", "1"), name, QStringLiteral("Caption"), pNode);
    f.label->setText(caption);
    // refresh applies the placeholders to the label text set just before.
    f.fader->refresh();
    QCOMPARE(f.label->text(), shown);
}

// Turning the fader turns the control about its frame's centre and gives the
// companions their places for the orientation.
void TestWSlider::turningLaysOutTheCompanions()
{
    Fader f(range("-60", "12", "1"));
    // The frame is found by name among the control's widgets, and its rectangle is checked after
    // turning.
    WWidget *pFrame = f.control->findWidget(QStringLiteral("frame"));
    QVERIFY(pFrame);
    f.fader->setPropertyValue(WidgetPropertyId::Rotation, 90);
    QCOMPARE(f.fader->angle(), 90.0f);
    QCOMPARE(f.fader->widgetProperty("rotation").toReal(), 90.0);
    QVERIFY(f.control->isHorizontal());
    // Frame 80 x 360 at the origin: turned about its centre (40, 180).
    const QRectF frame(-140, 140 + 28.8 - 40, 64 + 288, 1.2 * (28.8 + 40));
    QVERIFY(near(pFrame->widgetRect(), frame));
    // Where its fractions place it in the turned frame, as any later resize does.
    QVERIFY(near(f.fader->widgetRect(),
                 QRectF(frame.x(), frame.y() + 0.5 * frame.height(), 0.9 * frame.width(), 0.5 * frame.height())));
    // The value text takes the last tenth of the width, starting at the x fraction 0.9.
    QVERIFY(near(f.text->widgetRect(), QRectF(frame.x() + 0.9 * frame.width(), frame.y() + 0.476 * frame.height(),
                                              0.1 * frame.width(), 0.465 * frame.height())));
    QCOMPARE(f.fader->xFract(), 0.0);
    QCOMPARE(f.fader->yFract(), 0.5);
    QCOMPARE(f.fader->widthFract(), 0.9);
    QCOMPARE(f.text->xFract(), 0.9);
    QCOMPARE(f.label->widthFract(), 0.2);

    // Turning back to 0 makes the control vertical again and gives back the upright fractions,
    // such as fader x 0.25 and height 0.8.
    f.fader->setPropertyValue(WidgetPropertyId::Rotation, 0);
    QVERIFY(!f.control->isHorizontal());
    QCOMPARE(f.fader->angle(), 0.0f);
    QCOMPARE(f.fader->xFract(), 0.25);
    QCOMPARE(f.fader->heightFract(), 0.8);
    QCOMPARE(f.text->yFract(), 0.08);
    QCOMPARE(f.label->heightFract(), 0.08);
}

// ---------------------------------------------------------------- settings

void TestWSlider::savesAndLoads()
{
    Fader f(range("-60", "12", "1"));
    f.fader->setPropertyValue(WidgetPropertyId::KnobColor, QColor(0x12, 0x34, 0x56));
    // saved lists settings as name and value pairs; at angle 0 no rotation entry is written, only
    // the orientation.
    Settings saved = WidgetFixture::saved(f.fader);
    QCOMPARE(WidgetFixture::names(saved),
             (QStringList{"id", "link", "x", "y", "width", "height", "z", "xfract", "yfract", "widthfract",
                          "heightfract", "orient", "knobcolor"}));
    QCOMPARE(WidgetFixture::valueOf(saved, "orient"), QStringLiteral("vertical"));
    // The colour is saved as #AARRGGBB text, so the alpha ff comes before 12, 34 and 56.
    QCOMPARE(WidgetFixture::valueOf(saved, "knobcolor"), QStringLiteral("#ff123456"));

    f.fader->setPropertyValue(WidgetPropertyId::Rotation, 90);
    saved = WidgetFixture::saved(f.fader);
    // Once the fader is turned, a rotation entry of 90 appears.
    QCOMPARE(WidgetFixture::valueOf(saved, "rotation"), QStringLiteral("90"));

    // reload rebuilds the fader from its saved settings; the loaded widget must carry the same
    // angle, orientation, colour, ids and geometry.
    auto *pLoaded = qobject_cast<WSlider *>(f.fx.reload(f.fader));
    QVERIFY(pLoaded);
    QCOMPARE(pLoaded->angle(), 90.0f);
    QCOMPARE(pLoaded->widgetProperty("rotation").toReal(), 90.0);
    QVERIFY(pLoaded->control()->isHorizontal());
    QCOMPARE(pLoaded->widgetProperty("knobColor").value<QColor>(), QColor(0x12, 0x34, 0x56));
    QCOMPARE(pLoaded->widgetId(), 1u);
    QCOMPARE(pLoaded->link(), 2u);
    QVERIFY(near(pLoaded->widgetRect(), f.fader->widgetRect()));
    QCOMPARE(pLoaded->xFract(), 0.0);
    QCOMPARE(float(pLoaded->widthFract()), 0.9f);
    // Saving the loaded widget again must give the same settings, so a save and load round trip
    // loses nothing.
    QCOMPARE(WidgetFixture::saved(pLoaded), saved);
}

void TestWSlider::rotationReadsWholeDegreesOnly()
{
    WidgetFixture fx;
    CControl *pControl = fx.addControl(QStringLiteral("Level"), QStringLiteral("Slider"));
    auto *pFader = qobject_cast<WSlider *>(
        fx.readWidget(pControl, QStringLiteral("slider"), {{"rotation", "90.5"}, {"orient", "horizontal"}}));
    QVERIFY(pFader);
    QCOMPARE(pFader->angle(), 0.0f);
    QVERIFY(!pControl->isHorizontal());
    QVERIFY(!WidgetFixture::names(WidgetFixture::saved(pFader)).contains(QStringLiteral("rotation")));
    // processElement is expected to refuse an element named Rotation.
    QVERIFY(!pFader->processElement(QStringLiteral("Rotation"), QStringLiteral("90")));
}

VVB_TEST_MAIN(TestWSlider)
#include "tst_wslider.moc"
