/*
 * Shows one universe's output levels as a 32 x 16 grid. The empty grid, with optional
 * channel-number strips, is drawn into a pixmap at each resize. Each paint draws that pixmap, then
 * a bar and a number over every non-zero cell that meets the repaint area. UpdateLevels copies the
 * output levels, finds the first and last changed channels and asks for one repaint covering them.
 * The dialog hosts the grid and a universe selector, closes on Escape and signals when it is
 * closed.
 */
#include "DMXLevelsDlg.h"

#include "Project.h"
#include "SelUnivScrollArea.h"
#include "SelUniverseCtrl.h"
#include "TextList.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr int kTextDmxLevels = 81;   // "DMX Levels"
const QColor kLinePen(60, 60, 60);
const QColor kLabelBack(213, 223, 229);
const QColor kBarColor(186, 166, 225);

const QFont& GridFont()
{
    static const QFont font(QStringLiteral("Arial"), 6);
    return font;
}

} // namespace

CDMXLevelsWnd::CDMXLevelsWnd(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

CDMXLevelsWnd::~CDMXLevelsWnd() = default;

void CDMXLevelsWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Two pixels are kept for the border and the grid is centred. For example, width 450 gives a
    // cell width of 448/32 = 14, a grid 449 wide and an offset of 0; at 14 wide the numbers are
    // hidden.
    m_cellWidth = (width() - 2) / kColumns;
    m_cellHeight = (height() - 2) / kRows;
    m_gridWidth = m_cellWidth * kColumns + 1;
    m_gridHeight = m_cellHeight * kRows + 1;
    m_xOffset = (width() - m_gridWidth) / 2;
    m_yOffset = (height() - m_gridHeight) / 2;
    m_numbers = m_cellWidth >= kNumbersWidth && m_cellHeight >= kNumbersHeight;
    BuildGrid();
}

void CDMXLevelsWnd::BuildGrid()
{
    // A widget too small for a grid gets an empty pixmap, and paint then draws no grid.
    if (m_gridWidth <= 0 || m_gridHeight <= 0) {
        m_grid = QPixmap();
        return;
    }
    m_grid = QPixmap(m_gridWidth, m_gridHeight);
    m_grid.fill(Qt::transparent);
    QPainter p(&m_grid);
    p.fillRect(QRect(QPoint(0, 0), QPoint(m_gridWidth - 2, m_gridHeight - 2)), Qt::white);
    p.setPen(kLinePen);
    p.setFont(GridFont());
    for (int i = 1; i < kColumns; ++i)
        p.drawLine(m_cellWidth * i, 0, m_cellWidth * i, m_gridHeight);
    for (int i = 1; i < kRows; ++i)
        p.drawLine(0, m_cellHeight * i, m_gridWidth, m_cellHeight * i);
    p.drawRect(0, 0, m_gridWidth - 1, m_gridHeight - 1);
    if (!m_numbers)
        return;
    // Each cell's label strip sits at its bottom and shows the one-based channel number, so
    // channel 0 shows 1.
    for (int c = 0; c < kUniverseSize; ++c) {
        const int x = m_cellWidth * (c % kColumns);
        const int y = (c / kColumns + 1) * m_cellHeight - kLabelHeight;
        const QRect strip(QPoint(x, y), QPoint(x + m_cellWidth - 1, y + kLabelHeight - 1));
        p.fillRect(strip, kLabelBack);
        p.drawText(strip, Qt::AlignCenter, QString::number(c + 1));
        p.drawRect(strip);
    }
}

QRect CDMXLevelsWnd::CellRect(int channel) const
{
    // Before the first resize the cell size is -1, so an empty rectangle is returned.
    if (m_cellWidth < 0)
        return {};
    // The rectangle is one pixel larger each way so it takes in the grid lines on both sides.
    return QRect(m_xOffset + m_cellWidth * (channel % kColumns), m_yOffset + m_cellHeight * (channel / kColumns),
                 m_cellWidth + 1, m_cellHeight + 1);
}

void CDMXLevelsWnd::UpdateLevels()
{
    if (!g_project || !g_project->IsValidChannel(m_universe, 0))
        return;
    const UniverseBuffer& source = g_project->m_outputLevels[size_t(m_universe)];
    int first = -1;
    int last = -1;
    for (int c = 0; c < kUniverseSize; ++c) {
        // Only differing channels are copied; the first and last of them bound the repaint.
        if (m_levels[size_t(c)] == source[size_t(c)])
            continue;
        m_levels[size_t(c)] = source[size_t(c)];
        if (first < 0)
            first = c;
        last = c;
    }
    if (first < 0 || m_cellWidth < 0)
        return;
    // One rectangle over the changed cells (whole rows when several rows
    // changed), and no new request while the last one is still waiting and
    // already covers them: Qt's repaint request is the only allocation here.
    QRect dirty = CellRect(first).united(CellRect(last));
    // Changes on different rows widen the area to whole rows. For example, channels 5 and 40 lie
    // on rows 0 and 1; their two cells alone would miss channel 20, which lies between them.
    if (first / kColumns != last / kColumns)
        dirty = QRect(m_xOffset, dirty.top(), m_gridWidth + 1, dirty.height());
    // A still-pending request that already covers the area makes a new one unnecessary.
    if (m_pendingRect.contains(dirty))
        return;
    m_pendingRect = m_pendingRect.united(dirty);
    update(dirty);
}

void CDMXLevelsWnd::paintEvent(QPaintEvent* event)
{
    // Cleared on every paint, so the next change asks for a repaint again.
    m_pendingRect = QRect();
    QPainter p(this);
    if (!m_grid.isNull())
        p.drawPixmap(m_xOffset, m_yOffset, m_grid);
    if (m_cellWidth <= 0 || m_cellHeight <= 0)
        return;
    p.setPen(kLinePen);
    p.setFont(GridFont());
    const QRect dirty = event->rect();
    for (int c = 0; c < kUniverseSize; ++c) {
        const int v = m_levels[size_t(c)];
        if (v == 0)
            continue;
        const int left = m_xOffset + 1 + m_cellWidth * (c % kColumns);
        const int top = m_yOffset + 1 + m_cellHeight * (c / kColumns);
        const int right = left + m_cellWidth - 2;
        // With numbers shown, the bar stops above the label strip.
        const int bottom = top + m_cellHeight - 2 - (m_numbers ? kLabelHeight : 0);
        const QRect box(QPoint(left, top), QPoint(right, bottom));
        if (!dirty.intersects(box))
            continue;
        const int boxHeight = bottom - top + 1;
        // The bar grows with the level. In a box 20 pixels high, level 255 fills from the top, and
        // level 128 fills from top + int(0.498 * 20) = top + 9.
        const int fillTop = top + int((1.0f - float(v) / 255.0f) * float(boxHeight));
        // A box of height 0 or less puts fillTop below bottom, so nothing is filled.
        if (fillTop <= bottom)
            p.fillRect(QRect(QPoint(left, fillTop), QPoint(right, bottom)), kBarColor);
        if (m_numbers)
            p.drawText(box, Qt::AlignCenter, QString::number(v));
    }
}

// ------------------------------------------------------------ the window

CDMXLevelsDlg::CDMXLevelsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Tool);
    setWindowTitle(GetText(kTextDmxLevels));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    setAutoFillBackground(true);
    // The dialog takes its parent's palette so it matches the main window.
    if (parent)
        setPalette(parent->palette());
    m_grid = new CDMXLevelsWnd(this);
    m_selector = new CSelUnivScrollArea(g_project ? g_project->m_universeCount : kDefaultUniverseCount, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_grid, 1);
    row->addWidget(m_selector, 0);
    connect(m_selector->Selector(), &CSelUniverseCtrl::universeChanged, this, &CDMXLevelsDlg::OnUniverseChanged);
}

CDMXLevelsDlg::~CDMXLevelsDlg() = default;

void CDMXLevelsDlg::OnUniverseChanged(int universe)
{
    // Only the universe changes here. The cells keep their old levels until the next UpdateLevels
    // copies the new universe's levels and repaints the cells that differ.
    m_grid->SetUniverse(universe);
}

void CDMXLevelsDlg::keyPressEvent(QKeyEvent* event)
{
    // Other keys are ignored so they pass on to the parent.
    if (event->key() == Qt::Key_Escape)
        close();
    else
        event->ignore();
}

void CDMXLevelsDlg::closeEvent(QCloseEvent* event)
{
    // closed is emitted after the base handling for every close event, including the close from
    // Escape.
    QDialog::closeEvent(event);
    emit closed();
}
