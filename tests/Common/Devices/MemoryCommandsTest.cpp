// The stand-alone memory commands against the simulated interface's memory
// image: what the staged fields become byte by byte, what is refused, what a
// read brings back, and the summer-time rule.
#include "DeviceFixtures.h"

namespace {

// Returns count bytes counting up from first, wrapping past 255 as quint8 does.
std::vector<quint8> Range(quint8 first, int count)
{
    std::vector<quint8> bytes(std::size_t(count), 0);
    for (int i = 0; i < count; ++i)
        bytes[std::size_t(i)] = quint8(first + i);
    return bytes;
}

} // namespace

// Each test plugs its interfaces one after another, so plugged is both the next index to connect
// and one past the simulator that Simulator() returns.
class UsbMemoryTest : public UsbDeviceManagerTest
{
protected:
    // An interface of the given family (2: the large memory class).
    CUsbDevice* ConnectMemory(quint32 family, quint8 variant = 0)
    {
        // Names are kept unique by the running count of plugged interfaces.
        Plug("MEM" + std::to_string(plugged), "Memory");
        CUsbDevice* record = Connect(plugged++);
        EXPECT_NE(record, nullptr);
        record->m_family = family;
        record->m_memoryVariant = variant;
        record->EnableMemory();
        return record;
    }
    // The simulator of the interface connected last.
    CInterfaceSimulator& Simulator() { return ftdi.Simulator(plugged - 1); }
    CSimulatedMemory& Memory() { return Simulator().m_memory; }
    // Last() and Sent() read the simulator's command log, so tests compare Sent() before and after
    // a call to prove nothing went out.
    const SimulatedCommand& Last() { return Simulator().m_commands.back(); }
    int Sent() { return int(Simulator().m_commands.size()); }

    int plugged = 0;
};

TEST_F(UsbMemoryTest, ConfigurationIsCodedIntoTheImage)
{
    CUsbDevice* record = ConnectMemory(2);
    SaMemoryConfig& c = manager.m_saConfig;
    c.m_channelCount1 = 100;
    c.m_channelCount2 = 0;
    c.m_sceneCount = 7;
    c.m_startScene = 3;
    c.m_ioConfig = 2;
    c.m_merge = true;
    c.m_slave = false;
    c.m_summerTime = true;
    c.m_slaveNumber = 9;
    ASSERT_TRUE(manager.SendMemoryConfig(record));

    EXPECT_EQ(Last().command, kCommandMemory);
    // Configuration writes use memory code 0x20 and reads use 0x21. The payload is 5 configuration
    // bytes plus 16 years of start and end codes at 4 bytes each: 5 + 64 = 69.
    EXPECT_EQ(Last().memoryCode, 0x20);
    EXPECT_EQ(Last().payload.size(), 69u);
    // 100 channels go as index 5 and are kept as the 128 the interface will hold.
    EXPECT_EQ(c.m_tableIndex1, 5);
    EXPECT_EQ(c.m_channelCount1, 128);
    EXPECT_EQ(c.m_tableIndex2, 0);
    EXPECT_EQ(Memory().ChannelCount(1), 128);
    // The first byte holds table index 1 in its high nibble and index 2 in its low one, so 5 and 0
    // give 0x50. Then come the scene count, the start scene, a flags byte built from the io
    // setting and the switches, and the slave number.
    EXPECT_EQ(Memory().Bytes(0, 5), (std::vector<quint8>{0x50, 7, 3, 0x80 | 0x20 | 0x08, 9}));
    // The summer dates of the large class are coded afresh from the table: 2019 is entry 9.
    EXPECT_EQ(Memory().U16At(5 + 4 * 9), 0x921E);   // 31 March 2019
    EXPECT_EQ(Memory().U16At(7 + 4 * 9), 0x991A);   // 27 October 2019
    EXPECT_EQ(Memory().U16At(5), 0x021B);           // 28 March 2010
    EXPECT_EQ(Memory().U16At(7 + 4 * 15), 0xF919);  // 26 October 2025
    EXPECT_EQ(manager.m_dstStartCodes[9], 0x921E);
    // The simulated clock records a 40 ms pause after the USB command.
    EXPECT_EQ(clock.m_sleeps.back(), 40);
}

TEST_F(UsbMemoryTest, ChannelCountTablesFollowFamilyAndVariant)
{
    struct Case { quint32 family; quint8 variant; int u1; int u2; quint8 codes; int stored1; int stored2; };
    for (const Case& c : {
             // The code byte is index 1 in the high nibble plus index 2. On the large table, 512
             // and 16 give 13 and 1, so 0xD1. The stored counts become the table entries, so 151
             // is kept as 192.
             Case{2, 0, 512, 16, 0xD1, 512, 16},
             Case{2, 0, 0, 151, 0x07, 0, 192},
             Case{1, 2, 100, 5, 0xD2, 112, 8},     // small table
             Case{1, 1, 100, 5, 0x91, 112, 8},     // medium table
             Case{1, 3, 256, 0, 0xF0, 256, 0},
         }) {
        CUsbDevice* record = ConnectMemory(c.family, c.variant);
        manager.m_saConfig.m_channelCount1 = quint16(c.u1);
        manager.m_saConfig.m_channelCount2 = quint16(c.u2);
        ASSERT_TRUE(manager.SendMemoryConfig(record)) << c.u1;
        EXPECT_EQ(Last().payload[0], c.codes) << c.family << " " << int(c.variant) << " " << c.u1;
        EXPECT_EQ(manager.m_saConfig.m_channelCount1, c.stored1);
        EXPECT_EQ(manager.m_saConfig.m_channelCount2, c.stored2);
    }
}

TEST_F(UsbMemoryTest, ACountAboveTheTableIsRefusedNotSentWithAnOldIndex)
{
    struct Case { quint32 family; quint8 variant; int u1; int u2; };
    for (const Case& c : {Case{2, 0, 513, 0}, Case{2, 0, 16, 600}, Case{1, 2, 133, 0}, Case{1, 2, 0, 200},
                          Case{1, 1, 257, 8}}) {
        CUsbDevice* record = ConnectMemory(c.family, c.variant);
        // ResetLink puts both table indexes at 13, so the checks below show that a refused
        // configuration neither sends anything nor changes the indexes.
        manager.ResetLink();
        manager.m_saConfig.m_channelCount1 = quint16(c.u1);
        manager.m_saConfig.m_channelCount2 = quint16(c.u2);
        const int sent = Sent();
        EXPECT_FALSE(manager.SendMemoryConfig(record)) << c.u1 << " " << c.u2;
        // The refusal comes before anything is sent, and the over-large count stays in the staged
        // field.
        EXPECT_EQ(Sent(), sent);
        EXPECT_EQ(manager.m_saConfig.m_tableIndex1, 13);
        EXPECT_EQ(manager.m_saConfig.m_tableIndex2, 13);
        EXPECT_EQ(manager.m_saConfig.m_channelCount1, c.u1);
    }
}

TEST_F(UsbMemoryTest, SummerDatesThatWouldWrapStopTheConfiguration)
{
    CUsbDevice* record = ConnectMemory(2);
    EXPECT_TRUE(manager.IsDstTableInRange());
    manager.m_dstStart[4] = QDate();                 // an empty date codes as 0
    manager.m_dstEnd[2] = QDate(2009, 10, 25);       // so does one before 2010
    ASSERT_TRUE(manager.SendMemoryConfig(record));
    // Both zero codes are written as they are; only a date that would wrap past 2025 stops the
    // send.
    EXPECT_EQ(Memory().U16At(5 + 4 * 4), 0);
    EXPECT_EQ(Memory().U16At(7 + 4 * 2), 0);

    manager.m_dstEnd[3] = QDate(2030, 10, 27);       // would be coded as 2014
    // IsDstTableInRange looks at every entry, so one bad end date is enough to fail it.
    EXPECT_FALSE(manager.IsDstTableInRange());
    const int sent = Sent();
    EXPECT_FALSE(manager.SendMemoryConfig(record));
    EXPECT_EQ(Sent(), sent);

    // Other classes send the codes as they stand and never look at the dates.
    CUsbDevice* small = ConnectMemory(1, 1);
    // The stored code for entry 0 goes out high byte first at payload 5 and 6, whatever the date
    // table holds.
    manager.m_dstStartCodes[0] = 0x1234;
    ASSERT_TRUE(manager.SendMemoryConfig(small));
    EXPECT_EQ(Last().payload[5], 0x12);
    EXPECT_EQ(Last().payload[6], 0x34);
}

TEST_F(UsbMemoryTest, ASceneOfTenFullStepsFillsTheImageAsComputed)
{
    CUsbDevice* record = ConnectMemory(2);
    manager.m_saConfig.m_channelCount1 = 512;
    manager.m_saConfig.m_sceneCount = 1;
    // The type map cycles 0 to 6 so offsets can be checked: entry 505 holds 505 mod 7 = 1.
    for (int i = 0; i < kUniverseSize; ++i)
        manager.m_channelTypeMap[std::size_t(i)] = quint8(i % 7);
    manager.m_channelBitMap[0] = 0x81;
    manager.m_finePairs[0] = 0x0102;
    // The last of the 256 fine pairs lands 510 bytes after the start.
    manager.m_finePairs[255] = 0xFEFF;
    SaSceneHeader& h = manager.m_saScene;
    h.m_scene = 1;
    h.m_fade = 0x0123;
    h.m_loops = 4;
    h.m_jumpTarget = 2;
    h.m_jumpFlag = 1;
    h.m_stepCount = 10;
    h.m_repeatPeriod = PackDeviceTime(QTime(1, 30));
    h.m_dayMask = 0x41;
    h.m_name = QStringLiteral("not on USB");
    SaSceneTriggers& t = manager.m_saTriggers;
    t.m_button = 3;
    t.m_contact = 5;
    t.m_dmxInput = PackBytePair(10, 200);
    t.m_remote = 6;
    t.m_startDate = PackDeviceDate(QDate(2019, 3, 31));
    t.m_startTime = PackDeviceTime(QTime(20, 15));
    t.m_endDate = PackDeviceDate(QDate(2019, 10, 27));
    t.m_endTime = PackDeviceTime(QTime(23, 45));

    // A full write goes in this order: begin, configuration, bit map, type map, fine pairs, scene
    // header, triggers, then each step's universes, then end.
    ASSERT_TRUE(manager.BeginMemoryWrite(record));
    ASSERT_TRUE(manager.SendMemoryConfig(record));
    ASSERT_TRUE(manager.SendChannelBitMap(record));
    ASSERT_TRUE(manager.SendChannelTypeMap(record));
    ASSERT_TRUE(manager.SendFinePairs(record));
    ASSERT_TRUE(manager.SendSceneHeader(record));
    // On USB the header is 11 bytes and the scene name is not sent.
    EXPECT_EQ(Last().payload.size(), 11u);
    ASSERT_TRUE(manager.SendSceneTriggers(record));
    for (int step = 0; step < 10; ++step) {
        manager.m_saStep = SaStep{quint16(step), quint16(25 + step), quint16(50 + step)};
        ASSERT_TRUE(manager.SendStepUniverse(record, 0, Levels(quint8(step))));
        const int sent = Sent();
        // With no second channel count configured, the call for the second universe succeeds
        // without sending.
        ASSERT_TRUE(manager.SendStepUniverse(record, 1, Levels(0)));   // no universe 2: nothing goes
        EXPECT_EQ(Sent(), sent);
    }
    ASSERT_TRUE(manager.EndMemoryWrite(record));

    const CSimulatedMemory& memory = Memory();
    EXPECT_EQ(memory.m_writesEnded, 1);
    EXPECT_EQ(memory.m_refused, 0);
    // 10 x (512 + 4) + 23 = 5183, a block of 5632 behind the 4096 of the system area.
    EXPECT_EQ(memory.UsedBytes(), 9728u);
    EXPECT_EQ(CDeviceManager::ComputeMemorySize(record, 512, 0, {10}), 9728u);

    EXPECT_EQ(memory.Bytes(CSimulatedMemory::kBitMapAt, 2), (std::vector<quint8>{0x81, 0}));
    EXPECT_EQ(memory.Bytes(CSimulatedMemory::kTypeMapAt + 505, 3), (std::vector<quint8>{1, 2, 3}));
    EXPECT_EQ(memory.U16At(CSimulatedMemory::kFinePairsAt), 0x0102);
    EXPECT_EQ(memory.U16At(CSimulatedMemory::kFinePairsAt + 510), 0xFEFF);
    ASSERT_EQ(memory.SceneAt(1), 4096u);
    // The header bytes are the scene, fade high and low, loops, jump target, jump flag, step count
    // high and low, the repeat time as hour and minute, and the day mask.
    EXPECT_EQ(memory.Bytes(4096, 11), (std::vector<quint8>{1, 0x01, 0x23, 4, 2, 1, 0, 10, 0x01, 0x1E, 0x41}));
    // The triggers start with the button in the high nibble and the contact in the low one. Then
    // come the DMX input pair and the remote, followed by the start date, start time, end date and
    // end time.
    EXPECT_EQ(memory.Bytes(4096 + 11, 12),
              (std::vector<quint8>{0x35, 10, 200, 6, 0x92, 0x1E, 20, 15, 0x99, 0x1A, 23, 45}));
    for (int step : {0, 9}) {
        const quint32 at = memory.StepAt(1, step, 1);
        // Each 512-channel step takes 4 bytes of step fields plus 512 levels, 516 in all, after
        // the 23 header and trigger bytes.
        EXPECT_EQ(at, 4096u + 23 + quint32(step) * 516);
        // The record holds the second and third SaStep fields, high byte first; the first field
        // travels in the frame as the step number.
        EXPECT_EQ(memory.Bytes(at, 4), (std::vector<quint8>{0, quint8(25 + step), 0, quint8(50 + step)}));
        const UniverseBuffer levels = Levels(quint8(step));
        EXPECT_EQ(memory.Bytes(at + 4, 512), std::vector<quint8>(levels.begin(), levels.end()));
    }
    // The byte right after the last step is still erased.
    EXPECT_EQ(memory.Bytes(4096 + 5183, 1), std::vector<quint8>{CSimulatedMemory::kErased});
}

TEST_F(UsbMemoryTest, TheComputedSizeIsWhatTheInterfaceRunsOutAt)
{
    CUsbDevice* record = ConnectMemory(2);
    // Room for the system area and one 512-byte block.
    Memory().SetCapacity(4096 + 512);
    ASSERT_TRUE(manager.ReadMemoryCapacity(record));
    EXPECT_LE(CDeviceManager::ComputeMemorySize(record, 16, 0, {10}), manager.m_memoryCapacity);
    // A second scene needs a second block, so it no longer fits.
    EXPECT_GT(CDeviceManager::ComputeMemorySize(record, 16, 0, {10, 1}), manager.m_memoryCapacity);

    manager.m_saConfig.m_channelCount1 = 16;
    ASSERT_TRUE(manager.BeginMemoryWrite(record));
    ASSERT_TRUE(manager.SendMemoryConfig(record));
    for (quint8 scene : {1, 2}) {
        manager.m_saScene.m_scene = scene;
        manager.m_saScene.m_stepCount = scene == 1 ? 10 : 1;
        // SendSceneHeader still returns true for scene 2. The refusal shows only in the simulator,
        // which counts it and gives that scene no address.
        ASSERT_TRUE(manager.SendSceneHeader(record));
    }
    EXPECT_EQ(Memory().SceneAt(1), 4096u);
    EXPECT_EQ(Memory().SceneAt(2), 0u);
    EXPECT_EQ(Memory().m_refused, 1);
}

TEST_F(UsbMemoryTest, StepFramesCarryUniverseSceneAndStepNumber)
{
    CUsbDevice* record = ConnectMemory(2);
    manager.m_saConfig.m_channelCount1 = 16;
    manager.m_saConfig.m_channelCount2 = 100;   // kept as 128
    ASSERT_TRUE(manager.SendMemoryConfig(record));
    manager.m_saScene.m_scene = 42;
    // 300 steps fit within the large class's 4096.
    manager.m_saScene.m_stepCount = 300;
    ASSERT_TRUE(manager.SendSceneHeader(record));
    manager.m_saStep = SaStep{0x0123, 1, 2};
    ASSERT_TRUE(manager.SendStepUniverse(record, 1, Levels(7)));
    // Universe index 1 goes out on port 2, and the frame carries the scene and the step number,
    // taken from the first SaStep field.
    EXPECT_EQ(Last().port, 2);
    EXPECT_EQ(Last().scene, 42);
    EXPECT_EQ(Last().step, 0x0123);
    // Four bytes of step fields plus the 128 channels kept for universe 2.
    EXPECT_EQ(Last().payload.size(), 4u + 128);
    EXPECT_EQ(clock.m_sleeps.back(), 40);

    // Universe 2 of step 0x123 sits behind that step's universe-1 record.
    const quint32 at = Memory().StepAt(42, 0x0123, 2);
    // Each step takes 20 bytes for universe 1 (16 + 4) and 132 for universe 2 (128 + 4). There are
    // 0x123 such steps, then this step's universe-1 record.
    EXPECT_EQ(at, 4096u + 23 + 0x0123 * (20 + 132) + 20);
    // Levels(7) starts 7, 8, placed after the two step fields.
    EXPECT_EQ(Memory().Bytes(at, 6), (std::vector<quint8>{0, 1, 0, 2, 7, 8}));
    EXPECT_EQ(Memory().m_refused, 0);
    // Universe index 2 is past the two a configuration can name, so the call fails.
    EXPECT_FALSE(manager.SendStepUniverse(record, 2, Levels(0)));
}

TEST_F(UsbMemoryTest, TheTriggerInterfaceTakesTheContactAlone)
{
    CUsbDevice* record = ConnectMemory(1, 1);
    manager.m_saTriggers.m_button = 0x13;   // only 4 bits fit
    manager.m_saTriggers.m_contact = 200;
    ASSERT_TRUE(manager.SendSceneTriggers(record));
    // Button 3 goes in the high nibble and the low nibble of 200, which is 8, in the low one:
    // 0x38.
    EXPECT_EQ(Last().payload[0], 0x38);
    record->m_model = QStringLiteral("OVSA TRIG");
    // Once the model string names the trigger interface, the whole contact byte goes in byte 0 and
    // the payload stays 12 bytes.
    ASSERT_TRUE(manager.SendSceneTriggers(record));
    EXPECT_EQ(Last().payload[0], 200);
    EXPECT_EQ(Last().payload.size(), 12u);

    // ResetSceneRecord clears both the triggers and the scene header.
    manager.ResetSceneRecord();
    EXPECT_EQ(manager.m_saTriggers.m_contact, 0);
    EXPECT_EQ(manager.m_saScene.m_stepCount, 0);
}

TEST_F(UsbMemoryTest, ConfigurationReadBackRestoresTheStagedFields)
{
    CUsbDevice* record = ConnectMemory(2);
    SaMemoryConfig& c = manager.m_saConfig;
    c.m_channelCount1 = 100;
    c.m_channelCount2 = 16;
    c.m_sceneCount = 12;
    c.m_startScene = 4;
    c.m_ioConfig = 3;
    c.m_slave = true;
    c.m_summerTime = true;
    c.m_slaveNumber = 2;
    manager.m_dstStart[9] = QDate(2019, 3, 24);
    ASSERT_TRUE(manager.SendMemoryConfig(record));
    // ResetLink clears the staged counts and puts the summer table back to its computed dates,
    // undoing the 24 March entry.
    manager.ResetLink();
    EXPECT_EQ(manager.m_saConfig.m_channelCount1, 0);
    EXPECT_EQ(manager.m_dstStart[9], QDate(2019, 3, 31));

    ASSERT_TRUE(manager.ReadMemoryConfig(record));
    EXPECT_EQ(Last().direction, kDirectionRead);
    EXPECT_EQ(Last().memoryCode, 0x21);
    // Reading decodes the indexes from the first byte and sets the counts to the table entries, so
    // 100 comes back as 128 while 16 is itself an entry.
    EXPECT_EQ(c.m_tableIndex1, 5);
    EXPECT_EQ(c.m_channelCount1, 128);
    EXPECT_EQ(c.m_tableIndex2, 1);
    EXPECT_EQ(c.m_channelCount2, 16);
    EXPECT_EQ(c.m_sceneCount, 12);
    EXPECT_EQ(c.m_startScene, 4);
    EXPECT_EQ(c.m_ioConfig, 3);
    EXPECT_TRUE(c.m_slave);
    EXPECT_TRUE(c.m_summerTime);
    EXPECT_FALSE(c.m_merge);
    EXPECT_EQ(c.m_slaveNumber, 2);
    // The 2019 start is 24 March again because the read takes it from the interface: code 0x9217
    // is 9, 2 and 23, the day stored minus one.
    EXPECT_EQ(manager.m_dstStart[9], QDate(2019, 3, 24));
    EXPECT_EQ(manager.m_dstStartCodes[9], 0x9217);
}

TEST_F(UsbMemoryTest, ReadBackDatesThatNameNoDayLeaveTheTable)
{
    CUsbDevice* record = ConnectMemory(2);
    manager.m_saConfig.m_summerTime = true;
    ASSERT_TRUE(manager.SendMemoryConfig(record));
    // Scribble over the 2012 start date in the interface: month 15.
    SimulatedCommand poke;
    poke.command = kCommandMemory;
    poke.memoryCode = 0x20;
    poke.payload = Memory().Bytes(0, 69);
    // 0x2E puts 14 in the month bits, month 15.
    poke.payload[5 + 4 * 2] = 0x2E;
    poke.payload[6 + 4 * 2] = 0x00;
    std::vector<quint8> reply;
    Memory().Handle(poke, false, reply);
    ASSERT_TRUE(manager.ReadMemoryConfig(record));
    // A code that unpacks to no date leaves the table's computed date in place, but the raw code
    // read is kept.
    EXPECT_EQ(manager.m_dstStart[2], QDate(2012, 3, 25));
    EXPECT_EQ(manager.m_dstStartCodes[2], 0x2E00);
}

TEST_F(UsbMemoryTest, ShortReadRepliesChangeNothing)
{
    CUsbDevice* large = ConnectMemory(2);
    // The simulator cuts each read reply to this many bytes.
    Memory().m_faults.readReplyBytes = 5;
    manager.m_saConfig.m_sceneCount = 77;
    // The large class needs the 64 date-code bytes too.
    EXPECT_FALSE(manager.ReadMemoryConfig(large));
    EXPECT_EQ(manager.m_saConfig.m_sceneCount, 77);

    CUsbDevice* small = ConnectMemory(1, 1);
    Memory().m_faults.readReplyBytes = 5;
    // The small class reads only the five configuration bytes, so five is enough; the scene count
    // then comes from erased memory.
    EXPECT_TRUE(manager.ReadMemoryConfig(small));
    EXPECT_EQ(manager.m_saConfig.m_sceneCount, CSimulatedMemory::kErased);

    Memory().m_faults.readReplyBytes = 3;
    manager.m_memoryCapacity = 1234;
    manager.m_dmxTiming = {1, 90, 3, 4};
    // Capacity and timing replies shorter than needed fail and leave the old values.
    EXPECT_FALSE(manager.ReadMemoryCapacity(small));
    EXPECT_FALSE(manager.ReadDmxSpeedConfig(small));
    EXPECT_EQ(manager.m_memoryCapacity, 1234u);
    EXPECT_EQ(manager.m_dmxTiming, (std::array<quint8, 4>{1, 90, 3, 4}));
}

TEST_F(UsbMemoryTest, ClockCommandsAreForTheLargeClassOnly)
{
    CUsbDevice* record = ConnectMemory(2);
    QDate date(2019, 7, 14);
    QTime time(21, 7);
    manager.m_saClock = SaClockCodes{PackDeviceDate(date), PackDeviceTime(time), PackWeekdayBit(date.dayOfWeek())};
    ASSERT_TRUE(manager.WriteDeviceClock(record));
    // The interface stores the date high and low, the weekday bit, the hour and the minute. 14
    // July 2019 is 0x960D and a Sunday, so bit 0x40.
    EXPECT_EQ(Memory().m_clock, (std::array<quint8, 5>{0x96, 0x0D, 0x40, 21, 7}));
    manager.m_saClock = SaClockCodes();
    ASSERT_TRUE(manager.ReadDeviceClock(record));
    EXPECT_EQ(UnpackDeviceDate(manager.m_saClock.m_date), date);
    EXPECT_EQ(UnpackDeviceTime(manager.m_saClock.m_time), time);
    EXPECT_EQ(manager.m_saClock.m_weekdayBit, 0x40);

    CUsbDevice* small = ConnectMemory(1, 1);
    const int sent = Sent();
    // For the small class the clock commands are refused before anything is sent, and a null
    // record is refused too.
    EXPECT_FALSE(manager.WriteDeviceClock(small));
    EXPECT_FALSE(manager.ReadDeviceClock(small));
    EXPECT_EQ(Sent(), sent);
    EXPECT_FALSE(manager.WriteDeviceClock(nullptr));
}

TEST_F(UsbMemoryTest, CapacityAndDmxTiming)
{
    CUsbDevice* record = ConnectMemory(2);
    Memory().SetCapacity(0x00123400);
    ASSERT_TRUE(manager.ReadMemoryCapacity(record));
    EXPECT_EQ(manager.m_memoryCapacity, 0x00123400u);

    // What an earlier command left in the frame does not ride along behind the timing.
    manager.m_channelTypeMap.fill(0xAA);
    ASSERT_TRUE(manager.SendChannelTypeMap(record));
    manager.m_dmxTiming = {1, 2, 3, 4};
    ASSERT_TRUE(manager.WriteDmxSpeedConfig(record));
    // Timing is written with device code 0x50 and read with 0x51.
    EXPECT_EQ(Last().command, kCommandDevice);
    EXPECT_EQ(Last().deviceCode, 0x50);
    std::vector<quint8> expected(16, 0);
    std::copy_n(Range(1, 4).begin(), 4, expected.begin());
    // The frame is 16 bytes, with the four timing bytes first and zeros after them rather than the
    // 0xAA the type map left.
    EXPECT_EQ(Last().payload, expected);

    struct Case { std::array<quint8, 4> stored; std::array<quint8, 4> read; };
    // As these cases show, a stored second byte of 40 reads back as 85 while 200 stays; the other
    // bytes come back as stored.
    for (const Case& c : {Case{{9, 40, 7, 8}, {9, 85, 7, 8}}, Case{{9, 200, 7, 8}, {9, 200, 7, 8}},
                          Case{{0, 85, 0, 0}, {0, 85, 0, 0}}}) {
        std::copy(c.stored.begin(), c.stored.end(), Memory().m_timing.begin());
        ASSERT_TRUE(manager.ReadDmxSpeedConfig(record));
        EXPECT_EQ(Last().deviceCode, 0x51);
        EXPECT_EQ(Last().direction, kDirectionRead);
        EXPECT_EQ(manager.m_dmxTiming, c.read);
    }
}

TEST_F(UsbMemoryTest, AFailedExchangeStopsWithTheStagedFieldsKept)
{
    CUsbDevice* record = ConnectMemory(2);
    // The simulator leaves sub code 0x60 unanswered, and the trigger command is the one that uses
    // it here.
    Memory().m_faults.ignoreSubCode = 0x60;
    manager.m_saScene.m_scene = 5;
    manager.m_saScene.m_stepCount = 2;
    manager.m_saTriggers.m_remote = 9;
    ASSERT_TRUE(manager.SendSceneHeader(record));
    EXPECT_FALSE(manager.SendSceneTriggers(record));
    EXPECT_EQ(manager.m_saTriggers.m_remote, 9);
    EXPECT_EQ(manager.m_saScene.m_scene, 5);
    // The interface that did not answer is closed for the link: nothing more goes out.
    const int sent = Sent();
    // After a failed exchange the link to that interface is closed, so ending the write fails
    // without sending.
    EXPECT_FALSE(manager.EndMemoryWrite(record));
    EXPECT_EQ(Sent(), sent);
}

TEST_F(UsbMemoryTest, MemorySizeByClass)
{
    CUsbDevice* large = ConnectMemory(2);
    CUsbDevice* medium = ConnectMemory(1, 1);
    CUsbDevice* small = ConnectMemory(1, 2);
    struct Case { const CUsbDevice* record; int u1; int u2; std::vector<int> steps; quint32 bytes; };
    for (const Case& c : {
             // The large class is 4096 bytes for the system area plus each scene rounded up to
             // 512. The medium class has no rounding: 120 bytes with one universe or 174 with two,
             // plus 16 per scene and channels plus 4 per step and universe.
             Case{large, 512, 0, {10}, 9728},
             Case{large, 100, 50, {3}, 4096 + 512},             // 3 x 104 + 23 + 3 x 54 = 497
             Case{large, 16, 0, std::vector<int>(256, 1), 4096 + 255 * 512},   // 255 scenes at most
             Case{large, 16, 0, {5000}, 4096 + 82432},          // 4096 steps at most: 81943
             Case{large, 16, 0, {}, 4096},
             Case{medium, 100, 0, {10, 5}, 120 + 1056 + 536},
             Case{medium, 100, 50, {10, 5}, 174 + 1596 + 806},
             Case{medium, 100, 0, {300}, 120 + 256 * 104 + 16},  // 256 steps at most
             Case{small, 100, 0, std::vector<int>(65, 0), 120 + 64 * 16},   // 64 scenes at most
         }) {
        EXPECT_EQ(CDeviceManager::ComputeMemorySize(c.record, c.u1, c.u2, c.steps), c.bytes)
            << c.u1 << " " << c.u2 << " " << c.steps.size();
    }
    // The small variant holds 64 scenes and the large class 4096 steps.
    EXPECT_EQ(CDeviceManager::GetMemorySceneCapacity(small), 64);
    EXPECT_EQ(CDeviceManager::GetMemoryStepCapacity(large), 4096);
}

TEST_F(UsbMemoryTest, SummerTimeMovesTheClockOnlyInsideThePeriod)
{
    struct Case { QDate date; QTime time; bool forward; QDate newDate; QTime newTime; };
    const QTime t0130(1, 30);
    for (const Case& c : {
             // Inside the period the clock moves by an hour; the start day counts but the end day
             // does not.
             Case{QDate(2019, 3, 31), t0130, true, QDate(2019, 3, 31), QTime(2, 30)},   // start day
             Case{QDate(2019, 3, 30), t0130, true, QDate(2019, 3, 30), t0130},
             Case{QDate(2019, 10, 27), t0130, true, QDate(2019, 10, 27), t0130},        // end day is out
             Case{QDate(2019, 10, 26), t0130, true, QDate(2019, 10, 26), QTime(2, 30)},
             Case{QDate(2019, 7, 15), QTime(23, 30), true, QDate(2019, 7, 16), QTime(0, 30)},
             Case{QDate(2019, 7, 15), QTime(0, 30), false, QDate(2019, 7, 14), QTime(23, 30)},
             Case{QDate(2019, 12, 1), t0130, false, QDate(2019, 12, 1), t0130},
             // Outside the table the period runs from 25 March to 25 October.
             Case{QDate(2030, 3, 25), t0130, true, QDate(2030, 3, 25), QTime(2, 30)},
             Case{QDate(2030, 3, 24), t0130, true, QDate(2030, 3, 24), t0130},
             Case{QDate(2009, 10, 24), t0130, true, QDate(2009, 10, 24), QTime(2, 30)},
             Case{QDate(2009, 10, 25), t0130, true, QDate(2009, 10, 25), t0130},
         }) {
        QDate date = c.date;
        QTime time = c.time;
        // ApplyDaylightSaving uses the table entry for the year while the table holds one, and the
        // fixed dates otherwise.
        manager.ApplyDaylightSaving(date, time, c.forward);
        EXPECT_EQ(date, c.newDate) << c.date.toString().toStdString();
        EXPECT_EQ(time, c.newTime) << c.date.toString().toStdString();
    }
    // The summer-dates dialog moves the period; a link reset brings the table back.
    manager.m_dstStart[9] = QDate(2019, 4, 7);
    QDate date(2019, 4, 1);
    QTime time = t0130;
    // With the start moved to 7 April, 1 April falls outside the period, so the time stays.
    manager.ApplyDaylightSaving(date, time, true);
    EXPECT_EQ(time, t0130);
    manager.ResetLink();
    // After ResetLink the start is 31 March again, so 1 April moves.
    manager.ApplyDaylightSaving(date, time, true);
    EXPECT_EQ(time, QTime(2, 30));
}

TEST_F(UsbMemoryTest, LinkResetClearsTheStagingFields)
{
    manager.m_saConfig.m_channelCount1 = 512;
    manager.m_saConfig.m_tableIndex1 = 2;
    manager.m_saConfig.m_startScene = 9;
    manager.m_saScene.m_name = QStringLiteral("x");
    manager.m_saStep.m_hold = 3;
    manager.m_finePairs[7] = 7;
    manager.m_dmxTiming[0] = 1;
    manager.m_memoryCapacity = 5;
    manager.m_dstEndCodes[3] = 3;
    // ResetLink sets the table indexes to 13 and the start scene to 1, and zeroes every other
    // field shown.
    manager.ResetLink();
    const SaMemoryConfig& c = manager.m_saConfig;
    EXPECT_EQ(c.m_channelCount1, 0);
    EXPECT_EQ(c.m_tableIndex1, 13);
    EXPECT_EQ(c.m_tableIndex2, 13);
    EXPECT_EQ(c.m_startScene, 1);
    EXPECT_TRUE(manager.m_saScene.m_name.isEmpty());
    EXPECT_EQ(manager.m_saStep.m_hold, 0);
    EXPECT_EQ(manager.m_finePairs[7], 0);
    EXPECT_EQ(manager.m_dmxTiming[0], 0);
    EXPECT_EQ(manager.m_memoryCapacity, 0u);
    EXPECT_EQ(manager.m_dstEndCodes[3], 0);
}

class WifiMemoryTest : public WifiDeviceManagerTest
{
protected:
    // WiFi peers are connected by address, and the large family is set only when the connection
    // succeeds.
    CUsbDevice* ConnectMemory(CSimulatorUdpPeer& peer)
    {
        CUsbDevice* record = Connect(peer.Address().toString());
        EXPECT_NE(record, nullptr);
        if (record) {
            record->m_family = 2;
            record->EnableMemory();
        }
        return record;
    }
};

TEST_F(WifiMemoryTest, SceneHeaderCarriesTheNameCutTo32Bytes)
{
    CSimulatorUdpPeer& peer = AddPeer(QStringLiteral("127.0.0.2"));
    CUsbDevice* record = ConnectMemory(peer);
    ASSERT_NE(record, nullptr);
    const QString thirty = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    struct Case { QString name; QByteArray stored; };
    for (const Case& c : {
             Case{QStringLiteral("Intro"), QByteArray("Intro")},
             Case{thirty + QStringLiteral("456789"), (thirty + QStringLiteral("45")).toUtf8()},
             Case{thirty + QStringLiteral("\u00e9"), (thirty + QStringLiteral("\u00e9")).toUtf8()},   // 32 exactly
             Case{thirty + QStringLiteral("4\u00e9"), (thirty + QStringLiteral("4")).toUtf8()},     // é not split
         }) {
        manager.m_saScene.m_scene = 3;
        manager.m_saScene.m_stepCount = 1;
        manager.m_saScene.m_name = c.name;
        ASSERT_TRUE(manager.SendSceneHeader(record));
        const SimulatedCommand& sent = peer.m_simulator.m_commands.back();
        // Over WiFi the header carries its 11 bytes plus a 32-byte name field.
        ASSERT_EQ(sent.payload.size(), 43u);
        // The expected field is the stored bytes padded with zeros to 32.
        QByteArray name(32, '\0');
        std::copy_n(c.stored.constData(), c.stored.size(), name.begin());
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(sent.payload.data()) + 11, 32), name)
            << c.name.toStdString();
        EXPECT_EQ(sent.payload[0], 3);
    }
}

TEST_F(WifiMemoryTest, StepsGoWithoutWaitingAndAPauseOf100Ms)
{
    CSimulatorUdpPeer& peer = AddPeer(QStringLiteral("127.0.0.2"));
    CUsbDevice* record = ConnectMemory(peer);
    ASSERT_NE(record, nullptr);
    manager.m_saConfig.m_channelCount1 = 32;
    ASSERT_TRUE(manager.SendMemoryConfig(record));
    manager.m_saScene.m_scene = 1;
    manager.m_saScene.m_stepCount = 1;
    ASSERT_TRUE(manager.SendSceneHeader(record));
    const qint64 start = clock.NowMs();
    const int replies = peer.m_simulator.m_repliesSent;
    manager.m_saStep = SaStep{0, 10, 20};
    ASSERT_TRUE(manager.SendStepUniverse(record, 0, Levels(1)));
    // On WiFi a step waits for no reply and pauses 100 ms, against the 40 ms on USB.
    EXPECT_EQ(clock.NowMs() - start, 100);
    EXPECT_EQ(clock.m_sleeps.back(), 100);
    EXPECT_EQ(peer.m_simulator.m_repliesSent, replies);
    const quint32 at = peer.m_simulator.m_memory.StepAt(1, 0, 1);
    // Levels(1) begins 1, 2, placed after the step fields 10 and 20.
    EXPECT_EQ(peer.m_simulator.m_memory.Bytes(at, 6), (std::vector<quint8>{0, 10, 0, 20, 1, 2}));
    EXPECT_TRUE(manager.EndMemoryWrite(record));
}
