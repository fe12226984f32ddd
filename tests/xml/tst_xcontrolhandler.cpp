/*
 * Tests the XML reader that rebuilds a project from a file. Scenes, panels and controls go into a
 * CComposite tree, canvas and project fields go into CCanvas and MProject, and each control is
 * bound to a node of a hardware tree. Design builds a hardware tree with two processors. Reader
 * wires a handler to its targets and installs a fake widget factory in the delegate for its
 * lifetime; tests read the number of widgets made from that factory. Texts are checked through
 * prepareText and by writing a project with XmlWriter and reading it back. Further tests cover
 * finding or adding processors and blocks, the template filter for one control, and input that is
 * misplaced, malformed or deeply nested.
 */
#include "hardware/HBlock.h"
#include "hardware/HChassis.h"
#include "hardware/HComposite.h"
#include "hardware/HGroup.h"
#include "model/CCanvas.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "model/MProject.h"
#include "support/FakeNodes.h"
#include "support/FakeWidgetFactory.h"
#include "support/TestMain.h"
#include "widgets/WDelegate.h"
#include "widgets/WWidget.h"
#include "xml/XControlHandler.h"
#include "xml/XmlWriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>

namespace {

// A design with two processors: one known by its node ID, one by its label.
struct Design
{
    // Builds a chassis with only a label; whether it gets a node ID is left to the caller.
    static HChassis *processor(const QString &label)
    {
        auto *pChassis = new HChassis;
        pChassis->setLabel(label);
        return pChassis;
    }

    // Rack A gets node ID 7 and holds block Gain 1 with node ID 12. Rack B has no ID set and holds
    // Mixer. A file can therefore name the first processor as Chassis|||7, but the second only by
    // its label.
    Design()
    {
        pRackA->setNodeId(7);
        pGain->setNodeId(12);
        pGain->setLabel(QStringLiteral("Gain 1"));
        pRackA->addNode(pGain);
        pMixer->setLabel(QStringLiteral("Mixer"));
        pRackB->addNode(pMixer);
        root.addNode(pRackA);
        root.addNode(pRackB);
    }

    HComposite root;
    HChassis *pRackA = processor(QStringLiteral("Rack A"));
    HChassis *pRackB = processor(QStringLiteral("Rack B"));
    // Both blocks are FakeNodes in the Blocks category, the category the controls in kProject
    // name.
    FakeNode *pGain = new FakeNode(QStringLiteral("Blocks"));
    FakeNode *pMixer = new FakeNode(QStringLiteral("Blocks"));
};

// The reader's targets: a document root, the project information and the canvas.
struct Reader
{
    Reader()
    {
        // Widgets read from a file are made by the fake factory. The destructor resets this to
        // null, because the factory dies with the Reader.
        WDelegate::instance()->setFactory(&factory);
        handler.setReceiver(&scenes);
        handler.setProject(&project);
        handler.setCanvas(&canvas);
    }
    ~Reader()
    {
        // Scenes are cleared first. Deferred deletes are then run in several passes, so deletions
        // queued during one pass also happen, while the factory that made their widgets still
        // exists.
        scenes.clear();
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WDelegate::instance()->setFactory(nullptr);
    }

    // Returns false when the XML is malformed, as malformedFileStopsWithOneWarning shows.
    bool parse(const QByteArray &xml) { return XmlHandler::parseData(xml, &handler); }
    // panel and control dereference what scene and panel return, so use them only with indices the
    // parsed file is known to fill.
    CComposite *scene(int i) const { return qobject_cast<CComposite *>(scenes.childAt(i)); }
    CComposite *panel(int s, int p) const { return qobject_cast<CComposite *>(scene(s)->childAt(p)); }
    CControl *control(int s, int p, int c) const { return panel(s, p)->childAt(c); }

    FakeWidgetFactory factory;
    CComposite scenes;
    MProject project;
    CCanvas canvas;
    // Declared last, so it is destroyed first, before the objects it was given.
    XControlHandler handler;
};

QByteArray wrapped(const QByteArray &body)
{
    // Wraps a body in the XML declaration and a VMD root: wrapped("<X/>") gives the declaration
    // line, <VMD>, <X/> and </VMD> on separate lines.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VMD>\n" + body + "\n</VMD>\n";
}

QByteArray controlsOnly(const QByteArray &controls)
{
    // Controls outside any Scene are read straight into the scenes root, which is why tests using
    // this helper read them with scenes.childAt.
    return wrapped("<Controls>" + controls + "</Controls>");
}

// A project as this system writes it, with one text placed in every kind of
// value: a widget setting, binding attributes, the canvas and the project.
QByteArray projectWithText(const QString &text)
{
    // One read can compare six fields against the input: canvas text, customer name, control name,
    // label title, units and format.
    QByteArray bytes;
    XmlWriter writer;
    writer.setByteArray(&bytes);
    writer.setEncoding(2);
    writer.writeDeclaration();
    writer.writeStartElement(QStringLiteral("VMD"));
    writer.writeStartElement(QStringLiteral("Canvas"));
    writer.writeStartElementNamed(QStringLiteral("Property"), QStringLiteral("attributes"));
    writer.writeTextElement(QStringLiteral("text"), text);
    writer.writeEndElement(QStringLiteral("Property"));
    writer.writeEndElement(QStringLiteral("Canvas"));
    writer.writeStartElement(QStringLiteral("Project"));
    writer.writeStartElementNamed(QStringLiteral("Property"), QStringLiteral("attributes"));
    writer.writeStartElement(QStringLiteral("Customer"));
    writer.writeTextElement(QStringLiteral("name"), text);
    writer.writeEndElement(QStringLiteral("Customer"));
    writer.writeEndElement(QStringLiteral("Property"));
    writer.writeEndElement(QStringLiteral("Project"));
    writer.writeStartElement(QStringLiteral("Controls"));
    // The text goes into the control's name attribute, so it also passes through attribute
    // escaping, not only element text.
    writer.writeStartElementTyped(QStringLiteral("Control"), text, QStringLiteral("Label"));
    writer.writeStartElementNamed(QStringLiteral("Property"), QStringLiteral("widget"));
    writer.writeStartElement(QStringLiteral("label"));
    writer.writeTextElement(QStringLiteral("title"), text);
    writer.writeEndElement(QStringLiteral("label"));
    writer.writeEndElement(QStringLiteral("Property"));
    writer.writeStartElementNamed(QStringLiteral("Property"), QStringLiteral("attributes"));
    writer.writeStartElement(QStringLiteral("range"));
    writer.writeTextElement(QStringLiteral("units"), text);
    writer.writeTextElement(QStringLiteral("format"), text);
    writer.writeEndElement(QStringLiteral("range"));
    writer.writeEndElement(QStringLiteral("Property"));
    writer.writeEndElement(QStringLiteral("Control"));
    writer.writeEndElement(QStringLiteral("Controls"));
    writer.writeEndElement(QStringLiteral("VMD"));
    writer.flush();
    return bytes;
}

// A complete project. Connection entries give attributes for one processor named in identifier
// form and for one named by label. Two scenes follow: Level binds to block Gain 1 by node ID 12
// under Chassis|||7 and carries a frame widget, a slider widget and range attributes. Mute names
// its processor only by label. The Untyped panel and the Hall scene's panel have no type
// attribute.
const QByteArray kProject = R"(<?xml version="1.0" encoding="UTF-8"?>
<VMD>
	<Version>
		<appVersion>9.9.9.9</appVersion>
		<fileVersion>3.1</fileVersion>
	</Version>
	<Connections>
		<Connection name="Chassis|||7">
			<Property name="attributes">
				<title>KRX 880</title>
				<ipaddress>10.0.0.7</ipaddress>
			</Property>
		</Connection>
		<Connection name="Rack B">
			<Property name="attributes">
				<ipaddress>10.0.0.8</ipaddress>
			</Property>
		</Connection>
	</Connections>
	<Canvas>
		<Property name="attributes">
			<device>Tablet 10</device>
			<size>10.1</size>
			<text>Front desk</text>
			<horizcenter>0</horizcenter>
		</Property>
	</Canvas>
	<Project>
		<Property name="attributes">
			<Facility>
				<name>Town Hall</name>
			</Facility>
			<Customer>
				<name>Ms Smith</name>
				<tel>555 0100</tel>
			</Customer>
			<Comments>
				<comment3>third</comment3>
			</Comments>
		</Property>
	</Project>
	<Scenes>
		<Scene name="Lobby">
			<Panels>
				<Panel name="Home" type="custom">
					<Controls>
						<Control name="Level" type="Slider">
							<block>Gain 1</block>
							<nodeID>12</nodeID>
							<nodeCategory>Blocks</nodeCategory>
							<connection>Chassis|||7</connection>
							<id>4242</id>
							<Property name="widget">
								<frame>
									<x>10</x>
									<y>20</y>
									<width>80</width>
									<height>300</height>
								</frame>
								<slider>
									<id>1</id>
									<link>2</link>
									<x>30</x>
									<y>40</y>
									<width>40</width>
									<height>250</height>
								</slider>
							</Property>
							<Property name="attributes">
								<range>
									<index1>3</index1>
									<minimum>-60</minimum>
									<maximum>12</maximum>
									<format>nn.nn</format>
									<transform>strV</transform>
								</range>
							</Property>
						</Control>
						<Control name="Mute" type="Button">
							<block>Mixer</block>
							<nodeID>0</nodeID>
							<nodeCategory>Blocks</nodeCategory>
							<connection>Rack B</connection>
							<id>4243</id>
						</Control>
					</Controls>
				</Panel>
				<Panel name="Untyped">
					<Controls>
						<Control name="One" type="Label"/>
						<Control name="Two" type="Label"/>
					</Controls>
				</Panel>
			</Panels>
		</Scene>
		<Scene name="Hall">
			<Panels>
				<Panel name="Site">
					<Controls>
						<Control name="Site" type="DropSite">
							<Property name="widget">
								<dropsite>
									<x>0</x>
								</dropsite>
							</Property>
						</Control>
					</Controls>
				</Panel>
			</Panels>
		</Scene>
	</Scenes>
</VMD>
)";

} // namespace

// Qt Test case for the control reader; each private slot runs as one test, with _data slots
// supplying rows.
class TestXControlHandler : public QObject
{
    Q_OBJECT

private slots:
    void prepareText_data();
    void prepareText();
    void textInPiecesIsJoinedBeforeItIsHandled();
    void writtenTextsReadBackUnchanged_data();
    void writtenTextsReadBackUnchanged();
    void emptyTextKeepsTheField();

    void readsAProjectFile();
    void controlsAreBoundToTheirNodes();
    void missingProcessorInIdentifierFormKeepsItsId();
    void missingProcessorByLabelIsAddedWithThatLabel();
    void missingBlockIsAddedUnderItsProcessor();
    void controlNamingNoProcessorStaysUnbound();
    void selectorGroupKeepsItsDesignName();

    void findChassis_data();
    void findChassis();
    void templateFilterReadsOnlyTheNamedControl();
    void elementsOutOfPlaceCreateNothing();
    void widgetSettingsWithoutControlAreDropped();
    void malformedFileStopsWithOneWarning();
    void deepNestingIsCountedNotStored();
};

// ---------------------------------------------------------------- texts

void TestXControlHandler::prepareText_data()
{
    // Runs of line breaks and tabs at either end are dropped, and such a run inside the text
    // becomes one space. Spaces are kept as written, and a text with nothing but whitespace
    // becomes empty. For example, "a \n\tb" keeps its space and turns \n\t into a second one,
    // giving "a  b".
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("prepared");

    QTest::newRow("plain") << "Level" << "Level";
    QTest::newRow("leading and trailing spaces") << "  Level  " << "  Level  ";
    QTest::newRow("double space inside") << "Mic  1" << "Mic  1";
    QTest::newRow("layout around a value with spaces") << "\n\t\t Mic 1 \n\t" << " Mic 1 ";
    QTest::newRow("layout around a value") << "\n\t\tLevel\n\t" << "Level";
    QTest::newRow("inner line break becomes a space") << "a \n\tb" << "a  b";
    QTest::newRow("tabs only inside") << "a\t\tb" << "a b";
    QTest::newRow("indentation only") << "\n\t\t\t" << "";
    QTest::newRow("blank with spaces") << "   " << "";
    QTest::newRow("empty") << "" << "";
}

void TestXControlHandler::prepareText()
{
    QFETCH(QString, text);
    // QTEST compares the result with the prepared column of the current row.
    QTEST(XControlHandler::prepareText(text), "prepared");
}

// A parser may hand one value over in several pieces (around character
// references, for instance): each piece alone would lose its spaces and
// overwrite the value the piece before it set.
void TestXControlHandler::textInPiecesIsJoinedBeforeItIsHandled()
{
    // Drives the handler's callbacks by hand, feeding eight pieces to one text element. The joined
    // text must be prepared only at endElement, which is how the two trailing spaces survive.
    Reader reader;
    XControlHandler &handler = reader.handler;
    const QXmlAttributes none;
    QXmlAttributes named;
    // The Property element needs name="attributes" for the text element inside it to be read as a
    // canvas field.
    named.append(QStringLiteral("name"), QString(), QStringLiteral("name"), QStringLiteral("attributes"));

    QVERIFY(handler.startDocument());
    handler.startElement(QString(), QStringLiteral("VMD"), QStringLiteral("VMD"), none);
    handler.startElement(QString(), QStringLiteral("Canvas"), QStringLiteral("Canvas"), none);
    handler.startElement(QString(), QStringLiteral("Property"), QStringLiteral("Property"), named);
    handler.startElement(QString(), QStringLiteral("text"), QStringLiteral("text"), none);
    for (const char *piece : {"Bar ", "&", " Grill", " <", "2", "> ", "\"", "  "})
        QVERIFY(handler.characters(QString::fromLatin1(piece)));
    handler.endElement(QString(), QStringLiteral("text"), QStringLiteral("text"));
    handler.endElement(QString(), QStringLiteral("Property"), QStringLiteral("Property"));
    handler.endElement(QString(), QStringLiteral("Canvas"), QStringLiteral("Canvas"));
    handler.endElement(QString(), QStringLiteral("VMD"), QStringLiteral("VMD"));

    QCOMPARE(reader.canvas.text(), QStringLiteral("Bar & Grill <2> \"  "));
    // Balanced start and end calls bring the nesting depth back to 0.
    QCOMPARE(handler.depth(), 0);

    // The parser itself splits a text at a character-data section.
    QVERIFY(reader.parse(wrapped("<Canvas><Property name=\"attributes\"><text>\n\t\tBar <![CDATA[& <Grill>]]>  2 \n\t"
                                 "</text></Property></Canvas>")));
    // The layout before Bar and after 2 is trimmed, while the CDATA piece and the spaces around it
    // are joined as written: the joined text "\n\t\tBar & <Grill>  2 \n\t" becomes "Bar & <Grill>
    // 2 ".
    QCOMPARE(reader.canvas.text(), QStringLiteral("Bar & <Grill>  2 "));
}

void TestXControlHandler::writtenTextsReadBackUnchanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("leading spaces") << "  Stage left";
    QTest::newRow("trailing spaces") << "Stage left  ";
    QTest::newRow("double space") << "Stage  left";
    QTest::newRow("ampersand between spaces") << "Bar & Grill";
    QTest::newRow("every escaped character") << "a<b & \"c\">";
    QTest::newRow("escapes next to spaces") << " & < > \" ";
    QTest::newRow("apostrophe and non-ASCII") << "Caf\u00e9 'Ost'";
}

void TestXControlHandler::writtenTextsReadBackUnchanged()
{
    QFETCH(QString, text);
    Reader reader;
    reader.scenes.setKind(QStringLiteral("Panel"));
    // The file goes through XmlWriter's escaping and the reader's unescaping, and every field must
    // come back equal to the input.
    QVERIFY(reader.parse(projectWithText(text)));

    QCOMPARE(reader.canvas.text(), text);
    QCOMPARE(reader.project.customerName(), text);
    QCOMPARE(reader.scenes.childCount(), 1);
    CControl *pControl = reader.scenes.childAt(0);
    QCOMPARE(pControl->name(), text);
    QCOMPARE(pControl->attributes().units(), text);
    QCOMPARE(pControl->attributes().format(), text);
    QCOMPARE(pControl->widgets().size(), 1);
    // The label widget's title element is the widget's text.
    QCOMPARE(pControl->widgets().first()->text(), text);
}

// An empty element delivers no text: the value read before it stays.
void TestXControlHandler::emptyTextKeepsTheField()
{
    Reader reader;
    // tel is set beforehand through the project's own group/field/text entry. The empty tel
    // element delivers no text, so that value stays. name, never set, reads empty after a value of
    // spaces only.
    reader.project.characters(QStringLiteral("Customer"), QStringLiteral("tel"), QStringLiteral("555"));
    QVERIFY(reader.parse(wrapped("<Project><Property name=\"attributes\"><Customer><tel></tel>"
                                 "<name>   </name></Customer></Property></Project>")));
    QCOMPARE(reader.project.customerTel(), QStringLiteral("555"));
    QCOMPARE(reader.project.customerName(), QString());
}

// ---------------------------------------------------------------- project files

void TestXControlHandler::readsAProjectFile()
{
    // Checks every target the file fills: the version, canvas fields, project fields, the scene
    // and panel tree with kinds and types, and one control's widgets and range attributes.
    Design design;
    Reader reader;
    // The preset text shows that the file's value replaces an earlier one.
    reader.canvas.setText(QStringLiteral("old"));
    reader.handler.setHardwareRoot(&design.root);
    QVERIFY(reader.parse(kProject));

    QCOMPARE(reader.handler.fileVersion(), QStringLiteral("3.1"));
    QCOMPARE(reader.canvas.deviceName(), QStringLiteral("Tablet 10"));
    QCOMPARE(reader.canvas.size(), 10.1f);
    QCOMPARE(reader.canvas.text(), QStringLiteral("Front desk"));
    QVERIFY(!reader.canvas.isHorizCenter());
    QCOMPARE(reader.project.facilityName(), QStringLiteral("Town Hall"));
    QCOMPARE(reader.project.customerName(), QStringLiteral("Ms Smith"));
    QCOMPARE(reader.project.customerTel(), QStringLiteral("555 0100"));
    // The comment3 element fills comment number 3.
    QCOMPARE(reader.project.comment(3), QStringLiteral("third"));

    // Each container takes as its type the name of the element that lists its children: Scenes for
    // the root, Panels for a scene, Controls for a panel.
    QCOMPARE(reader.scenes.type(), QStringLiteral("Scenes"));
    QCOMPARE(reader.scenes.childCount(), 2);
    QCOMPARE(reader.scene(0)->name(), QStringLiteral("Lobby"));
    QCOMPARE(reader.scene(0)->kind(), QStringLiteral("Scene"));
    QCOMPARE(reader.scene(0)->type(), QStringLiteral("Panels"));
    QCOMPARE(reader.scene(1)->name(), QStringLiteral("Hall"));
    QCOMPARE(reader.scene(0)->childCount(), 2);
    QCOMPARE(reader.panel(0, 0)->name(), QStringLiteral("Home"));
    QCOMPARE(reader.panel(0, 0)->type(), QStringLiteral("Controls"));
    QCOMPARE(reader.panel(0, 0)->panelType(), CComposite::PanelCustom);
    // Panels without a type are classified once their controls are read.
    QCOMPARE(reader.panel(0, 1)->panelType(), CComposite::PanelComplete);
    // The Hall scene's panel holds only a DropSite control and is classified as a template panel.
    QCOMPARE(reader.panel(1, 0)->panelType(), CComposite::PanelTemplate);

    CControl *pLevel = reader.control(0, 0, 0);
    QCOMPARE(pLevel->kind(), QStringLiteral("Control"));
    QCOMPARE(pLevel->name(), QStringLiteral("Level"));
    QCOMPARE(pLevel->type(), QStringLiteral("Slider"));
    // The id comes from the id element, not from the delegate's counter.
    QCOMPARE(pLevel->id(), 4242);
    QCOMPARE(pLevel->parentComposite(), reader.panel(0, 0));
    QCOMPARE(pLevel->widgets().size(), 2);
    // Widgets keep file order and take their type name from their element name, so frame comes
    // before slider.
    QCOMPARE(pLevel->widgets().at(0)->typeName(), QStringLiteral("frame"));
    QCOMPARE(pLevel->widgets().at(1)->typeName(), QStringLiteral("slider"));
    // The slider's own id and link elements give widgetId 1 and link 2. Its x, y, width and height
    // give geometry (30, 40, 40, 250).
    QCOMPARE(pLevel->widgets().at(1)->widgetId(), 1u);
    QCOMPARE(pLevel->widgets().at(1)->link(), 2u);
    QCOMPARE(pLevel->widgets().at(1)->geometry(), QRectF(30, 40, 40, 250));
    QCOMPARE(pLevel->attributes().attributeType(), QStringLiteral("range"));
    QCOMPARE(pLevel->attributes().index1(), 3);
    QCOMPARE(pLevel->attributes().maximum(), 12.0f);
    QCOMPARE(pLevel->attributes().transform(), QStringLiteral("strV"));
    // The end of the binding record recomputed the digits from the format.
    QCOMPARE(pLevel->attributes().fractionDigits(), 2);
    // Even an empty Control element becomes a control: Two is the second control in the Untyped
    // panel.
    QCOMPARE(reader.control(0, 1, 1)->name(), QStringLiteral("Two"));
}

void TestXControlHandler::controlsAreBoundToTheirNodes()
{
    Design design;
    Reader reader;
    reader.handler.setHardwareRoot(&design.root);
    QVERIFY(reader.parse(kProject));

    // By processor ID, node ID and category; then by label under a processor named by label.
    QCOMPARE(reader.control(0, 0, 0)->node(), design.pGain);
    QCOMPARE(reader.control(0, 0, 1)->node(), design.pMixer);
    // The Untyped panel's labels name no block or connection, so they stay unbound.
    QCOMPARE(reader.control(0, 1, 0)->node(), nullptr);
    // Bound nodes are selected and their processors in use; no node was added.
    QVERIFY(design.pGain->hasFlags(HNode::FlagSelected));
    QVERIFY(design.pRackA->hasFlags(HNode::FlagInUse));
    QVERIFY(design.pRackB->hasFlags(HNode::FlagInUse));
    // Both blocks were found, so the tree still has two processors with one child each.
    QCOMPARE(design.root.childCount(), 2);
    QCOMPARE(design.pRackA->childCount(), 1);
    QCOMPARE(design.pRackB->childCount(), 1);
}

// A processor written as "Chassis|||7" that the design no longer holds: the
// new one keeps the ID, so the controls naming it find it and a later save
// writes their binding unchanged.
void TestXControlHandler::missingProcessorInIdentifierFormKeepsItsId()
{
    // With an empty hardware root, both processors the file names are added, Chassis|||7 first and
    // Rack B second.
    HComposite root;
    Reader reader;
    reader.handler.setHardwareRoot(&root);
    QVERIFY(reader.parse(kProject));

    QCOMPARE(root.childCount(), 2);
    auto *pChassis = qobject_cast<HChassis *>(root.childAt(0));
    QVERIFY(pChassis);
    QCOMPARE(pChassis->nodeId(), 7);
    QCOMPARE(pChassis->chassisKey(), QStringLiteral("Chassis|||7"));
    // Title and address come from the Connection element whose name matches.
    QCOMPARE(pChassis->ipAddress(), QStringLiteral("10.0.0.7"));
    QCOMPARE(pChassis->title(), QStringLiteral("KRX 880"));

    CControl *pLevel = reader.control(0, 0, 0);
    QVERIFY(pLevel->node());
    QCOMPARE(pLevel->node()->parentNode(), pChassis);
    QCOMPARE(pLevel->node()->label(), QStringLiteral("Gain 1"));
    QCOMPARE(pLevel->node()->nodeId(), 12);
    // The added block takes the file's label and node ID and reports the same chassis key as its
    // processor.
    QCOMPARE(pLevel->node()->chassisKey(), QStringLiteral("Chassis|||7"));
}

void TestXControlHandler::missingProcessorByLabelIsAddedWithThatLabel()
{
    // Rack B, named only by label, is added with that label, node ID 0 and its Connection's
    // address, and Mute is bound to a node under it.
    HComposite root;
    Reader reader;
    reader.handler.setHardwareRoot(&root);
    QVERIFY(reader.parse(kProject));

    auto *pChassis = qobject_cast<HChassis *>(root.childAt(1));
    QVERIFY(pChassis);
    QCOMPARE(pChassis->label(), QStringLiteral("Rack B"));
    QCOMPARE(pChassis->nodeId(), 0);
    QCOMPARE(pChassis->ipAddress(), QStringLiteral("10.0.0.8"));
    QCOMPARE(reader.control(0, 0, 1)->node()->parentNode(), pChassis);
}

void TestXControlHandler::missingBlockIsAddedUnderItsProcessor()
{
    Design design;
    // Gain 1's ID and label are changed so that neither matches the file. The reader then adds a
    // new HBlock labelled Gain 1 after the existing node under Rack A, binds Level to it and
    // selects it.
    design.pGain->setNodeId(99);
    design.pGain->setLabel(QStringLiteral("Other"));
    Reader reader;
    reader.handler.setHardwareRoot(&design.root);
    QVERIFY(reader.parse(kProject));

    QCOMPARE(design.pRackA->childCount(), 2);
    auto *pBlock = qobject_cast<HBlock *>(design.pRackA->childAt(1));
    QVERIFY(pBlock);
    QCOMPARE(pBlock->label(), QStringLiteral("Gain 1"));
    QCOMPARE(reader.control(0, 0, 0)->node(), pBlock);
    QVERIFY(pBlock->hasFlags(HNode::FlagSelected));
}

// Earlier saves wrote a selector group's target as its block; the group,
// found by its ID, stays bound and keeps the name the design gave it.
void TestXControlHandler::selectorGroupKeepsItsDesignName()
{
    Design design;
    // The group has node ID 10 under Rack A, while the file names block BGM Select in category
    // Groups. Lookup by ID wins: the group's label Source is kept and shown as the control's node
    // name.
    auto *pGroup = new HGroup;
    pGroup->setTitle(QStringLiteral("Group"));
    pGroup->setLabel(QStringLiteral("Source"));
    pGroup->setTypeNum(QStringLiteral("3"));
    pGroup->setNodeId(10);
    design.pRackA->addNode(pGroup);
    Reader reader;
    reader.handler.setHardwareRoot(&design.root);
    QVERIFY(reader.parse(QByteArrayLiteral(
        "<VMD><Scenes><Scene name=\"S\"><Panels><Panel name=\"Home\" type=\"custom\"><Controls>"
        "<Control name=\"Selector\" type=\"DropList\"><block>BGM Select</block><nodeID>10</nodeID>"
        "<nodeCategory>Groups</nodeCategory><connection>Chassis|||7</connection></Control>"
        "</Controls></Panel></Panels></Scene></Scenes></VMD>")));

    QCOMPARE(reader.control(0, 0, 0)->node(), pGroup);
    QCOMPARE(pGroup->label(), QStringLiteral("Source"));
    QCOMPARE(reader.control(0, 0, 0)->nodeName(), QStringLiteral("Source"));
}

void TestXControlHandler::controlNamingNoProcessorStaysUnbound()
{
    Design design;
    Reader reader;
    reader.handler.setHardwareRoot(&design.root);
    // Rack Z matches no processor, so Level stays unbound and no processor is added to the root.
    QVERIFY(reader.parse(controlsOnly("<Control name=\"Level\" type=\"Slider\"><block>Gain 1</block>"
                                      "<connection>Rack Z</connection></Control>")));
    QCOMPARE(reader.scenes.childCount(), 1);
    QCOMPARE(reader.scenes.childAt(0)->node(), nullptr);
    QCOMPARE(design.root.childCount(), 2);
}

// ---------------------------------------------------------------- processors, templates, bad input

void TestXControlHandler::findChassis_data()
{
    // A name of the form Category|||ID matches a processor by node ID only when the category
    // equals the one asked for and there are exactly two parts; any other name is matched as a
    // label. An ID that is not a number reads 0, which matches Rack B, whose node ID was never
    // set.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found");

    QTest::newRow("identifier form") << "Chassis|||7" << "Rack A";
    QTest::newRow("label") << "Rack B" << "Rack B";
    QTest::newRow("label of a processor with an ID") << "Rack A" << "Rack A";
    QTest::newRow("unknown ID") << "Chassis|||8" << "";
    QTest::newRow("ID that is no number reads 0") << "Chassis|||x" << "Rack B";
    QTest::newRow("other category is a label") << "Block|||7" << "";
    QTest::newRow("three parts is a label") << "Chassis|||7|||1" << "";
    QTest::newRow("unknown label") << "Rack Z" << "";
}

void TestXControlHandler::findChassis()
{
    QFETCH(QString, name);
    QFETCH(QString, found);
    Design design;
    XControlHandler handler;
    // Without a hardware root, every lookup returns null.
    QCOMPARE(handler.findChassis(QStringLiteral("Chassis"), name), nullptr);
    handler.setHardwareRoot(&design.root);
    HNode *pFound = handler.findChassis(QStringLiteral("Chassis"), name);
    QCOMPARE(pFound ? pFound->label() : QString(), found);
}

void TestXControlHandler::templateFilterReadsOnlyTheNamedControl()
{
    // With a template node and a control name set, only Mute is read. It is bound to the template
    // node, reads its list attributes, and only its button widget is created, so the factory
    // counts one.
    FakeNode node(QStringLiteral("Blocks"), QStringLiteral("Gain 1"));
    Reader reader;
    reader.handler.setTemplateNode(&node);
    reader.handler.setControlName(QStringLiteral("Mute"));
    QVERIFY(reader.parse(controlsOnly(
        "<Control name=\"Level\" type=\"Slider\"><id>1</id><Property name=\"widget\"><slider><x>1</x></slider>"
        "</Property><Property name=\"attributes\"><range><index1>1</index1></range></Property></Control>"
        "<Control name=\"Mute\" type=\"Button\"><Property name=\"widget\"><button><x>5</x></button></Property>"
        "<Property name=\"attributes\"><list><index1>2</index1></list></Property></Control>"
        "<Control name=\"Meter\" type=\"Meter\"><Property name=\"widget\"><meter><x>9</x></meter></Property>"
        "</Control>")));

    QCOMPARE(reader.scenes.childCount(), 1);
    CControl *pMute = reader.scenes.childAt(0);
    QCOMPARE(pMute->name(), QStringLiteral("Mute"));
    QCOMPARE(pMute->node(), &node);
    QCOMPARE(pMute->attributes().index1(), 2);
    QCOMPARE(reader.factory.created(), 1);
    QCOMPARE(pMute->widgets().first()->typeName(), QStringLiteral("button"));
    pMute->setNode(nullptr);
}

void TestXControlHandler::elementsOutOfPlaceCreateNothing()
{
    // A Panel directly under Scenes, and a Scene or Connection directly under VMD, are out of
    // place. Parsing still succeeds, but nothing is added to the scene tree or to the hardware
    // root.
    Reader reader;
    HComposite root;
    reader.handler.setHardwareRoot(&root);
    QVERIFY(reader.parse(wrapped("<Scenes><Panel name=\"P\"><Control name=\"A\" type=\"Label\"/></Panel></Scenes>"
                                 "<Scene name=\"S\"/><Connection name=\"Rack A\"/>")));
    QCOMPARE(reader.scenes.childCount(), 0);
    QCOMPARE(root.childCount(), 0);
}

void TestXControlHandler::widgetSettingsWithoutControlAreDropped()
{
    Reader reader;
    // Widget settings under the canvas have no active control. The handler logs this debug line
    // and creates no widget.
    QTest::ignoreMessage(QtDebugMsg, "m_pActiveControl not defined while trying to processWidget( 12)");
    QVERIFY(reader.parse(wrapped("<Canvas><Property name=\"widget\"><label><x>12</x></label></Property></Canvas>")));
    QCOMPARE(reader.factory.created(), 0);
}

void TestXControlHandler::malformedFileStopsWithOneWarning()
{
    Reader reader;
    // The mismatched end tag makes the parse fail. The expected warning is declared before parsing
    // so that it is swallowed, and the test fails if it never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Fatal error on line")));
    QVERIFY(!reader.parse(controlsOnly("<Control name=\"A\" type=\"Label\"><id>1</id></Contr>")));
}

void TestXControlHandler::deepNestingIsCountedNotStored()
{
    Reader reader;
    QByteArray deep;
    // Sixteen levels of Property and label inside control A. Afterwards the depth is back to 0 and
    // the following control B is still read.
    for (int i = 0; i < 16; ++i)
        deep += "<Property name=\"widget\"><label>";
    for (int i = 0; i < 16; ++i)
        deep += "</label></Property>";
    QVERIFY(reader.parse(controlsOnly("<Control name=\"A\" type=\"Label\">" + deep + "</Control>"
                                      "<Control name=\"B\" type=\"Label\"/>")));
    QCOMPARE(reader.handler.depth(), 0);
    QCOMPARE(reader.scenes.childCount(), 2);
}

VVB_TEST_MAIN(TestXControlHandler)
#include "tst_xcontrolhandler.moc"
