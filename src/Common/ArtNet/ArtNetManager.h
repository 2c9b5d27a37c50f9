// Sends the show's universes to Art-Net nodes on the local network, beside or
// instead of the DMX interfaces. Owns one UDP socket on the Art-Net port,
// finds nodes by polling and lists one record per node that answers. Created
// by the main window on first use, which polls and sends every output tick;
// the Art-Net options page lists the nodes. The poll destinations and the port
// are seams, so tests play the nodes on loopback.
#pragma once

#include "ArtNetNode.h"
#include "DatagramBatch.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QUdpSocket;

Q_DECLARE_LOGGING_CATEGORY(lcArtNet)

class CArtNetManager : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 kArtNetPort = 6454;
    static constexpr int kPollSize = 14;
    static constexpr int kDmxSlots = 512;
    static constexpr int kDmxHeaderSize = 18;
    static constexpr int kDmxSize = kDmxHeaderSize + kDmxSlots;   // 530
    static constexpr int kPollReplyMinSize = 194;                  // through SwOut[3]
    static constexpr int kMaxDatagram = 1500;                      // larger ones are cut; nothing read lies beyond
    static constexpr int kReadBatch = kDatagramBatch;              // datagrams read in one turn of the event loop

    explicit CArtNetManager(QObject* parent = nullptr);
    ~CArtNetManager() override;

    // Seams: where the poll for the original 2.x network goes (2.255.255.255)
    // and the UDP port bound and sent to (6454). Set before OpenSocket.
    void SetPollAddress(const QHostAddress& address);
    void SetPort(quint16 port) { m_port = port; }

    // The network of the interface chosen for Art-Net: the poll also goes to
    // its directed broadcast. A null netmask leaves only the 2.x poll.
    void SetNetwork(const QHostAddress& address, const QHostAddress& netmask);
    // Where each poll goes, directed broadcast first.
    const QVector<QHostAddress>& PollDestinations() const { return m_pollDestinations; }

    // The broadcast address of the network of address/netmask; null when
    // either is missing or not IPv4, or the mask leaves no broadcast (a
    // non-contiguous mask, /0, /31, /32).
    static QHostAddress DirectedBroadcast(const QHostAddress& address, const QHostAddress& netmask);
    // The directed broadcast, then standard when it is another address.
    static QVector<QHostAddress> ComputePollDestinations(const QHostAddress& address, const QHostAddress& netmask,
                                                         const QHostAddress& standard);
    // The netmask a local interface holds for the dotted address; null when
    // no interface holds it.
    static QHostAddress InterfaceNetmask(const QString& address);

    // Binds (again) to the Art-Net port, on the given dotted address when
    // useAddress is set, else on every local IPv4 address. The port is shared,
    // so another Art-Net program on this computer may hold it too. False
    // leaves the manager closed.
    bool OpenSocket(const QString& address, bool useAddress);
    bool IsOpen() const { return m_open; }
    QString BoundAddress() const { return m_boundAddress; }
    // The local address the polls leave from: the bound one, or, bound to
    // every address, the one the system routes the first poll through (the
    // bound text when it routes none); empty while closed.
    QString GetLocalAddress() const;

    void SendArtPoll();
    // Sends the 512 levels to one port of a listed node; does nothing for a
    // node or port that is not listed, or while closed.
    void SendArtDmx(int nodeIndex, int portIndex, const quint8* levels);
    // The same packet, held until FlushArtDmx (or until the batch is full) so
    // the universes of one tick leave together: on Linux in one system call
    // per kDmxBatch packets, those queued in a row for one node as one
    // message the kernel cuts into datagrams where the route allows.
    // Nothing is allocated per packet.
    void QueueArtDmx(int nodeIndex, int portIndex, const quint8* levels);
    void FlushArtDmx();
    static constexpr int kDmxBatch = 64;
    // System calls made to send ArtDmx packets since the manager was made.
    long long DmxSendCalls() const { return m_dmxSendCalls; }

    int GetNodeCount() const { return m_nodes.size(); }
    // The node at index; an empty record (no ports) for an index not listed.
    const ArtNetNode& GetNode(int index) const;
    void ClearNodes() { m_nodes.clear(); }

    // One received datagram: lists the node when it is a poll reply. Every
    // field is read through a bounds check, so any bytes are safe here.
    void analysePacket(const QByteArray& packet, const QString& sender);

    // Seam: the clock (ms) of the foreign-packet log's intervals; none = a
    // steady clock of its own.
    void SetLogClock(std::function<qint64()> nowMs);
    // A foreign packet's hex line is written for the first packet of each
    // kind (OpCode, or not Art-Net at all) from each sender; the others are
    // counted and reported once per interval.
    static constexpr qint64 kForeignLogIntervalMs = 10000;
    static constexpr int kMaxForeignKinds = 64;   // senders and kinds listed; more are counted together

    // The packets as they were last built, for inspection.
    const std::array<quint8, kPollSize>& PollPacket() const { return m_pollPacket; }
    const std::array<quint8, kDmxSize>& DmxPacket() const { return m_lastDmx ? *m_lastDmx : m_dmxPacket; }

signals:
    // A node was listed; a further reply of a listed node only refreshes its record.
    void nodeDetected();

public slots:
    void ReadNodeData();

private:
    QUdpSocket* m_socket = nullptr;   // child, created on first opening
    bool m_open = false;
    bool m_boundToAll = false;
    QString m_boundAddress;
    QHostAddress m_pollAddress{QStringLiteral("2.255.255.255")};
    QHostAddress m_networkAddress;
    QHostAddress m_netmask;
    QVector<QHostAddress> m_pollDestinations{m_pollAddress};
    quint16 m_port = kArtNetPort;

    QVector<ArtNetNode> m_nodes;   // in order of first reply
    std::array<quint8, kPollSize> m_pollPacket{};
    std::array<quint8, kDmxSize> m_dmxPacket{};   // the header every ArtDmx starts from
    const std::array<quint8, kDmxSize>* m_lastDmx = nullptr;   // the last one built, in the queue
    std::array<char, kMaxDatagram> m_readBuffer{};

    // The foreign-packet log.
    struct ForeignKind
    {
        QString sender;
        int kind;            // OpCode, -1 when not Art-Net
        int unreported;      // packets since the last report
    };
    void LogForeignPacket(const QByteArray& packet, const QString& sender);
    void ReportForeignPackets(qint64 now);
    std::vector<ForeignKind> m_foreign;
    int m_foreignOthers = 0;
    QElapsedTimer m_logClock;
    std::function<qint64()> m_logNowMs;
    qint64 m_logIntervalStart = 0;

    // Packets queued for the next flush, built in place; sized once.
    struct QueuedDmx
    {
        std::array<quint8, kDmxSize> bytes;
        quint32 ipv4;        // destination; 0 when not IPv4, sent through the socket
        int node;
    };
    std::unique_ptr<std::array<QueuedDmx, kDmxBatch>> m_queue;
    int m_queued = 0;
    long long m_dmxSendCalls = 0;
    struct SendBuffers;                        // the platform's per-message records
    std::unique_ptr<SendBuffers> m_send;
    bool m_segmenting = false;                 // the kernel cuts a node's packets apart
    // Fills the message records for the queued packets [from, count) that go
    // to IPv4 nodes; returns how many messages they make.
    int BuildDmxMessages(int from, int count);
};
