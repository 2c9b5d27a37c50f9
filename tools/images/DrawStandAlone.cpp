/*
 * Draws the stand-alone page's pictures and passes the whole list, with each picture's path and
 * size, to WritePictureSet, which saves each one as a PNG and writes the resource file. Most
 * pictures come from a shared helper plus colours or a flag: three button states from one rounded
 * face, the ruler's thumb from a body and two mirrored ends, four arrows from one shape flipped by
 * sign, and the zoom pair from one lens. The thumb pieces share one gradient and the same border
 * rows, so their colours and edges match where they meet.
 */
#include "DrawStandAlone.h"

#include "PictureSet.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

QLinearGradient Vertical(const QRectF& r, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// ------------------------------------------------------------ interface buttons, 40 x 40

void Button(QPainter& p, const QColor& top, const QColor& bottom, const QColor& rim)
{
    // The face is inset 2 px so the 2 px rim, half of it outside the edge, stays inside the 40 px
    // image; the half-transparent ring 3 px further in is the highlight.
    const QRectF r(2, 2, 36, 36);
    p.setPen(QPen(rim, 2));
    p.setBrush(Vertical(r, top, bottom));
    p.drawRoundedRect(r, 7, 7);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(3, 3, -3, -3), 5, 5);
}

void DrawButton(QPainter& p)
{
    Button(p, QColor(236, 238, 246), QColor(184, 190, 208), kInk);
}

void DrawButtonSel(QPainter& p)
{
    Button(p, QColor(252, 206, 170), kOrange, kInk);
}

void DrawButtonDisable(QPainter& p)
{
    Button(p, QColor(232, 232, 232), QColor(206, 206, 206), kGrey);
}

// ------------------------------------------------------------ the clock group's picture, 96 x 96

void DrawTrigger(QPainter& p)
{
    // An interface box with its buttons and a clock face beside its display.
    p.setPen(InkPen(2));
    p.setBrush(Vertical(QRectF(6, 20, 84, 60), QColor(90, 98, 130), QColor(52, 60, 88)));
    p.drawRoundedRect(QRectF(6, 20, 84, 60), 8, 8);
    p.setBrush(QColor(150, 210, 170));
    p.drawRect(QRectF(14, 28, 40, 16));
    // Five buttons at a 14 px pitch, from x 14 to 80; only the middle one (i == 2) is orange.
    for (int i = 0; i < 5; ++i) {
        p.setBrush(i == 2 ? kOrange : kPaper);
        p.drawEllipse(QRectF(14 + i * 14, 56, 10, 10));
    }
    p.setBrush(kPaper);
    p.drawEllipse(QRectF(60, 24, 24, 24));
    p.setPen(QPen(kRed, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(72, 36), QPointF(72, 28));
    p.drawLine(QPointF(72, 36), QPointF(78, 38));
}

// ------------------------------------------------------------ ruler

void DrawScaleBackground(QPainter& p)
{
    p.fillRect(QRectF(0, 0, 64, 15), Vertical(QRectF(0, 0, 64, 15), QColor(214, 218, 232), QColor(180, 186, 206)));
    p.setPen(QPen(QColor(150, 156, 176), 1));
    // At y 14.5 a 1 px line covers exactly the last pixel row of the 15 px image.
    p.drawLine(QPointF(0, 14.5), QPointF(64, 14.5));
}

void ThumbBody(QPainter& p, const QRectF& r)
{
    p.fillRect(r, Vertical(r, QColor(150, 184, 232), kBlue));
    p.setPen(QPen(QColor(40, 80, 150), 1));
    // Border rows at 0.5 and 14.5 match the ends' outline, a rounded rectangle from y 0.5 to 14.5.
    p.drawLine(QPointF(r.left(), 0.5), QPointF(r.right(), 0.5));
    p.drawLine(QPointF(r.left(), 14.5), QPointF(r.right(), 14.5));
}

// A rounded end of the thumb with three grip lines; the body goes on past its open side.
void ThumbEnd(QPainter& p, bool left)
{
    QPainterPath path;
    // The rectangle is 26 wide but only x 0 to 20 is kept: the left end spans 0.5 to 26.5, so its
    // right side runs open off the image, and the right end spans -6.5 to 19.5, open on the left.
    path.addRoundedRect(QRectF(left ? 0.5 : -6.5, 0.5, 26, 14), 5, 5);
    // The clip is never undone; each picture gets its own painter, so it reaches no other picture.
    p.setClipRect(QRectF(0, 0, 20, 15));
    p.setPen(QPen(QColor(40, 80, 150), 1));
    p.setBrush(Vertical(QRectF(0, 0, 20, 15), QColor(150, 184, 232), kBlue));
    p.drawPath(path);
    p.setPen(QPen(kPaper, 1));
    // Grip lines fall at x 7.5, 10.5 and 13.5 on the left end and 6.5, 9.5 and 12.5 on the right,
    // each on one pixel column.
    for (int x : {6, 9, 12})
        p.drawLine(QPointF(x + (left ? 1.5 : 0.5), 4), QPointF(x + (left ? 1.5 : 0.5), 11));
}

void DrawCurLeft(QPainter& p) { ThumbEnd(p, true); }
void DrawCurRight(QPainter& p) { ThumbEnd(p, false); }

void DrawCurCenter(QPainter& p)
{
    // Same vertical colours and border rows as the ends, so the middle piece meets them without a
    // change.
    ThumbBody(p, QRectF(0, 0, 16, 15));
}

void DrawCursor(QPainter& p)
{
    // A red marker pointing down at the cursor's instant (x 5 of 11).
    p.setPen(QPen(QColor(140, 30, 30), 1));
    p.setBrush(kRed);
    // A pentagon whose point at (5.5, 14) goes on as a 1 px stem down to 21.5 in the 22 px image.
    p.drawPolygon(QPolygonF({QPointF(0.5, 0.5), QPointF(10.5, 0.5), QPointF(10.5, 8), QPointF(5.5, 14),
                             QPointF(0.5, 8)}));
    p.drawLine(QPointF(5.5, 14), QPointF(5.5, 21.5));
}

// ------------------------------------------------------------ tool bar arrows and zoom, 32 x 32

void Arrow(QPainter& p, bool up, qreal y)
{
    // d flips the shape about y: for a down arrow at y 16 the tip is at 24, the barbs at 14 from x
    // 7 to 25, and the shaft from x 12 to 20 up to 7.
    const qreal d = up ? -1 : 1;
    p.drawPolygon(QPolygonF({QPointF(16, y + 8 * d), QPointF(7, y - 2 * d), QPointF(12, y - 2 * d),
                             QPointF(12, y - 9 * d), QPointF(20, y - 9 * d), QPointF(20, y - 2 * d),
                             QPointF(25, y - 2 * d)}));
}

void ArrowIcon(QPainter& p, bool up, bool all)
{
    p.setPen(InkPen(1.6));
    p.setBrush(up ? kBlue : kGreen);
    Arrow(p, up, 16);
    if (all) {
        p.setPen(QPen(kInk, 2.4, Qt::SolidLine, Qt::RoundCap));
        // The bar lies 4 px past the tip: tip 8 and bar 4 going up, tip 24 and bar 28 going down.
        const qreal y = up ? 4 : 28;
        p.drawLine(QPointF(7, y), QPointF(25, y));
    }
}

void DrawAllUp(QPainter& p) { ArrowIcon(p, true, true); }
void DrawUp(QPainter& p) { ArrowIcon(p, true, false); }
void DrawDown(QPainter& p) { ArrowIcon(p, false, false); }
void DrawAllDown(QPainter& p) { ArrowIcon(p, false, true); }

void Lens(QPainter& p, bool plus)
{
    p.setPen(InkPen(2.2));
    p.setBrush(kPaper);
    p.drawEllipse(QRectF(4, 4, 17, 17));
    p.setPen(QPen(kInk, 4, Qt::SolidLine, Qt::RoundCap));
    // The handle starts at the rim (centre 12.5, radius 8.5) and is drawn over it; the sign, 8
    // long, is centred on the lens.
    p.drawLine(QPointF(19, 19), QPointF(27, 27));
    p.setPen(QPen(plus ? kGreen : kRed, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8.5, 12.5), QPointF(16.5, 12.5));
    if (plus)
        p.drawLine(QPointF(12.5, 8.5), QPointF(12.5, 16.5));
}

void DrawZoomIn(QPainter& p) { Lens(p, true); }
void DrawZoomOut(QPainter& p) { Lens(p, false); }

void DrawRemove(QPainter& p)
{
    p.setPen(QPen(kRed, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 9), QPointF(23, 23));
    p.drawLine(QPointF(23, 9), QPointF(9, 23));
}

const QSize kIcon(32, 32);

} // namespace

int DrawStandAlone(const QDir& imageFolder, const QString& qrcPath)
{
    return WritePictureSet(imageFolder, qrcPath, {
        {"StandAlone/Button.png", QSize(40, 40), DrawButton},
        {"StandAlone/ButtonSel.png", QSize(40, 40), DrawButtonSel},
        {"StandAlone/ButtonDisable.png", QSize(40, 40), DrawButtonDisable},
        {"StandAlone/Trigger.png", QSize(96, 96), DrawTrigger},
        {"TimeScale/Background.png", QSize(64, 15), DrawScaleBackground},
        {"TimeScale/CurLeft.png", QSize(20, 15), DrawCurLeft},
        {"TimeScale/CurCenter.png", QSize(16, 15), DrawCurCenter},
        {"TimeScale/CurRight.png", QSize(20, 15), DrawCurRight},
        {"TimeScale/Cursor.png", QSize(11, 22), DrawCursor},
        {"Icons/AllUp.png", kIcon, DrawAllUp},
        {"Icons/Up.png", kIcon, DrawUp},
        {"Icons/Down.png", kIcon, DrawDown},
        {"Icons/AllDown.png", kIcon, DrawAllDown},
        {"Icons/ZoomIn.png", kIcon, DrawZoomIn},
        {"Icons/ZoomOut.png", kIcon, DrawZoomOut},
        {"Icons/Remove.png", kIcon, DrawRemove},
    });
}
