#include "xml/XRecordedDocument.h"

#include "utility/UFileDigest.h"
#include "xml/XmlHandler.h"

#include <QBuffer>
#include <QFileInfo>

#include <algorithm>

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

// Hands the reader the source's bytes as it takes them, a piece at a time,
// and none once the read is to stop, as at their end: a single long text or
// comment is stopped too, and so is the read of a large file from the disk.
class RecordedInput : public QIODevice
{
public:
    RecordedInput(QIODevice &source, std::function<bool()> goesOn, UFileDigest *pDigest)
        : m_source(source)
        , m_goesOn(std::move(goesOn))
        , m_pDigest(pDigest)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }

    // The bytes after the document, which the reader need not take, into
    // the digest; one left short stamps another file than the one read.
    void digestRest()
    {
        constexpr qint64 PieceSize = 1024 * 1024;
        if (!m_pDigest)
            return;
        for (QByteArray piece = m_source.read(PieceSize); !piece.isEmpty(); piece = m_source.read(PieceSize))
            taken(piece.constData(), piece.size());
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (!m_goesOn())
            return -1;
        const qint64 size = m_source.read(data, maxSize);
        if (size > 0)
            taken(data, size);
        return size;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    void taken(const char *data, qint64 size)
    {
        if (m_pDigest)
            m_pDigest->write(m_nTaken, QByteArray::fromRawData(data, qsizetype(size)));
        m_nTaken += size;
    }

    QIODevice &m_source;
    std::function<bool()> m_goesOn;
    UFileDigest *m_pDigest;
    qint64 m_nTaken = 0;
};

} // namespace

XRecordedDocument::XRecordedDocument() = default;

XRecordedDocument::~XRecordedDocument() = default;

void XRecordedDocument::clear()
{
    m_events.clear();
    m_attributes.clear();
    m_names.clear();
    m_nameIds.clear();
    m_strings.clear();
    m_recentTexts.fill(-1);
    m_openNames.clear();
}

bool XRecordedDocument::goesOn()
{
    if (!m_keepReading || m_bCancelled)
        return !m_bCancelled;
    m_bCancelled = !m_keepReading();
    return !m_bCancelled;
}

void XRecordedDocument::begin(qint64 expectedBytes, QXmlDefaultHandler *pCheck)
{
    clear();
    m_pCheck = pCheck;
    m_bCancelled = false;
    // Room for what a file of this size usually holds (growing costs more),
    // but no more than an ordinary project needs up front.
    const qint64 expected = qMin(expectedBytes, MaxReservedBytes);
    m_events.reserve(size_t(expected / 16));
    m_strings.reserve(size_t(expected / 48));
    m_attributes.reserve(size_t(expected / 48));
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
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return read(buffer, pCheck);
}

bool XRecordedDocument::read(QIODevice &device, QXmlDefaultHandler *pCheck)
{
    begin(device.size() - device.pos(), pCheck);
    RecordedInput input(device, [this] { return goesOn(); }, m_pDigest);
    const bool parsed = XmlHandler::parseDevice(&input, this);
    if (parsed)
        input.digestRest();
    return finish(parsed);
}

QString XRecordedDocument::rootName() const
{
    for (const Event &event : m_events) {
        if (event.type == EventType::StartElement)
            return m_names.at(event.start.name).localName;
    }
    return QString();
}

// ---------------------------------------------------------------- recording

void XRecordedDocument::setDocumentLocator(QXmlLocator *pLocator)
{
    if (m_pCheck)
        m_pCheck->setDocumentLocator(pLocator);
}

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
    m_events.emplace_back(Mapping{keep(prefix), keep(uri)});
    return true;
}

bool XRecordedDocument::endPrefixMapping(const QString &prefix)
{
    if (m_pCheck && !m_pCheck->endPrefixMapping(prefix))
        return false;
    m_events.emplace_back(EventType::EndPrefixMapping, Text{keep(prefix)});
    return true;
}

// The check is told the values as they are kept.
bool XRecordedDocument::startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                                     const QXmlAttributes &attributes)
{
    if (!goesOn())
        return false;
    const qsizetype first = qsizetype(m_attributes.size());
    const int count = attributes.count();
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        const QString value = attributes.value(i);
        Attribute attribute{nameId(attributes.uri(i), attributes.localName(i), attributes.qName(i)), kept(value)};
        changed = changed || attribute.value.constData() != value.constData();
        m_attributes.push_back(std::move(attribute));
    }
    if (m_pCheck) {
        bool accepted = false;
        if (changed) {
            QXmlAttributes keptAttributes;
            for (int i = 0; i < count; ++i) {
                keptAttributes.append(attributes.qName(i), attributes.uri(i), attributes.localName(i),
                                      m_attributes[size_t(first + i)].value);
            }
            accepted = m_pCheck->startElement(namespaceURI, localName, qName, keptAttributes);
        } else {
            accepted = m_pCheck->startElement(namespaceURI, localName, qName, attributes);
        }
        // A refused read keeps nothing: what was recorded goes with it.
        if (!accepted)
            return false;
    }
    const qsizetype name = nameId(namespaceURI, localName, qName);
    m_openNames.push_back(name);
    m_events.emplace_back(ElementStart{name, first, count});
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
    m_events.emplace_back(ElementEnd{name});
    return true;
}

bool XRecordedDocument::characters(const QString &text)
{
    if (!goesOn())
        return false;
    const qsizetype index = keepText(text);
    if (m_pCheck && !m_pCheck->characters(m_strings[size_t(index)]))
        return false;
    m_events.emplace_back(EventType::Characters, Text{index});
    return true;
}

bool XRecordedDocument::ignorableWhitespace(const QString &text)
{
    const qsizetype index = keepText(text);
    if (m_pCheck && !m_pCheck->ignorableWhitespace(m_strings[size_t(index)]))
        return false;
    m_events.emplace_back(EventType::IgnorableWhitespace, Text{index});
    return true;
}

bool XRecordedDocument::processingInstruction(const QString &target, const QString &data)
{
    if (m_pCheck && !m_pCheck->processingInstruction(target, data))
        return false;
    m_events.emplace_back(Instruction{keep(target), keep(data)});
    return true;
}

bool XRecordedDocument::skippedEntity(const QString &name)
{
    if (m_pCheck && !m_pCheck->skippedEntity(name))
        return false;
    m_events.emplace_back(EventType::SkippedEntity, Text{keep(name)});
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

// The text without the characters XML does not allow, when these are
// dropped; otherwise the text itself, shared.
QString XRecordedDocument::kept(const QString &text) const
{
    qsizetype from = m_bXmlCharactersOnly ? firstNonXmlCharacter(text, 0) : -1;
    if (from < 0)
        return text;
    QString clean;
    clean.reserve(text.size() - 1);
    qsizetype start = 0;
    while (from >= 0) {
        clean.append(QStringView(text).mid(start, from - start));
        start = from + 1;
        from = firstNonXmlCharacter(text, start);
    }
    clean.append(QStringView(text).mid(start));
    return clean;
}

qsizetype XRecordedDocument::keep(const QString &text)
{
    m_strings.push_back(text);
    return qsizetype(m_strings.size()) - 1;
}

// Most texts are the line breaks and indents between elements, a few kinds
// over and over: one kept copy of each recent one serves them all, and the
// reader's own copy is let go.
qsizetype XRecordedDocument::keepText(const QString &text)
{
    constexpr qsizetype ShortText = 16;
    const bool isShort = text.size() <= ShortText;
    if (isShort) {
        for (const qsizetype index : m_recentTexts) {
            if (index >= 0 && m_strings[size_t(index)] == text)
                return index;
        }
    }
    const QString clean = kept(text);
    const qsizetype index = keep(clean);
    // Only a text kept as it came answers for the next equal one.
    if (isShort && clean.constData() == text.constData()) {
        std::move_backward(m_recentTexts.begin(), m_recentTexts.end() - 1, m_recentTexts.end());
        m_recentTexts.front() = index;
    }
    return index;
}

// ---------------------------------------------------------------- replay

bool XRecordedDocument::replay(QXmlDefaultHandler *pHandler) const
{
    if (!pHandler)
        return false;
    // One attribute list serves every element: a handler that keeps a copy
    // makes the next element start a list of its own.
    QXmlAttributes attributes;
    bool accepted = pHandler->startDocument();
    for (auto it = m_events.cbegin(); accepted && it != m_events.cend(); ++it)
        accepted = replayEvent(*it, pHandler, attributes);
    if (accepted)
        accepted = pHandler->endDocument();
    if (!accepted)
        pHandler->fatalError(QXmlParseException(pHandler->errorString()));
    return accepted;
}

bool XRecordedDocument::replayEvent(const Event &event, QXmlDefaultHandler *pHandler,
                                     QXmlAttributes &attributes) const
{
    switch (event.type) {
    case EventType::StartElement: {
        attributes.clear();
        const qsizetype end = event.start.firstAttribute + event.start.attributeCount;
        for (qsizetype i = event.start.firstAttribute; i < end; ++i) {
            const Attribute &attribute = m_attributes[size_t(i)];
            const Name &name = m_names.at(attribute.name);
            attributes.append(name.qName, name.uri, name.localName, attribute.value);
        }
        const Name &name = m_names.at(event.start.name);
        return pHandler->startElement(name.uri, name.localName, name.qName, attributes);
    }
    case EventType::EndElement: {
        const Name &name = m_names.at(event.end.name);
        return pHandler->endElement(name.uri, name.localName, name.qName);
    }
    case EventType::Characters:
        return pHandler->characters(m_strings[size_t(event.text.text)]);
    case EventType::IgnorableWhitespace:
        return pHandler->ignorableWhitespace(m_strings[size_t(event.text.text)]);
    case EventType::ProcessingInstruction:
        return pHandler->processingInstruction(m_strings[size_t(event.instruction.target)],
                                              m_strings[size_t(event.instruction.data)]);
    case EventType::SkippedEntity:
        return pHandler->skippedEntity(m_strings[size_t(event.text.text)]);
    case EventType::StartPrefixMapping:
        return pHandler->startPrefixMapping(m_strings[size_t(event.mapping.prefix)],
                                           m_strings[size_t(event.mapping.uri)]);
    case EventType::EndPrefixMapping:
        return pHandler->endPrefixMapping(m_strings[size_t(event.text.text)]);
    }
    return false;
}
