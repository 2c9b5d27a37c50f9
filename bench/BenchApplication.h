// The widget benchmarks' application: made on first use, offscreen unless the
// run names a display platform (QT_QPA_PLATFORM), and kept to the end of the
// process so that widgets left in statics never outlive it.
#pragma once

#include <QApplication>

inline QApplication& BenchApplication()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}
