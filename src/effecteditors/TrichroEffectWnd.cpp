/*
 * Builds the three-colour effect editor around a CTrichroEffect it creates and binds to the
 * generator, with either a matrix preview or a one-row preview of the targets. Each control
 * handler writes its value into the effect and then calls Restart, which stops the preview,
 * regenerates the generator's tables and starts the preview again; speed and intensity take
 * lighter paths. The mode combo decides which other controls are enabled and, for the wave, fixes
 * the number of colours at two. The palette row and the presets panel's colour editor mirror each
 * other under m_colorGuard.
 */
#include "TrichroEffectWnd.h"

#include "ColorChooser.h"
#include "ColorPresetCtrl.h"
#include "Effect.h"
#include "EffectGenerator.h"
#include "FittedText.h"
#include "Matrix.h"
#include "MatrixEditorParts.h"
#include "MatrixPreviewWnd.h"
#include "Project.h"
#include "SliderCtrl.h"
#include "TextList.h"
#include "TrichroPreviewWnd.h"
#include "OVSlider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// At global scope because the macro declares the registration function.
static void RegisterTrichroPictures()
{
    Q_INIT_RESOURCE(trichro_images);
}

namespace {

// UI texts.
constexpr int kTextParameters = 111;
constexpr int kTextColors = 112;
constexpr int kTextRandom = 121;
constexpr int kTextProperties = 148;
constexpr int kTextPreview = 215;
constexpr int kTextRainbow = 216;
constexpr int kTextWave = 217;
constexpr int kTextHalfWave = 218;
constexpr int kTextWagons = 219;
constexpr int kTextFade = 220;
constexpr int kTextLoop = 221;
constexpr int kTextContinue = 222;
constexpr int kTextIntensity = 284;

// Combo index of the wave; the combo lists rainbow, wave, half wave, random and wagons at indices
// 0 to 4.
constexpr int kModeWave = 1;
constexpr int kStepUnitMs = 40;         // speed steps and step times
constexpr int kSpeedMax = 20;
// From this many targets the smallest size is a share of them.
constexpr int kManyTargets = 300;
constexpr double kMinSizeShare = 0.06;

// Range and value are set before any connection is made, so the starting value reaches no handler.
CSliderCtrl* Fader(const QString& caption, int low, int high, int value, QWidget* parent)
{
    auto* fader = new CSliderCtrl(caption, parent);
    fader->SetRange(low, high);
    fader->SetValue(value);
    return fader;
}

QGroupBox* Group(int text, QWidget* parent)
{
    return new QGroupBox(GetText(text), parent);
}

} // namespace

CTrichroEffectWnd::CTrichroEffectWnd(EffectGenerator* generator, CColorPresetCtrl* colorCtrl,
                                     bool intensityOnly, QWidget* parent)
    : CTrichroEffectWnd(generator, colorCtrl, nullptr, intensityOnly, parent)
{
}

CTrichroEffectWnd::CTrichroEffectWnd(EffectGenerator* generator, CColorPresetCtrl* colorCtrl,
                                     CMatrix* matrix, bool intensityOnly, QWidget* parent)
    : CEffectWnd(generator, parent), m_colorCtrl(colorCtrl)
{
    // The function-local static runs the registration only once, on the first editor built,
    // however many are made later.
    static const bool registered = (RegisterTrichroPictures(), true);
    Q_UNUSED(registered)

    const int targets = generator->GetTargetCount();
    const bool subtractive = g_project && g_project->m_presets.m_subtractive;
    const bool white = g_project && g_project->m_presets.m_white;
    auto* effect = new CTrichroEffect(targets, kStepTimeMs, subtractive, white, intensityOnly);
    // The size fader's floor; the stored size is raised to it.
    const int minSize = targets >= kManyTargets ? int(targets * kMinSizeShare) : 1;
    effect->m_size = std::max(effect->m_size, minSize);
    // Made for the generator's own target count, the record is always bound.
    generator->SetEffect(effect, EffectGenerator::kModeColor);
    m_effect = effect;
    const CTrichroEffect& e = *m_effect;

    auto* main = new QVBoxLayout(this);

    // Preview.
    // The grid of cells (a multi-beam fixture gives several), as the targets were built.
    if (matrix)
        generator->SetMatrixSize(matrix->CellRows(), matrix->CellColumns());
    // The matrix preview is stored through the same CTrichroPreviewWnd pointer, so Restart and the
    // handlers drive either kind alike.
    if (matrix)
        m_preview = new CMatrixPreviewWnd(generator, intensityOnly);
    else
        m_preview = new CTrichroPreviewWnd(generator, intensityOnly);
    m_preview->m_interval = e.m_stepTime;
    auto* previewGroup = Group(kTextPreview, this);
    auto* scroll = new QScrollArea(previewGroup);
    scroll->setWidgetResizable(true);
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setWidget(m_preview);
    scroll->setMinimumHeight(matrix ? 120 : 44);
    auto* previewLayout = new QVBoxLayout(previewGroup);
    previewLayout->addWidget(scroll);
    main->addWidget(previewGroup);

    // Colours.
    auto* colorsGroup = Group(kTextColors, this);
    auto* colorsLayout = new QVBoxLayout(colorsGroup);
    // All ten stored colours are loaded; the chooser's second argument is how many of them are in
    // use.
    m_colors = new CColorChooser(kMaxColors, e.m_number, colorsGroup);
    for (int i = 0; i < kMaxColors; ++i) {
        const SColor& c = e.m_colors[size_t(i)];
        m_colors->SetColor(i, {c.r, c.g, c.b, c.w});
    }
    colorsLayout->addWidget(m_colors);
    connect(m_colors, &CColorChooser::selChanged, this, &CTrichroEffectWnd::OnSelColorChanged);
    if (m_colorCtrl) {
        const SColor& c = e.m_colors[0];
        m_colorGuard = true;
        // The colour editor starts on the first palette colour, with the guard set as in
        // OnSelColorChanged.
        m_colorCtrl->SetColor(c.r, c.g, c.b, c.w, true);
        m_colorGuard = false;
        connect(m_colorCtrl, &CColorPresetCtrl::colorChanged, this, &CTrichroEffectWnd::OnColorChanged);
    }
    main->addWidget(colorsGroup);

    // Parameters.
    auto* params = Group(kTextParameters, this);
    auto* paramsLayout = new QHBoxLayout(params);
    auto* modeColumn = new QVBoxLayout;
    m_combo = new QComboBox(params);
    for (int text : {kTextRainbow, kTextWave, kTextHalfWave, kTextRandom, kTextWagons})
        m_combo->addItem(GetText(text));
    // Set before the combo is connected, so no signal fires; OnComboChanged is called by hand at
    // the end to apply the mode.
    m_combo->setCurrentIndex(e.m_mode);
    modeColumn->addWidget(m_combo);
    m_direction = new QPushButton(params);
    m_direction->setFixedSize(32, 24);
    SetDirectionIcon();
    modeColumn->addWidget(m_direction);
    modeColumn->addStretch(1);
    paramsLayout->addLayout(modeColumn);
    m_number = Fader(QStringLiteral("Num."), 2, kMaxColors, e.m_number, params);
    // Example: 10 targets and a floor of 1 give a range of 1 to 10; with no targets both ends are
    // 1.
    m_size = Fader(QStringLiteral("Size"), minSize, std::max(minSize, targets), e.m_size, params);
    // The speed is the step time inverted in 40 ms units: a step time of 120 ms starts the fader
    // at 20 + 1 - 3 = 18.
    m_speed = Fader(QStringLiteral("Speed"), 1, kSpeedMax, kSpeedMax + 1 - e.m_stepTime / kStepUnitMs, params);
    for (CSliderCtrl* fader : {m_number, m_size, m_speed})
        paramsLayout->addWidget(fader);
    paramsLayout->addStretch(1);
    main->addWidget(params);

    // Intensity.
    auto* intensityGroup = Group(kTextIntensity, this);
    auto* intensityLayout = new QHBoxLayout(intensityGroup);
    m_intensity = Fader(QStringLiteral("Int."), 10, 100, e.m_intensity, intensityGroup);
    intensityLayout->addWidget(m_intensity);
    intensityLayout->addStretch(1);

    // Properties.
    auto* properties = Group(kTextProperties, this);
    auto* propertiesLayout = new QVBoxLayout(properties);
    m_fade = new QCheckBox(GetText(kTextFade), properties);
    m_loop = new QCheckBox(GetText(kTextLoop), properties);
    m_continue = new QCheckBox(GetText(kTextContinue), properties);
    m_fade->setChecked(e.m_fade);
    m_loop->setChecked(e.m_loop);
    m_continue->setChecked(e.m_continue);
    for (QCheckBox* box : {m_fade, m_loop, m_continue})
        propertiesLayout->addWidget(box);
    propertiesLayout->setSpacing(0);
    SetFixedHeightForFonts(properties, 100);

    auto* lower = new QHBoxLayout;
    lower->addWidget(intensityGroup);
    lower->addWidget(properties, 1);
    main->addLayout(lower);
    main->addStretch(1);

    connect(m_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CTrichroEffectWnd::OnComboChanged);
    connect(m_direction, &QPushButton::pressed, this, &CTrichroEffectWnd::OnSwitchDirection);
    connect(m_number, &CSliderCtrl::valueChanged, this, &CTrichroEffectWnd::OnNumValueChanged);
    connect(m_size, &CSliderCtrl::valueChanged, this, &CTrichroEffectWnd::OnSizeValueChanged);
    connect(m_speed, &CSliderCtrl::valueChanged, this, &CTrichroEffectWnd::OnSpeedValueChanged);
    connect(m_intensity, &CSliderCtrl::valueChanged, this, &CTrichroEffectWnd::OnIntensityChanged);
    connect(m_fade, &QCheckBox::stateChanged, this, &CTrichroEffectWnd::OnCheckFade);
    connect(m_loop, &QCheckBox::stateChanged, this, &CTrichroEffectWnd::OnCheckComeBack);
    connect(m_continue, &QCheckBox::stateChanged, this, &CTrichroEffectWnd::OnCheckContinue);

    // Applies the stored mode's enabled states and forced number, then restarts the preview from
    // its first steps.
    OnComboChanged(e.m_mode);
    if (g_project)
        g_project->LockFixturesWnd();
}

void CTrichroEffectWnd::UpdateFromEffect(int elapsedMs)
{
    m_preview->Tick(elapsedMs);
}

void CTrichroEffectWnd::Restart(bool fromStart)
{
    // Stop is needed because Start returns at once on a running preview; after it, Start rebuilds
    // the live cells and, when fromStart, goes back to steps 0 and 1.
    m_preview->Stop();
    m_generator->Regenerate();
    m_preview->Start(fromStart);
}

void CTrichroEffectWnd::SetDirectionIcon()
{
    // A true direction shows the left icon.
    const bool left = m_effect->m_direction;
    m_direction->setIcon(QIcon(left ? QStringLiteral(":/Orvane/Images/Icons/DirLeft.png")
                                    : QStringLiteral(":/Orvane/Images/Icons/DirRight.png")));
}

void CTrichroEffectWnd::OnComboChanged(int mode)
{
    m_effect->m_mode = mode;
    // direction, fade, loop, continue, number
    const bool rainbow = mode == 0;
    const bool wave = mode == kModeWave;
    m_direction->setEnabled(rainbow || wave);
    m_fade->setEnabled(rainbow || wave);
    m_loop->setEnabled(rainbow || wave);
    m_continue->setEnabled(wave);
    m_number->setEnabled(!wave);
    if (wave) {
        // The guard keeps SetNumber's fader move from reaching OnNumValueChanged and restarting a
        // second time; SetNumber writes the effect itself.
        m_numberGuard = true;
        SetNumber(2);
        m_numberGuard = false;
    }
    // A mode change always restarts from steps 0 and 1, unlike the other handlers, which keep the
    // preview's place.
    Restart(true);
}

void CTrichroEffectWnd::SetNumber(int n)
{
    m_effect->m_number = n;
    m_number->SetValue(n);
    m_colors->SetNumColors(n);
}

void CTrichroEffectWnd::OnCheckFade(int state)
{
    m_effect->m_fade = state == Qt::Checked;
    Restart(false);
}

void CTrichroEffectWnd::OnCheckComeBack(int state)
{
    m_effect->m_loop = state == Qt::Checked;
    Restart(false);
}

void CTrichroEffectWnd::OnCheckContinue(int state)
{
    m_effect->m_continue = state == Qt::Checked;
    Restart(false);
}

void CTrichroEffectWnd::OnNumValueChanged(int n)
{
    // The fader reports one change twice (spin box and slider).
    if (m_numberGuard || n == m_effect->m_number)
        return;
    m_effect->m_number = n;
    m_colors->SetNumColors(n);
    // Restart(false) keeps the preview's current step when it still lies inside the new tables.
    Restart(false);
}

void CTrichroEffectWnd::OnSizeValueChanged(int s)
{
    if (s == m_effect->m_size)
        return;
    m_effect->m_size = s;
    Restart(false);
}

void CTrichroEffectWnd::OnSpeedValueChanged(int v)
{
    // Example: v = 20 gives 40 ms, v = 1 gives 800 ms. No regeneration follows: only the preview's
    // interval changes, read on its next tick.
    m_effect->m_stepTime = (kSpeedMax + 1 - v) * kStepUnitMs;
    m_preview->m_interval = m_effect->m_stepTime;
}

void CTrichroEffectWnd::OnIntensityChanged(int v)
{
    if (v == m_effect->m_intensity)
        return;
    // Only ApplyIntensity runs between Stop and Start, not Regenerate, and the preview resumes at
    // its current step.
    m_preview->Stop();
    m_effect->m_intensity = v;
    m_generator->ApplyIntensity();
    m_preview->Start(false);
}

void CTrichroEffectWnd::OnSwitchDirection()
{
    m_effect->m_direction = !m_effect->m_direction;
    SetDirectionIcon();
    Restart(false);
}

void CTrichroEffectWnd::OnColorChanged(uchar r, uchar g, uchar b, uchar w)
{
    if (m_colorGuard)
        return;
    // Cells past the number in use are skipped: with 3 colours and a selection of {1, 5}, only
    // cell 1 changes, in both the chooser and the effect.
    for (int cell : m_colors->Selection()) {
        if (cell < 0 || cell >= m_colors->NumColors())
            continue;
        m_colors->SetColor(cell, {r, g, b, w});
        m_effect->m_colors[size_t(cell)] = {r, g, b, w};
    }
    m_colors->update();
    // Restarts even when no selected cell was in range.
    Restart(false);
}

void CTrichroEffectWnd::OnSelColorChanged(int i)
{
    // The bound is kMaxColors, not the number in use, so an unused cell's colour can still be
    // shown on the colour editor.
    if (!m_colorCtrl || i < 0 || i >= kMaxColors)
        return;
    const CColorChooser::CellColor c = m_colors->Color(i);
    // The guard makes OnColorChanged ignore any echo from the colour editor, which would otherwise
    // write this colour back to every selected cell and restart.
    m_colorGuard = true;
    m_colorCtrl->SetColor(c.red, c.green, c.blue, c.white, true);
    m_colorGuard = false;
}
