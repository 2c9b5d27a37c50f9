// The live board reads the interfaces while the show plays, and nothing
// slows the output for it: a Wi-Fi interface found by its search reads a DMX
// input on port A and sends on port B, a USB interface sends on port A and
// reads back the stand-alone trigger bytes, and an Art-Net node takes two
// universes. Whether the interfaces answer at once, 1.2 s late or never,
// every output gets one frame per tick, and the input level and the trigger
// bytes start their scenes on the board within 100 ms of the reply that
// brought them. (Only USB interfaces have trigger bytes.) The link clock is
// the test's: each tick is 25 ms of it.
#include "OutputTestSupport.h"

#include "AppSettings.h"
#include "DeviceCommandFrame.h"
#include "LiveButtonsWnd.h"
#include "LiveWnd.h"
#include "SimulatedFtdi.h"
#include "SimulatorUdpPeer.h"
#include "UsbDevice.h"

#include <QTest>

#include <map>

using namespace output_test;

namespace {

constexpr int kTickMs = 25;
constexpr int kInputUniverse = 2;
constexpr int kLatencyMs = 100;   // from the interface's reply to the board

class LiveInputRateTest : public WindowTest
{
protected:
    // The dimmer show routed to the interfaces and Art-Net: "Fade" starts
    // when input channel 1 of universe 3 reaches 127, "Button" on the
    // interface's button 1. The Wi-Fi interface reads universe 3 on port A
    // and sends universe 2 on port B; the USB one sends universe 1.
    void WriteShow()
    {
        CDmxConfig wifi;
        wifi.m_portAMode = kPortInput;
        wifi.m_universeA = kInputUniverse;
        wifi.m_portBMode = kPortOutput;
        wifi.m_universeB = 1;
        CDmxConfig usb;
        usb.m_portAMode = kPortOutput;
        usb.m_universeA = 0;
        ASSERT_TRUE(WriteDimmerShow(Path("live.dv2"), Orvane::kRoutingBoth, {wifi, usb},
                                    [](PlaybackHarness& play, const QList<CFixture*>& dimmers) {
                                        CTrigger& trigger = play.project.m_scenes[0]->m_trigger;
                                        trigger.m_dmx.m_kind = 1;
                                        trigger.m_dmx.m_universe = kInputUniverse;
                                        trigger.m_dmx.m_channel = 0;
                                        trigger.m_dmx.m_threshold = 127;
                                        trigger.DmxText();
                                        CScene* button = play.AddScene(QStringLiteral("Button"));
                                        play.Set(play.AddStep(button, 0, 1000), dimmers[1], 0, 255);
                                        button->m_schedule.m_button = 0;
                                    }));
    }

    // 25 ms of the link clock, in which the interfaces answer, then a tick.
    void Tick()
    {
        m_clock.SleepMs(kTickMs);
        m_clock.ProcessEvents();
        m_window->RunTick(kTickMs);
    }
};

} // namespace

TEST_F(LiveInputRateTest, EveryOutputKeepsAFramePerTickAndInputsStartTheirScenes)
{
    struct Case
    {
        const char* what;
        int delayMs;
        bool silent;
    };
    const Case cases[] = {
        {"answering at once", 0, false},
        {"answering 1.2 s late", 1200, false},
        {"never answering", 0, true},
    };
    for (const Case& c : cases) {
        ArtNode node(QStringLiteral("127.0.0.2"), 0, {0, 1});
        ASSERT_TRUE(node.IsBound());
        AimArtNetAt(node, [](AppSettings& settings) { settings.m_saTriggers = true; });
        CSimulatorUdpPeer wifi(&m_clock);
        ASSERT_TRUE(wifi.Listen(QHostAddress(QStringLiteral("127.0.0.3")), 0));
        wifi.m_simulator.m_boot.m_firmwareVersion = {1, 1, 4, 2};
        wifi.m_simulator.m_identifyReply = {kTwoPortConfigCode};
        m_environment.m_wifiSearchDestination = QHostAddress(QStringLiteral("127.0.0.3"));
        m_environment.m_wifiInterfacePort = wifi.Port();
        CSimulatedFtdi ftdi(&m_clock);
        CSimulatedFtdi::Scope scope(ftdi);
        CInterfaceSimulator& usb = *ftdi.AddInterface("T1", "DMX Trigger").simulator;
        usb.m_boot.m_firmwareVersion = {1, 1, 2, 0};   // family 2 with trigger bytes
        WriteShow();

        Orvane* window = Start(Path("live.dv2"));
        const DeviceList devices = window->Devices().Devices();
        ASSERT_EQ(devices.size(), 2u) << c.what;
        ASSERT_EQ(devices[0]->m_kind, kUsbDeviceWifi) << c.what;
        EXPECT_EQ(devices[0]->m_portAMode, kPortInput) << c.what;
        EXPECT_EQ(devices[0]->m_portBMode, kPortOutput) << c.what;
        EXPECT_TRUE(devices[1]->m_hasInputBytes) << c.what;
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsArtNetEnabled(); }, kEventWaitMs)) << c.what;
        QAction* live = Action(QStringLiteral("Live Board"));
        ASSERT_NE(live, nullptr);
        live->trigger();
        ASSERT_TRUE(window->IsLiveOpen()) << c.what;
        CLiveWnd* board = window->LiveBoard();
        ASSERT_NE(board, nullptr);

        // When each reply carrying the new input left its interface, and when
        // the board's buttons lit.
        std::map<int, qint64> litAt;   // scene id (index + 1)
        QObject::connect(board->ScenesPanel(), &CLiveButtonsWnd::sceneChanged, [&](int id, bool on) {
            if (on && !litAt.count(id))
                litAt[id] = m_clock.NowMs();
        });
        qint64 levelReplyAt = -1;
        wifi.m_simulator.m_replySent = [&](const SimulatedCommand& command, const quint8* payload, int length) {
            if (command.command == kCommandDmx && length > 0 && payload[0] == 255 && levelReplyAt < 0)
                levelReplyAt = m_clock.NowMs();
        };
        qint64 bytesReplyAt = -1;
        usb.m_replySent = [&](const SimulatedCommand& command, const quint8* payload, int length) {
            if (command.command == kCommandDmxReadBack && length > 0 && payload[0] == 1 && bytesReplyAt < 0)
                bytesReplyAt = m_clock.NowMs();
        };
        for (CInterfaceSimulator* simulator : {&wifi.m_simulator, &usb}) {
            simulator->m_faults.replyDelayMs = c.delayMs;
            simulator->m_faults.silent = c.silent;
        }
        node.received.clear();
        const auto frames = [](const CInterfaceSimulator& simulator, quint8 port) {
            const auto& log = simulator.m_commands;
            return int(std::count_if(log.begin(), log.end(), [port](const SimulatedCommand& command) {
                return (command.command == kCommandDmx || command.command == kCommandDmxReadBack)
                       && command.direction == kDirectionWrite && command.port == port;
            }));
        };
        const int wifiBefore = frames(wifi.m_simulator, 2);
        const int usbBefore = frames(usb, 1);
        const qint64 start = m_clock.NowMs();

        // 4.75 s: a second of quiet input, then the level and the button.
        constexpr int kTicks = 190;
        for (int tick = 0; tick < kTicks; ++tick) {
            if (tick == 40) {
                wifi.m_simulator.m_input[0][0] = 255;
                usb.m_inputBytes = {1, 0, 0};
            }
            Tick();
        }
        EXPECT_EQ(m_clock.NowMs() - start, kTicks * kTickMs) << c.what << ": no tick waited on the link";
        m_clock.SleepMs(1);
        node.Drain();

        // One frame per tick for every universe of every output.
        std::map<int, int> perUniverse;
        for (const ArtDmx& packet : node.received)
            ++perUniverse[packet.universe];
        EXPECT_EQ(perUniverse[0], kTicks) << c.what << ": Art-Net universe 1";
        EXPECT_EQ(perUniverse[1], kTicks) << c.what << ": Art-Net universe 2";
        EXPECT_EQ(frames(wifi.m_simulator, 2) - wifiBefore, kTicks) << c.what << ": Wi-Fi port B";
        EXPECT_EQ(frames(usb, 1) - usbBefore, kTicks) << c.what << ": USB port A";

        if (c.silent) {
            EXPECT_TRUE(litAt.empty()) << c.what;
            // Dropped once its 5 s ran out; the other outputs go on as before.
            for (int tick = 0; tick < 20 && !window->Devices().Devices().empty()
                               && window->Devices().Devices().front()->m_kind == kUsbDeviceWifi;
                 ++tick)
                Tick();
            ASSERT_FALSE(window->Devices().Devices().empty());
            EXPECT_EQ(window->Devices().Devices().front()->m_kind, kUsbDeviceUsb) << "the Wi-Fi interface is gone";
            m_clock.SleepMs(1);
            node.Drain();
            node.received.clear();
            for (int tick = 0; tick < 4; ++tick)
                Tick();
            m_clock.SleepMs(1);
            node.Drain();
            EXPECT_EQ(node.received.size(), 8u) << c.what;
        } else {
            ASSERT_GE(levelReplyAt, 0) << c.what;
            ASSERT_TRUE(litAt.count(1)) << c.what << ": the DMX input trigger";
            EXPECT_GE(litAt[1] - levelReplyAt, 0) << c.what;
            EXPECT_LE(litAt[1] - levelReplyAt, kLatencyMs) << c.what;
            ASSERT_GE(bytesReplyAt, 0) << c.what;
            ASSERT_TRUE(litAt.count(2)) << c.what << ": the trigger bytes";
            EXPECT_GE(litAt[2] - bytesReplyAt, 0) << c.what;
            EXPECT_LE(litAt[2] - bytesReplyAt, kLatencyMs) << c.what;
        }
        delete m_window.data();
        m_clock.SleepMs(CDeviceManager::kReplyTimeoutMs);   // nothing left on its way to the simulators
    }
}
