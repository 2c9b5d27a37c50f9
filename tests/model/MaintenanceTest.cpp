/*
 * Exercises CProject's removal and maintenance paths: deleting fixtures, matrices, groups, scenes
 * and programs, and updating programs and scenes after patch changes. Each test checks that every
 * list, selection, clipboard, playing entry and saved file stops naming what was removed. The
 * fixture is a TestShow with one RGB profile, a PlaybackHarness built on it and fake matrix hooks.
 * Members initialise in declaration order, so show must come before project, h and rgb, which all
 * reach into it.
 */
#include "Project.h"

#include "ChannelTypes.h"
#include "FakeMatrixHooks.h"
#include "Fixture.h"
#include "KeyNames.h"
#include "PlaybackHarness.h"
#include "Scene.h"
#include "Step.h"
#include "StepFixture.h"
#include "TestShow.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class MaintenanceTest : public ::testing::Test
{
protected:
    // Tests use key texts such as F1 as group keys, so the key-name table is set up before each
    // one.
    void SetUp() override { InitKeyNames(); }

    // Patches a fixture into universe 0 under the fake matrix's number, named M plus the id, then
    // registers it as a member whose rectangle sits 20 * id along x; for example, id 2 gets
    // QRect(40, 0, 20, 20).
    CFixture* PatchIn(CMatrix* matrix, int address, int id)
    {
        CFixture* f = project.AddFixture(address, 0, id, Fake(matrix)->number, QStringLiteral("M%1").arg(id), rgb,
                                         false, false, nullptr);
        Fake(matrix)->members.emplace_back(f, QRect(20 * id, 0, 20, 20));
        return f;
    }
    // Selects the fixtures, marks beam 0 as selected only for even ids, creates the group through
    // SetGroup and finds it again by key text. It returns nullptr if SetGroup made no group with
    // that key.
    CGroup* AddGroup(const QString& key, const QList<CFixture*>& fixtures)
    {
        project.m_selectedFixtures = fixtures;
        for (CFixture* f : fixtures)
            f->m_selectedBeams[0] = f->m_id % 2 == 0;
        project.SetGroup(key);
        for (CGroup* g : qAsConst(project.m_groups))
            if (g->m_keyText == key)
                return g;
        return nullptr;
    }
    // Scans the fake matrix's member list for the exact fixture pointer.
    static bool IsMember(const CMatrix* matrix, const CFixture* fixture)
    {
        for (const auto& m : Fake(matrix)->members)
            if (m.first == fixture)
                return true;
        return false;
    }

    FakeMatrixHooks hooks;   // outlives the show
    TestShow show;
    CProject& project = show.project;
    PlaybackHarness h{show};
    CProfile* rgb = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue}, 0, "Par.dvp");
};

} // namespace

TEST_F(MaintenanceTest, DeletedFixtureLeavesItsLevelsAsFreeChannels)
{
    CFixture* keep = show.Patch(rgb, 0, 0, 1);
    CFixture* gone = show.Patch(rgb, 0, 10, 2);
    CScene* scene = h.AddScene("S");
    CStep* step = h.AddStep(scene, 0, 1000);
    h.Set(step, keep, 0, 1);
    h.Set(step, gone, 0, 20);
    h.Set(step, gone, 2, 22);
    h.Set(step, keep, 1, 2);
    CScene* program = h.AddProgram("P");
    h.Set(h.AddStep(program, 0, 1000), gone, 1, 31);
    project.m_itemClipboard = new CScene(*scene, "copy");
    project.m_stepClipboard << new CStep(scene, *step);

    // The duplicate and the null entry are tolerated: gone is removed once and keep stays.
    project.DeleteFixtures({gone, gone, nullptr}, false);
    ASSERT_EQ(project.m_patch, QList<CFixture*>({keep}));

    // Same place in the step, one record per channel, same levels.
    for (const CStep* s : {step, project.m_itemClipboard->m_steps[0], project.m_stepClipboard[0]}) {
        QStringList records;
        for (const CStepFixture* r : s->m_fixtures)
            records << QStringLiteral("%1@%2=%3")
                           .arg(r->m_fixture->m_id)
                           .arg(r->m_fixture->m_address)
                           .arg(QString::number(quint8(r->m_levels[0])));
        // Trace for gone (id 2, three channels at 10): channel 0 was set to 20, channel 1 never
        // set so 0, channel 2 set to 22; each becomes its own id -1 record at its own address,
        // while keep's record stays first with level 1.
        EXPECT_EQ(records.join(' ').toStdString(), "1@0=1 -1@10=20 -1@11=0 -1@12=22");
    }
    const CStep* programStep = program->m_steps[0];
    // The program's one record, gone's channel 1 at 31, splits into three free-channel records,
    // and the middle one carries 31 and stays owned by the program.
    ASSERT_EQ(programStep->m_fixtures.size(), 3);
    EXPECT_EQ(quint8(programStep->m_fixtures[1]->m_levels[0]), 31);
    EXPECT_EQ(programStep->m_fixtures[1]->m_owner, program);
    // Clipboard records own nothing until pasted; the others keep their item.
    EXPECT_EQ(project.m_stepClipboard[0]->m_fixtures[0]->m_owner, scene);
    EXPECT_EQ(project.m_stepClipboard[0]->m_fixtures[1]->m_owner, nullptr);

    // An empty list changes nothing, even with the matrix flag set.
    project.DeleteFixtures({}, true);
    EXPECT_EQ(project.m_patch.size(), 1);
}

TEST_F(MaintenanceTest, DeletedFixtureLeavesInversionGroupsSelectionAndPresets)
{
    CFixture* a = project.AddFixture(0, 0, 1, -1, "a", rgb, true, false, nullptr);
    CFixture* b = project.AddFixture(3, 0, 2, -1, "b", rgb, false, true, nullptr);
    CFixture* c = show.Patch(rgb, 0, 6, 3);
    CGroup* both = AddGroup("F1", {a, b});
    AddGroup("F2", {a});
    project.m_selectedFixtures = {c, a, b};
    project.m_presets.m_firstFixture = a;
    project.m_presets.m_firstProfile = rgb;

    // Removing a drops it from the inverted list and from both groups. F2, which held only a, is
    // dropped, and F1's beam selections shrink to b's entry, true because id 2 is even. Both
    // preset pointers are cleared.
    project.DeleteFixtures({a}, false);
    EXPECT_EQ(project.m_invertedFixtures, QList<CFixture*>({b}));
    EXPECT_EQ(project.m_inversion, 1);
    ASSERT_EQ(project.m_groups, QList<CGroup*>({both}));   // a group left empty goes
    EXPECT_EQ(both->m_fixtures, QList<CFixture*>({b}));
    EXPECT_EQ(both->m_beamSelections, QList<QList<bool>>{QList<bool>{true}});
    EXPECT_EQ(project.m_selectedFixtures, QList<CFixture*>({c, b}));
    EXPECT_EQ(project.m_presets.m_firstFixture, nullptr);
    EXPECT_EQ(project.m_presets.m_firstProfile, nullptr);

    // With b gone as well, inversion falls to 0 and the last group is dropped.
    project.DeleteFixtures({b}, false);
    EXPECT_TRUE(project.m_invertedFixtures.isEmpty());
    EXPECT_EQ(project.m_inversion, 0);
    EXPECT_TRUE(project.m_groups.isEmpty());
}

TEST_F(MaintenanceTest, DeletedFixtureLeavesItsMatrix)
{
    struct Case
    {
        const char* name;
        bool withMatrices;
        int members;          // fixtures in the matrix before
        bool matrixKept;
    };
    // A matrix goes only when the flag is set and its last member is deleted; the other matrix is
    // always kept.
    for (const Case& c : {Case{"last member, with matrices", true, 1, false},
                          {"last member, flag clear", false, 1, true},
                          {"one of two, with matrices", true, 2, true}}) {
        // The destruction counter is shared across cases, so each case compares against its own
        // starting value.
        const int destroyedBefore = FakeMatrixHooks::destroyed;
        CMatrix* matrix = project.AddMatrix(rgb, 7, 2, 1, nullptr);
        CMatrix* other = project.AddMatrix(rgb, 8, 1, 1, nullptr);
        CFixture* gone = PatchIn(matrix, 0, 1);
        CFixture* stays = c.members == 2 ? PatchIn(matrix, 3, 2) : nullptr;
        project.m_selectedMatrices = {matrix, other};

        project.DeleteFixtures({gone}, c.withMatrices);
        EXPECT_EQ(project.m_matrices.contains(matrix), c.matrixKept) << c.name;
        EXPECT_TRUE(project.m_matrices.contains(other)) << c.name;
        EXPECT_EQ(FakeMatrixHooks::destroyed - destroyedBefore, c.matrixKept ? 0 : 1) << c.name;
        if (c.matrixKept) {
            EXPECT_FALSE(IsMember(matrix, gone)) << c.name;
            EXPECT_EQ(IsMember(matrix, stays), stays != nullptr) << c.name;
            EXPECT_EQ(project.m_selectedMatrices.size(), 2) << c.name;
        } else {
            EXPECT_EQ(project.m_selectedMatrices, QList<CMatrix*>({other})) << c.name;
        }
        // Clears the patch and every matrix so the next case starts empty; DeleteMatrix removes
        // from m_matrices, so taking the first each time ends the loop.
        project.DeleteFixtures(project.m_patch, false);
        while (!project.m_matrices.isEmpty())
            project.DeleteMatrix(project.m_matrices.first());
    }
}

TEST_F(MaintenanceTest, RemovingAJumpTargetClearsEveryJumpAndReportsOnce)
{
    CScene* s0 = h.AddScene("S0");
    CScene* target = h.AddScene("T");
    CScene* s2 = h.AddScene("S2");
    CScene* elsewhere = h.AddScene("S3");
    s0->m_jumpTarget = target;
    s0->m_jumpIndex = 1;
    s2->m_jumpTarget = target;
    s2->m_jumpIndex = 1;
    s2->m_autoJump = 1;
    elsewhere->m_jumpTarget = s0;
    project.m_itemClipboard = new CScene(*s0, "clip");

    bool changed = false;
    // Index 4 is past the four scenes and -1 is before them; both fail and leave changed unset.
    EXPECT_FALSE(project.RemoveScene(4, &changed, true));
    EXPECT_FALSE(project.RemoveScene(-1, &changed, true));
    EXPECT_FALSE(changed);
    EXPECT_EQ(project.m_scenes.size(), 4);

    // Removing T clears the jump target, sets the jump index to -1 and the auto jump to 0 in S0,
    // S2 and the clipboard copy, all reported through one flag. S3's jump to S0 is kept.
    ASSERT_TRUE(project.RemoveScene(1, &changed, true));
    EXPECT_TRUE(changed);
    EXPECT_EQ(project.m_scenes, QList<CScene*>({s0, s2, elsewhere}));
    for (const CScene* s : {s0, s2}) {
        EXPECT_EQ(s->m_jumpTarget, nullptr);
        EXPECT_EQ(s->m_jumpIndex, -1);
        EXPECT_EQ(s->m_autoJump, 0);
    }
    EXPECT_EQ(elsewhere->m_jumpTarget, s0);
    EXPECT_EQ(project.m_itemClipboard->m_jumpTarget, nullptr);

    // Taken out without deleting (cut, drag): the caller keeps it.
    changed = false;
    // Even when the scene is not deleted, S3's jump to it is cleared, and the test then deletes S0
    // itself.
    ASSERT_TRUE(project.RemoveScene(0, &changed, false));
    EXPECT_TRUE(changed);
    EXPECT_EQ(elsewhere->m_jumpTarget, nullptr);
    delete s0;

    // There are no programs yet, so index 0 fails.
    EXPECT_FALSE(project.RemoveProgram(0, true));
    CScene* program = h.AddProgram("P");
    EXPECT_TRUE(project.RemoveProgram(0, false));
    EXPECT_TRUE(project.m_programs.isEmpty());
    delete program;
}

TEST_F(MaintenanceTest, RemovedSceneIsForgottenByEveryoneWhoNamedIt)
{
    CFixture* par = show.Patch(rgb, 0, 0, 1);
    CScene* a = h.AddScene("A");
    CScene* b = h.AddScene("B");
    h.Set(h.AddStep(a, 0, 1000), par, 0, 200);
    h.Set(h.AddStep(b, 0, 1000), par, 1, 100);
    project.m_currentItem = a;
    ASSERT_TRUE(project.Play(false, false));
    project.m_defaultStartScene = a;
    project.m_recordingScene = a;
    project.RequestStop(a, false);
    project.RequestStop(b, false);
    // Earlier host calls are cleared so only the calls made by the removal are checked.
    show.host.m_calls.clear();

    // Removing the playing scene A with a null changed pointer stops playback and reports
    // OnPlayStopped once. It clears every pointer that named A and drops only A's stop request.
    ASSERT_TRUE(project.RemoveScene(0, nullptr, true));
    EXPECT_EQ(project.m_playingEntry, nullptr);
    EXPECT_EQ(project.m_running, 0);
    EXPECT_EQ(project.m_renderGuard, 0);
    EXPECT_EQ(show.host.Calls(), QStringList({"OnPlayStopped"}));
    EXPECT_EQ(project.m_currentItem, nullptr);
    EXPECT_EQ(project.m_defaultStartScene, nullptr);
    EXPECT_EQ(project.m_recordingScene, nullptr);
    EXPECT_EQ(project.m_stopRequests, QList<CScene*>({b}));
    // The harness keeps running with nothing playing.
    h.Run(3, 25);

    // Live: the removed program stops, the other entry plays on.
    project.m_render.m_liveMode = 1;
    CScene* p1 = h.AddProgram("P1");
    CScene* p2 = h.AddProgram("P2");
    h.Set(h.AddStep(p1, 0, 1000), par, 0, 10);
    h.Set(h.AddStep(p2, 0, 1000), par, 2, 30);
    p1->m_releaseProgram = 0;
    p2->m_releaseProgram = 0;
    project.m_currentItem = p1;
    // In live mode each Play(true, true) adds the current program as its own live entry, so both
    // run together.
    ASSERT_TRUE(project.Play(true, true));
    project.m_currentItem = p2;
    ASSERT_TRUE(project.Play(true, true));
    h.Run(2, 25);
    show.host.m_calls.clear();

    // Only P1's live entry stops, reported once by name, while P2 stays running and remains the
    // current item.
    ASSERT_TRUE(project.RemoveProgram(0, true));
    EXPECT_EQ(show.host.Calls(), QStringList({"OnLivePlayStopped program P1"}));
    ASSERT_EQ(project.m_liveEntries.size(), 1);
    EXPECT_EQ(project.m_running, 1);
    EXPECT_EQ(project.m_currentItem, p2);
    h.Run(2, 25);
}

TEST_F(MaintenanceTest, MatricesGroupsPositionsAndMatrixSelection)
{
    CMatrix* kept = project.AddMatrix(rgb, 1, 1, 1, nullptr);
    CMatrix* gone = project.AddMatrix(rgb, 2, 1, 1, nullptr);
    project.m_selectedMatrices = {gone, kept};
    // A second delete of the same matrix and a null delete do nothing, so the counter stays at 1.
    project.DeleteMatrix(gone);
    project.DeleteMatrix(gone);
    project.DeleteMatrix(nullptr);
    EXPECT_EQ(FakeMatrixHooks::destroyed, 1);
    EXPECT_EQ(project.m_matrices, QList<CMatrix*>({kept}));
    EXPECT_EQ(project.m_selectedMatrices, QList<CMatrix*>({kept}));

    CFixture* f = show.PatchSelected(rgb, 0, 0, 1);
    for (const char* key : {"A", "B", "C"})
        project.SetGroup(key);
    // Keys must match exactly: lower case and a trailing space leave all three groups.
    project.DeleteGroup("b");
    project.DeleteGroup("B ");
    EXPECT_EQ(project.m_groups.size(), 3);
    project.DeleteGroup("B");
    QStringList keys;
    for (const CGroup* g : qAsConst(project.m_groups))
        keys << g->m_keyText;
    EXPECT_EQ(keys, QStringList({"A", "C"}));

    struct Case { QList<int> matrixIndexes; bool all; };
    // An empty selection counts as all in a matrix, and a single member with index -1 makes the
    // answer false, as {3, -1} shows.
    for (const Case& c : {Case{{}, true}, {{0}, true}, {{3, 0}, true}, {{3, -1}, false}, {{-1}, false}}) {
        project.m_selectedFixtures.clear();
        for (int index : c.matrixIndexes) {
            CFixture* member = show.Patch(rgb, 1, 0, 50);
            member->m_matrixIndex = index;
            project.m_selectedFixtures << member;
        }
        EXPECT_EQ(project.AllSelectedInMatrix(), c.all) << c.matrixIndexes.size();
    }
    Q_UNUSED(f)

    CScene* s = h.AddScene("S");
    CScene* p = h.AddProgram("P");
    s->m_position = 3;
    p->m_position = 4;
    // Scene positions reset without touching programs, which keep 4 until ResetProgramPositions.
    project.ResetScenePositions();
    EXPECT_EQ(s->m_position, -1);
    EXPECT_EQ(p->m_position, 4);
    project.ResetProgramPositions();
    EXPECT_EQ(p->m_position, -1);
}

TEST_F(MaintenanceTest, PatchChangesReachPrograms)
{
    CScene* program = h.AddProgram("P");
    program->SetActivated(0, 10, true);
    program->SetActivated(0, 11, true);
    // With an empty fourth list nothing moves. Given {100}, the activated channels 10 and 11 of
    // universe 0 reappear as 100 and 101 of universe 1, and the last list's 2 spans both.
    project.UpdateProgramsForPatch({0}, {10}, {1}, {}, {2});
    EXPECT_TRUE(program->IsActivated(0, 10));
    project.UpdateProgramsForPatch({0}, {10}, {1}, {100}, {2});
    EXPECT_FALSE(program->IsActivated(0, 10));
    EXPECT_TRUE(program->IsActivated(1, 100));
    EXPECT_TRUE(program->IsActivated(1, 101));

    // Levels recorded on free channels become the newly patched fixture's.
    CScene* scene = h.AddScene("S");
    CStep* step = h.AddStep(scene, 0, 1000);
    // The free channel at 41 carries 77. Par, patched at 40, covers 40 to 42, so
    // UpdateScenesForFixtures folds that record into par's single record as channel 1.
    h.Set(step, project.GetFreeChannel(0, 41), 0, 77);
    CFixture* par = show.Patch(rgb, 0, 40, 9);
    project.UpdateScenesForFixtures({par});
    ASSERT_EQ(step->m_fixtures.size(), 1);
    EXPECT_EQ(step->m_fixtures[0]->m_fixture, par);
    EXPECT_EQ(quint8(step->m_fixtures[0]->m_levels[1]), 77);
}

// Run under the sanitizers: any pointer left to a deleted fixture shows here.
TEST_F(MaintenanceTest, DeletingHeldFixturesThenTickingAndSavingIsSafe)
{
    CMatrix* matrix = project.AddMatrix(rgb, 5, 2, 1, nullptr);
    CFixture* inMatrix = PatchIn(matrix, 0, 1);
    CFixture* inGroup = project.AddFixture(3, 0, 2, -1, "grouped", rgb, true, true, nullptr);
    CFixture* playing = show.Patch(rgb, 0, 6, 3);
    CFixture* stays = show.Patch(rgb, 0, 9, 4);
    AddGroup("G", {inGroup, stays});
    project.m_selectedFixtures = {inMatrix, inGroup, playing};
    project.m_selectedMatrices = {matrix};

    CScene* scene = h.AddScene("S");
    for (int i = 0; i < 2; ++i) {
        CStep* step = h.AddStep(scene, 100, 200);
        // Each fixture's channel 0 records 100 plus its id, so playing (id 3) stores 103.
        for (CFixture* f : {inMatrix, inGroup, playing, stays})
            h.Set(step, f, 0, 100 + f->m_id);
    }
    scene->SelectStep(1);
    project.m_itemClipboard = new CScene(*scene, "clip");
    project.m_stepClipboard << new CStep(scene, *scene->m_steps[0]);
    project.m_currentItem = scene;
    project.m_render.m_liveMode = 1;
    ASSERT_TRUE(project.Play(false, true));
    // The watched address 6 is playing's first channel, where 103 is expected after deletion.
    h.Watch(0, 6);
    h.Run(4, 25);

    // With the flag set, the matrix whose only member went is deleted, both selections empty and
    // inGroup leaves G.
    project.DeleteFixtures({inMatrix, inGroup, playing}, true);
    // Preset capabilities are recomputed after deletion, so any pointer still held to a deleted
    // fixture would be read here under the sanitizers.
    project.UpdatePresetCapabilities();
    EXPECT_TRUE(project.m_matrices.isEmpty());
    EXPECT_TRUE(project.m_selectedMatrices.isEmpty());
    EXPECT_TRUE(project.m_selectedFixtures.isEmpty());
    ASSERT_EQ(project.m_groups.size(), 1);
    EXPECT_EQ(project.m_groups[0]->m_fixtures, QList<CFixture*>({stays}));

    h.Run(20, 25);
    // The deleted fixture's channel keeps playing the stored look.
    for (int level : h.Computed())
        EXPECT_EQ(level, 103);
    project.OutputUniverses();

    QTemporaryDir dir;
    const QString path = dir.filePath("after.dv2");
    ASSERT_TRUE(project.Save(path));
    TestShow reopened;
    ASSERT_TRUE(reopened.project.Open(path));
    EXPECT_EQ(reopened.project.m_patch.size(), 1);
    ASSERT_EQ(reopened.project.m_scenes.size(), 1);
    // Ten records in total: stays keeps its one, and each of the three deleted RGB fixtures
    // reopens as three free-channel records.
    EXPECT_EQ(reopened.project.m_scenes[0]->m_steps[0]->m_fixtures.size(), 10);
}
