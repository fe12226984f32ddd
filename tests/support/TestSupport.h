#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <QList>
#include <QPair>
#include <QPoint>

#include <memory>

class QComboBox;
class QRectF;
class QQuickItem;
class QQuickWindow;
class QSettings;
class QStandardItemModel;
class QXmlAttributes;
class WWidget;

// Small helpers shared by the tests.
namespace TestSupport {

// Whole content of a file, or an empty array when it cannot be read.
QByteArray readAll(const QString &path);

// Writes bytes to a file, creating it; returns whether every byte was written.
bool writeAll(const QString &path, const QByteArray &bytes);
// Bytes this process has read so far, from files, pipes and sockets alike; -1 when not known.
qint64 bytesReadSoFar();

// Attributes of one XML element, by local name, in order.
QXmlAttributes xmlAttributes(const QList<QPair<QString, QString>> &pairs);
// A design file's Property element: "name" and "value", then "max" and "min" when given.
QXmlAttributes designProperty(const QString &name, const QString &value = QString(),
                              const QString &max = QString(), const QString &min = QString());

// The item model as indented lines: two blanks per level, the item's text.
QStringList modelOutline(const QStandardItemModel *pModel);

// The editor's settings, as the application stores them.
std::unique_ptr<QSettings> appSettings();
// The texts of a combo box's entries, in order; none for no box.
QStringList itemsOf(const QComboBox *pCombo);
// What the widget saves, as UTF-8 XML.
QByteArray saveWidget(WWidget *pWidget);
// Depth first below pRoot: the first item of that object name; null for none.
QQuickItem *findItem(QQuickItem *pRoot, const QString &name);
// The window point at the middle of an item.
QPoint centreOf(const QQuickItem *pItem);
// A rectangle as "x,y wxh", for failure messages.
QString rectText(const QRectF &rect);
// The pixel size a Qt Quick text is drawn at, after any fitting (its fontInfo).
int drawnPixels(const QQuickItem *pText);
// Runs the event loop until the item's window has drawn a frame asked for now:
// what the user sees next, every item polished before it (a caption fitted to
// its last box among them). True at once for an item no shown window draws,
// false when no frame came.
bool waitForFrame(const QQuickItem *pItem);
bool waitForFrame(QQuickWindow *pWindow);

// Makes a locale the default for its lifetime, then puts back the one in force before: the
// process's own, unless a test had set another.
class LocaleGuard
{
public:
    explicit LocaleGuard(const QLocale &locale)
    {
        QLocale::setDefault(locale);
    }
    ~LocaleGuard() { QLocale::setDefault(m_previous); }
    LocaleGuard(const LocaleGuard &) = delete;
    LocaleGuard &operator=(const LocaleGuard &) = delete;

private:
    const QLocale m_previous;
};

} // namespace TestSupport
