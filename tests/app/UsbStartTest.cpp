// The program started with a USB interface plugged in, on the real libftdi1
// and libusb code over a chip that umockdev emulates: the interface is listed,
// identified and given port A, and a show played at once reaches it. The test
// runs again in a child process under umockdev's preload library.
#include "OutputTestSupport.h"

#include "UsbDevice.h"

#ifdef ORVANE_HAVE_UMOCKDEV
#include "UsbTestbed.h"
#endif

using namespace output_test;

namespace {

class UsbStartTest : public WindowTest
{
};

} // namespace

#ifdef ORVANE_HAVE_UMOCKDEV

TEST_F(UsbStartTest, PluggedInterfaceIsListedIdentifiedAndPlaysTheShow)
{
    if (!CUsbTestbed::InMockEnvironment()) {
        QString log;
        const int code = CUsbTestbed::RunUnderPreload(
            {QStringLiteral("--gtest_filter=UsbStartTest.PluggedInterfaceIsListedIdentifiedAndPlaysTheShow")}, &log);
        ASSERT_NE(code, -1) << "umockdev-wrapper is missing (tools/deps.sh installs umockdev)";
        EXPECT_EQ(code, 0) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("[  PASSED  ] 1 test"))) << log.toStdString();
        return;
    }
    CUsbTestbed bed;
    ASSERT_TRUE(bed.Plug(QStringLiteral(ORVANE_TEST_DATA "/../../platform/data/Ft232Interface.umockdev")));
    // A show without any stored port settings: what the interface is decides.
    ASSERT_TRUE(WriteDimmerShow(Path("show.dv2"), Orvane::kRoutingInterfaces));
    Orvane* window = Start(Path("show.dv2"));

    ASSERT_EQ(window->Devices().Devices().size(), 1u);
    const CUsbDevice* usb = window->Devices().Devices().front();
    EXPECT_EQ(usb->m_kind, kUsbDeviceUsb);
    EXPECT_STREQ(usb->m_serialNumber, "OV512A01");
    EXPECT_EQ(usb->m_displayText, QStringLiteral("DMX Interface (OV512A01)"));
    EXPECT_EQ(usb->m_family, 1u);
    EXPECT_EQ(usb->m_portAMode, kPortOutput);
    EXPECT_EQ(usb->m_universeA, 0);
    EXPECT_TRUE(window->IsOutputEnabled());
    bed.WithSimulator([](CInterfaceSimulator& sim) { EXPECT_EQ(sim.m_portConfig, 0x30); });

    CProject& project = window->Project();
    ASSERT_EQ(project.m_scenes.size(), 1);
    project.m_currentItem = project.m_scenes[0];
    ASSERT_TRUE(project.Play(false, false));
    QList<int> atInterface;
    for (int tick = 0; tick < 40; ++tick) {
        window->RunTick(40);
        bed.WithSimulator([&](CInterfaceSimulator& sim) { atInterface << sim.m_output[0][0]; });
    }
    EXPECT_EQ(atInterface, FadeLevels(40));

    delete window;
    bed.WithSimulator([](CInterfaceSimulator& sim) {
        EXPECT_EQ(sim.Count(kCommandDevice, kDirectionWrite, kDeviceRelease), 1) << "let go of at exit";
        EXPECT_EQ(sim.m_badFrames, 0);
    });
}

#else

TEST_F(UsbStartTest, PluggedInterfaceIsListedIdentifiedAndPlaysTheShow)
{
    GTEST_SKIP() << "built without umockdev (tools/deps.sh installs it)";
}

#endif
