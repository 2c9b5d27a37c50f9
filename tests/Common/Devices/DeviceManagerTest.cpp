// The device manager against simulated interfaces, over USB (the simulated
// driver layer) and over Wi-Fi (simulated interfaces on loopback UDP). Time
// is the fake link clock, so five-second time-outs take no time.
#include "DeviceFixtures.h"
#include "UdpFlood.h"

#include <QSignalSpy>
#include <QTest>

TEST_F(UsbDeviceManagerTest, OpeningSetsTheChipUpPausesAndIdentifies)
{
    Plug("SER1", "DMX Interface");
    CUsbDevice* record = Connect(0);
    ASSERT_NE(record, nullptr);
    // Connecting sets a 2000 ms read time-out and 576-byte transfers on the chip before anything
    // is sent.
    EXPECT_EQ(ftdi.m_lastReadTimeout, 2000u);
    EXPECT_EQ(ftdi.m_lastTransferSize, 576u);
    EXPECT_EQ(ftdi.Simulator(0).Count(kCommandDevice, kDirectionWrite, kDeviceIdentify), 1);
    EXPECT_EQ(ftdi.Simulator(0).Count(kCommandFirmware, kDirectionRead), 1);
    // The pauses come in order: 2000 ms after opening, then 40 ms after each of the two commands,
    // and each command is sent once.
    EXPECT_EQ(clock.m_sleeps, (std::vector<int>{2000, 40, 40}));   // open, identify, firmware version
    EXPECT_EQ(record->m_errorCount, 0);
    EXPECT_STREQ(record->m_serialNumber, "SER1");
    EXPECT_EQ(record->m_identityText, "DMX Interface");
    EXPECT_EQ(PlainDevices(manager.Devices()), std::vector<CUsbDevice*>{record});
    // An open record at that position is left alone.
    EXPECT_EQ(manager.ConnectUsbDevice(0, 0, 0x9321), nullptr);
    EXPECT_EQ(ftdi.Interface(0).opens, 1);
}

TEST_F(UsbDeviceManagerTest, FirmwareVersionThatIsShortOrMissing)
{
    // Too short to read: kept and usable as an interface of no known line.
    Plug("S1", "Short").simulator->m_boot.m_faults.versionLength = 2;
    // With a version reply of 2 bytes, the record stays open with family 0, configuration code 16
    // and port A as output.
    CUsbDevice* shortReply = Connect(0);
    ASSERT_NE(shortReply, nullptr);
    EXPECT_TRUE(shortReply->IsOpen());
    EXPECT_EQ(shortReply->m_family, 0u);
    EXPECT_EQ(shortReply->m_configCode, 16);
    EXPECT_EQ(shortReply->m_portAMode, kPortOutput);

    // No answer at all: kept, closed and marked not responding, as a silent identify.
    Plug("S2", "Silent").simulator->m_boot.m_faults.versionLength = -1;
    EXPECT_EQ(Connect(1), nullptr);
    // Connect returned null, yet the record is second in the list, which is why index 1 reaches
    // it.
    ASSERT_EQ(manager.UsbDeviceListSize(), 2);
    const CUsbDevice* silent = manager.UsbDeviceAt(1);
    EXPECT_TRUE(silent->m_notResponding);
    EXPECT_EQ(silent->m_errorCount, -1);
    EXPECT_NE(silent->m_handle, nullptr) << "kept for its boot code";
}

TEST_F(UsbDeviceManagerTest, DevicesThatCannotBeOpenedOrIdentifiedAreNotKept)
{
    Plug("A", "one").failOpen = true;
    EXPECT_EQ(Connect(0), nullptr);
    // A chip that refuses its settings is closed again, not left open.
    SimulatedUsbInterface& stubborn = Plug("C", "three");
    // The chip refuses its settings after opening, and it must then be closed exactly once.
    stubborn.failSettings = true;
    EXPECT_EQ(Connect(1), nullptr);
    EXPECT_FALSE(stubborn.open);
    EXPECT_EQ(stubborn.closes, 1);
    // Nothing is plugged at index 5.
    EXPECT_EQ(Connect(5), nullptr);   // no such device
    // A write failure during identify closes and forgets a new record.
    SimulatedUsbInterface& second = Plug("B", "two");
    second.failWrites = 1;
    EXPECT_EQ(Connect(2), nullptr);
    // None of the failures above, including the failed open and the refused settings, left a
    // record in either list.
    EXPECT_EQ(manager.UsbDeviceListSize(), 0);
    EXPECT_TRUE(manager.Devices().empty());
    EXPECT_EQ(second.closes, 1);
    EXPECT_FALSE(second.open);
    // The simulated driver counted no bad close across all four attempts.
    EXPECT_EQ(ftdi.m_badCloses, 0);
}

TEST_F(UsbDeviceManagerTest, ThreeSinglePortInterfacesOnTwoUniversesInListOrder)
{
    // The interfaces are plugged out of name order, so the order checked below comes from
    // SortDevices alone.
    Plug("S3", "Charlie");
    Plug("S1", "Alpha");
    Plug("S2", "Bravo");
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(Connect(i), nullptr);
    manager.SortDevices();   // as after opening every interface
    // Two universes are handed out in list order and wrap: Alpha 0, Bravo 1, Charlie back to 0.
    // Records with a single port keep universe B at -1.
    manager.AssignUniverses(2);
    const auto& list = manager.Devices();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->m_identityText, "Alpha");
    EXPECT_EQ(list[1]->m_identityText, "Bravo");
    EXPECT_EQ(list[2]->m_identityText, "Charlie");
    EXPECT_EQ(list[0]->m_universeA, 0);
    EXPECT_EQ(list[1]->m_universeA, 1);
    EXPECT_EQ(list[2]->m_universeA, 0);
    for (CUsbDevice* record : list)
        EXPECT_EQ(record->m_universeB, -1);
}

TEST_F(UsbDeviceManagerTest, UniversesKeepWhatIsSetAndFollowIntoStandAloneSettings)
{
    Plug("S1", "Alpha");
    Plug("S2", "Bravo");
    Plug("S3", "Charlie");
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(Connect(i), nullptr);
    // No sort runs here, so the list is in connect order.
    const auto& list = manager.Devices();
    list[0]->m_hasSecondPort = true;
    list[0]->m_universeB = 3;   // kept, and does not advance the count
    list[1]->m_hasSecondPort = true;
    list[1]->EnableMemory();
    // With 4 universes, Alpha takes 0 for port A and keeps its preset 3 for port B. Bravo takes 1
    // and 2, and Charlie takes 3, because the preset did not use up a number.
    manager.AssignUniverses(4);
    EXPECT_EQ(list[0]->m_universeA, 0);
    EXPECT_EQ(list[0]->m_universeB, 3);
    EXPECT_EQ(list[1]->m_universeA, 1);
    EXPECT_EQ(list[1]->m_universeB, 2);
    EXPECT_EQ(list[2]->m_universeA, 3);
    // EnableMemory gave Bravo stand-alone settings, and its assigned universes are copied into
    // them.
    ASSERT_NE(list[1]->m_saSettings, nullptr);
    EXPECT_EQ(list[1]->m_saSettings->m_universe1, 1);
    EXPECT_EQ(list[1]->m_saSettings->m_universe2, 2);
}

TEST_F(UsbDeviceManagerTest, EqualIdentityTextsKeepTheirSecondNumberOrder)
{
    Plug("S1", "Same");   // location 0x100
    Plug("S2", "Same");   // location 0x101
    Plug("S0", "Earlier");
    // The interfaces are connected out of index order. Equal texts fall back to the second key, so
    // S1 at location 0x100 comes before S2, whatever the connect order.
    CUsbDevice* second = Connect(1);
    CUsbDevice* earlier = Connect(2);
    CUsbDevice* first = Connect(0);
    manager.SortDevices();
    EXPECT_EQ(PlainDevices(manager.Devices()), (std::vector<CUsbDevice*>{earlier, first, second}));
    // A later rename is put in place by the sort.
    earlier->m_identityText = "Zulu";
    manager.SortDevices();
    EXPECT_EQ(PlainDevices(manager.Devices()), (std::vector<CUsbDevice*>{first, second, earlier}));
}

TEST_F(UsbDeviceManagerTest, TenthConsecutiveWriteFailureClosesTheDevice)
{
    SimulatedUsbInterface& device = Plug("S1", "Alpha");
    CUsbDevice* record = Connect(0);
    ASSERT_NE(record, nullptr);
    const UniverseBuffer levels = Levels(1);

    // Nine failed sends in a row count up without closing the device.
    device.failWrites = 9;
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(manager.SendDmxUniverse(record, 0, false, levels));
    EXPECT_EQ(record->m_errorCount, 9);
    EXPECT_TRUE(device.open);
    EXPECT_TRUE(manager.SendDmxUniverse(record, 0, false, levels));   // a success starts the count again
    EXPECT_EQ(record->m_errorCount, 0);

    // Ten failures in a row close the device. The error count goes to -1 and the handle to null,
    // and the record stays listed; unlike a silent identify, it is not marked not responding.
    device.failWrites = 10;
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(manager.SendDmxUniverse(record, 0, false, levels));
    EXPECT_EQ(record->m_errorCount, -1);
    EXPECT_FALSE(device.open);
    EXPECT_EQ(record->m_handle, nullptr);
    EXPECT_FALSE(record->m_notResponding);
    EXPECT_EQ(manager.UsbDeviceListSize(), 1);   // stays in the lists, closed
    EXPECT_FALSE(manager.SendDmxUniverse(record, 0, false, levels));   // closed: not sent
    EXPECT_EQ(device.writes, 3);   // identify, firmware version and the one success

    // Closing everything later neither releases it nor closes its handle again.
    manager.CloseAllDevices();
    // The one close is the one made at the tenth failure.
    EXPECT_EQ(device.closes, 1);
    EXPECT_EQ(ftdi.m_badCloses, 0);
    EXPECT_EQ(ftdi.Simulator(0).Count(kCommandDevice, kDirectionWrite, kDeviceRelease), 0);
}

TEST_F(UsbDeviceManagerTest, AClosedRecordIsReopenedBySerialNumber)
{
    SimulatedUsbInterface& device = Plug("S1", "Alpha");
    CUsbDevice* record = Connect(0);
    // Settings made before the device closes are expected back unchanged after reconnecting.
    record->m_universeA = 5;
    record->m_portAMode = kPortOutput;
    device.failWrites = 10;
    for (int i = 0; i < 10; ++i)
        manager.SendDmxUniverse(record, 0, false, Levels(0));
    ASSERT_EQ(record->m_errorCount, -1);
    // Connecting index 0 again matches the closed record by its serial number and reopens that
    // record instead of making a new one, sending a second identify.
    EXPECT_EQ(manager.ConnectUsbDevice(0, 0, 0x9321), record);
    EXPECT_EQ(record->m_errorCount, 0);
    EXPECT_EQ(device.opens, 2);
    EXPECT_EQ(record->m_universeA, 5);   // settings survive reopening
    EXPECT_EQ(record->m_portAMode, kPortOutput);
    EXPECT_EQ(ftdi.Simulator(0).Count(kCommandDevice, kDirectionWrite, kDeviceIdentify), 2);
}

TEST_F(UsbDeviceManagerTest, MissingReplyMeansNotRespondingAfterFiveSeconds)
{
    SimulatedUsbInterface& device = Plug("S1", "Alpha");
    device.simulator->m_faults.silent = true;
    EXPECT_EQ(Connect(0), nullptr);
    ASSERT_EQ(manager.UsbDeviceListSize(), 1);
    CUsbDevice* record = manager.UsbDeviceAt(0);
    EXPECT_TRUE(record->m_notResponding);
    EXPECT_EQ(record->m_errorCount, -1);
    EXPECT_TRUE(device.open);   // kept for a firmware upload
    EXPECT_NE(record->m_handle, nullptr);
    // The clock stood at 2000 after the opening pause. The wait for the identify reply gives up at
    // 5000 ms, allowing one millisecond over.
    const qint64 waited = clock.NowMs() - 2000;   // after the opening pause
    EXPECT_GE(waited, 5000);
    EXPECT_LE(waited, 5001);
}

TEST_F(UsbDeviceManagerTest, ReplyWithin5000MsIsTaken)
{
    SimulatedUsbInterface& device = Plug("S1", "Alpha");
    CUsbDevice* record = Connect(0);
    // A reply at 4990 ms is inside the 5000 ms limit. The elapsed time shows it is taken as soon
    // as it arrives, with no pause after it.
    device.simulator->m_faults.replyDelayMs = 4990;
    device.simulator->m_input[0].fill(0x42);
    UniverseBuffer levels{};
    const qint64 start = clock.NowMs();
    EXPECT_TRUE(manager.ReadDmxInput(record, 0, levels));
    EXPECT_EQ(clock.NowMs() - start, 4990);
    EXPECT_EQ(levels[511], 0x42);
    EXPECT_FALSE(record->m_notResponding);
}

TEST_F(UsbDeviceManagerTest, MalformedRepliesFailTheExchangeButKeepTheDeviceOpen)
{
    struct Case
    {
        const char* name;
        SimulatorFaults faults;
        bool result;
    };
    SimulatorFaults badSum;
    badSum.badSumReplies = 1;
    SimulatorFaults absurd;
    absurd.absurdLength = true;
    SimulatorFaults junk;
    junk.junkBeforePreamble = 7;
    const Case cases[] = {
        {"bad sum", badSum, false},
        {"payload length of 65535", absurd, false},
        {"junk before the preamble is skipped", junk, true},
    };
    for (const Case& c : cases) {
        // Each case builds its own clock, simulated driver and manager, so a fault set in one case
        // cannot reach the next.
        CFakeLinkClock caseClock;
        CSimulatedFtdi caseFtdi(&caseClock);
        CSimulatedFtdi::Scope caseScope(caseFtdi);
        CDeviceManager caseManager;
        caseManager.SetClock(&caseClock);
        caseFtdi.AddInterface("S", "Alpha");
        CUsbDevice* record = caseManager.ConnectUsbDevice(0, 0, 0x9321);
        ASSERT_NE(record, nullptr) << c.name;
        caseFtdi.Simulator(0).m_faults = c.faults;
        caseFtdi.Simulator(0).m_input[0].fill(0x33);
        GuardedUniverse input{};
        input.guard.fill(0xA5);
        // A failed read leaves the levels at zero, and a good one takes the input 0x33. Either way
        // the error count stays 0, the record is not marked not responding, and the guard bytes
        // behind the universe stay 0xA5.
        EXPECT_EQ(caseManager.ReadDmxInput(record, 0, input.levels), c.result) << c.name;
        EXPECT_EQ(input.levels[0], c.result ? 0x33 : 0x00) << c.name;
        EXPECT_EQ(record->m_errorCount, 0) << c.name;
        EXPECT_FALSE(record->m_notResponding) << c.name;
        for (quint8 g : input.guard)
            ASSERT_EQ(g, 0xA5) << c.name;
    }
}

TEST_F(UsbDeviceManagerTest, DmxOutputGoesToItsPortWithoutWaiting)
{
    Plug("S1", "Alpha");
    CUsbDevice* record = Connect(0);
    CInterfaceSimulator& sim = ftdi.Simulator(0);
    const qint64 before = clock.NowMs();
    const std::size_t pauses = clock.m_sleeps.size();
    // Output waits for no reply: the clock does not move and no pause is taken. Only the two
    // replies of the connect were ever sent.
    EXPECT_TRUE(manager.SendDmxUniverse(record, 0, false, Levels(10)));
    EXPECT_TRUE(manager.SendDmxUniverse(record, 1, false, Levels(20)));
    EXPECT_EQ(clock.NowMs(), before);
    EXPECT_EQ(clock.m_sleeps.size(), pauses);
    EXPECT_EQ(sim.m_output[0], Levels(10));
    EXPECT_EQ(sim.m_output[1], Levels(20));
    ASSERT_GE(sim.m_commands.size(), 2u);
    const SimulatedCommand& last = sim.m_commands.back();
    // Port index 1 goes out as port number 2, carrying a full 512-byte universe.
    EXPECT_EQ(last.port, 2);
    EXPECT_EQ(last.command, kCommandDmx);
    EXPECT_EQ(last.direction, kDirectionWrite);
    EXPECT_EQ(last.payload.size(), 512u);
    EXPECT_EQ(sim.m_repliesSent, 2);   // only the identify and the firmware version were answered
}

TEST_F(UsbDeviceManagerTest, ReadBackStoresTheThreeInputBytes)
{
    Plug("S1", "Alpha");
    CUsbDevice* record = Connect(0);
    CInterfaceSimulator& sim = ftdi.Simulator(0);
    sim.m_inputBytes = {7, 8, 9};
    // Asking for read-back changes the command. The three input bytes of its reply are kept by the
    // manager, and the levels still reach port 0.
    EXPECT_TRUE(manager.SendDmxUniverse(record, 0, true, Levels(3)));
    EXPECT_EQ(sim.m_commands.back().command, kCommandDmxReadBack);
    EXPECT_EQ(manager.ReadBackBytes(), (std::array<quint8, 3>{7, 8, 9}));
    EXPECT_EQ(sim.m_output[0], Levels(3));
}

TEST_F(UsbDeviceManagerTest, InputReadNeverWritesPastTheUniverse)
{
    Plug("S1", "Alpha");
    CUsbDevice* record = Connect(0);
    CInterfaceSimulator& sim = ftdi.Simulator(0);
    // Input for port index 1 is 535 bytes of i*3 modulo 256, longer than the 512-byte universe,
    // and the record also claims 535 channels.
    for (int i = 0; i < 535; ++i)
        sim.m_input[1][std::size_t(i)] = quint8(i * 3);
    sim.m_faults.inputReplyLength = 535;   // longer than a universe
    record->m_channelCount = 535;
    GuardedUniverse input{};
    input.guard.fill(0xA5);
    ASSERT_TRUE(manager.ReadDmxInput(record, 1, input.levels));
    EXPECT_EQ(sim.m_commands.back().port, 2);
    EXPECT_EQ(sim.m_commands.back().direction, kDirectionRead);
    // Only the first 512 bytes land in the levels. levels[511] is 511*3 modulo 256, and the guard
    // behind it is untouched.
    EXPECT_EQ(input.levels[511], quint8(511 * 3));
    for (quint8 g : input.guard)
        ASSERT_EQ(g, 0xA5);
    // And the output of such a record sends one universe, not what lies behind it.
    GuardedUniverse output{};
    output.guard.fill(0xEE);
    // The guard bytes lie right behind output.levels. A 512-byte payload shows the send read none
    // of them, despite the 535-channel count.
    ASSERT_TRUE(manager.SendDmxUniverse(record, 0, false, output.levels));
    EXPECT_EQ(sim.m_commands.back().payload.size(), 512u);
}

TEST_F(UsbDeviceManagerTest, PortConfigurationIsSentAsItsCode)
{
    Plug("S1", "Alpha");
    CUsbDevice* record = Connect(0);
    record->m_portAMode = kPortInput;
    record->m_portBMode = kPortOutput;
    const std::size_t pauses = clock.m_sleeps.size();
    // Port A as input and port B as output goes out as the code 0x42, followed by exactly one 40
    // ms pause.
    EXPECT_TRUE(manager.SetPortConfig(record));
    EXPECT_EQ(ftdi.Simulator(0).m_portConfig, 0x42);
    const SimulatedCommand& c = ftdi.Simulator(0).m_commands.back();
    EXPECT_EQ(c.deviceCode, kDevicePortConfig);
    EXPECT_EQ(clock.m_sleeps.size(), pauses + 1);
    EXPECT_EQ(clock.m_sleeps.back(), 40);
}

TEST_F(UsbDeviceManagerTest, ClosingReleasesOpenDevicesAndClosesEachHandleOnce)
{
    Plug("S1", "Alpha");
    Plug("S2", "Bravo");
    CUsbDevice* a = Connect(0);
    CUsbDevice* b = Connect(1);
    ASSERT_TRUE(a && b);
    QSignalSpy removed(&manager, &CDeviceManager::deviceRemoved);
    // Closing one device sends it a release and takes it out of the list. Closing all then
    // releases the other, and deviceRemoved is emitted once per record.
    manager.CloseDevice(a);
    EXPECT_EQ(ftdi.Simulator(0).Count(kCommandDevice, kDirectionWrite, kDeviceRelease), 1);
    EXPECT_EQ(PlainDevices(manager.Devices()), std::vector<CUsbDevice*>{b});
    manager.CloseAllDevices();
    EXPECT_EQ(ftdi.Simulator(1).Count(kCommandDevice, kDirectionWrite, kDeviceRelease), 1);
    EXPECT_TRUE(manager.Devices().empty());
    EXPECT_EQ(removed.count(), 2);
    EXPECT_EQ(ftdi.Interface(0).closes, 1);
    EXPECT_EQ(ftdi.Interface(1).closes, 1);
    EXPECT_EQ(ftdi.m_badCloses, 0);
}

TEST_F(UsbDeviceManagerTest, DeviceCountAndDriverReload)
{
    EXPECT_EQ(manager.GetUsbDeviceCount(), 0);
    Plug("S1", "Alpha");
    Plug("S2", "Bravo");
    EXPECT_EQ(manager.GetUsbDeviceCount(), 2);
    // The reload passes the given code through to the driver exactly once.
    EXPECT_TRUE(manager.ReloadFtdiDriver(0x9321));
    EXPECT_EQ(ftdi.m_reloads, std::vector<std::uint16_t>{0x9321});
}

// ---------------------------------------------------------------- Wi-Fi

TEST_F(WifiDeviceManagerTest, FoundInterfaceIsIdentifiedAndListed)
{
    CSimulatorUdpPeer& peer = AddPeer(QStringLiteral("127.0.0.2"));
    // Connecting a found address identifies it once and takes the address off the found list.
    CUsbDevice* record = Connect(QStringLiteral("127.0.0.2"));
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->m_connected);
    EXPECT_EQ(record->m_kind, kUsbDeviceWifi);
    EXPECT_EQ(peer.m_simulator.Count(kCommandDevice, kDirectionWrite, kDeviceIdentify), 1);
    EXPECT_TRUE(manager.m_foundAddresses.isEmpty());
    EXPECT_EQ(PlainDevices(manager.Devices()), std::vector<CUsbDevice*>{record});
    EXPECT_EQ(manager.WifiDeviceListSize(), 1);
}

TEST_F(WifiDeviceManagerTest, ReplyAt1200MsFollowsThreeSends)
{
    CSimulatorUdpPeer& peer = AddPeer(QStringLiteral("127.0.0.2"));
    CUsbDevice* record = Connect(QStringLiteral("127.0.0.2"));
    ASSERT_NE(record, nullptr);
    // With the reply at 1200 ms, frames go out at 0, 500 and 1000 ms. The reply is seen when the
    // third 500 ms pause ends at 1500, and the 40 ms command pause follows, making 1540 in all.
    peer.m_simulator.m_faults.replyDelayMs = 1200;
    peer.m_received.clear();
    record->m_portAMode = kPortOutput;
    record->m_portBMode = kPortInput;
    const qint64 start = clock.NowMs();
    EXPECT_TRUE(manager.SetPortConfig(record));
    ASSERT_EQ(peer.m_received.size(), 3u);
    EXPECT_EQ(peer.m_received[0], peer.m_received[1]);   // the same frame, same sequence number
    EXPECT_EQ(peer.m_received[1], peer.m_received[2]);
    const auto& commands = peer.m_simulator.m_commands;
    EXPECT_EQ(commands[commands.size() - 3].atMs - start, 0);
    EXPECT_EQ(commands[commands.size() - 2].atMs - start, 500);
    EXPECT_EQ(commands[commands.size() - 1].atMs - start, 1000);
    EXPECT_EQ(clock.NowMs() - start, 1500 + 40);   // seen after the third pause, then the command pause
    EXPECT_EQ(peer.m_simulator.m_portConfig, 0x41);
}

TEST_F(WifiDeviceManagerTest, MissingReplyDropsTheInterfaceAfterFiveSeconds)
{
    CSimulatorUdpPeer& peer = AddPeer(QStringLiteral("127.0.0.2"));
    CUsbDevice* record = Connect(QStringLiteral("127.0.0.2"));
    ASSERT_NE(record, nullptr);
    peer.m_simulator.m_faults.silent = true;
    peer.m_received.clear();
    QSignalSpy removed(&manager, &CDeviceManager::deviceRemoved);
    UniverseBuffer levels{};
    const qint64 start = clock.NowMs();
    // A silent interface gets ten sends, one per 500 ms. After 5000 ms it is dropped, leaves both
    // lists and raises deviceRemoved once.
    EXPECT_FALSE(manager.ReadDmxInput(record, 0, levels));
    EXPECT_EQ(clock.NowMs() - start, 5000);
    EXPECT_EQ(peer.m_received.size(), 10u);
    EXPECT_EQ(manager.WifiDeviceListSize(), 0);
    EXPECT_TRUE(manager.Devices().empty());
    ASSERT_EQ(removed.count(), 1);
    // Dropped as no longer connected: no release was sent.
    EXPECT_EQ(peer.m_simulator.Count(kCommandDevice, kDirectionWrite, kDeviceRelease), 0);
}

// A holder's record outlives its drop: marked dropped, out of the lists,
// never sent to again, and freed with the last hold. A loop over the list
// that drops an interface in its middle goes on over what it took.
TEST_F(WifiDeviceManagerTest, ADroppedRecordStaysReadableWhileHeldAndIsNeverSentToAgain)
{
    CSimulatorUdpPeer& silent = AddPeer(QStringLiteral("127.0.0.2"));
    AddPeer(QStringLiteral("127.0.0.3"));
    ASSERT_TRUE(Connect(QStringLiteral("127.0.0.2")) && Connect(QStringLiteral("127.0.0.3")));
    silent.m_simulator.m_faults.silent = true;
    std::weak_ptr<CUsbDevice> watch;
    int visited = 0;
    {
        const DeviceList devices = manager.Devices();
        watch = devices.front();
        // The loop still visits both records, even though the first leaves the manager's list
        // during it.
        for (CUsbDevice* record : devices) {
            ++visited;
            UniverseBuffer levels{};
            manager.ReadDmxInput(record, 0, levels);
        }
        CUsbDevice* dropped = devices.front();
        EXPECT_TRUE(dropped->IsDropped());
        EXPECT_FALSE(dropped->IsOpen());
        EXPECT_FALSE(manager.HasDevice(dropped));
        EXPECT_EQ(dropped->m_address, QStringLiteral("127.0.0.2")) << "still readable";
        const int sent = int(silent.m_received.size());
        // Sending to a dropped record fails at once. The 1 ms sleep gives any datagram that did go
        // out a turn to arrive before the count is compared.
        EXPECT_FALSE(manager.SetPortConfig(dropped));
        EXPECT_FALSE(manager.RawSend(dropped, reinterpret_cast<const quint8*>("x"), 1));
        clock.SleepMs(1);
        EXPECT_EQ(int(silent.m_received.size()), sent) << "nothing reaches a dropped interface";
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_EQ(visited, 2);
    // Leaving the block ends the copy, which was the last hold, so the record is freed; the
    // manager keeps only 127.0.0.3.
    EXPECT_TRUE(watch.expired()) << "freed with the last hold";
    ASSERT_EQ(manager.Devices().size(), 1u);
    EXPECT_EQ(manager.Devices().front()->m_address, QStringLiteral("127.0.0.3"));
}

TEST_F(WifiDeviceManagerTest, OnlyTheInterfacesOwnAddressIsTaken)
{
    CSimulatorUdpPeer& peer = AddPeer(QStringLiteral("127.0.0.2"));
    CUsbDevice* record = Connect(QStringLiteral("127.0.0.2"));
    ASSERT_NE(record, nullptr);
    peer.m_simulator.m_input[0].fill(0x11);
    peer.m_simulator.m_faults.replyDelayMs = 700;
    // A well-formed reply from another address arrives first.
    SendFrom(QStringLiteral("127.0.0.9"), WifiReply(std::vector<quint8>(512, 0xEE)));
    UniverseBuffer levels{};
    ASSERT_TRUE(manager.ReadDmxInput(record, 0, levels));
    EXPECT_EQ(levels[0], 0x11);
    EXPECT_EQ(levels[511], 0x11);
}

TEST_F(WifiDeviceManagerTest, ShortDatagramIsTakenOnlyAsFarAsItCame)
{
    CSimulatorUdpPeer& peer = AddPeer(QStringLiteral("127.0.0.2"));
    CUsbDevice* record = Connect(QStringLiteral("127.0.0.2"));
    ASSERT_NE(record, nullptr);
    // A full reply first, so that the reply buffer holds other levels behind.
    peer.m_simulator.m_input[0].fill(0x77);
    UniverseBuffer levels{};
    ASSERT_TRUE(manager.ReadDmxInput(record, 0, levels));
    peer.m_simulator.m_input[0].fill(0x11);
    // Replies are cut to the header plus 100 of the 512 payload bytes. The 100/16 = 6 whole blocks
    // that arrive cover levels 0..95.
    peer.m_simulator.m_faults.cutRepliesTo = 26 + 100;
    // Accepted without a sum test, as a datagram shorter than its header says.
    ASSERT_TRUE(manager.ReadDmxInput(record, 0, levels));
    EXPECT_EQ(levels[0], 0x11);
    EXPECT_EQ(levels[95], 0x11);   // the whole blocks that arrived are deciphered
    EXPECT_EQ(levels[100], 0x77);  // beyond what arrived nothing is taken
    EXPECT_EQ(levels[511], 0x77);
}

TEST_F(WifiDeviceManagerTest, LongDatagramIsCutTo560Bytes)
{
    CSimulatorUdpPeer& peer = AddPeer(QStringLiteral("127.0.0.2"));
    CUsbDevice* record = Connect(QStringLiteral("127.0.0.2"));
    ASSERT_NE(record, nullptr);
    peer.m_simulator.m_faults.silent = true;
    std::vector<quint8> payload(535);
    for (std::size_t i = 0; i < payload.size(); ++i)
        payload[i] = quint8(i);
    // A reply for 535 payload bytes is 26 + 535 + 3 = 564 bytes, and 136 bytes of junk bring the
    // datagram to 700.
    QByteArray datagram = WifiReply(payload) + QByteArray(700 - 564, '\x13');
    ASSERT_EQ(datagram.size(), 700);
    bool sent = false;
    // The simulator is silent, so the hook sends the datagram itself, once, at the first event the
    // clock runs while the manager waits.
    clock.SetEventHook([&] {
        if (!sent)
            peer.SendRaw(datagram);
        sent = true;
    });
    UniverseBuffer levels{};
    ASSERT_TRUE(manager.ReadDmxInput(record, 0, levels));
    clock.SetEventHook(nullptr);
    // Only 560 bytes are kept, four short of the frame, so like a short datagram it is taken
    // without its sum; levels[i] is i modulo 256.
    EXPECT_EQ(manager.Link().m_received, 560u);
    EXPECT_EQ(levels[0], 0);
    EXPECT_EQ(levels[255], 255);
    EXPECT_EQ(levels[511], quint8(511));
}

TEST_F(WifiDeviceManagerTest, ResetFromAnInterfaceDropsItAndIsAnswered)
{
    CSimulatorUdpPeer& peer = AddPeer(QStringLiteral("127.0.0.2"));
    ASSERT_NE(Connect(QStringLiteral("127.0.0.2")), nullptr);
    // From an address that is no interface of ours: ignored.
    SendFrom(QStringLiteral("127.0.0.9"), QByteArrayLiteral("RESET"));
    clock.ProcessEvents();
    EXPECT_EQ(manager.WifiDeviceListSize(), 1);

    peer.m_received.clear();
    // A RESET from the interface itself drops it and is sent back as the answer.
    peer.SendRaw(QByteArrayLiteral("RESET"));
    clock.ProcessEvents();
    EXPECT_EQ(manager.WifiDeviceListSize(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !peer.m_received.empty(); }, kEventWaitMs))
        << "the answer reaches the peer";
    EXPECT_EQ(peer.m_received.back(), QByteArrayLiteral("RESET"));
}

TEST_F(WifiDeviceManagerTest, TickCannotBuildAFrameWhileAnExchangeWaits)
{
    CSimulatorUdpPeer& peer = AddPeer(QStringLiteral("127.0.0.2"));
    CSimulatorUdpPeer& other = AddPeer(QStringLiteral("127.0.0.3"));
    CUsbDevice* record = Connect(QStringLiteral("127.0.0.2"));
    CUsbDevice* second = Connect(QStringLiteral("127.0.0.3"));
    ASSERT_TRUE(record && second);
    peer.m_simulator.m_faults.replyDelayMs = 1200;
    peer.m_simulator.m_input[0].fill(0x5A);
    peer.m_received.clear();
    int refused = 0;
    // The hook runs at each pause of the read, and every send it tries to the other interface is
    // refused while the reply is awaited.
    clock.SetEventHook([&] {
        // What a 25 ms timer would do while the reply is awaited.
        if (!manager.SendDmxUniverse(second, 0, false, Levels(1)))
            ++refused;
    });
    UniverseBuffer levels{};
    ASSERT_TRUE(manager.ReadDmxInput(record, 0, levels));
    EXPECT_EQ(levels[0], 0x5A);
    // Pauses end at 500, 1000 and 1500 ms before the 1200 ms reply is seen. That gives three
    // refusals, and every resend carried the same frame.
    EXPECT_EQ(refused, 3);
    ASSERT_EQ(peer.m_received.size(), 3u);
    EXPECT_EQ(peer.m_received[0], peer.m_received[2]);   // the frame stayed as built
    EXPECT_EQ(other.m_simulator.Count(kCommandDmx, kDirectionWrite), 0);
    clock.SetEventHook(nullptr);
    EXPECT_TRUE(manager.SendDmxUniverse(second, 0, false, Levels(1)));
}

TEST_F(WifiDeviceManagerTest, BootCodeInterfaceIsListedNotResponding)
{
    AddPeer(QStringLiteral("127.0.0.2"));
    // A found address flagged as not running is listed as not responding, is never connected and
    // is never sent a datagram.
    manager.m_foundAddresses.append(QStringLiteral("127.0.0.2"));
    manager.m_foundRunning.push_back(false);
    EXPECT_EQ(manager.ConnectWifiDevice(0), nullptr);
    ASSERT_EQ(manager.WifiDeviceListSize(), 1);
    EXPECT_TRUE(manager.Devices().front()->m_notResponding);
    EXPECT_FALSE(manager.Devices().front()->m_connected);
    EXPECT_EQ(peers[0]->m_datagrams, 0);
}

TEST_F(WifiDeviceManagerTest, SilentFoundInterfaceIsReleasedAfterTenSeconds)
{
    CSimulatorUdpPeer& peer = AddPeer(QStringLiteral("127.0.0.2"));
    peer.m_simulator.m_faults.silent = true;
    const qint64 start = clock.NowMs();
    // A silent found interface gets 20 identifies, one per 500 ms, over 10000 ms. Then it is
    // released and left out of the list.
    EXPECT_EQ(Connect(QStringLiteral("127.0.0.2")), nullptr);
    EXPECT_EQ(clock.NowMs() - start, 10000);
    // The release is the last thing sent.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return peer.m_simulator.Count(kCommandDevice, kDirectionWrite, kDeviceRelease) > 0; }, kEventWaitMs));
    EXPECT_EQ(peer.m_simulator.Count(kCommandDevice, kDirectionWrite, kDeviceIdentify), 20);
    EXPECT_EQ(peer.m_simulator.Count(kCommandDevice, kDirectionWrite, kDeviceRelease), 1);
    EXPECT_EQ(manager.WifiDeviceListSize(), 0);
}

TEST_F(WifiDeviceManagerTest, BadRepliesAreDroppedAndTheResendGetsAnother)
{
    struct Case
    {
        const char* name;
        SimulatorFaults faults;
        bool result;
        qint64 waited;   // until the reply was taken, or the interface dropped
    };
    SimulatorFaults badSum;
    badSum.badSumReplies = 1;   // only the first reply is spoilt
    SimulatorFaults junk;
    junk.junkBeforePreamble = 5;
    SimulatorFaults absurd;
    absurd.absurdLength = true;
    // A reply is seen when the 500 ms pause after its send ends. The junk-led reply is taken at
    // 500 ms, and after the bad sum the good reply to the resend at 1000 ms. The absurd length is
    // never taken, so the interface is dropped at 5000 ms.
    const Case cases[] = {
        {"bad sum, then a good one", badSum, true, 1000},
        {"junk ahead of the preamble", junk, true, 500},
        {"payload length of 65535", absurd, false, 5000},
    };
    for (const Case& c : cases) {
        CFakeLinkClock caseClock;
        CSimulatorUdpPeer peer(&caseClock);
        ASSERT_TRUE(peer.Listen(QHostAddress(QStringLiteral("127.0.0.2")), 0));
        CDeviceManager caseManager;
        caseManager.SetClock(&caseClock);
        caseManager.SetWifiPorts(0, peer.Port());
        ASSERT_TRUE(caseManager.OpenWifiSocket(QStringLiteral("127.0.0.1"), true));
        caseManager.m_foundAddresses.append(QStringLiteral("127.0.0.2"));
        caseManager.m_foundRunning.push_back(true);
        CUsbDevice* record = caseManager.ConnectWifiDevice(0);
        ASSERT_NE(record, nullptr) << c.name;
        peer.m_simulator.m_faults = c.faults;
        peer.m_simulator.m_input[0].fill(0x21);
        UniverseBuffer levels{};
        const qint64 start = caseClock.NowMs();
        EXPECT_EQ(caseManager.ReadDmxInput(record, 0, levels), c.result) << c.name;
        EXPECT_EQ(caseClock.NowMs() - start, c.waited) << c.name;
        EXPECT_EQ(levels[7], c.result ? 0x21 : 0) << c.name;
        EXPECT_EQ(caseManager.WifiDeviceListSize(), c.result ? 1 : 0) << c.name;
    }
}

// The interface port held a moment by another program of this computer (a
// network remote trying its Wi-Fi interface) is waited for, in pauses of the
// link clock; held for good, the opening fails after a bounded wait.
TEST_F(WifiDeviceManagerTest, AnInterfacePortHeldAMomentIsWaitedFor)
{
    auto holder = std::make_unique<QUdpSocket>();
    ASSERT_TRUE(holder->bind(QHostAddress(QStringLiteral("127.0.0.1")), 0, QUdpSocket::DontShareAddress));
    const quint16 port = holder->localPort();
    manager.SetWifiPorts(port, 9);
    qint64 start = clock.NowMs();
    // The port is freed at 450 ms, and the opening is expected to succeed at 500 ms of the link
    // clock.
    clock.CallAt(start + 450, [&] { holder.reset(); });
    ASSERT_TRUE(manager.OpenWifiSocket(QStringLiteral("127.0.0.1"), true));
    EXPECT_EQ(manager.LocalPort(), port);
    EXPECT_EQ(clock.NowMs() - start, 500);

    manager.CloseWifiSocket();
    QUdpSocket keeper;
    ASSERT_TRUE(keeper.bind(QHostAddress(QStringLiteral("127.0.0.1")), port, QUdpSocket::DontShareAddress));
    start = clock.NowMs();
    // While keeper holds the port for good, opening gives up after 3000 ms of the link clock and
    // the socket stays closed.
    EXPECT_FALSE(manager.OpenWifiSocket(QStringLiteral("127.0.0.1"), true));
    EXPECT_FALSE(manager.IsWifiSocketOpen());
    EXPECT_EQ(clock.NowMs() - start, 3000);
}

TEST_F(WifiDeviceManagerTest, SocketOpeningRebindsAndReportsFailure)
{
    manager.SetWifiPorts(0, 9);
    ASSERT_TRUE(manager.OpenWifiSocket(QStringLiteral("127.0.0.1"), true));
    EXPECT_EQ(manager.BoundAddress(), "127.0.0.1");
    // Port 0 asks for any free port, so the local port is nonzero once bound.
    EXPECT_NE(manager.LocalPort(), 0);
    ASSERT_TRUE(manager.OpenWifiSocket(QStringLiteral("127.0.0.4"), true));   // reopened elsewhere
    EXPECT_TRUE(manager.IsWifiSocketOpen());
    // An address this machine does not have cannot be bound: closed, and said so.
    EXPECT_FALSE(manager.OpenWifiSocket(QStringLiteral("192.0.2.1"), true));
    EXPECT_FALSE(manager.IsWifiSocketOpen());
    // With the socket closed, connecting a found interface returns null.
    EXPECT_EQ(manager.ConnectWifiDevice(0), nullptr);
    manager.CloseWifiSocket();
    EXPECT_FALSE(manager.IsWifiSocketOpen());
}

TEST_F(UsbDeviceManagerTest, StandAloneChannelCountsAreClearedOnOpenInterfacesWithMemory)
{
    Plug("S1", "Alpha");
    Plug("S2", "Bravo");
    CUsbDevice* open = Connect(0);
    CUsbDevice* closed = Connect(1);
    // Both records get stand-alone settings with counts of 64 and 32, and the second is then
    // closed by an error count of -1.
    for (CUsbDevice* record : {open, closed}) {
        record->EnableMemory();
        record->m_saSettings->m_channelCount1 = 64;
        record->m_saSettings->m_channelCount2 = 32;
    }
    closed->m_errorCount = -1;
    // Only the open record is cleared; the closed one keeps its 64.
    manager.ClearStandAloneChannelCounts();
    EXPECT_EQ(open->m_saSettings->m_channelCount1, 0);
    EXPECT_EQ(open->m_saSettings->m_channelCount2, 0);
    EXPECT_EQ(closed->m_saSettings->m_channelCount1, 64);
}

TEST_F(UsbDeviceManagerTest, ReplyArrivingInPiecesIsGathered)
{
    SimulatedUsbInterface& device = Plug("S1", "Alpha");
    CUsbDevice* record = Connect(0);
    // With seven bytes per read and five junk bytes ahead, the first piece is too short to decide
    // where the preamble is.
    device.trickle = 7;   // fewer bytes than a preamble decision needs, at first
    device.simulator->m_faults.junkBeforePreamble = 5;
    for (int i = 0; i < 512; ++i)
        device.simulator->m_input[0][std::size_t(i)] = quint8(255 - i);
    UniverseBuffer levels{};
    const qint64 start = clock.NowMs();
    ASSERT_TRUE(manager.ReadDmxInput(record, 0, levels));
    EXPECT_EQ(levels[0], 255);
    EXPECT_EQ(levels[511], quint8(255 - 511));
    // The reply is 5 + 29 + 512 = 546 bytes, which makes 78 pieces of 7. More than 76 ms passing
    // shows the manager polled again for each piece.
    EXPECT_GT(clock.NowMs() - start, (5 + 29 + 512) / 7 - 2);   // one poll per piece
    EXPECT_FALSE(record->m_notResponding);
}

TEST_F(WifiDeviceManagerTest, SearchRepliesListPrivateAddressesOnce)
{
    // Bound to any address, known by its private one.
    manager.SetWifiPorts(0, 9);
    ASSERT_TRUE(manager.OpenWifiSocket(QStringLiteral("10.0.0.7"), false));
    // Search mode makes the manager take address replies; each payload is the address text with
    // its terminating zero.
    manager.m_searchMode = true;
    const auto searchReply = [](const char* address) {
        std::vector<quint8> payload(address, address + std::strlen(address) + 1);
        return WifiReply(payload);
    };
    SendFrom(QStringLiteral("127.0.0.5"), searchReply("10.1.2.3"));
    SendFrom(QStringLiteral("127.0.0.5"), searchReply("10.1.2.3"));        // the same interface again
    SendFrom(QStringLiteral("127.0.0.6"), searchReply("172.16.0.9"));
    SendFrom(QStringLiteral("127.0.0.7"), searchReply("8.8.8.8"));         // not private
    SendFrom(QStringLiteral("127.0.0.7"), searchReply("192.168.1.300"));   // not an address
    SendFrom(QStringLiteral("127.0.0.7"), searchReply("10.0.0.7"));        // our own bound address
    SendFrom(QStringLiteral("127.0.0.8"), QByteArrayLiteral("BOOTLOADER v2"));
    SendFrom(QStringLiteral("127.0.0.8"), QByteArrayLiteral("BOOTLOADER v2"));
    clock.ProcessEvents();
    // Entries are kept in arrival order: the two private addresses once each, then the boot code
    // sender by its own address, flagged as not running. The public, malformed and own addresses
    // are left out.
    EXPECT_EQ(manager.m_foundAddresses,
              (QStringList{QStringLiteral("10.1.2.3"), QStringLiteral("172.16.0.9"), QStringLiteral("127.0.0.8")}));
    EXPECT_EQ(manager.m_foundRunning, (std::vector<bool>{true, true, false}));
    // Taking the count also ends search mode.
    EXPECT_EQ(manager.TakeFoundWifiCount(), 3);
    EXPECT_FALSE(manager.m_searchMode);
}

TEST_F(UsbDeviceManagerTest, OtherLinkKindsCountAsSentButBringNoLevels)
{
    SimulatedUsbInterface& device = Plug("S1", "Alpha");
    CUsbDevice* usb = Connect(0);
    device.simulator->m_input[0].fill(0x66);
    UniverseBuffer levels{};
    ASSERT_TRUE(manager.ReadDmxInput(usb, 0, levels));   // leaves a reply in the buffer
    // A record of another link kind counts as sent and read. The read must not copy the USB reply
    // still left in the link's buffer.
    CUsbDevice other(7);
    UniverseBuffer untouched{};
    EXPECT_TRUE(manager.SendDmxUniverse(&other, 0, false, levels));
    EXPECT_TRUE(manager.ReadDmxInput(&other, 0, untouched));
    EXPECT_EQ(untouched[0], 0);   // the earlier reply is not taken for its answer
}

TEST_F(UsbDeviceManagerTest, RawBytesGoOutAsTheyAre)
{
    SimulatedUsbInterface& device = Plug("S1", "Alpha");
    CUsbDevice* record = Connect(0);
    const quint8 bytes[] = {0x01, 0x02, 0x55, 0xAA};
    const int writes = device.writes;
    // A raw send is one write of the bytes as given. A failing write, or a record of another kind,
    // gives false.
    EXPECT_TRUE(manager.RawSend(record, bytes, 4));
    EXPECT_EQ(device.writes, writes + 1);
    device.failWrites = 1;
    EXPECT_FALSE(manager.RawSend(record, bytes, 4));
    CUsbDevice other(7);
    EXPECT_FALSE(manager.RawSend(&other, bytes, 4));
}

TEST_F(WifiDeviceManagerTest, ClosingAllReleasesConnectedInterfaces)
{
    CSimulatorUdpPeer& first = AddPeer(QStringLiteral("127.0.0.2"));
    CSimulatorUdpPeer& second = AddPeer(QStringLiteral("127.0.0.3"));
    ASSERT_NE(Connect(QStringLiteral("127.0.0.2")), nullptr);
    ASSERT_NE(Connect(QStringLiteral("127.0.0.3")), nullptr);
    QSignalSpy removed(&manager, &CDeviceManager::deviceRemoved);
    // Closing all sends each connected interface one release and empties both lists, emitting
    // deviceRemoved once for each.
    manager.CloseAllDevices();
    EXPECT_EQ(first.m_simulator.Count(kCommandDevice, kDirectionWrite, kDeviceRelease), 1);
    EXPECT_EQ(second.m_simulator.Count(kCommandDevice, kDirectionWrite, kDeviceRelease), 1);
    EXPECT_EQ(manager.WifiDeviceListSize(), 0);
    EXPECT_TRUE(manager.Devices().empty());
    EXPECT_EQ(removed.count(), 2);
}

// Junk at the interface port as fast as loopback carries it never holds the
// 25 ms tick back: the manager reads a batch at a time.
TEST(DeviceManagerFloodTest, TickKeepsItsTurnUnderAFlood)
{
    CDeviceManager manager;
    manager.SetWifiPorts(0, 9);
    ASSERT_TRUE(manager.OpenWifiSocket(QStringLiteral("127.0.0.1"), true));
    // The manager's UDP socket is found as its child object.
    auto* socket = manager.findChild<QUdpSocket*>();
    ASSERT_NE(socket, nullptr);

    // 2 * kReadBatch + 1 datagrams need at least three batches to drain, so a tick can be checked
    // between batches.
    const int queued = 2 * CDeviceManager::kReadBatch + 1;
    flood::QueueNumbered(manager.LocalPort(), queued, 'x');
    EXPECT_TRUE(flood::TickRanBetweenBatches(*socket, queued));

    // A sender then floods the port with 29-byte datagrams of 0x5A while 20 ticks are counted, and
    // all 20 must run.
    flood::Sender sender(manager.LocalPort(), QByteArray(29, '\x5a'));
    EXPECT_EQ(flood::TicksDuringFlood(sender, 20), 20);
}
