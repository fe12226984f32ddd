/*
 * Checks VGrid, a value built from a scale whose size() is five times that scale. place() moves a
 * point either to the nearest grid line (HeldPoint) or, for DropCorner, towards zero onto a line
 * and then to whole units. nudgeVector() turns an arrow key into a step of one grid size, or of
 * one unit without the grid. Rows cover negative coordinates, fractional steps, zero and negative
 * sizes, and non-finite input.
 */
#include "views/VGrid.h"

#include <QTest>

#include <limits>

#include "support/TestMain.h"

// The grid: where a point the pointer placed lands, and the arrow-key steps.
class TestVGrid : public QObject
{
    Q_OBJECT

private slots:
    void sizeFollowsTheScale_data();
    void sizeFollowsTheScale();
    void placeByWhatThePointerHolds_data();
    void placeByWhatThePointerHolds();
    void nudgeVectorPerKey_data();
    void nudgeVectorPerKey();
};

void TestVGrid::sizeFollowsTheScale_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<float>("size");
    // The default constructor is scale 1, giving a size of 5; other scales multiply it.
    QTest::newRow("1") << 1.0f << 5.0f;
    QTest::newRow("2") << 2.0f << 10.0f;
    QTest::newRow("0.5") << 0.5f << 2.5f;
}

void TestVGrid::sizeFollowsTheScale()
{
    QFETCH(float, scale);
    QFETCH(float, size);
    QCOMPARE(VGrid().size(), 5.0f);
    QCOMPARE(VGrid(scale).size(), size);
}

void TestVGrid::placeByWhatThePointerHolds_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const int held = VGrid::HeldPoint;
    const int corner = VGrid::DropCorner;
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("held");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("placed");
    // A held point: the nearest line, either way.
    QTest::newRow("held, scale 1, either way") << 1.0f << held << QPointF(13.7, -7.2) << QPointF(15, -5);
    QTest::newRow("held, below half a step") << 1.0f << held << QPointF(2.4, -2.4) << QPointF(0, 0);
    QTest::newRow("held, past half a step") << 1.0f << held << QPointF(2.6, -2.6) << QPointF(5, -5);
    QTest::newRow("held, on the grid") << 1.0f << held << QPointF(15, -20) << QPointF(15, -20);
    // Step 10: 16 / 10 = 1.6 rounds to 2, giving 20; -24 / 10 = -2.4 rounds to -2, giving -20.
    QTest::newRow("held, scale 2") << 2.0f << held << QPointF(16, -24) << QPointF(20, -20);
    // Step 5 * 1.286 = 6.43: 10 / 6.43 is about 1.56 and rounds to 2, giving 12.86; 4 / 6.43 is
    // about 0.62 and rounds to 1, giving 6.43.
    QTest::newRow("held, fractional step") << 1.286f << held << QPointF(10, 4) << QPointF(12.86, 6.43);
    // A size of zero or below turns snapping off for held points, so the input comes back
    // unchanged.
    QTest::newRow("held, no size keeps the point") << 0.0f << held << QPointF(13.7, -7.2) << QPointF(13.7, -7.2);
    QTest::newRow("held, negative size keeps the point") << -1.0f << held << QPointF(3, 4) << QPointF(3, 4);
    // NaN and infinity both become 0, not a non-finite result.
    QTest::newRow("held, not finite becomes 0") << 1.0f << held << QPointF(nan, inf) << QPointF(0, 0);
    // A dropped corner: the line at or before it (towards zero), at whole units.
    QTest::newRow("corner, negative y towards zero") << 1.0f << corner << QPointF(13.7, -7.2) << QPointF(10, -5);
    QTest::newRow("corner, scale 2") << 2.0f << corner << QPointF(13.7, 27) << QPointF(10, 20);
    QTest::newRow("corner, on the grid") << 1.0f << corner << QPointF(15, -20) << QPointF(15, -20);
    // 4.9 / 5 = 0.98 truncates to 0, so the corner lands on the origin.
    QTest::newRow("corner, below one step") << 1.0f << corner << QPointF(4.9, -4.9) << QPointF(0, 0);
    // Step 2.5: 7.4 / 2.5 = 2.96 truncates to 2, giving 5; 2.4 / 2.5 = 0.96 truncates to 0.
    QTest::newRow("corner, scale 0.5") << 0.5f << corner << QPointF(7.4, 2.4) << QPointF(5, 0);
    // 27 / 5 = 5.4 truncates to 5, giving 25.
    QTest::newRow("corner, drop at 13, 27") << 1.0f << corner << QPointF(13, 27) << QPointF(10, 25);
    // Step 6.43: 13 gives 2 steps, 12.86, rounded to 13; 27 gives 4 steps, 25.72, rounded to 26.
    QTest::newRow("corner, fractional step at whole units") << 1.286f << corner << QPointF(13, 27) << QPointF(13, 26);
    // With no size the corner is only rounded to whole units: 13.7 gives 14 and -7.2 gives -7.
    QTest::newRow("corner, no size: whole units") << 0.0f << corner << QPointF(13.7, -7.2) << QPointF(14, -7);
    QTest::newRow("corner, not finite becomes 0") << 1.0f << corner << QPointF(nan, inf) << QPointF(0, 0);
}

void TestVGrid::placeByWhatThePointerHolds()
{
    QFETCH(float, scale);
    QFETCH(int, held);
    QFETCH(QPointF, point);
    QFETCH(QPointF, placed);
    // place takes the pointer's hold as an int, HeldPoint or DropCorner.
    const QPointF result = VGrid(scale).place(point, held);
    // Compared as the float step gives them, to a hair.
    QVERIFY2(qAbs(result.x() - placed.x()) < 1e-4 && qAbs(result.y() - placed.y()) < 1e-4,
             qPrintable(QStringLiteral("%1, %2").arg(result.x()).arg(result.y())));
}

void TestVGrid::nudgeVectorPerKey_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("useGrid");
    QTest::addColumn<QPointF>("vector");
    QTest::newRow("left") << 1.0f << int(Qt::Key_Left) << true << QPointF(-5, 0);
    // Up is negative y, since screen coordinates grow downwards.
    QTest::newRow("up") << 1.0f << int(Qt::Key_Up) << true << QPointF(0, -5);
    QTest::newRow("right") << 1.0f << int(Qt::Key_Right) << true << QPointF(5, 0);
    QTest::newRow("down") << 1.0f << int(Qt::Key_Down) << true << QPointF(0, 5);
    QTest::newRow("right at scale 2") << 2.0f << int(Qt::Key_Right) << true << QPointF(10, 0);
    // Without the grid a step is one unit, whatever the scale.
    QTest::newRow("left without grid") << 2.0f << int(Qt::Key_Left) << false << QPointF(-1, 0);
    QTest::newRow("down without grid") << 1.0f << int(Qt::Key_Down) << false << QPointF(0, 1);
    // Any key other than the four arrows gives a zero vector.
    QTest::newRow("page up") << 1.0f << int(Qt::Key_PageUp) << true << QPointF(0, 0);
    QTest::newRow("a letter") << 1.0f << int(Qt::Key_A) << false << QPointF(0, 0);
}

void TestVGrid::nudgeVectorPerKey()
{
    QFETCH(float, scale);
    QFETCH(int, key);
    QFETCH(bool, useGrid);
    QFETCH(QPointF, vector);
    QCOMPARE(VGrid(scale).nudgeVector(key, useGrid), vector);
}

VVB_TEST_GUILESS_MAIN(TestVGrid)
#include "tst_vgrid.moc"
