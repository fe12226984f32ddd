#include "dialogs/DFocusReturn.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

DFocusReturn::DFocusReturn()
    : m_pFocus(QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow())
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
