// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "results/result_row.h"

// The best-five rules on plain values: ranking a waiting result, taking it
// into the table, naming its row, the reset. The window only shows them.
namespace vinkora {

// The best-five window's variables: shared by every window of its kind and
// kept for the whole run by their owner. Names are the file's bytes
// (Windows-1257).
struct BestFiveVariables {
    BestFiveTable Rows;  // names, points and seconds of rows 1 to 5
    std::int32_t LastScore = 0;
    std::int32_t LastTime = 0;
    std::int32_t NewRank = 0;  // 1 to 5: the waiting result's row; 6: it stays out
};

inline constexpr std::int32_t kOutOfTable = kRowCount + 1;

// Ranking while the table is read: NewRank starts at 6, and each row read
// takes its place and lowers it when its points are below the waiting score.
void StartRanking(BestFiveVariables& v);
void CountRow(BestFiveVariables& v, int index, const ResultRow& row);

// A waiting result enters when it is not 0 and beats row 5.
bool ResultEnters(const BestFiveVariables& v);
// Sorts the waiting result in, unnamed; it then stands at row NewRank.
void TakeInWaitingResult(BestFiveVariables& v);
// The typed name (file bytes, nine at most) for row NewRank, when that is a row.
void NameNewRow(BestFiveVariables& v, const std::string& nameBytes);
// "nežinomas" with 0 and 0 in every row.
void ResetRows(BestFiveVariables& v);

// `entry` sorted into `table`; false, and the table as it was, when it does
// not beat row 5.
bool InsertResult(BestFiveTable& table, const ResultRow& entry);

}  // namespace vinkora
