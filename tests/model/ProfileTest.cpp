/*
 * Checks how a profile's channel analysis sorts channels into colour groups, pan/tilt pairs,
 * whites, dimmers, per-beam and shared sets and other channels, and how preset pictures and symbol
 * rectangles come out. Most tests build a profile through TestShow::AddProfile from a list of
 * TestChannel descriptions and an optional beam count, then read the analysis results straight
 * from the profile's fields. The helpers below shape those descriptions, and one turns channel
 * lists into plain numbers so a whole group compares in one expectation. Tests that change a
 * profile after it is built (presets, mode, beams) call AnalyseChannels or UpdateBeamExtent again
 * before reading.
 */
#include "Profile.h"

#include "ChannelTypes.h"
#include "PresetColors.h"
#include "TestShow.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace CT = ChannelType;

namespace {

// Maps each channel to its m_number and a null slot to -1, so a partly filled group compares as,
// say, {1, -1} for pan lists whose second pan has no fine channel.
QList<int> Numbers(const QList<CChannel*>& channels)
{
    QList<int> numbers;
    for (const CChannel* c : channels)
        numbers.append(c ? c->m_number : -1);
    return numbers;
}

// A channel of the given type whose beam list is the given bytes, one byte per beam index; an
// empty array leaves the channel without a beam list.
TestChannel OnBeams(int type, const QByteArray& beams)
{
    TestChannel c(type);
    c.beams = beams;
    return c;
}

// A dimmer on the given beams with a start and end level; SortsGroupsIntoPerBeamAndSharedSets
// reads the end of 127 back as the beam dimmer preset's m_dmxEnd, and a dimmer built without these
// values stays out of the dimmer sets.
TestChannel Dimmer(int start, int end, const QByteArray& beams = QByteArray())
{
    TestChannel c = OnBeams(CT::Dimmer, beams);
    c.dimmerStart = start;
    c.dimmerEnd = end;
    return c;
}

// Coarse channel at position `at`, its fine partner right after it.
QList<TestChannel> WithFine(int type, int at, const QByteArray& beams = QByteArray())
{
    // Both halves get the same beam list and the pair comes back coarse first, so concatenated
    // pairs lay out in order: WithFine(CT::Pan, 0) + WithFine(CT::Tilt, 2) gives pan 0, fine pan
    // 1, tilt 2, fine tilt 3.
    TestChannel coarse(type, at + 1, false), fine(type, at, true);
    coarse.beams = fine.beams = beams;
    return {coarse, fine};
}

// Appends a default preset of the given type to the channel, which owns it through unique_ptr, and
// returns a raw pointer for the test to fill; the tests call AnalyseChannels after adding, which
// also renumbers the presets.
CPreset* AddPreset(CChannel* c, int type)
{
    c->m_presets.push_back(std::make_unique<CPreset>());
    c->m_presets.back()->m_type = type;
    return c->m_presets.back().get();
}

// One-byte beam lists: a channel on kBeam0 drives beam 0 alone, on kBeam1 beam 1 alone.
const QByteArray kBeam0(1, 0);
const QByteArray kBeam1(1, 1);

} // namespace

// Each case lists channels without beams, so every complete group lands in the set read by
// GetColorGroups(false) and the shared set stays empty. In the two-RGB case the first group comes
// from reversed channels, giving red 2, green 1, blue 0, and the zoom between the groups is the
// only other channel.
TEST(ProfileTest, GroupsColourChannels)
{
    struct Case {
        const char* name;
        QList<TestChannel> channels;
        QList<int> red, green, blue;   // per-beam group members by channel number
        // True when the groups kept are cyan, magenta and yellow rather than red, green and blue.
        bool subtractive;
        QList<int> others;
    };
    const Case cases[] = {
        {"RGB", {CT::Red, CT::Green, CT::Blue}, {0}, {1}, {2}, false, {}},
        // An unfinished group is dropped when its slot is overwritten.
        {"R,G,R,G,B", {CT::Red, CT::Green, CT::Red, CT::Green, CT::Blue}, {2}, {3}, {4}, false, {}},
        // The first kind found wins; the other kind is ignored, not kept as other channels.
        {"CMY then RGB", {CT::Cyan, CT::Magenta, CT::Yellow, CT::Red, CT::Green, CT::Blue}, {0}, {1}, {2}, true, {}},
        {"RGB then CMY", {CT::Red, CT::Green, CT::Blue, CT::Cyan, CT::Magenta, CT::Yellow}, {0}, {1}, {2}, false, {}},
        {"two RGB", {CT::Blue, CT::Green, CT::Red, CT::Zoom, CT::Red, CT::Green, CT::Blue}, {2, 4}, {1, 5}, {0, 6}, false, {3}},
        {"incomplete", {CT::Red, CT::Green, CT::Zoom}, {}, {}, {}, false, {2}},
    };
    TestShow show;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CProfile* profile = show.AddProfile(c.channels);
        const CColorGroups& groups = profile->GetColorGroups(false);
        EXPECT_EQ(Numbers(groups.m_red), c.red);
        EXPECT_EQ(Numbers(groups.m_green), c.green);
        EXPECT_EQ(Numbers(groups.m_blue), c.blue);
        EXPECT_EQ(profile->m_subtractive, c.subtractive);
        EXPECT_EQ(Numbers(profile->m_otherChannels), c.others);
        // No beam count was given, so the shared set must stay empty in every case.
        EXPECT_FALSE(profile->HasColorGroups(true));
        // Grouping leaves the channel count as listed, five for R,G,R,G,B although only three of
        // them end up grouped.
        EXPECT_EQ(profile->GetChannelCount(), c.channels.size());
    }
}

// The second pair is found in either order, tilt 4 before pan 5, and its missing fines show as -1
// slots kept in step with the pan and tilt lists.
TEST(ProfileTest, PairsPanAndTiltWithTheirFineChannels)
{
    TestShow show;
    // Pan, fine pan, tilt, fine tilt, then a second pair (tilt first) without fines.
    const CProfile* profile =
        show.AddProfile(WithFine(CT::Pan, 0) + WithFine(CT::Tilt, 2) + QList<TestChannel>{CT::Tilt, CT::Pan});
    const CPanTiltPairs& pairs = profile->GetPanTiltPairs(false);
    EXPECT_EQ(Numbers(pairs.m_pan), (QList<int>{0, 5}));
    EXPECT_EQ(Numbers(pairs.m_finePan), (QList<int>{1, -1}));
    EXPECT_EQ(Numbers(pairs.m_tilt), (QList<int>{2, 4}));
    EXPECT_EQ(Numbers(pairs.m_fineTilt), (QList<int>{3, -1}));
    // Fine halves are not classified as other channels.
    EXPECT_TRUE(profile->m_otherChannels.isEmpty());
}

// m_panTilt16Bit is true only when each pan/tilt pair found, per-beam and shared alike, has both
// its fine channels; one bare pair anywhere turns it off. fullBeam0(at) lays out a complete pair
// on beam 0 at positions at to at + 3, so fullShared + fullBeam0(4) fills channels 0 to 7.
TEST(ProfileTest, FinePanTiltOnlyWhenEveryPairHasBoth)
{
    const QList<TestChannel> fullShared = WithFine(CT::Pan, 0) + WithFine(CT::Tilt, 2);
    auto fullBeam0 = [](int at) { return WithFine(CT::Pan, at, kBeam0) + WithFine(CT::Tilt, at + 2, kBeam0); };
    struct Case {
        const char* name;
        QList<TestChannel> channels;
        int beams;
        bool fine;
    };
    const Case cases[] = {
        {"one full pair", fullShared, 0, true},
        {"fine pan only", WithFine(CT::Pan, 0) + QList<TestChannel>{CT::Tilt}, 0, false},
        {"second pair lacks fines", fullShared + QList<TestChannel>{CT::Pan, CT::Tilt}, 0, false},
        {"no pairs", {CT::Dimmer}, 0, false},
        {"shared full, per-beam bare", fullShared + QList<TestChannel>{OnBeams(CT::Pan, kBeam0), OnBeams(CT::Tilt, kBeam0)}, 2, false},
        {"shared bare, per-beam full", QList<TestChannel>{CT::Pan, CT::Tilt} + fullBeam0(2), 2, false},
        {"shared full, per-beam full", fullShared + fullBeam0(4), 2, true},
    };
    TestShow show;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own profile with its own beam count before the flag is read.
        EXPECT_EQ(show.AddProfile(c.channels, c.beams)->m_panTilt16Bit, c.fine);
    }
}

TEST(ProfileTest, AssignsWhitesOnlyWhenTheyMatchTheGroups)
{
    TestShow show;
    // Two whites for two groups: one each, in order.
    const CProfile* two =
        show.AddProfile({CT::Red, CT::Green, CT::Blue, CT::White, CT::Red, CT::Green, CT::Blue, CT::White});
    EXPECT_TRUE(two->m_hasWhite);
    EXPECT_EQ(Numbers(two->m_beamColors.m_white), (QList<int>{3, 7}));
    EXPECT_TRUE(two->m_otherChannels.isEmpty());

    // One white for two groups: none assigned.
    const CProfile* one = show.AddProfile({CT::Red, CT::Green, CT::Blue, CT::Red, CT::Green, CT::Blue, CT::White});
    EXPECT_FALSE(one->m_hasWhite);
    EXPECT_EQ(Numbers(one->m_beamColors.m_white), (QList<int>{-1, -1}));

    // A shared white must drive the beams of its group's red.
    const QByteArray both("\0\1", 2);
    const QList<TestChannel> rgb = {OnBeams(CT::Red, both), OnBeams(CT::Green, both), OnBeams(CT::Blue, both)};
    // This white names beams 1 and 0, the red's set in another order, so it matches and becomes
    // the shared white.
    const CProfile* shared = show.AddProfile(rgb + QList<TestChannel>{OnBeams(CT::White, QByteArray("\1\0", 2))}, 3);
    EXPECT_TRUE(shared->m_hasWhite);
    EXPECT_EQ(Numbers(shared->m_sharedColors.m_white), QList<int>{3});
    // A white on beams 0 and 2 does not match the red's beams 0 and 1, so no white is assigned.
    EXPECT_FALSE(show.AddProfile(rgb + QList<TestChannel>{OnBeams(CT::White, QByteArray("\0\2", 2))}, 3)->m_hasWhite);
}

// Channel layout: 0 to 2 RGB on beam 0, 3 to 5 RGB on beam 1, 6 to 8 RGB with no beam list, 9 a
// full-range dimmer without beams, 10 a dimmer on beam 1 ending at 127, 11 a dimmer without
// levels, 12 a colour dimmer. The beamless RGB and dimmer form the shared sets and the beam-bound
// ones the per-beam sets; the dimmers also stay among the other channels, which is why 9 to 12 all
// appear there.
TEST(ProfileTest, SortsGroupsIntoPerBeamAndSharedSets)
{
    TestShow show;
    // Two beams: colours of each beam, plus a master RGB and dimmer driving both.
    const CProfile* profile = show.AddProfile(
        {OnBeams(CT::Red, kBeam0), OnBeams(CT::Green, kBeam0), OnBeams(CT::Blue, kBeam0),
         OnBeams(CT::Red, kBeam1), OnBeams(CT::Green, kBeam1), OnBeams(CT::Blue, kBeam1),
         CT::Red, CT::Green, CT::Blue,
         Dimmer(0, 255), Dimmer(0, 127, kBeam1),
         CT::Dimmer,   // no Dimmer preset: other channel only
         CT::ColorDimmer},
        2);
    EXPECT_EQ(profile->m_beamColors.Count(), 2);
    EXPECT_EQ(Numbers(profile->m_sharedColors.m_red), QList<int>{6});
    EXPECT_EQ(Numbers(profile->m_sharedDimmers.m_channels), QList<int>{9});
    EXPECT_EQ(Numbers(profile->m_beamDimmers.m_channels), QList<int>{10});
    EXPECT_EQ(profile->m_beamDimmers.m_presets[0]->m_dmxEnd, 127);
    EXPECT_EQ(Numbers(profile->m_otherChannels), (QList<int>{9, 10, 11, 12}));
    EXPECT_EQ(Numbers(profile->m_colorDimmers), QList<int>{12});
    EXPECT_EQ(profile->GetPresetPictureCount(), 4);
}

TEST(ProfileTest, PrunesBeamIndexesBeyondTheBeamCount)
{
    TestShow show;
    // With two beams, the indexes 0, 2, 1, 5 keep only those below 2, in their order: 0 then 1.
    EXPECT_EQ(show.AddProfile({OnBeams(CT::Dimmer, QByteArray("\0\2\1\5", 4))}, 2)->GetChannel(0)->m_beamIndexes,
              QByteArray("\0\1", 2));
    // Without beams the count is 1: index 1 goes, index 0 stays.
    EXPECT_EQ(show.AddProfile({OnBeams(CT::Dimmer, QByteArray("\1\0", 2))})->GetChannel(0)->m_beamIndexes, kBeam0);
}

TEST(ProfileTest, ModeOutsideTheListYieldsNothing)
{
    TestShow show;
    CProfile* profile = show.AddProfile({CT::Red, CT::Green, CT::Blue});
    // Mode 3 does not exist in this one-mode profile, so analysis leaves no channels: the count is
    // 0 and GetChannel(0) returns null rather than a channel of another mode.
    profile->m_currentMode = 3;
    profile->AnalyseChannels();
    EXPECT_EQ(profile->GetChannelCount(), 0);
    EXPECT_FALSE(profile->HasColorGroups(false));
    EXPECT_EQ(profile->GetChannel(0), nullptr);

    // Back on the mode, a second analysis gives the groups once, not twice.
    profile->m_currentMode = 0;
    // Two analyses in a row still give one group, so each pass replaces the previous result rather
    // than adding to it.
    profile->AnalyseChannels();
    profile->AnalyseChannels();
    EXPECT_EQ(profile->m_beamColors.Count(), 1);
    EXPECT_EQ(profile->GetChannelCount(), 3);
}

TEST(ProfileTest, GroupBuildersRefuseIncompleteGroups)
{
    CProfile profile;
    CChannel r, g, b;
    // Each builder refuses a group with a null member and adds nothing, so no group or pair set
    // gains an entry and the refused CMY group does not switch m_subtractive on.
    EXPECT_FALSE(profile.AddRgbGroup(&r, nullptr, &b));
    EXPECT_FALSE(profile.AddCmyGroup(nullptr, &g, &b));
    EXPECT_FALSE(profile.AddPanTiltPair(&r, nullptr));
    EXPECT_FALSE(profile.HasColorGroups(false));
    EXPECT_FALSE(profile.HasPanTilt(false));
    EXPECT_FALSE(profile.m_subtractive);
}

TEST(ProfileTest, GivesColourPartnersByChannelNumber)
{
    TestShow show;
    // 0 dimmer, 1 red, 2 green, 3 blue, 4 white.
    const CProfile* profile = show.AddProfile({CT::Dimmer, CT::Red, CT::Green, CT::Blue, CT::White});
    struct Case { int channel; int a, b, d; };
    // GetColorPartners fills the other two primaries of the channel's group and then its white, in
    // channel order: red 1 gets 2, 3 and 4, blue 3 gets 1, 2 and 4. A channel outside any group,
    // here the dimmer 0, sets all three to -1.
    for (const Case& c : {Case{1, 2, 3, 4}, {2, 1, 3, 4}, {3, 1, 2, 4}, {4, 1, 2, 3}, {0, -1, -1, -1}}) {
        int a = 0, b = 0, d = 0;
        profile->GetColorPartners(profile->GetChannel(c.channel), a, b, d);
        EXPECT_EQ(QList<int>({a, b, d}), QList<int>({c.a, c.b, c.d})) << "channel " << c.channel;
    }

    // Without white the white output stays -1.
    const CProfile* noWhite = show.AddProfile({CT::Cyan, CT::Magenta, CT::Yellow});
    int a = 0, b = 0, d = 0;
    noWhite->GetColorPartners(noWhite->GetChannel(1), a, b, d);
    // Magenta 1 gets cyan 0 and yellow 2; with no white the third output is set to -1, replacing
    // the 0 it held.
    EXPECT_EQ(QList<int>({a, b, d}), QList<int>({0, 2, -1}));
}

TEST(ProfileTest, SymbolRectFollowsTheBeamExtent)
{
    CProfile profile;
    // With no beams the symbol fills the given 20 x 20, corners (0,0) and (19,19); two beams at x
    // 0.5 and 0.8, both at y 1.0, widen it to 36 x 40 once UpdateBeamExtent has run.
    EXPECT_EQ(profile.GetSymbolRect(20, 20), QRect(QPoint(0, 0), QPoint(19, 19)));
    for (float x : {0.5f, 0.8f}) {
        auto beam = std::make_unique<CBeam>();
        beam->m_x = x;
        beam->m_y = 1.0f;
        profile.m_beams.push_back(std::move(beam));
    }
    profile.UpdateBeamExtent();
    EXPECT_EQ(profile.GetSymbolRect(20, 20), QRect(QPoint(0, 0), QPoint(35, 39)));
}

TEST(ProfileTest, TellsSameProfileByLibraryPathAndMode)
{
    CProfile a, b;
    a.m_libraryPath = b.m_libraryPath = "Acme/Spot.dvp";
    // Two profiles count as the same only with equal library path and equal current mode; a null
    // profile never matches.
    EXPECT_TRUE(a.IsSameProfile(&b));
    EXPECT_FALSE(a.IsSameProfile(nullptr));
    b.m_currentMode = 1;
    EXPECT_FALSE(a.IsSameProfile(&b));
}

// Preset pictures ----------------------------------------------------------

TEST(ProfilePresetPictureTest, ColourSwatchHasAGreyFrameOnItsEdge)
{
    TestShow show;
    CProfile* profile = show.AddProfile({CT::ColorWheel});
    CChannel* wheel = profile->GetChannel(0);
    // The full-colour swatch is 24 x 24 with a grey (160, 160, 160) frame on its outermost pixels,
    // checked at the four corners and the bottom middle, and its colour from (1,1) to (22,22). The
    // half-colour preset with effect type 2 splits the inside between its two colours, blue on the
    // left and green on the right, inside the same frame.
    CPreset* full = AddPreset(wheel, PresetType::Color);
    full->m_colors[0] = QColor(200, 0, 0);
    CPreset* half = AddPreset(wheel, PresetType::HalfColor);
    half->m_effectType = 2;
    half->m_colors[0] = QColor(0, 0, 255);
    half->m_colors[1] = QColor(0, 255, 0);
    // The presets were added after the profile was built, so the analysis must run again; it also
    // renumbers them, which the last check relies on.
    profile->AnalyseChannels();

    const QImage fullImage = profile->GetPresetPixmap(wheel, full)->toImage();
    ASSERT_EQ(fullImage.size(), QSize(24, 24));
    const QColor grey(160, 160, 160);
    for (const QPoint& p : {QPoint(0, 0), QPoint(23, 0), QPoint(0, 23), QPoint(23, 23), QPoint(12, 23)})
        EXPECT_EQ(fullImage.pixelColor(p), grey) << p.x() << "," << p.y();
    EXPECT_EQ(fullImage.pixelColor(1, 1), QColor(200, 0, 0));
    EXPECT_EQ(fullImage.pixelColor(22, 22), QColor(200, 0, 0));

    const QImage halfImage = profile->GetPresetPixmap(wheel, half)->toImage();
    EXPECT_EQ(halfImage.pixelColor(5, 12), QColor(0, 0, 255));
    EXPECT_EQ(halfImage.pixelColor(18, 12), QColor(0, 255, 0));
    EXPECT_EQ(halfImage.pixelColor(0, 12), grey);
    // The presets were renumbered in list order.
    EXPECT_EQ(half->m_index, 1);
}

TEST(ProfilePresetPictureTest, IconFileOrTheUndefinedPicture)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString icon = dir.filePath("gobo.png");
    // A 7 x 5 red PNG is saved in a temporary folder and named by two gobo presets, with a third
    // naming a file that does not exist.
    QImage image(7, 5, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(icon));

    TestShow show;
    CProfile* profile = show.AddProfile({CT::GoboWheel});
    CChannel* wheel = profile->GetChannel(0);
    CPreset* plain = AddPreset(wheel, PresetType::Gobo);
    plain->m_icon = icon;
    CPreset* missing = AddPreset(wheel, PresetType::Gobo);
    missing->m_icon = dir.filePath("missing.png");
    CPreset* rotating = AddPreset(wheel, PresetType::Gobo);
    rotating->m_icon = icon;
    rotating->m_rotary = true;
    profile->AnalyseChannels();

    // A plain gobo's picture is the icon at its own size, not scaled to 24 x 24.
    EXPECT_EQ(profile->GetPresetPixmap(wheel, plain)->size(), QSize(7, 5));
    // A missing icon file gives the shared undefined picture, compared here by cache key.
    EXPECT_EQ(profile->GetPresetPixmap(wheel, missing)->cacheKey(), CProfile::GetUndefinedPresetPixmap()->cacheKey());
    // A rotating gobo is composed on a transparent 24 x 24 picture with its icon scaled in.
    const QImage composite = profile->GetPresetPixmap(wheel, rotating)->toImage();
    EXPECT_EQ(composite.size(), QSize(24, 24));
    EXPECT_EQ(composite.pixelColor(12, 12), QColor(Qt::red));

    // A preset of no channel, or a channel without a record, gives the undefined picture.
    CPreset stranger;
    // A preset not on the wheel, or a channel the profile does not hold, gives the undefined
    // picture itself, the same pointer.
    EXPECT_EQ(profile->GetPresetPixmap(wheel, &stranger), CProfile::GetUndefinedPresetPixmap());
    CChannel other;
    EXPECT_EQ(profile->GetPresetPixmap(&other, nullptr), CProfile::GetUndefinedPresetPixmap());
}

TEST(PresetColorsTest, PaintsOneToFourColours)
{
    const std::array<QColor, 4> colors{{Qt::red, Qt::green, Qt::blue, Qt::yellow}};
    const QColor r(Qt::red), g(Qt::green), b(Qt::blue), y(Qt::yellow);
    struct Case {
        int count;
        QList<QPair<QPoint, QColor>> samples;
    };
    // Each case paints into a white 24 x 24 image and samples pixels: one colour fills it, two
    // split it left and right between x 11 and 12, three put colour 2 in a middle triangle between
    // colour 1 on the left and colour 3 on the right, four give one quadrant each in reading
    // order.
    const Case cases[] = {
        {1, {{{2, 20}, r}, {{21, 2}, r}}},
        {2, {{{2, 20}, r}, {{21, 20}, g}, {{11, 2}, r}, {{12, 2}, g}}},
        // Colour 2 as a triangle from the top corners to the bottom middle.
        {3, {{{2, 20}, r}, {{21, 20}, b}, {{12, 2}, g}, {{12, 20}, g}, {{3, 2}, g}}},
        {4, {{{2, 2}, r}, {{21, 2}, g}, {{2, 21}, b}, {{21, 21}, y}}},
        // Counts from a damaged profile are held to 1..4.
        {0, {{{2, 20}, r}, {{21, 2}, r}}},
        {9, {{{2, 2}, r}, {{21, 21}, y}}},
    };
    for (const Case& c : cases) {
        QImage image(24, 24, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            // The painter lives in its own scope so it has finished before the pixels are read.
            QPainter painter(&image);
            PaintPresetColors(painter, QRect(0, 0, 24, 24), c.count, colors);
        }
        for (const auto& sample : c.samples)
            EXPECT_EQ(image.pixelColor(sample.first), sample.second)
                << "count " << c.count << " at " << sample.first.x() << "," << sample.first.y();
    }
}

TEST(ProfileTest, EveryWayAProfileComesIntoBeingLeavesItAnalysed)
{
    // RGB plus a dimmer: four channels, one colour group, one dimmer.
    TestShow show;
    // The dimmer is given dimmerStart so it counts as a dimmer, not only as another channel; every
    // way of making the profile must then report four channels, one RGB group and one dimmer.
    TestChannel level(CT::Dimmer);
    level.dimmerStart = 0;
    const CProfile* stored = show.AddProfile({CT::Red, CT::Green, CT::Blue, level});
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Par.dvp"));
    ASSERT_TRUE(CProfileData(*stored).Save(path));

    CProfile loaded;
    ASSERT_TRUE(loaded.Load(path, false));
    const CProfile read(path);
    const CProfile copied(static_cast<const CProfileData&>(read));
    struct Case { const CProfile* profile; const char* what; };
    for (const Case& c : {Case{&loaded, "loaded"}, {&read, "read by the constructor"}, {&copied, "copied"}}) {
        EXPECT_EQ(c.profile->GetChannelCount(), 4) << c.what;
        EXPECT_EQ(c.profile->GetColorGroups(false).Count(), 1) << c.what;
        EXPECT_EQ(c.profile->GetDimmers(false).Count(), 1) << c.what;
    }

    // The count follows an edit of the mode and a change of mode at once.
    CProfile edited(static_cast<const CProfileData&>(read));
    // A channel pushed straight into the mode, with no new analysis, is counted at once, so
    // GetChannelCount follows the current mode rather than a kept number, and an unknown mode
    // reads as 0.
    edited.m_modes.front()->m_channels.push_back(std::make_unique<CChannel>());
    EXPECT_EQ(edited.GetChannelCount(), 5);
    edited.m_currentMode = 3;
    EXPECT_EQ(edited.GetChannelCount(), 0) << "no such mode";
}
