/*
 * Parses and shows numbers: integer and float readers that return 0 on bad text, a fast path for
 * plain decimals, and display strings in the user's locale without group separators.
 */
#include "utility/UNumbers.h"

#include <QByteArrayView>
#include <QLocale>
#include <QtNumeric>

#include <cmath>
#include <limits>

namespace {

// Plain decimals ("-12.5"), what files mostly hold, skip the locale pass of
// QString::toDouble: the same characters reach the same conversion.
double toDouble(const QString &text, bool *ok)
{
    char ascii[32];
    const qsizetype size = text.size();
    if (size == 0 || size > qsizetype(sizeof ascii))
        return text.toDouble(ok);
    bool digit = false;
    bool dot = false;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (c == u'.' && !dot)
            dot = true;
        else if (c != u'-' || i != 0)
            return text.toDouble(ok);
        ascii[i] = char(c);
    }
    return digit ? QByteArrayView(ascii, size).toDouble(ok) : text.toDouble(ok);
}

// The user's locale, as numbers are shown to the user: not grouped.
QLocale shownLocale()
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

int UNumbers::toInt(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    // Bad text gives 0, the same as "0".
    return ok ? value : 0;
}

quint32 UNumbers::toUInt(const QString &text)
{
    bool ok = false;
    const quint32 value = text.trimmed().toUInt(&ok, 10);
    return ok ? value : 0;
}

float UNumbers::finiteFloat(const QString &text, bool *ok)
{
    bool parsed = false;
    const double value = toDouble(text, &parsed);
    // "1e39" parses but exceeds float's range, so it is rejected with 0, as are infinities and
    // NaN.
    const bool valid = parsed && qIsFinite(value)
            && std::fabs(value) <= double(std::numeric_limits<float>::max());
    if (ok)
        *ok = valid;
    return valid ? float(value) : 0.0f;
}

bool UNumbers::isPositive(float value)
{
    return qIsFinite(value) && value > 0.0f;
}

QString UNumbers::shown(double value)
{
    // Six significant digits: 1234567 shows as 1.23457e+06 in the C locale.
    return shownLocale().toString(value, 'g', 6);
}

QString UNumbers::shownAsWritten(const QString &written)
{
    const QString text = written.trimmed();
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !qIsFinite(value))
        return written;
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive) || point < 0)
        return shown(value);
    // Keeps the written number of decimals: "2.50" has its point at 1 and size 4, so two decimals,
    // shown as "2,50" in a German locale.
    return shownLocale().toString(value, 'f', int(text.size() - point - 1));
}
