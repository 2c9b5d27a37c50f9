// The patch tab's and the add-fixtures dialog's pictures (src/fixtures),
// written with their own resource file patch_images.qrc.
#pragma once

#include <QDir>
#include <QString>

// 0 when every picture and the resource file are written, else 1.
int DrawPatch(const QDir& imageFolder, const QString& qrcPath);
