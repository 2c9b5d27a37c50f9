/*
 * Builds the text editor's controls from the bound CMatrixTextEffect. Each control's change is
 * written straight into that effect, and MatrixEditorParts then renders the frames and the preview
 * again. When the generator refuses the effect, m_effect stays null: the controls start from a
 * default effect and every handler returns early. The colour chooser holds two cells, text colour
 * at 0 and background at 1, and the effects window's colour editor edits whichever cells are
 * selected. Two guard flags keep the editor's own moves of controls from being handled as user
 * edits.
 */
#include "TextEffectWnd.h"

#include "ColorChooser.h"
#include "ColorPresetCtrl.h"
#include "ControlSeams.h"
#include "Effect.h"
#include "EffectGenerator.h"
#include "FittedText.h"
#include "MatrixEditorParts.h"
#include "MatrixPreviewWnd.h"
#include "SliderCtrl.h"
#include "TextList.h"

#include <QBoxLayout>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace MatrixEditorParts;

namespace {

constexpr int kMaxSpeed = 10;           // speed v: step time (11 - v) x 40 ms
constexpr int kTextText = 241;          // "Text"
constexpr int kTextOffset = 281;        // "Offset"
constexpr int kTextHorizontal = 282;    // "Horizontal"
constexpr int kTextVertical = 283;      // "Vertical"

} // namespace

CTextEffectWnd::CTextEffectWnd(EffectGenerator* generator, CMatrix* matrix,
                               CColorPresetCtrl* colorCtrl, bool intensityOnly, QWidget* parent)
    : CEffectWnd(generator, parent), m_colorCtrl(colorCtrl)
{
    Q_INIT_RESOURCE(matrix_effect_images);
    const int rows = Rows(matrix);
    const int columns = Columns(matrix);
    // Both flags start false and are filled in by SelectionColorFlags.
    bool subtractive = false, white = false;
    SelectionColorFlags(subtractive, white);
    m_effect = new CMatrixTextEffect(rows, columns, kStepTime, subtractive, white, intensityOnly);
    // A record made for another target count is refused and deleted.
    if (!generator->SetEffect(m_effect, EffectGenerator::kModeColor))
        m_effect = nullptr;
    // Rows and columns of 0 make this only a source of starting values for the controls; being
    // static, it is built once and shared by every editor.
    static const CMatrixTextEffect kDefaults(0, 0, kStepTime, false, false, false);
    const CMatrixTextEffect& e = m_effect ? *m_effect : kDefaults;

    m_preview = new CMatrixPreviewWnd(generator, intensityOnly);
    m_preview->setObjectName(QStringLiteral("preview"));
    // The preview steps at the effect's step time.
    m_preview->m_interval = e.m_stepTime;
    if (m_colorCtrl)
        connect(m_colorCtrl, &CColorPresetCtrl::colorChanged, this, &CTextEffectWnd::OnColorChanged);

    auto* textGroup = new QGroupBox(GetText(kTextText), this);
    m_text = new QLineEdit(e.m_text, textGroup);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setAlignment(Qt::AlignCenter);
    SetMinimumWidthForText(m_text, e.m_text);   // the language's "Enter your text here" whole
    m_font = new QPushButton(textGroup);
    m_font->setObjectName(QStringLiteral("font"));
    m_font->setFixedSize(32, 32);
    m_font->setIcon(QIcon(QStringLiteral(":/Orvane/Images/Icons/Font.png")));
    auto* textLayout = new QHBoxLayout(textGroup);
    textLayout->addWidget(m_text, 1);
    textLayout->addWidget(m_font);

    auto* colors = new QGroupBox(GetText(kTextColors), this);
    m_chooser = new CColorChooser(2, 2, colors);
    m_chooser->setObjectName(QStringLiteral("colors"));
    m_chooser->SetColor(0, Cell(e.m_textColor));
    m_chooser->SetColor(1, Cell(e.m_backColor));
    auto* colorsLayout = new QHBoxLayout(colors);
    colorsLayout->addWidget(m_chooser);
    colorsLayout->addStretch();

    auto* offset = new QGroupBox(GetText(kTextOffset), this);
    m_horizontal = new QSpinBox(offset);
    m_horizontal->setObjectName(QStringLiteral("horizontal"));
    // Offsets run from minus to plus the matrix size, so the text can be pushed wholly past either
    // edge; with a null effect the range still follows the matrix.
    m_horizontal->setRange(-columns, columns);
    m_horizontal->setValue(e.m_hOffset);
    m_vertical = new QSpinBox(offset);
    m_vertical->setObjectName(QStringLiteral("vertical"));
    m_vertical->setRange(-rows, rows);
    m_vertical->setValue(e.m_vOffset);
    auto* offsetLayout = new QGridLayout(offset);
    offsetLayout->addWidget(new QLabel(GetText(kTextHorizontal), offset), 0, 0);
    offsetLayout->addWidget(m_horizontal, 0, 1);
    offsetLayout->addWidget(new QLabel(GetText(kTextVertical), offset), 1, 0);
    offsetLayout->addWidget(m_vertical, 1, 1);

    auto* motion = new QGroupBox(JoinedTitle({kTextDirection, kTextIntensity, kTextSpeed}), this);
    // The speed fader starts from the stored step time, converted by SpeedOf onto the scale 1 to
    // kMaxSpeed.
    m_speed = Slider(GetText(kTextSpeed), 1, kMaxSpeed, SpeedOf(e.m_stepTime, kMaxSpeed),
                     QStringLiteral("speed"), motion);
    m_intensity = Slider(QStringLiteral("Int."), 10, 100, e.m_intensity, QStringLiteral("intensity"), motion);
    m_direction = new CDirectionCtrl(e.m_direction, motion);
    m_direction->setObjectName(QStringLiteral("direction"));
    auto* motionLayout = new QHBoxLayout(motion);
    motionLayout->addWidget(m_direction, 0, Qt::AlignVCenter);
    motionLayout->addWidget(m_intensity);
    motionLayout->addWidget(m_speed);

    auto* right = new QVBoxLayout;
    right->addWidget(textGroup);
    right->addWidget(colors);
    right->addWidget(offset);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(PreviewGroup(m_preview, this), 1);
    top->addLayout(right);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top, 1);
    main->addWidget(motion);

    connect(m_text, &QLineEdit::textEdited, this, &CTextEffectWnd::OnTextEdited);
    connect(m_font, &QPushButton::pressed, this, &CTextEffectWnd::OnFont);
    connect(m_chooser, &CColorChooser::selChanged, this, &CTextEffectWnd::OnSelColorChanged);
    connect(m_horizontal, QOverload<int>::of(&QSpinBox::valueChanged), this, &CTextEffectWnd::OnHorzOffsetChanged);
    connect(m_vertical, QOverload<int>::of(&QSpinBox::valueChanged), this, &CTextEffectWnd::OnVertOffsetChanged);
    connect(m_speed, &CSliderCtrl::valueChanged, this, &CTextEffectWnd::OnSpeedValueChanged);
    connect(m_intensity, &CSliderCtrl::valueChanged, this, &CTextEffectWnd::OnIntensityChanged);
    connect(m_direction, &CDirectionCtrl::dirChanged, this, &CTextEffectWnd::OnDirectionChanged);

    // Puts cell 0's colour, the text colour, on the colour editor before any edit arrives.
    OnSelColorChanged(0);
    // The first render passes reset, as every direction change does.
    Regenerate(true);
}

void CTextEffectWnd::UpdateFromEffect(int elapsedMs)
{
    m_preview->Tick(elapsedMs);
}

void CTextEffectWnd::Regenerate(bool reset)
{
    // With no bound effect there is nothing to render, so every handler's Regenerate call does
    // nothing.
    if (m_effect)
        MatrixEditorParts::Regenerate(m_generator, m_preview, reset);
}

void CTextEffectWnd::OnTextEdited(const QString& text)
{
    if (!m_effect)
        return;
    m_effect->m_text = text;
    Regenerate();
}

void CTextEffectWnd::OnFont()
{
    if (!m_effect)
        return;
    QFontDialog dialog(m_effect->m_font, this);
    // The dialog runs through ControlSeams; a cancelled dialog leaves the font and the frames
    // unchanged.
    if (ControlSeams().Exec(&dialog) != QDialog::Accepted)
        return;
    m_effect->m_font = dialog.selectedFont();
    Regenerate();
}

void CTextEffectWnd::OnHorzOffsetChanged(int value)
{
    // m_guard drops the valueChanged that OnDirectionChanged causes when it zeroes this box, since
    // that handler has already set the offset and regenerates once itself.
    if (m_guard || !m_effect)
        return;
    m_effect->m_hOffset = value;
    Regenerate();
}

void CTextEffectWnd::OnVertOffsetChanged(int value)
{
    if (m_guard || !m_effect)
        return;
    m_effect->m_vOffset = value;
    Regenerate();
}

void CTextEffectWnd::OnSpeedValueChanged(int value)
{
    if (!m_effect)
        return;
    // SetSpeed takes the whole change; this handler calls no Regenerate of its own.
    SetSpeed(m_effect, m_preview, kMaxSpeed, value);
}

void CTextEffectWnd::OnIntensityChanged(int value)
{
    if (m_effect)
        SetIntensity(m_effect, m_generator, m_preview, value);
}

void CTextEffectWnd::OnDirectionChanged(eDirection direction)
{
    if (!m_effect)
        return;
    m_effect->m_direction = direction;
    m_guard = true;
    // Example: eDirLeft zeroes and disables the horizontal box and leaves the vertical one
    // enabled; a direction that is neither sideways nor up-down enables both boxes.
    const bool sideways = direction == eDirLeft || direction == eDirRight;
    const bool upDown = direction == eDirUp || direction == eDirDown;
    // A scroll moves the text along its own axis: that offset is 0 and fixed.
    if (sideways) {
        m_effect->m_hOffset = 0;
        m_horizontal->setValue(0);
    }
    if (upDown) {
        m_effect->m_vOffset = 0;
        m_vertical->setValue(0);
    }
    m_horizontal->setEnabled(!sideways);
    m_vertical->setEnabled(!upDown);
    m_guard = false;
    // Unlike the offset handlers, this passes reset, since the direction and possibly an offset
    // changed together.
    Regenerate(true);
}

void CTextEffectWnd::OnColorChanged(uchar r, uchar g, uchar b, uchar w)
{
    // m_colorGuard is set while this editor pushes a chooser cell to the colour editor, so that
    // echo is not written back as an edit.
    if (m_colorGuard || !m_effect)
        return;
    const SColor color{r, g, b, w};
    // Only the selected chooser cells take the colour; index 0 sets the text colour and any other
    // index the background.
    ColorSelectedCells(m_chooser, color,
                       [&](int i) { (i == 0 ? m_effect->m_textColor : m_effect->m_backColor) = color; });
    Regenerate();
}

void CTextEffectWnd::OnSelColorChanged(int cell)
{
    // Passes m_colorGuard, the flag OnColorChanged checks, along with the colour editor, which may
    // be null.
    ShowCellOnEditor(m_colorCtrl, m_chooser, cell, m_colorGuard);
}
