/*
 * Tests CScene::MergeScenes, which folds the steps of a second scene into the first along one
 * shared timeline. Two dimmer fixtures are patched once per test. Each case builds two scenes
 * through PlaybackHarness, merges them, and compares a text rendering of every merged step's fade,
 * hold and first level per fixture. The tests also check that the second scene is left as it was,
 * that empty scenes change nothing, that the selection and pass durations are reset, and that a
 * merge refused memory at any point leaves both scenes untouched.
 */
#include "Scene.h"

#include "ChannelTypes.h"
#include "FailingAllocations.h"
#include "Fixture.h"
#include "PlaybackHarness.h"
#include "Step.h"
#include "StepFixture.h"
#include "TestShow.h"

#include <gtest/gtest.h>

#include <new>

namespace {

// One merged step as fade/hold and the first level of each fixture
// (-1 where the step has no record for it).
struct Merged
{
    int fade;
    int hold;
    // Ordered like the fixture list given to Steps.
    QList<int> levels;
};

// Renders the steps as space-separated "(fade,hold:levels)" groups, so a failing EXPECT_EQ on the
// strings shows every step at once; {2000, 1000, {100, 50}} becomes "(2000,1000:100/50)".
std::string Text(const QList<Merged>& steps)
{
    QStringList parts;
    for (const auto& s : steps) {
        QStringList levels;
        for (int l : s.levels)
            levels << QString::number(l);
        parts << QStringLiteral("(%1,%2:%3)").arg(s.fade).arg(s.hold).arg(levels.join('/'));
    }
    return parts.join(' ').toStdString();
}

class SceneMergeTest : public ::testing::Test
{
protected:
    // Reads each step of the scene in order, looking up one record per requested fixture; a
    // fixture the step has no record for gives -1.
    QList<Merged> Steps(const CScene* scene, const QList<CFixture*>& fixtures) const
    {
        QList<Merged> out;
        for (const CStep* step : scene->m_steps) {
            Merged m{step->m_fade, step->m_hold, {}};
            for (const CFixture* f : fixtures) {
                const CStepFixture* record = step->FindFixture(f);
                // Without the quint8 cast, a level above 127 would read back negative; the 240 in
                // the fourth case would come out as -16.
                m.levels << (record ? quint8(record->m_levels[0]) : -1);
            }
            out << m;
        }
        return out;
    }

    TestShow show;
    PlaybackHarness h{show};
    // A one-channel dimmer profile, so level index 0 is the whole fixture; fa and fb sit in
    // universe 0 at addresses 0 and 1.
    CProfile* dimmer = show.AddProfile({ChannelType::Dimmer});
    CFixture* fa = show.Patch(dimmer, 0, 0, 1);
    CFixture* fb = show.Patch(dimmer, 0, 1, 2);
};

} // namespace

TEST_F(SceneMergeTest, SegmentsFadesHoldsAndLevels)
{
    struct StepSpec { int fade; int hold; int level; };
    struct Case
    {
        const char* name;
        QList<StepSpec> a;   // steps of the first scene, levels of fa
        QList<StepSpec> b;   // steps of the second scene, levels of fb
        QList<Merged> expected;
    };
    // Traced on the first case: the merged first step takes the larger fade, 2000, and ends with
    // b's hold of 1000. a's remaining 4000 - 1000 = 3000 of hold then plays alone. In the third
    // case b ends at 1500, halfway through a's 1000..2000 fade, so a zero-hold step with level 150
    // (halfway from 100 to 200) is cut there.
    const QList<Case> cases = {
        {"one step each: the longer hold goes on alone",
         {{2000, 4000, 100}}, {{500, 1000, 50}},
         {{2000, 1000, {100, 50}}, {0, 3000, {100, -1}}}},
        {"equal holds: one step, the larger fade",
         {{300, 1000, 100}}, {{700, 1000, 50}},
         {{700, 1000, {100, 50}}}},
        {"a fade cut by b's end interpolates from the last step end",
         {{0, 1000, 100}, {1000, 1000, 200}}, {{0, 1500, 50}},
         {{0, 1000, {100, 50}}, {500, 0, {150, 50}}, {500, 1000, {200, -1}}}},
        {"b fading while a holds",
         {{0, 2000, 100}}, {{0, 1000, 40}, {1000, 500, 240}},
         {{0, 1000, {100, 40}}, {1000, 0, {100, 240}}, {0, 500, {-1, 240}}}},
        {"the rest of the longer scene is copied unchanged",
         {{0, 500, 10}}, {{0, 500, 20}, {100, 200, 30}, {0, 300, 40}},
         {{0, 500, {10, 20}}, {100, 200, {-1, 30}}, {0, 300, {-1, 40}}}},
        {"two first steps without hold still give one step",
         {{400, 0, 10}}, {{900, 0, 20}},
         {{900, 0, {10, 20}}}},
    };
    // Every case adds a fresh pair of scenes to the same harness, so each case starts from scenes
    // built only from its own specs.
    for (const Case& c : cases) {
        CScene* a = h.AddScene("A");
        CScene* b = h.AddScene("B");
        for (const StepSpec& s : c.a)
            h.Set(h.AddStep(a, s.fade, s.hold), fa, 0, s.level);
        for (const StepSpec& s : c.b)
            h.Set(h.AddStep(b, s.fade, s.hold), fb, 0, s.level);

        a->MergeScenes(b);
        EXPECT_EQ(Text(Steps(a, {fa, fb})), Text(c.expected)) << c.name;
        // Records copied in from b must be re-owned by a.
        for (const CStep* step : a->m_steps)
            for (const CStepFixture* record : step->m_fixtures)
                EXPECT_EQ(record->m_owner, a) << c.name;
    }
}

// fa has a record in both scenes; in each merged step b's level replaces a's 100. The result
// carries only one record per step, never a duplicate.
TEST_F(SceneMergeTest, SharedFixtureTakesTheSecondScenesLevelEverywhere)
{
    CScene* a = h.AddScene("A");
    CScene* b = h.AddScene("B");
    h.Set(h.AddStep(a, 0, 2000), fa, 0, 100);
    h.Set(h.AddStep(b, 0, 1000), fa, 0, 30);
    h.Set(h.AddStep(b, 1000, 1000), fa, 0, 60);

    a->MergeScenes(b);
    EXPECT_EQ(Text(Steps(a, {fa})), Text({{0, 1000, {30}}, {1000, 0, {60}}, {0, 1000, {60}}}));
    for (const CStep* step : a->m_steps)
        EXPECT_EQ(step->m_fixtures.size(), 1);
}

// a is (100, 1000) and b is (200, 600).
TEST_F(SceneMergeTest, OtherSceneStaysAndEmptyScenesAreLeftAlone)
{
    CScene* a = h.AddScene("A");
    CScene* b = h.AddScene("B");
    CScene* empty = h.AddScene("E");
    h.Set(h.AddStep(a, 100, 1000), fa, 0, 100);
    h.Set(h.AddStep(b, 200, 600), fb, 0, 50);
    b->SelectStep(0);
    const CStep* bStep = b->m_steps[0];

    a->MergeScenes(empty);
    EXPECT_EQ(Text(Steps(a, {fa, fb})), Text({{100, 1000, {100, -1}}}));
    empty->MergeScenes(a);
    EXPECT_TRUE(empty->m_steps.isEmpty());

    // The merge drops the steps the selection named; nothing may point at them.
    a->SelectStep(0);
    // Merging drops a's old steps, so the current step and the selection that named step 0 must
    // both be cleared.
    a->MergeScenes(b);
    EXPECT_EQ(a->m_currentStep, nullptr);
    EXPECT_TRUE(a->m_selectedSteps.isEmpty());
    // Pass duration leaves out the first fade: the merged first step has fade 200 from b, and its
    // holds and later fades add to 1000, which gives 1200 with the fade.
    EXPECT_EQ(a->m_passDuration, 1000);
    EXPECT_EQ(a->m_passDurationWithFade, 1200);

    // b keeps the very same step object, its current step, its record's owner and its level.
    ASSERT_EQ(b->m_steps.size(), 1);
    EXPECT_EQ(b->m_steps[0], bStep);
    EXPECT_EQ(b->m_currentStep, bStep);
    EXPECT_EQ(bStep->m_fade, 200);
    EXPECT_EQ(bStep->m_hold, 600);
    ASSERT_EQ(bStep->m_fixtures.size(), 1);
    EXPECT_EQ(bStep->m_fixtures[0]->m_owner, b);
    EXPECT_EQ(quint8(bStep->m_fixtures[0]->m_levels[0]), 50);
}

// A merge that runs out of memory anywhere, in B's copies or in any merged
// step, leaves both scenes as they were, steps, selection and all; with its
// memory it gives what an undisturbed merge gives.
TEST_F(SceneMergeTest, AMergeShortOfMemoryLeavesBothScenesAsTheyWere)
{
    // Levels run 50, 90, 130 along the steps, because the level is raised by 40 before each use.
    const auto build = [this](const QString& name, const QList<QPair<int, int>>& times, CFixture* fixture) {
        CScene* scene = h.AddScene(name);
        int level = 10;
        for (const auto& t : times)
            h.Set(h.AddStep(scene, t.first, t.second), fixture, 0, level += 40);
        return scene;
    };
    CScene* a = build("A", {{0, 1000}, {500, 1500}, {0, 300}}, fa);
    CScene* b = build("B", {{200, 700}, {1000, 400}}, fb);
    a->SelectStep(1);
    // The pointers are kept so the check proves that a holds the same step objects, not just equal
    // copies.
    const QList<CStep*> aSteps = a->m_steps;
    const std::string aBefore = Text(Steps(a, {fa, fb}));
    const std::string bBefore = Text(Steps(b, {fa, fb}));
    // Built like a but merged without any refusal, to give the result that a must reach once the
    // merge finally gets its memory.
    CScene* reference = build("R", {{0, 1000}, {500, 1500}, {0, 300}}, fa);
    reference->MergeScenes(b);

    const int refusals = FailingAllocations::EveryFailure(
        nullptr,
        [&] {
            // bad_alloc is swallowed so the check lambda can inspect both scenes after each
            // refused run.
            try {
                a->MergeScenes(b);
            } catch (const std::bad_alloc&) {
            }
        },
        [&] {
            EXPECT_EQ(a->m_steps, aSteps);
            EXPECT_EQ(a->m_currentStep, aSteps[1]);
            EXPECT_EQ(a->m_selectedSteps, QList<CStep*>{aSteps[1]});
            EXPECT_EQ(Text(Steps(a, {fa, fb})), aBefore);
            EXPECT_EQ(Text(Steps(b, {fa, fb})), bBefore);
        });
    // More than ten refusals are required, so the test does not pass with only a couple of refusal
    // points.
    EXPECT_GT(refusals, 10);
    // After the refusals, a must equal the reference merge.
    EXPECT_EQ(Text(Steps(a, {fa, fb})), Text(Steps(reference, {fa, fb})));
    EXPECT_EQ(Text(Steps(b, {fa, fb})), bBefore);
}
