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
