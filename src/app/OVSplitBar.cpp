/*
 * A fixed-width bar that draws a left or right arrow. Any mouse press emits ovSplitPressed and
 * then flips m_state, and resizeEvent keeps the arrow's rectangle near the vertical centre.
 */
#include "OVSplitBar.h"

#include <QPainter>
#include <QPixmap>

COVSplitBar::COVSplitBar(QWidget* parent) : QWidget(parent)
{
    setFixedWidth(kWidth);
    setCursor(Qt::PointingHandCursor);
}

COVSplitBar::~COVSplitBar() = default;

void COVSplitBar::mousePressEvent(QMouseEvent* event)
{
    Q_UNUSED(event)
    emit ovSplitPressed();
    m_state = !m_state;
    update();
}

void COVSplitBar::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    // Shared by every bar and kept to the end, like the other pictures.
    static const QPixmap left(QStringLiteral(":/Orvane/Images/Icons/SmallLeft.png"));
    static const QPixmap right(QStringLiteral(":/Orvane/Images/Icons/SmallRight.png"));
    QPainter painter(this);
    if (m_state)
        painter.drawPixmap(m_arrowRect.left() - 3, m_arrowRect.top(), right);
    else
        painter.drawPixmap(m_arrowRect.left() - 2, m_arrowRect.top(), left);
}

void COVSplitBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QRect r = rect();
    m_arrowRect = r;
    // Example: a height of 100 gives rect bottom 99, top (99 - 0 - 10) / 2 = 44 and bottom 55.
    m_arrowRect.setTop((r.bottom() - r.top() - 10) / 2);
    m_arrowRect.setBottom(m_arrowRect.top() + 11);
}
