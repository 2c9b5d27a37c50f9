// The rectangle that stands for a patched fixture or a fixture matrix on the
// 2D plan. The 2D view's items carry one; the document and the matrix record
// read and move it without knowing the view, so the model needs no widget.
#pragma once

#include <QRect>

class CPlanItem
{
public:
    CPlanItem() = default;
    explicit CPlanItem(const QRect& rect) : m_rect(rect) {}

    QRect m_rect;   // left, top, right, bottom in plan units
};

// The item's rectangle, or an empty one at the stored position while the
// view has not built the item yet.
inline QRect PlanRect(const CPlanItem* item, const QPoint& position)
{
    return item ? item->m_rect : QRect(position, QSize(0, 0));
}

// Moves the item keeping its size, or the stored position without an item.
inline void MovePlanRect(CPlanItem* item, QPoint& position, const QPoint& topLeft)
{
    if (item)
        item->m_rect.moveTopLeft(topLeft);
    else
        position = topLeft;
}
