// The main window's tick over simulated USB interfaces and Art-Net nodes on
// loopback: what it sends where for each routing, when it reads back trigger
// bytes, when it holds back (early returns, the output pause), how the
// network indicators blink, how a lost interface comes back, and DMX recording.
#include "OutputTestSupport.h"

#include "DeviceCommandFrame.h"
#include "SimulatedFtdi.h"
#include "Step.h"
#include "StepFixture.h"
#include "TimeWidget.h"
#include "UsbDevice.h"

#include <QAction>
#include <QLabel>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QToolBar>

using namespace output_test;

namespace {

// Fixture for the tick tests. It owns a simulated USB driver run on m_clock, a count of the
// interfaces plugged so far and the loopback Art-Net nodes. Plug and AddNode reach the window that
// StartWithShow starts, so StartWithShow comes first in each test. Nodes are held through
// unique_ptr, so the references that AddNode returns stay valid as the vector grows.
class TickTest : public WindowTest
{
protected:
    // The show of dimmers, played from its start when asked; then the
    // simulated USB driver takes over from the real one.
    void StartWithShow(bool play = false)
    {
        ASSERT_TRUE(WriteDimmerShow(Path("show.dv2"), 0));
        ASSERT_TRUE(Start(Path("show.dv2")));
        // Kept in a member rather than a local, so the Scope object lasts as long as the fixture
        // and not just this call.
        m_scope = std::make_unique<CSimulatedFtdi::Scope>(m_ftdi);
        CProject& project = m_window->Project();
        // The dimmer show holds exactly one scene, so PlayingScene and the play branch below both
        // take index 0.
        ASSERT_EQ(project.m_scenes.size(), 1);
        if (play) {
            project.m_currentItem = project.m_scenes[0];
            ASSERT_TRUE(project.Play(false, false));
        }
    }

    // A USB interface plugged in and opened, its ports set as given.
    CUsbDevice* Plug(const std::string& serial, quint32 modeA, int universeA, quint32 modeB = kPortOff,
                     int universeB = -1)
    {
        m_ftdi.AddInterface(serial, serial);
        CDeviceManager& devices = m_window->Devices();
        // The index passed is the list's current size, so the record is appended. In the tests,
        // the first interface plugged is read back as Simulator(0) and the second as Simulator(1).
        // The lost-interface test later finds 0x9321 in m_reloads.
        CUsbDevice* record = devices.ConnectUsbDevice(devices.UsbDeviceListSize(), m_plugged++, 0x9321);
        // This is EXPECT rather than ASSERT because gtest's ASSERT macros need a void function. A
        // null record is reported here and then returned to the caller.
        EXPECT_NE(record, nullptr) << serial;
        if (!record)
            return nullptr;
        // The ports are set on the record after it is connected. m_hasSecondPort is always set, so
        // port B takes modeB, which by default is off with universe -1.
        record->m_portAMode = modeA;
        record->m_universeA = universeA;
        record->m_hasSecondPort = true;
        record->m_portBMode = modeB;
        record->m_universeB = universeB;
        return record;
    }

    // DMX commands the interface took on a port (1 = A, 2 = B).
    int Frames(int device, quint8 command, int port)
    {
        // Only writes are counted, meaning commands the window sent on that port. Port 1 is A and
        // port 2 is B, so in the forty-tick test each output port shows 40.
        const auto& log = m_ftdi.Simulator(device).m_commands;
        return int(std::count_if(log.begin(), log.end(), [&](const SimulatedCommand& c) {
            return c.command == command && c.port == port && c.direction == kDirectionWrite;
        }));
    }
    int Inputs(int device, int port)
    {
        // This is the read side of Frames: DMX commands read from the port, that is, input polls.
        const auto& log = m_ftdi.Simulator(device).m_commands;
        return int(std::count_if(log.begin(), log.end(), [&](const SimulatedCommand& c) {
            return c.command == kCommandDmx && c.port == port && c.direction == kDirectionRead;
        }));
    }

    // Art-Net open on 127.0.0.1 at the port of the first node; the nodes are
    // listed from their replies, without the window hearing of it when quietly.
    ArtNode& AddNode(const QString& address, std::vector<quint8> swOut)
    {
        // m_artPort is still 0 for the first node and afterwards holds that node's port. Every
        // later node therefore joins on the port the first one got.
        m_nodes.push_back(std::make_unique<ArtNode>(address, m_artPort, std::move(swOut)));
        ArtNode& node = *m_nodes.back();
        EXPECT_TRUE(node.IsBound()) << address.toStdString();
        // Art-Net is created and its socket opened only once, with the first node.
        if (m_artPort == 0) {
            m_artPort = node.Port();
            m_window->CreateArtNet();
            m_window->ArtNet()->SetPort(m_artPort);
            EXPECT_TRUE(m_window->ArtNet()->OpenSocket(QStringLiteral("127.0.0.1"), true));
        }
        return node;
    }
    void ListNode(const ArtNode& node, const QString& address, bool quietly)
    {
        // A QSignalBlocker given nullptr blocks nothing, so a loud listing reaches the window. A
        // quiet one lists the node while Art-Net stays off, as the routing test checks.
        const QSignalBlocker blocker(quietly ? m_window->ArtNet() : nullptr);
        m_window->ArtNet()->analysePacket(node.Reply(), address);
    }
    int Received()
    {
        // Each node is drained and then cleared, so every call counts only the packets sent since
        // the previous call.
        int count = 0;
        for (auto& node : m_nodes) {
            node->Drain();
            count += int(node->received.size());
            node->received.clear();
        }
        return count;
    }

    CScene* PlayingScene() const { return m_window->Project().m_scenes[0]; }

    CSimulatedFtdi m_ftdi{&m_clock};
    std::unique_ptr<CSimulatedFtdi::Scope> m_scope;
    int m_plugged = 0;
    quint16 m_artPort = 0;
    std::vector<std::unique_ptr<ArtNode>> m_nodes;
};

} // namespace

// Port A carries universe 0 and port B universe 1. Forty 40 ms ticks give forty frames on each
// port. Channel 0 on A follows FadeLevels(40) tick by tick, channel 1 stays 0, and each port's
// last frame equals the project's output levels for its universe.
TEST_F(TickTest, FortyTicksSendUniverseZeroFortyTimesOnPortAAsItFades)
{
    StartWithShow(true);
    Plug("A", kPortOutput, 0, kPortOutput, 1);
    m_window->SetOutputEnabled(true);
    QList<int> sent;
    for (int i = 0; i < 40; ++i) {
        m_window->RunTick(40);
        sent << m_ftdi.Simulator(0).m_output[0][0];
    }
    EXPECT_EQ(Frames(0, kCommandDmx, 1), 40);
    EXPECT_EQ(Frames(0, kCommandDmx, 2), 40);
    EXPECT_EQ(sent, FadeLevels(40));
    EXPECT_EQ(m_ftdi.Simulator(0).m_output[0][1], 0);
    EXPECT_EQ(m_ftdi.Simulator(0).m_output[0], m_window->Project().m_outputLevels[0]);
    EXPECT_EQ(m_ftdi.Simulator(0).m_output[1], m_window->Project().m_outputLevels[1]);
}

// The timer's wake-ups as a busy machine gives them: the ticks run keep 40
// frames a second, a late wake-up made up at once, early ones held back, and
// a long stop never made up in a burst.
TEST(TickRateTest, WakeUpsLateOrEarlyStillRunFortyTicksASecond)
{
    // TicksDue takes the microseconds since the last wake-up, plus a debt carried between calls,
    // and returns the ticks to run now. Traced totals: jitter is 125 ms for 5 ticks; "woken twice
    // at once" is 100 ms for 4 ticks, because the 0 cancels the tick run after just 1 ms; "two
    // periods lost" is 150 ms for 6 ticks, never more than 2 per wake-up; a 400 ms stop gives one
    // tick and the rest is dropped.
    struct Case { QList<int> wakeUps; QList<int> ticks; const char* what; };
    for (const Case& c : {Case{{25, 25, 25, 25}, {1, 1, 1, 1}, "on time"},
                          Case{{26, 24, 27, 23, 25}, {1, 1, 1, 1, 1}, "jitter"},
                          Case{{25, 60, 25, 25}, {1, 2, 1, 1}, "woken 35 ms late"},
                          Case{{25, 75, 25, 25}, {1, 2, 2, 1}, "two periods lost, made up one at a time"},
                          Case{{25, 1, 1, 48, 25}, {1, 1, 0, 1, 1}, "woken twice at once, then on time again"},
                          Case{{25, 400, 25, 25}, {1, 1, 1, 1}, "a long stop"}}) {
        // The debt starts at 0 in every case, so no case depends on the one before.
        int debt = 0;
        QList<int> ticks;
        for (int ms : c.wakeUps)
            ticks << Orvane::TicksDue(ms * 1000, debt);
        EXPECT_EQ(ticks, c.ticks) << c.what;
    }
    // A long run of uneven wake-ups, late by a fraction of a millisecond as
    // a timer rounded to milliseconds wakes: the ticks run cover the time passed.
    int debt = 0;
    long long time = 0;
    int ticks = 0;
    for (int i = 0; i < 4000; ++i) {
        // Most wake-ups are 24.7, 25.4 or 26.1 ms, chosen by i % 3. Every seventh is 19 ms and
        // every ninety-seventh is 61 ms, and 61 ms wins when both apply, as at i = 0.
        const int us = i % 97 == 0 ? 61000 : (i % 7 == 0 ? 19000 : 25000 + (i % 3) * 700 - 300);
        time += us;
        ticks += Orvane::TicksDue(us, debt);
    }
    // The ticks stay within one of the elapsed time divided by the tick period, so the 61 ms
    // wake-ups are made up rather than dropped as stops.
    EXPECT_NEAR(double(ticks), double(time) / Orvane::kTickUs, 1.0);
}

// The first three ticks send nothing. After SetOutputEnabled, each tick sends one frame on port A.
TEST_F(TickTest, OutputWaitsForTheOutputFlag)
{
    StartWithShow();
    Plug("A", kPortOutput, 0);
    ASSERT_FALSE(m_window->IsOutputEnabled()) << "no interface was open at start";
    Ticks(3, 25);
    EXPECT_EQ(Frames(0, kCommandDmx, 1), 0);
    m_window->SetOutputEnabled(true);
    Ticks(3, 25);
    EXPECT_EQ(Frames(0, kCommandDmx, 1), 3);
}

// Node .2 listens on universes 0 and 3 and node .3 on universe 1, all within the show's four
// universes, so an Art-Net tick sends three packets. Node .3 is listed quietly and leaves Art-Net
// off; only the loud listing of .2 turns it on.
TEST_F(TickTest, RoutingSendsToTheInterfacesTheNodesBothOrNowhere)
{
    StartWithShow(true);
    Plug("A", kPortOutput, 0);
    m_window->SetOutputEnabled(true);
    AddNode(QStringLiteral("127.0.0.2"), {0, 3});
    AddNode(QStringLiteral("127.0.0.3"), {1});
    ListNode(*m_nodes[1], QStringLiteral("127.0.0.3"), true);
    ASSERT_FALSE(m_window->IsArtNetEnabled());

    // Until a node has answered the window, the routing is not asked.
    m_window->SetArtNetRouting(Orvane::kRoutingArtNet);
    m_window->RunTick(25);
    EXPECT_EQ(Frames(0, kCommandDmx, 1), 1);
    EXPECT_EQ(Received(), 0);

    ListNode(*m_nodes[0], QStringLiteral("127.0.0.2"), false);
    ASSERT_TRUE(m_window->IsArtNetEnabled());
    struct Case { int routing; int frames; int packets; };
    // Interfaces gives one frame and no packets, Art-Net gives no frame and three packets, and
    // Both gives one frame and three packets. Routings 3 and -1 send nothing anywhere.
    for (const Case& c : {Case{Orvane::kRoutingInterfaces, 1, 0}, {Orvane::kRoutingArtNet, 0, 3},
                          {Orvane::kRoutingBoth, 1, 3}, {3, 0, 0}, {-1, 0, 0}}) {
        m_window->SetArtNetRouting(c.routing);
        const int framesBefore = Frames(0, kCommandDmx, 1);
        const int passBefore = PlayingScene()->m_passTime;
        m_window->RunTick(25);
        EXPECT_EQ(Frames(0, kCommandDmx, 1) - framesBefore, c.frames) << c.routing;
        EXPECT_EQ(Received(), c.packets) << c.routing;
        // Playback runs whatever the routing.
        EXPECT_EQ(PlayingScene()->m_passTime - passBefore, 25) << c.routing;
    }
}

// The node's ports ask for universes 0, 3, 4 and 15, but the show has only four universes (0 to
// 3). Universes 4 and 15 get nothing, so two packets arrive, for 0 and then 3. Each buffer is
// filled with 10 plus its universe, so the packets carry 10 and 13 on all 512 channels.
TEST_F(TickTest, ArtDmxGoesOnlyToNodePortsOfUniversesTheShowHas)
{
    StartWithShow();
    m_window->SetOutputEnabled(true);
    CProject& project = m_window->Project();
    ASSERT_EQ(project.m_universeCount, 4);
    // Universes 0 and 1 hold fixtures, so the output stage copies them;
    // 2 and 3 keep what they hold.
    for (int u = 0; u < 4; ++u) {
        // The computed and output buffers get the same value. Copying universes 0 and 1 therefore
        // changes nothing, and every universe sends a known level.
        project.m_computedLevels[std::size_t(u)].fill(quint8(10 + u));
        project.m_outputLevels[std::size_t(u)].fill(quint8(10 + u));
    }
    ArtNode& node = AddNode(QStringLiteral("127.0.0.2"), {0, 3, 4, 15});
    ListNode(node, QStringLiteral("127.0.0.2"), false);
    m_window->SetArtNetRouting(Orvane::kRoutingArtNet);
    m_window->RunTick(25);
    node.Drain();
    ASSERT_EQ(node.received.size(), 2u);
    EXPECT_EQ(node.received[0].universe, 0);
    EXPECT_EQ(node.received[1].universe, 3);
    EXPECT_EQ(node.received[0].levels[0], 10);
    EXPECT_EQ(node.received[0].levels, project.m_outputLevels[0]);
    EXPECT_EQ(node.received[1].levels[511], 13);
    EXPECT_EQ(node.received[1].levels, project.m_outputLevels[3]);
}

// Port A outputs universe 0, port B inputs universe 1, and the interface answers a read-back with
// 7, 8, 9. Read-backs need both the live board and m_saTriggers, while input polls need only the
// live board. Sixteen ticks always contain two multiples of eight, so the last case sees two
// read-backs whatever the counter's phase.
TEST_F(TickTest, TriggerBytesAreReadBackEveryEighthTickWhileTheLiveBoardWantsThem)
{
    StartWithShow();
    CUsbDevice* record = Plug("A", kPortOutput, 0, kPortInput, 1);
    record->m_hasInputBytes = true;
    m_ftdi.Simulator(0).m_inputBytes = {7, 8, 9};
    m_window->SetOutputEnabled(true);
    QSignalSpy triggers(m_window.data(), &Orvane::liveTrigger);
    QSignalSpy inputs(m_window.data(), &Orvane::dmxInputTrigger);

    struct Case { bool live; bool saTriggers; int readBacks; int inputsRead; };
    for (const Case& c : {Case{false, true, 0, 0}, {true, false, 0, 16}, {true, true, 2, 16}}) {
        m_window->SetLiveOpen(c.live);
        m_window->Settings().m_saTriggers = c.saTriggers;
        const int before = Frames(0, kCommandDmxReadBack, 1);
        const int inputsBefore = Inputs(0, 2);
        // Long ticks: the cadence counts ticks, not the time they took.
        Ticks(16, 60);
        EXPECT_EQ(Frames(0, kCommandDmxReadBack, 1) - before, c.readBacks) << c.live << c.saTriggers;
        EXPECT_EQ(Inputs(0, 2) - inputsBefore, c.inputsRead) << c.live << c.saTriggers;
    }
    // Across the forty-eight ticks, each tick sends either a DMX frame or a read-back on port A. A
    // read-back therefore takes the place of that tick's frame.
    EXPECT_EQ(Frames(0, kCommandDmx, 1) + Frames(0, kCommandDmxReadBack, 1), 48);
    ASSERT_EQ(triggers.size(), 2);
    EXPECT_EQ(triggers[0], (QList<QVariant>{quint8(7), quint8(8), quint8(9)}));
    // There is one dmxInputTrigger per input poll, 16 + 16.
    ASSERT_EQ(inputs.size(), 32);
    EXPECT_EQ(inputs[0].value(0).toInt(), 1);
}

// The flags carry over between cases, so each case sets all four. A stand-alone window on its own
// holds both playback and output, but beside the live board it holds neither. Patch editing and
// the preview hold only playback, and the preview takes the tick's 30 ms.
TEST_F(TickTest, StandAloneWindowPatchEditingAndThePreviewHoldPartsOfTheTick)
{
    StartWithShow(true);
    Plug("A", kPortOutput, 0);
    m_window->SetOutputEnabled(true);
    QList<int> previewTicks;

    struct Case
    {
        const char* name;
        bool standAlone;
        bool live;
        bool patchEditing;
        bool preview;
        int played;   // ms playback advanced
        int frames;
    };
    for (const Case& c : {Case{"stand-alone window", true, false, false, false, 0, 0},
                          {"stand-alone beside the live board", true, true, false, false, 30, 1},
                          {"patch editing", false, false, true, false, 0, 1},
                          {"effect preview", false, false, false, true, 0, 1},
                          {"nothing", false, false, false, false, 30, 1}}) {
        m_window->SetStandAloneOpen(c.standAlone);
        m_window->SetLiveOpen(c.live);
        m_window->SetPatchEditing(c.patchEditing);
        // The next case replaces this lambda with nullptr, so only the preview case adds to
        // previewTicks.
        if (c.preview)
            m_window->SetEffectPreview([&](int ms) { previewTicks << ms; });
        else
            m_window->SetEffectPreview(nullptr);
        const int passBefore = PlayingScene()->m_passTime;
        const int framesBefore = Frames(0, kCommandDmx, 1);
        m_window->RunTick(30);
        EXPECT_EQ(PlayingScene()->m_passTime - passBefore, c.played) << c.name;
        EXPECT_EQ(Frames(0, kCommandDmx, 1) - framesBefore, c.frames) << c.name;
    }
    EXPECT_EQ(previewTicks, QList<int>{30});
}

// Nested exchanges share one pause: the settle wait is requested once, and output returns only at
// the outermost End. waits is cleared first so that only these calls count.
TEST_F(TickTest, OutputPausesNestAndTheOutermostEndPutsTheFlagBack)
{
    StartWithShow();
    Plug("A", kPortOutput, 0);
    m_window->SetOutputEnabled(true);
    auto frames = [&] { return Frames(0, kCommandDmx, 1); };

    m_dialogs->waits.clear();
    m_window->BeginInterfaceExchange();
    m_window->BeginInterfaceExchange();
    EXPECT_EQ(m_dialogs->waits, QList<int>{Orvane::kInterfacePauseMs}) << "one settle time, before the first";
    EXPECT_FALSE(m_window->IsOutputEnabled());
    m_window->RunTick(25);
    m_window->EndInterfaceExchange();
    // The inner exchange is over, the outer one still talks to the interface.
    EXPECT_TRUE(m_window->IsInterfaceExchangeRunning());
    m_window->RunTick(25);
    EXPECT_EQ(frames(), 0);
    m_window->EndInterfaceExchange();
    EXPECT_TRUE(m_window->IsOutputEnabled());
    m_window->RunTick(25);
    EXPECT_EQ(frames(), 1);

    // An extra End changes nothing.
    m_window->EndInterfaceExchange();
    // An End with nothing running leaves both the flag and the running state unchanged.
    EXPECT_TRUE(m_window->IsOutputEnabled());
    EXPECT_FALSE(m_window->IsInterfaceExchangeRunning());

    // What happens to the flag meanwhile (a node answers, the interfaces
    // close) is what comes back.
    {
        // Whatever the flag is set to inside the pause is what remains afterwards. The tick inside
        // the second block still sends nothing.
        Orvane::OutputPause pause(*m_window);
        m_window->SetOutputEnabled(false);
        EXPECT_FALSE(m_window->IsOutputEnabled());
    }
    EXPECT_FALSE(m_window->IsOutputEnabled());
    {
        Orvane::OutputPause pause(*m_window);
        m_window->SetOutputEnabled(true);
        m_window->RunTick(25);
        EXPECT_EQ(frames(), 1);
    }
    EXPECT_TRUE(m_window->IsOutputEnabled());
    m_window->RunTick(25);
    EXPECT_EQ(frames(), 2);
}

TEST_F(TickTest, FailedNetworkIndicatorsBlinkEvery500MsOfMeasuredTime)
{
    StartWithShow();
    const QIcon on(QStringLiteral(":/Orvane/Images/Icons/ArtNetNetworkOn.png"));
    const QIcon off(QStringLiteral(":/Orvane/Images/Icons/ArtNetNetworkOff.png"));
    // QIcon has no equality, so icons are compared as 32 x 32 renderings. The indicator is the
    // first toolbar action drawn with the off picture.
    auto picture = [](const QIcon& icon) { return icon.pixmap(32, 32).toImage(); };
    QAction* indicator = nullptr;
    for (QAction* action : m_window->findChild<QToolBar*>(QStringLiteral("Toolbar"))->actions())
        if (picture(action->icon()) == picture(off) && !indicator)
            indicator = action;
    ASSERT_NE(indicator, nullptr);

    // Nothing failed: nothing blinks.
    Ticks(4, 300);
    EXPECT_FALSE(m_window->IsBlinkOn());

    m_window->SetNetworkFailed(Orvane::kIndicatorArtNet, true);
    EXPECT_TRUE(indicator->isVisible());
    struct Step { int ms; bool blinkOn; bool offPicture; };
    // 300 + 300 reaches 500 and turns the blink on. The next 499 ms do not turn it off, so the 100
    // ms past 500 are not carried over. One more millisecond turns it off with the on picture. A
    // single 2000 ms tick toggles it once, not four times.
    for (const Step& s : {Step{300, false, true}, {300, true, true}, {499, true, true}, {1, false, false},
                          {2000, true, true}}) {
        m_window->RunTick(s.ms);
        EXPECT_EQ(m_window->IsBlinkOn(), s.blinkOn) << s.ms;
        EXPECT_TRUE(picture(indicator->icon()) == picture(s.offPicture ? off : on)) << s.ms;
    }
}

// Interface A's writes fail kMaxWriteFailures times, which closes it while B keeps receiving a
// frame every tick. After 198 more ticks A is still closed with no reload. The 199th tick reloads
// once with Plug's value and reopens the same record, and the next tick sends to A again.
TEST_F(TickTest, LostUsbInterfaceIsReopenedWhenItsCountDownEnds)
{
    StartWithShow();
    CUsbDevice* lost = Plug("A", kPortOutput, 0);
    Plug("B", kPortOutput, 1);
    m_window->SetOutputEnabled(true);
    m_ftdi.Interface(0).failWrites = CDeviceManager::kMaxWriteFailures;
    Ticks(CDeviceManager::kMaxWriteFailures, 25);
    ASSERT_FALSE(lost->IsOpen());
    const int toB = Frames(1, kCommandDmx, 1);
    Ticks(198, 25);
    EXPECT_TRUE(m_ftdi.m_reloads.empty());
    EXPECT_FALSE(lost->IsOpen());
    EXPECT_EQ(Frames(1, kCommandDmx, 1), toB + 198);

    m_window->RunTick(25);
    EXPECT_EQ(m_ftdi.m_reloads, std::vector<std::uint16_t>{0x9321}) << "one reload per reopening";
    ASSERT_TRUE(m_window->Devices().HasDevice(lost));
    EXPECT_TRUE(lost->IsOpen()) << "reopened at its place";
    const int toA = Frames(0, kCommandDmx, 1);
    m_window->RunTick(25);
    EXPECT_EQ(Frames(0, kCommandDmx, 1), toA + 1);
}

// ------------------------------------------------------------ DMX recording

class RecordingTest : public TickTest
{
protected:
    // Each recording test starts with an interface whose port A inputs universe 1 and a new scene
    // set as the recording scene. The period is 40 ms, recorded into the fade, starting at once
    // with no stop rule, and the input levels are 11 and 22.
    void SetUp() override
    {
        TickTest::SetUp();
        StartWithShow();
        m_input = Plug("In", kPortInput, 1);
        m_window->SetOutputEnabled(true);
        m_scene = m_window->Project().NewScene(1, QStringLiteral("Recorded"));
        m_window->Project().m_recordingScene = m_scene;
        AppSettings& settings = m_window->Settings();
        settings.m_recordPeriod = 40;
        settings.m_recordIntoFade = true;
        settings.m_recordOnChange = false;
        settings.m_recordStopAfterTime = false;
        settings.m_recordStopAfterSteps = false;
        SetInput(11, 22);
    }
    // Levels at the input port: the two dimmers of universe 1.
    void SetInput(quint8 first, quint8 second)
    {
        m_ftdi.Simulator(0).m_input[0][0] = first;
        m_ftdi.Simulator(0).m_input[0][1] = second;
    }
    // The recorded steps as (fade, hold, level of dimmer 5, level of dimmer 6).
    QList<QList<int>> Steps() const
    {
        QList<QList<int>> steps;
        // Each step gives one row, with one column per fixture record after fade and hold. A
        // record without levels shows -1. The first level passes through quint8 so it reads 0 to
        // 255.
        for (const CStep* step : m_scene->m_steps) {
            QList<int> row = {step->m_fade, step->m_hold};
            for (const CStepFixture* record : step->m_fixtures)
                row << (record->m_levels.isEmpty() ? -1 : int(quint8(record->m_levels.at(0))));
            steps << row;
        }
        return steps;
    }
    QString Clock() const
    {
        return CTimeWidget::Text(m_window->findChild<CTimeWidget*>(QStringLiteral("playClock"))->Time());
    }

    CUsbDevice* m_input = nullptr;
    CScene* m_scene = nullptr;
};

// The first tick ends at 25 ms, inside the first period, so nothing is recorded. The second tick
// reaches 50 ms and records fade 40, leaving 10 ms over. Thirty more ms end the next period, and
// with the input unchanged this adds 40 to the hold. After the change to 99, one tick starts a
// step and the next gives it a hold of 40.
TEST_F(RecordingTest, RecordsAStepEachChangeAndHoldsItWhileTheInputStays)
{
    m_window->StartDmxRecording();
    ASSERT_TRUE(m_window->IsDmxRecording());
    m_window->RunTick(25);
    EXPECT_TRUE(Steps().isEmpty()) << "the first period is not over";
    m_window->RunTick(25);
    EXPECT_EQ(Steps(), (QList<QList<int>>{{40, 0, 11, 22}}));
    EXPECT_EQ(Clock(), QStringLiteral("00:00:05"));
    m_window->RunTick(30);   // 10 + 30: the next period is 40
    EXPECT_EQ(Steps(), (QList<QList<int>>{{40, 40, 11, 22}}));
    SetInput(11, 99);
    m_window->RunTick(40);
    m_window->RunTick(40);
    EXPECT_EQ(Steps(), (QList<QList<int>>{{40, 40, 11, 22}, {40, 40, 11, 99}}));
    EXPECT_EQ(m_scene->m_passDuration, 40 + 40 + 40);

    // Period as hold time.
    m_window->StopDmxRecording();
    // Steps reads m_scene->m_steps, so the steps are both freed and removed from the list before
    // the next recording.
    qDeleteAll(m_scene->m_steps);
    m_scene->m_steps.clear();
    // Without recording into the fade, the period goes to the hold. Two ticks with the same input
    // give fade 0 and hold 80.
    m_window->Settings().m_recordIntoFade = false;
    m_window->StartDmxRecording();
    Ticks(2, 40);
    EXPECT_EQ(Steps(), (QList<QList<int>>{{0, 80, 11, 99}}));
}

// The input is read once at the start. Five ticks with unchanged levels record nothing, and the
// clock stays still. The tick after 11 becomes 12 records fade 40, and the next tick holds that
// step for 40.
TEST_F(RecordingTest, WaitingForInputRecordsFromTheFirstChangeOn)
{
    m_window->Settings().m_recordOnChange = true;
    const int readsBefore = Inputs(0, 1);
    m_window->StartDmxRecording();
    EXPECT_EQ(Inputs(0, 1), readsBefore + 1) << "the inputs are read once at the start";
    const QString clockBefore = Clock();
    Ticks(5, 40);
    EXPECT_TRUE(Steps().isEmpty());
    EXPECT_EQ(Clock(), clockBefore) << "the record clock waits too";
    SetInput(12, 22);
    m_window->RunTick(40);
    EXPECT_EQ(Steps(), (QList<QList<int>>{{40, 0, 12, 22}}));
    m_window->RunTick(40);
    EXPECT_EQ(Steps(), (QList<QList<int>>{{40, 40, 12, 22}}));
}

// Each tick is 80 ms with a new level, so each tick makes a step. A 1 s rule stops after 13 ticks,
// since 12 x 80 = 960 falls short. A two-step rule stops after 2 ticks. With a 10 s time rule and
// a one-step rule both on, 20 ticks pass without stopping, so the step rule goes unused.
// dmxRecordingEnded comes once, from the rule or else from the first StopDmxRecording.
TEST_F(RecordingTest, StopRules)
{
    struct Case
    {
        const char* name;
        bool afterTime;
        int seconds;
        bool afterSteps;
        int steps;
        int stopsAfterTicks;   // 0: still running after 20
    };
    for (const Case& c : {Case{"0 s stops on the first period", true, 0, false, 0, 1},
                          {"1 s", true, 1, false, 0, 13},   // 13 x 80 ms >= 1000
                          {"two steps", false, 0, true, 2, 2},
                          {"time wins over steps", true, 10, true, 1, 0},
                          {"no rule", false, 0, false, 0, 0}}) {
        qDeleteAll(m_scene->m_steps);
        m_scene->m_steps.clear();
        AppSettings& settings = m_window->Settings();
        settings.m_recordStopAfterTime = c.afterTime;
        settings.m_recordStopTime = c.seconds;
        settings.m_recordStopAfterSteps = c.afterSteps;
        settings.m_recordStopSteps = c.steps;
        QSignalSpy ended(m_window.data(), &Orvane::dmxRecordingEnded);
        m_window->StartDmxRecording();
        int ticks = 0;
        quint8 level = 0;
        while (m_window->IsDmxRecording() && ticks < 20) {
            SetInput(++level, 0);   // a new step every tick
            m_window->RunTick(80);
            ++ticks;
        }
        // A recording still running when the 20-tick cap is reached is reported as 0.
        EXPECT_EQ(m_window->IsDmxRecording() ? 0 : ticks, c.stopsAfterTicks) << c.name;
        EXPECT_EQ(ended.size(), c.stopsAfterTicks ? 1 : 0) << c.name;
        m_window->StopDmxRecording();
        EXPECT_EQ(ended.size(), 1) << c.name;
        m_window->StopDmxRecording();
        EXPECT_EQ(ended.size(), 1) << c.name << ": a second stop says nothing";
    }
}
