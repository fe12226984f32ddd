#pragma once

#include "xml/XmlHandler.h"

#include <QCoreApplication>
#include <QString>

#include <vector>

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
    // The texts name `shownPath`, the file the user chose.
    static bool read(const QString &path, const QString &shownPath, XRecordedDocument *pDocument,
                     QString *pRefusal);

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
    // What the editor's writer would write of the elements closed so far, in
    // UTF-16 code units, each on its line and indented as the writer does.
    qint64 m_nWrittenUnits = 0;
    // Of each open element, innermost last: the length of its text and
    // whether it holds elements (whose text, only whitespace between them,
    // the writer replaces by its own).
    struct OpenElement
    {
        qint64 textUnits = 0;
        bool parent = false;
    };
    std::vector<OpenElement> m_open;
};
