// Draws the profile editor's own pictures (the palette's group entries, the
// 2D symbol shapes and the rubber band, the channel tool bar and the beam
// tick) and writes the fixtures library's resource file. That file also lists
// the channel type icons and fixture pictures DrawImages draws, so the
// library and its tests reach them without the main window's resources.
// Shapes only, no text: running it twice gives the same bytes.
#include "DrawFixtures.h"

#include "PictureSet.h"

#include <QDirIterator>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QTextStream>

#include <cmath>

namespace {

// The fill colour of the four 2D symbol shapes.
const QColor kSymbol(138, 168, 228);

QPen FinePen(qreal width = 1.5)
{
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Discs of the group's colours on a ring, lightly overlapping.
void ColorGroup(QPainter& p, const std::vector<QColor>& colors)
{
    // The n discs sit on a ring of radius spread around (16, 16), the first at the top. A
    // four-colour group is turned 45 degrees and uses smaller discs. For three colours the centres
    // are (16, 9.5), (21.6, 19.25) and (10.4, 19.25). Alpha 215 lets the overlaps show through.
    const int n = int(colors.size());
    const double radius = n == 4 ? 7.5 : 8.5;
    const double spread = n == 4 ? 7.0 : 6.5;
    for (int i = 0; i < n; ++i) {
        const double a = -M_PI / 2 + 2 * M_PI * i / n + (n == 4 ? M_PI / 4 : 0);
        const QPointF c(16 + spread * std::cos(a), 16 + spread * std::sin(a));
        QColor fill = colors[size_t(i)];
        fill.setAlpha(215);
        p.setPen(QPen(kInk, 1));
        p.setBrush(fill);
        p.drawEllipse(c, radius, radius);
    }
}

// Pan and tilt together: a cross of four arrows.
void DrawXY(QPainter& p)
{
    p.setPen(FinePen(2));
    p.drawLine(QPointF(4, 16), QPointF(28, 16));
    p.drawLine(QPointF(16, 4), QPointF(16, 28));
    p.setBrush(kOrange);
    p.setPen(QPen(kInk, 1));
    // The arrowhead tips at 2 and 30 reach beyond the line ends at 4 and 28, and the blue hub is
    // drawn last, over the crossing.
    const QPointF tips[4][3] = {{{2, 16}, {8, 12}, {8, 20}}, {{30, 16}, {24, 12}, {24, 20}},
                                {{16, 2}, {12, 8}, {20, 8}}, {{16, 30}, {12, 24}, {20, 24}}};
    for (const auto& t : tips)
        p.drawPolygon(t, 3);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(16, 16), 3.5, 3.5);
}

// The first vertex is at angle 0, straight right of c, and the rest follow every 60 degrees, so
// the hexagon has flat top and bottom edges.
QPolygonF Hexagon(const QPointF& c, double r)
{
    QPolygonF poly;
    for (int i = 0; i < 6; ++i)
        poly << QPointF(c.x() + r * std::cos(M_PI / 3 * i), c.y() + r * std::sin(M_PI / 3 * i));
    return poly;
}

void Shape(QPainter& p, int shape)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kSymbol);
    // Values 0, 1 and 2 give the rectangle, circle and hexagon; any other value gives the
    // triangle.
    switch (shape) {
    case 0: p.drawRect(QRectF(3.5, 5.5, 17, 13)); break;
    case 1: p.drawEllipse(QPointF(12, 12), 8.5, 8.5); break;
    case 2: p.drawPolygon(Hexagon(QPointF(12, 12), 9.5)); break;
    default: {
        const QPointF t[3] = {{12, 3.5}, {21, 19.5}, {3, 19.5}};
        p.drawPolygon(t, 3);
    }
    }
}

// Stretched over the rubber band: a light orange veil.
void DrawSelect(QPainter& p)
{
    // Alpha 60 out of 255 leaves what lies under the band visible.
    p.fillRect(QRect(0, 0, 32, 32), QColor(229, 121, 72, 60));
}

void ChannelSlot(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(240, 240, 255));
    p.drawRoundedRect(r, 2, 2);
    p.setPen(QPen(QColor(160, 160, 160), 1));
    // Three grey lines lie 4, 7 and 10 below the slot's top, each inset 3 from the sides.
    for (int i = 1; i <= 3; ++i)
        p.drawLine(QPointF(r.left() + 3, r.top() + 3 * i + 1), QPointF(r.right() - 3, r.top() + 3 * i + 1));
}

void Badge(QPainter& p, const QColor& color, bool plus)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // The badge, of radius 6 at (17, 17), overlaps the bottom-right corner of the slot, which the
    // tool icons draw from 2.5 to 15.5 across. Its bar is white, and plus adds a vertical bar.
    p.drawEllipse(QPointF(17, 17), 6, 6);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14, 17), QPointF(20, 17));
    if (plus)
        p.drawLine(QPointF(17, 14), QPointF(17, 20));
}

void DrawAdd(QPainter& p) { ChannelSlot(p, QRectF(2.5, 2.5, 13, 16)); Badge(p, kGreen, true); }
void DrawRemove(QPainter& p) { ChannelSlot(p, QRectF(2.5, 2.5, 13, 16)); Badge(p, kRed, false); }

void DrawUpdate(QPainter& p)
{
    ChannelSlot(p, QRectF(2.5, 2.5, 13, 16));
    QPainterPath arc;
    arc.arcMoveTo(QRectF(11, 11, 11, 11), 200);
    // Qt angles grow anticlockwise, so the sweep of -250 runs clockwise from 200 degrees around
    // the circle centred at (16.5, 16.5).
    arc.arcTo(QRectF(11, 11, 11, 11), 200, -250);
    p.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    const QPointF head[3] = {{10, 13}, {15, 15}, {10, 18}};
    p.drawPolygon(head, 3);
}

void DrawCopy(QPainter& p)
{
    // The second slot is shifted by (7, 5) and drawn last, so it covers part of the first.
    ChannelSlot(p, QRectF(2.5, 2.5, 12, 15));
    ChannelSlot(p, QRectF(9.5, 7.5, 12, 15));
}

void DrawPaste(QPainter& p)
{
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(196, 160, 110));
    p.drawRoundedRect(QRectF(3.5, 4.5, 14, 17), 2, 2);
    p.setBrush(QColor(200, 200, 215));
    p.drawRoundedRect(QRectF(7.5, 2.5, 6, 4), 1, 1);
    // The board and its clip come first, and the slot is laid over the board's right side.
    ChannelSlot(p, QRectF(10.5, 9.5, 11, 13));
}

void DrawCheck(QPainter& p)
{
    p.setPen(QPen(kGreen.darker(115), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(3, 8.5);
    tick.lineTo(6.5, 12.5);
    tick.lineTo(13, 3.5);
    p.drawPath(tick);
}

// These paths are also the ones DrawFixtures keeps out of its folder scan.
std::vector<Picture> Pictures()
{
    const QSize icon(32, 32);
    const QSize tool(24, 24);
    std::vector<Picture> list = {
        {"Channels/RGB.png", icon, [](QPainter& p) { ColorGroup(p, {QColor(230, 40, 40), QColor(40, 190, 60), QColor(40, 80, 230)}); }},
        {"Channels/RGBW.png", icon, [](QPainter& p) {
             ColorGroup(p, {QColor(230, 40, 40), QColor(40, 190, 60), QColor(40, 80, 230), QColor(255, 255, 255)}); }},
        {"Channels/CMY.png", icon, [](QPainter& p) { ColorGroup(p, {QColor(0, 200, 230), QColor(220, 40, 200), QColor(250, 225, 30)}); }},
        {"Channels/XY.png", icon, DrawXY},
        {"Fixtures/2D/Rect.png", tool, [](QPainter& p) { Shape(p, 0); }},
        {"Fixtures/2D/Circle.png", tool, [](QPainter& p) { Shape(p, 1); }},
        {"Fixtures/2D/Hexa.png", tool, [](QPainter& p) { Shape(p, 2); }},
        {"Fixtures/2D/Triangle.png", tool, [](QPainter& p) { Shape(p, 3); }},
        {"Fixtures/2D/Select.png", icon, DrawSelect},
        {"Patch/Add.png", tool, DrawAdd},
        {"Patch/Remove.png", tool, DrawRemove},
        {"Patch/Update.png", tool, DrawUpdate},
        {"Patch/Copy.png", tool, DrawCopy},
        {"Patch/Paste.png", tool, DrawPaste},
        {"Patch/Check.png", QSize(16, 16), DrawCheck},
    };
    return list;
}

} // namespace

int DrawFixtures(const QDir& imageFolder, const QString& qrcPath)
{
    // drawn holds the paths exactly as Pictures() gives them, such as Channels/RGB.png. The scan
    // below gets the same form from relativeFilePath, so matching is a plain string compare.
    const std::vector<Picture> pictures = Pictures();
    QSet<QString> drawn;
    for (const Picture& picture : pictures)
        drawn.insert(picture.path);
    // DrawImages' channel icons and fixture pictures, as they lie in the folder.
    return WritePictureSet(imageFolder, qrcPath, pictures,
                           [&drawn](const QDir& out, const QDir& qrcDir, QTextStream& q) {
        // This lists every PNG below Channels and Fixtures, subfolders included, except the paths
        // in drawn, which are the pictures passed to WritePictureSet above. A missing folder
        // yields no entries.
        QStringList entries;
        for (const char* folder : {"Channels", "Fixtures"}) {
            QDirIterator it(out.filePath(QLatin1String(folder)), {QStringLiteral("*.png")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = out.relativeFilePath(it.next());
                if (!drawn.contains(path))
                    entries << path;
            }
        }
        // Sorting makes the entry order independent of the order in which the directory iteration
        // returns files, so the resource file comes out the same on every run.
        entries.sort();
        for (const QString& path : entries)
            q << "    <file alias=\"" << path << "\">" << qrcDir.relativeFilePath(out.filePath(path)) << "</file>\n";
        // This always returns true: an empty scan adds no lines and is not a failure.
        return true;
    });
}
