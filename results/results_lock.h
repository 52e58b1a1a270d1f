#pragma once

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
// A holder keeps it for a few writes; one that keeps it longer than
// kLockPatienceMs makes the wait fail with "I/O error 32", the code of a file
// that another process holds open. In a folder that may not be written and
// has no lock file yet, the work goes on without a lock, as no other copy can
// take one there either.
class ResultsLock {
public:
    enum class Kind { Shared, Exclusive };
    static constexpr int kLockPatienceMs = 5000;

    explicit ResultsLock(Kind kind, const char* path = kResultsLockFile);
    ResultsLock(const ResultsLock&) = delete;
    ResultsLock& operator=(const ResultsLock&) = delete;

    bool held() const { return file_.isOpen(); }

private:
    FileDescriptor file_;  // closing it releases the lock
};

}  // namespace vinkora
