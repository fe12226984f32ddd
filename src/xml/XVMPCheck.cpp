/*
 * Checks a design file during the same parse that records it into an XRecordedDocument, and passes
 * each element start and end on to an optional XVMPQuery. startElement hands refuse() a text for a
 * Project whose version attribute is below MinimumVersion, and for any element nested past
 * MaxKeptLevels outside content that belongs to no node. It tracks the open Node of the node list
 * and the start of skipped content by depth, and endElement clears each one at the matching depth.
 * The refusal texts name only the file's base name.
 */
#include "xml/XVMPCheck.h"

#include "utility/LogCategories.h"
#include "xml/XRecordedDocument.h"
#include "xml/XVMPQuery.h"

#include <QDebug>
#include <QFileInfo>
#include <QLocale>
#include <QXmlAttributes>

namespace {

const QString NodeElement = QStringLiteral("Node");

} // namespace

XVMPCheck::XVMPCheck(const QString &fileName, XVMPQuery *pQuery)
    : m_sFileName(fileName)
    , m_pQuery(pQuery)
{
}

bool XVMPCheck::read(const QString &path, XRecordedDocument *pDocument, XVMPQuery *pQuery, QString *pRefusal)
{
    // Only the base name goes into the refusal texts. The query is fed during this single read,
    // and readEnd, which lets it answer questions, runs only when the read succeeded.
    XVMPCheck check(QFileInfo(path).fileName(), pQuery);
    pDocument->setXmlCharactersOnly(true);
    const bool read = check.readChecked(path, pDocument);
    if (read && pQuery)
        pQuery->readEnd();
    // *pRefusal receives the check's refusal whether or not the read succeeded.
    if (pRefusal)
        *pRefusal = check.refusal();
    return read;
}

QString XVMPCheck::cannotOpenText(const QString &reason) const
{
    return tr("The design file %1 was not imported: it cannot be opened (%2).").arg(m_sFileName, reason);
}

QString XVMPCheck::unreadableText() const
{
    return tr("The design file %1 was not imported: it could not be read.").arg(m_sFileName);
}

QString XVMPCheck::contentRefusal() const
{
    return m_bProject ? QString()
                      : tr("The design file %1 was not imported: it holds no Velmora Designer project.")
                            .arg(m_sFileName);
}

QString XVMPCheck::refusalTitle()
{
    return tr("Open Velmora Designer File Error");
}

QString XVMPCheck::refusalText(const QString &version)
{
    return tr("Velmora Viviza builder cannot open this file. (version: ") + version
           + tr(")\n\nVelmora Designer files saved in a version earlier than Velmora v4.2 can't be opened. "
                "If your file is from an earlier version, please visit %1 to download the latest version "
                "of Velmora Designer.\n\nOnce you have installed the latest version of Velmora Designer, "
                "open the design file and re-save it. This will update the file to the newest format which "
                "can then be opened in Velmora Viviza builder. Also ensure that your system devices have "
                "been updated to the latest firmware (System->Update Firmware). ")
                 .arg(QStringLiteral("pro.velmora-audio.com"));
}

QString XVMPCheck::deepNestingText() const
{
    // Without a locator, both positions read 0.
    const int line = m_pLocator ? m_pLocator->lineNumber() : 0;
    const int column = m_pLocator ? m_pLocator->columnNumber() : 0;
    return tr("The design file %1 was not imported: its elements are nested more than %2 levels deep "
              "outside a logic view. The reader stopped at line %3, column %4.")
        .arg(m_sFileName, QString::number(MaxKeptLevels), QString::number(line), QString::number(column));
}

void XVMPCheck::setDocumentLocator(QXmlLocator *pLocator)
{
    m_pLocator = pLocator;
}

bool XVMPCheck::startDocument()
{
    XmlHandler::startDocument();
    // The base reset runs first, then every tracking flag is cleared before the first element
    // arrives.
    m_bProject = false;
    m_nNodeDepth = 0;
    m_nSkipDepth = 0;
    m_bLogic = false;
    return true;
}

bool XVMPCheck::endDocument()
{
    return true;
}

bool XVMPCheck::startsContentOfNoNode(const QString &localName, bool logicNode)
{
    // A nested Node always starts skipped content; a LogicView starts it only when its enclosing
    // node is a Logic node.
    return localName == NodeElement || (localName == QLatin1String("LogicView") && logicNode);
}

// Every Project element carries the version, even in content that belongs
// to no node; that content may nest as deep as it likes.
bool XVMPCheck::startElement(const QString &, const QString &localName, const QString &,
                             const QXmlAttributes &attributes)
{
    pushElement(localName);
    if (m_pQuery)
        m_pQuery->readStartElement(localName, attributes);
    // This is the element's own depth, taken after pushElement has counted it; endElement compares
    // against the same value before popping.
    const int depth = m_nDepth;
    if (localName == QLatin1String("Project")) {
        m_bProject = true;
        const QString version = attributeValue(attributes, QStringLiteral("version"));
        bool ok = false;
        // The C locale makes the dot the decimal separator whatever the user's locale. The value
        // is compared as a number, so "4.10" reads as 4.1 and is refused, while "4.20" passes. A
        // missing or non-numeric version fails to parse and is refused too.
        const double number = QLocale::c().toDouble(version.trimmed(), &ok);
        if (!ok || number < MinimumVersion)
            return refuse(refusalText(version));
    }
    // Inside skipped content, neither the depth limit nor node tracking applies until endElement
    // reaches the skip depth.
    if (m_nSkipDepth > 0)
        return true;
    if (isTooDeep(depth)) {
        qCWarning(lcXml).noquote()
            << QStringLiteral("XVMPCheck - elements nested deeper than %1 levels; import refused").arg(MaxKeptLevels);
        return refuse(deepNestingText());
    }
    // Inside a node of the node list this mirrors XVMPHandler. A nested Node starts skipped
    // content, and so does a LogicView once a title Property with the value Logic has marked the
    // node.
    if (m_nNodeDepth > 0) {
        if (startsContentOfNoNode(localName, m_bLogic))
            m_nSkipDepth = depth;
        else if (localName == QLatin1String("Property")
                 && attributeValue(attributes, QStringLiteral("name")) == QLatin1String("title"))
            m_bLogic = attributeValue(attributes, QStringLiteral("value")) == QLatin1String("Logic");
    } else if (localName == NodeElement && parentElement() == QLatin1String("Nodes")) {
        // Only a Node directly inside Nodes opens node tracking, and it starts out as not Logic.
        m_nNodeDepth = depth;
        m_bLogic = false;
    }
    return true;
}

bool XVMPCheck::endElement(const QString &, const QString &, const QString &)
{
    const int depth = m_nDepth;
    // The depth is read before popElement so that it matches the value startElement stored for
    // this element.
    if (depth == m_nSkipDepth)
        m_nSkipDepth = 0;
    if (depth == m_nNodeDepth)
        m_nNodeDepth = 0;
    popElement();
    // The query gets the end after the pop, mirroring the start it received after the push.
    if (m_pQuery)
        m_pQuery->readEndElement();
    return true;
}

QString XVMPCheck::malformedText(const QXmlParseException &exception) const
{
    return tr("The design file %1 was not imported: it is not a well-formed design file. "
              "The reader stopped at line %2, column %3: %4.")
        .arg(m_sFileName, QString::number(exception.lineNumber()), QString::number(exception.columnNumber()),
             exception.message());
}
