/*
 * Specialises the colour wheel for the RGBW editor. It comes in two sizes, each with its own
 * picture and minimum side, and shows its faders as RGB or inverted as CMY. The white level is
 * either held as set or recomputed from the colour by the chosen white curve. SetColor stores the
 * white level and the silent flag before applying the RGB, so FollowFaders sees both. FollowFaders
 * then reports the colour and white level to the parent editor.
 */
#include "ColorCircleCtrl.h"

#include "ColorPresetCtrl.h"
#include "SliderCtrl.h"

namespace {

const QString kPicture = QStringLiteral(":/Orvane/Images/ColorPicker/ColorPicker.png");
const QString kBigPicture = QStringLiteral(":/Orvane/Images/ColorPicker/ColorPickerWide.png");
constexpr int kMinimumSide = 180;
constexpr int kBigMinimumSide = 260;

} // namespace

CColorCircleCtrl::CColorCircleCtrl(bool cmy, bool big, CSliderCtrl* red, CSliderCtrl* green,
                                   CSliderCtrl* blue, CSliderCtrl* white, QWidget* parent)
    : CColorWheel(big ? kBigRadius : kRadius, big ? kBigPicture : kPicture, parent), m_cmy(cmy),
      m_big(big), m_hasWhite(white != nullptr), m_red(red), m_green(green), m_blue(blue),
      m_whiteFader(white)
{
    const int side = big ? kBigMinimumSide : kMinimumSide;
    setMinimumSize(side, side);
}

CColorCircleCtrl::~CColorCircleCtrl() = default;

void CColorCircleCtrl::SetColor(quint8 red, quint8 green, quint8 blue, quint8 white, bool silent)
{
    // m_silent is cleared again after ApplyRgb, so only this one change goes unreported.
    m_silent = silent;
    m_white = white;
    ApplyRgb({red, green, blue});   // automatic white replaces m_white here
    m_silent = false;
}

void CColorCircleCtrl::SetWhiteCurve(int curve)
{
    m_whiteCurve = curve;
    Refresh();
}

void CColorCircleCtrl::FollowFaders()
{
    const RgbColor rgb = Rgb();
    // A CMY fader shows how much of the colour its filter takes away.
    auto show = [this](CSliderCtrl* fader, int component) {
        if (fader)
            fader->SetValue(m_cmy ? 255 - component : component);
    };
    show(m_red, rgb.red);
    show(m_green, rgb.green);
    show(m_blue, rgb.blue);
    if (m_hasWhite) {
        if (m_whiteCurve != kWhiteManual)
            m_white = WhiteFromRgb(quint8(rgb.red), quint8(rgb.green), quint8(rgb.blue), m_whiteCurve);
        // m_whiteFader is non-null whenever m_hasWhite is set, because both come from the same
        // constructor argument.
        m_whiteFader->SetValue(m_white);
    }
    if (m_silent)
        return;
    if (auto* editor = qobject_cast<CColorPresetCtrl*>(parentWidget()))
        editor->ReportColor(quint8(rgb.red), quint8(rgb.green), quint8(rgb.blue), m_white);
}

QColor CColorCircleCtrl::SwatchColor() const
{
    // With white, the swatch is the colour mixed by MixWithGrey at the white level; without white,
    // it is the plain wheel colour.
    return m_hasWhite ? MixWithGrey(Color(), m_white) : Color();
}
