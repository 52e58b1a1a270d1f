// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "results/ranking.h"

namespace vinkora::testing {
namespace {

// Each entry is named after its place before sorting ("r1" to "r5", "new"),
// with points as given and seconds telling them apart, so a whole swap shows.
RankingEntries entriesOf(const std::vector<std::int32_t>& points)
{
    RankingEntries entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool isNew = i == entries.size() - 1;
        // Seconds run from 100 for r1 to 105 for the new entry, so they are tied to the name and
        // not to the points.
        entries[i] = {isNew ? "new" : "r" + std::to_string(i + 1), points[i], static_cast<std::int32_t>(100 + i)};
    }
    return entries;
}

// Writes the entries as "name:points" and checks on the way that each kept its seconds. For "r3"
// the place is 3 and the seconds must be 102; "new" counts as place 6 and must have 105.
std::string order(const RankingEntries& entries)
{
    std::string text;
    for (const auto& entry : entries) {
        const int place = entry.name == "new" ? 6 : entry.name[1] - '0';
        EXPECT_EQ(entry.seconds, 99 + place) << entry.name << " moved without its seconds";
        text += (text.empty() ? "" : " ") + entry.name + ":" + std::to_string(entry.points);
    }
    return text;
}

struct Ranking {
    const char* name;
    std::vector<std::int32_t> points;  // rows 1 to 5, then the new entry
    const char* expected;
};
void PrintTo(const Ranking& row, std::ostream* out)
{
    *out << row.name;
}

class SortRowsTest : public ::testing::TestWithParam<Ranking> {};

TEST_P(SortRowsTest, PutsTheEntriesInOrderOfPoints)
{
    RankingEntries entries = entriesOf(GetParam().points);
    SortRows(entries);
    EXPECT_EQ(order(entries), GetParam().expected);
}

// The new entry starts last, so on equal points it ends below the rows already there: 45 goes
// under r3:45, and 30 under r5:30 stays sixth, outside the table.
INSTANTIATE_TEST_SUITE_P(
    Table, SortRowsTest,
    ::testing::Values(
        Ranking{"entersBelowTheEqualRow", {60, 50, 45, 40, 30, 45}, "r1:60 r2:50 r3:45 new:45 r4:40 r5:30"},
        Ranking{"entersAtTheTop", {60, 50, 45, 40, 30, 70}, "new:70 r1:60 r2:50 r3:45 r4:40 r5:30"},
        Ranking{"entersAtTheBottom", {60, 50, 45, 40, 30, 35}, "r1:60 r2:50 r3:45 r4:40 new:35 r5:30"},
        Ranking{"equalToTheLastRowStaysOut", {60, 50, 45, 40, 30, 30}, "r1:60 r2:50 r3:45 r4:40 r5:30 new:30"},
        Ranking{"afterAReset", {0, 0, 0, 0, 0, 1}, "new:1 r1:0 r2:0 r3:0 r4:0 r5:0"},
        Ranking{"twoRowsOnly", {60, 50, 0, 0, 0, 10}, "r1:60 r2:50 new:10 r3:0 r4:0 r5:0"},
        // Five passes sort any six entries; equal points keep their order.
        Ranking{"outOfOrder", {5, 30, 5, 60, -2, 30}, "r4:60 r2:30 new:30 r1:5 r3:5 r5:-2"},
        Ranking{"reversed", {1, 2, 3, 4, 5, 6}, "new:6 r5:5 r4:4 r3:3 r2:2 r1:1"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ResetTable, IsNezinomasWithNoughtsInEveryRow)
{
    for (const ResultRow& row : ResetTable())
        EXPECT_EQ(row, (ResultRow{"\x6E\x65\xFE\x69\x6E\x6F\x6D\x61\x73", 0, 0}));
}

}  // namespace
}  // namespace vinkora::testing
