/*
 * Tests the drop-list widget against a design model, checking how its texts and values are built,
 * saved, chosen and shown. Items and values can come from a control's own text, its node's list
 * text, labels, a list file beside the project, parameter sets, sibling sets or group entries.
 * Most tests build a DropListFixture, which binds the list to a node whose protocol records every
 * outgoing text, so a test checks both what the widget holds and what it sent. Each data-driven
 * slot is paired with a _data function whose rows QTest runs one by one. The popup tests drive a
 * real window and check that the mode manager's modal object follows the popup's life.
 */
#include "hardware/HComposite.h"
#include "hardware/HGroup.h"
#include "hardware/HParameterSet.h"
#include "model/CControl.h"
#include "support/FakeNodes.h"
#include "support/RecordingProtocol.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "support/WidgetFixture.h"
#include "transforms/TTransform.h"
#include "views/VModeManager.h"
#include "widgets/WDelegate.h"
#include "widgets/WDropList.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlAttributes>

namespace {

using Settings = WidgetFixture::Settings;

// The geometry every drop-list template starts with.
Settings withListGeometry(const Settings &own)
{
    // The test's own settings are appended after these five geometry entries rather than replacing
    // them.
    Settings settings = {{"x", "0"}, {"y", "0"}, {"width", "160"}, {"height", "40"}, {"z", "1"}};
    return settings + own;
}

// Splits on commas and drops empty parts, so "1,2" gives {1, 2} and "" gives an empty list; a part
// that is not a number becomes 0 through toInt.
QList<int> ints(const QString &text)
{
    QList<int> list;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        list.append(part.toInt());
    return list;
}

// An empty text gives an empty list, which is how a row expects a list with no items at all.
QStringList texts(const QString &text)
{
    return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// A parameter-set list of the design: three sets, the first with id 0.
FakeListNode *parameterSetList()
{
    // The ids 0, 4 and 9 differ from the places 0, 1 and 2, so a sent or received "4" can only
    // mean Night's id and never its place. The caller takes ownership of the returned node.
    auto *pNode = new FakeListNode(QStringLiteral("Scenes"));
    pNode->setTitle(QStringLiteral("PSetList"));
    pNode->setSets({QStringLiteral("Day"), QStringLiteral("Night"), QStringLiteral("Party")}, {0, 4, 9});
    return pNode;
}

} // namespace

// A drop list bound to a node through a "bin8" transform whose protocol
// records what goes out. The node (a plain block unless given) belongs to
// the control while it is in no tree.
struct DropListFixture
{
    // Passing nullptr gives a control with no node, and then no protocol is attached.
    explicit DropListFixture(const Settings &settings, HNode *pNode = new FakeListNode(QStringLiteral("Selector 1")))
        : node(pNode)
    {
        // The protocol is attached before the control exists, so anything the control sends while
        // it is set up is recorded too.
        if (node)
            node->setProtocol(&protocol);
        control = fx.addControl(QStringLiteral("List"), QStringLiteral("DropList"), node);
        // The binding uses index1 5, which is the first index a plain list reports unless
        // index1ForQuery overrides it.
        const Settings binding = {{"index1", "5"}, {"struct", "1"}, {"transform", "bin8"}};
        for (const auto &attribute : binding)
            control->setAttribute(QStringLiteral("list"), attribute.first, attribute.second);
        // The binding attributes are set before the widget is read, so the widget sees them. The
        // cast gives nullptr if the read widget is not a drop list, which builders checks.
        list = qobject_cast<WDropList *>(WidgetFixture::readWidget(control, QStringLiteral("droplist"),
                                                                   withListGeometry(settings)));
        control->initialize();
        // Anything sent during initialize is dropped, so sentTexts in a test holds only what the
        // test itself caused.
        protocol.clear();
    }

    // The transform is the control's own transform, built from the "list" binding attributes.
    TTransform *transform() const { return control->transform(); }
    // Reads the text the widget shows, which can differ from the entry at currentIndex after an
    // unknown value arrives.
    QString shownText() const { return list->widgetProperty("currentText").toString(); }

    // Declared before fx, so the protocol is destroyed after the fixture's controls, which may
    // still refer to it.
    RecordingProtocol protocol;
    WidgetFixture fx;
    // May be null; the fixture then builds a control that is bound to nothing.
    HNode *node;
    CControl *control = nullptr;
    WDropList *list = nullptr;
};

class TestWDropList : public QObject
{
    Q_OBJECT

private slots:
    void placedFromBuiltInTemplates_data();
    void placedFromBuiltInTemplates();
    void builders_data();
    void builders();
    void valuesSurviveSaveAndLoad_data();
    void valuesSurviveSaveAndLoad();
    void listFile_data();
    void listFile();
    void siblingsOfTheNode();
    void groupEntries();
    void choosing_data();
    void choosing();
    void valueBack_data();
    void valueBack();
    void queryIndexOfParameterSetList();
    void savedElements();
    void alignment_data();
    void alignment();
    void reloadOfTheDesign();
    void popupByMouse();
    void popupGuards();
};

void TestWDropList::placedFromBuiltInTemplates_data()
{
    // Each row names a built-in template, the control name in it, the expected items and values,
    // and the first index its transform should get.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("values");
    QTest::addColumn<int>("firstIndex");
    // The selector row takes its items from the node's list text and counts values from 1. The
    // parameter-set row takes its items from the node's sets and uses their ids as values.
    QTest::newRow("selector") << ":/data/KRX/Selector_1.xml" << "List" << "CD,Radio" << "1,2" << 1;
    QTest::newRow("parameter-set list") << ":/data/Velmora/PSetList_0.xml" << "List" << "Day,Night,Party"
                                        << "0,4,9" << 2;
}

void TestWDropList::placedFromBuiltInTemplates()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, items);
    QFETCH(QString, values);
    QFETCH(int, firstIndex);
    WidgetFixture fx;
    HComposite design;
    FakeListNode *pNode = parameterSetList();
    // The node's title follows the template kind, so the same fake node stands in for either a
    // selector or a parameter-set list.
    pNode->setTitle(path.contains(QLatin1String("PSetList")) ? QStringLiteral("PSetList") : QStringLiteral("Selector"));
    // The trailing comma gives no third item, so the selector row expects only CD and Radio.
    pNode->setListText(QStringLiteral("CD,Radio,"));
    pNode->setTemplatePath(path);
    design.addNode(pNode);
    // The panel builds the control and its widgets from the template path set on the node.
    CControl *pControl = fx.panel()->createControlForNode(&design, pNode, name, QPointF(20, 30));
    QVERIFY(pControl);
    pControl->initialize();
    QCOMPARE(pControl->widgets().size(), 1);
    auto *pList = qobject_cast<WDropList *>(pControl->widgets().first().data());
    QVERIFY(pList);
    QCOMPARE(pList->itemList(), texts(items));
    QCOMPARE(pList->indexList(), ints(values));
    // Both templates are expected to center their text.
    QCOMPARE(pList->alignText(), QStringLiteral("Center"));
    QCOMPARE(pControl->transform()->firstIndex(), firstIndex);
    // Any QML warning the canvas collected fails the row, and the warnings are joined so that the
    // failure shows all of them.
    QVERIFY2(fx.canvas().warnings().isEmpty(), qPrintable(fx.canvas().warnings().join('\n')));
    fx.panel()->clear();
}

void TestWDropList::builders_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("values");

    // Rows without an index get values 1, 2, 3 and so on, counted from 1.
    QTest::newRow("text") << Settings{{"msg", "Low,Mid,High"}} << "Low,Mid,High" << "1,2,3";
    // The empty part between the two commas ends the list, so b is never read.
    QTest::newRow("two commas end it") << Settings{{"msg", "a,,b"}} << "a" << "1";
    QTest::newRow("empty text") << Settings{{"msg", ""}} << "" << "";
    // A value list containing 0 is raised by one, so 0,1 becomes 1,2. Values without a 0, as in
    // the next row, stay as they are.
    QTest::newRow("values with 0 raised") << Settings{{"msg", "a,b"}, {"index", "0,1"}} << "a,b" << "1,2";
    QTest::newRow("values kept") << Settings{{"msg", "a,b"}, {"index", "5,7"}} << "a,b" << "5,7";
    // x reads as 0, which puts a 0 in the list, so every value is raised: x,3 gives 1,4.
    QTest::newRow("value not a number") << Settings{{"msg", "a,b"}, {"index", "x,3"}} << "a,b" << "1,4";
    // Three texts with two values keep the two values; the third text has none.
    QTest::newRow("fewer values") << Settings{{"msg", "a,b,c"}, {"index", "2,4"}} << "a,b,c" << "2,4";
    // item=1 takes the node's list text "Off,On,", whose trailing empty part is dropped.
    QTest::newRow("node list text") << Settings{{"item", "1"}} << "Off,On" << "1,2";
    QTest::newRow("labels from 0") << Settings{{"sourceList", "1"}} << "Room A,Room B" << "0,1";
    // With sourceList the labels replace the saved msg and index, and their values count from 0.
    QTest::newRow("saved labels rebuilt") << Settings{{"msg", "Old"}, {"index", "1"}, {"sourceList", "1"}}
                                          << "Room A,Room B" << "0,1";
    // This node has no parameter sets, so the list falls back to its own msg.
    QTest::newRow("no parameter sets") << Settings{{"msg", "a"}, {"node", "ItemAndIndexes"}} << "a" << "1";
}

void TestWDropList::builders()
{
    QFETCH(Settings, settings);
    QFETCH(QString, items);
    QFETCH(QString, values);
    auto *pNode = new FakeListNode(QStringLiteral("Selector 1"));
    pNode->setListText(QStringLiteral("Off,On,"));
    pNode->setLabels({QStringLiteral("Room A"), QStringLiteral("Room B")});
    DropListFixture f(settings, pNode);
    QVERIFY(f.list);
    QCOMPARE(f.list->itemList(), texts(items));
    QCOMPARE(f.list->indexList(), ints(values));
    // A freshly built list has nothing chosen.
    QCOMPARE(f.list->currentIndex(), -1);
}

void TestWDropList::valuesSurviveSaveAndLoad_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QString>("values");

    QTest::newRow("counted from 1") << "block" << Settings{{"msg", "a,b"}} << "1,2";
    // An old list counted from 0 is read back counted from 1 and must stay so after every save.
    QTest::newRow("old list counted from 0") << "block" << Settings{{"msg", "a,b"}, {"index", "0,1"}} << "1,2";
    QTest::newRow("own values") << "block" << Settings{{"msg", "a,b"}, {"index", "5,7"}} << "5,7";
    // Set ids keep their 0, unlike the block lists above where a 0 is raised.
    QTest::newRow("set ids with 0") << "sets" << Settings{{"node", "ItemAndIndexes"}} << "0,4,9";
    QTest::newRow("labels from 0") << "labels" << Settings{{"sourceList", "1"}} << "0,1";
}

// Saving and opening again gives the same values, and they stay the same
// however often the project is saved.
void TestWDropList::valuesSurviveSaveAndLoad()
{
    QFETCH(QString, kind);
    QFETCH(Settings, settings);
    QFETCH(QString, values);
    HNode *pNode = nullptr;
    if (kind == QLatin1String("sets")) {
        pNode = parameterSetList();
    } else {
        auto *pBlock = new FakeListNode(QStringLiteral("Selector 1"));
        if (kind == QLatin1String("labels"))
            pBlock->setLabels({QStringLiteral("Room A"), QStringLiteral("Room B")});
        pNode = pBlock;
    }
    DropListFixture f(settings, pNode);
    QCOMPARE(f.list->indexList(), ints(values));
    WWidget *pWidget = f.list;
    // Each round reloads the copy made by the round before, so a value that shifted on each save
    // would show up by the second round.
    for (int round = 0; round < 2; ++round) {
        pWidget = f.fx.reload(pWidget);
        auto *pCopy = qobject_cast<WDropList *>(pWidget);
        QVERIFY(pCopy);
        QCOMPARE(pCopy->indexList(), ints(values));
        QCOMPARE(pCopy->itemList(), f.list->itemList());
    }
}

void TestWDropList::listFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("items");

    // Each row gives a name as written in the list file setting, the file content and the expected
    // items. Only a plain name next to the project gives items.
    QTest::newRow("beside the project") << "list.txt" << QByteArray("One\nTwo\n") << "One,Two";
    // Carriage returns are dropped and a last line without a newline still counts.
    QTest::newRow("windows lines") << "list.txt" << QByteArray("One\r\nTwo") << "One,Two";
    QTest::newRow("folder above") << "../list.txt" << QByteArray("One\n") << "";
    // ABSOLUTE is replaced below by an absolute path to a file outside the project folder.
    QTest::newRow("absolute") << "ABSOLUTE" << QByteArray("One\n") << "";
    QTest::newRow("sub-folder") << "sub/list.txt" << QByteArray("One\n") << "";
    QTest::newRow("backslash") << "..\\list.txt" << QByteArray("One\n") << "";
    QTest::newRow("resource") << ":list.txt" << QByteArray("One\n") << "";
    QTest::newRow("no name") << "" << QByteArray() << "";
    QTest::newRow("missing") << "none.txt" << QByteArray() << "";
    // One line more than MaxListFileLines gives no items at all, not a shortened list.
    QTest::newRow("too many lines") << "list.txt" << QByteArray("x\n").repeated(WDropList::MaxListFileLines + 1)
                                    << "";
    // One byte more than MaxListFileBytes, all on one line, also gives an empty list.
    QTest::newRow("too large") << "list.txt" << QByteArray(WDropList::MaxListFileBytes + 1, 'x') << "";
    QTest::newRow("longest list") << "list.txt" << QByteArray("x\n").repeated(3) << "x,x,x";
}

// A list file is a plain name beside the project file; anything else gives an
// empty list rather than copying foreign text into the project.
void TestWDropList::listFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, items);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The sub-folder lets the sub/list.txt row point at a file that really exists, so it fails
    // because of its name and not because the file is missing.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("project/sub")));
    const QString project = dir.filePath(QStringLiteral("project"));
    // The same content wherever the name points, so only the name decides.
    for (const QString &path : {project + QStringLiteral("/list.txt"), dir.filePath(QStringLiteral("list.txt")),
                                project + QStringLiteral("/sub/list.txt")}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Any other name, including an empty one, is passed through unchanged.
    const QString fileName = name == QLatin1String("ABSOLUTE") ? dir.filePath(QStringLiteral("list.txt")) : name;
    // The delegate's source file is global, so it is set only while the fixture reads the list and
    // then put back for the other tests.
    const QString previous = WDelegate::instance()->sourceFile();
    WDelegate::instance()->setSourceFile(project + QStringLiteral("/panel.cpf"));
    DropListFixture f(Settings{{"msg", "Old"}, {"file", fileName}});
    WDelegate::instance()->setSourceFile(previous);
    QCOMPARE(f.list->itemList(), texts(items));
    // Items and values always come in equal numbers, also when the list is empty.
    QCOMPARE(f.list->indexList().size(), f.list->itemList().size());
}

void TestWDropList::siblingsOfTheNode()
{
    HComposite parent;
    QList<HParameterSet *> sets;
    // Each row gives a label, an id and a set number. The id is also used as the sort key, so the
    // list orders the sets by id, and the set with id -1 is expected to be left out.
    const struct
    {
        const char *label;
        int id;
        int number;
    } rows[] = {{"Evening", 7, 2}, {"Morning", 3, 0}, {"Hidden", -1, 5}, {"Noon", 5, 1}};
    for (const auto &row : rows) {
        auto *pSet = new HParameterSet;
        pSet->setLabel(QLatin1String(row.label));
        pSet->setNodeId(row.id);
        pSet->setSortKey(row.id);
        pSet->setIndex(row.number);
        parent.addNode(pSet);
        sets.append(pSet);
    }
    {
        // With no node there are no siblings to list. The inner scope destroys this fixture before
        // the real one is built.
        DropListFixture f(Settings{{"node", "ParameterSets"}}, nullptr);
        QVERIFY(f.list->itemList().isEmpty());
    }
    WidgetFixture fx;
    // The control is bound to Evening, and the list gathers all the parameter sets under the same
    // parent.
    CControl *pControl = fx.addControl(QStringLiteral("Select"), QStringLiteral("DropList"), sets.first());
    auto *pList = qobject_cast<WDropList *>(
        WidgetFixture::readWidget(pControl, QStringLiteral("droplist"), withListGeometry({{"node", "ParameterSets"}})));
    QVERIFY(pList);
    QCOMPARE(pList->itemList(), (QStringList{"Morning", "Noon", "Evening"}));
    QCOMPARE(pList->indexList(), (QList<int>{0, 1, 2}));
    // Set number 0 is a value like the others, also after saving.
    auto *pCopy = qobject_cast<WDropList *>(fx.reload(pList));
    QVERIFY(pCopy);
    QCOMPARE(pCopy->indexList(), (QList<int>{0, 1, 2}));
    fx.panel()->clear();
}

void TestWDropList::groupEntries()
{
    HComposite parent;
    // The group's assignments refer to this node by its id, 42.
    auto *pTarget = new FakeNode(QStringLiteral("Blocks"), QStringLiteral("Source Selector"));
    pTarget->setNodeId(42);
    parent.addNode(pTarget);
    auto *pGroup = new HGroup;
    pGroup->setLabel(QStringLiteral("Group 1"));
    QXmlAttributes type;
    // Makes the group a Selector group.
    type.append(QStringLiteral("name"), QString(), QStringLiteral("name"), QStringLiteral("groupType"));
    type.append(QStringLiteral("value"), QString(), QStringLiteral("value"), QStringLiteral("Selector"));
    pGroup->parseAttributes(type);
    // Each entry adds one assignment to node 42's name1 property, and the list shows these target
    // values in order.
    for (const char *entry : {"Mic", "Music"}) {
        QXmlAttributes assign;
        assign.append(QStringLiteral("targetID"), QString(), QStringLiteral("targetID"), QStringLiteral("42"));
        assign.append(QStringLiteral("targetProp"), QString(), QStringLiteral("targetProp"), QStringLiteral("name1"));
        assign.append(QStringLiteral("targetValue"), QString(), QStringLiteral("targetValue"), QLatin1String(entry));
        pGroup->parseChildAttributes(assign, false);
    }
    parent.addNode(pGroup);

    WidgetFixture fx;
    CControl *pControl = fx.addControl(QStringLiteral("Selector"), QStringLiteral("DropList"), pGroup);
    auto *pList = qobject_cast<WDropList *>(
        WidgetFixture::readWidget(pControl, QStringLiteral("droplist"), withListGeometry({{"group", "1"}})));
    QVERIFY(pList);
    QCOMPARE(pList->itemList(), (QStringList{"Mic", "Music"}));
    // Group entries are counted from 1.
    QCOMPARE(pList->indexList(), (QList<int>{1, 2}));
    // The QML model is given the same texts as the item list.
    QCOMPARE(pList->widgetProperty("model").toStringList(), (QStringList{"Mic", "Music"}));
    // The list names the entries; the group keeps its own name.
    QCOMPARE(pGroup->label(), QStringLiteral("Group 1"));
    fx.panel()->clear();
}

void TestWDropList::choosing_data()
{
    QTest::addColumn<bool>("parameterSets");
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QList<int>>("choices");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<int>("current");

    // Own values 5, 7 and 9 differ from places and from 1-based numbers, so each sent text shows
    // which rule was used.
    const Settings own = {{"msg", "A,B,C"}, {"index", "5,7,9"}};
    // Choosing place 1 sends 7 and place 0 sends 5; the last choice becomes current.
    QTest::newRow("value of the entry") << false << own << QList<int>{1, 0} << QStringList{"7", "5"} << 0;
    // Choosing the current entry again sends nothing.
    QTest::newRow("same entry again") << false << own << QList<int>{2, 2} << QStringList{"9"} << 2;
    // Places 3 and -1 lie outside the three entries: they send nothing and leave place 1 current.
    QTest::newRow("outside the list") << false << own << QList<int>{1, 3, -1} << QStringList{"7"} << 1;
    // Place 2 has no value, so nothing is sent and nothing becomes current.
    QTest::newRow("fewer values than texts")
        << false << Settings{{"msg", "A,B,C"}, {"index", "5,7"}} << QList<int>{2} << QStringList() << -1;
    const Settings sets = {{"node", "ItemAndIndexes"}, {"index1ForQuery", "2"}};
    // Each set by its own number, whatever its place in the list.
    QTest::newRow("set list sends the set's number") << true << sets << QList<int>{2, 0} << QStringList{"9", "0"}
                                                     << 0;
    // Unlike an own list, a set list sends the same set again when it is chosen a second time.
    QTest::newRow("set list resends") << true << sets << QList<int>{1, 1} << QStringList{"4", "4"} << 1;
    // Without index1ForQuery the set list still sends set ids.
    QTest::newRow("set list by id") << true << Settings{{"node", "ItemAndIndexes"}} << QList<int>{2}
                                    << QStringList{"9"} << 2;
}

void TestWDropList::choosing()
{
    QFETCH(bool, parameterSets);
    QFETCH(Settings, settings);
    QFETCH(QList<int>, choices);
    QFETCH(QStringList, sent);
    QFETCH(int, current);
    DropListFixture f(settings, parameterSets ? parameterSetList() : new FakeListNode(QStringLiteral("Selector 1")));
    // std::as_const keeps the loop from detaching the shared list.
    for (int choice : std::as_const(choices))
        f.list->outputCurrentIndex(choice);
    QCOMPARE(f.protocol.sentTexts(), sent);
    QCOMPARE(f.list->currentIndex(), current);
}

void TestWDropList::valueBack_data()
{
    QTest::addColumn<bool>("parameterSets");
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("shown");

    // Reply 7 is the value at place 1, shown as B.
    QTest::newRow("value found") << false << QStringList{"7"} << 1 << "B";
    // 7 selects B, then 8 matches no value: nothing becomes current but B stays shown.
    QTest::newRow("value not in the list keeps the text") << false << QStringList{"7", "8"} << -1 << "B";
    // Reply 4 is Night's id, which is at place 1.
    QTest::newRow("set list by the set's number") << true << QStringList{"4"} << 1 << "Night";
    // 9 shows Party, then 3 matches no set, so the list has no current entry but still shows
    // Party.
    QTest::newRow("set list, number of no set") << true << QStringList{"9", "3"} << -1 << "Party";
}

// A value that comes back is shown and never sent back.
void TestWDropList::valueBack()
{
    QFETCH(bool, parameterSets);
    QFETCH(QStringList, replies);
    QFETCH(int, current);
    QFETCH(QString, shown);
    DropListFixture f(parameterSets ? Settings{{"node", "ItemAndIndexes"}, {"index1ForQuery", "2"}}
                                    : Settings{{"msg", "A,B,C"}, {"index", "5,7,9"}},
                      parameterSets ? parameterSetList() : new FakeListNode(QStringLiteral("Selector 1")));
    for (const QString &reply : std::as_const(replies))
        f.transform()->deliverReply(reply);
    QCOMPARE(f.list->currentIndex(), current);
    QCOMPARE(f.shownText(), shown);
    // Output stays enabled after the reply, and the empty sent list shows the reply was not echoed
    // back.
    QVERIFY(f.list->isOutputEnabled());
    QCOMPARE(f.protocol.sentTexts(), QStringList());
}

void TestWDropList::queryIndexOfParameterSetList()
{
    DropListFixture withQuery(Settings{{"node", "ItemAndIndexes"}, {"index1ForQuery", "2"}}, parameterSetList());
    // index1ForQuery 2 replaces the binding's index1.
    QCOMPARE(withQuery.transform()->firstIndex(), 2);
    DropListFixture plain(Settings{{"msg", "A"}});
    // Without index1ForQuery the binding's index1 of 5 stays the first index.
    QCOMPARE(plain.transform()->firstIndex(), 5);
}

void TestWDropList::savedElements()
{
    // The alignment is given in lower case and no index is given, to check how both are written
    // out.
    DropListFixture f(Settings{{"msg", "A,B"}, {"hasBorder", "1"}, {"align", "right"}, {"index1ForQuery", "2"}});
    const Settings saved = WidgetFixture::saved(f.list);
    const QStringList names = WidgetFixture::names(saved);
    // The list's own elements follow msg in this order; whatever comes before msg is not checked.
    QCOMPARE(names.mid(names.indexOf(QStringLiteral("msg"))),
             (QStringList{"msg", "index", "hasBorder", "align", "index1ForQuery"}));
    QCOMPARE(WidgetFixture::valueOf(saved, QStringLiteral("msg")), QStringLiteral("A,B"));
    // With no index given, the values counted from 1 are saved.
    QCOMPARE(WidgetFixture::valueOf(saved, QStringLiteral("index")), QStringLiteral("1,2"));
    QCOMPARE(WidgetFixture::valueOf(saved, QStringLiteral("hasBorder")), QStringLiteral("1"));
    // The alignment is saved capitalised, whatever case it was given in.
    QCOMPARE(WidgetFixture::valueOf(saved, QStringLiteral("align")), QStringLiteral("Right"));

    // hasBorder "no" is saved as "0", and elements that were never set are not saved at all.
    DropListFixture bare(Settings{{"msg", "A"}, {"hasBorder", "no"}});
    const QStringList bareNames = WidgetFixture::names(WidgetFixture::saved(bare.list));
    QVERIFY(!bareNames.contains(QStringLiteral("index1ForQuery")));
    QVERIFY(!bareNames.contains(QStringLiteral("sourceList")));
    QCOMPARE(WidgetFixture::valueOf(WidgetFixture::saved(bare.list), QStringLiteral("hasBorder")),
             QStringLiteral("0"));
    // An element the list does not know is not taken, so processElement returns false.
    QVERIFY(!bare.list->processElement(QStringLiteral("title"), QStringLiteral("x")));
}

void TestWDropList::alignment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("readBack");
    // The flags match Qt::AlignHCenter (4), Qt::AlignRight (2) and Qt::AlignLeft (1).
    QTest::newRow("center") << "center" << 4 << "Center";
    // The text is matched without regard to case.
    QTest::newRow("any case") << "CeNtEr" << 4 << "Center";
    QTest::newRow("right") << "RIGHT" << 2 << "Right";
    QTest::newRow("left") << "Left" << 1 << "Left";
    // Any unknown text falls back to left alignment.
    QTest::newRow("anything else") << "middle" << 1 << "Left";
}

void TestWDropList::alignment()
{
    QFETCH(QString, text);
    QFETCH(int, flag);
    QFETCH(QString, readBack);
    DropListFixture f(Settings{{"msg", "A"}, {"align", text}});
    QCOMPARE(f.list->widgetProperty("horizontalAlignment").toInt(), flag);
    QCOMPARE(f.list->propertyValue(WidgetPropertyId::Align).toString(), readBack);
    // Setting the property in lower case also reads back capitalised.
    f.list->setPropertyValue(WidgetPropertyId::Align, QStringLiteral("right"));
    QCOMPARE(f.list->propertyValue(WidgetPropertyId::Align).toString(), QStringLiteral("Right"));
}

void TestWDropList::reloadOfTheDesign()
{
    FakeListNode *pNode = parameterSetList();
    DropListFixture f(Settings{{"node", "ItemAndIndexes"}}, pNode);
    // The node's labels are expected to change while the chosen entry stays chosen.
    f.transform()->deliverReply(QStringLiteral("4")); // Night's number
    QCOMPARE(f.shownText(), QStringLiteral("Night"));
    // Renaming a label replaces it in the items and, since Night was shown, in the shown text too.
    emit pNode->labelChangedByReload(QStringLiteral("Night"), QStringLiteral("Late"));
    QCOMPARE(f.list->itemList(), (QStringList{"Day", "Late", "Party"}));
    QCOMPARE(f.shownText(), QStringLiteral("Late"));

    pNode->setSets({QStringLiteral("Day"), QStringLiteral("Late")}, {0, 4});
    // A list change named "Parameter Set List" rebuilds the items from the node's sets.
    emit pNode->listChangedByReload(QStringLiteral("Parameter Set List"));
    QCOMPARE(f.list->itemList(), (QStringList{"Day", "Late"}));
    pNode->setListText(QStringLiteral("X,Y"));
    // Named "Selector", the rebuild reads the node's list text instead, and those values count
    // from 1.
    emit pNode->listChangedByReload(QStringLiteral("Selector"));
    QCOMPARE(f.list->indexList(), (QList<int>{1, 2}));

    // A control that lets its node go hears no more of it.
    f.list->unbindNode();
    // After unbindNode a label change no longer reaches the list, so X stays.
    emit pNode->labelChangedByReload(QStringLiteral("X"), QStringLiteral("Z"));
    QCOMPARE(f.list->itemList(), (QStringList{"X", "Y"}));
}

// As the user does it: a click opens the list over the canvas, a click on an
// entry chooses it, a click beside the list or Escape only closes it.
void TestWDropList::popupByMouse()
{
    DropListFixture f(Settings{{"msg", "Low,Mid,High"}});
    QQuickWindow window;
    window.resize(640, 480);
    QQuickItem *pCanvas = f.fx.canvas().canvas();
    pCanvas->setParentItem(window.contentItem());
    pCanvas->setSize(QSizeF(640, 480));
    // The mode manager places the popup under this canvas root, which the checks on the popup's
    // parent rely on.
    VModeManager::instance()->setCanvasRoot(pCanvas);
    auto *pItem = qobject_cast<QQuickItem *>(f.list->widget());
    pItem->setVisible(true);
    window.show();
    // Clicks are only delivered once the window is shown on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // A click on the centre of the list opens the popup, which becomes the modal object.
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, TestSupport::centreOf(pItem));
    QPointer<QObject> pPopup = f.list->popup();
    QVERIFY(pPopup);
    QCOMPARE(VModeManager::instance()->modalObject(), pPopup.data());
    QCOMPARE(qobject_cast<QQuickItem *>(pPopup.data())->parentItem(), pCanvas);
    QCOMPARE(pPopup->property("model").toStringList(), (QStringList{"Low", "Mid", "High"}));

    // The list view makes its entries as it lays itself out, after the click: the last one
    // made, the list's frame holds them all.
    auto *pPopupItem = qobject_cast<QQuickItem *>(pPopup.data());
    // The entries exist only after layout, so the test waits for the last one, listEntry2, before
    // using listEntry1.
    QTRY_VERIFY(TestSupport::findItem(pPopupItem, QStringLiteral("listEntry2")));
    QQuickItem *pEntry = TestSupport::findItem(pPopupItem, QStringLiteral("listEntry1"));
    QVERIFY(pEntry);
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, TestSupport::centreOf(pEntry));
    // Entry 1 sends its value 2, since values count from 1.
    QCOMPARE(f.protocol.sentTexts(), QStringList{"2"});
    QCOMPARE(f.shownText(), QStringLiteral("Mid"));
    QCOMPARE(f.list->widgetProperty("currentIndex").toInt(), 1);
    // The popup goes away only after the click has been handled, so the test waits for the guarded
    // pointer to clear.
    QTRY_VERIFY(!pPopup);
    QVERIFY(!VModeManager::instance()->modalObject());

    // Open again: the current entry is marked; a click beside the list closes it.
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, TestSupport::centreOf(pItem));
    pPopup = f.list->popup();
    QVERIFY(pPopup);
    // The reopened popup marks the current entry through its index property.
    QCOMPARE(pPopup->property("index").toInt(), 1);
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTRY_VERIFY(!pPopup);
    // Closing the popup without a choice sends nothing and leaves Mid current and shown.
    QCOMPARE(f.protocol.sentTexts(), QStringList{"2"});
    QCOMPARE(f.shownText(), QStringLiteral("Mid"));
    QCOMPARE(f.list->currentIndex(), 1);

    // Escape closes it as a click beside it does.
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, TestSupport::centreOf(pItem));
    pPopup = f.list->popup();
    QVERIFY(pPopup);
    QTest::keyClick(&window, Qt::Key_Escape);
    QTRY_VERIFY(!pPopup);
    QVERIFY(!VModeManager::instance()->modalObject());
    QCOMPARE(f.protocol.sentTexts(), QStringList{"2"});
    QCOMPARE(f.list->currentIndex(), 1);

    // The canvas is detached from the window before the local window is destroyed at the end of
    // the test.
    VModeManager::instance()->setCanvasRoot(nullptr);
    pCanvas->setParentItem(nullptr);
    QVERIFY2(f.fx.canvas().warnings().isEmpty(), qPrintable(f.fx.canvas().warnings().join('\n')));
}

void TestWDropList::popupGuards()
{
    DropListFixture f(Settings{{"msg", "Low,Mid"}});
    // No object: nothing to open, nothing set.
    f.list->popupList(nullptr);
    QVERIFY(!f.list->popup());

    QPointer<QObject> pFirst = f.fx.canvas().create(QUrl(QStringLiteral("qrc:/qml/objects/QmlPopupList.qml")));
    QPointer<QObject> pSecond = f.fx.canvas().create(QUrl(QStringLiteral("qrc:/qml/objects/QmlPopupList.qml")));
    QVERIFY(pFirst && pSecond);
    f.list->popupList(pFirst);
    // Opening a second popup replaces the first: the widget and the mode manager keep only the
    // second, and the first is destroyed.
    f.list->popupList(pSecond);
    QCOMPARE(f.list->popup(), pSecond.data());
    QCOMPARE(VModeManager::instance()->modalObject(), pSecond.data());
    QTRY_VERIFY(!pFirst);
    // The first list's late click reaches nobody.
    f.list->popupList(nullptr);
    QTRY_VERIFY(!pSecond);
    QVERIFY(!VModeManager::instance()->modalObject());
    // A cancel closes the list without a choice.
    QPointer<QObject> pThird = f.fx.canvas().create(QUrl(QStringLiteral("qrc:/qml/objects/QmlPopupList.qml")));
    f.list->popupList(pThird);
    // Setting cancel on the popup closes it; no entry becomes current and nothing is sent.
    pThird->setProperty("cancel", true);
    QTRY_VERIFY(!pThird);
    QCOMPARE(f.list->currentIndex(), -1);
    QCOMPARE(f.protocol.sentTexts(), QStringList());
    // A list destroyed behind the widget's back (a rebuilt canvas) is not used again.
    QObject *pFourth = f.fx.canvas().create(QUrl(QStringLiteral("qrc:/qml/objects/QmlPopupList.qml")));
    f.list->popupList(pFourth);
    delete pFourth;
    // The widget no longer hands out the deleted popup.
    QVERIFY(!f.list->popup());
    // A choice made without a popup still works: place 1 sends 2 and shows Mid.
    f.list->listSelect(1);
    QCOMPARE(f.protocol.sentTexts(), QStringList{"2"});
    QCOMPARE(f.shownText(), QStringLiteral("Mid"));
}

VVB_TEST_MAIN(TestWDropList)
#include "tst_wdroplist.moc"
