// One frame of the interface link as it lies in memory: a 26-byte header, the
// payload and a 3-byte sum. The device manager keeps one for the command being
// sent and one for the reply being received; the interface simulator keeps its
// own pair for the other side of the link.
#pragma once

#include <QtGlobal>
#include <array>

// Frame geometry.
constexpr int kFrameHeaderSize = 26;    // preamble, length, enciphered header block
constexpr int kFrameSumSize = 3;        // big-endian byte sum behind the payload
constexpr int kFrameOverhead = kFrameHeaderSize + kFrameSumSize;   // 29: a frame without payload
constexpr int kFrameBufferSize = 564;   // largest frame: 29 + 535
constexpr int kMaxFramePayload = kFrameBufferSize - kFrameOverhead;
constexpr int kFrameMinSyncBytes = 11;  // fewer bytes decide nothing about a reply
constexpr int kCipherBlockSize = 16;
constexpr int kMaxCipherBlocks = 255;   // payload blocks beyond these go plain

// Byte offsets inside the frame.
constexpr int kOffsetLength = 8;        // payload length, little-endian u16
constexpr int kOffsetSequence = 10;     // first byte of the enciphered header block
constexpr int kOffsetPort = 12;         // 1 = first port, 2 = second, 0 = no port
constexpr int kOffsetDirection = 13;
constexpr int kOffsetCommand = 14;
constexpr int kOffsetDeviceCode = 15;   // sub-code of the device command
constexpr int kOffsetParameters = 16;   // four command parameters, 16 to 19
constexpr int kOffsetMemoryCode = 20;   // sub-code of the memory command
constexpr int kOffsetScene = 21;
constexpr int kOffsetStepHigh = 22;
constexpr int kOffsetChannels = 23;     // 512 little-endian; step number low byte for memory steps
constexpr int kOffsetHeaderEnd = 25;    // always 0x01

// Direction byte (offset 13).
constexpr quint8 kDirectionWrite = 0x20;   // command or write
constexpr quint8 kDirectionRead = 0x10;    // request or read

// Command byte (offset 14).
constexpr quint8 kCommandDmx = 0x10;           // DMX output (write) or input (read)
constexpr quint8 kCommandDmxReadBack = 0x12;   // DMX output answered with 3 input bytes
constexpr quint8 kCommandDevice = 0x30;
constexpr quint8 kCommandFirmware = 0x40;
constexpr quint8 kCommandMemory = 0x50;

// Device sub-codes (offset 15).
constexpr quint8 kDeviceIdentify = 0x80;
constexpr quint8 kDeviceRelease = 0x82;
constexpr quint8 kDevicePortConfig = 0x60;

constexpr std::array<quint8, 8> kFramePreamble = {0x55, 0xAA, 0x55, 0x11, 0x00, 0x55, 0xAA, 0xFF};

struct DeviceCommandFrame
{
    quint8& operator[](int offset) { return bytes[offset]; }
    quint8 operator[](int offset) const { return bytes[offset]; }
    quint8* Data() { return bytes.data(); }
    const quint8* Data() const { return bytes.data(); }
    quint8* Payload() { return bytes.data() + kFrameHeaderSize; }
    const quint8* Payload() const { return bytes.data() + kFrameHeaderSize; }
    // The length field as it stands at offsets 8-9; a reply may claim more than fits.
    int PayloadLength() const { return bytes[kOffsetLength] | bytes[kOffsetLength + 1] << 8; }

    std::array<quint8, kFrameBufferSize> bytes{};
};

// 32-bit sum of count bytes, the frame check of the link.
quint32 FrameByteSum(const quint8* bytes, int count);
