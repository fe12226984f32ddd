#include "xml/XProjectCheck.h"

#include "xml/XRecordedDocument.h"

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
    return true;
}

bool XProjectCheck::endDocument()
{
    return true;
}

bool XProjectCheck::startElement(const QString &, const QString &localName, const QString &,
                                 const QXmlAttributes &)
{
    pushElement(localName);
    const int level = depth();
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

bool XProjectCheck::endElement(const QString &, const QString &, const QString &)
{
    popElement();
    return true;
}

QString XProjectCheck::malformedText(const QXmlParseException &exception) const
{
    return tr("The project file %1 is damaged and was not opened: the reader stopped at line %2, "
              "column %3: %4.")
        .arg(m_sShownPath, QString::number(exception.lineNumber()), QString::number(exception.columnNumber()),
             exception.message());
}
