/*
 * Supplies the neutral defaults of the protocol base: every send, request, file and receive call
 * reports false, the name is four dashes and the unsendable reason is empty, so a protocol
 * overrides only what it speaks. The interface and model set here are what subclasses read.
 */
#include "protocols/PProtocol.h"

#include "interfaces/IInterface.h"
#include "utility/LogCategories.h"

#include <QDebug>

PProtocol::PProtocol(QObject *parent)
    : QObject(parent)
{
}

PProtocol::~PProtocol() = default;

bool PProtocol::sendValue(TTransform *)
{
    return false;
}

bool PProtocol::requestValue(TTransform *)
{
    return false;
}

bool PProtocol::sendFile(const QString &)
{
    return false;
}

bool PProtocol::receiveFile(const QString &)
{
    return false;
}

bool PProtocol::onReceive(const QByteArray &)
{
    return false;
}

void PProtocol::onReplyTimeout(const QString &)
{
}

QString PProtocol::name() const
{
    return QStringLiteral("----");
}

void PProtocol::setInterface(IInterface *pInterface)
{
    // The interface is held by a QPointer, which turns null when that object is destroyed, so
    // isOnline and boundInterface then see no interface.
    m_pInterface = pInterface;
}

void PProtocol::setModel(MModel *pModel)
{
    m_pModel = pModel;
}

void PProtocol::reset()
{
}

bool PProtocol::isSubscribed() const
{
    return false;
}

void PProtocol::requestMeterStatus(TTransform *)
{
}

QString PProtocol::unsendableReason(TTransform *) const
{
    return QString();
}

void PProtocol::onOnlineStateChanged(bool)
{
}

IInterface *PProtocol::boundInterface() const
{
    return m_pInterface.data();
}

bool PProtocol::isOnline() const
{
    if (!m_pInterface) {
        qCDebug(lcProtocols) << "No interface to get status from.";
        return false;
    }
    // Without an interface this reports offline rather than failing, so the send and request paths
    // of subclasses can test it first.
    return m_pInterface->isConnected();
}

void PProtocol::dump() const
{
    qCDebug(lcProtocols) << this << name() << m_pInterface.data();
}
