/*
 * Registers this library's compiled picture resources on first use: the select picture is loaded
 * once into a function-local static, and the fixtures window's resources are registered once
 * behind a static flag.
 */
#include "ViewPictures.h"

#include <QPixmap>

static void InitViewImages()
{
    Q_INIT_RESOURCE(view_images);
}

const QPixmap& SelectPicture()
{
    static const QPixmap picture = [] {
        InitViewImages();
        return QPixmap(QStringLiteral(":/Orvane/Images/Fixtures/2D/Select.png"));
    }();
    return picture;
}

static void InitFixturesWndImages()
{
    Q_INIT_RESOURCE(fixtureswnd_images);
}

void InitFixturesWndPictures()
{
    static const bool registered = [] {
        InitFixturesWndImages();
        return true;
    }();
    Q_UNUSED(registered)
}
