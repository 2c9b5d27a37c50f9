// Draws the 32 x 32 tool-bar icons of the steps windows: a step is drawn as
// a level bar that rises (the fade) and stays (the hold). Shapes only,
// deterministic.
#include "DrawSteps.h"

#include "DrawScenes.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QSize kIcon(32, 32);

// One step: a ramp up and a plateau on a card.
void StepCard(QPainter& p, const QRectF& r)
{
    p.setPen(InkPen(1.6));
    p.setBrush(kPaper);
    p.drawRoundedRect(r, 2, 2);
    QPainterPath level;
    // For the 20 px card at (3, 4) the points are (5, 22), (11, 11) and (21, 11), then down to
    // (21, 22); the closed area under the level is filled first.
    level.moveTo(r.left() + 2, r.bottom() - 2);
    level.lineTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.35);
    level.lineTo(r.right() - 2, r.top() + r.height() * 0.35);
    level.lineTo(r.right() - 2, r.bottom() - 2);
    level.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(180, 180, 255));
    p.drawPath(level);
    p.setPen(QPen(kBlue, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The same three points are stroked last without the closing edges, so only the rise and the
    // plateau get the blue line.
    p.drawPolyline(QPolygonF({QPointF(r.left() + 2, r.bottom() - 2),
                              QPointF(r.left() + r.width() * 0.4, r.top() + r.height() * 0.35),
                              QPointF(r.right() - 2, r.top() + r.height() * 0.35)}));
}

void DrawAddStep(QPainter& p)
{
    StepCard(p, QRectF(3, 4, 20, 20));
    ItemBadge(p, QPointF(23, 23), kGreen, true);
}

void DrawDelStep(QPainter& p)
{
    StepCard(p, QRectF(3, 4, 20, 20));
    ItemBadge(p, QPointF(23, 23), kRed, false);
}

// A stopwatch.
void DrawTime(QPainter& p)
{
    p.setPen(InkPen(1.6));
    p.setBrush(kInk);
    p.drawRect(QRectF(13.5, 2.5, 5, 3));
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(16, 18), 11, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(180, 180, 255));
    // In sixteenths of a degree, the shaded sector starts at 12 o'clock and sweeps 120° clockwise,
    // with radius 9 inside the dial of radius 11.
    p.drawPie(QRectF(7, 9, 18, 18), 90 * 16, -120 * 16);
    p.setPen(QPen(kInk, 1.2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i) {
        // Each tick is drawn from the dial centre turned by i × 30°, and save and restore undo the
        // turn before the next one; ticks at i 0, 3, 6 and 9 run 2.5 px, the rest 1.3.
        p.save();
        p.translate(16, 18);
        p.rotate(i * 30);
        p.drawLine(QPointF(0, -10), QPointF(0, i % 3 == 0 ? -7.5 : -8.7));
        p.restore();
    }
    p.setPen(QPen(kRed, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 18), QPointF(23, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(16, 18), 1.8, 1.8);
}

} // namespace

std::vector<Picture> StepsPictures()
{
    return {
        {"Icons/AddStep.png", kIcon, DrawAddStep},
        {"Icons/DelStep.png", kIcon, DrawDelStep},
        {"Icons/Time.png", kIcon, DrawTime},
    };
}
