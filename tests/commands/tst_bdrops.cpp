/*
 * Drives the drop commands end to end through the fixture's bridge, as the project tree would, and
 * checks what each drop leaves on the scene, the panels, the selection, the stored settings and
 * the undo history. init gives every test a fresh CommandFixture with a node that offers the Level
 * and Gain sliders and the Mute button. cleanup destroys that fixture and wipes the stored layout
 * sizes, so no test sees another's panels, commands or settings. The helpers dropLevel and addSite
 * build the common cases. QPointer guards let each test tell a control that was only taken off its
 * panel from one that was destroyed, which is how ownership between the document and an undone
 * command is checked.
 */
#include "CommandFixture.h"

#include "commands/BDropControlCommand.h"
#include "commands/BDropLinkCommand.h"
#include "commands/BDropPanelCommand.h"
#include "commands/BDropSiteCommand.h"
#include "controllers/NotifyEventId.h"
#include "dialogs/DMessageBox.h"
#include "support/FakeDropSite.h"
#include "support/RecordingProtocol.h"
#include "support/TestMain.h"
#include "support/TextAnswer.h"
#include "widgets/WDropSite.h"

#include <QPointer>
#include <QSettings>
#include <QTest>

#include <memory>

namespace {

// Opens the settings store in which newControlTakesTheStoredSize writes sizes under keys such as
// Layout/Slider and which cleanup clears; both go through this one function, so they always name
// the same store.
QSettings layoutSettings()
{
    return QSettings(QStringLiteral("Harlo"), QStringLiteral("Velmora Viviza builder 3.0"));
}

// True only when every widget of the control exists and has its visible property set. A single
// null or hidden widget makes it false, and a control with no widgets counts as shown.
bool isShown(const CControl *pControl)
{
    for (const WWidget *pWidget : pControl->widgets()) {
        if (!pWidget || !pWidget->widgetProperty("visible").toBool())
            return false;
    }
    return true;
}

} // namespace

// The drops from the project tree, through the QML bridge with real handles:
// controls, graphics, panels (six per scene), links and drop sites, with undo
// and redo handing the same objects between the document and the command.
class TestBDrops : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void factoryMakesTheDrops_data();
    void factoryMakesTheDrops();
    void dropBuildsASnappedControl_data();
    void dropBuildsASnappedControl();
    void undoAndRedoMoveTheSameControl();
    void dropFromBuiltInTemplates();
    void dropAgainAfterUndoDestroysTheFirst();
    void dropAsksOnlyTheNewcomer_data();
    void dropAsksOnlyTheNewcomer();
    void newControlTakesTheStoredSize_data();
    void newControlTakesTheStoredSize();
    void graphicsDrop();
    void refusedDropsFileNothing_data();
    void refusedDropsFileNothing();
    void dropThatBuildsNoWidgetFilesNothing_data();
    void dropThatBuildsNoWidgetFilesNothing();
    void panelLimitIsSixPerScene();
    void panelDropShowsItAndUndoShowsTheNeighbour();
    void undoOfTheOnlyPanelLeavesNoCurrentPanel();
    void linkDropKeepsItsPanel();
    void siteTakesAFittingControlOnly();
    void siteReplaceOwnsTheOldControlUntilUndo();
    void siteUndoPutsTheOldControlOnItsOwnPanel();
    void realSiteReplaceAndUndo();
    void siteRemovedWhileAskingTakesNothing();
    void undoneDropLeavesTheSelectToolSafe();
    void undoneDropOutlivesTheProjectClosing();

private:
    // Drops the Level parameter of m_pNode at the given point and returns the control it appended
    // to the fixture's panel, or null when the panel gained no child.
    QPointer<CControl> dropLevel(int x = 13, int y = 27);
    // Puts a DropSite control with the given bounds on the fixture's panel, built by a factory
    // told to make fake sites for Slider controls, and returns its drop-site widget.
    FakeDropSite *addSite(const QRectF &rect);

    // Rebuilt in init and destroyed in cleanup for every test.
    std::unique_ptr<CommandFixture> m_pFixture;
    // Created by the fixture in init and used as the source of every parameter drop.
    FakeNode *m_pNode = nullptr;
    // Records the value requests of the blocks it is set on; as a member it stays alive across
    // cleanup, after the fixture that points at it is gone.
    RecordingProtocol m_protocol;
};

void TestBDrops::init()
{
    // A new fixture per test, so panels, commands and the selection never carry over from one test
    // to the next.
    m_pFixture = std::make_unique<CommandFixture>();
    // Level and Gain are sliders that fit the Slider sites of the site tests; Mute is a button,
    // the control those sites refuse.
    m_pNode = m_pFixture->node(QStringLiteral("Input 1"), {{"Level", "Slider"}, {"Gain", "Slider"}, {"Mute", "Button"}});
}

void TestBDrops::cleanup()
{
    m_pFixture.reset();
    // Clearing after each test keeps a size stored by one row of newControlTakesTheStoredSize from
    // changing the drops of later tests.
    layoutSettings().clear();
}

QPointer<CControl> TestBDrops::dropLevel(int x, int y)
{
    CommandFixture &f = *m_pFixture;
    // Counting children before and after tells a refused drop, which adds nothing, from one that
    // appended the new control at the end of the panel.
    const int before = f.panel->childCount();
    f.bridge.dropControl(QStringLiteral("Level"), f.handleOf(m_pNode), x, y);
    return f.panel->childCount() > before ? f.panel->children().last() : nullptr;
}

FakeDropSite *TestBDrops::addSite(const QRectF &rect)
{
    CommandFixture &f = *m_pFixture;
    // Called before the DropSite control is created, so its widget comes from the fake factory and
    // takes Slider controls only.
    f.factory.makeDropSites(QStringLiteral("Slider"));
    CControl *pSiteControl = f.control(QStringLiteral("Site"), rect, QStringLiteral("DropSite"));
    // Null when the widget is not a FakeDropSite; callers verify the result.
    return qobject_cast<FakeDropSite *>(pSiteControl->findWidget(QStringLiteral("dropsite")));
}

void TestBDrops::factoryMakesTheDrops_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    // Each row pairs a command id with the name the factory must give that drop.
    QTest::newRow("control") << BCommandId::DropControl << "Drop Control";
    QTest::newRow("panel") << BCommandId::DropPanel << "Drop Panel";
    QTest::newRow("site") << BCommandId::DropSite << "Drop Site";
    QTest::newRow("link") << BCommandId::DropLink << "Drop Link";
}

void TestBDrops::factoryMakesTheDrops()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    // The factory hands back a command that is never filed, so the unique_ptr deletes it at the
    // end of the row.
    std::unique_ptr<BCommand> pCommand(BCommandFactory::instance()->createCommand(id));
    QVERIFY(pCommand);
    QCOMPARE(pCommand->id(), id);
    QCOMPARE(pCommand->name(), name);
    // Every drop starts out Undoable, so the processor files it for undo unless prepare later
    // refuses it.
    QCOMPARE(pCommand->mode(), BCommandMode::Undoable);
}

void TestBDrops::dropBuildsASnappedControl_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<QPoint>("drop");
    QTest::addColumn<QPointF>("placed");
    // Snapping: at scale 1 the drop at (13, 27) goes down to (10, 25), as on a grid of 5. At scale
    // 2 the same point lands on (10, 20), as on a grid of 10. A point already on the grid stays
    // where it is.
    QTest::newRow("scale 1") << 1.0f << QPoint(13, 27) << QPointF(10, 25);
    QTest::newRow("scale 2") << 2.0f << QPoint(13, 27) << QPointF(10, 20);
    QTest::newRow("on the grid") << 1.0f << QPoint(40, 60) << QPointF(40, 60);
}

void TestBDrops::dropBuildsASnappedControl()
{
    QFETCH(float, scale);
    QFETCH(QPoint, drop);
    QFETCH(QPointF, placed);
    CommandFixture &f = *m_pFixture;
    f.model.setViewScale(scale);
    // A control selected beforehand shows that the drop replaces the selection rather than adding
    // to it.
    CControl *pOld = f.control(QStringLiteral("old"), QRectF(200, 200, 50, 50));
    pOld->setMode(CControl::ModeSelected);

    const QPointer<CControl> pControl = dropLevel(drop.x(), drop.y());

    QVERIFY(pControl);
    QCOMPARE(pControl->name(), QString("Level"));
    QCOMPARE(pControl->type(), QString("Slider"));
    QCOMPARE(pControl->node(), m_pNode);
    // With nothing stored the size stays 100 by 40 at every scale; only the position depends on
    // the scale.
    QCOMPARE(pControl->bounds(), QRectF(placed, QSizeF(100, 40)));
    QCOMPARE(pControl->model(), &f.model);
    // The drop checks the node it was made from; the refused cases must leave it unchecked.
    QVERIFY(m_pNode->isChecked());
    QCOMPARE(pOld->mode(), CControl::ModeNormal); // the drop clears the selection
    // ... and the new control alone is selected.
    QCOMPARE(f.tool->selection(), QList<CControl *>({pControl.data()}));
    QCOMPARE(pControl->mode(), CControl::ModeSelected);
    QVERIFY(f.model.isModified());
    QCOMPARE(f.commands()->undoCount(), 1);
    // The filed command keeps a pointer to the very control it built and is in the Done state.
    auto *pCommand = dynamic_cast<BDropControlCommand *>(f.commands()->undoCommandAt(0));
    QVERIFY(pCommand);
    QCOMPARE(pCommand->control(), pControl.data());
    QCOMPARE(pCommand->state(), BCommandState::Done);
}

void TestBDrops::undoAndRedoMoveTheSameControl()
{
    CommandFixture &f = *m_pFixture;
    const QPointer<CControl> pControl = dropLevel();
    QVERIFY(pControl);
    const QRectF rect = pControl->bounds();

    // Undo takes the control off the panel and hides it but keeps it alive, so redo can bring back
    // the same object.
    f.commands()->undo();
    QVERIFY(pControl);
    QVERIFY(!f.panel->contains(pControl));
    QVERIFY(!isShown(pControl));
    f.commands()->redo();
    QVERIFY(f.panel->contains(pControl));
    // Redo appends it at the end of the panel again, with the bounds it had before.
    QCOMPARE(f.panel->children().last(), pControl.data());
    QVERIFY(isShown(pControl));
    QCOMPARE(pControl->bounds(), rect);

    // Deleted while done: the control stays with the panel.
    f.commands()->clear();
    // flushDeletes runs the deferred deletions, so a control the commands had destroyed would
    // already be gone at the next check.
    f.flushDeletes();
    QVERIFY(pControl);
    QVERIFY(f.panel->contains(pControl));

    // Deleted while undone: the command owned it and destroys it.
    const QPointer<CControl> pSecond = dropLevel(50, 50);
    f.commands()->undo();
    f.commands()->clear();
    f.flushDeletes();
    // Only the control of the undone drop is destroyed; the first control, still on the panel,
    // survives.
    QVERIFY(!pSecond);
    QVERIFY(pControl);
}

// A panel that reads the built-in templates: a fader of several widgets for
// an input block's level, and a label from the graphics templates.
void TestBDrops::dropFromBuiltInTemplates()
{
    CommandFixture &f = *m_pFixture;
    // A fresh panel, made current so that the drops land on it rather than on the fixture's panel;
    // its context object is the model.
    auto *pPanel = new CComposite;
    f.scene->addChild(pPanel);
    pPanel->setKind(QStringLiteral("Panel"));
    pPanel->setContextObject(&f.model);
    f.model.setCurrentPanel(pPanel);
    QCOMPARE(f.model.currentPanel(), static_cast<CControl *>(pPanel));
    // Points the node at the template resource, so the fader is built from that template.
    m_pNode->setTemplatePath(QStringLiteral(":/data/KRX/In_0.xml"));

    f.bridge.dropControl(QStringLiteral("Level"), f.handleOf(m_pNode), 13, 27);
    QCOMPARE(pPanel->childCount(), 1);
    const QPointer<CControl> pFader = pPanel->childAt(0);
    QCOMPARE(pFader->node(), m_pNode);
    // More than one widget shows that the template, not a single widget, shaped the fader.
    QVERIFY(pFader->widgets().size() > 1);
    QCOMPARE(pFader->bounds().topLeft(), QPointF(10, 25));
    const QRectF rect = pFader->bounds();

    // A graphics drop carries no node handle; the label is taken from the graphics templates and
    // gets no node.
    f.bridge.dropControl(QStringLiteral("Label"), QStringLiteral("0"), 101, 202);
    QCOMPARE(pPanel->childCount(), 2);
    const QPointer<CControl> pLabel = pPanel->childAt(1);
    // (101, 202) snaps down to (100, 200).
    QCOMPARE(pLabel->bounds().topLeft(), QPointF(100, 200));
    QCOMPARE(f.commands()->undoCount(), 2);

    // Undo runs newest first, so two undos remove the label and then the fader, and the single
    // redo brings back only the fader.
    f.commands()->undo();
    f.commands()->undo();
    QCOMPARE(pPanel->childCount(), 0);
    QVERIFY(pFader && pLabel);
    QVERIFY(!isShown(pFader));
    QVERIFY(!isShown(pLabel));
    f.commands()->redo();
    QCOMPARE(pPanel->children(), QList<CControl *>({pFader.data()}));
    QVERIFY(isShown(pFader));
    QCOMPARE(pFader->bounds(), rect);
}

void TestBDrops::dropAgainAfterUndoDestroysTheFirst()
{
    CommandFixture &f = *m_pFixture;
    const QPointer<CControl> pFirst = dropLevel();
    f.click(pFirst);
    // After the undo the first drop waits in the redo history, owning its control.
    f.commands()->undo();
    QCOMPARE(f.commands()->redoCount(), 1);

    // Filing a new drop clears the redo history, and the undone command destroys the control it
    // still owns.
    const QPointer<CControl> pSecond = dropLevel(60, 80);
    // That deletion is deferred, so the check needs the flush.
    f.flushDeletes();

    QVERIFY(!pFirst); // the undone drop went with the redo history
    QVERIFY(pSecond);
    QCOMPARE(f.panel->children(), QList<CControl *>({pSecond.data()}));
    QCOMPARE(f.commands()->undoCount(), 1);
    QCOMPARE(f.commands()->redoCount(), 0);
    f.commands()->undo();
    f.commands()->redo();
    QVERIFY(f.panel->contains(pSecond));
}

// Each drop sets up and asks the state of the control it adds, never of those
// already on the panel: with a request per control per drop, a full panel
// would make every drop cost the whole panel. Undo and redo ask nothing.
void TestBDrops::dropAsksOnlyTheNewcomer_data()
{
    // drops is how many faders are added in turn; undoRedo adds an undo and a redo of the last one
    // at the end.
    QTest::addColumn<int>("drops");
    QTest::addColumn<bool>("undoRedo");
    QTest::newRow("one drop") << 1 << false;
    // A transform is due every fourth time it is asked: more drops than that.
    QTest::newRow("six drops") << 6 << false;
    QTest::newRow("six drops, the last undone and redone") << 6 << true;
}

void TestBDrops::dropAsksOnlyTheNewcomer()
{
    QFETCH(int, drops);
    QFETCH(bool, undoRedo);
    CommandFixture &f = *m_pFixture;
    auto *pPanel = new CComposite;
    f.scene->addChild(pPanel);
    pPanel->setKind(QStringLiteral("Panel"));
    pPanel->setContextObject(&f.model);
    f.model.setCurrentPanel(pPanel);
    // Outlives the fixture, whose blocks point at it.
    RecordingProtocol &protocol = m_protocol;

    QList<TTransform *> asked;
    for (int i = 0; i < drops; ++i) {
        // Blocks of their own: no two faders share a transform.
        FakeNode *pNode = f.node(QStringLiteral("Input %1").arg(i + 2), {{"Level", "Slider"}});
        pNode->setTemplatePath(QStringLiteral(":/data/KRX/In_0.xml"));
        // Every new block reports to the same recorder.
        pNode->setProtocol(&protocol);
        // Cleared before each drop, so the check sees only what this drop asked for.
        protocol.clear();
        f.bridge.dropControl(QStringLiteral("Level"), f.handleOf(pNode), 10 + 50 * i, 20);
        QCOMPARE(pPanel->childCount(), i + 1);
        TTransform *pNewcomer = pPanel->children().last()->transform();
        QVERIFY(pNewcomer);
        // Exactly one request, for the transform of the new fader; none for the faders dropped
        // before it.
        QCOMPARE(protocol.requestedValues(), QList<TTransform *>({pNewcomer}));
        asked.append(pNewcomer);
    }
    if (undoRedo) {
        // Cleared again, so the undo and the redo must leave the recorder empty.
        protocol.clear();
        f.commands()->undo();
        f.commands()->redo();
        QCOMPARE(pPanel->childCount(), drops);
        QCOMPARE(protocol.requestedValues(), QList<TTransform *>());
    }
    // The first fader still holds the transform it was given at its own drop.
    QCOMPARE(pPanel->children().first()->transform(), asked.first());
}

void TestBDrops::newControlTakesTheStoredSize_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QSizeF>("size");
    // A stored size written as "WxH" under Layout/Slider replaces the default of 100 by 40 and is
    // scaled by the view scale: 60x25 at scale 2 gives 120 by 50, and 5x5 is raised to the minimum
    // of 15 by 15.
    QTest::newRow("nothing stored") << 1.0f << QString() << QSizeF(100, 40);
    QTest::newRow("stored") << 1.0f << "60x25" << QSizeF(60, 25);
    QTest::newRow("stored, scale 2") << 2.0f << "60x25" << QSizeF(120, 50);
    QTest::newRow("below the minimum") << 1.0f << "5x5" << QSizeF(15, 15);
}

void TestBDrops::newControlTakesTheStoredSize()
{
    QFETCH(float, scale);
    QFETCH(QString, stored);
    QFETCH(QSizeF, size);
    m_pFixture->model.setViewScale(scale);
    // An empty row stores nothing, so the default size applies.
    if (!stored.isEmpty())
        layoutSettings().setValue(QStringLiteral("Layout/Slider"), stored);
    // (40, 60) is already on the grid, so only the size varies between rows.
    const QPointer<CControl> pControl = dropLevel(40, 60);
    QVERIFY(pControl);
    QCOMPARE(pControl->bounds(), QRectF(QPointF(40, 60), size));
}

void TestBDrops::graphicsDrop()
{
    CommandFixture &f = *m_pFixture;
    // (22, 33) snaps down to (20, 30).
    f.bridge.dropControl(QStringLiteral("Label"), QStringLiteral("0"), 22, 33);
    QCOMPARE(f.panel->childCount(), 1);
    CControl *pLabel = f.panel->childAt(0);
    QCOMPARE(pLabel->type(), QString("Label"));
    QCOMPARE(pLabel->node(), nullptr);
    QCOMPARE(pLabel->bounds().topLeft(), QPointF(20, 30));
    QCOMPARE(f.commands()->undoCount(), 1);
    f.commands()->undo();
    QCOMPARE(f.panel->childCount(), 0);
}

void TestBDrops::refusedDropsFileNothing_data()
{
    QTest::addColumn<QString>("drop");
    // Each row names one thing the drop lacks. The first four rows go through the bridge; the rest
    // build the command by hand.
    QTest::newRow("parameter the node lacks") << "unknown parameter";
    QTest::newRow("graphics without template") << "unknown graphics";
    QTest::newRow("control without bridge") << "control, no bridge";
    QTest::newRow("panel without bridge") << "panel, no bridge";
    QTest::newRow("site without bridge") << "site, no bridge";
    QTest::newRow("link without bridge") << "link, no bridge";
    QTest::newRow("panel without node") << "panel, no node";
    QTest::newRow("site without site") << "site, no site";
    QTest::newRow("link without model") << "link, no model";
}

void TestBDrops::refusedDropsFileNothing()
{
    QFETCH(QString, drop);
    CommandFixture &f = *m_pFixture;
    dropLevel();
    f.commands()->undo(); // a redo entry that a filed drop would clear
    // Counts taken after the undo, the baseline that every row must keep.
    const int panels = f.scene->childCount();
    const int children = f.panel->childCount();

    // Used only by the rows made by hand.
    const QMap<QString, int> ids{{"control", BCommandId::DropControl},
                                 {"panel", BCommandId::DropPanel},
                                 {"site", BCommandId::DropSite},
                                 {"link", BCommandId::DropLink}};
    if (drop == QLatin1String("unknown parameter")) {
        // Treble is not one of the node's parameters.
        f.bridge.dropControl(QStringLiteral("Treble"), f.handleOf(m_pNode), 10, 10);
    } else if (drop == QLatin1String("unknown graphics")) {
        // There is no graphics template by that name.
        f.bridge.dropControl(QStringLiteral("Sunset"), QStringLiteral("0"), 10, 10);
    } else if (drop == QLatin1String("panel, no node")) {
        // The data is not the handle of any node, so no panel can be built.
        f.bridge.dropPanel(QStringLiteral("Block"), QStringLiteral("0"));
    } else if (drop == QLatin1String("site, no site")) {
        // A null site widget.
        f.bridge.dropSite(QStringLiteral("Level"), f.handleOf(m_pNode), nullptr);
    } else {
        // Commands made and run by hand, as the bridge would, but missing a part.
        BCommand *pCommand = BCommandFactory::instance()->createCommand(ids.value(drop.section(',', 0, 0)));
        QVERIFY(pCommand);
        // Each row made by hand leaves out exactly one of the model and the bridge.
        if (!drop.endsWith(QLatin1String("no model")))
            pCommand->setModel(&f.model);
        if (!drop.endsWith(QLatin1String("no bridge")))
            pCommand->setSource(&f.bridge);
        // prepare finds the missing part and sets the mode to Discard, which the next line checks.
        pCommand->prepare();
        QCOMPARE(pCommand->mode(), BCommandMode::Discard);
        // Executing a Discard command must neither add an undo entry nor clear the redo entry left
        // by the first drop.
        f.commands()->execute(pCommand);
    }

    QCOMPARE(f.commands()->undoCount(), 0);
    QCOMPARE(f.commands()->redoCount(), 1);
    QCOMPARE(f.scene->childCount(), panels);
    QCOMPARE(f.panel->childCount(), children);
}

void TestBDrops::dropThatBuildsNoWidgetFilesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("refused");
    // Each row refuses every widget type its drop would build, so the drop produces a control with
    // no widgets.
    QTest::newRow("graphics item") << "Label" << QStringList{"label"};
    QTest::newRow("parameter") << "Level" << QStringList{"label", "slider", "textedit", "frame"};
}

// A kind the editor cannot draw yet must not leave an invisible control that
// is saved, polled online and filed for undo.
void TestBDrops::dropThatBuildsNoWidgetFilesNothing()
{
    QFETCH(QString, text);
    QFETCH(QStringList, refused);
    CommandFixture &f = *m_pFixture;
    auto *pPanel = new CComposite;
    f.scene->addChild(pPanel);
    pPanel->setKind(QStringLiteral("Panel"));
    pPanel->setContextObject(&f.model);
    f.model.setCurrentPanel(pPanel);
    m_pNode->setTemplatePath(QStringLiteral(":/data/KRX/In_0.xml"));
    // The factory is told not to build widgets of these types.
    for (const QString &type : refused)
        f.factory.refuse(type);

    // A parameter drop needs the node's handle; the graphics drop passes "0" in its place.
    const QString data = text == QLatin1String("Level") ? f.handleOf(m_pNode) : QStringLiteral("0");
    f.bridge.dropControl(text, data, 40, 60);

    QCOMPARE(pPanel->childCount(), 0);
    QCOMPARE(f.commands()->undoCount(), 0);
    // The node stays unchecked and nothing is selected: the refused drop leaves no trace.
    QVERIFY(!m_pNode->isChecked());
    QVERIFY(f.tool->selection().isEmpty());
}

void TestBDrops::panelLimitIsSixPerScene()
{
    CommandFixture &f = *m_pFixture;
    // The scene starts with the fixture's one panel, so five drops bring it to six.
    for (int i = 2; i <= 6; ++i) {
        FakeNode *pBlock = f.block(QStringLiteral("Block %1").arg(i));
        f.bridge.dropPanel(QStringLiteral("Block"), f.handleOf(pBlock));
        QCOMPARE(f.scene->childCount(), i);
    }
    QCOMPARE(f.commands()->undoCount(), 5);
    // No message box so far.
    QVERIFY(f.log.filter("box").isEmpty());

    FakeNode *pSeventh = f.block(QStringLiteral("Block 7"));
    // The seventh drop is refused with a box that names the limit, files no command and leaves its
    // block unchecked.
    f.bridge.dropPanel(QStringLiteral("Block"), f.handleOf(pSeventh));
    QCOMPARE(f.scene->childCount(), 6);
    QCOMPARE(f.commands()->undoCount(), 5);
    QCOMPARE(f.log.filter("box"), QStringList({"box The maximum number of panels in a scene is: 6"}));
    QVERIFY(!pSeventh->isChecked());

    // Room again after an undo.
    f.commands()->undo();
    // The undo removed one panel, so the same block fits again and takes the freed place: six
    // panels and five undo entries once more.
    f.bridge.dropPanel(QStringLiteral("Block"), f.handleOf(pSeventh));
    QCOMPARE(f.scene->childCount(), 6);
    QCOMPARE(f.commands()->undoCount(), 5);
}

void TestBDrops::panelDropShowsItAndUndoShowsTheNeighbour()
{
    CommandFixture &f = *m_pFixture;
    FakeNode *pBlock = f.block(QStringLiteral("Mixer"));
    // Cleared so that only the notifications of the drop itself are compared.
    f.log.clear();
    f.bridge.dropPanel(QStringLiteral("Mixer"), f.handleOf(pBlock));

    QCOMPARE(f.scene->childCount(), 2);
    const QPointer<CControl> pPanel = f.scene->childAt(1);
    QCOMPARE(pPanel->name(), QString("Mixer"));
    QCOMPARE(f.model.currentPanel(), pPanel.data());
    QVERIFY(pBlock->isChecked());
    // The drop sends a single properties notification, and the undo below sends the same one.
    QCOMPARE(f.log.filter("notify"), QStringList({"notify properties 0x2801"}));
    QCOMPARE(f.commands()->undoCount(), 1);

    f.log.clear();
    f.commands()->undo();
    QVERIFY(pPanel);
    QVERIFY(!f.scene->contains(pPanel));
    // Undo makes the panel before the removed one current again.
    QCOMPARE(f.model.currentPanel(), static_cast<CControl *>(f.panel));
    QCOMPARE(f.log.filter("notify"), QStringList({"notify properties 0x2801"}));

    f.commands()->redo();
    QCOMPARE(f.scene->children().last(), pPanel.data());
    QCOMPARE(f.model.currentPanel(), pPanel.data());

    // The first panel of the scene is undone onto the last one.
    f.scene->moveChild(pPanel, -1);
    // Added after the move, it becomes the last panel. With the removed panel first there is no
    // panel before it, so undo makes pThird current.
    FakePanel *pThird = f.addPanel(QStringLiteral("Third"));
    f.commands()->undo();
    QCOMPARE(f.scene->children(), QList<CControl *>({f.panel, pThird}));
    QCOMPARE(f.model.currentPanel(), static_cast<CControl *>(pThird));

    // Undone and deleted: the command destroys the panel.
    f.commands()->clear();
    // Deletion is deferred until the flush.
    f.flushDeletes();
    QVERIFY(!pPanel);
}

void TestBDrops::undoOfTheOnlyPanelLeavesNoCurrentPanel()
{
    CommandFixture &f = *m_pFixture;
    // Removes and deletes the fixture's only panel; the field is set to null so nothing later uses
    // the deleted object.
    f.scene->removeChild(f.panel, true);
    f.panel = nullptr;
    f.flushDeletes();
    // With no panel left the model has no current panel.
    QCOMPARE(f.model.currentPanel(), nullptr);

    FakeNode *pBlock = f.block(QStringLiteral("Mixer"));
    f.bridge.dropPanel(QStringLiteral("Mixer"), f.handleOf(pBlock));
    QCOMPARE(f.scene->childCount(), 1);
    // The dropped panel becomes the current one.
    QVERIFY(f.model.currentPanel());

    f.commands()->undo();
    QCOMPARE(f.scene->childCount(), 0);
    QCOMPARE(f.model.currentPanel(), nullptr);
    // Nothing to build on now.
    f.bridge.dropControl(QStringLiteral("Level"), f.handleOf(m_pNode), 10, 10);
    // The control drop is refused for want of a panel, so nothing is filed and the redo entry
    // survives for the next line.
    QCOMPARE(f.commands()->undoCount(), 0);
    f.commands()->redo();
    QCOMPARE(f.scene->childCount(), 1);
}

void TestBDrops::linkDropKeepsItsPanel()
{
    CommandFixture &f = *m_pFixture;
    // The target of the link; the link itself is built on the current panel, the fixture's.
    FakePanel *pTarget = f.addPanel(QStringLiteral("Lobby"));
    f.bridge.dropLink(QStringLiteral("Lobby"), f.handleOf(pTarget), 33, 47);

    QCOMPARE(f.panel->childCount(), 1);
    const QPointer<CControl> pLink = f.panel->childAt(0);
    QCOMPARE(pLink->type(), QString("PanelLink"));
    QCOMPARE(f.panel->linkTarget(pLink), static_cast<CControl *>(pTarget));
    // (33, 47) snaps down to (30, 45), and a link takes a size of 120 by 30.
    QCOMPARE(pLink->bounds(), QRectF(30, 45, 120, 30));
    auto *pCommand = dynamic_cast<BDropLinkCommand *>(f.commands()->undoCommandAt(0));
    QVERIFY(pCommand);
    // The command remembers the panel it built on.
    QCOMPARE(pCommand->parentPanel(), static_cast<CComposite *>(f.panel));

    f.commands()->undo();
    QVERIFY(!f.panel->contains(pLink));
    QVERIFY(!isShown(pLink));
    // Redo does not depend on what the removed link remembers.
    pLink->setParentComposite(nullptr);
    // Redo uses the panel the command remembers and sets the link's parent again.
    f.commands()->redo();
    QVERIFY(f.panel->contains(pLink));
    QVERIFY(isShown(pLink));
    QCOMPARE(pLink->parentComposite(), static_cast<CComposite *>(f.panel));
}

void TestBDrops::siteTakesAFittingControlOnly()
{
    CommandFixture &f = *m_pFixture;
    // A site of 80 by 200 at (40, 60); the fake site takes Slider controls only.
    FakeDropSite *pSite = addSite(QRectF(40, 60, 80, 200));
    QVERIFY(pSite);

    // Mute is a Button, so the site counts a refusal and nothing is built or filed.
    f.bridge.dropSite(QStringLiteral("Mute"), f.handleOf(m_pNode), pSite);
    QCOMPARE(pSite->refusals(), 1);
    QCOMPARE(pSite->childControl(), nullptr);
    // The only child is the site's own control.
    QCOMPARE(f.panel->childCount(), 1);
    QCOMPARE(f.commands()->undoCount(), 0);

    f.bridge.dropSite(QStringLiteral("Level"), f.handleOf(m_pNode), pSite);
    QCOMPARE(f.panel->childCount(), 2);
    CControl *pLevel = f.panel->childAt(1);
    QCOMPARE(pSite->childControl(), pLevel);
    QCOMPARE(pLevel->bounds(), QRectF(40, 60, 80, 200)); // it fills the site
    QCOMPARE(f.commands()->undoCount(), 1);

    // An occupied site asks; No keeps what it holds and files nothing.
    pSite->setOverwriteAnswer(false);
    f.bridge.dropSite(QStringLiteral("Gain"), f.handleOf(m_pNode), pSite);
    QCOMPARE(pSite->questions(), 1);
    QCOMPARE(pSite->childControl(), pLevel);
    QCOMPARE(f.panel->childCount(), 2);
    QCOMPARE(f.commands()->undoCount(), 1);

    // Undoing the Level drop empties the site and takes the control off the panel.
    f.commands()->undo();
    QCOMPARE(pSite->childControl(), nullptr);
    QCOMPARE(f.panel->childCount(), 1);
}

void TestBDrops::siteReplaceOwnsTheOldControlUntilUndo()
{
    CommandFixture &f = *m_pFixture;
    FakeDropSite *pSite = addSite(QRectF(40, 60, 80, 200));
    // A later control makes the site's control land at index 2, after the site and this one; undo
    // must put it back there.
    f.control(QStringLiteral("after"), QRectF(200, 10, 20, 20));
    f.bridge.dropSite(QStringLiteral("Level"), f.handleOf(m_pNode), pSite);
    const QPointer<CControl> pLevel = pSite->childControl();
    QCOMPARE(f.panel->indexOf(pLevel), 2);
    // Selected, so the replacement has to take it out of the selection.
    f.click(pLevel);

    // The occupied site asks once and, with the fake site's answer here, replaces Level with Gain.
    f.bridge.dropSite(QStringLiteral("Gain"), f.handleOf(m_pNode), pSite);
    const QPointer<CControl> pGain = pSite->childControl();
    QVERIFY(pGain && pGain != pLevel);
    QCOMPARE(pSite->questions(), 1);
    // The replaced control is hidden, off the panel and out of the selection.
    QVERIFY(pLevel);
    QVERIFY(!f.panel->contains(pLevel));
    QVERIFY(!isShown(pLevel));
    QVERIFY(!f.tool->isSelected(pLevel));
    QCOMPARE(f.commands()->undoCount(), 2);

    f.commands()->undo();
    QCOMPARE(pSite->childControl(), pLevel.data());
    QCOMPARE(f.panel->indexOf(pLevel), 2); // back where it stood
    QVERIFY(isShown(pLevel));
    QVERIFY(!f.panel->contains(pGain));
    QVERIFY(!isShown(pGain));

    f.commands()->redo();
    QCOMPARE(pSite->childControl(), pGain.data());
    QVERIFY(!f.panel->contains(pLevel));

    // Deleted while done: the replaced control goes, and nothing lists it.
    f.commands()->clear();
    f.flushDeletes();
    QVERIFY(!pLevel);
    QVERIFY(pGain);
    // Site, after and Gain remain; the destroyed Level leaves no dangling entry.
    QCOMPARE(f.panel->childCount(), 3);
    for (CControl *pChild : f.panel->children())
        QVERIFY(pChild);
}

void TestBDrops::siteUndoPutsTheOldControlOnItsOwnPanel()
{
    CommandFixture &f = *m_pFixture;
    FakeDropSite *pSite = addSite(QRectF(40, 60, 80, 200));
    f.bridge.dropSite(QStringLiteral("Level"), f.handleOf(m_pNode), pSite);
    const QPointer<CControl> pLevel = pSite->childControl();

    // The drop lands while another panel is the current one.
    FakePanel *pOther = f.addPanel(QStringLiteral("Other"));
    f.model.setCurrentPanel(pOther);
    f.bridge.dropSite(QStringLiteral("Gain"), f.handleOf(m_pNode), pSite);
    // The replaced control leaves the site's panel even though another panel is current.
    QVERIFY(!f.panel->contains(pLevel));

    // Undo puts Level back on the panel its site belongs to, not on the current panel.
    f.commands()->undo();
    QVERIFY(f.panel->contains(pLevel));
    QVERIFY(!pOther->contains(pLevel));
    QCOMPARE(pSite->childControl(), pLevel.data());
}

// The drop-site widget itself: it asks, and releasing a control takes it off its panel.
void TestBDrops::realSiteReplaceAndUndo()
{
    CommandFixture &f = *m_pFixture;
    QStringList boxes;
    // Answers every message box with Yes and records its text, so the real site's questions can be
    // counted.
    TextAnswer::answerBoxes([&boxes](const QString &, const QString &text) {
        boxes.append(text);
        return QMessageBox::Yes;
    });
    // From here the factory builds the real WDropSite widget; the type property makes it a site
    // for Slider controls.
    f.factory.makeRealDropSites();
    CControl *pSiteControl = f.control(QStringLiteral("Site"), QRectF(40, 60, 80, 200), QStringLiteral("DropSite"),
                                       {{QStringLiteral("type"), QStringLiteral("Slider")}});
    auto *pSite = qobject_cast<WDropSite *>(pSiteControl->findWidget(QStringLiteral("dropsite")));
    QVERIFY(pSite);
    QCOMPARE(pSite->controlType(), QString("Slider"));

    f.bridge.dropSite(QStringLiteral("Mute"), f.handleOf(m_pNode), pSite);
    // The real site refuses a misfit with a box and files nothing.
    QCOMPARE(boxes, QStringList({"Cannot drop a Button on a Slider site."}));
    QCOMPARE(f.commands()->undoCount(), 0);

    f.bridge.dropSite(QStringLiteral("Level"), f.handleOf(m_pNode), pSite);
    const QPointer<CControl> pLevel = pSite->childControl();
    QVERIFY(pLevel);
    QCOMPARE(pLevel->dropSite(), pSiteControl);
    f.bridge.dropSite(QStringLiteral("Gain"), f.handleOf(m_pNode), pSite);
    QCOMPARE(boxes.size(), 2); // asked before overwriting
    const QPointer<CControl> pGain = pSite->childControl();
    QVERIFY(pGain && pGain != pLevel);
    QVERIFY(!f.panel->contains(pLevel));
    QVERIFY(!isShown(pLevel));

    f.commands()->undo();
    QCOMPARE(pSite->childControl(), pLevel.data());
    QVERIFY(f.panel->contains(pLevel));
    // Index 1, right after the site control, the only other child.
    QCOMPARE(f.panel->indexOf(pLevel), 1);
    QVERIFY(!f.panel->contains(pGain));
    f.commands()->redo();
    QCOMPARE(pSite->childControl(), pGain.data());
    QVERIFY(!f.panel->contains(pLevel));

    f.commands()->clear();
    f.flushDeletes();
    // Clearing the history destroys the replaced control, leaving the site and Gain.
    QVERIFY(!pLevel);
    QCOMPARE(f.panel->children(), QList<CControl *>({pSiteControl, pGain.data()}));
    // Removes the responder so that it answers no boxes in later tests.
    DMessageBox::setBoxResponder({});
}

// The site's panel goes (a design reload, say) while the site asks whether to
// overwrite: the drop builds nothing and files nothing.
void TestBDrops::siteRemovedWhileAskingTakesNothing()
{
    CommandFixture &f = *m_pFixture;
    f.factory.makeRealDropSites();
    // Guarded so that the test can see the site's control destroyed.
    QPointer<CControl> pSiteControl = f.control(QStringLiteral("Site"), QRectF(40, 60, 80, 200),
                                                QStringLiteral("DropSite"),
                                                {{QStringLiteral("type"), QStringLiteral("Slider")}});
    const QPointer<WDropSite> pSite = qobject_cast<WDropSite *>(pSiteControl->findWidget(QStringLiteral("dropsite")));
    QVERIFY(pSite);
    f.bridge.dropSite(QStringLiteral("Level"), f.handleOf(m_pNode), pSite);
    const QPointer<CControl> pLevel = pSite->childControl();
    QVERIFY(pLevel);
    QCOMPARE(f.commands()->undoCount(), 1);
    int asked = 0;
    // The responder deletes the site's control while the site is still asking, and flushes so the
    // site widget is already gone when the answer returns.
    TextAnswer::answerBoxes([&](const QString &, const QString &) {
        ++asked;
        f.panel->removeChild(pSiteControl, true);
        f.flushDeletes();
        return QMessageBox::Yes;
    });

    f.bridge.dropSite(QStringLiteral("Gain"), f.handleOf(m_pNode), pSite);
    DMessageBox::setBoxResponder({});

    QCOMPARE(asked, 1);
    // Both null pointers show that the site and its control were destroyed. Level stays on the
    // panel, and neither history changes.
    QVERIFY(!pSite);
    QVERIFY(!pSiteControl);
    QCOMPARE(f.panel->children(), QList<CControl *>({pLevel.data()}));
    QCOMPARE(f.commands()->undoCount(), 1);
    QCOMPARE(f.commands()->redoCount(), 0);
}

void TestBDrops::undoneDropLeavesTheSelectToolSafe()
{
    CommandFixture &f = *m_pFixture;
    const QPointer<CControl> pControl = dropLevel();
    CControl *pOther = f.control(QStringLiteral("other"), QRectF(200, 200, 40, 40));
    f.click(pOther);
    // The dropped control is added to the selection with Shift.
    f.click(pControl, int(Qt::ShiftModifier));
    QCOMPARE(f.tool->selection(), QList<CControl *>({pOther, pControl.data()}));

    // Undo takes only the undone control out of the selection and resets its mode.
    f.commands()->undo();
    QCOMPARE(f.tool->selection(), QList<CControl *>({pOther}));
    QCOMPARE(pControl->mode(), CControl::ModeNormal);

    // A gesture now moves only what is on the panel.
    f.key(Qt::Key_Right, 0, 1);
    f.key(Qt::Key_Right, 0, 3);
    // The arrow keys moved pOther alone, 5 to the right.
    QCOMPARE(pOther->bounds(), QRectF(205, 200, 40, 40));
    f.commands()->clear();
    f.flushDeletes();
    QVERIFY(!pControl);
    // Running the tool after the control is destroyed must not reach it, and nothing is selected
    // afterwards.
    f.tool->run(0);
    f.tool->run(1);
    QVERIFY(f.tool->selection().isEmpty());
}

// The next project replaces this one as File > Open does: the commands go
// (an undone drop's control is deleted later), then the panels, then the
// design's nodes that no control holds, each telling its controls it goes.
void TestBDrops::undoneDropOutlivesTheProjectClosing()
{
    CommandFixture &f = *m_pFixture;
    // One drop stays on the panel; the second is undone and so held by its command.
    const QPointer<CControl> pKept = dropLevel();
    const QPointer<CControl> pUndone = dropLevel(50, 50);
    QVERIFY(pKept && pUndone);
    f.commands()->undo();
    QVERIFY(!f.panel->contains(pUndone));

    const QPointer<CComposite> pPanel = f.panel;
    // resetModel destroys the panel at once. The undone control, on no panel, is detached from its
    // parent and only queued for deletion.
    f.model.resetModel();
    QVERIFY(!pPanel);
    QVERIFY(pUndone); // its deletion is queued
    QVERIFY(!pUndone->parentComposite());
    // Done before the flush, so the nodes go while the undone control still exists.
    f.model.rootNode()->uncheck();
    f.model.closeDesignFile();
    // After the flush both controls are gone.
    f.flushDeletes();
    QVERIFY(!pUndone);
    QVERIFY(!pKept);
}

VVB_TEST_MAIN(TestBDrops)
#include "tst_bdrops.moc"
