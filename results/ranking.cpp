// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/ranking.h"

#include <utility>

namespace vinkora {

// Ranks by points alone, best first: each pass lifts the highest entry left to the top, so five
// passes settle six entries, and a new result stays below its equals.
void SortRows(RankingEntries& entries)
{
    for (int pass = 0; pass < kRowCount; ++pass)
        for (std::size_t lower = entries.size() - 1; lower > 0; --lower)
            if (entries[lower - 1].points < entries[lower].points)
                std::swap(entries[lower - 1], entries[lower]);
}

BestFiveTable ResetTable()
{
    BestFiveTable table;
    table.fill(ResultRow{"ne\xFEinomas", 0, 0});  // FE is ž in Windows-1257
    return table;
}

}  // namespace vinkora
