/*
 * Ties a colour cell bar to its owning RGBW editor's wheel. A left click sets the wheel to the
 * clicked cell's colour. On a user bar, a right click opens the Save menu, whose action stores the
 * wheel's colour into that cell.
 */
#include "ColorBar.h"

#include "ColorCircleCtrl.h"
#include "ColorPresetCtrl.h"

#include <QAction>
#include <QMouseEvent>

namespace {

const QString kSavePicture = QStringLiteral(":/Orvane/Images/Icons/Save.png");

} // namespace

CColorBar::CColorBar(int count, bool userBar, CColorPresetCtrl* parent)
    : CColorCellBar(count, count, kHeight, userBar, parent), m_editor(parent)
{
}

CColorBar::~CColorBar() = default;

void CColorBar::OnSaveColor()
{
    // RunSaveMenu stored the cell index in the triggering action's data.
    if (auto* action = qobject_cast<QAction*>(sender()))
        SaveCell(action->data().toInt(), m_editor->Wheel()->Color());
}

void CColorBar::mousePressEvent(QMouseEvent* event)
{
    const int cell = CellAt(event->pos());
    if (cell < 0)
        return;
    if (IsUserBar() && event->button() == Qt::RightButton) {
        RunSaveMenu(cell, kSavePicture, event->globalPos());
        return;
    }
    m_editor->Wheel()->SetColor(CellColor(cell), false);
    update();
}
