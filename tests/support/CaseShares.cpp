/*
 * Shares one GoogleTest program's cases among the CTest entries that run it, by cost rather than
 * by position. TakeShare reads the shard count and index from the environment, removes those
 * variables, and collects every case the current filter selects, each with its seconds from
 * ReadSeconds' table or the table's default. ShareOut hands the cases out, dearest first, to
 * whichever share has the least load so far, and TakeShare then replaces the filter with its own
 * share's names. Every entry computes the same shares from the same case list and table, so
 * together they run each selected case once. TakeShare must be called after GoogleTest has parsed
 * its flags.
 */
#include "CaseShares.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <sstream>

namespace case_shares {

namespace {

// GoogleTest's pattern: '*' any run of characters, '?' any one.
bool PatternMatches(const char* pattern, const char* name)
{
    // Walks both strings together: a '?' or an equal character advances both, and the end of the
    // pattern matches only the end of the name, so "A.?" matches "A.B" but not "A.BC".
    for (;; ++pattern, ++name) {
        if (*pattern == '*') {
            // A '*' tries the rest of the pattern against every suffix of the name, longest first
            // and the empty one last, so "*Slow" matches both "ASlow" and "Slow".
            for (const char* rest = name;; ++rest) {
                if (PatternMatches(pattern + 1, rest))
                    return true;
                if (!*rest)
                    return false;
            }
        }
        if (!*pattern)
            return !*name;
        if (!*name || (*pattern != '?' && *pattern != *name))
            return false;
    }
}

// Patterns are split at ':'; an empty list yields no pattern and matches no name, which is what an
// absent negative part needs.
bool AnyPatternMatches(const std::string& patterns, const std::string& name)
{
    std::istringstream list(patterns);
    for (std::string pattern; std::getline(list, pattern, ':');)
        if (PatternMatches(pattern.c_str(), name.c_str()))
            return true;
    return false;
}

} // namespace

std::vector<std::vector<std::string>> ShareOut(const std::vector<Case>& cases, int count)
{
    // A count below 1 still gives one share.
    std::vector<std::vector<std::string>> shares(size_t(std::max(count, 1)));
    std::vector<size_t> dearestFirst(cases.size());
    std::iota(dearestFirst.begin(), dearestFirst.end(), size_t(0));
    // Stable, so cases of equal cost keep their given order and every entry ranks them alike.
    std::stable_sort(dearestFirst.begin(), dearestFirst.end(),
                     [&](size_t a, size_t b) { return cases[a].seconds > cases[b].seconds; });
    std::vector<double> load(shares.size(), 0);
    std::vector<std::vector<size_t>> picked(shares.size());
    for (size_t c : dearestFirst) {
        // min_element takes the first of equal loads: costs 5, 4, 3, 3 in two shares go 5 to share
        // 0, 4 to 1, 3 to 1, then 3 to 0 (5 < 7), ending with loads 8 and 7.
        const size_t least = size_t(std::min_element(load.begin(), load.end()) - load.begin());
        picked[least].push_back(c);
        load[least] += cases[c].seconds;
    }
    for (size_t s = 0; s < shares.size(); ++s) {
        // Indices are sorted back so each share lists its names in the cases' own order.
        std::sort(picked[s].begin(), picked[s].end());
        for (size_t c : picked[s])
            shares[s].push_back(cases[c].name);
    }
    return shares;
}

bool FilterSelects(const std::string& filter, const std::string& name)
{
    // Only the first '-' splits: "-Slow.*" gives an empty positive part, read as "*", so every
    // case but those of Slow is selected.
    const size_t minus = filter.find('-');
    const std::string positive = filter.substr(0, minus);
    const std::string negative = minus == std::string::npos ? std::string() : filter.substr(minus + 1);
    return AnyPatternMatches(positive.empty() ? std::string("*") : positive, name)
           && !AnyPatternMatches(negative, name);
}

Seconds ReadSeconds(const std::string& table, const std::string& program)
{
    Seconds seconds;
    // A table that cannot be opened yields no line, leaving every case at the default cost of 1.
    std::ifstream file(table);
    for (std::string line; std::getline(file, line);) {
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::string owner, name;
        double value = 0;
        // Lines with fewer than three fields, a non-number, another program or a negative value
        // are skipped; a later line for the same case overrides an earlier one.
        if (!(fields >> owner >> name >> value) || owner != program || value < 0)
            continue;
        if (name == "*")
            seconds.otherCase = value;
        else if (name != "all")
            seconds.cases[name] = value;
    }
    return seconds;
}

void TakeShare(const std::string& table, const std::string& program)
{
    const char* total = std::getenv("GTEST_TOTAL_SHARDS");
    const char* index = std::getenv("GTEST_SHARD_INDEX");
    if (!total || !index)
        return;
    // atoi gives 0 for text that is not a number, which the range check below turns away.
    const int count = std::atoi(total);
    const int mine = std::atoi(index);
    // GoogleTest itself says what is wrong with impossible values.
    if (count < 1 || mine < 0 || mine >= count)
        return;
    // From here the filter does the sharing; a child this program starts
    // runs what it is told, whole.
    ::unsetenv("GTEST_TOTAL_SHARDS");
    ::unsetenv("GTEST_SHARD_INDEX");

    const Seconds seconds = ReadSeconds(table, program);
    // The filter given on the command line is read before it is replaced below.
    const std::string filter = GTEST_FLAG_GET(filter);
    std::vector<Case> cases;
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const testing::TestInfo& info = *suite.GetTestInfo(t);
            const std::string name = std::string(suite.name()) + '.' + info.name();
            // A disabled case is shared too; GoogleTest then leaves it out or
            // runs it as its flags say.
            if (!FilterSelects(filter, name))
                continue;
            const auto named = seconds.cases.find(name);
            cases.push_back({name, named != seconds.cases.end() ? named->second : seconds.otherCase});
        }
    }
    // Each entry computes every share and keeps only the one at its own index.
    const std::vector<std::string> share = ShareOut(cases, count)[size_t(mine)];
    std::string ours;
    for (const std::string& name : share)
        ours += (ours.empty() ? "" : ":") + name;
    // An empty share becomes "-*", which excludes every case; an empty filter would select all of
    // them.
    GTEST_FLAG_SET(filter, ours.empty() ? std::string("-*") : ours);
}

} // namespace case_shares
