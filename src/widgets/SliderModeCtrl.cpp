/*
 * An on/off toggle painted over a gradient that its owner sets. SetMode and SetColors repaint
 * without signalling. A click flips the mode and emits modeChanged, but only while
 * IsEditingProgram holds.
 */
#include "SliderModeCtrl.h"

#include "ControlLook.h"
#include "ProgramEditing.h"
#include "Project.h"

#include <QMouseEvent>
#include <QPainter>

CSliderModeCtrl::CSliderModeCtrl(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
}

CSliderModeCtrl::~CSliderModeCtrl() = default;

void CSliderModeCtrl::SetMode(bool on)
{
    // An unchanged mode skips the repaint.
    if (m_mode == on)
        return;
    m_mode = on;
    update();
}

void CSliderModeCtrl::SetColors(const QColor& bottom, const QColor& top)
{
    m_bottomColor = bottom;
    m_topColor = top;
    update();
}

void CSliderModeCtrl::mousePressEvent(QMouseEvent* event)
{
    Q_UNUSED(event)
    if (!IsEditingProgram(g_project))
        return;
    m_mode = !m_mode;
    emit modeChanged(m_mode);
    update();
}

void CSliderModeCtrl::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    // The gradient runs from m_topColor to m_bottomColor, and the mode picks the label and its
    // colour.
    PaintToggle(painter, rect(), m_topColor, m_bottomColor, m_mode ? tr("on") : tr("off"),
                m_mode ? kToggleOnColor : kToggleOffColor);
}
