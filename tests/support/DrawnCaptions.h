#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "widgets/WTextFit.h"

class CControl;
class EditorFixture;
class QQuickItem;
class WWidget;

// What a control on the editor's canvas draws, read as a user reads it: the
// texts shown (visible, not transparent, not empty) and the images shown,
// each with its box in the canvas's own units, as the control's bounds are.
namespace DrawnCaptions {

// The smallest caption size a user can read on the canvas.
constexpr int ReadablePixels = WTextFit::ReadablePixels;

// How high a caption's line is at the readable size, in whole units, in the
// font set the test runs with.
qreal readableLine();

// The words of a text, broken at blanks and line ends.
int wordCount(const QString &text);

// The texts and images a control's widgets show, leaving out its selection overlay.
QList<QQuickItem *> shownTexts(const CControl *pControl);
QList<QQuickItem *> shownTexts(const WWidget *pWidget);
QList<QQuickItem *> shownImages(const CControl *pControl);
// The item's box, or what its layout fills of it (a text's lines as laid out), in canvas units.
QRectF boxOnCanvas(const QQuickItem *pItem, const EditorFixture &editor);

// Every way a shown text breaks what a user can read: drawn below the readable
// size; elided before it was shrunk to it; its lines wider or higher than its
// box, so that a letter or a line is cut; a word laid out in pieces on lines
// of their own; lying outside the control or over another of its texts or
// images; nothing drawn at all.
QStringList unreadTexts(const CControl *pControl, const EditorFixture &editor);

// "text" (N px, L lines, WxH in wxh, elided) for messages.
QString described(const QQuickItem *pText);

} // namespace DrawnCaptions
