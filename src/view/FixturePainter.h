// Draws one fixture symbol: one outline per beam of its profile, in the
// profile's shape, filled plain, with the profile picture, or in the colours
// the fixture's current DMX levels give it. Embedded in every plan item and
// in the profile editor's beams view and previews.
#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QTransform>
#include <QVarLengthArray>

#include "Universe.h"

class CChannel;
class CFixture;
class CProfile;
class QPainter;

// Symbol shapes, the shape type of a profile.
namespace SymbolShape {
enum : int {
    Rectangle = 0,   // any value but the three below
    Circle = 1,      // the ellipse inscribed in each cell
    Octagon = 2,
    Triangle = 3,    // point up
};
}

// The pixels of the image a painter draws on, where opaque fills may be
// written straight: a symbol of a zoomed-out plan covers a few pixels, and
// the painter's own fill costs more per call than the pixels it sets.
struct RawPixels
{
    // Only an image of 32-bit pixels at one pixel per point, under a painter
    // that moves by whole pixels only, without clip, opacity or a blending
    // composition; a painter on a widget never qualifies.
    static bool Of(QPainter& painter, RawPixels& raw);
    // A beam of a symbol: its fill inside a frame (wider when selected), the
    // pixels a painter's fills give; widgetRect in the painter's coordinates.
    void FillFramed(const QRect& widgetRect, QRgb fill, bool selected) const;

    uchar* bits = nullptr;
    qsizetype stride = 0;
    int width = 0;
    int height = 0;
    QPoint shift;   // the painter's move
};

// Where the colour of a pixel (see FixturePainter::PlainPixel) comes from.
struct PlainChannels
{
    QRgb Colour(const UniverseBuffers& levels) const;

    int universe = -1;
    int red = -1;       // places in the universe's levels; none reads 0
    int green = -1;
    int blue = -1;
    quint8 flip = 0;    // 255 when the channels are cyan, magenta and yellow
};

class FixturePainter
{
public:
    FixturePainter();
    ~FixturePainter();

    // Once, on a fresh painter: stores the values and builds the beams.
    void Init(int shapeType, int number, const CProfile* profile, int cellWidth, int cellHeight);
    // Re-binds to a profile (its shape when not null) and rebuilds.
    void SetProfile(const CProfile* profile);
    // Lays the beams out from the profile; again whenever its beams change.
    void Build();

    // Outlines filled with m_colors, then the labels (zoom 1 and above).
    void Paint(QPainter& painter, const QPoint& topLeft, double zoom) const;
    // The number alone (m_number above 0), for callers that keep the coloured
    // symbol as a picture.
    void PaintNumber(QPainter& painter, const QPoint& topLeft, double zoom) const;
    // The beam editor's layout: every outline grey, one of them white.
    void PaintBeams(QPainter& painter, const QPoint& topLeft, double zoom) const;
    void PaintBeamsSelected(QPainter& painter, const QPoint& topLeft, double zoom, int beam) const;
    // The colours the fixture emits at its current computed levels; level >= 1
    // brightens them by 100 / level (an effect's intensity). Nothing without a fixture.
    void PaintColors(QPainter& painter, const QPoint& topLeft, double zoom, const QList<bool>& beamSelection,
                     int level);
    // The profile picture in every beam. Nothing without a fixture.
    void PaintPicture(QPainter& painter, const QPoint& topLeft, double zoom, const QList<bool>& beamSelection) const;

    // Fills m_colors from the fixture's levels in the computed buffers (one
    // per universe), as PaintColors draws them.
    void ComputeColors(CFixture& fixture, const UniverseBuffers& levels);

    // A symbol of one rectangle in a pixel's colours (one red, green and blue
    // set and nothing else that colours it), reduced to its device pixels
    // under an unmoved painter and the places of its levels, so a plan paints
    // thousands of them from one flat list; false for any other symbol or
    // without a fixture.
    bool PlainPixel(const QPoint& topLeft, double zoom, QRect& device, PlainChannels& channels) const;

    int GetBeamCount() const { return m_beamCount; }
    const QList<QRect>& GetBeamRects() const { return m_beamRects; }
    const CProfile* GetProfile() const { return m_profile; }

    int m_number = -1;                  // the label when there is no fixture
    QRect m_symbolRect;                 // the whole symbol, top-left (0, 0)
    CFixture* m_fixture = nullptr;        // not owned; callers may re-point it before each draw
    QList<QColor> m_colors;             // per beam; callers may set them before Paint

private:
    void ApplyColor(const CChannel* channel, const QColor& color, int mode);
    // A one-beam symbol whose profile has one red, green and blue set and
    // nothing else that colours it (a pixel): its colour, without the
    // general mix. False for any other.
    bool PlainChannelsOf(const CFixture& fixture, PlainChannels& channels) const;
    bool PlainColor(const CFixture& fixture, const UniverseBuffers& levels, QRgb& colour) const;
    bool RectShape() const;
    void Begin(QPainter& painter, const QPoint& topLeft, double zoom) const;
    void DrawFittedLabel(QPainter& painter, const QRect& box) const;
    void DrawOutline(QPainter& painter, int beam) const;
    // Rectangles under a plain scale: filled in device pixels.
    bool FastRects(const QPainter& painter) const;
    QRect DeviceRect(const QTransform& base, int beam, const QPoint& topLeft, double zoom) const;
    static void FillFramed(QPainter& painter, const QRect& r, QRgb fill, QRgb frame, int width);
    // look(beam, fill, selected) gives each beam's fill and frame.
    template <class Look>
    void FillBeams(QPainter& painter, const QPoint& topLeft, double zoom, Look&& look) const;

    int m_cellWidth = 20;
    int m_cellHeight = 20;
    int m_beamCount = 1;
    int m_shape = SymbolShape::Rectangle;
    const CProfile* m_profile = nullptr;   // not owned
    QList<QRect> m_beamRects;
    QList<bool> m_coloured;             // scratch of ComputeColors
    QList<QPainterPath> m_outlines;
    // Each beam's cell, floating point; a one-beam symbol's in the painter itself,
    // as a plan paints thousands of them from scattered memory.
    QVarLengthArray<QRectF, 1> m_cells;
};
