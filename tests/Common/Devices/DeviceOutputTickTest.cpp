// The interface side of the 25 ms tick, over simulated interfaces: which port
// gets which universe, when inputs are read and bytes read back, and how a
// closed interface is counted down to its reopening.
#include "DeviceFixtures.h"
#include "DeviceOutputTick.h"
#include "FirmwareUpload.h"

namespace {

// Fixture for the interface side of the tick. It holds four output and four input universe
// buffers, a tick state with three universes in the show, and the device list handed to each tick.
// A host records the triggers and reopenings the tick reports.
class DeviceOutputTickTest : public UsbDeviceManagerTest
{
protected:
    // Universe u is filled with level u*50, giving 0, 50, 100 and 150, so each port's output shows
    // which universe reached it. With universeCount set to 3, universe 3 lies outside the show.
    DeviceOutputTickTest() : output(4), input(4)
    {
        for (int u = 0; u < 4; ++u)
            output[std::size_t(u)] = Levels(quint8(u * 50));
        state.universeCount = 3;
    }

    // Plugs one simulated interface and connects it, then sets its port modes and universes by
    // hand. Port B counts as present only when its mode is not kPortOff. The record is appended to
    // devices, the list that Tick passes to Run.
    CUsbDevice* Interface(const std::string& name, quint32 modeA, int universeA, quint32 modeB = kPortOff,
                          int universeB = -1)
    {
        Plug(name, name);
        // The index is the number of records the manager already holds. That is the interface just
        // plugged, as long as each plug is followed by exactly one connect.
        CUsbDevice* record = Connect(manager.UsbDeviceListSize());
        record->m_portAMode = modeA;
        record->m_universeA = universeA;
        record->m_hasSecondPort = modeB != kPortOff;
        record->m_portBMode = modeB;
        record->m_universeB = universeB;
        devices.push_back(record);
        return record;
    }
    // Runs one tick over the fixture's list, buffers and state, with the recording host.
    void Tick() { tick.Run(devices, output, input, state, &host); }
    // Counts the commands logged by one simulated interface that match a command code and a port.
    // Port 1 is port A and port 2 is port B, as the tests use them.
    int DmxFrames(int device, quint8 command, int port) const
    {
        // Simulator is reached through a const_cast so the helper can stay const.
        const auto& log = const_cast<CSimulatedFtdi&>(ftdi).Simulator(device).m_commands;
        return int(std::count_if(log.begin(), log.end(), [&](const SimulatedCommand& c) {
            return c.command == command && c.port == port;
        }));
    }

    UniverseBuffers output;
    UniverseBuffers input;
    DeviceTickState state;
    DeviceList devices;   // the main window's list
    CRecordingTickHost host;
    CDeviceOutputTick tick{manager};
};

} // namespace

// A sends universe 1 on port A and universe 0 on port B. B's universe 3 is not below the universe
// count of 3, so it gets no frame. C's port A is an input, and its port B sends universe 2.
TEST_F(DeviceOutputTickTest, PortsGetTheirUniversesWithinTheShow)
{
    Interface("A", kPortOutput, 1, kPortOutput, 0);
    Interface("B", kPortOutput, 3);   // not below the universe count: not sent
    Interface("C", kPortInput, 2, kPortOutput, 2);
    // C's incoming levels are 0x99, so a read of its input shows as 0x99 in input[2][0].
    ftdi.Simulator(2).m_input[0].fill(0x99);
    Tick();
    EXPECT_EQ(ftdi.Simulator(0).m_output[0], output[1]);
    EXPECT_EQ(ftdi.Simulator(0).m_output[1], output[0]);
    EXPECT_EQ(DmxFrames(1, kCommandDmx, 1), 0);
    EXPECT_EQ(ftdi.Simulator(2).m_output[1], output[2]);
    // Inputs are read only for the live board or a DMX recording.
    EXPECT_EQ(ftdi.Simulator(2).Count(kCommandDmx, kDirectionRead), 0);
    // With neither the live board open nor a DMX recording running, no read is made and universe
    // 2's input stays at zero.
    EXPECT_EQ(input[2][0], 0);

    // A recording alone reads C's input into universe 2 but reports no DMX trigger to the host.
    state.dmxRecording = true;
    Tick();
    EXPECT_EQ(input[2][0], 0x99);
    EXPECT_TRUE(host.dmxTriggers.empty());
    state.dmxRecording = false;
    // With the live board open, the input read is reported as a DMX trigger for universe 2.
    // Stand-alone triggers are not reported because saTriggers is still false.
    state.liveBoardOpen = true;
    Tick();
    EXPECT_EQ(host.dmxTriggers, std::vector<int>{2});
    EXPECT_TRUE(host.liveTriggers.empty());   // no stand-alone triggers asked for
}

TEST_F(DeviceOutputTickTest, EveryEighthTickReadsBackThreeBytesOnPortAOnly)
{
    ftdi.AddInterface("A", "A").simulator->m_boot.m_firmwareVersion = {1, 1, 2, 0};
    ftdi.AddInterface("B", "B").simulator->m_boot.m_firmwareVersion = {1, 1, 1, 9};
    CUsbDevice* withBytes = Connect(0);
    CUsbDevice* without = Connect(1);
    ASSERT_TRUE(withBytes && without);
    EXPECT_TRUE(withBytes->m_hasInputBytes) << "family 2 from 1.1.2.0";
    EXPECT_FALSE(without->m_hasInputBytes);
    withBytes->m_universeA = 0;
    withBytes->m_hasSecondPort = true;
    withBytes->m_portBMode = kPortOutput;
    withBytes->m_universeB = 1;
    without->m_universeA = 1;
    devices = {withBytes, without};
    // These are the bytes A answers a read-back with. The first stand-alone trigger must carry
    // them.
    ftdi.Simulator(0).m_inputBytes = {1, 2, 3};
    state.liveBoardOpen = true;
    state.saTriggers = true;
    for (int i = 0; i < 16; ++i)
        Tick();
    EXPECT_EQ(DmxFrames(0, kCommandDmxReadBack, 1), 2);
    EXPECT_EQ(DmxFrames(0, kCommandDmx, 1), 14);
    EXPECT_EQ(DmxFrames(0, kCommandDmxReadBack, 2), 0);
    EXPECT_EQ(DmxFrames(0, kCommandDmx, 2), 16);
    EXPECT_EQ(DmxFrames(1, kCommandDmxReadBack, 1), 0);
    ASSERT_EQ(host.liveTriggers.size(), 2u);
    EXPECT_EQ(host.liveTriggers[0], (std::array<quint8, 3>{1, 2, 3}));

    // With stand-alone triggers off, 16 more ticks add no read-back, so the count stays at 2.
    state.saTriggers = false;
    for (int i = 0; i < 16; ++i)
        Tick();
    EXPECT_EQ(DmxFrames(0, kCommandDmxReadBack, 1), 2);
}

// A fails its first ten writes and ends up closed with errorCount -1. C is marked not responding
// and already closed. B keeps sending throughout and shows whether a tick reached it.
TEST_F(DeviceOutputTickTest, ClosedUsbInterfaceIsReopenedAfter199Ticks)
{
    CUsbDevice* lost = Interface("A", kPortOutput, 0);
    Interface("B", kPortOutput, 1);
    CUsbDevice* stuck = Interface("C", kPortOutput, 2);
    stuck->m_notResponding = true;
    stuck->m_errorCount = -1;
    ftdi.Interface(0).failWrites = 10;
    for (int i = 0; i < 10; ++i)
        Tick();
    ASSERT_EQ(lost->m_errorCount, -1);
    // B's frames are counted from the point where A is closed, so the following counts only
    // reflect ticks after that.
    const int framesToB = DmxFrames(1, kCommandDmx, 1);
    for (int i = 1; i < 199; ++i)
        Tick();
    EXPECT_TRUE(host.reopened.empty());
    EXPECT_TRUE(ftdi.m_reloads.empty());
    // B gets one frame in each of the 198 ticks that pass without a reopening.
    EXPECT_EQ(DmxFrames(1, kCommandDmx, 1), framesToB + 198);
    Tick();   // the 199th: reload and reopen, and the walk stops there
    EXPECT_EQ(ftdi.m_reloads, std::vector<std::uint16_t>{0x9321});
    EXPECT_EQ(host.reopened, std::vector<CUsbDevice*>{lost});
    // The reopening tick sends B nothing, because the walk stops once A has been reloaded and
    // reopened.
    EXPECT_EQ(DmxFrames(1, kCommandDmx, 1), framesToB + 198);
    // C's error count is unchanged, because a record marked not responding is skipped by the
    // countdown.
    EXPECT_EQ(stuck->m_errorCount, -1);   // not responding: left alone
}

// With only one universe to send, the tick neither advances the simulated clock nor records a
// sleep.
TEST_F(DeviceOutputTickTest, OutputOfOneUniverseNeedsNoWait)
{
    Interface("A", kPortOutput, 0);
    const qint64 before = clock.NowMs();
    const std::size_t pauses = clock.m_sleeps.size();
    Tick();
    EXPECT_EQ(clock.NowMs(), before);
    EXPECT_EQ(clock.m_sleeps.size(), pauses);
}

// A Wi-Fi interface whose input request is never answered is dropped within a tick. Each loop step
// advances the clock by one tick period and processes events before running the tick. With a 5000
// ms timeout and a 25 ms tick, the drop comes on tick 5000 / 25 + 1 = 201. The cap of 400 ticks
// only stops a loop that never drops it.
TEST_F(WifiDeviceManagerTest, TickLetsGoOfAnInterfaceDroppedDuringIt)
{
    CSimulatorUdpPeer& silent = AddPeer(QStringLiteral("127.0.0.2"));
    CSimulatorUdpPeer& fine = AddPeer(QStringLiteral("127.0.0.3"));
    CUsbDevice* lost = Connect(QStringLiteral("127.0.0.2"));
    CUsbDevice* kept = Connect(QStringLiteral("127.0.0.3"));
    ASSERT_TRUE(lost && kept);
    lost->m_portAMode = kPortInput;
    lost->m_universeA = 0;
    lost->m_hasSecondPort = true;
    lost->m_portBMode = kPortOutput;
    lost->m_universeB = 1;
    kept->m_portAMode = kPortOutput;
    kept->m_universeA = 1;
    silent.m_simulator.m_faults.silent = true;
    DeviceList devices = {lost, kept};
    // Mirrors the main window: a removed record leaves the list the tick is walking.
    QObject::connect(&manager, &CDeviceManager::deviceRemoved, [&](CUsbDevice* record) {
        devices.erase(std::remove(devices.begin(), devices.end(), record), devices.end());
    });
    UniverseBuffers output(2, Levels(9));
    UniverseBuffers input(2);
    DeviceTickState state;
    state.liveBoardOpen = true;
    state.universeCount = 2;
    CDeviceOutputTick tick(manager);
    // Its input is never answered: 5 s after the request, a tick drops it.
    int ticks = 0;
    while (manager.HasDevice(lost) && ticks < 400) {
        clock.SleepMs(CDeviceOutputTick::kTickMs);
        clock.ProcessEvents();
        tick.Run(devices, output, input, state, nullptr);
        ++ticks;
    }
    EXPECT_EQ(ticks, CDeviceManager::kReplyTimeoutMs / CDeviceOutputTick::kTickMs + 1);
    EXPECT_EQ(PlainDevices(devices), std::vector<CUsbDevice*>{kept});
    clock.SleepMs(1);
    // The tick that dropped it sent its port B nothing, and went on to the next interface.
    EXPECT_EQ(silent.m_simulator.Count(kCommandDmx, kDirectionWrite), ticks - 1);
    EXPECT_EQ(fine.m_simulator.Count(kCommandDmx, kDirectionWrite), ticks);
    EXPECT_EQ(fine.m_simulator.m_output[0], Levels(9));
}

// Nothing set by hand: what identification finds decides which ports send,
// from the first tick on.
TEST_F(DeviceOutputTickTest, IdentifiedInterfacesSendFromTheFirstTick)
{
    // Each case gives a firmware version and identify reply, then the expected family, second
    // port, and the port configuration byte SetPortConfig writes. In the table, one-port cases
    // expect 0x30 and two-port cases expect 0x40.
    struct Case {
        const char* what; std::array<quint8, 4> version; std::vector<quint8> identifyReply;
        quint32 family; bool secondPort; quint8 portConfig;
    };
    const Case cases[] = {
        {"family 1 without memory", {1, 0, 0, 6}, {}, 1, false, 0x30},
        {"family 1 with two ports", {3, 0, 0, 0}, {}, 1, true, 0x40},
        {"family 2", {1, 1, 4, 2}, {}, 2, false, 0x30},
        {"family 2 saying it has two ports", {1, 1, 4, 2}, {kTwoPortConfigCode}, 2, true, 0x40},
        {"family 2 saying it has one port", {1, 1, 4, 2}, {17}, 2, false, 0x30},
    };
    int index = 0;
    for (const Case& c : cases) {
        SimulatedUsbInterface& plugged = Plug(c.what, c.what);
        plugged.simulator->m_boot.m_firmwareVersion = c.version;
        plugged.simulator->m_identifyReply = c.identifyReply;
        CUsbDevice* record = Connect(index);
        ASSERT_NE(record, nullptr) << c.what;
        EXPECT_EQ(record->m_family, c.family) << c.what;
        EXPECT_EQ(record->m_hasSecondPort, c.secondPort) << c.what;
        ASSERT_TRUE(manager.SetPortConfig(record)) << c.what;
        EXPECT_EQ(plugged.simulator->m_portConfig, c.portConfig) << c.what;
        ++index;
    }
    // What the main window does once all are open.
    manager.SortDevices();
    manager.AssignUniverses(state.universeCount);
    devices = manager.Devices();
    Tick();
    // Record i is compared with the simulator plugged at index i. Every case sends exactly one
    // frame on port 1, and one on port 2 only if it has a second port.
    for (int i = 0; i < index; ++i) {
        const CUsbDevice* record = manager.UsbDeviceAt(i);
        CInterfaceSimulator& sim = ftdi.Simulator(i);
        EXPECT_EQ(sim.m_output[0], output[std::size_t(record->m_universeA)]) << cases[i].what;
        EXPECT_EQ(DmxFrames(i, kCommandDmx, 1), 1) << cases[i].what;
        EXPECT_EQ(DmxFrames(i, kCommandDmx, 2), cases[i].secondPort ? 1 : 0) << cases[i].what;
        if (cases[i].secondPort) {
            EXPECT_EQ(sim.m_output[1], output[std::size_t(record->m_universeB)]) << cases[i].what;
        }
    }
    // Family 2 knows the firmware of its own line; family 1 without memory its own.
    EXPECT_FALSE(manager.IsFirmwareUpdateAvailable(manager.UsbDeviceAt(2))) << "1.1.4.2 is the shipped one";
    EXPECT_EQ(FirmwareImageFor(*manager.UsbDeviceAt(0)).fileName, std::string("DV01.aeb"));
    EXPECT_EQ(FirmwareImageFor(*manager.UsbDeviceAt(1)).fileName, std::string("DV01-SA-2014.aeb"));
    EXPECT_EQ(FirmwareImageFor(*manager.UsbDeviceAt(2)).fileName, std::string("DV02.aeb"));
    // Scene capacity follows the interface: 0 for family 1 without memory, 128 for the two-port
    // family 1, and 255 for family 2.
    EXPECT_EQ(manager.GetMemorySceneCapacity(manager.UsbDeviceAt(0)), 0);
    EXPECT_EQ(manager.GetMemorySceneCapacity(manager.UsbDeviceAt(1)), 128);
    EXPECT_EQ(manager.GetMemorySceneCapacity(manager.UsbDeviceAt(2)), 255);
}
