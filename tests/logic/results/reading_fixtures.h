// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vinkora::testing {

enum class ResultFile { LastResult, BestFive };

// A file's bytes and what reading them gives, written out as by describeReading().
struct ReadingFixture {
    const char* name;
    ResultFile file;
    std::string bytes;
    std::string expected;
};

inline void PrintTo(const ReadingFixture& fixture, std::ostream* out)
{
    *out << fixture.name;
}

// The edge cases of reading both files. The fuzz target's seed corpus holds
// each of them as a file of the same name.
const std::vector<ReadingFixture>& ReadingFixtures();

}  // namespace vinkora::testing
