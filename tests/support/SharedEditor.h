#pragma once

#include <QVariantMap>

#include <memory>

class EditorFixture;

// One editor for the rows of a test, started afresh for each row
// (EditorFixture::startAfresh): building the editor is most of a short
// row's time. A member of the test class, so that the editor goes with the
// test object, while the application still runs.
class SharedEditor
{
public:
    SharedEditor();
    ~SharedEditor();

    // The editor as a new one would be, with these settings; a new one is
    // built where the one of the rows before cannot start afresh.
    EditorFixture &fresh(const QVariantMap &settings = {});

private:
    std::unique_ptr<EditorFixture> m_pEditor;
};
