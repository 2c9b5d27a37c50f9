// Draws the matrix dialog's pictures. Each pattern icon walks a 4 x 4 grid of
// cells in its pattern's order (the program's own pattern table): a line through the cells, a green dot where
// the first fixture goes and an arrow head at the last. Shapes only.
#include "DrawMatrix.h"

#include "MatrixOrder.h"
#include "PictureSet.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Fill of every unmarked cell, shared by the sixteen pattern icons and the 3 x 3 cell grids of the
// tool icons, so both families read as one set.
const QColor kCell(138, 168, 228);

// Both DrawPattern's squares and WalkPoints' centres loop over this side with a 7.33 pitch.
// Changing it without changing the pitch moves the walk off the cells or out of the 32-pixel icon.
// With 4, the last square ends at 2 + 3 * 7.33 + 6, about 30.
constexpr int kSide = 4;

// The cells of a 4 x 4 grid in the pattern's order, as the program orders them.
std::vector<QPointF> WalkPoints(const MatrixOrderPattern& pattern)
{
    // Each cell is paired with its ordering key and its centre. The centre is 5 + 7.33 * index,
    // the middle of the 6-pixel square that DrawPattern draws at 2 + 7.33 * index. For column 1
    // that is 12.33, inside the square from 9.33 to 15.33.
    std::vector<std::pair<std::pair<int, int>, QPointF>> cells;
    for (int row = 0; row < kSide; ++row)
        for (int column = 0; column < kSide; ++column)
            cells.push_back({MatrixOrderKey(pattern, column, row), QPointF(5 + column * 7.33, 5 + row * 7.33)});
    // Sorting by key alone gives the visiting order. Being stable, cells with equal keys keep the
    // row-by-row order in which the loops pushed them, so ties never shuffle between runs.
    std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Only the centres are kept; the keys have done their work once the order is fixed.
    std::vector<QPointF> points;
    for (const auto& cell : cells)
        points.push_back(cell.second);
    return points;
}

// Draws in a fixed order: cells first, then the walk line over them, then the arrow head, and the
// start dot last so it covers the line's first end.
void DrawPattern(QPainter& p, const MatrixOrderPattern& w)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kCell);
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            p.drawRoundedRect(QRectF(2 + c * 7.33, 2 + r * 7.33, 6, 6), 1, 1);
    // The arrow code reads front(), back() and the element before back(), so the walk needs at
    // least two points. A 4 x 4 grid always gives sixteen.
    const std::vector<QPointF> points = WalkPoints(w);
    QPainterPath path(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    p.setBrush(Qt::NoBrush);
    // Round caps and joins keep the corners of the walk smooth where it turns back at a row's end.
    p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    // Arrow head along the last step.
    const QPointF end = points.back();
    const QPointF prev = points[points.size() - 2];
    // This is the direction of the last step, and the two base corners sit 4.5 back from the tip
    // at ±0.5 radian. For a step from (5, 5) to (12.33, 5) the angle is 0, which gives a = (8.38,
    // 7.16) and b = (8.38, 2.84).
    const double angle = std::atan2(end.y() - prev.y(), end.x() - prev.x());
    const QPointF a = end - QPointF(std::cos(angle - 0.5) * 4.5, std::sin(angle - 0.5) * 4.5);
    const QPointF b = end - QPointF(std::cos(angle + 0.5) * 4.5, std::sin(angle + 0.5) * 4.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kOrange);
    p.drawPolygon(QPolygonF({end, a, b}));
    p.setBrush(kGreen);
    // Painted after the line and the arrow so the green start mark stays visible on top of both.
    p.drawEllipse(points.front(), 2.6, 2.6);
}

// Cells are numbered row by row, 0 top-left to 8 bottom-right, and 4 is the centre. A markedCell
// outside 0 to 8 leaves every cell in kCell. The 8.5 pitch with 7-pixel cells from 3.5 ends the
// grid at 27.5.
void DrawCellGrid(QPainter& p, const QColor& marked, int markedCell)
{
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            p.setPen(QPen(kInk, 1));
            p.setBrush(r * 3 + c == markedCell ? marked : kCell);
            p.drawRect(QRectF(3.5 + c * 8.5, 3.5 + r * 8.5, 7, 7));
        }
    }
}

void DrawDragDrop(QPainter& p)
{
    // The blank top-left cell is the dragged one. The line starts at its centre (7, 7), since the
    // cell spans 3.5 to 10.5.
    DrawCellGrid(p, kPaper, 0);
    p.setPen(QPen(kOrange, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(7, 7), QPointF(24, 24));
    p.setBrush(kOrange);
    // The head's tip at (27, 27) lies beyond the line's end at (24, 24), so the round cap hides
    // under the filled head.
    p.drawPolygon(QPolygonF({QPointF(27, 27), QPointF(19, 25), QPointF(25, 19)}));
}

void DrawAddRemove(QPainter& p)
{
    // The blank centre cell stands for the one added or removed. The green plus sits top right and
    // the red minus bottom right, both outside the 27.5 edge of the grid.
    DrawCellGrid(p, kPaper, 4);
    p.setPen(QPen(kGreen, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24, 4), QPointF(24, 12));
    p.drawLine(QPointF(20, 8), QPointF(28, 8));
    p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 26), QPointF(28, 26));
}

void DrawSelect(QPainter& p)
{
    // The orange centre cell is the selection. The dashed frame from 9 to 28 surrounds it, since
    // the cell spans 20.5 to 27.5 minus the 8.5 pitch, that is 12 to 19.
    DrawCellGrid(p, kOrange, 4);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kOrange, 1.6, Qt::DashLine));
    p.drawRect(QRectF(9, 9, 19, 19));
}

// The lens is drawn before the handle and the cross so the orange plus sits on the white face. The
// handle starts at (20, 20), just on the rim of the radius-9 lens centred on 13.
void DrawZoomIn(QPainter& p)
{
    p.setPen(QPen(kInk, 2.4));
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(13, 13), 9, 9);
    p.setPen(QPen(kInk, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 20), QPointF(28, 28));
    p.setPen(QPen(kOrange, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13, 8.5), QPointF(13, 17.5));
    p.drawLine(QPointF(8.5, 13), QPointF(17.5, 13));
}

void DrawPlay(QPainter& p)
{
    p.setPen(QPen(kInk, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF({QPointF(9, 5), QPointF(27, 16), QPointF(9, 27)}));
}

void DrawStop(QPainter& p)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kRed);
    p.drawRoundedRect(QRectF(7, 7, 18, 18), 2, 2);
}

// Builds the fixed tool icons first and appends the pattern icons after them, in kMatrixPatterns
// order. The whole list is handed to WritePictureSet.
std::vector<Picture> Pictures()
{
    const QSize icon(32, 32);
    std::vector<Picture> list = {
        {"Patch/DragDrop.png", icon, DrawDragDrop},
        {"Patch/AddRemove.png", icon, DrawAddRemove},
        {"Patch/Select.png", icon, DrawSelect},
        // "Patch/Remove.png" is the profile editor's, listed in the same library.
        {"Patch/ZoomIn.png", icon, DrawZoomIn},
        {"Patch/Play.png", icon, DrawPlay},
        {"Patch/Stop.png", icon, DrawStop},
    };
    // H1 to H8, then V1 to V8, in the dialog's pattern order.
    for (int i = 0; i < kMatrixPatternCount; ++i) {
        // The pattern is copied into w and captured by value, so each closure still holds its own
        // pattern when WritePictureSet calls it after this loop has ended.
        const MatrixOrderPattern w = kMatrixPatterns[i];
        // Index 0 to 7 gives H1 to H8, and 8 upward gives V and i % 8 + 1. For example, i = 10
        // writes Patch/Matrix/V3.png.
        list.push_back({QStringLiteral("Patch/Matrix/%1%2.png").arg(i < 8 ? 'H' : 'V').arg(i % 8 + 1), icon,
                        [w](QPainter& p) { DrawPattern(p, w); }});
    }
    // The order of this list is the order in which the pictures are handed to WritePictureSet.
    return list;
}

} // namespace

// Returns WritePictureSet's result unchanged, so a failure there is this function's failure.
int DrawMatrix(const QDir& imageFolder, const QString& qrcPath)
{
    return WritePictureSet(imageFolder, qrcPath, Pictures());
}
