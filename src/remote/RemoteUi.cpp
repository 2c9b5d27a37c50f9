#include "RemoteUi.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

// The pictures live in this static library; its resource initialiser must be
// pulled in by hand, outside any namespace.
static void InitNimbraImages()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(nimbra_images);
        return true;
    }();
    Q_UNUSED(done);
}

namespace nimbra {

void RegisterPictures()
{
    InitNimbraImages();
}

QString PicturePath(const QString& name)
{
    return QStringLiteral(":/Nimbra/Images/") + name + QStringLiteral(".png");
}

QImage LoadPicture(const QString& path)
{
    RegisterPictures();
    return path.isEmpty() ? QImage() : QImage(path);
}

QPoint RoundedPos(const QPointF& pos)
{
    return QPoint(int(std::floor(pos.x() + 0.5)), int(std::floor(pos.y() + 0.5)));
}

int LevelToPercent(int level)
{
    return ClampLevel(level) * 100 / kMaxLevel;
}

int PercentToLevel(int percent)
{
    // One step above the exact product, so the slider's level reads back as
    // the same percent; 100 gives one past the top, shown as full.
    const int p = qBound(0, percent, 100);
    return p == 0 ? 0 : std::min(kMaxLevel, p * kMaxLevel / 100 + 1);
}

int ClampLevel(int level)
{
    return qBound(0, level, kMaxLevel);
}

} // namespace nimbra
