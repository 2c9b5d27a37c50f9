// Leaks 77 bytes on purpose, from a program shaped like the test programs
// (the toolkit started, a thread still alive at exit), so the CTest entry
// "leakguard" shows that the sanitizer options every test runs with still
// find and report a leak.

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <cstdlib>
#include <thread>

#include <unistd.h>

namespace {

void* volatile g_lost = nullptr;
// Trivially destructible: no exit handler touches what the live thread used.
std::atomic<bool> g_waiting{false};

}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // A thread of the toolkit that ran and one still waiting when the leak
    // check runs at exit: the check reads every live thread's memory.
    QThread* finished = QThread::create([] {});
    finished->start();
    finished->wait();
    delete finished;
    // It waits in the kernel, on no object of the program: a condition
    // variable it waited on would be destroyed by the exit handlers, which
    // then wait for a waiter that never wakes.
    std::thread([] {
        g_waiting = true;
        for (;;)
            ::pause();
    }).detach();
    while (!g_waiting)
        std::this_thread::yield();

    g_lost = std::malloc(77);
    g_lost = nullptr;
    return 0;
}
