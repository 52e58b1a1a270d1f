// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

#include "files/file_descriptor.h"

namespace vinkora {

inline constexpr const char* kResultsLockFile = ".vinkora.lock";

// The lock that every copy of the game takes around its work on the result
// files of one folder, so that two games there lose nothing of each other's.
//
// It is a flock(2) lock on ".vinkora.lock" beside the results. A file of its
// own, because both result files are replaced by renaming a new file onto
// them, and a lock on the old file would not hold the new one. flock rather
// than fcntl record locks: it belongs to the open file, so two windows of one
// process exclude each other as two processes do, and closing some other
// descriptor of the file does not drop it; the kernel drops it when its
// holder dies, so a killed game never leaves the folder locked.
//
// A holder keeps it for a few writes; one that keeps it longer than the
// waiter's patience makes the wait fail with "I/O error 32", the code of a
// file that another process holds open. Where no lock file can be had (a
// folder that may not be written and has none yet, or a folder, FIFO or
// dangling link in its place) the work goes on without a lock: the lock is
// ours, and must never cost a result that the files could keep.
class ResultsLock {
public:
    static constexpr std::chrono::milliseconds kPatience{5000};
    // The code of the failure when another holder keeps it past the patience.
    static constexpr int kHeldElsewhere = 32;

    // Exclusive: every step on the files reads and writes them.
    explicit ResultsLock(std::chrono::milliseconds patience = kPatience, const char* path = kResultsLockFile);
    ResultsLock(const ResultsLock&) = delete;
    ResultsLock& operator=(const ResultsLock&) = delete;
    ResultsLock(ResultsLock&&) = default;

private:
    FileDescriptor file_;  // closing it releases the lock
};

}  // namespace vinkora
