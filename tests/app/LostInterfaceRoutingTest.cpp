// A USB interface that stopped answering is still listed, but it sends
// nothing: the Art-Net nodes carry the whole output while the show keeps
// "both", so the interface is fed again once it is back.
#include "OutputTestSupport.h"

#include "AppSettings.h"
#include "SimulatedFtdi.h"
#include "UsbDevice.h"

#include <QSignalSpy>
#include <QTest>

using namespace output_test;

namespace {

class LostInterfaceRoutingTest : public WindowTest
{
protected:
    CSimulatedFtdi m_ftdi{&m_clock};
};

TEST_F(LostInterfaceRoutingTest, WithOnlyAClosedInterfaceTheNodesStillPlayAndTheShowKeepsBoth)
{
    CSimulatedFtdi::Scope scope(m_ftdi);
    m_ftdi.AddInterface("S1", "DMX Out");
    ArtNode node(QStringLiteral("127.0.0.2"), 0, {0});
    ASSERT_TRUE(node.IsBound());
    AimArtNetAt(node);
    ASSERT_TRUE(WriteDimmerShow(Path("show.dv2"), Orvane::kRoutingBoth));
    Orvane* window = Start(Path("show.dv2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsArtNetEnabled(); }, kEventWaitMs));
    EXPECT_EQ(window->ArtNetRouting(), Orvane::kRoutingBoth) << "an open interface keeps both";

    CDeviceManager& devices = window->Devices();
    ASSERT_EQ(devices.Devices().size(), 1u);
    CUsbDevice* usb = devices.Devices().front();
    m_ftdi.Interface(0).failWrites = CDeviceManager::kMaxWriteFailures;
    UniverseBuffer levels{};
    for (int i = 0; i < CDeviceManager::kMaxWriteFailures; ++i)
        devices.SendDmxUniverse(usb, 0, false, levels);
    ASSERT_FALSE(usb->IsOpen());
    ASSERT_EQ(devices.Devices().size(), 1u) << "still listed";

    node.received.clear();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            window->RunTick(25);
            return !node.received.empty();
        },
        kEventWaitMs));
    EXPECT_EQ(window->ArtNetRouting(), Orvane::kRoutingBoth) << "the show's choice stays";
    EXPECT_EQ(window->Project().m_dmxMode, Orvane::kRoutingBoth);
}

} // namespace
