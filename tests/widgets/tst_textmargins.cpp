#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/DesignFixture.h"
#include "support/DrawnCaptions.h"
#include "support/HiddenSelections.h"
#include "support/EditorFixture.h"
#include "support/RowEditor.h"
#include "support/EditorSteps.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "support/TextInk.h"
#include "widgets/WTextFit.h"
#include "widgets/WWidget.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QtMath>
#include <QMarginsF>
#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QTest>

namespace {

// The design with the stage blocks: the equaliser's bypass buttons and the
// automatic mixer's mutes, which show a speaker beside their caption.
DesignFixture borderDesign()
{
    DesignFixture design;
    design.addLevelRange();
    design.addStageBlocks();
    return design;
}

// How far inside its control's outer edge a text's ink keeps at least: the
// border's width and two units more. The ink check widens it by a unit for
// anti-aliasing, so the shape checked lies a unit further in.
constexpr qreal InkInset = 4;

// A label dropped at the foot of the canvas as it is now, below everything
// else: a smaller canvas then makes the whole panel smaller.
QString footLabel(EditorFixture &editor)
{
    const QQuickItem *pArea = editor.model()->qmlRootItem();
    return QStringLiteral("graphic Label 40 %1").arg(int(pArea->height()) - 30);
}

// The texts of a control whose ink lies on or beyond its border (that far
// inside its bounds), or in its round corners (of that share of its height),
// each with the pixels that do.
// The selection's frame and handles are hidden while the window is read.
QStringList textsOnTheBorder(const CControl *pControl, EditorFixture &editor, qreal roundShare,
                             const QMarginsF &inset = QMarginsF(InkInset, InkInset, InkInset, InkInset))
{
    if (!TestSupport::waitForFrame(editor.view()))
        return {QStringLiteral("no frame drawn")};
    const HiddenSelections hidden({pControl});
    const QQuickItem *pArea = editor.model()->qmlRootItem();
    const QRectF control = pArea->mapRectToScene(pControl->bounds());
    const QRectF allowed = control.marginsRemoved(inset);
    const qreal radius = qMax(0.0, control.height() * roundShare - inset.top());
    const QList<QQuickItem *> texts = DrawnCaptions::shownTexts(pControl);
    QList<TextInk::Bounded> bounded;
    for (QQuickItem *pText : texts)
        bounded << TextInk::Bounded{pText, allowed, radius};
    const QList<int> outside = TextInk::outside(editor.view(), bounded);
    QStringList faults;
    for (int i = 0; i < texts.size(); ++i) {
        if (outside.value(i) > 0)
            faults << QStringLiteral("%1: %2 pixels on the border of %3")
                          .arg(DrawnCaptions::described(texts.at(i)))
                          .arg(outside.value(i))
                          .arg(TestSupport::rectText(pControl->bounds()));
    }
    return faults;
}

// A word wider than most controls at the readable size.
constexpr char LongWord[] = "Veranstaltungstechnikzentralen";

// The step with "WORD+n" made the width of LongWord at the readable size, in
// the captions' font, and n units more.
QString withWordWidth(const QString &step)
{
    static const QRegularExpression wordPlus(QStringLiteral("WORD\\+(\\d+)"));
    const QRegularExpressionMatch more = wordPlus.match(step);
    if (!more.hasMatch())
        return step;
    QFont font(WTextFit::family());
    font.setPixelSize(WTextFit::ReadablePixels);
    const int word = qCeil(QFontMetricsF(font).horizontalAdvance(QLatin1String(LongWord)));
    return QString(step).replace(more.captured(0), QString::number(word + more.captured(1).toInt()));
}

} // namespace

// What the controls draw near their own border: every text keeps a margin
// inside it, placed and sized as a user does.
class TestTextMargins : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_editor.init(); }
    void textsKeepInsideTheBorder_data();
    void textsKeepInsideTheBorder();
    void labelLinesAreWholeOrLeftOut_data();
    void labelLinesAreWholeOrLeftOut();

private:
    // One editor for the rows of the texts on the border, as a new one would
    // be for each; each label row changes the canvas and builds its own.
    RowEditor m_editor{{QStringLiteral("textsKeepInsideTheBorder")}};
};

void TestTextMargins::textsKeepInsideTheBorder_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<qreal>("roundShare"); // the radius of the control's corners, a share of its height
    QTest::addColumn<bool>("captionShown");
    const QString sized = QStringLiteral("; type m_pWidthEdit %1; type m_pHeightEdit %2");
    const QString mute = QStringLiteral("design Panel Mics/Mic 2 Mute 40 60; select 0; "
                                        "type m_pTextOffEdit STUMMSCHALTUNG GROSSER SAAL; "
                                        "type m_pTextOnEdit STUMMSCHALTUNG GROSSER SAAL");
    const qreal button = 0.125;
    const qreal pill = 0.5;
    QTest::newRow("mute as dropped") << "design Panel Mics/Mic 2 Mute 40 60" << button << true;
    QTest::newRow("mute, long caption, 157x104") << mute + sized.arg(157).arg(104) << button << true;
    QTest::newRow("mute, long caption, 70x40") << mute + sized.arg(70).arg(40) << button << true;
    QTest::newRow("bypass as dropped") << "design Stage EQ/Bypass 1 40 60" << button << true;
    // Its on-state's text, drawn at the size both states share.
    QTest::newRow("bypass, BYPASSED") << "design Stage EQ/Bypass 1 40 60; select 0; type m_pTextOffEdit BYPASSED"
                                      << button << true;
    // A fader's frame has corners of 5 units whatever its size. Turned, its value lies at the frame's right end.
    const auto fader = [](qreal height) { return 5 / height; };
    const QString lobby = QStringLiteral("design Lobby Gain/Level 40 60; select 0");
    const QString turned = QStringLiteral("; type m_pLabelEdit Mics 1-4; tick m_pHorizontalRadioButton");
    const QString longCaption = QStringLiteral("; type m_pLabelEdit Konferenzraumbeschallung Saal Nord Ebene 3");
    QTest::newRow("fader as dropped") << lobby << fader(360) << true;
    QTest::newRow("fader, long caption, 80x360") << lobby + longCaption + sized.arg(80).arg(360) << fader(360) << true;
    // Level buttons draw their rounded frame at the control's edge; their caption and value keep inside it.
    const QString levels = QStringLiteral("level &Button; design Lobby Gain/Level 40 60; select 0");
    const qreal levelFrame = 0.125;
    QTest::newRow("level buttons, long caption, 80x200")
        << levels + longCaption + sized.arg(80).arg(200) << levelFrame << true;
    QTest::newRow("level buttons, long caption, border, 80x200")
        << levels + longCaption + "; tick m_pBorder" + sized.arg(80).arg(200) << levelFrame << true;
    QTest::newRow("level buttons, border, 50x120") << levels + "; tick m_pBorder" + sized.arg(50).arg(120)
                                                   << levelFrame << true;
    QTest::newRow("text link, three lines, 120x40")
        << "design ParameterSets/Evening 40 60; select 0; "
           "type m_pTextEdit Tagesbetrieb Konferenzbereich Erdgeschoss"
               + sized.arg(120).arg(40)
        << pill << true;
    QTest::newRow("text link, 200x30")
        << "design ParameterSets/Evening 40 60; select 0; type m_pTextEdit Tagesbetrieb" + sized.arg(200).arg(30)
        << pill << true;
    // A word of 30 letters in a text link as wide as the word at the readable size and a
    // little more ("WORD+n"): elided inside the margin, not drawn over the round ends.
    const QString word = QStringLiteral("; type m_pTextEdit ") + QLatin1String(LongWord);
    for (const int more : {2, 6, 12}) {
        QTest::addRow("text link, a 30-letter word, %d wider", more)
            << "design ParameterSets/Evening 40 60; select 0" + word + sized.arg(QStringLiteral("WORD+%1").arg(more)).arg(30)
            << pill << true;
    }
    // Last: a canvas change leaves an editor the rows after cannot share.
    // "FOOT": a label at the foot of the 10 inch canvas, so that the change makes the mute smaller.
    QTest::newRow("mute, smaller canvas")
        << "canvas 10 Portrait; design Panel Mics/Mic 2 Mute 40 60; FOOT; canvas 7.5 Landscape" << button << true;
    QTest::newRow("mute, long caption, smaller canvas")
        << "canvas 10 Portrait; " + mute + sized.arg(157).arg(104) + "; FOOT; canvas 7.5 Landscape" << button << true;
    QTest::newRow("fader turned, 162x38") << "canvas 7.5 Landscape; " + lobby + turned + sized.arg(162).arg(38)
                                          << fader(38) << true;
    QTest::newRow("fader turned, 162x38, after a canvas change")
        << "canvas 10 Portrait; " + lobby + turned + sized.arg(162).arg(38) + "; canvas 7.5 Landscape" << fader(38)
        << true;
}

// Every text a control draws keeps off its border and its round corners, and
// stays readable there: shrunk to the readable size, then elided with the mark.
void TestTextMargins::textsKeepInsideTheBorder()
{
    QFETCH(QString, steps);
    QFETCH(qreal, roundShare);
    QFETCH(bool, captionShown);
    EditorFixture &editor = m_editor.fresh();
    QVERIFY(editor.isReady());
    EditorSteps user(&editor, borderDesign());
    for (const QString &step : steps.split(QStringLiteral("; ")))
        QVERIFY(user.run(step == QLatin1String("FOOT") ? footLabel(editor) : withWordWidth(step)));
    const CControl *pControl = editor.panel()->children().first();
    const QList<QQuickItem *> texts = DrawnCaptions::shownTexts(pControl);
    QVERIFY2(!captionShown || !texts.isEmpty(), qPrintable(TestSupport::rectText(pControl->bounds())));
    const QStringList unread = DrawnCaptions::unreadTexts(pControl, editor);
    QVERIFY2(unread.isEmpty(), qPrintable(unread.join(QLatin1Char('\n'))));
    const QStringList onBorder = textsOnTheBorder(pControl, editor, roundShare);
    // An image beside the text gives way to it down to half the side the
    // button asks for, on a canvas change as on a resize, and no further.
    const WWidget *pButton = pControl->findWidget(QStringLiteral("button"));
    if (pButton && pButton->widgetProperty("hasImage").toBool()) {
        const qreal asked = qMin(pControl->bounds().height() * pButton->widgetProperty("imageSize").toReal()
                                     * (pButton->widgetProperty("hasBorder").toBool() ? 0.8 : 1.0),
                                 pControl->bounds().width());
        const QList<QQuickItem *> images = DrawnCaptions::shownImages(pControl);
        QCOMPARE(images.size(), 1);
        const QRectF image = DrawnCaptions::boxOnCanvas(images.first(), editor);
        QVERIFY2(qMin(image.width(), image.height()) >= asked / 2 - 0.5,
                 qPrintable(QStringLiteral("image %1 for a side of %2").arg(TestSupport::rectText(image)).arg(asked)));
    }
    QVERIFY2(onBorder.isEmpty(), qPrintable(onBorder.join(QLatin1Char('\n'))));
}

void TestTextMargins::labelLinesAreWholeOrLeftOut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("size"); // typed on the 10 inch portrait canvas
    const QString plain = QStringLiteral("Willkommen im Großen Saal – Lautstärke 8");
    const QString rich = QStringLiteral("<b>Willkommen</b> im Großen Saal – Lautstärke 8");
    for (const QSize size : {QSize(100, 40), QSize(120, 34), QSize(150, 30), QSize(90, 24), QSize(130, 22)}) {
        QTest::addRow("plain, %dx%d", size.width(), size.height()) << plain << size;
        QTest::addRow("rich, %dx%d", size.width(), size.height()) << rich << size;
    }
}

// A label broken onto lines on a large canvas, made smaller by a change to a
// smaller canvas: each of its lines is drawn whole or left out, none cut
// through its letters at the label's bottom.
void TestTextMargins::labelLinesAreWholeOrLeftOut()
{
    QFETCH(QString, text);
    QFETCH(QSize, size);
    EditorFixture editor;
    QVERIFY(editor.isReady());
    EditorSteps steps(&editor);
    QVERIFY(steps.run(QStringLiteral("canvas 10 Portrait; graphic Label 40 300; select 0; type m_pLabelEdit %1; "
                                     "type m_pWidthEdit %2; type m_pHeightEdit %3")
                          .arg(text)
                          .arg(size.width())
                          .arg(size.height())));
    QVERIFY(steps.run(footLabel(editor)));
    const CControl *pLabel = editor.panel()->children().first();
    QStringList faults = DrawnCaptions::unreadTexts(pLabel, editor);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    const QSizeF before = pLabel->bounds().size();
    QVERIFY(steps.run(QStringLiteral("canvas 7.5 Landscape")));
    QVERIFY2(pLabel->bounds().height() < before.height(), qPrintable(TestSupport::rectText(pLabel->bounds())));
    const QList<QQuickItem *> texts = DrawnCaptions::shownTexts(pLabel);
    QCOMPARE(texts.size(), 1);
    const QQuickItem *pText = texts.first();
    QVERIFY2(pText->property("font").value<QFont>().pixelSize() >= DrawnCaptions::ReadablePixels,
             qPrintable(DrawnCaptions::described(pText)));
    // Plain text is laid out in the lines it shows; markup wider or higher
    // than the label is laid out whole and clipped at its edges.
    if (!WTextFit::holdsMarkup(text)) {
        faults = DrawnCaptions::unreadTexts(pLabel, editor);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
    // A line cut by the label's bottom or top leaves its letters' ink on that
    // edge; a whole one keeps the blank under its letters there.
    const QStringList onBorder = textsOnTheBorder(pLabel, editor, 0, QMarginsF(-2, 2, -2, 2));
    QVERIFY2(onBorder.isEmpty(), qPrintable(onBorder.join(QLatin1Char('\n'))));
}

VVB_TEST_MAIN(TestTextMargins)
#include "tst_textmargins.moc"
