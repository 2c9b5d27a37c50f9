/*
 * Draws one row's curve into a cached pixmap and paints that pixmap with a marker line and a frame
 * on top. Redraw rebuilds the picture from the samples, step count and scale. It runs on
 * construction and on every resize, so SetSamples and SetStepCount show only at the next Redraw.
 * ShowMarker and SetMarker only repaint.
 */
#include "DrawCurveCtrl.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygon>

namespace {
const QColor kDark(50, 50, 50);
const QColor kLight(100, 100, 100);
const QColor kCurve(0, 255, 0);
const QColor kLines(120, 120, 120);
const QColor kFrame(160, 160, 160);
constexpr int kSamples = 200;
}

CDrawCurveCtrl::CDrawCurveCtrl(QWidget* parent) : QWidget(parent)
{
    setFixedSize(200, 82);
    Redraw();
}

void CDrawCurveCtrl::ShowMarker(bool shown)
{
    if (shown == m_markerShown)
        return;
    m_markerShown = shown;
    update();
}

void CDrawCurveCtrl::SetMarker(int x)
{
    if (x == m_marker)
        return;
    m_marker = x;
    update();
}

// Maps a value onto the band between m_top and m_bottom and clamps it there: 0 gives 78, and 65535
// gives 78 - 74 = 4.
int CDrawCurveCtrl::YOf(quint32 v) const
{
    const int y = int(float(m_bottom) - float(qint64(v) - m_minimum) * m_scale);
    if (y <= m_top)
        return m_top;
    return y > m_bottom ? m_bottom : y;
}

void CDrawCurveCtrl::Redraw()
{
    m_picture = QPixmap(size());
    QPainter p(&m_picture);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, kLight);
    background.setColorAt(0.5, kDark);
    background.setColorAt(1, kLight);
    p.fillRect(rect(), background);
    p.setPen(QPen(kLines, 1, Qt::DashLine));
    p.drawLine(0, height() / 2, width(), height() / 2);
    p.setPen(kLines);
    p.drawLine(0, m_top, width(), m_top);
    p.drawLine(0, m_bottom, width(), m_bottom);
    if (m_samples) {
        // With 50 steps d is 4, so points fall at x = 4, 8 .. 196, each reading the sample at its
        // own x; the last point, at x 199, repeats sample 0 so the line closes the period.
        const float d = float(kSamples) / float(m_stepCount);
        QPolygon curve;
        curve << QPoint(0, YOf(m_samples[0]));
        for (int i = 1; i < m_stepCount; ++i) {
            const int x = int(float(i) * d);
            curve << QPoint(x, YOf(m_samples[qMin(x, kSamples - 1)]));
        }
        curve << QPoint(kSamples - 1, YOf(m_samples[0]));
        p.setPen(kCurve);
        p.drawPolyline(curve);
    }
    p.end();
    update();
}

void CDrawCurveCtrl::resizeEvent(QResizeEvent*)
{
    Redraw();
}

void CDrawCurveCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
    p.setPen(kFrame);
    if (m_markerShown)
        p.drawLine(m_marker, 0, m_marker, height());
    p.drawRect(0, 0, width() - 1, height() - 1);
}
