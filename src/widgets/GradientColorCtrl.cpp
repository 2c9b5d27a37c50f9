/*
 * Draws a channel's two end colours as swatches with the gradient between them, and tracks which
 * swatch is selected. LayOut places the three rectangles from the widget's size, and every resize
 * runs it again. A click picks a swatch and emits its colour, and SetSelectedColor writes back
 * into whichever swatch is selected. Painting reads only the stored rectangles, colours and
 * selection.
 */
#include "GradientColorCtrl.h"

#include "ControlLook.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kBarWidth = 23;   // inclusive span: 24 pixels

QRect Corners(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

} // namespace

CGradientColorCtrl::CGradientColorCtrl(const QColor& color0, const QColor& color1, QWidget* parent)
    : QWidget(parent), m_color0(color0), m_color1(color1)
{
    // Runs with whatever size the widget has at construction; resizeEvent repeats it once the real
    // size is known.
    LayOut();
}

CGradientColorCtrl::~CGradientColorCtrl() = default;

void CGradientColorCtrl::LayOut()
{
    const int w1 = width() - 1;
    const int h1 = height() - 1;
    // This centres the bar: at 60 px wide, w1 is 59 and x0 is 18, so the bar spans x 18 to 41.
    const int x0 = (w1 - kBarWidth) / 2;
    // For a height of 300 (h1 299), the top swatch spans y 10 to 33, the gradient 38 to 261 and
    // the bottom swatch 266 to 289, with 4-pixel gaps between them.
    m_gradient = Corners(x0, 38, x0 + kBarWidth, h1 - 38);
    m_swatch0 = Corners(x0, h1 - 33, x0 + kBarWidth, h1 - 10);
    m_swatch1 = Corners(x0, 10, x0 + kBarWidth, 33);
}

void CGradientColorCtrl::SetSelectedColor(const QColor& color)
{
    (m_selected == 0 ? m_color0 : m_color1) = color;
    update();
}

void CGradientColorCtrl::mousePressEvent(QMouseEvent* event)
{
    int hit = -1;
    if (m_swatch0.contains(event->pos()))
        hit = 0;
    else if (m_swatch1.contains(event->pos()))
        hit = 1;
    // A click on the gradient, outside both swatches, or on the swatch already selected changes
    // nothing and emits nothing.
    if (hit < 0 || hit == m_selected)
        return;
    m_selected = hit;
    emit selChanged(Color(hit));
    update();
}

void CGradientColorCtrl::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setPen(kOutlineColor);
    painter.setBrush(m_color0);
    painter.drawRect(m_swatch0);
    painter.setBrush(m_color1);
    painter.drawRect(m_swatch1);
    painter.setBrush(Qt::NoBrush);
    // The -1 keeps the right and bottom edges of the 1-pixel frame inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    QLinearGradient gradient(m_gradient.topLeft(), m_gradient.bottomRight());
    // Stop 0 lies at the top, so the top swatch's colour shades down into the bottom swatch's
    // colour.
    gradient.setColorAt(0, m_color1);
    gradient.setColorAt(1, m_color0);
    painter.setBrush(gradient);
    painter.drawRect(m_gradient);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    // Drawn last so the dashed marker sits over the selected swatch's solid outline.
    painter.drawRect(m_selected == 0 ? m_swatch0 : m_swatch1);
}

void CGradientColorCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}
