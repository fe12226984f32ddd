#include "controllers/ActionId.h"
#include "controllers/KMainController.h"
#include "dialogs/DChooser.h"
#include "dialogs/DMessageBox.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/DialogDriver.h"
#include "support/EditorFixture.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "support/TextAnswer.h"
#include "views/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace {

// The user's side of a box or chooser: a modal window of its own takes the
// activation and the focus, as the real one does, and the user presses Return.
void answerInAWindowOfItsOwn(const QString &title)
{
    QMessageBox window(QMessageBox::NoIcon, title, title, QMessageBox::Ok);
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Return);
    QVERIFY(!window.isVisible());
}

// A key typed on the keyboard goes to the window that has the focus, once
// the events of the closing have been handled.
bool typeShortcut(const QKeySequence &keys)
{
    QWindow *pWindow = nullptr;
    QCoreApplication::processEvents();
    if (!QTest::qWaitFor([&pWindow] { return (pWindow = QGuiApplication::focusWindow()) != nullptr; }))
        return false;
    QTest::keySequence(pWindow, keys);
    return true;
}

} // namespace

// The editor's shortcuts work right after a box, chooser or dialog closes:
// without a window manager nobody else gives its window the focus back.
class TestFocusReturn : public QObject
{
    Q_OBJECT

private slots:
    void shortcutsWorkAtOnceAfterAWindowCloses_data();
    void shortcutsWorkAtOnceAfterAWindowCloses();
};

void TestFocusReturn::shortcutsWorkAtOnceAfterAWindowCloses_data()
{
    QTest::addColumn<int>("action");     // what shows the window
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("effect"); // "undo", "open" (a chooser asks for a file) or "nudge"
    QTest::addColumn<QByteArray>("design"); // what an open chooser answers with, when not empty
    // A warning box: no processor to update.
    QTest::newRow("Ctrl+Z after OK on a box") << int(ActionId::UpdateIpAddresses) << "Ctrl+Z" << "undo" << QByteArray();
    QTest::newRow("Ctrl+Z after a cancelled dialog") << int(ActionId::CanvasSetup) << "Ctrl+Z" << "undo"
                                                     << QByteArray();
    QTest::newRow("Ctrl+O after Save As") << int(ActionId::SaveProjectAs) << "Ctrl+O" << "open" << QByteArray();
    // A chooser, then a box straight after it: the box opens before the
    // editor's window has the focus back.
    QTest::newRow("Ctrl+Z after a refused import")
        << int(ActionId::OpenDesign) << "Ctrl+Z" << "undo"
        << QByteArray("<?xml version=\"1.0\"?>\n<VMD><Project version=\"4.2\"><Nodes a=\"&\"/></Project></VMD>\n");
    // The canvas's own keys: the canvas has the focus again, not only the window.
    QTest::newRow("arrow key after OK on a box") << int(ActionId::UpdateIpAddresses) << "Right" << "nudge" << QByteArray();
}

void TestFocusReturn::shortcutsWorkAtOnceAfterAWindowCloses()
{
    QFETCH(int, action);
    QFETCH(QString, keys);
    QFETCH(QString, effect);
    QFETCH(QByteArray, design);
    EditorFixture editor;
    QVERIFY(editor.isReady());
    QTemporaryDir dir;
    CControl *pFrame = editor.drop(QStringLiteral("Frame"), 40, 40);
    QVERIFY(pFrame);
    const int placed = editor.panel()->childCount();
    QVERIFY(QTest::qWaitForWindowActive(editor.main()->mainWindow()));
    // Selected with a click, as the user picks the control to nudge.
    editor.click(editor.controlPoint(pFrame, 0.5, 0.5));
    const QRectF bounds = pFrame->bounds();

    int boxes = 0;
    TextAnswer::answerBoxes([&](const QString &title, const QString &) {
        ++boxes;
        answerInAWindowOfItsOwn(title);
        return int(QMessageBox::Ok);
    });
    QList<DChooser::Kind> asked;
    DChooser::setResponder([&](const DChooser::Request &request) {
        asked << request.kind;
        if (request.kind != DChooser::SaveFile && design.isEmpty())
            return QVariant(QString());
        answerInAWindowOfItsOwn(request.title);
        if (request.kind != DChooser::SaveFile) {
            const QString path = dir.filePath(QStringLiteral("broken.vmp"));
            return QVariant(TestSupport::writeAll(path, design) ? path : QString());
        }
        return QVariant(dir.filePath(QStringLiteral("saved.cpz")));
    });
    int dialogs = 0;
    const ModalAnswer cancel([&](DModalDialog *pDialog) {
        ++dialogs;
        // The user sees the dialog in front, then presses Escape.
        if (QTest::qWaitForWindowActive(pDialog))
            QTest::keyClick(pDialog, Qt::Key_Escape);
        return int(QDialog::Rejected);
    });
    editor.main()->action(action)->trigger();
    QCOMPARE(boxes + dialogs + int(asked.size()), design.isEmpty() ? 1 : 2);

    QVERIFY(typeShortcut(QKeySequence(keys)));
    if (effect == QLatin1String("undo")) {
        QCOMPARE(editor.panel()->childCount(), placed - 1);
    } else if (effect == QLatin1String("open")) {
        QCOMPARE(editor.model()->projectPath(), dir.filePath(QStringLiteral("saved.cpz")));
        QCOMPARE(asked, QList<DChooser::Kind>({DChooser::SaveFile, DChooser::OpenFile}));
    } else {
        QTRY_VERIFY(pFrame->bounds().x() > bounds.x());
        QCOMPARE(pFrame->bounds().y(), bounds.y());
    }
}

VVB_TEST_MAIN(TestFocusReturn)
#include "tst_focusreturn.moc"
