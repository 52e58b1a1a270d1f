// SPDX-License-Identifier: GPL-3.0-or-later
// The staged tune read back: a sound MIDI file, a loop of the right length
// that restarts on the beat, with a melody, a bass and percussion.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "midi_reader.h"
#include "sound_files.h"

namespace vinkora::testing {
namespace {

constexpr int kPercussion = 9;  // channel 10

const std::string& tuneBytes()
{
    static const std::string bytes = fileBytes(stagedSound("vinkora.mid"));
    return bytes;
}

const MidiFile& tune()
{
    static const MidiFile file = readMidi(tuneBytes());
    return file;
}

const MidiEvent* firstMeta(int type)
{
    for (const MidiTrack& track : tune().tracks)
        for (const MidiEvent& e : track.events)
            if (e.status == 0xFF && e.metaType == type)
                return &e;
    return nullptr;
}

TEST(TuneFile, IsACompleteStandardMidiFile)
{
    ASSERT_FALSE(tuneBytes().empty()) << "no " << stagedSound("vinkora.mid");
    const MidiFile& file = tune();
    EXPECT_EQ(file.fault, "");
    EXPECT_LE(file.format, 1);
    EXPECT_FALSE(file.notes.empty());
}

TEST(TuneFile, LastsThirtyToSixtySecondsAtACheerfulTempo)
{
    const MidiFile& file = tune();
    ASSERT_EQ(file.fault, "");
    const double seconds = file.seconds(file.endTick());
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 60.0);
    const MidiEvent* tempo = firstMeta(0x51);
    ASSERT_NE(tempo, nullptr) << "no tempo";
    ASSERT_EQ(tempo->data.size(), 3u);
    EXPECT_EQ(tempo->tick, 0);
    const double bpm = 60e6 / (tempo->data[0] << 16 | tempo->data[1] << 8 | tempo->data[2]);
    EXPECT_GE(bpm, 110.0);
    EXPECT_LE(bpm, 130.0);
}

// A player that loops on the end of the file restarts the tune there: any
// time after the last note-off would be silence between two passes.
TEST(TuneFile, EveryTrackEndsAtTheLastNoteOff)
{
    const MidiFile& file = tune();
    ASSERT_EQ(file.fault, "");
    for (std::size_t i = 0; i < file.tracks.size(); ++i)
        EXPECT_EQ(file.tracks[i].events.back().tick, file.lastNoteOff()) << "track " << i + 1;
}

// Notes from the very first tick and an end on a bar line: each pass comes
// in on the beat of the one before.
TEST(TuneFile, StartsAtOnceAndEndsOnABarLine)
{
    const MidiFile& file = tune();
    ASSERT_EQ(file.fault, "");
    std::int64_t first = file.endTick();
    for (const MidiNote& note : file.notes)
        first = std::min(first, note.on);
    EXPECT_EQ(first, 0);
    const MidiEvent* meter = firstMeta(0x58);
    ASSERT_NE(meter, nullptr) << "no time signature";
    ASSERT_EQ(meter->data.size(), 4u);
    const std::int64_t bar = meter->data[0] * 4LL * file.division >> meter->data[1];
    EXPECT_EQ(file.endTick() % bar, 0) << "the tune ends " << file.endTick() % bar << " ticks into a bar";
}

TEST(TuneFile, HasAMelodyABassAndPercussionOnGeneralMidiInstruments)
{
    const MidiFile& file = tune();
    ASSERT_EQ(file.fault, "");
    std::map<int, std::vector<int>> keys;  // by channel
    std::map<int, std::int64_t> firstNote;
    for (const MidiNote& note : file.notes) {
        keys[note.channel].push_back(note.key);
        firstNote.try_emplace(note.channel, note.on);
        firstNote[note.channel] = std::min(firstNote[note.channel], note.on);
    }
    EXPECT_TRUE(keys.contains(kPercussion)) << "nothing on channel 10";
    bool melody = false, bass = false;
    for (auto& [channel, played] : keys) {
        if (channel == kPercussion)
            continue;
        std::nth_element(played.begin(), played.begin() + static_cast<long>(played.size() / 2), played.end());
        const int median = played[played.size() / 2];
        melody = melody || median >= 72;  // C5 and up
        bass = bass || median < 48;       // below C3
        // Its instrument chosen before it plays, once.
        EXPECT_EQ(file.programs(channel).size(), 1u) << "channel " << channel + 1;
        for (const MidiTrack& track : file.tracks) {
            for (const MidiEvent& e : track.events) {
                if (e.status == (0xC0 | channel)) {
                    EXPECT_LE(e.tick, firstNote[channel]) << "channel " << channel + 1;
                }
            }
        }
    }
    EXPECT_TRUE(melody) << "no channel plays mostly from C5 up";
    EXPECT_TRUE(bass) << "no channel plays mostly below C3";
}

TEST(MidiReader, RefusesSpoiledCopiesOfTheTune)
{
    const std::string good = tuneBytes();
    ASSERT_FALSE(good.empty());
    ASSERT_EQ(good.substr(good.size() - 3), std::string("\xFF\x2F\x00", 3)) << "no end of track at the end";
    ASSERT_EQ(static_cast<unsigned char>(good[good.size() - 7]) & 0xF0, 0x80) << "no note-off just before the end";
    std::string noEnd = good, noOff = good, notMidi = good;
    noEnd[noEnd.size() - 2] = '\x01';                                             // the end of track made a text event
    noOff[noOff.size() - 7] = static_cast<char>(noOff[noOff.size() - 7] | 0x10);  // the last note-off made a note-on
    notMidi[0] = 'X';
    expectRefused(readMidi, {
                                {"cut short", good.substr(0, good.size() - 1), "ends sooner"},
                                {"no end of track", noEnd, "has no end of track"},
                                {"a note struck twice", noOff, "strikes key"},
                                {"no header", notMidi, "does not start with \"MThd\""},
                            });
}

}  // namespace
}  // namespace vinkora::testing
