// A record names its owner by the item's slot: it must read as the item it
// was given, through every chunk of the slot table, write that item's
// masks, and read as no item once the item is gone.
#include "StepFixture.h"

#include "ChannelTypes.h"
#include "Fixture.h"
#include "Scene.h"
#include "TestShow.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(StepFixtureOwner, ReadsAsItsItemAcrossThousandsOfItemsAndAsNoneOnceGone)
{
    TestShow show(1);
    CProfile* rgb = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue});
    CFixture* fixture = show.Patch(rgb, 0, 10, 1);

    // More items than one chunk of the table holds.
    std::vector<std::unique_ptr<CScene>> items;
    std::vector<std::unique_ptr<CStepFixture>> records;
    for (int i = 0; i < 9000; ++i) {
        items.push_back(std::make_unique<CScene>(QString::number(i), i % 2 ? kProgramKind : kSceneKind));
        records.push_back(std::make_unique<CStepFixture>(fixture, items.back().get(), false, false));
    }
    for (size_t i = 0; i < items.size(); i += 997) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i]->m_owner, items[i].get());
        EXPECT_EQ(records[i]->m_owner->GetName(), QString::number(int(i)));
    }

    // A program's record activates its own item's channels, and no other's.
    records[1]->SetChannel(2, 9);
    EXPECT_TRUE(items[1]->IsActivated(0, 12));
    EXPECT_FALSE(items[3]->IsActivated(0, 12));

    CStepFixture copy(*records[5], items[7].get());
    EXPECT_EQ(copy.m_owner, items[7].get());
    copy.m_owner = nullptr;
    EXPECT_EQ(copy.m_owner, nullptr);
    copy.SetChannel(0, 5);   // owns nothing: writes the level only
    EXPECT_EQ(copy.m_levels[0], char(5));

    items[8].reset();
    EXPECT_EQ(records[8]->m_owner, nullptr);
    records[8]->SetChannel(1, 7);
    EXPECT_EQ(records[8]->m_levels[1], char(7));
}

TEST(StepFixtureLayout, ChannelCountAndProfileFollowTheFixture)
{
    TestShow show;
    CProfile* rgb = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue});
    CFixture* fixture = show.Patch(rgb, 0, 10, 1);
    CScene scene("S", kSceneKind);
    struct Case { const char* what; CFixture* fixture; int channels; const CProfile* profile; };
    for (const Case& c : {Case{"fixture", fixture, 3, rgb},
                          {"free channel", show.project.GetFreeChannel(0, 40), 1, nullptr},
                          {"no fixture", nullptr, 1, nullptr}}) {
        const CStepFixture record(c.fixture, &scene, false, false);
        EXPECT_EQ(record.m_channelCount, c.channels) << c.what;
        EXPECT_EQ(record.m_levels.size(), c.channels) << c.what;
        EXPECT_EQ(record.Profile(), c.profile) << c.what;
    }
}

} // namespace
