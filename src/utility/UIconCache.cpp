/*
 * Caches one QIcon per path in a function-local static hash, filled on first request.
 */
#include "utility/UIconCache.h"

#include <QHash>

QIcon UIconCache::icon(const QString &path)
{
    static QHash<QString, QIcon> icons;
    auto it = icons.find(path);
    if (it == icons.end())
        it = icons.insert(path, QIcon(path));
    return it.value();
}
