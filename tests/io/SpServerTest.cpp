#include "FailingAllocations.h"
#include "JSONNode.h"
#include "RemotePieces.h"
#include "SpServer.h"
#include "LoopbackPort.h"
#include "ServerEcho.h"
#include "TestWaits.h"
#include "UdpFlood.h"

#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <new>

namespace {

// Installed with SetClock, this clock moves only when Advance is called, so client time-outs
// depend on the test's steps rather than on how long the test takes to run.
class StepClock : public CMediaClock
{
public:
    qint64 NowMs() const override { return m_now; }
    void Advance(qint64 ms) { m_now += ms; }

private:
    qint64 m_now = 1000;
};

// Callers strip the chunk marker first, where there is one, because only the text before it is
// JSON.
JSONNode Parse(const QByteArray& datagram)
{
    return JSONNode::parse(datagram.toStdString());
}

// A remote control on its own loopback address, talking to the server as the
// network remote does.
class TestRemote
{
public:
    // With DontShareAddress a second bind to a port already taken on that address fails rather
    // than sharing it, and SetUp relies on that failure to reject a port.
    bool Bind(const QString& address, quint16 port)
    {
        m_address = address;
        return m_socket.bind(QHostAddress(address), port, QUdpSocket::DontShareAddress);
    }
    quint16 Port() const { return m_socket.localPort(); }
    QString Address() const { return m_address; }

    void Send(const QByteArray& datagram, const QString& to = QStringLiteral("127.0.0.1"))
    {
        m_socket.writeDatagram(datagram, QHostAddress(to), m_serverPort);
    }
    void SetServerPort(quint16 port) { m_serverPort = port; }

    // Everything the server sent this remote before the echo of a keep-alive
    // sent now (to that address).
    QList<QByteArray> Drain(const QString& to = QStringLiteral("127.0.0.1"))
    {
        const serverecho::Heard heard = serverecho::UntilEcho(m_socket, QHostAddress(to), m_serverPort);
        EXPECT_TRUE(heard.echoed) << "no echo for " << m_address.toStdString();
        return heard.datagrams;
    }

private:
    QUdpSocket m_socket;
    QString m_address;
    quint16 m_serverPort = 0;
};

class SpServerTest : public ::testing::Test
{
protected:
    // The clock is installed before the server starts, so every client time stamp comes from
    // StepClock.
    void SetUp() override
    {
        m_server.SetClock(&m_clock);
        // Every remote listens on one port of its own address; find a port free
        // on all of them.
        for (int attempt = 0; attempt < 20 && m_clientPort == 0; ++attempt) {
            // Clearing first closes the sockets from a failed attempt, so their ports are free for
            // the next try.
            m_remotes.clear();
            auto first = std::make_unique<TestRemote>();
            if (!first->Bind(QStringLiteral("127.0.0.2"), 0))
                continue;
            const quint16 port = first->Port();
            m_remotes[2] = std::move(first);
            bool all = true;
            for (int host = 3; host <= 13 && all; ++host) {
                auto remote = std::make_unique<TestRemote>();
                // A failed bind stops the inner loop. The remote is still stored so that the clear
                // on the next attempt closes it.
                all = remote->Bind(QStringLiteral("127.0.0.%1").arg(host), port);
                m_remotes[host] = std::move(remote);
            }
            if (all)
                m_clientPort = port;
        }
        // After 20 attempts without a port that is free on all twelve addresses, the test stops
        // here.
        ASSERT_NE(m_clientPort, 0);
        // The server's own port is learned only from BoundPort after the start, and the remotes
        // are pointed at it in the loop below.
        m_server.SetPorts(0, m_clientPort);
        ASSERT_TRUE(m_server.StartServer(QStringLiteral("127.0.0.1"), true));
        for (auto& entry : m_remotes)
            entry.second->SetServerPort(m_server.BoundPort());
        // Two scenes and one program give the full state something to carry; the full-state test
        // looks for "Chase" at index 1.
        m_server.m_sceneList = {{"Intro", 1, 0, false}, {"Chase", 3, 2, true}};
        m_server.m_programList = {{"Show", 1, 1, false}};
    }

    // 127.0.0.<host>
    TestRemote& Remote(int host) { return *m_remotes.at(host); }

    // The Drain makes sure the registration has been handled before the caller goes on. Its
    // answer, which may be a full state or a refusal, is thrown away.
    void Register(int host)
    {
        Remote(host).Send("{\"typ\":6}");
        Remote(host).Drain();
    }

    // Declared before m_server, so the clock is built before the server and destroyed after it
    // while the server still holds its address.
    StepClock m_clock;
    CSpServer m_server;
    quint16 m_clientPort = 0;
    // Keyed by the last octet of the remote's address, so Remote(5) is 127.0.0.5.
    std::map<int, std::unique_ptr<TestRemote>> m_remotes;
};

// Bound to one address, the server still hears the remotes that register
// by the sub-net's x.y.z.255, as the network remote does before it knows the
// server, and echoes their keep-alives; stopped, it hears nothing there.
TEST_F(SpServerTest, BoundToOneAddressItHearsRegistrationsSentToItsSubnet)
{
    QSignalSpy registered(&m_server, &CSpServer::spserverinit);
    Remote(2).Send("{\"typ\":6}", QStringLiteral("127.0.0.255"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return registered.size() == 1; }, kEventWaitMs));
    EXPECT_EQ(registered[0].at(0).toString(), QStringLiteral("127.0.0.2"));
    EXPECT_EQ(m_server.Clients(), QStringList({"127.0.0.2"}));
    // Host 3 is not registered, yet its keep-alive through the broadcast address is still echoed.
    Remote(3).Send("{\"typ\":1}", QStringLiteral("127.0.0.255"));
    QList<QByteArray> heard;
    // Replies are collected over several Drains, because the echo of the broadcast keep-alive may
    // come after the first barrier.
    EXPECT_TRUE(QTest::qWaitFor([&] { heard += Remote(3).Drain(); return heard.contains("{\"typ\":1}"); },
                                kEventWaitMs));

    m_server.Stop();
    Remote(4).Send("{\"typ\":6}", QStringLiteral("127.0.0.255"));
    // With nothing listening there is no event to wait for, so a fixed quiet wait gives a stray
    // registration time to show.
    QTest::qWait(kQuietWaitMs);   // nothing listens: a registration would show here
    EXPECT_EQ(registered.size(), 1);
    ASSERT_TRUE(m_server.StartServer(QStringLiteral("127.0.0.1"), true));
    // A restart binds a new port, so the remote must be pointed at it again.
    Remote(4).SetServerPort(m_server.BoundPort());   // a free port again
    Remote(4).Send("{\"typ\":6}", QStringLiteral("127.0.0.255"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return registered.size() == 2; }, kEventWaitMs)) << "heard again after a restart";
}

// A clump of junk sent back to back, one datagram longer than a batch or
// far longer, on the server's own address or on the sub-net broadcast it
// also hears, before or after a restart: the next remote still registers,
// gets the full state and its keep-alives echoed.
TEST_F(SpServerTest, AfterAClumpOfJunkARegistrationIsAnsweredAndEchoed)
{
    // This answers each registration with the full state, as the application's handler does.
    QObject::connect(&m_server, &CSpServer::spserverinit, &m_server,
                     [this](const QString& address) { m_server.SendFullState(address); });
    struct Case
    {
        int clump;
        const char* to;
        int host;
        bool restart;
    };
    // Each case uses its own host so that every registration is a new one. The batch-plus-one
    // clump forces the server to read past a batch limit.
    for (const Case& c : {Case{300, "127.0.0.1", 2, false}, Case{CSpServer::kReadBatch + 1, "127.0.0.1", 3, false},
                          Case{300, "127.0.0.255", 4, false}, Case{CSpServer::kReadBatch + 1, "127.0.0.255", 5, false},
                          Case{300, "127.0.0.1", 6, true}, Case{300, "127.0.0.255", 7, true}}) {
        const QString what = QStringLiteral("%1 to %2").arg(c.clump).arg(QLatin1String(c.to));
        // A restart rebinds the port, so every remote is pointed at the new port before it is
        // flooded.
        if (c.restart) {
            ASSERT_TRUE(m_server.StartServer(QStringLiteral("127.0.0.1"), true));
            for (auto& entry : m_remotes)
                entry.second->SetServerPort(m_server.BoundPort());
        }
        // The server owns a socket for each address it hears on; the flood goes to the one whose
        // local address matches the target.
        QUdpSocket* socket = nullptr;
        for (QUdpSocket* s : m_server.findChildren<QUdpSocket*>())
            if (s->localAddress() == QHostAddress(QLatin1String(c.to)))
                socket = s;
        ASSERT_NE(socket, nullptr) << what.toStdString();
        flood::QueueNumbered(m_server.BoundPort(), c.clump, 'x', c.to);
        // The registration is sent only after the server has taken every junk datagram, so it
        // cannot get ahead of the clump.
        ASSERT_TRUE(flood::WaitAllTaken(*socket)) << what.toStdString();

        Remote(c.host).Send("{\"typ\":6}", QLatin1String(c.to));
        const QList<QByteArray> answer = Remote(c.host).Drain(QLatin1String(c.to));
        // The two-scene state fits in one piece, so exactly one datagram arrives before the echo.
        ASSERT_EQ(answer.size(), 1) << what.toStdString();
        EXPECT_EQ(Parse(answer[0].chopped(kRemoteChunkMarkerSize)).find("typ")->toInt(), RemoteMsgFullState);
        EXPECT_TRUE(m_server.Clients().contains(QStringLiteral("127.0.0.%1").arg(c.host))) << what.toStdString();
        // A second barrier that returns nothing shows that the answer and the echo were not sent
        // twice.
        EXPECT_TRUE(Remote(c.host).Drain(QLatin1String(c.to)).isEmpty()) << "echoed again";
    }
}

TEST_F(SpServerTest, RegistrationAcceptsTenClientsAndRefusesTheEleventh)
{
    QSignalSpy init(&m_server, &CSpServer::spserverinit);
    // Ten registrations fill the table: hosts 2 to 11.
    for (int host = 2; host <= 11; ++host)
        Register(host);
    ASSERT_EQ(init.count(), 10);
    EXPECT_EQ(init.at(0).at(0).toString(), QStringLiteral("127.0.0.2"));

    // Registering again keeps one entry but asks for the full state again.
    Register(2);
    // A repeat registration emits spserverinit again, so a full state would be sent again, but
    // Clients() keeps a single entry.
    EXPECT_EQ(init.count(), 11);
    EXPECT_EQ(m_server.Clients().size(), 10);

    Remote(12).Send("{\"typ\":6}");
    // The eleventh remote gets one refusal datagram, typ 2, printed with tab indentation, and is
    // not added.
    EXPECT_EQ(Remote(12).Drain(), QList<QByteArray>{QByteArray("{\n\t\"typ\" : 2\n}")});
    EXPECT_EQ(init.count(), 11);
    EXPECT_FALSE(m_server.Clients().contains(QStringLiteral("127.0.0.12")));

    // A leaving client frees its place; a bye from a stranger changes nothing.
    Remote(13).Send("{\"typ\":3}");
    Remote(13).Drain();
    EXPECT_EQ(m_server.Clients().size(), 10);
    Remote(5).Send("{\"typ\":3}");
    Remote(5).Drain();
    Register(12);
    EXPECT_EQ(init.count(), 12);
    // Clients() lists registration order, so the newcomer that takes the freed place comes last.
    EXPECT_EQ(m_server.Clients().last(), QStringLiteral("127.0.0.12"));
    EXPECT_FALSE(m_server.Clients().contains(QStringLiteral("127.0.0.5")));
}

TEST_F(SpServerTest, RegistrationIsAnsweredWithTheFullStateAsTheMainWindowDoes)
{
    QObject::connect(&m_server, &CSpServer::spserverinit, &m_server,
                     [this](const QString& address) { m_server.SendFullState(address); });
    Remote(2).Send("{\"typ\":6}");
    const QList<QByteArray> pieces = Remote(2).Drain();
    ASSERT_EQ(pieces.size(), 1);
    // The piece ends with the marker even though the whole state fits in one datagram.
    ASSERT_TRUE(pieces[0].endsWith(RemoteChunkMarker));
    const JSONNode root = Parse(pieces[0].chopped(kRemoteChunkMarkerSize));
    EXPECT_EQ(root.find("typ")->toInt(), 7);
    EXPECT_EQ(root.find("content")->find("scn")->find("content")->child(1)->find("n")->toString(), "Chase");
    // The full state goes only to the address given, so the unregistered host 3 hears nothing but
    // its own echo.
    EXPECT_TRUE(Remote(3).Drain().isEmpty());
}

TEST_F(SpServerTest, SilentClientGivesItsPlaceToANewcomer)
{
    for (int host = 2; host <= 11; ++host)
        Register(host);
    // All but 127.0.0.4 keep sending keep-alives every 2 s.
    for (int second = 2; second <= 12; second += 2) {
        m_clock.Advance(2000);
        for (int host = 2; host <= 11; ++host) {
            if (host != 4)
                Remote(host).Drain();
        }
    }
    // Silent for 12 s now: its place goes to the newcomer.
    QSignalSpy init(&m_server, &CSpServer::spserverinit);
    Register(12);
    EXPECT_EQ(init.count(), 1);
    EXPECT_FALSE(m_server.Clients().contains(QStringLiteral("127.0.0.4")));
    EXPECT_EQ(m_server.Clients().size(), 10);

    // With everyone alive the table stays full.
    Remote(13).Send("{\"typ\":6}");
    EXPECT_EQ(Remote(13).Drain().size(), 1);
    EXPECT_EQ(init.count(), 1);
}

TEST_F(SpServerTest, SilenceShorterThanTheTimeOutKeepsThePlace)
{
    for (int host = 2; host <= 11; ++host)
        Register(host);
    // The silence now equals the time-out exactly, and the place is kept, so a client is dropped
    // only once it has been silent longer than that.
    m_clock.Advance(CSpServer::kClientTimeoutMs);
    Remote(12).Send("{\"typ\":6}");
    EXPECT_EQ(Remote(12).Drain().size(), 1);   // the refusal
    EXPECT_EQ(m_server.Clients().size(), 10);
}

TEST_F(SpServerTest, RestartKeepsClientsAndGivesThemAFreshTimeOut)
{
    Register(2);
    QSignalSpy close(&m_server, &CSpServer::spserverclose);
    // 60 s of silence would be far past the time-out if the restart did not restamp the clients.
    m_clock.Advance(60000);
    // Restarting a running server emits spserverclose once for the old sockets but keeps the
    // client table.
    ASSERT_TRUE(m_server.StartServer(QStringLiteral("127.0.0.1"), true));
    EXPECT_EQ(close.count(), 1);
    EXPECT_EQ(m_server.Clients(), QStringList{QStringLiteral("127.0.0.2")});
    Remote(2).SetServerPort(m_server.BoundPort());
    for (int host = 3; host <= 11; ++host) {
        Remote(host).SetServerPort(m_server.BoundPort());
        Register(host);
    }
    Remote(12).SetServerPort(m_server.BoundPort());
    Remote(12).Send("{\"typ\":6}");
    // Host 2 has not sent anything since the 60 s jump, so its place holds only because the
    // restart restamped it.
    EXPECT_EQ(Remote(12).Drain().size(), 1);   // refused: 127.0.0.2 is still fresh

    m_server.Stop();
    EXPECT_EQ(close.count(), 2);
    EXPECT_FALSE(m_server.IsRunning());
    // A second Stop on a stopped server emits no further close.
    m_server.Stop();
    EXPECT_EQ(close.count(), 2);
    // An address that cannot be parsed makes StartServer return false. The table is still kept.
    EXPECT_FALSE(m_server.StartServer(QStringLiteral("not an address"), true));
    EXPECT_FALSE(m_server.IsRunning());
    EXPECT_EQ(m_server.Clients().size(), 10);
}

TEST_F(SpServerTest, KeepAliveIsEchoedByteForByte)
{
    // Unregistered, odd spacing, and bytes after a NUL that the reader ignores.
    const QByteArray keepAlive("{ \"typ\" :1 }\0trailing", 21);
    Remote(3).Send(keepAlive);
    EXPECT_EQ(Remote(3).Drain(), QList<QByteArray>{keepAlive});
}

TEST_F(SpServerTest, AddressRequestIsAnsweredWithTheStartAddress)
{
    Remote(2).Send("{\"typ\":4}");
    const QList<QByteArray> received = Remote(2).Drain();
    ASSERT_EQ(received.size(), 1);
    // The answer, typ 5, carries the address the server was started on.
    EXPECT_EQ(received[0], QByteArray("{\n\t\"typ\" : 5,\n\t\"content\" : {\n\t\t\"ip\" : \"127.0.0.1\"\n\t}\n}"));
}

TEST_F(SpServerTest, CommandIsForwardedToTheOthersNotTheSender)
{
    Register(2);
    Register(3);
    Register(4);
    QSignalSpy message(&m_server, &CSpServer::spservermessage);
    // Only the scene command is stored in m_sceneCommand, as its id and its "s" flag.
    const QByteArray command("{\"typ\": 8, \"content\": {\"id\": 3, \"s\": true}}");
    Remote(2).Send(command);
    // The sender gets nothing back but its own echo, while the other two clients get the command
    // byte for byte.
    EXPECT_TRUE(Remote(2).Drain().isEmpty());
    EXPECT_EQ(Remote(3).Drain(), QList<QByteArray>{command});
    EXPECT_EQ(Remote(4).Drain(), QList<QByteArray>{command});
    ASSERT_EQ(message.count(), 1);
    EXPECT_EQ(message.at(0).at(0).toInt(), 8);
    EXPECT_EQ(m_server.m_sceneCommand.id, 3);
    EXPECT_TRUE(m_server.m_sceneCommand.on);

    // A stranger's command is neither stored nor passed on.
    Remote(5).Send("{\"typ\": 8, \"content\": {\"id\": 1, \"s\": false}}");
    Remote(5).Drain();
    EXPECT_TRUE(Remote(3).Drain().isEmpty());
    EXPECT_EQ(message.count(), 1);
    EXPECT_EQ(m_server.m_sceneCommand.id, 3);
}

TEST_F(SpServerTest, ContentBeforeTypIsIgnored)
{
    Register(2);
    Register(3);
    QSignalSpy message(&m_server, &CSpServer::spservermessage);
    // The reader needs "typ" before "content"; in this order the command is neither forwarded nor
    // stored, and the scene id keeps its starting -1.
    Remote(2).Send("{\"content\": {\"id\": 3, \"s\": true}, \"typ\": 8}");
    Remote(2).Drain();
    EXPECT_TRUE(Remote(3).Drain().isEmpty());
    EXPECT_EQ(message.count(), 0);
    EXPECT_EQ(m_server.m_sceneCommand.id, -1);
}

TEST_F(SpServerTest, EmptyDatagramIsConsumedAndTheNextHandled)
{
    // The empty datagram must be read and dropped; otherwise the address request behind it would
    // not be answered.
    Remote(2).Send(QByteArray());
    Remote(2).Send("{\"typ\":4}");
    EXPECT_EQ(Remote(2).Drain().size(), 1);
}

TEST_F(SpServerTest, FullStateGoesOutInPiecesOfAThousandCharacters)
{
    Register(2);
    // Size the full state through one scene name: each name byte is one
    // character of the text.
    const auto piecesFor = [this](int nameLength) {
        m_server.m_sceneList = {{QByteArray(nameLength, 'x'), 1, 0, false}};
        m_server.m_programList.clear();
        m_server.SendFullState(QStringLiteral("127.0.0.2"));
        return Remote(2).Drain();
    };
    // total is the text length with a one-byte name. A name of 1 + n - total bytes then makes the
    // text exactly n bytes long.
    int total = 0;
    for (const QByteArray& piece : piecesFor(1))
        total += piece.size() - kRemoteChunkMarkerSize;

    struct Case { int textLength; QList<int> sizes; };
    // Pieces carry up to 1000 bytes of text and then the marker. For example, 2500 bytes split as
    // 1000, 1000 and 500, so the sizes are each of those plus the marker; 1001 bytes leave a
    // one-byte last piece.
    for (const Case& c : {Case{2500, {1003, 1003, 503}}, Case{1000, {1003}}, Case{1001, {1003, 4}}}) {
        const QList<QByteArray> pieces = piecesFor(1 + c.textLength - total);
        QList<int> sizes;
        for (const QByteArray& piece : pieces) {
            sizes << piece.size();
            EXPECT_TRUE(piece.endsWith(RemoteChunkMarker));
        }
        EXPECT_EQ(sizes, c.sizes) << c.textLength;
    }
}

// A full state that runs out of memory while it is written goes out not at
// all, never in part, so no remote gathers half a state; the server reads
// and answers on, and with its memory the state goes out whole.
TEST_F(SpServerTest, FullStateShortOfMemoryGoesOutWholeOrNotAtAll)
{
    Register(2);
    m_server.m_sceneList.clear();
    // Sixty scenes make the state long enough to span several pieces, so a failure part way
    // through could otherwise leave some pieces sent.
    for (int i = 1; i <= 60; ++i)
        m_server.m_sceneList.push_back({QByteArray("Scene ") + QByteArray::number(i), i, 0, false});
    bool thrown = false;
    const int refusals = FailingAllocations::EveryFailure(
        nullptr,
        [&] {
            // The flag is cleared on every run, so the check sees whether this run threw.
            thrown = false;
            try {
                m_server.SendFullState(QStringLiteral("127.0.0.2"));
            } catch (const std::bad_alloc&) {
                thrown = true;
            }
        },
        [&] {
            EXPECT_TRUE(thrown);
            // A run that ran out of memory must leave nothing in flight for the remote: no pieces
            // before the echo.
            EXPECT_EQ(Remote(2).Drain(), QList<QByteArray>());
        },
        7);
    // More than ten refused runs show that the failure hit many different allocations in the
    // writer.
    EXPECT_GT(refusals, 10);
    // The pieces waiting after the loop come from a run that had its memory, and they must join to
    // one complete state.
    const QList<QByteArray> pieces = Remote(2).Drain();
    ASSERT_GE(pieces.size(), 2);
    QByteArray text;
    for (const QByteArray& piece : pieces)
        text += piece.chopped(kRemoteChunkMarkerSize);
    EXPECT_EQ(Parse(text).find("typ")->toInt(), RemoteMsgFullState) << text.toStdString();
    EXPECT_TRUE(text.contains("\"Scene 60\""));
}

TEST_F(SpServerTest, FullStateCarriesNamesWithBracesAndAccentsIntact)
{
    Register(2);
    Register(3);
    // The name mixes braces, quotes and multi-byte UTF-8 characters. Forty copies make the text
    // span more than two pieces, so the splits fall inside the name.
    const QByteArray name = QStringLiteral("Entrée {chœur} \"A\" }} ünd ✓ ").toUtf8().repeated(40);
    m_server.m_sceneList = {{"Intro", 1, 0, false}, {name, 2, 3, true}};
    m_server.m_programList = {{"{", 4, 1, false}};
    m_server.m_color = {true, true, 1, 2, 3, 4};
    m_server.m_playback.hold = true;
    m_server.m_playback.dim = 80;
    // An empty address sends to every registered client, so both remotes must get identical
    // pieces.
    m_server.SendFullState(QString());

    const QList<QByteArray> pieces = Remote(3).Drain();
    ASSERT_GT(pieces.size(), 2);
    EXPECT_EQ(Remote(2).Drain(), pieces);

    // Joined as a remote joins them: the braces balance only once all pieces
    // are in, and the whole parses back.
    QByteArray text;
    for (int i = 0; i < pieces.size(); ++i) {
        ASSERT_TRUE(pieces[i].endsWith(RemoteChunkMarker));
        // No piece may carry more than kRemoteChunkSize bytes of text before its marker.
        ASSERT_LE(pieces[i].size(), kRemoteChunkSize + kRemoteChunkMarkerSize);
        text += pieces[i].left(pieces[i].size() - kRemoteChunkMarkerSize);
        EXPECT_EQ(text.count('{') == text.count('}'), i == pieces.size() - 1) << i;
    }
    const JSONNode root = Parse(text);
    ASSERT_EQ(root.find("typ")->toInt(), 7);
    const JSONNode& content = *root.find("content");
    // The content holds four groups, scn first and cmd last.
    ASSERT_EQ(content.childCount(), 4);
    EXPECT_EQ(content.child(0)->name(), "scn");
    EXPECT_EQ(content.child(3)->name(), "cmd");
    const JSONNode& scenes = *content.find("scn")->find("content");
    ASSERT_EQ(scenes.childCount(), 2);
    EXPECT_EQ(QByteArray::fromStdString(scenes.child(1)->find("n")->toString()), name);
    EXPECT_EQ(scenes.child(1)->find("id")->toInt(), 2);
    EXPECT_EQ(scenes.child(1)->find("l")->toInt(), 3);
    EXPECT_TRUE(scenes.child(1)->find("s")->toBool());
    EXPECT_EQ(content.find("prg")->find("content")->child(0)->find("n")->toString(), "{");
    const JSONNode& color = *content.find("clr")->find("content");
    EXPECT_TRUE(color.find("rgbw")->toBool());
    EXPECT_EQ(color.find("color")->find("w")->toInt(), 4);
    const JSONNode& commands = *content.find("cmd")->find("content");
    EXPECT_TRUE(commands.find("hold")->toBool());
    EXPECT_EQ(commands.find("dim")->toInt(), 80);
    // Speed was never set, so it carries its reset value of 50.
    EXPECT_EQ(commands.find("speed")->toInt(), 50);
}

TEST_F(SpServerTest, ColourAndPlaybackEachKeepTheirNewestPush)
{
    Register(2);
    Register(3);
    // Colour and playback pushes wait for the next OnTimer; the second colour push replaces the
    // first, so only 10, 20, 30, 40 goes out.
    m_server.SendColorState(1, 2, 3, 4, false, true);
    m_server.SendColorState(10, 20, 30, 40, true, true);
    m_server.SendPlaybackState(true, false, true, false, 70, 30);
    m_server.OnTimer();
    const QList<QByteArray> received = Remote(3).Drain();
    // One tick sends colour first (typ 10) and then playback (typ 11).
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0], QByteArray("{\n\t\"typ\" : 10,\n\t\"content\" : {\n\t\t\"rgbw\" : true,\n\t\t\"s\" : true,"
                                      "\n\t\t\"color\" : {\n\t\t\t\"r\" : 10,\n\t\t\t\"g\" : 20,\n\t\t\t\"b\" : 30,"
                                      "\n\t\t\t\"w\" : 40\n\t\t}\n\t}\n}"));
    EXPECT_EQ(received[1], QByteArray("{\n\t\"typ\" : 11,\n\t\"content\" : {\n\t\t\"bo\" : true,\n\t\t\"next\" : true,"
                                      "\n\t\t\"prev\" : false,\n\t\t\"white\" : false,\n\t\t\"hold\" : false,"
                                      "\n\t\t\"dim\" : 70,\n\t\t\"speed\" : 30\n\t}\n}"));
    EXPECT_EQ(Remote(2).Drain(), received);

    // Sent once; a tick with nothing pending sends nothing.
    m_server.OnTimer();
    EXPECT_TRUE(Remote(3).Drain().isEmpty());

    // Scenes and programs go out at once.
    m_server.SendProgramSelected(4, true);
    EXPECT_EQ(Remote(3).Drain(), QList<QByteArray>{QByteArray("{\n\t\"typ\" : 9,\n\t\"content\" : {\n\t\t\"id\" : 4,"
                                                              "\n\t\t\"s\" : true\n\t}\n}")});

    // While stopped a tick drops the pending push.
    m_server.SendColorState(5, 5, 5, 5, false, false);
    m_server.Stop();
    m_server.OnTimer();
    ASSERT_TRUE(m_server.StartServer(QStringLiteral("127.0.0.1"), true));
    Remote(3).SetServerPort(m_server.BoundPort());
    m_server.OnTimer();
    EXPECT_TRUE(Remote(3).Drain().isEmpty());
}

TEST(SpServerReadersTest, CommandsAreCheckedBeforeTheyAreStored)
{
    // No socket is started. DispatchPacket is called with a sender address as if a datagram had
    // come from it.
    CSpServer server;
    // Four universes make univ 0 to 3 valid; the univ 4 case below is refused.
    server.SetUniverseCount(4);
    server.m_sceneList = {{"Intro", 1, 0, false}, {"Chase", 2, 0, false}};
    server.m_programList = {{"Show", 1, 0, false}};
    const QString sender = QStringLiteral("127.0.0.2");
    // Registration comes first, because commands from an unregistered sender are ignored.
    server.DispatchPacket("{\"typ\":6}", sender);
    QSignalSpy message(&server, &CSpServer::spservermessage);

    struct Case { const char* datagram; bool accepted; };
    // The accepted and refused pairs mark the limits checked: a scene or program id must be in its
    // list; colour levels 0 to 255; dim 0 to 100; speed not negative; chan 0 to 511; level 0 to
    // 255; univ below the universe count; no unknown type; content must be an object.
    const Case cases[] = {
        {R"({"typ":8,"content":{"id":2,"s":true}})", true},
        {R"({"typ":8,"content":{"id":3,"s":true}})", false},    // no such scene
        {R"({"typ":8,"content":{"s":true}})", false},           // no id
        {R"({"typ":9,"content":{"id":1}})", true},
        {R"({"typ":9,"content":{"id":2}})", false},
        {R"({"typ":10,"content":{"rgbw":true,"color":{"r":0,"g":255}}})", true},
        {R"({"typ":10,"content":{"color":{"r":256}}})", false},
        {R"({"typ":10,"content":{"color":{"w":-1}}})", false},
        {R"({"typ":11,"content":{"dim":100,"speed":0}})", true},
        {R"({"typ":11,"content":{"dim":101}})", false},
        {R"({"typ":11,"content":{"speed":-5}})", false},
        {R"({"typ":12,"content":{"chan":511,"univ":3,"level":255,"s":true}})", true},
        {R"({"typ":12,"content":{"chan":512,"univ":0,"level":1}})", false},
        {R"({"typ":12,"content":{"chan":-1,"univ":0,"level":1}})", false},
        {R"({"typ":12,"content":{"chan":0,"univ":4,"level":1}})", false},   // beyond the show
        {R"({"typ":12,"content":{"chan":0,"univ":-1,"level":1}})", false},
        {R"({"typ":12,"content":{"chan":0,"univ":0,"level":256}})", false},
        {R"({"typ":14,"content":{}})", false},
        {R"({"typ":8,"content":[1]})", false},
    };
    for (const Case& c : cases) {
        message.clear();
        server.DispatchPacket(c.datagram, sender);
        EXPECT_EQ(message.count(), c.accepted ? 1 : 0) << c.datagram;
    }
    // Refused commands left the accepted ones in place.
    EXPECT_EQ(server.m_sceneCommand.id, 2);
    EXPECT_TRUE(server.m_sceneCommand.on);
    EXPECT_EQ(server.m_programCommand.id, 1);
    EXPECT_FALSE(server.m_programCommand.on);
    EXPECT_TRUE(server.m_color.rgbw);
    EXPECT_EQ(server.m_color.r, 0);
    EXPECT_EQ(server.m_color.g, 255);
    // The accepted colour command gave no "b", and a missing level reads as 255.
    EXPECT_EQ(server.m_color.b, 255);   // missing levels read as 255
    EXPECT_EQ(server.m_playback.dim, 100);
    EXPECT_EQ(server.m_playback.speed, 0);
    EXPECT_EQ(server.m_channel.chan, 511);
    EXPECT_EQ(server.m_channel.univ, 3);
    EXPECT_EQ(server.m_channel.level, 255);
    EXPECT_TRUE(server.m_channel.on);
}

TEST(SpServerReadersTest, MissingMembersTakeTheResetValues)
{
    CSpServer server;
    const QString sender = QStringLiteral("127.0.0.2");
    server.DispatchPacket("{\"typ\":6}", sender);
    // The dim is set away from its reset value so the test can see that a missing "dim" is reset
    // rather than kept.
    server.m_playback.dim = 10;
    server.DispatchPacket(R"({"typ":11,"content":{"bo":true}})", sender);
    EXPECT_TRUE(server.m_playback.bo);
    EXPECT_EQ(server.m_playback.dim, 50);
    EXPECT_EQ(server.m_playback.speed, 50);
    // A "color" that is not an object leaves every level at 255, and a missing "rgbw" reads as
    // false.
    server.DispatchPacket(R"({"typ":10,"content":{"s":true,"color":7}})", sender);
    EXPECT_FALSE(server.m_color.rgbw);
    EXPECT_TRUE(server.m_color.on);
    EXPECT_EQ(server.m_color.r, 255);
    EXPECT_EQ(server.m_color.w, 255);
}

TEST(SpServerReadersTest, UniverseCommandFillsOnlyValidChannels)
{
    CSpServer server;
    server.SetUniverseCount(3);
    const QString sender = QStringLiteral("127.0.0.2");
    server.DispatchPacket("{\"typ\":6}", sender);
    QSignalSpy message(&server, &CSpServer::spservermessage);

    // Of these entries only channels 0 and 511 are valid. 512 is out of range, level 300 is too
    // high, "x" is not an object and one entry has no "c"; each of these is skipped without
    // refusing the whole command.
    server.DispatchPacket(R"({"typ":13,"content":{"universe":2,"channels":[
        {"c":0,"l":255,"s":true}, {"c":512,"l":1,"s":true}, {"c":5,"l":300,"s":true},
        "x", {"l":4,"s":true}, {"c":511,"l":9,"s":false}]}})", sender);
    ASSERT_EQ(message.count(), 1);
    EXPECT_EQ(server.m_universe, 2);
    // One record is kept per universe, three here, as set by SetUniverseCount.
    ASSERT_EQ(server.m_universeRecords.size(), 3u);
    const SpUniverseRecord& record = *server.m_universeRecords[2];
    EXPECT_EQ(record.present[0], 1);
    EXPECT_EQ(record.level[0], 255);
    EXPECT_EQ(record.on[0], 1);
    EXPECT_EQ(record.present[511], 1);
    EXPECT_EQ(record.level[511], 9);
    EXPECT_EQ(record.on[511], 0);
    // Channel 5 came with level 300, so it is not marked present.
    EXPECT_EQ(record.present[5], 0);
    int present = 0;
    for (const quint8 flag : record.present)
        present += flag;
    EXPECT_EQ(present, 2);

    // Outside 0-31 or beyond the show: announced with -1, nothing stored.
    for (const char* universe : {"40", "-1", "3", "99999999999"}) {
        message.clear();
        server.DispatchPacket(QByteArray("{\"typ\":13,\"content\":{\"universe\":") + universe
                                  + ",\"channels\":[{\"c\":1,\"l\":1,\"s\":true}]}}",
                              sender);
        EXPECT_EQ(message.count(), 1) << universe;
        EXPECT_EQ(server.m_universe, -1) << universe;
        EXPECT_EQ(server.m_universeRecords.size(), 3u) << universe;
    }
    // Channels before the universe end the reading.
    server.DispatchPacket(R"({"typ":13,"content":{"channels":[{"c":3,"l":1,"s":true}],"universe":1}})", sender);
    EXPECT_EQ(server.m_universe, -1);
    EXPECT_EQ(server.m_universeRecords[1]->present[3], 0);
}

}   // namespace

// A registered client sending commands as fast as it can, or anyone sending
// junk, never holds the 25 ms tick back: the server reads a batch at a time.
TEST(SpServerFloodTest, TickKeepsItsTurnUnderAFlood)
{
    // This test sits outside the fixture and uses a free loopback port for the client side,
    // because it needs no remotes on other addresses.
    CSpServer server;
    server.SetPorts(0, FreeLoopbackPort());
    ASSERT_TRUE(server.StartServer(QStringLiteral("127.0.0.1"), true));
    // Scene id 1 is added so that the flooded typ 8 commands for id 1 are accepted and counted.
    RemoteItemState scene;
    scene.id = 1;
    server.m_sceneList.push_back(scene);
    auto* socket = server.findChild<QUdpSocket*>();
    ASSERT_NE(socket, nullptr);

    // Two full batches plus one datagram force at least three reads, so there are at least two
    // gaps in which the tick must run.
    const int queued = 2 * CSpServer::kReadBatch + 1;
    flood::QueueNumbered(server.BoundPort(), queued, ' ');
    EXPECT_TRUE(flood::TickRanBetweenBatches(*socket, queued));

    QSignalSpy registered(&server, &CSpServer::spserverinit);
    QUdpSocket client;
    client.writeDatagram(QByteArray("{\"typ\":6}"), QHostAddress(QStringLiteral("127.0.0.1")), server.BoundPort());
    ASSERT_TRUE(registered.wait(kEventWaitMs));
    int commands = 0;
    QObject::connect(&server, &CSpServer::spservermessage, [&](int) { ++commands; });
    flood::Sender sender(server.BoundPort(), QByteArray("{\"typ\":8,\"content\":{\"id\":1,\"s\":true}}"));
    // All 20 ticks must fire while the registered sender floods commands, and the command count
    // shows that the commands were still being handled.
    EXPECT_EQ(flood::TicksDuringFlood(sender, 20), 20);
    EXPECT_GT(commands, 0);
}
