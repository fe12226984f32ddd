#include "xml/XVMPCheck.h"

#include "dialogs/DMessageBox.h"
#include "utility/LogCategories.h"
#include "xml/XRecordedDocument.h"
#include "xml/XVMPQuery.h"

#include <QByteArray>
#include <QDebug>
#include <QFile>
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

bool XVMPCheck::read(const QString &path, XRecordedDocument *pDocument, XVMPQuery *pQuery)
{
    XVMPCheck check(QFileInfo(path).fileName(), pQuery);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcXml).noquote() << QStringLiteral("cannot open ") + path;
        check.refuse(tr("The design file %1 was not imported: it cannot be opened (%2).")
                         .arg(check.m_sFileName, file.errorString()));
    } else {
        const QByteArray bytes = file.readAll();
        file.close();
        pDocument->setXmlCharactersOnly(true);
        if (!pDocument->read(bytes, &check)) {
            // Every error reaches fatalError, which names it; this is the fallback.
            if (check.refusal().isEmpty())
                check.refuse(tr("The design file %1 was not imported: it could not be read.").arg(check.m_sFileName));
        } else if (!check.m_bProject) {
            check.refuse(tr("The design file %1 was not imported: it holds no Velmora Designer project.")
                             .arg(check.m_sFileName));
        }
    }
    if (check.refusal().isEmpty()) {
        if (pQuery)
            pQuery->readEnd();
        return true;
    }
    DMessageBox::warning(nullptr, refusalTitle(), check.refusal());
    return false;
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

QString XVMPCheck::deepNestingText()
{
    return tr("The design file was not imported: its elements are nested more than %1 levels deep "
              "outside a logic view.")
        .arg(MaxKeptLevels);
}

bool XVMPCheck::startDocument()
{
    XmlHandler::startDocument();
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

// The importer's rules: every Project element carries the version, even in
// skipped content; the contents of a Logic node's view and any node nested
// in a node belong to no node and may nest as deep as they like.
bool XVMPCheck::startElement(const QString &, const QString &localName, const QString &,
                             const QXmlAttributes &attributes)
{
    pushElement(localName);
    if (m_pQuery)
        m_pQuery->readStartElement(localName, attributes);
    const int depth = m_nDepth;
    if (localName == QLatin1String("Project")) {
        m_bProject = true;
        const QString version = attributeValue(attributes, QStringLiteral("version"));
        bool ok = false;
        const double number = QLocale::c().toDouble(version.trimmed(), &ok);
        if (!ok || number < MinimumVersion)
            return refuse(refusalText(version));
    }
    if (m_nSkipDepth > 0)
        return true;
    if (depth > MaxKeptLevels) {
        qCWarning(lcXml).noquote()
            << QStringLiteral("XVMPCheck - elements nested deeper than %1 levels; import refused").arg(MaxKeptLevels);
        return refuse(deepNestingText());
    }
    if (m_nNodeDepth > 0) {
        if (localName == NodeElement || (localName == QLatin1String("LogicView") && m_bLogic))
            m_nSkipDepth = depth;
        else if (localName == QLatin1String("Property")
                 && attributeValue(attributes, QStringLiteral("name")) == QLatin1String("title"))
            m_bLogic = attributeValue(attributes, QStringLiteral("value")) == QLatin1String("Logic");
    } else if (localName == NodeElement && parentElement() == QLatin1String("Nodes")) {
        m_nNodeDepth = depth;
        m_bLogic = false;
    }
    return true;
}

bool XVMPCheck::endElement(const QString &, const QString &, const QString &)
{
    const int depth = m_nDepth;
    if (depth == m_nSkipDepth)
        m_nSkipDepth = 0;
    if (depth == m_nNodeDepth)
        m_nNodeDepth = 0;
    popElement();
    if (m_pQuery)
        m_pQuery->readEndElement();
    return true;
}

// Also called after a refusal, which stopped the reader: that refusal stands.
bool XVMPCheck::fatalError(const QXmlParseException &exception)
{
    if (!refusal().isEmpty())
        return false;
    reportFatalError(exception);
    return refuse(tr("The design file %1 was not imported: it is not a well-formed design file. "
                     "The reader stopped at line %2, column %3: %4.")
                      .arg(m_sFileName)
                      .arg(exception.lineNumber())
                      .arg(exception.columnNumber())
                      .arg(exception.message()));
}
