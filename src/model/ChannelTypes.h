// The numbers by which profiles, patched fixtures, rendering, files and the
// editors say what a channel or a preset does, with their fixed English names
// and icons. Profile files store these numbers, so no value may ever change.
#pragma once

#include <QString>

// Channel types, the type field of CChannel. Any number outside 1..34 is shown
// as "Undef".
namespace ChannelType {
enum : int {
    Undef = 0,           // not set
    Pan = 1,             // horizontal movement, coarse byte of a 16-bit pair
    Tilt = 2,            // vertical movement, coarse byte of a 16-bit pair
    RollerX = 3,         // scroller, first axis (held by the pan/tilt lock)
    RollerY = 4,         // scroller, second axis
    ColorWheel = 5,      // colour wheel position
    ColorWheelRot = 6,   // colour wheel rotation
    Dimmer = 7,          // intensity; its first Dimmer preset gives the range
    GoboWheel = 8,       // gobo wheel position
    GoboRot = 9,         // gobo rotation
    GoboIndex = 10,      // gobo indexed angle
    GoboShake = 11,      // gobo shake
    GoboWheelRot = 12,   // gobo wheel rotation
    Iris = 13,           // iris opening
    Zoom = 14,           // beam angle
    Shutter = 15,        // shutter and strobe
    Focus = 16,          // focus
    Frost = 17,          // frost filter
    Speed = 18,          // movement or effect speed
    Prism = 19,          // prism insertion
    PrismRot = 20,       // prism rotation
    PrismIndex = 21,     // prism indexed angle
    Lamp = 22,           // lamp on/off and reset
    Filter = 23,         // colour filter (gel) selection
    Smoke = 24,          // smoke or haze output
    Red = 25,            // additive colour
    Green = 26,          // additive colour
    Blue = 27,           // additive colour
    Cyan = 28,           // subtractive colour, receives 255 - value
    Magenta = 29,        // subtractive colour, receives 255 - value
    Yellow = 30,         // subtractive colour, receives 255 - value
    White = 31,          // white or amber of a colour group, never inverted
    ColorDimmer = 32,    // one level fading from the channel's colour min to colour max
    Macro = 33,          // built-in programs of the fixture
    Control = 34,        // reset and other control functions
};
}
constexpr int kLastChannelType = ChannelType::Control;

// Preset types, the type field of CPreset. The "…Level" types hold one fixed
// value in the parameter min; their twins without the suffix hold a range.
namespace PresetType {
enum : int {
    Undef = 0,                 // plain named range
    Color = 1,                 // one colour (colour 1)
    HalfColor = 2,             // split colours; effect type = colour count
    ColorWheelRotation = 3,    // effect with target channel
    Dimmer = 4,                // dimmer range; the dimmer writers scale into it
    DimmerLevel = 5,           // fixed dimmer level
    DimmerPulse = 6,           // dimmer effect
    Gobo = 7,                  // gobo picture, optionally rotating or shaking
    GoboRotation = 8,          // effect with target channel
    GoboIndex = 9,             // effect with target channel, 0..720 degrees
    GoboShake = 10,            // effect with target channel
    GoboWheelRotation = 11,    // effect with target channel
    Iris = 12,                 // iris range
    IrisLevel = 13,            // fixed iris opening
    IrisPulse = 14,            // iris effect
    Zoom = 15,                 // zoom range in degrees
    ZoomLevel = 16,            // fixed zoom angle
    LampOn = 17,               // lamp on; an effect type above 0 adds a parameter
    LampOff = 18,              // lamp off; an effect type above 0 adds a parameter
    ShutterOpen = 19,          // shutter open
    ShutterClosed = 20,        // shutter closed
    Strob = 21,                // strobe effect
    Flash = 22,                // flash effect
    BlackoutWhileMoving = 23,  // blackout while moving
    Focus = 24,                // focus range
    FocusLevel = 25,           // fixed focus
    Frost = 26,                // frost range
    FrostLevel = 27,           // fixed frost
    Speed = 28,                // effect with target channel
    SpeedTracking = 29,        // effect with target channel
    SpeedLevel = 30,           // effect with target channel, fixed speed
    Prism = 31,                // prism; effect type = prism type
    PrismRotation = 32,        // effect with target channel
    PrismIndex = 33,           // effect with target channel, 0..720 degrees
    Filter = 34,               // filter range 1..22
    FilterLevel = 35,          // one filter with its colour
    Roller = 36,               // scroller effect
    Smoke = 37,                // smoke range
    SmokeLevel = 38,           // fixed smoke output
    FrostPulse = 39,           // frost effect
    ZoomPulse = 40,            // zoom effect
};
}
constexpr int kLastPresetType = PresetType::ZoomPulse;

// What the preset type table says of one type. Parameter entries are either a
// value or one of the markers below, resolved by CPreset::SetTypeDefaults.
struct PresetTypeInfo
{
    const char* name;     // English name, never translated
    bool canBeDefault;    // a preset of this type may be its channel's default
    bool showDimmer;      // SetTypeDefaults turns show dimmer on (never off)
    int paramMin;         // value, kParamKeep, kParamArg or kParamHalfArg
    int paramMax;
};
constexpr int kParamKeep = -1;      // the field is left as it is
constexpr int kParamArg = -2;       // the argument of SetTypeDefaults
constexpr int kParamHalfArg = -3;   // half that argument

// Folder of the channel type icons; every caller of GetChannelTypeIcon uses it.
constexpr const char kChannelIconFolder[] = ":/Orvane/Images/Channels/";

QString GetChannelTypeName(int type);
QString GetChannelTypeIcon(int type, const QString& folder);
QString GetPresetTypeName(int type);
// Null for a number outside 0..40.
const PresetTypeInfo* GetPresetTypeInfo(int type);
