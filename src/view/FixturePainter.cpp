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
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <map>
#include <tuple>

namespace {

const QColor kDefaultColor(138, 168, 228);
const QColor kBeamGrey(100, 100, 100);
const QColor kSelectedPictureBack(250, 232, 151);
const QColor kOutlineColor(60, 60, 60);
const QColor kSelectionColor(229, 121, 72);
constexpr int kSubtractive = 0;   // MixColors modes
constexpr int kAdditive = 1;

// Built on first use and shared by every painter of the process: the plan
// repaints hundreds of symbols per refresh.
struct PaintTools
{
    QPen outline{QColor(60, 60, 60), 0};   // cosmetic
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
    static const PaintTools tools;
    return tools;
}

int Level(const UniverseBuffers& levels, const CFixture& fixture, const CChannel* channel)
{
    if (!channel || fixture.m_universe < 0 || fixture.m_universe >= int(levels.size()))
        return 0;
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
    if (profile.m_subtractive) {
        r = 255 - r;
        gr = 255 - gr;
        b = 255 - b;
    }
    QColor color(r, gr, b);
    if (profile.m_hasWhite && g < groups.m_white.size() && groups.m_white[g])
        color = MixWithGrey(color, Level(levels, fixture, groups.m_white[g]));
    return color;
}

int Scaled(int component, int level)
{
    return std::min(255, int(float(component) * (100.0f / float(level))));
}

// One path per shape and place, shared by every symbol drawn with it: a
// pixel wall has ten thousand symbols of one outline, and a path of its own
// for each would hold megabytes.
QPainterPath SharedOutline(int shape, QPointF cell, qreal w, qreal h)
{
    using Key = std::tuple<int, qreal, qreal, qreal, qreal>;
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
    case SymbolShape::Octagon:
        path.addPolygon(QPolygonF({{0, h / 3}, {w / 3, 0}, {2 * w / 3, 0}, {w, h / 3}, {w, 2 * h / 3},
                                   {2 * w / 3, h}, {w / 3, h}, {0, 2 * h / 3}, {0, h / 3}})
                            .translated(cell));
        break;
    case SymbolShape::Triangle:
        path.addPolygon(QPolygonF({{0, h}, {w / 2, 0}, {w, h}, {0, h}}).translated(cell));
        break;
    default:
        path.addRect(QRectF(cell, QSizeF(w, h)));
    }
    if (outlines.size() >= kMaxOutlines)
        outlines.clear();
    outlines.emplace(key, path);
    return path;
}

} // namespace

FixturePainter::FixturePainter() = default;
FixturePainter::~FixturePainter() = default;

void FixturePainter::Init(int shapeType, int number, const CProfile* profile, int cellWidth, int cellHeight)
{
    m_shape = shapeType;
    m_number = number;
    m_profile = profile;
    m_cellWidth = cellWidth;
    m_cellHeight = cellHeight;
    Build();
}

void FixturePainter::SetProfile(const CProfile* profile)
{
    m_profile = profile;
    if (profile)
        m_shape = profile->m_shapeType;
    Build();
}

void FixturePainter::Build()
{
    m_beamRects.clear();
    m_coloured.clear();
    m_colors.clear();
    m_outlines.clear();
    m_cells.clear();
    const int beams = m_profile ? int(m_profile->m_beams.size()) : 0;
    m_beamCount = std::max(1, beams);
    const qreal w = m_cellWidth;
    const qreal h = m_cellHeight;
    for (int i = 0; i < m_beamCount; ++i) {
        QPointF cell(0, 0);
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
    if (beams > 1)
        m_symbolRect = QRect(0, 0, int((m_profile->m_beamExtentX + 1.0f) * float(m_cellWidth)),
                             int((m_profile->m_beamExtentY + 1.0f) * float(m_cellHeight)));
    else
        m_symbolRect = m_beamRects.first();
}

void FixturePainter::Begin(QPainter& painter, const QPoint& topLeft, double zoom) const
{
    painter.save();
    painter.scale(zoom, zoom);
    painter.translate(topLeft);
}

bool FixturePainter::FastRects(const QPainter& painter) const
{
    return m_shape != SymbolShape::Circle && m_shape != SymbolShape::Octagon && m_shape != SymbolShape::Triangle
           && painter.worldTransform().type() <= QTransform::TxScale;
}

QRect FixturePainter::DeviceRect(const QTransform& base, int beam, const QPoint& topLeft, double zoom) const
{
    const QRectF& c = m_cells[beam];
    const QRectF scene((topLeft.x() + c.left()) * zoom, (topLeft.y() + c.top()) * zoom, c.width() * zoom,
                       c.height() * zoom);
    const QRectF device = base.mapRect(scene);
    return QRect(QPoint(qRound(device.left()), qRound(device.top())),
                 QPoint(qRound(device.right()) - 1, qRound(device.bottom()) - 1));
}

void FixturePainter::FillFramed(QPainter& painter, const QRect& r, const QColor& fill, const QColor& frame,
                                int width)
{
    // Plain fills: the raster engine strokes a rectangle outline ten times
    // slower than it fills four one-pixel strips, and the plan draws
    // thousands of beams per frame.
    const int w = std::min(width, std::max(1, std::min(r.width(), r.height()) / 2));
    if (r.isValid() && fill.alpha() == 255 && frame.alpha() == 255) {
        // Opaque: the frame under the inside gives the same pixels in two fills.
        painter.fillRect(r, frame);
        const QRect inside = r.adjusted(w, w, -w, -w);
        if (inside.isValid())
            painter.fillRect(inside, fill);
        return;
    }
    painter.fillRect(r, fill);
    painter.fillRect(r.left(), r.top(), r.width(), w, frame);
    painter.fillRect(r.left(), r.bottom() - w + 1, r.width(), w, frame);
    painter.fillRect(r.left(), r.top(), w, r.height(), frame);
    painter.fillRect(r.right() - w + 1, r.top(), w, r.height(), frame);
}

template <class Look>
void FixturePainter::FillBeams(QPainter& painter, const QPoint& topLeft, double zoom, Look&& look) const
{
    const QTransform base = painter.worldTransform();
    const bool moved = !base.isIdentity();
    if (moved)
        painter.setWorldTransform(QTransform());
    QColor fill;
    bool selected = false;
    for (int i = 0; i < m_cells.size(); ++i) {
        look(i, fill, selected);
        FillFramed(painter, DeviceRect(base, i, topLeft, zoom), fill, selected ? kSelectionColor : kOutlineColor,
                   selected ? 2 : 1);
    }
    if (moved)
        painter.setWorldTransform(base);
}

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

void FixturePainter::Paint(QPainter& painter, const QPoint& topLeft, double zoom) const
{
    const PaintTools& tools = Tools();
    const bool fast = FastRects(painter);
    if (fast)
        FillBeams(painter, topLeft, zoom, [&](int i, QColor& fill, bool& selected) {
            fill = m_colors.value(i, kDefaultColor);
            selected = false;
        });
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
    const QFontMetricsF metrics = painter.fontMetrics();
    const double scale = std::min(1.0, box.height() / (3 * metrics.height()));
    const double width = box.width() / scale;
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

void FixturePainter::PaintBeams(QPainter& painter, const QPoint& topLeft, double zoom) const
{
    if (FastRects(painter)) {
        FillBeams(painter, topLeft, zoom, [](int, QColor& fill, bool& selected) {
            fill = kBeamGrey;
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

void FixturePainter::PaintBeamsSelected(QPainter& painter, const QPoint& topLeft, double zoom, int beam) const
{
    PaintBeams(painter, topLeft, zoom);
    if (beam < 0 || beam >= m_outlines.size())
        return;
    if (FastRects(painter)) {
        FillBeams(painter, topLeft, zoom, [beam](int i, QColor& fill, bool& selected) {
            fill = i == beam ? QColor(Qt::white) : kBeamGrey;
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

void FixturePainter::ApplyColor(const CChannel* channel, const QColor& color, int mode)
{
    auto apply = [&](int beam) {
        if (beam < 0 || beam >= m_beamCount)
            return;
        m_colors[beam] = m_coloured[beam] ? MixColors(m_colors[beam], color, mode) : color;
        m_coloured[beam] = true;
    };
    if (!channel || channel->m_beamIndexes.isEmpty()) {
        for (int b = 0; b < m_beamCount; ++b)
            apply(b);
        return;
    }
    for (const char beam : channel->m_beamIndexes)
        apply(int(qint8(beam)));
}

void FixturePainter::ComputeColors(CFixture& fixture, const UniverseBuffers& levels)
{
    for (int b = 0; b < m_beamCount; ++b) {
        m_colors[b] = Qt::black;
        m_coloured[b] = false;
    }
    const CProfile* profile = fixture.m_profile;
    if (!profile)
        return;
    const CColorGroups& beamGroups = profile->m_beamColors;
    const CColorGroups& sharedGroups = profile->m_sharedColors;
    for (int g = 0; g < beamGroups.Count(); ++g) {
        const QColor color = GroupColor(levels, fixture, *profile, beamGroups, g);
        if (sharedGroups.Count() > 0 && g < fixture.m_beamColors.size() && fixture.m_beamColors[g] != color) {
            fixture.m_beamColors[g] = color;
            if (g < fixture.m_beamColorSet.size())
                fixture.m_beamColorSet[g] = true;
        }
        ApplyColor(beamGroups.m_red[g], color, kSubtractive);
    }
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
        if (g < fixture.m_sharedColors.size() && fixture.m_sharedColors[g] != color) {
            fixture.m_sharedColors[g] = color;
            forBeams([&](int b) {
                if (b < fixture.m_beamColorSet.size())
                    fixture.m_beamColorSet[b] = false;
            });
        }
        forBeams([&](int b) {
            if (b < fixture.m_beamColorSet.size() && fixture.m_beamColorSet[b])
                return;
            m_colors[b] = color;
            m_coloured[b] = true;
        });
    }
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
            const int intensity = (s == e ? 255 : (v - s) * 255 / (e - s)) & 0xFF;
            ApplyColor(channel, QColor(intensity, intensity, intensity), kSubtractive);
        }
    }
    for (const CChannel* channel : profile->m_colorDimmers) {
        if (!channel || channel->m_type != ChannelType::ColorDimmer)
            continue;
        const float t = float(Level(levels, fixture, channel)) / 255.0f;
        const QColor& hi = channel->m_colorMax;
        const QColor& lo = channel->m_colorMin;
        const QColor color(int(float(hi.red()) * t + float(lo.red()) * (1 - t)),
                           int(float(hi.green()) * t + float(lo.green()) * (1 - t)),
                           int(float(hi.blue()) * t + float(lo.blue()) * (1 - t)));
        ApplyColor(channel, color, kAdditive);
    }
}

void FixturePainter::PaintColors(QPainter& painter, const QPoint& topLeft, double zoom,
                                 const QList<bool>& beamSelection, int level)
{
    if (!m_fixture || !g_project)
        return;
    ComputeColors(*m_fixture, g_project->m_computedLevels);
    auto look = [&](int i, QColor& color, bool& selected) {
        color = m_colors[i];
        if (level >= 1)   // brightened past 255 it stays at full
            color = QColor(Scaled(color.red(), level), Scaled(color.green(), level), Scaled(color.blue(), level));
        selected = beamSelection.value(i);
    };
    if (FastRects(painter)) {
        FillBeams(painter, topLeft, zoom, look);
        return;
    }
    const PaintTools& tools = Tools();
    Begin(painter, topLeft, zoom);
    QColor color;
    bool selected = false;
    for (int i = 0; i < m_outlines.size(); ++i) {
        look(i, color, selected);
        painter.setPen(selected ? tools.selection : tools.outline);
        painter.setBrush(color);
        DrawOutline(painter, i);
    }
    painter.restore();
}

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
        if (beamSelection.value(i)) {
            painter.fillRect(r, kSelectedPictureBack);
            painter.setPen(tools.pictureSelection);
            painter.drawRect(r);
            painter.setPen(tools.ink);
        }
        if (m_profile && !m_profile->m_picture.isNull())
            painter.drawPixmap(large ? QRect(QPoint(r.left() + 4, r.top() + 3), QPoint(r.right() - 4, r.bottom() - 5))
                                     : r,
                               m_profile->m_picture);
    }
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
