#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

// Shows, once a read has gone on for a while, that it is working, and lets
// the user cancel it. The reader asks keepReading now and then; between
// asks nothing is drawn, so the asks keep the window answering.
class MReadProgress
{
    Q_DECLARE_TR_FUNCTIONS(MReadProgress)

public:
    // A read shorter than this shows nothing.
    static constexpr qint64 ShowAfterMs = 500;
    // Nor does the read of a smaller file: it is long only on a machine
    // busy with other work, and a window shown then would only get in the way.
    static constexpr qint64 ShowFromBytes = 4 * 1024 * 1024;
    // How often the window is given time to draw and take a click while the read goes on.
    static constexpr qint64 AnswerEveryMs = 50;

    // For the read of the file at path, of that many bytes.
    MReadProgress(QWidget *pParent, const QString &path, qint64 bytes);
    ~MReadProgress();
    MReadProgress(const MReadProgress &) = delete;
    MReadProgress &operator=(const MReadProgress &) = delete;

    // False once the user has cancelled.
    bool keepReading();

private:
    QPointer<QWidget> m_pParent;
    QString m_sPath;
    bool m_bLarge;
    QElapsedTimer m_clock;
    qint64 m_nAnsweredAt = 0;
    std::unique_ptr<QProgressDialog> m_pDialog;
};
