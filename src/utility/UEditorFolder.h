#pragma once

#include <QObject>
#include <QString>

#include <map>
#include <memory>

class QLockFile;
class QTemporaryDir;

// This editor's own folder inside the shared extraction folder of the user,
// which every editor of that user unpacks into, so that nothing one editor
// does changes what another reads or saves. It holds the unpacked archive and
// every file the editor keeps aside (the copy of the design file, the project
// file of a save), so that one clean-up covers all of it:
// - the folder's lock is taken before the folder is made, and held until it
//   is removed, so a folder whose lock can be taken belongs to no running editor;
// - the first time a shared folder is used, what editors that are gone left
//   in it is removed (only the folders named by an "editor-*.lock");
// - the folders are removed when this object goes, with the application that
//   owns it, before main returns.
// GUI thread only: nothing here is guarded against other threads.
class UEditorFolder : public QObject
{
    Q_OBJECT

public:
    // The application's, made on first use as a child of the application
    // object; null when there is none.
    static UEditorFolder *instance();

    explicit UEditorFolder(QObject *pParent = nullptr);
    ~UEditorFolder() override;

    // This editor's folder inside the shared one the settings name ("Path/Archive",
    // or the cache folder), made when first asked for; empty when it cannot be made.
    QString path();
    // A fresh folder inside this editor's one; one in the system's temporary
    // folder when this editor has none. Check isValid.
    std::unique_ptr<QTemporaryDir> temporaryFolder();

    // Whether the folder is one this program made (it holds the marker file).
    static bool isOwnFolder(const QString &folder);
    static bool writeMarker(const QString &folder);

private:
    struct Held
    {
        std::unique_ptr<QLockFile> pLock;
        QString sPath;
    };

    // The shared folder the settings name; a fresh one beside it when that
    // place holds something not made here.
    static QString sharedFolder();
    static QString usableFolder(const QString &folder);
    static void removeLeftovers(const QString &shared);
    static std::unique_ptr<QLockFile> takeLock(const QString &path);
    static void removeFolders(const QString &folder);
    static Held make(const QString &shared);

    // One per shared folder used, kept until this object goes.
    std::map<QString, Held> m_folders;
};
