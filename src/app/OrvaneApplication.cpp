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
        // The reserve's listener has the main window tell, from the event loop.
        MemoryRoom::GiveBackReserve();
        return false;
    }
}
