/*
 * Draws a wide fader as a fixed 16 px track centred on the base style's groove, with the cursor
 * picture centred on the base style's handle. Other complex controls, and options that are not
 * slider options, go to the proxied style. Groove and handle come from baseStyle, so their places
 * follow it.
 */
#include "WideSliderStyle.h"

#include "ControlLook.h"

#include <QPainter>
#include <QStyleOptionSlider>

#include <algorithm>

namespace {

const QColor kTrackFill(200, 200, 200);
const QColor kTrackInner(100, 100, 100);
constexpr int kTrackHalfWidth = 8;       // the track is 16 px wide
constexpr int kCursorHalfWidth = 19;     // the cursor picture is 38 x 16
constexpr int kCursorHalfHeight = 8;
constexpr int kCursorHeight = 16;

} // namespace

CWideSliderStyle::CWideSliderStyle() = default;

CWideSliderStyle::~CWideSliderStyle() = default;

void CWideSliderStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                          QPainter* painter, const QWidget* widget) const
{
    const QPixmap& cursor = ControlPicture(QStringLiteral(":/Orvane/Images/Icons/SliderCursor.png"));
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_Slider || !slider) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Without the handle sub-control nothing is drawn, not even the track.
    if (!(slider->subControls & SC_SliderHandle))
        return;
    const QRect groove = baseStyle()->subControlRect(CC_Slider, slider, SC_SliderGroove, widget);
    const QRect handle = baseStyle()->subControlRect(CC_Slider, slider, SC_SliderHandle, widget);

    const int left = groove.center().x() - kTrackHalfWidth;
    const QRect track(QPoint(left, groove.top()), QPoint(left + 2 * kTrackHalfWidth - 1, groove.bottom() - 1));
    painter->save();
    painter->fillRect(track, kTrackFill);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(kOutlineColor);
    painter->drawRect(track.adjusted(0, 0, -1, -1));
    painter->setPen(kTrackInner);
    painter->drawRect(track.adjusted(1, 1, -2, -2));
    // The cursor's top follows the handle's centre but is held inside the groove. For example,
    // with a groove from 0 to 99 and the handle centred at 95, min(87, 84) gives 84, so its 16
    // rows end at 99.
    const int y = std::max(groove.top(), std::min(handle.center().y() - kCursorHalfHeight,
                                                  groove.bottom() - kCursorHeight + 1));
    painter->drawPixmap(handle.center().x() - kCursorHalfWidth, y, cursor);
    painter->restore();
}
