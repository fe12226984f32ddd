/*
 * Tests for each concrete transform kind. They cover how a kind turns text, whole numbers, bytes
 * and floats into its value text and back, how replies arrive, and when replyValueReady fires.
 * They also cover how option lists are read from the binding's set attribute. Kinds that need
 * options go through bind(), which stores the list attribute, attaches the attributes and calls
 * configure, so the kind has read its options before any value is set. FakeNode and FakeQueryNode
 * supply the node a kind consults for properties, pending queries and responses.
 */
#include "model/CAttributes.h"
#include "support/FakeNodes.h"
#include "support/TestMain.h"
#include "transforms/TBin8.h"
#include "transforms/TChrL.h"
#include "transforms/TGrpV.h"
#include "transforms/THexL.h"
#include "transforms/TPassThrough.h"
#include "transforms/TStrL.h"
#include "transforms/TStrV.h"
#include "transforms/TText.h"
#include "utility/UTextCodec.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// A binding with one list attribute set.
void bind(TTransform &transform, CAttributes &attributes, const QString &name, const QString &value)
{
    // configure runs after setAttributes so the kind reads its option set from this binding. Every
    // option-list test relies on that order.
    attributes.setAttribute(QStringLiteral("list"), name, value);
    transform.setAttributes(&attributes);
    transform.configure();
}
} // namespace

class TestTTransformKinds : public QObject
{
    Q_OBJECT

private slots:
    void bin8ReadsText_data();
    void bin8ReadsText();
    void bin8Replies();
    void bin8ShowsZeroAsNone();
    void bin8NumberForms();

    void strVNumberForms();
    void strVReadsTexts_data();
    void strVReadsTexts();
    void strVDisplay_data();
    void strVDisplay();

    void grpVByteToStep_data();
    void grpVByteToStep();
    void grpVLevelToStep_data();
    void grpVLevelToStep();
    void grpVTextToStep_data();
    void grpVTextToStep();
    void grpVStepToLevel_data();
    void grpVStepToLevel();
    void grpVReplyToLevel_data();
    void grpVReplyToLevel();

    void chrLOptions_data();
    void chrLOptions();
    void chrLReplies();
    void strLOptions_data();
    void strLOptions();
    void strLRepliesOnlyThroughSetReplyText();
    void hexLBytes_data();
    void hexLBytes();
    void hexLHighByteGoesOutUnchanged();

    void textKeepsTexts();
    void passThroughSpeaksThroughTheNode();
    void passThroughPollWaitsForPendingQuery();
    void passThroughWithoutNode();
};

// ---------------------------------------------------------------- TBin8

void TestTTransformKinds::bin8ReadsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("valueText");
    // Hex needs the lower-case 0x prefix. Text outside the signed 16-bit range −32768..32767, or
    // no number at all, reads as 0.
    QTest::newRow("hex") << "0x1F" << 31 << "31";
    QTest::newRow("decimal") << "31" << 31 << "31";
    QTest::newRow("hex without prefix") << "1F" << 0 << "0";
    QTest::newRow("upper-case prefix") << "0X1F" << 0 << "0";
    QTest::newRow("negative") << "-5" << -5 << "-5";
    QTest::newRow("top of range") << "32767" << 32767 << "32767";
    QTest::newRow("beyond 16 bits") << "32768" << 0 << "0";
    QTest::newRow("below 16 bits") << "-32769" << 0 << "0";
    QTest::newRow("hex beyond") << "0x8000" << 0 << "0";
    QTest::newRow("huge") << "99999999999999999999" << 0 << "0";
    QTest::newRow("word") << "On" << 0 << "0";
}

void TestTTransformKinds::bin8ReadsText()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(QString, valueText);
    TBin8 transform;
    // A value of 7 is set first, so a failed parse that shows 0 proves the value was reset rather
    // than kept.
    transform.setValue(7u);
    transform.setValueText(text);
    unsigned int number = 0;
    // value() both returns the number and writes it into its argument, so both are checked.
    QCOMPARE(int(transform.value(number)), value);
    QCOMPARE(int(number), value);
    QCOMPARE(transform.valueText(), valueText);
}

void TestTTransformKinds::bin8Replies()
{
    TBin8 transform;
    QSignalSpy spy(&transform, &TTransform::replyValueReady);
    // Empty text is ignored on both reply paths, so no signal fires.
    transform.setReplyText(QString());
    transform.deliverReply(QString());
    QCOMPARE(spy.count(), 0);
    // deliverReply reads 0x10 as 16 and emits replyValueReady once.
    transform.deliverReply(QStringLiteral("0x10"));
    QCOMPARE(spy.count(), 1);
    int reply = 0;
    QCOMPARE(transform.replyValue(reply), 16);
    transform.setReplyText(QStringLiteral("-3"));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(transform.replyText(), QStringLiteral("-3"));
    unsigned char byte = 0;
    // Read as an unsigned char, the reply -3 wraps to 256 − 3 = 253.
    QCOMPARE(transform.replyValue(byte), static_cast<unsigned char>(253));
    // An empty text keeps the value side too.
    transform.setValue(static_cast<unsigned char>(4));
    transform.setValueText(QString());
    QCOMPARE(transform.valueText(), QStringLiteral("4"));
    // valueLength is the length of the value text: one character for 4.
    QCOMPARE(transform.valueLength(), 1);
}

void TestTTransformKinds::bin8ShowsZeroAsNone()
{
    FakeNode node;
    TBin8 transform;
    transform.setNode(&node);
    // Zero shows as 0 until the node's zeroIsNone property is true. Then it shows as N, while
    // other values stay numeric.
    transform.setValue(0u);
    QCOMPARE(transform.valueText(), QStringLiteral("0"));
    node.setProperty(QStringLiteral("zeroIsNone"), QStringLiteral("true"));
    QCOMPARE(transform.valueText(), QStringLiteral("N"));
    transform.setValue(2u);
    QCOMPARE(transform.valueText(), QStringLiteral("2"));
}

void TestTTransformKinds::bin8NumberForms()
{
    TBin8 transform;
    // 200 fits an unsigned char, so the byte form gives it back unchanged.
    transform.setValue(static_cast<unsigned char>(200));
    unsigned char byte = 0;
    QCOMPARE(transform.value(byte), static_cast<unsigned char>(200));
    // A float has no meaning here.
    transform.setValue(3.5f);
    // The float setter leaves the earlier byte in place, so the text still reads 200.
    QCOMPARE(transform.valueText(), QStringLiteral("200"));
}

// ---------------------------------------------------------------- TStrV

void TestTTransformKinds::strVNumberForms()
{
    TStrV transform;
    // Whole numbers are written as they are, while floats get one decimal, so -10.46 rounds to
    // -10.5.
    transform.setValue(12u);
    QCOMPARE(transform.valueText(), QStringLiteral("12"));
    transform.setValue(-10.46f);
    QCOMPARE(transform.valueText(), QStringLiteral("-10.5"));
    transform.setValue(static_cast<unsigned char>(255));
    QCOMPARE(transform.valueText(), QStringLiteral("255"));
    // 255 takes three characters.
    QCOMPARE(transform.valueLength(), 3);
    QSignalSpy spy(&transform, &TTransform::replyValueReady);
    transform.deliverReply(QStringLiteral("-12.0"));
    transform.setReplyText(QStringLiteral("-12.0"));
    // Unlike TBin8 with empty text, TStrV emits on both deliverReply and setReplyText, so the spy
    // counts 2.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(transform.replyText(), QStringLiteral("-12.0"));
}

void TestTTransformKinds::strVReadsTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("asInt");
    QTest::addColumn<float>("asFloat");
    QTest::addColumn<int>("asByte");
    // Each text is read as int, float and byte. A fraction and a number beyond int read as 0 for
    // int. A negative reads as 0 for the byte, while 258 keeps its low byte, 258 − 256 = 2.
    QTest::newRow("integer") << "42" << 42 << 42.0f << 42;
    QTest::newRow("negative") << "-7" << -7 << -7.0f << 0;
    QTest::newRow("fraction") << "2.5" << 0 << 2.5f << 0;
    QTest::newRow("byte cut") << "258" << 258 << 258.0f << 2;
    QTest::newRow("beyond int") << "4294967296" << 0 << 4294967296.0f << 0;
    QTest::newRow("word") << "loud" << 0 << 0.0f << 0;
    QTest::newRow("empty") << "" << 0 << 0.0f << 0;
}

void TestTTransformKinds::strVReadsTexts()
{
    QFETCH(QString, text);
    QFETCH(int, asInt);
    QFETCH(float, asFloat);
    QFETCH(int, asByte);
    TStrV transform;
    transform.setValueText(text);
    // The same text goes to the reply side, so value() and replyValue() are checked against one
    // row.
    transform.setReplyText(text);
    unsigned int number = 0;
    // The arguments start nonzero, so a result of 0 shows that the getter actually wrote it.
    float f = -1.0f;
    unsigned char byte = 1;
    QCOMPARE(int(transform.value(number)), asInt);
    QCOMPARE(transform.value(f), asFloat);
    QCOMPARE(int(transform.value(byte)), asByte);
    int reply = 1;
    QCOMPARE(transform.replyValue(reply), asInt);
    QCOMPARE(transform.replyValue(f), asFloat);
    QCOMPARE(int(transform.replyValue(byte)), asByte);
}

void TestTTransformKinds::strVDisplay_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("units");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("display");
    // Only the lower-case unit pct adds a percent sign. The digits after the dot in the format
    // give the decimals, and an empty format rounds to a whole number, so 2.6 shows as 3.
    QTest::newRow("percent, no decimals") << "" << "pct" << 50.0f << "50%";
    QTest::newRow("percent upper case is not percent") << "" << "PCT" << 50.0f << "50";
    QTest::newRow("one decimal") << "0.0" << "dB" << -3.24f << "-3.2";
    QTest::newRow("two decimals, percent") << "0.00" << "pct" << 12.5f << "12.50%";
    QTest::newRow("rounded") << "" << "" << 2.6f << "3";
}

void TestTTransformKinds::strVDisplay()
{
    QFETCH(QString, format);
    QFETCH(QString, units);
    QFETCH(float, value);
    QFETCH(QString, display);
    CAttributes attributes;
    attributes.setAttribute(QStringLiteral("range"), QStringLiteral("format"), format);
    attributes.setAttribute(QStringLiteral("range"), QStringLiteral("units"), units);
    // updateFractionDigits derives the decimal count from the format. It must run after the format
    // is set and before configure reads it.
    attributes.updateFractionDigits();
    TStrV transform;
    transform.setAttributes(&attributes);
    transform.configure();
    // setDisplayValue feeds displayText, which is kept apart from the value text.
    transform.setDisplayValue(value);
    QCOMPARE(transform.displayText(), display);
}

// ---------------------------------------------------------------- TGrpV

void TestTTransformKinds::grpVByteToStep_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("step");
    // A byte is taken as whole dB. The expected texts fit a hex step of 0x78 at 0 dB with two
    // steps per dB, so 6 gives 120 + 12 = 132 = 0x84. Anything above 12 is held at 0x90.
    QTest::newRow("0 dB") << 0 << "78";
    QTest::newRow("6") << 6 << "84";
    QTest::newRow("12") << 12 << "90";
    QTest::newRow("13 is the top") << 13 << "90";
    QTest::newRow("255") << 255 << "90";
}

void TestTTransformKinds::grpVByteToStep()
{
    QFETCH(int, byte);
    QFETCH(QString, step);
    TGrpV transform;
    transform.setValue(static_cast<unsigned char>(byte));
    QCOMPARE(transform.valueText(), step);
    // valueLength follows the step text, two characters in every row here.
    QCOMPARE(transform.valueLength(), int(step.size()));
}

void TestTTransformKinds::grpVLevelToStep_data()
{
    QTest::addColumn<float>("dB");
    QTest::addColumn<QString>("step");
    QTest::newRow("0") << 0.0f << "78";
    // -10.5 dB lies 21 steps below 0x78, giving 120 − 21 = 99 = 0x63. -10.3 lands on the same
    // nearest step. -60 reaches step 0, written without a leading zero. Lower levels read FF,
    // infinity is held at the top and NaN reads as 0 dB.
    QTest::newRow("half steps") << -10.5f << "63";
    QTest::newRow("between steps goes to the nearer") << -10.3f << "63";
    QTest::newRow("+12") << 12.0f << "90";
    QTest::newRow("above the top") << 20.0f << "90";
    QTest::newRow("-60 is step 0") << -60.0f << "0";
    QTest::newRow("-60.5 is below") << -60.5f << "FF";
    QTest::newRow("far below") << -100.0f << "FF";
    QTest::newRow("infinity") << std::numeric_limits<float>::infinity() << "90";
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << "78";
}

void TestTTransformKinds::grpVLevelToStep()
{
    QFETCH(float, dB);
    QFETCH(QString, step);
    TGrpV transform;
    transform.setValue(dB);
    QCOMPARE(transform.valueText(), step);
}

void TestTTransformKinds::grpVTextToStep_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("step");
    // Text is read as a dB number and then stepped like a float, so -12 gives 120 − 24 = 96 =
    // 0x60. A word or empty text reads as 0 dB.
    QTest::newRow("0") << "0" << "78";
    QTest::newRow("above the top") << "30" << "90";
    QTest::newRow("negative") << "-12" << "60";
    QTest::newRow("below the bottom") << "-61" << "FF";
    QTest::newRow("word") << "mute" << "78";
    QTest::newRow("empty") << "" << "78";
}

void TestTTransformKinds::grpVTextToStep()
{
    QFETCH(QString, text);
    QFETCH(QString, step);
    TGrpV transform;
    transform.setValueText(text);
    QCOMPARE(transform.valueText(), step);
}

void TestTTransformKinds::grpVStepToLevel_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<float>("dB");
    QTest::addColumn<int>("asInt");
    QTest::addColumn<int>("asByte");
    // The step text is read back as hex: 78 is 0 dB, 63 is -10.5, 0 is -60 and FF is -60.5. The
    // int form drops the half dB, and the byte form of a negative level wraps, so -10 becomes 256
    // − 10 = 246 and -60 becomes 196.
    QTest::newRow("0 dB") << "78" << 0.0f << 0 << 0;
    QTest::newRow("top") << "90" << 12.0f << 12 << 12;
    QTest::newRow("half step") << "63" << -10.5f << -10 << 246;
    QTest::newRow("bottom") << "0" << -60.0f << -60 << 196;
    QTest::newRow("below bottom") << "FF" << -60.5f << -60 << 196;
    QTest::newRow("not hexadecimal") << "zz" << -60.0f << -60 << 68;
}

void TestTTransformKinds::grpVStepToLevel()
{
    QFETCH(QString, step);
    QFETCH(float, dB);
    QFETCH(int, asInt);
    QFETCH(int, asByte);
    TGrpV transform;
    // The plain text setter stores any step text as it is.
    transform.TStrV::setValueText(step);
    float f = 0.0f;
    unsigned int number = 0;
    unsigned char byte = 0;
    QCOMPARE(transform.value(f), dB);
    QCOMPARE(int(transform.value(number)), asInt);
    QCOMPARE(int(transform.value(byte)), asByte);
}

void TestTTransformKinds::grpVReplyToLevel_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<float>("dB");
    QTest::addColumn<int>("asInt");
    // Replies are hex step texts in either letter case. 79 is one step above 0 dB, 0.5, which the
    // int form drops to 0.
    QTest::newRow("0 dB") << "78" << 0.0f << 0;
    QTest::newRow("FF") << "FF" << -60.5f << -60;
    QTest::newRow("ff in lower case") << "ff" << -60.5f << -60;
    QTest::newRow("half step") << "79" << 0.5f << 0;
    QTest::newRow("not hexadecimal") << "xx" << -60.0f << 0;
}

void TestTTransformKinds::grpVReplyToLevel()
{
    QFETCH(QString, reply);
    QFETCH(float, dB);
    QFETCH(int, asInt);
    TGrpV transform;
    QSignalSpy spy(&transform, &TTransform::replyValueReady);
    transform.deliverReply(reply);
    // Every reply, even unreadable text, emits replyValueReady once and is kept verbatim as the
    // reply text.
    QCOMPARE(spy.count(), 1);
    float f = 1.0f;
    int number = 1;
    QCOMPARE(transform.replyValue(f), dB);
    QCOMPARE(transform.replyValue(number), asInt);
    QCOMPARE(transform.replyText(), reply);
}

// ---------------------------------------------------------------- option lists

void TestTTransformKinds::chrLOptions_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("valueText");
    // The text is compared with the comma-separated options exactly and case-sensitively, and no
    // match selects index 0. Empty entries keep their place, so B in A,,B is index 2.
    QTest::newRow("second option") << "Off,On" << "On" << 1 << "On";
    QTest::newRow("no match") << "Off,On" << "Auto" << 0 << "Off";
    QTest::newRow("case matters") << "Off,On" << "on" << 0 << "Off";
    QTest::newRow("empty text") << ",On" << "" << 0 << "";
    QTest::newRow("empty entries count") << "A,,B" << "B" << 2 << "B";
}

void TestTTransformKinds::chrLOptions()
{
    QFETCH(QString, set);
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(QString, valueText);
    CAttributes attributes;
    TChrL transform;
    bind(transform, attributes, QStringLiteral("set"), set);
    transform.setValueText(text);
    unsigned char byte = 9;
    QCOMPARE(int(transform.value(byte)), index);
    QCOMPARE(transform.valueText(), valueText);
    // Index 5 has no option, so the value text becomes a question mark.
    transform.setValue(static_cast<unsigned char>(5));
    QCOMPARE(transform.valueText(), QStringLiteral("?"));
}

void TestTTransformKinds::chrLReplies()
{
    CAttributes attributes;
    TChrL transform;
    QString set;
    // 300 options are offered, each followed by a comma.
    for (int i = 0; i < 300; ++i)
        set += QStringLiteral("o%1,").arg(i);
    bind(transform, attributes, QStringLiteral("set"), set);
    // Only the first 255 are kept, so o254 is the last option and o255 reads as index 0.
    QCOMPARE(transform.options().size(), 255);
    QSignalSpy spy(&transform, &TTransform::replyValueReady);
    transform.deliverReply(QStringLiteral("o254"));
    unsigned char byte = 0;
    QCOMPARE(int(transform.replyValue(byte)), 254);
    QCOMPARE(transform.replyText(), QStringLiteral("o254"));
    transform.setReplyText(QStringLiteral("o255"));
    QCOMPARE(int(transform.replyValue(byte)), 0);
    // Both reply paths emitted, even the one whose text matched no option.
    QCOMPARE(spy.count(), 2);
}

void TestTTransformKinds::strLOptions_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QStringList>("options");
    // TStrL keeps at most eight options and stops at the first empty entry, so a,,b yields only a.
    QTest::newRow("eight of nine") << "a,b,c,d,e,f,g,h,i" << QStringList{"a", "b", "c", "d", "e", "f", "g", "h"};
    QTest::newRow("up to the first empty") << "a,,b" << QStringList{"a"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestTTransformKinds::strLOptions()
{
    QFETCH(QString, set);
    QFETCH(QStringList, options);
    CAttributes attributes;
    TStrL transform;
    bind(transform, attributes, QStringLiteral("set"), set);
    QCOMPARE(transform.options(), options);
    // i is the ninth entry and was dropped, so it reads as index 0.
    transform.setValueText(QStringLiteral("i"));
    unsigned char byte = 3;
    QCOMPARE(int(transform.value(byte)), 0);
    transform.setValue(static_cast<unsigned char>(7));
    // Indexes 0 to 7 are slots even when the set offered fewer. options.value(7) is then an empty
    // QString, which is the expected text. Index 8 lies past the slots and reads as ?.
    QCOMPARE(transform.valueText(), options.value(7));
    transform.setValue(static_cast<unsigned char>(8));
    QCOMPARE(transform.valueText(), QStringLiteral("?"));
}

void TestTTransformKinds::strLRepliesOnlyThroughSetReplyText()
{
    CAttributes attributes;
    TStrL transform;
    bind(transform, attributes, QStringLiteral("set"), QStringLiteral("Low,Mid,High"));
    QSignalSpy spy(&transform, &TTransform::replyValueReady);
    // deliverReply leaves TStrL untouched: no signal fires, and the reply text stays at option 0,
    // Low.
    transform.deliverReply(QStringLiteral("High"));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(transform.replyText(), QStringLiteral("Low"));
    transform.setReplyText(QStringLiteral("High"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(transform.replyText(), QStringLiteral("High"));
}

void TestTTransformKinds::hexLBytes_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("valueText");
    // Each section is one hex byte, and the value text is that byte as a character. An unreadable
    // section stores 0. 141 keeps only its low byte, 0x41, the same as the first row's first
    // section.
    QTest::newRow("second byte") << "41,42" << 1 << "B";
    QTest::newRow("past the slots") << "41,42" << 16 << "?";
    QTest::newRow("unreadable section is 0") << "zz,41" << 0 << QString(QChar(0));
    QTest::newRow("cut to a byte") << "141" << 0 << "A";
    // Seventeen sections are given but only sixteen slots are kept, so 4a at index 15 is the last
    // one.
    QTest::newRow("sixteenth slot") << "1,2,3,4,5,6,7,8,9,a,b,c,d,e,f,4a,4b" << 15 << "J";
}

void TestTTransformKinds::hexLBytes()
{
    QFETCH(QString, set);
    QFETCH(int, index);
    QFETCH(QString, valueText);
    CAttributes attributes;
    THexL transform;
    bind(transform, attributes, QStringLiteral("set"), set);
    // bytes() never holds more than the sixteen slots.
    QVERIFY(transform.bytes().size() <= 16);
    transform.setValue(static_cast<unsigned char>(index));
    QCOMPARE(transform.valueText(), valueText);
    unsigned char byte = 0;
    // value() returns the selected index, not the byte stored in that slot.
    QCOMPARE(int(transform.value(byte)), index);
    // Nothing sets the reply side.
    transform.setReplyText(QStringLiteral("B"));
    transform.deliverReply(QStringLiteral("B"));
    QCOMPARE(int(transform.replyValue(byte)), 0);
}

void TestTTransformKinds::hexLHighByteGoesOutUnchanged()
{
    CAttributes attributes;
    THexL transform;
    bind(transform, attributes, QStringLiteral("set"), QStringLiteral("93,e9"));
    for (unsigned char index : {0, 1}) {
        transform.setValue(index);
        QByteArray bytes;
        QVERIFY(UTextCodec::encode(transform.valueText(), &bytes));
        // Bytes 0x93 and 0xe9 lie above 0x7F. Encoding the value text must give back exactly the
        // byte stored, one byte long.
        QCOMPARE(bytes, QByteArray(1, char(transform.bytes().at(index))));
    }
}

// ---------------------------------------------------------------- text and pass-through

void TestTTransformKinds::textKeepsTexts()
{
    TText transform;
    // TText keeps the text exactly as given, quotes and leading zero included; six characters give
    // a length of 6.
    transform.setValueText(QStringLiteral("\"0123\""));
    QCOMPARE(transform.valueText(), QStringLiteral("\"0123\""));
    QCOMPARE(transform.valueLength(), 6);
    QSignalSpy spy(&transform, &TTransform::replyValueReady);
    transform.deliverReply(QStringLiteral("idle"));
    transform.setReplyText(QString());
    // Both reply paths emit, and an empty reply text is stored as empty.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(transform.replyText(), QString());
}

void TestTTransformKinds::passThroughSpeaksThroughTheNode()
{
    FakeQueryNode node;
    // The query the node holds is what the transform reports as its source text.
    node.m_sQuery = QStringLiteral("GRC 2\r");
    TPassThrough transform;
    transform.setNode(&node);
    QCOMPARE(transform.sourceText(), QStringLiteral("GRC 2\r"));
    // Value text is kept verbatim, separators and carriage returns included.
    transform.setValueText(QStringLiteral("SRC 2,1\r;SRC 2,3\r"));
    QCOMPARE(transform.valueText(), QStringLiteral("SRC 2,1\r;SRC 2,3\r"));
    QSignalSpy spy(&transform, &TTransform::replyValueReady);
    transform.setReplyText(QStringLiteral("GRC 2,[1,2]"));
    // setReplyText hands the reply on to the node's responses instead of emitting replyValueReady,
    // and valueLength stays 0.
    QCOMPARE(node.m_responses, QStringList{QStringLiteral("GRC 2,[1,2]")});
    QCOMPARE(transform.replyText(), QStringLiteral("GRC 2,[1,2]"));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(transform.valueLength(), 0);
}

void TestTTransformKinds::passThroughPollWaitsForPendingQuery()
{
    FakeQueryNode node;
    TPassThrough transform;
    transform.setNode(&node);
    transform.setPollDivider(1);
    // With divider 1 every call would be due, but a query the node still has pending makes pollDue
    // answer false until it clears.
    QVERIFY(transform.pollDue());
    node.m_bPending = true;
    QVERIFY(!transform.pollDue());
    node.m_bPending = false;
    QVERIFY(transform.pollDue());
}

void TestTTransformKinds::passThroughWithoutNode()
{
    TPassThrough transform;
    auto *pNode = new FakeQueryNode;
    transform.setNode(pNode);
    delete pNode;
    // The node is gone: nothing to ask and nothing reached.
    QVERIFY(!transform.node());
    QVERIFY(transform.sourceText().isEmpty());
    QVERIFY(transform.replyText().isEmpty());
    // With no node, a reply goes nowhere, and polling no longer waits on any query.
    transform.setReplyText(QStringLiteral("GRC 1,[]"));
    QVERIFY(transform.pollDue());
}

VVB_TEST_GUILESS_MAIN(TestTTransformKinds)
#include "tst_ttransformkinds.moc"
