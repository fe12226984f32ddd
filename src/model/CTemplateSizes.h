#pragma once

#include <QSizeF>
#include <QString>

class HNode;

// The size a template gives a control of a type and name, as the drop's
// reader reads it: the box of the template control's widgets. Each template's
// answer is read once and kept under that template: the templates are built
// in.
class CTemplateSizes
{
public:
    // Empty when no template holds such a control. A node that names its
    // template is asked first, as a drop from the tree reads it; a graphic's
    // template is named after the graphic; otherwise the templates are looked
    // through for the control of that name, and last the graphic of its type
    // serves (a graphic the user renamed).
    static QSizeF sizeOf(const QString &type, const QString &name, const HNode *pNode);
};
