/*
 * Holds a project's contact details, facility name and six comment lines, and moves them between
 * memory, the project file's "Project" block, the design file's attribute-style group elements and
 * the text shown to the user. Writing emits one element per group through writeGroup. Reading
 * arrives element by element through characters or startElement, which find their target string
 * with contactField or commentField. The group and element names must therefore be spelled alike
 * in writeXml, those lookups and fieldLabel. The exit PIN is not a member: one string is shared by
 * every instance, and loading a project replaces or clears it.
 */
#include "model/MProject.h"

#include "utility/LogCategories.h"
#include "xml/XmlWriter.h"

#include <QCoreApplication>
#include <QDebug>
#include <QXmlAttributes>

namespace {

// A function-local static created on first use, so every MProject reads and writes the same PIN,
// and reset leaves it alone.
QString &exitPinText()
{
    static QString pin;
    return pin;
}

} // namespace

MProject::MProject()
{
    reset();
}

MProject::~MProject() = default;

void MProject::reset()
{
    // Contact fields are emptied, but the facility gets a visible placeholder instead of staying
    // empty.
    for (QString *field : {&m_sBusinessName, &m_sBusinessEmail, &m_sBusinessTel,
                           &m_sEngineerName, &m_sEngineerEmail, &m_sEngineerTel,
                           &m_sCustomerName, &m_sCustomerAddress, &m_sCustomerEmail,
                           &m_sCustomerTel})
        field->clear();
    for (QString &comment : m_sComments)
        comment.clear();
    m_sFacilityName = QStringLiteral("SITE NAME");
}

QString MProject::exitPin()
{
    return exitPinText();
}

void MProject::setExitPin(const QString &pin)
{
    exitPinText() = pin;
}

QString MProject::comment(int number) const
{
    // Numbers are 1-based: comment(1) reads m_sComments[0], comment(6) reads m_sComments[5], and 0
    // or 7 give an empty string.
    if (number < 1 || number > CommentCount)
        return QString();
    return m_sComments[number - 1];
}

void MProject::writeGroup(XmlWriter *writer, const char *group,
                          std::initializer_list<std::pair<const char *, const QString *>> fields) const
{
    const QString groupName = QString::fromLatin1(group);
    writer->writeStartElement(groupName);
    // Each pair names a child element and points at its text; the pointer is dereferenced as is,
    // so it must not be null.
    for (const auto &field : fields)
        writer->writeTextElement(QString::fromLatin1(field.first), *field.second);
    writer->writeEndElement(groupName);
}

bool MProject::writeXml(XmlWriter *writer) const
{
    if (!writer)
        return false;
    writer->writeStartElement(QStringLiteral("Project"));
    writer->writeStartElementNamed(QStringLiteral("Property"), QStringLiteral("attributes"));

    // An empty facility goes out as "None", which characters turns back into empty. Since
    // characters is fed only non-empty text, the placeholder keeps the Facility branch, which also
    // clears the PIN, running on read.
    const QString facility = m_sFacilityName.isEmpty() ? QStringLiteral("None") : m_sFacilityName;
    writeGroup(writer, "Facility", {{"name", &facility}});
    writeGroup(writer, "BusinessManeger",
               {{"name", &m_sBusinessName}, {"email", &m_sBusinessEmail}, {"tel", &m_sBusinessTel}});
    writeGroup(writer, "Engineer",
               {{"name", &m_sEngineerName}, {"email", &m_sEngineerEmail}, {"tel", &m_sEngineerTel}});
    writeGroup(writer, "Customer",
               {{"name", &m_sCustomerName}, {"address", &m_sCustomerAddress},
                {"email", &m_sCustomerEmail}, {"tel", &m_sCustomerTel}});
    writeGroup(writer, "Comments",
               {{"comment1", &m_sComments[0]}, {"comment2", &m_sComments[1]},
                {"comment3", &m_sComments[2]}, {"comment4", &m_sComments[3]},
                {"comment5", &m_sComments[4]}, {"comment6", &m_sComments[5]}});

    // ExitCode follows Facility, which matters on read: the Facility text clears the PIN, and only
    // then can an exitPIN text set it again. The ExitCode element is always written, but its
    // exitPIN child only for a non-empty PIN.
    writer->writeStartElement(QStringLiteral("ExitCode"));
    const QString pin = exitPin();
    if (!pin.isEmpty())
        writer->writeTextElement(QStringLiteral("exitPIN"), pin);
    writer->writeEndElement(QStringLiteral("ExitCode"));

    writer->writeEndElement(QStringLiteral("Property"));
    writer->writeEndElement(QStringLiteral("Project"));
    return true;
}

QString *MProject::contactField(const QString &group, const QString &element)
{
    // Returns the address of the member the pair names, or null for an unknown group or element;
    // address exists only under Customer, so "Engineer" with "address" gives null.
    const bool name = element == QLatin1String("name");
    const bool email = element == QLatin1String("email");
    const bool tel = element == QLatin1String("tel");
    if (group == QLatin1String("BusinessManeger"))
        return name ? &m_sBusinessName : email ? &m_sBusinessEmail : tel ? &m_sBusinessTel : nullptr;
    if (group == QLatin1String("Engineer"))
        return name ? &m_sEngineerName : email ? &m_sEngineerEmail : tel ? &m_sEngineerTel : nullptr;
    if (group == QLatin1String("Customer")) {
        if (element == QLatin1String("address"))
            return &m_sCustomerAddress;
        return name ? &m_sCustomerName : email ? &m_sCustomerEmail : tel ? &m_sCustomerTel : nullptr;
    }
    return nullptr;
}

QString *MProject::commentField(const QString &element)
{
    for (int i = 0; i < CommentCount; ++i) {
        // Maps "comment1" to "comment6" onto indices 0 to 5; "comment0" or "comment7" give null.
        if (element == QStringLiteral("comment%1").arg(i + 1))
            return &m_sComments[i];
    }
    return nullptr;
}

void MProject::characters(const QString &parent, const QString &element, const QString &text)
{
    if (parent == QLatin1String("Facility")) {
        if (element == QLatin1String("name"))
            m_sFacilityName = text == QLatin1String("None") ? QString() : text;
        // A project without its own PIN must not keep the previous one.
        setExitPin(QString());
        return;
    }
    if (parent == QLatin1String("ExitCode")) {
        if (element == QLatin1String("exitPIN"))
            setExitPin(text);
        return;
    }
    // Comments are looked up by number and everything else as a contact field; a pair neither
    // lookup knows yields null, and its text is dropped.
    QString *field = parent == QLatin1String("Comments") ? commentField(element)
                                                          : contactField(parent, element);
    if (field)
        *field = text;
}

bool MProject::startElement(const QString &element, const QXmlAttributes &attributes)
{
    if (element == QLatin1String("Facility")) {
        // Unlike characters, this takes the value as is: "None" is not mapped, and a missing name
        // attribute gives an empty facility.
        m_sFacilityName = attributes.value(QStringLiteral("name"));
    } else if (element == QLatin1String("ExitCode")) {
        // A missing ExitPIN attribute reads as an empty string, so a design file without one
        // clears any PIN already held.
        setExitPin(attributes.value(QStringLiteral("ExitPIN")));
    } else if (element == QLatin1String("Comments")) {
        // All six comments are overwritten, and an absent comment attribute empties its comment.
        for (int i = 0; i < CommentCount; ++i)
            m_sComments[i] = attributes.value(QStringLiteral("comment%1").arg(i + 1));
    } else if (contactField(element, QStringLiteral("name"))) {
        // Probing with "name" tells whether the element is one of the three contact groups.
        // Address resolves only for Customer, so the other groups take three keys, and an absent
        // attribute empties its field.
        for (const char *key : {"name", "email", "tel", "address"}) {
            QString *field = contactField(element, QString::fromLatin1(key));
            if (field)
                *field = attributes.value(QString::fromLatin1(key));
        }
    }
    // Always true: an unknown element is accepted and changes nothing.
    return true;
}

QString MProject::projectInfoString() const
{
    // Each group has a heading line, one line per field and a blank line. Empty fields still get
    // their line, so positions stay fixed; comments and the PIN are left out.
    const QChar lf(QLatin1Char('\n'));
    QString text;
    text += tr("Facility") + lf + m_sFacilityName + lf + lf;
    text += tr("Business Manager") + lf + m_sBusinessName + lf + m_sBusinessEmail + lf
            + m_sBusinessTel + lf + lf;
    text += tr("Engineer") + lf + m_sEngineerName + lf + m_sEngineerEmail + lf + m_sEngineerTel
            + lf + lf;
    text += tr("Customer") + lf + m_sCustomerName + lf + m_sCustomerAddress + lf
            + m_sCustomerEmail + lf + m_sCustomerTel + lf + lf;
    return text;
}

QString MProject::fieldLabel(const QString &group, const QString &element)
{
    static const struct
    {
        const char *group;
        const char *element;
        const char *label;
    } kLabels[] = {
        {"Facility", "name", QT_TR_NOOP("Facility name")},
        {"BusinessManeger", "name", QT_TR_NOOP("Business Manager name")},
        {"BusinessManeger", "email", QT_TR_NOOP("Business Manager email")},
        {"BusinessManeger", "tel", QT_TR_NOOP("Business Manager telephone")},
        {"Engineer", "name", QT_TR_NOOP("Engineer name")},
        {"Engineer", "email", QT_TR_NOOP("Engineer email")},
        {"Engineer", "tel", QT_TR_NOOP("Engineer telephone")},
        {"Customer", "name", QT_TR_NOOP("Customer name")},
        {"Customer", "address", QT_TR_NOOP("Customer address")},
        {"Customer", "email", QT_TR_NOOP("Customer email")},
        {"Customer", "tel", QT_TR_NOOP("Customer telephone")},
        {"ExitCode", "exitPIN", QT_TR_NOOP("Exit PIN")},
    };
    // QT_TR_NOOP only marks the labels for extraction; tr translates them here at lookup.
    for (const auto &row : kLabels) {
        if (group == QLatin1String(row.group) && element == QLatin1String(row.element))
            return tr(row.label);
    }
    if (group == QLatin1String("Comments")) {
        for (int i = 0; i < CommentCount; ++i) {
            if (element == QStringLiteral("comment%1").arg(i + 1))
                return tr("Comment %1").arg(i + 1);
        }
    }
    // A pair found neither in the table nor among the comments falls back to its element, e.g.
    // "Facility" with "address" gives "address".
    return element;
}

void MProject::dump() const
{
    // The facility name and the PIN are not part of the dump.
    qCDebug(lcModel) << "Business" << m_sBusinessName << m_sBusinessEmail << m_sBusinessTel;
    qCDebug(lcModel) << "Engineer" << m_sEngineerName << m_sEngineerEmail << m_sEngineerTel;
    qCDebug(lcModel) << "Customer" << m_sCustomerName << m_sCustomerAddress << m_sCustomerEmail
             << m_sCustomerTel;
    qCDebug(lcModel) << "Comment";
    for (const QString &comment : m_sComments)
        qCDebug(lcModel) << comment;
}
