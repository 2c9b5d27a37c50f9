// The profile editor's pictures (src/fixtures), listed with the channel type
// icons and fixture pictures in the fixtures library's own resource file.
#pragma once

#include <QDir>
#include <QString>

// 0 when every picture and the resource file are written, else 1. Runs after
// the program's own pictures are drawn, since it lists them too.
int DrawFixtures(const QDir& imageFolder, const QString& qrcPath);
