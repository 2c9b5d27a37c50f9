/*
 * Checks the colour arithmetic against fixed tables: RGB to HSV and back, white levels derived
 * from RGB on three curves, colour-wheel angles, points and picks, and colour mixing. Each table
 * row feeds one function and compares the result. RGB and HSV values are compared as text, so a
 * mismatch prints all three components. The expected values record integer truncation at each
 * step, so conversions in both directions can lose a few steps.
 */
#include "ColorMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Prints a colour as "(r,g,b)", the form the table comparisons and failure messages use.
std::string Text(const RgbColor& c)
{
    return "(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + ")";
}

std::string Text(const HsvColor& c)
{
    return "(" + std::to_string(c.hue) + "," + std::to_string(c.saturation) + "," + std::to_string(c.value) + ")";
}

TEST(ColorMathTest, RgbToHsvTruncatesAndBreaksTiesRedGreenBlue)
{
    struct Case { RgbColor rgb; HsvColor hsv; };
    // For (255, 0, 1) the hue is 360 − 60 × 1/255 = 359.76, truncated to 359. Black keeps 0
    // saturation instead of dividing by a zero maximum.
    const Case cases[] = {
        {{255, 255, 255}, {0, 0, 255}},
        {{255, 0, 0}, {0, 255, 255}},
        {{0, 255, 0}, {120, 255, 255}},
        {{0, 0, 255}, {240, 255, 255}},
        {{255, 0, 255}, {300, 255, 255}},   // red and blue tie: red's sector
        {{255, 255, 0}, {60, 255, 255}},    // red and green tie
        {{0, 255, 255}, {180, 255, 255}},   // green and blue tie
        {{255, 100, 0}, {23, 255, 255}},    // 23.53 truncated
        {{255, 0, 1}, {359, 255, 255}},     // just below 360
        {{128, 128, 128}, {0, 0, 128}},     // greys: no hue, no saturation
        {{0, 0, 0}, {0, 0, 0}},             // black divides by nothing
        {{200, 150, 100}, {30, 127, 200}},  // saturation 127.5 truncated
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(RgbToHsv(c.rgb)), Text(c.hsv)) << Text(c.rgb);
}

TEST(ColorMathTest, HsvToRgbTruncatesEachComponentOfItsSector)
{
    struct Case { HsvColor hsv; RgbColor rgb; };
    // For (200, 100, 200): hue 200 is a third of the way into the 180–240 sector. Red is 200 × (1
    // − 100/255) = 121.57, giving 121, and green is 200 × (1 − 100/255 × 1/3) = 173.86, giving
    // 173. For hue 61, red is 255 × 59/60 = 250.75, giving 250.
    const Case cases[] = {
        {{0, 255, 255}, {255, 0, 0}},
        {{30, 255, 255}, {255, 127, 0}},     // 127.5
        {{60, 255, 255}, {255, 255, 0}},     // 60 still in the first sector
        {{61, 255, 255}, {250, 255, 0}},     // hue / 60 in doubles, not integers
        {{120, 255, 255}, {0, 255, 0}},
        {{200, 100, 200}, {121, 173, 200}},  // partial saturation and value
        {{240, 255, 255}, {0, 0, 255}},
        {{300, 255, 255}, {255, 0, 255}},
        {{330, 128, 255}, {255, 127, 191}},
        {{360, 255, 255}, {255, 0, 0}},      // 360 is 0
        {{23, 255, 255}, {255, 97, 0}},
        {{217, 0, 90}, {90, 90, 90}},        // no saturation: grey at any hue
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(HsvToRgb(c.hsv)), Text(c.rgb)) << Text(c.hsv);

    // 23.53 truncates to hue 23, and 23 back to RGB gives green 255 × 23/60 = 97.75, truncated to
    // 97 instead of 100.
    EXPECT_EQ(Text(HsvToRgb(RgbToHsv({255, 100, 0}))), Text(RgbColor{255, 97, 0}))
        << "both directions truncate, so the round trip loses a few steps";
}

TEST(ColorMathTest, WhiteLevelOnTheThreeCurves)
{
    struct Case { RgbColor rgb; int linear, threshold, exponential; };
    // On the linear curve the white level is the smallest component, for example 150 for (255,
    // 200, 150). The other two curves' columns are fixed results.
    const Case cases[] = {
        {{200, 200, 200}, 200, 145, 69},
        {{255, 200, 150}, 150, 45, 21},
        {{128, 128, 128}, 128, 1, 12},     // threshold just past half white
        {{100, 100, 100}, 100, 0, 6},
        {{255, 255, 255}, 255, 255, 255},
        {{255, 0, 0}, 0, 0, 0},            // saturated colours add no white
        {{0, 0, 0}, 0, 0, 0},              // exp(-6) x 255 is below 1
    };
    for (const Case& c : cases) {
        const auto [r, g, b] = c.rgb;
        EXPECT_EQ(WhiteFromRgb(quint8(r), quint8(g), quint8(b), kWhiteLinear), c.linear) << Text(c.rgb);
        EXPECT_EQ(WhiteFromRgb(quint8(r), quint8(g), quint8(b), kWhiteThreshold), c.threshold) << Text(c.rgb);
        EXPECT_EQ(WhiteFromRgb(quint8(r), quint8(g), quint8(b), kWhiteExponential), c.exponential) << Text(c.rgb);
        EXPECT_EQ(WhiteFromColor(QColor(r, g, b), kWhiteThreshold), c.threshold) << Text(c.rgb);
    }
    // Curve numbers 0, 4 and -1 all give the linear result for (200, 200, 200).
    for (int curve : {0, 4, -1})
        EXPECT_EQ(WhiteFromRgb(200, 200, 200, curve), 200) << "curve " << curve << " is linear";
    // The threshold curve gives 0 for every grey from 0 to 127; ASSERT stops at the first miss
    // instead of reporting up to 128.
    for (int grey = 0; grey <= 127; ++grey)
        ASSERT_EQ(WhiteFromRgb(quint8(grey), quint8(grey), quint8(grey), kWhiteThreshold), 0) << grey;
}

// Screen y grows downward, so a point above the centre gives +π/2 and one below it −π/2. The
// centre itself gives 0.
TEST(ColorMathTest, WheelGeometryTruncatesEachCoordinate)
{
    const QPoint centre(100, 100);
    EXPECT_EQ(WheelAngle(centre, centre), 0.0);
    EXPECT_EQ(WheelAngle(QPoint(150, 100), centre), 0.0) << "3 o'clock";
    EXPECT_DOUBLE_EQ(WheelAngle(QPoint(100, 40), centre), M_PI / 2) << "straight above, y pointing down";
    EXPECT_DOUBLE_EQ(WheelAngle(QPoint(100, 160), centre), -M_PI / 2);

    EXPECT_EQ(PointDistance(QPoint(3, 4), QPoint(0, 0)), 5);
    EXPECT_EQ(PointDistance(QPoint(1, 1), QPoint(0, 0)), 1) << "1.41 truncated";

    // The point is radius × level / 255 from the centre, each coordinate truncated. At 45° and
    // 255, 80 × cos 45° = 56.57 gives (156, 44). At 200° and 128, the distance is 40.16, and the
    // offsets −37.74 and +13.73 give (63, 113).
    struct Case { double angle, level; QPoint point; };
    const Case cases[] = {
        {123, 0, centre},                  // no level: the centre
        {90, 255, QPoint(100, 20)},
        {45, 255, QPoint(156, 44)},        // 56.57 each way
        {200, 128, QPoint(63, 113)},       // truncated toward zero on both sides
    };
    for (const Case& c : cases)
        EXPECT_EQ(WheelPoint(c.angle, c.level, 80, centre), c.point) << c.angle << "/" << c.level;

    // Saturation is the truncated distance over radius 80 times 255, capped at 255 past the rim.
    // (140, 60) is 56.57 away, truncated to 56, so 56/80 × 255 = 178.5 gives 178. (99, 101) is 1
    // away, giving 3, at angle 225°.
    struct Pick { QPoint point; HsvColor hsv; };
    const Pick picks[] = {
        {centre, {0, 0, 200}},
        {QPoint(140, 60), {45, 178, 200}},
        {QPoint(99, 101), {225, 3, 200}},
        {QPoint(300, 100), {0, 255, 200}},   // beyond the rim: full saturation
        {QPoint(100, 180), {270, 255, 200}},
    };
    for (const Pick& p : picks)
        EXPECT_EQ(Text(WheelPick(p.point, centre, 80, 200)), Text(p.hsv)) << p.point.x() << "," << p.point.y();
}

TEST(ColorMathTest, MixingLikeFiltersOrLikeLight)
{
    struct Case { const char* what; QColor a, b; int mode; QColor mixed; };
    // Mode 0 multiplies like filters: 255 × 128/255 = 128 and 128 × 255/255 = 128. Mode 1 adds
    // light, and a sum past 255 is scaled down so the hue stays.
    const Case cases[] = {
        {"white filter passes the colour", Qt::white, QColor(10, 120, 230), 0, QColor(10, 120, 230)},
        {"two filters", QColor(255, 128, 0), QColor(128, 255, 255), 0, QColor(128, 128, 0)},
        {"equal light", QColor(100, 100, 100), QColor(100, 100, 100), 1, QColor(150, 150, 150)},
        {"light with black", QColor(200, 50, 0), Qt::black, 2, QColor(225, 56, 0)},
        {"too bright: scaled to 255, hue kept", QColor(255, 0, 0), Qt::white, 1, QColor(255, 190, 190)},
    };
    for (const Case& c : cases) {
        const QColor mixed = MixColors(c.a, c.b, c.mode);
        EXPECT_EQ(mixed, c.mixed) << c.what << ": " << mixed.name().toStdString();
        EXPECT_EQ(mixed.alpha(), 255) << c.what;
    }
    // MixWithGrey with 255 gives the mode-1 mix with white, and with 0 the mode-2 mix with black,
    // matching the last two table rows.
    EXPECT_EQ(MixWithGrey(QColor(255, 0, 0), 255), QColor(255, 190, 190));
    EXPECT_EQ(MixWithGrey(QColor(200, 50, 0), 0), QColor(225, 56, 0));
}

} // namespace
