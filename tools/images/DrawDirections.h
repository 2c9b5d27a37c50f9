// The effect editors' own pictures (src/effecteditors): the fourteen
// direction pictures of the direction controls, and the pan/tilt effect
// editor's tool icons and path types, each set in its own resource file.
#pragma once

#include <QDir>
#include <QString>

// 0 when every picture and the resource file are written, else 1.
int DrawDirections(const QDir& imageFolder, const QString& qrcPath);
int DrawPanTiltEffect(const QDir& imageFolder, const QString& qrcPath);
