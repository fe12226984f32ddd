#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/DesignFixture.h"
#include "support/EditorFixture.h"
#include "support/EditorSteps.h"
#include "support/RowEditor.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "widgets/WWidget.h"

#include <QFont>
#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The shared design, whose gain block may be placed as level buttons.
DesignFixture drawnDesign()
{
    DesignFixture design;
    design.addLevelRange();
    return design;
}

// Every text item below an item, depth first, in the order the item keeps them; with
// places, also where each lies on the panel, to a millionth of a pixel (a text a
// ten-thousandth of a pixel off may be drawn with other glyph positions), and the size
// it is drawn at.
void collectTexts(const QQuickItem *pItem, const QString &path, const QQuickItem *pPanel, QStringList *pTexts)
{
    if (!pItem || !pItem->isVisible())
        return;
    if (pItem->inherits("QQuickText")) {
        const QFont font = pItem->property("font").value<QFont>();
        QString line = QStringLiteral("%1 \"%2\" %3px %4x%5")
                           .arg(path, pItem->property("text").toString())
                           .arg(font.pixelSize())
                           .arg(pItem->width())
                           .arg(pItem->height());
        if (pPanel) {
            const QPointF place = pItem->mapToItem(pPanel, QPointF(0, 0));
            const int drawnPixels = TestSupport::drawnPixels(pItem);
            line += QStringLiteral(" at %1,%2 drawn %3px")
                        .arg(place.x(), 0, 'f', 6)
                        .arg(place.y(), 0, 'f', 6)
                        .arg(drawnPixels);
        }
        pTexts->append(line);
    }
    const QList<QQuickItem *> children = pItem->childItems();
    for (int i = 0; i < children.size(); ++i)
        collectTexts(children.at(i), path + QLatin1Char('/') + QString::number(i), pPanel, pTexts);
}

} // namespace

// What the canvas draws after an edit, a drop or a paste is what it draws
// once the project is saved and opened again: the texts of every control on
// the panel keep their pixel size, their box and their place.
class TestDrawnAsOpened : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void canvasDrawsWhatOpens_data();
    void canvasDrawsWhatOpens();

private:
    // Runs the steps on the drawn design; false at the first that fails.
    bool run(const QString &steps);
    // The texts of the current panel's controls as the next frame draws them, control by
    // control; with places, where each lies on the panel too.
    QStringList drawnTexts(bool places) const;

    // One editor for the rows, as a new one would be for each.
    RowEditor m_rows{{QStringLiteral("canvasDrawsWhatOpens")}};
    EditorFixture *m_pEditor = nullptr;
    QTemporaryDir m_dir;
};

void TestDrawnAsOpened::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QVERIFY(m_dir.isValid());
}

void TestDrawnAsOpened::init()
{
    m_rows.init();
    m_pEditor = &m_rows.fresh();
    QVERIFY(m_pEditor->isReady());
}

void TestDrawnAsOpened::cleanup()
{
    m_pEditor = nullptr;
}

QStringList TestDrawnAsOpened::drawnTexts(bool places) const
{
    // Captions are fitted to their boxes for the frame.
    if (!TestSupport::waitForFrame(m_pEditor->view()))
        return {QStringLiteral("no frame drawn")};
    QStringList texts;
    const QList<CControl *> controls = m_pEditor->panel()->children();
    for (int i = 0; i < controls.size(); ++i) {
        for (const QPointer<WWidget> &pWidget : controls.at(i)->widgets()) {
            const auto *pItem = pWidget ? qobject_cast<const QQuickItem *>(pWidget->widget()) : nullptr;
            const QQuickItem *pPanel = places && pItem ? pItem->parentItem() : nullptr;
            collectTexts(pItem, QStringLiteral("%1 %2").arg(i).arg(pWidget ? pWidget->typeName() : QString()), pPanel,
                         &texts);
        }
    }
    return texts;
}

bool TestDrawnAsOpened::run(const QString &steps)
{
    return EditorSteps(m_pEditor, drawnDesign()).run(steps);
}

void TestDrawnAsOpened::canvasDrawsWhatOpens_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("steps");
    // The texts the steps are there to change: the drawn lines that name it are not what they
    // were. Empty when the steps leave every text as it was.
    QTest::addColumn<QString>("changed");
    const QString label = QStringLiteral("graphic Label 40 60; select 0; type m_pLabelEdit Lobby welcome");
    for (const char *scale : {"1.25", "0.5", "2.0"})
        QTest::addRow("label scale %s", scale) << label << QStringLiteral("pick m_pScaleEdit ") + QLatin1String(scale)
                                             << "Lobby welcome";
    const QString places = QStringLiteral("import; template Fader Places");
    QTest::newRow("fader on a place") << places << "site Fader 1: Lobby Gain/Level; site Fader 2: Digital Outs/Level"
                                      << "Lobby Gain";
    // The editor starts on a phone's canvas.
    QTest::newRow("fader on a phone") << "" << "design Lobby Gain/Level 20 40; design Digital Outs/Level 110 40"
                                      << "Digital Outs";
    QTest::newRow("level buttons") << "level &Button" << "design Lobby Gain/Level 40 40" << "Lobby Gain";
    QTest::newRow("fader laid on its side") << "design Lobby Gain/Level 40 40; select 0"
                                            << "tick m_pHorizontalRadioButton" << "textedit";
    QTest::newRow("horizontal fader's y")
        << "design Lobby Gain/Level 40 40; select 0; tick m_pHorizontalRadioButton; select 0"
        << "type m_pYPosEdit 200" << QString();
    // Scale numbers and captions laid out beside or below one another, at places with fractions.
    QTest::newRow("meter bar") << "" << "design Mic Inputs/Meter 130 40" << "Mic Inputs";
    QTest::newRow("meter icon") << "level &Icon" << "design Mic Inputs/Meter 130 40" << "Mic Inputs";
    QTest::newRow("mute beside its image") << "" << "design Mic Inputs/Mute 73 40" << "MUTE";
    QTest::newRow("stage controls") << ""
                                    << "design Mic Inputs/Level 20 40; design Mic Inputs/Mute 73 40; "
                                       "design Mic Inputs/Meter 150 40"
                                    << "MUTE";
    QTest::newRow("meter widened") << "design Mic Inputs/Meter 130 40; select 0" << "right 0 13" << "Mic Inputs";
    QTest::newRow("paste") << "design Lobby Gain/Level 40 40; graphic Label 300 60; select 1; "
                              "type m_pLabelEdit Lobby welcome; pick m_pScaleEdit 2.0"
                           << "select 0; also 1; menu &Copy; menu &Paste" << "Lobby welcome";
}

void TestDrawnAsOpened::canvasDrawsWhatOpens()
{
    QFETCH(QString, setup);
    QFETCH(QString, steps);
    QFETCH(QString, changed);
    QVERIFY(run(setup));
    const QStringList before = drawnTexts(false);
    QVERIFY(run(steps));
    // A step may move a control: places are compared only with the project opened again.
    const QStringList edited = drawnTexts(false);
    QVERIFY(!edited.isEmpty());
    const QStringList placed = drawnTexts(true);
    if (changed.isEmpty())
        QCOMPARE(edited, before);
    else
        QVERIFY2(edited.filter(changed) != before.filter(changed), qPrintable(edited.join(QLatin1Char('\n'))));

    const QString path = m_dir.filePath(QStringLiteral("drawn.cpz"));
    const int panelIndex = m_pEditor->panel()->parentComposite()->children().indexOf(m_pEditor->panel());
    QVERIFY(m_pEditor->model()->saveProject(path));
    m_pEditor->openProject(path);
    QCOMPARE(m_pEditor->model()->projectPath(), path);
    CControl *pPanel = m_pEditor->panel()->parentComposite()->children().value(panelIndex);
    QVERIFY(pPanel);
    if (pPanel != m_pEditor->panel())
        m_pEditor->model()->setCurrentPanel(pPanel);
    QCoreApplication::processEvents();
    const QStringList opened = drawnTexts(true);
    if (placed != opened) {
        qWarning() << "before the steps:" << before;
        for (int i = 0; i < qMax(placed.size(), opened.size()); ++i)
            qWarning().noquote() << placed.value(i) << " | " << opened.value(i);
    }
    QCOMPARE(placed, opened);
}

VVB_TEST_MAIN(TestDrawnAsOpened)
#include "tst_drawnasopened.moc"
