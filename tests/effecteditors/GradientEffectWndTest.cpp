// The gradient editor: its controls change the effect and regenerate, the
// colour editor follows the selected stop, and the preview tick writes the
// gradient into the computed levels.
#include "GradientEffectWnd.h"

#include "ColorPresetCtrl.h"
#include "Effect.h"
#include "EffectGenerator.h"
#include "Fixture.h"
#include "GradientCtrl.h"
#include "OVTimeEdit.h"
#include "Profile.h"
#include "SliderCtrl.h"
#include "TestShow.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A dimmer channel with its full-range Dimmer preset.
TestChannel DimmerChannel()
{
    TestChannel c(7);
    c.dimmerStart = 0;
    return c;
}

// Channel kinds passed to AddProfile to build the RGB and CMY profiles.
constexpr int kRed = 25, kGreen = 26, kBlue = 27, kCyan = 28, kMagenta = 29, kYellow = 30;

class GradientEffectWndTest : public ::testing::Test
{
protected:
    void Open(const QList<CFixture*>& targets, bool intensityOnly = false, bool withColorCtrl = true)
    {
        // The generator gets one target per fixture before the window is made, so the window's
        // first render covers them.
        std::vector<CFixture*> fixtures(targets.begin(), targets.end());
        gen.SetTargetCount(int(fixtures.size()));
        gen.SetTargets(fixtures, std::vector<int>(fixtures.size(), 0));
        // The colour editor must exist before the window, which takes its pointer. With
        // withColorCtrl false the pointer stays null.
        if (withColorCtrl)
            colour = std::make_unique<CColorPresetCtrl>(true, false, false, false);
        wnd = std::make_unique<CGradientEffectWnd>(&gen, colour.get(), intensityOnly);
        // Shown at a fixed size so the peg rectangles have the geometry that mouse clicks need.
        wnd->resize(560, 300);
        wnd->show();
    }
    const CGradientEffect& Effect() const { return *wnd->Effect(); }
    int Computed(const CFixture* f, int channel) const
    {
        // The level written for the given channel of a fixture, indexed by universe and then by
        // the fixture's address plus the channel offset.
        return show.project.m_computedLevels[size_t(f->m_universe)][size_t(f->m_address + channel)];
    }
    QPoint PegCentre(int peg) const
    {
        const QRect r = wnd->GradientCtrl()->PegRect(peg);
        return QPoint((r.left() + r.right()) / 2 + 1, r.center().y());
    }

    TestShow show;
    EffectGenerator gen;
    std::unique_ptr<CColorPresetCtrl> colour;
    std::unique_ptr<CGradientEffectWnd> wnd;
};

TEST_F(GradientEffectWndTest, NewEffectIsAStaticBlackToWhiteOfTenSeconds)
{
    CProfile* rgb = show.AddProfile({kRed, kGreen, kBlue});
    Open({show.PatchSelected(rgb, 0, 0, 1), show.PatchSelected(rgb, 0, 3, 2)});
    // The window's effect is the same object the generator holds.
    EXPECT_EQ(gen.GetEffect(), wnd->Effect());
    EXPECT_EQ(Effect().m_duration, 10000);
    EXPECT_EQ(Effect().m_intensity, 100);
    EXPECT_TRUE(wnd->StaticButton()->isChecked());
    EXPECT_EQ(wnd->TimeEdit()->GetTime(), QTime(0, 0, 10));
    EXPECT_EQ(wnd->IntensityFader()->Value(), 100);
    EXPECT_FALSE(wnd->DeleteButton()->isEnabled());
    // Static mode gives a single step.
    EXPECT_EQ(gen.GetStepCount(), 1);
    EXPECT_TRUE(show.project.m_fixturesWndLock);
}

TEST_F(GradientEffectWndTest, TimeEditSetsTheDurationWithoutHoursAndNeverZero)
{
    CProfile* rgb = show.AddProfile({kRed, kGreen, kBlue});
    Open({show.PatchSelected(rgb, 0, 0, 1)});
    struct Case { QTime time; int ms; const char* what; };
    // The hour field is dropped, so 1:00:05.200 gives 5200 ms, and 0:00:00 is raised to 40 ms.
    // Both the effect and the control's ruler take the value.
    const Case cases[] = {
        {QTime(0, 1, 5, 200), 65200, "minutes, seconds, milliseconds"},
        {QTime(1, 0, 5, 200), 5200, "the hour is ignored"},
        {QTime(0, 0, 0, 0), 40, "zero is held at 40 ms"},
    };
    for (const Case& c : cases) {
        wnd->OnTimeChanged(c.time);
        EXPECT_EQ(Effect().m_duration, c.ms) << c.what;
        EXPECT_EQ(wnd->GradientCtrl()->GetDuration(), c.ms) << c.what;
    }
    wnd->TimeEdit()->SetTime(QTime(0, 0, 20));
    EXPECT_EQ(Effect().m_duration, 20000) << "typed into the time edit";
}

TEST_F(GradientEffectWndTest, DynamicModeRegeneratesStepTimesFromTheStops)
{
    CProfile* rgb = show.AddProfile({kRed, kGreen, kBlue});
    Open({show.PatchSelected(rgb, 0, 0, 1)});
    // With stops at 0, 0.5 and 1 over 10 s, dynamic mode makes one step per stop. The first step
    // is 40 ms, then 5000 ms to each next stop.
    wnd->GradientCtrl()->InsertPeg(0.5, SColor{255, 0, 0, 0});   // a double click's peg
    QTest::mouseClick(wnd->DynamicButton(), Qt::LeftButton);
    EXPECT_EQ(Effect().m_mode, 1);
    EXPECT_EQ(gen.GetStepCount(), 3);
    EXPECT_EQ(Effect().m_stepTimes, std::vector<int>({40, 5000, 5000}));
    // Switching back to static collapses the steps to one.
    QTest::mouseClick(wnd->StaticButton(), Qt::LeftButton);
    EXPECT_EQ(gen.GetStepCount(), 1);
}

// A stop added by a double click is in the generated tables at once, not
// only after the next change of another control.
TEST_F(GradientEffectWndTest, DoubleClickedStopReachesTheEffectAtOnce)
{
    CProfile* rgb = show.AddProfile({kRed, kGreen, kBlue});
    CFixture* a = show.PatchSelected(rgb, 0, 0, 1);
    CFixture* b = show.PatchSelected(rgb, 0, 3, 2);
    Open({a, b});
    CGradientCtrl* ctrl = wnd->GradientCtrl();
    const QRect band = ctrl->PegBand();
    // A double click at a quarter of the band adds a white stop. The effect's colour list grows to
    // three without any other control being touched.
    QTest::mouseDClick(ctrl, Qt::LeftButton, {}, QPoint(band.left() + band.width() / 4, band.center().y()));
    ASSERT_EQ(ctrl->PegCount(), 3);
    EXPECT_EQ(Effect().m_colors.size(), 3u);
    // Black, white at a quarter, white: the second target (at 0.5) is white.
    EXPECT_GE(gen.GetColorTargets()[1]->m_red[0], 254) << "white, give or take the float";
}

TEST_F(GradientEffectWndTest, ColourEditorFollowsTheSelectedStopAndPaintsIt)
{
    CProfile* rgb = show.AddProfile({kRed, kGreen, kBlue});
    Open({show.PatchSelected(rgb, 0, 0, 1)});
    CGradientCtrl* ctrl = wnd->GradientCtrl();
    ctrl->InsertPeg(0.5, SColor{10, 20, 30, 0});

    // Selecting a middle stop loads its colour into the editor and enables Delete.
    QTest::mouseClick(ctrl, Qt::LeftButton, {}, PegCentre(1));
    quint8 r, g, b, w;
    colour->GetColor(r, g, b, w);
    EXPECT_EQ(QColor(r, g, b), QColor(10, 20, 30));
    EXPECT_TRUE(wnd->DeleteButton()->isEnabled());

    // A colour set in the editor goes to the selected stop and to the effect's colour at the same
    // index.
    colour->SetColor(200, 0, 0, 0, false);   // the user picks red
    EXPECT_EQ(ctrl->GetPegColor(1), (SColor{200, 0, 0, 0}));
    EXPECT_EQ(Effect().m_colors[1], (SColor{200, 0, 0, 0}));

    // A click where there is no peg leaves no stop selected. Delete turns off, and later colour
    // changes reach no stop.
    QTest::mouseClick(ctrl, Qt::LeftButton, {}, QPoint(ctrl->width() / 2, 5));   // empty space
    EXPECT_FALSE(wnd->DeleteButton()->isEnabled());
    colour->SetColor(0, 0, 200, 0, false);
    EXPECT_EQ(ctrl->GetPegColor(1), (SColor{200, 0, 0, 0})) << "no stop selected: none changes";
}

TEST_F(GradientEffectWndTest, DeleteRemovesOnlyAMiddleStop)
{
    CProfile* rgb = show.AddProfile({kRed, kGreen, kBlue});
    Open({show.PatchSelected(rgb, 0, 0, 1)});
    CGradientCtrl* ctrl = wnd->GradientCtrl();
    ctrl->InsertPeg(0.5, SColor{10, 20, 30, 0});
    // With the first stop selected, even calling OnDelete directly removes nothing.
    QTest::mouseClick(ctrl, Qt::LeftButton, {}, PegCentre(0));
    EXPECT_FALSE(wnd->DeleteButton()->isEnabled()) << "the first stop stays";
    wnd->OnDelete();
    EXPECT_EQ(Effect().m_colors.size(), 3u);

    // The middle stop can be removed; afterwards no stop is selected, so Delete is off again.
    QTest::mouseClick(ctrl, Qt::LeftButton, {}, PegCentre(1));
    QTest::mouseClick(wnd->DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(ctrl->PegCount(), 2);
    EXPECT_EQ(Effect().m_colors.size(), 2u);
    EXPECT_FALSE(wnd->DeleteButton()->isEnabled());
}

TEST_F(GradientEffectWndTest, WithoutColourEditorTheDeleteButtonStaysOff)
{
    CProfile* rgb = show.AddProfile({kRed, kGreen, kBlue});
    // Without a colour editor, even a selected middle stop leaves Delete disabled.
    Open({show.PatchSelected(rgb, 0, 0, 1)}, false, false);
    wnd->GradientCtrl()->InsertPeg(0.5, SColor{10, 20, 30, 0});
    QTest::mouseClick(wnd->GradientCtrl(), Qt::LeftButton, {}, PegCentre(1));
    EXPECT_FALSE(wnd->DeleteButton()->isEnabled());
}

TEST_F(GradientEffectWndTest, IntensityScalesTheOutputWithoutRegenerating)
{
    CProfile* rgb = show.AddProfile({kRed, kGreen, kBlue});
    CFixture* a = show.PatchSelected(rgb, 0, 0, 1);
    CFixture* b = show.PatchSelected(rgb, 0, 3, 2);
    Open({a, b});
    // With two targets, the second reads mid-grey, 127, at full intensity.
    const auto& target = *gen.GetColorTargets()[1];
    ASSERT_EQ(target.m_red[0], 127);
    // Intensity only rescales: 127 × 50 / 100 = 63 after truncation, while the raw level stays
    // 127.
    wnd->IntensityFader()->SetValue(50);
    EXPECT_EQ(Effect().m_intensity, 50);
    EXPECT_EQ(target.m_red[0], 63);
    EXPECT_EQ(target.m_rawRed[0], 127);
}

TEST_F(GradientEffectWndTest, StaticPreviewWritesColoursDimmersAndInvertedCmy)
{
    CProfile* rgb = show.AddProfile({kRed, kGreen, kBlue});
    CProfile* cmy = show.AddProfile({kCyan, kMagenta, kYellow});
    CFixture* a = show.PatchSelected(rgb, 0, 0, 1);
    CFixture* b = show.PatchSelected(cmy, 0, 3, 2);
    Open({a, b});
    // Fixture a takes the black end and reads 0. Fixture b takes mid-grey 127, so its CMY channels
    // receive 255 − 127 = 128.
    wnd->UpdateFromEffect(25);
    EXPECT_EQ(Computed(a, 0), 0);
    EXPECT_EQ(Computed(b, 0), 255 - 127) << "cyan takes 255 - red";
    EXPECT_EQ(Computed(b, 2), 255 - 127);
}

TEST_F(GradientEffectWndTest, DimmerOnlyPreviewWritesTheAverage)
{
    CProfile* dimmer = show.AddProfile({DimmerChannel()});
    CFixture* a = show.PatchSelected(dimmer, 0, 0, 1);
    CFixture* b = show.PatchSelected(dimmer, 0, 1, 2);
    Open({a, b}, true);
    // Stop 1 turns red, and OnSelPegMoved pushes the change into the effect. Fixture b at
    // mid-gradient then gets (127, 0, 0), whose average is 127 / 3 = 42.
    wnd->GradientCtrl()->SetPegColor(1, SColor{255, 0, 0, 0});
    wnd->OnSelPegMoved(1);
    wnd->UpdateFromEffect(25);
    EXPECT_EQ(Computed(a, 0), 0);
    EXPECT_EQ(Computed(b, 0), 127 / 3);
}

TEST_F(GradientEffectWndTest, DynamicPreviewFadesFromStopToStop)
{
    CProfile* rgb = show.AddProfile({kRed, kGreen, kBlue});
    CFixture* a = show.PatchSelected(rgb, 0, 0, 1);
    Open({a});
    // Puts one second between stops 0 and 1, so dynamic mode gives step times of 40 and 1000.
    wnd->OnTimeChanged(QTime(0, 0, 1));   // stops 0 and 1 one second apart
    QTest::mouseClick(wnd->DynamicButton(), Qt::LeftButton);
    ASSERT_EQ(Effect().m_stepTimes, std::vector<int>({40, 1000}));

    // 500 of 1000 ms is half way: 255 × 0.5 = 127.
    wnd->UpdateFromEffect(500);
    EXPECT_EQ(Computed(a, 0), 127) << "half way from black to white";
    wnd->UpdateFromEffect(500);   // reaches white's time: now from white back to black
    EXPECT_EQ(Computed(a, 0), 255);
    // The step back to black lasts the first step time, 40 ms, so 20 ms is half way down: 127.
    wnd->UpdateFromEffect(20);
    EXPECT_EQ(Computed(a, 0), int(255 * (1.0f - 0.5f)));
}

} // namespace
