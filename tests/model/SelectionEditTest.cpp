/*
 * Checks how a project writes edits of the selected fixtures' levels into its computed output
 * levels and into the selected steps' stored records. Each edit is tried under locks, the render
 * guard, blocked editing and a missing current item. A shared fixture builds a show with one
 * selected seven-channel spot at address 10 of universe 0, and a scene of two steps whose first is
 * selected. EditHost counts the notifications the project sends back. Most tests build their own
 * TestShow and PlaybackHarness for each case, so no level, record or flag carries over between
 * cases.
 */
#include "Project.h"

#include "Channel.h"
#include "ChannelTypes.h"
#include "Fixture.h"
#include "PlaybackHarness.h"
#include "Profile.h"
#include "Scene.h"
#include "Step.h"
#include "StepFixture.h"
#include "TestShow.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Records the notifications of level editing besides the playback ones.
class EditHost : public RecordingProjectHost
{
public:
    void SetModified() override { ++modified; }
    void RefreshColors() override { ++colours; }
    void EnableFixturesEdit(bool on) override { m_calls << QStringLiteral("EnableFixturesEdit %1").arg(on); }
    void RefreshEffectsAndPresets() override
    {
        ++presetRefreshes;
        // Reading the guard inside the callback lets the capabilities test check the guard's value
        // during the window refresh, apart from its value afterwards.
        guardDuringRefresh = g_project->m_renderGuard;
    }

    int modified = 0;
    int colours = 0;
    int presetRefreshes = 0;
    // -1 means no refresh has happened yet, since a captured quint8 guard is never negative.
    int guardDuringRefresh = -1;
};

// Dimmer 10..200, red, green, blue, white, pan, tilt.
const QList<TestChannel> kSpot = [] {
    // SetDimmerLevel scales into this 10..200 range, so a full 255 stores 200 in the lock cases.
    TestChannel dimmer(ChannelType::Dimmer);
    dimmer.dimmerStart = 10;
    dimmer.dimmerEnd = 200;
    // Fixture channel indices 0 to 6 follow this order; patched at 10, red lands on computed
    // channel 11 and pan on 15.
    return QList<TestChannel>{dimmer, ChannelType::Red, ChannelType::Green, ChannelType::Blue,
                              ChannelType::White, ChannelType::Pan, ChannelType::Tilt};
}();

class SelectionEditTest : public ::testing::Test
{
protected:
    SelectionEditTest()
    {
        project.SetHost(&host);
        scene = h.AddScene("S");
        h.AddStep(scene, 0, 1000);
        h.AddStep(scene, 0, 1000);
        // Only step 0 is selected; step 1 stays unselected so tests can see that edits skip it.
        scene->SelectStep(0);
    }

    int Computed(int channel, int universe = 0) const
    {
        // Reads the level the project computed for output, indexed by universe then absolute
        // channel, not what any step stores.
        return project.m_computedLevels[size_t(universe)][size_t(channel)];
    }
    // The level a step stores for the fixture's channel; -1 without a record.
    static int Stored(const CStep* step, const CFixture* fixture, int channel)
    {
        const CStepFixture* record = step->FindFixture(fixture);
        // The quint8 cast reads stored char bytes as 0..255, so a level such as 200 is not
        // negative and -1 stays free to mean no record.
        return record ? quint8(record->m_levels[channel]) : -1;
    }

    // Members initialise in declaration order: show must come before project, h, spot and fixture,
    // which all bind to it or build on it.
    TestShow show;
    CProject& project = show.project;
    EditHost host;
    PlaybackHarness h{show};
    CProfile* spot = show.AddProfile(kSpot);
    // Patched selected in universe 0 at address 10, so fixture channel n is computed channel 10 +
    // n.
    CFixture* fixture = show.PatchSelected(spot, 0, 10, 1);
    CScene* scene = nullptr;
};

} // namespace

TEST_F(SelectionEditTest, LocksAndTheRenderGuardRefuseLevelsAndSteps)
{
    using Edit = std::function<void(CProject&, CFixture*)>;
    struct Case
    {
        const char* name;
        // A pointer to member lets one table set any lock flag, or the render guard, on a fresh
        // project.
        quint8 CProject::*lock;
        Edit edit;
        int channel;     // the fixture channel the edit writes
        int expected;    // its level when not refused
    };
    const Edit colour = [](CProject& p, CFixture*) { p.SetSelectionColor(200, 0, 0, 0, false); };
    const Edit red = [](CProject& p, CFixture* f) { p.SetFixtureChannel(f, f->m_profile->GetChannel(1), 77); };
    const Edit white = [](CProject& p, CFixture* f) { p.SetFixtureChannel(f, f->m_profile->GetChannel(4), 66); };
    const Edit dimmer = [](CProject& p, CFixture*) { p.SetDimmerLevel(255, false); };
    const Edit dimmerPreset = [](CProject& p, CFixture* f) { p.ApplySelPreset(f->m_profile->GetChannel(0), 150); };
    const Edit dimmerChannel = [](CProject& p, CFixture* f) {
        p.SetFixtureChannel(f, f->m_profile->GetChannel(0), 99);
    };
    const Edit panTilt = [](CProject& p, CFixture*) { p.SetSelectionPanTilt(90, 0, 30, 0, false); };
    const Edit pan = [](CProject& p, CFixture* f) { p.SetFixtureChannel(f, f->m_profile->GetChannel(5), 55); };

    // SetDimmerLevel(255) scales into the spot's 10..200 dimmer range and reads 200, while direct
    // channel writes and the preset store their value as given.
    const QList<Case> cases = {
        {"colour lock, colour", &CProject::m_colorLock, colour, 1, 200},
        {"colour lock, red channel", &CProject::m_colorLock, red, 1, 77},
        {"colour lock, white channel", &CProject::m_colorLock, white, 4, 66},
        {"dimmer lock, dimmer level", &CProject::m_dimmerLock, dimmer, 0, 200},
        {"dimmer lock, dimmer preset", &CProject::m_dimmerLock, dimmerPreset, 0, 150},
        {"dimmer lock, dimmer channel", &CProject::m_dimmerLock, dimmerChannel, 0, 99},
        {"pan/tilt lock, pan/tilt", &CProject::m_panTiltLock, panTilt, 5, 90},
        {"pan/tilt lock, pan channel", &CProject::m_panTiltLock, pan, 5, 55},
        {"render guard, colour", &CProject::m_renderGuard, colour, 1, 200},
        {"render guard, dimmer", &CProject::m_renderGuard, dimmer, 0, 200},
        {"render guard, pan/tilt", &CProject::m_renderGuard, panTilt, 5, 90},
        {"render guard, preset", &CProject::m_renderGuard, dimmerPreset, 0, 150},
    };
    for (const Case& c : cases) {
        for (bool locked : {true, false}) {
            // A fresh show for each case and lock state keeps the levels, records and flags of an
            // earlier edit out of the next.
            TestShow s;
            PlaybackHarness ph(s);
            CFixture* f = s.PatchSelected(s.AddProfile(kSpot), 0, 10, 1);
            CScene* item = ph.AddScene("S");
            CStep* step = ph.AddStep(item, 0, 1000);
            item->SelectStep(0);
            // Set only after the step is selected, so the setup itself runs unlocked.
            s.project.*c.lock = locked ? 1 : 0;

            c.edit(s.project, f);
            // Channel c of the fixture is computed channel 10 + c; red (1) reads at 11 and pan (5)
            // at 15.
            const int computed = s.project.m_computedLevels[0][size_t(10 + c.channel)];
            if (locked) {
                EXPECT_EQ(computed, 0) << c.name;
                // A refused edit makes no record in the step, not even an empty one.
                EXPECT_EQ(step->FindFixture(f), nullptr) << c.name;
            } else {
                EXPECT_EQ(computed, c.expected) << c.name;
                EXPECT_EQ(Stored(step, f, c.channel), c.expected) << c.name;
            }
            // No lock ever outlives the edit it refused.
            EXPECT_EQ(s.project.m_renderGuard, locked && c.lock == &CProject::m_renderGuard ? 1 : 0) << c.name;
        }
    }
}

TEST_F(SelectionEditTest, DimmerLevelScalesIntoThePresetRange)
{
    // Each case gives a dimmer range start..end, the 0..255 level and the expected level; all fit
    // start + level × (end − start) / 255 rounded down, e.g. 10 + 128 × 190 / 255 = 10 + 95 = 105,
    // and 100..100 pins every level to 100.
    struct Case { int start; int end; int level; int expected; };
    for (const Case& c : {Case{10, 200, 128, 105}, {0, 127, 255, 127}, {0, 255, 128, 128}, {100, 100, 200, 100},
                          {10, 200, 0, 10}, {10, 200, 255, 200}}) {
        TestShow s;
        PlaybackHarness ph(s);
        TestChannel channel(ChannelType::Dimmer);
        channel.dimmerStart = c.start;
        channel.dimmerEnd = c.end;
        CFixture* f = s.PatchSelected(s.AddProfile({channel}), 0, 3, 1);
        CScene* item = ph.AddScene("S");
        CStep* step = ph.AddStep(item, 0, 1000);
        ph.Set(step, f, 0, 1);   // a record to write into
        item->SelectStep(0);

        s.project.SetDimmerLevel(c.level, false);
        EXPECT_EQ(s.project.m_computedLevels[0][3], c.expected) << c.start << ".." << c.end << " @" << c.level;
        EXPECT_EQ(Stored(step, f, 0), c.expected) << c.start << ".." << c.end << " @" << c.level;
    }
}

TEST_F(SelectionEditTest, EditsGoIntoTheSelectedStepsOnlyAndTellTheWindows)
{
    CStep* selected = scene->m_steps[0];
    CStep* other = scene->m_steps[1];
    // Only the selected step gets a record first; other has none, so its still-missing record
    // later shows that nothing was written there.
    h.Set(selected, fixture, 1, 9);

    // Red to white are fixture channels 1 to 4, computed at 11 to 14; the one edit counts one
    // modification and one colour refresh.
    project.SetSelectionColor(10, 20, 30, 40, false);
    EXPECT_EQ(QList<int>({Computed(11), Computed(12), Computed(13), Computed(14)}), QList<int>({10, 20, 30, 40}));
    EXPECT_EQ(QList<int>({Stored(selected, fixture, 1), Stored(selected, fixture, 4)}), QList<int>({10, 40}));
    EXPECT_EQ(other->FindFixture(fixture), nullptr);
    EXPECT_EQ(host.modified, 1);
    EXPECT_EQ(host.colours, 1);

    // Editing blocked (playback): the look changes, the stored show does not.
    project.m_editingBlocked = 1;
    // With editing blocked, the computed pan 100 and tilt 50 still change while the stored pan
    // keeps 0.
    project.SetSelectionPanTilt(100, 0, 50, 0, false);
    EXPECT_EQ(Computed(15), 100);
    EXPECT_EQ(Computed(16), 50);
    EXPECT_EQ(Stored(selected, fixture, 5), 0);
    project.m_editingBlocked = 0;

    // The preview writes the levels only.
    project.PreviewSelectionPanTilt(7, 0, 8, 0);
    EXPECT_EQ(Computed(15), 7);
    EXPECT_EQ(Stored(selected, fixture, 5), 0);
    project.SetSelectionPanTilt(100, 0, 50, 0, false);
    EXPECT_EQ(Stored(selected, fixture, 5), 100);
    EXPECT_EQ(Stored(selected, fixture, 6), 50);
}

TEST_F(SelectionEditTest, DmxLevelGoesToTheFreeChannelOfEverySelectedStep)
{
    // Adds step 1 to the selection made in the constructor, so both steps receive the level.
    scene->SelectStep(1);
    // Universe 2 is marked inactive first so the write can be seen turning it active.
    project.m_activeUniverses[2] = 0;
    project.SetDmxLevel(2, 300, 123);
    EXPECT_EQ(Computed(300, 2), 123);
    EXPECT_EQ(project.m_activeUniverses[2], 1);
    // The write has already made the free-channel record for universe 2, channel 300, so this
    // lookup finds that record.
    CFixture* channel = project.GetFreeChannel(2, 300);
    for (const CStep* step : scene->m_steps)
        EXPECT_EQ(Stored(step, channel, 0), 123);
    // A second write on the same channel updates the existing record instead of appending another,
    // so the step still holds one.
    project.SetDmxLevel(2, 300, 5);
    EXPECT_EQ(Stored(scene->m_steps[0], channel, 0), 5);
    EXPECT_EQ(scene->m_steps[0]->m_fixtures.size(), 1);

    // Out of the buffers, or without a current item: nothing stored, nothing made.
    project.SetDmxLevel(9, 0, 1);
    project.SetDmxLevel(0, 512, 1);
    project.m_currentItem = nullptr;
    // Counted after the two out-of-range calls, so the check covers only the write without a
    // current item, which still sets computed level 66.
    const int records = project.m_freeChannels.size();
    project.SetDmxLevel(1, 4, 66);
    EXPECT_EQ(Computed(4, 1), 66);
    EXPECT_EQ(project.m_freeChannels.size(), records);
}

TEST_F(SelectionEditTest, DefaultLevels)
{
    struct Case
    {
        const char* name;
        QList<TestChannel> channels;
        bool white;
        bool centre;
        QList<int> expected;   // every channel of the fixture
    };
    const QList<Case> cases = {
        {"RGBW, white off", {ChannelType::Red, ChannelType::Green, ChannelType::Blue, ChannelType::White},
         false, false, {0, 0, 0, 255}},
        {"RGBW, white on", {ChannelType::Red, ChannelType::Green, ChannelType::Blue, ChannelType::White},
         true, false, {255, 255, 255, 255}},
        {"CMY, white on", {ChannelType::Cyan, ChannelType::Magenta, ChannelType::Yellow}, true, false, {0, 0, 0}},
        {"pan/tilt centred",
         {ChannelType::Pan, ChannelType::Tilt}, false, true, {127, 127}},
        {"16-bit pan/tilt centred",
         {TestChannel(ChannelType::Pan, 1, false), TestChannel(ChannelType::Pan, 0, true),
          TestChannel(ChannelType::Tilt, 3, false), TestChannel(ChannelType::Tilt, 2, true)},
         false, true, {127, 127, 127, 127}},
    };
    for (const Case& c : cases) {
        TestShow s;
        PlaybackHarness ph(s);
        CFixture* f = s.PatchSelected(s.AddProfile(c.channels), 0, 20, 1);
        CScene* item = ph.AddScene("S");
        CStep* step = ph.AddStep(item, 0, 1000);
        item->SelectStep(0);
        // 33 is a value no expected level uses, so a channel that reads anything else was actually
        // written.
        for (int i = 0; i < c.expected.size(); ++i)
            s.project.m_computedLevels[0][size_t(20 + i)] = 33;

        // Per the cases, RGBW stores only white at 255 unless white is on, CMY stays 0 either way,
        // and centring puts pan, tilt and their fine channels at 127.
        s.project.RenderDefaultLevels(c.white, c.centre, false);
        QList<int> levels;
        QList<int> stored;
        for (int i = 0; i < c.expected.size(); ++i) {
            levels << s.project.m_computedLevels[0][size_t(20 + i)];
            stored << Stored(step, f, i);
        }
        EXPECT_EQ(levels, c.expected) << c.name;
        EXPECT_EQ(stored, c.expected) << c.name;
    }
}

TEST_F(SelectionEditTest, DefaultLevelsTakeDefaultPresetsAndStayWithoutACurrentItem)
{
    // A gobo channel whose single preset is the default with DMX default 42, and a dimmer whose
    // preset defaults to 200.
    CProfile* plain = show.AddProfile({ChannelType::GoboWheel, ChannelType::Dimmer});
    CChannel* gobo = plain->GetChannel(0);
    gobo->m_presets.push_back(std::make_unique<CPreset>());
    gobo->m_presets.back()->m_dmxDefault = 42;
    gobo->m_presets.back()->m_defaultPreset = true;
    plain->GetChannel(1)->AddDimmerPreset(0, 255, true)->m_dmxDefault = 200;
    project.m_selectedFixtures.clear();
    // Patched alone in universe 1 at address 0, so gobo and dimmer are computed channels 0 and 1
    // there.
    show.PatchSelected(plain, 1, 0, 2);
    // Without a current item the defaults still reach the computed levels and the fixture levels
    // refresh.
    project.m_currentItem = nullptr;
    host.m_calls.clear();

    project.RenderDefaultLevels(false, false, false);
    EXPECT_EQ(Computed(0, 1), 42);
    EXPECT_EQ(Computed(1, 1), 200);
    EXPECT_TRUE(host.m_calls.contains("RefreshFixtureLevels"));
    EXPECT_EQ(host.modified, 1);

    project.m_selectedFixtures.clear();
    // With nothing selected, the call counts no modification even with every flag on.
    project.RenderDefaultLevels(true, true, true);
    EXPECT_EQ(host.modified, 1);
}

TEST_F(SelectionEditTest, DefaultLevelsOfDimmersFollowTheDimmersFlag)
{
    TestChannel master(ChannelType::Dimmer);   // no beam: shared by both beams
    master.dimmerStart = 0;
    TestChannel beam(ChannelType::Dimmer);
    beam.dimmerStart = 0;
    // Giving this dimmer a beams entry makes the profile hold both a shared and a per-beam dimmer,
    // as the two assertions confirm.
    beam.beams = QByteArray(1, '\0');
    CProfile* wash = show.AddProfile({master, beam}, 2);
    ASSERT_TRUE(wash->HasDimmers(true));
    ASSERT_TRUE(wash->HasDimmers(false));
    // Distinct defaults, 180 and 90, tell the two dimmers apart at computed channels 200 and 201.
    wash->GetChannel(0)->m_presets[0]->m_dmxDefault = 180;
    wash->GetChannel(1)->m_presets[0]->m_dmxDefault = 90;
    project.m_selectedFixtures.clear();
    show.PatchSelected(wash, 0, 200, 5);

    struct Case { bool dimmers; QList<int> expected; };
    // With the dimmers flag, the per-beam dimmer keeps its 33 and only the shared one takes 180;
    // without it, both take their defaults.
    for (const Case& c : {Case{true, {180, 33}}, Case{false, {180, 90}}}) {
        // Reset on each pass so the second case does not see the first case's levels.
        project.m_computedLevels[0][200] = 33;
        project.m_computedLevels[0][201] = 33;
        project.RenderDefaultLevels(false, false, c.dimmers);
        EXPECT_EQ(QList<int>({Computed(200), Computed(201)}), c.expected) << c.dimmers;
    }
}

TEST_F(SelectionEditTest, ProgramChannelModes)
{
    // Patched at 100, this profile puts pan, pan fine, tilt and tilt fine on 100 to 103, and red,
    // green and blue on 104 to 106.
    CProfile* moving = show.AddProfile({TestChannel(ChannelType::Pan, 1, false), TestChannel(ChannelType::Pan, 0, true),
                                        TestChannel(ChannelType::Tilt, 3, false), TestChannel(ChannelType::Tilt, 2, true),
                                        ChannelType::Red, ChannelType::Green, ChannelType::Blue});
    project.m_selectedFixtures.clear();
    CFixture* f = show.PatchSelected(moving, 0, 100, 3);
    CScene* program = h.AddProgram("P");
    h.AddStep(program, 0, 1000);
    program->SelectStep(0);
    // A level of 50 everywhere shows whether a mode change keeps a level or zeroes it.
    for (int c = 100; c < 107; ++c)
        project.m_computedLevels[0][size_t(c)] = 50;

    // Switching a colour on only activates; switching it off also zeroes the level.
    project.SetColorChannelsMode(1, true, false);
    EXPECT_TRUE(program->IsActivated(0, 105));
    EXPECT_EQ(Computed(105), 50);
    EXPECT_FALSE(program->IsActivated(0, 104));
    project.SetColorChannelsMode(1, false, false);
    EXPECT_FALSE(program->IsActivated(0, 105));
    EXPECT_EQ(Computed(105), 0);

    // Pan goes with its fine channel.
    project.SetPanTiltChannelsMode(0, true, false);
    EXPECT_TRUE(program->IsActivated(0, 100));
    EXPECT_TRUE(program->IsActivated(0, 101));
    EXPECT_FALSE(program->IsActivated(0, 102));
    // Deactivating fixture channel 0 also takes its fine channel and zeroes both levels.
    project.DeactivateFixtureChannels(f, 0, false);
    EXPECT_FALSE(program->IsActivated(0, 100));
    EXPECT_FALSE(program->IsActivated(0, 101));
    EXPECT_EQ(Computed(100), 0);
    EXPECT_EQ(Computed(101), 0);

    // Setting a colour activates the program's channel for it, here red at 104.
    project.SetSelectionColor(1, 2, 3, 0, false);
    EXPECT_TRUE(program->IsActivated(0, 104));
    // Selection channel 5 is the selected fixture's green at 105.
    project.DeactivateSelectionChannel(5);
    EXPECT_FALSE(program->IsActivated(0, 105));
    project.DeactivateChannel(0, 104);
    EXPECT_FALSE(program->IsActivated(0, 104));
    EXPECT_EQ(Computed(104), 0);

    // Refused without a current item and while editing is blocked.
    project.SetColorChannelsMode(2, true, false);
    EXPECT_TRUE(program->IsActivated(0, 106));
    project.m_editingBlocked = 1;
    project.SetColorChannelsMode(2, false, false);
    EXPECT_TRUE(program->IsActivated(0, 106));
    project.m_editingBlocked = 0;
    project.m_currentItem = nullptr;
    project.DeactivateChannel(0, 106);
    EXPECT_TRUE(program->IsActivated(0, 106));
}

TEST_F(SelectionEditTest, PresetCapabilitiesOfTheSelection)
{
    CProfile* rgb = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue}, 0, "rgb");
    CProfile* cmy = show.AddProfile({ChannelType::Cyan, ChannelType::Magenta, ChannelType::Yellow}, 0, "cmy");
    CProfile* fine = show.AddProfile({TestChannel(ChannelType::Pan, 1, false), TestChannel(ChannelType::Pan, 0, true),
                                      TestChannel(ChannelType::Tilt, 3, false), TestChannel(ChannelType::Tilt, 2, true),
                                      ChannelType::Red, ChannelType::Green, ChannelType::Blue, ChannelType::White},
                                     0, "fine");
    spot->m_libraryPath = "spot";
    struct Case
    {
        const char* name;
        QList<CProfile*> selection;
        // per-beam colour, pan/tilt, same profile, subtractive, white, 16-bit, all per-beam dimmers
        QList<int> flags;
    };
    const QList<Case> cases = {
        {"one spot", {spot}, {1, 1, 1, 0, 1, 0, 1}},
        {"two spots", {spot, spot}, {1, 1, 1, 0, 1, 0, 1}},
        {"spot and RGB", {spot, rgb}, {1, 0, 0, 0, 1, 0, 0}},
        {"RGB then RGBW with fine pan/tilt", {rgb, fine}, {1, 0, 0, 0, 1, 0, 0}},
        {"fine then spot", {fine, spot}, {1, 1, 0, 0, 1, 1, 0}},
        {"two CMY", {cmy, cmy}, {1, 0, 0, 1, 0, 0, 0}},
        {"CMY and RGB", {cmy, rgb}, {1, 0, 0, 0, 0, 0, 0}},
        {"fine alone: no channel presets", {fine}, {1, 1, 0, 0, 1, 1, 0}},
        {"nothing", {}, {0, 0, 0, 0, 0, 0, 0}},
    };
    // Ids rise with each patch so no two fixtures share one, while all sit at address 0 of
    // universe 1.
    int id = 10;
    for (const Case& c : cases) {
        // Each case starts from an empty selection, so fixtures patched in earlier cases are no
        // longer selected.
        project.m_selectedFixtures.clear();
        for (CProfile* p : c.selection)
            show.PatchSelected(p, 1, 0, ++id);
        const int refreshes = host.presetRefreshes;
        project.UpdatePresetCapabilities();
        const CPresetsState& caps = project.m_presets;
        EXPECT_EQ(QList<int>({caps.m_perBeamColor, caps.m_perBeamPanTilt, caps.m_sameProfile, caps.m_subtractive,
                              caps.m_white, caps.m_panTilt16Bit, caps.m_allPerBeamDimmers}),
                  c.flags)
            << c.name;
        // QList::value gives nullptr for the empty selection, so the first profile reads nullptr
        // there.
        EXPECT_EQ(caps.m_firstProfile, c.selection.value(0)) << c.name;
        EXPECT_EQ(host.presetRefreshes, refreshes + 1) << c.name;
        // Every update refreshes the windows exactly once, with the guard at 1 during the refresh
        // and back at 0 afterwards.
        EXPECT_EQ(host.guardDuringRefresh, 1) << c.name;
        EXPECT_EQ(project.m_renderGuard, 0) << c.name;
    }
}

TEST_F(SelectionEditTest, PresetValuesTellActiveInactiveAndMixed)
{
    // A second spot at 30 puts its red at 31, so the activations below can differ between the two
    // fixtures.
    CFixture* second = show.PatchSelected(spot, 0, 30, 2);
    CScene* program = h.AddProgram("P");
    h.AddStep(program, 0, 1000);
    program->SetActivated(0, 11, true);   // red of both
    program->SetActivated(0, 31, true);
    program->SetActivated(0, 12, true);   // green of the first only
    program->SetActivated(0, 10, true);   // dimmer of the first only
    // One mode is cleared beforehand to show that the update sets every mode back to 1.
    project.m_presets.m_modes[3] = 0;
    Q_UNUSED(second)

    project.UpdatePresetCapabilities();
    const int* v = project.m_presets.m_values;
    EXPECT_EQ(QList<int>({v[kPresetRed], v[kPresetGreen], v[kPresetBlue], v[kPresetWhite]}),
              QList<int>({0, kPresetDiffers, 1, 1}));
    EXPECT_EQ(v[kPresetDimmer], kPresetDiffers);
    EXPECT_EQ(v[kPresetPan], 1);
    for (int mode : project.m_presets.m_modes)
        EXPECT_EQ(mode, 1);
}

TEST_F(SelectionEditTest, FixturesWindowLockChangesOnce)
{
    // A second lock while already locked changes nothing and sends no second notification, and
    // unlocking works the same way, so the host sees one disable and one enable.
    project.LockFixturesWnd();
    project.LockFixturesWnd();
    EXPECT_EQ(project.m_fixturesWndLock, 1);
    project.UnlockFixturesWnd();
    project.UnlockFixturesWnd();
    EXPECT_EQ(project.m_fixturesWndLock, 0);
    EXPECT_EQ(host.Calls(), QStringList({"EnableFixturesEdit 0", "EnableFixturesEdit 1"}));
}
