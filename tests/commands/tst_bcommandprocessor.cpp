/*
 * Tests the command processor singleton through RecordingCommand, which logs "do <label> <state>",
 * "undo <label>" and "delete <label>" into m_log and counts live instances, so each test can read
 * what was performed, undone and destroyed. init clears the log; cleanup deletes the singleton so
 * the next test starts from a fresh instance, and checks that no command outlived it. The tests
 * cover how execute acts on the mode a command has after it has run, the moves between two
 * histories capped at a hundred entries, refused and failing steps, and the Undo, Redo, UndoList
 * and Paste actions of a FakeMainController that the processor keeps in step. Helpers build
 * numbered commands and read each history by index.
 */
#include "commands/BCommandProcessor.h"
#include "controllers/ActionId.h"
#include "dialogs/DModalDialog.h"
#include "support/FakeMainController.h"
#include "support/RecordingCommand.h"
#include "support/TestMain.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMimeData>
#include <QTest>

#include <memory>

// The command processor: performing by mode, undo and redo, the bounded
// histories, ownership of commands and the actions it keeps in step.
class TestBCommandProcessor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void executeActsOnTheModeAfterPerforming_data();
    void executeActsOnTheModeAfterPerforming();
    void undoAndRedoMoveTheSameCommand();
    void undoAndRedoOnEmptyHistoriesDoNothing();
    void newCommandClearsRedo();
    void undoHistoryKeepsTheNewestHundred();
    void redoHistoryNeverExceedsAHundred();
    void undoToAndRedoTo_data();
    void undoToAndRedoTo();
    void entriesAreCountedFromTheOldest();
    void aCommandPerformingUndoLeavesNoEntry();
    void aStepNotTakenKeepsItsPlace_data();
    void aStepNotTakenKeepsItsPlace();
    void aCommandNotPerformedIsNotFiled();
    void executingAFiledCommandAgainIsRefused();
    void processorDeletesItsCommandsAndIsMadeAnew();
    void actionsFollowTheHistories();
    void pasteFollowsTheClipboard();
    void actionsOfADeletedMainControllerAreLeftAlone();
    void undoListShowsBothHistories();

private:
    // The new command belongs to the test until it is executed; after that the processor must
    // delete it, as cleanup's liveCount check requires.
    RecordingCommand *command(const QString &label, int mode = BCommandMode::Undoable)
    {
        return new RecordingCommand(label, &m_log, mode);
    }
    void executeNumbered(int count);
    static QStringList labelsOfUndo();
    static QStringList labelsOfRedo();
    static BCommandProcessor *processor() { return BCommandProcessor::instance(); }

    QStringList m_log;
};

void TestBCommandProcessor::init()
{
    m_log.clear();
}

void TestBCommandProcessor::cleanup()
{
    // Each test starts from a fresh processor, as each model does.
    delete BCommandProcessor::instance();
    DModalDialog::setResponder({});
    // Every command a test made must be gone, deleted by the processor or by its destructor above.
    QCOMPARE(RecordingCommand::liveCount(), 0);
}

// Labels run from 1 to count in execution order, so undoCommandAt(0) is "1" as long as nothing has
// been trimmed.
void TestBCommandProcessor::executeNumbered(int count)
{
    for (int i = 1; i <= count; ++i)
        processor()->execute(command(QString::number(i)));
}

// Reads the undo history from index 0, its oldest entry: after executing 1, 2, 3 this gives 1, 2,
// 3.
QStringList TestBCommandProcessor::labelsOfUndo()
{
    QStringList labels;
    for (int i = 0; i < processor()->undoCount(); ++i)
        labels << processor()->undoCommandAt(i)->name();
    return labels;
}

// Index 0 of the redo history is the command undone most recently: undoTo(1) after 1, 2, 3 gives
// 3, 2.
QStringList TestBCommandProcessor::labelsOfRedo()
{
    QStringList labels;
    for (int i = 0; i < processor()->redoCount(); ++i)
        labels << processor()->redoCommandAt(i)->name();
    return labels;
}

void TestBCommandProcessor::executeActsOnTheModeAfterPerforming_data()
{
    // Undoable files the new command and deletes c from redo; ClearHistory deletes every filed
    // command and the new one; Discard deletes only the new one and keeps both histories.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("undoAfter");
    QTest::addColumn<QStringList>("redoAfter");
    QTest::addColumn<QStringList>("deleted");

    // Before: undo holds a, b; redo holds c (undone).
    QTest::newRow("0 discard") << BCommandMode::Discard << QStringList({"a", "b"})
                               << QStringList({"c"}) << QStringList({"delete new"});
    QTest::newRow("1 undoable") << BCommandMode::Undoable << QStringList({"a", "b", "new"})
                                << QStringList() << QStringList({"delete c"});
    QTest::newRow("2 clear history") << BCommandMode::ClearHistory << QStringList()
                                     << QStringList()
                                     << QStringList({"delete a", "delete b", "delete c",
                                                     "delete new"});
}

void TestBCommandProcessor::executeActsOnTheModeAfterPerforming()
{
    QFETCH(int, mode);
    QFETCH(QStringList, undoAfter);
    QFETCH(QStringList, redoAfter);
    QFETCH(QStringList, deleted);

    processor()->execute(command("a"));
    processor()->execute(command("b"));
    processor()->execute(command("c"));
    processor()->undo();
    m_log.clear();

    // Made undoable; the command decides its mode while it is performed.
    RecordingCommand *pNew = command("new");
    // The mode is set inside onDo, while the command is being performed, so the processor must
    // read the mode after performing it, not when execute is called.
    pNew->onDo = [pNew, mode] { pNew->setMode(mode); };
    processor()->execute(pNew);

    QCOMPARE(m_log.first(), QString("do new 0"));
    // Deletions may come in any order, so the sorted list is compared.
    QStringList deletions = m_log.filter("delete");
    deletions.sort();
    QCOMPARE(deletions, deleted);
    QCOMPARE(labelsOfUndo(), undoAfter);
    QCOMPARE(labelsOfRedo(), redoAfter);
}

void TestBCommandProcessor::undoAndRedoMoveTheSameCommand()
{
    executeNumbered(2);
    // With two commands filed, index 1 is the newer one, "2".
    BCommand *pSecond = processor()->undoCommandAt(1);
    m_log.clear();

    // Undo moves this very object to the redo history; the pointer comparisons below check that it
    // is not a copy.
    processor()->undo();
    QCOMPARE(processor()->redoCommandAt(0), pSecond);
    QCOMPARE(pSecond->state(), BCommandState::Undone);
    QCOMPARE(labelsOfUndo(), QStringList({"1"}));

    processor()->redo();
    QCOMPARE(processor()->undoCommandAt(1), pSecond);
    QCOMPARE(pSecond->state(), BCommandState::Done);
    QCOMPARE(processor()->redoCount(), 0);
    // The command tells the redo (state 2) from its first performance (state 0).
    QCOMPARE(m_log, QStringList({"undo 2", "do 2 2"}));
}

void TestBCommandProcessor::undoAndRedoOnEmptyHistoriesDoNothing()
{
    // Each call on empty histories does nothing, undoTo and redoTo with an index past the end
    // included.
    processor()->undo();
    processor()->redo();
    processor()->undoTo(5);
    processor()->redoTo(5);
    QCOMPARE(processor()->undoCount(), 0);
    QCOMPARE(processor()->redoCount(), 0);

    executeNumbered(1);
    // Redo with an empty redo history must not perform "1" again, which would log "do 1 2".
    processor()->redo();
    QCOMPARE(labelsOfUndo(), QStringList({"1"}));
    QVERIFY(!m_log.contains("do 1 2"));
}

void TestBCommandProcessor::newCommandClearsRedo()
{
    executeNumbered(3);
    // Index 1 means two steps: "3" is undone, then "2".
    processor()->undoTo(1);
    QCOMPARE(labelsOfRedo(), QStringList({"3", "2"}));
    m_log.clear();

    processor()->execute(command("new"));
    QCOMPARE(processor()->redoCount(), 0);
    QCOMPARE(labelsOfUndo(), QStringList({"1", "new"}));
    // Filing a new command deletes the two undone ones, leaving "1" and "new" alive.
    QCOMPARE(m_log.filter("delete").size(), 2);
    QCOMPARE(RecordingCommand::liveCount(), 2);

    // A command that is performed and discarded leaves the redo history alone.
    processor()->undo();
    processor()->execute(command("discarded", BCommandMode::Discard));
    QCOMPARE(labelsOfRedo(), QStringList({"new"}));
}

void TestBCommandProcessor::undoHistoryKeepsTheNewestHundred()
{
    // With a limit of 100, the 101st filing evicts and deletes the oldest command, "1".
    executeNumbered(BCommandProcessor::HistoryLimit + 1);
    QCOMPARE(processor()->undoCount(), 100);
    QVERIFY(m_log.contains("delete 1"));
    QCOMPARE(m_log.filter("delete").size(), 1);
    QCOMPARE(processor()->undoCommandAt(0)->name(), QString("2"));
    QCOMPARE(processor()->undoCommandAt(99)->name(), QString("101"));
    QCOMPARE(RecordingCommand::liveCount(), 100);

    // undoTo with an index past the end stops at the end of the history: all 100 move to redo,
    // newest first.
    processor()->undoTo(99);
    QCOMPARE(processor()->undoCount(), 0);
    QCOMPARE(processor()->redoCount(), 100);
    QCOMPARE(processor()->redoCommandAt(0)->name(), QString("101"));
    QCOMPARE(processor()->redoCommandAt(99)->name(), QString("2"));
}

void TestBCommandProcessor::redoHistoryNeverExceedsAHundred()
{
    // Executing 150 keeps 51 to 150 in the undo history; undoing them all fills redo with exactly
    // 100, and redoing them all brings them back with 51 as the oldest.
    executeNumbered(150);
    processor()->undoTo(149);
    QCOMPARE(processor()->redoCount(), 100);
    processor()->redoTo(149);
    QCOMPARE(processor()->undoCount(), 100);
    QCOMPARE(processor()->redoCount(), 0);
    QCOMPARE(processor()->undoCommandAt(0)->name(), QString("51"));
    QCOMPARE(RecordingCommand::liveCount(), 100);
}

void TestBCommandProcessor::undoToAndRedoTo_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("steps");

    // Index n means n+1 steps: undoTo(2) undoes 5, 4 and 3; an index past the history takes all 5
    // steps, and a negative one takes none.
    QTest::newRow("0 is one step") << 0 << 1;
    QTest::newRow("2 is three steps") << 2 << 3;
    QTest::newRow("past the history stops at its end") << 9 << 5;
    QTest::newRow("negative does nothing") << -1 << 0;
}

void TestBCommandProcessor::undoToAndRedoTo()
{
    QFETCH(int, index);
    QFETCH(int, steps);

    executeNumbered(5);
    processor()->undoTo(index);
    QCOMPARE(processor()->undoCount(), 5 - steps);
    QCOMPARE(processor()->redoCount(), steps);

    // undoTo(9) empties the undo history, so redoTo(index) starts from all five commands in redo.
    processor()->undoTo(9);
    processor()->redoTo(index);
    QCOMPARE(processor()->undoCount(), steps);
    QCOMPARE(processor()->redoCount(), 5 - steps);
}

void TestBCommandProcessor::entriesAreCountedFromTheOldest()
{
    executeNumbered(3);
    processor()->undo();
    QCOMPARE(processor()->undoCommandAt(0)->name(), QString("1"));
    QCOMPARE(processor()->undoCommandAt(1)->name(), QString("2"));
    // Out-of-range indexes, negative or past the end, give null in both histories.
    QCOMPARE(processor()->undoCommandAt(2), nullptr);
    QCOMPARE(processor()->undoCommandAt(-1), nullptr);
    QCOMPARE(processor()->redoCommandAt(0)->name(), QString("3"));
    QCOMPARE(processor()->redoCommandAt(1), nullptr);
    QCOMPARE(processor()->redoCommandAt(-1), nullptr);
}

void TestBCommandProcessor::aCommandPerformingUndoLeavesNoEntry()
{
    // The Edit menu's Undo is itself a command of mode 0.
    executeNumbered(2);
    // A discard-mode command whose performance calls undo(): the undo must take effect, and the
    // command itself must not be filed but deleted.
    RecordingCommand *pUndo = command("undo-command", BCommandMode::Discard);
    pUndo->onDo = [] { BCommandProcessor::instance()->undo(); };
    processor()->execute(pUndo);
    QCOMPARE(labelsOfUndo(), QStringList({"1"}));
    QCOMPARE(labelsOfRedo(), QStringList({"2"}));
    QVERIFY(m_log.contains("delete undo-command"));
}

void TestBCommandProcessor::executingAFiledCommandAgainIsRefused()
{
    executeNumbered(2);
    BCommand *pFiled = processor()->undoCommandAt(0);
    // execute refuses a command already in either history, warns, and does not perform it again;
    // ignoreMessage lets the expected warning pass.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("already in a history"));
    processor()->execute(pFiled);
    QCOMPARE(labelsOfUndo(), QStringList({"1", "2"}));
    // Performing the filed command again would log its label and current state.
    QVERIFY(!m_log.contains("do 1 1"));

    processor()->undo();
    BCommand *pUndone = processor()->redoCommandAt(0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("already in a history"));
    processor()->execute(pUndone);
    QCOMPARE(labelsOfRedo(), QStringList({"2"}));
}

void TestBCommandProcessor::processorDeletesItsCommandsAndIsMadeAnew()
{
    // undoTo(1) leaves 1 and 2 in undo and 4 and 3 in redo, so the four deletions span both
    // histories.
    executeNumbered(4);
    processor()->undoTo(1);
    BCommandProcessor *pOld = processor();
    delete pOld;
    QCOMPARE(RecordingCommand::liveCount(), 0);
    QCOMPARE(m_log.filter("delete").size(), 4);

    // instance() after the deletion makes a new processor with empty histories.
    QCOMPARE(processor()->undoCount(), 0);
    QCOMPARE(processor()->redoCount(), 0);

    executeNumbered(3);
    processor()->undo();
    // clear deletes the commands of both histories, here two in undo and one in redo.
    processor()->clear();
    QCOMPARE(RecordingCommand::liveCount(), 0);
    QCOMPARE(processor()->undoCount(), 0);
    QCOMPARE(processor()->redoCount(), 0);
}

void TestBCommandProcessor::actionsFollowTheHistories()
{
    // FakeMainController holds one action per listed id; the processor enables these actions from
    // the state of its histories.
    FakeMainController main({ActionId::Undo, ActionId::Redo, ActionId::UndoList});
    const auto enabled = [&main]() {
        return QList<bool>{main.action(ActionId::Undo)->isEnabled(),
                           main.action(ActionId::Redo)->isEnabled(),
                           main.action(ActionId::UndoList)->isEnabled()};
    };

    processor()->setMainController(&main);
    // The flags are Undo, Redo, UndoList in that order; UndoList is enabled whenever either
    // history is non-empty.
    QCOMPARE(enabled(), QList<bool>({false, false, false}));

    processor()->execute(command("a"));
    QCOMPARE(enabled(), QList<bool>({true, false, true}));

    processor()->undo();
    QCOMPARE(enabled(), QList<bool>({false, true, true}));

    // Redo, then undo, then a new command: the new command clears redo, so Redo ends disabled.
    processor()->redo();
    processor()->undo();
    processor()->execute(command("b"));
    QCOMPARE(enabled(), QList<bool>({true, false, true}));

    processor()->clear();
    QCOMPARE(enabled(), QList<bool>({false, false, false}));
}

void TestBCommandProcessor::pasteFollowsTheClipboard()
{
    FakeMainController main({ActionId::Paste});
    QClipboard *pClipboard = QGuiApplication::clipboard();
    // Clearing first makes the start of the test not depend on what the clipboard held before.
    pClipboard->clear();
    processor()->setMainController(&main);
    QVERIFY(!processor()->canPaste());
    QVERIFY(!main.action(ActionId::Paste)->isEnabled());

    auto *pData = new QMimeData;
    // Data of type application/control makes paste possible; plain text set later replaces it and
    // disables Paste at the next execute.
    pData->setData("application/control", "<VMD/>");
    pClipboard->setMimeData(pData);
    QVERIFY(processor()->canPaste());
    // Refreshed on every execute, also of a null command.
    processor()->execute(nullptr);
    QVERIFY(main.action(ActionId::Paste)->isEnabled());

    pClipboard->setText("plain text");
    processor()->execute(command("a", BCommandMode::Discard));
    QVERIFY(!main.action(ActionId::Paste)->isEnabled());
}

void TestBCommandProcessor::actionsOfADeletedMainControllerAreLeftAlone()
{
    // The controller is destroyed after setMainController; later execute and undo calls must leave
    // its actions alone and still move the command to redo.
    auto pMain = std::make_unique<FakeMainController>(QList<int>{ActionId::Undo});
    processor()->setMainController(pMain.get());
    pMain.reset();
    processor()->execute(command("a"));
    processor()->undo();
    QCOMPARE(processor()->redoCount(), 1);
}

// A step that cannot be taken leaves the command where it was, in the state
// it was, and the steps past it are not taken either; it is taken once it can be.
void TestBCommandProcessor::aStepNotTakenKeepsItsPlace_data()
{
    QTest::addColumn<bool>("redo");
    QTest::newRow("undo") << false;
    QTest::newRow("redo") << true;
}

void TestBCommandProcessor::aStepNotTakenKeepsItsPlace()
{
    QFETCH(bool, redo);
    executeNumbered(3);
    // For the redo row, undoTo(2) moves all three commands to redo, so index 2 there is "1", the
    // next one to redo.
    if (redo)
        processor()->undoTo(2);
    const QStringList undoBefore = labelsOfUndo();
    const QStringList redoBefore = labelsOfRedo();
    auto *pFailing = static_cast<RecordingCommand *>(redo ? processor()->redoCommandAt(2)
                                                          : processor()->undoCommandAt(2));
    QCOMPARE(pFailing->name(), redo ? QString("1") : QString("3"));
    const int state = pFailing->state();
    // With fails set, the command's step fails, and undo() or redo() returns false.
    pFailing->fails = true;
    m_log.clear();

    QVERIFY(!(redo ? processor()->redo() : processor()->undo()));
    // The ranged call stops at the same failing step and takes none of the steps past it.
    redo ? processor()->redoTo(2) : processor()->undoTo(2);

    QCOMPARE(labelsOfUndo(), undoBefore);
    QCOMPARE(labelsOfRedo(), redoBefore);
    QCOMPARE(pFailing->state(), state);
    // Tried once each time, and nothing past it.
    const QString tried = redo ? QString("do 1 2") : QString("undo 3");
    QCOMPARE(m_log, QStringList({tried, tried}));

    pFailing->fails = false;
    // Once the step can succeed it is taken: undo moves "3" to redo, and redo moves "1" back to
    // undo.
    QVERIFY(redo ? processor()->redo() : processor()->undo());
    QCOMPARE(labelsOfUndo(), redo ? QStringList({"1"}) : QStringList({"1", "2"}));
    QCOMPARE(labelsOfRedo(), redo ? QStringList({"3", "2"}) : QStringList({"3"}));
}

// A command whose first performance fails changed nothing: it is deleted, and
// the redo history stays.
void TestBCommandProcessor::aCommandNotPerformedIsNotFiled()
{
    executeNumbered(2);
    processor()->undo();
    RecordingCommand *pFailing = command("failing");
    pFailing->fails = true;
    m_log.clear();

    // The first performance fails: it is logged once, the command is deleted, and the histories
    // are untouched, with "2" still in redo.
    processor()->execute(pFailing);

    QCOMPARE(m_log, QStringList({"do failing 0", "delete failing"}));
    QCOMPARE(labelsOfUndo(), QStringList({"1"}));
    QCOMPARE(labelsOfRedo(), QStringList({"2"}));
}

// The undo list opens on this processor: newest first, and a double-click on
// the second row undoes two commands.
void TestBCommandProcessor::undoListShowsBothHistories()
{
    executeNumbered(3);
    QStringList shown;
    // The responder receives the dialog in place of a user: it reads every row, clicks and then
    // double-clicks the second row, closes the dialog and returns 0.
    DModalDialog::setResponder([&shown](DModalDialog *pDialog) {
        auto *pList = pDialog->findChild<QListWidget *>(QStringLiteral("m_pUndoList"));
        if (!pList)
            return 0;
        for (int row = 0; row < pList->count(); ++row)
            shown << pList->item(row)->text();
        // Row 1 is the second newest, "2"; double-clicking it undoes down to it, that is, both "3"
        // and "2".
        const QPoint second = pList->visualItemRect(pList->item(1)).center();
        QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, second);
        QTest::mouseDClick(pList->viewport(), Qt::LeftButton, {}, second);
        pDialog->close();
        return 0;
    });
    processor()->showUndoList();
    QCOMPARE(shown, QStringList({"3", "2", "1"}));
    QCOMPARE(labelsOfUndo(), QStringList({"1"}));
    QCOMPARE(labelsOfRedo(), QStringList({"3", "2"}));
}

VVB_TEST_MAIN(TestBCommandProcessor)
#include "tst_bcommandprocessor.moc"
