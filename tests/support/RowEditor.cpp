#include "support/RowEditor.h"

#include "support/EditorFixture.h"
#include "support/SharedEditor.h"

#include "controllers/KMainController.h"
#include "views/MainWindow.h"

#include <QGuiApplication>
#include <QQuickView>
#include <QTest>

namespace {

// Opening the start project leaves the main window active, where a new
// editor has its canvas active, taking the keys.
bool activateCanvas(EditorFixture &editor)
{
    QQuickView *pView = editor.view();
    pView->requestActivate();
    return QTest::qWaitFor([pView]() { return QGuiApplication::focusWindow() == pView; });
}

} // namespace

RowEditor::RowEditor(const QStringList &functions)
    : m_functions(functions)
{
}

RowEditor::~RowEditor() = default;

void RowEditor::init()
{
    m_pOwn.reset();
    const bool named = m_functions.contains(QLatin1String(QTest::currentTestFunction()));
    // A function not named may leave what starting afresh does not undo (a
    // menu open on the canvas): its editor is its own.
    if (!named || !m_bNamed)
        m_pShared.reset();
    m_bNamed = named;
}

EditorFixture &RowEditor::fresh(const QVariantMap &settings)
{
    if (!m_bNamed) {
        // One editor at a time, as a user has.
        m_pOwn.reset();
        m_pOwn = std::make_unique<EditorFixture>(settings);
        return *m_pOwn;
    }
    if (m_pShared) {
        if (startsAsBuilt(settings))
            return *m_pEditor;
        qWarning("The main window of the rows before is not as it was built: a new editor is built");
        m_pShared.reset();
    }
    m_pShared = std::make_unique<SharedEditor>();
    m_pEditor = &m_pShared->fresh(settings);
    const MainWindow *pWindow = m_pEditor->main()->mainWindow();
    m_windowPlace = pWindow->pos();
    m_windowSize = pWindow->size();
    m_windowLeast = pWindow->minimumSize();
    m_windowMost = pWindow->maximumSize();
    if (!activateCanvas(*m_pEditor))
        qWarning("The canvas of the new editor could not be made active");
    return *m_pEditor;
}

bool RowEditor::startsAsBuilt(const QVariantMap &settings)
{
    // Back where it opened first, on that screen, so that the start's canvas
    // fits the window as it did.
    MainWindow *pWindow = m_pEditor->main()->mainWindow();
    if (pWindow->pos() != m_windowPlace) {
        pWindow->move(m_windowPlace);
        if (!QTest::qWaitFor([&]() { return pWindow->pos() == m_windowPlace; }))
            return false;
    }
    // Built anew where it cannot start afresh, as the first was.
    m_pEditor = &m_pShared->fresh(settings);
    pWindow = m_pEditor->main()->mainWindow();
    return pWindow->pos() == m_windowPlace && pWindow->size() == m_windowSize
           && pWindow->minimumSize() == m_windowLeast && pWindow->maximumSize() == m_windowMost
           && activateCanvas(*m_pEditor);
}
