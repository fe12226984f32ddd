/*
 * A yes/no warning shown before a design reload, which remembers whether the box asking not to
 * show it again was ticked.
 */
#include "dialogs/DVMPReloadWarningDialog.h"

#include "ui_DVMPReloadWarningDialog.h"

#include <QPushButton>

DVMPReloadWarningDialog::DVMPReloadWarningDialog(QWidget *parent)
    : DModalDialog(parent)
    , m_pUi(new Ui_DVMPReloadWarningDialog)
    , m_bDoNotShowAgain(false)
{
    m_pUi->setupUi(this);
    // Takes the context-help button off the title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(m_pUi->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pUi->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pUi->m_pDoNotShowAgainCheckbox, &QCheckBox::stateChanged, this,
            &DVMPReloadWarningDialog::onDoNotShowCheckStateChanged);
    // Yes goes on to replace the design: a stray Return or Space keeps it.
    QPushButton *pNo = m_pUi->buttonBox->button(QDialogButtonBox::No);
    pNo->setDefault(true);
    pNo->setFocus();
}

DVMPReloadWarningDialog::~DVMPReloadWarningDialog()
{
    delete m_pUi;
}

void DVMPReloadWarningDialog::onDoNotShowCheckStateChanged(int state)
{
    // Only a full tick counts; a partly checked state reads as not ticked.
    m_bDoNotShowAgain = state == Qt::Checked;
}
