// Preset pictures for the channel faders and preset panels: the profile's
// picture of a preset, else the preset's icon file beside the program, else
// the compiled-in stand-in (channels_images.qrc) for a missing file.
#pragma once

#include <QPixmap>

class CChannel;
class CPreset;
class CProfile;

// profile may be null: the preset's own icon file is used then.
QPixmap PresetPixmap(const CProfile* profile, const CChannel* channel, const CPreset* preset);
