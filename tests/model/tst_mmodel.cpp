/*
 * Exercises MModel end to end through ModelFixture: setting up roots and services, page and scene
 * navigation, link rewriting, collection names, saving to archives and opening them, project
 * templates, design imports, pasting controls from XML, held selection notices, and teardown with
 * widgets on a canvas. populate and populateEveryKind build sample documents whose texts need
 * escaping, and projectFileText reads back the project file packed in an archive; rootChildren and
 * indentedByDepth check the written XML line by line. Failure tests first set up a saved project,
 * then check that a failed save, open or import leaves the model, its paths and the files on disk
 * as they were. The fixture's boxes list records the text of each message box raised.
 */
#include "support/ModelFixture.h"

#include "commands/BToolSelectCommand.h"
#include "controllers/ControllerId.h"
#include "controllers/KController.h"
#include "controllers/NotifyEventId.h"
#include "hardware/HRoot.h"
#include "model/MProject.h"
#include "support/DesignFixture.h"
#include "support/KeyAnswer.h"
#include "support/ProjectFiles.h"
#include "support/RecordingController.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "utility/UArchive.h"
#include "utility/UArchiveHeader.h"
#include "xml/XmlWriter.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

// Texts a user may type: spaces at both ends and doubled, and the four
// characters the writer escapes.
const QString s_sFacility = QStringLiteral("  Grand  Hotel & <Spa> \"East\"  ");
const QString s_sLabel = QStringLiteral(" Lobby  <Main> & \"Bar\" ");

// The names of the elements one level below the root, in file order.
QStringList rootChildren(const QStringList &lines)
{
    // A root child is a line with exactly one leading tab that opens an element. The name runs
    // from after "\t<" to the first space or ">", so "\t<Version>" gives "Version" and closing
    // tags and deeper lines are skipped.
    QStringList names;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("\t<")) && !line.startsWith(QLatin1String("\t</"))
            && !line.startsWith(QLatin1String("\t\t")))
            names.append(line.mid(2, line.indexOf(QLatin1Char('>')) - 2).section(QLatin1Char(' '), 0, 0));
    }
    return names;
}

// Every line is indented by one tab per element open around it.
bool indentedByDepth(const QStringList &lines, QString *pFault)
{
    // depth counts the elements open around the current line. A closing tag lowers it before its
    // tabs are checked, a leaf (opened and closed on one line) leaves it alone, and any other
    // opening tag raises it after the check. For example, "<VMD>" is at 0 tabs and raises the
    // depth to 1, "\t<Version>" is at 1 and raises it to 2, "\t\t<fileVersion>3.0</fileVersion>"
    // is a leaf at 2, and "\t</Version>" lowers it back to 1 and has 1 tab. The first line that
    // does not match goes to *pFault, and the depth must end at 0.
    int depth = 0;
    for (const QString &line : lines) {
        if (line.isEmpty() || line.startsWith(QLatin1String("<?xml")))
            continue;
        // The tabs are counted as the length lost when the leading run of tabs is stripped.
        const int tabs = int(line.size() - QString(line).remove(QRegularExpression(QStringLiteral("^\\t+"))).size());
        const QString tag = line.mid(tabs);
        const bool closing = tag.startsWith(QLatin1String("</"));
        const bool leaf = !closing && tag.contains(QLatin1String("</"));
        if (closing)
            --depth;
        if (tabs != depth) {
            *pFault = line;
            return false;
        }
        if (!closing && !leaf)
            ++depth;
    }
    return depth == 0;
}

// A controller holding the item under which widgets are made.
class CanvasOwner : public KController
{
public:
    CanvasOwner()
        : m_pItem(new QQuickItem)
    {
    }
    // Deleting the item deletes its QObject children too, so widget items still parented to it are
    // destroyed with the controller.
    ~CanvasOwner() override { delete m_pItem; }

    QQuickItem *m_pItem;
};

} // namespace

class TestMModel : public QObject
{
    Q_OBJECT

private:
    // A document of two scenes: the first with a panel of two controls, the
    // second with two empty panels; project information with awkward texts.
    static void populate(ModelFixture &f)
    {
        CComposite *pScene = f.scene(QStringLiteral("COLLECTION1"));
        CComposite *pPanel = f.panel(pScene, QStringLiteral("Home"));
        // Title gets the explicit id 7, which the Mute button made in populateEveryKind links to.
        f.control(pPanel, QStringLiteral("Title"), QStringLiteral("Label"), QStringLiteral("frame"),
                  {{QStringLiteral("id"), QStringLiteral("7")}, {QStringLiteral("x"), QStringLiteral("10")},
                   {QStringLiteral("width"), QStringLiteral("120")}, {QStringLiteral("height"), QStringLiteral("30")}});
        // The slider's name is the awkward label text, so it must survive escaping as a Control
        // name attribute; later checks find the slider by that name.
        CControl *pSlider = f.control(pPanel, s_sLabel, QStringLiteral("Slider"), QStringLiteral("frame"),
                                      {{QStringLiteral("x"), QStringLiteral("40")},
                                       {QStringLiteral("y"), QStringLiteral("60")}});
        pSlider->setAttribute(QStringLiteral("range"), QStringLiteral("units"), s_sLabel);
        CComposite *pSecond = f.scene(QStringLiteral("Lounge"));
        f.panel(pSecond, QStringLiteral("First"));
        f.panel(pSecond, QStringLiteral("Second"));
        // Facility name and the second comment get awkward texts, which the save test expects
        // escaped and the round trip reads back unchanged.
        f.model->project()->characters(QStringLiteral("Facility"), QStringLiteral("name"), s_sFacility);
        f.model->project()->characters(QStringLiteral("Comments"), QStringLiteral("comment2"), s_sLabel);
        f.model->updatePageCount();
    }

    // Every kind of element there is: scenes, panels of each type, controls
    // bound and unbound with list and range attributes, canvas and project
    // information. Widgets are frames: the kind with its own QML file and writer.
    static void populateEveryKind(ModelFixture &f)
    {
        populate(f);
        auto *pHome = qobject_cast<CComposite *>(f.model->currentPanel());
        pHome->setPanelType(QStringLiteral("complete"));
        // The slider is found by its awkward name and bound to the design node labelled "Lobby
        // Gain", so a design containing that node must be loaded before this runs, as the round
        // trip does.
        CControl *pSlider = f.model->scenes()->findByName(s_sLabel);
        HNode *pGain = f.model->rootNode()->findByAttribute(QStringLiteral("label"), QStringLiteral("Lobby Gain"));
        QVERIFY(pGain);
        pSlider->setNode(pGain);
        pSlider->setAttribute(QStringLiteral("range"), QStringLiteral("minimum"), QStringLiteral("-100"));
        pSlider->setAttribute(QStringLiteral("range"), QStringLiteral("maximum"), QStringLiteral("12"));
        pSlider->setAttribute(QStringLiteral("range"), QStringLiteral("step"), QStringLiteral("0.5"));
        pSlider->setAttribute(QStringLiteral("range"), QStringLiteral("transform"), QStringLiteral("strV"));
        pSlider->setAttribute(QStringLiteral("range"), QStringLiteral("index1"), QStringLiteral("3"));
        CControl *pButton = f.control(pHome, QStringLiteral("Mute"), QStringLiteral("Button"), QStringLiteral("frame"),
                                      {{QStringLiteral("id"), QStringLiteral("9")},
                                       {QStringLiteral("link"), QStringLiteral("7")}});
        // Mute gets an id, a link to Title's id 7 and list attributes, so links and list
        // attributes are written and read back too.
        pButton->setAttribute(QStringLiteral("list"), QStringLiteral("set"), QStringLiteral("F,O"));
        pButton->setAttribute(QStringLiteral("list"), QStringLiteral("struct"), QStringLiteral("2"));
        pButton->setAttribute(QStringLiteral("list"), QStringLiteral("transform"), QStringLiteral("chrL"));
        pButton->setAttribute(QStringLiteral("list"), QStringLiteral("doNotPoll"), QStringLiteral("1"));
        f.control(pHome, QStringLiteral("Frame"), QStringLiteral("Frame"), QStringLiteral("frame"),
                  {{QStringLiteral("x"), QStringLiteral("5")}, {QStringLiteral("y"), QStringLiteral("6")},
                   {QStringLiteral("width"), QStringLiteral("200")}, {QStringLiteral("height"), QStringLiteral("90")},
                   {QStringLiteral("fieldcolor"), QStringLiteral("#ff102030")},
                   {QStringLiteral("borderwidth"), QStringLiteral("2.5")},
                   {QStringLiteral("hasBorder"), QStringLiteral("1")}});
        // The Lounge scene's two empty panels take the "template" and "custom" types, beside
        // Home's "complete", so the round trip covers all three.
        auto *pLounge = qobject_cast<CComposite *>(f.model->scenes()->childAt(1));
        qobject_cast<CComposite *>(pLounge->childAt(0))->setPanelType(QStringLiteral("template"));
        qobject_cast<CComposite *>(pLounge->childAt(1))->setPanelType(QStringLiteral("custom"));
        // The canvas text is the awkward label as well, and the round trip reads it back.
        f.canvas.setText(s_sLabel);
        f.canvas.setOrientation(0);
        f.canvas.setHorizCenter(false);
        // Engineer and customer fields hold characters the writer escapes as well.
        f.model->project()->characters(QStringLiteral("Engineer"), QStringLiteral("email"),
                                       QStringLiteral("a&b@example.org"));
        f.model->project()->characters(QStringLiteral("Customer"), QStringLiteral("address"),
                                       QStringLiteral("1  High St. <rear>"));
    }

    // The project file packed in an archive, as UTF-8 text.
    static QByteArray projectFileText(const QString &archivePath)
    {
        // The result is empty when the archive cannot be read, or when the packed project file
        // does not start with the big-endian UTF-16 byte order mark. Otherwise it is the decoded
        // text re-encoded as UTF-8, so that two saves can be compared line by line.
        UArchive archive;
        if (!archive.read(archivePath))
            return QByteArray();
        const QByteArray bytes = TestSupport::readAll(archive.findLocalPath(QStringLiteral(".cpf")));
        return bytes.startsWith("\xFE\xFF") ? ProjectFiles::decoded(bytes).toUtf8() : QByteArray();
    }

    // A panel template holding one label control of that name.
    static QByteArray templateText(const char *controlName)
    {
        // A QByteArray is built so the plain C string name can be joined between the literal
        // parts; the result is a UTF-8 VMD with one Label control of id 11.
        return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VMD>\n\t<Parameters>\n\t</Parameters>\n"
                          "\t<Controls>\n\t\t<Control name=\"") + controlName + "\" type=\"Label\">\n"
               "\t\t\t<id>11</id>\n\t\t\t<Property name=\"widget\">\n\t\t\t\t<label>\n"
               "\t\t\t\t\t<x>10</x>\n\t\t\t\t\t<y>10</y>\n\t\t\t\t\t<width>100</width>\n"
               "\t\t\t\t\t<height>30</height>\n\t\t\t\t</label>\n\t\t\t</Property>\n"
               "\t\t\t<Property name=\"attributes\">\n\t\t\t\t<list>\n\t\t\t\t\t<enableEdit>1</enableEdit>\n"
               "\t\t\t\t</list>\n\t\t\t</Property>\n\t\t</Control>\n\t</Controls>\n</VMD>\n";
    }

    static QStringList sceneNames(const MModel *pModel)
    {
        QStringList names;
        for (const CControl *pScene : pModel->scenes()->children())
            names.append(pScene->name());
        return names;
    }

private slots:
    void initBuildsRootsAndServices()
    {
        MModel model;
        QVERIFY(model.getIsScaleMultiply());
        // The spies are attached before init so they catch the one selectState and the one
        // ccpState signal init emits, each carrying false.
        QSignalSpy select(&model, &MModel::selectState);
        QSignalSpy ccp(&model, &MModel::ccpState);
        model.init();
        QVERIFY(model.rootNode());
        QVERIFY(model.scenes());
        QCOMPARE(model.scenes()->type(), QStringLiteral("Scenes"));
        QVERIFY(model.project());
        QVERIFY(model.selectTool());
        QCOMPARE(model.selectTool()->id(), 0x2000);
        QCOMPARE(select.count(), 1);
        QCOMPARE(select.first().first().toBool(), false);
        QCOMPARE(ccp.count(), 1);
        QCOMPARE(ccp.first().first().toBool(), false);
        // init makes a child timer named "polling" but does not start it.
        auto *pTimer = model.findChild<QTimer *>(QStringLiteral("polling"));
        QVERIFY(pTimer);
        QVERIFY(!pTimer->isActive());
        // These are the defaults right after init, before any project is opened.
        QCOMPARE(model.fileVersion(), QStringLiteral("3.0"));
        QCOMPARE(model.mobileAddress().toString(), QStringLiteral("192.168.0.1"));
    }

    void uninitialisedModelIsHarmless()
    {
        // Without init, each call below reports failure or does nothing, and placeControl places
        // no controls, even though the model has no roots yet.
        MModel model;
        QVERIFY(!model.newProject(QStringLiteral("/nowhere/Blank Panel.tpl")));
        QVERIFY(!model.saveProject(QStringLiteral("/tmp/x.cpz")));
        QVERIFY(!model.openProject(QStringLiteral("/tmp/x.cpz")));
        QVERIFY(!model.gotoPage(0));
        QVERIFY(!model.stepPage(1));
        QVERIFY(!model.newCollection());
        QVERIFY(!model.loadDesignFile(QStringLiteral("/tmp/x.vmp")));
        model.resetModel();
        model.closeDesignFile();
        QCOMPARE(model.placeControl(nullptr, QByteArray("<VMD/>")), 0);
    }

    void fileNames_data()
    {
        // The extension is found in the last part of the path only: a dot in a folder name is
        // kept, "show.v2.cpz" loses only ".cpz", and a path without one gets ".cpf" added. With no
        // folder in the path the base name comes out empty.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("projectFile");
        QTest::addColumn<QString>("baseName");
        QTest::newRow("archive") << "D:/p/show.cpz" << "D:/p/show.cpf" << "show";
        QTest::newRow("dotted folder") << "/a/b.c/show" << "/a/b.c/show.cpf" << "show";
        QTest::newRow("dotted folder and name") << "/a/b.c/show.v2.cpz" << "/a/b.c/show.v2.cpf" << "show.v2";
        QTest::newRow("no folder") << "show.cpz" << "show.cpf" << "";
    }

    void fileNames()
    {
        QFETCH(QString, path);
        QFETCH(QString, projectFile);
        QFETCH(QString, baseName);
        QCOMPARE(MModel::panelFileName(path), projectFile);
        QCOMPARE(MModel::fileBaseName(path, false), baseName);
    }

    void panelLimit_data()
    {
        // checkPanelLimit asks whether one more panel fits a scene of at most six: five passes
        // silently, while six is refused with a single warning box.
        QTest::addColumn<int>("panels");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("five, a sixth fits") << 5 << true;
        QTest::newRow("six, a seventh is refused") << 6 << false;
    }

    void panelLimit()
    {
        QFETCH(int, panels);
        QFETCH(bool, accepted);
        ModelFixture f;
        f.sceneWithPanels(QStringLiteral("S"), panels);
        QVERIFY(f.model->currentPanel());
        QCOMPARE(f.model->checkPanelLimit(), accepted);
        QCOMPARE(f.boxes.size(), accepted ? 0 : 1);
        if (!accepted)
            QCOMPARE(f.boxes.first(), QStringLiteral("Warning|The maximum number of panels in a scene is: 6"));
    }

    void stepPageWraps_data()
    {
        // stepPage moves by delta and wraps around the panel count: from 2 of 3 a step right gives
        // 0, from 0 a step left gives 2, and with one panel any step stays at 0.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("expected");
        QTest::newRow("right from the last") << 3 << 2 << 1 << 0;
        QTest::newRow("left from the first") << 3 << 0 << -1 << 2;
        QTest::newRow("right in the middle") << 3 << 1 << 1 << 2;
        QTest::newRow("single panel") << 1 << 0 << 1 << 0;
    }

    void stepPageWraps()
    {
        QFETCH(int, count);
        QFETCH(int, start);
        QFETCH(int, delta);
        QFETCH(int, expected);
        ModelFixture f;
        CComposite *pScene = f.sceneWithPanels(QStringLiteral("S"), count);
        // The new index must show in three places: the model's current panel, the scene's own
        // current index, and the interface's pageIndex property.
        QVERIFY(f.model->gotoPage(start));
        QVERIFY(f.model->stepPage(delta));
        QCOMPARE(f.model->currentPanel(), pScene->childAt(expected));
        QCOMPARE(pScene->currentIndex(), expected);
        QCOMPARE(f.intrf.property("pageIndex").toInt(), expected);
        QCOMPARE(f.intrf.property("pageCount").toInt(), count);
    }

    void arrowsAndPages()
    {
        ModelFixture f;
        CComposite *pScene = f.sceneWithPanels(QStringLiteral("S"), 3);
        // With three panels, "leftarrow" from panel 0 wraps to 2 and "rightarrow" from 2 wraps
        // back to 0; "RightArrow", spelled with capitals, is not accepted.
        QVERIFY(f.model->arrowPressed(QStringLiteral("leftarrow")));
        QCOMPARE(f.model->currentPanel(), pScene->childAt(2));
        QVERIFY(f.model->arrowPressed(QStringLiteral("rightarrow")));
        QCOMPARE(f.model->currentPanel(), pScene->childAt(0));
        QVERIFY(!f.model->arrowPressed(QStringLiteral("RightArrow")));
        // An index outside the scene keeps the shown panel.
        QVERIFY(f.model->gotoPage(1));
        QVERIFY(!f.model->gotoPage(3));
        QVERIFY(!f.model->gotoPage(-1));
        QCOMPARE(f.model->currentPanel(), pScene->childAt(1));
        QCOMPARE(pScene->currentIndex(), 1);
    }

    void currentPanelAndScenes()
    {
        ModelFixture f;
        CComposite *pFirst = f.sceneWithPanels(QStringLiteral("A"), 2);
        CComposite *pSecond = f.scene(QStringLiteral("B"));
        f.panel(pSecond, QStringLiteral("B0"));
        // Setting the current panel emits resetQMLFocus once.
        QSignalSpy focus(f.model, &MModel::resetQMLFocus);
        f.model->setCurrentPanel(pFirst->childAt(1));
        QCOMPARE(f.model->currentPanel(), pFirst->childAt(1));
        QCOMPARE(focus.count(), 1);

        // Selecting a scene by name shows that scene's current panel, here its only one, and
        // updates the interface's title and page count; an unknown name returns false and keeps
        // the panel shown.
        QVERIFY(f.model->selectScene(QStringLiteral("B")));
        QCOMPARE(f.model->currentPanel(), pSecond->childAt(0));
        QCOMPARE(f.intrf.property("sceneTitle").toString(), QStringLiteral("B"));
        QCOMPARE(f.intrf.property("pageCount").toInt(), 1);
        QVERIFY(!f.model->selectScene(QStringLiteral("missing")));
        QCOMPARE(f.model->currentPanel(), pSecond->childAt(0));
        // Going back to scene 0 by index shows panel 1 again, so each scene keeps its own current
        // panel; index 5 is past the two scenes and is refused.
        QVERIFY(f.model->selectSceneAt(0));
        QCOMPARE(f.model->currentPanel(), pFirst->childAt(1));
        QVERIFY(!f.model->selectSceneAt(5));

        // A panel of another scene leaves no current panel.
        f.model->setCurrentPanel(pSecond->childAt(0));
        QCOMPARE(f.model->currentPanel(), nullptr);
    }

    // A scene's current panel that is not on the canvas yet (a collection's
    // first panel, or one whose scene index a removal reset) is shown when it
    // is made the current panel.
    void currentPanelNotYetShownIsShown()
    {
        ModelFixture f;
        CComposite *pScene = f.scene(QStringLiteral("A"));
        CComposite *pPanel = f.panel(pScene, QStringLiteral("P0"));
        CControl *pFrame = f.control(pPanel, QStringLiteral("Frame"), QStringLiteral("Frame"),
                                     QStringLiteral("frame"),
                                     {{"x", "10"}, {"y", "10"}, {"width", "50"}, {"height", "50"}});
        WWidget *pWidget = pFrame->widgets().value(0).data();
        QVERIFY(pWidget);
        // Hiding the panel hides the frame's widget, so the check after setCurrentPanel shows that
        // making the panel current makes the widget visible again.
        pPanel->setVisible(false);
        QCOMPARE(pWidget->widgetProperty("visible").toBool(), false);
        f.model->setCurrentPanel(pPanel);
        QCOMPARE(f.model->currentPanel(), pPanel);
        QCOMPARE(pWidget->widgetProperty("visible").toBool(), true);
    }

    // A rename reaches every link of the document, but never with an empty
    // path, which would match (or make) every link.
    void replaceLinkPrefixNeedsBothPaths_data()
    {
        // Renaming "..\A" to "..\Hall" rewrites "..\A\P0" and "..\A" but not "..\AB\P0", so the
        // old path matches only up to a separator or the link's end. With either path empty, all
        // three links stay as they were.
        QTest::addColumn<QString>("oldPath");
        QTest::addColumn<QString>("newPath");
        QTest::addColumn<QStringList>("links");
        QTest::newRow("renamed collection") << "..\\A" << "..\\Hall"
                                            << QStringList{"..\\Hall\\P0", "..\\AB\\P0", "..\\Hall"};
        QTest::newRow("empty new path") << "..\\A" << ""
                                        << QStringList{"..\\A\\P0", "..\\AB\\P0", "..\\A"};
        QTest::newRow("empty old path") << "" << "..\\Hall"
                                        << QStringList{"..\\A\\P0", "..\\AB\\P0", "..\\A"};
    }

    void replaceLinkPrefixNeedsBothPaths()
    {
        QFETCH(QString, oldPath);
        QFETCH(QString, newPath);
        QFETCH(QStringList, links);
        ModelFixture f;
        CComposite *pScene = f.sceneWithPanels(QStringLiteral("A"), 1);
        QList<CControl *> controls;
        // Three PanelLink controls on the scene's only panel, one for each link path in the rows.
        for (const char *target : {"..\\A\\P0", "..\\AB\\P0", "..\\A"})
            controls << f.control(qobject_cast<CComposite *>(pScene->childAt(0)), QStringLiteral("Link"),
                                  QStringLiteral("PanelLink"), QStringLiteral("panellink"),
                                  {{"path", QLatin1String(target)}});
        f.model->replaceLinkPrefix(oldPath, newPath);
        QStringList paths;
        for (const CControl *pControl : std::as_const(controls))
            paths << pControl->widgets().value(0)->propertyValue(WidgetPropertyId::LinkPath).toString();
        QCOMPARE(paths, links);
    }

    void newCollectionTakesAnUnusedNumber()
    {
        ModelFixture f;
        f.scene(QStringLiteral("COLLECTION1"));
        f.scene(QStringLiteral("COLLECTION2"));
        // With COLLECTION1 and COLLECTION2 present the next name is COLLECTION3; after COLLECTION1
        // is removed, the freed number is not taken again and the next is COLLECTION4.
        QCOMPARE(f.model->newCollection()->name(), QStringLiteral("COLLECTION3"));
        f.model->removeFromPanelTree(f.model->scenes()->childAt(0));
        ModelFixture::flushDeletes();
        QCOMPARE(sceneNames(f.model), QStringList({"COLLECTION2", "COLLECTION3"}));
        CControl *pScene = f.model->newCollection();
        QCOMPARE(pScene->name(), QStringLiteral("COLLECTION4"));
        QCOMPARE(pScene->kind(), QStringLiteral("Scene"));
        QCOMPARE(pScene->type(), QStringLiteral("Panels"));
    }

    void followLink()
    {
        ModelFixture f;
        f.sceneWithPanels(QStringLiteral("A"), 1);
        CComposite *pSecond = f.sceneWithPanels(QStringLiteral("B"), 2);
        f.model->updatePageCount();
        QSignalSpy reload(f.model, &MModel::reloadCanvas);
        // An empty link fails but still emits reloadCanvas once and raises one box asking for a
        // link; a panel stays shown.
        QVERIFY(!f.model->followLink(QString()));
        QCOMPARE(reload.count(), 1);
        QCOMPARE(f.boxes.size(), 1);
        QVERIFY(f.boxes.first().endsWith(QLatin1String("Please set a link using the properties panel.")));
        QVERIFY(f.model->currentPanel());

        // "..\B\P1" names panel P1 of scene B: it becomes current and the interface shows page 1
        // and the title B.
        QVERIFY(f.model->followLink(QStringLiteral("..\\B\\P1")));
        QCOMPARE(f.model->currentPanel(), pSecond->childAt(1));
        QCOMPARE(f.intrf.property("pageIndex").toInt(), 1);
        QCOMPARE(f.intrf.property("sceneTitle").toString(), QStringLiteral("B"));
        QCOMPARE(reload.count(), 2);
        // linkPathForHandle turns a panel's address, passed as a 64-bit handle, back into its link
        // path; an unknown handle gives an empty string.
        QCOMPARE(f.model->linkPathForHandle(quint64(quintptr(pSecond->childAt(1)))), QStringLiteral("..\\B\\P1"));
        QCOMPARE(f.model->linkPathForHandle(12345), QString());
    }

    // ---------------------------------------------------------------- saving

    // The stamp of a save comes from the bytes as written: the save reads its
    // project file to pack it, but nothing of the archive it wrote.
    void saveStampsTheBytesItWrote()
    {
        QTemporaryDir dir;
        ModelFixture f;
        populate(f);
        // Random letters, which hardly compress, make the archive large against any other read.
        QString name(512 * 1024, QLatin1Char('a'));
        for (QChar &letter : name)
            letter = QLatin1Char(char('a' + QRandomGenerator::global()->bounded(26)));
        f.model->project()->characters(QStringLiteral("Facility"), QStringLiteral("name"), name);
        const QString target = dir.filePath(QStringLiteral("show.cpz"));
        // The count read before and after the save gives how much the save itself read.
        const qint64 before = TestSupport::bytesReadSoFar();
        QVERIFY(before >= 0);
        QVERIFY(f.model->saveProject(target));
        const qint64 read = TestSupport::bytesReadSoFar() - before;

        const QByteArray written = TestSupport::readAll(target);
        UArchive archive;
        QVERIFY(archive.read(target));
        const qint64 projectFileSize = QFileInfo(archive.findLocalPath(QStringLiteral("/show.cpf"))).size();
        QVERIFY(written.size() > 100000);
        // Half a million random letters make the archive larger than 100000 bytes. Reading the
        // project file plus less than half the archive passes, while reading the whole archive
        // back to stamp it would go over the bound.
        QVERIFY2(read < projectFileSize + written.size() / 2,
                 qPrintable(QStringLiteral("%1 read, project file %2, archive %3")
                                .arg(read)
                                .arg(projectFileSize)
                                .arg(written.size())));
        // The stamp keeps the target path, matches the bytes now on disk, and sees no change since
        // the save.
        QCOMPARE(f.model->projectStamp().path(), target);
        QVERIFY(f.model->projectStamp().holds(written));
        QVERIFY(!f.model->projectStamp().changedOnDisk());
    }

    void saveWritesProjectFileAndArchive()
    {
        QTemporaryDir dir;
        ModelFixture f;
        // A design file is loaded first, so the archive packs it beside the project file.
        const QString design = DesignFixture().write(dir.path());
        QVERIFY(f.model->loadDesignFile(design));
        QCOMPARE(f.model->designFilePath(), design);
        populate(f);
        f.model->setModified(true);
        QSignalSpy enable(f.model, &MModel::enableConnection);

        const QString target = dir.filePath(QStringLiteral("show.cpz"));
        QVERIFY(f.model->saveProject(target));
        QVERIFY(f.boxes.isEmpty());
        QVERIFY(QFileInfo(target).isFile());
        // The project file goes only into the archive: no show.cpf is left beside show.cpz.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("show.cpf"))));
        QVERIFY(!f.model->isModified());
        QVERIFY(f.model->isProjectSaved());
        QCOMPARE(f.model->projectPath(), target);
        // After a save the scene root takes the archive's file name, and enableConnection fires
        // once with true.
        QCOMPARE(f.model->scenes()->name(), QStringLiteral("show.cpz"));
        QCOMPARE(enable.count(), 1);
        QCOMPARE(enable.first().first().toBool(), true);

        UArchive archive;
        QVERIFY(archive.read(target));
        // Two records: the project file and the design under project/.
        QCOMPARE(archive.header().records().size(), 2);
        const QString projectFile = archive.findLocalPath(QStringLiteral("/show.cpf"));
        QVERIFY(!projectFile.isEmpty());
        const QString packedDesign = archive.findLocalPath(QStringLiteral("/project/design.vmp"));
        QVERIFY(!packedDesign.isEmpty());
        QCOMPARE(TestSupport::readAll(packedDesign), TestSupport::readAll(design));

        const QByteArray bytes = TestSupport::readAll(projectFile);
        // The project file is UTF-16 with a big-endian byte order mark; ProjectFiles::decoded
        // turns it into text to split into lines.
        QVERIFY(bytes.startsWith("\xFE\xFF"));
        const QStringList lines = ProjectFiles::decoded(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.first(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"));
        QCOMPARE(lines.at(1), QStringLiteral("<VMD>"));
        QCOMPARE(lines.last(), QStringLiteral("</VMD>"));
        QCOMPARE(rootChildren(lines), QStringList({"Version", "Connections", "Canvas", "Project", "Scenes"}));
        QString fault;
        QVERIFY2(indentedByDepth(lines, &fault), qPrintable(fault));
        QVERIFY(lines.contains(QStringLiteral("\t\t<appVersion>3.0.6.0</appVersion>")));
        QVERIFY(lines.contains(QStringLiteral("\t\t<fileVersion>3.0</fileVersion>")));
        // The characters &, <, > and " are written as the numeric references &#38;, &#60;, &#62;
        // and &#34;, while spaces at both ends and doubled spaces are kept, both in element text
        // and in the Control name attribute.
        QVERIFY(lines.contains(
            QStringLiteral("\t\t\t\t<name>  Grand  Hotel &#38; &#60;Spa&#62; &#34;East&#34;  </name>")));
        QVERIFY(lines.contains(
            QStringLiteral("\t\t\t\t\t\t<Control name=\" Lobby  &#60;Main&#62; &#38; &#34;Bar&#34; \" type=\"Slider\">")));
    }

    void saveStaysInsideTheChosenFolder_data()
    {
        // Every row names show inside a folder whose name has a dot; with no extension, with .cpz
        // or with .cpf, the save must end as dotted.folder/show.cpz.
        QTest::addColumn<QString>("target");
        QTest::newRow("without extension") << "dotted.folder/show";
        QTest::newRow("with extension") << "dotted.folder/show.cpz";
        QTest::newRow("project file extension") << "dotted.folder/show.cpf";
    }

    void saveStaysInsideTheChosenFolder()
    {
        QFETCH(QString, target);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("dotted.folder")));
        // Files a save that cut the path at the folder's dot would hit.
        for (const char *name : {"dotted.cpf", "dotted.cpz", "dotted"})
            QVERIFY(TestSupport::writeAll(dir.filePath(QLatin1String(name)), "user's file"));
        ModelFixture f;
        populate(f);
        QVERIFY(f.model->saveProject(dir.filePath(target)));
        // Only show.cpz is left in the folder, so no project file written on the way stays beside
        // it.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("dotted.folder"))).entryList(QDir::Files),
                 QStringList({"show.cpz"}));
        for (const char *name : {"dotted.cpf", "dotted.cpz", "dotted"})
            QCOMPARE(TestSupport::readAll(dir.filePath(QLatin1String(name))), QByteArray("user's file"));
        QCOMPARE(f.model->projectPath(), dir.filePath(QStringLiteral("dotted.folder/show.cpz")));
        UArchive archive;
        QVERIFY(archive.read(f.model->projectPath()));
        QVERIFY(!archive.findLocalPath(QStringLiteral("/show.cpf")).isEmpty());
    }

    // A design file deleted since the import costs nothing: the design the
    // tree was built from is packed all the same, and nothing is told.
    void saveKeepsADeletedDesignFile()
    {
        QTemporaryDir dir;
        ModelFixture f;
        const QString design = DesignFixture().write(dir.path());
        // The imported bytes are kept, to compare with what the archive packs once the file is
        // gone.
        const QByteArray imported = TestSupport::readAll(design);
        QVERIFY(f.model->loadDesignFile(design));
        populate(f);
        QVERIFY(QFile::remove(design));

        const QString target = dir.filePath(QStringLiteral("show.cpz"));
        QVERIFY(f.model->saveProject(target));
        QVERIFY2(f.boxes.isEmpty(), qPrintable(f.boxes.join(QLatin1Char('\n'))));
        QVERIFY(!f.model->isModified());
        QCOMPARE(f.model->projectPath(), target);
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("show.cpf"))));
        UArchive archive;
        QVERIFY(archive.read(target));
        QCOMPARE(archive.header().records().size(), 2);
        QCOMPARE(TestSupport::readAll(archive.findLocalPath(QStringLiteral("/project/design.vmp"))), imported);
        QVERIFY(!archive.findLocalPath(QStringLiteral("/show.cpf")).isEmpty());
    }

    void saveFailureKeepsTheProject_data()
    {
        // Each row blocks a different step of the save: creating the project file, writing the
        // archive, or putting the archive in place of one already there.
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QString>("why"); // what the box says after the archive's name
        QTest::newRow("project file cannot be created") << "folder" << "Reason: Not a directory.";
        QTest::newRow("archive cannot be written") << "archive" << "Reason: Filename refers to a directory.";
        QTest::newRow("archive there cannot be replaced") << "replaced" << "Reason: the archive could not be written there.";
    }

    // A save that fails leaves the project unsaved and every file as it was:
    // the archive already there, and nothing new beside it.
    void saveFailureKeepsTheProject()
    {
        QFETCH(QString, blocked);
        QFETCH(QString, why);
        QTemporaryDir dir;
        ModelFixture f;
        populate(f);
        // A first successful save sets the project path and archive bytes that the failed save
        // must leave unchanged.
        const QString first = dir.filePath(QStringLiteral("first.cpz"));
        QVERIFY(f.model->saveProject(first));
        const QByteArray saved = TestSupport::readAll(first);
        // Marked modified after that save, so the test can see that the failure keeps the flag.
        f.model->setModified(true);
        QSignalSpy enable(f.model, &MModel::enableConnection);

        QString target;
        if (blocked == QLatin1String("archive")) {
            // A folder where the archive should go, with a file of the user's in it.
            QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("second.cpz")));
            QVERIFY(TestSupport::writeAll(dir.filePath(QStringLiteral("second.cpz/keep.txt")), "keep"));
            target = dir.filePath(QStringLiteral("second.cpz"));
        } else if (blocked == QLatin1String("folder")) {
            // A file where the folder should be: nothing can be created below it.
            QVERIFY(TestSupport::writeAll(dir.filePath(QStringLiteral("blocker")), "blocker"));
            target = dir.filePath(QStringLiteral("blocker/second.cpz"));
        } else {
            // A name the folder takes, but not with the suffix of a file
            // written beside it first and renamed over it.
            target = dir.filePath(QString(250, QLatin1Char('n')) + QStringLiteral(".cpz"));
            QVERIFY(QFile::copy(first, target));
        }
        // The folder listing after the failed save must equal this one, so no temporary or partial
        // file may remain.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QVERIFY(!f.model->saveProject(target));
        QCOMPARE(f.boxes.size(), 1);
        QVERIFY(f.boxes.first().startsWith(QLatin1String("Warning|")));
        // The box ends with the reason for the row; the path and the scene root name stay those of
        // first.cpz, and enableConnection does not fire.
        QVERIFY2(f.boxes.first().endsWith(why), qPrintable(f.boxes.first()));
        QVERIFY(f.model->isModified());
        QCOMPARE(f.model->projectPath(), first);
        QCOMPARE(f.model->scenes()->name(), QStringLiteral("first.cpz"));
        QCOMPARE(enable.count(), 0);
        QCOMPARE(TestSupport::readAll(first), saved);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        if (blocked == QLatin1String("archive"))
            QCOMPARE(TestSupport::readAll(dir.filePath(QStringLiteral("second.cpz/keep.txt"))), QByteArray("keep"));
        else if (blocked == QLatin1String("folder"))
            QCOMPARE(TestSupport::readAll(dir.filePath(QStringLiteral("blocker"))), QByteArray("blocker"));
        else
            QCOMPARE(TestSupport::readAll(target), saved);
    }

    // ---------------------------------------------------------------- opening what cannot be read

    void openFailureKeepsTheProject_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // A null array means no file is written at all, while the "empty" row writes a zero-length
        // file; isNull below tells the two apart.
        QTest::newRow("missing") << "missing.cpz" << QByteArray();
        QTest::newRow("empty") << "empty.cpf" << QByteArray("");
        QTest::newRow("not xml") << "noise.cpf" << QByteArray("\x01\x02\x03 noise");
        QTest::newRow("truncated") << "cut.cpf"
                                  << QByteArray("<?xml version=\"1.0\"?>\n<VMD>\n\t<Version>\n\t\t<fileVersion>9");
        QTest::newRow("other root") << "other.cpf" << QByteArray("<?xml version=\"1.0\"?>\n<Design/>\n");
        QTest::newRow("hostile archive")
            << "hostile.cpz" << QByteArray::fromHex("10000000" "7fffffff" "0000ffff" "00410042");
    }

    void openFailureKeepsTheProject()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (!bytes.isNull())
            QVERIFY(TestSupport::writeAll(path, bytes));
        ModelFixture f;
        populate(f);
        // A saved, then modified project is the state that every failed open must leave untouched.
        QVERIFY(f.model->saveProject(dir.filePath(QStringLiteral("current.cpz"))));
        f.model->setModified(true);
        const QList<CControl *> scenes = f.model->scenes()->children();
        CControl *pPanel = f.model->currentPanel();
        QSignalSpy enable(f.model, &MModel::enableConnection);

        // Each failure raises one box and keeps the same scene objects, current panel, path,
        // modified flag and facility name; enableConnection stays silent.
        QVERIFY(!f.model->openProject(path));
        QCOMPARE(f.boxes.size(), 1);
        QCOMPARE(f.model->scenes()->children(), scenes);
        QCOMPARE(sceneNames(f.model), QStringList({"COLLECTION1", "Lounge"}));
        QCOMPARE(f.model->currentPanel(), pPanel);
        QCOMPARE(f.model->projectPath(), dir.filePath(QStringLiteral("current.cpz")));
        QVERIFY(f.model->isModified());
        QCOMPARE(f.model->project()->facilityName(), s_sFacility);
        QCOMPARE(enable.count(), 0);
    }

    // ---------------------------------------------------------------- new project and templates

    void newProjectFromTemplate()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Blank Panel.tpl"));
        // The template holds one control, named Title.
        QVERIFY(TestSupport::writeAll(path, templateText("Title")));
        ModelFixture f;
        f.model->project()->characters(QStringLiteral("Facility"), QStringLiteral("name"), s_sFacility);
        f.model->setModified(true);
        QSignalSpy enable(f.model, &MModel::enableConnection);
        // The scene root takes the template's name without its extension, the template's panel
        // becomes the only panel of COLLECTION1, and the facility name set before is replaced by
        // "SITE NAME".
        QVERIFY(f.model->newProject(path));
        QCOMPARE(f.model->scenes()->name(), QStringLiteral("Blank Panel"));
        QCOMPARE(sceneNames(f.model), QStringList({"COLLECTION1"}));
        CControl *pPanel = f.model->currentPanel();
        QVERIFY(pPanel);
        QCOMPARE(pPanel->kind(), QStringLiteral("Panel"));
        QCOMPARE(qobject_cast<CComposite *>(pPanel)->childCount(), 1);
        // The project path is the template's own path, yet the project counts as neither saved nor
        // modified; enableConnection fires once, with false.
        QCOMPARE(f.model->projectPath(), path);
        QVERIFY(!f.model->isModified());
        QVERIFY(!f.model->isProjectSaved());
        QCOMPARE(f.model->project()->facilityName(), QStringLiteral("SITE NAME"));
        QCOMPARE(enable.count(), 1);
        QCOMPARE(enable.first().first().toBool(), false);

        // A template that cannot be read leaves no empty scene behind.
        QVERIFY(!f.model->newProject(dir.filePath(QStringLiteral("missing.tpl"))));
        QCOMPARE(sceneNames(f.model), QStringList({"COLLECTION1"}));
    }

    void layoutChoiceReadsTheTwinTemplate_data()
    {
        // Answer 0 takes the named file, whose control is Plain; answer 1 takes its twin with "1"
        // added before the extension, whose control is Twin.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("control");
        QTest::newRow("slider") << 0 << "Plain";
        QTest::newRow("level buttons") << 1 << "Twin";
    }

    void layoutChoiceReadsTheTwinTemplate()
    {
        QFETCH(int, answer);
        QFETCH(QString, control);
        QTemporaryDir dir;
        // A dot in the folder name must not cut the path.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("data.v2")));
        const QString path = dir.filePath(QStringLiteral("data.v2/DizoZU_0.xml"));
        QVERIFY(TestSupport::writeAll(path, templateText("Plain")));
        QVERIFY(TestSupport::writeAll(dir.filePath(QStringLiteral("data.v2/DizoZU_01.xml")), templateText("Twin")));
        ModelFixture f;
        f.answer = answer;
        CComposite *pScene = f.scene(QStringLiteral("S"));
        QSignalSpy enable(f.model, &MModel::enableConnection);
        CControl *pPanel = f.model->createPanelForNode(path, pScene, nullptr);
        QVERIFY(pPanel);
        // The question is the only box raised; the panel must hold the control from the chosen
        // file.
        QCOMPARE(f.boxes, QStringList({"|Choose one of the control type below"}));
        QVERIFY(qobject_cast<CComposite *>(pPanel)->findByName(control));
        QCOMPARE(enable.count(), 1);
    }

    void layoutChoiceAnsweredByKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("control"); // empty: no panel
        QTest::newRow("Escape") << int(Qt::Key_Escape) << "";
        QTest::newRow("Return") << int(Qt::Key_Return) << "Plain";
    }

    // The slider or level-buttons choice answered with a key on the box the
    // user sees: Escape makes no panel, Return takes the first choice.
    void layoutChoiceAnsweredByKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, control);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DizoZU_0.xml"));
        QVERIFY(TestSupport::writeAll(path, templateText("Plain")));
        QVERIFY(TestSupport::writeAll(dir.filePath(QStringLiteral("DizoZU_01.xml")), templateText("Twin")));
        ModelFixture f;
        KeyAnswer answer;
        QStringList offered;
        // The responder runs when the box is really shown: it waits for the window, records the
        // texts of the visible buttons, then types the key into the box. KeyAnswer keeps what
        // typing found, and the checks below read it.
        DMessageBox::setBoxResponder([&](QMessageBox *pBox) {
            (void)QTest::qWaitForWindowExposed(pBox);
            for (const QAbstractButton *pButton : pBox->buttons()) {
                if (pButton->isVisible())
                    offered << pButton->text();
            }
            answer = KeyAnswer::type(pBox, key);
        });
        CComposite *pScene = f.scene(QStringLiteral("S"));

        CControl *pPanel = f.model->createPanelForNode(path, pScene, nullptr);

        QVERIFY(answer.active);
        QVERIFY(!answer.leftOpen);
        // The box offers Slider and LevelButtons, in that order.
        QCOMPARE(offered, QStringList({QStringLiteral("Slider"), QStringLiteral("LevelButtons")}));
        if (control.isEmpty()) {
            QVERIFY2(!pPanel, qPrintable(answer.pressed));
            // Escape leaves the scene with no panel at all.
            QCOMPARE(pScene->childCount(), 0);
        } else {
            QVERIFY(pPanel);
            QVERIFY(qobject_cast<CComposite *>(pPanel)->findByName(control));
        }
    }

    // ---------------------------------------------------------------- round trip

    void saveAndOpenRoundTrip()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first.cpz"));
        QByteArray written;
        {
            // The first fixture is scoped so its model is gone before the second one opens the
            // archive; only the UTF-8 text of the project file is kept.
            ModelFixture f;
            QVERIFY(f.model->loadDesignFile(DesignFixture().write(dir.path())));
            populateEveryKind(f);
            QVERIFY(f.model->saveProject(first));
            written = projectFileText(first);
        }
        QVERIFY(!written.isEmpty());

        ModelFixture g;
        // Without a drawing area the view does not scale the panels to it, so
        // the geometry read is the geometry written.
        g.canvasItem.setSize(QSizeF());
        QSignalSpy enable(g.model, &MModel::enableConnection);
        // The open raises no boxes, fires enableConnection once with true, and leaves the project
        // saved and unmodified.
        QVERIFY(g.model->openProject(first));
        QVERIFY(g.boxes.isEmpty());
        QCOMPARE(enable.count(), 1);
        QVERIFY(enable.first().first().toBool());
        QVERIFY(!g.model->isModified());
        QVERIFY(g.model->isProjectSaved());
        QCOMPARE(g.model->projectPath(), first);
        // After an open the scene root is named after the project file inside the archive, where a
        // save names it after the archive itself.
        QCOMPARE(g.model->scenes()->name(), QStringLiteral("first.cpf"));
        // The design path points at the copy unpacked from the archive.
        QVERIFY(g.model->designFilePath().endsWith(QLatin1String("/project/design.vmp")));
        QCOMPARE(sceneNames(g.model), QStringList({"COLLECTION1", "Lounge"}));
        QVERIFY(g.model->currentPanel());
        QCOMPARE(g.model->currentPanel()->name(), QStringLiteral("Home"));

        // What was read is what was written.
        QCOMPARE(g.model->project()->facilityName(), s_sFacility);
        QCOMPARE(g.model->project()->comment(2), s_sLabel);
        QCOMPARE(g.canvas.text(), s_sLabel);
        QCOMPARE(g.canvas.orientation(), 0u);
        auto *pLounge = qobject_cast<CComposite *>(g.model->scenes()->childAt(1));
        QCOMPARE(qobject_cast<CComposite *>(pLounge->childAt(0))->panelTypeName(), QStringLiteral("template"));
        QCOMPARE(qobject_cast<CComposite *>(pLounge->childAt(1))->panelTypeName(), QStringLiteral("custom"));
        CControl *pSlider = g.model->scenes()->findByName(s_sLabel);
        QVERIFY(pSlider);
        QVERIFY(pSlider->node());
        QCOMPARE(pSlider->node()->label(), QStringLiteral("Lobby Gain"));
        QCOMPARE(pSlider->attributes().units(), s_sLabel);
        // A control read back points at the model that opened it.
        QCOMPARE(pSlider->model(), g.model);
        CControl *pFrame = g.model->scenes()->findByName(QStringLiteral("Frame"));
        QVERIFY(pFrame && pFrame->findWidget(QStringLiteral("frame")));

        // Written again, the file is the same, character for character.
        const QString second = dir.filePath(QStringLiteral("second.cpz"));
        QVERIFY(g.model->saveProject(second));
        const QByteArray rewritten = projectFileText(second);
        // Compared line by line, so a failure names the first line that differs; the size check
        // after the loop catches lines added or lost at the end.
        const QStringList before = QString::fromUtf8(written).split(QLatin1Char('\n'));
        const QStringList after = QString::fromUtf8(rewritten).split(QLatin1Char('\n'));
        for (int i = 0; i < qMin(before.size(), after.size()); ++i) {
            QCOMPARE(after.at(i), before.at(i));
        }
        QCOMPARE(after.size(), before.size());
    }

    void importAfterAFailedReimportMerges_data()
    {
        QTest::addColumn<QByteArray>("broken"); // the failing re-import's file; empty: no file at all
        QTest::newRow("malformed design") << QByteArray("<?xml version=\"1.0\"?><VMD><Nodes><Node");
        QTest::newRow("missing design") << QByteArray();
    }

    // The tree still holds the earlier design after a failed re-import; the
    // next import must merge into it, not add a second copy of every processor.
    void importAfterAFailedReimportMerges()
    {
        QFETCH(QByteArray, broken);
        QTemporaryDir dir;
        ModelFixture f;
        const QString design = DesignFixture().write(dir.path());
        QVERIFY(f.model->loadDesignFile(design));
        // The labels of the Chassis nodes, sorted, so that two imports can be compared whatever
        // order the tree keeps them in.
        const auto processorLabels = [&f] {
            QList<HNode *> nodes;
            f.model->rootNode()->collectByCategory(QStringLiteral("Chassis"), &nodes);
            QStringList labels;
            for (const HNode *pNode : std::as_const(nodes))
                labels << pNode->label();
            labels.sort();
            return labels;
        };
        const QStringList before = processorLabels();
        QVERIFY(!before.isEmpty());
        // Blocks in use, as controls on the panels leave them.
        QList<HNode *> blocks;
        f.model->rootNode()->collectByCategory(QStringLiteral("Blocks"), &blocks);
        for (HNode *pBlock : std::as_const(blocks))
            pBlock->setChecked(true);

        const QString brokenPath = dir.filePath(QStringLiteral("broken.vmp"));
        // With the empty row no file is written, so the load fails on a missing path.
        if (!broken.isEmpty())
            QVERIFY(TestSupport::writeAll(brokenPath, broken));
        // One warning, of any text, is expected from the failing load, and QTest fails the test if
        // none is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".")));
        QVERIFY(!f.model->loadDesignFile(brokenPath));
        QVERIFY(f.model->loadDesignFile(design));
        // The same sorted labels as before: the second import added no copy of any processor.
        QCOMPARE(processorLabels(), before);
        QCOMPARE(f.model->designFilePath(), design);
    }

    // An archive whose content breaks halfway is unpacked into the folder the
    // open project's design file lives in: that file must survive.
    void failedOpenKeepsTheUnpackedProject()
    {
        QTemporaryDir dir;
        ModelFixture f;
        QVERIFY(f.model->loadDesignFile(DesignFixture().write(dir.path())));
        populate(f);
        const QString first = dir.filePath(QStringLiteral("first.cpz"));
        QVERIFY(f.model->saveProject(first));
        // After this open the design path points at the unpacked copy, which the failed open below
        // must leave as it is.
        QVERIFY(f.model->openProject(first));
        const QString design = f.model->designFilePath();
        const QByteArray designBytes = TestSupport::readAll(design);
        QVERIFY(!designBytes.isEmpty());

        QByteArray broken = TestSupport::readAll(first);
        // The last 16 bytes of the saved archive are overwritten, so the archive breaks at its
        // end.
        for (int i = 1; i <= 16; ++i)
            broken[broken.size() - i] = char(0x5A);
        const QString damaged = dir.filePath(QStringLiteral("damaged.cpz"));
        QVERIFY(TestSupport::writeAll(damaged, broken));
        const QList<CControl *> scenes = f.model->scenes()->children();

        QVERIFY(!f.model->openProject(damaged));
        QCOMPARE(f.model->scenes()->children(), scenes);
        QCOMPARE(f.model->designFilePath(), design);
        QCOMPARE(TestSupport::readAll(design), designBytes);
        QCOMPARE(f.model->projectPath(), first);
    }

    // ---------------------------------------------------------------- paste

    void pasteControls_data()
    {
        QTest::addColumn<int>("controls");
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
    }

    void pasteControls()
    {
        QFETCH(int, controls);
        ModelFixture f;
        populate(f);
        auto *pPanel = qobject_cast<CComposite *>(f.model->currentPanel());
        QByteArray clipboard;
        {
            // The clipboard is the program's own XML in UTF-16 big-endian: a VMD root holding a
            // Controls element with the writeXml output of each copied control.
            XmlWriter writer;
            writer.setByteArray(&clipboard);
            writer.setEncoding(XmlEncodingUtf16BE);
            writer.writeDeclaration();
            writer.writeStartElement(QStringLiteral("VMD"));
            writer.writeStartElement(QStringLiteral("Controls"));
            for (int i = 0; i < controls; ++i)
                pPanel->childAt(i)->writeXml(&writer);
            writer.writeEndElement(QStringLiteral("Controls"));
            writer.writeEndElement(QStringLiteral("VMD"));
            writer.flush();
        }
        CComposite collection;
        collection.setNotOwner(true);
        // placeControl returns how many controls it made and puts them in the collection; each
        // carries the copied name, the model and at least one widget.
        QCOMPARE(f.model->placeControl(&collection, clipboard), controls);
        QCOMPARE(collection.childCount(), controls);
        for (int i = 0; i < controls; ++i) {
            CControl *pPasted = collection.childAt(i);
            QCOMPARE(pPasted->name(), pPanel->childAt(i)->name());
            QCOMPARE(pPasted->model(), f.model);
            QVERIFY(!pPasted->widgets().isEmpty());
        }
        // Selecting the pasted controls puts them on the current panel, after the two it had, and
        // marks the model modified.
        f.model->selectControls(&collection);
        QCOMPARE(pPanel->childCount(), 2 + controls);
        QVERIFY(f.model->isModified());
        collection.clear();

        // A damaged clipboard adds nothing.
        CComposite other;
        other.setNotOwner(true);
        // Half the clipboard is cut-off XML, so the count is 0 and nothing is added.
        QCOMPARE(f.model->placeControl(&other, clipboard.left(clipboard.size() / 2)), 0);
        QCOMPARE(other.childCount(), 0);
    }

    // ---------------------------------------------------------------- selection notices

    // A command over many controls holds the notices, and so may what it
    // calls: the panes hear once, when the outermost hold ends, and only of
    // a change that was told.
    void selectionNoticesWaitForTheLastHold()
    {
        QStringList log; // the controller logs its end, when the fixture goes
        ModelFixture f;
        // The recording controller logs each notice it gets as text; told is the line a
        // selection-changed notice makes, with its id in hex.
        f.model->addController(new RecordingController(QStringLiteral("panes"), ControllerId::Base + 0x100, &log));
        const QString told = QStringLiteral("notify panes 0x%1").arg(NotifyEventId::SelectionChanged, 0, 16);
        {
            const MModel::SelectionNoticeHold outer(f.model);
            {
                // Two notices under nested holds: none reaches the panes while a hold lasts, and
                // one does when the outer hold ends.
                const MModel::SelectionNoticeHold inner(f.model);
                f.model->notifyControllers(NotifyEventId::SelectionChanged);
                f.model->notifyControllers(NotifyEventId::SelectionChanged);
            }
            QCOMPARE(log.count(told), 0);
        }
        QCOMPARE(log.count(told), 1);
        {
            // A hold with no notice under it tells nothing when it ends.
            const MModel::SelectionNoticeHold quiet(f.model);
        }
        QCOMPARE(log.count(told), 1);
        // With no hold, a notice goes through at once.
        f.model->notifyControllers(NotifyEventId::SelectionChanged);
        QCOMPARE(log.count(told), 2);

        // A hold that outlives its model ends quietly.
        std::optional<MModel::SelectionNoticeHold> orphan;
        {
            MModel model;
            // The model is destroyed at the end of this block; the hold ends after it, in reset,
            // and must not touch it.
            orphan.emplace(&model);
        }
        orphan.reset();
    }

    // ---------------------------------------------------------------- shutdown

    // The widgets live under the canvas item of a controller, as under the
    // editor's QML view: the document must be cleared while they are there.
    void shutdownWithPopulatedDocument()
    {
        QPointer<QObject> pItem;
        QPointer<CControl> pControl;
        {
            ModelFixture f;
            auto *pOwner = new CanvasOwner;
            f.model->addController(pOwner);
            // The factory makes widget items under the owner's canvas item, which the check on
            // Title's first widget confirms.
            f.factory.setParentItem(pOwner->m_pItem);
            populate(f);
            pControl = f.model->scenes()->findByName(QStringLiteral("Title"));
            QVERIFY(pControl && !pControl->widgets().isEmpty());
            pItem = pControl->widgets().first()->widget();
            QVERIFY(pItem && pItem->parent() == pOwner->m_pItem);
            // Edit mode and the connection are switched on, so teardown runs with both in use.
            f.model->setEditMode(true);
            f.model->setConnectionEnabled(true);
        }
        // A QPointer turns null when its object is destroyed, so both being null shows that the
        // control and its widget item were freed when the fixture went.
        QVERIFY(!pControl);
        QVERIFY(!pItem);
    }
};

VVB_TEST_MAIN(TestMModel)
#include "tst_mmodel.moc"
