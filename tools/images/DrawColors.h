// The pictures of the colour wheels (src/widgets), computed with the
// program's own colour maths so that the colour a user picks at a point of a
// wheel is the colour the picture shows there.
#pragma once

#include <QDir>

class QTextStream;

// Writes the wheel pictures into imageFolder and their lines (paths relative
// to qrcDir) into the controls' resource file; false when a file cannot be
// written.
bool DrawColors(const QDir& imageFolder, const QDir& qrcDir, QTextStream& qrc);
