#include "ArtNetManager.h"

#include <QNetworkInterface>
#include <QUdpSocket>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_LINUX
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/udp.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcArtNet, "orvane.artnet")

namespace {

const char kId[8] = {'A', 'r', 't', '-', 'N', 'e', 't', '\0'};

// Offsets of the poll reply fields read.
constexpr int kOpCodeOffset = 8;
constexpr int kSubSwitchOffset = 19;
constexpr int kLongNameOffset = 44;
constexpr int kLongNameSize = 64;
constexpr int kNumPortsLoOffset = 173;
constexpr int kSwOutOffset = 190;
constexpr int kBindIndexOffset = 211;

constexpr quint8 kOpPollReplyLo = 0x00;   // OpPollReply 0x2100, little-endian
constexpr quint8 kOpPollReplyHi = 0x21;

// A field beyond the end of a short reply reads as 0.
quint8 ByteAt(const QByteArray& packet, int offset)
{
    return offset < packet.size() ? quint8(packet[offset]) : 0;
}

QString SwitchText(int digit)
{
    return QStringLiteral("0x0") + QString::number(digit & 0x0F, 16);
}

} // namespace

#ifdef Q_OS_LINUX
namespace {

// The segment size a message carries for the kernel to cut it into ArtDmx
// datagrams; aligned as the kernel reads it.
union SegmentControl
{
    char bytes[CMSG_SPACE(sizeof(quint16))];
    cmsghdr header;
};

// The most datagrams one segmented message may carry on any kernel that segments.
constexpr int kMaxSegments = 64;

} // namespace

struct CArtNetManager::SendBuffers
{
    std::array<mmsghdr, kDmxBatch> messages{};
    std::array<iovec, kDmxBatch> vectors{};
    std::array<sockaddr_in, kDmxBatch> destinations{};
    std::array<SegmentControl, kDmxBatch> controls{};
    std::array<int, kDmxBatch> firstPacket{};   // of each message, in the queue
};
#else
struct CArtNetManager::SendBuffers
{
};
#endif

CArtNetManager::CArtNetManager(QObject* parent)
    : QObject(parent), m_queue(std::make_unique<std::array<QueuedDmx, kDmxBatch>>()),
      m_send(std::make_unique<SendBuffers>())
{
    std::memcpy(m_pollPacket.data(), kId, sizeof kId);
    m_pollPacket[8] = 0x00;    // OpCode 0x2000 (OpPoll), low byte first
    m_pollPacket[9] = 0x20;
    m_pollPacket[10] = 0x00;   // ProtVer 14, high byte first
    m_pollPacket[11] = 0x0E;
    m_pollPacket[12] = 0x06;   // TalkToMe: reply when the node changes; send diagnostics
    m_pollPacket[13] = 0x00;   // Priority

    std::memcpy(m_dmxPacket.data(), kId, sizeof kId);
    m_dmxPacket[8] = 0x00;     // OpCode 0x5000 (OpDmx), low byte first
    m_dmxPacket[9] = 0x50;
    m_dmxPacket[10] = 0x00;    // ProtVer 14, high byte first
    m_dmxPacket[11] = 0x0E;
    m_dmxPacket[12] = 0x00;    // Sequence: 0 = sequencing off
    m_dmxPacket[13] = 0x00;    // Physical
    m_dmxPacket[14] = 0x00;    // SubUni, per send
    m_dmxPacket[15] = 0x00;    // Net, per send
    m_dmxPacket[16] = kDmxSlots >> 8;     // Length 512, high byte first
    m_dmxPacket[17] = kDmxSlots & 0xFF;
}

CArtNetManager::~CArtNetManager()
{
    if (m_socket && m_open)
        m_socket->abort();
}

bool CArtNetManager::OpenSocket(const QString& address, bool useAddress)
{
    m_queued = 0;
    if (m_open) {
        m_socket->abort();
        m_open = false;
    }
    if (!m_socket) {
        m_socket = new QUdpSocket(this);
        connect(m_socket, &QUdpSocket::readyRead, this, &CArtNetManager::ReadNodeData);
    }

    QHostAddress local(QHostAddress::AnyIPv4);   // Art-Net is IPv4 only
    if (useAddress) {
        local = QHostAddress(address);
        // An unreadable address would otherwise bind to every address.
        if (local.isNull() || local.protocol() != QAbstractSocket::IPv4Protocol)
            return false;
    }
    // Another Art-Net program (a visualiser, a node daemon) may hold the port
    // as well; both get the broadcast replies.
    if (!m_socket->bind(local, m_port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
        return false;

    m_boundAddress = address;
    m_boundToAll = !useAddress;
    m_open = true;
#ifdef Q_OS_LINUX
    // Segmenting: the packets of one tick to one node leave as one message
    // the kernel cuts into datagrams, a quarter of the per-packet work for a
    // four-port node. Kernels that cannot segment do not know the option.
    int segment = 0;
    socklen_t length = sizeof segment;
    m_segmenting = ::getsockopt(int(m_socket->socketDescriptor()), SOL_UDP, UDP_SEGMENT, &segment, &length) == 0;
#endif
    return true;
}

QString CArtNetManager::GetLocalAddress() const
{
    if (!m_open)
        return QString();
    if (!m_boundToAll || m_pollDestinations.isEmpty())
        return m_boundAddress;
#ifdef Q_OS_LINUX
    // A datagram socket that is only connected sends nothing; the system
    // picks the source address it would use.
    bool ipv4 = false;
    const quint32 destination = m_pollDestinations.front().toIPv4Address(&ipv4);
    const int fd = ipv4 ? ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0) : -1;
    if (fd >= 0) {
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(m_port);
        to.sin_addr.s_addr = htonl(destination);
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const bool routed = ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0
            && ::getsockname(fd, reinterpret_cast<sockaddr*>(&from), &length) == 0 && from.sin_addr.s_addr != 0;
        ::close(fd);
        if (routed)
            return QHostAddress(ntohl(from.sin_addr.s_addr)).toString();
    }
#endif
    return m_boundAddress;
}

void CArtNetManager::SetPollAddress(const QHostAddress& address)
{
    m_pollAddress = address;
    m_pollDestinations = ComputePollDestinations(m_networkAddress, m_netmask, m_pollAddress);
}

void CArtNetManager::SetNetwork(const QHostAddress& address, const QHostAddress& netmask)
{
    m_networkAddress = address;
    m_netmask = netmask;
    m_pollDestinations = ComputePollDestinations(m_networkAddress, m_netmask, m_pollAddress);
}

QHostAddress CArtNetManager::DirectedBroadcast(const QHostAddress& address, const QHostAddress& netmask)
{
    bool addressIpv4 = false;
    bool maskIpv4 = false;
    const quint32 ip = address.toIPv4Address(&addressIpv4);
    const quint32 mask = netmask.toIPv4Address(&maskIpv4);
    if (!addressIpv4 || !maskIpv4 || ip == 0)
        return {};
    const quint32 hostBits = ~mask;
    const bool contiguous = (hostBits & (hostBits + 1)) == 0;
    // /0 would be the limited broadcast; /31 and /32 networks have none.
    if (!contiguous || mask == 0 || hostBits < 3)
        return {};
    return QHostAddress((ip & mask) | hostBits);
}

QVector<QHostAddress> CArtNetManager::ComputePollDestinations(const QHostAddress& address,
                                                              const QHostAddress& netmask,
                                                              const QHostAddress& standard)
{
    QVector<QHostAddress> destinations;
    const QHostAddress broadcast = DirectedBroadcast(address, netmask);
    if (!broadcast.isNull())
        destinations.append(broadcast);
    if (!standard.isNull() && !standard.isEqual(broadcast, QHostAddress::TolerantConversion))
        destinations.append(standard);
    return destinations;
}

QHostAddress CArtNetManager::InterfaceNetmask(const QString& address)
{
    const QHostAddress wanted(address);
    if (wanted.isNull())
        return {};
    for (const QNetworkInterface& networkInterface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry& entry : networkInterface.addressEntries()) {
            if (entry.ip().isEqual(wanted, QHostAddress::TolerantConversion))
                return entry.netmask();
        }
    }
    return {};
}

void CArtNetManager::SendArtPoll()
{
    if (!m_open)
        return;
    for (const QHostAddress& destination : m_pollDestinations)
        m_socket->writeDatagram(reinterpret_cast<const char*>(m_pollPacket.data()), kPollSize, destination,
                                m_port);
}

void CArtNetManager::SendArtDmx(int nodeIndex, int portIndex, const quint8* levels)
{
    QueueArtDmx(nodeIndex, portIndex, levels);
    FlushArtDmx();
}

void CArtNetManager::QueueArtDmx(int nodeIndex, int portIndex, const quint8* levels)
{
    if (!m_open || !levels || nodeIndex < 0 || nodeIndex >= m_nodes.size())
        return;
    const ArtNetNode& node = m_nodes[nodeIndex];
    if (portIndex < 0 || portIndex >= node.GetPortCount())
        return;

    if (m_queued == kDmxBatch)
        FlushArtDmx();
    // Built where it waits to be sent: the levels are copied once.
    QueuedDmx& queued = (*m_queue)[std::size_t(m_queued++)];
    const int universe = node.m_ports[portIndex].m_universe;
    std::memcpy(queued.bytes.data(), m_dmxPacket.data(), kDmxHeaderSize);
    queued.bytes[14] = quint8(universe & 0xFF);          // SubUni
    queued.bytes[15] = quint8((universe >> 8) & 0xFF);   // Net
    std::memcpy(queued.bytes.data() + kDmxHeaderSize, levels, kDmxSlots);
    m_lastDmx = &queued.bytes;
    queued.ipv4 = node.m_ipv4;
    queued.node = nodeIndex;
}

void CArtNetManager::FlushArtDmx()
{
    const int count = m_queued;
    m_queued = 0;
    if (!m_open || count == 0)
        return;
#ifdef Q_OS_LINUX
    const int fd = int(m_socket->socketDescriptor());
    if (fd >= 0) {
        SendBuffers& b = *m_send;
        int batched = BuildDmxMessages(0, count);
        // A datagram the kernel refuses is dropped, as a single send would
        // drop it; the rest still leave.
        int sent = 0;
        while (sent < batched) {
            const int n = ::sendmmsg(fd, b.messages.data() + sent, unsigned(batched - sent), 0);
            ++m_dmxSendCalls;
            if (n > 0) {
                sent += n;
                continue;
            }
            const int error = errno;
            if (error == EINTR)
                continue;
            if (b.messages[std::size_t(sent)].msg_hdr.msg_controllen != 0
                && (error == EIO || error == EINVAL || error == EOPNOTSUPP || error == ENOPROTOOPT)) {
                // This route cannot segment (an interface without checksum
                // offload, a socket without checksums): from here on every
                // packet leaves as a message of its own.
                m_segmenting = false;
                batched = BuildDmxMessages(b.firstPacket[std::size_t(sent)], count);
                sent = 0;
                continue;
            }
            ++sent;
        }
        for (int i = 0; i < count; ++i) {
            const QueuedDmx& queued = (*m_queue)[std::size_t(i)];
            if (queued.ipv4 == 0 && queued.node < m_nodes.size() && ++m_dmxSendCalls)
                m_socket->writeDatagram(reinterpret_cast<const char*>(queued.bytes.data()), kDmxSize,
                                        m_nodes[queued.node].m_address, m_port);
        }
        return;
    }
#endif
    for (int i = 0; i < count; ++i) {
        const QueuedDmx& queued = (*m_queue)[std::size_t(i)];
        if (queued.node < m_nodes.size() && ++m_dmxSendCalls)
            m_socket->writeDatagram(reinterpret_cast<const char*>(queued.bytes.data()), kDmxSize,
                                    m_nodes[queued.node].m_address, m_port);
    }
}

#ifdef Q_OS_LINUX
int CArtNetManager::BuildDmxMessages(int from, int count)
{
    SendBuffers& b = *m_send;
    int messages = 0;
    for (int i = from; i < count; ++i) {
        QueuedDmx& queued = (*m_queue)[std::size_t(i)];
        if (queued.ipv4 == 0)
            continue;   // an IPv6 node: the socket's own path
        // The iovecs follow the queue, so the packets of a message lie side by side.
        b.vectors[std::size_t(i)].iov_base = queued.bytes.data();
        b.vectors[std::size_t(i)].iov_len = kDmxSize;
        if (m_segmenting && messages > 0) {
            msghdr& last = b.messages[std::size_t(messages - 1)].msg_hdr;
            const int first = b.firstPacket[std::size_t(messages - 1)];
            if (first + int(last.msg_iovlen) == i && (*m_queue)[std::size_t(first)].ipv4 == queued.ipv4
                && int(last.msg_iovlen) < kMaxSegments) {
                if (last.msg_iovlen++ == 1) {
                    SegmentControl& control = b.controls[std::size_t(messages - 1)];
                    last.msg_control = control.bytes;
                    last.msg_controllen = sizeof control.bytes;
                    cmsghdr* header = CMSG_FIRSTHDR(&last);
                    header->cmsg_level = SOL_UDP;
                    header->cmsg_type = UDP_SEGMENT;
                    header->cmsg_len = CMSG_LEN(sizeof(quint16));
                    const quint16 size = kDmxSize;
                    std::memcpy(CMSG_DATA(header), &size, sizeof size);
                }
                continue;
            }
        }
        const auto k = std::size_t(messages++);
        b.firstPacket[k] = i;
        b.destinations[k] = sockaddr_in{};
        b.destinations[k].sin_family = AF_INET;
        b.destinations[k].sin_port = htons(m_port);
        b.destinations[k].sin_addr.s_addr = htonl(queued.ipv4);
        b.messages[k] = mmsghdr{};
        b.messages[k].msg_hdr.msg_name = &b.destinations[k];
        b.messages[k].msg_hdr.msg_namelen = sizeof(sockaddr_in);
        b.messages[k].msg_hdr.msg_iov = &b.vectors[std::size_t(i)];
        b.messages[k].msg_hdr.msg_iovlen = 1;
    }
    return messages;
}
#endif

const ArtNetNode& CArtNetManager::GetNode(int index) const
{
    static const ArtNetNode kNoNode;
    return index >= 0 && index < m_nodes.size() ? m_nodes[index] : kNoNode;
}

void CArtNetManager::ReadNodeData()
{
    if (!m_socket)
        return;
    // The rest of a flood waits for the next turn of the event loop, so a
    // sender that never pauses cannot hold the 25 ms tick back.
    CDatagramBatch<QUdpSocket> batch(*m_socket, m_readBuffer.data(), kMaxDatagram, kReadBatch);
    while (batch.Next()) {
        // A socket bound to every address may name an IPv4 sender in IPv6 form.
        bool isIpv4 = false;
        const quint32 ipv4 = batch.Sender().toIPv4Address(&isIpv4);
        const QString senderText = isIpv4 ? QHostAddress(ipv4).toString() : batch.Sender().toString();
        analysePacket(QByteArray::fromRawData(m_readBuffer.data(), int(batch.Size())), senderText);
    }
}

void CArtNetManager::SetLogClock(std::function<qint64()> nowMs)
{
    m_logNowMs = std::move(nowMs);
}

void CArtNetManager::LogForeignPacket(const QByteArray& packet, const QString& sender)
{
    // Another console's ArtDmx or poll arrives dozens of times a second: the
    // first of each kind from each sender is written whole, the rest counted.
    const bool artNet = packet.size() >= kOpCodeOffset + 2 && std::memcmp(packet.constData(), kId, sizeof kId) == 0;
    const int kind = artNet ? ByteAt(packet, kOpCodeOffset) | ByteAt(packet, kOpCodeOffset + 1) << 8 : -1;
    // The first foreign packet starts the clock, before anything reads it.
    const bool first = !m_logClock.isValid();
    if (first)
        m_logClock.start();
    const qint64 now = m_logNowMs ? m_logNowMs() : m_logClock.elapsed();
    if (first)
        m_logIntervalStart = now;
    if (now - m_logIntervalStart >= kForeignLogIntervalMs)
        ReportForeignPackets(now);

    const auto seen = std::find_if(m_foreign.begin(), m_foreign.end(), [&](const ForeignKind& f) {
        return f.kind == kind && f.sender == sender;
    });
    if (seen != m_foreign.end()) {
        ++seen->unreported;
        return;
    }
    if (m_foreign.size() >= kMaxForeignKinds) {
        ++m_foreignOthers;   // a table of every spoofed sender would grow without end
        return;
    }
    m_foreign.push_back(ForeignKind{sender, kind, 0});
    qCDebug(lcArtNet).noquote() << "Bad packet : " + QString::fromLatin1(packet.toHex());
}

void CArtNetManager::ReportForeignPackets(qint64 now)
{
    const QString kindText = QStringLiteral("Bad packets : %1 more from %2 (%3) in the last %4 s");
    const qint64 seconds = (now - m_logIntervalStart) / 1000;
    for (ForeignKind& f : m_foreign) {
        if (f.unreported == 0)
            continue;
        const QString kind = f.kind < 0 ? QStringLiteral("not Art-Net")
                                        : QStringLiteral("OpCode 0x%1").arg(f.kind, 4, 16, QLatin1Char('0'));
        qCDebug(lcArtNet).noquote() << kindText.arg(f.unreported).arg(f.sender, kind).arg(seconds);
        f.unreported = 0;
    }
    if (m_foreignOthers > 0) {
        qCDebug(lcArtNet).noquote() << kindText.arg(m_foreignOthers).arg(QStringLiteral("further senders"),
                                                                          QStringLiteral("any kind")).arg(seconds);
        m_foreignOthers = 0;
    }
    m_logIntervalStart = now;
}

void CArtNetManager::analysePacket(const QByteArray& packet, const QString& sender)
{
    if (packet.size() < kOpCodeOffset + 2
        || std::memcmp(packet.constData(), kId, sizeof kId) != 0
        || quint8(packet[kOpCodeOffset]) != kOpPollReplyLo
        || quint8(packet[kOpCodeOffset + 1]) != kOpPollReplyHi) {
        LogForeignPacket(packet, sender);
        return;
    }

    const int portCount = std::min<int>(ByteAt(packet, kNumPortsLoOffset), ArtNetNode::kMaxPorts);
    if (portCount == 0)
        return;

    ArtNetNode node;
    node.m_address = QHostAddress(sender);
    if (node.m_address.isNull()) {
        qCDebug(lcArtNet).noquote() << "Bad sender : " + sender;
        return;
    }
    node.m_ip = sender;
    bool ipv4 = false;
    node.m_ipv4 = node.m_address.toIPv4Address(&ipv4);
    if (!ipv4)
        node.m_ipv4 = 0;

    const quint8 subSwitch = ByteAt(packet, kSubSwitchOffset) & 0x0F;
    node.m_subNet = SwitchText(subSwitch);

    const int nameEnd = std::min(packet.size(), kLongNameOffset + kLongNameSize);
    if (nameEnd > kLongNameOffset) {
        const char* name = packet.constData() + kLongNameOffset;
        const char* nul = static_cast<const char*>(std::memchr(name, '\0', nameEnd - kLongNameOffset));
        node.m_longName = QString::fromUtf8(name, int((nul ? nul : packet.constData() + nameEnd) - name));
    }

    node.m_ports.reserve(portCount);
    for (int port = 0; port < portCount; ++port) {
        const quint8 swOut = ByteAt(packet, kSwOutOffset + port) & 0x0F;
        node.m_ports.append(ArtNetPort{subSwitch * 16 + swOut, SwitchText(swOut)});
    }
    node.m_bindIndex = std::max<int>(1, ByteAt(packet, kBindIndexOffset));

    // A node answers every poll, and a second controller's poll too; listing
    // it again would send it every universe twice.
    const auto same = std::find_if(m_nodes.begin(), m_nodes.end(), [&](const ArtNetNode& listed) {
        return listed.m_bindIndex == node.m_bindIndex
            && listed.m_address.isEqual(node.m_address, QHostAddress::TolerantConversion);
    });
    if (same != m_nodes.end()) {
        // Nodes announce themselves every few seconds: nothing to report, or
        // the options page would start its choice of node and port again.
        *same = node;
        return;
    }
    m_nodes.append(node);
    qCDebug(lcArtNet).noquote() << QStringLiteral("Art-Net Node added : [IP : %1] [Nb Ports : %2]")
                                       .arg(sender).arg(portCount);
    emit nodeDetected();
}
