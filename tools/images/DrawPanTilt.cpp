// Draws the pan/tilt grid cursors, 17 x 17 with the position at (8, 8).
#include "DrawPanTilt.h"

#include "PictureSet.h"

#include <QPainter>

namespace {

const QSize kCursor(17, 17);

// A ring with a cross through it, open in the middle so the point shows.
void DrawCursorShape(QPainter& p, const QColor& colour)
{
    p.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(3, 3, 11, 11));
    p.drawLine(QPointF(8.5, 0.5), QPointF(8.5, 5));
    p.drawLine(QPointF(8.5, 12), QPointF(8.5, 16.5));
    p.drawLine(QPointF(0.5, 8.5), QPointF(5, 8.5));
    p.drawLine(QPointF(12, 8.5), QPointF(16.5, 8.5));
}

void DrawCursor(QPainter& p) { DrawCursorShape(p, kRed); }

// The start point: the same cursor in green with a filled centre.
void DrawStartCursor(QPainter& p)
{
    DrawCursorShape(p, kGreen);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QRectF(6.5, 6.5, 4, 4));
}

} // namespace

int DrawPanTilt(const QDir& imageFolder, const QString& qrcPath)
{
    return WritePictureSet(imageFolder, qrcPath, {
        {"Icons/Cursor.png", kCursor, DrawCursor},
        {"Icons/StartCursor.png", kCursor, DrawStartCursor},
    });
}
