#include "model/MReadProgress.h"

#include <QDir>
#include <QProgressDialog>
#include <QWidget>

MReadProgress::MReadProgress(QWidget *pParent, const QString &path, qint64 bytes)
    : m_pParent(pParent)
    , m_sPath(path)
    , m_bLarge(bytes >= ShowFromBytes)
{
    m_clock.start();
}

MReadProgress::~MReadProgress() = default;

bool MReadProgress::keepReading()
{
    if (!m_bLarge)
        return true;
    const qint64 elapsed = m_clock.elapsed();
    if (elapsed < ShowAfterMs)
        return true;
    if (!m_pDialog) {
        // Nothing of the project on show has changed while it is read: a
        // cancel leaves it as it is.
        m_pDialog = std::make_unique<QProgressDialog>(
            tr("Reading %1…").arg(QDir::toNativeSeparators(m_sPath)), tr("Cancel"), 0, 0, m_pParent.data());
        m_pDialog->setObjectName(QStringLiteral("readProgress"));
        m_pDialog->setWindowTitle(tr("Open"));
        m_pDialog->setWindowModality(Qt::WindowModal);
        m_pDialog->setMinimumDuration(0);
        m_pDialog->setAutoReset(false);
        m_pDialog->setAutoClose(false);
        m_pDialog->show();
    } else if (elapsed - m_nAnsweredAt < AnswerEveryMs) {
        return !m_pDialog->wasCanceled();
    }
    m_nAnsweredAt = elapsed;
    QCoreApplication::processEvents();
    return m_pDialog && !m_pDialog->wasCanceled();
}
