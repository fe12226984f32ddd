#include "dialogs/DFocusReturn.h"

#include <QApplication>
#include <QWidget>

DFocusReturn::DFocusReturn()
    : m_pFocus(QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow())
{
}

DFocusReturn::~DFocusReturn()
{
    // Another window is active already: a window manager or a dialog still open decided.
    if (!m_pFocus || !m_pFocus->isVisible() || QApplication::activeWindow())
        return;
    m_pFocus->window()->activateWindow();
    m_pFocus->setFocus(Qt::ActiveWindowFocusReason);
}
