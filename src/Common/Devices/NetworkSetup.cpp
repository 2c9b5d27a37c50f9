#include "NetworkSetup.h"
#include "DeviceManager.h"

#include <QNetworkInterface>
#include <QScopeGuard>
#include <QUdpSocket>

#include <algorithm>
#include <cstring>

namespace {

constexpr quint8 kDeviceSearch = 0x91;        // offset 15 of the search request
constexpr quint8 kDeviceAdHocNetwork = 0xC0;
constexpr quint8 kDeviceRouterNetwork = 0xA0;
constexpr int kSearchAddressMax = 16;         // characters of a search reply's address

// Ad-hoc payload.
constexpr int kAdHocPayload = 111;
constexpr int kAdHocNameSize = 99;            // 0-98, byte 99 stays 0
constexpr int kAdHocKeyOffset = 100;
constexpr int kAdHocKeySize = 10;             // 100-109, byte 110 stays 0

// Router payload.
constexpr int kRouterPayload = 251;
constexpr int kRouterNameSize = 99;           // 0-98
constexpr int kRouterKeyOffset = 99;          // 99-197
constexpr int kRouterKeySize = 99;
constexpr int kRouterSecurity = 198;          // 0 none, 1 WEP, 2 WPA
constexpr int kRouterKeyIndex = 199;          // WEP key index 1-4 as a digit, else "0"
constexpr int kRouterDhcp = 200;              // "1" DHCP, "0" fixed addresses
constexpr int kRouterAddress = 201;           // 201-216
constexpr int kRouterMask = 217;              // 217-232
constexpr int kRouterGateway = 233;           // 233-248; 249-250 unused
constexpr int kRouterAddressSize = 16;
constexpr int kSecurityWep = 1;

const char kDhcpAddress[] = "000.000.000.000";

// Copies text as 8-bit bytes, cut to size; the field is zero beforehand.
void PutText(quint8* field, const QString& text, int size)
{
    const QByteArray bytes = text.toLatin1();
    std::memcpy(field, bytes.constData(), std::size_t(std::min(int(bytes.size()), size)));
}

bool IsOctet(const QString& text, int& value)
{
    if (text.isEmpty() || text.size() > 3)
        return false;
    value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + (c.unicode() - '0');
    }
    return value <= 255;
}

// Starts a network command for a Wi-Fi interface in the lists: its payload,
// zeroed, or null. A USB interface has no network to set, and dropping it
// afterwards would lose its open handle.
quint8* StartNetworkCommand(CDeviceManager& manager, CUsbDevice* record, quint8 code, int size)
{
    // Sent by link kind: a Wi-Fi interface plugged in by USB is given its network that way.
    if (!record || !manager.HasDevice(record)
        || !manager.BuildCommandFrame(code, kOffsetDeviceCode, kCommandDevice, size))
        return nullptr;
    quint8* payload = manager.Link().m_command.Payload();
    std::memset(payload, 0, std::size_t(size));
    return payload;
}

bool IsLoopbackText(const QString& address)
{
    const QHostAddress host(address);
    return !host.isNull() && host.protocol() == QAbstractSocket::IPv4Protocol && host.isLoopback();
}

} // namespace

bool IsPrivateAddress(const QString& address)
{
    const QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    int octets[4] = {};
    for (int i = 0; i < 4; ++i)
        if (!IsOctet(parts[i], octets[i]))
            return false;
    // The first octet as the address blocks write it, never with leading zeros.
    if (parts[0] == QLatin1String("10"))
        return true;
    if (parts[0] == QLatin1String("172"))
        return octets[1] >= 16 && octets[1] <= 31;
    if (parts[0] == QLatin1String("192"))
        return octets[1] == 168;
    return false;
}

QString GetLocalPrivateAddresses(const QList<std::pair<QString, QString>>& entries, bool listAll)
{
    QStringList lines;
    for (const auto& [name, address] : entries) {
        if (!IsPrivateAddress(address))
            continue;
        if (!listAll)
            return address;
        lines.append(name + QStringLiteral(" : ") + address);
    }
    return lines.join(QLatin1Char('\n'));
}

QString GetLocalPrivateAddresses(bool listAll)
{
    QList<std::pair<QString, QString>> entries;
    for (const QNetworkInterface& netInterface : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry& entry : netInterface.addressEntries())
            entries.append({netInterface.humanReadableName(), entry.ip().toString()});
    return GetLocalPrivateAddresses(entries, listAll);
}

// ---------------------------------------------------------------- search

QHostAddress CDeviceManager::SearchBroadcastAddress(const QString& boundAddress)
{
    const int dot = boundAddress.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QHostAddress(QStringLiteral("192.168.0.255"));
    return QHostAddress(boundAddress.left(dot) + QStringLiteral(".255"));
}

void CDeviceManager::SetSearchDestination(const QHostAddress& address)
{
    m_searchDestination = address;
}

void CDeviceManager::SearchWifiInterfaces()
{
    if (!m_socketOpen || m_boundAddress.isEmpty() || m_exchangeRunning)
        return;
    const QHostAddress destination =
        m_searchDestination.isNull() ? SearchBroadcastAddress(m_boundAddress) : m_searchDestination;
    const QByteArray ownAddress = m_boundAddress.toLatin1();
    const int length = std::min(int(ownAddress.size()), kMaxFramePayload);
    m_link.BuildCommandFrame(kDeviceSearch, kOffsetDeviceCode, kCommandDevice, length);
    m_link.m_command[kOffsetDirection] = kDirectionRead;
    std::memcpy(m_link.m_command.Payload(), ownAddress.constData(), std::size_t(length));
    m_link.EncryptCommand(CDeviceLink::kWifiKey);
    m_link.AppendSum();

    m_searchMode = true;
    m_foundAddresses.clear();
    m_foundRunning.clear();
    // The same frame goes out about ten times; no tick may build over it meanwhile.
    m_exchangeRunning = true;
    const auto done = qScopeGuard([this] { m_exchangeRunning = false; });
    const qint64 start = m_clock->NowMs();
    while (m_socketOpen && m_clock->NowMs() - start < kSearchMs) {
        m_socket->writeDatagram(reinterpret_cast<const char*>(m_link.m_command.Data()), m_link.CommandLength(),
                                destination, m_interfacePort);
        m_clock->SleepMs(kSearchPauseMs);
        m_clock->ProcessEvents();
    }
}

void CDeviceManager::TakeSearchReply(const QHostAddress&)
{
    m_link.DecryptReply(CDeviceLink::kWifiKey);
    const int available = std::min(m_link.ReplyPayloadAvailable(), kSearchAddressMax);
    const char* text = reinterpret_cast<const char*>(m_link.m_reply.Payload());
    const int length = int(std::find(text, text + available, '\0') - text);
    const QString address = QString::fromLatin1(text, length);
    // A program bound to loopback only reaches interfaces on this machine, such
    // as the simulator, which give their loopback address.
    const bool reachable =
        IsPrivateAddress(address) || (IsLoopbackText(m_boundAddress) && IsLoopbackText(address));
    if (address != m_boundAddress && reachable && !m_foundAddresses.contains(address)) {
        m_foundAddresses.append(address);
        m_foundRunning.push_back(true);
    }
}

// ---------------------------------------------------------------- network configuration

bool CDeviceManager::SetWifiNetwork(CUsbDevice* record, const QString& name, const QString& key)
{
    quint8* payload = StartNetworkCommand(*this, record, kDeviceAdHocNetwork, kAdHocPayload);
    if (!payload)
        return false;
    const CDeviceRef hold = record;
    PutText(payload, name, kAdHocNameSize);
    PutText(payload + kAdHocKeyOffset, key, kAdHocKeySize);
    if (!SendByKind(record, true, true, true))
        return false;   // a time-out has dropped it already; a refusal leaves it on its network
    // It restarts on its new network; no release can reach it.
    record->m_connected = false;
    ForgetDevice(record, false);
    return true;
}

bool CDeviceManager::SetWifiRouterConfig(CUsbDevice* record, const QString& name, const QString& key, int security,
                                         int keyIndex, bool dhcp, const QString& address, const QString& mask,
                                         const QString& gateway)
{
    quint8* payload = StartNetworkCommand(*this, record, kDeviceRouterNetwork, kRouterPayload);
    if (!payload)
        return false;
    const CDeviceRef hold = record;
    PutText(payload, name, kRouterNameSize);
    if (security != 0)
        PutText(payload + kRouterKeyOffset, key, kRouterKeySize);
    payload[kRouterSecurity] = quint8(security);
    payload[kRouterKeyIndex] = security == kSecurityWep ? quint8('0' + std::clamp(keyIndex, 1, 4)) : quint8('0');
    payload[kRouterDhcp] = dhcp ? '1' : '0';
    const QString dhcpText = QString::fromLatin1(kDhcpAddress);
    PutText(payload + kRouterAddress, dhcp ? dhcpText : address, kRouterAddressSize);
    PutText(payload + kRouterMask, dhcp ? dhcpText : mask, kRouterAddressSize);
    PutText(payload + kRouterGateway, dhcp ? dhcpText : gateway, kRouterAddressSize);
    if (!SendByKind(record, true, true, true))
        return false;
    ForgetDevice(record, true);
    return true;
}

void CDeviceManager::ForgetDevice(CUsbDevice* record, bool release)
{
    // Over USB the next opening finds it again, on its new network.
    if (!release && record->m_kind == kUsbDeviceUsb)
        record->m_errorCount = -1;
    CloseDevice(record);
}
