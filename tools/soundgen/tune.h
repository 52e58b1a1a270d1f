// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A tune written as a text score, read into notes on a clock of ticks.
//
// Score format (one statement a line; a word starting with '#' starts a
// comment):
//   tempo BPM                 quarter notes a minute, 20..300
//   meter N/D                 N beats of 1/D a bar, e.g. 4/4 or 6/8
//   voice NAME channel C [program P] [velocity V] [volume V] [pan P] [reverb R]
//                             one instrument on MIDI channel C (1..16); P is
//                             the General MIDI program, 1..128 as GM lists
//                             them (1 piano, 12 vibraphone, 34 finger bass,
//                             74 flute); channel 10 is percussion and takes
//                             no program. velocity, volume, pan and reverb
//                             are 0..127 (defaults 90, 100, 64, 0)
//   chord NAME NOTE NOTE ...  a named chord, played as <NAME>
//   section NAME              the lines after it, up to the next section or
//                             form, hold the section's bars:
//   VOICE: BAR | BAR | ...    bars of that voice; more lines of the same
//                             voice go on where the last one stopped. Every
//                             voice in a section has the same number of bars;
//                             a voice left out is silent there
//   form SECTION SECTION ...  the order of the sections, the whole tune;
//                             more form lines go on with it
//
// A bar is a row of notes that lasts exactly as long as the meter says; "|"
// standing as a word of its own ends a bar, and so does the end of a line. A
// bar of just "%" repeats the bar before it. A note is a pitch and a length:
//   C5/8  F#4/4.  Bb3/2       a note name (C4 = middle C) over the length as
//                             a fraction of a whole note (/4 a quarter, /8
//                             an eighth, /12 an eighth of a triplet), "."
//                             making it half as long again
//   r/4                       a rest
//   [C4 E4 G4]/2  <Am>/4      notes struck together; a named chord
//   kick/8 [kick hat]/8       on channel 10: drum names (see kDrums)
// A note without a length lasts as long as the one before it on its line.
//
// The tune must sound up to the end of its last bar, so that it loops in
// time: its end is the last note's end.

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace soundgen {

struct Note {
    int start = 0;   // ticks from the beginning of the tune
    int length = 0;  // ticks
    int key = 0;     // MIDI key 0..127
    int velocity = 0;
};

struct Voice {
    std::string name;
    int channel = 0;             // 0..15 as the MIDI bytes have it
    std::optional<int> program;  // 0..127 as the MIDI bytes have it
    int velocity = 90;
    int volume = 100;
    int pan = 64;
    int reverb = 0;
    std::vector<Note> notes;  // in the order they start
};

struct Tune {
    static constexpr int kTicksPerQuarter = 480;
    int tempo = 120;  // quarter notes a minute
    int beatsPerBar = 4;
    int beatUnit = 4;
    std::vector<Voice> voices;
    int end = 0;  // ticks: the end of the last bar, where the last note ends
};

// Reads a score; a mistake throws InputError with its line.
Tune parseTune(std::istream& in);

}  // namespace soundgen
