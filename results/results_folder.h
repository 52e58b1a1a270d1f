// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "results/in_out_error.h"
#include "results/result_row.h"
#include "results/results_ledger.h"

// The file work of the results' identities: reading our file beside the lock
// against vinkora.dat and vinkora.bst, and writing a change to all three so
// that a kill at any point is completed at the next opening, never repeated.
// Everything that writes runs under the folder's lock (results_lock.h).
namespace vinkora {

// The folder as one opening finds it.
struct FolderResults {
    std::optional<std::string> lastResult;  // vinkora.dat's bytes; none when it cannot be read
    // Ours, when it agrees with vinkora.dat (and, for a change on its way,
    // with vinkora.bst); otherwise vinkora.dat alone is the truth.
    std::optional<ResultsLedger> ledger;
};

// Reads the folder. With `complete` (the lock is held) a change that a killed
// save left on its way is written to the end first; without, it is read as
// done. Throws only when completing a change fails.
FolderResults ReadFolderResults(bool complete);

// The ledger the folder holds, or the one that vinkora.dat alone tells.
ResultsLedger LedgerOf(const FolderResults& now);

struct Committed {
    bool ledgerKept = false;                       // our file holds `next`
    std::optional<EInOutError> lastResultFailure;  // vinkora.dat could not be written
};

// Writes `next` (and the table, when given) over the folder `now`: our file
// with the change announced, vinkora.bst, vinkora.dat when its bytes change,
// our file with the change done. Where our file cannot be written the two
// result files are written all the same. A failed table write undoes the
// announcement and throws; a failed vinkora.dat is told, not thrown.
// With `onlyWithLedger`, nothing is written where our file cannot be.
Committed CommitResults(FolderResults& now, ResultsLedger next, const std::optional<BestFiveTable>& table,
                        bool onlyWithLedger = false);

// The whole of a small file; none when it cannot be read as one.
std::optional<std::string> ReadSmallFile(const char* path);

// For tests: runs after each write of a change (1 our file, 2 vinkora.bst,
// 3 vinkora.dat, 4 our file again). What it throws ends the change there, as
// a kill would. An empty function removes it.
void SetBetweenWrites(std::function<void(int write)> step);

}  // namespace vinkora
