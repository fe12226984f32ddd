#include "model/CTemplateSizes.h"

#include "hardware/HNode.h"
#include "model/CComposite.h"
#include "widgets/WDelegate.h"
#include "xml/XControlHandler.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QStringList>

#include <algorithm>

namespace {

// The box of the widgets of the file's control of that type and name, read
// as a drop reads it; empty when the file holds none. Only that control is
// built, and nothing of it is set up or asks for its state.
QSizeF templateControlSize(const QString &path, const QString &type, const QString &name)
{
    if (path.isEmpty() || !QFile::exists(path))
        return {};
    // A drop list reads its entries from beside the file it comes from.
    WDelegate *pDelegate = WDelegate::instance();
    const QString source = pDelegate->sourceFile();
    pDelegate->setSourceFile(path);
    CComposite scratch;
    XControlHandler handler;
    handler.setReceiver(&scratch);
    handler.setControlName(name);
    const bool read = XmlHandler::parseFile(path, &handler);
    pDelegate->setSourceFile(source);
    if (!read)
        return {};
    for (const CControl *pControl : scratch.children()) {
        if (pControl && pControl->type() == type && !pControl->bounds().isEmpty())
            return pControl->bounds().size();
    }
    return {};
}

// Every template, in one order whatever the build lists them in.
QStringList allTemplates()
{
    QStringList paths;
    QDirIterator found(QStringLiteral(":/data"), {QStringLiteral("*.xml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (found.hasNext())
        paths << found.next();
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The template's answer, read once: two templates may give one type and
// name different sizes. An empty answer is not kept: it may come from a
// build that cannot make the widgets yet.
QSizeF keptControlSize(const QString &path, const QString &type, const QString &name)
{
    static QHash<QString, QSizeF> known;
    const QString key = path + QLatin1Char('\n') + type + QLatin1Char('\n') + name;
    const auto found = known.constFind(key);
    if (found != known.constEnd())
        return *found;
    const QSizeF size = templateControlSize(path, type, name);
    if (!size.isEmpty())
        known.insert(key, size);
    return size;
}

// The first template of all to hold a control of that type and name, found
// once; empty when none does.
QString templateHolding(const QString &type, const QString &name)
{
    static QHash<QString, QString> holders;
    const QString key = type + QLatin1Char('\n') + name;
    const auto found = holders.constFind(key);
    if (found != holders.constEnd())
        return *found;
    for (const QString &path : allTemplates()) {
        if (!keptControlSize(path, type, name).isEmpty()) {
            holders.insert(key, path);
            return path;
        }
    }
    return QString();
}

} // namespace

QSizeF CTemplateSizes::sizeOf(const QString &type, const QString &name, const HNode *pNode)
{
    const QString graphics = QStringLiteral(":/data/Graphics/");
    QStringList candidates;
    if (pNode) {
        const QString path = pNode->parameterFilePath(name);
        candidates << path << HNode::twinFilePath(path);
    }
    candidates << graphics + name + QStringLiteral(".xml");
    for (const QString &path : std::as_const(candidates)) {
        const QSizeF size = keptControlSize(path, type, name);
        if (!size.isEmpty())
            return size;
    }
    // A node outside the design names no template of its own. Without a name
    // the reader would build every control of every file.
    if (name.isEmpty())
        return {};
    const QString holder = templateHolding(type, name);
    if (!holder.isEmpty())
        return keptControlSize(holder, type, name);
    // A graphic is named after its type until the user names it otherwise.
    return keptControlSize(graphics + type + QStringLiteral(".xml"), type, type);
}
