#pragma once

#include <QIODevice>

// A device that keeps nothing of what is written to it, only how many bytes.
class XByteCounter : public QIODevice
{
    Q_OBJECT

public:
    explicit XByteCounter(QObject *parent = nullptr);

    qint64 count() const { return m_nCount; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    qint64 m_nCount = 0;
};
