/*
 * Turns channel and preset type numbers into their fixed English names, icon file names and preset
 * defaults, using two constant tables indexed directly by the number. Every lookup checks its
 * range first. An unknown channel type falls back to the "Undef" row, GetPresetTypeInfo returns
 * null outside 0..40, and GetPresetTypeName falls back to "Undef". Row order must follow the
 * ChannelType and PresetType numbering, because the number is the index.
 */
#include "ChannelTypes.h"

namespace {

// One row per channel type. The icon is a bare file name, joined to a folder by
// GetChannelTypeIcon.
struct ChannelTypeText
{
    const char* name;
    const char* icon;
};

// Indexed by channel type; entry 0 stands for every unknown type.
constexpr ChannelTypeText kChannelTypes[kLastChannelType + 1] = {
    {"Undef", "Undef.png"},
    {"Pan", "Pan.png"},
    {"Tilt", "Tilt.png"},
    {"Roller X", "RollerX.png"},
    {"Roller Y", "RollerY.png"},
    {"Color wheel", "ColorWheel.png"},
    {"Color Wheel Rot", "ColorWheelRot.png"},
    {"Dimmer", "Dimmer.png"},
    {"Gobo wheel", "GoboWheel.png"},
    {"Gobo Rot", "GoboRot.png"},
    {"Gobo Index", "GoboIndex.png"},
    {"Gobo Shake", "GoboShake.png"},
    {"Gobo Wheel Rot", "GoboWheelRot.png"},
    {"Iris", "Iris.png"},
    {"Zoom", "Zoom.png"},
    {"Shutter", "Shutter.png"},
    {"Focus", "Focus.png"},
    {"Frost", "Frost.png"},
    {"Speed", "Speed.png"},
    {"Prism", "Prism.png"},
    {"Prism Rot", "PrismRot.png"},
    {"Prism Index", "PrismIndex.png"},
    {"Lamp", "Lamp.png"},
    {"Filter", "Filter.png"},
    {"Smoke", "Smoke.png"},
    {"Red", "Red.png"},
    {"Green", "Green.png"},
    {"Blue", "Blue.png"},
    {"Cyan", "Cyan.png"},
    {"Magenta", "Magenta.png"},
    {"Yellow", "Yellow.png"},
    {"White / Amber", "White.png"},
    {"Color Dimmer", "ColorDimmer.png"},
    {"Macro", "Macro.png"},
    {"Control", "Control.png"},
};

// Short names keep each preset row readable as columns: show dimmer as on/no, and keep for
// kParamKeep.
constexpr bool on = true;
constexpr bool no = false;
constexpr int keep = kParamKeep;

// Indexed by preset type.
constexpr PresetTypeInfo kPresetTypes[kLastPresetType + 1] = {
    {"Undef", true, no, 0, 100},
    {"Color", false, no, 0, 100},
    {"Half Color", false, no, 0, 100},
    {"Color wheel Rotation", false, on, 0, 100},
    {"Dimmer", true, on, 0, 100},
    {"Dimmer", true, no, 50, keep},
    {"Dimmer Pulse", true, on, 0, 100},
    {"Gobo", false, no, 0, 100},
    {"Gobo Rotation", false, on, 0, 100},
    {"Gobo Index", false, on, 0, 720},
    {"Gobo Shake", false, on, 0, 100},
    {"Gobo wheel Rotation", false, on, 0, 100},
    {"Iris", true, on, 0, 100},
    {"Iris", true, no, 50, keep},
    {"Iris Pulse", false, on, 0, 100},
    {"Zoom", true, on, 0, kParamArg},
    {"Zoom", true, no, kParamHalfArg, keep},
    {"Lamp On", false, no, 10, 10},
    {"Lamp Off", false, no, 10, 10},
    {"Shutter open", true, no, 0, 100},
    {"Shutter closed", true, no, 0, 100},
    {"Strob", false, on, 0, 250},
    {"Flash", false, on, 0, 250},
    {"Blackout while moving", false, no, 0, 100},
    {"Focus", false, on, 0, 100},
    {"Focus", false, no, 50, keep},
    {"Frost", true, on, 0, 100},
    {"Frost", true, no, 50, keep},
    {"Speed", false, on, 0, 100},
    {"Speed tracking", false, on, 0, 100},
    {"Speed", false, no, 50, keep},
    {"Prism", false, no, 0, 100},
    {"Prism Rotation", false, on, 0, 100},
    {"Prism Index", false, on, 0, 720},
    {"Filter", false, on, 1, 22},
    {"Filter", false, no, 7, keep},
    {"Roller", false, on, 0, 100},
    {"Smoke", false, on, 0, 100},
    {"Smoke", false, no, 50, keep},
    {"Frost Pulse", false, on, 0, 100},
    {"Zoom Pulse", false, no, 0, 100},
};

const ChannelTypeText& ChannelTypeEntry(int type)
{
    // Type 0 and every number outside 1..34 map to row 0. For example, 35 and -1 both give "Undef"
    // and "Undef.png".
    return (type >= 1 && type <= kLastChannelType) ? kChannelTypes[type] : kChannelTypes[0];
}

} // namespace

QString GetChannelTypeName(int type)
{
    return QString::fromLatin1(ChannelTypeEntry(type).name);
}

// The folder is joined with no separator added, so it must end in a slash, as kChannelIconFolder
// does. For example, type 7 gives ":/Orvane/Images/Channels/Dimmer.png".
QString GetChannelTypeIcon(int type, const QString& folder)
{
    return folder + QLatin1String(ChannelTypeEntry(type).icon);
}

const PresetTypeInfo* GetPresetTypeInfo(int type)
{
    // The pointer refers to the static table, so it stays valid for the program's whole run.
    return (type >= 0 && type <= kLastPresetType) ? &kPresetTypes[type] : nullptr;
}

QString GetPresetTypeName(int type)
{
    const PresetTypeInfo* info = GetPresetTypeInfo(type);
    // A type outside 0..40 gives "Undef", the same name as type 0.
    return QString::fromLatin1(info ? info->name : kPresetTypes[PresetType::Undef].name);
}
