/*
 * Turns a colour into the preset drag data that the profile editor's preset lists take, and runs
 * the drag. ColorPicture makes the square swatch that serves both as the payload's picture and as
 * the drag pixmap. Payload streams the preset fields after that picture in a fixed order, and a
 * reader must follow the same order.
 */
#include "ColorDrag.h"

#include "ControlSeams.h"

#include <QDataStream>
#include <QDrag>
#include <QMimeData>
#include <QPixmap>
#include <QWidget>

namespace {

constexpr int kPictureSize = 48;
constexpr qint32 kPresetTypeColor = 1;

QPixmap ColorPicture(const QColor& color)
{
    QPixmap picture(kPictureSize, kPictureSize);
    picture.fill(color);
    return picture;
}

QByteArray Payload(const QPixmap& picture, const QColor& color)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // The colour is rebuilt from its components, so its alpha is always 255 whatever alpha the
    // caller's colour had.
    out << picture
        << kPresetTypeColor                      // preset type: one colour
        << QStringLiteral("Color")               // preset name
        << QStringLiteral("")                    // picture path: none
        << qint32(0)                             // variant
        << quint32(QColor(color.red(), color.green(), color.blue()).rgba())   // colour 1, 0xFFRRGGBB
        << qint32(0) << qint32(0) << qint32(0);  // colours 2 to 4
    return data;
}

} // namespace

QByteArray ColorPresetPayload(const QColor& color)
{
    return Payload(ColorPicture(color), color);
}

void StartColorDrag(QWidget* source, const QColor& color)
{
    const QPixmap picture = ColorPicture(color);
    auto* mime = new QMimeData;
    mime->setData(kPresetMimeType, Payload(picture, color));
    auto* drag = new QDrag(source);   // deletes itself with its source or after exec
    drag->setMimeData(mime);
    drag->setPixmap(picture);
    // A hot spot of 24, 24 keeps the pixmap centred on the cursor.
    drag->setHotSpot(QPoint(kPictureSize / 2, kPictureSize / 2));
    ControlSeams().ExecDrag(drag, Qt::MoveAction);
}
