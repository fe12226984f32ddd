#include "UndoExactFixture.h"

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


UndoExactFixture::UndoExactFixture() = default;

UndoExactFixture::~UndoExactFixture() = default;

void UndoExactFixture::addColumns()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("typedBack");
}

void UndoExactFixture::addRow(const QString &name, const QString &setup, const QString &operation,
                              const QString &typedBack)
{
    QTest::newRow(qPrintable(name)) << setup << operation << typedBack;
}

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

QString UndoExactFixture::threeControls()
{
    return QStringLiteral("graphic Label 40 60; graphic Frame 260 150; graphic Region 120 400; drag 1 7 -3");
}

QString UndoExactFixture::importedDesign()
{
    return QStringLiteral("design Lobby Gain/Mute 300 420");
}

void UndoExactFixture::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

void UndoExactFixture::init()
{
    m_pDir = std::make_unique<QTemporaryDir>();
    m_pEditor = std::make_unique<EditorFixture>();
    QVERIFY(m_pEditor->isReady());
    QVERIFY(m_pEditor->showPropertiesTab());
}

void UndoExactFixture::cleanup()
{
    m_pEditor.reset();
    m_pDir.reset();
}

CControl *UndoExactFixture::controlAt(const QString &index) const
{
    return m_pEditor->panel()->childAt(index.toInt());
}

// A point along the first edge of a polygon control, in the window.
QPoint UndoExactFixture::vertexPoint(const QString &index, qreal along) const
{
    const CControl *pControl = controlAt(index);
    const WPolygon *pPolygon = pControl ? qobject_cast<WPolygon *>(pControl->widgets().value(0)) : nullptr;
    if (!pPolygon || pPolygon->vertices().size() < 2)
        return QPoint();
    const QPointF point = pPolygon->vertexAt(0) + (pPolygon->vertexAt(1) - pPolygon->vertexAt(0)) * along;
    auto *pItem = qobject_cast<QQuickItem *>(pPolygon->widget());
    return pItem->mapToScene(point).toPoint();
}

bool UndoExactFixture::run(const QString &steps)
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

bool UndoExactFixture::step(const QStringList &words)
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

QByteArray UndoExactFixture::saved()
{
    // One name: the archive lists the project file by it.
    const QString path = m_pDir->filePath(QStringLiteral("saved.cpz"));
    if (!m_pEditor->model()->saveProject(path))
        return QByteArray();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString UndoExactFixture::documentText() const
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

void UndoExactFixture::undoAndRedoGiveBackTheProject()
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
