/*
 * Checks how a step gets its records: the constructors capture the selection, a matrix's selected
 * members or one universe's recorded input; a copy builds records of its own; adding to a program
 * step spreads the fixture to the other steps; and the selection writers fill records already held
 * while capturing fixtures new to the step. Every test reads levels back through FindFixture, on a
 * three-channel profile patched into a TestShow.
 */
#include "Step.h"

#include "ChannelTypes.h"
#include "FakeMatrixHooks.h"
#include "Fixture.h"
#include "Profile.h"
#include "Scene.h"
#include "StepFixture.h"
#include "TestShow.h"

#include <gtest/gtest.h>

namespace {

// Fixture that gives each test a fresh show, plus one red, green, blue profile, so each record's
// levels are three bytes.
class StepTest : public ::testing::Test
{
protected:
    // Returns "none" for a missing record, so an absent fixture fails any byte comparison with a
    // readable value instead of dereferencing null.
    QByteArray Levels(const CStep& step, const CFixture* fixture)
    {
        const CStepFixture* record = step.FindFixture(fixture);
        return record ? record->m_levels : QByteArray("none");
    }

    // Members are destroyed in reverse order, so declaring hooks before show is what keeps it
    // alive while the show is torn down.
    FakeMatrixHooks hooks;   // must outlive the document that owns matrices
    TestShow show;
    CProject& project = show.project;
    CProfile* rgb = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue});
};

} // namespace

// Fixture a sits at address 0 of universe 0, so computed level 44 on channel 1 is its green and is
// captured as 0,44,0; b is patched but not selected and gets no record.
TEST_F(StepTest, DefaultStepCapturesTheSelection)
{
    CFixture* a = show.PatchSelected(rgb, 0, 0, 1);
    CFixture* b = show.Patch(rgb, 0, 3, 2);
    project.m_computedLevels[0][1] = 44;
    CScene scene("S", kSceneKind);

    CStep empty(&scene, false);
    EXPECT_EQ(empty.m_fade, 0);
    EXPECT_EQ(empty.m_hold, 1000);
    EXPECT_TRUE(empty.m_fixtures.isEmpty());

    CStep selected(&scene, true);
    ASSERT_EQ(selected.m_fixtures.size(), 1);
    EXPECT_EQ(Levels(selected, a), QByteArray("\x00\x2c\x00", 3));
    EXPECT_EQ(selected.m_fixtures[0]->m_owner, &scene);
    EXPECT_EQ(selected.FindFixture(b), nullptr);

    CStep timed(&scene, 300, 700, static_cast<CMatrix*>(nullptr));
    EXPECT_EQ(timed.m_fade, 300);
    EXPECT_EQ(timed.m_hold, 700);
    EXPECT_EQ(Levels(timed, a), QByteArray("\x00\x2c\x00", 3));
}

// Only a matrix member with a selected beam is taken; a fixture selected in the patch but outside
// the matrix is left out.
TEST_F(StepTest, MatrixStepTakesItsSelectedMembers)
{
    CMatrix* matrix = project.AddMatrix(rgb, 4, 2, 1, nullptr);
    CFixture* on = project.AddFixture(0, 0, 1, 4, "on", rgb, false, false, nullptr);
    CFixture* off = project.AddFixture(3, 0, 2, 4, "off", rgb, false, false, nullptr);
    CFixture* outside = show.PatchSelected(rgb, 0, 6, 3);
    on->m_selectedBeams[0] = true;
    CScene scene("S", kSceneKind);

    CStep step(&scene, 0, 40, matrix);
    EXPECT_NE(step.FindFixture(on), nullptr);
    EXPECT_EQ(step.FindFixture(off), nullptr);
    EXPECT_EQ(step.FindFixture(outside), nullptr);
}

// The copy gets new record objects owned by the new scene, keeping the profile and the level 7
// written to the third channel.
TEST_F(StepTest, CopyHasItsOwnRecords)
{
    CFixture* a = show.Patch(rgb, 0, 0, 1);
    CScene scene("S", kSceneKind);
    CScene other("O", kSceneKind);
    CStep source(&scene, false);
    source.m_fade = 5;
    source.m_hold = 6;
    source.AddFixture(a, &scene)->m_levels[2] = char(7);

    CStep copy(&other, source);
    EXPECT_EQ(copy.m_fade, 5);
    EXPECT_EQ(copy.m_hold, 6);
    ASSERT_EQ(copy.m_fixtures.size(), 1);
    EXPECT_NE(copy.m_fixtures[0], source.m_fixtures[0]);
    EXPECT_EQ(copy.m_fixtures[0]->m_owner, &other);
    EXPECT_EQ(copy.m_fixtures[0]->Profile(), rgb);
    EXPECT_EQ(Levels(copy, a), QByteArray("\x00\x00\x07", 3));
}

// Computed level 200 on channel 0 is lit's red; dark's all-zero record activates nothing, so it
// never reaches step 1, while lit spreads as dark records to steps 0 and 2.
TEST_F(StepTest, AddingAFixtureToAProgramStepSpreadsItWhenItActivates)
{
    CFixture* lit = show.Patch(rgb, 0, 0, 1);
    CFixture* dark = show.Patch(rgb, 0, 3, 2);
    project.m_computedLevels[0][0] = 200;
    CScene program("P", kProgramKind);
    for (int i = 0; i < 3; ++i)
        program.m_steps.append(new CStep(&program, false));

    program.m_steps[0]->AddFixture(dark, &program);   // all zero: activates nothing
    EXPECT_EQ(program.m_steps[1]->FindFixture(dark), nullptr);

    program.m_steps[1]->AddFixture(lit, &program);
    EXPECT_EQ(Levels(*program.m_steps[1], lit), QByteArray("\xc8\x00\x00", 3));
    EXPECT_EQ(Levels(*program.m_steps[0], lit), QByteArray(3, '\0'));
    EXPECT_EQ(Levels(*program.m_steps[2], lit), QByteArray(3, '\0'));
    EXPECT_TRUE(program.IsActivated(0, 0));
    EXPECT_EQ(program.m_steps[1]->m_fixtures.size(), 1);

    CStep extra(&program, false);
    // Called twice to show the second call finds both of step 0's fixtures, dark and spread lit,
    // already present and adds no duplicates.
    extra.AddMissingFixtures(*program.m_steps[0], &program);
    extra.AddMissingFixtures(*program.m_steps[0], &program);
    EXPECT_EQ(extra.m_fixtures.size(), 2);
}

// Records universe 1 with fade 40: a, at address 2, takes input 33 on its green; channel 100,
// unpatched but with a computed level, becomes a free-channel record holding its input 55.
TEST_F(StepTest, RecordingTakesPatchedFixturesAndUsedFreeChannels)
{
    CFixture* a = show.Patch(rgb, 1, 2, 1);
    project.m_dmxInputLevels[1][3] = 33;
    project.m_dmxInputLevels[1][100] = 55;
    project.m_computedLevels[1][100] = 1;    // channel 100 is in use
    project.m_dmxInputLevels[1][200] = 66;   // input alone does not make a record
    CScene scene("S", kSceneKind);

    CStep step(&scene, 40, 0, 1);
    ASSERT_EQ(step.m_fixtures.size(), 2);
    EXPECT_EQ(step.m_fixtures[0]->m_fixture, a);
    EXPECT_EQ(step.m_fixtures[0]->m_levels, QByteArray("\x00\x21\x00", 3));
    EXPECT_EQ(step.m_fixtures[1]->m_fixture, project.GetFreeChannel(1, 100));
    EXPECT_EQ(step.m_fixtures[1]->m_levels, QByteArray(1, char(55)));
    EXPECT_EQ(step.m_fade, 40);

    CStep outside(&scene, 0, 0, 9);   // no such universe
    EXPECT_TRUE(outside.m_fixtures.isEmpty());
}

// held already has a record and added does not, so the first colour write reaches held only, while
// added is captured with its computed red 9.
TEST_F(StepTest, SelectionWritersFillExistingRecordsAndCaptureNewOnes)
{
    CFixture* held = show.PatchSelected(rgb, 0, 0, 1);
    CFixture* added = show.PatchSelected(rgb, 0, 3, 2);
    project.m_computedLevels[0][3] = 9;
    CScene scene("S", kSceneKind);
    CStep step(&scene, false);
    step.m_fixtures.append(new CStepFixture(held, &scene, false, false));

    step.SetColorOnSelection(&scene, 10, 20, 30, 0, false);
    EXPECT_EQ(Levels(step, held), QByteArray("\x0a\x14\x1e", 3));
    EXPECT_EQ(Levels(step, added), QByteArray("\x09\x00\x00", 3));   // captured, colour not written

    // Now that added has a record, the colour write reaches it too.
    step.SetColorOnSelection(&scene, 1, 2, 3, 0, false);
    EXPECT_EQ(Levels(step, added), QByteArray("\x01\x02\x03", 3));

    // Channel 1 is green, so only the middle byte of 1,2,3 becomes 99.
    step.SetPresetOnSelection(&scene, rgb->GetChannel(1), 99);
    EXPECT_EQ(Levels(step, held), QByteArray("\x01\x63\x03", 3));

    project.m_computedLevels[0][0] = 77;
    // Capture replaces all of held's levels with computed ones, so green 99 and blue 3 become 0;
    // CaptureFixture with null leaves the count at two.
    step.CaptureSelection(&scene);
    EXPECT_EQ(Levels(step, held), QByteArray("\x4d\x00\x00", 3));
    step.CaptureFixture(&scene, nullptr);
    EXPECT_EQ(step.m_fixtures.size(), 2);
}

// The dimmer channel spans 0 to 127, so full 255 is written as 127, while pan 11 and tilt 22 go in
// unchanged.
TEST_F(StepTest, DimmerAndPanTiltSelectionWriters)
{
    TestChannel dimmer(ChannelType::Dimmer);
    dimmer.dimmerStart = 0;
    dimmer.dimmerEnd = 127;
    CProfile* head = show.AddProfile({ChannelType::Pan, ChannelType::Tilt, dimmer});
    CFixture* fixture = show.PatchSelected(head, 0, 0, 1);
    CScene scene("S", kSceneKind);
    CStep step(&scene, true);
    step.SetDimmerOnSelection(&scene, 255, false);
    step.SetPanTiltOnSelection(&scene, 11, 22, 0, 0, false);
    EXPECT_EQ(Levels(step, fixture), QByteArray("\x0b\x16\x7f", 3));
}
