// The pictures of the media effect editor (src/effecteditors): its Pause
// icon, listed with the shared Open icon in the editors' media_images.qrc.
#pragma once

#include <QDir>
#include <QString>

// 0 when every picture and the resource file are written, else 1.
int DrawMedia(const QDir& imageFolder, const QString& qrcPath);
