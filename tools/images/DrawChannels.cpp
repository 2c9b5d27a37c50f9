// Draws the preset stand-in pictures, 32 x 32, shapes only, deterministic.
#include "DrawChannels.h"

#include "PictureSet.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

const QSize kPreset(32, 32);

// A preset without a picture: a grey disc with a question mark.
void DrawUndefined(QPainter& p)
{
    p.setPen(InkPen(1.6));
    p.setBrush(QColor(225, 225, 232));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(11, 8, 10, 9), 180 * 16, -270 * 16);
    p.drawLine(QPointF(16, 17), QPointF(16, 19.5));
    p.drawPoint(QPointF(16, 24));
}

// The full-range dimmer: a beam fading from white to black.
void DrawDimmer(QPainter& p)
{
    QLinearGradient ramp(QPointF(0, 4), QPointF(0, 28));
    ramp.setColorAt(0, QColor(255, 250, 220));
    ramp.setColorAt(1, QColor(20, 20, 30));
    p.setPen(InkPen(1.6));
    p.setBrush(ramp);
    p.drawPolygon(QPolygonF({QPointF(12, 4), QPointF(20, 4), QPointF(28, 28), QPointF(4, 28)}));
}

} // namespace

int DrawChannels(const QDir& imageFolder, const QString& qrcPath)
{
    return WritePictureSet(imageFolder, qrcPath, {
        {"Presets/Undef.png", kPreset, DrawUndefined},
        {"Presets/Dimmer.png", kPreset, DrawDimmer},
    });
}
