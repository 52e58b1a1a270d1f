#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <sys/types.h>

#include "results/best_five.h"

// The best-five window's work on the result files of the current folder,
// each step under the folder's lock (results_lock.h), so that two games in
// one folder lose nothing. The files' bytes are the same as without it.
namespace vinkora {

// Which version of a file was read: a write replaces or rewrites it, and so
// changes this.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec written{};  // the last write, to the nanosecond
    friend bool operator==(const FileStamp& a, const FileStamp& b)
    {
        return a.device == b.device && a.inode == b.inode && a.size == b.size &&
               a.written.tv_sec == b.written.tv_sec && a.written.tv_nsec == b.written.tv_nsec;
    }
};

// What one window's loading found, for its two buttons.
struct BestFiveLoading {
    std::int32_t score = 0;    // the waiting result as read
    std::int32_t seconds = 0;
    FileStamp waiting;         // vinkora.dat as read
    int rowsHoldingIt = 0;     // rows of the table read with the same points and seconds
    bool complete = false;     // both files read whole
    bool takenIn = false;      // ranked into the table: "Gerai" saves it
    bool alreadyIn = false;    // the table holds it already: it is not taken in again
};

// Reads vinkora.dat into LastScore and LastTime and vinkora.bst row by row,
// ranking as it goes; takes a waiting result that beats row 5 into the table,
// unnamed. A waiting result that the table already holds, because the table
// was written after it and holds its points and seconds (a save that wrote
// the table but could not empty vinkora.dat, or was killed in between), is no
// longer waiting: LastScore and LastTime become 0. The first failing step
// throws; the variables keep what was read before it.
void LoadBestFive(BestFiveVariables& v, BestFiveLoading& loading);

// "Gerai": with no result waiting, nothing. Otherwise, under the lock, takes
// the result this window took in into the current table under the typed name
// (file bytes), writes the table and then empties vinkora.dat, but only while
// it still holds that very result. A result that no longer beats row 5 of the
// current table stays waiting; one that another window has saved meanwhile
// is not saved twice. Where the current table cannot be read, and after a
// failed loading, the table in memory is written, as the window shows it.
void SaveWithName(BestFiveVariables& v, const BestFiveLoading& loading, const std::string& nameBytes);

// "Panaikinti penketuką", once the rows are reset: writes the reset table
// under the lock, and empties vinkora.dat when the result there was already
// in the old table, so that it does not come back into the new one.
void WriteResetTable(const BestFiveVariables& v, const BestFiveLoading& loading);

// The won game's points and seconds, waiting in vinkora.dat; under the lock,
// so that no "Gerai" of another game empties it meanwhile.
void SaveWaitingResult(std::int32_t score, std::int32_t seconds);

// For tests: runs between the two writes of "Gerai", once the table is
// written and before vinkora.dat is emptied. What it throws ends the save
// there, as a kill would. An empty function removes it.
void SetBetweenSaveWrites(std::function<void()> step);

}  // namespace vinkora
