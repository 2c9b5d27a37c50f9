// The pictures of the pixel-matrix effect editors (src/effecteditors): the
// animation's direction button and the text editor's font button, listed in
// that library's matrix_effect_images.qrc.
#pragma once

#include <QDir>
#include <QString>

// 0 when every picture and the resource file are written, else 1.
int DrawMatrixEffects(const QDir& imageFolder, const QString& qrcPath);
