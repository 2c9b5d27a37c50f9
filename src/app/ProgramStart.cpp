#include "ProgramStart.h"

#include "AppSettings.h"
#include "MemoryGrowth.h"
#include "MemoryRoom.h"
#include "ShellSeams.h"
#include "StartRoom.h"
#include "TextList.h"
#include "Universe.h"
#include "WindowRoom.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSemaphore>
#include <QThreadPool>
#include <QWidget>
#include <QtGlobal>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

// Far more than the pool's work needs (the system's default is 8 MB), and
// little of the address space a program short of memory has.
constexpr uint kStackBytes = 512 * 1024;
// How long the start waits for the threads the system is asked for.
constexpr int kStartWaitMs = 5000;

using MemoryRoom::kMB;

// What building the main window and drawing it first take, measured (13 MB and
// some 10 MB more on a real display), with a margin;
// its first picture, at the size of the screen, comes on top.
constexpr size_t kWindowRoom = 24 * kMB;
// Said where the user's texts cannot be had.
constexpr char kNoMemoryToStart[] = "Not enough memory to start Orvane.";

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

bool RoomToStart()
{
    return MemoryRoom::Probe(kWindowRoom + WindowRoom::Screen() + ReserveBytes());
}

int RefuseStart(bool toolkitUp, const QString& programDir, CShellDialogs& dialogs, std::FILE* err)
{
    QString text = QString::fromLatin1(kNoMemoryToStart);
    try {
        // The language the window would have spoken, from the settings
        // beside the program, found by the system before the toolkit can.
        const QString folder = programDir.isEmpty()
            ? QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath()
            : programDir;
        AppSettings settings(folder);
        settings.Read();
        if (!GetText(kTextNoMemoryToStart).isEmpty())
            text = GetText(kTextNoMemoryToStart);
    } catch (const std::bad_alloc&) {
    }
    std::function<void(const QString&)> box;
    if (toolkitUp)
        box = [&dialogs](const QString& said) { dialogs.Warning(nullptr, QStringLiteral("Quillon 512"), said); };
    return StartRoom::Refuse(text, box, err);
}

size_t ReserveBytes()
{
    const size_t windows = std::max({WindowRoom::Input(), WindowRoom::AddFixtures(kMaxUniverses),
                                     WindowRoom::Print(0), WindowRoom::Preview(0)});
    return windows + MemoryRoom::kBoxRoom;
}

bool TakeReserve()
{
    if (!MemoryRoom::TakeReserve(ReserveBytes()))
        return false;
    MemoryRoom::InstallNewHandler();
    return true;
}

void PrepareToolkit(QWidget* mainWindow)
{
    // Loaded under a static guard, which a first load short of memory would
    // leave held: every later print would wait on it for good.
    QPrinterInfo::defaultPrinterName();
    {
        // The preview's widgets, pictures and icon theme.
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewDialog preview(&printer, mainWindow);
    }
    QIcon::fromTheme(QStringLiteral("document-print"));
    // On a desktop with accessibility, its bridge starts the session bus's
    // thread, which a box would otherwise wait for.
    QAccessible::isActive();
    // Made once and kept: a menu's first popup gives its window the program's
    // icon, in pictures the display plugin does not check it got.
    if (mainWindow)
        for (QMenu* menu : mainWindow->findChildren<QMenu*>())
            menu->winId();
}
