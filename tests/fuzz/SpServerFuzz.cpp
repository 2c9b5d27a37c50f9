// Feeds a sequence of arbitrary datagrams from up to 12 loopback remotes to
// the remote-control server's per-datagram step, mixed with the live board's
// pushes, ticks and clock steps, and checks after each step that the server's
// state stays within what the main window may index with it.
//
// Input: records of [control byte][length byte][length bytes]. Control bits
// 0-3 pick the sender 127.0.0.2 + (n mod 12); bits 4-6 pick the action:
// 0-3 a datagram, 4 a full state to all, 5 a colour and a playback push
// (levels from the bytes) then a tick, 6 a 3 s clock step, 7 a restart.
#include "RemotePieces.h"
#include "SpServer.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

class StepClock : public CMediaClock
{
public:
    qint64 NowMs() const override { return m_now; }
    void Advance(qint64 ms) { m_now += ms; }

private:
    qint64 m_now = 0;
};

void CheckState(const CSpServer& server)
{
    Check(server.Clients().size() <= CSpServer::kMaxClients);
    Check(server.m_universe >= -1 && server.m_universe < kRemoteUniverses);
    Check(server.m_universeRecords.size() <= size_t(kRemoteUniverses));
    Check(server.m_universe < int(server.m_universeRecords.size()));
    const RemoteChannelState& channel = server.m_channel;
    if (channel.chan != -1) {
        Check(channel.chan >= 0 && channel.chan < kRemoteChannels);
        Check(channel.univ >= 0 && channel.univ < kRemoteUniverses);
        Check(channel.level >= 0 && channel.level <= 255);
    }
    for (const int level : {server.m_color.r, server.m_color.g, server.m_color.b, server.m_color.w})
        Check(level >= 0 && level <= 255);
    Check(server.m_playback.dim >= 0 && server.m_playback.dim <= 100);
    Check(server.m_sceneCommand.id == -1 || server.m_sceneCommand.id == 1 || server.m_sceneCommand.id == 2);
    Check(server.m_programCommand.id == -1 || server.m_programCommand.id == 1);
}

void CheckPieces(const QByteArray& text)
{
    QByteArray joined;
    for (const QByteArray& piece : CutRemoteChunks(text)) {
        Check(piece.size() > kRemoteChunkMarkerSize);
        Check(piece.size() <= kRemoteChunkSize + kRemoteChunkMarkerSize);
        Check(IsRemoteChunk(piece.constData(), piece.size()));
        joined.append(piece.constData(), piece.size() - kRemoteChunkMarkerSize);
    }
    Check(joined == text);
}

}   // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StepClock clock;
    CSpServer server;
    server.SetClock(&clock);
    // Replies go to the server's own port on addresses it does not listen on,
    // so nothing sent here is ever read back or leaves the machine.
    server.SetPorts(0, 0);
    if (!server.StartServer(QStringLiteral("127.0.0.1"), true))
        return 0;
    server.SetPorts(0, server.BoundPort());
    server.m_sceneList = {{"{Intro", 1, 0, false}, {"\xC3\xA9t\xC3\xA9 }", 2, 3, true}};
    server.m_programList = {{"Show", 1, 1, false}};

    size_t pos = 0;
    while (pos + 2 <= size) {
        const uint8_t control = data[pos];
        const size_t length = std::min<size_t>(data[pos + 1], size - pos - 2);
        const char* body = reinterpret_cast<const char*>(data + pos + 2);
        pos += 2 + length;
        const QString sender = QStringLiteral("127.0.0.%1").arg(2 + (control & 0x0F) % 12);
        switch ((control >> 4) & 7) {
        case 4:
            server.SendFullState(QString());
            break;
        case 5: {
            const auto byte = [&](size_t i) { return quint8(i < length ? body[i] : 0); };
            server.SendColorState(byte(0), byte(1), byte(2), byte(3), byte(4) & 1, byte(4) & 2);
            server.SendPlaybackState(byte(5) & 1, byte(5) & 2, byte(5) & 4, byte(5) & 8, byte(6), byte(7));
            server.OnTimer();
            break;
        }
        case 6:
            clock.Advance(3000);
            break;
        case 7:
            server.StartServer(QStringLiteral("127.0.0.1"), true);
            break;
        default:
            server.DispatchPacket(QByteArray(body, int(length)), sender);
            break;
        }
        CheckState(server);
    }

    const QByteArray text(reinterpret_cast<const char*>(data), int(size));
    CheckPieces(text);
    QByteArray escaped = text;
    EscapeBracesInStrings(escaped);
    return 0;
}
