// A step's records and their index by fixture: every way the editors, the
// file reader and the tests change the list, on a step long enough to be
// indexed, leaves FindFixture answering as a walk of the records would; a
// step whose records lie side by side reads and changes as a list does.
#include "Step.h"

#include "ChannelTypes.h"
#include "Fixture.h"
#include "StepFixture.h"
#include "StepMemory.h"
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

// Sixty RGB pars, ids from 1: more than a step walks without an index.
QList<CFixture*> PatchPars(TestShow& show)
{
    CProfile* rgb = show.AddProfile({ChannelType::Red, ChannelType::Green, ChannelType::Blue});
    QList<CFixture*> fixtures;
    for (int i = 0; i < 60; ++i)
        fixtures << show.Patch(rgb, 0, i * 3, i + 1);
    return fixtures;
}

TEST(StepRecordsTest, FindFixtureAgreesWithAWalkThroughEveryKindOfEdit)
{
    TestShow show;
    const QList<CFixture*> fixtures = PatchPars(show);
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
        {"replaced through an iterator", [&] {
             CStepRecords::iterator at = step.m_fixtures.begin() + 4;
             delete *at;
             *at = record(49);
             step.m_fixtures.append(record(50));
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

// Records side by side, as the reader makes them: every edit leaves the
// step holding what a plain list given the same edit holds, and only the
// edits that keep the records in address order keep them without a list.
TEST(StepRecordsTest, RecordsSideBySideChangeAsAListWould)
{
    TestShow show;
    const QList<CFixture*> fixtures = PatchPars(show);
    constexpr int kRun = 40;
    using Records = QList<CStepFixture*>;
    auto make = [&](int fixture) { return new CStepFixture(fixtures[fixture], nullptr, false, false); };

    struct Case
    {
        const char* what;
        // The step's records, the same as a list, and the free place just past them.
        std::function<void(CStepRecords&, Records&, CStepFixture*&)> edit;
        bool staysSideBySide;
    };
    const std::vector<Case> cases{
        {"the last taken", [](CStepRecords& r, Records& m, CStepFixture*&) {
             delete r.takeLast();
             m.removeLast();
         }, true},
        {"the first taken", [](CStepRecords& r, Records& m, CStepFixture*&) {
             delete r.takeAt(0);
             m.removeFirst();
         }, true},
        {"the place just past them filled", [&](CStepRecords& r, Records& m, CStepFixture*& past) {
             r.append(::new (past) CStepFixture(fixtures[50], nullptr, false, false));
             m << past;
             past = nullptr;
         }, true},
        {"read the ways that change nothing", [](CStepRecords& r, Records& m, CStepFixture*&) {
             const CStepRecords& records = r;
             EXPECT_EQ(records.at(3), m.at(3));
             EXPECT_EQ(records.value(kRun), nullptr);
             EXPECT_EQ(records.indexOf(m.at(7)), 7);
             EXPECT_EQ(records.mid(5, 4), m.mid(5, 4));
             EXPECT_EQ(*(records.begin() + 9), m.at(9));
             EXPECT_EQ(records.end() - records.begin(), m.size());
         }, true},
        {"emptied, then one appended", [&](CStepRecords& r, Records& m, CStepFixture*&) {
             qDeleteAll(r);
             r.clear();
             m = {make(55)};
             r.append(m.first());
         }, true},
        {"one from elsewhere appended", [&](CStepRecords& r, Records& m, CStepFixture*&) {
             m << make(51);
             r.append(m.last());
         }, false},
        {"one inserted in front", [&](CStepRecords& r, Records& m, CStepFixture*&) {
             m.prepend(make(52));
             r.insert(0, m.first());
         }, false},
        {"one from the middle taken", [](CStepRecords& r, Records& m, CStepFixture*&) {
             delete r.takeAt(10);
             m.removeAt(10);
         }, false},
        {"moved", [](CStepRecords& r, Records& m, CStepFixture*&) {
             r.move(2, 30);
             m.move(2, 30);
         }, false},
        {"swapped", [](CStepRecords& r, Records& m, CStepFixture*&) {
             r.swapItemsAt(1, 38);
             m.swapItemsAt(1, 38);
         }, false},
        {"replaced through []", [&](CStepRecords& r, Records& m, CStepFixture*&) {
             delete r[4];
             r[4] = m[4] = make(53);
         }, false},
    };
    for (const Case& c : cases) {
        auto* run = static_cast<CStepFixture*>(StepMemory::TakeRun(kRun + 1));
        ASSERT_NE(run, nullptr);
        CStepFixture* past = run + kRun;
        CStep step(nullptr, false);
        Records mirror;
        for (int i = 0; i < kRun; ++i) {
            mirror << ::new (run + i) CStepFixture(fixtures[i], nullptr, false, false);
            step.m_fixtures.append(mirror.last());
        }
        ASSERT_TRUE(step.m_fixtures.IsRun());
        step.FindFixture(fixtures[0]);   // the index exists when the edit comes
        c.edit(step.m_fixtures, mirror, past);
        if (past)
            StepMemory::ReturnRun(past, 1);
        EXPECT_EQ(step.m_fixtures.toList(), mirror) << c.what;
        EXPECT_EQ(step.m_fixtures.IsRun(), c.staysSideBySide) << c.what;
        for (const CFixture* fixture : qAsConst(fixtures))
            ASSERT_EQ(step.FindFixture(fixture), Walk(step, fixture)) << c.what << ", fixture " << fixture->m_id;
    }
}

} // namespace
