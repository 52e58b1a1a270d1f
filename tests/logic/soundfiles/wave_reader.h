// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A RIFF WAVE file of PCM samples read back, with what is wrong in its
// header said in words, and the measures a listener would judge it by.

#include <string>
#include <vector>

namespace vinkora::testing {

struct WaveFile {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<double> samples;  // the first channel, -1..1
    std::string fault;            // empty when the file is sound

    double seconds() const;
};

// Reads 16-bit PCM; any other kind of WAVE is a fault.
WaveFile readWave(const std::string& bytes);

// Levels in dB of full scale.
double peakDb(const std::vector<double>& samples);
double rmsDb(const std::vector<double>& samples);
// The RMS of the loudest stretch of `seconds` (all of a shorter sound), as
// a listener hears an effect over the music; samples of `channels`
// interleaved.
double loudestMomentDb(const std::vector<double>& samples, int sampleRate, int channels, double seconds);

// The strongest frequency from 60 Hz to 6 kHz, to a quarter of a semitone,
// in a Hann window over the samples.
double dominantFrequency(const std::vector<double>& samples, int sampleRate);

}  // namespace vinkora::testing
