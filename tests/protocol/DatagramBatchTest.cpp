// The shared socket reading on real loopback sockets: clumps longer than a
// batch, the loop given back between batches, and what one read takes.
#include "DatagramBatch.h"

#include "TestWaits.h"
#include "UdpFlood.h"

#include <QCoreApplication>
#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Long enough for a notification already due to be handled on an idle
// loop; the wait proves that a datagram is NOT read.
constexpr int kDeafWaitMs = 300;

enum class ReadKind
{
    OldLoop,          // the loop the readers had: a batch, then a queued call for the rest
    Batch,            // a batch per readyRead
    BatchAndQueued,   // a batch per readyRead, and another queued after each
};

// A socket on 127.0.0.1 read as one of the kinds above; counts what it
// takes and the most one readyRead took.
class Reader : public QObject
{
public:
    explicit Reader(ReadKind kind) : m_kind(kind)
    {
        m_bound = m_socket.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        connect(&m_socket, &QUdpSocket::readyRead, this, &Reader::OnReadyRead);
    }

    bool m_bound = false;
    QUdpSocket m_socket;
    std::vector<QByteArray> m_taken;   // the first kKept, in order
    int m_count = 0;
    QByteArray m_last;
    int m_mostPerReadyRead = 0;

private:
    void OnReadyRead()
    {
        const int before = m_count;
        Read();
        m_mostPerReadyRead = std::max(m_mostPerReadyRead, m_count - before);
    }

    void Read()
    {
        if (m_kind == ReadKind::OldLoop) {
            ReadOld();
            return;
        }
        CDatagramBatch<QUdpSocket> batch(m_socket, m_buffer.data(), int(m_buffer.size()));
        while (batch.Next())
            Take(batch.Size());
        if (m_kind == ReadKind::BatchAndQueued && !m_queued && m_socket.hasPendingDatagrams()) {
            m_queued = true;
            QMetaObject::invokeMethod(this, [this] { m_queued = false; Read(); }, Qt::QueuedConnection);
        }
    }

    // Kept here only to show what went wrong with it.
    void ReadOld()
    {
        m_queued = false;
        for (int n = 0; n < kDatagramBatch && m_socket.hasPendingDatagrams(); ++n) {
            const qint64 size = m_socket.readDatagram(m_buffer.data(), int(m_buffer.size()));
            if (size > 0)
                Take(size);
        }
        if (!m_queued && m_socket.hasPendingDatagrams()) {
            m_queued = true;
            QMetaObject::invokeMethod(this, &Reader::ReadOld, Qt::QueuedConnection);
        }
    }

    void Take(qint64 size)
    {
        constexpr size_t kKept = 4096;   // a flood is counted, not kept
        m_last = QByteArray(m_buffer.data(), int(size));
        if (m_taken.size() < kKept)
            m_taken.push_back(m_last);
        ++m_count;
    }

    ReadKind m_kind;
    bool m_queued = false;
    std::vector<char> m_buffer = std::vector<char>(kMaxUdpDatagram);
};

void Send(quint16 port, const QByteArray& datagram)
{
    QUdpSocket sender;
    sender.writeDatagram(datagram, QHostAddress(QStringLiteral("127.0.0.1")), port);
}

} // namespace

// A clump one datagram longer than a batch, or far longer, sent back to
// back: the old loop empties the socket in a queued call just before the
// notification already due, which then finds nothing to read; the next
// datagram turns the socket's notifier off and nothing is read again.
// Reading at least once per readyRead keeps the socket hearing, with or
// without a queued call of its own.
TEST(DatagramBatchTest, NoClumpLeavesTheSocketDeafTheOldLoopWent)
{
    struct Case
    {
        ReadKind kind;
        int clump;
        bool hears;
        const char* what;
    };
    for (const Case& c : {Case{ReadKind::OldLoop, kDatagramBatch, true, "old loop, one batch"},
                          Case{ReadKind::OldLoop, kDatagramBatch + 1, false, "old loop, one more than a batch"},
                          Case{ReadKind::OldLoop, 300, false, "old loop, 300"},
                          Case{ReadKind::Batch, kDatagramBatch + 1, true, "batch, one more than a batch"},
                          Case{ReadKind::Batch, 300, true, "batch, 300"},
                          Case{ReadKind::BatchAndQueued, kDatagramBatch + 1, true, "batch and queued, 65"},
                          Case{ReadKind::BatchAndQueued, 300, true, "batch and queued, 300"}}) {
        Reader reader(c.kind);
        ASSERT_TRUE(reader.m_bound);
        const quint16 port = reader.m_socket.localPort();
        flood::QueueNumbered(port, c.clump, 'x');
        ASSERT_TRUE(flood::WaitAllTaken(reader.m_socket)) << c.what;
        const size_t clumpTaken = reader.m_taken.size();
        EXPECT_GE(clumpTaken, size_t(kDatagramBatch)) << c.what;

        const int before = reader.m_count;
        Send(port, "after");
        Send(port, "and again");
        if (c.hears) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return reader.m_count >= before + 2; }, kEventWaitMs)) << c.what;
        } else {
            // Once they wait in the socket, a reader that still hears has its
            // notification due.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return reader.m_socket.hasPendingDatagrams() || reader.m_count > before; }, kEventWaitMs))
                << c.what;
            QTest::qWait(kDeafWaitMs);
        }
        const std::vector<QByteArray> after(reader.m_taken.begin() + long(clumpTaken), reader.m_taken.end());
        if (c.hears)
            EXPECT_EQ(after, (std::vector<QByteArray>{"after", "and again"})) << c.what;
        else
            EXPECT_TRUE(after.empty() && reader.m_socket.hasPendingDatagrams()) << c.what;
        EXPECT_LE(reader.m_mostPerReadyRead, kDatagramBatch) << c.what;
    }
}

// The rest of a clump waits for the next turn of the event loop, and
// whatever a flood brings, a 25 ms timer keeps its turn.
TEST(DatagramBatchTest, TheLoopTurnsBetweenBatches)
{
    Reader reader(ReadKind::Batch);
    ASSERT_TRUE(reader.m_bound);
    const int clump = 3 * kDatagramBatch + 1;
    flood::QueueNumbered(reader.m_socket.localPort(), clump, 'x');
    EXPECT_TRUE(flood::TickRanBetweenBatches(reader.m_socket, clump));
    EXPECT_EQ(reader.m_count, clump);
    EXPECT_EQ(reader.m_last.size(), clump) << "in the order sent";

    flood::Sender sender(reader.m_socket.localPort(), QByteArray(29, '\x5a'));
    EXPECT_EQ(flood::TicksDuringFlood(sender, 20), 20);
    EXPECT_TRUE(flood::WaitAllTaken(reader.m_socket));
    Send(reader.m_socket.localPort(), "after the flood");
    EXPECT_TRUE(QTest::qWaitFor([&] { return reader.m_last == "after the flood"; }, kEventWaitMs));
    EXPECT_TRUE(flood::WaitAllTaken(reader.m_socket));
    EXPECT_EQ(reader.m_last, "after the flood");
}

// One Next() takes one datagram with its sender, cut to the buffer; empty
// datagrams are taken and passed over; an unbound socket is not read.
TEST(DatagramBatchTest, WhatOneReadTakes)
{
    QUdpSocket socket;
    ASSERT_TRUE(socket.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    QUdpSocket peer;
    ASSERT_TRUE(peer.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    for (const QByteArray& datagram : {QByteArray(), QByteArray("0123456789"), QByteArray(), QByteArray("ab")})
        peer.writeDatagram(datagram, QHostAddress(QStringLiteral("127.0.0.1")), socket.localPort());
    ASSERT_TRUE(socket.waitForReadyRead(kEventWaitMs));

    char buffer[4];
    CDatagramBatch<QUdpSocket> batch(socket, buffer, sizeof buffer);
    ASSERT_TRUE(batch.Next());
    EXPECT_EQ(QByteArray(buffer, int(batch.Size())), "0123");
    EXPECT_EQ(batch.Sender(), QHostAddress(QStringLiteral("127.0.0.2")));
    ASSERT_TRUE(batch.Next());
    EXPECT_EQ(QByteArray(buffer, int(batch.Size())), "ab");
    EXPECT_FALSE(batch.Next());
    EXPECT_EQ(batch.Size(), 0);

    // A batch ends after its reads, empty datagrams counted.
    for (int i = 0; i < 3; ++i)
        peer.writeDatagram(QByteArray(), QHostAddress(QStringLiteral("127.0.0.1")), socket.localPort());
    peer.writeDatagram(QByteArray("late"), QHostAddress(QStringLiteral("127.0.0.1")), socket.localPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.pendingDatagramSize() == 0; }, kEventWaitMs));
    CDatagramBatch<QUdpSocket> short3(socket, buffer, sizeof buffer, 3);
    EXPECT_FALSE(short3.Next());
    EXPECT_TRUE(socket.hasPendingDatagrams());
    CDatagramBatch<QUdpSocket> next(socket, buffer, sizeof buffer, 3);
    EXPECT_TRUE(next.Next());
    EXPECT_EQ(QByteArray(buffer, int(next.Size())), "late");

    socket.abort();
    CDatagramBatch<QUdpSocket> closed(socket, buffer, sizeof buffer);
    EXPECT_FALSE(closed.Next());
}
