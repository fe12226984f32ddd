#pragma once

#include <QString>

#include <functional>

// Answers message boxes by their title and text, on the box seam: each box is
// built and shown as for the user, and the button picked is clicked there.
namespace TextAnswer {

// Gets a box's title and text; returns the button to click: a standard
// button, or the index of a choice in the order the code offers them. An
// answer the box does not offer (0, say) closes the box as its title bar's
// close does: a box with an Escape answer gives that one.
using Pick = std::function<int(const QString &title, const QString &text)>;

// Answers every later box so; DMessageBox::setBoxResponder({}) ends it.
void answerBoxes(const Pick &pick);

// Goes on with what a test's steps started: a choice's first answer, Yes to
// overwriting a control where a drop lands, No to saving changes before they
// are left; any other box is closed as its title bar closes it.
int goOn(const QString &title, const QString &text);

} // namespace TextAnswer
