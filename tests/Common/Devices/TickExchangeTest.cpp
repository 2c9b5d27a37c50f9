// The output tick's reads of the interfaces' inputs, asked in one tick and
// handed over in a later one: no tick waits, whether the interface answers at
// once, late or never; the requests on the wire, their 500 ms resends and the
// 5 s time-out are those of the awaited exchange; replies find their
// interface by sender; and an exchange that waits for its own reply lets the
// tick's exchange with the same interface end first. Time is the fake link
// clock: each tick is 25 ms of it, in which the simulators answer.
#include "DeviceFixtures.h"

#include <QSignalSpy>


namespace {

constexpr int kTickMs = CDeviceOutputTick::kTickMs;

// One reply as it left a simulated interface.
struct SentReply
{
    const CInterfaceSimulator* from = nullptr;
    qint64 atMs = 0;
    quint8 command = 0;
    int first = -1;   // first payload byte, -1 for none
};

// A request as the interface saw it, with every time it came.
struct SeenRequest
{
    quint8 port = 0;
    std::vector<qint64> atMs;
    std::vector<QByteArray> bytes;
};

// Keeps every reply a simulator sends, with the link clock's time.
void WatchReplies(CInterfaceSimulator& simulator, CFakeLinkClock& clock, std::vector<SentReply>& into)
{
    CInterfaceSimulator* from = &simulator;
    simulator.m_replySent = [from, &clock, &into](const SimulatedCommand& c, const quint8* payload, int length) {
        into.push_back({from, clock.NowMs(), c.command, length > 0 ? int(payload[0]) : -1});
    };
}

// The tick as the main window runs it, over the interfaces of Base's
// manager: each Tick() is 25 ms of the link clock, in which the interfaces
// take what was sent and answer, then one pass, which must not move the
// clock itself. What it handed to the live board is noted with the time.
template <class Base>
class TickFixture : public Base
{
protected:
    TickFixture() : output(3, Levels(7)), input(3)
    {
        state.liveBoardOpen = true;
        state.saTriggers = true;
        state.universeCount = 3;
    }

    void Tick()
    {
        CFakeLinkClock& clock = this->clock;
        clock.SleepMs(kTickMs);
        clock.ProcessEvents();
        const qint64 at = clock.NowMs();
        const std::size_t inputs = host.dmxTriggers.size();
        const std::size_t bytes = host.liveTriggers.size();
        tick.Run(devices, output, input, state, &host);
        EXPECT_EQ(clock.NowMs(), at) << "a tick waits for nothing";
        for (std::size_t i = inputs; i < host.dmxTriggers.size(); ++i)
            handedOver.push_back({host.dmxTriggers[i], at});
        if (host.liveTriggers.size() > bytes)
            readBacksHanded.push_back(at);
    }
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            Tick();
    }

    UniverseBuffers output;
    UniverseBuffers input;
    DeviceTickState state;
    DeviceList devices;
    CRecordingTickHost host;
    CDeviceOutputTick tick{this->manager};
    std::vector<SentReply> replies;
    std::vector<std::pair<int, qint64>> handedOver;   // universe, link clock
    std::vector<qint64> readBacksHanded;              // link clock
};

class WifiTickTest : public TickFixture<WifiDeviceManagerTest>
{
protected:
    // The manager outlives what is kept here, and its releases are answered.
    ~WifiTickTest() override
    {
        for (const auto& peer : peers)
            peer->m_simulator.m_replySent = nullptr;
    }

    // A two-port interface whose port A reads inputUniverse and whose port B
    // sends universe 1, taken into the tick's list.
    CUsbDevice* InputInterface(CSimulatorUdpPeer& peer, const QString& address, int inputUniverse = 2)
    {
        peer.m_simulator.m_boot.m_firmwareVersion = {1, 1, 4, 2};
        peer.m_simulator.m_identifyReply = {kTwoPortConfigCode};
        CUsbDevice* record = Connect(address);
        if (!record || !record->m_hasSecondPort) {
            ADD_FAILURE() << address.toStdString() << " did not open with two ports";
            return nullptr;
        }
        record->m_portAMode = kPortInput;
        record->m_universeA = inputUniverse;
        record->m_portBMode = kPortOutput;
        record->m_universeB = 1;
        devices.push_back(record);
        WatchReplies(peer.m_simulator, clock, replies);
        return record;
    }
    // The input requests the interface received, in order; a resend is the
    // last request's frame once more.
    static std::vector<SeenRequest> Requests(const CSimulatorUdpPeer& peer)
    {
        std::vector<SeenRequest> requests;
        const auto& commands = peer.m_simulator.m_commands;
        // One datagram, one frame: the two logs run side by side.
        for (std::size_t i = 0; i < commands.size() && i < peer.m_received.size(); ++i) {
            const SimulatedCommand& c = commands[i];
            if (c.command != kCommandDmx || c.direction != kDirectionRead)
                continue;
            const QByteArray& bytes = peer.m_received[i];
            if (requests.empty() || requests.back().bytes.front() != bytes)
                requests.push_back({c.port, {}, {}});
            requests.back().atMs.push_back(c.atMs);
            requests.back().bytes.push_back(bytes);
        }
        return requests;
    }
    static int OutputFrames(const CInterfaceSimulator& simulator, quint8 port)
    {
        const auto& log = simulator.m_commands;
        return int(std::count_if(log.begin(), log.end(), [port](const SimulatedCommand& c) {
            return c.command == kCommandDmx && c.direction == kDirectionWrite && c.port == port;
        }));
    }
    std::vector<SentReply> RepliesFrom(const CSimulatorUdpPeer& peer, quint8 command) const
    {
        std::vector<SentReply> from;
        for (const SentReply& r : replies)
            if (r.from == &peer.m_simulator && r.command == command)
                from.push_back(r);
        return from;
    }
};

} // namespace

TEST_F(WifiTickTest, InputIsHandedOverInTheFirstTickAfterItsReplyAndOutputNeverWaits)
{
    struct Case
    {
        const char* what;
        int delayMs;
        bool silent;
        int sendsPerRequest;   // of every request answered, or of the one never answered
    };
    const Case cases[] = {
        {"answering at once", 0, false, 1},
        {"answering 1.2 s late", 1200, false, 3},
        {"never answering", 0, true, 10},
    };
    int index = 0;
    for (const Case& c : cases) {
        const QString address = QStringLiteral("127.0.0.%1").arg(2 + index++);
        CSimulatorUdpPeer& peer = AddPeer(address);
        CUsbDevice* record = InputInterface(peer, address);
        ASSERT_NE(record, nullptr) << c.what;
        peer.m_simulator.m_input[0].fill(0x5C);
        peer.m_simulator.m_faults.replyDelayMs = c.delayMs;
        peer.m_simulator.m_faults.silent = c.silent;
        const int identification = int(peer.m_simulator.m_commands.size());   // identify, firmware version
        const int framesBefore = OutputFrames(peer.m_simulator, 2);
        handedOver.clear();
        replies.clear();
        input[2].fill(0);
        qint64 droppedAt = -1;
        const QMetaObject::Connection dropped = QObject::connect(
            &manager, &CDeviceManager::deviceRemoved, [&](CUsbDevice*) { droppedAt = clock.NowMs(); });

        constexpr int kTicks = 220;   // 5.5 s
        Ticks(kTicks);
        QObject::disconnect(dropped);

        // Each answer reaches the live board in the tick that follows its reply.
        const std::vector<SentReply> answers = RepliesFrom(peer, kCommandDmx);
        ASSERT_EQ(handedOver.size(), answers.size()) << c.what;
        for (std::size_t i = 0; i < answers.size(); ++i) {
            EXPECT_EQ(handedOver[i].first, 2) << c.what;
            EXPECT_GE(handedOver[i].second - answers[i].atMs, 0) << c.what << " answer " << i;
            EXPECT_LE(handedOver[i].second - answers[i].atMs, kTickMs) << c.what << " answer " << i;
        }
        EXPECT_EQ(input[2][0], c.silent ? 0 : 0x5C) << c.what;

        // On the wire: each request as the awaited exchange sends it, again
        // every 500 ms until its reply, the same bytes each time; and nothing
        // else but port B's output.
        clock.SleepMs(1);   // the last tick's frames reach the interface
        std::vector<SeenRequest> requests = Requests(peer);
        ASSERT_FALSE(requests.empty()) << c.what;
        const int outputFrames = OutputFrames(peer.m_simulator, 2) - framesBefore;
        int requestFrames = 0;
        for (const SeenRequest& r : requests)
            requestFrames += int(r.atMs.size());
        EXPECT_EQ(int(peer.m_simulator.m_commands.size()), identification + requestFrames + OutputFrames(peer.m_simulator, 2))
            << c.what;
        if (!c.silent && RepliesFrom(peer, kCommandDmx).size() < requests.size())
            requests.pop_back();   // asked last, its reply still to come
        for (const SeenRequest& r : requests) {
            EXPECT_EQ(r.port, 1) << c.what;
            ASSERT_EQ(int(r.atMs.size()), c.sendsPerRequest) << c.what;
            for (std::size_t s = 0; s < r.atMs.size(); ++s) {
                EXPECT_EQ(r.atMs[s] - r.atMs[0], qint64(s) * CDeviceManager::kWifiResendMs) << c.what;
                EXPECT_EQ(r.bytes[s], r.bytes[0]) << c.what;
            }
        }
        if (c.silent) {
            // Dropped 5 s after it was asked, with no release; its output
            // went on every tick until then.
            EXPECT_EQ(droppedAt - requests.front().atMs.front(), CDeviceManager::kReplyTimeoutMs) << c.what;
            EXPECT_FALSE(manager.HasDevice(record)) << c.what;
            EXPECT_EQ(peer.m_simulator.Count(kCommandDevice, kDirectionWrite, kDeviceRelease), 0) << c.what;
            EXPECT_EQ(outputFrames, CDeviceManager::kReplyTimeoutMs / kTickMs) << c.what;
        } else {
            EXPECT_EQ(droppedAt, -1) << c.what;
            EXPECT_EQ(outputFrames, kTicks) << c.what << ": one frame per tick";
        }
        devices.clear();
    }
}

TEST_F(WifiTickTest, RepliesFindTheirInterfaceBySender)
{
    CSimulatorUdpPeer& late = AddPeer(QStringLiteral("127.0.0.2"));
    CSimulatorUdpPeer& prompt = AddPeer(QStringLiteral("127.0.0.3"));
    ASSERT_NE(InputInterface(late, QStringLiteral("127.0.0.2"), 2), nullptr);
    ASSERT_NE(InputInterface(prompt, QStringLiteral("127.0.0.3"), 0), nullptr);
    late.m_simulator.m_input[0].fill(0x22);
    late.m_simulator.m_faults.replyDelayMs = 300;
    prompt.m_simulator.m_input[0].fill(0x33);
    // Each tick a well-formed reply from an address that is no interface of ours.
    const QByteArray stranger = WifiReply(std::vector<quint8>(512, 0xEE));
    for (int i = 0; i < 20; ++i) {
        SendFrom(QStringLiteral("127.0.0.9"), stranger);
        Tick();
        const bool lateAnswered = !RepliesFrom(late, kCommandDmx).empty();
        EXPECT_EQ(input[2][0], lateAnswered ? 0x22 : 0) << "tick " << i;
        EXPECT_EQ(input[0][511], i == 0 ? 0 : 0x33) << "tick " << i;
    }
    ASSERT_FALSE(handedOver.empty());
    const auto firstLate = std::find_if(handedOver.begin(), handedOver.end(), [](const auto& h) { return h.first == 2; });
    ASSERT_NE(firstLate, handedOver.end());
    EXPECT_EQ(firstLate->second, RepliesFrom(late, kCommandDmx).front().atMs);
    for (const UniverseBuffer& levels : input)
        EXPECT_EQ(std::count(levels.begin(), levels.end(), 0xEE), 0);
}

// What the user interface asks of an interface (here its port settings, and
// a read of another interface) keeps its own reply and its order on the wire.
TEST_F(WifiTickTest, WaitedForExchangesKeepTheirRepliesAndOrderBesideTheTicksReads)
{
    CSimulatorUdpPeer& first = AddPeer(QStringLiteral("127.0.0.2"));
    CSimulatorUdpPeer& second = AddPeer(QStringLiteral("127.0.0.3"));
    CUsbDevice* reading = InputInterface(first, QStringLiteral("127.0.0.2"));
    CUsbDevice* other = InputInterface(second, QStringLiteral("127.0.0.3"), 0);
    ASSERT_TRUE(reading && other);
    devices = {reading};
    first.m_simulator.m_input[0].fill(0x44);
    first.m_simulator.m_faults.replyDelayMs = 300;
    second.m_simulator.m_input[0].fill(0x55);
    second.m_simulator.m_faults.replyDelayMs = 700;

    // Another interface read while the tick's read waits: the tick's reply
    // comes in the middle and stays the tick's.
    Tick();
    UniverseBuffer levels{};
    ASSERT_TRUE(manager.ReadDmxInput(other, 0, levels));
    EXPECT_EQ(levels[0], 0x55);
    EXPECT_EQ(levels[511], 0x55);
    Tick();
    EXPECT_EQ(input[2][0], 0x44);

    // The same interface: the port settings go out once the tick's read is answered.
    first.m_simulator.m_faults.replyDelayMs = 1200;
    Tick();   // asks again
    ASSERT_TRUE(manager.SetPortConfig(reading));
    EXPECT_EQ(first.m_simulator.m_portConfig, 0x42);
    const auto& log = first.m_simulator.m_commands;
    const auto config = std::find_if(log.begin(), log.end(), [](const SimulatedCommand& c) {
        return c.command == kCommandDevice && c.deviceCode == kDevicePortConfig;
    });
    ASSERT_NE(config, log.end());
    const std::vector<SentReply> answers = RepliesFrom(first, kCommandDmx);
    ASSERT_FALSE(answers.empty());
    EXPECT_GE(config->atMs, answers.back().atMs) << "not before the read's reply";
    EXPECT_EQ(std::count_if(config, log.end(), [](const SimulatedCommand& c) { return c.command == kCommandDmx; }), 0);
    first.m_simulator.m_input[0].fill(0x66);
    input[2].fill(0);
    Tick();
    EXPECT_EQ(input[2][0], 0x44) << "the read's answer, not the settings' reply";
}

TEST_F(WifiTickTest, TwoInputPortsTakeTurns)
{
    CSimulatorUdpPeer& peer = AddPeer(QStringLiteral("127.0.0.2"));
    CUsbDevice* record = InputInterface(peer, QStringLiteral("127.0.0.2"));
    ASSERT_NE(record, nullptr);
    record->m_portBMode = kPortInput;
    record->m_universeB = 0;
    peer.m_simulator.m_input[0].fill(0xA0);
    peer.m_simulator.m_input[1].fill(0xB0);
    Ticks(8);
    clock.SleepMs(1);
    std::vector<int> ports;
    for (const SeenRequest& r : Requests(peer))
        ports.push_back(r.port);
    EXPECT_EQ(ports, (std::vector<int>{1, 2, 1, 2, 1, 2, 1, 2}));
    EXPECT_EQ(input[2][0], 0xA0);
    EXPECT_EQ(input[0][0], 0xB0);
}

// The awaited read ran inside the tick, so its 5 s were the tick's own time.
// While no tick runs (the output paused for an exchange of the user
// interface) a waiting read neither resends nor runs out; afterwards it goes
// on where it was, resends and is dropped as it would have been.
TEST_F(WifiTickTest, TimeWithoutTicksIsNotCountedAgainstARead)
{
    CSimulatorUdpPeer& peer = AddPeer(QStringLiteral("127.0.0.2"));
    CUsbDevice* record = InputInterface(peer, QStringLiteral("127.0.0.2"));
    ASSERT_NE(record, nullptr);
    peer.m_simulator.m_faults.silent = true;
    Tick();
    const qint64 asked = clock.NowMs();
    constexpr int kPauseMs = 8000;
    clock.SleepMs(kPauseMs);
    qint64 droppedAt = -1;
    QObject::connect(&manager, &CDeviceManager::deviceRemoved, [&](CUsbDevice*) { droppedAt = clock.NowMs(); });
    for (int i = 0; i < 400 && manager.HasDevice(record); ++i)
        Tick();
    EXPECT_EQ(droppedAt - asked, kPauseMs + CDeviceManager::kReplyTimeoutMs);
    const std::vector<SeenRequest> requests = Requests(peer);
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].atMs.size(), 10u);
    EXPECT_EQ(requests[0].atMs[1] - requests[0].atMs[0], kPauseMs + CDeviceManager::kWifiResendMs);
    EXPECT_EQ(requests[0].atMs[9] - requests[0].atMs[1], 8 * CDeviceManager::kWifiResendMs);
}

// A tick arriving while the user interface waits for a Wi-Fi reply (its wait
// lets events run) sends nothing: the link's command buffer is the exchange's.
TEST_F(WifiTickTest, TickArrivingDuringAWaitedForExchangeDoesNothing)
{
    CSimulatorUdpPeer& slow = AddPeer(QStringLiteral("127.0.0.2"));
    CSimulatorUdpPeer& other = AddPeer(QStringLiteral("127.0.0.3"));
    CUsbDevice* reading = InputInterface(slow, QStringLiteral("127.0.0.2"));
    CUsbDevice* writing = InputInterface(other, QStringLiteral("127.0.0.3"));
    ASSERT_TRUE(reading && writing);
    slow.m_simulator.m_faults.replyDelayMs = 1200;
    const int framesBefore = OutputFrames(other.m_simulator, 2);
    int inner = 0;
    clock.SetEventHook([&] {
        ++inner;
        tick.Run(devices, output, input, state, &host);   // the 25 ms timer, re-entered
    });
    UniverseBuffer levels{};
    EXPECT_TRUE(manager.ReadDmxInput(reading, 0, levels));
    clock.SetEventHook(nullptr);
    clock.SleepMs(1);
    EXPECT_EQ(inner, 3);
    EXPECT_EQ(OutputFrames(other.m_simulator, 2), framesBefore);
    EXPECT_TRUE(host.dmxTriggers.empty());
}

namespace {

// A USB interface of two ports with input bytes: port A sends universe 0 and
// reads back three bytes every 8th tick, port B reads universe 2.
class UsbTickTest : public TickFixture<UsbDeviceManagerTest>
{
protected:
    UsbTickTest()
    {
        SimulatedUsbInterface& plugged = Plug("T", "DMX Trigger");
        plugged.simulator->m_boot.m_firmwareVersion = {3, 0, 0, 0};
        record = Connect(0);
        if (!record || !record->m_hasInputBytes || !record->m_hasSecondPort) {
            ADD_FAILURE() << "the interface did not open with two ports and input bytes";
            return;
        }
        record->m_portAMode = kPortOutput;
        record->m_universeA = 0;
        record->m_portBMode = kPortInput;
        record->m_universeB = 2;
        devices.push_back(record);
        WatchReplies(*plugged.simulator, clock, replies);
    }
    ~UsbTickTest() override { ftdi.Simulator(0).m_replySent = nullptr; }

    int Frames(quint8 command, quint8 direction, quint8 port)
    {
        const auto& log = ftdi.Simulator(0).m_commands;
        return int(std::count_if(log.begin(), log.end(), [&](const SimulatedCommand& c) {
            return c.command == command && c.direction == direction && c.port == port;
        }));
    }

    CUsbDevice* record = nullptr;
};

} // namespace

TEST_F(UsbTickTest, ReadBackAndInputNeverHoldTheTickAndPortAKeepsSending)
{
    ASSERT_NE(record, nullptr);
    CInterfaceSimulator& simulator = ftdi.Simulator(0);
    simulator.m_inputBytes = {1, 0, 0};
    simulator.m_input[1].fill(0x3C);
    constexpr int kTicks = 80;   // 2 s
    const auto portAFrames = [this] {
        return Frames(kCommandDmx, kDirectionWrite, 1) + Frames(kCommandDmxReadBack, kDirectionWrite, 1);
    };
    struct Case
    {
        const char* what;
        int delayMs;
        std::size_t readBacks;   // at least, answered in the 80 ticks
        int inputs;              // at least
    };
    // Late, the read-back and port B's input take turns.
    for (const Case& c : {Case{"answering at once", 0, 10, 80}, {"answering 300 ms late", 300, 2, 2}}) {
        simulator.m_faults.replyDelayMs = c.delayMs;
        replies.clear();
        readBacksHanded.clear();
        host.dmxTriggers.clear();
        const int framesBefore = portAFrames();
        for (int i = 0; i < kTicks; ++i)
            Tick();
        EXPECT_EQ(portAFrames() - framesBefore, kTicks) << c.what << ": port A sends every tick";
        // Each read-back answer reaches the live board in the tick it arrived in.
        std::vector<qint64> readBackReplies;
        for (const SentReply& r : replies)
            if (r.command == kCommandDmxReadBack)
                readBackReplies.push_back(r.atMs);
        EXPECT_GE(readBackReplies.size(), c.readBacks) << c.what;
        ASSERT_EQ(readBacksHanded, readBackReplies) << c.what;
        EXPECT_EQ(host.liveTriggers.back(), (std::array<quint8, 3>{1, 0, 0})) << c.what;
        EXPECT_GE(int(host.dmxTriggers.size()), c.inputs) << c.what;
        EXPECT_EQ(input[2][0], 0x3C) << c.what;
    }

    // Silent, the interface is closed as not responding 5 s after the request
    // it never answered; until then port A went on sending.
    for (int i = 0; i < 20; ++i)
        Tick();   // what was on its way has come
    simulator.m_faults.silent = true;
    const std::size_t commandsBefore = simulator.m_commands.size();
    const int framesBefore = portAFrames();
    int ticks = 0;
    while (record->IsOpen() && ticks < 400) {
        Tick();
        ++ticks;
    }
    ASSERT_FALSE(record->IsOpen());
    EXPECT_TRUE(record->m_notResponding);
    EXPECT_EQ(record->m_errorCount, -1);
    EXPECT_EQ(portAFrames() - framesBefore, ticks - 1);
    const auto& log = simulator.m_commands;
    const auto firstAsk = std::find_if(log.begin() + std::ptrdiff_t(commandsBefore), log.end(), [](const SimulatedCommand& c) {
        return c.command == kCommandDmxReadBack || (c.command == kCommandDmx && c.direction == kDirectionRead);
    });
    ASSERT_NE(firstAsk, log.end());
    EXPECT_GE(clock.NowMs() - firstAsk->atMs, CDeviceManager::kReplyTimeoutMs);
    EXPECT_LT(clock.NowMs() - firstAsk->atMs, CDeviceManager::kReplyTimeoutMs + kTickMs);
}
