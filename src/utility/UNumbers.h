#pragma once

#include <QString>

// Number conversions for values read from files and settings: anything that
// is not a finite number in range reads as 0, so "nan" or "inf" typed into a
// file never spreads into geometry or scales.
class UNumbers
{
public:
    // The text as a finite float; 0 (and ok false) when it is not a number,
    // not finite, or beyond the float range.
    static float finiteFloat(const QString &text, bool *ok = nullptr);
    // The text as a decimal int, blanks around it allowed; 0 when it is none.
    static int toInt(const QString &text);
    // The text as an unsigned 32-bit decimal, blanks around it allowed; 0 when it is none.
    static quint32 toUInt(const QString &text);
    // Whether a float is usable as a size or scale: finite and above 0.
    static bool isPositive(float value);
    // A number as the editor shows it to the user: in the user's locale, not
    // grouped, at most six significant digits, so a value kept in single
    // precision reads as it was typed ("0.3", not "0.300000011920929").
    static QString shown(double value);
    // A number written with a point, as files and widgets keep it, in the
    // user's locale with the decimals written ("1.0" reads "1,0" where the
    // comma is the decimal sign); a text that is no number as it is.
    static QString shownAsWritten(const QString &written);
};
