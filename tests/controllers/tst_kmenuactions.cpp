/*
 * Tests the main controller's Edit, Tools and Layout actions by driving it the way a user would.
 * Each test calls start() first. It then installs a DModalDialog responder that plays the user's
 * part in any modal dialog the action opens, triggers the action or invokes the slot by name, and
 * checks the model, the stored settings, the window or a FakeMobileDevice afterwards.
 * answerAddress is the shared responder for the send's address dialog.
 */
#include "commands/BCommand.h"
#include "commands/BCommandFactory.h"
#include "commands/BCommandId.h"
#include "commands/BCommandProcessor.h"
#include "commands/BToolSelectCommand.h"
#include "controllers/ActionId.h"
#include "controllers/ControllerId.h"
#include "controllers/KMainController.h"
#include "controllers/KQmlController.h"
#include "controllers/KTreeController.h"
#include "dialogs/DChooser.h"
#include "dialogs/DMessageBox.h"
#include "dialogs/DModalDialog.h"
#include "dialogs/DPanelSetupDialog.h"
#include "dialogs/DTemplateDialog.h"
#include "dialogs/DVMPReloadWarningDialog.h"
#include "hardware/HRoot.h"
#include "model/CComposite.h"
#include "model/MModel.h"
#include "model/MProject.h"
#include "support/DesignFixture.h"
#include "support/DialogDriver.h"
#include "support/FakeMobileDevice.h"
#include "support/MainOperationsFixture.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "utility/UArchive.h"
#include "views/MainWindow.h"
#include "views/VTree.h"
#include "widgets/MQmlInterface.h"
#include "widgets/WWidget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The send's address dialog answered with 127.0.0.1 and OK, counted in pCount when given.
void answerAddress(int *pCount = nullptr)
{
    // The responder answers every modal dialog, not just the address one: a dialog without the
    // four fields gets 0, the answer the other responders here give for a refusal, and pCount
    // still counts it.
    DModalDialog::setResponder([pCount](DModalDialog *pDialog) {
        if (pCount)
            ++*pCount;
        const int octets[] = {127, 0, 0, 1};
        // Fields are named m_pField1 to m_pField4, so index 0 maps to m_pField1 and gets 127, and
        // index 3 maps to m_pField4 and gets 1.
        for (int i = 0; i < 4; ++i) {
            auto *pField = pDialog->findChild<QSpinBox *>(QStringLiteral("m_pField%1").arg(i + 1));
            // If a later field is missing, the earlier ones have already been set when 0 is
            // returned.
            if (!pField)
                return 0;
            pField->setValue(octets[i]);
        }
        return 1;
    });
}

} // namespace

// The Edit, Tools and Layout menus' own actions: edit mode, sending, the
// canvas and panel setup dialogs, the widget kinds, and centring with Shift.
class TestKMenuActions : public MainOperationsFixture
{
    Q_OBJECT

private slots:
    void editCommandsWithoutCommandsChangeNothing();
    void editModeGoesOffline();
    void sendAndExitPinReachTheModel();
    void canvasActionRunsTheSetupDialog_data();
    void canvasActionRunsTheSetupDialog();
    void sendActionSendsTheSavedArchive();
    void sendActionSendsOnlyTheProjectOnShow_data();
    void sendActionSendsOnlyTheProjectOnShow();
    void layoutActionOpensThePanelSetup();
    void levelAndMeterStoreTheChoice_data();
    void levelAndMeterStoreTheChoice();
    void centringFollowsShift_data();
    void centringFollowsShift();
};

// Each slot is called by name with nothing selected and no command on the stacks.
void TestKMenuActions::editCommandsWithoutCommandsChangeNothing()
{
    start();
    CControl *pPanel = m_pModel->currentPanel();
    QVERIFY(pPanel);
    // Nothing selected, or no such command yet: nothing happens, nothing breaks.
    for (const char *slot : {"cut", "copy", "paste", "del", "bringToFront", "bringForward", "sendToBack",
                             "sendBackward", "alignLeft", "alignRight", "alignTop", "alignBottom", "alignHCenter",
                             "alignVCenter", "spaceAcross", "spaceDown", "undo", "redo", "closeVMP", "sendVC",
                             "setExitPIN", "resetQMLFocus"})
        QVERIFY2(QMetaObject::invokeMethod(m_pMain, slot), slot);
    // QMetaObject::invokeMethod returns false for a name with no matching slot, so QVERIFY2 fails
    // and reports that slot; the panel check shows none of the calls switched panels.
    QCOMPARE(m_pModel->currentPanel(), pPanel);
}

// editMode toggles: from online, the first call disables the connection and leaves EditMode
// unchecked; the second call checks it again.
void TestKMenuActions::editModeGoesOffline()
{
    start();
    m_pModel->setConnectionEnabled(true);
    m_pMain->editMode();
    QVERIFY(!m_pModel->isConnectionEnabled());
    QVERIFY(!m_pMain->action(ActionId::EditMode)->isChecked());
    m_pMain->editMode();
    QVERIFY(m_pMain->action(ActionId::EditMode)->isChecked());
}

// The new blank project is refused with a box before any address is asked
// for; the PIN typed in its dialog becomes the project's.
void TestKMenuActions::sendAndExitPinReachTheModel()
{
    start();
    int dialogs = 0;
    // Counts every dialog but only acts on one holding m_pExitPinEdit, so the count at 159 shows
    // that the refused send opened no dialog at all.
    DModalDialog::setResponder([&dialogs](DModalDialog *pDialog) {
        ++dialogs;
        auto *pEdit = pDialog->findChild<QLineEdit *>(QStringLiteral("m_pExitPinEdit"));
        if (!pEdit)
            return 0;
        // Shown so that focus and the typed keys reach the edit; Return then closes the dialog
        // through its default button, and the result decides 1 or 0.
        pDialog->show();
        pEdit->setFocus();
        QTest::keyClicks(pEdit, QStringLiteral("2580"));
        QTest::keyClick(pEdit, Qt::Key_Return);
        return pDialog->result() == QDialog::Accepted ? 1 : 0;
    });
    // Forced on so that the trigger reaches the send code even if the action's own state would
    // have disabled it.
    m_pMain->action(ActionId::SendToMobile)->setEnabled(true);
    m_pMain->action(ActionId::SendToMobile)->trigger();
    QCOMPARE(m_warnings.size(), 1);
    QCOMPARE(dialogs, 0);

    // Cleared so that the check at 165 proves it was setting the PIN that marked the project
    // modified.
    m_pModel->setModified(false);
    QVERIFY(QMetaObject::invokeMethod(m_pMain, "setExitPIN"));
    QCOMPARE(dialogs, 1);
    QCOMPARE(MProject::exitPin(), QStringLiteral("2580"));
    QVERIFY(m_pModel->isModified());
    // The exit PIN is static MProject state; resetting it keeps later tests from starting with
    // "2580".
    MProject::setExitPin(QString());
}

// The canvas action opens the setup dialog on the main window's canvas; a
// chosen device reaches the canvas only with OK.
void TestKMenuActions::canvasActionRunsTheSetupDialog_data()
{
    QTest::addColumn<bool>("pressOk");
    QTest::addColumn<QString>("device");
    QTest::newRow("ok") << true << "iPad Air";
    // The cancel row's device is empty and never compared, since a cancelled dialog must leave the
    // canvas device as it was before.
    QTest::newRow("cancel") << false << "";
}

void TestKMenuActions::canvasActionRunsTheSetupDialog()
{
    QFETCH(bool, pressOk);
    QFETCH(QString, device);
    start();
    QStringList titles;
    DModalDialog::setResponder([&](DModalDialog *pDialog) {
        titles << pDialog->windowTitle();
        auto *pDevices = pDialog->findChild<QComboBox *>(QStringLiteral("m_pDeviceBox"));
        auto *pButtons = pDialog->findChild<QDialogButtonBox *>(QStringLiteral("m_pButtonBox"));
        if (!pDevices || !pButtons)
            return 0;
        // The responder always picks "iPad Air" whatever the row says, so for the ok row the
        // expected device and the picked one agree.
        pDevices->setCurrentIndex(pDevices->findText(QStringLiteral("iPad Air")));
        // Clicking the real button runs the dialog's own accept or reject path rather than setting
        // a result directly.
        QTest::mouseClick(pButtons->button(pressOk ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                          Qt::LeftButton);
        return pDialog->result() == QDialog::Accepted ? 1 : 0;
    });
    const QString before = m_pMain->canvas()->deviceName();
    m_pMain->action(ActionId::CanvasSetup)->trigger();
    QCOMPARE(titles, QStringList({QStringLiteral("Canvas Setup")}));
    QCOMPARE(m_pMain->canvas()->deviceName(), pressOk ? device : before);
    if (pressOk) {
        // QCOMPARE on floats compares fuzzily, so 9.7f matches the size the chosen device sets.
        QCOMPARE(m_pMain->canvas()->size(), 9.7f);
        QCOMPARE(TestSupport::appSettings()->value(QStringLiteral("Canvas/device")).toString(), device);
    }
}

// Saved, the blank project goes out byte for byte to the device whose
// address the user typed; the processors were taken offline first.
void TestKMenuActions::sendActionSendsTheSavedArchive()
{
    start();
    const QString path = m_pDir->filePath(QStringLiteral("sent.cpz"));
    // The file dialog opened by saveAsVC is answered with this path.
    answerFiles(path);
    QVERIFY(m_pMain->saveAsVC());
    FakeMobileDevice device;
    QVERIFY(device.listen());
    // Points the transfer at the fake device's port, which listen() chose.
    m_pModel->setTransferPort(device.port());
    // Turned on so that the check at 222 proves the send took the processors offline.
    m_pModel->setConnectionEnabled(true);
    answerAddress();
    QVERIFY(m_pMain->action(ActionId::SendToMobile)->isEnabled());
    m_pMain->action(ActionId::SendToMobile)->trigger();
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
    QVERIFY(!m_pModel->isConnectionEnabled());
    // Polls for up to 5000 ms while the event loop runs, giving the transfer time to finish.
    QTRY_VERIFY_WITH_TIMEOUT(device.isReceiveFinished(), 5000);
    QCOMPARE(device.received(), TestSupport::readAll(path));
    // Guards against both sides being empty, which would also compare equal.
    QVERIFY(!device.received().isEmpty());
}

void TestKMenuActions::sendActionSendsOnlyTheProjectOnShow_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("cut to its first half") << "cut";
    QTest::newRow("another file copied over") << "other";
    QTest::newRow("same size and time, a byte changed") << "byte";
}

// The device is sent the archive as this editor saved it, or nothing: one
// changed on disk since is refused with a box before the address is asked
// for; after a save (which asks about the change) the send goes.
void TestKMenuActions::sendActionSendsOnlyTheProjectOnShow()
{
    QFETCH(QString, change);
    start();
    const QString path = m_pDir->filePath(QStringLiteral("sent.cpz"));
    answerFiles(path);
    QVERIFY(m_pMain->saveAsVC());
    const QByteArray saved = TestSupport::readAll(path);
    // More than two bytes make every row's content differ from the saved file in a non-empty way.
    QVERIFY(saved.size() > 2);
    // The cut row keeps the first half: a 10-byte archive leaves bytes 0 to 4 on disk.
    QByteArray onDisk = saved.left(saved.size() / 2);
    if (change == QLatin1String("other"))
        onDisk = saved + "more";
    else if (change == QLatin1String("byte"))
        onDisk = QByteArray(saved).replace(saved.size() / 2, 1, QByteArray(1, char(~saved.at(saved.size() / 2))));
    // Taken before the write so that the byte row can put the old modification time back.
    const QDateTime savedTime = QFileInfo(path).lastModified();
    QVERIFY(TestSupport::writeAll(path, onDisk));
    if (change == QLatin1String("byte")) {
        QFile file(path);
        // setFileTime needs the file open; afterwards size and time both match the save and only
        // the content differs.
        QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(savedTime, QFileDevice::FileModificationTime));
    }
    FakeMobileDevice device;
    QVERIFY(device.listen());
    m_pModel->setTransferPort(device.port());
    int addressDialogs = 0;
    answerAddress(&addressDialogs);

    m_pMain->action(ActionId::SendToMobile)->trigger();
    // Exactly one warning, and it names the path; no address was asked for.
    QCOMPARE(m_warnings.size(), 1);
    QVERIFY2(m_warnings.first().startsWith(path + QStringLiteral(" has been changed on disk")),
             qPrintable(m_warnings.first()));
    QCOMPARE(addressDialogs, 0);
    // The refusal left the changed file as it was.
    QCOMPARE(TestSupport::readAll(path), onDisk);

    QStringList asked;
    // The save's question about the changed path is answered Yes, and its text is collected in
    // asked.
    answerReplaceQuestions(path, QMessageBox::Yes, &asked);
    m_pMain->action(ActionId::SaveProject)->trigger();
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().contains(QStringLiteral("has been changed on disk")), qPrintable(asked.first()));
    // The save rewrote the file over the changed content.
    QVERIFY(TestSupport::readAll(path) != onDisk);
    // Any further box is answered No.
    answerBoxes(QMessageBox::No);
    m_warnings.clear();
    m_pMain->action(ActionId::SendToMobile)->trigger();
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
    // The address dialog now comes up once, and exactly one connection reaches the device.
    QCOMPARE(addressDialogs, 1);
    QTRY_VERIFY_WITH_TIMEOUT(device.isReceiveFinished(), 5000);
    QCOMPARE(device.acceptedCount(), 1);
    QCOMPARE(device.received(), TestSupport::readAll(path));
}

// The Layout action runs the layout dialog on the open project; an edit
// kept by Cancel still marks the project modified.
void TestKMenuActions::layoutActionOpensThePanelSetup()
{
    start();
    // At least one collection must exist for childAt(0) in the responder.
    const int before = m_pModel->scenes()->childCount();
    QVERIFY(before > 0);
    // Cleared so that the check at 317 shows the cancelled dialog still marked the project
    // modified.
    m_pModel->setModified(false);
    QStringList shown;
    bool actionEnabledMeanwhile = true;
    DModalDialog::setResponder([&](DModalDialog *pDialog) {
        shown << pDialog->windowTitle();
        // Read while the dialog is open, to show the action is disabled during it.
        actionEnabledMeanwhile = m_pMain->action(ActionId::PanelSetup)->isEnabled();
        auto *pTree = pDialog->findChild<QTreeView *>(QStringLiteral("m_pTreeView"));
        const auto *pScene = qobject_cast<CComposite *>(m_pModel->scenes()->childAt(0));
        if (!pTree || !pScene)
            return 0;
        pTree->expandAll();
        // Selects the first collection so that Add Scene has a place to add the new one; Cancel
        // then closes the dialog and the responder answers 0.
        DialogDriver::clickIndex(pTree, pScene->treeIndex());
        DialogDriver::click(pDialog, QStringLiteral("m_pAddScene"));
        DialogDriver::press(pDialog, QDialogButtonBox::Cancel);
        return 0;
    });
    m_pMain->action(ActionId::PanelSetup)->trigger();
    // The new collection asks for its first panel; cancelled, it gets the blank one.
    QCOMPARE(shown, (QStringList{"Layout", "Select a Template"}));
    QVERIFY(!actionEnabledMeanwhile);
    // One collection more, holding the single blank panel the cancelled template choice gave it.
    QCOMPARE(m_pModel->scenes()->childCount(), before + 1);
    QCOMPARE(qobject_cast<CComposite *>(m_pModel->scenes()->childAt(before))->childCount(), 1);
    QVERIFY(m_pModel->isModified());
    // Re-enabled once the dialog has closed.
    QVERIFY(m_pMain->action(ActionId::PanelSetup)->isEnabled());
}

void TestKMenuActions::levelAndMeterStoreTheChoice_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    // Texts carry the & mnemonic as the menu actions do, so they match QAction::text() exactly.
    QTest::newRow("button") << "&Button" << "Level" << "button";
    QTest::newRow("slider") << "&Slider" << "Level" << "slider";
    QTest::newRow("icon is image") << "&Icon" << "Meter" << "image";
    QTest::newRow("bar") << "&Meter Bar" << "Meter" << "bar";
}

void TestKMenuActions::levelAndMeterStoreTheChoice()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QString, value);

    start();
    QAction *pChoice = nullptr;
    // Scans every QAction under the main controller; if two share the text, the last one found is
    // used.
    for (QAction *pAction : m_pMain->findChildren<QAction *>()) {
        if (pAction->text() == text)
            pChoice = pAction;
    }
    QVERIFY(pChoice);
    pChoice->trigger();
    QVERIFY(pChoice->isChecked());
    // The choice is stored under the row's key: Icon stores "image" under Meter, for example.
    QCOMPARE(TestSupport::appSettings()->value(key).toString(), value);
}

void TestKMenuActions::centringFollowsShift_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("held");
    QTest::addColumn<bool>("onCanvas"); // else each on the group's centre
    // Stored as int in the data column and compared against QGuiApplication::keyboardModifiers()
    // at 401.
    const int shift = int(Qt::ShiftModifier);
    const int shiftControl = int(Qt::ShiftModifier | Qt::ControlModifier);
    QTest::newRow("across") << "Align &Horizontal Center" << 0 << false;
    QTest::newRow("across, Shift") << "Align &Horizontal Center" << shift << true;
    QTest::newRow("across, Shift and Control") << "Align &Horizontal Center" << shiftControl << true;
    QTest::newRow("down") << "Align &Vertical Center" << 0 << false;
    QTest::newRow("down, Shift") << "Align &Vertical Center" << shift << true;
    // With Control added, the vertical row centres each label on the group's centre, while the
    // horizontal row at 360 still centres on the canvas.
    QTest::newRow("down, Shift and Control") << "Align &Vertical Center" << shiftControl << false;
}

// Shift held when centring moves the selection as one block to the middle
// of the canvas; the redo does what the first run did, whatever is held then.
void TestKMenuActions::centringFollowsShift()
{
    QFETCH(QString, text);
    QFETCH(int, held);
    QFETCH(bool, onCanvas);
    start();
    auto *pCanvas = qobject_cast<KQmlController *>(m_pModel->findController(ControllerId::Canvas));
    // Waits until the canvas view is exposed so that the clicks and key presses reach it.
    QVERIFY(pCanvas && pCanvas->view() && QTest::qWaitForWindowExposed(pCanvas->view()));
    const QList<CControl *> labels = dropLabels();
    QCOMPARE(labels.size(), 3);
    // Selects the three dropped labels; they are what the centring acts on.
    clickControls(labels);
    const auto rectsNow = [&labels] {
        QList<QRectF> rects;
        for (const CControl *pLabel : labels)
            rects << pLabel->bounds();
        return rects;
    };
    // Starts from the first rect, which relies on the list being non-empty; the count of three
    // checked above ensures it.
    const auto united = [](const QList<QRectF> &rects) {
        QRectF all = rects.first();
        for (const QRectF &rect : rects)
            all = all.united(rect);
        return all;
    };
    const bool across = text.contains(QLatin1String("Horizontal"));
    // Horizontal rows compare x centres, vertical rows y centres.
    const auto centre = [across](const QRectF &r) { return across ? r.center().x() : r.center().y(); };
    const QList<QRectF> before = rectsNow();
    const QQuickItem *pArea = m_pModel->qmlRootItem();
    QVERIFY(pArea);

    // Pressed on the view so that the application's modifier state holds Shift when the action
    // runs.
    if (held & Qt::ShiftModifier)
        QTest::keyPress(pCanvas->view(), Qt::Key_Shift, Qt::ShiftModifier);
    // The full held set is passed so that Control is added to Shift rather than replacing it.
    if (held & Qt::ControlModifier)
        QTest::keyPress(pCanvas->view(), Qt::Key_Control, Qt::KeyboardModifiers(held));
    QCOMPARE(int(QGuiApplication::keyboardModifiers()), held);
    actionByText(text)->trigger();
    QTest::mouseMove(pCanvas->view(), QPoint(1, 1));
    const QList<QRectF> after = rectsNow();

    if (onCanvas) {
        // On canvas, the group's centre must sit at half the root item's size, e.g. x 400 for a
        // width of 800, within 0.01.
        const qreal middle = across ? pArea->width() / 2 : pArea->height() / 2;
        QVERIFY2(qAbs(centre(united(after)) - middle) < 0.01, qPrintable(QString::number(centre(united(after)))));
        // Each label's offset from the first is unchanged, so the labels moved as one block.
        for (int i = 1; i < after.size(); ++i)
            QVERIFY(qFuzzyCompare(centre(after.at(i)) - centre(after.at(0)), centre(before.at(i)) - centre(before.at(0))));
    } else {
        // Otherwise each label is centred on the centre the whole group had before the action.
        const qreal middle = centre(united(before));
        for (const QRectF &rect : after)
            QVERIFY2(qAbs(centre(rect) - middle) < 0.01, qPrintable(QString::number(centre(rect))));
    }
    // Undo restores the exact bounds; redo repeats the first result while the same keys are still
    // held.
    m_pMain->action(ActionId::Undo)->trigger();
    QCOMPARE(rectsNow(), before);
    m_pMain->action(ActionId::Redo)->trigger();
    QCOMPARE(rectsNow(), after);
}

VVB_TEST_MAIN(TestKMenuActions)
#include "tst_kmenuactions.moc"
