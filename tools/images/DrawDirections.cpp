// Direction pictures, 100 x 100: the choices of the control laid out where a
// click picks them, the chosen one lit in orange. Pan/tilt effect icons,
// 24 x 24 for the tool bar and 32 x 32 for the path types.
#include "DrawDirections.h"

#include "PictureSet.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

const QSize kDirection(100, 100);
const QSize kTool(24, 24);
const QSize kType(32, 32);
constexpr double kPi = 3.14159265358979323846;

// Direction values of each control in the order of their pictures.
enum { kCentre = 0, kLeft, kLeftUp, kUp, kRightUp, kRight, kRightDown, kDown, kLeftDown };

// An arrow pointing at angle degrees (0 right, 90 up) centred on c.
void Arrow(QPainter& p, const QPointF& c, double degrees, double length, const QColor& colour)
{
    // The sine is negated because painter y grows downwards, so 90 degrees points up; n is d
    // turned a quarter turn and sets the head's width. For 90 degrees d is (0, -1) and n is (1,
    // 0), so the tip lies length/2 above c and the head is 0.45 of the length long and 0.6 of it
    // wide.
    const double a = degrees * kPi / 180;
    const QPointF d(std::cos(a), -std::sin(a));
    const QPointF n(-d.y(), d.x());
    const QPointF tip = c + d * (length / 2);
    const QPointF tail = c - d * (length / 2);
    const QPointF base = tip - d * (length * 0.45);
    // The shaft stops at the head's base rather than the tip, and the filled head drawn next
    // covers its round cap.
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(tail, base);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const double w = length * 0.3;
    p.drawPolygon(QPolygonF({tip, base + n * w, base - n * w}));
}

void Dot(QPainter& p, const QPointF& c, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(c, 5, 5);
}

// The board's outline runs from 3.5 to 96.5 on both axes, with corners rounded to a radius of 10.
void Frame(QPainter& p)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(3.5, 3.5, 93, 93), 10, 10);
}

// One cell of a control: lit when chosen, then its arrow or the centre dot.
void Cell(QPainter& p, const QRectF& r, int degrees, bool centre, bool chosen)
{
    // Each cell is inset by 1.5 on every side. Two cells that share an edge, such as the five-way
    // centre (x 36 to 64) and its left cell (x 12 to 36), are therefore drawn 3 pixels apart.
    p.setPen(QPen(chosen ? kOrange.darker(120) : QColor(205, 208, 220), 1));
    p.setBrush(chosen ? kOrange : QColor(236, 238, 246));
    p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
    const QColor ink = chosen ? Qt::white : kInk;
    // The centre cell gets a dot. Every other cell gets an arrow 0.7 of its shorter side long,
    // which is 16.8 for the 24 x 28 left cell of the five-way board.
    if (centre)
        Dot(p, r.center(), ink);
    else
        Arrow(p, r.center(), degrees, qMin(r.width(), r.height()) * 0.7, ink);
}

// Five-way: the centre and the four sides, on the click rectangles.
std::function<void(QPainter&)> FiveWay(int chosen)
{
    // chosen is captured by value, so each returned picture keeps its own lit cell after FiveWay
    // returns. Cells 0 to 4 are centre, left, right, up and down, the order of the five names in
    // DrawDirections.
    return [chosen](QPainter& p) {
        Frame(p);
        Cell(p, QRectF(36, 36, 28, 28), 0, true, chosen == 0);
        Cell(p, QRectF(12, 36, 24, 28), 180, false, chosen == 1);
        Cell(p, QRectF(64, 36, 24, 28), 0, false, chosen == 2);
        Cell(p, QRectF(34, 12, 32, 24), 90, false, chosen == 3);
        Cell(p, QRectF(34, 64, 32, 24), 270, false, chosen == 4);
    };
}

// Nine-way: a 3 x 3 board whose cells match what a click picks.
std::function<void(QPainter&)> NineWay(int chosen)
{
    return [chosen](QPainter& p) {
        Frame(p);
        // Cells are listed by position and each carries its enum value. The lit cell is found by
        // that value, not by its place in this list, so the nine names in DrawDirections must
        // follow the enum's order.
        struct C { double x, y, w, h; int degrees; int value; };
        const C cells[] = {
            {40, 40, 20, 20, 0, kCentre},   {12, 40, 28, 20, 180, kLeft},  {60, 40, 28, 20, 0, kRight},
            {40, 12, 20, 28, 90, kUp},      {40, 60, 20, 28, 270, kDown},  {12, 12, 28, 28, 135, kLeftUp},
            {60, 12, 28, 28, 45, kRightUp}, {12, 60, 28, 28, 225, kLeftDown}, {60, 60, 28, 28, 315, kRightDown},
        };
        for (const C& c : cells)
            Cell(p, QRectF(c.x, c.y, c.w, c.h), c.degrees, c.value == kCentre, c.value == chosen);
    };
}

// --- pan/tilt effect ---

void Point(QPainter& p, const QPointF& c, const QColor& colour)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(colour);
    p.drawRect(QRectF(c.x() - 3.5, c.y() - 3.5, 7, 7));
}

void DefaultMode(QPainter& p)
{
    p.setPen(QPen(kInk, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({{6, 3}, {6, 19}, {10, 15}, {13, 21}, {16, 20}, {13, 14}, {18, 14}}));
}

// The pole runs from (6, 21) up to (6, 3), and the green pennant starts at x 7, against the 2-wide
// pole.
void StartMode(QPainter& p)
{
    p.setPen(InkPen(2));
    p.drawLine(QPointF(6, 21), QPointF(6, 3));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF({{7, 3}, {20, 7}, {7, 12}}));
}

void MoveMode(QPainter& p)
{
    // A dashed frame from 4.5 to 19.5, with a 5 x 5 handle centred on each corner and a point
    // marker in its middle.
    p.setPen(QPen(QColor(0, 90, 160), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(4.5, 4.5, 15, 15));
    for (const QPointF& c : {QPointF(4.5, 4.5), QPointF(19.5, 4.5), QPointF(4.5, 19.5), QPointF(19.5, 19.5)}) {
        p.setPen(QPen(QColor(0, 90, 160), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(c.x() - 2.5, c.y() - 2.5, 5, 5));
    }
    Point(p, QPointF(12, 12), QColor(247, 182, 131));
}

void Sign(QPainter& p, bool plus)
{
    // The point sits bottom left. The sign is an 8-long bar centred at (17, 7), and plus adds a
    // crossing vertical bar of the same length; plus is green and minus red.
    Point(p, QPointF(8, 15), QColor(247, 182, 131));
    p.setPen(QPen(plus ? kGreen : kRed, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13, 7), QPointF(21, 7));
    if (plus)
        p.drawLine(QPointF(17, 3), QPointF(17, 11));
}

// The path types: four points joined by lines, by a circle, or scattered.
const QPointF kCorners[] = {{26, 16}, {16, 6}, {6, 16}, {16, 26}};

void Lines(QPainter& p)
{
    p.setPen(QPen(QColor(100, 100, 100), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(kCorners, 4);
    for (const QPointF& c : kCorners)
        Point(p, c, QColor(247, 182, 131));
}

void Curves(QPainter& p)
{
    p.setPen(QPen(QColor(100, 100, 100), 1.5));
    p.setBrush(Qt::NoBrush);
    // Each corner lies 10 from (16, 16), so the circle of radius 10 passes through all four.
    p.drawEllipse(QPointF(16, 16), 10, 10);
    for (const QPointF& c : kCorners)
        Point(p, c, QColor(247, 182, 131));
}

void Random(QPainter& p)
{
    // The scattered points are fixed, so the picture is the same on every run; the polygon closes
    // from (7, 25) back to (5, 9).
    const QPointF points[] = {{5, 9}, {24, 5}, {13, 17}, {27, 26}, {7, 25}};
    p.setPen(QPen(QColor(100, 100, 100), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(points, 5);
    for (const QPointF& c : points)
        Point(p, c, QColor(247, 182, 131));
}

} // namespace

int DrawDirections(const QDir& imageFolder, const QString& qrcPath)
{
    // Index i of each name list is the cell number passed to FiveWay or NineWay, so five follows
    // FiveWay's cell order and nine follows the enum.
    const char* five[] = {"Center", "Left", "Right", "Up", "Down"};
    const char* nine[] = {"FullCenter", "FullLeft", "FullLeftUp", "FullUp", "FullRightUp",
                          "FullRight", "FullRightDown", "FullDown", "FullLeftDown"};
    std::vector<Picture> pictures;
    for (int i = 0; i < 5; ++i)
        pictures.push_back({QStringLiteral("Directions/%1.png").arg(QLatin1String(five[i])), kDirection, FiveWay(i)});
    for (int i = 0; i < 9; ++i)
        pictures.push_back({QStringLiteral("Directions/%1.png").arg(QLatin1String(nine[i])), kDirection, NineWay(i)});
    return WritePictureSet(imageFolder, qrcPath, pictures);
}

// The direction switch shows the sequencer's arrows (its set draws them).
int DrawPanTiltEffect(const QDir& imageFolder, const QString& qrcPath)
{
    return WritePictureSet(imageFolder, qrcPath, {
        {"Icons/DefaultMode.png", kTool, DefaultMode},
        {"Icons/StartMode.png", kTool, StartMode},
        {"Icons/MoveMode.png", kTool, MoveMode},
        {"Icons/AddMode.png", kTool, [](QPainter& p) { Sign(p, true); }},
        {"Icons/RemoveMode.png", kTool, [](QPainter& p) { Sign(p, false); }},
        {"Effects/PTLine.png", kType, Lines},
        {"Effects/PTCurve.png", kType, Curves},
        {"Effects/PTRandom.png", kType, Random},
    });
}
