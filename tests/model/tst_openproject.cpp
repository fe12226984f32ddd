#include "support/DesignFixture.h"
#include "support/ModelFixture.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "utility/UArchive.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// An open reads and checks the new project before the editor makes way for
// it; what was read is then adopted whole, whatever became of the file.
class TestOpenProject : public QObject
{
    Q_OBJECT

private slots:
    void projectReadIsAdoptedWhole_data();
    void projectReadIsAdoptedWhole();
};

void TestOpenProject::projectReadIsAdoptedWhole_data()
{
    QTest::addColumn<bool>("archive"); // else the loose project file
    QTest::newRow("archive") << true;
    QTest::newRow("loose project file") << false;
}

void TestOpenProject::projectReadIsAdoptedWhole()
{
    QFETCH(bool, archive);
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("show.cpz"));
    {
        ModelFixture f;
        QVERIFY(f.model->loadDesignFile(DesignFixture().write(dir.path())));
        f.panel(f.scene(QStringLiteral("Lobby")), QStringLiteral("Home"));
        f.panel(f.scene(QStringLiteral("Lounge")), QStringLiteral("First"));
        QVERIFY(f.model->saveProject(saved));
    }
    QString path = saved;
    if (!archive) {
        UArchive unpacked;
        QVERIFY(unpacked.read(saved));
        path = dir.filePath(QStringLiteral("loose.cpf"));
        QVERIFY(QFile::copy(unpacked.findLocalPath(QStringLiteral(".cpf")), path));
    }

    ModelFixture g;
    int madeWay = 0;
    // The file goes while the editor makes way, as another program may remove it.
    const bool opened = g.model->openProject(path, [&] {
        ++madeWay;
        QVERIFY(QFile::remove(archive ? UArchive::instance()->findUnpackedPath(QStringLiteral(".cpf")) : path));
    });
    QVERIFY2(g.boxes.isEmpty(), qPrintable(g.boxes.join(QLatin1Char('\n'))));
    QVERIFY(opened);
    QCOMPARE(madeWay, 1);
    QCOMPARE(g.model->projectPath(), path);
    QStringList scenes;
    for (const CControl *pScene : g.model->scenes()->children())
        scenes << pScene->name();
    QCOMPARE(scenes, QStringList({QStringLiteral("Lobby"), QStringLiteral("Lounge")}));
}

VVB_TEST_MAIN(TestOpenProject)
#include "tst_openproject.moc"
