// Nimbra Remote beside the main program on one computer, as users meet it:
// the remote on its own ports and the machine's own addresses, the main
// program's remote-control server bound to a chosen network interface and
// its interface socket on port 8012. Both programs' windows run here on real
// sockets, inside a network namespace this test makes (loopback and a veth pair,
// one end on 192.168.77.1/24), so the fixed ports and the sub-net
// broadcast meet nothing else. An Art-Net node and a Wi-Fi interface
// simulator listen on loopback.
#include "NimbraInProcess.h"
#include "OwnMounts.h"

#include "DeviceCommandFrame.h"
#include "LiveWnd.h"
#include "PlayingScene.h"
#include "SceneList.h"
#include "SceneListWnd.h"
#include "SimulatorUdpPeer.h"
#include "UsbDevice.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <QFile>
#include <QProcessEnvironment>
#include <QUdpSocket>

#include <unistd.h>

#include <algorithm>
#include <utility>

#include <iostream>

using namespace output_test;

namespace {

const char kInside[] = "ORVANE_REMOTE_OWN_NAMESPACE";
const QString kChosen = QStringLiteral("192.168.77.1");

#ifdef ORVANE_PROGRAM
// The bytes waiting unread in the kernel queues of every UDP socket of this
// namespace on that local port.
qint64 UnreadBytes(quint16 port)
{
    QFile table(QStringLiteral("/proc/net/udp"));
    if (!table.open(QIODevice::ReadOnly))
        return -1;
    qint64 unread = 0;
    table.readLine();   // the column names
    for (QByteArray line = table.readLine(); !line.isEmpty(); line = table.readLine()) {
        // "sl local_address rem_address st tx_queue:rx_queue ...", hexadecimal
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 5 || fields[1].split(':').value(1).toUInt(nullptr, 16) != port)
            continue;
        unread += fields[4].split(':').value(1).toLongLong(nullptr, 16);
    }
    return unread;
}
#endif

// The remote as the program starts it: the real clock, ports and addresses;
// only its settings folder and its boxes are the test's.
class RealRemoteStarter : public QuietDialogs
{
public:
    explicit RealRemoteStarter(const QString& folder) : m_folder(folder) {}
    ~RealRemoteStarter() override { Close(); }

    bool StartProcess(const QString& program) override
    {
        QuietDialogs::StartProcess(program);
        Open();
        return true;
    }

    nimbra::Nimbra* Open()
    {
        nimbra::ResetSeams();
        nimbra::Seams().settingsFolder = m_folder;
        nimbra::Seams().warn = [this](QWidget*, const QString& title, const QString& text) {
            warnings << title + QStringLiteral(": ") + text;
        };
        remote = std::make_unique<nimbra::Nimbra>();
        remote->show();
        return remote.get();
    }

    void Close()
    {
        remote.reset();
        nimbra::ResetSeams();
    }

    std::unique_ptr<nimbra::Nimbra> remote;
    QStringList warnings;

private:
    QString m_folder;
};

class RemoteBesideOrvaneInside : public WindowTest
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty(kInside))
            GTEST_SKIP() << "only inside the namespace RemoteBesideOrvane makes";
        WindowTest::SetUp();
        ASSERT_TRUE(m_remoteFolder.isValid());
        m_starter = std::make_shared<RealRemoteStarter>(m_remoteFolder.path());
        m_dialogs = m_starter;
        m_environment.m_dialogs = m_starter;
        ASSERT_TRUE(m_node.IsBound());
    }

    void TearDown() override
    {
        if (m_starter)
            m_starter->Close();
        if (!qEnvironmentVariableIsEmpty(kInside))
            WindowTest::TearDown();
    }

    // A show of dimmers on Art-Net (or the Wi-Fi interface) with "Blue hour"
    // beside "Fade"; the server on the chosen interface, started as asked.
    QString WriteShow(int routing, int remoteStart, const QList<CDmxConfig>& ports = {})
    {
        const QString path = Path(QStringLiteral("show.dv2"));
        EXPECT_TRUE(WriteDimmerShow(path, routing, ports, [](PlaybackHarness& play, const QList<CFixture*>& dimmers) {
            play.Set(play.AddStep(play.AddScene(QStringLiteral("Blue hour")), 0, 1000), dimmers[3], 0, 220);
        }));
        AimArtNetAt(m_node, [remoteStart](AppSettings& settings) {
            settings.m_ownRemoteInterface = true;
            settings.m_remoteInterface = kChosen;
            settings.m_remoteStartMode = remoteStart;
        });
        return path;
    }

    QAction* ToolsEntry(const QString& text, int after = 0) { return MenuEntry(m_window, text, after); }

    static QStringList Shown(const nimbra::CSceneList& list)
    {
        QStringList shown;
        for (int i = 0; i < list.Count(); ++i)
            shown << list.Entry(i).name + (list.Entry(i).on ? QStringLiteral(" (on)") : QString());
        return shown;
    }

    // The user presses the cell of that entry; the server has the command
    // once this returns.
    void Press(nimbra::Nimbra& remote, int entry)
    {
        nimbra::CSceneList* list = remote.ScenesPage()->List();
        QApplication::processEvents();
        const int before = m_window->RemoteServer() ? m_commands : 0;
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, list->Entry(entry).cell.center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_commands > before; }, kEventWaitMs));
    }

    void CountCommands()
    {
        QObject::connect(m_window->RemoteServer(), &CSpServer::spservermessage, [this](int typ) {
            if (typ == RemoteMsgScene)
                ++m_commands;
        });
    }

    // The level of dimmer 3 at the node after a tick.
    int NodeLevel()
    {
        m_node.received.clear();
        Ticks(1, 25);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_node.received.empty(); }, kEventWaitMs));
        return m_node.received.empty() ? -1 : m_node.received.back().levels[3];
    }

    QTemporaryDir m_remoteFolder;
    std::shared_ptr<RealRemoteStarter> m_starter;
    ArtNode m_node{QStringLiteral("127.0.0.2"), 0, {0}};
    int m_commands = 0;
};

// The Tools menu starts the server with the remote; the remote registers
// by the sub-net broadcast, which the server bound to the chosen interface
// hears. While the live board is closed a press plays nothing, and the
// cell it lit goes dark on the server's report; with the board open the
// press plays and the cell stays lit.
TEST_F(RemoteBesideOrvaneInside, ToolsMenuRemoteFindsTheServerOnTheChosenInterfaceAndLightsWhatPlays)
{
    Orvane* window = Start(WriteShow(Orvane::kRoutingArtNet, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsArtNetEnabled(); }, kEventWaitMs));
    ASSERT_FALSE(window->IsRemoteServerRunning());
    QAction* nimbra = ToolsEntry(QStringLiteral("Show IP Address"), 1);
    ASSERT_NE(nimbra, nullptr);
    nimbra->trigger();
    ASSERT_TRUE(window->IsRemoteServerRunning()) << "the remote's server starts with it";
    EXPECT_EQ(window->RemoteServer()->OwnAddress(), kChosen);
    CountCommands();
    nimbra::Nimbra* remote = m_starter->remote.get();
    ASSERT_NE(remote, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote->FullStateReceived(); }, kEventWaitMs));
    EXPECT_EQ(remote->Destination(), kChosen);
    EXPECT_EQ(window->RemoteServer()->Clients(), QStringList({kChosen}));
    EXPECT_FALSE(remote->IsFallback());
    nimbra::CSceneList* list = remote->ScenesPage()->List();
    EXPECT_EQ(Shown(*list), QStringList({"Fade", "Blue hour"}));

    // The board is closed: the press reaches the server, nothing plays and
    // the server's report darkens the cell again.
    Press(*remote, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list->Entry(1).on; }, kEventWaitMs));
    EXPECT_EQ(window->Project().m_playingEntry, nullptr);
    EXPECT_EQ(Shown(*list), QStringList({"Fade", "Blue hour"}));
    EXPECT_EQ(NodeLevel(), 0);

    ToolsEntry(QStringLiteral("Live Board"))->trigger();
    ASSERT_TRUE(window->IsLiveOpen());
    Press(*remote, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->Entry(1).on; }, kEventWaitMs));
    ASSERT_NE(window->Project().m_playingEntry, nullptr);
    EXPECT_EQ(window->Project().m_playingEntry->m_scene->m_name, "Blue hour");
    EXPECT_EQ(NodeLevel(), 220);
    EXPECT_TRUE(m_starter->warnings.isEmpty()) << m_starter->warnings.join('\n').toStdString();
}

// The main program goes away and comes back: the remote says the link is
// lost, then registers again by itself when the new server echoes, shows the
// new show, and the next press reaches the node.
TEST_F(RemoteBesideOrvaneInside, RestartedOrvaneIsFoundAgainAndTheNextPressReachesTheNode)
{
    const QString path = WriteShow(Orvane::kRoutingArtNet, 1);
    Orvane* window = Start(path);
    ASSERT_TRUE(window->IsRemoteServerRunning());
    nimbra::Nimbra* remote = m_starter->Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote->FullStateReceived(); }, kEventWaitMs));

    delete window;   // as a killed program: the server's socket is gone, no goodbye
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote->IsLinkLost(); }, kEventWaitMs));
    EXPECT_TRUE(remote->FullStateReceived()) << "the old show stays shown";

    window = Start(path);
    ASSERT_TRUE(window->IsRemoteServerRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsArtNetEnabled(); }, kEventWaitMs));
    CountCommands();
    ToolsEntry(QStringLiteral("Live Board"))->trigger();
    QElapsedTimer back;
    back.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->RemoteServer()->Clients().size() == 1; }, kEventWaitMs))
        << "the remote never registered again";
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote->FullStateReceived() && !remote->IsLinkLost(); }, kEventWaitMs));
    const qint64 linkBackMs = back.elapsed();
    Press(*remote, 1);
    EXPECT_EQ(NodeLevel(), 220);
    const qint64 pressedMs = back.elapsed() - linkBackMs;
    std::cout << "link back " << linkBackMs << " ms after the server; press at the node " << pressedMs
              << " ms after the link\n";
    EXPECT_TRUE(QTest::qWaitFor([&] { return remote->ScenesPage()->List()->Entry(1).on; }, kEventWaitMs));
    EXPECT_TRUE(m_starter->warnings.isEmpty()) << m_starter->warnings.join('\n').toStdString();
}

// Started before the main program, the remote searches (its Wi-Fi interface
// turn included, on the real port 8012), finds the server when it comes,
// and the main program's own Wi-Fi interface on 8012 works beside it.
TEST_F(RemoteBesideOrvaneInside, RemoteStartedFirstFindsOrvaneWhoseWifiInterfaceKeepsWorking)
{
    CSimulatorUdpPeer peer(&m_clock);
    ASSERT_TRUE(peer.Listen(QHostAddress(QStringLiteral("127.0.0.3")), 0));
    m_environment.m_wifiSearchDestination = QHostAddress(QStringLiteral("127.0.0.3"));
    m_environment.m_wifiInterfacePort = peer.Port();
    m_environment.m_wifiLocalPort = -1;   // the real 8012
    CDmxConfig ports;
    ports.m_portAMode = int(kPortOutput);
    ports.m_universeA = 0;
    const QString path = WriteShow(Orvane::kRoutingInterfaces, 1, {ports});

    nimbra::Nimbra* remote = m_starter->Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote->IsFallback(); }, kEventWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !remote->IsFallback(); }, kEventWaitMs)) << "8012 is given back";
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote->IsLinkLost(); }, kEventWaitMs)) << "no peer, said plainly";

    Orvane* window = Start(path);
    ASSERT_EQ(window->Devices().Devices().size(), 1u);
    EXPECT_FALSE(window->IsNetworkFailed(Orvane::kIndicatorWifi));
    ASSERT_TRUE(window->IsRemoteServerRunning());
    CountCommands();
    ToolsEntry(QStringLiteral("Live Board"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote->FullStateReceived(); }, kEventWaitMs));
    EXPECT_FALSE(remote->IsLinkLost());
    EXPECT_FALSE(remote->IsFallback());
    EXPECT_EQ(remote->LocalPort(), 8094);

    // The remote runs on; the interface gets the scene it starts.
    Press(*remote, 1);
    const int framesBefore = peer.m_simulator.Count(kCommandDmx, kDirectionWrite);
    for (int tick = 0; tick < 3; ++tick) {
        window->RunTick(40);
        peer.Drain();
    }
    EXPECT_EQ(peer.m_simulator.Count(kCommandDmx, kDirectionWrite) - framesBefore, 3);
    EXPECT_EQ(peer.m_simulator.m_output[0][3], 220);
    EXPECT_TRUE(m_starter->warnings.isEmpty()) << m_starter->warnings.join('\n').toStdString();
}

#ifdef ORVANE_PROGRAM

// The main program as a real process from a folder of its own (the program
// linked there beside its settings), killed and started again; the remote
// here registers again by itself and the next press reaches the Art-Net node.
// The node hears the poll on loopback's broadcast and answers from 127.0.0.2.
TEST_F(RemoteBesideOrvaneInside, RealOrvaneKilledAndStartedAgainIsFoundAgain)
{
    QTemporaryDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/orvane-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("Orvane"));
    // A hard link: the program takes its folder from where it was started.
    if (::link(ORVANE_PROGRAM, program.toLocal8Bit().constData()) != 0) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORVANE_PROGRAM), program));
    }
    const QString path = folder.filePath(QStringLiteral("show.dv2"));
    ASSERT_TRUE(WriteDimmerShow(path, Orvane::kRoutingArtNet, {}, [](PlaybackHarness& play, const QList<CFixture*>& dimmers) {
        play.Set(play.AddStep(play.AddScene(QStringLiteral("Blue hour")), 0, 1000), dimmers[3], 0, 220);
    }));
    {
        AppSettings settings(folder.path());
        settings.m_ownArtNetInterface = true;
        settings.m_artNetInterface = QStringLiteral("127.0.0.1");
        settings.m_ownRemoteInterface = true;
        settings.m_remoteInterface = kChosen;
        settings.m_remoteStartMode = 1;
        settings.m_liveBoardAtStart = true;
        ASSERT_TRUE(settings.Write());
    }

    ArtNode node(QStringLiteral("127.0.0.2"), 6454, {0});
    ASSERT_TRUE(node.IsBound());
    QUdpSocket polls;
    QUdpSocket answers;
    ASSERT_TRUE(polls.bind(QHostAddress(QStringLiteral("127.255.255.255")), 6454, QUdpSocket::ShareAddress));
    ASSERT_TRUE(answers.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    QObject::connect(&polls, &QUdpSocket::readyRead, [&] {
        while (polls.hasPendingDatagrams()) {
            QHostAddress sender;
            quint16 port = 0;
            QByteArray bytes(int(std::max<qint64>(polls.pendingDatagramSize(), 1)), '\0');
            polls.readDatagram(bytes.data(), bytes.size(), &sender, &port);
            answers.writeDatagram(node.Reply(), sender, port);
        }
    });

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), folder.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    QProcess orvane;
    orvane.setProcessEnvironment(environment);
    orvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    auto start = [&] {
        orvane.start(program, {path});
        return orvane.waitForStarted(kEventWaitMs);
    };
    auto levelAtNode = [&] {
        node.received.clear();
        return QTest::qWaitFor([&] { return !node.received.empty(); }, kEventWaitMs) ? int(node.received.back().levels[3])
                                                                                      : -1;
    };

    ASSERT_TRUE(start());
    nimbra::Nimbra* remote = m_starter->Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote->FullStateReceived(); }, kEventWaitMs));
    EXPECT_EQ(remote->Destination(), kChosen);
    nimbra::CSceneList* list = remote->ScenesPage()->List();
    ASSERT_EQ(Shown(*list), QStringList({"Fade", "Blue hour"}));
    EXPECT_EQ(levelAtNode(), 0);

    orvane.kill();
    ASSERT_TRUE(orvane.waitForFinished(kEventWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote->IsLinkLost(); }, kEventWaitMs));

    ASSERT_TRUE(start());
    QElapsedTimer back;
    back.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote->FullStateReceived() && !remote->IsLinkLost(); }, kEventWaitMs))
        << "the remote never registered again";
    const qint64 linkBackMs = back.elapsed();
    // A clump of junk at each socket of both programs, as a port scanner
    // sends it: each reads it all and still hears the next press.
    QUdpSocket scanner;
    for (const auto& target : {std::make_pair(kChosen, 8093), std::make_pair(QStringLiteral("192.168.77.255"), 8093),
                               std::make_pair(QStringLiteral("127.0.0.1"), 6454),
                               std::make_pair(QStringLiteral("127.0.0.1"), 8012),
                               std::make_pair(QStringLiteral("127.0.0.1"), 8094)}) {
        for (int i = 0; i < 300; ++i)
            scanner.writeDatagram(QByteArray(29, 'x'), QHostAddress(target.first), quint16(target.second));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return UnreadBytes(8093) + UnreadBytes(6454) + UnreadBytes(8012) + UnreadBytes(8094) == 0; },
                                kEventWaitMs))
        << "the junk is read";
    QApplication::processEvents();
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, list->Entry(1).cell.center());
    QElapsedTimer pressed;
    pressed.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !node.received.empty() && node.received.back().levels[3] == 220; },
                                kEventWaitMs));
    std::cout << "real program: link back " << linkBackMs << " ms after the start; press at the node "
              << pressed.elapsed() << " ms later\n";
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->Entry(1).on; }, kEventWaitMs));
    EXPECT_TRUE(m_starter->warnings.isEmpty()) << m_starter->warnings.join('\n').toStdString();
    orvane.kill();
    orvane.waitForFinished(kEventWaitMs);
}

#endif

// Each case above in a network namespace of its own, with the interface the
// server is bound to: one outer case each, so CTest's entries share them out.
class RemoteBesideOrvane : public ::testing::TestWithParam<std::string>
{
};

TEST_P(RemoteBesideOrvane, InANamespaceOfItsOwn)
{
    if (!qEnvironmentVariableIsEmpty(kInside))
        GTEST_SKIP() << "already inside";
    const InnerRun run = RunInOwnNamespaces(
        QStringLiteral("n"),
        QStringLiteral("ip link set lo up && ip link add own0 type veth peer name own1"
                       " && ip addr add 192.168.77.1/24 brd + dev own0 && ip link set own0 up && ip link set own1 up"),
        QStringLiteral("RemoteBesideOrvaneInside.") + QString::fromStdString(GetParam()), QLatin1String(kInside),
        QStringLiteral("1"));
    for (const QByteArray& line : run.output.split('\n'))
        if (line.contains("link back"))
            std::cout << line.toStdString() << "\n";
    ExpectPassedInside(run);
}

INSTANTIATE_TEST_SUITE_P(EachCase, RemoteBesideOrvane, ::testing::ValuesIn(CasesOf("RemoteBesideOrvaneInside")),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
