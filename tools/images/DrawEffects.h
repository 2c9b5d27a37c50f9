// The effects window's pictures (src/effecteditors): the eight icons of its
// list of effect kinds, listed with the editors' pictures in the editors'
// resource file.
#pragma once

#include <QDir>
#include <QString>

// 0 when every picture and the resource file are written, else 1.
int DrawEffects(const QDir& imageFolder, const QString& qrcPath);
