#pragma once

#include "widgets/WTextFit.h"

#include <QString>
#include <QStringList>

// What a fit's Text measures a line with, as it is now: its font, render
// type and paddings, and the texts and wanted size the fit reads. QML reads
// it from the fit (TextFit.measure), which gives a new one only when one of
// them changes: a binding that measures through it follows the Text's look,
// and a change that leaves them alone, as the Text taking its fitted size,
// re-evaluates nothing. Every line is measured as WTextFit measures it, in
// the layouts it keeps.
class WTextMeasure
{
    Q_GADGET

public:
    WTextMeasure() = default;
    // `box` is the fit's box without its size; `fits` is false where the fit has no Text yet to fit.
    WTextMeasure(const WTextFit::Look &look, const WTextFit::Box &box, bool fits);

    // What a layout of single lines asks of the Text, never below the
    // readable floor: the height the Text takes for one line at a size;
    // whether that many lines at the floor fit inside a height; whether a
    // text's one line at the floor fits a box; the largest size up to
    // `pixels` at which a text's line fits inside `width`, or at which that
    // many lines fit inside `height` (the floor where none is: there the Text
    // elides it, or the owner leaves it out). Widths and heights are the
    // Text's box: its paddings are taken off. Every line is measured in the
    // look this was made of; without a target, a plain Text's in the
    // captions' family, for a size worked out before the Texts it is for
    // exist. wholeSize and wholeSizeIn: see WTextFit.
    qreal lineHeightAt(int pixelSize) const;
    Q_INVOKABLE bool holdsLines(int lines, qreal height) const;
    Q_INVOKABLE bool holdsWhole(const QString &text, qreal width, qreal height) const;
    Q_INVOKABLE int largestInWidth(const QString &text, qreal width, int pixels) const;
    Q_INVOKABLE int largestForLines(int lines, qreal height, int pixels) const;
    Q_INVOKABLE int wholeSize(const QStringList &texts, qreal width, qreal height, int pixels) const;
    Q_INVOKABLE int wholeSizeIn(qreal width, qreal height) const;

    bool operator==(const WTextMeasure &other) const
    {
        return m_bFits == other.m_bFits && m_look == other.m_look && m_box == other.m_box;
    }
    bool operator!=(const WTextMeasure &other) const { return !(*this == other); }

private:
    WTextFit::Look m_look; // paddings included; each measure sets its own size
    WTextFit::Box m_box;
    bool m_bFits = false;
};
