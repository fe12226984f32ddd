#pragma once

#include <QPointer>

class QWidget;
class QWindow;

// Held while a box, chooser or dialog is shown: when it closes and no window
// took the activation (no window manager gives it back), the window that had
// the keyboard focus is activated again and its widget focused, so the
// editor's shortcuts and the canvas's keys work at once instead of after a click.
class DFocusReturn
{
public:
    DFocusReturn();
    ~DFocusReturn();
    DFocusReturn(const DFocusReturn &) = delete;
    DFocusReturn &operator=(const DFocusReturn &) = delete;

private:
    // The focused widget; the active window when it had no focused widget.
    QPointer<QWidget> m_pFocus;
    // The window with the focus: the canvas is a window of its own inside the editor's.
    QPointer<QWindow> m_pWindow;
};
