/*
 * Tests the fixture profile data: its defaults and Reset, the current-mode lookup, library and
 * picture paths, beam extent, and above all LinkChannels and the copy constructor. LinkChannels
 * turns each channel's stored indexes into pointers to channels of the same mode, and the copy
 * must rebuild those links inside itself. Small helpers build channels with chosen index fields,
 * then map every resulting pointer back to a position in its mode. A test can therefore compare
 * links as numbers and spot any that point outside the mode. Each test owns its profile, and the
 * copy tests destroy the source first so shared objects show up.
 */
#include "ChannelTypes.h"
#include "ProfileData.h"

#include <gtest/gtest.h>

namespace {

// Appends a channel numbered by its position in the mode, with one preset per entry of
// presetTargets holding that target index; the returned reference stays valid after later appends
// because the vector holds unique_ptrs, not the channels themselves.
CChannel& AddChannel(CMode& mode, int type, bool msb = false, bool lsb = false,
                     int partner16 = -1, bool twoSets = false, int secondSet = -1,
                     std::vector<int> presetTargets = {})
{
    auto c = std::make_unique<CChannel>();
    c->m_type = type;
    c->m_number = int(mode.m_channels.size());
    c->m_msb = msb;
    c->m_lsb = lsb;
    c->m_partner16Index = partner16;
    c->m_twoPresetSets = twoSets;
    c->m_secondSetPartnerIndex = secondSet;
    for (int target : presetTargets) {
        c->m_presets.push_back(std::make_unique<CPreset>());
        c->m_presets.back()->m_target = target;
    }
    mode.m_channels.push_back(std::move(c));
    return *mode.m_channels.back();
}

CBeam* AddBeam(CProfileData& p, float x, float y)
{
    // The beam is heap-owned by the profile, so the returned pointer stays valid as more beams are
    // added.
    p.m_beams.push_back(std::make_unique<CBeam>(CBeam{x, y}));
    return p.m_beams.back().get();
}

// A mode of five channels with valid, invalid and unflagged partner indexes.
void FillLinkFixture(CProfileData& p)
{
    // As LinkChannels is expected to resolve them: channels 0 and 1 pair as MSB/LSB, channel 2's
    // index 3 is ignored for lack of either flag, channel 3 names 4 as second set, and channel 4's
    // partner 7 and channel 0's preset target 9 lie outside the mode.
    CMode& mode = *p.m_modes[0];
    AddChannel(mode, ChannelType::Pan, true, false, 1, false, -1, {4, 9});   // 0
    AddChannel(mode, ChannelType::Pan, false, true, 0);                      // 1: fine pan
    AddChannel(mode, ChannelType::Dimmer, false, false, 3, false, -1, {-1}); // 2: index without MSB/LSB
    AddChannel(mode, ChannelType::GoboWheel, false, false, -1, true, 4);     // 3: names 4 as second set
    AddChannel(mode, ChannelType::Tilt, true, false, 7, false, -1, {0});     // 4: partner outside the mode
}

// Position of a linked channel in the mode: -1 for null, -2 for a channel
// that is not in the mode at all.
int Where(const CMode& mode, const CChannel* link)
{
    // Neither -1 nor -2 can be a position, so tests can tell an unset link from a foreign one.
    if (!link)
        return -1;
    for (size_t i = 0; i < mode.m_channels.size(); ++i) {
        if (mode.m_channels[i].get() == link)
            return int(i);
    }
    return -2;
}

// Every link of a channel (its own, its presets', its second set's) as positions.
std::vector<int> LinkPositions(const CMode& mode, const CChannel& c)
{
    // The first two entries are the channel's own 16-bit and second-set links, then a pair per
    // preset; a second preset set's links follow by recursion, so the length depends on the
    // presets and the nesting.
    std::vector<int> out = {Where(mode, c.m_partner16), Where(mode, c.m_secondSetPartner)};
    for (const auto& p : c.m_presets) {
        out.push_back(Where(mode, p->m_partnerChannel));
        out.push_back(Where(mode, p->m_targetChannel));
    }
    if (c.m_secondPresetSet) {
        for (int w : LinkPositions(mode, *c.m_secondPresetSet))
            out.push_back(w);
    }
    return out;
}

void ExpectNoForeignLinks(const CProfileData& p)
{
    // Fails for any link, at any depth, that leads to a channel not found in the same mode, such
    // as one in another profile or another mode.
    for (size_t m = 0; m < p.m_modes.size(); ++m) {
        const CMode& mode = *p.m_modes[m];
        for (size_t i = 0; i < mode.m_channels.size(); ++i) {
            for (int w : LinkPositions(mode, *mode.m_channels[i]))
                EXPECT_NE(w, -2) << "mode " << m << " channel " << i;
        }
    }
}

} // namespace

TEST(ProfileData, NewProfileHasOneEmptyModeAndDefaults)
{
    const CProfileData p(kFixturePictureFolder);
    ASSERT_EQ(p.m_modes.size(), 1u);
    EXPECT_TRUE(p.m_modes[0]->m_channels.empty());
    EXPECT_EQ(p.m_currentMode, 0);
    EXPECT_EQ(p.m_beamOpening, 16);
    EXPECT_EQ(p.m_panAmplitude, 360);
    EXPECT_EQ(p.m_tiltAmplitude, 220);
    EXPECT_EQ(p.m_panCenter, 127);
    EXPECT_EQ(p.m_tiltCenter, 127);
    EXPECT_EQ(p.m_pictureFolder, kFixturePictureFolder);
    EXPECT_TRUE(p.m_picturePath.isEmpty());
    EXPECT_TRUE(p.m_libraryPath.isEmpty());
    EXPECT_TRUE(p.m_beams.empty());
    EXPECT_EQ(p.GetCurrentMode(), p.m_modes[0].get());
}

TEST(ProfileData, ResetRestoresDefaultsAndKeepsPictureFolder)
{
    CProfileData p("pics/");
    p.m_picturePath = "pics/MH/MH3.png";
    p.m_libraryPath = "Spot.dvp";
    p.m_pictureIndex = 2;
    p.m_beamOpening = 30;
    p.m_panAmplitude = 540;
    p.m_tiltAmplitude = 270;
    p.m_panTime = 5;
    p.m_tiltTime = 6;
    p.m_panCenter = 10;
    p.m_tiltCenter = 20;
    p.m_fixtureType = 3;
    p.m_shapeType = 2;
    p.m_beamExtentX = 0.5f;
    p.m_beamExtentY = 0.7f;
    AddBeam(p, 0.1f, 0.2f);
    AddBeam(p, 0.3f, 0.4f);
    AddChannel(*p.m_modes[0], ChannelType::Dimmer);
    p.m_modes.push_back(std::make_unique<CMode>());
    p.m_currentMode = 1;

    // Reset(true) drops all modes and beams and leaves one empty mode as current, while the
    // picture folder given to the constructor survives.
    p.Reset(true);
    ASSERT_EQ(p.m_modes.size(), 1u);
    EXPECT_TRUE(p.m_modes[0]->m_channels.empty());
    EXPECT_EQ(p.m_pictureFolder, "pics/");
    EXPECT_TRUE(p.m_picturePath.isEmpty() && p.m_libraryPath.isEmpty());
    EXPECT_EQ(p.m_currentMode, 0);
    EXPECT_EQ(p.m_pictureIndex, 0);
    EXPECT_EQ(p.m_beamOpening, 16);
    EXPECT_EQ(p.m_panAmplitude, 360);
    EXPECT_EQ(p.m_tiltAmplitude, 220);
    EXPECT_EQ(p.m_panTime, 0);
    EXPECT_EQ(p.m_tiltTime, 0);
    EXPECT_EQ(p.m_panCenter, 127);
    EXPECT_EQ(p.m_tiltCenter, 127);
    EXPECT_EQ(p.m_fixtureType, 0);
    EXPECT_EQ(p.m_shapeType, 0);
    EXPECT_EQ(p.m_beamExtentX, 0.f);
    EXPECT_EQ(p.m_beamExtentY, 0.f);
    EXPECT_TRUE(p.m_beams.empty());
}

TEST(ProfileData, ResetWithoutDeletingModesAppendsAnEmptyMode)
{
    CProfileData p("");
    AddChannel(*p.m_modes[0], ChannelType::Red);
    // Reset(false) keeps the existing modes and appends an empty one; with one mode before, there
    // are two after.
    p.Reset(false);
    ASSERT_EQ(p.m_modes.size(), 2u);
    EXPECT_EQ(p.m_modes[0]->m_channels.size(), 1u);
    EXPECT_TRUE(p.m_modes[1]->m_channels.empty());
}

TEST(ProfileData, ClearModesLeavesNoModeAndNoCurrentMode)
{
    CProfileData p("");
    p.m_modes.push_back(std::make_unique<CMode>());
    p.m_currentMode = 1;
    // After ClearModes m_currentMode is 0 but GetCurrentMode is null, since index 0 no longer
    // exists.
    p.ClearModes();
    EXPECT_TRUE(p.m_modes.empty());
    EXPECT_EQ(p.m_currentMode, 0);
    EXPECT_EQ(p.GetCurrentMode(), nullptr);
}

TEST(ProfileData, GetCurrentModeIsNullOutsideTheList)
{
    CProfileData p("");
    // With one mode only index 0 is valid; -1 and any index from the mode count up give null
    // rather than a mode.
    for (int index : {-1, 1, 5}) {
        p.m_currentMode = index;
        EXPECT_EQ(p.GetCurrentMode(), nullptr) << index;
    }
}

TEST(ProfileData, LibraryPathIsTakenBelowTheLastProfilesFolder)
{
    struct Case { const char* path; const char* library; const char* name; };
    // The library path is what follows the last Profiles/ folder, matched case-sensitively: the
    // first path has two such folders and keeps Spot.dvp, while the lower-case profiles path and a
    // path with no such folder are kept whole. The name drops only the last extension, so LED
    // Bar.v2.dvp gives LED Bar.v2, and a path ending in the folder yields empty strings.
    for (const Case& c : {Case{"C:/Shows/Profiles/Acme/Profiles/Spot.dvp", "Spot.dvp", "Spot"},
                          {"D:/misc/Spot.dvp", "D:/misc/Spot.dvp", "Spot"},
                          {"/home/u/Profiles/Acme/Wash.ovp", "Acme/Wash.ovp", "Wash"},
                          {"/home/u/profiles/Wash.ovp", "/home/u/profiles/Wash.ovp", "Wash"},
                          {"Profiles/", "", ""},
                          {"/x/Profiles/LED Bar.v2.dvp", "LED Bar.v2.dvp", "LED Bar.v2"}}) {
        CProfileData p("");
        p.SetLibraryPath(c.path);
        EXPECT_EQ(p.m_libraryPath, QString(c.library)) << c.path;
        EXPECT_EQ(p.GetName(), QString(c.name)) << c.path;
    }
}

TEST(ProfileData, PicturePathFollowsTheFixtureFamily)
{
    struct Case { int type; int index; const char* path; };
    // The folder and file prefix follow m_fixtureType, with types outside 0..4 going to
    // OTHER/OTHER; the file number is m_pictureIndex + 1, so index 4 gives TRAD5 and index 11
    // gives LASER12.
    for (const Case& c : {Case{0, 0, ":/Orvane/Images/Fixtures/LED/LED1.png"},
                          {1, 4, ":/Orvane/Images/Fixtures/TRAD/TRAD5.png"},
                          {2, 1, ":/Orvane/Images/Fixtures/SCAN/SCAN2.png"},
                          {3, 0, ":/Orvane/Images/Fixtures/MH/MH1.png"},
                          {4, 11, ":/Orvane/Images/Fixtures/OTHER/LASER12.png"},
                          {5, 0, ":/Orvane/Images/Fixtures/OTHER/OTHER1.png"},
                          {9, 0, ":/Orvane/Images/Fixtures/OTHER/OTHER1.png"},
                          {-1, 2, ":/Orvane/Images/Fixtures/OTHER/OTHER3.png"}}) {
        CProfileData p(kFixturePictureFolder);
        p.m_fixtureType = c.type;
        p.m_pictureIndex = c.index;
        p.UpdatePicturePath();
        EXPECT_EQ(p.m_picturePath, QString(c.path)) << c.type;
    }
}

TEST(ProfileData, BeamExtentIsTheLargestCoordinateOfTwoOrMoreBeams)
{
    using Beams = std::vector<std::pair<float, float>>;
    struct Case { Beams beams; float x, y; };
    // The extent starts at (0.5, 0.5) to show when it is left alone.
    for (const Case& c : {Case{{}, 0.5f, 0.5f},
                          Case{{{0.9f, 0.9f}}, 0.5f, 0.5f},
                          Case{{{0.2f, 0.9f}, {0.8f, 0.1f}}, 0.8f, 0.9f},
                          Case{{{0.1f, 0.1f}, {0.2f, 0.3f}, {0.05f, 0.25f}}, 0.2f, 0.3f},
                          Case{{{0.f, 0.f}, {0.f, 0.f}}, 0.f, 0.f}}) {
        CProfileData p("");
        p.m_beamExtentX = p.m_beamExtentY = 0.5f;
        for (auto b : c.beams)
            AddBeam(p, b.first, b.second);
        p.UpdateBeamExtent();
        EXPECT_FLOAT_EQ(p.m_beamExtentX, c.x) << c.beams.size() << " beams";
        EXPECT_FLOAT_EQ(p.m_beamExtentY, c.y) << c.beams.size() << " beams";
    }
}

TEST(ProfileData, LinkChannelsResolvesValidIndexesOnly)
{
    CProfileData p("");
    FillLinkFixture(p);
    p.LinkChannels();
    const CMode& mode = *p.m_modes[0];

    // Per channel: 16-bit partner, second-set partner, second-set mark.
    struct Case { int channel; int partner16, secondSet; bool mark; };
    // The mark goes only on the channel named as partner by another: channel 3 names 4, so 4 is
    // linked back to 3 and marked, while 3 is not.
    for (const Case& c : {Case{0, 1, -1, false}, {1, 0, -1, false}, {2, -1, -1, false},
                          {3, -1, 4, false}, {4, -1, 3, true}}) {
        const CChannel& ch = *mode.m_channels[size_t(c.channel)];
        EXPECT_EQ(Where(mode, ch.m_partner16), c.partner16) << "channel " << c.channel;
        EXPECT_EQ(Where(mode, ch.m_secondSetPartner), c.secondSet) << "channel " << c.channel;
        EXPECT_EQ(ch.m_secondSetPartnerMark, c.mark) << "channel " << c.channel;
    }

    // Presets of an MSB channel link the LSB; targets link when inside the mode.
    const CChannel& pan = *mode.m_channels[0];
    // Pan's presets both take its LSB channel 1 as partner; target 4 is found but 9 is not. The
    // dimmer has no 16-bit pair and target -1, so both links stay null. Tilt is MSB, but its
    // partner 7 did not resolve, so its preset gets no partner, while target 0 links.
    EXPECT_EQ(Where(mode, pan.m_presets[0]->m_partnerChannel), 1);
    EXPECT_EQ(Where(mode, pan.m_presets[0]->m_targetChannel), 4);
    EXPECT_EQ(Where(mode, pan.m_presets[1]->m_partnerChannel), 1);
    EXPECT_EQ(pan.m_presets[1]->m_targetChannel, nullptr);
    const CChannel& dimmer = *mode.m_channels[2];
    EXPECT_EQ(dimmer.m_presets[0]->m_partnerChannel, nullptr);
    EXPECT_EQ(dimmer.m_presets[0]->m_targetChannel, nullptr);
    const CChannel& tilt = *mode.m_channels[4];
    EXPECT_EQ(tilt.m_presets[0]->m_partnerChannel, nullptr);
    EXPECT_EQ(Where(mode, tilt.m_presets[0]->m_targetChannel), 0);
}

TEST(ProfileData, ChannelsNamingEachOtherAsSecondSetAreLinkedBothWaysAndMarked)
{
    CProfileData p("");
    CMode& mode = *p.m_modes[0];
    // Each channel names the other as second set, so both are linked both ways and both end up
    // marked.
    AddChannel(mode, ChannelType::ColorWheel, false, false, -1, true, 1);
    AddChannel(mode, ChannelType::GoboWheel, false, false, -1, true, 0);
    p.LinkChannels();
    EXPECT_EQ(mode.m_channels[0]->m_secondSetPartner, mode.m_channels[1].get());
    EXPECT_EQ(mode.m_channels[1]->m_secondSetPartner, mode.m_channels[0].get());
    EXPECT_TRUE(mode.m_channels[0]->m_secondSetPartnerMark);
    EXPECT_TRUE(mode.m_channels[1]->m_secondSetPartnerMark);
}

TEST(ProfileData, LinkChannelsStaysInsideEachMode)
{
    CProfileData p("");
    AddChannel(*p.m_modes[0], ChannelType::Pan, true, false, 1);
    AddChannel(*p.m_modes[0], ChannelType::Pan, false, true, 0);
    p.m_modes.push_back(std::make_unique<CMode>());
    AddChannel(*p.m_modes[1], ChannelType::Tilt, true, false, 1);   // only one channel here
    // Each mode is resolved on its own: index 1 exists in mode 0 but not in mode 1, so that
    // channel's partner stays null rather than reaching across modes.
    p.LinkChannels();
    EXPECT_EQ(p.m_modes[0]->m_channels[0]->m_partner16, p.m_modes[0]->m_channels[1].get());
    EXPECT_EQ(p.m_modes[1]->m_channels[0]->m_partner16, nullptr);
}

TEST(ProfileData, CopyIsDeepAndLinksIntoItself)
{
    auto source = std::make_unique<CProfileData>("pics/");
    FillLinkFixture(*source);
    source->m_libraryPath = "Acme/Spot.dvp";
    source->m_picturePath = "pics/MH/MH2.png";
    source->m_pictureIndex = 1;
    source->m_beamOpening = 12;
    source->m_panAmplitude = 540;
    source->m_tiltAmplitude = 270;
    source->m_panTime = 3;
    source->m_tiltTime = 4;
    source->m_panCenter = 100;
    source->m_tiltCenter = 110;
    source->m_fixtureType = FixtureType::MovingHead;
    source->m_shapeType = 1;
    AddBeam(*source, 0.2f, 0.9f);
    AddBeam(*source, 0.8f, 0.1f);
    source->UpdateBeamExtent();
    source->m_modes.push_back(std::make_unique<CMode>());
    AddChannel(*source->m_modes[1], ChannelType::Red);
    source->m_currentMode = 1;
    // A second preset set on channel 3 checks that nested channels are copied too, not shared.
    CChannel& gobo = *source->m_modes[0]->m_channels[3];
    gobo.m_secondPresetSet = std::make_unique<CChannel>();
    gobo.m_secondPresetSet->AddDimmerPreset(0, 99, false);
    source->LinkChannels();

    // Link positions are taken from the source before copying so they can be compared after the
    // source is gone.
    std::vector<std::vector<int>> sourceLinks;
    for (const auto& c : source->m_modes[0]->m_channels)
        sourceLinks.push_back(LinkPositions(*source->m_modes[0], *c));

    const CProfileData copy(*source);
    EXPECT_EQ(copy.m_pictureFolder, "pics/");
    EXPECT_EQ(copy.m_libraryPath, "Acme/Spot.dvp");
    EXPECT_EQ(copy.m_picturePath, "pics/MH/MH2.png");
    EXPECT_EQ(copy.m_pictureIndex, 1);
    EXPECT_EQ(copy.m_beamOpening, 12);
    EXPECT_EQ(copy.m_panAmplitude, 540);
    EXPECT_EQ(copy.m_tiltAmplitude, 270);
    EXPECT_EQ(copy.m_panTime, 3);
    EXPECT_EQ(copy.m_tiltTime, 4);
    EXPECT_EQ(copy.m_panCenter, 100);
    EXPECT_EQ(copy.m_tiltCenter, 110);
    EXPECT_EQ(copy.m_fixtureType, FixtureType::MovingHead);
    EXPECT_EQ(copy.m_shapeType, 1);
    EXPECT_FLOAT_EQ(copy.m_beamExtentX, 0.8f);
    EXPECT_FLOAT_EQ(copy.m_beamExtentY, 0.9f);
    EXPECT_EQ(copy.m_currentMode, 1);
    ASSERT_EQ(copy.m_beams.size(), 2u);
    EXPECT_NE(copy.m_beams[0].get(), source->m_beams[0].get());
    ASSERT_EQ(copy.m_modes.size(), 2u);
    ASSERT_EQ(copy.m_modes[0]->m_channels.size(), 5u);
    ASSERT_EQ(copy.m_modes[1]->m_channels.size(), 1u);

    // Destroying the source first lets ASan catch anything still shared.
    source.reset();
    EXPECT_FLOAT_EQ(copy.m_beams[1]->m_x, 0.8f);
    EXPECT_FLOAT_EQ(copy.m_beams[1]->m_y, 0.1f);
    const CMode& mode = *copy.m_modes[0];
    // Where searches the copy's own mode, so matching positions mean each link was rebuilt onto
    // the copy's channels; a pointer left into the freed source would show as -2.
    for (size_t i = 0; i < mode.m_channels.size(); ++i)
        EXPECT_EQ(LinkPositions(mode, *mode.m_channels[i]), sourceLinks[i]) << "channel " << i;
    ExpectNoForeignLinks(copy);
    ASSERT_NE(mode.m_channels[3]->m_secondPresetSet, nullptr);
    // 99 is the end passed to AddDimmerPreset above, carried over through the nested copy.
    EXPECT_EQ(mode.m_channels[3]->m_secondPresetSet->m_presets[0]->m_dmxEnd, 99);
    EXPECT_EQ(copy.m_modes[1]->m_channels[0]->m_type, ChannelType::Red);
}

// A channel copied for editing and put back into its mode keeps links to its
// neighbours, and a second preset set may hold such links too. A profile copy
// must not carry them over: they would point into the source profile.
TEST(ProfileData, CopyDropsLinksThatNoValidIndexBacks)
{
    auto source = std::make_unique<CProfileData>("");
    CMode& mode = *source->m_modes[0];
    CChannel& a = AddChannel(mode, ChannelType::Dimmer, false, false, 1, false, -1, {7});
    CChannel& b = AddChannel(mode, ChannelType::Pan, true, false, 9, false, 5, {-1});
    a.m_partner16 = &b;                       // index valid but neither MSB nor LSB
    a.m_presets[0]->m_targetChannel = &b;     // target index 7 outside the mode
    b.m_partner16 = &a;                       // partner index 9 outside the mode
    b.m_secondSetPartner = &a;                // second-set index 5 outside the mode
    b.m_presets[0]->m_partnerChannel = &a;
    b.m_twoPresetSets = true;
    b.m_secondPresetSet = std::make_unique<CChannel>(a);   // links to a and b
    b.m_secondPresetSet->m_presets[0]->m_partnerChannel = &a;

    // The copy rebuilds links from indexes, and none of the hand-set pointers above has a valid
    // index behind it, so every link of the copy, the nested set included, must come out null
    // (-1).
    const CProfileData copy(*source);
    source.reset();
    const CMode& m = *copy.m_modes[0];
    ExpectNoForeignLinks(copy);
    for (const auto& c : m.m_channels) {
        for (int w : LinkPositions(m, *c))
            EXPECT_EQ(w, -1);
    }
}

TEST(ProfileData, CopyOfAnEmptyProfileAndOfOneWithoutModes)
{
    const CProfileData fresh("f/");
    const CProfileData copy(fresh);
    ASSERT_EQ(copy.m_modes.size(), 1u);
    // Copying a fresh profile gives the copy its own empty mode rather than sharing the source's.
    EXPECT_NE(copy.m_modes[0].get(), fresh.m_modes[0].get());

    CProfileData cleared("f/");
    cleared.ClearModes();
    // A copy of a profile with no modes has none either; the copy does not add the default mode a
    // new profile gets.
    const CProfileData copy2(cleared);
    EXPECT_TRUE(copy2.m_modes.empty());
}
