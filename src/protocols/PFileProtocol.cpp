/*
 * Sends a file, or bytes already in memory, to the interface in pieces of PieceSize while a modal
 * progress dialog is shown. A send fails on a read error, a short write, an Abort, a dropped
 * connection or bytes left unsent at the end. A receive writes into a temporary file beside the
 * target while the model's download dialog runs and onReceive appends what arrives. The file
 * counts as whole only if the peer closed before connectionClose ran; finishReceive then checks it
 * and swaps it in through replaceFile.
 */
#include "protocols/PFileProtocol.h"

#include "dialogs/DProgressDialog.h"
#include "interfaces/IInterface.h"
#include "model/MModel.h"
#include "utility/LogCategories.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>

PFileProtocol::PFileProtocol(QObject *parent)
    : PProtocol(parent)
{
}

PFileProtocol::~PFileProtocol()
{
    // The QPointer is null once the dialog is gone, and deleting null does nothing, so a dialog
    // already deleted is not deleted twice.
    delete m_pProgress.data();
    delete m_pFile;
}

QString PFileProtocol::name() const
{
    return QStringLiteral("File");
}

// ---------------------------------------------------------------- sending

bool PFileProtocol::sendFile(const QString &path)
{
    if (!m_pInterface)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return sendFrom(file);
}

bool PFileProtocol::sendBytes(const QByteArray &bytes)
{
    if (!m_pInterface)
        return false;
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    return sendFrom(buffer);
}

bool PFileProtocol::sendFrom(QIODevice &source)
{
    // A client reconnects by itself: a connection that dropped once has lost bytes for good.
    m_bConnectionLost = false;
    const QMetaObject::Connection stateConnection = connect(
        m_pInterface.data(), &IInterface::interfaceStateChanged, this,
        &PFileProtocol::onSendStateChanged);
    showSendProgress(source.size());
    // The drain runs only after every piece went out, and the dialog is closed whatever the
    // outcome.
    const bool sent = sendPieces(source) && drainSend() && !m_bConnectionLost;
    disconnect(stateConnection);
    source.close();
    closeSendProgress();
    return sent;
}

void PFileProtocol::onSendStateChanged(bool connected)
{
    if (!connected)
        m_bConnectionLost = true;
}

bool PFileProtocol::sendPieces(QIODevice &source)
{
    while (!source.atEnd()) {
        // A 10000-byte source goes as pieces of 4096, 4096 and 1808, and the progress reads 4096,
        // 8192 and 10000; an empty read before the end is a read error.
        const QByteArray piece = source.read(PieceSize);
        if (piece.isEmpty()) {
            qCWarning(lcProtocols) << "read error" << source.errorString();
            return false;
        }
        setSendProgress(source.pos());
        // Lets Abort and the interface's state signal be handled; the interface may be gone
        // afterwards, which the QPointer check below catches.
        QCoreApplication::processEvents();
        if (isSendAborted() || !m_pInterface || m_bConnectionLost)
            return false;
        const int written = m_pInterface->send(piece, int(piece.size()), TcpMessageType::Immediate,
                                               QByteArray(), 0);
        if (written != piece.size())
            return false;
        m_pInterface->waitForBytesWritten(PieceWaitMs);
    }
    return true;
}

bool PFileProtocol::drainSend()
{
    if (!m_pInterface)
        return false;
    // One wait first, then more while bytes remain and each wait returns true; success needs
    // nothing pending and the connection still up.
    m_pInterface->waitForBytesWritten(EndWaitMs);
    // Every byte must have left, and the peer must still be there to take them.
    while (m_pInterface && m_pInterface->bytesToWrite() > 0
           && m_pInterface->waitForBytesWritten(EndWaitMs)) {
    }
    return m_pInterface && m_pInterface->bytesToWrite() == 0 && m_pInterface->isConnected();
}

void PFileProtocol::showSendProgress(qint64 total)
{
    // A dialog left from an earlier send is deleted first, and the int maximum is clamped to
    // INT_MAX, as setSendProgress clamps each value.
    delete m_pProgress.data();
    // Without a parent window, application-modal; it stays, and its Abort
    // counts, after the last piece until the bytes are out.
    m_pProgress = new DProgressDialog(tr("Sending to Mobile Device..."), tr("Abort"),
                                      int(qMin<qint64>(total, INT_MAX)));
    m_pProgress->setWindowFlags(m_pProgress->windowFlags() | Qt::WindowStaysOnTopHint);
    m_pProgress->show();
}

void PFileProtocol::setSendProgress(qint64 done)
{
    if (m_pProgress)
        m_pProgress->setValue(int(qMin<qint64>(done, m_pProgress->maximum())));
}

bool PFileProtocol::isSendAborted() const
{
    return m_pProgress && m_pProgress->wasCanceled();
}

void PFileProtocol::closeSendProgress()
{
    delete m_pProgress.data();
}

// ---------------------------------------------------------------- receiving

bool PFileProtocol::receiveFile(const QString &path)
{
    // Refused while a receive runs, since m_pFile stays set until receiveFile ends.
    if (!m_pInterface || !canWaitForReceive() || m_pFile)
        return false;
    // "site.xml" is received into "site.xmlt", so the target stays untouched until the file is
    // whole.
    const QString temporaryPath = path + QLatin1Char('t');
    m_pFile = new QFile(temporaryPath);
    if (!m_pFile->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        delete m_pFile;
        m_pFile = nullptr;
        return false;
    }
    // Reset per receive, so wasReceiveRefused and the completeness test describe only this one.
    m_bPeerClosed = false;
    m_bCancelled = false;
    m_bWriteFailed = false;
    m_bRefused = false;
    // Made before the wait so the peer's close is known before any cancel path runs.
    m_peerClosedConnection = connect(m_pInterface.data(), &IInterface::connectionClose, this,
                                     &PFileProtocol::onPeerClosed);
    waitForReceive();
    disconnect(m_peerClosedConnection);
    const bool received = finishReceive(path, temporaryPath);
    delete m_pFile;
    m_pFile = nullptr;
    return received;
}

bool PFileProtocol::finishReceive(const QString &path, const QString &temporaryPath)
{
    // connectionClose may already have flushed and closed the file; a file error from either path
    // counts as a failed write.
    if (m_pFile->isOpen()) {
        if (!m_pFile->flush())
            m_bWriteFailed = true;
        m_pFile->close();
    }
    if (m_pFile->error() != QFileDevice::NoError)
        m_bWriteFailed = true;
    // Only a whole file, ended by the sender, replaces the target. A sender
    // cut off also ends the connection, so the check tells a cut file apart.
    const bool complete = m_bPeerClosed && !m_bCancelled && !m_bWriteFailed;
    // An empty file never replaces the target, and a refused, incomplete or unmovable file is
    // deleted.
    if (complete && QFile(temporaryPath).size() > 0) {
        m_bRefused = m_receiveCheck && !m_receiveCheck(temporaryPath);
        if (!m_bRefused && replaceFile(path, temporaryPath))
            return true;
    }
    QFile::remove(temporaryPath);
    return false;
}

bool PFileProtocol::replaceFile(const QString &path, const QString &temporaryPath)
{
    // The old file steps aside first and comes back when the new one cannot take its place.
    const QString asidePath = path + QLatin1Char('~');
    const bool hadTarget = QFile::exists(path);
    // A stale aside file goes first, since QFile::rename does not overwrite. With target
    // "site.xml", the old file moves to "site.xml~", the temporary file takes its name, and the
    // aside copy is deleted; if that second rename fails, the old file moves back.
    QFile::remove(asidePath);
    if (hadTarget && !QFile::rename(path, asidePath)) {
        qCWarning(lcProtocols) << "cannot replace" << path;
        return false;
    }
    if (!QFile::rename(temporaryPath, path)) {
        qCWarning(lcProtocols) << "cannot move the received file to" << path;
        if (hadTarget)
            QFile::rename(asidePath, path);
        return false;
    }
    if (hadTarget)
        QFile::remove(asidePath);
    return true;
}

qint64 PFileProtocol::receivedBytes() const
{
    return m_pFile && m_pFile->isOpen() ? m_pFile->pos() : 0;
}

bool PFileProtocol::onReceive(const QByteArray &bytes)
{
    // Bytes outside a receive, after a cancel or after a failed write are rejected, and a short
    // write marks failure so later pieces are dropped too.
    if (!m_pFile || !m_pFile->isOpen() || m_bCancelled || m_bWriteFailed)
        return false;
    if (m_pFile->write(bytes) != bytes.size()) {
        qCWarning(lcProtocols) << "write error" << m_pFile->errorString();
        m_bWriteFailed = true;
        return false;
    }
    return true;
}

void PFileProtocol::onPeerClosed()
{
    m_bPeerClosed = true;
}

void PFileProtocol::connectionClose()
{
    if (!m_pFile)
        return;
    // Reached without the peer having closed: the user cancelled the receive.
    if (!m_bPeerClosed)
        m_bCancelled = true;
    // Closing here also makes onReceive reject any further bytes.
    if (m_pFile->isOpen()) {
        if (!m_pFile->flush())
            m_bWriteFailed = true;
        m_pFile->close();
    }
}

bool PFileProtocol::canWaitForReceive() const
{
    return m_pModel != nullptr;
}

void PFileProtocol::waitForReceive()
{
    if (m_pModel)
        m_pModel->doDownloadDialog(this, m_pInterface.data());
}
