// The fixture symbol of the 2D plan: one shape per beam of the profile, laid
// out on the profile's beam grid, with the fixture number. Windows that draw
// fixtures (the plan, the matrix grid, the profile previews) embed one and
// bind it to a profile and a unit size before drawing.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPainterPath>
#include <QPixmap>
#include <QRect>

class CProfile;
class QPainter;
class QPoint;

class FixturePainter
{
public:
    FixturePainter();
    ~FixturePainter();

    // Binds to a profile (not owned) and builds one shape per beam, unitWidth x
    // unitHeight pixels per beam cell; the symbol rectangle follows.
    void Init(int shapeType, int number, const CProfile* profile, int unitWidth, int unitHeight);

    // The symbol with its beam colours and number; zoom scales it about pos.
    void Paint(QPainter& painter, const QPoint& pos, double zoom) const;
    // The number alone, for callers that keep the coloured symbol as a picture.
    void PaintNumber(QPainter& painter, const QPoint& pos, double zoom) const;
    // Every beam outlined dark and filled grey, as an unlit fixture.
    void PaintBeams(QPainter& painter, const QPoint& pos, double zoom) const;
    // As PaintBeams, with the beam of that index filled white.
    void PaintBeamsSelected(QPainter& painter, const QPoint& pos, double zoom, int beam) const;

    int BeamCount() const { return int(m_shapes.size()); }

    int m_number = 0;                   // shown on the symbol; 0 shows none
    QList<QColor> m_beamColors;         // per beam; missing ones draw grey
    QRect m_symbolRect;                 // extent at the bound unit size

private:
    void Outline(QPainter& painter, const QPoint& pos, double zoom) const;

    QList<QPainterPath> m_shapes;       // per beam, in symbol pixels
    QFont m_font;                       // of the number, sized to the symbol
    mutable QList<QPixmap> m_digits;    // 0 to 9 in that font, drawn on first use
};
