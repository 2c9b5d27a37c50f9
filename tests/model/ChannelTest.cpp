/*
 * Checks CChannel, the channel record of a fixture profile. The tests cover its defaults, creating
 * dimmer presets, finding a preset by DMX value, comparing preset ranges, beam spanning,
 * classifying and naming types, and the copy constructor. AddPreset builds presets directly in
 * m_presets, so each case controls its ranges exactly. The copy tests fix the ownership rule. A
 * copied channel holds its own presets and its own nested second preset sets. Pointers to other
 * channels (16-bit partner, second-set partner, preset partner and target) are carried over
 * unchanged.
 */
#include "Channel.h"
#include "ChannelTypes.h"

#include <gtest/gtest.h>

namespace {

// Appends a default-built preset owned by the channel's unique_ptr list and sets only start, end
// and name; index and type keep their defaults. The returned raw pointer is valid only while the
// channel still holds that preset.
CPreset* AddPreset(CChannel& channel, quint8 start, quint8 end, const char* name = "")
{
    channel.m_presets.push_back(std::make_unique<CPreset>());
    CPreset* p = channel.m_presets.back().get();
    p->m_dmxStart = start;
    p->m_dmxEnd = end;
    p->m_name = name;
    return p;
}

} // namespace

// Partner indexes start at -1 while the matching partner pointers start null, and the colour range
// spans black to white.
TEST(Channel, NewChannelHasRecordDefaults)
{
    CChannel c;
    EXPECT_EQ(c.m_type, 0);
    EXPECT_EQ(c.m_partner16Index, -1);
    EXPECT_EQ(c.m_secondSetPartnerIndex, -1);
    EXPECT_EQ(c.m_colorMin, QColor(0, 0, 0));
    EXPECT_EQ(c.m_colorMax, QColor(255, 255, 255));
    EXPECT_FALSE(c.m_msb || c.m_lsb || c.m_twoPresetSets || c.m_secondSetPartnerMark);
    EXPECT_TRUE(c.m_presets.empty());
    EXPECT_EQ(c.m_secondPresetSet, nullptr);
    EXPECT_EQ(c.m_partner16, nullptr);
    EXPECT_EQ(c.m_secondSetPartner, nullptr);
}

TEST(Channel, AddDimmerPresetMakesAFullDimmerRange)
{
    CChannel c;
    AddPreset(c, 0, 9);
    // One preset already exists, so the new one gets m_index 1, its position in m_presets. Its
    // default value is taken from the range end (200), not the start.
    CPreset* p = c.AddDimmerPreset(10, 200, true);
    ASSERT_EQ(c.m_presets.size(), 2u);
    ASSERT_EQ(p, c.m_presets.back().get());
    EXPECT_EQ(p->m_type, PresetType::Dimmer);
    EXPECT_EQ(p->m_name, "Dimmer");
    EXPECT_EQ(p->m_icon, "System/Presets/Dimmer/Dimmer.png");
    EXPECT_EQ(p->m_index, 1);
    EXPECT_EQ(p->m_dmxStart, 10);
    EXPECT_EQ(p->m_dmxEnd, 200);
    EXPECT_EQ(p->m_dmxDefault, 200);
    EXPECT_TRUE(p->m_defaultPreset);
    EXPECT_EQ(p->m_effectType, 0);
    EXPECT_TRUE(p->m_showDimmer);
    EXPECT_EQ(p->m_paramMin, 0);
    EXPECT_EQ(p->m_paramMax, 100);

    // The third argument alone decides m_defaultPreset.
    EXPECT_FALSE(c.AddDimmerPreset(0, 255, false)->m_defaultPreset);
}

// FindPreset returns the first preset in list order whose inclusive range holds the value. "inner"
// (30 to 40) lies wholly inside "wide", so 35 resolves to "wide". Both ends count (10, 50, 60 are
// found), and the gaps 9, 51 and 61 give null.
TEST(Channel, FindPresetReturnsFirstRangeHoldingTheValue)
{
    CChannel c;
    AddPreset(c, 10, 50, "wide");
    AddPreset(c, 30, 40, "inner");   // overlaps "wide": never found
    AddPreset(c, 60, 60, "single");
    AddPreset(c, 200, 255, "top");
    struct Case { quint8 value; const char* name; };
    for (const Case& c2 : {Case{0, nullptr}, {9, nullptr}, {10, "wide"}, {35, "wide"},
                           {50, "wide"}, {51, nullptr}, {60, "single"}, {61, nullptr},
                           {255, "top"}}) {
        CPreset* p = c.FindPreset(c2.value);
        if (!c2.name)
            EXPECT_EQ(p, nullptr) << int(c2.value);
        else
            EXPECT_TRUE(p && p->m_name == c2.name) << int(c2.value);
    }
    // A channel with no presets yields null for any value.
    EXPECT_EQ(CChannel().FindPreset(0), nullptr);
}

// Ranges match only if both lists have the same length and each position has the same start and
// end. The same two ranges in swapped order do not match, and preset names ("a" vs "b") are
// ignored.
TEST(Channel, SamePresetRangesComparesStartsAndEndsInOrder)
{
    using Ranges = std::vector<std::pair<quint8, quint8>>;
    struct Case { Ranges a, b; bool same; };
    for (const Case& k : {Case{{}, {}, true},
                          Case{{{0, 255}}, {{0, 255}}, true},
                          Case{{{0, 127}, {128, 255}}, {{0, 127}, {128, 255}}, true},
                          Case{{{0, 127}}, {{0, 127}, {128, 255}}, false},
                          Case{{{0, 127}, {128, 255}}, {{128, 255}, {0, 127}}, false},
                          Case{{{0, 127}}, {{0, 126}}, false},
                          Case{{{1, 127}}, {{0, 127}}, false}}) {
        CChannel a, b;
        for (auto r : k.a) AddPreset(a, r.first, r.second, "a");
        for (auto r : k.b) AddPreset(b, r.first, r.second, "b");
        EXPECT_EQ(a.SamePresetRanges(b), k.same);
        // Checked both ways round to pin down that the comparison is symmetric.
        EXPECT_EQ(b.SamePresetRanges(a), k.same);
    }
}

// An empty index list spans beams only in a fixture of more than one beam (false for 0 and 1, true
// for 4). One listed index never spans. Two indexes span even when the fixture reports a single
// beam.
TEST(Channel, SpansBeams)
{
    struct Case { QByteArray beams; int beamCount; bool spans; };
    for (const Case& c : {Case{{}, 0, false}, Case{{}, 1, false}, Case{{}, 4, true},
                          Case{QByteArray(1, 2), 4, false},
                          Case{QByteArray("\x00\x01", 2), 4, true},
                          Case{QByteArray("\x00\x01", 2), 1, true}}) {
        CChannel ch;
        ch.m_beamIndexes = c.beams;
        EXPECT_EQ(ch.SpansBeams(c.beamCount), c.spans)
            << c.beams.size() << " indexes, " << c.beamCount << " beams";
    }
}

TEST(Channel, ColorAndMovementChannelsByType)
{
    // Runs from one below 0 to one past kLastChannelType, so both out-of-range neighbours are
    // checked. Colour types are 25 to 31 and movement types 1 to 3.
    for (int type = -1; type <= kLastChannelType + 1; ++type) {
        CChannel c;
        c.m_type = type;
        EXPECT_EQ(c.IsColorChannel(), type >= 25 && type <= 31) << type;
        EXPECT_EQ(c.IsMovementChannel(), type >= 1 && type <= 3) << type;
    }
}

TEST(Channel, TypeNamesAndIcons)
{
    struct Case { int type; const char* name; const char* icon; };
    // Types outside the table, such as 35 and -3, fall back to "Undef" and "Undef.png".
    for (const Case& c : {Case{0, "Undef", "Undef.png"}, {1, "Pan", "Pan.png"},
                          {3, "Roller X", "RollerX.png"}, {5, "Color wheel", "ColorWheel.png"},
                          {6, "Color Wheel Rot", "ColorWheelRot.png"},
                          {8, "Gobo wheel", "GoboWheel.png"},
                          {12, "Gobo Wheel Rot", "GoboWheelRot.png"},
                          {20, "Prism Rot", "PrismRot.png"},
                          {31, "White / Amber", "White.png"},
                          {32, "Color Dimmer", "ColorDimmer.png"},
                          {34, "Control", "Control.png"},
                          {35, "Undef", "Undef.png"}, {-3, "Undef", "Undef.png"}}) {
        EXPECT_EQ(GetChannelTypeName(c.type), QString(c.name)) << c.type;
        EXPECT_EQ(GetChannelTypeIcon(c.type, kChannelIconFolder),
                  QString(kChannelIconFolder) + c.icon) << c.type;
    }
    // The icon is the given folder string with the file name appended, whatever the folder is.
    EXPECT_EQ(GetChannelTypeIcon(ChannelType::Tilt, "x/"), "x/Tilt.png");
}

// The profile editor edits a copy: it must stay tied to the partners of the mode
// it came from while owning presets of its own.
TEST(Channel, CopyForEditingKeepsPartnerLinksAndOwnsItsPresets)
{
    // Stand-alone channels whose addresses the copy must keep as they are, not duplicate.
    CChannel fine, setPartner, target;
    CChannel c;
    c.m_type = ChannelType::Pan;
    c.m_name = "Pan";
    c.m_number = 4;
    c.m_typeIndex = 2;
    c.m_msb = true;
    c.m_twoPresetSets = true;
    c.m_secondSetPartnerMark = true;
    c.m_spareFlag = 9;
    c.m_partner16Index = 5;
    c.m_secondSetPartnerIndex = 6;
    c.m_colorMin = Qt::red;
    c.m_colorMax = Qt::blue;
    c.m_beamIndexes = QByteArray("\x01\x03", 2);
    c.m_rangeCount = 2;
    c.m_rangeMin = QByteArray("\x00\x80", 2);
    c.m_rangeMax = QByteArray("\x7f\xff", 2);
    c.m_partner16 = &fine;
    c.m_secondSetPartner = &setPartner;
    CPreset* p = AddPreset(c, 0, 127, "left");
    p->m_partnerChannel = &fine;
    p->m_targetChannel = &target;
    c.m_secondPresetSet = std::make_unique<CChannel>();
    AddPreset(*c.m_secondPresetSet, 0, 255, "second");

    // Built through the copy constructor, the same path the editor uses for its working copy.
    auto copy = std::make_unique<CChannel>(c);
    EXPECT_EQ(copy->m_type, ChannelType::Pan);
    EXPECT_EQ(copy->m_name, "Pan");
    EXPECT_EQ(copy->m_number, 4);
    EXPECT_EQ(copy->m_typeIndex, 2);
    EXPECT_TRUE(copy->m_msb && copy->m_twoPresetSets && copy->m_secondSetPartnerMark);
    EXPECT_FALSE(copy->m_lsb);
    EXPECT_EQ(copy->m_spareFlag, 9);
    EXPECT_EQ(copy->m_partner16Index, 5);
    EXPECT_EQ(copy->m_secondSetPartnerIndex, 6);
    EXPECT_EQ(copy->m_colorMin, QColor(Qt::red));
    EXPECT_EQ(copy->m_colorMax, QColor(Qt::blue));
    EXPECT_EQ(copy->m_beamIndexes, c.m_beamIndexes);
    EXPECT_EQ(copy->m_rangeCount, 2);
    EXPECT_EQ(copy->m_rangeMin, c.m_rangeMin);
    EXPECT_EQ(copy->m_rangeMax, c.m_rangeMax);
    EXPECT_EQ(copy->m_partner16, &fine);
    EXPECT_EQ(copy->m_secondSetPartner, &setPartner);

    ASSERT_EQ(copy->m_presets.size(), 1u);
    // The preset is a new object holding the same name and the same channel pointers.
    EXPECT_NE(copy->m_presets[0].get(), p);
    EXPECT_EQ(copy->m_presets[0]->m_name, "left");
    EXPECT_EQ(copy->m_presets[0]->m_partnerChannel, &fine);
    EXPECT_EQ(copy->m_presets[0]->m_targetChannel, &target);
    ASSERT_NE(copy->m_secondPresetSet, nullptr);
    // The second preset set is duplicated into a distinct object, not shared.
    EXPECT_NE(copy->m_secondPresetSet.get(), c.m_secondPresetSet.get());
    ASSERT_EQ(copy->m_secondPresetSet->m_presets.size(), 1u);
    EXPECT_EQ(copy->m_secondPresetSet->m_presets[0]->m_name, "second");

    // Editing the copy leaves the original alone.
    copy->m_presets[0]->m_name = "edited";
    // Adding a preset to the copy grows only the copy's list.
    copy->AddDimmerPreset(0, 255, false);
    EXPECT_EQ(p->m_name, "left");
    EXPECT_EQ(c.m_presets.size(), 1u);
}

// The range arrays are copied only when m_rangeCount is non-zero. With a count of 0, the copy's
// arrays stay empty even though the source holds bytes.
TEST(Channel, CopyTakesRangesOnlyWhenCounted)
{
    CChannel c;
    c.m_rangeCount = 0;
    c.m_rangeMin = QByteArray("\x01", 1);
    c.m_rangeMax = QByteArray("\x02", 1);
    const CChannel copy(c);
    EXPECT_TRUE(copy.m_rangeMin.isEmpty());
    EXPECT_TRUE(copy.m_rangeMax.isEmpty());
}

// A second set is copied only when m_twoPresetSets is true and the pointer is set. A set present
// without the flag is dropped, and the flag without a set copies nothing.
TEST(Channel, CopyTakesSecondSetOnlyWhenFlaggedAndPresent)
{
    struct Case { bool twoSets, hasSet, copied; };
    for (const Case& k : {Case{true, true, true}, Case{true, false, false},
                          Case{false, true, false}, Case{false, false, false}}) {
        CChannel c;
        c.m_twoPresetSets = k.twoSets;
        if (k.hasSet)
            c.m_secondPresetSet = std::make_unique<CChannel>();
        const CChannel copy(c);
        EXPECT_EQ(copy.m_secondPresetSet != nullptr, k.copied) << k.twoSets << k.hasSet;
    }
}

TEST(Channel, CopyOutlivesItsSource)
{
    auto source = std::make_unique<CChannel>();
    // Three levels deep: the source, its second set, and that set's own second set. Each holds one
    // dimmer preset with a distinct end (255, 100, 2), so each level can be told apart after the
    // source is gone.
    source->AddDimmerPreset(0, 255, true);
    source->m_twoPresetSets = true;
    source->m_secondPresetSet = std::make_unique<CChannel>();
    source->m_secondPresetSet->AddDimmerPreset(0, 100, false);
    source->m_secondPresetSet->m_twoPresetSets = true;
    source->m_secondPresetSet->m_secondPresetSet = std::make_unique<CChannel>();
    source->m_secondPresetSet->m_secondPresetSet->AddDimmerPreset(1, 2, false);

    const CChannel copy(*source);
    source.reset();   // ASan reports any preset or set shared with the source
    ASSERT_EQ(copy.m_presets.size(), 1u);
    EXPECT_EQ(copy.m_presets[0]->m_dmxEnd, 255);
    ASSERT_TRUE(copy.m_secondPresetSet && copy.m_secondPresetSet->m_secondPresetSet);
    EXPECT_EQ(copy.m_secondPresetSet->m_presets[0]->m_dmxEnd, 100);
    EXPECT_EQ(copy.m_secondPresetSet->m_secondPresetSet->m_presets[0]->m_dmxEnd, 2);
}
