// Draws the live board's pictures. Shapes only, deterministic.
#include "DrawLive.h"

#include "PictureSet.h"

#include <QPainter>
#include <QPainterPath>

#include <vector>

namespace {

// A cell of the button grid while a button is dragged: dashed and empty, or
// lit where the button would land.
void Cell(QPainter& p, const QSize& size, bool target)
{
    // The rectangle is inset by 1.5 so the widest pen, 3 pixels, stays inside the picture. For a
    // 160 x 40 cell the edge runs from 1.5 to 158.5, and half the pen reaches exactly 0 and 160.
    const QRectF r(1.5, 1.5, size.width() - 3, size.height() - 3);
    if (target) {
        p.setPen(QPen(kOrange, 3));
        // An alpha of 90 out of 255 keeps the lit fill see-through, so whatever lies under the
        // cell still shows.
        p.setBrush(QColor(229, 121, 72, 90));
    } else {
        p.setPen(QPen(kGrey, 1.5, Qt::DashLine));
        p.setBrush(QColor(255, 255, 255, 60));
    }
    p.drawRoundedRect(r, 8, 8);
}

// The round plate of a 48 x 48 command; lit while the command is on.
void Plate(QPainter& p, bool on)
{
    p.setPen(InkPen(2));
    // The circle spans 3 to 45 around the centre 24, 24. Half of the 2-pixel pen stays within the
    // 48-pixel picture.
    p.setBrush(on ? kOrange : QColor(235, 235, 240));
    p.drawEllipse(QRectF(3, 3, 42, 42));
}

void DrawBlackOut(QPainter& p, bool on)
{
    // The plate is drawn first so every later shape lands on top of it.
    Plate(p, on);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 24));
    p.drawEllipse(QPointF(24, 24), 12, 12);
    // The slash follows the plate: white on the lit plate, ink on the plain one. It runs corner to
    // corner across the dark disc of radius 12.
    p.setPen(QPen(on ? Qt::white : kInk, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13, 35), QPointF(35, 13));
}

void DrawBeamOn(QPainter& p, bool on)
{
    Plate(p, on);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(255, 250, 210));
    p.drawEllipse(QPointF(24, 24), 8, 8);
    p.setPen(QPen(on ? Qt::white : QColor(230, 180, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
    // Eight rays, one every 45 degrees around the centre. Without save and restore, each translate
    // and rotate would add to the last one.
    for (int k = 0; k < 8; ++k) {
        p.save();
        p.translate(24, 24);
        p.rotate(45.0 * k);
        // Each ray runs from radius 11 to 16, which leaves a gap outside the disc of radius 8.
        p.drawLine(QPointF(11, 0), QPointF(16, 0));
        p.restore();
    }
}

void DrawNext(QPainter& p)
{
    // This command has no lit picture, so its plate is always plain.
    Plate(p, false);
    p.setPen(InkPen(1.5));
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF({QPointF(14, 14), QPointF(27, 24), QPointF(14, 34)}));
    p.setBrush(kInk);
    // The bar starts at x 29, just right of the triangle's tip at x 27.
    p.drawRect(QRectF(29, 14, 4, 20));
}

void DrawPause(QPainter& p, bool on)
{
    Plate(p, on);
    // The bars have no outline. Their fill alone follows on.
    p.setPen(Qt::NoPen);
    p.setBrush(on ? Qt::white : kInk);
    p.drawRoundedRect(QRectF(16, 14, 6, 20), 1.5, 1.5);
    p.drawRoundedRect(QRectF(26, 14, 6, 20), 1.5, 1.5);
}

// 16 x 16 marks drawn in white ink on the coloured buttons.
QPen MarkPen()
{
    // The round caps and joins are shared by all six white marks below.
    return QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void DrawFadeMark(QPainter& p)
{
    p.setPen(MarkPen());
    p.drawPolyline(QPolygonF({QPointF(2, 13), QPointF(8, 3), QPointF(14, 13)}));
    p.drawLine(QPointF(2, 13), QPointF(14, 13));
}

void DrawLoopMark(QPainter& p)
{
    p.setPen(MarkPen());
    p.setBrush(Qt::NoBrush);
    // Qt takes arc angles in sixteenths of a degree. The arc starts at 60 degrees and sweeps 300,
    // so a 60-degree gap is left at the top right, where the arrowhead is drawn.
    p.drawArc(QRectF(2.5, 3.5, 11, 9), 60 * 16, 300 * 16);
    p.drawPolyline(QPolygonF({QPointF(10, 2), QPointF(12.5, 4.5), QPointF(10, 7)}));
}

void DrawJumpMark(QPainter& p)
{
    p.setPen(MarkPen());
    QPainterPath path;
    path.moveTo(2, 13);
    // The curve rises from the bottom left and comes down to 13, 9, where the arrowhead at the
    // next line sits.
    path.cubicTo(4, 2, 11, 2, 13, 9);
    p.drawPath(path);
    p.drawPolyline(QPolygonF({QPointF(10, 8), QPointF(13, 10), QPointF(15, 7)}));
}

void DrawContactMark(QPainter& p)
{
    p.setPen(MarkPen());
    p.drawLine(QPointF(1, 8), QPointF(5, 8));
    p.drawLine(QPointF(11, 8), QPointF(15, 8));
    // The lever leaves the left contact at 5, 8 and stops above the right one at 11, 8.
    p.drawLine(QPointF(5, 8), QPointF(11, 3));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(5, 8), 1.2, 1.2);
    p.drawEllipse(QPointF(11, 8), 1.2, 1.2);
}

void DrawRemoteMark(QPainter& p)
{
    p.setPen(MarkPen());
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(5, 2, 6, 12), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 5.5), 1.2, 1.2);
    p.drawLine(QPointF(7, 9.5), QPointF(9, 9.5));
}

void DrawButtonMark(QPainter& p)
{
    p.setPen(MarkPen());
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 8), 5.5, 5.5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 8), 2.5, 2.5);
}

// Window buttons, 16 x 16.
void DrawMinimize(QPainter& p)
{
    p.setPen(InkPen(2));
    p.drawLine(QPointF(3, 12), QPointF(13, 12));
}

void DrawMaximize(QPainter& p)
{
    p.setPen(InkPen(1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2.5, 2.5, 11, 11));
    p.drawLine(QPointF(2.5, 4.5), QPointF(13.5, 4.5));
}

void DrawRestore(QPainter& p)
{
    p.setPen(InkPen(1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(5.5, 2.5, 8, 8));
    // The back square is drawn first. The front square is then filled with paper colour, which
    // hides the part of the back square it overlaps, so this order matters.
    p.setBrush(kPaper);
    p.drawRect(QRectF(2.5, 5.5, 8, 8));
}

// The fader's return to the neutral level: a dot on a centre line.
void DrawDefault(QPainter& p)
{
    p.setPen(InkPen(1.5));
    p.drawLine(QPointF(2, 8), QPointF(14, 8));
    // The dot is drawn after the line so it covers the line's middle.
    p.setBrush(kOrange);
    p.drawEllipse(QPointF(8, 8), 3.5, 3.5);
}

} // namespace

int DrawLive(const QDir& imageFolder, const QString& qrcPath)
{
    const QSize command(48, 48);
    const QSize mark(16, 16);
    // Each entry gives a path, a picture size and a draw function. The lambdas fix the on flag of
    // the shared drawers.
    std::vector<Picture> list = {
        {"Live/BlackOut.png", command, [](QPainter& p) { DrawBlackOut(p, false); }},
        {"Live/BlackOutSel.png", command, [](QPainter& p) { DrawBlackOut(p, true); }},
        {"Live/BeamOn.png", command, [](QPainter& p) { DrawBeamOn(p, false); }},
        {"Live/BeamOnSel.png", command, [](QPainter& p) { DrawBeamOn(p, true); }},
        {"Live/Next.png", command, DrawNext},
        {"Live/Pause.png", command, [](QPainter& p) { DrawPause(p, false); }},
        {"Live/PauseSel.png", command, [](QPainter& p) { DrawPause(p, true); }},
        {"Live/FadeLive.png", mark, DrawFadeMark},
        {"Live/LoopLive.png", mark, DrawLoopMark},
        {"Live/JumpLive.png", mark, DrawJumpMark},
        {"StandAlone/ContactLive.png", mark, DrawContactMark},
        {"StandAlone/RemoteLive.png", mark, DrawRemoteMark},
        {"StandAlone/SmallButtonLive.png", mark, DrawButtonMark},
        {"Icons/Minimize.png", mark, DrawMinimize},
        {"Icons/Maximize.png", mark, DrawMaximize},
        {"Icons/Restore.png", mark, DrawRestore},
        {"Icons/Default.png", mark, DrawDefault},
    };
    // Cells by button size, the face inset by 4 on every side.
    const struct { const char* prefix; QSize size; } sizes[3] = {
        {"Small", QSize(160, 40)}, {"", QSize(160, 80)}, {"Big", QSize(200, 100)}};
    // Three sizes with two states each append six cells to the 17 fixed entries, 23 pictures in
    // all.
    for (const auto& s : sizes)
        for (bool target : {false, true}) {
            // Size and state are copied into the lambda, so it still holds them after the loop has
            // ended.
            const QSize size = s.size;
            // For example, prefix "Small" with target true gives "Live/SmallButtonOn.png", and the
            // empty prefix with target false gives "Live/ButtonOff.png".
            list.push_back({QStringLiteral("Live/%1Button%2.png").arg(QLatin1String(s.prefix),
                                                                    QLatin1String(target ? "On" : "Off")),
                            size, [size, target](QPainter& p) { Cell(p, size, target); }});
        }
    // The int from WritePictureSet is passed back unchanged.
    return WritePictureSet(imageFolder, qrcPath, list);
}
