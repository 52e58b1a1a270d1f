// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A short sound effect written as text, synthesized into samples: notes of
// tones made of sine partials, with an optional frequency modulation, an
// envelope that starts and ends in silence, and an optional echo.
//
// Effect format (one statement a line; a word starting with '#' starts a
// comment):
//   length SECONDS            the whole sound, 0.05..10 s
//   peak DB                   the loudest sample, in dB of full scale, -20..0
//   echo DELAY GAIN           optional: the sound again after DELAY seconds
//                             at GAIN (0..0.9) of its level, again and again
//   tone NAME [like OTHER]    a timbre; the lines after it, up to the next
//                             tone or note, describe it; "like" starts from
//                             the tone OTHER's description:
//     partial RATIO AMP       a sine at RATIO times the note's frequency,
//                             AMP (0..1) strong; at least one
//     fm RATIO INDEX          optional: each partial's phase swung by a sine
//                             at RATIO times the note's frequency, INDEX
//                             radians deep (a buzz or a brass edge)
//     attack SECONDS          the rise from silence, at least 0.001
//     decay SECONDS           optional: the time to fall to 1/e; without it
//                             the tone is held
//     release SECONDS         the fall to silence at the note's end, at
//                             least 0.001
//     vibrato RATE DEPTH      optional: RATE Hz, DEPTH semitones, growing
//                             in over the note's first 0.2 s
//   note START LENGTH PITCH TONE [GAIN]
//                             START and LENGTH in seconds, the note wholly
//                             inside the sound; PITCH a note name (A4 is
//                             440 Hz), or two joined by "~" for a glide from
//                             the first to the second; GAIN 0..1, default 1

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace soundgen {

struct Partial {
    double ratio = 1;
    double amplitude = 1;
};

struct Tone {
    std::string name;
    std::vector<Partial> partials;
    double fmRatio = 1, fmIndex = 0;
    double attack = 0, decay = 0, release = 0;  // seconds; decay 0: held
    double vibratoRate = 0, vibratoDepth = 0;   // Hz, semitones
};

struct EffectNote {
    double start = 0, length = 0;  // seconds
    double from = 0, to = 0;       // Hz: equal unless it glides
    std::size_t tone = 0;          // index into Effect::tones
    double gain = 1;
};

struct Effect {
    static constexpr int kSampleRate = 44100;
    double length = 0;  // seconds
    double peak = -3;   // dBFS
    double echoDelay = 0, echoGain = 0;
    std::vector<Tone> tones;
    std::vector<EffectNote> notes;
};

// Reads an effect; a mistake throws InputError with its line.
Effect parseEffect(std::istream& in);

// The effect's samples, mono at Effect::kSampleRate, scaled to its peak.
std::vector<std::int16_t> render(const Effect& effect);

}  // namespace soundgen
