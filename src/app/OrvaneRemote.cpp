// The main window's three ways of being used (editing, the live board, the
// stand-alone window), the remote-control server it starts and whose
// commands it carries out, the network remote program, and the routing of
// MIDI messages and keys to whoever listens.
#include "Orvane.h"

#include "ChannelsWnd.h"
#include "EditShell.h"
#include "FixturesWnd.h"
#include "LiveWnd.h"
#include "MemoryGrowth.h"
#include "MemoryRoom.h"
#include "MemoryWords.h"
#include "PlayingScene.h"
#include "PresetsWnd.h"
#include "SceneKeyDlg.h"
#include "TriggerDlg.h"
#include "ProgramsWnd.h"
#include "Scene.h"
#include "ScenesTabWidget.h"
#include "ScenesWnd.h"
#include "ScrollSaWnd.h"
#include "SpServer.h"
#include "StepsWnd.h"
#include "TextList.h"
#include "WindowRoom.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>

#include <new>
#include <utility>

namespace {

constexpr int kTextStartServer = 333;   // "Start Smartphones server"
constexpr int kTextStopServer = 334;    // "Stop Smartphones server"
constexpr int kTextRemote = 294;        // "Remote"
constexpr int kSaWifiPauseMs = 100;     // before the stand-alone window talks to Wi-Fi interfaces
constexpr int kBusyWaitLimit = 1000;    // 1 ms pauses before a stuck busy byte is taken anyway

// MIDI message kinds as the live board and the learning dialogs take them.
enum MidiKind
{
    kMidiNote = 1,
    kMidiController = 2,
    kMidiProgram = 3,
};

// The network remote program beside this one.
QString NimbraProgram()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Nimbra Remote.exe");
#else
    return QStringLiteral("NimbraRemote");
#endif
}

// A scene or program a remote may start: marked live, and with a length to
// play (a pass, or a first fade that loops).
bool OfferedToRemotes(const CScene& item)
{
    return item.m_live && (item.m_passDuration >= 1 || (item.m_passDurationWithFade >= 1 && item.m_loopCount != 1));
}

} // namespace

// ------------------------------------------------------------ remote-control server

void Orvane::StartRemoteServer(bool force)
{
    if (m_remoteRunning)
        return;
    if (!m_spServer) {
        m_spServer = std::make_unique<CSpServer>();
        m_spServer->SetPorts(m_environment.m_remoteServerPort >= 0 ? quint16(m_environment.m_remoteServerPort)
                                                                   : kRemoteServerPort,
                             m_environment.m_remoteClientPort >= 0 ? quint16(m_environment.m_remoteClientPort)
                                                                   : kRemoteClientPort);
        // Channel and universe commands beyond the show's universes are refused at the edge.
        m_spServer->SetUniverseCount(m_project.m_universeCount);
        connect(m_spServer.get(), &CSpServer::spserverinit, this, &Orvane::OnSmartPhoneMessageInit);
        connect(m_spServer.get(), &CSpServer::spservermessage, this, &Orvane::OnSmartPhoneMessageReceived);
        connect(m_spServer.get(), &CSpServer::spserverclose, this, &Orvane::OnSmartPhoneConnexionClose);
    }
    bool open = m_spServer->IsRunning() && !force;
    if (!open) {
        const BindResult bound = BindOnNetwork(
            m_settings.m_ownRemoteInterface, m_settings.m_remoteInterface, false, AutomaticAddress(),
            [this](const QString& address, bool bindToAddress) { return m_spServer->StartServer(address, bindToAddress); });
        if (bound == kBindNone)
            return;
        open = bound == kBindOpen;
    }
    SetNetworkFailed(kIndicatorRemote, !open);
    if (!open)
        return;
    m_remoteRunning = true;
    if (m_remoteAct) {
        m_remoteAct->setText(GetText(kTextStopServer));
        m_remoteAct->setToolTip(GetText(kTextStopServer));
    }
}

void Orvane::StopRemoteServer()
{
    if (m_remoteRunning && m_spServer) {
        m_spServer->Stop();
        m_spServer.reset();
    }
    m_remoteRunning = false;
    if (m_remoteAct) {
        m_remoteAct->setText(GetText(kTextStartServer));
        m_remoteAct->setToolTip(GetText(kTextStartServer));
    }
}

void Orvane::OnSmartPhoneServer()
{
    if (m_remoteRunning)
        StopRemoteServer();
    else
        StartRemoteServer(false);
}

bool Orvane::IsPlaying(const CScene* scene) const
{
    if (!scene)
        return false;
    if (!scene->IsProgram())
        return m_project.m_playingEntry && m_project.m_playingEntry->m_scene == scene;
    for (const CPlayingScene* entry : m_project.m_liveEntries)
        if (!entry->m_retired && entry->m_scene == scene)
            return true;
    return false;
}

void Orvane::OnSmartPhoneMessageInit(const QString& address)
{
    if (!m_spServer)
        return;
    auto listOf = [this](const QList<CScene*>& items) {
        QList<RemoteItemState> list;
        for (int i = 0; i < items.size(); ++i) {
            const CScene& item = *items[i];
            MemoryGrowth::Grow();
            if (OfferedToRemotes(item))
                list.push_back(RemoteItemState{item.m_name, qint32(i + 1), qint32(item.m_loopCount),
                                           IsPlaying(&item)});
        }
        return list;
    };
    try {
        // Its lists grow with the show: while memory is low they are not
        // made, and the room stays for the windows and a save.
        MemoryGrowth::Begin();
        QList<RemoteItemState> scenes = listOf(m_project.m_scenes);
        QList<RemoteItemState> programs = listOf(m_project.m_programs);
        // The lists the server checks commands against change only with a
        // state that goes out.
        std::swap(m_spServer->m_sceneList, scenes);
        std::swap(m_spServer->m_programList, programs);
        try {
            const CRenderParams& render = m_project.m_render;
            RemoteColorState& color = m_spServer->m_color;
            color.rgbw = m_project.HasWhite();
            color.on = render.m_colorOverride != 0;
            color.r = render.m_red;
            color.g = render.m_green;
            color.b = render.m_blue;
            color.w = render.m_white;
            RemoteCommandState& playback = m_spServer->m_playback;
            playback.hold = m_project.m_paused != 0;
            playback.bo = render.m_blackOut != 0;
            playback.white = render.m_beamOn != 0;
            playback.dim = render.m_liveLevel;
            playback.speed = render.m_liveSpeed;
            m_spServer->SendFullState(address);
        } catch (const std::bad_alloc&) {
            std::swap(m_spServer->m_sceneList, scenes);
            std::swap(m_spServer->m_programList, programs);
            throw;
        }
        m_remoteShortTold = false;
    } catch (const std::bad_alloc&) {
        // The remote got nothing and asks again; the user hears of it once,
        // not once per request, after this datagram is done with.
        if (!m_remoteShortTold) {
            m_remoteShortTold = true;
            MemoryRoom::GiveBackReserve();
            try {
                QTimer::singleShot(0, this, [this, address] { TellRemoteRefused(address); });
            } catch (const std::bad_alloc&) {
            }
        }
    }
}

void Orvane::TellRemoteRefused(const QString& address)
{
    try {
        Dialogs().Warning(this, GetText(kTextRemote),
                          MemoryTelling::WithLowNotice(GetText(kTextRemoteRefused).arg(address)));
    } catch (const std::bad_alloc&) {
    }
}

void Orvane::WithRemoteBusy(const std::function<void()>& work)
{
    // Every user runs on this thread, so the byte is never found set in
    // practice; a byte left set by a fault must not hang the window.
    for (int waited = 0; m_project.m_remoteBusy && waited < kBusyWaitLimit; ++waited)
        Dialogs().Wait(1);
    m_project.m_remoteBusy = 1;
    work();
    m_project.m_remoteBusy = 0;
}

void Orvane::OnSmartPhoneMessageReceived(int typ)
{
    if (!m_spServer || typ < RemoteMsgScene || typ > RemoteMsgUniverse)
        return;
    if (typ <= RemoteMsgCommands) {
        if (m_liveOpen)
            RunLiveCommand(typ);
        if (typ == RemoteMsgScene || typ == RemoteMsgProgram)
            ReportRemoteItem(typ == RemoteMsgProgram);
        return;
    }
    // The server refused what lies outside the show; the buffers are checked
    // again here since the show's universe count can change under it.
    if (typ == RemoteMsgChannel) {
        const RemoteChannelState& command = m_spServer->m_channel;
        WithRemoteBusy([&] {
            if (m_project.IsValidChannel(command.univ, command.chan))
                m_project.SetRemoteChannel(command.univ, command.chan, quint8(qBound(0, command.level, 255)),
                                           command.on);
        });
        return;
    }
    const int universe = m_spServer->m_universe;
    if (universe < 0 || universe >= int(m_spServer->m_universeRecords.size()) || !m_spServer->m_universeRecords[std::size_t(universe)])
        return;
    SpUniverseRecord& record = *m_spServer->m_universeRecords[std::size_t(universe)];
    WithRemoteBusy([&] {
        for (int channel = 0; channel < kRemoteChannels; ++channel) {
            if (!record.present[channel])
                continue;
            if (m_project.IsValidChannel(universe, channel))
                m_project.SetRemoteChannel(universe, channel, record.level[channel], record.on[channel] != 0);
            record.present[channel] = 0;
        }
    });
}

void Orvane::ReportRemoteItem(bool program)
{
    // The board reports nothing while it carries out a remote's command, and
    // nothing at all while closed: the remotes (the sender among them) light
    // what plays, not what was asked.
    const RemoteItemState& command = program ? m_spServer->m_programCommand : m_spServer->m_sceneCommand;
    const QList<CScene*>& items = program ? m_project.m_programs : m_project.m_scenes;
    if (command.id < 1 || command.id > items.size())
        return;
    const bool playing = IsPlaying(items[command.id - 1]);
    if (program)
        m_spServer->SendProgramSelected(command.id, playing);
    else
        m_spServer->SendSceneSelected(command.id, playing);
}

void Orvane::OnSmartPhoneConnexionClose()
{
    WithRemoteBusy([this] { m_project.m_remoteChannels.clear(); });
}

void Orvane::StartNimbra()
{
    // The remote looks for this program's server: it is started with it.
    if (!m_remoteRunning)
        StartRemoteServer(false);
    // Not reported when it fails to start.
    Dialogs().StartProcess(QDir(m_environment.m_programDir).filePath(NimbraProgram()));
}

void Orvane::ShowIP()
{
    const QString address = m_devices.BoundAddress();
    Dialogs().Information(this, tr("IP"), address.isEmpty() ? tr("Undefined...") : address);
}

// ------------------------------------------------------------ live board

void Orvane::OnLiveClosed()
{
    show();
    if (!m_standAloneOpen) {
        if (m_programsSide)
            SelectCurrentProgram();
        else
            SelectCurrentScene();
    }
    m_liveOpen = false;
    m_project.m_render.m_liveMode = 0;
    if (m_dmxLevelsOpen && m_dmxLevelsAct)
        m_dmxLevelsAct->setChecked(true);
    ReleaseHeldMessage();
}

// ------------------------------------------------------------ stand-alone window

void Orvane::StandAlone()
{
    if (m_liveOpen) {
        m_standAloneAct->setChecked(m_standAloneOpen);
        return;
    }
    if (m_standAloneOpen)
        CloseStandAlone();
    else if (RoomFor(WindowRoom::StandAlone(), m_standAloneAct))
        OpenStandAlone();
    else
        m_standAloneAct->setChecked(false);
}

void Orvane::OpenStandAlone()
{
    m_standAloneOpen = true;
    StoreDeviceConfig();
    if (m_devices.WifiDeviceListSize() > 0)
        Dialogs().Wait(kSaWifiPauseMs);
    m_newAct->setEnabled(false);
    m_openAct->setEnabled(false);
    m_standAloneAct->setChecked(true);
    m_project.SyncViewParams();
    // The central windows wait, hidden, with what they show (the current
    // scene, its selected steps, the plan) for the page to close.
    QWidget* centre = takeCentralWidget();
    centre->setParent(this);
    centre->hide();
    m_standAloneWnd = new CScrollSaWnd(&m_devices, this);
    m_standAloneWnd->setObjectName(QStringLiteral("standAloneWnd"));
    setCentralWidget(m_standAloneWnd);
}

void Orvane::CloseStandAlone()
{
    m_standAloneOpen = false;
    m_standAloneWnd = nullptr;   // deleted by the central windows' return
    setCentralWidget(m_mainSplitter);
    m_mainSplitter->show();
    m_fixturesWnd->Refresh();
    m_newAct->setEnabled(true);
    m_openAct->setEnabled(true);
    m_standAloneAct->setChecked(false);
    ReleaseHeldMessage();
}

// ------------------------------------------------------------ MIDI and keys

void Orvane::RouteMidi(int kind, quint8 channel, quint8 number, int value)
{
    if (m_liveOpen) {
        if (CLiveWnd* board = LiveBoard())
            board->OnMidiTrigger(kind, channel, number, value);
        return;
    }
    if (CSceneKeyDlg* dialog = EditShell().m_keyDlg)
        dialog->SetMidiTrigger(kind, channel, number, value);
    else if (CTriggerDlg* trigger = EditShell().m_triggerDlg)
        trigger->SetMidiTrigger(kind, channel, number, value);
    else if (m_triggerMidi)
        m_triggerMidi(kind, channel, number, value);
}

void Orvane::OnNoteOn(quint8 channel, quint8 note, quint8 velocity)
{
    Q_UNUSED(velocity)
    RouteMidi(kMidiNote, channel, note, 1);
}

void Orvane::OnNoteOff(quint8 channel, quint8 note, quint8 velocity)
{
    Q_UNUSED(velocity)
    RouteMidi(kMidiNote, channel, note, 0);
}

void Orvane::OnControlChange(quint8 channel, quint8 controller, quint8 value)
{
    RouteMidi(kMidiController, channel, controller, value);
}

void Orvane::OnProgramChange(quint8 channel, quint8 program)
{
    RouteMidi(kMidiProgram, channel, program, -1);
}

bool Orvane::RouteKey(std::initializer_list<QObject*> targets, int key, bool ctrl)
{
    for (QObject* target : targets) {
        if (!target || target->metaObject()->indexOfMethod("HandleKey(int,bool)") < 0)
            continue;
        bool taken = false;
        QMetaObject::invokeMethod(target, "HandleKey", Qt::DirectConnection, Q_RETURN_ARG(bool, taken),
                                  Q_ARG(int, key), Q_ARG(bool, ctrl));
        if (taken)
            return true;
    }
    return false;
}

void Orvane::keyPressEvent(QKeyEvent* event)
{
    // The stand-alone window has no 2D view, steps or presets to take keys.
    if (event->isAutoRepeat() || m_standAloneOpen || !m_fixturesWnd) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    CStepsWnd* steps = m_programsSide ? m_programStepsWnd : m_sceneStepsWnd;
    if (!RouteKey({m_fixturesWnd, steps, m_presetsTabCurrent ? m_presetsWnd : nullptr}, event->key(), ctrl))
        QMainWindow::keyPressEvent(event);
}
