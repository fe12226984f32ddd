/*
 * A data-driven test that runs a row's setup steps and records both the saved project file and the
 * model written as XML. It then runs the operation and records both again. It undoes and then
 * redoes exactly as many commands as the operation pushed, comparing both records each time. A
 * fresh editor and temporary directory are built for each test function in init() and dropped in
 * cleanup().
 */
#include "UndoExactFixture.h"

#include "commands/BCommandProcessor.h"
#include "controllers/KMainController.h"
#include "hardware/HRoot.h"
#include "model/CCanvas.h"
#include "model/CComposite.h"
#include "model/MModel.h"
#include "model/MProject.h"
#include "support/EditorFixture.h"
#include "support/EditorSteps.h"
#include "xml/XmlWriter.h"

#include <QBuffer>
#include <QFile>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QTest>


UndoExactFixture::UndoExactFixture() = default;

UndoExactFixture::~UndoExactFixture() = default;

void UndoExactFixture::addColumns()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("typedBack");
}

void UndoExactFixture::addRow(const QString &name, const QString &setup, const QString &operation,
                              const QString &typedBack)
{
    // Values follow the column order of addColumns(), which must run first in the derived _data
    // function.
    QTest::newRow(qPrintable(name)) << setup << operation << typedBack;
}

namespace {

// The first line where two texts differ, with the line of the other.
QString firstDifference(const QString &expected, const QString &actual)
{
    const QStringList a = expected.split(QLatin1Char('\n'));
    const QStringList b = actual.split(QLatin1Char('\n'));
    // Runs to the longer text; value() gives an empty line past the end, so an extra line counts
    // too: "a\nb" against "a" reports expected b, got nothing.
    for (int i = 0; i < qMax(a.size(), b.size()); ++i) {
        if (a.value(i) != b.value(i)) {
            QString context;
            // Up to six lines of the expected text before the difference, trimmed and joined by
            // blanks, locate it.
            for (int j = qMax(0, i - 6); j < i; ++j)
                context += a.value(j).trimmed() + QLatin1Char(' ');
            return QStringLiteral("after %1: expected %2, got %3")
                .arg(context, a.value(i).trimmed(), b.value(i).trimmed());
        }
    }
    return QStringLiteral("the texts are equal");
}

} // namespace

QString UndoExactFixture::threeControls()
{
    return QStringLiteral("graphic Label 40 60; graphic Frame 260 150; graphic Region 120 400; drag 1 7 -3");
}

QString UndoExactFixture::importedDesign()
{
    return QStringLiteral("design Lobby Gain/Mute 300 420");
}

void UndoExactFixture::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

void UndoExactFixture::init()
{
    // The directory is made before the editor, and cleanup() drops them in the reverse order.
    m_pDir = std::make_unique<QTemporaryDir>();
    m_pEditor = std::make_unique<EditorFixture>();
    QVERIFY(m_pEditor->isReady());
    QVERIFY(m_pEditor->showPropertiesTab());
}

void UndoExactFixture::cleanup()
{
    m_pEditor.reset();
    m_pDir.reset();
}

QByteArray UndoExactFixture::saved()
{
    // One name: the archive lists the project file by it.
    const QString path = m_pDir->filePath(QStringLiteral("saved.cpz"));
    // A failed save gives an empty array, which the check right after the setup rejects.
    if (!m_pEditor->model()->saveProject(path))
        return QByteArray();
    QFile file(path);
    // The same path is used on every call, so each save overwrites the last.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString UndoExactFixture::documentText() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    XmlWriter writer;
    writer.setDevice(&buffer);
    writer.setEncoding(XmlEncodingUtf8);
    // As the project file: the processors in use, the canvas, the project, the panels.
    MModel *pModel = m_pEditor->model();
    // The in-use marks are rebuilt from the scenes before the root node is written, so what it
    // writes follows the model as it stands now.
    pModel->rootNode()->clearInUse();
    pModel->scenes()->markProcessorInUse();
    QStringList addresses;
    pModel->rootNode()->writeXml(&writer, addresses);
    pModel->canvas()->writeXml(&writer);
    pModel->project()->writeXml(&writer);
    pModel->scenes()->writeXml(&writer);
    // Flushed before the buffer is read, so no written part is left out.
    writer.flush();
    return QString::fromUtf8(buffer.data());
}

void UndoExactFixture::undoAndRedoGiveBackTheProject()
{
    QFETCH(QString, setup);
    QFETCH(QString, operation);
    QFETCH(QString, typedBack);
    BCommandProcessor *pProcessor = BCommandProcessor::instance();
    QVERIFY(EditorSteps(m_pEditor.get()).run(setup));
    const QByteArray before = saved();
    const QString beforeText = documentText();
    QVERIFY(!before.isEmpty());
    // Taken after the setup, so steps counts only the operation's commands: 4 before and 6 after
    // give 2 undos and then 2 redos.
    const int undoBefore = pProcessor->undoCount();

    QVERIFY(EditorSteps(m_pEditor.get()).run(operation));
    const QByteArray after = saved();
    const QString afterText = documentText();
    const int steps = pProcessor->undoCount() - undoBefore;
    // The operation must push at least one command and must change the saved bytes.
    QVERIFY(steps > 0);
    QVERIFY(after != before);

    for (int i = 0; i < steps; ++i)
        m_pEditor->main()->undo();
    // The text comparison comes first because its failure message shows where the texts differ;
    // the byte comparison then checks the whole save.
    QVERIFY2(documentText() == beforeText, qPrintable(firstDifference(beforeText, documentText())));
    QVERIFY(saved() == before);

    for (int i = 0; i < steps; ++i)
        m_pEditor->main()->redo();
    QVERIFY2(documentText() == afterText, qPrintable(firstDifference(afterText, documentText())));
    QVERIFY(saved() == after);

    // Run from the redone state, these steps must reach the project of before without any undo.
    if (typedBack.isEmpty())
        return;
    QVERIFY(EditorSteps(m_pEditor.get()).run(typedBack));
    QVERIFY2(documentText() == beforeText, qPrintable(firstDifference(beforeText, documentText())));
    QVERIFY(saved() == before);
}
