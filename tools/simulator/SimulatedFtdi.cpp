/*
 * Stands in for the USB driver calls, backed by a list of simulated interfaces. A handle is just
 * the address of a SimulatedUsbInterface, and Find accepts it only while that interface is open,
 * so calls on a closed or unknown handle return FT_INVALID_HANDLE. Write feeds bytes to the
 * interface's simulator, whose transmit callback appends replies to readQueue. Read and
 * GetQueueStatus then drain and report that queue. Flags on each interface let tests make opens,
 * writes or settings fail, or make replies appear piece by piece.
 */
#include "SimulatedFtdi.h"

#include <algorithm>
#include <cstring>

SimulatedUsbInterface& CSimulatedFtdi::AddInterface(const std::string& serial, const std::string& description,
                                                    std::uint16_t productId)
{
    auto device = std::make_unique<SimulatedUsbInterface>();
    // All simulators share the one clock given to the backend.
    device->simulator = std::make_unique<CInterfaceSimulator>(0 /* USB key */, m_clock);
    device->serial = serial;
    device->description = description;
    device->productId = productId;
    // Location ids follow insertion order: the first interface gets 0x100, the second 0x101.
    device->locationId = std::uint32_t(0x100 + m_interfaces.size());
    // The pointer stays valid after the move into m_interfaces because the unique_ptr keeps the
    // object in place; the transmit lambda and the returned reference rely on that.
    SimulatedUsbInterface* raw = device.get();
    device->simulator->SetTransmit([raw](const quint8* bytes, int count) {
        raw->readQueue.insert(raw->readQueue.end(), bytes, bytes + count);
    });
    m_interfaces.push_back(std::move(device));
    return *raw;
}

SimulatedUsbInterface* CSimulatedFtdi::Find(FT_HANDLE handle)
{
    // Only addresses are compared, so a stale or foreign handle is never dereferenced.
    for (const auto& device : m_interfaces)
        if (device.get() == handle && device->open)
            return device.get();
    return nullptr;
}

FT_STATUS CSimulatedFtdi::OpenInterface(SimulatedUsbInterface& device, FT_HANDLE* handle)
{
    // Opening an interface that is already open fails, as does opening one marked failOpen;
    // neither counts in opens.
    if (device.failOpen || device.open)
        return FT_DEVICE_NOT_OPENED;
    device.open = true;
    ++device.opens;
    // Replies left over from an earlier session are discarded on each open.
    device.readQueue.clear();
    device.visible = 0;
    *handle = &device;
    return FT_OK;
}

FT_STATUS CSimulatedFtdi::Open(int deviceIndex, FT_HANDLE* handle)
{
    if (deviceIndex < 0 || deviceIndex >= int(m_interfaces.size()))
        return FT_DEVICE_NOT_FOUND;
    return OpenInterface(*m_interfaces[std::size_t(deviceIndex)], handle);
}

FT_STATUS CSimulatedFtdi::OpenBySerial(const char* serial, FT_HANDLE* handle)
{
    // Only the first interface with a matching serial is tried; its open result is returned even
    // when it fails.
    for (const auto& device : m_interfaces)
        if (device->serial == serial)
            return OpenInterface(*device, handle);
    return FT_DEVICE_NOT_FOUND;
}

FT_STATUS CSimulatedFtdi::Close(FT_HANDLE handle)
{
    SimulatedUsbInterface* device = Find(handle);
    if (!device) {
        // A second close of the same handle also lands here, because Find accepts only open
        // interfaces.
        ++m_badCloses;
        return FT_INVALID_HANDLE;
    }
    device->open = false;
    ++device->closes;
    return FT_OK;
}

FT_STATUS CSimulatedFtdi::Read(FT_HANDLE handle, void* buffer, std::uint32_t count, std::uint32_t* read)
{
    SimulatedUsbInterface* device = Find(handle);
    if (!device)
        return FT_INVALID_HANDLE;
    // Takes up to count bytes from the front of the queue. visible drops by the bytes taken,
    // clamped at zero, so bytes already shown but not yet read stay counted.
    const std::size_t n = std::min<std::size_t>(count, device->readQueue.size());
    std::memcpy(buffer, device->readQueue.data(), n);
    device->readQueue.erase(device->readQueue.begin(), device->readQueue.begin() + std::ptrdiff_t(n));
    device->visible -= std::min(device->visible, n);
    *read = std::uint32_t(n);
    return FT_OK;
}

FT_STATUS CSimulatedFtdi::Write(FT_HANDLE handle, const void* buffer, std::uint32_t count, std::uint32_t* written)
{
    SimulatedUsbInterface* device = Find(handle);
    if (!device)
        return FT_INVALID_HANDLE;
    // A failed write uses up one failWrites, and its bytes never reach the simulator.
    if (device->failWrites > 0) {
        --device->failWrites;
        return FT_IO_ERROR;
    }
    ++device->writes;
    // Any replies the simulator sends go to readQueue through the transmit lambda.
    device->simulator->Receive(static_cast<const quint8*>(buffer), int(count));
    *written = count;
    return FT_OK;
}

FT_STATUS CSimulatedFtdi::Purge(FT_HANDLE handle, std::uint32_t mask)
{
    SimulatedUsbInterface* device = Find(handle);
    if (!device)
        return FT_INVALID_HANDLE;
    // Only the receive side holds data, so only FT_PURGE_RX has an effect.
    if (mask & FT_PURGE_RX) {
        device->readQueue.clear();
        device->visible = 0;
    }
    return FT_OK;
}

FT_STATUS CSimulatedFtdi::SetTimeouts(FT_HANDLE handle, std::uint32_t readMs, std::uint32_t)
{
    SimulatedUsbInterface* device = Find(handle);
    if (!device)
        return FT_INVALID_HANDLE;
    if (device->failSettings)
        return FT_IO_ERROR;
    // Only the read time-out is recorded, for tests to check; the write time-out is ignored.
    m_lastReadTimeout = readMs;
    return FT_OK;
}

FT_STATUS CSimulatedFtdi::GetQueueStatus(FT_HANDLE handle, std::uint32_t* queued)
{
    SimulatedUsbInterface* device = Find(handle);
    if (!device)
        return FT_INVALID_HANDLE;
    // With trickle 3 and 10 bytes queued, successive calls report 3, 6, 9, then 10.
    if (device->trickle > 0) {
        // Replies come in pieces, as they do over a slow link.
        device->visible = std::min(device->readQueue.size(), device->visible + std::size_t(device->trickle));
        *queued = std::uint32_t(device->visible);
    } else {
        *queued = std::uint32_t(device->readQueue.size());
    }
    return FT_OK;
}

FT_STATUS CSimulatedFtdi::SetUsbParameters(FT_HANDLE handle, std::uint32_t inSize, std::uint32_t)
{
    if (!Find(handle))
        return FT_INVALID_HANDLE;
    // Only the in transfer size is recorded; the out size is ignored.
    m_lastTransferSize = inSize;
    return FT_OK;
}

FT_STATUS CSimulatedFtdi::DeviceCount(std::uint32_t* count)
{
    *count = std::uint32_t(m_interfaces.size());
    return FT_OK;
}

FT_STATUS CSimulatedFtdi::CreateDeviceInfoList(std::uint32_t* count)
{
    return DeviceCount(count);
}

FT_STATUS CSimulatedFtdi::GetDeviceInfoDetail(std::uint32_t index, FtdiDeviceDetail* detail)
{
    if (index >= m_interfaces.size())
        return FT_DEVICE_NOT_FOUND;
    const SimulatedUsbInterface& device = *m_interfaces[index];
    // Bit 0 of flags reports whether the interface is open.
    detail->flags = device.open ? 1 : 0;
    detail->type = 5;   // a full-speed USB UART chip
    // The vendor id goes in the high 16 bits and the product id in the low 16.
    detail->id = std::uint32_t(kFtdiVendorId) << 16 | device.productId;
    detail->locationId = device.locationId;
    std::strncpy(detail->serial, device.serial.c_str(), kFtdiSerialSize - 1);
    std::strncpy(detail->description, device.description.c_str(), kFtdiDescriptionSize - 1);
    // An open interface reports the same handle that its open returned.
    detail->handle = device.open ? const_cast<SimulatedUsbInterface*>(&device) : nullptr;
    return FT_OK;
}

FT_STATUS CSimulatedFtdi::Reload(std::uint16_t, std::uint16_t productId)
{
    // The device list is not touched; the product id is only appended in call order.
    m_reloads.push_back(productId);
    return FT_OK;
}
