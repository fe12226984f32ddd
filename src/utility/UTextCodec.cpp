/*
 * Converts between Windows-1252 bytes and QString one unit at a time. Bytes 0x80 to 0x9F go
 * through HighTable, and every other byte keeps its own code; encoding reverses this by a range
 * check or a search of the table. encodeCommand checks a protocol command character by character
 * before handing it to encode, and escapeControls rewrites control characters for display.
 */
#include "utility/UTextCodec.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
// Characters of the bytes 0x80 to 0x9F; the open ones keep their own code.
const char16_t HighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

QString escaped(QChar c)
{
    return QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
}

} // namespace

QChar UTextCodec::decodeByte(unsigned char byte)
{
    // The byte minus 0x80 indexes HighTable, so 0x80 reads entry 0 and 0x9F reads entry 31; any
    // other byte becomes the character with the same code.
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(HighTable[byte - 0x80]);
    return QChar(char16_t(byte));
}

bool UTextCodec::encodeChar(QChar c, char *pByte)
{
    const char16_t code = c.unicode();
    // These ranges map to themselves; anything else must be found in HighTable, and its index plus
    // 0x80 is the byte, which makes encoding the exact inverse of decodeByte.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        *pByte = char(code);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (HighTable[i] == code) {
            *pByte = char(0x80 + i);
            return true;
        }
    }
    return false;
}

bool UTextCodec::encode(const QString &text, QByteArray *pBytes)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        char byte = 0;
        // The first character without a byte fails the whole text, and the output is cleared
        // rather than left half-written.
        if (!encodeChar(c, &byte)) {
            pBytes->clear();
            return false;
        }
        bytes.append(byte);
    }
    *pBytes = bytes;
    return true;
}

QString UTextCodec::decode(const QByteArray &bytes)
{
    // Written in place: whole design files go through here.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *pOut = text.data();
    for (const char byte : bytes)
        *pOut++ = decodeByte(static_cast<unsigned char>(byte));
    return text;
}

bool UTextCodec::encodeCommand(const QString &command, QByteArray *pBytes, QString *pFault)
{
    // Only one trailing CR is left out of the checks; encode below still writes it.
    const qsizetype end = command.endsWith(QLatin1Char('\r')) ? command.size() - 1 : command.size();
    QString fault;
    // The loop stops at the first fault, so only the first bad character is named.
    for (qsizetype i = 0; i < end && fault.isEmpty(); ++i) {
        const QChar c = command.at(i);
        char byte = 0;
        if (isControl(c)) {
            fault = QCoreApplication::translate("UTextCodec", "the control character %1").arg(escaped(c));
        } else if (!encodeChar(c, &byte)) {
            // A surrogate pair is quoted with both halves, so the user sees the whole character
            // rather than a lone half.
            const bool pair = c.isHighSurrogate() && i + 1 < end && command.at(i + 1).isLowSurrogate();
            fault = QCoreApplication::translate("UTextCodec", "\"%1\", which Windows-1252 does not have")
                        .arg(command.mid(i, pair ? 2 : 1));
        }
    }
    if (fault.isEmpty() && encode(command, pBytes))
        return true;
    pBytes->clear();
    if (pFault)
        *pFault = fault;
    return false;
}

QString UTextCodec::escapeControls(const QString &text)
{
    // Text without control characters is returned as it is, with no copy built.
    if (std::none_of(text.cbegin(), text.cend(), isControl))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (isControl(c))
            out += escaped(c);
        else
            out += c;
    }
    return out;
}
