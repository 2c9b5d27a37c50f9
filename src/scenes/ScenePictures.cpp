#include "ScenePictures.h"

#include <QHash>

// Static libraries register their resources only when asked; at global scope
// because the macro declares the registration function.
static void RegisterScenePictures()
{
    Q_INIT_RESOURCE(scenes_images);
}

const QPixmap& ScenePicture(const QString& path)
{
    static const bool registered = (RegisterScenePictures(), true);
    Q_UNUSED(registered)
    static QHash<QString, QPixmap> cache;
    auto it = cache.find(path);
    if (it == cache.end())
        it = cache.insert(path, QPixmap(QStringLiteral(":/Orvane/Images/") + path));
    return *it;
}

QIcon SceneIcon(const QString& file)
{
    return QIcon(ScenePicture(QStringLiteral("Icons/") + file));
}
