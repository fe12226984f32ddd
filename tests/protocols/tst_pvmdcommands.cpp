/*
 * Tests how PVMDProtocol turns a bound transform into outgoing command lines for each struct form
 * from 0 to 10, and what it refuses to send. Each test builds a Binding (a node, its attributes, a
 * transform and a linked transform holding "L") and a RecordingInterface that captures each
 * message with its type, reply prefix and timeout instead of sending it. The checks compare those
 * captured bytes, the protocol's latestRequest and the log file in the documents folder. Because
 * every test and every earlier run writes to that one log, tests read it from a remembered offset
 * or search for strings unique to one case.
 */
#include "model/CAttributes.h"
#include "protocols/PVMDProtocol.h"
#include "protocols/RoutingInfo.h"
#include "support/FakeNodes.h"
#include "support/RecordingInterface.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "transforms/TTransform.h"
#include "transforms/TTransformFactory.h"

#include <QStandardPaths>
#include <QTest>

#include <algorithm>

// TcpMessageType is a QTest data column below, which needs it registered as a metatype.
Q_DECLARE_METATYPE(TcpMessageType)

namespace {
using Sent = QList<QByteArray>;

// One bound control: node "Gain 1" (title "Card 26" under "Rack", so its card
// is 0x1A), index1 3, index2 2, channel label "Mic A".
struct Binding
{
    // Untitled parent until the constructor names it; the node hangs under it.
    FakeNode rack;
    // "Gain 1" is the name that appears quoted in the SA, GA and MA commands.
    FakeNode node{QStringLiteral("Blocks"), QStringLiteral("Gain 1")};
    // Bound only for passThrough (form 9); its m_sQuery is the text a get sends, and the expected
    // reply prefix is that text without the CR.
    FakeQueryNode room;
    CAttributes attributes;
    std::unique_ptr<TTransform> pTransform;
    // Chained as the primary transform's next; its value "L" stands in for index1 in form 3
    // commands.
    std::unique_ptr<TTransform> pLinked;

    // kind picks the transform class, type becomes the struct attribute that selects the command
    // form, and value is the text that set commands carry. The attributes are filled before the
    // transform is created and configured.
    Binding(const QString &kind, int type, const QString &value)
    {
        rack.setTitle(QStringLiteral("Rack"));
        node.setTitle(QStringLiteral("Card 26"));
        node.setParent(&rack);
        room.m_sQuery = QStringLiteral("GRC 2\r");
        set(QStringLiteral("struct"), QString::number(type));
        set(QStringLiteral("index1"), QStringLiteral("3"));
        set(QStringLiteral("index2"), QStringLiteral("2"));
        set(QStringLiteral("channelLabel"), QStringLiteral("Mic A"));
        pTransform.reset(TTransformFactory().createTransform(kind));
        pTransform->setAttributes(&attributes);
        // Only passThrough binds to the query node; every other kind binds to the titled node so
        // its name and card reach the commands.
        pTransform->setNode(kind == QLatin1String("passThrough") ? static_cast<HNode *>(&room) : &node);
        pTransform->configure();
        pTransform->setValueText(value);
        pLinked.reset(TTransformFactory().createTransform(QStringLiteral("text")));
        pLinked->setValueText(QStringLiteral("L"));
        pTransform->setNext(pLinked.get());
    }
    // Every setting goes into the "list" group of the attributes.
    void set(const QString &name, const QString &value)
    {
        attributes.setAttribute(QStringLiteral("list"), name, value);
    }
};

// The protocol log shared by every test here and by earlier runs.
QString logPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
           + QStringLiteral("/vmrlog.txt");
}
} // namespace

class TestPVMDCommands : public QObject
{
    Q_OBJECT

private slots:
    void setForms_data();
    void setForms();
    void getForms_data();
    void getForms();
    void setsAreNotAcknowledgedWhenSubscribed();
    void indexOverridesReachTheCommands();
    void nothingGoesOutOffline();
    void formsOutsideTheTableSendNothing();
    void missingBindingSendsNothing();
    void textIsWindows1252();
    void nameTheProcessorCannotReadIsRefused_data();
    void nameTheProcessorCannotReadIsRefused();
    void groupFormsAreNotLogged();
    void refusedCommandsAreNotLoggedAsSent_data();
    void refusedCommandsAreNotLoggedAsSent();
    void meterStatusUsesTheStructAsRoutingId();
};

// ---------------------------------------------------------------- the eleven forms

void TestPVMDCommands::setForms_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<Sent>("sent");
    QTest::addColumn<TcpMessageType>("messageType");
    // Forms 0 to 3, 7 and 8 differ only in text and expect an acknowledgement; status and group
    // forms want no reply, and the room and meter forms are special.
    const auto ack = TcpMessageType::AckExpected;
    const auto none = TcpMessageType::NoReply;
    QTest::newRow("0") << "text" << 0 << "-10.5" << Sent{"SA \"Gain 1\">3=-10.5\r"} << ack;
    QTest::newRow("1") << "text" << 1 << "-10.5" << Sent{"SA \"Gain 1\">3=-10.5\r"} << ack;
    // Form 2 adds index2 after index1; forms 0 and 1 carry index1 alone.
    QTest::newRow("2") << "text" << 2 << "-10.5" << Sent{"SA \"Gain 1\">3>2=-10.5\r"} << ack;
    // Form 3 puts the linked transform's value L where index1 would be, with index2 after it.
    QTest::newRow("3 linked") << "text" << 3 << "1" << Sent{"SA \"Gain 1\">L>2=1\r"} << ack;
    // Form 4 sends the value 31 as the lowercase hex "1f" with no quoted name.
    QTest::newRow("4 status") << "bin8" << 4 << "31" << Sent{"SS 1f \r"} << none;
    // Group forms send index1 and the value joined by a comma, SG for 5 and SN for 6.
    QTest::newRow("5 group") << "text" << 5 << "7" << Sent{"SG 3,7\r"} << none;
    QTest::newRow("6 group") << "text" << 6 << "7" << Sent{"SN 3,7\r"} << none;
    // Form 7 quotes the channel label instead of the node name, uses index2, and has no blank
    // after SA.
    QTest::newRow("7 label") << "text" << 7 << "O" << Sent{"SA\"Mic A\">2=O\r"} << ack;
    QTest::newRow("8 dial") << "text" << 8 << "\"0123\"" << Sent{"MA \"Gain 1\">3=\"0123\"\r"} << ack;
    // Form 8 uses MA; an empty value drops the "=" part entirely.
    QTest::newRow("8 end") << "text" << 8 << "" << Sent{"MA \"Gain 1\">3\r"} << ack;
    // Form 9 sends the value itself, split at ";" into one message per command; the next row shows
    // an empty tail after the last separator is dropped.
    QTest::newRow("9 two room commands")
        << "passThrough" << 9 << "SRC 2,1\r;SRC 2,3\r" << Sent{"SRC 2,1\r", "SRC 2,3\r"} << ack;
    QTest::newRow("9 trailing separator")
        << "passThrough" << 9 << "SRC 2,1\r;" << Sent{"SRC 2,1\r"} << ack;
    // Form 10 ignores the value and asks for the levels of card 0x1A, so it expects a reply.
    QTest::newRow("10 meter") << "text" << 10 << "5" << Sent{"GL 1A\r"} << TcpMessageType::ReplyExpected;
}

void TestPVMDCommands::setForms()
{
    QFETCH(QString, kind);
    QFETCH(int, type);
    QFETCH(QString, value);
    QFETCH(Sent, sent);
    QFETCH(TcpMessageType, messageType);
    Binding binding(kind, type, value);
    RecordingInterface transport;
    PVMDProtocol protocol;
    protocol.setInterface(&transport);
    QVERIFY(protocol.sendValue(binding.pTransform.get()));
    QCOMPARE(transport.sentData(), sent);
    // Every captured message has the row's reply type and a 200 ms timeout; only the meter form
    // registers a reply prefix, so the others must carry none.
    for (const RecordingInterface::Message &message : transport.messages()) {
        QCOMPARE(message.type, messageType);
        QCOMPARE(message.timeoutMs, 200);
        if (type != 10)
            QVERIFY(message.prefix.isEmpty());
    }
}

void TestPVMDCommands::getForms_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QByteArray>("prefix");
    // A get's prefix is its command with the CR replaced by "=", so the reply "...=value" can be
    // matched to it. Unlike the sets, these gets have no blank after GA, except form 3.
    QTest::newRow("0") << "text" << 0 << QByteArray("GA\"Gain 1\">3\r") << QByteArray("GA\"Gain 1\">3=");
    QTest::newRow("1") << "text" << 1 << QByteArray("GA\"Gain 1\">3\r") << QByteArray("GA\"Gain 1\">3=");
    QTest::newRow("2") << "text" << 2 << QByteArray("GA\"Gain 1\">3>2\r") << QByteArray("GA\"Gain 1\">3>2=");
    QTest::newRow("3") << "text" << 3 << QByteArray("GA \"Gain 1\">L>2\r") << QByteArray("GA \"Gain 1\">L>2=");
    // Form 4 asks with "GS " but waits for a reply starting "S ", not for its own command.
    QTest::newRow("4") << "bin8" << 4 << QByteArray("GS \r") << QByteArray("S ");
    // Group gets drop the value; the prefix is the command without its CR, so a reply "GG 3,value"
    // still matches.
    QTest::newRow("5") << "text" << 5 << QByteArray("GG 3\r") << QByteArray("GG 3");
    QTest::newRow("6") << "text" << 6 << QByteArray("GN 3\r") << QByteArray("GN 3");
    QTest::newRow("7") << "text" << 7 << QByteArray("GA\"Mic A\">2\r") << QByteArray("GA\"Mic A\">2=");
    // Form 8 reads with index 0 in the first place and index2 in the second, not index1.
    QTest::newRow("8") << "text" << 8 << QByteArray("GA\"Gain 1\">0>2\r") << QByteArray("GA\"Gain 1\">0>2=");
    // The room reply is "GRC 2,[...]": the prefix is the query without its CR.
    QTest::newRow("9") << "passThrough" << 9 << QByteArray("GRC 2\r") << QByteArray("GRC 2");
    QTest::newRow("10") << "text" << 10 << QByteArray("GL 1A\r") << QByteArray("GL 1A");
}

void TestPVMDCommands::getForms()
{
    QFETCH(QString, kind);
    QFETCH(int, type);
    QFETCH(QByteArray, sent);
    QFETCH(QByteArray, prefix);
    Binding binding(kind, type, QStringLiteral("1"));
    RecordingInterface transport;
    PVMDProtocol protocol;
    protocol.setInterface(&transport);
    QVERIFY(protocol.requestValue(binding.pTransform.get()));
    // requestValue records the transform as the latest request before any reply comes.
    QCOMPARE(protocol.latestRequest(), binding.pTransform.get());
    QCOMPARE(transport.messages().size(), 1);
    const RecordingInterface::Message message = transport.messages().first();
    QCOMPARE(message.data, sent);
    QCOMPARE(message.type, TcpMessageType::ReplyExpected);
    QCOMPARE(message.prefix, prefix);
    QCOMPARE(message.timeoutMs, 200);
    // Polled again while it is the only one waiting for it.
    protocol.requestValue(binding.pTransform.get());
    QCOMPARE(transport.messages().size(), 2);
}

void TestPVMDCommands::setsAreNotAcknowledgedWhenSubscribed()
{
    Binding binding(QStringLiteral("text"), 1, QStringLiteral("-10.5"));
    RecordingInterface transport;
    // In subscription mode a set is sent as NoReply instead of AckExpected.
    transport.setSubscriptionMode(true);
    PVMDProtocol protocol;
    protocol.setInterface(&transport);
    QVERIFY(protocol.sendValue(binding.pTransform.get()));
    QCOMPARE(transport.messages().first().type, TcpMessageType::NoReply);
}

void TestPVMDCommands::indexOverridesReachTheCommands()
{
    Binding binding(QStringLiteral("text"), 2, QStringLiteral("v"));
    // The overrides split by direction: gets use 5 and 6, sets use the third and fourth indexes 7
    // and 8, so neither command keeps 3>2.
    binding.pTransform->setIndexes(5, 6, 0);
    binding.pTransform->setThirdIndex(7);
    binding.pTransform->setFourthIndex(8);
    RecordingInterface transport;
    PVMDProtocol protocol;
    protocol.setInterface(&transport);
    protocol.sendValue(binding.pTransform.get());
    protocol.requestValue(binding.pTransform.get());
    QCOMPARE(transport.sentData(), (Sent{"SA \"Gain 1\">7>8=v\r", "GA\"Gain 1\">5>6\r"}));
}

void TestPVMDCommands::nothingGoesOutOffline()
{
    Binding binding(QStringLiteral("text"), 1, QStringLiteral("1"));
    RecordingInterface transport;
    // Disconnected: sets and gets return false, meter status sends nothing, and a refused get is
    // not recorded as the latest request.
    transport.setConnected(false);
    PVMDProtocol protocol;
    protocol.setInterface(&transport);
    QVERIFY(!protocol.sendValue(binding.pTransform.get()));
    QVERIFY(!protocol.requestValue(binding.pTransform.get()));
    protocol.requestMeterStatus(binding.pTransform.get());
    QVERIFY(transport.messages().isEmpty());
    // Here the request is not even recorded, unlike a get refused for missing attributes below, so
    // the online check comes first.
    QVERIFY(!protocol.latestRequest());
    // A protocol with no interface refuses too, even with a null transform.
    PVMDProtocol unbound;
    QVERIFY(!unbound.sendValue(binding.pTransform.get()));
    QVERIFY(!unbound.requestValue(nullptr));
}

void TestPVMDCommands::formsOutsideTheTableSendNothing()
{
    // Struct 11 is past the last form, 10, so both directions refuse and nothing is captured.
    Binding binding(QStringLiteral("text"), 11, QStringLiteral("1"));
    RecordingInterface transport;
    PVMDProtocol protocol;
    protocol.setInterface(&transport);
    QVERIFY(!protocol.sendValue(binding.pTransform.get()));
    QVERIFY(!protocol.requestValue(binding.pTransform.get()));
    QVERIFY(transport.messages().isEmpty());
}

void TestPVMDCommands::missingBindingSendsNothing()
{
    RecordingInterface transport;
    PVMDProtocol protocol;
    protocol.setInterface(&transport);
    // No attributes.
    Binding bare(QStringLiteral("text"), 1, QStringLiteral("1"));
    // Without attributes there is no struct or index to build a command from.
    bare.pTransform->setAttributes(nullptr);
    QVERIFY(!protocol.sendValue(bare.pTransform.get()));
    QVERIFY(!protocol.requestValue(bare.pTransform.get()));
    // The get is refused, yet the transform is still recorded as the latest request.
    QCOMPARE(protocol.latestRequest(), bare.pTransform.get());
    protocol.requestMeterStatus(bare.pTransform.get());
    // Meter status with no attributes or a null transform must just return.
    protocol.requestMeterStatus(nullptr);
    // No node.
    Binding nodeless(QStringLiteral("text"), 1, QStringLiteral("1"));
    nodeless.pTransform->setNode(nullptr);
    QVERIFY(!protocol.sendValue(nodeless.pTransform.get()));
    QVERIFY(!protocol.requestValue(nodeless.pTransform.get()));
    // A room control without a query sends nothing.
    Binding room(QStringLiteral("passThrough"), 9, QString());
    // With the query cleared, form 9 has nothing to send for a get; the set's value is a null
    // QString, so it sends nothing either.
    room.room.m_sQuery.clear();
    QVERIFY(!protocol.requestValue(room.pTransform.get()));
    QVERIFY(!protocol.sendValue(room.pTransform.get()));
    QVERIFY(transport.messages().isEmpty());
}

void TestPVMDCommands::textIsWindows1252()
{
    Binding binding(QStringLiteral("text"), 1, QStringLiteral("\u00e9"));
    // The euro sign in the name and e acute in the value must each become one Windows-1252 byte,
    // 0x80 and 0xE9, in the commands and in the reply prefix alike.
    binding.node.setLabel(QStringLiteral("Gain \u20ac"));
    RecordingInterface transport;
    PVMDProtocol protocol;
    protocol.setInterface(&transport);
    protocol.sendValue(binding.pTransform.get());
    protocol.requestValue(binding.pTransform.get());
    QCOMPARE(transport.sentData(), (Sent{"SA \"Gain \x80\">3=\xe9\r", "GA\"Gain \x80\">3\r"}));
    QCOMPARE(transport.messages().at(1).prefix, QByteArray("GA\"Gain \x80\">3="));
}

void TestPVMDCommands::nameTheProcessorCannotReadIsRefused_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("fault");    // as the user and the log are told
    QTest::addColumn<QString>("logged");   // the refused request as the log shows it
    // Omega and the emoji both fall under this reason, the emoji because it lies outside the Basic
    // Multilingual Plane.
    const QString notInCodePage = QStringLiteral("\"%1\", which Windows-1252 does not have");
    QTest::newRow("not in Windows-1252") << "Gain \u03a9" << notInCodePage.arg(QStringLiteral("\u03a9"))
                                         << "GA\"Gain \u03a9\">3";
    QTest::newRow("outside the basic plane") << "Gain \U0001F3B5" << notInCodePage.arg(QStringLiteral("\U0001F3B5"))
                                             << "GA\"Gain \U0001F3B5\">3";
    // A CR would end the command early and send the rest as a command of its own.
    QTest::newRow("carriage return") << "Gain\rSS 0 " << "the control character \\x0d" << "GA\"Gain\\x0dSS 0 \">3";
    // Control characters are written in the log as \xNN escapes, so the refused command stays on
    // one log line.
    QTest::newRow("tab") << "Gain\t1" << "the control character \\x09" << "GA\"Gain\\x091\">3";
    // U+0081 encodes to byte 0x81, as the codec round-trips every byte, so this row shows refusal
    // for being a control character, not for lacking a byte.
    QTest::newRow("C1 control with a byte of its own")
        << "Gain\u00811" << "the control character \\x81" << "GA\"Gain\\x811\">3";
}

// Nothing of such a command goes out; the log tells it in an information line
// of its own, never with a control byte.
void TestPVMDCommands::nameTheProcessorCannotReadIsRefused()
{
    QFETCH(QString, label);
    QFETCH(QString, fault);
    QFETCH(QString, logged);
    Binding binding(QStringLiteral("text"), 1, QStringLiteral("1"));
    binding.node.setLabel(label);
    RecordingInterface transport;
    PVMDProtocol protocol;
    protocol.setInterface(&transport);
    // The reason is "the name holds " followed by the row's fault text.
    QCOMPARE(protocol.unsendableReason(binding.pTransform.get()), QStringLiteral("the name holds ") + fault);
    // Remember the log size first so only lines this test writes are read back.
    const qsizetype before = TestSupport::readAll(logPath()).size();
    protocol.sendValue(binding.pTransform.get());
    protocol.requestValue(binding.pTransform.get());
    QVERIFY(transport.messages().isEmpty());
    // The set and the get each add one line; trimmed drops the last newline so the split gives
    // exactly two.
    const QList<QByteArray> lines = TestSupport::readAll(logPath()).mid(before).trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    for (const QByteArray &line : lines) {
        QVERIFY2(line.startsWith("INFO | "), line.constData());
        // No byte below 0x20 nor DEL may reach the log; on failure the line is printed
        // percent-encoded so such bytes show.
        QVERIFY2(std::none_of(line.cbegin(), line.cend(), [](char c) { return uchar(c) < 0x20 || c == 0x7f; }),
                 line.toPercentEncoding(" |\"=>:").constData());
    }
    // The get ran last, so the last line ends with the refused get command as logged.
    QVERIFY2(lines.last().endsWith(("Not sent, it holds " + fault + ": " + logged).toUtf8()),
             lines.last().constData());
}

void TestPVMDCommands::groupFormsAreNotLogged()
{
    RecordingInterface transport;
    PVMDProtocol protocol;
    protocol.setInterface(&transport);
    // Each of forms 1, 5 and 6 sets and gets once, six messages in all, and each gets its own
    // label so the log entries can be told apart.
    for (int type : {1, 5, 6}) {
        Binding binding(QStringLiteral("text"), type, QStringLiteral("77"));
        binding.node.setLabel(QStringLiteral("Logged %1").arg(type));
        protocol.sendValue(binding.pTransform.get());
        protocol.requestValue(binding.pTransform.get());
    }
    QCOMPARE(transport.messages().size(), 6);
    const QString log = QString::fromUtf8(TestSupport::readAll(logPath()));
    // Form 1 traffic is logged under sendStruct1, while the group forms 5 and 6 are sent but leave
    // no sendStruct5, sendStruct6 or SG line.
    QVERIFY(log.contains(QStringLiteral("sendStruct1:")));
    QVERIFY(log.contains(QStringLiteral("SA \"Logged 1\">3=77")));
    QVERIFY(!log.contains(QStringLiteral("sendStruct5")));
    QVERIFY(!log.contains(QStringLiteral("sendStruct6")));
    QVERIFY(!log.contains(QStringLiteral("SG 3,77")));
}

void TestPVMDCommands::refusedCommandsAreNotLoggedAsSent_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("request");
    QTest::addColumn<QString>("logged"); // what the log shows as sent, or empty
    QTest::newRow("set") << "text" << 1 << "1" << false << QString();
    QTest::newRow("get") << "text" << 1 << "1" << true << QString();
    // The room value holds two commands: the first has omega and is refused, the second still goes
    // out and is the only one logged as sent.
    QTest::newRow("room commands, one refused")
        << "passThrough" << 9 << "SRC 7,\u03a9\r;SRC 7,5\r" << false << "SRC 7,5";
}

// The log tells what went to the processor: a refused command never did.
void TestPVMDCommands::refusedCommandsAreNotLoggedAsSent()
{
    QFETCH(QString, kind);
    QFETCH(int, type);
    QFETCH(QString, value);
    QFETCH(bool, request);
    QFETCH(QString, logged);
    Binding binding(kind, type, value);
    // Omega in the label makes the text forms unsendable; passThrough binds the query node, so
    // there omega comes only from the room value. The data tag keeps each row's label apart in the
    // shared log.
    binding.node.setLabel(QStringLiteral("Refused \u03a9 %1").arg(QTest::currentDataTag()));
    RecordingInterface transport;
    PVMDProtocol protocol;
    protocol.setInterface(&transport);
    if (request)
        protocol.requestValue(binding.pTransform.get());
    else
        protocol.sendValue(binding.pTransform.get());

    const QString log = QString::fromUtf8(TestSupport::readAll(logPath()));
    QVERIFY(log.contains(QStringLiteral("Not sent, it holds \"\u03a9\"")));
    // No sendStruct line may hold omega, so refused text never appears as sent.
    for (const QString &line : log.split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("sendStruct")))
            QVERIFY2(!line.contains(QChar(0x03a9)), qPrintable(line));
    }
    // Both sides are false when nothing went out; when one command did, its sendStruct line and
    // its text must both be in the log.
    QCOMPARE(log.contains(QStringLiteral("sendStruct%1:").arg(type)) && !logged.isEmpty()
                 && log.contains(logged),
             !logged.isEmpty());
    // Only the accepted room command is captured.
    QCOMPARE(transport.messages().size(), logged.isEmpty() ? 0 : 1);
}

void TestPVMDCommands::meterStatusUsesTheStructAsRoutingId()
{
    Binding binding(QStringLiteral("text"), 10, QStringLiteral("1"));
    RecordingInterface transport;
    PVMDProtocol protocol;
    protocol.setInterface(&transport);
    // Besides sending the meter query, this registers the transform as a subscriber for its reply.
    protocol.requestMeterStatus(binding.pTransform.get());
    QCOMPARE(transport.sentData(), Sent{"GL 1A\r"});
    const QList<RoutingInfo *> records =
        protocol.subscriptionManager()->subscribersForReply(QStringLiteral("GL 1a [1,2]"));
    QCOMPARE(records.size(), 1);
    // The record's id is the struct value, 10, which in dispatchReply selects the meter parser.
    QCOMPARE(records.first()->id(), 10);
}

VVB_TEST_GUILESS_MAIN(TestPVMDCommands)
#include "tst_pvmdcommands.moc"
