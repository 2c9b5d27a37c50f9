// Draws one fixture symbol: the beams of its profile in the profile's shape,
// coloured per beam, with the fixture number. Embedded in every window that
// draws fixtures (the beams view of the profile editor, the matrix previews).
#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>

class CProfile;
class QPainter;

// Symbol shapes, the shape type of a profile.
namespace SymbolShape {
enum : int {
    Rectangle = 0,   // one rectangle per beam
    Circle = 1,      // one disc per beam
    Hexagon = 2,     // one hexagon per beam
    Triangle = 3,    // one triangle per beam
};
}

class FixturePainter
{
public:
    FixturePainter();
    ~FixturePainter();

    // Binds to a profile (null: a single beam) and lays out its beams on cells
    // of unit width x height; m_symbolRect then holds the symbol's extent.
    void Init(int shapeType, int number, const CProfile* profile, int unitWidth, int unitHeight);
    void Paint(QPainter& painter, const QPoint& topLeft, double zoom) const;
    void PaintBeams(QPainter& painter, const QPoint& topLeft, double zoom) const;
    void PaintBeamsSelected(QPainter& painter, const QPoint& topLeft, double zoom, int beam) const;

    int GetBeamCount() const { return m_beams.size(); }

    int m_number = 0;            // shown with the symbol
    QList<QColor> m_colors;      // one per beam; the first serves beams without their own
    QRect m_symbolRect;

private:
    void DrawBeam(QPainter& painter, const QRectF& cell) const;
    QRectF BeamRect(int beam, const QPoint& topLeft, double zoom) const;

    int m_shape = SymbolShape::Rectangle;
    QList<QRect> m_beams;        // in symbol coordinates
};
