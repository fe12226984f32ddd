#include "commands/BCommandProcessor.h"
#include "controllers/ActionId.h"
#include "controllers/ControllerId.h"
#include "controllers/KMainController.h"
#include "dialogs/DPropDialog.h"
#include "hardware/HNode.h"
#include "hardware/HRoot.h"
#include "model/CCanvas.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "model/MProject.h"
#include "support/DialogDriver.h"
#include "support/EditorFixture.h"
#include "support/TestMain.h"
#include "widgets/MQmlInterface.h"
#include "widgets/WPolygon.h"
#include "widgets/WWidget.h"
#include "xml/XmlWriter.h"

#include <QAbstractButton>
#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include <memory>

// Every undoable operation reached as the user reaches it: after it, Undo
// gives back the saved project exactly as it was before, and Redo exactly as
// it was after. Each row is a setup and an operation, written as steps:
//   graphic KIND X Y        a control from the tool box dropped at X, Y
//   design PATH X Y         a control dragged from the imported design's tree
//   panel LABEL             the design's block of that label dropped as a panel
//   import                  the design file opened, nothing dropped
//   link PATH X Y           the item of PATH below the tree's Links group dropped at X, Y
//   template NAME           Tools › Layout…: a panel of that template added
//   collection              Tools › Layout…: a collection added
//   site PLACE: PATH        the design's parameter PATH dropped on the place of that name
//   select I / also I       a click (a Shift-click) on control I of the panel
//   drag I DX DY            control I dragged by the pointer
//   right I D / bottom I D  control I's right (bottom) handle dragged by D
//   key NAME                an arrow key pressed and released on the canvas
//   type FIELD TEXT         typed key by key into a field of the page on show, then Return
//   tick FIELD / spin FIELD N   a box ticked, a spin box set and confirmed
//   menu TEXT               the main window's action of that text, chosen with no key held
//   menu Shift+TEXT         the same with Shift held
//   vertex I DX DY          control I's first vertex dragged by its handle
//   insert I / remove I     Control-click on I's first edge / Control-Shift on its first vertex
//   canvas INCHES SIDE      Tools › Canvas…: a device of the user's own, that size, Portrait or Landscape
//   fraction I EDGE         no step: control I's stored x, y, width or height has a fraction,
//                           so that a row about exact numbers cannot pass on whole ones
// A row may give steps that, run after the redo, give the project of before
// back by hand (an end narrowed and then typed back).
class TestUndoExact : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void undoAndRedoGiveBackTheProject_data();
    void undoAndRedoGiveBackTheProject();

private:
    bool run(const QString &steps);
    bool step(const QStringList &words);
    CControl *controlAt(const QString &index) const;
    QPoint vertexPoint(const QString &index, qreal along) const;
    // The saved project file.
    QByteArray saved();
    // The panel document as text, to show where two saves differ.
    QString documentText() const;

    std::unique_ptr<EditorFixture> m_pEditor;
    std::unique_ptr<QTemporaryDir> m_pDir;
};

namespace {

// The first line where two texts differ, with the line of the other.
QString firstDifference(const QString &expected, const QString &actual)
{
    const QStringList a = expected.split(QLatin1Char('\n'));
    const QStringList b = actual.split(QLatin1Char('\n'));
    for (int i = 0; i < qMax(a.size(), b.size()); ++i) {
        if (a.value(i) != b.value(i)) {
            QString context;
            for (int j = qMax(0, i - 6); j < i; ++j)
                context += a.value(j).trimmed() + QLatin1Char(' ');
            return QStringLiteral("after %1: expected %2, got %3")
                .arg(context, a.value(i).trimmed(), b.value(i).trimmed());
        }
    }
    return QStringLiteral("the texts are equal");
}

} // namespace

void TestUndoExact::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

void TestUndoExact::init()
{
    m_pDir = std::make_unique<QTemporaryDir>();
    m_pEditor = std::make_unique<EditorFixture>();
    QVERIFY(m_pEditor->isReady());
    QVERIFY(m_pEditor->showPropertiesTab());
}

void TestUndoExact::cleanup()
{
    m_pEditor.reset();
    m_pDir.reset();
}

CControl *TestUndoExact::controlAt(const QString &index) const
{
    return m_pEditor->panel()->childAt(index.toInt());
}

// A point along the first edge of a polygon control, in the window.
QPoint TestUndoExact::vertexPoint(const QString &index, qreal along) const
{
    const CControl *pControl = controlAt(index);
    const WPolygon *pPolygon = pControl ? qobject_cast<WPolygon *>(pControl->widgets().value(0)) : nullptr;
    if (!pPolygon || pPolygon->vertices().size() < 2)
        return QPoint();
    const QPointF point = pPolygon->vertexAt(0) + (pPolygon->vertexAt(1) - pPolygon->vertexAt(0)) * along;
    auto *pItem = qobject_cast<QQuickItem *>(pPolygon->widget());
    return pItem->mapToScene(point).toPoint();
}

bool TestUndoExact::run(const QString &steps)
{
    for (const QString &text : steps.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList words = text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!step(words)) {
            qWarning() << "step failed:" << text;
            for (const CControl *pControl : m_pEditor->panel()->children())
                qWarning() << pControl->type() << pControl->bounds() << pControl->mode();
            return false;
        }
        QCoreApplication::processEvents();
    }
    return true;
}

bool TestUndoExact::step(const QStringList &words)
{
    EditorFixture &editor = *m_pEditor;
    const QString verb = words.value(0);
    const QString rest = words.mid(1).join(QLatin1Char(' '));
    const auto number = [&](int i) { return words.value(i).toInt(); };
    if (verb == QLatin1String("graphic"))
        return editor.drop(words.value(1), number(2), number(3)) != nullptr;
    if (verb == QLatin1String("design")) {
        const int count = int(words.size());
        return editor.dropFromDesign(words.mid(1, count - 3).join(QLatin1Char(' ')), number(count - 2),
                                     number(count - 1))
               != nullptr;
    }
    if (verb == QLatin1String("import"))
        return editor.importDesign();
    if (verb == QLatin1String("link"))
        return editor.dropLink(words.value(1), number(2), number(3)) != nullptr;
    if (verb == QLatin1String("template"))
        return editor.addPanel(rest);
    if (verb == QLatin1String("collection"))
        return editor.addCollection();
    if (verb == QLatin1String("site")) {
        const int colon = int(rest.indexOf(QLatin1String(": ")));
        const CControl *pPlace = colon > 0 ? editor.panel()->findByName(rest.left(colon)) : nullptr;
        WWidget *pSite = pPlace ? pPlace->findWidget(QStringLiteral("dropsite")) : nullptr;
        const QPointer<CControl> pHeld = pSite ? pSite->childControl() : nullptr;
        CControl *pNow = pSite ? editor.dropOnSite(rest.mid(colon + 2), pSite) : nullptr;
        return pNow && pNow != pHeld;
    }
    if (verb == QLatin1String("fraction")) {
        const CControl *pControl = controlAt(words.value(1));
        const QRectF rect = pControl ? pControl->bounds() : QRectF();
        const QString edge = words.value(2);
        const qreal value = edge == QLatin1String("x")       ? rect.x()
                            : edge == QLatin1String("y")     ? rect.y()
                            : edge == QLatin1String("width") ? rect.width()
                                                             : rect.height();
        if (value == std::floor(value))
            qWarning() << "a whole" << edge << value;
        return pControl && value != std::floor(value);
    }
    if (verb == QLatin1String("panel")) {
        HNode *pNode = editor.model()->rootNode()->findByAttribute(QStringLiteral("label"), rest);
        const QPointer<CControl> pBefore = editor.panel();
        editor.model()->qmlInterface()->dropPanel(rest, QString::number(quint64(quintptr(pNode))));
        return pNode && editor.panel() != pBefore;
    }
    if (verb == QLatin1String("select") || verb == QLatin1String("also")) {
        const CControl *pControl = controlAt(words.value(1));
        if (!pControl)
            return false;
        QTest::mouseClick(editor.view(), Qt::LeftButton,
                          verb == QLatin1String("also") ? Qt::ShiftModifier : Qt::NoModifier,
                          editor.controlPoint(pControl, 0.5, 0.5));
        return pControl->mode() == CControl::ModeSelected;
    }
    if (verb == QLatin1String("drag") || verb == QLatin1String("right") || verb == QLatin1String("bottom")) {
        const CControl *pControl = controlAt(words.value(1));
        if (!pControl)
            return false;
        const QPointF grab = verb == QLatin1String("drag") ? QPointF(0.5, 0.5)
                             : verb == QLatin1String("right") ? QPointF(1.0, 0.5)
                                                              : QPointF(0.5, 1.0);
        const QPoint by = verb == QLatin1String("drag") ? QPoint(number(2), number(3))
                          : verb == QLatin1String("right") ? QPoint(number(2), 0)
                                                           : QPoint(0, number(2));
        const QRectF before = pControl->bounds();
        editor.drag(editor.controlPoint(pControl, grab.x(), grab.y()), by);
        return pControl->bounds() != before;
    }
    if (verb == QLatin1String("key")) {
        const Qt::Key key = rest == QLatin1String("Left")    ? Qt::Key_Left
                            : rest == QLatin1String("Right") ? Qt::Key_Right
                            : rest == QLatin1String("Up")    ? Qt::Key_Up
                                                             : Qt::Key_Down;
        const int before = BCommandProcessor::instance()->undoCount();
        QTest::keyClick(editor.view(), key);
        return BCommandProcessor::instance()->undoCount() == before + 1;
    }
    if (verb == QLatin1String("type") || verb == QLatin1String("tick") || verb == QLatin1String("spin")) {
        DPropDialog *pPage = editor.page();
        if (!pPage)
            return false;
        // What the field's mask refuses is not typed, as for the user.
        if (verb == QLatin1String("type"))
            return editor.typeInto(qPrintable(words.value(1)), words.mid(2).join(QLatin1Char(' ')));
        if (verb == QLatin1String("spin")) {
            auto *pSpin = pPage->findChild<QSpinBox *>(words.value(1));
            if (!pSpin || !pSpin->isEnabled())
                return false;
            pSpin->setFocus();
            pSpin->setValue(number(2));
            QTest::keyClick(pSpin, Qt::Key_Return);
            return true;
        }
        auto *pButton = pPage->findChild<QAbstractButton *>(words.value(1));
        if (!pButton || !pButton->isEnabled() || pButton->isChecked())
            return false;
        QTest::mouseClick(pButton, Qt::LeftButton);
        return true;
    }
    if (verb == QLatin1String("menu")) {
        // To the menu with no key held (the Shift of a click before is let
        // go), or with Shift held for "Shift+ENTRY".
        const bool shift = rest.startsWith(QLatin1String("Shift+"));
        const QString text = shift ? rest.mid(6) : rest;
        QTest::mouseMove(editor.view(), QPoint(2, 2));
        if (shift)
            QTest::keyPress(editor.view(), Qt::Key_Shift, Qt::ShiftModifier);
        bool triggered = false;
        for (QAction *pAction : editor.main()->findChildren<QAction *>()) {
            if (!triggered && pAction->text() == text && pAction->isEnabled()) {
                pAction->trigger();
                triggered = true;
            }
        }
        if (shift)
            QTest::keyRelease(editor.view(), Qt::Key_Shift);
        return triggered;
    }
    if (verb == QLatin1String("vertex")) {
        const QPoint from = vertexPoint(words.value(1), 0.0);
        if (from.isNull())
            return false;
        QTest::mouseMove(editor.view(), from);
        editor.drag(from, QPoint(number(2), number(3)));
        return true;
    }
    if (verb == QLatin1String("insert") || verb == QLatin1String("remove")) {
        const bool insert = verb == QLatin1String("insert");
        const QPoint at = vertexPoint(words.value(1), insert ? 0.5 : 0.0);
        if (at.isNull())
            return false;
        const int before = BCommandProcessor::instance()->undoCount();
        QTest::mouseMove(editor.view(), at);
        QTest::mouseClick(editor.view(), Qt::LeftButton,
                          insert ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier, at);
        return BCommandProcessor::instance()->undoCount() == before + 1;
    }
    if (verb == QLatin1String("canvas")) {
        if (!editor.setCanvas(words.value(1), words.value(2)))
            return false;
        const CCanvas *pCanvas = editor.main()->canvas();
        const QQuickItem *pCanvasItem = editor.model()->qmlRootItem()->parentItem();
        return QTest::qWaitFor([&]() {
                   return pCanvasItem->size() == QSizeF(pCanvas->width(), pCanvas->height());
               });
    }
    return false;
}

QByteArray TestUndoExact::saved()
{
    // One name: the archive lists the project file by it.
    const QString path = m_pDir->filePath(QStringLiteral("saved.cpz"));
    if (!m_pEditor->model()->saveProject(path))
        return QByteArray();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString TestUndoExact::documentText() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    XmlWriter writer;
    writer.setDevice(&buffer);
    writer.setEncoding(XmlEncodingUtf8);
    // As the project file: the processors in use, the canvas, the project, the panels.
    MModel *pModel = m_pEditor->model();
    pModel->rootNode()->clearInUse();
    pModel->scenes()->markProcessorInUse();
    QStringList addresses;
    pModel->rootNode()->writeXml(&writer, addresses);
    pModel->canvas()->writeXml(&writer);
    pModel->project()->writeXml(&writer);
    pModel->scenes()->writeXml(&writer);
    writer.flush();
    return QString::fromUtf8(buffer.data());
}

void TestUndoExact::undoAndRedoGiveBackTheProject_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("typedBack");
    const auto row = [](const QString &name, const QString &setup, const QString &operation,
                        const QString &typedBack = QString()) {
        QTest::newRow(qPrintable(name)) << setup << operation << typedBack;
    };

    const QString three = QStringLiteral("graphic Label 40 60; graphic Frame 260 150; graphic Region 120 400; "
                                         "drag 1 7 -3");
    const QString all = three + QStringLiteral("; select 0; also 1; also 2");
    // The design is imported before: an import changes the project too.
    const QString imported = QStringLiteral("design Lobby Gain/Mute 300 420");
    // Drops.
    row("drop from the tool box", "", "graphic Frame 40 60");
    row("drop from the design", imported, "design Lobby Gain/Level 40 40");
    row("drop a panel link beside a fader", "design Lobby Gain/Level 40 40", "link COLLECTION1/Home 160 300");
    // The refresh of the link's undo must not centre the group's fader.
    row("drop a link to Home beside a group's fader", "import; design All Level/Level 40 40",
        "link COLLECTION1/Home 160 300");
    row("drop a link to another collection's Home", "import; collection; design All Level/Level 40 40",
        "link COLLECTION1/Home 160 300");
    row("drop a panel", "design Lobby Gain/Level 40 40", "panel Lobby Gain");
    // Drops on the places of a panel template.
    const QString places = QStringLiteral("import; template Fader Places");
    const QString held = places + QStringLiteral("; site Fader 1: Lobby Gain/Level");
    row("drop a level on a fader place", places, "site Fader 1: Lobby Gain/Level");
    row("drop a mute on a mute place", places, "site Mute 2: Lobby Gain/Mute");
    row("drop a level on an occupied fader place", held, "site Fader 1: All Level/Level");
    // Control 5: the one placed in a place, after the template's five.
    row("delete a control a place holds", held + QStringLiteral("; select 5"), "menu &Delete");
    row("drop on a place whose control was deleted", held + QStringLiteral("; select 5; menu &Delete"),
        "site Fader 1: All Level/Level");
    // Gestures on the canvas, from a place with a fraction (x 77.1176 on this
    // canvas's grid): adding and taking back an offset would not give its
    // last digits back.
    const QString mute = QStringLiteral("design Lobby Gain/Mute 82 40; fraction 0 x");
    row("drag", mute, "drag 0 -19 34");
    row("arrow keys", mute + QStringLiteral("; select 0"), "key Left; key Left; key Down");
    row("resize by the right handle", mute + QStringLiteral("; select 0"), "right 0 23");
    row("resize a fader by the bottom handle", "design Lobby Gain/Level 40 40; select 0", "bottom 0 -40");
    const QString outline = QStringLiteral("graphic Region 60 80; fraction 0 x; select 0");
    row("drag a vertex", outline, "vertex 0 -13 -9");
    row("insert a vertex", outline, "insert 0");
    row("delete a vertex", outline, "remove 0");
    // The Edit menu.
    row("cut", all, "menu Cu&t");
    row("delete", all, "menu &Delete");
    row("paste", all + QStringLiteral("; menu &Copy"), "menu &Paste");
    // The Layout menu.
    for (const char *entry : {"Bring To &Front", "Bring For&ward"})
        row(QLatin1String(entry), three + QStringLiteral("; select 0"), QStringLiteral("menu ") + QLatin1String(entry));
    for (const char *entry : {"Send To &Back", "Send Bac&kward"})
        row(QLatin1String(entry), three + QStringLiteral("; select 2"), QStringLiteral("menu ") + QLatin1String(entry));
    // With Shift the centring entries centre the controls on the canvas.
    for (const char *entry : {"Align &Left", "Align &Right", "Align &Top", "Align &Bottom", "Align &Horizontal Center",
                              "Align &Vertical Center", "Shift+Align &Horizontal Center", "Shift+Align &Vertical Center",
                              "Distribute H&orizontally", "Distribute V&ertically"})
        row(QLatin1String(entry), all, QStringLiteral("menu ") + QLatin1String(entry));
    // Typing into the property pages; the value replaced has a fraction. A
    // region's outline has no handles: the frame's size comes from them.
    const QString region = QStringLiteral("graphic Region 60 80; drag 0 -19 27; select 0");
    const QString frame = QStringLiteral("graphic Frame 60 80; drag 0 -19 27; right 0 13; bottom 0 11; select 0");
    const struct
    {
        const char *field;
        const char *edge;
        const QString &setup;
    } geometry[] = {{"m_pXPosEdit", "x", region},
                    {"m_pYPosEdit", "y", region},
                    {"m_pWidthEdit", "width", frame},
                    {"m_pHeightEdit", "height", frame}};
    for (const auto &[field, edge, placed] : geometry) {
        const QString setup = placed + QStringLiteral("; fraction 0 ") + QLatin1String(edge);
        row(QStringLiteral("type a number in %1").arg(QLatin1String(field)), setup,
            QStringLiteral("type %1 97").arg(QLatin1String(field)));
        // Letters the field's mask refuses leave it empty.
        row(QStringLiteral("type letters in %1").arg(QLatin1String(field)), setup,
            QStringLiteral("type %1 abc").arg(QLatin1String(field)));
    }
    row("caption", "graphic Label 60 80; select 0", "type m_pLabelEdit Hall");
    const QString fader = QStringLiteral("design Lobby Gain/Level 40 40; select 0");
    row("fader horizontal", fader, "tick m_pHorizontalRadioButton");
    row("fader vertical again", fader + QStringLiteral("; tick m_pHorizontalRadioButton"),
        "tick m_pVerticalRadioButton");
    row("resize a horizontal fader", fader + QStringLiteral("; tick m_pHorizontalRadioButton"), "bottom 0 12");
    // The fader's range is -60 .. 12: the narrowed end may be typed back.
    row("narrow a fader's maximum", fader, "type m_pMaxEdit 0", "type m_pMaxEdit 12");
    row("narrow a fader's maximum below zero", fader, "type m_pMaxEdit -6", "type m_pMaxEdit 12");
    row("widen a narrowed maximum again", fader + QStringLiteral("; type m_pMaxEdit -6"), "type m_pMaxEdit 0");
    row("button channel", "design Lobby Gain/Mute 40 40; select 0", "spin m_pChannelSpinBox 2");
    row("use as background image", "graphic Image 60 82; fraction 0 y; select 0",
        "tick m_pUseAsBackgroundCheckbox");
    // A user's sequence undone and redone as a whole.
    row("drop, drag, arrow keys and resize", imported,
        "design Lobby Gain/Mute 82 40; fraction 1 x; drag 1 -49 34; key Left; key Left; right 1 17");
    // A smaller canvas brings the controls it strands back in the same step.
    row("smaller canvas", "canvas 10 Landscape; graphic Frame 700 100; graphic Label 390 160", "canvas 6 Portrait");
}

void TestUndoExact::undoAndRedoGiveBackTheProject()
{
    QFETCH(QString, setup);
    QFETCH(QString, operation);
    QFETCH(QString, typedBack);
    BCommandProcessor *pProcessor = BCommandProcessor::instance();
    QVERIFY(run(setup));
    const QByteArray before = saved();
    const QString beforeText = documentText();
    QVERIFY(!before.isEmpty());
    const int undoBefore = pProcessor->undoCount();

    QVERIFY(run(operation));
    const QByteArray after = saved();
    const QString afterText = documentText();
    const int steps = pProcessor->undoCount() - undoBefore;
    QVERIFY(steps > 0);
    QVERIFY(after != before);

    for (int i = 0; i < steps; ++i)
        m_pEditor->main()->undo();
    QVERIFY2(documentText() == beforeText, qPrintable(firstDifference(beforeText, documentText())));
    QVERIFY(saved() == before);

    for (int i = 0; i < steps; ++i)
        m_pEditor->main()->redo();
    QVERIFY2(documentText() == afterText, qPrintable(firstDifference(afterText, documentText())));
    QVERIFY(saved() == after);

    if (typedBack.isEmpty())
        return;
    QVERIFY(run(typedBack));
    QVERIFY2(documentText() == beforeText, qPrintable(firstDifference(beforeText, documentText())));
    QVERIFY(saved() == before);
}

VVB_TEST_MAIN(TestUndoExact)
#include "tst_undoexact.moc"
