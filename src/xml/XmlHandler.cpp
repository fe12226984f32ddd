/*
 * Tracks how the elements a Qt SAX reader reports are nested, and keeps the first refusal of a
 * read, so that subclasses can judge an element by its path and say why a file was refused.
 * Element starts and ends push and pop names in a fixed array, while m_nDepth counts every level.
 * readChecked lets the document read the file through this handler, then asks the subclass's text
 * hooks whether to refuse it.
 */
#include "xml/XmlHandler.h"

#include "utility/LogCategories.h"
#include "xml/XRecordedDocument.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QStringList>
#include <QXmlInputSource>
#include <QXmlSimpleReader>

XmlHandler::XmlHandler()
    : m_bInSection(false)
    , m_nDepth(0)
{
}

XmlHandler::~XmlHandler() = default;

// Puts a reused handler back at the top level before each parse.
bool XmlHandler::startDocument()
{
    m_bInSection = false;
    m_nDepth = 0;
    return true;
}

bool XmlHandler::endDocument()
{
    return true;
}

bool XmlHandler::startElement(const QString &, const QString &localName, const QString &,
                              const QXmlAttributes &)
{
    pushElement(localName);
    return true;
}

bool XmlHandler::endElement(const QString &, const QString &, const QString &)
{
    popElement();
    // Any end tag clears m_bInSection, not only the end tag of the element that set it.
    m_bInSection = false;
    return true;
}

bool XmlHandler::characters(const QString &)
{
    return true;
}

bool XmlHandler::processingInstruction(const QString &, const QString &)
{
    return true;
}

// Also called after a refusal, which stopped the reader: that refusal stands.
bool XmlHandler::fatalError(const QXmlParseException &exception)
{
    if (!m_refusal.isEmpty())
        return false;
    // Logged even when malformedText is empty; refuse then records nothing and errorString falls
    // back to the reader's own message.
    reportFatalError(exception);
    return refuse(malformedText(exception));
}

bool XmlHandler::readChecked(const QString &path, XRecordedDocument *pDocument)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcXml).noquote() << QStringLiteral("cannot open ") + path;
        refuse(cannotOpenText(file.errorString()));
        return false;
    }
    if (file.size() == 0 && !emptyFileText().isEmpty())
        return refuse(emptyFileText());
    // Read as the reader goes, so that a read stopped part way stops at once.
    // Every error reaches fatalError, which names it; this is the fallback.
    const bool read = pDocument->read(file, this);
    file.close();
    // A failed read returns false even when unreadableText is empty; a text already named by
    // fatalError stands over this one.
    if (!read)
        return refuse(unreadableText());
    // After a whole read the subclass may still refuse what it held; the result is false whenever
    // any step recorded a refusal.
    refuse(contentRefusal());
    return m_refusal.isEmpty();
}

QString XmlHandler::cannotOpenText(const QString &) const
{
    return QString();
}

QString XmlHandler::emptyFileText() const
{
    return QString();
}

QString XmlHandler::unreadableText() const
{
    return QString();
}

QString XmlHandler::malformedText(const QXmlParseException &) const
{
    return QString();
}

QString XmlHandler::contentRefusal() const
{
    return QString();
}

void XmlHandler::pushElement(const QString &name)
{
    // Levels past MaxKeptLevels are counted but not named: the thirteenth open element is not
    // stored, and elementAt(12) returns empty.
    if (m_nDepth >= 0 && m_nDepth < MaxKeptLevels)
        m_elementNames[m_nDepth] = name;
    ++m_nDepth;
}

void XmlHandler::popElement()
{
    // An unbalanced end never drives the depth below zero.
    if (m_nDepth > 0)
        --m_nDepth;
}

QString XmlHandler::attributeValue(const QXmlAttributes &attributes, const QString &name)
{
    for (int i = 0; i < attributes.count(); ++i) {
        // The first attribute with that local name wins; an absent attribute and an empty value
        // both give an empty string.
        if (attributes.localName(i) == name)
            return attributes.value(i);
    }
    return QString();
}

QString XmlHandler::elementAt(int level) const
{
    if (level < 0 || level >= MaxKeptLevels || level >= m_nDepth)
        return QString();
    return m_elementNames[level];
}

void XmlHandler::dumpElementPath(const QString &text, const QString &label) const
{
    QStringList names;
    // Lists the ancestors of the current element, not the element itself: at depth 3 it prints
    // levels 0 and 1, and at depth 0 nothing.
    const int open = qMin(m_nDepth - 1, MaxKeptLevels);
    for (int i = 0; i < open; ++i)
        names << m_elementNames[i];
    qCDebug(lcXml) << label << "level:" << m_nDepth << names.join(QStringLiteral(" : "))
             << QStringLiteral("{%1}").arg(text);
}

void XmlHandler::reportFatalError(const QXmlParseException &exception)
{
    qCWarning(lcXml) << "Fatal error on line" << exception.lineNumber() << ", column"
               << exception.columnNumber() << ":" << exception.message();
}

bool XmlHandler::parseDevice(QIODevice *device, QXmlDefaultHandler *handler)
{
    QXmlInputSource source(device);
    QXmlSimpleReader reader;
    reader.setContentHandler(handler);
    reader.setErrorHandler(handler);
    return reader.parse(&source, false);
}

bool XmlHandler::parseFile(const QString &path, QXmlDefaultHandler *handler)
{
    if (!handler)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcXml) << "cannot open" << path << file.errorString();
        return false;
    }
    return parseDevice(&file, handler);
}

bool XmlHandler::refuse(const QString &text)
{
    if (m_refusal.isEmpty())
        m_refusal = text;
    return false;
}

QString XmlHandler::errorString() const
{
    return m_refusal.isEmpty() ? QXmlDefaultHandler::errorString() : m_refusal;
}

bool XmlHandler::parseData(const QByteArray &data, QXmlDefaultHandler *handler)
{
    if (!handler)
        return false;
    // QBuffer takes a non-const array, so it gets an implicitly shared copy rather than the
    // caller's array.
    QByteArray copy(data);
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return parseDevice(&buffer, handler);
}
