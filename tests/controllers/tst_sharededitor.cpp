#include "controllers/ActionId.h"
#include "controllers/ControllerId.h"
#include "controllers/KMainController.h"
#include "controllers/KQmlController.h"
#include "dialogs/DChooser.h"
#include "dialogs/DPropDialog.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/EditorFixture.h"
#include "support/SharedEditor.h"
#include "support/TestMain.h"
#include "views/MainWindow.h"
#include "widgets/MQmlInterface.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QQuickStyle>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

// The rows of a test that share one editor: whatever a row leaves behind,
// as one that failed half-way leaves it, the next row gets what a new editor
// gives, from the same editor started afresh.
class TestSharedEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rowGetsWhatANewEditorGives_data();
    void rowGetsWhatANewEditorGives();

private:
    SharedEditor m_editor;
    QTemporaryDir m_dir;
    // Of the first row, on the new editor.
    QPointer<MModel> m_pFirstModel;
    bool m_bFirstRow = false;
    QRectF m_newShown;
};

void TestSharedEditor::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QVERIFY(m_dir.isValid());
}

void TestSharedEditor::rowGetsWhatANewEditorGives_data()
{
    QTest::addColumn<QString>("leaves");
    QTest::newRow("a chooser's answer") << "chooser";
    QTest::newRow("a scroll") << "scroll";
    QTest::newRow("a copied control") << "clipboard";
    QTest::newRow("a drag held") << "drag";
    QTest::newRow("a field focused") << "focus";
    QTest::newRow("nothing") << QString();
}

// Each row reads what a new editor gives, then leaves its kind of state:
// a leftover shows as another result in the row after.
void TestSharedEditor::rowGetsWhatANewEditorGives()
{
    QFETCH(QString, leaves);
    EditorFixture &editor = m_editor.fresh();
    QVERIFY(editor.isReady());
    // Started afresh, not built anew.
    if (!m_bFirstRow)
        m_pFirstModel = editor.model();
    m_bFirstRow = true;
    QVERIFY(m_pFirstModel);
    QCOMPARE(editor.model(), m_pFirstModel.data());
    const QString start = editor.model()->projectPath();
    QVERIFY(!start.isEmpty());

    // A chooser no one answers is cancelled: the project on show stays.
    editor.main()->action(ActionId::OpenProject)->trigger();
    QCOMPARE(editor.model()->projectPath(), start);
    // Nothing to paste.
    editor.main()->action(ActionId::Paste)->trigger();
    QCOMPARE(editor.panel()->childCount(), 0);
    // The part of the canvas on show, where its boxes open.
    const QRectF shown = editor.model()->qmlInterface()->property("shownArea").toRectF();
    QVERIFY(!shown.isEmpty());
    if (m_newShown.isNull())
        m_newShown = shown;
    QCOMPARE(shown, m_newShown);
    // The keys go to the main window, to no field of it.
    QCOMPARE(QApplication::activeWindow(), editor.main()->mainWindow());
    QCOMPARE(QApplication::focusWidget(), nullptr);
    // A drag moves the control it starts on: no gesture of before is under way.
    CControl *pLabel = editor.drop(QStringLiteral("Label"), 40, 40);
    QVERIFY(pLabel);
    const QRectF dropped = pLabel->bounds();
    editor.drag(editor.controlPoint(pLabel, 0.5, 0.5), QPoint(40, 0));
    QVERIFY(pLabel->bounds().x() > dropped.x());
    QCOMPARE(pLabel->bounds().y(), dropped.y());

    if (leaves == QLatin1String("chooser")) {
        const QString other = m_dir.filePath(QStringLiteral("other/other.cpz"));
        QVERIFY(editor.saveProjectAs(other));
        DChooser::setResponder([other](const DChooser::Request &) { return other; });
    } else if (leaves == QLatin1String("scroll")) {
        auto *pCanvas = qobject_cast<KQmlController *>(editor.model()->findController(ControllerId::Canvas));
        MainWindow *pWindow = editor.main()->mainWindow();
        const QSize canvas = editor.view()->size();
        pWindow->resize(pWindow->width() - canvas.width() / 2, canvas.height() / 2);
        QScrollArea *pScroll = pCanvas->scrollArea();
        QTRY_VERIFY(pScroll->verticalScrollBar()->maximum() > 0);
        pScroll->verticalScrollBar()->setValue(pScroll->verticalScrollBar()->maximum());
        QTRY_VERIFY(editor.model()->qmlInterface()->property("shownArea").toRectF() != m_newShown);
    } else if (leaves == QLatin1String("clipboard")) {
        editor.click(editor.controlPoint(pLabel, 0.5, 0.5));
        editor.main()->action(ActionId::Copy)->trigger();
        const QMimeData *pData = QGuiApplication::clipboard()->mimeData();
        QVERIFY(pData && pData->hasFormat(QStringLiteral("application/control")));
    } else if (leaves == QLatin1String("focus")) {
        // The label's caption field on the Properties tab, clicked into.
        editor.click(editor.controlPoint(pLabel, 0.5, 0.5));
        QVERIFY(editor.showPropertiesTab());
        QVERIFY(editor.page());
        QLineEdit *pField = editor.page()->findChild<QLineEdit *>();
        QVERIFY(pField);
        QTest::mouseClick(pField, Qt::LeftButton);
        QTRY_VERIFY(QApplication::focusWidget());
    } else if (leaves == QLatin1String("drag")) {
        // Pressed and moved; the row ends before the release.
        const QPoint from = editor.controlPoint(pLabel, 0.5, 0.5);
        QTest::mousePress(editor.view(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(editor.view(), from + QPoint(8, 8));
    }
}

VVB_TEST_MAIN(TestSharedEditor)
#include "tst_sharededitor.moc"
