// The remote-control server: network remotes and phone apps register with it
// over UDP, receive the show's scene and program lists, colour and playback
// state, and send commands that it stores, forwards to the other remotes and
// announces to the main window. The main window owns one while the remote
// function is on; the live board pushes its changes back through it. Its
// messages are written and read by the protocol library, as the remote's are.
#pragma once

#include "DatagramBatch.h"
#include "MediaClock.h"
#include "RemoteProtocol.h"
#include "RemoteState.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class JSONNode;
class QTimer;
class QUdpSocket;

class CSpServer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxClients = 10;
    static constexpr int kTimerMs = 25;
    // A remote sends a keep-alive every 2 s; one silent for five of them has
    // gone and gives its place to a newcomer.
    static constexpr qint64 kClientTimeoutMs = 5 * kRemoteKeepAliveMs;
    // Datagrams read in one turn of the event loop; the rest wait for the next.
    static constexpr int kReadBatch = kDatagramBatch;

    explicit CSpServer(QObject* parent = nullptr);
    ~CSpServer() override;

    // Seams: the ports (8093 and 8094 unless changed; server port 0 binds any
    // free port), the clock of the registration time-out (the media player's
    // monotonic clock serves) and the show's universe count (32 until set),
    // beyond which channel and universe commands are refused.
    void SetPorts(quint16 serverPort, quint16 clientPort);
    void SetClock(const CMediaClock* clock);
    void SetUniverseCount(int count);

    // Starts or restarts on port 8093 of that address (bindToAddress) or of
    // every IPv4 address. False when the bind fails; the server is then stopped.
    bool StartServer(const QString& address, bool bindToAddress);
    void Stop();
    bool IsRunning() const { return m_running; }
    quint16 BoundPort() const;
    QString OwnAddress() const { return m_ownAddress; }
    // Registered client addresses in registration order.
    QStringList Clients() const;

    // Live board changes: scenes and programs go out at once; colour and
    // playback each wait in their own slot for the next 25 ms tick, the
    // newest of a kind replacing an unsent one.
    void SendSceneSelected(qint32 id, bool on);
    void SendProgramSelected(qint32 id, bool on);
    void SendColorState(quint8 r, quint8 g, quint8 b, quint8 w, bool rgbw, bool on);
    void SendPlaybackState(bool bo, bool white, bool next, bool hold, qint32 dim, qint32 speed);
    // The whole state in pieces to that address, or to every client when
    // empty. Short of memory it sends nothing and throws std::bad_alloc.
    void SendFullState(const QString& address);

    // One received datagram from the sender's address text.
    void DispatchPacket(const QByteArray& datagram, const QString& sender);

    // Filled by the main window before each full state; scene and program
    // commands are taken only for the ids listed here.
    QList<RemoteItemState> m_sceneList;
    QList<RemoteItemState> m_programList;
    RemoteColorState m_color;          // also set by a colour command
    RemoteCommandState m_playback;     // also set by a playback command
    // The received commands, read after spservermessage.
    RemoteItemState m_sceneCommand;
    RemoteItemState m_programCommand;
    RemoteChannelState m_channel;
    qint32 m_universe = -1;        // universe of the last universe command, -1 = none
    std::vector<std::unique_ptr<SpUniverseRecord>> m_universeRecords;   // grown, never shrunk

signals:
    void spserverinit(QString address);
    void spservermessage(int typ);
    void spserverclose();

public slots:
    void ReadPacket();
    void OnTimer();

private slots:
    void ReadBroadcast();

private:
    struct Client
    {
        QString address;
        QHostAddress host;
        qint64 lastSeenMs = 0;
    };

    // A batch of the datagrams waiting on that socket, each dispatched.
    void ReadBatch(QUdpSocket& socket);
    void ListenToBroadcasts(const QHostAddress& host);
    void CloseBroadcasts();
    int FindClient(const QString& address) const;
    void DropSilentClients();
    void SendTo(const char* data, int size, const QHostAddress& host);
    void SendTo(const QByteArray& text, const QString& address);
    void SendToClients(const QByteArray& datagram, const QString& sender);
    void SendToAll(const QByteArray& text);
    void SendAddress(const QString& address);
    void SendRefusal(const QString& address);
    // The answer to a request of that type from the sender (client < 0: not
    // registered); false ends the reading of the datagram.
    bool HandleRequest(int typ, const QByteArray& datagram, const QString& sender, int client);

    // Readers of the command contents; false refuses the command (not
    // stored, forwarded or announced).
    bool HandleScene(const JSONNode& content);
    bool HandleProgram(const JSONNode& content);
    bool HandleEntry(const JSONNode& content, const QList<RemoteItemState>& list, RemoteItemState& command);
    bool HandleColor(const JSONNode& content);
    bool HandlePlayback(const JSONNode& content);
    bool HandleChannel(const JSONNode& content);
    bool HandleUniverse(const JSONNode& content);

    QUdpSocket* m_socket = nullptr;   // child, created on the first start
    QTimer* m_timer = nullptr;        // child, created on the first successful start
    // While bound to one address: sockets on its subnet broadcasts, which a
    // socket bound to a unicast address never receives (registrations).
    std::vector<QUdpSocket*> m_broadcastSockets;   // children
    std::vector<Client> m_clients;    // at most kMaxClients
    QByteArray m_pendingColor;
    bool m_colorPending = false;
    QByteArray m_pendingPlayback;
    bool m_playbackPending = false;
    bool m_running = false;
    QString m_ownAddress;
    quint16 m_serverPort = kRemoteServerPort;
    quint16 m_clientPort = kRemoteClientPort;
    int m_universeCount = kRemoteUniverses;
    CMediaSteadyClock m_steadyClock;
    const CMediaClock* m_clock = &m_steadyClock;
    QByteArray m_datagram;   // kMaxUdpDatagram bytes once read into, reused by every read
};
