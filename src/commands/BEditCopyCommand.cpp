/*
 * Copies the model's selection to the system clipboard. run builds a borrowing collection, and
 * copyToClipboard fills it and writes it as XML under the MimeType format. Only a copy that the
 * clipboard then reads back unchanged leads to submit. Performing the command changes no document
 * state, so doCommand and undoCommand do nothing and report success.
 */
#include "commands/BEditCopyCommand.h"

#include "commands/BCommandId.h"
#include "model/CComposite.h"
#include "model/MModel.h"
#include "xml/XmlWriter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

const QLatin1String BEditCopyCommand::MimeType("application/control");

BEditCopyCommand::BEditCopyCommand(int)
    : BCommand(BCommandMode::Discard)
{
}

BEditCopyCommand::~BEditCopyCommand() = default;

bool BEditCopyCommand::run(int)
{
    // This collection lives only for this call, and copyToClipboard makes it borrow the controls,
    // so its end destroys none of them.
    CComposite controls;
    if (!copyToClipboard(&controls))
        return false;
    submit(this);
    return true;
}

bool BEditCopyCommand::doCommand()
{
    return true;
}

bool BEditCopyCommand::undoCommand()
{
    return true;
}

bool BEditCopyCommand::copyToClipboard(CComposite *pControls)
{
    MModel *pModel = model();
    if (!pModel || !pControls)
        return false;
    pControls->setNotOwner(true);
    if (!pModel->collectSelection(pControls))
        return false;
    // The writer lives in an inner block, so it is finished and flushed before the bytes go on the
    // clipboard; a failed flush leaves the clipboard untouched.
    QByteArray bytes;
    {
        XmlWriter writer;
        writer.setByteArray(&bytes);
        writer.setEncoding(XmlEncodingUtf16BE);
        writer.writeDeclaration();
        writer.writeStartElement(QStringLiteral("VMD"));
        writer.writeStartElement(QStringLiteral("Controls"));
        // Only the controls themselves stand between Controls and /Controls.
        pControls->setType(QString());
        // Half a document on the clipboard would only be refused by the paste.
        if (!pControls->writeXml(&writer))
            return false;
        writer.writeEndElement(QStringLiteral("Controls"));
        writer.writeEndElement(QStringLiteral("VMD"));
        if (!writer.flush())
            return false;
    }
    // QGuiApplication::clipboard needs a GUI application; under a plain core application the copy
    // reports failure.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    QClipboard *pClipboard = QGuiApplication::clipboard();
    auto *pData = new QMimeData;
    pData->setData(MimeType, bytes);
    pClipboard->setMimeData(pData, QClipboard::Clipboard);
    // The system may refuse the data or hand the clipboard to another program at once.
    const QMimeData *pHeld = pClipboard->mimeData(QClipboard::Clipboard);
    // The bytes are read back and compared in full, so success means the clipboard now holds
    // exactly this document.
    return pHeld && pHeld->data(MimeType) == bytes;
}

QString BEditCopyCommand::name() const
{
    return tr("Copy");
}

int BEditCopyCommand::id() const
{
    return BCommandId::EditCopy;
}
