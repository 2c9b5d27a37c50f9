#include "RoomApplication.h"

#include "MemoryRoom.h"

#include <QWidget>

#include <new>

CRoomApplication::CRoomApplication(int& argc, char** argv) : QApplication(argc, argv)
{
}

int CRoomApplication::Run()
{
    for (;;) {
        try {
            return exec();
        } catch (const std::bad_alloc&) {
            MemoryRoom::GiveBackReserve();
        }
        // A quit the failure overtook is not undone.
        bool shown = false;
        for (const QWidget* window : topLevelWidgets())
            shown = shown || window->isVisible();
        if (!shown)
            return 0;
    }
}

bool CRoomApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        // The main window's input filter sees the reserve given back and
        // tells the user from the event loop.
        MemoryRoom::GiveBackReserve();
        return false;
    }
}
