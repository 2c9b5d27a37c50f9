#include "FixturePainter.h"

#include "Profile.h"

#include <QFont>
#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace {

const QColor kOutline(60, 60, 60);
const QColor kBeamFill(100, 100, 100);
const QColor kDefaultColor(138, 168, 228);

} // namespace

FixturePainter::FixturePainter() = default;
FixturePainter::~FixturePainter() = default;

void FixturePainter::Init(int shapeType, int number, const CProfile* profile, int unitWidth, int unitHeight)
{
    m_shape = shapeType;
    m_number = number;
    m_beams.clear();
    if (profile && profile->m_beams.size() > 1) {
        for (const auto& beam : profile->m_beams)
            m_beams.append(QRect(int(beam->m_x * unitWidth), int(beam->m_y * unitHeight), unitWidth, unitHeight));
        m_symbolRect = profile->GetSymbolRect(unitWidth, unitHeight);
    } else {
        m_beams.append(QRect(0, 0, unitWidth, unitHeight));
        m_symbolRect = QRect(0, 0, unitWidth, unitHeight);
    }
    while (m_colors.size() < m_beams.size())
        m_colors.append(kDefaultColor);
}

QRectF FixturePainter::BeamRect(int beam, const QPoint& topLeft, double zoom) const
{
    const QRect& r = m_beams[beam];
    return QRectF(topLeft.x() + r.x() * zoom, topLeft.y() + r.y() * zoom, r.width() * zoom, r.height() * zoom);
}

void FixturePainter::DrawBeam(QPainter& painter, const QRectF& cell) const
{
    const QRectF r = cell.adjusted(1, 1, -1, -1);
    switch (m_shape) {
    case SymbolShape::Circle:
        painter.drawEllipse(r);
        break;
    case SymbolShape::Hexagon: {
        QPolygonF hexagon;
        const QPointF c = r.center();
        for (int i = 0; i < 6; ++i)
            hexagon << QPointF(c.x() + r.width() / 2 * std::cos(M_PI / 3 * i),
                               c.y() + r.height() / 2 * std::sin(M_PI / 3 * i));
        painter.drawPolygon(hexagon);
        break;
    }
    case SymbolShape::Triangle: {
        const QPointF t[3] = {{r.center().x(), r.top()}, r.bottomRight(), r.bottomLeft()};
        painter.drawPolygon(t, 3);
        break;
    }
    default:
        painter.drawRect(r);
    }
}

void FixturePainter::Paint(QPainter& painter, const QPoint& topLeft, double zoom) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < m_beams.size(); ++i) {
        painter.setPen(QPen(kOutline, 1));
        painter.setBrush(i < m_colors.size() ? m_colors[i] : m_colors.value(0, kDefaultColor));
        DrawBeam(painter, BeamRect(i, topLeft, zoom));
    }
    if (m_number > 0) {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(qMax(6, int(9 * zoom)));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QRectF symbol(topLeft.x(), topLeft.y(), m_symbolRect.width() * zoom, m_symbolRect.height() * zoom);
        painter.drawText(symbol, Qt::AlignCenter, QString::number(m_number));
    }
    painter.restore();
}

void FixturePainter::PaintBeams(QPainter& painter, const QPoint& topLeft, double zoom) const
{
    painter.save();
    painter.setPen(QPen(kOutline, 1));
    painter.setBrush(kBeamFill);
    for (int i = 0; i < m_beams.size(); ++i)
        DrawBeam(painter, BeamRect(i, topLeft, zoom));
    painter.restore();
}

void FixturePainter::PaintBeamsSelected(QPainter& painter, const QPoint& topLeft, double zoom, int beam) const
{
    PaintBeams(painter, topLeft, zoom);
    if (beam < 0 || beam >= m_beams.size())
        return;
    painter.save();
    painter.setPen(QPen(kOutline, 1));
    painter.setBrush(Qt::white);
    DrawBeam(painter, BeamRect(beam, topLeft, zoom));
    painter.restore();
}
