// The D2XX-shaped calls served by libftdi1, so that USB DMX interfaces work on
// Linux. Each listing runs in a USB session of its own; the listed devices and
// the handles opened from them hold that session, so it ends only after the
// last of them, however often the list is taken anew. The layer keeps the
// bytes it has already fetched from the chip, which is how it answers
// queue-status questions; a driver reload has nothing to do here and succeeds.
// Used by Ftd2xx.cpp unless a test sets another backend.
#pragma once

#include "FtdiBackend.h"

#include <memory>
#include <vector>

struct ftdi_context;
struct libusb_device;

class CLibFtdiBackend : public CFtdiBackend
{
public:
    CLibFtdiBackend();
    ~CLibFtdiBackend() override;

    FT_STATUS Open(int deviceIndex, FT_HANDLE* handle) override;
    FT_STATUS OpenBySerial(const char* serial, FT_HANDLE* handle) override;
    FT_STATUS Close(FT_HANDLE handle) override;
    FT_STATUS Read(FT_HANDLE handle, void* buffer, std::uint32_t count, std::uint32_t* read) override;
    FT_STATUS Write(FT_HANDLE handle, const void* buffer, std::uint32_t count, std::uint32_t* written) override;
    FT_STATUS Purge(FT_HANDLE handle, std::uint32_t mask) override;
    FT_STATUS SetTimeouts(FT_HANDLE handle, std::uint32_t readMs, std::uint32_t writeMs) override;
    FT_STATUS GetQueueStatus(FT_HANDLE handle, std::uint32_t* queued) override;
    FT_STATUS SetUsbParameters(FT_HANDLE handle, std::uint32_t inSize, std::uint32_t outSize) override;
    FT_STATUS DeviceCount(std::uint32_t* count) override;
    FT_STATUS CreateDeviceInfoList(std::uint32_t* count) override;
    FT_STATUS GetDeviceInfoDetail(std::uint32_t index, FtdiDeviceDetail* detail) override;
    FT_STATUS Reload(std::uint16_t vendorId, std::uint16_t productId) override;

private:
    struct Device;
    struct Port;

    // Lists every FTDI device on the buses; false when USB cannot be reached.
    bool Enumerate();
    FT_STATUS OpenDevice(Device& device, FT_HANDLE* handle);
    Port* Find(FT_HANDLE handle);
    // Moves what the chip holds into the port's queue, without waiting.
    bool Fetch(Port& port);

    std::vector<Device> m_devices;
    std::vector<std::unique_ptr<Port>> m_ports;
};
