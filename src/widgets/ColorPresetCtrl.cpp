/*
 * Builds the colour preset control in one of two forms. The full form has level faders,
 * per-channel on/off toggles, fixed and saved colour bars, and an automatic white checkbox when
 * the fixture has white. The compact form has only the wheel and an optional wide white fader. The
 * wheel holds the colour: fader moves reach it through TakeComponent and OnWValueChanged, and
 * toggles through SwitchComponent, which emits modeChanged. The automatic white setting is read at
 * build time and in SetWhiteVisible, and written by the checkbox; with CMY the red, green and blue
 * slots carry cyan, magenta and yellow, inverted against the wheel.
 */
#include "ColorPresetCtrl.h"

#include "AppSettings.h"
#include "ColorBar.h"
#include "ColorCellBar.h"
#include "ColorCircleCtrl.h"
#include "ColorFaders.h"
#include "ControlLook.h"
#include "FittedText.h"
#include "PresetModeCtrl.h"
#include "OVSlider.h"
#include "Project.h"
#include "Scene.h"
#include "SliderCtrl.h"
#include "TextList.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QPainter>

namespace {

constexpr int kTextAutoWhite = 62;   // "Automatic White channel"
// Fixed widths of the full and compact forms, wider when a white fader is shown.
constexpr int kFullWidthWithWhite = 432;
constexpr int kFullWidth = 380;
constexpr int kCompactWidthWithWhite = 360;
constexpr int kCompactWidth = 320;
constexpr int kMinimumHeight = 21;
const QColor kHighlightColor(200, 200, 215);

// Cell i of the fixed bar shows entry i.
const QColor kFixedColors[CColorPresetCtrl::kBarCells] = {
    {255, 0, 0}, {255, 0, 255}, {0, 0, 255}, {0, 255, 255},       // red, magenta, blue, cyan
    {0, 255, 0}, {255, 255, 0}, {255, 255, 255}, {0, 0, 0},       // green, yellow, white, black
};

bool AutoWhiteWanted()
{
    // Without settings there is no automatic white.
    return g_settings && g_settings->m_autoWhite;
}

// A program whose channel activation the user is editing: colour changes
// there switch every colour channel on.
bool EditingProgramChannels()
{
    const CScene* item = g_project ? g_project->m_currentItem : nullptr;
    // True only for a program that has steps, or for any program while editing is blocked.
    return item && item->IsProgram() && (g_project->m_editingBlocked || !item->m_steps.isEmpty());
}

} // namespace

CColorPresetCtrl::CColorPresetCtrl(bool full, bool cmy, bool hasWhite, bool highlighted, QWidget* parent)
    : QWidget(parent), m_cmy(cmy), m_hasWhite(hasWhite), m_highlighted(highlighted)
{
    // Only one builder runs; the compact one builds no red, green or blue faders, no toggles, no
    // bars and no checkbox.
    if (full)
        BuildFull();
    else
        BuildCompact();
    // The faders show the wheel's white from the start; nobody listens yet.
    m_wheel->SetColor(255, 255, 255, 0, true);
}

CColorPresetCtrl::~CColorPresetCtrl() = default;

void CColorPresetCtrl::BuildFull()
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(6, 6, 2, 6);

    if (m_cmy) {
        // The CMY tints sit in the red, green and blue slots; TakeComponent inverts their values.
        m_faders[kChannelRed] = MakeLevelFader(kCyanFaderBottom, kCyanFaderTop, this);
        m_faders[kChannelGreen] = MakeLevelFader(kMagentaFaderBottom, kMagentaFaderTop, this);
        m_faders[kChannelBlue] = MakeLevelFader(kYellowFaderBottom, kYellowFaderTop, this);
    } else {
        m_faders[kChannelRed] = MakeLevelFader(kRedFaderBottom, kRedFaderTop, this);
        m_faders[kChannelGreen] = MakeLevelFader(kGreenFaderBottom, kGreenFaderTop, this);
        m_faders[kChannelBlue] = MakeLevelFader(kBlueFaderBottom, kBlueFaderTop, this);
    }
    connect(m_faders[kChannelRed], &CSliderCtrl::valueChanged, this, &CColorPresetCtrl::OnRValueChanged);
    connect(m_faders[kChannelGreen], &CSliderCtrl::valueChanged, this, &CColorPresetCtrl::OnGValueChanged);
    connect(m_faders[kChannelBlue], &CSliderCtrl::valueChanged, this, &CColorPresetCtrl::OnBValueChanged);
    // Without white the white fader slot stays empty and is passed to the wheel that way.
    if (m_hasWhite) {
        m_faders[kChannelWhite] = MakeLevelFader(kWhiteFaderBottom, kWhiteFaderTop, this);
        connect(m_faders[kChannelWhite], &CSliderCtrl::valueChanged, this, &CColorPresetCtrl::OnWValueChanged);
        m_autoWhite = new QCheckBox(GetText(kTextAutoWhite), this);
        m_autoWhite->setChecked(AutoWhiteWanted());
        connect(m_autoWhite, &QCheckBox::stateChanged, this, &CColorPresetCtrl::OnCheckWChanAuto);
    }

    // Three channels, or four with white; toggles are made for the same slots as the faders.
    const int channels = m_hasWhite ? 4 : 3;
    for (int i = 0; i < channels; ++i) {
        m_toggles[i] = new CPresetModeCtrl(this);
        m_toggles[i]->setFixedWidth(m_faders[i]->minimumWidth());   // under its fader
    }
    connect(m_toggles[kChannelRed], &CPresetModeCtrl::modeChanged, this, &CColorPresetCtrl::OnRModeChanged);
    connect(m_toggles[kChannelGreen], &CPresetModeCtrl::modeChanged, this, &CColorPresetCtrl::OnGModeChanged);
    connect(m_toggles[kChannelBlue], &CPresetModeCtrl::modeChanged, this, &CColorPresetCtrl::OnBModeChanged);
    if (m_hasWhite)
        connect(m_toggles[kChannelWhite], &CPresetModeCtrl::modeChanged, this, &CColorPresetCtrl::OnWModeChanged);

    m_fixedBar = new CColorBar(kBarCells, false, this);
    m_savedBar = new CColorBar(kBarCells, true, this);
    for (int i = 0; i < kBarCells; ++i) {
        m_fixedBar->SetCellColor(i, kFixedColors[i]);
        m_savedBar->SetCellColor(i, SavedColor(i));
    }

    // The wheel reads and drives the faders it is given; an empty white slot means there is no
    // white fader.
    m_wheel = new CColorCircleCtrl(m_cmy, false, m_faders[kChannelRed], m_faders[kChannelGreen],
                                   m_faders[kChannelBlue], m_faders[kChannelWhite], this);

    auto* faderRow = new QHBoxLayout;
    faderRow->setSpacing(2);
    auto* toggleRow = new QHBoxLayout;
    toggleRow->setSpacing(2);
    for (int i = 0; i < channels; ++i) {
        faderRow->addWidget(m_faders[i]);
        toggleRow->addWidget(m_toggles[i]);
    }
    auto* controls = new QVBoxLayout;
    controls->setSpacing(6);
    controls->addLayout(faderRow);
    controls->addLayout(toggleRow);
    if (m_autoWhite)
        controls->addWidget(m_autoWhite);
    auto* wheelColumn = new QVBoxLayout;
    wheelColumn->setContentsMargins(0, 0, 0, 0);
    wheelColumn->setSpacing(0);
    wheelColumn->addWidget(m_fixedBar);
    wheelColumn->addWidget(m_wheel);
    wheelColumn->addWidget(m_savedBar);
    wheelColumn->addSpacing(8);
    wheelColumn->addStretch();
    outer->addLayout(controls);
    outer->addLayout(wheelColumn);
    SetFixedWidthForLayout(this, m_hasWhite ? kFullWidthWithWhite : kFullWidth);
    setMinimumHeight(kMinimumHeight);

    // When automatic white is wanted, the wheel gets the linear curve and the white fader is
    // disabled, so the white follows the colour and cannot be set by hand.
    if (m_hasWhite && AutoWhiteWanted()) {
        m_wheel->StoreWhiteCurve(kWhiteLinear);
        m_faders[kChannelWhite]->setEnabled(false);
    }
}

void CColorPresetCtrl::BuildCompact()
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(6, 6, 2, 6);
    if (m_hasWhite) {
        m_faders[kChannelWhite] = MakeLevelFader(kWhiteFaderBottom, kWhiteFaderTop, this, true);
        connect(m_faders[kChannelWhite], &CSliderCtrl::valueChanged, this, &CColorPresetCtrl::OnWValueChanged);
        outer->addWidget(m_faders[kChannelWhite]);
    }
    // The compact wheel gets no red, green or blue faders, only the white one if there is one.
    m_wheel = new CColorCircleCtrl(m_cmy, true, nullptr, nullptr, nullptr, m_faders[kChannelWhite], this);
    outer->addWidget(m_wheel);
    if (m_hasWhite && AutoWhiteWanted()) {
        m_wheel->StoreWhiteCurve(kWhiteLinear);
        m_faders[kChannelWhite]->setEnabled(false);
    }
    setFixedWidth(m_hasWhite ? kCompactWidthWithWhite : kCompactWidth);
}

void CColorPresetCtrl::SetColor(quint8 red, quint8 green, quint8 blue, quint8 white, bool silent)
{
    m_wheel->SetColor(red, green, blue, white, silent);
}

void CColorPresetCtrl::GetColor(quint8& red, quint8& green, quint8& blue, quint8& white) const
{
    // White is read from the wheel separately from its RGB, and each component is narrowed to a
    // byte.
    const RgbColor rgb = m_wheel->Rgb();
    red = quint8(rgb.red);
    green = quint8(rgb.green);
    blue = quint8(rgb.blue);
    white = m_wheel->White();
}

CSliderCtrl* CColorPresetCtrl::Fader(int channel) const
{
    // Null outside 0 to 3, and for any slot the chosen form did not build.
    return (channel >= 0 && channel < 4) ? m_faders[channel] : nullptr;
}

CPresetModeCtrl* CColorPresetCtrl::Toggle(int channel) const
{
    return (channel >= 0 && channel < 4) ? m_toggles[channel] : nullptr;
}

void CColorPresetCtrl::SetModes(int red, int green, int blue, int white)
{
    const int states[4] = {red, green, blue, white};
    // Toggles that were not built (compact form, or no white) are skipped, and their states are
    // dropped.
    for (int i = 0; i < 4; ++i)
        if (m_toggles[i])
            m_toggles[i]->SetState(states[i]);
}

void CColorPresetCtrl::FocusNext()
{
    CSliderCtrl* red = m_faders[kChannelRed];
    CSliderCtrl* green = m_faders[kChannelGreen];
    CSliderCtrl* blue = m_faders[kChannelBlue];
    // Needs all three colour faders, so it does nothing in the compact form.
    if (!red || !green || !blue)
        return;
    const QWidget* focus = QApplication::focusWidget();
    // Cycles red, green, blue; from any other widget, focus goes to red.
    if (focus == red->Slider())
        green->Slider()->setFocus();
    else if (focus == green->Slider())
        blue->Slider()->setFocus();
    else
        red->Slider()->setFocus();
}

void CColorPresetCtrl::SetWhiteVisible(bool visible)
{
    CSliderCtrl* white = m_faders[kChannelWhite];
    // Acts only when a white fader exists.
    if (!m_hasWhite || !white)
        return;
    white->setVisible(visible);
    if (visible) {
        // Reads the setting afresh, since any control's checkbox may have changed it.
        const bool automatic = AutoWhiteWanted();
        m_wheel->StoreWhiteCurve(automatic ? kWhiteLinear : kWhiteManual);
        white->setEnabled(!automatic);
        setFixedWidth(kCompactWidthWithWhite);
    } else {
        setFixedWidth(kCompactWidth);
    }
}

void CColorPresetCtrl::UpdateTexts()
{
    // Only the full form with white has the checkbox.
    if (m_autoWhite)
        m_autoWhite->setText(GetText(kTextAutoWhite));
}

void CColorPresetCtrl::HideFaders()
{
    for (CSliderCtrl* fader : m_faders)
        if (fader)
            fader->hide();
}

void CColorPresetCtrl::ReportColor(quint8 red, quint8 green, quint8 blue, quint8 white)
{
    // While program channels are being edited, every built toggle is switched on before the colour
    // is emitted.
    if (EditingProgramChannels())
        for (CPresetModeCtrl* toggle : m_toggles)
            if (toggle)
                toggle->SetState(CPresetModeCtrl::kOn);
    emit colorChanged(red, green, blue, white);
}

void CColorPresetCtrl::TakeComponent(int channel, int v)
{
    // A pressed wheel is driving the faders; taking their values back then would feed its own
    // changes back into it.
    if (m_wheel->IsPressed())
        return;
    // CMY inverts: a cyan fader at 200 makes red 55.
    const int component = m_cmy ? 255 - v : v;
    RgbColor rgb = m_wheel->Rgb();
    (channel == kChannelRed ? rgb.red : channel == kChannelGreen ? rgb.green : rgb.blue) = component;
    m_wheel->SetColor(QColor(rgb.red, rgb.green, rgb.blue), false);
}

void CColorPresetCtrl::OnRValueChanged(int v)
{
    TakeComponent(kChannelRed, v);
}

void CColorPresetCtrl::OnGValueChanged(int v)
{
    TakeComponent(kChannelGreen, v);
}

void CColorPresetCtrl::OnBValueChanged(int v)
{
    TakeComponent(kChannelBlue, v);
}

void CColorPresetCtrl::OnWValueChanged(int v)
{
    if (m_wheel->IsPressed())
        return;
    m_wheel->SetWhite(quint8(v));
    m_wheel->SetColor(m_wheel->Color(), false);   // so colorChanged carries the new white
}

void CColorPresetCtrl::OnCheckWChanAuto(int state)
{
    // Partially checked counts as off.
    const bool automatic = state == Qt::Checked;
    // Stored so that AutoWhiteWanted gives later builds and SetWhiteVisible the same choice.
    if (g_settings)
        g_settings->m_autoWhite = automatic;
    m_wheel->SetWhiteCurve(automatic ? kWhiteLinear : kWhiteManual);
    if (m_faders[kChannelWhite])
        m_faders[kChannelWhite]->setEnabled(!automatic);
}

void CColorPresetCtrl::SwitchComponent(int channel, bool on)
{
    // Switching on leaves the colour alone. Switching off zeroes the component silently, but not
    // while the wheel is pressed. modeChanged is emitted in every case.
    if (!on && !m_wheel->IsPressed()) {
        if (channel == kChannelWhite) {
            m_wheel->SetWhite(0);
            m_wheel->SetColor(m_wheel->Color(), true);
        } else {
            // CMY fixtures receive 255 as a closed filter, that is 0.
            const int off = m_cmy ? 255 : 0;
            RgbColor rgb = m_wheel->Rgb();
            (channel == kChannelRed ? rgb.red : channel == kChannelGreen ? rgb.green : rgb.blue) = off;
            // The current white is passed back with the new components.
            m_wheel->SetColor(quint8(rgb.red), quint8(rgb.green), quint8(rgb.blue), m_wheel->White(), true);
        }
    }
    emit modeChanged(channel, on);
}

void CColorPresetCtrl::OnRModeChanged(bool on)
{
    SwitchComponent(kChannelRed, on);
}

void CColorPresetCtrl::OnGModeChanged(bool on)
{
    SwitchComponent(kChannelGreen, on);
}

void CColorPresetCtrl::OnBModeChanged(bool on)
{
    SwitchComponent(kChannelBlue, on);
}

void CColorPresetCtrl::OnWModeChanged(bool on)
{
    SwitchComponent(kChannelWhite, on);
}

void CColorPresetCtrl::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    // The highlight is filled first, so the outline is drawn over it.
    if (m_highlighted)
        painter.fillRect(rect(), kHighlightColor);
    painter.setPen(kOutlineColor);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
