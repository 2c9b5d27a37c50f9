#include "RemoteUi.h"

#include <QHash>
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
    if (path.isEmpty())
        return QImage();
    // The compiled-in pictures are decoded once and shared, so a list of
    // thousands of entries holds one copy of its icon.
    static QHash<QString, QImage> cache;
    const bool resource = path.startsWith(QLatin1String(":/"));
    if (resource) {
        const auto found = cache.constFind(path);
        if (found != cache.constEnd())
            return *found;
    }
    const QImage image(path);
    // Unknown paths are not kept: a settings file may name any number of them.
    if (resource && !image.isNull())
        cache.insert(path, image);
    return image;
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
