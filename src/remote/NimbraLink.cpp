// The link of the remote's window: binding, the peer search, the 25 ms tick,
// the waiting commands and the reading of what the peer reports.
#include "Nimbra.h"

#include "ChannelSlider.h"
#include "ChannelsGrid.h"
#include "ColorPicker.h"
#include "DatagramBatch.h"
#include "JSONNode.h"
#include "ParamsCtrl.h"
#include "RemoteSeams.h"
#include "RemoteUi.h"
#include "SceneList.h"
#include "SceneListWnd.h"
#include "SliderCtrl.h"

#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <cstring>

namespace nimbra {

namespace {

bool Named(const JSONNode& node, const char* name)
{
    return node.name() == name;
}

QString Utf8(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), int(bytes.size()));
}

bool IsBroadcast(const QString& address)
{
    return address.endsWith(QLatin1String(".255"));
}

void ReadItem(const JSONNode& content, RemoteItemState& item)
{
    item = RemoteItemState{QString(), 0, 0, false};
    const int count = content.childCount();
    for (int i = 0; i < count; ++i) {
        const JSONNode& m = *content.child(i);
        if (Named(m, "n"))
            item.name = Utf8(m.toString());
        else if (Named(m, "id"))
            item.id = m.toInt();
        else if (Named(m, "l"))
            item.l = m.toInt();
        else if (Named(m, "s"))
            item.on = m.toBool();
    }
}

// The "content" arrays of a full state part, each element read as an item.
void ReadItems(const JSONNode& part, QList<RemoteItemState>& list, RemoteItemState& current)
{
    const int count = part.childCount();
    for (int i = 0; i < count; ++i) {
        const JSONNode& member = *part.child(i);
        if (!Named(member, "content") || member.type() != JSONArray)
            continue;
        // One past what a list holds tells it that it was cut.
        const int entries = std::min(member.childCount(), CSceneList::kMaxEntries + 1 - list.size());
        for (int e = 0; e < entries; ++e) {
            const JSONNode& entry = *member.child(e);
            if (entry.type() == JSONObject)
                ReadItem(entry, current);
            else
                current = RemoteItemState{QString(), 0, 0, false};
            list.append(current);
        }
    }
}

} // namespace

qint64 Nimbra::Now() const
{
    return Seams().nowMs();
}

bool Nimbra::BindSocket(bool quiet)
{
    if (!m_socket) {
        m_socket = new QUdpSocket(this);
        connect(m_socket, &QUdpSocket::readyRead, this, &Nimbra::ReadPacket);
    }
    // The Wi-Fi interface port is the main program's interface port too: it
    // is taken only when free, and never from under a program holding it.
    const QAbstractSocket::BindMode mode =
        m_fallback ? QAbstractSocket::DontShareAddress : QAbstractSocket::ReuseAddressHint;
    // IPv4 only, so a sender's address reads as the dotted text the
    // destination is compared with.
    if (!m_socket->bind(QHostAddress(QHostAddress::AnyIPv4), m_localPort, mode)) {
        m_socket->abort();
        if (!quiet)
            Warn(QStringLiteral("Cannot connect to the Network Interface"));
        return false;
    }
    m_bound = true;
    m_fullStateReceived = false;
    m_echoAwaited = false;
    m_echoMissed = false;
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &Nimbra::OnTimer);
        m_timer->start(kTickMs);
    }
    const qint64 now = Now();
    m_keepAliveClock = now;
    m_echoClock = now;
    m_requestClock = now;
    update();
    return true;
}

void Nimbra::AbortSocket()
{
    if (m_socket)
        m_socket->abort();
    m_bound = false;
}

void Nimbra::Warn(const QString& text)
{
    // Shown from the event loop, never inside the socket's read or the tick,
    // and never over another warning.
    if (m_warning)
        return;
    m_warning = true;
    QTimer::singleShot(0, this, [this, text] {
        Seams().warn(this, QStringLiteral("Error"), text);
        m_warning = false;
    });
}

void Nimbra::ClearPending()
{
    for (Pending& p : m_pending)
        p.waiting = false;
}

void Nimbra::QueueMessage(int typ, const QByteArray& text)
{
    Pending& slot = m_pending[size_t(typ)];
    if (!slot.waiting)
        slot.order = ++m_queueCount;
    slot.text = text;
    slot.waiting = true;
}

bool Nimbra::SendPending()
{
    Pending* oldest = nullptr;
    for (Pending& p : m_pending) {
        if (p.waiting && (!oldest || p.order < oldest->order))
            oldest = &p;
    }
    if (!oldest)
        return false;
    Send(oldest->text);
    oldest->waiting = false;
    return true;
}

void Nimbra::Send(const QByteArray& text)
{
    // An aborted socket would bind itself anew on a write.
    if (!m_bound)
        return;
    m_socket->writeDatagram(text, m_destinationHost, m_remotePort);
}

void Nimbra::SetDestination(const QString& address)
{
    // Read once here, so the tick does not parse the text again.
    m_destination = address;
    m_destinationHost = QHostAddress(address);
}

void Nimbra::QueueRegister()
{
    m_chunks.Clear();
    m_chunkSender.clear();
    QueueMessage(RemoteMsgRegister, WriteRemoteMessage(RemoteMsgRegister));
    m_requestClock = Now();
    ++m_attempts;
}

bool Nimbra::SendRegister()
{
    Pending& slot = m_pending[size_t(RemoteMsgRegister)];
    if (!slot.waiting)
        return false;
    Send(slot.text);
    slot.waiting = false;
    return true;
}

void Nimbra::SendKeepAlive()
{
    static const QByteArray keepAlive = WriteRemoteMessage(RemoteMsgKeepAlive);
    Send(keepAlive);
    m_keepAliveClock = Now();
    m_echoAwaited = m_fullStateReceived;
}

void Nimbra::SetLinkLost(bool lost)
{
    if (m_linkLost == lost)
        return;
    m_linkLost = lost;
    update();
}

void Nimbra::RegisterAgain()
{
    // The lists stay as they are until the new full state replaces them.
    m_fullStateReceived = false;
    m_echoAwaited = false;
    m_echoMissed = false;
    m_attempts = 0;
    m_searchSince = Now();
    QueueRegister();
}

void Nimbra::SwitchPorts(bool fallback)
{
    AbortSocket();
    m_fallback = fallback;
    m_localPort = fallback ? Seams().fallbackLocalPort : Seams().serverLocalPort;
    m_remotePort = fallback ? Seams().fallbackRemotePort : Seams().serverRemotePort;
    if (fallback)
        m_fallbackTried = true;
    if (!BindSocket(fallback)) {
        // Another program of this computer holds the interface port (the
        // main program's own interface socket): its server is the peer.
        if (fallback)
            SwitchPorts(false);
        return;
    }
    m_attempts = 0;
    QueueRegister();
}

void Nimbra::OnRefresh()
{
    if (m_bound)
        AbortSocket();
    m_localPort = Seams().serverLocalPort;
    m_remotePort = Seams().serverRemotePort;
    m_fallback = false;
    m_fallbackTried = false;
    m_refusalShown = false;
    m_attempts = 0;
    m_searchSince = Now();
    SetLinkLost(false);
    ClearPending();
    if (!BindSocket())
        return;
    SetDestination(m_settingsPage->GetIp());
    if (IsBroadcast(m_destination)) {
        const QString own = FirstPrivateAddress(Seams().localAddresses());
        const int dot = own.lastIndexOf(QLatin1Char('.'));
        if (dot > 0) {
            SetDestination(own.left(dot) + QStringLiteral(".255"));
            m_settingsPage->SetIp(m_destination);
        }
    }
    QueueRegister();
}

void Nimbra::OnTimer()
{
    if (!m_bound)
        return;
    const qint64 now = Now();
    if (now - m_keepAliveClock > kKeepAliveMs) {
        SendKeepAlive();
        return;
    }
    if (m_echoAwaited && now - m_keepAliveClock > kEchoWaitMs) {
        m_echoAwaited = false;
        m_echoMissed = true;
    }
    if (!m_fullStateReceived) {
        Search(now);
        return;
    }
    if (m_linkLost)
        return;
    if (SendPending())
        return;
    if (now - m_echoClock > kEchoTimeoutMs)
        SetLinkLost(true);
}

void Nimbra::Search(qint64 now)
{
    // Commands wait for the peer that takes them; only the request goes.
    if (SendRegister())
        return;
    // A peer that gives no full state for this long cannot be used: said
    // with the link-lost picture while the search goes on.
    if (now - m_searchSince > kEchoTimeoutMs)
        SetLinkLost(true);
    if (now - m_requestClock <= kRegisterTimeoutMs)
        return;
    // The answer did not come whole: ask again, a few times per pair of
    // ports; the interface ports get one turn, then the server is asked
    // until one answers, so a main program started later is found.
    const bool again = m_fallback ? m_attempts < kFallbackAttempts : (m_attempts < kServerAttempts || m_fallbackTried);
    if (again)
        QueueRegister();
    else
        SwitchPorts(!m_fallback);
}

void Nimbra::ReadPacket()
{
    // A batch a turn: a sender that never pauses cannot freeze the window.
    if (!m_socket)
        return;
    m_datagram.resize(kMaxUdpDatagram);
    CDatagramBatch<QUdpSocket> batch(*m_socket, m_datagram.data(), kMaxUdpDatagram);
    while (batch.Next())
        HandlePacket(QByteArray::fromRawData(m_datagram.constData(), int(batch.Size())), batch.Sender().toString());
}

bool Nimbra::FromPeer(const QString& sender) const
{
    if (IsBroadcast(m_destination))
        return true;
    return QHostAddress(sender).isEqual(m_destinationHost, QHostAddress::TolerantConversion);
}

void Nimbra::HandlePacket(const QByteArray& datagram, const QString& sender)
{
    const char* data = datagram.constData();
    const void* nul = std::memchr(data, 0, size_t(datagram.size()));
    const int length = nul ? int(static_cast<const char*>(nul) - data) : datagram.size();
    const bool chunk = length >= kChunkMarkerSize &&
                       std::memcmp(data + length - kChunkMarkerSize, RemoteChunkMarker, kChunkMarkerSize) == 0;
    if (!chunk) {
        HandleMessage(JSONNode::parse(std::string(data, size_t(length))), sender);
        return;
    }
    // Pieces only from the peer, and from one sender while they gather.
    if (!FromPeer(sender) || (!m_chunks.IsEmpty() && sender != m_chunkSender))
        return;
    m_chunkSender = sender;
    switch (m_chunks.Append(data, length - kChunkMarkerSize)) {
    case CChunkAssembler::kIncomplete:
        return;
    case CChunkAssembler::kDropped:
        m_chunkSender.clear();
        return;
    case CChunkAssembler::kComplete:
        break;
    }
    const QByteArray& text = m_chunks.Text();
    const JSONNode root = JSONNode::parse(std::string(text.constData(), size_t(text.size())));
    m_chunks.Clear();
    m_chunkSender.clear();
    HandleMessage(root, sender);
}

void Nimbra::HandleMessage(const JSONNode& root, const QString& sender)
{
    if (root.type() != JSONObject)
        return;
    int typ = 0;
    const int count = root.childCount();
    for (int i = 0; i < count; ++i) {
        const JSONNode& member = *root.child(i);
        if (Named(member, "typ")) {
            typ = member.toInt();
            // Only the peer registered with speaks for the show; anyone may
            // answer a keep-alive.
            if (typ != RemoteMsgKeepAlive && !FromPeer(sender))
                return;
            if (typ == RemoteMsgRefused) {
                if (!m_refusalShown) {
                    m_refusalShown = true;
                    Warn(QStringLiteral("Number of users max exceeded"));
                }
            } else if (typ == RemoteMsgFullState) {
                if (IsBroadcast(m_destination)) {
                    SetDestination(sender);
                    m_settingsPage->SetIp(sender);
                }
            } else if (typ == RemoteMsgKeepAlive) {
                m_echoClock = Now();
                m_echoAwaited = false;
                // While searching only a full state says the peer is there.
                if (m_fullStateReceived) {
                    SetLinkLost(false);
                    // A peer that missed a keep-alive may have restarted
                    // and forgotten the remote: it echoes anyone, but takes
                    // commands only from registered remotes.
                    if (m_echoMissed)
                        RegisterAgain();
                }
            }
            continue;
        }
        if (!Named(member, "content") || member.type() != JSONObject)
            continue;
        switch (typ) {
        case RemoteMsgIp: HandleIp(member); break;
        case RemoteMsgFullState: HandleFullState(member); break;
        case RemoteMsgScene: HandleScene(member, true); break;
        case RemoteMsgProgram: HandleProgram(member, true); break;
        case RemoteMsgColor: HandleColor(member); break;
        case RemoteMsgCommands: HandleCommands(member); break;
        case RemoteMsgChannel: HandleChannel(member); break;
        default: break;
        }
        return;
    }
}

void Nimbra::HandleIp(const JSONNode& content)
{
    const JSONNode* ip = content.find("ip");
    if (!ip)
        return;
    const std::string text = ip->toString();
    m_settingsPage->SetIpText(QByteArray(text.data(), int(text.size())));
}

void Nimbra::HandleFullState(const JSONNode& content)
{
    m_sceneStates.clear();
    m_programStates.clear();
    const int count = content.childCount();
    for (int i = 0; i < count; ++i) {
        const JSONNode& part = *content.child(i);
        if (Named(part, "scn")) {
            ReadItems(part, m_sceneStates, m_scene);
        } else if (Named(part, "prg")) {
            ReadItems(part, m_programStates, m_program);
        } else if (Named(part, "clr") || Named(part, "cmd")) {
            const bool color = Named(part, "clr");
            const int members = part.childCount();
            for (int m = 0; m < members; ++m) {
                const JSONNode& c = *part.child(m);
                if (!Named(c, "content"))
                    continue;
                if (color)
                    HandleColor(c);
                else
                    HandleCommands(c);
            }
        }
    }
    RebuildPages();
    m_fullStateReceived = true;
    m_echoClock = Now();
    m_echoAwaited = false;
    m_echoMissed = false;
    // A server answered: the interface ports are not needed after a loss.
    if (!m_fallback)
        m_fallbackTried = true;
    SetLinkLost(false);
}

void Nimbra::HandleScene(const JSONNode& content, bool update)
{
    ReadItem(content, m_scene);
    if (update)
        m_scenesPage->List()->UpdateEntry(m_scene);
}

void Nimbra::HandleProgram(const JSONNode& content, bool update)
{
    ReadItem(content, m_program);
    if (update)
        m_programsPage->List()->UpdateEntry(m_program);
}

void Nimbra::HandleColor(const JSONNode& content)
{
    const RemoteColorState before = m_color;
    m_color = RemoteColorState{false, false, 255, 255, 255, 255};
    const JSONNode* levels = nullptr;
    const int count = content.childCount();
    for (int i = 0; i < count; ++i) {
        const JSONNode& m = *content.child(i);
        if (Named(m, "rgbw"))
            m_color.rgbw = m.toBool();
        else if (Named(m, "s"))
            m_color.on = m.toBool();
        else if (Named(m, "color") && !levels)
            levels = &m;
    }
    if (levels && levels->type() == JSONObject) {
        const int n = levels->childCount();
        for (int i = 0; i < n; ++i) {
            const JSONNode& m = *levels->child(i);
            if (Named(m, "r"))
                m_color.r = m.toInt();
            else if (Named(m, "g"))
                m_color.g = m.toInt();
            else if (Named(m, "b"))
                m_color.b = m.toInt();
            else if (Named(m, "w"))
                m_color.w = m.toInt();
        }
    }
    // The peer says "off" with levels of 0 (also when no colour was ever
    // set): the page keeps the colour it showed, white at first, so the
    // switch never turns on black.
    auto black = [](const RemoteColorState& c) { return !c.r && !c.g && !c.b && !c.w; };
    if (!m_color.on && black(m_color)) {
        const RemoteColorState kept = black(before) ? RemoteColorState{false, false, 255, 255, 255, 255} : before;
        m_color.r = kept.r;
        m_color.g = kept.g;
        m_color.b = kept.b;
        m_color.w = kept.w;
    }
    m_colorPage->SetState(m_color, m_commands);
}

void Nimbra::HandleCommands(const JSONNode& content)
{
    m_commands = RemoteCommandState();
    const int count = content.childCount();
    for (int i = 0; i < count; ++i) {
        const JSONNode& m = *content.child(i);
        if (Named(m, "bo"))
            m_commands.bo = m.toBool();
        else if (Named(m, "next"))
            m_commands.next = m.toBool();
        else if (Named(m, "prev"))
            m_commands.prev = m.toBool();
        else if (Named(m, "white"))
            m_commands.white = m.toBool();
        else if (Named(m, "hold"))
            m_commands.hold = m.toBool();
        else if (Named(m, "dim"))
            m_commands.dim = m.toInt();
        else if (Named(m, "speed"))
            m_commands.speed = m.toInt();
    }
    m_colorPage->SetState(m_color, m_commands);
}

void Nimbra::HandleChannel(const JSONNode& content)
{
    m_channel = RemoteChannelState{0, 0, 0, false};
    const int count = content.childCount();
    for (int i = 0; i < count; ++i) {
        const JSONNode& m = *content.child(i);
        if (Named(m, "chan"))
            m_channel.chan = m.toInt();
        else if (Named(m, "univ"))
            m_channel.univ = m.toInt();
        else if (Named(m, "level"))
            m_channel.level = m.toInt();
        else if (Named(m, "s"))
            m_channel.on = m.toBool();
    }
    m_channelsPage->SetChannel(m_channel.chan, m_channel.univ, m_channel.level, m_channel.on);
}

// Commands of the pages.

void Nimbra::SendItemState(int typ, int id, bool on)
{
    if (!m_bound)
        return;
    JSONNode content = RemoteContent();
    content.append(JSONNode("id", id));
    content.append(JSONNode("s", on));
    QueueMessage(typ, WriteRemoteMessage(typ, content));
}

void Nimbra::OnSceneStateChanged(int id, bool on)
{
    SendItemState(RemoteMsgScene, id, on);
}

void Nimbra::OnProgramStateChanged(int id, bool on)
{
    SendItemState(RemoteMsgProgram, id, on);
}

void Nimbra::SendColor()
{
    JSONNode content = RemoteContent();
    content.append(JSONNode("rgbw", m_color.rgbw));
    content.append(JSONNode("s", m_color.on));
    JSONNode levels(JSONObject);
    levels.setName("color");
    levels.append(JSONNode("r", m_color.r));
    levels.append(JSONNode("g", m_color.g));
    levels.append(JSONNode("b", m_color.b));
    levels.append(JSONNode("w", m_color.w));
    content.append(levels);
    QueueMessage(RemoteMsgColor, WriteRemoteMessage(RemoteMsgColor, content));
}

void Nimbra::SendCommands()
{
    JSONNode content = RemoteContent();
    content.append(JSONNode("bo", m_commands.bo));
    content.append(JSONNode("next", m_commands.next));
    content.append(JSONNode("prev", m_commands.prev));
    content.append(JSONNode("white", m_commands.white));
    content.append(JSONNode("hold", m_commands.hold));
    content.append(JSONNode("dim", m_commands.dim));
    content.append(JSONNode("speed", m_commands.speed));
    QueueMessage(RemoteMsgCommands, WriteRemoteMessage(RemoteMsgCommands, content));
}

void Nimbra::OnColorChanged(uchar r, uchar g, uchar b, uchar w)
{
    if (!m_bound)
        return;
    m_color.r = r;
    m_color.g = g;
    m_color.b = b;
    m_color.w = w;
    m_color.on = true;
    SendColor();
}

void Nimbra::OnColorStateChanged(bool)
{
    if (!m_bound)
        return;
    m_color.on = false;
    SendColor();
}

void Nimbra::OnDimmerValueChanged(int value)
{
    if (!m_bound)
        return;
    m_commands.dim = LevelToPercent(value);
    SendCommands();
}

void Nimbra::OnSpeedValueChanged(int value)
{
    if (!m_bound)
        return;
    m_commands.speed = LevelToPercent(value);
    SendCommands();
}

void Nimbra::OnWhiteChanged(bool on)
{
    if (!m_bound)
        return;
    m_commands.white = on;
    if (on)
        m_commands.bo = false;
    SendCommands();
}

void Nimbra::OnBlackChanged(bool on)
{
    if (!m_bound)
        return;
    m_commands.bo = on;
    if (on)
        m_commands.white = false;
    SendCommands();
}

void Nimbra::OnNextChanged(bool on)
{
    if (!m_bound)
        return;
    m_commands.next = on;
    SendCommands();
    m_commands.next = false;
}

void Nimbra::OnPauseChanged(bool on)
{
    if (!m_bound)
        return;
    m_commands.hold = on;
    SendCommands();
}

void Nimbra::SendChannel(int level, bool on)
{
    if (!m_bound)
        return;
    JSONNode content = RemoteContent();
    content.append(JSONNode("chan", m_channelsPage->Popup()->channel - 1));
    content.append(JSONNode("univ", m_channelsPage->Universe()));
    content.append(JSONNode("level", level));
    content.append(JSONNode("s", on));
    QueueMessage(RemoteMsgChannel, WriteRemoteMessage(RemoteMsgChannel, content));
}

void Nimbra::OnChannelOff()
{
    SendChannel(0, false);
}

void Nimbra::OnChannelValueChanged(int level)
{
    SendChannel(level, true);
}

void Nimbra::SendByeAndClose()
{
    // Sent at once: a queued goodbye would wait for a tick that never comes
    // once the window has closed, and the peer would keep the remote's place.
    if (m_bound) {
        ClearPending();
        Send(WriteRemoteMessage(RemoteMsgBye));
    }
    close();
}

} // namespace nimbra
