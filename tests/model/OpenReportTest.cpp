/*
 * Checks COpenReport, which gathers problems met while opening. Add records a kind with a name;
 * Count and Names read them back, keeping each name once; Text renders the report; and Clear
 * empties it.
 */
#include "OpenReport.h"

#include "TextList.h"

#include <gtest/gtest.h>

namespace {

// One line per kind, in kind order, counted and named as the user knows the
// records; each name once, and no more than ten of them.
TEST(OpenReportTest, TellsEachKindOnceWithItsCountAndNames)
{
    ResetTextLists();
    COpenReport report;
    EXPECT_TRUE(report.IsEmpty());
    EXPECT_EQ(report.Text(), "");

    report.Add(COpenReport::kTimeShortened, "End");
    report.Add(COpenReport::kFixtureOutside, "Spot.3");
    report.Add(COpenReport::kFixtureOutside, "Spot.4");
    for (int i = 0; i < 3; ++i)
        report.Add(COpenReport::kStepMismatch, "Intro");
    EXPECT_FALSE(report.IsEmpty());
    EXPECT_EQ(report.Count(COpenReport::kStepMismatch), 3);
    EXPECT_EQ(report.Names(COpenReport::kStepMismatch), QStringList{"Intro"});
    // Kinds were added as time, fixture, step, but the lines come out fixture, step, time, so the
    // order follows the kind and not the order of adding.
    EXPECT_EQ(report.Text(), "2 fixtures outside their universe were left out: Spot.3, Spot.4\n"
                             "3 step records that do not fit their fixtures were left out of: Intro\n"
                             "1 time too long to play was shortened, in: End");

    report.Clear();
    EXPECT_TRUE(report.IsEmpty());
    for (int i = 1; i <= 12; ++i)
        report.Add(COpenReport::kStepLevels, QStringLiteral("S%1").arg(i));
    // With twelve names, ten are listed and the rest become an ellipsis.
    EXPECT_EQ(report.Text(), "12 steps whose levels cannot be read were kept without levels, in: "
                             "S1, S2, S3, S4, S5, S6, S7, S8, S9, S10, ...");
    report.Clear();
    report.Add(COpenReport::kFixtureOutside, "Spot.3");
    // A single record uses the singular wording.
    EXPECT_EQ(report.Text(), "1 fixture outside its universe was left out: Spot.3");
}

} // namespace
