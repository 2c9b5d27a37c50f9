/*
 * Lays out the RGB picker: three level faders on the left, and on the right a column of the fixed
 * colour bar, the wheel and the saved colour bar. The wheel holds the colour; the faders are
 * handed to it when it is built, and SetColor and Color just forward to it. Fader moves come back
 * through the three slots, which rebuild the colour from the wheel's other two components.
 */
#include "ColorPicker.h"

#include "ColorCellBar.h"
#include "ColorCircle.h"
#include "ColorFaders.h"
#include "ColorPresetBar.h"
#include "ControlLook.h"
#include "SliderCtrl.h"

#include <QBoxLayout>
#include <QPainter>

namespace {

// Cell i of the fixed bar shows entry i, filled row by row.
const QColor kFixedColors[CColorPicker::kBarCells] = {
    {255, 0, 0},     {255, 0, 255}, {0, 0, 255},   {0, 255, 255},   // red, magenta, blue, cyan
    {0, 255, 0},     {255, 255, 0}, {255, 255, 255}, {192, 192, 192},   // green, yellow, white, light grey
    {128, 0, 0},     {128, 0, 128}, {0, 0, 128},   {0, 128, 128},   // the dark ones
    {0, 128, 0},     {128, 128, 0}, {160, 160, 164}, {128, 128, 128},   // ..., grey, dark grey
};

constexpr int kMinimumWidth = 380;
constexpr int kMinimumHeight = 310;

} // namespace

CColorPicker::CColorPicker(bool dragEnabled, QWidget* parent) : QWidget(parent)
{
    // The faders are made first because the wheel's constructor takes them.
    m_red = MakeLevelFader(kRedFaderBottom, kRedFaderTop, this);
    m_green = MakeLevelFader(kGreenFaderBottom, kGreenFaderTop, this);
    m_blue = MakeLevelFader(kBlueFaderBottom, kBlueFaderTop, this);
    connect(m_red, &CSliderCtrl::valueChanged, this, &CColorPicker::OnRValueChanged);
    connect(m_green, &CSliderCtrl::valueChanged, this, &CColorPicker::OnGValueChanged);
    connect(m_blue, &CSliderCtrl::valueChanged, this, &CColorPicker::OnBValueChanged);

    m_fixedBar = new CColorPresetBar(kBarCells, false, dragEnabled, this);
    m_savedBar = new CColorPresetBar(kBarCells, true, dragEnabled, this);
    for (int i = 0; i < kBarCells; ++i) {
        m_fixedBar->SetCellColor(i, kFixedColors[i]);
        // The user's bar starts with the saved colours that SavedColor returns.
        m_savedBar->SetCellColor(i, SavedColor(i));
    }

    m_wheel = new CColorCircle(m_red, m_green, m_blue, dragEnabled, this);

    auto* faders = new QHBoxLayout;
    faders->setContentsMargins(0, 0, 0, 0);
    faders->setSpacing(2);
    faders->addWidget(m_red);
    faders->addWidget(m_green);
    faders->addWidget(m_blue);
    auto* wheelColumn = new QVBoxLayout;
    wheelColumn->setContentsMargins(0, 0, 0, 0);
    wheelColumn->setSpacing(0);
    wheelColumn->addWidget(m_fixedBar);
    // The two stretches keep the wheel centred between the bars when the picker grows.
    wheelColumn->addStretch();
    wheelColumn->addWidget(m_wheel);
    wheelColumn->addStretch();
    wheelColumn->addWidget(m_savedBar);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(6, 6, 2, 6);
    outer->addLayout(faders);
    outer->addLayout(wheelColumn);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // Set silently, so the starting white is in place without reporting a change.
    m_wheel->SetColor(Qt::white, true);
}

CColorPicker::~CColorPicker() = default;

void CColorPicker::SetColor(const QColor& color, bool silent)
{
    m_wheel->SetColor(color, silent);
}

QColor CColorPicker::Color() const
{
    return m_wheel->Color();
}

// While the wheel is pressed it alone decides: the faders only echo it.
void CColorPicker::OnRValueChanged(int v)
{
    if (m_wheel->IsPressed())
        return;
    // Only the moved component changes; the other two come from the wheel, and the change is
    // passed on non-silently.
    const RgbColor rgb = m_wheel->Rgb();
    m_wheel->SetColor(QColor(v, rgb.green, rgb.blue), false);
}

void CColorPicker::OnGValueChanged(int v)
{
    if (m_wheel->IsPressed())
        return;
    const RgbColor rgb = m_wheel->Rgb();
    m_wheel->SetColor(QColor(rgb.red, v, rgb.blue), false);
}

void CColorPicker::OnBValueChanged(int v)
{
    if (m_wheel->IsPressed())
        return;
    const RgbColor rgb = m_wheel->Rgb();
    m_wheel->SetColor(QColor(rgb.red, rgb.green, v), false);
}

void CColorPicker::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setPen(kOutlineColor);
    // Shrinking by one keeps the outline's right and bottom edges inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
