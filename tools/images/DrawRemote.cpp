// Draws Nimbra Remote's pictures (the tablet, side menu, sliders, colour wheel,
// switches, command buttons, list check boxes, the scene and program icons,
// channel-page arrows and settings-page marks) with QPainter and writes them
// as PNG files, plus the resource file that compiles them into the remote.
// Shapes only, no text; the colour wheel comes from the remote's own wheel
// arithmetic, so what a pick computes is what the picture shows.
//
// Usage: DrawRemote <image folder> <qrc file>
#include "RemoteColor.h"
#include "RemoteIcons.h"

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

// This tool keeps its own palette. Every drawing below, and the Picture list's closures, takes its
// colours from these constants.
const QColor kInk(52, 60, 88);
const QColor kPaper(250, 250, 255);
const QColor kBody(38, 42, 52);
const QColor kOrange(229, 121, 72);
const QColor kBlue(66, 120, 200);
const QColor kGreen(70, 165, 95);
const QColor kRed(205, 60, 55);
const QColor kYellow(240, 200, 70);
const QColor kGrey(150, 150, 155);

// Each entry is one PNG. Main paints draw onto a transparent image of size with antialiasing on,
// saves it under the image folder at path, and uses path unchanged as the file's alias in the
// resource file.
struct Picture
{
    QString path;                 // below the image folder, e.g. "MenuBack.png"
    QSize size;
    std::function<void(QPainter&)> draw;
};

// Round caps and joins make stroke ends and corners rounded in every glyph that uses this helper.
QPen Pen(const QColor& color, qreal width = 2.0)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The gradient runs from the rectangle's top edge to its bottom edge. Outside it, Qt's default pad
// spread repeats the end colours.
QLinearGradient Vertical(const QRectF& r, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// Only x matters here, so callers pass a rectangle one pixel high that has just the left and right
// positions they want.
QLinearGradient Horizontal(const QRectF& r, const QColor& left, const QColor& right)
{
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, left);
    g.setColorAt(1, right);
    return g;
}

// ------------------------------------------------------------ window

const QSize kTablet(920, 660);

void DrawTablet(QPainter& p)
{
    // The body is inset one pixel so the 2-pixel outline is not cut by the image edge.
    const QRectF body(1, 1, kTablet.width() - 2, kTablet.height() - 2);
    p.setPen(QPen(QColor(10, 12, 16), 2));
    p.setBrush(Vertical(body, QColor(70, 76, 92), QColor(24, 26, 32)));
    p.drawRoundedRect(body, 44, 44);
    p.setPen(QPen(QColor(110, 116, 134), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(body.adjusted(8, 8, -8, -8), 38, 38);
    // Screen area (58, 58)-(W - 59, H - 59), a little bezel around it.
    const QRectF screen(58, 58, kTablet.width() - 116, kTablet.height() - 116);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(12, 12, 14));
    // The black bezel is 6 pixels larger than the screen and is painted first, so the screen
    // covers its middle.
    p.drawRoundedRect(screen.adjusted(-6, -6, 6, 6), 6, 6);
    p.setBrush(Vertical(screen, QColor(246, 247, 250), QColor(226, 229, 236)));
    p.drawRect(screen);
    // Camera and home button.
    p.setBrush(QColor(15, 16, 20));
    // The camera sits at the top, 60 left of centre. The home button sits on the left edge's
    // middle, so the tablet is shown in landscape.
    p.drawEllipse(QPointF(kTablet.width() / 2.0 - 60, 30), 4, 4);
    p.setPen(QPen(QColor(110, 116, 134), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(29, kTablet.height() / 2.0), 11, 11);
}

void DrawClose(QPainter& p)
{
    // Within the 32 x 32 mark, the circle's 2-pixel margin keeps its 1.5 outline inside the image.
    const QRectF r(2, 2, 28, 28);
    p.setPen(QPen(QColor(120, 30, 30), 1.5));
    p.setBrush(Vertical(r, QColor(235, 95, 85), QColor(175, 40, 35)));
    p.drawEllipse(r);
    p.setPen(Pen(Qt::white, 3));
    p.drawLine(QPointF(11, 11), QPointF(21, 21));
    p.drawLine(QPointF(21, 11), QPointF(11, 21));
}

void DrawConnectionLost(QPainter& p)
{
    // A broken link: two chain halves apart, and a red bar across.
    p.setPen(Pen(kYellow, 5));
    // No brush here, so the two rounded rectangles are outline links drawn with the thick yellow
    // pen.
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(5, 18, 18, 14), 7, 7);
    p.drawRoundedRect(QRectF(27, 18, 18, 14), 7, 7);
    p.setPen(Pen(kRed, 4));
    // The red bar is drawn after the links so it crosses over them.
    p.drawLine(QPointF(10, 44), QPointF(40, 6));
}

// ------------------------------------------------------------ side menu

void DrawMenuBack(QPainter& p, const QSize& size)
{
    // The rectangle is taken from size, so the closure must pass the same 62 x 400 that its
    // Picture declares.
    const QRectF r(0, 0, size.width(), size.height());
    p.setPen(Qt::NoPen);
    p.setBrush(Horizontal(r, QColor(62, 68, 84), QColor(40, 44, 56)));
    p.drawRect(r);
    p.setPen(QPen(QColor(90, 98, 120), 1));
    // At right() - 0.5, the 1-pixel line falls on the centre of the last pixel column, which keeps
    // it sharp.
    p.drawLine(QPointF(r.right() - 0.5, 0), QPointF(r.right() - 0.5, r.bottom()));
}

void DrawMenuTab(QPainter& p)
{
    // The left edge is flat at x 0 where it meets the menu. The right corners are rounded by two
    // quadratic curves of 8 over the 50-pixel height.
    QPainterPath tab;
    tab.moveTo(0, 0);
    tab.lineTo(6, 0);
    tab.quadTo(14, 0, 14, 8);
    tab.lineTo(14, 42);
    tab.quadTo(14, 50, 6, 50);
    tab.lineTo(0, 50);
    tab.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Horizontal(QRectF(0, 0, 14, 50), QColor(62, 68, 84), QColor(90, 98, 120)));
    p.drawPath(tab);
    p.setBrush(QColor(220, 224, 235));
    // The pale triangle at the tab's middle points right.
    p.drawPolygon(QPolygonF({QPointF(4, 18), QPointF(10, 25), QPointF(4, 32)}));
}

using Glyph = std::function<void(QPainter&, const QColor&)>;

// A side-menu button: 50 x 39, its glyph light on dark, or dark on the
// orange of the selection.
void MenuButton(QPainter& p, bool selected, const Glyph& glyph)
{
    // The button is inset one pixel in its 50 x 39 picture so the outline stays inside.
    const QRectF r(1, 1, 48, 37);
    p.setPen(QPen(selected ? QColor(150, 70, 30) : QColor(20, 22, 30), 1));
    p.setBrush(selected ? Vertical(r, QColor(250, 170, 120), kOrange)
                        : Vertical(r, QColor(92, 100, 122), QColor(58, 64, 80)));
    p.drawRoundedRect(r, 7, 7);
    // Moving the origin to the button's centre lets every glyph draw around (0, 0).
    p.translate(25, 19.5);
    // The glyph colour is chosen here, so glyphs take dark on the orange selection and light on
    // the grey.
    glyph(p, selected ? QColor(60, 30, 20) : QColor(235, 238, 245));
    // Only the translation is undone. The glyph's pen and brush stay set, which does no harm
    // because nothing is drawn after.
    p.resetTransform();
}

// Glyphs centred on (0, 0), about 26 x 26.
void GlyphScenes(QPainter& p, const QColor& c)
{
    // Three small boxes on the left and three lines on the right share an 8-pixel row pitch. Each
    // line sits at its box's middle, 2.5 below the box's top.
    p.setPen(Pen(c, 2));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(-12, -11 + 8 * i, 6, 5));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(-2, -8.5 + 8 * i), QPointF(12, -8.5 + 8 * i));
}

void GlyphPrograms(QPainter& p, const QColor& c)
{
    p.setPen(Pen(c, 2.5));
    p.setBrush(Qt::NoBrush);
    // Two 150° arcs, 30° to 180° and 210° to 360°, leave 30° gaps at the right and the left. The
    // two filled triangles sit in those gaps as the arrow heads.
    p.drawArc(QRectF(-11, -10, 22, 20), 30 * 16, 150 * 16);
    p.drawArc(QRectF(-11, -10, 22, 20), 210 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({QPointF(-14, -1), QPointF(-8, -1), QPointF(-11, 5)}));
    p.drawPolygon(QPolygonF({QPointF(14, 1), QPointF(8, 1), QPointF(11, -5)}));
}

void GlyphColor(QPainter& p, const QColor& c)
{
    p.setPen(Pen(c, 1.5));
    // The three dots keep fixed red, green and blue fills. Only their outline takes the glyph
    // colour.
    const QColor dots[3] = {QColor(235, 60, 50), QColor(60, 200, 80), QColor(70, 110, 240)};
    const QPointF at[3] = {{-5, -4}, {5, -4}, {0, 5}};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(dots[i]);
        p.drawEllipse(at[i], 6.5, 6.5);
    }
}

void GlyphChannels(QPainter& p, const QColor& c)
{
    p.setPen(Pen(c, 2));
    // The tracks are at x -10.5, -3.5, 3.5 and 10.5, symmetric about 0. Each knob's centre is
    // offset by the value in this table.
    const qreal knobs[4] = {4, -6, 2, -2};
    for (int i = 0; i < 4; ++i) {
        const qreal x = -10.5 + 7 * i;
        p.drawLine(QPointF(x, -11), QPointF(x, 11));
        p.setBrush(c);
        p.drawRect(QRectF(x - 2.5, knobs[i] - 2, 5, 4));
    }
}

void GlyphParams(QPainter& p, const QColor& c)
{
    QPainterPath gear;
    // For each of eight teeth the outline visits two outer corners at radius 12, a root corner at
    // radius 8.5 just after, and another just before the next tooth. At i = 0 the tip spans ±0.22
    // rad and the root runs from 0.32 to 0.565 rad.
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * M_PI / 4;
        const qreal w = 0.22;
        const QPointF o1(std::cos(a - w) * 12, std::sin(a - w) * 12);
        const QPointF o2(std::cos(a + w) * 12, std::sin(a + w) * 12);
        const QPointF i2(std::cos(a + M_PI / 4 - w) * 8.5, std::sin(a + M_PI / 4 - w) * 8.5);
        if (i == 0)
            gear.moveTo(o1);
        else
            gear.lineTo(o1);
        gear.lineTo(o2);
        gear.lineTo(QPointF(std::cos(a + w + 0.1) * 8.5, std::sin(a + w + 0.1) * 8.5));
        gear.lineTo(i2);
    }
    gear.closeSubpath();
    // The hub hole comes from the odd-even fill of the extra circle, as in the larger gear.
    gear.addEllipse(QPointF(0, 0), 3.5, 3.5);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(gear);
}

void GlyphRefresh(QPainter& p, const QColor& c)
{
    p.setPen(Pen(c, 2.5));
    p.setBrush(Qt::NoBrush);
    // The arc starts at 60° and turns 280° counter-clockwise, leaving a gap from 340° to 60°. The
    // filled head at the top right sits at the arc's start point, about (5, -8.66).
    p.drawArc(QRectF(-10, -10, 20, 20), 60 * 16, 280 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({QPointF(2, -14), QPointF(10, -8.5), QPointF(2, -4)}));
}

// ------------------------------------------------------------ lists

void DrawCheckBox(QPainter& p, bool checked)
{
    // The checked box has a translucent white fill and a white outline, for use on a dark row. The
    // unchecked box is solid white with a grey outline.
    const QRectF r(2, 2, 20, 20);
    p.setPen(Pen(checked ? Qt::white : QColor(150, 150, 160), 2));
    p.setBrush(checked ? QColor(255, 255, 255, 60) : QColor(255, 255, 255));
    p.drawRoundedRect(r, 4, 4);
    if (checked) {
        p.setPen(Pen(Qt::white, 3));
        // The tick runs down to (10.5, 16.5) and up to the top right, inside the 20-pixel box.
        p.drawPolyline(QPolygonF({QPointF(6.5, 12), QPointF(10.5, 16.5), QPointF(18, 7)}));
    }
}

void DrawTextMark(QPainter& p)
{
    // A text line with a pen: "rename".
    p.setPen(Pen(kInk, 2));
    p.setBrush(kPaper);
    // The two lines inside the field are of unequal length, so they read as text.
    p.drawRoundedRect(QRectF(3, 9, 26, 15), 3, 3);
    p.drawLine(QPointF(7, 14), QPointF(18, 14));
    p.drawLine(QPointF(7, 19), QPointF(14, 19));
    p.setPen(Pen(kOrange, 3));
    // The orange stroke is drawn last so the pen lies across the field.
    p.drawLine(QPointF(17, 24), QPointF(28, 5));
}

void DrawColorMark(QPainter& p)
{
    // Moving to the mark's centre (16, 16) lets GlyphColor's origin-centred dots fill the 32-pixel
    // mark. Restore then returns the painter's transform, pen and brush.
    p.save();
    p.translate(16, 16);
    GlyphColor(p, kInk);
    p.restore();
}

void DrawIconMark(QPainter& p)
{
    // A small framed picture.
    p.setPen(Pen(kInk, 2));
    p.setBrush(QColor(205, 228, 250));
    p.drawRoundedRect(QRectF(3, 5, 26, 22), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    // The green hills and the yellow sun are drawn after the framed field so they sit on its light
    // fill.
    p.drawPolygon(QPolygonF({QPointF(5, 25), QPointF(13, 14), QPointF(19, 21), QPointF(22, 17), QPointF(27, 25)}));
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(22, 11), 3, 3);
}

// The icons of the lists: a round tile in the group's colour with a glyph.
void Tile(QPainter& p, const QColor& color)
{
    // The tile is 38 x 38 inside the 40 x 40 list icon. Its darker(150) outline and gradient are
    // derived from the one colour passed in.
    const QRectF r(1, 1, 38, 38);
    p.setPen(QPen(color.darker(150), 1.5));
    p.setBrush(Vertical(r, color.lighter(130), color));
    p.drawRoundedRect(r, 9, 9);
}

// DrawListIcon indexes this table by the same group number it uses for kIconGroups, so every group
// needs an entry here.
const QColor kTileColors[5] = {QColor(240, 170, 60), QColor(90, 170, 110), QColor(110, 140, 210),
                               QColor(190, 100, 190), QColor(90, 110, 150)};

// Ten vertices alternate between the outer radius r and an inner 0.45 r, starting straight up at
// -π/2 and stepping 36°. With r 3.5 the inner corners are at 1.575.
void Star(QPainter& p, QPointF c, qreal r)
{
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const qreal rr = i % 2 ? r * 0.45 : r;
        star << QPointF(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
    }
    p.drawPolygon(star);
}

// The pen is switched off here, so the head and stem take only the caller's brush. The stem rises
// 14 * s from the head's right side.
void Note(QPainter& p, QPointF at, qreal s)
{
    p.setPen(Qt::NoPen);
    p.drawEllipse(at, 3.5 * s, 2.8 * s);
    p.drawRect(QRectF(at.x() + 2.2 * s, at.y() - 14 * s, 1.6 * s, 14 * s));
}

void House(QPainter& p, qreal width, qreal floors, bool door, bool windows)
{
    // The house is centred on x 20 with its ground at y 33, and each floor is 8 tall. Width 24
    // with two floors gives left 8, top 17 and the roof's apex at (20, 8).
    const qreal left = 20 - width / 2;
    const qreal top = 33 - floors * 8;
    p.drawRect(QRectF(left, top, width, 33 - top));
    // The roof overhangs the walls by 3 on each side and rises 9 above the top.
    p.drawPolygon(QPolygonF({QPointF(left - 3, top), QPointF(20, top - 9), QPointF(left + width + 3, top)}));
    // Save and restore keep the dark fill of the door and windows from leaking into the caller's
    // drawing.
    p.save();
    p.setBrush(QColor(60, 70, 100));
    if (door)
        p.drawRect(QRectF(17, 26, 6, 7));
    if (windows)
        for (int f = 0; f < int(floors); ++f) {
            p.drawRect(QRectF(left + 3, top + 2 + 8 * f, 4, 4));
            p.drawRect(QRectF(left + width - 7, top + 2 + 8 * f, 4, 4));
        }
    p.restore();
}

// The picture of one list icon, by group and index in the icon table.
void DrawListIcon(QPainter& p, int group, int index)
{
    // Every icon starts from its group's tile and a white pen and brush. A name with no branch
    // below keeps just the tile.
    Tile(p, kTileColors[group]);
    p.setPen(Pen(Qt::white, 2));
    p.setBrush(Qt::white);
    // The branch is chosen by comparing this name from the icon table, so a picture name added to
    // the table needs its own branch here.
    const QString name = QLatin1String(nimbra::kIconGroups[group].pictures[index]);
    if (name == "LampeBureau") {
        p.drawLine(QPointF(12, 32), QPointF(26, 32));
        p.drawPolyline(QPolygonF({QPointF(16, 32), QPointF(14, 20), QPointF(22, 12)}));
        p.drawPolygon(QPolygonF({QPointF(20, 8), QPointF(30, 12), QPointF(26, 20)}));
    } else if (name == "Laser") {
        p.drawRect(QRectF(6, 24, 10, 8));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(16, 28), QPointF(34, 8 + 8 * i));
    } else if (name == "LED") {
        p.setPen(Qt::NoPen);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                // The nine dots step hue by 40, from 0 for the top left to 320 for the bottom
                // right.
                p.setBrush(QColor::fromHsv((x + y * 3) * 40, 200, 255));
                p.drawEllipse(QPointF(12 + 8 * x, 12 + 8 * y), 3.2, 3.2);
            }
    } else if (name == "Lyre") {
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(10, 12), QPointF(10, 24), QPointF(30, 24), QPointF(30, 12)}));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(14, 8, 12, 14), 3, 3);
        p.drawRect(QRectF(13, 27, 14, 5));
    } else if (name == "Projecteur") {
        p.drawRoundedRect(QRectF(8, 14, 14, 12), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 150));
        p.drawPolygon(QPolygonF({QPointF(22, 16), QPointF(34, 8), QPointF(34, 32), QPointF(22, 24)}));
    } else if (name == "Scanner") {
        p.drawRect(QRectF(7, 15, 16, 10));
        p.drawPolygon(QPolygonF({QPointF(23, 15), QPointF(29, 12), QPointF(29, 28), QPointF(23, 25)}));
        p.drawLine(QPointF(29, 20), QPointF(35, 30));
    } else if (name == "Fontaine") {
        p.drawRect(QRectF(9, 28, 22, 5));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(10, 10, 10, 26), 0, 180 * 16);
        p.drawArc(QRectF(20, 10, 10, 26), 0, 180 * 16);
        p.drawLine(QPointF(20, 28), QPointF(20, 10));
    } else if (name == "Jacuzzi" || name == "Piscine") {
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 3; ++i) {
            QPainterPath wave;
            wave.moveTo(7, 18 + 6 * i);
            // Each row is four quadratic bumps 7 wide from x 7, ending at 34.5 inside the tile.
            for (int k = 0; k < 4; ++k)
                wave.quadTo(10 + 7 * k, 14 + 6 * i, 13.5 + 7 * k, 18 + 6 * i);
            p.drawPath(wave);
        }
        if (name == "Jacuzzi")
            for (int i = 0; i < 3; ++i)
                p.drawEllipse(QPointF(13 + 7 * i, 10 - (i % 2) * 2), 2, 2);
        else
            p.drawPolyline(QPolygonF({QPointF(28, 18), QPointF(28, 6), QPointF(32, 6)}));
    } else if (name == "Jardin") {
        p.drawLine(QPointF(6, 32), QPointF(34, 32));
        for (int i = 0; i < 3; ++i) {
            p.drawLine(QPointF(11 + 9 * i, 32), QPointF(11 + 9 * i, 22));
            p.drawEllipse(QPointF(11 + 9 * i, 19), 3.5, 3.5);
        }
    } else if (name == "Monument") {
        p.drawRect(QRectF(8, 29, 24, 4));
        p.drawPolygon(QPolygonF({QPointF(8, 14), QPointF(20, 7), QPointF(32, 14)}));
        for (int i = 0; i < 4; ++i)
            p.drawRect(QRectF(10 + 6 * i, 15, 2.5, 13));
    } else if (name == "Palmiers") {
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(14, 14, 16, 40), 90 * 16, 80 * 16);
        for (int i = 0; i < 4; ++i)
            p.drawArc(QRectF(i < 2 ? 10 : 21, 9 + (i % 2) * 3, 10, 10), (i < 2 ? 0 : 90) * 16, 90 * 16);
    } else if (name == "Statue") {
        p.drawEllipse(QPointF(20, 10), 3.5, 3.5);
        p.drawRect(QRectF(17, 15, 6, 10));
        p.drawLine(QPointF(23, 17), QPointF(28, 10));
        p.drawRect(QRectF(12, 27, 16, 6));
    } else if (name == "Balcon") {
        p.drawRect(QRectF(9, 8, 22, 14));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(6, 24), QPointF(34, 24));
        p.drawLine(QPointF(6, 33), QPointF(34, 33));
        for (int i = 0; i < 6; ++i)
            p.drawLine(QPointF(8 + 5 * i, 24), QPointF(8 + 5 * i, 33));
    } else if (name == "Bar") {
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({QPointF(10, 8), QPointF(30, 8), QPointF(20, 20)}));
        p.drawLine(QPointF(20, 20), QPointF(20, 31));
        p.drawLine(QPointF(14, 32), QPointF(26, 32));
    } else if (name == "Bibliotheque") {
        p.setPen(Qt::NoPen);
        // The five uprights have these heights and all stand on y 32.
        const qreal heights[5] = {20, 24, 18, 22, 24};
        for (int i = 0; i < 5; ++i)
            p.drawRect(QRectF(8 + 5 * i, 32 - heights[i], 4, heights[i]));
        p.save();
        // The extra block is rotated about its foot at (33, 32), so it leans left against the row.
        p.translate(33, 32);
        p.rotate(-18);
        p.drawRect(QRectF(-4, -22, 4, 22));
        p.restore();
    } else if (name == "Canape") {
        p.drawRoundedRect(QRectF(9, 14, 22, 10), 3, 3);
        p.drawRoundedRect(QRectF(6, 20, 6, 10), 2, 2);
        p.drawRoundedRect(QRectF(28, 20, 6, 10), 2, 2);
        p.drawRect(QRectF(11, 24, 18, 5));
    } else if (name == "Chambre") {
        p.drawRect(QRectF(6, 14, 3, 18));
        p.drawRect(QRectF(9, 22, 25, 6));
        p.drawRoundedRect(QRectF(10, 17, 8, 5), 2, 2);
        p.drawLine(QPointF(33, 28), QPointF(33, 32));
    } else if (name == "Cuisine") {
        p.drawRoundedRect(QRectF(9, 17, 20, 13), 3, 3);
        p.drawLine(QPointF(29, 20), QPointF(35, 20));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(12, 5, 6, 10), 0, 180 * 16);
        p.drawArc(QRectF(20, 5, 6, 10), 180 * 16, 180 * 16);
    } else if (name == "Entree") {
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(12, 7, 16, 26));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(12, 7), QPointF(22, 10), QPointF(22, 36), QPointF(12, 33)}));
    } else if (name == "Escalier") {
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(6, 33), QPointF(12, 33), QPointF(12, 27), QPointF(18, 27),
                                  QPointF(18, 21), QPointF(24, 21), QPointF(24, 15), QPointF(30, 15),
                                  QPointF(30, 9), QPointF(35, 9)}));
    } else if (name == "Facade") {
        // Two floors with door and windows, using House's defaults for position.
        House(p, 24, 2, true, true);
    } else if (name == "Fenetre") {
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(9, 7, 22, 26));
        p.drawLine(QPointF(20, 7), QPointF(20, 33));
        p.drawLine(QPointF(9, 20), QPointF(31, 20));
    } else if (name == "Garage") {
        // The house is drawn bare, then a wide dark door with three white slats is added across
        // its ground floor.
        House(p, 26, 2, false, false);
        p.setBrush(QColor(60, 70, 100));
        p.drawRect(QRectF(11, 22, 18, 11));
        p.setPen(Pen(Qt::white, 1));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(11, 25 + 3 * i), QPointF(29, 25 + 3 * i));
    } else if (name == "Immeuble") {
        p.drawRect(QRectF(11, 6, 18, 27));
        p.setBrush(QColor(60, 70, 100));
        p.setPen(Qt::NoPen);
        // The grid of 5 rows by 3 columns of dark windows fills the tall block.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 3; ++x)
                p.drawRect(QRectF(13 + 5.3 * x, 8 + 5 * y, 3, 3));
    } else if (name == "Maison") {
        House(p, 20, 2, true, false);
    } else if (name == "Plafond") {
        p.drawLine(QPointF(6, 7), QPointF(34, 7));
        p.drawLine(QPointF(20, 7), QPointF(20, 14));
        p.drawPolygon(QPolygonF({QPointF(12, 24), QPointF(16, 14), QPointF(24, 14), QPointF(28, 24)}));
        // The three yellow rays under the shade are drawn after it.
        p.setPen(Pen(kYellow, 2));
        p.drawLine(QPointF(14, 28), QPointF(11, 33));
        p.drawLine(QPointF(20, 28), QPointF(20, 34));
        p.drawLine(QPointF(26, 28), QPointF(29, 33));
    } else if (name == "SalleDeBain") {
        p.drawRoundedRect(QRectF(6, 20, 28, 8), 3, 3);
        p.drawLine(QPointF(11, 28), QPointF(10, 33));
        p.drawLine(QPointF(29, 28), QPointF(30, 33));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(9, 20), QPointF(9, 9), QPointF(14, 9)}));
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(20 + 5 * i, 13 - (i % 2) * 3), 1.5, 1.5);
    } else if (name == "Salon") {
        p.drawRoundedRect(QRectF(6, 20, 16, 10), 3, 3);
        p.drawRect(QRectF(25, 9, 10, 8));
        p.drawLine(QPointF(30, 17), QPointF(30, 30));
        p.drawLine(QPointF(26, 30), QPointF(34, 30));
    } else if (name == "Table") {
        p.drawRect(QRectF(6, 15, 28, 4));
        p.drawLine(QPointF(10, 19), QPointF(10, 33));
        p.drawLine(QPointF(30, 19), QPointF(30, 33));
    } else if (name == "Toiture") {
        p.drawPolygon(QPolygonF({QPointF(4, 26), QPointF(20, 9), QPointF(36, 26), QPointF(32, 26), QPointF(20, 14),
                                 QPointF(8, 26)}));
        p.drawRect(QRectF(27, 10, 4, 8));
    } else if (name == "WC") {
        p.drawRoundedRect(QRectF(21, 7, 9, 12), 2, 2);
        p.drawPolygon(QPolygonF({QPointF(9, 19), QPointF(30, 19), QPointF(26, 27), QPointF(12, 27)}));
        p.drawRect(QRectF(15, 27, 9, 6));
    } else if (name == "Classic") {
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(12, 18, 14, 15));
        p.drawLine(QPointF(22, 19), QPointF(32, 6));
        p.drawLine(QPointF(16, 25), QPointF(22, 25));
    } else if (name == "Concert") {
        p.drawRoundedRect(QRectF(16, 6, 8, 14), 4, 4);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(12, 8, 16, 18), 180 * 16, 180 * 16);
        p.drawLine(QPointF(20, 26), QPointF(20, 33));
        p.drawLine(QPointF(14, 33), QPointF(26, 33));
    } else if (name == "Disco") {
        p.drawLine(QPointF(20, 4), QPointF(20, 10));
        p.setBrush(QColor(235, 235, 245));
        p.drawEllipse(QPointF(20, 21), 11, 11);
        p.setPen(Pen(QColor(120, 120, 150), 1));
        p.drawLine(QPointF(9, 21), QPointF(31, 21));
        p.drawLine(QPointF(11, 15), QPointF(29, 15));
        p.drawLine(QPointF(11, 27), QPointF(29, 27));
        p.drawLine(QPointF(20, 10), QPointF(20, 32));
    } else if (name == "HipHop") {
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(9, 8, 22, 22), 0, 180 * 16);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(7, 18, 7, 12), 2, 2);
        p.drawRoundedRect(QRectF(26, 18, 7, 12), 2, 2);
    } else if (name == "Jazz") {
        p.setBrush(Qt::NoBrush);
        QPainterPath sax;
        sax.moveTo(24, 6);
        sax.lineTo(22, 24);
        sax.quadTo(20, 33, 13, 30);
        sax.lineTo(10, 24);
        p.setPen(Pen(Qt::white, 3));
        p.drawPath(sax);
        p.drawLine(QPointF(24, 6), QPointF(29, 5));
    } else if (name == "Music") {
        Note(p, QPointF(14, 29), 1.2);
        Note(p, QPointF(26, 26), 1.2);
        p.drawLine(QPointF(17.8, 12.5), QPointF(29.8, 9.5));
    } else if (name == "Piano") {
        p.setPen(QPen(QColor(80, 80, 100), 1));
        p.drawRect(QRectF(6, 10, 28, 22));
        for (int i = 1; i < 7; ++i)
            p.drawLine(QPointF(6 + 4 * i, 10), QPointF(6 + 4 * i, 32));
        p.setBrush(QColor(40, 40, 50));
        // Each black key is centred on the line between two white keys, for example 8.6 + 1.4 = 10
        // for i 0. Skipping 2 and 6 leaves the usual gaps.
        for (int i : {0, 1, 3, 4, 5})
            p.drawRect(QRectF(8.6 + 4 * i, 10, 2.8, 12));
    } else if (name == "PisteDanse") {
        p.setPen(Qt::NoPen);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                // The alternating fills give a 4 x 4 checker of 6-pixel squares from (8, 8).
                p.setBrush((x + y) % 2 ? QColor(255, 255, 255) : QColor(255, 230, 120));
                p.drawRect(QRectF(8 + 6 * x, 8 + 6 * y, 6, 6));
            }
    } else if (name == "Rnb") {
        p.setPen(Qt::NoPen);
        Note(p, QPointF(18, 28), 1.3);
        p.setBrush(QColor(255, 120, 150));
        QPainterPath heart;
        // Two mirrored cubic curves meet at the top dip (28, 11) and at the point (28, 20).
        heart.moveTo(28, 20);
        heart.cubicTo(20, 14, 24, 6, 28, 11);
        heart.cubicTo(32, 6, 36, 14, 28, 20);
        p.drawPath(heart);
    } else if (name == "Rock") {
        p.save();
        p.translate(20, 20);
        // The body and neck are drawn upright around the tile's centre, then tilted 40° by the
        // rotation.
        p.rotate(-40);
        p.drawEllipse(QRectF(-7, 2, 14, 13));
        p.drawRect(QRectF(-1.5, -17, 3, 20));
        p.drawRect(QRectF(-3, -19, 6, 4));
        p.restore();
    } else if (name == "Techno") {
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(5, 20), QPointF(10, 20), QPointF(13, 10), QPointF(17, 30),
                                  QPointF(21, 8), QPointF(25, 28), QPointF(28, 16), QPointF(30, 20),
                                  QPointF(35, 20)}));
    } else if (name == "ApresMidi" || name == "Matin" || name == "Midi" || name == "Soir") {
        // The four names share one sun that differs in place and colour. The first name sits at
        // (25, 21), the second at (13, 27), the third at (20, 16), and the last at (27, 27) in a
        // warmer orange.
        const qreal y = name == "Midi" ? 16 : name == "ApresMidi" ? 21 : 27;
        const qreal x = name == "Matin" ? 13 : name == "Soir" ? 27 : name == "ApresMidi" ? 25 : 20;
        const QColor sun = name == "Soir" ? QColor(255, 170, 90) : QColor(255, 230, 90);
        p.setPen(Pen(sun, 2));
        p.setBrush(sun);
        p.drawEllipse(QPointF(x, y), 5.5, 5.5);
        // Eight rays run from radius 8 to 10.5, just outside the 5.5 disc.
        for (int i = 0; i < 8; ++i) {
            const qreal a = i * M_PI / 4;
            p.drawLine(QPointF(x + 8 * std::cos(a), y + 8 * std::sin(a)),
                       QPointF(x + 10.5 * std::cos(a), y + 10.5 * std::sin(a)));
        }
        p.setPen(Pen(Qt::white, 2));
        p.drawLine(QPointF(5, 31), QPointF(35, 31));
    } else if (name == "Nuit") {
        p.setPen(Qt::NoPen);
        QPainterPath moon;
        moon.addEllipse(QPointF(18, 20), 11, 11);
        QPainterPath bite;
        bite.addEllipse(QPointF(24, 16), 9, 9);
        // Subtracting the offset circle leaves a crescent. The small star sits in the bitten-out
        // space.
        p.drawPath(moon.subtracted(bite));
        Star(p, QPointF(29, 27), 3.5);
    } else if (name == "Arret") {
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(11, 11, 18, 18), 2, 2);
    } else if (name == "Debut") {
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(13, 9), QPointF(31, 20), QPointF(13, 31)}));
    }
}

void DrawSceneIcon(QPainter& p)
{
    // A spotlight on a stage.
    Tile(p, kBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    // The translucent beam is drawn before the lamp so the lamp covers its narrow top.
    p.drawPolygon(QPolygonF({QPointF(17, 12), QPointF(23, 12), QPointF(33, 31), QPointF(7, 31)}));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(14, 6, 12, 8), 2, 2);
    p.drawRect(QRectF(5, 31, 30, 3));
}

void DrawProgramIcon(QPainter& p)
{
    // The glyph is the one on the side menu's programs button, drawn in white at the tile's centre
    // (20, 20).
    Tile(p, QColor(60, 185, 90));
    p.translate(20, 20);
    GlyphPrograms(p, Qt::white);
    p.resetTransform();
}

// ------------------------------------------------------------ sliders

const int kTrack = 34;               // width of every slider picture
// The 12-pixel groove from x 11 is centred on the 34-pixel track (11 + 6 = 17), as is the cursor
// knob.
const qreal kGrooveLeft = 11;
const qreal kGrooveWidth = 12;

void SliderTop(QPainter& p)
{
    // The groove is 16 tall from y 2, but only the top 10 pixels are kept by the clip. That leaves
    // the rounded top end and straight sides, which meet the middle tile's edges.
    QPainterPath groove;
    groove.addRoundedRect(QRectF(kGrooveLeft, 2, kGrooveWidth, 16), 6, 6);
    p.setPen(QPen(QColor(120, 124, 134), 1));
    p.setBrush(Horizontal(QRectF(kGrooveLeft, 0, kGrooveWidth, 1), QColor(170, 174, 184), QColor(215, 218, 225)));
    // The clip holds for this picture only, because main builds a new painter for each image.
    p.setClipRect(QRectF(0, 0, kTrack, 10));
    p.drawPath(groove);
}

void SliderBottom(QPainter& p, const QColor& left, const QColor& right, const QColor& edge)
{
    QPainterPath groove;
    // Starting the groove at -8 puts only its lower rounded end (y -8 to 8) inside the 10-pixel
    // picture.
    groove.addRoundedRect(QRectF(kGrooveLeft, -8, kGrooveWidth, 16), 6, 6);
    p.setPen(QPen(edge, 1));
    p.setBrush(Horizontal(QRectF(kGrooveLeft, 0, kGrooveWidth, 1), left, right));
    p.drawPath(groove);
}

void SliderMiddle(QPainter& p, const QColor& left, const QColor& right, const QColor& edge)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Horizontal(QRectF(kGrooveLeft, 0, kGrooveWidth, 1), left, right));
    // The middle tile is a straight fill. The two edge lines at x 11.5 and 22.5 land on pixel
    // centres, so they line up with the rounded ends' 1-pixel outline.
    p.drawRect(QRectF(kGrooveLeft, 0, kGrooveWidth, 10));
    p.setPen(QPen(edge, 1));
    p.drawLine(QPointF(kGrooveLeft + 0.5, 0), QPointF(kGrooveLeft + 0.5, 10));
    p.drawLine(QPointF(kGrooveLeft + kGrooveWidth - 0.5, 0), QPointF(kGrooveLeft + kGrooveWidth - 0.5, 10));
}

void SliderCursor(QPainter& p)
{
    // A knob 34 wide around the cursor line at y 17.
    const QRectF knob(2, 9, 30, 16);
    p.setPen(QPen(QColor(70, 74, 86), 1.2));
    p.setBrush(Vertical(knob, QColor(250, 250, 252), QColor(175, 180, 192)));
    p.drawRoundedRect(knob, 4, 4);
    p.setPen(QPen(QColor(110, 114, 126), 1));
    for (int i = -1; i <= 1; ++i)
        p.drawLine(QPointF(8, 17 + 3 * i), QPointF(26, 17 + 3 * i));
}

// Three letters drawn with strokes, M, A and X, inside a button of 39 x 20.
void DrawMax(QPainter& p, const QColor& color)
{
    // The button's outline and gradient come from the one colour passed in, as with the list
    // tiles.
    const QRectF r(0.5, 0.5, 38, 19);
    p.setPen(QPen(color.darker(160), 1));
    p.setBrush(Vertical(r, color.lighter(150), color));
    p.drawRoundedRect(r, 5, 5);
    p.setPen(Pen(Qt::white, 1.8));
    p.setBrush(Qt::NoBrush);
    // M, A and X are strokes within x 7 to 33 and y 5 to 15. The A's crossbar follows at y 11.5.
    p.drawPolyline(QPolygonF({QPointF(7, 15), QPointF(7, 5), QPointF(11, 11), QPointF(15, 5), QPointF(15, 15)}));
    p.drawPolyline(QPolygonF({QPointF(18, 15), QPointF(21.5, 5), QPointF(25, 15)}));
    p.drawLine(QPointF(19.3, 11.5), QPointF(23.7, 11.5));
    p.drawLine(QPointF(28, 5), QPointF(33, 15));
    p.drawLine(QPointF(33, 5), QPointF(28, 15));
}

void DrawDimmerIcon(QPainter& p)
{
    // A bulb, half lit.
    p.setPen(Pen(QColor(100, 100, 100), 1.5));
    p.setBrush(kYellow);
    // The yellow bulb with a grey base below fits the 20 x 20 picture.
    p.drawEllipse(QPointF(10, 8), 6, 6);
    p.setBrush(QColor(100, 100, 100));
    p.drawRect(QRectF(7.5, 14, 5, 4));
}

void DrawSpeedIcon(QPainter& p)
{
    // A gauge with its needle.
    p.setPen(Pen(QColor(100, 100, 100), 2));
    p.setBrush(Qt::NoBrush);
    // A half circle over a base line, with a red needle from the hub (10, 11) pointing up-right.
    p.drawArc(QRectF(2, 3, 16, 16), 0, 180 * 16);
    p.drawLine(QPointF(2, 11), QPointF(18, 11));
    p.setPen(Pen(kRed, 2));
    p.drawLine(QPointF(10, 11), QPointF(15, 5));
}

// ------------------------------------------------------------ colour page

// Hue by angle (0° to the right, counter-clockwise), saturation outward, at
// full value; each pixel takes the colour a pick at its position computes,
// with the remote's own arithmetic. The rim is softened over one pixel,
// measured from the pixel centres so the disc fits the square evenly.
void DrawColorWheel(QImage& image)
{
    // The centre is (R, R) with R the wheel radius, and main sizes the image to 2R square.
    const QPoint centre(nimbra::kWheelRadius, nimbra::kWheelRadius);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QPoint at(x, y);
            const double dx = x + 0.5 - centre.x();
            const double dy = y + 0.5 - centre.y();
            // Distance is measured from the pixel's centre (x + 0.5), so the disc is symmetric in
            // the even-sized square.
            const double exact = std::sqrt(dx * dx + dy * dy);
            // Alpha is 1 inside R - 0.5, 0 beyond R + 0.5, and linear between. A pixel centre at R
            // + 0.2 gets 0.3.
            const double alpha = std::min(1.0, std::max(0.0, nimbra::kWheelRadius + 0.5 - exact));
            if (alpha <= 0)
                continue;
            // The colour comes from the remote's own WheelPick at value 255, so the pixel shows
            // what a pick at that point would set.
            const nimbra::Hsv hsv = nimbra::WheelPick(centre, at, 255);
            const nimbra::Rgb rgb = nimbra::RgbFromHsv(hsv.hue, hsv.saturation, hsv.value);
            // The colour channels are scaled by alpha, as the premultiplied format requires. With
            // a = 128, a red of 200 is stored as 100.
            const int a = int(alpha * 255 + 0.5);
            image.setPixel(x, y, qRgba(rgb.r * a / 255, rgb.g * a / 255, rgb.b * a / 255, a));
        }
}

void DrawSwitch(QPainter& p, bool on)
{
    // The track is 68 x 24 with fully rounded ends, green when on and grey when off.
    const QRectF r(1, 1, 68, 24);
    p.setPen(QPen(on ? QColor(40, 110, 60) : QColor(120, 120, 128), 1));
    p.setBrush(on ? Vertical(r, QColor(110, 210, 130), kGreen) : Vertical(r, QColor(210, 210, 216), QColor(175, 175, 182)));
    p.drawRoundedRect(r, 12, 12);
    // The knob sits at the left (x 3) when off and at the right (x 45) when on.
    const QRectF knob(on ? 45 : 3, 3, 20, 20);
    p.setPen(QPen(QColor(90, 90, 100), 1));
    p.setBrush(Vertical(knob, Qt::white, QColor(220, 222, 228)));
    p.drawEllipse(knob);
    // On: a bar; off: a ring, as on mains switches.
    p.setPen(Pen(Qt::white, 2.5));
    p.setBrush(Qt::NoBrush);
    // The on bar at x 22 and the off ring at x 48 both sit on the part of the track the knob
    // leaves free.
    if (on)
        p.drawLine(QPointF(22, 8), QPointF(22, 18));
    else
        p.drawEllipse(QPointF(48, 13), 5, 5);
}

void DrawTab(QPainter& p, bool selected, bool sliders)
{
    const QRectF r(1, 1, 58, 33);
    p.setPen(QPen(selected ? QColor(150, 70, 30) : QColor(110, 114, 126), 1));
    p.setBrush(selected ? Vertical(r, QColor(250, 170, 120), kOrange) : Vertical(r, QColor(236, 238, 244), QColor(200, 204, 214)));
    p.drawRoundedRect(r, 6, 6);
    // The sliders variant draws four vertical tracks at x 15 to 45, with red, green, blue and
    // white knobs at fixed heights.
    if (sliders) {
        const QColor colors[4] = {QColor(230, 50, 50), QColor(40, 190, 70), QColor(60, 100, 235), QColor(250, 250, 250)};
        const qreal knobs[4] = {12, 22, 16, 9};
        for (int i = 0; i < 4; ++i) {
            const qreal x = 15 + 10 * i;
            p.setPen(Pen(QColor(70, 74, 86), 2));
            p.drawLine(QPointF(x, 7), QPointF(x, 28));
            p.setPen(QPen(QColor(70, 74, 86), 1));
            p.setBrush(colors[i]);
            p.drawRect(QRectF(x - 3.5, knobs[i], 7, 6));
        }
    } else {
        p.setPen(QPen(QColor(70, 74, 86), 1));
        const QColor colors[4] = {Qt::white, QColor(30, 30, 30), QColor(120, 160, 240), QColor(240, 190, 80)};
        for (int i = 0; i < 4; ++i) {
            p.setBrush(colors[i]);
            // i % 2 picks the column (x 12 or 32) and i / 2 the row (y 5 or 18), giving a 2 x 2
            // block of swatches.
            p.drawRoundedRect(QRectF(10 + 20 * (i % 2) + 2, 5 + 13 * (i / 2), 16, 11), 2, 2);
        }
    }
}

// A round 60 x 60 command button: grey, or lit in its colour while on.
void CommandButton(QPainter& p, bool on, const QColor& lit, const std::function<void(QPainter&, const QColor&)>& glyph)
{
    const QRectF r(2, 2, 56, 56);
    // The lit look derives its outline and gradient from the command's colour. Off, every command
    // shares the same grey.
    p.setPen(QPen(on ? lit.darker(170) : QColor(100, 104, 116), 1.5));
    p.setBrush(on ? Vertical(r, lit.lighter(140), lit) : Vertical(r, QColor(236, 238, 244), QColor(190, 194, 206)));
    p.drawEllipse(r);
    // The glyph is drawn around (0, 0) at the button's centre, white when on and dark grey when
    // off.
    p.translate(30, 30);
    glyph(p, on ? QColor(255, 255, 255) : QColor(70, 74, 86));
    p.resetTransform();
}

void GlyphWhite(QPainter& p, const QColor& c)
{
    p.setPen(Pen(c, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0, 0), 7, 7);
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * M_PI / 4;
        // Eight rays from radius 11 to 16 ring the radius-7 circle.
        p.drawLine(QPointF(11 * std::cos(a), 11 * std::sin(a)), QPointF(16 * std::cos(a), 16 * std::sin(a)));
    }
}

void GlyphBlack(QPainter& p, const QColor& c)
{
    p.setPen(Pen(c, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0, 0), 13, 13);
    // The 13-pixel circle is crossed by a diagonal from bottom left to top right.
    p.drawLine(QPointF(-9, 9), QPointF(9, -9));
}

void GlyphNext(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // The triangle points right, with the bar after it at x 6 to 11.
    p.drawPolygon(QPolygonF({QPointF(-13, -11), QPointF(3, 0), QPointF(-13, 11)}));
    p.drawRect(QRectF(6, -11, 5, 22));
}

void GlyphPause(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRect(QRectF(-10, -12, 7, 24));
    // Two 7-wide bars sit either side of the centre, each 3 pixels from it.
    p.drawRect(QRectF(3, -12, 7, 24));
}

// ------------------------------------------------------------ channel page

void RoundButton(QPainter& p, const std::function<void(QPainter&)>& glyph)
{
    // No translation is applied, so each glyph closure draws in the 32 x 32 button's own
    // coordinates around (16, 16). It gets the white 3-pixel pen and white brush set just before.
    const QRectF r(1, 1, 30, 30);
    p.setPen(QPen(QColor(40, 60, 110), 1));
    p.setBrush(Vertical(r, QColor(130, 175, 250), kBlue));
    p.drawRoundedRect(r, 7, 7);
    p.setPen(Pen(Qt::white, 3));
    p.setBrush(Qt::white);
    glyph(p);
}

void DrawUnivBox(QPainter& p)
{
    // Dark box for the white universe number, with a small grid mark at the left.
    const QRectF r(0.5, 0.5, 55, 31);
    // The box is dark so the universe number can be drawn over its right part.
    p.setPen(QPen(QColor(20, 24, 36), 1));
    p.setBrush(Vertical(r, QColor(80, 88, 110), QColor(44, 48, 62)));
    p.drawRoundedRect(r, 6, 6);
    p.setPen(QPen(QColor(180, 190, 215), 1));
    // Three horizontal and three vertical lines make a small grid mark in the box's left part, x 5
    // to 17.
    for (int i = 0; i < 3; ++i) {
        p.drawLine(QPointF(5, 10 + 6 * i), QPointF(17, 10 + 6 * i));
        p.drawLine(QPointF(7 + 4 * i, 8), QPointF(7 + 4 * i, 24));
    }
}

// ------------------------------------------------------------ settings page

void DrawIp(QPainter& p)
{
    // A globe.
    p.setPen(Pen(kBlue, 2));
    p.setBrush(QColor(215, 230, 250));
    // The globe disc is drawn first. The narrow ellipse and the two lines over it are outlines,
    // since the brush is cleared.
    p.drawEllipse(QPointF(16, 16), 13, 13);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(10, 3, 12, 26));
    p.drawLine(QPointF(3, 16), QPointF(29, 16));
    p.drawLine(QPointF(16, 3), QPointF(16, 29));
}

void DrawLock(QPainter& p)
{
    p.setPen(Pen(kInk, 3));
    p.setBrush(Qt::NoBrush);
    // The shackle is an upper half arc with two short stubs. The body drawn after covers their
    // lower ends.
    p.drawArc(QRectF(9, 3, 14, 18), 0, 180 * 16);
    p.drawLine(QPointF(9, 12), QPointF(9, 15));
    p.drawLine(QPointF(23, 12), QPointF(23, 15));
    p.setPen(Pen(kInk, 1.5));
    p.setBrush(kYellow);
    p.drawRoundedRect(QRectF(5, 14, 22, 16), 3, 3);
    p.setBrush(kInk);
    // The keyhole is a dot with a short line below it.
    p.drawEllipse(QPointF(16, 21), 2, 2);
    p.drawLine(QPointF(16, 22), QPointF(16, 26));
}

void DrawRobot(QPainter& p)
{
    // A friendly green robot head: the tablet app on one store.
    const QColor green(120, 190, 60);
    p.setPen(Pen(green, 2));
    p.drawLine(QPointF(10, 6), QPointF(12, 10));
    p.drawLine(QPointF(22, 6), QPointF(20, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    // The upper half chord and the rounded block below it join into one head. The feelers were
    // drawn before the pen was switched off.
    p.drawChord(QRectF(5, 8, 22, 20), 0, 180 * 16);
    p.drawRoundedRect(QRectF(5, 19, 22, 10), 2, 2);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 14), 1.6, 1.6);
    p.drawEllipse(QPointF(20, 14), 1.6, 1.6);
}

void DrawTabletMark(QPainter& p)
{
    // A tablet with its home button: the app on the other store.
    p.setPen(Pen(kInk, 1.5));
    p.setBrush(QColor(60, 64, 76));
    // A dark body holds a light screen and a small round button near its bottom.
    p.drawRoundedRect(QRectF(6, 2, 20, 28), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(160, 200, 245));
    p.drawRect(QRectF(8.5, 5, 15, 20));
    p.setBrush(QColor(220, 220, 226));
    p.drawEllipse(QPointF(16, 27.5), 1.4, 1.4);
}

// ------------------------------------------------------------ the list

std::vector<Picture> Pictures()
{
    // The fixed pictures come first, then the side-menu buttons, the slider and Max variants, the
    // command buttons and the list icons. Main writes and lists them in exactly this order.
    const QSize menuButton(50, 39);
    const QSize mark(32, 32);
    const QSize listIcon(40, 40);
    std::vector<Picture> list = {
        {"Tablet.png", kTablet, DrawTablet},
        {"Close.png", mark, DrawClose},
        {"ConnectionLost.png", QSize(50, 50), DrawConnectionLost},
        {"MenuBack.png", QSize(62, 400), [](QPainter& p) { DrawMenuBack(p, QSize(62, 400)); }},
        {"MenuTab.png", QSize(14, 50), DrawMenuTab},
        {"CheckBox.png", QSize(24, 24), [](QPainter& p) { DrawCheckBox(p, false); }},
        {"CheckBoxSel.png", QSize(24, 24), [](QPainter& p) { DrawCheckBox(p, true); }},
        {"Text.png", mark, DrawTextMark},
        {"Color.png", mark, DrawColorMark},
        {"Icon.png", mark, DrawIconMark},
        {"SceneIcon.png", listIcon, DrawSceneIcon},
        {"ProgramIcon.png", listIcon, DrawProgramIcon},
        {"sliderTop.png", QSize(kTrack, 10), SliderTop},
        {"sliderCenter.png", QSize(kTrack, 10),
         [](QPainter& p) { SliderMiddle(p, QColor(170, 174, 184), QColor(215, 218, 225), QColor(120, 124, 134)); }},
        {"sliderBot.png", QSize(kTrack, 10),
         [](QPainter& p) { SliderBottom(p, QColor(170, 174, 184), QColor(215, 218, 225), QColor(120, 124, 134)); }},
        {"sliderCursor.png", QSize(kTrack, 34), SliderCursor},
        {"Dimmer.png", QSize(20, 20), DrawDimmerIcon},
        {"Speed.png", QSize(20, 20), DrawSpeedIcon},
        {"SwitchOn.png", QSize(70, 26), [](QPainter& p) { DrawSwitch(p, true); }},
        {"SwitchOff.png", QSize(70, 26), [](QPainter& p) { DrawSwitch(p, false); }},
        {"RGBSliders.png", QSize(60, 35), [](QPainter& p) { DrawTab(p, false, true); }},
        {"RGBSlidersSel.png", QSize(60, 35), [](QPainter& p) { DrawTab(p, true, true); }},
        {"Commands.png", QSize(60, 35), [](QPainter& p) { DrawTab(p, false, false); }},
        {"CommandsSel.png", QSize(60, 35), [](QPainter& p) { DrawTab(p, true, false); }},
        {"Less.png", mark, [](QPainter& p) { RoundButton(p, [](QPainter& q) { q.drawLine(QPointF(9, 16), QPointF(23, 16)); }); }},
        {"Plus.png", mark, [](QPainter& p) { RoundButton(p, [](QPainter& q) {
             q.drawLine(QPointF(9, 16), QPointF(23, 16));
             q.drawLine(QPointF(16, 9), QPointF(16, 23)); }); }},
        {"Left.png", mark, [](QPainter& p) { RoundButton(p, [](QPainter& q) {
             q.drawPolygon(QPolygonF({QPointF(20, 8), QPointF(11, 16), QPointF(20, 24)})); }); }},
        {"Right.png", mark, [](QPainter& p) { RoundButton(p, [](QPainter& q) {
             q.drawPolygon(QPolygonF({QPointF(12, 8), QPointF(21, 16), QPointF(12, 24)})); }); }},
        {"UnivBox.png", QSize(56, 32), DrawUnivBox},
        {"IP.png", mark, DrawIp},
        {"Lock.png", mark, DrawLock},
        {"Android.png", mark, DrawRobot},
        {"iOS.png", mark, DrawTabletMark},
    };
    // Side-menu buttons, normal and selected.
    const struct { const char* name; void (*glyph)(QPainter&, const QColor&); } menu[6] = {
        {"MenuButScene", GlyphScenes}, {"MenuButProg", GlyphPrograms}, {"MenuButColor", GlyphColor},
        {"MenuButChan", GlyphChannels}, {"MenuButParams", GlyphParams}, {"MenuButRefresh", GlyphRefresh}};
    // Each glyph gives two files, the plain name and the name with Sel. For example,
    // MenuButScene.png and MenuButSceneSel.png.
    for (const auto& m : menu)
        for (bool selected : {false, true}) {
            // The glyph and the flag are copied into the closure, since m and selected do not
            // outlive the loop that main's later calls come after.
            const auto glyph = m.glyph;
            list.push_back({QStringLiteral("%1%2.png").arg(QLatin1String(m.name), selected ? "Sel" : ""), menuButton,
                            [selected, glyph](QPainter& p) { MenuButton(p, selected, glyph); }});
        }
    // Slider fills and "Max" buttons by colour variant.
    const struct { const char* name; QColor color; } variants[4] = {
        {"Red", QColor(230, 40, 40)}, {"Green", QColor(40, 200, 60)}, {"Blue", QColor(50, 90, 235)},
        {"Grey", QColor(110, 110, 115)}};
    for (const auto& v : variants) {
        // Each colour gives three files. For example, Red gives sliderRedCenter.png,
        // sliderRedBot.png and MaxRed.png, the slider pieces taking lighter and darker shades of
        // c.
        const QColor c = v.color;
        list.push_back({QStringLiteral("slider%1Center.png").arg(QLatin1String(v.name)), QSize(kTrack, 10),
                        [c](QPainter& p) { SliderMiddle(p, c, c.lighter(140), c.darker(150)); }});
        list.push_back({QStringLiteral("slider%1Bot.png").arg(QLatin1String(v.name)), QSize(kTrack, 10),
                        [c](QPainter& p) { SliderBottom(p, c, c.lighter(140), c.darker(150)); }});
        list.push_back({QStringLiteral("Max%1.png").arg(QLatin1String(v.name)), QSize(39, 20),
                        [c](QPainter& p) { DrawMax(p, c); }});
    }
    // Command buttons, normal and lit.
    const struct { const char* name; QColor lit; void (*glyph)(QPainter&, const QColor&); } commands[4] = {
        {"White", QColor(240, 190, 60), GlyphWhite}, {"Black", QColor(60, 60, 70), GlyphBlack},
        {"Next", kBlue, GlyphNext}, {"Pause", kOrange, GlyphPause}};
    // As with the menu, each command gives a plain picture and a Sel picture lit in its own
    // colour.
    for (const auto& c : commands)
        for (bool on : {false, true}) {
            // The colour and glyph are copied out of the loop variable so the closure owns them.
            const QColor lit = c.lit;
            const auto glyph = c.glyph;
            list.push_back({QStringLiteral("%1%2.png").arg(QLatin1String(c.name), on ? "Sel" : ""), QSize(60, 60),
                            [on, lit, glyph](QPainter& p) { CommandButton(p, on, lit, glyph); }});
        }
    // The list icons, by group.
    for (int group = 0; group < nimbra::kIconGroupCount; ++group)
        for (int i = 0; i < nimbra::kIconGroups[group].count; ++i)
            list.push_back({QStringLiteral("Icons/%1/%2.png")
                                .arg(QLatin1String(nimbra::kIconGroups[group].name),
                                     QLatin1String(nimbra::kIconGroups[group].pictures[i])),
                            listIcon, [group, i](QPainter& p) { DrawListIcon(p, group, i); }});
    // The list goes back to main, which writes and lists each file in this order.
    return list;
}

// The parent folders are created first because paths such as Icons/<group>/<name>.png nest below
// the image folder.
bool Save(const QImage& image, const QString& file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    // The premultiplied image is turned into plain ARGB32 before writing, and the PNG is written
    // as PNG whatever the suffix.
    return image.convertToFormat(QImage::Format_ARGB32).save(file, "PNG");
}

} // namespace

int main(int argc, char** argv)
{
    // Returns 2 on wrong arguments, 1 when any file fails, and 0 after writing every picture and
    // the resource file.
    if (argc != 3) {
        std::fprintf(stderr, "usage: DrawRemote <image folder> <qrc file>\n");
        return 2;
    }
    // The image folder is made absolute from the working directory so the relative paths put in
    // the resource file come out right.
    const QDir out(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath());
    const QString qrcPath = QString::fromLocal8Bit(argv[2]);
    // The resource entries are written relative to the resource file's own folder.
    const QDir qrcDir = QFileInfo(qrcPath).absoluteDir();

    std::vector<QString> written;
    for (const Picture& picture : Pictures()) {
        // Every picture starts from a fresh transparent image, so nothing from one drawing shows
        // in the next.
        QImage image(picture.size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            picture.draw(painter);
        }
        // The run stops at the first failed write. No resource file is written then, and the
        // pictures already saved stay on disk.
        if (!Save(image, out.filePath(picture.path))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.filePath(picture.path)));
            return 1;
        }
        // Only files actually saved are recorded, in order, for the resource file.
        written.push_back(picture.path);
    }
    // The wheel is computed pixel by pixel rather than painted.
    QImage wheel(2 * nimbra::kWheelRadius, 2 * nimbra::kWheelRadius, QImage::Format_ARGB32_Premultiplied);
    wheel.fill(Qt::transparent);
    DrawColorWheel(wheel);
    if (!Save(wheel, out.filePath("ColorPicker.png"))) {
        std::fprintf(stderr, "cannot write the colour wheel\n");
        return 1;
    }
    // The wheel is listed last, after every painted picture.
    written.push_back("ColorPicker.png");

    QString qrc;
    QTextStream q(&qrc);
    // Every file goes under one prefix with its picture path as the alias, so the remote asks for
    // prefix plus path whatever folder the file lies in.
    q << "<!-- Written by tools/images/DrawRemote; run tools/images/draw.sh instead of editing. -->\n"
      << "<RCC>\n  <qresource prefix=\"/Nimbra/Images\">\n";
    for (const QString& path : written)
        q << "    <file alias=\"" << path << "\">" << qrcDir.relativeFilePath(out.filePath(path)) << "</file>\n";
    q << "  </qresource>\n</RCC>\n";
    // Flushing moves everything the stream holds into qrc before it is converted to bytes.
    q.flush();
    QFile f(qrcPath);
    // Truncate makes the new text replace the old file completely, even when it is shorter. A
    // negative write count counts as failure too.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(qrc.toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(qrcPath));
        return 1;
    }
    // The count includes the colour wheel.
    std::printf("%d pictures\n", int(written.size()));
    return 0;
}
