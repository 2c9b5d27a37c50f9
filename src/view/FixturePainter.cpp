/*
 * Draws one fixture's symbol on the plan as one cell per beam, placed from the profile's beam
 * positions, with outlines, fill colours, selection frames and text labels. Init or SetProfile
 * stores shape, cell size and profile, and Build derives the per-beam rectangles, cells, cached
 * outline paths and default colours that every paint method reads. PaintColors colours the beams
 * from the project's computed DMX levels: a single-beam fixture with one plain RGB group is
 * coloured straight from three levels, and any other fixture goes through ComputeColors, which
 * updates the fixture's beam, shared and colour-set flags as it goes. Under a transform of at most
 * a scale, rectangular symbols are filled as framed rectangles in device pixels by FillBeams,
 * written straight into an image's bits when RawPixels::Of allows it. Other shapes are drawn
 * through the painter after Begin scales and moves it. The pens, fonts and outline paths are built
 * on first use and shared by every painter.
 */
#include "FixturePainter.h"

#include "Channel.h"
#include "ChannelTypes.h"
#include "ColorMath.h"
#include "Fixture.h"
#include "Preset.h"
#include "Profile.h"
#include "Project.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

// The fill of a beam no colour has reached yet, kept as both QRgb and QColor because the raw
// writer and the painter take different types.
const QRgb kDefaultRgb = qRgb(138, 168, 228);
const QRgb kBeamGreyRgb = qRgb(100, 100, 100);
const QColor kDefaultColor(kDefaultRgb);
const QColor kBeamGrey(kBeamGreyRgb);
const QColor kSelectedPictureBack(250, 232, 151);
const QRgb kOutlineRgb = qRgb(60, 60, 60);
const QRgb kSelectionRgb = qRgb(229, 121, 72);
// Beam groups and dimmers are mixed in with kSubtractive, colour dimmers with kAdditive.
constexpr int kSubtractive = 0;   // MixColors modes
constexpr int kAdditive = 1;

// Built on first use and shared by every painter of the process: the plan
// repaints hundreds of symbols per refresh.
struct PaintTools
{
    // A width of 0 makes a cosmetic pen, one device pixel wide at any zoom; its colour is the same
    // as kOutlineRgb, so the painter path and raw fills give the same frame.
    QPen outline{QColor(60, 60, 60), 0};   // cosmetic
    // Not cosmetic, so its width is scaled by the zoom set in Begin; its colour is kSelectionRgb.
    QPen selection{QColor(229, 121, 72), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin};
    QPen pictureSelection{QColor(229, 121, 72)};
    QPen ink{Qt::black};
    // Point sizes, drawn through the zoom like the outlines; each label is
    // kept inside its symbol.
    QFont large{QStringLiteral("Arial"), 8};
    QFont small{QStringLiteral("Arial"), 3};
    QFont picture{QStringLiteral("Arial"), 2};
};

const PaintTools& Tools()
{
    // A function-local static, built on the first call and returned by reference to every later
    // one.
    static const PaintTools tools;
    return tools;
}

// Reads the level of a fixture's channel, or 0 when the channel is null, the universe has no
// buffer, or the address falls outside a universe; a fixture at address 10 reads channel number 2
// from index 12.
int Level(const UniverseBuffers& levels, const CFixture& fixture, const CChannel* channel)
{
    if (!channel || fixture.m_universe < 0 || fixture.m_universe >= int(levels.size()))
        return 0;
    // The address and channel number are both zero-based offsets into the universe buffer.
    const int index = fixture.m_address + channel->m_number;
    return index >= 0 && index < kUniverseSize ? levels[size_t(fixture.m_universe)][size_t(index)] : 0;
}

// The colour of group g of a set: the light of its three channels (or what
// its filters let through), lit further by its white channel.
QColor GroupColor(const UniverseBuffers& levels, const CFixture& fixture, const CProfile& profile,
                  const CColorGroups& groups, int g)
{
    int r = Level(levels, fixture, groups.m_red[g]);
    int gr = Level(levels, fixture, groups.m_green[g]);
    int b = Level(levels, fixture, groups.m_blue[g]);
    // A subtractive profile's channels are filters, so a level of 255 lets no light through: red
    // 200 becomes 55.
    if (profile.m_subtractive) {
        r = 255 - r;
        gr = 255 - gr;
        b = 255 - b;
    }
    QColor color(r, gr, b);
    // The white channel is only used when the profile has one and the set has an entry for group
    // g.
    if (profile.m_hasWhite && g < groups.m_white.size() && groups.m_white[g])
        color = MixWithGrey(color, Level(levels, fixture, groups.m_white[g]));
    return color;
}

// Brightens by 100 divided by level, capped at 255: component 100 at level 50 gives 200, at level
// 25 gives 255, at level 100 it stays 100. Level must not be zero; PaintColors only calls it with
// level at least 1.
int Scaled(int component, int level)
{
    return std::min(255, int(float(component) * (100.0f / float(level))));
}

// Alpha is carried over unchanged.
QRgb Brightened(QRgb colour, int level)
{
    return qRgba(Scaled(qRed(colour), level), Scaled(qGreen(colour), level), Scaled(qBlue(colour), level),
                 qAlpha(colour));
}

// One path per shape and place, shared by every symbol drawn with it: a
// pixel wall has ten thousand symbols of one outline, and a path of its own
// for each would hold megabytes.
QPainterPath SharedOutline(int shape, QPointF cell, qreal w, qreal h)
{
    using Key = std::tuple<int, qreal, qreal, qreal, qreal>;
    // Keyed on shape, cell position and size, so every symbol with the same layout gets a copy of
    // one path; QPainterPath copies share their data until changed.
    static std::map<Key, QPainterPath> outlines;
    constexpr size_t kMaxOutlines = 4096;   // distinct layouts are few; never let them pile up
    const Key key{shape, cell.x(), cell.y(), w, h};
    const auto found = outlines.find(key);
    if (found != outlines.end())
        return found->second;
    QPainterPath path;
    switch (shape) {
    case SymbolShape::Circle:
        path.addEllipse(QRectF(cell, QSizeF(w, h)));
        break;
    // Corners cut at thirds: a 30 by 30 cell has vertices at (0,10), (10,0), (20,0), (30,10) and
    // so on round to the start.
    case SymbolShape::Octagon:
        path.addPolygon(QPolygonF({{0, h / 3}, {w / 3, 0}, {2 * w / 3, 0}, {w, h / 3}, {w, 2 * h / 3},
                                   {2 * w / 3, h}, {w / 3, h}, {0, 2 * h / 3}, {0, h / 3}})
                            .translated(cell));
        break;
    case SymbolShape::Triangle:
        path.addPolygon(QPolygonF({{0, h}, {w / 2, 0}, {w, h}, {0, h}}).translated(cell));
        break;
    // Any shape other than circle, octagon and triangle is a rectangle, the same set RectShape
    // treats as rectangular.
    default:
        path.addRect(QRectF(cell, QSizeF(w, h)));
    }
    // When full the whole cache is dropped rather than one entry; paths already returned stay
    // usable since callers hold their own copies.
    if (outlines.size() >= kMaxOutlines)
        outlines.clear();
    outlines.emplace(key, path);
    return path;
}

} // namespace

// Fills raw when direct pixel writes give what the painter would draw: an image device, no clip,
// full opacity, source-over or source mode, a 32-bit RGB format at pixel ratio 1, and a world
// transform of whole-pixel moves only. Any other case returns false and the caller paints.
bool RawPixels::Of(QPainter& painter, RawPixels& raw)
{
    QPaintDevice* device = painter.device();
    // Clipping or partial opacity would change which pixels the painter writes, so either turns
    // the raw path off.
    if (!device || device->devType() != QInternal::Image || painter.hasClipping() || painter.opacity() < 1.0)
        return false;
    // Only opaque fills are written raw, and for them source-over and source give the same pixels.
    const QPainter::CompositionMode mode = painter.compositionMode();
    if (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source)
        return false;
    // The device type was checked as an image just above, so the cast holds.
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
         && format != QImage::Format_ARGB32_Premultiplied)
        || image->devicePixelRatio() != 1.0)
        return false;
    // Only where a move by whole pixels is all the painter does.
    const QTransform& world = painter.worldTransform();
    // A scale, rotation or fractional move would need resampling, which plain byte writes cannot
    // do.
    if (world.type() > QTransform::TxTranslate || world.dx() != std::floor(world.dx())
        || world.dy() != std::floor(world.dy()))
        return false;
    // The whole-pixel move is kept and added to rectangles worked out in the painter's
    // untransformed coordinates.
    raw.shift = QPoint(int(world.dx()), int(world.dy()));
    raw.bits = image->bits();
    raw.stride = image->bytesPerLine();
    raw.width = image->width();
    raw.height = image->height();
    return raw.bits != nullptr;
}

// Writes a framed rectangle straight into the image, clipped to it, each pixel once per row.
void RawPixels::FillFramed(const QRect& widgetRect, QRgb fill, bool selected) const
{
    // The pixels of the painter's two opaque fills, the frame's then the
    // inside's, each written once.
    const QRect r = widgetRect.translated(shift);
    // The frame is 2 pixels for a selected beam and 1 otherwise, but at most half the shorter side
    // and never under 1: a 3 by 3 selected beam gets a frame of 1.
    const int w = std::min(selected ? 2 : 1, std::max(1, std::min(r.width(), r.height()) / 2));
    const QRgb frame = selected ? kSelectionRgb : kOutlineRgb;
    const int left = std::max(r.left(), 0);
    const int right = std::min(r.right(), width - 1);
    const int top = std::max(r.top(), 0);
    const int bottom = std::min(r.bottom(), height - 1);
    // Nothing is visible in x; rows outside the image are skipped by the loop bounds.
    if (left > right)
        return;
    // The inside's columns, within the image.
    const int insideLeft = std::max(r.left() + w, left);
    const int insideRight = std::min(r.right() - w, right);
    for (int y = top; y <= bottom; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(bits + y * stride);
        // Rows in the top or bottom frame band, or a rectangle too narrow to have an inside, are
        // all frame.
        if (y < r.top() + w || y > r.bottom() - w || insideLeft > insideRight) {
            std::fill(line + left, line + right + 1, frame);
            continue;
        }
        std::fill(line + left, line + insideLeft, frame);
        std::fill(line + insideLeft, line + insideRight + 1, fill);
        std::fill(line + insideRight + 1, line + right + 1, frame);
    }
}

// Builds the pixel colour from three level indexes, a negative index reading as 0; flip of 255
// inverts each byte, so a subtractive red of 200 gives 55.
QRgb PlainChannels::Colour(const UniverseBuffers& levels) const
{
    // With no buffer for the universe every channel reads as 0, then flipped.
    if (universe < 0 || universe >= int(levels.size()))
        return qRgb(flip, flip, flip);
    const quint8* at = levels[size_t(universe)].data();
    return qRgb((red >= 0 ? at[red] : 0) ^ flip, (green >= 0 ? at[green] : 0) ^ flip,
                (blue >= 0 ? at[blue] : 0) ^ flip);
}

FixturePainter::FixturePainter() = default;
FixturePainter::~FixturePainter() = default;

// Build must run after every change of shape, cell size or profile, as here and in SetProfile.
void FixturePainter::Init(int shapeType, int number, const CProfile* profile, int cellWidth, int cellHeight)
{
    m_shape = shapeType;
    m_number = number;
    m_profile = profile;
    m_cellWidth = cellWidth;
    m_cellHeight = cellHeight;
    Build();
}

// A null profile keeps the old shape, and Build then makes a single beam at the origin.
void FixturePainter::SetProfile(const CProfile* profile)
{
    m_profile = profile;
    if (profile)
        m_shape = profile->m_shapeType;
    Build();
}

// Rebuilds the five per-beam lists together, each with m_beamCount entries indexed by beam, and
// the symbol rectangle.
void FixturePainter::Build()
{
    m_beamRects.clear();
    m_coloured.clear();
    m_colors.clear();
    m_outlines.clear();
    m_cells.clear();
    // A profile with no beams, or no profile, still gets one cell, so first() and index 0 are
    // always valid after Build.
    const int beams = m_profile ? int(m_profile->m_beams.size()) : 0;
    m_beamCount = std::max(1, beams);
    const qreal w = m_cellWidth;
    const qreal h = m_cellHeight;
    for (int i = 0; i < m_beamCount; ++i) {
        QPointF cell(0, 0);
        // Beam positions are in cell units: with 20 by 10 cells, a beam at (2,1) gets the
        // rectangle (40,10,20,10).
        if (beams > 1) {
            const CBeam& beam = *m_profile->m_beams[size_t(i)];
            cell = QPointF(w * qreal(beam.m_x), h * qreal(beam.m_y));
            m_beamRects.append(QRect(int(float(m_cellWidth) * beam.m_x), int(float(m_cellHeight) * beam.m_y),
                                     m_cellWidth, m_cellHeight));
        } else {
            m_beamRects.append(QRect(0, 0, m_cellWidth, m_cellHeight));
        }
        m_coloured.append(false);
        m_colors.append(kDefaultColor);
        m_cells.append(QRectF(cell, QSizeF(w, h)));
        m_outlines.append(SharedOutline(m_shape, cell, w, h));
    }
    // The symbol spans extent plus one cells: beams reaching x extent 3 make it four cells wide.
    if (beams > 1)
        m_symbolRect = QRect(0, 0, int((m_profile->m_beamExtentX + 1.0f) * float(m_cellWidth)),
                             int((m_profile->m_beamExtentY + 1.0f) * float(m_cellHeight)));
    else
        m_symbolRect = m_beamRects.first();
}

// Device point equals (topLeft + p) times zoom, since the translate is applied inside the scale;
// each caller ends with painter.restore to undo the save.
void FixturePainter::Begin(QPainter& painter, const QPoint& topLeft, double zoom) const
{
    painter.save();
    painter.scale(zoom, zoom);
    painter.translate(topLeft);
}

bool FixturePainter::RectShape() const
{
    return m_shape != SymbolShape::Circle && m_shape != SymbolShape::Octagon && m_shape != SymbolShape::Triangle;
}

// Rotations or shears would turn rectangles into general shapes, so only a scale or less takes the
// filled-rectangle path.
bool FixturePainter::FastRects(const QPainter& painter) const
{
    return RectShape() && painter.worldTransform().type() <= QTransform::TxScale;
}

// Maps a beam's cell the same way Begin and the base transform would, then rounds each edge on its
// own so neighbouring cells meet without gaps or overlap: topLeft (10,0), cell (0,0,20,10) at zoom
// 1.5 gives scene (15,0,30,15) and the device rectangle from (15,0) to (44,14).
QRect FixturePainter::DeviceRect(const QTransform& base, int beam, const QPoint& topLeft, double zoom) const
{
    const QRectF& c = m_cells[beam];
    const QRectF scene((topLeft.x() + c.left()) * zoom, (topLeft.y() + c.top()) * zoom, c.width() * zoom,
                       c.height() * zoom);
    // The identity transform is skipped, which is the raw path's case.
    const QRectF device = base.type() == QTransform::TxNone ? scene : base.mapRect(scene);
    return QRect(QPoint(qRound(device.left()), qRound(device.top())),
                 QPoint(qRound(device.right()) - 1, qRound(device.bottom()) - 1));
}

// Same frame width rule as the raw writer: width, capped at half the shorter side, at least 1.
void FixturePainter::FillFramed(QPainter& painter, const QRect& r, QRgb fill, QRgb frame, int width)
{
    // Plain fills: the raster engine strokes a rectangle outline ten times
    // slower than it fills four one-pixel strips, and the plan draws
    // thousands of beams per frame.
    const int w = std::min(width, std::max(1, std::min(r.width(), r.height()) / 2));
    const QColor fillColour = QColor::fromRgba(fill);
    const QColor frameColour = QColor::fromRgba(frame);
    // Two opaque fills, frame then inside, give the framed result with the fewest fills.
    if (r.isValid() && qAlpha(fill) == 255 && qAlpha(frame) == 255) {
        // Opaque: the frame under the inside gives the same pixels in two fills.
        painter.fillRect(r, frameColour);
        const QRect inside = r.adjusted(w, w, -w, -w);
        if (inside.isValid())
            painter.fillRect(inside, fillColour);
        return;
    }
    // With a translucent colour the inside is filled over the whole rectangle and the four strips
    // are laid on top.
    painter.fillRect(r, fillColour);
    painter.fillRect(r.left(), r.top(), r.width(), w, frameColour);
    painter.fillRect(r.left(), r.bottom() - w + 1, r.width(), w, frameColour);
    painter.fillRect(r.left(), r.top(), w, r.height(), frameColour);
    painter.fillRect(r.right() - w + 1, r.top(), w, r.height(), frameColour);
}

// Fills every beam as a framed rectangle in device pixels; look(i, fill, selected) gives each
// beam's colour and whether it gets the selection frame.
template <class Look>
void FixturePainter::FillBeams(QPainter& painter, const QPoint& topLeft, double zoom, Look&& look) const
{
    RawPixels raw;
    const bool direct = RawPixels::Of(painter, raw);
    // Written straight, the rectangles are worked out in the painter's own
    // coordinates and moved by whole pixels: the same rounding wherever the
    // picture starts.
    const QTransform base = direct ? QTransform() : painter.worldTransform();
    // The world transform is reset at most once, on the first beam that goes through the painter,
    // and restored after the loop.
    bool moved = false;
    QRgb fill = 0;
    bool selected = false;
    for (int i = 0; i < m_cells.size(); ++i) {
        look(i, fill, selected);
        const QRect r = DeviceRect(base, i, topLeft, zoom);
        if (direct && qAlpha(fill) == 255 && r.isValid()) {
            raw.FillFramed(r, fill, selected);
            continue;
        }
        // Rectangles from DeviceRect are already in device pixels, so the painter must draw them
        // untransformed.
        if (!moved && !painter.worldTransform().isIdentity()) {
            moved = true;
            painter.save();
            painter.setWorldTransform(QTransform());
        }
        // On the raw path only a whole-pixel move was left out of the rectangle, so it is added
        // back here for the painter.
        FillFramed(painter, direct ? r.translated(raw.shift) : r, fill, selected ? kSelectionRgb : kOutlineRgb,
                   selected ? 2 : 1);
    }
    if (moved)
        painter.restore();
}

// Draws in the symbol's own coordinates, so Begin must have set the painter's transform.
void FixturePainter::DrawOutline(QPainter& painter, int beam) const
{
    // Rectangles and ellipses take the raster engine's fast paths; a general
    // path costs ten times as much, and the plan draws thousands per frame.
    switch (m_shape) {
    case SymbolShape::Circle:
        painter.drawEllipse(m_cells[beam]);
        break;
    case SymbolShape::Octagon:
    case SymbolShape::Triangle:
        painter.drawPath(m_outlines[beam]);
        break;
    default:
        painter.drawRect(m_cells[beam]);
    }
}

// Draws the symbol with its beam colours and, from zoom 1, a label: the pattern number for an item
// without fixture, the id in the small font below zoom 2 or for a triangle, else the three-line
// label.
void FixturePainter::Paint(QPainter& painter, const QPoint& topLeft, double zoom) const
{
    const PaintTools& tools = Tools();
    const bool fast = FastRects(painter);
    // The fills work in device pixels, so they run before Begin changes the transform.
    if (fast)
        FillBeams(painter, topLeft, zoom, [&](int i, QRgb& fill, bool& selected) {
            fill = i < m_colors.size() ? m_colors[i].rgba() : kDefaultRgb;
            selected = false;
        });
    // After Begin, label text and outlines are laid out in plan units.
    Begin(painter, topLeft, zoom);
    if (!fast) {
        painter.setPen(tools.outline);
        for (int i = 0; i < m_outlines.size(); ++i) {
            painter.setBrush(m_colors.value(i, kDefaultColor));
            DrawOutline(painter, i);
        }
    }
    if (zoom >= 1.0) {
        const bool triangle = m_shape == SymbolShape::Triangle;
        // For a triangle the text box starts 8 units lower, in the wider lower part of the shape.
        const QRect box = m_beamRects.first().adjusted(1, triangle ? 8 : 0, -1, 0);
        painter.setPen(tools.ink);
        if (!m_fixture) {
            if (m_number > 0) {
                painter.setFont(tools.small);
                painter.drawText(box, Qt::AlignCenter, QString::number(m_number));
            }
        } else if (zoom < 2.0 || triangle) {
            painter.setFont(tools.small);
            painter.drawText(box, Qt::AlignCenter, QString::number(m_fixture->m_id));
        } else {
            painter.setFont(tools.large);
            DrawFittedLabel(painter, box);
        }
    }
    painter.restore();
}

// Three lines of the label's point size are taller than a symbol: the label
// is drawn smaller until its lines fit the symbol's height, and a name still
// too wide ends in "…", so nothing runs over the neighbouring symbols.
void FixturePainter::DrawFittedLabel(QPainter& painter, const QRect& box) const
{
    // The precondition is a bound fixture; Paint only calls it then, and its translate and scale
    // are undone by Paint's restore.
    const QFontMetricsF metrics = painter.fontMetrics();
    // A 40 unit box with 16 unit lines needs 48, so scale is 40 over 48; the text is laid out in a
    // box enlarged by one over scale and then shrunk into the real one.
    const double scale = std::min(1.0, box.height() / (3 * metrics.height()));
    const double width = box.width() / scale;
    // The address is stored from 0 and shown from 1.
    const QString text = QStringLiteral("ID : %1\n%2\n@ : %3")
                             .arg(m_fixture->m_id)
                             .arg(metrics.elidedText(m_fixture->m_name, Qt::ElideRight, width))
                             .arg(m_fixture->m_address + 1);
    painter.translate(QRectF(box).center());
    painter.scale(scale, scale);
    const double height = box.height() / scale;
    painter.drawText(QRectF(-width / 2, -height / 2, width, height), Qt::AlignCenter, text);
}

void FixturePainter::PaintNumber(QPainter& painter, const QPoint& topLeft, double zoom) const
{
    // Nothing is drawn for a number of 0 or less.
    if (m_number <= 0)
        return;
    const PaintTools& tools = Tools();
    Begin(painter, topLeft, zoom);
    const QRect box = m_beamRects.first().adjusted(1, m_shape == SymbolShape::Triangle ? 8 : 0, -1, 0);
    painter.setPen(tools.ink);
    painter.setFont(tools.small);
    painter.drawText(box, Qt::AlignCenter, QString::number(m_number));
    painter.restore();
}

// All beams in flat grey without selection frames.
void FixturePainter::PaintBeams(QPainter& painter, const QPoint& topLeft, double zoom) const
{
    if (FastRects(painter)) {
        FillBeams(painter, topLeft, zoom, [](int, QRgb& fill, bool& selected) {
            fill = kBeamGreyRgb;
            selected = false;
        });
        return;
    }
    Begin(painter, topLeft, zoom);
    painter.setPen(Tools().outline);
    painter.setBrush(kBeamGrey);
    for (int i = 0; i < m_outlines.size(); ++i)
        DrawOutline(painter, i);
    painter.restore();
}

// Draws every beam grey, then the chosen beam white; an out-of-range beam leaves all grey.
void FixturePainter::PaintBeamsSelected(QPainter& painter, const QPoint& topLeft, double zoom, int beam) const
{
    PaintBeams(painter, topLeft, zoom);
    if (beam < 0 || beam >= m_outlines.size())
        return;
    // The fast path refills every beam, grey over grey and white for the chosen one.
    if (FastRects(painter)) {
        FillBeams(painter, topLeft, zoom, [beam](int i, QRgb& fill, bool& selected) {
            fill = i == beam ? qRgb(255, 255, 255) : kBeamGreyRgb;
            selected = false;
        });
        return;
    }
    Begin(painter, topLeft, zoom);
    painter.setPen(Tools().outline);
    painter.setBrush(Qt::white);
    DrawOutline(painter, beam);
    painter.restore();
}

// The first colour reaching a beam replaces its colour; each later one is mixed in with MixColors
// in the given mode.
void FixturePainter::ApplyColor(const CChannel* channel, const QColor& color, int mode)
{
    auto apply = [&](int beam) {
        if (beam < 0 || beam >= m_beamCount)
            return;
        m_colors[beam] = m_coloured[beam] ? MixColors(m_colors[beam], color, mode) : color;
        m_coloured[beam] = true;
    };
    // A null channel or one naming no beams colours every beam.
    if (!channel || channel->m_beamIndexes.isEmpty()) {
        for (int b = 0; b < m_beamCount; ++b)
            apply(b);
        return;
    }
    // Beam indexes are stored as chars read as signed bytes; a negative or too large index is
    // ignored.
    for (const char beam : channel->m_beamIndexes)
        apply(int(qint8(beam)));
}

// Gives the level indexes of a fixture whose single beam shows exactly one RGB group, with no
// shared colours, no dimmers, no colour dimmers and no white channel in use; false for any other
// fixture.
bool FixturePainter::PlainChannelsOf(const CFixture& fixture, PlainChannels& channels) const
{
    const CProfile* profile = fixture.m_profile;
    if (!profile || m_beamCount != 1 || profile->m_beamColors.Count() != 1 || profile->m_sharedColors.Count() != 0
        || profile->m_beamDimmers.Count() != 0 || profile->m_sharedDimmers.Count() != 0
        || !profile->m_colorDimmers.isEmpty())
        return false;
    const CColorGroups& groups = profile->m_beamColors;
    // A white channel would need MixWithGrey, which three levels cannot give.
    if (profile->m_hasWhite && !groups.m_white.isEmpty() && groups.m_white[0])
        return false;
    channels = PlainChannels();
    // The beams its red channel names, when it names any, hold the colour;
    // the others stay black.
    const CChannel* red = groups.m_red[0];
    if (red && !red->m_beamIndexes.isEmpty() && !red->m_beamIndexes.contains(char(0)))
        return true;
    // Only reached when the red channel names beam 0 or names no beams.
    channels.universe = fixture.m_universe;
    // Subtractive colours are inverted in Colour by XOR with 255.
    channels.flip = profile->m_subtractive ? 255 : 0;
    // A channel landing outside the universe reads as -1, which Colour takes as 0.
    auto place = [&](const CChannel* channel) {
        const int index = channel ? fixture.m_address + channel->m_number : -1;
        return index >= 0 && index < kUniverseSize ? index : -1;
    };
    channels.red = place(red);
    channels.green = place(groups.m_green[0]);
    channels.blue = place(groups.m_blue[0]);
    return true;
}

// Turns the plain channels into a colour from the given levels; false leaves colour unchanged.
bool FixturePainter::PlainColor(const CFixture& fixture, const UniverseBuffers& levels, QRgb& colour) const
{
    PlainChannels channels;
    if (!PlainChannelsOf(fixture, channels))
        return false;
    colour = channels.Colour(levels);
    return true;
}

// Gives the single beam's device rectangle with no world transform, plan coordinates times zoom,
// for rectangular plain fixtures only.
bool FixturePainter::PlainPixel(const QPoint& topLeft, double zoom, QRect& device, PlainChannels& channels) const
{
    if (!m_fixture || !RectShape() || !PlainChannelsOf(*m_fixture, channels))
        return false;
    // A cell 1 unit wide at zoom 0.4 rounds to an invalid rectangle and falls back to the painter.
    device = DeviceRect(QTransform(), 0, topLeft, zoom);
    // A beam narrower than a pixel is drawn as the painter draws it.
    return device.isValid();
}

// Recomputes every beam colour from the levels, in order: reset to black, beam groups, shared
// groups, dimmers, colour dimmers. It also updates the fixture's stored beam and shared colours
// and its colour-set flags.
void FixturePainter::ComputeColors(CFixture& fixture, const UniverseBuffers& levels)
{
    // Starting uncoloured makes the first colour reaching each beam replace the black rather than
    // mix with it.
    for (int b = 0; b < m_beamCount; ++b) {
        m_colors[b] = Qt::black;
        m_coloured[b] = false;
    }
    const CProfile* profile = fixture.m_profile;
    if (!profile)
        return;
    const CColorGroups& beamGroups = profile->m_beamColors;
    const CColorGroups& sharedGroups = profile->m_sharedColors;
    // Each beam group colours the beams named by its red channel.
    for (int g = 0; g < beamGroups.Count(); ++g) {
        const QColor color = GroupColor(levels, fixture, *profile, beamGroups, g);
        // With shared groups present, a changed beam group colour is stored and marks the group as
        // set, so it wins over the shared colour.
        if (sharedGroups.Count() > 0 && g < fixture.m_beamColors.size() && fixture.m_beamColors[g] != color) {
            fixture.m_beamColors[g] = color;
            if (g < fixture.m_beamColorSet.size())
                fixture.m_beamColorSet[g] = true;
        }
        ApplyColor(beamGroups.m_red[g], color, kSubtractive);
    }
    // A shared group replaces beam colours outright, without mixing.
    for (int g = 0; g < sharedGroups.Count(); ++g) {
        const QColor color = GroupColor(levels, fixture, *profile, sharedGroups, g);
        const CChannel* first = sharedGroups.m_red[g];
        // The beams of the group's first channel; every beam when it names none.
        auto forBeams = [&](auto&& action) {
            if (!first || first->m_beamIndexes.isEmpty()) {
                for (int b = 0; b < m_beamCount; ++b)
                    action(b);
                return;
            }
            for (const char beam : first->m_beamIndexes)
                if (qint8(beam) >= 0 && qint8(beam) < m_beamCount)
                    action(int(qint8(beam)));
        };
        // A changed shared colour clears the set flags of its beams, so the latest change, beam or
        // shared, decides the colour shown.
        if (g < fixture.m_sharedColors.size() && fixture.m_sharedColors[g] != color) {
            fixture.m_sharedColors[g] = color;
            forBeams([&](int b) {
                if (b < fixture.m_beamColorSet.size())
                    fixture.m_beamColorSet[b] = false;
            });
        }
        // Beams whose flag is still set keep the beam group colour.
        forBeams([&](int b) {
            if (b < fixture.m_beamColorSet.size() && fixture.m_beamColorSet[b])
                return;
            m_colors[b] = color;
            m_coloured[b] = true;
        });
    }
    // A dimmer level inside a Dimmer preset becomes a grey mixed into its beams.
    for (const CDimmers* dimmers : {&profile->m_beamDimmers, &profile->m_sharedDimmers}) {
        for (const CChannel* channel : dimmers->m_channels) {
            if (!channel)
                continue;
            const int v = Level(levels, fixture, channel);
            const CPreset* preset = channel->FindPreset(quint8(v));
            if (!preset || preset->m_type != PresetType::Dimmer)
                continue;
            const int s = preset->m_dmxStart;
            const int e = preset->m_dmxEnd;
            // Scaled within the preset's DMX range: a preset from 0 to 127 at level 64 gives 128;
            // a one-value preset gives 255.
            const int intensity = (s == e ? 255 : (v - s) * 255 / (e - s)) & 0xFF;
            ApplyColor(channel, QColor(intensity, intensity, intensity), kSubtractive);
        }
    }
    // Only channels typed as colour dimmers take part.
    for (const CChannel* channel : profile->m_colorDimmers) {
        if (!channel || channel->m_type != ChannelType::ColorDimmer)
            continue;
        const float t = float(Level(levels, fixture, channel)) / 255.0f;
        const QColor& hi = channel->m_colorMax;
        const QColor& lo = channel->m_colorMin;
        // Linear blend from the low to the high colour: level 0 gives the low colour, 255 the high
        // one.
        const QColor color(int(float(hi.red()) * t + float(lo.red()) * (1 - t)),
                           int(float(hi.green()) * t + float(lo.green()) * (1 - t)),
                           int(float(hi.blue()) * t + float(lo.blue()) * (1 - t)));
        ApplyColor(channel, color, kAdditive);
    }
}

// Needs a bound fixture and a project; beams listed true in beamSelection get the selection frame,
// and a level of at least 1 brightens by 100 over level.
void FixturePainter::PaintColors(QPainter& painter, const QPoint& topLeft, double zoom,
                                 const QList<bool>& beamSelection, int level)
{
    if (!m_fixture || !g_project)
        return;
    // A pixel's colour goes straight to the fill: a wall paints thousands
    // of them per refresh.
    QRgb plain = 0;
    // A plain fixture skips ComputeColors, and its fixture colour fields are left as they were.
    const bool isPlain = PlainColor(*m_fixture, g_project->m_computedLevels, plain);
    if (!isPlain)
        ComputeColors(*m_fixture, g_project->m_computedLevels);
    auto look = [&](int i, QRgb& colour, bool& selected) {
        colour = isPlain ? plain : m_colors[i].rgba();
        if (level >= 1)   // brightened past 255 it stays at full
            colour = Brightened(colour, level);
        // Beams past the end of beamSelection count as unselected.
        selected = beamSelection.value(i);
    };
    // Rectangles under a scale at most go through FillBeams; other shapes are outlined one by one
    // after Begin.
    if (FastRects(painter)) {
        FillBeams(painter, topLeft, zoom, look);
        return;
    }
    const PaintTools& tools = Tools();
    Begin(painter, topLeft, zoom);
    QRgb colour = 0;
    bool selected = false;
    for (int i = 0; i < m_outlines.size(); ++i) {
        look(i, colour, selected);
        painter.setPen(selected ? tools.selection : tools.outline);
        painter.setBrush(QColor::fromRgba(colour));
        DrawOutline(painter, i);
    }
    painter.restore();
}

// Draws the profile's picture in every beam, with a highlighted back and frame for selected beams,
// and above zoom 2 the id and address in the first beam.
void FixturePainter::PaintPicture(QPainter& painter, const QPoint& topLeft, double zoom,
                                  const QList<bool>& beamSelection) const
{
    if (!m_fixture)
        return;
    const PaintTools& tools = Tools();
    const bool large = zoom > 2.0;
    Begin(painter, topLeft, zoom);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(tools.ink);
    for (int i = 0; i < m_beamRects.size(); ++i) {
        const QRect& r = m_beamRects[i];
        // The background goes under the picture, and the pen goes back to ink afterwards.
        if (beamSelection.value(i)) {
            painter.fillRect(r, kSelectedPictureBack);
            painter.setPen(tools.pictureSelection);
            painter.drawRect(r);
            painter.setPen(tools.ink);
        }
        // Above zoom 2 the picture is inset, leaving strips above and below for the text.
        if (m_profile && !m_profile->m_picture.isNull())
            painter.drawPixmap(large ? QRect(QPoint(r.left() + 4, r.top() + 3), QPoint(r.right() - 4, r.bottom() - 5))
                                     : r,
                               m_profile->m_picture);
    }
    // The two labels take the first beam's top and bottom strips.
    if (large) {
        const QRect& r = m_beamRects.first();
        painter.setFont(tools.picture);
        painter.drawText(QRect(QPoint(r.left() + 1, r.top() + 1), QPoint(r.right() - 1, r.top() + 3)),
                         Qt::AlignCenter, QStringLiteral("ID : %1").arg(m_fixture->m_id));
        painter.drawText(QRect(QPoint(r.left() + 1, r.bottom() - 3), QPoint(r.right() - 1, r.bottom() - 1)),
                         Qt::AlignCenter, QStringLiteral("@ : %1").arg(m_fixture->m_address + 1));
    }
    painter.restore();
}
