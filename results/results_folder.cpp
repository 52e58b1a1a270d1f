// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/results_folder.h"

#include <algorithm>
#include <chrono>
#include <unistd.h>
#include <utility>

#include "results/regular_file.h"
#include "results/result_files.h"
#include "results/result_text.h"
#include "results/text_reader.h"

namespace vinkora {

namespace {

// No file of ours is near this; anything longer is not one.
constexpr std::size_t kSmallFileCap = TextReader::kMostBytesRead;

std::function<void(int)>& betweenWrites()
{
    static std::function<void(int)> step;
    return step;
}

void seam(int write)
{
    if (betweenWrites())
        betweenWrites()(write);
}

bool writeLedger(const ResultsLedger& ledger)
{
    try {
        WriteWholeFile(kResultsLedgerFile, LedgerBytes(ledger));
        return true;
    } catch (const EInOutError&) {
        // A ledger that could not be brought up to date must not be believed later.
        ::unlink(kResultsLedgerFile);
        return false;
    }
}

}  // namespace

std::optional<std::string> ReadSmallFile(const char* path)
{
    try {
        InputFile file(path);
        std::string bytes;
        char buffer[4096];
        while (const std::size_t count = file.read(buffer, sizeof buffer)) {
            bytes.append(buffer, count);
            // Not a part of it: a prefix of a longer file can read as whole.
            if (bytes.size() > kSmallFileCap)
                return std::nullopt;
        }
        file.close();
        return bytes;
    } catch (const EInOutError&) {
        return std::nullopt;
    }
}

FolderResults ReadFolderResults(bool complete)
{
    FolderResults now;
    now.lastResult = ReadSmallFile(kLastResultFile);
    const std::optional<std::string> bytes = ReadSmallFile(kResultsLedgerFile);
    std::optional<ResultsLedger> ledger = bytes ? ParseLedger(*bytes) : std::nullopt;
    if (!ledger)
        return now;
    // A vinkora.dat that cannot be read says nothing against us; one that
    // reads otherwise was written by somebody else.
    const auto lastResultIs = [&](const std::string& expected) {
        return !now.lastResult || *now.lastResult == expected;
    };
    if (!ledger->change) {
        if (lastResultIs(ledger->lastResult))
            now.ledger = std::move(ledger);
        return now;
    }
    const ResultsLedger::Change change = *ledger->change;
    const std::optional<std::string> table = ReadSmallFile(kBestFiveFile);
    const bool tableAgrees = !change.tableAfter || table == change.tableBefore || table == change.tableAfter;
    if (!tableAgrees || !(lastResultIs(change.lastResultBefore) || lastResultIs(ledger->lastResult)))
        return now;
    ledger->change.reset();
    if (complete) {
        // Completed, in the order a change writes; a kill here leaves it on
        // its way still, for the next opening.
        if (change.tableAfter && table != change.tableAfter)
            WriteWholeFile(kBestFiveFile, *change.tableAfter);
        if (now.lastResult && *now.lastResult != ledger->lastResult) {
            try {
                WriteWholeFile(kLastResultFile, ledger->lastResult);
                now.lastResult = ledger->lastResult;
            } catch (const EInOutError&) {
            }
        }
        writeLedger(*ledger);
    }
    now.ledger = std::move(ledger);
    return now;
}

ResultsLedger LedgerOf(const FolderResults& now)
{
    if (now.ledger)
        return *now.ledger;
    const std::string bytes = now.lastResult.value_or("");
    std::int32_t score = 0;
    std::int32_t seconds = 0;
    try {
        MemorySource source(bytes);
        TextReader text(source);
        ReadLastResultFrom(text, score, seconds);
    } catch (const EInOutError&) {
        score = 0;
    }
    // Counted from the clock's nanoseconds, so that a file of ours made anew
    // does not give again an identity that a window may hold from the last.
    const auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
    return AdoptLastResult(bytes, score, seconds, static_cast<ResultId>(std::max<std::int64_t>(sinceEpoch.count(), 1)));
}

Committed CommitResults(FolderResults& now, ResultsLedger next, const std::optional<BestFiveTable>& table,
                        bool onlyWithLedger)
{
    Committed done;
    next.change = ResultsLedger::Change{now.lastResult.value_or(""), ReadSmallFile(kBestFiveFile),
                                        table ? std::optional(BestFiveBytes(*table)) : std::nullopt};
    const bool announced = writeLedger(next);
    if (!announced && onlyWithLedger)
        return done;
    seam(1);
    if (table) {
        try {
            WriteBestFive(kBestFiveFile, *table);
        } catch (const EInOutError&) {
            if (announced) {
                if (now.ledger)
                    writeLedger(*now.ledger);
                else
                    ::unlink(kResultsLedgerFile);
            }
            throw;
        }
        seam(2);
    }
    if (!now.lastResult || *now.lastResult != next.lastResult) {
        try {
            WriteWholeFile(kLastResultFile, next.lastResult);
            now.lastResult = next.lastResult;
        } catch (const EInOutError& error) {
            done.lastResultFailure = error;
            // Ours keeps every waiting result and goes on agreeing with the
            // file as it stands.
            if (now.lastResult)
                next.lastResult = *now.lastResult;
        }
        seam(3);
    }
    next.change.reset();
    done.ledgerKept = announced && writeLedger(next);
    seam(4);
    if (done.ledgerKept)
        now.ledger = next;
    return done;
}

void SetBetweenWrites(std::function<void(int)> step)
{
    betweenWrites() = std::move(step);
}

}  // namespace vinkora
