#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class CControl;
class EditorFixture;
class QPoint;
class QTemporaryDir;


// Every undoable operation reached as the user reaches it: after it, Undo
// gives back the saved project exactly as it was before, and Redo exactly as
// it was after. Each row is a setup and an operation, written as steps:
//   graphic KIND X Y        a control from the tool box dropped at X, Y
//   design PATH X Y         a control dragged from the imported design's tree
//   panel LABEL             the design's block of that label dropped as a panel
//   import                  the design file opened, nothing dropped
//   link PATH X Y           the item of PATH below the tree's Links group dropped at X, Y
//   template NAME           Tools › Layout…: a panel of that template added
//   collection              Tools › Layout…: a collection added
//   site PLACE: PATH        the design's parameter PATH dropped on the place of that name
//   select I / also I       a click (a Shift-click) on control I of the panel
//   drag I DX DY            control I dragged by the pointer
//   right I D / bottom I D  control I's right (bottom) handle dragged by D
//   key NAME                an arrow key pressed and released on the canvas
//   type FIELD TEXT         typed key by key into a field of the page on show, then Return
//   tick FIELD / spin FIELD N   a box ticked, a spin box set and confirmed
//   menu TEXT               the main window's action of that text, chosen with no key held
//   menu Shift+TEXT         the same with Shift held
//   vertex I DX DY          control I's first vertex dragged by its handle
//   insert I / remove I     Control-click on I's first edge / Control-Shift on its first vertex
//   canvas INCHES SIDE      Tools › Canvas…: a device of the user's own, that size, Portrait or Landscape
//   fraction I EDGE         no step: control I's stored x, y, width or height has a fraction,
//                           so that a row about exact numbers cannot pass on whole ones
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
    bool run(const QString &steps);
    bool step(const QStringList &words);
    CControl *controlAt(const QString &index) const;
    QPoint vertexPoint(const QString &index, qreal along) const;
    // The saved project file.
    QByteArray saved();
    // The panel document as text, to show where two saves differ.
    QString documentText() const;

    std::unique_ptr<EditorFixture> m_pEditor;
    std::unique_ptr<QTemporaryDir> m_pDir;
};
