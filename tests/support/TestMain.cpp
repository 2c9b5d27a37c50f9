// Test entry point: one QApplication for the whole run, offscreen unless the
// caller chose a platform, so widget and model tests share one main.
#include "CaseShares.h"

#include <QApplication>
#include <QFileInfo>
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
    // ORVANE_CASE_SECONDS names another table, to try one.
    const QByteArray table = qEnvironmentVariableIsEmpty("ORVANE_CASE_SECONDS") ? QByteArray(ORVANE_CASE_SECONDS)
                                                                                 : qgetenv("ORVANE_CASE_SECONDS");
    case_shares::TakeShare(table.toStdString(),
                           QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString());
    return RUN_ALL_TESTS();
}
