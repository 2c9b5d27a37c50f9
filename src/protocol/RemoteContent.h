// The contents of the remote-control messages, written and read the one way
// both programs use: the address, a scene or program switched, the colour,
// the playback commands, one channel and one universe of channels. Writers
// give the whole datagram, members in the order the protocol fixes; readers
// take the "content" object, walk its members in order (a later member of
// a name overrides an earlier one, unknown ones are passed over) and start
// from the reset values that a missing member leaves. What is in range is
// said apart, for the receiver that refuses the rest.
#pragma once

#include "RemoteState.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <vector>

class JSONNode;

// typ 5 {"ip"}: the server's address text.
QByteArray WriteIpMessage(const QString& address);
// The first "ip" member's text; false when there is none.
bool ReadIpContent(const JSONNode& content, QByteArray& address);

// typ 8 or 9 {"id", "s"}: a scene or program switched on or off.
QByteArray WriteItemMessage(int typ, qint32 id, bool on);
// "n", "id", "l", "s" of a list entry or of a scene or program message;
// reset: no name, id 0, l 0, off.
RemoteItemState ReadItemContent(const JSONNode& content);

// typ 10 {"rgbw", "s", "color": {"r", "g", "b", "w"}}.
QByteArray WriteColorMessage(const RemoteColorState& color);
// Reset: rgbw and on false, every level 255; the levels are read from the
// first "color" member when it is an object.
RemoteColorState ReadColorContent(const JSONNode& content);
// Every level 0-255.
bool IsValidColor(const RemoteColorState& color);

// typ 11 {"bo", "next", "prev", "white", "hold", "dim", "speed"}.
QByteArray WriteCommandsMessage(const RemoteCommandState& commands);
// Reset: every flag false, dim and speed 50.
RemoteCommandState ReadCommandsContent(const JSONNode& content);
// Dim and speed 0-100.
bool IsValidCommands(const RemoteCommandState& commands);

// typ 12 {"chan", "univ", "level", "s"}.
QByteArray WriteChannelMessage(const RemoteChannelState& channel);
// Reset: channel, universe and level 0, off.
RemoteChannelState ReadChannelContent(const JSONNode& content);
// Channel 0-511 of one of the first universes, level 0-255.
bool IsValidChannel(const RemoteChannelState& channel, int universes);

// typ 13 {"universe", "channels": [{"c", "l", "s"}, ...]}: the channels of
// the record marked present, in channel order.
QByteArray WriteUniverseMessage(int universe, const SpUniverseRecord& record);
// Stores a universe message in the record of its universe, which the list
// grows to (zeroed records, never shrunk): each listed channel's level and
// on flag, marked present. Only universes below min(universes, 32) are
// taken; channels before the universe, a universe outside them and a
// "channels" that is no array end the reading. An element that is no
// object, or whose "c" or "l" lies outside 0-511 or 0-255, is passed over.
// Returns the universe of the last "universe" member, -1 when none was taken.
int ReadUniverseContent(const JSONNode& content, int universes,
                        std::vector<std::unique_ptr<SpUniverseRecord>>& records);

// typ 7 {"scn", "prg", "clr", "cmd"}: the show's scene and program lists,
// the colour and the playback commands, each part {"typ", "content"}.
struct RemoteFullState
{
    QList<RemoteItemState> scenes;      // in list order
    QList<RemoteItemState> programs;
    bool hasColor = false;              // read: a "clr" content came
    RemoteColorState color;
    bool hasCommands = false;           // read: a "cmd" content came
    RemoteCommandState commands;
};
// The datagrams of a full state: the message written whole (every part),
// braces inside names escaped, cut into pieces (RemotePieces.h).
QList<QByteArray> WriteFullState(const RemoteFullState& state);
// Reads the parts in member order; each list keeps at most maxEntries
// entries, an element that is no object giving an entry of reset values.
// The colour and the commands are those of the last "content" of their part.
RemoteFullState ReadFullStateContent(const JSONNode& content, int maxEntries);
