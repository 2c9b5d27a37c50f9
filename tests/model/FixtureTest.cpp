/*
 * Checks CFixture. Its constructors build per-beam lists, and a channel counts as active by beam
 * selection. Two families of writers are covered: one puts colour, pan/tilt and channel values
 * straight into the project's computed levels, the other puts them into a CStepFixture's level
 * bytes. Fixtures are built by hand rather than patched, so address and universe can be anything,
 * including places outside the two universes of buffers that TestShow{2} provides. The direct
 * writers reach those buffers through g_project. Setting it to null shows they then write nothing.
 */
#include "Fixture.h"

#include "ChannelTypes.h"
#include "PlanItem.h"
#include "Profile.h"
#include "Scene.h"
#include "StepFixture.h"
#include "TestShow.h"

#include <gtest/gtest.h>

namespace CT = ChannelType;

namespace {

// Ties the channel to exactly one beam index.
TestChannel OnBeam(int type, char beam)
{
    TestChannel c(type);
    c.beams = QByteArray(1, beam);
    return c;
}

// A dimmer whose preset covers start to end; an empty beam list ties it to no beam.
TestChannel Dimmer(int start, int end, const QByteArray& beams = QByteArray())
{
    TestChannel c(CT::Dimmer);
    c.beams = beams;
    c.dimmerStart = start;
    c.dimmerEnd = end;
    return c;
}

// A show of two universes; fixtures are made by hand so their place can be anything.
class FixtureTest : public ::testing::Test
{
protected:
    quint8 Level(int universe, int channel) const
    {
        return m_show.project.m_computedLevels[size_t(universe)][size_t(channel)];
    }
    QList<int> Levels(int universe, int from, int count) const
    {
        QList<int> levels;
        for (int c = from; c < from + count; ++c)
            levels.append(Level(universe, c));
        return levels;
    }
    // Fixtures in one test share the show's buffers, so each case starts from all zeros.
    void ClearLevels()
    {
        for (UniverseBuffer& buffer : m_show.project.m_computedLevels)
            buffer.fill(0);
    }
    // Each char is read through quint8 so a byte such as 200 reads as 200, not a negative number.
    static QList<int> StepLevels(const CStepFixture& sf)
    {
        QList<int> levels;
        for (char byte : sf.m_levels)
            levels.append(quint8(byte));
        return levels;
    }
    CProfile* Profile(const QList<TestChannel>& channels, int beams = 0)
    {
        return m_show.AddProfile(channels, beams);
    }
    // Two beams, each with its own RGB (channels 0-2 and 3-5) and dimmer (6, 7).
    CProfile* TwoBeams()
    {
        // The second argument gives the profile two beams, so fixtures built on it get a two-entry
        // selection list.
        return Profile({OnBeam(CT::Red, 0), OnBeam(CT::Green, 0), OnBeam(CT::Blue, 0),
                        OnBeam(CT::Red, 1), OnBeam(CT::Green, 1), OnBeam(CT::Blue, 1),
                        Dimmer(0, 255, QByteArray(1, 0)), Dimmer(0, 255, QByteArray(1, 1))},
                       2);
    }

    TestShow m_show{2};
};

// Builds a coarse channel at position at whose partner is at + 1, followed by the fine channel
// pointing back to at.
QList<TestChannel> WithFine(int type, int at)
{
    return {TestChannel(type, at + 1, false), TestChannel(type, at, true)};
}

} // namespace

TEST_F(FixtureTest, ConstructorsBuildTheBeamSelectionAndColourLists)
{
    CProfile* single = Profile({CT::Red, CT::Green, CT::Blue});
    // Arguments are address 10, universe 1, id 7 and a spare index of -1, then name, profile, two
    // flags and plan item. A single-beam profile still gets one selection entry.
    CFixture patched(10, 1, 7, -1, "Par", single, true, false, nullptr);
    EXPECT_EQ(patched.m_selectedBeams, QList<bool>{false});
    EXPECT_EQ(patched.m_spareIndex, -1);
    EXPECT_FALSE(patched.IsSelected());
    // Only profiles with shared colour groups get display colours.
    EXPECT_TRUE(patched.m_beamColors.isEmpty());

    // Three beams: one RGB group tied to beam 0 plus one RGB tied to no beam, which forms the
    // single shared colour group.
    CProfile* bar = Profile({OnBeam(CT::Red, 0), OnBeam(CT::Green, 0), OnBeam(CT::Blue, 0), CT::Red, CT::Green, CT::Blue}, 3);
    CFixture loaded(0, 0, 3, -1, "Bar", bar, false, true, true, false, QPoint(40, 60));
    EXPECT_EQ(loaded.m_selectedBeams, (QList<bool>{false, false, false}));
    EXPECT_EQ(loaded.m_sharedColors.size(), 1);
    EXPECT_EQ(loaded.m_beamColors.size(), 1);
    EXPECT_EQ(loaded.m_beamColorSet, QList<bool>{false});
    EXPECT_EQ(loaded.ItemTopLeft(), QPoint(40, 60));

    // A free channel: no profile, id -1, no beams, and exactly one channel.
    CFixture free(300, 1);
    EXPECT_EQ(free.m_id, -1);
    EXPECT_EQ(free.m_profile, nullptr);
    EXPECT_TRUE(free.m_selectedBeams.isEmpty());
    EXPECT_EQ(free.GetChannelCount(), 1);
    EXPECT_EQ(free.FirstActiveColorGroup(false), 0);
}

TEST_F(FixtureTest, ChannelIsActiveByItsBeams)
{
    CFixture fixture(0, 0, 1, -1, "", Profile({CT::Dimmer}), false, false, nullptr);
    CChannel c;
    struct Case { QByteArray beams; QList<bool> selected; bool active; };
    const Case cases[] = {
        {{}, {false}, true},                         // tied to no beam: always
        {QByteArray(1, 0), {false}, false},          // beam 0 not selected
        {QByteArray(1, 0), {true}, true},
        {QByteArray("\3", 1), {true}, false},        // beyond the selection list
        {QByteArray("\xff", 1), {true}, false},      // negative index
        {QByteArray("\0\1", 2), {false, true}, true},
    };
    for (const Case& k : cases) {
        c.m_beamIndexes = k.beams;
        fixture.m_selectedBeams = k.selected;
        EXPECT_EQ(fixture.IsChannelActive(&c), k.active) << k.beams.toHex().constData();
    }
    // A null channel is never active.
    EXPECT_FALSE(fixture.IsChannelActive(nullptr));
}

TEST_F(FixtureTest, FirstActiveGroupNeedsTwoGroupsToChoose)
{
    // A single group answers 0 without being tested.
    CProfile* one = Profile({OnBeam(CT::Red, 1), OnBeam(CT::Green, 1), OnBeam(CT::Blue, 1)}, 2);
    // The group sits on beam 1, which is not selected, yet 0 is still returned.
    CFixture lone(0, 0, 1, -1, "", one, false, false, nullptr);
    EXPECT_EQ(lone.FirstActiveColorGroup(false), 0);

    CFixture fixture(0, 0, 1, -1, "", TwoBeams(), false, false, nullptr);
    struct Case { QList<bool> selected; int group; };
    // With nothing selected the answer is 0. With only beam 1 selected it is 1. With both selected
    // the first, 0, wins. The same rule holds for dimmers. The profile has no pan/tilt, so that
    // answer stays 0.
    for (const Case& c : {Case{{false, false}, 0}, {{false, true}, 1}, {{true, true}, 0}}) {
        fixture.m_selectedBeams = c.selected;
        EXPECT_EQ(fixture.FirstActiveColorGroup(false), c.group);
        EXPECT_EQ(fixture.FirstActiveDimmer(false), c.group);
        EXPECT_EQ(fixture.FirstActivePanTiltGroup(false), 0);
    }
}

TEST_F(FixtureTest, WriteColorInvertsSubtractiveGroupsButNotWhite)
{
    struct Case {
        const char* name;
        QList<TestChannel> types;
        QList<int> levels;   // channels from the fixture's address after writing (200, 100, 0, 40)
    };
    // Subtractive channels receive 255 minus the value (200 → 55, 100 → 155, 0 → 255), while white
    // always receives its 40 unchanged.
    const Case cases[] = {
        {"RGBW", {CT::Red, CT::Green, CT::Blue, CT::White}, {200, 100, 0, 40}},
        {"CMYW", {CT::Cyan, CT::Magenta, CT::Yellow, CT::White}, {55, 155, 255, 40}},
        // The RGB channels after a CMY group belong to no group and stay untouched.
        {"CMY then RGB", {CT::Cyan, CT::Magenta, CT::Yellow, CT::Red, CT::Green, CT::Blue}, {55, 155, 255, 0, 0, 0}},
        // One white for two groups is not assigned.
        {"two groups one white", {CT::Red, CT::Green, CT::Blue, CT::Red, CT::Green, CT::Blue, CT::White},
         {200, 100, 0, 200, 100, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLevels();
        // Placed at universe 1, address 20. The neighbour at 19 and the same address in universe 0
        // must stay 0, proving writes land only in the fixture's own slots.
        CFixture fixture(20, 1, 1, -1, "", Profile(c.types), false, false, nullptr);
        fixture.WriteColor(200, 100, 0, 40, false);
        EXPECT_EQ(Levels(1, 20, c.types.size()), c.levels);
        EXPECT_EQ(Level(1, 19), 0);
        EXPECT_EQ(Level(0, 20), 0);
    }
}

TEST_F(FixtureTest, WritersTouchOnlyTheSelectedBeams)
{
    CProfile* profile = TwoBeams();
    CFixture fixture(0, 0, 1, -1, "", profile, false, false, nullptr);
    fixture.WriteColor(9, 8, 7, 0, false);
    // No beam is selected, so every beam-tied channel is refused, both colour and dimmer.
    EXPECT_EQ(Levels(0, 0, 8), (QList<int>{0, 0, 0, 0, 0, 0, 0, 0}));

    fixture.m_selectedBeams = {false, true};
    fixture.WriteColor(9, 8, 7, 0, false);
    fixture.WriteChannel(profile->GetChannel(6), 50);
    fixture.WriteChannel(profile->GetChannel(7), 60);
    // With only beam 1 selected, its RGB (3 to 5) and its dimmer (7) are written. Dimmer 6 belongs
    // to beam 0 and keeps 0.
    EXPECT_EQ(Levels(0, 0, 8), (QList<int>{0, 0, 0, 9, 8, 7, 0, 60}));
}

TEST_F(FixtureTest, FinePanTiltWrittenOnlyWhenEveryPairHasBoth)
{
    const QList<TestChannel> full = WithFine(CT::Pan, 0) + WithFine(CT::Tilt, 2);
    struct Case { const char* name; QList<TestChannel> channels; QList<int> levels; };
    // The arguments are pan 10, tilt 20, pan fine 11 and tilt fine 21. In the 8-bit case the
    // coarse values go to both pairs, and the fine slots stay 0.
    const Case cases[] = {
        {"16-bit", full, {10, 11, 20, 21}},
        // The second pair lacks its fine channels, so no pair gets them.
        {"8-bit", full + QList<TestChannel>{CT::Pan, CT::Tilt}, {10, 0, 20, 0, 10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLevels();
        CFixture fixture(100, 0, 1, -1, "", Profile(c.channels), true, true, nullptr);
        fixture.WritePanTilt(10, 20, 11, 21, false);
        EXPECT_EQ(Levels(0, 100, c.levels.size()), c.levels);
    }
}

TEST_F(FixtureTest, WritesOutsideTheBuffersAreRefused)
{
    // Universe buffers end at channel 511, so at address 508 the RGBW channels fill 508 to 511
    // with 1 to 4.
    CProfile* profile = Profile({CT::Red, CT::Green, CT::Blue, CT::White, CT::Pan, CT::Tilt});
    // The last four channels would run past the end of universe 0.
    CFixture edge(508, 0, 1, -1, "", profile, false, false, nullptr);
    edge.WriteColor(1, 2, 3, 4, false);
    edge.WritePanTilt(5, 6, 0, 0, false);
    EXPECT_EQ(Levels(0, 508, 4), (QList<int>{1, 2, 3, 4}));
    // Pan and tilt would fall on 512 and 513; they are dropped rather than spilling into universe
    // 1.
    EXPECT_EQ(Levels(1, 0, 4), (QList<int>{0, 0, 0, 0}));

    // A universe the buffers do not hold, and a negative address.
    for (const auto& place : {std::pair<int, int>{2, 0}, {-1, 0}, {0, -6}}) {
        CFixture stray(place.second, place.first, 1, -1, "", profile, false, false, nullptr);
        stray.WriteColor(1, 2, 3, 4, false);
        stray.WriteChannel(profile->GetChannel(0), 9);
    }
    EXPECT_EQ(Levels(0, 0, 3), (QList<int>{0, 0, 0}));

    // Without a document nothing is written and nothing breaks.
    g_project = nullptr;   // TestShow puts it back
    CFixture orphan(0, 0, 1, -1, "", profile, false, false, nullptr);
    orphan.WriteColor(1, 2, 3, 4, false);
    EXPECT_EQ(Level(0, 0), 0);
}

// The result is start + level × (end − start) / 255 in integer arithmetic. Examples: 128 in 10 to
// 20 gives 10 + 1280 / 255 = 15, and 128 in 200 to 100 gives 200 − 12800 / 255 = 200 − 50 = 150. A
// reversed range therefore maps downward, and a one-value range always gives that value.
TEST(ScaleToRangeTest, MapsALevelIntoThePresetRange)
{
    struct Case { int level, start, end, result; };
    for (const Case& c : {Case{255, 0, 127, 127}, {200, 0, 255, 200}, {0, 100, 100, 100}, {255, 100, 100, 100},
                          {128, 10, 20, 15}, {255, 10, 20, 20}, {128, 200, 100, 150}})
        EXPECT_EQ(ScaleToRange(c.level, c.start, c.end), c.result)
            << c.level << " in " << c.start << ".." << c.end;
}

TEST_F(FixtureTest, SetDimmerScalesIntoTheDimmerPreset)
{
    struct Case { quint8 start, end, level, written; };
    for (const Case& c : {Case{0, 127, 255, 127}, {0, 255, 77, 77}, {100, 100, 3, 100}}) {
        // Zoom comes first, so the dimmer is the second step byte while being dimmer number 0.
        CProfile* profile = Profile({CT::Zoom, Dimmer(c.start, c.end)});
        CFixture fixture(0, 0, 1, -1, "", profile, false, false, nullptr);
        CScene scene("S", kSceneKind);
        CStepFixture sf(&fixture, &scene, false, false);
        EXPECT_TRUE(fixture.SetDimmer(&sf, 0, c.level));
        // Level 255 in 0 to 127 is written as 127, 77 in 0 to 255 stays 77, and 3 in 100 to 100
        // becomes 100. Zoom stays 0.
        EXPECT_EQ(StepLevels(sf), (QList<int>{0, c.written}));
        EXPECT_FALSE(fixture.SetDimmer(&sf, 1, c.level));   // no such dimmer
        EXPECT_FALSE(fixture.SetDimmer(&sf, -1, c.level));
    }
}

TEST_F(FixtureTest, StepWritersFollowTheBeamSelection)
{
    CProfile* profile = TwoBeams();
    CFixture fixture(0, 0, 1, -1, "", profile, false, false, nullptr);
    CScene scene("S", kSceneKind);
    CStepFixture sf(&fixture, &scene, false, false);

    // With no beam selected every setter is refused, and group setters report false.
    EXPECT_FALSE(fixture.SetGroupColor(&sf, 1, 9, 8, 7, 0));
    fixture.SetColor(&sf, 9, 8, 7, 0, false);
    fixture.SetAllDimmers(&sf, 33);
    fixture.SetChannelValue(&sf, profile->GetChannel(6), 44);
    EXPECT_EQ(StepLevels(sf), (QList<int>{0, 0, 0, 0, 0, 0, 0, 0}));

    fixture.m_selectedBeams = {true, false};
    EXPECT_TRUE(fixture.SetGroupColor(&sf, 0, 9, 8, 7, 0));
    EXPECT_FALSE(fixture.SetGroupColor(&sf, 2, 9, 8, 7, 0));   // no such group
    fixture.SetAllDimmers(&sf, 33);
    fixture.SetChannelValue(&sf, profile->GetChannel(7), 44);   // beam 1: refused
    // Beam 0 alone gets the colour 9, 8, 7 and its dimmer 33. Beam 1's colour and its dimmer 7
    // stay 0.
    EXPECT_EQ(StepLevels(sf), (QList<int>{9, 8, 7, 0, 0, 0, 33, 0}));

    fixture.m_selectedBeams = {true, true};
    fixture.SetColor(&sf, 1, 2, 3, 0, false);
    // With both beams selected, SetColor fills every group, and the dimmer value written earlier
    // is kept.
    EXPECT_EQ(StepLevels(sf), (QList<int>{1, 2, 3, 1, 2, 3, 33, 0}));
}

TEST_F(FixtureTest, StepPanTiltWritersPickTheSet)
{
    // Two beams: a pan/tilt pair for beam 0 and a shared pair driving both.
    CProfile* profile = Profile({OnBeam(CT::Pan, 0), OnBeam(CT::Tilt, 0), CT::Pan, CT::Tilt}, 2);
    CFixture fixture(0, 0, 1, -1, "", profile, false, false, nullptr);
    CScene scene("S", kSceneKind);
    CStepFixture sf(&fixture, &scene, false, false);

    EXPECT_FALSE(fixture.SetGroupPanTilt(&sf, 0, 1, 2, 0, 0));   // beam 0 not selected
    fixture.SetPanTilt(&sf, 5, 6, 0, 0, true);                   // shared pair is always active
    EXPECT_EQ(StepLevels(sf), (QList<int>{0, 0, 5, 6}));
    fixture.m_selectedBeams = {true, false};
    EXPECT_TRUE(fixture.SetGroupPanTilt(&sf, 0, 1, 2, 0, 0));
    EXPECT_EQ(StepLevels(sf), (QList<int>{1, 2, 5, 6}));
}

// QRect built from two corner points counts both corners, so 10 to 29 is 20 wide and 20 to 49 is
// 30 high.
TEST_F(FixtureTest, ItemAccessorsReadAndMoveThePlanRectangle)
{
    CProfile* profile = Profile({CT::Dimmer});
    CPlanItem item(QRect(QPoint(10, 20), QPoint(29, 49)));
    CFixture fixture(0, 0, 1, -1, "", profile, false, false, &item);
    EXPECT_EQ(fixture.ItemTopLeft(), QPoint(10, 20));
    EXPECT_EQ(fixture.ItemRect().right(), 29);
    EXPECT_EQ(fixture.ItemRect().width(), 20);
    EXPECT_EQ(fixture.ItemRect().height(), 30);
    // Moving keeps the size and shifts both corners, so the right corner goes to 119, 34.
    fixture.MoveItemTo(QPoint(100, 5));
    EXPECT_EQ(item.m_rect, QRect(QPoint(100, 5), QPoint(119, 34)));

    CPlanItem other;
    // Replaces the fixture's plan item, so GetItem then returns the new one.
    fixture.SetMatrixCell(&other);
    EXPECT_EQ(fixture.GetItem(), &other);
}
