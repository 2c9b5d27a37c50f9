#include "StartRoom.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThreadPool>
#include <QtGlobal>

#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <new>

namespace StartRoom {

namespace {

// Far more than the pool's work needs (the system's default is 8 MB), and
// little of the address space a program short of memory has.
constexpr uint kStackBytes = 512 * 1024;
// How long the start waits for the threads the system is asked for.
constexpr int kStartWaitMs = 5000;

QtMessageHandler g_toolkitHandler = nullptr;

// The toolkit's fatal message while it starts (its display's plugin not
// loadable in the memory there is): said, then a status, not an abort. No
// window exists yet, nothing is lost.
void StartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_toolkitHandler)
        g_toolkitHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtFatalMsg && QCoreApplication::startingUp()) {
        std::fflush(stderr);
        std::_Exit(1);
    }
}

} // namespace

void PrepareProcess()
{
    mallopt(M_ARENA_MAX, 1);
    // Set by the user, it stands.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    g_toolkitHandler = qInstallMessageHandler(StartMessage);
}

bool PrepareThreadPool()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int count = pool->maxThreadCount();
    // A thread the system refuses stays busy in the pool's count, and the
    // program's end would wait for it without end: the stacks' room, twice
    // over, is asked first.
    if (!MemoryRoom::Probe(2 * size_t(count) * kStackBytes))
        return false;
    pool->setStackSize(kStackBytes);
    pool->setExpiryTimeout(-1);
    // Each task holds its thread until all have one, so every thread is made.
    struct Gate
    {
        QSemaphore started;
        QSemaphore go;
    };
    const auto gate = std::make_shared<Gate>();
    for (int i = 0; i < count; ++i)
        pool->start([gate] {
            gate->started.release();
            gate->go.acquire();
        });
    const bool whole = gate->started.tryAcquire(count, kStartWaitMs);
    gate->go.release(count);
    return whole;
}

bool ForToolkit()
{
    return MemoryRoom::Probe(kToolkit);
}

int Refuse(const QString& text, const std::function<void(const QString&)>& box, std::FILE* err)
{
    // Said in English where even the text's bytes find no room.
    try {
        std::fprintf(err, "%s\n", text.toUtf8().constData());
    } catch (const std::bad_alloc&) {
        std::fputs("Not enough memory to start.\n", err);
    }
    std::fflush(err);
    if (box && MemoryRoom::Probe(kBox)) {
        try {
            box(text);
        } catch (const std::bad_alloc&) {
        }
    }
    return 1;
}

} // namespace StartRoom
