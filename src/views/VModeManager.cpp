#include "views/VModeManager.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>

VModeManager *VModeManager::s_pInstance = nullptr;

VModeManager *VModeManager::instance()
{
    if (!s_pInstance)
        s_pInstance = new VModeManager();
    return s_pInstance;
}

VModeManager::~VModeManager()
{
    // The model deletes the instance; a later instance() must not hand out a dangling one.
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

bool VModeManager::registerObject(const QString &name, QObject *pObject)
{
    if (name == QLatin1String("QmlCanvas")) {
        setCanvasRoot(pObject);
        return true;
    }
    if (name == QLatin1String("ModalObject")) {
        setModalObject(pObject);
        return true;
    }
    return false;
}

// A popup or box takes the keyboard (Escape closes it); once it closes, the
// selected control must have it again, or the arrow keys nudge nothing
// until the next click.
void VModeManager::setModalObject(QObject *pObject)
{
    if (pObject && !m_pModalObject) {
        const auto *pCanvas = qobject_cast<QQuickItem *>(m_pCanvas.data());
        QQuickItem *pFocus = pCanvas && pCanvas->window() ? pCanvas->window()->activeFocusItem() : nullptr;
        const auto *pModal = qobject_cast<QQuickItem *>(pObject);
        m_pFocusBefore = pFocus && pFocus != pModal && !(pModal && pModal->isAncestorOf(pFocus)) ? pFocus : nullptr;
    }
    m_pModalObject = pObject;
    if (pObject)
        return;
    QQuickItem *pFocus = m_pFocusBefore;
    m_pFocusBefore = nullptr;
    if (pFocus && pFocus->isVisible() && pFocus->window())
        pFocus->forceActiveFocus(Qt::OtherFocusReason);
}

void VModeManager::cancelMode()
{
    if (m_pModalObject)
        m_pModalObject->setProperty("cancel", true);
}
