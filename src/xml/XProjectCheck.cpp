#include "xml/XProjectCheck.h"

#include "utility/UArchive.h"
#include "xml/XRecordedDocument.h"
#include "xml/XmlWriter.h"

XProjectCheck::XProjectCheck(const QString &shownPath)
    : m_sShownPath(shownPath)
{
}

bool XProjectCheck::read(const QString &path, const QString &shownPath, XRecordedDocument *pDocument,
                         QString *pRefusal)
{
    XProjectCheck check(shownPath);
    const bool read = check.readChecked(path, pDocument);
    if (pRefusal)
        *pRefusal = check.refusal();
    return read;
}

QString XProjectCheck::cannotOpenText(const QString &reason) const
{
    return tr("The project file %1 cannot be opened: %2.").arg(m_sShownPath, reason);
}

QString XProjectCheck::emptyFileText() const
{
    return tr("The file %1 is empty and was not opened.").arg(m_sShownPath);
}

QString XProjectCheck::unreadableText() const
{
    return tr("The project file %1 is damaged and was not opened.").arg(m_sShownPath);
}

QString XProjectCheck::contentRefusal() const
{
    return m_bSection ? QString() : notAProjectText();
}

QString XProjectCheck::notAProjectText() const
{
    return tr("The file %1 is not a project file and was not opened.").arg(m_sShownPath);
}

bool XProjectCheck::startDocument()
{
    XmlHandler::startDocument();
    m_bSection = false;
    // The byte-order mark and the declaration.
    m_nWrittenUnits = 40;
    m_open.clear();
    return true;
}

bool XProjectCheck::endDocument()
{
    return true;
}

bool XProjectCheck::startElement(const QString &, const QString &localName, const QString &qName,
                                 const QXmlAttributes &attributes)
{
    pushElement(localName);
    const int level = depth();
    if (!m_open.empty())
        m_open.back().parent = true;
    m_open.emplace_back();
    // Indent, "<name", each ' name="value"', ">".
    m_nWrittenUnits += level - 1 + 2 + qName.size();
    for (int i = 0; i < attributes.count(); ++i)
        m_nWrittenUnits += 4 + attributes.qName(i).size() + XmlWriter::escapedLength(attributes.value(i));
    if (level == 1 && localName != QLatin1String("VMD"))
        return refuse(notAProjectText());
    if (level == 2 && (localName == QLatin1String("Version") || localName == QLatin1String("Connections")
                       || localName == QLatin1String("Canvas") || localName == QLatin1String("Scenes")))
        m_bSection = true;
    // The design's nodes: no need to read the rest of a design file.
    if (level == 3 && !m_bSection && localName == QLatin1String("Nodes")
        && parentElement() == QLatin1String("Project"))
        return refuse(tr("The file %1 is a design file, not a project file, and was not opened. "
                         "A design file is imported with File > Open VMP File.")
                          .arg(m_sShownPath));
    return true;
}

bool XProjectCheck::endElement(const QString &, const QString &, const QString &qName)
{
    const OpenElement closed = m_open.empty() ? OpenElement() : m_open.back();
    if (!m_open.empty())
        m_open.pop_back();
    // "</name>" and the line's end; a parent's end tag on a line of its own, indented.
    m_nWrittenUnits += 4 + qName.size() + (closed.parent ? depth() : closed.textUnits);
    popElement();
    if (m_nWrittenUnits * 2 > qint64(UArchive::MaxEntrySize))
        return refuse(tr("The project file %1 was not opened: it holds more than the editor can save again. "
                         "Written out it would take more than %2 MB, the most a project archive holds for it.")
                          .arg(m_sShownPath)
                          .arg(UArchive::megabytes(UArchive::MaxEntrySize)));
    return true;
}

bool XProjectCheck::characters(const QString &text)
{
    if (!m_open.empty())
        m_open.back().textUnits += XmlWriter::escapedLength(text);
    return true;
}

QString XProjectCheck::malformedText(const QXmlParseException &exception) const
{
    return tr("The project file %1 is damaged and was not opened: the reader stopped at line %2, "
              "column %3: %4.")
        .arg(m_sShownPath, QString::number(exception.lineNumber()), QString::number(exception.columnNumber()),
             exception.message());
}
