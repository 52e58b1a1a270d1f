// SPDX-License-Identifier: GPL-3.0-or-later
// The best-five rules without a window: a waiting result read from the files,
// ranked, taken in, named and saved; the failures of the loading; the reset.

#include <gtest/gtest.h>

#include <optional>

#include "results/in_out_error.h"
#include "results/ranking.h"
#include "results/result_files.h"
#include "results/result_text.h"
#include "support/results_rig.h"

namespace vinkora::testing {
namespace {

const std::string kTable =
    tableText({{"Ona", 60, 100}, {"Jonas", 50, 110}, {"Rita", 45, 120}, {"Tomas", 40, 130}, {"Asta", 30, 140}});
const std::string kResetTable = BestFiveBytes(ResetTable());
const std::string kTyped = "Vytas";
const char* const kNone = kNoFile;

// Both files in the current folder, and one game's variables as its run starts.
struct BestFiveFolder {
    CurrentFolder folder;
    WonResults results;
    BestFiveVariables& v = results.variables();
    Offer offer;

    void table(const std::string& bytes) const { putFile(kBestFiveFile, bytes); }
    void waiting(const std::string& bytes) const { putFile(kLastResultFile, bytes); }
    std::string load()
    {
        offer = {};
        return failureOf([this] { offer = results.offer(); });
    }
};

std::string afterReading(const BestFiveVariables& v)
{
    std::string text =
        std::to_string(v.LastScore) + " " + std::to_string(v.LastTime) + " rank " + std::to_string(v.NewRank) + ":";
    for (const ResultRow& row : v.Rows)
        text += " " + row.name + "|" + std::to_string(row.points) + "|" + std::to_string(row.seconds);
    return text;
}

// A waiting result read, ranked and saved with the typed name.
struct Waiting {
    const char* name;
    std::string table;
    std::string last;
    int newRank;
    bool takenIn;
    std::string tableAfterSave;
    std::string lastAfterSave;
};
void PrintTo(const Waiting& row, std::ostream* out)
{
    *out << row.name;
}

class WaitingResult : public ::testing::TestWithParam<Waiting> {};

TEST_P(WaitingResult, IsRankedTakenInAndSavedWithTheTypedName)
{
    const Waiting& c = GetParam();
    BestFiveFolder rig;
    rig.table(c.table);
    rig.waiting(c.last);
    ASSERT_EQ(rig.load(), "no error");
    EXPECT_EQ(rig.v.NewRank, c.newRank);
    EXPECT_EQ(rig.offer.takenIn, c.takenIn);
    if (c.takenIn) {
        // In memory the new row stands at its rank, still unnamed.
        const auto row = static_cast<std::size_t>(c.newRank - 1);
        EXPECT_EQ(rig.v.Rows[row], (ResultRow{"", rig.v.LastScore, rig.v.LastTime}));
    }
    EXPECT_EQ(fileBytes(kLastResultFile), c.last) << "the loading writes nothing";

    rig.results.save(rig.offer, kTyped);
    EXPECT_EQ(fileBytes(kBestFiveFile), c.tableAfterSave);
    EXPECT_EQ(fileBytes(kLastResultFile), c.lastAfterSave);
    const std::string listing = folderListing(".");
    EXPECT_TRUE(listing == ".vinkora.lock .vinkora.results vinkora.bst vinkora.dat" ||
                listing == ".vinkora.lock vinkora.bst vinkora.dat")
        << "no leftovers: " << listing;
}

INSTANTIATE_TEST_SUITE_P(
    Ranking, WaitingResult,
    ::testing::Values(
        Waiting{
            "entersBelowEqualPoints", kTable, "45 7\r\n", 4, true,
            tableText({{"Ona", 60, 100}, {"Jonas", 50, 110}, {"Rita", 45, 120}, {kTyped, 45, 7}, {"Tomas", 40, 130}}),
            ""},
        Waiting{
            "entersFirst", kTable, "70 7\r\n", 1, true,
            tableText({{kTyped, 70, 7}, {"Ona", 60, 100}, {"Jonas", 50, 110}, {"Rita", 45, 120}, {"Tomas", 40, 130}}),
            ""},
        Waiting{
            "entersLast", kTable, "35 7\r\n", 5, true,
            tableText({{"Ona", 60, 100}, {"Jonas", 50, 110}, {"Rita", 45, 120}, {"Tomas", 40, 130}, {kTyped, 35, 7}}),
            ""},
        // Written back as read, and the result stays waiting.
        Waiting{"equalToRowFiveStaysOut", kTable, "30 7\r\n", 6, false, kTable, "30 7\r\n"},
        Waiting{"belowRowFiveStaysOut", kTable, "12 7\r\n", 6, false, kTable, "12 7\r\n"},
        Waiting{"anyResultEntersAfterAReset", kResetTable, "1 999\r\n", 1, true, resetTableWith({{kTyped, 1, 999}}),
                ""},
        Waiting{"twoRowsOnly", tableText({{"Ona", 60, 100}, {"Jonas", 50, 110}}), "20 7\r\n", 3, true,
                tableText({{"Ona", 60, 100}, {"Jonas", 50, 110}, {kTyped, 20, 7}, {"", 0, 0}, {"", 0, 0}}), ""},
        // The same points and seconds as a row: a later game's result, not the same.
        Waiting{
            "sameFiguresAsARowFromAnEarlierGame", kTable, "45 120\r\n", 4, true,
            tableText({{"Ona", 60, 100}, {"Jonas", 50, 110}, {"Rita", 45, 120}, {kTyped, 45, 120}, {"Tomas", 40, 130}}),
            ""},
        // A table read out of order: the rank counts the rows below the
        // score, and the row at that rank takes the name although the result
        // stays out.
        Waiting{"outOfOrderTable", tableText({{"A", 10, 1}, {"B", 50, 2}, {"C", 50, 3}, {"D", 50, 4}, {"E", 50, 5}}),
                "30 7\r\n", 5, false,
                tableText({{"A", 10, 1}, {"B", 50, 2}, {"C", 50, 3}, {"D", 50, 4}, {kTyped, 50, 5}}), "30 7\r\n"},
        Waiting{"noResultWaiting", kTable, "", 6, false, kTable, ""}),
    [](const auto& param) { return std::string(param.param.name); });

// A failure while loading stops it there: the variables keep what was read
// before it, and otherwise what an earlier loading of the run left.
struct LoadFailure {
    const char* name;
    std::string last;
    std::string table;
    std::string failure;
    std::string variables;  // as afterReading() tells them
};
void PrintTo(const LoadFailure& row, std::ostream* out)
{
    *out << row.name;
}

class FailedLoading : public ::testing::TestWithParam<LoadFailure> {};

// Points 40 30 20 10 5, all below the result of 45; row k's points unreadable.
std::string tableBrokenAtRow(int k)
{
    std::string bytes;
    const int points[] = {40, 30, 20, 10, 5};
    for (int row = 1; row <= kRowCount; ++row)
        bytes +=
            "Row" + std::to_string(row) + "\r\n" + (row == k ? "x" : std::to_string(points[row - 1])) + "\r\n7\r\n";
    return bytes;
}

TEST_P(FailedLoading, StopsAtTheFailingStep)
{
    const LoadFailure& c = GetParam();
    BestFiveFolder rig;
    rig.waiting(c.last);
    rig.table(c.table);
    EXPECT_EQ(rig.load(), c.failure);
    EXPECT_EQ(afterReading(rig.v), c.variables);
    EXPECT_FALSE(rig.offer.takenIn);
}

LoadFailure brokenRow(int k)
{
    static const char* const names[] = {"", "brokenRow1", "brokenRow2", "brokenRow3", "brokenRow4", "brokenRow5"};
    const int points[] = {40, 30, 20, 10, 5};
    std::string rows;
    for (int row = 1; row <= kRowCount; ++row)
        rows += row < k ? " Row" + std::to_string(row) + "|" + std::to_string(points[row - 1]) + "|7" : " |0|0";
    return {names[k], "45 7\r\n", tableBrokenAtRow(k), "106 Invalid numeric input",
            "45 7 rank " + std::to_string(7 - k) + ":" + rows};
}

const std::string kUntouched = " |0|0 |0|0 |0|0 |0|0 |0|0";

INSTANTIATE_TEST_SUITE_P(
    Loading, FailedLoading,
    ::testing::Values(
        LoadFailure{"missingLastResult", kNone, kTable, "2 File not found", "0 0 rank 0:" + kUntouched},
        LoadFailure{"brokenScore", "4x 7\r\n", kTable, "106 Invalid numeric input", "0 0 rank 0:" + kUntouched},
        LoadFailure{"brokenSeconds", "45 7x\r\n", kTable, "106 Invalid numeric input", "45 0 rank 0:" + kUntouched},
        LoadFailure{"missingBestFive", "45 7\r\n", kNone, "2 File not found", "45 7 rank 6:" + kUntouched},
        brokenRow(1), brokenRow(2), brokenRow(3), brokenRow(4), brokenRow(5)),
    [](const auto& param) { return std::string(param.param.name); });

// After a failed loading the table in memory is what "Gerai" writes: the
// rows read, the name at the rank counted so far, and the result still waits.
TEST(FailedLoading, GeraiWritesTheTableInMemoryAndKeepsTheResultWaiting)
{
    BestFiveFolder rig;
    rig.waiting("45 7\r\n");
    rig.table(tableBrokenAtRow(3));
    ASSERT_EQ(rig.load(), "106 Invalid numeric input");
    rig.results.save(rig.offer, kTyped);
    EXPECT_EQ(fileBytes(kBestFiveFile),
              tableText({{"Row1", 40, 7}, {"Row2", 30, 7}, {"", 0, 0}, {kTyped, 0, 0}, {"", 0, 0}}));
    EXPECT_EQ(fileBytes(kLastResultFile), "45 7\r\n");
}

// A missing table: "Gerai" makes the file from memory, and the result, still
// waiting, enters the next time.
TEST(FailedLoading, AMissingTableIsMadeAndTheResultEntersNextTime)
{
    BestFiveFolder rig;
    rig.waiting("45 7\r\n");
    ASSERT_EQ(rig.load(), "2 File not found");
    rig.results.save(rig.offer, kTyped);
    const std::string empty = tableText({{"", 0, 0}, {"", 0, 0}, {"", 0, 0}, {"", 0, 0}, {"", 0, 0}});
    EXPECT_EQ(fileBytes(kBestFiveFile), empty);
    EXPECT_EQ(fileBytes(kLastResultFile), "45 7\r\n");

    ASSERT_EQ(rig.load(), "no error");
    EXPECT_EQ(rig.v.NewRank, 1);
    rig.results.save(rig.offer, kTyped);
    EXPECT_EQ(fileBytes(kBestFiveFile), tableText({{kTyped, 45, 7}, {"", 0, 0}, {"", 0, 0}, {"", 0, 0}, {"", 0, 0}}));
    EXPECT_EQ(fileBytes(kLastResultFile), "");
}

TEST(Reset, WritesTheEightyFiveBytesAndLeavesTheWaitingFileAlone)
{
    BestFiveFolder rig;
    rig.table(kTable);
    rig.waiting("");
    ASSERT_EQ(rig.load(), "no error");
    rig.results.reset();
    EXPECT_EQ(rig.v.Rows, ResetTable());
    EXPECT_EQ(fileBytes(kBestFiveFile), kResetTable);
    EXPECT_EQ(fileBytes(kLastResultFile), "");

    // Nothing waits: "Gerai" writes nothing more.
    writeFile(kBestFiveFile, "written by somebody else");
    rig.results.save(rig.offer, kTyped);
    EXPECT_EQ(fileBytes(kBestFiveFile), "written by somebody else");
}

// Values the loading starts from are kept where the files hold none: an
// earlier window's table stays in memory when this window's file is missing.
TEST(FailedLoading, KeepsTheTableOfAnEarlierLoading)
{
    BestFiveFolder rig;
    rig.table(kTable);
    rig.waiting("");
    ASSERT_EQ(rig.load(), "no error");
    ASSERT_EQ(::unlink(kBestFiveFile), 0);
    EXPECT_EQ(rig.load(), "2 File not found");
    EXPECT_EQ(afterReading(rig.v), "0 0 rank 6: Ona|60|100 Jonas|50|110 Rita|45|120 Tomas|40|130 Asta|30|140");
}

}  // namespace
}  // namespace vinkora::testing
