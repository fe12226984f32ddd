/*
 * Drives a real editor through its own actions for benchmarks, and runs a fake processor on a
 * separate thread for it to talk to. BenchEditor writes a design with a given number of extra gain
 * blocks and opens it through the OpenDesign action, with the file chooser answered in code. It
 * then finds each block's draggable Level item in the project tree and keeps that item's drag
 * payload and text, so dropNext can drop controls one by one onto the current panel. Message boxes
 * are answered by a callback that records their text, and a drop that raises a box counts as
 * failed. BenchPeer owns a FakeProcessorServer on its own thread, calls into it with blocking
 * queued invocations, and reports a level held in a process-wide atomic.
 */
#include "BenchEditor.h"

#include "controllers/ActionId.h"
#include "controllers/ControllerId.h"
#include "controllers/KMainController.h"
#include "controllers/KQmlController.h"
#include "controllers/KTreeController.h"
#include "dialogs/DChooser.h"
#include "dialogs/DMessageBox.h"
#include "support/DesignFixture.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/FakeProcessorServer.h"
#include "support/TextAnswer.h"
#include "views/MainWindow.h"
#include "views/VModel.h"
#include "widgets/MQmlInterface.h"

#include <QAction>
#include <QApplication>
#include <QMimeData>
#include <QSet>
#include <QStandardItem>
#include <QtTest/QTest>

#include <time.h>

#include <atomic>

namespace {

// The level the fake server puts into every answer to a query starting with "GA". It is atomic
// because setLevel runs on the caller's thread while the answerer runs on the server thread.
std::atomic<int> s_level {-12};

// Depth first, the draggable items with that text, and the texts of their parents.
void collect(VModel *pModel, QStandardItem *pParent, const QString &text, QList<QStandardItem *> *pFound)
{
    for (int row = 0; row < pParent->rowCount(); ++row) {
        QStandardItem *pItem = pParent->child(row);
        if (pItem->text() == text) {
            // The QMimeData returned by mimeData is owned here. An item is kept only when its data
            // carries the model's drag format, so an item with the right text that cannot be
            // dragged is skipped.
            std::unique_ptr<QMimeData> pData(pModel->mimeData({pItem->index()}));
            if (pData->hasFormat(pModel->dragMimeType()))
                pFound->append(pItem);
        }
        // Children are searched whether or not the item itself matched, so matches are collected
        // in depth-first order.
        collect(pModel, pItem, text, pFound);
    }
}

bool isBelow(const QStandardItem *pItem, const QString &text)
{
    // Only ancestors are checked, not the item itself. The walk ends at a top-level item, whose
    // parent is null.
    for (const QStandardItem *pParent = pItem->parent(); pParent; pParent = pParent->parent()) {
        if (pParent->text() == text)
            return true;
    }
    return false;
}

} // namespace

BenchEditor::BenchEditor(int blocks, quint16 port, const QString &folder)
    : m_nBlocks(blocks)
{
    // The unsaved-changes question is answered No; every other box is recorded.
    TextAnswer::answerBoxes([this](const QString &, const QString &text) {
        if (text == QLatin1String("There are unsaved changes. Would you like to save?"))
            return int(QMessageBox::No);
        // dropNext compares the size of this list before and after a drop to detect a warning.
        m_messages.append(text);
        return 0;
    });

    DesignFixture design;
    // Points the first fixture node's address and port at the loopback host and the given port.
    design.nodes[0].replace("10.0.0.5", "127.0.0.1").replace("10055", QByteArray::number(port));
    // After the main rack's own gain, before the second rack.
    const int at = design.indexOf("Lobby Gain") + 1;
    // Inserting at at + i keeps the blocks in order: with 3 blocks and at = 7, they land at 7, 8
    // and 9. Each is labelled gainLabel(i) and given nodeID 1000 + i, and findLevels later matches
    // them by that label.
    for (int i = 0; i < blocks; ++i) {
        design.nodes.insert(at + i, DesignFixture::node("className=\"Harlo.Creator.Nodes.Gain\" typeNumber=\"0\"",
                                                        {DesignFixture::property("title", "Gain"),
                                                         DesignFixture::property("label", gainLabel(i).toUtf8()),
                                                         DesignFixture::property("nodeID",
                                                                                 QByteArray::number(1000 + i))}));
    }
    // The chooser responder below captures this path, so the open reads the fixture just written.
    const QString designPath = design.write(folder, QStringLiteral("bench.vmp"));

    m_pModel = std::make_unique<MModel>();
    m_pMain = new KMainController;
    m_pMain->setModel(m_pModel.get());
    m_pMain->setApplication(qApp);
    // The model, application and controller registration are all set before the window is awaited,
    // since the wait depends on mainWindow().
    m_pModel->addController(m_pMain);
    // The blank project comes with the shown window.
    if (!QTest::qWaitForWindowExposed(m_pMain->mainWindow()))
        return;
    // Every chooser request now gets designPath, so triggering OpenDesign opens the fixture
    // without a dialog.
    DChooser::setResponder([designPath](const DChooser::Request &) { return designPath; });
    m_pMain->action(ActionId::OpenDesign)->trigger();
    findLevels();
}

BenchEditor::~BenchEditor()
{
    // The model is released before the chooser and message box responders are cleared.
    m_pModel.reset();
    DChooser::setResponder({});
    DMessageBox::setBoxResponder({});
}

void BenchEditor::findLevels()
{
    // Both lists are cleared first, so a second call starts over.
    m_handles.clear();
    m_texts.clear();
    auto *pTree = qobject_cast<KTreeController *>(m_pModel->findController(ControllerId::ProjectTree));
    VModel *pItems = pTree ? pTree->itemModel() : nullptr;
    // With no tree controller or item model, both lists stay empty.
    if (!pItems)
        return;
    QList<QStandardItem *> levels;
    collect(pItems, pItems->invisibleRootItem(), QStringLiteral("Level"), &levels);
    // For each block in order, the first Level item found under the item labelled gainLabel(i)
    // supplies a Latin-1 drag handle and a mime text, which keeps the two lists index-aligned. A
    // block with no such item adds nothing, so the lists can be shorter than m_nBlocks and later
    // entries shift down.
    for (int i = 0; i < m_nBlocks; ++i) {
        for (QStandardItem *pItem : std::as_const(levels)) {
            if (!isBelow(pItem, gainLabel(i)))
                continue;
            std::unique_ptr<QMimeData> pData(pItems->mimeData({pItem->index()}));
            m_handles.append(QString::fromLatin1(pData->data(pItems->dragMimeType())));
            m_texts.append(pData->text());
            break;
        }
    }
}

QQuickView *BenchEditor::view() const
{
    auto *pCanvas = qobject_cast<KQmlController *>(m_pModel->findController(ControllerId::Canvas));
    // Null when no canvas controller is registered.
    return pCanvas ? pCanvas->view() : nullptr;
}

CComposite *BenchEditor::panel() const
{
    // Null when there is no current panel or it is not a CComposite.
    return qobject_cast<CComposite *>(m_pModel->currentPanel());
}

bool BenchEditor::dropNext()
{
    CComposite *pPanel = panel();
    MQmlInterface *pBridge = m_pModel->qmlInterface();
    // The panel's child count is the next index, so the i-th drop uses the i-th handle and text.
    const int i = pPanel ? pPanel->childCount() : 0;
    // Fails with no panel, no bridge, or no handle left.
    if (!pPanel || !pBridge || i >= m_handles.size())
        return false;
    const int columns = 30;
    // Thirty columns spaced 40 apart, rows 60 apart: i = 31 lands at (50, 70) before clamping.
    QPointF at(10 + (i % columns) * 40, 10 + (i / columns) * 60);
    // A fader that would hang past the canvas is moved onto it over the others,
    // and the editor warns of it: each is dropped where it lies whole on the
    // canvas, where that move took it, so that the panel is the one it was.
    if (i > 0) {
        // The first child's size stands for every control. The first drop skips clamping because
        // the panel is then empty.
        const QSizeF size = pPanel->children().first()->bounds().size();
        const QSizeF room = m_pModel->controlAreaSize();
        // Example: room width 1000, control width 120, x 1170 gives min(1170, 880) = 880, and the
        // max keeps the result at 0 or above.
        at = QPointF(qMax(0.0, qMin(at.x(), room.width() - size.width())),
                     qMax(0.0, qMin(at.y(), room.height() - size.height())));
    }
    const int told = m_messages.size();
    pBridge->dropControl(m_texts.at(i), m_handles.at(i), int(at.x()), int(at.y()));
    // Success needs exactly one more child and no new message box.
    return pPanel->childCount() == i + 1 && m_messages.size() == told;
}

bool BenchEditor::fillPanel(int controls)
{
    // panel() is fetched again on each pass rather than held across drops.
    while (panel() && panel()->childCount() < controls) {
        if (!dropNext())
            return false;
    }
    // A panel already holding more than the requested number of controls also yields false.
    return panel() && panel()->childCount() == controls;
}

bool BenchEditor::saveAs(const QString &path)
{
    DChooser::setResponder([path](const DChooser::Request &) { return path; });
    m_pMain->action(ActionId::SaveProjectAs)->trigger();
    // True only when the model now has this path and no unsaved changes.
    return m_pModel->projectPath() == path && !m_pModel->isModified();
}

bool BenchEditor::open(const QString &path)
{
    DChooser::setResponder([path](const DChooser::Request &) { return path; });
    m_pMain->action(ActionId::OpenProject)->trigger();
    // Unlike saveAs, this checks only the project path.
    return m_pModel->projectPath() == path;
}

void BenchEditor::goOnline(bool online)
{
    QAction *pAction = m_pMain->action(ActionId::GoOnline);
    // The action is triggered only when its checked state differs, so repeating a call with the
    // same value does nothing.
    if (pAction->isChecked() != online)
        pAction->trigger();
}

BenchPeer::BenchPeer()
{
    m_pFake = new FakeProcessorServer(FakeProcessorServer::Polling);
    // A command starting with "GA" is answered with itself, '=', the level and ".0": with level
    // -12, "GA1" gets "GA1=-12.0". Any other command gets an empty answer.
    m_pFake->setAnswerer([](const QByteArray &command) {
        return command.startsWith("GA") ? command + '=' + QByteArray::number(s_level.load()) + ".0" : QByteArray();
    });
    m_pFake->moveToThread(&m_thread);
    // The server is moved before the thread starts, and is deleted on that thread when the thread
    // finishes; the destructor's quit and wait bring that about.
    QObject::connect(&m_thread, &QThread::finished, m_pFake, &QObject::deleteLater);
    m_thread.start();
    bool listening = false;
    // listen runs on the server's thread. The blocking connection waits for it, so capturing the
    // local by reference holds.
    QMetaObject::invokeMethod(m_pFake, [this, &listening]() { listening = m_pFake->listen(); },
                              Qt::BlockingQueuedConnection);
    // qFatal ends the process, so a peer never exists without a listening server.
    if (!listening)
        qFatal("the fake processor cannot listen");
}

BenchPeer::~BenchPeer()
{
    // After wait returns, m_pFake is gone and must not be used.
    m_thread.quit();
    m_thread.wait();
}

quint16 BenchPeer::port() const
{
    return m_pFake->port();
}

void BenchPeer::setLevel(int level)
{
    s_level = level;
}

int BenchPeer::level()
{
    return s_level;
}

double BenchPeer::threadCpuSeconds()
{
    double seconds = 0;
    // The clock is read inside the server's thread, so CLOCK_THREAD_CPUTIME_ID gives that thread's
    // CPU time, not the caller's.
    QMetaObject::invokeMethod(m_pFake, [&seconds]() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        seconds = double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
    }, Qt::BlockingQueuedConnection);
    return seconds;
}

int BenchPeer::commandCount()
{
    int count = 0;
    // The command list is read on the server's thread, where it is filled.
    QMetaObject::invokeMethod(m_pFake, [this, &count]() { count = int(m_pFake->commands().size()); },
                              Qt::BlockingQueuedConnection);
    return count;
}

int BenchPeer::distinctQueries()
{
    int count = 0;
    QMetaObject::invokeMethod(m_pFake, [this, &count]() {
        QSet<QByteArray> queries;
        // Duplicates count once: GA1, GA1, GA2 give 2. Commands not starting with "GA" are
        // ignored.
        for (const QByteArray &command : m_pFake->commands()) {
            if (command.startsWith("GA"))
                queries.insert(command);
        }
        count = int(queries.size());
    }, Qt::BlockingQueuedConnection);
    return count;
}
