// The stand-alone page's pictures, loaded once per process and shared.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// path below ":/Orvane/Images/", e.g. "StandAlone/Button.png".
const QPixmap& StandAlonePicture(const QString& path);
QIcon StandAloneIcon(const QString& path);
