#include "support/TextInk.h"

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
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

// Whether what the window shows can be read a rectangle at a time, as the headless platform
// keeps it: a grab copies the whole window into memory of its own at every call, fresh pages
// each time, which is most of a drawing test's time under the sanitizers. That platform reads
// from an area of the window's size in units, so at a scale above 1 a rectangle comes back cut:
// there the window is grabbed whole.
bool readsRectangles(QQuickWindow *pWindow)
{
    return QGuiApplication::platformName() == QLatin1String("offscreen") && pWindow->screen()
           && pWindow->isExposed() && pWindow->effectiveDevicePixelRatio() == 1;
}

// The window's frame drawn and shown now, as its next update would: what a grab draws
// before it copies. False where no frame was shown.
bool drawNow(QQuickWindow *pWindow)
{
    int shown = 0;
    const QMetaObject::Connection counting =
        QObject::connect(pWindow, &QQuickWindow::frameSwapped, pWindow, [&shown]() { ++shown; });
    pWindow->update();
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(pWindow, &request);
    QObject::disconnect(counting);
    return shown > 0;
}

// The pixels of a rectangle of the window as last shown; null where it could not be read whole.
QImage shownRect(QQuickWindow *pWindow, const QRect &rect)
{
    const QImage image =
        pWindow->screen()->grabWindow(pWindow->winId(), rect.x(), rect.y(), rect.width(), rect.height()).toImage();
    if (image.size() != rect.size())
        return QImage();
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                   || image.format() == QImage::Format_ARGB32_Premultiplied
               ? image
               : image.convertToFormat(QImage::Format_ARGB32);
}

// The rectangle of the window a text's ink can reach: its laid out lines, wider or taller than
// the item where they overflow it, and an em each way for what a glyph draws beyond its box.
// Making the text transparent changes no pixel beyond it.
QRect inkReach(const QQuickItem *pText, const QQuickWindow *pWindow)
{
    const qreal em = std::max<qreal>(QFontInfo(pText->property("font").value<QFont>()).pixelSize(), 8);
    const QRectF lines = pText->mapRectToScene(pText->boundingRect() | QRectF(0, 0, pText->width(), pText->height()));
    return lines.adjusted(-em, -em, em, em).toAlignedRect() & QRect(QPoint(0, 0), pWindow->size());
}

// TextInk::outside, read around each text rather than from grabs of the whole window; empty
// where the window cannot be read so, for the caller to grab it instead.
QList<int> outsideAround(QQuickWindow *pWindow, const QList<TextInk::Bounded> &texts)
{
    if (!readsRectangles(pWindow) || !drawNow(pWindow))
        return {};
    QList<QRect> reaches;
    QList<QImage> shown;
    for (const TextInk::Bounded &text : texts) {
        reaches << inkReach(text.pText, pWindow);
        shown << (reaches.last().isEmpty() ? QImage() : shownRect(pWindow, reaches.last()));
        if (!reaches.last().isEmpty() && shown.last().isNull())
            return {};
    }
    QList<QList<QPoint>> changed;
    for (int i = 0; i < texts.size(); ++i) {
        const TextInk::Bounded &text = texts.at(i);
        if (reaches.at(i).isEmpty()) {
            changed << QList<QPoint>();
            continue;
        }
        const QVariant color = text.pText->property("color");
        text.pText->setProperty("color", QColor(Qt::transparent));
        const QImage hidden = drawNow(pWindow) ? shownRect(pWindow, reaches.at(i)) : QImage();
        text.pText->setProperty("color", color);
        if (hidden.isNull())
            return {};
        // A unit of the scene each way, in the rectangle's own pixels.
        const QRect inside = text.allowed.toAlignedRect().adjusted(-1, -1, 1, 1).translated(-reaches.at(i).topLeft());
        changed << changedOutside(shown.at(i), hidden, inside, text.radius > 0 ? text.radius + 1 : 0);
    }
    QList<int> counts;
    if (std::all_of(changed.cbegin(), changed.cend(), [](const QList<QPoint> &points) { return points.isEmpty(); })) {
        counts.fill(0, changed.size());
        return counts;
    }
    // Shown once more: a pixel that changed since the first was something else still animating.
    if (!drawNow(pWindow))
        return {};
    for (int i = 0; i < texts.size(); ++i) {
        const QList<QPoint> &points = changed.at(i);
        const QImage steady = points.isEmpty() ? QImage() : shownRect(pWindow, reaches.at(i));
        if (!points.isEmpty() && steady.isNull())
            return {};
        counts << int(std::count_if(points.cbegin(), points.cend(), [&](const QPoint &point) {
            return !differs(steady.pixel(point), shown.at(i).pixel(point));
        }));
    }
    return counts;
}

// TextInk::inside, read in the rectangles alone rather than from grabs of the whole window;
// empty where the window cannot be read so.
QList<int> insideAround(QQuickWindow *pWindow, const QList<QQuickItem *> &texts, const QList<QRectF> &areas)
{
    if (!readsRectangles(pWindow) || !drawNow(pWindow))
        return {};
    QList<QRect> rects;
    QList<QImage> shown;
    for (const QRectF &area : areas) {
        rects << (area.toAlignedRect() & QRect(QPoint(0, 0), pWindow->size()));
        shown << (rects.last().isEmpty() ? QImage() : shownRect(pWindow, rects.last()));
        if (!rects.last().isEmpty() && shown.last().isNull())
            return {};
    }
    QList<int> counts;
    for (QQuickItem *pText : texts) {
        const QVariant color = pText->property("color");
        pText->setProperty("color", QColor(Qt::transparent));
        const bool drawn = drawNow(pWindow);
        QList<QImage> hidden;
        for (const QRect &rect : std::as_const(rects))
            hidden << (rect.isEmpty() || !drawn ? QImage() : shownRect(pWindow, rect));
        pText->setProperty("color", color);
        int count = 0;
        for (int i = 0; i < rects.size(); ++i) {
            if (rects.at(i).isEmpty())
                continue;
            if (hidden.at(i).isNull())
                return {};
            for (int y = 0; y < rects.at(i).height(); ++y) {
                for (int x = 0; x < rects.at(i).width(); ++x)
                    count += differs(shown.at(i).pixel(x, y), hidden.at(i).pixel(x, y)) ? 1 : 0;
            }
        }
        counts << count;
    }
    return counts;
}

// TextInk::covered, read around each text rather than from grabs of the whole window; empty
// where the window cannot be read so.
QList<int> coveredAround(QQuickWindow *pWindow, const QList<QQuickItem *> &texts, const QList<QQuickItem *> &covers)
{
    if (!readsRectangles(pWindow))
        return {};
    QList<QRect> reaches;
    for (const QQuickItem *pText : texts)
        reaches << inkReach(pText, pWindow);
    // Each read of a rectangle, or null where it failed.
    const auto readAll = [&]() {
        QList<QImage> images;
        const bool drawn = drawNow(pWindow);
        for (const QRect &reach : std::as_const(reaches))
            images << (reach.isEmpty() || !drawn ? QImage() : shownRect(pWindow, reach));
        return images;
    };
    QList<qreal> opacities;
    for (QQuickItem *pCover : covers) {
        opacities << pCover->opacity();
        pCover->setOpacity(0);
    }
    const QList<QImage> bare = readAll();
    QList<QImage> unwritten;
    for (int i = 0; i < texts.size(); ++i) {
        const QVariant color = texts.at(i)->property("color");
        texts.at(i)->setProperty("color", QColor(Qt::transparent));
        unwritten << (reaches.at(i).isEmpty() || !drawNow(pWindow) ? QImage() : shownRect(pWindow, reaches.at(i)));
        texts.at(i)->setProperty("color", color);
    }
    for (int i = 0; i < covers.size(); ++i)
        covers.at(i)->setOpacity(opacities.at(i));
    const QList<QImage> shown = readAll();
    QList<int> counts;
    for (int i = 0; i < texts.size(); ++i) {
        if (reaches.at(i).isEmpty()) {
            counts << 0;
            continue;
        }
        if (bare.at(i).isNull() || unwritten.at(i).isNull() || shown.at(i).isNull())
            return {};
        int count = 0;
        for (int y = 0; y < reaches.at(i).height(); ++y) {
            for (int x = 0; x < reaches.at(i).width(); ++x) {
                const QRgb pixel = bare.at(i).pixel(x, y);
                count += differs(pixel, unwritten.at(i).pixel(x, y)) && differs(pixel, shown.at(i).pixel(x, y)) ? 1 : 0;
            }
        }
        counts << count;
    }
    return counts;
}

} // namespace

QList<int> TextInk::covered(QQuickWindow *pWindow, const QList<QQuickItem *> &texts, const QList<QQuickItem *> &covers)
{
    QList<int> counts;
    if (texts.isEmpty())
        return counts;
    counts = coveredAround(pWindow, texts, covers);
    if (!counts.isEmpty())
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
    const QList<int> around = outsideAround(pWindow, texts);
    if (!around.isEmpty())
        return around;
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
    counts = insideAround(pWindow, texts, areas);
    if (!counts.isEmpty())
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
