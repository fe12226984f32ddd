#include "commands/BToolSelectCommand.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/DesignFixture.h"
#include "support/EditorFixture.h"
#include "support/EditorSteps.h"
#include "support/TestMain.h"
#include "support/DrawnCaptions.h"
#include "support/TestSupport.h"
#include "support/TextInk.h"
#include "views/VGrid.h"
#include "widgets/WSelectionOverlay.h"
#include "widgets/WWidget.h"

#include <QImage>
#include <QMouseEvent>
#include <QQuickView>
#include <QPointer>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>

#include <algorithm>
#include <initializer_list>


namespace {

// The parts of those names (the handles, the outline) the frames of the
// control's selected widgets draw, widget by widget.
QList<QQuickItem *> shownHandles(const CControl *pControl,
                                 std::initializer_list<const char *> names = {"rightHandle", "bottomHandle"})
{
    QList<QQuickItem *> handles;
    for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
        auto *pOverlay = pWidget ? qobject_cast<WSelectionOverlay *>(pWidget->selection()) : nullptr;
        if (!pOverlay || !pOverlay->hasHandles())
            continue;
        for (const char *name : names) {
            for (QQuickItem *pItem : pOverlay->findChildren<QQuickItem *>(QLatin1String(name))) {
                if (pItem->isVisible() && pItem->width() > 0 && pItem->height() > 0)
                    handles << pItem;
            }
        }
    }
    return handles;
}

// The handle of that name the control's selected widget draws; null when none shows.
QQuickItem *shownHandle(const CControl *pControl, const char *name)
{
    const QList<QQuickItem *> handles = shownHandles(pControl, {name});
    return handles.isEmpty() ? nullptr : handles.first();
}

// The design with a level range on Lobby Gain, whose Level then drops as
// level buttons where the Level menu says so.
DesignFixture rangedDesign()
{
    DesignFixture design;
    design.addLevelRange();
    return design;
}

// The editor on a 10" portrait canvas, the design imported and the Level
// menu's choice made (none: as it stands).
bool importedOnTallCanvas(EditorFixture &editor, EditorSteps &user, const QString &level)
{
    return editor.isReady() && editor.setCanvas(QStringLiteral("10"), QStringLiteral("Portrait"))
           && user.run(QStringLiteral("import")) && (level.isEmpty() || user.run(QStringLiteral("level ") + level));
}

} // namespace

// The right and bottom handles of a selected control dragged by the pointer
// a pixel or two at a time, as a hand drags them: whatever the kind and size
// of the control, its edge ends under the pointer, on the grid line nearest
// to it, and the control stays where it stands. A control dragged by its
// body ends under the pointer the same way.
class TestHandlesFollow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void handleEndsUnderThePointer_data();
    void handleEndsUnderThePointer();
    void everyHandleShownFollows();
    void bodyEndsUnderThePointer_data();
    void bodyEndsUnderThePointer();
    void handleOverANeighbourStaysOnTop_data();
    void handleOverANeighbourStaysOnTop();
    void handlesKeepOffTheCaption_data();
    void handlesKeepOffTheCaption();
    void handleHeldAtTheCanvasBorderKeepsOffTheText_data();
    void handleHeldAtTheCanvasBorderKeepsOffTheText();
    void endSizeHangsOnWhereThePointerEnds_data();
    void endSizeHangsOnWhereThePointerEnds();
    void smallControlKeepsItsMiddleToMove_data();
    void smallControlKeepsItsMiddleToMove();
    void placedOnceAFrame_data();
    void placedOnceAFrame();

private:
    // One gesture on the handle; false with a message when its edge does
    // not end within half a grid step of the pointer, or the control moved.
    static bool dragFollows(EditorFixture &editor, const CControl *pControl, QQuickItem *pHandle, bool bottom,
                            int by, QString *pWhy);
};

void TestHandlesFollow::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

void TestHandlesFollow::handleEndsUnderThePointer_data()
{
    QTest::addColumn<QString>("level");   // the Level menu's entry chosen first; empty: as it is
    QTest::addColumn<QString>("item");    // dragged from the project tree
    QTest::addColumn<QString>("typed");   // then on its page, as the user types it
    QTest::addColumn<QString>("handle");  // "rightHandle" or "bottomHandle"
    QTest::addColumn<QList<int>>("drags"); // one gesture each, in window pixels

    const QString buttons = QStringLiteral("&Button");
    const QString level = QStringLiteral("Lobby Gain/Level");
    const QString narrow = QStringLiteral("select 0; type m_pWidthEdit 37; type m_pHeightEdit 200");
    const QList<int> down{-106, -9, -30, 20, 47};
    QTest::newRow("level buttons 37x200, bottom") << buttons << level << narrow << "bottomHandle" << down;
    QTest::newRow("level buttons 37x200, right") << buttons << level << narrow << "rightHandle"
                                                 << QList<int>{31, -9, 14, -23};
    QTest::newRow("level buttons, bottom") << buttons << level << "" << "bottomHandle" << down;
    QTest::newRow("fader, bottom") << "" << level << "" << "bottomHandle" << down;
    QTest::newRow("fader, right") << "" << level << "" << "rightHandle" << QList<int>{-31, 9, -12, 26};
    QTest::newRow("mute, bottom") << "" << "Lobby Gain/Mute" << "" << "bottomHandle" << QList<int>{41, -9, -17, 33};
    QTest::newRow("label, right") << "" << "Label" << "" << "rightHandle" << QList<int>{57, -9, 23};
    QTest::newRow("frame, bottom") << "" << "Frame" << "" << "bottomHandle" << QList<int>{61, -9, -27, 14};
}

// On a 10" portrait canvas, whose grid step is some ten pixels.
void TestHandlesFollow::handleEndsUnderThePointer()
{
    QFETCH(QString, level);
    QFETCH(QString, item);
    QFETCH(QString, typed);
    QFETCH(QString, handle);
    QFETCH(QList<int>, drags);
    EditorFixture editor;
    EditorSteps user(&editor, rangedDesign());
    QVERIFY(importedOnTallCanvas(editor, user, level));
    QVERIFY2(editor.dragToCanvas(item, editor.model()->qmlRootItem()->mapToScene(QPointF(40, 20)).toPoint()),
             qPrintable(item));
    QVERIFY(user.run(typed));
    const QPointer<CControl> pControl = editor.panel()->childAt(0);
    QVERIFY(pControl);
    editor.click(editor.controlPoint(pControl, 0.5, 0.5));
    const bool bottom = handle == QLatin1String("bottomHandle");
    for (const int by : drags) {
        QQuickItem *pHandle = shownHandle(pControl, qPrintable(handle));
        QVERIFY2(pHandle, qPrintable(handle));
        QString why;
        QVERIFY2(dragFollows(editor, pControl, pHandle, bottom, by, &why), qPrintable(why));
    }
}

bool TestHandlesFollow::dragFollows(EditorFixture &editor, const CControl *pControl, QQuickItem *pHandle,
                                    bool bottom, int by, QString *pWhy)
{
    // A grid step on the window: the edge goes to the grid line nearest the pointer.
    const QQuickItem *pArea = editor.model()->qmlRootItem();
    const qreal grid = VGrid(editor.model()->viewScale()).size();
    const qreal step = pArea->mapToScene(QPointF(grid, 0)).x() - pArea->mapToScene(QPointF()).x();
    // Pressed off its middle, as a hand presses it.
    const QPointF grab(pHandle->width() * 0.7, pHandle->height() * 0.8);
    const QPoint from = pHandle->mapToScene(grab).toPoint();
    const QPoint move = bottom ? QPoint(0, by) : QPoint(by, 0);
    const QRectF before = pControl->bounds();

    // A hand moves the pointer a pixel or two at a time.
    editor.drag(from, move, qMax(1, qAbs(by) / 2));

    const QPointF at = pHandle->mapToScene(grab);
    const qreal off = bottom ? at.y() - (from + move).y() : at.x() - (from + move).x();
    *pWhy = QStringLiteral("%1 dragged by %2: %3 -> %4, the handle %5 px from the pointer (grid %6 px)")
                .arg(pHandle->objectName())
                .arg(by)
                .arg(TestSupport::rectText(before), TestSupport::rectText(pControl->bounds()))
                .arg(off)
                .arg(step);
    // Half a step, and what the pointer's whole pixels leave.
    return pControl->bounds().topLeft() == before.topLeft() && qAbs(off) <= step / 2 + 1.0;
}

// A control of several parts, each selected part framed: every handle shown
// stands on an edge of the control and follows the pointer, whichever part
// draws it.
void TestHandlesFollow::everyHandleShownFollows()
{
    EditorFixture editor;
    QVERIFY(editor.isReady());
    QVERIFY(editor.setCanvas(QStringLiteral("10"), QStringLiteral("Portrait")));
    QVERIFY(editor.importDesign());
    QVERIFY(editor.dragToCanvas(QStringLiteral("Lobby Gain/Level"),
                                editor.model()->qmlRootItem()->mapToScene(QPointF(40, 20)).toPoint()));
    const QPointer<CControl> pFader = editor.panel()->childAt(0);
    QVERIFY(pFader);
    editor.click(editor.controlPoint(pFader, 0.5, 0.5));
    int handles = 0;
    for (const QPointer<WWidget> &pWidget : pFader->widgets()) {
        auto *pOverlay = pWidget ? qobject_cast<WSelectionOverlay *>(pWidget->selection()) : nullptr;
        if (!pOverlay || !pOverlay->hasHandles())
            continue;
        for (const char *name : {"rightHandle", "bottomHandle"}) {
            QQuickItem *pHandle = pOverlay->findChildren<QQuickItem *>(QLatin1String(name)).value(0);
            if (!pHandle || !pHandle->isVisible() || !(pHandle->width() > 0))
                continue;
            ++handles;
            for (const int by : {23, -17}) {
                QString why;
                QVERIFY2(dragFollows(editor, pFader, pHandle, name[0] == 'b', by, &why),
                         qPrintable(pWidget->typeName() + QLatin1Char(' ') + why));
            }
        }
    }
    // The frame's two and the caption's right one at least.
    QVERIFY2(handles >= 3, qPrintable(QString::number(handles)));
}

void TestHandlesFollow::bodyEndsUnderThePointer_data()
{
    QTest::addColumn<QString>("item");        // dragged from the project tree
    QTest::addColumn<QPointF>("grab");        // pressed there, as fractions of the control
    QTest::addColumn<QList<QPoint>>("drags"); // one gesture each, in window pixels
    // Distances that leave more than half a grid step over, either way.
    const QList<QPoint> ways{{37, 0}, {0, 47}, {-28, 0}, {0, -18}, {8, 7}, {-26, 36}};
    QTest::newRow("frame") << "Frame" << QPointF(0.3, 0.6) << ways;
    QTest::newRow("fader") << "Lobby Gain/Level" << QPointF(0.5, 0.5) << ways;
    QTest::newRow("mute") << "Lobby Gain/Mute" << QPointF(0.4, 0.4) << ways;
}

// On a 10" portrait canvas, the pointer a pixel at a time, as a hand drags:
// whatever the way, the control ends within half a grid step of the pointer,
// its size kept.
void TestHandlesFollow::bodyEndsUnderThePointer()
{
    QFETCH(QString, item);
    QFETCH(QPointF, grab);
    QFETCH(QList<QPoint>, drags);
    EditorFixture editor;
    QVERIFY(editor.isReady());
    QVERIFY(editor.setCanvas(QStringLiteral("10"), QStringLiteral("Portrait")));
    if (item != QLatin1String("Frame"))
        QVERIFY(editor.importDesign());
    const QQuickItem *pArea = editor.model()->qmlRootItem();
    QVERIFY2(editor.dragToCanvas(item, pArea->mapToScene(QPointF(120, 160)).toPoint()), qPrintable(item));
    const QPointer<CControl> pControl = editor.panel()->childAt(0);
    QVERIFY(pControl);
    editor.click(editor.controlPoint(pControl, grab.x(), grab.y()));
    const qreal grid = VGrid(editor.model()->viewScale()).size();
    const qreal step = pArea->mapToScene(QPointF(grid, 0)).x() - pArea->mapToScene(QPointF()).x();
    for (const QPoint &by : drags) {
        const QRectF before = pControl->bounds();
        const QPoint from = editor.controlPoint(pControl, grab.x(), grab.y());
        editor.drag(from, by, qMax(qAbs(by.x()), qAbs(by.y())));
        const QPointF moved = pArea->mapToScene(pControl->bounds().topLeft()) - pArea->mapToScene(before.topLeft());
        const QPointF off = moved - QPointF(by);
        // Half a step, and what the pointer's whole pixels leave.
        QVERIFY2(qAbs(off.x()) <= step / 2 + 1.0 && qAbs(off.y()) <= step / 2 + 1.0,
                 qPrintable(QStringLiteral("dragged by %1, %2: %3 -> %4, %5, %6 px from the pointer (grid %7 px)")
                                .arg(by.x())
                                .arg(by.y())
                                .arg(TestSupport::rectText(before), TestSupport::rectText(pControl->bounds()))
                                .arg(off.x())
                                .arg(off.y())
                                .arg(step)));
        QCOMPARE(pControl->bounds().size(), before.size());
    }
}

void TestHandlesFollow::handleOverANeighbourStaysOnTop_data()
{
    QTest::addColumn<QString>("handle");
    QTest::newRow("right handle over the fader beside") << "rightHandle";
    QTest::newRow("bottom handle over the fader below") << "bottomHandle";
}

// Level buttons and a fader placed after them, so drawn over them: the level
// buttons' handle dragged onto the fader is drawn over it, and a press there
// takes the handle again, not the fader, and drags it back.
void TestHandlesFollow::handleOverANeighbourStaysOnTop()
{
    QFETCH(QString, handle);
    const bool bottom = handle == QLatin1String("bottomHandle");
    EditorFixture editor;
    EditorSteps user(&editor, rangedDesign());
    QVERIFY(importedOnTallCanvas(editor, user, QStringLiteral("&Button")));
    const QQuickItem *pArea = editor.model()->qmlRootItem();
    QVERIFY(editor.dragToCanvas(QStringLiteral("Lobby Gain/Level"), pArea->mapToScene(QPointF(40, 20)).toPoint()));
    const QPointer<CControl> pButtons = editor.panel()->childAt(0);
    QVERIFY(pButtons);
    const QRectF buttons = pButtons->bounds();
    QVERIFY(user.run(QStringLiteral("level &Slider")));
    const QPointF beside = bottom ? QPointF(buttons.left(), buttons.bottom() + 20)
                                  : QPointF(buttons.right() + 20, buttons.top());
    QVERIFY(editor.dragToCanvas(QStringLiteral("Lobby Gain/Level"), pArea->mapToScene(beside).toPoint()));
    const QPointer<CControl> pFader = editor.panel()->childAt(1);
    QVERIFY(pFader && pFader != pButtons);
    const QRectF fader = pFader->bounds();
    QVERIFY2(!fader.intersects(buttons), qPrintable(TestSupport::rectText(fader)));

    editor.click(editor.controlPoint(pButtons, 0.5, 0.5));
    QQuickItem *pHandle = shownHandle(pButtons, qPrintable(handle));
    QVERIFY(pHandle);
    // Onto the middle of the fader, a pixel at a time.
    const QPointF middle = pHandle->mapToScene(QPointF(pHandle->width() / 2, pHandle->height() / 2));
    const QPointF target = pArea->mapToScene(fader.center());
    const QPoint over = bottom ? QPoint(0, qRound(target.y() - middle.y())) : QPoint(qRound(target.x() - middle.x()), 0);
    editor.drag(middle.toPoint(), over, qAbs(over.x() + over.y()));
    const QRectF widened = pButtons->bounds();
    QVERIFY2(bottom ? widened.bottom() > fader.center().y() - 10 : widened.right() > fader.center().x() - 10,
             qPrintable(TestSupport::rectText(widened)));
    QCOMPARE(pFader->bounds(), fader);

    // Drawn over the fader: the window shows the handle's colour there.
    pHandle = shownHandle(pButtons, qPrintable(handle));
    QVERIFY(pHandle);
    const QPointF centre = pHandle->mapToScene(QPointF(pHandle->width() / 2, pHandle->height() / 2));
    const QImage shown = TextInk::grab(editor.view());
    const QRect pixels = TextInk::devicePixels(shown, QRectF(centre - QPointF(1, 1), QSizeF(2, 2)));
    const QColor drawn = shown.pixelColor(pixels.center());
    const QColor colour = pHandle->property("color").value<QColor>();
    QVERIFY2(qAbs(drawn.red() - colour.red()) < 8 && qAbs(drawn.green() - colour.green()) < 8
                 && qAbs(drawn.blue() - colour.blue()) < 8,
             qPrintable(QStringLiteral("%1 drawn where the handle %2 is").arg(drawn.name(), colour.name())));

    // Taken again where it is drawn, and dragged back.
    editor.drag(centre.toPoint(), -over, qAbs(over.x() + over.y()));
    const QRectF back = pButtons->bounds();
    const qreal step = VGrid(editor.model()->viewScale()).size();
    QVERIFY2(qAbs(back.width() - buttons.width()) <= step && qAbs(back.height() - buttons.height()) <= step,
             qPrintable(TestSupport::rectText(back) + QStringLiteral(" from ") + TestSupport::rectText(buttons)));
    QCOMPARE(back.topLeft(), buttons.topLeft());
    QCOMPARE(pFader->bounds(), fader);
    QCOMPARE(editor.model()->selectTool()->selection(), QList<CControl *>({pButtons.data()}));
}

void TestHandlesFollow::handlesKeepOffTheCaption_data()
{
    QTest::addColumn<QString>("level"); // the Level menu's entry chosen first; empty: as it is
    QTest::addColumn<QString>("typed"); // then on its page, as the user types it
    QTest::addColumn<bool>("atBorder"); // dropped against the canvas's right border
    QTest::addColumn<bool>("clear");    // no handle over a letter
    QTest::addColumn<QList<int>>("drags"); // each handle's, one gesture each, in window pixels
    QTest::addColumn<QString>("caption"); // a word the caption reads
    QTest::addColumn<bool>("onBox");      // every outline drawn on its widget's box, as the caption lies inside it

    const QString buttons = QStringLiteral("&Button");
    const QString narrow = QStringLiteral("select 0; type m_pWidthEdit 40");
    const QString buttonsNarrow = QStringLiteral("select 0; type m_pWidthEdit 40; type m_pHeightEdit 200");
    const QList<int> drags{-23, 17};
    const QString lobby = QStringLiteral("Lobby");
    QTest::newRow("fader") << "" << "" << false << true << drags << lobby << true;
    QTest::newRow("fader 40 wide") << "" << narrow << false << true << drags << lobby << true;
    QTest::newRow("level buttons") << buttons << "" << false << true << drags << lobby << false;
    QTest::newRow("level buttons 40x200") << buttons << buttonsNarrow << false << true << drags << lobby << false;
    // Asked smaller than a control may be: its least size, narrower than a
    // handle, where it draws no text, and both handles are still taken.
    QTest::newRow("level buttons at their least size")
        << buttons << QStringLiteral("select 0; type m_pWidthEdit 1; type m_pHeightEdit 1") << false << false
        << QList<int>{23, -17} << lobby << true;
    QTest::newRow("level buttons 40x200 at the canvas's right border") << buttons << buttonsNarrow << true << true
                                                                       << drags << lobby << false;
    // No room past the edge, and the caption's own box is all text.
    QTest::newRow("fader at the canvas's right border") << "" << "" << true << false << drags << lobby << true;
    // Turned, its caption is drawn across its row, past the caption's own box.
    QTest::newRow("fader turned 162x38")
        << "" << "select 0; type m_pLabelEdit Mics 1-4; tick m_pHorizontalRadioButton; type m_pWidthEdit 162; "
                 "type m_pHeightEdit 38"
        << false << true << drags << QStringLiteral("Mics") << false;
}

// A narrow fader or level buttons, selected by a click: no handle is drawn
// over a letter the control draws, no outline over a letter of its caption,
// with either font set, and each handle resizes by a drag. At the canvas's right border every handle is whole in
// the window; only a caption whose box is all text lies under one there.
void TestHandlesFollow::handlesKeepOffTheCaption()
{
    QFETCH(QString, level);
    QFETCH(QString, typed);
    QFETCH(bool, atBorder);
    QFETCH(bool, clear);
    QFETCH(QList<int>, drags);
    QFETCH(QString, caption);
    QFETCH(bool, onBox);
    EditorFixture editor;
    EditorSteps user(&editor, rangedDesign());
    QVERIFY(importedOnTallCanvas(editor, user, level));
    const QQuickItem *pArea = editor.model()->qmlRootItem();
    // Dropped at the border, it is placed against it.
    const QPointF drop(atBorder ? pArea->width() - 1 : 40, 20);
    QVERIFY(editor.dragToCanvas(QStringLiteral("Lobby Gain/Level"), pArea->mapToScene(drop).toPoint()));
    const QPointer<CControl> pControl = editor.panel()->childAt(0);
    QVERIFY(pControl);
    QVERIFY(user.run(typed));
    if (atBorder && !typed.isEmpty())
        QVERIFY(user.run(QStringLiteral("type m_pXPosEdit %1").arg(pArea->width() - pControl->bounds().width())));
    QVERIFY2(!atBorder || qAbs(pControl->bounds().right() - pArea->width()) < 0.5,
             qPrintable(TestSupport::rectText(pControl->bounds())));
    editor.click(editor.controlPoint(pControl, 0.5, 0.5));
    QVERIFY(TestSupport::waitForFrame(editor.view()));
    const QList<QQuickItem *> handles = shownHandles(pControl);
    QVERIFY2(handles.size() >= 2, qPrintable(QString::number(handles.size())));

    const QRectF window(QPointF(), editor.view()->size());
    QList<QRectF> drawn;
    for (const QQuickItem *pHandle : handles) {
        drawn << pHandle->mapRectToScene(QRectF(0, 0, pHandle->width(), pHandle->height()));
        QVERIFY2(window.contains(drawn.last()), qPrintable(pHandle->objectName() + QLatin1Char(' ')
                                                           + TestSupport::rectText(drawn.last())));
    }
    if (clear) {
        const QList<QQuickItem *> texts = DrawnCaptions::shownTexts(pControl);
        QVERIFY(std::any_of(texts.cbegin(), texts.cend(), [&caption](const QQuickItem *pText) {
            return pText->property("text").toString().contains(caption);
        }));
        // The letters under the handles, read with the handles taken away.
        for (QQuickItem *pHandle : handles)
            pHandle->setOpacity(0);
        const QList<int> hidden = TextInk::inside(editor.view(), texts, drawn);
        for (QQuickItem *pHandle : handles)
            pHandle->setOpacity(1);
        for (int i = 0; i < texts.size(); ++i)
            QVERIFY2(hidden.value(i) == 0, qPrintable(DrawnCaptions::described(texts.at(i))
                                                      + QStringLiteral(": %1 pixels under a handle").arg(hidden.value(i))));
    }
    // No widget's outline crosses the caption's letters, drawn in its widget's box or across the row past it.
    QList<QQuickItem *> captions = DrawnCaptions::shownTexts(pControl);
    captions.removeIf([&caption](const QQuickItem *pText) { return !pText->property("text").toString().contains(caption); });
    if (!captions.isEmpty()) {
        const QList<QQuickItem *> outlines = shownHandles(pControl, {"outline"});
        QVERIFY(!outlines.isEmpty());
        for (const QQuickItem *pOutline : outlines) {
            const QRectF drawn = pOutline->mapRectToScene(QRectF(0, 0, pOutline->width(), pOutline->height()));
            // The frame stands over its widget's box.
            const QQuickItem *pFrame = pOutline->parentItem();
            QVERIFY(pFrame);
            const QRectF box = pFrame->mapRectToScene(QRectF(0, 0, pFrame->width(), pFrame->height()));
            QVERIFY2(!onBox || drawn == box, qPrintable(TestSupport::rectText(drawn) + QStringLiteral(" around ")
                                                        + TestSupport::rectText(box)));
        }
        const QList<int> crossed = TextInk::covered(editor.view(), captions, outlines);
        for (int i = 0; i < captions.size(); ++i)
            QVERIFY2(crossed.value(i) == 0, qPrintable(DrawnCaptions::described(captions.at(i))
                                                       + QStringLiteral(": %1 pixels under an outline").arg(crossed.value(i))));
    }

    // The edge follows the pointer, whether the handle stands past it or on the control.
    const qreal grid = VGrid(editor.model()->viewScale()).size();
    const qreal step = pArea->mapToScene(QPointF(grid, 0)).x() - pArea->mapToScene(QPointF()).x();
    for (QQuickItem *pHandle : handles) {
        const bool bottom = pHandle->objectName() == QLatin1String("bottomHandle");
        for (const int by : drags) {
            const QRectF before = pControl->bounds();
            const QPoint from = pHandle->mapToScene(QPointF(pHandle->width() * 0.7, pHandle->height() * 0.8)).toPoint();
            editor.drag(from, bottom ? QPoint(0, by) : QPoint(by, 0), qAbs(by) / 2);
            const QRectF after = pControl->bounds();
            const QPointF grown = pArea->mapToScene(after.bottomRight()) - pArea->mapToScene(before.bottomRight());
            QVERIFY2(after.topLeft() == before.topLeft() && qAbs((bottom ? grown.y() : grown.x()) - by) <= step / 2 + 1.0,
                     qPrintable(QStringLiteral("%1 dragged by %2: %3 -> %4 (grid %5 px)")
                                    .arg(pHandle->objectName())
                                    .arg(by)
                                    .arg(TestSupport::rectText(before), TestSupport::rectText(after))
                                    .arg(step)));
        }
    }
}

void TestHandlesFollow::handleHeldAtTheCanvasBorderKeepsOffTheText_data()
{
    QTest::addColumn<QString>("inches");
    QTest::addColumn<QString>("ratio");
    QTest::newRow("2.5 inches 4:3") << "2.5" << "4:3";
    QTest::newRow("6 inches 16:9") << "6" << "16:9";
}

// A label dragged as far as it goes past a small canvas's right border,
// then narrowed by its right handle until its text runs across the border:
// the handle is held on the canvas, where the text runs across the label's
// whole height and no place past the text is left. The handle keeps off
// every letter, drawn with either font set.
void TestHandlesFollow::handleHeldAtTheCanvasBorderKeepsOffTheText()
{
    QFETCH(QString, inches);
    QFETCH(QString, ratio);
    EditorFixture editor;
    QVERIFY(editor.isReady());
    QVERIFY(editor.setCanvas(inches, QStringLiteral("Portrait"), false, ratio));
    EditorSteps user(&editor);
    QVERIFY(user.run(QStringLiteral("graphic Label 10 10")));
    const QQuickItem *pArea = editor.model()->qmlRootItem();
    QVERIFY(user.run(QStringLiteral("drag 0 %1 0").arg(2 * int(pArea->width()))));
    const QPointer<CControl> pControl = editor.panel()->childAt(0);
    QVERIFY(pControl);
    const QRectF before = pControl->bounds();
    QVERIFY2(before.right() > pArea->width(), qPrintable(TestSupport::rectText(before)));

    // Its middle, where the text is drawn, brought to the border.
    QQuickItem *pHandle = shownHandle(pControl, "rightHandle");
    QVERIFY(pHandle);
    const qreal narrower = 2 * (pArea->width() - before.x()) - before.width();
    const int by = qRound(pArea->mapToScene(QPointF(narrower, 0)).x() - pArea->mapToScene(QPointF()).x());
    const QPoint from = pHandle->mapToScene(QPointF(pHandle->width() / 2, pHandle->height() / 2)).toPoint();
    editor.drag(from, QPoint(by, 0), qAbs(by) / 2);
    const auto narrowed = [&]() {
        const QRectF now = pControl->bounds();
        return now.width() < before.width() - 10 && now.left() < pArea->width() && now.right() > pArea->width();
    };
    QTRY_VERIFY2(narrowed(), qPrintable(TestSupport::rectText(pControl->bounds())));
    QVERIFY(TestSupport::waitForFrame(editor.view()));

    const QList<QQuickItem *> handles = shownHandles(pControl);
    QVERIFY(!handles.isEmpty());
    const QRectF window(QPointF(), editor.view()->size());
    for (const QQuickItem *pShown : handles) {
        const QRectF drawn = pShown->mapRectToScene(QRectF(0, 0, pShown->width(), pShown->height()));
        QVERIFY2(window.contains(drawn), qPrintable(pShown->objectName() + QLatin1Char(' ') + TestSupport::rectText(drawn)));
    }
    const QList<QQuickItem *> texts = DrawnCaptions::shownTexts(pControl);
    QVERIFY(!texts.isEmpty());
    const QList<int> crossed = TextInk::covered(editor.view(), texts, handles);
    for (int i = 0; i < texts.size(); ++i)
        QVERIFY2(crossed.value(i) == 0, qPrintable(DrawnCaptions::described(texts.at(i))
                                                   + QStringLiteral(": %1 pixels under a handle").arg(crossed.value(i))));
}

void TestHandlesFollow::endSizeHangsOnWhereThePointerEnds_data()
{
    QTest::addColumn<QString>("level");       // the Level menu's entry chosen first; empty: as it is
    QTest::addColumn<QString>("item");        // dragged from the project tree
    QTest::addColumn<QStringList>("handles"); // one gesture each, "rightHandle" or "bottomHandle"
    QTest::addColumn<QList<qreal>>("drags");  // by that share of the control's size along the drag, as many

    const QStringList handles{"rightHandle", "bottomHandle", "rightHandle", "bottomHandle", "bottomHandle",
                              "rightHandle"};
    // Smaller, past the control's other edge (below any least size), larger, past again from there,
    // and larger from the least size.
    const QList<qreal> drags{-0.2, -0.3, -1.05, 0.6, -1.05, 0.4};
    QTest::newRow("dialer") << "" << "Dialer" << handles << drags;
    QTest::newRow("fader") << "" << "Lobby Gain/Level" << handles << drags;
    QTest::newRow("level buttons") << "&Button" << "Lobby Gain/Level" << handles << drags;
    QTest::newRow("mute") << "" << "Lobby Gain/Mute" << handles << drags;
    QTest::newRow("frame") << "" << "Frame" << handles << drags;
}

// A handle dragged to a point in one move or in many ends the control at
// one size: where the pointer ends, or the least size the press left it,
// whatever the kind keeps in proportion on the way.
void TestHandlesFollow::endSizeHangsOnWhereThePointerEnds()
{
    QFETCH(QString, level);
    QFETCH(QString, item);
    QFETCH(QStringList, handles);
    QFETCH(QList<qreal>, drags);
    QCOMPARE(handles.size(), drags.size());
    DesignFixture design = rangedDesign();
    design.addTelephoneEndpoint();
    EditorFixture editor;
    EditorSteps user(&editor, design);
    QVERIFY(importedOnTallCanvas(editor, user, level));
    const QQuickItem *pArea = editor.model()->qmlRootItem();
    QVERIFY2(editor.dragToCanvas(item, pArea->mapToScene(QPointF(40, 40)).toPoint()), qPrintable(item));
    const QPointer<CControl> pControl = editor.panel()->childAt(0);
    QVERIFY(pControl);
    editor.click(editor.controlPoint(pControl, 0.5, 0.5));
    const qreal grid = VGrid(editor.model()->viewScale()).size();
    const qreal step = pArea->mapToScene(QPointF(grid, 0)).x() - pArea->mapToScene(QPointF()).x();
    for (int i = 0; i < drags.size(); ++i) {
        const bool bottom = handles.at(i) == QLatin1String("bottomHandle");
        const QRectF start = pControl->bounds();
        const QRectF shown = pArea->mapRectToScene(start);
        const QPoint move = bottom ? QPoint(0, qRound(drags.at(i) * shown.height()))
                                   : QPoint(qRound(drags.at(i) * shown.width()), 0);
        QList<QRectF> ends;
        for (const int moves : {1, 2, qMax(3, (qAbs(move.x()) + qAbs(move.y())) / 3)}) {
            QQuickItem *pHandle = shownHandle(pControl, qPrintable(handles.at(i)));
            QVERIFY2(pHandle, qPrintable(handles.at(i)));
            const QPoint from = pHandle->mapToScene(QPointF(pHandle->width() * 0.7, pHandle->height() * 0.8)).toPoint();
            editor.drag(from, move, moves);
            ends << pControl->bounds();
            QVERIFY2(ends.last() != start, qPrintable(TestSupport::rectText(start)));
            // Short of the other edge, the dragged edge keeps to the pointer as pressed.
            const QPointF edge = pArea->mapToScene(start.bottomRight()) - from;
            const QPointF ended = pArea->mapToScene(ends.last().bottomRight()) - (from + move);
            const qreal off = bottom ? ended.y() - edge.y() : ended.x() - edge.x();
            QVERIFY2(drags.at(i) <= -1 || qAbs(off) <= step / 2 + 1.0,
                     qPrintable(QStringLiteral("%1 by %2 px in %3 moves: %4 -> %5, the edge %6 px off the pointer")
                                    .arg(handles.at(i))
                                    .arg(move.x() + move.y())
                                    .arg(moves)
                                    .arg(TestSupport::rectText(start), TestSupport::rectText(ends.last()))
                                    .arg(off)));
            QVERIFY(user.run(QStringLiteral("menu &Undo")));
            QCOMPARE(pControl->bounds(), start);
        }
        for (int j = 1; j < ends.size(); ++j) {
            QVERIFY2(qAbs(ends.at(j).width() - ends.first().width()) < 0.01
                         && qAbs(ends.at(j).height() - ends.first().height()) < 0.01,
                     qPrintable(QStringLiteral("%1 by %2 px from %3: %4 in one move, %5 in more")
                                    .arg(handles.at(i))
                                    .arg(move.x() + move.y())
                                    .arg(TestSupport::rectText(start), TestSupport::rectText(ends.first()),
                                         TestSupport::rectText(ends.at(j)))));
            QCOMPARE(ends.at(j).topLeft(), start.topLeft());
        }
        // The next drag starts where this one ended.
        QQuickItem *pHandle = shownHandle(pControl, qPrintable(handles.at(i)));
        QVERIFY(pHandle);
        editor.drag(pHandle->mapToScene(QPointF(pHandle->width() * 0.7, pHandle->height() * 0.8)).toPoint(), move, 1);
        QVERIFY(pControl->bounds() != start);
    }
}

void TestHandlesFollow::smallControlKeepsItsMiddleToMove_data()
{
    QTest::addColumn<QString>("level"); // the Level menu's entry chosen first; empty: as it is
    QTest::addColumn<QString>("item");  // dragged from the project tree
    QTest::addColumn<QString>("size");  // typed on its page, width then height
    QTest::newRow("level buttons 15x15") << "&Button" << "Lobby Gain/Level" << "15 15";
    QTest::newRow("fader 15x15") << "" << "Lobby Gain/Level" << "15 15";
    QTest::newRow("mute typed 12x12, kept at its least") << "" << "Lobby Gain/Mute" << "12 12";
}

// A control made as small as its page allows keeps a middle that no handle
// covers: a press there moves it; its handles still resize it.
void TestHandlesFollow::smallControlKeepsItsMiddleToMove()
{
    QFETCH(QString, level);
    QFETCH(QString, item);
    QFETCH(QString, size);
    EditorFixture editor;
    EditorSteps user(&editor, rangedDesign());
    QVERIFY(importedOnTallCanvas(editor, user, level));
    const QQuickItem *pArea = editor.model()->qmlRootItem();
    QVERIFY(editor.dragToCanvas(item, pArea->mapToScene(QPointF(120, 160)).toPoint()));
    const QPointer<CControl> pControl = editor.panel()->childAt(0);
    QVERIFY(pControl);
    const QStringList sides = size.split(QLatin1Char(' '));
    QVERIFY(user.run(QStringLiteral("select 0; type m_pWidthEdit %1; type m_pHeightEdit %2").arg(sides.at(0), sides.at(1))));
    const QSizeF small = pControl->bounds().size();
    QVERIFY2(small.width() < 40 && small.height() < 40, qPrintable(TestSupport::rectText(pControl->bounds())));
    QVERIFY(TestSupport::waitForFrame(editor.view()));
    QVERIFY(!shownHandles(pControl).isEmpty());

    const QRectF before = pControl->bounds();
    const QPoint by(37, 47);
    editor.drag(editor.controlPoint(pControl, 0.5, 0.5), by, 20);
    const QPointF moved = pArea->mapToScene(pControl->bounds().topLeft()) - pArea->mapToScene(before.topLeft());
    const qreal step = pArea->mapToScene(QPointF(VGrid(editor.model()->viewScale()).size(), 0)).x()
                       - pArea->mapToScene(QPointF()).x();
    QVERIFY2(qAbs(moved.x() - by.x()) <= step / 2 + 1 && qAbs(moved.y() - by.y()) <= step / 2 + 1,
             qPrintable(TestSupport::rectText(before) + QStringLiteral(" -> ")
                        + TestSupport::rectText(pControl->bounds())));
    QCOMPARE(pControl->bounds().size(), small);

    // The right handle, where it is drawn, still widens it.
    QQuickItem *pHandle = shownHandle(pControl, "rightHandle");
    QVERIFY(pHandle);
    const QPointF middle = pHandle->mapToScene(QPointF(pHandle->width() / 2, pHandle->height() / 2));
    editor.drag(middle.toPoint(), QPoint(30, 0), 15);
    QVERIFY2(pControl->bounds().width() > small.width() + 20, qPrintable(TestSupport::rectText(pControl->bounds())));
}

void TestHandlesFollow::placedOnceAFrame_data()
{
    QTest::addColumn<QString>("level");  // the Level menu's entry chosen first; empty: as it is
    QTest::addColumn<QString>("handle"); // dragged, "rightHandle" or "bottomHandle"
    QTest::addColumn<QPoint>("move");    // each move of the pointer, in window pixels
    QTest::newRow("fader widened") << "" << "rightHandle" << QPoint(2, 0);
    QTest::newRow("level buttons made higher") << "&Button" << "bottomHandle" << QPoint(0, 2);
}

// The pointer moved many times before the canvas draws again, as a fast
// hand moves it: each move resizes the control, and its texts lay out anew,
// yet the frames of its widgets place their handles and outlines once for
// the frame the canvas draws, not at each move or text.
void TestHandlesFollow::placedOnceAFrame()
{
    QFETCH(QString, level);
    QFETCH(QString, handle);
    QFETCH(QPoint, move);
    EditorFixture editor;
    EditorSteps user(&editor, rangedDesign());
    QVERIFY(importedOnTallCanvas(editor, user, level));
    const QQuickItem *pArea = editor.model()->qmlRootItem();
    QVERIFY(editor.dragToCanvas(QStringLiteral("Lobby Gain/Level"), pArea->mapToScene(QPointF(40, 20)).toPoint()));
    const QPointer<CControl> pControl = editor.panel()->childAt(0);
    QVERIFY(pControl);
    editor.click(editor.controlPoint(pControl, 0.5, 0.5));
    QQuickItem *pHandle = shownHandle(pControl, qPrintable(handle));
    QVERIFY(pHandle);
    QQuickView *pView = editor.view();
    const QPoint from = pHandle->mapToScene(QPointF(pHandle->width() * 0.7, pHandle->height() * 0.8)).toPoint();
    QTest::mousePress(pView, Qt::LeftButton, Qt::NoModifier, from);
    QVERIFY(TestSupport::waitForFrame(pView));

    // Each overlay's notices, counted from one frame's start to the next's.
    struct Notices
    {
        int handles = 0;
        int outlines = 0;
        int most = 0;
    };
    QList<Notices> notices;
    QObject counting;
    for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
        auto *pOverlay = pWidget ? qobject_cast<WSelectionOverlay *>(pWidget->selection()) : nullptr;
        if (!pOverlay || !pOverlay->hasHandles())
            continue;
        const qsizetype index = notices.size();
        notices.append(Notices());
        connect(pOverlay, &WSelectionOverlay::handlesChanged, &counting, [&notices, index]() {
            Notices &counted = notices[index];
            counted.most = qMax(counted.most, ++counted.handles);
        });
        connect(pOverlay, &WSelectionOverlay::outlineChanged, &counting, [&notices, index]() {
            Notices &counted = notices[index];
            counted.most = qMax(counted.most, ++counted.outlines);
        });
    }
    QVERIFY(!notices.isEmpty());
    connect(pView, &QQuickWindow::afterAnimating, &counting, [&notices]() {
        for (Notices &counted : notices)
            counted.handles = counted.outlines = 0;
    });
    // Sent one after the other, with no turn of the event loop between them
    // in which the canvas could draw.
    const QRectF before = pControl->bounds();
    const int moves = 12;
    for (int i = 1; i <= moves; ++i) {
        QMouseEvent event(QEvent::MouseMove, from + move * i, from + move * i, pView->mapToGlobal(from + move * i),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pView, &event);
    }
    QVERIFY(TestSupport::waitForFrame(pView));
    QTest::mouseRelease(pView, Qt::LeftButton, Qt::NoModifier, from + move * moves);
    QVERIFY(TestSupport::waitForFrame(pView));
    const QRectF after = pControl->bounds();
    QVERIFY2(after.size() != before.size(), qPrintable(TestSupport::rectText(after)));
    for (const Notices &counted : std::as_const(notices))
        QVERIFY2(counted.most <= 1, qPrintable(QStringLiteral("an overlay told %1 times in a frame").arg(counted.most)));
    // Placed where the control ended.
    pHandle = shownHandle(pControl, qPrintable(handle));
    QVERIFY(pHandle);
    const QPointF middle = pHandle->mapToScene(QPointF(pHandle->width() / 2, pHandle->height() / 2));
    const QRectF shown = pArea->mapRectToScene(after);
    QVERIFY2(handle == QLatin1String("rightHandle") ? qAbs(middle.x() - shown.right()) <= 2 * pHandle->width()
                                                    : qAbs(middle.y() - shown.bottom()) <= 2 * pHandle->height(),
             qPrintable(TestSupport::rectText(shown)));
}

VVB_TEST_MAIN(TestHandlesFollow)

#include "tst_handlesfollow.moc"
