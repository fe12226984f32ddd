/*
 * Exercises the widget factory, which turns a type name into a QML-backed widget on a canvas,
 * together with the singleton delegate and the frame and bounds widgets the factory makes. Most
 * tests build a QmlCanvasFixture whose factory creates items on the fixture's canvas. They then
 * check the new item's parentage, its class, its saved XML or its drawn border. The factory needs
 * both a context and a parent item before it creates anything, and each loaded QML file is tied to
 * the engine it was loaded in. The frame tests feed settings through processElement and read back
 * the saved XML or the properties of the item's border object.
 */
#include "dialogs/DPropDialog.h"
#include "model/CControl.h"
#include "support/QmlCanvasFixture.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "widgets/WDelegate.h"
#include "widgets/WFrame.h"
#include "widgets/WWidget.h"
#include "widgets/WWidgetFactory.h"
#include "xml/XmlWriter.h"

#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <memory>

namespace {

// The colour of the drawn border of a frame's item.
QColor borderColor(QObject *pItem)
{
    // The border is read as an object-valued property of the item, and an item without one gives
    // an invalid QColor.
    auto *pBorder = pItem->property("border").value<QObject *>();
    return pBorder ? pBorder->property("color").value<QColor>() : QColor();
}

// Returns -1 when the item has no border object, a value no real width takes, so a missing border
// fails a width comparison instead of passing as zero.
qreal borderWidth(QObject *pItem)
{
    auto *pBorder = pItem->property("border").value<QObject *>();
    return pBorder ? pBorder->property("width").toReal() : -1.0;
}

} // namespace

// Qt Test case: each private slot runs as one test, and a slot with the _data suffix supplies the
// rows for the slot of the same name.
class TestWWidgetFactory : public QObject
{
    Q_OBJECT

private slots:
    // factory and delegate
    void everyTypeOfTheTableIsCreated_data();
    void everyTypeOfTheTableIsCreated();
    void typeNamesCompareExactly();
    void nothingBeforeTheCanvasIsSetUp();
    void registeringTwiceIsHarmless();
    void widgetsFollowTheCanvasToAnotherEngine();
    void canvasesOfOneEngineKeepTheirInterfaces();
    void delegateHandsOutConsecutiveIds();
    void delegateIsMadeAgainAfterDeletion();

    // frame and bounds
    void frameSavesItsLook();
    void frameReadsTemplateSettings();
    void frameWithoutBorder();
    void frameIgnoresFractionsAndId();
    void boundsSavesAbsentValues();
    void framePropertyPage();
};

// ---------------------------------------------------------------- factory and delegate

void TestWWidgetFactory::everyTypeOfTheTableIsCreated_data()
{
    // There is one row for each name the factory reports, so a type added to the factory is tested
    // here without further change. The two contains checks stop an empty list from passing as zero
    // rows.
    QTest::addColumn<QString>("type");
    const QStringList types = WWidgetFactory::typeNames();
    QVERIFY(types.contains(QStringLiteral("frame")));
    QVERIFY(types.contains(QStringLiteral("bounds")));
    for (const QString &type : types)
        QTest::newRow(qPrintable(type)) << type;
}

// For each type, the QML file must exist as a resource and the widget must be created without
// warnings and named "widget". Its item must hang under the canvas both as a visual child and as a
// QObject child, and the WWidget itself must be owned by that item.
void TestWWidgetFactory::everyTypeOfTheTableIsCreated()
{
    QFETCH(QString, type);
    QmlCanvasFixture fx;
    const QUrl file = WWidgetFactory::qmlFile(type);
    // The URL path gets a leading colon to form a resource path for QFile:
    // /qmlcontrol/QmlFrame.qml is checked as :/qmlcontrol/QmlFrame.qml.
    QVERIFY(QFile::exists(QLatin1Char(':') + file.path()));
    WWidget *pWidget = fx.factory()->createWidget(type);
    QVERIFY2(pWidget, qPrintable(fx.warnings().join(QLatin1Char('\n'))));
    QCOMPARE(pWidget->objectName(), QStringLiteral("widget"));
    auto *pItem = qobject_cast<QQuickItem *>(pWidget->widget());
    QVERIFY(pItem);
    QCOMPARE(pItem->parentItem(), fx.canvas());
    QCOMPARE(pItem->parent(), fx.canvas());
    // The ownership chain runs canvas, then item, then WWidget, so deleting the item also takes
    // the wrapper with it.
    QCOMPARE(pWidget->parent(), pItem);
    // The class comes from the QML file: "frame" and "bounds" share WFrame.
    static const QHash<QString, QString> Classes = {
        {QStringLiteral("bounds"), QStringLiteral("WFrame")},       {QStringLiteral("frame"), QStringLiteral("WFrame")},
        {QStringLiteral("label"), QStringLiteral("WLabel")},        {QStringLiteral("panellink"), QStringLiteral("WPanelLink")},
        {QStringLiteral("slider"), QStringLiteral("WSlider")},      {QStringLiteral("textedit"), QStringLiteral("WTextEdit")},
        {QStringLiteral("dropsite"), QStringLiteral("WDropSite")},
        {QStringLiteral("region"), QStringLiteral("WRegion")},
        {QStringLiteral("roomselector"), QStringLiteral("WRoomSelection")},
        {QStringLiteral("activeroomcombo"), QStringLiteral("WActiveCombo")},
        {QStringLiteral("comboselector"), QStringLiteral("WComboSelection")},
        {QStringLiteral("button"), QStringLiteral("WButton")},
        {QStringLiteral("cmdbutton"), QStringLiteral("WCmdButton")},
        {QStringLiteral("textlink"), QStringLiteral("WTextLink")},
        {QStringLiteral("levelbutton"), QStringLiteral("WLevelButtons")},
        {QStringLiteral("dialer"), QStringLiteral("WDialer")},
        {QStringLiteral("droplist"), QStringLiteral("WDropList")},
        {QStringLiteral("image"), QStringLiteral("WImage")},
        {QStringLiteral("meter"), QStringLiteral("WMeter")},
        {QStringLiteral("meterimage"), QStringLiteral("WMeterImage")}};
    // A type missing from the table fails here, with its name in the message, rather than being
    // compared against an empty class name.
    QVERIFY2(Classes.contains(type), qPrintable(type));
    QCOMPARE(QString::fromLatin1(pWidget->metaObject()->className()), Classes.value(type));
    QVERIFY2(fx.warnings().isEmpty(), qPrintable(fx.warnings().join(QLatin1Char('\n'))));
}

// Lookup is exact: a different case, a trailing space, an empty name and an unknown name each give
// no widget. The final check shows that failed attempts leave nothing on the canvas.
void TestWWidgetFactory::typeNamesCompareExactly()
{
    QmlCanvasFixture fx;
    QVERIFY(!fx.factory()->createWidget(QStringLiteral("Frame")));
    QVERIFY(!fx.factory()->createWidget(QStringLiteral("frame ")));
    QVERIFY(!fx.factory()->createWidget(QString()));
    QVERIFY(!fx.factory()->createWidget(QStringLiteral("hologram")));
    QVERIFY(WWidgetFactory::qmlFile(QStringLiteral("Frame")).isEmpty());
    QCOMPARE(fx.canvas()->childItems().size(), 0);
}

// This test uses a factory of its own, not the fixture's, to show that both setContext and
// setParentItem are needed before creation. Each refused attempt logs one debug line naming the
// QML file.
void TestWWidgetFactory::nothingBeforeTheCanvasIsSetUp()
{
    QmlCanvasFixture fx;
    WWidgetFactory factory;
    // The expected debug line is declared before the call so that it is swallowed, and the test
    // fails if it is never printed.
    QTest::ignoreMessage(QtDebugMsg, "Context and parent not ready for creation of quick item at path: "
                                     "qrc:/qmlcontrol/QmlFrame.qml");
    QVERIFY(!factory.createWidget(QStringLiteral("frame")));
    factory.setContext(fx.context());
    QTest::ignoreMessage(QtDebugMsg, "Context and parent not ready for creation of quick item at path: "
                                     "qrc:/qmlcontrol/QmlFrame.qml");
    QVERIFY(!factory.createWidget(QStringLiteral("frame")));
    QObject notAnItem;
    // A QObject that is not a QQuickItem is refused and leaves no parent item.
    factory.setParentItem(&notAnItem);
    QVERIFY(!factory.parentItem());
    factory.setParentItem(fx.canvas());
    QVERIFY(factory.createWidget(QStringLiteral("frame")));
    // A canvas that goes away leaves the factory without a parent item.
    auto *pCanvas = new QQuickItem;
    factory.setParentItem(pCanvas);
    delete pCanvas;
    QVERIFY(!factory.parentItem());
}

// The factory keeps each kind's loaded file, but only for the engine it was
// loaded in: a new canvas on another engine gets items of its own engine, and
// an engine that goes takes the files loaded in it along.
void TestWWidgetFactory::widgetsFollowTheCanvasToAnotherEngine()
{
    // With OwnEngine, each fixture gets a QML engine of its own, unlike default fixtures, which
    // share one engine.
    QmlCanvasFixture first(QmlCanvasFixture::Engine::OwnEngine);
    WWidgetFactory factory;
    factory.setContext(first.context());
    factory.setParentItem(first.canvas());
    // Two creations on the first engine, so a file already loaded there is used again at least
    // once.
    for (int i = 0; i < 2; ++i) {
        WWidget *pWidget = factory.createWidget(QStringLiteral("slider"));
        QVERIFY(pWidget);
        QCOMPARE(qmlEngine(pWidget->widget()), first.engine());
    }
    {
        QmlCanvasFixture second(QmlCanvasFixture::Engine::OwnEngine);
        factory.setContext(second.context());
        factory.setParentItem(second.canvas());
        WWidget *pWidget = factory.createWidget(QStringLiteral("slider"));
        QVERIFY(pWidget);
        QCOMPARE(qmlEngine(pWidget->widget()), second.engine());
        QCOMPARE(pWidget->widget()->parent(), second.canvas());
        QVERIFY(second.warnings().isEmpty());
    }
    factory.setContext(first.context());
    factory.setParentItem(first.canvas());
    WWidget *pWidget = factory.createWidget(QStringLiteral("slider"));
    QVERIFY(pWidget);
    QCOMPARE(qmlEngine(pWidget->widget()), first.engine());
    // The count is three: two sliders from the loop and one made after the second engine is gone.
    // The slider made on the second canvas is not among them.
    QCOMPARE(first.canvas()->childItems().size(), 3);
    QVERIFY(first.warnings().isEmpty());
}

// The canvases of a test share one engine, yet each publishes its own interface: what is made
// on one reads that canvas's, while another is there too and after it has gone.
void TestWWidgetFactory::canvasesOfOneEngineKeepTheirInterfaces()
{
    // Compiles an inline component in the fixture's engine, creates it in that fixture's context,
    // and returns whatever the name intrf resolves to there, or null if creation fails.
    const auto seen = [](QmlCanvasFixture &canvas) {
        QQmlComponent component(canvas.engine());
        component.setData("import QtQuick\nItem { property var seen: intrf }\n", QUrl());
        // The probe item is deleted on return. The pointer handed back is the object read from the
        // context, not the item.
        std::unique_ptr<QObject> pItem(component.create(canvas.context()));
        return pItem ? pItem->property("seen").value<QObject *>() : nullptr;
    };
    auto pFirst = std::make_unique<QmlCanvasFixture>();
    QmlCanvasFixture second;
    QCOMPARE(pFirst->engine(), second.engine());
    QVERIFY(pFirst->intrf() && second.intrf() && pFirst->intrf() != second.intrf());
    QCOMPARE(seen(*pFirst), pFirst->intrf());
    QCOMPARE(seen(second), second.intrf());
    // Destroying the first fixture must not take the second canvas's intrf with it, even though
    // both use one engine.
    pFirst.reset();
    QCOMPARE(seen(second), second.intrf());
    QVERIFY(second.warnings().isEmpty());
}

// Registering the QML types a second time must not stop later creation or cause warnings.
void TestWWidgetFactory::registeringTwiceIsHarmless()
{
    WWidgetFactory::registerQmlTypes();
    WWidgetFactory::registerQmlTypes();
    QmlCanvasFixture fx;
    QVERIFY(fx.factory()->createWidget(QStringLiteral("frame")));
    QVERIFY(fx.warnings().isEmpty());
}

void TestWWidgetFactory::delegateHandsOutConsecutiveIds()
{
    WDelegate *pDelegate = WDelegate::instance();
    QCOMPARE(WDelegate::instance(), pDelegate);
    // Ids come from one counter, and each nextId is one more than the last. Constructing a
    // CControl also draws from this counter, so after the two nextId calls, control a gets first +
    // 2 and b gets first + 3.
    const qint32 first = pDelegate->nextId();
    QCOMPARE(pDelegate->nextId(), first + 1);
    CControl a;
    CControl b;
    QCOMPARE(b.id(), a.id() + 1);
    QCOMPARE(a.id(), first + 2);
}

// After the singleton is deleted, instance() builds a fresh one with no source file, scale 1 and
// no factory.
void TestWWidgetFactory::delegateIsMadeAgainAfterDeletion()
{
    WDelegate *pDelegate = WDelegate::instance();
    pDelegate->setSourceFile(QStringLiteral("/tmp/x.cpf"));
    delete pDelegate;
    WDelegate *pNew = WDelegate::instance();
    QVERIFY(pNew);
    QCOMPARE(pNew->sourceFile(), QString());
    QCOMPARE(pNew->scale(), 1.0f);
    QVERIFY(!pNew->factory());
}

// ---------------------------------------------------------------- frame and bounds

void TestWWidgetFactory::frameSavesItsLook()
{
    // Colours given as #AARRGGBB are saved as lowercase ARGB hex, and x is written first. Settings
    // never set here are saved too: heightfract 1, shape box, shadow plain and hasBorder 1.
    QmlCanvasFixture fx;
    WWidget *pFrame = fx.factory()->createWidget(QStringLiteral("frame"));
    // The type name set here becomes the tag of the saved element.
    pFrame->setTypeName(QStringLiteral("frame"));
    QVERIFY(pFrame->processElement(QStringLiteral("fieldcolor"), QStringLiteral("#FF102030")));
    QVERIFY(pFrame->processElement(QStringLiteral("bordercolor"), QStringLiteral("#80405060")));
    QVERIFY(pFrame->processElement(QStringLiteral("borderwidth"), QStringLiteral("2.5")));
    QVERIFY(pFrame->processElement(QStringLiteral("x"), QStringLiteral("4")));
    const QString xml = QString::fromUtf8(TestSupport::saveWidget(pFrame));
    QVERIFY2(xml.startsWith(QStringLiteral("<frame>\n\t<x>4</x>\n")), qPrintable(xml));
    QVERIFY(xml.contains(QStringLiteral("\t<heightfract>1</heightfract>\n\t<shape>box</shape>\n\t<shadow>plain</shadow>\n"
                                        "\t<fieldcolor>#ff102030</fieldcolor>\n\t<bordercolor>#80405060</bordercolor>\n"
                                        "\t<borderwidth>2.5</borderwidth>\n\t<hasBorder>1</hasBorder>\n</frame>\n")));
    // The width set through processElement reaches the drawn border unchanged, at 2.5.
    QCOMPARE(borderWidth(pFrame->widget()), 2.5);
}

void TestWWidgetFactory::frameReadsTemplateSettings()
{
    // Shape and shadow are accepted, yet the frame still saves them as box and plain. title is not
    // a frame setting, and element names match case-sensitively, so Shape is refused.
    QmlCanvasFixture fx;
    WWidget *pFrame = fx.factory()->createWidget(QStringLiteral("frame"));
    pFrame->setTypeName(QStringLiteral("frame"));
    QVERIFY(pFrame->processElement(QStringLiteral("shape"), QStringLiteral("panel")));
    QVERIFY(pFrame->processElement(QStringLiteral("shadow"), QStringLiteral("raised")));
    QVERIFY(!pFrame->processElement(QStringLiteral("title"), QStringLiteral("Name")));
    QVERIFY(!pFrame->processElement(QStringLiteral("Shape"), QStringLiteral("panel")));
    const QString xml = QString::fromUtf8(TestSupport::saveWidget(pFrame));
    QVERIFY(xml.contains(QStringLiteral("<shape>box</shape>")));
    QVERIFY(xml.contains(QStringLiteral("<shadow>plain</shadow>")));
    // A thin border on a screen of pixel scale 1 is drawn one pixel wide.
    QCOMPARE(pFrame->widget()->property("borderWidth").toReal(), 0.5);
    QCOMPARE(borderWidth(pFrame->widget()), 1.0);
    QVERIFY(fx.warnings().isEmpty());
}

void TestWWidgetFactory::frameWithoutBorder()
{
    QmlCanvasFixture fx;
    WWidget *pFrame = fx.factory()->createWidget(QStringLiteral("frame"));
    // A new frame starts with a visible border.
    QVERIFY(borderColor(pFrame->widget()).alpha() > 0);
    // hasBorder 0 hides the border by giving its colour zero alpha. The value "yes" is accepted
    // but read as false, and only setPropertyValue with true shows the border again.
    QVERIFY(pFrame->processElement(QStringLiteral("hasBorder"), QStringLiteral("0")));
    QCOMPARE(borderColor(pFrame->widget()).alpha(), 0);
    QCOMPARE(pFrame->propertyValue(WidgetPropertyId::HasBorder), QVariant(false));
    QVERIFY(pFrame->processElement(QStringLiteral("hasBorder"), QStringLiteral("yes")));
    QCOMPARE(pFrame->propertyValue(WidgetPropertyId::HasBorder), QVariant(false));
    pFrame->setPropertyValue(WidgetPropertyId::HasBorder, true);
    QVERIFY(borderColor(pFrame->widget()).alpha() > 0);
    pFrame->setPropertyValue(WidgetPropertyId::BorderColor, QColor(Qt::red));
    QCOMPARE(borderColor(pFrame->widget()), QColor(Qt::red));
}

void TestWWidgetFactory::frameIgnoresFractionsAndId()
{
    // xfract and id are refused for frames, so xFract stays 0 and the widget id stays 0. fitToRect
    // sets the geometry exactly as given. A borderwidth of "nan" is accepted, yet the item's width
    // reads 0.
    QmlCanvasFixture fx;
    WWidget *pFrame = fx.factory()->createWidget(QStringLiteral("frame"));
    QVERIFY(!pFrame->processElement(QStringLiteral("xfract"), QStringLiteral("0.5")));
    QVERIFY(!pFrame->processElement(QStringLiteral("id"), QStringLiteral("9")));
    QCOMPARE(pFrame->xFract(), 0.0);
    QCOMPARE(pFrame->widgetId(), 0u);
    pFrame->fitToRect(QRectF(10, 10, 60, 30));
    QCOMPARE(pFrame->geometry(), QRectF(10, 10, 60, 30));
    QVERIFY(pFrame->processElement(QStringLiteral("borderwidth"), QStringLiteral("nan")));
    QCOMPARE(pFrame->widget()->property("borderWidth").toReal(), 0.0);
}

void TestWWidgetFactory::boundsSavesAbsentValues()
{
    // A bounds widget is not selectable by default. It still saves values it was never given:
    // border width 0, hasBorder 0, and a fieldcolor equal to a default QColor in ARGB hex.
    QmlCanvasFixture fx;
    WWidget *pBounds = fx.factory()->createWidget(QStringLiteral("bounds"));
    pBounds->setTypeName(QStringLiteral("bounds"));
    QVERIFY(!pBounds->widget()->property("selEnable").toBool());
    const QString xml = QString::fromUtf8(TestSupport::saveWidget(pBounds));
    QVERIFY2(xml.startsWith(QStringLiteral("<bounds>\n")), qPrintable(xml));
    QVERIFY(xml.contains(QStringLiteral("<borderwidth>0</borderwidth>")));
    QVERIFY(xml.contains(QStringLiteral("<hasBorder>0</hasBorder>")));
    // The expected colour is computed from a default QColor, not written out.
    QVERIFY(xml.contains(QStringLiteral("<fieldcolor>") + QColor().name(QColor::HexArgb)));
    QVERIFY(xml.endsWith(QStringLiteral("</bounds>\n")));
}

void TestWWidgetFactory::framePropertyPage()
{
    // A frame builds the frame-specific properties page, tied to the widget and parented to the
    // given QWidget. A default-constructed WWidget builds no page at all.
    QmlCanvasFixture fx;
    WWidget *pFrame = fx.factory()->createWidget(QStringLiteral("frame"));
    // The page is a child of this stack QWidget, so it is deleted when the test returns.
    QWidget parent;
    DPropDialog *pPage = pFrame->createPropertiesDialog(&parent);
    QVERIFY(pPage);
    QCOMPARE(QString::fromLatin1(pPage->metaObject()->className()), QStringLiteral("DPropFrameDialog"));
    QCOMPARE(pPage->widget(), pFrame);
    QCOMPARE(pPage->parentWidget(), &parent);
    WWidget plain;
    QVERIFY(!plain.createPropertiesDialog(&parent));
}

VVB_TEST_MAIN(TestWWidgetFactory)
#include "tst_wwidgetfactory.moc"
