/*
 * Builds the gradient editor: a gradient record sized to the generator's targets, the peg strip,
 * and duration, type, delete and intensity controls, linked to the shared colour preset control.
 * Each edit copies the strip's pegs into the record through Apply and regenerates the steps;
 * intensity alone goes through ApplyIntensity. The colour control and the selected peg mirror each
 * other, and m_colorGuard stops the echo when the editor sets the control itself. The preview
 * writes mixed step colours straight into the project's computed levels, blending neighbouring
 * steps over time in dynamic mode.
 */
#include "GradientEffectWnd.h"

#include "ColorPresetCtrl.h"
#include "Effect.h"
#include "EffectGenerator.h"
#include "FittedText.h"
#include "Fixture.h"
#include "GradientCtrl.h"
#include "MatrixEditorParts.h"
#include "OVSlider.h"
#include "OVTimeEdit.h"
#include "Profile.h"
#include "Project.h"
#include "SliderCtrl.h"
#include "TextList.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kTextDuration = 37;
constexpr int kTextType = 124;
constexpr int kTextStatic = 125;
constexpr int kTextDynamic = 126;
constexpr int kTextIntensity = 284;
constexpr int kTextDoubleClick = 132;

} // namespace

CGradientEffectWnd::CGradientEffectWnd(EffectGenerator* generator, CColorPresetCtrl* colorCtrl,
                                       bool intensityOnly, QWidget* parent)
    : CEffectWnd(generator, parent), m_colorCtrl(colorCtrl)
{
    // Without a project, the record gets neither subtractive nor white colour.
    const CPresetsState* state = g_project ? &g_project->m_presets : nullptr;
    m_effect = new CGradientEffect(generator->GetTargetCount(), state && state->m_subtractive,
                                   state && state->m_white, intensityOnly, kDefaultDurationMs);
    if (!generator->SetEffect(m_effect, EffectGenerator::kModeColor))
        m_effect = nullptr;   // refused and deleted; the controls then edit nothing

    if (m_colorCtrl)
        connect(m_colorCtrl.data(), &CColorPresetCtrl::colorChanged, this, &CGradientEffectWnd::OnColorChanged);

    auto* durationBox = new QGroupBox(GetText(kTextDuration), this);
    m_time = new COVTimeEdit(durationBox);
    // The strip gets the same default, from the record or set directly below.
    m_time->SetTime(QTime(0, 0).addMSecs(kDefaultDurationMs));
    auto* durationLayout = new QVBoxLayout(durationBox);
    durationLayout->addWidget(m_time);
    SetFixedWidthForFonts(durationBox, 200);
    connect(m_time, &COVTimeEdit::timeChanged, this, &CGradientEffectWnd::OnTimeChanged);

    auto* typeBox = new QGroupBox(GetText(kTextType), this);
    m_static = new QRadioButton(GetText(kTextStatic), typeBox);
    m_dynamic = new QRadioButton(GetText(kTextDynamic), typeBox);
    m_static->setChecked(true);   // a new effect is static
    auto* typeLayout = new QVBoxLayout(typeBox);
    typeLayout->addWidget(m_static);
    typeLayout->addWidget(m_dynamic);
    connect(m_static, &QRadioButton::clicked, this, &CGradientEffectWnd::OnClickedStatic);
    connect(m_dynamic, &QRadioButton::clicked, this, &CGradientEffectWnd::OnClickedDynamic);

    m_delete = new QPushButton(this);
    m_delete->setFixedSize(48, 48);
    m_delete->setIcon(QIcon(QStringLiteral(":/Orvane/Images/Icons/Remove.png")));
    m_delete->setIconSize(QSize(32, 32));
    connect(m_delete, &QPushButton::pressed, this, &CGradientEffectWnd::OnDelete);

    auto* intensityBox = new QGroupBox(GetText(kTextIntensity), this);
    m_intensity = new CSliderCtrl(QStringLiteral("Int."), intensityBox);
    m_intensity->SetRange(10, 100);
    // Without a record, the slider shows full intensity.
    m_intensity->SetValue(m_effect ? m_effect->m_intensity : 100);
    auto* intensityLayout = new QVBoxLayout(intensityBox);
    intensityLayout->addWidget(m_intensity);
    connect(m_intensity, &CSliderCtrl::valueChanged, this, &CGradientEffectWnd::OnIntensityChanged);

    m_gradient = new CGradientCtrl(this);
    if (m_effect)
        m_gradient->SetFromEffect(*m_effect);
    else
        m_gradient->SetDuration(kDefaultDurationMs);
    connect(m_gradient, &CGradientCtrl::pegChanged, this, &CGradientEffectWnd::OnSelPegChanged);
    connect(m_gradient, &CGradientCtrl::pegMoved, this, &CGradientEffectWnd::OnSelPegMoved);

    auto* hint = new QLabel(GetText(kTextDoubleClick), this);
    hint->setAlignment(Qt::AlignCenter);
    hint->setFrameShape(QFrame::StyledPanel);
    // One line high where it fits; a longer hint wraps onto more lines.
    hint->setWordWrap(true);
    hint->setMinimumHeight(30);

    auto* top = new QHBoxLayout;
    top->addWidget(durationBox);
    top->addWidget(typeBox);
    top->addWidget(m_delete, 0, Qt::AlignVCenter);
    top->addWidget(intensityBox);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_gradient);
    layout->addWidget(hint);
    layout->addStretch();

    // Shows the selected peg's colour in the control. The guard keeps the control's own
    // colorChanged from being taken as an edit.
    if (m_colorCtrl) {
        const SColor c = m_gradient->GetSelColor();
        m_colorGuard = true;
        m_colorCtrl->SetColor(c.r, c.g, c.b, c.w, true);
        m_colorGuard = false;
    }
    // The starting selection is an end peg or none, and neither can be deleted.
    m_delete->setEnabled(false);
    // Generates the first steps from the strip's pegs.
    Apply();
    if (g_project)
        g_project->LockFixturesWnd();
}

CGradientEffectWnd::~CGradientEffectWnd() = default;

void CGradientEffectWnd::ResetPreview()
{
    m_previous = 0;
    m_next = 1;
    m_elapsed = 0;
    // Steps 0 and 1 are blended first, so the first wait is step 1's time, or 40 ms when there is
    // no second step.
    m_stepTime = m_effect && m_effect->m_stepTimes.size() > 1 ? m_effect->m_stepTimes[1] : 40;
}

void CGradientEffectWnd::Apply(bool resetPreview)
{
    if (!m_effect)
        return;
    // UpdateFromEffect returns at once while m_busy is set, so it does not read the tables during
    // regeneration.
    m_busy = true;
    m_gradient->ApplyToEffect(*m_effect);
    m_generator->Regenerate();
    // In dynamic mode the preview restarts when asked, or when regeneration left fewer steps than
    // its next index.
    if (m_effect->m_mode != 0 && (resetPreview || m_next >= m_generator->GetStepCount()))
        ResetPreview();
    m_busy = false;
}

void CGradientEffectWnd::OnSelPegChanged(int i)
{
    const int count = m_gradient->PegCount();
    // A double click added a peg: the generated steps must have it too.
    if (m_effect && size_t(count) != m_effect->m_colors.size())
        Apply();
    // An index below 0 means nothing is selected. Delete is offered only for middle pegs.
    if (m_colorCtrl && i >= 0) {
        const SColor c = m_gradient->GetPegColor(i);
        m_colorGuard = true;
        m_colorCtrl->SetColor(c.r, c.g, c.b, c.w, true);
        m_colorGuard = false;
        m_delete->setEnabled(i > 0 && i < count - 1);
    } else {
        m_delete->setEnabled(false);
    }
}

void CGradientEffectWnd::OnSelPegMoved(int)
{
    Apply();
}

void CGradientEffectWnd::OnColorChanged(uchar r, uchar g, uchar b, uchar w)
{
    if (m_colorGuard)
        return;
    // With no peg selected the colour is not stored, yet the steps are still regenerated.
    if (m_gradient->SelectedPeg() >= 0)
        m_gradient->SetSelColor(SColor{r, g, b, w});
    Apply();
}

void CGradientEffectWnd::OnTimeChanged(QTime t)
{
    // The hour is not used; a zero time would leave the ruler nothing to divide by.
    const int ms = std::max((t.minute() * 60 + t.second()) * 1000 + t.msec(), CGradientCtrl::kMinDurationMs);
    m_gradient->SetDuration(ms);
    if (m_effect)
        m_effect->m_duration = ms;
    Apply();
}

void CGradientEffectWnd::OnIntensityChanged(int v)
{
    if (!m_effect)
        return;
    m_busy = true;
    m_effect->m_intensity = v;
    m_generator->ApplyIntensity();
    m_busy = false;
}

void CGradientEffectWnd::OnClickedStatic()
{
    if (m_effect)
        m_effect->m_mode = 0;
    Apply();
}

void CGradientEffectWnd::OnClickedDynamic()
{
    if (m_effect)
        m_effect->m_mode = 1;
    // Switching to dynamic always restarts the preview at steps 0 and 1.
    Apply(true);
}

void CGradientEffectWnd::OnDelete()
{
    const int i = m_gradient->SelectedPeg();
    // Only a middle peg is removed; Apply runs either way.
    if (i > 0 && i < m_gradient->PegCount() - 1) {
        m_gradient->RemoveSelPeg();
        m_delete->setEnabled(false);   // nothing is selected any more
    }
    Apply();
}

void CGradientEffectWnd::UpdateFromEffect(int elapsedMs)
{
    if (m_busy || !m_effect)
        return;
    const int steps = m_generator->GetStepCount();
    if (steps < 1)
        return;
    // In dynamic mode, elapsedMs adds to the time spent on the current pair. Once that reaches the
    // next step's time, the pair moves on one step, wrapping at the step count. For example, with
    // 3 steps the pair (2, 0) becomes (0, 1).
    const bool dynamic = m_effect->m_mode != 0;
    float t = 0;
    if (dynamic) {
        m_elapsed += elapsedMs;
        if (m_elapsed >= m_stepTime) {
            m_previous = (m_previous + 1) % steps;
            m_next = (m_previous + 1) % steps;
            m_elapsed = 0;
            m_stepTime = size_t(m_next) < m_effect->m_stepTimes.size() ? m_effect->m_stepTimes[size_t(m_next)] : 40;
        }
        // t is the share of the step time spent: 20 of 40 ms gives 0.5, an even mix.
        t = m_stepTime > 0 ? float(m_elapsed) / float(m_stepTime) : 1.0f;
    }
    // Static: entry 0 alone (t = 0).
    const size_t prev = size_t(dynamic ? m_previous : 0);
    const size_t next = size_t(dynamic ? m_next : 0);
    // A table too short for either index gives 0. Otherwise, prev 100 and next 200 at t 0.25 give
    // 125.
    auto mix = [t, prev, next](const ByteTable& table) {
        if (next >= table.size() || prev >= table.size())
            return quint8(0);
        return quint8(float(table[next]) * t + float(table[prev]) * (1.0f - t));
    };
    for (const auto& target : m_generator->GetColorTargets()) {
        // Targets without a fixture have nowhere to write.
        if (!target->m_fixture)
            continue;
        WritePreview(target->m_fixture, mix(target->m_red), mix(target->m_green), mix(target->m_blue),
                     mix(target->m_white));
    }
}

// Each value goes to the fixture's address plus the channel's number, and only where the project
// calls that channel valid.
void CGradientEffectWnd::WritePreview(const CFixture* fixture, quint8 r, quint8 g, quint8 b, quint8 w) const
{
    const CProfile* profile = fixture->m_profile;
    if (!g_project || !profile)
        return;
    CProject& project = *g_project;
    auto put = [&](const CChannel* c, quint8 value) {
        if (!c)
            return;
        const int channel = fixture->m_address + c->m_number;
        if (project.IsValidChannel(fixture->m_universe, channel))
            project.m_computedLevels[size_t(fixture->m_universe)][size_t(channel)] = value;
    };
    if (m_effect->m_intensityOnly) {
        // The level is the plain average, so r 255, g 0, b 90 gives 115; it is written for both
        // values of the shared flag.
        const quint8 level = quint8((int(r) + int(g) + int(b)) / 3);
        for (bool shared : {false, true})
            for (const CChannel* c : profile->GetDimmers(shared).m_channels)
                put(c, level);
        return;
    }
    // Subtractive profiles get the inverse, so red 200 is written as 55.
    const bool subtractive = profile->m_subtractive;
    for (bool shared : {false, true}) {
        const CColorGroups& groups = profile->GetColorGroups(shared);
        for (int i = 0; i < groups.Count(); ++i) {
            put(groups.m_red[i], subtractive ? quint8(255 - r) : r);
            put(groups.m_green[i], subtractive ? quint8(255 - g) : g);
            put(groups.m_blue[i], subtractive ? quint8(255 - b) : b);
            if (profile->m_hasWhite)
                put(groups.m_white.value(i), w);
        }
    }
}
