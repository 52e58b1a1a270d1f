// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "sound/media_error.h"
#include "sound/midi_tune.h"
#include "support/sound_fixture.h"

namespace vinkora::testing {
namespace {

using namespace std::chrono_literals;

// A file of the given chunks after a header of `tracks` tracks.
Bytes tuneOf(std::uint16_t tracks, std::uint16_t division, const std::vector<Bytes>& chunks)
{
    // The fixed start of a standard MIDI header: the tag, a body length of 6 and format 1, for
    // tracks that play together. The track count and the division complete the six bytes.
    Bytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    // Both numbers go high byte first, so a division of 500 becomes 0x01, 0xF4. The track count is
    // written as given and never checked against `chunks`, which lets a test declare more or fewer
    // tracks than follow.
    file.insert(file.end(), {static_cast<std::uint8_t>(tracks >> 8), static_cast<std::uint8_t>(tracks),
                             static_cast<std::uint8_t>(division >> 8), static_cast<std::uint8_t>(division)});
    for (const Bytes& chunk : chunks)
        file.insert(file.end(), chunk.begin(), chunk.end());
    return file;
}

// A tag, the body's size in four bytes, high byte first, then the body. The size always matches
// the body, so a damaged row has to come from the body, the tag or a later cut.
Bytes chunk(const char* tag, const Bytes& body)
{
    // Exactly four characters are taken and the terminator is left out; `tag` must have at least
    // that many.
    Bytes out(tag, tag + 4);
    const auto size = static_cast<std::uint32_t>(body.size());
    out.insert(out.end(), {static_cast<std::uint8_t>(size >> 24), static_cast<std::uint8_t>(size >> 16),
                           static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size)});
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// No ticks of delay, then the end-of-track meta event with an empty body.
const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};

// Takes its events by value and appends the end to that copy. Events passed here must not carry an
// end of their own; a row that needs a track without one calls `chunk` directly.
Bytes track(Bytes events)
{
    events.insert(events.end(), kEnd.begin(), kEnd.end());
    return chunk("MTrk", events);
}

TEST(MidiTune, MeasuresTheLongestTrackAtItsTempos)
{
    // 500 ticks a quarter. Track 1: a note held 1000 ticks, with the tempo
    // doubled halfway (0.5 s + 0.25 s); track 2 ends later, at 1200 ticks
    // (another 0.1 s at the doubled tempo). A chunk of another kind between
    // them is skipped.
    const Bytes first = track({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,        // 500000 us a quarter
                               0x00, 0x90, 60,   100,                           //
                               0x83, 0x74, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90,  // 500 ticks on: 250000 us
                               0x83, 0x74, 0x80, 60,   0});                     // 500 ticks on: note off
    // Delays hold seven bits a byte: 0x89, 0x30 is 9 * 128 + 48 = 1200. This track sets no tempo,
    // so its length depends on the one the first track set.
    const Bytes second = track({0x89, 0x30, 0x90, 64, 90});                     // 1200 ticks on: a note on
    // The header declares 2 although three chunks follow: the odd one does not count as a track.
    const MidiTune tune = readMidiTune("two.mid", tuneOf(2, 500, {first, chunk("XFIH", {1, 2, 3}), second}));
    EXPECT_EQ(tune.ticks, 1200);
    EXPECT_EQ(tune.length, 850ms);
}

TEST(MidiTune, DefaultsToOneHundredTwentyBeatsAMinute)
{
    // 0x81, 0x40 is 128 + 64 = 192 ticks, two quarters of 96. With no tempo event a quarter lasts
    // 500000 us, which makes one second.
    const MidiTune tune = readMidiTune("plain.mid", tuneOf(1, 96, {track({0x81, 0x40, 0x90, 60, 100})}));
    EXPECT_EQ(tune.ticks, 192);
    EXPECT_EQ(tune.length, 1s);
    // Ties the fixture's tune to the constant that other tests time their passes by.
    EXPECT_EQ(readMidiTune("fixture.mid", testTune()).length, std::chrono::milliseconds(kTestTuneMs));
}

// What the synthesizer's player would read past the declared tracks is not kept.
TEST(MidiTune, KeepsOnlyTheDeclaredChunks)
{
    const Bytes tune = tuneOf(1, 96, {track({0x81, 0x40, 0x90, 60, 100})});
    Bytes padded = tune;
    padded.insert(padded.end(), 100'000, 0xAB);
    // Comparing the whole content shows that the tail is dropped and that the header and track are
    // kept unchanged.
    EXPECT_EQ(readMidiTune("padded.mid", padded).bytes, tune);
}

// A tune of `count` tracks, each one a note.
Bytes manyTracks(std::uint16_t count)
{
    // The note is let go after 0x60 = 96 ticks, so the tune lasts 96 ticks whatever the count.
    std::vector<Bytes> tracks(count, track({0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0}));
    return tuneOf(count, 96, tracks);
}

TEST(MidiTune, TakesAsManyTracksAsTheSynthesizerPlays)
{
    // The highest count accepted; the row TooManyTracks tries 128, one more.
    EXPECT_EQ(readMidiTune("many.mid", manyTracks(127)).ticks, 96);
}

// One damaged file and the error expected for it. `name` becomes part of the test's name, so it
// must be unique and hold only characters googletest allows there; `message` leaves out the file
// name prefix.
struct Refusal {
    const char* name;
    Bytes bytes;
    const char* message;
};

// googletest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Refusal& refusal)
{
    return out << refusal.name;
}

class RefusedTune : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedTune, WithWhatIsWrong)
{
    const Refusal& refusal = GetParam();
    try {
        readMidiTune("bad.mid", refusal.bytes);
        // Reached only when nothing was thrown. An exception of another type passes the handler
        // below and googletest fails the test for it.
        ADD_FAILURE() << "accepted";
    } catch (const MediaError& error) {
        EXPECT_EQ(std::string(error.what()), std::string("bad.mid: ") + refusal.message);
    }
}

// `count` must not exceed the size, or the unsigned subtraction wraps round to a huge one.
Bytes withoutLast(Bytes bytes, std::size_t count)
{
    bytes.resize(bytes.size() - count);
    return bytes;
}

// Some rows also fix the order of the checks: 65535 tracks declared with no chunk behind them must
// be refused for their number, not as cut short. In SmpteTime the top bit of 0xE728 is set, which
// marks a division counted in frames instead of ticks a quarter.
INSTANTIATE_TEST_SUITE_P(
    MidiTune, RefusedTune,
    ::testing::Values(
        Refusal{"Empty", {}, "not a MIDI tune (no MThd header)"},
        Refusal{"Text", {'h', 'e', 'l', 'l', 'o', ' ', 't', 'u', 'n', 'e'}, "not a MIDI tune (no MThd header)"},
        Refusal{"RiffMidi", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'R', 'M', 'I', 'D'}, "not a MIDI tune (no MThd header)"},
        Refusal{"HeaderOnly", tuneOf(1, 96, {}), "MIDI tune cut short"},
        Refusal{"HeaderCutShort", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1}, "MIDI tune cut short"},
        Refusal{"NoTracksDeclared", tuneOf(0, 96, {}), "MIDI tune cut short"},
        Refusal{"FewerTracksThanDeclared", tuneOf(2, 96, {track({})}), "MIDI tune cut short"},
        Refusal{"TrackCutShort", withoutLast(testTune(), 3), "MIDI tune cut short"},
        Refusal{"TrackWithoutItsEnd", tuneOf(1, 96, {chunk("MTrk", {0x00, 0x90, 60, 100})}), "MIDI tune cut short"},
        Refusal{"EventAcrossTheChunkEnd", tuneOf(1, 96, {chunk("MTrk", {0x00, 0x90, 60})}), "MIDI tune cut short"},
        Refusal{"DataWithoutAStatus", tuneOf(1, 96, {track({0x00, 60, 100})}), "MIDI tune damaged"},
        Refusal{"SystemMessage", tuneOf(1, 96, {track({0x00, 0xF8})}), "MIDI tune damaged"},
        Refusal{"ChunkOfBinaryType", tuneOf(1, 96, {chunk("\x01\x02\x03\x04", {})}), "MIDI tune damaged"},
        Refusal{"ZeroDivision", tuneOf(1, 0, {track({})}), "MIDI tune damaged"},
        Refusal{"TempoOfTwoBytes", tuneOf(1, 96, {track({0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1})}), "MIDI tune damaged"},
        Refusal{"TempoOfFourBytes", tuneOf(1, 96, {track({0x00, 0xFF, 0x51, 0x04, 0x07, 0xA1, 0x20, 0})}),
                "MIDI tune damaged"},
        Refusal{"TooManyTracks", manyTracks(128), "MIDI tune of 128 tracks, more than the synthesizer can play (127)"},
        Refusal{"TracksBeyondAnyFile", tuneOf(0xFFFF, 96, {}),
                "MIDI tune of 65535 tracks, more than the synthesizer can play (127)"},
        Refusal{"SmpteTime", tuneOf(1, 0xE728, {track({})}),
                "MIDI tune timed in SMPTE frames, which the synthesizer cannot play"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace vinkora::testing
