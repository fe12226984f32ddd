#pragma once

#include <QStringList>
#include <QVariantMap>

#include <memory>

class EditorFixture;
class SharedEditor;

// One editor shared by the rows of the named test functions of a test
// (SharedEditor), gone before any other function of the test runs, so that
// those run without its window and models beside them.
class RowEditor
{
public:
    explicit RowEditor(const QStringList &functions);
    ~RowEditor();

    // From the test's init(): the editor goes before a function not named.
    void init();
    // The editor as a new one would be, with these settings.
    EditorFixture &fresh(const QVariantMap &settings = {});

private:
    QStringList m_functions;
    std::unique_ptr<SharedEditor> m_pShared;
};
