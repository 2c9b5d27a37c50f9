/*
 * Tests of CProject as a document model: per-universe buffer allocation, free channels, patch
 * lookups, scene and program lists with their names and board positions, trigger de-duplication,
 * fixture groups, matrices made through hooks, view syncing and Clear. Most tests build a TestShow
 * and then read the project's fields directly, so each expectation pins one observable rule.
 * Scenes are added in call order, so tests index m_scenes by the order they were made. Tests that
 * make matrices keep a FakeMatrixHooks alive for the whole show, so destruction can still reach
 * the hooks.
 */
#include "Project.h"

#include "ChannelTypes.h"
#include "FakeMatrixHooks.h"
#include "Fixture.h"
#include "KeyNames.h"
#include "MatrixHooks.h"
#include "PlanItem.h"
#include "PlayingScene.h"
#include "PresetsState.h"
#include "Profile.h"
#include "Scene.h"
#include "Step.h"
#include "StepFixture.h"
#include "TestShow.h"

#include <gtest/gtest.h>

namespace {

CScene* AddScene(CProject& project, const QString& name, int steps = 0)
{
    // Passing the current count as the index puts each scene last, so m_scenes[i] is the i-th
    // scene made here.
    CScene* scene = project.NewScene(project.m_scenes.size(), name);
    for (int i = 0; i < steps; ++i)
        scene->m_steps.append(new CStep(scene, false));
    // Called after the steps are appended so the scene's duration matches its new step count.
    scene->UpdateDuration();
    return scene;
}

} // namespace

// A default project starts with 4 universes and neutral live settings, and it reports 4 used
// universes even though no level buffers exist yet.
TEST(ProjectDocument, FreshProjectValues)
{
    CProject project;
    EXPECT_EQ(project.m_universeCount, 4);
    EXPECT_TRUE(project.m_computedLevels.empty());   // no buffers before InitUniverses
    EXPECT_TRUE(project.m_scenes.isEmpty());
    EXPECT_TRUE(project.m_programs.isEmpty());
    EXPECT_EQ(project.m_currentItem, nullptr);
    EXPECT_EQ(project.m_playingEntry, nullptr);
    EXPECT_EQ(project.m_itemClipboard, nullptr);
    EXPECT_EQ(project.m_defaultStartSceneIndex, -1);
    EXPECT_EQ(project.m_render.m_liveSpeed, 50);
    EXPECT_EQ(project.m_render.m_liveLevel, 50);
    EXPECT_EQ(project.m_render.m_liveMode, 0);
    EXPECT_EQ(project.m_render.m_blackOut, 0);
    // Corners (0,0) and (-1,-1) make the null QRect, which is why the isEmpty check below also
    // holds.
    EXPECT_EQ(project.m_view.m_sceneRect, QRect(QPoint(0, 0), QPoint(-1, -1)));
    EXPECT_TRUE(project.m_view.m_sceneRect.isEmpty());
    EXPECT_EQ(project.m_view.m_scale, 1.0f);
    EXPECT_EQ(project.m_view.m_backColor, QColor(Qt::white));
    EXPECT_EQ(project.m_view.m_moveLocked, 0);
    EXPECT_EQ(project.m_view.m_imageMode, 0);
    // Every preset component starts in mode 1 with value 0.
    for (int i = 0; i < kPresetComponents; ++i) {
        EXPECT_EQ(project.m_presets.m_modes[i], 1) << i;
        EXPECT_EQ(project.m_presets.m_values[i], 0) << i;
    }
    EXPECT_EQ(project.GetUsedUniverseCount(), 4);
}

// ResetModes puts every mode back to 1 but keeps the values, so the value 2 set before the reset
// survives.
TEST(ProjectDocument, PresetsStateResetModes)
{
    CPresetsState state;
    state.m_modes[3] = 0;
    state.m_modes[13] = 0;
    state.m_values[0] = 2;
    state.ResetModes();
    for (int mode : state.m_modes)
        EXPECT_EQ(mode, 1);
    EXPECT_EQ(state.m_values[0], 2);
}

// InitUniverses clamps the request to 1..64: -5 and 0 give 1, while 65 and 100000 give 64. All six
// per-universe vectors get exactly that many buffers.
TEST(ProjectDocument, UniverseCountIsBoundedBeforeAllocation)
{
    struct Case { int asked; int allocated; };
    for (const Case& c : {Case{-5, 1}, {0, 1}, {1, 1}, {4, 4}, {64, 64}, {65, 64}, {100000, 64}}) {
        CProject project;
        project.InitUniverses(c.asked);
        EXPECT_EQ(project.m_universeCount, c.allocated) << c.asked;
        const size_t n = size_t(c.allocated);
        EXPECT_EQ(project.m_activeUniverses.size(), n);
        EXPECT_EQ(project.m_computedLevels.size(), n);
        EXPECT_EQ(project.m_outputLevels.size(), n);
        EXPECT_EQ(project.m_crossfadeLevels.size(), n);
        EXPECT_EQ(project.m_dmxInputLevels.size(), n);
        EXPECT_EQ(project.m_freeChannelTable.size(), n);
        // Reading index kUniverseSize - 1 of the last buffer shows the buffers are full-sized and
        // start at zero, and with null free-channel slots.
        EXPECT_EQ(project.m_computedLevels.back()[kUniverseSize - 1], 0);
        EXPECT_EQ(project.m_freeChannelTable.back()[kUniverseSize - 1], nullptr);
    }
}

// The used count is the highest active universe plus one, never below 4: none or {2} give 4, {6}
// gives 7, and {0, 9} gives 10.
TEST(ProjectDocument, UsedUniverseCount)
{
    struct Case { QList<int> active; int used; };
    for (const Case& c : {Case{{}, 4}, {{2}, 4}, {{6}, 7}, {{0, 9}, 10}}) {
        CProject project;
        project.InitUniverses(16);
        for (int u : c.active)
            project.m_activeUniverses[size_t(u)] = 1;
        EXPECT_EQ(project.GetUsedUniverseCount(), c.used);
    }
}

// A free channel is a bare fixture with id -1 and no profile. Asking twice for the same address
// returns the same object, and only its universe is marked active.
TEST(ProjectDocument, FreeChannelsAreMadeOnceAndOnlyInsideTheBuffers)
{
    TestShow show;
    CProject& project = show.project;
    CFixture* channel = project.GetFreeChannel(2, 511);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->m_id, -1);
    EXPECT_EQ(channel->m_profile, nullptr);
    EXPECT_EQ(channel->m_universe, 2);
    EXPECT_EQ(channel->m_address, 511);
    EXPECT_EQ(project.GetFreeChannel(2, 511), channel);
    EXPECT_EQ(project.m_freeChannels, QList<CFixture*>{channel});
    EXPECT_EQ(project.m_activeUniverses[2], 1);
    EXPECT_EQ(project.m_activeUniverses[1], 0);

    // Each case falls outside the allocated buffers: a negative universe or channel, channel 512
    // past the last one (511), or universes 4 and 64 beyond the show's buffers.
    struct Case { int universe; int channel; };
    for (const Case& c : {Case{4, 0}, {-1, 0}, {0, 512}, {0, -1}, {64, 5}})
        EXPECT_EQ(project.GetFreeChannel(c.universe, c.channel), nullptr) << c.universe << "/" << c.channel;
    // Rejected requests must not add entries to m_freeChannels.
    EXPECT_EQ(project.m_freeChannels.size(), 1);

    // A project that never ran InitUniverses has no table at all, so even 0/0 yields null.
    CProject unallocated;
    EXPECT_EQ(unallocated.GetFreeChannel(0, 0), nullptr);
}

// FindFixtureAt returns the first fixture in patch order whose channels cover the address. For
// example, a spans 10..12, so addresses 11 and 12 find a, not b.
TEST(ProjectDocument, PatchLookups)
{
    TestShow show;
    CProfile* rgb = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue});
    CProfile* dim = show.AddProfile({ChannelType::Dimmer});
    CFixture* a = show.Patch(rgb, 0, 10, 1);
    CFixture* b = show.Patch(dim, 0, 11, 2);   // overlaps a: a comes first in the patch
    CFixture* c = show.Patch(rgb, 1, 0, 3);
    struct Case { int universe; int channel; CFixture* found; };
    for (const Case& k : {Case{0, 9, nullptr}, {0, 10, a}, {0, 11, a}, {0, 12, a}, {0, 13, nullptr},
                          {1, 2, c}, {1, 3, nullptr}, {2, 0, nullptr}})
        EXPECT_EQ(show.project.FindFixtureAt(k.universe, k.channel), k.found) << k.universe << "/" << k.channel;
    // FindFixture searches by the id given to Patch, not by position in the patch.
    EXPECT_EQ(show.project.FindFixture(2), b);
    EXPECT_EQ(show.project.FindFixture(7), nullptr);
    // Used channels are the highest occupied address plus one: a ends at 12 in universe 0, giving
    // 13. c ends at 2 in universe 1, giving 3, and the empty universe 3 gives 0.
    EXPECT_EQ(show.project.GetUsedChannelCount(0), 13);
    EXPECT_EQ(show.project.GetUsedChannelCount(1), 3);
    EXPECT_EQ(show.project.GetUsedChannelCount(3), 0);
    // HasWhite stays false until a fixture whose profile has a White channel is added.
    EXPECT_FALSE(show.project.HasWhite());
    CProfile* rgbw = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue, ChannelType::White});
    show.Patch(rgbw, 2, 0, 4);
    EXPECT_TRUE(show.project.HasWhite());
}

// Only fixtures added with either of the two inversion flags set are listed, in the order they
// were added, and m_inversion turns 1 once any exists.
TEST(ProjectDocument, InvertedFixturesListOnlyTheInvertingOnes)
{
    TestShow show;
    CProfile* head = show.AddProfile({ChannelType::Pan, ChannelType::Tilt});
    CProject& project = show.project;
    CFixture* plain = project.AddFixture(0, 0, 1, -1, "A", head, false, false, nullptr);
    EXPECT_EQ(project.m_patch, QList<CFixture*>{plain});
    EXPECT_TRUE(project.m_invertedFixtures.isEmpty());
    EXPECT_EQ(project.m_inversion, 0);
    CFixture* pan = project.AddFixture(2, 0, 2, -1, "B", head, true, false, nullptr);
    CFixture* tilt = project.AddFixture(4, 0, 3, -1, "C", head, false, true, nullptr);
    EXPECT_EQ(project.m_invertedFixtures, (QList<CFixture*>{pan, tilt}));
    EXPECT_EQ(project.m_inversion, 1);
}

TEST(ProjectScenes, CopyNames)
{
    struct Case { QStringList names; QString asked; QString given; };
    // An unused name is returned as asked. Otherwise the result is Name_copy_N with the lowest N
    // >= 1 not taken, so a gap at 1 is reused even when 2 exists.
    const Case cases[] = {
        {{}, "A", "A"},
        {{"B"}, "A", "A"},
        {{"A"}, "A", "A_copy_1"},
        {{"A", "A_copy_1"}, "A", "A_copy_2"},
        {{"A_copy_1", "A"}, "A", "A_copy_2"},
        {{"A", "A_copy_2"}, "A", "A_copy_1"},
        {{"a"}, "A", "A"},   // case matters
    };
    for (const Case& c : cases) {
        TestShow show;
        for (const QString& name : c.names)
            AddScene(show.project, name);
        EXPECT_EQ(show.project.MakeSceneCopyName(c.asked), c.given) << c.names.join(",").toStdString();
        // Programs have their own names.
        EXPECT_EQ(show.project.MakeProgramCopyName(c.asked), c.asked);
    }
}

// AssignScenePosition gives the scene the lowest position not held by another scene. Starting from
// 0, 1, 3, 7, scene 3 gets 2.
TEST(ProjectScenes, LiveBoardPositions)
{
    TestShow show;
    CProject& project = show.project;
    for (int position : {0, 1, 3, 7})
        AddScene(project, "S")->m_position = position;
    project.AssignScenePosition(3);
    EXPECT_EQ(project.m_scenes[3]->m_position, 2);
    EXPECT_EQ(project.m_scenes[0]->m_position, 0);
    // The other scenes keep their positions.
    EXPECT_EQ(project.m_scenes[2]->m_position, 3);
    project.AssignScenePosition(0);   // its own position does not count
    EXPECT_EQ(project.m_scenes[0]->m_position, 0);
    // An index with no scene must be ignored without failing.
    project.AssignScenePosition(9);   // no such scene
    for (int position : {0, 4})
        project.NewProgram(project.m_programs.size(), "P")->m_position = position;
    // Program positions are counted apart from scenes: the other program holds 0, so 1 is free
    // even though scene 1 also holds 1.
    project.AssignProgramPosition(1);
    EXPECT_EQ(project.m_programs[1]->m_position, 1);
}

// NewScene inserts at the given index, and 99 lands at the end. Every new scene or program becomes
// the current item.
TEST(ProjectScenes, NewAndInsertMakeTheCurrentItem)
{
    TestShow show;
    CProfile* dim = show.AddProfile({ChannelType::Dimmer});
    CFixture* fixture = show.Patch(dim, 0, 5, 1);
    CProject& project = show.project;
    CScene* a = project.NewScene(0, "A");
    CScene* b = project.NewScene(0, "B");
    CScene* c = project.NewScene(99, "C");
    EXPECT_EQ(project.m_scenes, (QList<CScene*>{b, a, c}));
    EXPECT_EQ(project.m_currentItem, c);
    EXPECT_EQ(c->m_kind, kSceneKind);
    CScene* p = project.NewProgram(0, "P");
    EXPECT_EQ(p->m_kind, kProgramKind);
    EXPECT_EQ(project.m_currentItem, p);

    // A scene pasted among the programs becomes a program of its levels.
    auto* pasted = new CScene(*a, "A");
    // The step records the fixture at universe 0, address 5, so that channel becomes activated
    // once the copy turns into a program.
    auto* step = new CStep(pasted, false);
    step->AddFixture(fixture, pasted);
    step->m_fixtures[0]->m_levels[0] = char(9);
    pasted->m_steps.append(step);
    project.InsertProgram(0, pasted);
    EXPECT_EQ(project.m_programs.first(), pasted);
    EXPECT_TRUE(pasted->IsProgram());
    EXPECT_TRUE(pasted->IsActivated(0, 5));
    EXPECT_EQ(project.m_currentItem, pasted);

    // Copying the program back into the scene list drops its program kind and its activation.
    auto* back = new CScene(*pasted, "P2");
    project.InsertScene(1, back);
    EXPECT_FALSE(back->IsProgram());
    EXPECT_FALSE(back->IsActivated(0, 5));
    EXPECT_EQ(project.m_scenes[1], back);

    // Null inserts are ignored and leave the current item as it was.
    project.InsertScene(0, nullptr);
    project.InsertProgram(0, nullptr);
    EXPECT_EQ(project.m_currentItem, back);
}

// A scene counts only if it has at least one step. Live scenes also need m_live, and scenes
// default to live, since only plain2 is switched off.
TEST(ProjectScenes, LiveAndMemoryCounts)
{
    TestShow show;
    CProject& project = show.project;
    CScene* liveEmpty = AddScene(project, "live, no steps");
    CScene* mem1 = AddScene(project, "memory 1", 1);
    CScene* plain = AddScene(project, "plain", 2);
    CScene* memEmpty = AddScene(project, "memory, no steps");
    CScene* mem2 = AddScene(project, "memory 2", 1);
    CScene* plain2 = AddScene(project, "plain 2", 1);
    for (CScene* s : {mem1, memEmpty, mem2})
        s->m_memory = 1;
    plain2->m_live = 0;
    CScene* program = project.NewProgram(0, "P");
    program->m_steps.append(new CStep(program, false));
    program->UpdateDuration();

    EXPECT_EQ(project.CountLiveScenes(), 3);   // mem1, plain, mem2: live with steps
    EXPECT_EQ(project.CountLivePrograms(), 1);
    // memEmpty has the memory flag but no steps, so only mem1 and mem2 count.
    EXPECT_EQ(project.CountMemoryScenes(), 2);
    struct Case { int n; CScene* memory; CScene* noMemory; };
    // GetMemoryScene and GetNoMemoryScene take a zero-based rank among scenes with steps. plain2
    // still ranks as a no-memory scene though it is not live, and -1 or 2 give null.
    for (const Case& c : {Case{-1, nullptr, nullptr}, {0, mem1, plain}, {1, mem2, plain2}, {2, nullptr, nullptr}}) {
        EXPECT_EQ(project.GetMemoryScene(c.n), c.memory) << c.n;
        EXPECT_EQ(project.GetNoMemoryScene(c.n), c.noMemory) << c.n;
    }
    struct Number { const CScene* scene; int number; };
    CScene stranger("X", kSceneKind);
    // Numbers are 1-based ranks among memory scenes with steps. Null, stepless, non-memory and
    // foreign scenes all give 0.
    for (const Number& c : {Number{nullptr, 0}, {mem1, 1}, {mem2, 2}, {memEmpty, 0}, {plain, 0},
                            {liveEmpty, 0}, {&stranger, 0}})
        EXPECT_EQ(project.GetMemorySceneNumber(c.scene), c.number);
    stranger.m_memory = 1;
    stranger.m_steps.append(new CStep(&stranger, false));
    // Memory and a step are not enough: a scene outside the project's list still gets 0.
    EXPECT_EQ(project.GetMemorySceneNumber(&stranger), 0);
}

TEST(ProjectScenes, PaletteColours)
{
    struct Case { int number; QColor colour; };
    // 0, 7 and -3 all map to the first palette colour, while 6 and 9 give other entries.
    for (const Case& c : {Case{0, QColor(138, 168, 228)}, {9, QColor(240, 158, 159)}, {6, QColor(247, 182, 131)},
                          {7, QColor(138, 168, 228)}, {-3, QColor(138, 168, 228)}})
        EXPECT_EQ(CProject::GetSceneNumberColor(c.number), c.colour) << c.number;

    TestShow show;
    for (int i = 0; i < 10; ++i)
        AddScene(show.project, "S");
    // GetSceneColor uses the scene's index in m_scenes, so the tenth scene gets the colour for
    // number 9.
    EXPECT_EQ(show.project.GetSceneColor(show.project.m_scenes[9]), QColor(240, 158, 159));
    CScene stranger("X", kSceneKind);
    // A scene that is not in the list, or null, falls back to the colour for number 0.
    EXPECT_EQ(show.project.GetSceneColor(&stranger), QColor(138, 168, 228));
    EXPECT_EQ(show.project.GetSceneColor(nullptr), QColor(138, 168, 228));
}

// Two scenes with edited at index 0 and other at index 1; ClearDuplicateTriggers appends to its
// list the index of each scene it changes.
class TriggerTrimTest : public ::testing::Test
{
protected:
    TestShow show;
    CScene* edited = AddScene(show.project, "edited");
    CScene* other = AddScene(show.project, "other");
};

TEST_F(TriggerTrimTest, ControlChangeRangesAreTrimmedOnlyWhereTheyOverlap)
{
    // The first, fourth and fifth fields become m_kind, m_min and m_max, as the checks below read
    // them.
    edited->m_trigger.ParseMidi("2|3|7|30|100");
    struct Case { int min; int max; int newMin; int newMax; int kind; bool touched; };
    const Case cases[] = {
        {10, 50, 10, 30, 2, true},     // overlaps below: cut at the edited minimum
        {80, 120, 100, 120, 2, true},  // overlaps above: cut at the edited maximum
        {10, 120, 10, 30, 2, true},    // holds the edited range: keeps its lower part
        {40, 60, 1, 127, 0, true},     // wholly inside: reset to none
        {30, 100, 1, 127, 0, true},    // the same range: reset
        {0, 20, 0, 20, 2, false},      // below, disjoint: left alone
        {110, 127, 110, 127, 2, false},// above, disjoint: left alone
    };
    // Each case re-parses other's trigger, so the cases do not build on each other. A reset sets
    // kind 0 and the range 1..127, and the edited range stays 30..100 throughout.
    for (const Case& c : cases) {
        other->m_trigger.ParseMidi(QStringLiteral("2|3|7|%1|%2").arg(c.min).arg(c.max));
        QList<int> changed;
        show.project.ClearDuplicateTriggers(edited, changed);
        const MidiTrigger& midi = other->m_trigger.m_midi;
        EXPECT_EQ(midi.m_min, c.newMin) << c.min << ".." << c.max;
        EXPECT_EQ(midi.m_max, c.newMax) << c.min << ".." << c.max;
        EXPECT_EQ(midi.m_kind, c.kind) << c.min << ".." << c.max;
        EXPECT_EQ(changed, c.touched ? QList<int>{1} : QList<int>{}) << c.min << ".." << c.max;
        EXPECT_EQ(edited->m_trigger.m_midi.m_min, 30);
    }
}

TEST_F(TriggerTrimTest, NotesKeysAndDmxCollisions)
{
    // Key names are initialised before any shortcut is parsed or looked up.
    InitKeyNames();
    edited->m_trigger.ParseShortCut("A");
    edited->m_trigger.ParseMidi("1|0|60|0|0");
    edited->m_trigger.ParseDmx("2|0|9|0|100|200");
    CScene* third = AddScene(show.project, "third");

    other->m_trigger.ParseShortCut("A");
    other->m_trigger.ParseMidi("1|0|60|0|0");
    // The DMX range 50..150 overlaps the edited 100..200 from below, so it is cut to 50..100, as
    // for MIDI.
    other->m_trigger.ParseDmx("2|0|9|0|50|150");
    third->m_trigger.ParseShortCut("B");
    third->m_trigger.ParseMidi("1|1|60|0|0");             // other MIDI channel
    third->m_trigger.ParseDmx("1|0|9|128|127|255");       // other DMX kind

    QList<int> changed;
    show.project.ClearDuplicateTriggers(edited, changed);
    // A colliding shortcut is cleared to key code -1 with empty text.
    EXPECT_EQ(other->m_trigger.m_keyCode, -1);
    EXPECT_EQ(other->m_trigger.m_keyText, "");
    EXPECT_EQ(other->m_trigger.m_midi.m_kind, 0);
    EXPECT_EQ(other->m_trigger.m_midi.m_number, 68);
    EXPECT_EQ(other->m_trigger.m_midi.m_text, "");
    EXPECT_EQ(other->m_trigger.m_dmx.m_min, 50);
    EXPECT_EQ(other->m_trigger.m_dmx.m_max, 100);
    EXPECT_EQ(changed, (QList<int>{1, 1, 1}));   // once per collision
    // third differs in key, MIDI channel and DMX kind, so nothing of it is touched.
    EXPECT_EQ(third->m_trigger.m_keyCode, FindKeyCode("B"));
    EXPECT_EQ(third->m_trigger.m_midi.m_kind, 1);
    EXPECT_EQ(third->m_trigger.m_dmx.m_kind, 1);
    EXPECT_EQ(edited->m_trigger.m_keyCode, FindKeyCode("A"));

    // A DMX level trigger on the same input is reset whatever its threshold.
    edited->m_trigger.ParseDmx("1|0|9|10|127|255");
    third->m_trigger.ParseDmx("1|0|9|200|127|255");
    changed.clear();
    show.project.ClearDuplicateTriggers(edited, changed);
    const DmxTrigger& dmx = third->m_trigger.m_dmx;
    EXPECT_EQ(dmx.m_kind, 0);
    EXPECT_EQ(dmx.m_threshold, 127);
    EXPECT_EQ(dmx.m_min, 127);
    EXPECT_EQ(dmx.m_max, 255);
    // Only third (index 2) collides this time, so it is the only index reported.
    EXPECT_EQ(changed, QList<int>{2});

    // A null edited scene must be tolerated.
    show.project.ClearDuplicateTriggers(nullptr, changed);
}

// Each fixture has two dimmer channels, so a takes addresses 0..1 and b takes 2..3. Each has two
// beam-selection flags.
class GroupTest : public ::testing::Test
{
protected:
    void SetUp() override { InitKeyNames(); }

    TestShow show;
    CProfile* twoBeams = show.AddProfile({ChannelType::Dimmer, ChannelType::Dimmer}, 2);
    CFixture* a = show.Patch(twoBeams, 0, 0, 1);
    CFixture* b = show.Patch(twoBeams, 0, 2, 2);
};

TEST_F(GroupTest, GroupsAreKeptInKeyOrderAndRefilled)
{
    CProject& project = show.project;
    // With no fixtures selected, SetGroup creates nothing.
    project.SetGroup("F2");   // nothing selected
    EXPECT_TRUE(project.m_groups.isEmpty());

    project.m_selectedFixtures = {b, a};
    a->m_selectedBeams = {true, false};
    for (const char* key : {"F2", "A", "5", "f1", "Z"})
        project.SetGroup(key);
    QStringList keys;
    for (const CGroup* group : project.m_groups)
        keys << group->m_keyText;
    // "f1" produces no group, and the rest come out in the order 5, A, F2, Z regardless of the
    // order they were set.
    EXPECT_EQ(keys, (QStringList{"5", "A", "F2", "Z"}));
    const CGroup* f2 = project.m_groups[2];
    EXPECT_EQ(f2->m_shortcutCode, FindKeyCode("F2"));
    // A group copies the selection in selection order, with each fixture's beam flags. b was never
    // given flags, so it stores false, false.
    EXPECT_EQ(f2->m_fixtures, (QList<CFixture*>{b, a}));
    EXPECT_EQ(f2->m_beamSelections, (QList<QList<bool>>{{false, false}, {true, false}}));

    project.m_selectedFixtures = {a};
    a->m_selectedBeams = {false, true};
    // Setting an existing key refills the same group object in place instead of adding a fifth
    // group.
    project.SetGroup("F2");
    EXPECT_EQ(project.m_groups.size(), 4);
    EXPECT_EQ(project.m_groups[2], f2);
    EXPECT_EQ(f2->m_fixtures, QList<CFixture*>{a});
    EXPECT_EQ(f2->m_beamSelections, (QList<QList<bool>>{{false, true}}));
}

// With nothing selected, nothing matches, not even empty lists.
TEST_F(GroupTest, SelectionMatches)
{
    CProject& project = show.project;
    EXPECT_FALSE(project.SelectionMatches({}, {}));   // nothing selected
    project.m_selectedFixtures = {a, b};
    a->m_selectedBeams = {true, false};
    struct Case { QList<CFixture*> fixtures; QList<QList<bool>> beams; bool matches; };
    const Case cases[] = {
        {{}, {}, true},
        {{a}, {{true, false}}, true},
        {{b, a}, {{false, false}, {true, false}}, true},
        {{a}, {{true, true}}, false},
        {{a, b}, {{true, false}}, false},   // fewer beam lists than fixtures
    };
    for (const Case& c : cases)
        EXPECT_EQ(project.SelectionMatches(c.fixtures, c.beams), c.matches) << c.fixtures.size();
    project.m_selectedFixtures = {a};
    // The group lists b, which is no longer selected, so it does not match.
    EXPECT_FALSE(project.SelectionMatches({a, b}, {{true, false}, {false, false}}));
}

// MakeUntitledName picks the lowest N whose UntitledN.dvp is not a profile name. Case matters, so
// untitled2.dvp leaves Untitled2.dvp free. After that name is taken, 1..3 are used and 4 is next.
TEST(ProjectDocument, UntitledProfileNames)
{
    TestShow show;
    EXPECT_EQ(show.project.MakeUntitledName(), "Untitled1.dvp");
    show.AddProfile({ChannelType::Dimmer}, 0, "Untitled1.dvp");
    show.AddProfile({ChannelType::Dimmer}, 0, "untitled2.dvp");
    show.AddProfile({ChannelType::Dimmer}, 0, "Untitled3.dvp");
    EXPECT_EQ(show.project.MakeUntitledName(), "Untitled2.dvp");
    show.AddProfile({ChannelType::Dimmer}, 0, "Untitled2.dvp");
    EXPECT_EQ(show.project.MakeUntitledName(), "Untitled4.dvp");
}

// No FakeMatrixHooks is installed here, so AddMatrix yields null and stores nothing.
TEST(ProjectMatrices, WithoutMatrixCodeNothingIsMadeOrFound)
{
    TestShow show;
    EXPECT_EQ(show.project.AddMatrix(nullptr, 1, 2, 2, nullptr), nullptr);
    EXPECT_EQ(show.project.FindMatrix(1), nullptr);
    EXPECT_TRUE(show.project.m_matrices.isEmpty());
}

TEST(ProjectMatrices, MadeFoundAndDestroyedThroughTheHooks)
{
    // The hooks are declared outside the block so they outlive the show, whose destruction tears
    // down both matrices through them.
    FakeMatrixHooks hooks;
    {
        TestShow show;
        CMatrix* first = show.project.AddMatrix(nullptr, 3, 2, 2, nullptr);
        CMatrix* second = show.project.AddMatrix(nullptr, 5, 1, 1, nullptr);
        // FindMatrix looks matrices up by the number given to AddMatrix, and an unknown number
        // gives null.
        EXPECT_EQ(show.project.FindMatrix(5), second);
        EXPECT_EQ(show.project.FindMatrix(3), first);
        EXPECT_EQ(show.project.FindMatrix(4), nullptr);
        show.project.m_selectedMatrices = {second};
    }
    EXPECT_EQ(FakeMatrixHooks::destroyed, 2);
}

TEST(ProjectView, SyncTakesTheViewStateAndItemPositions)
{
    FakeMatrixHooks hooks;
    TestShow show;
    CProject& project = show.project;
    CProfile* dim = show.AddProfile({ChannelType::Dimmer});
    // The plan item's top-left (40, 50) is the position the loose fixture should take on sync.
    CPlanItem item(QRect(QPoint(40, 50), QPoint(59, 69)));
    CFixture* loose = project.AddFixture(0, 0, 1, -1, "loose", dim, false, false, &item);
    // member names matrix 7 and orphan names matrix 8. Only 7 is created below, so only member
    // gets a cell position.
    CFixture* member = project.AddFixture(1, 0, 2, 7, "member", dim, false, false, nullptr);
    CFixture* orphan = project.AddFixture(2, 0, 3, 8, "orphan", dim, false, false, nullptr);
    orphan->m_position = QPoint(1, 2);
    CMatrix* matrix = project.AddMatrix(dim, 7, 1, 1, nullptr);
    Fake(matrix)->cells[member] = QPoint(100, 200);
    Fake(matrix)->itemPos = QPoint(90, 190);

    CViewParams view;
    view.m_sceneRect = QRect(0, 0, 800, 600);
    view.m_scale = 1.5f;
    view.m_drawGrid = 1;
    view.m_backColor = QColor(1, 2, 3);
    view.m_imageBack = "plan.png";
    view.m_imageMode = 2;
    show.host.m_viewParams = view;

    // Without a view, only ReadViewParams is called, and neither the view state nor fixture
    // positions change.
    project.SyncViewParams();   // the fixtures window has no view yet
    EXPECT_EQ(show.host.m_calls, QStringList{"ReadViewParams"});
    EXPECT_TRUE(project.m_view.m_sceneRect.isEmpty());
    EXPECT_EQ(loose->m_position, QPoint(0, 0));

    show.host.m_hasView = true;
    project.SyncViewParams();
    EXPECT_EQ(project.m_view.m_sceneRect, QRect(0, 0, 800, 600));
    EXPECT_EQ(project.m_view.m_scale, 1.5f);
    EXPECT_EQ(project.m_view.m_drawGrid, 1);
    EXPECT_EQ(project.m_view.m_backColor, QColor(1, 2, 3));
    EXPECT_EQ(project.m_view.m_imageBack, "plan.png");
    EXPECT_EQ(project.m_view.m_imageMode, 2);
    // Positions come from the fixture's plan item, or else from its matrix cell, and each matrix
    // takes its own item position.
    EXPECT_EQ(loose->m_position, QPoint(40, 50));
    EXPECT_EQ(member->m_position, QPoint(100, 200));
    EXPECT_EQ(orphan->m_position, QPoint(1, 2));   // its matrix is not found
    EXPECT_EQ(Fake(matrix)->position, QPoint(90, 190));

    // A project with no host must treat sync as a no-op.
    CProject hostless;
    hostless.SyncViewParams();
    EXPECT_TRUE(hostless.m_view.m_sceneRect.isEmpty());
}

TEST(ProjectDocument, ClearLeavesNoReferenceToWhatItDeleted)
{
    FakeMatrixHooks hooks;
    InitKeyNames();
    TestShow show;
    CProject& project = show.project;
    CProfile* rgb = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue});
    CFixture* fixture = show.PatchSelected(rgb, 0, 0, 1);
    project.AddFixture(3, 0, 2, -1, "inv", rgb, true, false, nullptr);
    project.m_profilesAdded.append(rgb);
    project.SetGroup("A");
    CMatrix* matrix = project.AddMatrix(rgb, 1, 1, 1, nullptr);
    project.m_selectedMatrices.append(matrix);
    CScene* scene = AddScene(project, "S", 1);
    scene->m_steps[0]->AddFixture(fixture, scene);
    scene->m_steps[0]->AddFixture(project.GetFreeChannel(1, 7), scene);
    project.NewProgram(0, "P");
    project.m_currentItem = scene;
    project.m_defaultStartScene = scene;
    project.m_defaultStartSceneIndex = 0;
    project.m_recordingScene = scene;
    project.m_itemClipboard = new CScene(*scene, "S");
    project.m_stepClipboard.append(new CStep(scene, *scene->m_steps[0]));
    project.m_playingEntry = new CPlayingScene(scene);
    project.m_liveEntries.append(new CPlayingScene(project.m_programs[0]));
    project.m_stopRequests.append(scene);
    project.m_stopRequested = 1;
    project.m_presets.m_firstFixture = fixture;
    project.m_presets.m_firstProfile = rgb;
    project.m_dmxConfig.append(CDmxConfig{});
    project.m_dmxMode = 2;
    project.m_remoteChannels.append(CRemoteChannel{0, 1, 2});
    // Universe 0 is active and universe 2 is not, so Clear should zero the computed levels of the
    // first but not the second.
    project.m_activeUniverses[0] = 1;
    project.m_activeUniverses[2] = 0;
    project.m_computedLevels[0][5] = 9;
    project.m_computedLevels[2][5] = 9;   // not active: left as it is
    project.m_view.m_scale = 2.0f;
    project.m_render.m_liveSpeed = 80;

    project.Clear();
    EXPECT_TRUE(project.m_scenes.isEmpty());
    EXPECT_TRUE(project.m_programs.isEmpty());
    EXPECT_TRUE(project.m_patch.isEmpty());
    EXPECT_TRUE(project.m_profiles.isEmpty());
    EXPECT_TRUE(project.m_profilesAdded.isEmpty());
    EXPECT_TRUE(project.m_groups.isEmpty());
    EXPECT_TRUE(project.m_matrices.isEmpty());
    // One matrix was made, so exactly one destruction reaches the hooks.
    EXPECT_EQ(FakeMatrixHooks::destroyed, 1);
    EXPECT_TRUE(project.m_selectedFixtures.isEmpty());
    EXPECT_TRUE(project.m_selectedMatrices.isEmpty());
    EXPECT_TRUE(project.m_invertedFixtures.isEmpty());
    EXPECT_EQ(project.m_inversion, 0);
    EXPECT_TRUE(project.m_freeChannels.isEmpty());
    // The free-channel table slot is nulled along with the list, so a later request builds a new
    // fixture instead of returning a deleted one.
    EXPECT_EQ(project.m_freeChannelTable[1][7], nullptr);
    EXPECT_EQ(project.m_currentItem, nullptr);
    EXPECT_EQ(project.m_defaultStartScene, nullptr);
    EXPECT_EQ(project.m_defaultStartSceneIndex, -1);
    EXPECT_EQ(project.m_recordingScene, nullptr);
    EXPECT_EQ(project.m_itemClipboard, nullptr);
    EXPECT_TRUE(project.m_stepClipboard.isEmpty());
    EXPECT_EQ(project.m_playingEntry, nullptr);
    EXPECT_TRUE(project.m_liveEntries.isEmpty());
    EXPECT_TRUE(project.m_stopRequests.isEmpty());
    EXPECT_EQ(project.m_presets.m_firstFixture, nullptr);
    EXPECT_EQ(project.m_presets.m_firstProfile, nullptr);
    EXPECT_TRUE(project.m_dmxConfig.isEmpty());
    EXPECT_TRUE(project.m_remoteChannels.isEmpty());
    EXPECT_EQ(project.m_dmxMode, 0);
    EXPECT_EQ(project.m_computedLevels[0][5], 0);
    EXPECT_EQ(project.m_computedLevels[2][5], 9);
    // View and render settings and the universe count survive Clear; only document content and
    // references are dropped.
    EXPECT_EQ(project.m_view.m_scale, 2.0f);
    EXPECT_EQ(project.m_render.m_liveSpeed, 80);
    EXPECT_EQ(project.m_universeCount, 4);

    // The cleared document is fully usable again.
    CFixture* again = project.GetFreeChannel(1, 7);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(project.m_freeChannels, QList<CFixture*>{again});
}

TEST(ProjectDocument, StepClipboard)
{
    TestShow show;
    CScene* scene = AddScene(show.project, "S", 2);
    for (CStep* step : scene->m_steps)
        show.project.m_stepClipboard.append(new CStep(scene, *step));
    show.project.ClearStepClipboard();
    EXPECT_TRUE(show.project.m_stepClipboard.isEmpty());
    EXPECT_EQ(scene->m_steps.size(), 2);
}
