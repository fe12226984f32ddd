/*
 * Counts the bytes written and discards them; reads always fail with -1.
 */
#include "xml/XByteCounter.h"

XByteCounter::XByteCounter(QObject *parent)
    : QIODevice(parent)
{
    // Opened here, so callers can write without opening it first.
    open(QIODevice::WriteOnly);
}

qint64 XByteCounter::readData(char *, qint64)
{
    return -1;
}

qint64 XByteCounter::writeData(const char *, qint64 size)
{
    m_nCount += size;
    return size;
}
