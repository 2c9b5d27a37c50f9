/*
 * Reassembles command frames from a byte stream or a datagram in the link's reply buffer, checks
 * their sum, deciphers them, records each as a SimulatedCommand and offers it to the boot, network
 * and memory simulators before the DMX and device cases. Replies are built in the link's command
 * buffer, enciphered and summed, then altered by whichever faults are on and sent through the
 * transmit callback, at once or after a delay on the fake clock or a Qt timer. While a delayed
 * reply is pending, a command with the same sequence gets no second reply.
 */
#include "InterfaceSimulator.h"
#include "FakeLinkClock.h"

#include <QTimer>

#include <algorithm>
#include <cstring>

CInterfaceSimulator::CInterfaceSimulator(int key, CFakeLinkClock* clock)
    : m_key(key), m_clock(clock)
{
    // The network and boot simulators answer through this same Reply, so faults apply to their
    // replies too; boot's raw bytes go straight to Send, skipping framing and faults.
    const auto reply = [this](const SimulatedCommand& c, const quint8* payload, int length) {
        Reply(c, payload, length);
    };
    m_network.SetReply(reply);
    m_boot.Attach(key == CDeviceLink::kWifiKey, reply,
                  [this](const quint8* bytes, int count) { Send(std::vector<quint8>(bytes, bytes + count)); });
}

int CInterfaceSimulator::Count(quint8 command, quint8 direction, quint8 deviceCode) const
{
    // A deviceCode of 0 matches any device code.
    return int(std::count_if(m_commands.begin(), m_commands.end(), [&](const SimulatedCommand& c) {
        return c.command == command && c.direction == direction && (deviceCode == 0 || c.deviceCode == deviceCode);
    }));
}

void CInterfaceSimulator::Receive(const quint8* bytes, int count)
{
    // Boot packets never start like a frame; frames still reach the boot code through Handle.
    if (m_boot.m_active && m_link.m_received == 0 && count > 0 && bytes[0] != kFramePreamble[0]) {
        // Only an empty buffer can start a boot packet; once a frame is partly received, further
        // bytes go to frame reassembly.
        m_boot.Receive(bytes, count, false);
        return;
    }
    while (count > 0) {
        const int room = m_link.ReplyRoom();
        if (room <= 0) {
            // The loop then copies the rest of the input into the emptied buffer.
            m_link.ResetReply();   // a buffer full of noise: start over
            continue;
        }
        const int n = std::min(room, count);
        std::memcpy(m_link.m_reply.Data() + m_link.m_received, bytes, std::size_t(n));
        m_link.m_received += quint32(n);
        bytes += n;
        count -= n;
        // Scanning after each copy frees the room that complete frames took, so an input spanning
        // several frames fits a buffer of one frame.
        ScanStream();
    }
}

void CInterfaceSimulator::ReceiveDatagram(const quint8* bytes, int count)
{
    // Reset first so a partial stream frame left over never joins this datagram.
    m_link.ResetReply();
    if (m_boot.m_active && count > 0 && bytes[0] != kFramePreamble[0]) {
        m_boot.Receive(bytes, count, true);
        return;
    }
    Receive(bytes, std::min(count, kFrameBufferSize));
    m_link.ResetReply();   // whatever is left of a datagram is not kept for the next
}

void CInterfaceSimulator::ScanStream()
{
    for (;;) {
        if (!m_link.m_replySynchronised && !m_link.SyncReplyFrame(false))
            return;
        // Waits for more bytes until m_expected, the frame length found by the sync, has arrived.
        if (!m_link.m_replySynchronised || m_link.m_received < m_link.m_expected)
            return;
        const int frameLength = int(m_link.m_expected);
        if (m_link.CheckReplySum()) {
            m_link.DecryptReply(m_key);
            const DeviceCommandFrame& f = m_link.m_reply;
            SimulatedCommand c;
            c.atMs = m_clock ? m_clock->NowMs() : 0;
            c.sequence = f[kOffsetSequence];
            c.port = f[kOffsetPort];
            c.direction = f[kOffsetDirection];
            c.command = f[kOffsetCommand];
            c.deviceCode = f[kOffsetDeviceCode];
            c.parameter = f[kOffsetParameters];
            c.memoryCode = f[kOffsetMemoryCode];
            c.firmwareCode = f[kOffsetFirmwareCode];
            c.scene = f[kOffsetScene];
            // The step's low byte shares its offset with kOffsetChannels; high 0x01 and low 0x2C
            // give step 300.
            c.step = quint16(f[kOffsetStepHigh] << 8 | f[kOffsetChannels]);
            c.payload.assign(f.Payload(), f.Payload() + f.PayloadLength());
            // Stored before it is handled, so m_commands and Count already include it when a reply
            // callback runs.
            m_commands.push_back(c);
            Handle(m_commands.back());
        } else {
            ++m_badFrames;
        }
        // Keep whatever followed the frame.
        const int rest = int(m_link.m_received) - frameLength;
        // Bytes after the frame move to the front and the loop scans them, so back-to-back frames
        // in one read are all taken; frames with a bad sum are dropped the same way.
        std::memmove(m_link.m_reply.Data(), m_link.m_reply.Data() + frameLength, std::size_t(rest));
        m_link.ResetReply();
        m_link.m_received = quint32(rest);
    }
}

void CInterfaceSimulator::Handle(const SimulatedCommand& c)
{
    // The command that trips silentFrom itself goes unanswered, since Reply checks silent.
    if (m_faults.silentFrom && m_faults.silentFrom(c))
        m_faults.silent = true;
    // Boot and network claim their commands first, then memory; only commands none of them claims
    // reach the DMX and device cases below.
    if (m_boot.HandleFrame(c) || m_network.Handle(c))
        return;
    std::vector<quint8> memoryReply;
    switch (m_memory.Handle(c, m_key == CDeviceLink::kWifiKey, memoryReply)) {
    case CSimulatedMemory::kAnswer: Reply(c, memoryReply.data(), int(memoryReply.size())); return;
    case CSimulatedMemory::kNoAnswer: return;
    case CSimulatedMemory::kNotMemory: break;
    }
    // Port byte 2 selects the second output and input, any other value the first.
    const int port = c.port == 2 ? 1 : 0;
    if (c.command == kCommandDmx || c.command == kCommandDmxReadBack) {
        if (c.direction == kDirectionWrite) {
            // Only the first 512 payload bytes are kept; a shorter payload leaves the later levels
            // as they were.
            std::copy_n(c.payload.begin(), std::min<std::size_t>(c.payload.size(), 512), m_output[port].begin());
            if (c.command == kCommandDmxReadBack)
                Reply(c, m_inputBytes.data(), 3);
            return;   // plain DMX output is never answered
        }
        // Clamped to the 535-byte input array, so a fault length never reads past it.
        Reply(c, m_input[port].data(), std::clamp(m_faults.inputReplyLength, 0, 535));
        return;
    }
    if (c.command == kCommandDevice && c.deviceCode == kDevicePortConfig)
        m_portConfig = c.parameter;
    if (c.command == kCommandDevice && c.deviceCode == kDeviceIdentify) {
        Reply(c, m_identifyReply.data(), int(m_identifyReply.size()));
        return;
    }
    // Any other command gets a reply with an empty payload.
    Reply(c, nullptr, 0);
}

void CInterfaceSimulator::Reply(const SimulatedCommand& c, const quint8* payload, int length)
{
    if (m_faults.silent)
        return;
    m_link.BuildCommandFrame(c.port, kOffsetPort, c.command, length);
    // The direction byte is copied from the command, so the reply carries the same direction.
    m_link.m_command[kOffsetDirection] = c.direction;
    if (length > 0)
        std::memcpy(m_link.m_command.Payload(), payload, std::size_t(length));
    m_link.EncryptCommand(m_key);
    m_link.AppendSum();
    std::vector<quint8> bytes;
    for (int i = 0; i < m_faults.junkBeforePreamble; ++i)
        bytes.push_back(quint8(0x13 + i % 0x20));   // never 0x55
    const int start = int(bytes.size());
    bytes.insert(bytes.end(), m_link.m_command.Data(), m_link.m_command.Data() + m_link.CommandLength());
    // The sum is the last byte, so flipping bits of it makes the frame fail its check; the counter
    // allows exactly n such replies.
    if (m_faults.badSumReplies > 0) {
        --m_faults.badSumReplies;
        bytes.back() ^= 0x5A;
    }
    if (m_faults.absurdLength) {
        // start skips the junk, so the frame's own length field is overwritten.
        bytes[std::size_t(start + kOffsetLength)] = 0xFF;
        bytes[std::size_t(start + kOffsetLength + 1)] = 0xFF;
    }
    // The cut applies after junk is prepended, so junk counts toward the limit.
    if (m_faults.cutRepliesTo > 0 && int(bytes.size()) > m_faults.cutRepliesTo)
        bytes.resize(std::size_t(m_faults.cutRepliesTo));

    if (m_faults.replyDelayMs <= 0) {
        Send(std::move(bytes));
        // m_replySent gets the plain payload, not the enciphered bytes.
        if (m_replySent)
            m_replySent(c, payload, length);
        return;
    }
    // A resent frame gets no second reply while the first is on its way.
    if (m_pendingSequence == c.sequence)
        return;
    m_pendingSequence = c.sequence;
    // Bytes and plain payload are copied into the closure because the link's command buffer is
    // reused by later replies before delivery.
    auto deliver = [this, bytes = std::move(bytes), c, plain = std::vector<quint8>(payload, payload + length)]() mutable {
        m_pendingSequence = -1;
        Send(std::move(bytes));
        if (m_replySent)
            m_replySent(c, plain.data(), int(plain.size()));
    };
    if (m_clock)
        m_clock->CallAt(m_clock->NowMs() + m_faults.replyDelayMs, std::move(deliver));
    else
        QTimer::singleShot(m_faults.replyDelayMs, std::move(deliver));
}

void CInterfaceSimulator::Send(std::vector<quint8> bytes)
{
    // Counted even when no transmit callback is set.
    ++m_repliesSent;
    if (m_transmit)
        m_transmit(bytes.data(), int(bytes.size()));
}
