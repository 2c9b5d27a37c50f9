// The pictures of the shared controls (src/widgets), written beside the
// program's pictures but listed in the controls' own resource file, since
// their library compiles them in.
#pragma once

#include <QDir>
#include <QString>

// 0 when every picture and the resource file are written, else 1.
int DrawControls(const QDir& imageFolder, const QString& qrcPath);
