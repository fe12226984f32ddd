#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

// Windows-1252: protocol text and the design file's own encoding. Every byte
// decodes to one character (the five bytes the code page leaves open keep
// their own code), so decoding and encoding give the bytes back unchanged.
class UTextCodec
{
public:
    // False, with bytes left empty, when a character has no byte.
    static bool encode(const QString &text, QByteArray *pBytes);
    static QString decode(const QByteArray &bytes);
    static QChar decodeByte(unsigned char byte);
    static bool encodeChar(QChar c, char *pByte);

    // One protocol command, its final CR allowed. False, with bytes left empty, when a
    // character has no byte or a control character stands anywhere else (a CR inside would
    // end the command early); pFault then names the first such character for the user.
    static bool encodeCommand(const QString &command, QByteArray *pBytes, QString *pFault = nullptr);

    // Control characters (C0, DEL, C1) written as \xNN, so that the text stays on one line
    // and carries nothing a terminal or a reader acts on.
    static QString escapeControls(const QString &text);
};
