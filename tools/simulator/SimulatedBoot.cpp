/*
 * Plays the firmware side of a simulated interface and then its boot code. Attach sets the link
 * kind and the two send callbacks. HandleFrame answers firmware-version reads and sets m_active
 * when a write carries exactly kBootEntryCode; from then on it swallows every frame. While
 * m_active holds, Receive gathers raw bytes into m_pending and cuts them into length-prefixed
 * packets for HandlePacket. It also takes the byte after each status packet as the program's
 * answer. A reset packet clears m_active, which hands later frames back to the firmware path.
 */
#include "SimulatedBoot.h"
#include "InterfaceSimulator.h"

#include <algorithm>

namespace {

constexpr quint8 kSearch = 0x91;
constexpr quint8 kRefusal = 0x55;
const char kBootloaderText[] = "BOOTLOADER";

// Reads four bytes, most significant first; for example 00 01 02 00 gives 0x00010200.
quint32 BigEndian32(const quint8* bytes)
{
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | bytes[3];
}

} // namespace

void CSimulatedBoot::Attach(bool wifi, Reply reply, Raw raw)
{
    m_wifi = wifi;
    m_reply = std::move(reply);
    m_raw = std::move(raw);
}

bool CSimulatedBoot::HandleFrame(const SimulatedCommand& c)
{
    // Once in the boot code, every frame is claimed, so nothing reaches the rest of the simulator.
    // On Wi-Fi a search still gets the bootloader text, without its terminating zero, over the raw
    // channel.
    if (m_active) {
        if (m_wifi && c.command == kCommandDevice && c.deviceCode == kSearch && m_raw)
            m_raw(reinterpret_cast<const quint8*>(kBootloaderText), int(sizeof kBootloaderText - 1));
        return true;
    }
    if (c.command != kCommandFirmware)
        return false;
    if (c.direction == kDirectionRead && c.firmwareCode == kFirmwareReadVersion) {
        // A negative versionLength sends nothing. A larger one is capped at the size of
        // m_firmwareVersion.
        if (m_reply && m_faults.versionLength >= 0)
            m_reply(c, m_firmwareVersion.data(), std::min(m_faults.versionLength, int(m_firmwareVersion.size())));
        return true;
    }
    // Entry needs the write direction, the enter-boot code and a payload equal byte for byte to
    // kBootEntryCode. A payload of the right length but different bytes gets no entry and no
    // answer.
    const bool entry = c.direction == kDirectionWrite && c.firmwareCode == kFirmwareEnterBoot
                       && c.payload.size() == kBootEntryCode.size()
                       && std::equal(kBootEntryCode.begin(), kBootEntryCode.end(), c.payload.begin());
    if (entry) {
        m_active = true;
        ++m_entries;
        // Bytes left from an earlier session would otherwise be read as the start of the first
        // packet.
        m_pending.clear();
        m_awaitingAnswer = false;
        // On Wi-Fi the boot code announces itself with openStatus as one raw byte. An openStatus
        // of 0 suppresses it.
        if (m_wifi && m_faults.openStatus != 0 && m_raw)
            m_raw(&m_faults.openStatus, 1);
    }
    return true;   // the boot-entry command is never answered, not even a wrong one
}

void CSimulatedBoot::Receive(const quint8* bytes, int count, bool datagram)
{
    // A datagram stands alone: earlier leftovers are dropped first and any incomplete tail is
    // dropped at the end, so no packet spans two datagrams.
    if (datagram)
        m_pending.clear();
    m_pending.insert(m_pending.end(), bytes, bytes + count);
    std::size_t used = 0;
    while (used < m_pending.size()) {
        // The byte after a status packet is the program's answer to it, not a packet length.
        if (m_awaitingAnswer) {
            m_programAnswers.push_back(m_pending[used++]);
            m_awaitingAnswer = false;
            continue;
        }
        // The first byte is the packet's whole length, overhead included. With a length byte of
        // 10, the ten bytes from here form one packet.
        const int length = m_pending[used];
        if (length < kBootPacketOverhead) {
            ++used;   // not a packet: skipped
            continue;
        }
        // Too few bytes have arrived for this packet; on a stream the rest comes with a later
        // call.
        if (m_pending.size() - used < std::size_t(length))
            break;
        HandlePacket(m_pending.data() + used, length);
        used += std::size_t(length);
        if (!m_active)
            break;   // reset: whatever follows is for the firmware
    }
    // Keeps only the unconsumed tail for the next call.
    m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(std::min(used, m_pending.size())));
    if (datagram)
        m_pending.clear();
}

void CSimulatedBoot::HandlePacket(const quint8* packet, int length)
{
    // Each packet that reaches here is recorded, including the ones dropped or refused below.
    m_packets.emplace_back(packet, packet + length);
    if (m_faults.dropPackets > 0) {
        --m_faults.dropPackets;
        return;
    }
    const quint8* data = packet + kBootPacketOverhead;
    const int count = length - kBootPacketOverhead;
    // packet[1] carries the sum of the data part. An empty data part or a wrong sum is refused
    // before any refusePackets count is used up.
    if (count < 1 || BootPacketSum(data, count) != packet[1]) {
        Answer(kRefusal);
        return;
    }
    if (m_faults.refusePackets > 0) {
        --m_faults.refusePackets;
        Answer(kRefusal);
        return;
    }
    switch (data[0]) {
    case kBootDownload:
        // A download carries the command byte, a big-endian load address and a big-endian size, so
        // at least 9 data bytes.
        if (count < 9) {
            Answer(kRefusal);
            return;
        }
        ++m_downloads;
        m_loadAddress = BigEndian32(data + 1);
        m_declaredSize = BigEndian32(data + 5);
        // Each accepted download starts a fresh image, block list and toggle list.
        m_image.clear();
        m_blockSizes.clear();
        m_toggles.clear();
        Answer(kBootAck);
        return;
    case kBootData: {
        int start = 1;
        // On Wi-Fi each data block starts with a toggle byte, which is recorded separately and
        // left out of the image.
        if (m_wifi) {
            if (count < 2) {
                Answer(kRefusal);
                return;
            }
            m_toggles.push_back(data[1]);
            start = 2;
        }
        m_image.insert(m_image.end(), data + start, data + count);
        m_blockSizes.push_back(count - start);
        Answer(kBootAck);
        return;
    }
    case kBootStatusRequest: {
        // The ack goes first, then a three-byte status packet: length 3, sum, status. Counting
        // requests from 1, the faults can replace the status, make the sum its complement, or swap
        // the whole packet for garbledStatus.
        ++m_statusRequests;
        Answer(kBootAck);
        const quint8 status = m_statusRequests == m_faults.badStatusAt ? 0x41 : kBootStatusGood;
        const quint8 sum = m_statusRequests == m_faults.badStatusSumAt ? quint8(~status) : status;
        const quint8 reply[3] = {3, sum, status};
        const bool garbled = m_statusRequests == m_faults.garbledStatusAt;
        // This is set whether or not a packet actually goes out, so the next byte Receive gets is
        // taken as the program's answer.
        m_awaitingAnswer = true;
        if (m_raw && garbled)
            m_raw(m_faults.garbledStatus.data(), int(m_faults.garbledStatus.size()));
        else if (m_raw)
            m_raw(reply, 3);
        return;
    }
    case kBootReset:
        ++m_resets;
        // A reset gets no answer, and clearing m_active returns later frames to HandleFrame.
        m_active = false;
        return;
    default:
        Answer(kRefusal);
        return;
    }
}

void CSimulatedBoot::Answer(quint8 answer)
{
    if (!m_raw)
        return;
    // USB answers carry two bytes, the answer second.
    const quint8 bytes[2] = {answer, answer};
    // Wi-Fi skips the first copy and sends the single answer byte.
    m_raw(m_wifi ? bytes + 1 : bytes, m_wifi ? 1 : 2);
}
