// Nimbra Remote's window, drawn as a tablet: a side menu over one page at a
// time (scenes, programs, colour, channels, settings). It owns the link to
// the main program's remote-control server, or to a Wi-Fi interface when no
// server answers: one UDP socket, a 25 ms tick with keep-alive, the newest
// command of each kind waiting for the tick, and the received state the
// pages show.
#pragma once

#include "ChunkAssembler.h"
#include "RemoteProtocol.h"
#include "RemoteSettings.h"
#include "RemoteState.h"

#include <QByteArray>
#include <QHostAddress>
#include <QImage>
#include <QList>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <array>

class JSONNode;
class QHBoxLayout;
class QUdpSocket;

namespace nimbra {

class CColorPicker;
class CParamsCtrl;
class CPopupMenu;
class CPopupTab;
class CSceneListWnd;
class ChannelsGrid;

class Nimbra : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTickMs = 25;
    static constexpr qint64 kKeepAliveMs = kRemoteKeepAliveMs;
    static constexpr qint64 kEchoTimeoutMs = 5000;
    static constexpr qint64 kRegisterTimeoutMs = 1000;
    // Register requests on the server ports before the one switch to the
    // Wi-Fi interface ports, and on those before the server ports again.
    static constexpr int kServerAttempts = 3;
    static constexpr int kFallbackAttempts = 2;
    // A keep-alive with no echo after this long was missed: the peer was
    // away and may have forgotten the remote, which registers again.
    static constexpr qint64 kEchoWaitMs = 1000;
    static constexpr int kScreenMargin = 58;

    explicit Nimbra(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~Nimbra() override;

    void ShowPopupTab();
    void ShowPopupMenu();
    // Says goodbye to the peer at once, then closes the window.
    void SendByeAndClose();

    // Link. A quiet bind shows no warning when it fails.
    bool BindSocket(bool quiet = false);
    void AbortSocket();
    void QueueRegister();
    void SendKeepAlive();
    void SendColor();
    void SendCommands();
    void HandlePacket(const QByteArray& datagram, const QString& sender);

    // What the window shows and holds, for the pages' owner and tests.
    bool IsBound() const { return m_bound; }
    bool IsLinkLost() const { return m_linkLost; }
    bool IsFallback() const { return m_fallback; }
    bool FullStateReceived() const { return m_fullStateReceived; }
    quint16 LocalPort() const { return m_localPort; }
    quint16 RemotePort() const { return m_remotePort; }
    QString Destination() const { return m_destination; }
    const QList<RemoteItemState>& SceneStates() const { return m_sceneStates; }
    const QList<RemoteItemState>& ProgramStates() const { return m_programStates; }
    const RemoteColorState& ColorState() const { return m_color; }
    const RemoteCommandState& CommandState() const { return m_commands; }
    RemoteSettings& Settings() { return m_settings; }
    QWidget* CurrentPage() const { return m_currentPage; }
    CSceneListWnd* ScenesPage() const { return m_scenesPage; }
    CSceneListWnd* ProgramsPage() const { return m_programsPage; }
    CColorPicker* ColorPage() const { return m_colorPage; }
    ChannelsGrid* ChannelsPage() const { return m_channelsPage; }
    CParamsCtrl* SettingsPage() const { return m_settingsPage; }
    CPopupMenu* Menu() const { return m_menu; }
    CPopupTab* Tab() const { return m_tab; }
    QRect CloseArea() const { return m_closeArea; }
    QRect ScreenArea() const;

public slots:
    void OnTimer();
    void ReadPacket();
    void OnTabPressed();
    void OnMenuChanged(int index);
    void OnHideMenu();
    void OnRefresh();
    void OnPwdStateChanged(bool on);
    void OnShowMenu(int index, bool on);
    void OnEnableParam(int index, bool on);
    void OnSceneStateChanged(int id, bool on);
    void OnSceneNameChanged(int id, const QString& name);
    void OnSceneIconChanged(int id, const QString& icon);
    void OnSceneColorChanged(int id, const QColor& color);
    void OnProgramStateChanged(int id, bool on);
    void OnProgramNameChanged(int id, const QString& name);
    void OnProgramIconChanged(int id, const QString& icon);
    void OnProgramColorChanged(int id, const QColor& color);
    void OnColorChanged(uchar r, uchar g, uchar b, uchar w);
    void OnColorStateChanged(bool on);
    void OnDimmerValueChanged(int value);
    void OnSpeedValueChanged(int value);
    void OnWhiteChanged(bool on);
    void OnBlackChanged(bool on);
    void OnNextChanged(bool on);
    void OnPauseChanged(bool on);
    void OnChannelOff();
    void OnChannelValueChanged(int level);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // One waiting message per type: a newer one of the same type replaces
    // it, one of another type waits its turn.
    struct Pending
    {
        QByteArray text;
        quint64 order = 0;   // queue position; the oldest goes first
        bool waiting = false;
    };

    void QueueMessage(int typ, const QByteArray& text);
    bool SendPending();
    void Send(const QByteArray& text);
    bool SendRegister();
    void Search(qint64 now);
    void SwitchPorts(bool fallback);
    void RegisterAgain();
    void SetLinkLost(bool lost);
    void SetDestination(const QString& address);
    void ClearPending();
    void Warn(const QString& text);
    bool FromPeer(const QString& sender) const;
    void HandleMessage(const JSONNode& root, const QString& sender);
    void HandleIp(const JSONNode& content);
    // False when memory was short: nothing of it was taken.
    bool HandleFullState(const JSONNode& content);
    void ShowFirstPage();
    void RefuseFullState(const QString& sender);
    void TellFullStateRefused();
    void HandleScene(const JSONNode& content, bool update);
    void HandleProgram(const JSONNode& content, bool update);
    void HandleColor(const JSONNode& content);
    void SetColor(const RemoteColorState& color);
    void HandleCommands(const JSONNode& content);
    void SetCommands(const RemoteCommandState& commands);
    void HandleChannel(const JSONNode& content);
    void SendItemState(int typ, int id, bool on);
    void SendChannel(int level, bool on);
    void ApplyPasswordOnLeave();
    qint64 Now() const;

    QUdpSocket* m_socket = nullptr;
    QTimer* m_timer = nullptr;
    qint64 m_keepAliveClock = -1;   // start times in ms of the clock seam; -1 invalid
    qint64 m_echoClock = -1;
    qint64 m_requestClock = -1;
    RemoteSettings m_settings;
    RemoteItemState m_scene;
    RemoteItemState m_program;
    RemoteColorState m_color;
    RemoteCommandState m_commands;
    RemoteChannelState m_channel;
    QList<RemoteItemState> m_sceneStates;
    QList<RemoteItemState> m_programStates;
    quint16 m_localPort;
    quint16 m_remotePort;
    bool m_bound = false;
    bool m_linkLost = false;
    bool m_fullStateReceived = false;
    bool m_fallback = false;
    bool m_fallbackTried = false;    // the Wi-Fi interface ports had their turn since the refresh
    bool m_echoAwaited = false;      // a keep-alive went out and its echo is awaited
    bool m_echoMissed = false;       // a keep-alive went unanswered while connected
    int m_attempts = 0;              // register requests on the present ports
    qint64 m_searchSince = -1;       // the search for a peer began (clock seam ms)
    bool m_pagesShown = false;       // the first full state picked the page
    bool m_refusalShown = false;     // "Number of users max exceeded" once per link
    bool m_warning = false;          // a warning box is open
    bool m_stateRefusalTold = false; // a full state refused for memory was told; reset by one taken or a refresh
    QString m_refusedSender;         // the peer whose full state was refused
    QTimer m_tellRefusal;            // tells it from the event loop; made once, so telling posts nothing new
    QString m_destination;
    QHostAddress m_destinationHost;  // m_destination, parsed
    std::array<Pending, kRemoteMessageTypes> m_pending;
    quint64 m_queueCount = 0;
    CChunkAssembler m_chunks;
    QString m_chunkSender;
    QByteArray m_datagram;           // kMaxUdpDatagram bytes once read into, reused by ReadPacket

    QHBoxLayout* m_layout = nullptr;
    CPopupTab* m_tab = nullptr;
    CPopupMenu* m_menu = nullptr;
    QWidget* m_currentPage = nullptr;
    CSceneListWnd* m_scenesPage = nullptr;
    CSceneListWnd* m_programsPage = nullptr;
    CColorPicker* m_colorPage = nullptr;
    ChannelsGrid* m_channelsPage = nullptr;
    CParamsCtrl* m_settingsPage = nullptr;
    QImage m_background;
    bool m_dragging = false;
    QPoint m_windowAtPress;
    QPoint m_globalAtPress;
    QRect m_closeArea;
    QRect m_linkLostArea;
};

} // namespace nimbra
