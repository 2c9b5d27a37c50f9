// Draws the pictures of the shared controls: the cursor of the wide faders
// and the DMX connector of the universe buttons. Shapes only, deterministic.
// The colour wheels, listed in the same resource file, come from DrawColors.cpp.
#include "DrawControls.h"

#include "DrawColors.h"
#include "PictureSet.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <cstdio>

namespace {

// The wide fader's cursor, 38 x 16: a grey cap with a groove across it and
// an orange index line, like a desk fader seen from above.
void DrawSliderCursor(QPainter& p)
{
    const QRectF cap(0.5, 0.5, 37, 15);
    QLinearGradient body(cap.topLeft(), cap.bottomLeft());
    body.setColorAt(0, QColor(250, 250, 252));
    body.setColorAt(0.45, QColor(196, 198, 206));
    body.setColorAt(0.55, QColor(150, 153, 165));
    body.setColorAt(1, QColor(205, 207, 215));
    p.setPen(QPen(QColor(90, 94, 110), 1));
    p.setBrush(body);
    p.drawRoundedRect(cap, 3, 3);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    p.drawLine(QPointF(3, 4.5), QPointF(35, 4.5));
    p.drawLine(QPointF(3, 11.5), QPointF(35, 11.5));
    p.setPen(QPen(kOrange, 2));
    p.drawLine(QPointF(4, 8), QPointF(34, 8));
}

// A three-pin DMX connector face, 18 x 18.
void DrawXlr(QPainter& p)
{
    const QRectF shell(1, 1, 16, 16);
    QLinearGradient metal(shell.topLeft(), shell.bottomRight());
    metal.setColorAt(0, QColor(235, 237, 242));
    metal.setColorAt(1, QColor(130, 134, 148));
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(metal);
    p.drawEllipse(shell);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 44, 60));
    p.drawEllipse(QRectF(3.5, 3.5, 11, 11));
    // Locking notch at the top, pins 1 to 3 below it.
    p.setBrush(QColor(235, 237, 242));
    p.drawRect(QRectF(8, 1.5, 2, 2.5));
    p.setBrush(QColor(245, 205, 90));
    const QPointF pins[3] = {{6.2, 8.2}, {11.8, 8.2}, {9, 12.2}};
    for (const QPointF& pin : pins)
        p.drawEllipse(pin, 1.5, 1.5);
}

} // namespace

int DrawControls(const QDir& imageFolder, const QString& qrcPath)
{
    return WritePictureSet(imageFolder, qrcPath, {
        {"Icons/SliderCursor.png", QSize(38, 16), DrawSliderCursor},
        {"Icons/XLR.png", QSize(18, 18), DrawXlr},
    }, DrawColors);
}
