// The channel preset editor's pictures: the arrow beside the presets, in the
// fixtures library's own resource file, and the preset catalogue installed
// beside the program (System/Presets, System/Gobos..., System/Patterns).
#pragma once

#include <QDir>
#include <QString>

// 0 when every picture and the resource file are written, else 1.
int DrawCatalogue(const QDir& imageFolder, const QString& qrcPath, const QDir& systemParent);
