/*
 * Checks that XProjectCheck's size estimate for a project file equals the number of bytes a save
 * actually wrote. fillProject fills a ModelFixture with one of four kinds of content. The model
 * saves to an archive, and ProjectFiles pulls out the project and its bytes. The test writes those
 * bytes as a standalone file and reads it with XProjectCheck::read into an XRecordedDocument. The
 * estimate must match the byte count exactly, so escaping and multi-byte text must be counted the
 * way the save writes them.
 */
#include "model/CComposite.h"
#include "model/MProject.h"
#include "support/ModelFixture.h"
#include "support/ProjectFiles.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "xml/XProjectCheck.h"
#include "xml/XRecordedDocument.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// What a project holds besides its collection and panel.
enum class ProjectContent { Panels, EscapedTexts, WideTexts, NestedComposites };

// Holds markup characters, both quote kinds, a newline, a tab and text that already looks like
// references, so every escape the writer makes shows in the size.
const QString s_sAwkward = QStringLiteral("A<B> & \"C\" 'd'\n\tnext line &amp; &#38;");

// Each content kind starts from the same two scenes, Lobby with panel Home and Lounge with panel
// First; the four frame settings are shared by every control added.
void fillProject(ModelFixture &f, ProjectContent content)
{
    CComposite *pScene = f.scene(QStringLiteral("Lobby"));
    CComposite *pPanel = f.panel(pScene, QStringLiteral("Home"));
    f.panel(f.scene(QStringLiteral("Lounge")), QStringLiteral("First"));
    const ModelFixture::Settings frame{{QStringLiteral("x"), QStringLiteral("10")},
                                       {QStringLiteral("y"), QStringLiteral("20")},
                                       {QStringLiteral("width"), QStringLiteral("80")},
                                       {QStringLiteral("height"), QStringLiteral("60")}};
    switch (content) {
    case ProjectContent::Panels:
        break;
    case ProjectContent::EscapedTexts: {
        // The awkward text appears as a control name, an attribute value and two project character
        // fields, so each place must be escaped and counted.
        CControl *pLabel = f.control(pPanel, s_sAwkward, QStringLiteral("Label"), QStringLiteral("frame"), frame);
        pLabel->setAttribute(QStringLiteral("range"), QStringLiteral("units"), s_sAwkward);
        f.model->project()->characters(QStringLiteral("Facility"), QStringLiteral("name"), s_sAwkward);
        f.model->project()->characters(QStringLiteral("Comments"), QStringLiteral("comment2"), s_sAwkward);
        break;
    }
    case ProjectContent::WideTexts: {
        // Mixes accented, CJK and emoji characters, the last outside the 16-bit range, so the
        // estimate must count encoded bytes rather than characters.
        const QString wide = QStringLiteral("Bühne 舞台 \U0001F3B5 <\U0001F3A4>");
        CControl *pLabel = f.control(pPanel, wide, QStringLiteral("Label"), QStringLiteral("frame"), frame);
        pLabel->setAttribute(QStringLiteral("range"), QStringLiteral("units"), wide);
        f.model->project()->characters(QStringLiteral("Facility"), QStringLiteral("name"), wide);
        break;
    }
    case ProjectContent::NestedComposites: {
        // Composites nest two deep under the panel: Inner inside Outer inside Home, with names
        // that need escaping.
        auto *pOuter = new CComposite;
        pOuter->setKind(QStringLiteral("Control"));
        pOuter->setName(QStringLiteral("Outer & \"group\""));
        pOuter->setType(QStringLiteral("Group"));
        pPanel->addChild(pOuter);
        auto *pInner = new CComposite;
        pInner->setKind(QStringLiteral("Control"));
        pInner->setName(QStringLiteral("<Inner>"));
        pInner->setType(QStringLiteral("Group"));
        pOuter->addChild(pInner);
        f.control(pPanel, QStringLiteral("Beside"), QStringLiteral("Frame"), QStringLiteral("frame"), frame);
        // A control placed directly on the scene rather than on a panel.
        f.control(pScene, QStringLiteral("On the collection"), QStringLiteral("Frame"), QStringLiteral("frame"),
                  frame);
        break;
    }
    }
}

} // namespace

// Registers the enum so it can be a QTest data column.
Q_DECLARE_METATYPE(ProjectContent)

// The size check reads a project file and tells what saving it again would write.
class TestXProjectCheck : public QObject
{
    Q_OBJECT

private slots:
    void estimateIsWhatASaveWrites_data()
    {
        QTest::addColumn<ProjectContent>("content");
        QTest::newRow("collections and panels") << ProjectContent::Panels;
        QTest::newRow("escaped texts") << ProjectContent::EscapedTexts;
        QTest::newRow("texts beyond one byte") << ProjectContent::WideTexts;
        QTest::newRow("nested composites") << ProjectContent::NestedComposites;
    }

    void estimateIsWhatASaveWrites()
    {
        QFETCH(ProjectContent, content);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString archive = dir.filePath(QStringLiteral("show.cpz"));
        {
            ModelFixture f;
            fillProject(f, content);
            QVERIFY(f.model->saveProject(archive));
            // Any entries in f.boxes fail the test and are printed one per line.
            QVERIFY2(f.boxes.isEmpty(), qPrintable(f.boxes.join(QLatin1Char('\n'))));
        }
        const QString project = ProjectFiles::projectIn(archive);
        // An empty result from ProjectFiles::projectIn fails the test.
        QVERIFY(!project.isEmpty());
        const QByteArray saved = ProjectFiles::encoded(project);
        const QString path = dir.filePath(QStringLiteral("show.cpf"));
        // The extracted bytes are written unchanged, so the check reads exactly what the save
        // produced.
        QVERIFY(TestSupport::writeAll(path, saved));

        XRecordedDocument document;
        QString refusal;
        // Starts at -1, a value no file size can take, so an estimate that read never set cannot
        // pass.
        qint64 estimate = -1;
        QVERIFY2(XProjectCheck::read(path, path, &document, &refusal, &estimate), qPrintable(refusal));
        // The estimate must equal the saved byte count exactly, not just come close.
        QCOMPARE(estimate, qint64(saved.size()));
    }
};

VVB_TEST_MAIN(TestXProjectCheck)
#include "tst_xprojectcheck.moc"
