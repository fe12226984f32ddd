#ifndef TESTMAIN_H
#define TESTMAIN_H

#include <QApplication>
#include <QTest>

#include <functional>

// The test classes of one folder share one program, so the folder compiles and links once.
// Each class is still run alone, in a process of its own: the program's first argument names
// it by its source file ("tst_wslider"), the rest go to Qt Test as usual.
namespace TestMain {
using Runner = int (*)(int argc, char *argv[]);
// Files the runner under the name of the source file that calls it.
bool add(const char *sourceFile, Runner runner);
// Runs the release at the end of a test program that has an application, once the test
// object is gone and while the application still runs: for what the tests share.
void atEnd(std::function<void()> release);
// The releases given to atEnd, latest first, then the images Qt Quick keeps for reuse and the
// textures drawn from them, which it would otherwise only let go after the application has
// ended, where the leak checker sees them as lost. The images need the application that showed
// them; only the sanitizer build lets them go, where Qt's version allows (tests/CMakeLists.txt).
void end();
// False, after saying so, when the run was given a font set (VVB_FONT_SET, tests/CMakeLists.txt)
// that does not draw the captions' family: its results would not be that set's.
bool fontSetInForce();
}

// The same set-up as Qt Test's own main macros, run when the program is asked for this file.
// atEnd runs once the test object is gone, while the application still runs.
#define VVB_TEST_RUNNER(TestObject, atEnd, ...) \
    static int vvbRun##TestObject(int argc, char *argv[]) \
    { \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>(); \
        __VA_ARGS__ \
        int result = 0; \
        { \
            TestObject tc; \
            QTEST_SET_MAIN_SOURCE_PATH \
            result = QTest::qExec(&tc, argc, argv); \
        } \
        atEnd; \
        return result; \
    } \
    static const bool vvbAdded##TestObject = TestMain::add(__FILE__, &vvbRun##TestObject);

#define VVB_TEST_MAIN(TestObject) \
    VVB_TEST_RUNNER(TestObject, TestMain::end(), QApplication app(argc, argv); \
                    app.setAttribute(Qt::AA_Use96Dpi, true); if (!TestMain::fontSetInForce()) return 1;)
#define VVB_TEST_GUILESS_MAIN(TestObject) \
    VVB_TEST_RUNNER(TestObject, (void)0, QCoreApplication app(argc, argv); \
                    app.setAttribute(Qt::AA_Use96Dpi, true);)
#define VVB_TEST_APPLESS_MAIN(TestObject) VVB_TEST_RUNNER(TestObject, (void)0)

#endif // TESTMAIN_H
