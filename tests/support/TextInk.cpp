#include "support/TextInk.h"

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Whether two pixels differ by more than a step in a channel. Where the software renderer
// draws a scaled image again with another clip, as it does at a screen scale of 2 when a text
// is made transparent, its filter may round the other way by a step: that is no ink, and ink
// that changes no channel by more than a step cannot be seen.
bool differs(QRgb a, QRgb b)
{
    return a != b
           && (std::abs(qRed(a) - qRed(b)) > 1 || std::abs(qGreen(a) - qGreen(b)) > 1
               || std::abs(qBlue(a) - qBlue(b)) > 1 || std::abs(qAlpha(a) - qAlpha(b)) > 1);
}

// Whether a device pixel lies in a corner of the rectangle outside the circle that rounds it.
bool beyondCorner(int x, int y, const QRect &inside, qreal radius)
{
    if (radius <= 0)
        return false;
    const qreal px = x + 0.5;
    const qreal py = y + 0.5;
    const qreal cx = std::clamp(px, inside.left() + radius, inside.right() + 1 - radius);
    const qreal cy = std::clamp(py, inside.top() + radius, inside.bottom() + 1 - radius);
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) > radius * radius;
}

// The pixels where two grabs of one window differ outside a rectangle of device pixels,
// its corners rounded by a radius of device pixels.
QList<QPoint> changedOutside(const QImage &shown, const QImage &hidden, const QRect &inside, qreal radius)
{
    QList<QPoint> changed;
    for (int y = 0; y < shown.height(); ++y) {
        const auto *pShown = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
        const auto *pHidden = reinterpret_cast<const QRgb *>(hidden.constScanLine(y));
        // Hiding one text leaves nearly every line of the window as it was: those are passed
        // over whole rather than pixel by pixel, a window's worth for each text checked.
        if (std::memcmp(pShown, pHidden, std::size_t(shown.width()) * sizeof(QRgb)) == 0)
            continue;
        const bool rowInside = y >= inside.top() && y <= inside.bottom();
        for (int x = 0; x < shown.width(); ++x) {
            const bool changes = differs(pShown[x], pHidden[x]);
            if (changes
                && (!(rowInside && x >= inside.left() && x <= inside.right()) || beyondCorner(x, y, inside, radius)))
                changed << QPoint(x, y);
        }
    }
    return changed;
}

} // namespace

QList<int> TextInk::covered(QQuickWindow *pWindow, const QList<QQuickItem *> &texts, const QList<QQuickItem *> &covers)
{
    QList<int> counts;
    if (texts.isEmpty())
        return counts;
    QList<qreal> opacities;
    for (QQuickItem *pCover : covers) {
        opacities << pCover->opacity();
        pCover->setOpacity(0);
    }
    const QImage bare = grab(pWindow);
    QList<QImage> unwritten;
    for (QQuickItem *pText : texts) {
        const QVariant color = pText->property("color");
        pText->setProperty("color", QColor(Qt::transparent));
        unwritten << grab(pWindow);
        pText->setProperty("color", color);
    }
    for (int i = 0; i < covers.size(); ++i)
        covers.at(i)->setOpacity(opacities.at(i));
    const QImage shown = grab(pWindow);
    for (const QImage &hidden : std::as_const(unwritten)) {
        if (hidden.size() != bare.size() || shown.size() != bare.size()) {
            counts << -1;
            continue;
        }
        int count = 0;
        for (int y = 0; y < bare.height(); ++y) {
            const auto *pBare = reinterpret_cast<const QRgb *>(bare.constScanLine(y));
            const auto *pHidden = reinterpret_cast<const QRgb *>(hidden.constScanLine(y));
            const auto *pShown = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
            if (std::memcmp(pBare, pHidden, std::size_t(bare.width()) * sizeof(QRgb)) == 0)
                continue;
            for (int x = 0; x < bare.width(); ++x)
                count += differs(pBare[x], pHidden[x]) && differs(pBare[x], pShown[x]) ? 1 : 0;
        }
        counts << count;
    }
    return counts;
}

QImage TextInk::grab(QQuickWindow *pWindow)
{
    QImage image = pWindow->grabWindow();
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32
        && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32);
    image.setDevicePixelRatio(pWindow->effectiveDevicePixelRatio());
    return image;
}

QRect TextInk::devicePixels(const QImage &grab, const QRectF &scene)
{
    const qreal ratio = grab.devicePixelRatio();
    return QRectF(scene.topLeft() * ratio, scene.size() * ratio).toAlignedRect();
}

QList<int> TextInk::outside(QQuickWindow *pWindow, const QList<Bounded> &texts)
{
    if (texts.isEmpty())
        return {};
    const QImage shown = grab(pWindow);
    // A unit of the scene each way, in device pixels.
    const int margin = int(std::ceil(shown.devicePixelRatio()));
    QList<QList<QPoint>> changed;
    for (const Bounded &text : texts) {
        const QVariant color = text.pText->property("color");
        text.pText->setProperty("color", QColor(Qt::transparent));
        const QImage hidden = grab(pWindow);
        text.pText->setProperty("color", color);
        const QRect inside = devicePixels(shown, text.allowed).adjusted(-margin, -margin, margin, margin);
        const qreal radius = text.radius > 0 ? text.radius * shown.devicePixelRatio() + margin : 0;
        changed << (hidden.size() == shown.size() ? changedOutside(shown, hidden, inside, radius)
                                                  : QList<QPoint>{QPoint(-1, -1)});
    }
    QList<int> counts;
    // The last grab only takes changes away: where nothing changed, it is not needed.
    if (std::all_of(changed.cbegin(), changed.cend(), [](const QList<QPoint> &points) { return points.isEmpty(); })) {
        counts.fill(0, changed.size());
        return counts;
    }
    const QImage steady = grab(pWindow);
    for (const QList<QPoint> &points : std::as_const(changed)) {
        counts << int(std::count_if(points.cbegin(), points.cend(), [&](const QPoint &point) {
            return !steady.valid(point) || !differs(steady.pixel(point), shown.pixel(point));
        }));
    }
    return counts;
}

QList<int> TextInk::inside(QQuickWindow *pWindow, const QList<QQuickItem *> &texts, const QList<QRectF> &areas)
{
    QList<int> counts;
    if (texts.isEmpty())
        return counts;
    const QImage shown = grab(pWindow);
    QList<QRect> pixels;
    for (const QRectF &area : areas)
        pixels << devicePixels(shown, area).intersected(shown.rect());
    for (QQuickItem *pText : texts) {
        const QVariant color = pText->property("color");
        pText->setProperty("color", QColor(Qt::transparent));
        const QImage hidden = grab(pWindow);
        pText->setProperty("color", color);
        if (hidden.size() != shown.size()) {
            counts << -1;
            continue;
        }
        int count = 0;
        for (const QRect &area : std::as_const(pixels)) {
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x)
                    count += differs(shown.pixel(x, y), hidden.pixel(x, y)) ? 1 : 0;
            }
        }
        counts << count;
    }
    return counts;
}
