/*
 * Makes a captionless level fader and gives its background the two tints.
 */
#include "ColorFaders.h"

#include "SliderCtrl.h"

CSliderCtrl* MakeLevelFader(const QColor& bottom, const QColor& top, QWidget* parent, bool wide)
{
    auto* fader = new CSliderCtrl(QString(), wide, parent);
    fader->SetColors(bottom, top);
    return fader;
}
