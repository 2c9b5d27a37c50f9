// The USB interface driver calls that the device manager makes, in the shape
// of the FTDI D2XX library it was designed for. Each call goes to the current
// backend: libftdi1 by default, so real interfaces work here, or a backend set
// by tests (the interface simulator). A status other than FT_OK is a failure.
#pragma once

#include <cstdint>

using FT_HANDLE = void*;
using FT_STATUS = std::uint32_t;

// Status values.
constexpr FT_STATUS FT_OK = 0;
constexpr FT_STATUS FT_INVALID_HANDLE = 1;     // not a handle this layer gave out, or closed
constexpr FT_STATUS FT_DEVICE_NOT_FOUND = 2;
constexpr FT_STATUS FT_DEVICE_NOT_OPENED = 3;
constexpr FT_STATUS FT_IO_ERROR = 4;
constexpr FT_STATUS FT_INVALID_PARAMETER = 6;
constexpr FT_STATUS FT_OTHER_ERROR = 18;

constexpr std::uint32_t FT_OPEN_BY_SERIAL_NUMBER = 1;    // FT_OpenEx: the argument is a serial number text
constexpr std::uint32_t FT_LIST_NUMBER_ONLY = 0x80000000; // FT_ListDevices: count only
constexpr std::uint32_t FT_PURGE_RX = 1;
constexpr std::uint32_t FT_PURGE_TX = 2;
constexpr std::uint16_t kFtdiVendorId = 0x0403;
constexpr int kFtdiSerialSize = 16;        // serial number text, zero-terminated
constexpr int kFtdiDescriptionSize = 64;   // description text, zero-terminated

FT_STATUS FT_Open(int deviceIndex, FT_HANDLE* handle);
FT_STATUS FT_OpenEx(const void* argument, std::uint32_t flags, FT_HANDLE* handle);
FT_STATUS FT_Close(FT_HANDLE handle);
FT_STATUS FT_Read(FT_HANDLE handle, void* buffer, std::uint32_t count, std::uint32_t* read);
FT_STATUS FT_Write(FT_HANDLE handle, const void* buffer, std::uint32_t count, std::uint32_t* written);
FT_STATUS FT_Purge(FT_HANDLE handle, std::uint32_t mask);
FT_STATUS FT_SetTimeouts(FT_HANDLE handle, std::uint32_t readMs, std::uint32_t writeMs);
FT_STATUS FT_GetQueueStatus(FT_HANDLE handle, std::uint32_t* queued);
// Only the count form (FT_LIST_NUMBER_ONLY, count written through first) is offered.
FT_STATUS FT_ListDevices(void* first, void* second, std::uint32_t flags);
FT_STATUS FT_SetUSBParameters(FT_HANDLE handle, std::uint32_t inSize, std::uint32_t outSize);
FT_STATUS FT_CreateDeviceInfoList(std::uint32_t* count);
// serial takes kFtdiSerialSize bytes, description kFtdiDescriptionSize; any pointer may be null.
FT_STATUS FT_GetDeviceInfoDetail(std::uint32_t index, std::uint32_t* flags, std::uint32_t* type,
                                 std::uint32_t* id, std::uint32_t* locationId, char* serial,
                                 char* description, FT_HANDLE* handle);
FT_STATUS FT_Reload(std::uint16_t vendorId, std::uint16_t productId);
