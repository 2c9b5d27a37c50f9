// The bytes both programs put on the wire, datagram by datagram, for every
// message type: Orvane's remote-control server and Nimbra Remote's link, on
// loopback through their real sockets, compared with recordings in
// data/wire/. A peer of either program that was written against those bytes
// keeps working; a member renamed, moved or written in another layout on one
// side fails here.
//
// The recordings were made by this test with ORVANE_RECORD_WIRE=1 set, which
// writes what it receives instead of comparing. Nobody sends a universe
// message or an address request but the forwarding server; theirs are the
// bytes of the message writer.
#include "LinkTestUtil.h"
#include "RemoteContent.h"
#include "RemotePieces.h"
#include "RemoteProtocol.h"
#include "SpServer.h"
#include "TestWaits.h"

#include "ChannelSlider.h"
#include "ChannelsGrid.h"
#include "ColorPicker.h"
#include "RemoteTestUtil.h"
#include "SliderCtrl.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QUdpSocket>

#include <map>
#include <set>

namespace {

const QString kWireFolder = QStringLiteral(ORVANE_TEST_DATA "/wire");

bool Recording()
{
    return !qEnvironmentVariableIsEmpty("ORVANE_RECORD_WIRE");
}

QByteArray ReadRecording(const QString& name)
{
    QFile file(QDir(kWireFolder).filePath(name + QStringLiteral(".bin")));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The "typ" of a datagram, or of the message its pieces make when joined.
int TypOf(const QByteArray& data)
{
    return remotetest::TypeOf(data);
}

// The recording of the full state's piece i (from 0).
QString PieceName(int i)
{
    return QStringLiteral("server-07-full-state-%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

// One loopback socket on the port both programs' clients listen on.
class Listener
{
public:
    bool Bind(const QString& address, quint16 port)
    {
        return m_socket.bind(QHostAddress(address), port, QUdpSocket::DontShareAddress);
    }
    quint16 Port() const { return m_socket.localPort(); }
    void Send(const QByteArray& data, quint16 port)
    {
        m_socket.writeDatagram(data, QHostAddress(QStringLiteral("127.0.0.1")), port);
    }
    // The next count datagrams, in order of arrival.
    QList<QByteArray> Take(int count)
    {
        QList<QByteArray> taken;
        // What came is what counts: the caller compares it.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                while (taken.size() < count && m_socket.hasPendingDatagrams()) {
                    QByteArray datagram(int(m_socket.pendingDatagramSize()), '\0');
                    m_socket.readDatagram(datagram.data(), datagram.size());
                    taken << datagram;
                }
                return taken.size() >= count;
            },
            kEventWaitMs));
        return taken;
    }
    // Whatever else arrived.
    QList<QByteArray> Rest()
    {
        QTest::qWait(kQuietWaitMs);
        QList<QByteArray> rest;
        while (m_socket.hasPendingDatagrams()) {
            QByteArray datagram(int(m_socket.pendingDatagramSize()), '\0');
            m_socket.readDatagram(datagram.data(), datagram.size());
            rest << datagram;
        }
        return rest;
    }

private:
    QUdpSocket m_socket;
};

class WireBytes : public remotetest::LinkFixture
{
protected:
    void TearDown() override
    {
        LinkFixture::TearDown();
        if (Recording()) {
            QDir().mkpath(kWireFolder);
            for (const auto& entry : m_seen) {
                QFile file(QDir(kWireFolder).filePath(entry.first + QStringLiteral(".bin")));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(entry.second);
            }
        }
    }

    // What a program sent, against the recording of that name.
    void Expect(const QString& name, const QByteArray& sent)
    {
        m_seen[name] = sent;
        if (Recording())
            return;
        const QByteArray recorded = ReadRecording(name);
        ASSERT_FALSE(recorded.isEmpty()) << "no recording " << name.toStdString();
        EXPECT_EQ(sent, recorded) << name.toStdString();
    }

    std::map<QString, QByteArray> m_seen;
};

// A show whose full state needs several pieces: names with braces, quotes
// and two- and three-byte characters, one of them across the first cut.
void FillShow(CSpServer& server)
{
    server.m_sceneList.clear();
    server.m_programList.clear();
    for (int i = 1; i <= 24; ++i) {
        RemoteItemState entry;
        entry.name = QStringLiteral("Sc\u00e8ne {%1} \"ch\u0153ur\" \u2713").arg(i);
        entry.id = i;
        entry.l = i % 3;
        entry.on = i == 5;
        server.m_sceneList.push_back(entry);
    }
    RemoteItemState program;
    program.name = QStringLiteral("}{ Lumi\u00e8re");
    program.id = 1;
    program.l = 0;
    program.on = true;
    server.m_programList.push_back(program);
    program.name = QStringLiteral("Chase");
    program.id = 2;
    program.l = 4;
    program.on = false;
    server.m_programList.push_back(program);
    server.m_color.rgbw = true;
    server.m_color.on = true;
    server.m_color.r = 255;
    server.m_color.g = 128;
    server.m_color.b = 0;
    server.m_color.w = 7;
    server.m_playback.bo = false;
    server.m_playback.prev = true;
    server.m_playback.hold = true;
    server.m_playback.dim = 80;
    server.m_playback.speed = 35;
}

// The server's datagrams: the answers to the requests, the live board's
// pushes, the full state in pieces and the commands it passes on.
TEST_F(WireBytes, TheServerSendsTheRecordedBytes)
{
    // Two remotes on one port of their own addresses; the server sends there.
    Listener first;
    Listener second;
    quint16 clientPort = 0;
    for (int attempt = 0; attempt < 20 && !clientPort; ++attempt) {
        if (first.Bind(QStringLiteral("127.0.0.2"), 0) && second.Bind(QStringLiteral("127.0.0.3"), first.Port()))
            clientPort = first.Port();
    }
    ASSERT_NE(clientPort, 0);
    CSpServer server;
    server.SetPorts(0, clientPort);
    ASSERT_TRUE(server.StartServer(QStringLiteral("127.0.0.1"), true));
    FillShow(server);
    const quint16 serverPort = server.BoundPort();

    const QByteArray keepAlive = "{\n\t\"typ\" : 1\n}";
    first.Send(keepAlive, serverPort);
    Expect(QStringLiteral("server-01-echo"), first.Take(1).value(0));

    first.Send("{\"typ\":4}", serverPort);
    Expect(QStringLiteral("server-05-ip"), first.Take(1).value(0));

    QObject::connect(&server, &CSpServer::spserverinit, [&](const QString& address) { server.SendFullState(address); });
    first.Send("{\"typ\":6}", serverPort);
    // The pieces until the braces balance: those inside names go escaped.
    QList<QByteArray> pieces;
    QByteArray whole;
    while (pieces.size() < 30) {
        const QByteArray piece = first.Take(1).value(0);
        ASSERT_TRUE(piece.endsWith(RemoteChunkMarker)) << pieces.size();
        pieces << piece;
        whole += piece.left(piece.size() - 3);
        if (whole.count('{') == whole.count('}'))
            break;
    }
    ASSERT_GE(pieces.size(), 3);
    for (int i = 0; i < pieces.size(); ++i)
        Expect(PieceName(i), pieces[i]);
    EXPECT_EQ(TypOf(whole), 7);
    QObject::disconnect(&server, &CSpServer::spserverinit, nullptr, nullptr);
    second.Send("{\"typ\":6}", serverPort);
    EXPECT_EQ(first.Rest(), QList<QByteArray>());

    server.SendSceneSelected(7, true);
    Expect(QStringLiteral("server-08-scene"), first.Take(1).value(0));
    server.SendProgramSelected(2, false);
    Expect(QStringLiteral("server-09-program"), first.Take(1).value(0));
    server.SendColorState(10, 20, 30, 40, true, true);
    server.OnTimer();
    Expect(QStringLiteral("server-10-color"), first.Take(1).value(0));
    server.SendPlaybackState(true, false, true, false, 70, 30);
    server.OnTimer();
    Expect(QStringLiteral("server-11-commands"), first.Take(1).value(0));
    EXPECT_EQ(second.Take(4).size(), 4);

    // Commands of one remote reach the other as they were sent.
    struct Forward { const char* sent; const char* passedOn; };
    for (const Forward& f : {Forward{"remote-12-channel", "server-12-forward-channel"},
                             Forward{"writer-13-universe", "server-13-forward-universe"}}) {
        const QByteArray command = ReadRecording(QLatin1String(f.sent));
        if (command.isEmpty() && Recording())
            continue;
        second.Send(command, serverPort);
        Expect(QLatin1String(f.passedOn), first.Take(1).value(0));
    }

    // The eleventh remote is refused.
    for (int host = 4; host <= 11; ++host)
        server.DispatchPacket("{\"typ\":6}", QStringLiteral("127.0.0.%1").arg(host));
    Listener eleventh;
    ASSERT_TRUE(eleventh.Bind(QStringLiteral("127.0.0.13"), clientPort));
    eleventh.Send("{\"typ\":6}", serverPort);
    Expect(QStringLiteral("server-02-refused"), eleventh.Take(1).value(0));
    EXPECT_EQ(first.Rest(), QList<QByteArray>());
}

// The remote's datagrams: register, keep-alive, each page's command and the
// goodbye, as its link tick sends them to its peer.
TEST_F(WireBytes, TheRemoteSendsTheRecordedBytes)
{
    remotetest::LoopbackPeer peer;
    ASSERT_TRUE(peer.Bound());
    UseOwnPorts(peer.Port());
    nimbra::Nimbra& remote = Start();
    auto tick = [&] {
        peer.Received().clear();
        remote.OnTimer();
        EXPECT_TRUE(AllSentArrived({&peer}));
        return peer.Received().empty() ? QByteArray() : peer.Received().front().data;
    };
    Expect(QStringLiteral("remote-06-register"), tick());

    // The show's state, as the server's recorded pieces bring it.
    for (int i = 0;; ++i) {
        const QByteArray piece = ReadRecording(PieceName(i));
        if (piece.isEmpty())
            break;
        peer.Send(piece, ClientPort());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote.FullStateReceived(); }, kEventWaitMs));

    remote.OnSceneStateChanged(3, true);
    Expect(QStringLiteral("remote-08-scene"), tick());
    remote.OnProgramStateChanged(2, false);
    Expect(QStringLiteral("remote-09-program"), tick());
    remote.OnColorChanged(1, 2, 3, 250);
    Expect(QStringLiteral("remote-10-color"), tick());
    remote.OnColorStateChanged(false);
    Expect(QStringLiteral("remote-10-color-off"), tick());
    remote.OnDimmerValueChanged(128);
    remote.OnBlackChanged(true);
    Expect(QStringLiteral("remote-11-commands"), tick());
    remote.OnNextChanged(true);
    Expect(QStringLiteral("remote-11-next"), tick());

    remote.OnMenuChanged(3);
    nimbra::ChannelsGrid* grid = remote.ChannelsPage();
    QApplication::processEvents();
    remotetest::Click(grid, grid->ButtonRect(nimbra::ChannelsGrid::kUniverseUp).center());
    remotetest::Click(grid, grid->Cell(2).center());
    ASSERT_TRUE(grid->Popup()->isVisible());
    grid->Popup()->Slider()->SetValue(200);
    grid->Popup()->Slider()->OnSliderValueChanged(200);
    Expect(QStringLiteral("remote-12-channel"), tick());
    grid->Popup()->OnSliderOff();
    Expect(QStringLiteral("remote-12-channel-off"), tick());

    m_now += nimbra::Nimbra::kKeepAliveMs + 1;
    Expect(QStringLiteral("remote-01-keepalive"), tick());

    peer.Received().clear();
    remote.SendByeAndClose();
    ASSERT_TRUE(peer.WaitFor(3));
    Expect(QStringLiteral("remote-03-bye"), peer.Last(3)->data);
}

// The messages no program builds by itself: the address request, and the
// universe message that the server only passes on.
TEST_F(WireBytes, TheWriterWritesTheRecordedBytes)
{
    Expect(QStringLiteral("writer-04-ip-request"), WriteRemoteMessage(RemoteMsgIpRequest));
    SpUniverseRecord record;
    for (const int channel : {0, 17, 511}) {
        record.present[channel] = 1;
        record.level[channel] = quint8(channel == 17 ? 0 : 255 - channel / 4);
        record.on[channel] = channel != 17;
    }
    Expect(QStringLiteral("writer-13-universe"), WriteUniverseMessage(2, record));
}

// Every message type has its recording, and each recording is of its type.
TEST(WireRecordings, CoverEveryMessageType)
{
    std::set<int> types;
    const QStringList files = QDir(kWireFolder).entryList({QStringLiteral("*.bin")}, QDir::Files);
    QByteArray pieces;
    for (const QString& file : files) {
        const QString name = file.chopped(4);
        const int typ = name.section(QLatin1Char('-'), 1, 1).toInt();
        const QByteArray data = ReadRecording(name);
        if (name.startsWith(QLatin1String("server-07-full-state-"))) {
            pieces += data.left(data.size() - 3);
            continue;
        }
        EXPECT_EQ(TypOf(data), typ) << file.toStdString();
        types.insert(typ);
    }
    EXPECT_EQ(TypOf(pieces), 7);
    types.insert(TypOf(pieces));
    for (int typ = 1; typ <= 13; ++typ)
        EXPECT_EQ(types.count(typ), 1u) << "typ " << typ;
}

} // namespace
