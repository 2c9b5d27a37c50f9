// Shapes only, no text: running it twice gives the same bytes.
#include "DrawCatalogue.h"

#include "PictureSet.h"
#include "PresetCatalogue.h"

#include <QConicalGradient>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <functional>
#include <map>

namespace {

using Draw = std::function<void(QPainter&)>;

constexpr double kPi = 3.14159265358979323846;
constexpr int kItem = 64;    // the other kinds' pictures
constexpr int kGobo = 128;   // gobos and patterns can be zoomed to 128
// Motifs sit two pixels above the middle of the 64 by 64 item square, which leaves a little more
// room along the bottom edge, where PulseMark puts its graph.
const QPointF kCentre(32, 30);
const QColor kLight(255, 236, 150);
const QColor kMetal(40, 40, 48);
const QColor kSteel(150, 156, 170);

// Turns an angle and radius into a point, with angles in degrees counterclockwise from the
// positive x axis, the same convention QPainter uses for arcs.
QPointF Polar(const QPointF& c, double r, double degrees)
{
    const double a = degrees * kPi / 180;
    // The y term is subtracted because screen y grows downward, so 90 degrees points up:
    // Polar((32,30), 10, 90) gives (32,20).
    return QPointF(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
}

// ------------------------------------------------------------------- the arrow

void DrawArrowTop(QPainter& p)
{
    // The top, middle and bottom arrow pieces all have their shaft edges at x 8 and x 16, so the
    // three pictures line up when placed one under another.
    p.setPen(QPen(kInk, 1));
    p.setBrush(kOrange);
    // The head spans the full 24 pixel width at y 16 and narrows to a point at (12,1). The shaft
    // then runs down to the bottom of the 24 pixel tall picture, so it meets the middle piece.
    p.drawPolygon(QPolygonF(QVector<QPointF>{QPointF(12, 1), QPointF(23, 16), QPointF(16, 16), QPointF(16, 24), QPointF(8, 24),
                             QPointF(8, 16), QPointF(1, 16)}));
}

void DrawArrowMid(QPainter& p)
{
    // The fill is inset half a pixel on each side, so the one pixel edge lines drawn next at x 8
    // and x 16 are not painted over.
    p.fillRect(QRectF(8.5, 0, 7, 8), kOrange);
    p.setPen(QPen(kInk, 1));
    p.drawLine(QPointF(8, 0), QPointF(8, 8));
    p.drawLine(QPointF(16, 0), QPointF(16, 8));
}

void DrawArrowBottom(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kOrange);
    // The shaft runs from y 0 to 8, then flares out to a wider base at y 11, which fills the 12
    // pixel tall bottom piece.
    p.drawPolygon(QPolygonF(QVector<QPointF>{QPointF(8, 0), QPointF(16, 0), QPointF(16, 8), QPointF(20, 11), QPointF(4, 11),
                             QPointF(8, 8)}));
}

// --------------------------------------------------------------- marks on items

// A bent arrow round the item: clockwise, counter clockwise or both ways.
void RotationMark(QPainter& p, int direction, const QPointF& c = kCentre, double r = 25)
{
    // Starts with the round capped pen used for the arc. The head lambda switches to a fill and a
    // thin pen, then restores this pen so a second arc drawn afterwards looks the same.
    p.setPen(QPen(kOrange, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    const auto head = [&](double at, int dir) {
        const QPointF tip = Polar(c, r, at);
        // The head points along the direction of travel. For clockwise (dir 1) at 30 degrees the
        // tangent is -60 degrees, down and to the right; for counterclockwise (dir -1) at 330
        // degrees it is 420, which is 60 degrees, up and to the right.
        const double tangent = at - dir * 90;
        p.setBrush(kOrange);
        p.setPen(QPen(kOrange, 1));
        // The triangle's tip sits 7 pixels ahead along the tangent, and its two back corners sit 5
        // pixels out at plus and minus 120 degrees.
        p.drawPolygon(QPolygonF(QVector<QPointF>{tip + (Polar(QPointF(), 7, tangent)), tip + Polar(QPointF(), 5, tangent + 120),
                                 tip + Polar(QPointF(), 5, tangent - 120)}));
        p.setPen(QPen(kOrange, 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
    };
    // Direction 0 passes both tests, so it draws the top clockwise arrow and the bottom
    // counterclockwise arrow together.
    if (direction >= 0) {   // clockwise: from the top left over to the right
        p.drawArc(box, 150 * 16, -120 * 16);
        head(30, 1);
    }
    // Counterclockwise arc along the bottom: it starts at 210 degrees and sweeps +120 (in Qt's
    // sixteenths of a degree) to end at 330, where the head is drawn.
    if (direction <= 0) {
        p.drawArc(box, 210 * 16, 120 * 16);
        head(330, -1);
    }
}

// Ticks round the item and a pointer on one of them.
void IndexMark(QPainter& p, const QPointF& c = kCentre, double r = 27)
{
    p.setPen(QPen(kInk, 1.5, Qt::SolidLine, Qt::RoundCap));
    // Twelve ticks, one every 30 degrees, each running from r-3 out to r.
    for (int a = 0; a < 360; a += 30)
        p.drawLine(Polar(c, r - 3, a), Polar(c, r, a));
    p.setPen(QPen(kOrange, 3, Qt::SolidLine, Qt::RoundCap));
    // The pointer always aims at 60 degrees, up and to the right, and stops 2 pixels short of the
    // tick ring.
    p.drawLine(c, Polar(c, r - 2, 60));
}

// A small graph at the bottom right: the level opening, closing or both.
void PulseMark(QPainter& p, int variant)
{
    // The graph box spans x 38 to 62 and y 44 to 62. With the 3 pixel inset, l = 41, t = 47, b =
    // 59 and w = 18.
    const QRectF r(38, 44, 24, 18);
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRoundedRect(r, 3, 3);
    p.setPen(QPen(kOrange, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double l = r.left() + 3, t = r.top() + 3, b = r.bottom() - 3, w = r.width() - 6;
    // Variant 0 is a rising line, variant 1 a falling line, and any other value a peak that rises
    // to the middle and falls again. These are the values ItemDrawing's variantOf returns.
    if (variant == 0)
        p.drawPolyline(QPolygonF(QVector<QPointF>{QPointF(l, b), QPointF(l + w, t)}));
    else if (variant == 1)
        p.drawPolyline(QPolygonF(QVector<QPointF>{QPointF(l, t), QPointF(l + w, b)}));
    else
        p.drawPolyline(QPolygonF(QVector<QPointF>{QPointF(l, b), QPointF(l + w / 2, t), QPointF(l + w, b)}));
}

// A thick diagonal from the bottom left to the top right, drawn over a finished motif to show it
// as off.
void Strike(QPainter& p)
{
    p.setPen(QPen(kRed, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 54), QPointF(54, 8));
}

// ---------------------------------------------------------------------- motifs

void Disc(QPainter& p, const QColor& fill, double r = 20, const QPointF& c = kCentre)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(fill);
    p.drawEllipse(c, r, r);
}

// The shutter's six blades each run from radius inner at angle a out to the rim at a + 40 degrees,
// which gives the skewed iris look.
void Shutter(QPainter& p, bool open)
{
    Disc(p, open ? kLight : kMetal);
    p.setPen(QPen(open ? kGrey : kSteel, 1.5));
    // Open blades start 11 pixels out, so a light hole of radius 11 stays clear and is outlined
    // below. Closed blades all meet at the centre over a metal disc.
    const double inner = open ? 11 : 0;
    for (int a = 0; a < 360; a += 60)
        p.drawLine(Polar(kCentre, inner, a), Polar(kCentre, 20, a + 40));
    if (open) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(kCentre, 11, 11);
    }
}

// A lightning bolt on a metal disc. It is used for the strobe item and, with a strike across it,
// for strobe off.
void Bolt(QPainter& p)
{
    Disc(p, kMetal);
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(255, 220, 60));
    p.drawPolygon(QPolygonF(QVector<QPointF>{QPointF(36, 12), QPointF(24, 32), QPointF(31, 32), QPointF(27, 48), QPointF(41, 26),
                             QPointF(34, 26), QPointF(39, 12)}));
}

void Burst(QPainter& p)
{
    QPolygonF star;
    // 24 vertices 15 degrees apart, with even ones at radius 24 and odd ones at radius 10, make a
    // twelve pointed star.
    for (int i = 0; i < 24; ++i)
        star << Polar(kCentre, i % 2 ? 10 : 24, i * 15);
    p.setPen(QPen(QColor(230, 170, 30), 1));
    p.setBrush(QColor(255, 240, 120));
    p.drawPolygon(star);
    p.setBrush(Qt::white);
    p.drawEllipse(kCentre, 7, 7);
}

void Bulb(QPainter& p, bool lit)
{
    p.setPen(QPen(kInk, 1.5));
    // The gradient's centre and radius (18) are slightly larger than the bulb itself (15), so its
    // outermost colour is never quite reached at the glass edge.
    QRadialGradient glow(QPointF(32, 24), 18);
    glow.setColorAt(0, lit ? Qt::white : QColor(230, 230, 230));
    glow.setColorAt(1, lit ? QColor(255, 210, 60) : QColor(150, 150, 150));
    p.setBrush(glow);
    p.drawEllipse(QPointF(32, 24), 15, 15);
    p.setBrush(kSteel);
    // The screw base sits under the glass from y 38 to 48, with one line across it at y 43.
    p.drawRect(QRectF(26, 38, 12, 10));
    p.drawLine(QPointF(26, 43), QPointF(38, 43));
    if (lit) {
        p.setPen(QPen(QColor(240, 180, 40), 2, Qt::SolidLine, Qt::RoundCap));
        // Five rays at 0, 45, 90, 135 and 180 degrees cover only the upper half, running from
        // radius 19 to 25 around the glass centre.
        for (int a = 0; a <= 180; a += 45)
            p.drawLine(Polar(QPointF(32, 24), 19, a), Polar(QPointF(32, 24), 25, a));
    }
}

// A fader on the left edge, graded bright at the top and dark at the bottom, with a knob at y
// 24–30, drawn beside a lit bulb.
void DimmerLevel(QPainter& p)
{
    QLinearGradient g(QPointF(0, 10), QPointF(0, 50));
    g.setColorAt(0, QColor(255, 230, 80));
    g.setColorAt(1, QColor(60, 50, 20));
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(4, 8, 10, 44), 3, 3);
    p.setBrush(kSteel);
    p.drawRoundedRect(QRectF(2, 24, 14, 6), 2, 2);
    Bulb(p, true);
}

void Iris(QPainter& p)
{
    Disc(p, kMetal);
    QPolygonF aperture;
    // The opening is an octagon of radius 10, its corners turned 22.5 degrees so a flat side faces
    // up.
    for (int a = 0; a < 360; a += 45)
        aperture << Polar(kCentre, 10, a + 22.5);
    p.setPen(QPen(kSteel, 1));
    p.setBrush(kLight);
    p.drawPolygon(aperture);
    // Each blade edge runs from an octagon corner out to the rim 37.5 degrees further round, which
    // gives the twisted look of iris leaves.
    for (int a = 0; a < 360; a += 45)
        p.drawLine(Polar(kCentre, 10, a + 22.5), Polar(kCentre, 20, a + 60));
}

void Zoom(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(255, 236, 150, 200));
    // The beam widens from the lens at x 12 (8 pixels tall) to x 54 (40 pixels tall). It is drawn
    // first so the lens housing covers its narrow end.
    p.drawPolygon(QPolygonF(QVector<QPointF>{QPointF(12, 26), QPointF(12, 34), QPointF(54, 50), QPointF(54, 10)}));
    p.setBrush(kMetal);
    p.drawRoundedRect(QRectF(4, 22, 10, 16), 2, 2);
    // The dashed line across the beam at x 40 marks a cross section of the beam.
    p.setPen(QPen(kInk, 1.5, Qt::DashLine));
    p.drawLine(QPointF(40, 14), QPointF(40, 46));
}

// Orange crosshair ticks stop at the disc edge, 12 pixels long on each side, around an outer ring
// of radius 12 and an inner ring of radius 4.
void Focus(QPainter& p)
{
    Disc(p, Qt::white);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(kCentre, 12, 12);
    p.drawEllipse(kCentre, 4, 4);
    p.setPen(QPen(kOrange, 2));
    p.drawLine(QPointF(32, 6), QPointF(32, 18));
    p.drawLine(QPointF(32, 42), QPointF(32, 54));
    p.drawLine(QPointF(8, 30), QPointF(20, 30));
    p.drawLine(QPointF(44, 30), QPointF(56, 30));
}

void Flake(QPainter& p, const QPointF& c, double r, const QColor& colour)
{
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
    // Six arms, each with two side branches that start at 60 percent of the arm, are 30 percent of
    // r long and spread at plus and minus 40 degrees.
    for (int a = 0; a < 360; a += 60) {
        p.drawLine(c, Polar(c, r, a));
        const QPointF mid = Polar(c, r * 0.6, a);
        p.drawLine(mid, mid + Polar(QPointF(), r * 0.3, a + 40));
        p.drawLine(mid, mid + Polar(QPointF(), r * 0.3, a - 40));
    }
}

// A snowflake of radius 16 on a pale blue disc of radius 20, so the arms stay inside the disc.
void Frost(QPainter& p)
{
    Disc(p, QColor(215, 235, 250));
    Flake(p, kCentre, 16, kBlue);
}

// Eight colours, shared by the colour wheel, the roller and the Mosaic gobo, which uses only the
// first seven.
const QColor kWheelColours[8] = {QColor(230, 40, 40),  QColor(250, 150, 30), QColor(250, 230, 40),
                                 QColor(60, 190, 70),  QColor(40, 200, 220), QColor(50, 90, 230),
                                 QColor(160, 70, 220), QColor(240, 240, 240)};

void ColourWheel(QPainter& p, double r = 20, const QPointF& c = kCentre)
{
    Disc(p, kSteel, r, c);
    for (int i = 0; i < 8; ++i) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(kWheelColours[i]);
        // With the default r = 20 the spots sit 12.4 out and have radius 5.6, so they reach 18 and
        // stay inside the disc.
        p.drawEllipse(Polar(c, r * 0.62, i * 45), r * 0.28, r * 0.28);
    }
}

void GoboWheel(QPainter& p)
{
    Disc(p, kSteel);
    for (int i = 0; i < 6; ++i) {
        // Six holes 60 degrees apart at radius 12.5. Each has a metal ring of radius 6 with a
        // light centre.
        const QPointF h = Polar(kCentre, 12.5, i * 60);
        p.setPen(QPen(kInk, 1));
        p.setBrush(kMetal);
        p.drawEllipse(h, 6, 6);
        p.setBrush(kLight);
        // The light centres alternate between radius 3.5 and 2.5, so neighbouring gobos look
        // different.
        p.drawEllipse(h, i % 2 ? 2.5 : 3.5, i % 2 ? 2.5 : 3.5);
    }
}

void Star(QPainter& p, const QPointF& c, double r, int points, const QColor& fill)
{
    QPolygonF star;
    // 2·points vertices, starting at the top (90 degrees) and stepping 180/points degrees; even
    // ones are at r and odd ones at 0.45·r. For 5 points the step is 36 degrees.
    for (int i = 0; i < 2 * points; ++i)
        star << Polar(c, i % 2 ? r * 0.45 : r, 90 + i * 180.0 / points);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPolygon(star);
}

// A light five pointed star of radius 15 on a metal disc, the same star the gobo plates use at
// larger sizes.
void Gobo(QPainter& p)
{
    Disc(p, kMetal);
    Star(p, kCentre, 15, 5, kLight);
}

// A triangular prism lit by a gradient from the bottom left to the top right, with a centre line
// that suggests a ridge.
void PrismGlass(QPainter& p)
{
    QLinearGradient g(QPointF(14, 48), QPointF(50, 12));
    g.setColorAt(0, QColor(180, 220, 250));
    g.setColorAt(1, QColor(240, 250, 255));
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(g);
    p.drawPolygon(QPolygonF(QVector<QPointF>{QPointF(32, 8), QPointF(54, 48), QPointF(10, 48)}));
    p.setPen(QPen(kInk, 1));
    p.drawLine(QPointF(32, 8), QPointF(32, 48));
}

void Roller(QPainter& p)
{
    p.setPen(QPen(kInk, 1.5));
    for (int i = 0; i < 6; ++i) {
        p.setBrush(kWheelColours[i]);
        // Six colour bands, each 7.3 pixels wide, cover x 10 to 53.8. The steel end rollers at x 6
        // to 12 and 52 to 58 are drawn afterwards, so they overlap the outer bands.
        p.drawRect(QRectF(10 + i * 7.3, 14, 7.3, 32));
    }
    p.setBrush(kSteel);
    p.drawRoundedRect(QRectF(6, 10, 6, 40), 2, 2);
    p.drawRoundedRect(QRectF(52, 10, 6, 40), 2, 2);
}

// A neutral disc with a hand pointing up. ItemDrawing uses it as the rotation motif when the file
// name matches none of the known motifs.
void PlainDisc(QPainter& p)
{
    Disc(p, QColor(220, 224, 235));
    p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(kCentre, Polar(kCentre, 14, 90));
    p.setBrush(kInk);
    p.drawEllipse(kCentre, 3, 3);
}

// The prism's beams: facets on a circle, a centre one, or in a line.
void PrismFacets(QPainter& p, int facets, bool centre, bool line)
{
    Disc(p, QColor(225, 240, 252), 24);
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(255, 205, 60));
    const double spot = 5;
    // A row without a centre spot places its spots 11 pixels apart, centred on x 32. For example,
    // facets 3 gives x 21, 32 and 43 at y 30.
    if (line && !centre) {
        for (int i = 0; i < facets; ++i)
            p.drawEllipse(QPointF(32 - (facets - 1) * 5.5 + i * 11, 30), spot, spot);
        return;
    }
    // When there is a centre spot it counts as one of the facets, so only facets − 1 are placed
    // around or along the row.
    const int around = centre ? facets - 1 : facets;
    const double r = line ? 15 : 13;
    for (int i = 0; i < around; ++i) {
        // A ring starts at the top and spaces spots evenly at radius 13. A line with a centre spot
        // puts the others in a row at y 21, 12 pixels apart. For example, 5 facets gives x 14, 26,
        // 38 and 50, with the centre spot below at (32,40).
        const QPointF at = line ? QPointF(32 - (around - 1) * 6 + i * 12, 21) : Polar(kCentre, r, 90 + i * 360.0 / around);
        p.drawEllipse(at, spot, spot);
    }
    // The centre spot goes in the middle of the disc for a ring, and below the row for a line.
    if (centre)
        p.drawEllipse(line ? QPointF(32, 40) : kCentre, spot, spot);
}

void Filter(QPainter& p)
{
    const QColor glass[3] = {QColor(40, 200, 230, 170), QColor(230, 50, 200, 170), QColor(250, 230, 40, 170)};
    p.setPen(QPen(kInk, 1));
    for (int i = 0; i < 3; ++i) {
        p.setBrush(glass[i]);
        // Three translucent squares, each shifted 12 right and 6 down from the last, so where they
        // overlap the colours mix.
        p.drawRoundedRect(QRectF(8 + i * 12, 12 + i * 6, 26, 26), 3, 3);
    }
}

void Speed(QPainter& p)
{
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::white);
    // The upper half of a circle of radius 24 around (32,36) forms the gauge face, since the pie
    // spans 0 to 180 degrees.
    p.drawPie(QRectF(8, 12, 48, 48), 0, 180 * 16);
    QConicalGradient g(QPointF(32, 36), 180);
    p.setPen(QPen(kInk, 1.5, Qt::SolidLine, Qt::RoundCap));
    // Seven ticks, one every 30 degrees across the half circle, from radius 18 to 22.
    for (int a = 0; a <= 180; a += 30)
        p.drawLine(Polar(QPointF(32, 36), 18, a), Polar(QPointF(32, 36), 22, a));
    p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap));
    // The needle points to 40 degrees, towards the right, fast end of the gauge.
    p.drawLine(QPointF(32, 36), Polar(QPointF(32, 36), 18, 40));
    p.setBrush(kInk);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(32, 36), 3, 3);
}

void Cloud(QPainter& p)
{
    QPainterPath cloud;
    // Winding fill plus simplified() merges the three puffs and the base into one outline. Without
    // the merge, the pen would also stroke the edges where the shapes overlap.
    cloud.setFillRule(Qt::WindingFill);
    cloud.addEllipse(QPointF(22, 34), 12, 10);
    cloud.addEllipse(QPointF(34, 26), 14, 13);
    cloud.addEllipse(QPointF(45, 35), 11, 9);
    cloud.addRoundedRect(QRectF(14, 34, 40, 10), 5, 5);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(205, 210, 220));
    p.drawPath(cloud.simplified());
}

void Sound(QPainter& p)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kSteel);
    p.drawPolygon(QPolygonF(QVector<QPointF>{QPointF(10, 24), QPointF(18, 24), QPointF(30, 14), QPointF(30, 46), QPointF(18, 36),
                             QPointF(10, 36)}));
    p.setPen(QPen(kOrange, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Three arcs centred on the speaker's front at (30,30), with radii 7, 14 and 21, each spanning
    // from -45 to +45 degrees on the right side.
    for (int i = 1; i <= 3; ++i)
        p.drawArc(QRectF(30 - i * 7, 30 - i * 7, i * 14, i * 14), -45 * 16, 90 * 16);
}

void Rainbow(QPainter& p)
{
    // The conical gradient starts at the top (90 degrees).
    QConicalGradient g(kCentre, 90);
    // The hues step 0, 60, … 300 degrees, and the last stop (i = 6) wraps back to hue 0. This way
    // the colour where the gradient ends matches where it starts, with no seam.
    for (int i = 0; i <= 6; ++i)
        g.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 230, 250));
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(g);
    p.drawEllipse(kCentre, 22, 22);
}

// Arrows along a path of points: a head at the end, and at the start too when both.
void PathArrow(QPainter& p, const QPolygonF& path, bool both)
{
    p.setPen(QPen(kBlue, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(path);
    const auto head = [&](const QPointF& tip, const QPointF& from) {
        const QPointF d = tip - from;
        // atan2 gets -dy for the same reason Polar negates y, so the angle matches Polar's
        // counterclockwise degrees and the head points along the last segment.
        const double a = std::atan2(-d.y(), d.x()) * 180 / kPi;
        p.setPen(QPen(kBlue, 1));
        p.setBrush(kBlue);
        // The head's tip sits 4 pixels past the line's end, and its back corners sit 8 pixels out
        // at plus and minus 140 degrees.
        p.drawPolygon(QPolygonF(QVector<QPointF>{tip + Polar(QPointF(), 4, a), tip + Polar(QPointF(), 8, a + 140),
                                 tip + Polar(QPointF(), 8, a - 140)}));
    };
    // The path must have at least two points, since the end head's direction comes from the last
    // two points. When both is set, the start head comes from the first two points, pointing
    // backwards.
    head(path.last(), path[path.size() - 2]);
    if (both)
        head(path.first(), path[1]);
}

void Movement(QPainter& p)
{
    QPolygonF wave;
    // The 24 samples from x 8 to 54 give a sine argument from 0 to 46·π/23 = 2π: exactly one full
    // wave of amplitude 12 around y 32, with an arrow at its right end.
    for (int x = 8; x <= 54; x += 2)
        wave << QPointF(x, 32 - 12 * std::sin((x - 8) * kPi / 23));
    PathArrow(p, wave, false);
}

void Laser(QPainter& p, int lines)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kMetal);
    p.drawRoundedRect(QRectF(6, 6, 52, 52), 6, 6);
    const QColor green(60, 255, 90);
    // Zero lines draws a glowing dot instead: a radial gradient that goes white, then green at 30
    // percent, then transparent at the edge, so it fades out.
    if (lines == 0) {
        QRadialGradient glow(kCentre, 10);
        glow.setColorAt(0, Qt::white);
        glow.setColorAt(0.3, green);
        glow.setColorAt(1, Qt::transparent);
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(kCentre, 10, 10);
        return;
    }
    p.setPen(QPen(green, 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < lines; ++i) {
        // One line is centred at y 32. More lines start at y 24 and are 16 apart, so two lines sit
        // at 24 and 40, evenly spaced about the middle.
        const double y = lines == 1 ? 32 : 24 + i * 16;
        p.drawLine(QPointF(14, y), QPointF(50, y));
    }
}

void Fan(QPainter& p, int speed)
{
    Disc(p, QColor(235, 238, 245), 22);
    p.setPen(QPen(kInk, 1));
    p.setBrush(kBlue);
    for (int i = 0; i < 3; ++i) {
        QPainterPath blade;
        blade.moveTo(kCentre);
        // Each blade is a closed pair of curves from the hub, bulging out to about radius 20 and
        // returning. Blades are spaced 120 degrees apart.
        blade.quadTo(Polar(kCentre, 20, i * 120 + 30), Polar(kCentre, 17, i * 120 + 60));
        blade.quadTo(Polar(kCentre, 10, i * 120 + 70), kCentre);
        p.drawPath(blade);
    }
    p.setBrush(kInk);
    p.drawEllipse(kCentre, 3, 3);
    p.setPen(QPen(kOrange, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Each speed step adds a 50 degree arc, 3 pixels further out and rotated 120 degrees from the
    // last. Speed 0 draws none, and speed 3 draws three arcs spread round the fan.
    for (int i = 0; i < speed; ++i)
        p.drawArc(QRectF(32 - 26 - i * 3, 30 - 26 - i * 3, 52 + i * 6, 52 + i * 6), (20 + i * 120) * 16, 50 * 16);
}

// A gear with the automatic programme's number as pips below it.
void Auto(QPainter& p, int n)
{
    const QPointF c(32, 22);
    QPolygonF gear;
    // (i / 2) % 2 switches radius every two vertices, so the 32 vertices form 8 flat topped teeth
    // at radius 16 with gaps at radius 12.
    for (int i = 0; i < 32; ++i)
        gear << Polar(c, (i / 2) % 2 ? 12 : 16, i * 360.0 / 32);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kSteel);
    p.drawPolygon(gear);
    p.setBrush(Qt::white);
    p.drawEllipse(c, 5, 5);
    p.setPen(QPen(kInk, 0.8));
    // Twenty pips in two rows of ten. The first n are orange, so n of 20 or more fills them all
    // and n of 0 or less fills none.
    for (int i = 0; i < 20; ++i) {
        p.setBrush(i < n ? kOrange : QColor(230, 230, 235));
        // Pips are 4.9 pixels apart from x 10, and the second row (i of 10 to 19) sits 7 pixels
        // lower, at y 51.
        p.drawEllipse(QPointF(10 + (i % 10) * 4.9, 44 + (i / 10) * 7), 2.1, 2.1);
    }
}

void Undef(QPainter& p)
{
    p.setPen(QPen(kGrey, 2, Qt::DashLine));
    p.setBrush(QColor(245, 245, 248));
    p.drawRoundedRect(QRectF(8, 6, 48, 48), 6, 6);
    p.setPen(QPen(kInk, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The question mark's hook is two cubic curves from (24,22) over the top and down to (32,36).
    // The dot is drawn below it at y 45.
    QPainterPath mark;
    mark.moveTo(24, 22);
    mark.cubicTo(24, 12, 40, 12, 40, 22);
    mark.cubicTo(40, 29, 32, 29, 32, 36);
    p.drawPath(mark);
    p.setBrush(kInk);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(32, 45), 3, 3);
}

// An undefined colour: a swatch of its own hue, hatched as not yet named.
void UndefColour(QPainter& p, int n)
{
    // The hue advances 18 degrees per number and repeats every 20 (n 1 and 21 both give hue 0).
    // Odd numbers are more saturated than even ones, and numbers above 10 are darker, so nearby
    // numbers still look distinct.
    const QColor colour = QColor::fromHsv(((n - 1) * 18) % 360, n % 2 ? 220 : 150, n > 10 ? 200 : 250);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(colour);
    p.drawEllipse(kCentre, 22, 22);
    // The clip ellipse in the box x 10 to 55 and y 8 to 53 roughly matches the swatch (centre
    // (32,30), radius 22), so the hatching stays on it.
    p.setClipRegion(QRegion(QRect(10, 8, 45, 45), QRegion::Ellipse));
    p.setPen(QPen(QColor(255, 255, 255, 110), 2));
    for (int x = -40; x < 64; x += 8)
        p.drawLine(QPointF(x, 56), QPointF(x + 50, 6));
    // Clipping is turned off again here, because the same painter is used after this function
    // returns.
    p.setClipping(false);
}

void Arrows(QPainter& p, const QString& name)
{
    const double l = 10, r = 54, t = 10, b = 50, m = 30;
    // Each known name maps to a straight blue arrow across the item, and any other name falls
    // through to a vertical arrow with heads at both ends.
    if (name == "LeftRight")
        PathArrow(p, QPolygonF(QVector<QPointF>{QPointF(l, m), QPointF(r, m)}), false);
    else if (name == "RightLeft")
        PathArrow(p, QPolygonF(QVector<QPointF>{QPointF(r, m), QPointF(l, m)}), false);
    else if (name == "LeftRightLeft")
        PathArrow(p, QPolygonF(QVector<QPointF>{QPointF(l, m), QPointF(r, m)}), true);
    else if (name == "UpDown")
        PathArrow(p, QPolygonF(QVector<QPointF>{QPointF(32, t), QPointF(32, b)}), false);
    else if (name == "DownUp")
        PathArrow(p, QPolygonF(QVector<QPointF>{QPointF(32, b), QPointF(32, t)}), false);
    else
        PathArrow(p, QPolygonF(QVector<QPointF>{QPointF(32, t), QPointF(32, b)}), true);
}

// The picture of one catalogue item, chosen by its file name.
Draw ItemDrawing(const QString& picture)
{
    // completeBaseName keeps everything before the last dot, so the matches below compare the name
    // without its extension. The parent folder name is checked first, and bare file names are
    // checked only after all folder cases.
    const QString file = QFileInfo(picture).completeBaseName();
    const QString folder = QFileInfo(picture).dir().dirName();
    // Wraps a motif so the pulse graph is drawn on top of it. The motif is captured by copy, so
    // the returned drawing does not depend on this call's locals.
    const auto pulse = [](Draw motif, int variant) {
        return [=](QPainter& p) {
            motif(p);
            PulseMark(p, variant);
        };
    };
    // A name ending in Op or Open gives 0 (rising), Cl or Close gives 1 (falling), and anything
    // else gives 2 (up and down). Open needs its own test because it does not end in Op.
    const auto variantOf = [&file]() {
        return file.endsWith(QLatin1String("Op")) || file.endsWith(QLatin1String("Open")) ? 0
               : file.endsWith(QLatin1String("Cl")) || file.endsWith(QLatin1String("Close")) ? 1
                                                                                            : 2;
    };
    // The colour number is whatever follows the first five characters of the name. If that is not
    // a number, toInt gives 0.
    if (folder == "Colors")
        return [n = file.mid(5).toInt()](QPainter& p) { UndefColour(p, n); };
    // The programme number is read after the first four characters, in the same way as the colour
    // number above.
    if (folder == "Auto")
        return [n = file.mid(4).toInt()](QPainter& p) { Auto(p, n); };
    if (folder == "Prism") {
        const QString kind = file.mid(5);   // "2F", "5FCL", ...
        // Only the first character of the kind is read as the facet count, and a C or L anywhere
        // in the rest switches on the centre spot or the line layout.
        return [facets = kind.left(1).toInt(), centre = kind.contains('C'), line = kind.contains('L')](QPainter& p) {
            PrismFacets(p, facets, centre, line);
        };
    }
    if (folder == "Rotation") {
        // A name ending in neither Right nor Left gets direction 0, which draws arrows both ways.
        const int direction = file.endsWith(QLatin1String("Right")) ? 1 : file.endsWith(QLatin1String("Left")) ? -1 : 0;
        Draw motif = PlainDisc;
        // GoboWheel is tested before Gobo because both start with Gobo, and the first matching
        // test wins.
        if (file.startsWith(QLatin1String("ColorRot")))
            motif = [](QPainter& p) { ColourWheel(p, 18); };
        else if (file.startsWith(QLatin1String("GoboWheel")))
            motif = GoboWheel;
        else if (file.startsWith(QLatin1String("Gobo")))
            motif = Gobo;
        else if (file.startsWith(QLatin1String("Prism")))
            motif = PrismGlass;
        else if (file.startsWith(QLatin1String("Roller")))
            motif = Roller;
        // The special endings below replace the rotation arrow: Index shows ticks and a pointer,
        // GoboShake shows zigzags on both sides, and RotOff shows both arrows with a strike.
        if (file.endsWith(QLatin1String("Index")))
            return [=](QPainter& p) {
                motif(p);
                IndexMark(p);
            };
        if (file == "GoboShake")
            return [=](QPainter& p) {
                motif(p);
                p.setPen(QPen(kOrange, 2.5, Qt::SolidLine, Qt::RoundCap));
                for (double x : {6.0, 52.0})
                    p.drawPolyline(QPolygonF(QVector<QPointF>{QPointF(x, 18), QPointF(x + 6, 24), QPointF(x, 30), QPointF(x + 6, 36),
                                              QPointF(x, 42)}));
            };
        if (file == "RotOff")
            return [=](QPainter& p) {
                motif(p);
                RotationMark(p, 0);
                Strike(p);
            };
        // Every other rotation item shows its motif with arrows in the direction found above.
        return [=](QPainter& p) {
            motif(p);
            RotationMark(p, direction);
        };
    }
    if (folder == "Shutter") {
        if (file == "ShutterOpen")
            return [](QPainter& p) { Shutter(p, true); };
        if (file == "ShutterClose")
            return [](QPainter& p) { Shutter(p, false); };
        if (file == "BlackOutMoving")
            return [](QPainter& p) {
                Shutter(p, false);
                PathArrow(p, QPolygonF(QVector<QPointF>{QPointF(6, 56), QPointF(22, 52), QPointF(40, 56), QPointF(58, 52)}), false);
            };
        if (file == "ShutterStrob")
            return Bolt;
        if (file == "ShutterStrobOff")
            return [](QPainter& p) {
                Bolt(p);
                Strike(p);
            };
        // Any shutter name not matched above gets the starburst.
        return Burst;
    }
    // The plain Dimmer item gets the fader picture, and the other dimmer items get a lit bulb with
    // the pulse graph chosen by their name ending. Iris, Zoom and Frost below follow the same
    // pattern.
    if (folder == "Dimmer")
        return file == "Dimmer" ? Draw(DimmerLevel) : pulse([](QPainter& p) { Bulb(p, true); }, variantOf());
    if (folder == "Iris")
        return file == "Iris" ? Draw(Iris) : pulse(Iris, variantOf());
    if (folder == "Zoom")
        return file == "Zoom" ? Draw(Zoom) : pulse(Zoom, variantOf());
    if (folder == "Frost")
        return file == "Frost" ? Draw(Frost) : pulse(Frost, variantOf());
    if (folder == "Focus")
        return Focus;
    // Reset gets a smaller disc with a counterclockwise arrow at radius 20. Every other lamp name
    // is drawn as a bulb, lit only for LampOn.
    if (folder == "Lamp") {
        if (file == "Reset")
            return [](QPainter& p) {
                Disc(p, Qt::white, 14);
                RotationMark(p, -1, kCentre, 20);
            };
        return [on = file == "LampOn"](QPainter& p) { Bulb(p, on); };
    }
    if (folder == "Filter")
        return Filter;
    if (folder == "Speed")
        return Speed;
    // Both smoke items show the cloud, and only SmokeOff adds the strike.
    if (folder == "Smoke")
        return [off = file == "SmokeOff"](QPainter& p) {
            Cloud(p);
            if (off)
                Strike(p);
        };
    // From here on items are matched by file name alone, whatever folder they are in.
    if (file == "Sound")
        return Sound;
    if (file == "Color")
        return Rainbow;
    // Every name starting with one of these four words is passed whole to Arrows, which chooses
    // the arrow itself.
    if (file.startsWith(QLatin1String("Left")) || file.startsWith(QLatin1String("Right"))
        || file.startsWith(QLatin1String("Up")) || file.startsWith(QLatin1String("Down")))
        return [file](QPainter& p) { Arrows(p, file); };
    if (file == "Movement")
        return Movement;
    if (file == "LaserPoint")
        return [](QPainter& p) { Laser(p, 0); };
    if (file == "LaserLine")
        return [](QPainter& p) { Laser(p, 1); };
    if (file == "LaserDblLine")
        return [](QPainter& p) { Laser(p, 2); };
    if (file == "Fan10")
        return [](QPainter& p) { Fan(p, 1); };
    if (file == "Fan100")
        return [](QPainter& p) { Fan(p, 3); };
    if (file == "FanOff")
        return [](QPainter& p) {
            Fan(p, 0);
            Strike(p);
        };
    if (file == "Undef")
        return Undef;
    // An empty function tells DrawCatalogue that no picture is known for this name, and it stops
    // with an error.
    return nullptr;
}

// ----------------------------------------------------------- gobos and patterns

const QPointF kGoboCentre(64, 64);

// The gobo's metal with its light shape.
Draw GoboPlate(std::function<void(QPainter&)> light, const QColor& glass = QColor())
{
    // Paints the plate, runs the light drawing clipped to the plate, then strokes the rim again on
    // top, so light shapes that reach the clip edge end at the 2 pixel outline.
    return [=](QPainter& p) {
        p.setPen(QPen(kInk, 2));
        // A default QColor is invalid, so without a glass colour the plate is metal. The tinted
        // filters pass their colour here instead.
        p.setBrush(glass.isValid() ? glass : kMetal);
        p.drawEllipse(kGoboCentre, 60, 60);
        // The clip ellipse spans 5 to 123, slightly inside the plate's 4 to 124, so light never
        // paints over the rim stroked afterwards.
        p.setClipRegion(QRegion(QRect(5, 5, 118, 118), QRegion::Ellipse));
        light(p);
        p.setClipping(false);
        p.setPen(QPen(kInk, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(kGoboCentre, 60, 60);
    };
}

// Sets up a borderless light fill for the shapes that follow. Several gobos call it together with
// a draw call in one expression, using the comma operator.
void Light(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kLight);
}

// Each family number gives one named set of gobo pictures: 0 shapes, 1 patterns, 2 colour glass, 3
// tinted filters, and any other number the effect set. std::map keeps the names sorted, so
// pictures are produced in alphabetical order.
std::map<QString, Draw> GoboDrawings(int family)
{
    const QPointF c = kGoboCentre;
    switch (family) {
    case 0:
        return {
            {"Open", GoboPlate([c](QPainter& p) { Light(p), p.drawEllipse(c, 50, 50); })},
            {"Dot", GoboPlate([c](QPainter& p) { Light(p), p.drawEllipse(c, 14, 14); })},
            {"Ring", GoboPlate([c](QPainter& p) {
                 p.setPen(QPen(kLight, 12));
                 p.setBrush(Qt::NoBrush);
                 p.drawEllipse(c, 36, 36);
             })},
            {"Star", GoboPlate([c](QPainter& p) { Star(p, c, 46, 5, kLight); })},
            {"Triangle", GoboPlate([c](QPainter& p) {
                 Light(p);
                 p.drawPolygon(QPolygonF(QVector<QPointF>{Polar(c, 44, 90), Polar(c, 44, 210), Polar(c, 44, 330)}));
             })},
            {"Bars", GoboPlate([](QPainter& p) {
                 Light(p);
                 // Five bars 9 pixels wide on a 19 pixel pitch from x 20, so the last one ends at
                 // x 105.
                 for (int i = 0; i < 5; ++i)
                     p.drawRect(QRectF(20 + i * 19, 10, 9, 108));
             })},
            {"Cross", GoboPlate([](QPainter& p) {
                 Light(p);
                 p.drawRect(QRectF(54, 10, 20, 108));
                 p.drawRect(QRectF(10, 54, 108, 20));
             })},
            {"Dots", GoboPlate([c](QPainter& p) {
                 Light(p);
                 p.drawEllipse(c, 9, 9);
                 // Dots in rings: one at the centre, six at radius 28, and twelve smaller ones at
                 // radius 48, turned 15 degrees so they fall between the inner ones.
                 for (int i = 0; i < 6; ++i)
                     p.drawEllipse(Polar(c, 28, i * 60), 9, 9);
                 for (int i = 0; i < 12; ++i)
                     p.drawEllipse(Polar(c, 48, i * 30 + 15), 6, 6);
             })},
        };
    case 1:
        return {
            {"Spiral", GoboPlate([c](QPainter& p) {
                 QPainterPath s;
                 s.moveTo(c);
                 // Three full turns (1080 degrees) in 10 degree steps, with the radius growing
                 // linearly from 0 to 52.
                 for (int a = 0; a <= 1080; a += 10)
                     s.lineTo(Polar(c, a / 1080.0 * 52, a));
                 p.setPen(QPen(kLight, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                 p.setBrush(Qt::NoBrush);
                 p.drawPath(s);
             })},
            {"Sun", GoboPlate([c](QPainter& p) {
                 Light(p);
                 p.drawEllipse(c, 20, 20);
                 // Twelve ray triangles, 30 degrees apart, each with a base 14 degrees wide at
                 // radius 26 and a point at radius 56.
                 for (int a = 0; a < 360; a += 30)
                     p.drawPolygon(QPolygonF(QVector<QPointF>{Polar(c, 26, a - 7), Polar(c, 56, a), Polar(c, 26, a + 7)}));
             })},
            {"Flower", GoboPlate([c](QPainter& p) {
                 Light(p);
                 for (int a = 0; a < 360; a += 45) {
                     p.save();
                     p.translate(Polar(c, 28, a));
                     // QPainter's rotate turns clockwise on screen while Polar's angles run
                     // counterclockwise. Rotating by -a therefore lines each petal's long axis up
                     // with its radius.
                     p.rotate(-a);
                     p.drawEllipse(QPointF(0, 0), 20, 9);
                     p.restore();
                 }
                 p.setBrush(kMetal);
                 p.drawEllipse(c, 8, 8);
             })},
            {"Waves", GoboPlate([](QPainter& p) {
                 p.setPen(QPen(kLight, 7, Qt::SolidLine, Qt::RoundCap));
                 p.setBrush(Qt::NoBrush);
                 for (int row = 0; row < 6; ++row) {
                     QPolygonF w;
                     // Six rows 19 pixels apart from y 16, each a sine of amplitude 6 with a 32
                     // pixel period across the full 128 pixel width.
                     for (int x = 0; x <= 128; x += 4)
                         w << QPointF(x, 16 + row * 19 + 6 * std::sin(x * kPi / 16));
                     p.drawPolyline(w);
                 }
             })},
            {"Grid", GoboPlate([](QPainter& p) {
                 Light(p);
                 // A 6 by 6 grid of 13 pixel squares on a 19 pixel pitch, running from 10 to 118.
                 for (int x = 0; x < 6; ++x)
                     for (int y = 0; y < 6; ++y)
                         p.drawRect(QRectF(10 + x * 19, 10 + y * 19, 13, 13));
             })},
            {"Leaves", GoboPlate([c](QPainter& p) {
                 Light(p);
                 for (int i = 0; i < 7; ++i) {
                     p.save();
                     // The first leaf sits at the centre; the other six sit at radius 34, 51
                     // degrees apart. Each is turned a further 37 degrees so no two point the same
                     // way.
                     p.translate(Polar(c, i ? 34 : 0, i * 51));
                     p.rotate(i * 37);
                     QPainterPath leaf;
                     leaf.moveTo(-16, 0);
                     leaf.quadTo(0, -12, 16, 0);
                     leaf.quadTo(0, 12, -16, 0);
                     p.drawPath(leaf);
                     p.restore();
                 }
             })},
        };
    case 2: {
        std::map<QString, Draw> colour;
        const struct {
            const char* name;
            QColor a, b;
        } glasses[] = {{"Sunset", QColor(255, 200, 40), QColor(220, 40, 90)},
                       {"Ocean", QColor(60, 220, 230), QColor(20, 50, 170)},
                       {"Fire", QColor(255, 240, 80), QColor(230, 40, 20)},
                       {"Forest", QColor(190, 240, 80), QColor(20, 110, 50)},
                       {"Aurora", QColor(80, 250, 160), QColor(140, 40, 200)}};
        // Each glass is a radial gradient from its first colour at the centre to its second at
        // radius 55. The name is converted to the QString key of the map.
        for (const auto& g : glasses)
            colour[QString::fromLatin1(g.name)] = GoboPlate([c, a = g.a, b = g.b](QPainter& p) {
                QRadialGradient r(c, 55);
                r.setColorAt(0, a);
                r.setColorAt(1, b);
                p.setPen(Qt::NoPen);
                p.setBrush(r);
                p.drawEllipse(c, 55, 55);
            });
        // A rainbow glass built like the Rainbow item: the final hue wraps to 0 so the gradient
        // has no seam at the top.
        colour["Rainbow"] = GoboPlate([c](QPainter& p) {
            QConicalGradient g(c, 90);
            for (int i = 0; i <= 6; ++i)
                g.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 220, 250));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(c, 55, 55);
        });
        return colour;
    }
    case 3: {
        std::map<QString, Draw> filters;
        const struct {
            const char* name;
            QColor colour;
        } tints[] = {{"Cyan", QColor(40, 200, 230)},   {"Magenta", QColor(220, 50, 190)},
                     {"Yellow", QColor(250, 225, 40)}, {"CTO", QColor(250, 170, 80)},
                     {"CTB", QColor(140, 180, 250)},   {"UV", QColor(110, 40, 200)}};
        // Tinted filters differ only in the plate colour. The light drawing is the same faint
        // highlight arc, from 100 to 170 degrees on a circle of radius 40.
        for (const auto& t : tints)
            filters[QString::fromLatin1(t.name)] = GoboPlate(
                [c](QPainter& p) {
                    p.setPen(QPen(QColor(255, 255, 255, 90), 4));
                    p.setBrush(Qt::NoBrush);
                    p.drawArc(QRectF(c.x() - 40, c.y() - 40, 80, 80), 100 * 16, 70 * 16);
                },
                t.colour);
        return filters;
    }
    default:
        return {
            {"Bubbles", GoboPlate([](QPainter& p) {
                 p.setPen(QPen(kLight, 3));
                 p.setBrush(QColor(255, 236, 150, 90));
                 // Each row is an x, y and radius for one bubble.
                 const double bubbles[][3] = {{40, 40, 18}, {84, 36, 12}, {70, 76, 22}, {34, 88, 10}, {98, 92, 9}};
                 for (const auto& b : bubbles)
                     p.drawEllipse(QPointF(b[0], b[1]), b[2], b[2]);
             })},
            {"Ripple", GoboPlate([c](QPainter& p) {
                 p.setBrush(Qt::NoBrush);
                 for (int r = 8; r < 60; r += 10) {
                     // Opacity rises with radius: from 128 for the innermost ring at r 8 up to 178
                     // for the outermost at r 58.
                     p.setPen(QPen(QColor(200, 230, 255, 120 + r), 4));
                     p.drawEllipse(c, r, r);
                 }
             })},
            {"Crackle", GoboPlate([c](QPainter& p) {
                 p.setPen(QPen(kLight, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                 for (int a = 0; a < 360; a += 40) {
                     p.drawPolyline(QPolygonF(QVector<QPointF>{c, Polar(c, 22, a + 8), Polar(c, 40, a - 6), Polar(c, 62, a + 10)}));
                     p.drawLine(Polar(c, 22, a + 8), Polar(c, 28, a + 30));
                 }
             })},
            {"Ice", GoboPlate([c](QPainter& p) { Flake(p, c, 48, QColor(210, 240, 255)); },
                              QColor(40, 70, 110))},
            {"Mosaic", GoboPlate([](QPainter& p) {
                 p.setPen(QPen(kMetal, 3));
                 for (int x = 0; x < 6; ++x)
                     for (int y = 0; y < 6; ++y) {
                         // (3x + 5y) mod 7 spreads the first seven wheel colours so that tiles
                         // next to each other differ. The 6 by 6 grid of 20 pixel tiles covers 4
                         // to 124, and the plate clip trims the corners.
                         p.setBrush(kWheelColours[(x * 3 + y * 5) % 7]);
                         p.drawRect(QRectF(4 + x * 20, 4 + y * 20, 20, 20));
                     }
             })},
            {"Prism", GoboPlate([c](QPainter& p) {
                 // Six 60 degree wedges in hues 0 to 300. Their radius of 64 reaches beyond the
                 // clip, so the plate edge bounds them.
                 for (int i = 0; i < 6; ++i) {
                     p.setPen(Qt::NoPen);
                     p.setBrush(QColor::fromHsv(i * 60, 200, 250, 200));
                     p.drawPolygon(QPolygonF(QVector<QPointF>{c, Polar(c, 64, i * 60), Polar(c, 64, i * 60 + 60)}));
                 }
             })},
        };
    }
}

std::map<QString, Draw> PatternDrawings()
{
    // Wraps a pattern as a square tile: a metal background, then the pattern, then a frame inset
    // by 1 pixel so its 2 pixel pen stays inside the 128 pixel picture.
    const auto tile = [](std::function<void(QPainter&)> pattern) {
        return [=](QPainter& p) {
            p.fillRect(QRectF(0, 0, kGobo, kGobo), kMetal);
            pattern(p);
            p.setPen(QPen(kInk, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(1, 1, kGobo - 2, kGobo - 2));
        };
    };
    return {
        {"Checker", tile([](QPainter& p) {
             for (int x = 0; x < 8; ++x)
                 for (int y = 0; y < 8; ++y)
                     if ((x + y) % 2 == 0)
                         p.fillRect(QRectF(x * 16, y * 16, 16, 16), kLight);
         })},
        {"Stripes", tile([](QPainter& p) {
             for (int x = 0; x < 8; x += 2)
                 p.fillRect(QRectF(x * 16, 0, 16, kGobo), kLight);
         })},
        {"Diagonal", tile([](QPainter& p) {
             p.setPen(QPen(kLight, 9));
             // Diagonals 24 pixels apart, starting at x -128 so that lines entering from the left
             // still cover the lower left corner.
             for (int x = -128; x < 128; x += 24)
                 p.drawLine(QPointF(x, 128), QPointF(x + 128, 0));
         })},
        {"Rings", tile([](QPainter& p) {
             p.setPen(QPen(kLight, 7));
             p.setBrush(Qt::NoBrush);
             // Rings of radius 10, 28, 46, 64 and 82. The outer ones run past the tile edges and
             // are cut off there.
             for (int r = 10; r < 90; r += 18)
                 p.drawEllipse(QPointF(64, 64), r, r);
         })},
        {"Dots", tile([](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(kLight);
             // A 6 by 6 grid on a 21 pixel pitch. Odd rows shift 10 pixels right, which staggers
             // the dots.
             for (int x = 0; x < 6; ++x)
                 for (int y = 0; y < 6; ++y)
                     p.drawEllipse(QPointF(12 + x * 21 + (y % 2) * 10, 12 + y * 21), 6, 6);
         })},
        {"Zigzag", tile([](QPainter& p) {
             p.setPen(QPen(kLight, 7, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
             for (int row = 0; row < 6; ++row) {
                 QPolygonF z;
                 // Nine points per row, 16 pixels apart, alternating between a base line and 12
                 // pixels lower. The six rows are 22 pixels apart.
                 for (int x = 0; x <= 8; ++x)
                     z << QPointF(x * 16, 12 + row * 22 + (x % 2) * 12);
                 p.drawPolyline(z);
             }
         })},
        {"Cross", tile([](QPainter& p) {
             // Four vertical and four horizontal 8 pixel bars on a 32 pixel pitch, each starting
             // 12 pixels into its cell.
             for (int i = 0; i < 4; ++i) {
                 p.fillRect(QRectF(i * 32 + 12, 0, 8, kGobo), kLight);
                 p.fillRect(QRectF(0, i * 32 + 12, kGobo, 8), kLight);
             }
         })},
        {"Wave", tile([](QPainter& p) {
             // 64 columns, each 2 pixels wide, rise from the bottom to heights of 40 ± 30. Their
             // hue advances 2 degrees per pixel along x.
             for (int x = 0; x < kGobo; x += 2) {
                 const double h = 40 + 30 * std::sin(x * kPi / 32);
                 p.fillRect(QRectF(x, 128 - h, 2, h), QColor::fromHsv((x * 2) % 360, 200, 250));
             }
         })},
    };
}

} // namespace

// Returns 0 on success and 1 at the first failure, and stops at that point. The arrow pieces go
// into imageFolder and the resource file; the catalogue, gobo and pattern pictures go under
// systemParent.
int DrawCatalogue(const QDir& imageFolder, const QString& qrcPath, const QDir& systemParent)
{
    const std::vector<Picture> arrow = {
        {"Patch/VArrowTop.png", QSize(24, 24), DrawArrowTop},
        {"Patch/VArrowMid.png", QSize(24, 8), DrawArrowMid},
        {"Patch/VArrowBot.png", QSize(24, 12), DrawArrowBottom},
    };
    // WritePictureSet reports failure with a non-zero result, while WritePicture below reports it
    // by returning false.
    if (WritePictureSet(imageFolder, qrcPath, arrow) != 0)
        return 1;
    // The System folder under systemParent is deleted before anything is written there. This
    // happens only after the arrow set has been written.
    QDir(systemParent.filePath(QStringLiteral("System"))).removeRecursively();
    for (int page = 0; page < kCataloguePages; ++page)
        for (const CatalogueItem& item : CatalogueOf(page)) {
            // Each catalogue item on every page is drawn at 64 by 64, using the drawing its
            // picture path selects.
            const Draw draw = ItemDrawing(item.picture);
            // If a picture name has no drawing, the name is printed and nothing else is written.
            if (!draw) {
                std::fprintf(stderr, "no drawing for %s\n", qPrintable(item.picture));
                return 1;
            }
            if (!WritePicture(systemParent, {item.picture, QSize(kItem, kItem), draw}))
                return 1;
        }
    // The family counter ties each gobo folder to a set by position: the first folder gets family
    // 0, the next family 1, and so on. From the fifth folder onward, every folder gets the default
    // effect set.
    int family = 0;
    for (const GoboFolder& folder : kGoboFolders) {
        // Each name in the set becomes a 128 by 128 picture named name.png inside that folder.
        for (const auto& [name, draw] : GoboDrawings(family++))
            if (!WritePicture(systemParent, {QString::fromLatin1(folder.folder) + '/' + name + ".png",
                                             QSize(kGobo, kGobo), draw}))
                return 1;
    }
    // The patterns all go into a single pattern folder, also at 128 by 128.
    for (const auto& [name, draw] : PatternDrawings())
        if (!WritePicture(systemParent, {QString::fromLatin1(kPatternFolder) + '/' + name + ".png",
                                         QSize(kGobo, kGobo), draw}))
            return 1;
    // Reaching here means the arrow set and every item, gobo and pattern picture were written.
    return 0;
}
