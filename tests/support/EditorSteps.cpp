/*
 * Turns a ";"-separated script into user actions on an EditorFixture. `run` splits the script into
 * steps and each step into words. `step` matches the first word and drives the fixture (drops,
 * clicks, drags, keys, menu actions, fields of the page) or, for "panel", the model's QML
 * interface. Each step answers whether the editor changed as the user would expect. Pending events
 * are processed after every step, and `run` only succeeds once the view has drawn a frame after
 * the last one. The design given at construction is copied once and serves every import and design
 * drop. Controls are named by the number handed to the current panel's `childAt`, looked up anew
 * at each step.
 */
#include "EditorSteps.h"

#include "commands/BCommandProcessor.h"
#include "controllers/KMainController.h"
#include "dialogs/DPropDialog.h"
#include "hardware/HNode.h"
#include "hardware/HRoot.h"
#include "model/CCanvas.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/DesignFixture.h"
#include "support/EditorFixture.h"
#include "support/TestSupport.h"
#include "widgets/MQmlInterface.h"
#include "widgets/WPolygon.h"
#include "widgets/WWidget.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QSpinBox>
#include <QTest>

#include <cmath>


// Hands on a default-built DesignFixture, so these steps import and drop from that design.
EditorSteps::EditorSteps(EditorFixture *pEditor)
    : EditorSteps(pEditor, DesignFixture())
{
}

// The design is copied into a fixture the steps own, so the caller's may go once the steps are
// built.
EditorSteps::EditorSteps(EditorFixture *pEditor, const DesignFixture &design)
    : m_pEditor(pEditor)
    , m_pDesign(std::make_unique<DesignFixture>(design))
{
}

EditorSteps::~EditorSteps() = default;

CControl *EditorSteps::controlAt(const QString &index) const
{
    // The panel is read at each call, so after a "panel" or "template" step an index names a
    // control of the new current panel. A word that is not a number gives 0 through `toInt`.
    return m_pEditor->panel()->childAt(index.toInt());
}

// A point along the first edge of a polygon control, in the window.
QPoint EditorSteps::vertexPoint(const QString &index, qreal along) const
{
    // A null point means failure to the callers: no control, a first widget that is not a
    // WPolygon, or fewer than two vertices.
    const CControl *pControl = controlAt(index);
    const WPolygon *pPolygon = pControl ? qobject_cast<WPolygon *>(pControl->widgets().value(0)) : nullptr;
    if (!pPolygon || pPolygon->vertices().size() < 2)
        return QPoint();
    // Linear between the first two vertices: with vertices (0,0) and (10,4), along 0.5 gives (5,2)
    // in the item's coordinates, then mapped to the scene, which is the window point.
    const QPointF point = pPolygon->vertexAt(0) + (pPolygon->vertexAt(1) - pPolygon->vertexAt(0)) * along;
    auto *pItem = qobject_cast<QQuickItem *>(pPolygon->widget());
    return pItem->mapToScene(point).toPoint();
}

bool EditorSteps::run(const QString &steps)
{
    // Skipping empty parts lets a trailing or doubled ";" and extra spaces between words pass
    // without an empty step or word.
    for (const QString &text : steps.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList words = text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!step(words)) {
            qWarning() << "step failed:" << text;
            // Each control of the current panel is warned with its type, bounds and mode, so the
            // log shows the panel as the failing step left it.
            for (const CControl *pControl : m_pEditor->panel()->children())
                qWarning() << pControl->type() << pControl->bounds() << pControl->mode();
            return false;
        }
        // Queued work of one step (posted events, deferred updates) is let run before the next
        // step looks at the editor.
        QCoreApplication::processEvents();
    }
    // The user goes on from what the canvas draws: the steps are done once it has drawn them.
    if (!TestSupport::waitForFrame(m_pEditor->view())) {
        qWarning() << "no frame drawn after the steps:" << steps;
        return false;
    }
    return true;
}

bool EditorSteps::step(const QStringList &words)
{
    EditorFixture &editor = *m_pEditor;
    const QString verb = words.value(0);
    const QString rest = words.mid(1).join(QLatin1Char(' '));
    // A missing or non-numeric word gives 0.
    const auto number = [&](int i) { return words.value(i).toInt(); };
    const int count = int(words.size());
    // A kind or path of several words, then the place.
    const QString named = words.mid(1, count - 3).join(QLatin1Char(' '));
    // "named" takes the words between the verb and the last two: "graphic Setup Button 10 20" has
    // count 5, so words 1 and 2 give "Setup Button", with x 10 and y 20.
    if (verb == QLatin1String("graphic"))
        return editor.drop(named, number(count - 2), number(count - 1)) != nullptr;
    if (verb == QLatin1String("design"))
        return editor.dropFromDesign(named, number(count - 2), number(count - 1), *m_pDesign) != nullptr;
    if (verb == QLatin1String("import"))
        return editor.importDesign(*m_pDesign);
    if (verb == QLatin1String("link"))
        return editor.dropLink(words.value(1), number(2), number(3)) != nullptr;
    if (verb == QLatin1String("template"))
        return editor.addPanel(rest);
    if (verb == QLatin1String("collection"))
        return editor.addCollection();
    if (verb == QLatin1String("site")) {
        // "site Frame1: Group/Param" splits at the first ": ": the place's name before it, the
        // parameter path after. A colon at 0 or none fails.
        const int colon = int(rest.indexOf(QLatin1String(": ")));
        const CControl *pPlace = colon > 0 ? editor.panel()->findByName(rest.left(colon)) : nullptr;
        WWidget *pSite = pPlace ? pPlace->findWidget(QStringLiteral("dropsite")) : nullptr;
        // Held through a QPointer, so a control the drop deletes reads as null. The step passes
        // only when the site then holds a control other than the one it held.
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
        // Only the warning and the result use the value. An edge word other than x, y or width
        // reads the height, and a missing control reads an empty rect and fails.
        if (value == std::floor(value))
            qWarning() << "a whole" << edge << value;
        return pControl && value != std::floor(value);
    }
    if (verb == QLatin1String("panel")) {
        // The node is found by its "label" attribute, and its address in decimal is the identifier
        // `dropPanel` receives. Success needs the node and a current panel other than the one
        // before.
        HNode *pNode = editor.model()->rootNode()->findByAttribute(QStringLiteral("label"), rest);
        const QPointer<CControl> pBefore = editor.panel();
        editor.model()->qmlInterface()->dropPanel(rest, QString::number(quint64(quintptr(pNode))));
        return pNode && editor.panel() != pBefore;
    }
    if (verb == QLatin1String("select") || verb == QLatin1String("also")) {
        const CControl *pControl = controlAt(words.value(1));
        if (!pControl)
            return false;
        const bool also = verb == QLatin1String("also");
        // A click at the control's centre, with Shift for "also" to add to the selection. Either
        // way the control must then be in ModeSelected.
        QTest::mouseClick(editor.view(), Qt::LeftButton, also ? Qt::ShiftModifier : Qt::NoModifier,
                          editor.controlPoint(pControl, 0.5, 0.5));
        if (pControl->mode() != CControl::ModeSelected)
            return false;
        // The page of the one control picked, for the steps that type into it.
        return also
               || (editor.showPropertiesTab() && QTest::qWaitFor([&]() { return editor.page() != nullptr; }));
    }
    if (verb == QLatin1String("drag") || verb == QLatin1String("right") || verb == QLatin1String("bottom")) {
        const CControl *pControl = controlAt(words.value(1));
        if (!pControl)
            return false;
        // Where the pointer takes hold: the centre for "drag", the middle of the right edge for
        // "right", the middle of the bottom edge for "bottom". So "right 2 30" grabs (1.0, 0.5)
        // and moves by (30, 0).
        const QPointF grab = verb == QLatin1String("drag") ? QPointF(0.5, 0.5)
                             : verb == QLatin1String("right") ? QPointF(1.0, 0.5)
                                                              : QPointF(0.5, 1.0);
        const QPoint by = verb == QLatin1String("drag") ? QPoint(number(2), number(3))
                          : verb == QLatin1String("right") ? QPoint(number(2), 0)
                                                           : QPoint(0, number(2));
        const QRectF before = pControl->bounds();
        const QPoint from = editor.controlPoint(pControl, grab.x(), grab.y());
        // Handles are waited for because the frame's grips follow a change of size a frame later.
        // Any change of bounds counts as success.
        if (verb != QLatin1String("drag") && !editor.waitForGripAt(pControl, from))
            return false;
        editor.drag(from, by);
        return pControl->bounds() != before;
    }
    if (verb == QLatin1String("key")) {
        // Any name other than Left, Right or Up gives Down.
        const Qt::Key key = rest == QLatin1String("Left")    ? Qt::Key_Left
                            : rest == QLatin1String("Right") ? Qt::Key_Right
                            : rest == QLatin1String("Up")    ? Qt::Key_Up
                                                             : Qt::Key_Down;
        // The key must add exactly one undo step: none, or two, fails.
        const int before = BCommandProcessor::instance()->undoCount();
        QTest::keyClick(editor.view(), key);
        return BCommandProcessor::instance()->undoCount() == before + 1;
    }
    if (verb == QLatin1String("type") || verb == QLatin1String("paste") || verb == QLatin1String("tick")
        || verb == QLatin1String("spin")) {
        DPropDialog *pPage = editor.page();
        if (!pPage)
            return false;
        // What the field's mask refuses is not typed, as for the user.
        if (verb == QLatin1String("type"))
            return editor.typeInto(qPrintable(words.value(1)), words.mid(2).join(QLatin1Char(' ')));
        if (verb == QLatin1String("paste"))
            return editor.pasteInto(qPrintable(words.value(1)), words.mid(2).join(QLatin1Char(' ')));
        if (verb == QLatin1String("spin")) {
            // The value is set directly, then Return confirms it as a user would. A missing or
            // disabled spin box fails.
            auto *pSpin = pPage->findChild<QSpinBox *>(words.value(1));
            if (!pSpin || !pSpin->isEnabled())
                return false;
            pSpin->setFocus();
            pSpin->setValue(number(2));
            QTest::keyClick(pSpin, Qt::Key_Return);
            return true;
        }
        // "tick" fails on a box already checked, so each tick step must change the box's state.
        auto *pButton = pPage->findChild<QAbstractButton *>(words.value(1));
        if (!pButton || !pButton->isEnabled() || pButton->isChecked())
            return false;
        QTest::mouseClick(pButton, Qt::LeftButton);
        return true;
    }
    if (verb == QLatin1String("pick")) {
        // Down or up through the list key by key until the entry shows.
        auto *pBox = editor.page() ? editor.page()->findChild<QComboBox *>(words.value(1)) : nullptr;
        // `findText` needs the exact entry text; an entry the box lacks fails before any key.
        const int wanted = pBox ? pBox->findText(words.value(2)) : -1;
        if (wanted < 0)
            return false;
        pBox->setFocus();
        while (pBox->currentIndex() != wanted) {
            const int before = pBox->currentIndex();
            QTest::keyClick(pBox, before < wanted ? Qt::Key_Down : Qt::Key_Up);
            // A key that leaves the index where it was (an end of the list, an entry the box
            // skips) ends the step with false instead of looping.
            if (pBox->currentIndex() == before)
                return false;
        }
        return true;
    }
    if (verb == QLatin1String("menu") || verb == QLatin1String("level")) {
        // To the menu with no key held (the Shift of a click before is let
        // go), or with Shift held for "Shift+ENTRY".
        const bool shift = rest.startsWith(QLatin1String("Shift+"));
        const QString text = shift ? rest.mid(6) : rest;
        // A move with no modifiers first, so the view no longer counts a Shift from an earlier
        // Shift-click. For "Shift+" a Shift press is held across the trigger.
        QTest::mouseMove(editor.view(), QPoint(2, 2));
        if (shift)
            QTest::keyPress(editor.view(), Qt::Key_Shift, Qt::ShiftModifier);
        bool triggered = false;
        // Every QAction below the main controller is looked at; only the first enabled one of
        // exactly that text is triggered. Disabled matches are passed over, and none at all fails
        // the step.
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
        // The handle sits on the first vertex (along 0). The pointer hovers there before the press
        // so the handle is under it.
        const QPoint from = vertexPoint(words.value(1), 0.0);
        if (from.isNull())
            return false;
        QTest::mouseMove(editor.view(), from);
        editor.drag(from, QPoint(number(2), number(3)));
        return true;
    }
    if (verb == QLatin1String("insert") || verb == QLatin1String("remove")) {
        const bool insert = verb == QLatin1String("insert");
        // Insert clicks the middle of the first edge with Control; remove clicks the first vertex
        // with Control and Shift. Each must add exactly one undo step.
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
        // Centring stays at its default and no ratio is picked. Then the step waits until the
        // canvas item, the parent of the QML root, takes the canvas's new width and height.
        if (!editor.setCanvas(words.value(1), words.value(2)))
            return false;
        const CCanvas *pCanvas = editor.main()->canvas();
        const QQuickItem *pCanvasItem = editor.model()->qmlRootItem()->parentItem();
        return QTest::qWaitFor([&]() {
                   return pCanvasItem->size() == QSizeF(pCanvas->width(), pCanvas->height());
               });
    }
    // An unknown verb fails the step.
    return false;
}
