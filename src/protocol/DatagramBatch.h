// The one way both programs read their UDP sockets: a bounded batch of
// datagrams per readyRead, so a sender that never pauses cannot hold the
// 25 ms tick back, and no burst of any length leaves a socket deaf. Used by
// the remote-control server, Art-Net, the interface socket and Nimbra
// Remote's link. Header only: the protocol library it lives in, which both
// programs link, links no network module.
#pragma once

#include <QtGlobal>

#include <utility>

// Datagrams read in one turn of the event loop; the rest wait for the next.
constexpr int kDatagramBatch = 64;
// A buffer of this size takes any datagram whole.
constexpr int kMaxUdpDatagram = 65536;

// The toolkit's unbuffered datagram socket marks data pending when it
// announces readyRead and clears the mark only in a read. A readyRead
// handled without a read keeps the mark, and the next datagram then turns
// the socket's read notifier off for good. So a batch always starts with a
// read, found datagram or not, and the reader queues no call of its own for
// the rest: a queued read that empties the socket ahead of a notification
// already due is what left readyRead without a read. The read notifier fires
// again on the next turn while datagrams wait, and that brings the next batch.
//
//     CDatagramBatch<QUdpSocket> batch(*m_socket, m_buffer.data(), kMaxDatagram);
//     while (batch.Next())
//         Handle(batch.Size(), batch.Sender());
//
// Next() must not be called once the socket may have been deleted.
template <class Socket>
class CDatagramBatch
{
public:
    using Address = decltype(std::declval<Socket&>().peerAddress());

    // A datagram longer than capacity is cut to it.
    CDatagramBatch(Socket& socket, char* buffer, qint64 capacity, int limit = kDatagramBatch)
        : m_socket(socket), m_buffer(buffer), m_capacity(capacity), m_limit(limit)
    {
    }

    // Takes the next datagram that holds bytes into the buffer; false once
    // the socket is empty, unbound, or the batch has had its reads. Empty
    // datagrams are taken and passed over.
    bool Next()
    {
        while (m_reads < m_limit && m_socket.state() == Socket::BoundState) {
            // The first read goes ahead even when nothing waits: it clears the
            // mark of a readyRead whose datagrams were taken elsewhere.
            if (m_reads > 0 && !m_socket.hasPendingDatagrams())
                break;
            ++m_reads;
            m_size = m_socket.readDatagram(m_buffer, m_capacity, &m_sender);
            if (m_size > 0)
                return true;
        }
        m_size = 0;
        return false;
    }

    qint64 Size() const { return m_size; }
    const Address& Sender() const { return m_sender; }

private:
    Socket& m_socket;
    char* m_buffer;
    qint64 m_capacity;
    int m_limit;
    int m_reads = 0;
    qint64 m_size = 0;
    Address m_sender;
};
