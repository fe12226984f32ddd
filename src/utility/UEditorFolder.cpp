#include "utility/UEditorFolder.h"

#include "utility/UArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPointer>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace {

const QLatin1String s_sEditorPrefix("editor-");
const QLatin1String s_sLockSuffix(".lock");
// Where editors before this layout set their previous content aside.
const QLatin1String s_sEarlierAsideSuffix(".old");

} // namespace

UEditorFolder *UEditorFolder::instance()
{
    Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
    static QPointer<UEditorFolder> s_pInstance;
    if (!s_pInstance && QCoreApplication::instance())
        s_pInstance = new UEditorFolder(QCoreApplication::instance());
    return s_pInstance;
}

UEditorFolder::UEditorFolder(QObject *pParent)
    : QObject(pParent)
{
}

UEditorFolder::~UEditorFolder()
{
    // Each lock goes after its folder, so no other editor takes the folder for a dead one's.
    for (auto &entry : m_folders)
        removeFolders(entry.second.sPath);
}

QString UEditorFolder::path()
{
    const QString shared = sharedFolder();
    if (shared.isEmpty())
        return QString();
    auto found = m_folders.find(shared);
    if (found != m_folders.end() && !found->second.sPath.isEmpty() && QFileInfo(found->second.sPath).isDir())
        return found->second.sPath;
    Held held = make(shared);
    const QString folder = held.sPath;
    if (found != m_folders.end())
        found->second = std::move(held);
    else
        m_folders.emplace(shared, std::move(held));
    return folder;
}

std::unique_ptr<QTemporaryDir> UEditorFolder::temporaryFolder()
{
    const QString own = path();
    return own.isEmpty() ? std::make_unique<QTemporaryDir>()
                         : std::make_unique<QTemporaryDir>(own + QStringLiteral("/temp-XXXXXX"));
}

bool UEditorFolder::isOwnFolder(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && !info.isSymLink()
           && QFileInfo(folder + QLatin1Char('/') + UArchive::MarkerFileName).isFile();
}

bool UEditorFolder::writeMarker(const QString &folder)
{
    const QByteArray note("Unpacked project archive; removed at the next open.\n");
    QFile marker(folder + QLatin1Char('/') + UArchive::MarkerFileName);
    return marker.open(QIODevice::WriteOnly) && marker.write(note) == note.size();
}

QString UEditorFolder::sharedFolder()
{
    const QSettings settings;
    QString base = settings.value(QStringLiteral("Path/Archive")).toString();
    QString folder;
    if (base.isEmpty()) {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (cache.isEmpty())
            return QString();
        folder = QDir::cleanPath(cache + QLatin1String("/Archive"));
    } else {
        base.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!base.endsWith(QLatin1Char('/')))
            base += QLatin1Char('/');
        folder = QDir::cleanPath(QFileInfo(base + QLatin1String("Archive")).absoluteFilePath());
    }
    return usableFolder(folder);
}

// Something of another's at the folder's place is left alone, and a fresh
// folder beside it is used instead, so that every later open still works.
QString UEditorFolder::usableFolder(const QString &folder)
{
    const auto usable = [](const QString &path) {
        const QFileInfo info(path);
        return (!info.exists() && !info.isSymLink()) || isOwnFolder(path);
    };
    if (usable(folder))
        return folder;
    for (int n = 2; n < 100; ++n) {
        const QString fresh = folder + QLatin1Char('-') + QString::number(n);
        if (usable(fresh))
            return fresh;
    }
    return folder;
}

// A lock taken only from a process that is gone: one held by a running
// editor is never stale, however long it has been held. Qt would otherwise
// take a lock older than half a minute that names another host as stale,
// and in a home shared between computers remove a running editor's folder.
std::unique_ptr<QLockFile> UEditorFolder::takeLock(const QString &path)
{
    auto pLock = std::make_unique<QLockFile>(path);
    pLock->setStaleLockTime(0);
    return pLock->tryLock(0) ? std::move(pLock) : nullptr;
}

void UEditorFolder::removeFolders(const QString &folder)
{
    if (folder.isEmpty())
        return;
    for (const QString &path : {folder, folder + s_sEarlierAsideSuffix}) {
        if (isOwnFolder(path))
            QDir(path).removeRecursively();
    }
}

// What an editor that is gone left in the shared folder: its folder, and its
// lock, last. Only the locks are listed: Qt's own files beside them
// (".rmlock") and folders without a lock belong to no editor.
void UEditorFolder::removeLeftovers(const QString &shared)
{
    const QStringList locks = QDir(shared).entryList({s_sEditorPrefix + QLatin1Char('*') + s_sLockSuffix},
                                                     QDir::Files | QDir::Hidden);
    for (const QString &lock : locks) {
        const QString folder = shared + QLatin1Char('/') + lock.chopped(s_sLockSuffix.size());
        const std::unique_ptr<QLockFile> pLock = takeLock(folder + s_sLockSuffix);
        if (pLock)
            removeFolders(folder);
    }
}

UEditorFolder::Held UEditorFolder::make(const QString &shared)
{
    Held held;
    if (!QDir().mkpath(shared) || (!isOwnFolder(shared) && !writeMarker(shared)))
        return held;
    removeLeftovers(shared);
    for (int attempt = 0; attempt < 16 && held.sPath.isEmpty(); ++attempt) {
        const QString folder = shared + QLatin1Char('/') + s_sEditorPrefix
                               + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-')
                               + QString::number(QRandomGenerator::global()->generate(), 16);
        held.pLock = takeLock(folder + s_sLockSuffix);
        if (held.pLock && !QFileInfo::exists(folder) && QDir().mkdir(folder) && writeMarker(folder))
            held.sPath = folder;
    }
    if (held.sPath.isEmpty())
        held.pLock.reset();
    return held;
}
