#pragma once

#include <QPointer>

class QWidget;

// Held while a box, chooser or dialog is shown: when it closes and no window
// took the activation (no window manager gives it back), the window that had
// the keyboard focus is activated again and the widget focused, so the
// editor's shortcuts work at once instead of after a click.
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
};
