// The firmware files shipped for each kind of interface and the small packet
// protocol of an interface's boot code. The device manager uploads with them
// (FirmwareUpload.cpp); the interface simulator plays the boot code's side
// with the same codes.
#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

class CUsbDevice;

using FirmwareVersion = std::array<quint8, 4>;   // major, minor, third, fourth

// The framed command that switches an interface into its boot code.
constexpr quint8 kFirmwareReadVersion = 0x41;   // offset 19 of a firmware read request
constexpr quint8 kFirmwareEnterBoot = 0x10;     // offset 19 of the boot-entry command
constexpr int kOffsetFirmwareCode = 19;
constexpr std::array<quint8, 16> kBootEntryCode = {0x3c, 0x9e, 0x51, 0xd0, 0x7a, 0x2f, 0x48, 0xb6,
                                                   0xe5, 0x19, 0x0d, 0xc4, 0xa7, 0xf2, 0x38, 0x6b};

// Boot packet: [0] = n + 2, [1] = 8-bit sum of the n data bytes, [2..] = data.
constexpr int kBootPacketOverhead = 2;
constexpr quint8 kBootDownload = 0x21;      // + load address and file size, both u32 big-endian
constexpr quint8 kBootStatusRequest = 0x23; // USB only; answered by a status packet
constexpr quint8 kBootData = 0x24;          // + (Wi-Fi: toggle byte) + up to 16 file bytes
constexpr quint8 kBootReset = 0x25;         // leaves the boot code; never acknowledged
constexpr quint8 kBootStatusGood = 0x40;    // data of a good status packet
constexpr quint8 kBootAck = 0xCC;           // packet taken
constexpr quint8 kBootBadSum = 0x33;        // packet refused for its sum (from the program)
constexpr int kFirmwareBlockSize = 16;

// One firmware file and what it carries.
struct FirmwareImage
{
    const char* fileName = nullptr;   // null: no firmware for this interface
    FirmwareVersion version{};
    quint32 loadAddress = 0;
};

// The file for a record: by link kind, then family and memory variant.
FirmwareImage FirmwareImageFor(const CUsbDevice& record);
// "%1.%2.%3.%4"
QString FirmwareVersionText(const FirmwareVersion& version);
// 8-bit sum of a boot packet's data.
quint8 BootPacketSum(const quint8* data, int count);
