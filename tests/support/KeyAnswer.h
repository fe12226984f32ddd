#pragma once

#include <QString>
#include <QStringList>

class QDialog;

// One key typed into a dialog on show as the user's key arrives: at the
// dialog's focus widget, once the dialog is the active window. Before the key
// it notes which push buttons are drawn unlike a plain button of the same
// text and size (as the default or as focused), so a test sees whether the
// button the key answers is the one the user saw marked.
struct KeyAnswer
{
    QStringList marked; // texts of the buttons drawn marked, in the dialog's order
    QString pressed;    // the button the key clicked; empty when it clicked none
    bool active = false;
    bool leftOpen = false;

    static KeyAnswer type(QDialog *pDialog, int key);
    // Empty when exactly one button was drawn marked and the key, if it
    // clicked one, clicked that one; else what the user saw and got.
    QString misdrawn() const;
};
