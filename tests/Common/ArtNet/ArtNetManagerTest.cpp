// The Art-Net manager against nodes played by the tests: poll replies fed to
// the per-datagram step directly, and whole exchanges over real UDP sockets
// with the manager on 127.0.0.1 and the nodes on 127.0.0.2 and 127.0.0.3, or
// on veth pairs of a network namespace the test makes itself.
#include "ArtNetManager.h"
#include "OwnMounts.h"
#include "TestWaits.h"
#include "UdpFlood.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <netinet/in.h>
#include <netinet/udp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

const QByteArray kHeader("Art-Net\0", 8);

// An ArtPollReply as a node sends it, with the fields the manager reads.
QByteArray Reply(int numPortsLo, quint8 subSwitch, std::array<quint8, 4> swOut, const QByteArray& longName = {},
                 int size = 239, int numPortsHi = 0, int bindIndex = 0)
{
    QByteArray bytes(239, '\0');   // a full reply; size cuts it short
    bytes.replace(0, 8, kHeader);
    bytes[8] = 0x00;   // OpPollReply
    bytes[9] = 0x21;
    bytes[19] = char(subSwitch);
    bytes.replace(44, longName.size(), longName);
    bytes[172] = char(numPortsHi);
    bytes[173] = char(numPortsLo);
    for (int i = 0; i < 4; ++i)
        bytes[190 + i] = char(swOut[i]);
    bytes[211] = char(bindIndex);
    return bytes.left(size);
}

std::vector<int> Universes(const ArtNetNode& node)
{
    std::vector<int> universes;
    for (int i = 0; i < node.GetPortCount(); ++i)
        universes.push_back(node.GetPortUniverse(i));
    return universes;
}

QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// The next datagram a socket receives, with its sender; empty when none comes
// within the wait.
QByteArray Receive(QUdpSocket& socket, int waitMs = kEventWaitMs, QHostAddress* sender = nullptr,
                   quint16* senderPort = nullptr)
{
    if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(waitMs))
        return {};
    QByteArray bytes(int(socket.pendingDatagramSize()), '\0');
    socket.readDatagram(bytes.data(), bytes.size(), sender, senderPort);
    return bytes;
}

} // namespace

TEST(ArtNetManagerTest, PollRepliesAreReadFieldByFieldWithinTheirLength)
{
    QByteArray fullName(64, 'N');
    struct Case {
        const char* what;
        QByteArray packet;
        std::vector<int> universes;   // empty: nothing listed
        QString subNet;
        QString longName;
        QStringList portTexts;
    };
    const Case cases[] = {
        {"Sub-Net 2 in the low bits, universe switches in the low bits of SwOut",
         Reply(2, 0x21, {0x02, 0x13}, "Stage left"), {18, 19}, "0x01", "Stage left", {"0x02", "0x03"}},
        {"NumPorts 6 is capped at 4", Reply(6, 0x0F, {1, 2, 3, 4}, "x"), {241, 242, 243, 244}, "0x0f", "x",
         {"0x01", "0x02", "0x03", "0x04"}},
        {"only the low byte of NumPorts counts", Reply(2, 0, {5, 6}, "", 239, 1), {5, 6}, "0x00", "", {"0x05", "0x06"}},
        {"NumPorts 0 lists nothing", Reply(0, 0x01, {1}, "none"), {}, "", "", {}},
        {"a long name of 64 bytes without NUL is taken whole", Reply(1, 0, {}, fullName), {0}, "0x00",
         QString(fullName), {"0x00"}},
        {"the long name is UTF-8", Reply(1, 0, {}, "B\xc3\xbchne"), {0}, "0x00", QString::fromUtf8("B\xc3\xbchne"), {"0x00"}},
        {"cut before NumPorts: nothing", Reply(4, 0, {1, 2, 3, 4}, "", 173), {}, "", "", {}},
        {"cut after NumPorts: missing SwOut bytes read 0", Reply(3, 0x03, {7, 8, 9}, "short", 192), {55, 56, 48},
         "0x03", "short", {"0x07", "0x08", "0x00"}},
        {"an ArtPoll is no reply", Hex("417274 2d4e6574 00 0020 000e 0600"), {}, "", "", {}},
        {"a wrong ID is no reply", Reply(1, 0, {1}, "x").replace(6, 1, "T"), {}, "", "", {}},
        {"ID without opcode", kHeader + QByteArray(1, '\0'), {}, "", "", {}},
        {"empty", QByteArray(), {}, "", "", {}},
    };
    for (const Case& c : cases) {
        CArtNetManager manager;
        QSignalSpy detected(&manager, &CArtNetManager::nodeDetected);
        manager.analysePacket(c.packet, "127.0.0.2");
        SCOPED_TRACE(c.what);
        if (c.universes.empty()) {
            EXPECT_EQ(manager.GetNodeCount(), 0);
            EXPECT_EQ(detected.count(), 0);
            continue;
        }
        ASSERT_EQ(manager.GetNodeCount(), 1);
        EXPECT_EQ(detected.count(), 1);
        const ArtNetNode& node = manager.GetNode(0);
        EXPECT_EQ(node.m_ip, "127.0.0.2");
        EXPECT_EQ(node.m_subNet, c.subNet);
        EXPECT_EQ(node.m_longName, c.longName);
        EXPECT_EQ(Universes(node), c.universes);
        QStringList texts;
        for (const ArtNetPort& port : node.m_ports)
            texts << port.m_text;
        EXPECT_EQ(texts, c.portTexts);
    }
    // Indexes outside the lists read as nothing, not as memory.
    CArtNetManager manager;
    EXPECT_EQ(manager.GetNode(0).GetPortCount(), 0);
    EXPECT_EQ(manager.GetNode(-1).GetPortUniverse(0), -1);
}

TEST(ArtNetManagerTest, TheAddedLineGivesTheCappedPortCount)
{
    static QStringList lines;
    lines.clear();
    QLoggingCategory::setFilterRules("orvane.artnet.debug=true");
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { lines << text; });
    CArtNetManager manager;
    manager.analysePacket(Reply(6, 0, {1, 2, 3, 4}, "six"), "127.0.0.2");
    // The node announcing itself again, as nodes do every few seconds: no line.
    manager.analysePacket(Reply(6, 0, {1, 2, 3, 4}, "six"), "127.0.0.2");
    manager.analysePacket(QByteArray("OTHER", 5), "127.0.0.3");
    qInstallMessageHandler(previous);
    EXPECT_EQ(lines, QStringList({"Art-Net Node added : [IP : 127.0.0.2] [Nb Ports : 4]",
                                  "Bad packet : " + QString::fromLatin1(QByteArray("OTHER").toHex())}));
}

TEST(ArtNetManagerTest, ANodeThatAnswersAgainIsListedOnce)
{
    CArtNetManager manager;
    QSignalSpy detected(&manager, &CArtNetManager::nodeDetected);
    manager.analysePacket(Reply(1, 0, {1}, "first"), "127.0.0.2");
    manager.analysePacket(Reply(1, 0, {5}, "again", 239, 0, 1), "127.0.0.2");   // bind index 1 = 0
    manager.analysePacket(Reply(2, 0, {2, 3}), "127.0.0.3");
    // The same node's second page of ports is a node of its own.
    manager.analysePacket(Reply(4, 1, {1, 2, 3, 4}, "", 239, 0, 2), "127.0.0.2");
    // A reply with no ports does not remove the listed record.
    manager.analysePacket(Reply(0, 0, {}), "127.0.0.3");
    // Senders that are no address are not listed.
    manager.analysePacket(Reply(1, 0, {9}), "not an address");

    ASSERT_EQ(manager.GetNodeCount(), 3);
    EXPECT_EQ(detected.count(), 3) << "once per node found, not per reply";
    EXPECT_EQ(manager.GetNode(0).m_ip, "127.0.0.2");
    EXPECT_EQ(manager.GetNode(0).m_longName, "again");   // the fresh reply holds
    EXPECT_EQ(Universes(manager.GetNode(0)), std::vector<int>{5});
    EXPECT_EQ(Universes(manager.GetNode(1)), (std::vector<int>{2, 3}));
    EXPECT_EQ(Universes(manager.GetNode(2)), (std::vector<int>{17, 18, 19, 20}));

    manager.ClearNodes();
    EXPECT_EQ(manager.GetNodeCount(), 0);
    manager.analysePacket(Reply(1, 0, {7}), "127.0.0.3");
    ASSERT_EQ(manager.GetNodeCount(), 1);
    EXPECT_EQ(manager.GetNode(0).m_ip, "127.0.0.3");
}

namespace {

// Nodes on 127.0.0.2 and 127.0.0.3 and the manager on 127.0.0.1, all on one
// free port, as every Art-Net party uses the same one.
class ArtNetLoopbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(node1.bind(QHostAddress("127.0.0.2"), 0));
        port = node1.localPort();
        ASSERT_TRUE(node2.bind(QHostAddress("127.0.0.3"), port));
        manager.SetPort(port);
        manager.SetPollAddress(QHostAddress("127.0.0.2"));
        ASSERT_TRUE(manager.OpenSocket("127.0.0.1", true));
    }

    // A node answers; returns once the manager has listed it.
    void Answer(QUdpSocket& node, const QByteArray& reply)
    {
        QSignalSpy detected(&manager, &CArtNetManager::nodeDetected);
        node.writeDatagram(reply, QHostAddress("127.0.0.1"), port);
        ASSERT_TRUE(detected.wait(kEventWaitMs));
    }

    QUdpSocket node1;
    QUdpSocket node2;
    quint16 port = 0;
    CArtNetManager manager;
};

} // namespace

TEST_F(ArtNetLoopbackTest, PollGoesOutAsFourteenBytesFromTheArtNetPort)
{
    manager.SendArtPoll();
    QHostAddress sender;
    quint16 senderPort = 0;
    EXPECT_EQ(Receive(node1, kEventWaitMs, &sender, &senderPort), Hex("41 72 74 2d 4e 65 74 00 00 20 00 0e 06 00"));
    EXPECT_EQ(sender, QHostAddress("127.0.0.1"));
    EXPECT_EQ(senderPort, port);
}

TEST_F(ArtNetLoopbackTest, RepliesListTheNodesAndEachPortGetsItsUniverse)
{
    manager.SendArtPoll();
    ASSERT_FALSE(Receive(node1).isEmpty());
    Answer(node1, Reply(2, 0x21, {0x02, 0x13}, "Truss"));
    Answer(node2, Reply(1, 0x00, {0x03}, "Floor"));
    ASSERT_EQ(manager.GetNodeCount(), 2);
    EXPECT_EQ(manager.GetNode(0).m_ip, "127.0.0.2");
    EXPECT_EQ(manager.GetNode(0).m_longName, "Truss");
    EXPECT_EQ(manager.GetNode(1).m_ip, "127.0.0.3");

    std::array<quint8, 512> levels;
    for (int i = 0; i < 512; ++i)
        levels[i] = quint8(i * 7 + 1);

    manager.SendArtDmx(1, 0, levels.data());
    const QByteArray universe3 = Receive(node2);
    ASSERT_EQ(universe3.size(), 530);
    EXPECT_EQ(universe3.left(18), kHeader + Hex("00 50 00 0e 00 00 03 00 02 00"));
    EXPECT_EQ(universe3.mid(18), QByteArray(reinterpret_cast<const char*>(levels.data()), 512));

    levels.fill(0);
    levels[511] = 255;
    manager.SendArtDmx(0, 1, levels.data());
    const QByteArray universe19 = Receive(node1);
    ASSERT_EQ(universe19.size(), 530);
    EXPECT_EQ(universe19.mid(8, 10), Hex("00 50 00 0e 00 00 13 00 02 00"));
    EXPECT_EQ(universe19.mid(18), QByteArray(reinterpret_cast<const char*>(levels.data()), 512));
    EXPECT_TRUE(Receive(node2, kQuietWaitMs).isEmpty());

    // A node that answers the next poll again still gets each universe once.
    node1.writeDatagram(Reply(2, 0x21, {0x02, 0x13}, "Truss again"), QHostAddress("127.0.0.1"), port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.GetNode(0).m_longName == "Truss again"; }, kEventWaitMs));
    EXPECT_EQ(manager.GetNodeCount(), 2);
}

TEST_F(ArtNetLoopbackTest, SendsToPortsOrNodesNotListedGoNowhere)
{
    Answer(node1, Reply(1, 0, {4}));
    std::array<quint8, 512> levels{};
    manager.SendArtDmx(0, 1, levels.data());
    manager.SendArtDmx(0, -1, levels.data());
    manager.SendArtDmx(1, 0, levels.data());
    manager.SendArtDmx(-1, 0, levels.data());
    manager.SendArtDmx(0, 0, nullptr);
    levels[0] = 42;
    manager.SendArtDmx(0, 0, levels.data());
    const QByteArray first = Receive(node1);
    ASSERT_EQ(first.size(), 530);
    EXPECT_EQ(quint8(first[14]), 4);
    EXPECT_EQ(quint8(first[18]), 42);
    EXPECT_TRUE(Receive(node1, kQuietWaitMs).isEmpty());
    EXPECT_TRUE(Receive(node2, 0).isEmpty());
}

TEST_F(ArtNetLoopbackTest, FailedBindsLeaveTheManagerClosedAndSilent)
{
    EXPECT_EQ(manager.BoundAddress(), "127.0.0.1");
    Answer(node1, Reply(1, 0, {1}));

    // The node holds 127.0.0.2 on the port.
    EXPECT_FALSE(manager.OpenSocket("127.0.0.2", true));
    EXPECT_FALSE(manager.IsOpen());
    std::array<quint8, 512> levels{};
    manager.SendArtPoll();
    manager.SendArtDmx(0, 0, levels.data());
    EXPECT_TRUE(Receive(node1, kQuietWaitMs).isEmpty());

    for (const char* bad : {"", "not an address", "::1", "300.1.1.1"})
        EXPECT_FALSE(manager.OpenSocket(bad, true)) << bad;
    EXPECT_FALSE(manager.IsOpen());

    // The same socket binds again, and again.
    ASSERT_TRUE(manager.OpenSocket("127.0.0.1", true));
    ASSERT_TRUE(manager.OpenSocket("127.0.0.1", true));
    EXPECT_TRUE(manager.IsOpen());
    manager.SendArtPoll();
    EXPECT_EQ(Receive(node1).size(), 14);
}

TEST(ArtNetManagerTest, AClosedManagerWithListedNodesSendsNothing)
{
    QUdpSocket node;
    ASSERT_TRUE(node.bind(QHostAddress("127.0.0.2"), 0));
    CArtNetManager manager;
    manager.SetPort(node.localPort());
    manager.SetPollAddress(QHostAddress("127.0.0.2"));
    manager.analysePacket(Reply(1, 0, {1}), "127.0.0.2");
    std::array<quint8, 512> levels{};
    manager.SendArtPoll();
    manager.SendArtDmx(0, 0, levels.data());
    EXPECT_FALSE(node.waitForReadyRead(kQuietWaitMs));
}

TEST_F(ArtNetLoopbackTest, EmptyOversizedAndForeignDatagramsPassThroughTheReadLoop)
{
    QSignalSpy detected(&manager, &CArtNetManager::nodeDetected);
    const QHostAddress managerAddress("127.0.0.1");
    node1.writeDatagram(QByteArray(), managerAddress, port);
    node1.writeDatagram(QByteArray(4000, 'x'), managerAddress, port);
    // A reply padded beyond the read buffer is still a reply.
    node1.writeDatagram(Reply(1, 0, {6}, "padded") + QByteArray(3000, '\0'), managerAddress, port);
    node2.writeDatagram(Reply(1, 0, {7}, "plain"), managerAddress, port);
    while (detected.count() < 2)
        ASSERT_TRUE(detected.wait(kEventWaitMs));
    ASSERT_EQ(manager.GetNodeCount(), 2);
    EXPECT_EQ(manager.GetNode(0).m_longName, "padded");
    EXPECT_EQ(manager.GetNode(1).GetPortUniverse(0), 7);
}

TEST(ArtNetManagerTest, BoundToEveryAddressItNamesSendersDotted)
{
    QUdpSocket probe;   // finds a free port
    ASSERT_TRUE(probe.bind(QHostAddress("127.0.0.1"), 0));
    const quint16 port = probe.localPort();
    probe.close();

    CArtNetManager manager;
    manager.SetPort(port);
    ASSERT_TRUE(manager.OpenSocket("192.0.2.1", false));   // the address is not bound to
    QSignalSpy detected(&manager, &CArtNetManager::nodeDetected);
    QUdpSocket node;
    ASSERT_TRUE(node.bind(QHostAddress("127.0.0.2"), 0));
    node.writeDatagram(Reply(1, 0, {1}), QHostAddress("127.0.0.1"), port);
    ASSERT_TRUE(detected.wait(kEventWaitMs));
    EXPECT_EQ(manager.GetNode(0).m_ip, "127.0.0.2");
}

TEST(ArtNetManagerTest, PollsGoToTheChosenNetworksBroadcastAndToTheOriginalNetwork)
{
    const QHostAddress original("2.255.255.255");
    struct Case {
        const char* address;
        const char* netmask;   // "" = none known
        std::vector<const char*> destinations;
    };
    const Case cases[] = {
        {"10.1.2.3", "255.0.0.0", {"10.255.255.255", "2.255.255.255"}},
        {"192.168.1.20", "255.255.255.0", {"192.168.1.255", "2.255.255.255"}},
        {"172.20.5.4", "255.240.0.0", {"172.31.255.255", "2.255.255.255"}},
        {"192.168.1.5", "255.255.255.252", {"192.168.1.7", "2.255.255.255"}},
        {"2.1.2.3", "255.255.0.0", {"2.1.255.255", "2.255.255.255"}},
        {"::ffff:192.168.7.9", "255.255.255.0", {"192.168.7.255", "2.255.255.255"}},
        // The original network itself: one poll, not two.
        {"2.0.0.10", "255.0.0.0", {"2.255.255.255"}},
        {"10.0.0.1", "", {"2.255.255.255"}},
        {"", "255.255.255.0", {"2.255.255.255"}},
        {"0.0.0.0", "255.0.0.0", {"2.255.255.255"}},
        {"fe80::1", "255.255.255.0", {"2.255.255.255"}},
        // Masks that leave no broadcast of their own, never the limited one.
        {"10.0.0.1", "0.0.0.0", {"2.255.255.255"}},
        {"10.0.0.1", "255.255.255.255", {"2.255.255.255"}},
        {"10.0.0.1", "255.255.255.254", {"2.255.255.255"}},
        {"10.0.0.1", "255.0.255.0", {"2.255.255.255"}},
    };
    for (const Case& c : cases) {
        const QHostAddress address(QString::fromLatin1(c.address));
        const QHostAddress netmask(QString::fromLatin1(c.netmask));
        QVector<QHostAddress> expected;
        for (const char* destination : c.destinations)
            expected.append(QHostAddress(QString::fromLatin1(destination)));
        EXPECT_EQ(CArtNetManager::ComputePollDestinations(address, netmask, original), expected)
            << c.address << " / " << c.netmask;

        // The manager keeps them, whichever seam is set last.
        CArtNetManager manager;
        manager.SetNetwork(address, netmask);
        EXPECT_EQ(manager.PollDestinations(), expected) << c.address << " / " << c.netmask;
    }

    CArtNetManager manager;
    EXPECT_EQ(manager.PollDestinations(), QVector<QHostAddress>{original});
    manager.SetPollAddress(QHostAddress("127.0.0.2"));
    manager.SetNetwork(QHostAddress("127.0.0.1"), QHostAddress("255.255.255.0"));
    EXPECT_EQ(manager.PollDestinations(),
              (QVector<QHostAddress>{QHostAddress("127.0.0.255"), QHostAddress("127.0.0.2")}));
    manager.SetNetwork(QHostAddress("127.0.0.1"), QHostAddress());
    EXPECT_EQ(manager.PollDestinations(), QVector<QHostAddress>{QHostAddress("127.0.0.2")});
}

TEST(ArtNetManagerTest, TheNetmaskIsTheOneTheInterfaceHolds)
{
    // Loopback is up wherever the tests run; the documentation range is held by no interface.
    EXPECT_EQ(CArtNetManager::InterfaceNetmask("127.0.0.1"), QHostAddress("255.0.0.0"));
    EXPECT_TRUE(CArtNetManager::InterfaceNetmask("192.0.2.1").isNull());
    EXPECT_TRUE(CArtNetManager::InterfaceNetmask("not an address").isNull());
}

namespace {

// The manager bound on chosen polls: a node listening on the chosen network's
// broadcast address and one on the original network's poll address hear it
// once each, answer from their own addresses and get their levels there.
void ExpectBothNetworksFoundAndLit(const char* chosen, const QHostAddress& netmask, const char* nodeAddress,
                                   const char* broadcast, const char* originalAddress, const char* originalPoll)
{
    QUdpSocket node;
    ASSERT_TRUE(node.bind(QHostAddress(nodeAddress), 0));
    const quint16 port = node.localPort();
    QUdpSocket nodeEar;
    ASSERT_TRUE(nodeEar.bind(QHostAddress(broadcast), port));
    QUdpSocket originalNode;
    ASSERT_TRUE(originalNode.bind(QHostAddress(originalAddress), port));
    QUdpSocket originalEar;
    const bool separateEar = qstrcmp(originalAddress, originalPoll) != 0;
    if (separateEar) {
        ASSERT_TRUE(originalEar.bind(QHostAddress(originalPoll), port));
    }
    QUdpSocket& originalHears = separateEar ? originalEar : originalNode;

    CArtNetManager manager;
    manager.SetPort(port);
    manager.SetPollAddress(QHostAddress(originalPoll));
    manager.SetNetwork(QHostAddress(chosen), netmask);
    ASSERT_TRUE(manager.OpenSocket(chosen, true));
    manager.SendArtPoll();
    const QByteArray poll = Hex("41 72 74 2d 4e 65 74 00 00 20 00 0e 06 00");
    EXPECT_EQ(Receive(nodeEar), poll);
    EXPECT_EQ(Receive(originalHears), poll);
    EXPECT_TRUE(Receive(nodeEar, kQuietWaitMs).isEmpty());
    EXPECT_TRUE(Receive(originalHears, 0).isEmpty());

    QSignalSpy detected(&manager, &CArtNetManager::nodeDetected);
    node.writeDatagram(Reply(1, 0, {5}, "Own network"), QHostAddress(chosen), port);
    originalNode.writeDatagram(Reply(1, 0, {6}, "Original network"), QHostAddress(chosen), port);
    while (detected.count() < 2)
        ASSERT_TRUE(detected.wait(kEventWaitMs));

    std::array<quint8, 512> levels{};
    levels[0] = 200;
    for (int i = 0; i < manager.GetNodeCount(); ++i)
        manager.SendArtDmx(i, 0, levels.data());
    const QByteArray own = Receive(node);
    ASSERT_EQ(own.size(), CArtNetManager::kDmxSize);
    EXPECT_EQ(quint8(own[14]), 5);
    EXPECT_EQ(quint8(own[18]), 200);
    const QByteArray original = Receive(originalNode);
    ASSERT_EQ(original.size(), CArtNetManager::kDmxSize);
    EXPECT_EQ(quint8(original[14]), 6);
}

} // namespace

TEST(ArtNetManagerTest, ANodeOnTheChosenNetworkIsPolledListedAndLit)
{
    // A loopback network 127.0.0.0/24; the original network's poll aimed at
    // a node on 127.0.0.2.
    ExpectBothNetworksFoundAndLit("127.0.0.1", QHostAddress("255.255.255.0"), "127.0.0.5", "127.0.0.255",
                                  "127.0.0.2", "127.0.0.2");
}

TEST(ArtNetManagerTest, AnotherArtNetProgramMayHoldThePortBeforeOrAfter)
{
    QUdpSocket probe;   // finds a free port
    ASSERT_TRUE(probe.bind(QHostAddress("127.0.0.1"), 0));
    const quint16 port = probe.localPort();
    probe.close();
    const auto share = QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint;

    // Started before Orvane, on every address.
    QUdpSocket before;
    ASSERT_TRUE(before.bind(QHostAddress::AnyIPv4, port, share));
    CArtNetManager onAddress;
    onAddress.SetPort(port);
    ASSERT_TRUE(onAddress.OpenSocket("127.0.0.1", true));
    CArtNetManager onEvery;
    onEvery.SetPort(port);
    ASSERT_TRUE(onEvery.OpenSocket("127.0.0.1", false));
    // Started after Orvane.
    QUdpSocket after;
    ASSERT_TRUE(after.bind(QHostAddress::AnyIPv4, port, share));

    // A reply to the chosen address reaches the manager bound there.
    QUdpSocket node;
    ASSERT_TRUE(node.bind(QHostAddress("127.0.0.2"), 0));
    QSignalSpy onAddressDetected(&onAddress, &CArtNetManager::nodeDetected);
    node.writeDatagram(Reply(1, 0, {1}, "unicast"), QHostAddress("127.0.0.1"), port);
    ASSERT_TRUE(onAddressDetected.wait(kEventWaitMs));
    EXPECT_EQ(onAddress.GetNode(0).m_longName, "unicast");

    // A broadcast reply reaches every program on every address.
    QSignalSpy onEveryDetected(&onEvery, &CArtNetManager::nodeDetected);
    node.writeDatagram(Reply(1, 0, {2}, "broadcast"), QHostAddress("127.255.255.255"), port);
    ASSERT_TRUE(onEveryDetected.wait(kEventWaitMs));
    EXPECT_EQ(onEvery.GetNode(0).m_longName, "broadcast");
    for (QUdpSocket* other : {&before, &after})
        EXPECT_EQ(Receive(*other).mid(44, 9), "broadcast");
}

// Real interfaces in a network namespace of this test's own (veth pairs on
// 10.1.0.0/24, 192.168.5.0/24 and 2.0.0.0/8, both ends here): the netmask comes
// from the interface and the original network's poll goes to 2.255.255.255
// itself. Runs only inside the namespace the next test makes.
TEST(ArtNetManagerTest, InOwnNamespaceNodesOnTheChosenAndTheOriginalNetworkAreFoundAndLit)
{
    if (qEnvironmentVariableIsEmpty("ORVANE_ARTNET_OWN_NAMESPACE"))
        GTEST_SKIP() << "only inside the namespace of the test below";
    struct Case { const char* chosen; const char* node; const char* broadcast; };
    for (const Case& c : {Case{"10.1.0.1", "10.1.0.2", "10.1.0.255"}, Case{"192.168.5.1", "192.168.5.2",
                                                                          "192.168.5.255"}}) {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(CArtNetManager::InterfaceNetmask(c.chosen), QHostAddress("255.255.255.0"));
        ExpectBothNetworksFoundAndLit(c.chosen, CArtNetManager::InterfaceNetmask(c.chosen), c.node, c.broadcast,
                                      "2.0.0.2", "2.255.255.255");
    }
}

TEST(ArtNetManagerTest, NodesOnRealNetworksOfAPrivateNamespace)
{
    if (!qEnvironmentVariableIsEmpty("ORVANE_ARTNET_OWN_NAMESPACE"))
        GTEST_SKIP() << "already inside";
    // Everything below happens in a fresh namespace: nothing reaches a real network.
    const QString setup = QStringLiteral(
        "ip link set lo up"
        " && ip link add own0 type veth peer name own1 && ip link add own2 type veth peer name own3"
        " && ip link add std0 type veth peer name std1"
        " && ip addr add 10.1.0.1/24 dev own0 && ip addr add 10.1.0.2/24 dev own1"
        " && ip addr add 192.168.5.1/24 dev own2 && ip addr add 192.168.5.2/24 dev own3"
        " && ip addr add 2.0.0.1/8 dev std0 && ip addr add 2.0.0.2/8 dev std1"
        " && for l in own0 own1 own2 own3 std0 std1; do ip link set $l up || exit 77; done");
    ExpectPassedInside(RunInOwnNamespaces(QStringLiteral("n"), setup, QStringLiteral("ArtNetManagerTest.InOwnNamespace*"),
                                          QStringLiteral("ORVANE_ARTNET_OWN_NAMESPACE"), QStringLiteral("1")));
}

// One tick of a 64-universe show: sixteen four-port nodes, every port queued,
// one flush. Each universe arrives once, at its node, with its own levels,
// and the whole tick took one system call; a tick larger than a batch leaves
// in more, a route that cannot cut a node's packets apart still gets them
// all, and nothing queued survives a closed socket.
TEST(ArtNetBatchTest, QueuedUniversesLeaveTogetherEachToItsNode)
{
    constexpr int kNodes = 16;
    std::vector<std::unique_ptr<QUdpSocket>> nodes;
    quint16 port = 0;
    for (int n = 0; n < kNodes; ++n) {
        auto node = std::make_unique<QUdpSocket>();
        ASSERT_TRUE(node->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(n + 2)), port)) << n;
        port = node->localPort();
        nodes.push_back(std::move(node));
    }
    CArtNetManager manager;
    manager.SetPort(port);
    manager.SetPollAddress(QHostAddress("127.0.0.2"));
    ASSERT_TRUE(manager.OpenSocket("127.0.0.1", true));
    for (int n = 0; n < kNodes; ++n)
        manager.analysePacket(Reply(4, quint8(n / 4), {quint8(n % 4 * 4), quint8(n % 4 * 4 + 1),
                                                       quint8(n % 4 * 4 + 2), quint8(n % 4 * 4 + 3)}),
                              QStringLiteral("127.0.0.%1").arg(n + 2));
    ASSERT_EQ(manager.GetNodeCount(), kNodes);

    std::vector<std::array<quint8, 512>> universes(64);
    for (int u = 0; u < 64; ++u)
        for (int i = 0; i < 512; ++i)
            universes[size_t(u)][size_t(i)] = quint8(i * 3 + u);

    auto queueTick = [&] {
        for (int n = 0; n < kNodes; ++n)
            for (int p = 0; p < 4; ++p)
                manager.QueueArtDmx(n, p, universes[size_t(n * 4 + p)].data());
    };
    auto expectEachUniverseOnceAtItsNode = [&](const char* tick) {
        for (int n = 0; n < kNodes; ++n) {
            for (int p = 0; p < 4; ++p) {
                const int u = n * 4 + p;
                const QByteArray packet = Receive(*nodes[size_t(n)]);
                ASSERT_EQ(packet.size(), 530) << tick << ": universe " << u;
                EXPECT_EQ(packet.left(18), kHeader + Hex("00 50 00 0e 00 00") + char(u) + Hex("00 02 00"))
                    << tick << ": " << u;
                EXPECT_EQ(packet.mid(18),
                          QByteArray(reinterpret_cast<const char*>(universes[size_t(u)].data()), 512))
                    << tick << ": " << u;
            }
        }
        // Once every node has had its four, anything more of the tick has
        // had its chance to arrive too.
        for (int n = 0; n < kNodes; ++n)
            EXPECT_TRUE(Receive(*nodes[size_t(n)], 0).isEmpty()) << tick << ": node " << n << " got too much";
    };

    const long long before = manager.DmxSendCalls();
    queueTick();
    manager.QueueArtDmx(kNodes, 0, universes[0].data());   // not listed: dropped
    manager.QueueArtDmx(0, 4, universes[0].data());
    EXPECT_EQ(manager.DmxSendCalls(), before) << "nothing leaves before the flush";
    manager.FlushArtDmx();
    EXPECT_EQ(manager.DmxSendCalls(), before + 1);
    expectEachUniverseOnceAtItsNode("first tick");
    EXPECT_EQ(manager.PollPacket().size(), 14u);
    EXPECT_EQ(quint8(manager.DmxPacket()[14]), 63) << "the last packet built stays inspectable";

    // More than a batch: the queue leaves when full, the rest on the flush.
    const long long second = manager.DmxSendCalls();
    for (int k = 0; k < CArtNetManager::kDmxBatch + 6; ++k)
        manager.QueueArtDmx(k % kNodes, 0, universes[0].data());
    manager.FlushArtDmx();
    EXPECT_EQ(manager.DmxSendCalls(), second + 2);
    int received = 0;
    const auto takeArrived = [&] {
        for (auto& node : nodes)
            while (!Receive(*node, 0).isEmpty())
                ++received;
        return received >= CArtNetManager::kDmxBatch + 6;
    };
    EXPECT_TRUE(QTest::qWaitFor(takeArrived, kEventWaitMs));
    takeArrived();   // and whatever came beyond them, sent with them
    EXPECT_EQ(received, CArtNetManager::kDmxBatch + 6);

    // A socket that sends without checksums cannot have its messages cut
    // into datagrams by the kernel, nor can an interface without checksum
    // offload: the tick is sent again packet by packet, and so are the next.
    QUdpSocket* socket = manager.findChild<QUdpSocket*>();
    ASSERT_NE(socket, nullptr);
    const int noCheck = 1;
    ASSERT_EQ(setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_NO_CHECK, &noCheck, sizeof noCheck), 0);
    int segment = 0;
    socklen_t length = sizeof segment;
    const bool kernelSegments =
        getsockopt(int(socket->socketDescriptor()), SOL_UDP, UDP_SEGMENT, &segment, &length) == 0;
    const long long third = manager.DmxSendCalls();
    queueTick();
    manager.FlushArtDmx();
    EXPECT_EQ(manager.DmxSendCalls(), third + (kernelSegments ? 2 : 1)) << "refused once, then sent";
    expectEachUniverseOnceAtItsNode("refused tick");
    queueTick();
    manager.FlushArtDmx();
    EXPECT_EQ(manager.DmxSendCalls(), third + (kernelSegments ? 3 : 2));
    expectEachUniverseOnceAtItsNode("tick after the refusal");

    // Queued, then the socket reopened: the old tick is not sent late.
    manager.QueueArtDmx(0, 0, universes[0].data());
    ASSERT_TRUE(manager.OpenSocket("127.0.0.1", true));
    manager.FlushArtDmx();
    EXPECT_TRUE(Receive(*nodes[0], kQuietWaitMs).isEmpty());
}

namespace {

// The debug lines of the Art-Net category, caught while one lives.
class ArtNetLog
{
public:
    ArtNetLog()
    {
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
            if (s_lines && context.category && QByteArray(context.category) == "orvane.artnet")
                s_lines->append(text);
        });
    }
    ~ArtNetLog()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    QStringList Lines(const QString& start) const { return m_lines.filter(QRegularExpression("^" + start)); }

private:
    static QStringList* s_lines;
    QStringList m_lines;
    QtMessageHandler m_previous;
};
QStringList* ArtNetLog::s_lines = nullptr;

QByteArray Dmx()
{
    QByteArray bytes(530, '\0');
    bytes.replace(0, 8, kHeader);
    bytes[9] = 0x50;   // OpDmx
    return bytes;
}

} // namespace

// Another console on the network sends dozens of packets a second: the hex
// line is written once per kind and sender, then a count per interval.
TEST(ArtNetForeignLogTest, FirstPacketOfEachKindPerSenderThenACountPerInterval)
{
    CArtNetManager manager;
    qint64 now = 0;
    manager.SetLogClock([&] { return now; });
    ArtNetLog log;
    QByteArray poll(14, '\0');
    poll.replace(0, 8, kHeader);
    poll[9] = 0x20;   // OpPoll
    for (int i = 0; i < 1000; ++i) {
        manager.analysePacket(Dmx(), "10.0.0.5");
        manager.analysePacket(poll, "10.0.0.5");
        manager.analysePacket(Dmx(), "10.0.0.6");
        manager.analysePacket("junk", "10.0.0.5");
    }
    EXPECT_EQ(log.Lines("Bad packet : ").size(), 4);
    EXPECT_TRUE(log.Lines("Bad packets : ").isEmpty()) << "no count before the interval ends";

    now = CArtNetManager::kForeignLogIntervalMs;
    manager.analysePacket(Dmx(), "10.0.0.5");
    const QStringList counts = log.Lines("Bad packets : ");
    ASSERT_EQ(counts.size(), 4);
    EXPECT_TRUE(counts.contains("Bad packets : 999 more from 10.0.0.5 (OpCode 0x5000) in the last 10 s"));
    EXPECT_TRUE(counts.contains("Bad packets : 999 more from 10.0.0.5 (not Art-Net) in the last 10 s"));
    EXPECT_EQ(log.Lines("Bad packet : ").size(), 4) << "a kind already seen is not written again";

    // Spoofed senders without end: the table stops growing, the rest is counted together.
    for (int i = 0; i < 1000; ++i)
        manager.analysePacket(Dmx(), QStringLiteral("10.1.%1.%2").arg(i / 250).arg(i % 250));
    EXPECT_EQ(log.Lines("Bad packet : ").size(), CArtNetManager::kMaxForeignKinds);
    now = 2 * CArtNetManager::kForeignLogIntervalMs;
    manager.analysePacket(Dmx(), "10.0.0.5");
    EXPECT_EQ(log.Lines("Bad packets : .* from further senders").size(), 1);
}

// Packets from everywhere as fast as loopback carries them never hold the
// 25 ms tick back: the manager reads a batch at a time.
TEST(ArtNetFloodTest, TickKeepsItsTurnUnderAFlood)
{
    QUdpSocket probe;
    ASSERT_TRUE(probe.bind(QHostAddress("127.0.0.2"), 0));
    const quint16 port = probe.localPort();
    CArtNetManager manager;
    manager.SetPort(port);
    ASSERT_TRUE(manager.OpenSocket("127.0.0.1", true));
    auto* socket = manager.findChild<QUdpSocket*>();
    ASSERT_NE(socket, nullptr);
    ArtNetLog quiet;

    const int queued = 2 * CArtNetManager::kReadBatch + 1;
    flood::QueueNumbered(port, queued, 'x');
    EXPECT_TRUE(flood::TickRanBetweenBatches(*socket, queued));

    int listed = 0;
    QObject::connect(&manager, &CArtNetManager::nodeDetected, [&] { ++listed; });
    flood::Sender sender(port, Reply(1, 0, {1, 0, 0, 0}));
    EXPECT_EQ(flood::TicksDuringFlood(sender, 20), 20);
    EXPECT_GT(listed, 0);
    EXPECT_EQ(manager.GetNodeCount(), 1);
}

// A clump of junk sent back to back, one datagram longer than a batch or
// far longer: a node that answers afterwards is still listed, and its
// universe reaches it.
TEST_F(ArtNetLoopbackTest, AfterAClumpOfJunkANewNodeIsListedAndLit)
{
    ArtNetLog quiet;
    auto* socket = manager.findChild<QUdpSocket*>();
    ASSERT_NE(socket, nullptr);
    struct Case
    {
        int clump;
        QUdpSocket* node;
        quint8 universe;
    };
    for (const Case& c : {Case{300, &node1, 5}, Case{CArtNetManager::kReadBatch + 1, &node2, 6}}) {
        flood::QueueNumbered(port, c.clump, 'x');
        ASSERT_TRUE(flood::WaitAllTaken(*socket)) << c.clump;
        Answer(*c.node, Reply(1, 0, {c.universe}));
        const int index = manager.GetNodeCount() - 1;
        ASSERT_EQ(manager.GetNode(index).GetPortUniverse(0), c.universe) << c.clump;

        std::array<quint8, 512> levels{};
        levels[0] = c.universe;
        manager.SendArtDmx(index, 0, levels.data());
        const QByteArray dmx = Receive(*c.node);
        ASSERT_EQ(dmx.size(), CArtNetManager::kDmxSize) << c.clump;
        EXPECT_EQ(quint8(dmx[14]), c.universe);
        EXPECT_EQ(quint8(dmx[18]), c.universe);
    }
}
