/*
 * Tests of how CProject writes step records into per-universe byte buffers: scene and program
 * records, live level scaling, black-out, colour override and clipping at the universe edge. Every
 * destination byte is pre-filled with kUntouched, so any channel the renderer skips shows up
 * unchanged. Snap-mask bytes are read back alongside the levels: channels forced by black-out or
 * override are set to 1, and normally rendered ones are cleared. Records are built through
 * PlaybackHarness on a TestShow, and RenderFixture is called with a CRenderParams built per test.
 */
#include "Project.h"

#include "ChannelTypes.h"
#include "PlaybackHarness.h"
#include "Profile.h"
#include "Scene.h"
#include "Step.h"
#include "StepFixture.h"

#include <gtest/gtest.h>

namespace CT = ChannelType;

namespace {

// Renders single records into a buffer set of its own, pre-filled so that
// every byte the renderer should not touch is visibly left alone.
class RenderTest : public ::testing::Test
{
protected:
    static constexpr int kUntouched = 7;

    // Only two destination universes exist, so fixtures patched in universe 3 have nowhere to
    // render.
    RenderTest() : m_play(m_show), m_dest(size_t(2))
    {
        for (UniverseBuffer& buffer : m_dest)
            buffer.fill(kUntouched);
    }

    // Returns count consecutive destination bytes from the given universe, as ints, for list
    // comparison.
    QList<int> Dest(int from, int count, int universe = 0) const
    {
        QList<int> levels;
        for (int c = from; c < from + count; ++c)
            levels << m_dest[size_t(universe)][size_t(c)];
        return levels;
    }
    // Reads the item's snap mask for universe 0 only.
    static QList<int> Snap(const CScene* item, int from, int count)
    {
        QList<int> bytes;
        for (int c = from; c < from + count; ++c)
            bytes << item->m_snapMasks[0][size_t(c)];
        return bytes;
    }
    // A record of the fixture in a fresh one-step item with these levels.
    CStepFixture* Record(CScene* item, CFixture* fixture, const QList<int>& levels)
    {
        CStep* step = m_play.AddStep(item, 0, 1000);
        CStepFixture* record = nullptr;
        // Each Set writes one channel index of the same fixture, so the last returned record
        // carries all the levels.
        for (int i = 0; i < levels.size(); ++i)
            record = m_play.Set(step, fixture, i, levels[i]);
        return record;
    }
    // Only live mode and level are set; black-out and colour override keep their defaults.
    CRenderParams Live(int level) const
    {
        CRenderParams params;
        params.m_liveMode = 1;
        params.m_liveLevel = level;
        return params;
    }

    TestShow m_show;
    PlaybackHarness m_play;
    UniverseBuffers m_dest;
};

TEST_F(RenderTest, SceneRecordWritesExactlyItsChannelsAndClearsTheirSnapBytes)
{
    CFixture* rgb = m_show.Patch(m_show.AddProfile({CT::Red, CT::Green, CT::Blue}), 0, 100, 1);
    CScene* scene = m_play.AddScene("S");
    for (UniverseBuffer& mask : scene->m_snapMasks)
        mask.fill(1);
    // The RGB fixture covers 100..102, so bytes 99 and 103 must keep their fill values and their
    // snap bytes must stay 1.
    m_show.project.RenderFixture(Record(scene, rgb, {10, 20, 30}), m_dest, CRenderParams());

    EXPECT_EQ(Dest(99, 5), QList<int>({kUntouched, 10, 20, 30, kUntouched}));
    EXPECT_EQ(Snap(scene, 99, 5), QList<int>({1, 0, 0, 0, 1}));
}

TEST_F(RenderTest, ProgramRecordWritesOnlyActivatedChannels)
{
    CFixture* rgb = m_show.Patch(m_show.AddProfile({CT::Red, CT::Green, CT::Blue}), 0, 100, 1);
    CScene* program = m_play.AddProgram("P");
    CStepFixture* record = Record(program, rgb, {10, 20, 30});
    // Deactivating channels 100 and 102 leaves green at 101 as the only byte written.
    for (int c : {100, 102})
        program->SetActivated(0, c, false);
    m_show.project.RenderFixture(record, m_dest, CRenderParams());

    EXPECT_EQ(Dest(100, 3), QList<int>({kUntouched, 20, kUntouched}));
}

TEST_F(RenderTest, LiveLevelScalesPerBeamDimmersOnlyInLiveMode)
{
    TestChannel dimmer(CT::Dimmer);
    dimmer.dimmerStart = 0;
    CFixture* fixture = m_show.Patch(m_show.AddProfile({dimmer, CT::GoboWheel}), 0, 0, 1);
    struct Case { int level; int dimmer; int expected; bool live; };
    // Level 50 is neutral. Below it the dimmer scales down (200 at 25 gives 200 * 25 / 50 = 100).
    // Above it, the dimmer moves toward 255 (200 at 75 gives 200 + 55 * 25 / 50 = 227, and at 51
    // gives 201). Outside live mode 200 stays, and the gobo byte 90 is never scaled.
    for (const Case& c : {Case{25, 200, 100, true}, {75, 200, 227, true}, {100, 0, 0, true}, {0, 0, 0, true},
                          {0, 200, 0, true}, {100, 200, 255, true}, {51, 200, 201, true}, {25, 200, 200, false}}) {
        CScene* scene = m_play.AddScene("S");
        CRenderParams params = Live(c.level);
        params.m_liveMode = c.live;
        m_show.project.RenderFixture(Record(scene, fixture, {c.dimmer, 90}), m_dest, params);
        EXPECT_EQ(Dest(0, 2), QList<int>({c.expected, 90})) << c.level << " " << c.dimmer;
    }
}

TEST_F(RenderTest, ScaleColorLevelKeepsTheHue)
{
    struct Case { int level; QList<int> in; QList<int> out; };
    // At level 50 colours pass unchanged. Below 50 every channel scales by level / 50 with
    // truncation, so 200, 101, 3 at 25 become 100, 50, 1. Black and channels already at 255 stay
    // as they are.
    for (const Case& c : {Case{100, {200, 100, 0}, {255, 177, 0}},
                          {50, {200, 100, 3}, {200, 100, 3}},
                          {25, {200, 101, 3}, {100, 50, 1}},
                          {0, {200, 100, 3}, {0, 0, 0}},
                          {100, {255, 10, 0}, {255, 10, 0}},     // already at full
                          {100, {0, 0, 0}, {0, 0, 0}},           // black stays black
                          {75, {100, 100, 100}, {177, 177, 177}}}) {
        quint8 r = quint8(c.in[0]), g = quint8(c.in[1]), b = quint8(c.in[2]);
        CProject::ScaleColorLevel(r, g, b, c.level);
        EXPECT_EQ(QList<int>({r, g, b}), c.out) << c.level;
    }
}

TEST_F(RenderTest, LiveLevelScalesColourGroupsAndWhite)
{
    CProfile* profile = m_show.AddProfile({CT::Red, CT::Green, CT::Blue, CT::White});
    ASSERT_TRUE(profile->m_hasWhite);
    CFixture* fixture = m_show.Patch(profile, 0, 10, 1);
    CScene* scene = m_play.AddScene("S");
    m_show.project.RenderFixture(Record(scene, fixture, {200, 100, 0, 100}), m_dest, Live(100));
    // White follows the dimmer rule: 100 at level 100 gives 100 + 155 = 255, while the colour
    // group scales as in ScaleColorLevel.
    EXPECT_EQ(Dest(10, 4), QList<int>({255, 177, 0, 255}));

    // A program whose mask lacks blue keeps its colour as stored, but its white still follows.
    CScene* program = m_play.AddProgram("P");
    CStepFixture* record = Record(program, fixture, {200, 100, 0, 100});
    program->SetActivated(0, 12, false);
    // At level 25, white 100 becomes 100 * 25 / 50 = 50.
    m_show.project.RenderFixture(record, m_dest, Live(25));
    EXPECT_EQ(Dest(10, 4), QList<int>({200, 100, 0, 50}));
}

TEST_F(RenderTest, BlackOutDarkensEveryLightChannelAndSnapsIt)
{
    CProfile* cmy = m_show.AddProfile({CT::Cyan, CT::Magenta, CT::Yellow, CT::Dimmer, CT::GoboWheel});
    CFixture* fixture = m_show.Patch(cmy, 0, 20, 1);
    CFixture* free = m_show.project.GetFreeChannel(0, 40);
    CScene* program = m_play.AddProgram("P");
    CStepFixture* record = Record(program, fixture, {5, 6, 7, 200, 90});
    CStepFixture* freeRecord = Record(program, free, {180});
    program->m_activationMasks[0].fill(0);   // black-out ignores the masks
    CRenderParams params = Live(50);
    params.m_blackOut = 1;
    params.m_colorOverride = 1;              // black-out wins
    params.m_red = 255;
    m_show.project.RenderFixture(record, m_dest, params);
    m_show.project.RenderFixture(freeRecord, m_dest, params);

    // Subtractive colours go to 255 and the dimmer to 0, each with snap byte 1. The gobo wheel is
    // neither written nor snapped.
    EXPECT_EQ(Dest(20, 5), QList<int>({255, 255, 255, 0, kUntouched}));
    EXPECT_EQ(Snap(program, 20, 5), QList<int>({1, 1, 1, 1, 0}));
    // A free channel has no profile, yet black-out still drives it to 0 and snaps it.
    EXPECT_EQ(Dest(40, 1), QList<int>({0}));
    EXPECT_EQ(Snap(program, 40, 1), QList<int>({1}));
}

TEST_F(RenderTest, ColourOverrideReplacesColoursInvertingSubtractiveButNeverWhite)
{
    CFixture* cmy = m_show.Patch(m_show.AddProfile({CT::Cyan, CT::Magenta, CT::Yellow, CT::White}), 0, 0, 1);
    CFixture* rgb = m_show.Patch(m_show.AddProfile({CT::Red, CT::Green, CT::Blue, CT::Dimmer}), 0, 10, 2);
    CScene* scene = m_play.AddScene("S");
    CRenderParams params = Live(50);
    params.m_colorOverride = 1;
    params.m_red = 255;
    params.m_green = 100;
    params.m_blue = 0;
    params.m_white = 40;
    m_show.project.RenderFixture(Record(scene, cmy, {1, 2, 3, 4}), m_dest, params);
    m_show.project.RenderFixture(Record(scene, rgb, {1, 2, 3, 4}), m_dest, params);

    // CMY channels take 255 minus the override: cyan 255 - 255 = 0, magenta 255 - 100 = 155,
    // yellow 255 - 0 = 255. The white channel takes m_white, 40.
    EXPECT_EQ(Dest(0, 4), QList<int>({0, 155, 255, 40}));
    // RGB takes the override as is, while the dimmer keeps its recorded 4 at the neutral level 50.
    // Only the overridden bytes get snap 1.
    EXPECT_EQ(Dest(10, 4), QList<int>({255, 100, 0, 4}));
    EXPECT_EQ(Snap(scene, 10, 4), QList<int>({1, 1, 1, 0}));
}

TEST_F(RenderTest, LiveEffectsNeedLiveMode)
{
    CFixture* rgb = m_show.Patch(m_show.AddProfile({CT::Red, CT::Green, CT::Blue}), 0, 0, 1);
    CScene* scene = m_play.AddScene("S");
    CRenderParams params;
    params.m_liveLevel = 0;
    params.m_blackOut = 1;
    params.m_colorOverride = 1;
    m_show.project.RenderFixture(Record(scene, rgb, {10, 20, 30}), m_dest, params);
    // Without live mode, level 0, black-out and override are all ignored: the recorded values are
    // written and their snap bytes cleared.
    EXPECT_EQ(Dest(0, 3), QList<int>({10, 20, 30}));
    EXPECT_EQ(Snap(scene, 0, 3), QList<int>({0, 0, 0}));
}

TEST_F(RenderTest, RecordsReachingPastTheUniverseAreCutAtItsEdge)
{
    CFixture* rgb = m_show.Patch(m_show.AddProfile({CT::Red, CT::Green, CT::Blue}), 1, 510, 1);
    CFixture* beyond = m_show.Patch(m_show.AddProfile({CT::Dimmer}), 3, 0, 2);   // no such destination
    CScene* scene = m_play.AddScene("S");
    CRenderParams params = Live(50);
    params.m_blackOut = 1;
    // Starting at 510, only 510 and 511 exist, so blue is dropped and byte 509 stays untouched.
    m_show.project.RenderFixture(Record(scene, rgb, {10, 20, 30}), m_dest, CRenderParams());
    // Universe 3 has no destination buffer, so even under black-out nothing is written anywhere,
    // including universe 0.
    m_show.project.RenderFixture(Record(scene, beyond, {10}), m_dest, params);
    EXPECT_EQ(Dest(509, 3, 1), QList<int>({kUntouched, 10, 20}));
    EXPECT_EQ(Dest(0, 1, 0), QList<int>({kUntouched}));
}

TEST_F(RenderTest, LaterRecordsOfAStepWinWhereTheyOverlap)
{
    CProfile* dimmer = m_show.AddProfile({CT::Dimmer});
    CFixture* a = m_show.Patch(dimmer, 0, 5, 1);
    CFixture* b = m_show.Patch(dimmer, 0, 5, 2);
    CScene* scene = m_play.AddScene("S");
    CStep* step = m_play.AddStep(scene, 0, 1000);
    m_play.Set(step, a, 0, 11);
    m_play.Set(step, b, 0, 22);
    // Both fixtures sit on address 5; b's record comes later in the step, so its 22 overwrites a's
    // 11.
    m_show.project.RenderFixtures(step, m_dest, CRenderParams());
    EXPECT_EQ(Dest(5, 1), QList<int>({22}));
}

} // namespace
