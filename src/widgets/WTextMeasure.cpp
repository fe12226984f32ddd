/*
 * Answers QML's questions about single lines in a fit's Text from the Look and Box copied in when
 * the measure was made, so one measure keeps its answers until the fit makes a new one. Size
 * searches run WTextFit::largestFitting from the readable floor up to the asked size. wholeSizeIn
 * runs a whole WTextFit::fit on the kept box given the room.
 */
#include "widgets/WTextMeasure.h"

#include <QSizeF>

#include <algorithm>

WTextMeasure::WTextMeasure(const WTextFit::Look &look, const WTextFit::Box &box, bool fits)
    : m_look(look)
    , m_box(box)
    , m_bFits(fits)
{
    // Every measure sets its own size: the Text taking its fitted one is no new measure.
    m_look.font.setPixelSize(1);
}

qreal WTextMeasure::lineHeightAt(int pixelSize) const
{
    return m_look.lineHeightAt(pixelSize);
}

bool WTextMeasure::holdsLines(int lines, qreal height) const
{
    return lines * m_look.line(QString(), WTextFit::ReadablePixels).height() <= m_look.inside(0, height).height();
}

bool WTextMeasure::holdsWhole(const QString &text, qreal width, qreal height) const
{
    return m_look.holds(text, WTextFit::ReadablePixels, width, height);
}

int WTextMeasure::largestInWidth(const QString &text, qreal width, int pixels) const
{
    // Only the width matters here, so the height passed is 0 and the inside's height is not read.
    const qreal room = m_look.inside(width, 0).width();
    const int size = WTextFit::largestFitting(WTextFit::ReadablePixels, pixels,
                                              [&](int size) { return m_look.line(text, size).width() <= room; });
    // The search gives -1 where not even the floor fits; the floor is returned then, as the Text
    // elides there.
    return size < 0 ? int(WTextFit::ReadablePixels) : size;
}

int WTextMeasure::largestForLines(int lines, qreal height, int pixels) const
{
    const qreal room = m_look.inside(0, height).height();
    const int size = WTextFit::largestFitting(WTextFit::ReadablePixels, pixels, [&](int size) {
        return lines * m_look.line(QString(), size).height() <= room;
    });
    return size < 0 ? int(WTextFit::ReadablePixels) : size;
}

int WTextMeasure::wholeSize(const QStringList &texts, qreal width, qreal height, int pixels) const
{
    const QSizeF room = m_look.inside(width, height);
    // A box with no room inside its paddings holds no text at any size, so no search is run.
    if (room.width() <= 0 || room.height() <= 0)
        return 0;
    const auto allWhole = [&](int size) {
        return std::all_of(texts.cbegin(), texts.cend(),
                           [&](const QString &text) { return m_look.holds(text, size, width, height); });
    };
    // A -1 from the search, where no size from the floor up holds every text, becomes 0.
    return std::max(0, WTextFit::largestFitting(WTextFit::ReadablePixels, pixels, allWhole));
}

int WTextMeasure::wholeSizeIn(qreal width, qreal height) const
{
    // Without a Text to fit there is no box to weigh.
    if (!m_bFits)
        return 0;
    const QSizeF room = m_look.inside(width, height);
    if (room.width() <= 0 || room.height() <= 0)
        return 0;
    // The kept box has no size; it takes the room inside the paddings, as a fit's box does.
    WTextFit::Box box = m_box;
    box.width = room.width();
    box.height = room.height();
    const WTextFit::Fit fitted = WTextFit::fit(box);
    // Whole only where a line fits, nothing overflows, the line count is not capped (which elides
    // the last line), and no word was elided out of the shown text.
    const bool whole = fitted.holdsALine && !fitted.overflows && fitted.maximumLineCount == WTextFit::AnyLines
                       && fitted.text == box.shown;
    return whole ? fitted.pixelSize : 0;
}
