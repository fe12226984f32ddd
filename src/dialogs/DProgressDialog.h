#pragma once

#include <QProgressDialog>

#include <functional>

class QShowEvent;

// The application's progress dialogs, shown while work goes on in the
// caller's own loop: application-modal, so that nothing else of the editor
// starts meanwhile, and kept on show with its count and its cancel button
// until the caller closes it, even once the count has reached its end. Tests
// install a responder that gets the very dialog the user sees.
class DProgressDialog : public QProgressDialog
{
    Q_OBJECT

public:
    // Gets the dialog once, on show, from the loop the caller runs while it
    // shows: it may press the cancel button then, or keep the dialog and
    // press it later. A dialog it leaves open stays on show.
    using Responder = std::function<void(QProgressDialog *pDialog)>;

    // A busy indicator for a maximum of 0.
    DProgressDialog(const QString &label, const QString &cancelText, int maximum, QWidget *parent = nullptr);
    ~DProgressDialog() override;

    // Replaces the user for every later progress dialog; an empty one restores it.
    static void setResponder(const Responder &responder);

protected:
    void showEvent(QShowEvent *pEvent) override;

private:
    bool m_bShown = false;
};
