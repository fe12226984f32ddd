#include "controllers/ActionId.h"
#include "controllers/KMainController.h"
#include "dialogs/DChooser.h"
#include "dialogs/DPropDialog.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/DesignFixture.h"
#include "support/EditorFixture.h"
#include "support/TestMain.h"
#include "widgets/WWidget.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QPointer>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// The shared design, whose gain block may be placed as level buttons.
DesignFixture drawnDesign()
{
    DesignFixture design;
    design.addLevelRange();
    return design;
}

// Every text item below an item, depth first, in the order the item keeps them.
void collectTexts(const QQuickItem *pItem, const QString &path, QStringList *pTexts)
{
    if (!pItem || !pItem->isVisible())
        return;
    if (pItem->inherits("QQuickText")) {
        const QFont font = pItem->property("font").value<QFont>();
        pTexts->append(QStringLiteral("%1 \"%2\" %3px %4x%5")
                           .arg(path, pItem->property("text").toString())
                           .arg(font.pixelSize())
                           .arg(pItem->width())
                           .arg(pItem->height()));
    }
    const QList<QQuickItem *> children = pItem->childItems();
    for (int i = 0; i < children.size(); ++i)
        collectTexts(children.at(i), path + QLatin1Char('/') + QString::number(i), pTexts);
}

} // namespace

// What the canvas draws after an edit, a drop or a paste is what it draws
// once the project is saved and opened again: the texts of every control on
// the panel keep their pixel size and their box.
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
    // Runs "; "-separated steps; false at the first that fails.
    bool run(const QString &steps);
    bool step(const QStringList &words);
    // The drawn texts of the current panel's controls, control by control.
    QStringList drawnTexts() const;

    std::unique_ptr<EditorFixture> m_pEditor;
    QTemporaryDir m_dir;
};

void TestDrawnAsOpened::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QVERIFY(m_dir.isValid());
}

void TestDrawnAsOpened::init()
{
    m_pEditor = std::make_unique<EditorFixture>();
    QVERIFY(m_pEditor->isReady());
}

void TestDrawnAsOpened::cleanup()
{
    m_pEditor.reset();
}

QStringList TestDrawnAsOpened::drawnTexts() const
{
    QStringList texts;
    const QList<CControl *> controls = m_pEditor->panel()->children();
    for (int i = 0; i < controls.size(); ++i) {
        for (const QPointer<WWidget> &pWidget : controls.at(i)->widgets()) {
            const auto *pItem = pWidget ? qobject_cast<const QQuickItem *>(pWidget->widget()) : nullptr;
            collectTexts(pItem, QStringLiteral("%1 %2").arg(i).arg(pWidget ? pWidget->typeName() : QString()), &texts);
        }
    }
    return texts;
}

bool TestDrawnAsOpened::run(const QString &steps)
{
    const QStringList texts = steps.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return std::all_of(texts.cbegin(), texts.cend(), [this](const QString &text) {
        const bool done = step(text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts));
        if (!done)
            qWarning() << "step failed:" << text;
        QCoreApplication::processEvents();
        return done;
    });
}

bool TestDrawnAsOpened::step(const QStringList &words)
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
                                     number(count - 1), drawnDesign())
               != nullptr;
    }
    if (verb == QLatin1String("import"))
        return editor.importDesign(drawnDesign());
    if (verb == QLatin1String("template"))
        return editor.addPanel(rest);
    if (verb == QLatin1String("canvas"))
        return editor.setCanvas(words.value(1), words.value(2));
    if (verb == QLatin1String("site")) {
        const int colon = int(rest.indexOf(QLatin1String(": ")));
        const CControl *pPlace = colon > 0 ? editor.panel()->findByName(rest.left(colon)) : nullptr;
        WWidget *pSite = pPlace ? pPlace->findWidget(QStringLiteral("dropsite")) : nullptr;
        return pSite && editor.dropOnSite(rest.mid(colon + 2), pSite);
    }
    if (verb == QLatin1String("select")) {
        const CControl *pControl = editor.panel()->children().value(number(1));
        if (!pControl)
            return false;
        editor.click(editor.controlPoint(pControl, 0.5, 0.5));
        return pControl->mode() == CControl::ModeSelected && editor.showPropertiesTab()
               && QTest::qWaitFor([&]() { return editor.page() != nullptr; });
    }
    if (verb == QLatin1String("also")) {
        const CControl *pControl = editor.panel()->children().value(number(1));
        if (!pControl)
            return false;
        QTest::mouseClick(editor.view(), Qt::LeftButton, Qt::ShiftModifier, editor.controlPoint(pControl, 0.5, 0.5));
        return pControl->mode() == CControl::ModeSelected;
    }
    if (verb == QLatin1String("type"))
        return editor.typeInto(qPrintable(words.value(1)), words.mid(2).join(QLatin1Char(' ')));
    if (verb == QLatin1String("tick")) {
        auto *pButton = editor.page() ? editor.page()->findChild<QAbstractButton *>(words.value(1)) : nullptr;
        if (!pButton || !pButton->isEnabled())
            return false;
        QTest::mouseClick(pButton, Qt::LeftButton);
        return true;
    }
    if (verb == QLatin1String("pick")) {
        // Down or up through the list key by key until the entry shows.
        auto *pBox = editor.page() ? editor.page()->findChild<QComboBox *>(words.value(1)) : nullptr;
        const int wanted = pBox ? pBox->findText(words.value(2)) : -1;
        if (wanted < 0)
            return false;
        pBox->setFocus();
        while (pBox->currentIndex() != wanted) {
            const int before = pBox->currentIndex();
            QTest::keyClick(pBox, before < wanted ? Qt::Key_Down : Qt::Key_Up);
            if (pBox->currentIndex() == before)
                return false;
        }
        return true;
    }
    if (verb == QLatin1String("menu") || verb == QLatin1String("level")) {
        for (QAction *pAction : editor.main()->findChildren<QAction *>()) {
            if (pAction->text() == rest && pAction->isEnabled()) {
                pAction->trigger();
                return true;
            }
        }
        return false;
    }
    return false;
}

void TestDrawnAsOpened::canvasDrawsWhatOpens_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("kept"); // the steps leave the texts as they were
    const QString label = QStringLiteral("graphic Label 40 60; select 0; type m_pLabelEdit Lobby welcome");
    for (const char *scale : {"1.25", "0.5", "2.0"})
        QTest::addRow("label scale %s", scale) << label << QStringLiteral("pick m_pScaleEdit ") + QLatin1String(scale) << false;
    const QString places = QStringLiteral("import; template Fader Places");
    QTest::newRow("fader on a place") << places << "site Fader 1: Lobby Gain/Level; site Fader 2: Digital Outs/Level"
                                      << false;
    // The editor starts on a phone's canvas.
    QTest::newRow("fader on a phone") << "" << "design Lobby Gain/Level 20 40; design Digital Outs/Level 110 40"
                                      << false;
    QTest::newRow("level buttons") << "level &Button" << "design Lobby Gain/Level 40 40" << false;
    QTest::newRow("fader laid on its side") << "design Lobby Gain/Level 40 40; select 0"
                                            << "tick m_pHorizontalRadioButton" << false;
    QTest::newRow("horizontal fader's y")
        << "design Lobby Gain/Level 40 40; select 0; tick m_pHorizontalRadioButton; select 0"
        << "type m_pYPosEdit 200" << true;
    QTest::newRow("paste") << "design Lobby Gain/Level 40 40; graphic Label 300 60; select 1; "
                              "type m_pLabelEdit Lobby welcome; pick m_pScaleEdit 2.0"
                           << "select 0; also 1; menu &Copy; menu &Paste" << false;
}

void TestDrawnAsOpened::canvasDrawsWhatOpens()
{
    QFETCH(QString, setup);
    QFETCH(QString, steps);
    QFETCH(bool, kept);
    QVERIFY(run(setup));
    const QStringList before = drawnTexts();
    QVERIFY(run(steps));
    const QStringList edited = drawnTexts();
    QVERIFY(!edited.isEmpty());
    if (kept)
        QCOMPARE(edited, before);

    const QString path = m_dir.filePath(QStringLiteral("drawn.cpz"));
    const int panelIndex = m_pEditor->panel()->parentComposite()->children().indexOf(m_pEditor->panel());
    QVERIFY(m_pEditor->model()->saveProject(path));
    DChooser::setResponder([&](const DChooser::Request &) { return path; });
    m_pEditor->main()->openVC();
    DChooser::setResponder({});
    QCOMPARE(m_pEditor->model()->projectPath(), path);
    CControl *pPanel = m_pEditor->panel()->parentComposite()->children().value(panelIndex);
    QVERIFY(pPanel);
    if (pPanel != m_pEditor->panel())
        m_pEditor->model()->setCurrentPanel(pPanel);
    QCoreApplication::processEvents();
    const QStringList opened = drawnTexts();
    if (edited != opened) {
        qWarning() << "before the steps:" << before;
        for (int i = 0; i < qMax(edited.size(), opened.size()); ++i)
            qWarning().noquote() << edited.value(i) << " | " << opened.value(i);
    }
    QCOMPARE(edited, opened);
}

VVB_TEST_MAIN(TestDrawnAsOpened)
#include "tst_drawnasopened.moc"
