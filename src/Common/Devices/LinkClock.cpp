/*
 * Gives the system clock its real thread pause and event processing.
 */
#include "LinkClock.h"

#include <QCoreApplication>
#include <QThread>

void CSystemLinkClock::SleepMs(int ms)
{
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

void CSystemLinkClock::ProcessEvents()
{
    QCoreApplication::processEvents();
}
