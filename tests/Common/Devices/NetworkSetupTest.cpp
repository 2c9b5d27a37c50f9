/*
 * Tests the network side of the device manager against simulated interfaces on a fake link clock.
 * Plain functions come first: the private-address test, the listing of local private addresses and
 * the broadcast address a search uses. Next, Wi-Fi searches are checked for how replies are
 * counted, deduplicated and marked as running or boot code. The ad-hoc and router network commands
 * are checked byte by byte, along with what happens to the interface record afterwards, over Wi-Fi
 * and then over USB. The fixtures supply the manager, the clock, the simulated peers and plugged
 * interfaces, and the Connect helpers.
 */
#include "DeviceFixtures.h"
#include "NetworkSetup.h"

namespace {

// Copies size bytes from offset into a std::string so that fields holding embedded zeros compare
// exactly, e.g. Bytes(p, 100, 10) is p[100] to p[109]. The caller keeps offset + size within the
// payload.
std::string Bytes(const std::vector<quint8>& payload, int offset, int size)
{
    return std::string(payload.begin() + offset, payload.begin() + offset + size);
}

} // namespace

TEST(PrivateAddressTest, AcceptsExactlyThePrivateBlocksWithRealOctets)
{
    struct Case { const char* address; bool accepted; };
    for (const Case& c : {Case{"10.1.2.3", true}, {"10.0.0.0", true}, {"10.255.255.255", true},
                          {"172.16.0.9", true}, {"172.31.255.254", true}, {"192.168.1.1", true},
                          {"192.168.001.010", true},
                          {"8.8.8.8", false}, {"127.0.0.1", false}, {"192.168.1.300", false},
                          {"192.168.1.256", false}, {"172.15.0.1", false}, {"172.32.0.1", false},
                          {"192.169.0.1", false}, {"192.0.2.1", false}, {"10.1.2", false},
                          {"10.1.2.3.", false}, {"10.1.2.3.4", false}, {"10..2.3", false},
                          {"010.1.2.3", false}, {"10.a.2.3", false}, {" 10.1.2.3", false},
                          {"10.1.2.1234", false}, {"", false}})
        EXPECT_EQ(IsPrivateAddress(QString::fromLatin1(c.address)), c.accepted) << c.address;
}

TEST(PrivateAddressTest, LocalAddressesFirstOrListed)
{
    // Loopback and an IPv6 link-local entry are mixed in, so the listing must filter by address
    // and not by interface name.
    const QList<std::pair<QString, QString>> entries = {
        {QStringLiteral("lo"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("eth0"), QStringLiteral("192.168.1.20")},
        {QStringLiteral("eth0"), QStringLiteral("fe80::1")},
        {QStringLiteral("wlan0"), QStringLiteral("10.0.0.7")},
    };
    // Without a full listing only the first private address in list order comes back. With one,
    // every private entry appears as "name : address", joined by newlines.
    EXPECT_EQ(GetLocalPrivateAddresses(entries, false), QStringLiteral("192.168.1.20"));
    EXPECT_EQ(GetLocalPrivateAddresses(entries, true), QStringLiteral("eth0 : 192.168.1.20\nwlan0 : 10.0.0.7"));
    const QList<std::pair<QString, QString>> none = {{QStringLiteral("lo"), QStringLiteral("127.0.0.1")}};
    // With no private address both forms give an empty string, not a placeholder.
    EXPECT_EQ(GetLocalPrivateAddresses(none, false), QString());
    EXPECT_EQ(GetLocalPrivateAddresses(none, true), QString());

    // The machine's own: whatever it has, only private addresses come back.
    for (const QString& line : GetLocalPrivateAddresses(true).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        EXPECT_TRUE(IsPrivateAddress(line.section(QStringLiteral(" : "), -1))) << line.toStdString();
}

TEST(SearchTest, BroadcastGoesToTheBoundSubnet)
{
    struct Case { const char* bound; const char* broadcast; };
    for (const Case& c : {Case{"10.0.0.7", "10.0.0.255"}, {"192.168.4.2", "192.168.4.255"},
                          {"127.0.0.1", "127.0.0.255"}, {"nodots", "192.168.0.255"}})
        EXPECT_EQ(CDeviceManager::SearchBroadcastAddress(QString::fromLatin1(c.bound)).toString(),
                  QString::fromLatin1(c.broadcast))
            << c.bound;
}

TEST_F(WifiDeviceManagerTest, SearchBoundToLoopbackFindsTheSimulatorOnce)
{
    // The simulator listens where the computed broadcast of 127.0.0.1 goes.
    CSimulatorUdpPeer& peer = AddPeer(QStringLiteral("127.0.0.255"));
    bool tickSawFreeLink = false;
    // The hook runs on every clock event during the search. It notes any moment when no exchange
    // was running, which would let a tick in halfway through.
    clock.SetEventHook([&] { tickSawFreeLink |= !manager.IsExchangeRunning(); });
    const qint64 start = clock.NowMs();
    manager.SearchWifiInterfaces();
    clock.SetEventHook(nullptr);

    // The search takes exactly kSearchMs of link-clock time, however soon the peer answers.
    EXPECT_EQ(clock.NowMs() - start, CDeviceManager::kSearchMs);
    EXPECT_EQ(peer.m_simulator.m_network.m_searches, 10);   // every 200 ms, each answered
    EXPECT_FALSE(tickSawFreeLink);
    // The last command the simulator logged is the search request itself: a device read with code
    // 0x91.
    const SimulatedCommand& search = peer.m_simulator.m_commands.back();
    EXPECT_EQ(search.direction, kDirectionRead);
    EXPECT_EQ(search.command, kCommandDevice);
    EXPECT_EQ(search.deviceCode, 0x91);
    // The search leaves from the bound address, not from the broadcast it is sent to.
    EXPECT_EQ(peer.m_simulator.m_network.m_searchSender, QStringLiteral("127.0.0.1"));

    // The found addresses and m_foundRunning run in parallel, one flag per address. True means the
    // reply came from running firmware.
    EXPECT_EQ(manager.m_foundAddresses, QStringList{QStringLiteral("127.0.0.255")});
    EXPECT_EQ(manager.m_foundRunning, std::vector<bool>{true});
    // Connecting by index consumes the found list, which is empty afterwards.
    ASSERT_EQ(manager.TakeFoundWifiCount(), 1);
    CUsbDevice* record = manager.ConnectWifiDevice(0);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->m_connected);
    EXPECT_TRUE(manager.m_foundAddresses.isEmpty());
}

TEST_F(WifiDeviceManagerTest, SearchListsRepeatedRepliesOnceAndBootCodeAsSuch)
{
    CSimulatorUdpPeer& running = AddPeer(QStringLiteral("127.0.0.2"));
    CSimulatorUdpPeer& booting = AddPeer(QStringLiteral("127.0.0.3"));
    // Each of the 10 searches is answered three times, which gives the 30 replies. The address is
    // still listed once.
    running.m_simulator.m_network.m_faults.searchReplies = 3;
    booting.m_simulator.m_boot.m_active = true;
    // A stale entry from an earlier search must be cleared by the next search and not survive
    // beside its results.
    manager.m_foundAddresses.append(QStringLiteral("10.9.9.9"));   // an older search's result
    manager.m_foundRunning.push_back(true);

    manager.SetSearchDestination(QHostAddress(QStringLiteral("127.0.0.2")));
    manager.SearchWifiInterfaces();
    EXPECT_EQ(running.m_simulator.m_repliesSent, 30);
    EXPECT_EQ(manager.m_foundAddresses, QStringList{QStringLiteral("127.0.0.2")});
    EXPECT_EQ(manager.m_foundRunning, std::vector<bool>{true});

    manager.SetSearchDestination(QHostAddress(QStringLiteral("127.0.0.3")));
    manager.SearchWifiInterfaces();
    // Ten datagrams means the booting peer received the searches and nothing else.
    EXPECT_EQ(booting.m_datagrams, 10);
    EXPECT_EQ(manager.m_foundAddresses, QStringList{QStringLiteral("127.0.0.3")});
    EXPECT_EQ(manager.m_foundRunning, std::vector<bool>{false});
    ASSERT_EQ(manager.TakeFoundWifiCount(), 1);
    // A boot-code entry is not identified, so no record is returned. A record is still listed for
    // it, marked not responding and holding its address, and nothing more is sent to it.
    EXPECT_EQ(manager.ConnectWifiDevice(0), nullptr);   // listed, not identified
    ASSERT_EQ(manager.WifiDeviceListSize(), 1);
    EXPECT_TRUE(manager.Devices().front()->m_notResponding);
    EXPECT_EQ(manager.Devices().front()->m_address, QStringLiteral("127.0.0.3"));
    EXPECT_EQ(booting.m_datagrams, 10);
}

TEST_F(WifiDeviceManagerTest, NoSearchWithoutAnOpenSocketAndABoundAddress)
{
    CSimulatorUdpPeer& peer = AddPeer(QStringLiteral("127.0.0.2"));
    manager.SetSearchDestination(QHostAddress(QStringLiteral("127.0.0.2")));
    // Opening with an empty address succeeds, but a search then has no bound address. Neither
    // search sends anything, the clock does not move and search mode stays off.
    ASSERT_TRUE(manager.OpenWifiSocket(QString(), false));
    manager.SearchWifiInterfaces();
    manager.CloseWifiSocket();
    manager.SearchWifiInterfaces();
    clock.ProcessEvents();
    EXPECT_EQ(peer.m_datagrams, 0);
    EXPECT_EQ(clock.NowMs(), 0);
    EXPECT_FALSE(manager.m_searchMode);
}

TEST_F(WifiDeviceManagerTest, LoopbackRepliesCountOnlyForAProgramOnLoopback)
{
    // The socket is bound to a non-loopback address, so a loopback sender cannot be one of this
    // program's peers.
    manager.SetWifiPorts(0, 9);
    ASSERT_TRUE(manager.OpenWifiSocket(QStringLiteral("10.0.0.7"), false));
    manager.m_searchMode = true;
    const QByteArray reply = WifiReply({'1', '2', '7', '.', '0', '.', '0', '.', '5', 0});
    SendFrom(QStringLiteral("127.0.0.5"), reply);
    clock.ProcessEvents();
    EXPECT_TRUE(manager.m_foundAddresses.isEmpty());
}

TEST_F(WifiDeviceManagerTest, AdHocNetworkGoesAsItsFieldsAndTheInterfaceLeaves)
{
    CSimulatorUdpPeer& peer = AddPeer(QStringLiteral("127.0.0.2"));
    CUsbDevice* record = Connect(QStringLiteral("127.0.0.2"));
    ASSERT_NE(record, nullptr);
    int removed = 0;
    QObject::connect(&manager, &CDeviceManager::deviceRemoved, &manager, [&] { ++removed; });
    // The name is 120 bytes, longer than its field, so truncation is exercised.
    const QString longName(120, QLatin1Char('n'));
    ASSERT_TRUE(manager.SetWifiNetwork(record, longName, QStringLiteral("0123456789AB")));

    const SimulatedNetworkConfig& config = peer.m_simulator.m_network.m_adHoc;
    // 111 bytes: 99 name bytes, a zero, 10 key bytes and a zero.
    ASSERT_EQ(config.payload.size(), 111u);
    EXPECT_EQ(Bytes(config.payload, 0, 99), std::string(99, 'n'));   // cut to 99 bytes
    EXPECT_EQ(config.payload[99], 0);
    EXPECT_EQ(Bytes(config.payload, 100, 10), "0123456789");          // the first 10 of 12
    EXPECT_EQ(config.payload[110], 0);
    // After sending, the manager pauses for kCommandPauseMs.
    EXPECT_EQ(clock.m_sleeps.back(), CDeviceManager::kCommandPauseMs);
    // The interface restarts on its new network, so its record leaves the list and deviceRemoved
    // fires once, without a release command.
    EXPECT_EQ(manager.WifiDeviceListSize(), 0);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(peer.m_simulator.Count(kCommandDevice, kDirectionWrite, kDeviceRelease), 0);

    // A short key is zero-padded; a record that is not connected is not sent to and stays.
    CUsbDevice* second = Connect(QStringLiteral("127.0.0.2"));
    ASSERT_NE(second, nullptr);
    // A record that is not connected is refused: no write reaches the peer and the record stays in
    // the list.
    second->m_connected = false;
    EXPECT_FALSE(manager.SetWifiNetwork(second, QStringLiteral("Hall"), QStringLiteral("abc")));
    EXPECT_EQ(config.writes, 1);
    EXPECT_EQ(manager.WifiDeviceListSize(), 1);
    second->m_connected = true;
    ASSERT_TRUE(manager.SetWifiNetwork(second, QStringLiteral("Hall"), QStringLiteral("abc")));
    EXPECT_EQ(config.name, QStringLiteral("Hall"));
    // The 3-byte key is padded with 7 zeros to fill the 10-byte field.
    EXPECT_EQ(Bytes(config.payload, 100, 10), std::string("abc") + std::string(7, '\0'));
}

TEST_F(WifiDeviceManagerTest, RouterNetworkBytesFollowSecurityAndDhcp)
{
    CSimulatorUdpPeer& peer = AddPeer(QStringLiteral("127.0.0.2"));
    struct Case {
        int security; int keyIndex; bool dhcp;
        std::string key; char keyIndexByte; char dhcpByte; const char* address; const char* mask; const char* gateway;
    };
    const Case cases[] = {
        {2, 3, false, "secret-key", '0', '0', "192.168.1.50", "255.255.255.0", "192.168.1.1"},
        {1, 3, false, "secret-key", '3', '0', "192.168.1.50", "255.255.255.0", "192.168.1.1"},
        {0, 2, false, "", '0', '0', "192.168.1.50", "255.255.255.0", "192.168.1.1"},
        {2, 1, true, "secret-key", '0', '1', "000.000.000.000", "000.000.000.000", "000.000.000.000"},
    };
    for (const Case& c : cases) {
        CUsbDevice* record = Connect(QStringLiteral("127.0.0.2"));
        ASSERT_NE(record, nullptr);
        const int releases = peer.m_simulator.Count(kCommandDevice, kDirectionWrite, kDeviceRelease);
        ASSERT_TRUE(manager.SetWifiRouterConfig(record, QStringLiteral("Venue"), QStringLiteral("secret-key"),
                                                c.security, c.keyIndex, c.dhcp, QStringLiteral("192.168.1.50"),
                                                QStringLiteral("255.255.255.0"), QStringLiteral("192.168.1.1")));
        const SimulatedNetworkConfig& config = peer.m_simulator.m_network.m_router;
        const std::string label = std::to_string(c.security) + (c.dhcp ? " dhcp" : "");
        // 251 bytes, with the key field at offsets 99 to 197 and the two last bytes zero.
        ASSERT_EQ(config.payload.size(), 251u) << label;
        EXPECT_EQ(config.name, QStringLiteral("Venue")) << label;
        EXPECT_EQ(Bytes(config.payload, 99, 99), c.key + std::string(99 - c.key.size(), '\0')) << label;
        EXPECT_EQ(config.security, c.security) << label;
        EXPECT_EQ(config.keyIndex, c.keyIndexByte) << label;
        EXPECT_EQ(config.dhcp, c.dhcpByte) << label;
        EXPECT_EQ(config.address, QString::fromLatin1(c.address)) << label;
        EXPECT_EQ(config.mask, QString::fromLatin1(c.mask)) << label;
        EXPECT_EQ(config.gateway, QString::fromLatin1(c.gateway)) << label;
        EXPECT_EQ(config.payload[249], 0) << label;
        EXPECT_EQ(config.payload[250], 0) << label;
        // Dropped, with the release a connected interface is owed.
        EXPECT_EQ(manager.WifiDeviceListSize(), 0) << label;
        // Unlike the ad-hoc case, a router configuration is followed by exactly one release before
        // the record is dropped.
        EXPECT_EQ(peer.m_simulator.Count(kCommandDevice, kDirectionWrite, kDeviceRelease), releases + 1) << label;
    }

    // A record the manager does not hold is not sent to.
    CUsbDevice stray(kUsbDeviceWifi);
    // The stray record is connected, so only its absence from the manager's list can cause the
    // refusal.
    stray.m_connected = true;
    EXPECT_FALSE(manager.SetWifiRouterConfig(&stray, QStringLiteral("Venue"), QString(), 0, 1, true, QString(),
                                             QString(), QString()));
    // Four writes, one per case, show the stray record reached nothing.
    EXPECT_EQ(peer.m_simulator.m_network.m_router.writes, 4);
}

// A Wi-Fi interface plugged in by USB is given its network over USB, then let
// go of (closed, out of the lists) so that the next opening finds it anew.
TEST_F(UsbDeviceManagerTest, NetworkSetUpGoesByLinkKindToAUsbInterface)
{
    // Over USB the ad-hoc command also skips the release, closes the interface and empties the USB
    // list.
    SimulatedUsbInterface& adHoc = Plug("W1", "Wi-Fi DMX");
    CUsbDevice* record = Connect(0);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(manager.SetWifiNetwork(record, QStringLiteral("Stage"), QStringLiteral("0123456789")));
    EXPECT_EQ(adHoc.simulator->m_network.m_adHoc.writes, 1);
    EXPECT_EQ(adHoc.simulator->m_network.m_adHoc.name, QStringLiteral("Stage"));
    EXPECT_EQ(adHoc.simulator->Count(kCommandDevice, kDirectionWrite, kDeviceRelease), 0) << "it restarts";
    EXPECT_FALSE(adHoc.open);
    EXPECT_EQ(manager.UsbDeviceListSize(), 0);

    SimulatedUsbInterface& router = Plug("W2", "Wi-Fi DMX");
    record = Connect(1);
    ASSERT_NE(record, nullptr);
    // The router command over USB sends one release, then closes the interface and removes it.
    ASSERT_TRUE(manager.SetWifiRouterConfig(record, QStringLiteral("Venue"), QStringLiteral("key"), 2, 1, true,
                                            QString(), QString(), QString()));
    EXPECT_EQ(router.simulator->m_network.m_router.writes, 1);
    EXPECT_EQ(router.simulator->Count(kCommandDevice, kDirectionWrite, kDeviceRelease), 1);
    EXPECT_FALSE(router.open);
    EXPECT_TRUE(manager.Devices().empty());

    // A refusal leaves it where it was.
    SimulatedUsbInterface& refusing = Plug("W3", "Wi-Fi DMX");
    record = Connect(2);
    ASSERT_NE(record, nullptr);
    // One reply with a bad checksum makes the command fail.
    refusing.simulator->m_faults.badSumReplies = 1;
    EXPECT_FALSE(manager.SetWifiNetwork(record, QStringLiteral("Stage"), QStringLiteral("0123456789")));
    // On failure the record stays the only device and its interface stays open.
    EXPECT_EQ(PlainDevices(manager.Devices()), std::vector<CUsbDevice*>{record});
    EXPECT_TRUE(refusing.open);
}
