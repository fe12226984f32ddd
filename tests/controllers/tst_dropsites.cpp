#include "commands/BCommandProcessor.h"
#include "commands/BToolSelectCommand.h"
#include "controllers/ActionId.h"
#include "controllers/KMainController.h"
#include "dialogs/DMessageBox.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/DesignFixture.h"
#include "support/EditorFixture.h"
#include "support/KeyAnswer.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "widgets/WWidget.h"

#include <QAbstractButton>
#include <QAction>
#include <QMessageBox>
#include <QPointer>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>

namespace {

// The design fixture whose first parameter set is "Day".
DesignFixture dayDesign()
{
    DesignFixture design;
    design.parameterSets.replace("\"Evening\"", "\"Day\"");
    return design;
}

// A canvas point, in window coordinates, that no control of the panel covers.
QPoint freePoint(const EditorFixture &editor)
{
    const QQuickItem *pArea = editor.model()->qmlRootItem();
    if (!pArea)
        return QPoint();
    const QList<CControl *> controls = editor.panel()->children();
    for (qreal x = pArea->width() * 0.6; x < pArea->width() - 60; x += 20) {
        for (qreal y = 40; y < pArea->height() - 60; y += 20) {
            // Room for what lands there, too.
            const QRectF room(x - 10, y - 10, 60, 60);
            bool covered = false;
            for (const CControl *pControl : controls)
                covered = covered || (pControl && pControl->bounds().intersects(room));
            if (!covered)
                return pArea->mapToScene(QPointF(x, y)).toPoint();
        }
    }
    return QPoint();
}

} // namespace

// Things dragged from the project tree onto a panel of places and onto a
// blank panel: free space takes each as any panel does, a selected place
// takes a parameter of its kind, a place not selected takes nothing.
class TestDropSites : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dropsOnPanels_data();
    void dropsOnPanels();
    void occupiedPlaceAsksWhateverIsSelected_data();
    void occupiedPlaceAsksWhateverIsSelected();
    void placeWhoseControlWasDeletedAsksNothing_data();
    void placeWhoseControlWasDeletedAsksNothing();
};

void TestDropSites::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

void TestDropSites::dropsOnPanels_data()
{
    QTest::addColumn<QString>("panel"); // the template of the panel added, "" for the first, blank panel
    QTest::addColumn<QString>("item");  // the project tree's item
    QTest::addColumn<bool>("onPlace");  // dropped onto the place "Fader 1", else onto free space
    QTest::addColumn<bool>("selected"); // the place clicked first, so that it is selected
    QTest::addColumn<bool>("filled");   // the place holds the drop, else the panel got a new control

    const QString places = QStringLiteral("Fader Places");
    const struct
    {
        const char *name;
        const char *item;
    } items[] = {{"label", "Label"},
                 {"setup button", "Setup Button"},
                 {"parameter set", "Day"},
                 {"fader", "Lobby Gain/Level"}};
    for (const auto &item : items) {
        QTest::addRow("%s, free space of places", item.name) << places << item.item << false << false << false;
        QTest::addRow("%s, blank panel", item.name) << QString() << item.item << false << false << false;
    }
    QTest::newRow("fader onto its place") << places << "Lobby Gain/Level" << true << true << true;
    // A graphic cannot fill a place: it lands on the panel beneath.
    QTest::newRow("label onto a place") << places << "Label" << true << true << false;
    // Only a selected place offers itself: one not selected is covered as free space is.
    QTest::newRow("fader onto a place not selected") << places << "Lobby Gain/Level" << true << false << false;
}

void TestDropSites::dropsOnPanels()
{
    QFETCH(QString, panel);
    QFETCH(QString, item);
    QFETCH(bool, onPlace);
    QFETCH(bool, selected);
    QFETCH(bool, filled);
    EditorFixture editor;
    QVERIFY(editor.isReady());
    QVERIFY(editor.importDesign(dayDesign()));
    if (!panel.isEmpty())
        QVERIFY(editor.addPanel(panel));
    CComposite *pPanel = editor.panel();
    QCOMPARE(pPanel->name(), panel.isEmpty() ? pPanel->name() : panel);

    QPoint point = freePoint(editor);
    QVERIFY(!point.isNull());
    WWidget *pSite = nullptr;
    if (onPlace) {
        CControl *pPlace = pPanel->findByName(QStringLiteral("Fader 1"));
        QVERIFY(pPlace);
        pSite = pPlace->findWidget(QStringLiteral("dropsite"));
        QVERIFY(pSite);
        point = EditorFixture::windowPoint(pSite, 0.5, 0.5);
        if (selected) {
            editor.click(point);
            QCOMPARE(editor.model()->selectTool()->selection(), QList<CControl *>({pPlace}));
        } else {
            QVERIFY(editor.model()->selectTool()->selection().isEmpty());
        }
    }
    const QList<CControl *> before = pPanel->children();

    QVERIFY2(editor.dragToCanvas(item, point), "the drop was refused");
    if (filled) {
        QCOMPARE(pPanel->children().size(), before.size() + 1);
        QVERIFY(pSite->childControl());
        QVERIFY(pSite->childControl()->node());
        QCOMPARE(pSite->childControl()->bounds(), pSite->geometry());
        return;
    }
    QCOMPARE(pPanel->children().size(), before.size() + 1);
    CControl *pNew = pPanel->children().last();
    QVERIFY(!before.contains(pNew));
    QVERIFY(!pNew->dropSite());
    if (pSite)
        QVERIFY(!pSite->childControl());
    // Where it was dropped, within the grid.
    const QPointF at = editor.model()->qmlRootItem()->mapFromScene(QPointF(point));
    const qreal grid = 5.0 * editor.model()->viewScale() + 1;
    const QRectF bounds = pNew->bounds();
    QVERIFY2(bounds.adjusted(-grid, -grid, grid, grid).contains(at),
             qPrintable(QStringLiteral("%1,%2 outside %3,%4 %5x%6")
                            .arg(at.x()).arg(at.y()).arg(bounds.x()).arg(bounds.y())
                            .arg(bounds.width()).arg(bounds.height())));
}

void TestDropSites::occupiedPlaceAsksWhateverIsSelected_data()
{
    QTest::addColumn<QString>("place");    // filled first, with the place selected
    QTest::addColumn<QString>("item");     // dragged onto it, first and again
    QTest::addColumn<QString>("other");    // another place of the panel
    QTest::addColumn<QString>("selected"); // clicked before the second drag: "held", "other", "nothing"
    QTest::addColumn<bool>("replace");     // the question answered Yes, else with Return

    const struct
    {
        const char *place;
        const char *item;
        const char *other;
    } places[] = {{"Mute 1", "Lobby Gain/Mute", "Fader 2"}, {"Fader 1", "Lobby Gain/Level", "Mute 2"}};
    for (const auto &place : places) {
        for (const char *selected : {"held", "other", "nothing"}) {
            QTest::addRow("%s, %s selected, kept", place.place, selected)
                << place.place << place.item << place.other << selected << false;
        }
        QTest::addRow("%s, held selected, replaced", place.place)
            << place.place << place.item << place.other << "held" << true;
    }
}

// A parameter dragged onto a place that holds a control asks before the
// control is replaced, whatever is selected, and the question's default
// keeps what the place holds: no second control is laid loose over it.
void TestDropSites::occupiedPlaceAsksWhateverIsSelected()
{
    QFETCH(QString, place);
    QFETCH(QString, item);
    QFETCH(QString, other);
    QFETCH(QString, selected);
    QFETCH(bool, replace);
    EditorFixture editor;
    QVERIFY(editor.isReady());
    QVERIFY(editor.importDesign(dayDesign()));
    QVERIFY(editor.addPanel(QStringLiteral("Fader Places")));
    CComposite *pPanel = editor.panel();
    CControl *pPlace = pPanel->findByName(place);
    QVERIFY(pPlace);
    WWidget *pSite = pPlace->findWidget(QStringLiteral("dropsite"));
    QVERIFY(pSite);
    const QPoint onSite = EditorFixture::windowPoint(pSite, 0.5, 0.5);
    editor.click(onSite);
    QCOMPARE(editor.model()->selectTool()->selection(), QList<CControl *>({pPlace}));
    QVERIFY(editor.dragToCanvas(item, onSite));
    const QPointer<CControl> pHeld = pSite->childControl();
    QVERIFY(pHeld);

    if (selected == QLatin1String("held")) {
        // The click lands on what the place holds, whose frame then shows.
        editor.click(onSite);
        QCOMPARE(editor.model()->selectTool()->selection(), QList<CControl *>({pHeld.data()}));
        // The place sets its size: the frame shows its outline, and no handle or grip takes a press.
        QVERIFY(TestSupport::waitForFrame(editor.view()));
        int outlines = 0;
        for (const QPointer<WWidget> &pWidget : pHeld->widgets()) {
            const QObject *pOverlay = pWidget ? pWidget->selection() : nullptr;
            for (const QQuickItem *pPart : pOverlay ? pOverlay->findChildren<QQuickItem *>() : QList<QQuickItem *>()) {
                const QString name = pPart->objectName();
                if (name == QLatin1String("outline") && pPart->isVisible() && pPart->width() > 0)
                    ++outlines;
                const bool resizes = name.endsWith(QLatin1String("Handle")) || name.endsWith(QLatin1String("Grip"));
                QVERIFY2(!pPart->isVisible() || !resizes, qPrintable(name));
            }
        }
        QVERIFY(outlines > 0);
    } else if (selected == QLatin1String("other")) {
        CControl *pOther = pPanel->findByName(other);
        QVERIFY(pOther);
        editor.click(EditorFixture::windowPoint(pOther->findWidget(QStringLiteral("dropsite")), 0.5, 0.5));
        QCOMPARE(editor.model()->selectTool()->selection(), QList<CControl *>({pOther}));
    } else {
        editor.click(freePoint(editor));
        QVERIFY(editor.model()->selectTool()->selection().isEmpty());
    }
    const QList<CControl *> before = pPanel->children();
    const int steps = BCommandProcessor::instance()->undoCount();

    QStringList asked;
    QString keeps;
    DMessageBox::setBoxResponder([&](QMessageBox *pBox) {
        asked << pBox->text();
        if (QAbstractButton *pDefault = pBox->defaultButton())
            keeps = pDefault->text();
        if (replace)
            QTest::mouseClick(pBox->button(QMessageBox::Yes), Qt::LeftButton);
        else
            KeyAnswer::type(pBox, Qt::Key_Return);
    });
    const bool dropped = editor.dragToCanvas(item, onSite);
    DMessageBox::setBoxResponder({});
    QVERIFY(dropped);

    QCOMPARE(asked, QStringList({QStringLiteral("There is already a control in this location.\nDo you want to overwrite?")}));
    QCOMPARE(keeps, QStringLiteral("&No"));
    if (!replace) {
        QCOMPARE(pPanel->children(), before);
        QCOMPARE(pSite->childControl(), pHeld.data());
        QCOMPARE(BCommandProcessor::instance()->undoCount(), steps);
        return;
    }
    CControl *pNew = pSite->childControl();
    QVERIFY(pNew && pNew != pHeld);
    QCOMPARE(pNew->bounds(), pSite->geometry());
    QVERIFY(!pPanel->children().contains(pHeld.data()));
    QCOMPARE(pPanel->childCount(), before.size());
    QCOMPARE(BCommandProcessor::instance()->undoCount(), steps + 1);
}

void TestDropSites::placeWhoseControlWasDeletedAsksNothing_data()
{
    QTest::addColumn<QString>("place"); // filled, then its control deleted
    QTest::addColumn<QString>("other"); // filled and kept, of the same kind
    QTest::addColumn<QString>("item");
    QTest::newRow("mute place") << "Mute 1" << "Mute 2" << "Lobby Gain/Mute";
    QTest::newRow("fader place") << "Fader 1" << "Fader 2" << "Lobby Gain/Level";
}

// A place whose control was deleted shows empty and asks nothing about it:
// with nothing selected it is covered as free space is, while another place
// of the panel still holds its control.
void TestDropSites::placeWhoseControlWasDeletedAsksNothing()
{
    QFETCH(QString, place);
    QFETCH(QString, other);
    QFETCH(QString, item);
    EditorFixture editor;
    QVERIFY(editor.isReady());
    QVERIFY(editor.importDesign(dayDesign()));
    QVERIFY(editor.addPanel(QStringLiteral("Fader Places")));
    CComposite *pPanel = editor.panel();
    WWidget *pSite = nullptr;
    QPoint onSite;
    for (const QString &name : {other, place}) {
        CControl *pPlace = pPanel->findByName(name);
        QVERIFY(pPlace);
        pSite = pPlace->findWidget(QStringLiteral("dropsite"));
        QVERIFY(pSite);
        onSite = EditorFixture::windowPoint(pSite, 0.5, 0.5);
        editor.click(onSite);
        QVERIFY(editor.dragToCanvas(item, onSite));
        QVERIFY(pSite->childControl());
    }
    const QPointer<CControl> pHeld = pSite->childControl();
    editor.click(onSite);
    QCOMPARE(editor.model()->selectTool()->selection(), QList<CControl *>({pHeld.data()}));
    editor.main()->action(ActionId::Delete)->trigger();
    QVERIFY(!pPanel->children().contains(pHeld.data()));
    editor.click(freePoint(editor));
    QVERIFY(editor.model()->selectTool()->selection().isEmpty());
    const int controls = pPanel->childCount();

    QStringList asked;
    DMessageBox::setBoxResponder([&](QMessageBox *pBox) {
        asked << pBox->text();
        KeyAnswer::type(pBox, Qt::Key_Return);
    });
    const bool dropped = editor.dragToCanvas(item, onSite);
    DMessageBox::setBoxResponder({});
    QVERIFY(dropped);

    QCOMPARE(asked, QStringList());
    QCOMPARE(pPanel->childCount(), controls + 1);
    const CControl *pNew = pPanel->children().last();
    QVERIFY(!pNew->dropSite());
}

VVB_TEST_MAIN(TestDropSites)
#include "tst_dropsites.moc"
