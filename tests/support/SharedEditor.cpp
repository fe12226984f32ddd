#include "support/SharedEditor.h"

#include "support/EditorFixture.h"

#include <QtGlobal>

SharedEditor::SharedEditor() = default;

SharedEditor::~SharedEditor() = default;

EditorFixture &SharedEditor::fresh(const QVariantMap &settings)
{
    if (m_pEditor && m_pEditor->startAfresh(settings))
        return *m_pEditor;
    if (m_pEditor)
        qWarning("The editor of the rows before could not start afresh: a new one is built");
    // One editor at a time, as a user has.
    m_pEditor.reset();
    m_pEditor = std::make_unique<EditorFixture>(settings);
    // Its project as built is the start of the rows after.
    if (!m_pEditor->startAfresh(settings))
        qWarning("The new editor could not keep its start: the rows after build their own");
    return *m_pEditor;
}
