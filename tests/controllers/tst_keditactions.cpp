/*
 * Integration tests of the Edit menu on a full KMainController attached to a fresh MModel, with
 * controls dropped onto the current panel through the model's QML interface. For every test row,
 * init() clears the stored settings and the clipboard, routes message boxes into m_warnings, and
 * builds the model, main controller and panel anew. cleanup() destroys the model and resets the
 * box responder. Helpers drop a control and return it, select controls as shift-clicks would,
 * trigger an action only after checking that it is enabled, and read the panel's control types in
 * order. The tests check child counts, types and positions after copy, paste, cut, delete, undo
 * and redo, and count the selection-change notices that one recording controller receives per
 * action.
 */
#include "commands/BCommandProcessor.h"
#include "commands/BToolSelectCommand.h"
#include "controllers/ActionId.h"
#include "controllers/ControllerId.h"
#include "controllers/KMainController.h"
#include "controllers/NotifyEventId.h"
#include "dialogs/DMessageBox.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/TextAnswer.h"
#include "views/MainWindow.h"
#include "widgets/MQmlInterface.h"
#include "widgets/WWidget.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QSettings>
#include <QTest>
#include <QWidget>

#include <memory>

#include "support/RecordingController.h"
#include "support/TestMain.h"

// The Edit menu of the editor as main() builds it, with its real QML widgets:
// the actions are triggered as the user does, on graphics dropped from the
// tool box.
class TestKEditActions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copyPasteDeleteUndoRedo_data();
    void copyPasteDeleteUndoRedo();
    void selectionChangeToldOncePerCommand_data();
    void selectionChangeToldOncePerCommand();

private:
    CControl *drop(const QString &text, int x, int y);
    void trigger(int actionId);
    void selectAll(const QList<CControl *> &controls);
    QStringList types() const;

    // Owns the model. Resetting it in cleanup tears down the controllers attached to it.
    std::unique_ptr<MModel> m_pModel;
    // Neither m_pMain nor m_pPanel owns its object; both are cleared in cleanup once the model is
    // gone.
    KMainController *m_pMain = nullptr;
    CComposite *m_pPanel = nullptr;
    // Text of each message box shown, appended by the responder set in init; the tests require it
    // to stay empty.
    QStringList m_warnings;
    QStringList m_log; // of a recording controller the model owns
};

void TestKEditActions::init()
{
    // Clears the settings stored under the application's organisation and name, so values from
    // earlier runs cannot change the outcome.
    QSettings(QStringLiteral("Harlo"), QStringLiteral("Velmora Viviza builder 3.0")).clear();
    QGuiApplication::clipboard()->clear();
    m_warnings.clear();
    // Every message box is answered with 0 and its text kept.
    TextAnswer::answerBoxes([this](const QString &, const QString &text) {
        m_warnings << text;
        return 0;
    });
    m_pModel = std::make_unique<MModel>();
    m_pMain = new KMainController;
    m_pMain->setModel(m_pModel.get());
    m_pMain->setApplication(qApp);
    m_pModel->addController(m_pMain);
    // The panel is read only after the main controller is attached, and it must be a composite,
    // because the helpers read its children.
    m_pPanel = qobject_cast<CComposite *>(m_pModel->currentPanel());
    QVERIFY(m_pPanel);
}

void TestKEditActions::cleanup()
{
    // Destroying the model deletes the controllers it holds, m_pMain among them, so the raw
    // pointers are cleared after it.
    m_pModel.reset();
    m_pMain = nullptr;
    m_pPanel = nullptr;
    DMessageBox::setBoxResponder({});
    QGuiApplication::clipboard()->clear();
}

CControl *TestKEditActions::drop(const QString &text, int x, int y)
{
    const int before = m_pPanel->childCount();
    m_pModel->qmlInterface()->dropControl(text, QStringLiteral("0"), x, y);
    // A drop that adds no child returns null. Otherwise the new control is taken to be the panel's
    // last child.
    return m_pPanel->childCount() > before ? m_pPanel->children().last() : nullptr;
}

void TestKEditActions::trigger(int actionId)
{
    QAction *pAction = m_pMain->action(actionId);
    QVERIFY(pAction);
    // Fails with the action's text if the action is disabled, so a disabled action is never
    // silently triggered.
    QVERIFY2(pAction->isEnabled(), qPrintable(pAction->text()));
    pAction->trigger();
}

// As shift-clicks select them one after the other.
void TestKEditActions::selectAll(const QList<CControl *> &controls)
{
    BToolSelectCommand *pTool = m_pModel->selectTool();
    QVERIFY(pTool);
    for (int i = 0; i < controls.size(); ++i) {
        // The first control is selected without modifiers; each later one is selected with Shift,
        // adding it to the selection.
        pTool->setModifiers(i == 0 ? 0 : int(Qt::ShiftModifier));
        pTool->select(controls.at(i));
    }
    // Modifiers are cleared before run(0), so later uses of the tool start without Shift.
    pTool->setModifiers(0);
    pTool->run(0);
}

QStringList TestKEditActions::types() const
{
    QStringList result;
    for (const CControl *pControl : m_pPanel->children())
        result << pControl->type();
    return result;
}

void TestKEditActions::copyPasteDeleteUndoRedo_data()
{
    QTest::addColumn<QStringList>("graphics");
    QTest::newRow("label") << QStringList{"Label"};
    QTest::newRow("frame and image") << QStringList{"Frame", "Image"};
}

void TestKEditActions::copyPasteDeleteUndoRedo()
{
    QFETCH(QStringList, graphics);
    QVERIFY(m_pModel->qmlInterface());
    const QStringList before = types();
    QList<CControl *> dropped;
    for (int i = 0; i < graphics.size(); ++i) {
        // Drops sit 150 apart horizontally at y=60, e.g. x=40 and x=190 for "frame and image".
        CControl *pControl = drop(graphics.at(i), 40 + 150 * i, 60);
        QVERIFY2(pControl, qPrintable(graphics.at(i)));
        dropped << pControl;
    }
    // Every dropped control selected, as a shift-click does.
    selectAll(dropped);
    // Copy must not add an undo step, so the count is taken just before it.
    const int undoBefore = BCommandProcessor::instance()->undoCount();

    trigger(ActionId::Copy);
    QCOMPARE(BCommandProcessor::instance()->undoCount(), undoBefore);
    // A paste leaves the window's size hints as they were.
    const QWidget *pWindow = m_pMain->mainWindow();
    const QSize minimum = pWindow->minimumSize();
    const QSize hint = pWindow->sizeHint();
    trigger(ActionId::Paste);
    const QStringList withPasted = types();
    // The panel holds the earlier controls, then the dropped ones, then the copies in the same
    // order, e.g. before + Frame, Image + Frame, Image.
    QCOMPARE(withPasted, before + graphics + graphics);
    QCOMPARE(pWindow->minimumSize(), minimum);
    QCOMPARE(pWindow->sizeHint(), hint);
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
    // Guarded pointers, so the check after undo notices if the copies were destroyed rather than
    // brought back.
    QList<QPointer<CControl>> pasted;
    for (int i = 0; i < dropped.size(); ++i) {
        // Copies start after the earlier and the dropped controls, at index before.size() +
        // dropped.size() + i.
        CControl *pCopy = m_pPanel->children().at(before.size() + dropped.size() + i);
        // The clipboard carries geometry as floats.
        const QRectF copy = pCopy->bounds();
        const QRectF original = dropped.at(i)->bounds();
        QVERIFY2(qAbs(copy.x() - original.x()) < 0.01 && qAbs(copy.y() - original.y()) < 0.01
                     && copy.size() == original.size(),
                 qPrintable(QStringLiteral("%1,%2").arg(copy.x()).arg(copy.y())));
        // The pasted copies end up selected, which is why Delete below takes them and not the
        // originals.
        QCOMPARE(pCopy->mode(), CControl::ModeSelected);
        QVERIFY(!pCopy->widgets().isEmpty());
        pasted << pCopy;
    }

    // Delete takes the pasted (selected) controls; undo brings them back.
    trigger(ActionId::Delete);
    // Only the copies are gone: the earlier and the dropped controls remain.
    QCOMPARE(m_pPanel->childCount(), before.size() + dropped.size());
    trigger(ActionId::Undo);
    QCOMPARE(types(), withPasted);
    trigger(ActionId::Redo);
    QCOMPARE(m_pPanel->childCount(), before.size() + dropped.size());
    trigger(ActionId::Undo);
    // After redo and a second undo, the very same copy objects must be back on the panel.
    for (const QPointer<CControl> &pCopy : std::as_const(pasted))
        QVERIFY(pCopy && m_pPanel->contains(pCopy));

    // Cut of the originals, undone: the same controls at the same places.
    const QList<CControl *> all = m_pPanel->children();
    selectAll(dropped);
    trigger(ActionId::Cut);
    QCOMPARE(m_pPanel->childCount(), all.size() - dropped.size());
    trigger(ActionId::Undo);
    QCOMPARE(m_pPanel->children(), all);
    QVERIFY(m_warnings.isEmpty());
}

void TestKEditActions::selectionChangeToldOncePerCommand_data()
{
    // before lists the actions run first; controlsAfter is how many controls beyond the fixed ones
    // remain after the counted action.
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("controlsAfter");
    QTest::newRow("delete") << QList<int>{} << int(ActionId::Delete) << 0;
    QTest::newRow("undo of a delete") << QList<int>{ActionId::Delete} << int(ActionId::Undo) << 4;
    QTest::newRow("redo of a delete") << QList<int>{ActionId::Delete, ActionId::Undo} << int(ActionId::Redo) << 0;
    QTest::newRow("cut") << QList<int>{} << int(ActionId::Cut) << 0;
    QTest::newRow("undo of a cut") << QList<int>{ActionId::Cut} << int(ActionId::Undo) << 4;
    // Pasting after a copy adds a copy of each of the four dropped controls: 4 + 4 = 8.
    QTest::newRow("paste") << QList<int>{ActionId::Copy} << int(ActionId::Paste) << 8;
    QTest::newRow("undo of a paste") << QList<int>{ActionId::Copy, ActionId::Paste} << int(ActionId::Undo) << 4;
    QTest::newRow("redo of a paste") << QList<int>{ActionId::Copy, ActionId::Paste, ActionId::Undo}
                                     << int(ActionId::Redo) << 8;
}

// Each control that leaves or joins the panel must not make the panes look
// at the selection again: on a large panel that walks the document once per
// control.
void TestKEditActions::selectionChangeToldOncePerCommand()
{
    QFETCH(QList<int>, before);
    QFETCH(int, action);
    QFETCH(int, controlsAfter);
    // Controls already on the panel before the drops, which controlsAfter does not count.
    const int fixed = m_pPanel->childCount();
    QList<CControl *> dropped;
    for (const char *text : {"Frame", "Label", "Image", "Region"}) {
        CControl *pControl = drop(QLatin1String(text), 40 + 120 * int(dropped.size()), 80);
        QVERIFY2(pControl, text);
        dropped << pControl;
    }
    selectAll(dropped);
    for (const int id : std::as_const(before))
        trigger(id);
    m_log.clear();
    // The recording controller joins only after the preparatory actions, so only the counted
    // action's notices reach the log.
    m_pModel->addController(new RecordingController(QStringLiteral("panes"), ControllerId::Base + 0x100, &m_log));
    // Builds the expected log line from the event id written in hex.
    const QString told = QStringLiteral("notify panes 0x%1").arg(NotifyEventId::SelectionChanged, 0, 16);

    trigger(action);
    QCOMPARE(m_pPanel->childCount(), fixed + controlsAfter);
    // Exactly one selection-change notice, however many controls the action added or removed.
    QCOMPARE(m_log.count(told), 1);
}

VVB_TEST_MAIN(TestKEditActions)
#include "tst_keditactions.moc"
