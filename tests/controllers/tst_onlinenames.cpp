/*
 * Tests how the editor handles block names and reply bytes that the processors' protocol cannot
 * carry, from a design file through to the wire and the log. The first test writes a label into
 * the design fixture, opens it and drops two Level controls. It then goes online and checks three
 * things: a single Go Online box names the fault, the other control keeps polling while nothing
 * naming the bad block is sent, and new log lines stay free of control bytes. The second test
 * makes the fake rack reply with control bytes and checks that the log escapes them. Both read
 * only the log bytes written after a recorded starting size.
 */
#include "commands/BCommandProcessor.h"
#include "controllers/ActionId.h"
#include "controllers/ControllerId.h"
#include "controllers/KMainController.h"
#include "controllers/KQmlController.h"
#include "controllers/KTreeController.h"
#include "dialogs/DChooser.h"
#include "dialogs/DMessageBox.h"
#include "hardware/HRoot.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/DesignEditor.h"
#include "support/DesignFixture.h"
#include "support/EditorFixture.h"
#include "support/FakeProcessorServer.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "support/TextAnswer.h"
#include "views/MainWindow.h"
#include "views/VModel.h"
#include "widgets/MQmlInterface.h"
#include "widgets/WWidget.h"
#include "widgets/WidgetPropertyId.h"

#include <QAction>
#include <QCheckBox>
#include <QMimeData>
#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

// Names and bytes the processors' protocol cannot carry, from a design
// imported through the menu to the wire and the log.
class TestOnlineNames : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void namesTheProtocolCannotCarryAreToldOnce_data();
    void namesTheProtocolCannotCarryAreToldOnce();
    void controlBytesFromTheProcessorAreEscapedInTheLog();
};

// Runs after each test function; clearing the responders keeps one test's answers from reaching a
// later test's dialogs.
void TestOnlineNames::cleanup()
{
    DChooser::setResponder({});
    DMessageBox::setBoxResponder({});
}

void TestOnlineNames::namesTheProtocolCannotCarryAreToldOnce_data()
{
    // Each row holds the label as a character reference in the design file, the decoded label the
    // editor lists, and the text the box must hold; a control character is shown as \xNN, so
    // carriage return, 13, becomes \x0d.
    QTest::addColumn<QByteArray>("written");  // the block's label as the design file has it
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");       // as the box names block and fault
    QTest::newRow("not in Windows-1252") << QByteArray("Lobby &#x3A9; Gain") << QStringLiteral("Lobby \u03a9 Gain")
                                         << QStringLiteral("Level of \"Lobby \u03a9 Gain\" on panel Home: the name holds "
                                                           "\"\u03a9\", which Windows-1252 does not have");
    QTest::newRow("carriage return") << QByteArray("Lobby&#13;GS") << QStringLiteral("Lobby\rGS")
                                     << QStringLiteral("Level of \"Lobby\\x0dGS\" on panel Home: the name holds the control "
                                                        "character \\x0d");
    QTest::newRow("tab") << QByteArray("Lobby&#9;Gain") << QStringLiteral("Lobby\tGain")
                         << QStringLiteral("Level of \"Lobby\\x09Gain\" on panel Home: the name holds the control "
                                            "character \\x09");
}

// A control bound to a block whose name the processors cannot read sends
// nothing: going online says so in one box, the other controls still work,
// and the log keeps its own kinds of line without a control byte.
void TestOnlineNames::namesTheProtocolCannotCarryAreToldOnce()
{
    QFETCH(QByteArray, written);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    DesignEditor editor;
    DesignFixture design;
    const int lobby = design.indexOf("Lobby Gain");
    QVERIFY(lobby >= 0);
    // Swaps the quoted label in the fixture's node text before opening, so the editor imports the
    // name from the file.
    design.nodes[lobby].replace("\"Lobby Gain\"", "\"" + written + "\"");
    QVERIFY(editor.open(design));
    // Dropped by its decoded label, so a successful drop shows the import turned the reference
    // into the character.
    QVERIFY(editor.drop(label, QStringLiteral("Level"), 20, 20));
    QVERIFY(editor.drop(QStringLiteral("Mic Inputs"), QStringLiteral("Level"), 200, 20));
    // The log's size before going online; later checks look only at bytes past it.
    const QByteArray logBefore = TestSupport::readAll(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/vmrlog.txt"));

    QStringList boxes;
    TextAnswer::answerBoxes([&](const QString &title, const QString &text) {
        boxes << title + QLatin1Char('\n') + text;
        // The unsaved-changes question is answered No; every other box gets 0.
        return text.startsWith(QLatin1String("There are unsaved changes")) ? int(QMessageBox::No) : 0;
    });
    editor.goOnline(true);
    // A poll of the good block shows going online has finished its checks, so the box count can be
    // read.
    QTRY_VERIFY_WITH_TIMEOUT(editor.rack.commandCount("GA\"Mic Inputs\">1") > 0, 10000);
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().startsWith(QLatin1String("Go Online\n")), qPrintable(boxes.first()));
    QVERIFY2(boxes.first().contains(shown), qPrintable(boxes.first()));
    // The fault appears once in the box, not once per control.
    QCOMPARE(boxes.first().count(QLatin1String("the name holds")), 1);
    // Polled again and again, still never sent, never told again: a second box would come with
    // a later round of polls.
    const int polled = editor.rack.commandCount("GA\"Mic Inputs\">1");
    // Two more rounds of polls give a repeated report time to appear.
    QTRY_VERIFY_WITH_TIMEOUT(editor.rack.commandCount("GA\"Mic Inputs\">1") >= polled + 2, 10000);
    QCOMPARE(boxes.size(), 1);
    // Percent-encoding keeps any control byte readable in the failure message.
    for (const QByteArray &command : editor.rack.commands())
        QVERIFY2(!command.contains("Lobby"), command.toPercentEncoding(" \"=>").constData());

    const QByteArray log = TestSupport::readAll(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/vmrlog.txt"))
                               .mid(logBefore.size());
    QVERIFY2(log.contains(" | GA\"Mic Inputs\">1\n"), log.constData());
    QVERIFY(!log.contains("Refused"));
    for (const QByteArray &line : log.split('\n')) {
        if (line.isEmpty())
            continue;
        // Each non-empty line must be a send, a reply or an info line.
        QVERIFY2(line.startsWith("sendStruct") || line.startsWith("Received: ") || line.startsWith("INFO | "),
                 line.constData());
        // Bytes below 0x20 and 0x7f count as control bytes; the split has already removed the
        // newlines.
        QVERIFY2(std::none_of(line.cbegin(), line.cend(), [](char c) { return uchar(c) < 0x20 || c == 0x7f; }),
                 line.toPercentEncoding(" |\"=>:").constData());
    }
    editor.goOnline(false);
}

// A reply may hold any byte; the log shows a control byte as \xNN and keeps
// one line per reply.
void TestOnlineNames::controlBytesFromTheProcessorAreEscapedInTheLog()
{
    DesignEditor editor;
    QVERIFY(editor.open());
    // The fake answers the Mic Inputs poll with a value followed by control bytes.
    editor.rack.setAnswer("GA\"Mic Inputs\">1", "GA\"Mic Inputs\">1=-3\x1b[2J\x07\x7f");
    QVERIFY(editor.drop(QStringLiteral("Mic Inputs"), QStringLiteral("Level"), 20, 20));
    const QString logPath =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/vmrlog.txt");
    const qsizetype before = TestSupport::readAll(logPath).size();
    editor.goOnline(true);
    // Seeing the reply's value in the log shows the whole reply has been logged.
    QTRY_VERIFY_WITH_TIMEOUT(TestSupport::readAll(logPath).mid(before).contains("\">1=-3"), 10000);
    editor.goOnline(false);

    const QByteArray log = TestSupport::readAll(logPath).mid(before);
    // Each control byte appears as a backslash, x and two lowercase hex digits, and the reply
    // stays on one line.
    QVERIFY2(log.contains("| GA\"Mic Inputs\">1=-3\\x1b[2J\\x07\\x7f\n"), log.constData());
    // Newlines are allowed here because the whole log is scanned without splitting it.
    QVERIFY(std::none_of(log.cbegin(), log.cend(), [](char c) { return c != '\n' && (uchar(c) < 0x20 || c == 0x7f); }));
}

VVB_TEST_MAIN(TestOnlineNames)
#include "tst_onlinenames.moc"
