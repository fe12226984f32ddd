#include "commands/BToolSelectCommand.h"
#include "controllers/ActionId.h"
#include "controllers/KMainController.h"
#include "dialogs/DCanvasDialog.h"
#include "dialogs/DModalDialog.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/DesignFixture.h"
#include "support/DialogDriver.h"
#include "support/EditorFixture.h"
#include "support/SharedEditor.h"
#include "support/EditorSteps.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "support/TextInk.h"
#include "widgets/WWidget.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QMap>
#include <QQmlContext>
#include <QQmlFile>
#include <QtQml/qqml.h>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

bool isText(const QQuickItem *pItem)
{
    return pItem->inherits("QQuickText");
}

// What the item draws, in the coordinates of `pOwner`: a text its laid-out
// lines, anything else its own rectangle.
QRectF drawnRect(const QQuickItem *pItem, const QQuickItem *pOwner)
{
    const QRectF local = isText(pItem) ? pItem->boundingRect() : QRectF(0, 0, pItem->width(), pItem->height());
    return pItem->mapRectToItem(pOwner, local);
}

// Whether the item belongs to the selection overlay, whose handles sit on
// the widget's edges on purpose.
bool inOverlay(const QQuickItem *pItem, const WWidget *pWidget)
{
    for (const QObject *pObject = pItem; pObject; pObject = pObject->parent()) {
        if (pObject == pWidget->selection())
            return true;
    }
    return false;
}

// The shown texts and images (and with `shapes` the filled rectangles) under
// the widget's item that reach outside it, each as "what: drawn rect".
// Captions are fitted to their boxes for the frame: read after one is drawn.
QStringList drawnOutside(const WWidget *pWidget, bool shapes = false)
{
    QStringList found;
    auto *pOwner = qobject_cast<QQuickItem *>(pWidget->widget());
    if (!pOwner)
        return {QStringLiteral("no item")};
    const QRectF bounds = QRectF(0, 0, pOwner->width(), pOwner->height()).adjusted(-0.5, -0.5, 0.5, 0.5);
    for (QQuickItem *pItem : pOwner->findChildren<QQuickItem *>()) {
        if (!pItem->isVisible() || pItem->opacity() == 0.0 || inOverlay(pItem, pWidget))
            continue;
        const bool text = isText(pItem) && !pItem->property("text").toString().isEmpty();
        const bool image = pItem->inherits("QQuickImage") && !pItem->property("source").toString().isEmpty();
        const bool filled = shapes && pItem->inherits("QQuickRectangle") && pItem->property("color").value<QColor>().alpha() > 0
                            && pItem->width() > 0 && pItem->height() > 0;
        if (!text && !image && !filled)
            continue;
        const QRectF drawn = drawnRect(pItem, pOwner);
        if (!bounds.contains(drawn)) {
            const QString what = text ? pItem->property("text").toString()
                                      : (image ? QStringLiteral("image") : QStringLiteral("rectangle"));
            found << QStringLiteral("%1 \"%2\": %3 in %4")
                         .arg(pWidget->typeName(), what,
                              TestSupport::rectText(drawn), TestSupport::rectText(bounds));
        }
    }
    return found;
}

// The design of the shared fixture, its gain with the level range that
// the design tool writes, so that its level can be placed as level buttons.
DesignFixture rangedDesign()
{
    DesignFixture design;
    const int gain = design.indexOf("Lobby Gain");
    if (gain >= 0)
        design.nodes[gain].replace("\t</Node>", "\t\t<Property name=\"level\" max=\"12\" min=\"-60\"/>\r\n\t</Node>");
    return design;
}

// The contrast ratio of two colours by their relative luminance: 1 for the
// same colour, 21 for black on white.
qreal contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](qreal v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}


// A piece of ink of one colour in a grab: its pixels that touch (across
// corners too), and for each of its rows the leftmost and rightmost.
struct InkPiece
{
    QRect box;
    QMap<int, QPair<int, int>> rows;
    int pixels = 0;
};

// The pieces of the level buttons' signs, drawn in the accent, inside a
// rectangle of the grab: the accent is blue, where the texts and the canvas
// are grey or white.
QList<InkPiece> signPieces(const QImage &image, const QRect &rect)
{
    const auto isSign = [&image](const QPoint &p) {
        const QRgb pixel = image.pixel(p);
        return qBlue(pixel) - qRed(pixel) > 50;
    };
    QList<InkPiece> pieces;
    QSet<QPair<int, int>> seen;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (seen.contains({x, y}) || !isSign(QPoint(x, y)))
                continue;
            InkPiece piece;
            QList<QPoint> todo{QPoint(x, y)};
            seen.insert({x, y});
            while (!todo.isEmpty()) {
                const QPoint p = todo.takeLast();
                ++piece.pixels;
                piece.box |= QRect(p, QSize(1, 1));
                auto row = piece.rows.find(p.y());
                if (row == piece.rows.end())
                    piece.rows.insert(p.y(), {p.x(), p.x()});
                else
                    *row = {qMin(row->first, p.x()), qMax(row->second, p.x())};
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint next = p + QPoint(dx, dy);
                        if (rect.contains(next) && !seen.contains({next.x(), next.y()}) && isSign(next)) {
                            seen.insert({next.x(), next.y()});
                            todo.append(next);
                        }
                    }
                }
            }
            pieces.append(piece);
        }
    }
    return pieces;
}

// Why the piece does not read as a triangle pointing up (or down): its rows
// widen from the tip to the base, the tip row at most half the widest, which
// lies on the base's half (the round corners make the last rows a little
// narrower again).
QString notATriangle(const InkPiece &piece, bool up)
{
    QList<int> widths;
    for (auto it = piece.rows.cbegin(); it != piece.rows.cend(); ++it)
        widths.append(it->second - it->first + 1);
    if (!up)
        std::reverse(widths.begin(), widths.end());
    QStringList texts;
    for (int width : std::as_const(widths))
        texts << QString::number(width);
    const QString why = QStringLiteral("%1 rows %2 at %3").arg(up ? "up" : "down", texts.join(QLatin1Char(' ')),
                                                              TestSupport::rectText(piece.box));
    if (widths.size() < 2)
        return why;
    const auto widest = std::max_element(widths.cbegin(), widths.cend());
    const int slack = qMax(2, *widest / 10);
    if (widths.first() * 2 > *widest || (widest - widths.cbegin()) * 2 < widths.size() - 1)
        return why;
    for (int i = 1; i < widths.size(); ++i) {
        if (widths.at(i) < widths.at(i - 1) - slack)
            return why;
    }
    return QString();
}


// The letters of a logo in its file: the columns of each (runs of columns
// with ink) and the rows the letters take, above the line under them, which
// runs across the whole width.
struct LogoLetters
{
    QList<QPair<int, int>> columns;
    int top = -1;
    int bottom = -1;
};

LogoLetters logoLetters(const QImage &logo)
{
    const auto inked = [&logo](int x, int y) { return qAlpha(logo.pixel(x, y)) > 128; };
    int textRows = logo.height();
    for (int y = 0; y < logo.height(); ++y) {
        int across = 0;
        for (int x = 0; x < logo.width(); ++x)
            across += inked(x, y) ? 1 : 0;
        if (across > logo.width() * 8 / 10) {
            textRows = y;
            break;
        }
    }
    LogoLetters letters;
    for (int x = 0; x < logo.width(); ++x) {
        bool column = false;
        for (int y = 0; y < textRows; ++y) {
            if (!inked(x, y))
                continue;
            column = true;
            letters.top = letters.top < 0 ? y : qMin(letters.top, y);
            letters.bottom = qMax(letters.bottom, y);
        }
        if (!column)
            continue;
        if (!letters.columns.isEmpty() && letters.columns.last().second == x - 1)
            letters.columns.last().second = x;
        else
            letters.columns.append({x, x});
    }
    return letters;
}

// The logos in the top and the bottom row of the canvas.
struct DrawnLogo
{
    const char *row;
    const char *item; // its item's name
    int letters;      // in its file
    // Drawn narrower than this many pixels, its letters cannot keep a stroke apart from the
    // line under them: the footer's logo at the smallest canvas of all is 12 pixels wide.
    int leastWidth;
};
const DrawnLogo drawnLogos[] = {{"header", "headerLogo", 5, 0}, {"footer", "footerLogo", 3, 16}};

} // namespace

// What the controls draw on the editor's canvas, placed as a user places
// them from an imported design.
class TestControlDrawing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void drawingStaysInside_data();
    void drawingStaysInside();
    void shorterFaderStaysReadable_data();
    void shorterFaderStaysReadable();
    void faderTextsReadOnTheirFrame_data();
    void faderTextsReadOnTheirFrame();
    void meterScaleIsReadableOrLeftOut_data();
    void meterScaleIsReadableOrLeftOut();
    void levelButtonsKeepTwoTriangles_data();
    void levelButtonsKeepTwoTriangles();
    void logoKeepsEveryLetter_data();
    void logoKeepsEveryLetter();

private:
    // Goes through the canvases of the logos' rows, each logo's faults kept
    // for its row; what stopped the walk, or empty.
    QString walkCanvasesForLogos(EditorFixture &editor);

    // One editor for the rows on the canvas, as a new one would be for each.
    SharedEditor m_editor;
    // The faults found by the walk for each logo its rows have not read yet.
    QMap<QString, QStringList> m_logoFaults;
};

void TestControlDrawing::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

void TestControlDrawing::drawingStaysInside_data()
{
    QTest::addColumn<QString>("kind");       // the text of the item in the project tree
    QTest::addColumn<QVariantMap>("settings"); // choosing the templates
    QTest::addColumn<QSize>("size");          // resized to this after the drop; empty keeps the template's
    QTest::addColumn<bool>("shapes");         // filled rectangles are checked too
    const QVariantMap none;
    const QVariantMap levelButtons{{QStringLiteral("Level"), QStringLiteral("button")}};
    const QVariantMap imageMeters{{QStringLiteral("Meter"), QStringLiteral("image")}};
    QTest::newRow("mute button") << "Mute" << none << QSize() << false;
    QTest::newRow("fader") << "Lobby Gain/Level" << none << QSize() << false;
    QTest::newRow("level buttons") << "Lobby Gain/Level" << levelButtons << QSize() << false;
    QTest::newRow("bar meter") << "Meter" << none << QSize() << true;
    QTest::newRow("image meter") << "Meter" << imageMeters << QSize() << false;
    QTest::newRow("mute button, wider") << "Mute" << none << QSize(150, 50) << false;
    QTest::newRow("image meter, narrower") << "Meter" << imageMeters << QSize(45, 90) << false;
    QTest::newRow("bar meter, 34 wide") << "Meter" << none << QSize(34, 320) << true;
    QTest::newRow("bar meter, narrowest") << "Meter" << none << QSize(CControl::DefaultMinimumSize, 320) << true;
    QTest::newRow("bar meter, short and wide") << "Meter" << none << QSize(120, 100) << true;
}

// Texts, images and filled shapes keep inside the widget that shows them, so
// that nothing hangs over a neighbour or is cut at the canvas's edge.
void TestControlDrawing::drawingStaysInside()
{
    QFETCH(QString, kind);
    QFETCH(QVariantMap, settings);
    QFETCH(QSize, size);
    QFETCH(bool, shapes);
    EditorFixture &editor = m_editor.fresh(settings);
    QVERIFY(editor.isReady());
    const QPointer<CControl> pControl = editor.dropFromDesign(kind, 60, 60, rangedDesign());
    QVERIFY(pControl);
    if (size.isValid()) {
        editor.resize(pControl, size);
        const QSizeF now = pControl->bounds().size();
        QVERIFY2(std::abs(now.width() - size.width()) < 10 && std::abs(now.height() - size.height()) < 10,
                 qPrintable(TestSupport::rectText(pControl->bounds())));
    }
    QVERIFY(TestSupport::waitForFrame(editor.view()));
    QStringList outside;
    for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
        if (pWidget)
            outside << drawnOutside(pWidget, shapes);
    }
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral("; "))));
}

void TestControlDrawing::shorterFaderStaysReadable_data()
{
    QTest::addColumn<int>("height");
    QTest::newRow("244 high") << 244;
    QTest::newRow("205 high") << 205;
}

// A fader made shorter with its handle keeps a caption and a value that can
// be read, inside their rows, and its knob where its value says.
void TestControlDrawing::shorterFaderStaysReadable()
{
    QFETCH(int, height);
    EditorFixture &editor = m_editor.fresh();
    QVERIFY(editor.isReady());
    const QPointer<CControl> pFader = editor.dropFromDesign(QStringLiteral("Lobby Gain/Level"), 60, 40, rangedDesign());
    QVERIFY(pFader);
    editor.resize(pFader, QSizeF(pFader->bounds().width(), height));
    QVERIFY2(std::abs(pFader->bounds().height() - height) < 10, qPrintable(TestSupport::rectText(pFader->bounds())));

    QVERIFY(TestSupport::waitForFrame(editor.view()));
    for (const char *type : {"label", "textedit"}) {
        const WWidget *pWidget = pFader->findWidget(QLatin1String(type));
        QVERIFY(pWidget);
        const QStringList outside = drawnOutside(pWidget);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral("; "))));
        const QQuickItem *pText = nullptr;
        for (const QQuickItem *pItem : qobject_cast<QQuickItem *>(pWidget->widget())->findChildren<QQuickItem *>()) {
            if (isText(pItem) && !pItem->property("text").toString().isEmpty())
                pText = pItem;
        }
        if (!pText && isText(qobject_cast<QQuickItem *>(pWidget->widget())))
            pText = qobject_cast<QQuickItem *>(pWidget->widget());
        QVERIFY2(pText, type);
        // The canvas's standard text is 12 px at this scale; rows of 16 px hold 11 px.
        const int pixels = pText->property("font").value<QFont>().pixelSize();
        QVERIFY2(pixels >= 11, qPrintable(QStringLiteral("%1: %2 px").arg(QLatin1String(type)).arg(pixels)));
    }

    // The knob sits as far along its travel as the value lies in its range.
    auto *pTrack = qobject_cast<QQuickItem *>(pFader->findWidget(QStringLiteral("slider"))->widget());
    QVERIFY(pTrack);
    const qreal knobSize = pTrack->property("knobSize").toReal();
    const qreal travel = pTrack->property("rHeight").toReal() - knobSize;
    const qreal minimum = pTrack->property("minimumValue").toReal();
    const qreal maximum = pTrack->property("maximumValue").toReal();
    QVERIFY(travel > 0 && maximum > minimum);
    const qreal expected = (pTrack->property("value").toReal() - minimum) / (maximum - minimum);
    const QQuickItem *pKnob = nullptr;
    for (const QQuickItem *pItem : pTrack->findChildren<QQuickItem *>()) {
        if (qFuzzyCompare(pItem->width(), knobSize) && qFuzzyCompare(pItem->height(), knobSize)
            && pItem->property("radius").toReal() > 0)
            pKnob = pItem;
    }
    QVERIFY(pKnob);
    QTRY_VERIFY2(std::abs(1.0 - pKnob->y() / travel - expected) < 0.02,
                 qPrintable(QStringLiteral("knob at %1 of %2, value at %3").arg(pKnob->y()).arg(travel).arg(expected)));
}

void TestControlDrawing::faderTextsReadOnTheirFrame_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<bool>("skinFirst"); // the skin chosen before the fader is placed
    QTest::newRow("Light") << "Light" << false;
    QTest::newRow("Dark, chosen first") << "Dark" << true;
    QTest::newRow("Dark, chosen later") << "Dark" << false;
}

// The caption and the value sit on the fader's frame, so they must read on
// the frame's colour whatever the canvas around it.
void TestControlDrawing::faderTextsReadOnTheirFrame()
{
    QFETCH(QString, skin);
    QFETCH(bool, skinFirst);
    EditorFixture &editor = m_editor.fresh();
    QVERIFY(editor.isReady());
    if (skinFirst)
        QVERIFY(editor.setSkin(skin));
    QPointer<CControl> pFader = editor.dropFromDesign(QStringLiteral("Lobby Gain/Level"), 60, 40, rangedDesign());
    QVERIFY(pFader);
    if (!skinFirst) {
        QVERIFY(editor.setSkin(skin));
        pFader = editor.panel()->children().last();
        QVERIFY(pFader);
    }
    const WWidget *pFrame = pFader->findWidget(QStringLiteral("frame"));
    QVERIFY(pFrame);
    const QColor ground = pFrame->widget()->property("color").value<QColor>();
    for (const char *type : {"label", "textedit"}) {
        const WWidget *pWidget = pFader->findWidget(QLatin1String(type));
        QVERIFY(pWidget);
        QList<const QQuickItem *> texts{qobject_cast<QQuickItem *>(pWidget->widget())};
        for (const QQuickItem *pItem : texts.first()->findChildren<QQuickItem *>())
            texts << pItem;
        for (const QQuickItem *pText : texts) {
            if (!isText(pText))
                continue;
            const QColor ink = pText->property("color").value<QColor>();
            QVERIFY2(contrast(ink, ground) >= 3.0,
                     qPrintable(QStringLiteral("%1: %2 on %3").arg(QLatin1String(type), ink.name(), ground.name())));
        }
    }
}

void TestControlDrawing::levelButtonsKeepTwoTriangles_data()
{
    QTest::addColumn<QString>("typed"); // on the level buttons' page, as the user types it
    QTest::addColumn<QSizeF>("size");   // what the control then measures; empty: as placed
    const qreal least = CControl::DefaultMinimumSize;
    QTest::newRow("as placed") << QString() << QSizeF();
    QTest::newRow("lowest") << "type m_pWidthEdit 80; type m_pHeightEdit 1" << QSizeF(80, least);
    QTest::newRow("narrowest") << "type m_pWidthEdit 1; type m_pHeightEdit 200" << QSizeF(least, 200);
    QTest::newRow("smallest") << "type m_pWidthEdit 1; type m_pHeightEdit 1" << QSizeF(least, least);
}

// Level buttons made as small as their page lets the user type them still
// draw a triangle up in their top third and one down in the bottom third,
// apart: not a cross where the two run into each other, nor two bars.
void TestControlDrawing::levelButtonsKeepTwoTriangles()
{
    QFETCH(QString, typed);
    QFETCH(QSizeF, size);
    EditorFixture &editor = m_editor.fresh({{QStringLiteral("Level"), QStringLiteral("button")}});
    QVERIFY(editor.isReady());
    const QPointer<CControl> pControl = editor.dropFromDesign(QStringLiteral("Lobby Gain/Level"), 60, 60, rangedDesign());
    QVERIFY(pControl);
    if (!typed.isEmpty()) {
        EditorSteps user(&editor, rangedDesign());
        QVERIFY(user.run(QStringLiteral("select 0; ") + typed));
        QCOMPARE(pControl->bounds().size(), size);
    }
    // Nothing selected: the frame is drawn in the same accent.
    const QQuickItem *pArea = editor.model()->qmlRootItem();
    editor.click(pArea->mapToScene(QPointF(pArea->width() - 5, pArea->height() - 5)).toPoint());
    QVERIFY(editor.model()->selectTool()->selection().isEmpty());
    const WWidget *pWidget = pControl->findWidget(QStringLiteral("levelbutton"));
    QVERIFY(pWidget);
    auto *pItem = qobject_cast<QQuickItem *>(pWidget->widget());
    QVERIFY(pItem);
    QVERIFY(TestSupport::waitForFrame(pItem));

    const QImage shown = TextInk::grab(editor.view());
    const QRectF scene = pItem->mapRectToScene(QRectF(0, 0, pItem->width(), pItem->height()));
    QList<InkPiece> pieces = signPieces(shown, TextInk::devicePixels(shown, scene));
    // Stray corners of anti-aliasing are no shape.
    pieces.removeIf([](const InkPiece &piece) { return piece.pixels < 3; });
    QStringList boxes;
    for (const InkPiece &piece : std::as_const(pieces))
        boxes << TestSupport::rectText(piece.box);
    QVERIFY2(pieces.size() == 2, qPrintable(TestSupport::rectText(scene) + QStringLiteral(": ") + boxes.join(QStringLiteral(", "))));
    std::sort(pieces.begin(), pieces.end(), [](const InkPiece &a, const InkPiece &b) { return a.box.top() < b.box.top(); });
    QVERIFY2(pieces.at(0).box.bottom() < pieces.at(1).box.top(), qPrintable(boxes.join(QStringLiteral(", "))));
    const QString up = notATriangle(pieces.at(0), true);
    QVERIFY2(up.isEmpty(), qPrintable(up));
    const QString down = notATriangle(pieces.at(1), false);
    QVERIFY2(down.isEmpty(), qPrintable(down));
}

void TestControlDrawing::logoKeepsEveryLetter_data()
{
    QTest::addColumn<QString>("logo"); // its item's name
    for (const DrawnLogo &logo : drawnLogos)
        QTest::newRow(logo.row) << QString::fromLatin1(logo.item);
}

// Every device of Tools › Canvas…, each way round, and the user's own at the
// least and the most size: the logos in the top and the bottom row are read
// at the size they are drawn and keep each letter, each standing as high as
// the letters do.
void TestControlDrawing::logoKeepsEveryLetter()
{
    QFETCH(QString, logo);
    // One walk through the canvases reads every logo: the canvas changes are
    // most of the time. A row run alone walks them itself.
    if (!m_logoFaults.contains(logo)) {
        const QString walk = walkCanvasesForLogos(m_editor.fresh());
        QVERIFY2(walk.isEmpty(), qPrintable(walk));
    }
    QVERIFY2(m_logoFaults.contains(logo), qPrintable(logo));
    const QStringList faults = m_logoFaults.take(logo);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QString TestControlDrawing::walkCanvasesForLogos(EditorFixture &editor)
{
    m_logoFaults.clear();
    if (!editor.isReady())
        return QStringLiteral("no editor");
    struct Canvas
    {
        int device; // in the dialog's list; -1: the user's own at that size
        QString inches;
        QString side;
    };
    QList<Canvas> canvases;
    for (const char *side : {"Portrait", "Landscape"}) {
        canvases.append({-1, QString::number(DCanvasDialog::MinDiagonal), QLatin1String(side)});
        canvases.append({-1, QString::number(DCanvasDialog::MaxDiagonal), QLatin1String(side)});
    }
    QMap<QString, QStringList> faults;
    int devices = 0;
    for (int i = 0; i < canvases.size(); ++i) {
        const Canvas canvas = canvases.at(i);
        QString device;
        {
            const ModalAnswer answer([&](DModalDialog *pDialog) {
                auto *pDevice = pDialog->findChild<QComboBox *>(QStringLiteral("m_pDeviceBox"));
                auto *pSize = pDialog->findChild<QLineEdit *>(QStringLiteral("m_pSizeEdit"));
                auto *pSide = pDialog->findChild<QComboBox *>(QStringLiteral("m_pOrientBox"));
                auto *pBox = pDialog->findChild<QDialogButtonBox *>(QStringLiteral("m_pButtonBox"));
                if (!pDevice || !pSize || !pSide || !pBox)
                    return int(QDialog::Rejected);
                devices = pDevice->count();
                pDevice->setCurrentIndex(qMax(0, canvas.device));
                if (canvas.device < 0) {
                    pSize->selectAll();
                    QTest::keyClicks(pSize, canvas.inches);
                }
                pSide->setCurrentText(canvas.side);
                device = pDevice->currentText() + QLatin1Char(' ') + pSize->text() + QLatin1Char(' ') + canvas.side;
                QTest::mouseClick(pBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
                return pDialog->result();
            });
            editor.main()->action(ActionId::CanvasSetup)->trigger();
        }
        if (devices <= 1)
            return QStringLiteral("%1: %2 devices listed").arg(device).arg(devices);
        // The list's own devices follow the user's own (entry 0).
        if (i == 3) {
            for (int index = 1; index < devices; ++index) {
                for (const char *side : {"Portrait", "Landscape"})
                    canvases.append({index, QString(), QLatin1String(side)});
            }
        }
        if (!TestSupport::waitForFrame(editor.view()))
            return QStringLiteral("%1: no frame drawn").arg(device);
        // One grab, once every logo is loaded, serves them all.
        QList<QQuickItem *> logos;
        for (const DrawnLogo &logo : drawnLogos) {
            auto *pLogo = TestSupport::findItem(editor.view()->rootObject(), QLatin1String(logo.item));
            if (!pLogo)
                return QStringLiteral("%1: no item %2").arg(device, QLatin1String(logo.item));
            // Image.Ready
            if (!QTest::qWaitFor([pLogo]() { return pLogo->property("status").toInt() == 1; }))
                return QStringLiteral("%1: %2 not loaded").arg(device, QLatin1String(logo.item));
            logos << pLogo;
        }
        const QImage shown = TextInk::grab(editor.view());
        for (int l = 0; l < logos.size(); ++l) {
            const DrawnLogo &logo = drawnLogos[l];
            const QQuickItem *pLogo = logos.at(l);
            const QUrl source = qmlContext(pLogo)->resolvedUrl(pLogo->property("source").toUrl());
            const QImage file(QQmlFile::urlToLocalFileOrQrc(source));
            if (file.isNull())
                return QStringLiteral("%1: no file %2").arg(device, source.toString());
            const LogoLetters inFile = logoLetters(file);
            if (inFile.columns.size() != logo.letters)
                return QStringLiteral("%1: %2 letters in %3, not %4")
                    .arg(device)
                    .arg(inFile.columns.size())
                    .arg(source.toString())
                    .arg(logo.letters);

            // Where the logo is drawn, and the ground around it.
            const QSizeF painted(pLogo->property("paintedWidth").toReal(), pLogo->property("paintedHeight").toReal());
            // Read from its file at about the size it is drawn: scaled down to
            // less than half by the renderer, whose samples then step over
            // pixels of the file, a thin stroke is lost or left a dot while
            // the letters keep their height.
            const QSizeF read(pLogo->implicitWidth(), pLogo->implicitHeight());
            if (read.width() > 2 * painted.width() || read.height() > 2 * painted.height())
                faults[QLatin1String(logo.item)] << QStringLiteral("%1: read at %2 x %3, drawn at %4 x %5")
                                                        .arg(device)
                                                        .arg(read.width())
                                                        .arg(read.height())
                                                        .arg(painted.width())
                                                        .arg(painted.height());
            const QPointF corner((pLogo->width() - painted.width()) / 2, (pLogo->height() - painted.height()) / 2);
            const QRect drawn = TextInk::devicePixels(shown, pLogo->mapRectToScene(QRectF(corner, painted)));
            const QRect around =
                TextInk::devicePixels(shown, pLogo->mapRectToScene(QRectF(corner - QPointF(2, 2), QSizeF(1, 1))));
            const int ground = qGray(shown.pixel(around.topLeft()));
            const auto ink = [&](int x, int y) { return qAbs(qGray(shown.pixel(x, y)) - ground); };
            int peak = 0;
            for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
                for (int x = drawn.left(); x <= drawn.right(); ++x)
                    peak = qMax(peak, ink(x, y));
            }
            // Each letter stands as high as the letters do, give or take a pixel
            // each way: a letter that lost its strokes keeps a bar or nothing.
            const qreal scale = qreal(drawn.width()) / file.width();
            const int top = drawn.top() + int(inFile.top * scale);
            const int bottom = drawn.top() + int(std::ceil((inFile.bottom + 1) * scale)) - 1;
            const int tall = bottom - top + 1;
            QStringList heights;
            bool lost = false;
            for (const auto &letter : inFile.columns) {
                const int from = drawn.left() + int(letter.first * scale);
                const int to = drawn.left() + int(std::ceil((letter.second + 1) * scale)) - 1;
                int rows = 0;
                for (int y = top - 1; y <= bottom + 1; ++y) {
                    int darkest = 0;
                    for (int x = from; x <= to; ++x)
                        darkest = qMax(darkest, ink(x, y));
                    rows += darkest * 3 >= peak ? 1 : 0;
                }
                heights << QString::number(rows);
                lost = lost || rows * 2 <= tall;
            }
            if (lost && drawn.width() >= logo.leastWidth)
                faults[QLatin1String(logo.item)] << QStringLiteral("%1: %2 px, letters %3 of %4 rows high")
                                                        .arg(device)
                                                        .arg(drawn.width())
                                                        .arg(heights.join(QLatin1Char(' ')))
                                                        .arg(tall);
        }
    }
    for (const DrawnLogo &logo : drawnLogos)
        m_logoFaults.insert(QLatin1String(logo.item), faults.value(QLatin1String(logo.item)));
    return QString();
}

VVB_TEST_MAIN(TestControlDrawing)
#include "tst_controldrawing.moc"

void TestControlDrawing::meterScaleIsReadableOrLeftOut_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("numbers"); // some numbers must show at this width
    QTest::newRow("20 wide") << 20 << false;
    QTest::newRow("34 wide") << 34 << false;
    QTest::newRow("70 wide") << 70 << true;
    QTest::newRow("120 wide") << 120 << true;
}

// The numbers of a bar meter's scale are drawn at one readable size, whole
// and inside the meter; where the meter is too narrow for that they are left
// out rather than shrunk or cut.
void TestControlDrawing::meterScaleIsReadableOrLeftOut()
{
    QFETCH(int, width);
    QFETCH(bool, numbers);
    EditorFixture &editor = m_editor.fresh();
    QVERIFY(editor.isReady());
    const QPointer<CControl> pControl = editor.dropFromDesign(QStringLiteral("Meter"), 60, 60, rangedDesign());
    QVERIFY(pControl);
    editor.resize(pControl, QSizeF(width, 320));
    QVERIFY2(std::abs(pControl->bounds().width() - width) < 10, qPrintable(TestSupport::rectText(pControl->bounds())));
    const WWidget *pMeter = pControl->findWidget(QStringLiteral("meter"));
    QVERIFY(pMeter);
    auto *pOwner = qobject_cast<QQuickItem *>(pMeter->widget());
    QVERIFY(pOwner);
    const QRectF bounds = QRectF(0, 0, pOwner->width(), pOwner->height()).adjusted(-0.5, -0.5, 0.5, 0.5);
    static const QRegularExpression number(QStringLiteral("^-?\\d+$"));
    QStringList faults;
    QList<qreal> heights;
    // Repeated items are found by the item tree, not by their owners.
    QList<QQuickItem *> items = pOwner->childItems();
    for (int i = 0; i < items.size(); ++i) {
        QQuickItem *pItem = items.at(i);
        if (!pItem->isVisible() || pItem->opacity() == 0.0)
            continue;
        items << pItem->childItems();
        if (!isText(pItem) || !number.match(pItem->property("text").toString()).hasMatch())
            continue;
        const QString text = pItem->property("text").toString();
        const qreal height = pItem->property("contentHeight").toReal();
        const qreal needs = pItem->property("contentWidth").toReal();
        heights << height;
        // 6 px type is about 7 px high.
        if (height < 7.0)
            faults << QStringLiteral("%1 is %2 high").arg(text).arg(height);
        if (needs > pItem->width() + 0.5)
            faults << QStringLiteral("%1 needs %2 of %3").arg(text).arg(needs).arg(pItem->width());
        const QRectF drawn = pItem->mapRectToItem(pOwner, QRectF(0, 0, pItem->width(), height));
        if (!bounds.contains(drawn))
            faults << QStringLiteral("%1 drawn at %2 in %3").arg(text, TestSupport::rectText(drawn), TestSupport::rectText(bounds));
    }
    for (qreal height : std::as_const(heights)) {
        if (std::abs(height - heights.first()) > 0.5)
            faults << QStringLiteral("heights differ: %1 and %2").arg(height).arg(heights.first());
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    if (numbers)
        QVERIFY(heights.size() > 2);
}
