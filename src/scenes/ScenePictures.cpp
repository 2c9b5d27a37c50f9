#include "ScenePictures.h"

#include "ControlLook.h"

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
    return ControlPicture(QStringLiteral(":/Orvane/Images/") + path);
}

QIcon SceneIcon(const QString& file)
{
    return QIcon(ScenePicture(QStringLiteral("Icons/") + file));
}
