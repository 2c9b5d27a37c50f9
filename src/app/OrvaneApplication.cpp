#include "OrvaneApplication.h"

#include "MemoryRoom.h"

#include <new>

COrvaneApplication::COrvaneApplication(int& argc, char** argv) : QApplication(argc, argv)
{
}

bool COrvaneApplication::notify(QObject* receiver, QEvent* event)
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
