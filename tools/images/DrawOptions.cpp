// Draws the options dialog's page icons and the live page's image mode
// marks. Shapes only, deterministic.
#include "DrawOptions.h"

#include "PictureSet.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// Every page drawing works in the 64 x 48 box around the centre (32, 24). The marks work in 16 x
// 16 around (8, 8).
const QSize kPage(64, 48);
const QSize kMark(16, 16);

// The gear of the general settings.
void DrawGeneral(QPainter& p)
{
    // The gear outline has twenty corner pairs that alternate between radius 19 for the tooth tips
    // and 15 for the roots. Each pair spans ±half around its angle a.
    const QPointF c(32, 24);
    QPainterPath gear;
    const int teeth = 10;
    for (int i = 0; i < teeth * 2; ++i) {
        // Steps are π / 10 apart, so the even steps are tooth tips and the odd steps are the roots
        // between them. For i = 1, a = 18° and r = 15.
        const qreal a = M_PI * i / teeth;
        const qreal r = i % 2 == 0 ? 19 : 15;
        // Half is 0.45 of a step, so each flat spans 0.9 of a step and leaves short slanted flanks
        // between tip and root. At i = 1 the root's corners are at 9.9° and 26.1°.
        const qreal half = M_PI / teeth * 0.45;
        const QPointF p1 = c + QPointF(r * qCos(a - half), r * qSin(a - half));
        const QPointF p2 = c + QPointF(r * qCos(a + half), r * qSin(a + half));
        // The first corner opens the subpath and every later one joins on. The result is a single
        // closed polygon that closeSubpath finishes back at the first tip.
        if (i == 0)
            gear.moveTo(p1);
        else
            gear.lineTo(p1);
        gear.lineTo(p2);
    }
    gear.closeSubpath();
    // The hub circle is added to the same path. Under QPainterPath's default odd-even fill it is
    // left unfilled, so it shows as a hole.
    gear.addEllipse(c, 6, 6);
    // The diagonal runs light at the top left to dark at the bottom right, which shades the gear
    // like metal lit from above.
    QLinearGradient metal(QPointF(14, 6), QPointF(50, 42));
    metal.setColorAt(0, QColor(225, 228, 238));
    metal.setColorAt(1, QColor(120, 126, 146));
    p.setPen(InkPen(1.6));
    p.setBrush(metal);
    p.drawPath(gear);
}

// Three computers joined on one cable.
void DrawNetwork(QPainter& p)
{
    p.setPen(InkPen(2));
    p.drawLine(QPointF(10, 38), QPointF(54, 38));
    // Three computers at x 12, 32 and 52 each drop a line from the stand's foot at y 26 down to
    // the cable at y 38.
    const qreal xs[3] = {12, 32, 52};
    for (qreal x : xs) {
        // The pen is reset every pass because the monitor below switches it to the thinner
        // outline.
        p.setPen(InkPen(2));
        p.drawLine(QPointF(x, 26), QPointF(x, 38));
        p.setBrush(kBlue);
        p.setPen(InkPen(1.6));
        // The 18-pixel case is centred on x, with a 12 x 8 screen inset 3 pixels and a dark stand
        // just below it.
        p.drawRoundedRect(QRectF(x - 9, 8, 18, 14), 2, 2);
        p.setBrush(QColor(200, 225, 255));
        p.drawRect(QRectF(x - 6, 11, 12, 8));
        p.setBrush(kInk);
        p.drawRect(QRectF(x - 4, 22, 8, 3));
    }
    p.setBrush(kGreen);
    p.setPen(Qt::NoPen);
    // The green joint at the middle computer is drawn last so it sits over both the cable and the
    // drop line.
    p.drawEllipse(QPointF(32, 38), 3, 3);
}

// A live board: a screen of scene buttons, one lit.
void DrawLive(QPainter& p)
{
    p.setPen(InkPen(1.8));
    p.setBrush(QColor(40, 44, 60));
    p.drawRoundedRect(QRectF(6, 5, 52, 34), 3, 3);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Only the centre button of the 3 x 3 is lit.
            const bool lit = row == 1 && col == 1;
            p.setPen(Qt::NoPen);
            p.setBrush(lit ? kOrange : QColor(110, 120, 150));
            // The 12-pixel buttons at a 15 pitch from x 11 end at 53. Rows at a 9.5 pitch from 9
            // end at 35, inside the 6 to 58 by 5 to 39 screen.
            p.drawRoundedRect(QRectF(11 + col * 15, 9 + row * 9.5, 12, 7), 1.5, 1.5);
        }
    }
    p.setPen(InkPen(2));
    // The stand's post hangs from the screen's bottom edge at y 39 to a foot at y 44.
    p.drawLine(QPointF(32, 39), QPointF(32, 44));
    p.drawLine(QPointF(22, 44), QPointF(42, 44));
}

// A DMX interface box with its XLR socket and a USB lead.
void DrawDevice(QPainter& p)
{
    // This gradient varies only in y, from the box's top to its bottom.
    QLinearGradient body(QPointF(0, 10), QPointF(0, 38));
    body.setColorAt(0, QColor(90, 98, 125));
    body.setColorAt(1, QColor(45, 50, 70));
    p.setPen(InkPen(1.6));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(8, 12, 40, 26), 4, 4);
    p.setBrush(QColor(210, 214, 225));
    // The pale disc is the socket face. The three gold pins are placed inside its radius of 7
    // around (22, 25).
    p.drawEllipse(QPointF(22, 25), 7, 7);
    p.setBrush(QColor(245, 205, 90));
    p.setPen(Qt::NoPen);
    const QPointF pins[3] = {{19.5, 24}, {24.5, 24}, {22, 28}};
    for (const QPointF& pin : pins)
        p.drawEllipse(pin, 1.3, 1.3);
    p.setBrush(kGreen);
    // The green dot is a status light in the box's top right corner.
    p.drawEllipse(QPointF(40, 18), 2, 2);
    p.setPen(InkPen(2.4));
    p.setBrush(Qt::NoBrush);
    QPainterPath lead;
    lead.moveTo(48, 25);
    // The lead leaves the box's right side at (48, 25) and curves down to the picture's right
    // margin.
    lead.cubicTo(56, 25, 54, 40, 60, 40);
    p.drawPath(lead);
}

// A five-pin MIDI socket.
void DrawMidi(QPainter& p)
{
    const QPointF c(32, 24);
    QLinearGradient metal(QPointF(14, 6), QPointF(50, 42));
    metal.setColorAt(0, QColor(235, 237, 242));
    metal.setColorAt(1, QColor(130, 134, 148));
    p.setPen(InkPen(1.6));
    p.setBrush(metal);
    // The outer metal ring has radius 19 and the dark face radius 14. The small pale square at the
    // top, from 30 to 34, is the key notch.
    p.drawEllipse(c, 19, 19);
    p.setBrush(QColor(40, 44, 60));
    p.drawEllipse(c, 14, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 237, 242));
    p.drawRect(QRectF(30, 9, 4, 4));
    p.setBrush(QColor(245, 205, 90));
    for (int i = 0; i < 5; ++i) {
        // The five pins sit on radius 9 at 180° to 360° in 45° steps, with y negated for screen
        // coordinates. For example, 225° lands at (-6.36, +6.36) from the centre, so the pins form
        // the lower arc opposite the notch.
        const qreal a = qDegreesToRadians(180.0 + i * 45.0);
        p.drawEllipse(c + QPointF(9 * qCos(a), -9 * qSin(a)), 1.8, 1.8);
    }
}

// A node sending on the network: a box with radiating arcs.
void DrawArtNet(QPainter& p)
{
    p.setPen(InkPen(1.6));
    p.setBrush(kOrange);
    // The orange box on the left carries a white bar across its middle at y 27.
    p.drawRoundedRect(QRectF(6, 18, 22, 18), 3, 3);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(11, 27), QPointF(23, 27));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(i == 2 ? kBlue : kInk, 2.4, Qt::SolidLine, Qt::RoundCap));
        const qreal r = 9 + i * 8;
        // The arcs are centred on the box's right edge (28, 27), with radii 9, 17 and 25. Angles
        // are in sixteenths of a degree, so -50 * 16 with a span of 100 * 16 covers ±50° about the
        // rightward direction.
        p.drawArc(QRectF(28 - r, 27 - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
    }
}

// A picture frame with its content drawn by mode.
void ImageMark(QPainter& p, int mode)
{
    // The frame is the same for every mode. Only the content rectangle differs, and any mode other
    // than 0 or 1 takes the centred case.
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    QRectF content;
    switch (mode) {
    case 0:   // stretched over the whole frame
        content = QRectF(2.5, 2.5, 11, 11);
        break;
    case 1:   // kept in proportion, touching two sides
        content = QRectF(2.5, 5, 11, 6);
        break;
    default:  // centred at its own size
        content = QRectF(5.5, 5.5, 5, 5);
        break;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRect(content);
    p.setBrush(kGreen);
    // The lower half of the content is green over the blue, so its shape shows the scaling. In
    // mode 1 the green spans y 8 to 11 of the 5 to 11 content.
    p.drawRect(QRectF(content.left(), content.center().y(), content.width(), content.height() / 2));
}

} // namespace

// Page icons are 64 x 48 and the three marks are 16 x 16, each mark drawn by ImageMark with its
// mode number.
int DrawOptions(const QDir& imageFolder, const QString& qrcPath)
{
    return WritePictureSet(imageFolder, qrcPath, {
        {"Options/General.png", kPage, DrawGeneral},
        {"Options/Network.png", kPage, DrawNetwork},
        {"Options/Live.png", kPage, DrawLive},
        {"Options/Device.png", kPage, DrawDevice},
        {"Options/Midi.png", kPage, DrawMidi},
        {"Options/ArtNet.png", kPage, DrawArtNet},
        {"Icons/ImageStretch.png", kMark, [](QPainter& p) { ImageMark(p, 0); }},
        {"Icons/ImageAdjust.png", kMark, [](QPainter& p) { ImageMark(p, 1); }},
        {"Icons/ImageCenter.png", kMark, [](QPainter& p) { ImageMark(p, 2); }},
    });
}
