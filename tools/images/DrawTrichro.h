// The three-colour effect editor's pictures (src/effecteditors): the two
// arrows of its direction button, listed in that library's own resource file.
#pragma once

#include <QDir>
#include <QString>

// 0 when every picture and the resource file are written, else 1.
int DrawTrichro(const QDir& imageFolder, const QString& qrcPath);
