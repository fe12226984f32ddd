#include "commands/BCommandProcessor.h"
#include "controllers/ActionId.h"
#include "controllers/ControllerId.h"
#include "controllers/KMainController.h"
#include "controllers/KTreeController.h"
#include "dialogs/DChooser.h"
#include "dialogs/DMessageBox.h"
#include "dialogs/DPanelSetupDialog.h"
#include "dialogs/DTemplateDialog.h"
#include "dialogs/DTitleDialog.h"
#include "model/CCanvas.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/DialogDriver.h"
#include "support/EditorFixture.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "support/TextAnswer.h"
#include "views/VModel.h"
#include "widgets/MQmlInterface.h"
#include "widgets/WWidget.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QQuickItem>
#include <QQuickStyle>
#include <QStandardItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {

// Tools › Layout…: `act` works the dialog and its tree (all branches open)
// and says whether to press OK; false presses Cancel.
bool layoutRun(EditorFixture &editor, const std::function<bool(DModalDialog *, QTreeView *)> &act)
{
    bool shown = false;
    {
        const ModalAnswer answer([&](DModalDialog *pDialog) {
            auto *pTree = pDialog->findChild<QTreeView *>(QStringLiteral("m_pTreeView"));
            if (!qobject_cast<DPanelSetupDialog *>(pDialog) || !pTree)
                return 0;
            shown = true;
            pTree->expandAll();
            const bool ok = act(pDialog, pTree);
            DialogDriver::press(pDialog, ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
            return ok ? 1 : 0;
        });
        editor.main()->action(ActionId::PanelSetup)->trigger();
    }
    return shown;
}

bool layoutOk(EditorFixture &editor)
{
    return layoutRun(editor, [](DModalDialog *, QTreeView *) { return true; });
}

// Tools › Layout…: the panel clicked, so that the canvas shows it, then Cancel.
bool layoutShow(EditorFixture &editor, const CComposite *pPanel)
{
    bool clicked = false;
    const bool shown = layoutRun(editor, [&](DModalDialog *, QTreeView *pTree) {
        clicked = DialogDriver::clickIndex(pTree, pPanel->treeIndex());
        return false;
    });
    return shown && clicked && editor.panel() == pPanel;
}

// Tools › Layout…: the panel clicked, Edit Title…, the title typed and
// Return, then Cancel.
bool layoutRenameThenCancel(EditorFixture &editor, CComposite *pPanel, const QString &title)
{
    bool renamed = false;
    const bool shown = layoutRun(editor, [&](DModalDialog *pDialog, QTreeView *pTree) {
        if (!DialogDriver::clickIndex(pTree, pPanel->treeIndex()))
            return false;
        const ModalAnswer inner([&](DModalDialog *pTitle) {
            auto *pEdit = pTitle->findChild<QLineEdit *>(QStringLiteral("m_lineEdit"));
            if (!qobject_cast<DTitleDialog *>(pTitle) || !pEdit)
                return 0;
            pEdit->selectAll();
            QTest::keyClicks(pEdit, title);
            QTest::keyClick(pEdit, Qt::Key_Return);
            return pTitle->result();
        });
        renamed = DialogDriver::click(pDialog, QStringLiteral("m_pEditTitle")) && pPanel->name() == title;
        return false;
    });
    return shown && renamed;
}

// File › Save, the first time to `path`: the archive written.
QByteArray layoutSave(EditorFixture &editor, const QString &path)
{
    DChooser::setResponder([path](const DChooser::Request &) { return path; });
    editor.main()->action(ActionId::SaveProject)->trigger();
    DChooser::setResponder({});
    return TestSupport::readAll(path);
}

struct LayoutDrop
{
    QString graphic;
    QPoint at;
};

// A 10" landscape project of an imported design with a second collection:
// the graphics dropped on the second collection's panel, then on the
// first's. The two panels, first then second; none when a step failed.
QList<CComposite *> layoutTwoCollections(EditorFixture &editor, const QList<LayoutDrop> &second,
                                         const QList<LayoutDrop> &first, QList<QPointer<CControl>> &controls)
{
    if (!editor.isReady() || !editor.setCanvas(QStringLiteral("10"), QStringLiteral("Landscape"))
        || !editor.importDesign())
        return {};
    CComposite *pFirst = editor.panel();
    if (!editor.addCollection())
        return {};
    CComposite *pSecond = editor.panel();
    for (const LayoutDrop &drop : second)
        controls << editor.drop(drop.graphic, drop.at.x(), drop.at.y());
    if (!layoutShow(editor, pFirst))
        return {};
    for (const LayoutDrop &drop : first)
        controls << editor.drop(drop.graphic, drop.at.x(), drop.at.y());
    for (const CControl *pControl : std::as_const(controls)) {
        if (!pControl)
            return {};
    }
    return {pFirst, pSecond};
}

QList<QRectF> layoutBoundsOf(const QList<QPointer<CControl>> &controls)
{
    QList<QRectF> rects;
    for (const CControl *pControl : controls)
        rects << (pControl ? pControl->bounds() : QRectF());
    return rects;
}

// The centre of the content on the canvas, within a pixel.
bool layoutCentred(const QRectF &content, qreal canvasWidth)
{
    return qAbs(content.center().x() - canvasWidth / 2.0) < 1.0;
}

} // namespace

// Tools › Layout… in the editor as main() builds it: what the dialog leaves
// behind is what the canvas shows and takes drops on.
class TestLayoutDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newCollectionTakesDrops_data();
    void newCollectionTakesDrops();
    void templateDropSitesTakeParameters();
    void okCentresOnceAndSaysSo();
    void roomCombinationsDoNotCreep();
    void cancelMovesNothing();
    void canvasCentresInOneStep();
    void templateKeptOnCanvas_data();
    void templateKeptOnCanvas();

private:
    QStringList m_messages;
    // Records every message box's text; a choice is answered with its first
    // button, the unsaved changes are not saved, any other box is closed.
    void recordMessages();
};

void TestLayoutDialog::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

void TestLayoutDialog::recordMessages()
{
    m_messages.clear();
    TextAnswer::answerBoxes([this](const QString &, const QString &text) {
        m_messages << text;
        return text.startsWith(QLatin1String("There are unsaved changes")) ? int(QMessageBox::No) : 0;
    });
}

void TestLayoutDialog::newCollectionTakesDrops_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

// Add Collection, the template dialog cancelled, then OK or Cancel: the new
// collection holds a blank panel, the header names it, and a drop lands on it.
void TestLayoutDialog::newCollectionTakesDrops()
{
    QFETCH(bool, ok);
    EditorFixture editor;
    QVERIFY(editor.isReady());
    CComposite *pScenes = editor.model()->scenes();
    QCOMPARE(pScenes->childCount(), 1);
    QStringList shown;
    {
        const ModalAnswer answer([&](DModalDialog *pDialog) {
            shown << pDialog->metaObject()->className();
            if (qobject_cast<DTemplateDialog *>(pDialog)) {
                DialogDriver::press(pDialog, QDialogButtonBox::Cancel);
                return 0;
            }
            auto *pTree = pDialog->findChild<QTreeView *>(QStringLiteral("m_pTreeView"));
            if (!pTree)
                return 0;
            pTree->expandAll();
            const auto *pScene = qobject_cast<const CComposite *>(pScenes->childAt(0));
            DialogDriver::clickIndex(pTree, pScene->treeIndex());
            DialogDriver::click(pDialog, QStringLiteral("m_pAddScene"));
            DialogDriver::press(pDialog, ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
            return ok ? 1 : 0;
        });
        editor.main()->action(ActionId::PanelSetup)->trigger();
    }
    QCOMPARE(shown, (QStringList{"DPanelSetupDialog", "DTemplateDialog"}));
    QCOMPARE(pScenes->childCount(), 2);
    const auto *pNew = qobject_cast<const CComposite *>(pScenes->childAt(1));
    QVERIFY(pNew);
    QCOMPARE(pNew->childCount(), 1);
    QCOMPARE(editor.panel(), pNew->childAt(0));
    const QObject *pHeader = editor.model()->qmlInterface();
    QCOMPARE(pHeader->property("sceneTitle").toString(), pNew->name());
    QCOMPARE(pHeader->property("pageCount").toInt(), 1);

    const QPointer<CControl> pLabel = editor.drop(QStringLiteral("Label"), 60, 80);
    QVERIFY(pLabel);
    QCOMPARE(pLabel->parentComposite(), editor.panel());
}

// The shipped panel template with places for faders and mutes and a command
// button: picked in the template dialog, its places take parameters dragged
// from the project tree, each bound to its node and filling its place.
void TestLayoutDialog::templateDropSitesTakeParameters()
{
    EditorFixture editor;
    QVERIFY(editor.isReady());
    // The design imported, as the first drop does.
    QVERIFY(editor.dropFromDesign(QStringLiteral("Lobby Gain/Mute"), 40, 40));
    QStringList offered;
    {
        const ModalAnswer answer([&](DModalDialog *pDialog) {
            if (qobject_cast<DTemplateDialog *>(pDialog)) {
                auto *pList = pDialog->findChild<QListWidget *>(QStringLiteral("m_pFileList"));
                offered = DialogDriver::rows(pList);
                const QList<QListWidgetItem *> found = pList->findItems(QStringLiteral("Fader Places"), Qt::MatchExactly);
                if (found.isEmpty() || !DialogDriver::clickIndex(pList, pList->indexFromItem(found.first())))
                    return 0;
                DialogDriver::press(pDialog, QDialogButtonBox::Ok);
                return 1;
            }
            auto *pTree = pDialog->findChild<QTreeView *>(QStringLiteral("m_pTreeView"));
            if (!pTree)
                return 0;
            pTree->expandAll();
            DialogDriver::clickIndex(pTree, qobject_cast<CComposite *>(editor.panel())->treeIndex());
            DialogDriver::click(pDialog, QStringLiteral("m_pAddPanel"));
            DialogDriver::press(pDialog, QDialogButtonBox::Ok);
            return 1;
        });
        editor.main()->action(ActionId::PanelSetup)->trigger();
    }
    QVERIFY2(offered.contains(QStringLiteral("Blank Panel")) && offered.contains(QStringLiteral("Fader Places")),
             qPrintable(offered.join(',')));
    CComposite *pPanel = editor.panel();
    QVERIFY(pPanel);
    QCOMPARE(pPanel->name(), QStringLiteral("Fader Places"));
    QCOMPARE(pPanel->panelType(), CComposite::PanelTemplate);
    QVERIFY(pPanel->findByName(QStringLiteral("Command")));
    QVERIFY(pPanel->findByName(QStringLiteral("Command"))->findWidget(QStringLiteral("cmdbutton")));

    auto *pTree = qobject_cast<KTreeController *>(editor.model()->findController(ControllerId::ProjectTree));
    VModel *pItems = pTree ? pTree->itemModel() : nullptr;
    QVERIFY(pItems);
    // No place selected: a drag is one for the panel's free space.
    QCOMPARE(pItems->dragMimeType(), QStringLiteral("application/control"));
    const struct
    {
        QString place;
        QString parameter;
    } drops[] = {{QStringLiteral("Fader 1"), QStringLiteral("Level")}, {QStringLiteral("Mute 2"), QStringLiteral("Mute")}};
    for (const auto &drop : drops) {
        QStandardItem *pItem = EditorFixture::controlItem(pItems, pItems->invisibleRootItem(), drop.parameter);
        QVERIFY2(pItem, qPrintable(drop.parameter));
        const std::unique_ptr<QMimeData> pData(pItems->mimeData({pItem->index()}));
        CControl *pPlace = pPanel->findByName(drop.place);
        QVERIFY2(pPlace, qPrintable(drop.place));
        WWidget *pSite = pPlace->findWidget(QStringLiteral("dropsite"));
        QVERIFY(pSite);
        const QRectF place = pSite->geometry();
        // As the place's drop area hands over a drop.
        editor.model()->qmlInterface()->dropSite(pData->text(),
                                                 QString::fromLatin1(pData->data(pItems->dragMimeType())), pSite);
        CControl *pHeld = pSite->childControl();
        QVERIFY2(pHeld, qPrintable(drop.place));
        QVERIFY(pHeld->node());
        QCOMPARE(pHeld->parentComposite(), pPanel);
        QCOMPARE(pHeld->dropSite(), pPlace);
        QCOMPARE(pHeld->bounds(), place);
    }
    // The fader's name shows over its place.
    CControl *pFader = pPanel->findByName(QStringLiteral("Fader 1"));
    const WWidget *pLabel = pFader->findWidget(QStringLiteral("label"));
    QVERIFY(pLabel);
    QCOMPARE(pLabel->text(), pFader->findWidget(QStringLiteral("dropsite"))->childControl()->name());
}

// A 10" landscape project with controls dropped off centre: OK centres the
// panel once and says so; the second OK moves nothing and the saved files
// are the same.
void TestLayoutDialog::okCentresOnceAndSaysSo()
{
    EditorFixture editor;
    QVERIFY(editor.isReady());
    QVERIFY(editor.setCanvas(QStringLiteral("10"), QStringLiteral("Landscape")));
    QVERIFY(editor.importDesign());
    recordMessages();
    const QPointer<CControl> pLabel = editor.drop(QStringLiteral("Label"), 68, 80);
    QVERIFY(pLabel);
    const QRectF dropped = pLabel->bounds();
    const qreal width = editor.model()->qmlRootItem()->width();
    QVERIFY2(!layoutCentred(dropped, width), qPrintable(QString::number(dropped.x())));

    QVERIFY(layoutOk(editor));
    QVERIFY2(layoutCentred(pLabel->bounds(), width), qPrintable(QString::number(pLabel->bounds().x())));
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().startsWith(QLatin1String("1 panel ")), qPrintable(m_messages.first()));
    QVERIFY2(m_messages.first().contains(QStringLiteral("Tools › Canvas")), qPrintable(m_messages.first()));
    QVERIFY2(!m_messages.first().contains(QLatin1Char('\n')), qPrintable(m_messages.first()));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("centred.cpz"));
    const QByteArray once = layoutSave(editor, path);
    QVERIFY(!once.isEmpty());
    const QRectF centred = pLabel->bounds();
    QVERIFY(layoutOk(editor));
    QCOMPARE(pLabel->bounds(), centred);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(layoutSave(editor, path) == once);
}

// Room-combination controls span the canvas and never move: a panel holding
// them and a label that reaches past their margin settles at the first OK.
void TestLayoutDialog::roomCombinationsDoNotCreep()
{
    EditorFixture editor;
    QVERIFY(editor.isReady());
    QVERIFY(editor.setCanvas(QStringLiteral("10"), QStringLiteral("Landscape")));
    const QPointer<CControl> pFirst = editor.dropFromDesign(QStringLiteral("Ballroom/Combination Control"), 40, 200);
    const QPointer<CControl> pSecond = editor.dropFromDesign(QStringLiteral("Ballroom/Combination Control"), 40, 300);
    const QPointer<CControl> pLabel = editor.drop(QStringLiteral("Label"), 2, 80);
    QVERIFY(pFirst && pSecond && pLabel);
    const QRectF span = pFirst->bounds();
    QVERIFY2(pLabel->bounds().x() < span.x(), qPrintable(QString::number(pLabel->bounds().x())));
    recordMessages();

    QVERIFY(layoutOk(editor));
    const QList<QPointer<CControl>> controls{pFirst, pSecond, pLabel};
    const QList<QRectF> settled = layoutBoundsOf(controls);
    QCOMPARE(pFirst->bounds(), span);
    QVERIFY(layoutOk(editor));
    QCOMPARE(layoutBoundsOf(controls), settled);
    QVERIFY(layoutOk(editor));
    QCOMPARE(layoutBoundsOf(controls), settled);
    QCOMPARE(m_messages.size(), 1);
}

// Renaming a panel, then Cancel: nothing moves on any panel of any
// collection; the saved file differs by the name alone.
void TestLayoutDialog::cancelMovesNothing()
{
    EditorFixture editor;
    QList<QPointer<CControl>> controls;
    const QList<CComposite *> panels =
        layoutTwoCollections(editor, {{QStringLiteral("Label"), {68, 80}}, {QStringLiteral("Frame"), {120, 200}}},
                             {{QStringLiteral("Label"), {600, 60}}}, controls);
    QCOMPARE(panels.size(), 2);
    CComposite *pSecond = panels.at(1);
    const QList<QRectF> dropped = layoutBoundsOf(controls);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("renamed.cpz"));
    const QByteArray before = layoutSave(editor, path);
    QVERIFY(!before.isEmpty());
    const QString oldName = pSecond->name();
    recordMessages();

    QVERIFY(layoutRenameThenCancel(editor, pSecond, QStringLiteral("Stage Left")));
    QCOMPARE(layoutBoundsOf(controls), dropped);
    QVERIFY(m_messages.isEmpty());
    QVERIFY(layoutRenameThenCancel(editor, pSecond, oldName));
    QCOMPARE(layoutBoundsOf(controls), dropped);
    QVERIFY(layoutSave(editor, path) == before);
}

// Tools › Canvas… closed with OK and centring on centres every panel at
// once, in one step that Undo takes back; a later Layout OK finds nothing
// to move and says nothing.
void TestLayoutDialog::canvasCentresInOneStep()
{
    EditorFixture editor;
    QList<QPointer<CControl>> controls;
    const QList<CComposite *> panels =
        layoutTwoCollections(editor, {{QStringLiteral("Label"), {68, 80}}},
                             {{QStringLiteral("Frame"), {600, 200}}, {QStringLiteral("Label"), {500, 60}}}, controls);
    QCOMPARE(panels.size(), 2);
    CComposite *pHome = panels.at(0);
    const QList<QRectF> dropped = layoutBoundsOf(controls);
    const int undo = BCommandProcessor::instance()->undoCount();
    recordMessages();

    QVERIFY(editor.setCanvas(QStringLiteral("10"), QStringLiteral("Landscape")));
    const qreal width = editor.model()->qmlRootItem()->width();
    const QList<QRectF> centred = layoutBoundsOf(controls);
    QVERIFY2(layoutCentred(centred.at(0), width), qPrintable(QString::number(centred.at(0).x())));
    QVERIFY(layoutCentred(centred.at(1).united(centred.at(2)), width));
    QCOMPARE(BCommandProcessor::instance()->undoCount(), undo + 1);
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('|')));
    editor.main()->action(ActionId::Undo)->trigger();
    QCOMPARE(layoutBoundsOf(controls), dropped);
    editor.main()->action(ActionId::Redo)->trigger();
    QCOMPARE(layoutBoundsOf(controls), centred);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("canvas.cpz"));
    const QByteArray saved = layoutSave(editor, path);
    QVERIFY(!saved.isEmpty());
    QVERIFY(layoutOk(editor));
    QCOMPARE(layoutBoundsOf(controls), centred);
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('|')));
    QVERIFY(layoutSave(editor, path) == saved);

    // With centring off, the dialog leaves every control where it is.
    QVERIFY(layoutShow(editor, pHome));
    controls << editor.drop(QStringLiteral("Label"), 40, 330);
    QVERIFY(controls.last());
    const QList<QRectF> offCentre = layoutBoundsOf(controls);
    QVERIFY(editor.setCanvas(QStringLiteral("10"), QStringLiteral("Landscape"), false));
    QCOMPARE(layoutBoundsOf(controls), offCentre);
    QVERIFY(!editor.main()->canvas()->isHorizCenter());
}

void TestLayoutDialog::templateKeptOnCanvas_data()
{
    QTest::addColumn<bool>("newProject"); // the panel of File › New, else one added in Tools › Layout…
    QTest::newRow("added in the layout") << false;
    QTest::newRow("a new project's") << true;
}

// "Fader Places" made a panel on a 7.5" landscape canvas, whose mute places
// lie below it: the template is fitted onto the canvas as one arrangement,
// so each mute place stands below its fader place as drawn, the lowest reach
// the bottom edge, and the user is told how many moved.
void TestLayoutDialog::templateKeptOnCanvas()
{
    QFETCH(bool, newProject);
    EditorFixture editor;
    QVERIFY(editor.isReady());
    QVERIFY(editor.setCanvas(QStringLiteral("7.5"), QStringLiteral("Landscape"), false));
    const qreal height = editor.model()->controlAreaSize().height();
    QVERIFY2(height < 326, qPrintable(QString::number(height)));
    recordMessages();
    if (newProject) {
        const ModalAnswer answer([](DModalDialog *pDialog) {
            auto *pList = pDialog->findChild<QListWidget *>(QStringLiteral("m_pFileList"));
            const QList<QListWidgetItem *> found =
                pList ? pList->findItems(QStringLiteral("Fader Places"), Qt::MatchExactly) : QList<QListWidgetItem *>();
            if (found.isEmpty() || !DialogDriver::clickIndex(pList, pList->indexFromItem(found.first())))
                return 0;
            DialogDriver::press(pDialog, QDialogButtonBox::Ok);
            return 1;
        });
        editor.main()->action(ActionId::NewProject)->trigger();
        // The changed canvas is not kept: the question before New is answered No.
        m_messages.removeIf([](const QString &text) { return text.contains(QLatin1String("unsaved changes")); });
        QCOMPARE(editor.model()->scenes()->name(), QStringLiteral("Fader Places"));
    } else {
        QVERIFY(editor.addPanel(QStringLiteral("Fader Places")));
        QCOMPARE(editor.panel()->name(), QStringLiteral("Fader Places"));
    }
    CComposite *pPanel = editor.panel();
    QVERIFY(pPanel && pPanel->findByName(QStringLiteral("Command")));
    QCOMPARE(m_messages.size(), 1);
    const QString moved = QStringLiteral("%1 controls").arg(pPanel->childCount());
    QVERIFY2(m_messages.first().startsWith(moved), qPrintable(m_messages.first()));
    for (const QString &name : {QStringLiteral("Mute 1"), QStringLiteral("Mute 2")}) {
        const CControl *pPlace = pPanel->findByName(name);
        QVERIFY(pPlace);
        QCOMPARE(pPlace->bounds().bottom(), height);
    }
    for (const CControl *pControl : pPanel->children()) {
        QVERIFY2(pControl->bounds().top() < height, qPrintable(pControl->name()));
        QVERIFY2(pControl->bounds().top() >= 0.0 && pControl->bounds().bottom() < height + 0.01,
                 qPrintable(pControl->name()));
    }
    for (const QString &number : {QStringLiteral("1"), QStringLiteral("2")}) {
        const CControl *pFader = pPanel->findByName(QStringLiteral("Fader ") + number);
        const CControl *pMute = pPanel->findByName(QStringLiteral("Mute ") + number);
        QVERIFY(pFader && pMute);
        QVERIFY2(pMute->bounds().top() >= pFader->bounds().bottom(), qPrintable(number));
        // The caption stays above its place, as small as the place became.
        const WWidget *pTitle = pFader->findWidget(QStringLiteral("label"));
        const WWidget *pSite = pFader->findWidget(QStringLiteral("dropsite"));
        QVERIFY(pTitle && pSite);
        QVERIFY2(pTitle->geometry().bottom() <= pSite->geometry().top() + 0.01,
                 qPrintable(TestSupport::rectText(pTitle->geometry())));
    }
}

VVB_TEST_MAIN(TestLayoutDialog)

#include "tst_layoutdialog.moc"
