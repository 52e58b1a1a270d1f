// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi_file.h"

#include <algorithm>
#include <cstdint>

namespace soundgen {

namespace {

// MIDI files are big-endian.
void putBig(std::string& out, std::uint32_t value, int bytes)
{
    // The highest byte goes out first: with three bytes the shifts are 16, 8 and 0, so 500000
    // (0x07A120) becomes 07 A1 20. Bits above the asked width are not written, so the value must
    // fit it.
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFFu));
}

// A delta time: seven bits a byte, the first bytes marked by their top bit.
void putVariable(std::string& out, std::uint32_t value)
{
    std::string bytes(1, static_cast<char>(value & 0x7Fu));
    // Works from the last byte to the first, putting each higher group in front. 200 leaves 0x48
    // as the last byte, then 200 >> 7 = 1 goes before it as 0x81. Zero still takes one byte, made
    // before the loop.
    while ((value >>= 7) != 0)
        bytes.insert(bytes.begin(), static_cast<char>(0x80u | (value & 0x7Fu)));
    out += bytes;
}

struct Event {
    int tick = 0;
    int order = 0;  // at the same tick: settings, then note-offs, then note-ons
    std::string bytes;
};

// Takes events at absolute ticks in whatever order they are added; chunk() sorts them and turns
// the ticks into the delta times a track stores.
class Track {
public:
    void add(int tick, int order, std::initializer_list<int> bytes)
    {
        std::string text;
        for (const int b : bytes)
            text.push_back(static_cast<char>(b));
        events.push_back({tick, order, text});
    }

    void meta(int tick, int type, const std::string& data)
    {
        std::string text{'\xFF', static_cast<char>(type)};
        putVariable(text, static_cast<std::uint32_t>(data.size()));
        text += data;
        events.push_back({tick, 0, text});
    }

    // The chunk, ended at `end`.
    std::string chunk(int end)
    {
        // Note-offs sort before note-ons of the same tick, so a key struck again just as it ends
        // is not silenced by its own earlier note-off. The sort must be stable to keep the
        // settings of tick 0 in the order they were added, the track name first.
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
        });
        std::string body;
        int at = 0;
        for (const Event& event : events) {
            putVariable(body, static_cast<std::uint32_t>(event.tick - at));
            body += event.bytes;
            at = event.tick;
        }
        // `end` must not lie before the last event, or the difference would turn negative and wrap
        // to a huge delta.
        putVariable(body, static_cast<std::uint32_t>(end - at));
        // The length is given because the last byte is a zero, which would otherwise end the
        // string early.
        body += std::string("\xFF\x2F\x00", 3);  // end of track
        std::string out = "MTrk";
        putBig(out, static_cast<std::uint32_t>(body.size()), 4);
        return out + body;
    }

private:
    std::vector<Event> events;
};

enum : int { kSetting = 0, kNoteOff = 1, kNoteOn = 2 };

std::string conductor(const Tune& tune)
{
    Track track;
    track.meta(0, 0x03, "Vinkora");
    std::string meter;
    putBig(meter, static_cast<std::uint32_t>(tune.beatsPerBar), 1);
    int power = 0;
    // The meter event stores the note value as a power of two: a beat unit of 8 is written as 3.
    while ((1 << power) < tune.beatUnit)
        ++power;
    putBig(meter, static_cast<std::uint32_t>(power), 1);
    putBig(meter, 24, 1);  // MIDI clocks a metronome click
    putBig(meter, 8, 1);   // 32nd notes a quarter
    track.meta(0, 0x58, meter);
    std::string tempo;
    // 120 beats a minute give 500000; a remainder is dropped, so 140 give 428571.
    putBig(tempo, static_cast<std::uint32_t>(60'000'000 / tune.tempo), 3);  // microseconds a quarter
    track.meta(0, 0x51, tempo);
    return track.chunk(tune.end);
}

std::string voiceTrack(const Voice& voice, int end)
{
    constexpr int kVolume = 7, kPan = 10, kReverb = 91;
    const int channel = voice.channel;
    Track track;
    track.meta(0, 0x03, voice.name);
    if (voice.program)
        track.add(0, kSetting, {0xC0 | channel, *voice.program});
    track.add(0, kSetting, {0xB0 | channel, kVolume, voice.volume});
    track.add(0, kSetting, {0xB0 | channel, kPan, voice.pan});
    track.add(0, kSetting, {0xB0 | channel, kReverb, voice.reverb});
    for (const Note& note : voice.notes) {
        track.add(note.start, kNoteOn, {0x90 | channel, note.key, note.velocity});
        track.add(note.start + note.length, kNoteOff, {0x80 | channel, note.key, 64});
    }
    return track.chunk(end);
}

}  // namespace

std::string midiFile(const Tune& tune)
{
    std::string out = "MThd";
    putBig(out, 6, 4);
    putBig(out, 1, 2);  // format 1: tracks played together
    // One more than the voices, for the conductor track.
    putBig(out, static_cast<std::uint32_t>(tune.voices.size() + 1), 2);
    putBig(out, Tune::kTicksPerQuarter, 2);
    out += conductor(tune);
    for (const Voice& voice : tune.voices)
        out += voiceTrack(voice, tune.end);
    return out;
}

}  // namespace soundgen
