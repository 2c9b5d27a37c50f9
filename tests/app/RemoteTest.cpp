// The remote-control server as a network remote meets it: started by the
// settings, it answers a client on loopback with the show's scenes, and the
// client's commands reach the show and the Art-Net outputs through the main
// window. MIDI messages go to whoever waits for them.
#include "OutputTestSupport.h"

#include "AppSettings.h"
#include "EditShell.h"
#include "PlayingScene.h"
#include "SceneKeyDlg.h"
#include "ServerEcho.h"
#include "SpServer.h"

#include <QAction>
#include <QRadioButton>
#include <QTest>

using namespace output_test;

namespace {

// A network remote on 127.0.0.1.
class Client
{
public:
    // Binding to port 0 lets the system pick a free loopback port, which Port() reports;
    // StartWithRemote hands that port to the window as the remote's client port, and a failed bind
    // shows up there as a failed IsBound expectation.
    Client() { m_bound = m_socket.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0); }
    bool IsBound() const { return m_bound; }
    quint16 Port() const { return m_socket.localPort(); }
    void SetServerPort(quint16 port) { m_serverPort = port; }

    void Send(const QByteArray& datagram)
    {
        // Until SetServerPort is called the destination port is 0; StartWithRemote sets it only
        // when the window has a server.
        m_socket.writeDatagram(datagram, QHostAddress(QStringLiteral("127.0.0.1")), m_serverPort);
    }
    // Everything the server sent before the echo of a keep-alive sent now,
    // one datagram after the other.
    QByteArray Receive()
    {
        // A false echoed means no echo came back in time; the datagrams are joined with no
        // separator, so callers search the result with contains rather than parse it.
        const serverecho::Heard heard =
            serverecho::UntilEcho(m_socket, QHostAddress(QStringLiteral("127.0.0.1")), m_serverPort);
        EXPECT_TRUE(heard.echoed) << "the server no longer answers";
        return heard.datagrams.join();
    }

private:
    QUdpSocket m_socket;
    quint16 m_serverPort = 0;
    bool m_bound = false;
};

class RemoteTest : public WindowTest
{
protected:
    // The dimmer show with scenes a remote may or may not be offered.
    bool WriteShow(const QString& path)
    {
        return WriteDimmerShow(path, Orvane::kRoutingArtNet, {}, [](PlaybackHarness& play, const QList<CFixture*>& dimmers) {
            // "Fade" is id 1: a pass of 2040 ms.
            CScene* once = play.AddScene(QStringLiteral("Once"), 0, 1);   // id 2: only a first fade, once
            play.Set(play.AddStep(once, 500, 0), dimmers[1], 0, 255);
            CScene* looped = play.AddScene(QStringLiteral("Looped"), 0, 0);   // id 3: that fade for ever
            play.Set(play.AddStep(looped, 500, 0), dimmers[1], 0, 255);
            CScene* hidden = play.AddScene(QStringLiteral("Hidden"));   // id 4: not on the live board
            play.Set(play.AddStep(hidden, 0, 500), dimmers[2], 0, 255);
            hidden->m_live = 0;
        });
    }

    Orvane* StartWithRemote(int remoteStartMode)
    {
        // These are expectations rather than assertions because the helper returns a window; the
        // test goes on after a failed bind and fails later.
        EXPECT_TRUE(m_client.IsBound());
        EXPECT_TRUE(m_node.IsBound());
        AimArtNetAt(m_node, [remoteStartMode](AppSettings& settings) { settings.m_remoteStartMode = remoteStartMode; });
        // Port 0 lets the server choose a free port, read back below through BoundPort, while the
        // client port is the one the client socket is bound to.
        m_environment.m_remoteServerPort = 0;
        m_environment.m_remoteClientPort = m_client.Port();
        EXPECT_TRUE(WriteShow(Path("show.dv2")));
        Orvane* window = Start(Path("show.dv2"));
        // RemoteServer() is null when the start mode has not started a server, as with modes 0 and
        // 2 below, and the client then keeps port 0.
        if (window->RemoteServer())
            m_client.SetServerPort(window->RemoteServer()->BoundPort());
        return window;
    }


    // Dimmer levels at the node after some ticks.
    std::array<quint8, 512> LevelsAfter(int ticks)
    {
        // Clearing first makes back() a packet sent after these ticks, never one left over from an
        // earlier call.
        m_node.received.clear();
        Ticks(ticks, 40);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_node.received.empty(); }, kEventWaitMs)) << "no levels reached the node";
        // Reads any datagrams already waiting, so back() is the latest level packet.
        QCoreApplication::processEvents();
        // An empty list yields all zeros instead of calling back() on nothing; the expectation
        // above has already reported the failure.
        return m_node.received.empty() ? std::array<quint8, 512>{} : m_node.received.back().levels;
    }

    Client m_client;
    ArtNode m_node{QStringLiteral("127.0.0.2"), 0, {0}};
};

TEST_F(RemoteTest, ServerStartedBySettingsOffersTheLiveScenesAndAClientStartsOne)
{
    Orvane* window = StartWithRemote(1);
    ASSERT_TRUE(window->IsRemoteServerRunning());
    // The toggle entry now reads "Stop", which shows that start mode 1 started the server together
    // with the window.
    EXPECT_EQ(Action("Stop Smartphones server")->toolTip(), "Stop Smartphones server");
    EXPECT_FALSE(window->IsNetworkFailed(Orvane::kIndicatorRemote));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsArtNetEnabled(); }, kEventWaitMs)) << "the node never answered";

    // Type 6 asks for the full state, and the scene names appear in it as quoted strings.
    m_client.Send(R"({"typ":6})");
    const QByteArray state = m_client.Receive();
    EXPECT_TRUE(state.contains("\"Fade\"")) << state.toStdString();
    EXPECT_TRUE(state.contains("\"Looped\""));
    EXPECT_FALSE(state.contains("\"Once\"")) << "one pass of a first fade only is nothing to start";
    EXPECT_FALSE(state.contains("\"Hidden\""));

    // Scene commands belong to the live board: ignored while it is closed.
    m_client.Send(R"({"typ":8,"content":{"id":1,"s":true}})");
    // Waiting for the echo of a keep-alive sent after the command gives the server time to handle
    // the command before the checks below.
    m_client.Receive();
    EXPECT_FALSE(window->Project().m_playingEntry);
    EXPECT_EQ(LevelsAfter(10)[0], 0);

    Action("Live Board")->trigger();
    ASSERT_TRUE(window->IsLiveOpen());
    // Empties whatever arrived while the board opened, so the next command is not read against
    // stale datagrams.
    m_client.Receive();
    m_client.Send(R"({"typ":8,"content":{"id":1,"s":true}})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Project().m_playingEntry != nullptr; }, kEventWaitMs));
    EXPECT_EQ(window->Project().m_playingEntry->m_scene->m_name, "Fade");
    // Each call ticks further on, so later is taken 30 ticks in, against 10 for early; a rising
    // fade must give the larger level.
    const quint8 early = LevelsAfter(10)[0];
    const quint8 later = LevelsAfter(20)[0];
    EXPECT_GT(later, early) << "the fade reaches the node";
    EXPECT_GT(later, 0);

    // Closing the live board leaves the live mode.
    Action("Live Board")->trigger();
    EXPECT_FALSE(window->IsLiveOpen());
    // Closing the board must also reset the render's live mode to 0, not just hide the window.
    EXPECT_EQ(window->Project().m_render.m_liveMode, 0);
}

TEST_F(RemoteTest, ChannelCommandsReachTheOutputsOnlyInsideTheShow)
{
    Orvane* window = StartWithRemote(1);
    ASSERT_TRUE(window->IsRemoteServerRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsArtNetEnabled(); }, kEventWaitMs));
    m_client.Send(R"({"typ":6})");
    m_client.Receive();

    // Each datagram names a universe or channel outside the show, and after its echo the override
    // list must still be empty.
    struct Case { const char* what; QByteArray datagram; };
    for (const Case& c : {Case{"universe past the show", R"({"typ":12,"content":{"chan":3,"univ":40,"level":99,"s":true}})"},
                          {"negative universe", R"({"typ":12,"content":{"chan":3,"univ":-1,"level":99,"s":true}})"},
                          {"channel past 512", R"({"typ":12,"content":{"chan":600,"univ":0,"level":99,"s":true}})"},
                          {"universe list past the show", R"({"typ":13,"content":{"universe":31,"channels":[{"c":1,"l":9,"s":true}]}})"}}) {
        m_client.Send(c.datagram);
        m_client.Receive();
        EXPECT_TRUE(window->Project().m_remoteChannels.isEmpty()) << c.what;
    }

    m_client.Send(R"({"typ":12,"content":{"chan":3,"univ":0,"level":200,"s":true}})");
    // Channel N of universe 0 lands at levels[N], so this 200 is read at index 3 and the 77 below
    // at index 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Project().m_remoteChannels.isEmpty(); }, kEventWaitMs));
    EXPECT_EQ(LevelsAfter(2)[3], 200);
    m_client.Send(R"({"typ":13,"content":{"universe":0,"channels":[{"c":2,"l":77,"s":true}]}})");
    // A size of 2 shows that the list command for channel 2 adds an override beside channel 3's
    // instead of replacing it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Project().m_remoteChannels.size() == 2; }, kEventWaitMs));
    EXPECT_EQ(LevelsAfter(2)[2], 77);

    // The server's end takes the overrides with it.
    Action("Stop Smartphones server")->trigger();
    // Stopping the server drops the overrides and deletes the server object, and the menu entry
    // turns back to "Start".
    EXPECT_TRUE(window->Project().m_remoteChannels.isEmpty());
    EXPECT_FALSE(window->IsRemoteServerRunning());
    EXPECT_FALSE(window->RemoteServer());
    EXPECT_TRUE(Action("Start Smartphones server"));
}

TEST_F(RemoteTest, StartModeTwoWaitsForTheLiveBoard)
{
    // Mode 2 leaves the server stopped at start and starts it only when the live board opens.
    Orvane* window = StartWithRemote(2);
    EXPECT_FALSE(window->IsRemoteServerRunning());
    Action("Live Board")->trigger();
    EXPECT_TRUE(window->IsRemoteServerRunning());
}

TEST_F(RemoteTest, NetworkRemoteAndAddressEntries)
{
    Orvane* window = StartWithRemote(0);
    EXPECT_FALSE(window->IsRemoteServerRunning());
    // Every enabled, visible action without text is triggered, and exactly one program start must
    // follow.
    for (QAction* action : window->findChildren<QAction*>())
        if (action->text().isEmpty() && action->isEnabled() && action->isVisible())
            action->trigger();   // the network remote, an icon only
    ASSERT_EQ(m_dialogs->started.size(), 1);
    // The started program is looked for in the folder of the test's temporary directory.
    EXPECT_EQ(QFileInfo(m_dialogs->started[0]).absolutePath(), QFileInfo(m_dir.path()).absoluteFilePath());
    Action("Show IP Address")->trigger();
    ASSERT_EQ(m_dialogs->informations.size(), 1);
    // The address entry reports through an information dialog whose text starts with "IP: ".
    EXPECT_TRUE(m_dialogs->informations[0].startsWith("IP: "));
}

TEST_F(RemoteTest, MidiGoesToTheSceneKeyDialogThenTheTriggerDialogNeverBoth)
{
    Orvane* window = StartWithRemote(0);
    QStringList trigger;
    auto send = [&] {
        emit window->Midi().noteOn(1, 60, 100);
        emit window->Midi().noteOff(1, 60, 0);
        emit window->Midi().controlChange(2, 7, 99);
        emit window->Midi().programChange(3, 5);
        emit window->Midi().pitchWheel(3, 5);
        QCoreApplication::processEvents();
    };
    // With no target set nothing is recorded, and the four entries expected below show that
    // nothing from this first send was held back.
    send();   // nobody waits
    window->SetTriggerMidiTarget([&trigger](int kind, int channel, int number, int value) {
        trigger << QStringLiteral("%1 %2 %3 %4").arg(kind).arg(channel).arg(number).arg(value);
    });
    send();
    // Kind 1 is a note, its velocity cut down to 1 or 0; kind 2 is a controller; kind 3 is a
    // program change with value -1; the pitch wheel yields no entry.
    EXPECT_EQ(trigger, (QStringList{"1 1 60 1", "1 1 60 0", "2 2 7 99", "3 3 5 -1"}));

    // A scene key dialog learning its trigger comes first.
    CSceneKeyDlg keyDialog(window->Project().m_scenes[0], window->Project(), window);
    // The shell holds a raw pointer to this stack dialog, so it must be cleared again before
    // keyDialog goes out of scope.
    EditShell().m_keyDlg = &keyDialog;
    emit window->Midi().programChange(3, 5);
    QCoreApplication::processEvents();
    EditShell().m_keyDlg = nullptr;
    EXPECT_EQ(trigger.size(), 4) << "the trigger dialog waits behind it";
    QRadioButton* programChange = nullptr;
    for (QRadioButton* radio : keyDialog.findChildren<QRadioButton*>())
        if (radio->text() == "Midi Prog Change")
            programChange = radio;
    ASSERT_TRUE(programChange);
    // The learned program change selects the dialog's "Midi Prog Change" option.
    EXPECT_TRUE(programChange->isChecked());

    // The live board takes them while it is open.
    Action("Live Board")->trigger();
    send();
    // While the live board is open the trigger target gets nothing, and after it closes an empty
    // target receives nothing either.
    EXPECT_EQ(trigger.size(), 4);
    Action("Live Board")->trigger();
    window->SetTriggerMidiTarget({});
    send();
    EXPECT_EQ(trigger.size(), 4);
}

} // namespace
