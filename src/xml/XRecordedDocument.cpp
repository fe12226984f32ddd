#include "xml/XRecordedDocument.h"

#include "xml/XmlHandler.h"

#include <QFileInfo>

namespace {

bool isXmlCharacter(char16_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c <= 0xFFFD);
}

// Index of the first character XML does not allow, counting a surrogate
// pair as one; -1 when there is none.
qsizetype firstNonXmlCharacter(const QString &text, qsizetype from)
{
    const qsizetype size = text.size();
    for (qsizetype i = from; i < size; ++i) {
        const char16_t c = text.at(i).unicode();
        if (isXmlCharacter(c))
            continue;
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            ++i;
            continue;
        }
        return i;
    }
    return -1;
}

} // namespace

XRecordedDocument::XRecordedDocument() = default;

XRecordedDocument::~XRecordedDocument() = default;

void XRecordedDocument::clear()
{
    m_events.clear();
    m_attributes.clear();
    m_names.clear();
    m_nameIds.clear();
    m_text.clear();
    m_rare.clear();
    m_openNames.clear();
}

void XRecordedDocument::begin(qint64 expectedBytes, QXmlDefaultHandler *pCheck)
{
    clear();
    m_pCheck = pCheck;
    // Room for what a file of this size usually holds (growing costs more),
    // but no more than an ordinary project needs up front.
    const qint64 expected = qMin(expectedBytes, MaxReservedBytes);
    m_events.reserve(size_t(expected / 8));
    m_text.reserve(expected / 4);
}

bool XRecordedDocument::finish(bool parsed)
{
    m_pCheck = nullptr;
    m_openNames.clear();
    if (!parsed)
        clear();
    return parsed;
}

bool XRecordedDocument::read(const QString &path)
{
    begin(QFileInfo(path).size(), nullptr);
    return finish(XmlHandler::parseFile(path, this));
}

bool XRecordedDocument::read(const QByteArray &bytes, QXmlDefaultHandler *pCheck)
{
    begin(bytes.size(), pCheck);
    return finish(XmlHandler::parseData(bytes, this));
}

QString XRecordedDocument::rootName() const
{
    for (const Event &event : m_events) {
        if (event.type == EventType::StartElement)
            return m_names.at(event.a).localName;
    }
    return QString();
}

// ---------------------------------------------------------------- recording

bool XRecordedDocument::startDocument()
{
    return !m_pCheck || m_pCheck->startDocument();
}

bool XRecordedDocument::endDocument()
{
    return !m_pCheck || m_pCheck->endDocument();
}

bool XRecordedDocument::startPrefixMapping(const QString &prefix, const QString &uri)
{
    if (m_pCheck && !m_pCheck->startPrefixMapping(prefix, uri))
        return false;
    m_events.push_back({EventType::StartPrefixMapping, keepRare(prefix), keepRare(uri), 0});
    return true;
}

bool XRecordedDocument::endPrefixMapping(const QString &prefix)
{
    if (m_pCheck && !m_pCheck->endPrefixMapping(prefix))
        return false;
    m_events.push_back({EventType::EndPrefixMapping, keepRare(prefix), 0, 0});
    return true;
}

bool XRecordedDocument::startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                                     const QXmlAttributes &attributes)
{
    if (m_pCheck && !m_pCheck->startElement(namespaceURI, localName, qName, attributes))
        return false;
    const qsizetype first = qsizetype(m_attributes.size());
    for (int i = 0; i < attributes.count(); ++i) {
        const qsizetype attributeName = nameId(attributes.uri(i), attributes.localName(i), attributes.qName(i));
        const qsizetype offset = keep(attributes.value(i));
        m_attributes.push_back({attributeName, offset, m_text.size() - offset});
    }
    const qsizetype name = nameId(namespaceURI, localName, qName);
    m_openNames.push_back(name);
    m_events.push_back({EventType::StartElement, name, first, attributes.count()});
    return true;
}

// An end tag names the element it closes.
bool XRecordedDocument::endElement(const QString &namespaceURI, const QString &localName, const QString &qName)
{
    if (m_pCheck && !m_pCheck->endElement(namespaceURI, localName, qName))
        return false;
    qsizetype name = -1;
    if (m_openNames.empty()) {
        name = nameId(namespaceURI, localName, qName);
    } else {
        name = m_openNames.back();
        m_openNames.pop_back();
    }
    m_events.push_back({EventType::EndElement, name, 0, 0});
    return true;
}

bool XRecordedDocument::characters(const QString &text)
{
    if (m_pCheck && !m_pCheck->characters(text))
        return false;
    const qsizetype offset = keep(text);
    m_events.push_back({EventType::Characters, offset, m_text.size() - offset, 0});
    return true;
}

bool XRecordedDocument::ignorableWhitespace(const QString &text)
{
    if (m_pCheck && !m_pCheck->ignorableWhitespace(text))
        return false;
    const qsizetype offset = keep(text);
    m_events.push_back({EventType::IgnorableWhitespace, offset, m_text.size() - offset, 0});
    return true;
}

bool XRecordedDocument::processingInstruction(const QString &target, const QString &data)
{
    if (m_pCheck && !m_pCheck->processingInstruction(target, data))
        return false;
    m_events.push_back({EventType::ProcessingInstruction, keepRare(target), keepRare(data), 0});
    return true;
}

bool XRecordedDocument::skippedEntity(const QString &name)
{
    if (m_pCheck && !m_pCheck->skippedEntity(name))
        return false;
    m_events.push_back({EventType::SkippedEntity, keepRare(name), 0, 0});
    return true;
}

// The check, when there is one, tells of the error in its own way.
bool XRecordedDocument::fatalError(const QXmlParseException &exception)
{
    if (m_pCheck)
        m_pCheck->fatalError(exception);
    else
        XmlHandler::reportFatalError(exception);
    return false;
}

QString XRecordedDocument::errorString() const
{
    return m_pCheck ? m_pCheck->errorString() : QXmlDefaultHandler::errorString();
}

// A document uses few names: each is kept once.
qsizetype XRecordedDocument::nameId(const QString &uri, const QString &localName, const QString &qName)
{
    const QString key = uri.isEmpty() ? qName : uri + QChar(0) + qName;
    const auto found = m_nameIds.constFind(key);
    if (found != m_nameIds.cend())
        return found.value();
    const qsizetype id = m_names.size();
    m_names.append({uri, localName, qName});
    m_nameIds.insert(key, id);
    return id;
}

qsizetype XRecordedDocument::keep(const QString &text)
{
    const qsizetype offset = m_text.size();
    qsizetype from = m_bXmlCharactersOnly ? firstNonXmlCharacter(text, 0) : -1;
    if (from < 0) {
        m_text.append(text);
        return offset;
    }
    qsizetype start = 0;
    while (from >= 0) {
        m_text.append(QStringView(text).mid(start, from - start));
        start = from + 1;
        from = firstNonXmlCharacter(text, start);
    }
    m_text.append(QStringView(text).mid(start));
    return offset;
}

qsizetype XRecordedDocument::keepRare(const QString &text)
{
    m_rare.append(text);
    return m_rare.size() - 1;
}

QString XRecordedDocument::textAt(qsizetype offset, qsizetype length) const
{
    return QString(m_text.constData() + offset, length);
}

// ---------------------------------------------------------------- replay

bool XRecordedDocument::replay(QXmlDefaultHandler *pHandler) const
{
    if (!pHandler)
        return false;
    bool accepted = pHandler->startDocument();
    for (auto it = m_events.cbegin(); accepted && it != m_events.cend(); ++it)
        accepted = replayEvent(*it, pHandler);
    if (accepted)
        accepted = pHandler->endDocument();
    if (!accepted)
        pHandler->fatalError(QXmlParseException(pHandler->errorString()));
    return accepted;
}

bool XRecordedDocument::replayEvent(const Event &event, QXmlDefaultHandler *pHandler) const
{
    switch (event.type) {
    case EventType::StartElement: {
        QXmlAttributes attributes;
        for (qsizetype i = event.b; i < event.b + event.c; ++i) {
            const Attribute &attribute = m_attributes[size_t(i)];
            const Name &name = m_names.at(attribute.name);
            attributes.append(name.qName, name.uri, name.localName, textAt(attribute.offset, attribute.length));
        }
        const Name &name = m_names.at(event.a);
        return pHandler->startElement(name.uri, name.localName, name.qName, attributes);
    }
    case EventType::EndElement: {
        const Name &name = m_names.at(event.a);
        return pHandler->endElement(name.uri, name.localName, name.qName);
    }
    case EventType::Characters:
        return pHandler->characters(textAt(event.a, event.b));
    case EventType::IgnorableWhitespace:
        return pHandler->ignorableWhitespace(textAt(event.a, event.b));
    case EventType::ProcessingInstruction:
        return pHandler->processingInstruction(m_rare.at(event.a), m_rare.at(event.b));
    case EventType::SkippedEntity:
        return pHandler->skippedEntity(m_rare.at(event.a));
    case EventType::StartPrefixMapping:
        return pHandler->startPrefixMapping(m_rare.at(event.a), m_rare.at(event.b));
    case EventType::EndPrefixMapping:
        return pHandler->endPrefixMapping(m_rare.at(event.a));
    }
    return false;
}
