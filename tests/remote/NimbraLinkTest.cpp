// The remote's link against a peer on loopback: registering, the fallback to
// a Wi-Fi interface, the full state in pieces, keep-alive and link loss, the
// commands the pages send and what the window does with odd datagrams.
#include "ChannelSlider.h"
#include "ChannelsGrid.h"
#include "ColorCircle.h"
#include "ColorPicker.h"
#include "DatagramBatch.h"
#include "LinkTestUtil.h"
#include "ParamsCtrl.h"
#include "PeerAddress.h"
#include "RemotePieces.h"
#include "RemoteProtocol.h"
#include "RemoteTestUtil.h"
#include "RemoteUi.h"
#include "SceneList.h"
#include "SceneListWnd.h"
#include "SliderCtrl.h"
#include "TestWaits.h"
#include "UdpFlood.h"

#include <QDir>
#include <QLineEdit>

using namespace nimbra;
using namespace remotetest;

namespace {

struct Item
{
    const char* name;
    int id;
    bool on;
};

JSONNode ItemList(const char* name, int typ, const std::vector<Item>& items)
{
    JSONNode part(JSONObject);
    part.setName(name);
    part.append(JSONNode("typ", typ));
    JSONNode list(JSONArray);
    list.setName("content");
    for (const Item& item : items) {
        JSONNode entry(JSONObject);
        entry.append(JSONNode("n", item.name));
        entry.append(JSONNode("id", item.id));
        entry.append(JSONNode("l", 0));
        entry.append(JSONNode("s", item.on));
        list.append(entry);
    }
    part.append(list);
    return part;
}

QByteArray FullState(const std::vector<Item>& scenes, const std::vector<Item>& programs = {}, int dim = 50)
{
    JSONNode content = RemoteContent();
    content.append(ItemList("scn", RemoteMsgScene, scenes));
    content.append(ItemList("prg", RemoteMsgProgram, programs));
    JSONNode cmd(JSONObject);
    cmd.setName("cmd");
    JSONNode cmdContent = RemoteContent();
    cmdContent.append(JSONNode("dim", dim));
    cmd.append(cmdContent);
    content.append(cmd);
    return WriteRemoteMessage(RemoteMsgFullState, content);
}

// The text in three pieces, each ended by the marker.
std::vector<QByteArray> ThreePieces(const QByteArray& text)
{
    const int third = text.size() / 3;
    return {text.left(third) + RemoteChunkMarker, text.mid(third, third) + RemoteChunkMarker,
            text.mid(2 * third) + RemoteChunkMarker};
}

QStringList Names(const CSceneList& list)
{
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Entry(i).name;
    return names;
}

QByteArray Message(int typ, std::initializer_list<JSONNode> members)
{
    JSONNode content = RemoteContent();
    for (const JSONNode& m : members)
        content.append(m);
    return WriteRemoteMessage(typ, content);
}

class NimbraLink : public LinkFixture
{
protected:
    // A remote registered with the peer and holding its full state.
    Nimbra& Connected(const std::vector<Item>& scenes = {{"Intro", 1, false}})
    {
        UseOwnPorts(m_peer.Port());
        Nimbra& remote = Start();
        remote.OnTimer();
        EXPECT_TRUE(m_peer.WaitFor(RemoteMsgRegister));
        m_peer.Send(FullState(scenes), ClientPort());
        EXPECT_TRUE(QTest::qWaitFor([&] { return remote.FullStateReceived(); }, kEventWaitMs));
        m_peer.Received().clear();
        return remote;
    }
    // What the next ticks send, all of it.
    void Tick(Nimbra& remote, int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i)
            remote.OnTimer();
        EXPECT_TRUE(AllSentArrived({&m_peer}));
    }

    LoopbackPeer m_peer;
};

// The protocol's own ports, once, in one test so parallel tests never meet
// on them: the remote registers from 8094 to 8093, asks again each second
// without a full state, then twice from 8012 to 8011 of the same
// destination, then the server again until one answers; it says after five
// seconds that it has no peer. With 8012 held by another program (the main
// program's interface socket) it never takes it and keeps to the server.
TEST_F(NimbraLink, RegistersOnTheServerPortsThenFallsBackToTheWifiInterfacePorts)
{
    LoopbackPeer server(8093);
    LoopbackPeer wifi(8011);
    ASSERT_TRUE(server.Bound() && wifi.Bound());
    Nimbra& remote = Start();
    remote.OnTimer();
    ASSERT_TRUE(server.WaitFor(RemoteMsgRegister));
    EXPECT_EQ(server.Last(RemoteMsgRegister)->fromPort, 8094);
    EXPECT_EQ(server.Last(RemoteMsgRegister)->data, QByteArray("{\n\t\"typ\" : 6\n}"));

    // Each tick of a moment: a keep-alive due goes first, a request queued
    // goes on the tick after.
    auto moment = [&] {
        for (int tick = 0; tick < 3; ++tick)
            remote.OnTimer();
    };
    // A second and a third request on the server ports.
    for (int attempt = 2; attempt <= Nimbra::kServerAttempts; ++attempt) {
        m_now += 900;
        moment();
        ASSERT_TRUE(AllSentArrived({&server, &wifi}));
        EXPECT_EQ(server.Count(RemoteMsgRegister), attempt - 1);
        m_now += 101;
        moment();
        ASSERT_TRUE(QTest::qWaitFor([&] { server.Drain(); return server.Count(RemoteMsgRegister) == attempt; }, kEventWaitMs));
        EXPECT_FALSE(remote.IsFallback());
    }
    m_now += 1001;
    remote.OnTimer();
    EXPECT_TRUE(remote.IsFallback());
    moment();
    ASSERT_TRUE(wifi.WaitFor(RemoteMsgRegister));
    EXPECT_EQ(wifi.Last(RemoteMsgRegister)->fromPort, 8012);
    EXPECT_EQ(remote.Destination(), QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(remote.IsLinkLost());
    m_now += 1001;
    moment();
    ASSERT_TRUE(QTest::qWaitFor([&] { wifi.Drain(); return wifi.Count(RemoteMsgRegister) == 2; }, kEventWaitMs));

    // Back to the server, asked each second from then on.
    m_now += 1001;
    moment();
    EXPECT_FALSE(remote.IsFallback());
    EXPECT_EQ(remote.LocalPort(), 8094);
    EXPECT_TRUE(remote.IsLinkLost()) << "five seconds without a peer";
    for (int attempt = 1; attempt <= Nimbra::kServerAttempts + 2; ++attempt) {
        moment();
        ASSERT_TRUE(QTest::qWaitFor([&] { server.Drain(); return server.Count(RemoteMsgRegister) == 3 + attempt; }, kEventWaitMs));
        m_now += 1001;
        moment();
        EXPECT_FALSE(remote.IsFallback()) << attempt;
    }
    m_now += 5000;   // keep-alives go on while searching, the link stays lost
    remote.OnTimer();
    EXPECT_TRUE(remote.IsLinkLost());
    server.Send(FullState({{"Intro", 1, false}}), 8094);
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote.FullStateReceived(); }, kEventWaitMs));
    EXPECT_FALSE(remote.IsLinkLost());

    // Another program holds the interface port: the remote keeps to the
    // server, and says nothing but that it has no peer.
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 8012, QAbstractSocket::DontShareAddress));
    remote.OnRefresh();
    for (int tick = 0; tick < 20; ++tick) {
        m_now += 501;
        remote.OnTimer();
        EXPECT_FALSE(remote.IsFallback()) << tick;
    }
    EXPECT_EQ(remote.LocalPort(), 8094);
    EXPECT_TRUE(remote.IsBound());
    EXPECT_TRUE(remote.IsLinkLost());
    QTest::qWait(kQuietWaitMs);   // a warning shows on a later turn of the loop
    EXPECT_TRUE(m_warnings.isEmpty()) << m_warnings.join('\n').toStdString();
    ASSERT_TRUE(AllSentArrived({&server, &wifi}));
    EXPECT_EQ(wifi.Count(RemoteMsgRegister), 2);
}

// A full state that comes in part, or not at all, is asked for again; the
// press made meanwhile waits for the peer that takes it.
TEST_F(NimbraLink, ARegistrationWithoutAWholeAnswerIsAskedAgain)
{
    UseOwnPorts(m_peer.Port());
    Nimbra& remote = Start();
    remote.OnTimer();
    ASSERT_TRUE(m_peer.WaitFor(RemoteMsgRegister));
    const std::vector<QByteArray> pieces = ThreePieces(FullState({{"Intro", 1, false}, {"Finale", 2, false}}));
    m_peer.Send(pieces[0], ClientPort());
    m_peer.Send(pieces[1], ClientPort());   // the third is lost
    ASSERT_TRUE(ReadUpTo(m_peer));
    remote.OnDimmerValueChanged(255);
    m_now += 1001;
    remote.OnTimer();
    remote.OnTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { m_peer.Drain(); return m_peer.Count(RemoteMsgRegister) == 2; }, kEventWaitMs));
    EXPECT_EQ(m_peer.Count(RemoteMsgCommands), 0) << "no command to a peer that does not know the remote";
    // The late third piece of the first answer is no answer: the request
    // cleared what had come.
    m_peer.Send(pieces[2], ClientPort());
    ASSERT_TRUE(ReadUpTo(m_peer));
    EXPECT_FALSE(remote.FullStateReceived());
    for (const QByteArray& piece : pieces)
        m_peer.Send(piece, ClientPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote.FullStateReceived(); }, kEventWaitMs));
    EXPECT_EQ(Names(*remote.ScenesPage()->List()), QStringList({"Intro", "Finale"}));
    Tick(remote);
    ASSERT_EQ(m_peer.Count(RemoteMsgCommands), 1);
    EXPECT_EQ(m_peer.Last(RemoteMsgCommands)->content.find("dim")->toInt(), 100);
    EXPECT_FALSE(remote.IsFallback());
}

// A server that restarted echoes keep-alives but forgot the remote: the
// remote sees a keep-alive go unanswered and registers again at the next
// echo, then shows the new show and its presses reach the server.
TEST_F(NimbraLink, APeerThatMissedAKeepAliveIsRegisteredWithAgain)
{
    Nimbra& remote = Connected({{"Old show", 1, true}});
    // A keep-alive answered at once changes nothing.
    m_now += 2001;
    Tick(remote);
    ASSERT_EQ(m_peer.Count(RemoteMsgKeepAlive), 1);
    m_peer.Send(WriteRemoteMessage(RemoteMsgKeepAlive), ClientPort());
    ASSERT_TRUE(ReadUpTo(m_peer));
    m_now += 1500;
    Tick(remote, 2);
    EXPECT_EQ(m_peer.Count(RemoteMsgRegister), 0);

    // The next one goes unanswered: the peer is away.
    m_now += 600;
    Tick(remote);
    ASSERT_EQ(m_peer.Count(RemoteMsgKeepAlive), 2);
    m_now += 1001;
    Tick(remote);
    EXPECT_FALSE(remote.IsLinkLost()) << "one missed echo is no lost link";
    // It is back: its echo brings a new registration.
    m_peer.Send(WriteRemoteMessage(RemoteMsgKeepAlive), ClientPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !remote.FullStateReceived(); }, kEventWaitMs));
    remote.OnSceneStateChanged(2, true);
    Tick(remote);
    ASSERT_EQ(m_peer.Count(RemoteMsgRegister), 1);
    EXPECT_EQ(m_peer.Count(RemoteMsgScene), 0);
    m_peer.Send(FullState({{"New show", 1, false}, {"Encore", 2, false}}), ClientPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote.FullStateReceived(); }, kEventWaitMs));
    EXPECT_EQ(Names(*remote.ScenesPage()->List()), QStringList({"New show", "Encore"}));
    Tick(remote);
    ASSERT_EQ(m_peer.Count(RemoteMsgScene), 1);
    EXPECT_EQ(m_peer.Last(RemoteMsgScene)->content.find("id")->toInt(), 2);
}

// A press switches the cell at once and asks the peer; a peer that reports
// nothing (a server that forwards a command only to the other remotes)
// leaves the cell as the press set it, so the next press asks "off". A
// report, when one comes, sets the cell to what the peer plays.
TEST_F(NimbraLink, APressSwitchesTheCellAndAReportSetsItToWhatPlays)
{
    Nimbra& remote = Connected({{"Intro", 1, true}, {"Finale", 2, false}});
    remote.OnMenuChanged(0);
    CSceneList* list = remote.ScenesPage()->List();
    QApplication::processEvents();
    const auto lit = [&] { return QList<bool>({list->Entry(0).on, list->Entry(1).on}); };
    const auto pressFinale = [&](bool asked) {
        Click(list, list->Entry(1).cell.center());
        Tick(remote);
        ASSERT_EQ(m_peer.Count(RemoteMsgScene), 1);
        EXPECT_EQ(m_peer.Last(RemoteMsgScene)->content.find("id")->toInt(), 2);
        EXPECT_EQ(m_peer.Last(RemoteMsgScene)->content.find("s")->toBool(), asked);
        m_peer.Received().clear();
    };
    pressFinale(true);
    EXPECT_EQ(lit(), QList<bool>({false, true})) << "lit at the press; one scene at a time";
    if (!qEnvironmentVariableIsEmpty("NIMBRA_SHOTS"))
        remote.grab().save(QDir(qEnvironmentVariable("NIMBRA_SHOTS")).filePath(QStringLiteral("remote-pressed.png")));
    pressFinale(false);
    EXPECT_EQ(lit(), QList<bool>({false, false}));

    // The peer plays nothing of it: its report clears the lit cell.
    pressFinale(true);
    m_peer.Send(Message(RemoteMsgScene, {JSONNode("id", 2), JSONNode("s", false)}), ClientPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->Entry(1).on; }, kEventWaitMs));
    // What it starts by itself lights in its place.
    m_peer.Send(Message(RemoteMsgScene, {JSONNode("id", 1), JSONNode("s", true)}), ClientPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->Entry(0).on; }, kEventWaitMs));
    EXPECT_EQ(lit(), QList<bool>({true, false}));
}

// The colour page shows the peer's colour; "off" with levels of 0 (also a
// colour never set) keeps the colour shown, white at first, never black.
TEST_F(NimbraLink, AColourSwitchedOffShowsTheLastColourAndWhiteAtFirst)
{
    Nimbra& remote = Connected();
    auto colour = [](bool on, int r, int g, int b) {
        JSONNode levels(JSONObject);
        levels.setName("color");
        levels.append(JSONNode("r", r));
        levels.append(JSONNode("g", g));
        levels.append(JSONNode("b", b));
        levels.append(JSONNode("w", 0));
        return Message(RemoteMsgColor, {JSONNode("rgbw", false), JSONNode("s", on), levels});
    };
    struct Case { QByteArray message; QColor shown; bool on; const char* what; };
    const Case cases[] = {
        {colour(false, 0, 0, 0), Qt::white, false, "never set"},
        {colour(true, 255, 0, 0), Qt::red, true, "red on"},
        {colour(false, 0, 0, 0), Qt::red, false, "switched off"},
        {colour(true, 0, 0, 0), Qt::black, true, "black chosen on"},
        {colour(false, 0, 0, 0), Qt::white, false, "black switched off"},
        {colour(false, 0, 0, 255), Qt::blue, false, "a colour while off"},
    };
    for (const Case& c : cases) {
        remote.HandlePacket(c.message, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(remote.ColorPage()->Wheel()->CurrentColor(), c.shown) << c.what;
        EXPECT_EQ(remote.ColorPage()->Wheel()->IsOn(), c.on) << c.what;
    }
}

TEST_F(NimbraLink, AFullStateInThreePiecesListsTheScenesOnceComplete)
{
    UseOwnPorts(m_peer.Port());
    Nimbra& remote = Start();
    remote.OnTimer();
    ASSERT_TRUE(m_peer.WaitFor(RemoteMsgRegister));

    // Non-ASCII names survive; a brace inside a name is no structure.
    const std::vector<Item> scenes = {{"Intro {warm", 1, false}, {"Lumi\xc3\xa8re", 2, true}, {"Finale", 3, false}};
    const std::vector<QByteArray> pieces = ThreePieces(FullState(scenes, {{"Chase", 1, false}}, 80));
    LoopbackPeer stranger(0, "127.0.0.2");
    m_peer.Send(pieces[0], ClientPort());
    m_peer.Send(Message(RemoteMsgChannel, {JSONNode("chan", 4), JSONNode("univ", 0), JSONNode("level", 9),
                                           JSONNode("s", true)}),
                ClientPort());
    stranger.Send(pieces[1] + pieces[1], ClientPort());   // another machine's piece is not taken
    m_peer.Send(pieces[1], ClientPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote.ChannelsPage()->IsOn(0, 4); }, kEventWaitMs));
    ASSERT_TRUE(ReadUpTo(m_peer));
    EXPECT_FALSE(remote.FullStateReceived());
    EXPECT_EQ(remote.ScenesPage()->List()->Count(), 0);

    m_peer.Send(pieces[2], ClientPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote.FullStateReceived(); }, kEventWaitMs));
    const CSceneList& list = *remote.ScenesPage()->List();
    EXPECT_EQ(Names(list), QStringList({"Intro {warm", QString::fromUtf8("Lumi\xc3\xa8re"), "Finale"}));
    EXPECT_TRUE(list.Entry(1).on);
    EXPECT_EQ(Names(*remote.ProgramsPage()->List()), QStringList({"Chase"}));
    EXPECT_EQ(remote.CommandState().dim, 80);
    EXPECT_EQ(remote.ColorPage()->Dimmer()->Value(), PercentToLevel(80));
    // The first full state shows the first page the side menu offers.
    EXPECT_EQ(remote.CurrentPage(), static_cast<QWidget*>(remote.ScenesPage()));
}

// Only the server registered with speaks for the show: another machine's
// full state, pieces, scene and program reports, colour, commands, channel,
// address and refusal change nothing.
TEST_F(NimbraLink, NothingFromAnotherMachineIsTaken)
{
    Nimbra& remote = Connected({{"Ours", 1, false}});
    remote.OnMenuChanged(0);
    LoopbackPeer stranger(0, "127.0.0.2");
    JSONNode red(JSONObject);
    red.setName("color");
    red.append(JSONNode("r", 255));
    red.append(JSONNode("g", 0));
    red.append(JSONNode("b", 0));
    const QByteArray messages[] = {
        FullState({{"Theirs", 1, false}, {"Theirs too", 2, false}}),
        ThreePieces(FullState({{"Pieces", 1, false}}))[0],
        Message(RemoteMsgScene, {JSONNode("id", 1), JSONNode("s", true)}),
        Message(RemoteMsgProgram, {JSONNode("id", 1), JSONNode("s", true)}),
        Message(RemoteMsgColor, {JSONNode("s", true), red}),
        Message(RemoteMsgCommands, {JSONNode("dim", 7), JSONNode("bo", true)}),
        Message(RemoteMsgChannel, {JSONNode("chan", 4), JSONNode("univ", 0), JSONNode("level", 9), JSONNode("s", true)}),
        Message(RemoteMsgIp, {JSONNode("ip", "127.0.0.66")}),
        WriteRemoteMessage(RemoteMsgRefused),
    };
    for (const QByteArray& message : messages)
        stranger.Send(message, ClientPort());
    const QColor colour = remote.ColorPage()->Wheel()->CurrentColor();
    ASSERT_TRUE(ReadUpTo(m_peer));   // sent after the stranger's
    EXPECT_EQ(Names(*remote.ScenesPage()->List()), QStringList({"Ours"}));
    EXPECT_FALSE(remote.ScenesPage()->List()->Entry(0).on);
    EXPECT_EQ(remote.Destination(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(remote.SettingsPage()->GetIp(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(remote.CommandState().dim, 50);
    EXPECT_FALSE(remote.CommandState().bo);
    EXPECT_FALSE(remote.ColorState().on);
    EXPECT_EQ(remote.ColorPage()->Wheel()->CurrentColor(), colour);
    EXPECT_FALSE(remote.ChannelsPage()->IsOn(0, 4));
    EXPECT_TRUE(m_warnings.isEmpty());
}

TEST_F(NimbraLink, ABroadcastDestinationBecomesThePeerThatAnswers)
{
    Seams().firstDestination = QStringLiteral("127.0.0.255");
    // The subnet comes from the first private address of the machine.
    Seams().localAddresses = [] {
        return QList<QHostAddress>{QHostAddress(QStringLiteral("127.0.0.1")), QHostAddress(QStringLiteral("10.1.2.3"))};
    };
    UseOwnPorts(m_peer.Port());
    Nimbra& remote = Start();
    EXPECT_EQ(remote.Destination(), QStringLiteral("10.1.2.255"));
    EXPECT_EQ(remote.SettingsPage()->GetIp(), QStringLiteral("10.1.2.255"));
    remote.HandlePacket(FullState({{"Intro", 1, false}}), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(remote.Destination(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(remote.SettingsPage()->GetIp(), QStringLiteral("127.0.0.1"));
}

TEST_F(NimbraLink, WithoutEchoForFiveSecondsTheLinkIsLostAndOneEchoRestoresIt)
{
    Nimbra& remote = Connected();
    const QImage before = Shot(&remote);
    m_now += 1900;
    Tick(remote);
    m_now += 1900;                      // a keep-alive is due: it goes out even before the loss
    Tick(remote);
    EXPECT_EQ(m_peer.Count(RemoteMsgKeepAlive), 1);
    EXPECT_EQ(m_peer.Last(RemoteMsgKeepAlive)->data.size(), 14);
    m_now += 1300;                      // 5100 ms without an echo
    Tick(remote);
    EXPECT_TRUE(remote.IsLinkLost());
    EXPECT_NE(Shot(&remote), before);   // the link-lost picture shows

    // While lost a command waits, the newest replacing the older.
    remote.OnDimmerValueChanged(10);
    remote.OnDimmerValueChanged(255);
    Tick(remote, 2);
    EXPECT_EQ(m_peer.Count(RemoteMsgCommands), 0);

    m_peer.Send(WriteRemoteMessage(RemoteMsgKeepAlive), ClientPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !remote.IsLinkLost(); }, kEventWaitMs));
    EXPECT_EQ(Shot(&remote), before);
    // The peer was away: the remote registers again before its command.
    Tick(remote);
    EXPECT_EQ(m_peer.Count(RemoteMsgRegister), 1);
    EXPECT_EQ(m_peer.Count(RemoteMsgCommands), 0);
    m_peer.Send(FullState({{"Intro", 1, false}}), ClientPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote.FullStateReceived(); }, kEventWaitMs));
    Tick(remote);
    ASSERT_EQ(m_peer.Count(RemoteMsgCommands), 1);
    EXPECT_EQ(m_peer.Last(RemoteMsgCommands)->content.find("dim")->toInt(), 100);
}

// A clump of junk sent back to back, one datagram longer than a batch or
// far longer: a full state sent afterwards is still listed, and the echo of
// the next keep-alive still keeps the link.
TEST_F(NimbraLink, AfterAClumpOfJunkTheFullStateAndTheEchoAreStillRead)
{
    Nimbra& remote = Connected();
    QUdpSocket* socket = LinkSocket();
    ASSERT_NE(socket, nullptr);
    struct Case
    {
        int clump;
        const char* scene;
    };
    for (const Case& c : {Case{300, "After 300"}, Case{kDatagramBatch + 1, "After 65"}}) {
        flood::QueueNumbered(remote.LocalPort(), c.clump, 'x');
        ASSERT_TRUE(flood::WaitAllTaken(*socket)) << c.clump;

        m_peer.Send(FullState({{c.scene, 1, false}}), ClientPort());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Names(*remote.ScenesPage()->List()) == QStringList({c.scene}); },
                                    kEventWaitMs))
            << c.clump;
        m_now += Nimbra::kKeepAliveMs + 1;
        Tick(remote);
        const Datagram* keepAlive = m_peer.Last(RemoteMsgKeepAlive);
        ASSERT_NE(keepAlive, nullptr) << c.clump;
        m_peer.Send(keepAlive->data, ClientPort());
        ASSERT_TRUE(ReadUpTo(m_peer)) << c.clump;
        // Past five seconds since the full state: only the echo keeps the link.
        m_now += Nimbra::kEchoTimeoutMs - Nimbra::kKeepAliveMs;
        Tick(remote, 2);
        EXPECT_FALSE(remote.IsLinkLost()) << c.clump;
        m_peer.Received().clear();
    }
}

TEST_F(NimbraLink, DimmerLevelsGoOutAsPercent)
{
    Nimbra& remote = Connected();
    struct Case { int level; int percent; };
    for (const Case c : {Case{255, 100}, Case{128, 50}, Case{1, 0}}) {
        remote.OnDimmerValueChanged(c.level);
        Tick(remote);
        ASSERT_NE(m_peer.Last(RemoteMsgCommands), nullptr);
        EXPECT_EQ(m_peer.Last(RemoteMsgCommands)->content.find("dim")->toInt(), c.percent) << c.level;
    }
    // The user's way: the dimmer's "Max" button.
    remote.ColorPage()->Dimmer()->SetValue(0);
    remote.OnDimmerValueChanged(0);
    Tick(remote);
    m_peer.Received().clear();
    CSliderCtrl* dimmer = remote.ColorPage()->Dimmer();
    Click(dimmer, QPoint(20, 30));
    EXPECT_EQ(dimmer->Value(), 255);
    Tick(remote);
    ASSERT_EQ(m_peer.Count(RemoteMsgCommands), 1);
    EXPECT_EQ(m_peer.Last(RemoteMsgCommands)->content.find("dim")->toInt(), 100);
}

TEST_F(NimbraLink, OneTickSendsTheNewestOfEachKindAndLosesNoOtherKind)
{
    Nimbra& remote = Connected();
    remote.OnDimmerValueChanged(255);
    remote.OnSpeedValueChanged(51);       // same kind: replaces the dimmer message
    remote.OnSceneStateChanged(1, true);  // another kind: waits its turn
    remote.OnEnableParam(0, false);       // a register is never dropped
    Tick(remote);
    ASSERT_EQ(m_peer.Received().size(), 1u);
    const Datagram commands = m_peer.Received()[0];
    EXPECT_EQ(commands.typ, int(RemoteMsgCommands));
    EXPECT_EQ(commands.content.find("dim")->toInt(), 100);
    EXPECT_EQ(commands.content.find("speed")->toInt(), 20);
    Tick(remote, 3);
    ASSERT_EQ(m_peer.Received().size(), 3u);
    EXPECT_EQ(m_peer.Received()[1].typ, int(RemoteMsgScene));
    EXPECT_EQ(m_peer.Received()[2].typ, int(RemoteMsgRegister));
}

TEST_F(NimbraLink, ChannelLevelsGoOutForThePressedChannelOfTheShownUniverse)
{
    Nimbra& remote = Connected();
    remote.OnMenuChanged(3);
    ChannelsGrid* grid = remote.ChannelsPage();
    QApplication::processEvents();
    Click(grid, grid->ButtonRect(ChannelsGrid::kUniverseUp).center());
    Click(grid, grid->Cell(2).center());
    ASSERT_TRUE(grid->Popup()->isVisible());
    grid->Popup()->Slider()->SetValue(200);
    grid->Popup()->Slider()->OnSliderValueChanged(200);
    Tick(remote);
    ASSERT_EQ(m_peer.Count(RemoteMsgChannel), 1);
    const JSONNode& c = m_peer.Last(RemoteMsgChannel)->content;
    EXPECT_EQ(c.find("chan")->toInt(), 2);
    EXPECT_EQ(c.find("univ")->toInt(), 1);
    EXPECT_EQ(c.find("level")->toInt(), 200);
    EXPECT_TRUE(c.find("s")->toBool());
    grid->Popup()->OnSliderOff();
    Tick(remote);
    EXPECT_FALSE(m_peer.Last(RemoteMsgChannel)->content.find("s")->toBool());
    EXPECT_EQ(m_peer.Last(RemoteMsgChannel)->content.find("level")->toInt(), 0);
    EXPECT_FALSE(grid->IsOn(1, 2));
    EXPECT_EQ(grid->Level(1, 2), 200);
}

TEST_F(NimbraLink, EscapeSaysGoodbyeAtOnceAndCloses)
{
    Nimbra& remote = Connected();
    QTest::keyClick(&remote, Qt::Key_Escape, Qt::NoModifier);
    // No tick runs after the window closes: the goodbye must already be out.
    ASSERT_TRUE(AllSentArrived({&m_peer}));
    EXPECT_EQ(m_peer.Count(RemoteMsgBye), 1);
    EXPECT_FALSE(remote.isVisible());
}

TEST_F(NimbraLink, AutoRepeatedEscapeOrAnUnboundLinkSendNothing)
{
    Nimbra& remote = Connected();
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&remote, &repeat);
    ASSERT_TRUE(AllSentArrived({&m_peer}));
    EXPECT_EQ(m_peer.Count(RemoteMsgBye), 0);
    EXPECT_TRUE(remote.isVisible());
    remote.AbortSocket();
    Click(&remote, remote.CloseArea().center());
    ASSERT_TRUE(AllSentArrived({&m_peer}));
    EXPECT_EQ(m_peer.Count(RemoteMsgBye), 0);
    EXPECT_FALSE(remote.isVisible());
}

TEST_F(NimbraLink, ARefusalIsShownOnceAndOutsideTheRead)
{
    Nimbra& remote = Connected();
    remote.HandlePacket(WriteRemoteMessage(RemoteMsgRefused), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(m_warnings.isEmpty());   // no box inside the socket's read
    m_peer.Send(WriteRemoteMessage(RemoteMsgRefused), ClientPort());
    ASSERT_TRUE(ReadUpTo(m_peer));
    EXPECT_EQ(ShownWarnings(), QStringList({"Error: Number of users max exceeded"}));
    EXPECT_FALSE(remote.IsLinkLost());
}

TEST_F(NimbraLink, EmptyAndMalformedDatagramsAreReadAndChangeNothing)
{
    Nimbra& remote = Connected({{"Intro", 1, false}, {"Verse", 2, false}});
    const QByteArray scene2On = Message(RemoteMsgScene, {JSONNode("id", 2), JSONNode("s", true)});
    QByteArray contentFirst("{\"content\":{\"id\":1,\"s\":true},\"typ\":8}");
    for (const QByteArray& odd : {QByteArray(), QByteArray("{"), QByteArray("not json"), contentFirst,
                                  QByteArray("{\"typ\":7,\"content\":[1,2]}"), QByteArray("}}}!#(")}) {
        m_peer.Send(odd, ClientPort());
    }
    m_peer.Send(scene2On, ClientPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote.ScenesPage()->List()->Entry(1).on; }, kEventWaitMs));
    EXPECT_FALSE(remote.ScenesPage()->List()->Entry(0).on);
    EXPECT_EQ(remote.ScenesPage()->List()->Count(), 2);
    EXPECT_FALSE(remote.SceneStates()[1].on);   // a report lights the cell; the next full state rules
    EXPECT_FALSE(remote.IsLinkLost());

    // The peer's address message shows on the settings page.
    remote.HandlePacket(Message(RemoteMsgIp, {JSONNode("ip", "127.0.0.9")}), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(remote.SettingsPage()->GetIp(), QStringLiteral("127.0.0.9"));
}

TEST_F(NimbraLink, AnUnendingPieceSequenceIsDroppedAtItsBound)
{
    Nimbra& remote = Connected({{"Intro", 1, false}});
    const QByteArray open = QByteArray("{") + QByteArray(60000, ' ') + RemoteChunkMarker;
    const int body = open.size() - kRemoteChunkMarkerSize;
    for (int i = 0; i < kRemoteMaxReassembly / body + 1; ++i)
        remote.HandlePacket(open, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Names(*remote.ScenesPage()->List()), QStringList({"Intro"}));
    // The dropped pieces leave room for a whole new full state.
    for (const QByteArray& piece : ThreePieces(FullState({{"After", 4, false}})))
        remote.HandlePacket(piece, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Names(*remote.ScenesPage()->List()), QStringList({"After"}));
}

TEST(RemoteAddress, OnlyTheThreePrivateRangesCount)
{
    struct Case { const char* address; bool isPrivate; };
    const Case cases[] = {{"10.0.0.1", true},     {"10.255.255.254", true}, {"172.16.0.1", true},
                          {"172.31.255.1", true}, {"172.15.0.1", false},    {"172.32.0.1", false},
                          {"192.168.4.2", true},  {"192.169.0.1", false},   {"100.10.0.1", false},
                          {"1.10.2.3", false},    {"127.0.0.1", false},     {"::1", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsPrivateAddress(QHostAddress(QLatin1String(c.address))), c.isPrivate) << c.address;
    EXPECT_EQ(FirstPrivateAddress({QHostAddress(QStringLiteral("127.0.0.1")), QHostAddress(QStringLiteral("8.8.1.1")),
                                   QHostAddress(QStringLiteral("172.20.1.9")), QHostAddress(QStringLiteral("10.0.0.2"))}),
              QStringLiteral("172.20.1.9"));
    EXPECT_TRUE(FirstPrivateAddress({QHostAddress(QStringLiteral("127.0.0.1"))}).isEmpty());
}

} // namespace
