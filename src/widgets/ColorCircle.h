// The wheel of the RGB picker (CColorPicker): it moves the picker's red,
// green and blue faders and reports through the picker's colorChanged, so it
// is always built with the picker as its parent. With dragging enabled its
// swatch drags the colour into the profile editor's preset lists.
#pragma once

#include "ColorWheel.h"

class CColorPicker;
class CSliderCtrl;

class CColorCircle : public CColorWheel
{
    Q_OBJECT

public:
    static constexpr int kRadius = 80;

    // The faders are the picker's, not owned, and may be null.
    CColorCircle(CSliderCtrl* red, CSliderCtrl* green, CSliderCtrl* blue, bool dragEnabled,
                 QWidget* parent);
    ~CColorCircle() override;

protected:
    void FollowFaders() override;
    void PressSwatch() override;

private:
    bool m_dragEnabled;
    CSliderCtrl* m_red;
    CSliderCtrl* m_green;
    CSliderCtrl* m_blue;
};
