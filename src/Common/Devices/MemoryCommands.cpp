// The stand-alone memory commands of the device manager: one command per
// memory block, each laying out the staged fields big-endian behind a command
// 0x50 frame (or 0x30 for the DMX timing).
#include "DeviceManager.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kConfigBytes = 5;             // what every memory class reads back
constexpr int kStepRecordHeader = 4;        // fade and hold before the channels
// A large-class image starts with this many bytes before the first scene.
constexpr int kClassLargeSystemArea = 4096;
constexpr int kClassLargeSceneRecord = 23;  // header and triggers
constexpr int kClassLargeBlock = 512;       // scenes start on these boundaries
// In other classes the system area is this fixed part plus the first universe's channels and, when
// a second universe exists, its channels and one step header.
constexpr int kOtherSystemArea = 20;
constexpr int kOtherSceneRecord = 16;

// Every field of the memory frames is big-endian: 0x1234 goes as 12 34.
void PutU16(quint8* p, quint16 value)
{
    p[0] = quint8(value >> 8);
    p[1] = quint8(value);
}

quint16 GetU16(const quint8* p)
{
    return quint16(p[0] << 8 | p[1]);
}

// A null record has no memory class.
MemoryClass ClassOf(const CUsbDevice* record)
{
    return record ? MemoryClassOf(record->m_family, record->m_hasMemory) : kMemoryClassNone;
}

// The record must not be null, because its fields are read here as well as in ClassOf.
const ChannelCountTable* TableOf(const CUsbDevice* record)
{
    return ChannelCountTableFor(ClassOf(record), record->m_family, record->m_memoryVariant);
}

// UTF-8 bytes of the name, at most limit of them, never ending inside a character.
QByteArray CutUtf8(const QString& text, int limit)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= limit)
        return bytes;
    int n = limit;
    // Steps back while the byte at the cut is a UTF-8 continuation byte: "abé" (61 62 C3 A9) with
    // a limit of 3 keeps "ab".
    while (n > 0 && (quint8(bytes[n]) & 0xC0) == 0x80)
        --n;
    bytes.truncate(n);
    return bytes;
}

} // namespace

// Zeroes all staged memory fields and codes, then refills the summer-time dates with their
// defaults.
void CDeviceManager::ResetMemoryStaging()
{
    m_saConfig = SaMemoryConfig();
    m_dstStartCodes.fill(0);
    m_dstEndCodes.fill(0);
    m_saClock = SaClockCodes();
    ResetSceneRecord();
    m_saStep = SaStep();
    m_channelBitMap.fill(0);
    m_channelTypeMap.fill(0);
    m_finePairs.fill(0);
    m_dmxTiming.fill(0);
    m_memoryCapacity = 0;
    FillDstTable();
}

// A read frame carries no payload and has its direction byte set to read; a write frame carries
// payloadLength bytes.
bool CDeviceManager::BuildMemoryFrame(quint8 subCode, int payloadLength, bool read)
{
    if (!BuildCommandFrame(subCode, kOffsetMemoryCode, kCommandMemory, read ? 0 : payloadLength))
        return false;
    if (read)
        m_link.m_command[kOffsetDirection] = kDirectionRead;
    return true;
}

// Sends the built frame and waits for its reply; needed is the payload size that the caller then
// decodes.
bool CDeviceManager::ReadMemoryReply(CUsbDevice* record, int needed)
{
    // A reply too short for what is read leaves the staged fields as they were.
    return SendByKind(record, true, true, true) && m_link.ReplyPayloadAvailable() >= needed;
}

// ---------------------------------------------------------------- writes

bool CDeviceManager::BeginMemoryWrite(CUsbDevice* record)
{
    // The begin and end frames carry their sub-code and no payload.
    return record && BuildMemoryFrame(kMemoryBegin, 0, false) && SendByKind(record, true, true, true);
}

bool CDeviceManager::EndMemoryWrite(CUsbDevice* record)
{
    return record && BuildMemoryFrame(kMemoryEnd, 0, false) && SendByKind(record, true, true, true);
}

// Everything is checked before the frame is built, so a refused config leaves the staged fields
// untouched. With a table, each channel count becomes the index of the first entry that holds it,
// and the count is rounded up to that entry and stored back. For example, 100 channels on a large
// interface stage index 5 and count 128.
bool CDeviceManager::SendMemoryConfig(CUsbDevice* record)
{
    if (!record)
        return false;
    SaMemoryConfig& c = m_saConfig;
    int index1 = c.m_tableIndex1;
    int index2 = c.m_tableIndex2;
    const ChannelCountTable* table = TableOf(record);
    if (table) {
        index1 = ChannelCountIndex(*table, c.m_channelCount1);
        index2 = ChannelCountIndex(*table, c.m_channelCount2);
        // The interface would read an index left from before as a different count.
        if (index1 < 0 || index2 < 0)
            return false;
    }
    const bool large = ClassOf(record) == kMemoryClassLarge;
    // The large class carries 16 years of summer-time dates; a date after 2025 would wrap in the
    // 4-bit year, so the whole config is refused.
    if (large && !IsDstTableInRange())
        return false;
    if (!BuildMemoryFrame(kMemoryConfig, kMemoryConfigSize, false))
        return false;

    if (table) {
        c.m_tableIndex1 = quint8(index1);
        c.m_tableIndex2 = quint8(index2);
        c.m_channelCount1 = (*table)[std::size_t(index1)];
        c.m_channelCount2 = (*table)[std::size_t(index2)];
    }
    // Only the large class re-packs the summer-time codes from the dates; other classes send
    // whatever codes are staged.
    if (large) {
        for (int i = 0; i < kDeviceYearCount; ++i) {
            m_dstStartCodes[std::size_t(i)] = PackDeviceDate(m_dstStart[std::size_t(i)]);
            m_dstEndCodes[std::size_t(i)] = PackDeviceDate(m_dstEnd[std::size_t(i)]);
        }
    }
    quint8* p = m_link.m_command.Payload();
    // Both indices share one byte: indices 5 and 2 give 0x52.
    p[0] = quint8((c.m_tableIndex1 & 0x0F) << 4 | (c.m_tableIndex2 & 0x0F));
    p[1] = c.m_sceneCount;
    p[2] = c.m_startScene;
    p[3] = quint8((c.m_merge ? 0x08 : 0)          // bits 0-2 stay 0
                  | (c.m_slave ? 0x10 : 0)
                  | (c.m_summerTime ? 0x20 : 0)
                  | (c.m_ioConfig & 0x03) << 6);
    p[4] = c.m_slaveNumber;
    // Each year takes four bytes from offset 5, start code first and end code second: 2010 fills
    // bytes 5–8 and 2025 fills bytes 65–68.
    for (int i = 0; i < kDeviceYearCount; ++i) {
        PutU16(p + 5 + 4 * i, m_dstStartCodes[std::size_t(i)]);   // year 2010 + i
        PutU16(p + 7 + 4 * i, m_dstEndCodes[std::size_t(i)]);
    }
    return SendByKind(record, true, true, true);
}

bool CDeviceManager::SendChannelBitMap(CUsbDevice* record)
{
    if (!record || !BuildMemoryFrame(kMemoryBitMap, int(m_channelBitMap.size()), false))
        return false;
    std::memcpy(m_link.m_command.Payload(), m_channelBitMap.data(), m_channelBitMap.size());
    return SendByKind(record, true, true, true);
}

bool CDeviceManager::SendChannelTypeMap(CUsbDevice* record)
{
    if (!record || !BuildMemoryFrame(kMemoryTypeMap, int(m_channelTypeMap.size()), false))
        return false;
    std::memcpy(m_link.m_command.Payload(), m_channelTypeMap.data(), m_channelTypeMap.size());
    return SendByKind(record, true, true, true);
}

// Each fine pair goes as two bytes, so the payload is twice the pair count.
bool CDeviceManager::SendFinePairs(CUsbDevice* record)
{
    if (!record || !BuildMemoryFrame(kMemoryFinePairs, int(m_finePairs.size()) * 2, false))
        return false;
    quint8* p = m_link.m_command.Payload();
    for (std::size_t i = 0; i < m_finePairs.size(); ++i)
        PutU16(p + 2 * i, m_finePairs[i]);
    return SendByKind(record, true, true, true);
}

// A Wi-Fi interface takes a fixed-size name after the header; a USB one gets the header alone.
bool CDeviceManager::SendSceneHeader(CUsbDevice* record)
{
    if (!record)
        return false;
    const bool named = record->m_kind == kUsbDeviceWifi;
    const SaSceneHeader& h = m_saScene;
    if (!BuildMemoryFrame(kMemorySceneHeader, kSceneHeaderSize + (named ? kSceneNameSize : 0), false))
        return false;
    // The scene number goes both into the frame header and into the payload's first byte.
    m_link.m_command[kOffsetScene] = h.m_scene;
    quint8* p = m_link.m_command.Payload();
    p[0] = h.m_scene;
    PutU16(p + 1, h.m_fade);
    p[3] = h.m_loops;
    p[4] = h.m_jumpTarget;
    p[5] = h.m_jumpFlag;
    PutU16(p + 6, h.m_stepCount);
    PutU16(p + 8, h.m_repeatPeriod);
    p[10] = h.m_dayMask;
    if (named) {
        const QByteArray name = CutUtf8(h.m_name, kSceneNameSize);
        // Zeroed first, so a short name is padded with zeros up to kSceneNameSize.
        std::memset(p + kSceneHeaderSize, 0, kSceneNameSize);
        std::memcpy(p + kSceneHeaderSize, name.constData(), std::size_t(name.size()));
    }
    return SendByKind(record, true, true, true);
}

bool CDeviceManager::SendSceneTriggers(CUsbDevice* record)
{
    if (!record || !BuildMemoryFrame(kMemorySceneTriggers, kSceneTriggersSize, false))
        return false;
    const SaSceneTriggers& t = m_saTriggers;
    m_link.m_command[kOffsetScene] = m_saScene.m_scene;
    quint8* p = m_link.m_command.Payload();
    // The trigger interface has contacts only, and up to 255 of them.
    p[0] = record->m_model == QLatin1String(kModelTriggerInterface)
               ? t.m_contact
               : quint8((t.m_button & 0x0F) << 4 | (t.m_contact & 0x0F));
    p[1] = quint8(t.m_dmxInput >> 8);   // DMX-input channel
    p[2] = quint8(t.m_dmxInput);        // its level
    p[3] = t.m_remote;
    PutU16(p + 4, t.m_startDate);
    PutU16(p + 6, t.m_startTime);
    PutU16(p + 8, t.m_endDate);
    PutU16(p + 10, t.m_endTime);
    return SendByKind(record, true, true, true);
}

// Sends one universe's channels of the staged step, limited to its staged channel count and to
// kUniverseSize. A count of 0 sends nothing and succeeds.
bool CDeviceManager::SendStepUniverse(CUsbDevice* record, int universe, const UniverseBuffer& channels)
{
    if (!record || (universe != 0 && universe != 1))
        return false;
    const int staged = universe == 0 ? m_saConfig.m_channelCount1 : m_saConfig.m_channelCount2;
    const int count = std::min(staged, kUniverseSize);
    if (count == 0)
        return true;   // the universe is not in the image
    if (!BuildMemoryFrame(kMemoryStep, kStepRecordHeader + count, false))
        return false;
    DeviceCommandFrame& f = m_link.m_command;
    // The port byte is 1-based: universe 0 goes as port 1.
    f[kOffsetPort] = quint8(universe + 1);
    f[kOffsetScene] = m_saScene.m_scene;
    // Step number 300 (0x012C) goes as 0x01 at the high offset and 0x2C in the channels slot.
    f[kOffsetStepHigh] = quint8(m_saStep.m_number >> 8);
    f[kOffsetChannels] = quint8(m_saStep.m_number);   // the low byte takes the place of 512's
    quint8* p = f.Payload();
    PutU16(p, m_saStep.m_fade);
    PutU16(p + 2, m_saStep.m_hold);
    std::memcpy(p + kStepRecordHeader, channels.data(), std::size_t(count));
    if (record->m_kind != kUsbDeviceWifi)
        return SendByKind(record, true, true, true);
    // Wi-Fi interfaces take steps as fast as they come; a pause paces them instead.
    if (!SendByKind(record, false, true, false))
        return false;
    m_clock->SleepMs(kWifiStepPauseMs);
    return true;
}

bool CDeviceManager::WriteDeviceClock(CUsbDevice* record)
{
    // Only large-class interfaces have a clock; any other record, including a null one, fails
    // without anything being sent.
    if (ClassOf(record) != kMemoryClassLarge || !BuildMemoryFrame(kMemoryClockWrite, kClockSize, false))
        return false;
    quint8* p = m_link.m_command.Payload();
    // The clock takes five bytes: a 2-byte date, a 1-byte weekday bit and a 2-byte time.
    PutU16(p, m_saClock.m_date);
    p[2] = m_saClock.m_weekdayBit;
    PutU16(p + 3, m_saClock.m_time);
    return SendByKind(record, true, true, true);
}

bool CDeviceManager::WriteDmxSpeedConfig(CUsbDevice* record)
{
    if (!record || !BuildCommandFrame(kDeviceTimingWrite, kOffsetDeviceCode, kCommandDevice, kDmxTimingWriteSize))
        return false;
    quint8* p = m_link.m_command.Payload();
    std::memset(p, 0, kDmxTimingWriteSize);   // 12 bytes behind the timing mean nothing
    std::memcpy(p, m_dmxTiming.data(), m_dmxTiming.size());
    return SendByKind(record, true, true, true);
}

// ---------------------------------------------------------------- reads

bool CDeviceManager::ReadMemoryConfig(CUsbDevice* record)
{
    // Decodes the reply with the same layout that SendMemoryConfig writes. Interfaces outside the
    // large class need only the first 5 bytes, and they keep their staged summer-time codes and
    // dates.
    if (!record)
        return false;
    const bool large = ClassOf(record) == kMemoryClassLarge;
    const int needed = large ? kMemoryConfigSize : kConfigBytes;
    if (!BuildMemoryFrame(kMemoryConfigRead, 0, true) || !ReadMemoryReply(record, needed))
        return false;
    const quint8* r = m_link.m_reply.Payload();
    SaMemoryConfig& c = m_saConfig;
    c.m_tableIndex1 = r[0] >> 4;
    c.m_tableIndex2 = r[0] & 0x0F;
    // Each 4-bit index fits the 16-entry table, so any reply byte maps to a count.
    if (const ChannelCountTable* table = TableOf(record)) {
        c.m_channelCount1 = (*table)[c.m_tableIndex1];
        c.m_channelCount2 = (*table)[c.m_tableIndex2];
    }
    c.m_sceneCount = r[1];
    c.m_startScene = r[2];
    c.m_ioConfig = r[3] >> 6;
    c.m_slave = (r[3] & 0x10) != 0;
    c.m_summerTime = (r[3] & 0x20) != 0;
    c.m_merge = (r[3] & 0x08) != 0;
    c.m_slaveNumber = r[4];
    if (!large)
        return true;
    for (int i = 0; i < kDeviceYearCount; ++i) {
        m_dstStartCodes[std::size_t(i)] = GetU16(r + 5 + 4 * i);
        m_dstEndCodes[std::size_t(i)] = GetU16(r + 7 + 4 * i);
    }
    // With summer time off, only the raw codes are taken and the dates stay as they were.
    if (c.m_summerTime) {
        // A code that names no real day leaves the date the table had.
        for (int i = 0; i < kDeviceYearCount; ++i) {
            const QDate start = UnpackDeviceDate(m_dstStartCodes[std::size_t(i)]);
            const QDate end = UnpackDeviceDate(m_dstEndCodes[std::size_t(i)]);
            if (start.isValid())
                m_dstStart[std::size_t(i)] = start;
            if (end.isValid())
                m_dstEnd[std::size_t(i)] = end;
        }
    }
    return true;
}

bool CDeviceManager::ReadDeviceClock(CUsbDevice* record)
{
    if (ClassOf(record) != kMemoryClassLarge || !BuildMemoryFrame(kMemoryClockRead, 0, true)
        || !ReadMemoryReply(record, kClockSize))
        return false;
    const quint8* r = m_link.m_reply.Payload();
    m_saClock.m_date = GetU16(r);
    m_saClock.m_weekdayBit = r[2];
    m_saClock.m_time = GetU16(r + 3);
    return true;
}

bool CDeviceManager::ReadMemoryCapacity(CUsbDevice* record)
{
    if (!record || !BuildMemoryFrame(kMemoryCapacityRead, 0, true) || !ReadMemoryReply(record, 4))
        return false;
    const quint8* r = m_link.m_reply.Payload();
    // Four bytes, big-endian: 00 01 00 00 gives 65536.
    m_memoryCapacity = quint32(r[0]) << 24 | quint32(r[1]) << 16 | quint32(r[2]) << 8 | r[3];
    return true;
}

bool CDeviceManager::ReadDmxSpeedConfig(CUsbDevice* record)
{
    if (!record || !BuildCommandFrame(kDeviceTimingRead, kOffsetDeviceCode, kCommandDevice, 0))
        return false;
    m_link.m_command[kOffsetDirection] = kDirectionRead;
    if (!ReadMemoryReply(record, int(m_dmxTiming.size())))
        return false;
    std::memcpy(m_dmxTiming.data(), m_link.m_reply.Payload(), m_dmxTiming.size());
    // Byte 1 is raised to kMinDmxTimingByte1, whatever value the interface reported.
    m_dmxTiming[1] = std::max(m_dmxTiming[1], kMinDmxTimingByte1);
    return true;
}

// ---------------------------------------------------------------- sizes and the summer-time table

int CDeviceManager::GetMemorySceneCapacity(const CUsbDevice* record)
{
    return record ? MemorySceneLimit(ClassOf(record), record->m_memoryVariant) : 0;
}

int CDeviceManager::GetMemoryStepCapacity(const CUsbDevice* record)
{
    return MemoryStepLimit(ClassOf(record));
}

// Adds a system area and then, for each scene, the steps times (channels + 4-byte step header) for
// every universe in use plus a scene record. Scenes past the class limit are ignored, step counts
// are clamped to the class's step limit, and the total stops at 0xFFFFFFFF. A record with no
// memory class counts no scenes.
quint32 CDeviceManager::ComputeMemorySize(const CUsbDevice* record, int channels1, int channels2,
                                          const std::vector<int>& stepCounts)
{
    const bool large = ClassOf(record) == kMemoryClassLarge;
    const int sceneCount = std::min(int(stepCounts.size()), GetMemorySceneCapacity(record));
    const int stepLimit = GetMemoryStepCapacity(record);
    const quint64 u1 = quint64(std::max(channels1, 0));
    const quint64 u2 = quint64(std::max(channels2, 0));
    // Outside the large class, 32 and 0 channels give 32 + 20 = 52 bytes before any scene.
    quint64 total = large ? kClassLargeSystemArea : u1 + kOtherSystemArea + (u2 > 0 ? u2 + kStepRecordHeader : 0);
    for (int i = 0; i < sceneCount; ++i) {
        const quint64 steps = quint64(std::clamp(stepCounts[std::size_t(i)], 0, stepLimit));
        quint64 scene = steps * (u1 + kStepRecordHeader) + (large ? kClassLargeSceneRecord : kOtherSceneRecord);
        if (u2 > 0)
            scene += steps * (u2 + kStepRecordHeader);
        if (large)
            scene = (scene + kClassLargeBlock - 1) / kClassLargeBlock * kClassLargeBlock;
        total += scene;
    }
    return quint32(std::min<quint64>(total, 0xFFFFFFFFu));
}

void CDeviceManager::ResetSceneRecord()
{
    m_saScene = SaSceneHeader();
    m_saTriggers = SaSceneTriggers();
}

void CDeviceManager::FillDstTable()
{
    // Each table year gets LastSundayOf for month 3 as its start and for month 10 as its end.
    for (int i = 0; i < kDeviceYearCount; ++i) {
        m_dstStart[std::size_t(i)] = LastSundayOf(kDeviceFirstYear + i, 3);
        m_dstEnd[std::size_t(i)] = LastSundayOf(kDeviceFirstYear + i, 10);
    }
}

bool CDeviceManager::IsDstTableInRange() const
{
    // Only a valid date after 2025 counts as wrapping; null dates pass.
    const auto wraps = [](const QDate& date) { return date.isValid() && date.year() > kDeviceLastYear; };
    return std::none_of(m_dstStart.begin(), m_dstStart.end(), wraps)
           && std::none_of(m_dstEnd.begin(), m_dstEnd.end(), wraps);
}

// Moves date and time one hour forward or back when the date falls in summer time. The bounds come
// from the table for 2010–2025; other years, and table dates left empty, use 25 March and 25
// October.
void CDeviceManager::ApplyDaylightSaving(QDate& date, QTime& time, bool forward) const
{
    if (!date.isValid() || !time.isValid())
        return;
    const int year = date.year();
    QDate start(year, 3, 25);
    QDate end(year, 10, 25);
    if (year >= kDeviceFirstYear && year <= kDeviceLastYear) {
        const std::size_t i = std::size_t(year - kDeviceFirstYear);
        // A date the summer-dates dialog left empty falls back like a year outside the table.
        if (m_dstStart[i].isValid())
            start = m_dstStart[i];
        if (m_dstEnd[i].isValid())
            end = m_dstEnd[i];
    }
    const int month = date.month();
    const int day = date.day();
    // Only months and days are compared, with the start day included and the end day excluded:
    // with start 2024-03-31 and end 2024-10-27, 26 October shifts and 27 October does not.
    const bool summer = (month > start.month() && month < end.month())
                        || (month == start.month() && day >= start.day())
                        || (month == end.month() && day < end.day());
    if (!summer)
        return;
    if (forward)
        AddOneHour(date, time);
    else
        SubtractOneHour(date, time);
}
