// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A Standard MIDI File read back event by event, with what is wrong in its
// structure said in words.

#include <cstdint>
#include <string>
#include <vector>

namespace vinkora::testing {

struct MidiEvent {
    std::int64_t tick = 0;           // from the start of its track
    std::uint8_t status = 0;         // 0x80..0xEF, or 0xFF for a meta event
    std::uint8_t metaType = 0;       // for a meta event
    std::vector<std::uint8_t> data;  // the data bytes, or the meta event's
};

struct MidiTrack {
    std::vector<MidiEvent> events;  // the last one is the end of track
};

struct MidiNote {
    int channel = 0;  // 0..15
    int key = 0;
    std::int64_t on = 0, off = 0;  // ticks
};

struct MidiFile {
    int format = 0;
    int division = 0;  // ticks a quarter note
    std::vector<MidiTrack> tracks;
    std::vector<MidiNote> notes;  // every note-on with the note-off that ends it
    std::string fault;            // empty when the file is sound

    std::int64_t endTick() const;  // the latest end of track
    std::int64_t lastNoteOff() const;
    double seconds(std::int64_t tick) const;       // through the tempo changes
    std::vector<int> programs(int channel) const;  // program changes, 0..127
};

// Reads the bytes of a MIDI file. Chunks must be complete, every track must
// end with an end of track and hold nothing after it, and every note-on must
// be ended by a note-off of its channel and key within its track.
MidiFile readMidi(const std::string& bytes);

}  // namespace vinkora::testing
