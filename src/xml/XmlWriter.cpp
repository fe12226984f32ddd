/*
 * Writes indented XML through a QTextStream over a device or a byte array, escaping each text and
 * attribute value one character at a time. A target must be set first. setEncoding comes next,
 * because it changes only a stream that already exists. writeDeclaration follows, writing the
 * UTF-16 byte order mark by hand before the declaration. Each start tag adds one tab to m_sIndent
 * and each end tag removes one, so start and end calls must pair up.
 */
#include "xml/XmlWriter.h"

#include "utility/UArchive.h"

#include <QIODevice>
#include <QStringConverter>
#include <QTextStream>

namespace {

// Characters XML 1.0 cannot carry at all; writing them would make the file unreadable.
bool isForbiddenInXml(char16_t c)
{
    // Tab, line feed and carriage return are the only control characters kept; 0xFFFE and 0xFFFF
    // are dropped as well.
    if (c < 0x20)
        return c != 0x09 && c != 0x0A && c != 0x0D;
    return c == 0xFFFE || c == 0xFFFF;
}

// Characters of XML's markup and the attributes' quote: written as a reference, "&#38;" and
// the like, five characters each.
bool isWrittenAsReference(char16_t c)
{
    return c == u'&' || c == u'<' || c == u'>' || c == u'"';
}

// How many characters the reference to c takes: "&#", its decimal digits, ';'.
qsizetype referenceLength(char16_t c)
{
    // Four covers "&#", the first digit and ';', and each further digit adds one: 38 ('&') gives
    // 5, "&#38;".
    qsizetype length = 4;
    for (int value = c; value >= 10; value /= 10)
        ++length;
    return length;
}

// Writes the reference to c at pOut; past its end.
char16_t *writeReference(char16_t *pOut, char16_t c)
{
    *pOut++ = u'&';
    *pOut++ = u'#';
    // The digits fill the slots from pOut up to pEnd, right to left. For 38: pEnd is pOut+2, '8'
    // goes to pOut+1 and '3' to pOut, ';' goes to pOut+2, and pOut+3 is returned.
    char16_t *pEnd = pOut + referenceLength(c) - 3;
    char16_t *pDigit = pEnd;
    for (int value = c; pDigit > pOut; value /= 10)
        *--pDigit = char16_t(u'0' + value % 10);
    *pEnd++ = u';';
    return pEnd;
}

// A long text or attribute value is escaped and written a piece at a time: it is never held
// escaped whole. A piece escaped (five characters for one at most) and the stream's buffer it
// joins stay below the size for which malloc maps and unmaps memory of its own at every block.
constexpr qsizetype EscapedPiece = 4 * 1024;

} // namespace

XmlWriter::XmlWriter()
    : m_pDevice(nullptr)
    , m_pByteArray(nullptr)
    , m_pStream(nullptr)
    , m_nEncoding(XmlEncodingUtf8)
    , m_sEncodingName(QStringLiteral("UTF-8"))
{
}

XmlWriter::~XmlWriter()
{
    // QTextStream flushes what it still buffers when deleted; the archive's list is cleared only
    // when this writer used it.
    delete m_pStream;
    if (m_bArchiveUsed)
        UArchive::instance()->clear();
}

void XmlWriter::setDevice(QIODevice *device)
{
    if (!device)
        return;
    m_pDevice = device;
    // A stream made here gets no encoding from m_nEncoding, so setEncoding must follow.
    m_pStream = new QTextStream(device);
}

void XmlWriter::setByteArray(QByteArray *array)
{
    if (!array)
        return;
    m_pByteArray = array;
    m_pStream = new QTextStream(array, QIODevice::ReadWrite);
}

void XmlWriter::setEncoding(int mode)
{
    // Any other mode, e.g. 5, becomes XmlEncodingSystem.
    m_nEncoding = (mode == XmlEncodingUtf8 || mode == XmlEncodingUtf16BE) ? mode : XmlEncodingSystem;
    applyEncoding();
}

void XmlWriter::applyEncoding()
{
    // Before a target exists the mode is only stored, and setDevice and setByteArray do not apply
    // it afterwards.
    if (!m_pStream)
        return;
    switch (m_nEncoding) {
    case XmlEncodingUtf8:
        m_pStream->setEncoding(QStringConverter::Utf8);
        m_sEncodingName = QStringLiteral("UTF-8");
        break;
    case XmlEncodingUtf16BE:
        m_pStream->setEncoding(QStringConverter::Utf16BE);
        m_sEncodingName = QStringLiteral("UTF-16");
        break;
    default:
        m_pStream->setEncoding(QStringConverter::System);
        break;
    }
    // The stream never adds its own mark, so the one writeByteOrderMark writes is the only one.
    m_pStream->setGenerateByteOrderMark(false);
}

void XmlWriter::writeByteOrderMark()
{
    if (m_nEncoding != XmlEncodingUtf16BE || !m_pStream)
        return;
    // The mark goes to the device directly, so text still buffered in the stream is pushed out
    // first to keep the order.
    m_pStream->flush();
    if (QIODevice *device = m_pStream->device())
        device->write("\xFE\xFF", 2);
}

bool XmlWriter::writeDeclaration()
{
    if (!m_pStream)
        return false;
    // The mark comes before the declaration, so this call must come before any other writing.
    writeByteOrderMark();
    *m_pStream << "<?xml version=\"1.0\" encoding=\"" << m_sEncodingName << "\"?>\n";
    return true;
}

void XmlWriter::writeLine(const QString &line)
{
    *m_pStream << m_sIndent << line << '\n';
}

bool XmlWriter::writeStartElement(const QString &name)
{
    return writeStartElementWith(name, Attributes());
}

bool XmlWriter::writeStartElementWith(const QString &tag, const Attributes &attributes)
{
    if (!m_pStream || tag.isEmpty())
        return false;
    *m_pStream << m_sIndent << '<' << tag;
    // Attribute names are written as given; only the values are escaped.
    for (const auto &attribute : attributes) {
        *m_pStream << ' ' << attribute.first << "=\"";
        writeEscaped(attribute.second);
        *m_pStream << '"';
    }
    *m_pStream << ">\n";
    // The element's content is indented one tab deeper until writeEndElement removes the tab.
    m_sIndent += QLatin1Char('\t');
    return true;
}

bool XmlWriter::writeEndElement(const QString &name)
{
    if (!m_pStream || name.isEmpty())
        return false;
    // The tab is removed before writing, so the end tag lines up with its start tag; an empty name
    // returns first and leaves the indent as it was.
    m_sIndent.chop(1);
    writeLine(QLatin1String("</") + name + QLatin1Char('>'));
    return true;
}

bool XmlWriter::writeStartElementNamed(const QString &tag, const QString &name)
{
    return writeStartElementWith(tag, {{QStringLiteral("name"), name}});
}

bool XmlWriter::writeStartElementTyped(const QString &tag, const QString &name, const QString &type)
{
    return writeStartElementWith(tag, {{QStringLiteral("name"), name}, {QStringLiteral("type"), type}});
}

bool XmlWriter::writeStartElementIndexed(const QString &tag, const QString &text,
                                         const QString &fallback, int index)
{
    // E.g. text "Amp" with index 2 gives "Amp|||2"; an empty text or an index below 1 uses
    // fallback.
    const QString name = (!text.isEmpty() && index >= 1)
                             ? QStringLiteral("%1|||%2").arg(text).arg(index)
                             : fallback;
    return writeStartElementNamed(tag, name);
}

bool XmlWriter::writeTextElement(const QString &name, const QString &text)
{
    if (!m_pStream)
        return false;
    *m_pStream << m_sIndent << '<' << name << '>';
    // The text stays on the start tag's line and leaves the indent unchanged; the element name is
    // not escaped.
    writeEscaped(text);
    *m_pStream << "</" << name << ">\n";
    return true;
}

void XmlWriter::writeEscaped(const QString &text)
{
    for (qsizetype start = 0; start < text.size();) {
        // A piece would drop a high surrogate that ends it, because escape drops one that is last
        // in its input, so the piece takes the low surrogate too. E.g. with a high surrogate at
        // index 4095, the first piece is 4097 characters and the next starts at 4097.
        qsizetype length = qMin(EscapedPiece, text.size() - start);
        // A surrogate pair stays in one piece.
        if (start + length < text.size() && text.at(start + length - 1).isHighSurrogate())
            ++length;
        *m_pStream << escape(text.mid(start, length));
        start += length;
    }
}

bool XmlWriter::writeUIntElement(const QString &name, quint32 value)
{
    if (!m_pStream)
        return false;
    *m_pStream << m_sIndent << '<' << name << '>' << value << "</" << name << ">\n";
    return true;
}

bool XmlWriter::writeIntElement(const QString &name, qint32 value)
{
    if (!m_pStream)
        return false;
    *m_pStream << m_sIndent << '<' << name << '>' << value << "</" << name << ">\n";
    return true;
}

bool XmlWriter::writeFloatElement(const QString &name, float value)
{
    if (!m_pStream)
        return false;
    *m_pStream << m_sIndent << '<' << name << '>' << floatText(value) << "</" << name << ">\n";
    return true;
}

QString XmlWriter::floatText(float value)
{
    QString text;
    // The stream's default precision of six significant digits rounds away the widening: 0.1f,
    // 0.100000001490116 as a double, is written 0.1.
    QTextStream(&text) << double(value);
    return text;
}

void XmlWriter::indent()
{
    // For content written by hand between elements; each indent needs a matching unindent.
    m_sIndent += QLatin1Char('\t');
}

void XmlWriter::unindent()
{
    m_sIndent.chop(1);
}

bool XmlWriter::flush()
{
    if (!m_pStream)
        return false;
    m_pStream->flush();
    // The status catches failed writes, and a closed device also counts as failure; a stream
    // without a device counts as written.
    if (m_pStream->status() != QTextStream::Ok)
        return false;
    QIODevice *device = m_pStream->device();
    return !device || device->isOpen();
}

QString XmlWriter::escape(const QString &text)
{
    const char16_t *data = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = text.size();
    // Sized once for the longest it can be: grown a character at a time, a text of many
    // references was copied again and again.
    qsizetype longest = size;
    // Each referenced character adds four to its own one: "a<b", three characters, gets room for
    // seven, "a&#60;b".
    for (qsizetype i = 0; i < size; ++i) {
        if (isWrittenAsReference(data[i]))
            longest += referenceLength(data[i]) - 1;
    }
    QString out(longest, Qt::Uninitialized);
    char16_t *pStart = reinterpret_cast<char16_t *>(out.data());
    char16_t *pOut = pStart;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i];
        if (isWrittenAsReference(c)) {
            pOut = writeReference(pOut, c);
            continue;
        }
        if (QChar::isHighSurrogate(c)) {
            // A valid pair is copied as it is, and both halves are consumed in one step.
            if (i + 1 < size && QChar::isLowSurrogate(data[i + 1])) {
                *pOut++ = c;
                *pOut++ = data[++i];
            }
            continue; // a lone high surrogate is dropped
        }
        // A lone low surrogate or a forbidden character is dropped, so the output can end shorter
        // than the room reserved.
        if (QChar::isLowSurrogate(c) || isForbiddenInXml(c))
            continue;
        *pOut++ = c;
    }
    // Cuts off the room left unused by dropped characters.
    out.truncate(pOut - pStart);
    return out;
}

void XmlWriter::addArchiveFile(const QString &archiveFilePath)
{
    // Each archive call marks the writer, so that its destructor empties the singleton's list.
    m_bArchiveUsed = true;
    UArchive::instance()->setPath(archiveFilePath);
}

QString XmlWriter::archiveFilePath(const QString &localFilePath, const QString &folderName)
{
    m_bArchiveUsed = true;
    return UArchive::instance()->addFile(localFilePath, folderName);
}

bool XmlWriter::finalizeArchive()
{
    m_bArchiveUsed = true;
    UArchive *archive = UArchive::instance();
    // If writing the archive fails, the project file is not removed.
    if (!archive->write())
        return false;
    return archive->removeProjectFile();
}

void XmlWriter::clearArchive()
{
    m_bArchiveUsed = true;
    UArchive::instance()->clear();
}
