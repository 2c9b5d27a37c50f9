// The wire form of the remote-control protocol: message types, ports, the
// piece marker of the full state and the writers of the messages the server
// builds. The remote-control server writes with them; tests and the fuzz
// target read the same constants so both ends agree.
#pragma once

#include <QtGlobal>

#include <cstddef>
#include <string>
#include <vector>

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
    RemoteMsgScene = 8,        // {"id", "s"}
    RemoteMsgProgram = 9,      // {"id", "s"}
    RemoteMsgColor = 10,       // {"rgbw", "s", "color": {"r", "g", "b", "w"}}
    RemoteMsgCommands = 11,    // {"bo", "next", "prev", "white", "hold", "dim", "speed"}
    RemoteMsgChannel = 12,     // {"chan", "univ", "level", "s"}
    RemoteMsgUniverse = 13,    // {"universe", "channels": [{"c", "l", "s"}, ...]}
};

constexpr char RemoteChunkMarker[] = "!#(";     // ends every piece of a full state
constexpr int kRemoteChunkMarkerSize = 3;
constexpr int kRemoteChunkSize = 1000;          // characters of text per piece
constexpr quint16 kRemoteServerPort = 8093;     // the server receives here
constexpr quint16 kRemoteClientPort = 8094;     // clients receive here
constexpr size_t kRemoteWriteReserve = 2048;    // bytes reserved for each written message
constexpr int kRemoteUniverses = 32;            // universes a remote can address (0-31)
constexpr int kRemoteChannels = 512;            // channels of one universe (0-511)

// {"typ": typ} with no content.
std::string WriteRemoteMessage(int typ);
// {"typ": typ, "content": content}; content is an object or array.
std::string WriteRemoteMessage(int typ, const JSONNode& content);
// An empty object named "content", to be filled and passed to the writer.
JSONNode RemoteContent();

// Writes "{" and "}" inside string values as \u007B and \u007D, which every
// JSON reader decodes back. A receiver that counts braces to see whether the
// pieces of a full state are complete then counts only the structure's.
void EscapeBracesInStrings(std::string& text);

// The datagrams of a full state: pieces of at most kRemoteChunkSize bytes of
// text, each followed by the marker. A piece never ends inside a UTF-8
// sequence, so every piece is valid text on its own. Empty text gives none.
std::vector<std::string> CutRemoteChunks(const std::string& text);
