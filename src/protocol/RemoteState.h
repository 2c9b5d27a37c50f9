// The state the remote-control messages carry, as both programs hold it:
// the server keeps the show's lists, colour and playback for the full state
// and the last command of each kind; Nimbra Remote keeps what the main
// program reported, and its pages show it. The content readers and writers
// (RemoteContent.h) fill and write these records.
#pragma once

#include "RemoteProtocol.h"

#include <QString>

// One scene or program ("n", "id", "l", "s" of a list entry or of a scene or
// program message).
struct RemoteItemState
{
    QString name;          // written and read as UTF-8
    qint32 id = -1;        // its 1-based position in the show's scene or program list
    qint32 l = 0;          // loop count, carried but never shown
    bool on = false;       // plays
};

// The live colour ("rgbw", "s", "color" of a colour message).
struct RemoteColorState
{
    bool rgbw = false;     // the show mixes a white channel
    bool on = false;       // live colour output on
    qint32 r = 0;          // levels 0-255
    qint32 g = 0;
    qint32 b = 0;
    qint32 w = 0;
};

// The playback commands ("bo", "next", "prev", "white", "hold", "dim",
// "speed"); dim and speed on the live board's 0-100 scales, 50 neutral.
struct RemoteCommandState
{
    bool bo = false;       // black-out
    bool next = false;     // move to the next step
    bool prev = false;     // move to the previous step
    bool white = false;    // full white
    bool hold = false;     // pause
    qint32 dim = 50;
    qint32 speed = 50;
};

// One DMX channel ("chan", "univ", "level", "s" of a channel message).
struct RemoteChannelState
{
    qint32 chan = -1;      // 0-511
    qint32 univ = -1;      // 0-based universe
    qint32 level = 0;      // 0-255
    bool on = false;       // false releases the channel
};

// One universe of channel levels from a universe message, indexed by the
// 0-based channel. The main window applies the channels marked present and
// clears their marks.
struct SpUniverseRecord
{
    quint8 level[kRemoteChannels] = {};
    quint8 on[kRemoteChannels] = {};        // 1 = override on, 0 = released
    quint8 present[kRemoteChannels] = {};   // 1 = received and not yet applied
};
