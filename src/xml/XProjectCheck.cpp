/*
 * Checks a file while XRecordedDocument records it, and refuses it when it is not an openable
 * project. It requires the root VMD and accepts the file once a level-2 Version, Connections,
 * Canvas or Scenes section appears. A design file is refused as soon as Project's Nodes appear
 * before any such section. Each element read is also written through XmlWriter into an
 * XByteCounter, as a save would write it. The written size is measured every
 * ElementsBetweenMeasures element ends and at the document end, and the file is refused once it
 * passes UArchive::MaxEntrySize.
 */
#include "xml/XProjectCheck.h"

#include "utility/UArchive.h"
#include "xml/XByteCounter.h"
#include "xml/XRecordedDocument.h"

XProjectCheck::XProjectCheck(const QString &shownPath)
    : m_sShownPath(shownPath)
{
}

XProjectCheck::~XProjectCheck() = default;

bool XProjectCheck::read(const QString &path, const QString &shownPath, XRecordedDocument *pDocument,
                         QString *pRefusal, qint64 *pWrittenSize)
{
    // The check lives only for this call, so its refusal and written size are copied out after
    // readChecked returns and before the check is destroyed.
    XProjectCheck check(shownPath);
    const bool read = check.readChecked(path, pDocument);
    if (pRefusal)
        *pRefusal = check.refusal();
    if (pWrittenSize)
        *pWrittenSize = check.writtenSize();
    return read;
}

qint64 XProjectCheck::writtenSize() const
{
    if (!m_pWriter)
        return 0;
    // Flushing moves the writer's buffered bytes into the counter, so the count is exact; before
    // startDocument there is no writer, and the size is 0.
    m_pWriter->flush();
    return m_pCounter->count();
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
    // An empty text accepts the content; a file that ended without any project section is refused
    // as not a project.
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
    m_open.clear();
    m_nUntilMeasured = ElementsBetweenMeasures;
    // Each document gets a new writer and counter, so the declaration is counted first, before any
    // element.
    m_pWriter = std::make_unique<XmlWriter>();
    m_pCounter = std::make_unique<XByteCounter>();
    m_pWriter->setDevice(m_pCounter.get());
    m_pWriter->setEncoding(ProjectFileEncoding);
    m_pWriter->writeDeclaration();
    return true;
}

bool XProjectCheck::endDocument()
{
    return fitsAnArchive();
}

// Asked now and then while the elements are written, and at the end: each
// ask flushes the writer's buffer, which costs more than the writing.
bool XProjectCheck::fitsAnArchive()
{
    // The countdown restarts, so the next measure comes after another 4096 element ends.
    m_nUntilMeasured = ElementsBetweenMeasures;
    if (writtenSize() > qint64(UArchive::MaxEntrySize))
        return refuse(tr("The project file %1 was not opened: it holds more than the editor can save again. "
                         "Written out it would take more than %2 MB, the most a project archive holds for it.")
                          .arg(m_sShownPath)
                          .arg(UArchive::megabytes(UArchive::MaxEntrySize)));
    return true;
}

void XProjectCheck::startWritten(OpenElement &element)
{
    if (element.started)
        return;
    m_pWriter->writeStartElementWith(element.qName, element.attributes);
    element.started = true;
}

bool XProjectCheck::startElement(const QString &, const QString &localName, const QString &qName,
                                 const QXmlAttributes &attributes)
{
    pushElement(localName);
    const int level = depth();
    // A parent that gets a child must have its start tag written now, on a line of its own; any
    // text collected for it is then dropped.
    if (!m_open.empty())
        startWritten(m_open.back());
    OpenElement element;
    element.qName = qName;
    for (int i = 0; i < attributes.count(); ++i)
        element.attributes.append({attributes.qName(i), attributes.value(i)});
    m_open.push_back(std::move(element));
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
    if (!m_open.empty()) {
        OpenElement &closed = m_open.back();
        // The writer puts attributes only on a start tag of a line of its own.
        if (!closed.started && closed.attributes.isEmpty()) {
            // A leaf without attributes is written with its collected text on one line, e.g.
            // <Name>A</Name>.
            m_pWriter->writeTextElement(qName, closed.text);
        } else {
            startWritten(closed);
            m_pWriter->writeEndElement(qName);
        }
        m_open.pop_back();
    }
    popElement();
    // The countdown starts at 4096, so the 4096th end takes it to 0 and measures the size; the
    // short-circuit skips the flush at every other end.
    return --m_nUntilMeasured > 0 || fitsAnArchive();
}

bool XProjectCheck::characters(const QString &text)
{
    // The text between elements is the writer's own.
    if (!m_open.empty() && !m_open.back().started)
        m_open.back().text += text;
    return true;
}

QString XProjectCheck::malformedText(const QXmlParseException &exception) const
{
    // The reader's line and column point the user to where the file broke.
    return tr("The project file %1 is damaged and was not opened: the reader stopped at line %2, "
              "column %3: %4.")
        .arg(m_sShownPath, QString::number(exception.lineNumber()), QString::number(exception.columnNumber()),
             exception.message());
}
