// The libftdi1 layer on an FTDI chip that umockdev emulates, so the real
// libusb and libftdi1 code lists it, reads its strings, opens it by index and
// by serial number, moves frames both ways, sees it go away and come back.
// Each test runs again in a child process under umockdev's preload library.
#include "DeviceManager.h"
#include "FakeLinkClock.h"
#include "LibFtdiBackend.h"

#include <gtest/gtest.h>

#ifdef ORVANE_HAVE_UMOCKDEV
#include "UsbTestbed.h"

#include <cstring>

namespace {

const QString kChip = QStringLiteral(ORVANE_TEST_DATA "/Ft232Interface.umockdev");

// True in the child, where the test body runs; in the parent, runs the child and checks it.
bool InChild()
{
    if (CUsbTestbed::InMockEnvironment())
        return true;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QString log;
    const int code = CUsbTestbed::RunUnderPreload(
        {QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromLatin1(test->test_suite_name()),
                                                    QString::fromLatin1(test->name()))},
        &log);
    if (code == -1) {
        ADD_FAILURE() << "umockdev-wrapper is missing (tools/deps.sh installs umockdev)";
        return false;
    }
    EXPECT_EQ(code, 0) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[  PASSED  ] 1 test"))) << log.toStdString();
    return false;
}

struct BackendScope
{
    explicit BackendScope(CFtdiBackend* backend) : previous(SetFtdiBackend(backend)) {}
    ~BackendScope() { SetFtdiBackend(previous); }
    CFtdiBackend* previous;
};

UniverseBuffer Levels(quint8 seed)
{
    UniverseBuffer levels;
    for (int i = 0; i < kUniverseSize; ++i)
        levels[std::size_t(i)] = quint8(seed + i);
    return levels;
}

} // namespace

TEST(FtdiUsbTest, ListsOpensAndTalksThroughTheRealUsbStack)
{
    if (!InChild())
        return;
    CUsbTestbed bed;
    ASSERT_TRUE(bed.Plug(kChip));
    CLibFtdiBackend backend;
    BackendScope scope(&backend);

    std::uint32_t count = 0;
    ASSERT_EQ(FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
    ASSERT_EQ(count, 1u);
    std::uint32_t id = 0, location = 0;
    char serial[kFtdiSerialSize] = {};
    char description[kFtdiDescriptionSize] = {};
    ASSERT_EQ(FT_GetDeviceInfoDetail(0, nullptr, nullptr, &id, &location, serial, description, nullptr), FT_OK);
    EXPECT_EQ(id, 0x04036001u);
    EXPECT_EQ(location, 0x102u) << "bus 1, address 2";
    EXPECT_STREQ(serial, "OV512A01") << "read from the chip's string descriptor";
    EXPECT_STREQ(description, "DMX Interface");

    // Opened by index, then the list is taken anew: the handle still works,
    // though the session that listed the chip has been replaced.
    FT_HANDLE handle = nullptr;
    ASSERT_EQ(FT_Open(0, &handle), FT_OK);
    EXPECT_EQ(FT_SetTimeouts(handle, 2000, 2000), FT_OK);
    EXPECT_EQ(FT_SetUSBParameters(handle, 576, 576), FT_OK);
    EXPECT_EQ(FT_Purge(handle, FT_PURGE_RX | FT_PURGE_TX), FT_OK);
    ASSERT_EQ(FT_CreateDeviceInfoList(&count), FT_OK);
    ASSERT_EQ(FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
    const std::uint8_t noise[3] = {1, 2, 3};
    std::uint32_t written = 0;
    EXPECT_EQ(FT_Write(handle, noise, 3, &written), FT_OK);
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(FT_GetDeviceInfoDetail(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &handle), FT_OK);

    // A second open of a chip in use is refused; the first handle goes on.
    FT_HANDLE second = nullptr;
    EXPECT_NE(FT_Open(0, &second), FT_OK);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(bed.Claims(), 1);
    EXPECT_EQ(FT_Write(handle, noise, 3, &written), FT_OK);
    EXPECT_EQ(FT_Close(handle), FT_OK);
    EXPECT_EQ(FT_Close(handle), FT_INVALID_HANDLE);
    EXPECT_EQ(bed.Claims(), 0);

    // By serial number, as a lost interface is opened again.
    ASSERT_EQ(FT_OpenEx("OV512A01", FT_OPEN_BY_SERIAL_NUMBER, &handle), FT_OK);
    EXPECT_EQ(FT_Close(handle), FT_OK);
    EXPECT_NE(FT_OpenEx("OTHER", FT_OPEN_BY_SERIAL_NUMBER, &handle), FT_OK);
}

// The device manager over libftdi1 and the emulated chip: opened, identified
// from its firmware version, sent DMX; pulled out until the link gives up on
// it, plugged back and opened again by its serial number.
TEST(FtdiUsbTest, InterfaceIsIdentifiedSendsAndIsReopenedAfterGoingAway)
{
    if (!InChild())
        return;
    CUsbTestbed bed;
    ASSERT_TRUE(bed.Plug(kChip));
    bed.WithSimulator([](CInterfaceSimulator& sim) { sim.m_boot.m_firmwareVersion = {3, 0, 0, 0}; });
    CLibFtdiBackend backend;
    BackendScope scope(&backend);
    CFakeLinkClock clock;
    CDeviceManager manager;
    manager.SetClock(&clock);

    ASSERT_EQ(manager.GetUsbDeviceCount(), 1);
    CUsbDevice* record = manager.ConnectUsbDevice(0, 0, 0x9321);
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->m_serialNumber, "OV512A01");
    EXPECT_EQ(record->m_family, 1u);
    EXPECT_EQ(record->m_memoryVariant, 3);
    EXPECT_TRUE(record->m_hasSecondPort);
    EXPECT_EQ(record->m_portAMode, kPortOutput);
    EXPECT_EQ(record->m_portBMode, kPortOutput);
    ASSERT_TRUE(manager.SetPortConfig(record));
    EXPECT_TRUE(manager.SendDmxUniverse(record, 0, false, Levels(7)));
    EXPECT_TRUE(manager.SendDmxUniverse(record, 1, true, Levels(9)));   // read-back: a reply over bulk IN
    bed.WithSimulator([](CInterfaceSimulator& sim) {
        EXPECT_EQ(sim.m_portConfig, 0x40);
        EXPECT_EQ(sim.m_output[0], Levels(7));
        EXPECT_EQ(sim.m_output[1], Levels(9));
        EXPECT_EQ(sim.m_badFrames, 0);
    });

    bed.Unplug();
    for (int i = 0; i < CDeviceManager::kMaxWriteFailures; ++i)
        EXPECT_FALSE(manager.SendDmxUniverse(record, 0, false, Levels(1)));
    EXPECT_EQ(record->m_errorCount, -1);
    EXPECT_EQ(record->m_handle, nullptr) << "closed after the tenth failure";
    EXPECT_EQ(manager.GetUsbDeviceCount(), 0);
    EXPECT_EQ(manager.ConnectUsbDevice(0, record->m_deviceIndex, 0x9321), nullptr) << "not there to open";

    ASSERT_TRUE(bed.Plug(kChip));
    EXPECT_EQ(manager.GetUsbDeviceCount(), 1);
    ASSERT_EQ(manager.ConnectUsbDevice(0, record->m_deviceIndex, 0x9321), record);
    EXPECT_EQ(record->m_portBMode, kPortOutput) << "modes survive reopening";
    EXPECT_TRUE(manager.SendDmxUniverse(record, 0, false, Levels(42)));
    bed.WithSimulator([](CInterfaceSimulator& sim) { EXPECT_EQ(sim.m_output[0], Levels(42)); });

    manager.CloseAllDevices();
    EXPECT_EQ(bed.Claims(), 0);
    bed.WithSimulator([](CInterfaceSimulator& sim) {
        EXPECT_EQ(sim.Count(kCommandDevice, kDirectionWrite, kDeviceRelease), 1);
    });
}

#else

TEST(FtdiUsbTest, ListsOpensAndTalksThroughTheRealUsbStack)
{
    GTEST_SKIP() << "built without umockdev (tools/deps.sh installs it)";
}

#endif
