// Draws the matrix effect editors' pictures (the direction arrows are the
// sequencer's, shared through its set). Shapes only: the font button's
// letter is a path, not text, so the output depends on nothing but Qt.
#include "DrawMatrixEffects.h"

#include "PictureSet.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// A capital A with a small a beside it, as a font picker shows.
void DrawFont(QPainter& p)
{
    QPainterPath big;
    big.moveTo(3, 27);
    big.lineTo(12, 4);
    big.lineTo(15, 4);
    big.lineTo(24, 27);
    big.lineTo(20, 27);
    big.lineTo(17.6, 20);
    big.lineTo(9.4, 20);
    big.lineTo(7, 27);
    big.closeSubpath();
    big.moveTo(10.6, 16.5);
    big.lineTo(16.4, 16.5);
    big.lineTo(13.5, 8.5);
    big.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(big);
    p.setPen(QPen(kOrange, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(25.5, 23.5), 3.2, 3.5);
    p.drawLine(QPointF(28.7, 19.5), QPointF(28.7, 27.2));
}

} // namespace

int DrawMatrixEffects(const QDir& imageFolder, const QString& qrcPath)
{
    const std::vector<Picture> pictures = {
        {"Icons/Font.png", QSize(32, 32), DrawFont},
    };
    return WritePictureSet(imageFolder, qrcPath, pictures);
}
