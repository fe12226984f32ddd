#include "controllers/ActionId.h"
#include "controllers/KMainController.h"
#include "dialogs/DChooser.h"
#include "dialogs/DMessageBox.h"
#include "hardware/HRoot.h"
#include "model/MModel.h"
#include "support/DesignFixture.h"
#include "support/EditorFixture.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "support/TextAnswer.h"
#include "utility/UArchive.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString s_sDesignChanged = QStringLiteral("Content of the .vmp file is changed. Do you wish to reload it?");
const QString s_sDesignGone = QStringLiteral("File has been renamed. Please reload the file");

// The design file an archive packs; empty when it packs none.
QByteArray designPackedIn(const QString &archivePath)
{
    UArchive archive;
    const QString packed = archive.read(archivePath) ? archive.findLocalPath(QStringLiteral("/project/design.vmp"))
                                                     : QString();
    return packed.isEmpty() ? QByteArray() : TestSupport::readAll(packed);
}

QStringList processorsOf(const MModel *pModel)
{
    QList<HNode *> nodes;
    pModel->rootNode()->collectByCategory(QStringLiteral("Chassis"), &nodes);
    QStringList labels;
    for (const HNode *pNode : std::as_const(nodes))
        labels << pNode->label();
    labels.sort();
    return labels;
}

// Written in place, as a broken export or a half-copied file leaves it.
bool overwrite(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

} // namespace

// Whatever happens to the user's design file after it was imported, a save
// packs the design the project tree was built from, byte for byte; only a
// reload that imports replaces it.
class TestDesignCopy : public QObject
{
    Q_OBJECT

private slots:
    void savePacksTheDesignOfTheTree_data();
    void savePacksTheDesignOfTheTree();
};

void TestDesignCopy::savePacksTheDesignOfTheTree_data()
{
    QTest::addColumn<QString>("change"); // what happens to the file outside the editor
    QTest::addColumn<bool>("reload");    // the answer to the reload question
    QTest::addColumn<bool>("replaced");  // the save packs the file as it is now

    QTest::newRow("cut to half, reload refused") << "cut" << true << false;
    QTest::newRow("cut to half, not reloaded") << "cut" << false << false;
    QTest::newRow("another design, not reloaded") << "other" << false << false;
    QTest::newRow("another design, reloaded") << "other" << true << true;
    QTest::newRow("deleted") << "delete" << true << false;
}

void TestDesignCopy::savePacksTheDesignOfTheTree()
{
    QFETCH(QString, change);
    QFETCH(bool, reload);
    QFETCH(bool, replaced);

    EditorFixture editor;
    QVERIFY(editor.isReady());
    QVERIFY(editor.dropFromDesign(QStringLiteral("Level"), 40, 40));
    const QString design = editor.model()->designFilePath();
    const QByteArray imported = TestSupport::readAll(design);
    QVERIFY(!imported.isEmpty());
    const QStringList processors = processorsOf(editor.model());
    QVERIFY(!processors.isEmpty());

    QTemporaryDir dir;
    QString chosen = dir.filePath(QStringLiteral("watch.cpz"));
    DChooser::setResponder([&chosen](const DChooser::Request &) { return chosen; });
    editor.main()->action(ActionId::SaveProjectAs)->trigger();
    QCOMPARE(designPackedIn(chosen), imported);

    QStringList boxes;
    TextAnswer::answerBoxes([&boxes, reload](const QString &, const QString &text) {
        boxes << text;
        return text == s_sDesignChanged && !reload ? 1 : 0;
    });
    // Another design of the same name: one processor more.
    DesignFixture other;
    other.addTelephoneEndpoint();
    const QByteArray otherBytes = other.bytes();
    QVERIFY(otherBytes != imported);
    if (change == QLatin1String("cut"))
        QVERIFY(overwrite(design, imported.left(imported.size() / 2)));
    else if (change == QLatin1String("other"))
        QVERIFY(overwrite(design, otherBytes));
    else
        QVERIFY(QFile::remove(design));
    const QString asked = change == QLatin1String("delete") ? s_sDesignGone : s_sDesignChanged;
    QTRY_VERIFY2(boxes.contains(asked), qPrintable(boxes.join(QLatin1Char('\n'))));
    QCOMPARE(processorsOf(editor.model()) == processors, !replaced);
    boxes.clear();

    chosen = dir.filePath(QStringLiteral("watch-after.cpz"));
    editor.main()->action(ActionId::SaveProjectAs)->trigger();
    // Nothing was left out, so nothing is told.
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
    QCOMPARE(designPackedIn(chosen), replaced ? otherBytes : imported);

    // Opened again, the design imports and the tree is the one saved.
    editor.main()->action(ActionId::OpenProject)->trigger();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
    QCOMPARE(editor.model()->projectPath(), chosen);
    QCOMPARE(processorsOf(editor.model()) == processors, !replaced);
    QVERIFY(!processorsOf(editor.model()).isEmpty());
}

VVB_TEST_MAIN(TestDesignCopy)
#include "tst_designcopy.moc"
