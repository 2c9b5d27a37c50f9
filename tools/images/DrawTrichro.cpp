// Draws the direction button's arrows: a shaft and a filled head, pointing
// left for a pattern run backwards and right for one run forwards.
#include "DrawTrichro.h"

#include "PictureSet.h"

#include <QPainter>
#include <QPainterPath>

namespace {

void DrawArrow(QPainter& p, bool left)
{
    if (left) {
        p.translate(20, 0);
        p.scale(-1, 1);
    }
    p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3, 8), QPointF(12, 8));
    QPainterPath head;
    head.moveTo(11, 3);
    head.lineTo(18, 8);
    head.lineTo(11, 13);
    head.closeSubpath();
    p.setPen(InkPen(1.0));
    p.setBrush(kOrange);
    p.drawPath(head);
}

} // namespace

int DrawTrichro(const QDir& imageFolder, const QString& qrcPath)
{
    const std::vector<Picture> pictures{
        {QStringLiteral("Icons/DirLeft.png"), QSize(20, 16), [](QPainter& p) { DrawArrow(p, true); }},
        {QStringLiteral("Icons/DirRight.png"), QSize(20, 16), [](QPainter& p) { DrawArrow(p, false); }},
    };
    return WritePictureSet(imageFolder, qrcPath, pictures);
}
