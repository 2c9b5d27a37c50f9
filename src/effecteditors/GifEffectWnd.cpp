/*
 * Builds the GIF editor. It makes a GIF record sized to the selected matrix and hands it to the
 * generator, then lays out five folder tabs, a preview and three faders. A choice in any tab sets
 * the record's file and regenerates. The faders change speed, intensity and saturation on the
 * record and refresh the generator and preview through shared helpers. If the generator refuses
 * the record, every slot returns early and the controls only show defaults.
 */
#include "GifEffectWnd.h"

#include "Effect.h"
#include "EffectGenerator.h"
#include "FittedText.h"
#include "GifEffectsTab.h"
#include "MatrixEditorParts.h"
#include "MatrixPreviewWnd.h"
#include "SliderCtrl.h"
#include "TextList.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QTabWidget>

using namespace MatrixEditorParts;

namespace {

constexpr int kMaxSpeed = 10;           // speed v: step time (11 - v) x 40 ms
constexpr int kTabsWidth = 382;
constexpr int kFadersHeight = 140;

// The five folders, relative to the program's directory (the working one).
const struct { int text; const char* folder; } kFolders[] = {
    {228, "System/Effects/Particles"},  // "Particles"
    {229, "System/Effects/Spirals"},    // "Spirals"
    {344, "System/Effects/Anim"},       // "Anim"
    {345, "System/Effects/Neon"},       // "Neon"
    {231, "System/Effects/Others"},     // "Other"
};

} // namespace

CGifEffectWnd::CGifEffectWnd(EffectGenerator* generator, CMatrix* matrix, CColorPresetCtrl*,
                             bool intensityOnly, QWidget* parent)
    : CEffectWnd(generator, parent)
{
    // Filled in before the record is made, because the record takes both flags at construction.
    bool subtractive = false, white = false;
    SelectionColorFlags(subtractive, white);
    m_effect = new CMatrixGifEffect(Rows(matrix), Columns(matrix), kStepTime, subtractive, white,
                                    intensityOnly);
    // A record made for another target count is refused and deleted.
    if (!generator->SetEffect(m_effect, EffectGenerator::kModeColor))
        m_effect = nullptr;
    // A zero-sized record made once and never given to the generator; when m_effect was refused,
    // its fields seed the preview interval and the faders.
    static const CMatrixGifEffect kDefaults(0, 0, kStepTime, false, false, false);
    const CMatrixGifEffect& e = m_effect ? *m_effect : kDefaults;

    m_preview = new CMatrixPreviewWnd(generator, intensityOnly);
    m_preview->setObjectName(QStringLiteral("preview"));
    // Matches the preview's pace to the record's step time, the same value the speed fader starts
    // from.
    m_preview->m_interval = e.m_stepTime;

    m_tabs = new QTabWidget(this);
    // One tab per folder, in kFolders order, so m_tabList indices match the tab indices.
    for (const auto& f : kFolders) {
        auto* tab = new CGifEffectsTab(QString::fromLatin1(f.folder), m_tabs);
        m_tabs->addTab(tab, GetText(f.text));
        // Every tab feeds the same slot, so a choice in any tab replaces the record's file.
        connect(tab, &CGifEffectsTab::selChanged, this, &CGifEffectWnd::OnSelChanged);
        m_tabList.push_back(tab);
    }
    SetFixedTabRowWidthForFonts(m_tabs, kTabsWidth);

    auto* faders = new QGroupBox(JoinedTitle({kTextSaturation, kTextIntensity, kTextSpeed}), this);
    // Speed runs from 1 to kMaxSpeed and starts from the record's step time converted by SpeedOf.
    m_speed = Slider(GetText(kTextSpeed), 1, kMaxSpeed, SpeedOf(e.m_stepTime, kMaxSpeed),
                     QStringLiteral("speed"), faders);
    m_intensity = Slider(QStringLiteral("Int."), 10, 100, e.m_intensity, QStringLiteral("intensity"), faders);
    m_saturation = Slider(GetText(203), 0, 100, e.m_saturation, QStringLiteral("saturation"), faders);  // "Sat."
    auto* fadersLayout = new QHBoxLayout(faders);
    fadersLayout->addWidget(m_speed);
    fadersLayout->addWidget(m_intensity);
    fadersLayout->addWidget(m_saturation);
    fadersLayout->addStretch();
    SetFixedHeightForFonts(faders, kFadersHeight);

    auto* top = new QHBoxLayout;
    top->addWidget(m_tabs);
    // Stretch factor 1 gives the preview the spare width while the tabs keep the width set for
    // them.
    top->addWidget(PreviewGroup(m_preview, this), 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top, 1);
    main->addWidget(faders);

    connect(m_speed, &CSliderCtrl::valueChanged, this, &CGifEffectWnd::OnSpeedValueChanged);
    connect(m_intensity, &CSliderCtrl::valueChanged, this, &CGifEffectWnd::OnIntensityChanged);
    connect(m_saturation, &CSliderCtrl::valueChanged, this, &CGifEffectWnd::OnSaturationChanged);
}

// Takes the time since the last call; repaints the tabs and moves the preview on by that time.
void CGifEffectWnd::UpdateFromEffect(int elapsedMs)
{
    m_tabs->update();
    m_preview->Tick(elapsedMs);
}

void CGifEffectWnd::OnSelChanged(const QString& path)
{
    if (!m_effect)
        return;
    // The path arrives absolute, as the folder grid builds it from the file list.
    m_effect->m_file = path;
    Regenerate(m_generator, m_preview, false);
}

void CGifEffectWnd::OnSpeedValueChanged(int value)
{
    if (!m_effect)
        return;
    SetSpeed(m_effect, m_preview, kMaxSpeed, value);
}

void CGifEffectWnd::OnIntensityChanged(int value)
{
    if (m_effect)
        SetIntensity(m_effect, m_generator, m_preview, value);
}

void CGifEffectWnd::OnSaturationChanged(int value)
{
    // An unchanged value returns before the generator is reapplied.
    if (!m_effect || m_effect->m_saturation == value)
        return;
    m_effect->m_saturation = value;
    Reapply(m_generator, m_preview);
}
