#include "FixturePainter.h"

#include "Profile.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPoint>
#include <QPolygonF>
#include <QtMath>

namespace {

const QColor kBeamOutline(60, 60, 60);
const QColor kBeamUnlit(100, 100, 100);
const QColor kBeamDefault(160, 160, 160);

enum ShapeType { Rectangle = 0, Circle = 1, Hexagon = 2, Triangle = 3 };

QPainterPath BeamShape(int shapeType, const QRectF& r)
{
    QPainterPath path;
    const QPointF c = r.center();
    switch (shapeType) {
    case Circle:
        path.addEllipse(r);
        break;
    case Hexagon: {
        QPolygonF hexagon;
        for (int i = 0; i < 6; ++i) {
            const double angle = M_PI / 3.0 * i;
            hexagon << QPointF(c.x() + r.width() / 2 * std::cos(angle), c.y() + r.height() / 2 * std::sin(angle));
        }
        path.addPolygon(hexagon);
        path.closeSubpath();
        break;
    }
    case Triangle:
        path.addPolygon(QPolygonF({QPointF(c.x(), r.top()), r.bottomRight(), r.bottomLeft()}));
        path.closeSubpath();
        break;
    default:
        path.addRect(r);
        break;
    }
    return path;
}

} // namespace

FixturePainter::FixturePainter() = default;
FixturePainter::~FixturePainter() = default;

void FixturePainter::Init(int shapeType, int number, const CProfile* profile, int unitWidth, int unitHeight)
{
    m_number = number;
    m_shapes.clear();
    // Without a profile the symbol is one beam filling one cell.
    m_symbolRect = profile ? profile->GetSymbolRect(unitWidth, unitHeight) : QRect(0, 0, unitWidth, unitHeight);
    m_font = QFont(QStringLiteral("Arial"));
    m_font.setPixelSize(qMax(6, qMin(unitWidth, unitHeight) / 3));
    m_digits.clear();
    // A beam fills its cell less a margin, so neighbours stay apart.
    const double margin = qMax(1.0, qMin(unitWidth, unitHeight) / 10.0);
    auto cell = [&](double x, double y) {
        return QRectF(x * unitWidth + margin, y * unitHeight + margin,
                      unitWidth - 2 * margin, unitHeight - 2 * margin);
    };
    if (!profile || profile->m_beams.empty()) {
        m_shapes.append(BeamShape(shapeType, cell(0, 0)));
        return;
    }
    for (const auto& beam : profile->m_beams)
        m_shapes.append(BeamShape(shapeType, cell(beam->m_x, beam->m_y)));
}

void FixturePainter::Paint(QPainter& painter, const QPoint& pos, double zoom) const
{
    painter.save();
    painter.translate(pos);
    painter.scale(zoom, zoom);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kBeamOutline, 1));
    for (int i = 0; i < m_shapes.size(); ++i) {
        painter.setBrush(i < m_beamColors.size() ? m_beamColors[i] : kBeamDefault);
        painter.drawPath(m_shapes[i]);
    }
    painter.restore();
    PaintNumber(painter, pos, zoom);
}

void FixturePainter::PaintNumber(QPainter& painter, const QPoint& pos, double zoom) const
{
    if (m_number <= 0)
        return;
    painter.save();
    painter.translate(pos);
    painter.scale(zoom, zoom);
    // Digits are drawn once and then copied: a grid of a thousand numbered
    // symbols would otherwise lay out a thousand texts.
    if (m_digits.isEmpty()) {
        const QFontMetrics metrics(m_font);
        for (char d = '0'; d <= '9'; ++d) {
            QPixmap digit(qMax(1, metrics.horizontalAdvance(QLatin1Char(d))), qMax(1, metrics.height()));
            digit.fill(Qt::transparent);
            QPainter p(&digit);
            p.setFont(m_font);
            p.setPen(Qt::black);
            p.drawText(digit.rect(), Qt::AlignCenter, QString(QLatin1Char(d)));
            m_digits.append(digit);
        }
    }
    const QByteArray text = QByteArray::number(m_number);
    int width = 0;
    for (char d : text)
        width += m_digits[d - '0'].width();
    const int height = m_digits[0].height();
    int x = m_symbolRect.left() + (m_symbolRect.width() - width) / 2;
    const int y = m_symbolRect.top() + (m_symbolRect.height() - height) / 2;
    for (char d : text) {
        painter.drawPixmap(x, y, m_digits[d - '0']);
        x += m_digits[d - '0'].width();
    }
    painter.restore();
}

void FixturePainter::Outline(QPainter& painter, const QPoint& pos, double zoom) const
{
    painter.translate(pos);
    painter.scale(zoom, zoom);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kBeamOutline, 1));
    painter.setBrush(kBeamUnlit);
    for (const QPainterPath& shape : m_shapes)
        painter.drawPath(shape);
}

void FixturePainter::PaintBeams(QPainter& painter, const QPoint& pos, double zoom) const
{
    painter.save();
    Outline(painter, pos, zoom);
    painter.restore();
}

void FixturePainter::PaintBeamsSelected(QPainter& painter, const QPoint& pos, double zoom, int beam) const
{
    painter.save();
    Outline(painter, pos, zoom);
    if (beam >= 0 && beam < m_shapes.size()) {
        painter.setBrush(Qt::white);
        painter.drawPath(m_shapes[beam]);
    }
    painter.restore();
}
