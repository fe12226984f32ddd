/*
 * Checks the polygon widgets, region and room selector, read from panel settings on a headless
 * panel. It covers hit testing, parsing of the blank-separated vertex text and its JSON form, save
 * and reopen, delayed reshaping, resizing and scaling, renaming of link-path prefixes and access
 * by property id. Each test builds its own PolygonFixture, reads a widget from a settings list,
 * then compares vertices(), outline().position and the saved settings. Each _data slot feeds rows
 * to the slot of the same name, and the test body runs once per row.
 */
#include "support/TestMain.h"
#include "support/WidgetFixture.h"

#include "model/CControl.h"
#include "widgets/WPolygon.h"
#include "widgets/WRegion.h"

#include <QColor>
#include <QQuickItem>
#include <QTest>

#include <cmath>

namespace {

using Vertices = QList<QPointF>;

// A 10 by 10 square at the origin, written with the trailing blank that saved polygon text
// carries, as saveAndReopen shows.
const QString SmallSquare = QStringLiteral("0,0 10,0 10,10 0,10 ");
// The lower right quarter is cut out.
const QString WideLShape = QStringLiteral("0,0 100,0 100,50 50,50 50,100 0,100");

// A polygon control read from its settings on a headless panel (no tools:
// vertex lists are taken as they come).
struct PolygonFixture
{
    // Adds a control of kind Region for "region" and RoomSelector for any other type text, then
    // reads the widget of that type. The result is null when the widget read is no WPolygon, which
    // each caller checks with QVERIFY.
    WPolygon *read(const QString &type, const WidgetFixture::Settings &settings)
    {
        CControl *pControl = fx.addControl(QStringLiteral("P"), type == QLatin1String("region")
                                                                    ? QStringLiteral("Region")
                                                                    : QStringLiteral("RoomSelector"));
        return qobject_cast<WPolygon *>(WidgetFixture::readWidget(pControl, type, settings));
    }
    // Places the widget at 50,60 so tests can tell whether reshaping or resizing leaves its
    // position alone or moves it.
    WPolygon *polygon(const QString &vertexText, const QString &type = QStringLiteral("region"))
    {
        return read(type, {{QStringLiteral("x"), QStringLiteral("50")},
                           {QStringLiteral("y"), QStringLiteral("60")},
                           {QStringLiteral("polygon"), vertexText}});
    }

    // Holds the panel and its controls for as long as the fixture lives. Every test makes its own
    // fixture, so no widget carries over between rows.
    WidgetFixture fx;
};

// True only when every vertex and all four values of widgetRect() are finite. resize relies on it
// for the rows whose polygon has zero width or height.
bool allFinite(const WPolygon *pPolygon)
{
    for (const QPointF &vertex : pPolygon->vertices()) {
        if (!std::isfinite(vertex.x()) || !std::isfinite(vertex.y()))
            return false;
    }
    const QRectF rect = pPolygon->widgetRect();
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
           && std::isfinite(rect.height());
}

} // namespace

class TestWPolygon : public QObject
{
    Q_OBJECT

private slots:
    void containsPoint_data();
    void containsPoint();
    void parsePath_data();
    void parsePath();
    void saveAndReopen_data();
    void saveAndReopen();
    void vertexJson();
    void reshapeStepsCoalesce();
    void gestureEndKeepsWaitingMove();
    void resize_data();
    void resize();
    void scaleGeometry_data();
    void scaleGeometry();
    void regionLinkPrefix_data();
    void regionLinkPrefix();
    void propertyIds();
    void regionLogsItsCreation();
};

// Edge points count as inside: the square's left edge at x 0 and the L's inner edge at x 50 both
// do, and so does a point 1e-6 off the edge, while one 0.5 outside does not. The L rows show the
// outline decides, not the bounding box: 75,75 lies in the box but in the cut-out corner. Empty
// text gives no polygon, which contains no point.
void TestWPolygon::containsPoint_data()
{
    QTest::addColumn<QString>("vertexText");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("inside");
    QTest::newRow("square centre") << SmallSquare << QPointF(5, 5) << true;
    QTest::newRow("square right of it") << SmallSquare << QPointF(15, 5) << false;
    QTest::newRow("square left edge, one touching edge") << SmallSquare << QPointF(0, 5) << true;
    QTest::newRow("square left edge within eps") << SmallSquare << QPointF(0.000001, 5) << true;
    QTest::newRow("square left of it") << SmallSquare << QPointF(-0.5, 5) << false;
    QTest::newRow("square above it") << SmallSquare << QPointF(5, -1) << false;
    QTest::newRow("L upper arm") << WideLShape << QPointF(75, 25) << true;
    QTest::newRow("L lower arm") << WideLShape << QPointF(25, 75) << true;
    QTest::newRow("L cut-out corner") << WideLShape << QPointF(75, 75) << false;
    QTest::newRow("L inner vertical edge") << WideLShape << QPointF(50, 75) << true;
    QTest::newRow("L right of the lower arm") << WideLShape << QPointF(51, 75) << false;
    QTest::newRow("no vertices") << QString() << QPointF(0, 0) << false;
}

// Points are in the polygon's own coordinates: the widget sits at 50,60, yet 5,5 is the square's
// centre.
void TestWPolygon::containsPoint()
{
    QFETCH(QString, vertexText);
    QFETCH(QPointF, point);
    QFETCH(bool, inside);
    PolygonFixture f;
    WPolygon *pPolygon = f.polygon(vertexText);
    QVERIFY(pPolygon);
    QCOMPARE(pPolygon->containsPoint(point), inside);
}

// The text is split at blanks, and a token is kept only when it has a comma with text before it,
// so "abc" and ",5" are dropped. A part that does not read as a number, "nan" included, becomes 0,
// while 1e2 reads as 100. Empty or blank-only text gives no vertices.
void TestWPolygon::parsePath_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Vertices>("vertices");
    QTest::newRow("two pairs") << "1,2 3,4" << Vertices{{1, 2}, {3, 4}};
    QTest::newRow("trailing blank") << "1,2 3,4 " << Vertices{{1, 2}, {3, 4}};
    QTest::newRow("garbage between") << "1,2 abc 3,4" << Vertices{{1, 2}, {3, 4}};
    QTest::newRow("token beginning with its comma") << ",5 6,7" << Vertices{{6, 7}};
    QTest::newRow("unreadable numbers are 0") << "x,2 3,nan" << Vertices{{0, 2}, {3, 0}};
    QTest::newRow("decimals and negatives") << "-1.5,2.25 1e2,3" << Vertices{{-1.5, 2.25}, {100, 3}};
    QTest::newRow("empty") << "" << Vertices{};
    QTest::newRow("only blanks") << "   " << Vertices{};
}

// parsePath is static, so it is checked without any widget.
void TestWPolygon::parsePath()
{
    QFETCH(QString, text);
    QFETCH(Vertices, vertices);
    QCOMPARE(WPolygon::parsePath(text), vertices);
}

// The same settings are given to both kinds; only the region is expected to save its fill colour
// and link path.
void TestWPolygon::saveAndReopen_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("withFillAndPath");
    QTest::newRow("region") << "region" << true;
    QTest::newRow("roomselector") << "roomselector" << false;
}

// The vertex text is saved with a blank after the last pair, and 10.5 keeps its decimal. The
// reopened widget must land at the same position and save exactly the same list. The widget's QML
// "polygon" property holds the vertices as JSON.
void TestWPolygon::saveAndReopen()
{
    QFETCH(QString, type);
    QFETCH(bool, withFillAndPath);
    PolygonFixture f;
    WPolygon *pPolygon = f.read(type, {{QStringLiteral("x"), QStringLiteral("50")},
                                       {QStringLiteral("y"), QStringLiteral("60")},
                                       {QStringLiteral("polygon"), QStringLiteral("0,0 10,0 10,10 0,10.5")},
                                       {QStringLiteral("fieldcolor"), QStringLiteral("#ff102030")},
                                       {QStringLiteral("bordercolor"), QStringLiteral("#ff405060")},
                                       {QStringLiteral("borderwidth"), QStringLiteral("3")},
                                       {QStringLiteral("path"), QStringLiteral("..\\Scene\\Panel 2")}});
    QVERIFY(pPolygon);
    const WidgetFixture::Settings saved = WidgetFixture::saved(pPolygon);
    QCOMPARE(WidgetFixture::valueOf(saved, QStringLiteral("polygon")), QStringLiteral("0,0 10,0 10,10 0,10.5 "));
    QCOMPARE(WidgetFixture::valueOf(saved, QStringLiteral("bordercolor")), QStringLiteral("#ff405060"));
    QCOMPARE(WidgetFixture::valueOf(saved, QStringLiteral("borderwidth")), QStringLiteral("3"));
    // fieldcolor and path appear in the saved list only for a region.
    QCOMPARE(WidgetFixture::names(saved).contains(QStringLiteral("fieldcolor")), withFillAndPath);
    QCOMPARE(WidgetFixture::names(saved).contains(QStringLiteral("path")), withFillAndPath);

    // reload builds a new widget from the saved settings of the old one; the old widget stays for
    // comparison.
    auto *pReopened = qobject_cast<WPolygon *>(f.fx.reload(pPolygon));
    QVERIFY(pReopened);
    QCOMPARE(pReopened->vertices(), pPolygon->vertices());
    QCOMPARE(pReopened->outline().position, QPointF(50, 60));
    // Saving the reopened widget gives an identical list, so repeated save and reopen cycles do
    // not drift.
    QCOMPARE(WidgetFixture::saved(pReopened), saved);
    if (withFillAndPath)
        QCOMPARE(pReopened->linkPath(), QStringLiteral("..\\Scene\\Panel 2"));
    // The drawing holds the same list.
    QCOMPARE(WPolygon::parseVertexJson(pReopened->widgetProperty("polygon").toString()), pPolygon->vertices());
}

// getVertexJson and parseVertexJson must round-trip values such as 10.25 and 1e-3. saveVertices
// replaces the list from a JSON array of x/y objects. A cut-off array empties the list instead of
// keeping the old one. An object in place of an array gives no vertices, and entries without
// readable numbers, even a bare 7, each give 0,0.
void TestWPolygon::vertexJson()
{
    PolygonFixture f;
    WPolygon *pPolygon = f.polygon(QStringLiteral("0,0 10.25,0 10,1e-3"));
    QVERIFY(pPolygon);
    QCOMPARE(WPolygon::parseVertexJson(pPolygon->getVertexJson()), pPolygon->vertices());
    pPolygon->saveVertices(QStringLiteral("[{\"x\": 1, \"y\": 2}, {\"x\": 3.5, \"y\": 4}]"));
    QCOMPARE(pPolygon->vertices(), Vertices({{1, 2}, {3.5, 4}}));
    pPolygon->saveVertices(QStringLiteral("[{\"x\": 1, \"y\": "));
    QVERIFY(pPolygon->vertices().isEmpty());
    QVERIFY(WPolygon::parseVertexJson(QStringLiteral("{\"x\": 1}")).isEmpty());
    QCOMPARE(WPolygon::parseVertexJson(QStringLiteral("[{\"x\": \"a\"}, 7]")), Vertices({{0, 0}, {0, 0}}));
}

// Only the last of two quick steps is applied, after the delay.
void TestWPolygon::reshapeStepsCoalesce()
{
    PolygonFixture f;
    WPolygon *pPolygon = f.polygon(SmallSquare);
    QVERIFY(pPolygon);
    pPolygon->reshape(QPointF(20, 0), 1, 0);
    pPolygon->reshape(QPointF(30, 5), 1, 0);
    // Right after the two calls vertex 1 is still at 10,0, and the first target, 20,0, is never
    // seen.
    QCOMPARE(pPolygon->vertexAt(1), QPointF(10, 0));
    // QTRY_COMPARE polls, letting the event loop run until the delayed step lands.
    QTRY_COMPARE(pPolygon->vertexAt(1), QPointF(30, 5));
    // Waiting a further two delays shows that no other pending step overwrites 30,5.
    QTest::qWait(2 * WPolygon::ReshapeDelay);
    QCOMPARE(pPolygon->vertexAt(1), QPointF(30, 5));
}

// The end of a gesture comes right after its last move: the move counts.
void TestWPolygon::gestureEndKeepsWaitingMove()
{
    // Worked numbers: vertex 0 goes to -10,5, so the smallest x becomes -10. The refit shifts
    // every vertex by +10 in x, giving 0,5, 20,0, 20,10 and 10,10. The position moves from 50 to
    // 40 so that nothing moves on screen. All of this is already visible without waiting for the
    // reshape delay.
    PolygonFixture f;
    WPolygon *pPolygon = f.polygon(SmallSquare);
    QVERIFY(pPolygon);
    pPolygon->reshape(QPointF(-10, 5), 0, 0);
    pPolygon->reshape(QPointF(0, 0), -1, 1);
    // Moved and refitted at once: the item grew to the left.
    QCOMPARE(pPolygon->vertices(), Vertices({{0, 5}, {20, 0}, {20, 10}, {10, 10}}));
    QCOMPARE(pPolygon->outline().position, QPointF(40, 60));
}

// Setting Width to 200 on a polygon 100 wide doubles every x, and setting Height to 20 on one 40
// high halves every y. When the polygon has no extent along that axis, the vertices stay as they
// are.
void TestWPolygon::resize_data()
{
    QTest::addColumn<QString>("vertexText");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<qreal>("size");
    QTest::addColumn<Vertices>("vertices");
    QTest::newRow("width doubled") << "0,0 100,0 100,40" << true << 200.0 << Vertices{{0, 0}, {200, 0}, {200, 40}};
    QTest::newRow("height halved") << "0,0 100,0 100,40" << false << 20.0 << Vertices{{0, 0}, {100, 0}, {100, 20}};
    QTest::newRow("no width") << "0,0 0,10 0,20" << true << 50.0 << Vertices{{0, 0}, {0, 10}, {0, 20}};
    QTest::newRow("no height") << "0,0 10,0 20,0" << false << 50.0 << Vertices{{0, 0}, {10, 0}, {20, 0}};
}

// Resizing never moves the position, and the QML polygon property follows the new vertices.
void TestWPolygon::resize()
{
    QFETCH(QString, vertexText);
    QFETCH(bool, horizontal);
    QFETCH(qreal, size);
    QFETCH(Vertices, vertices);
    PolygonFixture f;
    WPolygon *pPolygon = f.polygon(vertexText);
    QVERIFY(pPolygon);
    pPolygon->setPropertyValue(horizontal ? WidgetPropertyId::Width : WidgetPropertyId::Height, size);
    QVERIFY(allFinite(pPolygon));
    QCOMPARE(pPolygon->vertices(), vertices);
    QCOMPARE(pPolygon->outline().position, QPointF(50, 60));
    QCOMPARE(WPolygon::parseVertexJson(pPolygon->widgetProperty("polygon").toString()), vertices);
}

// With both set, a factor of 2.0 doubles x and y of the 10-square. Without it, y is still doubled
// but x is divided by 2, giving 5 and 20.
void TestWPolygon::scaleGeometry_data()
{
    QTest::addColumn<bool>("both");
    QTest::addColumn<Vertices>("vertices");
    QTest::newRow("both axes") << true << Vertices{{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    QTest::newRow("x divided") << false << Vertices{{0, 0}, {5, 0}, {5, 20}, {0, 20}};
}

// A factor of 0 leaves the vertices from the first step untouched, whichever flag is set.
void TestWPolygon::scaleGeometry()
{
    QFETCH(bool, both);
    QFETCH(Vertices, vertices);
    PolygonFixture f;
    WPolygon *pPolygon = f.polygon(SmallSquare);
    QVERIFY(pPolygon);
    pPolygon->scaleGeometry(2.0, both);
    QCOMPARE(pPolygon->vertices(), vertices);
    pPolygon->scaleGeometry(0.0, both);
    QCOMPARE(pPolygon->vertices(), vertices);
}

// The old prefix is replaced only at the start of the path and only as a whole step, that is the
// whole path or a part ending at a backslash. So "..\AB" is not renamed, a path holding A only as
// a deeper step is left alone, and a match must have the same case.
void TestWPolygon::regionLinkPrefix_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("oldPrefix");
    QTest::addColumn<QString>("newPrefix");
    QTest::addColumn<QString>("result");
    QTest::newRow("below the renamed step") << "..\\A\\x" << "..\\A" << "..\\B" << "..\\B\\x";
    QTest::newRow("the renamed step itself") << "..\\A" << "..\\A" << "..\\B" << "..\\B";
    QTest::newRow("same beginning, other name") << "..\\AB\\x" << "..\\A" << "..\\B" << "..\\AB\\x";
    QTest::newRow("deeper occurrence") << "..\\D\\A\\x" << "..\\A" << "..\\B" << "..\\D\\A\\x";
    QTest::newRow("case differs") << "..\\a\\x" << "..\\A" << "..\\B" << "..\\a\\x";
}

void TestWPolygon::regionLinkPrefix()
{
    QFETCH(QString, path);
    QFETCH(QString, oldPrefix);
    QFETCH(QString, newPrefix);
    QFETCH(QString, result);
    PolygonFixture f;
    WPolygon *pRegion = f.polygon(SmallSquare);
    QVERIFY(pRegion);
    // The link path is set and read back by property id, the same way a property editor reaches
    // it.
    pRegion->setPropertyValue(WidgetPropertyId::LinkPath, path);
    pRegion->replaceLinkPrefix(oldPrefix, newPrefix);
    QCOMPARE(pRegion->propertyValue(WidgetPropertyId::LinkPath).toString(), result);
}

// Setting a value by id and reading it by QML property name reach the same value, for the fill
// colour as for the border width.
void TestWPolygon::propertyIds()
{
    PolygonFixture f;
    WPolygon *pRegion = f.polygon(SmallSquare);
    QVERIFY(pRegion);
    pRegion->setPropertyValue(WidgetPropertyId::FieldColor, QColor(Qt::red));
    QCOMPARE(pRegion->widgetProperty("fieldColor").value<QColor>(), QColor(Qt::red));
    QCOMPARE(pRegion->propertyValue(WidgetPropertyId::FieldColor).value<QColor>(), QColor(Qt::red));
    pRegion->setPropertyValue(WidgetPropertyId::BorderWidth, 6.0);
    QCOMPARE(pRegion->widgetProperty("borderWidth").toReal(), 6.0);
    // A thin border is drawn one pixel wide and kept as chosen.
    pRegion->setPropertyValue(WidgetPropertyId::BorderWidth, 0.25);
    QCOMPARE(pRegion->widgetProperty("borderWidth").toReal(), 0.25);
    QCOMPARE(pRegion->propertyValue(WidgetPropertyId::BorderWidth).toReal(), 0.25);
    // The outline is the QML child item with object name "outline", whose strokeWidth is what is
    // drawn.
    QObject *pOutline = pRegion->widget()->findChild<QObject *>(QStringLiteral("outline"));
    QVERIFY(pOutline);
    QCOMPARE(pOutline->property("strokeWidth").toReal(), 1.0);
    QCOMPARE(WidgetFixture::valueOf(WidgetFixture::saved(pRegion), QStringLiteral("borderwidth")),
             QStringLiteral("0.25"));
    pRegion->setPropertyValue(WidgetPropertyId::BorderWidth, 6.0);
    QCOMPARE(pOutline->property("strokeWidth").toReal(), 6.0);
    // XPos reads back the x setting of 50 given by the fixture.
    QCOMPARE(pRegion->propertyValue(WidgetPropertyId::XPos).toInt(), 50);
    // SelectedOpacity belongs to the room selector; on a region it reads as empty text.
    QCOMPARE(pRegion->propertyValue(WidgetPropertyId::SelectedOpacity).toString(), QString());
}

// Counts "Test Log Write Success" in a log file under the home folder's Documents before and
// after. A missing file counts as 0, and only the difference is checked, so earlier entries do not
// matter. Two regions must add exactly two entries, and the room selector none.
void TestWPolygon::regionLogsItsCreation()
{
    PolygonFixture f;
    const QString logPath = QDir::homePath() + QStringLiteral("/Documents/vmrlog.txt");
    auto lines = [&logPath]() {
        QFile file(logPath);
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count("Test Log Write Success")) : 0;
    };
    const int before = lines();
    QVERIFY(f.polygon(SmallSquare));
    QVERIFY(f.polygon(SmallSquare));
    QVERIFY(f.polygon(SmallSquare, QStringLiteral("roomselector")));
    QCOMPARE(lines(), before + 2);
}

VVB_TEST_MAIN(TestWPolygon)
#include "tst_wpolygon.moc"
