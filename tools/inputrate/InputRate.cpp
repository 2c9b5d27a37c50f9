// The output of a show while the live board reads the interfaces, measured as
// a user would run it: the real main window plays to a simulated Wi-Fi
// interface (port A reading a DMX input, port B sending), a simulated USB
// interface (port A sending, with the stand-alone trigger bytes read back;
// only USB interfaces have them) and an Art-Net node, the live board open and
// the stand-alone triggers on. The interfaces answer at once ("once"), 1.2 s
// late ("late") or never ("never"). The Wi-Fi interface and the node run on a
// thread of their own, as devices of the network would; the input level and
// the trigger bytes change every second. Prints, second by second, the frames
// each output received, and at the end their rates and the time from each
// reply that brought a new input to the live board's triggers.
// Usage: orvane_input_rate <folder> once|late|never [seconds]; loopback only,
// inside a private network namespace (measure.sh makes one).
#include "AppSettings.h"
#include "BenchDialogs.h"
#include "BenchProfile.h"
#include "DeviceCommandFrame.h"
#include "DeviceOutputTick.h"
#include "Fixture.h"
#include "LiveButtonsWnd.h"
#include "LiveWnd.h"
#include "Orvane.h"
#include "Project.h"
#include "Scene.h"
#include "ShellSeams.h"
#include "SimulatedFtdi.h"
#include "SimulatorUdpPeer.h"
#include "Step.h"
#include "StepFixture.h"
#include "UsbDevice.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr int kInputUniverse = 2;
constexpr int kArtNetUniverses = 2;     // the node's two ports take universes 1 and 2
constexpr int kLateMs = 1200;
constexpr int kInputChangeMs = 1000;
constexpr int kCountMs = 5;             // port B's frames are counted as they come
constexpr quint16 kArtNetPort = 6454;
const char kWifiAddress[] = "127.0.0.3";
const char kNodeAddress[] = "127.0.0.2";

qint64 NowMs()
{
    static QElapsedTimer clock;
    static std::once_flag started;
    std::call_once(started, [] { clock.start(); });
    return clock.elapsed();
}

// How the simulated interfaces answer.
struct Answering
{
    int delayMs = 0;
    bool silent = false;
};

// The first reply that carried each new value, and when it left.
class CChangeLog
{
public:
    void Replied(int value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (value != m_lastSent) {
            m_lastSent = value;
            m_changes.push_back({value, NowMs()});
        }
    }
    // Milliseconds from the reply that brought value to now; -1 when none did.
    qint64 Since(int value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_changes.rbegin(); it != m_changes.rend(); ++it)
            if (it->first == value)
                return NowMs() - it->second;
        return -1;
    }

private:
    std::mutex m_mutex;
    int m_lastSent = -1;
    std::vector<std::pair<int, qint64>> m_changes;
};

// The Wi-Fi interface and the Art-Net node, on a thread of their own.
class CNetworkThread : public QThread
{
public:
    // The interface's port, once it listens (0 when it could not).
    quint16 WaitForPort()
    {
        m_ready.acquire();
        return m_port;
    }
    // From now on the interface answers so (it answered its opening at once).
    void Answer(const Answering& answering)
    {
        QMetaObject::invokeMethod(m_wifi, [this, answering] {
            m_wifi->m_simulator.m_faults.replyDelayMs = answering.delayMs;
            m_wifi->m_simulator.m_faults.silent = answering.silent;
        });
    }

    std::atomic<int> m_artDmx[kArtNetUniverses] = {};
    std::atomic<int> m_portBFrames{0};
    std::atomic<int> m_inputReplies{0};
    CChangeLog m_levels;

protected:
    void run() override
    {
        CSimulatorUdpPeer wifi;
        QUdpSocket node;
        if (!wifi.Listen(QHostAddress(QString::fromLatin1(kWifiAddress)), 0)
            || !node.bind(QHostAddress(QString::fromLatin1(kNodeAddress)), kArtNetPort)) {
            m_ready.release();
            return;
        }
        CInterfaceSimulator& simulator = wifi.m_simulator;
        simulator.m_boot.m_firmwareVersion = {1, 1, 4, 2};
        simulator.m_identifyReply = {kTwoPortConfigCode};
        simulator.m_replySent = [this](const SimulatedCommand& command, const quint8* payload, int length) {
            if (command.command == kCommandDmx && command.direction == kDirectionRead && length > 0) {
                ++m_inputReplies;
                m_levels.Replied(payload[0]);
            }
        };
        QObject::connect(&node, &QUdpSocket::readyRead, [this, &node] { TakeArtNet(node); });
        QTimer change;
        QObject::connect(&change, &QTimer::timeout, [&simulator] {
            simulator.m_input[0][0] = simulator.m_input[0][0] ? 0 : 255;
        });
        change.start(kInputChangeMs);
        // Port B's frames, as the interface understood them.
        std::size_t seen = 0;
        QTimer count;
        QObject::connect(&count, &QTimer::timeout, [this, &simulator, &seen] {
            for (; seen < simulator.m_commands.size(); ++seen) {
                const SimulatedCommand& c = simulator.m_commands[seen];
                if (c.command == kCommandDmx && c.direction == kDirectionWrite && c.port == 2)
                    ++m_portBFrames;
            }
        });
        count.setTimerType(Qt::PreciseTimer);
        count.start(kCountMs);
        m_wifi = &wifi;
        m_port = wifi.Port();
        m_ready.release();
        exec();
        simulator.m_replySent = nullptr;
        m_wifi = nullptr;
    }

private:
    void TakeArtNet(QUdpSocket& node)
    {
        char buffer[1024];
        while (node.hasPendingDatagrams()) {
            QHostAddress sender;
            quint16 port = 0;
            const qint64 size = node.readDatagram(buffer, sizeof buffer, &sender, &port);
            if (size < 10 || std::memcmp(buffer, "Art-Net\0", 8) != 0)
                continue;
            const int op = quint8(buffer[8]) | (quint8(buffer[9]) << 8);
            if (op == 0x2000) {   // OpPoll: a reply listing two output ports
                QByteArray reply(239, '\0');
                reply.replace(0, 8, QByteArray("Art-Net\0", 8));
                reply[8] = 0x00;   // OpPollReply, low byte first
                reply[9] = 0x21;
                reply.replace(44, 10, QByteArray("Input rate"));
                reply[173] = kArtNetUniverses;   // NumPorts low
                for (int p = 0; p < kArtNetUniverses; ++p)
                    reply[190 + p] = char(p);    // SwOut
                node.writeDatagram(reply, sender, port);
            } else if (op == 0x5000 && size >= 18) {   // OpDmx
                const int universe = quint8(buffer[14]) | (quint8(buffer[15]) << 8);
                if (universe >= 0 && universe < kArtNetUniverses)
                    ++m_artDmx[universe];
            }
        }
    }

    QSemaphore m_ready;
    quint16 m_port = 0;
    CSimulatorUdpPeer* m_wifi = nullptr;   // lives on this thread
};

// Eight dimmers on universes 1 and 2; "Level" starts when channel 1 of the
// input universe reaches 127, "Button" on the interface's button 1.
bool WriteShow(const QString& folder)
{
    CProject project;
    CProject* previous = g_project;
    g_project = &project;
    project.InitUniverses(4);
    CProfile* dimmer = MakeProfile(project, {{ChannelType::Dimmer}});
    dimmer->m_libraryPath = QStringLiteral("Rate/Dimmer.dvp");
    for (int i = 0; i < 8; ++i)
        project.AddFixture(i % 4, i / 4, i + 1, -1, QString(), dimmer, false, false, nullptr);
    project.UpdateActiveUniverses(true);
    const auto addScene = [&project](const QString& name, int level) {
        CScene* scene = project.NewScene(0, name);
        auto* step = new CStep(scene, false);
        step->m_hold = 1000;
        for (CFixture* fixture : qAsConst(project.m_patch)) {
            auto* record = new CStepFixture(fixture, scene, false, false);
            record->SetChannel(0, level);
            step->m_fixtures.append(record);
        }
        scene->m_steps.append(step);
        scene->UpdateDuration();
        return scene;
    };
    CTrigger& trigger = addScene(QStringLiteral("Level"), 255)->m_trigger;
    trigger.m_dmx.m_kind = 1;
    trigger.m_dmx.m_universe = kInputUniverse;
    trigger.m_dmx.m_channel = 0;
    trigger.m_dmx.m_threshold = 127;
    trigger.DmxText();
    addScene(QStringLiteral("Button"), 128)->m_schedule.m_button = 0;
    // The Wi-Fi interface (listed first) reads the input on port A and sends
    // universe 2 on port B; the USB one sends universe 1.
    CDmxConfig wifi;
    wifi.m_portAMode = kPortInput;
    wifi.m_universeA = kInputUniverse;
    wifi.m_portBMode = kPortOutput;
    wifi.m_universeB = 1;
    CDmxConfig usb;
    usb.m_portAMode = kPortOutput;
    usb.m_universeA = 0;
    project.m_dmxConfig = {wifi, usb};
    project.m_dmxMode = Orvane::kRoutingBoth;
    const bool saved = project.Save(folder + QStringLiteral("/rate.dv2"));
    g_project = previous;
    if (!saved)
        return false;
    AppSettings settings(folder);
    settings.m_ownArtNetInterface = true;
    settings.m_artNetInterface = QStringLiteral("127.0.0.1");
    settings.m_reopenLastShow = false;
    settings.m_universeCount = 4;
    settings.m_liveBoardAtStart = true;
    settings.m_liveBoardOnTop = false;
    settings.m_saTriggers = true;
    return settings.Write();
}

struct Latencies
{
    std::vector<qint64> ms;

    void Print(const char* what) const
    {
        if (ms.empty()) {
            std::printf("%s: none reached the live board\n", what);
            return;
        }
        std::vector<qint64> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        std::printf("%s: %zu, from the interface's reply to the live board's triggers: median %lld ms, max %lld ms\n",
                    what, sorted.size(), static_cast<long long>(sorted[sorted.size() / 2]),
                    static_cast<long long>(sorted.back()));
    }
};

// Frames per second of one output, over the seconds it was connected.
struct Rate
{
    const char* name;
    std::vector<int> perSecond;

    void Print() const
    {
        if (perSecond.empty()) {
            std::printf("  %-22s no second connected\n", name);
            return;
        }
        const int low = *std::min_element(perSecond.begin(), perSecond.end());
        double sum = 0;
        for (int n : perSecond)
            sum += n;
        std::printf("  %-22s min %3d Hz, mean %5.1f Hz over %zu s\n", name, low, sum / double(perSecond.size()),
                    perSecond.size());
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.size() > 2 ? args[2] : QString();
    if (mode != QLatin1String("once") && mode != QLatin1String("late") && mode != QLatin1String("never")) {
        std::fprintf(stderr, "usage: orvane_input_rate <folder> once|late|never [seconds]\n");
        return 2;
    }
    const QString folder = args[1];
    const int seconds = args.size() > 3 ? std::max(3, args[3].toInt()) : 12;
    Answering answering;
    answering.delayMs = mode == QLatin1String("late") ? kLateMs : 0;
    answering.silent = mode == QLatin1String("never");
    if (!WriteShow(folder)) {
        std::fprintf(stderr, "cannot write the show\n");
        return 1;
    }

    CNetworkThread network;
    network.start();
    const quint16 wifiPort = network.WaitForPort();
    if (wifiPort == 0) {
        std::fprintf(stderr, "cannot listen on %s or %s:%u (loopback, in a namespace of its own)\n", kWifiAddress,
                     kNodeAddress, kArtNetPort);
        return 1;
    }
    CSimulatedFtdi ftdi;
    CSimulatedFtdi::Scope scope(ftdi);
    CInterfaceSimulator& usb = *ftdi.AddInterface("T1", "DMX Trigger").simulator;
    usb.m_boot.m_firmwareVersion = {1, 1, 2, 0};   // family 2 with trigger bytes
    CChangeLog bytes;
    usb.m_replySent = [&bytes](const SimulatedCommand& command, const quint8* payload, int length) {
        if (command.command == kCommandDmxReadBack && length > 0)
            bytes.Replied(payload[0]);
    };

    OrvaneEnvironment environment;
    environment.m_programDir = folder;
    environment.m_dialogs = std::make_shared<CBenchDialogs>();
    environment.m_startMidi = false;
    environment.m_showSplash = false;
    environment.m_wifiSearchDestination = QHostAddress(QString::fromLatin1(kWifiAddress));
    environment.m_wifiInterfacePort = wifiPort;
    environment.m_wifiLocalPort = 0;
    environment.m_artPollDestination = QHostAddress(QString::fromLatin1(kNodeAddress));
    environment.m_localAddress = QStringLiteral("127.0.0.1");
    auto* window = new Orvane(folder + QStringLiteral("/rate.dv2"), environment);
    const DeviceList devices = window->Devices().Devices();
    CLiveWnd* board = window->LiveBoard();
    if (devices.size() != 2 || devices[0]->m_kind != kUsbDeviceWifi || !devices[1]->m_hasInputBytes || !board) {
        std::fprintf(stderr, "the interfaces or the live board did not open\n");
        return 1;
    }
    network.Answer(answering);
    usb.m_faults.replyDelayMs = answering.delayMs;
    usb.m_faults.silent = answering.silent;
    const qint64 answeringSince = NowMs();
    // An interface that stops answering leaves 5 s after the read it did not answer.
    QObject::connect(&window->Devices(), &CDeviceManager::deviceRemoved, [&](CUsbDevice* record) {
        std::printf("%6.2f s: the %s interface is dropped\n", double(NowMs() - answeringSince) / 1000.0,
                    record->m_kind == kUsbDeviceWifi ? "Wi-Fi" : "USB");
    });
    QTimer watchUsb;
    QObject::connect(&watchUsb, &QTimer::timeout, [&] {
        if (!devices[1]->IsOpen()) {
            std::printf("%6.2f s: the USB interface is closed, not responding\n",
                        double(NowMs() - answeringSince) / 1000.0);
            watchUsb.stop();
        }
    });
    watchUsb.start(CDeviceOutputTick::kTickMs);

    // The input level and the trigger bytes as they reach the live board.
    CProject& project = window->Project();
    Latencies levelLatency;
    Latencies bytesLatency;
    int lastLevel = 0;
    QObject::connect(window, &Orvane::dmxInputTrigger, [&](int universe) {
        const int level = project.m_dmxInputLevels[std::size_t(universe)][0];
        if (universe == kInputUniverse && level != lastLevel) {
            lastLevel = level;
            const qint64 since = network.m_levels.Since(level);
            if (since >= 0)
                levelLatency.ms.push_back(since);
        }
    });
    int lastButton = 0;
    QObject::connect(window, &Orvane::liveTrigger, [&](quint8 button, quint8, quint8) {
        if (button != lastButton) {
            lastButton = button;
            const qint64 since = bytes.Since(button);
            if (since >= 0)
                bytesLatency.ms.push_back(since);
        }
    });
    int started[2] = {};
    QObject::connect(board->ScenesPanel(), &CLiveButtonsWnd::sceneChanged, [&](int id, bool on) {
        if (on && id >= 1 && id <= 2)
            ++started[id - 1];
    });
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&usb] { usb.m_inputBytes[0] = usb.m_inputBytes[0] ? 0 : 1; });
    press.start(kInputChangeMs);

    std::printf("answering %s; the live board open, %d s\n",
                answering.silent ? "never" : answering.delayMs ? "1.2 s late" : "at once", seconds);
    Rate rates[] = {{"Art-Net universe 1", {}}, {"Art-Net universe 2", {}}, {"Wi-Fi port B", {}}, {"USB port A", {}}};
    int last[4] = {};
    std::size_t usbSeen = 0;
    int usbFrames = 0;
    int second = 0;
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, [&] {
        ++second;
        for (; usbSeen < usb.m_commands.size(); ++usbSeen) {
            const SimulatedCommand& c = usb.m_commands[usbSeen];
            if ((c.command == kCommandDmx || c.command == kCommandDmxReadBack) && c.direction == kDirectionWrite)
                ++usbFrames;
        }
        const int now[4] = {network.m_artDmx[0], network.m_artDmx[1], network.m_portBFrames, usbFrames};
        const bool connected[4] = {true, true, window->Devices().HasDevice(devices[0]), devices[1]->IsOpen()};
        std::printf("%3d s:", second);
        for (int i = 0; i < 4; ++i) {
            const int frames = now[i] - last[i];
            last[i] = now[i];
            std::printf("  %s %3d%s", rates[i].name, frames, connected[i] ? "" : " (gone)");
            // The first second holds the start; an output counts while connected.
            if (second > 1 && connected[i])
                rates[i].perSecond.push_back(frames);
        }
        std::printf("\n");
        std::fflush(stdout);
        if (second >= seconds) {
            report.stop();
            QCoreApplication::quit();
        }
    });
    // Precise, so each second holds a second's ticks.
    report.setTimerType(Qt::PreciseTimer);
    report.start(1000);
    const int result = app.exec();
    watchUsb.stop();
    QObject::disconnect(&window->Devices(), &CDeviceManager::deviceRemoved, nullptr, nullptr);

    std::printf("frames per second while connected, from the second second on:\n");
    for (const Rate& rate : rates)
        rate.Print();
    levelLatency.Print("input level changes");
    bytesLatency.Print("trigger byte changes");
    std::printf("scenes started on the live board: %d by the input level, %d by the trigger bytes\n", started[0],
                started[1]);
    std::printf("Wi-Fi input replies: %d\n", int(network.m_inputReplies));
    delete window;
    usb.m_replySent = nullptr;
    network.quit();
    network.wait();
    return result;
}
