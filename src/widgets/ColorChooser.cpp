/*
 * Keeps a row of cells up to the maximum, of which only the first m_count are painted and
 * clickable, plus a selection painted as dashed outlines. Rectangles and colours exist for every
 * cell up to the maximum, so changing the count keeps colours already set. A click replaces the
 * selection, or with Ctrl adds to it, and emits selChanged. SetNumColors drops selected cells
 * beyond the new count.
 */
#include "ColorChooser.h"

#include "ControlLook.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kCellWidth = 16;
constexpr int kCellHeight = 21;
constexpr int kCellPitch = 21;   // cell and gap of the fixed size
constexpr int kSideRoom = 5;

} // namespace

CColorChooser::CColorChooser(int maximum, int count, QWidget* parent)
    : QWidget(parent), m_maxCount(std::max(0, maximum))
{
    // A count above the maximum would paint cells that do not exist.
    m_count = std::clamp(count, 0, m_maxCount);
    m_cells.reserve(m_maxCount);
    for (int i = 0; i < m_maxCount; ++i) {
        m_cells.append(QRect());
        m_colors.append(CellColor());
    }
    // The width holds every possible cell at a 21-pixel pitch. For example, a maximum of 8 gives 8
    // × 21 + 5 = 173.
    setFixedSize(m_maxCount * kCellPitch + kSideRoom, kHeight);
    LayOutCells();
}

CColorChooser::~CColorChooser() = default;

void CColorChooser::LayOutCells()
{
    // At that width the gap is (173 − 128) / 9 = 5, so 16-wide cells sit 21 apart.
    const int gap = (width() - kCellWidth * m_maxCount) / (m_maxCount + 1);
    const int top = (height() - kCellHeight) / 2;
    for (int i = 0; i < m_maxCount; ++i)
        m_cells[i] = QRect(gap + i * (gap + kCellWidth), top, kCellWidth, kCellHeight);
}

void CColorChooser::SetNumColors(int n)
{
    m_count = std::clamp(n, 0, m_maxCount);
    for (int i = m_selection.size() - 1; i >= 0; --i)
        if (m_selection[i] >= m_count)
            m_selection.removeAt(i);
    if (m_selection.isEmpty()) {
        // The selection is never left empty: cell 0 takes over, even when the count is 0.
        m_selection.append(0);
        emit selChanged(0);
    }
    update();
}

void CColorChooser::SetColor(int cell, const CellColor& color)
{
    if (cell < 0 || cell >= m_maxCount)
        return;
    m_colors[cell] = color;
    update();
}

CColorChooser::CellColor CColorChooser::Color(int cell) const
{
    return (cell >= 0 && cell < m_maxCount) ? m_colors[cell] : CellColor();
}

QRect CColorChooser::CellRect(int cell) const
{
    return (cell >= 0 && cell < m_maxCount) ? m_cells[cell] : QRect();
}

void CColorChooser::mousePressEvent(QMouseEvent* event)
{
    int cell = 0;
    // Only the shown cells are hit-tested; a press elsewhere changes nothing.
    while (cell < m_count && !m_cells[cell].contains(event->pos()))
        ++cell;
    if (cell == m_count)
        return;
    if (!(event->modifiers() & Qt::ControlModifier))
        m_selection.clear();
    // A Ctrl-click on a cell that is already selected appends it again instead of toggling it.
    m_selection.append(cell);
    emit selChanged(cell);
    update();
}

void CColorChooser::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setPen(kOutlineColor);
    for (int i = 0; i < m_count; ++i) {
        const CellColor& c = m_colors[i];
        painter.fillRect(m_cells[i], QColor(c.red, c.green, c.blue));
        painter.drawRect(m_cells[i]);
    }
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    // The dashed outline is drawn over the solid one for each selected index within the maximum.
    for (int cell : qAsConst(m_selection))
        if (cell >= 0 && cell < m_maxCount)
            painter.drawRect(m_cells[cell]);
}

void CColorChooser::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOutCells();
}
