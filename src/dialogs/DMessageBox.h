#pragma once

#include <QCoreApplication>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The application's message and question boxes. Texts are shown as plain
// text, never interpreted as markup (the about box excepted). Tests install a
// responder that sees each box instead of the user, or one that answers the
// box itself as the user does.
class DMessageBox
{
    Q_DECLARE_TR_FUNCTIONS(DMessageBox)

public:
    // A box taller than the screen hides its own buttons: a list in a box
    // shows this many lines, then how many more there are.
    static constexpr int MaxListedLines = 12;
    static QStringList listed(const QStringList &lines);

    // Gets the title and the text; returns the button the user would press.
    using Responder = std::function<int(const QString &title, const QString &text)>;
    // Gets the box built as for the user and on show, modal; answers it as
    // the user does, with keys or clicks. A box it leaves open is closed
    // without an answer.
    using BoxResponder = std::function<void(QMessageBox *pBox)>;

    // A warning box with one OK button; returns the pressed button.
    static int warning(QWidget *parent, const QString &title, const QString &text);

    // A box without icon and without title-bar buttons, one OK button.
    static int plain(QWidget *parent, const QString &title, const QString &text);

    // An information box offering the buttons in order; returns the index of
    // the pressed one, -1 when the box was closed without a choice.
    static int choice(QWidget *parent, const QString &title, const QString &text, const QStringList &buttons);

    // A fixed-size box with the icon and the standard buttons given; returns
    // the standard button pressed (the responder answers with one).
    static int ask(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                   QMessageBox::StandardButtons buttons);

    // A warning question whose Yes writes or replaces a file, so that a
    // Return meant for another window never answers it Yes: with Cancel among
    // the buttons no button is the default and Return answers nothing, else
    // No is the default. Escape and the title bar's close answer Cancel, or
    // No without it. Returns the standard button pressed.
    static int askBeforeWriting(QWidget *parent, const QString &title, const QString &text,
                                QMessageBox::StandardButtons buttons);

    // The about box, as Qt shows it; returns OK (at once under a box responder).
    static int about(QWidget *parent, const QString &title, const QString &text);

    // Replaces the user for every later box; an empty one restores it.
    // Either kind replaces the other.
    static void setResponder(const Responder &responder);
    static void setBoxResponder(const BoxResponder &responder);
};
