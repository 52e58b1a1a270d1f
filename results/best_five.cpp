// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/best_five.h"

#include <algorithm>

#include "results/ranking.h"

namespace vinkora {

namespace {

// Ranks a waiting result against the five rows and sorts it in. StartRanking and one CountRow per
// row settle NewRank, which must be done before the result is taken in, as NameNewRow later relies
// on it.
std::size_t rowIndex(std::int32_t row)
{
    return static_cast<std::size_t>(row - 1);
}

bool isRow(std::int32_t row)
{
    return row >= 1 && row <= kRowCount;
}

}  // namespace

void StartRanking(BestFiveVariables& v)
{
    v.NewRank = kOutOfTable;
}

void CountRow(BestFiveVariables& v, int index, const ResultRow& row)
{
    v.Rows[static_cast<std::size_t>(index)] = row;
    // With 30 waiting and rows 40, 35, 20, 10, 0, three rows lower NewRank from 6 to 3. A tie
    // doesn't lower it, so the older result stays ahead.
    if (row.points < v.LastScore)
        --v.NewRank;
}

bool ResultEnters(const BestFiveVariables& v)
{
    return v.LastScore != 0 && v.LastScore > v.Rows.back().points;
}

void TakeInWaitingResult(BestFiveVariables& v)
{
    InsertResult(v.Rows, {std::string(), v.LastScore, v.LastTime});
}

void NameNewRow(BestFiveVariables& v, const std::string& nameBytes)
{
    // NewRank 6 would index past the table.
    if (isRow(v.NewRank))
        v.Rows[rowIndex(v.NewRank)].name = nameBytes;
}

void ResetRows(BestFiveVariables& v)
{
    v.Rows = ResetTable();
}

bool InsertResult(BestFiveTable& table, const ResultRow& entry)
{
    if (entry.points <= table.back().points)
        return false;
    RankingEntries entries;
    std::copy(table.begin(), table.end(), entries.begin());
    entries.back() = entry;
    SortRows(entries);
    // Only as many entries as the table holds are copied back; the one sorted last drops out.
    std::copy_n(entries.begin(), table.size(), table.begin());
    return true;
}

}  // namespace vinkora
