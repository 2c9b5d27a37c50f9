/*
 * Specialises the colour wheel for the RGB picker. After each colour change it pushes red, green
 * and blue into whichever faders were given. Unless a silent change is running, it then emits the
 * parent picker's colorChanged. Pressing the swatch starts a colour drag only when dragging was
 * enabled.
 */
#include "ColorCircle.h"

#include "ColorDrag.h"
#include "ColorPicker.h"
#include "SliderCtrl.h"

namespace {

const QString kPicture = QStringLiteral(":/Orvane/Images/Patch/ColorPicker/ColorPicker.png");
constexpr int kMinimumSide = 180;

} // namespace

CColorCircle::CColorCircle(CSliderCtrl* red, CSliderCtrl* green, CSliderCtrl* blue, bool dragEnabled,
                           QWidget* parent)
    : CColorWheel(kRadius, kPicture, parent), m_dragEnabled(dragEnabled), m_red(red), m_green(green),
      m_blue(blue)
{
    setMinimumSize(kMinimumSide, kMinimumSide);
}

CColorCircle::~CColorCircle() = default;

void CColorCircle::FollowFaders()
{
    const RgbColor rgb = Rgb();
    if (m_red)
        m_red->SetValue(rgb.red);
    if (m_green)
        m_green->SetValue(rgb.green);
    if (m_blue)
        m_blue->SetValue(rgb.blue);
    if (m_silent)
        return;
    // The signal belongs to the picker and is emitted from here. A parent that is not a
    // CColorPicker gets no report.
    if (auto* picker = qobject_cast<CColorPicker*>(parentWidget()))
        emit picker->colorChanged(uchar(rgb.red), uchar(rgb.green), uchar(rgb.blue));
}

void CColorCircle::PressSwatch()
{
    if (!m_dragEnabled)
        return;
    StartColorDrag(this, Color());
    // The drop took the button's release; faders must not stay locked out.
    EndPress();
}
