// Small helpers shared by the remote's self-painted controls: the compiled-in
// pictures under ":/Nimbra/Images/", press positions rounded the way the
// controls hit-test them, and the 0-255 slider level against the 0-100
// percent of the remote protocol.
#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QString>

namespace nimbra {

constexpr int kMaxLevel = 255;

// Makes the compiled-in pictures reachable by path (QIcon, QImage); the
// loaders below do it themselves.
void RegisterPictures();
// ":/Nimbra/Images/<name>.png"
QString PicturePath(const QString& name);
// Loads a picture by path; an unknown path gives a null image. Compiled-in
// pictures (":/...") are decoded once and shared.
QImage LoadPicture(const QString& path);
inline QImage Picture(const QString& name) { return LoadPicture(PicturePath(name)); }

// Nearest whole pixel, halves upward.
QPoint RoundedPos(const QPointF& pos);

// What the read-outs show and the commands send: level × 100 / 255, truncated.
int LevelToPercent(int level);
// A received percentage on a slider: 0 for 0, else percent × 255 / 100 + 1
// (truncated; 100 shows as full), so every percent reads back as itself;
// values out of 0-100 are held to it.
int PercentToLevel(int percent);
// A received level held to 0-255.
int ClampLevel(int level);

} // namespace nimbra
