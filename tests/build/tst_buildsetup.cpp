#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "utility/ULogger.h"

// The library's resources and the isolated test environment every test relies on.
class TestBuildSetup : public QObject
{
    Q_OBJECT

private slots:
    void libraryResourcesAreVisible()
    {
        QFile file(QStringLiteral(":/data/Velmora/Devices.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.size() > 0);
    }

    void homeIsPrivate()
    {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(documents.startsWith(qEnvironmentVariable("HOME")));
        QVERIFY(qEnvironmentVariable("HOME").contains(QStringLiteral("vvb-test.")));
        // Headless, on the screens the tests of window sizes count on.
        const QStringList platform = qEnvironmentVariable("QT_QPA_PLATFORM").split(QLatin1Char(':'));
        QCOMPARE(platform.first(), QStringLiteral("offscreen"));
        const QString screens = platform.value(1).section(QLatin1Char('='), 1);
        QVERIFY2(QFileInfo(screens).isFile(), qPrintable(platform.join(QLatin1Char(':'))));
    }

    // What a test leaves behind (settings, the log, cached files) stays in the run's home.
    void writesBelowItsPrivateHome()
    {
        TestSupport::appSettings()->setValue(QStringLiteral("Path/Designs"), QStringLiteral("/nowhere"));
        QVERIFY(ULogger::instance()->logInfo(QStringLiteral("written by a test")));
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QVERIFY(QDir().mkpath(cache));
        QVERIFY(TestSupport::writeAll(cache + QStringLiteral("/entry"), "cached"));
        // Temporary files too, so that a test that crashes leaves none of them behind.
        const QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        const QString written[] = {TestSupport::appSettings()->fileName(), cache,
                                   QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                   temporary.path()};
        for (const QString &path : written)
            QVERIFY2(path.contains(QLatin1String("/vvb-test.")), qPrintable(path));
    }

    // A test program started by hand, outside CTest, with the developer's own home.
    void runByHandLeavesTheCallersHomeAlone()
    {
        const QTemporaryDir caller;
        QVERIFY(caller.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"XDG_DOCUMENTS_DIR", "XDG_RUNTIME_DIR", "VVB_ISOLATED"})
            environment.remove(QLatin1String(name));
        environment.insert(QStringLiteral("HOME"), caller.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), caller.filePath(QStringLiteral(".config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), caller.filePath(QStringLiteral(".local/share")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), caller.filePath(QStringLiteral(".cache")));
        QProcess run;
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("tst_buildsetup"), QStringLiteral("writesBelowItsPrivateHome")});
        QVERIFY(run.waitForFinished(60000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
        QStringList left;
        QDirIterator entries(caller.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                             QDirIterator::Subdirectories);
        while (entries.hasNext())
            left << entries.next();
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('\n'))));
    }

    // The wrapper moves into the fresh home before it starts the program: a program named
    // relative to where it was called from is still found.
    void isolateRunsAProgramNamedRelatively()
    {
        const QFileInfo self(QCoreApplication::applicationFilePath());
        QProcess run;
        run.setWorkingDirectory(self.absolutePath());
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(QStringLiteral(VVB_ISOLATE_SCRIPT),
                  {QStringLiteral("./") + self.fileName(), QStringLiteral("tst_buildsetup"),
                   QStringLiteral("homeIsPrivate")});
        QVERIFY(run.waitForFinished(60000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
    }

    // A test run in parts runs each of its rows once over all its parts; narrowed to functions,
    // those only. A name that matches none fails the part instead of running nothing.
    void partsRunEveryRowOnce()
    {
        const QStringList named{QStringLiteral("libraryResourcesAreVisible"), QStringLiteral("homeIsPrivate"),
                                QStringLiteral("writesBelowItsPrivateHome")};
        QStringList ran;
        for (const char *part : {"1/2", "2/2"}) {
            const Run run = runSelf(QStringList{QStringLiteral("--part"), QLatin1String(part)} + named);
            QCOMPARE(run.exitCode, 0);
            const QStringList passed = run.output.filter(QStringLiteral("PASS   : TestBuildSetup::"));
            // Each part sets up and cleans up as a whole run does.
            QVERIFY2(passed.size() > 2, qPrintable(run.output.join(QLatin1Char('\n'))));
            QVERIFY(passed.first().contains(QLatin1String("initTestCase")));
            QVERIFY(passed.last().contains(QLatin1String("cleanupTestCase")));
            for (const QString &line : passed.mid(1, passed.size() - 2))
                ran << line.section(QStringLiteral("::"), 1).section(QLatin1Char('('), 0, 0);
        }
        std::sort(ran.begin(), ran.end());
        QStringList expected = named;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(ran, expected);
        const QStringList unknown{QStringLiteral("--part"), QStringLiteral("1/2"), QStringLiteral("noSuchFunction")};
        QCOMPARE(runSelf(unknown).exitCode, 2);
    }

private:
    struct Run
    {
        int exitCode = -1;
        QStringList output;
    };

    // This program run again for this test, with those arguments, in this run's home.
    static Run runSelf(const QStringList &arguments)
    {
        QProcess process;
        process.start(QCoreApplication::applicationFilePath(),
                      QStringList{QStringLiteral("tst_buildsetup")} + arguments);
        Run run;
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return run;
        run.exitCode = process.exitCode();
        run.output = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
        return run;
    }
};

VVB_TEST_MAIN(TestBuildSetup)
#include "tst_buildsetup.moc"
