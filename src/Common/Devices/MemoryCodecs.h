// How an interface with stand-alone memory codes what it stores: dates, times,
// weekdays and byte pairs as 16-bit values, its memory classes with their
// scene and step limits, the channel-count tables, and the default summer-time
// dates. The device manager's memory commands and the stand-alone page use
// these; the interface simulator reads its memory image with them.
#pragma once

#include "SummerTime.h"

#include <QDate>
#include <QTime>
#include <QtGlobal>
#include <array>

// Years of the interface's 4-bit year field and of the summer-time table.
constexpr int kDeviceFirstYear = 2010;
constexpr int kDeviceYearCount = 16;   // 2010 to 2025
constexpr int kDeviceLastYear = kDeviceFirstYear + kDeviceYearCount - 1;

// Memory sub-codes (frame offset 20 of command 0x50).
constexpr quint8 kMemoryBegin = 0x10;
constexpr quint8 kMemoryConfig = 0x20;
constexpr quint8 kMemoryConfigRead = 0x21;
constexpr quint8 kMemoryBitMap = 0x30;
constexpr quint8 kMemoryTypeMap = 0x32;
constexpr quint8 kMemoryFinePairs = 0x40;
constexpr quint8 kMemorySceneHeader = 0x50;
constexpr quint8 kMemorySceneTriggers = 0x60;
constexpr quint8 kMemoryStep = 0x70;
constexpr quint8 kMemoryEnd = 0x80;
constexpr quint8 kMemoryClockWrite = 0xA0;
constexpr quint8 kMemoryClockRead = 0xA1;
constexpr quint8 kMemoryCapacityRead = 0xB0;

// Device sub-codes (frame offset 15) of the DMX output timing.
constexpr quint8 kDeviceTimingWrite = 0x50;
constexpr quint8 kDeviceTimingRead = 0x51;

// The model whose trigger byte holds the contact alone.
extern const char kModelTriggerInterface[];   // "OVSA TRIG"

// Memory class of an interface, from its family and memory flag.
enum MemoryClass {
    kMemoryClassNone = 0,    // no stand-alone memory
    kMemoryClassLarge = 1,   // family 2: 255 scenes of up to 4096 steps
    kMemoryClassSmall = 2,   // family 1 with memory: 128 (or 64) scenes of 256 steps
};

MemoryClass MemoryClassOf(quint32 family, bool hasMemory);
int MemorySceneLimit(MemoryClass memoryClass, quint8 memoryVariant);
int MemoryStepLimit(MemoryClass memoryClass);

// Channels per step that the interface can hold, indexed by the 4-bit code
// it stores for each memory universe.
using ChannelCountTable = std::array<quint16, 16>;
// The table of an interface (family 1 without memory included, which has one);
// null when it has none.
const ChannelCountTable* ChannelCountTableFor(MemoryClass memoryClass, quint32 family, quint8 memoryVariant);
// Index of the first entry at least count; -1 when count exceeds them all.
int ChannelCountIndex(const ChannelCountTable& table, int count);

// 0 for a date before 2010 or a null one. The year keeps only 4 bits, as the
// interfaces expect, so 2026 codes as 2010: inRange (when given) tells the
// caller whether the date survives the trip.
quint16 PackDeviceDate(const QDate& date, bool* inRange = nullptr);
bool IsDeviceDateInRange(const QDate& date);
// Null when the code holds no real date (month 13, day 32, ...).
QDate UnpackDeviceDate(quint16 code);
quint16 PackDeviceTime(const QTime& time);    // hour << 8 | minute; 0 for a null time
QTime UnpackDeviceTime(quint16 code);         // seconds 0; null for hour 24 and above
quint8 PackWeekdayBit(int dayOfWeek);         // 1 Monday .. 7 Sunday; 0 otherwise
quint8 PackDayMask(const std::array<bool, 7>& mondayToSunday);
quint16 PackBytePair(quint8 first, quint8 second);

// One hour on (23 h becomes 0 h of the next day) or back (0 h becomes 23 h of
// the previous day); minutes and seconds kept.
void AddOneHour(QDate& date, QTime& time);
void SubtractOneHour(QDate& date, QTime& time);
