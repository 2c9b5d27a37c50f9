// A link clock that only moves when the link waits: pauses advance it at once,
// each turn of a busy wait costs one millisecond, and simulated interfaces hang
// their delayed replies on it. Device tests give it to the device manager and
// to the simulators so that five-second time-outs run in no time.
#pragma once

#include "LinkClock.h"

#include <functional>
#include <map>
#include <vector>

class CFakeLinkClock : public CLinkClock
{
public:
    qint64 NowMs() override { return m_now; }
    void SleepMs(int ms) override;
    void BusyWait() override;
    void ProcessEvents() override;

    // Runs action when the clock reaches at (at once when it has).
    void CallAt(qint64 at, std::function<void()> action);
    // Runs before the clock moves and when events are processed: a loopback
    // peer takes its datagrams here, so they are stamped with the time they were sent.
    int AddIdleHandler(std::function<void()> handler);
    void RemoveIdleHandler(int id);
    // Runs after the events of each ProcessEvents: what else the event loop
    // would have done meanwhile, such as a timer tick.
    void SetEventHook(std::function<void()> hook) { m_eventHook = std::move(hook); }
    void AdvanceTo(qint64 at);

    std::vector<int> m_sleeps;   // every pause asked for, in order
    int m_busyWaitMs = 1;        // what one turn of a busy wait costs

private:
    void RunIdle();

    qint64 m_now = 0;
    std::multimap<qint64, std::function<void()>> m_actions;
    std::vector<std::pair<int, std::function<void()>>> m_idleHandlers;
    int m_nextHandlerId = 1;
    std::function<void()> m_eventHook;
};
