/*
 * Mouse handling sets the slider's position straight from the pointer through ValueAt. Key
 * handling redirects the arrow keys to partner sliders and steps by kKeyStep on plus and minus.
 * Keys not taken here fall through to QSlider.
 */
#include "OVSlider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

constexpr int kKeyStep = 5;   // "+" and "-"

// Hands the key to the partner: it takes the focus and moves by delta.
void MovePartner(QSlider* partner, int delta)
{
    // Focus moves first, so the partner handles the arrow presses that follow.
    partner->setFocus(Qt::OtherFocusReason);
    partner->setValue(partner->value() + delta);
}

} // namespace

COVSlider::COVSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent)
{
}

COVSlider::COVSlider(QWidget* parent) : QSlider(parent)
{
}

COVSlider::~COVSlider() = default;

int COVSlider::ValueAt(const QPoint& pos) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // The usable span is the groove less one handle. Example: a 275 px groove with a 20 px handle
    // gives 255 px, and on a 0 to 255 vertical slider, which initStyleOption marks upside down, a
    // point 55 px below the groove top gives 255 - 55 = 200. Points past either end give the
    // minimum or the maximum.
    if (orientation() == Qt::Horizontal)
        return QStyle::sliderValueFromPosition(minimum(), maximum(), pos.x() - groove.x(),
                                               groove.width() - handle.width(), option.upsideDown);
    return QStyle::sliderValueFromPosition(minimum(), maximum(), pos.y() - groove.y(),
                                           groove.height() - handle.height(), option.upsideDown);
}

void COVSlider::mousePressEvent(QMouseEvent* event)
{
    setSliderPosition(ValueAt(event->pos()));
    // Marking the slider down makes Qt emit sliderPressed here and sliderReleased on release. The
    // base handler is never called, so a click never pages, and accepting the event stops it at
    // this slider.
    setSliderDown(true);
    event->accept();
}

void COVSlider::mouseMoveEvent(QMouseEvent* event)
{
    setSliderPosition(ValueAt(event->pos()));
    event->accept();
}

void COVSlider::mouseReleaseEvent(QMouseEvent* event)
{
    setSliderPosition(ValueAt(event->pos()));
    setSliderDown(false);
    event->accept();
}

void COVSlider::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!m_leftRightPartner)
            break;
        // Right adds 1 to the partner and Left subtracts 1; this slider's own value stays as it
        // was.
        MovePartner(m_leftRightPartner, event->key() == Qt::Key_Right ? 1 : -1);
        event->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!m_upDownPartner)
            break;
        MovePartner(m_upDownPartner, event->key() == Qt::Key_Up ? 1 : -1);
        event->accept();
        return;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        // setValue holds the result within the range, so a plus at 253 stops at 255.
        setValue(value() + (event->key() == Qt::Key_Plus ? kKeyStep : -kKeyStep));
        event->accept();
        return;
    default:
        break;
    }
    QSlider::keyPressEvent(event);
}
