#include "support/ProjectFiles.h"

#include "model/CComposite.h"
#include "model/CControl.h"
#include "support/TestSupport.h"
#include "utility/UArchive.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace {

void collectControls(const CControl *pElement, QList<CControl *> &controls)
{
    const auto *pComposite = qobject_cast<const CComposite *>(pElement);
    if (!pComposite)
        return;
    for (CControl *pChild : pComposite->children()) {
        if (pChild && pChild->kind() == QLatin1String("Control"))
            controls << pChild;
        else
            collectControls(pChild, controls);
    }
}

} // namespace

namespace ProjectFiles {

QString decoded(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf16BE);
    return decoder(bytes.mid(2));
}

QByteArray encoded(const QString &text)
{
    QStringEncoder encoder(QStringEncoder::Utf16BE);
    return QByteArray("\xFE\xFF", 2) + QByteArray(encoder(text));
}

QString projectIn(const QString &archivePath)
{
    UArchive unpacked;
    if (!unpacked.unpack(archivePath))
        return QString();
    const QString text = decoded(TestSupport::readAll(unpacked.findUnpackedPath(QStringLiteral("/show.cpf"))));
    unpacked.dropUnpacked();
    return text;
}

bool pack(const QString &archivePath, const QString &project, const QString &imageName, const QByteArray &image)
{
    QTemporaryDir sources;
    const QString projectFile = sources.filePath(QStringLiteral("show.cpf"));
    if (!QDir().mkpath(QFileInfo(archivePath).path()) || !TestSupport::writeAll(projectFile, encoded(project)))
        return false;
    UArchive archive;
    archive.setPath(archivePath);
    archive.addFile(projectFile);
    if (!imageName.isEmpty()) {
        const QString imageFile = sources.filePath(imageName);
        if (!TestSupport::writeAll(imageFile, image))
            return false;
        archive.addFile(imageFile, QStringLiteral("image"));
    }
    return archive.write();
}

QRegularExpressionMatch controlBlock(const QString &project, const QString &name)
{
    const QRegularExpression block(
        QStringLiteral("<Control name=\"%1\".*?</Control>").arg(QRegularExpression::escape(name)),
        QRegularExpression::DotMatchesEverythingOption);
    return block.match(project);
}

QString withOwnId(const QString &block, qint32 id)
{
    return withOwnId(block, QString::number(quint32(id)));
}

QString withOwnId(const QString &block, const QString &idText)
{
    static const QRegularExpression ownId(QStringLiteral("^(<Control [^>]*>(?:(?!<Property).)*?)<id>[^<]*</id>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    if (!block.contains(ownId))
        return QString();
    return QString(block).replace(ownId, QStringLiteral("\\1<id>%1</id>").arg(idText));
}

QList<CControl *> controlsIn(const CControl *pElement)
{
    QList<CControl *> controls;
    collectControls(pElement, controls);
    return controls;
}

} // namespace ProjectFiles
