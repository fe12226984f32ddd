#pragma once

#include <QString>
#include <QXmlDefaultHandler>

class QByteArray;
class QIODevice;
class XRecordedDocument;

// Common base of the event-driven readers: keeps the names of the open
// elements so a subclass can interpret an element by its own and its
// parent's name, and reports fatal errors in one uniform way.
class XmlHandler : public QXmlDefaultHandler
{
public:
    static constexpr int MaxKeptLevels = 12;

    XmlHandler();
    ~XmlHandler() override;

    bool startDocument() override;
    bool endDocument() override;
    bool startElement(const QString &namespaceURI, const QString &localName,
                      const QString &qName, const QXmlAttributes &attributes) override;
    bool endElement(const QString &namespaceURI, const QString &localName,
                    const QString &qName) override;
    bool characters(const QString &text) override;
    bool processingInstruction(const QString &target, const QString &data) override;
    bool fatalError(const QXmlParseException &exception) override;
    // The refusal when there is one, else the reader's own error.
    QString errorString() const override;

    // Why the reader refused the file; empty while it has not.
    const QString &refusal() const { return m_refusal; }
    // Reads the file at `path` into pDocument, this handler checking it on
    // the way; false, with refusal() saying why in the handler's words, when
    // the file cannot be opened or read or the handler refuses it. The
    // caller tells the user.
    bool readChecked(const QString &path, XRecordedDocument *pDocument);

    void pushElement(const QString &name);
    void popElement();
    static QString attributeValue(const QXmlAttributes &attributes, const QString &name);
    void dumpElementPath(const QString &text, const QString &label) const;

    int depth() const { return m_nDepth; }
    // Name of the open element at a nesting level; empty outside the kept levels.
    QString elementAt(int level) const;
    QString currentElement() const { return elementAt(m_nDepth - 1); }
    QString parentElement() const { return elementAt(m_nDepth - 2); }

    // Runs a reader over a file (opened in binary, so UTF-16 and declared
    // 8-bit encodings reach the parser untouched) or over bytes in memory.
    static bool parseFile(const QString &path, QXmlDefaultHandler *handler);
    static bool parseData(const QByteArray &data, QXmlDefaultHandler *handler);
    // Over an open device, which the reader reads a piece at a time.
    static bool parseDevice(QIODevice *device, QXmlDefaultHandler *handler);

    // The shared "Fatal error on line" warning of every reader.
    static void reportFatalError(const QXmlParseException &exception);

protected:
    // Keeps the first refusal, the one told; false, which stops the reader.
    bool refuse(const QString &text);

    // The refusals of a checked read. An empty text refuses nothing: an
    // empty file then goes to the reader, a whole read is accepted, and a
    // reader's error is only reported.
    virtual QString cannotOpenText(const QString &reason) const;
    virtual QString emptyFileText() const;
    virtual QString unreadableText() const;
    virtual QString malformedText(const QXmlParseException &exception) const;
    // After a whole read: why what it held is refused.
    virtual QString contentRefusal() const;

    bool m_bInSection;
    int m_nDepth;
    QString m_sSection;

private:
    QString m_elementNames[MaxKeptLevels];
    QString m_refusal;
};
