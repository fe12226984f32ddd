/*
 * Tests the QML FaderLayout object, which from a frame, a caption item and the fader's value text
 * works out where the caption and the value are drawn. A fixture creates the layout from an inline
 * QML document and a real value text item, binds plain items as frame and caption, then reads the
 * layout's computed rectangles and flags. ResultSpies attaches one spy to the notify signal of
 * each of the five results, so a test can tell which results announced a change and how often. The
 * tests check placement upright and turned, that only real changes notify, that inputs which are
 * destroyed are dropped, and that the value hands over its text and fit.
 */
#include "support/QmlCanvasFixture.h"
#include "support/TestMain.h"
#include "widgets/WTextFit.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QRectF>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A fader's layout as its QML makes it.
const QByteArray FaderLayoutOwner = "import QtQuick\nimport wslider\nFaderLayout {}\n";

// What the layout gives its caption and value, as they read it.
const char *const LayoutResults[] = {"captionRow", "rowEnd", "valueRoom", "captionGivesWay", "captionRoom"};

// Binds a fader's layout to a caption and a frame (plain items) and to the
// fader's real value text, which hands over its text and the fit that
// measures it. A null rect leaves that item out.
struct FaderLayoutFixture
{
    // Declared first so it is destroyed last, after the layout and the items that live on its
    // canvas.
    QmlCanvasFixture canvas;
    std::unique_ptr<QObject> layout;
    std::unique_ptr<QQuickItem> caption;
    std::unique_ptr<QQuickItem> frame;
    // Tests may delete the value item themselves; the QPointer then reads null, and the
    // destructor's delete of a null pointer does nothing.
    QPointer<QQuickItem> value;

    FaderLayoutFixture()
    {
        QQmlComponent component(canvas.engine());
        component.setData(FaderLayoutOwner, QUrl(QStringLiteral("qrc:/qmlcontrol/FaderLayoutOwner.qml")));
        layout.reset(component.create(canvas.context()));
        // On a failed create the error is logged and isReady stays false, which each test checks
        // before use.
        if (!layout)
            qWarning("%s", qPrintable(component.errorString()));
        value = qobject_cast<QQuickItem *>(canvas.create(QUrl(QStringLiteral("qrc:/qmlcontrol/QmlTextEdit.qml"))));
    }
    ~FaderLayoutFixture() { delete value.data(); }

    // Both the layout and the value item must exist; frame and caption are only made by bind.
    bool isReady() const { return layout && value; }

    static void place(QQuickItem *pItem, const QRectF &box)
    {
        pItem->setPosition(box.topLeft());
        pItem->setSize(box.size());
    }

    // In the order the fader gives them: the frame first, the value last.
    void bind(const QRectF &frameBox, const QRectF &captionBox, const QRectF &valueBox, const QString &text,
              bool turned)
    {
        layout->setProperty("turned", turned);
        if (!frameBox.isNull()) {
            frame = std::make_unique<QQuickItem>(canvas.canvas());
            place(frame.get(), frameBox);
            layout->setProperty("frame", QVariant::fromValue(frame.get()));
        }
        if (!captionBox.isNull()) {
            caption = std::make_unique<QQuickItem>(canvas.canvas());
            place(caption.get(), captionBox);
            layout->setProperty("caption", QVariant::fromValue(caption.get()));
        }
        value->setProperty("text", text);
        if (!valueBox.isNull()) {
            place(value, valueBox);
            layout->setProperty("value", QVariant::fromValue(value.data()));
            // The value item also gets a link back to the layout, through which it hands over its
            // text and its fit.
            value->setProperty("layout", QVariant::fromValue(layout.get()));
        }
    }

    // A result the layout lacks reads as a null variant, which gives an empty rect or false.
    QRectF rect(const char *name) const { return layout->property(name).toRectF(); }
    bool flag(const char *name) const { return layout->property(name).toBool(); }
};

// What a change told: how many notices each result gave.
struct ResultSpies
{
    std::vector<std::unique_ptr<QSignalSpy>> spies;

    // Each result is looked up by name; a name with no property, or a property with no notify
    // signal, leaves an invalid spy.
    explicit ResultSpies(QObject *pLayout)
    {
        for (const char *name : LayoutResults) {
            const QMetaObject *pMeta = pLayout->metaObject();
            const QMetaMethod notify = pMeta->property(pMeta->indexOfProperty(name)).notifySignal();
            spies.push_back(std::make_unique<QSignalSpy>(pLayout, notify));
        }
    }

    // Lists only the results that fired, with their counts, in LayoutResults order, such as
    // "valueRoom x1"; an invalid spy is reported by name rather than left out silently.
    QStringList told() const
    {
        QStringList names;
        for (size_t i = 0; i < spies.size(); ++i) {
            if (!spies[i]->isValid())
                names << QStringLiteral("%1 (no notice)").arg(QLatin1String(LayoutResults[i]));
            else if (spies[i]->count() > 0)
                names << QStringLiteral("%1 x%2").arg(QLatin1String(LayoutResults[i])).arg(spies[i]->count());
        }
        return names;
    }
};

// A value that always fits its room, and one no sliver of a room holds.
const QString ShortValue = QStringLiteral("83%");
const QString LongValue = QStringLiteral("-12.5 dB");

} // namespace

class TestWFaderLayout : public QObject
{
    Q_OBJECT

private slots:
    void placesCaptionAndValue_data();
    void placesCaptionAndValue();
    void notifiesOnlyRealChanges_data();
    void notifiesOnlyRealChanges();
    void followsAnItemThatGoes();
    void valueHandsOverItsTextAndFit();
};

// Upright, the caption stands above the value's own row; turned, beside it
// in one row. The value is drawn in its own room while a line of it fits
// there, else at the row's end (turned) or in the caption's room, the
// caption giving way; where none holds it, in its own. Neither comes nearer
// the frame's sides than the margin (3).
void TestWFaderLayout::placesCaptionAndValue_data()
{
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<QRectF>("caption");
    QTest::addColumn<QRectF>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRectF>("captionRow");
    QTest::addColumn<bool>("turned"); // as the fader tells it
    QTest::addColumn<QRectF>("rowEnd");
    QTest::addColumn<QRectF>("valueRoom");
    QTest::addColumn<bool>("captionGivesWay");
    QTest::addColumn<QRectF>("captionRoom");

    // A null rect: as an input it leaves that item out, and as a result it is what the layout
    // gives when nothing is placed.
    const QRectF none;
    const QRectF upright(10, 10, 80, 360);
    const QRectF turned(20, 20, 360, 60);
    // valueRoom is relative to the value item: its 80 width less a margin of 3 on each side gives
    // x 3 and width 74.
    QTest::newRow("upright, value in its own row")
        << upright << QRectF(10, 10, 80, 20) << QRectF(10, 350, 80, 20) << ShortValue << QRectF(10, 10, 80, 20)
        << false << none << QRectF(3, 0, 74, 20) << false << QRectF(0, 0, 80, 20);
    // A row 3 high cannot hold a line, so the room reaches from the caption's top (10) to the
    // value's bottom (370): y 10 - 367 = -357 and height 360.
    QTest::newRow("upright, row too low: the caption's room down to it")
        << upright << QRectF(10, 10, 80, 20) << QRectF(10, 367, 80, 3) << ShortValue << QRectF(10, 10, 80, 20)
        << false << none << QRectF(3, -357, 74, 360) << true << QRectF(0, 0, 80, 20);
    QTest::newRow("upright, nothing holds it: its own")
        << upright << QRectF(10, 10, 80, 20) << QRectF(10, 367, 4, 3) << LongValue << QRectF(10, 10, 80, 20)
        << false << none << QRectF(3, 0, 1, 3) << false << QRectF(0, 0, 80, 20);
    QTest::newRow("upright, caption wider than the frame")
        << QRectF(10, 0, 80, 200) << QRectF(0, 10, 120, 20) << QRectF(10, 180, 80, 20) << ShortValue
        << QRectF(0, 10, 120, 20) << false << none << QRectF(3, 0, 74, 20) << false << QRectF(0, 0, 120, 20);
    // The row is the caption's, 20 to 320; rowEnd is its last third, 100 wide from 220, and the
    // value's own room stops 3 short of the frame's right edge at 380, so it is 57 wide.
    QTest::newRow("turned, value in its own place")
        << turned << QRectF(20, 30, 300, 20) << QRectF(320, 30, 60, 20) << ShortValue << QRectF(20, 30, 300, 20)
        << true << QRectF(220, 30, 100, 20) << QRectF(0, 0, 57, 20) << false << QRectF(0, 0, 300, 20);
    // The value's place is too low, so the value is drawn over the row's end, at -100 relative to
    // its own x of 320.
    QTest::newRow("turned, at the row's end")
        << turned << QRectF(20, 30, 300, 20) << QRectF(320, 30, 60, 3) << ShortValue << QRectF(20, 30, 300, 20)
        << true << QRectF(220, 30, 100, 20) << QRectF(-100, 0, 100, 20) << false << QRectF(100, 0, 100, 20);
    QTest::newRow("turned, row's end twice the value's width")
        << turned << QRectF(20, 30, 300, 20) << QRectF(320, 30, 40, 3) << ShortValue << QRectF(20, 30, 300, 20)
        << true << QRectF(240, 30, 80, 20) << QRectF(-80, 0, 80, 20) << false << QRectF(80, 0, 140, 20);
    // The value goes into the caption's room: x is the caption's left (20) plus the margin 3, less
    // the value's x 320, giving -297.
    QTest::newRow("turned, in the caption's room")
        << turned << QRectF(20, 30, 300, 20) << QRectF(320, 30, 4, 3) << LongValue << QRectF(20, 30, 300, 20)
        << true << QRectF(312, 30, 8, 20) << QRectF(-297, 0, 297, 20) << true << QRectF(0, 0, 300, 20);
    QTest::newRow("turned, nothing holds it: its own")
        << turned << QRectF(20, 30, 300, 3) << QRectF(320, 30, 4, 3) << LongValue << QRectF(20, 30, 300, 3)
        << true << QRectF(312, 30, 8, 3) << QRectF(0, 0, 4, 3) << false << QRectF(0, 0, 300, 3);
    // A caption centred on the frame gets a row as wide as the frame, 20 to 380; its last third,
    // 260 to 380, loses the margin at the right, leaving 117.
    QTest::newRow("turned, caption's row as wide as the frame about its middle")
        << turned << QRectF(150, 30, 100, 20) << QRectF(320, 30, 60, 20) << ShortValue << QRectF(20, 30, 360, 20)
        << true << QRectF(260, 30, 117, 20) << QRectF(0, 0, 57, 20) << false << QRectF(-130, 0, 360, 20);
    // The row spreads evenly about the caption's middle (90) only as far as the frame's left edge
    // allows, 20 to 160; its last third is 140/3 wide.
    QTest::newRow("turned, caption off the frame's middle")
        << turned << QRectF(40, 30, 100, 20) << QRectF(320, 30, 60, 20) << ShortValue << QRectF(20, 30, 140, 20)
        << true << QRectF(160 - 140.0 / 3, 30, 140.0 / 3, 20) << QRectF(0, 0, 57, 20) << false
        << QRectF(-20, 0, 140, 20);
    // Without a frame the value takes the whole caption, 300 wide from -300, with no margin cut
    // away.
    QTest::newRow("no frame: no margins")
        << none << QRectF(0, 30, 300, 20) << QRectF(300, 30, 4, 3) << LongValue << QRectF(0, 30, 300, 20)
        << true << QRectF(292, 30, 8, 20) << QRectF(-300, 0, 300, 20) << true << QRectF(0, 0, 300, 20);
    QTest::newRow("no caption: the value in its own")
        << upright << none << QRectF(10, 367, 80, 3) << ShortValue << QRectF() << false << none
        << QRectF(3, 0, 74, 3) << false << QRectF();
    QTest::newRow("no value: the caption in its row")
        << upright << QRectF(10, 10, 80, 20) << none << ShortValue << QRectF(10, 10, 80, 20) << false << none
        << QRectF() << false << QRectF(0, 0, 80, 20);
}

void TestWFaderLayout::placesCaptionAndValue()
{
    QFETCH(QRectF, frame);
    QFETCH(QRectF, caption);
    QFETCH(QRectF, value);
    QFETCH(QString, text);
    QFETCH(bool, turned);
    FaderLayoutFixture fx;
    QVERIFY(fx.isReady());
    fx.bind(frame, caption, value, text, turned);

    QTEST(fx.rect("captionRow"), "captionRow");
    QTEST(fx.rect("rowEnd"), "rowEnd");
    QTEST(fx.rect("valueRoom"), "valueRoom");
    QTEST(fx.flag("captionGivesWay"), "captionGivesWay");
    QTEST(fx.rect("captionRoom"), "captionRoom");
    // The margin in every row above is read back from the layout itself.
    QCOMPARE(fx.layout->property("captionMargin").toReal(), 3.0);
}

// What the caption and value bind to is worked out anew by all they bind to:
// a change of an input that leaves a result as it was tells nothing of it,
// and one that changes it tells it once.
void TestWFaderLayout::notifiesOnlyRealChanges_data()
{
    QTest::addColumn<bool>("turned");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("to");
    QTest::addColumn<QStringList>("told");

    // Each row changes one input of the set-up below and lists the results expected to notify,
    // each once.
    QTest::newRow("another value that fits its row") << false << "value" << "text" << QVariant(QStringLiteral("84%"))
                                                      << QStringList();
    // Making the frame taller moves no edge that the results depend on, so no notice is expected.
    QTest::newRow("the frame moved below the texts")
        << false << "frame" << "height" << QVariant(400.0) << QStringList();
    QTest::newRow("the value's row higher") << false << "value" << "y" << QVariant(340.0) << QStringList();
    // A row 70 wide changes only the value's room, from 74 to 64.
    QTest::newRow("the value's row narrower")
        << false << "value" << "width" << QVariant(70.0) << QStringList({QStringLiteral("valueRoom x1")});
    QTest::newRow("the caption lower")
        << false << "caption" << "y" << QVariant(12.0) << QStringList({QStringLiteral("captionRow x1")});
    QTest::newRow("the value's row too low for it")
        << false << "value" << "height" << QVariant(3.0)
        << QStringList({QStringLiteral("valueRoom x1"), QStringLiteral("captionGivesWay x1")});
    QTest::newRow("the caption wider than the frame")
        << false << "caption" << "width" << QVariant(100.0)
        << QStringList({QStringLiteral("captionRow x1"), QStringLiteral("captionRoom x1")});
    // Turned: the value taking the row's end leaves the caption drawn.
    QTest::newRow("turned, the value's place too low for it")
        << true << "value" << "height" << QVariant(3.0)
        << QStringList({QStringLiteral("valueRoom x1"), QStringLiteral("captionRoom x1")});
    QTest::newRow("turned, the caption's row too low for it")
        << true << "caption" << "height" << QVariant(3.0)
        << QStringList({QStringLiteral("captionRow x1"), QStringLiteral("rowEnd x1"), QStringLiteral("captionRoom x1")});
}

void TestWFaderLayout::notifiesOnlyRealChanges()
{
    QFETCH(QString, input);
    QFETCH(QString, property);
    QFETCH(QVariant, to);
    QFETCH(bool, turned);
    FaderLayoutFixture fx;
    QVERIFY(fx.isReady());
    if (turned)
        fx.bind(QRectF(20, 20, 360, 60), QRectF(20, 30, 300, 20), QRectF(320, 30, 60, 20), ShortValue, true);
    else
        fx.bind(QRectF(10, 10, 80, 360), QRectF(10, 10, 80, 20), QRectF(10, 350, 80, 20), ShortValue, false);
    // Both rooms must be filled in the starting layout so that a change to them can be seen.
    const QRectF captionRoom = fx.rect("captionRoom");
    const QRectF valueRoom = fx.rect("valueRoom");
    QVERIFY(!captionRoom.isEmpty());
    QVERIFY(!valueRoom.isEmpty());

    ResultSpies spies(fx.layout.get());
    // The input is chosen by name; any name but "value" or "caption" means the frame.
    QObject *pInput = input == QLatin1String("value")     ? static_cast<QObject *>(fx.value.data())
                      : input == QLatin1String("caption") ? fx.caption.get()
                                                          : fx.frame.get();
    // setProperty returns true only for a declared property, so a misspelt input name fails here.
    QVERIFY(pInput->setProperty(qPrintable(property), to));
    QTEST(spies.told(), "told");
}

// An item that goes is left out, as it was never given.
void TestWFaderLayout::followsAnItemThatGoes()
{
    FaderLayoutFixture fx;
    QVERIFY(fx.isReady());
    fx.bind(QRectF(10, 10, 80, 360), QRectF(10, 10, 80, 20), QRectF(10, 367, 80, 3), ShortValue, false);
    QVERIFY(fx.flag("captionGivesWay"));

    // Resetting the pointer destroys the caption item; the layout must drop it and work as if it
    // never had one.
    fx.caption.reset();
    QCOMPARE(fx.layout->property("caption").value<QObject *>(), nullptr);
    QCOMPARE(fx.flag("captionGivesWay"), false);
    QCOMPARE(fx.rect("captionRoom"), QRectF());
    // With no caption to give way to, the value falls back to its own room, 74 by 3.
    QCOMPARE(fx.rect("valueRoom"), QRectF(3, 0, 74, 3));
    delete fx.value.data();
    // Once the value item is gone the value gets no room at all.
    QCOMPARE(fx.rect("valueRoom"), QRectF());
}

// The value text gives the layout what it shows, as it changes, and the fit
// of the Text that draws it.
void TestWFaderLayout::valueHandsOverItsTextAndFit()
{
    FaderLayoutFixture fx;
    QVERIFY(fx.isReady());
    fx.bind(QRectF(10, 10, 80, 360), QRectF(10, 10, 80, 20), QRectF(10, 350, 80, 20), ShortValue, false);
    QCOMPARE(fx.layout->property("valueText").toString(), ShortValue);
    // The fit is handed over by the value item, as its link back to the layout was set in bind.
    const auto *pFit = fx.layout->property("valueFit").value<WTextFit *>();
    QVERIFY(pFit);
    QVERIFY(pFit->target());
    // The fit measures a Text that is a child of the value item, so its text tracks the value's.
    QCOMPARE(pFit->target()->parentItem(), fx.value.data());
    QCOMPARE(pFit->target()->property("text").toString(), ShortValue);

    fx.value->setProperty("text", LongValue);
    QCOMPARE(fx.layout->property("valueText").toString(), LongValue);
    delete fx.value.data();
    // Deleting the value item takes its fit away from the layout as well.
    QCOMPARE(fx.layout->property("valueFit").value<WTextFit *>(), nullptr);
}

VVB_TEST_MAIN(TestWFaderLayout)
#include "tst_wfaderlayout.moc"
