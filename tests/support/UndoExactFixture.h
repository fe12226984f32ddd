#pragma once

#include <QObject>
#include <QString>

#include <memory>

class EditorFixture;
class QTemporaryDir;


// Every undoable operation reached as the user reaches it: after it, Undo
// gives back the saved project exactly as it was before, and Redo exactly as
// it was after. Each row is a setup and an operation, written as the steps
// of EditorSteps.
// A row may give steps that, run after the redo, give the project of before
// back by hand (an end narrowed and then typed back).
// A test class derives from this one and gives the rows, by behaviour, in its
// undoAndRedoGiveBackTheProject_data(): addColumns(), then addRow() for each.
class UndoExactFixture : public QObject
{
    Q_OBJECT

public:
    UndoExactFixture();
    ~UndoExactFixture() override;

protected:
    static void addColumns();
    static void addRow(const QString &name, const QString &setup, const QString &operation,
                       const QString &typedBack = QString());
    // Three controls on the panel, the second dragged: setup for the Edit and Layout menus.
    static QString threeControls();
    // A control from the design dropped: the design is imported before an operation, since
    // an import changes the project too.
    static QString importedDesign();

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void undoAndRedoGiveBackTheProject();

private:
    // The saved project file.
    QByteArray saved();
    // The panel document as text, to show where two saves differ.
    QString documentText() const;

    std::unique_ptr<EditorFixture> m_pEditor;
    std::unique_ptr<QTemporaryDir> m_pDir;
};
