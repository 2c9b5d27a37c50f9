#include "ProgramStart.h"

#include "MemoryGrowth.h"
#include "ShellSeams.h"
#include "TextList.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSemaphore>
#include <QThreadPool>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

// Far more than the pool's work needs (the system's default is 8 MB), and
// little of the address space a program short of memory has.
constexpr uint kStackBytes = 512 * 1024;
// How long the start waits for the threads the system is asked for.
constexpr int kStartWaitMs = 5000;
// What building the main window and drawing it first take, measured (13 MB and
// some 10 MB more on a real display), with a margin;
// its first picture, at the size of the screen, comes on top.
constexpr size_t kWindowRoom = size_t(24) << 20;
// A picture of the screen drawn and handed to the display: 4 bytes a pixel, twice.
constexpr size_t kScreenCopies = 2;
constexpr size_t kPixelBytes = 4;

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

bool HasRoom(size_t bytes)
{
    // Taken and given back at once; volatile, so the pair is not left out.
    void* volatile block = std::malloc(bytes);
    const bool found = block != nullptr;
    std::free(block);
    return found;
}

} // namespace

void PrepareEventLoop()
{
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
    if (!HasRoom(2 * size_t(count) * kStackBytes))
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

bool RoomToStart()
{
    size_t room = kWindowRoom;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        room += kScreenCopies * kPixelBytes * size_t(screen->size().width()) * size_t(screen->size().height());
    return HasRoom(room);
}

void TellNoMemoryToStart()
{
    const QString text = GetText(kTextNoMemory);
    try {
        if (!text.isEmpty()) {
            CShellDialogs().Warning(nullptr, QStringLiteral("Quillon 512"), text);
            return;
        }
    } catch (const std::bad_alloc&) {
    }
    std::fputs("Orvane: not enough memory to start.\n", stderr);
}
