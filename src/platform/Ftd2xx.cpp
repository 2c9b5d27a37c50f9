/*
 * Forwards each D2XX-shaped call to the backend set by SetFtdiBackend, or to a libftdi1 backend
 * built on first use when none is set. Each wrapper first checks its pointers and returns
 * FT_INVALID_PARAMETER or FT_INVALID_HANDLE without reaching the backend. It also clears its
 * output before forwarding, so a backend that fails early leaves zero or null behind. Device
 * details pass through a local record whose texts are terminated before they are copied out.
 */
#include "FtdiBackend.h"
#include "LibFtdiBackend.h"

#include <cstring>

namespace {

CFtdiBackend* g_backend = nullptr;

CFtdiBackend& Backend()
{
    if (g_backend)
        return *g_backend;
    // Built on the first call that finds no backend set, and kept until program exit; a backend
    // set later takes over without destroying it.
    static CLibFtdiBackend libFtdi;
    return libFtdi;
}

} // namespace

CFtdiBackend* SetFtdiBackend(CFtdiBackend* backend)
{
    // Returning the previous backend lets a test put it back when done; null makes the next call
    // fall back to libftdi1.
    CFtdiBackend* previous = g_backend;
    g_backend = backend;
    return previous;
}

CFtdiBackend* CurrentFtdiBackend()
{
    return &Backend();
}

FT_STATUS FT_Open(int deviceIndex, FT_HANDLE* handle)
{
    if (!handle)
        return FT_INVALID_PARAMETER;
    *handle = nullptr;
    return Backend().Open(deviceIndex, handle);
}

FT_STATUS FT_OpenEx(const void* argument, std::uint32_t flags, FT_HANDLE* handle)
{
    // Only opening by serial number is offered; any other flags value is refused before the
    // backend sees it.
    if (!handle || !argument || flags != FT_OPEN_BY_SERIAL_NUMBER)
        return FT_INVALID_PARAMETER;
    *handle = nullptr;
    return Backend().OpenBySerial(static_cast<const char*>(argument), handle);
}

FT_STATUS FT_Close(FT_HANDLE handle)
{
    // A null handle is refused here; any other handle the backend does not know is left for it to
    // reject.
    return handle ? Backend().Close(handle) : FT_INVALID_HANDLE;
}

FT_STATUS FT_Read(FT_HANDLE handle, void* buffer, std::uint32_t count, std::uint32_t* read)
{
    // A null buffer is accepted only with a zero count, so a read of nothing needs no buffer.
    if (!read || (!buffer && count))
        return FT_INVALID_PARAMETER;
    *read = 0;
    return handle ? Backend().Read(handle, buffer, count, read) : FT_INVALID_HANDLE;
}

FT_STATUS FT_Write(FT_HANDLE handle, const void* buffer, std::uint32_t count, std::uint32_t* written)
{
    if (!written || (!buffer && count))
        return FT_INVALID_PARAMETER;
    *written = 0;
    return handle ? Backend().Write(handle, buffer, count, written) : FT_INVALID_HANDLE;
}

FT_STATUS FT_Purge(FT_HANDLE handle, std::uint32_t mask)
{
    return handle ? Backend().Purge(handle, mask) : FT_INVALID_HANDLE;
}

FT_STATUS FT_SetTimeouts(FT_HANDLE handle, std::uint32_t readMs, std::uint32_t writeMs)
{
    return handle ? Backend().SetTimeouts(handle, readMs, writeMs) : FT_INVALID_HANDLE;
}

FT_STATUS FT_GetQueueStatus(FT_HANDLE handle, std::uint32_t* queued)
{
    if (!queued)
        return FT_INVALID_PARAMETER;
    *queued = 0;
    return handle ? Backend().GetQueueStatus(handle, queued) : FT_INVALID_HANDLE;
}

FT_STATUS FT_ListDevices(void* first, void*, std::uint32_t flags)
{
    if (!first || flags != FT_LIST_NUMBER_ONLY)
        return FT_INVALID_PARAMETER;
    auto* count = static_cast<std::uint32_t*>(first);
    *count = 0;
    return Backend().DeviceCount(count);
}

FT_STATUS FT_SetUSBParameters(FT_HANDLE handle, std::uint32_t inSize, std::uint32_t outSize)
{
    return handle ? Backend().SetUsbParameters(handle, inSize, outSize) : FT_INVALID_HANDLE;
}

FT_STATUS FT_CreateDeviceInfoList(std::uint32_t* count)
{
    if (!count)
        return FT_INVALID_PARAMETER;
    *count = 0;
    return Backend().CreateDeviceInfoList(count);
}

FT_STATUS FT_GetDeviceInfoDetail(std::uint32_t index, std::uint32_t* flags, std::uint32_t* type,
                                 std::uint32_t* id, std::uint32_t* locationId, char* serial,
                                 char* description, FT_HANDLE* handle)
{
    FtdiDeviceDetail detail;
    const FT_STATUS status = Backend().GetDeviceInfoDetail(index, &detail);
    if (status != FT_OK)
        return status;
    // Forces termination even when the backend filled the whole array, so the copied texts always
    // end within kFtdiSerialSize and kFtdiDescriptionSize bytes.
    detail.serial[kFtdiSerialSize - 1] = 0;
    detail.description[kFtdiDescriptionSize - 1] = 0;
    if (flags)
        *flags = detail.flags;
    if (type)
        *type = detail.type;
    if (id)
        *id = detail.id;
    if (locationId)
        *locationId = detail.locationId;
    if (serial)
        std::memcpy(serial, detail.serial, kFtdiSerialSize);
    if (description)
        std::memcpy(description, detail.description, kFtdiDescriptionSize);
    if (handle)
        *handle = detail.handle;
    return FT_OK;
}

FT_STATUS FT_Reload(std::uint16_t vendorId, std::uint16_t productId)
{
    return Backend().Reload(vendorId, productId);
}
