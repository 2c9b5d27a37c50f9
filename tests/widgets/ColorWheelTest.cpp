// The value marker of the colour wheels as a user grabs it: the RGB picker's
// wheel and the live board's big RGBW wheel, with the marker at the foot of
// the bar (a fresh, dark fixture) and at its top.
#include "AppSettings.h"
#include "ColorCircle.h"
#include "ColorCircleCtrl.h"
#include "ColorMath.h"
#include "ColorPicker.h"
#include "ColorPresetCtrl.h"
#include "ColorTestSupport.h"
#include "ImageProbe.h"
#include "TestShow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <utility>

namespace {

// The pixels of the marker as drawn with this grey: those that change when
// only the value moves far away (the bar's gradient stays; the swatch above
// changes too and is left out), searched well beyond the marker's rectangle,
// and the rectangle itself, whose black outline on the black foot of the bar
// changes nothing.
QList<QPoint> MarkerPixels(CColorWheel& wheel, int grey)
{
    wheel.SetColor(QColor(grey, grey, grey), true);
    const QImage at = Shot(wheel);
    const QRect marker = wheel.ValueMarkerRect();
    const int away = grey < 128 ? 255 : 0;
    wheel.SetColor(QColor(away, away, away), true);
    const QImage elsewhere = Shot(wheel);
    wheel.SetColor(QColor(grey, grey, grey), true);

    std::set<std::pair<int, int>> pixels;   // y, x
    const QRect search = marker.adjusted(-6, -6, 6, 6).intersected(at.rect());
    const QRect swatch = wheel.SwatchRect().adjusted(-2, -2, 2, 2);
    for (int y = search.top(); y <= search.bottom(); ++y)
        for (int x = search.left(); x <= search.right(); ++x)
            if (at.pixel(x, y) != elsewhere.pixel(x, y) && !swatch.contains(x, y))
                pixels.insert({y, x});
    for (int y = marker.top(); y <= marker.bottom(); ++y)
        for (int x = marker.left(); x <= marker.right(); ++x)
            pixels.insert({y, x});
    QList<QPoint> points;
    for (const auto& [y, x] : pixels)
        points << QPoint(x, y);
    return points;
}

struct Wheel
{
    std::unique_ptr<QWidget> owner;
    CColorWheel* wheel = nullptr;
};

class ColorWheelTest : public ::testing::Test
{
protected:
    ScopedSettings scoped;
    TestShow show;
    ScopedControlSeams seams;
};

TEST_F(ColorWheelTest, TheValueMarkerGrabsWhereverItIsDrawn)
{
    struct Case { const char* what; std::function<Wheel()> make; };
    const Case wheels[] = {
        {"RGB picker",
         [] {
             auto picker = std::make_unique<CColorPicker>(false);
             picker->resize(380, 310);
             CColorWheel* wheel = picker->Wheel();
             return Wheel{std::move(picker), wheel};
         }},
        {"live board",
         [] {
             auto editor = std::make_unique<CColorPresetCtrl>(false, false, true, false);
             editor->resize(editor->width(), 330);
             CColorWheel* wheel = editor->Wheel();
             return Wheel{std::move(editor), wheel};
         }},
    };
    for (const Case& c : wheels) {
        const Wheel made = c.make();
        made.owner->show();
        CColorWheel& wheel = *made.wheel;
        const QRect bar = wheel.ValueBarRect();
        const QPoint middle = bar.center();
        const QPoint pick = wheel.Centre() + QPoint(wheel.Radius() / 2, -wheel.Radius() / 3);

        // Where a plain press in the middle of the bar puts the value.
        wheel.SetColor(Qt::white, true);
        SendMouse(&wheel, QEvent::MouseButtonPress, middle);
        SendMouse(&wheel, QEvent::MouseButtonRelease, middle);
        const int midValue = wheel.Hsv().value;
        ASSERT_GT(midValue, 60) << c.what;
        ASSERT_LT(midValue, 200) << c.what;

        for (const int grey : {0, 255}) {
            const QList<QPoint> pixels = MarkerPixels(wheel, grey);
            const bool overhangs = std::any_of(pixels.begin(), pixels.end(),
                                               [&](const QPoint& p) { return !bar.contains(p); });
            EXPECT_TRUE(overhangs) << c.what << ": the marker is drawn past the bar at " << grey;
            for (const QPoint& p : pixels) {
                const std::string where = std::string(c.what) + " value " + std::to_string(grey) + " pixel "
                    + std::to_string(p.x()) + "," + std::to_string(p.y());
                // The user picks a hue on the wheel first: at 0 it stays black.
                wheel.SetColor(QColor(grey, grey, grey), true);
                SendMouse(&wheel, QEvent::MouseButtonPress, pick);
                SendMouse(&wheel, QEvent::MouseButtonRelease, pick);
                const HsvColor picked = wheel.Hsv();
                ASSERT_EQ(picked.value, grey) << where;

                SendMouse(&wheel, QEvent::MouseButtonPress, p);
                SendMouse(&wheel, QEvent::MouseMove, middle);
                SendMouse(&wheel, QEvent::MouseButtonRelease, middle);
                const HsvColor dragged{picked.hue, picked.saturation, midValue};
                EXPECT_EQ(wheel.Hsv(), dragged) << where;
                const RgbColor rgb = HsvToRgb(dragged);
                EXPECT_EQ(wheel.Color(), QColor(rgb.red, rgb.green, rgb.blue)) << where;
                EXPECT_TRUE(wheel.ValueMarkerRect().contains(middle)) << where << ": the marker followed";
            }
        }
    }
}

} // namespace
