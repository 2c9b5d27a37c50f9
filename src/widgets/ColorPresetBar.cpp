/*
 * Handles clicks and drags on a colour cell bar inside the RGB picker, working through the
 * picker's wheel. A press selects a cell, and a move after that press starts a drag.
 */
#include "ColorPresetBar.h"

#include "ColorCircle.h"
#include "ColorDrag.h"
#include "ColorPicker.h"

#include <QMouseEvent>

namespace {

constexpr int kColumns = 8;
const QString kSavePicture = QStringLiteral(":/Orvane/Images/Patch/Save.png");

int FixedHeight(int count)
{
    // Rows round up: 16 cells make 2 rows, and so would 9; the height is rows times the pitch,
    // plus 5.
    const int rows = count / kColumns + (count % kColumns ? 1 : 0);
    return rows * kColorCellPitch + 5;
}

} // namespace

CColorPresetBar::CColorPresetBar(int count, bool userBar, bool dragEnabled, CColorPicker* parent)
    : CColorCellBar(count, kColumns, FixedHeight(count), userBar, parent), m_dragEnabled(dragEnabled),
      m_picker(parent)
{
}

CColorPresetBar::~CColorPresetBar() = default;

void CColorPresetBar::OnSaveColor()
{
    SaveCell(m_selected, m_picker->Wheel()->Color());
}

void CColorPresetBar::mousePressEvent(QMouseEvent* event)
{
    const int cell = CellAt(event->pos());
    if (cell < 0)
        return;
    m_selected = cell;
    if (IsUserBar() && event->button() == Qt::RightButton) {
        RunSaveMenu(cell, kSavePicture, event->globalPos());
        return;
    }
    CColorCircle* wheel = m_picker->Wheel();
    // The cell colour reaches the wheel only while the wheel is not silent.
    if (!wheel->IsSilent())
        wheel->SetColor(CellColor(cell), false);
    update();
}

void CColorPresetBar::mouseMoveEvent(QMouseEvent* event)
{
    Q_UNUSED(event)
    if (m_selected < 0 || !m_dragEnabled)
        return;
    const QColor color = CellColor(m_selected);
    // Cleared before the drag, so one press gives at most one drag.
    m_selected = -1;
    StartColorDrag(this, color);
}
