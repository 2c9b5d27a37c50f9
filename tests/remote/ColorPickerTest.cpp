/*
 * Tests the colour page of the remote: first the plain HSV and RGB arithmetic and the wheel
 * picture, then a shown CColorPicker driven by clicks, and the command buttons on their own. The
 * fixture shows the page and spies on two signals: the page's colorChanged for each colour sent
 * out, and the wheel's colorStateChanged for the switch turning off. Picks, slider clicks and tab
 * clicks go through the Click, Press, Drag and Release helpers. States given to SetState must
 * update the widgets without raising either signal.
 */
#include "ColorCircle.h"
#include "ColorPicker.h"
#include "CommandWnd.h"
#include "RemoteColor.h"
#include "RemoteTestUtil.h"
#include "RemoteUi.h"
#include "Slider.h"
#include "SliderCtrl.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>

using nimbra::CColorCircle;
using nimbra::CColorPicker;
using nimbra::CCommandWnd;
using nimbra::CSliderCtrl;
using namespace remotetest;

namespace {

TEST(RemoteColorArithmetic, ConvertsBetweenRgbAndHsv)
{
    // Hue is in degrees and saturation and value run 0–255; grey 128,128,128 has no spread between
    // its channels, so it reads as hue 0, saturation 0, value 128.
    struct Case { int r, g, b; int hue, saturation, value; };
    const Case cases[] = {
        {255, 0, 0, 0, 255, 255},   {0, 0, 255, 240, 255, 255}, {0, 255, 0, 120, 255, 255},
        {128, 128, 128, 0, 0, 128}, {255, 255, 0, 60, 255, 255}, {255, 0, 128, 330, 255, 255},
        {0, 0, 0, 0, 0, 0},         {255, 128, 0, 30, 255, 255},
    };
    for (const Case& c : cases) {
        const nimbra::Hsv hsv = nimbra::HsvFromRgb(c.r, c.g, c.b);
        EXPECT_EQ(hsv.hue, c.hue) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(hsv.saturation, c.saturation) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(hsv.value, c.value) << c.r << "," << c.g << "," << c.b;
    }
    // The trip back is not always exact: 255,0,128 gives hue 330 above, but hue 330 gives back
    // 255,0,127. Comparing as QColor makes a failure print both colours.
    struct Back { int hue, saturation, value; int r, g, b; };
    for (const Back& c : {Back{0, 255, 255, 255, 0, 0}, {120, 255, 255, 0, 255, 0}, {240, 255, 255, 0, 0, 255},
                          {0, 255, 128, 128, 0, 0}, {300, 255, 255, 255, 0, 255}, {90, 0, 200, 200, 200, 200},
                          {330, 255, 255, 255, 0, 127}}) {
        const nimbra::Rgb rgb = nimbra::RgbFromHsv(c.hue, c.saturation, c.value);
        EXPECT_EQ(QColor(rgb.r, rgb.g, rgb.b), QColor(c.r, c.g, c.b)) << c.hue << "," << c.saturation;
    }
}

// The wheel picture shows, under every point, the colour a pick there gives.
TEST(RemoteColorArithmetic, TheWheelPictureMatchesThePicks)
{
    // Converted so that pixelColor also reports alpha, which the corner check below needs.
    const QImage wheel = nimbra::Picture("ColorPicker").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(wheel.size(), QSize(380, 380));
    const QPoint centre(190, 190);
    for (int a = 0; a < 360; a += 15)
        for (int r : {0, 40, 100, 150, 185}) {
            // The y step is subtracted because screen y grows downwards, so angle a runs
            // anticlockwise from the right; int() drops the fraction toward zero.
            const QPoint p(190 + int(r * std::cos(a * M_PI / 180)), 190 - int(r * std::sin(a * M_PI / 180)));
            // Only hue and saturation come from the pick; the colour is then built at value 255,
            // the brightness the picture is drawn at.
            const nimbra::Hsv hsv = nimbra::WheelPick(centre, p, 255);
            const nimbra::Rgb rgb = nimbra::RgbFromHsv(hsv.hue, hsv.saturation, 255);
            EXPECT_EQ(wheel.pixelColor(p), QColor(rgb.r, rgb.g, rgb.b)) << a << "° r " << r;
        }
    EXPECT_EQ(wheel.pixelColor(0, 0).alpha(), 0) << "outside the wheel";
    // At radius 0 the saturation is 0, so the centre is white.
    EXPECT_EQ(wheel.pixelColor(190, 190), QColor(255, 255, 255)) << "white in the centre";
}

class ColourPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Shown, with its events processed, so that layout has settled before tests read
        // rectangles, visibility or positions.
        m_page.resize(700, 520);
        m_page.show();
        QApplication::processEvents();
    }
    CColorCircle* Wheel() { return m_page.Wheel(); }
    std::vector<int> Sliders()
    {
        // Order is red, green, blue, fourth; the fourth slider shows brightness in RGB mode and
        // white in RGBW mode.
        return {m_page.Red()->Value(), m_page.Green()->Value(), m_page.Blue()->Value(), m_page.Fourth()->Value()};
    }

    CColorPicker m_page;
    // Members are built in declaration order, so m_page exists before either spy connects to it.
    QSignalSpy m_colors{&m_page, &CColorPicker::colorChanged};
    QSignalSpy m_states{m_page.Wheel(), &CColorCircle::colorStateChanged};
};

// Shaped like one colorChanged emission: four uchar arguments, red, green, blue, white.
QList<QVariant> Rgbw(int r, int g, int b, int w)
{
    return {QVariant::fromValue(uchar(r)), QVariant::fromValue(uchar(g)), QVariant::fromValue(uchar(b)),
            QVariant::fromValue(uchar(w))};
}

TEST_F(ColourPage, StartsWhiteWithTheSwitchOffAndTheColourSliders)
{
    EXPECT_EQ(Wheel()->size(), QSize(420, 420));
    EXPECT_EQ(Wheel()->WheelRect(), QRect(QPoint(20, 20), QPoint(399, 399)));
    EXPECT_EQ(Wheel()->SwitchRect(), QRect(QPoint(10, 10), QPoint(79, 35)));
    EXPECT_EQ(Wheel()->SlidersTabRect(), QRect(QPoint(10, 374), QPoint(69, 408)));
    EXPECT_EQ(Wheel()->CommandsTabRect(), QRect(QPoint(349, 374), QPoint(408, 408)));
    EXPECT_EQ(Wheel()->CurrentColor(), QColor(255, 255, 255));
    EXPECT_FALSE(Wheel()->IsOn());
    EXPECT_EQ(Sliders(), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_TRUE(m_page.Red()->isVisible());
    EXPECT_FALSE(m_page.Commands()->isVisible());
    EXPECT_EQ(m_page.Dimmer()->Value(), 128);
    EXPECT_EQ(m_colors.size(), 0);
}

TEST_F(ColourPage, APickOnTheWheelSendsItsColourAndSwitchesOn)
{
    // The wheel's left edge, 190 from the centre: hue 180 at full saturation.
    const QPoint edge(20, 210);
    // The pick sends white 0 and turns the switch on without any colorStateChanged emission.
    Click(Wheel(), edge);
    EXPECT_TRUE(Wheel()->IsOn());
    EXPECT_EQ(Wheel()->CurrentColor(), QColor(0, 255, 255));
    EXPECT_EQ(Sliders(), (std::vector<int>{0, 255, 255, 255}));
    ASSERT_EQ(m_colors.size(), 1);
    EXPECT_EQ(m_colors[0], Rgbw(0, 255, 255, 0));
    EXPECT_EQ(m_states.size(), 0);
    EXPECT_EQ(Wheel()->Cursor(), edge);

    // Half way out straight down: hue 270, half saturated.
    Click(Wheel(), QPoint(210, 305));
    // Worked through: 95 pixels of a 190 radius gives 255 × 95 / 190 = 127.5, kept as 127; the
    // lowest channel is then 255 − 127 = 128, and hue 270 lies half way from blue to magenta, so
    // red is 128 + 127 / 2 ≈ 191.
    const nimbra::Hsv hsv = Wheel()->CurrentHsv();
    EXPECT_EQ(hsv.hue, 270);
    EXPECT_EQ(hsv.saturation, 127);
    EXPECT_EQ(Wheel()->CurrentColor(), QColor(191, 128, 255));

    // In the wheel rectangle's corner, beyond the circle: nothing.
    Click(Wheel(), QPoint(25, 25));
    // A click outside the circle sends nothing, so the count stays at 2.
    EXPECT_EQ(m_colors.size(), 2);

    // A drag that leaves the circle keeps picking at full saturation.
    Press(Wheel(), QPoint(300, 210));
    Drag(Wheel(), QPoint(419, 210));
    Release(Wheel(), QPoint(419, 210));
    EXPECT_EQ(Wheel()->CurrentColor(), QColor(255, 0, 0));
    EXPECT_EQ(Wheel()->CurrentHsv().saturation, 255);
    // Press, drag and release together add two emissions.
    EXPECT_EQ(m_colors.size(), 4);
    // Red at 189 pixels (the wheel rectangle's right edge) is all but saturated.
    Click(Wheel(), QPoint(399, 210));
    // Traced: 255 × 189 / 190 ≈ 253.7, kept as 253, which leaves green and blue at 255 − 253 = 2.
    EXPECT_EQ(Wheel()->CurrentColor(), QColor(255, 2, 2));
}

TEST_F(ColourPage, TheSwitchSendsOffOrTheCurrentColour)
{
    // A point inside SwitchRect. Turning on sends the current colour, white at start; turning off
    // raises colorStateChanged(false) and sends no colour.
    Click(Wheel(), QPoint(40, 20));
    EXPECT_TRUE(Wheel()->IsOn());
    ASSERT_EQ(m_colors.size(), 1);
    EXPECT_EQ(m_colors[0], Rgbw(255, 255, 255, 0));
    Click(Wheel(), QPoint(40, 20));
    EXPECT_FALSE(Wheel()->IsOn());
    ASSERT_EQ(m_states.size(), 1);
    EXPECT_EQ(m_states[0].at(0).toBool(), false);
    EXPECT_EQ(m_colors.size(), 1);
}

TEST_F(ColourPage, SlidersSetTheWheel)
{
    Press(Wheel(), QPoint(300, 210));
    Drag(Wheel(), QPoint(419, 210));   // red
    Release(Wheel(), QPoint(419, 210));
    const QPoint cursor = Wheel()->Cursor();
    // The fourth slider is brightness in RGB mode: hue and cursor stay.
    m_page.Fourth()->Slider()->resize(34, 300);
    Click(m_page.Fourth()->Slider(), QPointF(17, 150));   // 127
    EXPECT_EQ(Wheel()->CurrentColor(), QColor(127, 0, 0));
    EXPECT_EQ(Wheel()->Cursor(), cursor);
    EXPECT_EQ(m_colors.last(), Rgbw(127, 0, 0, 0));
    // Later picks take that brightness.
    Click(Wheel(), QPoint(20, 210));
    // The left edge gives cyan, but at the brightness of 127 set above.
    EXPECT_EQ(Wheel()->CurrentColor(), QColor(0, 127, 127));

    // Blue slider at full: the wheel moves to the mixed colour.
    Click(m_page.Blue(), QPointF(26, 30));
    EXPECT_EQ(Wheel()->CurrentColor(), QColor(0, 127, 255));
    // 0,127,255: blue is the highest channel, red the lowest, and green half way, so the hue is
    // 240 − 30 = 210; the value, 255, goes to the fourth slider.
    EXPECT_EQ(Wheel()->CurrentHsv().hue, 210);
    EXPECT_EQ(Wheel()->Cursor(), nimbra::WheelPoint(Wheel()->Centre(), 210, 255));
    EXPECT_EQ(m_page.Fourth()->Value(), 255) << "the fourth slider shows the value";
    EXPECT_EQ(m_colors.last(), Rgbw(0, 127, 255, 0));

    // While the wheel is held, slider reports do not move it.
    Press(Wheel(), QPoint(20, 210));
    // The red slider's report comes while the wheel is held, so the wheel keeps its colour.
    Click(m_page.Red(), QPointF(26, 30));
    Release(Wheel(), QPoint(20, 210));
    EXPECT_EQ(Wheel()->CurrentColor(), QColor(0, 127, 127));
}

TEST_F(ColourPage, InRgbwModeTheFourthSliderIsWhite)
{
    // With rgbw set, the fourth slider carries w, not brightness, and moving it changes only the
    // white level sent.
    RemoteColorState color;
    color.rgbw = true;
    color.on = true;
    color.r = 10;
    color.w = 20;
    m_page.SetState(color, RemoteCommandState());
    EXPECT_EQ(m_page.Fourth()->Value(), 20);
    Click(m_page.Fourth(), QPointF(26, 30));
    EXPECT_EQ(m_page.WhiteLevel(), 255);
    EXPECT_EQ(Wheel()->CurrentColor(), QColor(10, 0, 0));
    EXPECT_EQ(m_colors.last(), Rgbw(10, 0, 0, 255));
    Click(Wheel(), QPoint(20, 210));
    EXPECT_EQ(m_colors.last(), Rgbw(0, 255, 255, 255));
}

// Received values are held to their ranges, and a percentage shows as
// round(v × 255 / 100) so 100 fills the slider.
TEST_F(ColourPage, ShowsReceivedStatesWithoutSendingThem)
{
    // Spies on the dimmer to prove that SetState moves it without it reporting.
    QSignalSpy dims(m_page.Dimmer(), &CSliderCtrl::valueChanged);
    struct Case { int dim; int slider; };
    // Percentages are clamped to 0–100 before scaling: 1 gives round(2.55) = 3, 50 gives
    // round(127.5) = 128, and 150 and −20 become 255 and 0.
    for (const Case& c : {Case{50, 128}, {100, 255}, {0, 0}, {1, 3}, {150, 255}, {-20, 0}}) {
        RemoteCommandState commands;
        commands.dim = c.dim;
        // Speed mirrors dim, so both sliders go through the same conversion.
        commands.speed = 100 - c.dim;
        m_page.SetState(RemoteColorState(), commands);
        EXPECT_EQ(m_page.Dimmer()->Value(), c.slider) << "dim " << c.dim;
        EXPECT_EQ(m_page.Speed()->Value(), nimbra::PercentToLevel(100 - c.dim)) << "speed " << 100 - c.dim;
    }

    RemoteColorState color;
    color.on = true;
    // Channels are clamped to 0–255: 300 becomes 255 and −4 becomes 0; the fourth slider then
    // shows the value, 255.
    color.r = 300;
    color.g = -4;
    color.b = 128;
    RemoteCommandState commands;
    commands.white = true;
    commands.hold = true;
    m_page.SetState(color, commands);
    EXPECT_TRUE(Wheel()->IsOn());
    EXPECT_EQ(Wheel()->CurrentColor(), QColor(255, 0, 128));
    EXPECT_EQ(Sliders(), (std::vector<int>{255, 0, 128, 255}));
    EXPECT_TRUE(m_page.Commands()->White());
    EXPECT_TRUE(m_page.Commands()->Pause());

    color.on = false;
    color.rgbw = true;
    // 999 clamps to 255, and the off state changes the switch without raising colorStateChanged.
    color.w = 999;
    m_page.SetState(color, commands);
    EXPECT_FALSE(Wheel()->IsOn());
    EXPECT_EQ(m_page.Fourth()->Value(), 255);
    EXPECT_EQ(m_page.WhiteLevel(), 255);
    EXPECT_EQ(m_colors.size(), 0);
    EXPECT_EQ(m_states.size(), 0);
    EXPECT_EQ(dims.size(), 0);
}

TEST_F(ColourPage, TabsSwapTheLeftColumn)
{
    // Either tab toggles the same view: the first click opens commands, the second returns to the
    // sliders.
    for (QPoint tab : {Wheel()->SlidersTabRect().center(), Wheel()->CommandsTabRect().center()}) {
        Click(Wheel(), tab);
        QApplication::processEvents();
        EXPECT_TRUE(m_page.CommandsView());
        EXPECT_FALSE(m_page.Red()->isVisible());
        EXPECT_FALSE(m_page.Fourth()->isVisible());
        EXPECT_TRUE(m_page.Commands()->isVisible());
        EXPECT_TRUE(m_page.Dimmer()->isVisible());
        EXPECT_TRUE(m_page.Speed()->isVisible());
        // In the commands view the columns run commands, dimmer, speed from left to right.
        EXPECT_LT(m_page.Commands()->x(), m_page.Dimmer()->x());
        EXPECT_LT(m_page.Dimmer()->x(), m_page.Speed()->x());
        Click(Wheel(), tab);
        EXPECT_FALSE(m_page.CommandsView());
        EXPECT_TRUE(m_page.Red()->isVisible());
        EXPECT_FALSE(m_page.Commands()->isVisible());
    }
    // Tab clicks never send a colour.
    EXPECT_EQ(m_colors.size(), 0);
}

TEST(RemoteCommands, ButtonsToggleAndReport)
{
    CCommandWnd commands;
    commands.show();
    EXPECT_EQ(commands.size(), QSize(110, 320));
    QSignalSpy pressed(&commands, &CCommandWnd::mousePressed);
    QSignalSpy white(&commands, &CCommandWnd::whiteChanged);
    QSignalSpy black(&commands, &CCommandWnd::blackChanged);
    QSignalSpy next(&commands, &CCommandWnd::nextChanged);
    QSignalSpy pause(&commands, &CCommandWnd::pauseChanged);
    auto at = [&](int button) { return commands.ButtonRect(button).center(); };

    // White clears black, yet blackChanged fired only once, for the click on black; the clearing
    // is silent.
    Click(&commands, at(CCommandWnd::kBlack));
    Click(&commands, at(CCommandWnd::kWhite));
    EXPECT_TRUE(commands.White());
    EXPECT_FALSE(commands.Black()) << "white puts the black-out off";
    ASSERT_EQ(black.size(), 1);
    ASSERT_EQ(white.size(), 1);
    EXPECT_TRUE(white[0].at(0).toBool());

    // Next holds only while pressed: the press reports it and the release turns it off without a
    // signal.
    Press(&commands, at(CCommandWnd::kNext));
    EXPECT_TRUE(commands.Next());
    Release(&commands, at(CCommandWnd::kNext));
    EXPECT_FALSE(commands.Next());
    EXPECT_EQ(next.size(), 1) << "the release is silent";

    Click(&commands, at(CCommandWnd::kPause));
    Click(&commands, at(CCommandWnd::kPause));
    ASSERT_EQ(pause.size(), 2);
    EXPECT_FALSE(pause[1].at(0).toBool());

    // A click off every button still raises mousePressed: six presses in all, against five state
    // signals.
    Click(&commands, QPoint(5, 5));
    EXPECT_EQ(pressed.size(), 6);
    EXPECT_EQ(white.size() + black.size() + next.size() + pause.size(), 5);

    // What the buttons look like follows the state.
    const QImage off = Shot(&commands);
    // After SetState, the pause button looks different, while the white button, already on from
    // its click, looks the same.
    commands.SetState(true, false, true);
    const QImage on = Shot(&commands);
    EXPECT_NE(off.copy(commands.ButtonRect(CCommandWnd::kPause)), on.copy(commands.ButtonRect(CCommandWnd::kPause)));
    EXPECT_EQ(off.copy(commands.ButtonRect(CCommandWnd::kWhite)), on.copy(commands.ButtonRect(CCommandWnd::kWhite)));
}

} // namespace
