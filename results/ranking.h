// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "results/result_row.h"

namespace vinkora {

// Rows 1 to 5 and, as entry 6, the new result.
using RankingEntries = std::array<ResultRow, kRowCount + 1>;

// Five passes from the bottom up, each swapping two neighbours whole when the
// upper one has fewer points; equal points are never swapped.
void SortRows(RankingEntries& entries);

// The reset table: "nežinomas" (its Windows-1257 bytes) with 0 and 0 in every row.
BestFiveTable ResetTable();

}  // namespace vinkora
