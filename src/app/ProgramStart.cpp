#include "ProgramStart.h"

#include "AppSettings.h"
#include "InputRoom.h"
#include "MemoryRoom.h"
#include "QtTexts.h"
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
#include <QWidget>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <new>

namespace {

using MemoryRoom::kMB;

// What building the main window and drawing it first take, measured (13 MB and
// some 10 MB more on a real display), and the threads the toolkit starts
// beside it (accessibility's session bus, the network's), some 8 MB of stack
// each, with a margin; its first picture, at the size of the screen, comes
// on top.
constexpr size_t kWindowRoom = 48 * kMB;
// Said where the user's texts cannot be had.
constexpr char kNoMemoryToStart[] = "Not enough memory to start Orvane.";

} // namespace

bool RoomToStart()
{
    return MemoryRoom::Probe(kWindowRoom + WindowRoom::Screen() + ReserveBytes() + MemoryRoom::kBoxRoom);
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
        box = [&dialogs](const QString& said) {
            // Its button in the user's language too, as the window would have had it.
            LoadQtTexts(GetLanguage());
            dialogs.Warning(nullptr, QStringLiteral("Quillon 512"), said);
        };
    return StartRoom::Refuse(text, box, err);
}

size_t ReserveBytes()
{
    return std::max({WindowRoom::AddFixtures(kMaxUniverses), WindowRoom::Print(0), WindowRoom::Preview(0),
                     WindowRoom::LiveBoard()});
}

bool TakeReserve()
{
    if (!MemoryRoom::TakeReserve(ReserveBytes()))
        return false;
    MemoryRoom::RetryAllocations();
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
    // What the start took beyond its estimate shows now: short of room for
    // a click, the reserve is given back at once and the user told.
    MemoryRoom::For(InputRoom::Room());
}
