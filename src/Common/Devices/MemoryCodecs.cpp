/*
 * Memory classes come from family and memory flag, and the class together with the memory variant
 * picks the scene and step limits and the channel-count table. Dates pack year, month and day into
 * a nibble, a nibble and a byte, and times pack the hour in the high byte over the minute. The
 * hour shifts carry the date across midnight.
 */
#include "MemoryCodecs.h"

const char kModelTriggerInterface[] = "OVSA TRIG";

namespace {

// Every table is nondecreasing, which ChannelCountIndex needs to return the smallest count that
// fits; the large table repeats 512 at its end.
constexpr ChannelCountTable kLargeTable = {0, 16, 32, 64, 96, 128, 150, 192, 224, 256, 320, 384, 448, 512, 512, 512};
constexpr ChannelCountTable kSmallTable = {0, 4, 8, 12, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 124, 132};
constexpr ChannelCountTable kMediumTable = {0, 8, 16, 24, 32, 48, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256};

constexpr quint8 kSmallVariant = 2;   // family 1 variant with the small table and 64 scenes

} // namespace

MemoryClass MemoryClassOf(quint32 family, bool hasMemory)
{
    if (family == 2)
        return kMemoryClassLarge;
    if (family == 1 && hasMemory)
        return kMemoryClassSmall;
    return kMemoryClassNone;
}

int MemorySceneLimit(MemoryClass memoryClass, quint8 memoryVariant)
{
    switch (memoryClass) {
    case kMemoryClassLarge: return 255;
    // Variant 2 gives 64 scenes; variants 1 and 3 give 128.
    case kMemoryClassSmall: return memoryVariant == kSmallVariant ? 64 : 128;
    default: return 0;
    }
}

int MemoryStepLimit(MemoryClass memoryClass)
{
    switch (memoryClass) {
    case kMemoryClassLarge: return 4096;
    case kMemoryClassSmall: return 256;
    default: return 0;
    }
}

const ChannelCountTable* ChannelCountTableFor(MemoryClass memoryClass, quint32 family, quint8 memoryVariant)
{
    if (memoryClass == kMemoryClassLarge)
        return &kLargeTable;
    // Family 1 gets a table whatever its class; the only families without a table are those other
    // than 1 outside the large class.
    if (family == 1)
        return memoryVariant == kSmallVariant ? &kSmallTable : &kMediumTable;
    return nullptr;
}

// In the large table, a count of 100 returns index 5 (128), a count of 0 returns 0, and a count of
// 600 returns -1.
int ChannelCountIndex(const ChannelCountTable& table, int count)
{
    for (int i = 0; i < int(table.size()); ++i)
        if (table[std::size_t(i)] >= count)
            return i;
    return -1;
}

bool IsDeviceDateInRange(const QDate& date)
{
    return date.isValid() && date.year() >= kDeviceFirstYear && date.year() <= kDeviceLastYear;
}

quint16 PackDeviceDate(const QDate& date, bool* inRange)
{
    if (inRange)
        *inRange = IsDeviceDateInRange(date);
    if (!date.isValid() || date.year() < kDeviceFirstYear)
        return 0;
    // Year goes in bits 12–15, month−1 in bits 8–11 and day−1 in bits 0–7: 2024-03-31 gives 14<<12
    // | 2<<8 | 30 = 0xE21E.
    return quint16(((date.year() - kDeviceFirstYear) % 16) << 12 | (date.month() - 1) << 8 | (date.day() - 1));
}

QDate UnpackDeviceDate(quint16 code)
{
    // A month field of 12 or more gives month 13 or above, and a day past the month's end also
    // makes the QDate null.
    return QDate(kDeviceFirstYear + (code >> 12), ((code >> 8) & 0x0F) + 1, (code & 0xFF) + 1);
}

quint16 PackDeviceTime(const QTime& time)
{
    return time.isValid() ? quint16(time.hour() << 8 | time.minute()) : quint16(0);
}

QTime UnpackDeviceTime(quint16 code)
{
    // An out-of-range hour or minute makes the QTime null.
    return QTime(code >> 8, code & 0xFF, 0);
}

quint8 PackWeekdayBit(int dayOfWeek)
{
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? quint8(1 << (dayOfWeek - 1)) : quint8(0);
}

quint8 PackDayMask(const std::array<bool, 7>& mondayToSunday)
{
    quint8 mask = 0;
    // Bit 0 is Monday, the same bit that PackWeekdayBit gives day 1.
    for (int i = 0; i < 7; ++i)
        if (mondayToSunday[std::size_t(i)])
            mask |= quint8(1 << i);
    return mask;
}

quint16 PackBytePair(quint8 first, quint8 second)
{
    return quint16(first << 8 | second);
}

void AddOneHour(QDate& date, QTime& time)
{
    if (!time.isValid())
        return;
    // Only the hour changes here; minutes, seconds and milliseconds are kept.
    if (time.hour() == 23) {
        date = date.addDays(1);
        time = QTime(0, time.minute(), time.second(), time.msec());
    } else {
        time = QTime(time.hour() + 1, time.minute(), time.second(), time.msec());
    }
}

void SubtractOneHour(QDate& date, QTime& time)
{
    if (!time.isValid())
        return;
    if (time.hour() == 0) {
        date = date.addDays(-1);
        time = QTime(23, time.minute(), time.second(), time.msec());
    } else {
        time = QTime(time.hour() - 1, time.minute(), time.second(), time.msec());
    }
}
