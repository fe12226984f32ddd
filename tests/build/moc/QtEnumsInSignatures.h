// Input for the check of the test programs' moc: classes whose meta-objects name Qt's enums and
// complete types, which moc learns of only from Qt's headers.
#pragma once

#include <QAbstractSocket>
#include <QIODevice>
#include <QObject>
#include <QStringList>

class MocCheckEnums : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Qt::Orientation orientation READ orientation NOTIFY orientationChanged)

public:
    Qt::Orientation orientation() const { return Qt::Horizontal; }

signals:
    void orientationChanged(Qt::Orientation orientation);
    void failed(QAbstractSocket::SocketError error);
    void opened(QIODevice::OpenMode mode);
};

class MocCheckOwnTypes : public QObject
{
    Q_OBJECT

signals:
    void named(const QString &name, int count, const QStringList &lines);
};
