#include "support/RowEditor.h"

#include "support/EditorFixture.h"
#include "support/SharedEditor.h"

#include <QTest>

RowEditor::RowEditor(const QStringList &functions)
    : m_functions(functions)
{
}

RowEditor::~RowEditor() = default;

void RowEditor::init()
{
    if (!m_functions.contains(QLatin1String(QTest::currentTestFunction())))
        m_pShared.reset();
}

EditorFixture &RowEditor::fresh(const QVariantMap &settings)
{
    if (!m_pShared)
        m_pShared = std::make_unique<SharedEditor>();
    return m_pShared->fresh(settings);
}
