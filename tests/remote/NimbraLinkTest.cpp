// The remote's link against a peer on loopback: registering, the fallback to
// a Wi-Fi interface, the full state in pieces, keep-alive and link loss, the
// commands the pages send and what the window does with odd datagrams.
#include "ChannelSlider.h"
#include "ChannelsGrid.h"
#include "ColorPicker.h"
#include "LinkTestUtil.h"
#include "ParamsCtrl.h"
#include "RemoteProtocol.h"
#include "RemoteTestUtil.h"
#include "RemoteUi.h"
#include "SceneList.h"
#include "SceneListWnd.h"
#include "SliderCtrl.h"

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
        EXPECT_TRUE(QTest::qWaitFor([&] { return remote.FullStateReceived(); }, 2000));
        m_peer.Received().clear();
        return remote;
    }
    // What the next ticks send, up to a quiet one.
    void Tick(Nimbra& remote, int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i)
            remote.OnTimer();
        QTest::qWait(30);
        m_peer.Drain();
    }

    LoopbackPeer m_peer;
};

// The protocol's own ports, once, in one test so parallel tests never meet
// on them: the remote registers from 8094 to 8093 and, when no full state
// comes within a second, again from 8012 to 8011 of the same destination.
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

    m_now += 900;
    remote.OnTimer();
    EXPECT_FALSE(remote.IsFallback());
    m_now += 101;
    remote.OnTimer();
    EXPECT_TRUE(remote.IsFallback());
    remote.OnTimer();
    ASSERT_TRUE(wifi.WaitFor(RemoteMsgRegister));
    EXPECT_EQ(wifi.Last(RemoteMsgRegister)->fromPort, 8012);
    EXPECT_EQ(remote.Destination(), QStringLiteral("127.0.0.1"));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote.ChannelsPage()->IsOn(0, 4); }, 2000));
    QTest::qWait(50);
    EXPECT_FALSE(remote.FullStateReceived());
    EXPECT_EQ(remote.ScenesPage()->List()->Count(), 0);

    m_peer.Send(pieces[2], ClientPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote.FullStateReceived(); }, 2000));
    const CSceneList& list = *remote.ScenesPage()->List();
    EXPECT_EQ(Names(list), QStringList({"Intro {warm", QString::fromUtf8("Lumi\xc3\xa8re"), "Finale"}));
    EXPECT_TRUE(list.Entry(1).on);
    EXPECT_EQ(Names(*remote.ProgramsPage()->List()), QStringList({"Chase"}));
    EXPECT_EQ(remote.CommandState().dim, 80);
    EXPECT_EQ(remote.ColorPage()->Dimmer()->Value(), PercentToLevel(80));
    // The first full state shows the first page the side menu offers.
    EXPECT_EQ(remote.CurrentPage(), static_cast<QWidget*>(remote.ScenesPage()));
}

TEST_F(NimbraLink, AFullStateFromAnotherMachineIsNotTaken)
{
    Nimbra& remote = Connected({{"Ours", 1, false}});
    LoopbackPeer stranger(0, "127.0.0.2");
    stranger.Send(FullState({{"Theirs", 1, false}, {"Theirs too", 2, false}}), ClientPort());
    stranger.Send(ThreePieces(FullState({{"Pieces", 1, false}}))[0], ClientPort());
    QTest::qWait(100);
    EXPECT_EQ(Names(*remote.ScenesPage()->List()), QStringList({"Ours"}));
    EXPECT_EQ(remote.Destination(), QStringLiteral("127.0.0.1"));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return !remote.IsLinkLost(); }, 2000));
    EXPECT_EQ(Shot(&remote), before);
    Tick(remote);
    ASSERT_EQ(m_peer.Count(RemoteMsgCommands), 1);
    EXPECT_EQ(m_peer.Last(RemoteMsgCommands)->content.find("dim")->toInt(), 100);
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
    QTest::qWait(20);
    m_peer.Drain();
    EXPECT_EQ(m_peer.Count(RemoteMsgBye), 1);
    EXPECT_FALSE(remote.isVisible());
}

TEST_F(NimbraLink, AutoRepeatedEscapeOrAnUnboundLinkSendNothing)
{
    Nimbra& remote = Connected();
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&remote, &repeat);
    QTest::qWait(20);
    m_peer.Drain();
    EXPECT_EQ(m_peer.Count(RemoteMsgBye), 0);
    EXPECT_TRUE(remote.isVisible());
    remote.AbortSocket();
    Click(&remote, remote.CloseArea().center());
    QTest::qWait(20);
    m_peer.Drain();
    EXPECT_EQ(m_peer.Count(RemoteMsgBye), 0);
    EXPECT_FALSE(remote.isVisible());
}

TEST_F(NimbraLink, ARefusalIsShownOnceAndOutsideTheRead)
{
    Nimbra& remote = Connected();
    remote.HandlePacket(WriteRemoteMessage(RemoteMsgRefused), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(m_warnings.isEmpty());   // no box inside the socket's read
    m_peer.Send(WriteRemoteMessage(RemoteMsgRefused), ClientPort());
    QTest::qWait(100);
    EXPECT_EQ(m_warnings, QStringList({"Error: Number of users max exceeded"}));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote.ScenesPage()->List()->Entry(1).on; }, 2000));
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
    const int body = open.size() - kChunkMarkerSize;
    for (int i = 0; i < kMaxReassembly / body + 1; ++i)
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
