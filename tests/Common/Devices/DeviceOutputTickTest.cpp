// The interface side of the 25 ms tick, over simulated interfaces: which port
// gets which universe, when inputs are read and bytes read back, and how a
// closed interface is counted down to its reopening.
#include "DeviceFixtures.h"
#include "DeviceOutputTick.h"

namespace {

class CRecordingTickHost : public CDeviceTickHost
{
public:
    void OnLiveTrigger(const std::array<quint8, 3>& bytes) override { liveTriggers.push_back(bytes); }
    void OnDmxTrigger(int universe) override { dmxTriggers.push_back(universe); }
    void ReopenDevice(CUsbDevice* record) override { reopened.push_back(record); }

    std::vector<std::array<quint8, 3>> liveTriggers;
    std::vector<int> dmxTriggers;
    std::vector<CUsbDevice*> reopened;
};

class DeviceOutputTickTest : public UsbDeviceManagerTest
{
protected:
    DeviceOutputTickTest() : output(4), input(4)
    {
        for (int u = 0; u < 4; ++u)
            output[std::size_t(u)] = Levels(quint8(u * 50));
        state.universeCount = 3;
    }

    CUsbDevice* Interface(const std::string& name, quint32 modeA, int universeA, quint32 modeB = kPortOff,
                          int universeB = -1)
    {
        Plug(name, name);
        CUsbDevice* record = Connect(manager.UsbDeviceListSize());
        record->m_portAMode = modeA;
        record->m_universeA = universeA;
        record->m_hasSecondPort = modeB != kPortOff;
        record->m_portBMode = modeB;
        record->m_universeB = universeB;
        devices.push_back(record);
        return record;
    }
    void Tick() { tick.Run(devices, output, input, state, &host); }
    int DmxFrames(int device, quint8 command, int port) const
    {
        const auto& log = const_cast<CSimulatedFtdi&>(ftdi).Simulator(device).m_commands;
        return int(std::count_if(log.begin(), log.end(), [&](const SimulatedCommand& c) {
            return c.command == command && c.port == port;
        }));
    }

    UniverseBuffers output;
    UniverseBuffers input;
    DeviceTickState state;
    std::vector<CUsbDevice*> devices;   // the main window's list
    CRecordingTickHost host;
    CDeviceOutputTick tick{manager};
};

} // namespace

TEST_F(DeviceOutputTickTest, PortsGetTheirUniversesWithinTheShow)
{
    Interface("A", kPortOutput, 1, kPortOutput, 0);
    Interface("B", kPortOutput, 3);   // not below the universe count: not sent
    Interface("C", kPortInput, 2, kPortOutput, 2);
    ftdi.Simulator(2).m_input[0].fill(0x99);
    Tick();
    EXPECT_EQ(ftdi.Simulator(0).m_output[0], output[1]);
    EXPECT_EQ(ftdi.Simulator(0).m_output[1], output[0]);
    EXPECT_EQ(DmxFrames(1, kCommandDmx, 1), 0);
    EXPECT_EQ(ftdi.Simulator(2).m_output[1], output[2]);
    // Inputs are read only for the live board or a DMX recording.
    EXPECT_EQ(ftdi.Simulator(2).Count(kCommandDmx, kDirectionRead), 0);
    EXPECT_EQ(input[2][0], 0);

    state.dmxRecording = true;
    Tick();
    EXPECT_EQ(input[2][0], 0x99);
    EXPECT_TRUE(host.dmxTriggers.empty());
    state.dmxRecording = false;
    state.liveBoardOpen = true;
    Tick();
    EXPECT_EQ(host.dmxTriggers, std::vector<int>{2});
    EXPECT_TRUE(host.liveTriggers.empty());   // no stand-alone triggers asked for
}

TEST_F(DeviceOutputTickTest, EveryEighthTickReadsBackThreeBytesOnPortAOnly)
{
    CUsbDevice* withBytes = Interface("A", kPortOutput, 0, kPortOutput, 1);
    withBytes->m_hasInputBytes = true;
    Interface("B", kPortOutput, 1);   // without input bytes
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

    state.saTriggers = false;
    for (int i = 0; i < 16; ++i)
        Tick();
    EXPECT_EQ(DmxFrames(0, kCommandDmxReadBack, 1), 2);
}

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
    const int framesToB = DmxFrames(1, kCommandDmx, 1);
    for (int i = 1; i < 199; ++i)
        Tick();
    EXPECT_TRUE(host.reopened.empty());
    EXPECT_TRUE(ftdi.m_reloads.empty());
    EXPECT_EQ(DmxFrames(1, kCommandDmx, 1), framesToB + 198);
    Tick();   // the 199th: reload and reopen, and the walk stops there
    EXPECT_EQ(ftdi.m_reloads, std::vector<std::uint16_t>{0x9321});
    EXPECT_EQ(host.reopened, std::vector<CUsbDevice*>{lost});
    EXPECT_EQ(DmxFrames(1, kCommandDmx, 1), framesToB + 198);
    EXPECT_EQ(stuck->m_errorCount, -1);   // not responding: left alone
}

TEST_F(DeviceOutputTickTest, OutputOfOneUniverseNeedsNoWait)
{
    Interface("A", kPortOutput, 0);
    const qint64 before = clock.NowMs();
    const std::size_t pauses = clock.m_sleeps.size();
    Tick();
    EXPECT_EQ(clock.NowMs(), before);
    EXPECT_EQ(clock.m_sleeps.size(), pauses);
}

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
    std::vector<CUsbDevice*> devices = {lost, kept};
    QObject::connect(&manager, &CDeviceManager::deviceRemoved, [&](CUsbDevice* record) {
        devices.erase(std::remove(devices.begin(), devices.end(), record), devices.end());
    });
    UniverseBuffers output(2, Levels(9));
    UniverseBuffers input(2);
    DeviceTickState state;
    state.liveBoardOpen = true;
    state.universeCount = 2;
    CDeviceOutputTick tick(manager);
    tick.Run(devices, output, input, state, nullptr);
    EXPECT_EQ(devices, std::vector<CUsbDevice*>{kept});
    clock.SleepMs(1);
    EXPECT_EQ(silent.m_simulator.Count(kCommandDmx, kDirectionWrite), 0);   // its port B was not touched
    EXPECT_EQ(fine.m_simulator.m_output[0], Levels(9));
}

TEST_F(WifiDeviceManagerTest, TickArrivingDuringAnExchangeDoesNothing)
{
    CSimulatorUdpPeer& slow = AddPeer(QStringLiteral("127.0.0.2"));
    CSimulatorUdpPeer& other = AddPeer(QStringLiteral("127.0.0.3"));
    CUsbDevice* reading = Connect(QStringLiteral("127.0.0.2"));
    CUsbDevice* writing = Connect(QStringLiteral("127.0.0.3"));
    ASSERT_TRUE(reading && writing);
    reading->m_portAMode = kPortInput;
    reading->m_universeA = 0;
    writing->m_portAMode = kPortOutput;
    writing->m_universeA = 0;
    slow.m_simulator.m_faults.replyDelayMs = 1200;
    const std::vector<CUsbDevice*> devices = {reading, writing};
    UniverseBuffers output(1, Levels(4));
    UniverseBuffers input(1);
    DeviceTickState state;
    state.liveBoardOpen = true;
    state.universeCount = 1;
    CDeviceOutputTick tick(manager);
    int inner = 0;
    clock.SetEventHook([&] {
        ++inner;
        tick.Run(devices, output, input, state, nullptr);   // the 25 ms timer, re-entered
    });
    tick.Run(devices, output, input, state, nullptr);
    clock.SetEventHook(nullptr);
    clock.SleepMs(1);
    EXPECT_EQ(inner, 3);
    EXPECT_EQ(other.m_simulator.Count(kCommandDmx, kDirectionWrite), 1);   // only the outer tick's
    EXPECT_EQ(slow.m_simulator.m_commands.size(), 1u + 3u);               // identify, then one frame sent 3 times
}
