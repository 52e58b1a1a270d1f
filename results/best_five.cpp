/*
 * Ranks a waiting result against five rows held as parallel arrays, and sorts it in through a
 * table of whole rows. StartRanking comes first, then CountRow once for each row; only then do
 * ResultEnters and NewRank mean anything. TakeInWaitingResult leaves NewRank alone, so NameNewRow
 * can still find the row afterwards.
 */
#include "results/best_five.h"

#include <algorithm>

#include "results/ranking.h"

namespace vinkora {

namespace {

std::size_t rowIndex(std::int32_t row) { return static_cast<std::size_t>(row - 1); }

bool isRow(std::int32_t row) { return row >= 1 && row <= kRowCount; }

void setRow(BestFiveVariables& v, std::size_t i, const ResultRow& row)
{
    v.RowNames[i] = row.name;
    v.RowPoints[i] = row.points;
    v.RowTimes[i] = row.seconds;
}

}  // namespace

BestFiveTable TableOf(const BestFiveVariables& v)
{
    BestFiveTable table;
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = {v.RowNames[i], v.RowPoints[i], v.RowTimes[i]};
    return table;
}

void SetTable(BestFiveVariables& v, const BestFiveTable& table)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        setRow(v, i, table[i]);
}

void StartRanking(BestFiveVariables& v) { v.NewRank = kOutOfTable; }

void CountRow(BestFiveVariables& v, int index, const ResultRow& row)
{
    setRow(v, static_cast<std::size_t>(index), row);
    // With rows of 50, 40, 30, 20, 10 and a waiting 35, three rows are lower and NewRank goes from
    // 6 to 3. Equal points do not lower it, so the newcomer ranks below them.
    if (row.points < v.LastScore)
        --v.NewRank;
}

bool ResultEnters(const BestFiveVariables& v) { return v.LastScore != 0 && v.LastScore > v.RowPoints.back(); }

void TakeInWaitingResult(BestFiveVariables& v)
{
    BestFiveTable table = TableOf(v);
    InsertResult(table, {std::string(), v.LastScore, v.LastTime});
    SetTable(v, table);
}

void NameNewRow(BestFiveVariables& v, const std::string& nameBytes)
{
    // A rank of 6, or the initial 0, names no row and leaves the names as they are.
    if (isRow(v.NewRank))
        v.RowNames[rowIndex(v.NewRank)] = nameBytes;
}

void ResetRows(BestFiveVariables& v) { SetTable(v, ResetTable()); }

bool InsertResult(BestFiveTable& table, const ResultRow& entry)
{
    if (entry.points <= table.back().points)
        return false;
    RankingEntries entries;
    std::copy(table.begin(), table.end(), entries.begin());
    // Starting last keeps the entry below rows with equal points, in agreement with NewRank.
    entries.back() = entry;
    SortRows(entries);
    // The sixth entry, the lowest after sorting, drops out here.
    std::copy_n(entries.begin(), table.size(), table.begin());
    return true;
}

int RowsHolding(const BestFiveTable& table, std::int32_t points, std::int32_t seconds)
{
    return static_cast<int>(std::count_if(table.begin(), table.end(), [&](const ResultRow& row) {
        return row.points == points && row.seconds == seconds;
    }));
}

}  // namespace vinkora
