// Draws the scene editors' pictures: the 32 x 32 tool-bar icons of the scenes
// window and the 16 x 16 marks of the stand-alone scene lists. Shapes only,
// deterministic.
#include "DrawScenes.h"

#include "DrawSteps.h"
#include "PictureSet.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// A scene as the tool bar shows it: a small table of three rows.
void SceneSheet(QPainter& p, const QRectF& r)
{
    p.setPen(InkPen(1.6));
    p.setBrush(kPaper);
    p.drawRoundedRect(r, 2, 2);
    // With a 20-high sheet a row is 5, so the rules fall at top + 5, 10 and 15, and the band runs
    // from top + 7.5 to 12, over the middle rule.
    const qreal row = r.height() / 4;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(180, 180, 255));
    // Filled before the rules so they stay on top, and kept 1 px inside the border.
    p.drawRect(QRectF(r.left() + 1, r.top() + row * 1.5, r.width() - 2, row * 0.9));
    p.setPen(QPen(kInk, 1));
    for (int i = 1; i < 4; ++i)
        p.drawLine(QPointF(r.left() + 3, r.top() + row * i), QPointF(r.right() - 3, r.top() + row * i));
}

void DrawAddScene(QPainter& p)
{
    // The badge, radius 7 at (23, 23), is drawn after the sheet (3 to 23) and covers its
    // lower-right corner.
    SceneSheet(p, QRectF(3, 4, 20, 20));
    ItemBadge(p, QPointF(23, 23), kGreen, true);
}

void DrawDelScene(QPainter& p)
{
    SceneSheet(p, QRectF(3, 4, 20, 20));
    ItemBadge(p, QPointF(23, 23), kRed, false);
}

void DrawPlay(QPainter& p)
{
    p.setPen(InkPen(1.6));
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF({QPointF(9, 5), QPointF(27, 16), QPointF(9, 27)}));
}

void DrawStop(QPainter& p)
{
    p.setPen(InkPen(1.6));
    p.setBrush(kRed);
    p.drawRoundedRect(QRectF(7, 7, 18, 18), 2, 2);
}

void DrawRecord(QPainter& p)
{
    p.setPen(InkPen(1.6));
    p.setBrush(kRed);
    p.drawEllipse(QPointF(16, 16), 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawEllipse(QPointF(13, 13), 3.5, 3.5);
}

void DrawCut(QPainter& p)
{
    p.setPen(InkPen(2));
    // The blades cross at (16, 13.6); the rings, drawn after them, sit near their lower ends.
    p.drawLine(QPointF(10, 4), QPointF(20, 20));
    p.drawLine(QPointF(22, 4), QPointF(12, 20));
    p.setBrush(kOrange);
    p.drawEllipse(QPointF(10, 24), 4, 4);
    p.drawEllipse(QPointF(22, 24), 4, 4);
}

void DrawCopy(QPainter& p)
{
    SceneSheet(p, QRectF(4, 3, 16, 19));
    SceneSheet(p, QRectF(12, 10, 16, 19));
}

void DrawPaste(QPainter& p)
{
    p.setPen(InkPen(1.6));
    p.setBrush(QColor(205, 160, 105));
    // The clip is centred on the board (x 5 to 23) at x 14; the sheet, drawn last, overlaps the
    // board's lower right.
    p.drawRoundedRect(QRectF(5, 5, 18, 23), 2, 2);
    p.setBrush(QColor(200, 200, 210));
    p.drawRoundedRect(QRectF(10, 3, 8, 5), 1.5, 1.5);
    SceneSheet(p, QRectF(14, 13, 14, 16));
}

void DrawMergeScenes(QPainter& p)
{
    // The sheet centres are at x 8 and 24; the V starts there, just below their bottoms (15), and
    // meets at (16, 23), from where the shaft and head point down.
    SceneSheet(p, QRectF(2, 3, 12, 12));
    SceneSheet(p, QRectF(18, 3, 12, 12));
    p.setPen(QPen(kOrange, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(8, 16), QPointF(16, 23), QPointF(24, 16)}));
    p.drawLine(QPointF(16, 23), QPointF(16, 29));
    p.drawPolyline(QPolygonF({QPointF(13, 26), QPointF(16, 29.5), QPointF(19, 26)}));
}

// ------------------------------------------------------------ 16 x 16 marks

void DrawFade(QPainter& p)
{
    // A ramp: a level rising from the lower left.
    QPainterPath ramp;
    // The right angle is at the lower right, so the height goes from 0 at x 2 to 11 at x 14; the
    // gradient's ends share y, so the colour changes only with x.
    ramp.moveTo(2, 14);
    ramp.lineTo(14, 3);
    ramp.lineTo(14, 14);
    ramp.closeSubpath();
    QLinearGradient g(QPointF(2, 0), QPointF(14, 0));
    g.setColorAt(0, QColor(255, 240, 200));
    g.setColorAt(1, kOrange);
    p.setPen(QPen(kInk, 1));
    p.setBrush(g);
    p.drawPath(ramp);
}

void DrawLoop(QPainter& p)
{
    p.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree: from 100° the arc runs 290° counter-clockwise to 30°,
    // leaving a 70° gap at the upper right that the head at the top points toward.
    p.drawArc(QRectF(3, 3, 10, 10), 100 * 16, 290 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF({QPointF(6.5, 0.5), QPointF(10.5, 3.2), QPointF(6.5, 6)}));
}

void DrawJump(QPainter& p)
{
    p.setPen(QPen(kGreen, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath hop;
    hop.moveTo(2, 13);
    // The curve goes from (2, 13) up and back down to (12, 10), where the head drawn next covers
    // its end.
    hop.cubicTo(3, 2, 11, 2, 12, 10);
    p.drawPath(hop);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF({QPointF(8.5, 9), QPointF(15, 8), QPointF(12.5, 14.5)}));
}

void DrawSmallButton(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(200, 202, 212));
    // The face's centre is (8, 8.5), that is 1.5 + 13 / 2 and 3.5 + 10 / 2, and the orange dot
    // goes there.
    p.drawRoundedRect(QRectF(1.5, 3.5, 13, 10), 2, 2);
    p.setBrush(kOrange);
    p.drawEllipse(QPointF(8, 8.5), 3, 3);
}

void DrawRemote(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(70, 74, 90));
    p.drawRoundedRect(QRectF(4.5, 1.5, 7, 13), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawEllipse(QPointF(8, 4.5), 1.5, 1.5);
    p.setBrush(kPaper);
    // A 2 x 2 grid of 1.6 px keys at a 3 px pitch: x 6 and 9, y 7.5 and 10.5.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            p.drawRect(QRectF(6 + j * 3, 7.5 + i * 3, 1.6, 1.6));
}

void DrawContact(QPainter& p)
{
    // An open switch between two terminals.
    p.setPen(QPen(kInk, 1.5, Qt::SolidLine, Qt::RoundCap));
    // The leads stop 0.5 short of the terminal centres; the paper-filled terminals drawn last
    // cover those ends, and the blade from the left one to (11, 5) stays clear of the right one.
    p.drawLine(QPointF(1, 11), QPointF(4.5, 11));
    p.drawLine(QPointF(11.5, 11), QPointF(15, 11));
    p.drawLine(QPointF(5, 11), QPointF(11, 5));
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(5, 11), 1.6, 1.6);
    p.drawEllipse(QPointF(11, 11), 1.6, 1.6);
}

void DrawDmxIn(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(220, 222, 230));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 44, 60));
    p.drawEllipse(QRectF(4, 4, 8, 8));
    p.setBrush(QColor(245, 205, 90));
    for (const QPointF& pin : {QPointF(6.3, 7), QPointF(9.7, 7), QPointF(8, 9.8)})
        p.drawEllipse(pin, 1, 1);
}

void DrawRepeat(QPainter& p)
{
    p.setPen(QPen(kOrange, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The lower path and head are the upper ones turned half a turn about (8, 8): (2, 9) becomes
    // (14, 7) and (12, 5) becomes (4, 11).
    p.drawPolyline(QPolygonF({QPointF(2, 9), QPointF(2, 5), QPointF(12, 5)}));
    p.drawPolyline(QPolygonF({QPointF(14, 7), QPointF(14, 11), QPointF(4, 11)}));
    p.setPen(Qt::NoPen);
    p.setBrush(kOrange);
    p.drawPolygon(QPolygonF({QPointF(11, 2), QPointF(15, 5), QPointF(11, 8)}));
    p.drawPolygon(QPolygonF({QPointF(5, 8), QPointF(1, 11), QPointF(5, 14)}));
}

void DrawClock(QPainter& p)
{
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    p.setPen(QPen(kInk, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(8, 3.8));
    p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
}

const QSize kIcon(32, 32);
const QSize kMark(16, 16);

} // namespace

// White rim and bars are drawn over the fill; each bar is 7 long in a disc of radius 7, and the
// round caps add 1.3 at each end.
void ItemBadge(QPainter& p, const QPointF& c, const QColor& color, bool plus)
{
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(color);
    p.drawEllipse(c, 7, 7);
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-3.5, 0), c + QPointF(3.5, 0));
    if (plus)
        p.drawLine(c + QPointF(0, -3.5), c + QPointF(0, 3.5));
}

int DrawScenes(const QDir& imageFolder, const QString& qrcPath)
{
    // Each path is relative to the image folder and also becomes the resource alias; the entries
    // are written and listed in this order.
    std::vector<Picture> pictures = {
        {"Icons/AddScene.png", kIcon, DrawAddScene},
        {"Icons/DelScene.png", kIcon, DrawDelScene},
        {"Icons/Play.png", kIcon, DrawPlay},
        {"Icons/Stop.png", kIcon, DrawStop},
        {"Icons/Record.png", kIcon, DrawRecord},
        {"Icons/Cut.png", kIcon, DrawCut},
        {"Icons/Copy.png", kIcon, DrawCopy},
        {"Icons/Paste.png", kIcon, DrawPaste},
        {"Icons/MergeScenes.png", kIcon, DrawMergeScenes},
        {"Live/Fade.png", kMark, DrawFade},
        {"Live/Loop.png", kMark, DrawLoop},
        {"Live/Jump.png", kMark, DrawJump},
        {"StandAlone/SmallButton.png", kMark, DrawSmallButton},
        {"StandAlone/Remote.png", kMark, DrawRemote},
        {"StandAlone/Contact.png", kMark, DrawContact},
        {"StandAlone/DmxIn.png", kMark, DrawDmxIn},
        {"StandAlone/Repeat.png", kMark, DrawRepeat},
        {"StandAlone/Clock.png", kMark, DrawClock},
    };
    // The steps windows' pictures are moved onto the end, so they land in this same resource file
    // after the scene ones.
    for (Picture& picture : StepsPictures())
        pictures.push_back(std::move(picture));
    return WritePictureSet(imageFolder, qrcPath, pictures);
}
