/*
 * Reads an interface's firmware version, decides whether a newer shipped image exists, and uploads
 * that image through the interface's boot code. DownloadFirmware opens the image file and shows a
 * progress window. While it runs it holds m_exchangeRunning, so no tick exchange builds in the
 * shared command buffer. UploadFirmware puts the interface into boot code, sends the download
 * command with load address and size, then streams the file in blocks. Every boot packet goes
 * through BootSend, which frames it with a length byte and an 8-bit sum and waits for an
 * acknowledge byte; on USB, BootStatus follows with a status request answered through BootReceive.
 * RawRead and RawSend carry the bytes beneath them: RawRead polls the USB queue or waits for a
 * network reply on Wi-Fi, and every wait is timed by m_clock.
 */
#include "FirmwareUpload.h"
#include "DeviceManager.h"
#include "FirmwareWnd.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The firmware shipped with the program, by interface.
constexpr FirmwareImage kWifiImage{"DV02-W.aeb", {1, 1, 0, 7}, 11264};
// The third field of each image is the load address that UploadFirmware puts into the download
// command; the Wi-Fi image loads at a different address from the USB ones.
constexpr FirmwareImage kFamily2Image{"DV02.aeb", {1, 1, 4, 2}, 10240};
constexpr FirmwareImage kFamily1Variant1Image{"DV01.aeb", {1, 0, 0, 6}, 10240};
constexpr FirmwareImage kFamily1Variant2Image{"DV01-SA.aeb", {2, 0, 2, 0}, 10240};
constexpr FirmwareImage kFamily1OtherImage{"DV01-SA-2014.aeb", {3, 0, 0, 0}, 10240};

// SetFirmwareFamily assigns these product IDs: the first only for choice 1, the one without
// memory, and the second for every other valid choice.
constexpr quint16 kProductNoMemory = 0x9320;
constexpr quint16 kProductMemory = 0x9321;
constexpr int kUsbAnswerSize = 2;     // the second byte is the answer
// A Wi-Fi answer is a single byte, and that byte is the answer itself.
constexpr int kWifiAnswerSize = 1;
// A packet's first byte holds the data count plus the overhead, so the data is capped at 253 bytes
// to keep that byte within 255.
constexpr int kMaxBootData = 255 - kBootPacketOverhead;
// One command byte, four load-address bytes and four size bytes.
constexpr int kDownloadCommandSize = 9;

QString Text(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

// Wi-Fi is chosen by kind alone. USB needs family 1 or 2, and family 1 then picks by memory
// variant. Any other kind or family gets a default image whose null fileName means that no
// firmware exists for it.
FirmwareImage FirmwareImageFor(const CUsbDevice& record)
{
    if (record.m_kind == kUsbDeviceWifi)
        return kWifiImage;
    if (record.m_kind != kUsbDeviceUsb)
        return {};
    if (record.m_family == 2)
        return kFamily2Image;
    if (record.m_family != 1)
        return {};
    if (record.m_memoryVariant == 1)
        return kFamily1Variant1Image;
    // Any variant other than 1 or 2 takes the last image; for example, variant 3 from
    // SetFirmwareFamily choice 3 lands on kFamily1OtherImage.
    return record.m_memoryVariant == 2 ? kFamily1Variant2Image : kFamily1OtherImage;
}

QString FirmwareVersionText(const FirmwareVersion& version)
{
    return QStringLiteral("%1.%2.%3.%4").arg(version[0]).arg(version[1]).arg(version[2]).arg(version[3]);
}

// The sum wraps modulo 256, so bytes 0x80 and 0x90 sum to 0x10; a count of zero or less gives 0.
quint8 BootPacketSum(const quint8* data, int count)
{
    quint8 sum = 0;
    for (int i = 0; i < count; ++i)
        sum = quint8(sum + data[i]);
    return sum;
}

// Maps a choice from 1 to 4 onto family, memory variant, product ID and memory flag. Any other
// choice changes nothing and returns false. Choice 4 leaves m_memoryVariant as it was.
bool CUsbDevice::SetFirmwareFamily(int choice)
{
    switch (choice) {
    case 1:
        m_family = 1;
        m_memoryVariant = 1;
        m_productId = kProductNoMemory;
        m_hasMemory = false;
        return true;
    case 2:
    case 3:
        m_family = 1;
        // The variant equals the choice: variant 2 later gives 64 scenes and variant 3 gives 128,
        // and variant 3 also selects kFamily1OtherImage.
        m_memoryVariant = quint8(choice);
        m_productId = kProductMemory;
        EnableMemory();
        return true;
    case 4:
        m_family = 2;
        m_productId = kProductMemory;
        EnableMemory();
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- version

bool CDeviceManager::ReadFirmwareVersion(CUsbDevice* record)
{
    // This is set before any check, so every failure leaves the text unknown instead of showing a
    // version read earlier.
    m_firmwareVersionText = QStringLiteral("?.?.?.?");
    // No version is read while a download holds the command buffer.
    if (!record || m_exchangeRunning)
        return false;
    m_link.BuildRequestHeader();
    m_link.m_command[kOffsetCommand] = kCommandFirmware;
    m_link.m_command[kOffsetFirmwareCode] = kFirmwareReadVersion;
    // A reply too short to hold a version leaves the version unknown.
    if (!SendByKind(record, true, true, false) || m_link.ReplyPayloadAvailable() < int(m_firmwareVersion.size()))
        return false;
    m_clock->SleepMs(kCommandPauseMs);
    // The first four payload bytes are copied in order as major, minor, third and fourth.
    std::copy_n(m_link.m_reply.Payload(), m_firmwareVersion.size(), m_firmwareVersion.begin());
    m_firmwareVersionText = FirmwareVersionText(m_firmwareVersion);
    return true;
}

bool CDeviceManager::IsFirmwareUpdateAvailable(CUsbDevice* record)
{
    const CDeviceRef hold = record;
    if (!ReadFirmwareVersion(record))
        return false;
    const FirmwareImage image = FirmwareImageFor(*record);
    // A null file name, meaning no image for this kind or family, never offers an update.
    return image.fileName && m_firmwareVersion < image.version;
}

// ---------------------------------------------------------------- download

bool CDeviceManager::DownloadFirmware(CUsbDevice* record, QString& errorText, QWidget* parent)
{
    // Refuses a null or dropped record, a running exchange, and a second download while a progress
    // window still exists.
    if (!record || m_exchangeRunning || m_firmwareWnd || record->IsDropped())
        return false;
    const CDeviceRef hold = record;
    // The boot code's answers are raw bytes; a tick's reply must not pass for one.
    SettleTickExchange(record);
    // Settling the tick exchange may drop the record, so it is checked again.
    if (record->IsDropped())
        return false;
    const bool wifi = record->m_kind == kUsbDeviceWifi;
    if (record->m_kind == kUsbDeviceUsb) {
        // A USB interface that is neither open nor flagged as not responding, the flag
        // UploadFirmware reads as being in boot code, cannot be reached.
        if (!record->IsOpen() && !record->m_notResponding) {
            errorText = Text("Device is not responding");
            return false;
        }
        if (record->m_family != 1 && record->m_family != 2) {
            errorText = Text("Unknown type of device");
            return false;
        }
    } else if (!wifi) {
        // Any kind other than USB and Wi-Fi is refused without an error text.
        return false;
    }
    const FirmwareImage image = FirmwareImageFor(*record);
    // The file name comes from the image table; when no firmware folder is set, the current
    // directory is searched.
    QFile file(QDir(m_firmwareFolder.isEmpty() ? QDir::currentPath() : m_firmwareFolder)
                   .filePath(QString::fromLatin1(image.fileName)));
    if (!file.open(QIODevice::ReadOnly)) {
        errorText = Text("Failed to open binary file");
        return false;
    }

    // The window is created before the exchange flag is set and destroyed after the flag is
    // cleared. m_firmwareWnd lets ShowFirmwareText reach the window and also makes a nested
    // download call return false.
    auto window = std::make_unique<CFirmwareWnd>(parent);
    m_firmwareWnd = window.get();
    window->show();
    bool done = false;
    {
        // The command buffer carries the boot packets; no tick may build over it.
        m_exchangeRunning = true;
        // When the inner block ends, the guard clears the exchange flag, raw-reply mode and the
        // awaited record, whatever path the block takes.
        const auto running = qScopeGuard([this] {
            m_exchangeRunning = false;
            m_rawReply = false;
            m_awaitedRecord = nullptr;
        });
        // On Wi-Fi the boot code's answers come back through the network reply path, so raw-reply
        // mode and the awaited record are set only for the upload.
        if (wifi) {
            m_rawReply = true;
            m_awaitedRecord = record;
        }
        // The full block size is passed here, and UploadFirmware clamps it again.
        done = UploadFirmware(record, file, image.loadAddress, kFirmwareBlockSize);
        // Raw-reply mode ends before the reset, which BootSend sends without waiting for any
        // answer.
        m_rawReply = false;
        m_clock->SleepMs(kBootPauseMs);
        if (done) {
            const quint8 reset = kBootReset;
            // The boot code never acknowledges the reset, so success here only means the packet
            // was sent.
            if (BootSend(record, &reset, 1, false)) {
                ShowFirmwareText(Text("Successfully downloaded to device"));
            } else {
                ShowFirmwareText(Text("Failed to send Reset command"));
                // errorText is left as it was in this case; the window shows the reason.
                done = false;
            }
        } else {
            errorText = Text("Failed to download device");
        }
    }
    file.close();
    m_clock->SleepMs(kBootPauseMs);
    window->close();
    window.reset();
    // Cleared after the window is destroyed, so that ShowFirmwareText only signals from now on.
    m_firmwareWnd = nullptr;

    // A USB record still flagged as not responding gets its error count and flag reset and its
    // handle closed.
    if (record->m_kind == kUsbDeviceUsb && record->m_notResponding) {
        // Closed, so that the next opening finds the new firmware.
        record->m_errorCount = -1;
        record->m_notResponding = false;
        CloseHandle(record);
    }
    // Dropped only now that nothing here uses it any more.
    if (const CDeviceRef dropped = std::exchange(m_dropAfterUpload, nullptr))
        DropWifiDevice(dropped);
    return done;
}

// The caller must already hold m_exchangeRunning. The whole file is read first. Unless the
// interface is already in boot code, the entry command goes out; on Wi-Fi the code then checks a
// status byte, on USB it purges the buffers. The download command follows, then every block as a
// data packet, each acknowledged and, on USB, followed by a status check.
bool CDeviceManager::UploadFirmware(CUsbDevice* record, QFile& file, quint32 loadAddress, int blockSize)
{
    const QByteArray image = file.readAll();
    // A short read, or nothing to write: the interface is not touched, so its flash is not erased for nothing.
    if (image.isEmpty() || image.size() != file.size())
        return false;
    // The size is clamped to 1..16 because packet holds 2 + kFirmwareBlockSize bytes; a size of 0
    // would never advance the offset.
    blockSize = std::clamp(blockSize, 1, kFirmwareBlockSize);
    const bool wifi = record->m_kind == kUsbDeviceWifi;
    // An interface flagged as not responding is taken to be in boot code already, so both the
    // entry command and the Wi-Fi status byte are skipped.
    const bool inBootCode = record->m_notResponding;

    ShowFirmwareText(Text("Initializing Interface"));
    if (!inBootCode && !SendBootEntry(record)) {
        ShowFirmwareText(Text("Failed to Put Interface into Boot Code"));
        return false;
    }
    if (wifi) {
        m_clock->SleepMs(kWifiBootPauseMs);
        // After a fresh entry, a Wi-Fi boot code sends one status byte, and that byte must be
        // kBootStatusGood.
        if (!inBootCode) {
            quint8 status = 0;
            int length = 1;
            if (!BootReceive(record, &status, length) || length < 1) {
                ShowFirmwareText(Text("Failed to Get Packet"));
                return false;
            }
            if (status != kBootStatusGood) {
                ShowFirmwareText(Text("Bad Open Firmware Status"));
                return false;
            }
        }
    } else {
        m_clock->SleepMs(kBootPauseMs);
        // Purging drops anything the application firmware left queued before boot packets are
        // exchanged.
        if (!PurgeUsb(record)) {
            ShowFirmwareText(Text("Failed to Flush Buffers"));
            return false;
        }
    }

    ShowFirmwareText(Text("Erasing Flash..."));
    const quint32 size = quint32(image.size());
    // Address and size go big-endian: a load address of 10240 (0x2800) goes as 00 00 28 00.
    const quint8 download[kDownloadCommandSize] = {
        kBootDownload,
        quint8(loadAddress >> 24), quint8(loadAddress >> 16), quint8(loadAddress >> 8), quint8(loadAddress),
        quint8(size >> 24), quint8(size >> 16), quint8(size >> 8), quint8(size),
    };
    // The boot code erases its flash on this command. Its acknowledge, a pause and, on USB, a good
    // status packet must all follow before any data is sent.
    bool sent = BootSend(record, download, kDownloadCommandSize, true);
    if (sent) {
        m_clock->SleepMs(kBootPauseMs);
        sent = BootStatus(record);
    }
    if (!sent) {
        ShowFirmwareText(Text("Failed to Send Download Command"));
        return false;
    }

    const quint8* bytes = reinterpret_cast<const quint8*>(image.constData());
    // Holds the command byte, the Wi-Fi toggle byte and one full block.
    quint8 packet[2 + kFirmwareBlockSize];
    bool toggle = true;   // Wi-Fi blocks say 1, 0, 1, ... so a repeated block is known
    for (int offset = 0; offset < image.size(); offset += blockSize) {
        ShowFirmwareText(QStringLiteral("Uploading... (Remaining Bytes: %1)").arg(image.size() - offset));
        // The last block may be short: a 10250-byte file with 16-byte blocks sends 640 full blocks
        // and then one of 10 bytes.
        const int count = std::min(blockSize, int(image.size()) - offset);
        int length = 0;
        packet[length++] = kBootData;
        if (wifi) {
            packet[length++] = toggle ? 1 : 0;
            toggle = !toggle;
        }
        std::memcpy(packet + length, bytes + offset, std::size_t(count));
        length += count;
        // On Wi-Fi, a failed block marks the record disconnected and queues it for dropping, which
        // DownloadFirmware does only after the window is gone.
        if (!BootSend(record, packet, length, true) || !BootStatus(record)) {
            if (wifi) {
                record->m_connected = false;
                m_dropAfterUpload = record;
            }
            ShowFirmwareText(Text("Failed to Send Packet data"));
            return false;
        }
    }
    // The loop shows the bytes left before each block, so the final 0 is shown here.
    ShowFirmwareText(QStringLiteral("Uploading... (Remaining Bytes: %1)").arg(0));
    return true;
}

// Builds a full firmware command frame with the enter-boot sub-code and the fixed entry code as
// its payload. The frame is encrypted with the key for the record's kind and gets its sum
// appended. It is then sent raw, and no reply is awaited here.
bool CDeviceManager::SendBootEntry(CUsbDevice* record)
{
    m_link.BuildCommandFrame(kFirmwareEnterBoot, kOffsetFirmwareCode, kCommandFirmware, int(kBootEntryCode.size()));
    std::copy(kBootEntryCode.begin(), kBootEntryCode.end(), m_link.m_command.Payload());
    m_link.EncryptCommand(record->m_kind == kUsbDeviceWifi ? CDeviceLink::kWifiKey : CDeviceLink::kUsbKey);
    m_link.AppendSum();
    return RawSend(record, m_link.m_command.Data(), m_link.CommandLength());
}

// ---------------------------------------------------------------- boot packets

bool CDeviceManager::BootSend(CUsbDevice* record, const quint8* data, int count, bool awaitAck)
{
    // Refuses counts that the length byte cannot carry.
    if (count < 0 || count > kMaxBootData)
        return false;
    const bool usb = record->m_kind == kUsbDeviceUsb;
    // The packet is written at the start of the command frame's buffer, overwriting any frame
    // there; for example, the reset packet becomes 03 25 25.
    quint8* packet = m_link.m_command.Data();
    packet[0] = quint8(count + kBootPacketOverhead);
    packet[1] = BootPacketSum(data, count);
    std::memcpy(packet + kBootPacketOverhead, data, std::size_t(count));
    const int answerSize = usb ? kUsbAnswerSize : kWifiAnswerSize;

    // Each attempt resends the whole packet, and the send gives up after kBootSendTries attempts
    // without an answer.
    for (int attempt = 1;; ++attempt) {
        if (!RawSend(record, packet, count + kBootPacketOverhead))
            return false;
        if (!awaitAck)
            return true;
        const qint64 start = m_clock->NowMs();
        // Polling stops at the poll limit, after kUsbRawWaitMs, or on a read timeout; each of
        // these counts as a missed answer for this attempt.
        for (int polls = 0; polls < kBootAnswerPolls && m_clock->NowMs() - start < kUsbRawWaitMs; ++polls) {
            // The buffer is sized for USB; a Wi-Fi read fills only its first byte.
            quint8 answer[kUsbAnswerSize] = {};
            const RawReadResult result = RawRead(record, answer, answerSize);
            if (result == kRawReadError)
                return false;
            if (result == kRawReadTimeout)
                break;
            // A zero answer byte is taken as no answer yet and polled again; any other byte ends
            // the send, and only kBootAck counts as success.
            if (answer[answerSize - 1] != 0)
                return answer[answerSize - 1] == kBootAck;
        }
        if (attempt >= kBootSendTries)
            return false;
        ShowFirmwareText(Text("TimeOut Error - Retrying"));
        // On USB the buffers are purged before the resend, dropping any late bytes left from the
        // earlier attempt.
        if (usb && !PurgeUsb(record)) {
            ShowFirmwareText(Text("Failed to Flush Buffers"));
            return false;
        }
    }
}

// On Wi-Fi, one raw read fills buffer with length bytes and leaves length unchanged. On USB, a
// whole boot packet is read and its sum checked. The packet is answered with kBootAck or
// kBootBadSum, and length becomes the data count, or 0 when the sum fails or the data would not
// fit. The result is whether the answer was sent, so a bad sum still returns true with length 0.
bool CDeviceManager::BootReceive(CUsbDevice* record, quint8* buffer, int& length)
{
    if (record->m_kind != kUsbDeviceUsb)
        return RawRead(record, buffer, length) == kRawReadDone;

    quint8 packetLength = 0;
    const qint64 start = m_clock->NowMs();
    // Zero bytes before the length byte are skipped, within the poll and time limits.
    for (int polls = 0; packetLength == 0; ++polls)
        if (polls >= kBootAnswerPolls || m_clock->NowMs() - start >= kUsbRawWaitMs
            || RawRead(record, &packetLength, 1) != kRawReadDone)
            return false;
    quint8 sum = 0;
    if (RawRead(record, &sum, 1) != kRawReadDone)
        return false;
    // The data goes through the reply buffer, which holds any length byte's worth.
    const int count = std::max(0, packetLength - kBootPacketOverhead);
    quint8* data = m_link.m_reply.Data();
    if (count > 0 && RawRead(record, data, count) != kRawReadDone)
        return false;
    const bool sumRight = packetLength >= kBootPacketOverhead && BootPacketSum(data, count) == sum;
    const quint8 answer = sumRight ? kBootAck : kBootBadSum;
    if (sumRight && count <= length) {
        std::memcpy(buffer, data, std::size_t(count));
        length = count;
    } else {
        length = 0;
    }
    return RawSend(record, &answer, 1);
}

// Sends a one-byte status request, which must be acknowledged, and then reads the status packet;
// only a first data byte equal to kBootStatusGood passes.
bool CDeviceManager::BootStatus(CUsbDevice* record)
{
    if (record->m_kind != kUsbDeviceUsb)
        return true;   // on Wi-Fi the acknowledge says it all
    const quint8 request = kBootStatusRequest;
    if (!BootSend(record, &request, 1, true))
        return false;
    // Sized to the largest boot-packet data, so any status packet fits.
    quint8 status[kMaxBootData];
    int length = int(sizeof status);
    return BootReceive(record, status, length) && length >= 1 && status[0] == kBootStatusGood;
}

// On Wi-Fi it waits, running events every kWifiRawPollMs, until the network side marks a reply
// seen or kWifiRawReadMs pass, then copies count bytes of that reply. A reply shorter than count
// is an error. On USB it drains the device queue until count bytes are gathered, and times out
// after kUsbRawReadPolls polls or kUsbRawWaitMs.
CDeviceManager::RawReadResult CDeviceManager::RawRead(CUsbDevice* record, quint8* buffer, int count)
{
    if (record->m_kind == kUsbDeviceWifi) {
        // Cleared first, so only a reply that arrives during this wait counts.
        m_link.m_networkReplySeen = false;
        const qint64 start = m_clock->NowMs();
        for (;;) {
            m_clock->SleepMs(kWifiRawPollMs);
            m_clock->ProcessEvents();
            if (m_link.m_networkReplySeen)
                break;
            if (m_clock->NowMs() - start >= kWifiRawReadMs)
                return kRawReadTimeout;
        }
        if (int(m_link.m_received) < count)
            return kRawReadError;
        std::memcpy(buffer, m_link.m_reply.Data(), std::size_t(count));
        return kRawReadDone;
    }
    if (record->m_kind != kUsbDeviceUsb || !record->m_handle)
        return kRawReadError;
    int got = 0;
    const qint64 start = m_clock->NowMs();
    for (int polls = 0; got < count; ++polls) {
        if (polls >= kUsbRawReadPolls || m_clock->NowMs() - start >= kUsbRawWaitMs)
            return kRawReadTimeout;
        std::uint32_t queued = 0;
        if (FT_GetQueueStatus(record->m_handle, &queued) != FT_OK)
            return kRawReadError;
        if (queued > 0) {
            // Never reads more than is still needed, so the bytes of any following packet stay
            // queued.
            const std::uint32_t wanted = std::min<std::uint32_t>(queued, std::uint32_t(count - got));
            std::uint32_t read = 0;
            if (FT_Read(record->m_handle, buffer + got, wanted, &read) != FT_OK)
                return kRawReadError;
            // Taking the minimum keeps got from passing count, even if the driver reports more
            // bytes than were asked for.
            got += int(std::min(read, wanted));
        }
        if (got < count)
            m_clock->BusyWait();
    }
    return kRawReadDone;
}

// Clears both the receive and the transmit queue of the USB handle.
bool CDeviceManager::PurgeUsb(CUsbDevice* record)
{
    return FT_Purge(record->m_handle, FT_PURGE_RX | FT_PURGE_TX) == FT_OK;
}

// Updates the progress window when one exists and emits firmwareText in either case.
void CDeviceManager::ShowFirmwareText(const QString& text)
{
    if (m_firmwareWnd)
        m_firmwareWnd->SetText(text);
    emit firmwareText(text);
    m_clock->ProcessEvents();   // repaints the label
}
