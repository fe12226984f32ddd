#include "support/DesignFixture.h"
#include "support/ModelFixture.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "utility/UArchive.h"
#include "xml/XRecordedDocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlDefaultHandler>

namespace {

// Hands the reader's events on until the second element of the given name,
// which it refuses: a replay that stops short part way through.
class RefusingSecond : public QXmlDefaultHandler
{
public:
    RefusingSecond(QXmlDefaultHandler *pReader, const QString &name)
        : m_pReader(pReader)
        , m_name(name)
    {
    }

    bool startDocument() override { return m_pReader->startDocument(); }
    bool endDocument() override { return m_pReader->endDocument(); }
    bool startElement(const QString &uri, const QString &localName, const QString &qName,
                      const QXmlAttributes &attributes) override
    {
        if (localName == m_name && ++m_seen == 2)
            return false;
        return m_pReader->startElement(uri, localName, qName, attributes);
    }
    bool endElement(const QString &uri, const QString &localName, const QString &qName) override
    {
        return m_pReader->endElement(uri, localName, qName);
    }
    bool characters(const QString &text) override { return m_pReader->characters(text); }
    bool ignorableWhitespace(const QString &text) override { return m_pReader->ignorableWhitespace(text); }
    bool processingInstruction(const QString &target, const QString &data) override
    {
        return m_pReader->processingInstruction(target, data);
    }
    bool fatalError(const QXmlParseException &exception) override { return m_pReader->fatalError(exception); }
    QString errorString() const override { return QStringLiteral("refused"); }

private:
    QXmlDefaultHandler *m_pReader;
    QString m_name;
    int m_seen = 0;
};

} // namespace

// An open reads and checks the new project before the editor makes way for
// it; what was read is then adopted whole, whatever became of the file.
class TestOpenProject : public QObject
{
    Q_OBJECT

private slots:
    void projectReadIsAdoptedWhole_data();
    void projectReadIsAdoptedWhole();
    void aReplayThatStopsShortIsTold();

private:
    // A project of two collections, "Lobby" and "Lounge", saved in the folder.
    static QString savedProject(const QTemporaryDir &dir);
};

QString TestOpenProject::savedProject(const QTemporaryDir &dir)
{
    const QString saved = dir.filePath(QStringLiteral("show.cpz"));
    ModelFixture f;
    if (!f.model->loadDesignFile(DesignFixture().write(dir.path())))
        return QString();
    f.panel(f.scene(QStringLiteral("Lobby")), QStringLiteral("Home"));
    f.panel(f.scene(QStringLiteral("Lounge")), QStringLiteral("First"));
    return f.model->saveProject(saved) ? saved : QString();
}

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
    const QString saved = savedProject(dir);
    QVERIFY(!saved.isEmpty());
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

// The replay of a checked project cannot stop short today, yet should it,
// the user hears that the file was not read to its end, and a save keeps
// what the editor then shows.
void TestOpenProject::aReplayThatStopsShortIsTold()
{
    QTemporaryDir dir;
    const QString saved = savedProject(dir);
    QVERIFY(!saved.isEmpty());
    UArchive unpacked;
    QVERIFY(unpacked.read(saved));
    const QString path = dir.filePath(QStringLiteral("loose.cpf"));
    QVERIFY(QFile::copy(unpacked.findLocalPath(QStringLiteral(".cpf")), path));
    XRecordedDocument document;
    QVERIFY(document.read(path));

    ModelFixture g;
    g.scene(QStringLiteral("Shown before"));
    g.model->setModified(false);
    // The replay stops at the second collection.
    g.model->adoptProject(path, path, [&document](QXmlDefaultHandler *pHandler) {
        RefusingSecond refusing(pHandler, QStringLiteral("Scene"));
        return document.replay(&refusing);
    });
    QCOMPARE(g.boxes.size(), 1);
    QVERIFY2(g.boxes.first().contains(QLatin1String("The project file could not be read to its end")),
             qPrintable(g.boxes.first()));
    QVERIFY(g.model->isModified());
    QCOMPARE(g.model->projectPath(), path);
    QStringList scenes;
    for (const CControl *pScene : g.model->scenes()->children())
        scenes << pScene->name();
    QVERIFY(!scenes.contains(QStringLiteral("Shown before")));
    QVERIFY(!scenes.contains(QStringLiteral("Lounge")));
}

VVB_TEST_MAIN(TestOpenProject)
#include "tst_openproject.moc"
