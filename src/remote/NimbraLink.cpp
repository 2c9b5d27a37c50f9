// The link of the remote's window: binding, the peer search, the 25 ms tick,
// the waiting commands and the reading of what the peer reports.
#include "Nimbra.h"

#include "ChannelSlider.h"
#include "ChannelsGrid.h"
#include "ColorPicker.h"
#include "DatagramBatch.h"
#include "JSONNode.h"
#include "MemoryGrowth.h"
#include "MemoryWords.h"
#include "ParamsCtrl.h"
#include "PeerAddress.h"
#include "RemoteContent.h"
#include "RemotePieces.h"
#include "RemoteRoom.h"
#include "RemoteSeams.h"
#include "RemoteUi.h"
#include "SceneList.h"
#include "SceneListWnd.h"
#include "SliderCtrl.h"
#include "TextList.h"

#include <QTimer>
#include <QUdpSocket>

#include <new>
#include <utility>

namespace nimbra {

namespace {

bool IsBroadcast(const QString& address)
{
    return address.endsWith(QLatin1String(".255"));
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
    // The user asked again: a state refused again is told again.
    m_stateRefusalTold = false;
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
    const int length = RemoteTextLength(data, datagram.size());
    const bool piece = IsRemoteChunk(data, length);
    try {
        if (!piece) {
            HandleMessage(ParseRemoteDatagram(data, length), sender);
            return;
        }
        // Pieces only from the peer, and from one sender while they gather.
        if (!FromPeer(sender) || (!m_chunks.IsEmpty() && sender != m_chunkSender))
            return;
        // The first piece begins a full state, which grows with the show:
        // while memory is low it is not gathered, and its later pieces,
        // beginning with no message, are dropped.
        if (m_chunks.IsEmpty())
            MemoryGrowth::Begin();
        m_chunkSender = sender;
        switch (m_chunks.Append(data, length - kRemoteChunkMarkerSize)) {
        case CChunkAssembler::kIncomplete:
            return;
        case CChunkAssembler::kDropped:
            m_chunkSender.clear();
            return;
        case CChunkAssembler::kComplete:
            break;
        }
        const QByteArray& text = m_chunks.Text();
        const JSONNode root = ParseRemoteDatagram(text.constData(), text.size());
        m_chunks.Clear();
        m_chunkSender.clear();
        HandleMessage(root, sender);
    } catch (const std::bad_alloc&) {
        m_chunks.Clear();
        m_chunkSender.clear();
        if (piece)
            RefuseFullState(sender);
        else
            MemoryRoom::GiveBackReserve();   // the input room says memory is low
    }
}

void Nimbra::HandleMessage(const JSONNode& root, const QString& sender)
{
    bool fullState = false;
    bool taken = true;
    const auto onTyp = [&](int typ) {
        // Only the peer registered with speaks for the show; anyone may
        // answer a keep-alive.
        if (typ != RemoteMsgKeepAlive && !FromPeer(sender))
            return false;
        if (typ == RemoteMsgRefused) {
            if (!m_refusalShown) {
                m_refusalShown = true;
                Warn(QStringLiteral("Number of users max exceeded"));
            }
        } else if (typ == RemoteMsgFullState) {
            fullState = true;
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
        return true;
    };
    ReadRemoteMessage(root, onTyp, [&](int typ, const JSONNode& content) {
        switch (typ) {
        case RemoteMsgIp: HandleIp(content); break;
        case RemoteMsgFullState:
            taken = HandleFullState(content);
            if (!taken)
                RefuseFullState(sender);
            break;
        case RemoteMsgScene: HandleScene(content, true); break;
        case RemoteMsgProgram: HandleProgram(content, true); break;
        case RemoteMsgColor: HandleColor(content); break;
        case RemoteMsgCommands: HandleCommands(content); break;
        case RemoteMsgChannel: HandleChannel(content); break;
        default: break;
        }
        return true;
    });
    // The peer that answered a broadcast is the peer from now on, once its
    // full state is taken: a refused one changes nothing.
    if (fullState && taken && IsBroadcast(m_destination)) {
        SetDestination(sender);
        m_settingsPage->SetIp(sender);
    }
}

void Nimbra::HandleIp(const JSONNode& content)
{
    QByteArray address;
    if (ReadIpContent(content, address))
        m_settingsPage->SetIpText(address);
}

bool Nimbra::HandleFullState(const JSONNode& content)
{
    RemoteFullState state;
    SceneListEntries scenes;
    SceneListEntries programs;
    try {
        // Its lists grow with the show: while memory is low they are not
        // made, and the room stays for the window.
        MemoryGrowth::Begin();
        // One past what a list holds tells it that it was cut.
        state = ReadFullStateContent(content, CSceneList::kMaxEntries + 1);
        scenes = m_scenesPage->List()->Entries(state.scenes, m_settings);
        programs = m_programsPage->List()->Entries(state.programs, m_settings);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Whole: swapped in, nothing more to make.
    m_sceneStates.swap(state.scenes);
    m_programStates.swap(state.programs);
    m_scenesPage->List()->Show(std::move(scenes));
    m_programsPage->List()->Show(std::move(programs));
    if (state.hasColor)
        SetColor(state.color);
    if (state.hasCommands)
        SetCommands(state.commands);
    m_colorPage->SetState(m_color, m_commands);
    ShowFirstPage();
    m_stateRefusalTold = false;
    m_fullStateReceived = true;
    m_echoClock = Now();
    m_echoAwaited = false;
    m_echoMissed = false;
    // A server answered: the interface ports are not needed after a loss.
    if (!m_fallback)
        m_fallbackTried = true;
    SetLinkLost(false);
    return true;
}

void Nimbra::RefuseFullState(const QString& sender)
{
    // What found no room has the reserve's now, for the window and the box.
    MemoryRoom::GiveBackReserve();
    // Once for each time the user asked, however often the peer sends it
    // again, and from the event loop, after the datagram is done with.
    if (m_stateRefusalTold)
        return;
    m_stateRefusalTold = true;
    m_refusedSender = sender;
    m_tellRefusal.start();
}

void Nimbra::TellFullStateRefused()
{
    try {
        MemoryTelling::Tell(ProgramTitle(),
                            MemoryTelling::WithLowNotice(GetText(kTextFullStateRefused).arg(m_refusedSender)));
    } catch (const std::bad_alloc&) {
    }
}

void Nimbra::HandleScene(const JSONNode& content, bool update)
{
    m_scene = ReadItemContent(content);
    if (update)
        m_scenesPage->List()->UpdateEntry(m_scene);
}

void Nimbra::HandleProgram(const JSONNode& content, bool update)
{
    m_program = ReadItemContent(content);
    if (update)
        m_programsPage->List()->UpdateEntry(m_program);
}

void Nimbra::HandleColor(const JSONNode& content)
{
    SetColor(ReadColorContent(content));
}

void Nimbra::SetColor(const RemoteColorState& color)
{
    const RemoteColorState before = m_color;
    m_color = color;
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
    SetCommands(ReadCommandsContent(content));
}

void Nimbra::SetCommands(const RemoteCommandState& commands)
{
    m_commands = commands;
    m_colorPage->SetState(m_color, m_commands);
}

void Nimbra::HandleChannel(const JSONNode& content)
{
    m_channel = ReadChannelContent(content);
    m_channelsPage->SetChannel(m_channel.chan, m_channel.univ, m_channel.level, m_channel.on);
}

// Commands of the pages.

void Nimbra::SendItemState(int typ, int id, bool on)
{
    if (!m_bound)
        return;
    QueueMessage(typ, WriteItemMessage(typ, id, on));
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
    QueueMessage(RemoteMsgColor, WriteColorMessage(m_color));
}

void Nimbra::SendCommands()
{
    QueueMessage(RemoteMsgCommands, WriteCommandsMessage(m_commands));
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
    const RemoteChannelState channel{m_channelsPage->Popup()->channel - 1, m_channelsPage->Universe(), level, on};
    QueueMessage(RemoteMsgChannel, WriteChannelMessage(channel));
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
