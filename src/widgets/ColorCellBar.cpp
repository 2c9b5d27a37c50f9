/*
 * Lays out, paints and stores the colours of a fixed-size bar of square cells. The constructor
 * fills the cells with white, fixes the width from the cell pitch and lays the cells out. LayOut
 * recomputes the cell rectangles from the widget's size on every resize. SaveCell also mirrors the
 * colour of a saved-colour index into the settings record. RunSaveMenu hands the cell index to the
 * subclass's OnSaveColor through the action's data.
 */
#include "ColorCellBar.h"

#include "AppSettings.h"
#include "ControlLook.h"
#include "ControlSeams.h"
#include "TextList.h"

#include <QAction>
#include <QMenu>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kSideRoom = 5;
constexpr int kTextSave = 7;   // "Save"

} // namespace

QColor SavedColor(int index)
{
    if (!g_settings || index < 0 || index >= kStoredColorCount)
        return QColor(Qt::white);
    return g_settings->m_storedColors[size_t(index)];
}

CColorCellBar::CColorCellBar(int count, int columns, int height, bool userBar, QWidget* parent)
    : QWidget(parent), m_count(std::max(0, count)), m_columns(std::max(1, columns)), m_userBar(userBar)
{
    for (int i = 0; i < m_count; ++i)
        m_colors.append(QColor(Qt::white));
    // The width fits one row of at most columns cells at the 26-pixel pitch, plus 5. For example,
    // 8 cells in 8 columns give 8 × 26 + 5 = 213 pixels.
    setFixedSize(std::min(m_count, m_columns) * kColorCellPitch + kSideRoom, height);
    LayOut();
}

CColorCellBar::~CColorCellBar() = default;

void CColorCellBar::LayOut()
{
    m_cells.clear();
    const int columns = std::min(m_count, m_columns);
    if (columns == 0)
        return;
    // Rows round up: 10 cells in 8 columns make 2 rows.
    const int rows = m_count / columns + (m_count % columns ? 1 : 0);
    // The space left over by the cells is split evenly into columns + 1 gaps. At 213 wide with 8
    // cells, (213 − 168) / 9 = 5, so the cells start at 5, 31, 57 and so on.
    const int hgap = (width() - columns * kColorCellSize) / (columns + 1);
    const int vgap = (height() - rows * kColorCellSize) / (rows + 1);
    for (int i = 0; i < m_count; ++i) {
        const int c = i % columns;
        const int r = i / columns;
        m_cells.append(QRect(hgap + (hgap + kColorCellSize) * c, vgap + (vgap + kColorCellSize) * r,
                             kColorCellSize, kColorCellSize));
    }
}

void CColorCellBar::SetCellColor(int index, const QColor& color)
{
    if (index < 0 || index >= m_count)
        return;
    m_colors[index] = color;
    update();
}

QColor CColorCellBar::CellColor(int index) const
{
    return (index >= 0 && index < m_count) ? m_colors[index] : QColor();
}

QRect CColorCellBar::CellRect(int index) const
{
    return (index >= 0 && index < m_cells.size()) ? m_cells[index] : QRect();
}

int CColorCellBar::CellAt(const QPoint& point) const
{
    for (int i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].contains(point))
            return i;
    return -1;
}

void CColorCellBar::SaveCell(int index, const QColor& color)
{
    if (index < 0 || index >= m_count)
        return;
    // The alpha is dropped, so a stored colour is always opaque.
    const QColor opaque(color.red(), color.green(), color.blue());
    m_colors[index] = opaque;
    // Only indexes below kStoredColorCount reach the settings; later cells change only the bar.
    if (g_settings && index < kStoredColorCount)
        g_settings->m_storedColors[size_t(index)] = opaque;
    update();
}

void CColorCellBar::RunSaveMenu(int cell, const QString& iconPath, const QPoint& globalPos)
{
    QMenu menu(this);
    QAction* save = menu.addAction(QIcon(ControlPicture(iconPath)), GetText(kTextSave));
    // OnSaveColor reads this index back from its sender's data.
    save->setData(cell);
    connect(save, &QAction::triggered, this, &CColorCellBar::OnSaveColor);
    ControlSeams().ExecMenu(&menu, globalPos);
}

void CColorCellBar::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setPen(kOutlineColor);
    for (int i = 0; i < m_cells.size(); ++i) {
        painter.fillRect(m_cells[i], m_colors[i]);
        painter.drawRect(m_cells[i].adjusted(0, 0, -1, -1));   // the outline stays inside the cell
    }
}

void CColorCellBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}
