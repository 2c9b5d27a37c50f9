// Draws the fixtures window's pictures. Shapes only, deterministic.
#include "DrawFixturesWnd.h"

#include "PictureSet.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

namespace {

// Every command picture here is drawn on this 32 x 32 canvas; only the two patch marks further
// down use 12 x 12 instead.
const QSize kIcon(32, 32);
// Default lens colour for Lamp, also used for the lock body and the picture's sun, so these
// pictures share one light tone.
const QColor kLamp(255, 226, 120);

// A fixture seen from above: a round lamp in a square body.
void Lamp(QPainter& p, const QPointF& centre, qreal r, const QColor& light = kLamp)
{
    // The body is a square of side 2r centred on centre, and the lens is a circle of radius 0.65r.
    // With r = 10 at (13, 13), the body spans 3..23 and the lens reaches 6.5 each way from the
    // centre.
    p.setPen(InkPen(1.5));
    p.setBrush(QColor(90, 96, 120));
    p.drawRoundedRect(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 2, 2);
    p.setBrush(light);
    p.drawEllipse(centre, r * 0.65, r * 0.65);
}

// Disc of radius 7 at (24, 24) in the lower-right corner with a white minus; plus adds the
// vertical bar that makes it a plus sign. Callers draw their main shape first so the badge covers
// it.
void Badge(QPainter& p, const QColor& colour, bool plus)
{
    p.setPen(InkPen(1.5));
    p.setBrush(colour);
    p.drawEllipse(QPointF(24, 24), 7, 7);
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20.5, 24), QPointF(27.5, 24));
    if (plus)
        p.drawLine(QPointF(24, 20.5), QPointF(24, 27.5));
}

// Stroked segment characters: the picture tool draws no font text.
// Segments a..g of a seven-segment cell w x h at (x, y).
void Segments(QPainter& p, qreal x, qreal y, qreal w, qreal h, const char* on)
{
    // m is the cell's middle height, where the upper and lower side segments meet and segment g
    // runs.
    const qreal m = y + h / 2;
    // Indexed by letter minus 'a': a top, b upper right, c lower right, d bottom, e lower left, f
    // upper left, g middle. Only the letters a to g name a line.
    const QLineF lines[] = {{x, y, x + w, y},     {x + w, y, x + w, m}, {x + w, m, x + w, y + h},
                            {x, y + h, x + w, y + h}, {x, m, x, y + h},     {x, y, x, m},
                            {x, m, x + w, m}};
    // Walks the zero-terminated letter string, so "bc" strokes only the two right-hand segments,
    // which draws a 1.
    for (const char* c = on; *c; ++c)
        p.drawLine(lines[*c - 'a']);
}

const char* DigitSegments(int d)
{
    // Segment letters for the digits 0 to 9, indexed by the digit itself, so d must lie in that
    // range.
    static const char* table[] = {"abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg", "abcdfg"};
    return table[d];
}

void Characters(QPainter& p, const QRectF& box, const QString& text, const QColor& colour)
{
    // Each cell is 5 wide, 10 tall and 3 apart. For "ID" the row is 2*5 + 1*3 = 13 wide, so in the
    // box (3, 7, 26, 18) it starts at x = 16 - 6.5 = 9.5 and y = 16 - 5 = 11.
    const qreal w = 5, h = 10, gap = 3;
    const qreal total = text.size() * w + (text.size() - 1) * gap;
    qreal x = box.center().x() - total / 2;
    const qreal y = box.center().y() - h / 2;
    p.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Only digits, F, I, D and x are drawn. Any other character still advances x, leaving a blank
    // cell so the centring stays right.
    for (QChar ch : text) {
        if (ch.isDigit())
            Segments(p, x, y, w, h, DigitSegments(ch.digitValue()));
        else if (ch == QLatin1Char('F'))
            Segments(p, x, y, w, h, "aefg");
        else if (ch == QLatin1Char('I'))
            p.drawLine(QPointF(x + w / 2, y), QPointF(x + w / 2, y + h));
        else if (ch == QLatin1Char('D')) {
            QPainterPath d;
            d.moveTo(x, y);
            d.lineTo(x, y + h);
            // The D's bowl bulges out to 3 * 0.25 * 1.4 = 1.05 cell widths at its widest, then
            // closes back at the top-left corner.
            d.cubicTo(x + w * 1.4, y + h, x + w * 1.4, y, x, y);
            p.drawPath(d);
        } else if (ch == QLatin1Char('x')) {
            p.drawLine(QPointF(x, y + h / 2), QPointF(x + w, y + h));
            p.drawLine(QPointF(x + w, y + h / 2), QPointF(x, y + h));
        }
        // The same advance for every character, matching the width used above to centre the row.
        x += w + gap;
    }
}

// A checked picture sits on an orange plate.
void Checked(QPainter& p, bool on)
{
    // Must be called before the picture's own shapes so the translucent plate lies underneath
    // them.
    if (!on)
        return;
    p.setPen(QPen(kOrange, 1.5));
    p.setBrush(QColor(229, 121, 72, 70));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
}

void DrawAdd(QPainter& p)
{
    Lamp(p, QPointF(13, 13), 10);
    Badge(p, kGreen, true);
}

void DrawDel(QPainter& p)
{
    Lamp(p, QPointF(13, 13), 10);
    Badge(p, kRed, false);
}

void DrawDefaultLevels(QPainter& p)
{
    // Three fader tracks 10 apart at x = 6, 16, 26, each with a knob whose brush is chosen per
    // fader; the middle knob is orange.
    p.setPen(InkPen(1.5));
    for (int i = 0; i < 3; ++i) {
        const qreal x = 6 + i * 10;
        p.drawLine(QPointF(x, 4), QPointF(x, 28));
        p.setBrush(i == 1 ? kOrange : kPaper);
        p.drawRect(QRectF(x - 3.5, 13, 7, 6));
    }
}

void DrawAssignIds(QPainter& p)
{
    p.setPen(InkPen(1.5));
    p.setBrush(kPaper);
    // Paper label with blue segment letters centred in it.
    p.drawRoundedRect(QRectF(3, 7, 26, 18), 3, 3);
    Characters(p, QRectF(3, 7, 26, 18), QStringLiteral("ID"), kBlue);
}

void DrawPicture(QPainter& p, bool on)
{
    // Plate first, then a framed picture holding a green hill and a round sun.
    Checked(p, on);
    p.setPen(InkPen(1.5));
    p.setBrush(kPaper);
    p.drawRect(QRectF(5, 7, 22, 18));
    p.setBrush(kGreen);
    QPainterPath hill;
    hill.moveTo(6, 24);
    hill.lineTo(13, 15);
    hill.lineTo(18, 20);
    hill.lineTo(21, 17);
    hill.lineTo(26, 24);
    hill.closeSubpath();
    p.drawPath(hill);
    p.setBrush(kLamp);
    p.drawEllipse(QPointF(21, 12), 2.5, 2.5);
}

void DrawColorsIcon(QPainter& p, bool on, bool full)
{
    Checked(p, on);
    // Three discs with centres about 8 apart. At alpha 170 their overlaps blend; full draws them
    // opaque and adds an underline at y = 28.
    const QColor colours[] = {kRed, kGreen, kBlue};
    const QPointF centres[] = {{12, 12}, {20, 12}, {16, 19}};
    p.setPen(InkPen(1.2));
    for (int i = 0; i < 3; ++i) {
        QColor c = colours[i];
        c.setAlpha(full ? 255 : 170);
        p.setBrush(c);
        p.drawEllipse(centres[i], 7, 7);
    }
    if (full) {
        p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 28), QPointF(26, 28));
    }
}

void DrawParams(QPainter& p)
{
    p.setPen(InkPen(1.5));
    p.setBrush(kGrey);
    QPainterPath gear;
    // Eight teeth, each the same rectangle rotated about (16, 16) in 45-degree steps. Save and
    // restore undo each translate and rotate so the turns do not add up. Each tooth spans 7..13
    // from the centre, and the disc of radius 8.5 drawn afterwards covers its inner end.
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(16, 16);
        p.rotate(i * 45);
        p.drawRect(QRectF(-2.5, -13, 5, 6));
        p.restore();
    }
    p.drawEllipse(QPointF(16, 16), 8.5, 8.5);
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(16, 16), 3.5, 3.5);
}

void DrawLock(QPainter& p)
{
    p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree, so 0 to 180 degrees is the upper half of the 14
    // x 16 ellipse. Its ends sit at y = 12, and the two legs carry them down to the body's top at
    // 15.
    p.drawArc(QRectF(9, 4, 14, 16), 0, 180 * 16);
    p.drawLine(QPointF(9, 12), QPointF(9, 15));
    p.drawLine(QPointF(23, 12), QPointF(23, 15));
    p.setPen(InkPen(1.5));
    p.setBrush(kLamp);
    p.drawRoundedRect(QRectF(6, 15, 20, 14), 2, 2);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(16, 21), 2, 2);
}

void DrawPosLine(QPainter& p)
{
    // Four lamps with r = 3.4, so bodies 6.8 wide, spaced 7.3 apart: centres at 5, 12.3, 19.6 and
    // 26.9, leaving 0.5 between bodies.
    for (int i = 0; i < 4; ++i)
        Lamp(p, QPointF(5 + i * 7.3, 16), 3.4);
}

void DrawPosCircle(QPainter& p)
{
    for (int i = 0; i < 6; ++i) {
        // Six lamps 60 degrees apart on a circle of radius 11; the one for i = 0 sits at (27, 16).
        const qreal a = i * 3.14159265 / 3;
        Lamp(p, QPointF(16 + 11 * std::cos(a), 16 + 11 * std::sin(a)), 3.4);
    }
}

void DrawPosMatrix(QPainter& p)
{
    // A 3 x 3 grid with centres at 6, 16 and 26 and bodies 7.6 wide, leaving gaps of 2.4.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            Lamp(p, QPointF(6 + c * 10, 6 + r * 10), 3.8);
}

void DrawAddGroup(QPainter& p)
{
    p.setPen(InkPen(1.5));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(2, 6, 22, 16), 3, 3);
    Characters(p, QRectF(2, 6, 22, 16), QStringLiteral("Fx"), kInk);
    // The group label reads "Fx", and the green plus badge covers its lower-right corner.
    Badge(p, kGreen, true);
}

void SelectFrame(QPainter& p)
{
    // Dashed orange frame shared by the four selection pictures, drawn before their lamps.
    p.setPen(QPen(kOrange, 1.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2, 2, 28, 28));
}

void DrawSelectActiv(QPainter& p)
{
    SelectFrame(p);
    // One lit lamp on the left and one with a dark lens on the right.
    Lamp(p, QPointF(10, 16), 5, kLamp);
    Lamp(p, QPointF(22, 16), 5, QColor(60, 60, 70));
}

void DrawSelectAll(QPainter& p)
{
    SelectFrame(p);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            Lamp(p, QPointF(10 + c * 12, 10 + r * 12), 4.5, kOrange);
}

void DrawSelect12(QPainter& p)
{
    SelectFrame(p);
    // (r + c) % 2 makes a checkerboard: the top-left and bottom-right lenses are orange, the other
    // two paper.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            Lamp(p, QPointF(10 + c * 12, 10 + r * 12), 4.5, (r + c) % 2 ? kPaper : kOrange);
}

void DrawInvertSelect(QPainter& p)
{
    SelectFrame(p);
    Lamp(p, QPointF(10, 12), 5, kOrange);
    Lamp(p, QPointF(22, 12), 5, kPaper);
    // A line at y = 25 with one barb at each end, on opposite sides, so the two heads point
    // opposite ways.
    p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 25), QPointF(23, 25));
    p.drawLine(QPointF(9, 25), QPointF(12, 22));
    p.drawLine(QPointF(23, 25), QPointF(20, 28));
}

void DrawColorButton(QPainter& p)
{
    const QColor colours[] = {kRed, kOrange, kLamp, kGreen, kBlue, QColor(140, 80, 190)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        p.setBrush(colours[i]);
        // Six 60-degree pies: the start is i * 60 * 16 and the span 60 * 16 in sixteenths of a
        // degree, so i = 5 ends at 360 and the wheel closes. The outline is stroked afterwards
        // with no brush.
        p.drawPie(QRectF(3, 3, 26, 26), i * 60 * 16, 60 * 16);
    }
    p.setPen(InkPen(1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(3, 3, 26, 26));
}

// A function-key cap with its number.
void DrawKey(QPainter& p, int n)
{
    p.setPen(InkPen(1.5));
    p.setBrush(QColor(235, 235, 240));
    p.drawRoundedRect(QRectF(2, 2, 28, 28), 5, 5);
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(5, 4, 22, 21), 3, 3);
    // Labels the key "F" plus its number; for n = 12, "F12" is 3*5 + 2*3 = 21 wide inside the
    // 22-wide key face.
    Characters(p, QRectF(5, 4, 22, 21), QStringLiteral("F%1").arg(n), kInk);
}

// Cards in a row with an arrow under them: the id order follows the addresses.
void DrawOrder(QPainter& p, bool leftToRight)
{
    p.setPen(InkPen(1.2));
    for (int i = 0; i < 3; ++i) {
        // The orange card is the one the arrow leaves from: index 0 for left to right, index 2
        // otherwise. Cards step 9.5 from x = 2.5.
        p.setBrush(i == (leftToRight ? 0 : 2) ? kOrange : QColor(138, 168, 228));
        p.drawRect(QRectF(2.5 + i * 9.5, 5.5, 8, 10));
    }
    p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal from = leftToRight ? 4 : 28;
    const qreal to = leftToRight ? 28 : 4;
    // back points from the tip toward the tail, so both barbs trail the head. Left to right, the
    // tip is (28, 23) and the barbs end at (22, 18) and (22, 28).
    const qreal back = leftToRight ? -6 : 6;
    p.drawLine(QPointF(from, 23), QPointF(to, 23));
    p.drawLine(QPointF(to, 23), QPointF(to + back, 18));
    p.drawLine(QPointF(to, 23), QPointF(to + back, 28));
}

// 12 x 12 marks of a patch entry: a double arrow across (pan) or up and down (tilt).
void DrawInvert(QPainter& p, bool tilt)
{
    p.setPen(QPen(kRed, 1.2));
    p.setBrush(kPaper);
    p.drawEllipse(QRectF(0.5, 0.5, 11, 11));
    p.setPen(QPen(kInk, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // a and b are the shaft ends: horizontal across the middle for pan, vertical for tilt.
    const QPointF a = tilt ? QPointF(6, 2.5) : QPointF(2.5, 6);
    const QPointF b = tilt ? QPointF(6, 9.5) : QPointF(9.5, 6);
    p.drawLine(a, b);
    const QPointF side = tilt ? QPointF(2, 0) : QPointF(0, 2);
    // along points from a toward b and side points across the shaft. The barbs at a step forward
    // and those at b step back, so both heads point outward. For pan, a = (2.5, 6) gives barbs at
    // (4.5, 8) and (4.5, 4).
    const QPointF along = tilt ? QPointF(0, 2) : QPointF(2, 0);
    p.drawLine(a, a + along + side);
    p.drawLine(a, a + along - side);
    p.drawLine(b, b - along + side);
    p.drawLine(b, b - along - side);
}

// A profile sheet carried by the pointer onto the grid.
void DrawDragProfile(QPainter& p)
{
    p.setPen(InkPen(1.5));
    p.setBrush(kPaper);
    p.drawRect(QRectF(6.5, 3.5, 19, 25));
    p.setPen(QPen(kGrey, 1.5));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(10, 10 + i * 4), QPointF(22, 10 + i * 4));
    // The lamp goes last so it overlaps the sheet's lower-right corner.
    Lamp(p, QPointF(22, 23), 6);
}

} // namespace

int DrawFixturesWnd(const QDir& imageFolder, const QString& qrcPath)
{
    // Each entry gives the path under the image folder, the pixel size and the drawing callback.
    // The lambdas fix the flag arguments for the checked and unchecked variants.
    std::vector<Picture> pictures = {
        {"Icons/AddFixture.png", kIcon, DrawAdd},
        {"Icons/DelFixture.png", kIcon, DrawDel},
        {"Icons/DefaultLevels.png", kIcon, DrawDefaultLevels},
        {"Icons/AssignIDs.png", kIcon, DrawAssignIds},
        {"Icons/DrawPicture.png", kIcon, [](QPainter& p) { DrawPicture(p, false); }},
        {"Icons/DrawPictureCheck.png", kIcon, [](QPainter& p) { DrawPicture(p, true); }},
        {"Icons/DrawColors.png", kIcon, [](QPainter& p) { DrawColorsIcon(p, false, false); }},
        {"Icons/DrawColorsCheck.png", kIcon, [](QPainter& p) { DrawColorsIcon(p, true, false); }},
        {"Icons/DrawFullColors.png", kIcon, [](QPainter& p) { DrawColorsIcon(p, false, true); }},
        {"Icons/DrawFullColorsCheck.png", kIcon, [](QPainter& p) { DrawColorsIcon(p, true, true); }},
        {"Icons/Params.png", kIcon, DrawParams},
        {"Icons/Lock.png", kIcon, DrawLock},
        {"Icons/PosLine.png", kIcon, DrawPosLine},
        {"Icons/PosCircle.png", kIcon, DrawPosCircle},
        {"Icons/PosMatrix.png", kIcon, DrawPosMatrix},
        {"Icons/AddGroup.png", kIcon, DrawAddGroup},
        {"Icons/SelectActiv.png", kIcon, DrawSelectActiv},
        {"Icons/SelectAll.png", kIcon, DrawSelectAll},
        {"Icons/Select12.png", kIcon, DrawSelect12},
        {"Icons/InvertSelect.png", kIcon, DrawInvertSelect},
        {"Icons/Color.png", kIcon, DrawColorButton},
        {"Icons/LeftToRight.png", kIcon, [](QPainter& p) { DrawOrder(p, true); }},
        {"Icons/RightToLeft.png", kIcon, [](QPainter& p) { DrawOrder(p, false); }},
        {"Patch/InvPan.png", QSize(12, 12), [](QPainter& p) { DrawInvert(p, false); }},
        {"Patch/InvTilt.png", QSize(12, 12), [](QPainter& p) { DrawInvert(p, true); }},
        {"Patch/DragProfile.png", kIcon, DrawDragProfile},
    };
    // Twelve function-key pictures, Fx/F1.png to Fx/F12.png. n is captured by value so each
    // callback keeps its own number after the loop moves on.
    for (int n = 1; n <= 12; ++n)
        pictures.push_back({QStringLiteral("Fx/F%1.png").arg(n), kIcon, [n](QPainter& p) { DrawKey(p, n); }});
    // Returns whatever WritePictureSet reports for this list and resource file.
    return WritePictureSet(imageFolder, qrcPath, pictures);
}
