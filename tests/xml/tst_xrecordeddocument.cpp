/*
 * Checks that XRecordedDocument, once it has read a file, replays the same SAX calls that
 * XmlHandler::parseFile makes when it parses the file directly. EventLog turns every callback into
 * one line of text, so a direct parse and a replay can be compared as string lists. The data rows
 * cover encodings, references, CDATA, line ends, processing instructions, comments, namespaces and
 * entities. Further tests check that a failed read leaves an empty document and that a later read
 * replaces an earlier one. A final test checks that a handler refusing an element stops the replay
 * and receives the error.
 */
#include "xml/XRecordedDocument.h"
#include "xml/XmlHandler.h"

#include "support/TestMain.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <QXmlDefaultHandler>

namespace {

// Every call the reader makes, as text.
class EventLog : public QXmlDefaultHandler
{
public:
    bool startDocument() override { return add(QStringLiteral("document")); }
    bool endDocument() override { return add(QStringLiteral("/document")); }
    bool startPrefixMapping(const QString &prefix, const QString &uri) override
    {
        return add(QStringLiteral("prefix %1=%2").arg(prefix, uri));
    }
    bool endPrefixMapping(const QString &prefix) override { return add(QStringLiteral("/prefix ") + prefix); }
    bool startElement(const QString &uri, const QString &localName, const QString &qName,
                      const QXmlAttributes &attributes) override
    {
        QString line = QStringLiteral("<%1|%2|%3").arg(uri, localName, qName);
        for (int i = 0; i < attributes.count(); ++i)
            line += QStringLiteral(" %1|%2|%3=%4")
                        .arg(attributes.uri(i), attributes.localName(i), attributes.qName(i), attributes.value(i));
        // The start is logged before it is counted, so the refused element still appears in
        // events. The counter is incremented before the comparison, so refuseAt 0 never matches.
        // With refuseAt 3 and "<VMD><a>…<b>", the third start, b, returns false.
        return add(line) && ++m_nStarts != refuseAt;
    }
    bool endElement(const QString &uri, const QString &localName, const QString &qName) override
    {
        return add(QStringLiteral("</%1|%2|%3").arg(uri, localName, qName));
    }
    bool characters(const QString &text) override { return add(QStringLiteral("text ") + text); }
    bool ignorableWhitespace(const QString &text) override { return add(QStringLiteral("space ") + text); }
    bool processingInstruction(const QString &target, const QString &data) override
    {
        return add(QStringLiteral("pi %1 %2").arg(target, data));
    }
    bool skippedEntity(const QString &name) override { return add(QStringLiteral("skipped ") + name); }
    // Keeps each error message and returns false so processing stops.
    bool fatalError(const QXmlParseException &exception) override
    {
        fatalErrors.append(exception.message());
        return false;
    }
    // The refusal test expects replay to pass this string back through fatalError after a callback
    // returns false.
    QString errorString() const override { return QStringLiteral("refused"); }

    QStringList events;
    QStringList fatalErrors;
    // The start element, counted from 1, that is refused; 0 refuses none.
    int refuseAt = 0;

private:
    // Always succeeds, so refuseAt is the only way an EventLog stops a parse.
    bool add(const QString &event)
    {
        events.append(event);
        return true;
    }

    // Counts start elements over the whole parse; each replay uses a fresh EventLog, so counting
    // restarts.
    int m_nStarts = 0;
};

// Writes the byte order mark FE FF, then each 16-bit code unit high byte first; for example, 'V'
// (0x0056) becomes 00 56.
QByteArray utf16BigEndian(const QString &text)
{
    QByteArray bytes("\xfe\xff", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xff));
    }
    return bytes;
}

} // namespace

class TestXRecordedDocument : public QObject
{
    Q_OBJECT

private slots:
    // The handler hears from the recording what it hears from the reader.
    void replayTellsWhatTheReaderTells_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("root");
        // The document is written in UTF-16 and holds a non-ASCII character and doubled spaces
        // inside text.
        QTest::newRow("project file in UTF-16")
            << utf16BigEndian(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<VMD>\n\t<Scenes>\n"
                                             "\t\t<Scene name=\"Lounge\">\n\t\t\t<text> two  spaces \u00e9</text>\n"
                                             "\t\t</Scene>\n\t</Scenes>\n</VMD>\n"))
            << "VMD";
        QTest::newRow("references and CDATA")
            << QByteArray("<VMD><a x=\"1 &amp; 2\" y='&lt;&#65;'>t &amp; u<![CDATA[<z>]]>&#65;&#x42;&gt;</a></VMD>")
            << "VMD";
        // Raw tabs and line breaks, and character references to them, appear both in attribute
        // values and in text.
        QTest::newRow("line ends and attribute layout")
            << QByteArray("<VMD a=\"x\ty\r\nz\" b=\"&#9;&#10;\">l1\r\nl2\rl3&#13;</VMD>\r\n") << "VMD";
        QTest::newRow("layout around elements")
            << QByteArray("<?xml version=\"1.0\"?>\n<VMD>\n\t<a>  x  </a>\n\t<b/>\n\t<c>\n\t</c>\n</VMD>\n") << "VMD";
        QTest::newRow("instructions and comments")
            << QByteArray("<?xml version=\"1.0\"?><!-- head --><VMD><?target some data?><!-- note --><a/></VMD>")
            << "VMD";
        // Prefixes are declared, redeclared and undeclared at several depths, so prefix mapping
        // events and element URIs must replay in the reader's order.
        QTest::newRow("namespaces")
            << QByteArray("<p:VMD xmlns:z=\"urn:z\" xmlns:p=\"urn:p\" xmlns=\"urn:d\"><p:a p:x=\"1\" y=\"2\"/>"
                          "<b xmlns:q=\"urn:q\" xmlns:p=\"urn:p2\"><q:c xmlns=\"\"/></b></p:VMD>")
            << "VMD";
        QTest::newRow("standalone declaration")
            << QByteArray("<?xml version='1.0' encoding='UTF-8' standalone='yes' ?><VMD/>") << "VMD";
        // The root here is Design, so rootName must be the name of the document element rather
        // than a fixed name.
        QTest::newRow("Windows-1252")
            << QByteArray("<?xml version=\"1.0\" encoding=\"Windows-1252\"?><Design>caf\xe9 \x80</Design>")
            << "Design";
        // The reader accepts both entity rows, since parseFile must succeed; the recording must
        // repeat whatever calls it made for them.
        QTest::newRow("undeclared entity") << QByteArray("<VMD>a&nothing;b</VMD>") << "VMD";
        QTest::newRow("internal entity")
            << QByteArray("<!DOCTYPE VMD [<!ENTITY e \"ee\">]><VMD>a&e;b</VMD>") << "VMD";
    }

    void replayTellsWhatTheReaderTells()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, root);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("document.xml"));
        QVERIFY(TestSupport::writeAll(path, bytes));
        EventLog read;
        // The direct parse gives the reference log that every replay must match.
        QVERIFY(XmlHandler::parseFile(path, &read));

        XRecordedDocument document;
        QVERIFY(document.read(path));
        QCOMPARE(document.rootName(), root);
        EventLog replayed;
        QVERIFY(document.replay(&replayed));
        QCOMPARE(replayed.events, read.events);
        // A recording can be played again.
        EventLog again;
        QVERIFY(document.replay(&again));
        QCOMPARE(again.events, read.events);
    }

    void unreadableFileKeepsNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A null array means no file is written at all, unlike the next row, which writes an empty
        // file.
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("not xml") << QByteArray("\x01\x02\x03 noise");
        QTest::newRow("truncated") << QByteArray("<?xml version=\"1.0\"?>\n<VMD>\n\t<Version>\n\t\t<fileVersion>9");
        QTest::newRow("mismatched tags") << QByteArray("<VMD><a></b></VMD>");
        QTest::newRow("two roots") << QByteArray("<a/><b/>");
    }

    void unreadableFileKeepsNothing()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("document.xml"));
        if (!bytes.isNull())
            QVERIFY(TestSupport::writeAll(path, bytes));
        XRecordedDocument document;
        QVERIFY(!document.read(path));
        QVERIFY(document.rootName().isEmpty());
        EventLog replayed;
        // A failed read still replays successfully, but only the start and end of an empty
        // document.
        QVERIFY(document.replay(&replayed));
        QCOMPARE(replayed.events, QStringList({QStringLiteral("document"), QStringLiteral("/document")}));
    }

    // A second read replaces the first.
    void readAgainKeepsOnlyTheNewDocument()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first.xml"));
        const QString second = dir.filePath(QStringLiteral("second.xml"));
        QVERIFY(TestSupport::writeAll(first, "<VMD><a>one</a></VMD>"));
        QVERIFY(TestSupport::writeAll(second, "<Other><b>two</b></Other>"));
        XRecordedDocument document;
        QVERIFY(document.read(first));
        // Both reads succeed; afterwards only the second document's root and events remain.
        QVERIFY(document.read(second));
        QCOMPARE(document.rootName(), QStringLiteral("Other"));
        EventLog read;
        QVERIFY(XmlHandler::parseFile(second, &read));
        EventLog replayed;
        QVERIFY(document.replay(&replayed));
        QCOMPARE(replayed.events, read.events);
        // A failed read also clears the root name left by the earlier successful read.
        QVERIFY(!document.read(dir.filePath(QStringLiteral("missing.xml"))));
        QVERIFY(document.rootName().isEmpty());
    }

    // A handler that refuses an element stops the replay there and is told
    // of the error, as the reader tells it.
    void refusalStopsTheReplay()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("document.xml"));
        QVERIFY(TestSupport::writeAll(path, "<VMD><a>one</a><b>two</b><c/></VMD>"));
        XRecordedDocument document;
        QVERIFY(document.read(path));
        EventLog replayed;
        // Starts are VMD, a, b, so the third, b, is refused; the last logged event shows nothing
        // was replayed after it, and the empty first field is b's namespace URI.
        replayed.refuseAt = 3;
        QVERIFY(!document.replay(&replayed));
        QCOMPARE(replayed.events.last(), QStringLiteral("<|b|b"));
        QCOMPARE(replayed.fatalErrors, QStringList{QStringLiteral("refused")});
        // Replaying into no handler fails.
        QVERIFY(!document.replay(nullptr));
    }
};

VVB_TEST_MAIN(TestXRecordedDocument)
#include "tst_xrecordeddocument.moc"
