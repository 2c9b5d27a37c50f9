// The D2XX-shaped layer: calls reach the backend that is set, arguments that
// would make a backend write through null are refused first, and the libftdi1
// backend answers sanely on a machine without interfaces.
#include "FtdiBackend.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Counts what reaches it; hands out one handle.
class CCountingBackend : public CFtdiBackend
{
public:
    // Open records every index it is asked for and hands back the backend itself as the handle, so
    // a test can check that the handle came from here and, through an empty opened list, that a
    // refused call never got this far.
    FT_STATUS Open(int index, FT_HANDLE* handle) override { opened.push_back(index); *handle = this; return FT_OK; }
    FT_STATUS OpenBySerial(const char* serial, FT_HANDLE* handle) override
    {
        lastSerial = serial;
        *handle = this;
        return FT_OK;
    }
    FT_STATUS Close(FT_HANDLE) override { ++closes; return FT_OK; }
    FT_STATUS Read(FT_HANDLE, void*, std::uint32_t, std::uint32_t*) override { return FT_OK; }
    FT_STATUS Write(FT_HANDLE, const void*, std::uint32_t count, std::uint32_t* written) override
    {
        *written = count;
        return FT_OK;
    }
    FT_STATUS Purge(FT_HANDLE, std::uint32_t) override { return FT_OK; }
    FT_STATUS SetTimeouts(FT_HANDLE, std::uint32_t, std::uint32_t) override { return FT_OK; }
    // A fixed count of 7, not zero, shows that the layer's answer came from the backend rather
    // than from the caller's variable left as it was.
    FT_STATUS GetQueueStatus(FT_HANDLE, std::uint32_t* queued) override { *queued = 7; return FT_OK; }
    FT_STATUS SetUsbParameters(FT_HANDLE, std::uint32_t, std::uint32_t) override { return FT_OK; }
    // Both counting calls report 3, so FT_ListDevices with FT_LIST_NUMBER_ONLY must pass the
    // backend's count through whichever of the two it uses.
    FT_STATUS DeviceCount(std::uint32_t* count) override { *count = 3; return FT_OK; }
    FT_STATUS CreateDeviceInfoList(std::uint32_t* count) override { *count = 3; return FT_OK; }
    FT_STATUS GetDeviceInfoDetail(std::uint32_t, FtdiDeviceDetail* detail) override
    {
        std::memset(detail->serial, 'S', sizeof detail->serial);   // no terminator: the layer adds one
        // A fixed id that the test expects back unchanged from FT_GetDeviceInfoDetail.
        detail->id = 0x04039321;
        return FT_OK;
    }
    FT_STATUS Reload(std::uint16_t, std::uint16_t product) override { reloaded = product; return FT_OK; }

    std::vector<int> opened;
    std::string lastSerial;
    int closes = 0;
    int reloaded = 0;
};

// Installs a backend for one scope and puts back whatever SetFtdiBackend returned on the way out,
// so the next test starts with the backend that was set before.
struct BackendScope
{
    explicit BackendScope(CFtdiBackend* backend) : previous(SetFtdiBackend(backend)) {}
    ~BackendScope() { SetFtdiBackend(previous); }
    CFtdiBackend* previous;
};

} // namespace

TEST(FtdiLayerTest, CallsReachTheBackendThatIsSet)
{
    CCountingBackend backend;
    BackendScope scope(&backend);
    FT_HANDLE handle = nullptr;
    ASSERT_EQ(FT_Open(2, &handle), FT_OK);
    EXPECT_EQ(handle, &backend);
    ASSERT_EQ(FT_OpenEx("A1B2", FT_OPEN_BY_SERIAL_NUMBER, &handle), FT_OK);
    EXPECT_EQ(backend.lastSerial, "A1B2");
    std::uint32_t count = 0;
    EXPECT_EQ(FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(FT_GetQueueStatus(handle, &count), FT_OK);
    EXPECT_EQ(count, 7u);
    char serial[kFtdiSerialSize];
    std::uint32_t id = 0;
    EXPECT_EQ(FT_GetDeviceInfoDetail(0, nullptr, nullptr, &id, nullptr, serial, nullptr, nullptr), FT_OK);
    EXPECT_EQ(id, 0x04039321u);
    // The backend filled all kFtdiSerialSize bytes, so a terminated copy must end at its last
    // byte: a size of N gives a length of N - 1.
    EXPECT_EQ(std::strlen(serial), std::size_t(kFtdiSerialSize - 1));
    EXPECT_EQ(FT_Reload(kFtdiVendorId, 0x9321), FT_OK);
    EXPECT_EQ(backend.reloaded, 0x9321);
    EXPECT_EQ(FT_Close(handle), FT_OK);
    EXPECT_EQ(backend.closes, 1);
}

TEST(FtdiLayerTest, NullArgumentsAreRefusedBeforeTheBackend)
{
    CCountingBackend backend;
    BackendScope scope(&backend);
    std::uint32_t n = 0;
    std::uint8_t byte = 0;
    // Every call below is refused by the layer itself, which is why opened and closes are
    // unchanged at the end.
    EXPECT_EQ(FT_Open(0, nullptr), FT_INVALID_PARAMETER);
    EXPECT_EQ(FT_OpenEx(nullptr, FT_OPEN_BY_SERIAL_NUMBER, nullptr), FT_INVALID_PARAMETER);
    EXPECT_EQ(FT_Close(nullptr), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_Write(nullptr, &byte, 1, &n), FT_INVALID_HANDLE);
    // A live handle does not spare a null buffer.
    EXPECT_EQ(FT_Read(&backend, nullptr, 4, &n), FT_INVALID_PARAMETER);
    EXPECT_EQ(FT_GetQueueStatus(&backend, nullptr), FT_INVALID_PARAMETER);
    // The count pointer is valid here, so the refusal comes from flags 0 alone.
    EXPECT_EQ(FT_ListDevices(&n, nullptr, 0), FT_INVALID_PARAMETER);   // only the count form
    EXPECT_EQ(backend.closes, 0);
    EXPECT_TRUE(backend.opened.empty());
}

TEST(FtdiLayerTest, LibFtdiBackendWithoutInterfaces)
{
    // The test machine has no interface: counting either fails or finds none
    // of ours, opening an absent index fails, and a reload is a no-op.
    ASSERT_EQ(SetFtdiBackend(nullptr), nullptr);
    std::uint32_t count = 0;
    const FT_STATUS status = FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY);
    // count starts at 0, so a failure that leaves it untouched also passes.
    EXPECT_TRUE(status == FT_OK || count == 0);
    FT_HANDLE handle = nullptr;
    // An index five past the count lies beyond every listed interface, and a failed open must
    // leave the handle null.
    EXPECT_NE(FT_Open(int(count) + 5, &handle), FT_OK);
    EXPECT_EQ(handle, nullptr);
    EXPECT_NE(FT_OpenEx("no-such-serial", FT_OPEN_BY_SERIAL_NUMBER, &handle), FT_OK);
    int fake = 0;
    // The pointer is not null, so this refusal is not the null check.
    EXPECT_EQ(FT_Close(&fake), FT_INVALID_HANDLE);   // never given out
    EXPECT_EQ(FT_Reload(kFtdiVendorId, 0x9321), FT_OK);
}
