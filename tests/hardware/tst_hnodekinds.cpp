/*
 * Qt Test suite for the hardware node classes. It covers the factory that maps design type names
 * to node classes, I/O modules and blocks, control groups, parameter sets, room-combining nodes
 * and processor chassis. Most tests build nodes and feed them design properties through parse().
 * They then attach the nodes to a FakeProcessor, HChassis or HRoot and compare the resulting
 * labels, categories, model outlines, registry entries or emitted signals. Reload behaviour is
 * checked by parsing a second node and calling copyFrom on the first, with QSignalSpy recording
 * labelChangedByReload and listChangedByReload. DialogAnswer answers the modal parameter-set
 * dialog through its widgets, so prepareControl can run without a user.
 */
#include "dialogs/DModalDialog.h"
#include "dialogs/DParameterSetDialog.h"
#include "hardware/CParameter.h"
#include "hardware/HAudioIO.h"
#include "hardware/HBlock.h"
#include "hardware/HChassis.h"
#include "hardware/HDante.h"
#include "hardware/HEchoCanel.h"
#include "hardware/HGroup.h"
#include "hardware/HKRXLink.h"
#include "hardware/HNodeFactory.h"
#include "hardware/HParameterSet.h"
#include "hardware/HParameterSetList.h"
#include "hardware/HRCGroup.h"
#include "hardware/HRCGroupInfo.h"
#include "hardware/HRCRoom.h"
#include "hardware/HRoot.h"
#include "hardware/RoomInfo.h"
#include "support/DialogDriver.h"
#include "support/FakeNodes.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "utility/TreeItem.h"
#include "xml/XmlWriter.h"

#include <QListWidget>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QXmlAttributes>

using TestSupport::designProperty;
using TestSupport::xmlAttributes;

namespace {

// Passes each name/value pair to the node as a separate design property, in list order. A later
// pair for the same name is applied after an earlier one, and an empty list leaves the node
// untouched.
void parse(HNode *pNode, const QList<QPair<QString, QString>> &properties)
{
    for (const auto &property : properties)
        pNode->parseAttributes(designProperty(property.first, property.second));
}

// Builds the attributes of one assignment child element for parseChildAttributes. The value
// defaults to a null QString, which selectorAssignments uses for an assignment that carries no
// value.
QXmlAttributes assign(const QString &target, const QString &property, const QString &value = QString())
{
    return xmlAttributes({{"targetID", target}, {"targetProp", property}, {"targetValue", value}});
}

// Builds a range assignment aimed at the selector property. Minimum, maximum and step stay strings
// so the data rows can pass non-numeric text.
QXmlAttributes range(const QString &target, const QString &minimum, const QString &maximum, const QString &step)
{
    return xmlAttributes({{"targetID", target}, {"targetProp", "selector"}, {"targetMin", minimum},
                          {"targetMax", maximum}, {"targetStep", step}});
}

// Creates a parentless HChassis whose title and label are the same text. The caller owns it,
// either through QScopedPointer or by handing it to a parent with addNode.
HChassis *chassis(const QString &title, const QString &model = QString())
{
    auto *pChassis = new HChassis;
    parse(pChassis, {{"title", title}, {"label", title}});
    // An empty model skips platformFromModel, leaving the chassis platform at the defaults that
    // chassisDefaults checks.
    if (!model.isEmpty())
        pChassis->platformFromModel(model);
    return pChassis;
}

// Answers the parameter-set dialog through its widgets: ticks the given
// rows, moves the last row to the top, then presses OK (or Cancel).
struct DialogAnswer
{
    // Row indexes to tick, applied before any move; an index past the end is skipped because
    // item() then gives null.
    QList<int> ticks;
    // When set, the last row is selected and moved up until it reaches the top.
    bool moveLastUp = false;
    // 1 presses OK; any other value presses Cancel. The value is also returned as the dialog
    // result.
    int button = 1;
    // Row texts exactly as the dialog listed them, captured before any tick or move.
    QStringList shown;
    // The tests rely on this callback answering parameter-set dialogs opened while the
    // DialogAnswer is in scope. Any other dialog, or one without the m_pList widget, gets 0 and is
    // left untouched.
    ModalAnswer user{[this](DModalDialog *pDialog) {
        auto *pList = pDialog->findChild<QListWidget *>(QStringLiteral("m_pList"));
        if (!qobject_cast<DParameterSetDialog *>(pDialog) || !pList)
            return 0;
        shown = DialogDriver::rows(pList);
        for (int row : std::as_const(ticks)) {
            if (QListWidgetItem *pItem = pList->item(row))
                pItem->setCheckState(Qt::Checked);
        }
        // With three rows, selecting row 2 and clicking m_pMoveUp until the click reports false
        // moves that row to row 0. The other two rows keep their order below it.
        if (moveLastUp && pList->count() > 0) {
            DialogDriver::clickIndex(pList, pList->model()->index(pList->count() - 1, 0));
            while (DialogDriver::click(pDialog, QStringLiteral("m_pMoveUp"))) {
            }
        }
        // The pressed button and the returned value agree, so the caller sees the same outcome
        // either way.
        DialogDriver::press(pDialog, button == 1 ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        return button;
    }};
};

} // namespace

// Each slot is a Qt Test case; a slot with a _data partner runs once per row added there.
class TestHNodeKinds : public QObject
{
    Q_OBJECT

private slots:
    void factory_data();
    void factory();
    void moduleCardTypes();
    void moduleCategoryFromDictionary_data();
    void moduleCategoryFromDictionary();
    void moduleCollect();
    void channelModules();
    void danteChannelItems();
    void linkRelabelOnReload();
    void linkUnderEndpointIsDivErov();
    void blockLabels_data();
    void blockLabels();
    void blockChoiceText();
    void blockSupport_data();
    void blockSupport();
    void blockRegistersRoom();
    void blockReloadSignals();
    void routerTrimNeedsKnownPortCount_data();
    void routerTrimNeedsKnownPortCount();
    void refusedNodeIsReported();
    void groupTypes_data();
    void groupTypes();
    void selectorAssignments();
    void selectorRanges_data();
    void selectorRanges();
    void groupReload();
    void echoCanceller();
    void parameterSetsInTree();
    void parameterSetTemplatePaths();
    void parameterSetDialog();
    void parameterSetList();
    void roomsFromRegistry();
    void roomDefaultsWithoutGroupOrProcessor();
    void roomClickReachesRoomOnly();
    void queryPending();
    void chassisDefaults();
    void chassisProperties();
    void chassisTitleLookup_data();
    void chassisTitleLookup();
    void chassisSearches();
    void chassisGroupRows_data();
    void chassisGroupRows();
    void chassisWritesConnections();
};

// ---------------------------------------------------------------- factory

void TestHNodeKinds::factory_data()
{
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("cardType");
    // A null result is expected for the empty, GPI and DeviceNode rows.
    QTest::addColumn<QString>("className"); // empty: no node
    QTest::addColumn<int>("direction");
    // An empty type name yields no node.
    QTest::newRow("empty") << "" << "" << "" << 0;
    QTest::newRow("processor") << "Calvex" << "" << "HChassis" << 0;
    QTest::newRow("input") << "Input" << "VM-AI4" << "HAudioIO" << 1;
    // Type names are matched case-sensitively and without trimming. Both 'input' and ' Input' fall
    // back to a plain HBlock instead of HAudioIO.
    QTest::newRow("lower-case input") << "input" << "" << "HBlock" << 0;
    QTest::newRow("leading blank") << " Input" << "" << "HBlock" << 0;
    QTest::newRow("usb out") << "UsbTx" << "USB" << "HAudioIO" << 2;
    // A DivErov link reports direction 3 whatever the card type. For that reason factory() skips
    // the moduleType comparison for direction 3.
    QTest::newRow("link") << "DivErov" << "anything" << "HKRXLink" << 3;
    QTest::newRow("dante out") << "DanteTx" << "DANTE" << "HDante" << 2;
    // GPI and DeviceNode are refused: createNode returns null for them.
    QTest::newRow("GPI") << "GPI" << "" << "" << 0;
    QTest::newRow("device node") << "DeviceNode" << "" << "" << 0;
    QTest::newRow("group") << "Group" << "" << "HGroup" << 0;
    QTest::newRow("rc group") << "RCGroup" << "" << "HRCGroup" << 0;
    QTest::newRow("room") << "RCRoom" << "" << "HRCRoom" << 0;
    QTest::newRow("set") << "ParameterSet" << "" << "HParameterSet" << 0;
    QTest::newRow("list") << "PanelList" << "" << "HParameterSetList" << 0;
    // Logic is not special-cased by the factory and becomes an ordinary HBlock.
    QTest::newRow("logic") << "Logic" << "" << "HBlock" << 0;
}

void TestHNodeKinds::factory()
{
    QFETCH(QString, typeName);
    QFETCH(QString, cardType);
    QFETCH(QString, className);
    QFETCH(int, direction);
    // The created node has no parent, so QScopedPointer deletes it when the test row ends.
    QScopedPointer<HNode> pNode(HNodeFactory().createNode(typeName, cardType));
    if (className.isEmpty()) {
        QVERIFY(!pNode);
        return;
    }
    QVERIFY(pNode);
    QCOMPARE(QString::fromLatin1(pNode->metaObject()->className()), className);
    // Every created node is removable; only HChassis also carries FlagProcessor.
    QCOMPARE(pNode->flags(), HNode::FlagRemovable | (className == "HChassis" ? HNode::FlagProcessor : 0));
    // Only nodes that cast to HAudioIO have their direction and card type compared. For every
    // other class the direction column is not checked.
    if (auto *pModule = qobject_cast<HAudioIO *>(pNode.data())) {
        QCOMPARE(pModule->direction(), direction);
        if (direction != 3)
            QCOMPARE(pModule->moduleType(), cardType);
    }
}

// ---------------------------------------------------------------- I/O modules

void TestHNodeKinds::moduleCardTypes()
{
    // A card type containing a space keeps only the text before it, so 'VOIP 2' reports VOIP. Text
    // without a space, such as xVOIP, is kept whole.
    QCOMPARE(HAudioIO(QStringLiteral("VOIP 2"), 1).moduleType(), QStringLiteral("VOIP"));
    QCOMPARE(HAudioIO(QStringLiteral("xVOIP"), 1).moduleType(), QStringLiteral("xVOIP"));
    QCOMPARE(HAudioIO(QStringLiteral("VM-AI4"), 1).category(), QStringLiteral("Analog I/O"));
    // HDante keeps the full card type text, space included, unlike HAudioIO.
    QCOMPARE(HDante(QStringLiteral("VOIP 2"), 2).moduleType(), QStringLiteral("VOIP 2"));
    // A link reports Digital I/O without being given any card type.
    QCOMPARE(HKRXLink().category(), QStringLiteral("Digital I/O"));
}

void TestHNodeKinds::moduleCategoryFromDictionary_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("cardType");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("path");
    // The analog row keeps the default category but still resolves a template path. For that
    // reason isCategoryResolved is true for it.
    QTest::newRow("analog keeps default") << "KRX" << "VM-AI8" << 1 << "Analog I/O" << ":/data/KRX/Input_2.xml";
    QTest::newRow("digital") << "KRX" << "VM-DO4" << 2 << "Digital I/O" << ":/data/KRX/Out_0.xml";
    QTest::newRow("voip") << "KRX" << "VOIP 4" << 2 << "VoIP I/O" << ":/data/KRX/TelephonyOut.xml";
    QTest::newRow("usb") << "KRX" << "USB" << 1 << "USB I/O" << ":/data/KRX/UsbIn.xml";
    QTest::newRow("amplifier") << "AQ" << "AQ-OUT4" << 2 << "Amp I/O" << ":/data/AQ/Amp_1.xml";
    // An unknown card type, or a processor without a data folder, leaves the default category
    // unresolved with an empty template path.
    QTest::newRow("unknown card") << "KRX" << "VM-XYZ" << 1 << "Analog I/O" << "";
    QTest::newRow("no folder") << "" << "VM-DO4" << 2 << "Analog I/O" << "";
}

void TestHNodeKinds::moduleCategoryFromDictionary()
{
    QFETCH(QString, folder);
    QFETCH(QString, cardType);
    QFETCH(int, direction);
    QFETCH(QString, category);
    QFETCH(QString, path);
    // The processor carries the row's folder, which decides which dictionary the card type is
    // looked up in.
    FakeProcessor processor(QStringLiteral("Rack"), folder);
    auto *pModule = new HAudioIO(cardType, direction);
    QVERIFY(processor.addNode(pModule));
    // Resolved on attaching, before any template is read.
    QCOMPARE(pModule->category(), category);
    QCOMPARE(pModule->isCategoryResolved(), !path.isEmpty());
    // A null name asks for the module's own template path; it is empty whenever the category
    // stayed unresolved.
    QCOMPARE(pModule->parameterFilePath(QString()), path);
}

void TestHNodeKinds::moduleCollect()
{
    FakeProcessor processor;
    auto *pUsb = new HAudioIO(QStringLiteral("USB"), 1);
    auto *pDigital = new HAudioIO(QStringLiteral("VM-DI4"), 1);
    auto *pDante = new HDante(QStringLiteral("DANTE"), 1);
    processor.addNode(pUsb);
    processor.addNode(pDigital);
    processor.addNode(pDante);
    QList<HNode *> found;
    // Asking for Analog I/O returns all three modules in insertion order, the USB and HDante ones
    // included.
    QVERIFY(processor.collect(QStringLiteral("Analog I/O"), &found));
    QCOMPARE(found, (QList<HNode *>{pUsb, pDigital, pDante}));
    // The list is replaced, not appended to. After this call it holds only the digital module
    // although it held three before.
    QVERIFY(processor.collect(QStringLiteral("Digital I/O"), &found));
    QCOMPARE(found, QList<HNode *>{pDigital});
    // A category that starts with the word Dante followed by other text still finds the HDante
    // module.
    QVERIFY(processor.collect(QStringLiteral("Dante anything"), &found));
    QCOMPARE(found, QList<HNode *>{pDante});
    // collect returns false when nothing matches.
    QVERIFY(!processor.collect(QStringLiteral("PSTN I/O"), &found));
}

void TestHNodeKinds::channelModules()
{
    HKRXLink link;
    HDante dante;
    // Both node kinds receive identical properties so their channel handling can be compared
    // directly.
    for (HNode *pNode : {static_cast<HNode *>(&link), static_cast<HNode *>(&dante)})
        parse(pNode, {{"label", "Link A"}, {"label1", "L1"}, {"label2", "L2"}, {"cardPin1", "4"},
                      {"cardPin2", "x"}, {"level1", "0"}});
    // For HKRXLink, channelLabel is zero-based and prefixes the node label with a dash: index 1
    // gives 'Link A-L2'. Index 2 lies past the two labels and gives an empty string.
    QCOMPARE(link.label(), QStringLiteral("Link A"));
    QCOMPARE(link.channelLabel(1), QStringLiteral("Link A-L2"));
    QCOMPARE(link.channelLabel(2), QString());
    QCOMPARE(link.channelCount(), 2);
    // channelIndexOfLabel matches only the bare channel label; the prefixed form is not found and
    // gives -1.
    QCOMPARE(link.channelIndexOfLabel(QStringLiteral("L2")), 1);
    QCOMPARE(link.channelIndexOfLabel(QStringLiteral("Link A-L2")), -1);
    QVERIFY(link.hasRanges());
    // HDante returns the bare channel label without the node-label prefix, and an empty string for
    // a negative index.
    QCOMPARE(dante.channelLabel(1), QStringLiteral("L2"));
    QCOMPARE(dante.channelLabel(-1), QString());
    // channelNumber(N) reads cardPin(N+1). cardPin1 '4' gives 4, the non-numeric cardPin2 gives 0,
    // and the missing cardPin3 gives -1.
    QCOMPARE(dante.channelNumber(0), 4);
    QCOMPARE(dante.channelNumber(1), 0); // not a number
    QCOMPARE(dante.channelNumber(2), -1);
    QCOMPARE(dante.channelIndexOfLabel(QStringLiteral("L2")), 1);
}

void TestHNodeKinds::danteChannelItems()
{
    HRoot root;
    auto *pProcessor = new FakeProcessor(QStringLiteral("Rack"));
    // Giving the processor a Dante I/O group creates the section row that the module appears
    // under.
    pProcessor->setGroups({QStringLiteral("Dante I/O")});
    root.addNode(pProcessor);
    auto *pDante = new HDante(QStringLiteral("DANTE"), 1);
    parse(pDante, {{"label", "Stage"}, {"label1", "A"}, {"label2", "B"}, {"label3", "C"}});
    pProcessor->addNode(pDante);
    QStandardItemModel model;
    root.buildModel(&model);
    const QStringList outline = TestSupport::modelOutline(&model);
    // Each channel becomes a child row of the module, with one meter row numbered from 1 beneath
    // it.
    QCOMPARE(outline.mid(0, 9), (QStringList{"Rack", "  Dante I/O", "    Stage", "      A", "        Meter 1",
                                             "      B", "        Meter 2", "      C", "        Meter 3"}));
    QCOMPARE(pDante->parameters().size(), 15);
    QVERIFY(pDante->hasFlags(HNode::FlagPersistent));
}

void TestHNodeKinds::linkRelabelOnReload()
{
    HKRXLink link;
    parse(&link, {{"label", "Link A"}, {"label1", "L1"}, {"label2", "L2"}});
    HKRXLink newer;
    parse(&newer, {{"label", "Link A"}, {"label1", "L1"}, {"label2", "Out 2"}, {"label3", "L3"}});
    // copyFrom emits one signal per channel whose label changed, passing the old and the new
    // prefixed labels. The added third channel emits nothing, so only L2 to 'Out 2' is reported.
    QSignalSpy spy(&link, &HNode::labelChangedByReload);
    link.copyFrom(&newer);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Link A-L2"));
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("Link A-Out 2"));
    // The channel list is taken over from the newer node entirely, the added third label included.
    QCOMPARE(link.channelLabels(), (QStringList{"L1", "Out 2", "L3"}));

    HDante dante;
    parse(&dante, {{"label", "Old"}, {"label1", "A"}});
    HDante newDante;
    parse(&newDante, {{"label", "New"}, {"label1", "B"}});
    QSignalSpy danteSpy(&dante, &HNode::labelChangedByReload);
    // Two signals follow. The channel change comes first, and its first argument already carries
    // the new node label ('New-A'). The node label change from Old to New comes second.
    dante.copyFrom(&newDante);
    QCOMPARE(danteSpy.count(), 2);
    QCOMPARE(danteSpy.at(0).at(0).toString(), QStringLiteral("New-A"));
    QCOMPARE(danteSpy.at(1).at(0).toString(), QStringLiteral("Old"));
    QCOMPARE(danteSpy.at(1).at(1).toString(), QStringLiteral("New"));
}

void TestHNodeKinds::linkUnderEndpointIsDivErov()
{
    // A chassis whose model marks it as an endpoint forces the label of an added link to DivErov.
    QScopedPointer<HChassis> pEndpoint(chassis(QStringLiteral("IN-USB2T"), QStringLiteral("IN-USB2T")));
    auto *pLink = new HKRXLink;
    parse(pLink, {{"label", "Link"}});
    pEndpoint->addNode(pLink);
    QCOMPARE(pLink->label(), QStringLiteral("DivErov"));
    // Under a chassis built without a model, the link keeps the label parsed from the design.
    QScopedPointer<HChassis> pProcessor(chassis(QStringLiteral("KRX 880")));
    auto *pOther = new HKRXLink;
    parse(pOther, {{"label", "Link"}});
    pProcessor->addNode(pOther);
    QCOMPARE(pOther->label(), QStringLiteral("Link"));
}

// ---------------------------------------------------------------- blocks

void TestHNodeKinds::blockLabels_data()
{
    QTest::addColumn<QString>("bgmCount");
    QTest::addColumn<QStringList>("labels");
    // leftLabelList holds inputCount microphone labels followed by the background sources. With
    // inputCount 2 and bgmCount 2, Mic 1 and Mic 2 are skipped and CD and Radio follow None.
    QTest::newRow("two sources") << "2" << QStringList{"None", "CD", "Radio"};
    QTest::newRow("none") << "0" << QStringList{"None"};
    // A bgmCount past the end of the list is cut to the two sources actually listed.
    QTest::newRow("more than listed") << "5" << QStringList{"None", "CD", "Radio"};
    // A non-numeric count acts as zero, leaving only None.
    QTest::newRow("not a number") << "x" << QStringList{"None"};
}

void TestHNodeKinds::blockLabels()
{
    QFETCH(QString, bgmCount);
    QFETCH(QStringList, labels);
    HBlock block;
    parse(&block, {{"title", "Standard Room Combiner"}, {"leftLabelList", "Mic 1,Mic 2,CD,Radio"},
                   {"inputCount", "2"}, {"bgmCount", bgmCount}});
    QCOMPARE(block.labels(), labels);
    QVERIFY(block.zeroIsNone());
    // labelList must replace the stale content instead of appending to it, and it reports success.
    QStringList out{"stale"};
    QVERIFY(block.labelList(out));
    QCOMPARE(out, labels);
}

void TestHNodeKinds::blockChoiceText()
{
    HBlock block;
    parse(&block, {{"title", "Selector"}, {"name1", "Lobby"}, {"inLchName2", "Hall"}, {"label", "Sel"}});
    // choiceText takes the values of both name1 and inLchName2, each followed by a comma. Two
    // names therefore end with a trailing comma.
    QCOMPARE(block.choiceText(), QStringLiteral("Lobby,Hall,"));
    QCOMPARE(block.label(), QStringLiteral("Sel"));
    QCOMPARE(block.category(), QStringLiteral("Blocks"));
}

void TestHNodeKinds::blockSupport_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("supported");
    // initNode accepts only known block titles, matched case-sensitively, so 'gain' fails. A Logic
    // block is accepted only with the lib/toggleff.js script; latch.js is refused.
    QTest::newRow("gain") << "Gain" << "" << true;
    QTest::newRow("automix") << "AMM-Gated" << "" << true;
    QTest::newRow("logic toggle") << "Logic" << "lib/toggleff.js" << true;
    QTest::newRow("logic other") << "Logic" << "latch.js" << false;
    // Titles with a trailing number, such as 'Logic Output 4' and 'Virtual GPI 2', are accepted.
    QTest::newRow("logic output") << "Logic Output 4" << "" << true;
    QTest::newRow("virtual gpi") << "Virtual GPI 2" << "" << true;
    QTest::newRow("tone") << "Tone EQ" << "" << true;
    QTest::newRow("matrix") << "Matrix Mixer" << "" << false;
    QTest::newRow("gain lower") << "gain" << "" << false;
}

void TestHNodeKinds::blockSupport()
{
    QFETCH(QString, title);
    QFETCH(QString, script);
    QFETCH(bool, supported);
    HBlock block;
    parse(&block, {{"title", title}, {"scriptFile", script}});
    QCOMPARE(block.initNode(), supported);
}

void TestHNodeKinds::blockRegistersRoom()
{
    HChassis processor;
    auto *pRouter = new HBlock;
    parse(pRouter, {{"title", "Conference Room Router"}, {"label", "Router"}, {"roomName", "Board"},
                    {"roomNumber", "5"}, {"rcGroupNumber", "2"}, {"nodeID", "40"}, {"roomCombine", "{3|5}{5+7}{1|2}"}});
    QList<int> rooms;
    pRouter->parseLabelList(rooms);
    // From the brace groups, the result leaves out the block's own room 5 and the whole {1|2}
    // group, giving 3 and 7.
    QCOMPARE(rooms, (QList<int>{3, 7}));
    processor.addNode(pRouter);
    // attachRoomCombiner registers the block's room under its group and room numbers, which
    // findRoom(2, 5) then looks up.
    processor.attachRoomCombiner(pRouter);
    const RoomInfo *pRoom = processor.registry()->findRoom(2, 5);
    QVERIFY(pRoom);
    // The registered name joins the block label and roomName with a dash.
    QCOMPARE(pRoom->name(), QStringLiteral("Router-Board"));
    QCOMPARE(pRoom->pairedRooms(), (QList<int>{3, 7}));
    // A router registers groupCombiner 0, while the General Purpose Room Combiner below registers
    // 1.
    QCOMPARE(pRoom->groupCombiner(), 0);
    QCOMPARE(pRoom->nodeId(), 40);

    HBlock lists;
    parse(&lists, {{"title", "Conference Room Router"}, {"roomCombine", "[1,2][4][x]junk"}});
    rooms.clear();
    lists.parseLabelList(rooms);
    // With square brackets every number is kept. The non-numeric [x] and the unbracketed trailing
    // text are skipped.
    QCOMPARE(rooms, (QList<int>{1, 2, 4}));

    auto *pCombiner = new HBlock;
    parse(pCombiner, {{"title", "General Purpose Room Combiner"}, {"label", "Hall"}, {"roomName", "East"},
                      {"roomNumber", "1"}, {"rcGroupNumber", "2"}});
    processor.addNode(pCombiner);
    processor.attachRoomCombiner(pCombiner);
    QCOMPARE(processor.registry()->findRoom(2, 1)->groupCombiner(), 1);
    auto *pGain = new HBlock;
    parse(pGain, {{"title", "Gain"}, {"roomNumber", "9"}});
    processor.addNode(pGain);
    processor.attachRoomCombiner(pGain);
    // A Gain block registers no room, even though it carries a roomNumber.
    QVERIFY(!processor.registry()->findRoom(-1, 9));
}

void TestHNodeKinds::blockReloadSignals()
{
    HBlock block;
    parse(&block, {{"title", "AMM-Gated"}, {"label", "Mixer"}, {"inputLabel1", "Podium"},
                   {"inputLabel2", "Lectern"}, {"name1", "A"}});
    HBlock newer;
    parse(&newer, {{"title", "AMM-Gated"}, {"label", "Mixer 2"}, {"inputLabel1", "Podium"},
                   {"inputLabel2", "Table"}, {"name1", "B"}, {"roomNumber", "4"}, {"bgmCount", "0"}});
    QSignalSpy labels(&block, &HNode::labelChangedByReload);
    QSignalSpy lists(&block, &HNode::listChangedByReload);
    block.copyFrom(&newer);
    // Two label signals are emitted. The changed second input label (Lectern to Table) comes
    // first, and the node label (Mixer to Mixer 2) comes last. The unchanged Podium emits nothing.
    QCOMPARE(labels.count(), 2);
    QCOMPARE(labels.at(0).at(0).toString(), QStringLiteral("Lectern"));
    QCOMPARE(labels.at(1).at(1).toString(), QStringLiteral("Mixer 2"));
    // One list signal carries the new choice text built from name1.
    QCOMPARE(lists.count(), 1);
    QCOMPARE(lists.at(0).at(0).toString(), QStringLiteral("B,"));
    // Every design-derived field follows the new file.
    QCOMPARE(block.labels(), QStringList{"None"});
    QVERIFY(block.zeroIsNone());
    // Copying the same source again adds no list signal, so the signal tracks a changed list, not
    // every copy.
    block.copyFrom(&newer);
    QCOMPARE(lists.count(), 1);
}

void TestHNodeKinds::routerTrimNeedsKnownPortCount_data()
{
    QTest::addColumn<QString>("teleconInputs");
    QTest::addColumn<int>("kept");
    // Only a teleconInputs of 0 trims the router, down to 4 of the 20 parameters. An absent value,
    // -1, 8 and 9 all keep every parameter.
    QTest::newRow("absent") << "" << 20;
    QTest::newRow("minus one") << "-1" << 20;
    QTest::newRow("none") << "0" << 4;
    QTest::newRow("eight") << "8" << 20;
    QTest::newRow("nine") << "9" << 20;
}

void TestHNodeKinds::routerTrimNeedsKnownPortCount()
{
    QFETCH(QString, teleconInputs);
    QFETCH(int, kept);
    HBlock router;
    parse(&router, {{"title", "Conference Room Router"}});
    if (!teleconInputs.isEmpty())
        parse(&router, {{"teleconInputs", teleconInputs}});
    // Twenty plain parameters, P0 to P19, are appended straight to the list so the trim has
    // something to remove.
    for (int i = 0; i < 20; ++i) {
        auto *pParameter = new CParameter;
        pParameter->setText(QStringLiteral("P%1").arg(i));
        router.parameterList()->append(pParameter);
    }
    router.applyRoomRouterPorts();
    QCOMPARE(router.parameters().size(), kept);
}

void TestHNodeKinds::refusedNodeIsReported()
{
    FakeProcessor processor;
    // A null node is refused, and addNode reports it with false.
    QVERIFY(!processor.addNode(nullptr));
    auto *pGroup = new HGroup;
    // The refused block lives on the stack. Because no parent accepts it, nothing else deletes it
    // and it keeps no parent pointer.
    HBlock orphan;
    QVERIFY(!pGroup->addNode(&orphan)); // a leaf takes nothing
    QVERIFY(!orphan.parentNode());
    // A composite given amplifier titles refuses an ordinary block and leaves it parentless.
    HComposite amplifierGroup;
    amplifierGroup.setAmpTitles({QStringLiteral("AZR 4400")});
    HBlock block;
    QVERIFY(!amplifierGroup.addNode(&block));
    QVERIFY(!block.parentNode());
    // The heap group is added last, so the processor owns it and deletes it at the end of the
    // test.
    QVERIFY(processor.addNode(pGroup));
}

// ---------------------------------------------------------------- control groups

void TestHNodeKinds::groupTypes_data()
{
    QTest::addColumn<QString>("groupType");
    QTest::addColumn<QString>("typeNumber");
    // The four known groupType names map to type numbers 0 to 3. A name in the wrong case, such as
    // 'mute', leaves the preset number untouched.
    QTest::newRow("level") << "Level" << "0";
    QTest::newRow("level and mute") << "Level + Mute" << "1";
    QTest::newRow("mute") << "Mute" << "2";
    QTest::newRow("selector") << "Selector" << "3";
    QTest::newRow("lower case") << "mute" << "7";
}

void TestHNodeKinds::groupTypes()
{
    QFETCH(QString, groupType);
    QFETCH(QString, typeNumber);
    HGroup group;
    // Presetting 7 shows whether initNode overwrites the type number or keeps it.
    group.setTypeNum(QStringLiteral("7"));
    parse(&group, {{"title", "Group"}, {"groupType", groupType}, {"label", "G"}});
    QVERIFY(group.initNode());
    QCOMPARE(group.groupType(), groupType);
    QCOMPARE(group.typeNum(), typeNumber);
    QCOMPARE(group.label(), QStringLiteral("G"));
    QCOMPARE(group.dataFolder(), QStringLiteral("Velmora"));
}

void TestHNodeKinds::selectorAssignments()
{
    HGroup group;
    parse(&group, {{"groupType", "Selector"}});
    QSignalSpy lists(&group, &HNode::listChangedByReload);
    group.parseChildAttributes(assign("x", "name1", "Unset"), false); // target 0: applied, target stays unset
    // The first assignment with a numeric targetID fixes targetId to 7. The nameA property is
    // accepted as an entry.
    group.parseChildAttributes(assign("7", "nameA", "Source A"), true);
    group.parseChildAttributes(assign("9", "name1", "Other"), true);  // another target: ignored
    // 'Name1' with a capital is not taken as a name and adds no entry.
    group.parseChildAttributes(assign("7", "Name1", "Capital"), true);
    // A selectorX assignment without a value adds no entry.
    group.parseChildAttributes(assign("7", "selectorX"), true);
    group.parseChildAttributes(assign("7", "name2", "Source B"), false);
    QCOMPARE(group.targetId(), 7);
    QCOMPARE(group.entries(), (QStringList{"Unset", "Source A", "Source B"}));
    QCOMPARE(lists.count(), 3); // reload assignments not ignored
    // The list signal names the group 'Group' although no title was parsed.
    QCOMPARE(lists.at(0).at(0).toString(), QStringLiteral("Group"));

    HGroup level;
    parse(&level, {{"groupType", "Level"}});
    level.parseChildAttributes(assign("7", "name1", "A"), true);
    // A Level group records no entries from name assignments.
    QVERIFY(level.entries().isEmpty());
}

void TestHNodeKinds::selectorRanges_data()
{
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("entries");
    // Entries run from minimum to maximum inclusive in the given step, each wrapped in angle
    // brackets. From 0 to 5 in steps of 2 this gives <0>, <2> and <4>.
    QTest::newRow("one to four") << "1" << "4" << "1" << QStringList{"<1>", "<2>", "<3>", "<4>"};
    QTest::newRow("single") << "3" << "3" << "1" << QStringList{"<3>"};
    // A reversed range, a step of zero or below, or non-numeric text gives no entries at all.
    QTest::newRow("reversed") << "4" << "3" << "1" << QStringList();
    QTest::newRow("step two") << "0" << "5" << "2" << QStringList{"<0>", "<2>", "<4>"};
    QTest::newRow("step zero") << "1" << "4" << "0" << QStringList();
    QTest::newRow("negative step") << "1" << "4" << "-1" << QStringList();
    QTest::newRow("not a number") << "1" << "four" << "1" << QStringList();
    // Near the end of the 32-bit range the next value must not wrap around.
    QTest::newRow("top of range") << "2147483000" << "2147483647" << "1000" << QStringList{"<2147483000>"};
}

void TestHNodeKinds::selectorRanges()
{
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    QFETCH(QString, step);
    QFETCH(QStringList, entries);
    HGroup group;
    parse(&group, {{"groupType", "Selector"}});
    group.parseChildAttributes(range("7", minimum, maximum, step), false);
    QCOMPARE(group.entries(), entries);
}

void TestHNodeKinds::groupReload()
{
    HGroup huge;
    parse(&huge, {{"groupType", "Selector"}});
    // A full 32-bit range is cut at HGroup::MaxRangeEntries with a warning. ignoreMessage makes Qt
    // Test fail the case if that warning is not emitted.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cut at 1000 entries")));
    huge.parseChildAttributes(range("7", "0", "2147483647", "1"), false);
    QCOMPARE(huge.entries().size(), HGroup::MaxRangeEntries);
    // Counting from 0, the thousandth entry is <999>.
    QCOMPARE(huge.entries().last(), QStringLiteral("<999>"));

    HGroup newer;
    parse(&newer, {{"title", "Group"}, {"label", "Renamed"}, {"groupType", "Mute"}});
    // The source is initialised so that its type number already follows Mute before it is copied.
    newer.initNode();
    QSignalSpy labels(&huge, &HNode::labelChangedByReload);
    // copyFrom takes over the new type and clears the selector target and entries. The label
    // change is reported once, with Renamed as the new value.
    huge.copyFrom(&newer);
    QCOMPARE(labels.count(), 1);
    QCOMPARE(labels.at(0).at(1).toString(), QStringLiteral("Renamed"));
    QCOMPARE(huge.groupType(), QStringLiteral("Mute"));
    QCOMPARE(huge.typeNum(), QStringLiteral("2"));
    QCOMPARE(huge.targetId(), 0);
    QVERIFY(huge.entries().isEmpty());
}

void TestHNodeKinds::echoCanceller()
{
    FakeProcessor processor;
    auto *pEcho = new HEchoCanel;
    parse(pEcho, {{"title", "AEC"}, {"label", "Echo"}});
    processor.addNode(pEcho);
    // initNode replaces the parsed title AEC with EchoCancel and gives the node its echo
    // cancellation category.
    QVERIFY(pEcho->initNode());
    QCOMPARE(pEcho->title(), QStringLiteral("EchoCancel"));
    QCOMPARE(pEcho->category(), QStringLiteral("Echo Cancellation"));
    QCOMPARE(pEcho->parameterFilePath(QString()), QStringLiteral(":/data/KRX/EchoCancel_0.xml"));
    QCOMPARE(pEcho->loadParameters(), 0);
}

// ---------------------------------------------------------------- parameter sets

void TestHNodeKinds::parameterSetsInTree()
{
    HRoot root;
    auto *pProcessor = new FakeProcessor;
    root.addNode(pProcessor);
    QList<HParameterSet *> sets;
    for (const char *label : {"Dawn", "Noon", "Dusk"}) {
        auto *pSet = new HParameterSet;
        parse(pSet, {{"title", "Param Set."}, {"label", label}});
        // initNode normalises the title 'Param Set.' to ParamSet and sets type number 0.
        QVERIFY(pSet->initNode());
        pProcessor->addNode(pSet);
        sets << pSet;
    }
    QCOMPARE(sets.first()->title(), QStringLiteral("ParamSet"));
    QCOMPARE(sets.first()->typeNum(), QStringLiteral("0"));
    QStandardItemModel model;
    root.buildModel(&model);
    // Row 2 of the model is the ParameterSets section, after the rows built for the processor.
    QStandardItem *pSection = model.item(2);
    QCOMPARE(pSection->text(), QStringLiteral("ParameterSets"));
    // In the section, a ParameterList entry comes first, followed by each set in insertion order.
    QCOMPARE(TestSupport::modelOutline(&model).mid(4, 5),
             (QStringList{"ParameterSets", "  ParameterList", "  Dawn", "  Noon", "  Dusk"}));
    // Only the first set holds two parameters, the first being a DropList. The later sets hold a
    // single ParameterSet parameter.
    QCOMPARE(sets.first()->parameters().size(), 2);
    QCOMPARE(sets.at(1)->parameters().size(), 1);
    QCOMPARE(sets.first()->parameters().first()->type(), QStringLiteral("DropList"));
    QCOMPARE(sets.at(1)->parameters().first()->type(), QStringLiteral("ParameterSet"));
    // flags() is converted to int so the item flags can be compared as a plain number.
    QCOMPARE(int(pSection->child(1)->flags()), 49 | 0x404);
    // The first set's DropList parameter is bound to the ParameterList row, child 0 of the
    // section.
    QCOMPARE(sets.first()->parameters().first()->item(), pSection->child(0));
}

void TestHNodeKinds::parameterSetTemplatePaths()
{
    HParameterSet set;
    parse(&set, {{"title", "Scene Set"}, {"label", "Dawn"}});
    set.initNode();
    QStandardItemModel model;
    HRoot root;
    auto *pProcessor = new FakeProcessor;
    root.addNode(pProcessor);
    auto *pSet = new HParameterSet;
    parse(pSet, {{"title", "Scene Set"}, {"label", "Dawn"}});
    pSet->initNode();
    pProcessor->addNode(pSet);
    root.buildModel(&model);
    // The path depends on the name asked for. ParameterList gives the list template, the set's own
    // label gives the set template, and any other name gives an empty string.
    QCOMPARE(pSet->parameterFilePath(QStringLiteral("ParameterList")), QStringLiteral(":/data/Velmora/ParamList_0.xml"));
    QCOMPARE(pSet->parameterFilePath(QStringLiteral("Dawn")), QStringLiteral(":/data/Velmora/SceneSet_0.xml"));
    QCOMPARE(pSet->parameterFilePath(QStringLiteral("Other")), QString());
    QString name = QStringLiteral("Dawn");
    // The name is passed by reference and comes back null after clearing.
    pSet->clearParameterList(name);
    QVERIFY(name.isNull());
}

void TestHNodeKinds::parameterSetDialog()
{
    HRoot root;
    auto *pProcessor = new FakeProcessor;
    root.addNode(pProcessor);
    QList<HParameterSet *> sets;
    for (const char *label : {"Dawn", "Noon", "Dusk"}) {
        auto *pSet = new HParameterSet;
        parse(pSet, {{"title", "ParamSet"}, {"label", label}});
        pProcessor->addNode(pSet);
        // Every set starts at sort key 9, so any key the dialog assigns shows up as a change.
        pSet->setSortKey(9);
        sets << pSet;
    }
    QStandardItemModel model;
    root.buildModel(&model);
    HParameterSet *pFirst = sets.first();
    QVERIFY(pFirst->prepareControl(QStringLiteral("Noon"), nullptr) == false); // not its parameter
    QVERIFY(sets.at(1)->prepareControl(QStringLiteral("Noon"), nullptr));     // its own entry: no dialog

    {   // Cancel changes nothing.
        DialogAnswer answer;
        answer.ticks = {0};
        answer.button = 0;
        // With Cancel, prepareControl returns false. The dialog lists the sets in tree order and
        // no sort key changes.
        QVERIFY(!pFirst->prepareControl(QStringLiteral("ParameterList"), nullptr));
        QCOMPARE(answer.shown, (QStringList{"Dawn", "Noon", "Dusk"}));
        QCOMPARE(pFirst->sortKey(), 9);
    }
    {   // OK without a tick is not possible.
        DialogAnswer answer;
        // The default answer ticks nothing and presses OK. prepareControl still returns false and
        // no key moves.
        QVERIFY(!pFirst->prepareControl(QStringLiteral("ParameterList"), nullptr));
        QCOMPARE(sets.at(2)->sortKey(), 9);
    }
    {   // Dusk moved to the top, Dusk and Noon ticked.
        DialogAnswer answer;
        answer.ticks = {1, 2};
        answer.moveLastUp = true;
        // The ticks land on rows 1 and 2 (Noon, Dusk) before the move, and the move leaves Dusk,
        // Dawn, Noon. Ticked sets are numbered among ticked rows only, so Dusk gets 0 and Noon 1.
        // The unticked Dawn gets -1.
        QVERIFY(pFirst->prepareControl(QStringLiteral("ParameterList"), nullptr));
        QCOMPARE(sets.at(2)->sortKey(), 0);
        QCOMPARE(sets.at(1)->sortKey(), 1);
        QCOMPARE(sets.at(0)->sortKey(), -1);
    }
}

void TestHNodeKinds::parameterSetList()
{
    FakeProcessor processor;
    for (const char *id : {"12", "12", "13"}) {
        auto *pSet = new HParameterSet;
        // Labels come from childCount before each add, giving Set 0, Set 1 and Set 2.
        parse(pSet, {{"label", QStringLiteral("Set %1").arg(processor.childCount())}});
        // Two sets share id 12, while the third uses 13.
        pSet->setIdText(QString::fromLatin1(id));
        processor.addNode(pSet);
    }
    auto *pList = new HParameterSetList;
    processor.addNode(pList);
    QSignalSpy lists(pList, &HNode::listChangedByReload);
    // Adding entries by id text changes the list without emitting listChangedByReload. A
    // non-numeric id is kept as 0.
    pList->addParameterSet(QStringLiteral("12"));
    pList->addParameterSet(QStringLiteral("none"));
    QCOMPARE(pList->setIds(), (QList<int>{12, 0}));
    QCOMPARE(pList->setNames(), (QStringList{"Set 0", "Set 1"}));
    QCOMPARE(lists.count(), 0);
    QStringList names;
    QList<int> ids;
    // parameterSetLists fills the given lists and reports success when there are entries.
    QVERIFY(pList->parameterSetLists(names, ids));
    QCOMPARE(ids, (QList<int>{12, 0}));

    HParameterSetList newer;
    parse(&newer, {{"label", "Weekly"}});
    pList->copyFrom(&newer);
    // copyFrom clears the ids and marks the list as changed.
    QVERIFY(pList->setIds().isEmpty());
    QVERIFY(pList->isListChanged());
    pList->addParameterSet(QStringLiteral("13"));
    QCOMPARE(pList->setNames(), QStringList{"Set 2"});
    // A later add does emit, and the signal names the node 'Parameter Set List'.
    QCOMPARE(lists.last().at(0).toString(), QStringLiteral("Parameter Set List"));
}

// ---------------------------------------------------------------- room-combining nodes

void TestHNodeKinds::roomsFromRegistry()
{
    HChassis processor;
    // Rooms 1, 2 and 4 are registered in group 3, each with node id 30 plus the room number.
    for (int room : {1, 2, 4})
        processor.registry()->addRoom(room, QStringLiteral("Block-Room %1").arg(room), 3, 1, 30 + room, {});
    auto *pGroup = new HRCGroup;
    pGroup->setIdText(QStringLiteral("3"));
    pGroup->setIndex(3);
    pGroup->setLabel(QStringLiteral("Wing"));
    processor.addNode(pGroup);
    QCOMPARE(processor.registry()->findGroup(3) != nullptr, true);
    HNodeFactory factory;
    QSignalSpy colours(pGroup, &HNode::updateComboColorList);
    pGroup->createRooms(&factory, false);
    QCOMPARE(pGroup->childCount(), 2); // room 4 follows a gap
    auto *pRoom = qobject_cast<HRCRoom *>(pGroup->childAt(1));
    // The room label is the full registry name in square brackets.
    QCOMPARE(pRoom->label(), QStringLiteral("[Block-Room 2]"));
    QCOMPARE(pRoom->idText(), QStringLiteral("2"));
    // The node id comes from the registry: 30 + 2 = 32.
    QCOMPARE(pRoom->nodeId(), 32);
    QCOMPARE(pRoom->roomColor(0), QStringLiteral("lightgray"));
    QVERIFY(!pGroup->hasFlags(HNode::FlagRemovable));
    QVERIFY(!pRoom->hasFlags(HNode::FlagRemovable));
    // The first creation emits no colour-list update; the rebuild with true below emits exactly
    // one.
    QCOMPARE(colours.count(), 0);
    QCOMPARE(pGroup->findRoomNode(QStringLiteral("2")), pRoom);
    // Searching the group for RCRooms returns its first room, and searching for RCGroups returns
    // the group itself.
    QCOMPARE(pGroup->findByCategory(QStringLiteral("RCRooms")), pGroup->childAt(0));
    QCOMPARE(pGroup->findByCategory(QStringLiteral("RCGroups")), pGroup);
    QList<HNode *> found;
    QVERIFY(pGroup->collect(QStringLiteral("RCGroups"), &found));
    QCOMPARE(found, QList<HNode *>{pGroup});

    // Again, with room 2 renamed: the node stays and is relabelled.
    processor.registry()->addRoom(2, QStringLiteral("Block-Annex"), 3, 1, 32, {});
    QSignalSpy relabel(pRoom, &HNode::labelChangedByReload);
    // With true, the existing room node is kept and relabelled instead of replaced, and the child
    // count stays at 2.
    pGroup->createRooms(&factory, true);
    QCOMPARE(pGroup->childAt(1), pRoom);
    QCOMPARE(pRoom->label(), QStringLiteral("[Block-Annex]"));
    QCOMPARE(relabel.count(), 1);
    QCOMPARE(colours.count(), 1);
    QCOMPARE(pGroup->childCount(), 2);
}

void TestHNodeKinds::roomDefaultsWithoutGroupOrProcessor()
{
    HRCRoom loose;
    // Each node kind has its own default colour: purple for a loose room, light blue for a group
    // and black for a block.
    QCOMPARE(loose.roomColor(1), QStringLiteral("purple"));
    QVERIFY(!loose.isQueryPending());
    QCOMPARE(loose.queryCommand(), QString());
    HRCGroup group;
    QCOMPARE(group.roomColor(1), QStringLiteral("lightblue"));
    QVERIFY(group.comboColorList().isEmpty());
    QCOMPARE(HBlock().roomColor(1), QStringLiteral("black"));

    // Made from design nodes under a processor: a room whose parent is no
    // group and a group whose parent is no processor answer the defaults.
    FakeProcessor processor;
    auto *pRoom = new HRCRoom;
    auto *pGroup = new HRCGroup;
    processor.addNode(pRoom);
    processor.addNode(pGroup);
    QCOMPARE(pRoom->roomColor(1), QStringLiteral("purple"));
    QStringList names{"x"};
    // These calls run on a room with no group parent, and nothing is asserted about their effect.
    pRoom->combinedRoomNames(1, names);
    pRoom->processResponse(QStringLiteral("GRC 1,[1,2]"));
    QCOMPARE(pGroup->roomColor(1), QStringLiteral("lightblue"));
    // A null factory under a parent that is not an HChassis adds no rooms.
    pGroup->createRooms(nullptr, true);
    QCOMPARE(pGroup->childCount(), 0);
}

void TestHNodeKinds::roomClickReachesRoomOnly()
{
    HChassis processor;
    processor.registry()->addRoom(1, QStringLiteral("A-One"), 1, 1, 11, {});
    processor.registry()->addRoom(2, QStringLiteral("A-Two"), 1, 1, 12, {});
    auto *pGroup = new HRCGroup;
    pGroup->setIdText(QStringLiteral("1"));
    processor.addNode(pGroup);
    HNodeFactory factory;
    pGroup->createRooms(&factory, false);
    HNode *pOne = pGroup->childAt(0);
    HNode *pTwo = pGroup->childAt(1);
    QSignalSpy oneColour(pOne, &HNode::updateRoomColor);
    QSignalSpy oneSend(pOne, &HNode::sendMessage);
    QSignalSpy twoColour(pTwo, &HNode::updateRoomColor);
    // Clicking room one turns only that room crimson and sends one message; room two gets no
    // colour signal.
    pOne->controlClicked();
    QCOMPARE(oneColour.count(), 1);
    QCOMPARE(oneColour.at(0).at(0).toString(), QStringLiteral("crimson"));
    QCOMPARE(oneSend.count(), 1);
    QCOMPARE(twoColour.count(), 0);
    QCOMPARE(pOne->roomColor(0), QStringLiteral("crimson"));
}

void TestHNodeKinds::queryPending()
{
    HChassis processor;
    auto *pGroup = new HRCGroup;
    pGroup->setIdText(QStringLiteral("4"));
    processor.addNode(pGroup);
    QVERIFY(!pGroup->isQueryPending());
    // queryCommand builds 'GRC', the group id and a carriage return, and marks a query as pending.
    QCOMPARE(pGroup->queryCommand(), QStringLiteral("GRC 4\r"));
    QVERIFY(pGroup->isQueryPending());
    QSignalSpy ready(pGroup, &HNode::queryResponseReady);
    // A matching response emits queryResponseReady. The pending state may clear only after this
    // call returns, so QTRY polls for up to five seconds.
    pGroup->processResponse(QStringLiteral("GRC 4,"));
    QCOMPARE(ready.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!pGroup->isQueryPending(), 5000);
}

// ---------------------------------------------------------------- processors

void TestHNodeKinds::chassisDefaults()
{
    HChassis chassis;
    QCOMPARE(chassis.serialPort(), QStringLiteral("10055"));
    QCOMPARE(chassis.platform(), QStringLiteral("KRX"));
    QVERIFY(chassis.ipAddress().isEmpty() && chassis.ipPort().isEmpty() && chassis.monitorPort().isEmpty());
    QCOMPARE(chassis.flags(), HNode::FlagProcessor | HNode::FlagRemovable);
    // A new chassis has no transport and is not connected.
    QVERIFY(!chassis.transport());
    QVERIFY(!chassis.isConnected());
    QCOMPARE(chassis.category(), QStringLiteral("Chassis"));
    QCOMPARE(chassis.dataFolder(), QStringLiteral("KRX"));
}

void TestHNodeKinds::chassisProperties()
{
    HChassis chassis;
    parse(&chassis, {{"ipAddress", "10.1.1.1"}, {"ipPort", "80"}, {"monitorPort", "81"},
                     {"serialPortNumber", "2000"}, {"isMainKRX", "true"}, {"label", "Rack"}});
    QCOMPARE(chassis.ipAddress(), QStringLiteral("10.1.1.1"));
    QCOMPARE(chassis.serialPort(), QStringLiteral("2000"));
    QCOMPARE(chassis.label(), QStringLiteral("Rack"));
    // 'true' in lower case does not set FlagMainProcessor, whereas 'True' does.
    QVERIFY(!chassis.hasFlags(HNode::FlagMainProcessor));
    parse(&chassis, {{"isMainKRX", "True"}});
    QVERIFY(chassis.hasFlags(HNode::FlagMainProcessor));

    // The model text decides the platform. A model that matches no pattern keeps the default, the
    // lower-case 'in-usb' clears the platform, and 'IN-USB4' restores it and marks the chassis as
    // an endpoint.
    chassis.platformFromModel(QStringLiteral("VMP 12"));
    QCOMPARE(chassis.platform(), QStringLiteral("KRX"));
    QVERIFY(!chassis.isEndpoint());
    chassis.platformFromModel(QStringLiteral("in-usb"));
    QCOMPARE(chassis.platform(), QString());
    chassis.platformFromModel(QStringLiteral("IN-USB4"));
    QCOMPARE(chassis.platform(), QStringLiteral("KRX"));
    QVERIFY(chassis.isEndpoint());
    // deviceType changes the data folder independently of the platform.
    parse(&chassis, {{"deviceType", "AZ 2160"}});
    QCOMPARE(chassis.dataFolder(), QStringLiteral("AZ"));

    // setProperty matches lower-case property names only, so the upper-case IPADDRESS is ignored.
    chassis.setProperty(QStringLiteral("ipaddress"), QStringLiteral("10.2.2.2"));
    chassis.setProperty(QStringLiteral("platform"), QStringLiteral("AQ"));
    chassis.setProperty(QStringLiteral("IPADDRESS"), QStringLiteral("ignored"));
    QCOMPARE(chassis.ipAddress(), QStringLiteral("10.2.2.2"));
    QCOMPARE(chassis.platform(), QStringLiteral("AQ"));
}

void TestHNodeKinds::chassisTitleLookup_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("known");
    QTest::newRow("model") << "KRX 880" << "KRX 880" << true;
    // A title equal to a known model, or followed by a suffix in parentheses, is found. A title
    // that starts with the bracket is not.
    QTest::newRow("main") << "KRX 880" << "KRX 880 (Main)" << true;
    QTest::newRow("other suffix") << "KRX 880" << "KRX 880 (Rack 2)" << true;
    QTest::newRow("leading bracket") << "KRX 880" << "(KRX 880)" << false;
    QTest::newRow("amplifier") << "AQ 2125" << "AQ 2125" << true;
    // The model column selects the folder searched, so an amplifier title is not found in the
    // processor folder.
    QTest::newRow("amplifier in wrong folder") << "KRX" << "AQ 2125" << false;
    QTest::newRow("unknown") << "KRX 880" << "KRX 9999" << false;
}

void TestHNodeKinds::chassisTitleLookup()
{
    QFETCH(QString, model);
    QFETCH(QString, title);
    QFETCH(bool, known);
    QScopedPointer<HChassis> pChassis(chassis(title, model));
    // Unknown titles log a warning starting 'Failed to find the chassis title'; only those rows
    // expect it.
    if (!known)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Failed to find the chassis title")));
    QCOMPARE(pChassis->initNode(), known);
}

void TestHNodeKinds::chassisSearches()
{
    HRoot root;
    HChassis *pChassis = chassis(QStringLiteral("KRX 880"));
    pChassis->setNodeId(3);
    root.addNode(pChassis);
    auto *pBlock = new HBlock;
    parse(pBlock, {{"title", "Gain"}, {"label", "G"}});
    pChassis->addNode(pBlock);
    // Searching by category alone does not return the child block, whereas adding the label
    // attribute finds it.
    QVERIFY(!pChassis->findByCategory(QStringLiteral("Blocks")));
    QCOMPARE(pChassis->findByCategoryAndAttribute(QStringLiteral("Blocks"), QStringLiteral("label"), QStringLiteral("G")),
             pBlock);
    QCOMPARE(root.findByCategoryAndId(QStringLiteral("Chassis"), 3), pChassis);
    QList<HNode *> found;
    QVERIFY(root.collect(QStringLiteral("Chassis"), &found));
    QCOMPARE(found, QList<HNode *>{pChassis});

    QScopedPointer<HChassis> pMain(chassis(QStringLiteral("KRX 880 (Main)")));
    pMain->setNodeId(3);
    // The lookup finds the chassis with the same node id despite the (Main) suffix. With true it
    // skips chassis flagged FlagSeen, and a different title finds none.
    QCOMPARE(pMain->findCounterpart(&root, false), pChassis);
    pChassis->setFlags(HNode::FlagSeen);
    QVERIFY(!pMain->findCounterpart(&root, true));
    pMain->setTitle(QStringLiteral("KRX 440"));
    QVERIFY(!pMain->findCounterpart(&root, false));
}

void TestHNodeKinds::chassisGroupRows_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("processor") << "KRX 880" << "KRX 880"
                               << QStringList{"Analog I/O", "Digital I/O", "Dante I/O", "Blocks"};
    QTest::newRow("telephone endpoint") << "IN-USB2T" << "IN-USB2T"
                                        << QStringList{"Analog I/O", "Digital I/O", "PSTN I/O", "VoIP I/O",
                                                       "USB I/O", "Dante I/O", "Blocks"};
    QTest::newRow("usb endpoint") << "IN-USB4" << "IN-USB4"
                                  << QStringList{"Analog I/O", "Digital I/O", "USB I/O", "Dante I/O", "Blocks"};
    QTest::newRow("amplifier") << "AQ 2125" << "AQ 2125" << QStringList{"Amp I/O"};
    QTest::newRow("unknown platform") << "X 1" << "X 1" << QStringList{"Analog I/O", "Digital I/O"};
    QTest::newRow("azr amplifier") << "AZR 2400" << "AZR 2400" << QStringList();
}

void TestHNodeKinds::chassisGroupRows()
{
    QFETCH(QString, title);
    QFETCH(QString, model);
    QFETCH(QStringList, rows);
    HRoot root;
    root.addNode(chassis(title, model));
    QStandardItemModel standardModel;
    root.buildModel(&standardModel);
    QStringList outline = TestSupport::modelOutline(&standardModel);
    outline = outline.mid(0, outline.size() - 4); // the four sections
    // An empty row list means the chassis produces no rows at all, only the four trailing sections
    // remain.
    if (rows.isEmpty()) {
        QVERIFY(outline.isEmpty());
        return;
    }
    QCOMPARE(outline.takeFirst(), title);
    // Each expected group row is prefixed with two spaces to match its indent under the chassis
    // row.
    QCOMPARE(outline, rows.replaceInStrings(QRegularExpression(QStringLiteral("^")), QStringLiteral("  ")));
    // The first group row stores the chassis node pointer under HandleRole.
    QCOMPARE(standardModel.item(0)->child(0)->data(TreeItem::HandleRole), QVariant(quint64(quintptr(root.childAt(0)))));
}

void TestHNodeKinds::chassisWritesConnections()
{
    HRoot root;
    const auto add = [&root](const QString &label, int nodeId, const QString &address, bool inUse) {
        // Every chassis shares one title; the label and node id tell them apart.
        HChassis *pChassis = chassis(QStringLiteral("KRX 880 (Main)"));
        pChassis->setLabel(label);
        pChassis->setNodeId(nodeId);
        parse(pChassis, {{"ipAddress", address}, {"monitorPort", "51"}});
        if (inUse)
            pChassis->setFlags(HNode::FlagInUse);
        root.addNode(pChassis);
        return pChassis;
    };
    add(QStringLiteral("Rack A"), 0, QStringLiteral("10.0.0.1"), true);
    add(QStringLiteral("Rack B"), 5, QStringLiteral("10.0.0.1"), true);  // same address: not again
    add(QStringLiteral("Rack C"), 5, QStringLiteral("10.0.0.2"), false); // not in use
    add(QStringLiteral("Rack D"), 7, QStringLiteral("10.0.0.3"), true);
    QByteArray bytes;
    QStringList written;
    {
        XmlWriter writer;
        writer.setByteArray(&bytes);
        QVERIFY(root.writeXml(&writer, written));
        QVERIFY(writer.flush());
    }
    // written collects each distinct address of an in-use chassis, in order.
    QCOMPARE(written, (QStringList{"10.0.0.1", "10.0.0.3"}));
    const QString text = QString::fromUtf8(bytes);
    QCOMPARE(text.count(QStringLiteral("<Connection ")), 2);
    QVERIFY(text.contains(QStringLiteral("<Connection name=\"Rack A\">")));
    // A chassis with a non-zero node id is named 'Chassis|||' plus the id, while node id 0 keeps
    // its label.
    QVERIFY(text.contains(QStringLiteral("<Connection name=\"Chassis|||7\">")));
    // Element order and tab indent are fixed. The missing ipport is written as an empty element,
    // and the serial port keeps its default.
    QVERIFY(text.contains(QStringLiteral("<title>KRX 880 (Main)</title>\n\t\t<ipaddress>10.0.0.1</ipaddress>\n"
                                         "\t\t<ipport></ipport>\n\t\t<monitorport>51</monitorport>\n"
                                         "\t\t<serialport>10055</serialport>\n\t\t<platform>KRX</platform>")));
    // writeXml with a null writer reports failure.
    QVERIFY(!root.childAt(0)->writeXml(nullptr, written));
}

VVB_TEST_MAIN(TestHNodeKinds)
#include "tst_hnodekinds.moc"
