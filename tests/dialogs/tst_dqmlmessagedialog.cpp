/*
 * Tests the controller that puts a QML message box over the canvas and waits on it modally,
 * together with the widget receive box it also owns. Tests that need the QML box wire the dialog
 * to a QmlCanvasFixture through prepareBox. They then start a timer with actOnTheBox, which plays
 * the user. While doModal waits in the event loop, the timer finds the box as the mode manager's
 * modal object, inspects it, and ends the wait by cancelling the mode or by calling Qt.quit from
 * QML. cleanup deletes the mode manager instance after every test function. The receive box is
 * driven by clicks and keys, and showMessageBox is answered by a responder in place of a user.
 */
#include "dialogs/DMessageBox.h"
#include "dialogs/DQmlMessageDialog.h"
#include "support/QmlCanvasFixture.h"
#include "support/TestMain.h"
#include "support/TextAnswer.h"
#include "views/VModeManager.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <functional>

namespace {

// The plain message box, used by the tests that need no other.
const char *const MessageBoxSource = "qrc:/qml/objects/QmlMessageDialog.qml";

// A box over the fixture's canvas, as the model puts one up.
void prepareBox(DQmlMessageDialog *pDialog, QmlCanvasFixture *pFixture, const QString &source)
{
    // The box is placed on the mode manager's canvas root; the tests below expect it as a child of
    // the fixture's canvas.
    VModeManager::instance()->setCanvasRoot(pFixture->canvas());
    pDialog->source = source;
    // With no context, doModal returns at once without building a box, so this step is what makes
    // a box appear.
    pDialog->context = pFixture->context();
}

// The user: looks for the modal box every few milliseconds until act has
// done its part with it.
void actOnTheBox(QTimer *pUser, const std::function<bool(QObject *)> &act)
{
    // The timer is the connection's context, so the lambda goes with it. While act returns false
    // the timer keeps polling, for example until the box becomes visible.
    QObject::connect(pUser, &QTimer::timeout, pUser, [pUser, act]() {
        QObject *pBox = VModeManager::instance()->modalObject();
        if (pBox && act(pBox))
            pUser->stop();
    });
    // The timer can fire only while doModal's wait runs the event loop, which is how the test acts
    // inside the modal wait.
    pUser->start(5);
}

QRectF sceneRect(const QQuickItem *pItem)
{
    // Maps the item's own rectangle into scene coordinates, so canvas, frame and button compare in
    // one space.
    return pItem->mapRectToScene(QRectF(0, 0, pItem->width(), pItem->height()));
}

} // namespace

// The message-box controller as far as the canvas needs it: closing and
// quitting its box, and passing on the receive box's close.
class TestDQmlMessageDialog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void startsEmpty();
    void closeWithoutBoxDoesNothing();
    void quitWithoutBoxStillEmitsClosed();
    void closeForgetsBoxAndModalObject();
    void closeKeepsAnotherModalObject();
    void receiveBoxCloseIsPassedOn();
    void doModalWithoutContextReturnsAtOnce();
    void qmlBoxIsWaitedForUntilCancelled_data();
    void qmlBoxIsWaitedForUntilCancelled();
    void waitingForTheBoxLeavesTheProcessorIdle();
    void quitFromTheBoxIsHeard();
    void buttonStaysOnTheCanvas_data();
    void buttonStaysOnTheCanvas();
    void receiveBoxReportsTheUsersClose_data();
    void receiveBoxReportsTheUsersClose();
    void closingTheReceiveBoxReportsNothing();
    void messageBoxFromQmlIsAPlainBox();
};

void TestDQmlMessageDialog::cleanup()
{
    delete VModeManager::instance();
}

void TestDQmlMessageDialog::startsEmpty()
{
    DQmlMessageDialog dialog;
    // A new dialog has no parent, no texts, no context and no box.
    QCOMPARE(dialog.parent(), nullptr);
    QVERIFY(dialog.source.isEmpty());
    QVERIFY(dialog.title.isEmpty());
    QVERIFY(dialog.text.isEmpty());
    QVERIFY(dialog.button.isEmpty());
    QCOMPARE(dialog.context.data(), nullptr);
    QCOMPARE(dialog.boxItem(), nullptr);
}

void TestDQmlMessageDialog::closeWithoutBoxDoesNothing()
{
    DQmlMessageDialog dialog;
    QSignalSpy closed(&dialog, &DQmlMessageDialog::closed);
    dialog.close();
    QCOMPARE(closed.count(), 0);
}

void TestDQmlMessageDialog::quitWithoutBoxStillEmitsClosed()
{
    DQmlMessageDialog dialog;
    QSignalSpy closed(&dialog, &DQmlMessageDialog::closed);
    // Unlike close, quit emits closed whether or not a box stands.
    dialog.quit();
    QCOMPARE(closed.count(), 1);
}

void TestDQmlMessageDialog::closeForgetsBoxAndModalObject()
{
    DQmlMessageDialog dialog;
    // QPointer clears itself when the box is deleted, which lets the test see when that happens.
    QPointer<QObject> pBox = new QObject;
    dialog.setBoxItem(pBox);
    VModeManager::instance()->setModalObject(pBox);
    QSignalSpy closed(&dialog, &DQmlMessageDialog::closed);
    dialog.quit();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(dialog.boxItem(), nullptr);
    QCOMPARE(VModeManager::instance()->modalObject(), nullptr);
    QVERIFY(pBox); // deleted by the event loop, not at once
    // Delivers the pending deleteLater now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!pBox);
}

void TestDQmlMessageDialog::closeKeepsAnotherModalObject()
{
    DQmlMessageDialog dialog;
    QObject other;
    // close deletes this box later; the flush at the end removes it before the test returns.
    dialog.setBoxItem(new QObject);
    VModeManager::instance()->setModalObject(&other);
    dialog.close();
    // close clears the modal object only when it is the dialog's own box.
    QCOMPARE(VModeManager::instance()->modalObject(), &other);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestDQmlMessageDialog::receiveBoxCloseIsPassedOn()
{
    DQmlMessageDialog dialog;
    QSignalSpy closed(&dialog, &DQmlMessageDialog::receiveModeDialogClosed);
    // The slot only passes the signal on; no box is needed.
    dialog.onReceiveModeDialogClosed();
    QCOMPARE(closed.count(), 1);
}

void TestDQmlMessageDialog::doModalWithoutContextReturnsAtOnce()
{
    DQmlMessageDialog dialog;
    dialog.source = QLatin1String(MessageBoxSource);
    // Without a context, no box is built, and doModal still returns true.
    QVERIFY(dialog.doModal());
    QCOMPARE(dialog.boxItem(), nullptr);
    QCOMPARE(VModeManager::instance()->modalObject(), nullptr);
}

// The box is drawn over the canvas with the given texts, is the canvas's
// modal object while it stands, and the mode manager's cancel ends the wait
// through the QML file's own quit.
void TestDQmlMessageDialog::qmlBoxIsWaitedForUntilCancelled_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("objectName");
    QTest::newRow("message") << "qrc:/qml/objects/QmlMessageDialog.qml" << "OK" << "messageDialog";
    QTest::newRow("about") << "qrc:/qml/objects/QmlAboutDialog.qml" << "" << "aboutDialog";
}

void TestDQmlMessageDialog::qmlBoxIsWaitedForUntilCancelled()
{
    QFETCH(QString, source);
    QFETCH(QString, button);
    QFETCH(QString, objectName);
    QmlCanvasFixture fixture;
    DQmlMessageDialog dialog;
    prepareBox(&dialog, &fixture, source);
    dialog.title = QStringLiteral("Network Status");
    dialog.text = QStringLiteral("Rack 1 Running");
    dialog.button = button;
    QSignalSpy closed(&dialog, &DQmlMessageDialog::closed);

    QPointer<QObject> pSeen;
    QStringList seen;
    QTimer user;
    // The act returns true on its first call, so it inspects only the first modal object it finds.
    actOnTheBox(&user, [&](QObject *pBox) {
        pSeen = pBox;
        auto *pItem = qobject_cast<QQuickItem *>(pBox);
        seen << pBox->objectName() << pBox->property("title").toString() << pBox->property("text").toString()
             << pBox->property("button").toString();
        // This is recorded only if the box is a visible item whose parent is the fixture's canvas.
        if (pItem && pItem->parentItem() == fixture.canvas() && pItem->isVisible())
            seen << QStringLiteral("over the canvas");
        VModeManager::instance()->cancelMode();
        return true;
    });
    QVERIFY(dialog.doModal());
    QCOMPARE(seen, QStringList({objectName, QStringLiteral("Network Status"), QStringLiteral("Rack 1 Running"),
                                button, QStringLiteral("over the canvas")}));
    QCOMPARE(dialog.boxItem(), nullptr);
    QCOMPARE(VModeManager::instance()->modalObject(), nullptr);
    // Cancelling ends the wait without emitting closed.
    QCOMPARE(closed.count(), 0);
    // The engine's quit closed the box and nothing else; a later quit finds no box to close.
    QQmlExpression(fixture.context(), nullptr, QStringLiteral("Qt.quit()")).evaluate();
    // Runs the event loop until the box is deleted, or times out.
    QTRY_VERIFY(!pSeen);
    QCOMPARE(closed.count(), 0);
    QCOMPARE(VModeManager::instance()->modalObject(), nullptr);
    // Any QML warning fails the test and is listed in the message.
    QVERIFY2(fixture.warnings().isEmpty(), qPrintable(fixture.warnings().join(QLatin1Char('\n'))));
}

// The box's OK calls the engine's quit: it closes the box, and the engine
// sees a listener (no "no receivers" warning on every OK).
void TestDQmlMessageDialog::quitFromTheBoxIsHeard()
{
    QmlCanvasFixture fixture;
    DQmlMessageDialog dialog;
    prepareBox(&dialog, &fixture, QLatin1String(MessageBoxSource));
    dialog.button = QStringLiteral("OK");
    // A warning matching "no receivers" fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("no receivers")));
    QTimer user;
    actOnTheBox(&user, [](QObject *pBox) {
        // Evaluated in the box's own context and scope, as a handler inside the box would run it.
        QQmlExpression(qmlContext(pBox), pBox, QStringLiteral("Qt.quit()")).evaluate();
        return true;
    });
    QVERIFY(dialog.doModal());
    QCOMPARE(dialog.boxItem(), nullptr);
    QCOMPARE(VModeManager::instance()->modalObject(), nullptr);
}

void TestDQmlMessageDialog::buttonStaysOnTheCanvas_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("short text") << 2 << false;
    // The project information of a project with every contact filled in.
    QTest::newRow("text taller than the canvas") << 80 << true;
}

// However long the text, the title and the OK button stay on the canvas:
// the box is modal and the button its only way out.
void TestDQmlMessageDialog::buttonStaysOnTheCanvas()
{
    QFETCH(int, lines);
    QFETCH(bool, scrolls);
    QmlCanvasFixture fixture;
    // A canvas 300 by 480, small enough for the long text to overflow.
    fixture.canvas()->setSize(QSizeF(300, 480));
    DQmlMessageDialog dialog;
    prepareBox(&dialog, &fixture, QLatin1String(MessageBoxSource));
    dialog.title = QStringLiteral("Project Information...");
    QStringList text;
    for (int i = 0; i < lines; ++i)
        text << QStringLiteral("Line %1").arg(i);
    dialog.text = text.join(QLatin1Char('\n'));
    dialog.button = QStringLiteral("OK");

    QRectF canvas;
    QRectF button;
    QRectF box;
    bool scrolled = false;
    QTimer user;
    actOnTheBox(&user, [&](QObject *pObject) {
        auto *pBox = qobject_cast<QQuickItem *>(pObject);
        // Returning false keeps polling until the box is visible.
        if (!pBox || !pBox->isVisible())
            return false;
        auto *pButton = pBox->findChild<QQuickItem *>(QStringLiteral("dialogButton"));
        auto *pFrame = pBox->findChild<QQuickItem *>(QStringLiteral("dialogBox"));
        auto *pBody = pBox->findChild<QQuickItem *>(QStringLiteral("dialogBody"));
        // If any named child is missing, the rectangles stay empty and the check on the button
        // fails.
        if (pButton && pFrame && pBody) {
            canvas = sceneRect(fixture.canvas());
            button = sceneRect(pButton);
            box = sceneRect(pFrame);
            // The body counts as scrolled when its content is more than half a pixel taller than
            // the body; the margin absorbs fractional sizes.
            scrolled = pBody->property("contentHeight").toReal() > pBody->height() + 0.5;
        }
        VModeManager::instance()->cancelMode();
        return true;
    });
    QVERIFY(dialog.doModal());
    QVERIFY(!button.isEmpty());
    QVERIFY2(canvas.contains(box), qPrintable(QStringLiteral("box %1,%2 %3x%4").arg(box.x()).arg(box.y())
                                                  .arg(box.width()).arg(box.height())));
    QVERIFY(box.contains(button));
    QCOMPARE(scrolled, scrolls);
    QVERIFY2(fixture.warnings().isEmpty(), qPrintable(fixture.warnings().join(QLatin1Char('\n'))));
}

// The wait sleeps in the event loop until the box goes; a loop that keeps
// asking for events would use a whole core for as long as the box stands.
void TestDQmlMessageDialog::waitingForTheBoxLeavesTheProcessorIdle()
{
    QmlCanvasFixture fixture;
    DQmlMessageDialog dialog;
    prepareBox(&dialog, &fixture, QLatin1String(MessageBoxSource));
    // The wait is ended from outside after 400 ms.
    QTimer::singleShot(400, &dialog, []() { VModeManager::instance()->cancelMode(); });
    QElapsedTimer wall;
    wall.start();
    // std::clock counts the process's processor time, while the QElapsedTimer counts wall time.
    const std::clock_t cpuBefore = std::clock();
    QVERIFY(dialog.doModal());
    const double cpuMs = double(std::clock() - cpuBefore) * 1000.0 / CLOCKS_PER_SEC;
    QVERIFY(wall.elapsed() >= 350);
    // Over a wait of about 400 ms, at most about 200 ms of processor time is allowed; a loop that
    // polls without sleeping would use nearly all of it.
    QVERIFY2(cpuMs < wall.elapsed() / 2.0, qPrintable(QStringLiteral("%1 ms of processor time").arg(cpuMs)));
}

void TestDQmlMessageDialog::receiveBoxReportsTheUsersClose_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("cancel button") << false;
    QTest::newRow("escape") << true;
}

void TestDQmlMessageDialog::receiveBoxReportsTheUsersClose()
{
    QFETCH(bool, escape);
    DQmlMessageDialog dialog;
    QSignalSpy closed(&dialog, &DQmlMessageDialog::receiveModeDialogClosed);
    // The cast yields null if the box is not a QMessageBox, and the check below fails on that.
    auto *pBox = qobject_cast<QMessageBox *>(
        dialog.showReceiveBox(QStringLiteral("Receive Control Panel..."), QStringLiteral("Mobile IP Address:")));
    QVERIFY(pBox);
    QCOMPARE(dialog.receiveBox(), pBox);
    QVERIFY(pBox->isVisible());
    QCOMPARE(pBox->icon(), QMessageBox::NoIcon);
    QCOMPARE(pBox->windowTitle(), QStringLiteral("Receive Control Panel..."));
    // What the user reads in the box: its title, then the address.
    QList<QLabel *> labels = pBox->findChildren<QLabel *>();
    // Labels are sorted by their height in the box, so the list reads top to bottom as the user
    // does.
    std::sort(labels.begin(), labels.end(),
              [pBox](QLabel *a, QLabel *b) { return a->mapTo(pBox, QPoint()).y() < b->mapTo(pBox, QPoint()).y(); });
    QStringList shown;
    for (const QLabel *pLabel : std::as_const(labels)) {
        // Hidden and empty labels are left out.
        if (pLabel->isVisible() && !pLabel->text().isEmpty())
            shown << pLabel->text();
    }
    QCOMPARE(shown, QStringList({QStringLiteral("Receive Control Panel..."), QStringLiteral("Mobile IP Address:")}));
    QCOMPARE(pBox->buttons().size(), 1);
    // The box's only way out is a Cancel button.
    QCOMPARE(pBox->standardButton(pBox->buttons().first()), QMessageBox::Cancel);
    if (escape)
        QTest::keyClick(pBox, Qt::Key_Escape);
    else
        pBox->buttons().first()->click();
    // Both the button and Escape report the close exactly once.
    QCOMPARE(closed.count(), 1);
    QVERIFY(!pBox->isVisible());
}

void TestDQmlMessageDialog::closingTheReceiveBoxReportsNothing()
{
    // The QPointer outlives the dialog, to show whether the box goes with it.
    QPointer<QMessageBox> pBox;
    {
        DQmlMessageDialog dialog;
        QSignalSpy closed(&dialog, &DQmlMessageDialog::receiveModeDialogClosed);
        pBox = qobject_cast<QMessageBox *>(dialog.showReceiveBox(QStringLiteral("T"), QStringLiteral("x")));
        dialog.closeReceiveBox();
        QVERIFY(!pBox->isVisible());
        // A close made from code reports nothing, unlike the user's close.
        QCOMPARE(closed.count(), 0);
    }
    QVERIFY(!pBox);
}

void TestDQmlMessageDialog::messageBoxFromQmlIsAPlainBox()
{
    QStringList shown;
    // The callback records each box's title and text in place of a user and answers 0.
    TextAnswer::answerBoxes([&](const QString &title, const QString &text) {
        shown << title << text;
        return 0;
    });
    DQmlMessageDialog dialog;
    // The method is called by name through the meta-object, as QML calls it.
    QMetaObject::invokeMethod(&dialog, "showMessageBox", Q_ARG(QString, QStringLiteral("Project Information")),
                              Q_ARG(QString, QStringLiteral("Facility: Hall")));
    // The responder is reset before QCOMPARE, which returns on failure, so the reset runs either
    // way.
    DMessageBox::setBoxResponder({});
    QCOMPARE(shown, QStringList({QStringLiteral("Project Information"), QStringLiteral("Facility: Hall")}));
}

VVB_TEST_MAIN(TestDQmlMessageDialog)
#include "tst_dqmlmessagedialog.moc"
