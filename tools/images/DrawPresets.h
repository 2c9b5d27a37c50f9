// The preset editors' pictures (src/fixtures): Params, Beams, the fine-channel
// mark, the half-colour palette item and the palette zoom buttons, in their
// own resource file of the fixtures library.
#pragma once

#include <QDir>
#include <QString>

// 0 when every picture and the resource file are written, else 1.
int DrawPresets(const QDir& imageFolder, const QString& qrcPath);
