// Leaks 77 bytes on purpose, from a program shaped like the test programs
// (the toolkit started, a thread still alive at exit), so the CTest entry
// "leakguard" shows that the sanitizer options every test runs with still
// find and report a leak.

#include <QCoreApplication>
#include <QThread>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

void* volatile g_lost = nullptr;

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
    static std::mutex mutex;
    static std::condition_variable never;
    std::thread([] {
        std::unique_lock<std::mutex> lock(mutex);
        never.wait(lock, [] { return false; });
    }).detach();

    g_lost = std::malloc(77);
    g_lost = nullptr;
    return 0;
}
