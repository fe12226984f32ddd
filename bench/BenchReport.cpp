/*
 * Sets up the process for a benchmark run and extends the benchmark library's console reporter.
 * prepare must run before the QApplication and before run. It points settings and caches at a
 * temporary folder, chooses the offscreen platform unless one is set, and rebuilds argv with a
 * default repetition count in storage that outlives the call. run hands this reporter to the
 * library. ReportRuns stores medians by name, which time, counter and the print functions read
 * after run returns.
 */
#include "BenchReport.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// Appended only when no argument starts with --benchmark_repetitions.
const char *const DefaultRepetitions = "--benchmark_repetitions=5";

std::vector<char *> &arguments()
{
    // Static, so the pointer array handed back through pArgv stays valid for the whole process.
    static std::vector<char *> s_arguments;
    return s_arguments;
}

} // namespace

void BenchReport::prepare(int *pArgc, char ***pArgv)
{
    // Settings and caches of this run stay in a folder of its own.
    static QTemporaryDir s_home;
    const QByteArray home = s_home.path().toLocal8Bit();
    qputenv("XDG_CONFIG_HOME", home + "/config");
    qputenv("XDG_CACHE_HOME", home + "/cache");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    std::vector<char *> &args = arguments();
    bool repetitionsGiven = false;
    for (int i = 0; i < *pArgc; ++i) {
        args.push_back((*pArgv)[i]);
        // 23 is the length of "--benchmark_repetitions", so both the bare flag and
        // "--benchmark_repetitions=3" count as given.
        repetitionsGiven |= std::strncmp((*pArgv)[i], "--benchmark_repetitions", 23) == 0;
    }
    if (!repetitionsGiven)
        args.push_back(const_cast<char *>(DefaultRepetitions));
    // A null entry ends the array but is not counted: program plus one argument plus the default
    // gives four entries and argc 3.
    args.push_back(nullptr);
    *pArgc = int(args.size()) - 1;
    *pArgv = args.data();
}

bool BenchReport::run(int argc, char **argv)
{
    // Initialize removes the library's own flags from argv, and any argument still left is
    // reported, which makes run return false.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks(this);
    benchmark::Shutdown();
    return true;
}

void BenchReport::ReportRuns(const std::vector<Run> &runs)
{
    for (const Run &run : runs) {
        if (run.error_occurred)
            continue;
        const std::string name = run.run_name.function_name
                                 + (run.run_name.args.empty() ? std::string() : "/" + run.run_name.args);
        // Only the median aggregate is stored among aggregates. With several repetitions, the
        // single iteration runs are not stored.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        // A single run is its own median.
        const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        if (median || single) {
            // operator[] creates the entry, so a later report under the same name replaces the
            // earlier one.
            Median &kept = m_medians[name];
            kept = Median{run.GetAdjustedRealTime(), run.GetAdjustedCPUTime(), {}};
            for (const auto &[counterName, value] : run.counters)
                kept.counters[counterName] = value.value;
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

double BenchReport::time(const std::string &name, Clock clock) const
{
    const auto it = m_medians.find(name);
    if (it == m_medians.end())
        return 0;
    return clock == Clock::Cpu ? it->second.cpu : it->second.real;
}

void BenchReport::printRatio(const char *label, const std::string &ours, const std::string &reference,
                             double goal, Clock clock) const
{
    const double a = time(ours, clock);
    const double b = time(reference, clock);
    // Prints nothing when either median is missing or zero, which also avoids dividing by zero.
    if (a <= 0 || b <= 0)
        return;
    std::printf("%s: %.2f (median %s time, goal at most %.2f) %s\n", label, a / b,
                clock == Clock::Cpu ? "CPU" : "wall", goal, a / b <= goal ? "ok" : "OVER");
}

double BenchReport::counter(const std::string &name, const std::string &counterName) const
{
    const auto it = m_medians.find(name);
    if (it == m_medians.end())
        return 0;
    const auto found = it->second.counters.find(counterName);
    return found == it->second.counters.end() ? 0 : found->second;
}

void BenchReport::printCounter(const char *label, const std::string &name, const std::string &counterName,
                               double goal) const
{
    const double value = counter(name, counterName);
    // A counter that is missing or not above zero prints nothing.
    if (value <= 0)
        return;
    std::printf("%s: %.2f (median of the rounds, goal at most %.2f) %s\n", label, value, goal,
                value <= goal ? "ok" : "OVER");
}

void BenchReport::printFailuresOnly()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtFatalMsg || type == QtCriticalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
}

// The shared test fixtures hand what they share to the test programs' main to give up at the
// end. A benchmark has no such main: the process's end gives it up.
namespace TestMain {
// Accepts the cleanup callback and drops it.
void atEnd(std::function<void()>)
{
}
} // namespace TestMain
