#pragma once

#include <QList>
#include <QRect>
#include <QRectF>

class QImage;
class QQuickItem;
class QQuickWindow;

// The ink Qt Quick texts draw, read from their window in its device pixels: at a screen scale
// of 2 a grab holds twice as many pixels each way as the scene has units, and a rectangle of
// the scene is scaled to them, so that the same check holds at any scale. A text's ink is what
// changes in the window when the text is drawn transparent.
namespace TextInk {

// A text and the rectangle of the scene its ink must keep inside, its corners
// rounded by that radius where the shape around the text has round corners.
struct Bounded
{
    QQuickItem *pText = nullptr;
    QRectF allowed;
    qreal radius = 0;
};

// For each text, in order, the device pixels its ink covers outside its rectangle (and its round
// corners) widened by a unit of the scene each way, for anti-aliasing and the rounding to pixels; a grab of another
// size than the first counts as one. The window is read once as shown, once per text with
// that text transparent, and once more as shown: a pixel that changed from the first reading to
// the last was something else still animating, and is no text's ink (that reading is left out
// where no text changed a pixel outside). The texts share one window. Where the platform keeps
// what the window shows, only the rectangle each text's ink can reach is read, around its laid
// out lines; elsewhere the window is grabbed whole.
QList<int> outside(QQuickWindow *pWindow, const QList<Bounded> &texts);

// For each text, in order, the device pixels of its ink that lie in any of the rectangles of the
// scene (what would hide them is left to the caller to take away first): the window is read
// once as shown and once per text with that text transparent, in those rectangles alone where
// the platform keeps what the window shows.
QList<int> inside(QQuickWindow *pWindow, const QList<QQuickItem *> &texts, const QList<QRectF> &areas);

// For each text, in order, the device pixels of its ink that the covering items draw over, both
// read from the window: the texts' ink with the covers made transparent, and what the covers
// change in the window when they show again; read around each text as outside() reads it.
QList<int> covered(QQuickWindow *pWindow, const QList<QQuickItem *> &texts, const QList<QQuickItem *> &covers);

// The window as drawn now, in 32-bit pixels, with the window's ratio of device pixels to
// units of the scene, which Qt Quick's grab does not set.
QImage grab(QQuickWindow *pWindow);

// The device pixels of such a grab that cover a rectangle of the scene: every pixel it touches.
QRect devicePixels(const QImage &grab, const QRectF &scene);

} // namespace TextInk
