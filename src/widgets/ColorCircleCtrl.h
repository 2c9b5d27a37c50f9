// The wheel of the RGBW colour editor (CColorPresetCtrl): the RGB picker's
// wheel widened to a white level, to cyan/magenta/yellow faders and to the
// automatic white of the settings. It reports through the editor, so it is
// always built with the editor as its parent. The swatch shows the colour lit
// by the white level and drags nothing.
#pragma once

#include "ColorWheel.h"

class CSliderCtrl;

class CColorCircleCtrl : public CColorWheel
{
    Q_OBJECT

public:
    static constexpr int kRadius = 80;
    static constexpr int kBigRadius = 120;   // live board

    // The faders are the editor's, not owned, and may be null (white is null
    // for an editor without white).
    CColorCircleCtrl(bool cmy, bool big, CSliderCtrl* red, CSliderCtrl* green, CSliderCtrl* blue,
                     CSliderCtrl* white, QWidget* parent);
    ~CColorCircleCtrl() override;

    using CColorWheel::SetColor;
    // The presets panel and the effect editors push colours this way. Unlike
    // the colour form it runs even inside a silent change. With automatic
    // white the white byte is replaced by the computed level.
    void SetColor(quint8 red, quint8 green, quint8 blue, quint8 white, bool silent);

    quint8 White() const { return m_white; }
    // The white level the next colour set again keeps; no refresh.
    void SetWhite(quint8 white) { m_white = white; }
    bool IsCmy() const { return m_cmy; }
    bool HasWhite() const { return m_hasWhite; }
    bool IsBig() const { return m_big; }

    // kWhiteManual or an automatic curve; the faders follow and the markers
    // move, reported unless a silent change runs.
    int WhiteCurve() const { return m_whiteCurve; }
    void SetWhiteCurve(int curve);
    // Only sets it, for a refresh that comes later.
    void StoreWhiteCurve(int curve) { m_whiteCurve = curve; }

protected:
    void FollowFaders() override;
    QColor SwatchColor() const override;

private:
    bool m_cmy;
    bool m_big;
    bool m_hasWhite;
    quint8 m_white = 0;
    CSliderCtrl* m_red;
    CSliderCtrl* m_green;
    CSliderCtrl* m_blue;
    CSliderCtrl* m_whiteFader;
    int m_whiteCurve = kWhiteManual;
};
