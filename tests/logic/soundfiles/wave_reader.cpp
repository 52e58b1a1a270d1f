// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>

namespace vinkora::testing {

namespace {

// Turns the bytes of a WAVE file into samples, then measures their level and pitch. readWave walks
// the chunks from byte 12, takes its header numbers through little, and returns at the first fault
// with the reason in words and no samples. The measures keep no state and take plain sample
// vectors, so they work on sounds from elsewhere too. little does not check bounds: its callers
// compare sizes first.
std::uint32_t little(const std::string& bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

}  // namespace

double WaveFile::seconds() const
{
    // One channel is kept, so the sample count is the frame count: 44100 samples at 22050 Hz last
    // 2 s. A rate of 0 gives 0 instead of a division by zero.
    return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0;
}

WaveFile readWave(const std::string& bytes)
{
    WaveFile wave;
    // Header fields read before the fault stay in the result; only the samples are dropped.
    const auto fail = [&](const std::string& what) {
        wave.fault = what;
        wave.samples.clear();
        return wave;
    };
    // The length test comes first: it also keeps the size field and the subtraction of 8 below in
    // range.
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return fail("the file does not start with \"RIFF\" and \"WAVE\"");
    if (little(bytes, 4, 4) != bytes.size() - 8)
        return fail("the RIFF size " + std::to_string(little(bytes, 4, 4)) + " does not match the file's " +
                    std::to_string(bytes.size()) + " bytes");
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = little(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size())
            return fail("the chunk \"" + id + "\" runs past the end of the file");
        if (id == "fmt ") {
            // The fields read below reach up to byte 16 of the chunk; a longer chunk is accepted
            // and its rest skipped.
            if (size < 16)
                return fail("the format chunk is shorter than 16 bytes");
            const std::uint32_t format = little(bytes, body, 2);
            wave.channels = static_cast<int>(little(bytes, body + 2, 2));
            wave.sampleRate = static_cast<int>(little(bytes, body + 4, 4));
            const std::uint32_t byteRate = little(bytes, body + 8, 4);
            const std::uint32_t blockAlign = little(bytes, body + 12, 2);
            wave.bitsPerSample = static_cast<int>(little(bytes, body + 14, 2));
            if (format != 1)
                return fail("the format is " + std::to_string(format) + ", not PCM (1)");
            if (wave.bitsPerSample != 16)
                return fail(std::to_string(wave.bitsPerSample) + " bits a sample, not 16");
            if (wave.channels < 1 || wave.channels > 2)
                return fail(std::to_string(wave.channels) + " channels, not 1 or 2");
            // Relies on the 16-bit check above: stereo at 44100 Hz needs a block of 4 bytes and
            // 176400 bytes a second.
            if (blockAlign != static_cast<std::uint32_t>(2 * wave.channels) ||
                byteRate != blockAlign * static_cast<std::uint32_t>(wave.sampleRate))
                return fail("the byte rate and block size do not agree with the channels and the rate");
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                return fail("the data comes before the format");
            const std::size_t frame = 2 * static_cast<std::size_t>(wave.channels);
            if (size % frame != 0)
                return fail("the data is no whole number of frames");
            // Steps by whole frames and reads the first two bytes of each, the first channel.
            // 0x8000 becomes -1.0 and 0x7FFF just under 1.
            for (std::size_t i = body; i < body + size; i += frame)
                wave.samples.push_back(static_cast<std::int16_t>(little(bytes, i, 2)) / 32768.0);
            return wave;
        }
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    return fail(haveFormat ? "the file has no data chunk" : "the file has no format chunk");
}

double peakDb(const std::vector<double>& samples)
{
    double peak = 0;
    for (const double s : samples)
        peak = std::max(peak, std::abs(s));
    // The floor keeps log10 off zero: silence or an empty vector reads -240 dB, as it does in
    // rmsDb.
    return 20 * std::log10(std::max(peak, 1e-12));
}

double rmsDb(const std::vector<double>& samples)
{
    double sum = 0;
    for (const double s : samples)
        sum += s * s;
    return 10 * std::log10(std::max(sum / static_cast<double>(std::max<std::size_t>(samples.size(), 1)), 1e-24));
}

double loudestMomentDb(const std::vector<double>& samples, int sampleRate, int channels, double seconds)
{
    // Cut to whole frames before the channels are multiplied in: 0.05 s of stereo at 44100 Hz is
    // 2205 frames, 4410 values.
    const std::size_t window =
        std::min(samples.size(), static_cast<std::size_t>(seconds * sampleRate) * static_cast<std::size_t>(channels));
    if (window == 0)
        return rmsDb(samples);
    // Sums of squares up to each sample: every stretch in constant time.
    std::vector<double> sums(samples.size() + 1, 0.0);
    // Samples 0.5, 0, 1 give sums 0, 0.25, 0.25, 1.25; the last two samples then hold 1.25 - 0.25
    // = 1.
    for (std::size_t i = 0; i < samples.size(); ++i)
        sums[i + 1] = sums[i] + samples[i] * samples[i];
    double loudest = 0;
    for (std::size_t end = window; end <= samples.size(); end += static_cast<std::size_t>(channels))
        loudest = std::max(loudest, sums[end] - sums[end - window]);
    return 10 * std::log10(std::max(loudest / static_cast<double>(window), 1e-24));
}

double dominantFrequency(const std::vector<double>& samples, int sampleRate)
{
    const std::size_t n = samples.size();
    std::vector<double> windowed(n);
    for (std::size_t i = 0; i < n; ++i)
        windowed[i] =
            samples[i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n)));
    // Starting below zero lets the first frequency win even in silence, which therefore yields 60.
    double best = 0, bestPower = -1;
    // 48 steps to the octave are four to the semitone.
    for (double hz = 60; hz <= 6000; hz *= std::pow(2.0, 1.0 / 48)) {
        // Goertzel's recurrence: the power of one frequency.
        const double coefficient = 2 * std::cos(2 * std::numbers::pi * hz / sampleRate);
        double s1 = 0, s2 = 0;
        for (const double x : windowed) {
            const double s0 = x + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
        if (power > bestPower) {
            bestPower = power;
            best = hz;
        }
    }
    return best;
}

}  // namespace vinkora::testing
