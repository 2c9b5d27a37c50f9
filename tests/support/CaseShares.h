// How CTest's entries of one test program share its cases out. CTest runs a
// program of many cases as entries "<folder>.<i>of<n>" with GoogleTest's
// shard variables; rather than GoogleTest's every n-th case, each entry takes
// the cases that the costs in tests/case-seconds.txt give it, the dearest
// first to the entry with the least so far, so that no entry draws a case
// that outweighs the rest. Every case still runs in exactly one entry: each
// entry computes the same shares from the same list.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace case_shares {

struct Case
{
    std::string name;   // "Suite.Case", as --gtest_filter names it
    double seconds = 1;
};

// The names of each of `count` shares, each in the cases' own order.
std::vector<std::vector<std::string>> ShareOut(const std::vector<Case>& cases, int count);

// Whether a --gtest_filter ("positive[-negative]", patterns with * and ?
// separated by ':') selects the case.
bool FilterSelects(const std::string& filter, const std::string& name);

// The seconds of one program's cases, as the table's lines give them:
// "<program> <case> <seconds>", the case "*" for any case not named. The
// line "<program> all <seconds>", the whole run, is CMake's. '#' starts a
// comment.
struct Seconds
{
    std::map<std::string, double> cases;
    double otherCase = 1;   // "*"
};
Seconds ReadSeconds(const std::string& table, const std::string& program);

// Called by main once GoogleTest has its flags: where the shard variables
// are set, they are taken from GoogleTest and the filter becomes this
// entry's share of the cases the filter selected. The table path is where
// the costs are read; a missing table shares by count.
void TakeShare(const std::string& table, const std::string& program);

} // namespace case_shares
