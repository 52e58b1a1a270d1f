// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/best_five_files.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "results/in_out_error.h"
#include "results/regular_file.h"
#include "results/result_files.h"
#include "results/result_text.h"
#include "results/results_folder.h"

namespace vinkora {

namespace {

// The lock, unless another game holds it now: then none, and nothing is
// written. Never waits.
std::optional<ResultsLock> lockIfFree()
{
    std::optional<ResultsLock> lock;
    try {
        lock.emplace(std::chrono::milliseconds(0));
    } catch (const EInOutError& error) {
        if (error.code() != ResultsLock::kHeldElsewhere)
            throw;
    }
    return lock;
}

std::optional<BestFiveTable> currentTable()
{
    try {
        BestFiveTable table;
        ReadBestFive(kBestFiveFile,
                     [&](int index, const ResultRow& row) { table[static_cast<std::size_t>(index)] = row; });
        return table;
    } catch (const EInOutError&) {
        return std::nullopt;
    }
}

// Results of this run that waited in memory go to the files, once our file
// can hold them.
void keepFromMemory(BestFiveVariables& v, FolderResults& now)
{
    if (v.KeptInMemory.empty())
        return;
    ResultsLedger ledger = LedgerOf(now);
    std::optional<ResultId> justWon;
    for (const WonResult& result : v.KeptInMemory) {
        const ResultId id = RecordWin(ledger, result.score, result.seconds).id;
        if (v.JustWon && v.JustWon->inMemory && v.JustWon->id == result.id)
            justWon = id;
    }
    if (!CommitResults(now, ledger, std::nullopt, true).ledgerKept)
        return;
    v.KeptInMemory.clear();
    if (justWon)
        v.JustWon = BestFiveVariables::OwnResult{*justWon, false};
}

// The window of a win offers that win's result, while it waits; any other
// the earliest won that enters.
std::optional<std::size_t> offerFor(BestFiveVariables& v, const std::vector<WonResult>& candidates,
                                    std::size_t memoryFrom, const BestFiveTable& table)
{
    const std::optional<BestFiveVariables::OwnResult> own = std::exchange(v.JustWon, std::nullopt);
    if (own) {
        // Identities of memory and of our file are counted apart.
        const std::size_t from = own->inMemory ? memoryFrom : 0;
        const std::size_t to = own->inMemory ? candidates.size() : memoryFrom;
        for (std::size_t i = from; i < to; ++i)
            if (candidates[i].id == own->id)
                return i;
    }
    return OfferedResult(candidates, table);
}

// A waiting result known from vinkora.dat alone gets its identity, under the lock.
void adoptLastResult(FolderResults& now)
{
    if (now.ledger)
        return;
    const ResultsLedger ledger = LedgerOf(now);
    if (!ledger.waiting.empty())
        CommitResults(now, ledger, std::nullopt, true);
}

}  // namespace

void LoadBestFive(BestFiveVariables& v, BestFiveLoading& loading)
{
    loading = {};
    const std::optional<ResultsLock> lock = lockIfFree();
    FolderResults now = ReadFolderResults(lock.has_value());
    if (lock) {
        keepFromMemory(v, now);
        adoptLastResult(now);
    }
    loading.lastResult = now.lastResult.value_or("");

    // The waiting results: ours, or the one in vinkora.dat; then memory's.
    std::vector<WonResult> candidates;
    if (now.ledger)
        candidates = now.ledger->waiting;
    const std::size_t fromFiles = candidates.size();
    candidates.insert(candidates.end(), v.KeptInMemory.begin(), v.KeptInMemory.end());
    bool lastResultRead = true;
    try {
        ReadLastResult(kLastResultFile, v.LastScore, v.LastTime);
    } catch (const EInOutError&) {
        // A result kept elsewhere is offered all the same.
        if (candidates.empty())
            throw;
        lastResultRead = false;
        v.LastScore = candidates.back().score;
        v.LastTime = candidates.back().seconds;
    }
    const bool fromLastResult = !now.ledger && lastResultRead;
    if (fromLastResult)
        candidates.insert(candidates.begin(), WonResult{0, v.LastScore, v.LastTime});

    // Ranked once the offered result is known, and over the rows read before
    // a failure as well.
    std::vector<ResultRow> rows;
    const auto rank = [&] {
        StartRanking(v);
        for (std::size_t i = 0; i < rows.size(); ++i)
            CountRow(v, static_cast<int>(i), rows[i]);
    };
    try {
        ReadBestFive(kBestFiveFile, [&rows](int, const ResultRow& row) { rows.push_back(row); });
    } catch (const EInOutError&) {
        rank();
        throw;
    }
    std::copy(rows.begin(), rows.end(), loading.tableRead.begin());
    loading.complete = true;

    const std::size_t filesEnd = fromFiles + (fromLastResult ? 1 : 0);
    if (const std::optional<std::size_t> at = offerFor(v, candidates, filesEnd, loading.tableRead)) {
        const WonResult& offered = candidates[*at];
        v.LastScore = offered.score;
        v.LastTime = offered.seconds;
        loading.id = offered.id;
        loading.from = *at >= filesEnd  ? BestFiveLoading::From::Memory
                       : fromLastResult ? BestFiveLoading::From::LastResultFile
                                        : BestFiveLoading::From::Ledger;
    }
    rank();
    if (ResultEnters(v)) {
        TakeInWaitingResult(v);
        loading.takenIn = true;
    }
}

void SaveWithName(BestFiveVariables& v, const BestFiveLoading& loading, const std::string& nameBytes,
                  std::chrono::milliseconds patience)
{
    if (v.LastScore <= 0)
        return;
    ResultsLock lock(patience);
    NameNewRow(v, nameBytes);
    if (!loading.complete) {
        WriteBestFive(kBestFiveFile, v.Rows);  // what the window shows
        return;
    }
    FolderResults now = ReadFolderResults(true);
    const std::optional<BestFiveTable> current = currentTable();
    if (!loading.takenIn) {
        // The result stays out: the table goes back as this window read it,
        // or as another game has written it since.
        const bool changed = current && *current != loading.tableRead;
        if (changed)
            v.Rows = *current;
        WriteBestFive(kBestFiveFile, v.Rows);
        return;
    }
    BestFiveTable table = current.value_or(loading.tableRead);
    v.Rows = table;  // unless it enters below

    if (loading.from == BestFiveLoading::From::Memory) {
        auto& memory = v.KeptInMemory;
        const auto it =
            std::find_if(memory.begin(), memory.end(), [&](const WonResult& r) { return r.id == loading.id; });
        if (it == memory.end())
            return;
        InsertResult(table, {nameBytes, it->score, it->seconds});
        WriteBestFive(kBestFiveFile, table);
        memory.erase(it);
        v.Rows = table;
        return;
    }

    ResultId id = loading.id;
    if (!now.ledger || loading.from == BestFiveLoading::From::LastResultFile) {
        // Known from vinkora.dat alone: it is this result while vinkora.dat
        // still holds what the loading read there.
        if (now.lastResult != loading.lastResult)
            return;
        now.ledger.reset();
        const ResultsLedger adopted = LedgerOf(now);
        if (adopted.waiting.empty() || adopted.waiting.back().score != v.LastScore ||
            adopted.waiting.back().seconds != v.LastTime)
            return;
        now.ledger = adopted;
        id = adopted.waiting.back().id;
    }
    ResultsLedger ledger = *now.ledger;
    if (SaveResult(ledger, table, id, nameBytes) == SaveOutcome::NotWaiting)
        return;  // another window saved it
    const bool lastResultReadable = now.lastResult.has_value();
    const Committed done = CommitResults(now, ledger, table);
    v.Rows = table;
    if (done.lastResultFailure && lastResultReadable)
        throw *done.lastResultFailure;
}

void WriteResetTable(const BestFiveVariables& v)
{
    ResultsLock lock;
    ReadFolderResults(true);
    WriteBestFive(kBestFiveFile, v.Rows);
}

void SaveWaitingResult(BestFiveVariables& v, std::int32_t score, std::int32_t seconds,
                       std::chrono::milliseconds patience)
{
    v.JustWon.reset();
    const auto keepInMemory = [&] {
        v.KeptInMemory.push_back({v.NextMemoryId, score, seconds});
        v.JustWon = BestFiveVariables::OwnResult{v.NextMemoryId++, true};
    };
    std::optional<ResultsLock> lock;
    try {
        lock.emplace(patience);
    } catch (const EInOutError& error) {
        keepInMemory();  // offered from memory, and kept in the files at the next chance
        if (error.code() != ResultsLock::kHeldElsewhere)
            throw;
        return;
    }
    bool kept = false;
    try {
        FolderResults now = ReadFolderResults(true);
        keepFromMemory(v, now);
        ResultsLedger ledger = LedgerOf(now);
        const ResultId id = RecordWin(ledger, score, seconds).id;
        const Committed done = CommitResults(now, ledger, std::nullopt);
        kept = done.ledgerKept || !done.lastResultFailure;
        if (done.ledgerKept)
            v.JustWon = BestFiveVariables::OwnResult{id, false};
        if (done.lastResultFailure)
            throw *done.lastResultFailure;
    } catch (...) {
        if (!kept)
            keepInMemory();
        throw;
    }
}

void KeepResultsFromMemory(BestFiveVariables& v, std::chrono::milliseconds patience)
{
    if (v.KeptInMemory.empty())
        return;
    try {
        ResultsLock lock(patience);
        FolderResults now = ReadFolderResults(true);
        keepFromMemory(v, now);
    } catch (...) {
        // Called as the game closes, from a destructor: it may only fail quietly.
    }
}

}  // namespace vinkora
