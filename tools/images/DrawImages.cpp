// Draws the program's built-in pictures (tool-bar and menu icons, network
// indicators, the split-bar arrows, the live-board buttons, the splash, the
// application icon and the logo) with QPainter and writes them as PNG files,
// plus the resource file that compiles them in. Shapes only, no text, so the
// output depends on nothing but Qt: running it twice gives the same bytes.
//
// Usage: DrawImages <image folder> <qrc file>
#include "DrawCatalogue.h"
#include "DrawChannels.h"
#include "DrawPanTilt.h"
#include "DrawControls.h"
#include "DrawFixtures.h"
#include "DrawFixturesWnd.h"
#include "DrawLive.h"
#include "DrawMatrix.h"
#include "DrawMatrixEffects.h"
#include "DrawOptions.h"
#include "DrawPatch.h"
#include "DrawPresets.h"
#include "DrawScenes.h"
#include "DrawStandAlone.h"
#include "DrawView.h"
#include "DrawTrichro.h"
#include "DrawDirections.h"
#include "DrawMedia.h"
#include "DrawEffects.h"
#include "PictureSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The gradient runs from the top edge of r to its bottom edge in the painter's coordinates, so r
// must match where the shape is painted or the colours shift.
QLinearGradient Vertical(const QRectF& r, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// ------------------------------------------------------------ 32 x 32 icons

void Page(QPainter& p)
{
    // Page outline with the top-right corner cut from (19, 3) to (25, 9); the polyline drawn
    // afterwards traces the folded flap inside that cut.
    QPainterPath page;
    page.moveTo(7, 3);
    page.lineTo(19, 3);
    page.lineTo(25, 9);
    page.lineTo(25, 29);
    page.lineTo(7, 29);
    page.closeSubpath();
    p.setPen(InkPen());
    p.setBrush(kPaper);
    p.drawPath(page);
    p.drawPolyline(QPolygonF({QPointF(19, 3), QPointF(19, 9), QPointF(25, 9)}));
}

void DrawNew(QPainter& p)
{
    Page(p);
    // Orange plus over the page's lower half, 10 long each way and centred at (16, 20).
    p.setPen(QPen(kOrange, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 15), QPointF(16, 25));
    p.drawLine(QPointF(11, 20), QPointF(21, 20));
}

void DrawOpen(QPainter& p)
{
    p.setPen(InkPen());
    p.setBrush(QColor(240, 200, 110));
    // Back of the folder with a tab step at x 11..14. The lighter front flap is drawn afterwards
    // and leans right to x = 30, covering the lower part of the back.
    QPainterPath back;
    back.moveTo(3, 8);
    back.lineTo(11, 8);
    back.lineTo(14, 11);
    back.lineTo(26, 11);
    back.lineTo(26, 26);
    back.lineTo(3, 26);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(250, 222, 150));
    p.drawPolygon(QPolygonF({QPointF(3, 26), QPointF(8, 15), QPointF(30, 15), QPointF(26, 26)}));
}

void DrawSave(QPainter& p)
{
    p.setPen(InkPen());
    p.setBrush(kBlue);
    // Disk body, then the paper slot at the top, the lower plate, and finally a dark shutter
    // window with no outline.
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 3, 3);
    p.setBrush(kPaper);
    p.drawRect(QRectF(9, 4, 14, 9));
    p.setBrush(QColor(225, 230, 245));
    p.drawRect(QRectF(8, 18, 16, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRect(QRectF(18, 6, 3, 5));
}

void DrawUpdate(QPainter& p)
{
    p.setPen(QPen(kGreen, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The arc starts at 120 degrees and spans 300, in Qt's sixteenths of a degree, leaving a
    // 60-degree gap at the upper right. The green triangle near its start at the upper left forms
    // the arrowhead.
    p.drawArc(QRectF(5, 5, 22, 22), 120 * 16, 300 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF({QPointF(6, 4), QPointF(14, 8), QPointF(6, 13)}));
    // Downward arrow inside the circle: shaft from y 10 to 21, with the head meeting at its foot.
    p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(16, 10), QPointF(16, 21));
    p.drawPolyline(QPolygonF({QPointF(12, 17), QPointF(16, 21), QPointF(20, 17)}));
}

void DrawExit(QPainter& p)
{
    p.setPen(InkPen());
    p.setBrush(QColor(225, 230, 245));
    p.drawRect(QRectF(4, 4, 14, 24));
    // Door frame on the left, with a red arrow leaving it to the right.
    p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(12, 16), QPointF(28, 16));
    p.drawPolyline(QPolygonF({QPointF(23, 11), QPointF(28, 16), QPointF(23, 21)}));
}

void DrawLevels(QPainter& p)
{
    p.setPen(InkPen(1.5));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(3, 28), QPointF(29, 28));
    // Five bars 4 wide and 5 apart stand on the baseline at y = 28. Each top is 27 - height, so
    // bar 3, which is 22 high, reaches y = 5.
    const int heights[5] = {10, 18, 7, 22, 14};
    const QColor colors[5] = {kBlue, kGreen, kOrange, kBlue, kGreen};
    for (int i = 0; i < 5; ++i) {
        p.setBrush(colors[i]);
        p.drawRect(QRectF(4 + i * 5, 27 - heights[i], 4, heights[i]));
    }
}

void DrawLive(QPainter& p)
{
    QRectF r(3, 3, 26, 26);
    p.setPen(InkPen());
    // Round button shaded from top to bottom, with a white play triangle over it.
    p.setBrush(Vertical(r, QColor(250, 160, 110), kOrange));
    p.drawEllipse(r);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(12, 9), QPointF(23, 16), QPointF(12, 23)}));
}

// Box shared by the stand-alone and device-network pictures, with a dot 6 in from each end on its
// middle line.
void Interface(QPainter& p, const QRectF& r)
{
    p.setPen(InkPen());
    p.setBrush(Vertical(r, QColor(235, 238, 250), QColor(190, 196, 215)));
    p.drawRoundedRect(r, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    const qreal y = r.center().y();
    p.drawEllipse(QPointF(r.left() + 6, y), 2.5, 2.5);
    p.drawEllipse(QPointF(r.right() - 6, y), 2.5, 2.5);
}

void DrawStandAlone(QPainter& p)
{
    Interface(p, QRectF(3, 10, 26, 14));
    p.setPen(InkPen(1.5));
    p.setBrush(kGreen);
    // Green block on top of the box, with two leads rising to y = 3.
    p.drawRect(QRectF(12, 5, 8, 8));
    p.drawLine(QPointF(14, 3), QPointF(14, 5));
    p.drawLine(QPointF(18, 3), QPointF(18, 5));
}

// Screen inset 2.5 at the sides, 4 at the top and 5 at the bottom, leaving room for the button dot
// 2.5 above the bottom edge.
void Phone(QPainter& p, const QRectF& r, const QColor& screen)
{
    p.setPen(InkPen());
    p.setBrush(QColor(70, 76, 100));
    p.drawRoundedRect(r, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(screen);
    p.drawRect(r.adjusted(2.5, 4, -2.5, -5));
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(r.center().x(), r.bottom() - 2.5), 1.2, 1.2);
}

void DrawSmartPhone(QPainter& p)
{
    Phone(p, QRectF(9, 3, 14, 26), QColor(150, 200, 250));
}

void Nodes(QPainter& p, const QColor& color)
{
    // Hub in the centre with four corner leaves. The links are stroked first so the leaf and hub
    // discs cover their ends.
    const QPointF hub(16, 16);
    const QPointF leaves[4] = {{6, 7}, {26, 7}, {6, 25}, {26, 25}};
    p.setPen(InkPen(1.5));
    for (const QPointF& leaf : leaves)
        p.drawLine(hub, leaf);
    p.setBrush(color);
    for (const QPointF& leaf : leaves)
        p.drawEllipse(leaf, 3.5, 3.5);
    p.setBrush(kOrange);
    p.drawEllipse(hub, 5, 5);
}

void DrawIp(QPainter& p)
{
    Nodes(p, kBlue);
}

void DrawNimbra(QPainter& p)
{
    // Phone on the left, with its screen in green.
    Phone(p, QRectF(4, 6, 13, 23), kGreen);
    p.setPen(QPen(kOrange, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Three arcs of radius 4, 8 and 12 centred on (20, 10), each running from -30 to +60 degrees,
    // so they fan out from the phone's upper right.
    for (int i = 0; i < 3; ++i) {
        const qreal d = 4 + i * 4;
        p.drawArc(QRectF(20 - d, 10 - d, 2 * d, 2 * d), -30 * 16, 90 * 16);
    }
}

void DrawOptions(QPainter& p)
{
    // The outline has 16 segments around (16, 16), each covering 180 / 8 = 22.5 degrees. Even i
    // uses radius 13 for a tooth and odd i radius 10 for a gap, giving 8 teeth.
    QPainterPath gear;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal a0 = (i - 0.5) * M_PI / teeth;
        const qreal a1 = (i + 0.5) * M_PI / teeth;
        const qreal radius = (i % 2 == 0) ? 13.0 : 10.0;
        const QPointF p0(16 + radius * std::cos(a0), 16 + radius * std::sin(a0));
        const QPointF p1(16 + radius * std::cos(a1), 16 + radius * std::sin(a1));
        // The first point starts the path and every later point joins it, so teeth and gaps form
        // one closed outline.
        if (i == 0)
            gear.moveTo(p0);
        else
            gear.lineTo(p0);
        gear.lineTo(p1);
    }
    gear.closeSubpath();
    // The centre hole is a second subpath; under the path's default odd-even fill it stays
    // unpainted.
    gear.addEllipse(QPointF(16, 16), 4.5, 4.5);
    p.setPen(InkPen(1.5));
    p.setBrush(QColor(150, 160, 185));
    p.drawPath(gear);
}

void DrawAbout(QPainter& p)
{
    QRectF r(3, 3, 26, 26);
    p.setPen(InkPen());
    p.setBrush(Vertical(r, QColor(120, 165, 230), kBlue));
    p.drawEllipse(r);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // White dot of the i at (16, 10) and its stem from y 14 to 24.
    p.drawEllipse(QPointF(16, 10), 2.2, 2.2);
    p.drawRoundedRect(QRectF(14, 14, 4, 10), 1.5, 1.5);
}

void DrawShortCut(QPainter& p)
{
    p.setPen(InkPen());
    p.setBrush(Vertical(QRectF(3, 8, 26, 18), kPaper, QColor(200, 205, 220)));
    p.drawRoundedRect(QRectF(3, 8, 26, 18), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // Two rows of five key caps 4.4 apart, with an orange space bar beneath them.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 5; ++col)
            p.drawRect(QRectF(6 + col * 4.4, 11 + row * 4.5, 3, 3));
    p.setBrush(kOrange);
    p.drawRect(QRectF(9, 20.5, 14, 3));
}

void DrawManual(QPainter& p)
{
    p.setPen(InkPen());
    p.setBrush(kRed);
    // Book cover with a paper page edge along the bottom and two white title lines.
    p.drawRoundedRect(QRectF(6, 3, 20, 26), 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(9, 25, 17, 4));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, 9), QPointF(22, 9));
    p.drawLine(QPointF(11, 13), QPointF(19, 13));
}

// Network indicators: the link's picture, green while it is up, with a red
// cross while it failed (On and Off pictures alternate when blinking).
void Cross(QPainter& p)
{
    // A white 6-wide stroke goes first and a red 3.5-wide stroke over it, so the cross keeps a
    // white border over whatever lies beneath. It fills the lower-right quarter from 19 to 29.
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19, 19), QPointF(29, 29));
    p.drawLine(QPointF(29, 19), QPointF(19, 29));
    p.setPen(QPen(kRed, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19, 19), QPointF(29, 29));
    p.drawLine(QPointF(29, 19), QPointF(19, 29));
}

void DeviceNetwork(QPainter& p, bool on)
{
    // Box with an arc above it: green when on, grey with the cross when off. Each link picture
    // comes in these two states.
    Interface(p, QRectF(2, 9, 24, 13));
    p.setPen(QPen(on ? kGreen : kGrey, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Arc from 30 to 150 degrees over the box, like a signal sign.
    p.drawArc(QRectF(8, 1, 12, 12), 30 * 16, 120 * 16);
    if (!on)
        Cross(p);
}

void ArtNetNetwork(QPainter& p, bool on)
{
    Nodes(p, on ? kGreen : kGrey);
    if (!on)
        Cross(p);
}

void SPNetwork(QPainter& p, bool on)
{
    Phone(p, QRectF(8, 3, 14, 25), on ? kGreen : kGrey);
    if (!on)
        Cross(p);
}

// ------------------------------------------------------------ small pictures

void Arrow(QPainter& p, bool right)
{
    // A 12 x 12 solid triangle pointing right or left. The two shapes are mirror images about x =
    // 6.5.
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    if (right)
        p.drawPolygon(QPolygonF({QPointF(4, 1), QPointF(10, 6), QPointF(4, 11)}));
    else
        p.drawPolygon(QPolygonF({QPointF(9, 1), QPointF(3, 6), QPointF(9, 11)}));
}

void TabDot(QPainter& p, const QColor& color)
{
    // Disc in a 16 x 16 picture with a 2-pixel margin, lighter toward the top and outlined in a
    // darker shade of the same colour.
    QRectF r(2, 2, 12, 12);
    p.setPen(QPen(color.darker(150), 1));
    p.setBrush(Vertical(r, color.lighter(140), color));
    p.drawEllipse(r);
}

// Live-board buttons: selected orange, programs green, scenes blue; the
// board writes the name over them.
void LiveButton(QPainter& p, const QSize& size, const QColor& color)
{
    // The rectangle is inset 1 on every side so the 2-wide pen stays inside the picture. At 160 x
    // 40 it is (1, 1, 158, 38), and the sheen over its upper half is (4, 4, 152, 16).
    const QRectF r(1, 1, size.width() - 2, size.height() - 2);
    p.setPen(QPen(color.darker(170), 2));
    p.setBrush(Vertical(r, color.lighter(135), color.darker(115)));
    p.drawRoundedRect(r, 8, 8);
    p.setPen(Qt::NoPen);
    // A translucent white band over the top half gives the button its sheen.
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawRoundedRect(QRectF(4, 4, size.width() - 8, (size.height() - 8) / 2.0), 6, 6);
}


// ------------------------------------------------------------ channel types
// One 32 x 32 tile per channel type: the control-background gradient, a grey
// frame and the type's glyph. Rotating and indexing variants add a small mark
// in the lower right corner.

void Tile(QPainter& p)
{
    // Inset half a pixel so the 1-wide frame stays within 0..32.
    const QRectF r(0.5, 0.5, 31, 31);
    p.setPen(QPen(kGrey, 1));
    p.setBrush(Vertical(r, QColor(240, 240, 255), QColor(200, 200, 215)));
    p.drawRoundedRect(r, 4, 4);
}

void RotateMark(QPainter& p, const QPointF& c, qreal radius, const QColor& color)
{
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The arc starts at 90 degrees (the top) and sweeps 270 degrees counterclockwise through left
    // and bottom to the right, leaving the upper-right quarter open.
    p.drawArc(QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius), 90 * 16, 270 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const QPointF tip(c.x(), c.y() - radius);
    // Arrowhead at the top end of the arc: its point lies 3.5 left of the top of the circle and
    // its base 1.5 to the right, so it points the way the arc sweeps.
    p.drawPolygon(QPolygonF({tip + QPointF(-3.5, 0), tip + QPointF(1.5, -3.5), tip + QPointF(1.5, 3.5)}));
}

void IndexMark(QPainter& p)
{
    p.setPen(QPen(kOrange, 2, Qt::SolidLine, Qt::RoundCap));
    // L-shaped orange mark in the tile's lower-right corner, used by the indexing variants.
    p.drawLine(QPointF(24, 20), QPointF(24, 29));
    p.drawLine(QPointF(20, 29), QPointF(28, 29));
}

void ShakeMark(QPainter& p, const QRectF& r, const QColor& color, qreal width)
{
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Five points alternating between bottom and top, spaced width / 4 apart. With r = (17, 23,
    // 12, 5) the x values are 17, 20, 23, 26, 29 and the y values 28, 23, 28, 23, 28.
    const qreal step = r.width() / 4;
    QPolygonF zig;
    for (int i = 0; i <= 4; ++i)
        zig << QPointF(r.left() + i * step, (i % 2) ? r.top() : r.bottom());
    p.drawPolyline(zig);
}

void DoubleArrow(QPainter& p, const QPointF& a, const QPointF& b)
{
    p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(a, b);
    // d is the unit vector from a to b, so a and b must differ; n is d turned 90 degrees. Barbs
    // sit 5 back along the shaft and 4 to each side, so a = (5, 16), b = (27, 16) puts the left
    // barbs at (10, 20) and (10, 12).
    const QPointF d = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
    const QPointF n(-d.y(), d.x());
    p.drawPolyline(QPolygonF({a + 5 * d + 4 * n, a, a + 5 * d - 4 * n}));
    p.drawPolyline(QPolygonF({b - 5 * d + 4 * n, b, b - 5 * d - 4 * n}));
}

void ColorDisc(QPainter& p, const QColor& color)
{
    // Disc used by the single-colour channel types, lighter at the top with a darker rim.
    const QRectF r(6, 6, 20, 20);
    p.setPen(QPen(color.darker(160), 1.5));
    p.setBrush(Vertical(r, color.lighter(125), color));
    p.drawEllipse(r);
}

void Wheel(QPainter& p, bool colours)
{
    // Wheel face (4, 4, 22, 22) centred on (15, 15), with six slots 60 degrees apart on radius 7:
    // coloured filters, or blank gobo slots when colours is false.
    const QRectF r(4, 4, 22, 22);
    const QColor filters[6] = {kRed, QColor(240, 200, 40), kGreen, QColor(60, 190, 210), kBlue, QColor(200, 60, 190)};
    p.setPen(InkPen(1.5));
    p.setBrush(QColor(120, 126, 150));
    p.drawEllipse(r);
    for (int i = 0; i < 6; ++i) {
        const qreal a = i * M_PI / 3;
        const QPointF c(15 + 7 * std::cos(a), 15 + 7 * std::sin(a));
        p.setPen(Qt::NoPen);
        p.setBrush(colours ? filters[i] : QColor(250, 250, 255));
        p.drawEllipse(c, 3, 3);
    }
    if (!colours) {
        // Gobo slots carry patterns: one dot in each.
        p.setBrush(kInk);
        for (int i = 0; i < 6; ++i) {
            const qreal a = i * M_PI / 3;
            p.drawEllipse(QPointF(15 + 7 * std::cos(a), 15 + 7 * std::sin(a)), 1, 1);
        }
    }
}

void Gobo(QPainter& p)
{
    const QRectF r(5, 5, 20, 20);
    p.setPen(InkPen(1.5));
    p.setBrush(QColor(250, 250, 255));
    p.drawEllipse(r);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    for (int i = 0; i < 5; ++i) {
        // Five dots 72 degrees apart on radius 5.5 around (15, 15), starting at -90 degrees so the
        // first sits straight up at (15, 9.5).
        const qreal a = i * 2 * M_PI / 5 - M_PI / 2;
        p.drawEllipse(QPointF(15 + 5.5 * std::cos(a), 15 + 5.5 * std::sin(a)), 2.2, 2.2);
    }
}

void Bulb(QPainter& p, const QColor& glass)
{
    p.setPen(InkPen(1.5));
    p.setBrush(glass);
    QPainterPath bulb;
    // Glass is a 16 x 16 disc; the base below it runs from y 20 to 27, with a line across its
    // middle at 23.5.
    bulb.addEllipse(QRectF(8, 4, 16, 16));
    p.drawPath(bulb);
    p.setBrush(QColor(150, 156, 175));
    p.drawRect(QRectF(12, 20, 8, 7));
    p.drawLine(QPointF(12, 23.5), QPointF(20, 23.5));
}

void Sun(QPainter& p)
{
    p.setPen(QPen(kOrange, 2, Qt::SolidLine, Qt::RoundCap));
    // Eight rays in 45-degree steps from radius 9 to 13. The disc of radius 6.5 drawn afterwards
    // stays clear of them.
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * M_PI / 4;
        p.drawLine(QPointF(16 + 9 * std::cos(a), 16 + 9 * std::sin(a)),
                   QPointF(16 + 13 * std::cos(a), 16 + 13 * std::sin(a)));
    }
    p.setPen(InkPen(1.5));
    p.setBrush(QColor(255, 220, 110));
    p.drawEllipse(QPointF(16, 16), 6.5, 6.5);
}

void Prism(QPainter& p)
{
    p.setPen(InkPen(1.5));
    p.setBrush(QColor(210, 230, 250));
    // Triangle with an orange line down its middle from y 10 to 20.
    p.drawPolygon(QPolygonF({QPointF(15, 4), QPointF(26, 24), QPointF(4, 24)}));
    p.setPen(QPen(kOrange, 1.5));
    p.drawLine(QPointF(15, 10), QPointF(15, 20));
}

void Roller(QPainter& p, bool vertical)
{
    p.setPen(InkPen(1.5));
    const QColor bands[4] = {kRed, QColor(240, 200, 40), kGreen, kBlue};
    // Four colour bands, each 6 deep and 14 across: stacked from y = 4 when vertical, side by side
    // from x = 4 otherwise.
    for (int i = 0; i < 4; ++i) {
        p.setBrush(bands[i]);
        if (vertical)
            p.drawRect(QRectF(9, 4 + i * 6, 14, 6));
        else
            p.drawRect(QRectF(4 + i * 6, 9, 6, 14));
    }
}

// type is the channel type number from the table in Pictures, and the tile goes under every glyph.
// Any number outside 1 to 34, including 0 for Undef, falls to the dashed ring of the default case.
void DrawChannel(QPainter& p, int type)
{
    Tile(p);
    switch (type) {
    case 1: DoubleArrow(p, QPointF(5, 16), QPointF(27, 16)); break;                 // Pan
    case 2: DoubleArrow(p, QPointF(16, 5), QPointF(16, 27)); break;                 // Tilt
    case 3: Roller(p, false); break;                                                // Roller X
    case 4: Roller(p, true); break;                                                 // Roller Y
    case 5: Wheel(p, true); break;                                                  // Color wheel
    // Rotating variants reuse the base glyph and add the orange rotate mark at (25, 25) in the
    // lower-right corner.
    case 6: Wheel(p, true); RotateMark(p, QPointF(25, 25), 4.5, kOrange); break;    // Color Wheel Rot
    case 7: Sun(p); break;                                                          // Dimmer
    case 8: Wheel(p, false); break;                                                 // Gobo wheel
    case 9: Gobo(p); RotateMark(p, QPointF(25, 25), 4.5, kOrange); break;           // Gobo Rot
    case 10: Gobo(p); IndexMark(p); break;                                          // Gobo Index
    case 11: Gobo(p); ShakeMark(p, QRectF(17, 23, 12, 5), kOrange, 2); break;       // Gobo Shake
    case 12: Wheel(p, false); RotateMark(p, QPointF(25, 25), 4.5, kOrange); break;  // Gobo Wheel Rot
    case 13:                                                                        // Iris
        p.setPen(InkPen(1.5));
        p.setBrush(QColor(120, 126, 150));
        p.drawEllipse(QRectF(4, 4, 24, 24));
        p.setBrush(QColor(255, 235, 170));
        p.drawEllipse(QRectF(11, 11, 10, 10));
        break;
    case 14:                                                                        // Zoom
        p.setPen(InkPen(1.5));
        p.setBrush(QColor(255, 235, 170));
        p.drawPolygon(QPolygonF({QPointF(5, 14), QPointF(27, 5), QPointF(27, 27), QPointF(5, 18)}));
        break;
    case 15:                                                                        // Shutter
        p.setPen(InkPen(1.5));
        p.setBrush(QColor(255, 220, 60));
        p.drawPolygon(QPolygonF({QPointF(18, 3), QPointF(8, 18), QPointF(15, 18), QPointF(12, 29),
                                 QPointF(24, 13), QPointF(17, 13)}));
        break;
    case 16:                                                                        // Focus
        p.setPen(InkPen(1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(16, 16), 11, 11);
        p.drawEllipse(QPointF(16, 16), 6, 6);
        p.setBrush(kOrange);
        p.drawEllipse(QPointF(16, 16), 2, 2);
        break;
    case 17:                                                                        // Frost
        p.setPen(QPen(QColor(90, 150, 210), 2, Qt::SolidLine, Qt::RoundCap));
        // Three lines through the centre, 60 degrees apart and 22 long, forming a six-armed star.
        for (int i = 0; i < 3; ++i) {
            const qreal a = i * M_PI / 3;
            p.drawLine(QPointF(16 - 11 * std::cos(a), 16 - 11 * std::sin(a)),
                       QPointF(16 + 11 * std::cos(a), 16 + 11 * std::sin(a)));
        }
        break;
    case 18:                                                                        // Speed
        p.setPen(InkPen(1.5));
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(16, 16), 11, 11);
        // Dial hands from the centre: one straight up to y = 8, one down to the right.
        p.setPen(QPen(kOrange, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 16), QPointF(16, 8));
        p.drawLine(QPointF(16, 16), QPointF(22, 19));
        break;
    case 19: Prism(p); break;                                                       // Prism
    case 20: Prism(p); RotateMark(p, QPointF(25, 25), 4.5, kOrange); break;         // Prism Rot
    case 21: Prism(p); IndexMark(p); break;                                         // Prism Index
    case 22: Bulb(p, QColor(255, 240, 170)); break;                                 // Lamp
    case 23:                                                                        // Filter
        p.setPen(InkPen(1.5));
        // Two overlapping translucent filters at alpha 170, so the overlap shows both colours.
        p.setBrush(QColor(90, 170, 230, 170));
        p.drawRect(QRectF(6, 5, 13, 20));
        p.setBrush(QColor(240, 120, 90, 170));
        p.drawRect(QRectF(13, 8, 13, 20));
        break;
    case 24:                                                                        // Smoke
        p.setPen(InkPen(1.5));
        p.setBrush(QColor(225, 228, 238));
        {
            QPainterPath cloud;
            cloud.addEllipse(QRectF(4, 12, 12, 12));
            cloud.addEllipse(QRectF(10, 7, 14, 14));
            cloud.addEllipse(QRectF(17, 12, 11, 11));
            cloud.addRect(QRectF(10, 18, 12, 6));
            // Winding fill makes the overlapping shapes one filled area, and simplified() merges
            // them into a single outline. The stroke then runs only round the outside, not along
            // the inner overlaps.
            cloud.setFillRule(Qt::WindingFill);
            p.drawPath(cloud.simplified());
        }
        break;
    // Types 25 to 31 are the colour channels, each a ColorDisc in its own colour; their names, Red
    // to White, come from the channel table in Pictures.
    case 25: ColorDisc(p, kRed); break;
    case 26: ColorDisc(p, kGreen); break;
    case 27: ColorDisc(p, kBlue); break;
    case 28: ColorDisc(p, QColor(40, 200, 220)); break;
    case 29: ColorDisc(p, QColor(215, 50, 190)); break;
    case 30: ColorDisc(p, QColor(245, 215, 40)); break;
    case 31: ColorDisc(p, QColor(252, 238, 200)); break;                            // White / Amber
    // The braces scope the gradient to this case. It runs left to right across x 5..27, with stops
    // at 0, 0.5 and 1.
    case 32: {                                                                      // Color Dimmer
        QLinearGradient g(QPointF(5, 16), QPointF(27, 16));
        g.setColorAt(0, Qt::black);
        g.setColorAt(0.5, kRed);
        g.setColorAt(1, QColor(255, 230, 120));
        p.setPen(InkPen(1.5));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(5, 9, 22, 14), 3, 3);
        break;
    }
    case 33:                                                                        // Macro
        p.setPen(InkPen(1.2));
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                // (row + col) % 2 alternates orange and blue across nine 6 x 6 squares set 7
                // apart.
                p.setBrush((row + col) % 2 ? kOrange : kBlue);
                p.drawRect(QRectF(6 + col * 7, 6 + row * 7, 6, 6));
            }
        break;
    case 34:                                                                        // Control
        p.setPen(InkPen(1.5));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 3; ++i) {
            // Three faders at x 9, 16 and 23, with knobs stepping 6 lower each time; the middle
            // knob is orange.
            const qreal x = 9 + i * 7;
            p.drawLine(QPointF(x, 5), QPointF(x, 27));
            p.setBrush(i == 1 ? kOrange : QColor(150, 156, 175));
            p.drawRect(QRectF(x - 3, 8 + i * 6, 6, 5));
        }
        break;
    default:                                                                        // Undef
        // Undefined or unknown type: a dashed grey ring with a dot in the middle.
        p.setPen(QPen(kGrey, 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(16, 16), 9, 9);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(16, 16), 2, 2);
        break;
    }
}


// ------------------------------------------------------------ fixture pictures
// 64 x 64 side views for the fixture-type tabs of the profile editor: the body
// in the ink-and-gradient style of the icons, the light in the accent colours.

const QColor kBody(70, 76, 100);
// Body colours for the fixture pictures: BodyGradient shades from kBodyLight at the top of the
// given rectangle to kBody at its bottom.
const QColor kBodyLight(120, 128, 156);

QLinearGradient BodyGradient(const QRectF& r)
{
    return Vertical(r, kBodyLight, kBody);
}

// U-shaped yoke from (14, top) down to bottom, across to 50 and back up, plus a 6-long stem below
// x = 32. Callers draw it before the body so the body hides its upper arms. It leaves no brush
// set.
void Yoke(QPainter& p, qreal top, qreal bottom)
{
    p.setPen(InkPen(2));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(14, top), QPointF(14, bottom), QPointF(50, bottom), QPointF(50, top)}));
    p.drawLine(QPointF(32, bottom), QPointF(32, bottom + 6));
}

void LedDots(QPainter& p, const QRectF& area, int columns, int rows, const QColor* colors, int colorCount)
{
    p.setPen(Qt::NoPen);
    // The area is split into columns x rows cells, with a dot at each cell centre of radius 0.32
    // times the smaller cell side. For the LED bar, 52 x 12 split 8 x 1 gives 6.5 x 12 cells and a
    // radius of 2.08.
    const qreal dx = area.width() / columns;
    const qreal dy = area.height() / rows;
    const qreal radius = std::min(dx, dy) * 0.32;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col) {
            // Colours cycle over the row-major index modulo colorCount, which must be at least 1
            // and no more than the array holds. On the 5 x 5 panel with four colours, each row
            // starts one colour later (5 mod 4 = 1), giving diagonal stripes.
            p.setBrush(colors[(row * columns + col) % colorCount]);
            p.drawEllipse(QPointF(area.left() + (col + 0.5) * dx, area.top() + (row + 0.5) * dy), radius, radius);
        }
}

// variant picks LED pictures 1 to 6; 7 and any other value draw the matrix in the default case.
void DrawLed(QPainter& p, int variant)
{
    const QColor rgb[3] = {kRed, kGreen, kBlue};
    const QColor rgbw[4] = {kRed, kGreen, kBlue, QColor(250, 245, 230)};
    p.setPen(InkPen(2));
    switch (variant) {
    case 1: {   // LED par
        const QRectF r(10, 10, 44, 44);
        // Yoke first, then the pen again and the body drawn over it.
        Yoke(p, 30, 58);
        p.setPen(InkPen(2));
        p.setBrush(BodyGradient(r));
        p.drawEllipse(r);
        LedDots(p, QRectF(18, 18, 28, 28), 3, 3, rgb, 3);
        break;
    }
    case 2: {   // LED bar
        const QRectF r(3, 24, 58, 16);
        p.setBrush(BodyGradient(r));
        p.drawRoundedRect(r, 3, 3);
        LedDots(p, QRectF(6, 26, 52, 12), 8, 1, rgb, 3);
        break;
    }
    case 3: {   // LED panel
        const QRectF r(8, 8, 48, 48);
        p.setBrush(BodyGradient(r));
        p.drawRoundedRect(r, 4, 4);
        LedDots(p, QRectF(12, 12, 40, 40), 5, 5, rgbw, 4);
        break;
    }
    case 4: {   // LED wash with a large lens
        const QRectF r(8, 6, 48, 44);
        Yoke(p, 28, 58);
        p.setPen(InkPen(2));
        p.setBrush(BodyGradient(r));
        p.drawRoundedRect(r, 10, 10);
        p.setBrush(QColor(250, 235, 180));
        p.drawEllipse(QRectF(18, 12, 28, 28));
        LedDots(p, QRectF(22, 16, 20, 20), 2, 2, rgb, 3);
        break;
    }
    case 5: {   // LED strip
        p.setBrush(BodyGradient(QRectF(2, 28, 60, 8)));
        p.drawRect(QRectF(2, 28, 60, 8));
        // Twelve dots along the strip, cycling red, green, blue and white.
        LedDots(p, QRectF(3, 28, 58, 8), 12, 1, rgbw, 4);
        break;
    }
    case 6: {   // LED ring
        p.setBrush(BodyGradient(QRectF(6, 6, 52, 52)));
        p.drawEllipse(QRectF(6, 6, 52, 52));
        p.setBrush(kPaper);
        p.drawEllipse(QRectF(20, 20, 24, 24));
        p.setPen(Qt::NoPen);
        // Twelve dots every 30 degrees on radius 19 around (32, 32), between the outer rim at 26
        // and the hole at 12; the colours cycle red, green, blue.
        for (int i = 0; i < 12; ++i) {
            const qreal a = i * M_PI / 6;
            p.setBrush(rgb[i % 3]);
            p.drawEllipse(QPointF(32 + 19 * std::cos(a), 32 + 19 * std::sin(a)), 3, 3);
        }
        break;
    }
    default: {  // LED matrix
        const QRectF r(4, 4, 56, 56);
        // Dark backing square for the matrix, with a 7 x 7 grid of four-colour dots over it.
        p.setBrush(QColor(30, 32, 48));
        p.drawRect(r);
        LedDots(p, QRectF(7, 7, 50, 50), 7, 7, rgbw, 4);
        break;
    }
    }
}

void Beam(QPainter& p, const QPolygonF& cone, const QColor& color)
{
    // The beam colour is set to alpha 150 with no outline. Callers draw it before the body so the
    // body covers the beam's root.
    QColor c = color;
    c.setAlpha(150);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(cone);
}

void DrawTrad(QPainter& p, int variant)
{
    p.setPen(InkPen(2));
    // variant 1 to 3 picks par can, fresnel and profile spot; 4 and any other value draw the
    // flood.
    switch (variant) {
    case 1: {   // par can
        Yoke(p, 26, 58);
        p.setPen(InkPen(2));
        p.setBrush(BodyGradient(QRectF(8, 14, 40, 28)));
        // Par can body tapering from the back at x = 8 to a lens ellipse at x 40..50.
        p.drawPolygon(QPolygonF({QPointF(8, 18), QPointF(44, 12), QPointF(44, 44), QPointF(8, 38)}));
        p.setBrush(QColor(255, 235, 170));
        p.drawEllipse(QRectF(40, 12, 10, 32));
        break;
    }
    case 2: {   // fresnel
        Yoke(p, 26, 58);
        p.setPen(InkPen(2));
        p.setBrush(BodyGradient(QRectF(8, 12, 40, 32)));
        p.drawRoundedRect(QRectF(8, 12, 38, 32), 6, 6);
        p.setBrush(QColor(255, 235, 170));
        p.drawEllipse(QRectF(42, 12, 10, 32));
        p.setPen(QPen(QColor(220, 190, 120), 1));
        // Three nested ellipses inside the lens, each shifted 1 right and smaller than the last,
        // for the stepped lens rings.
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QRectF(44 + i, 16 + i * 4, 6 - 2 * i, 24 - i * 8));
        break;
    }
    case 3: {   // profile spot
        p.setBrush(BodyGradient(QRectF(4, 18, 56, 22)));
        // Profile spot body: a wide rear housing to x = 24, then a narrower barrel out to x = 58.
        p.drawPolygon(QPolygonF({QPointF(4, 16), QPointF(24, 16), QPointF(24, 22), QPointF(58, 24),
                                 QPointF(58, 34), QPointF(24, 36), QPointF(24, 42), QPointF(4, 42)}));
        p.setBrush(QColor(255, 235, 170));
        p.drawRect(QRectF(56, 24, 4, 10));
        // A post and foot below the profile spot's body.
        p.drawLine(QPointF(14, 42), QPointF(14, 54));
        p.drawLine(QPointF(6, 54), QPointF(22, 54));
        break;
    }
    default: {  // flood
        p.setBrush(BodyGradient(QRectF(8, 10, 48, 38)));
        p.drawRect(QRectF(8, 10, 48, 38));
        p.setBrush(QColor(255, 235, 170));
        p.drawRect(QRectF(13, 15, 38, 28));
        p.drawLine(QPointF(32, 48), QPointF(32, 58));
        p.drawLine(QPointF(20, 58), QPointF(44, 58));
        break;
    }
    }
}

void DrawScan(QPainter& p, int variant)
{
    // Beam colour by variant: 1 warm, 2 blue, anything else green.
    const QColor beam = variant == 1 ? QColor(255, 235, 170) : variant == 2 ? kBlue : kGreen;
    Beam(p, QPolygonF({QPointF(50, 24), QPointF(56, 30), QPointF(64, 60), QPointF(40, 60)}), beam);
    p.setPen(InkPen(2));
    // Variant 3 shortens the body to 34, so its mirror starts at x = 38 rather than 46; the beam
    // polygon does not move.
    const QRectF body(4, 18, variant == 3 ? 34 : 42, 18);
    p.setBrush(BodyGradient(body));
    p.drawRoundedRect(body, 4, 4);
    // The moving mirror.
    p.setBrush(QColor(210, 225, 245));
    // The mirror quadrilateral hangs off the body's right edge and is at most 14 wide; for the
    // 42-wide body it spans x 46..60.
    p.drawPolygon(QPolygonF({QPointF(body.right(), 16), QPointF(body.right() + 14, 26), QPointF(body.right() + 10, 32),
                             QPointF(body.right(), 38)}));
    // Only variant 2 gets the orange dot on its body.
    if (variant == 2) {
        p.setPen(Qt::NoPen);
        p.setBrush(kOrange);
        p.drawEllipse(QPointF(12, 27), 3, 3);
    }
}

void DrawMovingHead(QPainter& p, int variant)
{
    // Base and yoke.
    p.setPen(InkPen(2));
    // Base plate first, then the yoke as one outline with its inner cut-out between x 20 and 44.
    p.setBrush(BodyGradient(QRectF(12, 50, 40, 10)));
    p.drawRoundedRect(QRectF(12, 50, 40, 10), 2, 2);
    p.setBrush(BodyGradient(QRectF(14, 22, 36, 28)));
    p.drawPolygon(QPolygonF({QPointF(14, 24), QPointF(20, 24), QPointF(20, 44), QPointF(44, 44), QPointF(44, 24),
                             QPointF(50, 24), QPointF(50, 50), QPointF(14, 50)}));
    // Lens colour is lights[(variant - 1) % 7], so variant 1 takes index 0 and variant 7 takes
    // index 6.
    const QColor lights[7] = {QColor(255, 235, 170), kBlue, kGreen, kOrange, kRed, QColor(200, 60, 190),
                              QColor(255, 235, 170)};
    const QColor light = lights[(variant - 1) % 7];
    // 2 and 5 are wash heads, 3 and 6 beam heads and 4 the LED head. Variants 1 and 7, and any
    // other value, draw the spot head; only 7 adds the gobo dot.
    switch (variant) {
    case 2: case 5: {   // wash heads: round head, wide lens
        p.setPen(InkPen(2));
        p.setBrush(BodyGradient(QRectF(18, 4, 28, 36)));
        p.drawEllipse(QRectF(18, 6, 28, 32));
        p.setBrush(light);
        p.drawEllipse(QRectF(22, 10, 20, 20));
        break;
    }
    case 3: case 6: {   // beam heads: narrow lens, tight beam
        // The beam is drawn first, from the lens top up to the picture's edge at y = 0, and the
        // head then covers its base.
        Beam(p, QPolygonF({QPointF(29, 10), QPointF(35, 10), QPointF(33, 0), QPointF(31, 0)}), light);
        p.setPen(InkPen(2));
        p.setBrush(BodyGradient(QRectF(20, 8, 24, 32)));
        p.drawRoundedRect(QRectF(20, 8, 24, 32), 6, 6);
        p.setBrush(light);
        p.drawEllipse(QRectF(27, 10, 10, 10));
        break;
    }
    case 4: {           // LED head: dots on the front
        p.setPen(InkPen(2));
        p.setBrush(BodyGradient(QRectF(18, 4, 28, 36)));
        // LED head: a rounded front carrying a 3 x 3 grid of red, green and blue dots.
        p.drawRoundedRect(QRectF(18, 6, 28, 32), 8, 8);
        const QColor rgb[3] = {kRed, kGreen, kBlue};
        LedDots(p, QRectF(22, 10, 20, 20), 3, 3, rgb, 3);
        break;
    }
    default: {          // spot heads: long head with a lens and gobo
        // Spot beam widening from 12 at the head to 28 at the top edge, drawn before the head
        // covers its root.
        Beam(p, QPolygonF({QPointF(26, 8), QPointF(38, 8), QPointF(46, 0), QPointF(18, 0)}), light);
        p.setPen(InkPen(2));
        p.setBrush(BodyGradient(QRectF(20, 6, 24, 34)));
        p.drawRoundedRect(QRectF(20, 6, 24, 34), 5, 5);
        p.setBrush(light);
        p.drawEllipse(QRectF(24, 8, 16, 12));
        if (variant == 7) {
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            p.drawEllipse(QPointF(32, 14), 2, 2);
        }
        break;
    }
    }
}

void DrawLaser(QPainter& p)
{
    // Five beams from (44, 30) to the right edge at y 6, 18, 30, 42 and 54, alternating red and
    // green. They are drawn first so the body covers where they start.
    for (int i = 0; i < 5; ++i) {
        p.setPen(QPen(i % 2 ? kGreen : kRed, 1.5));
        p.drawLine(QPointF(44, 30), QPointF(64, 6 + i * 12));
    }
    p.setPen(InkPen(2));
    p.setBrush(BodyGradient(QRectF(6, 20, 40, 22)));
    p.drawRoundedRect(QRectF(6, 20, 40, 22), 3, 3);
    p.setBrush(kGreen);
    // Green aperture near the body's right end, and a yellow triangle on its side.
    p.drawEllipse(QPointF(42, 31), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(245, 215, 40));
    p.drawPolygon(QPolygonF({QPointF(18, 25), QPointF(24, 36), QPointF(12, 36)}));
}

void DrawOther(QPainter& p, int variant)
{
    p.setPen(InkPen(2));
    // variant 1 to 5 picks smoke machine, strobe, dimmer pack, mirror ball and fan; 6 and any
    // other value draw the UV bar.
    switch (variant) {
    case 1: {   // smoke machine
        p.setBrush(QColor(225, 228, 238));
        QPainterPath cloud;
        cloud.addEllipse(QRectF(34, 6, 18, 16));
        cloud.addEllipse(QRectF(44, 14, 18, 16));
        cloud.setFillRule(Qt::WindingFill);
        // Two overlapping puffs merged into one outline, the same way as the smoke channel tile.
        p.drawPath(cloud.simplified());
        p.setBrush(BodyGradient(QRectF(4, 28, 46, 26)));
        p.drawRoundedRect(QRectF(4, 28, 46, 26), 4, 4);
        p.drawRect(QRectF(46, 34, 8, 8));
        break;
    }
    case 2: {   // strobe
        // Strobe housing with a white window and a yellow flash shape over it.
        p.setBrush(BodyGradient(QRectF(4, 16, 56, 30)));
        p.drawRoundedRect(QRectF(4, 16, 56, 30), 4, 4);
        p.setBrush(QColor(250, 250, 255));
        p.drawRoundedRect(QRectF(9, 21, 46, 20), 3, 3);
        p.setBrush(QColor(255, 220, 60));
        p.drawPolygon(QPolygonF({QPointF(36, 22), QPointF(26, 32), QPointF(32, 32), QPointF(28, 40),
                                 QPointF(38, 29), QPointF(32, 29)}));
        break;
    }
    case 3: {   // dimmer pack
        p.setBrush(BodyGradient(QRectF(6, 10, 52, 44)));
        p.drawRoundedRect(QRectF(6, 10, 52, 44), 3, 3);
        for (int i = 0; i < 4; ++i) {
            p.setBrush(QColor(40, 44, 60));
            p.drawRect(QRectF(12 + i * 11, 16, 7, 24));
            p.setBrush(kOrange);
            // Knob y is 20 + (i * 7) % 16, which gives 20, 27, 34 and 25 for the four slots, so
            // the faders sit at differing levels.
            p.drawRect(QRectF(11 + i * 11, 20 + (i * 7) % 16, 9, 4));
        }
        break;
    }
    case 4: {   // mirror ball
        p.drawLine(QPointF(32, 2), QPointF(32, 10));
        p.setBrush(QColor(200, 205, 220));
        p.drawEllipse(QRectF(10, 10, 44, 44));
        p.setPen(QPen(QColor(150, 156, 175), 1));
        for (int i = 1; i < 6; ++i) {
            // Grid lines every 44 / 6 across the ball, five each way, inset 2 at their ends.
            p.drawLine(QPointF(10 + i * 44 / 6.0, 12), QPointF(10 + i * 44 / 6.0, 52));
            p.drawLine(QPointF(12, 10 + i * 44 / 6.0), QPointF(52, 10 + i * 44 / 6.0));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(24, 22), 4, 4);
        break;
    }
    case 5: {   // fan
        p.setBrush(BodyGradient(QRectF(6, 6, 52, 52)));
        p.drawEllipse(QRectF(6, 6, 52, 52));
        p.setBrush(QColor(210, 225, 245));
        // Three blades rotated in 120-degree steps about the centre; save and restore keep each
        // turn from adding to the last.
        for (int i = 0; i < 3; ++i) {
            p.save();
            p.translate(32, 32);
            p.rotate(i * 120);
            p.drawEllipse(QRectF(-6, -22, 12, 20));
            p.restore();
        }
        p.setBrush(kOrange);
        p.drawEllipse(QPointF(32, 32), 4, 4);
        break;
    }
    default: {  // UV bar
        // Violet light spreading from under the bar down to the bottom edge.
        Beam(p, QPolygonF({QPointF(6, 36), QPointF(58, 36), QPointF(64, 60), QPointF(0, 60)}), QColor(140, 80, 220));
        p.setPen(InkPen(2));
        p.setBrush(BodyGradient(QRectF(4, 24, 56, 14)));
        p.drawRoundedRect(QRectF(4, 24, 56, 14), 3, 3);
        p.setBrush(QColor(170, 110, 240));
        p.drawRect(QRectF(8, 33, 48, 4));
        break;
    }
    }
}

// ------------------------------------------------------------ OEM pictures

// The emblem: a fixture throwing three coloured beams.
void Emblem(QPainter& p, const QRectF& r)
{
    // The emblem is laid out on a 100-unit grid scaled by the width of r. Heights use the same s,
    // so r should be square. For the logo, r is 80 wide and s = 0.8.
    const qreal s = r.width() / 100.0;
    auto at = [&](qreal x, qreal y) { return QPointF(r.left() + x * s, r.top() + y * s); };
    const QColor beams[3] = {kOrange, kBlue, kGreen};
    const qreal ends[3] = {10, 50, 90};
    // Three beams share a base from x 46 to 54 at y 32 and fan out to 24-wide ends centred at x
    // 10, 50 and 90 at y 96. They are drawn first so the fixture body covers their base.
    for (int i = 0; i < 3; ++i) {
        QColor c = beams[i];
        c.setAlpha(190);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPolygon(QPolygonF({at(46, 32), at(54, 32), at(ends[i] + 12, 96), at(ends[i] - 12, 96)}));
    }
    // Body and lens follow, with the pen width and corner radius scaled by s so every size keeps
    // the same proportions.
    p.setPen(QPen(kInk, 3 * s));
    p.setBrush(Vertical(QRectF(at(30, 4), at(70, 34)), QColor(235, 238, 250), QColor(150, 158, 185)));
    p.drawRoundedRect(QRectF(at(30, 4), at(70, 34)), 6 * s, 6 * s);
    p.setBrush(Qt::white);
    p.drawEllipse(at(50, 19), 8 * s, 8 * s);
}

void DrawSplash(QPainter& p)
{
    const QRectF r(0, 0, 410, 400);
    QPainterPath shape;
    // Rounded outline inset 1 so the 2-wide pen stays inside the 410 x 400 picture.
    shape.addRoundedRect(r.adjusted(1, 1, -1, -1), 18, 18);
    p.setPen(QPen(QColor(20, 24, 40), 2));
    p.setBrush(Vertical(r, QColor(44, 52, 86), QColor(16, 18, 32)));
    p.drawPath(shape);
    // Version band (140, 40)-(259, 79) and message band (20, 275)-(389, 374).
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 28));
    // Translucent bands behind the two areas named above, each with a margin around it: the
    // version band (140, 40)-(259, 79) sits inside (130, 36)-(270, 84).
    p.drawRoundedRect(QRectF(130, 36, 140, 48), 8, 8);
    p.drawRoundedRect(QRectF(14, 270, 382, 110), 10, 10);
    // Emblem in a 140 square at (135, 100), centred across the width since 135 + 70 = 205 = 410 /
    // 2. The orange rule at y 255 separates it from the message band.
    Emblem(p, QRectF(135, 100, 140, 140));
    p.setPen(QPen(kOrange, 3));
    p.drawLine(QPointF(40, 255), QPointF(370, 255));
}

void DrawAppIcon(QPainter& p)
{
    // Rounded square inset 2 in the 64 x 64 picture, with the emblem in a 48 square at (8, 6).
    const QRectF r(2, 2, 60, 60);
    p.setPen(QPen(QColor(20, 24, 40), 2));
    p.setBrush(Vertical(r, QColor(52, 62, 100), QColor(20, 22, 40)));
    p.drawRoundedRect(r, 12, 12);
    Emblem(p, QRectF(8, 6, 48, 48));
}

void DrawLogo(QPainter& p)
{
    Emblem(p, QRectF(0, 0, 80, 80));
}

std::vector<Picture> Pictures()
{
    const QSize icon(32, 32);
    // Each entry pairs a path under the image folder with its pixel size and drawing callback. The
    // lambdas fix the on and off flags and the arrow and dot arguments.
    std::vector<Picture> list = {
        {"Icons/New.png", icon, DrawNew},
        {"Icons/Open.png", icon, DrawOpen},
        {"Icons/Save.png", icon, DrawSave},
        {"Icons/Update.png", icon, DrawUpdate},
        {"Icons/Exit.png", icon, DrawExit},
        {"Icons/Levels.png", icon, DrawLevels},
        {"Icons/Live.png", icon, DrawLive},
        {"Icons/StandAlone.png", icon, DrawStandAlone},
        {"Icons/SmartPhone.png", icon, DrawSmartPhone},
        {"Icons/ip.png", icon, DrawIp},
        {"Icons/Nimbra.png", icon, DrawNimbra},
        {"Icons/Options.png", icon, DrawOptions},
        {"Icons/About.png", icon, DrawAbout},
        {"Icons/ShortCut.png", icon, DrawShortCut},
        {"Icons/Manual.png", icon, DrawManual},
        {"Icons/DeviceNetworkOn.png", icon, [](QPainter& p) { DeviceNetwork(p, true); }},
        {"Icons/DeviceNetworkOff.png", icon, [](QPainter& p) { DeviceNetwork(p, false); }},
        {"Icons/ArtNetNetworkOn.png", icon, [](QPainter& p) { ArtNetNetwork(p, true); }},
        {"Icons/ArtNetNetworkOff.png", icon, [](QPainter& p) { ArtNetNetwork(p, false); }},
        {"Icons/SPNetworkOn.png", icon, [](QPainter& p) { SPNetwork(p, true); }},
        {"Icons/SPNetworkOff.png", icon, [](QPainter& p) { SPNetwork(p, false); }},
        {"Icons/SmallLeft.png", QSize(12, 12), [](QPainter& p) { Arrow(p, false); }},
        {"Icons/SmallRight.png", QSize(12, 12), [](QPainter& p) { Arrow(p, true); }},
        {"Icons/Blue.png", QSize(16, 16), [](QPainter& p) { TabDot(p, kBlue); }},
        {"Icons/Green.png", QSize(16, 16), [](QPainter& p) { TabDot(p, kGreen); }},
        {"OEM/SplashVeskander.png", QSize(410, 400), DrawSplash},
        {"OEM/IconVeskander.png", QSize(64, 64), DrawAppIcon},
        {"OEM/LogoVeskander.png", QSize(80, 80), DrawLogo},
    };
    // Live-board buttons by size (small 160 x 40, normal 160 x 80, big 200 x 100).
    const struct { const char* prefix; QSize size; } sizes[3] = {
        {"Small", QSize(160, 40)}, {"", QSize(160, 80)}, {"Big", QSize(200, 100)}};
    // Three sizes times three states give nine buttons, named prefix then state. The empty prefix
    // is the normal size, so Live/SelButton.png is 160 x 80 and Live/SmallSelButton.png is 160 x
    // 40.
    const struct { const char* name; QColor color; } states[3] = {
        {"SelButton", kOrange}, {"ProgramButton", kGreen}, {"SceneButton", kBlue}};
    for (const auto& s : sizes)
        for (const auto& st : states) {
            // Size and colour are copied to locals and captured by value, so each callback keeps
            // its own after the loops move on.
            const QSize size = s.size;
            const QColor color = st.color;
            list.push_back({QStringLiteral("Live/%1%2.png").arg(QLatin1String(s.prefix), QLatin1String(st.name)),
                            size, [size, color](QPainter& p) { LiveButton(p, size, color); }});
        }
    // Channel types, by the file names of the channel type table, and the two
    // overlays drawn over 24 x 24 gobo pictures.
    const char* const channelFiles[35] = {
        "Undef", "Pan", "Tilt", "RollerX", "RollerY", "ColorWheel", "ColorWheelRot", "Dimmer",
        "GoboWheel", "GoboRot", "GoboIndex", "GoboShake", "GoboWheelRot", "Iris", "Zoom", "Shutter",
        "Focus", "Frost", "Speed", "Prism", "PrismRot", "PrismIndex", "Lamp", "Filter", "Smoke", "Red",
        "Green", "Blue", "Cyan", "Magenta", "Yellow", "White", "ColorDimmer", "Macro", "Control"};
    // The array index is the type number passed to DrawChannel, so the names must stay in the
    // order of its cases: index 7, Dimmer, draws the sun of case 7, and index 0, Undef, the
    // default ring.
    for (int type = 0; type < 35; ++type)
        list.push_back({QStringLiteral("Channels/%1.png").arg(QLatin1String(channelFiles[type])), icon,
                        [type](QPainter& p) { DrawChannel(p, type); }});
    // These overlays reuse the channel marks on a 24 x 24 canvas, placed in its lower right: the
    // rotate mark at (18, 18) and the zigzag across x 12..22.
    list.push_back({"Channels/Rotary.png", QSize(24, 24),
                    [](QPainter& p) { RotateMark(p, QPointF(18, 18), 4.5, kOrange); }});
    list.push_back({"Channels/Shake.png", QSize(24, 24),
                    [](QPainter& p) { ShakeMark(p, QRectF(12, 17, 10, 5), kOrange, 2); }});
    // Fixture pictures by type folder and number.
    const QSize fixture(64, 64);
    // Fixture pictures per folder: 7 LED, 4 TRAD, 3 SCAN, 7 MH, one laser and 6 OTHER, numbered
    // from 1 to match the variant arguments.
    for (int i = 1; i <= 7; ++i)
        list.push_back({QStringLiteral("Fixtures/LED/LED%1.png").arg(i), fixture, [i](QPainter& p) { DrawLed(p, i); }});
    for (int i = 1; i <= 4; ++i)
        list.push_back({QStringLiteral("Fixtures/TRAD/TRAD%1.png").arg(i), fixture, [i](QPainter& p) { DrawTrad(p, i); }});
    for (int i = 1; i <= 3; ++i)
        list.push_back({QStringLiteral("Fixtures/SCAN/SCAN%1.png").arg(i), fixture, [i](QPainter& p) { DrawScan(p, i); }});
    for (int i = 1; i <= 7; ++i)
        list.push_back({QStringLiteral("Fixtures/MH/MH%1.png").arg(i), fixture,
                        [i](QPainter& p) { DrawMovingHead(p, i); }});
    list.push_back({"Fixtures/OTHER/LASER1.png", fixture, DrawLaser});
    for (int i = 1; i <= 6; ++i)
        list.push_back({QStringLiteral("Fixtures/OTHER/OTHER%1.png").arg(i), fixture,
                        [i](QPainter& p) { DrawOther(p, i); }});
    // The list holds 28 fixed entries, 9 buttons, 35 channel tiles, 2 overlays and 28 fixture
    // pictures: 102 in all.
    return list;
}

} // namespace

// The main window's document commands, drawn again for the add-fixtures dialog.
void DrawNewIcon(QPainter& p) { DrawNew(p); }
// Like DrawNewIcon above, these wrappers have external linkage, so other files can reuse drawers
// that sit in the anonymous namespace.
void DrawOpenIcon(QPainter& p) { DrawOpen(p); }
void DrawSaveIcon(QPainter& p) { DrawSave(p); }

int main(int argc, char** argv)
{
    // Needs exactly two arguments, the image folder and the resource file. Otherwise the usage
    // line is printed and the exit code is 2, distinct from the 1 used for a failed picture set.
    if (argc != 3) {
        std::fprintf(stderr, "usage: DrawImages <image folder> <qrc file>\n");
        return 2;
    }
    // The image folder is made absolute from the first argument.
    const QDir out(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath());
    const QString qrcPath = QString::fromLocal8Bit(argv[2]);
    // Every other set's resource file is found relative to this file's folder, for example
    // ../view/live_images.qrc.
    const QDir qrcDir = QFileInfo(qrcPath).absoluteDir();
    // The program's own set is written first, since later sets such as the fixtures library's list
    // these pictures too. Any set that fails ends the run with exit code 1, and the sets after it
    // are not written.
    if (WritePictureSet(out, qrcPath, Pictures()) != 0)
        return 1;
    if (DrawControls(out, qrcDir.filePath(QStringLiteral("../widgets/widgets_images.qrc"))) != 0)
        return 1;
    if (DrawOptions(out, qrcDir.filePath(QStringLiteral("../options/options_images.qrc"))) != 0)
        return 1;
    if (DrawScenes(out, QDir::cleanPath(qrcDir.filePath(QStringLiteral("../scenes/scenes_images.qrc")))) != 0)
        return 1;
    if (DrawStandAlone(out, QDir::cleanPath(qrcDir.filePath(QStringLiteral("../standalone/standalone_images.qrc"))))
        != 0)
        return 1;
    if (DrawLive(out, QDir::cleanPath(qrcDir.filePath(QStringLiteral("../view/live_images.qrc")))) != 0)
        return 1;
    if (DrawFixturesWnd(out, QDir::cleanPath(qrcDir.filePath(QStringLiteral("../view/fixtureswnd_images.qrc")))) != 0)
        return 1;
    if (DrawChannels(out, QDir::cleanPath(qrcDir.filePath(QStringLiteral("../scenes/channels_images.qrc")))) != 0)
        return 1;
    if (DrawPanTilt(out, QDir::cleanPath(qrcDir.filePath(QStringLiteral("../scenes/pantilt_images.qrc")))) != 0)
        return 1;
    if (DrawMatrix(out, QDir::cleanPath(qrcDir.filePath(QStringLiteral("../fixtures/matrix_images.qrc")))) != 0)
        return 1;
    if (DrawPresets(out, QDir::cleanPath(qrcDir.filePath(QStringLiteral("../fixtures/presets_images.qrc")))) != 0)
        return 1;
    if (DrawFixtures(out, QDir::cleanPath(qrcDir.filePath(QStringLiteral("../fixtures/fixtures_images.qrc")))) != 0)
        return 1;
    if (DrawPatch(out, QDir::cleanPath(qrcDir.filePath(QStringLiteral("../fixtures/patch_images.qrc")))) != 0)
        return 1;
    if (DrawView(out, QDir::cleanPath(qrcDir.filePath(QStringLiteral("../view/view_images.qrc")))) != 0)
        return 1;
    // The catalogue set also receives the image folder's parent, with its path cleaned.
    if (DrawCatalogue(out, QDir::cleanPath(qrcDir.filePath(QStringLiteral("../fixtures/catalogue_images.qrc"))),
                         QDir(QDir::cleanPath(out.filePath(QStringLiteral(".."))))) != 0)
        return 1;
    if (DrawTrichro(out, QDir::cleanPath(qrcDir.filePath(QStringLiteral("../effecteditors/trichro_images.qrc")))) != 0)
        return 1;
    if (DrawMatrixEffects(
        out, QDir::cleanPath(qrcDir.filePath(QStringLiteral("../effecteditors/matrix_effect_images.qrc")))) != 0)
        return 1;
    if (DrawDirections(out, QDir::cleanPath(qrcDir.filePath(QStringLiteral("../effecteditors/direction_images.qrc"))))
        != 0)
        return 1;
    if (DrawPanTiltEffect(out,
                             QDir::cleanPath(qrcDir.filePath(QStringLiteral("../effecteditors/pantilt_effect_images.qrc")))) != 0)
        return 1;
    if (DrawMedia(out, QDir::cleanPath(qrcDir.filePath(QStringLiteral("../effecteditors/media_images.qrc")))) != 0)
        return 1;
    if (DrawEffects(out, QDir::cleanPath(qrcDir.filePath(QStringLiteral("../effecteditors/effects_images.qrc")))) != 0)
        return 1;
    // Reached only when every set has been written.
    return 0;
}
