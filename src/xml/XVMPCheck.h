#pragma once

#include "xml/XmlHandler.h"

#include <QCoreApplication>
#include <QString>

class XRecordedDocument;
class XVMPQuery;

// Decides, in the same pass that records a design file, whether it can be
// imported at all: it must be well formed, hold a project of version 4.2 or
// later, and nest no deeper than the importer keeps outside the content it
// skips. The import changes nothing until the whole file has passed, so a
// refused file leaves the tree as it was.
class XVMPCheck : public XmlHandler
{
    Q_DECLARE_TR_FUNCTIONS(XVMPCheck)

public:
    static constexpr double MinimumVersion = 4.2;

    // Reads the design file into pDocument, checking it on the way, and
    // tells pQuery (may be null) its elements in the same pass; false, with
    // why in *pRefusal, when it cannot be imported. Only the characters XML
    // allows are kept.
    static bool read(const QString &path, XRecordedDocument *pDocument, XVMPQuery *pQuery, QString *pRefusal);

    static QString refusalTitle();
    // The refusal of a file older than version 4.2.
    static QString refusalText(const QString &version);

    // The importer's rules for content that belongs to no node: inside a
    // node, a nested node and the view of a Logic node start it; outside
    // it, nothing may nest deeper than the kept levels.
    static bool startsContentOfNoNode(const QString &localName, bool logicNode);
    static bool isTooDeep(int depth) { return depth > MaxKeptLevels; }

    // Kept while the file is read, to say where it is refused.
    void setDocumentLocator(QXmlLocator *pLocator) override;
    bool startDocument() override;
    bool endDocument() override;
    bool startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const QXmlAttributes &attributes) override;
    bool endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;

protected:
    QString cannotOpenText(const QString &reason) const override;
    QString unreadableText() const override;
    QString malformedText(const QXmlParseException &exception) const override;
    QString contentRefusal() const override;

private:
    XVMPCheck(const QString &fileName, XVMPQuery *pQuery);
    // Names the file and where the reader is, as the refusal of a malformed file does.
    QString deepNestingText() const;

    QString m_sFileName;
    XVMPQuery *m_pQuery = nullptr;
    QXmlLocator *m_pLocator = nullptr; // the reader's, while it reads
    bool m_bProject = false;
    int m_nNodeDepth = 0; // the open Node of the node list; 0: none
    int m_nSkipDepth = 0; // the element whose content belongs to no node; 0: none
    bool m_bLogic = false;
};
