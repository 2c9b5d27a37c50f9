// Feeds arbitrary datagrams to the Art-Net manager's per-datagram step, as a
// hostile or broken node on the network could send them. The input is a run
// of datagrams, each a sender byte (127.0.0.0 to .7), a little-endian length
// and that many bytes, so one input can make a node answer again.
#include "ArtNetManager.h"

#include <QLoggingCategory>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("orvane.artnet.debug=false"));
        return true;
    }();
    (void)quiet;

    CArtNetManager manager;
    size_t at = 0;
    while (at + 3 <= size) {
        const QString sender = QStringLiteral("127.0.0.%1").arg(data[at] & 7);
        const size_t length = std::min<size_t>(data[at + 1] | data[at + 2] << 8, size - at - 3);
        at += 3;
        const QByteArray packet = QByteArray(reinterpret_cast<const char*>(data + at), int(length));
        at += length;
        manager.analysePacket(packet, sender);
    }

    // Whatever arrived, the list holds each node page once with at most four
    // ports on universes a sub-net and a switch can name.
    std::array<quint8, CArtNetManager::kDmxSlots> levels{};
    for (int i = 0; i < manager.GetNodeCount(); ++i) {
        const ArtNetNode& node = manager.GetNode(i);
        Check(node.GetPortCount() >= 1 && node.GetPortCount() <= ArtNetNode::kMaxPorts);
        for (int p = 0; p < node.GetPortCount(); ++p) {
            Check(node.GetPortUniverse(p) >= 0 && node.GetPortUniverse(p) <= 255);
            manager.SendArtDmx(i, p, levels.data());   // closed: goes nowhere
        }
        for (int j = 0; j < i; ++j) {
            const ArtNetNode& other = manager.GetNode(j);
            Check(other.m_ip != node.m_ip || other.m_bindIndex != node.m_bindIndex);
        }
    }
    return 0;
}
