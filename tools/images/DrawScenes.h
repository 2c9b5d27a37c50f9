// The pictures of the scene editors (src/scenes): the scenes window's tool
// bar and the icons of the stand-alone scene lists, listed in the scenes
// library's own resource file, which compiles them in.
#pragma once

#include <QColor>
#include <QDir>
#include <QPointF>
#include <QString>

// 0 when every picture and the resource file are written, else 1.
int DrawScenes(const QDir& imageFolder, const QString& qrcPath);

class QPainter;
// A round plus (add) or minus (remove) mark in color, centred on c.
void ItemBadge(QPainter& p, const QPointF& c, const QColor& color, bool plus);
