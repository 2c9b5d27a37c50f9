/*
 * Checks the preset record: its defaults, which type numbers may carry the default flag, how the
 * copy constructor treats that flag and the channel links, how UpdateDefaultValue picks a DMX
 * default inside the start–end range, and what SetTypeDefaults fills in per type. Each test builds
 * its own CPreset, so no state is shared between tests. Type numbers outside the known range are
 * fed in on purpose to show they fall back without effect.
 */
#include "ChannelTypes.h"
#include "Channel.h"
#include "Preset.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// The type numbers for which CanBeDefault is expected to be true; the CanBeDefault and copy tests
// both compare against this set, so a change to the allowed types must be made here as well.
const std::set<int> kDefaultableTypes = {0, 4, 5, 6, 12, 13, 15, 16, 19, 20, 26, 27};

} // namespace

TEST(Preset, NewPresetHasRecordDefaults)
{
    CPreset p;
    EXPECT_EQ(p.m_type, 0);
    EXPECT_EQ(p.m_target, -1);
    EXPECT_EQ(p.m_levelMin, 0);
    EXPECT_EQ(p.m_levelMax, 255);
    EXPECT_FALSE(p.m_defaultPreset);
    for (const QColor& c : p.m_colors)
        EXPECT_EQ(c, QColor(255, 255, 255));
    EXPECT_EQ(p.m_partnerChannel, nullptr);
    EXPECT_EQ(p.m_targetChannel, nullptr);
}

TEST(Preset, CanBeDefaultOnlyForTheDefaultableTypes)
{
    // The loop runs two past each end of the type range, so negative and too-large numbers are
    // checked to give false as well.
    for (int type = -2; type <= kLastPresetType + 2; ++type) {
        CPreset p;
        p.m_type = type;
        EXPECT_EQ(p.CanBeDefault(), kDefaultableTypes.count(type) == 1) << type;
    }
}

TEST(Preset, CopyKeepsDefaultFlagOnlyWhereTheTypeAllowsIt)
{
    for (int type = 0; type <= kLastPresetType + 1; ++type) {
        CPreset p;
        p.m_type = type;
        // The source is flagged as default even for types that may not be, so the copy shows the
        // constructor clearing the flag: type 1 is not in the set, so copy.m_defaultPreset is
        // false while p keeps true.
        p.m_defaultPreset = true;
        CPreset copy(p);
        EXPECT_EQ(copy.m_defaultPreset, kDefaultableTypes.count(type) == 1) << type;
        EXPECT_TRUE(p.m_defaultPreset) << "source untouched, type " << type;
    }
}

TEST(Preset, CopyTakesEveryFieldAndTheSameLinks)
{
    CChannel partner, target;
    CPreset p;
    p.m_type = PresetType::Gobo;
    p.m_name = "Star";
    p.m_icon = "System/Presets/Gobo/Star.png";
    p.m_index = 3;
    p.m_dmxStart = 10;
    p.m_dmxEnd = 20;
    p.m_dmxDefault = 15;
    p.m_showDimmer = true;
    p.m_colors = {{Qt::red, Qt::green, Qt::blue, Qt::yellow}};
    p.m_target = 4;
    p.m_paramMin = -5;
    p.m_paramMax = 720;
    p.m_levelMin = 7;
    p.m_levelMax = 200;
    p.m_effectType = 3;
    p.m_priority = p.m_rotary = p.m_shake = p.m_indexed = p.m_selfRotary = true;
    // The links are plain pointers to channels outside the preset; the copy is expected to hold
    // the very same addresses, not copies of the channels.
    p.m_partnerChannel = &partner;
    p.m_targetChannel = &target;

    const CPreset c(p);
    EXPECT_EQ(c.m_type, p.m_type);
    EXPECT_EQ(c.m_name, p.m_name);
    EXPECT_EQ(c.m_icon, p.m_icon);
    EXPECT_EQ(c.m_index, 3);
    EXPECT_EQ(c.m_dmxStart, 10);
    EXPECT_EQ(c.m_dmxEnd, 20);
    EXPECT_EQ(c.m_dmxDefault, 15);
    EXPECT_TRUE(c.m_showDimmer);
    EXPECT_EQ(c.m_colors, p.m_colors);
    EXPECT_EQ(c.m_target, 4);
    EXPECT_EQ(c.m_paramMin, -5);
    EXPECT_EQ(c.m_paramMax, 720);
    EXPECT_EQ(c.m_levelMin, 7);
    EXPECT_EQ(c.m_levelMax, 200);
    EXPECT_EQ(c.m_effectType, 3);
    EXPECT_TRUE(c.m_priority && c.m_rotary && c.m_shake && c.m_indexed && c.m_selfRotary);
    EXPECT_EQ(c.m_partnerChannel, &partner);
    EXPECT_EQ(c.m_targetChannel, &target);
}

TEST(Preset, UpdateDefaultValue)
{
    struct Case { int type; quint8 start, end, expected; };
    // Dimmer, Iris and Zoom take the end of the range; the other cases take the midpoint rounded
    // down, e.g. Color (10 + 21) / 2 = 15 and Undef (254 + 255) / 2 = 254; the unknown type 99
    // gets (0 + 255) / 2 = 127.
    for (const Case& c : {Case{PresetType::Color, 10, 21, 15},
                          Case{PresetType::Dimmer, 10, 21, 21},
                          Case{PresetType::Iris, 0, 128, 128},
                          Case{PresetType::Zoom, 3, 9, 9},
                          Case{PresetType::DimmerLevel, 10, 21, 15},
                          Case{PresetType::Undef, 254, 255, 254},
                          Case{PresetType::Gobo, 255, 255, 255},
                          Case{99, 0, 255, 127}}) {
        CPreset p;
        p.m_type = c.type;
        p.m_dmxStart = c.start;
        p.m_dmxEnd = c.end;
        p.UpdateDefaultValue();
        EXPECT_EQ(p.m_dmxDefault, c.expected) << "type " << c.type;
    }
}

TEST(Preset, SetTypeDefaultsFollowsTheTypeTable)
{
    // Start from marks that show which fields a type leaves alone.
    struct Case { int type; int value; bool showDimmer; int paramMin, paramMax; };
    // Zoom sets paramMax to the given value, and ZoomLevel sets paramMin to half of it (16 gives
    // 8, 30 gives 15) while leaving paramMax at its mark -9; the other level types leave paramMax
    // alone, and types 41 and -1 leave every field untouched.
    for (const Case& c : {Case{PresetType::Undef, 16, false, 0, 100},
                          Case{PresetType::ColorWheelRotation, 16, true, 0, 100},
                          Case{PresetType::Dimmer, 16, true, 0, 100},
                          Case{PresetType::DimmerLevel, 16, false, 50, -9},
                          Case{PresetType::GoboIndex, 16, true, 0, 720},
                          Case{PresetType::Zoom, 16, true, 0, 16},
                          Case{PresetType::ZoomLevel, 16, false, 8, -9},
                          Case{PresetType::Zoom, 30, true, 0, 30},
                          Case{PresetType::ZoomLevel, 30, false, 15, -9},
                          Case{PresetType::LampOff, 16, false, 10, 10},
                          Case{PresetType::ShutterClosed, 16, false, 0, 100},
                          Case{PresetType::Strob, 16, true, 0, 250},
                          Case{PresetType::SpeedLevel, 16, false, 50, -9},
                          Case{PresetType::PrismIndex, 16, true, 0, 720},
                          Case{PresetType::Filter, 16, true, 1, 22},
                          Case{PresetType::FilterLevel, 16, false, 7, -9},
                          Case{PresetType::SmokeLevel, 16, false, 50, -9},
                          Case{PresetType::ZoomPulse, 16, false, 0, 100},
                          Case{41, 16, false, -8, -9},
                          Case{-1, 16, false, -8, -9}}) {
        CPreset p;
        p.m_type = c.type;
        // Values no type sets by itself, so a field still holding -8 or -9 after the call was not
        // written.
        p.m_paramMin = -8;
        p.m_paramMax = -9;
        p.SetTypeDefaults(c.value);
        EXPECT_EQ(p.m_showDimmer, c.showDimmer) << "type " << c.type;
        EXPECT_EQ(p.m_paramMin, c.paramMin) << "type " << c.type;
        EXPECT_EQ(p.m_paramMax, c.paramMax) << "type " << c.type;
    }
}

TEST(Preset, SetTypeDefaultsNeverTurnsShowDimmerOff)
{
    CPreset p;
    p.m_type = PresetType::Gobo;
    p.m_showDimmer = true;
    // Gobo is absent from the table above; the call may set showDimmer but must not clear one that
    // is already on.
    p.SetTypeDefaults(16);
    EXPECT_TRUE(p.m_showDimmer);
}

TEST(Preset, TypeNames)
{
    struct Case { int type; const char* name; };
    // Types 4 and 5 share the name Dimmer, and the out-of-range 41 and -1 fall back to Undef like
    // type 0.
    for (const Case& c : {Case{0, "Undef"}, {1, "Color"}, {2, "Half Color"},
                          {3, "Color wheel Rotation"}, {4, "Dimmer"}, {5, "Dimmer"},
                          {11, "Gobo wheel Rotation"}, {19, "Shutter open"},
                          {23, "Blackout while moving"}, {29, "Speed tracking"},
                          {30, "Speed"}, {35, "Filter"}, {40, "Zoom Pulse"},
                          {41, "Undef"}, {-1, "Undef"}})
        EXPECT_EQ(GetPresetTypeName(c.type), QString(c.name)) << c.type;
}
