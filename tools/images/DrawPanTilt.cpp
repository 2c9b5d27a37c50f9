// Draws the pan/tilt grid cursors, 16 x 16, centred on (8, 8).
#include "DrawPanTilt.h"

#include "PictureSet.h"

#include <QPainter>

namespace {

const QSize kCursor(16, 16);

// A ring with a cross through it, open in the middle so the point shows.
void DrawCursorShape(QPainter& p, const QColor& colour)
{
    p.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    p.drawLine(QPointF(8, 1), QPointF(8, 4.5));
    p.drawLine(QPointF(8, 11.5), QPointF(8, 15));
    p.drawLine(QPointF(1, 8), QPointF(4.5, 8));
    p.drawLine(QPointF(11.5, 8), QPointF(15, 8));
}

void DrawCursor(QPainter& p) { DrawCursorShape(p, kRed); }

// The start point: the same cursor in green with a filled centre.
void DrawStartCursor(QPainter& p)
{
    DrawCursorShape(p, kGreen);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QRectF(6, 6, 4, 4));
}

} // namespace

int DrawPanTilt(const QDir& imageFolder, const QString& qrcPath)
{
    return WritePictureSet(imageFolder, qrcPath, {
        {"Icons/Cursor.png", kCursor, DrawCursor},
        {"Icons/StartCursor.png", kCursor, DrawStartCursor},
    });
}
