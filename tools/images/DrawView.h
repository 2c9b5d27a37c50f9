// The 2D plan's pictures (src/view), listed in the view library's own
// resource file so the plan and its tests reach them without the main
// window's or the profile editor's resources.
#pragma once

#include <QDir>
#include <QString>

// 0 when the resource file is written, else 1. Runs after DrawFixtures,
// which draws the rubber band the plan shares with the beams view.
int DrawView(const QDir& imageFolder, const QString& qrcPath);
