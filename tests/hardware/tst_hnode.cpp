/*
 * Exercises HNode through QtTest: default values, parsing of design properties through
 * parseAttributes, label lookup and substitution, tree queries such as chassis, ancestor and
 * counterpart search, derived file paths, flag marking on setChecked, merging with copyFrom, and
 * trimming or loading of the parameter list. Many results depend on the parent chain, so tests
 * hang nodes under HComposite or FakeProcessor parents before asking. Data-driven slots pair a
 * _data function with QFETCH and QTEST rows. The two helpers fill a node's parameter list from
 * plain strings and read it back, so expectations can be written as string lists.
 */
#include "hardware/CParameter.h"
#include "hardware/HComposite.h"
#include "hardware/HNode.h"
#include "support/FakeNodes.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlAttributes>

using TestSupport::designProperty;

namespace {

// Appends one new CParameter per text, in order, to the node's parameter list; the pointers go
// into that list and are not deleted here. The type is fixed because the tests below only compare
// texts.
void addParameters(HNode *pNode, const QStringList &texts)
{
    for (const QString &text : texts) {
        auto *pParameter = new CParameter;
        pParameter->setText(text);
        pParameter->setType(QStringLiteral("Button"));
        pNode->parameterList()->append(pParameter);
    }
}

// Returns the parameter texts in list order, so a comparison checks both the contents and the
// order left by trimming or substitution.
QStringList parameterTexts(const HNode &node)
{
    QStringList texts;
    for (const CParameter *pParameter : node.parameters())
        texts << pParameter->text();
    return texts;
}

// A stand-in protocol address: nodes only store and pass it on.
PProtocol *fakeProtocol(quintptr n)
{
    // The tests only compare these pointer values and never dereference them, so distinct integers
    // give protocols that are easy to tell apart.
    return reinterpret_cast<PProtocol *>(n);
}

} // namespace

// QtTest runs each private slot as one test; a slot ending in _data supplies the rows for the slot
// of the same name without that suffix.
class TestHNode : public QObject
{
    Q_OBJECT

private slots:
    void initialState();
    void parsesCountProperties_data();
    void parsesCountProperties();
    void parsesRangesAndPorts();
    void parsesRoomProperties();
    void labelLookups();
    void labelChannelIndex_data();
    void labelChannelIndex();
    void substitutesLabels();
    void attributeAndFindOperations();
    void chassisNameAndKey();
    void parameterFilePathRule_data();
    void parameterFilePathRule();
    void twinFilePath_data();
    void twinFilePath();
    void setCheckedMarksParentAndProcessor();
    void copyFromKeepsSessionFlags();
    void roomRouterPorts();
    void truncateAndFindParameters();
    void channelIndex_data();
    void channelIndex();
    void findCounterpart();
    void loadParametersResults();
};

void TestHNode::initialState()
{
    HNode node;
    QCOMPARE(node.flags(), HNode::FlagRemovable);
    // The item flags are compared as a raw integer, so any change to the default flag set shows up
    // here.
    QCOMPARE(node.itemFlags().toInt(), 49);
    QCOMPARE(node.nodeId(), 0);
    QCOMPARE(node.sortKey(), -1);
    QCOMPARE(node.ammChannelCount(), -1);
    QCOMPARE(node.teleconInputs(), -1);
    QCOMPARE(node.portIndex(), -1);
    QCOMPARE(node.pinIndex(), -1);
    QVERIFY(!node.parentNode());
    QCOMPARE(node.roomColor(1), QStringLiteral("black"));
    QVERIFY(node.category().isEmpty());
    // Neutral defaults that callers rely on.
    QStringList labels;
    QList<int> ids;
    QVERIFY(!node.labelList(labels));
    QVERIFY(!node.parameterSetLists(labels, ids));
    // With a null second argument prepareControl still returns true on a plain node.
    QVERIFY(node.prepareControl(QStringLiteral("Level"), nullptr));
    QCOMPARE(node.channelNumber(0), -1);
    QCOMPARE(node.channelIndexOfLabel(QStringLiteral("A")), -1);
    HNode active;
    // With a null first argument, resolveNode falls back to the node passed second.
    QCOMPARE(node.resolveNode(nullptr, &active), &active);
}

void TestHNode::parsesCountProperties_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("logicCount");
    QTest::addColumn<int>("actionCount");
    QTest::addColumn<int>("channelCount");
    QTest::addColumn<bool>("hasCounts");

    // The same property name lands in different counts depending on the title: "controlCount"
    // fills logicCount only for the exact title "Logic" and fills actionCount for "Logic Input"
    // and "Virtual GPI" titles, while "Logic 2" and "Gain" ignore it. Rows that set nothing leave
    // hasCounts false.
    QTest::newRow("Logic controlCount") << "Logic" << "controlCount" << 8 << 0 << -1 << true;
    QTest::newRow("Logic Input controlCount") << "Logic Input 1" << "controlCount" << 0 << 8 << -1 << true;
    QTest::newRow("Virtual GPI controlCount") << "Virtual GPI 2" << "controlCount" << 0 << 8 << -1 << true;
    QTest::newRow("Virtual GPO actionCount") << "Virtual GPO 2" << "actionCount" << 0 << 8 << -1 << true;
    QTest::newRow("Logic Output actionCount") << "Logic Output" << "actionCount" << 0 << 8 << -1 << true;
    QTest::newRow("actionCount elsewhere ignored") << "Gain" << "actionCount" << 0 << 0 << -1 << false;
    QTest::newRow("controlCount elsewhere ignored") << "Logic 2" << "controlCount" << 0 << 0 << -1 << false;
    QTest::newRow("AMM channelCount") << "AMM-Gated" << "channelCount" << 0 << 0 << 8 << true;
    QTest::newRow("channelCount elsewhere ignored") << "Gain" << "channelCount" << 0 << 0 << -1 << false;
}

void TestHNode::parsesCountProperties()
{
    QFETCH(QString, title);
    QFETCH(QString, name);

    HNode node;
    // The title is parsed first because, as the rows show, the count property is interpreted
    // against it.
    node.parseAttributes(designProperty(QStringLiteral("title"), title));
    node.parseAttributes(designProperty(name, QStringLiteral("8")));
    QCOMPARE(node.title(), title);
    QTEST(node.logicCount(), "logicCount");
    QTEST(node.actionCount(), "actionCount");
    QTEST(node.ammChannelCount(), "channelCount");
    QTEST(node.hasCounts(), "hasCounts");
}

void TestHNode::parsesRangesAndPorts()
{
    HNode gain;
    gain.parseAttributes(designProperty(QStringLiteral("title"), QStringLiteral("Gain")));
    gain.parseAttributes(designProperty(QStringLiteral("label"), QStringLiteral("Lobby")));
    // A non-numeric node id does not convert, so nodeId stays at its default of 0.
    gain.parseAttributes(designProperty(QStringLiteral("nodeID"), QStringLiteral("abc")));
    gain.parseAttributes(designProperty(QStringLiteral("index"), QStringLiteral("4")));
    // The number in "inputLabel3" does not pad the list: a single label yields a one-element list.
    gain.parseAttributes(designProperty(QStringLiteral("inputLabel3"), QStringLiteral("Podium")));
    // The two extra arguments are a maximum and a minimum; for "level" they fill levelMaximum and
    // levelMinimum, while other range names are stored in ranges() as "max,min", e.g. "15,-15".
    gain.parseAttributes(designProperty(QStringLiteral("level"), QString(), QStringLiteral("12"), QStringLiteral("-60")));
    gain.parseAttributes(designProperty(QStringLiteral("low"), QString(), QStringLiteral("15"), QStringLiteral("-15")));
    QCOMPARE(gain.label(), QStringLiteral("Lobby"));
    QCOMPARE(gain.nodeId(), 0);
    QCOMPARE(gain.index(), 4);
    QCOMPARE(gain.inputLabels(), QStringList{"Podium"});
    QCOMPARE(gain.levelMaximum(), QStringLiteral("12"));
    QCOMPARE(gain.levelMinimum(), QStringLiteral("-60"));
    QCOMPARE(gain.ranges().value(QStringLiteral("low")), QStringLiteral("15,-15"));
    QVERIFY(gain.hasRanges());

    HNode usbIn;
    usbIn.parseAttributes(designProperty(QStringLiteral("title"), QStringLiteral("USB In")));
    usbIn.parseAttributes(designProperty(QStringLiteral("outName1"), QStringLiteral("Laptop L")));
    // On a "USB In" node, a numbered "level2" still sets levelMaximum, and "outName1" becomes a
    // port label.
    usbIn.parseAttributes(designProperty(QStringLiteral("level2"), QString(), QStringLiteral("6"), QStringLiteral("-40")));
    QCOMPARE(usbIn.portLabels(), QStringList{"Laptop L"});
    QCOMPARE(usbIn.levelMaximum(), QStringLiteral("6"));

    HNode usbOut;
    usbOut.parseAttributes(designProperty(QStringLiteral("title"), QStringLiteral("USB Out")));
    usbOut.parseAttributes(designProperty(QStringLiteral("label1"), QStringLiteral("Rec L")));
    // "label12" adds no port label, and on a "USB Out" node "label1" is taken as a port label
    // instead of the node label, which stays empty.
    usbOut.parseAttributes(designProperty(QStringLiteral("label12"), QStringLiteral("too long")));
    QCOMPARE(usbOut.portLabels(), QStringList{"Rec L"});
    QVERIFY(usbOut.label().isEmpty());
}

void TestHNode::parsesRoomProperties()
{
    HNode router;
    router.parseAttributes(designProperty(QStringLiteral("title"), QStringLiteral("Conference Room Router")));
    router.parseAttributes(designProperty(QStringLiteral("teleconInputs"), QStringLiteral("4")));
    // An explicit 0 is stored as 0 rather than being treated as missing.
    router.parseAttributes(designProperty(QStringLiteral("micInputs"), QStringLiteral("0")));
    router.parseAttributes(designProperty(QStringLiteral("roomCombine"), QStringLiteral("1,2")));
    router.parseAttributes(designProperty(QStringLiteral("masterVolume"), QString(), QStringLiteral("0"), QStringLiteral("-80")));
    router.parseAttributes(designProperty(QStringLiteral("roomNumber"), QStringLiteral("3")));
    QCOMPARE(router.teleconInputs(), 4);
    QCOMPARE(router.micInputs(), 0);
    QCOMPARE(router.roomCombine(), QStringLiteral("1,2"));
    QCOMPARE(router.ranges().value(QStringLiteral("masterVolume")), QStringLiteral("0,-80"));
    QCOMPARE(router.roomNumber(), 3);

    HNode combiner;
    combiner.parseAttributes(designProperty(QStringLiteral("title"), QStringLiteral("Standard Room Combiner")));
    combiner.parseAttributes(designProperty(QStringLiteral("rcGroupNumber"), QStringLiteral("2")));
    combiner.parseAttributes(designProperty(QStringLiteral("teleconInputs"), QStringLiteral("4")));
    combiner.parseAttributes(designProperty(QStringLiteral("masterVolume"), QString(), QStringLiteral("0"), QStringLiteral("-80")));
    combiner.parseAttributes(designProperty(QStringLiteral("level"), QString(), QStringLiteral("10"), QStringLiteral("-70")));
    QCOMPARE(combiner.rcGroupNumber(), 2);
    QCOMPARE(combiner.teleconInputs(), -1);                                // router only
    QVERIFY(!combiner.ranges().contains(QStringLiteral("masterVolume"))); // router only
    QCOMPARE(combiner.ranges().value(QStringLiteral("level")), QStringLiteral("10,-70"));
    QVERIFY(combiner.levelMaximum().isEmpty()); // a combiner's level is a range pair
}

void TestHNode::labelLookups()
{
    HNode node;
    node.parseAttributes(designProperty(QStringLiteral("inputLabel1"), QStringLiteral("Podium")));
    node.parseAttributes(designProperty(QStringLiteral("inputLabel2"), QStringLiteral("Lectern")));
    // Input labels are zero-based, so index 1 is the second label; indexes outside the list,
    // including negative ones, give an empty string.
    QCOMPARE(node.inputLabelAt(1), QStringLiteral("Lectern"));
    QCOMPARE(node.inputLabelAt(5), QString());
    QCOMPARE(node.inputLabelAt(-1), QString());
    // With no port labels, any index yields the fixed text "noPortLabel" instead of an empty
    // string.
    QCOMPARE(node.portLabel(0), QStringLiteral("noPortLabel"));
    QCOMPARE(node.portLabel(-1), QStringLiteral("noPortLabel"));
}

void TestHNode::labelChannelIndex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("warns");

    // The second word, split on runs of blanks and tabs, is read as a one-based number and
    // returned zero-based: "Mic 3 Mute" gives 3 - 1 = 2 and "Mic \t 12" gives 11. A single word
    // returns -1 quietly; a non-numeric second word returns -1 and logs a warning.
    QTest::newRow("second word") << "Mic 3 Mute" << 2 << false;
    QTest::newRow("runs of blanks") << "Mic \t 12" << 11 << false;
    QTest::newRow("one word") << "Mic" << -1 << false;
    QTest::newRow("no number") << "Mic Mute" << -1 << true;
}

void TestHNode::labelChannelIndex()
{
    QFETCH(QString, text);
    QFETCH(bool, warns);
    // The expectation is registered before the call; if the warning never appears QtTest reports a
    // failure, so the "no number" row also proves the warning is emitted.
    if (warns)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to convert string attribute to channel number"));
    QTEST(HNode::labelChannelIndex(text), "index");
}

void TestHNode::substitutesLabels()
{
    HNode node;
    // phoneLabels() and channelLabels() return the node's own maps, so these inserts change the
    // node.
    node.phoneLabels().insert(QStringLiteral("Phone3"), QStringLiteral("Front Desk"));
    node.phoneLabels().insert(QStringLiteral("Phone4"), QString());
    node.channelLabels().insert(QStringLiteral("Mic (1)"), QStringLiteral("Podium"));

    QString text = QStringLiteral("Phone3 Level");
    // With false, the first word is the lookup key: "Phone3" maps to "Front Desk" and the rest of
    // the text is kept.
    QVERIFY(node.substituteLabel(text, false));
    QCOMPARE(text, QStringLiteral("Front Desk Level"));

    text = QStringLiteral("Phone4 Level"); // empty replacement
    // A key that maps to an empty string counts as no match: the call returns false and leaves the
    // text unchanged.
    QVERIFY(!node.substituteLabel(text, false));
    QCOMPARE(text, QStringLiteral("Phone4 Level"));

    text = QStringLiteral("Mic (1) Mute"); // leading words taken literally
    // With true, the leading words are matched literally, including the blank and the parentheses
    // of "Mic (1)".
    QVERIFY(node.substituteLabel(text, true));
    QCOMPARE(text, QStringLiteral("Podium Mute"));

    text = QStringLiteral("Level");
    QVERIFY(!node.substituteLabel(text, true));

    addParameters(&node, {QStringLiteral("Phone3 Mute"), QStringLiteral("Master")});
    // labelParameters applies the same substitution to every parameter text; texts without a
    // matching key, like "Master", stay as they are.
    node.labelParameters();
    QCOMPARE(parameterTexts(node), (QStringList{"Front Desk Mute", "Master"}));
}

void TestHNode::attributeAndFindOperations()
{
    // The two constructor arguments come back as the "category" and "label" attributes below.
    FakeNode node(QStringLiteral("Blocks"), QStringLiteral("Gain 1"));
    node.setTitle(QStringLiteral("Gain"));
    node.setTypeNum(QStringLiteral("0"));
    node.setIdText(QStringLiteral("17"));
    node.setNodeId(9);
    QCOMPARE(node.attribute(QStringLiteral("category")), QStringLiteral("Blocks"));
    QCOMPARE(node.attribute(QStringLiteral("id")), QStringLiteral("17"));
    QCOMPARE(node.attribute(QStringLiteral("label")), QStringLiteral("Gain 1"));
    QCOMPARE(node.attribute(QStringLiteral("title")), QStringLiteral("Gain"));
    QCOMPARE(node.attribute(QStringLiteral("typenum")), QStringLiteral("0"));
    // Attribute names are case-sensitive: "Label" matches nothing and yields an empty string.
    QCOMPARE(node.attribute(QStringLiteral("Label")), QString());

    QCOMPARE(node.findByCategory(QStringLiteral("Blocks")), &node);
    QVERIFY(!node.findByCategory(QStringLiteral("blocks")));
    // findById matches nodeId (9), while the "id" attribute reads idText (17), as findByAttribute
    // shows two lines down.
    QCOMPARE(node.findById(9), &node);
    QCOMPARE(node.findByCategoryAndId(QStringLiteral("Blocks"), 9), &node);
    QVERIFY(!node.findByCategoryAndId(QStringLiteral("Blocks"), 8));
    QCOMPARE(node.findByAttribute(QStringLiteral("id"), QStringLiteral("17")), &node);
    QCOMPARE(node.findByCategoryAndAttribute(QStringLiteral("Blocks"), QStringLiteral("title"), QStringLiteral("Gain")), &node);

    QList<HNode *> list;
    // collectByCategory returns false when given no list to fill.
    QVERIFY(!node.collectByCategory(QStringLiteral("Blocks"), nullptr));
    QVERIFY(node.collect(QStringLiteral("Blocks"), &list));
    // A matching leaf appends itself on every call without checking for duplicates, so two calls
    // leave two entries.
    QVERIFY(node.collect(QStringLiteral("Blocks"), &list)); // a leaf appends
    QCOMPARE(list.size(), 2);
}

void TestHNode::chassisNameAndKey()
{
    // Builds root, processor and module so the module can find its chassis by walking up through
    // its parents.
    HComposite root;
    auto *pProcessor = new FakeProcessor(QStringLiteral("Rack A"));
    auto *pModule = new FakeNode(QStringLiteral("Analog I/O"), QStringLiteral("In 1"));
    root.addNode(pProcessor);
    pProcessor->addNode(pModule);

    QCOMPARE(pModule->chassisName(), QStringLiteral("Rack A"));
    QCOMPARE(pModule->chassisKey(), QStringLiteral("Rack A"));
    pProcessor->setNodeId(7);
    // While the processor's nodeId is still the default the key is its name; once it is 7 the key
    // becomes "Chassis|||7".
    QCOMPARE(pModule->chassisKey(), QStringLiteral("Chassis|||7"));
    QCOMPARE(pModule->rootNode(), &root);
    QCOMPARE(pModule->findAncestorWithFlags(HNode::FlagProcessor), pProcessor);
    // All of the requested flags must be present, and this processor does not carry
    // FlagMainProcessor, so no ancestor matches.
    QVERIFY(!pModule->findAncestorWithFlags(HNode::FlagProcessor | HNode::FlagMainProcessor));

    HNode orphan;
    QCOMPARE(orphan.chassisName(), QStringLiteral("???"));
    QCOMPARE(orphan.chassisKey(), QStringLiteral("???"));
}

void TestHNode::parameterFilePathRule_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("typeNum");
    QTest::addColumn<QString>("path");

    // The path is ":/data/", the processor's data folder, the title with blanks removed, "_", the
    // type number and ".xml": "Router 8x8" with type 2 in "KRX" gives
    // ":/data/KRX/Router8x8_2.xml".
    QTest::newRow("blanks removed") << "KRX" << "Router 8x8" << "2" << ":/data/KRX/Router8x8_2.xml";
    QTest::newRow("room router") << "KRX" << "Conference Room Router" << "0" << ":/data/KRX/ConferenceRoomRouter_0.xml";
    QTest::newRow("tone EQ title") << "KRX" << "Tone EQ" << "0" << ":/data/KRX/ToneEQ_0.xml";
    QTest::newRow("amplifier folder") << "AQ" << "Amp" << "1" << ":/data/AQ/Amp_1.xml";
}

void TestHNode::parameterFilePathRule()
{
    QFETCH(QString, folder);
    QFETCH(QString, title);
    QFETCH(QString, typeNum);

    FakeProcessor processor(QStringLiteral("Rack"), folder);
    auto *pBlock = new HNode;
    pBlock->setTitle(title);
    pBlock->setTypeNum(typeNum);
    processor.addNode(pBlock);
    // The data folder comes from the enclosing FakeProcessor, which is why the block must be added
    // to it first.
    QCOMPARE(pBlock->dataFolder(), folder);
    QTEST(pBlock->parameterFilePath(QString()), "path");
}

void TestHNode::twinFilePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("twin");

    // A "1" is inserted before the extension: "Gain_0.xml" becomes "Gain_01.xml", and "PstnIn.xml"
    // becomes "PstnIn1.xml". Only a dot in the last path segment counts, so "vvb.x" is untouched;
    // a path with no extension, or an empty one, gives an empty result.
    QTest::newRow("type number") << ":/data/KRX/Gain_0.xml" << ":/data/KRX/Gain_01.xml";
    QTest::newRow("group") << ":/data/Velmora/Group_1.xml" << ":/data/Velmora/Group_11.xml";
    QTest::newRow("no type number") << ":/data/KRX/PstnIn.xml" << ":/data/KRX/PstnIn1.xml";
    QTest::newRow("dotted folder") << "/tmp/vvb.x/Amp_In_1.xml" << "/tmp/vvb.x/Amp_In_11.xml";
    QTest::newRow("no extension") << ":/data/KRX/Gain" << "";
    QTest::newRow("empty") << "" << "";
}

void TestHNode::twinFilePath()
{
    QFETCH(QString, path);
    QTEST(HNode::twinFilePath(path), "twin");
}

void TestHNode::setCheckedMarksParentAndProcessor()
{
    // Builds root, processor, and under the processor a module and a group that holds a room, so
    // marking can be observed one and two levels up.
    HComposite root;
    auto *pProcessor = new FakeProcessor;
    auto *pModule = new FakeNode(QStringLiteral("Analog I/O"));
    auto *pGroup = new HComposite;
    auto *pRoom = new FakeNode(QStringLiteral("RCRooms"));
    root.addNode(pProcessor);
    pProcessor->addNode(pModule);
    pProcessor->addNode(pGroup);
    pGroup->addNode(pRoom);

    // Checking sets FlagSelected on the node itself and FlagInUse on its parent.
    pModule->setChecked(true);
    QVERIFY(pModule->hasFlags(HNode::FlagSelected));
    QVERIFY(pProcessor->hasFlags(HNode::FlagInUse));
    pModule->setChecked(false);
    QVERIFY(!pModule->hasFlags(HNode::FlagSelected));
    QVERIFY(pProcessor->hasFlags(HNode::FlagInUse)); // only clearInUse clears it

    pProcessor->clearInUse();
    QVERIFY(!pProcessor->hasFlags(HNode::FlagInUse));
    // A room's parent is its group; the processor above is marked as well.
    pRoom->setChecked(true);
    QVERIFY(pGroup->hasFlags(HNode::FlagInUse));
    QVERIFY(pProcessor->hasFlags(HNode::FlagInUse));
    // Marking stops at the processor; the root above it gets no FlagInUse.
    QVERIFY(!root.hasFlags(HNode::FlagInUse));

    root.setChecked(true); // a node without parent ignores it
    QVERIFY(!root.hasFlags(HNode::FlagSelected));

    // uncheck clears FlagSelected just like setChecked(false).
    pRoom->uncheck();
    QVERIFY(!pRoom->hasFlags(HNode::FlagSelected));
}

void TestHNode::copyFromKeepsSessionFlags()
{
    HNode existing;
    existing.setProtocol(fakeProtocol(0x10));
    // These four flags belong to the running session and must survive a merge.
    existing.setFlags(HNode::FlagSelected | HNode::FlagPersistent | HNode::FlagInUse | HNode::FlagSeen);
    existing.setSortKey(3);

    HNode parsed;
    parsed.setProtocol(fakeProtocol(0x20));
    // Removing the default FlagRemovable from the parsed node shows whether the merged flags come
    // from it.
    parsed.clearFlags(HNode::FlagRemovable);
    parsed.setFlags(HNode::FlagProcessor | HNode::FlagMainProcessor);
    parsed.parseAttributes(designProperty(QStringLiteral("title"), QStringLiteral("Logic")));
    parsed.parseAttributes(designProperty(QStringLiteral("label"), QStringLiteral("Door logic")));
    parsed.parseAttributes(designProperty(QStringLiteral("controlCount"), QStringLiteral("4")));
    parsed.parseAttributes(designProperty(QStringLiteral("nodeID"), QStringLiteral("12")));
    parsed.parseAttributes(designProperty(QStringLiteral("inputLabel1"), QStringLiteral("Door")));
    parsed.setTypeNum(QStringLiteral("1"));
    parsed.setIdText(QStringLiteral("44"));

    // The merged flags are exactly the parsed node's flags plus the existing node's four session
    // flags; FlagRemovable does not survive. Design data such as label, title, counts, ids and
    // input labels come from the parsed node.
    existing.copyFrom(&parsed);
    QCOMPARE(existing.flags(), HNode::FlagProcessor | HNode::FlagMainProcessor | HNode::FlagSelected
                                   | HNode::FlagPersistent | HNode::FlagInUse | HNode::FlagSeen);
    QCOMPARE(existing.protocol(), fakeProtocol(0x10)); // kept: it had one
    QCOMPARE(existing.label(), QStringLiteral("Door logic"));
    QCOMPARE(existing.title(), QStringLiteral("Logic"));
    QCOMPARE(existing.logicCount(), 4);
    QCOMPARE(existing.nodeId(), 12);
    QCOMPARE(existing.typeNum(), QStringLiteral("1"));
    QCOMPARE(existing.idText(), QStringLiteral("44"));
    QCOMPARE(existing.inputLabels(), QStringList{"Door"});
    // The sort key is not taken from the parsed node; the existing value 3 stays.
    QCOMPARE(existing.sortKey(), 3);

    HNode bare;
    bare.copyFrom(&parsed);
    // A node without a protocol takes the one from the source.
    QCOMPARE(bare.protocol(), fakeProtocol(0x20));
    QVERIFY(!bare.hasFlags(HNode::FlagRemovable));
    bare.copyFrom(nullptr); // nothing happens
    QCOMPARE(bare.label(), QStringLiteral("Door logic"));
}

void TestHNode::roomRouterPorts()
{
    // Ten fixed controls followed by Level and Mute pairs for far ends 1 to 8, 26 texts in all.
    QStringList all = {"Program Level", "Program Mute", "Non-Mic Mix Level", "Non-Mic Mix Mute",
                       "Mic Mix Level", "Mic Mix Mute", "Master Volume", "Master Mute",
                       "Pre-AEC Mic Mix Level", "Pre-AEC Mic Mix Mute"};
    for (int n = 1; n <= 8; ++n)
        all << QStringLiteral("Far End %1 Level").arg(n) << QStringLiteral("Far End %1 Mute").arg(n);

    HNode router;
    router.parseAttributes(designProperty(QStringLiteral("title"), QStringLiteral("Conference Room Router")));
    router.parseAttributes(designProperty(QStringLiteral("teleconInputs"), QStringLiteral("4")));
    router.parseAttributes(designProperty(QStringLiteral("micInputs"), QStringLiteral("0")));
    addParameters(&router, all);
    router.applyRoomRouterPorts();
    // With 4 telecon inputs and 0 mic inputs the router keeps the first eight fixed controls,
    // drops the Pre-AEC pair at positions 8 and 9, and keeps Far End 1 to 4 (positions 10 to 17):
    // 26 texts become 16.
    QStringList expected = all.mid(0, 8) + all.mid(10, 8);
    QCOMPARE(parameterTexts(router), expected);
    QVERIFY(router.hasCounts());

    HNode other; // only the router is trimmed
    other.setTitle(QStringLiteral("Gain"));
    addParameters(&other, all);
    other.applyRoomRouterPorts();
    QCOMPARE(parameterTexts(other).size(), all.size());

    HNode small; // never removes more than it holds
    small.parseAttributes(designProperty(QStringLiteral("title"), QStringLiteral("Conference Room Router")));
    small.parseAttributes(designProperty(QStringLiteral("teleconInputs"), QStringLiteral("0")));
    addParameters(&small, {QStringLiteral("A"), QStringLiteral("B")});
    small.applyRoomRouterPorts();
    // With 0 telecon inputs both parameters go, leaving an empty list instead of failing.
    QVERIFY(small.parameters().isEmpty());
}

void TestHNode::truncateAndFindParameters()
{
    HNode node;
    addParameters(&node, {QStringLiteral("Level"), QStringLiteral("Mute"), QStringLiteral("Level")});
    // On duplicates the first match is returned, and the lookup is case-sensitive.
    QCOMPARE(node.findParameter(QStringLiteral("Level")), node.parameters().first());
    QVERIFY(!node.findParameter(QStringLiteral("level")));
    // Truncating to more than the list holds leaves it unchanged; truncating to 1 keeps only the
    // first entry.
    node.truncateParameters(5);
    QCOMPARE(node.parameters().size(), 3);
    node.truncateParameters(1);
    QCOMPARE(parameterTexts(node), QStringList{"Level"});
    node.clearParameters();
    QVERIFY(node.parameters().isEmpty());
}

void TestHNode::channelIndex_data()
{
    QTest::addColumn<QString>("processor");
    QTest::addColumn<QString>("module");
    QTest::addColumn<int>("portIndex");
    QTest::addColumn<int>("position");

    // Second processor model of the card table.
    QTest::newRow("2nd Input 6") << "KRX 440" << "Input 6" << -1 << 3;
    QTest::newRow("2nd Output 6") << "KRX 440" << "Output 6" << -1 << 4;
    QTest::newRow("2nd Input 13 keeps n") << "KRX 440" << "Input 13" << -1 << 13;
    QTest::newRow("2nd one word") << "KRX 440" << "Input" << -1 << -1;
    QTest::newRow("2nd KRXLink") << "KRX 440" << "KRXLink 1" << -1 << 5;
    QTest::newRow("2nd unlisted kind") << "KRX 440" << "USB 2" << -1 << 2;
    QTest::newRow("1st Input 9") << "KRX 880 (Main)" << "Input 9" << -1 << 5;
    QTest::newRow("1st PSTN") << "KRX 880" << "PSTN 1" << -1 << 11;
    QTest::newRow("5th Output not listed") << "KRX 1600" << "Output 3" << -1 << 3;
    QTest::newRow("5th Input 14") << "KRX 1600" << "Input 14" << -1 << 4;
    QTest::newRow("7th Dante") << "KRX D64" << "Dante 1" << -1 << 7;
    // For these amplifier models the port index set on the module takes part in the result, so
    // these rows pass one.
    QTest::newRow("amp input by port") << "AQ 2125" << "Analog In 1" << 2 << 1;
    QTest::newRow("amp output by port") << "AQ 2125" << "Amp Output 1" << 0 << 2;
    QTest::newRow("amp port beyond 8") << "AZ 2160" << "Digital In 1" << 9 << 10;
    QTest::newRow("amp other title") << "AQ 2125" << "Gain 3" << 0 << 3;
    // An unrecognised processor title also falls back to the number in the module title.
    QTest::newRow("unknown processor") << "Mixer" << "Input 6" << -1 << 6;
}

void TestHNode::channelIndex()
{
    QFETCH(QString, processor);
    QFETCH(QString, module);
    QFETCH(int, portIndex);

    FakeProcessor chassis;
    chassis.setTitle(processor);
    auto *pModule = new HNode;
    pModule->setTitle(module);
    pModule->setPortIndex(portIndex);
    // The module must sit under the chassis, since the result depends on the processor's title.
    chassis.addNode(pModule);
    QTEST(pModule->channelIndex(), "position");

    HNode orphan;
    orphan.setTitle(module);
    // Without a processor above it the same title yields -1.
    QCOMPARE(orphan.channelIndex(), -1);
}

void TestHNode::findCounterpart()
{
    HComposite other;
    auto *pProcessor = new FakeProcessor;
    other.addNode(pProcessor);
    // Builds a "Blocks" node with the fields that counterpart matching compares.
    auto makeBlock = [](int id, const QString &title, const QString &typeNum, int index) {
        auto *pBlock = new FakeNode(QStringLiteral("Blocks"));
        pBlock->setNodeId(id);
        pBlock->setTitle(title);
        pBlock->setTypeNum(typeNum);
        pBlock->setIndex(index);
        return pBlock;
    };
    // Both blocks in the tree share id, title and type number and differ only in index, so the
    // match below must also compare the index.
    pProcessor->addNode(makeBlock(3, QStringLiteral("Gain"), QStringLiteral("0"), 1));
    HNode *pTwin = makeBlock(3, QStringLiteral("Gain"), QStringLiteral("0"), 2);
    pProcessor->addNode(pTwin);

    // This block is never added to a tree, so the scoped pointer deletes it.
    QScopedPointer<HNode> pBlock(makeBlock(3, QStringLiteral("Gain"), QStringLiteral("0"), 2));
    QCOMPARE(pBlock->findCounterpart(&other, false), pTwin);
    // An import skips the nodes it has already merged into.
    pTwin->setFlags(HNode::FlagSeen);
    // With true, nodes already flagged FlagSeen are skipped, so the only match is ignored; with
    // false the same node is found again.
    QVERIFY(!pBlock->findCounterpart(&other, true));
    QCOMPARE(pBlock->findCounterpart(&other, false), pTwin);
    pBlock->setTypeNum(QStringLiteral("1"));
    // A different type number means no counterpart, and a null tree gives null.
    QVERIFY(!pBlock->findCounterpart(&other, false));
    QVERIFY(!pBlock->findCounterpart(nullptr, false));
}

void TestHNode::loadParametersResults()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString full = dir.filePath(QStringLiteral("full.xml"));
    const QString empty = dir.filePath(QStringLiteral("empty.xml"));
    const QString broken = dir.filePath(QStringLiteral("broken.xml"));
    // One template has a Windows-1252 header and CRLF line ends and holds one parameter; another
    // has controls but no parameters; the third breaks off in the middle of a parameter.
    QVERIFY(TestSupport::writeAll(full, "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\r\n<VMD><Parameters>"
                                        "<parameter><text>Level</text><type>Slider</type></parameter>"
                                        "</Parameters><Controls/></VMD>\r\n"));
    QVERIFY(TestSupport::writeAll(empty, "<?xml version=\"1.0\"?><VMD><Parameters/><Controls>"
                                         "<Control name=\"Set\" type=\"TextLink\"/></Controls></VMD>"));
    QVERIFY(TestSupport::writeAll(broken, "<?xml version=\"1.0\"?><VMD><Parameters>"
                                          "<parameter><text>Level</text><type>Slider</type></parameter>"
                                          "<parameter><text>Mute</text></Parameters>"));

    FakeNode node;
    node.setTemplatePath(full);
    // A file that parses and contains parameters returns 2 and loads its single parameter.
    QCOMPARE(node.loadParameters(), 2);
    QCOMPARE(parameterTexts(node), QStringList{"Level"});
    // Each load appends to the list, so it is cleared before the next template is tried.
    node.clearParameters();

    node.setTemplatePath(empty);
    // A file that parses but holds no parameters returns 1.
    QCOMPARE(node.loadParameters(), 1);

    node.setTemplatePath(broken);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Fatal error on line"));
    QCOMPARE(node.loadParameters(), 1); // never reported as loaded
    // Parameters read before the parse error stay in the list.
    QCOMPARE(parameterTexts(node), QStringList{"Level"});
    node.clearParameters();

    node.setTemplatePath(dir.filePath(QStringLiteral("missing.xml")));
    // A missing file returns 0.
    QCOMPARE(node.loadParameters(), 0);

    HNode noFolder; // a resource the data does not hold
    noFolder.setTitle(QStringLiteral("No Such Block"));
    QCOMPARE(noFolder.loadParameters(), 0);
}

VVB_TEST_MAIN(TestHNode)
#include "tst_hnode.moc"
