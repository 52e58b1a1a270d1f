// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace vinkora::testing {

// The bytes of a file; empty when it cannot be read.
std::string fileBytes(const std::string& path);

// Where the build stages a sound file beside the game.
std::string stagedSound(const std::string& name);

// A good file's bytes spoiled one way, and part of the fault a reader must
// find in them.
struct Spoiled {
    const char* what;
    std::string bytes;
    const char* fault;
};

// The sound-file checks rest on their readers finding faults: `read` must
// refuse each spoiled copy, naming what is wrong.
template <class Read>
void expectRefused(Read read, std::initializer_list<Spoiled> spoiled)
{
    for (const Spoiled& s : spoiled) {
        SCOPED_TRACE(s.what);
        const std::string fault = read(s.bytes).fault;
        EXPECT_NE(fault.find(s.fault), std::string::npos) << "fault: \"" << fault << "\"";
    }
}

}  // namespace vinkora::testing
