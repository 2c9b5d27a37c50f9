// The live board's own pictures (src/view): the command bar's icons, the
// empty and target cells of a button drag, the marks on the buttons and the
// window buttons, listed in the view library's resource file.
#pragma once

#include <QDir>
#include <QString>

// 0 when every picture and the resource file are written, else 1.
int DrawLive(const QDir& imageFolder, const QString& qrcPath);
