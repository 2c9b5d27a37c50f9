// The pictures of the matrix dialog (src/fixtures): its tool-bar icons and the
// sixteen ordering-pattern icons, listed in the fixtures library's own
// resource file since that library compiles them in.
#pragma once

#include <QDir>
#include <QString>

// 0 when every picture and the resource file are written, else 1.
int DrawMatrix(const QDir& imageFolder, const QString& qrcPath);
