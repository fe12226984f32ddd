/*
 * Tests importing a design file into the hardware node tree through HComposite::loadDesignFile,
 * both as a first import and as a re-import over an existing tree. Each test builds the file from
 * a DesignFixture and edits its node, group, set, list and assignment sections as raw bytes before
 * writing. It then inspects the HRoot tree, the project, the boxes answered by WarningRecorder and
 * the removals seen by RemovalRecorder. Re-import tests hold the old nodes by pointer or QPointer
 * to show which objects survive, are relabelled or go, and call purgeRemovable to drop what the
 * import marked. Failure tests check that a refused file leaves tree and project unchanged and
 * explains itself in one box.
 */
#include "dialogs/DMessageBox.h"
#include "hardware/CParameter.h"
#include "hardware/HAudioIO.h"
#include "hardware/HBlock.h"
#include "hardware/HChassis.h"
#include "hardware/HDante.h"
#include "hardware/HGroup.h"
#include "hardware/HImportPreview.h"
#include "hardware/HParameterSet.h"
#include "hardware/HParameterSetList.h"
#include "hardware/HRCGroup.h"
#include "hardware/HRCGroupInfo.h"
#include "hardware/HRCRoom.h"
#include "hardware/HRoot.h"
#include "hardware/RCGroup.h"
#include "model/MProject.h"
#include "support/DesignFixture.h"
#include "support/FakeNodes.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "support/TextAnswer.h"
#include "utility/TreeItem.h"
#include "xml/XRecordedDocument.h"
#include "xml/XVMPQuery.h"

#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A null entry shows as <null>, so a comparison reports it instead of crashing.
QStringList labels(const QList<HNode *> &nodes)
{
    QStringList texts;
    for (const HNode *pNode : nodes)
        texts << (pNode ? pNode->label() : QStringLiteral("<null>"));
    return texts;
}

QStringList childLabels(const HNode *pNode)
{
    // A node that is not a composite has no children and gives an empty list.
    const auto *pComposite = qobject_cast<const HComposite *>(pNode);
    return pComposite ? labels(pComposite->children()) : QStringList();
}

// Every node below pNode, depth first.
QList<HNode *> subtree(HNode *pNode)
{
    // Each child comes just before its own descendants, a stable order that tests compare before
    // and after an import.
    QList<HNode *> nodes;
    if (auto *pComposite = qobject_cast<HComposite *>(pNode)) {
        for (HNode *pChild : pComposite->children())
            nodes << pChild << subtree(pChild);
    }
    return nodes;
}

HNode *byLabel(HNode *pRoot, const QString &label)
{
    // Finds the node under pRoot carrying this label; the tests rely on null when none does.
    return pRoot->findByAttribute(QStringLiteral("label"), label);
}

// Elements nested `levels` deep, holding nothing.
QByteArray emptyNesting(int levels)
{
    // For example, 2 gives <Deep><Deep></Deep></Deep>, nesting without content.
    return QByteArray("<Deep>").repeated(levels) + QByteArray("</Deep>").repeated(levels);
}

// An amplifier (node 50, labelled ampLabel, one channel 51) and a level group
// "Amp Level" with this id that drives it, the groups' amplifier titles come from.
void addAmplifierGroup(DesignFixture &design, const QByteArray &ampLabel, const QByteArray &ampTitle = "AZR 4400",
                       const QByteArray &groupId = "103")
{
    // The member pointer lets the calls below write p(...) for a property element.
    const auto p = &DesignFixture::property;
    design.nodes << DesignFixture::node("className=\"Zindle\" typeNumber=\"0\"",
                                        {p("title", ampTitle), p("label", ampLabel), p("nodeID", "50"),
                                         p("deviceType", "AZR 4400")});
    // Assigning extra replaces any earlier extra section. The Modules element places channel 51
    // under node 50.
    design.extra = "<Modules>\r\n\t<Module tarvoNodeID=\"50\"><Channel>" + p("nodeID", "51")
                   + "</Channel></Module>\r\n</Modules>\r\n";
    // The label is always Amp Level, which the tests look up, while the id may carry characters
    // that are dropped on reading.
    design.groups += "\t<Group id=\"" + groupId + "\">\r\n" + p("title", "Group") + p("label", "Amp Level")
                     + p("groupType", "Level") + "\t</Group>\r\n";
    design.assignment += "\t<Group id=\"" + groupId + "\"><Assign targetID=\"51\"/></Group>\r\n";
}

// Answers every warning box and remembers what it said.
struct WarningRecorder
{
    QStringList titles;
    QStringList texts;
    WarningRecorder()
    {
        // Titles and texts stay parallel, one entry each per box.
        TextAnswer::answerBoxes([this](const QString &title, const QString &text) {
            titles << title;
            texts << text;
            return 0;
        });
    }
    ~WarningRecorder() { DMessageBox::setBoxResponder({}); }
};

} // namespace

class TestDesignImport : public QObject
{
    Q_OBJECT

private slots:
    void importBuildsEveryNodeKind();
    void importedNodesCarryTheirProperties();
    void groupsAndSetsAreNumberedAsTheDesign_data();
    void groupsAndSetsAreNumberedAsTheDesign();
    void importBuildsProjectTree();
    void reimportRelabelsRenamedRoom();
    void reimportRemovesDroppedBlockOnce();
    void reimportFollowsNewOrder();
    void reimportMatchesEachOldNodeOnce();
    void reimportDropsRoomsNoLongerMade();
    void reimportDropsRoomsOfAnUnassignedGroup();
    void reimportRenamesTheParameterOfARenamedSet_data();
    void reimportRenamesTheParameterOfARenamedSet();
    void reimportUpdatesDantePins();
    void emptyNodesGoAtPurge();
    void roomNodesFromNodeElements();
    void reimportDropsMissingProcessor();
    void reimportTakesNewCardCategory();
    void previewNamesWhatTheReimportRemoves_data();
    void previewNamesWhatTheReimportRemoves();
    void version_data();
    void version();
    void blockBeforeAnyProcessor();
    void setsWithoutMainProcessorAreDropped();
    void badInput_data();
    void badInput();
    void aFileNameWithPercentSignsIsToldAsItIs();
    void failedImportChangesNothing_data();
    void failedImportChangesNothing();
    void charactersXmlDoesNotAllowAreDropped_data();
    void charactersXmlDoesNotAllowAreDropped();
    void deepContentOfASkippedViewIsIgnored();
    void deepNestingIsRefusedWithAMessage_data();
    void deepNestingIsRefusedWithAMessage();
    void windows1252FileYieldsAmplifierTitles();
    void amplifierTitlesDespiteCharactersXmlDoesNotAllow_data();
    void amplifierTitlesDespiteCharactersXmlDoesNotAllow();

private:
    QTemporaryDir m_dir;
    // Writes the fixture into the test's folder on every call, so a re-import reads the edited
    // bytes. reload chooses a re-import over the existing tree.
    bool import(HRoot &root, const DesignFixture &design, bool reload, MProject *pProject = nullptr)
    {
        return HComposite::loadDesignFile(&root, design.write(m_dir.path()), reload, pProject);
    }
};

void TestDesignImport::importBuildsEveryNodeKind()
{
    HRoot root;
    WarningRecorder warnings;
    MProject project;
    // A first import given a project also fills its facility name.
    QVERIFY(import(root, DesignFixture(), false, &project));
    QVERIFY(warnings.texts.isEmpty());
    QCOMPARE(project.facilityName(), QStringLiteral("Grand Hotel"));

    // Processors become the root's children in file order.
    QCOMPARE(childLabels(&root), (QStringList{"Main Rack", "Annex Rack"}));
    auto *pMain = qobject_cast<HChassis *>(root.childAt(0));
    auto *pAnnex = qobject_cast<HChassis *>(root.childAt(1));
    QVERIFY(pMain && pAnnex);
    // The Logic view's inner node, the unsupported block and the GPI are not built;
    // groups, the room group, sets and the list hang under the main processor.
    QCOMPARE(childLabels(pMain), (QStringList{"Mic Inputs", "Digital Outs", "Lobby Gain", "Source Select",
                                              "Door Logic", "Combiner", "All Level", "Lobby Level+Mute",
                                              "Source Pick", "Ballroom", "Evening", "Morning", "Daily"}));
    QCOMPARE(childLabels(pAnnex), (QStringList{"Annex Combiner", "Foyer Combiner", "Dante"}));
    QVERIFY(qobject_cast<HAudioIO *>(pMain->childAt(0)));
    QVERIFY(qobject_cast<HBlock *>(pMain->childAt(2)));
    QVERIFY(qobject_cast<HGroup *>(pMain->childAt(6)));
    QVERIFY(qobject_cast<HParameterSet *>(pMain->childAt(10)));
    QVERIFY(qobject_cast<HParameterSetList *>(pMain->childAt(12)));
    QVERIFY(qobject_cast<HDante *>(pAnnex->childAt(2)));
    QVERIFY(!byLabel(&root, QStringLiteral("Inner")));
    QVERIFY(!byLabel(&root, QStringLiteral("Matrix")));

    // Child 9 of the main rack is Ballroom, the room group.
    auto *pRooms = qobject_cast<HRCGroup *>(pMain->childAt(9));
    QVERIFY(pRooms);
    QCOMPARE(childLabels(pRooms),
             (QStringList{"[Combiner-Ballroom A]", "[Annex Combiner-Ballroom B]", "[Foyer Combiner-Foyer]"}));
    // Rooms are numbered 1 to 3 in order, with node IDs 20 to 22 and lightgray as their first
    // colour.
    for (int i = 0; i < 3; ++i) {
        auto *pRoom = qobject_cast<HRCRoom *>(pRooms->childAt(i));
        QVERIFY(pRoom);
        QCOMPARE(pRoom->idText(), QString::number(i + 1));
        QCOMPARE(pRoom->roomNumber(), i + 1);
        QCOMPARE(pRoom->nodeId(), 20 + i);
        QCOMPARE(pRoom->roomColor(0), QStringLiteral("lightgray"));
    }
    // The annex's rooms were copied into the main processor's registry.
    QCOMPARE(pMain->registry()->roomName(1, 2), QStringLiteral("Annex Combiner-Ballroom B"));
    // The annex's own registry answers UNKNOWN for that room.
    QCOMPARE(pAnnex->registry()->roomName(1, 1), QStringLiteral("UNKNOWN"));
    QCOMPARE(pMain->registry()->findGroup(1)->name(), QStringLiteral("Ballroom"));
    QCOMPARE(pRooms->comboColorList(), QStringList{"crimson"});

    // Everything attached was seen; nodes, assigned groups, sets and lists and the
    // room group are kept by the purge, the unassigned group is not.
    for (HNode *pNode : subtree(&root))
        QVERIFY2(pNode->hasFlags(HNode::FlagSeen), qPrintable(pNode->label()));
    QVERIFY(!byLabel(&root, QStringLiteral("All Level"))->hasFlags(HNode::FlagRemovable));
    // Lobby Level+Mute is the only group that was never assigned, so it is marked removable and is
    // gone after the purge while All Level stays.
    QVERIFY(byLabel(&root, QStringLiteral("Lobby Level+Mute"))->hasFlags(HNode::FlagRemovable));
    QVERIFY(!pRooms->hasFlags(HNode::FlagRemovable));
    QVERIFY(!byLabel(&root, QStringLiteral("Evening"))->hasFlags(HNode::FlagRemovable));
    QVERIFY(!byLabel(&root, QStringLiteral("Daily"))->hasFlags(HNode::FlagRemovable));
    QVERIFY(!pMain->hasFlags(HNode::FlagRemovable));
    QVERIFY(!byLabel(&root, QStringLiteral("Dante"))->hasFlags(HNode::FlagRemovable));
    root.purgeRemovable();
    QVERIFY(!byLabel(&root, QStringLiteral("Lobby Level+Mute")));
    QVERIFY(byLabel(&root, QStringLiteral("All Level")));
}

void TestDesignImport::importedNodesCarryTheirProperties()
{
    HRoot root;
    QVERIFY(import(root, DesignFixture(), false));
    auto *pMain = qobject_cast<HChassis *>(root.childAt(0));
    // Title, address and platform come from the processor's node properties.
    QCOMPARE(pMain->title(), QStringLiteral("KRX 880 (Main)"));
    QCOMPARE(pMain->ipAddress(), QStringLiteral("10.0.0.5"));
    QCOMPARE(pMain->platform(), QStringLiteral("KRX"));
    // The first processor carries both flags; the second is a processor but not the main one.
    QVERIFY(pMain->hasFlags(HNode::FlagProcessor | HNode::FlagMainProcessor));
    QVERIFY(!root.childAt(1)->hasFlags(HNode::FlagMainProcessor));

    // Categories are known before any template is read.
    auto *pInputs = qobject_cast<HAudioIO *>(byLabel(&root, QStringLiteral("Mic Inputs")));
    auto *pOutputs = qobject_cast<HAudioIO *>(byLabel(&root, QStringLiteral("Digital Outs")));
    QCOMPARE(pInputs->category(), QStringLiteral("Analog I/O"));
    QCOMPARE(pOutputs->category(), QStringLiteral("Digital I/O"));
    QCOMPARE(root.findByCategoryAndAttribute(QStringLiteral("Digital I/O"), QStringLiteral("id"), QString()),
             pOutputs);
    // The module type and type number are read from the card's properties.
    QCOMPARE(pInputs->moduleType(), QStringLiteral("VM-AI4"));
    QCOMPARE(pInputs->typeNum(), QStringLiteral("2"));
    QCOMPARE(pInputs->portIndex(), 0);
    QCOMPARE(pInputs->pinIndex(), 3);
    QCOMPARE(pOutputs->portIndex(), 0); // "x"
    QCOMPARE(pOutputs->pinIndex(), -1); // empty

    // The choice text keeps a trailing comma after the last choice.
    QCOMPARE(byLabel(&root, QStringLiteral("Source Select"))->choiceText(), QStringLiteral("CD,Radio,"));
    HNode *pLogic = byLabel(&root, QStringLiteral("Door Logic"));
    // Node 12 is the logic block; its script file name is read with it.
    QCOMPARE(pLogic->nodeId(), 12);
    QCOMPARE(pLogic->scriptFile(), QStringLiteral("toggleff.js"));

    auto *pDante = qobject_cast<HDante *>(byLabel(&root, QStringLiteral("Dante")));
    QCOMPARE(pDante->channelLabels(), (QStringList{"Ch A", "Ch B"}));
    QCOMPARE(pDante->cardPins(), (QList<int>{5, 6}));

    auto *pSelector = qobject_cast<HGroup *>(byLabel(&root, QStringLiteral("Source Pick")));
    QCOMPARE(pSelector->typeNum(), QStringLiteral("3"));
    QCOMPARE(pSelector->targetId(), 11);
    // After the two named choices come entries written <1> and <2>.
    QCOMPARE(pSelector->entries(), (QStringList{"CD", "Radio", "<1>", "<2>"}));
    QCOMPARE(byLabel(&root, QStringLiteral("All Level"))->typeNum(), QStringLiteral("0"));
    QCOMPARE(byLabel(&root, QStringLiteral("Lobby Level+Mute"))->typeNum(), QStringLiteral("1"));

    HNode *pEvening = byLabel(&root, QStringLiteral("Evening"));
    QCOMPARE(pEvening->title(), QStringLiteral("ParamSet"));
    QCOMPARE(pEvening->typeNum(), QStringLiteral("0"));
    QCOMPARE(pEvening->idText(), QStringLiteral("300"));
    auto *pList = qobject_cast<HParameterSetList *>(byLabel(&root, QStringLiteral("Daily")));
    QCOMPARE(pList->title(), QStringLiteral("PSetList"));
    // The list keeps its sets in file order, 301 then 300, with names to match.
    QCOMPARE(pList->setIds(), (QList<int>{301, 300}));
    QCOMPARE(pList->setNames(), (QStringList{"Morning", "Evening"}));
}

void TestDesignImport::groupsAndSetsAreNumberedAsTheDesign_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QByteArray>("indexProperty");
    QTest::addColumn<int>("number");
    // Without an index property a node takes its id as its number; an index property overrides it,
    // 4 instead of 300.
    QTest::newRow("group by its id") << "All Level" << QByteArray() << 100;
    QTest::newRow("selector group by its id") << "Source Pick" << QByteArray() << 102;
    QTest::newRow("set by its id") << "Evening" << QByteArray() << 300;
    QTest::newRow("set with an index of its own") << "Evening" << QByteArray("4") << 4;
}

// The commands that select a group or a parameter set carry its number in
// the design, which a re-import keeps.
void TestDesignImport::groupsAndSetsAreNumberedAsTheDesign()
{
    QFETCH(QString, label);
    QFETCH(QByteArray, indexProperty);
    QFETCH(int, number);
    DesignFixture design;
    if (!indexProperty.isEmpty()) {
        const QByteArray labelProperty = DesignFixture::property("label", label.toLatin1());
        // Adds an index element right after the set's label element in the raw bytes.
        design.parameterSets.replace(labelProperty, labelProperty + DesignFixture::property("index", indexProperty));
    }
    HRoot root;
    QVERIFY(import(root, design, false));
    HNode *pNode = byLabel(&root, label);
    QVERIFY(pNode);
    QCOMPARE(pNode->index(), number);
    // Re-importing the same file keeps the same node object and the same number.
    QVERIFY(import(root, design, true));
    QCOMPARE(byLabel(&root, label), pNode);
    QCOMPARE(pNode->index(), number);
}

void TestDesignImport::importBuildsProjectTree()
{
    HRoot root;
    QVERIFY(import(root, DesignFixture(), false));
    QStandardItemModel model;
    root.buildModel(&model);
    // The outline indents two spaces per level: each processor with its categories and blocks,
    // then groups, parameter sets, room groups with their rooms, and lists. Every combiner and
    // every room repeats the same parameter rows.
    const QStringList combiner = {"      Input Level", "      Input Mute", "      Background Music Level",
                                  "      Background Music Mute", "      Background Music Source",
                                  "      Output Level", "      Output Mute"};
    const QStringList room = {"      Room Name", "      Active Combination", "      Room Layout"};
    const QStringList expected = QStringList{
        "Main Rack", "  Analog I/O", "    Mic Inputs", "      Level", "      Mute", "      Meter",
        "  Digital I/O", "    Digital Outs", "      Level", "      Mute", "      Meter", "  Dante I/O",
        "  Blocks", "    Lobby Gain", "      Level", "      Mute", "    Source Select", "      List",
        "    Door Logic", "      Toggle Channel", "      Set All", "      Reset All", "    Combiner"}
        + combiner
        + QStringList{"Annex Rack", "  Analog I/O", "  Digital I/O", "  Dante I/O", "    Dante", "      Ch A",
                      "        Meter 1", "      Ch B", "        Meter 2", "  Blocks", "    Annex Combiner"}
        + combiner + QStringList{"    Foyer Combiner"} + combiner
        + QStringList{"Groups", "  All Level", "    Level", "  Lobby Level+Mute", "    Level", "    Mute",
                      "  Source Pick", "    Selector", "ParameterSets", "  ParameterList", "  Evening",
                      "  Morning", "RCGroups", "  Ballroom", "    RCGroup Name", "    Combination Control",
                      "    [Combiner-Ballroom A]"}
        + room
        + QStringList{"    [Annex Combiner-Ballroom B]"} + room + QStringList{"    [Foyer Combiner-Foyer]"}
        + room + QStringList{"ParameterSetLists", "  Daily"};
    QCOMPARE(TestSupport::modelOutline(&model), expected);

    // Parameter items point at their node and are marked for the drag.
    const auto address = [](const HNode *pNode) { return QVariant(quint64(quintptr(pNode))); };
    // First processor, its fourth category (Blocks), then its first block.
    QStandardItem *pGain = model.item(0)->child(3)->child(0);
    QCOMPARE(pGain->text(), QStringLiteral("Lobby Gain"));
    QCOMPARE(pGain->child(0)->data(TreeItem::HandleRole), address(byLabel(&root, QStringLiteral("Lobby Gain"))));
    QCOMPARE(int(pGain->child(0)->flags()), 49 | 0x404);
    // Item 3 is ParameterSets. Its row 0 is the ParameterList entry, whose handle is Evening, the
    // first set, and row 2 is Morning.
    QStandardItem *pSets = model.item(3);
    QCOMPARE(pSets->child(0)->data(TreeItem::HandleRole), address(byLabel(&root, QStringLiteral("Evening"))));
    QCOMPARE(pSets->child(2)->data(TreeItem::HandleRole), address(byLabel(&root, QStringLiteral("Morning"))));
    QCOMPARE(model.item(0)->child(0)->data(TreeItem::HandleRole), address(root.childAt(0)));

    // Only the first set owns the list entry; a rebuild does not add parameters.
    QCOMPARE(byLabel(&root, QStringLiteral("Evening"))->parameters().size(), 2);
    QCOMPARE(byLabel(&root, QStringLiteral("Morning"))->parameters().size(), 1);
    // Rebuilding into a cleared model must give the same outline and parameter counts.
    model.clear();
    root.buildModel(&model);
    QCOMPARE(byLabel(&root, QStringLiteral("Evening"))->parameters().size(), 2);
    QCOMPARE(byLabel(&root, QStringLiteral("Daily"))->parameters().size(), 1);
    QCOMPARE(TestSupport::modelOutline(&model), expected);
}

void TestDesignImport::reimportRelabelsRenamedRoom()
{
    HRoot root;
    DesignFixture design;
    QVERIFY(import(root, design, false));
    auto *pRooms = qobject_cast<HRCGroup *>(byLabel(&root, QStringLiteral("Ballroom")));
    QPointer<HNode> pRoom1 = pRooms->childAt(0);
    QPointer<HNode> pRoom2 = pRooms->childAt(1);
    // The spies count only signals the re-import raises: one for the renamed room, none for the
    // other, and colour updates from the group.
    QSignalSpy relabelled(pRoom1.data(), &HNode::labelChangedByReload);
    QSignalSpy untouched(pRoom2.data(), &HNode::labelChangedByReload);
    QSignalSpy colours(pRooms, &HNode::updateComboColorList);

    const int i = design.indexOf("Combiner");
    // A room's label is built from its block and room names, so renaming the room inside Combiner
    // changes room 1's label.
    design.nodes[i].replace("Ballroom A", "Grand Ballroom");
    QVERIFY(import(root, design, true));

    QVERIFY(pRoom1 && pRoom2);
    // The same object stays in place. One signal carries the old and new label.
    QCOMPARE(pRooms->childAt(0), pRoom1.data());
    QCOMPARE(pRoom1->label(), QStringLiteral("[Combiner-Grand Ballroom]"));
    QCOMPARE(relabelled.count(), 1);
    QCOMPARE(relabelled.at(0).at(0).toString(), QStringLiteral("[Combiner-Ballroom A]"));
    QCOMPARE(relabelled.at(0).at(1).toString(), QStringLiteral("[Combiner-Grand Ballroom]"));
    QCOMPARE(untouched.count(), 0);
    QCOMPARE(pRooms->childCount(), 3);
    // The group announces a single colour update for the whole re-import.
    QCOMPARE(colours.count(), 1);
    // The registry was rebuilt from the new file, names and all.
    auto *pMain = qobject_cast<HChassis *>(root.childAt(0));
    QCOMPARE(pMain->registry()->roomName(1, 1), QStringLiteral("Combiner-Grand Ballroom"));
    QCOMPARE(pMain->registry()->findGroup(1)->name(), QStringLiteral("Ballroom"));
    QCOMPARE(pMain->registry()->findGroup(1)->rooms(), (QList<int>{1, 2, 3}));
}

void TestDesignImport::reimportRemovesDroppedBlockOnce()
{
    HRoot root;
    DesignFixture design;
    QVERIFY(import(root, design, false));
    const QList<HNode *> before = subtree(&root);
    // A QPointer turns null when its node is deleted, so every survivor can be checked for
    // identity below.
    QList<QPointer<HNode>> guards;
    for (HNode *pNode : before)
        guards << pNode;
    RemovalRecorder recorder;
    recorder.watch(&root);
    HNode *pGain = byLabel(&root, QStringLiteral("Lobby Gain"));

    design.nodes.removeAt(design.indexOf("Lobby Gain"));
    // The assignment of group 100 to target 10 goes with the block.
    design.assignment.replace("<Group id=\"100\"><Assign targetID=\"10\"/></Group>", "");
    QVERIFY(import(root, design, true));

    // Exactly one removal, the gain itself, reported once.
    QCOMPARE(recorder.removed, QList<HNode *>{pGain});
    for (int i = 0; i < before.size(); ++i) {
        if (before.at(i) == pGain)
            QVERIFY(!guards.at(i));
        else
            QCOMPARE(guards.at(i).data(), before.at(i)); // the same objects stay
    }
    QCOMPARE(childLabels(root.childAt(0)).first(3), (QStringList{"Mic Inputs", "Digital Outs", "Source Select"}));
    // Assignments were read again, not added to the old ones.
    QCOMPARE(qobject_cast<HGroup *>(byLabel(&root, QStringLiteral("Source Pick")))->entries(),
             (QStringList{"CD", "Radio", "<1>", "<2>"}));
    // The list's set names are still two, not doubled by the second read.
    QCOMPARE(qobject_cast<HParameterSetList *>(byLabel(&root, QStringLiteral("Daily")))->setNames(),
             (QStringList{"Morning", "Evening"}));
}

void TestDesignImport::reimportFollowsNewOrder()
{
    HRoot root;
    DesignFixture design;
    QVERIFY(import(root, design, false));
    HNode *pMainBefore = root.childAt(0);
    HNode *pGain = byLabel(&root, QStringLiteral("Lobby Gain"));
    HNode *pSelector = byLabel(&root, QStringLiteral("Source Select"));

    // Selector before gain, and the annex rack with its nodes first.
    design.nodes.swapItemsAt(design.indexOf("Lobby Gain"), design.indexOf("Source Select"));
    const int annex = design.indexOf("Annex Rack");
    const QList<QByteArray> annexNodes = design.nodes.mid(annex);
    // Moves the annex rack and every node after it ahead of the main rack.
    design.nodes = annexNodes + design.nodes.mid(0, annex);
    QVERIFY(import(root, design, true));

    QCOMPARE(childLabels(&root), (QStringList{"Annex Rack", "Main Rack"}));
    // The main rack is the same object, now second, with its blocks reordered.
    QCOMPARE(root.childAt(1), pMainBefore);
    QCOMPARE(childLabels(pMainBefore).first(4),
             (QStringList{"Mic Inputs", "Digital Outs", "Source Select", "Lobby Gain"}));
    QCOMPARE(byLabel(&root, QStringLiteral("Lobby Gain")), pGain);
    QCOMPARE(byLabel(&root, QStringLiteral("Source Select")), pSelector);
}

void TestDesignImport::reimportMatchesEachOldNodeOnce()
{
    // Two gains without node IDs: alike but for their labels.
    HRoot root;
    DesignFixture design;
    const auto p = &DesignFixture::property;
    const int at = design.indexOf("Lobby Gain");
    // Both are inserted at the same place, Twin B first, so Twin A ends up before Twin B.
    design.nodes.insert(at + 1, DesignFixture::node("className=\"Gain\" typeNumber=\"0\"",
                                                    {p("title", "Gain"), p("label", "Twin B")}));
    design.nodes.insert(at + 1, DesignFixture::node("className=\"Gain\" typeNumber=\"0\"",
                                                    {p("title", "Gain"), p("label", "Twin A")}));
    QVERIFY(import(root, design, false));
    QPointer<HNode> pTwinA = byLabel(&root, QStringLiteral("Twin A"));
    QPointer<HNode> pTwinB = byLabel(&root, QStringLiteral("Twin B"));
    QVERIFY(pTwinA && pTwinB);
    RemovalRecorder recorder;
    recorder.watch(&root);

    // Both labels change, so neither can be matched by label; each old node must still be claimed
    // by exactly one new one.
    design.nodes[at + 1].replace("Twin A", "Twin A2");
    design.nodes[at + 2].replace("Twin B", "Twin B2");
    QVERIFY(import(root, design, true));

    // No removal and both QPointers alive: neither twin was replaced.
    QVERIFY(recorder.removed.isEmpty());
    QVERIFY(pTwinA && pTwinB);
    QCOMPARE(pTwinA->label(), QStringLiteral("Twin A2"));
    QCOMPARE(pTwinB->label(), QStringLiteral("Twin B2"));
}

void TestDesignImport::reimportDropsRoomsNoLongerMade()
{
    HRoot root;
    DesignFixture design;
    QVERIFY(import(root, design, false));
    auto *pRooms = qobject_cast<HRCGroup *>(byLabel(&root, QStringLiteral("Ballroom")));
    QPointer<HNode> pFoyer = pRooms->childAt(2);
    RemovalRecorder recorder;
    recorder.watch(&root);

    design.nodes.removeAt(design.indexOf("Foyer Combiner"));
    QVERIFY(import(root, design, true));

    QCOMPARE(childLabels(pRooms), (QStringList{"[Combiner-Ballroom A]", "[Annex Combiner-Ballroom B]"}));
    QCOMPARE(recorder.removed.size(), 2); // the block and its room
    QVERIFY(recorder.removed.contains(pFoyer.data()));
    QTRY_VERIFY(!pFoyer); // released once the event loop runs
}

// Without its group in the Assignment section no room is made again: they
// all go, while the group stays for the controls bound to it.
void TestDesignImport::reimportDropsRoomsOfAnUnassignedGroup()
{
    HRoot root;
    DesignFixture design;
    QVERIFY(import(root, design, false));
    QPointer<HRCGroup> pRooms = qobject_cast<HRCGroup *>(byLabel(&root, QStringLiteral("Ballroom")));
    QVERIFY(pRooms);
    QCOMPARE(pRooms->childCount(), 3);
    // Checked marks the group as held by a control, which keeps it through the purge.
    pRooms->setChecked(true);

    QVERIFY(design.assignment.contains("\t<RCGroup id=\"1\"/>\r\n"));
    // The check before this line makes sure the replace really removes the assignment.
    design.assignment.replace("\t<RCGroup id=\"1\"/>\r\n", "");
    QVERIFY(import(root, design, true));
    root.purgeRemovable();

    // The group object survives with no rooms left.
    QVERIFY(pRooms);
    QCOMPARE(childLabels(pRooms), QStringList());
}

void TestDesignImport::reimportRenamesTheParameterOfARenamedSet_data()
{
    QTest::addColumn<QByteArray>("oldLabel");
    QTest::addColumn<QByteArray>("newLabel");
    QTest::newRow("parameter set") << QByteArray("Evening") << QByteArray("Night");
    QTest::newRow("parameter-set list") << QByteArray("Daily") << QByteArray("Weekdays");
}

// The renamed set keeps one parameter, under its new label; the old one
// would stand beside it and make its controls ask for a set.
void TestDesignImport::reimportRenamesTheParameterOfARenamedSet()
{
    QFETCH(QByteArray, oldLabel);
    QFETCH(QByteArray, newLabel);
    HRoot root;
    DesignFixture design;
    QVERIFY(import(root, design, false));
    QStandardItemModel model;
    // The model is built so the set has its parameter under the old label before the re-import.
    root.buildModel(&model);
    HNode *pSet = byLabel(&root, QString::fromLatin1(oldLabel));
    QVERIFY(pSet);
    QVERIFY(pSet->findParameter(QString::fromLatin1(oldLabel)));

    const QByteArray element = "\"label\" value=\"" + oldLabel + "\"";
    QVERIFY(design.parameterSets.contains(element) || design.lists.contains(element));
    // The label is replaced in both sections, since one row's label lives among the sets and the
    // other's among the lists.
    design.parameterSets.replace(element, "\"label\" value=\"" + newLabel + "\"");
    design.lists.replace(element, "\"label\" value=\"" + newLabel + "\"");
    QVERIFY(import(root, design, true));
    QStandardItemModel rebuilt;
    root.buildModel(&rebuilt);

    QCOMPARE(byLabel(&root, QString::fromLatin1(newLabel)), pSet);
    QVERIFY(pSet->findParameter(QString::fromLatin1(newLabel)));
    QVERIFY(!pSet->findParameter(QString::fromLatin1(oldLabel)));
}

void TestDesignImport::reimportUpdatesDantePins()
{
    HRoot root;
    DesignFixture design;
    QVERIFY(import(root, design, false));
    auto *pDante = qobject_cast<HDante *>(byLabel(&root, QStringLiteral("Dante")));
    QVERIFY(pDante);
    QCOMPARE(pDante->cardPins(), (QList<int>{5, 6}));

    const int i = design.indexOf("Dante");
    QVERIFY(i >= 0);
    // Only the first pin changes, 5 to 9.
    design.nodes[i].replace("\"cardPin1\" value=\"5\"", "\"cardPin1\" value=\"9\"");
    QVERIFY(import(root, design, true));

    QCOMPARE(byLabel(&root, QStringLiteral("Dante")), pDante);
    QCOMPARE(pDante->cardPins(), (QList<int>{9, 6}));
    // Channel 0's number follows the new pin.
    QCOMPARE(pDante->channelNumber(0), 9);
}

void TestDesignImport::emptyNodesGoAtPurge()
{
    // The annex holds only a block kind the system does not support; a
    // second room group is never assigned and so makes no rooms.
    HRoot root;
    DesignFixture design;
    // Keeps the nodes up to and including the annex rack, which drops its blocks and card.
    design.nodes = design.nodes.mid(0, design.indexOf("Annex Rack") + 1);
    // Appended after the annex rack so it falls under it; this kind is not built, so the annex
    // stays empty.
    design.nodes << DesignFixture::node("className=\"MatrixMixer\" typeNumber=\"0\"",
                                        {DesignFixture::property("title", "Matrix Mixer")});
    design.rcGroups += "\t<RCGroup id=\"2\">\r\n" + DesignFixture::property("label", "Spare Rooms") + "\t</RCGroup>\r\n";
    QVERIFY(import(root, design, false));
    QPointer<HNode> pAnnex = root.childAt(1);
    QPointer<HNode> pSpare = byLabel(&root, QStringLiteral("Spare Rooms"));
    QVERIFY(pAnnex && pSpare);
    QCOMPARE(qobject_cast<HComposite *>(pAnnex.data())->childCount(), 0);
    RemovalRecorder recorder;
    recorder.watch(&root);

    root.purgeRemovable();
    QVERIFY(!pAnnex);
    QVERIFY(!pSpare);
    QCOMPARE(recorder.removed.size(), 3); // the annex, the spare group, the unassigned group
    QCOMPARE(childLabels(&root), QStringList{"Main Rack"});
    QVERIFY(byLabel(&root, QStringLiteral("Ballroom")));
}

void TestDesignImport::roomNodesFromNodeElements()
{
    // Room and room-group types in the node list land under a processor: they
    // answer their defaults and build no rooms.
    HRoot root;
    DesignFixture design;
    const auto p = &DesignFixture::property;
    design.nodes.insert(1, DesignFixture::node("className=\"RCRoom\"", {p("label", "Stray Room"), p("nodeID", "90")}));
    // Both are inserted after the first processor, the group ahead of the room.
    design.nodes.insert(1, DesignFixture::node("className=\"RCGroup\"", {p("label", "Stray Group"), p("nodeID", "91")}));
    QVERIFY(import(root, design, false));
    HNode *pRoom = byLabel(&root, QStringLiteral("Stray Room"));
    QVERIFY(qobject_cast<HRCRoom *>(pRoom));
    // purple and no pending query are what such a room answers.
    QCOMPARE(pRoom->roomColor(0), QStringLiteral("purple"));
    QVERIFY(!pRoom->isQueryPending());
    QStandardItemModel model;
    root.buildModel(&model);
    // Building the model and then re-importing must keep the stray room.
    QVERIFY(import(root, design, true));
    QVERIFY(byLabel(&root, QStringLiteral("Stray Room")));
}

void TestDesignImport::reimportDropsMissingProcessor()
{
    HRoot root;
    DesignFixture design;
    QVERIFY(import(root, design, false));
    HNode *pAnnex = root.childAt(1);
    auto *pRooms = qobject_cast<HRCGroup *>(byLabel(&root, QStringLiteral("Ballroom")));
    // Its blocks, the card and itself; the rooms of its blocks lose their room too.
    QList<HNode *> expected = subtree(pAnnex) << pAnnex << pRooms->childAt(1) << pRooms->childAt(2);
    RemovalRecorder recorder;
    recorder.watch(&root);

    // Drops the annex rack and every node after it.
    design.nodes = design.nodes.mid(0, design.indexOf("Annex Rack"));
    QVERIFY(import(root, design, true));

    QCOMPARE(childLabels(&root), QStringList{"Main Rack"});
    // The count matches and each expected node is among the removals, so there is nothing extra
    // and nothing missing.
    QCOMPARE(recorder.removed.size(), expected.size());
    for (HNode *pNode : expected)
        QVERIFY(recorder.removed.contains(pNode));
    // Rooms 2 and 3 now have no registered room: their nodes go too.
    QCOMPARE(childLabels(byLabel(&root, QStringLiteral("Ballroom"))), QStringList{"[Combiner-Ballroom A]"});
}

void TestDesignImport::previewNamesWhatTheReimportRemoves_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("lost"); // labels of what goes
    QTest::addColumn<QString>("inUse");    // the label of a node a control holds; none when empty
    const QStringList annex{"Annex Rack", "Annex Combiner", "Foyer Combiner", "Dante"};
    QTest::newRow("same design") << "same" << QStringList() << QString();
    QTest::newRow("new order") << "order" << QStringList() << QString();
    QTest::newRow("block dropped") << "drop gain" << QStringList{"Lobby Gain"} << QString();
    // Moving the gain under another processor counts as losing it: the old node is not carried
    // across.
    QTest::newRow("block under another processor") << "move gain" << QStringList{"Lobby Gain"} << QString();
    QTest::newRow("room block dropped") << "drop foyer" << QStringList{"Foyer Combiner", "[Foyer Combiner-Foyer]"} << QString();
    QTest::newRow("processor dropped")
        << "drop annex" << (annex + QStringList{"[Annex Combiner-Ballroom B]", "[Foyer Combiner-Foyer]"}) << QString();
    const QStringList rooms{"[Combiner-Ballroom A]", "[Annex Combiner-Ballroom B]", "[Foyer Combiner-Foyer]"};
    QTest::newRow("room group unassigned") << "unassign rooms" << (rooms + QStringList{"Ballroom"}) << QString();
    // A group held by a control stays, but its rooms still go.
    QTest::newRow("room group unassigned, in use") << "unassign rooms" << rooms << "Ballroom";
}

// What the preview of a re-import names is exactly what the re-import and the
// purge after it remove, and the preview leaves the tree's marks as they were.
void TestDesignImport::previewNamesWhatTheReimportRemoves()
{
    QFETCH(QString, change);
    QFETCH(QStringList, lost);
    QFETCH(QString, inUse);
    HRoot root;
    DesignFixture design;
    QVERIFY(import(root, design, false));
    // Purged first, so the comparison starts from a tree with nothing left over from the first
    // import.
    root.purgeRemovable();
    if (!inUse.isEmpty())
        byLabel(&root, inUse)->setChecked(true);
    if (change == QLatin1String("order")) {
        design.nodes.swapItemsAt(design.indexOf("Lobby Gain"), design.indexOf("Source Select"));
        const int annex = design.indexOf("Annex Rack");
        design.nodes = design.nodes.mid(annex) + design.nodes.mid(0, annex);
    } else if (change == QLatin1String("drop gain")) {
        design.nodes.removeAt(design.indexOf("Lobby Gain"));
    } else if (change == QLatin1String("move gain")) {
        const QByteArray gain = design.nodes.takeAt(design.indexOf("Lobby Gain"));
        design.nodes.insert(design.indexOf("Annex Rack") + 1, gain);
    } else if (change == QLatin1String("drop foyer")) {
        design.nodes.removeAt(design.indexOf("Foyer Combiner"));
    } else if (change == QLatin1String("drop annex")) {
        design.nodes = design.nodes.mid(0, design.indexOf("Annex Rack"));
    } else if (change == QLatin1String("unassign rooms")) {
        design.assignment.replace("\t<RCGroup id=\"1\"/>\r\n", "");
    }
    // Snapshot of the nodes and their flags, to show the preview changes neither.
    const QList<HNode *> nodes = subtree(&root);
    QList<quint32> flags;
    for (const HNode *pNode : nodes)
        flags << pNode->flags();

    XRecordedDocument document;
    XVMPQuery query;
    // readDesignFile parses the file into a recorded document and a query without touching the
    // tree; lostNodes compares these with the tree.
    QVERIFY(HComposite::readDesignFile(design.write(m_dir.path()), &document, &query));
    const QSet<const HNode *> preview = HImportPreview::lostNodes(&root, document, &query);
    QCOMPARE(subtree(&root), nodes);
    for (int i = 0; i < nodes.size(); ++i)
        QCOMPARE(nodes.at(i)->flags(), flags.at(i));
    QStringList previewLabels;
    for (const HNode *pNode : preview)
        previewLabels << pNode->label();
    previewLabels.sort();
    lost.sort();
    QCOMPARE(previewLabels, lost);

    RemovalRecorder recorder;
    recorder.watch(&root);
    QVERIFY(import(root, design, true));
    root.purgeRemovable();
    // Compared as sets, since removal order is not part of what is checked.
    const QSet<const HNode *> removed(recorder.removed.cbegin(), recorder.removed.cend());
    QCOMPARE(removed, preview);
}

void TestDesignImport::reimportTakesNewCardCategory()
{
    HRoot root;
    DesignFixture design;
    QVERIFY(import(root, design, false));
    HNode *pInputs = byLabel(&root, QStringLiteral("Mic Inputs"));
    QSignalSpy relabelled(pInputs, &HNode::labelChangedByReload);

    const int i = design.indexOf("Mic Inputs");
    // Changing the card's device and type moves the node from Analog I/O to Digital I/O.
    design.nodes[i].replace("Devices.Input\" cardType=\"VM-AI4\"", "Devices.Output\" cardType=\"VM-DO4\"");
    design.nodes[i].replace("Mic Inputs", "Spare Outs");
    QVERIFY(import(root, design, true));

    // Same object, new category and one relabel signal with the new label.
    QCOMPARE(byLabel(&root, QStringLiteral("Spare Outs")), pInputs);
    QCOMPARE(pInputs->category(), QStringLiteral("Digital I/O"));
    QCOMPARE(relabelled.count(), 1);
    QCOMPARE(relabelled.at(0).at(1).toString(), QStringLiteral("Spare Outs"));
}

void TestDesignImport::version_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<bool>("accepted");
    // The version is compared as a decimal number with 4.2 as the lowest accepted. 4.10 reads as
    // 4.1 and is refused like 4.19, while 4.2 and 5 pass. Empty, absent and non-numeric text is
    // refused.
    QTest::newRow("4.2") << QByteArray("4.2") << true;
    QTest::newRow("4.10 reads as 4.1") << QByteArray("4.10") << false;
    QTest::newRow("4.19") << QByteArray("4.19") << false;
    QTest::newRow("5") << QByteArray("5") << true;
    QTest::newRow("absent") << QByteArray() << false;
    QTest::newRow("empty") << QByteArray("") << false;
    QTest::newRow("not a number") << QByteArray("four") << false;
    // Escaped markup is decoded by the reader and shown as plain text in the box.
    QTest::newRow("markup") << QByteArray("&lt;b&gt;1&lt;/b&gt;") << false;
}

void TestDesignImport::version()
{
    QFETCH(QByteArray, version);
    QFETCH(bool, accepted);
    HRoot root;
    DesignFixture design;
    design.version = version;
    WarningRecorder warnings;
    QCOMPARE(import(root, design, false), accepted);
    if (accepted) {
        QVERIFY(warnings.texts.isEmpty());
        QCOMPARE(root.childCount(), 2);
        return;
    }
    QCOMPARE(warnings.titles, QStringList{"Open Velmora Designer File Error"});
    // The expected text turns the entities into the brackets the reader produced.
    const QString shown = QString::fromUtf8(version).replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                              .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    QVERIFY(warnings.texts.first().startsWith(
        QStringLiteral("Velmora Viviza builder cannot open this file. (version: ") + shown + QStringLiteral(")\n\n")));
    QVERIFY(warnings.texts.first().endsWith(QStringLiteral("(System->Update Firmware). ")));
    QCOMPARE(root.childCount(), 0); // refused before any node
}

void TestDesignImport::blockBeforeAnyProcessor()
{
    HRoot root;
    DesignFixture design;
    const auto p = &DesignFixture::property;
    design.nodes.prepend(DesignFixture::node("className=\"Gain\" typeNumber=\"0\"",
                                             {p("title", "Gain"), p("label", "Early Gain")}));
    // A block with no processor to hold it is discarded with this debug line, and the import still
    // succeeds.
    QTest::ignoreMessage(QtDebugMsg, "ActiveChassis is null. Deleting parsed node.");
    QVERIFY(import(root, design, false));
    QVERIFY(!byLabel(&root, QStringLiteral("Early Gain")));
    QCOMPARE(childLabels(&root), (QStringList{"Main Rack", "Annex Rack"}));
}

void TestDesignImport::setsWithoutMainProcessorAreDropped()
{
    HRoot root;
    DesignFixture design;
    // Changing the case of "True" in the first node leaves the file with no main processor.
    design.nodes[0].replace("\"True\"", "\"true\"");
    QVERIFY(import(root, design, false));
    // The main rack keeps its six blocks and I/O nodes but none of the groups, room group, sets or
    // lists.
    QCOMPARE(childLabels(root.childAt(0)).size(), 6);
    QVERIFY(!byLabel(&root, QStringLiteral("All Level")));
    QVERIFY(!byLabel(&root, QStringLiteral("Ballroom")));
    QVERIFY(!byLabel(&root, QStringLiteral("Evening")));
    QVERIFY(!byLabel(&root, QStringLiteral("Daily")));
}

void TestDesignImport::badInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray whole = DesignFixture().bytes();
    const qsizetype annex = whole.indexOf("Annex Rack");
    // Cuts the file 200 bytes after the annex rack's label, inside the node list.
    QTest::newRow("truncated") << whole.left(annex + 200);
    QTest::newRow("mismatched tag") << QByteArray(whole).replace("</Groups>", "</Group>");
    QTest::newRow("not xml") << QByteArray("\x01\x02garbage");
    QTest::newRow("empty") << QByteArray();
}

// Nothing of a file that is not well formed is imported, not even what
// came before the fault; the box says where the reader stopped.
void TestDesignImport::badInput()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(QStringLiteral("bad.vmp"));
    QVERIFY(TestSupport::writeAll(path, bytes));
    HRoot root;
    WarningRecorder warnings;
    // The parser's fatal error is also logged as a warning.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Fatal error on line")));
    QVERIFY(!HComposite::loadDesignFile(&root, path, false, nullptr));
    QCOMPARE(root.childCount(), 0);
    QCOMPARE(warnings.titles, QStringList{"Open Velmora Designer File Error"});
    // The box names the file, then the line and column where reading stopped.
    QVERIFY2(QRegularExpression(QStringLiteral("^The design file bad.vmp was not imported: it is not a well-formed "
                                               "design file. The reader stopped at line \\d+, column \\d+: .+\\.$"))
                 .match(warnings.texts.first())
                 .hasMatch(),
             qPrintable(warnings.texts.first()));
}

// The line and column go where the text says, not into the file's name.
void TestDesignImport::aFileNameWithPercentSignsIsToldAsItIs()
{
    // A name holding %2 and %3 must appear unchanged, so it cannot be a string that a later arg()
    // call fills with the line and column.
    const QString path = m_dir.filePath(QStringLiteral("show %2 %3.vmp"));
    // An unclosed document, enough to fail as malformed.
    QVERIFY(TestSupport::writeAll(path, QByteArray("<VMD><Project version=\"4.2\">")));
    HRoot root;
    WarningRecorder warnings;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Fatal error on line")));
    QVERIFY(!HComposite::loadDesignFile(&root, path, false, nullptr));
    QCOMPARE(warnings.texts.size(), 1);
    QVERIFY2(warnings.texts.first().startsWith(QLatin1String("The design file show %2 %3.vmp was not imported")),
             qPrintable(warnings.texts.first()));
}

void TestDesignImport::failedImportChangesNothing_data()
{
    QTest::addColumn<bool>("reload");
    QTest::addColumn<QByteArray>("bytes");  // the file; null: no file at all
    QTest::addColumn<QString>("reason");    // pattern of the box's text
    QTest::addColumn<QString>("log");       // pattern of the warning logged; empty: none

    // Read up to its fault, this file would rename the main processor, drop
    // the annex, bring another processor and another site name.
    DesignFixture other;
    other.nodes[other.indexOf("Main Rack")].replace("Main Rack", "Rack M");
    other.nodes[other.indexOf("Annex Rack")].replace("Annex Rack", "Spare Rack");
    const QByteArray renamed = other.bytes().replace("Grand Hotel", "Other Hotel");
    const auto p = &DesignFixture::property;
    // Sixteen empty levels under one node, beyond the twelve allowed outside a logic view.
    const QByteArray deep = emptyNesting(16);
    DesignFixture deepDesign = other;
    deepDesign.nodes << DesignFixture::node("className=\"Gain\" typeNumber=\"0\"",
                                            {p("title", "Gain"), p("label", "Deep Gain")}, deep);
    const qsizetype nodesStart = renamed.indexOf("<Nodes>");
    const qsizetype nodesEnd = renamed.indexOf("</Nodes>") + 8;
    // Nodes come before an older project element, so the version is known only after the nodes
    // have been read.
    const QByteArray olderAfterNodes = "<?xml version=\"1.0\"?>\r\n<VMD>\r\n" + renamed.mid(nodesStart, nodesEnd - nodesStart)
                                       + "\r\n<Project version=\"4.1\"/>\r\n</VMD>\r\n";

    const QString malformed = QStringLiteral("^The design file design.vmp was not imported: it is not a well-formed "
                                             "design file. The reader stopped at line \\d+, column \\d+: ");
    const QString fatal = QStringLiteral("^Fatal error on line");
    const QString older = QStringLiteral("^Velmora Viviza builder cannot open this file. \\(version: 4.1\\)");
    struct Row
    {
        const char *name;
        QByteArray bytes;
        QString reason;
        QString log;
    };
    // Each row gives the bytes, the box's pattern and the log's pattern. A null QByteArray, unlike
    // the empty one, means no file is written.
    const Row rows[] = {
        {"unescaped ampersand", QByteArray(renamed).replace("Spare Rack", "Spare & Rack"), malformed, fatal},
        {"truncated", renamed.left(renamed.indexOf("Spare Rack") + 200), malformed, fatal},
        {"cut before its end", renamed.left(renamed.lastIndexOf("</Project>")), malformed, fatal},
        {"mismatched tag", QByteArray(renamed).replace("</Groups>", "</Group>"), malformed, fatal},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20), malformed, fatal},
        {"empty", QByteArray(""), malformed, fatal},
        {"older version", QByteArray(renamed).replace("version=\"4.2\"", "version=\"4.1\""), older, QString()},
        {"older project after the nodes", olderAfterNodes, older, QString()},
        {"nested too deep", deepDesign.bytes(),
         QStringLiteral("^The design file design.vmp was not imported: its elements are nested more than 12 levels "
                        "deep outside a logic view. The reader stopped at line \\d+, column \\d+\\.$"),
         QStringLiteral("nested deeper")},
        {"not a design", QByteArray("<?xml version=\"1.0\"?>\r\n<Panel><Nodes/></Panel>\r\n"),
         QStringLiteral("^The design file design.vmp was not imported: it holds no Velmora Designer project\\.$"),
         QString()},
        {"missing", QByteArray(), QStringLiteral("^The design file design.vmp was not imported: it cannot be opened"),
         QStringLiteral("^cannot open ")},
    };
    // Each row runs twice, on an empty tree and as a re-import over the fixture.
    for (const bool reload : {false, true}) {
        for (const Row &row : rows) {
            QTest::addRow("%s, %s", reload ? "re-import" : "first import", row.name)
                << reload << row.bytes << row.reason << row.log;
        }
    }
}

// A file that cannot be imported, for whatever reason, changes nothing: the
// same nodes with the same properties and marks, the same project
// information. The user is told why in one box.
void TestDesignImport::failedImportChangesNothing()
{
    QFETCH(bool, reload);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QFETCH(QString, log);
    HRoot root;
    MProject project;
    if (reload)
        QVERIFY(import(root, DesignFixture(), false, &project));
    // Records label, title, category, flags and address for every node, so any edit or replacement
    // shows up in the comparison.
    const auto describe = [&root] {
        QStringList texts;
        for (HNode *pNode : subtree(&root)) {
            texts << QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(pNode->label(), pNode->title(), pNode->category())
                         .arg(pNode->flags())
                         .arg(quintptr(pNode));
        }
        return texts;
    };
    const QStringList before = describe();
    QList<QPointer<HNode>> nodes;
    for (HNode *pNode : subtree(&root))
        nodes << pNode;
    const QString facility = project.facilityName();

    const QString path = m_dir.filePath(QStringLiteral("design.vmp"));
    // Removes the previous row's file, so a row with null bytes really finds none.
    QFile::remove(path);
    if (!bytes.isNull())
        QVERIFY(TestSupport::writeAll(path, bytes));
    WarningRecorder warnings;
    if (!log.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(log));

    QVERIFY(!HComposite::loadDesignFile(&root, path, reload, &project));
    QCOMPARE(warnings.titles, QStringList{"Open Velmora Designer File Error"});
    QVERIFY2(QRegularExpression(reason).match(warnings.texts.first()).hasMatch(), qPrintable(warnings.texts.first()));
    // Every old node must still exist.
    for (const QPointer<HNode> &pNode : std::as_const(nodes))
        QVERIFY(pNode);
    QCOMPARE(describe(), before);
    QCOMPARE(project.facilityName(), facility);
}

void TestDesignImport::charactersXmlDoesNotAllowAreDropped_data()
{
    QTest::addColumn<QByteArray>("written"); // between two words of a name, as the file holds it
    QTest::addColumn<QString>("read");
    QTest::newRow("control character") << QByteArray("&#x1;") << QString();
    QTest::newRow("escape, decimal") << QByteArray("&#27;") << QString();
    QTest::newRow("unit separator") << QByteArray("&#x1F;") << QString();
    // Noncharacters and unpaired surrogates are dropped like control characters.
    QTest::newRow("noncharacter") << QByteArray("&#xFFFE;&#xFFFF;") << QString();
    QTest::newRow("unpaired surrogate") << QByteArray("&#xDC00;") << QString();
    // Only the disallowed characters go; the hyphen and 0x7F stay.
    QTest::newRow("several") << QByteArray("&#x1;&#x2;-&#x7F;&#x8;") << QStringLiteral("-") + QChar(0x7F);
    // Tab is allowed in XML and is kept.
    QTest::newRow("tab") << QByteArray("&#x9;") << QStringLiteral("\t");
    QTest::newRow("beyond the basic plane") << QByteArray("&#x1F3B5;") << QString::fromUtf8("\U0001F3B5");
    // A raw byte outside any entity is read through the file's single-byte encoding, giving the
    // euro sign.
    QTest::newRow("euro sign") << QByteArray("\x80") << QString::fromUtf8("\u20AC");
}

// Names are sent to the devices and written into project files: characters
// XML 1.0 does not allow do not come in with them.
void TestDesignImport::charactersXmlDoesNotAllowAreDropped()
{
    QFETCH(QByteArray, written);
    QFETCH(QString, read);
    DesignFixture design;
    design.nodes[design.indexOf("Lobby Gain")].replace("Lobby Gain", "Lobby" + written + "Gain");
    const QString path = m_dir.filePath(QStringLiteral("names.vmp"));
    // The same bytes go into the facility name, which reaches the project.
    QVERIFY(TestSupport::writeAll(path, design.bytes().replace("Grand Hotel", "Grand" + written + "Hotel")));
    HRoot root;
    MProject project;
    WarningRecorder warnings;
    QVERIFY(HComposite::loadDesignFile(&root, path, false, &project));
    QVERIFY(warnings.texts.isEmpty());
    QVERIFY(byLabel(&root, QStringLiteral("Lobby") + read + QStringLiteral("Gain")));
    QCOMPARE(project.facilityName(), QStringLiteral("Grand") + read + QStringLiteral("Hotel"));
}

// Logic views hold the design tool's own drawing, which may nest deeply: skipped, not refused.
void TestDesignImport::deepContentOfASkippedViewIsIgnored()
{
    const auto p = &DesignFixture::property;
    // Sixteen levels inside a logic view, with a node-shaped element at the bottom.
    QByteArray view = "<LogicView>";
    for (int i = 0; i < 16; ++i)
        view += "<Deep>";
    view += DesignFixture::node("className=\"KRX\"", {p("title", "KRX 880"), p("label", "Not a node")});
    for (int i = 0; i < 16; ++i)
        view += "</Deep>";
    view += "</LogicView>";
    DesignFixture design;
    design.nodes << DesignFixture::node("className=\"Logic\"", {p("title", "Logic"), p("label", "Logic 1")}, view);
    HRoot root;
    QVERIFY(import(root, design, false));
    QCOMPARE(childLabels(&root), (QStringList{QStringLiteral("Main Rack"), QStringLiteral("Annex Rack")}));
    // The element inside the view is never built as a node.
    QVERIFY(!byLabel(&root, QStringLiteral("Not a node")));
}

void TestDesignImport::deepNestingIsRefusedWithAMessage_data()
{
    QTest::addColumn<bool>("reload");
    QTest::newRow("first import") << false;
    QTest::newRow("re-import") << true;
}

// Content nested too deep outside a skipped view cannot be read: the user is
// told the file was not imported and why, and the tree stays as it was.
void TestDesignImport::deepNestingIsRefusedWithAMessage()
{
    QFETCH(bool, reload);
    HRoot root;
    if (reload)
        QVERIFY(import(root, DesignFixture(), false));
    const QStringList before = labels(subtree(&root));
    const auto p = &DesignFixture::property;
    const QByteArray deep = emptyNesting(16);
    DesignFixture design;
    // Read before the deep part, it would change the tree.
    design.nodes[0].replace("Main Rack", "Renamed Rack");
    design.nodes << DesignFixture::node("className=\"Gain\" typeNumber=\"0\"",
                                        {p("title", "Gain"), p("label", "Deep Gain")}, deep);
    WarningRecorder warnings;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("nested deeper")));

    QVERIFY(!import(root, design, reload));
    QCOMPARE(warnings.titles, QStringList{"Open Velmora Designer File Error"});
    QVERIFY2(warnings.texts.first().contains(QLatin1String("was not imported"))
                 && warnings.texts.first().contains(QLatin1String("12 levels")),
             qPrintable(warnings.texts.first()));
    // Where the reader stopped: at the end of the first tag past the twelfth
    // level (VMD, Project, Nodes and Node begin the nesting), counted from 1.
    const QByteArray bytes = design.bytes();
    qsizetype tag = -1;
    // Finds the ninth <Deep> tag. With VMD, Project, Nodes and Node at levels 1 to 4, that tag
    // sits at level 13.
    for (int level = 4; level < 13; ++level)
        tag = bytes.indexOf("<Deep>", tag + 1);
    const qsizetype lineStart = bytes.lastIndexOf('\n', tag) + 1;
    const qsizetype line = bytes.left(tag).count('\n') + 1;
    // tag + 5 is the tag's closing bracket, and the added 1 counts columns from 1. A tag at byte
    // 100 on a line starting at byte 90 gives column 16.
    const qsizetype column = tag + 5 - lineStart + 1;
    QVERIFY2(warnings.texts.first().endsWith(
                 QStringLiteral(" The reader stopped at line %1, column %2.").arg(line).arg(column)),
             qPrintable(warnings.texts.first()));
    // The tree is unchanged, whether it was empty or held the first import.
    QCOMPARE(labels(subtree(&root)), before);
}

void TestDesignImport::windows1252FileYieldsAmplifierTitles()
{
    DesignFixture design;
    // A decoy with the target's value under another name comes first.
    design.nodes[0].replace("<Property name=\"label\"", "<Property name=\"index\" value=\"51\"/>\r\n\t\t<Property name=\"label\"");
    // Raw high bytes in the label; the expected label below shows how they are read.
    addAmplifierGroup(design, "Amp Caf\xe9 \x80");
    HRoot root;
    QVERIFY(import(root, design, false));

    // The amplifier is built as the root's last child.
    QCOMPARE(childLabels(&root).last(), QString::fromUtf8("Amp Caf\u00e9 \u20ac"));
    HNode *pAmpGroup = byLabel(&root, QStringLiteral("Amp Level"));
    QVERIFY(pAmpGroup);
    // Only the node with nodeID 51 counts, so the decoy's index of 51 adds no title.
    QCOMPARE(pAmpGroup->ampTitles(), QStringList{"AZR 4400"});
    // Groups read before the amplifier carry none.
    QVERIFY(byLabel(&root, QStringLiteral("All Level"))->ampTitles().isEmpty());

    // The amplifier and its groups stay out of the project tree.
    QStandardItemModel model;
    root.buildModel(&model);
    const QStringList outline = TestSupport::modelOutline(&model);
    QVERIFY(outline.contains(QStringLiteral("  All Level")));
    // Neither the amplifier's group nor the amplifier itself appears in the outline, while
    // ordinary groups do.
    QVERIFY(!outline.contains(QStringLiteral("  Amp Level")));
    QVERIFY(!outline.contains(QString::fromUtf8("Amp Caf\u00e9 \u20ac")));
}

void TestDesignImport::amplifierTitlesDespiteCharactersXmlDoesNotAllow_data()
{
    QTest::addColumn<QByteArray>("blockLabel");
    QTest::addColumn<QByteArray>("ampTitle");
    QTest::addColumn<QByteArray>("groupId");
    // Disallowed characters in an earlier block, in the amplifier's title or inside the group's id
    // must not stop the titles from being found.
    QTest::newRow("in a block's name") << QByteArray("Lobby&#x1;Gain") << QByteArray("AZR 4400") << QByteArray("103");
    QTest::newRow("in the amplifier's title") << QByteArray("Lobby Gain") << QByteArray("AZR&#x1B; 4400")
                                              << QByteArray("103");
    QTest::newRow("in the group's id") << QByteArray("Lobby Gain") << QByteArray("AZR 4400") << QByteArray("10&#x1F;3");
}

// The titles are read with the rest of the file, with the same characters dropped.
void TestDesignImport::amplifierTitlesDespiteCharactersXmlDoesNotAllow()
{
    QFETCH(QByteArray, blockLabel);
    QFETCH(QByteArray, ampTitle);
    QFETCH(QByteArray, groupId);
    DesignFixture design;
    design.nodes[design.indexOf("Lobby Gain")].replace("Lobby Gain", blockLabel);
    addAmplifierGroup(design, "Amp", ampTitle, groupId);
    HRoot root;
    WarningRecorder warnings;
    QVERIFY(import(root, design, false));
    QVERIFY(warnings.texts.isEmpty());
    HNode *pAmpGroup = byLabel(&root, QStringLiteral("Amp Level"));
    QVERIFY(pAmpGroup);
    // The id written as 10&#x1F;3 reads back as 103 once the character is dropped.
    QCOMPARE(pAmpGroup->idText(), QStringLiteral("103"));
    QCOMPARE(pAmpGroup->ampTitles(), QStringList{"AZR 4400"});
}

VVB_TEST_MAIN(TestDesignImport)
#include "tst_designimport.moc"
