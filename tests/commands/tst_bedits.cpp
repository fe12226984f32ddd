/*
 * Tests the Edit menu's commands end to end through a fake main controller attached to the command
 * fixture's model and processor. init builds a fresh editor and cleanup destroys it, and both
 * clear the system clipboard, so each test starts with nothing to paste. Controls are placed on
 * the fixture's own panel or moved onto extra panels, selected with the fixture's tool, then
 * copied, cut, deleted or pasted by invoking the controller's slots. Checks cover panel contents,
 * undo and redo counts, the fixture's log, the clipboard bytes, and QPointer liveness, which shows
 * when a command destroys the controls it owns.
 */
#include "CommandFixture.h"

#include "commands/BEditCopyCommand.h"
#include "commands/BEditCutCommand.h"
#include "commands/BEditDeleteCommand.h"
#include "commands/BEditPasteCommand.h"
#include "controllers/ActionId.h"
#include "controllers/NotifyEventId.h"
#include "support/FakeMainController.h"
#include "support/RecordingCommand.h"
#include "support/TestMain.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

namespace {

// The log line the fixture records for a selection-change notification. arg() with base 16 and no
// padding writes the id in lowercase hex without leading zeros.
const QString SelectionChanged =
    QStringLiteral("notify properties 0x%1").arg(NotifyEventId::SelectionChanged, 0, 16);

// One frame control as the clipboard carries it, with extra widget settings.
QByteArray frameXml(const QByteArray &name, const QByteArray &geometry = "<x>1</x><y>2</y><width>30</width>",
                    const QByteArray &widget = "frame", const QByteArray &extra = {})
{
    // Every control gets id 5 and height 40. A caller's geometry replaces the whole default, so
    // passing "<x>1</x>" leaves y and width out of the widget.
    return "<Control name=\"" + name + "\" type=\"Frame\"><id>5</id><Property name=\"widget\"><" + widget + ">"
           + geometry + "<height>40</height>" + extra + "</" + widget + "></Property></Control>";
}

// Wraps control elements in the XML declaration, a VMD root and one Controls element. This is the
// shape the accepted rows in pasteRefusesHostileClipboard_data paste successfully.
QByteArray clipboardXml(const QByteArray &controls)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VMD><Controls>" + controls + "</Controls></VMD>\n";
}

// Puts raw bytes on the clipboard under the copy command's MIME type, bypassing the copy command.
// QClipboard takes ownership of the QMimeData.
void offerClipboard(const QByteArray &bytes)
{
    auto *pData = new QMimeData;
    pData->setData(BEditCopyCommand::MimeType, bytes);
    QGuiApplication::clipboard()->setMimeData(pData);
}

// Returns an empty array both when the clipboard holds no data and when it holds none in the copy
// format, so isEmpty() means nothing usable was copied.
QByteArray clipboardBytes()
{
    const QMimeData *pData = QGuiApplication::clipboard()->mimeData();
    return pData ? pData->data(BEditCopyCommand::MimeType) : QByteArray();
}

// A null entry shows as "-", so a comparison fails readably instead of dereferencing null.
QStringList names(const QList<CControl *> &controls)
{
    QStringList result;
    for (const CControl *pControl : controls)
        result << (pControl ? pControl->name() : QStringLiteral("-"));
    return result;
}

} // namespace

// One editor: the command fixture's model and a main controller whose Edit
// actions run the commands as the menu does, with the processor refreshing
// its actions.
struct EditCommandsEditor {
    // The controller is built with only the Undo, Redo, UndoList and Paste actions. The processor
    // is pointed at it last, once it has a model, so the processor's action refreshes reach this
    // editor.
    EditCommandsEditor()
        : main({ActionId::Undo, ActionId::Redo, ActionId::UndoList, ActionId::Paste})
    {
        f.factory.makeSavingWidgets();
        main.setModel(&f.model);
        f.commands()->setMainController(&main);
    }
    // The processor is shared and outlives the editor, and members are destroyed in reverse order
    // with main going first. Detaching here keeps the processor from holding a pointer to a
    // destroyed controller.
    ~EditCommandsEditor() { f.commands()->setMainController(nullptr); }

    // A control on the panel, which need not be the fixture's own.
    CControl *control(CComposite *pPanel, const QString &name, const QRectF &rect)
    {
        // The fixture always creates controls on its own panel; the control is taken off that
        // panel and added to pPanel.
        CControl *pControl = f.control(name, rect);
        f.panel->removeChild(pControl, false);
        pPanel->addChild(pControl);
        return pControl;
    }

    // The first control is selected with no modifier, which replaces the selection, and the rest
    // with Shift, which adds to it. Modifiers are reset before run(0) finishes the gesture. An
    // empty list only runs the tool.
    void select(const QList<CControl *> &controls)
    {
        f.tool->setModifiers(0);
        for (CControl *pControl : controls) {
            f.tool->select(pControl);
            f.tool->setModifiers(int(Qt::ShiftModifier));
        }
        f.tool->setModifiers(0);
        f.tool->run(0);
    }

    // Declared before main so it is constructed first: main's constructor uses f.model.
    CommandFixture f;
    FakeMainController main;
};

class TestBEdits : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void factoryMakesTheEditCommands_data();
    void factoryMakesTheEditCommands();
    void copyWritesTheClipboardFormat();
    void nothingSelectedFilesNothing_data();
    void nothingSelectedFilesNothing();
    void removeAndUndoKeepEachControlsPlace_data();
    void removeAndUndoKeepEachControlsPlace();
    void cutThatCouldNotCopyRemovesNothing_data();
    void cutThatCouldNotCopyRemovesNothing();
    void pasteAddsSelectsAndUndoes_data();
    void pasteAddsSelectsAndUndoes();
    void pasteRefusesHostileClipboard_data();
    void pasteRefusesHostileClipboard();
    void refusedPasteDestroysWhatItBuilt();
    void pasteBetweenTwoEditors();
    void deleteFallingOutOfTheHistoryDestroysTheControls();
    void removedControlsOwnedOnlyWhileOffThePanel_data();
    void removedControlsOwnedOnlyWhileOffThePanel();
    void nodeStaysCheckedWhileAControlUsesIt_data();
    void nodeStaysCheckedWhileAControlUsesIt();

private:
    // Recreated for every test function and every data row by init().
    std::unique_ptr<EditCommandsEditor> m_pEditor;
};

void TestBEdits::init()
{
    // Cleared before the editor exists, so no data left from earlier makes paste enabled or
    // pastable.
    QGuiApplication::clipboard()->clear();
    m_pEditor = std::make_unique<EditCommandsEditor>();
}

void TestBEdits::cleanup()
{
    // The editor is destroyed first, detaching its controller from the shared processor, then the
    // clipboard is emptied for the next test.
    m_pEditor.reset();
    QGuiApplication::clipboard()->clear();
}

void TestBEdits::factoryMakesTheEditCommands_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mode");
    // The mode column is the BCommandMode the factory gives each command. The rows expect Undoable
    // only for cut and paste.
    QTest::newRow("undo") << BCommandId::EditUndo << "Undo" << BCommandMode::Discard;
    QTest::newRow("redo") << BCommandId::EditRedo << "Redo" << BCommandMode::Discard;
    QTest::newRow("cut") << BCommandId::EditCut << "Cut" << BCommandMode::Undoable;
    QTest::newRow("copy") << BCommandId::EditCopy << "Copy" << BCommandMode::Discard;
    QTest::newRow("paste") << BCommandId::EditPaste << "Paste" << BCommandMode::Undoable;
    QTest::newRow("delete") << BCommandId::EditDelete << "Delete" << BCommandMode::Discard;
}

void TestBEdits::factoryMakesTheEditCommands()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(int, mode);
    // The factory returns a new command; unique_ptr deletes it at the end of each row.
    std::unique_ptr<BCommand> pCommand(BCommandFactory::instance()->createCommand(id));
    QVERIFY(pCommand);
    QCOMPARE(pCommand->id(), id);
    QCOMPARE(pCommand->name(), name);
    QCOMPARE(pCommand->description(), name);
    QCOMPARE(pCommand->mode(), mode);
    // A command just made, neither prepared nor run, reports state New.
    QCOMPARE(pCommand->state(), BCommandState::New);
}

void TestBEdits::copyWritesTheClipboardFormat()
{
    EditCommandsEditor &e = *m_pEditor;
    CComposite *pSecond = e.f.addPanel(QStringLiteral("Second"));
    CControl *pA = e.f.control(QStringLiteral("A"), QRectF(10, 20, 30, 40));
    e.f.control(QStringLiteral("B"), QRectF(50, 20, 30, 40));
    CControl *pC = e.control(pSecond, QStringLiteral("C"), QRectF(5, 5, 10, 10));
    // C, on the second panel, is clicked before A, so the tree check below shows the copy writes
    // in document order rather than click order.
    e.select({pC, pA});
    // Paste is disabled first so the check further down proves the copy itself enabled it.
    e.main.action(ActionId::Paste)->setEnabled(false);
    // Reset so the later isModified() check shows the copy marked nothing.
    e.f.model.setModified(false);

    e.main.copy();

    const QByteArray bytes = clipboardBytes();
    // The bytes must begin with this two-byte prefix before the XML parse below.
    QVERIFY(bytes.startsWith("\xFE\xFF"));
    // Walks every element and records those above depth 3 with one dash per level, adding the name
    // attribute at depth 2. For example, Controls at depth 1 is recorded as "-Controls", and
    // deeper elements are only counted.
    QXmlStreamReader reader(bytes);
    QStringList tree;
    int depth = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (depth < 3)
                tree << QString(depth, QLatin1Char('-')) + reader.name().toString()
                            + (depth == 2 ? QLatin1Char(' ') + reader.attributes().value("name").toString()
                                          : QString());
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    // Document order, whatever order the controls were selected in.
    QCOMPARE(tree, QStringList({"VMD", "-Controls", "--Control A", "--Control C"}));
    QVERIFY(e.main.action(ActionId::Paste)->isEnabled());
    QCOMPARE(e.f.commands()->undoCount(), 0);
    QCOMPARE(e.f.commands()->redoCount(), 0);
    // A copy leaves the project as it was: nothing to save.
    QVERIFY(!e.f.model.isModified());
    // B, unselected, stays and the copied A is not removed, so Home still holds two controls.
    QCOMPARE(e.f.panel->childCount(), 2);
}

void TestBEdits::nothingSelectedFilesNothing_data()
{
    QTest::addColumn<QString>("slot");
    QTest::newRow("copy") << "copy";
    QTest::newRow("cut") << "cut";
    QTest::newRow("delete") << "del";
    QTest::newRow("paste without controls on the clipboard") << "paste";
}

// Control A exists but nothing is selected. For the paste row, the clipboard is empty from init(),
// so none of the four slots may add, remove, copy or file anything.
void TestBEdits::nothingSelectedFilesNothing()
{
    QFETCH(QString, slot);
    EditCommandsEditor &e = *m_pEditor;
    e.f.control(QStringLiteral("A"), QRectF(10, 20, 30, 40));
    // Calls the controller's slot by name; invokeMethod returns false if no such slot exists.
    QVERIFY(QMetaObject::invokeMethod(&e.main, qPrintable(slot)));
    QCOMPARE(e.f.panel->childCount(), 1);
    QCOMPARE(e.f.commands()->undoCount(), 0);
    QVERIFY(clipboardBytes().isEmpty());
}

// Panel "Home" holds A, B, C and panel "Second" D, E; Home is current.
void TestBEdits::removeAndUndoKeepEachControlsPlace_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QStringList>("home");
    QTest::addColumn<QStringList>("second");
    QTest::newRow("cut one") << "cut" << QStringList{"B"} << QStringList{"A", "C"} << QStringList{"D", "E"};
    QTest::newRow("delete one") << "del" << QStringList{"B"} << QStringList{"A", "C"} << QStringList{"D", "E"};
    // Selected out of panel order across both panels: E and A and C go, leaving B on Home and D on
    // Second.
    QTest::newRow("cut on two panels") << "cut" << QStringList{"E", "A", "C"} << QStringList{"B"}
                                       << QStringList{"D"};
    QTest::newRow("delete on two panels") << "del" << QStringList{"A", "D", "C"} << QStringList{"B"}
                                          << QStringList{"E"};
    QTest::newRow("delete on the other panel only") << "del" << QStringList{"D"} << QStringList{"A", "B", "C"}
                                                    << QStringList{"E"};
}

void TestBEdits::removeAndUndoKeepEachControlsPlace()
{
    QFETCH(QString, slot);
    QFETCH(QStringList, selected);
    QFETCH(QStringList, home);
    QFETCH(QStringList, second);
    EditCommandsEditor &e = *m_pEditor;
    CComposite *pSecond = e.f.addPanel(QStringLiteral("Second"));
    // QPointer entries turn null if a control is destroyed; the last loop checks none were.
    QHash<QString, QPointer<CControl>> controls;
    for (const char *name : {"A", "B", "C"})
        controls.insert(name, e.f.control(name, QRectF(10, 10, 20, 20)));
    for (const char *name : {"D", "E"})
        controls.insert(name, e.control(pSecond, name, QRectF(10, 10, 20, 20)));
    // The pointer lists are kept, not the names, so undo must restore the same objects in the same
    // order.
    const QList<CControl *> homeBefore = e.f.panel->children();
    const QList<CControl *> secondBefore = pSecond->children();
    QList<CControl *> chosen;
    for (const QString &name : selected)
        chosen << controls.value(name);
    e.select(chosen);
    // Cleared so the contains() checks see only the notifications from the slot call.
    e.f.log.clear();

    QVERIFY(QMetaObject::invokeMethod(&e.main, qPrintable(slot)));
    QCOMPARE(names(e.f.panel->children()), home);
    QCOMPARE(names(pSecond->children()), second);
    QCOMPARE(e.f.commands()->undoCount(), 1);
    QVERIFY(e.f.log.contains(SelectionChanged));
    QVERIFY(e.f.tool->selection().isEmpty());
    // Removed controls no longer show as selected.
    for (CControl *pControl : chosen)
        QCOMPARE(pControl->mode(), CControl::ModeNormal);

    // The same objects come back, each to its own panel and place.
    e.f.log.clear();
    e.main.undo();
    QCOMPARE(e.f.panel->children(), homeBefore);
    QCOMPARE(pSecond->children(), secondBefore);
    // Undo puts D and E back on Second without switching the current panel away from Home.
    QCOMPARE(e.f.model.currentPanel(), e.f.panel);
    QVERIFY(e.f.log.contains(SelectionChanged));
    QCOMPARE(e.f.commands()->undoCount(), 0);
    QCOMPARE(e.f.commands()->redoCount(), 1);

    e.f.log.clear();
    e.main.redo();
    QCOMPARE(names(e.f.panel->children()), home);
    QCOMPARE(names(pSecond->children()), second);
    QVERIFY(e.f.log.contains(SelectionChanged));
    // A second undo after the redo restores the same places again, so the command can swing back
    // and forth.
    e.main.undo();
    QCOMPARE(e.f.panel->children(), homeBefore);
    QCOMPARE(pSecond->children(), secondBefore);
    for (const QPointer<CControl> &pControl : std::as_const(controls))
        QVERIFY(pControl);
}

void TestBEdits::cutThatCouldNotCopyRemovesNothing_data()
{
    QTest::addColumn<QString>("slot");
    QTest::newRow("cut") << "cut";
    QTest::newRow("copy") << "copy";
}

// The clipboard lets go of the controls as soon as it was given them (another
// program took it over): nothing is on it, so a cut must not take them away.
void TestBEdits::cutThatCouldNotCopyRemovesNothing()
{
    QFETCH(QString, slot);
    EditCommandsEditor &e = *m_pEditor;
    CControl *pA = e.f.control(QStringLiteral("A"), QRectF(10, 20, 30, 40));
    CControl *pB = e.f.control(QStringLiteral("B"), QRectF(50, 20, 30, 40));
    e.select({pA, pB});
    const QList<CControl *> before = e.f.panel->children();
    QClipboard *pClipboard = QGuiApplication::clipboard();
    bool taken = false;
    const QMetaObject::Connection lost = QObject::connect(pClipboard, &QClipboard::dataChanged, [&] {
        if (taken)
            return;
        taken = true;
        pClipboard->clear();
    });

    QVERIFY(QMetaObject::invokeMethod(&e.main, qPrintable(slot)));
    // Disconnected before cleanup's clear() so the handler cannot fire outside this test.
    QObject::disconnect(lost);

    QVERIFY(taken);
    QVERIFY(clipboardBytes().isEmpty());
    QCOMPARE(e.f.panel->children(), before);
    QCOMPARE(e.f.commands()->undoCount(), 0);
    // Still selected, ready for another try.
    QCOMPARE(e.f.tool->selection(), QList<CControl *>({pA, pB}));
}

void TestBEdits::pasteAddsSelectsAndUndoes_data()
{
    QTest::addColumn<QStringList>("copied");
    QTest::newRow("one") << QStringList{"B"};
    QTest::newRow("two") << QStringList{"A", "B"};
}

void TestBEdits::pasteAddsSelectsAndUndoes()
{
    QFETCH(QStringList, copied);
    EditCommandsEditor &e = *m_pEditor;
    CComposite *pSecond = e.f.addPanel(QStringLiteral("Second"));
    QList<CControl *> chosen;
    chosen << e.f.control(QStringLiteral("A"), QRectF(10, 20, 30, 40));
    chosen << e.f.control(QStringLiteral("B"), QRectF(60, 20, 30, 40));
    // With one copied control, A is dropped from the list, so chosen and the pasted children line
    // up index by index.
    if (copied.size() == 1)
        chosen.removeFirst();
    e.select(chosen);
    e.main.copy();
    // The paste goes onto the current panel, so switching to the empty Second panel keeps pasted
    // controls apart from the originals.
    e.f.model.setCurrentPanel(pSecond);
    QCOMPARE(e.f.model.currentPanel(), pSecond);
    e.f.log.clear();

    e.main.paste();
    QCOMPARE(names(pSecond->children()), copied);
    QCOMPARE(e.f.commands()->undoCount(), 1);
    const QList<CControl *> pasted = pSecond->children();
    for (int i = 0; i < pasted.size(); ++i) {
        // Paste builds new objects from the clipboard bytes rather than reusing the copied ones.
        QVERIFY(!chosen.contains(pasted.at(i)));
        QCOMPARE(pasted.at(i)->bounds(), chosen.at(i)->bounds());
        QCOMPARE(pasted.at(i)->model(), &e.f.model);
        QCOMPARE(pasted.at(i)->mode(), CControl::ModeSelected);
    }
    // Every pasted control is the selection; the copied ones no longer are.
    QCOMPARE(e.f.tool->selection(), pasted);
    for (CControl *pControl : chosen)
        QCOMPARE(pControl->mode(), CControl::ModeNormal);
    QVERIFY(e.f.log.contains(SelectionChanged));
    QCOMPARE(names(e.f.panel->children()), QStringList({"A", "B"}));

    e.f.log.clear();
    e.main.undo();
    QVERIFY(pSecond->children().isEmpty());
    QVERIFY(e.f.log.contains(SelectionChanged));
    e.main.redo();
    // Redo adds back the very objects undo took away, so the pointer lists are equal.
    QCOMPARE(pSecond->children(), pasted);
}

void TestBEdits::pasteRefusesHostileClipboard_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // added is the number of controls the paste should put on the panel, and 0 means the whole
    // paste is refused.
    QTest::addColumn<int>("added");
    const QByteArray one = frameXml("P");
    QTest::newRow("sound") << clipboardXml(one) << 1;
    QTest::newRow("sound, two") << clipboardXml(one + frameXml("Q")) << 2;
    // A button whose images are a plain name and a relative path under the built-in images folder
    // is accepted. The geometry here holds only x.
    QTest::newRow("built-in images")
        << clipboardXml(frameXml("P", "<x>1</x>", "button",
                                 "<onimage>mute_on</onimage><offimage>../images/skins/Light/mute_off.png</offimage>"))
        << 1;
    // From here on, every row must add nothing: unparsable, incomplete or differently shaped
    // documents.
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("not xml") << QByteArray("\x01\x02garbage<<") << 0;
    // Cutting 30 bytes off the end leaves unclosed elements.
    QTest::newRow("truncated") << clipboardXml(one + frameXml("Q")).chopped(30) << 0;
    QTest::newRow("wrong root") << ("<Project><Controls>" + one + "</Controls></Project>") << 0;
    QTest::newRow("no controls") << clipboardXml({}) << 0;
    // A tail of a second clipboard document is appended after the first, so the bytes hold more
    // than one root element.
    QTest::newRow("two roots") << clipboardXml(one) + clipboardXml(one).mid(39) << 0;
    QTest::newRow("scenes instead of controls")
        << ("<VMD><Scenes><Scene name=\"S\"><Panels><Panel name=\"P\"><Controls>" + one
            + "</Controls></Panel></Panels></Scene></Scenes></VMD>")
        << 0;
    QTest::newRow("processor beside the controls")
        << ("<VMD><Connections><Connection name=\"Evil\"/></Connections><Controls>" + one + "</Controls></VMD>")
        << 0;
    // Geometry that is too large, overflows a double, or is not a finite number is refused.
    QTest::newRow("huge width") << clipboardXml(frameXml("P", "<x>1</x><width>1e30</width>")) << 0;
    QTest::newRow("overflowing x") << clipboardXml(frameXml("P", "<x>1e999</x>")) << 0;
    QTest::newRow("infinite y") << clipboardXml(frameXml("P", "<y>inf</y>")) << 0;
    QTest::newRow("nan width") << clipboardXml(frameXml("P", "<width>nan</width>")) << 0;
    // A DOCTYPE defines entities that expand into one another, and the control's name uses them.
    QTest::newRow("entities")
        << ("<?xml version=\"1.0\"?><!DOCTYPE VMD [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
            "<VMD><Controls>"
            + frameXml("&b;") + "</Controls></VMD>")
        << 0;
    // The remaining rows give image paths that are absolute, file URLs, or that climb out of the
    // built-in folder with "..".
    QTest::newRow("absolute image path")
        << clipboardXml(frameXml("P", "<x>1</x>", "image", "<path>/etc/passwd</path>")) << 0;
    QTest::newRow("image file url")
        << clipboardXml(frameXml("P", "<x>1</x>", "image", "<path>file:///home/u/.ssh/id_rsa</path>")) << 0;
    QTest::newRow("image out of the built-in folder")
        << clipboardXml(frameXml("P", "<x>1</x>", "button", "<onimage>../images/../../secret.png</onimage>")) << 0;
    QTest::newRow("panel link image in a parent folder")
        << clipboardXml(frameXml("P", "<x>1</x>", "panellink", "<imagepath>../../secret.png</imagepath>")) << 0;
}

void TestBEdits::pasteRefusesHostileClipboard()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, added);
    EditCommandsEditor &e = *m_pEditor;
    e.f.control(QStringLiteral("A"), QRectF(10, 20, 30, 40));
    // Counted before the paste so the later check shows no row, accepted or refused, adds
    // processor nodes.
    const int nodes = e.f.model.rootNode()->childCount();
    offerClipboard(bytes);
    e.f.log.clear();

    e.main.paste();
    // Control A stays in every row; accepted rows add their controls beside it.
    QCOMPARE(e.f.panel->childCount(), 1 + added);
    QCOMPARE(e.f.commands()->undoCount(), added > 0 ? 1 : 0);
    QCOMPARE(e.f.model.rootNode()->childCount(), nodes);
    // Refused without a word: the clipboard may hold anything.
    for (const QString &line : std::as_const(e.f.log))
        QVERIFY2(!line.startsWith(QStringLiteral("box")), qPrintable(line));
}

void TestBEdits::refusedPasteDestroysWhatItBuilt()
{
    EditCommandsEditor &e = *m_pEditor;
    // On a panel of type "template", this paste builds its controls but adds none of them.
    e.f.panel->setPanelType(QStringLiteral("template"));
    offerClipboard(clipboardXml(frameXml("P") + frameXml("Q")));

    auto *pCommand =
        static_cast<BEditPasteCommand *>(BCommandFactory::instance()->createCommand(BCommandId::EditPaste));
    pCommand->setModel(&e.f.model);
    // Driven by hand instead of through the controller, so the command stays reachable after run
    // and its built controls can be inspected.
    pCommand->prepare();
    pCommand->run(0);
    QList<QPointer<CControl>> built;
    for (CControl *pControl : pCommand->controls().children())
        built << pControl;
    QCOMPARE(built.size(), 2);
    QCOMPARE(e.f.commands()->undoCount(), 0);
    QVERIFY(e.f.panel->children().isEmpty());
    delete pCommand;
    // Deletions are flushed so the QPointers show whether deleting the refused command destroyed
    // the controls it had built.
    e.f.flushDeletes();
    for (const QPointer<CControl> &pControl : std::as_const(built))
        QVERIFY(!pControl);

    // The same through the menu: nothing added, nothing filed.
    e.main.paste();
    QVERIFY(e.f.panel->children().isEmpty());
    QCOMPARE(e.f.commands()->undoCount(), 0);
}

// Two editors in one process: what one copies, the other pastes, through
// the system clipboard and its format only.
void TestBEdits::pasteBetweenTwoEditors()
{
    EditCommandsEditor &first = *m_pEditor;
    CControl *pA = first.f.control(QStringLiteral("A"), QRectF(10, 20, 30, 40));
    CControl *pB = first.f.control(QStringLiteral("B"), QRectF(70, 20, 30, 40));
    first.select({pA, pB});
    first.main.copy();
    // The processor is shared, so the first controller is detached before the second editor's
    // constructor attaches its own.
    first.f.commands()->setMainController(nullptr);

    // A second fixture with its own model and panel; only the clipboard connects it to the first.
    auto second = std::make_unique<EditCommandsEditor>();
    second->main.paste();
    const QList<CControl *> pasted = second->f.panel->children();
    QCOMPARE(names(pasted), QStringList({"A", "B"}));
    QCOMPARE(pasted.at(0)->bounds(), pA->bounds());
    QCOMPARE(pasted.at(1)->bounds(), pB->bounds());
    for (CControl *pControl : pasted)
        QCOMPARE(pControl->model(), &second->f.model);
    QCOMPARE(names(first.f.panel->children()), QStringList({"A", "B"}));
    second->main.undo();
    QVERIFY(second->f.panel->children().isEmpty());
    second.reset();
    // Destroying the second editor and its undone paste leaves the first editor's controls
    // untouched.
    QCOMPARE(names(first.f.panel->children()), QStringList({"A", "B"}));
}

void TestBEdits::deleteFallingOutOfTheHistoryDestroysTheControls()
{
    EditCommandsEditor &e = *m_pEditor;
    QPointer<CControl> pA = e.f.control(QStringLiteral("A"), QRectF(10, 20, 30, 40));
    QPointer<CControl> pB = e.f.control(QStringLiteral("B"), QRectF(70, 20, 30, 40));
    e.select({pA, pB});
    e.main.del();
    // Together with the delete, this fills the history to HistoryLimit commands, so the delete is
    // still held and owns A and B.
    for (int i = 0; i < BCommandProcessor::HistoryLimit - 1; ++i)
        e.f.commands()->execute(new RecordingCommand(QString::number(i), &e.f.log));
    e.f.flushDeletes();
    QVERIFY(pA && pB);
    // One more command pushes the delete out of the history. Destroying it, and flushing the
    // deferred deletions, destroys the removed controls.
    e.f.commands()->execute(new RecordingCommand(QStringLiteral("last"), &e.f.log));
    e.f.flushDeletes();
    QVERIFY(!pA);
    QVERIFY(!pB);
    QVERIFY(e.f.panel->children().isEmpty());
}

// A command destroyed while its controls are on the panel leaves them there.
void TestBEdits::removedControlsOwnedOnlyWhileOffThePanel_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<bool>("undoFirst");
    QTest::addColumn<bool>("survive");
    QTest::newRow("cut, done") << "cut" << false << false;
    QTest::newRow("cut, undone") << "cut" << true << true;
    QTest::newRow("delete, done") << "del" << false << false;
    QTest::newRow("delete, undone") << "del" << true << true;
}

void TestBEdits::removedControlsOwnedOnlyWhileOffThePanel()
{
    QFETCH(QString, slot);
    QFETCH(bool, undoFirst);
    QFETCH(bool, survive);
    EditCommandsEditor &e = *m_pEditor;
    QPointer<CControl> pA = e.f.control(QStringLiteral("A"), QRectF(10, 20, 30, 40));
    e.select({pA});
    QVERIFY(QMetaObject::invokeMethod(&e.main, qPrintable(slot)));
    if (undoFirst)
        e.main.undo();
    // Clearing the history destroys the command. After undo, A is back on the panel and survives;
    // without undo, A is off the panel and goes with the command.
    e.f.commands()->clear();
    e.f.flushDeletes();
    QCOMPARE(bool(pA), survive);
    QCOMPARE(e.f.panel->childCount(), survive ? 1 : 0);
}

void TestBEdits::nodeStaysCheckedWhileAControlUsesIt_data()
{
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<bool>("checked");
    QTest::newRow("one of two") << QStringList{"A"} << true;
    QTest::newRow("both") << QStringList{"A", "B"} << false;
}

void TestBEdits::nodeStaysCheckedWhileAControlUsesIt()
{
    QFETCH(QStringList, removed);
    QFETCH(bool, checked);
    EditCommandsEditor &e = *m_pEditor;
    // One node is shared by A on Home and B on Second, so it stays checked until every control
    // using it is removed.
    FakeNode *pNode = e.f.node(QStringLiteral("Input 1"), {{"Level", "Slider"}});
    CComposite *pSecond = e.f.addPanel(QStringLiteral("Second"));
    CControl *pA = e.f.control(QStringLiteral("A"), QRectF(10, 20, 30, 40));
    CControl *pB = e.control(pSecond, QStringLiteral("B"), QRectF(10, 20, 30, 40));
    pA->setNode(pNode);
    pB->setNode(pNode);
    pNode->setChecked(true);
    e.select(removed.size() == 1 ? QList<CControl *>{pA} : QList<CControl *>{pA, pB});

    e.main.del();
    QCOMPARE(pNode->isChecked(), checked);
    // Undo puts the controls back and checks the node again; cut is then run on the same selection
    // and must behave like delete.
    e.main.undo();
    QVERIFY(pNode->isChecked());
    e.select(removed.size() == 1 ? QList<CControl *>{pA} : QList<CControl *>{pA, pB});
    e.main.cut();
    QCOMPARE(pNode->isChecked(), checked);
}

VVB_TEST_MAIN(TestBEdits)
#include "tst_bedits.moc"
