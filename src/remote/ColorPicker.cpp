/*
 * Assembles the colour page: a left column of red, green, blue and a fourth slider beside the
 * CColorCircle. That column is swapped for the command panel with dimmer and speed sliders when
 * the tabs change the view. Wheel picks and slider moves both end in the wheel's colorApplied,
 * which this page turns into colorChanged with the white level added. The fourth slider means
 * white in RGBW mode and brightness otherwise, and SetState loads a received colour and commands
 * into these widgets.
 */
#include "ColorPicker.h"

#include "ColorCircle.h"
#include "CommandWnd.h"
#include "RemoteUi.h"
#include "Slider.h"
#include "SliderCtrl.h"

#include <QBoxLayout>

namespace nimbra {

CColorPicker::CColorPicker(QWidget* parent)
    : QWidget(parent)
    , m_red(new CSliderCtrl(kSliderRed, false, this))
    , m_green(new CSliderCtrl(kSliderGreen, false, this))
    , m_blue(new CSliderCtrl(kSliderBlue, false, this))
    , m_fourth(new CSliderCtrl(kSliderGrey, false, this))
    , m_leftColumn(new QHBoxLayout)
    , m_wheel(new CColorCircle(this))
    , m_commands(new CCommandWnd(this))
    , m_dimmer(new CSliderCtrl(kSliderGrey, true, this))
    , m_speed(new CSliderCtrl(kSliderGrey, true, this))
{
    // Has to come before the first SetColor so the sliders follow the starting white.
    m_wheel->SetSliders(m_red, m_green, m_blue);
    m_commands->hide();
    m_dimmer->SetValue(128);
    m_speed->SetValue(128);
    m_dimmer->SetIcon(Picture(QStringLiteral("Dimmer")));
    m_speed->SetIcon(Picture(QStringLiteral("Speed")));
    m_dimmer->hide();
    m_speed->hide();

    m_leftColumn->setContentsMargins(0, 20, 20, 20);
    m_leftColumn->setSpacing(2);
    for (CSliderCtrl* slider : {m_red, m_green, m_blue, m_fourth})
        m_leftColumn->addWidget(slider);
    auto* wheelColumn = new QVBoxLayout;
    wheelColumn->setContentsMargins(0, 0, 0, 0);
    wheelColumn->setSpacing(0);
    wheelColumn->addStretch();
    wheelColumn->addWidget(m_wheel);
    wheelColumn->addStretch();
    auto* outer = new QHBoxLayout(this);
    outer->setSpacing(0);
    outer->addLayout(m_leftColumn);
    outer->addLayout(wheelColumn);

    connect(m_red, &CSliderCtrl::valueChanged, this, &CColorPicker::OnRValueChanged);
    connect(m_green, &CSliderCtrl::valueChanged, this, &CColorPicker::OnGValueChanged);
    connect(m_blue, &CSliderCtrl::valueChanged, this, &CColorPicker::OnBValueChanged);
    connect(m_fourth, &CSliderCtrl::valueChanged, this, &CColorPicker::OnWValueChanged);
    connect(m_wheel, &CColorCircle::colorApplied, this, &CColorPicker::OnWheelColorApplied);
    connect(m_wheel, &CColorCircle::viewChanged, this, &CColorPicker::OnViewChanged);

    // Passed as from outside, so the starting colour neither switches the live colour on nor emits
    // anything.
    m_wheel->SetColor(255, 255, 255, true);
    m_fourth->SetValue(255);
}

void CColorPicker::OnWheelColorApplied()
{
    // In RGB mode the fourth slider follows the colour's brightness.
    if (!m_rgbwMode)
        m_fourth->SetValue(m_wheel->CurrentHsv().value);
    const QColor c = m_wheel->CurrentColor();
    emit colorChanged(uchar(c.red()), uchar(c.green()), uchar(c.blue()), m_white);
}

void CColorPicker::OnRValueChanged(int value)
{
    // While the wheel is held its picks set the colour, and slider changes in that time are passed
    // over.
    if (m_wheel->IsPressed())
        return;
    const QColor c = m_wheel->CurrentColor();
    // For example, red moved to 100 on white calls SetColor(100, 255, 255, false). Its Apply
    // switches the colour on and emits colorApplied, so colorChanged(100, 255, 255, white)
    // follows.
    m_wheel->SetColor(value, c.green(), c.blue(), false);
}

void CColorPicker::OnGValueChanged(int value)
{
    if (m_wheel->IsPressed())
        return;
    const QColor c = m_wheel->CurrentColor();
    m_wheel->SetColor(c.red(), value, c.blue(), false);
}

void CColorPicker::OnBValueChanged(int value)
{
    if (m_wheel->IsPressed())
        return;
    const QColor c = m_wheel->CurrentColor();
    m_wheel->SetColor(c.red(), c.green(), value, false);
}

void CColorPicker::OnWValueChanged(int value)
{
    // In RGBW mode the slider is the white level, sent at once with the unchanged colour without
    // going through the wheel.
    if (m_rgbwMode) {
        m_white = uchar(ClampLevel(value));
        const QColor c = m_wheel->CurrentColor();
        emit colorChanged(uchar(c.red()), uchar(c.green()), uchar(c.blue()), m_white);
        return;
    }
    m_wheel->SetBrightness(value);
}

void CColorPicker::OnViewChanged(bool slidersView)
{
    m_commandsView = !slidersView;
    QList<QWidget*> leaving = {m_red, m_green, m_blue, m_fourth};
    QList<QWidget*> coming = {m_commands, m_dimmer, m_speed};
    // Swapping the two lists turns the same loops into the way back to the sliders.
    if (slidersView)
        std::swap(leaving, coming);
    for (QWidget* w : leaving) {
        // Each widget is removed from the layout and hidden, and the incoming ones are added at
        // the end in list order, so the column holds only the current set.
        m_leftColumn->removeWidget(w);
        w->hide();
    }
    for (QWidget* w : coming) {
        m_leftColumn->addWidget(w);
        w->show();
    }
}

void CColorPicker::SetState(const RemoteColorState& color, const RemoteCommandState& commands)
{
    // Set first, as the rest of this call and later fourth-slider moves depend on the mode.
    m_rgbwMode = color.rgbw;
    // Toggled without signals, and only when it differs, so the switch matches the received state.
    if (color.on != m_wheel->IsOn())
        m_wheel->ToggleSwitch(false);
    m_wheel->SetColor(color.r, color.g, color.b, true);
    if (m_rgbwMode) {
        m_white = uchar(ClampLevel(color.w));
        m_fourth->SetValue(m_white);
    } else {
        m_fourth->SetValue(m_wheel->CurrentHsv().value);
    }
    // Received dim and speed are on the 0-100 scale and are converted with PercentToLevel before
    // being set on the sliders.
    m_dimmer->SetValue(PercentToLevel(commands.dim));
    m_speed->SetValue(PercentToLevel(commands.speed));
    m_commands->SetState(commands.white, commands.bo, commands.hold);
}

} // namespace nimbra
