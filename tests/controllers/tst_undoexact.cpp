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

#include <memory>

// Every undoable operation reached as the user reaches it: after it, Undo
// gives back the saved project exactly as it was before, and Redo exactly as
// it was after. Each row is a setup and an operation, written as steps:
//   graphic KIND X Y        a control from the tool box dropped at X, Y
//   design PATH X Y         a control dragged from the imported design's tree
//   panel LABEL             the design's block of that label dropped as a panel
//   link X Y                a link to the current panel dropped at X, Y
//   select I / also I       a click (a Shift-click) on control I of the panel
//   drag I DX DY            control I dragged by the pointer
//   right I D / bottom I D  control I's right (bottom) handle dragged by D
//   key NAME                an arrow key pressed and released on the canvas
//   type FIELD TEXT         typed into a field of the page on show, then Return
//   tick FIELD / spin FIELD N   a box ticked, a spin box set and confirmed
//   menu TEXT               the main window's action of that text
//   vertex I DX DY          control I's first vertex dragged by its handle
//   insert I / remove I     Control-click on I's first edge / Control-Shift on its first vertex
//   canvas INCHES SIDE      Tools › Canvas…: a device of the user's own, that size, Portrait or Landscape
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
    if (verb == QLatin1String("link")) {
        CComposite *pPanel = editor.panel();
        const int before = pPanel->childCount();
        editor.model()->qmlInterface()->dropLink(pPanel->name(), QString::number(quint64(quintptr(pPanel))),
                                                 number(1), number(2));
        return pPanel->childCount() == before + 1;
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
        if (verb == QLatin1String("type")) {
            auto *pEdit = pPage->findChild<QLineEdit *>(words.value(1));
            if (!pEdit || !pEdit->isEnabled())
                return false;
            pEdit->setFocus();
            pEdit->setText(words.mid(2).join(QLatin1Char(' ')));
            QTest::keyClick(pEdit, Qt::Key_Return);
            return true;
        }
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
        for (QAction *pAction : editor.main()->findChildren<QAction *>()) {
            if (pAction->text() == rest && pAction->isEnabled()) {
                pAction->trigger();
                return true;
            }
        }
        return false;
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
        int shown = 0;
        {
            const ModalAnswer answer([&](DModalDialog *pDialog) {
                ++shown;
                auto *pDevice = pDialog->findChild<QComboBox *>(QStringLiteral("m_pDeviceBox"));
                auto *pSize = pDialog->findChild<QLineEdit *>(QStringLiteral("m_pSizeEdit"));
                auto *pSide = pDialog->findChild<QComboBox *>(QStringLiteral("m_pOrientBox"));
                auto *pBox = pDialog->findChild<QDialogButtonBox *>(QStringLiteral("m_pButtonBox"));
                if (!pDevice || !pSize || !pSide || !pBox)
                    return int(QDialog::Rejected);
                pDevice->setCurrentIndex(0);
                pSize->selectAll();
                QTest::keyClicks(pSize, words.value(1));
                pSide->setCurrentText(words.value(2));
                QTest::mouseClick(pBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
                return pDialog->result();
            });
            editor.main()->action(ActionId::CanvasSetup)->trigger();
        }
        const CCanvas *pCanvas = editor.main()->canvas();
        const QQuickItem *pCanvasItem = editor.model()->qmlRootItem()->parentItem();
        return shown == 1 && QTest::qWaitFor([&]() {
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

    const QString three = QStringLiteral("graphic Label 40 60; graphic Frame 260 150; graphic Region 120 400; "
                                         "drag 1 7 -3");
    const QString all = three + QStringLiteral("; select 0; also 1; also 2");
    // The design is imported before: an import changes the project too.
    const QString imported = QStringLiteral("design Lobby Gain/Mute 300 420");
    // Drops.
    QTest::newRow("drop from the tool box") << "" << "graphic Frame 40 60";
    QTest::newRow("drop from the design") << imported << "design Lobby Gain/Level 40 40";
    QTest::newRow("drop a panel link beside a fader") << "design Lobby Gain/Level 40 40" << "link 160 300";
    QTest::newRow("drop a panel") << "design Lobby Gain/Level 40 40" << "panel Lobby Gain";
    // Gestures on the canvas.
    QTest::newRow("drag") << "design Lobby Gain/Mute 40 40" << "drag 0 -19 34";
    QTest::newRow("arrow keys") << "design Lobby Gain/Mute 40 40; select 0" << "key Left; key Left; key Down";
    QTest::newRow("resize by the right handle") << "design Lobby Gain/Mute 40 40; select 0" << "right 0 23";
    QTest::newRow("resize a fader by the bottom handle") << "design Lobby Gain/Level 40 40; select 0"
                                                         << "bottom 0 -40";
    QTest::newRow("drag a vertex") << "graphic Region 60 80; select 0" << "vertex 0 -13 -9";
    QTest::newRow("insert a vertex") << "graphic Region 60 80; select 0" << "insert 0";
    QTest::newRow("delete a vertex") << "graphic Region 60 80; select 0" << "remove 0";
    // The Edit menu.
    QTest::newRow("cut") << all << "menu Cu&t";
    QTest::newRow("delete") << all << "menu &Delete";
    QTest::newRow("paste") << all + QStringLiteral("; menu &Copy") << "menu &Paste";
    // The Layout menu.
    for (const char *entry : {"Bring To &Front", "Bring For&ward"})
        QTest::addRow("%s", entry) << three + QStringLiteral("; select 0") << QStringLiteral("menu ") + QLatin1String(entry);
    for (const char *entry : {"Send To &Back", "Send Bac&kward"})
        QTest::addRow("%s", entry) << three + QStringLiteral("; select 2") << QStringLiteral("menu ") + QLatin1String(entry);
    for (const char *entry : {"Align &Left", "Align &Right", "Align &Top", "Align &Bottom", "Align &Horizontal Center",
                              "Align &Vertical Center", "Distribute H&orizontally", "Distribute V&ertically"})
        QTest::addRow("%s", entry) << all << QStringLiteral("menu ") + QLatin1String(entry);
    // Typing into the property pages.
    const QString dragged = QStringLiteral("graphic Region 60 80; drag 0 -19 27; select 0");
    for (const char *field : {"m_pXPosEdit", "m_pYPosEdit", "m_pWidthEdit", "m_pHeightEdit"}) {
        QTest::addRow("type a number in %s", field) << dragged << QStringLiteral("type %1 97").arg(field);
        QTest::addRow("type a text in %s", field) << dragged << QStringLiteral("type %1 abc").arg(field);
    }
    QTest::newRow("caption") << "graphic Label 60 80; select 0" << "type m_pLabelEdit Hall";
    QTest::newRow("fader horizontal") << "design Lobby Gain/Level 40 40; select 0" << "tick m_pHorizontalRadioButton";
    QTest::newRow("fader vertical again") << "design Lobby Gain/Level 40 40; select 0; tick m_pHorizontalRadioButton"
                                          << "tick m_pVerticalRadioButton";
    QTest::newRow("resize a horizontal fader")
        << "design Lobby Gain/Level 40 40; select 0; tick m_pHorizontalRadioButton" << "bottom 0 12";
    QTest::newRow("narrow a fader's maximum") << "design Lobby Gain/Level 40 40; select 0" << "type m_pMaxEdit -6";
    QTest::newRow("widen a narrowed maximum again") << "design Lobby Gain/Level 40 40; select 0; type m_pMaxEdit -6"
                                                    << "type m_pMaxEdit 0";
    QTest::newRow("button channel") << "design Lobby Gain/Mute 40 40; select 0" << "spin m_pChannelSpinBox 2";
    QTest::newRow("use as background image") << "graphic Image 60 80; drag 0 3 -7; select 0"
                                             << "tick m_pUseAsBackgroundCheckbox";
    // A user's sequence undone and redone as a whole.
    QTest::newRow("drop, drag, arrow keys and resize")
        << imported << "design Lobby Gain/Mute 40 40; drag 0 -49 34; key Left; key Left; right 0 17";
    // A smaller canvas brings the controls it strands back in the same step.
    QTest::newRow("smaller canvas") << "canvas 10 Landscape; graphic Frame 700 100; graphic Label 390 160"
                                    << "canvas 6 Portrait";
}

void TestUndoExact::undoAndRedoGiveBackTheProject()
{
    QFETCH(QString, setup);
    QFETCH(QString, operation);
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
}

VVB_TEST_MAIN(TestUndoExact)
#include "tst_undoexact.moc"
