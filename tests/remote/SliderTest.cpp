/*
 * Tests the remote's level slider, the control that adds Max and half buttons around it, and the
 * percent and level conversions. Widgets are resized to fixed sizes so pixel positions map to
 * known levels, clicks go through the remotetest helpers, and QSignalSpy separates levels a user
 * set, which emit valueChanged, from levels an owner set, which emit nothing.
 */
#include "RemoteTestUtil.h"
#include "RemoteUi.h"
#include "Slider.h"
#include "SliderCtrl.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using nimbra::CSlider;
using nimbra::CSliderCtrl;
using namespace remotetest;

namespace {

// On a 300-pixel track the cases fit y 17 as 255 and y 283 as 0, clamped beyond both; positions
// count as whole pixels (17.4 as 17, 17.5 as 18), and y 150 gives (283 - 150) * 255 / 266 = 127
// truncated.
TEST(RemoteSlider, PressAndDragSetTheLevelByHeight)
{
    CSlider slider(nimbra::kSliderRed);
    slider.resize(34, 300);
    slider.show();
    QSignalSpy changed(&slider, &CSlider::valueChanged);
    struct Case { qreal y; int value; };
    for (const Case& c : {Case{0, 255}, {17, 255}, {17.4, 255}, {17.5, 254}, {18, 254}, {150, 127},
                          {282, 0}, {283, 0}, {290, 0}, {299, 0}}) {
        Click(&slider, QPointF(17, c.y));
        EXPECT_EQ(slider.Value(), c.value) << "y " << c.y;
        EXPECT_EQ(changed.takeLast().at(0).toInt(), c.value) << "y " << c.y;
    }

    // A drag reports every step, also one that does not change the level.
    Press(&slider, QPointF(17, 150));
    Drag(&slider, QPointF(17, 17));
    Drag(&slider, QPointF(17, 10));
    Release(&slider, QPointF(17, 10));
    Drag(&slider, QPointF(17, 283));
    ASSERT_EQ(changed.size(), 3);
    EXPECT_EQ(changed[1].at(0).toInt(), 255);
    EXPECT_EQ(changed[2].at(0).toInt(), 255);
    EXPECT_EQ(slider.Value(), 255) << "moves after the release do nothing";
}

TEST(RemoteSlider, ASqueezedTrackStillGivesALevel)
{
    // Tracks shorter than the cursor leave no room between the ends.
    for (int height = 1; height <= 40; ++height)
        for (int y = -2; y <= height + 2; ++y) {
            // For every height from 1 to 40 and positions two pixels beyond either end, the level
            // stays within 0 to 255.
            const int value = CSlider::ValueAt(y, height);
            EXPECT_GE(value, 0);
            EXPECT_LE(value, 255);
        }
}

TEST(RemoteSlider, ShowsItsLevelAsAFilledTrack)
{
    CSlider slider(nimbra::kSliderRed);
    slider.resize(34, 300);
    QSignalSpy changed(&slider, &CSlider::valueChanged);
    // Out-of-range values are clamped to 0 to 255 and never emitted.
    slider.SetValue(128);
    slider.SetValue(999);
    EXPECT_EQ(slider.Value(), 255) << "held to the level range";
    slider.SetValue(-3);
    EXPECT_EQ(slider.Value(), 0);
    EXPECT_EQ(changed.size(), 0) << "set by its owner, it emits nothing";

    // Grabs anew on each call and samples the track's middle column, reading strong red with
    // little green as filled.
    auto redAt = [&](int y) { const QColor c = Shot(&slider).pixelColor(17, y); return c.red() > 150 && c.green() < 120; };
    slider.SetValue(0);
    EXPECT_FALSE(redAt(200));
    slider.SetValue(128);   // cursor line at 283 - 266 * 128 / 255 = 150
    EXPECT_TRUE(redAt(200));
    EXPECT_TRUE(redAt(285));
    EXPECT_FALSE(redAt(100));
}

TEST(RemoteSliderCtrl, MaxAndHalfButtonsJumpAndAlwaysReport)
{
    CSliderCtrl dimmer(nimbra::kSliderGrey, true);
    // Max covers at least (26, 30) and (7, 44); the half button's bottom-right corner is (45,
    // 369).
    dimmer.resize(54, 400);   // H = 399: half button (7, 350)-(45, 369)
    dimmer.show();
    QSignalSpy changed(&dimmer, &CSliderCtrl::valueChanged);
    Click(&dimmer, QPointF(26, 30));
    Click(&dimmer, QPointF(7, 44));
    EXPECT_EQ(dimmer.Value(), 255);
    ASSERT_EQ(changed.size(), 2) << "a second press on Max reports 255 again";
    EXPECT_EQ(changed[1].at(0).toInt(), 255);

    Click(&dimmer, QPointF(45, 369));
    EXPECT_EQ(dimmer.Value(), 128);
    EXPECT_EQ(changed.takeLast().at(0).toInt(), 128);

    // Both presses miss every button and the track, so the count stays at two.
    Click(&dimmer, QPointF(26, 48));   // between Max and the track
    Click(&dimmer, QPointF(3, 360));   // beside the half button
    EXPECT_EQ(changed.size(), 2);

    // Without a half button its place is plain track.
    CSliderCtrl red(nimbra::kSliderRed, false);
    red.resize(54, 400);
    red.show();
    QSignalSpy redChanged(&red, &CSliderCtrl::valueChanged);
    Click(&red, QPointF(26, 360));
    EXPECT_EQ(redChanged.size(), 0);
}

TEST(RemoteSliderCtrl, ReportsTrackMovesAndReadsInPercentOrLevel)
{
    CSliderCtrl ctrl(nimbra::kSliderBlue, false);
    ctrl.resize(54, 400);
    ctrl.show();
    QSignalSpy changed(&ctrl, &CSliderCtrl::valueChanged);
    // A press on the inner slider at y 17 reaches the control's own signal as 255.
    Click(ctrl.Slider(), QPointF(17, 17));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0].at(0).toInt(), 255);

    struct Case { int value; const char* percent; const char* level; };
    // The percent read-out truncates, so 128 shows 50 and 1 shows 0.
    for (const Case& c : {Case{128, "50", "128"}, {255, "100", "255"}, {1, "0", "1"}, {0, "0", "0"}}) {
        ctrl.SetValue(c.value);
        ctrl.SetPercent(true);
        EXPECT_EQ(ctrl.Text(), c.percent);
        ctrl.SetPercent(false);
        EXPECT_EQ(ctrl.Text(), c.level);
    }
    EXPECT_EQ(changed.size(), 1) << "shown values emit nothing";
}

TEST(RemoteLevels, PercentAndLevelConvertBothWays)
{
    struct Case { int percent; int level; };
    // Percent to level clamps and rounds halves up: 50 gives 127.5, shown as 128, and 1 gives
    // 2.55, shown as 3; level to percent truncates and clamps, so 1 gives 0 and 300 gives 100.
    for (const Case& c : {Case{0, 0}, {50, 128}, {100, 255}, {1, 3}, {-5, 0}, {150, 255}})
        EXPECT_EQ(nimbra::PercentToLevel(c.percent), c.level) << c.percent;
    for (const Case& c : {Case{0, 0}, {50, 128}, {100, 255}, {0, 1}, {0, -7}, {100, 300}})
        EXPECT_EQ(nimbra::LevelToPercent(c.level), c.percent) << c.level;
    // Every percent the peer reports reads back as itself on the slider's
    // read-out and in the command it sends; every level goes out as the
    // percent it shows.
    for (int percent = 0; percent <= 100; ++percent)
        EXPECT_EQ(nimbra::LevelToPercent(nimbra::PercentToLevel(percent)), percent) << percent;
    // Level to percent is plain truncating division by 255 over the whole level range.
    for (int level = 0; level <= 255; ++level)
        EXPECT_EQ(nimbra::LevelToPercent(level), level * 100 / 255) << level;
}

} // namespace
