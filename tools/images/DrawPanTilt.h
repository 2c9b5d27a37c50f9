// The pictures of the pan/tilt panel (src/scenes): the grid's position cursor
// and the effect editor's start-point cursor, listed in the scenes library's
// pan/tilt resource file.
#pragma once

#include <QDir>
#include <QString>

// 0 when every picture and the resource file are written, else 1.
int DrawPanTilt(const QDir& imageFolder, const QString& qrcPath);
