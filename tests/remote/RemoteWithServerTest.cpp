// The two programs' code together on loopback: Orvane's remote-control server
// and Nimbra Remote's window. The remote registers, lists the 255 scenes of
// the show it receives, starts one and sees the server report it playing.
#include "LinkTestUtil.h"
#include "RemotePieces.h"
#include "RemoteTestUtil.h"
#include "SceneList.h"
#include "SceneListWnd.h"
#include "SpServer.h"
#include "TestWaits.h"

#include <QHostAddress>
#include <QTimer>
#include <QUdpSocket>

#include <functional>

namespace {

class RemoteWithServer : public remotetest::LinkFixture
{
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        for (int i = 1; i <= 255; ++i) {
            RemoteItemState entry;
            // Accents and a brace in a name cross the link unharmed.
            entry.name = (i == 3 ? QStringLiteral("Intro {warm") : QStringLiteral("Sc\u00e8ne %1").arg(i));
            entry.id = i;
            m_server.m_sceneList.push_back(entry);
            entry.name = QStringLiteral("Program %1").arg(i);
            m_server.m_programList.push_back(entry);
        }
        // What Orvane's main window does with a registration and a scene command.
        QObject::connect(&m_server, &CSpServer::spserverinit, [this](const QString& address) {
            m_server.SendFullState(address);
        });
        QObject::connect(&m_server, &CSpServer::spservermessage, [this](int typ) {
            if (typ != 8 || !m_reports)
                return;
            for (RemoteItemState& e : m_server.m_sceneList)
                e.on = e.id == m_server.m_sceneCommand.id && m_server.m_sceneCommand.on;
            m_server.SendSceneSelected(m_server.m_sceneCommand.id, m_server.m_sceneCommand.on);
        });
    }

    // The server on 127.0.0.1, sending to the remotes' port m_clientPort.
    bool StartServer()
    {
        m_server.SetPorts(0, m_clientPort);
        return m_server.StartServer(QStringLiteral("127.0.0.1"), true);
    }
    // The remote aimed at the server; both sides keep real time: the real
    // clock, the real tick.
    nimbra::Nimbra& StartRemote()
    {
        AimAtServer(m_server.BoundPort(), m_clientPort, m_folder.path());
        nimbra::Seams().warn = [this](QWidget*, const QString&, const QString& text) { m_warnings << text; };
        return Start(false);
    }

    CSpServer m_server;
    const quint16 m_clientPort = FreeLoopbackPort();
    // The main program's part: each scene command is answered with what plays.
    bool m_reports = true;
};

TEST_F(RemoteWithServer, RegistersListsTheShowStartsASceneAndSeesItPlay)
{
    ASSERT_TRUE(StartServer());
    nimbra::Nimbra& remote = StartRemote();
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote.FullStateReceived(); }, kEventWaitMs));
    EXPECT_EQ(m_server.Clients(), QStringList({"127.0.0.1"}));
    EXPECT_FALSE(remote.IsFallback());
    nimbra::CSceneList* scenes = remote.ScenesPage()->List();
    ASSERT_EQ(scenes->Count(), 255);
    EXPECT_EQ(scenes->Entry(254).name, QStringLiteral("Sc\u00e8ne 255"));
    EXPECT_EQ(scenes->Entry(2).name, QStringLiteral("Intro {warm"));
    EXPECT_EQ(remote.ProgramsPage()->List()->Count(), 255);
    EXPECT_EQ(remote.CurrentPage(), static_cast<QWidget*>(remote.ScenesPage()));

    // The user presses scene 7's cell.
    QApplication::processEvents();
    ASSERT_FALSE(scenes->Entry(6).cell.isEmpty());
    remotetest::Click(scenes, scenes->Entry(6).cell.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.m_sceneList[6].on; }, kEventWaitMs));
    EXPECT_EQ(m_server.m_sceneCommand.id, 7);
    // The server's report comes back and the cell stays lit; another scene starts on the server.
    m_server.SendSceneSelected(9, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scenes->Entry(8).on; }, kEventWaitMs));
    EXPECT_FALSE(scenes->Entry(6).on);   // one scene plays at a time

    // Goodbye leaves the server's place free at once.
    QTest::keyClick(&remote, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.Clients().isEmpty(); }, kEventWaitMs));
    EXPECT_TRUE(m_warnings.isEmpty());
}

// A server that forwards a scene command to the other remotes only and
// answers nothing back: the remote lights the cell at the press, and the
// next press asks the scene off. Another remote hears both.
TEST_F(RemoteWithServer, APressLightsTheCellWhereTheServerOnlyForwardsIt)
{
    m_reports = false;
    ASSERT_TRUE(StartServer());
    nimbra::Nimbra& remote = StartRemote();
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote.FullStateReceived(); }, kEventWaitMs));
    remotetest::LoopbackPeer other(m_clientPort, "127.0.0.2", QAbstractSocket::ReuseAddressHint);
    ASSERT_TRUE(other.Bound());
    other.Send(WriteRemoteMessage(RemoteMsgRegister), m_server.BoundPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.Clients().size() == 2; }, kEventWaitMs));
    EXPECT_EQ(m_server.Clients(), QStringList({"127.0.0.1", "127.0.0.2"}));
    nimbra::CSceneList* scenes = remote.ScenesPage()->List();
    QApplication::processEvents();

    for (bool on : {true, false}) {
        remotetest::Click(scenes, scenes->Entry(6).cell.center());
        EXPECT_EQ(scenes->Entry(6).on, on) << "the cell switches at the press";
        ASSERT_TRUE(other.WaitFor(RemoteMsgScene, kEventWaitMs)) << on;
        const remotetest::Datagram& heard = *other.Last(RemoteMsgScene);
        EXPECT_EQ(heard.content.find("id")->toInt(), 7);
        EXPECT_EQ(heard.content.find("s")->toBool(), on);
        EXPECT_EQ(m_server.m_sceneCommand.on, on);
        other.Received().clear();
    }
    EXPECT_TRUE(m_warnings.isEmpty());
}

// Between the remote and the server on loopback: what the remote sends goes
// on as it is; what the server sends back may be dropped or held a while,
// piece by piece of each answer to a registration.
class LossyRelay
{
public:
    // The fate of piece `piece` (from 0) of answer `answer` (from 1): -1 lost,
    // 0 passed at once, else held that many ms.
    using Fate = std::function<int(int answer, int piece)>;

    LossyRelay(quint16 serverPort, Fate fate) : m_serverPort(serverPort), m_fate(std::move(fate))
    {
        m_up.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        m_down.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        QObject::connect(&m_up, &QUdpSocket::readyRead, [this] { Up(); });
        QObject::connect(&m_down, &QUdpSocket::readyRead, [this] { Down(); });
    }
    quint16 RemoteSide() const { return m_up.localPort(); }
    quint16 ServerSide() const { return m_down.localPort(); }
    void AimAtRemote(quint16 port) { m_remotePort = port; }
    int Answers() const { return m_answers; }
    int Lost() const { return m_lost; }

private:
    void Up()
    {
        while (m_up.hasPendingDatagrams()) {
            QByteArray data(int(std::max<qint64>(m_up.pendingDatagramSize(), 0)), '\0');
            m_up.readDatagram(data.data(), data.size());
            if (remotetest::TypeOf(data) == 6) {
                ++m_answers;
                m_piece = 0;
            }
            m_up.writeDatagram(data, QHostAddress(QStringLiteral("127.0.0.1")), m_serverPort);
        }
    }
    void Down()
    {
        while (m_down.hasPendingDatagrams()) {
            QByteArray data(int(std::max<qint64>(m_down.pendingDatagramSize(), 0)), '\0');
            m_down.readDatagram(data.data(), data.size());
            const bool piece = data.endsWith(RemoteChunkMarker);
            const int fate = piece ? m_fate(m_answers, m_piece++) : 0;
            if (fate < 0) {
                ++m_lost;
                continue;
            }
            auto pass = [this, data] {
                m_down.writeDatagram(data, QHostAddress(QStringLiteral("127.0.0.1")), m_remotePort);
            };
            if (fate == 0)
                pass();
            else
                QTimer::singleShot(fate, &m_down, pass);
        }
    }

    QUdpSocket m_up;
    QUdpSocket m_down;
    quint16 m_serverPort;
    quint16 m_remotePort = 0;
    Fate m_fate;
    int m_answers = 0;
    int m_piece = 0;
    int m_lost = 0;
};

// A 255-scene show is dozens of pieces: one lost or late piece no longer
// leaves the remote without a show or on the Wi-Fi interface's ports; it
// asks again, a bounded number of times, in real time.
TEST_F(RemoteWithServer, ARegistrationLosingOrDelayingPiecesIsAskedAgainUntilWhole)
{
    struct Case { const char* what; LossyRelay::Fate fate; int answers; };
    const Case cases[] = {
        {"the third piece of the first answer lost", [](int answer, int piece) { return answer == 1 && piece == 2 ? -1 : 0; }, 2},
        {"the last piece of the first answer too late, its others slow",
         [](int answer, int piece) { return answer == 1 ? (piece >= 20 ? 1500 : 20) : 0; }, 2},
        {"the first piece of two answers lost, the third slow",
         [](int answer, int piece) { return answer <= 2 ? (piece == 0 ? -1 : 0) : 30; }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSpServer server;
        for (const RemoteItemState& e : m_server.m_sceneList)
            server.m_sceneList.push_back(e);
        QObject::connect(&server, &CSpServer::spserverinit, [&server](const QString& address) {
            server.SendFullState(address);
        });
        server.SetPorts(0, 0);
        ASSERT_TRUE(server.StartServer(QStringLiteral("127.0.0.1"), true));
        LossyRelay relay(server.BoundPort(), c.fate);
        server.SetPorts(server.BoundPort(), relay.ServerSide());
        ASSERT_TRUE(server.StartServer(QStringLiteral("127.0.0.1"), true));

        AimAtServer(relay.RemoteSide(), 0, m_folder.path());
        nimbra::Seams().warn = [this](QWidget*, const QString&, const QString& text) { m_warnings << text; };
        relay.AimAtRemote(nimbra::Seams().serverLocalPort);

        nimbra::Nimbra& remote = Start(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return remote.FullStateReceived(); }, kEventWaitMs));
        ASSERT_EQ(remote.ScenesPage()->List()->Count(), 255);
        EXPECT_EQ(remote.ScenesPage()->List()->Entry(254).name, QStringLiteral("Sc\u00e8ne 255"));
        EXPECT_FALSE(remote.IsFallback());
        EXPECT_EQ(relay.Answers(), c.answers);
        EXPECT_TRUE(m_warnings.isEmpty());
        m_remote.reset();
    }
}

} // namespace
