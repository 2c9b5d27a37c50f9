// Step records' memory across opens: a show read from a file lies in blocks
// of its own, each step's records side by side; reopening a show reads it
// into the blocks the replaced show left, mapping and giving back none, and
// a new show hands the room back.
#include "ChannelTypes.h"
#include "Fixture.h"
#include "Profile.h"
#include "Scene.h"
#include "Step.h"
#include "StepFixture.h"
#include "StepMemory.h"
#include "TestShow.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kPixels = 2048;        // 64 x 32 RGB pixels, 170 a universe
constexpr int kPixelsPerUniverse = 170;
constexpr int kSteps = 160;          // 327,680 records: three blocks and more

char Level(int step, int pixel, int channel)
{
    return char((step * 7 + pixel * 3 + channel * 101) & 0xFF);
}

// Every record of every step as the pixel show was built, or why not.
QString Mismatch(const CProject& p)
{
    if (p.m_scenes.size() != 1 || p.m_scenes[0]->m_steps.size() != kSteps)
        return QStringLiteral("the scene or its steps are missing");
    for (int s = 0; s < kSteps; ++s) {
        const CStep* step = p.m_scenes[0]->m_steps[s];
        if (step->m_fixtures.size() != kPixels)
            return QStringLiteral("step %1 holds %2 records").arg(s).arg(step->m_fixtures.size());
        if (!step->m_fixtures.IsRun())
            return QStringLiteral("the records of step %1 are not side by side").arg(s);
        int i = 0;
        for (const CStepFixture* record : step->m_fixtures) {
            if (record->m_fixture != p.m_patch[i] || record->m_owner != p.m_scenes[0])
                return QStringLiteral("step %1 record %2 names another fixture or item").arg(s).arg(i);
            for (int c = 0; c < 3; ++c)
                if (record->m_levels.at(c) != Level(s, i, c))
                    return QStringLiteral("step %1 record %2 channel %3 reads wrong").arg(s).arg(i).arg(c);
            ++i;
        }
    }
    return QString();
}

TEST(StepMemoryTest, ReopeningAShowTakesTheBlocksTheReplacedShowLeavesAndANewShowGivesThemBack)
{
    TestShow show(16);
    CProject& p = show.project;
    CProfile* pixel = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue}, 0,
                                      QStringLiteral("Profiles/Pixel.dvp"));
    for (int i = 0; i < kPixels; ++i)
        show.Patch(pixel, i / kPixelsPerUniverse, i % kPixelsPerUniverse * 3, i + 1);
    auto* scene = new CScene(QStringLiteral("Rainbow"), kSceneKind);
    p.m_scenes << scene;
    for (int s = 0; s < kSteps; ++s) {
        auto* step = new CStep(scene, false);
        for (int i = 0; i < kPixels; ++i) {
            auto* record = new CStepFixture(p.m_patch[i], scene, false, false);
            for (int c = 0; c < 3; ++c)
                record->m_levels[c] = Level(s, i, c);
            step->m_fixtures.append(record);
        }
        scene->m_steps << step;
    }
    QTemporaryDir dir;
    const QString show1 = dir.filePath(QStringLiteral("show.dv2"));
    const QString show2 = dir.filePath(QStringLiteral("copy.dv2"));
    ASSERT_TRUE(p.Save(show1));
    ASSERT_TRUE(QFile::copy(show1, show2));

    // Opened into an empty document the show takes its own blocks; from the
    // second open on, the replaced show's blocks serve the next, and no
    // reopened show shares a block with the show it replaced.
    p.New();
    ASSERT_TRUE(p.Open(show1));
    const size_t showBlocks = StepMemory::GetCounts().blocksInUse;
    ASSERT_GE(showBlocks, 4u);
    ASSERT_TRUE(p.Open(show2));
    const StepMemory::Counts settled = StepMemory::GetCounts();
    EXPECT_EQ(settled.spareBlocks, showBlocks) << "the replaced show's blocks are kept";
    for (const QString& path : {show1, show2, show1}) {
        ASSERT_TRUE(p.Open(path)) << path.toStdString();
        const StepMemory::Counts now = StepMemory::GetCounts();
        EXPECT_EQ(now.mapped, settled.mapped) << "a reopen maps no fresh block";
        EXPECT_EQ(now.released, settled.released) << "a reopen gives nothing back";
        EXPECT_EQ(now.blocksInUse, showBlocks) << "the show spreads over no more blocks";
        EXPECT_EQ(now.spareBlocks, showBlocks);
        ASSERT_EQ(Mismatch(p), QString()) << path.toStdString();
    }

    p.New();
    const StepMemory::Counts emptied = StepMemory::GetCounts();
    EXPECT_LE(emptied.spareBlocks, qMax<size_t>(emptied.blocksInUse, 1));
    EXPECT_GE(emptied.released, settled.released + 2 * showBlocks - 1) << "a new show gives the room back";
}

// A crafted file may name one fixture in a step more times than a block
// holds records: the step is read whole, its records each in a place of
// their own.
TEST(StepMemoryTest, AStepLongerThanABlockHoldsIsReadWhole)
{
    constexpr int kRecords = 110000;
    TestShow show;
    CProject& p = show.project;
    CFixture* dimmer = show.Patch(show.AddProfile({ChannelType::Dimmer}, 0, QStringLiteral("Profiles/Dimmer.dvp")),
                                  0, 0, 1);
    auto* scene = new CScene(QStringLiteral("Crowded"), kSceneKind);
    p.m_scenes << scene;
    auto* step = new CStep(scene, false);
    for (int i = 0; i < kRecords; ++i) {
        auto* record = new CStepFixture(dimmer, scene, false, false);
        record->m_levels[0] = char(i & 0xFF);
        step->m_fixtures.append(record);
    }
    scene->m_steps << step;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("crowded.dv2"));
    ASSERT_TRUE(p.Save(path));
    ASSERT_TRUE(p.Open(path));

    ASSERT_EQ(p.m_scenes.size(), 1);
    const CStepRecords& records = p.m_scenes[0]->m_steps[0]->m_fixtures;
    ASSERT_EQ(records.size(), kRecords);
    for (int i = 0; i < kRecords; ++i)
        ASSERT_EQ(records[i]->m_levels.at(0), char(i & 0xFF)) << i;
}

} // namespace
