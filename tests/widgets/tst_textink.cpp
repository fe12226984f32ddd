#include "support/TestMain.h"
#include "support/TextInk.h"

#include <QColor>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <cstdlib>
#include <memory>

namespace {

// A text of the case's own under a plain parent, and a cover of the case's own above them.
const char *const SceneTemplate = R"(import QtQuick
Rectangle {
    width: 320; height: 240; color: "white"
    Item {
        x: 100; y: 80; width: 120; height: 60
        %1
        Text {
            objectName: "text"
            anchors.fill: parent
            font.pixelSize: 18
            color: "black"
            %2
        }
    }
    Rectangle { objectName: "cover"; color: "#3050a0"; %3 }
}
)";

// Whether two pixels differ by more than a step in a channel.
bool differs(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) > 1 || std::abs(qGreen(a) - qGreen(b)) > 1 || std::abs(qBlue(a) - qBlue(b)) > 1
           || std::abs(qAlpha(a) - qAlpha(b)) > 1;
}

// The whole window, with the text drawn or transparent.
QImage grabbed(QQuickWindow *pWindow, QQuickItem *pText, bool written)
{
    const QVariant color = pText->property("color");
    if (!written)
        pText->setProperty("color", QColor(Qt::transparent));
    const QImage image = pWindow->grabWindow().convertToFormat(QImage::Format_ARGB32);
    pText->setProperty("color", color);
    return image;
}

// What the counts must be, taken the long way from grabs of the whole window: the pixels the
// text changes outside its rectangle widened by a pixel, and inside the rectangle; and those of
// its ink that the cover draws over.
struct Truth
{
    int outside = 0;
    int inside = 0;
    int covered = 0;
};

Truth wholeWindowTruth(QQuickWindow *pWindow, QQuickItem *pText, QQuickItem *pCover, const QRect &allowed)
{
    const QImage shown = grabbed(pWindow, pText, true);
    const QImage hidden = grabbed(pWindow, pText, false);
    pCover->setOpacity(0);
    const QImage bare = grabbed(pWindow, pText, true);
    const QImage unwritten = grabbed(pWindow, pText, false);
    pCover->setOpacity(1);
    const QRect widened = allowed.adjusted(-1, -1, 1, 1);
    Truth truth;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const bool ink = differs(shown.pixel(x, y), hidden.pixel(x, y));
            truth.outside += ink && !widened.contains(x, y) ? 1 : 0;
            truth.inside += ink && allowed.contains(x, y) ? 1 : 0;
            const QRgb pixel = bare.pixel(x, y);
            truth.covered += differs(pixel, unwritten.pixel(x, y)) && differs(pixel, shown.pixel(x, y)) ? 1 : 0;
        }
    }
    return truth;
}

} // namespace

class TestTextInk : public QObject
{
    Q_OBJECT

private slots:
    void readsWhatTheWholeWindowShows_data();
    void readsWhatTheWholeWindowShows();
};

void TestTextInk::readsWhatTheWholeWindowShows_data()
{
    QTest::addColumn<QString>("parentLines"); // QML of the text's parent
    QTest::addColumn<QString>("textLines"); // QML of the text
    QTest::addColumn<QString>("coverLines"); // QML of the cover; none leaves it empty
    QTest::addColumn<bool>("inkOutside");
    QTest::addColumn<bool>("inkCovered");
    const QString longText = QStringLiteral("text: \"Konferenzraumbeschallung Saal Nord\"");
    // Over the end of the long line, past the right of the text's box.
    const QString pastTheEnd = QStringLiteral("x: 240; y: 80; width: 60; height: 60");
    QTest::newRow("fits") << QString() << QStringLiteral("text: \"Gain\"") << QString() << false << false;
    QTest::newRow("runs past the right end, covered there")
        << QString() << longText << pastTheEnd << true << true;
    QTest::newRow("right aligned, runs past the left end")
        << QString() << longText + QStringLiteral("; horizontalAlignment: Text.AlignRight")
        << QStringLiteral("x: 20; y: 80; width: 60; height: 60") << true << true;
    QTest::newRow("wrapped lines run below")
        << QString() << QStringLiteral("text: \"Foyer Hintergrund Musik Lautstaerke Ebene drei\"; wrapMode: Text.WordWrap")
        << QStringLiteral("x: 100; y: 150; width: 120; height: 60") << true << true;
    QTest::newRow("turned") << QStringLiteral("rotation: 90") << longText
                            << QStringLiteral("x: 140; y: 200; width: 40; height: 40") << true << true;
    QTest::newRow("cut by its parent") << QStringLiteral("clip: true") << longText << pastTheEnd << false << false;
}

// Read around each text where the platform allows, the ink a text draws outside the
// rectangle it must keep to, inside it, and under a cover is what the whole window shows,
// however far the text reaches: past either end of its line, below its box, turned with its
// parent; and what a parent cuts away is no ink.
void TestTextInk::readsWhatTheWholeWindowShows()
{
    QFETCH(QString, parentLines);
    QFETCH(QString, textLines);
    QFETCH(QString, coverLines);
    QFETCH(bool, inkOutside);
    QFETCH(bool, inkCovered);
    QQuickView view;
    QQmlComponent component(view.engine());
    component.setData(QString::fromLatin1(SceneTemplate).arg(parentLines, textLines, coverLines).toUtf8(), QUrl());
    std::unique_ptr<QObject> pRoot(component.create());
    QVERIFY2(pRoot, qPrintable(component.errorString()));
    auto *pScene = qobject_cast<QQuickItem *>(pRoot.get());
    QVERIFY(pScene);
    pScene->setParentItem(view.contentItem());
    view.resize(320, 240);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto *pText = pScene->findChild<QQuickItem *>(QStringLiteral("text"));
    auto *pCover = pScene->findChild<QQuickItem *>(QStringLiteral("cover"));
    QVERIFY(pText && pCover);
    const QRectF allowed = pText->mapRectToScene(QRectF(0, 0, pText->width(), pText->height()));

    const Truth truth = wholeWindowTruth(&view, pText, pCover, allowed.toAlignedRect());
    QCOMPARE(TextInk::outside(&view, {{pText, allowed}}), QList<int>{truth.outside});
    QCOMPARE(TextInk::inside(&view, {pText}, {allowed}), QList<int>{truth.inside});
    QCOMPARE(TextInk::covered(&view, {pText}, {pCover}), QList<int>{truth.covered});
    QCOMPARE(truth.outside > 0, inkOutside);
    QVERIFY(truth.inside > 0);
    QCOMPARE(truth.covered > 0, inkCovered);
}

VVB_TEST_MAIN(TestTextInk)
#include "tst_textink.moc"
