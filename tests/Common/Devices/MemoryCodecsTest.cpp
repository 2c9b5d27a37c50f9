// The codes an interface's memory stores: dates, times, weekdays, byte pairs,
// the channel-count tables and memory classes, and the summer-time dates.
#include "MemoryCodecs.h"

#include <gtest/gtest.h>

// The code keeps year minus 2010 in the top four bits, month minus one in the next four and day
// minus one in the low byte. For 31 March 2019 that is 9, 2 and 30, so 0x921E. Year 2026 gives 16,
// which four bits cannot hold, so 15 August 2026 comes out as 0x070E and is flagged out of range.
TEST(MemoryCodecsTest, DateCodesKeepFourYearBitsAndSayWhenTheyWrap)
{
    struct Case { QDate date; quint16 code; bool inRange; };
    for (const Case& c : {
             Case{QDate(2010, 1, 1), 0x0000, true},
             Case{QDate(2019, 3, 31), 0x921E, true},
             Case{QDate(2025, 12, 31), 0xFB1E, true},
             Case{QDate(2009, 12, 31), 0x0000, false},   // before 2010: 0
             Case{QDate(), 0x0000, false},
             Case{QDate(2026, 8, 15), 0x070E, false},    // 2026 - 2010 = 16: year bits 0
         }) {
        // Starts as the opposite of the expected flag, so the check proves PackDeviceDate wrote
        // it.
        bool inRange = !c.inRange;
        EXPECT_EQ(PackDeviceDate(c.date, &inRange), c.code) << c.date.toString().toStdString();
        EXPECT_EQ(inRange, c.inRange) << c.date.toString().toStdString();
        EXPECT_EQ(IsDeviceDateInRange(c.date), c.inRange);
    }
    // Round trips cover the first day, the last day of February and the last day of every year the
    // four bits can hold.
    for (int year = 2010; year <= 2025; ++year)
        for (const QDate date : {QDate(year, 1, 1), QDate(year, 2, 28), QDate(year, 12, 31)})
            EXPECT_EQ(UnpackDeviceDate(PackDeviceDate(date)), date) << date.toString().toStdString();
}

TEST(MemoryCodecsTest, CodesThatNameNoDayOrTimeUnpackAsNull)
{
    // 0x0C00 carries 12 in the month bits, so month 13; 0x01FF carries 255 in the day byte, so day
    // 256.
    EXPECT_FALSE(UnpackDeviceDate(0x0C00).isValid());   // month 13
    EXPECT_FALSE(UnpackDeviceDate(0x01FF).isValid());   // 256 February
    EXPECT_FALSE(UnpackDeviceDate(0x011C).isValid());   // 29 February 2010
    // The high byte is the hour and the low byte the minute, so 0x1800 is hour 24 and 0x003C is
    // minute 60.
    EXPECT_FALSE(UnpackDeviceTime(0x1800).isValid());   // 24:00
    EXPECT_FALSE(UnpackDeviceTime(0x003C).isValid());   // minute 60
}

TEST(MemoryCodecsTest, TimesWeekdaysDayMasksAndBytePairs)
{
    // Seconds are dropped: 23:59:58 packs as 0x17, 0x3B and unpacks as 23:59:00.
    EXPECT_EQ(PackDeviceTime(QTime(23, 59, 58)), 0x173B);
    EXPECT_EQ(PackDeviceTime(QTime(0, 0)), 0x0000);
    EXPECT_EQ(PackDeviceTime(QTime()), 0x0000);
    EXPECT_EQ(UnpackDeviceTime(0x173B), QTime(23, 59, 0));

    struct Case { int day; quint8 bit; };
    // Day 1 gives bit 0 and day 7 gives bit 6; days outside 1 to 7 give no bit.
    for (const Case& c : {Case{0, 0}, Case{1, 0x01}, Case{3, 0x04}, Case{7, 0x40}, Case{8, 0}, Case{-1, 0}})
        EXPECT_EQ(PackWeekdayBit(c.day), c.bit) << c.day;

    // Entry 0 of the list is bit 0 and entry 6 is bit 6.
    EXPECT_EQ(PackDayMask({true, false, false, false, false, false, true}), 0x41);   // Monday and Sunday
    EXPECT_EQ(PackDayMask({false, true, true, true, true, true, false}), 0x3E);
    // The first argument becomes the high byte.
    EXPECT_EQ(PackBytePair(0x12, 0xF4), 0x12F4);
}

TEST(MemoryCodecsTest, SummerTimeRunsFromTheLastSundayOfMarchToThatOfOctober)
{
    struct Case { int year; int startDay; int endDay; };
    for (const Case& c : {Case{2010, 28, 31}, {2011, 27, 30}, {2012, 25, 28}, {2013, 31, 27},
                          {2014, 30, 26}, {2015, 29, 25}, {2016, 27, 30}, {2017, 26, 29},
                          {2018, 25, 28}, {2019, 31, 27}, {2020, 29, 25}, {2021, 28, 31},
                          {2022, 27, 30}, {2023, 26, 29}, {2024, 31, 27}, {2025, 30, 26}}) {
        EXPECT_EQ(LastSundayOf(c.year, 3), QDate(c.year, 3, c.startDay)) << c.year;
        EXPECT_EQ(LastSundayOf(c.year, 10), QDate(c.year, 10, c.endDay)) << c.year;
    }
}

TEST(MemoryCodecsTest, AnHourOnOrBackCrossesMidnight)
{
    struct Case { QDate date; QTime time; bool forward; QDate newDate; QTime newTime; };
    for (const Case& c : {
             // The date must roll with the hour, forward over a year end and back over 29 February
             // of the leap year 2020.
             Case{QDate(2019, 12, 31), QTime(23, 30, 15), true, QDate(2020, 1, 1), QTime(0, 30, 15)},
             Case{QDate(2019, 7, 1), QTime(12, 5, 7), true, QDate(2019, 7, 1), QTime(13, 5, 7)},
             Case{QDate(2020, 3, 1), QTime(0, 10, 0), false, QDate(2020, 2, 29), QTime(23, 10, 0)},
             Case{QDate(2019, 7, 1), QTime(1, 0, 0), false, QDate(2019, 7, 1), QTime(0, 0, 0)},
         }) {
        QDate date = c.date;
        QTime time = c.time;
        if (c.forward)
            AddOneHour(date, time);
        else
            SubtractOneHour(date, time);
        EXPECT_EQ(date, c.newDate) << c.time.toString().toStdString();
        EXPECT_EQ(time, c.newTime) << c.time.toString().toStdString();
    }
}

TEST(MemoryCodecsTest, MemoryClassesAndTheirLimits)
{
    struct Case { quint32 family; bool memory; quint8 variant; MemoryClass cls; int scenes; int steps; };
    for (const Case& c : {
             // Family 2 gives the large class with or without the memory flag. Family 1 needs the
             // flag, and there the variant picks 128 or 64 scenes.
             Case{2, false, 0, kMemoryClassLarge, 255, 4096},
             Case{2, true, 2, kMemoryClassLarge, 255, 4096},   // the variant counts only in family 1
             Case{1, true, 1, kMemoryClassSmall, 128, 256},
             Case{1, true, 2, kMemoryClassSmall, 64, 256},
             Case{1, false, 1, kMemoryClassNone, 0, 0},
             Case{0, true, 0, kMemoryClassNone, 0, 0},
         }) {
        const MemoryClass cls = MemoryClassOf(c.family, c.memory);
        EXPECT_EQ(cls, c.cls) << c.family << c.memory;
        EXPECT_EQ(MemorySceneLimit(cls, c.variant), c.scenes) << c.family << c.memory << int(c.variant);
        EXPECT_EQ(MemoryStepLimit(cls), c.steps);
    }
}

TEST(MemoryCodecsTest, ChannelCountsTakeTheFirstEntryLargeEnough)
{
    // In the small class the variant picks the table: 2 gives the one called small here, 3 the one
    // called medium.
    const ChannelCountTable& large = *ChannelCountTableFor(kMemoryClassLarge, 2, 0);
    const ChannelCountTable& small = *ChannelCountTableFor(kMemoryClassSmall, 1, 2);
    const ChannelCountTable& medium = *ChannelCountTableFor(kMemoryClassSmall, 1, 3);
    EXPECT_EQ(ChannelCountTableFor(kMemoryClassNone, 1, 1), &medium);   // family 1 without memory has one too
    EXPECT_EQ(ChannelCountTableFor(kMemoryClassNone, 0, 0), nullptr);

    struct Case { const ChannelCountTable* table; int count; int index; };
    for (const Case& c : {
             // A count maps to the first entry at least as large. large[6] is 150, so 150 gives 6
             // and 151 gives 7. A count above the last entry gives -1.
             Case{&large, 0, 0}, {&large, 100, 5}, {&large, 150, 6}, {&large, 151, 7},
             {&large, 512, 13}, {&large, 513, -1},
             {&small, 100, 13}, {&small, 132, 15}, {&small, 133, -1},
             {&medium, 100, 9}, {&medium, 256, 15}, {&medium, 257, -1},
         }) {
        const int index = ChannelCountIndex(*c.table, c.count);
        EXPECT_EQ(index, c.index) << c.count;
        // The entry before the result must be below the count, which proves no earlier entry was
        // large enough.
        if (index > 0) {
            EXPECT_LT((*c.table)[std::size_t(index - 1)], c.count) << c.count;
        }
    }
    EXPECT_EQ(large[5], 128);
    EXPECT_EQ(small[13], 112);
    EXPECT_EQ(medium[9], 112);
}
