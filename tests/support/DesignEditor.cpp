/*
 * Builds the whole editor for a test and drives it as a user would. The constructor clears stored
 * settings and answers the unsaved-changes prompt with No. open() starts the fake rack, writes the
 * fixture aimed at it, creates the model and main controller, waits for both windows and loads the
 * file through the menu action. The accessors, drop, click and choose all read the model, so
 * open() must succeed before they are used. goOnline routes dispatcher errors into failedCommands,
 * which requestedStarting and clearCommands use together with the rack's command log.
 */
#include "DesignEditor.h"

#include "controllers/ActionId.h"
#include "controllers/ControllerId.h"
#include "controllers/KMainController.h"
#include "controllers/KQmlController.h"
#include "controllers/KTreeController.h"
#include "dialogs/DChooser.h"
#include "dialogs/DMessageBox.h"
#include "hardware/HChassis.h"
#include "hardware/HRoot.h"
#include "interfaces/ITcpClient.h"
#include "interfaces/ITcpDispatcher.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/DesignFixture.h"
#include "support/EditorFixture.h"
#include "support/ReportedFailures.h"
#include "support/TextAnswer.h"
#include "views/MainWindow.h"
#include "views/VModel.h"
#include "widgets/MQmlInterface.h"
#include "widgets/WWidget.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickView>
#include <QSettings>
#include <QStandardItem>
#include <QTest>

namespace {

// The item `text` that drags as a control below the tree item `parentText`.
QStandardItem *controlItemBelow(VModel *pModel, QStandardItem *pParent, const QString &parentText,
                                const QString &text)
{
    // Searches the whole tree depth first in row order. At each item whose text is parentText, it
    // asks EditorFixture for `text` below it; if nothing is found there, the search still goes
    // deeper and on to later rows.
    for (int row = 0; row < pParent->rowCount(); ++row) {
        QStandardItem *pItem = pParent->child(row);
        if (pItem->text() == parentText) {
            if (QStandardItem *pFound = EditorFixture::controlItem(pModel, pItem, text))
                return pFound;
        }
        if (QStandardItem *pFound = controlItemBelow(pModel, pItem, parentText, text))
            return pFound;
    }
    return nullptr;
}

// Depth first through the visual children: the item of that object name.
QQuickItem *findVisibleItem(QQuickItem *pRoot, const QString &name)
{
    // A null root yields an empty list and so null. Hidden items never match, but their children
    // are still searched.
    for (QQuickItem *pChild : pRoot ? pRoot->childItems() : QList<QQuickItem *>()) {
        if (pChild->objectName() == name && pChild->isVisible())
            return pChild;
        if (QQuickItem *pFound = findVisibleItem(pChild, name))
            return pFound;
    }
    return nullptr;
}

} // namespace

DesignEditor::DesignEditor()
{
    // Stored settings are cleared so that each editor starts without state a previous test left
    // behind.
    QSettings(QStringLiteral("Harlo"), QStringLiteral("Velmora Viviza builder 3.0")).clear();
    // Every other box is answered with 0.
    TextAnswer::answerBoxes([](const QString &, const QString &text) {
        return text.startsWith(QLatin1String("There are unsaved changes")) ? int(QMessageBox::No) : 0;
    });
}

DesignEditor::~DesignEditor()
{
    // The model is destroyed while the responders are still installed, so any prompt shown during
    // teardown is still answered.
    model.reset();
    DChooser::setResponder({});
    DMessageBox::setBoxResponder({});
}

bool DesignEditor::open(DesignFixture design)
{
    // The rack must listen first because its port is written into the design.
    if (!rack.listen())
        return false;
    // The first node's address and port are swapped for the loopback address and the rack's port.
    // The design was taken by value, so the caller's copy is unchanged.
    design.nodes[0].replace("10.0.0.5", "127.0.0.1").replace("10055", QByteArray::number(rack.port()));
    const QString designPath = design.write(dir.path());
    model = std::make_unique<MModel>();
    pMain = new KMainController;
    pMain->setModel(model.get());
    pMain->setApplication(qApp);
    model->addController(pMain);
    // Both the main window and the canvas view must be exposed before the menu action runs.
    if (!QTest::qWaitForWindowExposed(pMain->mainWindow()) || !QTest::qWaitForWindowExposed(view()))
        return false;
    // During the trigger, any file request is answered with the written path; afterwards the
    // chooser is reset.
    DChooser::setResponder([designPath](const DChooser::Request &) { return designPath; });
    pMain->action(ActionId::OpenDesign)->trigger();
    DChooser::setResponder({});
    return model->designFilePath() == designPath;
}

QQuickView *DesignEditor::view() const
{
    auto *pCanvas = qobject_cast<KQmlController *>(model->findController(ControllerId::Canvas));
    return pCanvas ? pCanvas->view() : nullptr;
}

CComposite *DesignEditor::panel() const
{
    return qobject_cast<CComposite *>(model->currentPanel()); 
}

VModel *DesignEditor::tree() const
{
    auto *pTree = qobject_cast<KTreeController *>(model->findController(ControllerId::ProjectTree));
    return pTree ? pTree->itemModel() : nullptr;
}

CControl *DesignEditor::drop(const QString &parentText, const QString &text, int x, int y)
{
    VModel *pItems = tree();
    QStandardItem *pItem = pItems ? controlItemBelow(pItems, pItems->invisibleRootItem(), parentText, text)
                                  : nullptr;
    if (!pItem)
        return nullptr;
    std::unique_ptr<QMimeData> pData(pItems->mimeData({pItem->index()}));
    // A drop counts as done only when the panel gains exactly one child, which is then taken as
    // the last child. panel() must not be null here.
    const int before = panel()->childCount();
    model->qmlInterface()->dropControl(pData->text(), QString::fromLatin1(pData->data(pItems->dragMimeType())),
                                       x, y);
    return panel()->childCount() == before + 1 ? panel()->children().last() : nullptr;
}

void DesignEditor::goOnline(bool on)
{
    // The action toggles its checked state, so it is triggered only when that state differs from
    // on.
    if (pMain->action(ActionId::GoOnline)->isChecked() != on)
        pMain->action(ActionId::GoOnline)->trigger();
    if (!on)
        return;
    // Only chassis whose TCP client uses the rack's port are hooked. m_watched keeps repeated
    // calls from connecting a dispatcher twice.
    for (HNode *pNode : model->rootNode()->children()) {
        auto *pChassis = qobject_cast<HChassis *>(pNode);
        auto *pClient = pChassis ? qobject_cast<ITcpClient *>(pChassis->transport()) : nullptr;
        if (!pClient || pClient->port() != rack.port() || m_watched.contains(pClient->dispatcher()))
            continue;
        m_watched.append(pClient->dispatcher());
        // Using the client as context drops the connection when the client is destroyed. A
        // trailing CR is removed so entries match the rack's commands.
        QObject::connect(pClient->dispatcher(), &ITcpDispatcher::messageError, pClient,
                         [this](const QByteArray &bytes) {
                             failedCommands.append(bytes.endsWith('\r') ? bytes.chopped(1) : bytes);
                         });
    }
}

void DesignEditor::click(const WWidget *pWidget)
{
    auto *pItem = qobject_cast<QQuickItem *>(pWidget->widget());
    // The item's centre is mapped to scene coordinates, which are the view's click coordinates.
    const QPoint point = pItem->mapToScene(QPointF(pItem->width() / 2, pItem->height() / 2)).toPoint();
    QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, point);
}

bool DesignEditor::choose(const WWidget *pList, int position)
{
    click(pList);
    const QString name = QStringLiteral("listEntry") + QString::number(position);
    QQuickItem *pEntry = nullptr;
    // Polls with QTest's default timeout until a visible entry named listEntry plus the position
    // appears.
    const bool shown = QTest::qWaitFor([&] {
        pEntry = findVisibleItem(view()->contentItem(), name);
        return pEntry != nullptr;
    });
    if (!shown)
        return false;
    const QPoint point = pEntry->mapToScene(QPointF(pEntry->width() / 2, pEntry->height() / 2)).toPoint();
    QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, point);
    return true;
}

QList<QByteArray> DesignEditor::commandsStarting(const QByteArray &prefix) const
{
    QList<QByteArray> found;
    for (const QByteArray &command : rack.commands()) {
        if (command.startsWith(prefix))
            found.append(command);
    }
    return found;
}

QList<QByteArray> DesignEditor::requestedStarting(const QByteArray &prefix) const
{
    return ReportedFailures::withoutWritesAgain(commandsStarting(prefix), failedCommands);
}

void DesignEditor::clearCommands()
{
    rack.clearCommands();
    // Both are cleared together so that the failure list keeps matching the commands it filters.
    failedCommands.clear();
}

bool DesignEditor::open()
{
    return open(DesignFixture());
}
