/*
 * Plays the network side of a simulated Wi-Fi interface. Handle answers a search read with the
 * configured address text plus a terminating zero, sent searchReplies times. It parses ad-hoc and
 * router writes into their SimulatedNetworkConfig by fixed field offsets. Any other command
 * returns false so the caller can pass it on.
 */
#include "SimulatedNetwork.h"
#include "InterfaceSimulator.h"

#include <algorithm>

namespace {

constexpr quint8 kSearch = 0x91;
constexpr quint8 kAdHoc = 0xC0;
constexpr quint8 kRouter = 0xA0;

// Zero-terminated text of a fixed field, never past the payload.
QString Field(const std::vector<quint8>& payload, std::size_t offset, std::size_t size)
{
    if (offset >= payload.size())
        return {};
    const auto begin = payload.begin() + std::ptrdiff_t(offset);
    // A 120-byte payload read at offset 100 with size 99 yields at most its last 20 bytes.
    const auto end = begin + std::ptrdiff_t(std::min(size, payload.size() - offset));
    const auto zero = std::find(begin, end, quint8(0));
    return QString::fromLatin1(reinterpret_cast<const char*>(&*begin), int(zero - begin));
}

} // namespace

bool CSimulatedNetwork::Handle(const SimulatedCommand& c)
{
    if (c.command != kCommandDevice)
        return false;
    if (c.deviceCode == kSearch && c.direction == kDirectionRead) {
        ++m_searches;
        m_searchSender = Field(c.payload, 0, c.payload.size());
        QByteArray address = m_address.toLatin1();
        address.append('\0');
        // A searchReplies of 0 sends nothing; 2 sends two identical replies.
        for (int i = 0; i < m_faults.searchReplies; ++i)
            if (m_reply)
                m_reply(c, reinterpret_cast<const quint8*>(address.constData()), address.size());
        return true;
    }
    if (c.direction != kDirectionWrite || (c.deviceCode != kAdHoc && c.deviceCode != kRouter))
        return false;
    // The write is counted and stored even when the fault suppresses its answer.
    SimulatedNetworkConfig& config = c.deviceCode == kAdHoc ? m_adHoc : m_router;
    ++config.writes;
    config.payload = c.payload;
    config.name = Field(c.payload, 0, 99);
    if (c.deviceCode == kAdHoc) {
        // The ad-hoc key starts at 100; byte 99, between name and key, is not read.
        config.key = Field(c.payload, 100, 10);
    } else {
        config.key = Field(c.payload, 99, 99);
        // When the payload is short, router fields past its end keep -1 or 0 and nothing is read
        // beyond it.
        config.security = c.payload.size() > 198 ? c.payload[198] : -1;
        config.keyIndex = c.payload.size() > 199 ? char(c.payload[199]) : 0;
        config.dhcp = c.payload.size() > 200 ? char(c.payload[200]) : 0;
        config.address = Field(c.payload, 201, 16);
        config.mask = Field(c.payload, 217, 16);
        config.gateway = Field(c.payload, 233, 16);
    }
    if (!m_faults.ignoreConfig && m_reply)
        m_reply(c, nullptr, 0);
    return true;
}
