#include "StandAlonePictures.h"

#include "ControlLook.h"
#include "ScenePictures.h"

// At global scope because the macro declares the registration function.
static void RegisterStandAlonePictures()
{
    Q_INIT_RESOURCE(standalone_images);
}

const QPixmap& StandAlonePicture(const QString& path)
{
    // The scene marks (small button, remote, contact) live with the scenes library.
    static const bool registered = (RegisterStandAlonePictures(), ScenePicture(QString()), true);
    Q_UNUSED(registered)
    return ControlPicture(QStringLiteral(":/Orvane/Images/") + path);
}

QIcon StandAloneIcon(const QString& path)
{
    return QIcon(StandAlonePicture(path));
}
