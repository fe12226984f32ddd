// Input for the check of the test programs' moc: a class implementing one of Qt's interfaces,
// which moc learns of only from Qt's headers.
#pragma once

#include <QObject>
#include <QQmlParserStatus>

class MocCheckInterface : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

public:
    void classBegin() override {}
    void componentComplete() override {}
};
