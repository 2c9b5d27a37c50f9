// A show played from start to end of its fade in the real main window:
// started offscreen, it finds a simulated Wi-Fi interface by its search and
// an Art-Net node by its poll, both on loopback, and every tick's levels
// reach both as the playback computes them.
#include "OutputTestSupport.h"

#include "AppSettings.h"
#include "DeviceCommandFrame.h"
#include "SimulatorUdpPeer.h"
#include "UsbDevice.h"

#include <QSignalSpy>
#include <QTest>

using namespace output_test;

namespace {

class PlayToOutputsTest : public WindowTest
{
protected:
    // A Wi-Fi interface on 127.0.0.3 that the start-up search finds, and a
    // show whose first interface has port A set so; the window started on it.
    Orvane* StartWithWifiInterface(quint32 modeA, int universeA, int routing)
    {
        EXPECT_TRUE(m_peer.Listen(QHostAddress(QStringLiteral("127.0.0.3")), 0));
        m_environment.m_wifiSearchDestination = QHostAddress(QStringLiteral("127.0.0.3"));
        m_environment.m_wifiInterfacePort = m_peer.Port();
        CDmxConfig ports;
        ports.m_portAMode = int(modeA);
        ports.m_universeA = universeA;
        EXPECT_TRUE(WriteDimmerShow(Path("show.dv2"), routing, {ports}));
        Orvane* window = Start(Path("show.dv2"));
        const DeviceList devices = window->Devices().Devices();
        EXPECT_EQ(devices.size(), 1u);
        if (!devices.empty()) {
            EXPECT_EQ(devices.front()->m_kind, kUsbDeviceWifi);
            EXPECT_EQ(devices.front()->m_portAMode, modeA);
            EXPECT_EQ(devices.front()->m_universeA, universeA);
        }
        return window;
    }

    CSimulatorUdpPeer m_peer{&m_clock};
};

} // namespace

TEST_F(PlayToOutputsTest, SceneFadeReachesTheArtNetNodeAndTheWifiInterfaceTickByTick)
{
    // The node answers the poll on 127.0.0.2; its one port takes universe 0.
    ArtNode node(QStringLiteral("127.0.0.2"), 0, {0});
    ASSERT_TRUE(node.IsBound());
    m_environment.m_artPollDestination = QHostAddress(QStringLiteral("127.0.0.2"));
    m_environment.m_artNetPort = node.Port();
    // Art-Net on the network interface the user chose: 127.0.0.1, beside the node.
    {
        AppSettings settings(m_dir.path());
        settings.m_ownArtNetInterface = true;
        settings.m_artNetInterface = QStringLiteral("127.0.0.1");
        ASSERT_TRUE(settings.Write());
    }

    // The show routes to both; the interface sends universe 0 on port A.
    Orvane* window = StartWithWifiInterface(kPortOutput, 0, Orvane::kRoutingBoth);
    ASSERT_EQ(window->Devices().Devices().size(), 1u);
    EXPECT_TRUE(window->IsOutputEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsArtNetEnabled(); }, kEventWaitMs)) << "the node never answered";
    EXPECT_GE(node.polls, 1);
    EXPECT_EQ(window->ArtNetRouting(), Orvane::kRoutingBoth);
    node.received.clear();

    CProject& project = window->Project();
    ASSERT_EQ(project.m_scenes.size(), 1);
    project.m_currentItem = project.m_scenes[0];
    ASSERT_TRUE(project.Play(false, false));
    const int framesBefore = m_peer.m_simulator.Count(kCommandDmx, kDirectionWrite);
    QList<int> atNode;
    QList<int> atInterface;
    for (int tick = 0; tick < 40; ++tick) {
        window->RunTick(40);
        node.Drain();
        m_peer.Drain();
        ASSERT_EQ(int(node.received.size()), tick + 1) << "one ArtDmx per tick";
        EXPECT_EQ(node.received.back().universe, 0);
        atNode << node.received.back().levels[0];
        atInterface << m_peer.m_simulator.m_output[0][0];
        // Only the fading dimmer moves.
        EXPECT_EQ(node.received.back().levels[1], 0);
    }
    EXPECT_EQ(atNode, FadeLevels(40));
    EXPECT_EQ(atInterface, FadeLevels(40));
    EXPECT_EQ(m_peer.m_simulator.Count(kCommandDmx, kDirectionWrite) - framesBefore, 40);

    // With a Wi-Fi interface listed, an exchange from the user interface
    // lets the link settle for 500 ms first, and the tick keeps off it.
    m_dialogs->waits.clear();
    {
        Orvane::OutputPause pause(*window);
        window->RunTick(40);
        node.Drain();
        EXPECT_EQ(node.received.size(), 40u);
    }
    EXPECT_EQ(m_dialogs->waits, QList<int>{Orvane::kWifiPauseMs});
    window->RunTick(40);
    node.Drain();
    EXPECT_EQ(node.received.size(), 41u);
}

TEST_F(PlayToOutputsTest, NoTickRunsWhileAShowLoads)
{
    Orvane* window = StartWithWifiInterface(kPortOutput, 0, Orvane::kRoutingInterfaces);
    int passes = 0;
    window->SetEffectPreview([&](int) { ++passes; });
    const int framesBefore = m_peer.m_simulator.Count(kCommandDmx, kDirectionWrite);
    // With a Wi-Fi interface listed, opening a show pauses before the port
    // settings go out; a tick arriving then finds the show still loading.
    int ticksDuringLoad = 0;
    m_dialogs->onWait = [&] {
        ++ticksDuringLoad;
        window->RunTick(25);
    };
    ASSERT_TRUE(window->OpenProject(Path("show.dv2")));
    m_dialogs->onWait = nullptr;
    EXPECT_GE(ticksDuringLoad, 1);
    m_peer.Drain();
    EXPECT_EQ(passes, 0);
    EXPECT_EQ(m_peer.m_simulator.Count(kCommandDmx, kDirectionWrite), framesBefore);
    window->RunTick(25);
    m_peer.Drain();
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(m_peer.m_simulator.Count(kCommandDmx, kDirectionWrite), framesBefore + 1);
}
