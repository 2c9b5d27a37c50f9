// The scene editors' pictures, compiled into this library (scenes_images.qrc,
// written by the picture tool) under ":/Orvane/Images/".
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// A picture by its path below ":/Orvane/Images/", e.g. "Icons/Play.png";
// loaded once and kept for the life of the process.
const QPixmap& ScenePicture(const QString& path);
QIcon SceneIcon(const QString& file);   // "Icons/" + file
