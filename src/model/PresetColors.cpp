/*
 * Paints a preset swatch into a rectangle with plain QPainter fills, choosing the layout from the
 * colour count after clamping it to one to four.
 */
#include "PresetColors.h"

#include <QPainter>
#include <QPolygonF>

void PaintPresetColors(QPainter& painter, const QRect& rect, int count,
                       const std::array<QColor, 4>& colors)
{
    count = qBound(1, count, 4);
    const int x = rect.left();
    const int y = rect.top();
    const int w = rect.width();
    const int h = rect.height();
    // Odd sizes give the extra pixel to the right and bottom parts: a width of 25 gives a left
    // half of 12 and a right half of 13.
    const int halfW = w / 2;
    const int halfH = h / 2;

    switch (count) {
    case 1:
        painter.fillRect(rect, colors[0]);
        break;
    case 2:
    case 3:
        painter.fillRect(QRect(x, y, halfW, h), colors[0]);
        // colors[count - 1] is the second colour for a count of two and the third for a count of
        // three, whose second colour goes into the triangle.
        painter.fillRect(QRect(x + halfW, y, w - halfW, h), colors[count - 1]);
        if (count == 3) {
            // Outer edges of the rectangle, so the triangle meets the corners exactly.
            const QPolygonF triangle({QPointF(x, y), QPointF(x + w, y), QPointF(x + w / 2.0, y + h)});
            // Saved and restored so the pen and brush set for the triangle do not carry over into
            // the caller's painter.
            painter.save();
            painter.setPen(Qt::NoPen);
            painter.setBrush(colors[1]);
            painter.drawPolygon(triangle);
            painter.restore();
        }
        break;
    default:
        painter.fillRect(QRect(x, y, halfW, halfH), colors[0]);
        painter.fillRect(QRect(x + halfW, y, w - halfW, halfH), colors[1]);
        painter.fillRect(QRect(x, y + halfH, halfW, h - halfH), colors[2]);
        painter.fillRect(QRect(x + halfW, y + halfH, w - halfW, h - halfH), colors[3]);
        break;
    }
}
