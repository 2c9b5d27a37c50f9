// The fixtures window's command and group-shortcut pictures (src/view),
// listed in the view library's own resource file beside the plan's.
#pragma once

#include <QDir>
#include <QString>

// 0 when the resource file is written, else 1.
int DrawFixturesWnd(const QDir& imageFolder, const QString& qrcPath);
