#include "dialogs/DFocusReturn.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace {

// A box opened right after another one closed finds no window active yet:
// the focus comes back only once the window system has answered. The
// editor's main window still knows which of its widgets had the focus.
QWidget *lastFocusOfMainWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *pWindow : windows) {
        if (pWindow->isVisible() && pWindow->inherits("QMainWindow"))
            return pWindow->focusWidget() ? pWindow->focusWidget() : pWindow;
    }
    return nullptr;
}

} // namespace

DFocusReturn::DFocusReturn()
    : m_pFocus(QApplication::focusWidget()       ? QApplication::focusWidget()
               : QApplication::activeWindow() ? QApplication::activeWindow()
                                              : lastFocusOfMainWindow())
    , m_pWindow(QGuiApplication::focusWindow())
{
}

DFocusReturn::~DFocusReturn()
{
    // Another window is active already: a window manager or a dialog still open decided.
    if (QApplication::activeWindow() || QGuiApplication::focusWindow())
        return;
    if (m_pFocus && m_pFocus->isVisible()) {
        m_pFocus->window()->activateWindow();
        m_pFocus->setFocus(Qt::ActiveWindowFocusReason);
    }
    if (m_pWindow && m_pWindow->isVisible() && (!m_pFocus || m_pWindow != m_pFocus->window()->windowHandle()))
        m_pWindow->requestActivate();
}
