#include "dialogs/DProgressDialog.h"

#include <QShowEvent>
#include <QTimer>

namespace {

DProgressDialog::Responder &progressUser()
{
    static DProgressDialog::Responder user;
    return user;
}

} // namespace

DProgressDialog::DProgressDialog(const QString &label, const QString &cancelText, int maximum, QWidget *parent)
    : QProgressDialog(label, cancelText, 0, maximum, parent)
{
    setWindowModality(Qt::ApplicationModal);
    setMinimumDuration(0);
    // At the end of the count the work may still go on: the dialog stays,
    // and its cancel counts, until the caller closes it.
    setAutoReset(false);
    setAutoClose(false);
}

DProgressDialog::~DProgressDialog() = default;

void DProgressDialog::setResponder(const Responder &responder)
{
    progressUser() = responder;
}

void DProgressDialog::showEvent(QShowEvent *pEvent)
{
    QProgressDialog::showEvent(pEvent);
    if (m_bShown)
        return;
    m_bShown = true;
    // Answered from the caller's loop, as the user's click comes: the caller
    // hears the cancel only once it runs its loop.
    if (const Responder user = progressUser()) {
        QTimer::singleShot(0, this, [this, user] {
            if (isVisible())
                user(this);
        });
    }
}
