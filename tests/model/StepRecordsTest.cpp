// A step's records and their index by fixture: every way the editors, the
// file reader and the tests change the list, on a step long enough to be
// indexed, leaves FindFixture answering as a walk of the records would.
#include "Step.h"

#include "ChannelTypes.h"
#include "Fixture.h"
#include "StepFixture.h"
#include "TestShow.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

// The record a walk finds first, as the step promises.
CStepFixture* Walk(const CStep& step, const CFixture* fixture)
{
    for (CStepFixture* record : step.m_fixtures)
        if (record->m_fixture == fixture)
            return record;
    return nullptr;
}

TEST(StepRecordsTest, FindFixtureAgreesWithAWalkThroughEveryKindOfEdit)
{
    TestShow show;
    CProfile* rgb = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue});
    QList<CFixture*> fixtures;
    for (int i = 0; i < 60; ++i)
        fixtures << show.Patch(rgb, 0, i * 3, i + 1);
    CStep step(nullptr, false);
    for (int i = 0; i < 40; ++i)
        step.m_fixtures.append(new CStepFixture(fixtures[i], nullptr, false, false));
    auto record = [&](int fixture) { return new CStepFixture(fixtures[fixture], nullptr, false, false); };

    struct Edit
    {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Edit> edits{
        {"appended", [&] { step.m_fixtures.append(record(45)); }},
        {"appended with <<", [&] { step.m_fixtures << record(46); }},
        {"inserted in the middle", [&] { step.m_fixtures.insert(3, record(47)); }},
        {"removed from the middle", [&] { delete step.m_fixtures.takeAt(10); }},
        {"removed at the end", [&] { delete step.m_fixtures.takeLast(); }},
        {"removeAt", [&] {
             CStepFixture* gone = step.m_fixtures.at(5);
             step.m_fixtures.removeAt(5);
             delete gone;
         }},
        {"removeOne", [&] {
             CStepFixture* gone = step.m_fixtures.at(7);
             EXPECT_TRUE(step.m_fixtures.removeOne(gone));
             delete gone;
         }},
        {"moved", [&] { step.m_fixtures.move(0, 20); }},
        {"replaced through []", [&] {
             delete step.m_fixtures[2];
             step.m_fixtures[2] = record(48);
         }},
        {"replaced through the list", [&] {
             QList<CStepFixture*>& list = step.m_fixtures;
             delete list[4];
             list[4] = record(49);
             list.append(record(50));
         }},
        {"re-pointed at another fixture", [&] { step.m_fixtures[6]->m_fixture = fixtures[51]; }},
        {"a second record of one fixture appended", [&] { step.m_fixtures.append(record(8)); }},
        {"emptied", [&] {
             qDeleteAll(step.m_fixtures);
             step.m_fixtures.clear();
         }},
        {"refilled", [&] {
             for (int i = 20; i < 60; ++i)
                 step.m_fixtures.append(record(i));
         }},
        {"assigned", [&] {
             qDeleteAll(step.m_fixtures);
             step.m_fixtures = {record(1), record(2)};
         }},
    };
    for (const Edit& edit : edits) {
        // Looked up once before the edit, so the index exists when it comes.
        step.FindFixture(fixtures[0]);
        edit.apply();
        for (const CFixture* fixture : qAsConst(fixtures))
            ASSERT_EQ(step.FindFixture(fixture), Walk(step, fixture)) << edit.what << ", fixture " << fixture->m_id;
    }
}

} // namespace
