// What stands behind the D2XX-shaped calls of Ftd2xx.h: real USB interfaces
// through libftdi1, or a simulated set of interfaces for tests. The calls
// forward to the backend set last; null brings back the libftdi1 one.
#pragma once

#include "Ftd2xx.h"

struct FtdiDeviceDetail
{
    std::uint32_t flags = 0;
    std::uint32_t type = 0;
    std::uint32_t id = 0;         // vendor id << 16 | product id
    std::uint32_t locationId = 0;
    char serial[kFtdiSerialSize] = {};
    char description[kFtdiDescriptionSize] = {};
    FT_HANDLE handle = nullptr;   // the open handle of this device, if any
};

class CFtdiBackend
{
public:
    virtual ~CFtdiBackend() = default;

    virtual FT_STATUS Open(int deviceIndex, FT_HANDLE* handle) = 0;
    virtual FT_STATUS OpenBySerial(const char* serial, FT_HANDLE* handle) = 0;
    virtual FT_STATUS Close(FT_HANDLE handle) = 0;
    virtual FT_STATUS Read(FT_HANDLE handle, void* buffer, std::uint32_t count, std::uint32_t* read) = 0;
    virtual FT_STATUS Write(FT_HANDLE handle, const void* buffer, std::uint32_t count, std::uint32_t* written) = 0;
    virtual FT_STATUS Purge(FT_HANDLE handle, std::uint32_t mask) = 0;
    virtual FT_STATUS SetTimeouts(FT_HANDLE handle, std::uint32_t readMs, std::uint32_t writeMs) = 0;
    virtual FT_STATUS GetQueueStatus(FT_HANDLE handle, std::uint32_t* queued) = 0;
    virtual FT_STATUS SetUsbParameters(FT_HANDLE handle, std::uint32_t inSize, std::uint32_t outSize) = 0;
    virtual FT_STATUS DeviceCount(std::uint32_t* count) = 0;
    // Takes a fresh list of the devices for the detail calls that follow.
    virtual FT_STATUS CreateDeviceInfoList(std::uint32_t* count) = 0;
    virtual FT_STATUS GetDeviceInfoDetail(std::uint32_t index, FtdiDeviceDetail* detail) = 0;
    virtual FT_STATUS Reload(std::uint16_t vendorId, std::uint16_t productId) = 0;
};

// Makes backend (not owned; null = libftdi1) serve the calls; returns the one before.
CFtdiBackend* SetFtdiBackend(CFtdiBackend* backend);
CFtdiBackend* CurrentFtdiBackend();
