// CTest's entries of one test program share its cases out by what they cost:
// every case in exactly one entry, the dear ones apart, whatever the filter.
#include "CaseShares.h"
#include "TestWaits.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using case_shares::Case;
using case_shares::ShareOut;

namespace {

using Shares = std::vector<std::vector<std::string>>;

TEST(CaseShares, EachCaseGoesOnceTheDearestFirstToTheLeastLoadedShare)
{
    const std::vector<Case> cheap = {{"A.a", 1}, {"A.b", 1}, {"A.c", 1}, {"A.d", 1}, {"A.e", 1}};
    struct Row
    {
        const char* what;
        std::vector<Case> cases;
        int count;
        Shares shares;
    };
    // The expected shares follow one rule, checked against every row. Cases go dearest first to
    // the share with the least load, and a tie goes to the lower index. Within a share, cases keep
    // their input order. For the last row: x (6) goes to share 0 and y (5) to share 1. Then a goes
    // to 1, making 6 and 6; b breaks the tie to 0, making 7 and 6; c goes to 1, making 7 and 7.
    const Row rows[] = {
        {"equal costs: every n-th case", cheap, 2, {{"A.a", "A.c", "A.e"}, {"A.b", "A.d"}}},
        {"one share: all, in their order", cheap, 1, {{"A.a", "A.b", "A.c", "A.d", "A.e"}}},
        {"more shares than cases", {{"A.a", 1}, {"A.b", 1}}, 3, {{"A.a"}, {"A.b"}, {}}},
        {"no case", {}, 2, {{}, {}}},
        {"a case dearer than the rest: alone",
         {{"A.a", 1}, {"A.b", 1}, {"A.heavy", 10}, {"A.c", 1}, {"A.d", 1}}, 2,
         {{"A.heavy"}, {"A.a", "A.b", "A.c", "A.d"}}},
        {"two dear cases in two shares, the cheap ones beside the lighter",
         {{"A.x", 6}, {"A.a", 1}, {"A.y", 5}, {"A.b", 1}, {"A.c", 1}}, 2,
         {{"A.x", "A.b"}, {"A.a", "A.y", "A.c"}}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ShareOut(row.cases, row.count), row.shares) << row.what;
}

// The bound is max(24, mean + 4). The dearest case is 24 s, and no save costs more than 4 s, so a
// greedy share never goes more than one save above the mean.
TEST(CaseShares, TheLargestShareIsNoMoreThanTheDearestCaseAboveTheMean)
{
    // 49 saves of 0.1 to 4 s and a few long cases, as a folder of windows has.
    std::vector<Case> cases;
    for (int i = 0; i < 49; ++i)
        cases.push_back({"Saves.S/" + std::to_string(i), 0.1 + (i * 37 % 40) / 10.0});
    for (double seconds : {24.0, 9.0, 8.0, 15.0, 12.0})
        cases.push_back({"Long.L" + std::to_string(int(seconds)), seconds});
    double all = 0;
    for (const Case& c : cases)
        all += c.seconds;
    for (int count : {2, 5, 8, 13}) {
        const Shares shares = ShareOut(cases, count);
        double largest = 0;
        size_t given = 0;
        for (const auto& share : shares) {
            double load = 0;
            for (const std::string& name : share)
                load += std::find_if(cases.begin(), cases.end(), [&](const Case& c) { return c.name == name; })->seconds;
            largest = std::max(largest, load);
            given += share.size();
        }
        // The total count must match, so no case is dropped, whether there are fewer shares (2) or
        // more (13) than long cases.
        EXPECT_EQ(given, cases.size()) << count;
        EXPECT_LE(largest, std::max(24.0, all / count + 4.0)) << count << " shares";
    }
}

TEST(CaseShares, FiltersSelectAsGoogleTestsDo)
{
    struct Row
    {
        const char* filter;
        const char* name;
        bool selected;
    };
    // The expected rows follow Google Test's filter rules. Positive patterns are separated by ':',
    // and the part after '-' excludes. An empty filter acts as '*'. '?' matches exactly one
    // character, and '*' also matches across '/'.
    const Row rows[] = {
        {"*", "A.b", true},
        {"", "A.b", true},
        {"A.*", "A.b", true},
        {"A.*", "AB.b", false},
        {"B.c:A.*", "A.b", true},
        {"A.?", "A.bc", false},
        {"A.??", "A.bc", true},
        {"-A.*", "A.b", false},
        {"-A.*", "B.b", true},
        {"*-A.b:A.c", "A.c", false},
        {"*-A.b:A.c", "A.d", true},
        {"Languages/*", "Languages/Every.Window/French", true},
        {"*/French", "Languages/Every.Window/French", true},
        {"*/French", "Languages/Every.Window/FrenchCanada", false},
        {"-*", "A.b", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(case_shares::FilterSelects(row.filter, row.name), row.selected) << row.filter << " on " << row.name;
}

TEST(CaseShares, TheTableGivesEachProgramItsOwnSeconds)
{
    QTemporaryFile table;
    ASSERT_TRUE(table.open());
    // The table covers each kind of line. '#' starts a comment, and lines for other programs are
    // ignored. "*" sets the cost of any unlisted case. An "all" line does not become a case. A
    // line without seconds, or with negative seconds, is dropped.
    table.write("# measured\n"
                "test_a all 120.5\n"
                "test_a * 0.25   # any other case\n"
                "test_a Slow.Case 12.5\n"
                "test_a Param/Slow.Case/French 3\n"
                "test_b Slow.Case 99\n"
                "test_a Broken.Line\n"
                "test_a Negative.Case -4\n"
                "\n");
    table.close();
    const case_shares::Seconds a = case_shares::ReadSeconds(table.fileName().toStdString(), "test_a");
    EXPECT_EQ(a.otherCase, 0.25);
    EXPECT_EQ(a.cases, (std::map<std::string, double>{{"Slow.Case", 12.5}, {"Param/Slow.Case/French", 3}}));
    // A table that cannot be read gives every case a cost of 1 s and no named costs.
    const case_shares::Seconds none = case_shares::ReadSeconds("/no/such/table", "test_a");
    EXPECT_EQ(none.otherCase, 1);
    EXPECT_TRUE(none.cases.empty());
}

// Cases for the run below to share out, one a parameterized one.
class Sample : public ::testing::TestWithParam<int>
{
};
// Seven parameterized cases and three plain ones give the listings below cases to share.
TEST_P(Sample, Case) {}
INSTANTIATE_TEST_SUITE_P(Each, Sample, ::testing::Range(0, 7));
TEST(SampleToo, Alpha) {}
TEST(SampleToo, Beta) {}
TEST(SampleToo, DISABLED_Never) {}

// This program listing its cases as share `index` of `count` (none: not
// shared), started and not yet read.
std::unique_ptr<QProcess> StartListing(const QString& filter, int count = 0, int index = 0,
                                       const QString& table = QString())
{
    // Starts this same test program, only listing its cases. The shard variables inherited from
    // CTest's own entry are removed first, so the child is sharded only when count is given. The
    // table variable is cleared as well, and set only when a path is passed.
    auto self = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    environment.remove(QStringLiteral("ORVANE_CASE_SECONDS"));
    if (!table.isEmpty())
        environment.insert(QStringLiteral("ORVANE_CASE_SECONDS"), table);
    if (count > 0) {
        environment.insert(QStringLiteral("GTEST_TOTAL_SHARDS"), QString::number(count));
        environment.insert(QStringLiteral("GTEST_SHARD_INDEX"), QString::number(index));
    }
    self->setProcessEnvironment(environment);
    // The process is returned still running, so several listings can run at the same time before
    // any of them is read.
    self->start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_list_tests"), QStringLiteral("--gtest_filter=") + filter});
    return self;
}

// The cases a listing named, "Suite.Case".
std::vector<std::string> Listed(QProcess& listing)
{
    // These are EXPECTs, so a listing that hangs or fails still returns whatever it printed.
    EXPECT_TRUE(listing.waitForFinished(kEventWaitMs));
    EXPECT_EQ(listing.exitCode(), 0);
    std::vector<std::string> names;
    std::string suite;
    for (const QByteArray& line : listing.readAllStandardOutput().split('\n')) {
        if (line.isEmpty())
            continue;
        const std::string text = line.split('#').front().trimmed().toStdString();
        // Google Test prints the suite unindented, with its trailing dot, and each case indented
        // below it. Text after '#' is dropped. So "Each/Sample." followed by "  Case/0  #
        // GetParam() = 0" gives "Each/Sample.Case/0".
        if (line.startsWith(' '))
            names.push_back(suite + text);
        else
            suite = text;
    }
    return names;
}

TEST(CaseShares, TheSharesOfARunAreTheCasesOfTheWholeRunOnceEach)
{
    // Three cases (one disabled) in five shares: some shares stay empty.
    // The table the program was built with, whatever it says of this one.
    for (const QString& filter : {QStringLiteral("*"), QStringLiteral("Each/Sample.*:SampleToo.*-*/3"),
                                  QStringLiteral("SampleToo.*")}) {
        std::unique_ptr<QProcess> wholeRun = StartListing(filter);
        std::vector<std::vector<std::unique_ptr<QProcess>>> sharedRuns;
        // Every listing for 2 and 5 shares is started before any is read, so they all run at the
        // same time.
        for (int count : {2, 5}) {
            sharedRuns.emplace_back();
            for (int index = 0; index < count; ++index)
                sharedRuns.back().push_back(StartListing(filter, count, index));
        }
        std::vector<std::string> whole = Listed(*wholeRun);
        // Without this check, empty listings would compare equal and prove nothing.
        ASSERT_FALSE(whole.empty());
        std::sort(whole.begin(), whole.end());
        for (const auto& runs : sharedRuns) {
            std::vector<std::string> shared;
            for (const auto& run : runs) {
                const std::vector<std::string> share = Listed(*run);
                shared.insert(shared.end(), share.begin(), share.end());
            }
            std::sort(shared.begin(), shared.end());
            // After sorting, the union of the shares must equal the whole run: no case is lost and
            // none appears twice.
            EXPECT_EQ(shared, whole) << filter.toStdString() << ", " << runs.size() << " shares";
        }
    }
}

TEST(CaseShares, ACaseTheTableCallsDearRunsAloneInItsEntry)
{
    QTemporaryFile table;
    ASSERT_TRUE(table.open());
    // The table is keyed by the program's file name, so it must use this executable's own name.
    const QByteArray program = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    // Any other case costs 0.1 s, so Case/4 at 30 s is placed first, alone in share 0. The other
    // six fill share 1 in their listing order.
    table.write(program + " * 0.1\n" + program + " Each/Sample.Case/4 30\n");
    table.close();
    const QString filter = QStringLiteral("Each/Sample.*");
    std::unique_ptr<QProcess> first = StartListing(filter, 2, 0, table.fileName());
    std::unique_ptr<QProcess> second = StartListing(filter, 2, 1, table.fileName());
    EXPECT_EQ(Listed(*first), std::vector<std::string>{"Each/Sample.Case/4"});
    EXPECT_EQ(Listed(*second), (std::vector<std::string>{"Each/Sample.Case/0", "Each/Sample.Case/1", "Each/Sample.Case/2",
                                                         "Each/Sample.Case/3", "Each/Sample.Case/5", "Each/Sample.Case/6"}));
}

} // namespace
