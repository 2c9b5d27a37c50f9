/*
 * Builds the fader of one DMX channel and the preset square above it. The spin box holds the
 * value: the slider and the preset menu only set it, and its slot moves the slider, repaints the
 * square and calls ApplyValue, which writes the level into the project, per fixture channel when
 * bound or as a raw universe level otherwise, and then lights the program toggles.
 * SetValueSilently raises m_silent so a value is shown without being written and without lighting
 * toggles. The owner binds the public fields (fixture, profile channel, partner, companions, the
 * square's channel indices) directly, and Unbind clears them. The square reads the project's
 * computed levels of its colour group on each paint.
 */
#include "DmxSliderCtrl.h"

#include "Channel.h"
#include "ChannelPictures.h"
#include "ChannelTypes.h"
#include "ColorMath.h"
#include "EditShell.h"
#include "FittedText.h"
#include "Fixture.h"
#include "OVSlider.h"
#include "Profile.h"
#include "ProgramEditing.h"
#include "Project.h"
#include "SliderModeCtrl.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor kFrameGrey(160, 160, 160);
// The square's background wherever no live colour covers it.
const QColor kStripBack(200, 200, 215);

// Reads the computed level of one channel; gives 0 without a project, for a negative channel such
// as the white index -1, or for a channel the project rejects, so a missing group member reads as
// dark.
quint8 LevelAt(int universe, int channel)
{
    if (!g_project || channel < 0 || !g_project->IsValidChannel(universe, channel))
        return 0;
    return g_project->m_computedLevels[size_t(universe)][size_t(channel)];
}

} // namespace

// ------------------------------------------------------------ preset strip

CDmxPresetCtrl::CDmxPresetCtrl(int universe, QWidget* parent) : QWidget(parent), m_universe(universe)
{
    // The square is always kSize by kSize; the preset picture is drawn at 24 x 24 inside a 4 pixel
    // border.
    setFixedSize(kSize, kSize);
}

CDmxPresetCtrl::~CDmxPresetCtrl() = default;

void CDmxPresetCtrl::SetValue(quint8 value)
{
    m_value = value;
    // Repaints so the picture follows the preset the new value falls in.
    update();
}

QColor CDmxPresetCtrl::LiveColor() const
{
    // Both the channel and the profile must be bound; otherwise the colour is invalid and
    // paintEvent falls back to the picture or the plain background.
    if (!m_channel || !m_profile)
        return {};
    const int type = m_channel->m_type;
    // Any type from Red to White shows the mix of the whole group's red, green and blue channels,
    // read live from the project, not just this channel's level.
    if (type >= ChannelType::Red && type <= ChannelType::White) {
        int r = LevelAt(m_universe, m_redIndex);
        int g = LevelAt(m_universe, m_greenIndex);
        int b = LevelAt(m_universe, m_blueIndex);
        // A subtractive group inverts each level: a cyan level of 255 gives red 0, and a level of
        // 0 gives red 255.
        if (m_subtractive) {
            r = 255 - r;
            g = 255 - g;
            b = 255 - b;
        }
        const QColor colour(r, g, b);
        // With a white channel, its level is passed to MixWithGrey together with the colour;
        // without one the plain colour is shown.
        return m_whiteIndex >= 0 ? MixWithGrey(colour, LevelAt(m_universe, m_whiteIndex)) : colour;
    }
    if (type == ChannelType::ColorDimmer) {
        // A colour dimmer keeps its own level in m_redIndex and blends linearly from m_colorMin to
        // m_colorMax: a level of 51 gives f = 0.2, so with a minimum red of 0 and a maximum red of
        // 255 the red is 51.
        const double f = LevelAt(m_universe, m_redIndex) / 255.0;
        const QColor& lo = m_channel->m_colorMin;
        const QColor& hi = m_channel->m_colorMax;
        return QColor(int(lo.red() * (1 - f) + hi.red() * f), int(lo.green() * (1 - f) + hi.green() * f),
                      int(lo.blue() * (1 - f) + hi.blue() * f));
    }
    // Every other type has no live colour.
    return {};
}

void CDmxPresetCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Smooth scaling for the preset pixmap drawn below.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), kStripBack);
    if (m_channel && m_profile) {
        const int type = m_channel->m_type;
        const QColor live = LiveColor();
        // A valid live colour fills the square, so colour channels never show a preset picture.
        if (live.isValid()) {
            p.fillRect(rect(), live);
        } else if (type != ChannelType::Pan && type != ChannelType::Tilt) {
            // The preset is looked up by the current value; when no preset holds it, nothing is
            // drawn over the background.
            if (const CPreset* preset = m_channel->FindPreset(m_value))
                p.drawPixmap(QRect(4, 4, 24, 24), PresetPixmap(m_profile, m_channel, preset));
        }
    }
    p.setPen(kFrameGrey);
    p.setBrush(Qt::NoBrush);
    // Shrunk by one so the right and bottom lines of the frame fall inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CDmxPresetCtrl::mousePressEvent(QMouseEvent* event)
{
    // Only a right click opens the menu, and only on a bound channel with presets.
    if (event->button() != Qt::RightButton || !m_channel || m_channel->m_presets.empty())
        return;
    QMenu menu(this);
    // Presets are listed last to first; each action keeps its index into m_presets, so the order
    // shown does not matter to OnContextMenu.
    for (int i = int(m_channel->m_presets.size()) - 1; i >= 0; --i) {
        const CPreset* preset = m_channel->m_presets[size_t(i)].get();
        QAction* action = menu.addAction(QIcon(PresetPixmap(m_profile, m_channel, preset)), preset->m_name);
        action->setData(i);
        connect(action, &QAction::triggered, this, &CDmxPresetCtrl::OnContextMenu);
    }
    // Runs through the edit shell so a test shell can answer without blocking; the chosen action
    // is triggered inside the call.
    EditShell().ExecMenu(&menu, event->globalPos());
}

void CDmxPresetCtrl::OnContextMenu()
{
    // Only a QAction sender is taken; a direct call without one returns.
    const auto* action = qobject_cast<QAction*>(sender());
    if (!action || !m_channel)
        return;
    const int index = action->data().toInt();
    // An index outside the channel's present preset list is ignored.
    if (index < 0 || index >= int(m_channel->m_presets.size()))
        return;
    // The square takes the preset's default value first; the fader's OnPresetValueChanged then
    // puts it into the spin box, which applies it.
    SetValue(m_channel->m_presets[size_t(index)]->m_dmxDefault);
    emit presetChanged(m_value);
}

// ------------------------------------------------------------ fader

const QColor CDmxSliderCtrl::kUnboundLight(240, 240, 255);
// Both colours are the fader's starting light and dark until SetColors is called.
const QColor CDmxSliderCtrl::kUnboundDark(200, 200, 215);

CDmxSliderCtrl::CDmxSliderCtrl(int universe, short channel, QWidget* parent)
    : QWidget(parent), m_universe(universe), m_channel(channel)
{
    // Top to bottom: name, preset square, spin box, slider (the only stretching part), then the
    // hidden mode toggle and the channel number.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    m_nameLabel = new QLabel(this);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    column->addWidget(m_nameLabel);

    m_preset = new CDmxPresetCtrl(universe, this);
    auto* presetRow = new QHBoxLayout;
    presetRow->setContentsMargins(2, 0, 2, 0);
    presetRow->addWidget(m_preset);
    column->addLayout(presetRow);

    m_spinBox = new QSpinBox(this);
    m_spinBox->setFrame(false);
    m_spinBox->setRange(0, 255);
    m_spinBox->setAlignment(Qt::AlignLeft);
    SetFixedSpinBoxWidthForFonts(m_spinBox, 40);   // "255" whole beside the arrows
    auto* spinRow = new QHBoxLayout;
    spinRow->setContentsMargins(2, 0, 2, 2);
    spinRow->addWidget(m_spinBox);
    column->addLayout(spinRow);

    m_slider = new COVSlider(Qt::Vertical, this);
    m_slider->setRange(0, 255);
    m_slider->setTickPosition(QSlider::TicksBothSides);
    // Over 0 to 255, ticks fall at 0, 25, … 250.
    m_slider->setTickInterval(25);
    column->addWidget(m_slider, 1);
    // The fixed width, or the spin box's with its row's margins.
    const int width = std::max(int(kWidth), m_spinBox->maximumWidth() + 4);
    // The widget and the slider share the width: a spin box capped at 48 gives 52, one capped at
    // 36 gives kWidth, 44.
    setFixedWidth(width);
    m_slider->setFixedWidth(width);

    auto* bottom = new QVBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    m_modeCtrl = new CSliderModeCtrl(this);
    // Stays hidden until ShowModeCtrl(true).
    m_modeCtrl->hide();
    bottom->addWidget(m_modeCtrl);
    // The number shown is one-based: channel 0 reads "1".
    m_numberLabel = new QLabel(QString::number(channel + 1), this);
    m_numberLabel->setAlignment(Qt::AlignCenter);
    m_numberLabel->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    bottom->addWidget(m_numberLabel);
    column->addLayout(bottom);

    connect(m_preset, &CDmxPresetCtrl::presetChanged, this, &CDmxSliderCtrl::OnPresetValueChanged);
    // QOverload picks the int signal among QSpinBox's valueChanged overloads.
    connect(m_spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &CDmxSliderCtrl::OnSpinBoxValueChanged);
    connect(m_slider, &QSlider::valueChanged, this, &CDmxSliderCtrl::OnSliderValueChanged);
    connect(m_modeCtrl, &CSliderModeCtrl::modeChanged, this, &CDmxSliderCtrl::OnActivModeChanged);
}

CDmxSliderCtrl::~CDmxSliderCtrl() = default;

// The spin box holds the fader's value; the slider and square only mirror it.
int CDmxSliderCtrl::GetValue() const
{
    return m_spinBox->value();
}

void CDmxSliderCtrl::SetValueSilently(int v)
{
    // An unchanged value returns at once, since QSpinBox emits nothing for it.
    if (m_spinBox->value() == v)
        return;
    // setValue calls OnSpinBoxValueChanged and ApplyValue synchronously, so the flag covers that
    // whole chain and must be lowered straight after.
    m_silent = true;
    m_spinBox->setValue(v);
    m_silent = false;
}

void CDmxSliderCtrl::SetMode(bool on)
{
    m_modeCtrl->SetMode(on);
}

bool CDmxSliderCtrl::Mode() const
{
    return m_modeCtrl->Mode();
}

void CDmxSliderCtrl::ShowModeCtrl(bool show)
{
    m_modeCtrl->setVisible(show);
}

void CDmxSliderCtrl::SetColors(const QColor& light, const QColor& dark)
{
    // Equal colours return without a repaint.
    if (m_light == light && m_dark == dark)
        return;
    m_light = light;
    m_dark = dark;
    // The toggle is given the colours in the order dark, light.
    m_modeCtrl->SetColors(dark, light);
    update();
}

void CDmxSliderCtrl::SetName(const QString& name)
{
    // The label is only set when the text differs.
    if (m_nameLabel->text() != name)
        m_nameLabel->setText(name);
}

QString CDmxSliderCtrl::Name() const
{
    return m_nameLabel->text();
}

void CDmxSliderCtrl::Unbind()
{
    // With m_profileChannel null, ApplyValue writes raw universe levels and LightToggles lights
    // only this fader's toggle.
    m_fixture = nullptr;
    m_profileChannel = nullptr;
    m_partner = nullptr;
    m_companions[0] = m_companions[1] = m_companions[2] = nullptr;
    m_preset->m_channel = nullptr;
    m_preset->m_profile = nullptr;
    // The square's indices go back to their defaults, with no white; its null channel makes
    // LiveColor invalid.
    m_preset->m_redIndex = m_preset->m_greenIndex = m_preset->m_blueIndex = 0;
    m_preset->m_whiteIndex = -1;
    m_preset->m_subtractive = false;
}

void CDmxSliderCtrl::OnSpinBoxValueChanged(int v)
{
    if (m_slider->value() != v)
        m_slider->setValue(v);   // its slot finds the spin box in step and returns
    // The square follows every value so its picture matches.
    m_preset->SetValue(quint8(v));
    // Every change, whether typed, dragged or picked from the menu, reaches ApplyValue through
    // this slot exactly once.
    ApplyValue(v);
}

void CDmxSliderCtrl::OnSliderValueChanged(int v)
{
    // The spin box's slot applies the level; applying it here as well would
    // write every move twice.
    if (m_spinBox->value() != v)
        m_spinBox->setValue(v);
}

void CDmxSliderCtrl::OnPresetValueChanged(int v)
{
    // A preset whose value equals the current one changes nothing, so nothing is written.
    m_spinBox->setValue(v);
}

void CDmxSliderCtrl::ApplyValue(int v)
{
    // A bound channel first repaints its colour companions' squares; update only schedules their
    // paint, so they read the levels after SetFixtureChannel below has written them.
    if (m_profileChannel) {
        for (CDmxSliderCtrl* companion : m_companions)
            if (companion)
                companion->m_preset->UpdatePreset();
        // A silent change still repaints the companions but writes nothing to the project.
        if (!m_silent && g_project)
            g_project->SetFixtureChannel(m_fixture, m_profileChannel, v);
    } else if (!m_silent && g_project) {
        // An unbound fader writes the raw level of its universe and channel.
        g_project->SetDmxLevel(m_universe, m_channel, v);
    }
    // Only levels that were written light the toggles.
    if (!m_silent)
        LightToggles();
}

void CDmxSliderCtrl::LightToggles()
{
    // Toggles are lit only while a program is being edited.
    if (!IsEditingProgram(g_project))
        return;
    // A bound channel also lights its 16-bit partner, or, when it has no partner, its colour
    // companions, never both.
    m_modeCtrl->SetMode(true);
    if (!m_profileChannel)
        return;
    if (m_partner) {
        m_partner->SetMode(true);
        return;
    }
    for (CDmxSliderCtrl* companion : m_companions)
        if (companion)
            companion->SetMode(true);
}

void CDmxSliderCtrl::OnActivModeChanged(bool on)
{
    // Switching on writes the shown value again through ApplyValue, which also lights the partner
    // or companions.
    if (on) {
        ApplyValue(m_spinBox->value());
        return;
    }
    // Switching off shows 0 without writing it, then takes the channel out of the project.
    SetValueSilently(0);
    if (!g_project)
        return;
    if (m_profileChannel) {
        g_project->DeactivateFixtureChannels(m_fixture, m_profileChannel->m_number, false);
        // The partner's toggle is switched off too when it is on, so the pair shows one state.
        if (m_partner && m_partner->Mode())
            m_partner->SetMode(false);
    } else {
        g_project->DeactivateChannel(m_universe, m_channel);
    }
}

void CDmxSliderCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Diagonal gradient from the light colour at the top left to the dark one at the bottom right.
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, m_light);
    gradient.setColorAt(1, m_dark);
    p.fillRect(rect(), gradient);
    p.setPen(kFrameGrey);
    // The spin box has no frame of its own; this draws one around it, one pixel out at the top and
    // left.
    p.drawRect(m_spinBox->geometry().adjusted(-1, -1, 0, 0));
}
