// The remote-control protocol as both programs speak it: Orvane's
// remote-control server (Sp) and Nimbra Remote write and read every message
// through this library, so a member renamed or a layout changed fails on
// both sides at once. This header holds the message types, ports and
// bounds, and the message's envelope: {"typ", "content"}, written in the
// formatted layout and read member by member, "typ" before "content".
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <functional>

class JSONNode;

// Message types; the number is the "typ" member.
enum RemoteMessageType : int {
    RemoteMsgKeepAlive = 1,    // client; the server echoes the datagram
    RemoteMsgRefused = 2,      // server: 10 clients are registered
    RemoteMsgBye = 3,          // client leaves
    RemoteMsgIpRequest = 4,    // client asks for the server's address
    RemoteMsgIp = 5,           // server: {"ip"}
    RemoteMsgRegister = 6,     // client registers; answered by the full state
    RemoteMsgFullState = 7,    // server: {"scn", "prg", "clr", "cmd"}, in pieces
    RemoteMsgScene = 8,        // both: {"id", "s"}
    RemoteMsgProgram = 9,      // both: {"id", "s"}
    RemoteMsgColor = 10,       // both: {"rgbw", "s", "color": {"r", "g", "b", "w"}}
    RemoteMsgCommands = 11,    // both: {"bo", "next", "prev", "white", "hold", "dim", "speed"}
    RemoteMsgChannel = 12,     // client: {"chan", "univ", "level", "s"}
    RemoteMsgUniverse = 13,    // client: {"universe", "channels": [{"c", "l", "s"}, ...]}
};
constexpr int kRemoteMessageTypes = 14;         // slots 0 to 13

constexpr quint16 kRemoteServerPort = 8093;     // the server receives here
constexpr quint16 kRemoteClientPort = 8094;     // clients receive here
// A Wi-Fi interface answers a remote that finds no server on these.
constexpr quint16 kRemoteInterfacePort = 8011;        // the interface receives here
constexpr quint16 kRemoteInterfaceClientPort = 8012;  // its remotes receive here
constexpr qint64 kRemoteKeepAliveMs = 2000;     // a client's keep-alive period
constexpr int kRemoteWriteReserve = 2048;       // bytes reserved for each written message

constexpr int kRemoteUniverses = 32;            // universes a remote can address (0-31)
constexpr int kRemoteChannels = 512;            // channels of one universe (0-511)
constexpr int kRemoteMaxLevel = 255;            // channel and colour levels 0-255
constexpr int kRemoteMaxPercent = 100;          // the live board's dimmer and speed, 0-100 (50 neutral)

// {"typ": typ} with no content.
QByteArray WriteRemoteMessage(int typ);
// {"typ": typ, "content": content}; content is an object or array.
QByteArray WriteRemoteMessage(int typ, const JSONNode& content);
// An empty object named "content", to be filled and passed to the writer.
JSONNode RemoteContent();

// A received datagram's text: its bytes up to the first NUL (or all).
int RemoteTextLength(const char* data, int size);
// That text parsed; not an object when the text is none.
JSONNode ParseRemoteDatagram(const char* data, int size);

// Walks a message's members in order, as both ends read them. Each "typ"
// goes to onTyp, which ends the walk by returning false. A "content" object
// goes to onContent with the type read so far (0 before any "typ") and ends
// the walk unless onContent returns false: it did not take it. Any other
// member, and a "content" that is no object, is passed over.
void ReadRemoteMessage(const JSONNode& message, const std::function<bool(int typ)>& onTyp,
                       const std::function<bool(int typ, const JSONNode& content)>& onContent);
