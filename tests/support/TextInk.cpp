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

// The device pixels that cover a rectangle of the scene at that ratio: every pixel it touches.
QRect pixelsCovering(const QRectF &scene, qreal ratio)
{
    return QRectF(scene.topLeft() * ratio, scene.size() * ratio).toAlignedRect();
}

// What the window shows, read a rectangle of its units at a time. Where the headless platform
// keeps what the window shows, each rectangle is read alone from there, once the window has
// drawn and shown its frame: a grab copies the whole window into memory of its own at every
// call, fresh pages each time, which is most of a drawing test's time under the sanitizers.
// Elsewhere each drawing is a grab, and each rectangle read is the whole window.
class Readings
{
public:
    Readings(QQuickWindow *pWindow, bool rectangles)
        : m_pWindow(pWindow)
        , m_bRectangles(rectangles)
    {
    }

    // That platform reads from an area of the window's size in units, so at a scale above 1
    // a rectangle comes back cut: there the window is grabbed whole.
    static bool rectanglesReadable(QQuickWindow *pWindow)
    {
        return QGuiApplication::platformName() == QLatin1String("offscreen") && pWindow->screen()
               && pWindow->isExposed() && pWindow->effectiveDevicePixelRatio() == 1;
    }

    qreal ratio() const { return m_pWindow->effectiveDevicePixelRatio(); }
    // Whether a rectangle could not be read whole, or no frame was shown: the check is then
    // run again on grabs.
    bool failed() const { return m_bFailed; }

    // The window drawn as it stands now: the frame its next update would show, which is
    // what a grab draws before it copies.
    void draw()
    {
        if (!m_bRectangles) {
            m_whole = TextInk::grab(m_pWindow);
            return;
        }
        int shown = 0;
        const QMetaObject::Connection counting =
            QObject::connect(m_pWindow, &QQuickWindow::frameSwapped, m_pWindow, [&shown]() { ++shown; });
        m_pWindow->update();
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(m_pWindow, &request);
        QObject::disconnect(counting);
        m_bFailed = m_bFailed || shown == 0;
    }

    // The rectangle of whole units read for a rectangle of the scene.
    QRect readFor(const QRectF &scene) const
    {
        const QRect window(QPoint(0, 0), m_pWindow->size());
        return m_bRectangles ? scene.toAlignedRect() & window : window;
    }

    // The rectangle read for a text: as far as its ink can reach, its laid out lines, wider
    // or taller than the item where they overflow it, and an em each way for what a glyph
    // draws beyond its box. Making the text transparent changes no pixel beyond it.
    QRect readFor(const QQuickItem *pText) const
    {
        const qreal em = std::max<qreal>(QFontInfo(pText->property("font").value<QFont>()).pixelSize(), 8);
        const QRectF lines =
            pText->mapRectToScene(pText->boundingRect() | QRectF(0, 0, pText->width(), pText->height()));
        return readFor(lines.adjusted(-em, -em, em, em));
    }

    // The device pixels of a rectangle of readFor as last drawn, in 32-bit pixels; null for an
    // empty one.
    QImage read(const QRect &units)
    {
        if (!m_bRectangles)
            return m_whole;
        if (units.isEmpty() || m_bFailed)
            return QImage();
        QImage image =
            m_pWindow->screen()->grabWindow(m_pWindow->winId(), units.x(), units.y(), units.width(), units.height()).toImage();
        if (image.size() != units.size()) {
            m_bFailed = true;
            return QImage();
        }
        if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32
            && image.format() != QImage::Format_ARGB32_Premultiplied)
            image = image.convertToFormat(QImage::Format_ARGB32);
        return image;
    }

    // The device pixels of a rectangle of the scene in the pixels read for readFor.
    QRect pixelsIn(const QRectF &scene, const QRect &units) const
    {
        return pixelsCovering(scene, ratio()).translated(-pixelsCovering(units, ratio()).topLeft());
    }

private:
    QQuickWindow *m_pWindow;
    bool m_bRectangles;
    bool m_bFailed = false;
    QImage m_whole;
};

// The check run on rectangles read alone where the window allows it and each could be read,
// else on grabs of the whole window.
template <typename Check>
QList<int> checked(QQuickWindow *pWindow, const Check &check)
{
    if (Readings::rectanglesReadable(pWindow)) {
        Readings rectangles(pWindow, true);
        const QList<int> counts = check(rectangles);
        if (!rectangles.failed())
            return counts;
    }
    Readings grabs(pWindow, false);
    return check(grabs);
}

// The window drawn, and each rectangle read from that drawing.
QList<QImage> readEach(Readings &readings, const QList<QRect> &units)
{
    readings.draw();
    QList<QImage> images;
    for (const QRect &rectangle : units)
        images << readings.read(rectangle);
    return images;
}

// The same, with the text transparent while the window is drawn.
QList<QImage> readEachWithout(Readings &readings, QQuickItem *pText, const QList<QRect> &units)
{
    const QVariant color = pText->property("color");
    pText->setProperty("color", QColor(Qt::transparent));
    const QList<QImage> hidden = readEach(readings, units);
    pText->setProperty("color", color);
    return hidden;
}

QList<int> outsideIn(Readings &readings, const QList<TextInk::Bounded> &texts)
{
    const qreal ratio = readings.ratio();
    // A unit of the scene each way, in device pixels.
    const int margin = int(std::ceil(ratio));
    // Each text's reach as laid out for the drawing read.
    readings.draw();
    QList<QRect> reaches;
    QList<QImage> shown;
    for (const TextInk::Bounded &text : texts) {
        reaches << readings.readFor(text.pText);
        shown << readings.read(reaches.last());
    }
    QList<QList<QPoint>> changed;
    for (int i = 0; i < texts.size(); ++i) {
        const TextInk::Bounded &text = texts.at(i);
        const QImage hidden = readEachWithout(readings, text.pText, {reaches.at(i)}).first();
        const QRect inside = readings.pixelsIn(text.allowed, reaches.at(i)).adjusted(-margin, -margin, margin, margin);
        const qreal radius = text.radius > 0 ? text.radius * ratio + margin : 0;
        changed << (hidden.size() == shown.at(i).size() ? changedOutside(shown.at(i), hidden, inside, radius)
                                                        : QList<QPoint>{QPoint(-1, -1)});
    }
    QList<int> counts;
    if (readings.failed())
        return counts;
    // The last drawing only takes changes away: where nothing changed, it is not needed.
    if (std::all_of(changed.cbegin(), changed.cend(), [](const QList<QPoint> &points) { return points.isEmpty(); })) {
        counts.fill(0, changed.size());
        return counts;
    }
    readings.draw();
    for (int i = 0; i < texts.size(); ++i) {
        const QList<QPoint> &points = changed.at(i);
        const QImage steady = points.isEmpty() ? QImage() : readings.read(reaches.at(i));
        counts << int(std::count_if(points.cbegin(), points.cend(), [&](const QPoint &point) {
            return !steady.valid(point) || !differs(steady.pixel(point), shown.at(i).pixel(point));
        }));
    }
    return counts;
}

QList<int> insideIn(Readings &readings, const QList<QQuickItem *> &texts, const QList<QRectF> &areas)
{
    QList<QRect> reads;
    for (const QRectF &area : areas)
        reads << readings.readFor(area);
    const QList<QImage> shown = readEach(readings, reads);
    // Each area's device pixels in the pixels read for it.
    QList<QRect> pixels;
    for (int i = 0; i < areas.size(); ++i)
        pixels << (readings.pixelsIn(areas.at(i), reads.at(i)) & shown.at(i).rect());
    QList<int> counts;
    for (QQuickItem *pText : texts) {
        const QList<QImage> hidden = readEachWithout(readings, pText, reads);
        int count = 0;
        for (int i = 0; i < areas.size() && count >= 0; ++i) {
            if (hidden.at(i).size() != shown.at(i).size()) {
                count = -1;
                continue;
            }
            const QRect &area = pixels.at(i);
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x)
                    count += differs(shown.at(i).pixel(x, y), hidden.at(i).pixel(x, y)) ? 1 : 0;
            }
        }
        counts << count;
    }
    return counts;
}

QList<int> coveredIn(Readings &readings, const QList<QQuickItem *> &texts, const QList<QQuickItem *> &covers)
{
    QList<QRect> reaches;
    for (const QQuickItem *pText : texts)
        reaches << readings.readFor(pText);
    QList<qreal> opacities;
    for (QQuickItem *pCover : covers) {
        opacities << pCover->opacity();
        pCover->setOpacity(0);
    }
    const QList<QImage> bare = readEach(readings, reaches);
    QList<QImage> unwritten;
    for (int i = 0; i < texts.size(); ++i)
        unwritten << readEachWithout(readings, texts.at(i), {reaches.at(i)}).first();
    for (int i = 0; i < covers.size(); ++i)
        covers.at(i)->setOpacity(opacities.at(i));
    const QList<QImage> shown = readEach(readings, reaches);
    QList<int> counts;
    for (int i = 0; i < texts.size(); ++i) {
        const QImage &before = bare.at(i);
        if (unwritten.at(i).size() != before.size() || shown.at(i).size() != before.size()) {
            counts << -1;
            continue;
        }
        int count = 0;
        for (int y = 0; y < before.height(); ++y) {
            const auto *pBare = reinterpret_cast<const QRgb *>(before.constScanLine(y));
            const auto *pHidden = reinterpret_cast<const QRgb *>(unwritten.at(i).constScanLine(y));
            const auto *pShown = reinterpret_cast<const QRgb *>(shown.at(i).constScanLine(y));
            if (std::memcmp(pBare, pHidden, std::size_t(before.width()) * sizeof(QRgb)) == 0)
                continue;
            for (int x = 0; x < before.width(); ++x)
                count += differs(pBare[x], pHidden[x]) && differs(pBare[x], pShown[x]) ? 1 : 0;
        }
        counts << count;
    }
    return counts;
}

} // namespace

QList<int> TextInk::covered(QQuickWindow *pWindow, const QList<QQuickItem *> &texts, const QList<QQuickItem *> &covers)
{
    if (texts.isEmpty())
        return {};
    return checked(pWindow, [&](Readings &readings) { return coveredIn(readings, texts, covers); });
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
    return pixelsCovering(scene, grab.devicePixelRatio());
}

QList<int> TextInk::outside(QQuickWindow *pWindow, const QList<Bounded> &texts)
{
    if (texts.isEmpty())
        return {};
    return checked(pWindow, [&](Readings &readings) { return outsideIn(readings, texts); });
}

QList<int> TextInk::inside(QQuickWindow *pWindow, const QList<QQuickItem *> &texts, const QList<QRectF> &areas)
{
    if (texts.isEmpty())
        return {};
    return checked(pWindow, [&](Readings &readings) { return insideIn(readings, texts, areas); });
}
