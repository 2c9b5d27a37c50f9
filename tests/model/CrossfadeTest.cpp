/*
 * Checks how CProject turns playback into DMX levels. Crossfade mixes one playing entry's previous
 * levels toward a step's targets. ApplyBeamOn opens light channels. Output applies pan/tilt
 * inversion and remote overrides when copying computed levels to the wire. UpdateActiveUniverses
 * decides which universes are refreshed. Each test patches fixtures into a TestShow, builds scenes
 * or programs and steps through a PlaybackHarness, and then reads m_computedLevels (what playback
 * produced) and m_outputLevels (what is sent) per universe.
 */
#include "Project.h"

#include "ChannelTypes.h"
#include "Fixture.h"
#include "PlaybackHarness.h"
#include "PlayingScene.h"
#include "Profile.h"
#include "Scene.h"
#include "Step.h"

#include <gtest/gtest.h>

#include <cmath>

namespace CT = ChannelType;

namespace {

class CrossfadeTest : public ::testing::Test
{
protected:
    // m_show is declared before m_play, so it is fully constructed before the harness is built on
    // it; swapping the two members would hand the harness an unbuilt show.
    CrossfadeTest() : m_play(m_show) {}

    // Returns a reference so tests can both seed and read levels; nothing checks the universe or
    // channel against the buffer sizes.
    quint8& Computed(int channel, int universe = 0)
    {
        return m_show.project.m_computedLevels[size_t(universe)][size_t(channel)];
    }
    quint8& Output(int channel, int universe = 0)
    {
        return m_show.project.m_outputLevels[size_t(universe)][size_t(channel)];
    }
    QList<int> ComputedRange(int from, int count)
    {
        QList<int> levels;
        for (int c = from; c < from + count; ++c)
            levels << Computed(c);
        return levels;
    }
    // Crossfades one entry of the item from the given start levels of universe 0.
    void Fade(CScene* item, CStep* step, const QList<int>& start, float r)
    {
        // Only universe 0 of the entry's previous levels is seeded; channels past start.size()
        // keep whatever the new entry starts with.
        CPlayingScene entry(item);
        for (int c = 0; c < start.size(); ++c)
            entry.m_previousLevels[0][size_t(c)] = quint8(start[c]);
        m_show.project.Crossfade(&entry, step, r);
    }

    TestShow m_show;
    PlaybackHarness m_play;
};

TEST_F(CrossfadeTest, MixTruncatesAndNeverLeavesTheFade)
{
    CFixture* dimmer = m_show.Patch(m_show.AddProfile({CT::Dimmer}), 0, 0, 1);
    CScene* scene = m_play.AddScene("S");
    CStep* step = m_play.AddStep(scene, 1000, 0);
    m_play.Set(step, dimmer, 0, 255);
    struct Case { float r; int start; int expected; };
    // Fading 0 toward 255: r 0.5 gives 127.5, truncated to 127. From 100 at r 0.25 gives 100 +
    // 0.25 × 155 = 138.75, so 138. Ratios below 0 and NaN leave the start level, and ratios above
    // 1 stop at the target.
    for (const Case& c : {Case{0.5f, 0, 127}, {1.0f, 0, 255}, {0.0f, 0, 0}, {0.25f, 100, 138},
                          {-0.5f, 10, 10}, {-3.0f, 200, 200}, {1.5f, 0, 255}, {NAN, 40, 40}}) {
        Fade(scene, step, {c.start}, c.r);
        EXPECT_EQ(Computed(0), c.expected) << c.r << " from " << c.start;
    }
}

TEST_F(CrossfadeTest, SixteenBitPairMovesAsOneValue)
{
    // Channel 0 is the coarse pan byte paired with channel 1 as its fine byte, so the two are
    // mixed as one 16-bit value.
    CFixture* head = m_show.Patch(m_show.AddProfile({{CT::Pan, 1, false}, {CT::Pan, 0, true}}), 0, 0, 1);
    CScene* scene = m_play.AddScene("S");
    CStep* step = m_play.AddStep(scene, 1000, 0);
    struct Case { QList<int> start; QList<int> target; float r; QList<int> expected; };
    // Read as coarse × 256 + fine, the start is 255 and the target 256. Halfway is 255.5, which
    // truncates to 255, that is {0, 255}. The second case goes 0 to 65535, and halfway 32767 is
    // {127, 255}.
    for (const Case& c : {Case{{0, 255}, {1, 0}, 0.5f, {0, 255}},        // 255.5 truncated, never 0/127
                          {{0, 0}, {255, 255}, 0.5f, {127, 255}},        // 32767.5
                          {{0, 0}, {255, 255}, 1.0f, {255, 255}},
                          {{10, 20}, {0, 0}, 0.0f, {10, 20}}}) {
        m_play.Set(step, head, 0, c.target[0]);
        m_play.Set(step, head, 1, c.target[1]);
        Fade(scene, step, c.start, c.r);
        EXPECT_EQ(ComputedRange(0, 2), c.expected) << c.r;
    }
}

TEST_F(CrossfadeTest, SceneFadesTheWholePatchProgramOnlyItsActivatedChannels)
{
    CProfile* profile = m_show.AddProfile({CT::Dimmer, CT::GoboWheel, CT::Zoom});
    CFixture* a = m_show.Patch(profile, 0, 0, 1);
    m_show.Patch(profile, 0, 10, 2);
    // The free channel sits in universe 0 at channel 20, outside both fixtures.
    CFixture* free = m_show.project.GetFreeChannel(0, 20);

    // A scene step naming only A: B and the free channel fade to 0.
    CScene* scene = m_play.AddScene("S");
    CStep* step = m_play.AddStep(scene, 1000, 0);
    for (int c = 0; c < 3; ++c)
        m_play.Set(step, a, c, 100);
    QList<int> start;
    for (int c = 0; c < 21; ++c)
        start << 200;
    // At r 0.5 every channel starts at 200. A's channels mix toward 100 and land on 150, while B's
    // and the free channel mix toward 0 and land on 100.
    Fade(scene, step, start, 0.5f);
    EXPECT_EQ(ComputedRange(0, 3), QList<int>({150, 150, 150}));
    EXPECT_EQ(ComputedRange(10, 3), QList<int>({100, 100, 100}));
    EXPECT_EQ(Computed(20), 100);

    // A program activating only A's first channel and the free channel leaves
    // the rest of A at what the scene computed.
    CScene* program = m_play.AddProgram("P");
    CStep* programStep = m_play.AddStep(program, 1000, 0);
    m_play.Set(programStep, a, 0, 0);
    m_play.Set(programStep, free, 0, 0);
    // Seeding 77 everywhere shows which channels the program leaves alone. Only A's channel 0 (200
    // → 0, so 100) and the free channel (100) are rewritten.
    for (int c = 0; c < 21; ++c)
        Computed(c) = 77;
    Fade(program, programStep, start, 0.5f);
    EXPECT_EQ(ComputedRange(0, 3), QList<int>({100, 77, 77}));
    EXPECT_EQ(ComputedRange(10, 3), QList<int>({77, 77, 77}));
    EXPECT_EQ(Computed(20), 100);
}

TEST_F(CrossfadeTest, SnappedChannelsJumpToTheTarget)
{
    CFixture* fixture = m_show.Patch(m_show.AddProfile({CT::Dimmer, CT::GoboWheel}), 0, 0, 1);
    CScene* scene = m_play.AddScene("S");
    CStep* step = m_play.AddStep(scene, 1000, 0);
    m_play.Set(step, fixture, 0, 200);
    m_play.Set(step, fixture, 1, 200);
    // With live mode and blackout both set, the dimmer lands on 0 at half way instead of mixing
    // toward 200, while the gobo wheel still mixes 100 → 200 to 150.
    m_show.project.m_render.m_liveMode = 1;
    m_show.project.m_render.m_blackOut = 1;
    Fade(scene, step, {100, 100}, 0.5f);
    EXPECT_EQ(ComputedRange(0, 2), QList<int>({0, 150}));
}

TEST_F(CrossfadeTest, BeamOnOpensLightChannelsAndLeavesTheRest)
{
    TestChannel dimmer(CT::Dimmer);
    // dimmerStart gives the dimmer channel a preset, whose default is then set to 180.
    dimmer.dimmerStart = 0;
    CProfile* withDefault = m_show.AddProfile({CT::Cyan, CT::Magenta, CT::Yellow, dimmer, CT::GoboWheel});
    withDefault->GetChannel(3)->m_presets.front()->m_dmxDefault = 180;
    CProfile* plain = m_show.AddProfile({CT::Red, CT::Shutter, CT::Pan});
    m_show.Patch(withDefault, 0, 0, 1);
    m_show.Patch(plain, 0, 10, 2);
    for (int c = 0; c < 13; ++c)
        Computed(c) = 50;
    m_show.project.ApplyBeamOn();
    // Cyan, magenta and yellow go to 0, and the dimmer goes to its preset default of 180. In the
    // second profile, red and shutter go to 255. Gobo and pan keep the seeded 50.
    EXPECT_EQ(ComputedRange(0, 5), QList<int>({0, 0, 0, 180, 50}));
    EXPECT_EQ(ComputedRange(10, 3), QList<int>({255, 255, 50}));
}

TEST_F(CrossfadeTest, InversionFlipsOnlyTheAskedAxisOnTheWire)
{
    CProfile* head = m_show.AddProfile({{CT::Pan, 1, false}, {CT::Pan, 0, true},
                                        {CT::Tilt, 3, false}, {CT::Tilt, 2, true}});
    ASSERT_TRUE(head->m_panTilt16Bit);
    CProject& project = m_show.project;
    // The two boolean arguments differ between the fixtures: the first fixture asks for pan
    // inversion only, the second for tilt inversion only.
    project.AddFixture(0, 0, 1, -1, "pan", head, true, false, nullptr);
    project.AddFixture(10, 0, 2, -1, "tilt", head, false, true, nullptr);
    // Needed before output so universe 0 counts as active and is copied at all.
    project.UpdateActiveUniverses(false);
    for (int c : {0, 1, 2, 3, 10, 11, 12, 13})
        Computed(c) = quint8(c);
    project.OutputUniverses();
    QList<int> out;
    for (int c : {0, 1, 2, 3, 10, 11, 12, 13})
        out << Output(c);
    // Inverted bytes come out as 255 minus the level, coarse and fine alike: pan 0, 1 give 255,
    // 254 on the first fixture, and tilt 12, 13 give 243, 242 on the second.
    EXPECT_EQ(out, QList<int>({255, 254, 2, 3, 10, 11, 243, 242}));
}

TEST_F(CrossfadeTest, RemoteOverrideWinsOnTheWireAndSendsZeroOnceWhenDropped)
{
    CFixture* dimmer = m_show.Patch(m_show.AddProfile({CT::Dimmer}), 0, 5, 1);
    m_show.project.UpdateActiveUniverses(false);
    CScene* scene = m_play.AddScene("S");
    // A step with no fade and a long hold keeps the dimmer at 120 for the whole run; Watch records
    // channel 5 of universe 0 once per tick.
    m_play.Set(m_play.AddStep(scene, 0, 100000), dimmer, 0, 120);
    m_play.Watch(0, 5);
    ASSERT_TRUE(m_show.project.Play(false, false));

    m_play.Tick(25);
    m_show.project.SetRemoteChannel(0, 5, 33, true);
    m_play.Tick(25);
    m_show.project.SetRemoteChannel(0, 5, 44, true);   // updates, no second record
    m_play.Tick(25);
    m_show.project.SetRemoteChannel(0, 5, 0, false);
    const int dropped = Output(5);
    m_play.Tick(25);
    // The override only replaces what is sent (33, then 44) and never the computed 120. After it
    // is dropped, sending returns to 120 on the next tick.
    EXPECT_EQ(m_play.Output(), QList<int>({120, 33, 44, 120}));
    EXPECT_EQ(m_play.Computed(), QList<int>({120, 120, 120, 120}));
    // Right after the drop, the output slot holds 0 until the next tick refreshes it.
    EXPECT_EQ(dropped, 0);
    EXPECT_TRUE(m_show.project.m_remoteChannels.isEmpty());
}

TEST_F(CrossfadeTest, RemoteOverrideOutsideTheBuffersChangesNothing)
{
    CProject& project = m_show.project;   // 4 universes
    project.m_activeUniverses.assign(project.m_activeUniverses.size(), 1);
    // Each target lies outside the buffers: universes 31, 4 and -1, and channels 512, -1 and a
    // universe of 65536. Setting and then dropping each must leave no record.
    for (auto target : {std::make_pair(31, 0), std::make_pair(4, 0), std::make_pair(-1, 0),
                        std::make_pair(0, 512), std::make_pair(0, -1), std::make_pair(65536, 0)}) {
        project.SetRemoteChannel(target.first, target.second, 99, true);
        project.SetRemoteChannel(target.first, target.second, 99, false);
    }
    EXPECT_TRUE(project.m_remoteChannels.isEmpty());
    // An override left in place on an invalid universe must still leave every output byte at 0.
    project.SetRemoteChannel(-1, 0, 99, true);
    project.OutputUniverses();
    for (const UniverseBuffer& universe : project.m_outputLevels)
        for (quint8 level : universe)
            ASSERT_EQ(level, 0);
}

TEST_F(CrossfadeTest, InactiveUniverseOutputIsNeverRefreshed)
{
    // The only fixture sits in universe 1, so universe 0 stays inactive.
    m_show.Patch(m_show.AddProfile({CT::Dimmer}), 1, 0, 1);
    m_show.project.UpdateActiveUniverses(false);
    Computed(0, 0) = 10;
    Computed(0, 1) = 20;
    Output(0, 0) = 99;
    m_show.project.OutputUniverses();
    // Universe 0's output keeps its stale 99 while universe 1 is refreshed from its computed 20.
    EXPECT_EQ(Output(0, 0), 99);
    EXPECT_EQ(Output(0, 1), 20);
}

TEST_F(CrossfadeTest, ActiveUniversesFollowThePatchSortedByPlace)
{
    CProfile* dimmer = m_show.AddProfile({CT::Dimmer});
    CFixture* late = m_show.Patch(dimmer, 2, 10, 1);
    CFixture* early = m_show.Patch(dimmer, 0, 30, 2);
    CFixture* twinA = m_show.Patch(dimmer, 2, 5, 3);
    CFixture* twinB = m_show.Patch(dimmer, 2, 5, 4);
    // Universe 9 is beyond the show's four universes, so it activates nothing.
    m_show.Patch(dimmer, 9, 0, 5);   // a universe the show does not have
    m_show.project.GetFreeChannel(3, 7);
    m_show.project.m_presets.m_perBeamColor = 1;
    m_show.project.UpdateActiveUniverses(true);
    // The patch is sorted by universe and then address. The twins share a place and keep the order
    // they were patched in.
    EXPECT_EQ(m_show.project.m_patch.mid(0, 4), QList<CFixture*>({early, twinA, twinB, late}));
    // Universes 0, 2 and 3 are active (3 only through the free channel), universe 1 holds nothing,
    // and universe 9 is ignored.
    EXPECT_EQ(m_show.project.m_activeUniverses, std::vector<quint8>({1, 0, 1, 1}));
    // Called with true, the update also clears m_perBeamColor to 0.
    EXPECT_EQ(m_show.project.m_presets.m_perBeamColor, 0);
}

} // namespace
