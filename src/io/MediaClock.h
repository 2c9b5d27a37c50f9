// The play clock of the media player: a monotonic millisecond count. The player
// reads play time only through it, so tests step time by hand instead of
// waiting for a real clock.
#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

class CMediaClock
{
public:
    virtual ~CMediaClock() = default;
    virtual qint64 NowMs() const = 0;   // milliseconds from any fixed origin, never going back
};

// The clock the player uses unless it is given another.
class CMediaSteadyClock : public CMediaClock
{
public:
    CMediaSteadyClock() { m_timer.start(); }
    qint64 NowMs() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};
