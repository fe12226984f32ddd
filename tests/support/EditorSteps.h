#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class CControl;
class EditorFixture;
class QPoint;
struct DesignFixture;


// Steps on an editor fixture, written as a user works, ";"-separated:
//   graphic KIND X Y        a control from the tool box ("Setup Button") dropped at X, Y
//   design PATH X Y         a control dragged from the imported design's tree
//   panel LABEL             the design's block of that label dropped as a panel
//   import                  the design file opened, nothing dropped
//   link PATH X Y           the item of PATH below the tree's Links group dropped at X, Y
//   template NAME           Tools › Layout…: a panel of that template added
//   collection              Tools › Layout…: a collection added
//   site PLACE: PATH        the design's parameter PATH dropped on the place of that name
//   select I                a click on control I of the panel, then its page on the Properties tab
//   also I                  a Shift-click on control I
//   drag I DX DY            control I dragged by the pointer
//   right I D / bottom I D  control I's right (bottom) handle dragged by D
//   key NAME                an arrow key pressed and released on the canvas
//   type FIELD TEXT         typed key by key into a field of the page on show, then Return
//   paste FIELD TEXT        pasted over a field's text of the page on show, then Return
//   tick FIELD / spin FIELD N   a box ticked, a spin box set and confirmed
//   pick FIELD ENTRY        a list box of the page moved key by key to that entry
//   menu TEXT / level TEXT  the main window's action of that text, chosen with no key held
//   menu Shift+TEXT         the same with Shift held
//   vertex I DX DY          control I's first vertex dragged by its handle
//   insert I / remove I     Control-click on I's first edge / Control-Shift on its first vertex
//   canvas INCHES SIDE      Tools › Canvas…: a device of the user's own, that size, Portrait or Landscape
//   fraction I EDGE         no step: control I's stored x, y, width or height has a fraction,
//                           so that a row about exact numbers cannot pass on whole ones
class EditorSteps
{
public:
    // Imports and drops from the ordinary design.
    explicit EditorSteps(EditorFixture *pEditor);
    // Imports and drops from that design.
    EditorSteps(EditorFixture *pEditor, const DesignFixture &design);
    ~EditorSteps();

    // False at the first step that fails, with the step and the panel's controls warned.
    bool run(const QString &steps);

private:
    bool step(const QStringList &words);
    CControl *controlAt(const QString &index) const;
    QPoint vertexPoint(const QString &index, qreal along) const;

    EditorFixture *m_pEditor;
    std::unique_ptr<DesignFixture> m_pDesign;
};
