/*
 * Tests how CComposite reads, writes and pastes panel XML. They create controls for design nodes
 * from their template files, place tool-box graphics and panel links, load project and template
 * files, and paste clipboard text. Most tests build a Builder, whose panel carries a model and a
 * design tree whose node IDs match those named in the XML, so bound controls can find their nodes.
 * setChoices stores the level and meter preferences in the settings store. Failure tests run
 * PanelFixture::flushDeletes and then check that the panel, the canvas items, the node flags and
 * the delegate scale end as they began.
 */
#include "model/PanelFixture.h"

#include "hardware/HChassis.h"
#include "hardware/HComposite.h"
#include "model/CCanvas.h"
#include "model/CTemplateSizes.h"
#include "model/MModel.h"
#include "model/MProject.h"
#include "support/QmlCanvasFixture.h"
#include "support/TestMain.h"
#include "xml/XmlWriter.h"

#include <QBuffer>
#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns a QSettings over fixed organisation and application names, so every caller reads and
// writes the same keys.
QSettings builderSettings()
{
    return QSettings(QStringLiteral("Harlo"), QStringLiteral("Velmora Viviza builder 3.0"));
}

void setChoices(const QString &level, const QString &meter)
{
    QSettings settings = builderSettings();
    // Both keys are removed first, so an empty argument leaves the key absent rather than storing
    // an empty string; this is how a row means no setting.
    settings.remove(QStringLiteral("Level"));
    settings.remove(QStringLiteral("Meter"));
    if (!level.isEmpty())
        settings.setValue(QStringLiteral("Level"), level);
    if (!meter.isEmpty())
        settings.setValue(QStringLiteral("Meter"), meter);
}

// A panel of the model, fake widgets, and a design of one processor (node ID 7)
// holding one block (node ID 12).
struct Builder : PanelFixture
{
    // Makes the model the panel's context object. It numbers the fixture's processor and node 7
    // and 12, and gives the design's chassis and block the same IDs, which are the ones
    // kBoundToGain's connection and nodeID name.
    Builder()
    {
        panel.setContextObject(&model);
        processor.setNodeId(7);
        pNode = node(QStringLiteral("Gain 1"));
        pNode->setNodeId(12);
        design.addNode(pDesignProcessor);
        pDesignProcessor->setNodeId(7);
        pDesignBlock->setNodeId(12);
        pDesignProcessor->addNode(pDesignBlock);
    }
    // Clears the choices when the builder goes away as well as in cleanup, so a test that returns
    // early through a failed check leaves no setting behind.
    ~Builder() { setChoices(QString(), QString()); }

    // Counts the graphics items parented under the factory's canvas item; failure tests compare
    // this count before and after to show that no widget stayed on the canvas.
    int canvasItems() const { return int(factory.parentItem()->childItems().size()); }

    MModel model;
    // Fixture node named Gain 1, given node ID 12 by the constructor.
    FakeNode *pNode = nullptr;
    HComposite design;
    // Chassis of the design, added to design and numbered 7 by the constructor.
    HChassis *pDesignProcessor = new HChassis;
    // Design block of category Blocks named Gain 1, placed under the chassis;
    // projectReadsBackAsWritten expects loaded controls to bind to this block.
    FakeNode *pDesignBlock = new FakeNode(QStringLiteral("Blocks"), QStringLiteral("Gain 1"));
};

// Returns the path of the written file, or an empty string if the open fails or fewer bytes than
// given were written; callers check isEmpty before using it.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// Builds one Frame control. inner goes straight after the opening tag and is used for binding
// elements. Then comes a frame widget at x 10, y 20, 80 wide and 60 high, then the attributes
// property, which by default only sets doNotPoll. The size and drop tests expect the 80 by 60 size
// back.
QByteArray frameControl(const QByteArray &name, const QByteArray &inner = QByteArray(),
                        const QByteArray &attributes = "<list><doNotPoll>1</doNotPoll></list>")
{
    return "<Control name=\"" + name + "\" type=\"Frame\">" + inner
           + "<Property name=\"widget\"><frame><x>10</x><y>20</y><width>80</width><height>60</height></frame>"
             "</Property><Property name=\"attributes\">"
           + attributes + "</Property></Control>";
}

QByteArray clipboard(const QByteArray &controls)
{
    // Wraps the controls in a declaration, a VMD root and a Controls element, the shape that
    // template reads and pastes take here.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><VMD><Controls>" + controls + "</Controls></VMD>";
}

// Binding elements pointing a control at the block Gain 1 with node ID 12 under chassis 7, which
// matches both the Builder's design and the paste test's own design.
const QByteArray kBoundToGain = "<block>Gain 1</block><nodeID>12</nodeID><nodeCategory>Blocks</nodeCategory>"
                                "<connection>Chassis|||7</connection>";

} // namespace

class TestCCompositeXml : public QObject
{
    Q_OBJECT

private slots:
    // Runs pending deferred deletions before each test, so objects released late by the previous
    // test are gone before this one counts canvas items.
    void init() { PanelFixture::flushDeletes(); }
    void cleanup() { setChoices(QString(), QString()); }

    // controls for nodes
    void controlTemplatePath_data();
    void controlTemplatePath();
    void createControlForNode_data();
    void createControlForNode();
    void droppedControlLandsAtThePosition();
    void refusedOrMissingNodeReadsNothing();
    void templateSizeIsTheNodesTemplates();

    // graphics templates and panel links
    void graphicsTemplates_data();
    void graphicsTemplates();
    void unknownToolBoxNameReadsNothing();
    void panelLink();

    // reading files and text
    void readsNothingWithoutModelOrFile();
    void brokenTemplateLeavesThePanelAsItWas();
    void projectReadsBackAsWritten();
    void corruptProjectChangesNothing();
    void blankTemplateLiesBesideTheExecutable();

    // paste
    void addFromXml_data();
    void addFromXml();
    void pastedControlsAreSelectedAndBound_data();
    void pastedControlsAreSelectedAndBound();
    void malformedClipboardLeavesThePanelAsItWas();
    void unknownWidgetKindsAreWrittenBackAsRead_data();
    void unknownWidgetKindsAreWrittenBackAsRead();
};

// ---------------------------------------------------------------- controls for nodes

void TestCCompositeXml::controlTemplatePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ranges");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("meter");
    QTest::addColumn<QString>("expectedPath");
    QTest::addColumn<QString>("expectedName");

    // Templates are named as base_0.xml; the twin path puts a 1 before the extension, so
    // Gain_0.xml becomes Gain_01.xml.
    const QString gain = QStringLiteral(":/data/KRX/Gain_0.xml");
    const QString gainTwin = QStringLiteral(":/data/KRX/Gain_01.xml");
    const QString card = QStringLiteral(":/data/KRX/In_0.xml");
    const QString cardTwin = QStringLiteral(":/data/KRX/In_01.xml");
    // By these rows, a level name picks the twin only when the node has ranges and the level
    // setting is button. The word Level matches case-sensitively, while volume matches in any
    // case.
    QTest::newRow("level, no setting") << gain << "Level" << true << "" << "" << gain << "Level";
    QTest::newRow("level, slider") << gain << "Level" << true << "slider" << "" << gain << "Level";
    QTest::newRow("level, button") << gain << "Level" << true << "button" << "" << gainTwin << "Level";
    QTest::newRow("level without ranges") << gain << "Level" << false << "button" << "" << gain << "Level";
    QTest::newRow("level is case-sensitive") << gain << "level 1" << true << "button" << "" << gain << "level 1";
    QTest::newRow("volume in any case") << gain << "Master VOLUME" << true << "button" << "" << gainTwin
                                        << "Master VOLUME";
    // Meter rows: the image setting picks the twin and appends Image to Meter, keeping any suffix,
    // so Meter 2 becomes MeterImage 2; a name that already holds MeterImage is not extended again.
    QTest::newRow("meter, no setting") << card << "Meter" << false << "" << "" << card << "Meter";
    QTest::newRow("meter, bar") << card << "Meter" << false << "" << "bar" << card << "Meter";
    QTest::newRow("meter, image") << card << "Meter" << false << "" << "image" << cardTwin << "MeterImage";
    QTest::newRow("numbered meter, image") << card << "Meter 2" << false << "" << "image" << cardTwin
                                           << "MeterImage 2";
    QTest::newRow("image meter stays one") << card << "MeterImage" << false << "" << "image" << cardTwin
                                           << "MeterImage";
    // With ranges the level rule decides first, and its slider choice keeps the plain template
    // even though the meter setting is image. Without ranges the level rule does not apply, so the
    // meter rule renames Level Meter to Level MeterImage.
    QTest::newRow("level decides before meter") << card << "Level Meter" << true << "slider" << "image" << card
                                                << "Level Meter";
    QTest::newRow("meter rule without ranges") << card << "Level Meter" << false << "button" << "image"
                                               << cardTwin << "Level MeterImage";
    // Mute matches neither rule, so neither setting changes its path or name.
    QTest::newRow("mute") << gain << "Mute" << true << "button" << "image" << gain << "Mute";
    // Only the file's extension counts: the dots in the folder v1.2 are left alone and the 1 goes
    // before .xml.
    QTest::newRow("dots in a folder name") << "/tmp/v1.2/Gain_0.xml" << "Level" << true << "button" << ""
                                           << "/tmp/v1.2/Gain_01.xml" << "Level";
}

void TestCCompositeXml::controlTemplatePath()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(bool, ranges);
    QFETCH(QString, level);
    QFETCH(QString, meter);
    // Stores the row's choices before the call, since controlTemplatePath is given only the node
    // and the name.
    setChoices(level, meter);
    FakeNode node;
    node.setTemplatePath(path);
    // hasRanges is held as the string 1 or 0 on the node.
    node.setProperty(QStringLiteral("hasRanges"), ranges ? QStringLiteral("1") : QStringLiteral("0"));
    // name is checked again after this call because the call may rewrite it, as the meter rows
    // show.
    QTEST(CComposite::controlTemplatePath(&node, name), "expectedPath");
    QTEST(name, "expectedName");
}

void TestCCompositeXml::createControlForNode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ranges");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("meter");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("controlName");

    // The type column is what the rules above pick. For example, level with ranges and button
    // gives LevelButton, and meter with image gives MeterImage and renames the control too.
    QTest::newRow("level, no setting") << "Level" << true << "" << "" << "Slider" << "Level";
    QTest::newRow("level, button") << "Level" << true << "button" << "" << "LevelButton" << "Level";
    QTest::newRow("level without ranges") << "Level" << false << "button" << "" << "Slider" << "Level";
    QTest::newRow("meter, bar") << "Meter" << false << "" << "bar" << "Meter" << "Meter";
    QTest::newRow("meter, image") << "Meter" << false << "" << "image" << "MeterImage" << "MeterImage";
    QTest::newRow("mute") << "Mute" << true << "button" << "image" << "Button" << "Mute";
}

void TestCCompositeXml::createControlForNode()
{
    QFETCH(QString, name);
    QFETCH(bool, ranges);
    QFETCH(QString, level);
    QFETCH(QString, meter);
    setChoices(level, meter);
    Builder builder;
    // Every row shares one template path; the choices and hasRanges alone decide between it and
    // its twin.
    builder.pNode->setTemplatePath(QStringLiteral(":/data/KRX/In_0.xml"));
    builder.pNode->setProperty(QStringLiteral("hasRanges"), ranges ? QStringLiteral("1") : QStringLiteral("0"));

    CControl *pControl = builder.panel.createControlForNode(&builder.design, builder.pNode, name, QPointF());
    QVERIFY(pControl);
    QTEST(pControl->type(), "type");
    QTEST(pControl->name(), "controlName");
    // The node was asked to prepare exactly the requested name, before any renaming, and only
    // once.
    QCOMPARE(builder.pNode->m_preparedNames, QStringList{name});
    QCOMPARE(builder.panel.childCount(), 1);
    QCOMPARE(pControl->parentComposite(), &builder.panel);
    QCOMPARE(pControl->node(), builder.pNode);
    QCOMPARE(pControl->model(), &builder.model);
    QVERIFY(!pControl->widgets().isEmpty());
}

// Two templates may give a control of one type and name different sizes:
// each node's control takes the size of its own template, whichever was
// asked first.
void TestCCompositeXml::templateSizeIsTheNodesTemplates()
{
    QTemporaryDir dir;
    const QByteArray sized = frameControl("Sized Alike");
    const QString narrow = writeFile(dir, QStringLiteral("Narrow_0.xml"), clipboard(sized));
    // Same control with width 140 instead of 80; height stays 60.
    const QString wide = writeFile(dir, QStringLiteral("Wide_0.xml"),
                                   clipboard(QByteArray(sized).replace("<width>80</width>", "<width>140</width>")));
    QVERIFY(!narrow.isEmpty() && !wide.isEmpty());
    Builder builder;
    FakeNode narrowNode;
    narrowNode.setTemplatePath(narrow);
    FakeNode wideNode;
    wideNode.setTemplatePath(wide);
    const QString type = QStringLiteral("Frame");
    const QString name = QStringLiteral("Sized Alike");

    QCOMPARE(CTemplateSizes::sizeOf(type, name, &narrowNode), QSizeF(80, 60));
    QCOMPARE(CTemplateSizes::sizeOf(type, name, &wideNode), QSizeF(140, 60));
    // Asking for the narrow node again after the wide one still gives 80 by 60, so a size found
    // for one template is not reused for another with the same type and name.
    QCOMPARE(CTemplateSizes::sizeOf(type, name, &narrowNode), QSizeF(80, 60));
}

void TestCCompositeXml::droppedControlLandsAtThePosition()
{
    QTemporaryDir dir;
    // Two controls in one template: Unset has a range with no index1, and Set has index1 2.
    const QString path = writeFile(dir, QStringLiteral("Fader_0.xml"),
                                   clipboard(frameControl("Unset", {}, "<range><format>n</format></range>")
                                             + frameControl("Set", {}, "<range><index1>2</index1></range>")));
    QVERIFY(!path.isEmpty());
    Builder builder;
    builder.pNode->setTemplatePath(path);
    // Index 5 on the node is what the control without its own index1 takes, as the check on Unset
    // shows; Set keeps its own 2.
    builder.pNode->setIndex(5);

    CControl *pUnset = builder.panel.createControlForNode(&builder.design, builder.pNode, QStringLiteral("Unset"),
                                                          QPointF(100, 150));
    QVERIFY(pUnset);
    // The drop point becomes the top-left corner and the template's 80 by 60 becomes the size,
    // replacing the template's 10, 20 position.
    QCOMPARE(pUnset->bounds(), QRectF(100, 150, 80, 60));
    QCOMPARE(pUnset->attributes().index1(), 5);
    CControl *pSet = builder.panel.createControlForNode(&builder.design, builder.pNode, QStringLiteral("Set"),
                                                        QPointF(0, 0));
    QVERIFY(pSet);
    QCOMPARE(pSet->bounds().topLeft(), QPointF(0, 0));
    QCOMPARE(pSet->attributes().index1(), 2);
    // The first control stayed where it was dropped.
    QCOMPARE(pUnset->bounds().topLeft(), QPointF(100, 150));
    QCOMPARE(builder.panel.childCount(), 2);
}

void TestCCompositeXml::refusedOrMissingNodeReadsNothing()
{
    Builder builder;
    builder.pNode->setTemplatePath(QStringLiteral(":/data/KRX/Gain_0.xml"));
    const QString name = QStringLiteral("Level");
    // A null node or a null design makes creation return null.
    QCOMPARE(builder.panel.createControlForNode(&builder.design, nullptr, name, QPointF()), nullptr);
    QCOMPARE(builder.panel.createControlForNode(nullptr, builder.pNode, name, QPointF()), nullptr);
    builder.pNode->setProperty(QStringLiteral("refuseControl"), QStringLiteral("1"));
    QCOMPARE(builder.panel.createControlForNode(&builder.design, builder.pNode, name, QPointF()), nullptr);
    // The name appears once: the refused call prepared it, while the two calls with a null
    // argument never reached the node.
    QCOMPARE(builder.pNode->m_preparedNames, QStringList{name});
    // A template the data does not hold.
    builder.pNode->setProperty(QStringLiteral("refuseControl"), QStringLiteral("0"));
    builder.pNode->setTemplatePath(QStringLiteral(":/data/KRX/Nothing_0.xml"));
    // A resource path that does not exist gives null too. The checks after it show that none of
    // the four calls added a child or made a widget.
    QCOMPARE(builder.panel.createControlForNode(&builder.design, builder.pNode, name, QPointF()), nullptr);
    QCOMPARE(builder.panel.childCount(), 0);
    QCOMPARE(builder.factory.created(), 0);
}

// ---------------------------------------------------------------- graphics templates and panel links

void TestCCompositeXml::graphicsTemplates_data()
{
    QTest::addColumn<QString>("toolName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("widget");

    // Each tool-box name maps to a template name, a control type and one widget kind; the two
    // button entries differ in template name but share the Button type and button widget.
    QTest::newRow("label") << "Label" << "Label" << "Label" << "label";
    QTest::newRow("image") << "Image" << "Image" << "Image" << "image";
    QTest::newRow("frame") << "Frame" << "Frame" << "Frame" << "frame";
    QTest::newRow("region") << "Region" << "Region" << "Region" << "region";
    QTest::newRow("setup button") << "Setup Button" << "SettingsButton" << "Button" << "button";
    QTest::newRow("connection indicator") << "Connection Indicator" << "ConnectionIndicator" << "Button"
                                          << "button";
}

void TestCCompositeXml::graphicsTemplates()
{
    QFETCH(QString, toolName);
    QFETCH(QString, name);
    Builder builder;
    // Checks the name mapping on its own, then that createFromGraphics places a single-widget,
    // unbound control at the given point with a positive width.
    QCOMPARE(CComposite::graphicsTemplateName(toolName), name);
    CControl *pControl = builder.panel.createFromGraphics(toolName, QPointF(40, 70));
    QVERIFY(pControl);
    QCOMPARE(builder.panel.childCount(), 1);
    QCOMPARE(pControl->name(), name);
    QTEST(pControl->type(), "type");
    QCOMPARE(pControl->widgets().size(), 1);
    QTEST(pControl->widgets().first()->typeName(), "widget");
    QCOMPARE(pControl->bounds().topLeft(), QPointF(40, 70));
    QVERIFY(pControl->bounds().width() > 0);
    QCOMPARE(pControl->node(), nullptr);
    // Placed by the user: selectable, never polled.
    QVERIFY(pControl->attributes().enableEdit());
    QVERIFY(pControl->attributes().doNotPoll());
}

void TestCCompositeXml::unknownToolBoxNameReadsNothing()
{
    Builder builder;
    // Names are matched exactly as given: lower-case label and the template name SettingsButton
    // are refused like Bogus and the empty string.
    for (const char *name : {"Bogus", "label", "SettingsButton", ""})
        QCOMPARE(builder.panel.createFromGraphics(QString::fromLatin1(name), QPointF()), nullptr);
    QCOMPARE(builder.panel.childCount(), 0);
    QCOMPARE(builder.factory.created(), 0);
}

void TestCCompositeXml::panelLink()
{
    Builder builder;
    CComposite target;
    target.setKind(QStringLiteral("Panel"));
    // Links to a composite of kind Panel; the expected link is a 120 by 30 PanelLink control with
    // a panellink widget, placed at the drop point and editable.
    CControl *pLink = builder.panel.createPanelLink(&target, QPointF(12, 34));
    QVERIFY(pLink);
    QCOMPARE(pLink->name(), QStringLiteral("Link"));
    QCOMPARE(pLink->type(), QStringLiteral("PanelLink"));
    QVERIFY(pLink->findWidget(QStringLiteral("panellink")));
    QCOMPARE(pLink->bounds(), QRectF(12, 34, 120, 30));
    QVERIFY(pLink->attributes().enableEdit());
    QCOMPARE(builder.panel.childCount(), 1);
}

// ---------------------------------------------------------------- reading files

void TestCCompositeXml::readsNothingWithoutModelOrFile()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("t.xml"), clipboard(frameControl("A")));
    Builder builder;
    CComposite orphan;
    // A composite without a model reads nothing even from a valid file; the panel that has a model
    // still fails on a missing file.
    QVERIFY(!orphan.readElements(nullptr, nullptr, path, QString()));
    QCOMPARE(orphan.childCount(), 0);
    QVERIFY(!builder.panel.readElements(nullptr, nullptr, dir.filePath(QStringLiteral("missing.xml")), QString()));
    // With a model and a file the read succeeds even with a null design and node. It adds the one
    // Frame and records the file as the delegate's source file.
    QVERIFY(builder.panel.readElements(nullptr, nullptr, path, QString()));
    QCOMPARE(builder.panel.childCount(), 1);
    QCOMPARE(WDelegate::instance()->sourceFile(), path);
}

// A parse error after complete and half-read controls: the panel keeps what
// it had, no widget stays on the canvas and the node keeps its marks.
void TestCCompositeXml::brokenTemplateLeavesThePanelAsItWas()
{
    QTemporaryDir dir;
    // One complete Level control, then a second whose frame is closed by a misspelt end tag and
    // whose document never closes, so parsing fails after widgets were already made.
    const QString path = writeFile(
        dir, QStringLiteral("Broken_0.xml"),
        clipboard(frameControl("Level") + "<Control name=\"Level\" type=\"Frame\"><Property name=\"widget\"><frame>"
                                          "<x>1</x></frame><frame><x>2</x></frme>"));
    Builder builder;
    builder.control(QStringLiteral("Existing"));
    const int items = builder.canvasItems();
    // A node outside the design, held by QPointer so the check below can show that the failed read
    // did not delete it.
    QPointer<FakeNode> pLoose = new FakeNode(QStringLiteral("Blocks"), QStringLiteral("Loose"));
    builder.pNode->setTemplatePath(path);
    // The node is checked before the reads and must still carry FlagSelected after both failures.
    builder.pNode->setChecked(true);

    // Each failing parse is expected to warn once, so each call needs its own ignoreMessage before
    // it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Fatal error on line")));
    QCOMPARE(builder.panel.createControlForNode(&builder.design, builder.pNode, QStringLiteral("Level"), QPointF()),
             nullptr);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Fatal error on line")));
    QVERIFY(!builder.panel.readElements(&builder.design, pLoose, path, QString()));

    QCOMPARE(builder.panel.childCount(), 1);
    QCOMPARE(builder.panel.childAt(0)->name(), QStringLiteral("Existing"));
    // Widgets were made during the parse and then discarded: once deferred deletions run, the
    // canvas holds only the items it had before.
    QVERIFY(builder.factory.created() > 0);
    PanelFixture::flushDeletes();
    QCOMPARE(builder.canvasItems(), items);
    QVERIFY(builder.pNode->hasFlags(HNode::FlagSelected));
    QVERIFY(pLoose);
    delete pLoose.data();
}

// What the writers of this system produce (UTF-16 with its mark) reads back
// into the same scenes, panels, controls, bindings, canvas and project.
void TestCCompositeXml::projectReadsBackAsWritten()
{
    Builder builder;
    QmlCanvasFixture fx;
    // Installs the QML canvas fixture's factory on the delegate for this test.
    WDelegate::instance()->setFactory(fx.factory());
    CComposite root;
    root.setType(QStringLiteral("Scenes"));
    auto *pScene = new CComposite;
    pScene->setKind(QStringLiteral("Scene"));
    // Names with an ampersand, with leading, doubled and trailing spaces, and with quotes and
    // angle brackets check that escaping and whitespace survive the round trip.
    pScene->setName(QStringLiteral("Lobby & Hall"));
    root.addChild(pScene);
    auto *pPanel = new CComposite;
    pPanel->setKind(QStringLiteral("Panel"));
    pPanel->setName(QStringLiteral(" Home  page "));
    pPanel->setPanelType(QStringLiteral("custom"));
    pScene->addChild(pPanel);
    CControl *pControl = builder.control(QStringLiteral("Level"), QStringLiteral("Slider"), builder.pNode,
                                         QStringLiteral("strV"), false);
    // The set attribute carries a comma, angle brackets and outer spaces for the same reason.
    pControl->setAttribute(QStringLiteral("list"), QStringLiteral("set"), QStringLiteral(" F, <O> "));
    PanelFixture::widget(pControl, QStringLiteral("frame"),
                         {{QStringLiteral("x"), QStringLiteral("5")}, {QStringLiteral("width"), QStringLiteral("40")}});
    pPanel->addChild(pControl);
    CCanvas canvas;
    canvas.setText(QStringLiteral("  Foyer \"A\"  "));
    MProject project;
    project.characters(QStringLiteral("Customer"), QStringLiteral("name"), QStringLiteral("Smith & Sons"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("show.cpf"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        XmlWriter writer;
        writer.setDevice(&file);
        writer.setEncoding(2);
        writer.writeDeclaration();
        // Writes the version, then the canvas, the project and the scene tree, all under one VMD
        // root.
        writer.writeStartElement(QStringLiteral("VMD"));
        writer.writeStartElement(QStringLiteral("Version"));
        writer.writeTextElement(QStringLiteral("fileVersion"), QStringLiteral("3.7"));
        writer.writeEndElement(QStringLiteral("Version"));
        canvas.writeXml(&writer);
        project.writeXml(&writer);
        root.writeXml(&writer);
        writer.writeEndElement(QStringLiteral("VMD"));
        writer.flush();
    }

    CComposite opened;
    CCanvas openedCanvas;
    MProject openedProject;
    // Starts at 3.0 so the check below shows the file's 3.7 replaced it.
    QString version = QStringLiteral("3.0");
    QVERIFY(opened.loadFromFile(path, &builder.design, nullptr, &builder.model, &openedProject, &openedCanvas,
                                &version));
    QCOMPARE(version, QStringLiteral("3.7"));
    QCOMPARE(openedCanvas.text(), canvas.text());
    QCOMPARE(openedProject.customerName(), QStringLiteral("Smith & Sons"));
    QCOMPARE(opened.type(), QStringLiteral("Scenes"));
    QCOMPARE(opened.childCount(), 1);
    auto *pOpenedScene = qobject_cast<CComposite *>(opened.childAt(0));
    QCOMPARE(pOpenedScene->name(), QStringLiteral("Lobby & Hall"));
    auto *pOpenedPanel = qobject_cast<CComposite *>(pOpenedScene->childAt(0));
    QCOMPARE(pOpenedPanel->name(), QStringLiteral(" Home  page "));
    QCOMPARE(pOpenedPanel->panelType(), CComposite::PanelCustom);
    CControl *pOpened = pOpenedPanel->childAt(0);
    QCOMPARE(pOpened->name(), QStringLiteral("Level"));
    QCOMPARE(pOpened->type(), QStringLiteral("Slider"));
    QCOMPARE(pOpened->id(), pControl->id());
    // The loaded control binds to the design's own block, found through the saved IDs, not to the
    // fixture node it was saved from.
    QCOMPARE(pOpened->node(), builder.pDesignBlock);
    QCOMPARE(pOpened->attributes().set(), QStringLiteral(" F, <O> "));
    QCOMPARE(pOpened->attributes().transform(), QStringLiteral("strV"));
    QCOMPARE(pOpened->widgets().size(), 1);
    QCOMPARE(pOpened->widgets().first()->geometry().x(), 5.0);
    QCOMPARE(pOpened->widgets().first()->geometry().width(), 40.0);
    // Every element knows the model; the new controls were initialised.
    QCOMPARE(pOpenedScene->model(), &builder.model);
    QCOMPARE(pOpened->model(), &builder.model);
    QVERIFY(pOpened->transform());
    // Both trees are cleared and their deletions run while the builder and the QML fixture still
    // exist.
    opened.clear();
    root.clear();
    PanelFixture::flushDeletes();
}

void TestCCompositeXml::corruptProjectChangesNothing()
{
    QTemporaryDir dir;
    // The Scenes element is opened a second time instead of closed, so the parse fails at the VMD
    // end tag.
    const QString path = writeFile(dir, QStringLiteral("bad.cpf"),
                                   "<?xml version=\"1.0\"?><VMD><Version><fileVersion>9</fileVersion></Version>"
                                   "<Scenes><Scene name=\"S\"><Panels><Panel name=\"P\"><Controls>"
                                   + frameControl("A") + "</Controls></Panel></Panels></Scene><Scenes></VMD>");
    Builder builder;
    CComposite root;
    root.setType(QStringLiteral("Scenes"));
    auto *pScene = new CComposite;
    pScene->setKind(QStringLiteral("Scene"));
    root.addChild(pScene);
    QString version = QStringLiteral("3.0");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Fatal error on line")));
    QVERIFY(!root.loadFromFile(path, &builder.design, nullptr, &builder.model, nullptr, nullptr, &version));
    // The failed load leaves the caller's version string, the existing scene and its empty child
    // list untouched, and no canvas item remains once deletions run.
    QCOMPARE(version, QStringLiteral("3.0"));
    QCOMPARE(root.childCount(), 1);
    QCOMPARE(root.childAt(0), pScene);
    QCOMPARE(pScene->childCount(), 0);
    PanelFixture::flushDeletes();
    QCOMPARE(builder.factory.parentItem()->childItems().size(), 0);
}

// The program and the tests find the templates the same way: beside the executable.
void TestCCompositeXml::blankTemplateLiesBesideTheExecutable()
{
    // Built from the executable's directory, so the file must be deployed there beside the test
    // binary.
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/templates/Blank Panel.tpl");
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray bytes = file.readAll();
    // A Controls list with no Scenes makes this a single panel, not a project.
    QVERIFY(bytes.contains("<Controls>"));
    QVERIFY(!bytes.contains("<Scenes>"));

    Builder builder;
    CComposite panel;
    // The blank template adds no children but still hands its model to the panel.
    QVERIFY(panel.loadFromFile(path, &builder.design, nullptr, &builder.model));
    QCOMPARE(panel.childCount(), 0);
    QCOMPARE(panel.model(), &builder.model);
}

// ---------------------------------------------------------------- paste

void TestCCompositeXml::addFromXml_data()
{
    QTest::addColumn<QByteArray>("controls");
    QTest::addColumn<int>("added");
    QTest::addColumn<bool>("returned");

    // returned is true only for a single control; with two or none, addFromXml is expected to
    // return null.
    QTest::newRow("one control") << frameControl("A") << 1 << true;
    QTest::newRow("two controls") << frameControl("A") + frameControl("B") << 2 << false;
    QTest::newRow("none") << QByteArray() << 0 << false;
}

void TestCCompositeXml::addFromXml()
{
    QFETCH(QByteArray, controls);
    QFETCH(int, added);
    QFETCH(bool, returned);
    Builder builder;
    builder.control(QStringLiteral("Existing"));
    CControl *pResult = builder.panel.addFromXml(&builder.design, clipboard(controls));
    QCOMPARE(builder.panel.childCount(), 1 + added);
    // childAt(1) because the existing control stays at index 0.
    QCOMPARE(pResult, returned ? builder.panel.childAt(1) : nullptr);
}

void TestCCompositeXml::pastedControlsAreSelectedAndBound_data()
{
    QTest::addColumn<QByteArray>("controls");
    QTest::newRow("one control") << frameControl("A", kBoundToGain);
    QTest::newRow("two controls") << frameControl("A", kBoundToGain) + frameControl("B", kBoundToGain);
}

void TestCCompositeXml::pastedControlsAreSelectedAndBound()
{
    QFETCH(QByteArray, controls);
    QmlCanvasFixture fx;
    WDelegate::instance()->setFactory(fx.factory());
    // View scale 2 is set on the fixture model; the check after pasting expects the delegate's
    // scale to follow it.
    fx.model()->setViewScale(2.0f);
    HComposite design;
    auto *pProcessor = new HChassis;
    pProcessor->setNodeId(7);
    auto *pBlock = new FakeNode(QStringLiteral("Blocks"), QStringLiteral("Gain 1"));
    pBlock->setNodeId(12);
    pProcessor->addNode(pBlock);
    design.addNode(pProcessor);
    CComposite panel;
    panel.setKind(QStringLiteral("Panel"));

    // Uses its own design instead of a Builder. pasteControls must return every pasted control,
    // and the list must equal the panel's children in order.
    const QList<CControl *> pasted = panel.pasteControls(&design, clipboard(controls), fx.model());
    // One returned control is expected for each Control element in the row.
    QCOMPARE(pasted.size(), controls.count("<Control "));
    QCOMPARE(panel.children(), pasted);
    for (CControl *pControl : pasted) {
        QCOMPARE(pControl->model(), fx.model());
        QCOMPARE(pControl->node(), pBlock);
        QCOMPARE(pControl->widgets().size(), 1);
        // Each pasted control's widget must be selected; the control's name is the failure
        // message.
        QVERIFY2(pControl->widgets().first()->selection(), qPrintable(pControl->name()));
    }
    // Pasting also marks the bound block as selected.
    QVERIFY(pBlock->hasFlags(HNode::FlagSelected));
    QCOMPARE(WDelegate::instance()->scale(), 2.0f);
    panel.clear();
    // Runs deferred deletions and unsets the factory, so the delegate keeps no factory from a
    // fixture that is about to be destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    WDelegate::instance()->setFactory(nullptr);
}

void TestCCompositeXml::malformedClipboardLeavesThePanelAsItWas()
{
    Builder builder;
    builder.control(QStringLiteral("Existing"));
    const int items = builder.canvasItems();
    // Set to 1.5 first, to show that failed pastes do not change the scale, unlike a successful
    // paste given a model.
    WDelegate::instance()->setScale(1.5f);
    // chopped(10) drops the last ten bytes, cutting the closing tags so the document ends early.
    const QByteArray broken = clipboard(frameControl("A") + frameControl("B")).chopped(10);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Fatal error on line")));
    QCOMPARE(builder.panel.addFromXml(&builder.design, broken), nullptr);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Fatal error on line")));
    QVERIFY(builder.panel.pasteControls(&builder.design, broken, nullptr).isEmpty());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Fatal error on line")));
    // Text that is not XML at all fails in the same way.
    QVERIFY(builder.panel.pasteControls(&builder.design, QByteArray("garbage"), nullptr).isEmpty());
    QCOMPARE(builder.panel.childCount(), 1);
    QCOMPARE(WDelegate::instance()->scale(), 1.5f);
    PanelFixture::flushDeletes();
    QCOMPARE(builder.canvasItems(), items);
}

void TestCCompositeXml::unknownWidgetKindsAreWrittenBackAsRead_data()
{
    QTest::addColumn<QByteArray>("widgets");
    // gauge carries extra fields beside its geometry; frame carries the full set of geometry and
    // fraction fields.
    const QByteArray gauge = "<gauge><x>12.5</x><y>30</y><width>64</width><height>48</height><z>3</z>"
                             "<xfract>0.25</xfract><needle>red, thin</needle></gauge>";
    const QByteArray frame = "<frame><x>10</x><y>20</y><width>80</width><height>60</height><z>1</z>"
                             "<xfract>0</xfract><yfract>0</yfract><widthfract>1</widthfract>"
                             "<heightfract>1</heightfract></frame>";
    QTest::newRow("only an unknown kind") << gauge;
    QTest::newRow("unknown before a known one") << gauge + frame;
    QTest::newRow("unknown after a known one") << frame + gauge;
    // A third kind, meterbar, with only x and an extra field, follows the known frame.
    QTest::newRow("two unknown around a known one")
        << gauge + frame + QByteArray("<meterbar><x>1</x><peak>true</peak></meterbar>");
}

// A kind this build cannot make (or one a newer file holds) must not lose
// its position, size, z and fractions when the project is saved again.
void TestCCompositeXml::unknownWidgetKindsAreWrittenBackAsRead()
{
    QFETCH(QByteArray, widgets);
    Builder builder;
    // Both unknown kinds are refused by the factory, so the control holds them only as the data
    // read.
    builder.factory.refuse(QStringLiteral("gauge"));
    builder.factory.refuse(QStringLiteral("meterbar"));
    const QByteArray control = "<Control name=\"Future\" type=\"Gauge\"><id>4</id><Property name=\"widget\">"
                               + widgets + "</Property><Property name=\"attributes\"></Property></Control>";
    // The return value is not needed; the child count shows the control was added despite its
    // unmade widgets.
    builder.panel.addFromXml(&builder.design, clipboard(control));
    QCOMPARE(builder.panel.childCount(), 1);

    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    XmlWriter writer;
    writer.setDevice(&buffer);
    writer.setEncoding(XmlEncodingUtf8);
    builder.panel.childAt(0)->writeXml(&writer);
    writer.flush();
    QByteArray written = buffer.data();
    // Newlines, carriage returns and tabs are removed so the comparison ignores the writer's
    // layout.
    written.replace('\n', "").replace('\r', "").replace('\t', "");
    // The fake factory's widgets write their fields without an element of their own.
    QByteArray expected = widgets;
    expected.replace("<frame>", "").replace("</frame>", "");
    // The widget property must hold the unknown kinds unchanged and in their original order around
    // the known one.
    QVERIFY2(written.contains("<Property name=\"widget\">" + expected + "</Property>"), written.constData());
}

VVB_TEST_MAIN(TestCCompositeXml)
#include "tst_ccompositexml.moc"
