#include "SpServer.h"

#include "DatagramBatch.h"
#include "JSONNode.h"
#include "RemoteContent.h"

#include <QNetworkInterface>
#include <QPointer>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <new>

#ifdef Q_OS_LINUX
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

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
    SendToAll(WriteItemMessage(RemoteMsgScene, id, on));
}

void CSpServer::SendProgramSelected(qint32 id, bool on)
{
    SendToAll(WriteItemMessage(RemoteMsgProgram, id, on));
}

void CSpServer::SendColorState(quint8 r, quint8 g, quint8 b, quint8 w, bool rgbw, bool on)
{
    m_pendingColor = WriteColorMessage(RemoteColorState{rgbw, on, r, g, b, w});
    m_colorPending = true;
}

void CSpServer::SendPlaybackState(bool bo, bool white, bool next, bool hold, qint32 dim, qint32 speed)
{
    RemoteCommandState playback;
    playback.bo = bo;
    playback.next = next;
    playback.prev = false;
    playback.white = white;
    playback.hold = hold;
    playback.dim = dim;
    playback.speed = speed;
    m_pendingPlayback = WriteCommandsMessage(playback);
    m_playbackPending = true;
}

void CSpServer::SendFullState(const QString& address)
{
    if (!m_running)
        return;
    RemoteFullState state;
    state.scenes = m_sceneList;
    state.programs = m_programList;
    state.color = m_color;
    state.commands = m_playback;
    // Every piece is made before the first goes: a state that finds no
    // memory (std::bad_alloc goes on) is not sent at all, never in part, so
    // no remote gathers half a state.
    const QList<QByteArray> pieces = WriteFullState(state);
    const QHostAddress host(address);
    for (const QByteArray& piece : pieces) {
        if (address.isEmpty())
            SendToAll(piece);
        else
            SendTo(piece.constData(), piece.size(), host);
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
        try {
            DispatchPacket(QByteArray::fromRawData(m_datagram.constData(), int(batch.Size())),
                           batch.Sender().toString());
        } catch (const std::bad_alloc&) {
            // Dropped as the network drops a datagram; the server reads on.
        }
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
    const int client = FindClient(sender);
    if (client >= 0)
        m_clients[size_t(client)].lastSeenMs = m_clock->NowMs();
    ReadRemoteMessage(
        ParseRemoteDatagram(datagram.constData(), datagram.size()),
        [&](int typ) { return HandleRequest(typ, datagram, sender, client); },
        [&](int typ, const JSONNode& content) {
            // Only a registered remote commands; another's content is passed over.
            if (client < 0)
                return false;
            bool accepted = false;
            switch (typ) {
            case RemoteMsgScene: accepted = HandleScene(content); break;
            case RemoteMsgProgram: accepted = HandleProgram(content); break;
            case RemoteMsgColor: accepted = HandleColor(content); break;
            case RemoteMsgCommands: accepted = HandlePlayback(content); break;
            case RemoteMsgChannel: accepted = HandleChannel(content); break;
            case RemoteMsgUniverse: accepted = HandleUniverse(content); break;
            default: break;
            }
            if (accepted) {
                SendToClients(datagram, sender);
                emit spservermessage(typ);
            }
            return true;
        });
}

bool CSpServer::HandleRequest(int typ, const QByteArray& datagram, const QString& sender, int client)
{
    switch (typ) {
    case RemoteMsgKeepAlive:
        SendTo(datagram.constData(), datagram.size(), QHostAddress(sender));
        return false;
    case RemoteMsgBye:
        if (client >= 0)
            m_clients.erase(m_clients.begin() + client);
        return false;
    case RemoteMsgIpRequest:
        SendAddress(sender);
        return false;
    case RemoteMsgRegister:
        if (client < 0) {
            if (int(m_clients.size()) >= kMaxClients)
                DropSilentClients();
            if (int(m_clients.size()) >= kMaxClients) {
                SendRefusal(sender);
                return false;
            }
            m_clients.push_back(Client{sender, QHostAddress(sender), m_clock->NowMs()});
        }
        emit spserverinit(sender);
        return false;
    default:
        return true;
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
#ifdef Q_OS_LINUX
    // Straight to the system, which takes no memory of this process: the
    // toolkit's write makes an address record per datagram, and one that
    // found none in the middle of a full state would leave a remote half of it.
    bool ipv4 = false;
    const quint32 ip = host.toIPv4Address(&ipv4);
    if (ipv4) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(m_clientPort);
        to.sin_addr.s_addr = htonl(ip);
        ::sendto(int(m_socket->socketDescriptor()), data, size_t(size), 0, reinterpret_cast<const sockaddr*>(&to),
                 sizeof to);
        return;
    }
#endif
    m_socket->writeDatagram(data, size, host, m_clientPort);
}

void CSpServer::SendTo(const QByteArray& text, const QString& address)
{
    SendTo(text.constData(), text.size(), QHostAddress(address));
}

void CSpServer::SendToClients(const QByteArray& datagram, const QString& sender)
{
    for (const Client& client : m_clients) {
        if (client.address != sender)
            SendTo(datagram.constData(), datagram.size(), client.host);
    }
}

void CSpServer::SendToAll(const QByteArray& text)
{
    for (const Client& client : m_clients)
        SendTo(text.constData(), text.size(), client.host);
}

void CSpServer::SendAddress(const QString& address)
{
    SendTo(WriteIpMessage(m_ownAddress), address);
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

bool CSpServer::HandleEntry(const JSONNode& content, const QList<RemoteItemState>& list, RemoteItemState& command)
{
    const RemoteItemState read = ReadItemContent(content);
    // Only a listed scene or program can be switched: the live board takes
    // the id as a button position.
    const bool listed = std::any_of(list.begin(), list.end(),
                                    [&read](const RemoteItemState& e) { return e.id == read.id; });
    if (!listed)
        return false;
    command = RemoteItemState{QString(), read.id, 0, read.on};
    return true;
}

bool CSpServer::HandleColor(const JSONNode& content)
{
    const RemoteColorState color = ReadColorContent(content);
    if (!IsValidColor(color))
        return false;
    m_color = color;
    return true;
}

bool CSpServer::HandlePlayback(const JSONNode& content)
{
    const RemoteCommandState playback = ReadCommandsContent(content);
    if (!IsValidCommands(playback))
        return false;
    m_playback = playback;
    return true;
}

bool CSpServer::HandleChannel(const JSONNode& content)
{
    const RemoteChannelState channel = ReadChannelContent(content);
    if (!IsValidChannel(channel, m_universeCount))
        return false;
    m_channel = channel;
    return true;
}

bool CSpServer::HandleUniverse(const JSONNode& content)
{
    // Refused universes are still passed on and announced with -1, which the
    // main window ignores; the remotes rely on seeing every universe command.
    m_universe = ReadUniverseContent(content, m_universeCount, m_universeRecords);
    return true;
}
