// The pictures of the channel faders and preset panels (src/scenes): the
// stand-ins for the preset icon files "System/Presets/Undef.png" and
// "System/Presets/Dimmer/Dimmer.png" when they are not beside the program,
// listed in the scenes library's channels resource file.
#pragma once

#include <QDir>
#include <QString>

// 0 when every picture and the resource file are written, else 1.
int DrawChannels(const QDir& imageFolder, const QString& qrcPath);
