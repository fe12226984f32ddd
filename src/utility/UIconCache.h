#pragma once

#include <QIcon>
#include <QString>

// Icons of the built-in images, read once per run: making an icon from a
// file reads and probes the image, which the project tree would do once per
// parameter and each main window once per action.
class UIconCache
{
public:
    static QIcon icon(const QString &path);
};
