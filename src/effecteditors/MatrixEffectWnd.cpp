/*
 * Builds the matrix animation editor: it creates a CMatrixAnimEffect sized to the matrix, binds it
 * to the generator, and fills the preview, colour chooser, pattern controls and faders from the
 * record, or from a static default record when the generator refuses it. Each slot writes one
 * field of the record and then regenerates through MatrixEditorParts, which stops the preview,
 * renders again and restarts it; speed only changes the step time and intensity only re-applies.
 * Every slot that writes the record returns while m_effect is null, so a refused record leaves the
 * controls without effect. m_comboGuard covers a pattern forcing its colour count, and
 * m_colorGuard covers a cell's colour being shown on the colour editor.
 */
#include "MatrixEffectWnd.h"

#include "ColorChooser.h"
#include "ColorPresetCtrl.h"
#include "Effect.h"
#include "EffectGenerator.h"
#include "FittedText.h"
#include "MatrixEditorParts.h"
#include "MatrixPreviewWnd.h"
#include "SliderCtrl.h"
#include "TextList.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QPushButton>

#include <iterator>

using namespace MatrixEditorParts;

namespace {

// Number of cells in the chooser and of the record's colours read below; also the Num. fader's
// maximum.
constexpr int kColorSlots = 10;
// With v from 1 to 20 the step time spans 840 ms down to 40 ms.
constexpr int kMaxSpeed = 20;           // speed v: step time (21 - v) x 40 ms

// Pattern names by kind; the last one is "Wave" followed by " 2".
constexpr int kKindTexts[] = {223, 224, 225, 226, 227, 216, 217, 217};

// Which controls a pattern uses, and the count it fixes (0: the user's).
struct SKindState
{
    // Whether the direction button and the fade, loop and vertical boxes are enabled for the
    // pattern.
    bool direction, fade, loop, vertical;
    // Colour count forced by the pattern; 0 leaves the Num. fader enabled and the user's count in
    // force.
    int fixedNumber;
};

SKindState KindState(int kind)
{
    // Combo index to controls; indices 5 to 7 all take the default, with every control enabled and
    // a free count.
    switch (kind) {
    case 0: case 1: return {true, true, true, false, 0};      // Circles, Rhombus
    case 2: return {false, false, false, true, 2};            // Fountain
    case 3: return {true, true, true, false, 2};              // Headlight
    case 4: return {true, false, true, false, 3};             // Border Lines
    default: return {true, true, true, true, 0};              // Rainbow, Wave, Wave 2
    }
}

} // namespace

CMatrixEffectWnd::CMatrixEffectWnd(EffectGenerator* generator, CMatrix* matrix,
                                   CColorPresetCtrl* colorCtrl, bool intensityOnly,
                                   QWidget* parent)
    : CEffectWnd(generator, parent), m_matrix(matrix), m_colorCtrl(colorCtrl)
{
    Q_INIT_RESOURCE(matrix_effect_images);
    // Zero rows and columns when no matrix is given.
    const int rows = Rows(matrix);
    const int columns = Columns(matrix);
    bool subtractive = false, white = false;
    SelectionColorFlags(subtractive, white);
    // The raw pointer is handed to SetEffect, which takes it; after a refusal it has already been
    // deleted, so only the null is kept.
    m_effect = new CMatrixAnimEffect(rows, columns, kStepTime, subtractive, white, intensityOnly);
    // A record made for another target count is refused and deleted; the
    // editor then shows the defaults and changes nothing.
    if (!generator->SetEffect(m_effect, EffectGenerator::kModeColor))
        m_effect = nullptr;
    // Built once and used only for the controls' starting values when no record is bound; it is
    // never written, since every slot returns while m_effect is null.
    static const CMatrixAnimEffect kDefaults(0, 0, kStepTime, false, false, false);
    const CMatrixAnimEffect& e = m_effect ? *m_effect : kDefaults;

    m_preview = new CMatrixPreviewWnd(generator, intensityOnly);
    m_preview->setObjectName(QStringLiteral("preview"));
    // The preview plays at the record's step time from the start.
    m_preview->m_interval = e.m_stepTime;
    if (m_colorCtrl) {
        const SColor& c = e.m_colors[0];
        // The colour editor starts on cell 0's colour; the connection is made after this call, so
        // this setting does not reach OnColorChanged.
        m_colorCtrl->SetColor(c.r, c.g, c.b, c.w, true);
        connect(m_colorCtrl, &CColorPresetCtrl::colorChanged, this, &CMatrixEffectWnd::OnColorChanged);
    }

    auto* colors = new QGroupBox(GetText(kTextColors), this);
    // All ten cells are created, with e.m_number of them shown.
    m_chooser = new CColorChooser(kColorSlots, e.m_number, colors);
    m_chooser->setObjectName(QStringLiteral("colors"));
    for (int i = 0; i < kColorSlots; ++i)
        m_chooser->SetColor(i, Cell(e.m_colors[size_t(i)]));
    auto* colorsLayout = new QHBoxLayout(colors);
    colorsLayout->addWidget(m_chooser);
    colorsLayout->addStretch();

    auto* properties = new QGroupBox(GetText(148), this);   // "Properties"
    m_combo = new QComboBox(properties);
    m_combo->setObjectName(QStringLiteral("kind"));
    for (size_t i = 0; i < std::size(kKindTexts); ++i)
        m_combo->addItem(i == 7 ? GetText(kKindTexts[i]) + QStringLiteral(" 2") : GetText(kKindTexts[i]));
    // Set before the signals are connected, so it does not run OnComboChanged; the constructor
    // calls that slot itself at the end.
    m_combo->setCurrentIndex(e.m_kind);
    m_direction = new QPushButton(properties);
    m_direction->setObjectName(QStringLiteral("direction"));
    m_direction->setFixedSize(32, 24);
    m_fade = new QCheckBox(GetText(220), properties);       // "Fade transition"
    m_fade->setObjectName(QStringLiteral("fade"));
    m_fade->setChecked(e.m_fade);
    m_loop = new QCheckBox(GetText(221), properties);       // "Loop"
    m_loop->setObjectName(QStringLiteral("loop"));
    m_loop->setChecked(e.m_loop);
    m_vertical = new QCheckBox(GetText(283), properties);   // "Vertical"
    m_vertical->setObjectName(QStringLiteral("vertical"));
    m_vertical->setChecked(e.m_vertical);
    auto* propertiesLayout = new QGridLayout(properties);
    propertiesLayout->addWidget(m_combo, 0, 0);
    propertiesLayout->addWidget(m_direction, 0, 1);
    propertiesLayout->addWidget(m_fade, 1, 0);
    propertiesLayout->addWidget(m_loop, 1, 1);
    propertiesLayout->addWidget(m_vertical, 2, 0);
    propertiesLayout->setVerticalSpacing(0);
    SetFixedHeightForFonts(properties, 100);

    auto* parameters = new QGroupBox(GetText(kTextParameters), this);
    // Num. runs from 2 to kColorSlots; a pattern with a fixed count moves it through
    // OnComboChanged.
    m_num = Slider(QStringLiteral("Num."), 2, kColorSlots, e.m_number, QStringLiteral("num"), parameters);
    // Size goes up to the larger matrix side, but never below 1, so an empty matrix still gets a
    // valid range.
    m_size = Slider(QStringLiteral("Size"), 1, qMax(1, qMax(rows, columns)), e.m_size,
                    QStringLiteral("size"), parameters);
    // Fader position from the step time: 120 ms gives 21 - 3 = 18.
    m_speed = Slider(GetText(kTextSpeed), 1, kMaxSpeed, SpeedOf(e.m_stepTime, kMaxSpeed),
                     QStringLiteral("speed"), parameters);
    auto* intensity = new QGroupBox(GetText(kTextIntensity), parameters);
    // Intensity runs from 10 to 100.
    m_intensity = Slider(QStringLiteral("Int."), 10, 100, e.m_intensity, QStringLiteral("intensity"), intensity);
    auto* intensityLayout = new QHBoxLayout(intensity);
    intensityLayout->addWidget(m_intensity);
    auto* parametersLayout = new QHBoxLayout(parameters);
    parametersLayout->addWidget(m_num);
    parametersLayout->addWidget(m_size);
    parametersLayout->addWidget(m_speed);
    parametersLayout->addWidget(intensity);

    auto* left = new QVBoxLayout;
    // The preview group takes the spare height.
    left->addWidget(PreviewGroup(m_preview, this), 1);
    left->addWidget(colors);
    left->addWidget(properties);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addWidget(parameters);

    // Connected only after every control holds the record's values, so filling them in above
    // triggers no slot.
    connect(m_chooser, &CColorChooser::selChanged, this, &CMatrixEffectWnd::OnSelColorChanged);
    connect(m_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CMatrixEffectWnd::OnComboChanged);
    connect(m_direction, &QPushButton::pressed, this, &CMatrixEffectWnd::OnSwitchDirection);
    connect(m_num, &CSliderCtrl::valueChanged, this, &CMatrixEffectWnd::OnNumValueChanged);
    connect(m_size, &CSliderCtrl::valueChanged, this, &CMatrixEffectWnd::OnSizeValueChanged);
    connect(m_speed, &CSliderCtrl::valueChanged, this, &CMatrixEffectWnd::OnSpeedValueChanged);
    connect(m_intensity, &CSliderCtrl::valueChanged, this, &CMatrixEffectWnd::OnIntensityChanged);
    connect(m_fade, &QCheckBox::stateChanged, this, &CMatrixEffectWnd::OnCheckFade);
    connect(m_loop, &QCheckBox::stateChanged, this, &CMatrixEffectWnd::OnCheckComeBack);
    connect(m_vertical, &QCheckBox::stateChanged, this, &CMatrixEffectWnd::OnCheckVertical);

    ShowDirection();
    // Applies the starting pattern's enabled controls and fixed count, then renders the first
    // frames from step 0.
    OnComboChanged(e.m_kind);
}

void CMatrixEffectWnd::UpdateFromEffect(int elapsedMs)
{
    // The effects window's tick only drives the preview clock; nothing is rendered here.
    m_preview->Tick(elapsedMs);
}

void CMatrixEffectWnd::Regenerate(bool reset)
{
    // Without a bound record there is nothing to render.
    if (m_effect)
        MatrixEditorParts::Regenerate(m_generator, m_preview, reset);
}

void CMatrixEffectWnd::ShowDirection()
{
    // A non-zero m_direction shows the left arrow; without a record the right arrow is shown.
    const bool left = m_effect && m_effect->m_direction;
    m_direction->setIcon(QIcon(left ? QStringLiteral(":/Orvane/Images/Icons/DirLeft.png")
                                    : QStringLiteral(":/Orvane/Images/Icons/DirRight.png")));
}

void CMatrixEffectWnd::OnComboChanged(int kind)
{
    if (!m_effect)
        return;
    m_effect->m_kind = kind;
    const SKindState state = KindState(kind);
    m_direction->setEnabled(state.direction);
    m_fade->setEnabled(state.fade);
    m_loop->setEnabled(state.loop);
    m_vertical->setEnabled(state.vertical);
    // The fader is disabled for a pattern that fixes the count, e.g. Fountain fixes it at 2.
    m_num->setEnabled(state.fixedNumber == 0);
    if (state.fixedNumber != 0) {
        // Raised because SetValue on Num. reports the move, and OnNumValueChanged would otherwise
        // resize the chooser and render a second time.
        m_comboGuard = true;
        m_effect->m_number = state.fixedNumber;
        m_num->SetValue(state.fixedNumber);
        m_chooser->SetNumColors(state.fixedNumber);
        m_comboGuard = false;
    }
    // A new pattern restarts from step 0; the other slots keep the preview's position.
    Regenerate(true);
}

void CMatrixEffectWnd::OnCheckFade(int state)
{
    if (!m_effect)
        return;
    m_effect->m_fade = state == Qt::Checked;
    Regenerate();
}

void CMatrixEffectWnd::OnCheckComeBack(int state)
{
    if (!m_effect)
        return;
    m_effect->m_loop = state == Qt::Checked;
    Regenerate();
}

void CMatrixEffectWnd::OnCheckVertical(int state)
{
    if (!m_effect)
        return;
    m_effect->m_vertical = state == Qt::Checked;
    Regenerate();
}

void CMatrixEffectWnd::OnNumValueChanged(int value)
{
    // The fader reports one move twice (spin box and slider).
    if (m_comboGuard || !m_effect || m_effect->m_number == value)
        return;
    // The chooser shows exactly m_number cells; the colours of hidden cells stay in the record.
    m_effect->m_number = value;
    m_chooser->SetNumColors(value);
    Regenerate();
}

void CMatrixEffectWnd::OnSizeValueChanged(int value)
{
    // A repeated report of the same size returns before rendering.
    if (!m_effect || m_effect->m_size == value)
        return;
    m_effect->m_size = value;
    Regenerate();
}

void CMatrixEffectWnd::OnSpeedValueChanged(int value)
{
    if (!m_effect)
        return;
    // Only the step time and the preview interval change; the rendered frames are kept.
    SetSpeed(m_effect, m_preview, kMaxSpeed, value);
}

void CMatrixEffectWnd::OnIntensityChanged(int value)
{
    // Repeated values are filtered inside SetIntensity.
    if (m_effect)
        SetIntensity(m_effect, m_generator, m_preview, value);
}

void CMatrixEffectWnd::OnSwitchDirection()
{
    if (!m_effect)
        return;
    // The record is flipped before the icon is redrawn from it and the frames are rendered again.
    m_effect->m_direction = !m_effect->m_direction;
    ShowDirection();
    Regenerate();
}

void CMatrixEffectWnd::OnColorChanged(uchar r, uchar g, uchar b, uchar w)
{
    // Ignores the echo raised while ShowCellOnEditor moves the colour editor, and any change
    // without a record.
    if (m_colorGuard || !m_effect)
        return;
    const SColor color{r, g, b, w};
    // The lambda captures color by reference; it runs only inside this call.
    ColorSelectedCells(m_chooser, color, [&](int i) { m_effect->m_colors[size_t(i)] = color; });
    Regenerate();
}

void CMatrixEffectWnd::OnSelColorChanged(int cell)
{
    // Shows the newly selected cell's colour on the colour editor; does nothing without one.
    ShowCellOnEditor(m_colorCtrl, m_chooser, cell, m_colorGuard);
}
