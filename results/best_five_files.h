// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "results/best_five.h"
#include "results/results_ledger.h"
#include "results/results_lock.h"

// The best-five window's work on the result files of the current folder:
// each step acts on the identity of the result it offers (results_ledger.h),
// under the folder's lock where it writes, so that two games in one folder
// lose nothing and save nothing twice. The files' bytes are the same as
// without it.
namespace vinkora {

// What one window's loading offered, for its two buttons.
struct BestFiveLoading {
    enum class From { Nothing, Ledger, LastResultFile, Memory };
    From from = From::Nothing;
    ResultId id = 0;          // in our file, or in KeptInMemory
    std::string lastResult;   // vinkora.dat as read, for a result known from it alone
    BestFiveTable tableRead;  // the table as read, before the result was taken in
    bool complete = false;    // both files read whole
    bool takenIn = false;     // ranked into the table: "Gerai" saves it
};

// Reads vinkora.dat into LastScore and LastTime and vinkora.bst row by row,
// ranking as it goes, and takes the offered result that beats row 5 into the
// table, unnamed. Of several waiting results it offers the earliest won that
// beats row 5. Never waits for the lock: where another game holds it, the
// files are read as they stand. The first failing step throws; the variables
// keep what was read before it.
void LoadBestFive(BestFiveVariables& v, BestFiveLoading& loading);

// "Gerai": with no result waiting, nothing. Otherwise, under the lock, takes
// the offered result into the current table under the typed name (file
// bytes) and writes it; the result is then no longer waiting. A result that
// no longer beats row 5 of the current table stays out; one that another
// window has saved meanwhile is not saved twice. Where the current table
// cannot be read, and after a failed loading, the table in memory is written,
// as the window shows it. Afterwards the variables hold the table written.
void SaveWithName(BestFiveVariables& v, const BestFiveLoading& loading, const std::string& nameBytes,
                  std::chrono::milliseconds patience = ResultsLock::kPatience);

// "Panaikinti penketuką", once the rows are reset: writes the reset table
// under the lock.
void WriteResetTable(const BestFiveVariables& v);

// SaveLastResult: the won game's points and seconds wait, under an identity
// of their own, in vinkora.dat and our file. Where the lock cannot be had,
// or neither file can be written, they wait in memory. A vinkora.dat that
// cannot be written throws, once the result is kept.
void SaveWaitingResult(BestFiveVariables& v, std::int32_t score, std::int32_t seconds,
                       std::chrono::milliseconds patience = ResultsLock::kPatience);

// At the game's close: results of this run that wait in memory, for want of
// the lock at their win, go to the files if the lock can be had within the
// patience; otherwise they are lost with the game. Never throws.
void KeepResultsFromMemory(BestFiveVariables& v, std::chrono::milliseconds patience = ResultsLock::kPatience);

}  // namespace vinkora
