#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "utility/UArchive.h"
#include "utility/UEditorFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// No process has this id: it is above the largest a system hands out.
const qint64 s_nGonePid = 2147483600;

void setSharedFolderBase(const QString &value)
{
    QSettings settings(QStringLiteral("Harlo"), QStringLiteral("Velmora Viviza builder 3.0"));
    settings.setValue(QStringLiteral("Path/Archive"), value);
    settings.sync();
}

bool setAge(const QString &path, int seconds)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
           && file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-seconds), QFileDevice::FileModificationTime);
}

} // namespace

// Every editor of a user unpacks into a folder of its own inside one shared
// folder, held by a lock; an editor that starts removes only what editors
// that are gone left there.
class TestUEditorFolder : public QObject
{
    Q_OBJECT

private:
    QString shared() const { return m_pDir->filePath(QStringLiteral("Archive")); }
    // A folder as an editor makes it, with a file in it.
    bool makeEditorFolder(const QString &folder) const
    {
        return QDir().mkpath(folder) && UEditorFolder::writeMarker(folder)
               && TestSupport::writeAll(folder + QStringLiteral("/photo.png"), "photo");
    }
    // The lock a QLockFile writes, with another process id, and of another
    // computer when elsewhere: its host name and machine and boot ids.
    QByteArray lockNaming(qint64 pid, bool elsewhere) const
    {
        const QString probe = m_pDir->filePath(QStringLiteral("probe.lock"));
        QByteArray content;
        {
            QLockFile lock(probe);
            if (lock.tryLock(0))
                content = TestSupport::readAll(probe);
        }
        QList<QByteArray> lines = content.split('\n');
        if (lines.size() < 3)
            return QByteArray();
        lines[0] = QByteArray::number(pid);
        for (int line = 2; elsewhere && line < 5 && line < lines.size(); ++line)
            lines[line] = "elsewhere" + QByteArray::number(line);
        return lines.join('\n');
    }

    std::unique_ptr<QTemporaryDir> m_pDir;

private slots:
    void init()
    {
        m_pDir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_pDir->isValid());
        setSharedFolderBase(m_pDir->path());
    }

    void cleanup()
    {
        setSharedFolderBase(QString());
        m_pDir.reset();
    }

    void ownFolderGoesWithIt()
    {
        QString own;
        QString kept;
        {
            UEditorFolder folder;
            own = folder.path();
            QCOMPARE(QFileInfo(own).path(), shared());
            QVERIFY(QFileInfo(own).fileName().startsWith(QLatin1String("editor-")));
            QVERIFY(QFileInfo::exists(own + QStringLiteral(".lock")));
            QCOMPARE(folder.path(), own);
            const std::unique_ptr<QTemporaryDir> pTemp = folder.temporaryFolder();
            QVERIFY(pTemp->isValid());
            QCOMPARE(QFileInfo(pTemp->path()).path(), own);
            pTemp->setAutoRemove(false);
            kept = pTemp->filePath(QStringLiteral("design.vmp"));
            QVERIFY(TestSupport::writeAll(kept, "design"));
        }
        QVERIFY(!QFileInfo::exists(kept));
        QVERIFY(!QFileInfo::exists(own));
        QVERIFY(!QFileInfo::exists(own + QStringLiteral(".lock")));
    }

    void applicationOwnsTheInstance()
    {
        UEditorFolder *pFolder = UEditorFolder::instance();
        QVERIFY(pFolder);
        QCOMPARE(pFolder->parent(), QCoreApplication::instance());
        QCOMPARE(UEditorFolder::instance(), pFolder);
        QVERIFY(UArchive::extractFolderPath().startsWith(pFolder->path() + QLatin1Char('/')));
    }

    void leftoversOfOtherEditors_data()
    {
        QTest::addColumn<QString>("owner"); // "gone", "elsewhere": a lock naming that process; "running":
                                            // a lock held here; "none": no lock
        QTest::addColumn<int>("age");       // of the lock, in seconds
        QTest::addColumn<bool>("removed");

        QTest::newRow("editor that is gone") << "gone" << 0 << true;
        QTest::newRow("editor that is gone, long ago") << "gone" << 3600 << true;
        // A home shared between computers: no age makes another computer's editor gone.
        QTest::newRow("editor of another computer, an hour old") << "elsewhere" << 3600 << false;
        QTest::newRow("running editor, an hour old") << "running" << 3600 << false;
        QTest::newRow("folder named by no lock") << "none" << 0 << false;
    }

    void leftoversOfOtherEditors()
    {
        QFETCH(QString, owner);
        QFETCH(int, age);
        QFETCH(bool, removed);
        QVERIFY(QDir().mkpath(shared()) && UEditorFolder::writeMarker(shared()));
        const QString other = shared() + QStringLiteral("/editor-77-abc");
        QVERIFY(makeEditorFolder(other));
        const QString lockPath = other + QStringLiteral(".lock");
        QLockFile running(lockPath);
        running.setStaleLockTime(0);
        if (owner == QLatin1String("running")) {
            QVERIFY(running.tryLock(0));
        } else if (owner != QLatin1String("none")) {
            const QByteArray lock = owner == QLatin1String("gone") ? lockNaming(s_nGonePid, false)
                                                                   : lockNaming(1, true);
            QVERIFY(!lock.isEmpty());
            QVERIFY(TestSupport::writeAll(lockPath, lock));
        }
        if (age > 0)
            QVERIFY(setAge(lockPath, age));

        UEditorFolder folder;
        const QString own = folder.path();
        QVERIFY(!own.isEmpty());
        QCOMPARE(QFileInfo::exists(other), !removed);
        if (!removed)
            QCOMPARE(TestSupport::readAll(other + QStringLiteral("/photo.png")), QByteArray("photo"));
        // The lock goes with its folder, and a lock still held stays.
        QCOMPARE(QFileInfo::exists(lockPath), owner == QLatin1String("running") || owner == QLatin1String("elsewhere"));
    }

    // Qt's own files beside a lock (".rmlock") are no editor's.
    void onlyLocksNameEditors()
    {
        QVERIFY(QDir().mkpath(shared()) && UEditorFolder::writeMarker(shared()));
        const QString rmlock = shared() + QStringLiteral("/editor-77-abc.lock.rmlock");
        QVERIFY(makeEditorFolder(rmlock));
        UEditorFolder folder;
        QVERIFY(!folder.path().isEmpty());
        QVERIFY(QFileInfo::exists(rmlock + QStringLiteral("/photo.png")));
        QVERIFY(!QFileInfo::exists(rmlock + QStringLiteral(".lock")));
    }
};

VVB_TEST_MAIN(TestUEditorFolder)
#include "tst_ueditorfolder.moc"
