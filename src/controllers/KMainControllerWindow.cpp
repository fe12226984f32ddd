#include "controllers/KMainController.h"

#include "controllers/ActionId.h"
#include "controllers/ControllerId.h"
#include "controllers/KQmlController.h"
#include "dialogs/DMessageBox.h"
#include "model/MModel.h"
#include "views/MainWindow.h"
#include "views/VModeManager.h"

#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>

#include <algorithm>

namespace {

constexpr int kMinimumWindowWidth = 555;

// The part after the last "/"; empty when there is none.
QString fileNameOf(const QString &path)
{
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    return slash < 0 ? QString() : path.mid(slash + 1);
}

} // namespace

// ---------------------------------------------------------------- window

void KMainController::layout(const QRect &area)
{
    int canvasLeft = area.width();
    if (KController *pTabs = lookupController(ControllerId::Tabs)) {
        const int bottom = (area.bottom() - area.top()) - barsHeight() - 6;
        pTabs->layout(QRect(QPoint(m_margin, m_margin), QPoint(m_paneWidth - 1, bottom)));
        canvasLeft = m_paneWidth;
    }
    if (auto *pCanvas = qobject_cast<KQmlController *>(lookupController(ControllerId::Canvas))) {
        pCanvas->layout(QRect(QPoint(canvasLeft + m_paneGap, m_margin), shownCanvasSize(area.size() - chromeSize())),
                        QSize(m_canvas.width(), m_canvas.height()));
    }
}

// Sized to the canvas where the screen allows; a canvas larger than that
// scrolls, so that the panes and all of the canvas stay reachable.
void KMainController::fitWindowToCanvas()
{
    if (!m_pMainWindow || !m_pMainWindow->menuBarWidget() || !m_pMainWindow->toolBarWidget())
        return;
    settleBars();
    const QRect screen = windowArea();
    const QSize chrome = chromeSize();
    const QSize size = shownCanvasSize(screen.size() - chrome) + chrome;
    const QSize fitted(std::min(std::max(size.width(), kMinimumWindowWidth), screen.width()), size.height());
    // The panes take the new canvas now, in the room the window has: a window
    // already of that size, or one held at its size, gets no resize event.
    layout(QRect(QPoint(0, 0), m_pMainWindow->size()));
    if (m_pMainWindow->size() != fitted)
        m_pMainWindow->resize(fitted);
    keepWindowOnScreen();
}

// What the window needs beside and above the canvas.
QSize KMainController::chromeSize() const
{
    return QSize(m_paneWidth + 2 * m_margin + m_paneGap, 2 * m_margin + barsHeight());
}

QSize KMainController::shownCanvasSize(const QSize &room) const
{
    const QSize canvas(m_canvas.width(), m_canvas.height());
    if (auto *pCanvas = qobject_cast<KQmlController *>(lookupController(ControllerId::Canvas)))
        return pCanvas->shownSize(canvas, room);
    return canvas.boundedTo(room);
}

// The screen's available area the window is on, less the window's frame: the
// room for the window's own rectangle. Before the window first shows, its
// frame is not known yet.
QRect KMainController::windowArea() const
{
    const QScreen *pScreen = m_pMainWindow->screen();
    if (!pScreen)
        return QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QRect frame = m_pMainWindow->frameGeometry();
    const QRect inner = m_pMainWindow->geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                           frame.bottom() - inner.bottom());
    return pScreen->availableGeometry().marginsRemoved(margins);
}

// Moves the window back onto the screen where its new size took it past an edge.
void KMainController::keepWindowOnScreen()
{
    if (!m_pMainWindow->isVisible())
        return;
    const QRect area = windowArea();
    const QRect inner = m_pMainWindow->geometry();
    const int left = std::clamp(inner.left(), area.left(), std::max(area.left(), area.right() - inner.width() + 1));
    const int top = std::clamp(inner.top(), area.top(), std::max(area.top(), area.bottom() - inner.height() + 1));
    if (left != inner.left() || top != inner.top())
        m_pMainWindow->move(m_pMainWindow->pos() + QPoint(left - inner.left(), top - inner.top()));
}

// Until the window is first laid out its bars keep the form's heights; the
// fit at start-up, before the window shows, must count the heights it will
// show with, or the canvas's bottom row is cut off.
void KMainController::settleBars()
{
    m_pMainWindow->ensurePolished();
    if (QLayout *pLayout = m_pMainWindow->layout())
        pLayout->activate();
}

int KMainController::barsHeight() const
{
    if (!m_pMainWindow)
        return 0;
    int height = 0;
    if (QMenuBar *pMenuBar = m_pMainWindow->menuBarWidget())
        height += pMenuBar->height();
    if (QToolBar *pToolBar = m_pMainWindow->toolBarWidget())
        height += pToolBar->height();
    return height;
}

void KMainController::updateWindowTitle(const QString &path)
{
    if (!m_pMainWindow)
        return;
    QString title = tr("Velmora Viviza builder");
    const QString name = fileNameOf(path);
    if (m_pModel && !name.isEmpty())
        title += QStringLiteral(" - ") + name;
    m_pMainWindow->setWindowTitle(title);
}

bool KMainController::promptSave(const QString &title)
{
    VModeManager::instance()->cancelMode();
    if (!m_pModel || !m_pModel->isModified())
        return true;
    switch (DMessageBox::askBeforeWriting(nullptr, title, tr("There are unsaved changes. Would you like to save?"),
                                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        // A save that fails keeps the caller from going on and losing the changes.
        return saveVC();
    case QMessageBox::Cancel:
        return false;
    default:
        return true;
    }
}

void KMainController::goOffline()
{
    if (m_pModel && m_pModel->isConnectionEnabled())
        m_pModel->setConnectionEnabled(false);
    setActionChecked(ActionId::GoOnline, false);
}

void KMainController::resetQMLFocus()
{
    m_canvas.notifyChanged();
}
