/*
 * Drives interfaces over USB, through the FTDI driver, and over Wi-Fi, through a UDP socket, with
 * every exchange running through the one shared CDeviceLink. A command is built into m_link, then
 * SendByKind picks the transport, which enciphers, sums and sends it. When a reply is awaited, the
 * transport waits with m_exchangeRunning set: USB polls the driver queue through ReadUsbStep,
 * while Wi-Fi resends the frame and lets ReadWifiData, run from the event loop, take the reply.
 * Building, opening and closing are refused during such a wait, so the frame and the lists are not
 * changed underneath it. Records are shared pointers held in a per-kind list and in the sorted
 * m_devices. Dropping takes a record out of all lists and emits deviceRemoved.
 */
#include "DeviceManager.h"

#include <QDebug>
#include <QHostAddress>
#include <QUdpSocket>

#include <algorithm>
#include <cstring>

namespace {

// Holds the running flag of an exchange for as long as it waits.
class ExchangeScope
{
public:
    // The flag is set for the whole lifetime of the scope, so every return path out of a waiting
    // loop clears it again.
    explicit ExchangeScope(bool& running) : m_running(running) { m_running = true; }
    ~ExchangeScope() { m_running = false; }

private:
    bool& m_running;
};

// Compared by their first 5 and 10 bytes against raw datagrams, without the terminating zero.
const char kResetText[] = "RESET";
const char kBootloaderText[] = "BOOTLOADER";

bool SameAddress(const QHostAddress& a, const QHostAddress& b)
{
    // TolerantConversion lets an IPv4 address equal its IPv4-mapped IPv6 form.
    return a.isEqual(b, QHostAddress::TolerantConversion);
}

} // namespace

CDeviceManager::CDeviceManager(QObject* parent)
    : QObject(parent)
{
    // Starts with sequence 0 and empty staging, so the first frame carries sequence 1.
    ResetLink();
}

CDeviceManager::~CDeviceManager()
{
    // Set first so that Drop emits no deviceRemoved while the manager is being torn down.
    m_destroying = true;
    // Runs before the socket is aborted, so release datagrams to Wi-Fi interfaces can still go
    // out.
    CloseAllDevices();
    if (m_socket)
        m_socket->abort();
}

void CDeviceManager::SetClock(CLinkClock* clock)
{
    // A null argument selects the built-in system clock.
    m_clock = clock ? clock : &m_systemClock;
}

void CDeviceManager::SetWifiPorts(quint16 localPort, quint16 interfacePort)
{
    // The local port is used at the next bind, and the interface port with each datagram sent
    // afterwards.
    m_localPort = localPort;
    m_interfacePort = interfacePort;
}

void CDeviceManager::ResetLink()
{
    m_link.ResetLink();
    ResetMemoryStaging();
}

bool CDeviceManager::BuildCommandFrame(quint8 subValue, int subOffset, quint8 command, int payloadLength)
{
    // Refused while an exchange waits, because a Wi-Fi wait keeps resending the frame held in
    // m_link.
    if (m_exchangeRunning)
        return false;
    m_link.BuildCommandFrame(subValue, subOffset, command, payloadLength);
    return true;
}

// ---------------------------------------------------------------- USB

FT_HANDLE CDeviceManager::OpenFtdi(int deviceIndex, const char* serial)
{
    FT_HANDLE handle = nullptr;
    // A non-empty serial number reopens the same interface even if its driver index has moved.
    // Otherwise the index is used.
    const FT_STATUS status = serial && serial[0] ? FT_OpenEx(serial, FT_OPEN_BY_SERIAL_NUMBER, &handle)
                                                 : FT_Open(deviceIndex, &handle);
    if (status != FT_OK || !handle)
        return nullptr;
    // A handle that takes either setting is closed again and null is returned, so callers only
    // ever receive fully configured handles.
    if (FT_SetTimeouts(handle, kUsbTimeoutMs, kUsbTimeoutMs) != FT_OK
        || FT_SetUSBParameters(handle, kUsbTransferSize, kUsbTransferSize) != FT_OK) {
        FT_Close(handle);   // not kept, so not leaked
        return nullptr;
    }
    // Purging both directions drops stale bytes, so the next reply read belongs to the next
    // command.
    FT_Purge(handle, FT_PURGE_RX | FT_PURGE_TX);
    return handle;
}

int CDeviceManager::GetUsbDeviceCount()
{
    std::uint32_t count = 0;
    // A driver failure is reported as no devices.
    if (FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY) != FT_OK)
        return 0;
    return int(count);
}

void CDeviceManager::GetUsbDeviceInfos(CUsbDevice* record)
{
    std::uint32_t count = 0;
    // Refreshes the driver's list first. An empty list or a negative index leaves the record
    // untouched.
    if (FT_CreateDeviceInfoList(&count) != FT_OK || count == 0 || record->m_deviceIndex < 0)
        return;
    std::uint32_t flags = 0;
    FT_HANDLE handle = nullptr;
    // Fills type, id, location, serial number and description directly into the record's fields.
    if (FT_GetDeviceInfoDetail(std::uint32_t(record->m_deviceIndex), &flags, &record->m_type, &record->m_id,
                               &record->m_locationId, record->m_serialNumber, record->m_description, &handle)
        != FT_OK)
        return;
    qDebug() << Q_FUNC_INFO << " Port = " << record->m_deviceIndex << " Flags = " << flags
             << " Type = " << record->m_type << " ID = " << Qt::hex << record->m_id << Qt::dec
             << " LocId = " << record->m_locationId << " SerialNumber = " << record->m_serialNumber
             << " Description = " << record->m_description << " Handle = " << handle
             << " Dev Handle = " << record->m_handle;
}

bool CDeviceManager::ReloadFtdiDriver(quint32 productId)
{
    // Only the low 16 bits of productId are passed to the driver.
    return FT_Reload(kFtdiVendorId, quint16(productId)) == FT_OK;
}

void CDeviceManager::CloseHandle(CUsbDevice* record)
{
    // The handle is forgotten once closed, so it is never closed twice.
    if (record->m_handle) {
        FT_Close(record->m_handle);
        record->m_handle = nullptr;
    }
}

CUsbDevice* CDeviceManager::UsbDeviceAt(int position) const
{
    // Any position outside the list, negative ones included, gives null.
    return position >= 0 && position < int(m_usbDevices.size()) ? m_usbDevices[std::size_t(position)].get() : nullptr;
}

CUsbDevice* CDeviceManager::ConnectUsbDevice(int listPosition, int deviceIndex, quint32 productId)
{
    if (m_exchangeRunning)
        return nullptr;
    // A record at listPosition makes this a reconnect; without one, a new interface at deviceIndex
    // is opened.
    CUsbDevice* existing = UsbDeviceAt(listPosition);
    FT_HANDLE handle = nullptr;
    if (existing) {
        // A negative error count marks a record closed for the link, and zero or more means it is
        // still open.
        if (existing->m_errorCount >= 0)
            return nullptr;   // open: left alone
        existing->m_errorCount = 0;
        CloseHandle(existing);   // a not-responding interface still holds its handle
        // Reopens by the serial number stored in the record, falling back to its index when that
        // is empty.
        handle = OpenFtdi(existing->m_deviceIndex, existing->m_serialNumber);
        if (!handle) {
            existing->m_errorCount = -1;
            return nullptr;
        }
    } else {
        handle = OpenFtdi(deviceIndex, nullptr);
        if (!handle)
            return nullptr;
    }
    m_clock->SleepMs(kOpenPauseMs);

    CDeviceRef record = existing;
    if (record) {
        record->m_handle = handle;
        record->m_notResponding = false;
        record->m_tickExchange.Reset();   // the purge emptied the queue of any reply it waited for
    } else {
        record = std::make_shared<CUsbDevice>(kUsbDeviceUsb);
        record->m_deviceIndex = deviceIndex;
        record->m_handle = handle;
        record->m_productId = productId;
        m_usbDevices.push_back(record);
        InsertSorted(record);
    }
    GetUsbDeviceInfos(record);

    // The identify frame carries no payload; the first payload byte of its reply reports the port
    // code.
    m_link.BuildCommandFrame(kDeviceIdentify, kOffsetDeviceCode, kCommandDevice, 0);
    // Awaited with a timeout and no pause. A silent USB interface comes back with m_notResponding
    // set.
    if (SendByKind(record, true, true, false)) {
        IdentifyRecord(record);
        // Taken before the firmware query, which overwrites m_reply.
        const quint8 reportedCode = ReportedPortCode();
        m_clock->SleepMs(kCommandPauseMs);
        if (IdentifyFromFirmware(record, !existing, reportedCode))
            return record;
    }
    // A silent interface stays listed with its handle, so its boot code can still be reached.
    if (record->m_notResponding || record->IsDropped())
        return nullptr;   // kept, handle open, for a firmware upload
    // A failed reconnect keeps the record but marks it closed for the link.
    if (existing) {
        existing->m_errorCount = -1;
        return nullptr;
    }
    // A new record whose exchange failed without being marked silent is closed, taken out of every
    // list and dropped.
    CloseHandle(record);
    Drop(TakeRecord(record));
    return nullptr;
}

bool CDeviceManager::IdentifyFromFirmware(CUsbDevice* record, bool newRecord, quint8 reportedCode)
{
    // A garbled version leaves the interface unknown but usable; silence
    // closes it (USB, kept for its boot code) or drops it (Wi-Fi).
    const CDeviceRef hold = record;
    // On failure the version is cleared, so a version read earlier cannot name this interface.
    if (!ReadFirmwareVersion(record))
        m_firmwareVersion = {};
    // The firmware exchange may have dropped or closed the record, and hold keeps it readable for
    // this check.
    if (!HasDevice(record) || !record->IsOpen())
        return false;
    record->ApplyIdentity(IdentityFromFirmware(record->m_kind, m_firmwareVersion, reportedCode), newRecord);
    return true;
}

quint8 CDeviceManager::ReportedPortCode() const
{
    // Zero when no payload byte arrived, so a reply without payload never yields an old byte.
    return m_link.ReplyPayloadAvailable() > 0 ? m_link.m_reply.Payload()[0] : quint8(0);
}

void CDeviceManager::IdentifyRecord(CUsbDevice* record)
{
    // The interface's own answer says nothing we rely on; what the driver and
    // the network tell about it names and orders it.
    if (record->m_kind == kUsbDeviceUsb) {
        record->m_model = QString::fromLatin1(record->m_description);
        record->m_secondText = QString::fromLatin1(record->m_serialNumber);
        record->m_identityText = record->m_model;
        record->m_identityNumber1 = qint32(record->m_productId);
        record->m_identityNumber2 = qint32(record->m_locationId);
        record->m_displayText = record->m_secondText.isEmpty()
                                    ? record->m_model
                                    : QStringLiteral("%1 (%2)").arg(record->m_model, record->m_secondText);
    } else {
        record->m_identityText = record->m_address;
        record->m_identityNumber1 = 0;
        // Masking bit 31 keeps the value non-negative as a qint32 sort key.
        record->m_identityNumber2 = qint32(record->m_hostAddress.toIPv4Address() & 0x7FFFFFFF);
        record->m_displayText = record->m_address;
    }
}

int CDeviceManager::SendUsbCommand(CUsbDevice* record, bool awaitReply, bool timeout)
{
    if (awaitReply)
        SettleTickExchange(record);
    // A record closed for the link sends nothing.
    if (record->m_errorCount < 0)
        return kExchangeNotSent;
    // Enciphering must come before the sum, since AppendSum covers the enciphered bytes.
    m_link.EncryptCommand(CDeviceLink::kUsbKey);
    m_link.AppendSum();
    std::uint32_t written = 0;
    if (FT_Write(record->m_handle, m_link.m_command.Data(), std::uint32_t(m_link.CommandLength()), &written)
        != FT_OK) {
        // Write failures count up. At kMaxWriteFailures the record is closed for the link and its
        // handle released.
        if (++record->m_errorCount >= kMaxWriteFailures) {
            record->m_errorCount = -1;
            CloseHandle(record);
        }
        return kExchangeNotSent;
    }
    if (!awaitReply) {
        // A successful write without a reply also clears the failure count.
        record->m_errorCount = 0;
        return kExchangeDone;
    }

    ExchangeScope scope(m_exchangeRunning);
    // Empties the previous reply before polling, so none of its bytes can pass for this answer.
    m_link.ResetReply();
    const qint64 start = m_clock->NowMs();
    for (;;) {
        // A driver error, an unmatched preamble or a wrong sum ends the wait as no reply, and the
        // failure count is cleared rather than raised.
        if (!ReadUsbStep(record, m_link)) {
            record->m_errorCount = 0;
            return kExchangeNoReply;
        }
        if (m_link.m_replyComplete) {
            m_link.DecryptReply(CDeviceLink::kUsbKey);
            record->m_errorCount = 0;
            return kExchangeDone;
        }
        // Without timeout, the loop waits until the reply is complete or a read fails.
        if (timeout && m_clock->NowMs() - start >= kReplyTimeoutMs) {
            record->m_notResponding = true;
            record->m_errorCount = -1;   // closed for the link; the handle stays for the boot code
            return kExchangeNoReply;
        }
        m_clock->BusyWait();
    }
}

bool CDeviceManager::ReadQueued(CUsbDevice* record, CDeviceLink& link)
{
    std::uint32_t queued = 0;
    if (FT_GetQueueStatus(record->m_handle, &queued) != FT_OK)
        return false;
    // An empty queue is not an error; the caller simply polls again.
    if (queued == 0)
        return true;
    const int room = link.ReplyRoom();
    // A full buffer while a read is still wanted ends the read as a failure.
    if (room <= 0)
        return false;
    // What does not fit stays queued; it can only be noise behind a frame.
    const std::uint32_t wanted = std::min<std::uint32_t>(queued, std::uint32_t(room));
    std::uint32_t got = 0;
    if (FT_Read(record->m_handle, link.m_reply.Data() + link.m_received, wanted, &got) != FT_OK)
        return false;
    // Clamps a count above what was asked, so m_received never passes the buffer.
    got = std::min(got, wanted);
    link.m_received += got;
    link.m_lastRead = got;
    return true;
}

bool CDeviceManager::ReadUsbStep(CUsbDevice* record, CDeviceLink& link)
{
    // Before sync, each read is followed by a sync attempt. Passing true keeps waiting while fewer
    // than 11 bytes are in.
    if (!link.m_replySynchronised) {
        if (!ReadQueued(record, link) || !link.SyncReplyFrame(true))
            return false;
    } else if (link.m_received < link.m_expected) {
        if (!ReadQueued(record, link))
            return false;
    }
    if (link.m_replySynchronised && link.m_received >= link.m_expected) {
        // A complete frame with a wrong sum ends the exchange.
        if (!link.CheckReplySum())
            return false;
        link.m_replyComplete = true;
    }
    return true;
}

// ---------------------------------------------------------------- Wi-Fi

bool CDeviceManager::OpenWifiSocket(const QString& address, bool bindToAddress)
{
    // Reopening aborts the previous binding first.
    if (m_socketOpen) {
        m_socket->abort();
        m_socketOpen = false;
    }
    // The socket is created once as a child of the manager, so ReadWifiData is connected only
    // once.
    if (!m_socket) {
        m_socket = new QUdpSocket(this);
        connect(m_socket, &QUdpSocket::readyRead, this, &CDeviceManager::ReadWifiData);
    }
    const QHostAddress local = bindToAddress ? QHostAddress(address) : QHostAddress(QHostAddress::AnyIPv4);
    // An address that does not parse gives a null QHostAddress and fails before any bind.
    if (local.isNull())
        return false;
    // The port is never shared, so no other program takes the interfaces'
    // replies. A network remote of this computer holds it for a moment while
    // it looks for a Wi-Fi interface of its own: it is waited for.
    constexpr int kBusyPortWaitMs = 3000;
    constexpr int kBusyPortPauseMs = 100;
    // A port that stays busy is tried 31 times, at waited 0 through 3000, before the call gives
    // up. Any other bind error ends it at once.
    for (int waited = 0; !m_socket->bind(local, m_localPort, QAbstractSocket::DontShareAddress); waited += kBusyPortPauseMs) {
        if (m_socket->error() != QAbstractSocket::AddressInUseError || waited >= kBusyPortWaitMs)
            return false;
        // abort resets the socket so bind can be tried again.
        m_socket->abort();
        m_clock->SleepMs(kBusyPortPauseMs);
    }
    m_boundAddress = address;
    m_socketOpen = true;
    return true;
}

void CDeviceManager::CloseWifiSocket()
{
    if (m_socketOpen) {
        m_socket->abort();
        m_socketOpen = false;
    }
}

bool CDeviceManager::SendDatagram(const CUsbDevice* record)
{
    return SendDatagram(record, m_link);
}

bool CDeviceManager::SendDatagram(const CUsbDevice* record, const CDeviceLink& link)
{
    // Nothing goes out while the socket is closed.
    if (!m_socketOpen)
        return false;
    // writeDatagram returns -1 on error, so any non-negative count counts as sent.
    return m_socket->writeDatagram(reinterpret_cast<const char*>(link.m_command.Data()), link.CommandLength(),
                                   record->m_hostAddress, m_interfacePort)
           >= 0;
}

int CDeviceManager::SendWifiCommand(CUsbDevice* record, bool awaitReply, bool timeout)
{
    if (awaitReply)
        SettleTickExchange(record);
    // Only connected Wi-Fi records send.
    if (!record->m_connected)
        return kExchangeNotSent;
    m_link.EncryptCommand(CDeviceLink::kWifiKey);
    m_link.AppendSum();
    if (!awaitReply)
        return SendDatagram(record) ? kExchangeDone : kExchangeNotSent;

    ExchangeScope scope(m_exchangeRunning);
    // Cleared before sending, so only a reply to this exchange ends the wait.
    m_link.m_networkReplySeen = false;
    // ReadWifiData takes replies only from this record's address.
    m_awaitedRecord = record;
    const qint64 start = m_clock->NowMs();
    for (;;) {
        // The same frame, with the same sequence number, until a reply comes.
        if (!SendDatagram(record)) {
            m_awaitedRecord = nullptr;
            return kExchangeNotSent;
        }
        // Each pass sends once, sleeps, then runs the event loop so ReadWifiData can take the
        // reply.
        m_clock->SleepMs(kWifiResendMs);
        m_clock->ProcessEvents();
        // Drop clears m_awaitedRecord, so a drop during the wait shows up here.
        if (!m_awaitedRecord)
            return kExchangeNoReply;   // the interface went away meanwhile ("RESET")
        if (m_link.m_networkReplySeen) {
            m_awaitedRecord = nullptr;
            return kExchangeDone;
        }
        if (timeout && m_clock->NowMs() - start >= kReplyTimeoutMs) {
            m_awaitedRecord = nullptr;
            record->m_connected = false;
            // With m_connected already false, no release is sent; the record is taken out and
            // dropped.
            DropWifiDevice(record);
            return kExchangeNoReply;
        }
    }
}

CUsbDevice* CDeviceManager::FindWifi(const QHostAddress& address) const
{
    // The first record with a matching address wins.
    for (const CDeviceRef& record : m_wifiDevices)
        if (SameAddress(record->m_hostAddress, address))
            return record;
    return nullptr;
}

void CDeviceManager::ReadWifiData()
{
    if (!m_socket)
        return;
    // A longer datagram is cut to its first 560 bytes. The rest of a flood
    // waits for the next turn of the event loop, so a sender that never
    // pauses cannot hold the 25 ms tick back.
    CDatagramBatch<QUdpSocket> batch(*m_socket, reinterpret_cast<char*>(m_datagram.data()), kMaxDatagram, kReadBatch);
    while (batch.Next()) {
        const QHostAddress& sender = batch.Sender();
        const qint64 got = batch.Size();
        // Datagrams claimed by TakeTickReply go no further.
        if (TakeTickReply(sender, int(got)))
            continue;
        const bool fromAwaited = m_awaitedRecord && SameAddress(sender, m_awaitedRecord->m_hostAddress);

        // In raw mode, datagrams are copied without sync, sum check or deciphering. If a record is
        // awaited, only its own datagrams are copied.
        if (m_rawReply) {
            if (!m_awaitedRecord || fromAwaited) {
                std::memcpy(m_link.m_reply.Data(), m_datagram.data(), std::size_t(got));
                m_link.m_received = quint32(got);
                m_link.m_networkReplySeen = true;
            }
            continue;
        }
        // Only the interface waited for answers; a reply already taken is kept.
        if (m_searchMode || (fromAwaited && !m_link.m_networkReplySeen)) {
            std::memcpy(m_link.m_reply.Data(), m_datagram.data(), std::size_t(got));
            // ResetReply also zeroes m_received, so the count is set again straight after.
            m_link.ResetReply();
            m_link.m_received = quint32(got);
            // Passing false makes a datagram under 11 bytes fail, since a datagram will not grow.
            if (m_link.SyncReplyFrame(false)) {
                if (m_link.m_received >= m_link.m_expected && !m_link.CheckReplySum())
                    continue;
                if (m_searchMode) {
                    // During search, the reply is handed on without being deciphered here.
                    TakeSearchReply(sender);
                    continue;
                }
                m_link.DecryptReply(CDeviceLink::kWifiKey);
                m_link.m_networkReplySeen = true;
                continue;
            }
        }
        // Reached only by datagrams that were not taken as replies.
        if (m_searchMode) {
            // A boot code answer lists its sender as found but not running, once per address.
            if (got >= 10 && std::memcmp(m_datagram.data(), kBootloaderText, 10) == 0) {
                // Going through toIPv4Address gives the plain dotted form even for an IPv4-mapped
                // sender.
                const QString address = QHostAddress(sender.toIPv4Address()).toString();
                if (!m_foundAddresses.contains(address)) {
                    m_foundAddresses.append(address);
                    m_foundRunning.push_back(false);
                }
            }
        } else if (got >= 5 && std::memcmp(m_datagram.data(), kResetText, 5) == 0) {
            // A RESET from a known interface is echoed back and its record dropped. The loop then
            // ends, and the remaining datagrams wait for the next readyRead.
            if (CUsbDevice* record = FindWifi(sender)) {
                m_socket->writeDatagram(kResetText, 5, sender, m_interfacePort);
                record->m_connected = false;
                DropWifiDevice(record);
                return;
            }
        }
    }
}

int CDeviceManager::TakeFoundWifiCount()
{
    // Reading the count also ends search mode.
    m_searchMode = false;
    return m_foundAddresses.size();
}

CUsbDevice* CDeviceManager::ConnectWifiDevice(int foundPosition)
{
    // Refused while an exchange waits, without an open socket, or for a position outside the found
    // list.
    if (m_exchangeRunning || !m_socketOpen || foundPosition < 0 || foundPosition >= m_foundAddresses.size())
        return nullptr;
    CDeviceRef record = std::make_shared<CUsbDevice>(kUsbDeviceWifi);
    record->m_address = m_foundAddresses[foundPosition];
    record->m_hostAddress = QHostAddress(record->m_address);
    // m_foundRunning runs parallel to m_foundAddresses, so both lose the same entry.
    const bool running = m_foundRunning[std::size_t(foundPosition)];
    m_foundAddresses.removeAt(foundPosition);
    m_foundRunning.erase(m_foundRunning.begin() + foundPosition);
    IdentifyRecord(record);
    // An interface in its boot code is listed as not responding, without an identify, and null is
    // returned.
    if (!running) {
        record->m_notResponding = true;   // in its boot code
        m_wifiDevices.push_back(record);
        InsertSorted(record);
        return nullptr;
    }

    // Built and enciphered once; the loop below resends the same bytes.
    m_link.BuildCommandFrame(kDeviceIdentify, kOffsetDeviceCode, kCommandDevice, 0);
    m_link.EncryptCommand(CDeviceLink::kWifiKey);
    m_link.AppendSum();
    bool answered = false;
    {
        ExchangeScope scope(m_exchangeRunning);
        m_link.m_networkReplySeen = false;
        m_awaitedRecord = record;
        const qint64 start = m_clock->NowMs();
        // Unlike SendWifiCommand, this loop has its own timeout and ignores send failures.
        while (!answered && m_clock->NowMs() - start < kWifiIdentifyTimeoutMs) {
            SendDatagram(record);
            m_clock->SleepMs(kWifiResendMs);
            m_clock->ProcessEvents();
            answered = m_link.m_networkReplySeen;
        }
        m_awaitedRecord = nullptr;
    }
    if (!answered) {
        // Connected just long enough to be told to let go; its answer is not waited for.
        record->m_connected = true;
        SendRelease(record, false);
        return nullptr;
    }
    // Taken before the firmware query overwrites m_reply.
    const quint8 reportedCode = ReportedPortCode();
    record->m_connected = true;
    // Listed before the firmware query, so HasDevice finds it inside IdentifyFromFirmware.
    m_wifiDevices.push_back(record);
    InsertSorted(record);
    return IdentifyFromFirmware(record, true, reportedCode) ? record.get() : nullptr;
}

bool CDeviceManager::RawSend(CUsbDevice* record, const quint8* bytes, int count)
{
    // The bytes go out exactly as given, neither enciphered nor summed.
    if (record->IsDropped())
        return false;
    if (record->m_kind == kUsbDeviceUsb) {
        std::uint32_t written = 0;
        return FT_Write(record->m_handle, bytes, std::uint32_t(count), &written) == FT_OK;
    }
    if (record->m_kind == kUsbDeviceWifi)
        return m_socketOpen && m_socket->writeDatagram(reinterpret_cast<const char*>(bytes), count,
                                                       record->m_hostAddress, m_interfacePort) >= 0;
    return false;
}

bool CDeviceManager::SendByKind(CUsbDevice* record, bool awaitReply, bool timeout, bool pause)
{
    // The exchange may drop the record; it stays readable until the caller is done.
    const CDeviceRef hold = record;
    int result = kExchangeDone;
    if (record->IsDropped()) {
        // The reply is emptied so callers that read it afterwards find nothing.
        m_link.ResetReply();
        return false;   // nothing reaches an interface that is gone
    }
    if (record->m_kind == kUsbDeviceUsb)
        result = SendUsbCommand(record, awaitReply, timeout);
    else if (record->m_kind == kUsbDeviceWifi)
        result = SendWifiCommand(record, awaitReply, timeout);
    else
        m_link.ResetReply();   // nothing was sent, so no earlier reply may pass for its answer
    if (result != kExchangeDone)
        return false;
    // The pause is taken only after a successful exchange.
    if (pause)
        m_clock->SleepMs(kCommandPauseMs);
    return true;
}

// ---------------------------------------------------------------- the device list

void CDeviceManager::InsertSorted(const CDeviceRef& record)
{
    // A record goes in before the first one that sorts after it, by identity text and then by
    // identity number 2, so equal records keep their arrival order.
    const auto after = [record](const CUsbDevice* other) {
        const int order = QString::compare(other->m_identityText, record->m_identityText);
        return order > 0 || (order == 0 && other->m_identityNumber2 > record->m_identityNumber2);
    };
    m_devices.insert(std::find_if(m_devices.begin(), m_devices.end(), after), record);
}

void CDeviceManager::SortDevices()
{
    if (m_devices.size() < 2)
        return;
    // Rebuilds the list by inserting each record again, a stable insertion sort.
    DeviceList records;
    records.swap(m_devices);
    for (const CDeviceRef& record : records)
        InsertSorted(record);
}

CDeviceRef CDeviceManager::TakeRecord(CUsbDevice* record)
{
    const auto same = [record](const CDeviceRef& r) { return r.get() == record; };
    // Removes every occurrence from m_devices; ownership comes from the first kind list that holds
    // the record.
    m_devices.erase(std::remove_if(m_devices.begin(), m_devices.end(), same), m_devices.end());
    for (DeviceList* list : {&m_usbDevices, &m_wifiDevices}) {
        auto it = std::find_if(list->begin(), list->end(), same);
        if (it != list->end()) {
            CDeviceRef owned = std::move(*it);
            list->erase(it);
            return owned;
        }
    }
    // Null when the record is in neither kind list.
    return nullptr;
}

void CDeviceManager::Drop(const CDeviceRef& record)
{
    if (!record)
        return;
    // Marked dropped, so IsDropped refuses sends through any pointer still held.
    record->m_dropped = true;
    // A drop during a Wi-Fi wait ends that wait through this reset.
    if (m_awaitedRecord == record.get())
        m_awaitedRecord = nullptr;
    if (!m_destroying)
        emit deviceRemoved(record);
}

bool CDeviceManager::SendRelease(CUsbDevice* record, bool awaitReply)
{
    m_link.BuildCommandFrame(kDeviceRelease, kOffsetDeviceCode, kCommandDevice, 0);
    return SendByKind(record, awaitReply, true, awaitReply);
}

void CDeviceManager::CloseDevice(CUsbDevice* record)
{
    // Refused while an exchange waits, and a null record is ignored.
    if (m_exchangeRunning || !record)
        return;
    if (record->m_kind == kUsbDeviceWifi) {
        DropWifiDevice(record);
        return;
    }
    const CDeviceRef hold = record;
    // The release is awaited with a pause; if it times out, the record is only closed for the
    // link, and its handle is closed below.
    if (record->IsOpen())
        SendRelease(record, true);
    const CDeviceRef owned = TakeRecord(record);
    CloseHandle(record);   // whatever handle the release left open
    Drop(owned);
}

void CDeviceManager::DropWifiDevice(CUsbDevice* record)
{
    // Out of the lists first: a release that times out drops it again, harmlessly.
    const CDeviceRef owned = TakeRecord(record);
    // A record already out of the lists is only marked disconnected, so it is not dropped or
    // signalled a second time.
    if (!owned) {
        record->m_connected = false;
        return;
    }
    // No release goes out while another exchange is waiting, nor to a record already disconnected.
    if (owned->m_connected && !m_exchangeRunning)
        SendRelease(owned, true);
    Drop(owned);
}

void CDeviceManager::CloseAllDevices()
{
    if (m_exchangeRunning)
        return;
    // Each call takes the front record out of its list, so both loops run until the lists are
    // empty.
    while (!m_usbDevices.empty())
        CloseDevice(m_usbDevices.front().get());
    while (!m_wifiDevices.empty())
        DropWifiDevice(m_wifiDevices.front().get());
}

void CDeviceManager::AssignUniverses(int universeCount)
{
    if (universeCount < 1)
        return;
    // Unassigned ports (-1) get universes in turn, in sorted order. For example, 2 universes and
    // three unassigned single-port records give 0, 1, 0.
    int next = 0;
    for (const CDeviceRef& record : m_devices) {
        if (record->m_universeA == -1) {
            record->m_universeA = next;
            next = (next + 1) % universeCount;
        }
        if (record->m_hasSecondPort && record->m_universeB == -1) {
            record->m_universeB = next;
            next = (next + 1) % universeCount;
        }
        // Records with memory copy their port universes into their stand-alone settings.
        if (record->m_hasMemory && record->m_saSettings) {
            record->m_saSettings->m_universe1 = record->m_universeA;
            record->m_saSettings->m_universe2 = record->m_universeB;
        }
    }
}

bool CDeviceManager::SetPortConfig(CUsbDevice* record)
{
    // Stored before the build, so it is kept even when the build is refused.
    m_portConfigCode = record->PortConfigCode();
    if (!BuildCommandFrame(kDevicePortConfig, kOffsetDeviceCode, kCommandDevice, 0))
        return false;
    m_link.m_command[kOffsetParameters] = m_portConfigCode;   // 17-18 stay 0
    return SendByKind(record, true, true, true);
}

bool CDeviceManager::BuildDmxOutput(CUsbDevice* record, int port, bool readBack, const UniverseBuffer& levels)
{
    // A channel count above the universe never reads past its levels.
    const int count = int(std::min<quint32>(record->m_channelCount, kUniverseSize));
    // Port 0 becomes 1 at offset 12, and readBack selects the read-back command.
    if (!BuildCommandFrame(quint8(port + 1), kOffsetPort, readBack ? kCommandDmxReadBack : kCommandDmx, count))
        return false;
    std::memcpy(m_link.m_command.Payload(), levels.data(), std::size_t(count));
    return true;
}

bool CDeviceManager::BuildDmxInputRequest(int port)
{
    if (!BuildCommandFrame(quint8(port + 1), kOffsetPort, kCommandDmx, 0))
        return false;
    // Read direction with port and DMX command asks for input rather than output.
    m_link.m_command[kOffsetDirection] = kDirectionRead;
    return true;
}

bool CDeviceManager::SendDmxUniverse(CUsbDevice* record, int port, bool readBack, const UniverseBuffer& levels)
{
    // A reply is awaited only when readBack is set.
    if (!BuildDmxOutput(record, port, readBack, levels) || !SendByKind(record, readBack, true, false))
        return false;
    if (readBack)
        StoreReadBackBytes(m_link);
    return true;
}

void CDeviceManager::StoreReadBackBytes(const CDeviceLink& link)
{
    // Copies no more than the read-back array holds and no more than the reply brought.
    const int available = std::min(link.ReplyPayloadAvailable(), int(m_readBackBytes.size()));
    std::memcpy(m_readBackBytes.data(), link.m_reply.Payload(), std::size_t(available));
}

bool CDeviceManager::ReadDmxInput(CUsbDevice* record, int port, UniverseBuffer& levels)
{
    if (!BuildDmxInputRequest(port) || !SendByKind(record, true, true, false))
        return false;
    // Never more than a universe, nor more than the reply brought.
    const int count = std::min({int(std::min<quint32>(record->m_channelCount, kUniverseSize)),
                                m_link.ReplyPayloadAvailable()});
    std::memcpy(levels.data(), m_link.m_reply.Payload(), std::size_t(count));
    return true;
}

void CDeviceManager::ClearStandAloneChannelCounts()
{
    // Only open records with memory and stand-alone settings are cleared.
    for (const CDeviceRef& record : m_devices)
        if (record->IsOpen() && record->m_hasMemory && record->m_saSettings) {
            record->m_saSettings->m_channelCount1 = 0;
            record->m_saSettings->m_channelCount2 = 0;
        }
}

quint16 CDeviceManager::LocalPort() const
{
    // Zero while no socket is bound.
    return m_socketOpen ? m_socket->localPort() : quint16(0);
}

bool CDeviceManager::HasDevice(const CUsbDevice* record) const
{
    // Searches only the sorted list, so a record taken out is not found even while its object
    // lives on.
    return std::any_of(m_devices.begin(), m_devices.end(), [record](const CDeviceRef& r) { return r.get() == record; });
}
