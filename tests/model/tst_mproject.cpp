/*
 * Tests MProject, the project information record: the facility name, business manager, engineer
 * and customer details, six comments, and an exit PIN that is static and shared by all instances.
 * written serialises a project through XmlWriter, either as plain UTF-8 or as UTF-16BE with a
 * declaration, as a project file holds it. readBack parses those bytes with XmlLeafReader and
 * feeds each leaf to characters(parent, element, text) in document order. fields lists the
 * seventeen text fields in the order the writer emits them. Because the PIN is static, init and
 * cleanupTestCase clear it so that no test sees another test's PIN.
 */
#include "model/MProject.h"
#include "support/TestMain.h"
#include "support/XmlLeafReader.h"
#include "xml/XmlWriter.h"

#include <QTest>
#include <QXmlAttributes>

namespace {

// Plain UTF-8 text, or a whole document as a project file holds it.
QByteArray written(const MProject &project, bool asProjectFile = false)
{
    QByteArray bytes;
    {
        XmlWriter writer;
        writer.setByteArray(&bytes);
        if (asProjectFile) {
            // The project-file form uses big-endian UTF-16 and is preceded by a declaration.
            writer.setEncoding(XmlEncodingUtf16BE);
            writer.writeDeclaration();
        }
        project.writeXml(&writer);
        writer.flush();
    }
    return bytes;
}

// Feeds the texts of a written "Project" block back, as the project reader does.
void readBack(const QByteArray &bytes, MProject &project)
{
    XmlLeafReader reader;
    // On a parse failure the message prints the raw bytes.
    QVERIFY2(reader.read(bytes), bytes.constData());
    for (const XmlLeafReader::Leaf &leaf : reader.leaves)
        project.characters(leaf.parent, leaf.element, leaf.text);
}

QStringList fields(const MProject &p)
{
    // The same order as the places list in roundTripKeepsSpecialCharactersAndSpaces, so the two
    // lists can be compared index by index.
    QStringList all{p.facilityName(), p.businessName(), p.businessEmail(), p.businessTel(),
                    p.engineerName(), p.engineerEmail(), p.engineerTel(), p.customerName(),
                    p.customerAddress(), p.customerEmail(), p.customerTel()};
    for (int i = 1; i <= 6; ++i)
        all << p.comment(i);
    return all;
}

} // namespace

class TestMProject : public QObject
{
    Q_OBJECT

private slots:
    // Clears the static PIN before every test.
    void init() { MProject::setExitPin(QString()); }
    void cleanupTestCase() { MProject::setExitPin(QString()); }

    void freshRecord();
    void resetKeepsPin();
    void writeLayout();
    void roundTripKeepsSpecialCharactersAndSpaces();
    void emptyFacilityIsWrittenAsNone();
    void projectWithoutPinClearsPreviousPin();
    void emptyElementLeavesFieldUnchanged();
    void unknownElementsAreIgnored();
    void designFileAttributes();
};

void TestMProject::freshRecord()
{
    const MProject project;
    // A new record starts with the facility name SITE NAME and every other field empty.
    QCOMPARE(project.facilityName(), QStringLiteral("SITE NAME"));
    const QStringList all = fields(project);
    // Starts at index 1 to skip the facility name.
    for (int i = 1; i < all.size(); ++i)
        QVERIFY2(all.at(i).isEmpty(), qPrintable(QString::number(i)));
    // Comment numbers outside 1 to 6 give an empty string.
    QCOMPARE(project.comment(0), QString());
    QCOMPARE(project.comment(7), QString());
    // The info string opens with the facility heading, the name and a blank line.
    QVERIFY(project.projectInfoString().startsWith(QStringLiteral("Facility\nSITE NAME\n\n")));
}

void TestMProject::resetKeepsPin()
{
    MProject project;
    project.characters(QStringLiteral("Engineer"), QStringLiteral("name"), QStringLiteral("Ann"));
    project.characters(QStringLiteral("Comments"), QStringLiteral("comment3"), QStringLiteral("c"));
    MProject::setExitPin(QStringLiteral("1234"));
    // reset clears the fields and restores SITE NAME, but leaves the static PIN untouched.
    project.reset();
    QCOMPARE(project.engineerName(), QString());
    QCOMPARE(project.comment(3), QString());
    QCOMPARE(project.facilityName(), QStringLiteral("SITE NAME"));
    QCOMPARE(MProject::exitPin(), QStringLiteral("1234"));
}

void TestMProject::writeLayout()
{
    MProject project;
    MProject::setExitPin(QStringLiteral("42"));
    const QString text = QString::fromUtf8(written(project));
    // The exact layout, with tab indentation and one line per element; the business manager group
    // is tagged BusinessManeger exactly as written here.
    const QString expected = QStringLiteral(
        "<Project>\n"
        "\t<Property name=\"attributes\">\n"
        "\t\t<Facility>\n\t\t\t<name>SITE NAME</name>\n\t\t</Facility>\n"
        "\t\t<BusinessManeger>\n\t\t\t<name></name>\n\t\t\t<email></email>\n\t\t\t<tel></tel>\n"
        "\t\t</BusinessManeger>\n"
        "\t\t<Engineer>\n\t\t\t<name></name>\n\t\t\t<email></email>\n\t\t\t<tel></tel>\n"
        "\t\t</Engineer>\n"
        "\t\t<Customer>\n\t\t\t<name></name>\n\t\t\t<address></address>\n\t\t\t<email></email>\n"
        "\t\t\t<tel></tel>\n\t\t</Customer>\n"
        "\t\t<Comments>\n\t\t\t<comment1></comment1>\n\t\t\t<comment2></comment2>\n"
        "\t\t\t<comment3></comment3>\n\t\t\t<comment4></comment4>\n\t\t\t<comment5></comment5>\n"
        "\t\t\t<comment6></comment6>\n\t\t</Comments>\n"
        "\t\t<ExitCode>\n\t\t\t<exitPIN>42</exitPIN>\n\t\t</ExitCode>\n"
        "\t</Property>\n"
        "</Project>\n");
    QCOMPARE(text, expected);

    MProject::setExitPin(QString());
    // An empty PIN still writes the ExitCode group, just with no exitPIN element inside.
    QVERIFY(written(project).contains("\t\t<ExitCode>\n\t\t</ExitCode>\n"));
    // writeXml reports failure when it has no writer.
    QVERIFY(!project.writeXml(nullptr));
}

void TestMProject::roundTripKeepsSpecialCharactersAndSpaces()
{
    const QStringList values{QStringLiteral("Hall & <Annex> \"B\""),
                             QStringLiteral("  two  spaces  "),
                             QStringLiteral("a@b.example"),
                             QStringLiteral("+1 555 0100"),
                             QStringLiteral("Eng"),
                             QStringLiteral("e@x"),
                             QStringLiteral("0"),
                             QStringLiteral("Customer \"Co\""),
                             QStringLiteral("1 Road <north>"),
                             QStringLiteral("c@y"),
                             QStringLiteral("9"),
                             QStringLiteral("first & last"),
                             QStringLiteral("x"),
                             QStringLiteral(" lead"),
                             QStringLiteral("trail "),
                             QStringLiteral("<>"),
                             QStringLiteral("\"")};
    MProject original;
    // Each place is paired with the value at the same index.
    const QList<QPair<QString, QString>> places{
        {"Facility", "name"}, {"BusinessManeger", "name"}, {"BusinessManeger", "email"},
        {"BusinessManeger", "tel"}, {"Engineer", "name"}, {"Engineer", "email"},
        {"Engineer", "tel"}, {"Customer", "name"}, {"Customer", "address"},
        {"Customer", "email"}, {"Customer", "tel"}, {"Comments", "comment1"},
        {"Comments", "comment2"}, {"Comments", "comment3"}, {"Comments", "comment4"},
        {"Comments", "comment5"}, {"Comments", "comment6"}};
    for (int i = 0; i < places.size(); ++i)
        original.characters(places.at(i).first, places.at(i).second, values.at(i));
    // The facility group clears the PIN, so it is set after.
    MProject::setExitPin(QStringLiteral("987654321"));
    QCOMPARE(fields(original), values);

    const QByteArray bytes = written(original);
    // Special characters are written as decimal character references; &#38; is the ampersand and
    // &#60; is the opening angle bracket.
    QVERIFY(bytes.contains("Hall &#38; &#60;Annex&#62; &#34;B&#34;"));

    // A stale PIN must be overwritten by the PIN read from the document.
    MProject::setExitPin(QStringLiteral("stale"));
    MProject copy;
    readBack(bytes, copy);
    QCOMPARE(fields(copy), values);
    QCOMPARE(MProject::exitPin(), QStringLiteral("987654321"));
    // Writing the copy gives identical bytes, so leading, trailing and doubled spaces all survive.
    QCOMPARE(written(copy), bytes);

    // The same through the project file's UTF-16 form.
    const QByteArray utf16 = written(original, true);
    // The UTF-16 form starts with the big-endian byte order mark FE FF.
    QVERIFY(utf16.startsWith("\xfe\xff"));
    MProject::setExitPin(QString());
    MProject fromFile;
    readBack(utf16, fromFile);
    QCOMPARE(fields(fromFile), values);
    QCOMPARE(MProject::exitPin(), QStringLiteral("987654321"));
}

void TestMProject::emptyFacilityIsWrittenAsNone()
{
    MProject project;
    // A facility read as "None" is stored as an empty name.
    project.characters(QStringLiteral("Facility"), QStringLiteral("name"), QStringLiteral("None"));
    QCOMPARE(project.facilityName(), QString());
    const QByteArray bytes = written(project);
    // An empty name is written back as None, so the round trip ends with an empty name again.
    QVERIFY(bytes.contains("<name>None</name>"));
    MProject copy;
    readBack(bytes, copy);
    QCOMPARE(copy.facilityName(), QString());
}

void TestMProject::projectWithoutPinClearsPreviousPin()
{
    MProject project;
    MProject::setExitPin(QString());
    const QByteArray withoutPin = written(project);
    MProject::setExitPin(QStringLiteral("1111"));
    MProject next;
    // Reading a document whose ExitCode group is empty clears a PIN set beforehand.
    readBack(withoutPin, next);
    QCOMPARE(MProject::exitPin(), QString());
}

void TestMProject::emptyElementLeavesFieldUnchanged()
{
    MProject source;
    source.characters(QStringLiteral("Customer"), QStringLiteral("name"), QStringLiteral("Zed"));
    const QByteArray bytes = written(source); // customer email is empty
    MProject target;
    target.characters(QStringLiteral("Customer"), QStringLiteral("email"), QStringLiteral("keep@x"));
    // Empty elements in the document do not overwrite a field that already has text.
    readBack(bytes, target);
    QCOMPARE(target.customerName(), QStringLiteral("Zed"));
    QCOMPARE(target.customerEmail(), QStringLiteral("keep@x"));
}

void TestMProject::unknownElementsAreIgnored()
{
    MProject project;
    const QStringList before = fields(project);
    MProject::setExitPin(QStringLiteral("5"));
    // Wrong element names, comment numbers outside 1 to 6, an unknown group and a differently
    // cased exitPIN are all ignored.
    project.characters(QStringLiteral("Engineer"), QStringLiteral("address"), QStringLiteral("x"));
    project.characters(QStringLiteral("Comments"), QStringLiteral("comment7"), QStringLiteral("x"));
    project.characters(QStringLiteral("Comments"), QStringLiteral("comment0"), QStringLiteral("x"));
    project.characters(QStringLiteral("Other"), QStringLiteral("name"), QStringLiteral("x"));
    project.characters(QStringLiteral("ExitCode"), QStringLiteral("ExitPIN"), QStringLiteral("x"));
    QCOMPARE(fields(project), before);
    QCOMPARE(MProject::exitPin(), QStringLiteral("5"));
    // Any element of the facility group clears the PIN.
    project.characters(QStringLiteral("Facility"), QStringLiteral("other"), QStringLiteral("x"));
    QCOMPARE(MProject::exitPin(), QString());
    QCOMPARE(project.facilityName(), QStringLiteral("SITE NAME"));
}

void TestMProject::designFileAttributes()
{
    MProject project;
    project.characters(QStringLiteral("Customer"), QStringLiteral("tel"), QStringLiteral("old"));

    QXmlAttributes facility;
    facility.append(QStringLiteral("name"), QString(), QStringLiteral("name"), QStringLiteral("None"));
    // The attribute form of design files: startElement takes values from attributes and keeps
    // "None" as literal text.
    QVERIFY(project.startElement(QStringLiteral("Facility"), facility));
    QCOMPARE(project.facilityName(), QStringLiteral("None")); // no "None" rule here

    QXmlAttributes customer;
    customer.append(QStringLiteral("name"), QString(), QStringLiteral("name"), QStringLiteral("C"));
    customer.append(QStringLiteral("address"), QString(), QStringLiteral("address"), QStringLiteral("A"));
    QVERIFY(project.startElement(QStringLiteral("Customer"), customer));
    QCOMPARE(project.customerName(), QStringLiteral("C"));
    QCOMPARE(project.customerAddress(), QStringLiteral("A"));
    // Attributes that are absent overwrite the stored value with an empty string, as the earlier
    // "old" telephone shows.
    QCOMPARE(project.customerTel(), QString()); // absent attributes are stored empty

    QXmlAttributes comments;
    comments.append(QStringLiteral("comment6"), QString(), QStringLiteral("comment6"), QStringLiteral("six"));
    QVERIFY(project.startElement(QStringLiteral("Comments"), comments));
    QCOMPARE(project.comment(6), QStringLiteral("six"));

    QXmlAttributes exitCode;
    exitCode.append(QStringLiteral("ExitPIN"), QString(), QStringLiteral("ExitPIN"), QStringLiteral("777"));
    // Here the PIN attribute is spelled ExitPIN, unlike the exitPIN element in the text form.
    QVERIFY(project.startElement(QStringLiteral("ExitCode"), exitCode));
    QCOMPARE(MProject::exitPin(), QStringLiteral("777"));

    // An unknown element is accepted and changes nothing.
    QVERIFY(project.startElement(QStringLiteral("Unknown"), customer));
    QCOMPARE(project.customerName(), QStringLiteral("C"));

    const QString info = project.projectInfoString();
    // The info string gives each group a heading, then its fields one per line, then a blank line;
    // comments do not appear in it.
    QCOMPARE(info, QStringLiteral("Facility\nNone\n\nBusiness Manager\n\n\n\n\nEngineer\n\n\n\n\n"
                                  "Customer\nC\nA\n\n\n\n"));
}

VVB_TEST_GUILESS_MAIN(TestMProject)
#include "tst_mproject.moc"
