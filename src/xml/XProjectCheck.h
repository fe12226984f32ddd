#pragma once

#include "xml/XmlHandler.h"

#include "xml/XmlWriter.h"

#include <QCoreApplication>
#include <QString>

#include <memory>
#include <vector>

class XByteCounter;
class XRecordedDocument;

// Decides, in the same pass that records a project file, whether it is one:
// well formed, with the root VMD holding at least one of the sections every
// save writes. A design file has the root VMD too, but none of those
// sections: its project holds the design's nodes. A project is refused too
// when saving it again would write a project file larger than a project
// archive holds: it would open, yet never be saved.
class XProjectCheck : public XmlHandler
{
    Q_DECLARE_TR_FUNCTIONS(XProjectCheck)

public:
    // Reads the project file into pDocument, checking it on the way; false,
    // with why in *pRefusal, when it is not a project that can be opened.
    // The texts name `shownPath`, the file the user chose. *pWrittenSize, when given, is what
    // saving the elements read would write, in bytes, as far as the file was read.
    static bool read(const QString &path, const QString &shownPath, XRecordedDocument *pDocument,
                     QString *pRefusal, qint64 *pWrittenSize = nullptr);
    ~XProjectCheck() override;

    bool startDocument() override;
    bool endDocument() override;
    bool startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const QXmlAttributes &attributes) override;
    bool endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    bool characters(const QString &text) override;

protected:
    QString cannotOpenText(const QString &reason) const override;
    QString emptyFileText() const override;
    QString unreadableText() const override;
    QString malformedText(const QXmlParseException &exception) const override;
    QString contentRefusal() const override;

private:
    explicit XProjectCheck(const QString &shownPath);

    QString notAProjectText() const;

    QString m_sShownPath;
    // A section only a project file has was seen below the root.
    bool m_bSection = false;
    // The editor's writer writes the elements read, as a save would, into a counter.
    std::unique_ptr<XByteCounter> m_pCounter;
    std::unique_ptr<XmlWriter> m_pWriter;
    // Of each open element, innermost last: what the writer needs of it once it is known
    // whether it holds elements (their start tag on its line, the text between them the
    // writer's own) or a text (on one line with its tags).
    struct OpenElement
    {
        QString qName;
        XmlWriter::Attributes attributes;
        QString text;
        bool started = false;
    };
    std::vector<OpenElement> m_open;
    // How many elements are written between two measures of the size: a
    // file beyond what an archive holds is refused that many elements late at most.
    static constexpr int ElementsBetweenMeasures = 4096;
    int m_nUntilMeasured = ElementsBetweenMeasures;

    void startWritten(OpenElement &element);
    qint64 writtenSize() const;
    bool fitsAnArchive();
};
