#include "TestMain.h"

#include "widgets/WTextFit.h"

#include <QFont>
#include <QFontInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#ifdef VVB_PURGE_IMAGE_CACHE
#include <QQuickWindow>
#include <private/qquickpixmapcache_p.h>
#endif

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

// Settings, the Documents folder (the log), data and cache of a run live in a home of its own
// that goes with the run: a test run by hand must not read or clear the developer's own.
// isolate.sh makes that home (CTest runs every test through it); run by hand, the program
// starts itself again through it. Returns only when that cannot be done.
int runIsolated(char *argv[])
{
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        std::fprintf(stderr, "%s: cannot find the program's own file\n", argv[0]);
        return 2;
    }
    self[length] = '\0';
    std::vector<char *> arguments{const_cast<char *>(VVB_ISOLATE_SCRIPT), self};
    for (char **pArgument = argv + 1; *pArgument; ++pArgument)
        arguments.push_back(*pArgument);
    arguments.push_back(nullptr);
    ::execv(VVB_ISOLATE_SCRIPT, arguments.data());
    std::fprintf(stderr, "%s: cannot run %s: %s\n", argv[0], VVB_ISOLATE_SCRIPT, std::strerror(errno));
    return 2;
}

} // namespace

// The tests draw with Qt Quick's software renderer. Its render context keeps the texture of
// every image it drew, after the windows are gone too, and deletes one only in the frame after
// its image leaves Qt Quick's image cache; that cache keeps unused images until the program
// ends, after the last frame. Emptying the cache now and drawing one more frame frees both.
// Only the sanitizer build does it (tests/CMakeLists.txt): nothing else sees them.
void TestMain::releaseImageCache()
{
#ifdef VVB_PURGE_IMAGE_CACHE
    QQuickPixmap::purgeCache();
    QQuickWindow window;
    window.resize(1, 1);
    window.grabWindow();
#endif
}

bool TestMain::fontSetInForce()
{
    const QString wanted = qEnvironmentVariable("VVB_FONT_SET");
    if (wanted.isEmpty())
        return true;
    // Qt names a family that more than one foundry makes with the foundry too.
    const QString drawn = QFontInfo(QFont(WTextFit::family())).family();
    if (drawn == wanted || drawn.startsWith(wanted + QLatin1String(" [")))
        return true;
    std::fprintf(stderr, "The font set \"%s\" is not in force: \"%s\" draws with \"%s\" (FONTCONFIG_FILE %s)\n",
                 qPrintable(wanted), qPrintable(WTextFit::family()), qPrintable(drawn),
                 qPrintable(qEnvironmentVariable("FONTCONFIG_FILE")));
    return false;
}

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
    if (qEnvironmentVariableIsEmpty("VVB_ISOLATED"))
        return runIsolated(argv);
    // Qt Test sees the program name and its own options, not the test's name.
    std::vector<char *> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    arguments.push_back(nullptr);
    return found->second(argc - 1, arguments.data());
}
