// File › Open as the editor does it, for a project of one panel of 30 and of
// 300 faders, each bound to a gain block of the design packed with it: the
// reset, the design's import from the archive, every control built and bound
// with the real widget factory and its QML items, until the canvas shown by
// the main window (offscreen) has drawn its first frame.
// The reference does the same intrinsic work alone: it takes away the items
// its last round showed (as an open takes away the project shown before),
// unpacks the same archive, reads the project file and the design file in one
// QXmlStreamReader pass each, creates the same QML components as many times
// with QQmlComponent::create in the same engine, under the same canvas, each
// item where the canvas shows the control's (the editor's own controls
// hidden meanwhile), and waits for the frame that shows them. Items stacked
// at one spot would cover each other, and the software renderer draws no
// covered item: such a frame would show one control, not the panel.
// Goal: within 2 times the reference, and linear (300 controls at most 11
// times 30). The open also tells what the opened controls hold: the
// process's resident memory once they are shown ("rss_mb") and the items
// of the canvas ("items").
// With the opened panel in edit mode and every control on it selected and
// copied, the Edit menu's Paste, Delete and Undo of either, each until the
// canvas has drawn the frame that shows the result, for 30, 300 and 1000
// faders. Goal: a paste costs no more than opening a project that holds the
// controls it adds, and each grows linearly (1000 controls at most 40 times 30).
#include "BenchEditor.h"
#include "BenchReport.h"
#include "commands/BCommandProcessor.h"
#include "commands/BToolSelectCommand.h"
#include "controllers/ActionId.h"
#include "controllers/KMainController.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "utility/UArchive.h"
#include "widgets/WWidget.h"
#include "widgets/WWidgetFactory.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRectF>
#include <QHash>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtTest/QTest>

#include <time.h>

#include <cstdio>
#include <map>
#include <memory>
#include <utility>

namespace {

// A saved project of that many faders, and the editor that saved it.
struct Project
{
    QTemporaryDir dir;
    std::unique_ptr<BenchEditor> editor;
    QString path;
    QStringList itemTypes; // the widget types the open builds, one an item
    QList<QRectF> itemPlaces; // where the canvas shows each of those items
    QList<qreal> itemScales;
    bool ready = false;
    bool copied = false; // all its controls, by the Edit menu

    explicit Project(int controls)
    {
        editor = std::make_unique<BenchEditor>(controls, quint16(10055), dir.path());
        path = dir.filePath(QStringLiteral("bench.cpz"));
        ready = editor->isReady() && editor->fillPanel(controls) && editor->saveAs(path)
                && editor->open(path) && editor->panel() && editor->panel()->childCount() == controls
                && QTest::qWaitForWindowExposed(editor->view());
        if (!ready)
            return;
        for (const CControl *pControl : editor->panel()->children()) {
            for (const WWidget *pWidget : pControl->widgets()) {
                itemTypes.append(pWidget->typeName());
                const auto *pItem = qobject_cast<const QQuickItem *>(pWidget->widget());
                itemPlaces.append(pItem ? QRectF(pItem->position(), pItem->size()) : QRectF());
                itemScales.append(pItem ? pItem->scale() : 1.0);
            }
        }
    }
};

std::map<int, std::unique_ptr<Project>> &projects()
{
    static std::map<int, std::unique_ptr<Project>> s_projects;
    return s_projects;
}

Project &project(int controls)
{
    if (!projects().count(controls)) {
        // One editor at a time: the main window of the other goes first.
        projects().clear();
        projects()[controls] = std::make_unique<Project>(controls);
    }
    return *projects()[controls];
}

// Counts the frames the view swaps from its making; wait() runs the event
// loop until one has been, asking for one when none is due.
class FrameWaiter
{
public:
    explicit FrameWaiter(QQuickView *pView)
        : m_pView(pView)
    {
        m_connection = QObject::connect(pView, &QQuickWindow::frameSwapped, [this]() {
            ++m_nFrames;
            m_loop.quit();
        });
    }
    ~FrameWaiter() { QObject::disconnect(m_connection); }

    bool wait()
    {
        if (m_nFrames > 0)
            return true;
        QTimer::singleShot(10000, &m_loop, &QEventLoop::quit);
        m_pView->update();
        m_loop.exec();
        return m_nFrames > 0;
    }

private:
    QQuickView *m_pView;
    QEventLoop m_loop;
    QMetaObject::Connection m_connection;
    int m_nFrames = 0;
};

void flushDeletes()
{
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The resident memory of the process, in megabytes, as the kernel tells it.
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// The items the canvas holds, its own and every control's.
int itemCount(const QQuickItem *pItem)
{
    int count = 1;
    for (const QQuickItem *pChild : pItem->childItems())
        count += itemCount(pChild);
    return count;
}

// The CPU time the calling thread has used.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

// Opens the project and times the open until the frame that shows it, adding
// the wall and main-thread CPU milliseconds; false unless all n controls
// opened and were drawn.
bool timeOpen(Project &p, int n, double *pWallMs, double *pCpuMs)
{
    // The frames of what went before are drawn and gone.
    QTest::qWait(100);
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = threadCpuMs();
    const bool opened = p.editor->open(p.path);
    // The open may make the canvas's view anew; it draws once the event loop runs.
    FrameWaiter frame(p.editor->view());
    const bool drawn = frame.wait();
    *pWallMs += double(timer.nsecsElapsed()) * 1e-6;
    *pCpuMs += threadCpuMs() - cpuBefore;
    return opened && drawn && p.editor->panel() && p.editor->panel()->childCount() == n;
}

void BM_OpenAction(benchmark::State &state)
{
    Project &p = project(int(state.range(0)));
    if (!p.ready) {
        state.SkipWithError("the project does not open as saved");
        return;
    }
    double cpuMs = 0;
    for (auto _ : state) {
        double wallMs = 0;
        const bool opened = timeOpen(p, int(state.range(0)), &wallMs, &cpuMs);
        state.SetIterationTime(wallMs * 1e-3);
        if (!opened)
            state.SkipWithError("the open failed");
    }
    state.counters["main_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
    // What the opened controls hold: the process's memory with them shown,
    // and the items drawing them.
    flushDeletes();
    state.counters["rss_mb"] = residentMb();
    const QQuickItem *pRoot = p.editor->view()->contentItem();
    state.counters["items"] = pRoot ? itemCount(pRoot) : 0;
}

qsizetype readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QXmlStreamReader reader(&file);
    qsizetype characters = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        characters += reader.text().size() + reader.attributes().size();
    }
    return reader.hasError() ? -1 : characters;
}

void BM_OpenReference(benchmark::State &state)
{
    Project &p = project(int(state.range(0)));
    if (!p.ready) {
        state.SkipWithError("the project does not open as saved");
        return;
    }
    QQuickView *pView = p.editor->view();
    QQmlEngine *pEngine = pView->engine();
    QQuickItem *pCanvas = pView->rootObject();
    // The editor's own controls leave the canvas, so that each round draws
    // its items over the canvas alone, as the open draws its controls.
    QList<QPointer<QQuickItem>> hidden;
    for (const CControl *pControl : p.editor->panel()->children()) {
        for (const WWidget *pWidget : pControl->widgets()) {
            auto *pItem = qobject_cast<QQuickItem *>(pWidget->widget());
            if (pItem && pItem->isVisible()) {
                pItem->setVisible(false);
                hidden.append(pItem);
            }
        }
    }
    // What the last round showed; the next one replaces it, as an open
    // replaces the project shown before it.
    QList<QObject *> shown;
    QHash<QString, QQmlComponent *> components;
    for (auto _ : state) {
        // The frames of what went before are drawn and gone.
        QTest::qWait(100);
        FrameWaiter frame(pView);
        QElapsedTimer timer;
        timer.start();
        qDeleteAll(std::exchange(shown, {}));
        qDeleteAll(std::exchange(components, {}));
        UArchive archive;
        bool ok = archive.read(p.path);
        ok = ok && readAll(archive.findLocalPath(QStringLiteral(".cpf"))) > 0;
        ok = ok && readAll(archive.findLocalPath(QStringLiteral(".vmp"))) > 0;
        for (int i = 0; i < p.itemTypes.size(); ++i) {
            const QString &type = p.itemTypes.at(i);
            QQmlComponent *&pComponent = components[type];
            if (!pComponent)
                pComponent = new QQmlComponent(pEngine, WWidgetFactory::qmlFile(type), QQmlComponent::PreferSynchronous);
            QObject *pObject = pComponent->create(pEngine->rootContext());
            if (auto *pItem = qobject_cast<QQuickItem *>(pObject)) {
                pItem->setParentItem(pCanvas);
                pItem->setPosition(p.itemPlaces.at(i).topLeft());
                pItem->setSize(p.itemPlaces.at(i).size());
                pItem->setScale(p.itemScales.at(i));
                pItem->setVisible(true);
            }
            ok = ok && pObject;
            shown.append(pObject);
        }
        ok = frame.wait() && ok;
        state.SetIterationTime(double(timer.nsecsElapsed()) * 1e-9);
        if (!ok)
            state.SkipWithError("the reference failed");
    }
    qDeleteAll(shown);
    qDeleteAll(components);
    for (QQuickItem *pItem : std::as_const(hidden)) {
        if (pItem)
            pItem->setVisible(true);
    }
}

QAction *action(Project &p, int id)
{
    return p.editor->main()->action(id);
}

// In edit mode, every control of the panel selected (as Shift+clicks select
// them) and, once, copied: the state a paste or a delete of all starts from.
bool selectAll(Project &p)
{
    QAction *pEditMode = action(p, ActionId::EditMode);
    if (!pEditMode->isChecked())
        pEditMode->trigger();
    BToolSelectCommand *pTool = p.editor->model()->selectTool();
    CComposite *pPanel = p.editor->panel();
    if (!pEditMode->isChecked() || !pTool || !pPanel)
        return false;
    pTool->setModifiers(0);
    for (CControl *pControl : pPanel->children()) {
        pTool->select(pControl);
        pTool->setModifiers(int(Qt::ShiftModifier));
    }
    pTool->setModifiers(0);
    pTool->run(0);
    // The clipboard outlives the editor of another size.
    if (!p.copied) {
        action(p, ActionId::Copy)->trigger();
        p.copied = action(p, ActionId::Paste)->isEnabled();
    }
    return int(pTool->selection().size()) == pPanel->childCount() && p.copied;
}

// Triggers the action and times it until the frame that shows its result;
// false unless the panel then holds that many controls. The main thread's
// CPU time of the same span is added to *pCpuMs: unlike the wall time, a
// busy machine hardly changes it.
bool timeAction(benchmark::State &state, Project &p, int id, int controlsAfter, double *pCpuMs,
                double *pWallMs = nullptr)
{
    flushDeletes();
    QTest::qWait(100);
    FrameWaiter frame(p.editor->view());
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = threadCpuMs();
    action(p, id)->trigger();
    const bool drawn = frame.wait();
    const double wallMs = double(timer.nsecsElapsed()) * 1e-6;
    state.SetIterationTime(wallMs * 1e-3);
    *pCpuMs += threadCpuMs() - cpuBefore;
    if (pWallMs)
        *pWallMs += wallMs;
    return drawn && p.editor->panel() && p.editor->panel()->childCount() == controlsAfter;
}

// Runs the action untimed; false unless the panel then holds that many controls.
bool runAction(Project &p, int id, int controlsAfter)
{
    action(p, id)->trigger();
    flushDeletes();
    return p.editor->panel() && p.editor->panel()->childCount() == controlsAfter;
}

enum class EditStep { Paste, UndoPaste, Delete, UndoDelete };

// Each round starts and ends with the panel of n controls, all selected.
template<EditStep Step>
void BM_Edit(benchmark::State &state)
{
    const int n = int(state.range(0));
    Project &p = project(n);
    if (!p.ready || !selectAll(p)) {
        state.SkipWithError("the panel cannot be selected and copied");
        return;
    }
    double cpuMs = 0;
    for (auto _ : state) {
        bool ok = true;
        switch (Step) {
        case EditStep::Paste:
            ok = timeAction(state, p, ActionId::Paste, 2 * n, &cpuMs) && runAction(p, ActionId::Undo, n);
            break;
        case EditStep::UndoPaste:
            ok = runAction(p, ActionId::Paste, 2 * n) && timeAction(state, p, ActionId::Undo, n, &cpuMs);
            break;
        case EditStep::Delete:
            ok = timeAction(state, p, ActionId::Delete, 0, &cpuMs) && runAction(p, ActionId::Undo, n);
            break;
        case EditStep::UndoDelete:
            ok = runAction(p, ActionId::Delete, 0) && timeAction(state, p, ActionId::Undo, n, &cpuMs);
            break;
        }
        // An undone command left in the history would be destroyed by the
        // next round's command, inside its timing.
        BCommandProcessor::instance()->clear();
        flushDeletes();
        if (!ok || !selectAll(p)) {
            state.SkipWithError("the edit failed");
            return;
        }
    }
    state.counters["main_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

// Opens the project of n faders and pastes all n in turns, so that both meet
// the machine in the same state: the medians of each alone drift with the
// machine between them. The time is the paste's; "paste_per_open" is the
// rounds' paste time over their open time.
void BM_PasteAgainstOpen(benchmark::State &state)
{
    const int n = int(state.range(0));
    Project &p = project(n);
    if (!p.ready) {
        state.SkipWithError("the project does not open as saved");
        return;
    }
    double openMs = 0;
    double pasteMs = 0;
    double cpuMs = 0;
    for (auto _ : state) {
        // Edit mode off and nothing pending, as the open benchmark finds the editor.
        QAction *pEditMode = action(p, ActionId::EditMode);
        if (pEditMode->isChecked())
            pEditMode->trigger();
        flushDeletes();
        const bool pasted = timeOpen(p, n, &openMs, &cpuMs) && selectAll(p)
                            && timeAction(state, p, ActionId::Paste, 2 * n, &cpuMs, &pasteMs)
                            && runAction(p, ActionId::Undo, n);
        BCommandProcessor::instance()->clear();
        flushDeletes();
        if (!pasted) {
            state.SkipWithError("the open or the paste failed");
            return;
        }
    }
    state.counters["paste_per_open"] = openMs > 0 ? pasteMs / openMs : 0;
}

void BM_Paste(benchmark::State &state) { BM_Edit<EditStep::Paste>(state); }
void BM_UndoPaste(benchmark::State &state) { BM_Edit<EditStep::UndoPaste>(state); }
void BM_Delete(benchmark::State &state) { BM_Edit<EditStep::Delete>(state); }
void BM_UndoDelete(benchmark::State &state) { BM_Edit<EditStep::UndoDelete>(state); }

BENCHMARK(BM_OpenAction)->Arg(30)->Arg(300)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenReference)->Arg(30)->Arg(300)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
// One size after the other: each size builds its editor and project once.
#define VVB_EDIT_BENCHMARKS(n)                                                                                  \
    BENCHMARK(BM_Paste)->Arg(n)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);               \
    BENCHMARK(BM_UndoPaste)->Arg(n)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);           \
    BENCHMARK(BM_Delete)->Arg(n)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);              \
    BENCHMARK(BM_UndoDelete)->Arg(n)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);          \
    BENCHMARK(BM_PasteAgainstOpen)->Arg(n)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond)
VVB_EDIT_BENCHMARKS(30);
VVB_EDIT_BENCHMARKS(300);
// Opened before edit mode is on, as the smaller sizes are.
BENCHMARK(BM_OpenAction)->Arg(1000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
VVB_EDIT_BENCHMARKS(1000);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    BenchReport::printFailuresOnly();
    BenchReport::prepare(&argc, &argv);
    QApplication app(argc, argv);
    BenchReport report;
    if (!report.run(argc, argv))
        return 1;
    report.printRatio("open action / reference, 30 faders", "BM_OpenAction/30", "BM_OpenReference/30", 2.0);
    report.printRatio("open action / reference, 300 faders", "BM_OpenAction/300", "BM_OpenReference/300", 2.0);
    report.printRatio("open action, 300 against 30 faders", "BM_OpenAction/300", "BM_OpenAction/30", 11.0);
    for (const char *n : {"30", "300", "1000"}) {
        const std::string paste = std::string("BM_Paste/") + n;
        const std::string open = std::string("BM_OpenAction/") + n;
        report.printRatio(("paste / open, " + std::string(n) + " faders").c_str(), paste, open, 1.0);
        report.printCounter(("paste / open in turns, " + std::string(n) + " faders").c_str(),
                            std::string("BM_PasteAgainstOpen/") + n, "paste_per_open", 1.0);
    }
    for (const char *step : {"BM_Paste", "BM_UndoPaste", "BM_Delete", "BM_UndoDelete"}) {
        const std::string name(step);
        report.printRatio((name.substr(3) + ", 1000 against 30 faders").c_str(), name + "/1000", name + "/30", 40.0);
    }
    projects().clear();
    return 0;
}
