// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

// Faults in every single write to one folder, below the game's code: the test
// program's own open, write, ftruncate, fsync, rename, link and unlink stand
// in front of the C library's (a program that links this is built with its
// symbols exported, so calls from the shared libraries come here too). Each
// step that changes something in the watched folder counts, from 1: opening
// a file there for writing, a write, a cut, a sync, a rename, a link, an
// unlink. Steps while nothing is watched, and those of the test's own
// actors, pass unseen.
namespace vinkora::testing {

enum class WriteFault {
    None,
    NoSpace,  // ENOSPC
    Denied,   // EACCES
    IoError,  // EIO
    Short,    // a write takes half its bytes and says so; other steps go on
    Kill,     // the process dies with SIGKILL before the step
};
const char* FaultName(WriteFault fault);

// While this lives, the steps in `folder` (an absolute path) are counted;
// step `at` (from 1) fails with `fault`, and with `lasting` every step after
// it too, as a disk that stays full (after a short write, with ENOSPC).
class WatchedWrites {
public:
    explicit WatchedWrites(const std::string& folder, int at = 0, WriteFault fault = WriteFault::None,
                           bool lasting = false);
    ~WatchedWrites();
    WatchedWrites(const WatchedWrites&) = delete;
    WatchedWrites& operator=(const WatchedWrites&) = delete;

    // Steps counted so far.
    int count() const;
    // Whether the planned fault happened.
    bool struck() const;
    // Runs before every counted step, with its number and a word for it
    // ("open vinkora.bst", "write", "rename .x -> vinkora.bst"). The steps
    // that it takes itself (another game's, an actor's) are neither counted
    // nor faulted.
    void beforeEachStep(std::function<void(int step, const std::string& what)> run);
};

// The steps that the last WatchedWrites saw, one a line, for a failure's message.
std::string LastStepsSeen();

}  // namespace vinkora::testing
