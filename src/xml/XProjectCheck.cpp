#include "xml/XProjectCheck.h"

#include "utility/LogCategories.h"
#include "xml/XRecordedDocument.h"

#include <QDebug>
#include <QFile>

XProjectCheck::XProjectCheck(const QString &shownPath)
    : m_sShownPath(shownPath)
{
}

bool XProjectCheck::read(const QString &path, const QString &shownPath, XRecordedDocument *pDocument,
                         QString *pRefusal)
{
    XProjectCheck check(shownPath);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcXml).noquote() << QStringLiteral("cannot open ") + path;
        check.refuse(tr("The project file %1 cannot be opened: %2.").arg(shownPath, file.errorString()));
    } else if (file.size() == 0) {
        check.refuse(tr("The file %1 is empty and was not opened.").arg(shownPath));
    } else {
        const QByteArray bytes = file.readAll();
        file.close();
        if (!pDocument->read(bytes, &check)) {
            // Every error reaches fatalError, which names it; this is the fallback.
            check.refuse(tr("The project file %1 is damaged and was not opened.").arg(shownPath));
        } else if (!check.m_bSection) {
            check.refuse(check.notAProjectText());
        }
    }
    if (pRefusal)
        *pRefusal = check.refusal();
    return check.refusal().isEmpty();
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

// Also called after a refusal, which stopped the reader: that refusal stands.
bool XProjectCheck::fatalError(const QXmlParseException &exception)
{
    if (!refusal().isEmpty())
        return false;
    reportFatalError(exception);
    return refuse(tr("The project file %1 is damaged and was not opened: the reader stopped at line %2, "
                     "column %3: %4.")
                      .arg(m_sShownPath)
                      .arg(exception.lineNumber())
                      .arg(exception.columnNumber())
                      .arg(exception.message()));
}
