/*
 * Keeps the pegs as three parallel lists, position in 0..1, colour and marker rectangle, and every
 * edit changes all three together. The first and last pegs can be neither dragged nor removed.
 * Resizing lays out the ruler, peg and bar bands, recomputes the markers and picks a ruler scale
 * from the duration. The ruler is cached in a pixmap that is redrawn only after the scale changes.
 * Presses select pegs and start drags of middle ones, double clicks insert pegs, and pegChanged
 * and pegMoved tell the owner.
 */
#include "GradientCtrl.h"

#include "AppSettings.h"
#include "DeleteListItem.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

const QColor kRulerGrey(200, 200, 200);
const QColor kSelection(229, 121, 72);
const QColor kFrame(160, 160, 160);
constexpr int kMargin = 10;

// Duration bounds and the ruler's labelled step and minor intervals.
struct SRulerScale
{
    int below;      // ms; the last entry has no bound
    int step;       // ms
    int minor;
};

// UpdateScale takes the first entry whose bound is above the duration. For example, 60000 ms
// passes 5000, 10000 and 20000 but is below 120000, so labels come every 5000 ms with 5 intervals
// each.
const SRulerScale kScales[] = {
    {5000, 200, 5},       {10000, 400, 5},       {20000, 1000, 5},
    {120000, 5000, 5},    {360000, 15000, 5},    {1200000, 60000, 6},
    {7200000, 300000, 5}, {21600000, 900000, 5}, {0, 3600000, 6},
};

} // namespace

// Without settings, the background falls back to a fixed light colour.
CGradientCtrl::CGradientCtrl(QWidget* parent)
    : QWidget(parent), m_background(g_settings ? g_settings->m_themeColor : QColor(240, 240, 255))
{
    setMinimumWidth(80);
    setFixedHeight(90);
    // Black at 0 and white at 1, with peg 0 selected. Their rects stay empty until the first
    // resize lays out the bands.
    m_positions = {0.0, 1.0};
    m_colors = {SColor{0, 0, 0, 0}, SColor{255, 255, 255, 0}};
    m_pegRects = {QRect(), QRect()};
}

CGradientCtrl::~CGradientCtrl() = default;

void CGradientCtrl::SetFromEffect(const CGradientEffect& effect)
{
    m_colors.clear();
    m_positions.clear();
    m_pegRects.clear();
    // Takes only as many pegs as both lists hold. Markers use the current peg band and are laid
    // out again on the next resize.
    const size_t n = std::min(effect.m_colors.size(), effect.m_positions.size());
    for (size_t i = 0; i < n; ++i) {
        m_colors.append(effect.m_colors[i]);
        m_positions.append(effect.m_positions[i]);
        m_pegRects.append(MarkerFor(effect.m_positions[i]));
    }
    // Only a selection past the new count is dropped. A lower index stays selected even if it now
    // names a different peg.
    if (m_selected >= PegCount())
        m_selected = -1;
    SetDuration(effect.m_duration);
}

void CGradientCtrl::ApplyToEffect(CGradientEffect& effect) const
{
    // Colours and positions only; the duration is not written back here.
    effect.m_colors.assign(m_colors.begin(), m_colors.end());
    effect.m_positions.assign(m_positions.begin(), m_positions.end());
}

void CGradientCtrl::SetDuration(int ms)
{
    m_duration = std::max(ms, kMinDurationMs);
    UpdateScale();
}

SColor CGradientCtrl::GetPegColor(int i) const
{
    return i >= 0 && i < PegCount() ? m_colors[i] : SColor{};
}

void CGradientCtrl::SetPegColor(int i, const SColor& colour)
{
    if (i < 0 || i >= PegCount())
        return;
    m_colors[i] = colour;
    update();
}

void CGradientCtrl::RemovePeg(int i)
{
    // Refuses both end pegs and any index outside, including −1 when nothing is selected.
    if (i <= 0 || i >= PegCount() - 1)
        return;
    if (i == m_selected)
        m_selected = -1;
    DeleteListItem(m_positions, i);
    DeleteListItem(m_colors, i);
    DeleteListItem(m_pegRects, i);
    update();
}

void CGradientCtrl::RemoveSelPeg()
{
    RemovePeg(m_selected);
    // The selection is cleared even when the selected peg is an end one and so stays.
    m_selected = -1;
}

void CGradientCtrl::InsertPeg(double position, const SColor& colour)
{
    // Both end pegs must exist for a peg to be inserted between them.
    if (PegCount() < 2)
        return;
    // Inserts before the first later peg with a larger position, so positions stay ascending. For
    // example, pegs at 0, 0.5 and 1 with position 0.3 put the new peg at index 1. A position not
    // below any later peg inserts and emits nothing.
    for (int i = 1; i < PegCount(); ++i) {
        if (m_positions[i] > position) {
            m_positions.insert(i, position);
            m_colors.insert(i, colour);
            m_pegRects.insert(i, MarkerFor(position));
            m_selected = i;
            emit pegChanged(i);
            update();
            return;
        }
    }
}

// Label for the i-th labelled tick, at i × m_rulerStep ms. Whole-second steps use integer maths
// and shorter ones use float so fractions show. For example, step 5000 with i = 13 is 65 s, giving
// "1m 5s"; step 400 with i = 3 gives "1.2s"; and 60 s gives "1m", because a "0" seconds part is
// dropped.
QString CGradientCtrl::RulerLabel(int i) const
{
    int h = 0;
    int m = 0;
    QString s;
    if (m_rulerStep >= 1000) {
        const int total = m_rulerStep / 1000 * i;
        h = total / 3600;
        m = total % 3600 / 60;
        s = QString::number(total % 60);
    } else {
        const float total = float(m_rulerStep) / 1000.0f * float(i);
        h = int(total) / 3600;
        m = int(total) % 3600 / 60;
        s = QString::number(double(total - float(h * 3600 + m * 60)), 'g');
    }
    const bool hasS = s != QLatin1String("0");
    if (h == 0 && m == 0)
        return tr("%1s").arg(s);
    if (h == 0)
        return hasS ? tr("%1m %2s").arg(m).arg(s) : tr("%1m").arg(m);
    if (m == 0)
        return hasS ? tr("%1h %2s").arg(h).arg(s) : tr("%1h").arg(h);
    return hasS ? tr("%1h %2m %3s").arg(h).arg(m).arg(s) : tr("%1h %2m").arg(h).arg(m);
}

// A 10 x 10 marker spanning centreX − 5 to centreX + 4, ending one pixel above the peg band's
// bottom.
QRect CGradientCtrl::MarkerAt(int centreX) const
{
    const int bottom = m_pegBand.bottom();
    return QRect(QPoint(centreX - 5, bottom - 10), QPoint(centreX + 4, bottom - 1));
}

QRect CGradientCtrl::MarkerFor(double position) const
{
    const int width = m_pegBand.width();
    // For example, position 0.25 on a 400 px band puts the centre 100 px from the band's left.
    return MarkerAt(m_pegBand.left() + int(std::floor(double(width) * position)));
}

void CGradientCtrl::UpdateScale()
{
    const SRulerScale* scale = &kScales[0];
    // The last entry's zero bound stops the walk whatever the duration.
    while (scale->below && m_duration >= scale->below)
        ++scale;
    m_rulerStep = scale->step;
    m_minorTicks = scale->minor;
    // 64 bits: a wide ruler times an hour's step passes the int range.
    m_pixelsPerStep = float(qint64(m_rulerBand.width()) * m_rulerStep) / float(m_duration);
    m_pixelsPerTick = m_pixelsPerStep / float(m_minorTicks);
    // A null pixmap makes the next paint redraw the ruler at the new scale.
    m_ruler = QPixmap();
    update();
}

void CGradientCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // With the fixed height of 90 and 10 px margins, the ruler gets rows 10..30, the peg band rows
    // 31..51 and the bar rows 52..79.
    const QRect inner = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const int y0 = inner.top();
    m_rulerBand = QRect(QPoint(inner.left(), y0), QPoint(inner.right(), y0 + 20));
    m_pegBand = QRect(QPoint(inner.left(), y0 + 21), QPoint(inner.right(), y0 + 41));
    m_barBand = QRect(QPoint(inner.left(), y0 + 42), QPoint(inner.right(), inner.bottom()));
    // End markers sit at the band edges whatever their stored positions; middle ones follow their
    // positions.
    const int last = PegCount() - 1;
    for (int i = 0; i <= last; ++i)
        m_pegRects[i] = i == 0      ? MarkerAt(m_pegBand.left())
                        : i == last ? MarkerAt(m_pegBand.right())
                                    : MarkerFor(m_positions[i]);
    // Comes last because pixels per step depend on the ruler width just set.
    UpdateScale();
}

void CGradientCtrl::DrawRuler()
{
    const int wr = m_rulerBand.width();
    const int hr = m_rulerBand.height();
    // At least 1 x 1 so the result is never null, which would make every paint redraw it.
    m_ruler = QPixmap(std::max(wr, 1), std::max(hr, 1));
    m_ruler.fill(kRulerGrey);
    QPainter p(&m_ruler);
    p.setPen(Qt::black);
    p.setFont(QFont(QStringLiteral("Arial"), 7));
    if (m_pixelsPerStep > 0) {
        // Two extra labels cover the partial step at the right edge. A label whose box would leave
        // the ruler is skipped, but its minor ticks are still drawn, so the label at 0 never shows
        // because its box starts half a step left of the ruler.
        const int n = int(float(wr) / m_pixelsPerStep) + 2;
        for (int i = 0; i < n; ++i) {
            const float x = float(i) * m_pixelsPerStep;
            const int left = int(x - m_pixelsPerStep / 2);
            const QRect label(QPoint(left, 2), QPoint(left + int(m_pixelsPerStep) - 1, hr - 6));
            if (label.left() >= 0 && label.right() <= wr - 1 && label.top() >= 0 && label.bottom() <= hr - 1) {
                p.drawText(label, Qt::AlignCenter, RulerLabel(i));
                p.drawLine(int(x), hr - 6, int(x), hr - 1);
            }
            for (int j = 1; j < m_minorTicks; ++j) {
                const int tx = int(x + float(j) * m_pixelsPerTick);
                p.drawLine(tx, hr - 4, tx, hr - 1);
            }
        }
    }
    p.drawRect(QRect(0, 0, wr - 1, hr - 1));
}

void CGradientCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_background);
    if (m_ruler.isNull())
        DrawRuler();
    p.drawPixmap(m_rulerBand.topLeft(), m_ruler);

    auto colourOf = [this](int i) { return QColor(m_colors[i].r, m_colors[i].g, m_colors[i].b); };
    p.setPen(Qt::black);
    // The selected marker is skipped here and drawn last, over the bar and the selection line.
    for (int i = 0; i < PegCount(); ++i) {
        if (i == m_selected)
            continue;
        p.setBrush(colourOf(i));
        p.drawEllipse(m_pegRects[i]);
    }

    QLinearGradient gradient(m_barBand.left(), 0, m_barBand.right(), 0);
    for (int i = 0; i < PegCount(); ++i)
        gradient.setColorAt(qBound(0.0, m_positions[i], 1.0), colourOf(i));
    p.fillRect(m_barBand, gradient);
    p.setBrush(Qt::NoBrush);
    p.drawRect(m_barBand.adjusted(0, 0, -1, -1));

    if (m_selected >= 0 && m_selected < PegCount()) {
        const QRect& marker = m_pegRects[m_selected];
        const int x = (marker.left() + marker.right()) / 2 + 1;
        p.setPen(kSelection);
        p.drawLine(x, m_rulerBand.top() + 1, x, m_barBand.bottom() - 1);
        p.setBrush(colourOf(m_selected));
        p.drawEllipse(marker);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(kFrame);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CGradientCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->pos();
    int hit = -1;
    // Where markers overlap, the lowest index wins.
    for (int i = 0; i < PegCount() && hit < 0; ++i)
        if (m_pegRects[i].contains(pos))
            hit = i;
    // End pegs are only selected, never dragged. A press on empty space clears the selection and
    // reports −1, but only if something was selected.
    if (hit == 0 || hit == PegCount() - 1) {
        m_selected = hit;
        emit pegChanged(hit);
    } else if (hit > 0) {
        m_selected = hit;
        // Keeps the dragged centre 11 px from its neighbours' centres.
        m_dragMin = m_pegRects[hit - 1].right() + 7;
        m_dragMax = m_pegRects[hit + 1].left() - 6;
        m_dragging = true;
        emit pegChanged(hit);
    } else if (m_selected != -1) {
        m_selected = -1;
        emit pegChanged(-1);
    }
    update();
}

void CGradientCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || m_selected <= 0 || m_selected >= PegCount() - 1)
        return;
    // Limits are fixed at the press, so the peg cannot pass its neighbours. For example, a band
    // starting at x 10 and 400 px wide turns x 110 into position 0.25.
    const int x = std::min(std::max(event->pos().x(), m_dragMin), m_dragMax);
    m_positions[m_selected] = double(x - m_pegBand.left()) / double(m_pegBand.width());
    m_pegRects[m_selected] = MarkerAt(x);
    emit pegMoved(m_selected);
    update();
}

void CGradientCtrl::mouseReleaseEvent(QMouseEvent*)
{
    // A release ends any drag, even one that never moved.
    m_dragging = false;
    update();
}

void CGradientCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int x = event->pos().x();
    // Only strictly inside the band, so a new peg never lands on an end position; it starts white.
    if (x > m_pegBand.left() && x < m_pegBand.right())
        InsertPeg(double(x - m_pegBand.left()) / double(m_pegBand.width()), SColor{255, 255, 255, 0});
}
