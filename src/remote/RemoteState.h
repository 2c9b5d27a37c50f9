// What Nimbra Remote knows of the show it drives, as the main program reports
// it: one scene or program, the live colour and the playback commands. The
// link fills these records and the pages show them.
#pragma once

#include <QString>

namespace nimbra {

// One scene or program ("n", "id", "l", "s" of a scene or program message).
struct RemoteItemState
{
    QString name;          // UTF-8 text of the main program
    int id = -1;           // the item's number, sent back with every on/off press
    int l = 0;             // kept as received, never shown
    bool on = false;       // plays
};

// The live colour ("rgbw", "s", "color" of a colour message).
struct RemoteColorState
{
    bool rgbw = false;     // the peer mixes a white channel
    bool on = false;       // live colour output on
    int r = 0;
    int g = 0;
    int b = 0;
    int w = 0;
};

// The playback commands ("bo", "next", "prev", "white", "hold", "dim", "speed").
struct RemoteCommandState
{
    bool bo = false;       // black-out
    bool next = false;
    bool prev = false;
    bool white = false;
    bool hold = false;     // pause
    int dim = 50;          // percent 0 to 100
    int speed = 50;        // percent 0 to 100
};

// One channel cell ("chan", "univ", "level", "s" of a channel message).
struct RemoteChannelState
{
    int chan = -1;         // 0-based, 0 to 511
    int univ = -1;         // 0-based, 0 to 31
    int level = 0;
    bool on = false;
};

} // namespace nimbra
