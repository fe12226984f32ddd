/*
 * Tests WWidget through the paths a project uses. Settings are fed to a CControl as prototypes and
 * the widget is finished. The result is then checked by saving it to XML and parsing the one-line
 * elements back, or by reading its geometry, properties and selection overlay. PlainControl and
 * QmlControl install a widget factory on the WDelegate singleton for a test's lifetime and hang a
 * control on a panel; only QmlControl builds items from the QML files and supplies a model, which
 * the overlay tests need. PropertyWatch spies on every notifying property of an item, so a test
 * can prove that repeated replies write nothing. init clears the stored settings before every
 * test, since geometryThroughTheControl reads a layout size back from them.
 */
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/BoundWidgetFixture.h"
#include "support/FakeNodes.h"
#include "support/FakeWidgetFactory.h"
#include "support/QmlCanvasFixture.h"
#include "support/RecordingProtocol.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "transforms/TTransform.h"
#include "widgets/WDelegate.h"
#include "widgets/WSelectionOverlay.h"
#include "widgets/WWidget.h"
#include "xml/XmlWriter.h"

#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

namespace {

using Settings = QList<QPair<QString, QString>>;

// Reads one widget into the control from settings, as the project reader does.
WWidget *readWidget(CControl *pControl, const QString &type, const Settings &settings)
{
    // Every setting becomes one prototype call under the same widget type, in the order given, so
    // a test can feed settings in any order and then see the order the writer chooses.
    for (const auto &setting : settings)
        pControl->createPrototype(type, setting.first, setting.second);
    pControl->finishWidget(type);
    // The newest widget is taken as the last in the control's list, and a control with no widgets
    // yields null. Widgets pile up across calls, so fitToRect's two reads leave two widgets that
    // setWidgetsGeometry then places together.
    return pControl->widgets().isEmpty() ? nullptr : pControl->widgets().last().data();
}

// Element name and text of every one-line element, in order.
Settings savedElements(const QByteArray &xml)
{
    Settings elements;
    // The backreference \1 makes the closing tag match the opening one, and [^<]* refuses nested
    // tags, so only leaf elements on one line are taken. For example, <x>12.5</x> gives ("x",
    // "12.5"), while a wrapping element is skipped.
    const QRegularExpression line(QStringLiteral("<(\\w+)>([^<]*)</\\1>"));
    // globalMatch walks the matches left to right, so the list keeps the order the writer used,
    // which saveWritesTheCommonSettingsInOrder depends on.
    auto it = line.globalMatch(QString::fromUtf8(xml));
    while (it.hasNext()) {
        const auto match = it.next();
        elements.append({match.captured(1), match.captured(2)});
    }
    return elements;
}

// Drops the texts so a whole saved order can be compared in one QCOMPARE against a list of names.
QStringList names(const Settings &elements)
{
    QStringList list;
    for (const auto &element : elements)
        list.append(element.first);
    return list;
}

// A control on a panel whose widgets are plain base widgets.
struct PlainControl
{
    // The control is made on the heap and added to the panel; nothing here deletes it directly,
    // and the destructor clears the panel instead.
    PlainControl()
    {
        // The factory goes onto the process-wide delegate before any widget is read; the
        // destructor puts null back, because the member factory is destroyed right after and the
        // delegate would otherwise keep its address.
        WDelegate::instance()->setFactory(&factory);
        panel.setKind(QStringLiteral("Panel"));
        control = new CControl;
        control->setKind(QStringLiteral("Control"));
        control->setName(QStringLiteral("Gain"));
        // The type Slider matters: sliderLabelIsMarked relies on it, and geometryThroughTheControl
        // reads the stored size under Layout/Slider.
        control->setType(QStringLiteral("Slider"));
        panel.addChild(control);
    }
    ~PlainControl()
    {
        // The panel is emptied while the delegate still has its factory.
        panel.clear();
        WDelegate::instance()->setFactory(nullptr);
    }

    // Declared before panel, so members being destroyed in reverse order takes the panel down
    // first and the factory after it.
    FakeWidgetFactory factory;
    CComposite panel;
    CControl *control = nullptr;
};

// A control whose widgets come from the real QML files.
struct QmlControl
{
    QmlControl()
    {
        // The canvas fixture provides the factory, the model and the QML engine. fx is declared
        // first, so it is built before the panel and destroyed after it.
        WDelegate::instance()->setFactory(fx.factory());
        panel.setKind(QStringLiteral("Panel"));
        // Both panel and control get the model as context object; noOverlayWhereSelectionIsOff
        // shows that a control without one gets no overlay.
        panel.setContextObject(fx.model());
        control = new CControl;
        control->setKind(QStringLiteral("Control"));
        control->setName(QStringLiteral("Background"));
        control->setType(QStringLiteral("Frame"));
        control->setContextObject(fx.model());
        panel.addChild(control);
    }
    ~QmlControl()
    {
        panel.clear();
        // Objects removed with the panel may be queued with deleteLater; flushing DeferredDelete
        // deletes them now, while the factory and the canvas fixture are still alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WDelegate::instance()->setFactory(nullptr);
    }

    QmlCanvasFixture fx;
    CComposite panel;
    CControl *control = nullptr;
};

// Counts the change notifications of every property of a QML item.
class PropertyWatch
{
public:
    // propertyCount includes inherited properties, so the item's base properties are watched as
    // well; only properties with a notify signal can be spied on.
    explicit PropertyWatch(QObject *pItem)
    {
        const QMetaObject *pMeta = pItem->metaObject();
        for (int i = 0; i < pMeta->propertyCount(); ++i) {
            const QMetaProperty property = pMeta->property(i);
            if (property.hasNotifySignal()) {
                m_names.append(QString::fromLatin1(property.name()));
                // QSignalSpy is a QObject and cannot be copied or moved, so each spy lives behind
                // a unique_ptr. m_names and m_spies grow together, so index i names the property
                // of spy i.
                m_spies.push_back(std::make_unique<QSignalSpy>(pItem, property.notifySignal()));
            }
        }
    }

    // The properties that notified a change, by name.
    QStringList changed() const
    {
        QStringList names;
        for (size_t i = 0; i < m_spies.size(); ++i) {
            // A spy records emissions from its construction on, so a non-empty spy means the
            // property notified at least once since the watch was made.
            if (!m_spies[i]->isEmpty())
                names.append(m_names.at(qsizetype(i)));
        }
        return names;
    }

private:
    QStringList m_names;
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};

} // namespace

class TestWWidget : public QObject
{
    Q_OBJECT

private slots:
    // Clears the application's stored settings before each test, under the same organization and
    // application names that geometryThroughTheControl reads. This keeps a layout size saved by
    // one test from being read by another.
    void init() { QSettings(QStringLiteral("Harlo"), QStringLiteral("Velmora Viviza builder 3.0")).clear(); }

    // common settings
    void saveWritesTheCommonSettingsInOrder();
    void idAndLinkZeroAreOmitted();
    void readBackGivesTheSameWidget();
    void unparsableNumbersReadAsZero_data();
    void unparsableNumbersReadAsZero();
    void readingNeedsAnItem();

    // geometry
    void fractionsMoveTheLeftEdge();
    void fitToRect();
    void refitLeavesUnchangedAxes();
    void moveAndScale();
    void sliderLabelIsMarked();
    void geometryThroughTheControl();

    // output guard, links and titles
    void outputGuard_data();
    void outputGuard();
    void neverLinkedToItself();
    void title_data();
    void title();
    void propertyValues();
    void repeatedReplyChangesNoProperty_data();
    void repeatedReplyChangesNoProperty();

    // selection overlay
    void selectionOverlay();
    void noOverlayWhereSelectionIsOff();
    void overlayOfAHeldControlCannotEdit();
    void overlayMakesItsFrameOnceShown_data();
    void overlayMakesItsFrameOnceShown();
    void spareFrameGoesWithItsOverlay();
    void handlesKeepOffATextMadeLater_data();
    void handlesKeepOffATextMadeLater();
};

// ---------------------------------------------------------------- common settings

void TestWWidget::saveWritesTheCommonSettingsInOrder()
{
    // The settings are given out of order and without y, height or most fractions. The saved list
    // therefore shows both the writer's fixed order and that every common element is written,
    // given or not: 11 elements in all.
    PlainControl pc;
    WWidget *pWidget = readWidget(pc.control, QStringLiteral("slider"),
                                  {{QStringLiteral("heightfract"), QStringLiteral("0.5")},
                                   {QStringLiteral("link"), QStringLiteral("32769")},
                                   {QStringLiteral("z"), QStringLiteral("3")},
                                   {QStringLiteral("x"), QStringLiteral("12.5")},
                                   {QStringLiteral("id"), QStringLiteral("7")},
                                   {QStringLiteral("width"), QStringLiteral("80")}});
    const Settings saved = savedElements(TestSupport::saveWidget(pWidget));
    QCOMPARE(names(saved), (QStringList{QStringLiteral("id"), QStringLiteral("link"), QStringLiteral("x"),
                                        QStringLiteral("y"), QStringLiteral("width"), QStringLiteral("height"),
                                        QStringLiteral("z"), QStringLiteral("xfract"), QStringLiteral("yfract"),
                                        QStringLiteral("widthfract"), QStringLiteral("heightfract")}));
    // Indexes follow the order above: 0 is id, 1 is link, 2 is x, 6 is z and 10 is heightfract,
    // each holding the text read in, unchanged.
    QCOMPARE(saved.at(0).second, QStringLiteral("7"));
    QCOMPARE(saved.at(1).second, QStringLiteral("32769"));
    QCOMPARE(saved.at(2).second, QStringLiteral("12.5"));
    QCOMPARE(saved.at(6).second, QStringLiteral("3"));
    QCOMPARE(saved.at(10).second, QStringLiteral("0.5"));
    QVERIFY(!pWidget->save(nullptr));
}

void TestWWidget::idAndLinkZeroAreOmitted()
{
    PlainControl pc;
    // An id of "0" and a link that does not parse both end up as zero.
    WWidget *pWidget = readWidget(pc.control, QStringLiteral("slider"),
                                  {{QStringLiteral("id"), QStringLiteral("0")},
                                   {QStringLiteral("link"), QStringLiteral("not a number")}});
    QCOMPARE(pWidget->widgetId(), 0u);
    QCOMPARE(pWidget->link(), 0u);
    // A zero id and a zero link are left out of the XML, so x comes first and 11 minus these 2
    // leaves 9 elements.
    const QStringList saved = names(savedElements(TestSupport::saveWidget(pWidget)));
    QCOMPARE(saved.first(), QStringLiteral("x"));
    QVERIFY(!saved.contains(QStringLiteral("id")));
    QVERIFY(!saved.contains(QStringLiteral("link")));
    QCOMPARE(saved.size(), 9);
}

void TestWWidget::readBackGivesTheSameWidget()
{
    PlainControl pc;
    // 4294967295 is the largest 32-bit unsigned value; the round trip shows it is kept whole, not
    // wrapped or clipped.
    const Settings settings = {{QStringLiteral("id"), QStringLiteral("4294967295")},
                               {QStringLiteral("x"), QStringLiteral("1.5")},
                               {QStringLiteral("y"), QStringLiteral("2")},
                               {QStringLiteral("width"), QStringLiteral("30")},
                               {QStringLiteral("height"), QStringLiteral("40")},
                               {QStringLiteral("z"), QStringLiteral("2")},
                               {QStringLiteral("xfract"), QStringLiteral("0.25")},
                               {QStringLiteral("yfract"), QStringLiteral("0.125")}};
    WWidget *pFirst = readWidget(pc.control, QStringLiteral("slider"), settings);
    const Settings saved = savedElements(TestSupport::saveWidget(pFirst));
    // Both widgets land on the same control, and the second is read from the first one's saved
    // elements, so equal XML means a save and read lose or change nothing.
    WWidget *pSecond = readWidget(pc.control, QStringLiteral("slider"), saved);
    QCOMPARE(TestSupport::saveWidget(pSecond), TestSupport::saveWidget(pFirst));
    QCOMPARE(pSecond->widgetId(), 4294967295u);
    QCOMPARE(pSecond->geometry(), QRectF(1.5, 2, 30, 40));
    // Only the left and top fractions were given: widthFract follows as 1 - 0.25 = 0.75 and
    // heightFract as 1 - 0.125 = 0.875.
    QCOMPARE(pSecond->widthFract(), 0.75);
    QCOMPARE(pSecond->heightFract(), 0.875);
}

void TestWWidget::unparsableNumbersReadAsZero_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("nan") << QStringLiteral("nan");
    QTest::newRow("inf") << QStringLiteral("inf");
    QTest::newRow("-inf") << QStringLiteral("-inf");
    // 1e300 is a valid double, yet here it too must read as zero.
    QTest::newRow("too big") << QStringLiteral("1e300");
    QTest::newRow("text") << QStringLiteral("wide");
    QTest::newRow("empty") << QString();
}

void TestWWidget::unparsableNumbersReadAsZero()
{
    QFETCH(QString, text);
    PlainControl pc;
    // The same text goes into a position, a size, z and two fractions, covering each kind of
    // number the reader takes.
    WWidget *pWidget = readWidget(pc.control, QStringLiteral("slider"),
                                  {{QStringLiteral("x"), text},
                                   {QStringLiteral("width"), text},
                                   {QStringLiteral("z"), text},
                                   {QStringLiteral("widthfract"), text},
                                   {QStringLiteral("yfract"), text}});
    QCOMPARE(pWidget->geometry(), QRectF(0, 0, 0, 0));
    QCOMPARE(pWidget->widthFract(), 0.0);
    QCOMPARE(pWidget->yFract(), 0.0);
    // heightFract stays 1.0 because yfract read as 0, so 1 - 0 leaves the full height; widthFract,
    // given directly, reads 0.
    QCOMPARE(pWidget->heightFract(), 1.0);
    const QByteArray saved = TestSupport::saveWidget(pWidget);
    // The saved XML must carry no text for a non-finite value.
    QVERIFY(!saved.contains("nan") && !saved.contains("inf"));
}

void TestWWidget::readingNeedsAnItem()
{
    // A default-built WWidget has no item, so every call below must fail or do nothing, without
    // crashing.
    WWidget widget;
    QVERIFY(!widget.processElement(QStringLiteral("x"), QStringLiteral("1")));
    // ignoreMessage declares the warning that processRect must print and keeps it out of the log;
    // QtTest reports a failure when an expected message never comes.
    QTest::ignoreMessage(QtWarningMsg, "m_pWidget is not defined");
    QVERIFY(!widget.processRect(QStringLiteral("x"), QStringLiteral("1")));
    QCOMPARE(widget.geometry(), QRectF(0, 0, 0, 0));
    QCOMPARE(widget.text(), QString());
    QVERIFY(!widget.widgetProperty("x").isValid());
    // fitToRect and setSelected have nothing to act on, and selection() must stay null afterwards.
    widget.fitToRect(QRectF(0, 0, 10, 10));
    widget.setSelected(true);
    QVERIFY(!widget.selection());
}

// ---------------------------------------------------------------- geometry

void TestWWidget::fractionsMoveTheLeftEdge()
{
    PlainControl pc;
    // Giving only the left fraction shrinks the width fraction so the right edge stays at 1: 1 -
    // 0.25 = 0.75.
    WWidget *pWidget = readWidget(pc.control, QStringLiteral("slider"), {{QStringLiteral("xfract"), QStringLiteral("0.25")}});
    QCOMPARE(pWidget->xFract(), 0.25);
    QCOMPARE(pWidget->widthFract(), 0.75);
    // An explicit widthfract then overrides that derived value.
    QVERIFY(pWidget->processElement(QStringLiteral("widthfract"), QStringLiteral("0.5")));
    QCOMPARE(pWidget->widthFract(), 0.5);
    // The top fraction works the same way on height: 1 - 0.5 = 0.5.
    QVERIFY(pWidget->processElement(QStringLiteral("yfract"), QStringLiteral("0.5")));
    QCOMPARE(pWidget->heightFract(), 0.5);
    // processElement also takes title, which sets the text, and it returns false for an element it
    // does not know, such as colour.
    QVERIFY(pWidget->processElement(QStringLiteral("title"), QStringLiteral("Main")));
    QCOMPARE(pWidget->text(), QStringLiteral("Main"));
    QVERIFY(!pWidget->processElement(QStringLiteral("colour"), QStringLiteral("red")));
}

void TestWWidget::fitToRect()
{
    PlainControl pc;
    WWidget *pWhole = readWidget(pc.control, QStringLiteral("slider"), {{QStringLiteral("x"), QStringLiteral("5")}});
    // With default fractions the widget takes the whole rectangle, and the x of 5 read earlier is
    // replaced.
    pWhole->fitToRect(QRectF(10, 20, 100, 50));
    QCOMPARE(pWhole->geometry(), QRectF(10, 20, 100, 50));
    WWidget *pPart = readWidget(pc.control, QStringLiteral("label"),
                                {{QStringLiteral("xfract"), QStringLiteral("0.5")},
                                 {QStringLiteral("yfract"), QStringLiteral("0.2")},
                                 {QStringLiteral("heightfract"), QStringLiteral("0.4")}});
    // Fractions place the part inside the rectangle: x = 10 + 0.5 * 100 = 60, y = 20 + 0.2 * 50 =
    // 30, width = (1 - 0.5) * 100 = 50 and height = 0.4 * 50 = 20.
    pPart->fitToRect(QRectF(10, 20, 100, 50));
    QCOMPARE(pPart->geometry(), QRectF(60, 30, 50, 20));
    // The control hands every widget its rectangle.
    pc.control->setWidgetsGeometry(QRectF(0, 0, 200, 100));
    QCOMPARE(pWhole->geometry(), QRectF(0, 0, 200, 100));
    // With 200 by 100, the same fractions give x = 100, y = 0.2 * 100 = 20, width = 100 and height
    // = 0.4 * 100 = 40.
    QCOMPARE(pPart->geometry(), QRectF(100, 20, 100, 40));
}

void TestWWidget::refitLeavesUnchangedAxes()
{
    PlainControl pc;
    WWidget *pWidget = readWidget(pc.control, QStringLiteral("slider"),
                                  {{QStringLiteral("x"), QStringLiteral("3")},
                                   {QStringLiteral("y"), QStringLiteral("4")},
                                   {QStringLiteral("width"), QStringLiteral("7")},
                                   {QStringLiteral("height"), QStringLiteral("9")}});
    // Only the top edge differs between the old and new rectangles, so y and height come from the
    // new one (30 and 50), while x and width keep 3 and 7.
    pWidget->refitToRect(QRectF(0, 0, 100, 50), QRectF(0, 30, 100, 50));
    QCOMPARE(pWidget->geometry(), QRectF(3, 30, 7, 50));
    // Here only the width differs, so x and width are taken from the new rectangle (0 and 120),
    // while y and height keep the 30 and 50 set before. The old rectangle passed is the same both
    // times, not the widget's current one.
    pWidget->refitToRect(QRectF(0, 0, 100, 50), QRectF(0, 0, 120, 50));
    QCOMPARE(pWidget->geometry(), QRectF(0, 30, 120, 50));
}

void TestWWidget::moveAndScale()
{
    PlainControl pc;
    WWidget *pWidget = readWidget(pc.control, QStringLiteral("slider"),
                                  {{QStringLiteral("x"), QStringLiteral("10")},
                                   {QStringLiteral("y"), QStringLiteral("20")},
                                   {QStringLiteral("width"), QStringLiteral("30")},
                                   {QStringLiteral("height"), QStringLiteral("40")}});
    // moveBy adds the offset: (10 - 5, 20 + 5) = (5, 25), with the size unchanged.
    pWidget->moveBy(QPointF(-5, 5));
    QCOMPARE(pWidget->geometry(), QRectF(5, 25, 30, 40));
    // With true every value is multiplied: (5, 25, 30, 40) * 2 = (10, 50, 60, 80).
    pWidget->scaleGeometry(2.0, true);
    QCOMPARE(pWidget->geometry(), QRectF(10, 50, 60, 80));
    pWidget->scaleGeometry(0.5, false); // x and width divided by the factor
    // So 10 / 0.5 = 20 and 60 / 0.5 = 120, while y and height are multiplied: 50 * 0.5 = 25 and 80
    // * 0.5 = 40.
    QCOMPARE(pWidget->geometry(), QRectF(20, 25, 120, 40));
    // Zero, negative and non-finite factors are refused, each leaving the geometry as it was.
    for (qreal factor : {0.0, -1.0, qQNaN(), qInf()}) {
        pWidget->scaleGeometry(factor, false);
        QCOMPARE(pWidget->geometry(), QRectF(20, 25, 120, 40));
    }
    // Without a control nothing scales.
    pWidget->setControl(nullptr);
    pWidget->scaleGeometry(2.0, true);
    QCOMPARE(pWidget->geometry(), QRectF(20, 25, 120, 40));
}

void TestWWidget::sliderLabelIsMarked()
{
    PlainControl pc;
    // Any element that reaches the fraction reader marks it, not only fractions.
    WWidget *pLabel = readWidget(pc.control, QStringLiteral("label"), {{QStringLiteral("x"), QStringLiteral("1")}});
    // Only x was read, and the property is not set at all, which isValid tells apart from false.
    QVERIFY(!pLabel->widget()->property("sliderLabel").isValid());
    pLabel->processElement(QStringLiteral("title"), QStringLiteral("Level"));
    // A title handled after the label exists sets sliderLabel to true on its item.
    QVERIFY(pLabel->widget()->property("sliderLabel").toBool());
    // The mark depends on the control's type: once it is a Button, a label read with a title gets
    // no sliderLabel property.
    pc.control->setType(QStringLiteral("Button"));
    WWidget *pOther = readWidget(pc.control, QStringLiteral("label"), {{QStringLiteral("title"), QStringLiteral("1")}});
    QVERIFY(!pOther->widget()->property("sliderLabel").isValid());
}

void TestWWidget::geometryThroughTheControl()
{
    PlainControl pc;
    // The model's view scale of 2 divides the size stored in the settings below; the control
    // reaches the model through its context object.
    MModel model;
    model.setViewScale(2.0f);
    pc.control->setContextObject(&model);
    WWidget *pFrame = readWidget(pc.control, QStringLiteral("frame"),
                                 {{QStringLiteral("x"), QStringLiteral("10")},
                                  {QStringLiteral("y"), QStringLiteral("10")},
                                  {QStringLiteral("width"), QStringLiteral("100")},
                                  {QStringLiteral("height"), QStringLiteral("40")}});
    WWidget *pLabel = readWidget(pc.control, QStringLiteral("label"),
                                 {{QStringLiteral("x"), QStringLiteral("10")},
                                  {QStringLiteral("y"), QStringLiteral("10")},
                                  {QStringLiteral("width"), QStringLiteral("100")},
                                  {QStringLiteral("height"), QStringLiteral("20")},
                                  {QStringLiteral("heightfract"), QStringLiteral("0.5")}});
    // Setting the frame's x moves the control's bounds, and the label follows, its height still
    // half the control's 40.
    pFrame->setPropertyValue(WidgetPropertyId::XPos, 50);
    QCOMPARE(pc.control->bounds(), QRectF(50, 10, 100, 40));
    QCOMPARE(pLabel->geometry(), QRectF(50, 10, 100, 20));
    // A position given as text is taken as a number, and the label's y moves the whole control.
    pLabel->setPropertyValue(WidgetPropertyId::YPos, QStringLiteral("30"));
    QCOMPARE(pc.control->bounds(), QRectF(50, 30, 100, 40));
    // A height set on the label becomes the control's height, and the label keeps its half: 0.5 *
    // 80 = 40.
    pLabel->setPropertyValue(WidgetPropertyId::Height, 80.0);
    QCOMPARE(pc.control->bounds(), QRectF(50, 30, 100, 80));
    QCOMPARE(pLabel->geometry().height(), 40.0);
    // Resizing stores the new size of the control's type at scale 1.
    const QSettings settings(QStringLiteral("Harlo"), QStringLiteral("Velmora Viviza builder 3.0"));
    // Bounds of 100 by 80 at view scale 2 are stored as 100 / 2 by 80 / 2, hence 50x40, under the
    // control's type.
    QCOMPARE(settings.value(QStringLiteral("Layout/Slider")).toString(), QStringLiteral("50x40"));
    pFrame->setPropertyValue(WidgetPropertyId::Width, 2.0); // raised to the minimum
    QCOMPARE(pc.control->bounds().width(), 15.0);
    // A NaN width is ignored, and the width raised to 15 stays.
    pFrame->setPropertyValue(WidgetPropertyId::Width, qQNaN());
    QCOMPARE(pc.control->bounds().width(), 15.0);
    // Read back through the frame, x and height are the control's 50 and 80.
    QCOMPARE(pFrame->propertyValue(WidgetPropertyId::XPos).toInt(), 50);
    QCOMPARE(pFrame->propertyValue(WidgetPropertyId::Height).toInt(), 80);
}

// ---------------------------------------------------------------- output guard, links, titles

void TestWWidget::outputGuard_data()
{
    QTest::addColumn<bool>("transform");
    QTest::addColumn<bool>("protocol");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("updating");
    QTest::addColumn<bool>("allowed");

    // Output is allowed only when a transform and a protocol are set, output is enabled and the
    // widget is not updating; each later row breaks exactly one of these.
    QTest::newRow("all set") << true << true << true << false << true;
    QTest::newRow("no transform") << false << true << true << false << false;
    QTest::newRow("no protocol") << true << false << true << false << false;
    QTest::newRow("output disabled") << true << true << false << false << false;
    QTest::newRow("writing a device value") << true << true << true << true << false;
}

void TestWWidget::outputGuard()
{
    QFETCH(bool, transform);
    QFETCH(bool, protocol);
    QFETCH(bool, enabled);
    QFETCH(bool, updating);
    QFETCH(bool, allowed);
    TTransform valueTransform;
    RecordingProtocol recording;
    WWidget widget;
    // A new widget starts with output enabled and not updating, so only the fetched values decide
    // the result.
    QVERIFY(widget.isOutputEnabled());
    QVERIFY(!widget.isUpdating());
    // The transform and the protocol are declared before the widget, so they outlive it.
    widget.setTransform(transform ? &valueTransform : nullptr);
    widget.setProtocol(protocol ? &recording : nullptr);
    widget.setOutputEnabled(enabled);
    widget.setUpdating(updating);
    QCOMPARE(widget.isOutputAllowed(), allowed);
}

void TestWWidget::neverLinkedToItself()
{
    WWidget first;
    WWidget second;
    // A link to itself is refused, and the link stays null.
    first.setLinkedWidget(&first);
    QVERIFY(!first.linkedWidget());
    first.setLinkedWidget(&second);
    QCOMPARE(first.linkedWidget(), &second);
    {
        WWidget gone;
        // gone is destroyed at the end of the block; the link must then read null, not point at
        // the freed widget.
        first.setLinkedWidget(&gone);
    }
    QVERIFY(!first.linkedWidget());
}

void TestWWidget::title_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("expected");

    // Each row pairs a node label with a control name. In the first three rows a suffix is
    // appended; when either the name or the label does not fit, as in the last two rows, the title
    // is the node label alone.
    QTest::newRow("low") << "DizoZU 1" << "Level 1" << "DizoZU 1:Low";
    QTest::newRow("mid") << "DizoZU 1" << "Bypass 2" << "DizoZU 1:Mid";
    QTest::newRow("high") << "Zaro_RA 3" << "Level 3" << "Zaro_RA 3:High";
    QTest::newRow("other name") << "DizoZU 1" << "Gain" << "DizoZU 1";
    QTest::newRow("other label") << "Mixer 1" << "Level 1" << "Mixer 1";
}

void TestWWidget::title()
{
    QFETCH(QString, label);
    QFETCH(QString, control);
    QFETCH(QString, expected);
    FakeProcessor processor;
    // The node is made on the heap and handed to the processor; the processor is declared first,
    // so it is destroyed after the widget.
    auto *pNode = new FakeNode(QStringLiteral("Blocks"), label);
    processor.addNode(pNode);
    CControl element;
    element.setName(control);
    WWidget widget;
    // With no node and no control, the title is empty.
    QCOMPARE(widget.title(), QString());
    widget.setNode(pNode);
    widget.setControl(&element);
    QCOMPARE(widget.title(), expected);
    // With false the tooltip here is empty; propertyValues shows that with true it is the node
    // label.
    QCOMPARE(widget.getToolTip(false), QString());
}

void TestWWidget::propertyValues()
{
    PlainControl pc;
    WWidget *pWidget = readWidget(pc.control, QStringLiteral("slider"),
                                  {{QStringLiteral("x"), QStringLiteral("10.9")},
                                   {QStringLiteral("width"), QStringLiteral("20")},
                                   {QStringLiteral("height"), QStringLiteral("20")},
                                   {QStringLiteral("title"), QStringLiteral("Level")}});
    // x was read as 10.9 and comes back as the integer 10, cut rather than rounded to 11.
    QCOMPARE(pWidget->propertyValue(WidgetPropertyId::XPos), QVariant(10));
    QCOMPARE(pWidget->propertyValue(WidgetPropertyId::Text), QVariant(QStringLiteral("Level")));
    // An id that no kind answers reads as an empty text.
    QCOMPARE(pWidget->propertyValue(WidgetPropertyId::MeterRate), QVariant(QString()));
    // A raw id of 0x1234 reads the same way.
    QCOMPARE(pWidget->propertyValue(0x1234), QVariant(QString()));
    // FieldColor differs: it yields an invalid QVariant, not an empty text.
    QVERIFY(!pWidget->propertyValue(WidgetPropertyId::FieldColor).isValid());
    pWidget->setPropertyValue(WidgetPropertyId::Text, QStringLiteral("Volume"));
    QCOMPARE(pWidget->text(), QStringLiteral("Volume"));
    pWidget->setPropertyValue(WidgetPropertyId::HasBorder, true);
    QCOMPARE(pWidget->propertyValue(WidgetPropertyId::HasBorder), QVariant(true));
    // The colour is read with alpha first, as #AARRGGBB, and given back in lower case.
    pWidget->setColorProperty("textColor", QStringLiteral("#80FF0000"));
    QCOMPARE(pWidget->colorPropertyName("textColor"), QStringLiteral("#80ff0000"));
    // A plain path becomes a file URL, and a text that already is one comes back unchanged.
    QCOMPARE(WWidget::localFileUrl(QStringLiteral("/tmp/a.png")), QStringLiteral("file:///tmp/a.png"));
    QCOMPARE(WWidget::localFileUrl(QStringLiteral("file:///tmp/a.png")), QStringLiteral("file:///tmp/a.png"));
    FakeProcessor processor;
    auto *pNode = new FakeNode(QStringLiteral("Blocks"), QStringLiteral("Mixer"));
    processor.addNode(pNode);
    pWidget->setNode(pNode);
    // With true the tooltip shows the node label.
    QCOMPARE(pWidget->getToolTip(true), QStringLiteral("Mixer"));
}

// A poll reply that shows what is shown already writes nothing to QML: a
// write notifies the item's bindings and draws a frame, for every control
// at every poll.
void TestWWidget::repeatedReplyChangesNoProperty_data()
{
    using Settings = WidgetFixture::Settings;
    QTest::addColumn<QString>("type");
    QTest::addColumn<Settings>("widget");
    QTest::addColumn<Settings>("binding");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("reply");
    // Every row places the widget the same way; rows differ in widget type, binding, bound element
    // and reply.
    const Settings rect{{"x", "10"}, {"y", "20"}, {"width", "40"}, {"height", "200"}};
    // One range binding built from -60, 12 and 0.5 serves every numeric row.
    const Settings range = BoundWidgetFixture::range(QStringLiteral("-60"), QStringLiteral("12"), QStringLiteral("0.5"));
    QTest::newRow("fader") << "slider" << rect << range << "range" << "3.5";
    // -99 lies below -60, so this row repeats a reply the widget has to clamp.
    QTest::newRow("fader, clamped") << "slider" << rect << range << "range" << "-99";
    QTest::newRow("value text") << "textedit" << rect << range << "range" << "-12.0";
    Settings button = rect;
    // The button toggles and is bound to a list of two letters, and the reply picks one of them.
    button.append({QStringLiteral("action"), QStringLiteral("toggle")});
    QTest::newRow("button") << "button" << button << BoundWidgetFixture::letters(QStringLiteral("F,O")) << "list"
                            << "O";
    QTest::newRow("level buttons") << "levelbutton" << rect << range << "range" << "2";
}

void TestWWidget::repeatedReplyChangesNoProperty()
{
    QFETCH(QString, type);
    QFETCH(WidgetFixture::Settings, widget);
    QFETCH(WidgetFixture::Settings, binding);
    QFETCH(QString, element);
    QFETCH(QString, reply);
    BoundWidgetFixture f(type, widget, binding, element);
    QVERIFY(f.widget && f.widget->widget());
    // The first reply sets what is shown and may write to QML; processEvents lets any queued
    // writes land before the watch starts.
    f.reply(reply);
    QCoreApplication::processEvents();

    // The watch is made only now, so it counts changes from the repeated replies alone.
    const PropertyWatch watch(f.widget->widget());
    for (int i = 0; i < 3; ++i)
        f.reply(reply);
    QCoreApplication::processEvents();
    // Three more identical replies must leave every notifying property silent.
    QCOMPARE(watch.changed(), QStringList());
}

// ---------------------------------------------------------------- selection overlay

void TestWWidget::selectionOverlay()
{
    QmlControl qc;
    WWidget *pFrame = readWidget(qc.control, QStringLiteral("frame"), {{QStringLiteral("width"), QStringLiteral("80")}});
    QVERIFY(pFrame);
    // Selecting the control gives the frame widget an overlay made from QML.
    qc.control->setSelected(true);
    QPointer<QObject> pOverlay = pFrame->selection();
    QVERIFY(pOverlay);
    auto *pOverlayItem = qobject_cast<QQuickItem *>(pOverlay.data());
    QVERIFY(pOverlayItem);
    // The overlay is a child item of the widget's item, and its width follows the widget's 80.
    QCOMPARE(pOverlayItem->parentItem(), pFrame->widget());
    QCOMPARE(pOverlayItem->width(), 80.0); // anchored to the widget's item
    // A control not held by a drop site gets an overlay that allows editing;
    // overlayOfAHeldControlCannotEdit covers the held case.
    QVERIFY(pOverlay->property("enableedit").toBool());

    // Selecting shows the drag frame on the overlay, not on the item.
    qc.control->setMode(CControl::ModeSelected);
    QVERIFY(pOverlay->property("vis").toBool());
    // vis lives on the overlay only; the widget's item has no such property at all.
    QVERIFY(!pFrame->widget()->property("vis").isValid());
    qc.control->setMode(CControl::ModeNormal);
    QVERIFY(!pOverlay->property("vis").toBool());

    // A click on the overlay reaches the widget; without a select tool nothing happens.
    QMetaObject::invokeMethod(pOverlay, "select", Q_ARG(int, 0));

    qc.control->setSelected(false);
    // Deselecting drops the widget's pointer at once, while the overlay object is only scheduled
    // for deletion; the QPointer clears once the deferred deletes run.
    QVERIFY(!pFrame->selection());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!pOverlay);
    // The canvas fixture collects QML warnings; any warning fails the test and is printed one per
    // line.
    QVERIFY2(qc.fx.warnings().isEmpty(), qPrintable(qc.fx.warnings().join(QLatin1Char('\n'))));
}

void TestWWidget::noOverlayWhereSelectionIsOff()
{
    QmlControl qc;
    // bounds and frame are read with the same width, so only their type decides that bounds gets
    // no overlay.
    WWidget *pBounds = readWidget(qc.control, QStringLiteral("bounds"), {{QStringLiteral("width"), QStringLiteral("80")}});
    WWidget *pFrame = readWidget(qc.control, QStringLiteral("frame"), {{QStringLiteral("width"), QStringLiteral("80")}});
    qc.control->setSelected(true);
    QVERIFY(!pBounds->selection());
    QVERIFY(pFrame->selection());
    qc.control->setSelected(false);

    // A control that may not be edited shows no overlay.
    qc.control->setAttribute(QStringLiteral("list"), QStringLiteral("enableEdit"), QStringLiteral("0"));
    qc.control->setSelected(true);
    QVERIFY(!pFrame->selection());

    // Without a model there is nothing to create the overlay with.
    qc.control->setAttribute(QStringLiteral("list"), QStringLiteral("enableEdit"), QStringLiteral("1"));
    qc.control->setContextObject(nullptr);
    qc.control->setSelected(true);
    QVERIFY(!pFrame->selection());
}

void TestWWidget::overlayOfAHeldControlCannotEdit()
{
    QmlControl qc;
    CControl site;
    WWidget *pFrame = readWidget(qc.control, QStringLiteral("frame"), {{QStringLiteral("width"), QStringLiteral("80")}});
    qc.control->setDropSite(&site);
    // A control held by a drop site still gets an overlay, but one that does not allow editing.
    pFrame->setSelected(true);
    QVERIFY(pFrame->selection());
    QVERIFY(!pFrame->selection()->property("enableedit").toBool());
    pFrame->setSelected(false);
}

namespace {

// The items under an item, however deep.
QList<QQuickItem *> overlayTreeItems(QQuickItem *pItem)
{
    // Walks breadth-first: the list grows while it is walked by index, and the bound is read on
    // each pass, so appended children are visited in turn. The start item itself is left out, and
    // indexing avoids iterators, which append could invalidate.
    QList<QQuickItem *> items = pItem->childItems();
    for (qsizetype i = 0; i < items.size(); ++i)
        items.append(items.at(i)->childItems());
    return items;
}

// What the selection overlays over a widget draw: the items under them the
// user sees (visible with all their parents) that paint something, with
// their places in their overlay's coordinates and their colours.
struct OverlayShows
{
    // outlines holds clear-filled items with a visible border; handles and handleColours grow
    // together in matching order; items holds every counted item, for identity checks across
    // shows.
    QList<QRectF> outlines;
    QList<QRectF> handles;
    QList<QColor> handleColours;
    QList<QQuickItem *> items;
};

OverlayShows overlayShows(const WWidget *pWidget)
{
    OverlayShows shows;
    // Only direct children of the widget's item that are WSelectionOverlay objects are searched,
    // so other children, such as the text in handlesKeepOffATextMadeLater, are never counted.
    for (QQuickItem *pChild : qobject_cast<QQuickItem *>(pWidget->widget())->childItems()) {
        auto *pOverlay = qobject_cast<WSelectionOverlay *>(pChild);
        if (!pOverlay)
            continue;
        for (QQuickItem *pItem : overlayTreeItems(pOverlay)) {
            if (!pItem->isVisible())
                continue;
            const QVariant fill = pItem->property("color");
            // Items without a color property paint nothing counted here and are skipped.
            if (!fill.isValid())
                continue;
            // Places are mapped into the overlay's own coordinates so tests can compare them with
            // rightHandle, bottomHandle and boundingRect.
            const QRectF place = pItem->mapRectToItem(pOverlay, pItem->boundingRect());
            const auto *pBorder = pItem->property("border").value<QObject *>();
            // Any fill with alpha counts as a handle, border or not; a clear fill counts only as
            // an outline, and only if its border has width and a colour with alpha.
            if (fill.value<QColor>().alpha() > 0) {
                shows.handles.append(place);
                shows.handleColours.append(fill.value<QColor>());
                shows.items.append(pItem);
            } else if (pBorder && pBorder->property("width").toReal() > 0
                       && pBorder->property("color").value<QColor>().alpha() > 0) {
                shows.outlines.append(place);
                shows.items.append(pItem);
            }
        }
    }
    return shows;
}

} // namespace

void TestWWidget::overlayMakesItsFrameOnceShown_data()
{
    // held sets a drop site on the control, which takes the handles away.
    QTest::addColumn<bool>("held");
    QTest::newRow("a control that may be edited") << false;
    QTest::newRow("a control held by a drop site") << true;
}

// Every control of a panel in edit mode has an overlay for each widget, most
// never shown: the frame and handles are made when one first shows, and kept.
// The frame outlines the widget; the handles stand across the middle of its
// right and bottom edges, except on a held control, which cannot be resized.
void TestWWidget::overlayMakesItsFrameOnceShown()
{
    QFETCH(bool, held);
    QmlControl qc;
    CControl site;
    WWidget *pFrame = readWidget(qc.control, QStringLiteral("frame"), {{QStringLiteral("width"), QStringLiteral("80")}});
    WWidget *pText = readWidget(qc.control, QStringLiteral("textedit"), {{QStringLiteral("width"), QStringLiteral("60")}});
    QVERIFY(pFrame && pText);
    if (held)
        qc.control->setDropSite(&site);
    qc.control->setVisible(true); // as on the shown panel
    qc.control->setSelected(true);
    auto *pOverlay = qobject_cast<WSelectionOverlay *>(pFrame->selection());
    QVERIFY(pOverlay);
    // The text edit gets no overlay, while the frame does.
    QVERIFY(!pText->selection()); // a press catcher
    // The overlay exists but has no child items until its frame is first shown.
    QVERIFY(overlayTreeItems(pOverlay).isEmpty()); // nothing made yet

    qc.control->setMode(CControl::ModeSelected);
    const OverlayShows shown = overlayShows(pFrame);
    // Exactly one outline, covering the whole overlay.
    QCOMPARE(shown.outlines, QList<QRectF>({pOverlay->boundingRect()}));
    const QList<QRectF> handles = {pOverlay->rightHandle(), pOverlay->bottomHandle()};
    // A held control shows no handles; a free one shows the right handle, then the bottom one.
    QCOMPARE(shown.handles, held ? QList<QRectF>() : handles);
    // For the 80-wide frame, the right handle centres on the right edge's midpoint (80, height /
    // 2) and the bottom handle on the bottom edge's midpoint (80 / 2 = 40, height).
    QCOMPARE(pOverlay->rightHandle().center(), QPointF(80, pOverlay->height() / 2));
    QCOMPARE(pOverlay->bottomHandle().center(), QPointF(40, pOverlay->height()));
    QVERIFY(pOverlay->rightHandle().width() > 0);
    // In the accent, yet never opaque: the software renderer would cut each
    // opaque handle out of what it repaints, which made large pastes slow.
    const auto accent = qc.fx.intrf()->property("accentColor").value<QColor>();
    // Every handle matches the interface's accent in red, green and blue, with alpha below 255.
    for (const QColor &colour : shown.handleColours) {
        QCOMPARE(colour.rgb(), accent.rgb());
        QVERIFY2(colour.alpha() < 255, qPrintable(colour.name(QColor::HexArgb)));
    }
    // The text edit has no overlay, so nothing is counted under its item.
    QVERIFY(overlayShows(pText).items.isEmpty());

    // QPointers to the shown items reveal whether leaving and re-entering the mode deletes them.
    QList<QPointer<QQuickItem>> made;
    for (QQuickItem *pItem : shown.items)
        made.append(pItem);
    qc.control->setMode(CControl::ModeNormal);
    // In normal mode the frame and handles are hidden, so nothing visible is counted.
    QVERIFY(overlayShows(pFrame).items.isEmpty());
    qc.control->setMode(CControl::ModeSelected);
    // Deferred deletes are flushed before comparing, so an item scheduled with deleteLater would
    // show as gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The same items, not new ones, show again.
    QCOMPARE(overlayShows(pFrame).items, shown.items);
    for (const QPointer<QQuickItem> &pItem : std::as_const(made))
        QVERIFY(pItem);
    QVERIFY2(qc.fx.warnings().isEmpty(), qPrintable(qc.fx.warnings().join(QLatin1Char('\n'))));
}

// A frame a deselection hid waits for the next selection under its overlay
// and goes with it: the next selection shows a frame of its own.
void TestWWidget::spareFrameGoesWithItsOverlay()
{
    QmlControl qc;
    WWidget *pFrame = readWidget(qc.control, QStringLiteral("frame"), {{QStringLiteral("width"), QStringLiteral("80")}});
    QVERIFY(pFrame);
    qc.control->setVisible(true);
    qc.control->setSelected(true);
    qc.control->setMode(CControl::ModeSelected);
    const QList<QQuickItem *> first = overlayShows(pFrame).items;
    // One outline and two handles make 3 items.
    QCOMPARE(first.size(), 3);
    QList<QPointer<QQuickItem>> firstItems;
    for (QQuickItem *pItem : first)
        firstItems.append(pItem);
    qc.control->setMode(CControl::ModeNormal);
    qc.control->setSelected(false);
    // Deselection takes the overlay away, and its hidden frame and handles go with it; after the
    // flush every QPointer is null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QQuickItem> &pItem : std::as_const(firstItems))
        QVERIFY(!pItem);

    // Selecting again makes a new overlay, which shows a frame and handles of its own.
    qc.control->setSelected(true);
    qc.control->setMode(CControl::ModeSelected);
    const auto *pOverlay = qobject_cast<const WSelectionOverlay *>(pFrame->selection());
    QVERIFY(pOverlay);
    const OverlayShows shown = overlayShows(pFrame);
    QCOMPARE(shown.outlines, QList<QRectF>({pOverlay->boundingRect()}));
    QCOMPARE(shown.handles, QList<QRectF>({pOverlay->rightHandle(), pOverlay->bottomHandle()}));
    QVERIFY2(qc.fx.warnings().isEmpty(), qPrintable(qc.fx.warnings().join(QLatin1Char('\n'))));
}

void TestWWidget::handlesKeepOffATextMadeLater_data()
{
    QTest::addColumn<bool>("later"); // made once the frame shows (as a loader's), else before
    QTest::newRow("drawn") << false;
    QTest::newRow("drawn, made later") << true;
}

// A text of the widget's that runs past its right edge at the middle: the
// handle keeps off it there too, whenever the text was made.
void TestWWidget::handlesKeepOffATextMadeLater()
{
    QFETCH(bool, later);
    QmlControl qc;
    WWidget *pFrame = readWidget(qc.control, QStringLiteral("frame"),
                                 {{QStringLiteral("width"), QStringLiteral("80")},
                                  {QStringLiteral("height"), QStringLiteral("40")}});
    QVERIFY(pFrame);
    // Its line as high as the widget, from its middle to past its right edge.
    QQmlComponent component(qc.fx.engine());
    // A 36-pixel text in a 40-high item, starting at x 40 in the 80-wide frame; a check below
    // confirms its drawn rect reaches past x 100.
    component.setData(QStringLiteral("import QtQuick\nText { x: 40; width: 30; height: 40; font.pixelSize: 36; "
                                     "verticalAlignment: Text.AlignVCenter; text: \"Mics\" }")
                          .toUtf8(),
                      QUrl());
    // The unique_ptr owns the text; declared after qc, it is destroyed before the fixture.
    std::unique_ptr<QObject> pObject(component.create(qc.fx.context()));
    auto *pText = qobject_cast<QQuickItem *>(pObject.get());
    QVERIFY2(pText, qPrintable(component.errorString()));
    // In the drawn row, the text is a child of the widget's item before the overlay is shown.
    if (!later)
        pText->setParentItem(qobject_cast<QQuickItem *>(pFrame->widget()));
    qc.control->setVisible(true);
    qc.control->setSelected(true);
    qc.control->setMode(CControl::ModeSelected);
    auto *pOverlay = qobject_cast<WSelectionOverlay *>(pFrame->selection());
    QVERIFY(pOverlay);
    // across is the right handle's own rect moved so its centre lands at (80, 20), the middle of
    // the right edge of the 80 by 40 frame: topLeft + ((80, 20) - centre).
    const QRectF across(QPointF(80, 20) - pOverlay->rightHandle().center() + pOverlay->rightHandle().topLeft(),
                        pOverlay->rightHandle().size());
    QVERIFY(across.width() > 0);
    // In the later row, the text is parented only after the frame and handles exist.
    if (later)
        pText->setParentItem(qobject_cast<QQuickItem *>(pFrame->widget()));
    const QRectF text = pOverlay->mapRectFromItem(pText, pText->boundingRect());
    // The text must really cross where the handle would stand by default, or the final check would
    // prove nothing.
    QVERIFY2(text.right() > 100 && text.intersects(across), qPrintable(TestSupport::rectText(text)));
    // Running posted events lets any deferred update of the handle happen before the check.
    QCoreApplication::sendPostedEvents();
    // The right handle must now stand clear of the text's rect.
    QVERIFY2(!pOverlay->rightHandle().intersects(text),
             qPrintable(TestSupport::rectText(pOverlay->rightHandle()) + QLatin1Char(' ') + TestSupport::rectText(text)));
}

VVB_TEST_MAIN(TestWWidget)
#include "tst_wwidget.moc"
