// SPDX-License-Identifier: GPL-3.0-or-later
#include "effect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>

#include "text_input.h"

namespace soundgen {

namespace {

// Used in messages. %g drops trailing zeros, so 0.25 reads "0.25 s".
std::string seconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g s", value);
    return text;
}

// The count includes the keyword itself, so "length SECONDS" is 2. It runs before the words are
// indexed, which keeps those accesses in range.
void expectWords(const Line& line, std::size_t count, const char* form)
{
    if (line.words.size() != count)
        throw InputError(line.number, std::string("expected \"") + form + "\"");
}

double frequency(std::string_view name, int line)
{
    return keyFrequency(midiKey(name, line));
}

// Holds the state of one parse: the effect so far and which tone, if any, is still open. The state
// is never reset, so each parse needs a fresh reader.
class EffectReader {
public:
    Effect read(const std::vector<Line>& lines);

private:
    // The pointer leads into effect.tones, so it must not be kept past the next tone added there.
    const Tone* findTone(const std::string& name) const;
    Tone& currentTone(const Line& line);
    void toneSetting(const Line& line);
    void note(const Line& line);
    void checkTone(const Tone& tone) const;

    Effect effect;
    // Optional, so that a missing line can be told from a given one and a second one refused.
    std::optional<double> length;
    std::optional<double> peak;
    // True from a tone line until the next note line; while it holds, the last element of
    // effect.tones takes the settings.
    bool inTone = false;
    // A tone is checked only once its description ends, so the line where it began is kept for the
    // message.
    int toneLine = 0;
};

Effect EffectReader::read(const std::vector<Line>& lines)
{
    for (const Line& line : lines) {
        const std::string& first = line.words[0];
        const int at = line.number;
        if (first == "length") {
            expectWords(line, 2, "length SECONDS");
            if (length)
                throw InputError(at, "the length is given twice");
            length = decimalNumber(line.words[1], 0.05, 10, at, "the length");
        } else if (first == "peak") {
            expectWords(line, 2, "peak DB");
            if (peak)
                throw InputError(at, "the peak is given twice");
            peak = decimalNumber(line.words[1], -20, 0, at, "the peak");
        } else if (first == "echo") {
            expectWords(line, 3, "echo DELAY GAIN");
            effect.echoDelay = decimalNumber(line.words[1], 0.01, 1, at, "the echo's delay");
            effect.echoGain = decimalNumber(line.words[2], 0, 0.9, at, "the echo's gain");
        } else if (first == "tone") {
            if (line.words.size() != 2 && !(line.words.size() == 4 && line.words[2] == "like"))
                throw InputError(at, "expected \"tone NAME\" or \"tone NAME like OTHER\"");
            // A new tone line ends the previous description. Checking it here also means that
            // "like" copies from a complete tone.
            if (inTone)
                checkTone(effect.tones.back());
            if (findTone(line.words[1]))
                throw InputError(at, "tone " + quoted(line.words[1]) + " is described twice");
            Tone tone;
            if (line.words.size() == 4) {
                const Tone* model = findTone(line.words[3]);
                if (!model)
                    throw InputError(at, "no tone " + quoted(line.words[3]) + " to be like");
                // A full copy, partials included: partial lines that follow add to the model's,
                // while the other settings replace the copied values. It is made before push_back,
                // which may move the tones and leave model dangling.
                tone = *model;
            }
            tone.name = line.words[1];
            effect.tones.push_back(tone);
            inTone = true;
            toneLine = at;
        } else if (first == "note") {
            if (inTone)
                checkTone(effect.tones.back());
            // From here a setting is refused until another tone line, so a tone cannot change
            // after a note was checked against it.
            inTone = false;
            note(line);
        } else {
            toneSetting(line);
        }
    }
    if (inTone)
        checkTone(effect.tones.back());
    // Checks on the effect as a whole wait until all lines are read, because the length may come
    // after the notes.
    if (!length)
        throw InputError(0, "no \"length SECONDS\" line");
    if (effect.notes.empty())
        throw InputError(0, "no note: the sound would be silent");
    effect.length = *length;
    effect.peak = peak.value_or(-3);
    for (const EffectNote& n : effect.notes)
        if (n.start + n.length > effect.length + 1e-9)
            throw InputError(0, "a note ends at " + seconds(n.start + n.length) + ", after the sound's length of " +
                                    seconds(effect.length));
    return effect;
}

const Tone* EffectReader::findTone(const std::string& name) const
{
    for (const Tone& tone : effect.tones)
        if (tone.name == name)
            return &tone;
    return nullptr;
}

Tone& EffectReader::currentTone(const Line& line)
{
    if (!inTone)
        throw InputError(line.number, quoted(line.words[0]) + " describes a tone and must follow a tone line");
    return effect.tones.back();
}

void EffectReader::toneSetting(const Line& line)
{
    const std::string& first = line.words[0];
    const int at = line.number;
    // Word 0 is the keyword, so i counts the values from 1.
    const auto number = [&](std::size_t i, double low, double high, const char* what) {
        return decimalNumber(line.words[i], low, high, at, what);
    };
    if (first == "partial") {
        expectWords(line, 3, "partial RATIO AMP");
        currentTone(line).partials.push_back(
            {number(1, 0.1, 32, "the partial's ratio"), number(2, 0, 1, "the partial's amplitude")});
    } else if (first == "fm") {
        expectWords(line, 3, "fm RATIO INDEX");
        Tone& tone = currentTone(line);
        tone.fmRatio = number(1, 0.1, 16, "the modulation's ratio");
        tone.fmIndex = number(2, 0, 20, "the modulation's index");
    } else if (first == "attack") {
        expectWords(line, 2, "attack SECONDS");
        currentTone(line).attack = number(1, 0.001, 5, "the attack");
    } else if (first == "decay") {
        expectWords(line, 2, "decay SECONDS");
        currentTone(line).decay = number(1, 0.001, 60, "the decay");
    } else if (first == "release") {
        expectWords(line, 2, "release SECONDS");
        currentTone(line).release = number(1, 0.001, 5, "the release");
    } else if (first == "vibrato") {
        expectWords(line, 3, "vibrato RATE DEPTH");
        Tone& tone = currentTone(line);
        tone.vibratoRate = number(1, 0.1, 20, "the vibrato's rate");
        tone.vibratoDepth = number(2, 0, 2, "the vibrato's depth");
    } else {
        throw InputError(at,
                         "expected length, peak, echo, tone, partial, fm, attack, decay, release, vibrato or "
                         "note, not " +
                             quoted(first));
    }
}

// A tone without partials or an edge of its envelope would be silent or
// would click.
void EffectReader::checkTone(const Tone& tone) const
{
    if (tone.partials.empty())
        throw InputError(toneLine, "tone " + quoted(tone.name) + " has no partial");
    // The settings accept nothing below 0.001, so a zero means that the value was never given.
    // addNote() divides by both.
    if (tone.attack == 0 || tone.release == 0)
        throw InputError(toneLine, "tone " + quoted(tone.name) +
                                       " needs an attack and a release, so that it "
                                       "starts and ends in silence");
}

void EffectReader::note(const Line& line)
{
    const int at = line.number;
    if (line.words.size() != 5 && line.words.size() != 6)
        throw InputError(at, "expected \"note START LENGTH PITCH TONE [GAIN]\"");
    EffectNote n;
    n.start = decimalNumber(line.words[1], 0, 10, at, "the note's start");
    n.length = decimalNumber(line.words[2], 0.01, 10, at, "the note's length");
    const std::string_view pitch = line.words[3];
    const auto glide = pitch.find('~');
    // Without '~' the position is npos, and substr then takes the whole word; the pitch stays
    // constant because to equals from.
    n.from = frequency(pitch.substr(0, glide), at);
    n.to = glide == std::string_view::npos ? n.from : frequency(pitch.substr(glide + 1), at);
    const Tone* tone = findTone(line.words[4]);
    if (!tone)
        throw InputError(at, "no tone " + quoted(line.words[4]) + ": describe it with a tone line first");
    // Stored as an index, since a pointer would not survive the tones being moved or the effect
    // being copied out.
    n.tone = static_cast<std::size_t>(tone - effect.tones.data());
    if (line.words.size() == 6)
        n.gain = decimalNumber(line.words[5], 0, 1, at, "the note's gain");
    const Tone& t = *tone;
    // Guarantees that the attack is over before the release begins: 0.01 and 0.2 need a note of at
    // least 0.21 s.
    if (n.length < t.attack + t.release)
        throw InputError(at, "the note of " + seconds(n.length) + " is shorter than its tone's attack and release");
    effect.notes.push_back(n);
}

// Adds to what is already in the mix, so notes may overlap.
void addNote(std::vector<double>& out, const Tone& tone, const EffectNote& note)
{
    constexpr double kTwoPi = 2 * std::numbers::pi;
    constexpr double kRate = Effect::kSampleRate;
    const auto first = static_cast<std::size_t>(std::lround(note.start * kRate));
    const auto count = static_cast<std::size_t>(std::lround(note.length * kRate));
    // Each sine keeps its own phase, wrapped to one turn, so that a long
    // note loses no precision and a glide stays smooth.
    std::vector<double> phases(tone.partials.size(), 0.0);
    double fmPhase = 0;
    const auto advance = [](double& phase, double step) { phase = std::fmod(phase + step, kTwoPi); };
    // Start and length are rounded separately, so their sum may pass the end of the mix by a
    // sample; the second test stops there.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The glide is even in pitch rather than in hertz: from 440 to 880 the midpoint is about
        // 622, not 660.
        double hz = note.from * std::pow(note.to / note.from, t / note.length);
        // The depth is in semitones, twelve to a doubling, and grows in over the first 0.2 s. At
        // depth 1, 440 Hz swings up to about 466.
        if (tone.vibratoDepth > 0)
            hz *= std::pow(2.0,
                           std::min(1.0, t / 0.2) * tone.vibratoDepth / 12 * std::sin(kTwoPi * tone.vibratoRate * t));
        // One modulator bends the phase of all the partials; an index of 0 leaves plain sines.
        const double swing = tone.fmIndex * std::sin(fmPhase);
        double sample = 0;
        for (std::size_t k = 0; k < phases.size(); ++k) {
            const Partial& p = tone.partials[k];
            if (p.ratio * hz < 0.45 * kRate)  // nothing that would fold back
                sample += p.amplitude * std::sin(phases[k] + swing);
            // Advances even when the partial was left out, so that one coming back into range
            // during a glide continues in step.
            advance(phases[k], kTwoPi * p.ratio * hz / kRate);
        }
        advance(fmPhase, kTwoPi * tone.fmRatio * hz / kRate);
        // Straight ramps from 0 up to 1 and back. With an attack of 0.01, the level at 0.005 s is
        // one half.
        double envelope = std::min(1.0, t / tone.attack) * std::min(1.0, (note.length - t) / tone.release);
        // The decay is the time to fall to about 37 percent; 0 holds the level.
        if (tone.decay > 0)
            envelope *= std::exp(-t / tone.decay);
        out[first + i] += note.gain * envelope * sample;
    }
}

}  // namespace

Effect parseEffect(std::istream& in)
{
    return EffectReader().read(readLines(in));
}

// The order matters: notes, echo, fade, then scaling, so that the peak is measured on the finished
// sound.
std::vector<std::int16_t> render(const Effect& effect)
{
    const auto total = static_cast<std::size_t>(std::lround(effect.length * Effect::kSampleRate));
    std::vector<double> mix(total, 0.0);
    for (const EffectNote& note : effect.notes)
        addNote(mix, effect.tones[note.tone], note);

    if (effect.echoGain > 0) {
        const auto delay = static_cast<std::size_t>(std::lround(effect.echoDelay * Effect::kSampleRate));
        // Running forwards in place feeds echoes back into later ones: a gain of 0.5 gives repeats
        // at 0.5, 0.25, 0.125. A gain below 1 makes them die away.
        for (std::size_t i = delay; i < total; ++i)
            mix[i] += effect.echoGain * mix[i - delay];
    }
    // An echo may still ring at the end: a short fade keeps the cut silent.
    const std::size_t fade = std::min(total / 4, static_cast<std::size_t>(Effect::kSampleRate / 100));
    // Counts back from the end: the last sample becomes 0, and earlier ones keep more. The fade
    // lasts 10 ms, or a quarter of a shorter sound.
    for (std::size_t i = 0; i < fade; ++i)
        mix[total - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);

    double loudest = 0;
    for (const double v : mix)
        loudest = std::max(loudest, std::abs(v));
    // Reached when, for example, all gains are 0; the division below needs a loudest value above
    // zero.
    if (loudest == 0)
        throw InputError(0, "the sound is silent");
    // Turns decibels into a factor: a peak of -3 puts the loudest sample at about 23197. Peaks up
    // to 0 keep the results within 16 bits.
    const double scale = std::pow(10.0, effect.peak / 20) * 32767 / loudest;
    std::vector<std::int16_t> samples(total);
    for (std::size_t i = 0; i < total; ++i)
        samples[i] = static_cast<std::int16_t>(std::lround(mix[i] * scale));
    return samples;
}

}  // namespace soundgen
