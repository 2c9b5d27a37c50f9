#include "SpServer.h"

#include "DatagramBatch.h"
#include "JSONNode.h"

#include <QNetworkInterface>
#include <QPointer>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMaxLevel = 255;
constexpr int kMaxPercent = 100;   // the live board's dimmer and speed scale

bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

bool Named(const JSONNode& node, const char* name)
{
    return node.name() == name;
}

JSONNode ColorContent(const SpColorState& color)
{
    JSONNode content = RemoteContent();
    content.append(JSONNode("rgbw", color.rgbw));
    content.append(JSONNode("s", color.on));
    JSONNode levels(JSONObject);
    levels.setName("color");
    levels.append(JSONNode("r", color.r));
    levels.append(JSONNode("g", color.g));
    levels.append(JSONNode("b", color.b));
    levels.append(JSONNode("w", color.w));
    content.append(levels);
    return content;
}

JSONNode PlaybackContent(const SpPlaybackState& playback)
{
    JSONNode content = RemoteContent();
    content.append(JSONNode("bo", playback.bo));
    content.append(JSONNode("next", playback.next));
    content.append(JSONNode("prev", playback.prev));
    content.append(JSONNode("white", playback.white));
    content.append(JSONNode("hold", playback.hold));
    content.append(JSONNode("dim", playback.dim));
    content.append(JSONNode("speed", playback.speed));
    return content;
}

JSONNode EntryList(const std::vector<SpListEntry>& list)
{
    JSONNode entries(JSONArray);
    entries.setName("content");
    for (const SpListEntry& e : list) {
        JSONNode entry(JSONObject);
        entry.append(JSONNode("n", std::string(e.name.constData(), size_t(e.name.size()))));
        entry.append(JSONNode("id", e.id));
        entry.append(JSONNode("l", e.l));
        entry.append(JSONNode("s", e.s));
        entries.append(entry);
    }
    return entries;
}

// A typed part of the full state: {"typ": typ, "content": ...} under a name.
JSONNode StatePart(const char* name, int typ, const JSONNode& content)
{
    JSONNode node(JSONObject);
    node.setName(name);
    node.append(JSONNode("typ", typ));
    node.append(content);
    return node;
}

}   // namespace

CSpServer::CSpServer(QObject* parent) : QObject(parent)
{
}

CSpServer::~CSpServer() = default;

void CSpServer::SetPorts(quint16 serverPort, quint16 clientPort)
{
    m_serverPort = serverPort;
    m_clientPort = clientPort;
}

void CSpServer::SetClock(const CMediaClock* clock)
{
    m_clock = clock ? clock : &m_steadyClock;
}

void CSpServer::SetUniverseCount(int count)
{
    m_universeCount = std::max(0, count);
}

bool CSpServer::StartServer(const QString& address, bool bindToAddress)
{
    CloseBroadcasts();
    if (m_running) {
        m_socket->abort();
        m_running = false;
        emit spserverclose();
    }
    if (!m_socket) {
        m_socket = new QUdpSocket(this);
        connect(m_socket, &QUdpSocket::readyRead, this, &CSpServer::ReadPacket);
    }
    const QHostAddress host = bindToAddress ? QHostAddress(address) : QHostAddress(QHostAddress::AnyIPv4);
    if (host.isNull() || !m_socket->bind(host, m_serverPort, QAbstractSocket::ReuseAddressHint)) {
        m_socket->abort();
        return false;
    }
    m_running = true;
    m_ownAddress = address;
    if (bindToAddress)
        ListenToBroadcasts(host);
    // No keep-alive could arrive while stopped; the clients start afresh.
    const qint64 now = m_clock->NowMs();
    for (Client& client : m_clients)
        client.lastSeenMs = now;
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setInterval(kTimerMs);
        connect(m_timer, &QTimer::timeout, this, &CSpServer::OnTimer);
        m_timer->start();
    }
    return true;
}

void CSpServer::Stop()
{
    CloseBroadcasts();
    if (!m_running)
        return;
    m_socket->abort();
    m_running = false;
    emit spserverclose();
}

quint16 CSpServer::BoundPort() const
{
    return m_running ? m_socket->localPort() : 0;
}

QStringList CSpServer::Clients() const
{
    QStringList list;
    for (const Client& client : m_clients)
        list << client.address;
    return list;
}

void CSpServer::SendSceneSelected(qint32 id, bool on)
{
    SendSelected(RemoteMsgScene, id, on);
}

void CSpServer::SendProgramSelected(qint32 id, bool on)
{
    SendSelected(RemoteMsgProgram, id, on);
}

void CSpServer::SendSelected(int typ, qint32 id, bool on)
{
    JSONNode content = RemoteContent();
    content.append(JSONNode("id", id));
    content.append(JSONNode("s", on));
    SendToAll(WriteRemoteMessage(typ, content));
}

void CSpServer::SendColorState(quint8 r, quint8 g, quint8 b, quint8 w, bool rgbw, bool on)
{
    const SpColorState color{rgbw, on, r, g, b, w};
    m_pendingColor = WriteRemoteMessage(RemoteMsgColor, ColorContent(color));
    m_colorPending = true;
}

void CSpServer::SendPlaybackState(bool bo, bool white, bool next, bool hold, qint32 dim, qint32 speed)
{
    SpPlaybackState playback;
    playback.bo = bo;
    playback.next = next;
    playback.prev = false;
    playback.white = white;
    playback.hold = hold;
    playback.dim = dim;
    playback.speed = speed;
    m_pendingPlayback = WriteRemoteMessage(RemoteMsgCommands, PlaybackContent(playback));
    m_playbackPending = true;
}

void CSpServer::SendFullState(const QString& address)
{
    if (!m_running)
        return;
    JSONNode content = RemoteContent();
    content.append(StatePart("scn", RemoteMsgScene, EntryList(m_sceneList)));
    content.append(StatePart("prg", RemoteMsgProgram, EntryList(m_programList)));
    content.append(StatePart("clr", RemoteMsgColor, ColorContent(m_color)));
    content.append(StatePart("cmd", RemoteMsgCommands, PlaybackContent(m_playback)));
    std::string text = WriteRemoteMessage(RemoteMsgFullState, content);
    EscapeBracesInStrings(text);
    for (const std::string& piece : CutRemoteChunks(text)) {
        if (address.isEmpty())
            SendToAll(piece);
        else
            SendTo(piece, address);
    }
}

void CSpServer::ReadPacket()
{
    if (m_running)
        ReadBatch(*m_socket);
}

void CSpServer::ReadBatch(QUdpSocket& socket)
{
    // The rest of a flood waits for the next turn of the event loop, so a
    // sender that never pauses cannot hold the 25 ms tick back.
    QPointer<CSpServer> self(this);
    m_datagram.resize(kMaxUdpDatagram);
    CDatagramBatch<QUdpSocket> batch(socket, m_datagram.data(), kMaxUdpDatagram);
    while (batch.Next()) {
        DispatchPacket(QByteArray::fromRawData(m_datagram.constData(), int(batch.Size())), batch.Sender().toString());
        if (!self || !m_running)
            return;
    }
}

void CSpServer::ListenToBroadcasts(const QHostAddress& host)
{
    // The remotes register by the broadcast of the first three octets; the
    // interface's own broadcast serves other netmasks.
    QList<QHostAddress> broadcasts;
    const quint32 ip = host.toIPv4Address();
    if (host.protocol() == QAbstractSocket::IPv4Protocol)
        broadcasts << QHostAddress((ip & 0xFFFFFF00u) | 0xFFu);
    for (const QNetworkInterface& netif : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry& entry : netif.addressEntries()) {
            if (entry.ip() == host && !entry.broadcast().isNull() && !broadcasts.contains(entry.broadcast()))
                broadcasts << entry.broadcast();
        }
    }
    const quint16 port = m_socket->localPort();
    for (const QHostAddress& broadcast : broadcasts) {
        // A broadcast the machine does not have fails to bind: nothing to hear there.
        auto* socket = new QUdpSocket(this);
        if (!socket->bind(broadcast, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
            delete socket;
            continue;
        }
        connect(socket, &QUdpSocket::readyRead, this, &CSpServer::ReadBroadcast);
        m_broadcastSockets.push_back(socket);
    }
}

void CSpServer::CloseBroadcasts()
{
    // Later, as a restart may come from inside one of their reads.
    for (QUdpSocket* socket : m_broadcastSockets) {
        socket->abort();
        socket->deleteLater();
    }
    m_broadcastSockets.clear();
}

void CSpServer::ReadBroadcast()
{
    // Registrations and keep-alives of remotes still searching.
    if (auto* socket = qobject_cast<QUdpSocket*>(sender()); socket && m_running)
        ReadBatch(*socket);
}

void CSpServer::OnTimer()
{
    if (m_colorPending) {
        SendToAll(m_pendingColor);
        m_colorPending = false;
    }
    if (m_playbackPending) {
        SendToAll(m_pendingPlayback);
        m_playbackPending = false;
    }
}

void CSpServer::DispatchPacket(const QByteArray& datagram, const QString& sender)
{
    const char* data = datagram.constData();
    const size_t size = size_t(datagram.size());
    const void* nul = std::memchr(data, 0, size);
    const size_t length = nul ? size_t(static_cast<const char*>(nul) - data) : size;
    const JSONNode root = JSONNode::parse(std::string(data, length));

    const int client = FindClient(sender);
    if (client >= 0)
        m_clients[size_t(client)].lastSeenMs = m_clock->NowMs();

    int typ = 0;
    const int count = root.childCount();
    for (int i = 0; i < count; ++i) {
        const JSONNode& member = *root.child(i);
        if (Named(member, "typ")) {
            typ = member.toInt();
            switch (typ) {
            case RemoteMsgKeepAlive:
                SendTo(data, int(size), QHostAddress(sender));
                return;
            case RemoteMsgBye:
                if (client >= 0)
                    m_clients.erase(m_clients.begin() + client);
                return;
            case RemoteMsgIpRequest:
                SendAddress(sender);
                return;
            case RemoteMsgRegister:
                if (client < 0) {
                    if (int(m_clients.size()) >= kMaxClients)
                        DropSilentClients();
                    if (int(m_clients.size()) >= kMaxClients) {
                        SendRefusal(sender);
                        return;
                    }
                    m_clients.push_back(Client{sender, QHostAddress(sender), m_clock->NowMs()});
                }
                emit spserverinit(sender);
                return;
            default:
                continue;
            }
        }
        if (!Named(member, "content") || client < 0 || member.type() != JSONObject)
            continue;
        bool accepted = false;
        switch (typ) {
        case RemoteMsgScene: accepted = HandleScene(member); break;
        case RemoteMsgProgram: accepted = HandleProgram(member); break;
        case RemoteMsgColor: accepted = HandleColor(member); break;
        case RemoteMsgCommands: accepted = HandlePlayback(member); break;
        case RemoteMsgChannel: accepted = HandleChannel(member); break;
        case RemoteMsgUniverse: accepted = HandleUniverse(member); break;
        default: break;
        }
        if (accepted) {
            SendToClients(datagram, sender);
            emit spservermessage(typ);
        }
        return;
    }
}

int CSpServer::FindClient(const QString& address) const
{
    for (size_t i = 0; i < m_clients.size(); ++i) {
        if (m_clients[i].address == address)
            return int(i);
    }
    return -1;
}

void CSpServer::DropSilentClients()
{
    const qint64 now = m_clock->NowMs();
    m_clients.erase(std::remove_if(m_clients.begin(), m_clients.end(),
                                   [now](const Client& c) { return now - c.lastSeenMs > kClientTimeoutMs; }),
                    m_clients.end());
}

void CSpServer::SendTo(const char* data, int size, const QHostAddress& host)
{
    // An aborted socket would bind itself anew on a write.
    if (!m_running || host.isNull())
        return;
    m_socket->writeDatagram(data, size, host, m_clientPort);
}

void CSpServer::SendTo(const std::string& text, const QString& address)
{
    SendTo(text.data(), int(text.size()), QHostAddress(address));
}

void CSpServer::SendToClients(const QByteArray& datagram, const QString& sender)
{
    for (const Client& client : m_clients) {
        if (client.address != sender)
            SendTo(datagram.constData(), datagram.size(), client.host);
    }
}

void CSpServer::SendToAll(const std::string& text)
{
    for (const Client& client : m_clients)
        SendTo(text.data(), int(text.size()), client.host);
}

void CSpServer::SendAddress(const QString& address)
{
    JSONNode content = RemoteContent();
    const QByteArray own = m_ownAddress.toUtf8();
    content.append(JSONNode("ip", std::string(own.constData(), size_t(own.size()))));
    SendTo(WriteRemoteMessage(RemoteMsgIp, content), address);
}

void CSpServer::SendRefusal(const QString& address)
{
    SendTo(WriteRemoteMessage(RemoteMsgRefused), address);
}

bool CSpServer::HandleScene(const JSONNode& content)
{
    return HandleEntry(content, m_sceneList, m_sceneCommand);
}

bool CSpServer::HandleProgram(const JSONNode& content)
{
    return HandleEntry(content, m_programList, m_programCommand);
}

bool CSpServer::HandleEntry(const JSONNode& content, const std::vector<SpListEntry>& list, SpListEntry& command)
{
    SpListEntry entry;
    entry.id = 0;
    for (int i = 0; i < content.childCount(); ++i) {
        const JSONNode& member = *content.child(i);
        if (Named(member, "id"))
            entry.id = member.toInt();
        else if (Named(member, "s"))
            entry.s = member.toBool();
    }
    // Only a listed scene or program can be switched: the live board takes
    // the id as a button position.
    const bool listed = std::any_of(list.begin(), list.end(),
                                    [&entry](const SpListEntry& e) { return e.id == entry.id; });
    if (!listed)
        return false;
    command = entry;
    return true;
}

bool CSpServer::HandleColor(const JSONNode& content)
{
    SpColorState color{false, false, kMaxLevel, kMaxLevel, kMaxLevel, kMaxLevel};
    for (int i = 0; i < content.childCount(); ++i) {
        const JSONNode& member = *content.child(i);
        if (Named(member, "rgbw")) {
            color.rgbw = member.toBool();
        } else if (Named(member, "s")) {
            color.on = member.toBool();
        } else if (Named(member, "color") && member.type() == JSONObject) {
            for (int j = 0; j < member.childCount(); ++j) {
                const JSONNode& level = *member.child(j);
                if (Named(level, "r"))
                    color.r = level.toInt();
                else if (Named(level, "g"))
                    color.g = level.toInt();
                else if (Named(level, "b"))
                    color.b = level.toInt();
                else if (Named(level, "w"))
                    color.w = level.toInt();
            }
        }
    }
    for (const int level : {color.r, color.g, color.b, color.w}) {
        if (!InRange(level, 0, kMaxLevel))
            return false;
    }
    m_color = color;
    return true;
}

bool CSpServer::HandlePlayback(const JSONNode& content)
{
    SpPlaybackState playback;
    for (int i = 0; i < content.childCount(); ++i) {
        const JSONNode& member = *content.child(i);
        if (Named(member, "bo"))
            playback.bo = member.toBool();
        else if (Named(member, "next"))
            playback.next = member.toBool();
        else if (Named(member, "prev"))
            playback.prev = member.toBool();
        else if (Named(member, "white"))
            playback.white = member.toBool();
        else if (Named(member, "hold"))
            playback.hold = member.toBool();
        else if (Named(member, "dim"))
            playback.dim = member.toInt();
        else if (Named(member, "speed"))
            playback.speed = member.toInt();
    }
    if (!InRange(playback.dim, 0, kMaxPercent) || !InRange(playback.speed, 0, kMaxPercent))
        return false;
    m_playback = playback;
    return true;
}

bool CSpServer::HandleChannel(const JSONNode& content)
{
    SpChannelCommand channel{0, 0, 0, false};
    for (int i = 0; i < content.childCount(); ++i) {
        const JSONNode& member = *content.child(i);
        if (Named(member, "chan"))
            channel.chan = member.toInt();
        else if (Named(member, "univ"))
            channel.univ = member.toInt();
        else if (Named(member, "level"))
            channel.level = member.toInt();
        else if (Named(member, "s"))
            channel.on = member.toBool();
    }
    if (!InRange(channel.chan, 0, kRemoteChannels - 1) || !InRange(channel.univ, 0, m_universeCount - 1)
        || !InRange(channel.level, 0, kMaxLevel))
        return false;
    m_channel = channel;
    return true;
}

bool CSpServer::HandleUniverse(const JSONNode& content)
{
    // Refused universes are still passed on and announced with -1, which the
    // main window ignores; the remotes rely on seeing every universe command.
    m_universe = -1;
    const int lastUniverse = std::min(kRemoteUniverses, m_universeCount) - 1;
    for (int i = 0; i < content.childCount(); ++i) {
        const JSONNode& member = *content.child(i);
        if (Named(member, "universe")) {
            const int universe = member.toInt();
            if (!InRange(universe, 0, lastUniverse)) {
                m_universe = -1;
                return true;
            }
            m_universe = universe;
            while (int(m_universeRecords.size()) <= universe)
                m_universeRecords.push_back(std::make_unique<SpUniverseRecord>());
        } else if (Named(member, "channels")) {
            if (m_universe < 0 || member.type() != JSONArray)
                return true;
            HandleUniverseChannels(member);
        }
    }
    return true;
}

void CSpServer::HandleUniverseChannels(const JSONNode& channels)
{
    SpUniverseRecord& record = *m_universeRecords[size_t(m_universe)];
    for (int i = 0; i < channels.childCount(); ++i) {
        const JSONNode& element = *channels.child(i);
        if (element.type() != JSONObject)
            continue;
        int channel = -1;
        int level = 0;
        bool on = false;
        for (int j = 0; j < element.childCount(); ++j) {
            const JSONNode& member = *element.child(j);
            if (Named(member, "c"))
                channel = member.toInt();
            else if (Named(member, "l"))
                level = member.toInt();
            else if (Named(member, "s"))
                on = member.toBool();
        }
        if (!InRange(channel, 0, kRemoteChannels - 1) || !InRange(level, 0, kMaxLevel))
            continue;
        record.level[channel] = quint8(level);
        record.on[channel] = on ? 1 : 0;
        record.present[channel] = 1;
    }
}
