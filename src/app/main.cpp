// Program start: one instance per user session. A second start hands its
// project path to the first instance and ends; the first builds the main
// window and runs until its last window closes. A start short of memory is
// decided before the toolkit or a box works, and ends with a word and a
// status, never a signal or a wait without end.
#include "Orvane.h"
#include "ProgramStart.h"
#include "RoomApplication.h"
#include "ShellSeams.h"
#include "SingleApplication.h"
#include "StartRoom.h"

#include <new>

int main(int argc, char** argv)
{
    StartRoom::PrepareProcess();
    CShellDialogs boxes;
    if (!StartRoom::ForToolkit())
        return RefuseStart(false, QString(), boxes);
    CRoomApplication app(argc, argv);
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    const bool pool = StartRoom::PrepareThreadPool();

    // Toolkit options are gone from argv now; what remains is ours.
    const QString projectPath = argc > 1 ? QString::fromUtf8(argv[1]) : QString();
    int exitCode = 0;
    {
        SingleApplication guard(QStringLiteral("Orvane"), &app);
        if (guard.isRunning()) {
            if (argc > 1)
                guard.sendMessage(projectPath, 500);
            return 0;
        }

        // Deletes itself when closed; the live board, when asked for at
        // start, is opened by the window, which then stays hidden behind it.
        Orvane* window = nullptr;
        if (!pool || !RoomToStart() || !TakeReserve())
            return RefuseStart(true, QCoreApplication::applicationDirPath(), boxes);
        try {
            window = new Orvane(projectPath);
            if (!window->IsLiveBoardShown())
                window->showMaximized();
            PrepareToolkit(window);
        } catch (const std::bad_alloc&) {
            return RefuseStart(true, QCoreApplication::applicationDirPath(), boxes);
        }
        QObject::connect(&guard, &SingleApplication::messageReceived, window,
                         &Orvane::handleMessage);
        exitCode = app.Run();
    }
    return exitCode;
}
