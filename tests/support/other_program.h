// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "support/results_oracle.h"

namespace vinkora::testing {

// Another program in the same folder that does exactly what the original
// game does with the two files: vinkora.dat at a win; at its window's
// opening it reads both, takes vinkora.dat's result into the table it read
// and empties vinkora.dat; "Gerai" writes vinkora.bst from that table. No
// lock, and no file of ours. It tells the oracle what it did, when given one.
class OtherProgram {
public:
    explicit OtherProgram(ResultsOracle* oracle = nullptr) : oracle_(oracle) {}

    bool windowOpen() const { return open_; }
    // The win sequence: vinkora.dat, then the window.
    void win(std::int32_t score, std::int32_t seconds);
    void openWindow();
    void gerai(const std::string& name);
    void closeBox() { open_ = false; }

    // The points of what its window offers (0: nothing).
    std::int32_t offeredScore() const { return lastScore_; }

private:
    ResultsOracle* oracle_;
    bool open_ = false;
    std::int32_t lastScore_ = 0;
    std::int32_t lastTime_ = 0;
    int newRank_ = 6;
    SeenTable rows_ = ResetRowsTable();
};

// Our own file of the folder: as its reader and writer see it, ".vinkora.results".
inline const char* const kOurFile = ".vinkora.results";

}  // namespace vinkora::testing
