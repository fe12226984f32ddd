/*
 * Small helpers shared by the tests. They read and write whole files and read the process's byte
 * count, build XML attribute lists, and outline item models and combo boxes as text. They also
 * save a widget to XML bytes, find Qt Quick items by object name, format geometry, read a text
 * item's pixel size, and wait for a window to draw a frame.
 */
#include "support/TestSupport.h"

#include "widgets/WWidget.h"
#include "xml/XmlWriter.h"

#include <QComboBox>
#include <QFile>
#include <QJSValue>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QXmlAttributes>

namespace TestSupport {

// A file that cannot be opened and an empty file both give an empty array.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Reads the Linux per-process I/O counters; -1 when the file or the "rchar" line is missing.
qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        // "rchar:" is 6 characters, so the number follows them.
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // True only when every byte was written; a short write gives false.
    return file.write(bytes) == bytes.size();
}

QXmlAttributes xmlAttributes(const QList<QPair<QString, QString>> &pairs)
{
    QXmlAttributes attributes;
    for (const auto &pair : pairs)
        attributes.append(pair.first, QString(), pair.first, pair.second);
    return attributes;
}

QXmlAttributes designProperty(const QString &name, const QString &value, const QString &max,
                              const QString &min)
{
    QList<QPair<QString, QString>> pairs{{QStringLiteral("name"), name}, {QStringLiteral("value"), value}};
    // A null string leaves the attribute out, while an empty one adds it with an empty value.
    if (!max.isNull())
        pairs.append({QStringLiteral("max"), max});
    if (!min.isNull())
        pairs.append({QStringLiteral("min"), min});
    return xmlAttributes(pairs);
}

static void outlineItem(const QStandardItem *pItem, int level, QStringList &lines)
{
    for (int row = 0; row < pItem->rowCount(); ++row) {
        const QStandardItem *pChild = pItem->child(row);
        // Two spaces per level: a top row "A" with a child "B" gives "A" and "  B".
        lines << QString(level * 2, QLatin1Char(' ')) + pChild->text();
        outlineItem(pChild, level + 1, lines);
    }
}

QStringList modelOutline(const QStandardItemModel *pModel)
{
    QStringList lines;
    if (pModel)
        outlineItem(pModel->invisibleRootItem(), 0, lines);
    return lines;
}

std::unique_ptr<QSettings> appSettings()
{
    // Each call opens a new QSettings on the same store, owned by the caller.
    return std::make_unique<QSettings>(QStringLiteral("Harlo"), QStringLiteral("Velmora Viviza builder 3.0"));
}

QStringList itemsOf(const QComboBox *pCombo)
{
    QStringList items;
    // A null combo box gives an empty list.
    for (int i = 0; pCombo && i < pCombo->count(); ++i)
        items.append(pCombo->itemText(i));
    return items;
}

QByteArray saveWidget(WWidget *pWidget)
{
    QByteArray bytes;
    XmlWriter writer;
    writer.setByteArray(&bytes);
    writer.setEncoding(XmlEncodingUtf8);
    pWidget->save(&writer);
    // Flushed so that everything the writer buffered is in the array that is returned.
    writer.flush();
    return bytes;
}

QQuickItem *findItem(QQuickItem *pRoot, const QString &name)
{
    // Depth first over visual children (childItems, not QObject children), in order, returning the
    // first match; a null root gives null.
    for (QQuickItem *pChild : pRoot ? pRoot->childItems() : QList<QQuickItem *>()) {
        if (pChild->objectName() == name)
            return pChild;
        if (QQuickItem *pFound = findItem(pChild, name))
            return pFound;
    }
    return nullptr;
}

QPoint centreOf(const QQuickItem *pItem)
{
    // The centre in scene coordinates, rounded: an item at scene 10,20 sized 101x50 gives 60.5,45,
    // then 61,45.
    return pItem->mapToScene(QPointF(pItem->width() / 2, pItem->height() / 2)).toPoint();
}

QString rectText(const QRectF &rect)
{
    // For example "10,20 100x50".
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

int drawnPixels(const QQuickItem *pText)
{
    const QVariant info = pText ? pText->property("fontInfo") : QVariant();
    // fontInfo may arrive as a QJSValue or as a map; either way pixelSize is read, and 0 results
    // when it is missing or the item is null.
    if (info.canConvert<QJSValue>())
        return info.value<QJSValue>().property(QStringLiteral("pixelSize")).toInt();
    return info.toMap().value(QStringLiteral("pixelSize")).toInt();
}

bool waitForFrame(const QQuickItem *pItem)
{
    return waitForFrame(pItem ? pItem->window() : nullptr);
}

bool waitForFrame(QQuickWindow *pWindow)
{
    // A null or hidden window draws no frame, so this returns true at once rather than waiting.
    if (!pWindow || !pWindow->isVisible())
        return true;
    // The spy is made before update() so that the swap cannot be missed; the wait gives up after
    // 10 seconds.
    QSignalSpy swapped(pWindow, &QQuickWindow::frameSwapped);
    pWindow->update();
    return swapped.wait(10000);
}

} // namespace TestSupport
