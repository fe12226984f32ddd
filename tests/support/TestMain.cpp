#include "TestMain.h"

#include "widgets/WTextFit.h"

#include <QFont>
#include <QFontInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/wait.h>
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

// The program's own file; empty when it cannot be told.
std::string ownFile()
{
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    return length > 0 ? std::string(self, std::size_t(length)) : std::string();
}

// Settings, the Documents folder (the log), data and cache of a run live in a home of its own
// that goes with the run: a test run by hand must not read or clear the developer's own.
// isolate.sh makes that home (CTest runs every test through it); run by hand, the program
// starts itself again through it. Returns only when that cannot be done.
int runIsolated(char *argv[])
{
    std::string self = ownFile();
    if (self.empty()) {
        std::fprintf(stderr, "%s: cannot find the program's own file\n", argv[0]);
        return 2;
    }
    std::vector<char *> arguments{const_cast<char *>(VVB_ISOLATE_SCRIPT), self.data()};
    for (char **pArgument = argv + 1; *pArgument; ++pArgument)
        arguments.push_back(*pArgument);
    arguments.push_back(nullptr);
    ::execv(VVB_ISOLATE_SCRIPT, arguments.data());
    std::fprintf(stderr, "%s: cannot run %s: %s\n", argv[0], VVB_ISOLATE_SCRIPT, std::strerror(errno));
    return 2;
}

// "k/n" as the part k of n, 1 <= k <= n; false for anything else.
bool readPart(const char *text, int *pPart, int *pParts)
{
    char rest = '\0';
    return std::sscanf(text, "%d/%d%c", pPart, pParts, &rest) == 2 && *pParts >= 1 && *pPart >= 1
           && *pPart <= *pParts;
}

// The rows of the test, as Qt Test's arguments name them ("function:row", or "function" for
// a function without rows), in the order they run, as Qt Test lists them and ends: asked of a
// copy of this process, made before the application, so that the program is not loaded and
// started again (most of what a listing costs). False when they cannot be read.
bool listRows(TestMain::Runner run, char *program, std::vector<std::string> *pRows)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return false;
    // Written once: the copy would write again what is still buffered.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    if (child == 0) {
        ::close(ends[0]);
        if (::dup2(ends[1], STDOUT_FILENO) < 0)
            ::_exit(127);
        ::close(ends[1]);
        // Listing draws nothing: it skips the font set's check, whose font database Qt Test's
        // listing, which ends the process at once, would leave behind for the leak check.
        ::unsetenv("VVB_FONT_SET");
        char option[] = "-datatags";
        char *arguments[] = {program, option, nullptr};
        std::exit(run(2, arguments));
    }
    ::close(ends[1]);
    FILE *pList = ::fdopen(ends[0], "r");
    const bool opened = pList != nullptr;
    if (opened) {
        char line[4096];
        while (std::fgets(line, sizeof line, pList)) {
            std::string entry(line);
            while (!entry.empty() && (entry.back() == '\n' || entry.back() == '\r'))
                entry.pop_back();
            // "Class function" or "Class function row".
            const std::string::size_type function = entry.find(' ');
            if (function == std::string::npos)
                continue;
            const std::string::size_type row = entry.find(' ', function + 1);
            pRows->push_back(row == std::string::npos
                                 ? entry.substr(function + 1)
                                 : entry.substr(function + 1, row - function - 1) + ':' + entry.substr(row + 1));
        }
        std::fclose(pList);
    } else {
        // Unread, the copy ends at its first write.
        ::close(ends[0]);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return opened && WIFEXITED(status) && WEXITSTATUS(status) == 0 && !pRows->empty();
}

// "<test> --part k/n [function or function:row]...": of the test's rows in order, every n-th
// from the k-th, so that a long test runs as n processes at once and its slow rows, which
// stand together, go to different ones. Functions and rows named after it, as Qt Test takes
// them, narrow the rows to those. How many arguments the part took; 0 where it cannot be run.
int partRows(TestMain::Runner run, int argc, char *argv[], std::vector<std::string> *pRows)
{
    int part = 0;
    int parts = 0;
    if (!readPart(argv[3], &part, &parts)) {
        std::fprintf(stderr, "%s: --part takes k/n, 1 <= k <= n\n", argv[0]);
        return 0;
    }
    std::vector<std::string> rows;
    if (!listRows(run, argv[0], &rows)) {
        std::fprintf(stderr, "%s: cannot list the rows of %s\n", argv[0], argv[1]);
        return 0;
    }
    int named = 4;
    while (named < argc && argv[named][0] != '-')
        ++named;
    if (named > 4) {
        std::vector<std::string> chosen;
        for (int i = 4; i < named; ++i) {
            const std::string name = argv[i];
            const std::size_t before = chosen.size();
            for (const std::string &row : rows) {
                if (row == name || row.compare(0, name.size() + 1, name + ':') == 0)
                    chosen.push_back(row);
            }
            // A name that no longer matches would leave its rows out unseen.
            if (chosen.size() == before) {
                std::fprintf(stderr, "%s: %s has no row %s\n", argv[0], argv[1], argv[i]);
                return 0;
            }
        }
        rows.swap(chosen);
    }
    for (std::size_t i = std::size_t(part - 1); i < rows.size(); i += std::size_t(parts))
        pRows->push_back(rows[i]);
    return named - 2;
}

// Every run has a home of its own, so the compiled QML that Qt keeps in its cache folder would
// be compiled again by every test process: one folder of the build, shared by all of them,
// keeps it. Qt writes each file whole under another name and then renames it, so runs at the
// same time never read half of one; an edited QML file has another time and is compiled anew.
void useSharedQmlCache()
{
    if (qEnvironmentVariableIsEmpty("QML_DISK_CACHE_PATH"))
        qputenv("QML_DISK_CACHE_PATH", VVB_QML_CACHE_DIR);
}

// A test process is short: Qt's compiler of QML script to machine code would make most of
// what it compiles run only a handful of times, and every function it compiles changes the
// protection of its pages twice, each change stopping every processor that runs the process
// (a tenth of a canvas test's time). The interpreter gives the same results.
void interpretQml()
{
    if (!qEnvironmentVariableIsSet("QV4_FORCE_INTERPRETER"))
        qputenv("QV4_FORCE_INTERPRETER", "1");
}

std::vector<std::function<void()>> &releases()
{
    static std::vector<std::function<void()>> list;
    return list;
}

} // namespace

void TestMain::atEnd(std::function<void()> release)
{
    releases().push_back(std::move(release));
}

// The tests draw with Qt Quick's software renderer. Its render context keeps the texture of
// every image it drew, after the windows are gone too, and deletes one only in the frame after
// its image leaves Qt Quick's image cache; that cache keeps unused images until the program
// ends, after the last frame. Emptying the cache now and drawing one more frame frees both.
// Items the last test gave up with deleteLater still hold their images until their deletion
// comes: without a loop after them (a single row run alone), it comes first.
// Only the sanitizer build does it (tests/CMakeLists.txt): nothing else sees them.
void TestMain::end()
{
    while (!releases().empty()) {
        const std::function<void()> release = std::move(releases().back());
        releases().pop_back();
        release();
    }
#ifdef VVB_PURGE_IMAGE_CACHE
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
    useSharedQmlCache();
    interpretQml();
    // Qt Test sees the program name and its own options, not the test's name.
    std::vector<char *> arguments{argv[0]};
    // A part's rows stand in place of its options.
    std::vector<std::string> rows;
    int consumed = 0;
    if (argc > 3 && std::strcmp(argv[2], "--part") == 0) {
        consumed = partRows(found->second, argc, argv, &rows);
        if (consumed == 0)
            return 2;
        for (std::string &row : rows)
            arguments.push_back(row.data());
        // Without a row Qt Test would run them all.
        if (rows.empty())
            return 0;
        argv += consumed;
        argc -= consumed;
    }
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    arguments.push_back(nullptr);
    return found->second(int(arguments.size()) - 1, arguments.data());
}
