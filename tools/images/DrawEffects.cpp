// Draws the effect kind icons, 49 x 49, on a rounded paper tile.
#include "DrawEffects.h"

#include "PictureSet.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>

namespace {

const QSize kIcon(49, 49);

// Every icon draws this tile first and paints over it: a rounded square from 1.5 to 47.5 inside
// the 49 x 49 picture.
void Tile(QPainter& p)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(1.5, 1.5, 46, 46), 7, 7);
}

void DrawGradientIcon(QPainter& p)
{
    Tile(p);
    // The gradient runs along x from 8 to 41 across the bar, which spans 7.5 to 41.5, with stops
    // at 0, 0.45, 0.75 and 1.
    QLinearGradient g(8, 0, 41, 0);
    g.setColorAt(0.0, Qt::black);
    g.setColorAt(0.45, kRed);
    g.setColorAt(0.75, QColor(255, 210, 60));
    g.setColorAt(1.0, Qt::white);
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(g);
    p.drawRect(QRectF(7.5, 24.5, 34, 15));
    // Pegs above the bar.
    const qreal xs[] = {7.5, 22.8, 33, 41.5};
    const QColor cs[] = {Qt::black, kRed, QColor(255, 210, 60), Qt::white};
    // Each peg sits over its stop: 0.45 of the way from 8 to 41 is 22.85 and 0.75 is 32.75, close
    // to the pegs at 22.8 and 33.
    for (int i = 0; i < 4; ++i) {
        p.setBrush(cs[i]);
        p.drawEllipse(QPointF(xs[i], 16), 3.5, 3.5);
    }
}

void DrawColorIcon(QPainter& p)
{
    Tile(p);
    const QColor cs[] = {kRed, kGreen, kBlue};
    p.setPen(QPen(kInk, 1.2));
    // Three discs of radius 5.5 are centred 12 apart, at x 12.5, 24.5 and 36.5, leaving a gap of 1
    // between neighbours.
    for (int i = 0; i < 3; ++i) {
        p.setBrush(cs[i]);
        p.drawEllipse(QPointF(12.5 + i * 12, 24.5), 5.5, 5.5);
    }
    // The run of the sequence.
    p.setPen(InkPen(1.6));
    // A line ending at x 38, plus two short strokes back from that end, forms the arrowhead.
    p.drawLine(QPointF(9, 37), QPointF(38, 37));
    p.drawLine(QPointF(38, 37), QPointF(34, 34));
    p.drawLine(QPointF(38, 37), QPointF(34, 40));
}

void DrawCurveIcon(QPainter& p)
{
    Tile(p);
    p.setPen(QPen(kGrey, 1));
    p.drawLine(QPointF(7, 24.5), QPointF(42, 24.5));
    QPainterPath path;
    // 71 samples 0.5 apart cover x 7 to 42, one whole sine period. y is 24.5 minus the sine, so
    // the first half of the wave rises above the axis drawn at 24.5.
    for (int i = 0; i <= 70; ++i) {
        const qreal x = 7 + i * 0.5;
        const qreal y = 24.5 - 12 * std::sin(i / 70.0 * 2 * M_PI);
        if (i == 0)
            path.moveTo(x, y);
        else
            path.lineTo(x, y);
    }
    p.setPen(QPen(kBlue, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void DrawPanTiltIcon(QPainter& p)
{
    Tile(p);
    // A figure-eight path with the beam's head on it.
    QPainterPath path;
    // x follows sin(a) and y follows sin(2a), giving a figure eight from x 9.5 to 39.5 and y 15.5
    // to 33.5. The 81st sample, at a = 2 pi, returns to the start and closes the path.
    for (int i = 0; i <= 80; ++i) {
        const qreal a = i / 80.0 * 2 * M_PI;
        const QPointF pt(24.5 + 15 * std::sin(a), 24.5 + 9 * std::sin(2 * a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kOrange);
    // The head is the curve's own point at a = 0.6, because 2a there is 1.2.
    p.drawEllipse(QPointF(24.5 + 15 * std::sin(0.6), 24.5 + 9 * std::sin(1.2)), 4, 4);
}

void DrawMatrixIcon(QPainter& p)
{
    Tile(p);
    p.setPen(QPen(kInk, 0.8));
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            // Each cell's hue is its index times 47, modulo 360, so the grid looks mixed yet is
            // the same on every run. Row 2, column 0 is index 10, which gives 470 mod 360 = 110.
            const int h = (r * 5 + c) * 47 % 360;
            p.setBrush(QColor::fromHsv(h, 200, 235));
            p.drawRect(QRectF(8.5 + c * 6.6, 8.5 + r * 6.6, 5.4, 5.4));
        }
}

void DrawGifIcon(QPainter& p)
{
    Tile(p);
    // Three frames of a strip, the ball moving across them.
    p.setPen(QPen(kInk, 1.2));
    for (int i = 0; i < 3; ++i) {
        p.setBrush(Qt::white);
        const QRectF frame(6.5 + i * 12.5, 15.5, 11, 18);
        p.drawRect(frame);
        p.setBrush(kOrange);
        // The ball moves 2.5 right and 3 up from one frame to the next.
        p.drawEllipse(QPointF(frame.left() + 3 + i * 2.5, frame.center().y() + 3 - i * 3), 2.5, 2.5);
    }
    p.setPen(QPen(kInk, 1));
    // Eight sprocket holes, 5 apart, sit above and below the frames from x 7.5 to 42.5.
    for (int i = 0; i < 8; ++i) {
        p.drawPoint(QPointF(7.5 + i * 5, 12.5));
        p.drawPoint(QPointF(7.5 + i * 5, 36.5));
    }
}

void DrawMediaIcon(QPainter& p)
{
    Tile(p);
    p.setPen(QPen(kInk, 1.4));
    p.setBrush(QColor(40, 48, 70));
    p.drawRoundedRect(QRectF(7.5, 11.5, 34, 24), 3, 3);
    QPolygonF play;
    play << QPointF(20, 17) << QPointF(31, 23.5) << QPointF(20, 30);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPolygon(play);
    p.setPen(InkPen(1.6));
    p.drawLine(QPointF(18, 40), QPointF(31, 40));
}

void DrawTextIcon(QPainter& p)
{
    Tile(p);
    p.setPen(QPen(kGrey, 0.6));
    for (int i = 0; i < 6; ++i) {
        // Six grid lines each way, 6.6 apart, run from 8 to 41; the last one is at 8 + 5 x 6.6.
        p.drawLine(QPointF(8 + i * 6.6, 8), QPointF(8 + i * 6.6, 41));
        p.drawLine(QPointF(8, 8 + i * 6.6), QPointF(41, 8 + i * 6.6));
    }
    p.setPen(QPen(kRed, 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(15, 37), QPointF(24.5, 12));
    p.drawLine(QPointF(24.5, 12), QPointF(34, 37));
    p.drawLine(QPointF(18.5, 28), QPointF(30.5, 28));
}

// The delete button's picture is the stand-alone set's; listed here too so
// the editors find it without that library.
bool ListSharedPictures(const QDir& imageFolder, const QDir& qrcDir, QTextStream& qrc)
{
    // This picture is not drawn here, so it must already lie in the image folder. The function
    // returns false when it does not; otherwise it writes one entry aliased by its path below that
    // folder.
    const QString path = QStringLiteral("Icons/Remove.png");
    const QString file = imageFolder.filePath(path);
    if (!QFile::exists(file))
        return false;
    qrc << "    <file alias=\"" << path << "\">" << qrcDir.relativeFilePath(file) << "</file>\n";
    return true;
}

} // namespace

int DrawEffects(const QDir& imageFolder, const QString& qrcPath)
{
    return WritePictureSet(imageFolder, qrcPath,
                           {
                               {"Effects/Gradient.png", kIcon, DrawGradientIcon},
                               {"Effects/Color.png", kIcon, DrawColorIcon},
                               {"Effects/Curve.png", kIcon, DrawCurveIcon},
                               {"Effects/PanTilt.png", kIcon, DrawPanTiltIcon},
                               {"Effects/Matrix.png", kIcon, DrawMatrixIcon},
                               {"Effects/GIF.png", kIcon, DrawGifIcon},
                               {"Effects/Media.png", kIcon, DrawMediaIcon},
                               {"Effects/Text.png", kIcon, DrawTextIcon},
                           },
                           ListSharedPictures);
}
