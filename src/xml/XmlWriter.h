#pragma once

#include <QList>
#include <QString>

#include <utility>

class QByteArray;
class QIODevice;
class QTextStream;

// Encodings the writer can produce.
enum XmlEncoding { XmlEncodingSystem = 0, XmlEncodingUtf8 = 1, XmlEncodingUtf16BE = 2 };
// The encoding of every project file a save writes.
constexpr XmlEncoding ProjectFileEncoding = XmlEncodingUtf16BE;

// Indenting XML text writer behind every save and copy: one tab per open
// element, escaped attribute values and texts, and the hooks through which a
// save registers files with the project archive.
class XmlWriter
{
public:
    XmlWriter();
    virtual ~XmlWriter();

    void setDevice(QIODevice *device);
    void setByteArray(QByteArray *array);
    void setEncoding(int mode);
    bool writeDeclaration();
    void writeByteOrderMark();

    using Attributes = QList<std::pair<QString, QString>>;

    bool writeStartElement(const QString &name);
    // The start tag with the attributes given, names and values, in order.
    bool writeStartElementWith(const QString &tag, const Attributes &attributes);
    bool writeEndElement(const QString &name);
    bool writeStartElementNamed(const QString &tag, const QString &name);
    bool writeStartElementTyped(const QString &tag, const QString &name, const QString &type);
    bool writeStartElementIndexed(const QString &tag, const QString &text, const QString &fallback,
                                  int index);
    bool writeTextElement(const QString &name, const QString &text);
    bool writeUIntElement(const QString &name, quint32 value);
    bool writeIntElement(const QString &name, qint32 value);
    bool writeFloatElement(const QString &name, float value);

    void indent();
    void unindent();
    // Pushes buffered text to the target; false when the target reported an error.
    bool flush();

    static QString escape(const QString &text);
    // A float as the writer puts it in a file: widened to double, at most six significant digits.
    static QString floatText(float value);

    void addArchiveFile(const QString &archiveFilePath);
    QString archiveFilePath(const QString &localFilePath, const QString &folderName);
    bool finalizeArchive();
    void clearArchive();

    int encoding() const { return m_nEncoding; }
    QString encodingName() const { return m_sEncodingName; }

private:
    void applyEncoding();
    void writeLine(const QString &line);
    void writeEscaped(const QString &text);

    QIODevice *m_pDevice;
    QByteArray *m_pByteArray;
    QTextStream *m_pStream;
    QString m_sIndent;
    int m_nEncoding;
    QString m_sEncodingName;
    // The archive's list holds what this writer put there, to be emptied with it.
    bool m_bArchiveUsed = false;
};
