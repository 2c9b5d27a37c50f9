// The pictures of the stand-alone page (src/standalone): the interface's
// buttons, the ruler of the schedule time line, the table tool bar's arrows
// and the zoom buttons, listed in the stand-alone library's resource file.
#pragma once

#include <QDir>
#include <QString>

// 0 when every picture and the resource file are written, else 1.
int DrawStandAlone(const QDir& imageFolder, const QString& qrcPath);
