#include "support/ModelFixture.h"

#include "dialogs/DDownloadDialog.h"
#include "dialogs/DExitPinDialog.h"
#include "dialogs/DMessageBox.h"
#include "dialogs/DModalDialog.h"
#include "model/MProject.h"
#include "support/DialogDriver.h"
#include "support/FakeMainController.h"
#include "support/FakeMobileDevice.h"
#include "support/QmlCanvasFixture.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "support/TextAnswer.h"
#include "utility/UArchive.h"
#include "utility/UArchiveHeader.h"
#include "utility/UArchiveHeaderRecord.h"
#include "views/VModeManager.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDataStream>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStringEncoder>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QString kReceiveTitle = QStringLiteral("Receive Control Panel...");

QTimer *pollingTimer(MModel *pModel)
{
    return pModel->findChild<QTimer *>(QStringLiteral("polling"));
}

// The editor as a user of the transfer has it: a model with a panel that
// holds a setup button, a main controller for the save prompt (answered by
// `saveAnswer`), received projects going to a folder of the test, and the
// transfer on a free port of 127.0.0.1. Every warning box is recorded.
struct TransferFixture
{
    TransferFixture()
    {
        pMain->setModel(f.model);
        f.model->addController(pMain);
        // The save question is answered with `saveAnswer`; every other box
        // goes to the model fixture's record.
        TextAnswer::answerBoxes([this](const QString &title, const QString &text) {
            if (text != QLatin1String("There are unsaved changes. Would you like to save?")) {
                f.boxes.append(title + QLatin1Char('|') + text);
                return f.answer;
            }
            prompts << title;
            return int(saveAnswer);
        });
        setReceiveFolder(dir.filePath(QStringLiteral("received")));
        f.model->setTransferPort(0);
        f.model->setReceiveAddress(QHostAddress(QHostAddress::LocalHost));
        CComposite *pScene = f.scene(QStringLiteral("Local"));
        CComposite *pPanel = f.panel(pScene, QStringLiteral("Home"));
        // Drawn, as the editor places it: a control with nothing to draw it is left out when opened.
        f.control(pPanel, QStringLiteral("SettingsButton"), QStringLiteral("Button"), QStringLiteral("frame"),
                  {{"x", "10"}, {"y", "10"}, {"width", "60"}, {"height", "30"}});
        f.model->updatePageCount();
    }

    ~TransferFixture()
    {
        DMessageBox::setBoxResponder({});
        DModalDialog::setResponder(DModalDialog::Responder());
    }

    static void setReceiveFolder(const QString &folder)
    {
        QSettings(QStringLiteral("Harlo"), QStringLiteral("Velmora Viviza builder 3.0"))
            .setValue(QStringLiteral("Path/Designs"), folder);
    }

    QString downloadFile() const { return dir.filePath(QStringLiteral("received/download.cpn")); }

    // The project as an archive, with its scene named as given.
    QByteArray archiveOf(const QString &sceneName)
    {
        CControl *pScene = f.model->scenes()->childAt(0);
        const QString before = pScene->name();
        pScene->setName(sceneName);
        const QString path = dir.filePath(sceneName + QStringLiteral(".cpz"));
        const bool saved = f.model->saveProject(path);
        pScene->setName(before);
        return saved ? TestSupport::readAll(path) : QByteArray();
    }

    // Whether the device took no connection before one made now: one the
    // editor had begun would have reached it first and been served.
    bool deviceTookNothingBefore()
    {
        QTcpSocket later;
        later.connectToHost(device.address(), device.port());
        if (!later.waitForConnected(5000))
            return false;
        later.write("later");
        later.disconnectFromHost();
        return QTest::qWaitFor([this] { return device.isReceiveFinished(); }, 5000) && device.acceptedCount() == 1
               && device.received() == "later";
    }

    // A facility name of random letters, which hardly compress: it makes a saved project larger.
    void nameFacility(int letters)
    {
        QString name(letters, QLatin1Char('a'));
        for (QChar &letter : name)
            letter = QLatin1Char(char('a' + QRandomGenerator::global()->bounded(26)));
        f.model->project()->characters(QStringLiteral("Facility"), QStringLiteral("name"), name);
    }

    // Saves the project on show as show.cpz, made at least that large by its
    // facility name; its bytes.
    QByteArray saveShown(int atLeast = 0)
    {
        const QString path = dir.filePath(QStringLiteral("show.cpz"));
        for (int letters = atLeast;; letters *= 2) {
            nameFacility(letters);
            if (!f.model->saveProject(path))
                return QByteArray();
            const QByteArray bytes = TestSupport::readAll(path);
            if (bytes.size() >= atLeast)
                return bytes;
        }
    }

    // The send dialog answered with 127.0.0.1 and OK (or Cancel).
    void answerAddress(bool ok = true)
    {
        DModalDialog::setResponder([this, ok](DModalDialog *pDialog) {
            ++addressDialogs;
            const int octets[] = {127, 0, 0, 1};
            for (int i = 0; i < 4; ++i)
                pDialog->findChild<QSpinBox *>(QStringLiteral("m_pField%1").arg(i + 1))->setValue(octets[i]);
            return ok ? 1 : 0;
        });
    }

    // The device sends once the receive listens; the port is noted.
    void deviceSendsWhenListening(const QByteArray &bytes, bool hold = false, bool breakAfter = false)
    {
        device.whenListening([this] { return f.model->receivingPort(); }, [=](quint16 port) {
            listenedPort = port;
            if (hold || breakAfter)
                device.sendAndHold(port, bytes);
            else
                device.sendFile(port, bytes);
            if (breakAfter)
                QTimer::singleShot(50, &device, [this]() { device.breakSend(); });
        });
    }

    // The device sends once the receive listens, only the first stopAfter
    // bytes, and then ends the connection as told.
    void deviceSendsCutWhenListening(const QByteArray &bytes, qint64 stopAfter, FakeMobileDevice::StopShort how)
    {
        device.whenListening([this] { return f.model->receivingPort(); }, [=](quint16 port) {
            listenedPort = port;
            device.sendFile(port, bytes, stopAfter, how);
        });
    }

    QTemporaryDir dir;
    ModelFixture f;
    FakeMainController *pMain = new FakeMainController({});
    FakeMobileDevice device;
    QStringList prompts;
    QMessageBox::StandardButton saveAnswer = QMessageBox::No;
    int addressDialogs = 0;
    quint16 listenedPort = 0;
};

// Presses Cancel in the receive box; false for another box.
bool cancelReceiveBox(QMessageBox *pBox)
{
    QAbstractButton *pCancel = pBox ? pBox->button(QMessageBox::Cancel) : nullptr;
    if (!pCancel || pBox->windowTitle() != kReceiveTitle || !pBox->isVisible())
        return false;
    QTest::mouseClick(pCancel, Qt::LeftButton);
    return true;
}

QByteArray encoded(const QString &text)
{
    QStringEncoder encoder(QStringEncoder::Utf16BE);
    return encoder(text);
}

// The project file a saved archive of the project on show packs.
QByteArray projectFileOf(TransferFixture &t)
{
    const QByteArray archive = t.archiveOf(QStringLiteral("Whole"));
    QBuffer buffer;
    buffer.setData(archive);
    UArchiveHeader header;
    if (!buffer.open(QIODevice::ReadOnly) || !header.readFrom(buffer, UArchive::MaxEntrySize))
        return QByteArray();
    for (const UArchiveHeaderRecord *pRecord : header.records()) {
        if (pRecord->archiveName().endsWith(QLatin1String(".cpf")))
            return qUncompress(archive.mid(pRecord->offset(), pRecord->size()));
    }
    return QByteArray();
}

// An archive of one stored file under that name, whatever the name is.
QByteArray storedArchive(const QString &name, const QByteArray &content)
{
    const QByteArray stored = qCompress(content);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(16);
    out.setByteOrder(QDataStream::BigEndian);
    out << quint32(1) << quint32(name.size());
    out.setByteOrder(QDataStream::LittleEndian);
    for (const QChar c : name)
        out << quint16(c.unicode());
    out.setByteOrder(QDataStream::BigEndian);
    out << quint32(8 + 12 + 2 * name.size()) << quint32(stored.size());
    out.writeRawData(stored.constData(), int(stored.size()));
    return bytes;
}

} // namespace

// Sending a saved project to a mobile device and receiving one from it,
// through the model, against the fake device on 127.0.0.1.
class TestMTransfer : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        DModalDialog::setResponder(DModalDialog::Responder());
        DProgressDialog::setResponder({});
        VModeManager::instance()->setCanvasRoot(nullptr);
    }

    // ---------------------------------------------------------------- sending

    void sendArrivesByteForByte_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("within one piece") << 0;
        QTest::newRow("more than one piece") << 4097;
        QTest::newRow("many pieces") << 20 * 4096;
    }

    // What goes out is the archive as saved.
    void sendArrivesByteForByte()
    {
        QFETCH(int, size);
        TransferFixture t;
        const QByteArray bytes = t.saveShown(size);
        QVERIFY(size > 0 || (bytes.size() > 0 && bytes.size() <= 4096));
        QVERIFY(t.device.listen());
        t.f.model->setTransferPort(t.device.port());
        t.answerAddress();

        QVERIFY(t.f.model->sendToMobileDevice());
        QCOMPARE(t.addressDialogs, 1);
        QVERIFY2(t.f.boxes.isEmpty(), qPrintable(t.f.boxes.join(QLatin1Char('\n'))));
        QCOMPARE(t.f.model->mobileAddress(), QHostAddress(QHostAddress::LocalHost));
        QTRY_VERIFY_WITH_TIMEOUT(t.device.isReceiveFinished(), 5000);
        QCOMPARE(t.device.received(), bytes);
    }

    // The user presses Abort in the dialog on show: as it opens, or once
    // the bar shows the last piece.
    void abortFails_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("atLast");
        QTest::newRow("single piece, last") << 0 << true;
        QTest::newRow("second piece, last") << 4097 << true;
        QTest::newRow("many pieces, as it opens") << 20 * 4096 << false;
    }

    // What arrives is every piece before the one on show; the project is
    // not told as sent.
    void abortFails()
    {
        QFETCH(int, size);
        QFETCH(bool, atLast);
        TransferFixture t;
        const QByteArray bytes = t.saveShown(size);
        QVERIFY(size > 0 || (bytes.size() > 0 && bytes.size() <= 4096));
        const int arrives = atLast ? (int(bytes.size()) - 1) / 4096 * 4096 : 0;
        QVERIFY(t.device.listen());
        t.f.model->setTransferPort(t.device.port());
        t.answerAddress();
        QString shown;
        bool applicationModal = false;
        int aborts = 0;
        const ProgressAnswer user([&](QProgressDialog *pProgress) {
            shown = pProgress->labelText();
            applicationModal = pProgress->windowModality() == Qt::ApplicationModal;
            QPushButton *pAbort = pProgress->findChild<QPushButton *>();
            auto *pBar = pProgress->findChild<QProgressBar *>();
            if (!pAbort || pAbort->text() != QStringLiteral("Abort") || !pBar)
                return;
            const auto abortWhenFull = [pAbort, pBar, atLast, &aborts] {
                if (atLast && pBar->value() != pBar->maximum())
                    return;
                ++aborts;
                QTest::mouseClick(pAbort, Qt::LeftButton);
            };
            // The bar may show the last piece already, or will.
            if (!atLast || pBar->value() == pBar->maximum())
                abortWhenFull();
            else
                QObject::connect(pBar, &QProgressBar::valueChanged, pAbort, abortWhenFull);
        });

        QVERIFY(!t.f.model->sendToMobileDevice());
        QCOMPARE(shown, QStringLiteral("Sending to Mobile Device..."));
        QCOMPARE(aborts, 1);
        QVERIFY(applicationModal);
        QCOMPARE(t.f.boxes.size(), 1);
        QVERIFY(t.f.boxes.first().startsWith(QStringLiteral("Connection|")));
        QTRY_VERIFY_WITH_TIMEOUT(t.device.isReceiveFinished(), 5000);
        QCOMPARE(t.device.received().size(), arrives);
    }

    // Refusals come before the address is asked for; nothing is sent.
    void sendRefusals_data()
    {
        QTest::addColumn<bool>("setupButton");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QString>("box");
        const QString save = QStringLiteral("Warning|Please Save before Sending to Mobile Device");
        QTest::newRow("never saved") << true << false << false << save;
        QTest::newRow("changed since the save") << true << true << true << save;
        QTest::newRow("no setup button, never saved") << false << false << false << "Error: ";
        QTest::newRow("no setup button, saved") << false << true << false << "Error: ";
    }

    void sendRefusals()
    {
        QFETCH(bool, setupButton);
        QFETCH(bool, saved);
        QFETCH(bool, modified);
        QFETCH(QString, box);
        TransferFixture t;
        if (!setupButton)
            t.f.model->scenes()->findByName(QStringLiteral("SettingsButton"))->setName(QStringLiteral("Other"));
        if (saved)
            QVERIFY(t.f.model->saveProject(t.dir.filePath(QStringLiteral("show.cpz"))));
        t.f.model->setModified(modified);
        QVERIFY(t.device.listen());
        t.f.model->setTransferPort(t.device.port());
        t.answerAddress();

        QVERIFY(!t.f.model->sendToMobileDevice());
        QCOMPARE(t.f.boxes.size(), 1);
        QVERIFY2(t.f.boxes.first().startsWith(box), qPrintable(t.f.boxes.first()));
        QCOMPARE(t.addressDialogs, 0);
        QVERIFY(t.deviceTookNothingBefore());
    }

    // The device is sent the project on show or nothing: an archive that
    // changed on disk since it was saved or received and opened here is
    // refused before the address is asked for.
    void sendRefusesAnArchiveChangedOnDisk_data()
    {
        QTest::addColumn<bool>("received");
        QTest::newRow("saved here") << false;
        QTest::newRow("received and opened") << true;
    }

    void sendRefusesAnArchiveChangedOnDisk()
    {
        QFETCH(bool, received);
        TransferFixture t;
        QByteArray bytes = t.saveShown();
        if (received) {
            t.deviceSendsWhenListening(t.archiveOf(QStringLiteral("Received")));
            QVERIFY(t.f.model->receiveAndOpen());
            QCOMPARE(t.f.model->projectPath(), t.downloadFile());
            t.f.model->setConnectionEnabled(false);
            bytes = TestSupport::readAll(t.downloadFile());
        }
        QVERIFY(TestSupport::writeAll(t.f.model->projectPath(), bytes.left(bytes.size() / 2)));
        QVERIFY(t.device.listen());
        t.f.model->setTransferPort(t.device.port());
        t.answerAddress();

        QVERIFY(!t.f.model->sendToMobileDevice());
        QCOMPARE(t.f.boxes, QStringList{QStringLiteral("Send to Mobile Device|%1 has been changed on disk since it "
                                                       "was opened or saved here, or can no longer be read. Nothing "
                                                       "was sent.\nSave the project, then send it again.")
                                            .arg(t.f.model->projectPath())});
        QCOMPARE(t.addressDialogs, 0);
        QVERIFY(t.deviceTookNothingBefore());
    }

    void sendCancelledOrRefusedByThePeer_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("box");
        QTest::newRow("address dialog cancelled") << true << "";
        QTest::newRow("nobody listening") << false << "Connection|Could not connect to: 127.0.0.1";
    }

    void sendCancelledOrRefusedByThePeer()
    {
        QFETCH(bool, cancel);
        QFETCH(QString, box);
        TransferFixture t;
        QVERIFY(t.f.model->saveProject(t.dir.filePath(QStringLiteral("show.cpz"))));
        // A port that was free a moment ago: nothing listens there now.
        {
            FakeMobileDevice gone;
            QVERIFY(gone.listen());
            t.f.model->setTransferPort(gone.port());
        }
        t.answerAddress(!cancel);
        QVERIFY(!t.f.model->sendToMobileDevice());
        QCOMPARE(t.f.boxes.join(QLatin1Char('\n')), box);
        QCOMPARE(t.f.model->mobileAddress(),
                 cancel ? QHostAddress(QStringLiteral("192.168.0.1")) : QHostAddress(QHostAddress::LocalHost));
    }

    // What the user is told: "could not connect" whenever no connection was
    // made, "not sent completely" only when one was and it broke.
    void sendTellsWhatWentWrong_data()
    {
        QTest::addColumn<int>("size");
        // Bytes before the device drops; -2: nothing listens; -3: the device answers no connection.
        QTest::addColumn<int>("deviceTakes");
        QTest::addColumn<QString>("box");
        const QString refused = QStringLiteral("Connection|Could not connect to: 127.0.0.1");
        const QString broken = QStringLiteral("Connection|The project was not sent completely to: 127.0.0.1");
        QTest::newRow("nothing listens, one piece") << 0 << -2 << refused;
        QTest::newRow("nothing listens, many pieces") << 20 * 4096 << -2 << refused;
        // Not refused: the attempt is dropped unanswered and times out, as it does where a
        // network cannot be reached.
        QTest::newRow("device answers no connection") << 20 * 4096 << -3 << refused;
        QTest::newRow("device drops after a piece") << 200 * 4096 << 4096 << broken;
    }

    void sendTellsWhatWentWrong()
    {
        QFETCH(int, size);
        QFETCH(int, deviceTakes);
        QFETCH(QString, box);
        TransferFixture t;
        QVERIFY(!t.saveShown(size).isEmpty());
        FakeMobileDevice device;
        if (deviceTakes == -2) {
            // A port that was free a moment ago: nothing listens there now.
            FakeMobileDevice gone;
            QVERIFY(gone.listen());
            t.f.model->setTransferPort(gone.port());
        } else if (deviceTakes == -3) {
            QVERIFY(device.listenWithoutRoom());
            t.f.model->setTransferPort(device.port());
        } else {
            device.setReceiveLimit(deviceTakes);
            QVERIFY(device.listen());
            t.f.model->setTransferPort(device.port());
        }
        t.answerAddress();
        bool progressShown = false;
        const ProgressAnswer watcher([&progressShown](QProgressDialog *) { progressShown = true; });

        QVERIFY(!t.f.model->sendToMobileDevice());
        QCOMPARE(t.f.boxes, QStringList{box});
        if (deviceTakes < 0)
            QVERIFY(!progressShown);
        else
            QVERIFY(device.acceptedCount() == 1);
    }

    // ---------------------------------------------------------------- receiving

    // A whole project arrives; after the save prompt it replaces the open one.
    void wholeReceiveOpensAfterThePrompt_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("opened");
        QTest::newRow("do not save") << QMessageBox::No << true;
        QTest::newRow("cancel the prompt") << QMessageBox::Cancel << false;
    }

    void wholeReceiveOpensAfterThePrompt()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, opened);
        TransferFixture t;
        // The folder is deeper than one level and does not exist yet.
        TransferFixture::setReceiveFolder(t.dir.filePath(QStringLiteral("a/b/c")));
        const QByteArray bytes = t.archiveOf(QStringLiteral("Received"));
        QVERIFY(!bytes.isEmpty());
        t.f.model->setModified(true);
        t.saveAnswer = answer;
        t.deviceSendsWhenListening(bytes);
        QSignalSpy indicator(t.f.model, &MModel::changedStatusIndicator);

        QCOMPARE(t.f.model->runSystemMenu(QStringLiteral("Receive...")), opened);
        QCOMPARE(t.prompts, QStringList({kReceiveTitle}));
        const QString download = t.dir.filePath(QStringLiteral("a/b/c/download.cpn"));
        QCOMPARE(TestSupport::readAll(download), bytes);
        QVERIFY(!QFileInfo::exists(download + QLatin1Char('t')));
        QCOMPARE(t.f.model->receivedProjectPath(), download);
        QVERIFY(!t.f.model->isReceiving());
        QCOMPARE(indicator.count(), 1);
        QCOMPARE(t.f.model->scenes()->childAt(0)->name(),
                 opened ? QStringLiteral("Received") : QStringLiteral("Local"));
        QCOMPARE(t.f.model->isModified(), !opened);
        QCOMPARE(t.f.model->isConnectionEnabled(), opened);
        if (opened) {
            QCOMPARE(t.f.model->projectPath(), download);
            QVERIFY(pollingTimer(t.f.model)->isActive());
        }
        // The listener is gone with the receive.
        QCOMPARE(t.f.model->receivingPort(), quint16(0));
        QTcpSocket late;
        late.connectToHost(QHostAddress::LocalHost, t.listenedPort);
        QVERIFY(!late.waitForConnected(2000));
    }

    // Failed receives: the open project, the old download file and the
    // polling of an online editor are as they were, and the result is false.
    void failedReceiveChangesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancelled part way") << "cancel";
        QTest::newRow("connection broken") << "break";
        QTest::newRow("unwritable target") << "unwritable";
        QTest::newRow("no sender, time limit") << "idle";
        QTest::newRow("no sender, cancelled") << "nobody";
    }

    void failedReceiveChangesNothing()
    {
        QFETCH(QString, how);
        TransferFixture t;
        const QByteArray bytes = t.archiveOf(QStringLiteral("Received"));
        QVERIFY(QDir().mkpath(t.dir.filePath(QStringLiteral("received"))));
        QVERIFY(TestSupport::writeAll(t.downloadFile(), "old download"));
        t.f.model->setModified(true);
        t.f.model->setConnectionEnabled(true);
        QVERIFY(pollingTimer(t.f.model)->isActive());
        CControl *pScene = t.f.model->scenes()->childAt(0);
        std::unique_ptr<StandingBoxAnswer> pUser;
        if (how == QLatin1String("cancel")) {
            // Cancel once half of it has come.
            t.deviceSendsWhenListening(bytes.left(bytes.size() / 2), true);
            pUser = std::make_unique<StandingBoxAnswer>([&](QMessageBox *pBox) {
                auto *pWait = new QTimer(pBox);
                QObject::connect(pWait, &QTimer::timeout, pBox, [&t, &bytes, pBox] {
                    if (t.device.bytesSent() == bytes.size() / 2)
                        cancelReceiveBox(pBox);
                });
                pWait->start(10);
            });
        } else if (how == QLatin1String("break")) {
            t.deviceSendsWhenListening(QByteArray(), false, true);
        } else if (how == QLatin1String("unwritable")) {
            // A file where the folder should be.
            QVERIFY(TestSupport::writeAll(t.dir.filePath(QStringLiteral("blocked")), "x"));
            TransferFixture::setReceiveFolder(t.dir.filePath(QStringLiteral("blocked/folder")));
        } else if (how == QLatin1String("idle")) {
            t.f.model->setReceiveIdleLimit(100);
        } else {
            pUser = std::make_unique<StandingBoxAnswer>(cancelReceiveBox);
        }

        QVERIFY(!t.f.model->runSystemMenu(QStringLiteral("Receive")));
        QVERIFY(t.prompts.isEmpty());
        QCOMPARE(TestSupport::readAll(t.downloadFile()), QByteArray("old download"));
        QVERIFY(!QFileInfo::exists(t.downloadFile() + QLatin1Char('t')));
        QCOMPARE(t.f.model->scenes()->childAt(0), pScene);
        QCOMPARE(pScene->name(), QStringLiteral("Local"));
        QVERIFY(t.f.model->isModified());
        QVERIFY(!t.f.model->isReceiving());
        QVERIFY(pollingTimer(t.f.model)->isActive());
        QCOMPARE(t.f.model->receivingPort(), quint16(0));
        for (QWidget *pWidget : QApplication::topLevelWidgets())
            QVERIFY(!(pWidget->isVisible() && pWidget->windowTitle() == kReceiveTitle));
    }

    // The receive box does not block the editor: a second receive asked for
    // while one waits is refused and leaves the first one working.
    void secondReceiveWhileOneWaitsIsRefused()
    {
        TransferFixture t;
        const QByteArray bytes = t.archiveOf(QStringLiteral("Received"));
        int secondResult = -1;
        StandingBoxAnswer user([&](QMessageBox *) {
            secondResult = t.f.model->runSystemMenu(QStringLiteral("Receive")) ? 1 : 0;
            if (!t.f.model->isReceiving())
                secondResult = 2;
            t.deviceSendsWhenListening(bytes);
        });
        QVERIFY(t.f.model->receiveAndOpen());
        QCOMPARE(secondResult, 0);
        QCOMPARE(TestSupport::readAll(t.downloadFile()), bytes);
        QCOMPARE(t.f.model->scenes()->childAt(0)->name(), QStringLiteral("Received"));
    }

    // A device cut off after part of a project ends the connection as one
    // that is done, by a close or by a reset. What came is no whole project:
    // the last good download stays byte for byte and stays on show, online,
    // the partial file goes, and the user is told once.
    void cutReceiveKeepsTheLastGoodDownload_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("stopAfter");
        QTest::newRow("closed after 1000 bytes") << int(FakeMobileDevice::StopShort::Close) << 1000;
        QTest::newRow("reset after 1000 bytes") << int(FakeMobileDevice::StopShort::Reset) << 1000;
        QTest::newRow("closed after 8 bytes") << int(FakeMobileDevice::StopShort::Close) << 8;
    }

    void cutReceiveKeepsTheLastGoodDownload()
    {
        QFETCH(int, how);
        QFETCH(int, stopAfter);
        TransferFixture t;
        const QByteArray good = t.archiveOf(QStringLiteral("First"));
        t.nameFacility(2000);
        const QByteArray other = t.archiveOf(QStringLiteral("Second"));
        QVERIFY2(other.size() > stopAfter, qPrintable(QString::number(other.size())));
        t.deviceSendsWhenListening(good);
        QVERIFY(t.f.model->receiveAndOpen());
        QCOMPARE(t.f.model->scenes()->childAt(0)->name(), QStringLiteral("First"));
        QVERIFY(t.f.boxes.isEmpty());
        CControl *pShown = t.f.model->scenes()->childAt(0);

        t.deviceSendsCutWhenListening(other, stopAfter, FakeMobileDevice::StopShort(how));
        QVERIFY(!t.f.model->receiveAndOpen());
        QTRY_VERIFY(t.device.isSendFinished());
        QCOMPARE(TestSupport::readAll(t.downloadFile()), good);
        QVERIFY(!QFileInfo::exists(t.downloadFile() + QLatin1Char('t')));
        QCOMPARE(t.f.boxes.size(), 1);
        QCOMPARE(t.f.boxes.first(), kReceiveTitle
                                        + QStringLiteral("|What the mobile device sent is not a whole project; the "
                                                         "transfer may have been cut off. It was not kept, and %1 "
                                                         "is as it was.")
                                              .arg(t.downloadFile()));
        QCOMPARE(t.f.model->scenes()->childAt(0), pShown);
        QCOMPARE(t.f.model->projectPath(), t.downloadFile());
        QVERIFY(t.f.model->isConnectionEnabled());
        QVERIFY(pollingTimer(t.f.model)->isActive());
        QVERIFY(t.prompts.isEmpty());

        // The send that follows sends the project on show.
        FakeMobileDevice receiver;
        QVERIFY(receiver.listen());
        t.f.model->setTransferPort(receiver.port());
        t.answerAddress();
        QVERIFY(t.f.model->sendToMobileDevice());
        QTRY_VERIFY_WITH_TIMEOUT(receiver.isReceiveFinished(), 5000);
        QCOMPARE(receiver.received(), good);
    }

    void receivedFileThatIsNoProject_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("cutOff"); // told as cut off, else as whole but no project
        QTest::newRow("a text of 20 bytes") << "text" << false;
        QTest::newRow("an archive of a picture only") << "picture" << false;
        QTest::newRow("an archive whose entry climbs out") << "climbing" << false;
        QTest::newRow("a whole project file of another root") << "other root" << false;
        QTest::newRow("a project file that ends early") << "cut project file" << true;
        QTest::newRow("an archive that ends early") << "cut archive" << true;
    }

    // A file sent whole, with an orderly close, that is no project is not
    // kept either: the previous download and the open project stay, and one
    // box says why. Only a file that ends where a project could not is told
    // as cut off.
    void receivedFileThatIsNoProject()
    {
        QFETCH(QString, sent);
        QFETCH(bool, cutOff);
        TransferFixture t;
        const QByteArray archive = t.archiveOf(QStringLiteral("Whole"));
        QVERIFY(archive.size() > 100);
        QByteArray bytes;
        if (sent == QLatin1String("text")) {
            bytes = "not a project here\r\n";
        } else if (sent == QLatin1String("picture")) {
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(Qt::red);
            const QString image = t.dir.filePath(QStringLiteral("photo.png"));
            QVERIFY(picture.save(image));
            UArchive packer;
            packer.setPath(t.dir.filePath(QStringLiteral("picture.cpz")));
            QVERIFY(!packer.addFile(image, QStringLiteral("image")).isEmpty());
            QVERIFY(packer.write());
            bytes = TestSupport::readAll(packer.path());
        } else if (sent == QLatin1String("climbing")) {
            bytes = storedArchive(QStringLiteral("../show.cpf"), projectFileOf(t));
        } else if (sent == QLatin1String("other root")) {
            bytes = projectFileOf(t).replace(encoded(QStringLiteral("VMD>")), encoded(QStringLiteral("VMX>")));
        } else if (sent == QLatin1String("cut project file")) {
            bytes = projectFileOf(t);
            bytes.truncate(bytes.size() / 2);
        } else {
            bytes = archive.left(archive.size() - 10);
        }
        QVERIFY(!bytes.isEmpty());
        QVERIFY(QDir().mkpath(t.dir.filePath(QStringLiteral("received"))));
        QVERIFY(TestSupport::writeAll(t.downloadFile(), "old download"));
        CControl *pScene = t.f.model->scenes()->childAt(0);
        t.deviceSendsWhenListening(bytes);
        QVERIFY(!t.f.model->receiveAndOpen());
        QVERIFY(t.device.isSendFinished());
        QCOMPARE(t.device.bytesSent(), qint64(bytes.size()));
        QCOMPARE(TestSupport::readAll(t.downloadFile()), QByteArray("old download"));
        QVERIFY(!QFileInfo::exists(t.downloadFile() + QLatin1Char('t')));
        QCOMPARE(t.f.model->scenes()->childAt(0), pScene);
        const QString told = cutOff ? QStringLiteral("What the mobile device sent is not a whole project; the "
                                                     "transfer may have been cut off. It was not kept, and %1 is "
                                                     "as it was.")
                                    : QStringLiteral("What the mobile device sent arrived whole but is not a "
                                                     "project. It was not kept, and %1 is as it was.");
        QCOMPARE(t.f.boxes, QStringList{kReceiveTitle + QLatin1Char('|') + told.arg(t.downloadFile())});
        QVERIFY(!t.f.model->isConnectionEnabled());
    }

    // Without a QML interface the receive box still cancels the wait.
    void receiveWithoutQmlInterfaceCancels()
    {
        TransferFixture t;
        t.f.model->setQmlInterface(nullptr);
        bool cancelled = false;
        StandingBoxAnswer user([&cancelled](QMessageBox *pBox) { cancelled = cancelReceiveBox(pBox); });
        QVERIFY(!t.f.model->receiveProject());
        QVERIFY(cancelled);
        QVERIFY(!QFileInfo::exists(t.downloadFile()));
    }

    // The receive box is answered on the seam, as the user answers the box
    // on show: Cancel or Escape before anything came, Cancel part way, or
    // left standing while the device sends the whole project. Only what
    // arrived whole replaces the last download; the box goes either way.
    void receiveBoxAnsweredOnTheSeam_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("received");
        QTest::newRow("Cancel, nothing sent") << "cancel" << false;
        QTest::newRow("Escape, nothing sent") << "escape" << false;
        QTest::newRow("Cancel, half sent") << "half" << false;
        QTest::newRow("left standing, all sent") << "stand" << true;
    }

    void receiveBoxAnsweredOnTheSeam()
    {
        QFETCH(QString, how);
        QFETCH(bool, received);
        TransferFixture t;
        const QByteArray bytes = t.archiveOf(QStringLiteral("Received"));
        QVERIFY(!bytes.isEmpty());
        QVERIFY(QDir().mkpath(t.dir.filePath(QStringLiteral("received"))));
        QVERIFY(TestSupport::writeAll(t.downloadFile(), "old download"));
        // A box nobody answers would wait for the device far longer.
        if (!received)
            t.f.model->setReceiveIdleLimit(5000);
        QList<QPointer<QMessageBox>> shown;
        QStringList read;
        StandingBoxAnswer user([&](QMessageBox *pBox) {
            shown << pBox;
            read << pBox->windowTitle() << pBox->text() << pBox->informativeText();
            for (const QAbstractButton *pButton : pBox->buttons())
                read << pButton->text();
            read << (pBox->isVisible() ? QStringLiteral("on show") : QStringLiteral("hidden"));
            if (how == QLatin1String("cancel")) {
                cancelReceiveBox(pBox);
            } else if (how == QLatin1String("escape")) {
                QTest::keyClick(pBox, Qt::Key_Escape);
            } else if (how == QLatin1String("half")) {
                t.deviceSendsWhenListening(bytes.left(bytes.size() / 2), true);
                auto *pWait = new QTimer(pBox);
                QObject::connect(pWait, &QTimer::timeout, pBox, [&t, &bytes, pBox] {
                    if (t.device.bytesSent() == bytes.size() / 2)
                        cancelReceiveBox(pBox);
                });
                pWait->start(10);
            } else {
                t.deviceSendsWhenListening(bytes);
            }
        });

        QCOMPARE(t.f.model->receiveProject(), received);

        QCOMPARE(shown.size(), 1);
        QCOMPARE(read.mid(0, 2), QStringList({kReceiveTitle, kReceiveTitle}));
        QVERIFY2(read.at(2).startsWith(QLatin1String("Mobile IP Address:\n\n")), qPrintable(read.at(2)));
        QCOMPARE(read.mid(3), QStringList({QStringLiteral("Cancel"), QStringLiteral("on show")}));
        QVERIFY(!shown.first());
        QCOMPARE(TestSupport::readAll(t.downloadFile()), received ? bytes : QByteArray("old download"));
        QVERIFY(!QFileInfo::exists(t.downloadFile() + QLatin1Char('t')));
        QVERIFY2(t.f.boxes.isEmpty(), qPrintable(t.f.boxes.join(QLatin1Char('\n'))));
        QCOMPARE(t.f.model->receivingPort(), quint16(0));
    }

    void emptyDesignsFolderFallsBackToDocuments()
    {
        TransferFixture t;
        TransferFixture::setReceiveFolder(QString());
        const QString path = t.f.model->downloadPath(true);
        QVERIFY(!path.startsWith(QStringLiteral("/download")));
        QVERIFY(path.endsWith(QStringLiteral("/download.cpn")));
        QVERIFY(QFileInfo(QFileInfo(path).path()).isDir());
        QCOMPARE(t.f.model->receivedProjectPath(), QStringLiteral(":/data/Velmora/Demo.cpz"));
        QVERIFY(TestSupport::writeAll(QFileInfo(path).path() + QStringLiteral("/download.cpf"), "x"));
        QCOMPARE(t.f.model->receivedProjectPath(), QFileInfo(path).path() + QStringLiteral("/download.cpf"));
    }

    // ---------------------------------------------------------------- setup button

    void setupButton_data()
    {
        QTest::addColumn<QString>("topRow");
        QTest::addColumn<QString>("bottomRow");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("found");
        QTest::newRow("control") << "?" << "?" << "SettingsButton" << true;
        QTest::newRow("tool bar on top") << "qrc:/qml/objects/QmlToolBarObject.qml" << "?" << "Other" << true;
        QTest::newRow("tool bar below") << "?" << "objects/QmlMinToolBarObject.qml" << "Other" << true;
        QTest::newRow("status bar only") << "objects/QmlStatusBarObject.qml" << "?" << "Other" << false;
        QTest::newRow("name differs in case") << "?" << "?" << "settingsbutton" << false;
    }

    void setupButton()
    {
        QFETCH(QString, topRow);
        QFETCH(QString, bottomRow);
        QFETCH(QString, control);
        QFETCH(bool, found);
        TransferFixture t;
        QObject root;
        root.setProperty("topRow", topRow);
        root.setProperty("bottomRow", bottomRow);
        VModeManager::instance()->setCanvasRoot(&root);
        t.f.model->scenes()->findByName(QStringLiteral("SettingsButton"))->setName(control);
        QCOMPARE(t.f.model->hasSetupButton(), found);
        VModeManager::instance()->setCanvasRoot(nullptr);
    }

    // ---------------------------------------------------------------- system menu

    // The first label that begins the entry decides; the box is drawn over
    // the canvas with the entry as title, and the mode manager's cancel ends it.
    void systemMenuEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("button");
        QTest::newRow("IP address") << "IP Address..." << true << "messageDialog" << "addresses" << "OK";
        QTest::newRow("network status") << "Network Status..." << true << "messageDialog"
                                        << "No network information available." << "OK";
        QTest::newRow("project information") << "Project Information..." << true << "messageDialog" << "info"
                                             << "OK";
        QTest::newRow("about, longer entry") << "About Velmora Viviza..." << true << "aboutDialog" << "version"
                                             << "";
        QTest::newRow("label not at the start") << "Show About" << false << "" << "" << "";
        QTest::newRow("unknown") << "Settings" << false << "" << "" << "";
        QTest::newRow("empty") << "" << false << "" << "" << "";
    }

    void systemMenuEntries()
    {
        QFETCH(QString, entry);
        QFETCH(bool, result);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, button);
        QmlCanvasFixture canvas;
        ModelFixture f;
        auto *pInterface = qobject_cast<MQmlInterface *>(canvas.intrf());
        QVERIFY(pInterface);
        pInterface->setModel(f.model);
        VModeManager::instance()->setCanvasRoot(canvas.canvas());
        f.model->project()->characters(QStringLiteral("Facility"), QStringLiteral("name"), QStringLiteral("Hall"));
        if (text == QLatin1String("addresses"))
            text = MModel::localAddresses();
        else if (text == QLatin1String("info"))
            text = f.model->project()->projectInfoString();
        else if (text == QLatin1String("version"))
            text = f.model->versionText();

        QStringList seen;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, &user, [&]() {
            QObject *pBox = VModeManager::instance()->modalObject();
            if (!pBox)
                return;
            auto *pItem = qobject_cast<QQuickItem *>(pBox);
            seen << pBox->objectName() << pBox->property("title").toString() << pBox->property("text").toString()
                 << pBox->property("button").toString();
            QVERIFY(pItem && pItem->parentItem() == canvas.canvas());
            user.stop();
            VModeManager::instance()->cancelMode();
        });
        user.start(5);
        QCOMPARE(f.model->runSystemMenu(entry), result);
        if (box.isEmpty())
            QVERIFY(seen.isEmpty());
        else
            // Titled with the entry, without the dots that tell in the menu that a box follows.
            QCOMPARE(seen, QStringList({box, entry.endsWith(QLatin1String("...")) ? entry.chopped(3) : entry, text, button}));
        QCOMPARE(VModeManager::instance()->modalObject(), nullptr);
        QVERIFY2(canvas.warnings().isEmpty(), qPrintable(canvas.warnings().join(QLatin1Char('\n'))));
        VModeManager::instance()->setCanvasRoot(nullptr);
    }

    // Exit asks the canvas for the PIN when there is one; without, the
    // window closes. Exit is handled either way.
    void exitEntry_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::newRow("with a PIN") << "1234";
        QTest::newRow("without a PIN") << "";
    }

    void exitEntry()
    {
        QFETCH(QString, pin);
        ModelFixture f;
        MProject::setExitPin(pin);
        QWidget window;
        window.show();
        f.model->setMainWindow(&window);
        QSignalSpy asked(&f.intrf, &MQmlInterface::showExitPasscodeDialog);
        QVERIFY(f.model->runSystemMenu(QStringLiteral("Exit")));
        if (pin.isEmpty()) {
            QTRY_VERIFY(!window.isVisible());
            QCOMPARE(asked.count(), 0);
        } else {
            QCOMPARE(asked.count(), 1);
            QTest::qWait(30);
            QVERIFY(window.isVisible());
        }
        MProject::setExitPin(QString());
    }

    // ---------------------------------------------------------------- exit PIN

    void changeExitPin_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("modified");
        QTest::newRow("typed and accepted with Return") << true << "8642" << true;
        QTest::newRow("cancelled") << false << "13" << false;
    }

    void changeExitPin()
    {
        QFETCH(bool, accept);
        QFETCH(QString, pin);
        QFETCH(bool, modified);
        ModelFixture f;
        MProject::setExitPin(QStringLiteral("13"));
        DModalDialog::setResponder([accept](DModalDialog *pDialog) {
            pDialog->show();
            auto *pEdit = pDialog->findChild<QLineEdit *>(QStringLiteral("m_pExitPinEdit"));
            pEdit->setFocus();
            pEdit->clear();
            QTest::keyClicks(pEdit, QStringLiteral("8642"));
            QTest::keyClick(pEdit, accept ? Qt::Key_Return : Qt::Key_Escape);
            return pDialog->result() == QDialog::Accepted ? 1 : 0;
        });
        f.model->changeExitPin();
        QCOMPARE(MProject::exitPin(), pin);
        QCOMPARE(f.model->isModified(), modified);
        MProject::setExitPin(QString());
    }
};

VVB_TEST_MAIN(TestMTransfer)
#include "tst_mtransfer.moc"
