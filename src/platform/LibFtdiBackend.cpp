/*
 * Implements the D2XX-shaped backend on libftdi1 and libusb. Enumerate lists interface devices
 * into m_devices, and OpenDevice turns a listed device into a Port held in m_ports, whose address
 * serves as the FT_HANDLE. Each listing's session stays alive through shared device references, so
 * an open Port outlives any later enumeration. Received data goes through a per-port queue: Fetch
 * appends what the chip has, GetQueueStatus reports the queue size, and Read waits up to the read
 * timeout for enough bytes. Open by index reuses the last listing, while DeviceCount and
 * OpenBySerial list afresh.
 */
#include "LibFtdiBackend.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtGlobal>

#include <libftdi1/ftdi.h>
#include <libusb.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Product ids looked for besides the chip's stock ones: the two interface families.
constexpr int kInterfaceProductIds[] = {0x9320, 0x9321};
constexpr int kLatencyMs = 2;   // the chip's default 16 ms would slow every awaited reply

// A listed USB device; holding it holds the session that listed it, whose
// libusb context the device belongs to.
using UsbDeviceRef = std::shared_ptr<libusb_device>;

// libusb_ref_device adds a reference that the deleter releases; capturing session by value keeps
// the listing context alive as long as this pointer or any copy of it, such as a Port's, exists.
UsbDeviceRef HoldDevice(libusb_device* device, const std::shared_ptr<ftdi_context>& session)
{
    return UsbDeviceRef(libusb_ref_device(device), [session](libusb_device* d) { libusb_unref_device(d); });
}

} // namespace

// One entry of the latest listing, addressed by index from Open and GetDeviceInfoDetail.
struct CLibFtdiBackend::Device
{
    UsbDeviceRef usb;
    std::uint16_t productId = 0;
    std::uint32_t locationId = 0;
    std::string serial;
    std::string description;
};

// An opened device. Its address is the FT_HANDLE handed out and compared in Find, so it is stored
// through unique_ptr and never moves while open.
struct CLibFtdiBackend::Port
{
    // Closed before the device it was opened on lets go of its session.
    ~Port()
    {
        if (context) {
            ftdi_usb_close(context);
            ftdi_free(context);
        }
    }

    UsbDeviceRef usb;
    ftdi_context* context = nullptr;
    std::uint32_t locationId = 0;
    // Read's wait limit in milliseconds, taken from the context at open and updated by
    // SetTimeouts.
    std::uint32_t readTimeoutMs = 0;
    std::vector<std::uint8_t> queue;   // fetched from the chip, not yet read
    // Scratch buffer for one Fetch, kept across fetches so repeated polls reuse its storage.
    std::vector<std::uint8_t> chunk;
};

CLibFtdiBackend::CLibFtdiBackend() = default;

// Open ports are closed first, then the listing is released; each session ends when its last
// device reference goes.
CLibFtdiBackend::~CLibFtdiBackend()
{
    m_ports.clear();
    m_devices.clear();
}

bool CLibFtdiBackend::Enumerate()
{
    // A fresh context used only for listing; shared ownership lets HoldDevice copies keep it alive
    // after this function returns.
    const std::shared_ptr<ftdi_context> session(ftdi_new(), ftdi_free);
    if (!session)
        return false;
    ftdi_context* context = session.get();
    // Once the session exists the old listing is dropped before searching, so a failed search
    // leaves it empty and earlier indices no longer name the same devices.
    m_devices.clear();
    bool reached = false;
    auto collect = [&](int vendor, int product) {
        ftdi_device_list* list = nullptr;
        if (ftdi_usb_find_all(context, &list, vendor, product) < 0)
            return;
        // Any search that succeeds counts as reaching USB, even when it finds no device.
        reached = true;
        for (ftdi_device_list* item = list; item; item = item->next) {
            Device d;
            d.usb = HoldDevice(item->dev, session);
            libusb_device_descriptor descriptor{};
            if (libusb_get_device_descriptor(item->dev, &descriptor) == 0)
                d.productId = descriptor.idProduct;
            // Bus number above the device address, e.g. bus 2, address 5 gives 0x205;
            // GetDeviceInfoDetail matches open ports by this value.
            d.locationId = std::uint32_t(libusb_get_bus_number(item->dev)) << 8 | libusb_get_device_address(item->dev);
            char description[kFtdiDescriptionSize] = {};
            char serial[kFtdiSerialSize] = {};
            // A device whose strings can't be read is still listed, with empty serial and
            // description, so OpenBySerial never picks it.
            if (ftdi_usb_get_strings(context, item->dev, nullptr, 0, description, sizeof description,
                                     serial, sizeof serial) == 0) {
                d.description = description;
                d.serial = serial;
            }
            m_devices.push_back(std::move(d));
        }
        ftdi_list_free(&list);
    };
    for (int product : kInterfaceProductIds)
        collect(kFtdiVendorId, product);
    // Interface ids are searched first, so their devices get the lowest indices.
    collect(0, 0);   // the chip's stock vendor and product ids
    return reached;   // the session lives on in the devices listed
}

FT_STATUS CLibFtdiBackend::DeviceCount(std::uint32_t* count)
{
    // Each count lists afresh, so indices later passed to Open or GetDeviceInfoDetail refer to the
    // listing made by the latest count.
    if (!Enumerate())
        return FT_OTHER_ERROR;
    *count = std::uint32_t(m_devices.size());
    return FT_OK;
}

FT_STATUS CLibFtdiBackend::CreateDeviceInfoList(std::uint32_t* count)
{
    return DeviceCount(count);
}

FT_STATUS CLibFtdiBackend::GetDeviceInfoDetail(std::uint32_t index, FtdiDeviceDetail* detail)
{
    // A failed or empty listing makes every index fail here.
    if (index >= m_devices.size())
        return FT_DEVICE_NOT_FOUND;
    const Device& d = m_devices[index];
    // Example: product 0x9320 gives id 0x04039320.
    detail->id = std::uint32_t(kFtdiVendorId) << 16 | d.productId;
    detail->locationId = d.locationId;
    std::strncpy(detail->serial, d.serial.c_str(), kFtdiSerialSize - 1);
    std::strncpy(detail->description, d.description.c_str(), kFtdiDescriptionSize - 1);
    // A device counts as open when some port shares its bus and address; when several match, the
    // last one's handle is reported.
    for (const auto& port : m_ports)
        if (port->locationId == d.locationId) {
            detail->flags = 1;   // opened
            detail->handle = port.get();
        }
    return FT_OK;
}

FT_STATUS CLibFtdiBackend::OpenDevice(Device& device, FT_HANDLE* handle)
{
    auto port = std::make_unique<Port>();
    port->usb = device.usb;
    port->context = ftdi_new();
    // On this failure or the next, the Port is destroyed and never added to m_ports, so no handle
    // is given out.
    if (!port->context)
        return FT_OTHER_ERROR;
    if (ftdi_usb_open_dev(port->context, device.usb.get()) < 0)
        return FT_DEVICE_NOT_OPENED;
    ftdi_set_latency_timer(port->context, kLatencyMs);
    port->locationId = device.locationId;
    // Read's wait starts from libftdi1's default read timeout until SetTimeouts changes it.
    port->readTimeoutMs = std::uint32_t(port->context->usb_read_timeout);
    *handle = port.get();
    m_ports.push_back(std::move(port));
    return FT_OK;
}

FT_STATUS CLibFtdiBackend::Open(int deviceIndex, FT_HANDLE* handle)
{
    // Lists only when there is no listing, so indices from the latest count keep naming the same
    // devices.
    if (m_devices.empty())
        Enumerate();
    if (deviceIndex < 0 || deviceIndex >= int(m_devices.size()))
        return FT_DEVICE_NOT_FOUND;
    return OpenDevice(m_devices[deviceIndex], handle);
}

FT_STATUS CLibFtdiBackend::OpenBySerial(const char* serial, FT_HANDLE* handle)
{
    // Lists afresh so a device plugged in since the last count can be found; this also renumbers
    // the indices.
    Enumerate();
    for (Device& d : m_devices)
        if (!d.serial.empty() && d.serial == serial)
            return OpenDevice(d, handle);
    return FT_DEVICE_NOT_FOUND;
}

// Handles are matched against live ports, so a closed or foreign handle yields null instead of
// being dereferenced.
CLibFtdiBackend::Port* CLibFtdiBackend::Find(FT_HANDLE handle)
{
    for (const auto& port : m_ports)
        if (port.get() == handle)
            return port.get();
    return nullptr;
}

FT_STATUS CLibFtdiBackend::Close(FT_HANDLE handle)
{
    auto it = std::find_if(m_ports.begin(), m_ports.end(), [handle](const auto& p) { return p.get() == handle; });
    if (it == m_ports.end())
        return FT_INVALID_HANDLE;
    // Erasing destroys the Port, which closes its context and then releases its device reference;
    // its handle is invalid from here on.
    m_ports.erase(it);
    return FT_OK;
}

bool CLibFtdiBackend::Fetch(Port& port)
{
    // At least 64 bytes, even when the context reports a smaller chunk size.
    const int chunkSize = std::max(64, int(port.context->readbuffer_chunksize));
    port.chunk.resize(std::size_t(chunkSize));
    // ftdi_read_data returns as soon as the chip reports an empty buffer.
    const int got = ftdi_read_data(port.context, port.chunk.data(), chunkSize);
    if (got < 0)
        return false;
    // Appends only the bytes received; zero received is a success that adds nothing.
    port.queue.insert(port.queue.end(), port.chunk.begin(), port.chunk.begin() + got);
    return true;
}

FT_STATUS CLibFtdiBackend::GetQueueStatus(FT_HANDLE handle, std::uint32_t* queued)
{
    Port* port = Find(handle);
    if (!port)
        return FT_INVALID_HANDLE;
    // Polls the chip on each call, so the count includes bytes arrived since the previous call.
    if (!Fetch(*port))
        return FT_IO_ERROR;
    *queued = std::uint32_t(port->queue.size());
    return FT_OK;
}

FT_STATUS CLibFtdiBackend::Read(FT_HANDLE handle, void* buffer, std::uint32_t count, std::uint32_t* read)
{
    Port* port = Find(handle);
    if (!port)
        return FT_INVALID_HANDLE;
    QElapsedTimer clock;
    clock.start();
    // Fetches until count bytes are queued or readTimeoutMs passes; a zero timeout returns only
    // what is already queued. Example: count 10, 4 queued, timeout 50: fetching repeats until 10
    // are queued or 50 ms have elapsed.
    while (port->queue.size() < count && clock.elapsed() < qint64(port->readTimeoutMs)) {
        const std::size_t before = port->queue.size();
        if (!Fetch(*port))
            return FT_IO_ERROR;
        // Sleeps only after a fetch that brought nothing, so an idle chip is not polled in a tight
        // loop.
        if (port->queue.size() == before)
            QThread::msleep(1);
    }
    // Fewer than count after a timeout is still FT_OK; bytes beyond count stay queued for the next
    // read.
    const std::size_t n = std::min<std::size_t>(count, port->queue.size());
    std::memcpy(buffer, port->queue.data(), n);
    port->queue.erase(port->queue.begin(), port->queue.begin() + std::ptrdiff_t(n));
    *read = std::uint32_t(n);
    return FT_OK;
}

FT_STATUS CLibFtdiBackend::Write(FT_HANDLE handle, const void* buffer, std::uint32_t count, std::uint32_t* written)
{
    Port* port = Find(handle);
    if (!port)
        return FT_INVALID_HANDLE;
    // Reports the bytes libftdi1 says it sent, which may be fewer than count.
    const int sent = ftdi_write_data(port->context, static_cast<const unsigned char*>(buffer), int(count));
    if (sent < 0)
        return FT_IO_ERROR;
    *written = std::uint32_t(sent);
    return FT_OK;
}

FT_STATUS CLibFtdiBackend::Purge(FT_HANDLE handle, std::uint32_t mask)
{
    Port* port = Find(handle);
    if (!port)
        return FT_INVALID_HANDLE;
    int result = 0;
    // Both bits flush both directions in one call; with neither set no flush runs and the result
    // stays 0.
    if ((mask & FT_PURGE_RX) && (mask & FT_PURGE_TX))
        result = ftdi_tcioflush(port->context);
    else if (mask & FT_PURGE_RX)
        result = ftdi_tciflush(port->context);
    else if (mask & FT_PURGE_TX)
        result = ftdi_tcoflush(port->context);
    // Bytes already fetched into the local queue are dropped too, so a read after a receive purge
    // gets no earlier data.
    if (mask & FT_PURGE_RX)
        port->queue.clear();
    return result < 0 ? FT_IO_ERROR : FT_OK;
}

FT_STATUS CLibFtdiBackend::SetTimeouts(FT_HANDLE handle, std::uint32_t readMs, std::uint32_t writeMs)
{
    Port* port = Find(handle);
    if (!port)
        return FT_INVALID_HANDLE;
    // Sets libftdi1's own transfer limits and, below, the limit of Read's wait loop.
    port->context->usb_read_timeout = int(readMs);
    port->context->usb_write_timeout = int(writeMs);
    port->readTimeoutMs = readMs;
    return FT_OK;
}

FT_STATUS CLibFtdiBackend::SetUsbParameters(FT_HANDLE handle, std::uint32_t inSize, std::uint32_t outSize)
{
    Port* port = Find(handle);
    if (!port)
        return FT_INVALID_HANDLE;
    // The write chunk size is left unchanged when setting the read one fails.
    if (ftdi_read_data_set_chunksize(port->context, inSize) < 0
        || ftdi_write_data_set_chunksize(port->context, outSize) < 0)
        return FT_IO_ERROR;
    return FT_OK;
}

FT_STATUS CLibFtdiBackend::Reload(std::uint16_t, std::uint16_t)
{
    return FT_OK;   // the kernel binds the device; nothing to reload
}
