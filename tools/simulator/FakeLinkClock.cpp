/*
 * Moves virtual time only when asked: each pause or busy-wait turn first runs the idle handlers,
 * then advances the clock, firing scheduled actions in due-time order with the clock set to each
 * one's time.
 */
#include "FakeLinkClock.h"

#include <QCoreApplication>

void CFakeLinkClock::SleepMs(int ms)
{
    m_sleeps.push_back(ms);
    RunIdle();
    // A negative pause is recorded as asked but moves the clock by zero.
    AdvanceTo(m_now + std::max(ms, 0));
}

void CFakeLinkClock::BusyWait()
{
    RunIdle();
    AdvanceTo(m_now + m_busyWaitMs);
}

void CFakeLinkClock::ProcessEvents()
{
    RunIdle();
    // A loopback datagram sent just now is delivered by the next turns of the loop.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    if (m_eventHook)
        m_eventHook();
}

void CFakeLinkClock::CallAt(qint64 at, std::function<void()> action)
{
    if (at <= m_now) {
        action();
        return;
    }
    m_actions.emplace(at, std::move(action));
}

int CFakeLinkClock::AddIdleHandler(std::function<void()> handler)
{
    m_idleHandlers.emplace_back(m_nextHandlerId, std::move(handler));
    return m_nextHandlerId++;
}

void CFakeLinkClock::RemoveIdleHandler(int id)
{
    for (auto it = m_idleHandlers.begin(); it != m_idleHandlers.end(); ++it)
        if (it->first == id) {
            m_idleHandlers.erase(it);
            return;
        }
}

void CFakeLinkClock::AdvanceTo(qint64 at)
{
    while (!m_actions.empty() && m_actions.begin()->first <= at) {
        auto first = m_actions.begin();
        // Each action is moved out and erased before it runs, and begin() is reread each pass, so
        // an action may schedule another up to at and it still runs in this call.
        m_now = std::max(m_now, first->first);
        std::function<void()> action = std::move(first->second);
        m_actions.erase(first);
        action();
    }
    m_now = std::max(m_now, at);
}

void CFakeLinkClock::RunIdle()
{
    // Indexed, so a handler may add handlers without invalidating the loop.
    for (std::size_t i = 0; i < m_idleHandlers.size(); ++i)
        m_idleHandlers[i].second();
}
