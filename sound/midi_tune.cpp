// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/midi_tune.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "sound/media_error.h"

namespace vinkora {

namespace {

constexpr std::int64_t kDefaultTempo = 500'000;  // microseconds a quarter note: 120 beats a minute
// FluidSynth's player keeps at most this many tracks and plays nothing of a
// file with more, without a word.
constexpr std::uint32_t kMostTracks = 127;

// A tune's defect, turned into the player's media error at the top.
struct Defect {
    const char* what;
};
const Defect kCutShort{"MIDI tune cut short"};
const Defect kDamaged{"MIDI tune damaged"};

// Reads a byte range front to back; running off its end is a cut-short tune.
class Reader {
public:
    Reader(const std::uint8_t* begin, const std::uint8_t* end) : at_(begin), end_(end) {}

    bool atEnd() const { return at_ == end_; }
    std::size_t left() const { return static_cast<std::size_t>(end_ - at_); }
    std::uint8_t byte()
    {
        if (at_ == end_)
            throw kCutShort;
        return *at_++;
    }
    std::uint32_t bigEndian(int bytes)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | byte();
        return value;
    }
    // A variable-length quantity: at most four bytes of seven bits.
    std::uint32_t variable()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = byte();
            value = value << 7 | (b & 0x7Fu);
            if (!(b & 0x80u))
                return value;
        }
        throw kDamaged;
    }
    Reader take(std::uint32_t count)
    {
        if (static_cast<std::size_t>(end_ - at_) < count)
            throw kCutShort;
        Reader part(at_, at_ + count);
        at_ += count;
        return part;
    }
    // A chunk's type: four printable characters.
    std::string tag()
    {
        std::string text;
        for (int i = 0; i < 4; ++i)
            text += static_cast<char>(byte());
        if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
            throw kDamaged;
        return text;
    }

private:
    const std::uint8_t* at_;
    const std::uint8_t* end_;
};

using TempoMap = std::multimap<std::int64_t, std::int64_t>;  // tick -> microseconds a quarter

// One track's events; returns the tick of its end-of-track event.
std::int64_t readTrack(Reader track, TempoMap& tempos)
{
    std::int64_t tick = 0;
    std::uint8_t running = 0;  // the status that data bytes without one continue
    while (!track.atEnd()) {
        tick += track.variable();
        std::uint8_t status = track.byte();
        if (status < 0x80) {
            if (running == 0)
                throw kDamaged;
            status = running;
            track.take(status >= 0xC0 && status <= 0xDF ? 0 : 1);  // the first data byte is read
        } else if (status < 0xF0) {
            running = status;
            track.take(status >= 0xC0 && status <= 0xDF ? 1 : 2);
        } else if (status == 0xF0 || status == 0xF7) {
            running = 0;
            track.take(track.variable());
        } else if (status == 0xFF) {
            running = 0;
            const std::uint8_t type = track.byte();
            const std::uint32_t length = track.variable();
            Reader data = track.take(length);
            if (type == 0x2F)
                return tick;  // end of track; what follows is not played
            if (type == 0x51) {
                // The synthesizer refuses the whole file for a tempo of
                // another length.
                const std::uint32_t tempo = length == 3 ? data.bigEndian(3) : 0;
                if (tempo == 0)
                    throw kDamaged;
                tempos.emplace(tick, tempo);
            }
        } else {
            throw kDamaged;  // a real-time or system message has no place in a file
        }
    }
    throw kCutShort;  // no end-of-track event
}

std::chrono::microseconds lengthOf(std::int64_t ticks, std::int64_t ticksPerQuarter, const TempoMap& tempos)
{
    // Microseconds times ticks, divided once at the end, so no rounding adds up.
    std::int64_t scaled = 0;
    std::int64_t tick = 0;
    std::int64_t tempo = kDefaultTempo;
    for (const auto& [at, next] : tempos) {
        if (at >= ticks)
            break;
        scaled += (at - tick) * tempo;
        tick = at;
        tempo = next;
    }
    scaled += (ticks - tick) * tempo;
    return std::chrono::microseconds(scaled / ticksPerQuarter);
}

}  // namespace

MidiTune readMidiTune(const std::string& name, std::vector<std::uint8_t> bytes)
{
    MidiTune tune;
    try {
        Reader file(bytes.data(), bytes.data() + bytes.size());
        if (bytes.size() < 4 || !std::equal(bytes.begin(), bytes.begin() + 4, "MThd"))
            throw mediaError(name + ": not a MIDI tune (no MThd header)");
        file.tag();
        const std::uint32_t headerLength = file.bigEndian(4);
        if (headerLength < 6)
            throw kDamaged;
        Reader header = file.take(headerLength);
        const std::uint32_t format = header.bigEndian(2);
        const std::uint32_t tracks = header.bigEndian(2);
        const std::uint32_t division = header.bigEndian(2);
        if (format > 2 || division == 0)
            throw kDamaged;
        if (division & 0x8000u)
            throw mediaError(name + ": MIDI tune timed in SMPTE frames, which the synthesizer cannot play");
        if (tracks == 0)
            throw kCutShort;
        if (tracks > kMostTracks)
            throw mediaError(name + ": MIDI tune of " + std::to_string(tracks) +
                             " tracks, more than the synthesizer can play (" + std::to_string(kMostTracks) + ")");

        TempoMap tempos;
        for (std::uint32_t found = 0; found < tracks;) {
            const bool isTrack = file.tag() == "MTrk";
            Reader chunk = file.take(file.bigEndian(4));
            if (!isTrack)
                continue;  // a chunk of another kind is skipped, as the standard asks
            tune.ticks = std::max(tune.ticks, readTrack(chunk, tempos));
            ++found;
        }
        tune.length = lengthOf(tune.ticks, division, tempos);
        // What follows the declared tracks is never played: it is not kept.
        bytes.resize(bytes.size() - file.left());
        bytes.shrink_to_fit();
    } catch (const Defect& defect) {
        throw mediaError(name + ": " + defect.what);
    }
    tune.bytes = std::move(bytes);
    return tune;
}

}  // namespace vinkora
