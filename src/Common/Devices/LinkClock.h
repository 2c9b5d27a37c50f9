// Time as the interface link sees it: the clock of the reply time-outs, the
// pauses between commands and resends, the turns of the USB busy wait and the
// event processing of the Wi-Fi wait. The device manager uses the system clock
// unless a test hands it another, so waits of seconds run instantly there.
#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

class CLinkClock
{
public:
    virtual ~CLinkClock() = default;

    // Monotonic milliseconds.
    virtual qint64 NowMs() = 0;
    // A plain pause of the calling thread.
    virtual void SleepMs(int ms) = 0;
    // One turn of a busy wait; the system clock does nothing.
    virtual void BusyWait() = 0;
    // Lets queued events (socket reads among them) run.
    virtual void ProcessEvents() = 0;
};

class CSystemLinkClock : public CLinkClock
{
public:
    CSystemLinkClock() { m_timer.start(); }

    qint64 NowMs() override { return m_timer.elapsed(); }
    void SleepMs(int ms) override;
    void BusyWait() override {}
    void ProcessEvents() override;

private:
    QElapsedTimer m_timer;
};
