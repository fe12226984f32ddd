#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class DProgressDialog;
class QEventLoop;
class QWidget;

// Runs the read of a large file on a thread of its own, so that the window
// keeps drawing, shows once the read has gone on for a while that it is
// working, and lets the user cancel it. The read touches nothing of the
// project on show: it is adopted, or dropped, only once the read has ended.
// While it goes on the window takes no input but the cancel, so nothing of
// the editor starts meanwhile.
class MReadProgress
{
    Q_DECLARE_TR_FUNCTIONS(MReadProgress)

public:
    // A read shorter than this shows nothing.
    static constexpr qint64 ShowAfterMs = 500;
    // Nor does the read of a smaller file, which is read on the caller's
    // thread: it is long only on a machine busy with other work, and a
    // window shown then would only get in the way.
    static constexpr qint64 ShowFromBytes = 4 * 1024 * 1024;

    // Called on the reading thread at each ask of the read; tests hold a read there.
    using Pace = std::function<void()>;
    static void setPace(const Pace &pace);

    // For the read of the file at path, of that many bytes.
    MReadProgress(QWidget *pParent, const QString &path, qint64 bytes);
    ~MReadProgress();
    MReadProgress(const MReadProgress &) = delete;
    MReadProgress &operator=(const MReadProgress &) = delete;

    // Runs read and returns what it returned; false at once when the user
    // cancelled, once read has stopped. A large file's read runs on a thread
    // of its own and must touch only what it was given.
    bool run(const std::function<bool()> &read);
    // Asked by the read now and then, from its own thread: false once the
    // user has cancelled.
    bool keepReading() const;
    bool wasCancelled() const { return m_bCancelled.load(); }

private:
    // Runs the loop, which the reading thread quits once done, until then
    // or until the user cancels.
    void waitFor(const std::atomic<bool> &done, QEventLoop &loop);
    void showDialog();

    QPointer<QWidget> m_pParent;
    QString m_sPath;
    bool m_bLarge;
    std::atomic<bool> m_bCancelled{false};
    std::unique_ptr<DProgressDialog> m_pDialog;
};
