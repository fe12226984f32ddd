#include "model/CComposite.h"
#include "model/CControl.h"
#include "support/CanvasWindow.h"
#include "support/DesignFixture.h"
#include "support/DrawnCaptions.h"
#include "support/EditorFixture.h"
#include "support/EditorSteps.h"
#include "support/QmlCanvasFixture.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "widgets/WTextFit.h"
#include "widgets/WWidget.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QMarginsF>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString LongText = QStringLiteral("Konferenzraumbeschallung Saal Nord Ebene 3");

// Boxes of a line and a half hold one line whatever the font.
using DrawnCaptions::readableLine;

// One caption as the controls make it, on a shown canvas: a FittedText (or a
// label's Text) with its box, wanted size and alignment given as an owner
// gives them.
struct Caption
{
    QmlCanvasFixture canvas;
    std::unique_ptr<CanvasWindow> window;
    QPointer<QQuickItem> text;

    explicit Caption(const QString &file = QStringLiteral("qrc:/qmlcontrol/FittedText.qml"))
    {
        text = qobject_cast<QQuickItem *>(canvas.create(QUrl(file)));
        if (!text)
            return;
        text->setPosition(QPointF(100, 100));
        text->setProperty("color", QColor(Qt::black));
        window = std::make_unique<CanvasWindow>(canvas.canvas(), QSize(600, 400));
    }

    bool isReady() const { return text && window->isReady(); }

    // Given as an owner gives them, then drawn.
    bool set(const QString &shown, const QSizeF &box, qreal pixels, int alignment = Qt::AlignHCenter)
    {
        text->setProperty("text", shown);
        text->setSize(box);
        text->setProperty("horizontalAlignment", alignment);
        text->setProperty("verticalAlignment", int(Qt::AlignVCenter));
        setPixels(pixels);
        return drawn();
    }

    // The frame that shows what was given: the user sees the caption fitted then.
    bool drawn() const { return TestSupport::waitForFrame(text); }

    void setPixels(qreal pixels)
    {
        // A label takes its size from its text size, a caption from its owner.
        if (!text->setProperty("pixels", pixels))
            text->setProperty("textSize", pixels);
    }

    // The window's pixels that differ with the caption shown and hidden,
    // outside its box.
    int inkOutsideBox();

    QString described() const
    {
        return QStringLiteral("\"%1\" %2 px, %3 lines, %4x%5 in %6x%7%8")
            .arg(text->property("text").toString())
            .arg(TestSupport::drawnPixels(text))
            .arg(text->property("lineCount").toInt())
            .arg(text->property("contentWidth").toReal())
            .arg(text->property("contentHeight").toReal())
            .arg(text->width())
            .arg(text->height())
            .arg(text->property("truncated").toBool() ? QStringLiteral(", elided") : QString());
    }
};

// The pixels of the window that the text's ink covers outside the item's box.
int textInkOutside(QQuickWindow *pWindow, QQuickItem *pText)
{
    const QImage shown = pWindow->grabWindow();
    const QVariant color = pText->property("color");
    pText->setProperty("color", QColor(Qt::transparent));
    const QImage hidden = pWindow->grabWindow();
    pText->setProperty("color", color);
    const QRect box = pText->mapRectToScene(QRectF(0, 0, pText->width(), pText->height()))
                          .toAlignedRect()
                          .adjusted(-1, -1, 1, 1);
    int outside = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (!box.contains(x, y) && shown.pixel(x, y) != hidden.pixel(x, y))
                ++outside;
        }
    }
    return outside;
}

int Caption::inkOutsideBox()
{
    return textInkOutside(window->window(), text);
}

// Every line inside the box at a readable size, drawn nowhere else, and no
// word split into pieces.
void verifyInsideBox(Caption &caption)
{
    QQuickItem *pText = caption.text;
    const QByteArray what = caption.described().toUtf8();
    QVERIFY2(pText->property("contentWidth").toReal() <= pText->width() + 0.5, what);
    QVERIFY2(pText->property("contentHeight").toReal() <= pText->height() + 0.5, what);
    QVERIFY2(TestSupport::drawnPixels(pText) >= WTextFit::ReadablePixels, what);
    const int wrap = pText->property("wrapMode").toInt();
    QVERIFY2(wrap == WTextFit::NoWrap || wrap == WTextFit::WordWrap, what);
    QCOMPARE(caption.inkOutsideBox(), 0);
}

} // namespace

// A caption is fitted to its box by measuring it: drawn at its wanted size
// while it fits, shrunk to a readable floor, then broken at blanks, a word
// wider than its line elided, never drawn outside the box.
class TestWTextFit : public QObject
{
    Q_OBJECT

private slots:
    void fitsEveryBox_data();
    void fitsEveryBox();
    void labelRichTextFits_data();
    void labelRichTextFits();
    void labelCentredLinesKeepTheirLetters_data();
    void labelCentredLinesKeepTheirLetters();
    void labelTypedSizeOnPhone_data();
    void labelTypedSizeOnPhone();
    void switchedTextsKeepOneSize();
    void refitsWhenOneInputChanges();
    void noProbeItems();
    void holdsALineWhereOneFits();
    void aNewBoxMeasuresNothingMeasuredBefore();
    void fitsOncePerChange_data();
    void fitsOncePerChange();
    void fitsOncePerUserChange_data();
    void fitsOncePerUserChange();
    void opensFittingEachCaptionOnce_data();
    void opensFittingEachCaptionOnce();
    void fitsAtOnceWhereNoFrameComes_data();
    void fitsAtOnceWhereNoFrameComes();
    void linesMeasuredAsTheirTextDrawsThem_data();
    void linesMeasuredAsTheirTextDrawsThem();
    void readableLineFollowsTheCaptionsLook_data();
    void readableLineFollowsTheCaptionsLook();
    void readableLineFollowsANewTarget();
    void measuresFollowTheTextsLook_data();
    void measuresFollowTheTextsLook();
};

void TestWTextFit::fitsEveryBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSizeF>("box");
    QTest::addColumn<qreal>("pixels");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("lines"); // the lines drawn; 0: any that fit
    QTest::addColumn<bool>("elided");
    QTest::addColumn<bool>("wanted"); // drawn at the wanted size

    const int centre = Qt::AlignHCenter;
    const int left = Qt::AlignLeft;
    const int right = Qt::AlignRight;
    QTest::newRow("a letter in the smallest box") << "A" << QSizeF(15, 15) << 9.0 << centre << 1 << false << true;
    QTest::newRow("long text at 260x120") << LongText << QSizeF(260, 120) << 10.0 << centre << 1 << false << true;
    QTest::newRow("long text at 260x120, shrunk onto two lines")
        << LongText << QSizeF(260, 120) << 60.0 << left << 2 << false << false;
    QTest::newRow("shrunk, not broken") << LongText << QSizeF(200, 20) << 12.0 << centre << 1 << false << false;
    QTest::newRow("broken at blanks, 120x30") << LongText << QSizeF(120, 30) << 15.0 << centre << 0 << false << false;
    QTest::newRow("broken at blanks, 120x30, right") << LongText << QSizeF(120, 30) << 15.0 << right << 0 << false
                                                     << false;
    QTest::newRow("a word wider than 60x60") << LongText << QSizeF(60, 60) << 12.0 << centre << 0 << true << false;
    QTest::newRow("a word wider than 60x60, left") << LongText << QSizeF(60, 60) << 12.0 << left << 0 << true << false;
    QTest::newRow("smallest width") << LongText << QSizeF(15, 30) << 15.0 << centre << 1 << true << false;
    QTest::newRow("too many lines for the height") << LongText << QSizeF(100, readableLine() * 1.5) << 12.0 << centre
                                                   << 1 << true << false;
    QTest::newRow("wide word last") << "Saal Konferenzraumbeschallung" << QSizeF(40, 60) << 12.0 << centre << 0
                                    << true << false;
    QTest::newRow("caption and value") << "West Input\n-12.0 dB" << QSizeF(50, 30) << 12.0 << centre << 2 << false
                                       << false;
    QTest::newRow("caption and value fit") << "LOW\n-12.0 dB" << QSizeF(80, 40) << 12.0 << centre << 2 << false
                                           << true;
}

void TestWTextFit::fitsEveryBox()
{
    QFETCH(QString, text);
    QFETCH(QSizeF, box);
    QFETCH(qreal, pixels);
    QFETCH(int, alignment);
    QFETCH(int, lines);
    QFETCH(bool, elided);
    QFETCH(bool, wanted);
    Caption caption;
    QVERIFY(caption.isReady());
    QVERIFY(caption.set(text, box, pixels, alignment));
    // The owner's text stays the Text's own.
    QCOMPARE(caption.text->property("text").toString(), text);
    verifyInsideBox(caption);
    const QByteArray what = caption.described().toUtf8();
    if (lines > 0)
        QVERIFY2(caption.text->property("lineCount").toInt() == lines, what);
    QVERIFY2(caption.text->property("truncated").toBool() == elided, what);
    QVERIFY2((TestSupport::drawnPixels(caption.text) == qRound(pixels)) == wanted, what);
    // What an owner is told of the caption whole in that box is what the Text draws.
    const auto *pFit = caption.text->property("fit").value<WTextFit *>();
    QVERIFY(pFit);
    const bool whole = !caption.text->property("truncated").toBool();
    QVERIFY2(pFit->wholeSizeIn(box.width(), box.height()) == (whole ? TestSupport::drawnPixels(caption.text) : 0),
             what);
}

void TestWTextFit::labelRichTextFits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSizeF>("box");
    QTest::addColumn<bool>("whole"); // every word fits a line of the box
    QTest::newRow("plain, 120x30") << LongText << QSizeF(120, 30) << true;
    QTest::newRow("bold, 120x30") << "<b>" + LongText + "</b>" << QSizeF(120, 30) << true;
    QTest::newRow("italic, 260x120") << "<i>" + LongText + "</i>" << QSizeF(260, 120) << true;
    QTest::newRow("bold, 60x60") << "<b>" + LongText + "</b>" << QSizeF(60, 60) << false;
    QTest::newRow("smallest width") << LongText << QSizeF(15, 30) << false;
    QTest::newRow("too low for its lines") << "Saal Nord Ebene Drei Saal Nord Ebene Drei" << QSizeF(40, 14) << false;
}

// A label's rich text, which the Text does not elide, is shrunk and broken
// the same way, and what does not fit is cut at the label's edge.
void TestWTextFit::labelRichTextFits()
{
    QFETCH(QString, text);
    QFETCH(QSizeF, box);
    QFETCH(bool, whole);
    Caption caption(QStringLiteral("qrc:/qmlcontrol/QmlLabel.qml"));
    QVERIFY(caption.isReady());
    caption.text->setVisible(true);
    caption.text->setProperty("textFormat", int(Qt::RichText));
    QVERIFY(caption.set(text, box, box.height() * 0.5, Qt::AlignLeft));
    const QByteArray what = caption.described().toUtf8();
    // A rich text's font tells its size; its font information does not.
    QVERIFY2(caption.text->property("font").value<QFont>().pixelSize() >= WTextFit::ReadablePixels, what);
    if (whole) {
        QVERIFY2(caption.text->property("contentWidth").toReal() <= box.width() + 0.5, what);
        QVERIFY2(caption.text->property("contentHeight").toReal() <= box.height() + 0.5, what);
    }
    QCOMPARE(caption.inkOutsideBox(), 0);
}

void TestWTextFit::labelCentredLinesKeepTheirLetters_data()
{
    QTest::addColumn<int>("alignment");
    QTest::newRow("centred") << int(Qt::AlignHCenter);
    QTest::newRow("right") << int(Qt::AlignRight);
    QTest::newRow("left") << int(Qt::AlignLeft);
}

// Beside a word wider than the label, which is cut at its edge, a short line
// of a label's rich text keeps its place in the label and all its letters.
void TestWTextFit::labelCentredLinesKeepTheirLetters()
{
    QFETCH(int, alignment);
    Caption caption(QStringLiteral("qrc:/qmlcontrol/QmlLabel.qml"));
    QVERIFY(caption.isReady());
    caption.text->setVisible(true);
    caption.text->setProperty("textFormat", int(Qt::RichText));
    QVERIFY(caption.set(QStringLiteral("Saal Konferenzraumbeschallung Nord"), QSizeF(40, 40), 20, alignment));
    QCOMPARE(caption.inkOutsideBox(), 0);
    // The ink of the first line, "Saal", drawn alone and with the rest.
    const QImage shown = caption.window->window()->grabWindow();
    const QColor color = caption.text->property("color").value<QColor>();
    caption.text->setProperty("color", QColor(Qt::transparent));
    const QImage hidden = caption.window->window()->grabWindow();
    caption.text->setProperty("color", color);
    const QRect box = caption.text->mapRectToScene(QRectF(0, 0, 40, 40)).toAlignedRect();
    const qreal contentHeight = caption.text->property("contentHeight").toReal();
    const int top = box.top() + int((box.height() - contentHeight) / 2);
    int left = box.right();
    int right = box.left();
    for (int y = top; y < top + int(contentHeight / 3); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (shown.pixel(x, y) != hidden.pixel(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    const QByteArray what = QStringLiteral("first line drawn from %1 to %2 in %3")
                                .arg(left)
                                .arg(right)
                                .arg(TestSupport::rectText(box))
                                .toUtf8();
    const QFont font = caption.text->property("font").value<QFont>();
    QVERIFY2(right - left + 2 >= QFontMetricsF(font).horizontalAdvance(QStringLiteral("Saal")), what);
}

void TestWTextFit::labelTypedSizeOnPhone_data()
{
    QTest::addColumn<QString>("size"); // typed into the label's page
    QTest::addColumn<bool>("whole");
    QTest::newRow("120x30") << "type m_pWidthEdit 120; type m_pHeightEdit 30" << true;
    QTest::newRow("260x120") << "type m_pWidthEdit 260; type m_pHeightEdit 120" << true;
    QTest::newRow("smallest width") << "type m_pWidthEdit 15; type m_pHeightEdit 30" << false;
}

// A label placed on the phone's canvas, its long text and its size typed on
// its page: the text draws inside the label, its lines no wider than it.
void TestWTextFit::labelTypedSizeOnPhone()
{
    QFETCH(QString, size);
    QFETCH(bool, whole);
    EditorFixture editor;
    QVERIFY(editor.isReady());
    QVERIFY(EditorSteps(&editor).run("graphic Label 40 60; select 0; type m_pLabelEdit " + LongText + "; " + size));
    const CControl *pLabel = editor.panel()->children().first();
    const WWidget *pWidget = pLabel->findWidget(QStringLiteral("label"));
    QVERIFY(pWidget);
    auto *pText = qobject_cast<QQuickItem *>(pWidget->widget());
    QVERIFY(pText);
    QCOMPARE(pText->property("text").toString(), LongText);
    const QByteArray what = QStringLiteral("%1 px, %2x%3 in %4x%5")
                                .arg(pText->property("font").value<QFont>().pixelSize())
                                .arg(pText->property("contentWidth").toReal())
                                .arg(pText->property("contentHeight").toReal())
                                .arg(pText->width())
                                .arg(pText->height())
                                .toUtf8();
    QVERIFY2(pText->property("font").value<QFont>().pixelSize() >= WTextFit::ReadablePixels, what);
    if (whole) {
        QVERIFY2(pText->property("contentWidth").toReal() <= pText->width() + 0.5, what);
        QVERIFY2(pText->property("contentHeight").toReal() <= pText->height() + 0.5, what);
    }
    QCOMPARE(textInkOutside(editor.view(), pText), 0);
}

// A button fits every text it may show, so that it keeps one size when it
// switches between them.
void TestWTextFit::switchedTextsKeepOneSize()
{
    Caption caption;
    QVERIFY(caption.isReady());
    caption.text->setProperty("texts", QStringList{QStringLiteral("MUTE"), QStringLiteral("UNMUTE")});
    QVERIFY(caption.set(QStringLiteral("MUTE"), QSizeF(40, 20), 14));
    const int muted = TestSupport::drawnPixels(caption.text);
    QVERIFY2(muted < 14, qPrintable(caption.described()));
    caption.text->setProperty("text", QStringLiteral("UNMUTE"));
    QVERIFY(caption.drawn());
    QCOMPARE(TestSupport::drawnPixels(caption.text), muted);
    verifyInsideBox(caption);
}

// A box that changes only in width, or only in height, a new text and a new
// wanted size are each fitted anew.
void TestWTextFit::refitsWhenOneInputChanges()
{
    Caption caption;
    QVERIFY(caption.isReady());
    QVERIFY(caption.set(QStringLiteral("Stage Left"), QSizeF(200, 40), 16));
    QCOMPARE(TestSupport::drawnPixels(caption.text), 16);
    // Narrower than "Stage" at 16: neither one line nor two hold it there.
    caption.text->setWidth(40);
    QVERIFY(caption.drawn());
    QVERIFY2(TestSupport::drawnPixels(caption.text) < 16, qPrintable(caption.described()));
    verifyInsideBox(caption);
    caption.text->setWidth(200);
    QVERIFY(caption.drawn());
    QCOMPARE(TestSupport::drawnPixels(caption.text), 16);
    caption.text->setHeight(readableLine() * 1.5);
    QVERIFY(caption.drawn());
    QVERIFY2(TestSupport::drawnPixels(caption.text) < 16, qPrintable(caption.described()));
    verifyInsideBox(caption);
    caption.text->setHeight(40);
    QVERIFY(caption.drawn());
    QCOMPARE(TestSupport::drawnPixels(caption.text), 16);
    caption.text->setProperty("text", LongText);
    QVERIFY(caption.drawn());
    QVERIFY2(TestSupport::drawnPixels(caption.text) < 16, qPrintable(caption.described()));
    verifyInsideBox(caption);
    caption.text->setProperty("text", QStringLiteral("Stage Left"));
    caption.setPixels(20);
    QVERIFY(caption.drawn());
    QCOMPARE(TestSupport::drawnPixels(caption.text), 20);
}

// The fit is measured, not laid out by copies of the text: a caption is one item.
void TestWTextFit::noProbeItems()
{
    Caption caption;
    QVERIFY(caption.isReady());
    QVERIFY(caption.set(LongText, QSizeF(60, 60), 12));
    QCOMPARE(caption.text->childItems().size(), 0);
}

// A box lower than a line at the readable size holds none: its owner leaves
// the caption out rather than draw it over what lies beside.
void TestWTextFit::holdsALineWhereOneFits()
{
    Caption caption;
    QVERIFY(caption.isReady());
    QVERIFY(caption.set(LongText, QSizeF(100, readableLine()), 12));
    QVERIFY2(caption.text->property("holdsALine").toBool(), qPrintable(caption.described()));
    verifyInsideBox(caption);
    caption.text->setHeight(readableLine() - 1);
    QVERIFY(caption.drawn());
    QVERIFY2(!caption.text->property("holdsALine").toBool(), qPrintable(caption.described()));
}

// The texts' unbroken sizes are kept by pixel size: a box or wanted size met
// before, in width or in height, is fitted again without laying anything out,
// also where the owner derives the wanted size from the height, as most do.
void TestWTextFit::aNewBoxMeasuresNothingMeasuredBefore()
{
    Caption caption;
    QVERIFY(caption.isReady());
    QVERIFY(caption.set(QStringLiteral("Stage Left"), QSizeF(200, 40), 16));
    const QList<QSizeF> boxes{{200, 40}, {200, 30}, {40, 30}, {200, 50}, {50, 50}, {200, 40}};
    // Each box's size and lines.
    const auto fitEach = [&] {
        QList<QPair<int, int>> drawn;
        for (const QSizeF &box : boxes) {
            caption.text->setSize(box);
            caption.setPixels(box.height() * 0.4);
            if (!caption.drawn())
                return QList<QPair<int, int>>();
            drawn << qMakePair(TestSupport::drawnPixels(caption.text), caption.text->property("lineCount").toInt());
        }
        return drawn;
    };
    const QList<QPair<int, int>> first = fitEach();
    QCOMPARE(first.size(), boxes.size());
    // 40x30 holds it at 12 only broken, or shrunk: measured otherwise than the others.
    QVERIFY2(first.at(2).first < 12 || first.at(2).second > 1, qPrintable(caption.described()));
    const quint64 before = WTextFit::measureCount();
    QCOMPARE(fitEach(), first);
    QCOMPARE(WTextFit::measureCount(), before);
    // A new text is measured anew.
    caption.text->setProperty("text", QStringLiteral("Stage Right"));
    QVERIFY(caption.drawn());
    QVERIFY(WTextFit::measureCount() > before);
}

namespace {

// An owner that binds its caption's width and height apart, as the controls
// do: each binding follows the owner's size in turn.
const QByteArray ApartOwner = R"(
import QtQuick
Item {
    width: 200
    height: 90
    FittedText {
        width: parent.width - 6
        height: parent.height / 3
        text: "Konferenzraumbeschallung Saal Nord"
        pixels: 16
    }
}
)";

// The fits below an item that fit a Text's box.
QList<WTextFit *> targetedFits(QQuickItem *pRoot)
{
    QList<WTextFit *> fits;
    for (WTextFit *pFit : pRoot->findChildren<WTextFit *>()) {
        if (pFit->target())
            fits.append(pFit);
    }
    return fits;
}

// The fits of every control on the editor's panel that fit a Text's box.
QList<WTextFit *> panelFits(EditorFixture &editor)
{
    QList<WTextFit *> fits;
    for (const CControl *pControl : editor.panel()->children()) {
        for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
            if (auto *pItem = pWidget ? qobject_cast<QQuickItem *>(pWidget->widget()) : nullptr)
                fits << targetedFits(pItem);
        }
    }
    return fits;
}

// What a fit gives its owner, read through its getters.
QString fitResult(const WTextFit *pFit)
{
    return QStringLiteral("%1 px, wrap %2, %3 lines, %4, least %5")
        .arg(pFit->pixelSize())
        .arg(pFit->wrapMode())
        .arg(pFit->maximumLineCount())
        .arg(pFit->holdsALine() ? QStringLiteral("holds a line") : QStringLiteral("holds none"))
        .arg(pFit->floorLeastWidth());
}

// What a fit is made of, as far as its owner changes it.
QString fitInput(const WTextFit *pFit)
{
    const QQuickItem *pText = pFit->target();
    return QStringLiteral("%1x%2 at %3 px").arg(pText->width()).arg(pText->height()).arg(pFit->pixels());
}

// Those of each fit, in order.
QStringList fitInputs(const QList<WTextFit *> &fits)
{
    QStringList inputs;
    for (const WTextFit *pFit : fits)
        inputs << fitInput(pFit);
    return inputs;
}

QStringList fitResults(const QList<WTextFit *> &fits)
{
    QStringList results;
    for (const WTextFit *pFit : fits)
        results << fitResult(pFit);
    return results;
}

// How many fits' inputs differ from before to after, and the two for messages.
int changedInputs(const QStringList &before, const QStringList &after, QByteArray *pWhat)
{
    int changed = 0;
    for (int i = 0; i < after.size(); ++i)
        changed += after.at(i) != before.at(i) ? 1 : 0;
    *pWhat = (before.join(QStringLiteral(", ")) + QStringLiteral(" -> ") + after.join(QStringLiteral(", "))).toUtf8();
    return changed;
}

} // namespace

void TestWTextFit::fitsOncePerChange_data()
{
    QTest::addColumn<QString>("owner"); // a control's file, or none for ApartOwner
    QTest::addColumn<QSizeF>("size"); // what the owner is resized to
    QTest::addColumn<bool>("apart"); // its width and height set one after the other

    QTest::newRow("binding owner, setSize") << QString() << QSizeF(90, 150) << false;
    QTest::newRow("binding owner, width then height") << QString() << QSizeF(90, 150) << true;
    QTest::newRow("binding owner, smaller") << QString() << QSizeF(60, 40) << true;
    QTest::newRow("button") << "qrc:/qmlcontrol/QmlButton.qml" << QSizeF(40, 70) << true;
    QTest::newRow("meter") << "qrc:/qmlcontrol/QmlMeter.qml" << QSizeF(50, 400) << true;
    QTest::newRow("fader's value") << "qrc:/qmlcontrol/QmlTextEdit.qml" << QSizeF(30, 12) << true;
    QTest::newRow("label") << "qrc:/qmlcontrol/QmlLabel.qml" << QSizeF(30, 14) << false;
}

// An owner's new size is fitted once, with the final box, before the frame
// that shows it: the box its width gives with the old height never exists,
// and is not fitted. What is drawn then is what a fresh fit of that box gives.
void TestWTextFit::fitsOncePerChange()
{
    QFETCH(QString, owner);
    QFETCH(QSizeF, size);
    QFETCH(bool, apart);
    QmlCanvasFixture canvas;
    CanvasWindow window(canvas.canvas(), QSize(600, 400));
    QVERIFY(window.isReady());
    QPointer<QQuickItem> pOwner;
    if (owner.isEmpty()) {
        QQmlComponent component(canvas.engine());
        component.setData(ApartOwner, QUrl(QStringLiteral("qrc:/qmlcontrol/ApartOwner.qml")));
        pOwner = qobject_cast<QQuickItem *>(component.create(canvas.context()));
        QVERIFY2(pOwner, qPrintable(component.errorString()));
        pOwner->setParentItem(canvas.canvas());
    } else {
        pOwner = qobject_cast<QQuickItem *>(canvas.create(QUrl(owner)));
        QVERIFY2(pOwner, qPrintable(canvas.warnings().join(QLatin1Char('\n'))));
        pOwner->setSize(QSizeF(80, 120));
        pOwner->setProperty("text", QStringLiteral("Saal Nord Ebene 3"));
    }
    const std::unique_ptr<QQuickItem> deleteOwner(pOwner);
    pOwner->setPosition(QPointF(20, 20));
    pOwner->setVisible(true);
    const QList<WTextFit *> fits = targetedFits(pOwner);
    QVERIFY(!fits.isEmpty());
    QVERIFY(TestSupport::waitForFrame(pOwner));

    const QStringList before = fitInputs(fits);
    const QSizeF start = pOwner->size();
    const quint64 fitted = WTextFit::fitCount();
    if (apart) {
        // As a control's bounds are applied.
        pOwner->setWidth(size.width());
        pOwner->setHeight(size.height());
    } else {
        pOwner->setSize(size);
    }
    QVERIFY(TestSupport::waitForFrame(pOwner));
    QByteArray what;
    const int changed = changedInputs(before, fitInputs(fits), &what);
    QVERIFY2(changed > 0, what);
    QVERIFY2(WTextFit::fitCount() - fitted == quint64(changed), what + QByteArray(" fitted ")
                                                                     + QByteArray::number(WTextFit::fitCount() - fitted));

    // Drawn as a fit made afresh for the box it shows.
    for (const WTextFit *pFit : fits) {
        QQuickItem *pText = pFit->target();
        WTextFit fresh;
        fresh.setPixels(pFit->pixels());
        fresh.setTexts(pFit->texts());
        fresh.setTarget(pText);
        const QByteArray which = fitInput(pFit).toUtf8();
        QCOMPARE(pFit->pixelSize(), fresh.pixelSize());
        QCOMPARE(pFit->wrapMode(), fresh.wrapMode());
        QCOMPARE(pFit->maximumLineCount(), fresh.maximumLineCount());
        QCOMPARE(pFit->holdsALine(), fresh.holdsALine());
        QCOMPARE(pFit->floorLeastWidth(), fresh.floorLeastWidth());
        QVERIFY2(pText->property("font").value<QFont>().pixelSize() == fresh.pixelSize(), which);
        QVERIFY2(pText->property("wrapMode").toInt() == fresh.wrapMode(), which);
        QVERIFY2(pText->property("maximumLineCount").toInt() == fresh.maximumLineCount(), which);
    }

    // Read before the frame, the fit is already the one of the box as it is.
    const QStringList drawn = fitResults(fits);
    pOwner->setSize(start);
    const QStringList read = fitResults(fits);
    QVERIFY(TestSupport::waitForFrame(pOwner));
    const QStringList shown = fitResults(fits);
    QCOMPARE(read, shown);
    QVERIFY2(shown != drawn, qPrintable(shown.join(QStringLiteral(", "))));
}

void TestWTextFit::fitsOncePerUserChange_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("change");
    const QString smaller = QStringLiteral("canvas 7.5 Landscape");
    QTest::newRow("fader, smaller canvas") << "design Lobby Gain/Level 40 40" << smaller;
    QTest::newRow("stage controls, smaller canvas")
        << "design Mic Inputs/Level 20 40; design Mic Inputs/Mute 73 40; design Mic Inputs/Meter 150 40" << smaller;
    QTest::newRow("meter, smaller canvas") << "design Mic Inputs/Meter 130 40" << smaller;
}

// A control the editor gives a new width and height, one after the other as
// its bounds are applied, fits each of its captions once, for the box the
// next frame shows.
void TestWTextFit::fitsOncePerUserChange()
{
    QFETCH(QString, setup);
    QFETCH(QString, change);
    EditorFixture editor;
    QVERIFY(editor.isReady());
    DesignFixture design;
    design.addLevelRange();
    design.addStageBlocks();
    EditorSteps steps(&editor, design);
    QVERIFY(steps.run(setup));
    const QList<WTextFit *> fits = panelFits(editor);
    QVERIFY(!fits.isEmpty());
    const QStringList before = fitInputs(fits);
    const quint64 fitted = WTextFit::fitCount();
    QVERIFY(steps.run(change));
    QByteArray what;
    const int changed = changedInputs(before, fitInputs(fits), &what);
    what += " fitted " + QByteArray::number(WTextFit::fitCount() - fitted);
    QVERIFY2(changed > 0, what);
    QVERIFY2(WTextFit::fitCount() - fitted == quint64(changed), what);
}

void TestWTextFit::opensFittingEachCaptionOnce_data()
{
    QTest::addColumn<QString>("setup");
    QTest::newRow("fader") << "design Lobby Gain/Level 40 40";
    QTest::newRow("turned fader") << "design Lobby Gain/Level 40 40; select 0; tick m_pHorizontalRadioButton";
    QTest::newRow("stage controls")
        << "design Mic Inputs/Level 20 40; design Mic Inputs/Mute 73 40; design Mic Inputs/Meter 150 40";
    QTest::newRow("label") << "graphic Label 40 40; select 0; type m_pLabelEdit Willkommen im Großen Saal";
}

// File › Open fits each caption it shows once, for the box of the first
// frame: not at every step of the controls' making, nor where the fader's
// layout draws its label's caption with a fitted Text of its own.
void TestWTextFit::opensFittingEachCaptionOnce()
{
    QFETCH(QString, setup);
    EditorFixture editor;
    QVERIFY(editor.isReady());
    DesignFixture design;
    design.addLevelRange();
    design.addStageBlocks();
    QVERIFY(EditorSteps(&editor, design).run(setup));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("opened.cpz"));
    QVERIFY(editor.saveProjectAs(path));
    const quint64 fitted = WTextFit::fitCount();
    QVERIFY(editor.openProject(path));
    QVERIFY(editor.panel() && !editor.panel()->children().isEmpty());
    const QList<WTextFit *> fits = panelFits(editor);
    QVERIFY(!fits.isEmpty());
    QVERIFY(TestSupport::waitForFrame(fits.first()->target()));
    const QByteArray what = fitResults(fits).join(QStringLiteral("; ")).toUtf8() + " fitted "
                            + QByteArray::number(WTextFit::fitCount() - fitted) + " times";
    QVERIFY2(WTextFit::fitCount() - fitted <= quint64(fits.size()), what);
}

void TestWTextFit::fitsAtOnceWhereNoFrameComes_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("in no window") << "none";
    QTest::newRow("in a hidden window") << "hidden";
    QTest::newRow("window hidden before its frame") << "hidden later";
    QTest::newRow("taken out of its window before the frame") << "taken out";
}

// A caption no shown window will draw, or that one will no longer draw, is
// fitted at once: what its Text holds is never the fit of an old box.
void TestWTextFit::fitsAtOnceWhereNoFrameComes()
{
    QFETCH(QString, where);
    Caption caption;
    QVERIFY(caption.text);
    if (where == QLatin1String("none"))
        caption.window.reset();
    QVERIFY(caption.set(QStringLiteral("Stage Left"), QSizeF(200, 40), 16));
    QCOMPARE(caption.text->property("font").value<QFont>().pixelSize(), 16);
    if (where == QLatin1String("hidden"))
        caption.window->window()->hide();
    // Narrower than "Stage" at 16: neither one line nor two hold it there.
    caption.text->setWidth(40);
    if (where == QLatin1String("hidden later"))
        caption.window->window()->hide();
    if (where == QLatin1String("taken out"))
        caption.text->setParentItem(nullptr);
    const int fitted = caption.text->property("font").value<QFont>().pixelSize();
    QVERIFY2(fitted < 16, qPrintable(caption.described()));
    WTextFit fresh;
    fresh.setPixels(16);
    fresh.setTarget(caption.text);
    QCOMPARE(fitted, fresh.pixelSize());
}

namespace {

// A Text of single lines whose sizes its owner asks of its fit, as the level
// buttons' caption and value are.
const QByteArray MeasuredLine = R"(
import QtQuick
import wtextfit
Text {
    id: drawn
    font.family: CaptionFont.family
    wrapMode: Text.NoWrap
    elide: Text.ElideRight
    readonly property TextFit measure: TextFit { target: drawn }
}
)";

} // namespace

void TestWTextFit::linesMeasuredAsTheirTextDrawsThem_data()
{
    QTest::addColumn<int>("renderType"); // Text.QtRendering 0, Text.NativeRendering 1
    QTest::addColumn<QMarginsF>("paddings");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<qreal>("letterSpacing");
    QTest::addColumn<int>("hinting"); // QFont::HintingPreference
    const int hinted = QFont::PreferFullHinting;
    QTest::newRow("plain") << 0 << QMarginsF() << false << 0.0 << int(QFont::PreferDefaultHinting);
    QTest::newRow("paddings") << 0 << QMarginsF(5, 3, 8, 4) << false << 0.0 << int(QFont::PreferDefaultHinting);
    // Native rendering lays glyphs out on whole pixels where the font is hinted.
    QTest::newRow("native rendering, hinted") << 1 << QMarginsF() << false << 0.0 << hinted;
    QTest::newRow("native rendering, hinted, paddings") << 1 << QMarginsF(4, 2, 6, 3) << false << 0.0 << hinted;
    QTest::newRow("hinted, drawn by Qt") << 0 << QMarginsF() << false << 0.0 << hinted;
    QTest::newRow("bold, spaced letters") << 0 << QMarginsF() << true << 1.5 << int(QFont::PreferDefaultHinting);
}

// What an owner asks of a Text's fit about single lines holds for that Text
// as drawn, in its own font, render type and paddings: a line is shown
// whole at the largest size given for it and elided one pixel larger; a box
// said to hold a line at the readable size holds it, and a box a little
// smaller does not; lines elided for a width are drawn whole in it.
void TestWTextFit::linesMeasuredAsTheirTextDrawsThem()
{
    QFETCH(int, renderType);
    QFETCH(QMarginsF, paddings);
    QFETCH(bool, bold);
    QFETCH(qreal, letterSpacing);
    QFETCH(int, hinting);
    QmlCanvasFixture canvas;
    QQmlComponent component(canvas.engine());
    component.setData(MeasuredLine, QUrl(QStringLiteral("qrc:/qmlcontrol/MeasuredLine.qml")));
    const std::unique_ptr<QObject> pRoot(component.create(canvas.context()));
    auto *pText = qobject_cast<QQuickItem *>(pRoot.get());
    QVERIFY2(pText, qPrintable(component.errorString()));
    auto *pFit = pText->property("measure").value<WTextFit *>();
    QVERIFY(pFit);
    pText->setProperty("renderType", renderType);
    pText->setProperty("leftPadding", paddings.left());
    pText->setProperty("topPadding", paddings.top());
    pText->setProperty("rightPadding", paddings.right());
    pText->setProperty("bottomPadding", paddings.bottom());
    QFont font = pText->property("font").value<QFont>();
    font.setBold(bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    font.setHintingPreference(QFont::HintingPreference(hinting));
    pText->setProperty("font", font);
    const auto drawAt = [&](const QString &text, qreal width, int pixels) {
        QFont sized = pText->property("font").value<QFont>();
        sized.setPixelSize(pixels);
        pText->setProperty("font", sized);
        pText->setProperty("text", text);
        pText->setWidth(width);
        return pText->property("truncated").toBool();
    };
    const auto described = [&] {
        return QStringLiteral("\"%1\" %2 px in %3 wide: %4 wide")
            .arg(pText->property("text").toString())
            .arg(TestSupport::drawnPixels(pText))
            .arg(pText->width())
            .arg(pText->implicitWidth());
    };

    const QString line = QStringLiteral("Stage Box Input 12");
    for (const qreal width : {125.0, 150.5, 190.0, 260.0}) {
        const int pixels = pFit->largestInWidth(line, width, 40);
        QVERIFY2(pixels > WTextFit::ReadablePixels && pixels < 40, qPrintable(QString::number(pixels)));
        QVERIFY2(!drawAt(line, width, pixels), qPrintable(described()));
        QVERIFY2(drawAt(line, width, pixels + 1), qPrintable(described()));
        // A line at that size is as high as the Text drawing it.
        drawAt(line, width, pixels);
        QCOMPARE(pFit->lineHeightAt(pixels), pText->implicitHeight());
    }

    // The Text's own size for a line at the readable size holds it, a box a pixel smaller does not.
    const QString longLine = LongText + QLatin1Char(' ') + LongText;
    drawAt(longLine, 1000, WTextFit::ReadablePixels);
    const QSizeF whole(pText->implicitWidth(), pText->implicitHeight());
    QVERIFY2(pFit->holdsWhole(longLine, whole.width(), whole.height()), qPrintable(described()));
    QVERIFY2(!pFit->holdsWhole(longLine, whole.width() - 1, whole.height()), qPrintable(described()));
    QVERIFY2(!pFit->holdsWhole(longLine, whole.width(), whole.height() - 1), qPrintable(described()));
    QVERIFY(pFit->holdsLines(2, 2 * whole.height() - paddings.top() - paddings.bottom()));
    QVERIFY(!pFit->holdsLines(2, 2 * whole.height() - paddings.top() - paddings.bottom() - 1));
    QCOMPARE(pFit->wholeSize({line, QStringLiteral("12")}, whole.width(), whole.height(), 20),
             int(WTextFit::ReadablePixels));
}

namespace {

// The Text a row names in a control: by its object name ("#value"), the
// caption that carries its fit ("fit"), or its text.
QQuickItem *namedText(QQuickItem *pControl, const QString &which)
{
    for (QQuickItem *pItem : pControl->findChildren<QQuickItem *>()) {
        if (!pItem->inherits("QQuickText"))
            continue;
        if (which.startsWith(QLatin1Char('#')) ? pItem->objectName() == which.mid(1)
            : which == QLatin1String("fit")    ? pItem->property("fit").isValid()
                                               : pItem->property("text").toString() == which)
            return pItem;
    }
    return nullptr;
}

} // namespace

void TestWTextFit::readableLineFollowsTheCaptionsLook_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("property"); // the control's readable line, as it lays out its caption
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QString>("change");
    const QString button = QStringLiteral("qrc:/qmlcontrol/QmlButton.qml");
    const QString meter = QStringLiteral("qrc:/qmlcontrol/QmlMeter.qml");
    for (const char *change : {"render type", "weight", "paddings"}) {
        QTest::addRow("button, %s", change) << button << QByteArray("readableLine") << QSizeF(75, 20) << change;
        // Low enough that its caption's row is a readable line.
        QTest::addRow("meter, %s", change) << meter << QByteArray("textHeight") << QSizeF(25, 40) << change;
    }
}

// A control that lays out its caption around a line at the readable size
// follows the caption's look, changed after the control was made: its line
// is measured again; the caption taking a new fitted size is no change.
void TestWTextFit::readableLineFollowsTheCaptionsLook()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, property);
    QFETCH(QSizeF, size);
    QFETCH(QString, change);
    Caption control(file);
    QVERIFY(control.isReady());
    QQuickItem *pControl = control.text;
    pControl->setSize(size);
    pControl->setVisible(true);
    QQuickItem *pCaption = namedText(pControl, QStringLiteral("fit"));
    QVERIFY(pCaption);
    auto *pFit = pCaption->property("fit").value<WTextFit *>();
    QVERIFY(pFit);
    QVERIFY(control.drawn());
    const qreal before = pFit->lineHeightAt(WTextFit::ReadablePixels);
    QCOMPARE(pControl->property(property).toReal(), before);

    // Told once where the line changes: a new render type or weight may leave it as it is.
    QSignalSpy changed(pFit, &WTextFit::readableLineHeightChanged);
    QFont font = pCaption->property("font").value<QFont>();
    if (change == QLatin1String("render type")) {
        pCaption->setProperty("renderType", 1); // Text.NativeRendering
    } else if (change == QLatin1String("weight")) {
        font.setWeight(QFont::Black);
        pCaption->setProperty("font", font);
    } else {
        pCaption->setProperty("topPadding", 5);
    }
    const qreal after = pFit->lineHeightAt(WTextFit::ReadablePixels);
    if (change == QLatin1String("paddings"))
        QCOMPARE(after, before + 5);
    QCOMPARE(pControl->property(property).toReal(), after);
    QCOMPARE(changed.count(), after == before ? 0 : 1);

    // Drawn at another size, its readable line stays.
    changed.clear();
    font = pCaption->property("font").value<QFont>();
    font.setPixelSize(font.pixelSize() + 9);
    pCaption->setProperty("font", font);
    QVERIFY(control.drawn());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(pControl->property(property).toReal(), after);
}

// A fit given another Text measures the readable line in that one's look.
void TestWTextFit::readableLineFollowsANewTarget()
{
    QmlCanvasFixture canvas;
    QQmlComponent component(canvas.engine());
    component.setData(R"(
import QtQuick
import wtextfit
Item {
    property bool second: false
    readonly property real line: fit.readableLineHeight
    readonly property TextFit fit: TextFit { target: second ? padded : plain }
    Text { id: plain; objectName: "plain"; text: "Saal" }
    Text { id: padded; text: "Saal"; topPadding: 4; bottomPadding: 3; renderType: Text.NativeRendering }
}
)",
                      QUrl(QStringLiteral("qrc:/qmlcontrol/TwoTargets.qml")));
    const std::unique_ptr<QObject> pRoot(component.create(canvas.context()));
    QVERIFY2(pRoot, qPrintable(component.errorString()));
    auto *pFit = pRoot->property("fit").value<WTextFit *>();
    QVERIFY(pFit);
    const qreal plain = pFit->lineHeightAt(WTextFit::ReadablePixels);
    QCOMPARE(pRoot->property("line").toReal(), plain);
    pRoot->setProperty("second", true);
    QVERIFY(pFit->lineHeightAt(WTextFit::ReadablePixels) > plain + 5);
    QCOMPARE(pRoot->property("line").toReal(), pFit->lineHeightAt(WTextFit::ReadablePixels));
    // The Text it left is followed no more.
    auto *pPlain = pRoot->findChild<QQuickItem *>(QStringLiteral("plain"));
    QVERIFY(pPlain);
    QSignalSpy changed(pFit, &WTextFit::readableLineHeightChanged);
    pPlain->setProperty("topPadding", 10);
    QCOMPARE(changed.count(), 0);
}

void TestWTextFit::measuresFollowTheTextsLook_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QString>("which"); // the Text whose fit measures it
    QTest::addColumn<QByteArray>("padding");
    QTest::addColumn<qreal>("amount");
    QTest::addColumn<QByteArray>("property"); // of the control, or the Text's pixel size
    QTest::addColumn<QVariantMap>("given"); // to the control
    const QString levels = QStringLiteral("qrc:/qmlcontrol/QmlLevelButtons.qml");
    // A third of the height is the value's room: 50 units, 20 pixels wanted.
    QTest::newRow("level buttons, value shown")
        << levels << QSizeF(90, 150) << "#value" << QByteArray("topPadding") << 45.0 << QByteArray("valueShown") << QVariantMap();
    // What is left holds one line at the readable size, not two.
    QTest::newRow("level buttons, caption shown")
        << levels << QSizeF(90, 150) << "#value" << QByteArray("topPadding") << 38.0 << QByteArray("captionShown") << QVariantMap();
    QTest::newRow("level buttons, value's height")
        << levels << QSizeF(90, 150) << "#value" << QByteArray("bottomPadding") << 20.0 << QByteArray("valuePixels") << QVariantMap();
    QTest::newRow("level buttons, value's width")
        << levels << QSizeF(90, 150) << "#value" << QByteArray("leftPadding") << 65.0 << QByteArray("valuePixels") << QVariantMap();
    QTest::newRow("meter, units shown") << QStringLiteral("qrc:/qmlcontrol/QmlMeter.qml") << QSizeF(40, 60) << "fit"
                                        << QByteArray("topPadding") << 45.0 << QByteArray("showsUnits") << QVariantMap{{"text", "Pegel"}};
    QTest::newRow("dialer key, first line") << QStringLiteral("qrc:/qmlcontrol/QmlDialerButton.qml")
                                            << QSizeF(60, 80) << "5" << QByteArray("leftPadding") << 50.0
                                            << QByteArray() << QVariantMap{{"textLine1", "5"}};
    QTest::newRow("room strip, names") << QStringLiteral("qrc:/qmlcontrol/QmlActiveRoomCombo.qml")
                                       << QSizeF(200, 40) << "#placeholder" << QByteArray("topPadding") << 20.0
                                       << QByteArray("namePixels") << QVariantMap();
    // The image gives way to a caption whose room its paddings take.
    const QVariantMap button{{"hasText", true},
                             {"hasImage", true},
                             {"offImage", "qrc:/images/meterGreen.png"},
                             {"onText", "Saal"},
                             {"offText", "Saal"}};
    QTest::newRow("button, image beside its caption")
        << QStringLiteral("qrc:/qmlcontrol/QmlButton.qml") << QSizeF(160, 50) << "fit" << QByteArray("leftPadding")
        << 60.0 << QByteArray("imageSide") << button;
}

// What a control works out from its Texts' measures follows a Text's look
// changed after the control was made, paddings being what no font hides;
// the Text drawn at another size is no new measure.
void TestWTextFit::measuresFollowTheTextsLook()
{
    QFETCH(QString, file);
    QFETCH(QSizeF, size);
    QFETCH(QString, which);
    QFETCH(QByteArray, padding);
    QFETCH(qreal, amount);
    QFETCH(QByteArray, property);
    QFETCH(QVariantMap, given);
    Caption control(file);
    QVERIFY(control.isReady());
    QQuickItem *pControl = control.text;
    for (auto it = given.cbegin(); it != given.cend(); ++it)
        QVERIFY(pControl->setProperty(it.key().toLatin1(), it.value()));
    pControl->setSize(size);
    pControl->setVisible(true);
    QVERIFY(control.drawn());
    QQuickItem *pText = namedText(pControl, which);
    QVERIFY(pText);
    const auto result = [&] {
        return property.isEmpty() ? QVariant(pText->property("font").value<QFont>().pixelSize())
                                  : pControl->property(property);
    };
    const QVariant before = result();
    QVERIFY(before.isValid());
    WTextFit *pFit = nullptr;
    for (WTextFit *pEach : pControl->findChildren<WTextFit *>()) {
        if (pEach->target() == pText)
            pFit = pEach;
    }
    QVERIFY(pFit);
    QSignalSpy changed(pFit, &WTextFit::measureChanged);

    pText->setProperty(padding, amount);
    const QVariant padded = result();
    QVERIFY2(padded != before, qPrintable(before.toString()));
    QVERIFY(control.drawn());
    QCOMPARE(result(), padded);
    pText->setProperty(padding, 0);
    QCOMPARE(result(), before);
    QCOMPARE(changed.count(), 2);

    // Drawn at another size, its measures stay.
    QFont font = pText->property("font").value<QFont>();
    font.setPixelSize(font.pixelSize() + 9);
    pText->setProperty("font", font);
    QVERIFY(control.drawn());
    QCOMPARE(changed.count(), 2);
}

VVB_TEST_MAIN(TestWTextFit)
#include "tst_wtextfit.moc"
