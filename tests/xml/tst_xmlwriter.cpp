/*
 * Checks XmlWriter output byte for byte. Each test points a writer at a QByteArray or a device,
 * writes, calls flush() and compares the bytes once the writer's block has ended. Covered are
 * escaping of text and attribute values, tab indentation per nesting level, name, type and indexed
 * attributes, number formats, UTF-8 and big-endian UTF-16 output, and refusal when there is no
 * target or no name. A round trip reads a written file back through XmlHandler::parseFile with a
 * collector. The archive tests register files on the writer, then finalizeArchive() packs them
 * through the shared UArchive instance.
 */
#include "utility/UArchive.h"
#include "xml/XmlHandler.h"
#include "xml/XmlWriter.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestMain.h"

namespace {

QString utf8(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

// Collects element texts and attribute values as a reader sees them.
class TextCollector : public XmlHandler
{
public:
    bool startElement(const QString &uri, const QString &localName, const QString &qName,
                      const QXmlAttributes &attributes) override
    {
        XmlHandler::startElement(uri, localName, qName, attributes);
        const QString name = attributeValue(attributes, QStringLiteral("name"));
        if (!name.isEmpty())
            values << name;
        m_text.clear();
        return true;
    }
    // Text can arrive in several chunks, so it is gathered until the element ends.
    bool characters(const QString &text) override
    {
        m_text += text;
        return true;
    }
    // Text is cleared at every start and end, so only text since the most recent tag counts.
    // Whitespace between closing tags is dropped by the trim check.
    bool endElement(const QString &uri, const QString &localName, const QString &qName) override
    {
        if (!m_text.trimmed().isEmpty())
            values << m_text;
        m_text.clear();
        return XmlHandler::endElement(uri, localName, qName);
    }

    QStringList values;

private:
    // Holds the text gathered since the last start or end tag.
    QString m_text;
};

} // namespace

class TestXmlWriter : public QObject
{
    Q_OBJECT

private slots:
    void escape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("four characters") << QStringLiteral("a<b & \"c\">")
                                         << QStringLiteral("a&#60;b &#38; &#34;c&#34;&#62;");
        // Each & becomes &#38; exactly once, so two ampersands give two references and nothing is
        // escaped twice.
        QTest::newRow("reference not escaped twice") << QStringLiteral("&&") << QStringLiteral("&#38;&#38;");
        // An existing reference is not recognised. Its & is escaped like any other, so "&#38;"
        // becomes "&#38;#38;".
        QTest::newRow("existing reference") << QStringLiteral("&#38;") << QStringLiteral("&#38;#38;");
        QTest::newRow("apostrophe and non-ASCII kept") << QStringLiteral("it's \u00e9\u20ac")
                                                       << QStringLiteral("it's \u00e9\u20ac");
        QTest::newRow("tab, line feed, return kept") << QStringLiteral("a\tb\nc\rd")
                                                     << QStringLiteral("a\tb\nc\rd");
        // The adjacent string literals keep the hex escapes from running into the letters b and c.
        QTest::newRow("C0 controls dropped") << QStringLiteral("a\x01\x08" "b\x1f" "c") << QStringLiteral("abc");
        QTest::newRow("NUL dropped") << QString(QStringLiteral("a%1b")).arg(QChar(0)) << QStringLiteral("ab");
        QTest::newRow("FFFE and FFFF dropped") << QStringLiteral("a\ufffe\uffffb") << QStringLiteral("ab");
        // A surrogate half with no partner is dropped, while a complete pair is kept.
        QTest::newRow("lone high surrogate dropped") << QString(QStringLiteral("a%1b")).arg(QChar(0xd800))
                                                     << QStringLiteral("ab");
        QTest::newRow("lone low surrogate dropped") << QString(QStringLiteral("a%1b")).arg(QChar(0xdc00))
                                                    << QStringLiteral("ab");
        QTest::newRow("surrogate pair kept") << QStringLiteral("a\U0001F3B5b") << QStringLiteral("a\U0001F3B5b");
        QTest::newRow("empty") << QString() << QString();
    }

    void escape()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(XmlWriter::escape(text), expected);
    }

    void longTextIsWrittenWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        const QString pair = QStringLiteral("\U0001F3B5");
        // With before = 16382 the pair fills indexes 16382 and 16383. With 16383 it straddles
        // 16383 and 16384, and with 16384 it starts at 16384. In every case the output must equal
        // the input, so a pair near a 16 * 1024 character boundary is never split or lost.
        for (int before : {16 * 1024 - 2, 16 * 1024 - 1, 16 * 1024}) {
            const QString text = QString(before, QLatin1Char('a')) + pair + QStringLiteral("b");
            QTest::addRow("pair after %d characters", before) << text << text;
        }
        // 40,000 quotes become 40,000 copies of &#34;, which is 200,000 characters. No reference
        // may be cut short, wherever the text is divided.
        QTest::newRow("references across pieces") << QString(40'000, QLatin1Char('"'))
                                                  << QStringLiteral("&#34;").repeated(40'000);
    }

    // However long, a text or an attribute value is the same as one escaped whole.
    void longTextIsWrittenWhole()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QByteArray bytes;
        QByteArray attributeBytes;
        {
            XmlWriter writer;
            writer.setByteArray(&bytes);
            QVERIFY(writer.writeTextElement(QStringLiteral("t"), text));
            QVERIFY(writer.flush());
            XmlWriter attributeWriter;
            attributeWriter.setByteArray(&attributeBytes);
            QVERIFY(attributeWriter.writeStartElementWith(QStringLiteral("t"), {{QStringLiteral("v"), text}}));
            QVERIFY(attributeWriter.flush());
        }
        QCOMPARE(utf8(bytes), QStringLiteral("<t>") + written + QStringLiteral("</t>\n"));
        QCOMPARE(utf8(attributeBytes), QStringLiteral("<t v=\"") + written + QStringLiteral("\">\n"));
    }

    void layoutIndentsOneTabPerLevel()
    {
        QByteArray bytes;
        {
            XmlWriter writer;
            writer.setByteArray(&bytes);
            QVERIFY(writer.writeStartElement(QStringLiteral("VMD")));
            QVERIFY(writer.writeStartElementNamed(QStringLiteral("Control"), QStringLiteral("a<b & \"c\">")));
            QVERIFY(writer.writeTextElement(QStringLiteral("title"), QStringLiteral("Lobby")));
            QVERIFY(writer.writeIntElement(QStringLiteral("x"), -12));
            QVERIFY(writer.writeEndElement(QStringLiteral("Control")));
            QVERIFY(writer.writeTextElement(QStringLiteral("empty"), QString()));
            QVERIFY(writer.writeEndElement(QStringLiteral("VMD")));
            QVERIFY(writer.flush());
        }
        // Each start and end tag sits on its own line, indented one tab per open element. A text
        // element sits on one line, and an empty text still gets both tags.
        QCOMPARE(utf8(bytes), QStringLiteral("<VMD>\n"
                                             "\t<Control name=\"a&#60;b &#38; &#34;c&#34;&#62;\">\n"
                                             "\t\t<title>Lobby</title>\n"
                                             "\t\t<x>-12</x>\n"
                                             "\t</Control>\n"
                                             "\t<empty></empty>\n"
                                             "</VMD>\n"));
    }

    void typedAndIndexedStartElements_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text and index") << QStringLiteral("Chassis") << 7
                                        << QStringLiteral("<Connection name=\"Chassis|||7\">\n");
        QTest::newRow("index zero") << QStringLiteral("Chassis") << 0
                                    << QStringLiteral("<Connection name=\"fall&#38;back\">\n");
        QTest::newRow("negative index") << QStringLiteral("Chassis") << -3
                                        << QStringLiteral("<Connection name=\"fall&#38;back\">\n");
        QTest::newRow("empty text") << QString() << 4 << QStringLiteral("<Connection name=\"fall&#38;back\">\n");
        QTest::newRow("escaped text") << QStringLiteral("A&B") << 1
                                      << QStringLiteral("<Connection name=\"A&#38;B|||1\">\n");
    }

    void typedAndIndexedStartElements()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(QString, expected);
        QByteArray bytes;
        {
            XmlWriter writer;
            writer.setByteArray(&bytes);
            QVERIFY(writer.writeStartElementIndexed(QStringLiteral("Connection"), text,
                                                    QStringLiteral("fall&back"), index));
            writer.flush();
        }
        QCOMPARE(utf8(bytes), expected);
    }

    void typedStartElement()
    {
        QByteArray bytes;
        {
            XmlWriter writer;
            writer.setByteArray(&bytes);
            QVERIFY(writer.writeStartElementTyped(QStringLiteral("Control"), QStringLiteral("Gain"),
                                                  QStringLiteral("slider")));
            writer.flush();
        }
        QCOMPARE(utf8(bytes), QStringLiteral("<Control name=\"Gain\" type=\"slider\">\n"));
    }

    void emptyNamesWriteNothing()
    {
        QByteArray bytes;
        {
            XmlWriter writer;
            writer.setByteArray(&bytes);
            QVERIFY(!writer.writeStartElement(QString()));
            QVERIFY(!writer.writeStartElementNamed(QString(), QStringLiteral("n")));
            // The failed calls above wrote nothing and opened no level, so <a> starts unindented.
            QVERIFY(writer.writeStartElement(QStringLiteral("a")));
            QVERIFY(!writer.writeEndElement(QString()));
            QVERIFY(writer.writeTextElement(QStringLiteral("b"), QStringLiteral("1")));
            writer.flush();
        }
        // The failed end left a open, so b is still indented one tab.
        QCOMPARE(utf8(bytes), QStringLiteral("<a>\n\t<b>1</b>\n"));
    }

    void withoutTargetEveryWriteFails()
    {
        XmlWriter writer;
        // With neither a byte array nor a device set, every write and flush() returns false.
        QVERIFY(!writer.writeDeclaration());
        QVERIFY(!writer.writeStartElement(QStringLiteral("a")));
        QVERIFY(!writer.writeTextElement(QStringLiteral("a"), QStringLiteral("b")));
        QVERIFY(!writer.writeFloatElement(QStringLiteral("a"), 1.0f));
        QVERIFY(!writer.flush());
    }

    void floats_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("six significant digits") << 1.7777778f << QStringLiteral("1.77778");
        QTest::newRow("whole number") << 6.0f << QStringLiteral("6");
        QTest::newRow("half") << 0.5f << QStringLiteral("0.5");
        QTest::newRow("negative") << -2.25f << QStringLiteral("-2.25");
        // Floats get six significant digits. Whole numbers drop the fraction, and very large or
        // very small values switch to exponent form, so 123456789 gives 1.23457e+08.
        QTest::newRow("large uses scientific") << 123456789.0f << QStringLiteral("1.23457e+08");
        QTest::newRow("small uses scientific") << 0.0000001f << QStringLiteral("1e-07");
    }

    void floats()
    {
        QFETCH(float, value);
        QFETCH(QString, expected);
        QByteArray bytes;
        {
            XmlWriter writer;
            writer.setByteArray(&bytes);
            writer.writeFloatElement(QStringLiteral("f"), value);
            writer.writeUIntElement(QStringLiteral("u"), 4294967295u);
            writer.flush();
        }
        // The largest 32-bit unsigned value is written in full, without turning negative.
        QCOMPARE(utf8(bytes), QStringLiteral("<f>%1</f>\n<u>4294967295</u>\n").arg(expected));
    }

    void encodings_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("name");
        const QByteArray declaration8("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\xc3\xa9</a>\n");
        QByteArray declaration16("\xfe\xff", 2);
        // The UTF-16 case expects the mark, then every code unit high byte first, the declaration
        // included.
        for (QChar c : QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<a>\u00e9</a>\n")) {
            declaration16.append(char(c.unicode() >> 8));
            declaration16.append(char(c.unicode() & 0xff));
        }
        QTest::newRow("UTF-8, no mark") << int(XmlEncodingUtf8) << declaration8 << QStringLiteral("UTF-8");
        QTest::newRow("UTF-16 big-endian with mark") << int(XmlEncodingUtf16BE) << declaration16
                                                     << QStringLiteral("UTF-16");
    }

    void encodings()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, expected);
        QFETCH(QString, name);
        QByteArray bytes;
        {
            XmlWriter writer;
            writer.setByteArray(&bytes);
            writer.setEncoding(mode);
            QCOMPARE(writer.encodingName(), name);
            QVERIFY(writer.writeDeclaration());
            writer.writeTextElement(QStringLiteral("a"), QStringLiteral("\u00e9"));
            writer.flush();
        }
        QCOMPARE(bytes, expected);
    }

    void otherModesAreStoredAsSystem()
    {
        XmlWriter writer;
        writer.setEncoding(7);
        // A mode other than the two above is stored as XmlEncodingSystem, and that mode reports
        // its name as UTF-8.
        QCOMPARE(writer.encoding(), int(XmlEncodingSystem));
        QCOMPARE(writer.encodingName(), QStringLiteral("UTF-8"));
    }

    // Everything written to a file survives a close right after flush(), and reads back.
    void roundTripThroughTheReader()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.cpf"));
        const QString nasty = QStringLiteral("  two  spaces & <tags> \"quoted\" \u00e9\u20ac\U0001F3B5 ");
        // The adjacent literals keep the hex escapes from swallowing the following letters. The
        // expected read-back has the control characters removed.
        const QString withControls = QStringLiteral("bell\x07" "and\x1b" "escape");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            XmlWriter writer;
            writer.setDevice(&file);
            writer.setEncoding(XmlEncodingUtf16BE);
            writer.writeDeclaration();
            writer.writeStartElement(QStringLiteral("VMD"));
            writer.writeStartElementNamed(QStringLiteral("Control"), nasty);
            writer.writeTextElement(QStringLiteral("text"), nasty);
            writer.writeTextElement(QStringLiteral("text"), withControls);
            writer.writeEndElement(QStringLiteral("Control"));
            writer.writeEndElement(QStringLiteral("VMD"));
            QVERIFY(writer.flush());
            file.close();
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The mark must be followed straight away by the high zero byte and the < of the
        // declaration, so nothing is written before the declaration.
        QVERIFY(file.readAll().startsWith(QByteArray("\xfe\xff\x00<", 4)));
        TextCollector reader;
        QVERIFY(XmlHandler::parseFile(path, &reader));
        // Leading, trailing and doubled spaces, markup characters and the surrogate pair come back
        // unchanged, both as an attribute value and as element text.
        QCOMPARE(reader.values, (QStringList{nasty, nasty, QStringLiteral("bellandescape")}));
    }

    // A save registers its files through the writer, packs them, then drops the loose project file.
    void archiveHooksPackTheSave()
    {
        QTemporaryDir dir;
        const QString project = dir.filePath(QStringLiteral("Lobby.cpf"));
        const QString design = dir.filePath(QStringLiteral("Lobby.vmp"));
        QFile designFile(design);
        QVERIFY(designFile.open(QIODevice::WriteOnly));
        designFile.write("<VMD version=\"4.2\"/>");
        designFile.close();
        {
            QFile file(project);
            QVERIFY(file.open(QIODevice::WriteOnly));
            XmlWriter writer;
            writer.setDevice(&file);
            writer.addArchiveFile(project);
            // In both calls the path comes back as given. The second call also registers the
            // design file, so it ends up in the archive.
            QCOMPARE(writer.archiveFilePath(project, QString()), project);
            QCOMPARE(writer.archiveFilePath(design, QStringLiteral("project")), design);
            writer.writeStartElement(QStringLiteral("VMD"));
            writer.writeEndElement(QStringLiteral("VMD"));
            QVERIFY(writer.flush());
            file.close();
            // finalizeArchive() runs after the file is closed. It writes Lobby.cpz beside the
            // project and then removes the loose project file.
            QVERIFY(writer.finalizeArchive());
        }
        QVERIFY(!QFile::exists(project));
        QVERIFY(UArchive::isArchiveFile(dir.filePath(QStringLiteral("Lobby.cpz"))));
        // The writer's end empties the list, so the next save starts clean.
        QVERIFY(UArchive::instance()->findLocalPath(QStringLiteral(".vmp")).isEmpty());
        // Reading the archive back through the shared instance brings back the project file and
        // the design file it refers to.
        QVERIFY(UArchive::instance()->read(dir.filePath(QStringLiteral("Lobby.cpz"))));
        QVERIFY(!UArchive::instance()->findLocalPath(QStringLiteral(".cpf")).isEmpty());
        QVERIFY(!UArchive::instance()->findLocalPath(QStringLiteral(".vmp")).isEmpty());
    }

    void failedArchiveKeepsTheProjectFile()
    {
        QTemporaryDir dir;
        const QString project = dir.filePath(QStringLiteral("Lobby.cpf"));
        {
            QFile file(project);
            QVERIFY(file.open(QIODevice::WriteOnly));
            XmlWriter writer;
            writer.setDevice(&file);
            writer.addArchiveFile(project);
            writer.archiveFilePath(project, QString());
            // The registered design file does not exist, so packing has to fail.
            writer.archiveFilePath(dir.filePath(QStringLiteral("missing.vmp")), QStringLiteral("project"));
            writer.writeStartElement(QStringLiteral("VMD"));
            writer.writeEndElement(QStringLiteral("VMD"));
            writer.flush();
            file.close();
            QVERIFY(!writer.finalizeArchive());
        }
        // A failed pack leaves the project file in place and writes no .cpz.
        QVERIFY(QFile::exists(project));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Lobby.cpz"))));
    }

    void flushReportsAClosedDevice()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        XmlWriter writer;
        writer.setDevice(&buffer);
        writer.writeStartElement(QStringLiteral("a"));
        buffer.close();
        // flush() reports false once the device it writes to has been closed after the last write.
        QVERIFY(!writer.flush());
    }
};

VVB_TEST_GUILESS_MAIN(TestXmlWriter)
#include "tst_xmlwriter.moc"
