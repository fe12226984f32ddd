/*
 * Drives the editor's main controller in tests on a fresh model and temporary directory, with the
 * file chooser, message boxes and modal dialogs answered by responders instead of the user. init
 * clears the settings and installs default answers, start builds the model and controller, and
 * cleanup removes the responders and frees the model. The helpers find actions and QML items,
 * press dialog buttons, drop labels and click controls on the canvas. Questions the editor asked
 * collect in m_asked and the texts of other boxes in m_warnings, for the tests to check.
 */
#include "MainOperationsFixture.h"

#include "commands/BCommand.h"
#include "commands/BCommandFactory.h"
#include "commands/BCommandId.h"
#include "commands/BCommandProcessor.h"
#include "commands/BToolSelectCommand.h"
#include "controllers/ActionId.h"
#include "controllers/ControllerId.h"
#include "controllers/KMainController.h"
#include "controllers/KQmlController.h"
#include "controllers/KTreeController.h"
#include "dialogs/DChooser.h"
#include "dialogs/DMessageBox.h"
#include "dialogs/DModalDialog.h"
#include "dialogs/DPanelSetupDialog.h"
#include "dialogs/DTemplateDialog.h"
#include "dialogs/DVMPReloadWarningDialog.h"
#include "hardware/HRoot.h"
#include "model/CComposite.h"
#include "model/MModel.h"
#include "model/MProject.h"
#include "support/DesignFixture.h"
#include "support/DialogDriver.h"
#include "support/FakeMobileDevice.h"
#include "support/TestSupport.h"
#include "support/TextAnswer.h"
#include "utility/TreeItem.h"
#include "utility/UArchive.h"
#include "views/MainWindow.h"
#include "views/VTree.h"
#include "widgets/MQmlInterface.h"
#include "widgets/WWidget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>

MainOperationsFixture::MainOperationsFixture() = default;

MainOperationsFixture::~MainOperationsFixture() = default;

QByteArray MainOperationsFixture::packedDesign(const QString &archivePath)
{
    UArchive archive;
    // Empty when the archive cannot be read or holds no /project/design.vmp, so a test can compare
    // with an empty array.
    const QString packed = archive.read(archivePath) ? archive.findLocalPath(QStringLiteral("/project/design.vmp"))
                                                     : QString();
    return packed.isEmpty() ? QByteArray() : TestSupport::readAll(packed);
}

void MainOperationsFixture::pressButton(QWidget *pDialog, QDialogButtonBox::StandardButton which)
{
    auto *pBox = pDialog->findChild<QDialogButtonBox *>();
    // On failure QVERIFY returns from this function and the click is skipped; the caller goes on
    // unless it checks for a failure.
    QVERIFY(pBox && pBox->button(which));
    QTest::mouseClick(pBox->button(which), Qt::LeftButton);
}

QQuickItem *MainOperationsFixture::findItem(QQuickItem *pRoot, const QString &name)
{
    if (!pRoot)
        return nullptr;
    // Depth first, parent before children. A hidden item with the name is skipped, but its
    // children are still searched.
    if (pRoot->isVisible() && pRoot->objectName() == name)
        return pRoot;
    for (QQuickItem *pChild : pRoot->childItems()) {
        if (QQuickItem *pFound = findItem(pChild, name))
            return pFound;
    }
    return nullptr;
}

void MainOperationsFixture::clickItem(QQuickView *pView, const QQuickItem *pItem)
{
    // The centre is mapped to scene coordinates, which for a QQuickView are the view's own.
    const QPoint centre = pItem->mapToScene(QPointF(pItem->width() / 2, pItem->height() / 2)).toPoint();
    QTest::mouseClick(pView, Qt::LeftButton, Qt::NoModifier, centre);
}

void MainOperationsFixture::initTestCase()
{
    // As main() does, before any QML engine exists.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

void MainOperationsFixture::init()
{
    TestSupport::appSettings()->clear();
    m_asked.clear();
    m_warnings.clear();
    // A new temporary directory for each test; assigning it removes the previous one.
    m_pDir = std::make_unique<QTemporaryDir>();
    // By default the unsaved-changes question is answered No, and any dialog not otherwise
    // answered is cancelled.
    answerBoxes(QMessageBox::No);
    // A dialog that is not answered by the test is cancelled.
    DModalDialog::setResponder([](DModalDialog *) { return 0; });
}

void MainOperationsFixture::cleanup()
{
    DMessageBox::setBoxResponder({});
    DChooser::setResponder({});
    DModalDialog::setResponder({});
    m_pModel.reset();
    // m_pMain is not deleted here; it is set to null after the model has gone.
    m_pMain = nullptr;
}

void MainOperationsFixture::start()
{
    m_pModel = std::make_unique<MModel>();
    m_pMain = new KMainController;
    m_pMain->setModel(m_pModel.get());
    m_pMain->setApplication(qApp);
    m_pModel->addController(m_pMain);
}

QStringList MainOperationsFixture::processorLabels() const
{
    QStringList labels;
    QList<HNode *> nodes;
    m_pModel->rootNode()->collectByCategory(QStringLiteral("Chassis"), &nodes);
    for (const HNode *pProcessor : std::as_const(nodes))
        labels << pProcessor->label();
    // Sorted, so tests compare labels regardless of the tree's order.
    labels.sort();
    return labels;
}

void MainOperationsFixture::answerFiles(const QString &answer)
{
    DChooser::setResponder([this, answer](const DChooser::Request &request) {
        // Every chooser request is recorded and gets the same answer.
        m_asked << Asked{request.kind == DChooser::SaveFile, request.title, request.start, request.filter};
        return answer;
    });
}

void MainOperationsFixture::answerReplaceQuestions(const QString &answer, int boxAnswer, QStringList *pAsked)
{
    DChooser::setResponder([this, answer, pAsked](const DChooser::Request &request) {
        m_asked << Asked{request.kind == DChooser::SaveFile, request.title, request.start, request.filter};
        // The chooser's own overwrite confirmation is noted only when the answer names a file that
        // exists. Every message box is noted too and gets boxAnswer; pAsked must outlive these
        // responders.
        if (request.kind == DChooser::SaveFile && request.confirmOverwrite && QFileInfo::exists(answer))
            *pAsked << QStringLiteral("chooser: ") + answer;
        return answer;
    });
    TextAnswer::answerBoxes([boxAnswer, pAsked](const QString &, const QString &text) {
        *pAsked << QStringLiteral("editor: ") + text;
        return boxAnswer;
    });
}

void MainOperationsFixture::answerBoxes(int answer, QStringList *pTitles)
{
    TextAnswer::answerBoxes([this, answer, pTitles](const QString &title, const QString &text) {
        // Only the unsaved-changes question gets answer, with its title noted when pTitles is
        // given. Any other box is recorded in m_warnings and gets 0.
        if (text != QLatin1String("There are unsaved changes. Would you like to save?")) {
            m_warnings << text;
            return 0;
        }
        if (pTitles)
            *pTitles << title;
        return answer;
    });
}

void MainOperationsFixture::answerDialogs(const QString &templateName, bool proceed)
{
    DModalDialog::setResponder([this, templateName, proceed](DModalDialog *pDialog) {
        m_asked << Asked{false, pDialog->windowTitle(), QString(), QString()};
        if (qobject_cast<DTemplateDialog *>(pDialog)) {
            auto *pList = pDialog->findChild<QListWidget *>(QStringLiteral("m_pFileList"));
            const QList<QListWidgetItem *> found = pList->findItems(templateName, Qt::MatchExactly);
            // An empty or unknown template name cancels and returns 0; otherwise the item is
            // clicked and OK pressed, returning 1.
            if (templateName.isEmpty() || found.isEmpty()) {
                pressButton(pDialog, QDialogButtonBox::Cancel);
                return 0;
            }
            QTest::mouseClick(pList->viewport(), Qt::LeftButton, {},
                              pList->visualItemRect(found.first()).center());
            pressButton(pDialog, QDialogButtonBox::Ok);
            return 1;
        }
        if (qobject_cast<DVMPReloadWarningDialog *>(pDialog)) {
            pressButton(pDialog, proceed ? QDialogButtonBox::Yes : QDialogButtonBox::No);
            return proceed ? 1 : 0;
        }
        // Dialogs other than these two get 0 with no button pressed.
        return 0;
    });
}

QAction *MainOperationsFixture::actionByText(const QString &text) const
{
    // The first action with exactly this text among the main controller's QObject descendants, or
    // null; actions that are not its descendants are not found.
    for (QAction *pAction : m_pMain->findChildren<QAction *>()) {
        if (pAction->text() == text)
            return pAction;
    }
    return nullptr;
}

QList<CControl *> MainOperationsFixture::dropLabels()
{
    QList<CControl *> labels;
    const QPoint at[] = {{10, 10}, {60, 80}, {30, 160}};
    for (const QPoint &point : at) {
        // The panel is read again for each drop. Each drop must add exactly one child, and the new
        // control is taken to be the last child.
        auto *pPanel = qobject_cast<CComposite *>(m_pModel->currentPanel());
        const int before = pPanel ? pPanel->childCount() : -1;
        m_pModel->qmlInterface()->dropControl(QStringLiteral("Label"), QString::number(TreeItem::NoHandle), point.x(),
                                                  point.y());
        if (!pPanel || pPanel->childCount() != before + 1)
            return {};
        labels << pPanel->children().last();
    }
    return labels;
}

void MainOperationsFixture::clickControls(const QList<CControl *> &controls)
{
    auto *pCanvas = qobject_cast<KQmlController *>(m_pModel->findController(ControllerId::Canvas));
    QVERIFY(pCanvas && pCanvas->view());
    for (int i = 0; i < controls.size(); ++i) {
        QVERIFY(!controls.at(i)->widgets().isEmpty());
        auto *pItem = qobject_cast<QQuickItem *>(controls.at(i)->widgets().first()->widget());
        QVERIFY(pItem);
        const QPoint centre = pItem->mapToScene(QPointF(pItem->width() / 2, pItem->height() / 2)).toPoint();
        // The first click selects alone and each later one adds with Shift, so the selection ends
        // holding every control. A failed QVERIFY returns before the remaining clicks.
        QTest::mouseClick(pCanvas->view(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ShiftModifier, centre);
    }
    QCOMPARE(m_pModel->selectTool()->selection().size(), controls.size());
    // On to the menu, Shift let go.
    QTest::mouseMove(pCanvas->view(), QPoint(1, 1));
}
