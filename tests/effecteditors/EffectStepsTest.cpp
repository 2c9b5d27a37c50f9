// The step writers, fed by records bound straight to a generator: what each
// effect kind writes into the scene, and where.
#include "EffectSteps.h"

#include "Effect.h"
#include "EffectGenerator.h"
#include "Fixture.h"
#include "Matrix.h"
#include "PlaybackHarness.h"
#include "Profile.h"
#include "Scene.h"
#include "Step.h"
#include "StepFixture.h"
#include "TestShow.h"

#include <gtest/gtest.h>

namespace {

// Channel-type values handed to AddProfile and TestChannel; a profile's channels take the order of
// the list it is given.
constexpr int kRed = 25, kGreen = 26, kBlue = 27, kDimmer = 7, kPan = 1, kTilt = 2;

class EffectStepsTest : public ::testing::Test
{
protected:
    // Each test gets its own show and harness and one empty scene "S", which WriteEffectSteps
    // fills.
    EffectStepsTest() : harness(show) { scene = harness.AddScene(QStringLiteral("S")); }

    // Reads a step's level for one channel of one fixture as 0..255 through quint8; -1 means the
    // step holds no record of the fixture, which lets tests tell an absent fixture from a zero
    // level.
    static int Level(const CStep* step, const CFixture* fixture, int channel)
    {
        const CStepFixture* record = step->FindFixture(fixture);
        return record ? quint8(record->m_levels.at(channel)) : -1;
    }
    // Sets the target count before the targets themselves; fixtures and subs are parallel, so
    // fixtures[i] is bound with sub-index subs[i].
    void Bind(CEffect* record, int mode, std::vector<CFixture*> fixtures, std::vector<int> subs)
    {
        gen.SetTargetCount(int(fixtures.size()));
        gen.SetTargets(std::move(fixtures), std::move(subs));
        ASSERT_TRUE(gen.SetEffect(record, mode));
    }

    TestShow show;
    PlaybackHarness harness;
    CScene* scene = nullptr;
    EffectGenerator gen;
};

// 50 steps over 1000 ms are 20 ms each: every other one is carried into the
// next, giving 25 steps of 40 ms that still sample the whole wave; and each
// fixture takes its own target's values, whatever the selection order.
TEST_F(EffectStepsTest, CurveCarriesShortStepsAndMapsFixturesToTheirTargets)
{
    CProfile* profile = show.AddProfile({kDimmer});
    CFixture* a = show.PatchSelected(profile, 0, 0, 1);
    CFixture* b = show.PatchSelected(profile, 0, 1, 2);
    auto* curve = new CCurveEffect(2, false, 1, 1000);
    curve->m_stepCount = 50;
    curve->m_checked[0] = true;
    curve->m_channels[0] = profile->GetChannel(0);
    // One target list per fixture passed to Bind below, each filled with 200 samples.
    curve->m_rowTargets[0].resize(2);
    // Target 0 rises 0..199 and target 1 falls 200..1, so the level a step holds shows which
    // sample it took and for which target.
    for (int i = 0; i < 200; ++i) {
        curve->m_rowTargets[0][0].coarse.push_back(quint8(i));         // target 0: b
        curve->m_rowTargets[0][1].coarse.push_back(quint8(200 - i));   // target 1: a
    }
    // Targets are given as {b, a}: target 0 is b and target 1 is a, so b must get the rising
    // samples although a was patched first.
    Bind(curve, EffectGenerator::kModeCurve, {b, a}, {0, 0});

    EXPECT_EQ(WriteEffectSteps(show.project, scene, gen, nullptr, 0), 25);
    ASSERT_EQ(scene->m_steps.size(), 25);
    for (int s = 0; s < 25; ++s) {
        const CStep* step = scene->m_steps[s];
        // Step s comes from iteration 2s+1, and 50 iterations over 200 samples are 4 samples
        // apart: s = 0 gives 4 (a gets 196), s = 24 gives 196 (a gets 4).
        const int index = (2 * s + 1) * 4;   // the phase of the iteration that wrote it
        // Two 20 ms iterations merged into one step make a 40 ms fade.
        EXPECT_EQ(step->m_fade, 40) << s;
        EXPECT_EQ(step->m_hold, 0) << s;
        EXPECT_EQ(Level(step, b, 0), index) << s;
        EXPECT_EQ(Level(step, a, 0), 200 - index) << s;
    }
}

TEST_F(EffectStepsTest, CurveWritesPanAndTiltWithTheirFineChannels)
{
    // pan, pan fine, tilt, tilt fine
    CProfile* profile = show.AddProfile({TestChannel(kPan, 1, false), TestChannel(kPan, 0, true),
                                         TestChannel(kTilt, 3, false), TestChannel(kTilt, 2, true)});
    CFixture* head = show.PatchSelected(profile, 0, 0, 1);
    // 4000 ms over the 25 steps set next gives 160 ms per step, the fade checked below.
    auto* curve = new CCurveEffect(1, true, 1, 4000);
    curve->m_stepCount = 25;
    curve->m_checked[0] = true;
    curve->m_channels[0] = profile->GetChannel(0);
    curve->m_rowTargets[0].resize(1);
    // Coarse 77 and fine 5 on every sample must land on channel 0 (pan) and channel 1 (pan fine)
    // of the profile's list.
    curve->m_rowTargets[0][0].coarse.assign(200, 77);
    curve->m_rowTargets[0][0].fine.assign(200, 5);
    Bind(curve, EffectGenerator::kModeCurve, {head}, {0});

    EXPECT_EQ(WriteEffectSteps(show.project, scene, gen, nullptr, 0), 25);
    EXPECT_EQ(scene->m_steps[0]->m_fade, 160);
    EXPECT_EQ(Level(scene->m_steps[0], head, 0), 77);
    EXPECT_EQ(Level(scene->m_steps[0], head, 1), 5);
    // Only row 0 is checked, so channel 2 is left at 0.
    EXPECT_EQ(Level(scene->m_steps[0], head, 2), 0) << "tilt is another row's";
}

TEST_F(EffectStepsTest, DynamicGradientWritesOneFadingStepPerStop)
{
    CProfile* profile = show.AddProfile({kRed, kGreen, kBlue});
    CFixture* led = show.PatchSelected(profile, 0, 0, 1);
    auto* gradient = new CGradientEffect(1, false, false, false, 10000);
    gradient->m_mode = 1;
    // The expected fades are whole 40 ms ticks: 10000 ms are 250 ticks, the second stop sits at 83
    // ticks (3320 ms) and the last 167 ticks after it (6680 ms).
    gradient->m_positions = {0.0, 0.333, 1.0};
    // Stop k carries its colour only in component k (10, 20, 30), so stop k is read on channel k
    // at 10 * (k + 1).
    gradient->m_colors = {SColor{10, 0, 0, 0}, SColor{0, 20, 0, 0}, SColor{0, 0, 30, 0}};
    Bind(gradient, EffectGenerator::kModeColor, {led}, {0});
    ASSERT_TRUE(gen.Regenerate());

    // The scene already holds one step, so the three stop steps are looked for at indices 1 to 3.
    harness.AddStep(scene, 0, 1000);
    EXPECT_EQ(WriteEffectSteps(show.project, scene, gen, nullptr, 1), 4);
    ASSERT_EQ(scene->m_steps.size(), 4);
    const int fades[] = {40, 3320, 6680};
    for (int k = 0; k < 3; ++k) {
        const CStep* step = scene->m_steps[k + 1];
        EXPECT_EQ(step->m_fade, fades[k]) << k;
        EXPECT_EQ(step->m_hold, 0) << k;
        EXPECT_EQ(Level(step, led, k), 10 * (k + 1)) << k;
    }
}

TEST_F(EffectStepsTest, MatrixKindWritesEachCellsGroupIntoTheMembersSteps)
{
    // The hooks are registered before the matrix is built, as the window tests also do.
    RegisterMatrixHooks();
    // Two RGB beams per fixture, a two-fixture matrix of four cells.
    CProfile* profile = show.AddProfile({kRed, kGreen, kBlue, kRed, kGreen, kBlue});
    CFixture* a = show.PatchSelected(profile, 0, 0, 1);
    CFixture* b = show.PatchSelected(profile, 0, 6, 2);
    CFixture* outsider = show.PatchSelected(profile, 0, 12, 3);
    // a and b share matrix index 1; outsider keeps its own and must not appear in any written
    // step.
    a->m_matrixIndex = b->m_matrixIndex = 1;
    CMatrix matrix(profile, 1, 2, 1, nullptr);
    auto* anim = new CMatrixAnimEffect(1, 4, 120, false, false, false);
    // Four targets: a's beam 0, a's beam 1, b's beam 0, b's beam 1; so a's channel 5 is target 1's
    // blue and b's channel 4 is target 3's green.
    Bind(anim, EffectGenerator::kModeColor, {a, a, b, b}, {0, 1, 0, 1});
    ASSERT_TRUE(gen.Regenerate());
    const int steps = gen.GetStepCount();
    ASSERT_GT(steps, 0);

    EXPECT_EQ(WriteEffectSteps(show.project, scene, gen, &matrix, 0), steps);
    const auto& targets = gen.GetColorTargets();
    for (int k = 0; k < steps; ++k) {
        const CStep* step = scene->m_steps[k];
        EXPECT_EQ(step->m_fade, 120);
        EXPECT_EQ(step->FindFixture(outsider), nullptr) << "steps hold the matrix members";
        EXPECT_EQ(Level(step, a, 0), targets[0]->m_red[k]) << k;
        EXPECT_EQ(Level(step, a, 5), targets[1]->m_blue[k]) << k;
        EXPECT_EQ(Level(step, b, 4), targets[3]->m_green[k]) << k;
    }
}

TEST_F(EffectStepsTest, TargetsOutsideTheStepAndEmptyCellsAreSkipped)
{
    CProfile* profile = show.AddProfile({kRed, kGreen, kBlue});
    CFixture* selected = show.PatchSelected(profile, 0, 0, 1);
    // Patched without selecting it: the test expects no record of it in the written step.
    CFixture* other = show.Patch(profile, 0, 3, 2);   // not selected: not in the new step
    auto* gradient = new CGradientEffect(3, false, false, false, 10000);
    gradient->m_colors = {SColor{200, 200, 200, 0}, SColor{200, 200, 200, 0}};
    // The nullptr target with sub -1 is an empty cell; only the selected fixture, target 2, gets a
    // level.
    Bind(gradient, EffectGenerator::kModeColor, {other, nullptr, selected}, {0, -1, 0});
    ASSERT_TRUE(gen.Regenerate());

    EXPECT_EQ(WriteEffectSteps(show.project, scene, gen, nullptr, 0), 1);
    EXPECT_EQ(scene->m_steps[0]->FindFixture(other), nullptr);
    EXPECT_EQ(Level(scene->m_steps[0], selected, 0), 200);
}

TEST_F(EffectStepsTest, PanTiltWritesThePathIntoEachTargetsPair)
{
    CProfile* profile = show.AddProfile({kPan, kTilt});
    CFixture* head = show.PatchSelected(profile, 0, 0, 1);
    auto* path = new CPanTiltEffect(1, false);
    // The 200 ms step time comes back as every written step's fade.
    path->m_stepTime = 200;
    Bind(path, EffectGenerator::kModePanTilt, {head}, {0});
    ASSERT_TRUE(gen.Regenerate());
    const int steps = gen.GetStepCount();
    ASSERT_GT(steps, 1);

    EXPECT_EQ(WriteEffectSteps(show.project, scene, gen, nullptr, 0), steps);
    const auto& target = *gen.GetPanTiltTargets()[0];
    for (int k = 0; k < steps; ++k) {
        EXPECT_EQ(scene->m_steps[k]->m_fade, 200);
        // The profile lists pan then tilt, so channel 0 takes the path's pan and channel 1 its
        // tilt at each step.
        EXPECT_EQ(Level(scene->m_steps[k], head, 0), target.pan[k]) << k;
        EXPECT_EQ(Level(scene->m_steps[k], head, 1), target.tilt[k]) << k;
    }
}

} // namespace
