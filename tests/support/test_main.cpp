#include <QGuiApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include <cstdlib>

// Sanitizer settings for the test process itself; child processes (the reference server started
// by integration fixtures) get the same through the environment set in main().
// intercept_tls_get_addr=0: the runtime's __tls_get_addr hook (GCC up to 13) takes a thread-local
// block of a loaded library (the database engine's) for an old glibc layout when its address happens
// to fall at one offset in its page, and the leak check at exit then crashes reading it. It depends
// only on where the allocator put the block, so the same test passes or crashes with the size of
// the environment.
#define VARIZO_ASAN_OPTIONS "detect_leaks=1:detect_odr_violation=0:intercept_tls_get_addr=0"
extern "C" const char* __asan_default_options()
{
    return VARIZO_ASAN_OPTIONS;
}
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfbclient\nleak:libEngine12\nleak:libfontconfig\nleak:libQt6Gui\nleak:libQt6Qml\n"
           "leak:libQt6Core\nleak:libdbus\nleak:libQt6Quick\nleak:libQt6Keychain\n";
}

int main(int argc, char** argv)
{
    // Tests never depend on the machine: no display, fixed zone and locale.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("TZ", "UTC", 1);
    tzset();
    setenv("VARIZO_SOURCE_DIR", VARIZO_TEST_SOURCE_DIR, 0);
    setenv("VARIZO_BINARY_DIR", VARIZO_TEST_BINARY_DIR, 0);
    setenv("ASAN_OPTIONS", VARIZO_ASAN_OPTIONS, 0);
    setenv("LSAN_OPTIONS", "suppressions=" VARIZO_TEST_SOURCE_DIR "/tests/support/lsan.supp", 0);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
