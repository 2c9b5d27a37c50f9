// The pictures of the options dialog (src/options): the 64 x 48 page
// icons and the 16 x 16 image mode marks of the live-board page, listed in
// the options library's own resource file.
#pragma once

#include <QDir>
#include <QString>

// 0 when every picture and the resource file are written, else 1.
int DrawOptions(const QDir& imageFolder, const QString& qrcPath);
