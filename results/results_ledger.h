// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "results/result_row.h"

// Which won results of a folder are waiting, each with an identity of its
// own, kept beside the lock in a small file of ours, so that two results with
// the same figures, or a file rewritten by another game, are never mistaken
// for one another. vinkora.dat and vinkora.bst keep their bytes; this file
// only says how to read them. These are its rules on plain values; the file
// work is in results_folder.h.
namespace vinkora {

inline constexpr const char* kResultsLedgerFile = ".vinkora.results";

using ResultId = std::uint64_t;

// A won game's result, told apart from every other by its id.
struct WonResult {
    ResultId id = 0;
    std::int32_t score = 0;
    std::int32_t seconds = 0;
    friend bool operator==(const WonResult&, const WonResult&) = default;
};

struct ResultsLedger {
    // A change on its way to the files, written here before them, so that a
    // save killed halfway is completed at the next opening and never repeated.
    struct Change {
        std::string lastResultBefore;            // vinkora.dat before the change
        std::optional<std::string> tableBefore;  // vinkora.bst before it; none when unreadable
        std::optional<std::string> tableAfter;   // the table it writes, when it writes one
        friend bool operator==(const Change&, const Change&) = default;
    };

    ResultId nextId = 1;
    std::vector<WonResult> waiting;  // in the order the games were won
    std::string lastResult;          // the bytes of vinkora.dat that go with this
    std::optional<Change> change;
    friend bool operator==(const ResultsLedger&, const ResultsLedger&) = default;
};

std::string LedgerBytes(const ResultsLedger& ledger);
// None for anything that is not a ledger this game wrote.
std::optional<ResultsLedger> ParseLedger(std::string_view bytes);

// vinkora.dat for these waiting results: the most recent one, or empty.
std::string LastResultFor(const std::vector<WonResult>& waiting);

// The ledger that vinkora.dat alone tells: its result, when one waits there,
// under a new identity. Its identities count from `firstId`, which must lie
// past every identity an earlier file of ours gave, since a window may still
// hold one of those when our file has gone.
ResultsLedger AdoptLastResult(const std::string& lastResultBytes, std::int32_t score, std::int32_t seconds,
                              ResultId firstId);

// A result enters when it is not 0 and beats row 5.
bool Beats(const WonResult& result, const BestFiveTable& table);

// A game is won: its result waits, with the next identity.
WonResult RecordWin(ResultsLedger& ledger, std::int32_t score, std::int32_t seconds);

// Where in `waiting` the result is that a window offers: the earliest won
// that beats row 5; when none does, the most recent, which vinkora.dat holds
// and which then stays out.
std::optional<std::size_t> OfferedResult(const std::vector<WonResult>& waiting, const BestFiveTable& table);

enum class SaveOutcome {
    Entered,     // in the table, under the name, and no longer waiting
    StaysOut,    // it no longer beats row 5: pushed out, no longer waiting
    NotWaiting,  // saved already, by another window
};

// "Gerai" for the result of this identity, which its window took in: sorted
// into the table under the name when it still beats row 5, and no longer
// waiting either way. Other waiting results that no longer beat row 5 are
// pushed out too, but the most recent stays, as vinkora.dat holds it.
SaveOutcome SaveResult(ResultsLedger& ledger, BestFiveTable& table, ResultId id, const std::string& nameBytes);

}  // namespace vinkora
