/*
 * Tests the command base class, the command factory and the select tool against real controls and
 * a model. Before each test slot, init makes three fresh controls named a, b and c; cleanup
 * deletes the ones still listed, then deletes the processor singleton so the next slot gets a new
 * one. makeTool builds the select tool through the factory, as the model does, so the tool tests
 * use the same construction path. names flattens a selection into a comma-joined string so that a
 * whole selection is checked in one QCOMPARE. RecordingCommand and RecordingController write their
 * traces into m_log, which init clears so each test reads only its own trace.
 */
#include "commands/BCommandFactory.h"
#include "commands/BCommandId.h"
#include "commands/BCommandProcessor.h"
#include "commands/BToolSelectCommand.h"
#include "controllers/ControllerId.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/RecordingCommand.h"
#include "support/RecordingController.h"
#include "support/TestMain.h"

#include <QTest>

#include <memory>

// The command base, the factory by id and the select tool's selection.
class TestBCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void factoryMakesCommandsById_data();
    void factoryMakesCommandsById();
    void baseCommandWithoutModelOnlyChangesState();
    void onlyAFiledCommandMarksTheProjectModified_data();
    void onlyAFiledCommandMarksTheProjectModified();
    void submitHandsTheCommandToTheProcessor();
    void selectReplacesOrAddsUnderShift_data();
    void selectReplacesOrAddsUnderShift();
    void runBroadcastsAndClears();
    void switchingOffClearsTheSelection();
    void resetForgetsWithoutTouchingControls();
    void destroyedControlsDropOutOfTheSelection();

private:
    // Returns null if the factory's command for the select-tool id is not a BToolSelectCommand;
    // callers check the result with QVERIFY.
    std::unique_ptr<BToolSelectCommand> makeTool(MModel *pModel);
    static QString names(const QList<CControl *> &controls);

    QStringList m_log;
    QList<CControl *> m_controls; // a, b, c
};

// Fresh controls for every slot: some tests delete controls, so the controls cannot be shared
// across slots.
void TestBCommand::init()
{
    m_log.clear();
    for (const char *name : {"a", "b", "c"}) {
        auto *pControl = new CControl;
        pControl->setName(QString::fromLatin1(name));
        m_controls.append(pControl);
    }
}

void TestBCommand::cleanup()
{
    qDeleteAll(m_controls);
    m_controls.clear();
    // Deleting the singleton drops both histories and their commands; the next instance() call
    // makes a new, empty processor.
    delete BCommandProcessor::instance();
}

std::unique_ptr<BToolSelectCommand> TestBCommand::makeTool(MModel *pModel)
{
    // As the model makes its select tool.
    std::unique_ptr<BCommand> pCommand(
        BCommandFactory::instance()->createCommand(BCommandId::ToolSelect));
    // If the cast fails, the early return leaves the command in the unique_ptr, which deletes it.
    auto *pTool = dynamic_cast<BToolSelectCommand *>(pCommand.get());
    if (!pTool)
        return nullptr;
    // Ownership moves from the base pointer to the typed one; releasing first keeps the object
    // from being deleted twice.
    pCommand.release();
    pTool->setModel(pModel);
    // Prepared before use, as the model does; runBroadcastsAndClears checks that this leaves the
    // model unmodified.
    pTool->prepare();
    return std::unique_ptr<BToolSelectCommand>(pTool);
}

// Joins names in selection order: selecting a and then b gives "a,b", and an empty selection gives
// the empty string that the "click on nothing clears" row expects.
QString TestBCommand::names(const QList<CControl *> &controls)
{
    QStringList result;
    for (const CControl *pControl : controls)
        result << pControl->name();
    return result.join(',');
}

void TestBCommand::factoryMakesCommandsById_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("made");

    // Only the select-tool id yields a command; every other row, ids around it and a controller
    // id, expects null.
    QTest::newRow("0x2000 select tool") << BCommandId::ToolSelect << true;
    QTest::newRow("0") << 0 << false;
    QTest::newRow("-1") << -1 << false;
    QTest::newRow("0x2007 after the tools") << 0x2007 << false;
    QTest::newRow("0x2106 between edit commands") << 0x2106 << false;
    QTest::newRow("0x230C after the layouts") << 0x230C << false;
    QTest::newRow("a controller id") << int(ControllerId::Main) << false;
}

void TestBCommand::factoryMakesCommandsById()
{
    QFETCH(int, id);
    QFETCH(bool, made);

    // The factory is a singleton: two calls return the same pointer.
    QCOMPARE(BCommandFactory::instance(), BCommandFactory::instance());
    std::unique_ptr<BCommand> pCommand(BCommandFactory::instance()->createCommand(id));
    QCOMPARE(pCommand != nullptr, made);
    if (!pCommand)
        return;
    QCOMPARE(pCommand->id(), id);
    QCOMPARE(pCommand->state(), BCommandState::New);
    QVERIFY(dynamic_cast<BToolSelectCommand *>(pCommand.get()));
    QCOMPARE(pCommand->name(), QString("Select"));
    QCOMPARE(pCommand->description(), QString("Select"));
    // The select tool is never filed, whatever mode the factory passes.
    QCOMPARE(pCommand->mode(), BCommandMode::Discard);
}

void TestBCommand::baseCommandWithoutModelOnlyChangesState()
{
    // A bare command with no model: prepare finds no panel and no scene name, and doing or undoing
    // only moves its state to Done, then Undone.
    BCommand command;
    QCOMPARE(command.mode(), BCommandMode::Undoable);
    QCOMPARE(command.id(), 0);
    command.prepare();
    QCOMPARE(command.panel(), nullptr);
    QVERIFY(command.sceneName().isEmpty());
    command.doCommand();
    QCOMPARE(command.state(), BCommandState::Done);
    command.undoCommand();
    QCOMPARE(command.state(), BCommandState::Undone);
}

void TestBCommand::onlyAFiledCommandMarksTheProjectModified_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("modified");
    QTest::newRow("undoable") << BCommandMode::Undoable << true;
    QTest::newRow("clearing the histories") << BCommandMode::ClearHistory << true;
    QTest::newRow("discarded: it changed nothing") << BCommandMode::Discard << false;
}

// Preparing is no change: a gesture or a copy that files nothing leaves a
// saved project saved. Taking a filed one back, or doing it again, is a change.
void TestBCommand::onlyAFiledCommandMarksTheProjectModified()
{
    QFETCH(int, mode);
    QFETCH(bool, modified);
    MModel model;
    QVERIFY(!model.isModified());
    auto *pCommand = new RecordingCommand("edit", &m_log, mode);
    pCommand->setModel(&model);
    pCommand->prepare();
    QVERIFY(!model.isModified());

    BCommand::submit(pCommand);
    QCOMPARE(model.isModified(), modified);

    BCommandProcessor *pProcessor = BCommandProcessor::instance();
    // Discard and ClearHistory leave nothing in the undo history, so only the undoable row goes on
    // to test undo and redo.
    if (mode != BCommandMode::Undoable)
        return;
    // The flag is reset before each step, so undo and redo must each set it themselves.
    model.setModified(false);
    pProcessor->undo();
    QVERIFY(model.isModified());
    model.setModified(false);
    pProcessor->redo();
    QVERIFY(model.isModified());
}

void TestBCommand::submitHandsTheCommandToTheProcessor()
{
    // Submitting performs the command at once, logging its label with state 0 for a first
    // performance, and files it, so the undo count becomes 1.
    BCommand::submit(new RecordingCommand("tool", &m_log));
    QCOMPARE(m_log, QStringList({"do tool 0"}));
    QCOMPARE(BCommandProcessor::instance()->undoCount(), 1);
    // A null submission is ignored and files nothing.
    BCommand::submit(nullptr);
    QCOMPARE(BCommandProcessor::instance()->undoCount(), 1);
}

void TestBCommand::selectReplacesOrAddsUnderShift_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("clicked"); // index into a, b, c; -1 for none
    QTest::addColumn<QString>("selectedAfter");

    // Before: a and b are selected.
    const int shift = int(Qt::ShiftModifier);
    // Only shift on its own adds; shift with control acts like a plain click. Clicking an already
    // selected control keeps the whole selection either way, and clicking nothing clears the
    // selection only without shift.
    QTest::newRow("plain click replaces") << 0 << 2 << "c";
    QTest::newRow("shift adds") << shift << 2 << "a,b,c";
    QTest::newRow("shift with control replaces") << (shift | int(Qt::ControlModifier)) << 2 << "c";
    QTest::newRow("control replaces") << int(Qt::ControlModifier) << 2 << "c";
    QTest::newRow("click on a selected one keeps the others") << 0 << 1 << "a,b";
    QTest::newRow("shift on a selected one adds nothing twice") << shift << 0 << "a,b";
    QTest::newRow("click on nothing clears") << 0 << -1 << "";
    QTest::newRow("shift on nothing keeps") << shift << -1 << "a,b";
}

void TestBCommand::selectReplacesOrAddsUnderShift()
{
    QFETCH(int, modifiers);
    QFETCH(int, clicked);
    QFETCH(QString, selectedAfter);

    // No model: only the selection is under test.
    auto pTool = makeTool(nullptr);
    QVERIFY(pTool);
    pTool->select(m_controls[0]);
    // Shift makes the second select add b, so the selection is a,b before the row's click.
    pTool->setModifiers(int(Qt::ShiftModifier));
    pTool->select(m_controls[1]);

    pTool->setModifiers(modifiers);
    pTool->select(clicked < 0 ? nullptr : m_controls[clicked]);
    QCOMPARE(names(pTool->selection()), selectedAfter);
    // Each control's mode must match its membership, so a replacing click must also return the
    // dropped controls to ModeNormal.
    for (CControl *pControl : std::as_const(m_controls)) {
        const bool bSelected = pTool->isSelected(pControl);
        QCOMPARE(pControl->mode(), bSelected ? CControl::ModeSelected : CControl::ModeNormal);
    }
}

void TestBCommand::runBroadcastsAndClears()
{
    MModel model;
    // RecordingController logs each notification with its name and the notifying id in hex, so the
    // select tool's broadcast shows as 0x2000.
    model.addController(new RecordingController("properties", ControllerId::Properties, &m_log,
                                                &model));
    auto pTool = makeTool(&model);
    QVERIFY(!model.isModified()); // the tool prepares nothing of the document
    pTool->select(m_controls[0]);
    m_log.clear();

    // run(0) notifies the controllers and keeps the selection; run(1) clears the selection and
    // notifies again, so the log grows to two entries.
    pTool->run(0);
    QCOMPARE(m_log, QStringList({"notify properties 0x2000"}));
    QCOMPARE(m_controls[0]->mode(), CControl::ModeSelected);

    pTool->run(1);
    QCOMPARE(m_log.size(), 2);
    QCOMPARE(pTool->selection().size(), 0);
    QCOMPARE(m_controls[0]->mode(), CControl::ModeNormal);

    // Other values do nothing.
    pTool->select(m_controls[1]);
    m_log.clear();
    // A value other than 0 or 1 neither notifies nor changes the selection.
    pTool->run(7);
    QVERIFY(m_log.isEmpty());
    QCOMPARE(names(pTool->selection()), QString("b"));
}

void TestBCommand::switchingOffClearsTheSelection()
{
    auto pTool = makeTool(nullptr);
    pTool->setActive(true);
    pTool->select(m_controls[0]);
    QVERIFY(pTool->isActive());
    QCOMPARE(pTool->selection().size(), 1);

    // Switching off clears the selection and returns its controls to ModeNormal, unlike reset
    // below.
    pTool->setActive(false);
    QVERIFY(!pTool->isActive());
    QCOMPARE(pTool->selection().size(), 0);
    QCOMPARE(m_controls[0]->mode(), CControl::ModeNormal);
}

void TestBCommand::resetForgetsWithoutTouchingControls()
{
    auto pTool = makeTool(nullptr);
    pTool->select(m_controls[0]);
    // reset empties the list without restoring modes, so a stays ModeSelected.
    pTool->reset();
    QCOMPARE(pTool->selection().size(), 0);
    QCOMPARE(m_controls[0]->mode(), CControl::ModeSelected);
}

void TestBCommand::destroyedControlsDropOutOfTheSelection()
{
    // An undone drop destroys the control it made while it is selected.
    MModel model;
    auto pTool = makeTool(&model);
    pTool->select(m_controls[0]);
    pTool->setModifiers(int(Qt::ShiftModifier));
    pTool->select(m_controls[1]);
    // Deleting a selected control must remove it from the selection, leaving only b.
    delete m_controls.takeFirst();

    QCOMPARE(names(pTool->selection()), QString("b"));
    // A null control is never reported as selected.
    QVERIFY(!pTool->isSelected(nullptr));
    // run(0) with only the surviving control selected must not reach the deleted one.
    pTool->run(0);
    // After takeFirst the list is b, c, so index 1 is c.
    pTool->select(m_controls[1]); // c
    QCOMPARE(names(pTool->selection()), QString("b,c"));
    // Deleting b leaves c as the only selected control; run(1) then clears the selection and
    // returns c, now index 0, to normal.
    delete m_controls.takeFirst();
    pTool->run(1);
    QCOMPARE(pTool->selection().size(), 0);
    QCOMPARE(m_controls[0]->mode(), CControl::ModeNormal);
}

VVB_TEST_MAIN(TestBCommand)
#include "tst_bcommand.moc"
