#include "TestMain.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Filled by static initialisers, before main runs: a function-local table has no order problem.
std::map<std::string, TestMain::Runner> &runners()
{
    static std::map<std::string, TestMain::Runner> table;
    return table;
}

std::string testName(const char *sourceFile)
{
    const char *slash = std::strrchr(sourceFile, '/');
    std::string name = slash ? slash + 1 : sourceFile;
    const std::string::size_type dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Settings, the Documents folder (the log), data and cache of this run, in a folder of its own
// that goes with the run: a test run by hand must not read or clear the developer's own. Under
// CTest, isolate.sh has done the same already; a second fresh home costs nothing.
bool makeFreshHome(const QTemporaryDir &root)
{
    if (!root.isValid())
        return false;
    const QString base = root.path();
    const QString home = base + QStringLiteral("/home");
    const QString runtime = base + QStringLiteral("/runtime");
    const struct { const char *name; QString path; } folders[] = {
        {"HOME", home},
        {"XDG_DOCUMENTS_DIR", home + QStringLiteral("/Documents")},
        {"XDG_CONFIG_HOME", base + QStringLiteral("/config")},
        {"XDG_DATA_HOME", base + QStringLiteral("/data")},
        {"XDG_CACHE_HOME", base + QStringLiteral("/cache")},
        {"XDG_RUNTIME_DIR", runtime},
    };
    for (const auto &folder : folders) {
        if (!QDir().mkpath(folder.path))
            return false;
        qputenv(folder.name, QFile::encodeName(folder.path));
    }
    // Qt ignores a runtime folder that others may enter.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Headless unless the developer asks for a platform to watch the run on.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    return true;
}

} // namespace

bool TestMain::add(const char *sourceFile, Runner runner)
{
    return runners().emplace(testName(sourceFile), runner).second;
}

int main(int argc, char *argv[])
{
    const auto found = argc > 1 ? runners().find(argv[1]) : runners().end();
    if (found == runners().end()) {
        std::fprintf(stderr, "usage: %s <test> [Qt Test options]\ntests:\n", argv[0]);
        for (const auto &entry : runners())
            std::fprintf(stderr, "  %s\n", entry.first.c_str());
        return 2;
    }
    const QTemporaryDir root(QDir::tempPath() + QStringLiteral("/vvb-test.XXXXXX"));
    // A test that starts this program again, as a second editor of the same user, hands on its home.
    const bool sharedHome = !qEnvironmentVariableIsEmpty("VVB_TEST_SHARED_HOME");
    if (!sharedHome && !makeFreshHome(root)) {
        std::fprintf(stderr, "%s: cannot make a private home folder under %s\n", argv[0],
                     qPrintable(QDir::tempPath()));
        return 2;
    }
    // Qt Test sees the program name and its own options, not the test's name.
    std::vector<char *> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    arguments.push_back(nullptr);
    return found->second(argc - 1, arguments.data());
}
