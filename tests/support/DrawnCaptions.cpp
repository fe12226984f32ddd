/*
 * Collects what a control's widgets draw on the editor's canvas and checks each caption against
 * readability rules. Each live widget's root item is walked depth first, pruning hidden, fully
 * transparent and selection-overlay subtrees, then kept by class and by non-empty text, or for
 * images by a ready status and a positive size. Boxes are mapped into the model's QML root item,
 * so they compare directly with the control's bounds. unreadTexts waits for a drawn frame before
 * reading any property, then gives one line per faulty caption that names the control, describes
 * the text and lists every fault found.
 */
#include "support/DrawnCaptions.h"

#include "model/CControl.h"
#include "model/MModel.h"
#include "support/EditorFixture.h"
#include "support/TestSupport.h"
#include "widgets/WWidget.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>

#include <cmath>

namespace DrawnCaptions {

namespace {

// Walks the QObject parent chain upward from the item. It is true when the widget's selection
// object is the item itself or any ancestor, so grips and handles of the overlay are never taken
// for captions.
bool inOverlay(const QQuickItem *pItem, const WWidget *pWidget)
{
    for (const QObject *pObject = pItem; pObject; pObject = pObject->parent()) {
        if (pObject == pWidget->selection())
            return true;
    }
    return false;
}

// The shown items below the item, of a class: not hidden, not transparent.
void collect(QQuickItem *pItem, const char *className, const WWidget *pWidget, QList<QQuickItem *> *pItems)
{
    // A hidden, fully transparent or overlay item ends the descent, so none of its children is
    // collected either. A null item, for a widget with no quick item, yields nothing.
    if (!pItem || !pItem->isVisible() || pItem->opacity() == 0.0 || inOverlay(pItem, pWidget))
        return;
    // inherits also matches subclasses, so a derived text or image class still counts.
    if (pItem->inherits(className))
        pItems->append(pItem);
    for (QQuickItem *pChild : pItem->childItems())
        collect(pChild, className, pWidget, pItems);
}

// Items come in tree order, widget after widget. Widgets already destroyed, seen as a null
// QPointer, are skipped.
QList<QQuickItem *> shownItems(const CControl *pControl, const char *className)
{
    QList<QQuickItem *> items;
    for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
        if (pWidget)
            collect(qobject_cast<QQuickItem *>(pWidget->widget()), className, pWidget, &items);
    }
    return items;
}

// The list is taken by value and returned without the items whose "text" property is empty. An
// empty list stays empty.
QList<QQuickItem *> withText(QList<QQuickItem *> texts)
{
    texts.erase(std::remove_if(texts.begin(), texts.end(),
                               [](const QQuickItem *pText) { return pText->property("text").toString().isEmpty(); }),
                texts.end());
    return texts;
}

// For a text, boundingRect covers its laid-out lines rather than its own box. The result is in the
// root item's units, the same units as the control's bounds.
QRectF drawnOnCanvas(const QQuickItem *pItem, const EditorFixture &editor)
{
    return pItem->mapRectToItem(editor.model()->qmlRootItem(), pItem->boundingRect());
}

} // namespace

int wordCount(const QString &text)
{
    // Static, so the pattern is compiled once. Runs of blanks and line ends split the text and
    // empty pieces are skipped: "  Lobby  Gain\n" gives 2, and a text of blanks only gives 0.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return int(text.split(blanks, Qt::SkipEmptyParts).size());
}

qreal readableLine()
{
    // One line's height at the readable pixel size, rounded up to a whole unit: a height of 14.2
    // gives 15.
    QFont font(WTextFit::family());
    font.setPixelSize(ReadablePixels);
    return std::ceil(QFontMetricsF(font).height());
}

QList<QQuickItem *> shownTexts(const CControl *pControl)
{
    return withText(shownItems(pControl, "QQuickText"));
}

QList<QQuickItem *> shownTexts(const WWidget *pWidget)
{
    QList<QQuickItem *> texts;
    collect(qobject_cast<QQuickItem *>(pWidget->widget()), "QQuickText", pWidget, &texts);
    return withText(texts);
}

QList<QQuickItem *> shownImages(const CControl *pControl)
{
    // A loading or failed image, or one with no width or height, draws nothing and is dropped.
    QList<QQuickItem *> images = shownItems(pControl, "QQuickImage");
    images.erase(std::remove_if(images.begin(), images.end(),
                                [](const QQuickItem *pImage) {
                                    return pImage->property("status").toInt() != 1 // Image.Ready
                                           || pImage->width() <= 0 || pImage->height() <= 0;
                                }),
                 images.end());
    return images;
}

QRectF boxOnCanvas(const QQuickItem *pItem, const EditorFixture &editor)
{
    // Unlike drawnOnCanvas, this maps the item's own box from its origin, with the width and
    // height its parent gave it.
    return pItem->mapRectToItem(editor.model()->qmlRootItem(), QRectF(0, 0, pItem->width(), pItem->height()));
}

QString described(const QQuickItem *pText)
{
    // Line ends are shown as '|' so the description stays on one line. The suffix is empty unless
    // the text is truncated.
    return QStringLiteral("\"%1\" (%2 px, %3 lines, %4x%5 in %6x%7%8)")
        .arg(pText->property("text").toString().replace(QLatin1Char('\n'), QLatin1Char('|')))
        .arg(TestSupport::drawnPixels(pText))
        .arg(pText->property("lineCount").toInt())
        .arg(pText->property("contentWidth").toReal())
        .arg(pText->property("contentHeight").toReal())
        .arg(pText->width())
        .arg(pText->height())
        .arg(pText->property("truncated").toBool() ? QStringLiteral(", elided") : QString());
}

QStringList unreadTexts(const CControl *pControl, const EditorFixture &editor)
{
    // What the user reads is the next frame, its captions fitted to their boxes.
    if (!TestSupport::waitForFrame(editor.view()))
        return {QStringLiteral("%1: no frame drawn").arg(pControl->name())};
    QStringList faults;
    // Half a unit of slack on each side, so a caption that touches the edge after rounding is not
    // counted as outside.
    const QRectF control = pControl->bounds().adjusted(-0.5, -0.5, 0.5, 0.5);
    const QList<QQuickItem *> texts = shownTexts(pControl);
    const QList<QQuickItem *> images = shownImages(pControl);
    for (const QQuickItem *pText : texts) {
        QStringList wrong;
        const int pixels = TestSupport::drawnPixels(pText);
        const int lines = pText->property("lineCount").toInt();
        if (pixels < ReadablePixels)
            wrong << QStringLiteral("below the readable size");
        // Elision is accepted only once shrinking has reached the readable size; a truncated text
        // above that size could still have been shrunk.
        if (pText->property("truncated").toBool() && pixels > ReadablePixels)
            wrong << QStringLiteral("elided before it was shrunk");
        // The half unit of tolerance here and below absorbs fractional layout rounding.
        if (pText->property("contentWidth").toReal() > pText->width() + 0.5)
            wrong << QStringLiteral("a line wider than its box, cut at its edge");
        if (pText->property("contentHeight").toReal() > pText->height() + 0.5)
            wrong << QStringLiteral("lines higher than its box, the last cut");
        // Laid out broken inside a word: more lines than words, or told to
        // break where a word does not fit (Text.WrapAnywhere, Text.Wrap).
        const int wrap = pText->property("wrapMode").toInt();
        // Two lines for the single word "Gain" is a fault. qMax lets a text of blanks only take
        // one line. Only wrap modes 0 (no wrapping) and 1 (word wrap) pass.
        if (lines > qMax(1, wordCount(pText->property("text").toString())) || (wrap != 0 && wrap != 1))
            wrong << QStringLiteral("words broken into pieces");
        if (lines < 1 || pText->property("contentWidth").toReal() <= 0)
            wrong << QStringLiteral("nothing drawn");
        const QRectF drawn = drawnOnCanvas(pText, editor);
        if (!control.contains(drawn))
            wrong << QStringLiteral("drawn at %1 outside the control").arg(TestSupport::rectText(drawn));
        // Lines touching at the blank above and below their letters are no fault.
        for (const QQuickItem *pOther : texts) {
            const QRectF other = drawnOnCanvas(pOther, editor);
            const QRectF common = drawn.intersected(other);
            const qreal smaller = qMin(drawn.width() * drawn.height(), other.width() * other.height());
            // A pair counts when the shared area exceeds a quarter of the smaller rectangle. For
            // two 40x10 boxes, sharing 40x3 (120) is a fault, while sharing 40x2 (80) is not. Each
            // such pair is reported from both of its texts.
            if (pOther != pText && common.width() * common.height() > smaller / 4)
                wrong << QStringLiteral("drawn over \"%1\"").arg(pOther->property("text").toString());
        }
        for (const QQuickItem *pImage : images) {
            const QRectF common = drawn.intersected(boxOnCanvas(pImage, editor));
            // Any overlap of more than half a unit in both directions counts, which is stricter
            // than the quarter-area rule between texts.
            if (common.width() > 0.5 && common.height() > 0.5)
                wrong << QStringLiteral("drawn over its image");
        }
        // A caption with several faults gives one line with all of them joined by commas.
        if (!wrong.isEmpty())
            faults << pControl->name() + QLatin1String(": ") + described(pText) + QLatin1String(": ")
                          + wrong.join(QLatin1String(", "));
    }
    return faults;
}

} // namespace DrawnCaptions
