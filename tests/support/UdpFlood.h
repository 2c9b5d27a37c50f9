// Floods for the socket readers: datagrams queued on loopback before the
// event loop runs, and a sender thread that never pauses. The reader under
// test must hand the event loop back after each batch, so the 25 ms tick
// keeps its turn however much arrives.
#pragma once

#include "TestWaits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace flood {

// address: 127.0.0.0/8 only; anything else becomes 127.0.0.1.
inline sockaddr_in Loopback(quint16 port, const char* address = "127.0.0.1")
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    if (::inet_pton(AF_INET, address, &to.sin_addr) != 1 || (ntohl(to.sin_addr.s_addr) >> 24) != 127)
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return to;
}

// Datagram k (0-based) is k + 1 bytes long, so the size of the next unread
// one tells how many the reader has taken. Loopback delivers at once: they
// all wait in the socket when this returns (those the socket had room for).
inline void QueueNumbered(quint16 port, int count, char fill, const char* address = "127.0.0.1")
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in to = Loopback(port, address);
    std::vector<char> bytes(size_t(count), fill);
    for (int k = 0; k < count; ++k)
        ::sendto(fd, bytes.data(), size_t(k + 1), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    ::close(fd);
}

// How many of the numbered datagrams the reader has taken.
inline int Taken(QUdpSocket& socket, int count)
{
    return socket.hasPendingDatagrams() ? int(socket.pendingDatagramSize()) - 1 : count;
}

// Runs the event loop until the reader has taken everything waiting on its
// socket; false when it has not within the wait.
inline bool WaitAllTaken(QUdpSocket& socket)
{
    QElapsedTimer waited;
    waited.start();
    while (socket.hasPendingDatagrams() && waited.elapsed() < kEventWaitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return !socket.hasPendingDatagrams();
}

// Runs a zero-interval timer (a tick on every turn of the event loop) until
// the reader has taken all count datagrams; true when some tick ran while it
// had taken some but not all: the reader gave the loop back between batches.
inline bool TickRanBetweenBatches(QUdpSocket& socket, int count)
{
    bool between = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const int taken = Taken(socket, count);
        between = between || (taken > 0 && taken < count);
    });
    tick.start(0);
    QElapsedTimer waited;
    waited.start();
    while (Taken(socket, count) < count && waited.elapsed() < kEventWaitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return between;
}

// A thread sending one datagram to a loopback port as fast as it can, until
// stopped or a bound of datagrams is reached.
class Sender
{
public:
    static constexpr long long kMaxDatagrams = 50'000'000;

    Sender(quint16 port, QByteArray datagram) : m_datagram(std::move(datagram))
    {
        m_thread = std::thread([this, port] {
            const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
            const sockaddr_in to = Loopback(port);
            while (!m_stop.load() && m_sent.load() < kMaxDatagrams) {
                ::sendto(fd, m_datagram.constData(), size_t(m_datagram.size()), 0,
                         reinterpret_cast<const sockaddr*>(&to), sizeof to);
                m_sent.fetch_add(1);
            }
            ::close(fd);
            m_done.store(true);
        });
    }
    ~Sender() { Stop(); }

    void Stop()
    {
        m_stop.store(true);
        if (m_thread.joinable())
            m_thread.join();
    }
    long long Sent() const { return m_sent.load(); }
    bool Sending() const { return !m_done.load(); }

private:
    QByteArray m_datagram;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    std::atomic<long long> m_sent{0};
    std::thread m_thread;
};

// Counts ticks of a 25 ms timer while the sender floods; the number of
// ticks that ran before the sender stopped on its own. A reader that never
// gives the loop back lets none run until the flood is over.
inline int TicksDuringFlood(Sender& sender, int ticksWanted)
{
    int ticks = 0;
    int duringFlood = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        // One wait may run more than one tick.
        if (ticks == ticksWanted)
            return;
        ++ticks;
        if (sender.Sending())
            ++duringFlood;
    });
    tick.start(25);
    QElapsedTimer waited;
    waited.start();
    while (ticks < ticksWanted && waited.elapsed() < kEventWaitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    sender.Stop();
    return duringFlood;
}

} // namespace flood
