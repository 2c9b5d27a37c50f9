// The main window's opening of the interfaces and of Art-Net, against the
// simulated USB driver, a simulated Wi-Fi interface and an Art-Net node on
// loopback: which interfaces open, the show's port settings reaching them,
// the port settings stored back, and the routing a node's answer picks.
#include "OutputTestSupport.h"

#include "AboutDlg.h"
#include "OVSplashScreen.h"
#include "AppSettings.h"
#include "SimulatedFtdi.h"
#include "SimulatorUdpPeer.h"
#include "UsbDevice.h"

#include <QLabel>
#include <QTest>

using namespace output_test;

namespace {

// Notes the dialogs the window runs and answers them as rejected.
class RecordingDialogs : public QuietDialogs
{
public:
    // Records the about box's interface text, counts every dialog run, and always answers
    // Rejected. Any dialog the window opens then ends at once as if cancelled, and the test never
    // blocks on it.
    int Exec(QDialog* dialog) override
    {
        // qobject_cast yields null for any other dialog, so only the about box has its label read;
        // every other dialog is only counted.
        if (auto* about = qobject_cast<CAboutDlg*>(dialog)) {
            aboutTexts << about->InterfaceLabel()->text();
            // As a picture when a folder is named (ORVANE_SCREENSHOT_DIR).
            const QByteArray dir = qgetenv("ORVANE_SCREENSHOT_DIR");
            if (!dir.isEmpty()) {
                about->adjustSize();
                // The file number is the size of aboutTexts after the append, so the first about
                // box is saved as about-1.png and the second as about-2.png; an unset or empty
                // variable skips the picture.
                about->grab().save(QStringLiteral("%1/about-%2.png").arg(QString::fromLocal8Bit(dir)).arg(aboutTexts.size()));
            }
        }
        // This counts the about box as well as every other dialog.
        ++execs;
        return QDialog::Rejected;
    }

    QStringList aboutTexts;
    int execs = 0;
};

// The window fixture plus a dialog recorder and a USB driver simulation that runs on the fixture's
// clock.
class InterfacesTest : public WindowTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the assignments below replace the dialogs it installed
        // rather than being replaced by them.
        WindowTest::SetUp();
        m_recording = std::make_shared<RecordingDialogs>();
        // The same recorder is shared under the base type for waits and the environment's use.
        // m_recording keeps the derived type so tests can read aboutTexts.
        m_dialogs = m_recording;
        m_environment.m_dialogs = m_recording;
    }

    // Builds one show port entry. The defaults for port B, mode 0 and universe -1, are the values
    // that leave the interface's own port B setting in place.
    CDmxConfig Ports(int modeA, int universeA, int modeB = 0, int universeB = -1)
    {
        CDmxConfig config;
        config.m_portAMode = modeA;
        config.m_universeA = universeA;
        config.m_portBMode = modeB;
        config.m_universeB = universeB;
        return config;
    }

    void WriteSettings(const std::function<void(AppSettings&)>& edit)
    {
        // The settings are loaded from the fixture folder and written back there before Start, so
        // the window reads the edit when it comes up.
        AppSettings settings(m_dir.path());
        edit(settings);
        ASSERT_TRUE(settings.Write());
    }

    // Art-Net bound to 127.0.0.1, polling the node the test plays on 127.0.0.2.
    void AimArtNetAt(const ArtNode& node)
    {
        m_environment.m_artPollDestination = QHostAddress(QStringLiteral("127.0.0.2"));
        m_environment.m_artNetPort = node.Port();
        WriteSettings([](AppSettings& settings) {
            settings.m_ownArtNetInterface = true;
            settings.m_artNetInterface = QStringLiteral("127.0.0.1");
        });
    }

    std::shared_ptr<RecordingDialogs> m_recording;
    CSimulatedFtdi m_ftdi{&m_clock};
};

} // namespace

TEST_F(InterfacesTest, UsbInterfacesOpenAtStartWithTheShowsPortSettings)
{
    CSimulatedFtdi::Scope scope(m_ftdi);
    m_ftdi.AddInterface("S1", "DMX Out");
    // Universe A only: a mode of 0 keeps the interface's own.
    ASSERT_TRUE(WriteDimmerShow(Path("show.dv2"), Orvane::kRoutingInterfaces, {Ports(kPortInput, 2)}));
    // The show routes to the interfaces and carries one entry: port A as input on universe 2, with
    // port B left at 0/-1.
    Orvane* window = Start(Path("show.dv2"));

    ASSERT_EQ(window->Devices().Devices().size(), 1u);
    const CUsbDevice* usb = window->Devices().Devices().front();
    EXPECT_EQ(usb->m_kind, kUsbDeviceUsb);
    EXPECT_EQ(usb->m_portAMode, kPortInput);
    EXPECT_EQ(usb->m_universeA, 2);
    // 0x31 is the same code the direction table below gives for port A input with port B off.
    EXPECT_EQ(m_ftdi.Simulator(0).m_portConfig, 0x31) << "port A input only";
    EXPECT_TRUE(window->IsDmxInputNoted());
    EXPECT_TRUE(window->IsOutputEnabled());
    EXPECT_EQ(m_ftdi.m_reloads.front(), 0x9321);
    // The wait that holds the splash on the open report appears among the recorded waits.
    EXPECT_TRUE(m_dialogs->waits.contains(Orvane::kOpenReportMs)) << "the splash holds what opened";

    // Opening again connects only the interface plugged in since.
    m_ftdi.AddInterface("S2", "DMX Out");
    // S1 is already open, so its open count stays 1 while the new S2 is opened once.
    window->OpenInterfaces();
    EXPECT_EQ(window->Devices().Devices().size(), 2u);
    EXPECT_EQ(m_ftdi.Interface(0).opens, 1);
    EXPECT_EQ(m_ftdi.Interface(1).opens, 1);

    // The about box lists what opened.
    window->About();
    // The about box appears exactly once, through the recorder.
    ASSERT_EQ(m_recording->aboutTexts.size(), 1);
    // There is one line per open interface, numbered from 1 in device list order, between blank
    // lines.
    EXPECT_EQ(m_recording->aboutTexts[0],
              QStringLiteral("\n\n- Device #1 : DMX Out\n- Device #2 : DMX Out\n\n\n"));
}

TEST_F(InterfacesTest, WifiInterfaceFoundOnLoopbackTakesTheShowsPortSettings)
{
    CSimulatorUdpPeer peer(&m_clock);
    // Port 0 lets the peer take any free port, which is then handed to the window as the Wi-Fi
    // interface port.
    ASSERT_TRUE(peer.Listen(QHostAddress(QStringLiteral("127.0.0.3")), 0));
    m_environment.m_wifiSearchDestination = QHostAddress(QStringLiteral("127.0.0.3"));
    m_environment.m_wifiInterfacePort = peer.Port();
    ASSERT_TRUE(WriteDimmerShow(Path("show.dv2"), Orvane::kRoutingInterfaces, {Ports(kPortOutput, 1)}));
    QStringList reports;   // what the splash holds while the start-up pauses on it
    // Runs on each wait the window asks for. g_mainWindow and its splash are checked because a
    // wait may come before either exists.
    m_recording->onWait = [&] {
        if (g_mainWindow && g_mainWindow->SplashScreen())
            reports << g_mainWindow->SplashScreen()->Message();
    };
    Orvane* window = Start(Path("show.dv2"));
    // The splash report ends the device line with a period, unlike the about box text below.
    EXPECT_TRUE(reports.contains(QStringLiteral("Device(s) open :\n- Device #1 : 127.0.0.3.")))
        << reports.join(" | ").toStdString();
    window->About();
    EXPECT_EQ(m_recording->aboutTexts, QStringList{QStringLiteral("\n\n- Device #1 : 127.0.0.3\n\n\n")});

    ASSERT_EQ(window->Devices().Devices().size(), 1u);
    const CUsbDevice* wifi = window->Devices().Devices().front();
    EXPECT_EQ(wifi->m_kind, kUsbDeviceWifi);
    EXPECT_EQ(wifi->m_address, QStringLiteral("127.0.0.3"));
    EXPECT_EQ(wifi->m_portAMode, kPortOutput);
    EXPECT_EQ(wifi->m_universeA, 1);
    // 0x30 matches the table's entry for port A output with port B off.
    EXPECT_EQ(peer.m_simulator.m_portConfig, 0x30) << "port A output only";
    EXPECT_FALSE(window->IsDmxInputNoted());
    EXPECT_TRUE(window->IsOutputEnabled());
    // The Wi-Fi socket bound, so its failure indicator stays off.
    EXPECT_FALSE(window->IsNetworkFailed(Orvane::kIndicatorWifi));
}

TEST_F(InterfacesTest, NoInterfaceLeavesOutputOff)
{
    // There is no scope and no interface, so the search finds nothing and output stays off.
    Orvane* window = Start();
    EXPECT_TRUE(window->Devices().Devices().empty());
    EXPECT_FALSE(window->IsOutputEnabled());
    EXPECT_TRUE(m_dialogs->waits.contains(Orvane::kOpenReportMs));
}

TEST_F(InterfacesTest, PortDirectionCodeFollowsBothPortModes)
{
    CSimulatedFtdi::Scope scope(m_ftdi);
    m_ftdi.AddInterface("S1", "DMX Out");
    Orvane* window = Start();
    ASSERT_EQ(window->Devices().Devices().size(), 1u);
    CUsbDevice* usb = window->Devices().Devices().front();
    // With a second port, port B's mode counts toward the code; the table below depends on this.
    usb->m_hasSecondPort = true;

    struct Case { int modeA; int modeB; int code; };
    // Each row gives both modes and the code expected. For example, port A input with port B
    // output must send 0x42. Port A off or output with port B off both give 0x30.
    for (const Case& c : {Case{kPortOff, kPortOff, 0x30}, {kPortOutput, kPortOff, 0x30},
                          {kPortOutput, kPortInput, 0x41}, {kPortOutput, kPortOutput, 0x40},
                          {kPortInput, kPortOff, 0x31}, {kPortInput, kPortOutput, 0x42},
                          {kPortInput, kPortInput, 0x43}}) {
        usb->m_portAMode = quint32(c.modeA);
        usb->m_portBMode = quint32(c.modeB);
        // The simulator keeps the last code received, so each pass checks only what this call
        // sent.
        window->ApplyPortConfig(usb);
        // The streamed modes name the failing row.
        EXPECT_EQ(m_ftdi.Simulator(0).m_portConfig, c.code) << c.modeA << "/" << c.modeB;
    }
}

TEST_F(InterfacesTest, SavedPortSettingsApplyOnlyWhereTheyAreSetAndTheInterfaceHasThePort)
{
    CSimulatedFtdi::Scope scope(m_ftdi);
    m_ftdi.AddInterface("S1", "DMX Out");
    Orvane* window = Start();
    CUsbDevice* usb = window->Devices().Devices().front();
    // Starts without a second port to show port B values being refused.
    usb->m_hasSecondPort = false;
    usb->m_portAMode = kPortOutput;
    usb->m_universeA = 3;

    // Port B values need a second port; 0 and -1 keep what the interface has.
    window->Project().m_dmxConfig = {Ports(0, -1, kPortInput, 5)};
    // The entry is Ports(0, -1, input, 5). Mode 0 and universe -1 keep port A at output on
    // universe 3. Port B's input on universe 5 is dropped because there is no second port, leaving
    // off and -1.
    window->ApplyProjectPortSettings(usb);
    EXPECT_EQ(usb->m_portAMode, kPortOutput);
    EXPECT_EQ(usb->m_universeA, 3);
    EXPECT_EQ(usb->m_portBMode, kPortOff);
    EXPECT_EQ(usb->m_universeB, -1);

    usb->m_hasSecondPort = true;
    // m_saSettings is read below, so memory is enabled before the show's stand-alone universes are
    // applied.
    usb->EnableMemory();
    window->Project().m_dmxConfig[0].m_saUniverseA = 6;
    window->Project().m_dmxConfig[0].m_saUniverseB = 7;
    window->ApplyProjectPortSettings(usb);
    EXPECT_EQ(usb->m_portBMode, kPortInput);
    EXPECT_EQ(usb->m_universeB, 5);
    EXPECT_EQ(usb->m_saSettings->m_universe1, 6);
    EXPECT_EQ(usb->m_saSettings->m_universe2, 7);
    // Port B is now an input, so DMX input is noted.
    EXPECT_TRUE(window->IsDmxInputNoted());

    usb->m_portBMode = kPortOutput;
    // The flag is worked out again from the current modes. Both ports are outputs, so nothing is
    // noted.
    window->UpdateDmxInputFlag();
    EXPECT_FALSE(window->IsDmxInputNoted());
}

TEST_F(InterfacesTest, StoreDeviceConfigWritesEveryInterfaceInListOrderAndKeepsFurtherEntries)
{
    CSimulatedFtdi::Scope scope(m_ftdi);
    m_ftdi.AddInterface("S1", "DMX Out");
    m_ftdi.AddInterface("S2", "DMX Out");
    Orvane* window = Start();
    const auto& devices = window->Devices().Devices();
    ASSERT_EQ(devices.size(), 2u);
    devices[0]->m_portAMode = kPortOutput;
    devices[0]->m_universeA = 4;
    devices[1]->m_portAMode = kPortInput;
    devices[1]->m_portBMode = kPortOutput;
    devices[1]->m_universeA = 1;
    devices[1]->m_universeB = 2;
    // Only the second interface gets memory, so only its entry should carry stand-alone universes.
    devices[1]->EnableMemory();
    devices[1]->m_saSettings->m_universe1 = 8;
    devices[1]->m_saSettings->m_universe2 = 9;
    const CDmxConfig third = Ports(kPortOutput, 11);
    // The first two entries hold values that StoreDeviceConfig must overwrite. The third has no
    // interface and must survive.
    window->Project().m_dmxConfig = {Ports(kPortInput, 7), Ports(kPortInput, 7), third};

    // Interface i is written into entry i, in device list order.
    window->StoreDeviceConfig();
    const QList<CDmxConfig>& stored = window->Project().m_dmxConfig;
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0].m_portAMode, kPortOutput);
    EXPECT_EQ(stored[0].m_universeA, 4);
    // An interface without memory stores -1 for both stand-alone universes.
    EXPECT_EQ(stored[0].m_saUniverseA, -1) << "no memory: no stand-alone universes";
    EXPECT_EQ(stored[0].m_saUniverseB, -1);
    EXPECT_EQ(stored[1].m_portAMode, kPortInput);
    EXPECT_EQ(stored[1].m_portBMode, kPortOutput);
    EXPECT_EQ(stored[1].m_universeA, 1);
    EXPECT_EQ(stored[1].m_universeB, 2);
    EXPECT_EQ(stored[1].m_saUniverseA, 8);
    EXPECT_EQ(stored[1].m_saUniverseB, 9);
    EXPECT_EQ(stored[2].m_universeA, third.m_universeA) << "an entry beyond the interfaces stays";

    window->Project().m_dmxConfig.clear();
    // Starting from an empty list, one entry is appended per interface, which gives two.
    window->StoreDeviceConfig();
    EXPECT_EQ(window->Project().m_dmxConfig.size(), 2) << "entries are appended as needed";
}

TEST_F(InterfacesTest, LostUsbInterfaceIsReopenedBySerialNotBySortedPosition)
{
    CSimulatedFtdi::Scope scope(m_ftdi);
    // Sorted by model, the second interface plugged in comes first in the device list.
    m_ftdi.AddInterface("S-B", "Model B");
    // S-A is plugged in second and is Interface(1), but it sorts first by model, so the front
    // device maps to simulator index 1.
    m_ftdi.AddInterface("S-A", "Model A");
    Orvane* window = Start();
    CDeviceManager& devices = window->Devices();
    ASSERT_EQ(devices.Devices().size(), 2u);
    CUsbDevice* lost = devices.Devices().front();
    ASSERT_EQ(QString::fromLatin1(lost->m_serialNumber), QStringLiteral("S-A"));

    // Every write to S-A fails for exactly as many writes as the manager tolerates before closing
    // the device.
    m_ftdi.Interface(1).failWrites = CDeviceManager::kMaxWriteFailures;
    UniverseBuffer levels{};
    for (int i = 0; i < CDeviceManager::kMaxWriteFailures; ++i)
        devices.SendDmxUniverse(lost, 0, false, levels);
    ASSERT_FALSE(lost->IsOpen());
    // This baseline lets the check below count only the reload caused by reopening.
    const std::size_t reloads = m_ftdi.m_reloads.size();

    // Reopening matches by serial number. Interface(1) opens a second time and Interface(0) is
    // untouched, which a match by list position would get wrong.
    EXPECT_TRUE(window->ReopenLostDevice(lost));
    EXPECT_TRUE(lost->IsOpen());
    EXPECT_EQ(m_ftdi.Interface(1).opens, 2) << "the lost interface opened again";
    EXPECT_EQ(m_ftdi.Interface(0).opens, 1) << "the other one left alone";
    ASSERT_EQ(m_ftdi.m_reloads.size(), reloads + 1);
    // The one new reload carries the lost device's product id.
    EXPECT_EQ(m_ftdi.m_reloads.back(), lost->m_productId);
    EXPECT_EQ(devices.Devices().size(), 2u);
}

TEST_F(InterfacesTest, WifiSocketThatCannotBindOnTheChosenAddressShowsItsIndicator)
{
    // Not an address of this machine; the choice asked for next finds none.
    WriteSettings([](AppSettings& settings) {
        // Using the machine's own choice of interface with an address it doesn't have makes the
        // Wi-Fi bind fail.
        settings.m_ownDeviceInterface = true;
        settings.m_deviceInterface = QStringLiteral("10.255.255.1");
    });
    Orvane* window = Start();
    EXPECT_TRUE(window->IsNetworkFailed(Orvane::kIndicatorWifi));
    // The stored interface is cleared to empty, the answer given when no choice exists.
    EXPECT_TRUE(window->Settings().m_deviceInterface.isEmpty()) << "the answer (none) is stored";
    // Only the Wi-Fi indicator shows; Art-Net is unaffected.
    EXPECT_FALSE(window->IsNetworkFailed(Orvane::kIndicatorArtNet));
}

TEST_F(InterfacesTest, ArtNetPollsTheLoopbackNodeWhichIsListedAndEnablesOutput)
{
    ArtNode node(QStringLiteral("127.0.0.2"), 0, {0, 1});
    ASSERT_TRUE(node.IsBound());
    AimArtNetAt(node);
    Orvane* window = Start();
    // At start an untitled show routes to the interfaces, so no Art-Net object exists yet.
    EXPECT_EQ(window->ArtNet(), nullptr) << "an untitled show routes to the interfaces: no Art-Net yet";
    EXPECT_FALSE(window->IsOutputEnabled());

    window->StartArtNet(false);
    ASSERT_NE(window->ArtNet(), nullptr);
    EXPECT_TRUE(window->ArtNet()->IsOpen());
    EXPECT_EQ(window->ArtNet()->BoundAddress(), QStringLiteral("127.0.0.1"));
    // qWaitFor runs the event loop, so the node's answer is read and handled before the checks
    // below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsArtNetEnabled(); }, kEventWaitMs)) << "the node never answered";
    EXPECT_EQ(node.polls, 1);
    ASSERT_EQ(window->ArtNet()->GetNodeCount(), 1);
    EXPECT_EQ(window->ArtNet()->GetNode(0).m_ip, QStringLiteral("127.0.0.2"));
    EXPECT_EQ(window->ArtNet()->GetNode(0).GetPortCount(), 2);
    EXPECT_FALSE(window->IsNetworkFailed(Orvane::kIndicatorArtNet));
    EXPECT_TRUE(window->IsOutputEnabled());
    EXPECT_EQ(window->ArtNetRouting(), Orvane::kRoutingArtNet);

    // Started again, an open socket only polls.
    window->StartArtNet(false);
    // A second start reuses the open socket and sends one more poll, so the count goes from 1 to
    // exactly 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return node.polls >= 2; }, kEventWaitMs));
    EXPECT_EQ(node.polls, 2);
}

TEST_F(InterfacesTest, ArtNetSharesItsPortAndAlsoPollsTheChosenInterfacesNetwork)
{
    ArtNode node(QStringLiteral("127.0.0.2"), 0, {0});
    ASSERT_TRUE(node.IsBound());
    AimArtNetAt(node);
    // Another Art-Net program already holds the port on the chosen address.
    QUdpSocket other;
    ASSERT_TRUE(other.bind(QHostAddress(QStringLiteral("127.0.0.1")), node.Port(),
                           QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
    // The chosen 127.0.0.1 sits on loopback's 127.0.0.0/8: its broadcast.
    QUdpSocket networkEar;
    // A socket on loopback's broadcast address catches the poll the window also sends to the
    // chosen interface's network.
    ASSERT_TRUE(networkEar.bind(QHostAddress(QStringLiteral("127.255.255.255")), node.Port()));

    Orvane* window = Start();
    window->StartArtNet(false);
    ASSERT_NE(window->ArtNet(), nullptr);
    EXPECT_TRUE(window->ArtNet()->IsOpen());
    EXPECT_FALSE(window->IsNetworkFailed(Orvane::kIndicatorArtNet));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsArtNetEnabled(); }, kEventWaitMs)) << "the node never answered";
    EXPECT_EQ(window->ArtNet()->GetNode(0).m_ip, QStringLiteral("127.0.0.2"));
    ASSERT_TRUE(networkEar.hasPendingDatagrams() || networkEar.waitForReadyRead(kEventWaitMs));
    // Exactly one poll-sized datagram reached the broadcast address.
    EXPECT_EQ(networkEar.pendingDatagramSize(), CArtNetManager::kPollSize);
}

TEST_F(InterfacesTest, NodeAnswerKeepsTheShowsRoutingAndTheUsersChoice)
{
    ArtNode node(QStringLiteral("127.0.0.2"), 0, {0});
    ASSERT_TRUE(node.IsBound());
    AimArtNetAt(node);

    // stored: the show's routing; usb: an interface is open; chosen: the user's
    // routing before a refresh of the node list, -1 none.
    struct Case { int stored; bool usb; int chosen; int routing; };
    // Each row gives the stored routing, whether an interface is open, the user's later choice,
    // and the routing expected after the node answers. In every row an answer keeps the stored
    // routing or the user's choice.
    for (const Case& c : {Case{Orvane::kRoutingArtNet, false, -1, Orvane::kRoutingArtNet},
                          // With no interface open "both" sends what "Art-Net" would.
                          {Orvane::kRoutingBoth, false, -1, Orvane::kRoutingBoth},
                          {Orvane::kRoutingBoth, true, -1, Orvane::kRoutingBoth},
                          {Orvane::kRoutingArtNet, false, Orvane::kRoutingInterfaces, Orvane::kRoutingInterfaces},
                          {Orvane::kRoutingArtNet, true, Orvane::kRoutingBoth, Orvane::kRoutingBoth}}) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << " usb " << c.usb << " chosen " << c.chosen);
        // A fresh driver simulation per row lets each row decide whether an interface exists.
        CSimulatedFtdi ftdi(&m_clock);
        CSimulatedFtdi::Scope scope(ftdi);
        if (c.usb)
            ftdi.AddInterface("S1", "DMX Out");
        ASSERT_TRUE(WriteDimmerShow(Path("show.dv2"), c.stored));
        // The node outlives the rows, so polls are counted from this baseline.
        const int polls = node.polls;
        Orvane* window = Start(Path("show.dv2"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsArtNetEnabled(); }, kEventWaitMs));
        EXPECT_EQ(node.polls, polls + 1) << "the show's routing started Art-Net";
        if (c.chosen >= 0) {
            // The Art-Net page: the user picks a routing, then searches again.
            window->SetArtNetRouting(c.chosen);
            // The node list is cleared and the search restarted, so the node answers again after
            // the user's choice.
            window->ArtNet()->ClearNodes();
            window->StartArtNet(false);
            ASSERT_TRUE(QTest::qWaitFor([&] { return window->ArtNet()->GetNodeCount() == 1; }, kEventWaitMs));
            // This lets the answer's handling finish before the routing is read.
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(window->ArtNetRouting(), c.routing);
        // The row's window is deleted so the next Start builds a new one.
        delete m_window.data();
    }
}

TEST_F(InterfacesTest, ArtNetSocketThatCannotBindShowsItsIndicatorAndTheShowKeepsItsRouting)
{
    WriteSettings([](AppSettings& settings) {
        settings.m_ownArtNetInterface = true;
        // An address the machine doesn't have, with port 0 below, makes the Art-Net bind fail.
        settings.m_artNetInterface = QStringLiteral("2.255.255.1");
    });
    m_environment.m_artNetPort = 0;
    ASSERT_TRUE(WriteDimmerShow(Path("show.dv2"), Orvane::kRoutingArtNet));
    Orvane* window = Start(Path("show.dv2"));
    ASSERT_NE(window->ArtNet(), nullptr);
    // The show's Art-Net routing creates the Art-Net object, but its socket stays closed.
    EXPECT_FALSE(window->ArtNet()->IsOpen());
    EXPECT_TRUE(window->IsNetworkFailed(Orvane::kIndicatorArtNet));
    // The failed bind leaves the show's stored routing untouched.
    EXPECT_EQ(window->Project().m_dmxMode, Orvane::kRoutingArtNet) << "saved as it was";
    EXPECT_FALSE(window->IsArtNetEnabled()) << "no node: the interfaces play";
}

TEST_F(InterfacesTest, NodeAnsweringDuringAnInterfaceExchangeEnablesOutputOnlyWhenTheExchangeEnds)
{
    ArtNode node(QStringLiteral("127.0.0.2"), 0, {0});
    ASSERT_TRUE(node.IsBound());
    AimArtNetAt(node);
    Orvane* window = Start();
    {
        // While the pause lives, output stays off even after the node answers. Leaving the block
        // ends the exchange and lets output turn on.
        Orvane::OutputPause pause(*window);
        window->StartArtNet(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsArtNetEnabled(); }, kEventWaitMs));
        EXPECT_FALSE(window->IsOutputEnabled()) << "no output while the exchange runs";
    }
    EXPECT_TRUE(window->IsOutputEnabled());
}
