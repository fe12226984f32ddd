#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QXmlDefaultHandler>

#include <array>
#include <functional>
#include <vector>

class QIODevice;
class UFileDigest;

// A document parsed once and kept as compact events, so that it can be
// checked before anything changes and then read by a handler without a
// second parse. The handler is told exactly what the event-driven reader
// told the recording: elements with their attributes, character data,
// processing instructions, skipped entities and prefix mappings, between the
// document's start and end.
class XRecordedDocument : private QXmlDefaultHandler
{
public:
    // File size up to which room for the events is made before reading.
    static constexpr qint64 MaxReservedBytes = 64 * 1024 * 1024;

    XRecordedDocument();
    ~XRecordedDocument() override;

    // Parses the file and keeps its events; false, with nothing kept, when
    // the file cannot be opened or is not well formed.
    bool read(const QString &path);
    // The same over bytes in memory. pCheck, when given, is told every event
    // as it is read and every error: its refusal stops the read as an error
    // of the file does, so one parse both checks and keeps the document.
    bool read(const QByteArray &bytes, QXmlDefaultHandler *pCheck = nullptr);
    // The same over the rest of an open device, taken as the reader goes.
    bool read(QIODevice &device, QXmlDefaultHandler *pCheck = nullptr);
    // Characters XML 1.0 does not allow (control characters, unpaired
    // surrogates, U+FFFE and U+FFFF), which the reader takes from character
    // references, are dropped from the texts and values kept from then on;
    // the check is told them as they are kept.
    void setXmlCharactersOnly(bool on) { m_bXmlCharactersOnly = on; }
    // Asked at each element and text, and before each piece of the bytes is
    // taken, while a read goes on; false stops it, and the read fails as
    // cancelled. Asked on the reading thread.
    void setProgress(std::function<bool()> keepReading) { m_keepReading = std::move(keepReading); }
    // Every byte the next read takes goes into the digest, and the rest of
    // the bytes too once the document was read whole; null for none.
    void setDigest(UFileDigest *pDigest) { m_pDigest = pDigest; }
    // The last read was stopped by the progress.
    bool wasCancelled() const { return m_bCancelled; }
    // Local name of the root element; empty when nothing was read.
    QString rootName() const;
    // Hands the events to the handler in order. A refused event stops the
    // replay as it stops the reader: the handler is told of the error, and
    // the result is false.
    bool replay(QXmlDefaultHandler *pHandler) const;

private:
    enum class EventType : quint8 {
        StartElement,
        EndElement,
        Characters,
        IgnorableWhitespace,
        ProcessingInstruction,
        SkippedEntity,
        StartPrefixMapping,
        EndPrefixMapping
    };
    // Indexes in m_names and m_attributes.
    struct ElementStart
    {
        qsizetype name;
        qsizetype firstAttribute;
        qsizetype attributeCount;
    };
    struct ElementEnd
    {
        qsizetype name;
    };
    // Indexes in m_strings. A text: characters, whitespace, the name of a
    // skipped entity or the prefix of an ended mapping.
    struct Text
    {
        qsizetype text;
    };
    struct Instruction
    {
        qsizetype target;
        qsizetype data;
    };
    struct Mapping
    {
        qsizetype prefix;
        qsizetype uri;
    };
    // The fields of its kind only; the kinds share the room.
    struct Event
    {
        explicit Event(const ElementStart &fields) : type(EventType::StartElement), start(fields) {}
        explicit Event(const ElementEnd &fields) : type(EventType::EndElement), end(fields) {}
        Event(EventType kind, const Text &fields) : type(kind), text(fields) {}
        explicit Event(const Instruction &fields) : type(EventType::ProcessingInstruction), instruction(fields) {}
        explicit Event(const Mapping &fields) : type(EventType::StartPrefixMapping), mapping(fields) {}

        EventType type;
        union {
            ElementStart start;
            ElementEnd end;
            Text text;
            Instruction instruction;
            Mapping mapping;
        };
    };
    struct Name
    {
        QString uri;
        QString localName;
        QString qName;
    };
    struct Attribute
    {
        qsizetype name;
        QString value;
    };

    // ---- the reader's events, recorded
    // The check is told where the reader is, to say where it refused the file.
    void setDocumentLocator(QXmlLocator *pLocator) override;
    bool startDocument() override;
    bool endDocument() override;
    bool startPrefixMapping(const QString &prefix, const QString &uri) override;
    bool endPrefixMapping(const QString &prefix) override;
    bool startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const QXmlAttributes &attributes) override;
    bool endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    bool characters(const QString &text) override;
    bool ignorableWhitespace(const QString &text) override;
    bool processingInstruction(const QString &target, const QString &data) override;
    bool skippedEntity(const QString &name) override;
    bool fatalError(const QXmlParseException &exception) override;
    QString errorString() const override;

    void clear();
    // Whether to go on: asks the progress, until it once says no.
    bool goesOn();
    void begin(qint64 expectedBytes, QXmlDefaultHandler *pCheck);
    bool finish(bool parsed);
    qsizetype nameId(const QString &uri, const QString &localName, const QString &qName);
    QString kept(const QString &text) const;
    qsizetype keep(const QString &text);
    qsizetype keepText(const QString &text);
    bool replayEvent(const Event &event, QXmlDefaultHandler *pHandler, QXmlAttributes &attributes) const;

    std::vector<Event> m_events;
    std::vector<Attribute> m_attributes;
    // Names are kept once each. Texts and values are the reader's own
    // strings, shared rather than copied, so the replay hands them on as they
    // are.
    QList<Name> m_names;
    QHash<QString, qsizetype> m_nameIds;
    std::vector<QString> m_strings;
    // Indexes in m_strings of the last short texts kept, the latest first.
    std::array<qsizetype, 4> m_recentTexts{-1, -1, -1, -1};
    // Names of the open elements, innermost last.
    std::vector<qsizetype> m_openNames;
    QXmlDefaultHandler *m_pCheck = nullptr;
    bool m_bXmlCharactersOnly = false;
    std::function<bool()> m_keepReading;
    UFileDigest *m_pDigest = nullptr;
    bool m_bCancelled = false;
};
