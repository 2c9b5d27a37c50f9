/*
 * Keeps the memory image of a simulated interface and applies memory and timing commands to it.
 * Handle dispatches on the command and its sub-code. Configuration, maps and triggers are copied
 * to fixed offsets, and a scene header allocates the scene's block upward from m_used. Steps go
 * where StepAt computes them from the scene base, the step stride and the channel counts.
 * TakeConfig must therefore run before scene headers and steps, since the stride and step places
 * depend on the counts it derives. Writes that would run past the image are skipped and counted in
 * m_refused.
 */
#include "SimulatedMemory.h"
#include "InterfaceSimulator.h"
#include "MemoryCodecs.h"

#include <algorithm>

namespace {

constexpr quint32 kDefaultCapacity = 1u << 20;
constexpr int kStepHeader = 4;   // fade and hold

constexpr int kConfigSize = 69;

std::vector<quint8> Head(const std::vector<quint8>& bytes, std::size_t count)
{
    // Copies at most count bytes, fewer when the vector is shorter; the shorter piece is then
    // written as is.
    return std::vector<quint8>(bytes.begin(), bytes.begin() + std::ptrdiff_t(std::min(count, bytes.size())));
}

} // namespace

CSimulatedMemory::CSimulatedMemory()
{
    SetCapacity(kDefaultCapacity);
}

void CSimulatedMemory::SetCapacity(quint32 bytes)
{
    // The image is never smaller than kScenesAt, so the fixed areas below it always fit. It starts
    // fully erased with no scenes placed, while scene names are kept.
    m_image.assign(std::max<quint32>(bytes, kScenesAt), kErased);
    m_used = kScenesAt;
    m_sceneAt.clear();
    m_sceneSteps.clear();
}

void CSimulatedMemory::Erase()
{
    std::fill(m_image.begin(), m_image.end(), kErased);
    m_used = kScenesAt;
    m_sceneAt.clear();
    m_sceneSteps.clear();
    for (auto& name : m_sceneNames)
        name.clear();
}

std::vector<quint8> CSimulatedMemory::Bytes(quint32 at, quint32 count) const
{
    // Reading past the end gives an empty vector. The end is computed in 64 bits, so at plus count
    // cannot wrap around.
    if (at >= m_image.size())
        return {};
    const quint32 end = quint32(std::min<quint64>(quint64(at) + count, m_image.size()));
    return std::vector<quint8>(m_image.begin() + at, m_image.begin() + end);
}

quint16 CSimulatedMemory::U16At(quint32 at) const
{
    const std::vector<quint8> b = Bytes(at, 2);
    // Big-endian; a position with fewer than two bytes left reads as 0.
    return b.size() == 2 ? quint16(b[0] << 8 | b[1]) : quint16(0);
}

void CSimulatedMemory::Write(quint32 at, const std::vector<quint8>& bytes)
{
    // A write that would pass the end changes nothing, rather than being partly copied.
    if (quint64(at) + bytes.size() > m_image.size()) {
        ++m_refused;
        return;
    }
    std::copy(bytes.begin(), bytes.end(), m_image.begin() + at);
}

quint32 CSimulatedMemory::SceneAt(quint8 scene) const
{
    const auto it = m_sceneAt.find(scene);
    // 0 can mean "not found" because no scene block lies below kScenesAt.
    return it == m_sceneAt.end() ? 0 : it->second;
}

quint32 CSimulatedMemory::StepStride() const
{
    // A step holds one record per universe in use: fade and hold plus one byte per channel. For
    // example, 512 and 0 channels give a stride of 516, and 24 and 24 give 56.
    const quint32 r1 = m_channels1 > 0 ? quint32(kStepHeader + m_channels1) : 0;
    const quint32 r2 = m_channels2 > 0 ? quint32(kStepHeader + m_channels2) : 0;
    return r1 + r2;
}

quint32 CSimulatedMemory::StepAt(quint8 scene, int step, int universe) const
{
    const quint32 base = SceneAt(scene);
    const auto steps = m_sceneSteps.find(scene);
    // Steps beyond the count the header announced have no place, so writes never run into the next
    // scene's block.
    if (base == 0 || steps == m_sceneSteps.end() || step < 0 || step >= steps->second)
        return 0;
    if ((universe == 1 && m_channels1 == 0) || (universe == 2 && m_channels2 == 0) || universe < 1 || universe > 2)
        return 0;
    // Universe 2's record follows universe 1's within the step when universe 1 has channels. With
    // base 4096, step 2 and 24 channels in each universe: 4096 + 23 + 2*56 + 28 = 4259.
    const quint32 second = universe == 2 && m_channels1 > 0 ? quint32(kStepHeader + m_channels1) : 0;
    return base + kStepsInScene + quint32(step) * StepStride() + second;
}

void CSimulatedMemory::TakeConfig()
{
    // The interface reads its channel counts from the codes, as it would at power-up.
    const quint8 codes = m_image[kConfigAt];
    // The high nibble of the codes byte picks universe 1's count from the table for this family
    // and memory variant, and the low nibble picks universe 2's. Without a table both counts are
    // 0, so no step has a place.
    const ChannelCountTable* table = ChannelCountTableFor(MemoryClassOf(m_family, true), m_family, m_memoryVariant);
    m_channels1 = table ? (*table)[codes >> 4] : 0;
    m_channels2 = table ? (*table)[codes & 0x0F] : 0;
}

void CSimulatedMemory::TakeSceneHeader(quint8 scene, const std::vector<quint8>& payload)
{
    // The payload must hold the whole 11-byte header; anything after it is stored as the scene's
    // name.
    if (payload.size() < kTriggersInScene) {
        ++m_refused;
        return;
    }
    quint32 base = SceneAt(scene);
    // Only a scene's first header allocates a block. A later header is rewritten in place and
    // keeps the original size and step count, even if it announces another count.
    if (base == 0) {
        // The step count is big-endian in payload bytes 6 and 7.
        const int steps = payload[6] << 8 | payload[7];
        const quint64 size = kStepsInScene + quint64(steps) * StepStride();
        // The size is rounded up to whole 512-byte blocks: 2 steps of stride 56 need 23 + 112 =
        // 135 bytes, which takes one block.
        const quint64 block = (size + kSceneBlock - 1) / kSceneBlock * kSceneBlock;
        // A scene that does not fit gets no place, so its later triggers and steps are refused
        // too.
        if (m_used + block > m_image.size()) {
            ++m_refused;   // memory full
            return;
        }
        base = m_used;
        m_used = quint32(m_used + block);
        m_sceneAt[scene] = base;
        m_sceneSteps[scene] = steps;
    }
    Write(base, Head(payload, kTriggersInScene));
    m_sceneNames[scene].assign(payload.begin() + kTriggersInScene, payload.end());
}

void CSimulatedMemory::TakeStep(const SimulatedCommand& c)
{
    const int universe = c.port;
    const quint32 at = StepAt(c.scene, c.step, universe);
    const int channels = ChannelCount(universe);
    // A step payload must be exactly fade, hold and the universe's channels; c.port names the
    // universe.
    if (at == 0 || int(c.payload.size()) != kStepHeader + channels) {
        ++m_refused;
        return;
    }
    Write(at, c.payload);
}

CSimulatedMemory::Outcome CSimulatedMemory::Handle(const SimulatedCommand& c, bool wifi, std::vector<quint8>& reply)
{
    reply.clear();
    if (c.command == kCommandDevice && (c.deviceCode == kDeviceTimingWrite || c.deviceCode == kDeviceTimingRead)) {
        // A timing write stores up to 16 bytes and leaves later ones as they were. It answers with
        // an empty payload that the reply fault cannot trim.
        if (c.deviceCode == kDeviceTimingWrite) {
            std::copy_n(c.payload.begin(), std::min(c.payload.size(), m_timing.size()), m_timing.begin());
            return kAnswer;
        }
        reply.assign(m_timing.begin(), m_timing.begin() + 4);
    } else if (c.command == kCommandMemory) {
        // A matching sub-code fault swallows the command before any state changes.
        if (m_faults.ignoreSubCode != 0 && c.memoryCode == m_faults.ignoreSubCode)
            return kNoAnswer;
        switch (c.memoryCode) {
        case kMemoryBegin:
            // Beginning a write erases the image, every scene and all scene names.
            Erase();
            m_writing = true;
            break;
        case kMemoryEnd:
            m_writing = false;
            ++m_writesEnded;
            break;
        case kMemoryConfig:
            // A configuration of any other length is refused, and the channel counts stay as they
            // were.
            if (c.payload.size() != kConfigSize) {
                ++m_refused;
                break;
            }
            Write(kConfigAt, c.payload);
            TakeConfig();
            break;
        case kMemoryBitMap: Write(kBitMapAt, Head(c.payload, 64)); break;
        case kMemoryFinePairs: Write(kFinePairsAt, Head(c.payload, 512)); break;
        case kMemoryTypeMap: Write(kTypeMapAt, Head(c.payload, 512)); break;
        case kMemorySceneHeader: TakeSceneHeader(c.scene, c.payload); break;
        case kMemorySceneTriggers:
            // Triggers are written only to a scene whose header has arrived.
            if (const quint32 base = SceneAt(c.scene))
                Write(base + kTriggersInScene, Head(c.payload, 12));
            else
                ++m_refused;
            break;
        case kMemoryStep:
            TakeStep(c);
            // On Wi-Fi the step is still stored, just not answered.
            if (wifi)
                return kNoAnswer;
            break;
        case kMemoryClockWrite:
            std::copy_n(c.payload.begin(), std::min(c.payload.size(), m_clock.size()), m_clock.begin());
            break;
        case kMemoryConfigRead:
            reply = Bytes(kConfigAt, kConfigSize);
            break;
        case kMemoryClockRead:
            reply.assign(m_clock.begin(), m_clock.end());
            break;
        case kMemoryCapacityRead: {
            const quint32 capacity = quint32(m_image.size());
            // The capacity is the image size, big-endian; the default 1 MiB reads 00 10 00 00.
            reply = {quint8(capacity >> 24), quint8(capacity >> 16), quint8(capacity >> 8), quint8(capacity)};
            break;
        }
        // Unknown sub-codes are still answered, with an empty payload.
        default:
            break;
        }
    } else {
        return kNotMemory;
    }
    // Only non-empty replies are cut, so acknowledgements stay empty. A readReplyBytes of 2 cuts a
    // capacity reply to its two high bytes.
    if (m_faults.readReplyBytes >= 0 && !reply.empty())
        reply.resize(std::min(reply.size(), std::size_t(m_faults.readReplyBytes)));
    return kAnswer;
}
