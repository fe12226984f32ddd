#include "dialogs/DModalDialog.h"

#include "dialogs/DFocusReturn.h"

#include <QTimer>

namespace {

DModalDialog::Responder &dialogResponder()
{
    static DModalDialog::Responder responder;
    return responder;
}

} // namespace

DModalDialog::DModalDialog(QWidget *parent)
    : QDialog(parent, Qt::Tool)
    , m_nStatus(StatusUndecided)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

DModalDialog::~DModalDialog() = default;

bool DModalDialog::runModal()
{
    const DFocusReturn focusReturn;
    setWindowModality(Qt::ApplicationModal);
    show();
    prepare();
    activateWindow();
    raise();
    // The responder answers the dialog once it runs, as the user would.
    if (const Responder responder = dialogResponder()) {
        QTimer::singleShot(0, this, [this, responder] {
            const int answer = responder(this);
            // Pressing OK goes through accept(), which a dialog may refuse.
            if (isVisible()) {
                if (answer == 1)
                    accept();
                else
                    reject();
            }
            // An OK the dialog refused: the user would still see it. Hiding
            // ends the run without telling the dialog it was rejected.
            if (isVisible()) {
                setResult(Rejected);
                hide();
            }
        });
    }
    return exec() == Accepted;
}

void DModalDialog::prepare()
{
}

void DModalDialog::setResponder(const Responder &responder)
{
    dialogResponder() = responder;
}
