/*
 * Unit tests for CScene, covering both the scene and the program kind. Some tests build steps
 * directly and then check the timeline arithmetic: pass durations, step starts and ends, duration
 * texts, playability, scheduling and play position. Others check step selection, deletion,
 * insertion and copying. The program tests follow the per-universe activation masks, which
 * CStepFixture writes as channels are set or captured and which plain scenes leave untouched. The
 * last tests cover the replacement of removed fixtures by free channels, the per-universe buffers
 * of CPlayingScene, and button pictures.
 */
#include "Scene.h"

#include "ChannelTypes.h"
#include "Fixture.h"
#include "PlayingScene.h"
#include "Profile.h"
#include "Step.h"
#include "StepFixture.h"
#include "TestShow.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fade and hold in milliseconds for one step built by AddSteps.
struct StepTimes
{
    int fade;
    int hold;
};

// An item whose steps have these times and no fixtures.
void AddSteps(CScene& scene, const QList<StepTimes>& times)
{
    for (const StepTimes& t : times) {
        auto* step = new CStep(&scene, false);
        step->m_fade = t.fade;
        step->m_hold = t.hold;
        scene.m_steps.append(step);
    }
    // The steps are appended straight into m_steps, so the pass durations are recomputed here;
    // without this, m_passDuration would stay at its old value.
    scene.UpdateDuration();
}

// Pass duration 2000 + 500 + 0 + 3000 = 5500 leaves out the first fade; adding that fade of 1000
// gives 6500. The steps start at 0, 2000 and 2500.
const QList<StepTimes> kThreeSteps = {{1000, 2000}, {500, 0}, {0, 3000}};

quint8 Level(const CStepFixture* record, int channel)
{
    // Levels are stored as char; the cast reads them as 0..255.
    return quint8(record->m_levels.at(channel));
}

} // namespace

TEST(SceneTimeline, PassDurationsAndStepStarts)
{
    TestShow show;
    CScene scene("S", kSceneKind);
    AddSteps(scene, kThreeSteps);
    EXPECT_EQ(scene.m_passDuration, 5500);
    EXPECT_EQ(scene.m_passDurationWithFade, 6500);
    struct Case { int step; int start; };
    // Indexes below zero give 0, and indexes past the last step give the pass end of 5500.
    for (const Case& c : {Case{-1, 0}, {0, 0}, {1, 2000}, {2, 2500}, {3, 5500}, {99, 5500}})
        EXPECT_EQ(scene.GetStepStartTime(c.step), c.start) << c.step;

    CScene empty("E", kSceneKind);
    empty.UpdateDuration();
    EXPECT_EQ(empty.m_passDuration, 0);
    EXPECT_EQ(empty.m_passDurationWithFade, 0);
    EXPECT_EQ(empty.GetStepStartTime(2), 0);
    // An empty scene still formats a zero duration rather than an empty string.
    EXPECT_EQ(empty.GetDurationText(), "00m 00s 000");
}

TEST(SceneTimeline, CurrentStepEnd)
{
    TestShow show;
    CScene scene("S", kSceneKind);
    AddSteps(scene, kThreeSteps);
    EXPECT_EQ(scene.GetCurrentStepEnd(), 0);   // no current step
    struct Case { int step; int end; };
    // The end is the step start plus the first fade plus the step's own fade: step 1 gives 2000 +
    // 1000 + 500 = 3500, and step 2 gives 2500 + 1000 + 0 = 3500.
    for (const Case& c : {Case{0, 1000}, {1, 3500}, {2, 3500}}) {
        scene.m_currentStep = scene.m_steps[c.step];
        EXPECT_EQ(scene.GetCurrentStepEnd(), c.end) << c.step;
    }
    CStep foreign(&scene, false);
    foreign.m_fade = 700;
    scene.m_currentStep = &foreign;
    // A step that is not in m_steps counts from start 0, so only its fade of 700 remains.
    EXPECT_EQ(scene.GetCurrentStepEnd(), 700);
}

TEST(SceneTimeline, DurationTextAndTime)
{
    TestShow show;
    struct Case { int loops; QString text; QTime time; };
    const Case cases[] = {
        {3, "00m 18s 500", QTime(0, 0, 20, 500)},   // 5500 + 2 x 6500, then the 2000 ms scene fade
        {0, "00m 05s 500", QTime(0, 0, 7, 500)},
        {1, "00m 05s 500", QTime(0, 0, 7, 500)},
    };
    for (const Case& c : cases) {
        CScene scene("S", kSceneKind);
        AddSteps(scene, kThreeSteps);
        scene.m_sceneFade = 2000;
        scene.m_loopCount = quint16(c.loops);
        EXPECT_EQ(scene.GetDurationText(), c.text) << c.loops;
        EXPECT_EQ(scene.GetDurationTime(), c.time) << c.loops;
    }
}

TEST(SceneTimeline, DurationTextByMagnitude)
{
    TestShow show;
    struct Case { int hold; QString text; };
    const Case cases[] = {
        {59999, "00m 59s 999"},
        {3723004, "01h 02m 03s 004"},
        {90000000, "01d 01h 00m 00s"},
    };
    for (const Case& c : cases) {
        CScene scene("S", kSceneKind);
        AddSteps(scene, {{0, c.hold}});
        EXPECT_EQ(scene.GetDurationText(), c.text) << c.hold;
    }
}

TEST(SceneTexts, FadeLoopAndJump)
{
    TestShow show;
    CScene scene("S", kSceneKind);
    struct FadeCase { int fade; QString text; QString timeText; };
    for (const FadeCase& c : {FadeCase{62345, "01m 02s 345", "01:02:345"}, {0, "00m 00s 000", "00:00:000"},
                              {3600000, "", ""}}) {
        scene.m_sceneFade = c.fade;
        EXPECT_EQ(scene.GetFadeText(), c.text) << c.fade;
        EXPECT_EQ(scene.GetFadeTimeText(), c.timeText) << c.fade;
    }

    scene.m_loopCount = 0;
    EXPECT_EQ(scene.GetLoopText(), "Always loop");
    scene.m_loopCount = 4;
    EXPECT_EQ(scene.GetLoopText(), "4 Loops");

    CScene target("Finale", kSceneKind);
    EXPECT_EQ(scene.GetJumpText(), "");
    scene.m_jumpTarget = &target;
    EXPECT_EQ(scene.GetJumpText(), "Finale");
    scene.m_autoJump = 1;
    // With m_autoJump set, "Next" is shown even though a target is named.
    EXPECT_EQ(scene.GetJumpText(), "Next");
}

TEST(SceneTimeline, CanPlay)
{
    TestShow show;
    struct Case { QList<StepTimes> steps; int loops; bool canPlay; };
    const Case cases[] = {
        {{}, 0, false},
        {{{1000, 0}}, 1, false},   // only the first fade, played once: nothing to show
        {{{1000, 0}}, 0, true},
        {{{1000, 0}}, 2, true},
        {{{0, 1}}, 1, true},
        {{{0, 0}, {0, 0}}, 0, false},
    };
    for (const Case& c : cases) {
        CScene program("P", kProgramKind);
        AddSteps(program, c.steps);
        program.m_loopCount = quint16(c.loops);
        EXPECT_EQ(program.CanPlay(), c.canPlay) << c.steps.size() << " steps, loops " << c.loops;
    }
}

TEST(SceneSchedule, IsScheduled)
{
    TestShow show;
    const QDate day(2024, 5, 1);
    struct Case { bool memory; bool steps; bool enabled; bool range; QDate from; QDate to; int start; int end; bool scheduled; };
    // In order, the rows show that memory, steps and an enabled schedule are each required. An
    // inverted date range is never scheduled. Start 10 after end 0 on a valid range is scheduled,
    // while an equal start and end of 20 is not.
    const Case cases[] = {
        {false, true, true, false, {}, {}, -1, -1, false},
        {true, false, true, false, {}, {}, -1, -1, false},
        {true, true, false, false, {}, {}, -1, -1, false},
        {true, true, true, false, {}, {}, -1, -1, true},
        {true, true, true, true, day.addDays(1), day, 0, 10, false},
        {true, true, true, true, day, day.addDays(1), 10, 0, true},
        {true, true, true, true, day, day, 10, 20, true},
        {true, true, true, true, day, day, 20, 20, false},
    };
    int row = 0;
    for (const Case& c : cases) {
        CScene scene("S", kSceneKind);
        if (c.steps)
            AddSteps(scene, {{0, 1000}});
        scene.m_memory = c.memory;
        scene.m_schedule.m_scheduleEnabled = c.enabled;
        scene.m_schedule.m_dateRange = c.range;
        scene.m_schedule.m_fromDate = c.from;
        scene.m_schedule.m_toDate = c.to;
        scene.m_schedule.m_startTime = c.start;
        scene.m_schedule.m_endTime = c.end;
        EXPECT_EQ(scene.IsScheduled(), c.scheduled) << "row " << row;
        ++row;
    }
}

TEST(ScenePlayPosition, PrepareAndAdvance)
{
    TestShow show;
    CScene scene("S", kSceneKind);
    AddSteps(scene, kThreeSteps);

    scene.PreparePlay(true);
    // The pass time starts after the first fade of 1000, so step 0 ends at 1000 + 2000 = 3000.
    EXPECT_EQ(scene.m_currentStep, scene.m_steps[0]);
    EXPECT_EQ(scene.m_shownPassTime, 1000);
    EXPECT_EQ(scene.m_passTime, 1000);
    EXPECT_EQ(scene.m_stepEnd, 3000);
    EXPECT_EQ(scene.m_stepTime, 1000);

    scene.m_passTime = 3600;
    // 3600 is past step 1's end at 3500, so play lands on step 2, which starts at 3500 and has run
    // for 3600 - 3500 = 100.
    scene.AdvanceStep();
    EXPECT_EQ(scene.m_stepIndex, 2);
    EXPECT_EQ(scene.m_currentStep, scene.m_steps[2]);
    EXPECT_EQ(scene.m_stepStart, 3500);
    EXPECT_EQ(scene.m_stepEnd, 6500);
    EXPECT_EQ(scene.m_stepTime, 100);

    // With a pass time past the end, AdvanceStep does not run off the last step.
    scene.m_passTime = 99999;   // past the end: stays on the last step
    scene.AdvanceStep();
    EXPECT_EQ(scene.m_stepIndex, 2);

    scene.m_currentStep = scene.m_steps[2];
    // Without a reset, play resumes at the current step with the shown pass time at its start of
    // 3500, and the passes played start again at zero.
    scene.PreparePlay(false);
    EXPECT_EQ(scene.m_stepIndex, 2);
    EXPECT_EQ(scene.m_shownPassTime, 3500);
    EXPECT_EQ(scene.m_stepEnd, 6500);
    EXPECT_EQ(scene.m_stepStart, 0);
    EXPECT_EQ(scene.m_passesPlayed, 0);

    scene.m_currentStep = nullptr;   // no current step: the first
    scene.PreparePlay(false);
    EXPECT_EQ(scene.m_currentStep, scene.m_steps[0]);
    EXPECT_EQ(scene.m_shownPassTime, 1000);

    scene.m_passTime = 1234;
    scene.m_stepStart = 1000;
    scene.UpdateStepTime();
    // The step time is the pass time minus the step start, 1234 - 1000 = 234.
    EXPECT_EQ(scene.m_stepTime, 234);
    EXPECT_EQ(scene.m_shownPassTime, 1200);

    CScene empty("E", kSceneKind);
    // With no steps, preparing, advancing and resetting must leave the current step null.
    empty.PreparePlay(true);
    empty.AdvanceStep();
    empty.ResetPlayPosition();
    EXPECT_EQ(empty.m_currentStep, nullptr);
}

TEST(SceneSteps, SelectionPreviousAndDelete)
{
    TestShow show;
    CScene scene("S", kSceneKind);
    AddSteps(scene, {{0, 1}, {0, 2}, {0, 3}, {0, 4}});
    CStep* steps[4] = {scene.m_steps[0], scene.m_steps[1], scene.m_steps[2], scene.m_steps[3]};

    scene.SelectStep(0);
    // With step 0 current, the previous step wraps round to the last one.
    EXPECT_EQ(scene.GetPreviousStep(), steps[3]);
    // An out-of-range index selects nothing and clears the current step.
    scene.SelectStep(9);
    EXPECT_EQ(scene.m_currentStep, nullptr);
    EXPECT_EQ(scene.GetPreviousStep(), nullptr);
    scene.ClearStepSelection();

    scene.SelectStep(3);
    scene.SelectStep(1);
    EXPECT_EQ(scene.GetPreviousStep(), steps[0]);
    QList<int> removed = {2};
    // The list starts with 2, and the indexes of the two deleted selected steps are merged into
    // it.
    scene.DeleteSelectedSteps(removed, true);
    // Index 3 taken first, then 1; the list stays ascending.
    EXPECT_EQ(removed, (QList<int>{1, 2, 3}));
    EXPECT_EQ(scene.m_steps, (QList<CStep*>{steps[0], steps[2]}));
    EXPECT_TRUE(scene.m_selectedSteps.isEmpty());
    EXPECT_EQ(scene.m_currentStep, nullptr);   // it was deleted
}

class ProgramTest : public ::testing::Test
{
protected:
    TestShow show;
    CProfile* rgb = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue});
};

TEST_F(ProgramTest, MakeProgramActivatesNonZeroLevels)
{
    CFixture* fixture = show.Patch(rgb, 1, 10, 1);
    CScene scene("S", kSceneKind);
    auto* step = new CStep(&scene, false);
    auto* record = new CStepFixture(fixture, &scene, false, false);
    // Only green, channel index 1, gets a non-zero level.
    record->m_levels[1] = char(128);
    step->m_fixtures.append(record);
    scene.m_steps.append(step);
    scene.m_autoJump = 1;
    scene.m_jumpIndex = 3;

    // The fixture sits in universe 1 at address 10, so its green channel at 11 is the only mask
    // entry that may become 1. The auto jump and jump index are also cleared.
    scene.MakeProgram();
    EXPECT_TRUE(scene.IsProgram());
    EXPECT_EQ(scene.m_autoJump, 0);
    EXPECT_EQ(scene.m_jumpIndex, -1);
    for (int u = 0; u < 4; ++u)
        for (int c = 0; c < kUniverseSize; ++c)
            EXPECT_EQ(scene.m_activationMasks[u][c], (u == 1 && c == 11) ? 1 : 0) << u << "/" << c;

    // Turning back into a scene clears the activation again.
    scene.MakeScene();
    EXPECT_FALSE(scene.IsProgram());
    EXPECT_EQ(scene.m_activationMasks[1][11], 0);
}

TEST_F(ProgramTest, CopyKeepsMasksAndStepsButNoTriggerOrPosition)
{
    CFixture* fixture = show.Patch(rgb, 0, 0, 1);
    CScene program("P", kProgramKind);
    AddSteps(program, {{100, 200}});
    program.m_steps[0]->m_fixtures.append(new CStepFixture(fixture, &program, false, false));
    // SetChannel on a program record also activates channel 2 of universe 0, which the copy must
    // carry over.
    program.m_steps[0]->m_fixtures[0]->SetChannel(2, 77);
    program.m_trigger.m_keyCode = 0x41;
    program.m_trigger.m_midi.m_kind = 1;
    program.m_position = 5;
    program.m_listIndex = 3;
    program.m_schedule.m_button = 2;
    program.m_loopCount = 7;
    program.m_sceneFade = 300;
    program.m_jumpIndex = 1;
    program.SelectStep(0);

    // The copy keeps the kind, masks, timing, loops and jump index. It drops the trigger, list and
    // schedule placements, current step and selection, and deep-copies the steps with records
    // re-owned by the copy.
    CScene copy(program, "P_copy_1");
    EXPECT_EQ(copy.m_name, "P_copy_1");
    EXPECT_TRUE(copy.IsProgram());
    EXPECT_EQ(copy.m_activationMasks[0][2], 1);
    EXPECT_EQ(copy.m_loopCount, 7);
    EXPECT_EQ(copy.m_sceneFade, 300);
    EXPECT_EQ(copy.m_jumpIndex, 1);
    EXPECT_EQ(copy.m_passDuration, program.m_passDuration);
    EXPECT_FALSE(copy.HasTrigger());
    EXPECT_EQ(copy.m_position, -1);
    EXPECT_EQ(copy.m_listIndex, -1);
    EXPECT_EQ(copy.m_schedule.m_button, -1);
    EXPECT_EQ(copy.m_currentStep, nullptr);
    EXPECT_TRUE(copy.m_selectedSteps.isEmpty());
    ASSERT_EQ(copy.m_steps.size(), 1);
    ASSERT_NE(copy.m_steps[0], program.m_steps[0]);
    const CStepFixture* copied = copy.m_steps[0]->m_fixtures.at(0);
    EXPECT_EQ(copied->m_owner, &copy);
    EXPECT_EQ(copied->m_fixture, fixture);
    EXPECT_EQ(Level(copied, 2), 77);
}

TEST_F(ProgramTest, InsertingADefaultStepGivesEveryStepTheSameFixtures)
{
    CFixture* a = show.Patch(rgb, 0, 0, 1);
    CFixture* b = show.Patch(rgb, 0, 3, 2);
    // c is patched as a selected fixture and is on no step beforehand.
    CFixture* c = show.PatchSelected(rgb, 0, 6, 3);
    CScene program("P", kProgramKind);
    AddSteps(program, {{0, 1000}, {0, 1000}});
    for (CFixture* f : {a, b})
        program.m_steps[0]->m_fixtures.append(new CStepFixture(f, &program, false, false));

    // Inserting a default step in a program makes it current and leaves every step, old and new,
    // with records for a, b and c.
    program.InsertStep(1, nullptr);
    ASSERT_EQ(program.m_steps.size(), 3);
    EXPECT_EQ(program.m_currentStep, program.m_steps[1]);
    for (const CStep* step : program.m_steps)
        for (const CFixture* f : {a, b, c})
            EXPECT_NE(step->FindFixture(f), nullptr) << program.m_steps.indexOf(const_cast<CStep*>(step));
}

TEST_F(ProgramTest, InsertingACopyOfAnOwnStepAddsNothingElse)
{
    CFixture* a = show.Patch(rgb, 0, 0, 1);
    CFixture* b = show.Patch(rgb, 0, 3, 2);
    CScene program("P", kProgramKind);
    AddSteps(program, {{0, 1000}, {0, 1000}});
    program.m_steps[0]->m_fixtures.append(new CStepFixture(a, &program, false, false));
    program.m_steps[1]->m_fixtures.append(new CStepFixture(b, &program, false, false));

    // A copy of step 1 brings only b's record and b's hold of 1000; step 0 is not given b.
    program.InsertStep(2, program.m_steps[1]);
    EXPECT_EQ(program.m_steps[2]->m_fixtures.size(), 1);
    EXPECT_EQ(program.m_steps[0]->FindFixture(b), nullptr);
    EXPECT_EQ(program.m_steps[2]->m_hold, 1000);
}

TEST_F(ProgramTest, SetChannelActivatesPartnersOnce)
{
    // Pan at index 4 names index 5 as its partner, and the fine pan at 5 names index 4; tilt at
    // index 6 has no partner.
    CProfile* rgbw16 = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue, ChannelType::White,
                                        {ChannelType::Pan, 5, false}, {ChannelType::Pan, 4, true}, ChannelType::Tilt});
    CFixture* fixture = show.Patch(rgbw16, 0, 100, 1);
    CScene program("P", kProgramKind);
    CStepFixture record(fixture, &program, false, false);

    // Setting green activates red, green, blue and white at 100..103, but not pan at 104.
    record.SetChannel(1, 50);   // green: its whole colour group
    for (int c : {100, 101, 102, 103})
        EXPECT_TRUE(program.IsActivated(0, c)) << c;
    EXPECT_FALSE(program.IsActivated(0, 104));
    // The fine partner at 105 is activated with pan, but tilt at 106 stays inactive; the level 9
    // is stored as given.
    record.SetChannel(4, 9);    // pan with its fine partner
    EXPECT_TRUE(program.IsActivated(0, 105));
    EXPECT_FALSE(program.IsActivated(0, 106));
    EXPECT_EQ(Level(&record, 4), 9);

    CScene scene("S", kSceneKind);
    CStepFixture sceneRecord(fixture, &scene, false, false);
    // A scene record stores the level but activates nothing.
    sceneRecord.SetChannel(0, 10);
    EXPECT_FALSE(scene.IsActivated(0, 100));
    EXPECT_EQ(Level(&sceneRecord, 0), 10);
}

TEST_F(ProgramTest, CaptureDropsChannelsOfUnselectedBeams)
{
    // A dimmer channel assigned to beam 1; the shutter belongs to no listed beam.
    TestChannel beam1Red(ChannelType::Dimmer);
    beam1Red.beams = QByteArray(1, char(1));
    CProfile* twoBeams = show.AddProfile({ChannelType::Shutter, beam1Red}, 2);
    CFixture* fixture = show.Patch(twoBeams, 2, 20, 1);
    ASSERT_EQ(fixture->m_selectedBeams.size(), 2);
    show.project.m_computedLevels[2][20] = 30;
    show.project.m_computedLevels[2][21] = 40;

    CScene program("P", kProgramKind);
    CStepFixture record(fixture, &program, false, false);
    // Beam 1 is not selected, so only channel 0 takes its computed level of 30 and only address 20
    // is activated. The true result reports a newly activated channel.
    EXPECT_TRUE(record.CaptureLevels(false));
    EXPECT_EQ(Level(&record, 0), 30);
    EXPECT_EQ(Level(&record, 1), 0);   // beam 1 is not selected
    EXPECT_TRUE(program.IsActivated(2, 20));
    EXPECT_FALSE(program.IsActivated(2, 21));

    fixture->m_selectedBeams[1] = true;
    EXPECT_TRUE(record.CaptureLevels(false));
    EXPECT_TRUE(program.IsActivated(2, 21));
    // The second capture with beam 1 selected activates nothing new and returns false.
    EXPECT_FALSE(record.CaptureLevels(false));   // nothing new to activate

    show.project.m_dmxInputLevels[2][20] = 99;
    CScene scene("S", kSceneKind);
    // With both flags set, the record starts from the DMX input levels rather than the computed
    // ones.
    CStepFixture fromInput(fixture, &scene, true, true);
    EXPECT_EQ(Level(&fromInput, 0), 99);
}

TEST_F(ProgramTest, WritesOutsideTheBuffersAreRefused)
{
    // Addresses are 0-based in a 512-channel universe, so 510 + 2 = 512 is outside it.
    CFixture* edge = show.Patch(rgb, 0, 510, 1);          // blue would be channel 512
    CFixture* beyond = show.Patch(rgb, 9, 0, 2);          // universe 9 of 4
    show.project.m_computedLevels[0][510] = 1;
    show.project.m_computedLevels[0][511] = 2;
    CScene program("P", kProgramKind);

    // Created with levels read in: the two in-range channels take 1 and 2, and the channel past
    // the universe stays 0.
    CStepFixture atEdge(edge, &program, true, false);
    EXPECT_EQ(Level(&atEdge, 0), 1);
    EXPECT_EQ(Level(&atEdge, 1), 2);
    EXPECT_EQ(Level(&atEdge, 2), 0);
    atEdge.SetChannel(2, 200);
    atEdge.ActivateChannel(2);
    // The level of the out-of-range channel is still stored; only its place in the mask is
    // refused.
    EXPECT_EQ(Level(&atEdge, 2), 200);
    EXPECT_TRUE(program.IsActivated(0, 511));

    CStepFixture outside(beyond, &program, false, false);
    // A fixture in a universe the show lacks captures nothing.
    EXPECT_FALSE(outside.CaptureLevels(false));
    outside.SetChannel(0, 5);
    outside.SetChannel(-1, 5);
    // Indexes -1 and 3 are outside the three-channel profile and are ignored.
    outside.SetChannel(3, 5);
    EXPECT_EQ(Level(&outside, 0), 5);
    program.SetActivated(-1, 0, true);
    program.SetActivated(0, 512, true);
    // Activation writes with a universe or channel outside the masks are ignored, and reads
    // outside them return false.
    EXPECT_FALSE(program.IsActivated(9, 0));
}

TEST_F(ProgramTest, SubtractiveColourIsInvertedButWhiteIsNot)
{
    CProfile* cmyw = show.AddProfile({ChannelType::Cyan, ChannelType::Magenta, ChannelType::Yellow, ChannelType::White});
    ASSERT_TRUE(cmyw->m_subtractive);
    ASSERT_TRUE(cmyw->m_hasWhite);
    CFixture* fixture = show.Patch(cmyw, 0, 0, 1);
    CScene scene("S", kSceneKind);
    CStepFixture record(fixture, &scene, false, false);
    // Red 255 inverts to cyan 0, and green and blue 0 invert to magenta and yellow 255. White 40
    // is written as given.
    record.SetColor(0, 255, 0, 0, 40, false);
    EXPECT_EQ(Level(&record, 0), 0);
    EXPECT_EQ(Level(&record, 1), 255);
    EXPECT_EQ(Level(&record, 2), 255);
    EXPECT_EQ(Level(&record, 3), 40);

    CStepFixture additive(show.Patch(rgb, 0, 10, 2), &scene, false, false);
    additive.SetColor(0, 1, 2, 3, 4, false);
    EXPECT_EQ(Level(&additive, 0), 1);
    EXPECT_EQ(Level(&additive, 2), 3);
    additive.SetColor(1, 9, 9, 9, 9, false);   // no such group
    additive.SetColor(0, 9, 9, 9, 9, true);    // no shared set
    // A colour group that does not exist and a shared set the profile lacks both leave the levels
    // as they were.
    EXPECT_EQ(Level(&additive, 0), 1);

    CStepFixture free(show.project.GetFreeChannel(0, 300), &scene, false, false);
    free.SetColor(0, 9, 9, 9, 9, false);
    free.SetPanTilt(0, 9, 9, 9, 9, false);
    // A free channel has no colour or pan/tilt channels, so both calls change nothing.
    EXPECT_EQ(free.m_channelCount, 1);
    EXPECT_EQ(Level(&free, 0), 0);
}

TEST_F(ProgramTest, PanTiltFineChannelsOnlyWith16BitPairs)
{
    CProfile* fine = show.AddProfile({{ChannelType::Pan, 1, false}, {ChannelType::Pan, 0, true},
                                      {ChannelType::Tilt, 3, false}, {ChannelType::Tilt, 2, true}});
    CProfile* coarse = show.AddProfile({ChannelType::Pan, ChannelType::Tilt, ChannelType::Shutter});
    ASSERT_TRUE(fine->m_panTilt16Bit);
    CScene scene("S", kSceneKind);
    CStepFixture a(show.Patch(fine, 0, 0, 1), &scene, false, false);
    a.SetPanTilt(0, 10, 20, 30, 40, false);
    // The 16-bit layout is pan, fine pan, tilt, fine tilt, so the arguments 10, 20, 30, 40 land as
    // 10, 30, 20, 40.
    EXPECT_EQ(a.m_levels, QByteArray("\x0a\x1e\x14\x28", 4));
    CStepFixture b(show.Patch(coarse, 0, 10, 2), &scene, false, false);
    b.SetPanTilt(0, 10, 20, 30, 40, false);
    // Without fine partners, only coarse pan 10 and tilt 20 are written, and the shutter stays 0.
    EXPECT_EQ(b.m_levels, QByteArray("\x0a\x14\x00", 3));
}

TEST_F(ProgramTest, MoveActivationReadsTheMasksBeforeTheChange)
{
    CScene program("P", kProgramKind);
    for (int c : {0, 1, 2})
        program.SetActivated(0, c, true);   // fixture A at 0..2
    program.SetActivated(0, 4, true);       // fixture B at 3..5, only its middle channel
    // A and B swap places.
    program.MoveActivation({{0, 0, 0, 3, 3}, {0, 3, 0, 0, 3}});
    EXPECT_FALSE(program.IsActivated(0, 0));
    EXPECT_TRUE(program.IsActivated(0, 1));
    EXPECT_FALSE(program.IsActivated(0, 2));
    for (int c : {3, 4, 5})
        EXPECT_TRUE(program.IsActivated(0, c)) << c;

    // The first entry moves 3..5 to universe 3, addresses 0..2. The second starts at 510 and runs
    // past the end of the universe, so it must neither fail nor write outside the masks.
    program.MoveActivation({{0, 3, 3, 0, 3}, {0, 510, 7, 0, 4}});   // to universe 3; from a range off the end
    EXPECT_TRUE(program.IsActivated(3, 2));
    EXPECT_FALSE(program.IsActivated(0, 3));

    CScene scene("S", kSceneKind);
    scene.m_activationMasks[0][0] = 1;
    // On a scene the call leaves the masks exactly as they were.
    scene.MoveActivation({{0, 0, 0, 5, 1}});
    EXPECT_EQ(scene.m_activationMasks[0][0], 1);   // scenes have no activation to move
}

TEST_F(ProgramTest, RemovedFixturesKeepPlayingAsFreeChannelsAndComeBack)
{
    CFixture* fixture = show.Patch(rgb, 1, 20, 1);
    CFixture* other = show.Patch(rgb, 1, 40, 2);
    CScene scene("S", kSceneKind);
    AddSteps(scene, {{0, 1000}});
    CStep* step = scene.m_steps[0];
    auto* record = new CStepFixture(fixture, &scene, false, false);
    record->m_levels = QByteArray("\x01\x02\x03", 3);
    step->m_fixtures.append(record);
    step->m_fixtures.append(new CStepFixture(other, &scene, false, false));

    // The RGB fixture at 1/20 becomes three free-channel records at addresses 20, 21 and 22,
    // placed first and keeping levels 1, 2 and 3. The other fixture stays last, and universe 1 is
    // marked active.
    scene.ReplaceFixturesByChannels({fixture});
    ASSERT_EQ(step->m_fixtures.size(), 4);
    for (int k = 0; k < 3; ++k) {
        const CStepFixture* channel = step->m_fixtures[k];
        EXPECT_EQ(channel->m_fixture, show.project.GetFreeChannel(1, 20 + k));
        EXPECT_EQ(channel->Profile(), nullptr);
        EXPECT_EQ(Level(channel, 0), k + 1);
    }
    EXPECT_EQ(step->m_fixtures[3]->m_fixture, other);
    EXPECT_EQ(show.project.m_activeUniverses[1], 1);

    // The same place patched again takes its levels back from the free channels.
    CFixture* again = show.Patch(rgb, 1, 21, 3);
    // Patched at 21, the new fixture covers 21..23. It absorbs the free channels at 21 and 22 as
    // levels 2 and 3, and 23, which has no free channel, gets 0. The free channel at 20 stays, and
    // the new record is appended at the end.
    scene.AbsorbFreeChannels({again});
    ASSERT_EQ(step->m_fixtures.size(), 3);
    EXPECT_EQ(step->m_fixtures[0]->m_fixture, show.project.GetFreeChannel(1, 20));   // before its address
    const CStepFixture* absorbed = step->FindFixture(again);
    ASSERT_NE(absorbed, nullptr);
    EXPECT_EQ(absorbed->m_levels, QByteArray("\x02\x03\x00", 3));
    EXPECT_EQ(step->m_fixtures.last(), absorbed);
}

TEST_F(ProgramTest, ChannelInactiveFollowsTheMaskOfTheFirstActiveGroup)
{
    CProfile* rgbw = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue, ChannelType::White,
                                      ChannelType::Pan, ChannelType::Tilt});
    CFixture* fixture = show.Patch(rgbw, 0, 50, 1);
    CScene program("P", kProgramKind);
    program.SetActivated(0, 50, true);    // red
    program.SetActivated(0, 55, true);    // tilt
    struct Case { ChannelRole role; bool inactive; };
    // Red at 50 and tilt at 55 are active, so green, blue, white and pan read as inactive. Shared
    // roles without a shared set, and a dimmer role on a profile without a dimmer, are never
    // inactive.
    const Case cases[] = {
        {ChannelRole::Red, false},   {ChannelRole::Green, true},  {ChannelRole::Blue, true},
        {ChannelRole::White, true},  {ChannelRole::Pan, true},    {ChannelRole::Tilt, false},
        {ChannelRole::SharedRed, false}, {ChannelRole::SharedPan, false},   // no shared set: nothing to activate
        {ChannelRole::Dimmer, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(program.IsChannelInactive(fixture, c.role), c.inactive) << int(c.role);
    // A free channel has no colour roles to be inactive.
    EXPECT_FALSE(program.IsChannelInactive(show.project.GetFreeChannel(0, 1), ChannelRole::Red));
}

TEST_F(ProgramTest, DimmerChannelInactive)
{
    TestChannel dimmer(ChannelType::Dimmer);
    dimmer.dimmerStart = 0;
    CProfile* profile = show.AddProfile({ChannelType::Shutter, dimmer});
    CFixture* fixture = show.Patch(profile, 0, 0, 1);
    CScene program("P", kProgramKind);
    // The dimmer at channel 1 reads as inactive until its address is activated.
    EXPECT_TRUE(program.IsChannelInactive(fixture, ChannelRole::Dimmer));
    program.SetActivated(0, 1, true);
    EXPECT_FALSE(program.IsChannelInactive(fixture, ChannelRole::Dimmer));
}

TEST(PlayingScene, OneStartBufferPerUniverseOfTheItem)
{
    TestShow show(6);
    CScene scene("S", kSceneKind);
    CPlayingScene entry(&scene);
    EXPECT_EQ(entry.m_scene, &scene);
    // TestShow(6) gives six universes, and the playing entry and the scene's masks are sized to
    // match.
    EXPECT_EQ(entry.m_previousLevels.size(), 6u);
    EXPECT_EQ(scene.m_activationMasks.size(), 6u);
    EXPECT_EQ(scene.m_snapMasks.size(), 6u);
}

TEST(SceneButton, OwnPictureIsLoadedAndWashedOrange)
{
    TestShow show;
    QTemporaryDir dir;
    const QString path = dir.filePath("button.png");
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 255));
    ASSERT_TRUE(image.save(path));

    CScene scene("S", kSceneKind);
    scene.m_buttonPicturePath = path;
    // While the default-picture flag is set, the built-in picture is used even though a path is
    // given.
    scene.LoadButtonPicture();   // default picture flag still set
    EXPECT_EQ(scene.m_builtInPicture, 1);

    scene.m_defaultButtonPicture = 0;
    scene.LoadButtonPicture();
    EXPECT_EQ(scene.m_builtInPicture, 0);
    EXPECT_EQ(scene.m_buttonPicture.size(), QSize(8, 6));
    ASSERT_EQ(scene.m_highlightedPicture.size(), QSize(8, 6));
    const QColor washed = scene.m_highlightedPicture.toImage().pixelColor(7, 5);
    // The blue picture is washed toward orange in the highlighted copy; the expected colours allow
    // a rounding margin of 2.
    EXPECT_NEAR(washed.red(), 127, 2);
    EXPECT_NEAR(washed.green(), 95, 2);
    EXPECT_NEAR(washed.blue(), 167, 2);

    // Drawn scaled into the rectangle.
    QImage target(16, 12, QImage::Format_ARGB32);
    target.fill(Qt::black);
    {
        QPainter painter(&target);
        scene.DrawButton(painter, QRect(0, 0, 16, 12), 0, false);
    }
    // The 8x6 picture is scaled to fill the 16x12 rectangle, so the far corner is still the
    // picture's blue.
    EXPECT_EQ(target.pixelColor(15, 11), QColor(0, 0, 255));

    scene.m_buttonPicturePath = dir.filePath("missing.png");
    scene.LoadButtonPicture();
    // A file that cannot be loaded falls back to the built-in picture.
    EXPECT_EQ(scene.m_builtInPicture, 1);
    {
        QPainter painter(&target);   // the built-in images may be absent: nothing to draw, no crash
        for (int size : {0, 1, 2})
            for (bool selected : {false, true})
                scene.DrawButton(painter, QRect(0, 0, 16, 12), size, selected);
    }
}
