// Shapes only, no text: running it twice gives the same bytes.
#include "DrawPresets.h"

#include "PictureSet.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Three slider knobs on their tracks: the channel's parameters.
void DrawParams(QPainter& p)
{
    p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(5 + i * 7, 4), QPointF(5 + i * 7, 20));
    p.setPen(QPen(kInk, 1));
    p.setBrush(kOrange);
    const double knobs[3] = {14, 7, 11};
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(2 + i * 7, knobs[i] - 2, 6, 4), 1, 1);
}

// Three light cones from one head.
void DrawBeams(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(255, 230, 120, 200));
    for (int i = 0; i < 3; ++i) {
        const double x = 5 + i * 7;
        p.drawPolygon(QPolygonF({QPointF(x, 7), QPointF(x + 3, 7), QPointF(x + 5.5, 21), QPointF(x - 2.5, 21)}));
    }
    p.setBrush(kInk);
    p.drawRoundedRect(QRectF(3, 3, 18, 4), 1.5, 1.5);
}

// The fine byte of a pair: a small "µ"-like hook in an orange badge at the
// corner of the 96-pixel type picture.
void DrawMicro(QPainter& p)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kOrange);
    p.drawEllipse(QRectF(64, 64, 28, 28));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath hook;
    hook.moveTo(72, 70);
    hook.lineTo(72, 88);
    hook.moveTo(72, 80);
    hook.cubicTo(72, 85, 82, 85, 82, 80);
    hook.lineTo(82, 70);
    hook.moveTo(82, 80);
    hook.lineTo(85, 83);
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);
}

// The automatic half colour: two halves taken from the neighbours, shown as
// blanks with arrows pointing to them.
void DrawHalfColor(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 235, 240));
    p.drawRect(QRectF(0, 0, 24, 48));
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(24, 0, 24, 48));
    p.setPen(QPen(kGrey, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 47, 47));
    p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(16, 18), QPointF(8, 24), QPointF(16, 30)}));
    p.drawPolyline(QPolygonF({QPointF(32, 18), QPointF(40, 24), QPointF(32, 30)}));
}

void Magnifier(QPainter& p, bool plus)
{
    p.setPen(QPen(kInk, 1.8));
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(8.5, 8.5), 6, 6);
    p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13, 13), QPointF(18, 18));
    p.setPen(QPen(kOrange, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5.5, 8.5), QPointF(11.5, 8.5));
    if (plus)
        p.drawLine(QPointF(8.5, 5.5), QPointF(8.5, 11.5));
}

std::vector<Picture> Pictures()
{
    const QSize tool(24, 24);
    return {
        {"Patch/Params.png", tool, DrawParams},
        {"Patch/Beams.png", tool, DrawBeams},
        {"Patch/Channels/Micro.png", QSize(96, 96), DrawMicro},
        {"Patch/HalfColor.png", QSize(48, 48), DrawHalfColor},
        {"Patch/ZoomInList.png", QSize(20, 20), [](QPainter& p) { Magnifier(p, true); }},
        {"Patch/ZoomOutList.png", QSize(20, 20), [](QPainter& p) { Magnifier(p, false); }},
    };
}

} // namespace

int DrawPresets(const QDir& imageFolder, const QString& qrcPath)
{
    return WritePictureSet(imageFolder, qrcPath, Pictures());
}
