// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi_reader.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace vinkora::testing {

namespace {

// Reads a Standard MIDI File in one pass: readMidi checks the header, then walks the track chunks,
// handing each to readTrack through a reader bounded to that chunk. readTrack turns the bytes into
// events and pairs note-ons with note-offs, appending to one note list shared by the tracks. A
// broken rule throws this exception, which readMidi catches and turns into the file's fault text,
// so it does not reach the caller. The MidiFile methods then work out ticks, seconds and programs
// from the stored events.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A forward cursor over the range from..to of a string, which throws a Fault naming its part of
// the file instead of reading past the end. It keeps a reference to the string, so the string must
// outlive it.
class Bytes {
public:
    Bytes(const std::string& bytes, std::size_t from, std::size_t to, std::string name)
        : text(bytes), at(from), end(to), where(std::move(name))
    {}

    bool done() const { return at >= end; }
    std::size_t position() const { return at; }

    // Reads a big-endian number, at most four bytes before the 32-bit value loses its top: the
    // bytes 01 E0 give 1 * 256 + 224 = 480.
    std::uint32_t take(int count)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value = (value << 8) | byte();
        return value;
    }

    std::uint8_t byte()
    {
        if (at >= end)
            throw Fault(where + " is cut short");
        return static_cast<std::uint8_t>(text[at++]);
    }

    std::uint8_t peek() const
    {
        if (at >= end)
            throw Fault(where + " is cut short");
        return static_cast<std::uint8_t>(text[at]);
    }

    // A number of seven bits a byte, four bytes at the most.
    std::uint32_t variable()
    {
        // Each byte gives its low seven bits, and a set top bit says that another follows: 81 48
        // gives 1 * 128 + 72 = 200.
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = byte();
            value = (value << 7) | (b & 0x7Fu);
            if ((b & 0x80u) == 0)
                return value;
        }
        throw Fault(where + " has a variable-length number of more than four bytes");
    }

private:
    const std::string& text;
    std::size_t at, end;
    std::string where;
};

int dataBytes(std::uint8_t status)
{
    // The low four bits are the channel, so only the high four choose the length. Program change
    // (C0) and channel pressure (D0) carry one data byte, the other channel messages two.
    const int kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

MidiTrack readTrack(Bytes& in, std::vector<MidiNote>& notes, const std::string& name)
{
    MidiTrack track;
    std::int64_t tick = 0;
    std::uint8_t running = 0;
    // Holds the notes struck but not yet released. An entry goes at its note-off, so whatever is
    // left at the end of the track was never released.
    std::map<std::pair<int, int>, std::int64_t> sounding;  // channel, key: since
    bool ended = false;
    while (!in.done()) {
        // Tested at the head of the loop, so that an end of track is accepted only when it uses up
        // the chunk's last byte.
        if (ended)
            throw Fault(name + " goes on after its end of track");
        // The file stores each event's distance from the one before; the sum is its tick from the
        // start of the track.
        tick += in.variable();
        MidiEvent event;
        event.tick = tick;
        // Only looked at, not taken: under running status this byte is already the first data byte
        // and must still be there for the loop below.
        std::uint8_t status = in.peek();
        if (status & 0x80u)
            in.byte();
        else if (running != 0)
            status = running;  // running status: the data starts at once
        else
            throw Fault(name + " has data without a status byte");
        event.status = status;
        if (status == 0xFF) {
            event.metaType = in.byte();
            const std::uint32_t length = in.variable();
            for (std::uint32_t i = 0; i < length; ++i)
                event.data.push_back(in.byte());
            ended = event.metaType == 0x2F;
        } else if (status == 0xF0 || status == 0xF7) {
            // System exclusive data is stepped over by its length; the event is kept with its
            // status and tick but no data.
            const std::uint32_t length = in.variable();
            for (std::uint32_t i = 0; i < length; ++i)
                in.byte();
        } else if (status >= 0xF0) {
            throw Fault(name + " has the system byte " + std::to_string(status) + ", which no file may hold");
        } else {
            running = status;
            for (int i = 0; i < dataBytes(status); ++i) {
                const std::uint8_t b = in.byte();
                if (b & 0x80u)
                    throw Fault(name + " has a data byte above 127");
                event.data.push_back(b);
            }
            const int kind = status & 0xF0, channel = status & 0x0F;
            if (kind == 0x90 || kind == 0x80) {
                const std::pair<int, int> note{channel, event.data[0]};
                // A note-on of velocity 0 counts as a note-off, as the MIDI standard has it.
                const bool on = kind == 0x90 && event.data[1] > 0;
                const auto it = sounding.find(note);
                if (on) {
                    if (it != sounding.end())
                        throw Fault(name + " strikes key " + std::to_string(note.second) + " again at tick " +
                                    std::to_string(tick) + " before its note-off");
                    sounding[note] = tick;
                } else {
                    if (it == sounding.end())
                        throw Fault(name + " has a note-off of key " + std::to_string(note.second) + " at tick " +
                                    std::to_string(tick) + " without its note-on");
                    // Added at the release, so within a track the notes stand in the order they
                    // end, not the order they start.
                    notes.push_back({channel, note.second, it->second, tick});
                    sounding.erase(it);
                }
            }
        }
        track.events.push_back(std::move(event));
    }
    if (!ended)
        throw Fault(name + " has no end of track");
    // The map is ordered by channel, then key, so the message names the lowest of the notes left.
    if (!sounding.empty())
        throw Fault(name + " leaves key " + std::to_string(sounding.begin()->first.second) + " sounding at its end");
    return track;
}

}  // namespace

std::int64_t MidiFile::endTick() const
{
    // Stays 0 for a file without events. A track's ticks never decrease, so its last event is its
    // latest.
    std::int64_t end = 0;
    for (const MidiTrack& track : tracks)
        if (!track.events.empty())
            end = std::max(end, track.events.back().tick);
    return end;
}

std::int64_t MidiFile::lastNoteOff() const
{
    std::int64_t last = 0;
    for (const MidiNote& note : notes)
        last = std::max(last, note.off);
    return last;
}

double MidiFile::seconds(std::int64_t tick) const
{
    // Changes from all tracks are merged and sorted by tick, since a tempo holds for the whole
    // file. Of two at the same tick, the one read last wins.
    std::map<std::int64_t, std::uint32_t> tempos;  // tick: microseconds a quarter
    for (const MidiTrack& track : tracks)
        for (const MidiEvent& e : track.events)
            if (e.status == 0xFF && e.metaType == 0x51 && e.data.size() == 3)
                tempos[e.tick] = static_cast<std::uint32_t>(e.data[0] << 16 | e.data[1] << 8 | e.data[2]);
    double total = 0;
    std::int64_t at = 0;
    std::uint32_t tempo = 500000;  // 120 a minute until the file says otherwise
    // Adds up the stretches of constant tempo before the tick. With 480 ticks a quarter and a
    // change to 1,000,000 at tick 480, tick 960 lies at 0.5 + 1.0 = 1.5 s. The division must not
    // be 0, which readMidi makes sure of in a file without a fault.
    for (const auto& [change, value] : tempos) {
        if (change >= tick)
            break;
        total += static_cast<double>(change - at) * tempo / division / 1e6;
        at = change;
        tempo = value;
    }
    return total + static_cast<double>(tick - at) * tempo / division / 1e6;
}

std::vector<int> MidiFile::programs(int channel) const
{
    std::vector<int> out;
    // Goes track by track, so the programs come in file order, which is tick order only within one
    // track.
    for (const MidiTrack& track : tracks)
        for (const MidiEvent& e : track.events)
            if (e.status == (0xC0 | channel))
                out.push_back(e.data[0]);
    return out;
}

MidiFile readMidi(const std::string& bytes)
{
    MidiFile file;
    try {
        Bytes header(bytes, 0, bytes.size(), "the file");
        if (bytes.compare(0, 4, "MThd") != 0)
            throw Fault("the file does not start with \"MThd\"");
        header.take(4);
        if (header.take(4) != 6)
            throw Fault("the header chunk is not 6 bytes long");
        file.format = static_cast<int>(header.take(2));
        const std::uint32_t count = header.take(2);
        file.division = static_cast<int>(header.take(2));
        if (file.format > 1)
            throw Fault("format " + std::to_string(file.format) + " is not format 0 or 1");
        // A set top bit marks a division in SMPTE frames, which the arithmetic in seconds() does
        // not cover.
        if (file.division == 0 || (file.division & 0x8000))
            throw Fault("the division is not in ticks a quarter");
        if (file.format == 0 && count != 1)
            throw Fault("a file of format 0 holds " + std::to_string(count) + " tracks, not one");
        // 14 by now: the 4-byte name, the 4-byte length and the 6 bytes of the header.
        std::size_t at = header.position();
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::string name = "track " + std::to_string(i + 1);
            Bytes chunk(bytes, at, bytes.size(), name);
            if (bytes.compare(at, 4, "MTrk") != 0)
                throw Fault(name + " does not start with \"MTrk\"");
            chunk.take(4);
            const std::uint32_t length = chunk.take(4);
            const std::size_t body = at + 8;
            // Checked before the track's reader is made, since that reader trusts its end and
            // would otherwise index beyond the string.
            if (body + length > bytes.size())
                throw Fault(name + " says it is " + std::to_string(length) + " bytes long; the file ends sooner");
            Bytes in(bytes, body, body + length, name);
            file.tracks.push_back(readTrack(in, file.notes, name));
            at = body + length;
        }
        if (at != bytes.size())
            throw Fault("the file goes on after its " + std::to_string(count) + " tracks");
    } catch (const Fault& fault) {
        // What was read before the fault stays in the file, even notes of the track that failed,
        // so a caller looks at the fault before using the rest.
        file.fault = fault.what();
    }
    return file;
}

}  // namespace vinkora::testing
