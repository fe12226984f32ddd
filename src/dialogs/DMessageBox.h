#pragma once

#include <QCoreApplication>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The application's message and question boxes, all built in one place.
// Texts are shown as plain text, never interpreted as markup (the about box
// excepted). The button a key answers is drawn as focused, so the user sees
// what Space (and Return, where a button is the default) will do. Tests
// install a responder that answers the very box the user sees.
class DMessageBox
{
    Q_DECLARE_TR_FUNCTIONS(DMessageBox)

public:
    // A box taller than the screen hides its own buttons: a list in a box
    // shows this many lines, then how many more there are.
    static constexpr int MaxListedLines = 12;
    static QStringList listed(const QStringList &lines);

    // Gets the box built as for the user and on show, modal; answers it as
    // the user does, with keys or clicks. A box it leaves open is closed
    // without an answer.
    using BoxResponder = std::function<void(QMessageBox *pBox)>;

    // A warning box with one OK button; returns the pressed button.
    static int warning(QWidget *parent, const QString &title, const QString &text);

    // A box without icon and without title-bar buttons, one OK button.
    static int plain(QWidget *parent, const QString &title, const QString &text);

    // An information box offering the buttons in order; returns the index of
    // the pressed one, -1 when the box was closed without a choice. `keep`,
    // when given, is the index of the button that keeps what the user has
    // where the others remove or replace it: Return and Escape answer it, and
    // it has the focus. Without it, Escape closes a box of two buttons or
    // more without a choice.
    static int choice(QWidget *parent, const QString &title, const QString &text, const QStringList &buttons,
                      int keep = -1);

    // A fixed-size box with the icon and the standard buttons given; returns
    // the standard button pressed (the responder answers with one). `keep`,
    // when given, is the button that keeps what the user has where another
    // removes or replaces it: Return and Escape answer it, and it has the focus.
    static int ask(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                   QMessageBox::StandardButtons buttons, QMessageBox::StandardButton keep = QMessageBox::NoButton);

    // A warning question whose Yes writes or replaces a file, so that a
    // Return meant for another window never answers it Yes: with Cancel among
    // the buttons no button is the default and Return answers nothing, else
    // No is the default. Escape and the title bar's close answer Cancel, or
    // No without it. Returns the standard button pressed.
    static int askBeforeWriting(QWidget *parent, const QString &title, const QString &text,
                                QMessageBox::StandardButtons buttons);

    // The about box, as Qt shows it; returns OK.
    static int about(QWidget *parent, const QString &title, const QString &text);

    // A box that stands, without blocking, while work goes on: no icon and
    // no title-bar buttons, the title heading the text, the buttons given.
    // It is open when returned; the caller owns it, hears the user's answer
    // through its signals and closes it.
    static QMessageBox *standing(const QString &title, const QString &text, QMessageBox::StandardButtons buttons);

    // Replaces the user for every later box; an empty one restores it.
    static void setBoxResponder(const BoxResponder &responder);
    // Replaces the user for every later standing box, which it gets once on
    // show: it may answer it then, or keep it and answer it later; a box it
    // leaves open stands on. An empty one restores the user.
    static void setStandingBoxResponder(const BoxResponder &responder);
};
