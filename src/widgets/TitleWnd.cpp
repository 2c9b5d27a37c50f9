/*
 * Paints a fixed-height caption: the band colour filled, the title centred in black, then an
 * outline.
 */
#include "TitleWnd.h"

#include "ControlLook.h"

#include <QPainter>

CTitleWnd::CTitleWnd(const QString& title, QWidget* parent) : QWidget(parent), m_title(title)
{
    setFixedHeight(kHeight);
}

CTitleWnd::~CTitleWnd() = default;

void CTitleWnd::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignCenter, m_title);
    painter.setPen(kOutlineColor);
    // Shrunk by one so the outline's right and bottom lines stay inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
