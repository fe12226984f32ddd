#include "model/MReadProgress.h"

#include "dialogs/DProgressDialog.h"

#include <QDir>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace {

MReadProgress::Pace &readPace()
{
    static MReadProgress::Pace pace;
    return pace;
}

} // namespace

void MReadProgress::setPace(const Pace &pace)
{
    readPace() = pace;
}

MReadProgress::MReadProgress(QWidget *pParent, const QString &path, qint64 bytes)
    : m_pParent(pParent)
    , m_sPath(path)
    , m_bLarge(bytes >= ShowFromBytes)
{
}

MReadProgress::~MReadProgress() = default;

bool MReadProgress::keepReading() const
{
    if (const Pace &pace = readPace())
        pace();
    return !m_bCancelled.load();
}

bool MReadProgress::run(const std::function<bool()> &read)
{
    if (!m_bLarge)
        return read();
    bool result = false;
    std::atomic<bool> done{false};
    QEventLoop loop;
    const std::unique_ptr<QThread> pThread(QThread::create([&read, &result, &done, &loop] {
        result = read();
        done.store(true);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    }));
    pThread->start();
    waitFor(done, loop);
    // A cancelled read stops at its next ask.
    pThread->wait();
    return result && !m_bCancelled.load();
}

void MReadProgress::waitFor(const std::atomic<bool> &done, QEventLoop &loop)
{
    // Until the dialog shows, the window draws but takes no input: a click
    // or key that came meanwhile reaches the window blocked by the dialog.
    QTimer showTimer;
    showTimer.setSingleShot(true);
    QObject::connect(&showTimer, &QTimer::timeout, &loop, &QEventLoop::quit);
    showTimer.start(int(ShowAfterMs));
    if (!done.load())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    showTimer.stop();
    if (done.load())
        return;
    showDialog();
    QObject::connect(m_pDialog.get(), &QProgressDialog::canceled, &loop, [this, &loop] {
        m_bCancelled.store(true);
        loop.quit();
    });
    // Its quit may have been taken by the first loop: done by now, it is not waited for.
    if (!done.load())
        loop.exec();
    m_pDialog.reset();
}

void MReadProgress::showDialog()
{
    // Application-modal: nothing else of the editor takes input while the file is read.
    m_pDialog = std::make_unique<DProgressDialog>(tr("Reading %1…").arg(QDir::toNativeSeparators(m_sPath)),
                                                  tr("Cancel"), 0, m_pParent.data());
    m_pDialog->setObjectName(QStringLiteral("readProgress"));
    m_pDialog->setWindowTitle(tr("Open"));
    m_pDialog->show();
}
