// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace vinkora {

// A Standard MIDI File, checked and measured before it is handed to the
// synthesizer's player, which reads it only once it plays and says nothing
// of a damaged file.
struct MidiTune {
    std::vector<std::uint8_t> bytes;      // the file as read
    std::int64_t ticks = 0;               // where the longest track ends
    std::chrono::microseconds length{0};  // from its start to its last event, at its tempos
};

// Checks that `bytes` hold a complete tune the synthesizer can play: the
// "MThd" header with ticks per quarter note, every declared track, each
// chunk whole, each track ending with its end-of-track event. Throws a media
// error naming `name` otherwise.
MidiTune readMidiTune(const std::string& name, std::vector<std::uint8_t> bytes);

}  // namespace vinkora
