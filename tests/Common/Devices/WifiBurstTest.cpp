// The interface socket after a clump of junk sent back to back: the
// interface's replies and its RESET are still read.
#include "DeviceFixtures.h"
#include "UdpFlood.h"

#include <QTest>

// One datagram longer than a batch, or far longer: an exchange still gets
// its reply, and the interface's RESET is still read and answered.
TEST_F(WifiDeviceManagerTest, AfterAClumpOfJunkRepliesAndResetAreStillRead)
{
    struct Case
    {
        int clump;
        const char* address;
        quint8 level;
    };
    for (const Case& c : {Case{300, "127.0.0.2", 0x21}, Case{CDeviceManager::kReadBatch + 1, "127.0.0.3", 0x42}}) {
        CSimulatorUdpPeer& peer = AddPeer(QLatin1String(c.address));
        CUsbDevice* record = Connect(QLatin1String(c.address));
        ASSERT_NE(record, nullptr) << c.clump;
        auto* socket = manager.findChild<QUdpSocket*>();
        ASSERT_NE(socket, nullptr);
        flood::QueueNumbered(manager.LocalPort(), c.clump, 'x');
        ASSERT_TRUE(flood::WaitAllTaken(*socket)) << c.clump;

        peer.m_simulator.m_input[0].fill(c.level);
        UniverseBuffer levels{};
        ASSERT_TRUE(manager.ReadDmxInput(record, 0, levels)) << c.clump;
        EXPECT_EQ(levels[0], c.level);
        EXPECT_EQ(levels[511], c.level);

        peer.m_received.clear();
        peer.SendRaw(QByteArrayLiteral("RESET"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return manager.WifiDeviceListSize() == 0; }, kEventWaitMs)) << c.clump;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !peer.m_received.empty(); }, kEventWaitMs))
            << c.clump << ": the answer reaches the peer";
        EXPECT_EQ(peer.m_received.back(), QByteArrayLiteral("RESET"));
    }
}
