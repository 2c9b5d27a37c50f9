// The remote's side of the remote-control protocol: message types, the
// writer of the datagrams it sends, the reassembly of a full state that
// arrives in pieces, and the private-address rule of the peer search.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>

class JSONNode;

namespace nimbra {

// Message types; the number is the "typ" member.
enum RemoteMessageType : int
{
    RemoteMsgKeepAlive = 1,    // sent every 2 s; the peer echoes it
    RemoteMsgRefused = 2,      // the peer has no room for another remote
    RemoteMsgBye = 3,          // the remote leaves
    RemoteMsgIpRequest = 4,
    RemoteMsgIp = 5,           // the peer's address {"ip"}
    RemoteMsgRegister = 6,     // answered by the full state
    RemoteMsgFullState = 7,    // {"scn", "prg", "clr", "cmd"}, in pieces
    RemoteMsgScene = 8,        // {"id", "s"}
    RemoteMsgProgram = 9,      // {"id", "s"}
    RemoteMsgColor = 10,       // {"rgbw", "s", "color": {"r", "g", "b", "w"}}
    RemoteMsgCommands = 11,    // {"bo", "next", "prev", "white", "hold", "dim", "speed"}
    RemoteMsgChannel = 12,     // {"chan", "univ", "level", "s"}
    RemoteMsgUniverse = 13,    // {"universe", "channels"}
};
constexpr int kRemoteMessageTypes = 14;   // slots 0 to 13

constexpr char RemoteChunkMarker[] = "!#(";   // ends every piece of a full state
constexpr int kChunkMarkerSize = 3;
// A full state of 255 scenes and 255 programs with long names stays far below;
// a peer that never closes its braces cannot make the remote grow without end.
constexpr int kMaxReassembly = 4 * 1024 * 1024;

// {"typ": typ} and {"typ": typ, "content": content}, in the protocol's layout.
QByteArray WriteRemoteMessage(int typ);
QByteArray WriteRemoteMessage(int typ, const JSONNode& content);
// An empty object named "content".
JSONNode RemoteContent();

// Collects the pieces of a long message. A message is complete when as many
// braces close as opened, counting only those of the structure: a brace in a
// name does not count. Linear in the size of the message.
class CChunkAssembler
{
public:
    enum Result
    {
        kIncomplete,   // kept, waiting for more pieces
        kComplete,     // Text() holds the whole message
        kDropped,      // over the bound, no message's beginning or more closed than
                       // opened: the pieces are thrown away
    };

    // One piece without its marker.
    Result Append(const char* data, int size);
    const QByteArray& Text() const { return m_text; }
    bool IsEmpty() const { return m_text.isEmpty(); }
    void Clear();

private:
    QByteArray m_text;
    qint64 m_opened = 0;
    qint64 m_closed = 0;
    bool m_inString = false;
    bool m_escaped = false;
};

// 10/8, 172.16/12 and 192.168/16.
bool IsPrivateAddress(const QHostAddress& address);
// The first private IPv4 address of the list, as text; empty when none.
QString FirstPrivateAddress(const QList<QHostAddress>& addresses);

} // namespace nimbra
