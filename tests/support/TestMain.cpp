// Test entry point: one QApplication for the whole run, offscreen unless the
// caller chose a platform, so widget and model tests share one main.
#include <QApplication>
#include <gtest/gtest.h>

// Leaks inside the system libraries that Qt's platform plugins load are not
// ours; built in so that a test binary run by hand reports the same as CI.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libQt5XcbQpa\n"
           "leak:libqoffscreen\n"
           "leak:libdbus\n";
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
