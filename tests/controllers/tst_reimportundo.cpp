#include "commands/BCommandProcessor.h"
#include "controllers/ActionId.h"
#include "controllers/KMainController.h"
#include "dialogs/DChooser.h"
#include "dialogs/DMessageBox.h"
#include "dialogs/DModalDialog.h"
#include "dialogs/DVMPReloadWarningDialog.h"
#include "hardware/HNode.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/DesignFixture.h"
#include "support/DialogDriver.h"
#include "support/DrawnCaptions.h"
#include "support/EditorFixture.h"
#include "support/KeyAnswer.h"
#include "support/RowEditor.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "support/TextAnswer.h"
#include "utility/UEditorFolder.h"
#include "widgets/WWidget.h"
#include "xml/XmlWriter.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QHash>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A control as the user meets it again: where it stands, what it is bound to
// and what it draws, and every setting a save writes of it.
struct ReimportedControl
{
    QString panel;
    int index = -1;
    QString binding; // processor key, block label, node ID
    QStringList drawn;
    QByteArray saved;

    static ReimportedControl of(const CControl *pControl, const EditorFixture &editor);
    QString described() const
    {
        return QStringLiteral("%1 #%2, %3, draws %4\n%5")
            .arg(panel)
            .arg(index)
            .arg(binding, drawn.join(QLatin1String("; ")), QString::fromUtf8(saved));
    }
    bool operator==(const ReimportedControl &other) const
    {
        return panel == other.panel && index == other.index && binding == other.binding && drawn == other.drawn
               && saved == other.saved;
    }
};

ReimportedControl ReimportedControl::of(const CControl *pControl, const EditorFixture &editor)
{
    ReimportedControl seen;
    // What the user sees next: every caption laid out in its box.
    TestSupport::waitForFrame(editor.view());
    const CComposite *pPanel = pControl->parentComposite();
    if (pPanel && pPanel->children().contains(const_cast<CControl *>(pControl))) {
        seen.panel = pPanel->name();
        seen.index = int(pPanel->children().indexOf(const_cast<CControl *>(pControl)));
    }
    if (const HNode *pNode = pControl->node()) {
        seen.binding = QStringLiteral("%1 %2 %3").arg(pNode->chassisKey(), pNode->label()).arg(pNode->nodeId());
    }
    for (QQuickItem *pText : DrawnCaptions::shownTexts(pControl)) {
        seen.drawn << pText->property("text").toString() + QLatin1Char(' ')
                          + TestSupport::rectText(DrawnCaptions::boxOnCanvas(pText, editor));
    }
    for (QQuickItem *pImage : DrawnCaptions::shownImages(pControl))
        seen.drawn << QStringLiteral("image ") + TestSupport::rectText(DrawnCaptions::boxOnCanvas(pImage, editor));
    XmlWriter writer;
    writer.setByteArray(&seen.saved);
    const_cast<CControl *>(pControl)->writeXml(&writer);
    writer.flush();
    return seen;
}

} // namespace

// A re-import that removes controls the user placed, after the user said
// OK to it, is taken back with one Edit › Undo: the controls return to their
// panel, bound to the blocks of the design they were bound to, drawn and
// saved as before; Redo removes them again.
class TestReimportUndo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void undoGivesBackWhatTheReimportRemoved_data();
    void undoGivesBackWhatTheReimportRemoved();
    void stepWhoseDesignNoLongerReadsKeepsItsPlace_data();
    void stepWhoseDesignNoLongerReadsKeepsItsPlace();

private:
    // Answers the box by moving the focus with Tab to the button of that text
    // and pressing Space on it; the text of the button pressed.
    static QString pressWithKeys(QMessageBox *pBox, const QString &button);
    // The files of that name the editor keeps aside, with their bytes.
    static QHash<QString, QByteArray> keptAside(const QString &name);
    bool triggered(int actionId) const;
    bool enabled(int actionId) const;

    // One editor for the rows, as a new one would be for each.
    RowEditor m_rows{{QStringLiteral("undoGivesBackWhatTheReimportRemoved")}};
    EditorFixture *m_pEditor = nullptr;
    std::unique_ptr<QTemporaryDir> m_pDir;
};

void TestReimportUndo::init()
{
    m_rows.init();
    m_pEditor = &m_rows.fresh();
    QVERIFY(m_pEditor->isReady());
    m_pDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pDir->isValid());
}

void TestReimportUndo::cleanup()
{
    DChooser::setResponder({});
    DMessageBox::setBoxResponder({});
    DModalDialog::setResponder({});
    m_pEditor = nullptr;
    m_pDir.reset();
}

QString TestReimportUndo::pressWithKeys(QMessageBox *pBox, const QString &button)
{
    for (int step = 0; step < 4; ++step) {
        const auto *pFocus = qobject_cast<QPushButton *>(QApplication::focusWidget());
        if (pFocus && pFocus->window() == pBox && pFocus->text().remove(QLatin1Char('&')) == button)
            return KeyAnswer::type(pBox, Qt::Key_Space).pressed.remove(QLatin1Char('&'));
        if (!KeyAnswer::type(pBox, Qt::Key_Tab).active)
            break;
    }
    return QString();
}

QHash<QString, QByteArray> TestReimportUndo::keptAside(const QString &name)
{
    QHash<QString, QByteArray> files;
    QDirIterator it(UEditorFolder::instance()->path(), {name}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, TestSupport::readAll(path));
    }
    return files;
}

bool TestReimportUndo::triggered(int actionId) const
{
    QAction *pAction = m_pEditor->main()->action(actionId);
    if (!pAction || !pAction->isEnabled())
        return false;
    pAction->trigger();
    return true;
}

bool TestReimportUndo::enabled(int actionId) const
{
    QAction *pAction = m_pEditor->main()->action(actionId);
    return pAction && pAction->isEnabled();
}

void TestReimportUndo::undoGivesBackWhatTheReimportRemoved_data()
{
    QTest::addColumn<QString>("next");     // "combiner": the annex combiner gone; "moved": the gain block under
                                           // the annex rack; "rack": the annex rack gone with its blocks
    QTest::addColumn<bool>("watcher");     // the design saved again, seen by the watcher; else File › Open VMP File…
    QTest::addColumn<QString>("dropAfter"); // dragged from the tree after the re-import, undone first
    QTest::addColumn<QStringList>("drops"); // what is dragged from the tree; the first ones the import removes
    QTest::addColumn<int>("removed");
    const QStringList combiner{QStringLiteral("Annex Combiner/Input Mute"),
                               QStringLiteral("Annex Combiner/Output Mute"),
                               QStringLiteral("Annex Combiner/Input Level"), QStringLiteral("Mic Inputs/Level")};
    const QStringList gain{QStringLiteral("Lobby Gain/Level"), QStringLiteral("Lobby Gain/Mute"),
                           QStringLiteral("Mic Inputs/Level")};
    const QStringList rack{QStringLiteral("Dante/Meter 1"), QStringLiteral("Annex Combiner/Input Mute"),
                           QStringLiteral("Lobby Gain/Level")};
    // The gain block moved: a control of it dropped after the import is bound
    // to a node the undo removes.
    QTest::newRow("block gone, open") << "combiner" << false << QString() << combiner << 3;
    QTest::newRow("block gone, reload") << "combiner" << true << QString() << combiner << 3;
    QTest::newRow("block gone, reload, label after") << "combiner" << true << "Label" << combiner << 3;
    QTest::newRow("block moved, open") << "moved" << false << QString() << gain << 2;
    QTest::newRow("block moved, reload, its level after")
        << "moved" << true << "Lobby Gain/Level" << gain << 2;
    QTest::newRow("processor gone, open, mute after") << "rack" << false << "Mic Inputs/Mute" << rack << 2;
    QTest::newRow("processor gone, reload") << "rack" << true << QString() << rack << 2;
}

// Save, then a design without the blocks: the reload question answered Yes
// (or File › Open VMP File… past its warning) and the question naming the
// controls answered OK, with keys. Undo (after the undo of a later drop)
// puts back the design before and the controls as they were; Redo removes
// them again and offers no more; a second Undo and Save As keep them for
// the next File › Open.
void TestReimportUndo::undoGivesBackWhatTheReimportRemoved()
{
    QFETCH(QString, next);
    QFETCH(bool, watcher);
    QFETCH(QString, dropAfter);
    QFETCH(QStringList, drops);
    QFETCH(int, removed);
    const DesignFixture design;
    QVERIFY(m_pEditor->importDesign(design));
    QList<QPointer<CControl>> controls;
    for (int i = 0; i < drops.size(); ++i) {
        const QPoint point(60 + 110 * (i % 3), 60 + 110 * (i / 3));
        QVERIFY2(m_pEditor->dragToCanvas(drops.at(i), point), qPrintable(drops.at(i)));
        controls << m_pEditor->panel()->children().last();
        QVERIFY(controls.last() && controls.last()->node());
    }
    const QString site = m_pDir->filePath(QStringLiteral("site.cpz"));
    QVERIFY(m_pEditor->saveProjectAs(site));
    MModel *pModel = m_pEditor->model();
    const QString designPath = pModel->designFilePath();
    QList<ReimportedControl> before;
    for (const QPointer<CControl> &pControl : std::as_const(controls))
        before << ReimportedControl::of(pControl, *m_pEditor);

    DesignFixture nextDesign = design;
    if (next == QLatin1String("combiner")) {
        nextDesign.nodes.removeAt(nextDesign.indexOf("Annex Combiner"));
    } else if (next == QLatin1String("moved")) {
        const QByteArray gainNode = nextDesign.nodes.takeAt(nextDesign.indexOf("Lobby Gain"));
        nextDesign.nodes.insert(nextDesign.indexOf("Annex Rack") + 1, gainNode);
    } else {
        nextDesign.nodes = nextDesign.nodes.mid(0, nextDesign.indexOf("Annex Rack"));
    }
    QStringList asked;
    QStringList pressed;
    DMessageBox::setBoxResponder([&asked, &pressed](QMessageBox *pBox) {
        asked << pBox->text();
        const bool question = pBox->text().contains(QLatin1String("Do you want to import it?"));
        pressed << pressWithKeys(pBox, question ? QStringLiteral("OK") : QStringLiteral("Yes"));
    });
    // The warning before the chooser, answered Yes.
    DModalDialog::setResponder([](DModalDialog *pDialog) {
        return qobject_cast<DVMPReloadWarningDialog *>(pDialog) ? 1 : 0;
    });
    QString nextPath;
    if (watcher) {
        nextPath = nextDesign.write(QFileInfo(designPath).path(), QFileInfo(designPath).fileName());
        QVERIFY(!nextPath.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(pressed.size() == 2, 10000);
    } else {
        nextPath = nextDesign.write(m_pDir->path(), QStringLiteral("next.vmp"));
        DChooser::setResponder([nextPath](const DChooser::Request &) { return nextPath; });
        QVERIFY(triggered(ActionId::OpenDesign));
    }
    QCOMPARE(pressed, watcher ? QStringList({QStringLiteral("Yes"), QStringLiteral("OK")})
                              : QStringList{QStringLiteral("OK")});
    // Asked before the user answers: what goes, that Undo gives it back, and what Undo no longer reaches.
    QVERIFY2(asked.last().contains(QLatin1String("Undo gives them back with the design they are bound to, but what "
                                                 "was done before the import can no longer be undone.")),
             qPrintable(asked.last()));
    QCOMPARE(pModel->designFilePath(), nextPath);
    const auto onPanel = [this](const QPointer<CControl> &pControl) {
        return pControl && m_pEditor->panel()->children().contains(pControl.data());
    };
    for (int i = 0; i < controls.size(); ++i)
        QCOMPARE(onPanel(controls.at(i)), i >= removed);
    QVERIFY(enabled(ActionId::Undo));
    QVERIFY(!enabled(ActionId::Redo));
    if (!dropAfter.isEmpty()) {
        QVERIFY(m_pEditor->dragToCanvas(dropAfter, QPoint(170, 170)));
        QVERIFY(triggered(ActionId::Undo));
        QVERIFY(enabled(ActionId::Redo));
    }

    QVERIFY(triggered(ActionId::Undo));

    for (int i = 0; i < controls.size(); ++i) {
        QVERIFY2(onPanel(controls.at(i)), qPrintable(drops.at(i)));
        const ReimportedControl after = ReimportedControl::of(controls.at(i), *m_pEditor);
        QVERIFY2(after == before.at(i), qPrintable(drops.at(i) + QLatin1Char('\n') + after.described()
                                                   + QLatin1String("\nwas\n") + before.at(i).described()));
        // Bound to a block of the design back in the tree, under its processor.
        const HNode *pNode = controls.at(i)->node();
        QVERIFY(pNode && pNode->parentNode());
    }
    QCOMPARE(pModel->designFilePath(), designPath);
    QVERIFY(!enabled(ActionId::Undo));
    QVERIFY(enabled(ActionId::Redo));
    QVERIFY(pModel->isModified());

    QVERIFY(triggered(ActionId::Redo));
    for (int i = 0; i < controls.size(); ++i)
        QCOMPARE(onPanel(controls.at(i)), i >= removed);
    QCOMPARE(pModel->designFilePath(), nextPath);
    // What was dropped after the import was dropped on a tree that was put back since.
    QVERIFY(!enabled(ActionId::Redo));
    QVERIFY(enabled(ActionId::Undo));

    QVERIFY(triggered(ActionId::Undo));
    const QString kept = m_pDir->filePath(QStringLiteral("kept.cpz"));
    QVERIFY(m_pEditor->saveProjectAs(kept));
    QVERIFY(m_pEditor->openProject(kept));
    for (int i = 0; i < controls.size(); ++i) {
        const CControl *pOpened = m_pEditor->panel()->childAt(before.at(i).index);
        QVERIFY2(pOpened, qPrintable(drops.at(i)));
        const ReimportedControl opened = ReimportedControl::of(pOpened, *m_pEditor);
        QCOMPARE(opened.saved, before.at(i).saved);
        QCOMPARE(opened.binding, before.at(i).binding);
    }
}

void TestReimportUndo::stepWhoseDesignNoLongerReadsKeepsItsPlace_data()
{
    QTest::addColumn<bool>("redo");
    QTest::newRow("undo") << false;
    QTest::newRow("redo") << true;
}

// The copy of the design an Undo (or a Redo) of the re-import puts back no
// longer reads: the user is told, and the step is not taken. It stays
// offered, the saved project stays saved, the design and the controls stay
// as they are, and the controls it keeps are not lost: once the copy reads
// again, the same step gives them back (or takes them away).
void TestReimportUndo::stepWhoseDesignNoLongerReadsKeepsItsPlace()
{
    QFETCH(bool, redo);
    const DesignFixture design;
    QVERIFY(m_pEditor->importDesign(design));
    const QStringList drops{QStringLiteral("Annex Combiner/Input Mute"), QStringLiteral("Mic Inputs/Level")};
    QList<QPointer<CControl>> controls;
    for (int i = 0; i < drops.size(); ++i) {
        QVERIFY2(m_pEditor->dragToCanvas(drops.at(i), QPoint(60 + 110 * i, 60)), qPrintable(drops.at(i)));
        controls << m_pEditor->panel()->children().last();
    }
    MModel *pModel = m_pEditor->model();
    const QString designPath = pModel->designFilePath();
    DesignFixture nextDesign = design;
    nextDesign.nodes.removeAt(nextDesign.indexOf("Annex Combiner"));
    const QString nextPath = nextDesign.write(m_pDir->path(), QStringLiteral("next.vmp"));
    QStringList told;
    TextAnswer::answerBoxes([&told](const QString &title, const QString &text) {
        told << title + QLatin1Char('|') + text;
        return int(QMessageBox::Ok);
    });
    ModalAnswer warning([](DModalDialog *pDialog) {
        DialogDriver::press(pDialog, QDialogButtonBox::Yes);
        return 0;
    });
    DChooser::setResponder([nextPath](const DChooser::Request &) { return nextPath; });
    QVERIFY(triggered(ActionId::OpenDesign));
    QCOMPARE(pModel->designFilePath(), nextPath);
    if (redo)
        QVERIFY(triggered(ActionId::Undo));
    const auto onPanel = [this](const QPointer<CControl> &pControl) {
        return pControl && m_pEditor->panel()->children().contains(pControl.data());
    };
    QCOMPARE(onPanel(controls.first()), redo);
    QVERIFY(m_pEditor->saveProjectAs(m_pDir->filePath(QStringLiteral("site.cpz"))));
    QVERIFY(!pModel->isModified());
    const QHash<QString, QByteArray> copies = keptAside(QFileInfo(redo ? nextPath : designPath).fileName());
    QVERIFY(!copies.isEmpty());
    for (auto it = copies.cbegin(); it != copies.cend(); ++it)
        QVERIFY(TestSupport::writeAll(it.key(), it.value().left(it.value().size() / 2)));
    told.clear();

    QVERIFY(triggered(redo ? ActionId::Redo : ActionId::Undo));

    QCOMPARE(told.size(), 1);
    QCOMPARE(enabled(ActionId::Undo), !redo);
    QCOMPARE(enabled(ActionId::Redo), redo);
    QCOMPARE(BCommandProcessor::instance()->undoCount(), redo ? 0 : 1);
    QCOMPARE(BCommandProcessor::instance()->redoCount(), redo ? 1 : 0);
    QVERIFY(!pModel->isModified());
    QCOMPARE(pModel->designFilePath(), redo ? designPath : nextPath);
    QVERIFY(controls.first());
    QCOMPARE(onPanel(controls.first()), redo);
    QVERIFY(onPanel(controls.last()));

    for (auto it = copies.cbegin(); it != copies.cend(); ++it)
        QVERIFY(TestSupport::writeAll(it.key(), it.value()));
    QVERIFY(triggered(redo ? ActionId::Redo : ActionId::Undo));
    QCOMPARE(told.size(), 1);
    QCOMPARE(pModel->designFilePath(), redo ? nextPath : designPath);
    QCOMPARE(onPanel(controls.first()), !redo);
    QVERIFY(onPanel(controls.last()));
    QVERIFY(pModel->isModified());
}

VVB_TEST_MAIN(TestReimportUndo)
#include "tst_reimportundo.moc"
