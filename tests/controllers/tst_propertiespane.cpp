#include "commands/BCommandProcessor.h"
#include "controllers/ActionId.h"
#include "controllers/KMainController.h"
#include "dialogs/DPropDialog.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/DesignFixture.h"
#include "support/EditorFixture.h"
#include "support/RowEditor.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "widgets/WSlider.h"
#include "widgets/WWidget.h"
#include "widgets/WidgetPropertyId.h"
#include "utility/UArchive.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// What the page's four geometry fields show, as "x,y wxh".
QString shownGeometry(const DPropDialog *pPage)
{
    if (!pPage)
        return QStringLiteral("no page");
    QStringList texts;
    for (const char *name : {"m_pXPosEdit", "m_pYPosEdit", "m_pWidthEdit", "m_pHeightEdit"}) {
        const auto *pEdit = pPage->findChild<QLineEdit *>(QLatin1String(name));
        texts << (pEdit ? pEdit->text() : QStringLiteral("?"));
    }
    return texts.at(0) + "," + texts.at(1) + " " + texts.at(2) + "x" + texts.at(3);
}

// The same values read from the widget the page is bound to.
QString geometryInForce(const WWidget *pWidget)
{
    QStringList texts;
    for (int id : {WidgetPropertyId::XPos, WidgetPropertyId::YPos, WidgetPropertyId::Width, WidgetPropertyId::Height})
        texts << pWidget->propertyValue(WidgetPropertyId::Type(id)).toString();
    return texts.at(0) + "," + texts.at(1) + " " + texts.at(2) + "x" + texts.at(3);
}

// The design, with the level of the block "Lobby Gain" ranging from min to
// max; a null max leaves the block without a level range.
DesignFixture levelDesign(const QByteArray &max, const QByteArray &min)
{
    DesignFixture design;
    if (!max.isNull()) {
        QByteArray &gain = design.nodes[design.indexOf("Lobby Gain")];
        gain.replace("\t</Node>", "\t\t<Property name=\"level\" value=\"0\" max=\"" + max + "\" min=\"" + min
                                      + "\"/>\r\n\t</Node>");
    }
    return design;
}

// The project file that saving into that archive writes.
QByteArray savedProject(MModel *pModel, const QString &archivePath)
{
    if (!pModel->saveProject(archivePath))
        return QByteArray();
    UArchive archive;
    if (!archive.read(archivePath))
        return QByteArray();
    return TestSupport::readAll(archive.findLocalPath(QStringLiteral(".cpf")));
}

// The fader or level buttons of a level control.
WSlider *levelWidget(const CControl *pControl)
{
    for (WWidget *pWidget : pControl->widgets()) {
        if (auto *pLevel = qobject_cast<WSlider *>(pWidget))
            return pLevel;
    }
    return nullptr;
}

QLineEdit *pageField(const EditorFixture &editor, const char *name)
{
    DPropDialog *pPage = editor.page();
    return pPage ? pPage->findChild<QLineEdit *>(QLatin1String(name)) : nullptr;
}

// "min .. max" as the page's fields show the range.
QString shownRange(const EditorFixture &editor)
{
    const QLineEdit *pMin = pageField(editor, "m_pMinEdit");
    const QLineEdit *pMax = pageField(editor, "m_pMaxEdit");
    return pMin && pMax ? pMin->text() + QStringLiteral(" .. ") + pMax->text() : QStringLiteral("no range fields");
}

// The same range as the level widget's scale runs.
QString scaleRange(const WSlider *pLevel)
{
    const auto end = [pLevel](const char *name) {
        return QString::number(pLevel->widgetProperty(name).toDouble() * double(pLevel->step()));
    };
    return end("minimumValue") + QStringLiteral(" .. ") + end("maximumValue");
}

} // namespace

// The Properties tab of the editor as a user works it: controls placed on
// the canvas, selected and changed with the mouse, and Undo and Redo from
// the Edit menu.
class TestPropertiesPane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pageFollowsUndoAndRedo_data();
    void pageFollowsUndoAndRedo();
    void levelRangeFitsTheParameter_data();
    void levelRangeFitsTheParameter();
    void refusedRangeIsShown();
    void rangeUndoGivesBackTheRange_data();
    void rangeUndoGivesBackTheRange();
    void anUprightFaderIsNotShapedByALyingOne();

private:
    // A fresh editor whose Tools > Level choice is the one given, with the
    // level of the design's "Lobby Gain" dropped through the canvas and
    // clicked, so that the Properties tab shows its page.
    CControl *dropLevel(const QString &choice, const DesignFixture &design);

    // The editor as a new one would be, with that Level choice: one for the
    // rows, started afresh for each; the rows of the level's range each build
    // their own, as that editor no longer starts afresh once they are done.
    EditorFixture &freshEditor(const QVariantMap &settings = {});
    RowEditor m_rows{{QStringLiteral("pageFollowsUndoAndRedo"),
                      QStringLiteral("refusedRangeIsShown"),
                      QStringLiteral("rangeUndoGivesBackTheRange"),
                      QStringLiteral("anUprightFaderIsNotShapedByALyingOne")}};
    EditorFixture *m_pEditor = nullptr;
    std::unique_ptr<EditorFixture> m_pOwnEditor;
};

void TestPropertiesPane::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

void TestPropertiesPane::init()
{
    m_rows.init();
    // The rows of a dropped level take the editor with their Level choice there.
    if (QTest::currentTestFunction() != QLatin1String("pageFollowsUndoAndRedo"))
        return;
    m_pEditor = &freshEditor();
    QVERIFY(m_pEditor->isReady());
    QVERIFY(m_pEditor->showPropertiesTab());
}

void TestPropertiesPane::cleanup()
{
    m_pEditor = nullptr;
    m_pOwnEditor.reset();
}

void TestPropertiesPane::pageFollowsUndoAndRedo_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("fromDesign");
    QTest::addColumn<QPointF>("grab"); // fractions of the control's first widget
    QTest::addColumn<QPoint>("by");
    QTest::newRow("fader resized shorter") << "Level" << true << QPointF(0.5, 1.0) << QPoint(0, -110);
    QTest::newRow("fader dragged") << "Level" << true << QPointF(0.5, 0.5) << QPoint(40, 30);
    QTest::newRow("frame resized wider") << "Frame" << false << QPointF(1.0, 0.5) << QPoint(35, 0);
    QTest::newRow("frame dragged") << "Frame" << false << QPointF(0.5, 0.5) << QPoint(-20, 45);
}

// After a gesture, its undo and its redo, the page shows the values the
// control has now, not those of before.
void TestPropertiesPane::pageFollowsUndoAndRedo()
{
    QFETCH(QString, kind);
    QFETCH(bool, fromDesign);
    QFETCH(QPointF, grab);
    QFETCH(QPoint, by);
    EditorFixture &editor = *m_pEditor;
    const QPointer<CControl> pControl = fromDesign ? editor.dropFromDesign(kind, 40, 40) : editor.drop(kind, 40, 40);
    QVERIFY(pControl);
    WWidget *pFirst = pControl->widgets().first();
    editor.click(EditorFixture::windowPoint(pFirst, 0.3, 0.3));
    QPointer<DPropDialog> pPage = editor.page();
    QVERIFY(pPage);
    const QPointer<WWidget> pBound = pPage->widget();
    QVERIFY(pBound);
    const QString before = geometryInForce(pBound);
    QCOMPARE(shownGeometry(pPage), before);

    editor.drag(EditorFixture::windowPoint(pFirst, grab.x(), grab.y()), by);
    const QString after = geometryInForce(pBound);
    QVERIFY(after != before);
    QCOMPARE(shownGeometry(editor.page()), after);

    editor.main()->undo();
    QCOMPARE(geometryInForce(pBound), before);
    QCOMPARE(shownGeometry(editor.page()), before);

    editor.main()->redo();
    QCOMPARE(geometryInForce(pBound), after);
    QCOMPARE(shownGeometry(editor.page()), after);
}

EditorFixture &TestPropertiesPane::freshEditor(const QVariantMap &settings)
{
    if (QTest::currentTestFunction() != QLatin1String("levelRangeFitsTheParameter"))
        return m_rows.fresh(settings);
    m_pOwnEditor.reset();
    m_pOwnEditor = std::make_unique<EditorFixture>(settings);
    return *m_pOwnEditor;
}

CControl *TestPropertiesPane::dropLevel(const QString &choice, const DesignFixture &design)
{
    m_pEditor = &freshEditor(QVariantMap{{QStringLiteral("Level"), choice}});
    if (!m_pEditor->isReady() || !m_pEditor->showPropertiesTab())
        return nullptr;
    CControl *pControl = m_pEditor->dropFromDesign(QStringLiteral("Lobby Gain/Level"), 40, 40, design);
    const WSlider *pLevel = pControl ? levelWidget(pControl) : nullptr;
    if (!pLevel)
        return nullptr;
    m_pEditor->click(EditorFixture::windowPoint(pLevel, 0.5, 0.5));
    return m_pEditor->page() && m_pEditor->page()->widget() == pLevel ? pControl : nullptr;
}

void TestPropertiesPane::levelRangeFitsTheParameter_data()
{
    QTest::addColumn<QString>("choice"); // Tools > Level
    QTest::addColumn<QByteArray>("max"); // the design's level range; null: none
    QTest::addColumn<QByteArray>("min");
    QTest::addColumn<QString>("range"); // the range placed, as page and scale show it

    QTest::newRow("fader, 0 .. -60") << "slider" << QByteArray("0") << QByteArray("-60") << "-60 .. 0";
    QTest::newRow("buttons, 0 .. -60") << "button" << QByteArray("0") << QByteArray("-60") << "-60 .. 0";
    QTest::newRow("fader, -80 .. 10") << "slider" << QByteArray("10") << QByteArray("-80") << "-60 .. 10";
    QTest::newRow("buttons, -80 .. 10") << "button" << QByteArray("10") << QByteArray("-80") << "-60 .. 10";
    QTest::newRow("fader, written upside down") << "slider" << QByteArray("-60") << QByteArray("0") << "-60 .. 0";
    QTest::newRow("fader, wholly above the template") << "slider" << QByteArray("30") << QByteArray("20")
                                                       << "20 .. 30";
    QTest::newRow("fader, no range in the design") << "slider" << QByteArray() << QByteArray() << "-60 .. 12";
}

// A level placed from a design takes the template's range as far as the
// parameter's limits allow; the page shows the range the scale runs, and a
// save read back gives the same project.
void TestPropertiesPane::levelRangeFitsTheParameter()
{
    QFETCH(QString, choice);
    QFETCH(QByteArray, max);
    QFETCH(QByteArray, min);
    QFETCH(QString, range);
    CControl *pControl = dropLevel(choice, levelDesign(max, min));
    QVERIFY(pControl);
    QCOMPARE(shownRange(*m_pEditor), range);
    QCOMPARE(scaleRange(levelWidget(pControl)), range);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("levels.cpz"));
    const QByteArray saved = savedProject(m_pEditor->model(), path);
    QVERIFY(!saved.isEmpty());
    m_pEditor->openProject(path);
    QCOMPARE(m_pEditor->model()->projectPath(), path);
    QCOMPARE(savedProject(m_pEditor->model(), path), saved);
    QCOMPARE(m_pEditor->panel()->childCount(), 1);
    const WSlider *pRead = levelWidget(m_pEditor->panel()->children().first());
    QVERIFY(pRead);
    QCOMPARE(scaleRange(pRead), range);
}

// A Max beyond the parameter's limits is refused where it was typed: the
// field turns red and says why, and nothing is filed.
void TestPropertiesPane::refusedRangeIsShown()
{
    CControl *pControl = dropLevel(QStringLiteral("slider"), levelDesign("0", "-60"));
    QVERIFY(pControl);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("levels.cpz"));
    const QByteArray before = savedProject(m_pEditor->model(), path);
    const BCommandProcessor *pHistory = BCommandProcessor::instance();
    const int dropped = pHistory->undoCount();

    QVERIFY(m_pEditor->typeInto("m_pMaxEdit", QStringLiteral("5")));
    QLineEdit *pMax = pageField(*m_pEditor, "m_pMaxEdit");
    QCOMPARE(pMax->text(), QStringLiteral("5"));
    QCOMPARE(pMax->palette().color(QPalette::Text), QColor(Qt::red));
    QVERIFY(pMax->toolTip().contains(QStringLiteral("-60 to 0")));
    QCOMPARE(pHistory->undoCount(), dropped);
    QCOMPARE(savedProject(m_pEditor->model(), path), before);

    // A value within the limits is taken, and the page shows it unmarked.
    QVERIFY(m_pEditor->typeInto("m_pMaxEdit", QStringLiteral("-6")));
    QCOMPARE(pHistory->undoCount(), dropped + 1);
    QCOMPARE(shownRange(*m_pEditor), QStringLiteral("-60 .. -6"));
    QCOMPARE(scaleRange(levelWidget(pControl)), QStringLiteral("-60 .. -6"));
    QVERIFY(pageField(*m_pEditor, "m_pMaxEdit")->palette().color(QPalette::Text) != QColor(Qt::red));
}

void TestPropertiesPane::rangeUndoGivesBackTheRange_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QByteArray>("max");
    QTest::addColumn<QByteArray>("min");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("range"); // after the edit

    // The template's -60 .. 12 stays where the design gives no range.
    QTest::newRow("fader, Max narrowed") << "slider" << QByteArray() << QByteArray() << "m_pMaxEdit" << "0"
                                         << "-60 .. 0";
    QTest::newRow("fader, Min narrowed") << "slider" << QByteArray() << QByteArray() << "m_pMinEdit" << "-20"
                                         << "-20 .. 12";
    QTest::newRow("buttons, Max narrowed") << "button" << QByteArray("12") << QByteArray("-60") << "m_pMaxEdit"
                                           << "0" << "-60 .. 0";
    QTest::newRow("buttons, Min narrowed") << "button" << QByteArray("12") << QByteArray("-60") << "m_pMinEdit"
                                           << "-30.5" << "-30.5 .. 12";
}

// Undo from the Edit menu gives back the range exactly, Redo the new one,
// and the end narrowed may be typed back again.
void TestPropertiesPane::rangeUndoGivesBackTheRange()
{
    QFETCH(QString, choice);
    QFETCH(QByteArray, max);
    QFETCH(QByteArray, min);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, range);
    CControl *pControl = dropLevel(choice, levelDesign(max, min));
    QVERIFY(pControl);
    const WSlider *pLevel = levelWidget(pControl);
    const QString original = shownRange(*m_pEditor);
    QCOMPARE(original, QStringLiteral("-60 .. 12"));
    const QString end = pageField(*m_pEditor, qPrintable(field))->text();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("levels.cpz"));
    const QByteArray before = savedProject(m_pEditor->model(), path);

    QVERIFY(m_pEditor->typeInto(qPrintable(field), typed));
    QCOMPARE(scaleRange(pLevel), range);
    const QByteArray after = savedProject(m_pEditor->model(), path);
    QVERIFY(after != before);

    m_pEditor->main()->action(ActionId::Undo)->trigger();
    QCOMPARE(savedProject(m_pEditor->model(), path), before);
    QCOMPARE(scaleRange(pLevel), original);
    QCOMPARE(shownRange(*m_pEditor), original);

    m_pEditor->main()->action(ActionId::Redo)->trigger();
    QCOMPARE(savedProject(m_pEditor->model(), path), after);
    QCOMPARE(shownRange(*m_pEditor), range);

    // The narrowing does not narrow what may be typed: the old end is taken again.
    QVERIFY(m_pEditor->typeInto(qPrintable(field), end));
    QCOMPARE(scaleRange(pLevel), original);
    QCOMPARE(savedProject(m_pEditor->model(), path), before);
}

// The size last given to a fader is the size of the next one, which is
// placed upright: one resized lying on its side must not shape it.
void TestPropertiesPane::anUprightFaderIsNotShapedByALyingOne()
{
    CControl *pFirst = dropLevel(QStringLiteral("slider"), levelDesign(QByteArray("0"), QByteArray("-60")));
    QVERIFY(pFirst);
    const QSizeF upright = pFirst->bounds().size();
    QVERIFY2(upright.height() > upright.width(), qPrintable(QStringLiteral("%1x%2").arg(upright.width()).arg(upright.height())));
    auto *pHorizontal = m_pEditor->page()->findChild<QAbstractButton *>(QStringLiteral("m_pHorizontalRadioButton"));
    QVERIFY(pHorizontal);
    QTest::mouseClick(pHorizontal, Qt::LeftButton);
    QTRY_VERIFY(pFirst->bounds().width() > pFirst->bounds().height());
    m_pEditor->resize(pFirst, pFirst->bounds().size() + QSizeF(-30, 10));

    const CControl *pNext = m_pEditor->dropFromDesign(QStringLiteral("Lobby Gain/Level"), 200, 40);
    QVERIFY(pNext);
    QCOMPARE(pNext->bounds().size(), upright);
}

VVB_TEST_MAIN(TestPropertiesPane)
#include "tst_propertiespane.moc"
