#pragma once

#include <QPoint>
#include <QSize>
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

    // From the test's init(): the editor goes before a function not named,
    // and after one, so that no named function gets what another left.
    void init();
    // The editor as a new one would be, with these settings: for a function
    // not named, a new one of the row's own, gone at the next init().
    EditorFixture &fresh(const QVariantMap &settings = {});

private:
    // The shared editor started afresh, with its main window where and as
    // it was built and its canvas active; false where they cannot be so.
    bool startsAsBuilt(const QVariantMap &settings);

    QStringList m_functions;
    std::unique_ptr<SharedEditor> m_pShared;
    std::unique_ptr<EditorFixture> m_pOwn;
    EditorFixture *m_pEditor = nullptr;
    bool m_bNamed = false;
    // The main window as the shared editor was built: a row may have moved
    // it, resized it or held it at a size, which opening a project keeps.
    QPoint m_windowPlace;
    QSize m_windowSize;
    QSize m_windowLeast;
    QSize m_windowMost;
};
